#include "client/shell/KtNetManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/services/StatPointHooks.h"
#include "client/services/WordFilter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

} // namespace

TEST(KtNetManager, SendPutsTheOpcodeLowByteFirstBeforeTheBody) {
    const std::uint8_t body[] = {9, 0xAB};
    const struct {
        std::uint16_t department;
        std::uint16_t command;
        const void* body;
        std::uint32_t length;
        Bytes payload;
    } cases[] = {
        {8, 32, body, 1, {0x20, 0x20, 9}},
        {3, 24, body, 2, {0x18, 0x0C, 9, 0xAB}},
        // The command keeps its low ten bits; the department takes the six above them.
        {1, 0x7FF, body, 0, {0xFF, 0x07}},
        {63, 0, nullptr, 5, {0x00, 0xFC}},
    };
    KtNetManager& net = KtNetManager::GetInstance();
    for (const auto& c : cases) {
        const std::uint32_t sent = net.GetSendCount();
        EXPECT_FALSE(net.Send(c.department, c.command, c.body, c.length)) << "no connection yet";
        EXPECT_EQ(net.GetSendCount(), sent + 1);
        EXPECT_EQ(net.GetLastPayload(), c.payload) << c.department << "/" << c.command;
    }
}

TEST(KtNetManager, TheInstalledEmoteSendGoesThroughSend) {
    const EmoteSendHook previous = SetEmoteSendHook({});
    InstallShellServiceHooks();
    const EmoteSendHook installed = SetEmoteSendHook(previous);
    ASSERT_TRUE(installed);

    KtNetManager& net = KtNetManager::GetInstance();
    const std::uint32_t sent = net.GetSendCount();
    const std::uint8_t actionId = 9;
    installed(8, 32, &actionId, 1);
    EXPECT_EQ(net.GetSendCount(), sent + 1);
    EXPECT_EQ(net.GetLastPayload(), (Bytes{0x20, 0x20, 9}));
}

TEST(KtNetManager, TheInstalledStatPointSendGoesThroughSend) {
    const StatPointSendHook previous = SetStatPointSendHook({});
    InstallShellServiceHooks();
    const StatPointSendHook installed = SetStatPointSendHook(previous);
    ASSERT_TRUE(installed);

    KtNetManager& net = KtNetManager::GetInstance();
    const std::uint32_t sent = net.GetSendCount();
    const std::uint8_t stat = 3;
    installed(4, 92, &stat, 1);
    EXPECT_EQ(net.GetSendCount(), sent + 1);
    EXPECT_EQ(net.GetLastPayload(), (Bytes{0x5C, 0x10, 3}));
}
