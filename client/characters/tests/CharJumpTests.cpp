// The jump of the written Fighter: the take-off and landing sequences standing and running, the
// height along the curve of "jump.nif", the fall after it and the landing on the ground in the
// take-off and in the air, the landed event, a second jump in the air, a take-off sequence that
// goes missing, what keeps a character from jumping, a rider's mount, and the "Jump error" box.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/CharWorldHooks.h"
#include "client/characters/MainChar.h"
#include "client/characters/ModelPartCache.h"
#include "client/characters/PlayerActionFiles.h"
#include "client/characters/tests/AbStateTestTables.h"
#include "client/characters/tests/CharLookTestSupport.h"
#include "client/shell/KtFrameClock.h"
#include "engine/animation/NiControllerSequence.h"
#include "testkit/DebugOutputCapture.h"
#include "testkit/MessageBoxCapture.h"
#include "tools/charmodels/CharModelWriter.h"
#include "tools/charmodels/CharMotions.h"

namespace {

using looktest::CharLookTest;

// The frame step of the tests' clock.
constexpr float kStep = 0.05f;
// Long enough for any jump of the written sequences to end.
constexpr float kJumpTimeout = 5.0f;
// The written Fighter's standing idle and run.
constexpr std::uint32_t kFighterIdle = 101010;
constexpr std::uint32_t kFighterRun = 202010;

// A world whose ground is flat at one height, or missing.
class FlatGround : public CharWorldHooks {
public:
    // A missing ground still writes a point, at height 0, and reports the miss through the return
    // value alone. A jump that read the point and ignored the result would land at 0, which the
    // test without ground would notice.
    bool GetGroundPoint(float fX, float fY, NiPoint3& kOut) override {
        kOut = NiPoint3(fX, fY, m_bFound ? m_fHeight : 0.0f);
        return m_bFound;
    }
    float m_fHeight = 0.0f;
    bool m_bFound = true;
};

// What a frame of the jump showed.
struct Frame {
    std::uint32_t uiPhase;
    // The value returned by CharJump::Update for this frame, not the height of the root node. The
    // tests compare it with the ground height and the curve's peak.
    float fHeight;
    // Read after the update, so the frame that lands already shows false and the frame before it
    // is the last that can show true.
    bool bCurve;
};

// Drives one Fighter frame by frame on a hand-published clock. Step calls the jump directly
// instead of going through the character's movement update, so the landed event stays pending
// until a test takes it and the mover is left as the test set it.
class CharJumpTest : public CharLookTest {
protected:
    void SetUp() override {
        CharLookTest::SetUp();
        CharManager::GetInstance().RemoveEverything();
        ASSERT_TRUE(LoadPlayerActionFiles());
        // The hooks point at a member of this fixture, so the earlier hooks are kept and have to
        // go back in before the fixture is destroyed.
        m_pkPreviousWorld = SetCharWorldHooks(&m_kGround);
        m_kChar.m_bIsPlayer = 1;
        // Class and gender are set before BuildModel, because the build has to choose the model by
        // them.
        m_kChar.m_kLook.m_ucClass = 1;
        m_kChar.m_kLook.m_ucGender = 1;
        ASSERT_TRUE(m_kChar.BuildModel(true, 0));
        // A second reference to the built actor. Tests that replace or clear the character's own
        // m_spActorManager keep animating this one and put it back from here at the end.
        m_spCharActor = m_kChar.m_spActorManager;
        // A clock without a jump back to an earlier test's time.
        PublishFrameTime(m_fNow);
        // The same time goes out twice, so the two latest published times are equal when the first
        // Step moves the clock on by 0.05.
        PublishFrameTime(m_fNow);
        Settle(0.5f);
    }
    void TearDown() override {
        // The character is a member and outlives TearDown, so its look must let go of the model
        // before the base class releases the model cache and the tables.
        m_kChar.m_kLook.ClearBindings();
        SetCharWorldHooks(m_pkPreviousWorld);
        CharManager::GetInstance().RemoveEverything();
        FreeActionFiles();
        abstatetest::ReleaseAbStateTables();
        CharLookTest::TearDown();
    }

    // Step
    //   One frame: the clock moves on, the jump runs, then the animator and the model.
    Frame Step() { return Step(m_kChar, m_spCharActor); }
    // The jump is updated before the animator, so a sequence it requests is picked up by the
    // animator in the same frame. The actor is passed apart from the character, which lets a test
    // go on stepping the old actor after the character has been given another one or none.
    Frame Step(Char& rkChar, NiKFMAnimator* pkActor) {
        m_fNow += kStep;
        PublishFrameTime(m_fNow);
        const float fHeight = rkChar.m_kJump.Update();
        pkActor->Update(m_fNow);
        rkChar.m_spRootNode->Update(m_fNow);
        return {rkChar.m_kJump.m_uiPhase, fHeight, rkChar.m_kJump.m_bCurveRunning != 0};
    }

    // Settle
    //   Frames without a jump request for the seconds.
    void Settle(float fSeconds) {
        // Step itself moves m_fNow, which is what ends the loop. Half a second is about ten frames
        // of 0.05; rounding in the float sum can add one.
        for (float fEnd = m_fNow + fSeconds; m_fNow < fEnd;) {
            Step();
        }
    }

    // RunUntil
    //   Frames until the jump is in the phase (true) or the timeout passed; every frame kept.
    bool RunUntil(std::uint32_t uiPhase, std::vector<Frame>* pkFrames = nullptr) {
        return RunUntil(m_kChar, m_spCharActor, uiPhase, pkFrames);
    }
    // Steps first and compares afterwards, so at least one frame runs even when the jump is
    // already in the wanted phase. That makes waiting for kPhaseNone right after a landing or a
    // request meaningful. Frames are appended to the caller's vector without clearing it, and the
    // last one is the frame that reached the phase. The timeout of 5 seconds allows about 100
    // frames.
    bool RunUntil(Char& rkChar, NiKFMAnimator* pkActor, std::uint32_t uiPhase,
                  std::vector<Frame>* pkFrames = nullptr) {
        for (float fEnd = m_fNow + kJumpTimeout; m_fNow < fEnd;) {
            const Frame kFrame = Step(rkChar, pkActor);
            if (pkFrames != nullptr) {
                pkFrames->push_back(kFrame);
            }
            if (kFrame.uiPhase == uiPhase) {
                return true;
            }
        }
        return false;
    }

    // Gives the mover a far target, 5000 units away at a speed of 100. Step does not call
    // UpdateMovement, so the mover stays active until a test stops it. The ASSERT leaves just this
    // helper when it fails, not the test that called it.
    void StartRunning() {
        m_kChar.m_uiMoveFlags = 1;
        m_kChar.SetRunSpeed(100.0f);
        m_kChar.MoveTo(NiPoint3(5000.0f, 0.0f, 0.0f), true, NiPoint3::ZERO, true);
        ASSERT_TRUE(m_kChar.m_kMover.IsActive());
    }

    FlatGround m_kGround;
    CharWorldHooks* m_pkPreviousWorld = nullptr;
    Char m_kChar;
    NiKFMAnimatorPtr m_spCharActor;
    // The one clock behind all the helpers. Each test gets a new fixture and so starts at 100
    // again, and every wait is measured from the current value rather than from zero.
    float m_fNow = 100.0f;
};

} // namespace

TEST_F(CharJumpTest, TheBuiltModelHandsItsFiveJumpRecordsToTheJump) {
    const CharJump& kJump = m_kChar.m_kJump;
    EXPECT_EQ(kJump.m_uiStandStart, kJumpStandStartId);
    EXPECT_EQ(kJump.m_uiRunStart, kJumpRunStartId);
    EXPECT_EQ(kJump.m_uiInAir, kJumpInAirId);
    EXPECT_EQ(kJump.m_uiStandLand, kJumpStandLandId);
    EXPECT_EQ(kJump.m_uiRunLand, kJumpRunLandId);
    EXPECT_EQ(kJump.m_pChar, &m_kChar);
    EXPECT_EQ(kJump.m_pActorManager, m_spCharActor);
    EXPECT_FALSE(kJump.IsJumping());
}

// The mover's state counts at two separate moments. At the take-off it selects the start sequence,
// and at the landing it selects the landing sequence, so a run that stops in between mixes a
// running start with a standing landing.
TEST_F(CharJumpTest, StandingAndRunningJumpsTakeOffAndLandWithTheirOwnSequences) {
    struct Case {
        const char* pcName;
        bool bRunAtTakeOff;
        bool bRunAtLanding;
        std::uint32_t uiStart;
        std::uint32_t uiLand;
        std::uint32_t uiAfter; // what the character plays once the jump is over
    };
    const Case akCases[] = {
        {"standing", false, false, kJumpStandStartId, kJumpStandLandId, kFighterIdle},
        {"running", true, true, kJumpRunStartId, kJumpRunLandId, kFighterRun},
        {"running, stopped in the air", true, false, kJumpRunStartId, kJumpStandLandId,
         kFighterIdle},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        // The running case leaves the mover active, so each case begins by stopping it and starts
        // a new run if its row asks for one.
        m_kChar.m_kMover.Stop();
        if (kCase.bRunAtTakeOff) {
            StartRunning();
        }
        ASSERT_TRUE(m_kChar.Jump());
        // Jump records a request and leaves the phase alone. The next Update turns the request
        // into the take-off and clears the flag.
        EXPECT_TRUE(m_kChar.m_kJump.m_bStartRequested);
        EXPECT_FALSE(m_kChar.m_kJump.IsJumping()) << "the next update takes the request";

        Step();
        EXPECT_EQ(m_kChar.m_kJump.m_uiPhase, CharJump::kPhaseTakeOff);
        EXPECT_FALSE(m_kChar.m_kJump.m_bStartRequested);
        EXPECT_EQ(m_kChar.m_kJump.m_uiStartId, kCase.uiStart);
        EXPECT_EQ(m_spCharActor->GetTargetCode(), kCase.uiStart);

        ASSERT_TRUE(RunUntil(CharJump::kPhaseInAir));
        EXPECT_EQ(m_spCharActor->GetTargetCode(), kJumpInAirId);
        // Stopped once the in-air phase has begun, which shows that the landing sequence is chosen
        // later than that and not stored at the take-off.
        if (!kCase.bRunAtLanding) {
            m_kChar.m_kMover.Stop();
        }
        ASSERT_TRUE(RunUntil(CharJump::kPhaseLanding));
        EXPECT_EQ(m_kChar.m_kJump.m_uiLandId, kCase.uiLand);
        EXPECT_EQ(m_spCharActor->GetTargetCode(), kCase.uiLand);

        ASSERT_TRUE(RunUntil(CharJump::kPhaseNone));
        // In the frame that ends the jump the animator still has the landing as its current
        // sequence while its target is already the idle or the run. Checking both shows that the
        // change is requested in that same frame.
        EXPECT_EQ(m_spCharActor->GetCurCode(), kCase.uiLand) << "the landing was shown";
        EXPECT_EQ(m_spCharActor->GetTargetCode(), kCase.uiAfter);
        EXPECT_TRUE(m_kChar.m_kJump.TakeLanded());
        Settle(0.5f);
    }
}

// A pending request does not count as jumping. IsJumping turns true with the update that takes the
// request and stays true through the landing phase, until the phase is kPhaseNone again.
TEST_F(CharJumpTest, TheCharacterIsJumpingFromTheTakeOffToTheEndOfTheLanding) {
    EXPECT_FALSE(m_kChar.IsJumping());
    ASSERT_TRUE(m_kChar.Jump());
    EXPECT_FALSE(m_kChar.IsJumping()) << "asked for, not taken off yet";
    Step();
    EXPECT_TRUE(m_kChar.IsJumping());
    ASSERT_TRUE(RunUntil(CharJump::kPhaseLanding));
    EXPECT_TRUE(m_kChar.IsJumping());
    ASSERT_TRUE(RunUntil(CharJump::kPhaseNone));
    EXPECT_FALSE(m_kChar.IsJumping());
}

// Runs the same jump over three ground heights with a take-off at height 0. Ground at 10 is met
// while the curve is still rising from below it, ground at 0 is met as the curve comes back down,
// and ground at -25 is met after the curve has ended and the fall has begun.
TEST_F(CharJumpTest, TheHeightFollowsTheCurveThenFallsAndLandsInTheTakeOffOrInTheAir) {
    struct Case {
        const char* pcName;
        float fGround;
        std::uint32_t uiLandingPhase; // the phase of the frame before the landing
        bool bFalls;                  // whether the curve ended before the landing
    };
    const Case akCases[] = {
        {"flat ground, in the air at the curve's end", 0.0f, CharJump::kPhaseInAir, false},
        {"raised ground, as the feet leave it", 10.0f, CharJump::kPhaseTakeOff, false},
        {"lower ground, after a fall", -25.0f, CharJump::kPhaseInAir, true},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        m_kGround.m_fHeight = kCase.fGround;
        ASSERT_TRUE(m_kChar.Jump());
        std::vector<Frame> kFrames;
        ASSERT_TRUE(RunUntil(CharJump::kPhaseLanding, &kFrames));
        ASSERT_GE(kFrames.size(), 2u);
        // The last frame kept is the one that landed, so the one before it shows the state the
        // landing started from. The size check above guards this index.
        const Frame& kBefore = kFrames[kFrames.size() - 2];
        EXPECT_EQ(kBefore.uiPhase, kCase.uiLandingPhase);
        EXPECT_TRUE(kBefore.bCurve) << "only a running curve lands";
        EXPECT_FALSE(kFrames.back().bCurve) << "the landing stops the curve";
        EXPECT_FLOAT_EQ(kFrames.back().fHeight, kCase.fGround);
        EXPECT_FLOAT_EQ(m_kChar.m_kJump.GetHeight(), kCase.fGround);

        float fTop = -1.0e9f;
        std::vector<float> kFall;
        // The bound i + 1 leaves out the landing frame, whose height is the ground's and not the
        // curve's.
        for (std::size_t i = 0; i + 1 < kFrames.size(); i++) {
            if (kFrames[i].bCurve) {
                fTop = std::max(fTop, kFrames[i].fHeight);
            }
            // The take-off is at 0 and the curve does not go under it, so a negative height with
            // the curve flag set belongs to the fall.
            if (kFrames[i].bCurve && kFrames[i].fHeight < 0.0f) {
                kFall.push_back(kFrames[i].fHeight);
            }
        }
        // Over raised ground the jump lands during the take-off, before the top is reached, so the
        // peak is checked for the in-air landings. The tolerance covers a top that lies between
        // two frames 0.05 seconds apart.
        if (kCase.uiLandingPhase == CharJump::kPhaseInAir) {
            EXPECT_NEAR(fTop, kJumpCurvePeak, 0.5f) << "the curve's peak above the take-off";
        }
        if (kCase.bFalls) {
            // From the take-off height down at 200 per second: 10 a frame.
            ASSERT_GE(kFall.size(), 2u);
            // At 200 per second a frame of 0.05 falls 10, giving -10 and then -20. The next step
            // would be -30, below the ground at -25, so that frame lands and reports -25 exactly.
            EXPECT_NEAR(kFall[0], -10.0f, 0.01f);
            EXPECT_NEAR(kFall[1], -20.0f, 0.01f);
        } else {
            EXPECT_TRUE(kFall.empty());
        }
        ASSERT_TRUE(RunUntil(CharJump::kPhaseNone));
        m_kChar.m_kJump.TakeLanded();
        // Back to height 0, since the expected heights of the next case are counted from a
        // take-off there. Without it a landing at 10 or -25 could shift them.
        m_kChar.m_spRootNode->SetTranslate(NiPoint3::ZERO);
        Settle(0.5f);
    }
}

// Two seconds are about 40 frames. At 10 a frame, a height under -200 needs more than 20 of them
// spent falling, so the fall has to pass height 0 and go on. No landing means no landed event
// either.
TEST_F(CharJumpTest, WithoutGroundTheFallGoesOnAndNothingLands) {
    m_kGround.m_bFound = false;
    ASSERT_TRUE(m_kChar.Jump());
    float fHeight = 0.0f;
    for (float fEnd = m_fNow + 2.0f; m_fNow < fEnd;) {
        fHeight = Step().fHeight;
    }
    EXPECT_EQ(m_kChar.m_kJump.m_uiPhase, CharJump::kPhaseInAir);
    EXPECT_LT(fHeight, -200.0f);
    EXPECT_FALSE(m_kChar.m_kJump.TakeLanded());
}

TEST_F(CharJumpTest, TheLandedEventComesOncePerJumpAndTheMovementPutsTheCharacterOnTheGround) {
    for (std::uint32_t uiJump = 0; uiJump < 2; uiJump++) {
        SCOPED_TRACE(uiJump);
        ASSERT_TRUE(m_kChar.Jump());
        std::uint32_t uiEvents = 0;
        float fHighest = 0.0f;
        for (float fEnd = m_fNow + kJumpTimeout; m_fNow < fEnd;) {
            m_fNow += kStep;
            PublishFrameTime(m_fNow);
            // UpdateMovement replaces the direct call to the jump here. It runs the jump, carries
            // the height to the root node and consumes the landed event, which is why the count
            // below stays at 0.
            m_kChar.UpdateMovement(m_fNow);
            m_spCharActor->Update(m_fNow);
            m_kChar.m_spRootNode->Update(m_fNow);
            fHighest = std::max(fHighest, m_kChar.m_spRootNode->GetTranslate().z);
            uiEvents += m_kChar.m_kJump.TakeLanded() ? 1u : 0u;
        }
        EXPECT_EQ(uiEvents, 0u) << "the movement update took the one event itself";
        EXPECT_NEAR(fHighest, kJumpCurvePeak, 0.5f) << "the root rose with the curve";
        EXPECT_FLOAT_EQ(m_kChar.m_spRootNode->GetTranslate().z, 0.0f);
        EXPECT_FALSE(m_kChar.m_kJump.IsJumping());
    }

    // Driven alone, the jump hands the event out once.
    ASSERT_TRUE(m_kChar.Jump());
    std::uint32_t uiEvents = 0;
    // Runs for the whole timeout instead of stopping at the landing, so an event handed out a
    // second time would be counted too.
    for (float fEnd = m_fNow + kJumpTimeout; m_fNow < fEnd;) {
        Step();
        uiEvents += m_kChar.m_kJump.TakeLanded() ? 1u : 0u;
    }
    EXPECT_EQ(uiEvents, 1u);
}

TEST_F(CharJumpTest, ASecondJumpInTheAirChangesNothing) {
    for (std::uint32_t uiPhase : {CharJump::kPhaseTakeOff, CharJump::kPhaseInAir}) {
        SCOPED_TRACE(uiPhase);
        ASSERT_TRUE(m_kChar.Jump());
        ASSERT_TRUE(RunUntil(uiPhase));
        // One more frame moves the jump past the moment it entered the phase. It may even change
        // phase here, which is harmless because the values to compare are read afterwards.
        Step();
        const CharJump& kJump = m_kChar.m_kJump;
        const std::uint32_t uiPhaseBefore = kJump.m_uiPhase;
        const float fStartTime = kJump.m_fStartTime;
        const std::uint32_t bCurve = kJump.m_bCurveRunning;
        const std::uint32_t uiTarget = m_spCharActor->GetTargetCode();
        // kJump is a reference to the live jump, so the start point is copied. A reference to it
        // would compare the member with itself after the second request.
        const NiPoint3 kStart = kJump.m_kStart;

        // The call still returns true although it starts nothing, so the return value does not
        // tell a new jump from one already under way.
        EXPECT_TRUE(m_kChar.Jump());
        EXPECT_EQ(kJump.m_uiPhase, uiPhaseBefore);
        EXPECT_FALSE(kJump.m_bStartRequested);
        EXPECT_EQ(kJump.m_fStartTime, fStartTime);
        EXPECT_EQ(kJump.m_bCurveRunning, bCurve);
        EXPECT_EQ(kJump.m_kStart, kStart);
        EXPECT_EQ(m_spCharActor->GetTargetCode(), uiTarget) << "no idle in between";

        ASSERT_TRUE(RunUntil(CharJump::kPhaseNone));
        EXPECT_TRUE(m_kChar.m_kJump.TakeLanded());
        EXPECT_FALSE(m_kChar.m_kJump.TakeLanded()) << "one jump, one event";
        Settle(0.5f);
    }
}

// SetPosition has to stop the phase and the curve but keep what BuildModel handed over: the
// character, the actor and the five sequence ids. If those were lost, the next jump could not
// start, so a full jump from the new place follows in each round.
TEST_F(CharJumpTest, PlacingThePlayersCharacterEndsItsJumpAndLeavesItReadyForTheNext) {
    MainChar kPlayer;
    kPlayer.m_bIsPlayer = 1;
    kPlayer.m_kLook.m_ucClass = 1;
    kPlayer.m_kLook.m_ucGender = 1;
    ASSERT_TRUE(kPlayer.BuildModel(true, 0));
    for (std::uint32_t uiPhase : {CharJump::kPhaseTakeOff, CharJump::kPhaseInAir}) {
        SCOPED_TRACE(uiPhase);
        ASSERT_TRUE(kPlayer.Jump());
        // The player is a separate character with its own actor, so both are passed explicitly.
        // The short forms of Step and RunUntil would move the fixture's character.
        ASSERT_TRUE(RunUntil(kPlayer, kPlayer.m_spActorManager, uiPhase));

        kPlayer.SetPosition(NiPoint3(300.0f, 200.0f, 0.0f), NiPoint3(1.0f, 0.0f, 0.0f));
        const CharJump& kJump = kPlayer.m_kJump;
        EXPECT_FALSE(kJump.IsJumping());
        EXPECT_FALSE(kJump.m_bCurveRunning);
        EXPECT_EQ(kJump.m_pChar, &kPlayer);
        EXPECT_EQ(kJump.m_pActorManager, kPlayer.m_spActorManager);
        EXPECT_EQ(kJump.m_uiStandStart, kJumpStandStartId);
        EXPECT_EQ(kJump.m_uiRunStart, kJumpRunStartId);
        EXPECT_EQ(kJump.m_uiInAir, kJumpInAirId);
        EXPECT_EQ(kJump.m_uiStandLand, kJumpStandLandId);
        EXPECT_EQ(kJump.m_uiRunLand, kJumpRunLandId);

        // The next jump takes off from the new place and lands.
        Step(kPlayer, kPlayer.m_spActorManager);
        ASSERT_TRUE(kPlayer.Jump());
        Step(kPlayer, kPlayer.m_spActorManager);
        EXPECT_EQ(kJump.m_uiPhase, CharJump::kPhaseTakeOff);
        EXPECT_EQ(kJump.m_kStart.x, 300.0f);
        EXPECT_EQ(kJump.m_kStart.y, 200.0f);
        ASSERT_TRUE(RunUntil(kPlayer, kPlayer.m_spActorManager, CharJump::kPhaseNone));
        // Ten frames of 0.05 make half a second, the pause that Settle gives the fixture's
        // character. Settle cannot be used because it does not step this one.
        for (int i = 0; i < 10; i++) {
            Step(kPlayer, kPlayer.m_spActorManager);
        }
    }
    // TearDown clears the bindings of m_kChar but knows nothing of this local character.
    kPlayer.m_kLook.ClearBindings();
}

TEST_F(CharJumpTest, ATakeOffSequenceThatGoesMissingEndsTheJumpAtOnce) {
    ASSERT_TRUE(m_kChar.Jump());
    Step();
    ASSERT_EQ(m_kChar.m_kJump.m_uiPhase, CharJump::kPhaseTakeOff);
    // The character turns into a beast whose actor has no jump.
    ASSERT_TRUE(looktest::WriteBeastActor(m_kFolder.Path(), "Wolf"));
    NiKFMAnimatorPtr spWolf =
        NiKFMAnimator::Create(m_kFolder.PathOf("ResChar/Wolf/Wolf.kfm").c_str(), false, true);
    ASSERT_NE(spWolf, nullptr);
    m_kChar.m_kLook.m_usMobId = 40;
    // The jump is in its take-off phase when the character's actor is exchanged for one without
    // the take-off sequence. Step goes on updating the old actor, so the change reaches the test
    // through the jump alone.
    m_kChar.m_spActorManager = spWolf;
    ASSERT_TRUE(m_kChar.IsTransformed());

    const Frame kFrame = Step();
    EXPECT_FLOAT_EQ(kFrame.fHeight, CharJump::kNoTakeOffHeight);
    EXPECT_EQ(kFrame.uiPhase, CharJump::kPhaseNone);
    EXPECT_FALSE(kFrame.bCurve);
    // The landed event is raised even though the jump never reached the air, so code that waits
    // for it is not left waiting.
    EXPECT_TRUE(m_kChar.m_kJump.TakeLanded());

    // The model can no longer start one.
    EXPECT_FALSE(m_kChar.Jump());
    EXPECT_FALSE(m_kChar.m_kJump.m_bStartRequested);
    m_kChar.m_kLook.m_usMobId = 0xFFFF;
    m_kChar.m_spActorManager = m_spCharActor;
}

// Both take-off ids have to be present, with 0 standing for none. Start refuses when either is
// missing, even though a single jump uses one of them.
TEST_F(CharJumpTest, AModelWithoutEitherTakeOffCannotJump) {
    struct Case {
        const char* pcName;
        std::uint32_t uiStand;
        std::uint32_t uiRun;
        bool bStarts;
    };
    const Case akCases[] = {
        {"both", kJumpStandStartId, kJumpRunStartId, true},
        {"no standing take-off", 0, kJumpRunStartId, false},
        {"no running take-off", kJumpStandStartId, 0, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        CharJump& rkJump = m_kChar.m_kJump;
        rkJump.SetSequences(kCase.uiStand, kCase.uiRun, kJumpInAirId, kJumpStandLandId,
                            kJumpRunLandId);
        EXPECT_EQ(rkJump.Start(m_fNow, 1.0f, 2.0f, 3.0f), kCase.bStarts);
        EXPECT_EQ(rkJump.m_bStartRequested != 0, kCase.bStarts);
        if (kCase.bStarts) {
            EXPECT_EQ(rkJump.m_kStart, NiPoint3(1.0f, 2.0f, 3.0f));
        }
        // No Update runs in this loop to take the request, so it is withdrawn by hand before the
        // next case checks the flag.
        rkJump.m_bStartRequested = 0;
    }
    CharJump kLone;
    EXPECT_FALSE(kLone.Start(m_fNow, 0.0f, 0.0f, 0.0f)) << "no character";
    EXPECT_FLOAT_EQ(kLone.Update(), 0.0f);
}

// Position decides, not presence. Kind 358 blocks the jump when it was added first, while the same
// state added after one of kind 12 does not.
TEST_F(CharJumpTest, AFirstAbnormalStateOfKind358KeepsTheCharacterOnTheGround) {
    constexpr std::uint16_t kHeld = 71;  // kind 358
    constexpr std::uint16_t kOther = 72; // kind 12
    const abstatetest::ViewRow kHeldView{kHeld, {0, 0, 0}, "-", 0, "", "-", 0, 527};
    const abstatetest::ViewRow kOtherView{kOther, {0, 0, 0}, "-", 0, "", "-", 0, 527};
    ASSERT_TRUE(
        abstatetest::LoadAbStateTables(m_kFolder, {{kHeld, 358, "-", 260}, {kOther, 12, "-", 260}},
                                       {kHeldView, kOtherView}, {{"Root", 0, {0, 0, 0, 0}, 79}}));
    struct Case {
        const char* pcName;
        std::vector<std::uint16_t> kStates;
        bool bJumps;
    };
    const Case akCases[] = {
        {"no state", {}, true},
        {"kind 358 first", {kHeld, kOther}, false},
        {"kind 358 behind another", {kOther, kHeld}, true},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        m_kChar.ClearAbStates(true);
        for (std::uint16_t usState : kCase.kStates) {
            ASSERT_TRUE(m_kChar.AddAbState(usState, 100.0f, 1));
        }
        EXPECT_EQ(m_kChar.Jump(), kCase.bJumps);
        EXPECT_EQ(m_kChar.m_kJump.m_bStartRequested != 0, kCase.bJumps);
        // No frame follows to consume the request, so it is cleared here. Left set, it would make
        // the next refused jump look accepted.
        m_kChar.m_kJump.m_bStartRequested = 0;
    }
}

// A rider's jump goes to the mount's actor as a new target sequence. Jump returns true for either
// row, so the mount's target code shows whether the id was usable, and an unknown id leaves the
// target as it was.
TEST_F(CharJumpTest, ARiderSetsItsMountsJumpInsteadOfJumping) {
    struct Case {
        const char* pcName;
        std::uint32_t uiMountJump;
        bool bBound;
    };
    const Case akCases[] = {
        {"a bound jump", kJumpStandStartId, true},
        {"an id the mount lacks", 777000, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        // A mount drawn from the rider's actor, with the take-off bound.
        ASSERT_NE(m_kChar.GetSequence(kJumpStandStartId), nullptr);
        m_kChar.m_kMount.m_spActor = m_spCharActor->Clone();
        ASSERT_NE(m_kChar.m_kMount.m_spActor, nullptr);
        // Taken before the jump, since the case with the unknown id expects exactly this code
        // afterwards.
        const std::uint32_t uiBefore = m_kChar.m_kMount.m_spActor->GetTargetCode();
        m_kChar.m_kMount.m_uiJumpId = kCase.uiMountJump;

        EXPECT_TRUE(m_kChar.Jump());
        EXPECT_EQ(m_kChar.m_kMount.m_spActor->GetTargetCode(),
                  kCase.bBound ? kCase.uiMountJump : uiBefore);
        EXPECT_FALSE(m_kChar.m_kJump.m_bStartRequested) << "the rider stays seated";
        m_kChar.m_kMount.Clear();
    }
}

TEST_F(CharJumpTest, ALostAnimatorShowsTheJumpErrorOnceThenTracesAndKeepsThePhase) {
    MessageBoxCapture kBoxes(IDOK);
    DebugOutputCapture kTrace;
    ASSERT_TRUE(m_kChar.Jump());
    Step();
    ASSERT_EQ(m_kChar.m_kJump.m_uiPhase, CharJump::kPhaseTakeOff);
    // The character loses its actor in the middle of the take-off. Step can still run, because it
    // updates the animator through the fixture's own reference.
    m_kChar.m_spActorManager = nullptr;

    for (std::uint32_t uiFrame = 0; uiFrame < 3; uiFrame++) {
        Step();
        EXPECT_EQ(m_kChar.m_kJump.m_uiPhase, CharJump::kPhaseTakeOff);
    }
    ASSERT_EQ(kBoxes.Calls().size(), 1u);
    EXPECT_EQ(kBoxes.Calls()[0].Text, "not Found Ani");
    EXPECT_EQ(kBoxes.Calls()[0].Caption, "Jump error");
    std::size_t uiTraces = 0;
    // The search resumes one character after each hit, so it counts every occurrence. Three frames
    // ran without an actor: the first showed the box and the other two wrote a trace each, which
    // gives 2.
    for (std::size_t uiAt = kTrace.Text().find("Jump error"); uiAt != std::string::npos;
         uiAt = kTrace.Text().find("Jump error", uiAt + 1)) {
        uiTraces++;
    }
    EXPECT_EQ(uiTraces, 2u) << "the later frames are traced";
    m_kChar.m_spActorManager = m_spCharActor;
}
