// The client settings kept on the world manager: a received record is taken only with its
// default header; the four uploads go out whole on the world-manager connection, each followed
// by CheckSend; the stored window layout places the windows that exist (at most 24 entries,
// a fraction that is no screen fraction left alone) and its upload sends their positions back;
// the movable windows' positions reach the position list; the per-game state is reset.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/game/AccountBlocks.h"
#include "client/game/GameFrameWork.h"
#include "client/game/tests/GamePlayerTestSupport.h"
#include "client/game/tests/GameRequestTestSupport.h"
#include "client/game/tests/GameSettingsTestSupport.h"
#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "client/services/KtWinAccess.h"
#include "client/services/OptionSettings.h"
#include "client/services/ScreenSize.h"
#include "client/services/WindowPositionList.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtUiWinAccess.h"
#include "client/ui/tests/InputDlgTestSupport.h"
#include "client/windows/status/CastingBarWin.h"
#include "client/windows/travel/SkillList.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"

namespace {

using game_request_test::Bytes;
using game_request_test::RunOnPeers;
using net_test::Payload;

constexpr std::uint32_t kInventoryId = 19;

// Record
//   uiSize bytes of uiFill after the six-byte header a, b, c, d.
Bytes Record(std::size_t uiSize, std::uint16_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d,
             std::uint8_t ucFill) {
    Bytes kRecord(uiSize, ucFill);
    LittleEndian::StoreU16(kRecord.data(), a);
    kRecord[2] = b;
    kRecord[3] = c;
    kRecord[4] = d;
    kRecord[5] = 0x99; // the spare byte is never compared
    return kRecord;
}

using game_settings_test::BytesOf;
using game_settings_test::GameOptionBytes;
using game_settings_test::KeyMapBytes;
using game_settings_test::Padded;

// The record of each kind as it stands, and the accept rule that replaces it.
struct RecordCase {
    const char* m_pcName;
    std::size_t m_uiSize;
    std::uint16_t m_usA;
    std::uint8_t m_aucBcd[3];
    bool (*m_pfnAccept)(const std::uint8_t*, std::size_t);
    Bytes (*m_pfnCurrent)();
};

const RecordCase kRecordCases[] = {
    {"quick-slot bar layout",
     24,
     5,
     {3, 24, 0},
     AcceptShortCutBarLayout,
     [] { return BytesOf(GetShortCutBarLayout()); }},
    {"window layout",
     226,
     2007,
     {1, 24, 0},
     AcceptWindowLayout,
     [] { return BytesOf(GetWindowLayoutBlock()); }},
    {"game options", 52, 2006, {11, 24, 0}, AcceptGameOptions, GameOptionBytes},
    {"key map", 242, 2008, {3, 17, 0}, AcceptKeyMap, KeyMapBytes},
};

class GameSettingsRecordTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAccountBlocks(); }
    void TearDown() override { ResetAccountBlocks(); }
};

TEST_F(GameSettingsRecordTest, ARecordIsTakenOnlyWithTheDefaultHeaderAndItsWholeSize) {
    for (const RecordCase& kCase : kRecordCases) {
        SCOPED_TRACE(kCase.m_pcName);
        const std::uint8_t* pucBcd = kCase.m_aucBcd;
        ResetAccountBlocks();
        const Bytes kDefaults = kCase.m_pfnCurrent();
        ASSERT_EQ(kDefaults.size(), kCase.m_uiSize);
        EXPECT_EQ(LittleEndian::LoadU16(kDefaults.data()), kCase.m_usA);
        EXPECT_EQ(Bytes(kDefaults.begin() + 2, kDefaults.begin() + 5), Bytes(pucBcd, pucBcd + 3));

        // Each of the five compared bytes off by one keeps the defaults; so does a record one
        // byte short.
        for (std::size_t uiByte = 0; uiByte < 5; uiByte++) {
            Bytes kOther =
                Record(kCase.m_uiSize, kCase.m_usA, pucBcd[0], pucBcd[1], pucBcd[2], 0x21);
            kOther[uiByte]++;
            EXPECT_FALSE(kCase.m_pfnAccept(kOther.data(), kOther.size())) << "byte " << uiByte;
            EXPECT_EQ(kCase.m_pfnCurrent(), kDefaults) << "byte " << uiByte;
        }
        const std::size_t uiShort =
            kCase.m_pfnAccept == AcceptShortCutBarLayout ? 22 : kCase.m_uiSize - 1;
        const Bytes kShort = Record(uiShort, kCase.m_usA, pucBcd[0], pucBcd[1], pucBcd[2], 0x21);
        EXPECT_FALSE(kCase.m_pfnAccept(kShort.data(), kShort.size()));
        EXPECT_FALSE(kCase.m_pfnAccept(nullptr, kCase.m_uiSize));
        EXPECT_EQ(kCase.m_pfnCurrent(), kDefaults);

        // The default header, whatever its spare byte: taken whole.
        const Bytes kGood =
            Record(kCase.m_uiSize, kCase.m_usA, pucBcd[0], pucBcd[1], pucBcd[2], 0x21);
        EXPECT_TRUE(kCase.m_pfnAccept(kGood.data(), kGood.size()));
        EXPECT_EQ(kCase.m_pfnCurrent(), kGood);
    }
}

TEST_F(GameSettingsRecordTest, TheBarLayoutIsTakenFromTheTwentyThreeBytesTheWorldManagerSends) {
    const Bytes kSent = Record(23, 5, 3, 24, 0, 0x02);
    ASSERT_TRUE(AcceptShortCutBarLayout(kSent.data(), kSent.size()));
    const Bytes kExpected = Padded(kSent, 24);
    EXPECT_EQ(BytesOf(GetShortCutBarLayout()), kExpected) << "the last byte means nothing";
}

// The seeds of the settings-record fuzz target, written into $SETTINGS_RECORDS_FUZZ_SEEDS when
// it is set (fuzz/seeds/settings_records holds what this wrote): the record's selector byte
// (0 bar layout, 1 window layout, 2 game options, 3 key map), then the record as the world
// manager sends it. Without the variable each seed is checked to be taken or not as named.
struct Seed {
    const char* m_pcName;
    std::uint8_t m_ucRecord;
    Bytes m_kRecord;
    bool m_bTaken;
};

std::vector<Seed> Seeds() {
    Bytes kBars = Record(23, 5, 3, 24, 0, 0);
    kBars[6] = 5;
    kBars[7] = 2;
    for (std::size_t i = 0; i < 5; i++) {
        kBars[8 + 3 * i] = static_cast<std::uint8_t>(i);
        kBars[9 + 3 * i] = static_cast<std::uint8_t>(i % 4);
        kBars[10 + 3 * i] = static_cast<std::uint8_t>(i & 1);
    }
    Bytes kLayout = Record(226, 2007, 1, 24, 0, 0);
    LittleEndian::StoreU32(&kLayout[6], 24);
    for (std::uint32_t i = 0; i < 24; i++) {
        LittleEndian::StoreFloat(&kLayout[10 + 8 * i], static_cast<float>(i) / 24.0f);
        LittleEndian::StoreFloat(&kLayout[14 + 8 * i], 0.5f);
    }
    LittleEndian::StoreFloat(&kLayout[10 + 8 * kInventoryId],
                             std::numeric_limits<float>::quiet_NaN());
    LittleEndian::StoreU32(&kLayout[202], 300);
    LittleEndian::StoreU32(&kLayout[210], 200);
    Bytes kEveryCount = kLayout;
    LittleEndian::StoreU32(&kEveryCount[6], 0xFFFFFFFFu);
    Bytes kUnsizedChat = kLayout;
    LittleEndian::StoreU32(&kUnsizedChat[202], 0);
    LittleEndian::StoreU32(&kUnsizedChat[210], 0);
    Bytes kOptions = Record(52, 2006, 11, 24, 0, 1);
    Bytes kKeys = Record(242, 2008, 3, 17, 0, 0);
    LittleEndian::StoreU32(&kKeys[6], 116);
    for (std::size_t i = 0; i < 116; i++) {
        kKeys[10 + 2 * i] = static_cast<std::uint8_t>(i);
        kKeys[11 + 2 * i] = static_cast<std::uint8_t>(i * 3);
    }
    Bytes kOldLayout = kLayout;
    kOldLayout[2] = 0;
    return {
        {"bar-layout", 0, kBars, true},
        {"bar-layout-24", 0, Padded(kBars, 24), true},
        {"bar-layout-short", 0, Bytes(kBars.begin(), kBars.begin() + 22), false},
        {"window-layout", 1, kLayout, true},
        {"window-layout-every-count", 1, kEveryCount, true},
        {"window-layout-unsized-chat", 1, kUnsizedChat, true},
        {"window-layout-other-header", 1, kOldLayout, false},
        {"game-options", 2, kOptions, true},
        {"game-options-other-header", 2, Record(52, 2006, 10, 24, 0, 1), false},
        {"key-map", 3, kKeys, true},
        {"key-map-short", 3, Bytes(kKeys.begin(), kKeys.begin() + 241), false},
    };
}

TEST_F(GameSettingsRecordTest, EachFuzzSeedIsTakenOrNotAsNamed) {
    for (const Seed& kSeed : Seeds()) {
        SCOPED_TRACE(kSeed.m_pcName);
        ResetAccountBlocks();
        ASSERT_LT(kSeed.m_ucRecord, 4u);
        const RecordCase& kCase = kRecordCases[kSeed.m_ucRecord];
        EXPECT_EQ(kCase.m_pfnAccept(kSeed.m_kRecord.data(), kSeed.m_kRecord.size()),
                  kSeed.m_bTaken);
        // The layout applies without windows, whatever count and fractions it holds.
        GameFrameWork kGame;
        kGame.ApplyStoredLayout();
        EXPECT_FALSE(kGame.UploadWindowLayout());
    }
}

TEST_F(GameSettingsRecordTest, WritesTheFuzzSeedsWhenAsked) {
    const char* pcFolder = std::getenv("SETTINGS_RECORDS_FUZZ_SEEDS");
    if (pcFolder == nullptr) {
        GTEST_SKIP() << "SETTINGS_RECORDS_FUZZ_SEEDS is not set";
    }
    for (const Seed& kSeed : Seeds()) {
        Bytes kInput = {kSeed.m_ucRecord};
        kInput.insert(kInput.end(), kSeed.m_kRecord.begin(), kSeed.m_kRecord.end());
        const std::string kPath = std::string(pcFolder) + "/" + kSeed.m_pcName;
        std::FILE* pkFile = std::fopen(kPath.c_str(), "wb");
        ASSERT_NE(pkFile, nullptr) << kPath;
        EXPECT_EQ(std::fwrite(kInput.data(), 1, kInput.size(), pkFile), kInput.size());
        std::fclose(pkFile);
    }
}

// The uploads on the capturing peers.
class GameSettingsUploadTest : public game_request_test::GameRequestTest {
protected:
    void SetUp() override {
        GameRequestTest::SetUp();
        ResetAccountBlocks();
    }
    void TearDown() override {
        ResetAccountBlocks();
        GameRequestTest::TearDown();
    }
};

// The four uploads, in the order of the leave-the-world paths.
struct Upload {
    const char* m_pcName;
    bool (GameFrameWork::*m_pfnUpload)();
};

const Upload kUploads[] = {
    {"28/17", &GameFrameWork::UploadShortCutBarLayout},
    {"28/21", &GameFrameWork::UploadWindowLayout},
    {"28/22", &GameFrameWork::UploadKeyMap},
    {"28/20", &GameFrameWork::UploadGameOptions},
};

TEST_F(GameSettingsUploadTest, EachRecordGoesOutWholeAndCheckSendDropsAFailedMessage) {
    SetShownBarCount(3);
    GetSystemOptionBlock().m_ucPlayGuideOn = 0;
    GetKeyMappingBlock().m_aaucPairs[115][1] = 0x42;
    Bytes kBar = BytesOf(GetShortCutBarLayout());
    kBar[6] = 5;
    kBar[7] = 3;
    const Bytes kOptions = Padded(GameOptionBytes(), 64);
    const Bytes kLayout = Padded(BytesOf(GetWindowLayoutBlock()), 392);
    const Bytes kKeys = Padded(KeyMapBytes(), 308);
    ASSERT_EQ(kOptions[51], 0) << "the play guide switch is the record's last byte";
    ASSERT_EQ(kKeys[241], 0x42);
    RunOnPeers({},
               {Payload(28, 17, kBar), Payload(28, 21, kLayout), Payload(28, 22, kKeys),
                Payload(28, 20, kOptions)},
               [](GameFrameWork& rkGame) {
                   KtGameConnection* pkWorld = rkGame.GetWorldConnection();
                   for (const Upload& kUpload : kUploads) {
                       SCOPED_TRACE(kUpload.m_pcName);
                       // A message that failed while it was built refuses the upload; the
                       // CheckSend after it drops the failure, so the next one goes out.
                       pkWorld->AppendData(nullptr, 1);
                       ASSERT_TRUE(pkWorld->IsStagingFailed());
                       EXPECT_FALSE((rkGame.*kUpload.m_pfnUpload)());
                       EXPECT_FALSE(pkWorld->IsStagingFailed());
                       EXPECT_TRUE((rkGame.*kUpload.m_pfnUpload)());
                       EXPECT_EQ(pkWorld->GetStagingLength(), 0u);
                   }
               });
    EXPECT_EQ(BytesOf(GetShortCutBarLayout()), kBar) << "the record keeps bytes 6 and 7";
}

TEST_F(GameSettingsUploadTest, WithoutAWorldManagerConnectionNothingIsSent) {
    GameFrameWork kGame;
    EXPECT_FALSE(kGame.UploadShortCutBarLayout());
    EXPECT_FALSE(kGame.UploadGameOptions());
    EXPECT_FALSE(kGame.UploadWindowLayout());
    EXPECT_FALSE(kGame.UploadKeyMap());
}

TEST_F(GameSettingsUploadTest, ReturningToCharacterSelectUploadsTheFourRecordsInTheirOrder) {
    // The layout file goes to a folder of the test's own.
    TempFolder kFolder;
    ASSERT_TRUE(kFolder.IsValid());
    InitClientDirectories(ExecutablePath((kFolder.Path() + "/zorvik").c_str()));
    std::filesystem::create_directories(game_player_test::MappedPath(GetDataDir()));
    RunOnPeers({}, game_settings_test::StoredSettingsUploads(0),
               [](GameFrameWork& rkGame) { rkGame.ReturnToCharacterSelect(); });
    EXPECT_TRUE(std::filesystem::exists(
        game_player_test::MappedPath(std::string(GetDataDir()) + "FPLIST.yvo")));
    KtFrameWorkManager::GetInstance().Shutdown();
    InitClientDirectories();
}

TEST_F(GameSettingsUploadTest, TheStateResetEmptiesTheSkillListsKeepsThePlayerAndClearsTheState) {
    ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
    ASSERT_NE(g_PKMAINCHAR, nullptr);
    const std::uint32_t uiResets = g_PKMAINCHAR->GetMapChangeResetCount();
    SkillList::GetInstance().AddLevelUp(7);
    GameFrameWork kGame;
    kGame.SetActionState(4);
    kGame.ResetPlayState();
    EXPECT_TRUE(SkillList::GetInstance().GetLevelUps().empty());
    EXPECT_EQ(SkillList::GetInstance().GetLearnedCount(), 0u);
    EXPECT_EQ(CharManager::GetInstance().GetCharCount(), 1u) << "the player's own stays";
    EXPECT_EQ(g_PKMAINCHAR->GetMapChangeResetCount(), uiResets + 1);
    EXPECT_EQ(kGame.GetActionState(), 0u);
    CharManager::GetInstance().RemoveEverything();
    // Without a player's character the rest still runs.
    kGame.SetActionState(2);
    kGame.ResetPlayState();
    EXPECT_EQ(kGame.GetActionState(), 0u);
}

// The window set of the sample data on a 1280 x 1024 screen, with the window access and the
// services' screen size the position list needs.
class GameSettingsWindowTest : public inputdlgtest::InputDlgTest {
protected:
    void SetUp() override {
        inputdlgtest::InputDlgTest::SetUp();
        m_pkPreviousAccess = SetWinAccess(&KtUiWinAccess::Instance());
        m_kPreviousScreenHook = SetScreenSizeHook(KtGetServicesScreenSize);
        m_kPreviousScreen = KtGetScreenSize();
        KtSetScreenSize(1280, 1024);
        ResetAccountBlocks();
        GetWindowPositionList().Clear();
        KtNetManager::GetInstance().Shutdown();
    }
    void TearDown() override {
        KtNetManager::GetInstance().Shutdown();
        GetWindowPositionList().Clear();
        ResetAccountBlocks();
        KtSetScreenSize(m_kPreviousScreen.m_uiWidth, m_kPreviousScreen.m_uiHeight);
        SetScreenSizeHook(m_kPreviousScreenHook);
        SetWinAccess(m_pkPreviousAccess);
        inputdlgtest::InputDlgTest::TearDown();
    }

    // Inventory
    //   The inventory window the window set made, at (100, 200).
    static KtWin* Inventory(GameFrameWork& rkGame) {
        EXPECT_TRUE(rkGame.CreateGameWindows());
        KtWin* pkWin = rkGame.GetLayoutWindow(kInventoryId);
        EXPECT_NE(pkWin, nullptr);
        if (pkWin != nullptr) {
            pkWin->SetPosition(100, 200);
        }
        return pkWin;
    }

    // SetEntry / SetCount
    //   An entry's two fractions and the entry count of the stored window layout.
    static void SetEntry(std::uint32_t uiEntry, float fX, float fY) {
        std::uint8_t* pucEntry = GetWindowLayoutBlock().data() + 10 + 8 * uiEntry;
        LittleEndian::StoreFloat(pucEntry, fX);
        LittleEndian::StoreFloat(pucEntry + 4, fY);
    }
    static void SetCount(std::uint32_t uiCount) {
        LittleEndian::StoreU32(GetWindowLayoutBlock().data() + 6, uiCount);
    }

    net_test::SocketLayer m_kSocketLayer;
    KtWinAccess* m_pkPreviousAccess = nullptr;
    ScreenSizeHook m_kPreviousScreenHook;
    KtScreenSize m_kPreviousScreen{};
};

TEST_F(GameSettingsWindowTest, TheLayoutIdsGiveTheWindowsThatExistAndNullElsewhere) {
    GameFrameWork kGame;
    for (std::uint32_t uiId : {0u, 19u, 23u, 24u, 0xFFFFFFFFu}) {
        EXPECT_EQ(kGame.GetLayoutWindow(uiId), nullptr) << uiId;
    }
    KtWin* pkInventory = Inventory(kGame);
    ASSERT_NE(pkInventory, nullptr);
    EXPECT_STREQ(pkInventory->GetName(), kGame.GetLayoutWindow(kInventoryId)->GetName());
    for (std::uint32_t uiId = 0; uiId < 24; uiId++) {
        if (uiId != kInventoryId) {
            EXPECT_NE(kGame.GetLayoutWindow(uiId), pkInventory) << uiId;
        }
    }
}

struct LayoutCase {
    const char* m_pcName;
    std::uint32_t m_uiCount;
    float m_fX;
    float m_fY;
    std::int32_t m_iX; // where the inventory stands afterwards
    std::int32_t m_iY;
};

TEST_F(GameSettingsWindowTest, TheStoredLayoutPlacesAtMostTwentyFourEntriesOfScreenFractions) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const LayoutCase akCases[] = {
        {"no entries", 0, 0.25f, 0.5f, 100, 200},
        {"19 entries stop before the inventory", 19, 0.25f, 0.5f, 100, 200},
        {"20 entries", 20, 0.25f, 0.5f, 320, 512},
        {"0xFFFFFFFF entries: 24 applied", 0xFFFFFFFFu, 0.25f, 0.5f, 320, 512},
        {"truncated toward zero", 24, 0.3333f, 0.9999f, 426, 1023},
        {"the screen's edges", 24, 1.0f, 0.0f, 1280, 0},
        {"x not a number", 24, kNaN, 0.5f, 100, 200},
        {"y not a number", 24, 0.25f, kNaN, 100, 200},
        {"infinite", 24, kInf, 0.5f, 100, 200},
        {"above 1", 24, 0.25f, 1.5f, 100, 200},
        {"below 0", 24, -0.1f, 0.5f, 100, 200},
    };
    for (const LayoutCase& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        GameFrameWork kGame;
        KtWin* pkInventory = Inventory(kGame);
        ASSERT_NE(pkInventory, nullptr);
        ResetAccountBlocks();
        SetCount(kCase.m_uiCount);
        SetEntry(kInventoryId, kCase.m_fX, kCase.m_fY);
        kGame.ApplyStoredLayout();
        EXPECT_EQ(pkInventory->GetX(), kCase.m_iX);
        EXPECT_EQ(pkInventory->GetY(), kCase.m_iY);
    }
}

TEST_F(GameSettingsWindowTest, TheWindowLayoutUploadSendsTheWindowsFractionsOfTheScreen) {
    // The layout ids whose windows the window set makes, from a set made and let go first.
    std::vector<std::uint32_t> kMade;
    {
        GameFrameWork kProbe;
        ASSERT_TRUE(kProbe.CreateGameWindows());
        for (std::uint32_t uiId = 0; uiId < 24; uiId++) {
            if (kProbe.GetLayoutWindow(uiId) != nullptr) {
                kMade.push_back(uiId);
            }
        }
        kProbe.DestroyGameWindows();
    }
    ASSERT_FALSE(kMade.empty());
    SetCount(24);
    // Every entry holds 0.125, 0.75: those without a window are sent as stored.
    for (std::uint32_t uiId = 0; uiId < 24; uiId++) {
        SetEntry(uiId, 0.125f, 0.75f);
    }
    Bytes kExpected = BytesOf(GetWindowLayoutBlock());
    for (const std::uint32_t uiId : kMade) {
        LittleEndian::StoreFloat(&kExpected[10 + 8 * uiId], 0.5f);
        LittleEndian::StoreFloat(&kExpected[14 + 8 * uiId], 0.5f);
    }
    kExpected = Padded(kExpected, 392);
    RunOnPeers({}, {Payload(28, 21, kExpected)}, [&kMade](GameFrameWork& rkGame) {
        ASSERT_NE(Inventory(rkGame), nullptr);
        for (const std::uint32_t uiId : kMade) {
            KtWin* pkWin = rkGame.GetLayoutWindow(uiId);
            ASSERT_NE(pkWin, nullptr) << uiId;
            pkWin->SetPosition(640, 512);
        }
        EXPECT_TRUE(rkGame.UploadWindowLayout());
    });
    EXPECT_EQ(Padded(BytesOf(GetWindowLayoutBlock()), 392), kExpected) << "the record keeps them";
}

TEST_F(GameSettingsWindowTest, TheMovableWindowsThatExistGoToThePositionList) {
    GameFrameWork kGame;
    KtWin* pkInventory = Inventory(kGame);
    ASSERT_NE(pkInventory, nullptr);
    pkInventory->SetPosition(320, 256);
    // Entries of windows gone before (whose addresses a new window may take) are let go.
    GetWindowPositionList().Clear();
    kGame.StoreWindowPositions();
    const WindowPosition* pkEntry = GetWindowPositionList().Find(pkInventory);
    ASSERT_NE(pkEntry, nullptr);
    EXPECT_FLOAT_EQ(pkEntry->m_fLeft, 0.25f);
    EXPECT_FLOAT_EQ(pkEntry->m_fTop, 0.25f);
    // The casting bar is not among the movable windows.
    ASSERT_NE(kGame.GetCastingBarWin(), nullptr);
    EXPECT_EQ(GetWindowPositionList().Find(kGame.GetCastingBarWin()), nullptr);
}

} // namespace
