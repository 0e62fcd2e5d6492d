/*
 * Tests how a time controller turns application time into a time within its key range, when it
 * skips an update, and how it is linked to the object it drives. Each ComputeScaledTime call adds
 * the time passed since the previous one, multiplied by the frequency, to a running time, then
 * loops, mirrors or clamps the result, so the order of calls matters. An object holds references
 * to its controllers as a chain with the newest at the head, while the tests read the way back
 * through GetTarget. Later parts cover comparison, cloning and the debug text.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cfloat>
#include <string>
#include <vector>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiTimeController.h"
#include "engine/core/object/tests/ObjectTestClasses.h"

namespace {

TEST(NiTimeController, NewControllerIsActiveClampedAndUnstarted) {
    NiRefPtr<TestController> spController = new TestController;
    // The value is CLAMP (0x04) plus the active bit (0x08).
    EXPECT_EQ(spController->GetFlags(), 0x000C);
    EXPECT_EQ(spController->GetAnimType(), NiTimeController::APP_TIME);
    EXPECT_EQ(spController->GetCycleType(), NiTimeController::CLAMP);
    EXPECT_TRUE(spController->GetActive());
    EXPECT_FALSE(spController->GetPlayBackwards());
    EXPECT_EQ(spController->GetFrequency(), 1.0f);
    EXPECT_EQ(spController->GetPhase(), 0.0f);
    // The low key starts above the high one, so the range is unset until both are given.
    EXPECT_EQ(spController->GetLoKeyTime(), FLT_MAX);
    EXPECT_EQ(spController->GetHiKeyTime(), -FLT_MAX);
    EXPECT_EQ(spController->GetStartTime(), -FLT_MAX);
    EXPECT_EQ(spController->GetLastTime(), -FLT_MAX);
    EXPECT_TRUE(spController->GetCompareScaledTime());
    EXPECT_FALSE(spController->GetForceUpdate());
    EXPECT_EQ(spController->GetTarget(), nullptr);
    EXPECT_EQ(spController->GetChainLength(), 1u);
}

TEST(NiTimeController, FlagAccessorsTouchOnlyTheirBits) {
    NiRefPtr<TestController> spController = new TestController;
    // Sets a bit that none of the accessors below owns; it has to survive them all.
    spController->SetFlags(0x0020);
    spController->SetCycleType(NiTimeController::REVERSE);
    spController->SetAnimType(NiTimeController::APP_INIT);
    spController->SetPlayBackwards(true);
    spController->SetActive(true);
    // The sum is 0x20 from above, 0x08 for active, 0x02 for REVERSE, and 0x01 and 0x10 for
    // APP_INIT and backwards play.
    EXPECT_EQ(spController->GetFlags(), 0x003B);
    spController->SetCycleType(NiTimeController::LOOP);
    spController->SetActive(false);
    // LOOP is zero in the cycle bits, so REVERSE (0x02) and active (0x08) go and 0x31 remains.
    EXPECT_EQ(spController->GetFlags(), 0x0031);
    // Sets both cycle bits at once, a pattern that neither REVERSE nor CLAMP has by itself; it
    // reads back as CLAMP.
    spController->SetFlags(0x0006);
    EXPECT_EQ(spController->GetCycleType(), NiTimeController::CLAMP);
}

// ---- scaled time ----

struct ScaledCase {
    // Also becomes the end of the test's name, so labels must be unique within their suite and
    // hold just letters, digits and underscores.
    const char* pcLabel;
    NiTimeController::CycleType eCycle;
    float fLo;
    float fHi;
    float fPhase;
    bool bBackwards;
    float fTime;
    float fExpected;
};

// Parameters print as their labels, so that test names stay the same from run to run.
void PrintTo(const ScaledCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class NiTimeControllerScaled : public ::testing::TestWithParam<ScaledCase> {};

// With APP_TIME, frequency 1 and a first update at t, the running time before the key range
// is t + phase.
TEST_P(NiTimeControllerScaled, MapsTheFirstUpdateIntoTheKeyRange) {
    const ScaledCase& kCase = GetParam();
    // Each case gets a new controller, because an earlier update would leave a running time and
    // the next would add a delta to it.
    NiRefPtr<TestController> spController = new TestController;
    spController->SetCycleType(kCase.eCycle);
    spController->SetLoKeyTime(kCase.fLo);
    spController->SetHiKeyTime(kCase.fHi);
    spController->SetPhase(kCase.fPhase);
    // Backwards play mirrors the mapped time within the range, as low plus high minus time: 3 in
    // 0..10 becomes 7. In 2..6, 7 loops to 3, whose mirror is 5.
    spController->SetPlayBackwards(kCase.bBackwards);
    EXPECT_FLOAT_EQ(spController->ComputeScaledTime(kCase.fTime), kCase.fExpected);
}

// Looping keeps the remainder past the low key: in 2..6, 7 is 5 past it, which leaves 1 and gives
// 3, and 1 is one below it and wraps to 5. With phase 10, time 1 counts as 11 and gives 3. REVERSE
// runs up and then down, a period of 8 for 0..4: 5 is on the way down at 3, 9 is back on the way
// up at 1, and -1 mirrors to 1. An empty range has no length to divide by and must give its single
// key.
INSTANTIATE_TEST_SUITE_P(
    Cycles, NiTimeControllerScaled,
    ::testing::Values(
        ScaledCase{"LoopAbove", NiTimeController::LOOP, 2, 6, 0, false, 7, 3},
        ScaledCase{"LoopBelow", NiTimeController::LOOP, 2, 6, 0, false, 1, 5},
        ScaledCase{"LoopInside", NiTimeController::LOOP, 2, 6, 0, false, 4.5f, 4.5f},
        ScaledCase{"LoopByPhase", NiTimeController::LOOP, 2, 6, 10, false, 1, 3},
        ScaledCase{"ReverseOut", NiTimeController::REVERSE, 0, 4, 0, false, 5, 3},
        ScaledCase{"ReverseBack", NiTimeController::REVERSE, 0, 4, 0, false, 9, 1},
        ScaledCase{"ReverseAtEnd", NiTimeController::REVERSE, 0, 4, 0, false, 4, 4},
        ScaledCase{"ReverseNegative", NiTimeController::REVERSE, 0, 4, 0, false, -1, 1},
        ScaledCase{"ClampAbove", NiTimeController::CLAMP, 0, 10, 0, false, 14, 10},
        ScaledCase{"ClampBelow", NiTimeController::CLAMP, 0, 10, -5, false, 2, 0},
        ScaledCase{"Backwards", NiTimeController::CLAMP, 0, 10, 0, true, 3, 7},
        ScaledCase{"BackwardsLoop", NiTimeController::LOOP, 2, 6, 0, true, 7, 5},
        ScaledCase{"EmptyRangeLoop", NiTimeController::LOOP, 5, 5, 0, false, 12, 5},
        ScaledCase{"EmptyRangeReverse", NiTimeController::REVERSE, 5, 5, 0, false, 12, 5}),
    [](const ::testing::TestParamInfo<ScaledCase>& kInfo) { return kInfo.param.pcLabel; });

struct SequenceCase {
    const char* pcLabel;
    NiTimeController::AnimType eAnim;
    float fFrequency;
    float fStart;
    // Runs in step with kScaled: each entry there is the result expected for the time at the same
    // index.
    std::vector<float> kTimes;
    std::vector<float> kScaled;
};

// Parameters print as their labels, so that test names stay the same from run to run.
void PrintTo(const SequenceCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class NiTimeControllerSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(NiTimeControllerSequence, AccumulatesScaledDeltas) {
    const SequenceCase& kCase = GetParam();
    NiRefPtr<TestController> spController = new TestController;
    spController->SetAnimType(kCase.eAnim);
    spController->SetFrequency(kCase.fFrequency);
    spController->SetLoKeyTime(0.0f);
    spController->SetHiKeyTime(10.0f);
    // Comes after SetAnimType because the type decides what a start time means: APP_INIT counts
    // from its start, APP_TIME follows the application clock.
    spController->Start(kCase.fStart);
    std::vector<float> kScaled;
    for (float fTime : kCase.kTimes) {
        // Each call moves the running time on, so it is made exactly once per entry and in order.
        kScaled.push_back(spController->ComputeScaledTime(fTime));
    }
    // Compared without a tolerance, since all the values involved are exact as floats.
    EXPECT_EQ(kScaled, kCase.kScaled);
}

// At frequency 2, the times 1, 3 and 7 add 2, 4 and 8; the running time of 14 is then clamped to
// 10. An APP_INIT controller gives 0 on its first update even when that comes after the start:
// started at 20 and first updated at 21, it stands at 0, and time 25 adds 4 times 0.5, which is 2.
INSTANTIATE_TEST_SUITE_P(
    Runs, NiTimeControllerSequence,
    ::testing::Values(
        SequenceCase{
            "FrequencyTwoClamped", NiTimeController::APP_TIME, 2, 0, {1, 3, 7}, {2, 6, 10}},
        SequenceCase{"AppInitFromStart", NiTimeController::APP_INIT, 1, 100, {100, 101}, {0, 1}},
        SequenceCase{"AppInitHalfSpeed", NiTimeController::APP_INIT, 0.5f, 20, {21, 25}, {0, 2}},
        SequenceCase{"AppTimeIgnoresStart", NiTimeController::APP_TIME, 1, 100, {4, 5}, {4, 5}}),
    [](const ::testing::TestParamInfo<SequenceCase>& kInfo) { return kInfo.param.pcLabel; });

TEST(NiTimeController, StartAndStopRestartTheRunningTime) {
    NiRefPtr<TestController> spController = new TestController;
    spController->SetAnimType(NiTimeController::APP_INIT);
    spController->SetLoKeyTime(0.0f);
    spController->SetHiKeyTime(100.0f);
    spController->Start(10.0f);
    EXPECT_EQ(spController->GetStartTime(), 10.0f);
    // The first update after a start sets the base, so the next one at 13 gives 3.
    spController->ComputeScaledTime(10.0f);
    EXPECT_EQ(spController->ComputeScaledTime(13.0f), 3.0f);

    spController->Stop();
    EXPECT_FALSE(spController->GetActive());
    EXPECT_EQ(spController->GetStartTime(), -FLT_MAX);
    EXPECT_EQ(spController->GetLastTime(), -FLT_MAX);
    // Stop cleared the last time, so this start counts from zero again and does not go on from 3.
    spController->Start(50.0f);
    EXPECT_TRUE(spController->GetActive());
    EXPECT_EQ(spController->ComputeScaledTime(50.0f), 0.0f);
    EXPECT_EQ(spController->ComputeScaledTime(52.0f), 2.0f);

    // An APP_TIME controller keeps its start time across a stop.
    NiRefPtr<TestController> spAppTime = new TestController;
    // Start was not called here; the first update itself records 3 as the start time.
    spAppTime->ComputeScaledTime(3.0f);
    spAppTime->Stop();
    EXPECT_EQ(spAppTime->GetStartTime(), 3.0f);
}

TEST(NiTimeController, SkipsWhatWouldChangeNothing) {
    NiRefPtr<TestController> spController = new TestController;
    spController->SetLoKeyTime(0.0f);
    spController->SetHiKeyTime(10.0f);

    // Not a plain query: a call that is not skipped also stores the new time and scaled time,
    // which the later calls compare against.
    EXPECT_FALSE(spController->ShouldSkipUpdate(1.0f));
    EXPECT_TRUE(spController->ShouldSkipUpdate(1.0f)) << "the same time again";
    // Clamps to 10, which differs from the 1 before it, so the update runs.
    EXPECT_FALSE(spController->ShouldSkipUpdate(11.0f));
    EXPECT_EQ(spController->GetLastScaledTime(), 10.0f);
    // The application time is new, but it clamps to 10 again and the target would not change.
    EXPECT_TRUE(spController->ShouldSkipUpdate(12.0f)) << "clamped past its end";

    // The flag lasts for one update: the call below uses it up, and time 13 is then skipped as
    // clamped.
    spController->SetForceUpdate(true);
    EXPECT_FALSE(spController->ShouldSkipUpdate(12.0f)) << "forced, even at the same time";
    EXPECT_FALSE(spController->GetForceUpdate());
    EXPECT_TRUE(spController->ShouldSkipUpdate(13.0f));

    // Without the scaled comparison, a new application time is enough to run, although the result
    // is still 10.
    spController->SetCompareScaledTime(false);
    EXPECT_FALSE(spController->ShouldSkipUpdate(14.0f));

    spController->SetActive(false);
    // An inactive controller skips even when an update is forced.
    spController->SetForceUpdate(true);
    EXPECT_TRUE(spController->ShouldSkipUpdate(20.0f)) << "inactive";
}

TEST(NiTimeController, UpdateRunsOnlyWhenNotSkipped) {
    NiRefPtr<TestController> spController = new TestController;
    spController->SetLoKeyTime(0.0f);
    spController->SetHiKeyTime(2.0f);
    for (float fTime : {0.5f, 0.5f, 1.0f, 3.0f, 4.0f}) {
        spController->Update(fTime);
    }
    // The second 0.5 repeats the time, and 4 clamps to 2 just as 3 did. The record holds
    // application times, which is why it shows 3 and not 2.
    EXPECT_EQ(spController->m_kUpdates, (std::vector<float>{0.5f, 1.0f, 3.0f}));
}

// ---- targets and chains ----

TEST(NiTimeController, SetTargetToTheHolderChangesNothing) {
    NiRefPtr<TestObject> spObject = new TestObject;
    NiRefPtr<TestController> spController = new TestController;
    spObject->SetControllers(spController);
    const std::uint32_t uiCount = spController->GetRefCount();

    // The object already has this controller in its chain. Adding it again would raise the count
    // or make the controller its own next.
    spController->SetTarget(spObject);
    EXPECT_EQ(spController->GetTarget(), spObject);
    EXPECT_EQ(spObject->GetControllers(), spController);
    EXPECT_EQ(spController->GetNext(), nullptr);
    EXPECT_EQ(spController->GetRefCount(), uiCount);

    spController->SetTarget(spObject);
    EXPECT_EQ(spController->GetChainLength(), 1u);
    EXPECT_EQ(spController->GetRefCount(), uiCount);
}

TEST(NiTimeController, SetTargetMovesTheControllerBetweenChains) {
    NiRefPtr<TestObject> spFirst = new TestObject;
    NiRefPtr<TestObject> spSecond = new TestObject;
    NiRefPtr<TestController> spResident = new TestController;
    spResident->SetTarget(spSecond);

    // Held by a raw pointer on purpose, so the count of 1 below is the chain's own reference.
    TestController* pkController = new TestController;
    pkController->SetTarget(spFirst);
    EXPECT_EQ(pkController->GetRefCount(), 1u);
    EXPECT_EQ(spFirst->GetControllers(), pkController);

    // Leaving the first chain gives up the sole reference, so SetTarget has to keep the controller
    // alive until the second chain holds it. It goes in at the head, in front of the resident.
    pkController->SetTarget(spSecond);
    EXPECT_EQ(spFirst->GetControllers(), nullptr);
    EXPECT_EQ(spSecond->GetControllers(), pkController);
    EXPECT_EQ(pkController->GetNext(), spResident);
    EXPECT_EQ(pkController->GetRefCount(), 1u);

    // Detaching it from its only holder deletes it.
    const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
    // The pointer dangles after this call, so the checks below use the global object count and the
    // chain that remains.
    pkController->SetTarget(nullptr);
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive - 1);
    EXPECT_EQ(spSecond->GetControllers(), spResident);
}

TEST(NiTimeController, VertexControllerMarksItsTargetVolatile) {
    NiRefPtr<TestObject> spObject = new TestObject;
    NiRefPtr<TestController> spPlain = new TestController(false);
    spPlain->SetTarget(spObject);
    EXPECT_EQ(spObject->m_uiVolatileCalls, 0u);
    NiRefPtr<TestController> spVertex = new TestController(true);
    spVertex->SetTarget(spObject);
    EXPECT_EQ(spObject->m_uiVolatileCalls, 1u);
    // Setting the same target again must not mark it a second time.
    spVertex->SetTarget(spObject);
    EXPECT_EQ(spObject->m_uiVolatileCalls, 1u);
}

TEST(NiTimeController, StartAnimationsStartsTheWholeSubtree) {
    NiRefPtr<TestObject> spRoot = new TestObject;
    NiRefPtr<TestObject> spChild = new TestObject;
    NiRefPtr<TestObject> spGrandchild = new TestObject;
    NiRefPtr<TestObject> spOutside = new TestObject;
    // The null entry stands for an empty child slot, which the walk has to pass over.
    spRoot->m_kChildren = {spChild, nullptr};
    spChild->m_kChildren = {spGrandchild};

    std::vector<NiRefPtr<TestController>> kControllers;
    for (TestObject* pkObject :
         std::vector<TestObject*>{spRoot, spRoot, spChild, spGrandchild, spOutside}) {
        NiRefPtr<TestController> spController = new TestController;
        spController->SetAnimType(NiTimeController::APP_INIT);
        spController->SetTarget(pkObject);
        // Clears the active flag, so that being active below can come only from StartAnimations.
        spController->Stop();
        kControllers.push_back(spController);
    }

    NiTimeController::StartAnimations(spRoot, 4.0f);
    // A null root is accepted and starts nothing; the start times stay at 4.
    NiTimeController::StartAnimations(nullptr, 5.0f);
    for (std::size_t ui = 0; ui < 4; ui++) {
        EXPECT_TRUE(kControllers[ui]->GetActive()) << ui;
        EXPECT_EQ(kControllers[ui]->GetStartTime(), 4.0f) << ui;
    }
    // The last controller drives an object outside the tree and must stay stopped.
    EXPECT_FALSE(kControllers[4]->GetActive());
}

// ---- comparison, cloning, debug strings ----

struct EqualCase {
    const char* pcLabel;
    // Applied to one of two equal controllers; lambdas without captures convert to this plain
    // function pointer.
    void (*pfnChange)(TestController& kController, TestObject& kTarget);
    bool bEqual;
};

// Parameters print as their labels, so that test names stay the same from run to run.
void PrintTo(const EqualCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class NiTimeControllerEqual : public ::testing::TestWithParam<EqualCase> {};

TEST_P(NiTimeControllerEqual, ComparesPlayStateAndWhetherTargeted) {
    NiRefPtr<TestObject> spTargetA = new TestObject;
    NiRefPtr<TestObject> spTargetB = new TestObject;
    NiRefPtr<TestController> spA = new TestController;
    NiRefPtr<TestController> spB = new TestController;
    spA->SetTarget(spTargetA);
    spB->SetTarget(spTargetB);
    // The targets are different objects and the controllers still compare equal: what counts is
    // whether there is a target, not which one.
    ASSERT_TRUE(spA->IsEqual(spB));
    GetParam().pfnChange(*spB, *spTargetB);
    EXPECT_EQ(spA->IsEqual(spB), GetParam().bEqual);
    // Asked both ways round, since a check made from one side alone could miss a difference.
    EXPECT_EQ(spB->IsEqual(spA), GetParam().bEqual);
}

// Each of the first six cases changes one thing that has to break equality. The last one advances
// the running time, which is playback progress and does not take part. In the untargeted case the
// chain lets go of the controller, and the test's own pointer keeps it alive.
INSTANTIATE_TEST_SUITE_P(
    Fields, NiTimeControllerEqual,
    ::testing::Values(
        EqualCase{"Flags", [](TestController& k, TestObject&) { k.SetPlayBackwards(true); }, false},
        EqualCase{"Frequency", [](TestController& k, TestObject&) { k.SetFrequency(2); }, false},
        EqualCase{"Phase", [](TestController& k, TestObject&) { k.SetPhase(1); }, false},
        EqualCase{"LoKey", [](TestController& k, TestObject&) { k.SetLoKeyTime(0); }, false},
        EqualCase{"HiKey", [](TestController& k, TestObject&) { k.SetHiKeyTime(1); }, false},
        EqualCase{"Untargeted", [](TestController& k, TestObject&) { k.SetTarget(nullptr); },
                  false},
        EqualCase{"RunningTimeIgnored",
                  [](TestController& k, TestObject&) { k.ComputeScaledTime(5.0f); }, true}),
    [](const ::testing::TestParamInfo<EqualCase>& kInfo) { return kInfo.param.pcLabel; });

TEST(NiTimeController, OtherClassIsUnequal) {
    NiRefPtr<TestController> spPlain = new TestController;
    NiRefPtr<OtherTestController> spOther = new OtherTestController;
    // Both are newly made, so their class is what sets them apart.
    EXPECT_FALSE(spPlain->IsEqual(spOther));
    EXPECT_FALSE(spPlain->IsEqual(nullptr));
}

TEST(NiTimeController, CloneContinuesTheRunningTimeAndClonesTheChain) {
    NiRefPtr<TestObject> spTarget = new TestObject;
    NiRefPtr<TestController> spSecond = new TestController;
    // Attached first, so that it ends up behind spFirst, which goes in at the head; cloning
    // spFirst then has a next to follow.
    spSecond->SetTarget(spTarget);
    NiRefPtr<TestController> spFirst = new TestController;
    spFirst->SetTarget(spTarget);
    spFirst->SetFrequency(2.0f);
    spFirst->SetLoKeyTime(0.0f);
    spFirst->SetHiKeyTime(100.0f);
    // At frequency 2, these updates bring the running time to 2 and then 4.
    spFirst->ComputeScaledTime(1.0f);
    spFirst->ComputeScaledTime(2.0f);

    NiCloneContext kCloning;
    NiRefPtr<NiObject> spClone = spFirst->MakeClone(kCloning);
    // Borrowed from spClone, which has to stay in scope as long as this is used. The inner cast
    // takes the raw pointer out before the downcast.
    TestController* pkClone = static_cast<TestController*>(static_cast<NiObject*>(spClone));
    EXPECT_EQ(pkClone->GetAccumulatedTime(), spFirst->GetAccumulatedTime());
    EXPECT_EQ(pkClone->GetLastTime(), 2.0f);
    // Both go on from time 2 with a running time of 4 and reach 6; a clone that started afresh
    // would differ as soon as the running times did.
    EXPECT_EQ(pkClone->ComputeScaledTime(3.0f), spFirst->ComputeScaledTime(3.0f));
    ASSERT_NE(pkClone->GetNext(), nullptr);
    // The chain must be copied: sharing spSecond would put one controller into two chains.
    EXPECT_NE(pkClone->GetNext(), spSecond);
    // The target was not cloned in this run, so the chained clone drives nothing.
    EXPECT_EQ(pkClone->GetNext()->GetTarget(), nullptr);
    EXPECT_EQ(pkClone->GetTarget(), nullptr);
}

struct TypeTextCase {
    const char* pcLabel;
    NiTimeController::AnimType eAnim;
    NiTimeController::CycleType eCycle;
    const char* pcAnim;
    const char* pcCycle;
};

// Parameters print as their labels, so that test names stay the same from run to run.
void PrintTo(const TypeTextCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class NiTimeControllerTypeText : public ::testing::TestWithParam<TypeTextCase> {};

TEST_P(NiTimeControllerTypeText, DebugLinesNameTheTypes) {
    NiRefPtr<TestController> spController = new TestController;
    spController->SetAnimType(GetParam().eAnim);
    spController->SetCycleType(GetParam().eCycle);
    NiDebugStringArray kStrings;
    spController->GetDebugStrings(kStrings);
    const std::vector<std::string> kTexts = DebugTexts(kStrings);
    // The texts below are found by position, so adding or moving a debug line means changing this
    // count and the indexes 11 and 12.
    ASSERT_EQ(kTexts.size(), 15u);
    EXPECT_EQ(kTexts[11], GetParam().pcAnim);
    EXPECT_EQ(kTexts[12], GetParam().pcCycle);
}

INSTANTIATE_TEST_SUITE_P(
    Types, NiTimeControllerTypeText,
    ::testing::Values(
        TypeTextCase{"AppTimeLoop", NiTimeController::APP_TIME, NiTimeController::LOOP,
                     "anim type = APP_TIME", "cycle type = LOOP"},
        TypeTextCase{"AppInitReverse", NiTimeController::APP_INIT, NiTimeController::REVERSE,
                     "anim type = APP_INIT", "cycle type = REVERSE"},
        TypeTextCase{"AppInitClamp", NiTimeController::APP_INIT, NiTimeController::CLAMP,
                     "anim type = APP_INIT", "cycle type = CLAMP"}),
    [](const ::testing::TestParamInfo<TypeTextCase>& kInfo) { return kInfo.param.pcLabel; });

} // namespace
