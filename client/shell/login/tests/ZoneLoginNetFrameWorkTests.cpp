// The zone login against a scripted zone server and world manager: the 914-byte login in
// answer to the seed, the six account-data requests after the acceptance, the wait for the
// sixth part and the hand-over, the refusals (the data-file box naming the table), a short
// answer, a failed connect and a lost zone connection.

#include "client/shell/login/ZoneLoginNetFrameWork.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "client/characters/CharListEntry.h"
#include "client/characters/PlayerData.h"
#include "client/services/TableDigestRegistry.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/login/AccountDataState.h"
#include "client/shell/login/tests/ZoneTestSupport.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtWinText.h"
#include "client/ui/tests/MsgBoxTestSupport.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "client/windows/status/StoreSetting.h"
#include "client/windows/travel/QuestManager.h"
#include "testkit/LoopbackPorts.h"
#include "testkit/ScriptedPeer.h"

namespace {

using namespace zone_test;

constexpr std::uint16_t kZoneSeed = 0x0321;
constexpr std::uint16_t kWorldSeed = 0x0042;
constexpr std::uint16_t kHandle = 0x0304;

// The login the client must send: the handle, "Hero" and 28 digests of zeros (no table is
// loaded in these tests).
Bytes ExpectedLogin() {
    Bytes kBody(914, 0);
    kBody[0] = kHandle & 0xFF;
    kBody[1] = kHandle >> 8;
    std::memcpy(kBody.data() + 2, "Hero", 4);
    return kBody;
}

const AccountDataPart kParts[] = {AccountDataPart::QuickSlots,    AccountDataPart::GameOptions,
                                  AccountDataPart::WindowLayout,  AccountDataPart::KeyMapping,
                                  AccountDataPart::SystemOptions, AccountDataPart::PrisonState};

// The zone login registered, the player's character "Hero" selected in slot 1 and the zone
// server's address pointing at a scripted peer. No table is loaded: the program's digest
// registry starts empty (tables other tests loaded would send their digests) and is put back.
class ZoneLoginRoad : public ZoneRoad {
protected:
    void SetUpZoneLogin() {
        m_kSavedDigests = TableDigestRegistry::Instance();
        TableDigestRegistry::Instance() = TableDigestRegistry();
        SetUpRoad();
        m_pkZoneLogin = new ZoneLoginNetFrameWork;
        Register(m_pkZoneLogin, g_uiZoneLoginNetFrameWorkId);
        std::uint8_t aucEntry[CharListEntry::kSize] = {};
        std::memcpy(aucEntry + CharListEntry::kNameOffset, "Hero", 4);
        aucEntry[CharListEntry::kSlotOffset] = 1;
        PlayerData::Get().SetCharList(aucEntry, 1);
        PlayerData::Get().SetSelectedSlot(1);
        KtSessionInfo::Get().SetSelectedCharacterHandle(kHandle);
        KtSessionInfo::Get().SetZoneServerAddress("127.0.0.1");
        KtSessionInfo::Get().SetZoneServerPort(m_kZonePeer.GetPort());
        SetStoreSlotCount(5);
    }
    void TearDownZoneLogin() {
        m_kZonePeer.Finish();
        m_kWorldPeer.Finish();
        SetStoreSlotCount(5);
        TearDownRoad();
        TableDigestRegistry::Instance() = m_kSavedDigests;
    }

    void Activate() {
        ASSERT_TRUE(
            KtFrameWorkManager::GetInstance().ActivateNow(g_uiZoneLoginNetFrameWorkId, nullptr));
    }

    // ConnectWorld
    //   Connects "WorldMgr" to the world peer, scrambling from kWorldSeed.
    void ConnectWorld() {
        KtGameConnection* pkWorld = KtNetManager::GetInstance().GetWorldConnection();
        pkWorld->SetHost("127.0.0.1");
        pkWorld->SetPort(m_kWorldPeer.GetPort());
        m_kWorldPeer.Accept().SetScrambleIndex(kWorldSeed);
        ASSERT_TRUE(pkWorld->ConnectStored());
        pkWorld->SetSeed(kWorldSeed);
    }

    // LoginSteps
    //   The zone peer's seed and the login it expects.
    ScriptedPeer& LoginSteps() {
        return m_kZonePeer.Accept()
            .Send(SeedFrame(kZoneSeed))
            .SetScrambleIndex(kZoneSeed)
            .ExpectPayload(Payload(6, 1, ExpectedLogin()));
    }

    ScriptedPeer m_kZonePeer{ScrambleTable()};
    ScriptedPeer m_kWorldPeer{ScrambleTable()};
    ZoneLoginNetFrameWork* m_pkZoneLogin = nullptr;
    TableDigestRegistry m_kSavedDigests;
};

class ZoneLoginTest : public ::testing::Test, public ZoneLoginRoad {
protected:
    void SetUp() override { SetUpZoneLogin(); }
    void TearDown() override { TearDownZoneLogin(); }
};

// The acceptance asks the world manager for the six parts in order; five parts keep the zone
// login waiting, the sixth hands over to character select with 15 and pauses the zone.
TEST_F(ZoneLoginTest, AcceptedLoginWaitsForTheSixPartsThenHandsOver) {
    ConnectWorld();
    m_kWorldPeer.ExpectPayload(Payload(28, 2))
        .ExpectPayload(Payload(28, 4))
        .ExpectPayload(Payload(28, 12))
        .ExpectPayload(Payload(28, 14))
        .ExpectPayload(Payload(28, 10))
        .ExpectPayload(Payload(31, 6));
    Bytes kStats(238, 0x5A);
    LoginSteps().Send(Join({Frame(6, 2, kStats), Frame(36, 16, {20}), Frame(4, 57, {1, 2, 3, 4})}));
    Activate();
    ASSERT_TRUE(RunFrames([&] { return m_kWorldPeer.GetFrames().size() == 6; }));
    EXPECT_TRUE(m_kWorldPeer.Finish()) << m_kWorldPeer.GetFailure();
    // The zone peer stays connected: its close would be a lost zone connection. Its three
    // messages may take more than one frame to come in whole.
    RunFrames([&] { return GetStoreSlotCount() == 20 && PlayerData::Get().GetLook()[3] == 4; });
    EXPECT_EQ(m_kZonePeer.GetFailure(), "");
    EXPECT_EQ(m_pkZoneLogin->GetHandOverMessage().m_uiMessage, 15u);
    EXPECT_EQ(PlayerData::Get().GetLook()[3], 4);
    EXPECT_EQ(GetStoreSlotCount(), 20);

    for (std::size_t i = 0; i < 5; i++) {
        MarkAccountDataArrived(kParts[i]);
    }
    RunFrameCount(3);
    EXPECT_TRUE(IsRunning(g_uiZoneLoginNetFrameWorkId));
    EXPECT_TRUE(m_pkCharSelect->m_kDelivered.empty());

    MarkAccountDataArrived(kParts[5]);
    RunFrameCount(2);
    EXPECT_EQ(m_pkCharSelect->m_kDelivered, (std::vector<Delivered>{{15, 0}}));
    EXPECT_FALSE(IsRunning(g_uiZoneLoginNetFrameWorkId));
    EXPECT_FALSE(AllAccountDataArrived());
    KtGameConnection* pkZone = KtNetManager::GetInstance().GetCurrentZoneConnection();
    EXPECT_FALSE(pkZone->IsDispatchEnabled());
    EXPECT_TRUE(pkZone->IsConnected());
}

// A login after an earlier hand-over (the game left for the hair shop and closed the zone
// connection) finds the connection paused by that hand-over; it hears its seed all the same.
TEST_F(ZoneLoginTest, ALoginAfterAnEarlierHandOverHearsItsSeed) {
    KtGameConnection* pkZone = KtNetManager::GetInstance().GetCurrentZoneConnection();
    pkZone->PauseDispatch();
    LoginSteps();
    Activate();
    EXPECT_TRUE(pkZone->IsDispatchEnabled());
    ASSERT_TRUE(RunFrames([&] { return m_kZonePeer.GetFrames().size() == 1; }));
    EXPECT_TRUE(m_kZonePeer.Finish()) << m_kZonePeer.GetFailure();
}

// A refusal for another reason tells character select 13 with the code.
TEST_F(ZoneLoginTest, RefusalTellsTheCode) {
    LoginSteps().Send(Frame(6, 4, {5, 0, 8}));
    Activate();
    ASSERT_TRUE(RunFrames([&] { return !m_pkCharSelect->m_kDelivered.empty(); }));
    RunFrameCount(2);
    EXPECT_EQ(m_pkCharSelect->m_kDelivered, (std::vector<Delivered>{{13, 5}}));
    EXPECT_FALSE(IsRunning(g_uiZoneLoginNetFrameWorkId));
}

// A short answer is refused: nothing asked of the world manager, and the failed connection
// tells character select 11 instead of leaving it waiting.
TEST_F(ZoneLoginTest, ShortAcceptanceIsRefused) {
    LoginSteps().Send(Frame(6, 2, Bytes(237, 1)));
    Activate();
    ASSERT_TRUE(RunFrames([&] { return !m_pkCharSelect->m_kDelivered.empty(); }));
    RunFrameCount(2);
    EXPECT_EQ(m_pkCharSelect->m_kDelivered, (std::vector<Delivered>{{11, 0}}));
    EXPECT_EQ(m_pkZoneLogin->GetHandOverMessage().m_uiMessage, 0u);
    EXPECT_FALSE(IsRunning(g_uiZoneLoginNetFrameWorkId));
}

// The zone server dropping the connection before its answer: 11 to character select.
TEST_F(ZoneLoginTest, LostZoneConnectionTellsCharacterSelect) {
    LoginSteps().Close();
    Activate();
    ASSERT_TRUE(RunFrames([&] { return !m_pkCharSelect->m_kDelivered.empty(); }));
    RunFrameCount(2);
    EXPECT_EQ(m_pkCharSelect->m_kDelivered, (std::vector<Delivered>{{11, 0}}));
    EXPECT_FALSE(IsRunning(g_uiZoneLoginNetFrameWorkId));
}

// A refusal followed in the same dispatch by the zone server's close: character select hears
// the refusal (13) only, not a lost connection (11) after it.
TEST_F(ZoneLoginTest, RefusalThenCloseInOneFrameTellsOnce) {
    m_kZonePeer.Accept().Close();
    Activate();
    KtGameConnection* pkZone = KtNetManager::GetInstance().GetCurrentZoneConnection();
    ASSERT_TRUE(RunFrames([&] { return pkZone->IsConnected(); }));
    EXPECT_TRUE(m_kZonePeer.Finish()) << m_kZonePeer.GetFailure();
    // The refusal as the frame's dispatch hands it over, then the rest of that frame's update,
    // whose dispatch meets the close.
    const std::uint8_t aucRefusal[] = {5, 0, 8};
    EXPECT_EQ(m_pkZoneLogin->OnNetMessage(6, 4, sizeof(aucRefusal), aucRefusal), 3u);
    m_pkZoneLogin->Update(m_fTime);
    ASSERT_TRUE(pkZone->IsDisconnected());
    RunFrameCount(2);
    EXPECT_EQ(m_pkCharSelect->m_kDelivered, (std::vector<Delivered>{{13, 5}}));
    EXPECT_FALSE(IsRunning(g_uiZoneLoginNetFrameWorkId));
}

// A zone server that refuses the connect: 11 to character select.
TEST_F(ZoneLoginTest, FailedConnectTellsEleven) {
    RefusingPort kPort;
    KtSessionInfo::Get().SetZoneServerPort(kPort.GetPort());
    Activate();
    RunFrameCount(3);
    EXPECT_EQ(m_pkCharSelect->m_kDelivered, (std::vector<Delivered>{{11, 0}}));
    EXPECT_FALSE(IsRunning(g_uiZoneLoginNetFrameWorkId));
}

// What the handler takes: its own messages, the character data, 4/72, 8/17 and 36/16; others
// are left (0).
TEST_F(ZoneLoginTest, TakesOnlyItsOwnMessages) {
    struct Case {
        std::uint16_t m_usDepartment;
        std::uint16_t m_usCommand;
        std::uint32_t m_uiLength;
        std::uint32_t m_uiConsumed;
    };
    // The last row: the ground-item list, whole or dropped, and an object leaving that is no
    // ground item.
    const Case akCases[] = {
        {4, 72, 5, 5}, {8, 17, 3, 3}, {36, 16, 1, 1}, {4, 57, 4, 4},  {6, 2, 1, 1},
        {4, 16, 4, 0}, {4, 42, 4, 0}, {2, 16, 3, 0},  {36, 17, 1, 0}, {6, 3, 2, 0},
        {7, 11, 1, 1}, {7, 11, 3, 3}, {6, 5, 2, 0},
    };
    const Bytes kBody(8, 0);
    for (const Case& kCase : akCases) {
        EXPECT_EQ(m_pkZoneLogin->OnNetMessage(kCase.m_usDepartment, kCase.m_usCommand,
                                              kCase.m_uiLength, kBody.data()),
                  kCase.m_uiConsumed)
            << kCase.m_usDepartment << "/" << kCase.m_usCommand;
    }
}

// Entering forgets the account-data replies of an earlier, failed login: the new one waits
// for its own six.
TEST_F(ZoneLoginTest, EnterForgetsTheRepliesOfAnEarlierLogin) {
    for (AccountDataPart ePart : kParts) {
        MarkAccountDataArrived(ePart);
    }
    RefusingPort kPort;
    KtSessionInfo::Get().SetZoneServerPort(kPort.GetPort());
    Activate();
    EXPECT_FALSE(AllAccountDataArrived());
    for (AccountDataPart ePart : kParts) {
        EXPECT_FALSE(HasAccountDataArrived(ePart));
    }
}

// Entering clears the quest records of the last login.
TEST_F(ZoneLoginTest, EnterClearsTheQuestRecords) {
    const std::uint8_t aucQuests[] = {0, 0};
    QuestManager* pkQuests = QuestManager::Get();
    ASSERT_NE(pkQuests, nullptr);
    pkQuests->ReceiveQuestList(aucQuests, sizeof(aucQuests));
    RefusingPort kPort;
    KtSessionInfo::Get().SetZoneServerPort(kPort.GetPort());
    Activate();
    EXPECT_TRUE(pkQuests->GetQuestList().empty());
}

// The data-file refusal with the window manager and the box's data.
class ZoneLoginBoxTest : public wmtest::WindowManagerTest, public ZoneLoginRoad {
protected:
    void SetUp() override {
        wmtest::WindowManagerTest::SetUp();
        m_kData.emplace();
        ASSERT_TRUE(m_kData->IsReady());
        SetUpZoneLogin();
    }
    void TearDown() override {
        TearDownZoneLogin();
        Manager().DestroyAllWindows();
        m_kData.reset();
        wmtest::WindowManagerTest::TearDown();
    }
    std::optional<MsgBoxDataScope> m_kData;
};

// Code 327 with table index 8 shows the box naming "iteminfo.brn" and tells character select
// 12; index 28 names no table and reads nothing outside the registry.
TEST_F(ZoneLoginBoxTest, DataFileRefusalNamesTheTable) {
    LoginSteps().Send(zone_test::Frame(6, 4, {0x47, 0x01, 8}));
    Activate();
    ASSERT_TRUE(RunFrames([&] { return !m_pkCharSelect->m_kDelivered.empty(); }));
    EXPECT_EQ(m_pkCharSelect->m_kDelivered, (std::vector<Delivered>{{12, 327}}));
    auto* pkBox = NiDynamicCast<KtMsgBoxWin>(Manager().GetModalWindow());
    ASSERT_NE(pkBox, nullptr);
    EXPECT_EQ(pkBox->GetKind(), 1);
    std::string kText;
    for (std::uint32_t i = 0; pkBox->GetLine(i) != nullptr; i++) {
        const char* pcLine = pkBox->GetLine(i)->GetText();
        kText += pcLine ? pcLine : "";
    }
    EXPECT_NE(kText.find("iteminfo.brn"), std::string::npos) << kText;

    m_pkZoneLogin->OnZoneLoginFail(std::array<std::uint8_t, 3>{0x47, 0x01, 28}.data());
    auto* pkSecond = NiDynamicCast<KtMsgBoxWin>(Manager().GetModalWindow());
    ASSERT_NE(pkSecond, nullptr);
    EXPECT_NE(pkSecond, pkBox);
}

} // namespace
