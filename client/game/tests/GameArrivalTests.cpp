// The arrival's last steps (framework message 9), the play guide, leaving for character select
// and quitting, the run and walk modes and the records other parts keep for the framework.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "client/characters/CharAppearance.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameFrameWork.h"
#include "client/game/tests/GamePlayerTestSupport.h"
#include "client/game/tests/GameRequestTestSupport.h"
#include "client/game/tests/GameWindowsTestSupport.h"
#include "client/services/CharacterLayout.h"
#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "client/services/OptionSettings.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/windows/social/PartyState.h"
#include "client/windows/status/StatusbuffWin.h"
#include "client/windows/travel/QuestManager.h"
#include "client/windows/travel/SkillList.h"
#include "client/world/World.h"
#include "client/world/effects/Effect.h"
#include "client/world/effects/EffectManager.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiNode.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/TempFolder.h"

namespace {

using game_request_test::Concat;
using game_request_test::TextBytes;
using net_test::Bytes;
using net_test::Payload;

// ---- The first requests after arrival -------------------------------------------------------

class GameEnteringArrivalRequestTest : public game_request_test::GameRequestTest {
protected:
    // The party state and the in-world mark are global, so both are cleared for the tests that
    // follow.
    void TearDown() override {
        SetPartyStateValue(0);
        SetInWorld(false);
        game_request_test::GameRequestTest::TearDown();
    }
};

// Sends the arrival message with and without a party and compares the requests on both
// connections. The game is first given leftovers of an earlier stay, so that a value which was
// merely never set cannot pass for one that was reset.
TEST_F(GameEnteringArrivalRequestTest, TheArrivalSendsItsRequestsAndResetsTheMovement) {
    // The chat body starts with its length: "&adminlevel" has 11 characters.
    const Bytes kAdminLine = Concat({{11}, TextBytes("&adminlevel")});
    for (const std::uint32_t uiParty : {0u, 1u}) {
        SCOPED_TRACE(uiParty);
        SetPartyStateValue(uiParty);
        std::vector<Bytes> kWorld = {Payload(22, 27)};
        std::vector<Bytes> kZone = {Payload(6, 3), Payload(8, 1, kAdminLine)};
        // The party request belongs between the admin line and the last zone request, so it is
        // added here and not at the end of the list.
        if (uiParty != 0) {
            kZone.push_back(Payload(14, 72));
        }
        kZone.push_back(Payload(8, 11));
        game_request_test::RunOnPeers(kZone, kWorld, [](GameFrameWork& rkGame) {
            rkGame.SetAdmin(true);
            MoveState& rkMove = rkGame.GetMoveState();
            rkMove.m_aucFlags[6] = 1;
            rkMove.m_akPoints[4] = NiPoint3(5.0f, 6.0f, 7.0f);
            // The mark is cleared first, so finding it set afterwards proves that the message
            // handler set it.
            SetInWorld(false);
            EXPECT_EQ(rkGame.OnFrameWorkMessage(GameFrameWork::kWorldReadyMessage, 0, 0), 1u);
            EXPECT_FALSE(rkGame.IsAdmin()) << "the server's answer sets it again";
            EXPECT_EQ(rkMove.m_aucFlags[6], 0);
            EXPECT_EQ(rkMove.m_akPoints[4], NiPoint3::ZERO);
            EXPECT_TRUE(GetInWorld());
        });
    }
}

// ---- The play guide -------------------------------------------------------------------------

class GameEnteringPlayGuideTest : public game_request_test::GameRequestTest {
protected:
    // The option block outlives the test, so the player's setting is kept and written back.
    void SetUp() override {
        game_request_test::GameRequestTest::SetUp();
        m_ucOptionBefore = GetSystemOptionBlock().m_ucPlayGuideOn;
    }
    void TearDown() override {
        GetSystemOptionBlock().m_ucPlayGuideOn = m_ucOptionBefore;
        game_request_test::GameRequestTest::TearDown();
    }
    std::uint8_t m_ucOptionBefore = 0;
};

// Three conditions guard a report: the list has arrived, the option is on and the topic has not
// been reported yet. Each case breaks one of them.
TEST_F(GameEnteringPlayGuideTest, ATopicIsReportedOnceAfterTheListArrivedAndOnlyWithTheOption) {
    struct Case {
        const char* m_pcName;
        std::uint8_t m_ucOption;
        bool m_bListArrived;
        std::uint32_t m_uiTriggers;
        std::vector<Bytes> m_kWorld;
        std::int32_t m_iEntry;
    };
    // An entry of -1 means not reported; after the report the entry holds the topic number itself.
    // Triggering topic 35 twice sends it once, and a trigger that was refused leaves -1 behind.
    const Case akCases[] = {
        {"before the list arrived", 1, false, 1, {}, -1},
        {"twice", 1, true, 2, {Payload(4, 218, {35})}, 35},
        {"with the option off", 0, true, 2, {}, -1},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        GetSystemOptionBlock().m_ucPlayGuideOn = kCase.m_ucOption;
        game_request_test::RunOnPeers({}, kCase.m_kWorld, [&](GameFrameWork& rkGame) {
            rkGame.ResetPlayGuideState();
            ASSERT_EQ(rkGame.GetPlayGuideState().size(), 87u);
            rkGame.SetPlayGuideListArrived(kCase.m_bListArrived);
            for (std::uint32_t i = 0; i < kCase.m_uiTriggers; i++) {
                rkGame.TriggerPlayGuide(35);
            }
            // The state has 87 entries, 0 to 86, so 87 is the first number past the end. It must
            // neither send a request nor touch the state.
            rkGame.TriggerPlayGuide(87);
            EXPECT_EQ(rkGame.GetPlayGuideState().at(35), kCase.m_iEntry);
        });
    }
}

// ---- The class aura ------------------------------------------------------------------------

class GameEnteringAuraTest : public ::testing::Test {
protected:
    // The core library may already be running for other tests. The fixture starts it only if it is
    // not, and remembers that, so TearDown stops no library that somebody else started.
    void SetUp() override {
        m_bStartedEngine = !NiIsCoreLibraryStarted();
        if (m_bStartedEngine) {
            NiCoreLibraryStartup();
        }
        ASSERT_TRUE(m_kFolder.IsValid());
        // WriteModel saves into this folder, and saving a file does not create missing folders.
        std::filesystem::create_directories(m_kFolder.PathOf("ResEffect"));
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        ASSERT_TRUE(EffectManager::Init());
        m_ucLevelBefore = PlayerData::Get().GetLevel();
    }
    void TearDown() override {
        // Effects hold engine objects, so they are cleared while the core library is still
        // running.
        EffectManager::Clear();
        PlayerData::Get().SetLevel(m_ucLevelBefore);
        PlayerData::Get().SetLook(m_aucLookBefore);
        SetInWorld(false);
        InitClientDirectories();
        if (m_bStartedEngine) {
            NiCoreLibraryShutdown();
        }
    }

    // Saves a small scene, a root carrying the model's name with one child node, which is enough
    // for the loader to return a model. The smart pointer owns the root until the method ends.
    void WriteModel(const char* pcName) {
        NiNodePtr spRoot = new NiNode;
        spRoot->SetName(pcName);
        spRoot->AttachChild(new NiNode);
        NiObjectStream kStream;
        kStream.InsertObject(spRoot);
        const std::string kPath = m_kFolder.PathOf(std::string("ResEffect/") + pcName + ".nif");
        ASSERT_TRUE(kStream.Save(kPath.c_str()));
    }

    // The aura models loaded since the files were written: once the files are gone only the
    // cache still gives them.
    std::vector<std::string> LoadedAuras() {
        std::vector<std::string> kNames;
        for (const char* pcName : {"Aura100", "Aura120"}) {
            // Each call deletes the files it asks about, so both models have to be written again
            // before the next case.
            std::filesystem::remove(m_kFolder.PathOf(std::string("ResEffect/") + pcName + ".nif"));
            if (EffectManager::LoadEffectModel(pcName) != nullptr) {
                kNames.emplace_back(pcName);
            }
        }
        return kNames;
    }

    TempFolder m_kFolder;
    bool m_bStartedEngine = false;
    std::uint8_t m_ucLevelBefore = 0;
    std::uint8_t m_aucLookBefore[CharAppearance::kSize] = {};
};

// Level 120 is the boundary: class 9 gets "Aura100" at 119 and "Aura120" at 120, while class 3
// gets no aura at 119. An empty name in a case stands for no aura.
TEST_F(GameEnteringAuraTest, TheAuraOfTheClassLineStartsOncePerCharacterByLevel) {
    struct Case {
        std::uint8_t m_ucClass;
        std::uint8_t m_ucLevel;
        const char* m_pcAura;
    };
    for (const Case& kCase : {Case{9, 119, "Aura100"}, Case{9, 120, "Aura120"}, Case{3, 119, ""}}) {
        SCOPED_TRACE(testing::Message() << int{kCase.m_ucClass} << " at " << int{kCase.m_ucLevel});
        game_player_test::PlayerScope kPlayer;
        CharAppearance kLook;
        kLook.SetClassId(kCase.m_ucClass);
        // Look and level are set before PlaceMainChar, which gives the character its class; the
        // check after it confirms that the class arrived.
        PlayerData::Get().SetLook(kLook.GetBytes());
        PlayerData::Get().SetLevel(kCase.m_ucLevel);
        GameFrameWork kGame;
        ASSERT_TRUE(kGame.PlaceMainChar());
        ASSERT_EQ(g_PKMAINCHAR->GetClassId(), kCase.m_ucClass);
        g_PKMAINCHAR->SetAuraAttached(false);

        ASSERT_TRUE(EffectManager::Init());
        // Both models are on disk in each case, so the choice between them depends on class and
        // level and not on which file can be found.
        WriteModel("Aura100");
        WriteModel("Aura120");
        // Two arrivals in a row stand for a player who changes maps. The attached mark on the
        // character keeps the second from starting another effect.
        kGame.OnWorldReady();
        kGame.OnWorldReady();
        const std::vector<std::string> kNames = LoadedAuras();
        if (kCase.m_pcAura[0] == '\0') {
            EXPECT_TRUE(kNames.empty());
            EXPECT_EQ(EffectManager::GetCount(), 0u);
            EXPECT_FALSE(g_PKMAINCHAR->IsAuraAttached());
        } else {
            ASSERT_EQ(kNames.size(), 1u);
            EXPECT_EQ(kNames[0], kCase.m_pcAura);
            EXPECT_EQ(EffectManager::GetCount(), 1u) << "a second arrival starts none";
            EXPECT_TRUE(g_PKMAINCHAR->IsAuraAttached());
        }
        EffectManager::Clear();
        // The scene nodes and characters of this case go before the next one places its own
        // player.
        World::GetInstance().ClearCharNodes();
        CharManager::GetInstance().RemoveEverything();
    }
}

// ---- The buff bars from the player's layout record -----------------------------------------

class GameEnteringBuffBarTest : public gamewindowstest::GameWindowsTest {};

TEST_F(GameEnteringBuffBarTest, TheBarsTakeTheirSavedPlaceSizeAndAGridOfTwentyPixelCells) {
    ASSERT_TRUE(Game().CreateGameWindows());
    // The player's record saved with the buff bar 130 wide and 45 high at the screen's middle.
    CharacterLayout& kLayout = GetCurrentCharacterLayout();
    // The layout is filled, saved and then set back to defaults, so the values checked below can
    // only have come from the file that OnWorldReady reads.
    kLayout.SetDefaults();
    kLayout.m_akBuffBars[0] = BuffBarLayout{0.5f, 0.25f, 130, 45};
    SaveCharacterLayout();
    ASSERT_TRUE(std::filesystem::exists(
        game_player_test::MappedPath(std::string(GetDataDir()) + "FPLIST.yvo")));
    kLayout.SetDefaults();

    Game().OnWorldReady();
    const KtScreenSize& kScreen = KtGetScreenSize();
    StatusbuffWin* pkBar = Game().GetStatusbuffWin(0);
    ASSERT_NE(pkBar, nullptr);
    // Only whole cells of 20 pixels count: 130 / 20 gives 6 and 45 / 20 gives 2, hence 12.
    EXPECT_EQ(pkBar->GetCapacity(), 12u) << "6 by 2 cells";
    // The saved place is a fraction of the screen, not a pixel position: 0.5 of the width and 0.25
    // of the height.
    EXPECT_EQ(pkBar->GetLeft(), static_cast<std::int32_t>(kScreen.m_uiWidth / 2));
    EXPECT_EQ(pkBar->GetTop(), static_cast<std::int32_t>(kScreen.m_uiHeight / 4));
    StatusbuffWin* pkDebuffs = Game().GetStatusbuffWin(1);
    ASSERT_NE(pkDebuffs, nullptr);
    // The second bar was not changed in the record, so it has the default size: 200 / 20 by 20 /
    // 20 is 10 by 1 cells.
    EXPECT_EQ(pkDebuffs->GetCapacity(), 10u) << "the default 200 x 20";
    // The saved record would be read by a later arrival in another test, so it is removed again.
    std::filesystem::remove(game_player_test::MappedPath(std::string(GetDataDir()) + "FPLIST.yvo"));
    SetInWorld(false);
    Game().DestroyGameWindows();
    World::GetInstance().ReleaseMiniMapTexture();
}

// ---- Leaving for character select and quitting ---------------------------------------------

class GameSettingsLeavingTest : public game_request_test::GameRequestTest {
protected:
    void SetUp() override {
        game_request_test::GameRequestTest::SetUp();
        ASSERT_TRUE(m_kFolder.IsValid());
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        // The layout file is written into the data directory, which does not exist yet in the new
        // temporary folder.
        std::filesystem::create_directories(game_player_test::MappedPath(GetDataDir()));
    }
    void TearDown() override {
        InitClientDirectories();
        game_request_test::GameRequestTest::TearDown();
    }
    // The path is put together from the current data directory at each call, so it names the
    // test's folder only between SetUp and TearDown.
    std::string LayoutFile() const {
        return game_player_test::MappedPath(std::string(GetDataDir()) + CharacterLayout::kFileName);
    }

    TempFolder m_kFolder;
};

TEST_F(GameSettingsLeavingTest, ReturningWritesTheLayoutFileAndQuittingDoesNot) {
    for (const bool bReturn : {true, false}) {
        SCOPED_TRACE(bReturn ? "return" : "quit");
        // The first round writes the file; without this removal the quit round would find it and
        // fail.
        std::filesystem::remove(LayoutFile());
        game_player_test::PlayerScope kPlayer;
        // A pending level-up gives both ways of leaving something to clear; an empty list would
        // pass without any work done.
        SkillList::GetInstance().AddLevelUp(7);
        {
            // The inner block destroys the game before the checks, so they see the state after its
            // destructor has run too.
            GameFrameWork kGame;
            if (bReturn) {
                kGame.ReturnToCharacterSelect();
            } else {
                kGame.QuitGame();
            }
        }
        EXPECT_TRUE(SkillList::GetInstance().GetLevelUps().empty());
        EXPECT_EQ(std::filesystem::exists(LayoutFile()), bReturn);
        // The framework manager is a singleton, so it is shut down for the second round to start
        // without what the first one left in it.
        KtFrameWorkManager::GetInstance().Shutdown();
    }
}

// ---- The run and walk modes ----------------------------------------------------------------

TEST(GameSettingsMoveModeTest, EachModeChangesOnlyFromTheOther) {
    game_player_test::PlayerScope kPlayer;
    GameFrameWork kGame;
    // Flag 1 is running and 0 is walking. The steps ask for the current mode as well as the other
    // one: run while running stays 1, walk while walking stays 0.
    g_PKMAINCHAR->SetMoveFlags(1);
    kGame.SetRunMode();
    EXPECT_EQ(g_PKMAINCHAR->GetMoveFlags(), 1u);
    kGame.SetWalkMode();
    EXPECT_EQ(g_PKMAINCHAR->GetMoveFlags(), 0u);
    kGame.SetWalkMode();
    EXPECT_EQ(g_PKMAINCHAR->GetMoveFlags(), 0u);
    kGame.SetRunMode();
    EXPECT_EQ(g_PKMAINCHAR->GetMoveFlags(), 1u);
}

// ---- The quest requests and values, the room record ----------------------------------------

class GameSettingsQuestRequestTest : public game_request_test::GameRequestTest {};

TEST_F(GameSettingsQuestRequestTest, TheQuestRequestsGoOutPackedOnTheZone) {
    // Numbers go low byte first and without padding. The last body is 7 bytes, two for 10, one for
    // 3 and four for 0x12345678; a plain struct with usual alignment would take 8 and move the
    // last number.
    game_request_test::RunOnPeers({Payload(17, 7, {0x34, 0x12}), Payload(17, 11, {0x02, 0x01}),
                                   Payload(17, 2, {0x0A, 0x00, 0x03, 0x78, 0x56, 0x34, 0x12})},
                                  {}, [](GameFrameWork& rkGame) {
                                      EXPECT_TRUE(rkGame.SendQuestRequest7(0x1234));
                                      EXPECT_TRUE(rkGame.SendQuestRequest11(0x0102));
                                      EXPECT_TRUE(rkGame.SendQuestRequest2(10, 3, 0x12345678));
                                  });
}

TEST(GameSettingsQuestValueTest, OneValuePerQuestTheLaterReplacingAndNoStateReadsZero) {
    QuestManager* pkQuests = QuestManager::Get();
    ASSERT_NE(pkQuests, nullptr);
    // The manager may already hold values, so the test compares with the count found here. Two
    // values for quest 65000 raise it by one, because the second replaces the first.
    const std::size_t uiBefore = pkQuests->GetValueCount();
    pkQuests->SetValue(65000, 4);
    pkQuests->SetValue(65000, 9);
    EXPECT_EQ(pkQuests->GetValue(65000), 9u);
    EXPECT_EQ(pkQuests->GetValueCount(), uiBefore + 1);
    // Asking for a quest without a state gives 0, the same answer as after ClearRecords, so
    // callers cannot tell the two apart.
    EXPECT_EQ(pkQuests->GetQuestState(123456), 0);
    pkQuests->SetQuestState(123456, 3);
    EXPECT_EQ(pkQuests->GetQuestState(123456), 3);
    pkQuests->ClearRecords();
    EXPECT_EQ(pkQuests->GetQuestState(123456), 0) << "the states go with the records";
    // The instance is released so that the value set for quest 65000 does not reach other tests.
    QuestManager::Release();
}

TEST(GameSettingsRoomRecordTest, TheWorldKeepsTheLimitAndTheTwoTextsCutToTheirFields) {
    std::array<std::uint8_t, World::kRoomRecordSize> kRecord = {};
    // The record is the limit in byte 0, the password from byte 1 and the title from byte 10.
    kRecord[0] = 6;
    std::memcpy(kRecord.data() + 1, "secret12", 8);
    kRecord[9] = 'X'; // a password field without its terminator stops at 8 characters
    std::memcpy(kRecord.data() + 10, "A house on the hill", 19);
    World& kWorld = World::GetInstance();
    kWorld.SetHouseRecordFields(kRecord);
    EXPECT_EQ(kWorld.GetOwnRoomLimit(), 6);
    EXPECT_EQ(kWorld.GetOwnRoomPassword(), "secret12");
    EXPECT_EQ(kWorld.GetOwnRoomTitle(), "A house on the hill");
    // Twenty-five letters overrun the title's 20 characters. The reader has to stop at the field's
    // width, since no zero ends the text there.
    std::memset(kRecord.data() + 10, 'T', 25);
    kWorld.SetHouseRecordFields(kRecord);
    EXPECT_EQ(kWorld.GetOwnRoomTitle(), std::string(20, 'T'));
    // World is a singleton, so the test's limit, password and title are replaced by an empty
    // record at the end.
    kWorld.SetHouseRecordFields({});
}

} // namespace
