// The small shared operations of the in-game code: the character's state setter with its
// sitting flag, death handling and look refresh, the class aura, the vectors toward a point and
// another character, and the world's lock message.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/CharStatBlock.h"
#include "client/characters/Inventory.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameAura.h"
#include "client/game/GameFrameWork.h"
#include "client/game/tests/GameRequestTestSupport.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/Fonts.h"
#include "client/services/KtWinAccess.h"
#include "client/services/Name16.h"
#include "client/shell/KtFrameClock.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtUiWinAccess.h"
#include "client/ui/tests/InputDlgTestSupport.h"
#include "client/ui/tests/MsgBoxTestSupport.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "client/windows/status/ActionWin.h"
#include "client/world/World.h"
#include "client/world/sound/tests/SoundLayerTestSupport.h"
#include "engine/core/math/NiPoint3.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"

namespace {

// One character goes through all the steps in order. The look check stands between the deaths and
// the house state, so it proves that seated, standing and dead left the mark unset before resting
// sets it.
TEST(GameSharedCharTest, TheStateSetsTheSittingFlagRunsDeathEachTimeAndMarksAHouseChange) {
    Char kChar;
    kChar.SetState(Char::kStateSeated);
    EXPECT_TRUE(kChar.IsSitting());
    kChar.SetState(0);
    EXPECT_FALSE(kChar.IsSitting());

    // Death handling runs on every state 3, also when the character is dead already.
    for (int i = 0; i < 2; i++) {
        // The speed is put off its default again in each pass. The first death has already
        // restored it, so without this line the second pass would succeed even if a repeated death
        // did nothing.
        kChar.SetWalkSpeed(5.0f);
        kChar.SetState(Char::kStateDead);
        EXPECT_FLOAT_EQ(kChar.GetWalkSpeed(), g_fDefaultWalkSpeed) << "death " << i;
        EXPECT_FALSE(kChar.IsSitting());
    }

    // Standing, seated and dead are no house: the look stays; a house state rebuilds it.
    EXPECT_FALSE(kChar.IsStateChanged());
    kChar.SetState(Char::kHouseStateResting);
    EXPECT_TRUE(kChar.IsStateChanged());
}

// Both ways of asking, by point and by character, must give the same answer. The limit is
// exclusive: a point 0.5 away gives the facing direction, while one exactly 1.0 away gives the
// true offset (1, 0, 0).
TEST(GameSharedCharTest, TheVectorsFallBackToTheDirectionWithinOneUnit) {
    Char kChar;
    kChar.SetPositionDirect(NiPoint3(10.0f, 20.0f, 0.0f));
    kChar.SetDirection(NiPoint3(0.0f, 1.0f, 0.0f));
    NiPoint3 kDirection;
    // The direction is read back from the character, so the fallback is compared with what it
    // really holds and not with the vector that was passed in.
    kChar.GetDirection(kDirection);
    struct Case {
        float m_fDistance;
        bool m_bDirection;
    };
    for (const Case& kCase : {Case{0.5f, true}, Case{1.0f, false}, Case{3.0f, false}}) {
        SCOPED_TRACE(kCase.m_fDistance);
        const NiPoint3 kPoint(10.0f + kCase.m_fDistance, 20.0f, 0.0f);
        // The offset keeps its length and is not brought to unit size: from (10, 20) to (13, 20)
        // the answer is (3, 0, 0).
        const NiPoint3 kExpected =
            kCase.m_bDirection ? kDirection : NiPoint3(kCase.m_fDistance, 0.0f, 0.0f);
        NiPoint3 kVector;
        kChar.GetVectorTo(kVector, kPoint);
        EXPECT_EQ(kVector, kExpected);
        Char kOther;
        kOther.SetPositionDirect(kPoint);
        EXPECT_EQ(kChar.GetApproachVector(&kOther), kExpected);
    }
    // Without another character there is no offset to take, so the facing direction is the answer
    // here too.
    EXPECT_EQ(kChar.GetApproachVector(nullptr), kDirection);
}

class GameSharedWorldTest : public wmtest::WindowManagerTest {
protected:
    void SetUp() override {
        wmtest::WindowManagerTest::SetUp();
        // The message box data is held in an optional so that it can be loaded after the base has
        // set up and released before the base tears down, which a plain member could not do.
        m_kData.emplace();
        ASSERT_TRUE(m_kData->IsReady());
    }
    void TearDown() override {
        // The world is a singleton and would carry an open lock message into the next test. It is
        // shut down first, while the window manager and the box data are still there.
        World::GetInstance().Shutdown();
        Manager().Shutdown();
        m_kData.reset();
        wmtest::WindowManagerTest::TearDown();
    }
    std::optional<MsgBoxDataScope> m_kData;
};

TEST_F(GameSharedWorldTest, TheLockMessageIsOneModelessBoxTheWorldKeepsAndCloses) {
    World& kWorld = World::GetInstance();
    // The percent sign is there on purpose: a text used as a printf format would not come out
    // unchanged.
    kWorld.ShowLockMessage("Locked 100%");
    KtMsgBoxWin* pkFirst = kWorld.GetLockMessage();
    ASSERT_NE(pkFirst, nullptr);
    EXPECT_EQ(Manager().GetModalWindow(), nullptr) << "modeless";
    ASSERT_NE(pkFirst->GetLine(0), nullptr);
    EXPECT_STREQ(pkFirst->GetLine(0)->GetText(), "Locked 100%") << "shown as it stands";
    // A second message while the first is still open must leave the world with a box. The first
    // pointer is not used after this call.
    kWorld.ShowLockMessage("Again");
    EXPECT_NE(kWorld.GetLockMessage(), nullptr);
    kWorld.CloseLockMessage();
    EXPECT_EQ(kWorld.GetLockMessage(), nullptr);
    // Closing with no box open must do nothing, so callers need not check first.
    kWorld.CloseLockMessage();
}

// The guard's key is the object together with the opcode, and its time is the one passed in. The
// calls run in rising time, and each result depends on the entries recorded by the calls before
// it.
TEST(GameSharedGuardTest, TheSameRequestWaitsASecondAndTheFramePrunesOldEntries) {
    GameFrameWork kGame;
    // An opcode holds the command group above the low ten bits and the command within them, so 7/1
    // is 0x1C01 and 7/2 is 0x1C02.
    constexpr std::uint16_t kOpcode = (7 << 10) | 1;
    constexpr std::uint16_t kOther = (7 << 10) | 2;
    EXPECT_TRUE(kGame.CheckRepeatRequest(10.0f, 40, kOpcode));
    EXPECT_FALSE(kGame.CheckRepeatRequest(10.9f, 40, kOpcode)) << "0.9 s later";
    EXPECT_TRUE(kGame.CheckRepeatRequest(10.9f, 40, kOther)) << "another command at once";
    EXPECT_TRUE(kGame.CheckRepeatRequest(10.9f, 41, kOpcode)) << "another object at once";
    EXPECT_TRUE(kGame.CheckRepeatRequest(11.0f, 40, kOpcode)) << "1.0 s later, recorded anew";
    // The entry of 10.0 is already 1.5 s old here, but the one of 11.0 is only 0.5 s old, and that
    // is enough to refuse.
    EXPECT_FALSE(kGame.CheckRepeatRequest(11.5f, 40, kOpcode));
    // Four requests were let through and each left an entry; the repeat at 11.0 added one beside
    // that of 10.0. The two refusals added nothing.
    EXPECT_EQ(kGame.GetRepeatGuardCount(), 4u);
    // At 11.95 the entries are 1.95, 1.05, 1.05 and 0.95 s old, so three go and one stays.
    kGame.PruneRepeatGuard(11.95f);
    EXPECT_EQ(kGame.GetRepeatGuardCount(), 1u) << "only the entry of 11.0 is a second young";
    // The frame update prunes by itself: at 12.5 the last entry is 1.5 s old and goes without a
    // direct call.
    kGame.Update(12.5f);
    EXPECT_EQ(kGame.GetRepeatGuardCount(), 0u) << "none older than a second after the frame";
}

// The list has six places with the oldest name at index 0. After the seven names Ann has fallen
// out and Bo is the oldest.
TEST(GameSharedNamesTest, SevenWhisperNamesKeepTheLastSixAndARepeatChangesNothing) {
    GameFrameWork kGame;
    const std::vector<std::string> kNames = {"Ann", "Bo", "Cid", "Dee", "Eli", "Fay", "Gus"};
    for (const std::string& kName : kNames) {
        kGame.AddRecentWhisperName(Name16(kName.c_str()));
    }
    // Cid is already in the list, so it is neither added again nor moved to the end; the expected
    // order below still has it before Dee.
    kGame.AddRecentWhisperName(Name16("Cid"));
    // This name fills all 16 characters and must be read back whole. Its first adding pushes Bo
    // out; the second finds it as a repeat, so Cid stays.
    kGame.AddRecentWhisperName(Name16("SixteenCharsLong"));
    kGame.AddRecentWhisperName(Name16("SixteenCharsLong"));
    const std::vector<std::string> kExpected = {"Cid", "Dee", "Eli",
                                                "Fay", "Gus", "SixteenCharsLong"};
    for (std::uint32_t i = 0; i < GameFrameWork::kRecentNameCount; i++) {
        EXPECT_EQ(kGame.GetRecentName(i).GetText(), kExpected[i]) << i;
    }
}

TEST(GameSharedClassTest, ClassZeroIsOfNoLineAndAClassIsOfItsFirstClasssLine) {
    for (const std::uint8_t ucLine : std::vector<std::uint8_t>{0, 1, 6, 11}) {
        EXPECT_FALSE(IsClassOfLine(0, ucLine)) << int(ucLine);
    }
    // A line is named by its first class: class 8 belongs to the line that begins with 6, not to
    // the one that begins with 1.
    EXPECT_TRUE(IsClassOfLine(8, 6));
    EXPECT_FALSE(IsClassOfLine(8, 1));
    EXPECT_TRUE(IsClassOfLine(1, 1));
}

TEST(GameSharedClassTest, TheAuraClassesWearAura100BelowLevel120AndAura120FromIt) {
    const std::vector<std::uint8_t> kAuraClasses = {4, 5, 9, 10, 14, 15, 19, 20, 24, 25};
    // The loop runs past 25, the last class with an aura, so that a rule repeating every five
    // classes without an upper end would fail at 29 and 30.
    for (std::uint32_t ui = 0; ui <= 30; ui++) {
        const std::uint8_t ucClass = static_cast<std::uint8_t>(ui);
        const bool bAura =
            std::find(kAuraClasses.begin(), kAuraClasses.end(), ucClass) != kAuraClasses.end();
        EXPECT_EQ(WearsClassAura(ucClass), bAura) << ui;
    }
    EXPECT_FALSE(WearsClassAura(255));
    struct Case {
        std::uint8_t m_ucLevel;
        const char* m_pcEffect;
    };
    // 119 and 120 are the two sides of the limit; 0 and 255 are the ends of the byte.
    for (const Case& kCase :
         {Case{0, "Aura100"}, Case{119, "Aura100"}, Case{120, "Aura120"}, Case{255, "Aura120"}}) {
        EXPECT_STREQ(GetClassAuraEffect(kCase.m_ucLevel), kCase.m_pcEffect) << int(kCase.m_ucLevel);
    }
    // A class without an aura is given none.
    MainChar kChar;
    // Classes 3 and 0 are not in the list above, so the attach refuses them whichever effect name
    // it is given.
    EXPECT_FALSE(AttachClassAura(kChar, 3, kClassAuraEffect));
    EXPECT_FALSE(AttachClassAura(kChar, 0, kGreaterClassAuraEffect));
}

class GameSharedCharInfoTest : public game_request_test::GameRequestTest {
protected:
    void SetUp() override {
        game_request_test::GameRequestTest::SetUp();
        // The player is created through the manager so that a lookup by handle can find it; the
        // tests use it as the known character.
        ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
        g_PKMAINCHAR->SetHandle(0x0102);
    }
    void TearDown() override {
        CharManager::GetInstance().RemoveEverything();
        // The player data outlives the test, so a block of zeros replaces the maximum HP that a
        // test may have stored.
        PlayerData::Get().SetStatBlock(std::vector<std::uint8_t>(238).data());
        game_request_test::GameRequestTest::TearDown();
    }
};

// The peers expect exactly three requests in order. The last one, 6/35, is sent at the end as a
// marker: a request wrongly sent by one of the blocked lookups would arrive before it and break
// the match.
TEST_F(GameSharedCharInfoTest, AMissingCharacterIsAskedForOncePerMessageKindASecond) {
    using net_test::Payload;
    // Own handle 0x0102, the opcode of 8/4 then of 8/5, the missing handle 0x0A0B.
    const net_test::Bytes kAsk84 = Payload(7, 1, {0x02, 0x01, 0x04, 0x20, 0x0B, 0x0A});
    const net_test::Bytes kAsk85 = Payload(7, 1, {0x02, 0x01, 0x05, 0x20, 0x0B, 0x0A});
    game_request_test::RunOnPeers({kAsk84, kAsk85, Payload(6, 35)}, {}, [&](GameFrameWork& rkGame) {
        // The lookup takes its time from the published frame clock, so the test moves the clock by
        // hand; 20.5 lies within the second that began at 20.0.
        PublishFrameTime(20.0f);
        EXPECT_EQ(rkGame.FindCharOrRequest(0x0A0B, 8, 4), nullptr);
        PublishFrameTime(20.5f);
        EXPECT_EQ(rkGame.FindCharOrRequest(0x0A0B, 8, 4), nullptr) << "asked already";
        EXPECT_EQ(rkGame.FindCharOrRequest(0x0A0B, 8, 5), nullptr);
        // A known character is found and marked; nothing is asked.
        EXPECT_EQ(rkGame.FindCharOrRequest(0x0102, 8, 4), g_PKMAINCHAR);
        EXPECT_EQ(g_PKMAINCHAR->GetSeenByHandler(), 1);
        // While a zone change blocks the lookups, and with the MiniHouse view on, nothing is
        // found or asked.
        rkGame.SetCharLookupBlocked(true);
        // Command 8/6 has not been asked for before, so the repeat guard cannot be the reason that
        // nothing is sent. Even the player's own handle gives null while the block is on.
        EXPECT_EQ(rkGame.FindCharOrRequest(0x0102, 8, 6), nullptr);
        EXPECT_EQ(rkGame.FindCharOrRequest(0x0C0C, 8, 6), nullptr);
        // The block is lifted before the view is switched on, so the next null comes from the view
        // alone.
        rkGame.SetCharLookupBlocked(false);
        rkGame.SetMiniHouseView(1);
        EXPECT_EQ(rkGame.FindCharOrRequest(0x0102, 8, 6), nullptr);
        rkGame.SendMoverMoveRequest();
    });
}

TEST_F(GameSharedCharInfoTest, TheMaximumHpClampsAValueOfAKnownCharacter) {
    std::vector<std::uint8_t> kStats(238);
    LittleEndian::StoreU32(kStats.data() + CharStatBlock::kMaxHPOffset, 300);
    PlayerData::Get().SetStatBlock(kStats.data());
    std::uint32_t uiValue = 500;
    // The result tells whether the character is known, not whether the value was lowered: 500
    // becomes 300 and 200 stays, both with true.
    EXPECT_TRUE(LowerToMaxHP(0x0102, uiValue));
    EXPECT_EQ(uiValue, 300u);
    uiValue = 200;
    EXPECT_TRUE(LowerToMaxHP(0x0102, uiValue));
    EXPECT_EQ(uiValue, 200u);
    uiValue = 500;
    EXPECT_FALSE(LowerToMaxHP(0x0F0F, uiValue)) << "no character has the handle";
    EXPECT_EQ(uiValue, 500u);
}

// The player's state change on the sound layer: the store item's interface sound plays when a
// house state is taken, never on the way back.
class GameSharedPlayerStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_kFolder.IsValid());
        // The directories point into the temporary folder before the sound is written, because the
        // sound's name is only a relative path.
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        // The name comes from the inventory, the same source for the file and for the count of
        // playing sounds.
        m_kSoundFile =
            std::string("interface\\") + g_kInventory.GetStore12FirstSoundName() + ".wav";
        ASSERT_TRUE(soundtest::SoundLayerScope::WriteSound(m_kSoundFile.c_str()));
        ASSERT_TRUE(m_kSound.Start());
        m_pkPlayerBefore = g_PKMAINCHAR;
        // The framework reaches the player through this global, so the fixture's own character
        // takes its place for the length of the test.
        g_PKMAINCHAR = &m_kPlayer;
    }
    void TearDown() override {
        // The global must let go of the fixture's character before that character is destroyed
        // with the fixture.
        g_PKMAINCHAR = m_pkPlayerBefore;
        m_kSound.Stop();
    }

    // Members are destroyed in reverse order, so the folder, declared first, outlives the sound
    // layer that uses its files.
    TempFolder m_kFolder;
    soundtest::SoundLayerScope m_kSound;
    std::string m_kSoundFile;
    MainChar m_kPlayer;
    MainChar* m_pkPlayerBefore = nullptr;
};

TEST_F(GameSharedPlayerStateTest, AHouseStatePlaysTheStoreItemsSoundAndTheReturnStandsSilently) {
    GameFrameWork kGame;
    kGame.SetPlayerState(1, Char::kHouseStateStore);
    EXPECT_EQ(m_kPlayer.GetState(), Char::kHouseStateStore);
    EXPECT_TRUE(m_kPlayer.IsStateChanged());
    EXPECT_EQ(soundtest::SoundLayerScope::CountPlaying(m_kSoundFile.c_str()), 1u);

    // The sound of the first change may still be playing; it is silenced so that the count below
    // concerns the next change only.
    soundtest::SoundLayerScope::Quiet();
    // The state passed along with 0 is ignored: resting is asked for, standing is the result.
    kGame.SetPlayerState(0, Char::kHouseStateResting);
    EXPECT_EQ(m_kPlayer.GetState(), Char::kStateStanding) << "0 always returns to standing";
    EXPECT_EQ(soundtest::SoundLayerScope::CountPlaying(m_kSoundFile.c_str()), 0u);

    // Without a player nothing changes and nothing plays.
    g_PKMAINCHAR = nullptr;
    kGame.SetPlayerState(1, Char::kHouseStateResting);
    EXPECT_EQ(m_kPlayer.GetState(), Char::kStateStanding);
    EXPECT_EQ(soundtest::SoundLayerScope::CountPlaying(m_kSoundFile.c_str()), 0u);
}

// The action window of the sample data under the framework's flag.
class GameSharedActionFlagTest : public inputdlgtest::InputDlgTest {
protected:
    void SetUp() override {
        inputdlgtest::InputDlgTest::SetUp();
        // The font table is global and the action window takes its text font from this slot, so it
        // is filled before a window is created and emptied again in the teardown.
        GetFontState().aspFonts[ActionWin::kTextFontSlot] =
            static_cast<KtSlotFont*>(m_kData->Font());
        m_pkPreviousAccess = SetWinAccess(&KtUiWinAccess::Instance());
        ASSERT_TRUE(
            ActionViewInfoHolder::Load(JoinPath(GetDataDir(), ActionViewInfoHolder::kFileName)));
    }
    void TearDown() override {
        // The windows go first, while the view table, the window access and the font they were
        // created with are still in place.
        Manager().Shutdown();
        ActionViewInfoHolder::ReleaseInstance();
        SetWinAccess(m_pkPreviousAccess);
        GetFontState().aspFonts[ActionWin::kTextFontSlot] = nullptr;
        inputdlgtest::InputDlgTest::TearDown();
    }

    KtWinAccess* m_pkPreviousAccess = nullptr;
};

TEST_F(GameSharedActionFlagTest, TheFlagPutsOutTheEmotesAndZeroBringsThemBack) {
    GameFrameWork kGame;
    // Without an action window there is nothing to pass the flag to.
    kGame.SetQuickSlotFlag(1);
    ActionWin* pkWin = CreateActionWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    // The framework passes the flag on only to the window it was given here; creating the window
    // is not enough.
    kGame.SetActionWin(pkWin);
    ActionSlotBut* pkEmote = pkWin->GetEmoteSlot(0);
    ASSERT_NE(pkEmote, nullptr);
    // The slot must start enabled, or the check after the flag would prove nothing.
    ASSERT_TRUE(pkEmote->IsEnable());
    // No furniture is selected: every emote is put out.
    kGame.SetQuickSlotFlag(1);
    EXPECT_FALSE(pkEmote->IsEnable());
    kGame.SetQuickSlotFlag(0);
    EXPECT_TRUE(pkEmote->IsEnable());
}

} // namespace
