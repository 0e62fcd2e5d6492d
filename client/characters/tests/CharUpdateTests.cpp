// The per-frame update: far NPCs culled before the animation clock, the clock itself, the move
// queue and the visibility rules (display range, stealth, fades and the come-back distance).

#include <gtest/gtest.h>

#include <cfloat>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"

namespace {

// A character whose hidden abnormal-state counters a test may set.
class TestChar : public Char {
public:
    void SetStealthed(bool bStealthed) { m_uiNotStealthed = bStealthed ? 0 : 1; }
    void SetHiding(bool bHiding) { m_uiVisibleFlag = bHiding ? 0 : 1; }
};

class CharUpdateTest : public testing::Test {
protected:
    void SetUp() override {
        CharManager::GetInstance().RemoveEverything();
        ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
        g_PKMAINCHAR->m_uiViewRange = 1000;
        g_PKMAINCHAR->SetPosition(NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f));
        g_PKMAINCHAR->m_kLook.m_ucClass = 1;
    }
    void TearDown() override { CharManager::GetInstance().RemoveEverything(); }

    // An NPC-like character (player kind 4) at x on the axis, initialised.
    static void MakeNpc(Char& rkChar, float fX) {
        rkChar.m_ucPlayerKind = 4;
        rkChar.m_bIsPlayer = 0;
        rkChar.m_bInitialised = 1;
        rkChar.m_fActionRange = 600.0f;
        rkChar.SetPosition(NiPoint3(fX, 0.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f));
    }

    // A player at x, initialised, seen within 600.
    static void MakePlayer(Char& rkChar, float fX) {
        rkChar.m_bIsPlayer = 1;
        rkChar.m_bInitialised = 1;
        rkChar.m_fActionRange = 600.0f;
        rkChar.SetPosition(NiPoint3(fX, 0.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f));
    }
};

} // namespace

TEST_F(CharUpdateTest, AFarNpcIsCulledBeforeItsClockAndComesBackInRange) {
    TestChar kNpc;
    MakeNpc(kNpc, 1010.0f);
    ASSERT_TRUE(kNpc.IsNpc());
    kNpc.m_bShowHighlight = 0;
    kNpc.UpdateNearMainChar(1.0f);
    EXPECT_TRUE(kNpc.GetRootNode()->GetAppCulled()) << "10 beyond the view range";
    EXPECT_EQ(kNpc.m_bShowHighlight, 1);
    EXPECT_EQ(kNpc.m_bShowHighlightBefore, 0) << "the culled flag's old value is kept";
    EXPECT_EQ(kNpc.m_bForceShown, 1) << "counted as shown while culled for distance only";
    EXPECT_EQ(kNpc.m_fLastAnimTime, -FLT_MAX) << "the clock does not start";
    kNpc.UpdateNearMainChar(2.0f);
    EXPECT_EQ(kNpc.m_fLastUpdateTime, -FLT_MAX) << "nor does it animate";

    // Back within the view range, and within 500 of the player: shown again.
    kNpc.SetPosition(NiPoint3(400.0f, 0.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f));
    kNpc.UpdateNearMainChar(3.0f);
    EXPECT_FALSE(kNpc.GetRootNode()->GetAppCulled());
    EXPECT_EQ(kNpc.m_ucOutlineMode, 1);
    EXPECT_EQ(kNpc.m_fLastUpdateTime, 3.0f);

    // A far NPC of view role 5 or with player poses is not culled by the first rule.
    TestChar kPosed;
    MakeNpc(kPosed, 1010.0f);
    kPosed.m_bPoseFlag = 1;
    kPosed.UpdateNearMainChar(1.0f);
    EXPECT_EQ(kPosed.m_fLastUpdateTime, 1.0f) << "its clock runs";
}

TEST_F(CharUpdateTest, TheClockRunsAtTheAnimationSpeedAfterAFirstUpdateThatOnlyStartsIt) {
    TestChar kChar;
    MakePlayer(kChar, 100.0f);
    kChar.m_fAnimSpeed = 0.5f;
    kChar.UpdateNearMainChar(10.0f);
    EXPECT_EQ(kChar.m_fLastAnimTime, 10.0f);
    EXPECT_EQ(kChar.m_fLastUpdateTime, 10.0f) << "the first update only initialises";
    kChar.UpdateNearMainChar(12.0f);
    EXPECT_FLOAT_EQ(kChar.m_fLastUpdateTime, 11.0f) << "half as fast as the game time";
    kChar.m_fAnimSpeed = 2.0f;
    kChar.UpdateNearMainChar(13.0f);
    EXPECT_FLOAT_EQ(kChar.m_fLastUpdateTime, 13.0f);
    EXPECT_EQ(kChar.m_fLastAnimTime, 13.0f);
}

TEST_F(CharUpdateTest, TheDisplayRangeHidesAndFadesAndNpcsSeeFiveHundredFarther) {
    struct Case {
        const char* pcName;
        bool bNpc;
        float fX;
        bool bShown;
    };
    // Display range 600; NPC-like characters 1100 (but farther than the view range 1000 they
    // are culled by the far rule, which keeps them counted as shown).
    const Case kCases[] = {
        {"a player inside its range", false, 599.0f, true},
        {"a player at its range", false, 600.0f, false},
        {"an NPC beyond a player's range", true, 700.0f, true},
        {"an NPC at 999", true, 999.0f, true},
    };
    for (const Case& kCase : kCases) {
        TestChar kChar;
        if (kCase.bNpc) {
            MakeNpc(kChar, kCase.fX);
        } else {
            MakePlayer(kChar, kCase.fX);
        }
        kChar.UpdateNearMainChar(1.0f);
        EXPECT_EQ(kChar.m_bForceShown != 0, kCase.bShown) << kCase.pcName;
        EXPECT_EQ(kChar.m_ucOutlineMode != 0, kCase.bShown) << kCase.pcName;
        EXPECT_EQ(kChar.IsFading(), kCase.bShown) << kCase.pcName << ": a shown one fades in";
    }

    // A shown player that walks out fades out and counts as hidden.
    TestChar kWalker;
    MakePlayer(kWalker, 100.0f);
    kWalker.UpdateNearMainChar(1.0f);
    ASSERT_EQ(kWalker.m_bForceShown, 1);
    kWalker.StopFade();
    kWalker.m_bShowHighlight = 0;
    kWalker.SetPosition(NiPoint3(700.0f, 0.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f));
    kWalker.UpdateNearMainChar(2.0f);
    EXPECT_EQ(kWalker.m_bForceShown, 0);
    EXPECT_EQ(kWalker.m_bShowHighlight, 1);
    EXPECT_EQ(kWalker.m_bShowHighlightBefore, 0);
    EXPECT_TRUE(kWalker.IsFading()) << "fading out";

    // Uninitialised characters are hidden wherever they stand.
    TestChar kUnready;
    MakePlayer(kUnready, 10.0f);
    kUnready.m_bInitialised = 0;
    kUnready.UpdateNearMainChar(1.0f);
    EXPECT_EQ(kUnready.m_bForceShown, 0);
}

TEST_F(CharUpdateTest, MobSixtyFiveOTwoAppearsWithoutAFade) {
    TestChar kChar;
    MakePlayer(kChar, 100.0f);
    kChar.m_kLook.m_usMobId = 6502;
    kChar.UpdateNearMainChar(1.0f);
    EXPECT_EQ(kChar.m_bForceShown, 1);
    EXPECT_FALSE(kChar.IsFading());
}

TEST_F(CharUpdateTest, ACulledShownCharacterComesBackOnlyWithinFiveHundred) {
    for (float fX : {499.0f, 550.0f}) {
        TestChar kChar;
        MakePlayer(kChar, fX);
        kChar.m_bForceShown = 1;
        kChar.GetRootNode()->SetAppCulled(true);
        kChar.UpdateNearMainChar(1.0f);
        EXPECT_EQ(kChar.GetRootNode()->GetAppCulled(), fX >= 500.0f) << fX;
    }
}

TEST_F(CharUpdateTest, AFadeInBeforeTheRootWasEverUpdatedShowsTheCharacterAtOnce) {
    // Far beyond the come-back distance: only the fade could show it.
    TestChar kChar;
    MakePlayer(kChar, 900.0f);
    kChar.m_fActionRange = 2000.0f;
    kChar.GetRootNode()->SetAppCulled(true);
    kChar.UpdateNearMainChar(1.0f);
    EXPECT_EQ(kChar.m_bForceShown, 1);
    EXPECT_FALSE(kChar.GetRootNode()->GetAppCulled()) << "no fade to run, nor lost";
}

TEST(CharPendingTurnTest, ATurnOfNoAngleLeftIsNotPending) {
    Char kChar;
    EXPECT_FALSE(kChar.HasPendingTurn());
    kChar.m_kRotator.m_fAngularSpeed = 1.0f;
    kChar.m_kRotator.Start(0.0f, NiPoint3(0.0f, 1.0f, 0.0f), NiPoint3(1.0f, 0.0f, 0.0f),
                           NiPoint3(0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(kChar.HasPendingTurn());
    kChar.m_kRotator.Update(10.0f);
    EXPECT_FALSE(kChar.HasPendingTurn()) << "turned";
    // Facing already where it turns to: the rotator stays active, but no turn is pending.
    kChar.m_kRotator.Start(20.0f, NiPoint3(0.0f, 1.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f),
                           NiPoint3(0.0f, 0.0f, 1.0f));
    kChar.m_kRotator.Update(21.0f);
    EXPECT_TRUE(kChar.IsTurning());
    EXPECT_FALSE(kChar.HasPendingTurn());
}

TEST_F(CharUpdateTest, StealthHidesFromClassOneAndShowsToClassFifteen) {
    for (std::uint8_t ucClass : {std::uint8_t{1}, std::uint8_t{15}}) {
        g_PKMAINCHAR->m_kLook.m_ucClass = ucClass;
        TestChar kChar;
        MakePlayer(kChar, 100.0f);
        kChar.SetStealthed(true);
        kChar.GetRootNode()->SetAppCulled(false); // as the world shows it
        kChar.UpdateNearMainChar(1.0f);
        if (ucClass == 1) {
            EXPECT_TRUE(kChar.GetRootNode()->GetAppCulled()) << "hidden from class 1";
            EXPECT_EQ(kChar.m_ucOutlineMode, 0);
            EXPECT_FALSE(kChar.UpdateVisibility(2.0f)) << "the rest of the frame is skipped";
        } else {
            EXPECT_FALSE(kChar.GetRootNode()->GetAppCulled()) << "shown to class 15";
            EXPECT_EQ(kChar.m_ucOutlineMode, 1);
            EXPECT_TRUE(kChar.UpdateVisibility(2.0f));
        }
    }
    // The kept class counts while the player is transformed.
    g_PKMAINCHAR->m_kLook.m_ucClass = 0;
    g_PKMAINCHAR->m_ucSavedClassId = 15;
    TestChar kChar;
    MakePlayer(kChar, 100.0f);
    kChar.SetStealthed(true);
    EXPECT_EQ(kChar.UpdateSpectralGlow(), 1u);
    kChar.SetHiding(true);
    EXPECT_EQ(kChar.UpdateSpectralGlow(), 0u) << "a hiding state hides from everyone";
}

TEST_F(CharUpdateTest, TheMoveQueueWalksToPointsAtLeastOneAwayAndDropsReachedOnes) {
    TestChar kChar;
    MakePlayer(kChar, 100.0f);
    kChar.m_kMovePoints.push_back(NiPoint3(100.5f, 0.5f, 0.0f));
    kChar.m_kMovePoints.push_back(NiPoint3(300.0f, 0.0f, 0.0f));
    kChar.StepMoveQueue();
    EXPECT_EQ(kChar.m_kMovePoints.size(), 1u) << "a reached point leaves without a move";
    EXPECT_FALSE(kChar.IsMoving());
    kChar.StepMoveQueue();
    EXPECT_TRUE(kChar.m_kMovePoints.empty());
    EXPECT_TRUE(kChar.IsMoving()) << "walking to the next point";
    kChar.StepMoveQueue();
    EXPECT_TRUE(kChar.m_kMovePoints.empty());
}
