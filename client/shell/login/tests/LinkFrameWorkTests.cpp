// The zone transfer: a same-server move reloading the map in place and placing the character,
// an unwalkable point, a move to another map, the reconnection that moves on at the fourth try
// (Zone4 to Zone0) and gives up after ten, a new server's arrival on "Job1_Dn01", a lost zone
// connection, and the entries it refuses.

#include "client/shell/login/LinkFrameWork.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/base/Directions.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/DisplayText.h"
#include "client/services/JoinPath.h"
#include "client/services/TableDigestRegistry.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/login/LoginTextIds.h"
#include "client/shell/login/NetMessageCheck.h"
#include "client/shell/login/tests/ZoneTestSupport.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/tests/MsgBoxTestSupport.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "client/windows/travel/TravelCounters.h"
#include "client/world/World.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "platform/system/LittleEndian.h"
#include "testkit/ImageFileWriter.h"
#include "testkit/LoopbackPorts.h"
#include "testkit/ScriptedPeer.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using zone_test::Bytes;
using zone_test::Delivered;

constexpr std::uint16_t kTownId = 1;      // "Town01": minimap, view value 55
constexpr std::uint16_t kDungeonId = 2;   // "Job1_Dn01": no minimap
constexpr std::uint16_t kNoViewMapId = 3; // "Field03": no view row
constexpr std::uint32_t kTownCharValue = 0x01020304;
constexpr float kGroundZ = 5.0f;
constexpr std::uint16_t kZoneSeed = 0x0155;

void AddMapInfo(TableWriter& kTable, std::uint16_t usId, const char* pcName,
                std::uint8_t ucNextByte, std::uint32_t uiValue) {
    TableRecord kRecord;
    kRecord.U16(usId).Text(pcName, 12).Zeros(40).U8(ucNextByte).Zeros(13).U32(uiValue);
    kTable.AddRecord(kRecord);
}

void AddMapView(TableWriter& kTable, std::uint16_t usId, const char* pcName, std::uint8_t ucMiniMap,
                std::uint32_t uiValue) {
    TableRecord kRecord;
    kRecord.U16(usId).Text(pcName, 12).Zeros(116).U8(ucMiniMap).Zeros(1).Text("Pic1", 32);
    kRecord.Zeros(45).U32(uiValue);
    kTable.AddRecord(kRecord);
}

// A floor triangle at kGroundZ covering (-10, -10), (400, -10), (-10, 400).
NiRefPtr<NiTriShape> MakeFloor() {
    NiPoint3* pkVertex =
        new NiPoint3[3]{NiPoint3(-10.0f, -10.0f, kGroundZ), NiPoint3(400.0f, -10.0f, kGroundZ),
                        NiPoint3(-10.0f, 400.0f, kGroundZ)};
    NiPoint3* pkNormal = new NiPoint3[3]{NiPoint3(0.0f, 0.0f, 1.0f), NiPoint3(0.0f, 0.0f, 1.0f),
                                         NiPoint3(0.0f, 0.0f, 1.0f)};
    std::uint16_t* pusList = new std::uint16_t[3]{0, 1, 2};
    return new NiTriShape(
        new NiTriShapeData(3, pkVertex, pkNormal, nullptr, nullptr, 0, 0, 1, pusList));
}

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

// The window manager, the box's data, the map tables of three maps, a loading picture, a
// world with a floor (cell (3, 3) blocked) and the player's character; the game stand-in runs
// and pushes the transfer.
class LinkFrameWorkTest : public wmtest::WindowManagerTest, public zone_test::ZoneRoad {
protected:
    void SetUp() override {
        // The world's own layers live for the run: made before the leak count starts.
        World::GetInstance();
        // The zone login carries the digests of the tables read so far in the program: only
        // the ones this test reads, not those of the tests before it.
        TableDigestRegistry::Instance() = TableDigestRegistry();
        wmtest::WindowManagerTest::SetUp();
        m_kData.emplace();
        ASSERT_TRUE(m_kData->IsReady());
        ASSERT_TRUE(TextData2Holder::Load(JoinPath(GetDataDir(), "TextData2.brn")));
        WriteTables();
        WritePicture();
        SetUpRoad(false);
        m_pkLink = new LinkFrameWork;
        Register(m_pkLink, g_uiLinkFrameWorkId);
        LinkFrameWork::SetRandomSource([] { return 1234u; });

        World& kWorld = World::GetInstance();
        kWorld.ClearSceneLayers();
        kWorld.GetCollisionLayer()->AttachChild(MakeFloor());
        // The queries read the world data as the map load leaves it.
        kWorld.GetCollisionLayer()->Update(0.0f);
        kWorld.SetTopHeight(100.0f);
        std::vector<std::uint8_t> kRows(16 * 2, 0);
        kRows[3 * 2] = 0x08;
        ASSERT_TRUE(kWorld.SetBlockBitmap(2, 16, kRows));
        kWorld.SetCurrentMapName(Name12("Town01"));
        ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
    }

    void TearDown() override {
        m_kPeer.Finish();
        LinkFrameWork::SetRandomSource(nullptr);
        TearDownRoad();
        CharManager::GetInstance().RemoveEverything();
        World& kWorld = World::GetInstance();
        kWorld.ClearSceneLayers();
        kWorld.Shutdown();
        kWorld.ClearBlockBitmap();
        Manager().DestroyAllWindows();
        MapInfoHolder::ReleaseInstance();
        MapViewInfoHolder::ReleaseInstance();
        TextData2Holder::ReleaseInstance();
        m_kData.reset();
        wmtest::WindowManagerTest::TearDown();
    }

    void WriteTables() {
        TableWriter kInfo(MapInfoHolder::kVersion);
        AddMapInfo(kInfo, kTownId, "Town01", 7, kTownCharValue);
        AddMapInfo(kInfo, kDungeonId, "Job1_Dn01", 8, 0);
        AddMapInfo(kInfo, kNoViewMapId, "Field03", 9, 0);
        TableWriter kView(MapViewInfoHolder::kVersion);
        AddMapView(kView, kTownId, "Town01", 1, 55);
        AddMapView(kView, kDungeonId, "Job1_Dn01", 0, 66);
        const std::string kInfoPath = m_kTables.Path() + "/MapInfo.brn";
        const std::string kViewPath = m_kTables.Path() + "/MapViewInfo.brn";
        ASSERT_TRUE(kInfo.Write(kInfoPath));
        ASSERT_TRUE(kView.Write(kViewPath));
        ASSERT_TRUE(MapInfoHolder::Load(kInfoPath.c_str()));
        ASSERT_TRUE(MapViewInfoHolder::Load(kViewPath.c_str()));
    }

    void WritePicture() {
        const std::filesystem::path kFolder =
            std::filesystem::path(m_kData->Folder().Path()) / "ResMenu" / "Loading";
        std::filesystem::create_directories(kFolder);
        TgaWriteOptions kOptions;
        kOptions.width = 4;
        kOptions.height = 4;
        kOptions.pixels.assign(4 * 4 * 3, 0x80);
        std::ofstream kFile(kFolder / "Pic1.tga", std::ios::binary);
        kFile << WriteTga(kOptions);
    }

    // Push
    //   The game stand-in pushes the transfer; the next frame enters it.
    void Push(std::uint32_t uiCase, const Bytes& kBlock) {
        ASSERT_TRUE(PushZoneTransfer(m_pkGame, uiCase, kBlock));
        RunFrameCount(1);
    }

    bool LinkRuns() const { return IsRunning(g_uiLinkFrameWorkId); }

    static MainChar* Main() { return g_PKMAINCHAR; }

    std::optional<MsgBoxDataScope> m_kData;
    TempFolder m_kTables;
    LinkFrameWork* m_pkLink = nullptr;
    ScriptedPeer m_kPeer{zone_test::ScrambleTable()};
};

// A move to the map the player is on reloads it in place and still places the character,
// facing direction byte 90; the game hears 9 when it resumes.
TEST_F(LinkFrameWorkTest, SameServerMoveToTheSameMapReloadsInPlace) {
    // The world is the program's one: its counts go on from the tests before.
    const std::uint32_t uiLoads = World::GetInstance().GetLoadMapCount();
    Push(LinkFrameWork::kSameServerCase, SameServerBlock(kTownId, 10, 12));
    ASSERT_TRUE(LinkRuns());
    EXPECT_NE(m_pkLink->GetPicture(), nullptr);
    ASSERT_TRUE(RunFrames([&] { return !m_pkGame->m_kDelivered.empty(); }));
    EXPECT_EQ(m_pkGame->m_kDelivered, (std::vector<Delivered>{{9, 0}}));
    EXPECT_FALSE(LinkRuns());
    EXPECT_TRUE(IsRunning(g_uiGameFrameWorkId));
    World& kWorld = World::GetInstance();
    EXPECT_EQ(kWorld.GetLoadMapCount(), uiLoads + 1);
    EXPECT_TRUE(kWorld.GetLastLoadInPlace());
    ASSERT_NE(Main(), nullptr);
    EXPECT_EQ(Main()->GetPosition(), NiPoint3(10.0f, 12.0f, kGroundZ));
    const NiPoint3 kFacing = GetDirectionFromByte(90);
    EXPECT_NEAR(Main()->GetDirectionRef().x, kFacing.x, 1e-5f);
    EXPECT_NEAR(Main()->GetDirectionRef().y, kFacing.y, 1e-5f);
    EXPECT_TRUE(kWorld.HasCharNode(Main()->GetRootNode()));
    EXPECT_EQ(Main()->GetMapValue(), kTownCharValue);
    EXPECT_EQ(Main()->m_uiViewRange, kTownCharValue) << "the map row's view range";
    EXPECT_EQ(Main()->m_fActionRange, 55.0f) << "the view row's distance";
    EXPECT_EQ(Main()->GetMapChangeResetCount(), 1u);
    EXPECT_TRUE(m_kSleeps.empty());
}

// A zone connection lost in the frame of the arrival: the transfer has popped back to the game,
// which owns the loss from there; no switch to the login screen leaves the game running beside
// the account framework.
TEST_F(LinkFrameWorkTest, LossInTheArrivalFrameLeavesItToTheGame) {
    Push(LinkFrameWork::kSameServerCase, SameServerBlock(kTownId, 10, 12));
    ASSERT_TRUE(LinkRuns());
    KtGameConnection* pkZone = KtNetManager::GetInstance().GetCurrentZoneConnection();
    RefuseMessage(pkZone, 4, 56, 0, "lost in the arrival frame");
    ASSERT_TRUE(pkZone->IsDisconnected());
    ASSERT_TRUE(RunFrames([&] { return !m_pkGame->m_kDelivered.empty(); }));
    RunFrameCount(2);
    EXPECT_EQ(m_pkGame->m_kDelivered, (std::vector<Delivered>{{9, 0}}));
    EXPECT_FALSE(LinkRuns());
    EXPECT_TRUE(IsRunning(g_uiGameFrameWorkId));
    EXPECT_FALSE(IsRunning(g_uiAccountFrameWorkId));
}

// A blocked arrival point: the second table's text in a kind-0 box and 240 to the game.
TEST_F(LinkFrameWorkTest, BlockedPointGives240) {
    Push(LinkFrameWork::kSameServerCase, SameServerBlock(kTownId, 20, 20));
    ASSERT_TRUE(RunFrames([&] { return !m_pkGame->m_kDelivered.empty(); }));
    EXPECT_EQ(m_pkGame->m_kDelivered, (std::vector<Delivered>{{240, 0}}));
    auto* pkBox = NiDynamicCast<KtMsgBoxWin>(Manager().GetModalWindow());
    ASSERT_NE(pkBox, nullptr);
    EXPECT_EQ(pkBox->GetKind(), 0);
    EXPECT_STREQ(pkBox->GetLine(0)->GetText(), "You cannot arrive at that point.");
    EXPECT_FALSE(LinkRuns());
}

// A move to another map sets the world's next map, loads it (not in place) with its minimap:
// the map's picture when its view row marks a minimap, else the black 1 x 1 one.
TEST_F(LinkFrameWorkTest, MoveToAnotherMapLoadsItWithItsMiniMap) {
    World& kWorld = World::GetInstance();
    // Each map has a 4 x 1 minimap picture by its file name.
    for (const char* pcMap : {"Town01", "Job1_Dn01"}) {
        DdsWriteOptions kOptions;
        kOptions.width = 4;
        kOptions.height = 1;
        kOptions.pixelFormatFlags = 0x41;
        kOptions.bitCount = 32;
        kOptions.masks[0] = 0xFF0000;
        kOptions.masks[1] = 0xFF00;
        kOptions.masks[2] = 0xFF;
        kOptions.masks[3] = 0xFF000000;
        kOptions.data.assign(4 * 4, 0x80);
        const std::filesystem::path kFolder =
            std::filesystem::path(m_kData->Folder().Path()) / "ResMenu" / "minimap";
        std::filesystem::create_directories(kFolder);
        std::ofstream kFile(kFolder / (std::string(pcMap) + ".dds"), std::ios::binary);
        kFile << WriteDds(kOptions);
    }
    kWorld.SetCurrentMapName(Name12("Job1_Dn01"));
    kWorld.ReleaseMiniMapTexture();
    Push(LinkFrameWork::kSameServerCase, SameServerBlock(kTownId, 10, 10));
    ASSERT_TRUE(RunFrames([&] { return !m_pkGame->m_kDelivered.empty(); }));
    EXPECT_TRUE(kWorld.GetNextMapName().Equals(Name12("Town01")));
    EXPECT_EQ(kWorld.GetNextMapByte(), 7);
    EXPECT_FALSE(kWorld.GetLastLoadInPlace());
    ASSERT_NE(kWorld.GetMiniMapTexture(), nullptr);
    EXPECT_EQ(kWorld.GetMiniMapTexture()->GetWidth(), 4u) << "Town01's minimap picture";
    EXPECT_EQ(GetKingdomQuestTimerValue(), 0);

    // Back to the map without a minimap: the black picture, whatever file there is.
    m_pkGame->m_kDelivered.clear();
    Push(LinkFrameWork::kSameServerCase, SameServerBlock(kDungeonId, 10, 10));
    ASSERT_TRUE(RunFrames([&] { return !m_pkGame->m_kDelivered.empty(); }));
    EXPECT_TRUE(kWorld.GetNextMapName().Equals(Name12("Job1_Dn01")));
    ASSERT_NE(kWorld.GetMiniMapTexture(), nullptr);
    EXPECT_EQ(kWorld.GetMiniMapTexture()->GetWidth(), 1u);
    EXPECT_EQ(kWorld.GetMiniMapTexture()->GetHeight(), 1u);
}

// The third failed try keeps the current zone connection; the fourth moves on, from Zone4 to
// Zone0, and connects there. Each try sleeps 300 + random mod 200 ms first.
TEST_F(LinkFrameWorkTest, FourthTryMovesFromZone4ToZone0) {
    KtNetManager& kNet = KtNetManager::GetInstance();
    for (int i = 0; i < 4; i++) {
        kNet.NextZoneConnection("127.0.0.1", 1);
    }
    ASSERT_EQ(kNet.GetCurrentZoneIndex(), 4);
    RefusingPort kPort;
    std::vector<DWORD> kSleeps;
    SetSleepHook([&](DWORD dwMs) {
        kSleeps.push_back(dwMs);
        if (kSleeps.size() == 4) {
            kPort.Listen();
        }
    });
    Push(0, ZoneChangeBlock(kTownId, kPort.GetPort(), 0x0909));
    RunFrameCount(1);
    EXPECT_EQ(m_pkLink->GetTryCount(), 4u);
    EXPECT_EQ(kSleeps, (std::vector<DWORD>(4, 300 + 1234 % 200)));
    EXPECT_EQ(kNet.GetCurrentZoneIndex(), 0);
    EXPECT_EQ(m_pkLink->GetConnection(), kNet.GetZoneConnection(0));
    EXPECT_TRUE(kNet.GetZoneConnection(0)->IsConnected());
    EXPECT_FALSE(kNet.GetZoneConnection(4)->IsConnected());
    const KtSessionInfo& kSession = KtSessionInfo::Get();
    EXPECT_STREQ(kSession.GetZoneServerAddress(), "127.0.0.1");
    EXPECT_EQ(kSession.GetZoneServerPort(), kPort.GetPort());
    EXPECT_EQ(kSession.GetSelectedCharacterHandle(), 0x0909);
    EXPECT_TRUE(LinkRuns());
}

// Ten failed tries: the box of text 2155575422, a logout and the login screen.
TEST_F(LinkFrameWorkTest, TenFailedTriesGoBackToTheLogin) {
    RefusingPort kPort;
    Push(0, ZoneChangeBlock(kTownId, kPort.GetPort(), 0x0909));
    RunFrameCount(2);
    EXPECT_EQ(m_pkLink->GetTryCount(), 10u);
    // Ten sleeps before the tries, then the logout's wait.
    ASSERT_GT(m_kSleeps.size(), 10u);
    EXPECT_EQ(std::vector<std::uint32_t>(m_kSleeps.begin(), m_kSleeps.begin() + 10),
              std::vector<std::uint32_t>(10, 334));
    EXPECT_NE(m_kSleeps[10], 334u);
    EXPECT_EQ(KtNetManager::GetInstance().GetCurrentZoneIndex(), 7 % 5);
    auto* pkBox = NiDynamicCast<KtMsgBoxWin>(Manager().GetModalWindow());
    ASSERT_NE(pkBox, nullptr);
    // The box's first line begins the text.
    const std::string kText = GetTextData(LoginText::kServerUnreachable);
    const std::string kLine = pkBox->GetLine(0)->GetText();
    ASSERT_FALSE(kLine.empty());
    EXPECT_EQ(kText.rfind(kLine, 0), 0u) << kLine;
    EXPECT_FALSE(LinkRuns());
    EXPECT_FALSE(IsRunning(g_uiGameFrameWorkId));
    EXPECT_TRUE(IsRunning(g_uiAccountFrameWorkId));
}

// A new server: 2/7 turns sending on and answers with the 914-byte zone login carrying the
// block's handle; its acceptance places the character at the body's point with the body's
// handle, facing direction byte 0 on "Job1_Dn01".
TEST_F(LinkFrameWorkTest, NewServerArrivalOnJob1Dn01FacesByteZero) {
    World::GetInstance().SetCurrentMapName(Name12("Job1_Dn01"));
    PlayerData::Get().SetMapName(Name12("Job1_Dn01"));
    Bytes kAccepted(238, 0);
    LittleEndian::StoreU16(kAccepted.data(), 0x0777);
    LittleEndian::StoreU32(kAccepted.data() + 230, 14);
    LittleEndian::StoreU32(kAccepted.data() + 234, 9);
    m_kPeer.Accept()
        .Send(zone_test::SeedFrame(kZoneSeed))
        .SetScrambleIndex(kZoneSeed)
        .ReceivePayload()
        .Send(zone_test::Frame(6, 2, kAccepted));
    KtNetManager::GetInstance().GetCurrentZoneConnection()->SetSending(false);
    Push(0, ZoneChangeBlock(kDungeonId, m_kPeer.GetPort(), 0x0909));
    ASSERT_TRUE(RunFrames([&] { return !m_pkGame->m_kDelivered.empty(); }));
    EXPECT_TRUE(m_kPeer.Finish()) << m_kPeer.GetFailure();
    const std::vector<ScriptedPeer::Frame> kFrames = m_kPeer.GetFrames();
    ASSERT_EQ(kFrames.size(), 1u);
    ASSERT_EQ(kFrames[0].Payload.size(), 2u + 914u);
    // The block's handle, no selected character, and the digest of the one rule table loaded
    // here ("MapInfo.brn", entry 9).
    Bytes kLogin(914, 0);
    kLogin[0] = 0x09;
    kLogin[1] = 0x09;
    ASSERT_TRUE(TableDigestRegistry::Instance().IsRecorded(9));
    std::memcpy(kLogin.data() + 18 + 9 * 32, TableDigestRegistry::Instance().GetDigest(9), 32);
    EXPECT_EQ(kFrames[0].Payload, zone_test::Payload(6, 1, kLogin));
    EXPECT_EQ(m_pkGame->m_kDelivered, (std::vector<Delivered>{{9, 0}}));
    ASSERT_NE(Main(), nullptr);
    EXPECT_EQ(Main()->GetHandle(), 0x0777);
    EXPECT_EQ(Main()->GetPosition(), NiPoint3(14.0f, 9.0f, kGroundZ));
    const NiPoint3 kFacing = GetDirectionFromByte(0);
    EXPECT_NEAR(Main()->GetDirectionRef().x, kFacing.x, 1e-5f);
    EXPECT_NEAR(Main()->GetDirectionRef().y, kFacing.y, 1e-5f);
}

// The zone connection still joined to the server the player leaves: the zone change closes it
// and logs in on the new server, not on the old one.
TEST_F(LinkFrameWorkTest, ZoneChangeLeavesTheOldServerForTheNewOne) {
    ScriptedPeer kOld{zone_test::ScrambleTable()};
    kOld.Accept().ExpectClosed();
    KtGameConnection* pkZone = KtNetManager::GetInstance().GetCurrentZoneConnection();
    pkZone->SetHost("127.0.0.1");
    pkZone->SetPort(kOld.GetPort());
    ASSERT_TRUE(pkZone->ConnectStored());
    m_kPeer.Accept()
        .Send(zone_test::SeedFrame(kZoneSeed))
        .SetScrambleIndex(kZoneSeed)
        .ReceivePayload()
        .Close();
    Push(0, ZoneChangeBlock(kTownId, m_kPeer.GetPort(), 0x0909));
    ASSERT_TRUE(RunFrames([&] { return !LinkRuns(); }));
    EXPECT_TRUE(kOld.Finish()) << kOld.GetFailure();
    EXPECT_TRUE(m_kPeer.Finish()) << m_kPeer.GetFailure();
    EXPECT_TRUE(kOld.GetFrames().empty());
    const std::vector<ScriptedPeer::Frame> kFrames = m_kPeer.GetFrames();
    ASSERT_EQ(kFrames.size(), 1u);
    EXPECT_EQ(kFrames[0].Payload.size(), 2u + 914u);
    EXPECT_EQ(m_pkLink->GetTryCount(), 1u);
}

// The new zone server dropping the connection before its answer: back to the login screen.
TEST_F(LinkFrameWorkTest, LostZoneConnectionGoesBackToTheLogin) {
    m_kPeer.Accept()
        .Send(zone_test::SeedFrame(kZoneSeed))
        .SetScrambleIndex(kZoneSeed)
        .ReceivePayload()
        .Close();
    Push(0, ZoneChangeBlock(kTownId, m_kPeer.GetPort(), 0x0909));
    ASSERT_TRUE(RunFrames([&] { return IsRunning(g_uiAccountFrameWorkId); }));
    EXPECT_FALSE(LinkRuns());
    EXPECT_FALSE(IsRunning(g_uiGameFrameWorkId));
    EXPECT_TRUE(m_pkGame->m_kDelivered.empty());
}

// A refused zone login with code 327 shows the data-file box naming the table, then goes back
// to the login screen.
TEST_F(LinkFrameWorkTest, DataFileRefusalNamesTheTableAndGoesBack) {
    m_kPeer.Accept()
        .Send(zone_test::SeedFrame(kZoneSeed))
        .SetScrambleIndex(kZoneSeed)
        .ReceivePayload()
        .Send(zone_test::Frame(6, 4, {0x47, 0x01, 8}))
        .Close();
    Push(0, ZoneChangeBlock(kTownId, m_kPeer.GetPort(), 0x0909));
    ASSERT_TRUE(RunFrames([&] { return IsRunning(g_uiAccountFrameWorkId); }));
    auto* pkBox = NiDynamicCast<KtMsgBoxWin>(Manager().GetModalWindow());
    ASSERT_NE(pkBox, nullptr);
    EXPECT_NE(std::string(pkBox->GetLine(0)->GetText()).find("iteminfo.brn"), std::string::npos);
    EXPECT_FALSE(LinkRuns());
}

// What the handler takes: its own messages, the character data and the ignored ones; the
// store setting and others are left (0). 2/16 of kind 1 sets the kingdom-quest timer value.
TEST_F(LinkFrameWorkTest, TakesOnlyItsOwnMessages) {
    struct Case {
        std::uint16_t m_usDepartment;
        std::uint16_t m_usCommand;
        std::uint32_t m_uiLength;
        std::uint32_t m_uiConsumed;
    };
    const Case akCases[] = {
        {4, 16, 5, 5}, {4, 17, 5, 5},  {4, 42, 5, 5}, {4, 72, 5, 5}, {8, 17, 2, 2},
        {4, 57, 4, 4}, {36, 16, 1, 0}, {4, 43, 1, 0}, {3, 20, 3, 0}, {6, 3, 1, 0},
    };
    const Bytes kBody(8, 0);
    for (const Case& kCase : akCases) {
        EXPECT_EQ(m_pkLink->OnNetMessage(kCase.m_usDepartment, kCase.m_usCommand, kCase.m_uiLength,
                                         kBody.data()),
                  kCase.m_uiConsumed)
            << kCase.m_usDepartment << "/" << kCase.m_usCommand;
    }
    const std::uint8_t aucOther[] = {2, 0x34, 0x12};
    EXPECT_EQ(m_pkLink->OnNetMessage(2, 16, 3, aucOther), 3u);
    EXPECT_EQ(GetKingdomQuestTimerValue(), 0);
    const std::uint8_t aucKingdom[] = {1, 0x34, 0x12};
    EXPECT_EQ(m_pkLink->OnNetMessage(2, 16, 3, aucKingdom), 3u);
    EXPECT_EQ(GetKingdomQuestTimerValue(), 0x1234);
    SetKingdomQuestTimerValue(0);
}

// Entry is refused without a start message, with a ticket that is not the staged block's,
// with a block of the other case's size, and for a map without a view row.
TEST_F(LinkFrameWorkTest, EntryRefusals) {
    EXPECT_FALSE(m_pkLink->Enter(nullptr));
    std::uint32_t uiTicket = m_pkLink->StageStartBlock(SameServerBlock(kTownId, 1, 1));
    KtFrameWorkMessage kStart{0, 0, 0, LinkFrameWork::kSameServerCase, uiTicket + 1};
    EXPECT_FALSE(m_pkLink->Enter(&kStart));
    uiTicket = m_pkLink->StageStartBlock(SameServerBlock(kTownId, 1, 1));
    kStart = {0, 0, 0, 0, uiTicket};
    EXPECT_FALSE(m_pkLink->Enter(&kStart));
    uiTicket = m_pkLink->StageStartBlock(SameServerBlock(kNoViewMapId, 1, 1));
    kStart = {0, 0, 0, LinkFrameWork::kSameServerCase, uiTicket};
    EXPECT_FALSE(m_pkLink->Enter(&kStart));
    EXPECT_EQ(m_pkLink->StageStartBlock(Bytes(31, 0)), 0u);
    EXPECT_FALSE(m_pkLink->IsEntered());
    EXPECT_EQ(m_pkLink->GetPicture(), nullptr);
}

} // namespace
