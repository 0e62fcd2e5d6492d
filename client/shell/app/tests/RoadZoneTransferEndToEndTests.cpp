// The zone transfer end to end: the whole client against the loopback test server runs the
// road to the game framework, which then pushes the zone transfer as the game does: a move on
// the same server reloading the map in place (or finding the point unwalkable, which then leaves
// the game for the character selection), and a change to the other zone server, with the
// server's faults and the transfer's sleeps replaced so that nothing waits: the fourth try
// moving on to the next zone connection, the bound of ten tries, the facing on "Job1_Dn01" and
// a zone connection lost during the transfer.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameFrameWork.h"
#include "client/game/base/Directions.h"
#include "client/services/DisplayText.h"
#include "client/services/Name12.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/app/tests/RoadEndToEndTestSupport.h"
#include "client/shell/login/CharSelectFrameWork.h"
#include "client/shell/login/LinkFrameWork.h"
#include "client/shell/login/LoginTextIds.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWinText.h"
#include "client/ui/KtWindowManager.h"
#include "client/world/World.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/scene/NiCamera.h"
#include "platform/dinput8/DInput8Keys.h"
#include "platform/system/LittleEndian.h"
#include "platform/system/Sleep.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr float kGroundZ = 5.0f;
// Map ids of the sample data: "Village01", where the data file's characters stand, and
// "Job1_Dn01".
constexpr std::uint16_t kVillageId = 1;
constexpr std::uint16_t kDungeonId = 2;
// The block map the test lays under every map: 200 x 200 cells (1,250 units a side), with the
// cell of (500, 500) blocked.
constexpr std::uint32_t kBlockRows = 200;
constexpr std::uint32_t kBlockedX = 500;
constexpr std::uint32_t kBlockedY = 500;
// The random number of every sleep: each sleeps 300 + 7 ms.
constexpr std::uint32_t kRandom = 7;

Bytes SameServerBlock(std::uint16_t usMapId, std::uint32_t uiX, std::uint32_t uiY) {
    Bytes kBlock(LinkFrameWork::kSameServerBlockSize, 0);
    LittleEndian::StoreU16(kBlock.data(), usMapId);
    LittleEndian::StoreU32(kBlock.data() + 2, uiX);
    LittleEndian::StoreU32(kBlock.data() + 6, uiY);
    return kBlock;
}

Bytes ZoneChangeBlock(std::uint16_t usMapId, std::uint16_t usPort, std::uint16_t usHandle) {
    Bytes kBlock(LinkFrameWork::kZoneChangeBlockSize, 0);
    LittleEndian::StoreU16(kBlock.data(), usMapId);
    std::memcpy(kBlock.data() + LinkFrameWork::kZoneAddressOffset, "127.0.0.1", 9);
    LittleEndian::StoreU16(kBlock.data() + LinkFrameWork::kZonePortOffset, usPort);
    LittleEndian::StoreU16(kBlock.data() + LinkFrameWork::kZoneHandleOffset, usHandle);
    return kBlock;
}

// A floor at kGroundZ under (-10, -10), (2000, -10), (-10, 2000): (1200, 1200) lies off it.
NiRefPtr<NiTriShape> MakeFloor() {
    NiPoint3* pkVertex =
        new NiPoint3[3]{NiPoint3(-10.0f, -10.0f, kGroundZ), NiPoint3(2000.0f, -10.0f, kGroundZ),
                        NiPoint3(-10.0f, 2000.0f, kGroundZ)};
    NiPoint3* pkNormal = new NiPoint3[3]{NiPoint3(0.0f, 0.0f, 1.0f), NiPoint3(0.0f, 0.0f, 1.0f),
                                         NiPoint3(0.0f, 0.0f, 1.0f)};
    std::uint16_t* pusList = new std::uint16_t[3]{0, 1, 2};
    return new NiTriShape(
        new NiTriShapeData(3, pkVertex, pkNormal, nullptr, nullptr, 0, 0, 1, pusList));
}

// The texts a box shows begin its first line.
std::string FirstLineOfModalBox(std::int32_t& iKind) {
    auto* pkBox = NiDynamicCast<KtMsgBoxWin>(KtWindowManager::GetInstance().GetModalWindow());
    if (pkBox == nullptr || pkBox->GetLine(0) == nullptr) {
        iKind = -1;
        return {};
    }
    iKind = pkBox->GetKind();
    return pkBox->GetLine(0)->GetText();
}

class ZoneTransferTest : public RoadEndToEndTest {
protected:
    // ServerCountReaches
    //   True once the server has logged the line iCount times, waiting up to 5 s of real time
    //   without frames: the server logs what the client sent on its own thread, and a message
    //   on another connection may not be read yet when the client's state has moved on.
    bool ServerCountReaches(std::string_view kLine, int iCount) {
        const auto kEnd = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (CountServerLines(kLine) < iCount && std::chrono::steady_clock::now() < kEnd) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return CountServerLines(kLine) == iCount;
    }

    void SetUp() override {
        RoadEndToEndTest::SetUp();
        LinkFrameWork::SetRandomSource([] { return kRandom; });
    }

    void TearDown() override {
        SetSleepHook(nullptr);
        LinkFrameWork::SetRandomSource(nullptr);
        World& kWorld = World::GetInstance();
        kWorld.ClearSceneLayers();
        kWorld.ClearBlockBitmap();
        RoadEndToEndTest::TearDown();
    }

    // ReachCharacterSelect
    //   The launcher login on the data text, the world list, Down and Return, the world
    //   manager's login, until character select runs.
    void ReachCharacterSelect(const std::string& kData, const std::vector<std::string>& kFaults) {
        ASSERT_TRUE(StartServerWithData(kData, kFaults));
        ASSERT_TRUE(StartClient());
        ASSERT_TRUE(IsRunning(g_uiAccountFrameWorkId));
        ASSERT_TRUE(RunUntilServerLine("login > 3/10 73"));
        RunUntil([] { return false; }, 5);
        PressKey(DIK_DOWN);
        PressKey(DIK_RETURN);
        ASSERT_TRUE(RunUntilServerLine("worldmgr > 3/20 245"));
        ASSERT_TRUE(RunUntil([] { return IsRunning(g_uiCharSelectFrameWorkId); }));
    }

    // ReachGame
    //   The road on the data text up to the game framework: Aldric (slot 0) clicked twice,
    //   the zone login on zone0, the loading; then the world of the character's map laid out
    //   as the game's map loader would (a floor and a block map; the loader comes with the
    //   game).
    void ReachGame(const std::string& kData, const std::vector<std::string>& kFaults,
                   const char* pcMap) {
        ReachCharacterSelect(kData, kFaults);
        if (HasFatalFailure()) {
            return;
        }
        RunUntil([] { return false; }, 5);
        ASSERT_TRUE(DoubleClickStand(0));
        ASSERT_TRUE(RunUntilServerLine("zone0 > 6/2 238"));
        ASSERT_TRUE(RunUntil([] { return IsRunning(g_uiGameFrameWorkId); }));
        ASSERT_TRUE(PlayerData::Get().GetMapName().Equals(Name12(pcMap)));
        LayOutWorld(pcMap);
    }

    // LayOutWorld
    //   The world on the map: its name, a floor and the block map.
    static void LayOutWorld(const char* pcMap) {
        World& kWorld = World::GetInstance();
        kWorld.SetCurrentMapName(Name12(pcMap));
        kWorld.ClearSceneLayers();
        kWorld.GetCollisionLayer()->AttachChild(MakeFloor());
        // The queries read the world data as the map load leaves it.
        kWorld.GetCollisionLayer()->Update(0.0f);
        kWorld.SetTopHeight(100.0f);
        const std::uint32_t uiBytesPerRow = kBlockRows / 8;
        std::vector<std::uint8_t> kRows(uiBytesPerRow * kBlockRows, 0);
        const auto uiCellX = static_cast<std::uint32_t>(kBlockedX * World::kCellsPerUnit);
        const auto uiCellY = static_cast<std::uint32_t>(kBlockedY * World::kCellsPerUnit);
        kRows[uiCellY * uiBytesPerRow + uiCellX / 8] = static_cast<std::uint8_t>(1 << uiCellX % 8);
        kWorld.SetBlockBitmap(uiBytesPerRow, kBlockRows, kRows);
    }

    static GameFrameWork* Game() {
        return NiDynamicCast<GameFrameWork>(
            KtFrameWorkManager::GetInstance().FindFrameWork(g_uiGameFrameWorkId));
    }

    static LinkFrameWork* Link() {
        return NiDynamicCast<LinkFrameWork>(
            KtFrameWorkManager::GetInstance().FindFrameWork(g_uiLinkFrameWorkId));
    }

    static MainChar* Main() { return g_PKMAINCHAR; }

    // Push
    //   The game framework pushes the transfer as it does on a map change: it switches sending
    //   off for a zone change and pushes the block with the case. The frame after enters the
    //   transfer.
    void Push(std::uint32_t uiCase, const Bytes& kBlock) {
        KtGameConnection* pkZone = KtNetManager::GetInstance().GetCurrentZoneConnection();
        ASSERT_NE(pkZone, nullptr);
        EXPECT_TRUE(pkZone->IsDispatchEnabled()) << "taken over by the game";
        if (uiCase != LinkFrameWork::kSameServerCase) {
            pkZone->SetSending(false);
        }
        ASSERT_NE(Game(), nullptr);
        m_kToGame.clear();
        ASSERT_TRUE(PushZoneTransfer(Game(), uiCase, kBlock));
        Frame();
        ASSERT_TRUE(IsRunning(g_uiLinkFrameWorkId));
        ASSERT_TRUE(KtFrameWorkManager::GetInstance().IsSuspended(g_uiGameFrameWorkId));
        ASSERT_NE(Link(), nullptr);
        ASSERT_NE(Link()->GetPicture(), nullptr) << "the target map's loading picture";
        EXPECT_TRUE(Link()->GetPicture()->IsShownInTree());
    }

    // RunTransfer
    //   Frames until the transfer has ended (the game runs again, or the login screen), keeping
    //   the messages the transfer posts to the game.
    bool RunTransfer() {
        return RunUntil([this] {
            NoteMessagesToGame();
            return !IsRunning(g_uiLinkFrameWorkId) &&
                   (IsRunning(g_uiGameFrameWorkId) || IsRunning(g_uiAccountFrameWorkId));
        });
    }

    // NoteMessagesToGame
    //   The posts to the game framework queued with the framework manager (delivered next frame).
    void NoteMessagesToGame() {
        const KtRing<KtFrameWorkRequest>& kRing =
            KtFrameWorkManager::GetInstance().GetRequestRing();
        for (std::uint32_t i = 0; i < kRing.GetCount(); i++) {
            const KtFrameWorkRequest* pkRequest = kRing.At(i);
            if (pkRequest->m_uiKind == KtFrameWorkManager::REQUEST_POST &&
                pkRequest->m_kMessage.m_uiFrameWorkId == g_uiGameFrameWorkId) {
                m_kToGame.push_back(pkRequest->m_kMessage.m_uiMessage);
            }
        }
    }

    // ExpectPlaced
    //   The main character stands on the floor at (x, y), facing the direction byte, its node
    //   in the world.
    static void ExpectPlaced(std::uint32_t uiX, std::uint32_t uiY, std::uint8_t ucDirection) {
        ASSERT_NE(Main(), nullptr);
        EXPECT_EQ(Main()->GetPosition(),
                  NiPoint3(static_cast<float>(uiX), static_cast<float>(uiY), kGroundZ));
        const NiPoint3 kFacing = GetDirectionFromByte(ucDirection);
        EXPECT_NEAR(Main()->GetDirectionRef().x, kFacing.x, 1e-5f);
        EXPECT_NEAR(Main()->GetDirectionRef().y, kFacing.y, 1e-5f);
        EXPECT_TRUE(World::GetInstance().HasCharNode(Main()->GetRootNode()));
    }

    // DataWithAldricOn
    //   The data file's text with Aldric on another map, which then gets an arrival point.
    static std::string DataWithAldricOn(const char* pcMap) {
        std::string kData = DefaultServerData();
        const std::string kLine = "character 0 Aldric 12 08010203 Village01 0 0";
        const std::size_t uiAt = kData.find(kLine);
        if (uiAt == std::string::npos) {
            ADD_FAILURE() << "no Aldric in the data file";
            return kData;
        }
        if (std::string(pcMap) != "Village01") {
            kData.replace(uiAt, kLine.size(),
                          std::string("character 0 Aldric 12 08010203 ") + pcMap + " 0 0");
            kData += std::string("\narrival ") + pcMap + " 300.0 40.0 0.0\n";
        }
        return kData;
    }

    std::vector<std::uint32_t> m_kToGame;
};

// A move on the same server, on the map the player is on.
struct SameServerCase {
    const char* pcName;
    std::uint32_t uiX;
    std::uint32_t uiY;
    std::uint32_t uiMessage;
};

class SameServerMoveTest : public ZoneTransferTest {
protected:
    // Move
    //   The move of the case: the map reloads in place with the character reset; a walkable
    //   point places the character facing direction byte 90 (message 9), a blocked point or one
    //   without ground shows the second table's text 2123137170 (message 240), whose delivery
    //   then leaves the game for the character selection (6/28 and 3/31, the server's list
    //   bringing it back). Nothing sleeps.
    void Move(const SameServerCase& kCase) {
        SCOPED_TRACE(kCase.pcName);
        std::vector<DWORD> kSleeps;
        SetSleepHook([&](DWORD dwMs) { kSleeps.push_back(dwMs); });
        World& kWorld = World::GetInstance();
        const std::uint32_t uiLoads = kWorld.GetLoadMapCount();
        const std::uint32_t uiResets = Main() != nullptr ? Main()->GetMapChangeResetCount() : 0;
        Push(LinkFrameWork::kSameServerCase, SameServerBlock(kVillageId, kCase.uiX, kCase.uiY));
        if (HasFatalFailure()) {
            return;
        }
        EXPECT_TRUE(Link()->IsSameServerMove());
        ASSERT_TRUE(RunTransfer());
        EXPECT_EQ(m_kToGame, std::vector<std::uint32_t>{kCase.uiMessage});
        EXPECT_TRUE(IsRunning(g_uiGameFrameWorkId));
        EXPECT_FALSE(IsRunning(g_uiLinkFrameWorkId));
        EXPECT_EQ(kWorld.GetLoadMapCount(), uiLoads + 1);
        EXPECT_TRUE(kWorld.GetLastLoadInPlace());
        EXPECT_TRUE(kWorld.GetCurrentMapName().Equals(Name12("Village01")));
        ASSERT_NE(Main(), nullptr);
        EXPECT_EQ(Main()->GetMapChangeResetCount(), uiResets + 1);
        std::int32_t iKind = -1;
        const std::string kLine = FirstLineOfModalBox(iKind);
        if (kCase.uiMessage == LinkFrameWork::kArrivedMessage) {
            ExpectPlaced(kCase.uiX, kCase.uiY, LinkFrameWork::kArrivalDirection);
            EXPECT_EQ(iKind, -1) << kLine;
            // A few frames of the game between the moves.
            RunUntil([] { return false; }, 3);
        } else {
            EXPECT_EQ(iKind, 0);
            EXPECT_EQ(kLine, GetTextData2(LinkFrameWork::kNotWalkableText2));
            KtWindowManager::GetInstance().DestroyWindow(
                KtWindowManager::GetInstance().GetModalWindow());
            EXPECT_TRUE(RunUntilServerLine("zone0 < 6/28 0"));
            EXPECT_TRUE(RunUntilServerLine("worldmgr < 3/31 1"));
            EXPECT_TRUE(RunUntil([] { return IsRunning(g_uiCharSelectFrameWorkId); }))
                << "the game did not go back to the character selection";
        }
        EXPECT_TRUE(kSleeps.empty());
    }
};

// Two walkable points, then a blocked one; the game leaves after the blocked one.
TEST_F(SameServerMoveTest, EndToEndWalkablePointsReloadInPlaceAndABlockedOneLeavesTheGame) {
    ReachGame(DefaultServerData(), {}, "Village01");
    if (HasFatalFailure()) {
        return;
    }
    const SameServerCase akCases[] = {
        {"walkable point", 120, 80, LinkFrameWork::kArrivedMessage},
        {"walkable again", 30, 700, LinkFrameWork::kArrivedMessage},
        {"blocked point", kBlockedX, kBlockedY, LinkFrameWork::kNotWalkableMessage},
    };
    for (const SameServerCase& kCase : akCases) {
        Move(kCase);
        if (HasFatalFailure()) {
            return;
        }
    }
    EXPECT_EQ(CountServerLines("zone0 < 6/1 914"), 1);
}

TEST_F(SameServerMoveTest, EndToEndAPointWithoutGroundIsNotWalkableAndLeavesTheGame) {
    ReachGame(DefaultServerData(), {}, "Village01");
    if (HasFatalFailure()) {
        return;
    }
    Move({"no ground", 1200, 1200, LinkFrameWork::kNotWalkableMessage});
}

// A change to the other zone server, case by case on a road of its own.
struct ZoneChangeCase {
    const char* pcName;
    const char* pcCharacterMap;       // Aldric's map in the data text
    std::vector<std::string> kFaults; // the server's fault lines
    int iAdmitAtSleep;                // zone1 starts listening at this sleep (0: never)
    bool bArrives;                    // else back to the login screen
    int iZoneLogins;                  // the zone logins zone1 takes
    std::uint32_t uiTries;
    std::vector<std::int32_t> kTryZones; // the zone connection of each try
    std::uint8_t ucDirection;
    std::uint32_t uiX;
    std::uint32_t uiY;
};

void PrintTo(const ZoneChangeCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcName;
}

class ZoneChangeTest : public ZoneTransferTest,
                       public ::testing::WithParamInterface<ZoneChangeCase> {};

// The zone change: the session record takes the block's server and handle, the zone login
// (914 bytes) is repeated on zone1 and its acceptance places the character at the new server's
// point, facing byte 90 (0 on "Job1_Dn01"); or the tries fail (three on the current zone
// connection, then moving through the five, ten at most: text 2155575422) or the connection is
// lost, and the client goes back to the login screen. Every try sleeps 307 ms on the replaced
// sleep.
TEST_P(ZoneChangeTest, EndToEndAZoneChangeLogsInOnTheOtherServerOrGoesBackToTheLogin) {
    const ZoneChangeCase& kCase = GetParam();
    ReachGame(DataWithAldricOn(kCase.pcCharacterMap), kCase.kFaults, kCase.pcCharacterMap);
    if (HasFatalFailure()) {
        return;
    }
    KtNetManager& kNet = KtNetManager::GetInstance();
    ASSERT_EQ(kNet.GetCurrentZoneIndex(), 0);
    std::vector<DWORD> kSleeps;
    std::vector<std::int32_t> kZonesAtSleeps;
    SetSleepHook([&](DWORD dwMs) {
        kSleeps.push_back(dwMs);
        kZonesAtSleeps.push_back(kNet.GetCurrentZoneIndex());
        if (static_cast<int>(kSleeps.size()) == kCase.iAdmitAtSleep) {
            EXPECT_TRUE(m_kServer.Admit(ServerListener::Zone1));
        }
    });
    const std::uint16_t usHandle = KtSessionInfo::Get().GetSelectedCharacterHandle();
    const std::uint16_t usPort = m_kServer.Port(ServerListener::Zone1);
    const std::uint16_t usMapId =
        std::string(kCase.pcCharacterMap) == "Job1_Dn01" ? kDungeonId : kVillageId;
    Push(0, ZoneChangeBlock(usMapId, usPort, usHandle));
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_FALSE(Link()->IsSameServerMove());
    ASSERT_TRUE(RunTransfer()) << "tries " << Link()->GetTryCount();
    EXPECT_STREQ(KtSessionInfo::Get().GetZoneServerAddress(), "127.0.0.1");
    EXPECT_EQ(KtSessionInfo::Get().GetZoneServerPort(), usPort);
    EXPECT_EQ(Link()->GetTryCount(), kCase.uiTries);
    ASSERT_GE(kSleeps.size(), kCase.uiTries);
    EXPECT_EQ(std::vector<DWORD>(kSleeps.begin(), kSleeps.begin() + kCase.uiTries),
              std::vector<DWORD>(kCase.uiTries, LinkFrameWork::kSleepBaseMs + kRandom));
    // Each sleep sees the zone connection of the try before it: the tries' connections are the
    // sleeps' from the second on, then the current one.
    std::vector<std::int32_t> kTryZones(kZonesAtSleeps.begin() + 1,
                                        kZonesAtSleeps.begin() + kCase.uiTries);
    kTryZones.push_back(kNet.GetCurrentZoneIndex());
    EXPECT_EQ(kTryZones, kCase.kTryZones);

    // The old server's connection is closed before the first try; the zone login goes to the
    // new server once it is reached.
    EXPECT_TRUE(ServerCountReaches("zone0 closed: closed by the client", 1));
    EXPECT_EQ(CountServerLines("zone1 < 6/1 914"), kCase.iZoneLogins);
    if (kCase.bArrives) {
        EXPECT_EQ(m_kToGame, std::vector<std::uint32_t>{LinkFrameWork::kArrivedMessage});
        EXPECT_TRUE(IsRunning(g_uiGameFrameWorkId));
        EXPECT_EQ(CountServerLines("zone1 > 6/2 238"), 1);
        // The world manager hears of the new zone server's seed as at the first zone login.
        EXPECT_TRUE(ServerCountReaches("worldmgr < 2/13 0", 2));
        ExpectPlaced(kCase.uiX, kCase.uiY, kCase.ucDirection);
        EXPECT_EQ(Main()->GetHandle(), usHandle);
        // The game takes the new server's connection again.
        EXPECT_EQ(Game()->GetZoneConnection(), kNet.GetCurrentZoneConnection());
        EXPECT_TRUE(kNet.GetCurrentZoneConnection()->IsConnected());
        EXPECT_TRUE(kNet.GetCurrentZoneConnection()->IsSendingEnabled());
        std::int32_t iKind = -1;
        EXPECT_EQ(FirstLineOfModalBox(iKind), "");
    } else {
        EXPECT_TRUE(m_kToGame.empty());
        EXPECT_TRUE(RunUntil([] { return IsRunning(g_uiAccountFrameWorkId); }));
        EXPECT_FALSE(IsRunning(g_uiGameFrameWorkId));
        EXPECT_FALSE(KtFrameWorkManager::GetInstance().IsSuspended(g_uiGameFrameWorkId));
        EXPECT_EQ(Game()->GetZoneConnection(), nullptr);
        EXPECT_EQ(CountServerLines("zone1 > 6/2 238"), 0);
        // The login screen logs in afresh.
        EXPECT_TRUE(RunUntil([this] { return CountServerLines("login < 3/1 5") == 2; }));
        if (kCase.uiTries == LinkFrameWork::kMaximumTries) {
            std::int32_t iKind = -1;
            const std::string kLine = FirstLineOfModalBox(iKind);
            ASSERT_FALSE(kLine.empty());
            EXPECT_EQ(std::string(GetTextData(LoginText::kServerUnreachable)).rfind(kLine, 0), 0u)
                << kLine;
        }
    }
}

// clang-format off
// name, Aldric's map, faults, admit at sleep, arrives, zone logins on zone1, tries, the tries'
// zone connections, facing byte, arrival x and y.
const ZoneChangeCase kZoneChangeCases[] = {
    {"zone1 answers", "Village01", {}, 0, true, 1, 1, {0}, 90, 100, 0},
    {"arrival on Job1_Dn01", "Job1_Dn01", {}, 0, true, 1, 1, {0}, 0, 300, 40},
    {"zone1 up at the fourth try", "Village01", {"zone1 refuse"}, 4, true, 1, 4, {0, 0, 0, 1},
     90, 100, 0},
    {"zone1 down: ten tries", "Village01", {"zone1 refuse"}, 0, false, 0, 10,
     {0, 0, 0, 1, 2, 3, 4, 0, 1, 2}, 0, 0, 0},
    {"lost before the seed", "Village01", {"zone1 close after 0"}, 0, false, 0, 1, {0}, 0, 0, 0},
    {"lost after the zone login", "Village01", {"zone1 close on 6/1"}, 0, false, 1, 1, {0}, 0, 0,
     0},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, ZoneChangeTest, ::testing::ValuesIn(kZoneChangeCases),
                         [](const ::testing::TestParamInfo<ZoneChangeCase>& kInfo) {
                             std::string kName;
                             for (const char* pc = kInfo.param.pcName; *pc != '\0'; pc++) {
                                 if ((*pc >= 'a' && *pc <= 'z') || (*pc >= 'A' && *pc <= 'Z') ||
                                     (*pc >= '0' && *pc <= '9')) {
                                     kName += *pc;
                                 }
                             }
                             return kName;
                         });

} // namespace
