#include "client/shell/KtNetManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/services/ZoneSend.h"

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

TEST(KtNetManager, TheInstalledZoneSendGoesThroughSend) {
    const ZoneSendHook previous = SetZoneSendHook({});
    InstallShellServiceHooks();
    const ZoneSendHook installed = SetZoneSendHook(previous);
    ASSERT_TRUE(installed);

    // The emote words and the stat point requests both send through it.
    struct Case {
        std::uint16_t department;
        std::uint16_t command;
        std::uint8_t body;
        Bytes payload;
    };
    const Case cases[] = {{8, 32, 9, {0x20, 0x20, 9}}, {4, 92, 3, {0x5C, 0x10, 3}}};
    KtNetManager& net = KtNetManager::GetInstance();
    for (const Case& c : cases) {
        const std::uint32_t sent = net.GetSendCount();
        installed(c.department, c.command, &c.body, 1);
        EXPECT_EQ(net.GetSendCount(), sent + 1);
        EXPECT_EQ(net.GetLastPayload(), c.payload) << c.department << "/" << c.command;
    }
}

TEST(KtNetManagerConnectionsTest, ConnectionsAreMadeOnceGivenTheTimeAndReleased) {
    KtNetManager& kManager = KtNetManager::GetInstance();
    kManager.Shutdown();
    const std::uint32_t uiUpdates = kManager.GetUpdateCount();
    kManager.Update(1.0f);
    EXPECT_EQ(kManager.GetUpdateCount(), uiUpdates) << "nothing to give the time to";
    ASSERT_TRUE(kManager.CreateConnections());
    KtSocket* pkZone = kManager.GetCurrentZoneConnection();
    ASSERT_NE(pkZone, nullptr);
    EXPECT_TRUE(kManager.CreateConnections());
    EXPECT_EQ(kManager.GetCurrentZoneConnection(), pkZone) << "kept";
    kManager.Update(2.5f);
    EXPECT_EQ(kManager.GetUpdateCount(), uiUpdates + 1);
    EXPECT_FLOAT_EQ(kManager.GetLastUpdateTime(), 2.5f);
    kManager.Shutdown();
    EXPECT_FALSE(kManager.HasConnections());
    EXPECT_EQ(kManager.GetCurrentZoneConnection(), nullptr);
}
