// The world-manager login against a scripted world manager: the world login's bytes, the
// accepted list cut to five, the refusal's code, a failed connect, a list shorter than its
// count, and the messages it takes or leaves.

#include "client/shell/login/LoginWorldNetFrameWork.h"

#include <gtest/gtest.h>

#include <cstring>

#include "client/characters/CharListEntry.h"
#include "client/characters/PlayerData.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/login/NetMessageCheck.h"
#include "client/shell/login/tests/ZoneTestSupport.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "testkit/LoopbackPorts.h"
#include "testkit/ScriptedPeer.h"

namespace {

using namespace zone_test;

constexpr std::uint16_t kSeed = 0x1234;

Bytes SessionBlock() {
    Bytes kBlock(64);
    for (std::size_t i = 0; i < kBlock.size(); i++) {
        kBlock[i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    return kBlock;
}

// The world login's body for an account name (as it is sent) and the session block.
Bytes WorldLoginBody(const char* pcName) {
    Bytes kBody(18, 0);
    std::memcpy(kBody.data(), pcName, std::strlen(pcName));
    const Bytes kBlock = SessionBlock();
    kBody.insert(kBody.end(), kBlock.begin(), kBlock.end());
    return kBody;
}

// 3/20's body: the handle, the count, and uiEntries entries whose slot is their index.
Bytes AcceptedBody(std::uint16_t usHandle, std::uint8_t ucCount, std::uint32_t uiEntries) {
    Bytes kBody = {static_cast<std::uint8_t>(usHandle & 0xFF),
                   static_cast<std::uint8_t>(usHandle >> 8), ucCount};
    for (std::uint32_t i = 0; i < uiEntries; i++) {
        Bytes kEntry(CharListEntry::kSize, 0);
        kEntry[CharListEntry::kSlotOffset] = static_cast<std::uint8_t>(i % 5);
        kEntry[CharListEntry::kNameOffset] = static_cast<std::uint8_t>('A' + i);
        kBody.insert(kBody.end(), kEntry.begin(), kEntry.end());
    }
    return kBody;
}

class LoginWorldTest : public ZoneRoadTest {
protected:
    void SetUp() override {
        ZoneRoadTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(m_kPeer.IsListening());
        m_pkLoginWorld = new LoginWorldNetFrameWork;
        Register(m_pkLoginWorld, g_uiLoginWorldNetFrameWorkId);
        const Bytes kBlock = SessionBlock();
        PlayerData::Get().SetWorldLoginBlock(kBlock.data());
    }
    void TearDown() override {
        m_kPeer.Finish();
        ZoneRoadTest::TearDown();
    }

    // Start
    //   Points "WorldMgr" at usPort and activates the world login.
    void Start(std::uint16_t usPort) {
        KtGameConnection* pkWorld = KtNetManager::GetInstance().GetWorldConnection();
        pkWorld->SetHost("127.0.0.1");
        pkWorld->SetPort(usPort);
        ASSERT_TRUE(
            KtFrameWorkManager::GetInstance().ActivateNow(g_uiLoginWorldNetFrameWorkId, nullptr));
    }

    bool Finished() const {
        return !IsRunning(g_uiLoginWorldNetFrameWorkId) && m_kPeer.GetFailure().empty();
    }

    ScriptedPeer m_kPeer{ScrambleTable()};
    LoginWorldNetFrameWork* m_pkLoginWorld = nullptr;
};

// An 18-character account name fills its field without a terminator; the seventh entry and
// beyond are dropped; the account framework hears 10 and 2/13 follows.
TEST_F(LoginWorldTest, AcceptedLoginKeepsTheHandleAndFiveEntries) {
    PlayerData::Get().SetAccountName("abcdefghijklmnopqr");
    m_kPeer.Accept()
        .Send(SeedFrame(kSeed))
        .SetScrambleIndex(kSeed)
        .ExpectPayload(Payload(3, 15, WorldLoginBody("abcdefghijklmnopqr")))
        .Send(Frame(3, 20, AcceptedBody(0x0102, 7, 7)))
        .ExpectPayload(Payload(2, 13));
    Start(m_kPeer.GetPort());
    ASSERT_TRUE(RunFrames([&] { return !m_pkAccount->m_kDelivered.empty(); }));
    EXPECT_TRUE(m_kPeer.Finish()) << m_kPeer.GetFailure();
    RunFrameCount(2);
    EXPECT_EQ(m_pkAccount->m_kDelivered, (std::vector<Delivered>{{10, 0}}));
    EXPECT_FALSE(IsRunning(g_uiLoginWorldNetFrameWorkId));
    EXPECT_EQ(KtSessionInfo::Get().GetSelectedCharacterHandle(), 0x0102);
    ASSERT_EQ(PlayerData::Get().GetCharCount(), 5);
    EXPECT_EQ(PlayerData::Get().GetCharEntry(4)->GetNameBytes()[0], 'E');
    EXPECT_EQ(PlayerData::Get().GetCharEntry(5), nullptr);
    // The world manager's connection stays open for character select.
    EXPECT_TRUE(KtNetManager::GetInstance().GetWorldConnection()->IsConnected());
}

// Every seed is answered; an empty account name (the launcher's case) is 18 zero bytes.
TEST_F(LoginWorldTest, EachSeedIsAnsweredWithTheWorldLogin) {
    PlayerData::Get().SetAccountName("");
    m_kPeer.Accept()
        .Send(SeedFrame(kSeed))
        .SetScrambleIndex(kSeed)
        .ExpectPayload(Payload(3, 15, WorldLoginBody("")))
        .Send(SeedFrame(77))
        .SetScrambleIndex(77)
        .ExpectPayload(Payload(3, 15, WorldLoginBody("")));
    Start(m_kPeer.GetPort());
    RunFrames([&] { return m_kPeer.GetFrames().size() == 2; });
    EXPECT_TRUE(m_kPeer.Finish()) << m_kPeer.GetFailure();
}

// A loss left over on the connection from an earlier use does not end a new login.
TEST_F(LoginWorldTest, AnEarlierLossDoesNotEndANewLogin) {
    KtGameConnection* pkWorld = KtNetManager::GetInstance().GetWorldConnection();
    RefuseMessage(pkWorld, 3, 20, 0, "an earlier loss");
    ASSERT_TRUE(pkWorld->IsDisconnected());
    PlayerData::Get().SetAccountName("player");
    m_kPeer.Accept()
        .Send(SeedFrame(kSeed))
        .SetScrambleIndex(kSeed)
        .ExpectPayload(Payload(3, 15, WorldLoginBody("player")));
    Start(m_kPeer.GetPort());
    ASSERT_TRUE(RunFrames([&] { return m_kPeer.GetFrames().size() == 1; }));
    RunFrameCount(2);
    EXPECT_TRUE(IsRunning(g_uiLoginWorldNetFrameWorkId));
    EXPECT_TRUE(m_pkAccount->m_kDelivered.empty());
}

// 3/21 tells the account framework 11 with the code and ends the world login.
TEST_F(LoginWorldTest, RefusalTellsTheCode) {
    PlayerData::Get().SetAccountName("player");
    m_kPeer.Accept()
        .Send(SeedFrame(kSeed))
        .SetScrambleIndex(kSeed)
        .ExpectPayload(Payload(3, 15, WorldLoginBody("player")))
        .Send(Frame(3, 21, {0x67, 0x16}));
    Start(m_kPeer.GetPort());
    ASSERT_TRUE(RunFrames([&] { return !m_pkAccount->m_kDelivered.empty(); }));
    RunFrameCount(2);
    EXPECT_EQ(m_pkAccount->m_kDelivered, (std::vector<Delivered>{{11, 0x1667}}));
    EXPECT_FALSE(IsRunning(g_uiLoginWorldNetFrameWorkId));
    EXPECT_EQ(PlayerData::Get().GetCharCount(), 0);
}

// A world manager that refuses the connect: 9 to the account framework.
TEST_F(LoginWorldTest, FailedConnectTellsNine) {
    RefusingPort kPort;
    ASSERT_NE(kPort.GetPort(), 0);
    Start(kPort.GetPort());
    RunFrameCount(3);
    EXPECT_EQ(m_pkAccount->m_kDelivered, (std::vector<Delivered>{{9, 0}}));
    EXPECT_FALSE(IsRunning(g_uiLoginWorldNetFrameWorkId));
}

// A list shorter than its count is refused: nothing kept, the connection fails and the world
// login ends without a verdict (the account framework's loss path shows the box).
TEST_F(LoginWorldTest, ListShorterThanItsCountIsRefused) {
    PlayerData::Get().SetAccountName("player");
    m_kPeer.Accept()
        .Send(SeedFrame(kSeed))
        .SetScrambleIndex(kSeed)
        .ExpectPayload(Payload(3, 15, WorldLoginBody("player")))
        .Send(Frame(3, 20, AcceptedBody(0x0102, 2, 1)));
    Start(m_kPeer.GetPort());
    ASSERT_TRUE(RunFrames([&] { return !IsRunning(g_uiLoginWorldNetFrameWorkId); }));
    RunFrameCount(2);
    EXPECT_TRUE(m_pkAccount->m_kDelivered.empty());
    EXPECT_TRUE(KtNetManager::GetInstance().GetWorldConnection()->IsDisconnected());
    EXPECT_EQ(PlayerData::Get().GetCharCount(), 0);
    EXPECT_EQ(KtSessionInfo::Get().GetSelectedCharacterHandle(), KtSessionInfo::kNoCharacter);
}

// What the handler takes: its own messages (also when refused) and 8/17; nothing else.
TEST_F(LoginWorldTest, TakesOnlyItsOwnMessages) {
    struct Case {
        std::uint16_t m_usDepartment;
        std::uint16_t m_usCommand;
        Bytes m_kBody;
        std::uint32_t m_uiConsumed;
    };
    const Case akCases[] = {
        {8, 17, {1, 2, 3}, 3}, {3, 21, {1}, 1}, {3, 20, {}, 0}, {9, 9, {1}, 0}, {3, 12, {1, 2}, 0},
    };
    for (const Case& kCase : akCases) {
        const std::uint8_t ucNone = 0;
        EXPECT_EQ(
            m_pkLoginWorld->OnNetMessage(kCase.m_usDepartment, kCase.m_usCommand,
                                         static_cast<std::uint32_t>(kCase.m_kBody.size()),
                                         kCase.m_kBody.empty() ? &ucNone : kCase.m_kBody.data()),
            kCase.m_uiConsumed)
            << kCase.m_usDepartment << "/" << kCase.m_usCommand;
    }
    RunFrameCount(2);
    EXPECT_TRUE(m_pkAccount->m_kDelivered.empty());
}

} // namespace
