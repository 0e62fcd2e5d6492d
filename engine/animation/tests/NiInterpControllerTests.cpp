/*
 * Checks that interpolator controllers ask the right interpolator at the right time, apply what it
 * answers, and survive comparing, cloning and streaming. Recording test classes note the times
 * asked for and the values applied, so a test can compare the whole history after a run of
 * updates. The fixture registers loaders for these classes around each test, because files name
 * their classes as text. Streaming is covered by saving and reloading live objects, and by files
 * written field by field for chosen versions. The hand-written files pin the layout on both sides
 * of a version change, where one misplaced field would spoil the rest. Value-kind, update and
 * version rules run as tables of cases.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/animation/NiBlendBoolInterpolator.h"
#include "engine/animation/NiBlendFloatInterpolator.h"
#include "engine/animation/NiBlendPoint3Interpolator.h"
#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiColorInterpolator.h"
#include "engine/animation/NiCopyControllerTiming.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/animation/tests/ConstantTestInterpolator.h"
#include "engine/animation/tests/ControllerTestClasses.h"
#include "engine/core/object/NiColorExtraData.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/scene/NiNode.h"
#include "engine/startup/tests/SceneFileWriter.h"
#include "tools/animdata/AnimationSamples.h"

namespace {

using K = NiKeyLibrary;

// The last version before the manager-controlled byte appears. Its files also link the controller
// to key data in the place where newer files link to an interpolator, which is why the old
// key-data tests are written at this version.
constexpr std::uint32_t V103 = NiStreamVersion(10, 1, 0, 103);

// Runs the animation library with the test controllers loadable.
class InterpControllerTest : public AnimationTest {
protected:
    // The base libraries start first here and stop last in StopTestLibraries, so the test loaders
    // are added and removed only while the animation library is running.
    void StartTestLibraries() override {
        AnimationTest::StartTestLibraries();
        RegisterTestControllers();
        // RegisterTestControllers is paired with this extra loader because tests also save and
        // reload controllers that hold a constant interpolator; without it that class name in a
        // file could not be turned back into an object.
        NiLoaderRegistry::RegisterLoader(ConstantTestInterpolator::CLASS_NAME,
                                         ConstantTestInterpolator::CreateObject);
    }
    void StopTestLibraries() override {
        // Undoes the registrations in the reverse order of StartTestLibraries, so nothing of one
        // test stays registered for the next.
        NiLoaderRegistry::UnregisterLoader(ConstantTestInterpolator::CLASS_NAME);
        UnregisterTestControllers();
        AnimationTest::StopTestLibraries();
    }
};

// WriteTimeController
//   The time controller's fields: no next controller, the flags word, frequency 1, phase 0,
//   keys 0 to 4, and the target link.
void WriteTimeController(ByteBuilder& kBytes, std::uint16_t usFlags,
                         std::uint32_t uiTarget = NULL_LINK) {
    // The order and width of the calls are the file layout: a 4-byte link, the 2-byte flags word,
    // four floats for frequency, phase, low key and high key, then the 4-byte target link. Callers
    // append the fields of the derived class straight after it, so a field added or dropped here
    // moves everything that follows.
    kBytes.U32(NULL_LINK).U16(usFlags).Float(1.0f).Float(0.0f).Float(0.0f).Float(4.0f).U32(
        uiTarget);
}

// ToBytes
//   The finished file of kFile with object 0 as the only top-level object.
std::vector<std::uint8_t> ToBytes(SceneFile& kFile) {
    // The bytes are copied into a vector because callers use them more than once: first to load
    // the whole file, then to pass the same bytes to ExpectEveryCutFails.
    const ByteBuilder& kBuilt = kFile.Finish();
    return std::vector<std::uint8_t>(kBuilt.Data(), kBuilt.Data() + kBuilt.Size());
}

// Lines
//   The debug strings of pkObject as texts.
std::vector<std::string> Lines(NiObject* pkObject) {
    NiPtrArray<char*> kStrings;
    pkObject->GetDebugStrings(kStrings);
    std::vector<std::string> kLines;
    for (std::uint32_t ui = 0; ui < kStrings.GetSize(); ui++) {
        // Each text is copied into a std::string before the array is freed below, so the returned
        // lines do not point into released memory.
        kLines.emplace_back(kStrings.GetAt(ui));
    }
    NiFreeDebugStrings(kStrings);
    return kLines;
}

// IndexOf
//   The position of kLine in kLines; the size when it is missing.
std::size_t IndexOf(const std::vector<std::string>& kLines, const std::string& kLine) {
    // A search from the front that returns the first match. Because a missing line gives the size
    // and not an error, a caller has to compare the result with the size, or use a check that
    // cannot hold for it, before relying on the position.
    std::size_t ui = 0;
    while (ui < kLines.size() && kLines[ui] != kLine) {
        ui++;
    }
    return ui;
}

// ---- the interpolator controller and the single-interpolator slot ----

TEST_F(InterpControllerTest, TheManagerControlledFlagIsBitFiveAloneAndClearWhenMade) {
    NiRefPtr<TestFloatController> spController = new TestFloatController;
    EXPECT_FALSE(spController->GetManagerControlled());
    // A new controller already carries bits 2 and 3 (0x000C), so setting bit 5 (0x0020) must give
    // 0x002C and not 0x0020 alone.
    EXPECT_EQ(spController->GetFlags(), 0x000C);
    spController->SetManagerControlled(true);
    EXPECT_EQ(spController->GetFlags(), 0x002C);
    // 0x0013 has bits 0, 1 and 4 set. Bit 4 is the direct neighbour of the flag, so a getter with
    // a mask one bit too low would answer true here.
    spController->SetFlags(0x0013);
    EXPECT_FALSE(spController->GetManagerControlled());
    spController->SetFlags(0xFFFF);
    // Starting from a full word shows what else the setter touches: 0xFFFF without 0x0020 is
    // 0xFFDF, with the other fifteen bits still set.
    spController->SetManagerControlled(false);
    EXPECT_EQ(spController->GetFlags(), 0xFFDF);
}

TEST_F(InterpControllerTest, ASingleInterpolatorControllerIgnoresIndicesAndIDs) {
    NiRefPtr<ConstantTestInterpolator> spFirst = ConstantTestInterpolator::Float(1.0f);
    NiRefPtr<ConstantTestInterpolator> spSecond = ConstantTestInterpolator::Float(2.0f);
    NiRefPtr<TestFloatController> spController = new TestFloatController(spFirst);
    // One reference belongs to the local smart pointer and one to the controller, so the
    // controller shares ownership of the interpolator it was given.
    EXPECT_EQ(spFirst->GetRefCount(), 2u);

    EXPECT_EQ(spController->GetInterpolatorCount(), 1);
    // The cast gives the null entry the same type as the literals; a bare nullptr in this list
    // would stop the compiler from deducing one element type.
    for (const char* pcID : {"Anything", "", static_cast<const char*>(nullptr)}) {
        EXPECT_EQ(spController->FindInterpolatorIndex(pcID), 0);
    }
    EXPECT_EQ(spController->GetInterpolatorName(0), nullptr);
    EXPECT_EQ(spController->GetInterpolatorName(9), nullptr);
    EXPECT_EQ(spController->GetInterpolator(0), spFirst);
    // There is a single slot, so an index far out of range still answers the same interpolator and
    // not null. Code that loops over indices has to stop at GetInterpolatorCount and cannot wait
    // for a null.
    EXPECT_EQ(spController->GetInterpolator(42), spFirst);
    EXPECT_EQ(spController->GetControllerID(), nullptr);

    // Index 7 replaces the same slot that index 0 reads. The counts after it show the swap: the
    // first interpolator drops from 2 to 1 and the second rises from 1 to 2.
    spController->SetInterpolator(spSecond, 7);
    EXPECT_EQ(spController->GetInterpolator(0), spSecond);
    EXPECT_EQ(spFirst->GetRefCount(), 1u);
    EXPECT_EQ(spSecond->GetRefCount(), 2u);
    spController->SetInterpolator(nullptr);
    EXPECT_EQ(spController->GetInterpolator(), nullptr);
    EXPECT_EQ(spSecond->GetRefCount(), 1u);
}

// One row of the ResetKeyTimeRange table. The label doubles as the test's name suffix, so it has
// to be unique in its table and made of letters, digits or underscores.
struct KeyRangeCase {
    const char* pcLabel;
    bool bManagerControlled;
    bool bInterpolator;
    float fExpectedLo;
    float fExpectedHi;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// the case type. Without it a failing case would be printed as raw bytes.
void PrintTo(const KeyRangeCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

// The parameter interface is added in a derived class, so the plain TEST_F tests can go on using
// InterpControllerTest without a parameter.
class ResetKeyTimeRangeTest : public InterpControllerTest,
                              public ::testing::WithParamInterface<KeyRangeCase> {};

// The controller starts with keys 7 to 9; its interpolator answers 1 to 4.
TEST_P(ResetKeyTimeRangeTest, TakesTheInterpolatorsRangeUnlessManagerControlled) {
    const KeyRangeCase& kCase = GetParam();
    NiRefPtr<ConstantTestInterpolator> spInterp = ConstantTestInterpolator::Float(0.0f);
    spInterp->m_fBeginKey = 1.0f;
    spInterp->m_fEndKey = 4.0f;
    // The cast is needed because the two branches of the conditional must share a type, and a
    // smart pointer and nullptr leave the choice unclear. The null branch builds a controller with
    // an empty slot.
    NiRefPtr<TestFloatController> spController = new TestFloatController(
        kCase.bInterpolator ? static_cast<NiInterpolator*>(spInterp) : nullptr);
    // 7 to 9 shares no value with the interpolator's 1 to 4 or with the cleared range 0 to 0, so
    // the result tells the three outcomes apart: kept, taken over or reset.
    spController->SetLoKeyTime(7.0f);
    spController->SetHiKeyTime(9.0f);
    spController->SetManagerControlled(kCase.bManagerControlled);
    spController->ResetKeyTimeRange();
    EXPECT_EQ(spController->GetLoKeyTime(), kCase.fExpectedLo);
    EXPECT_EQ(spController->GetHiKeyTime(), kCase.fExpectedHi);
}

// A free controller takes 1 to 4 from its interpolator, or falls back to 0 to 0 when it has none.
// A managed one returns with 7 to 9 in both cases, so for it the call never reads the
// interpolator's range nor clears its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResetKeyTimeRangeTest,
    ::testing::Values(KeyRangeCase{"FreeWithInterpolator", false, true, 1.0f, 4.0f},
                      KeyRangeCase{"FreeWithoutInterpolator", false, false, 0.0f, 0.0f},
                      KeyRangeCase{"ManagedWithInterpolator", true, true, 7.0f, 9.0f},
                      KeyRangeCase{"ManagedWithoutInterpolator", true, false, 7.0f, 9.0f}),
    [](const ::testing::TestParamInfo<KeyRangeCase>& kInfo) { return kInfo.param.pcLabel; });

TEST_F(InterpControllerTest, EnsureTimeRangeAddsRangeEndKeysToTheInterpolator) {
    NiRefPtr<ConstantTestInterpolator> spInterp = ConstantTestInterpolator::Float(0.0f);
    NiRefPtr<TestFloatController> spController = new TestFloatController(spInterp);
    spController->EnsureTimeRange(0.5f, 2.5f);
    // The recording interpolator must receive exactly the two ends that were passed, low end
    // first.
    EXPECT_EQ(spInterp->m_kRangeEnds, (std::vector<float>{0.5f, 2.5f}));

    // Real keys: a float interpolator over keys 1 to 2 gains keys at 0 and 3.
    NiRefPtr<NiObject> spData = MakeSampleFloatData(K::LINKEY);
    NiRefPtr<NiFloatInterpolator> spKeyed =
        new NiFloatInterpolator(NiDynamicCast<NiFloatData>(spData));
    spController->SetInterpolator(spKeyed);
    // The count is read before the call, so the test depends on the growth and not on how many
    // keys the sample data happens to hold.
    const std::uint32_t uiBefore = spKeyed->GetKeyCount(0);
    spController->EnsureTimeRange(-1.0f, 5.0f);
    EXPECT_EQ(spKeyed->GetKeyCount(0), uiBefore + 2);

    // An empty slot makes the call a no-op. There is no expectation to check; the test passes by
    // returning.
    spController->SetInterpolator(nullptr);
    spController->EnsureTimeRange(0.0f, 1.0f);
}

// ---- the update pattern ----

struct UpdateCase {
    const char* pcLabel;
    // When set, the update takes the managed path, which ignores both the active flag and the
    // repeated-time check.
    bool bManagerControlled;
    bool bActive;
    // Makes the interpolator demand to be asked at every update, even if the controller is
    // inactive or its scaled time has not moved.
    bool bForces;
    // Makes the interpolator report that it has no value, so being asked and being applied can be
    // counted apart.
    bool bFails;
    // The application times passed to Update, in order. The order matters because the controller
    // remembers its last scaled time from one call to the next.
    std::vector<float> kTimes;
    // The times the interpolator was asked for, and how many values were applied.
    std::vector<float> kAsked;
    // Only the count is stored, because each applied value must be the interpolator's constant
    // 3.5.
    std::size_t uiApplied;
};

void PrintTo(const UpdateCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class UpdatePatternTest : public InterpControllerTest,
                          public ::testing::WithParamInterface<UpdateCase> {};

// A controller with keys 0 to 10 (CLAMP) over a constant interpolator.
TEST_P(UpdatePatternTest, AsksTheInterpolatorWhenTheUpdateIsDue) {
    const UpdateCase& kCase = GetParam();
    NiRefPtr<ConstantTestInterpolator> spInterp = ConstantTestInterpolator::Float(3.5f);
    spInterp->m_bForces = kCase.bForces;
    spInterp->m_bFails = kCase.bFails;
    NiRefPtr<TestFloatController> spController = new TestFloatController(spInterp);
    // The range must be set by hand, since giving the controller an interpolator does not do it.
    // With clamping it turns times past 10 into 10, which the cases with 11, 12 and 13 rely on.
    spController->SetLoKeyTime(0.0f);
    spController->SetHiKeyTime(10.0f);
    spController->SetManagerControlled(kCase.bManagerControlled);
    spController->SetActive(kCase.bActive);
    for (float fTime : kCase.kTimes) {
        spController->Update(fTime);
    }
    EXPECT_EQ(spInterp->m_kTimes, kCase.kAsked);
    EXPECT_EQ(spController->m_kApplied.size(), kCase.uiApplied);
    // This loop has nothing to check when no value was applied, so the size comparison before it
    // is what catches a missing or surplus call.
    for (float fValue : spController->m_kApplied) {
        EXPECT_EQ(fValue, 3.5f);
    }
}

// In the first case the second 1.0 is skipped as a repeat, 12 clamps to 10 and is asked for, and
// 13 clamps to 10 again and is skipped: five updates, three requests. With a forcing interpolator
// the same clamping gives 3, 3, 10, 10, because repeats no longer count. A managed controller
// passes -FLT_MAX in place of a time at every update, repeated or not. A failing interpolator is
// still asked at 1 and 2, but nothing is applied.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdatePatternTest,
    ::testing::Values(
        UpdateCase{"FreeSkipsRepeatedAndClampedTimes",
                   false,
                   true,
                   false,
                   false,
                   {1.0f, 1.0f, 2.0f, 12.0f, 13.0f},
                   {1.0f, 2.0f, 10.0f},
                   3},
        UpdateCase{"ManagerControlledPassesMinusFltMax",
                   true,
                   true,
                   false,
                   false,
                   {1.0f, 1.0f, 2.0f},
                   {-FLT_MAX, -FLT_MAX, -FLT_MAX},
                   3},
        UpdateCase{
            "ManagerControlledEvenWhenInactive", true, false, false, false, {5.0f}, {-FLT_MAX}, 1},
        UpdateCase{"InactiveSkips", false, false, false, false, {1.0f, 2.0f}, {}, 0},
        // An inactive controller computes no scaled time: the last one (none yet) is passed.
        UpdateCase{"ForcesUpdateOverridesInactive",
                   false,
                   false,
                   true,
                   false,
                   {1.0f, 2.0f},
                   {-FLT_MAX, -FLT_MAX},
                   2},
        UpdateCase{"ForcesUpdateOverridesTheSameTime",
                   false,
                   true,
                   true,
                   false,
                   {3.0f, 3.0f, 11.0f, 12.0f},
                   {3.0f, 3.0f, 10.0f, 10.0f},
                   4},
        UpdateCase{
            "FailedValuesAreNotApplied", false, true, false, true, {1.0f, 2.0f}, {1.0f, 2.0f}, 0}),
    [](const ::testing::TestParamInfo<UpdateCase>& kInfo) { return kInfo.param.pcLabel; });

TEST_F(InterpControllerTest, AControllerWithoutInterpolatorDoesNothing) {
    NiRefPtr<TestFloatController> spController = new TestFloatController;
    // Managed and free updates take different paths to the interpolator, so each one is run with
    // an empty slot.
    spController->SetManagerControlled(true);
    spController->Update(1.0f);
    spController->SetManagerControlled(false);
    spController->Update(2.0f);
    EXPECT_TRUE(spController->m_kApplied.empty());
}

// ---- the value-kind bases ----

TEST_F(InterpControllerTest, ValueKindBasesMakePosesFromTheirTargets) {
    NiRefPtr<TestFloatController> spFloat = new TestFloatController;
    spFloat->m_kTargetValue = 0.25f;
    // The pose captures the target's value at the time of this call. The index 3 changes nothing,
    // as the controller has a single slot.
    NiInterpolatorPtr spFloatPose = spFloat->MakePoseInterpolator(3);
    // The dynamic cast answers null for any other class, so this proves the kind of the pose. It
    // is an ASSERT because the next check calls through the pointer.
    ASSERT_NE(NiDynamicCast<NiFloatInterpolator>(spFloatPose), nullptr);
    float fValue = 0.0f;
    // A pose has no keys, so it must answer the same value at an arbitrary time such as 5.
    EXPECT_TRUE(spFloatPose->UpdateFloat(5.0f, nullptr, fValue));
    EXPECT_EQ(fValue, 0.25f);

    NiRefPtr<TestPoint3Controller> spPoint = new TestPoint3Controller;
    spPoint->m_kTargetValue = NiPoint3(1.0f, -2.0f, 3.0f);
    NiInterpolatorPtr spPointPose = spPoint->MakePoseInterpolator();
    ASSERT_NE(NiDynamicCast<NiPoint3Interpolator>(spPointPose), nullptr);
    NiPoint3 kPoint;
    EXPECT_TRUE(spPointPose->UpdatePoint3(5.0f, nullptr, kPoint));
    EXPECT_EQ(kPoint, NiPoint3(1.0f, -2.0f, 3.0f));

    NiRefPtr<TestBoolController> spBool = new TestBoolController;
    for (bool bTarget : {true, false}) {
        spBool->m_kTargetValue = bTarget;
        NiInterpolatorPtr spBoolPose = spBool->MakePoseInterpolator();
        ASSERT_NE(NiDynamicCast<NiBoolInterpolator>(spBoolPose), nullptr);
        // Starts as the opposite of the expected answer, so the check fails if UpdateBool returns
        // true without writing its result.
        bool bValue = !bTarget;
        EXPECT_TRUE(spBoolPose->UpdateBool(5.0f, nullptr, bValue));
        EXPECT_EQ(bValue, bTarget);
    }
}

TEST_F(InterpControllerTest, PoseFromTargetSetsThePoseOfItsOwnKindOnly) {
    NiRefPtr<TestFloatController> spFloat = new TestFloatController;
    spFloat->m_kTargetValue = 6.0f;
    NiRefPtr<NiObject> spData = MakeSampleFloatData(K::LINKEY);
    NiRefPtr<NiFloatInterpolator> spKeyed =
        new NiFloatInterpolator(NiDynamicCast<NiFloatData>(spData));
    // Posing acts on an interpolator that already has keys, which is the harder case: were the
    // keys to stay, the update at 0.5 below would answer from them and not the 6.0 of the target.
    spFloat->PoseFromTarget(spKeyed, 0);
    EXPECT_EQ(spKeyed->GetKeyCount(0), 0u) << "the pose drops the keys";
    float fValue = 0.0f;
    EXPECT_TRUE(spKeyed->UpdateFloat(0.5f, nullptr, fValue));
    EXPECT_EQ(fValue, 6.0f);

    // Another kind of interpolator, and null, are left alone.
    NiRefPtr<ConstantTestInterpolator> spOther = ConstantTestInterpolator::Float(1.0f);
    // The constant interpolator does deliver floats, yet it is left at 1.0. So the choice goes by
    // the interpolator's class and not by the kind of value it supports.
    spFloat->PoseFromTarget(spOther, 0);
    EXPECT_EQ(spOther->m_fFloat, 1.0f);
    spFloat->PoseFromTarget(nullptr, 0);
    // This interpolator is used twice on purpose: the float controller must leave it at (1, 1, 1),
    // and the point controller below must then change it to (4, 5, 6).
    NiRefPtr<NiPoint3Interpolator> spPoint = new NiPoint3Interpolator(NiPoint3(1, 1, 1));
    spFloat->PoseFromTarget(spPoint, 0);
    NiPoint3 kPoint;
    EXPECT_TRUE(spPoint->UpdatePoint3(0.0f, nullptr, kPoint));
    EXPECT_EQ(kPoint, NiPoint3(1, 1, 1));

    NiRefPtr<TestPoint3Controller> spPointController = new TestPoint3Controller;
    spPointController->m_kTargetValue = NiPoint3(4, 5, 6);
    spPointController->PoseFromTarget(spPoint, 0);
    EXPECT_TRUE(spPoint->UpdatePoint3(1.0f, nullptr, kPoint));
    EXPECT_EQ(kPoint, NiPoint3(4, 5, 6));

    NiRefPtr<TestBoolController> spBoolController = new TestBoolController;
    spBoolController->m_kTargetValue = true;
    // The explicit byte type keeps the zero from also matching a pointer parameter. The pose
    // starts as false, so the true read back at the end can come only from the target.
    NiRefPtr<NiBoolInterpolator> spBool = new NiBoolInterpolator(std::uint8_t{0});
    spBoolController->PoseFromTarget(spBool, 0);
    bool bValue = false;
    EXPECT_TRUE(spBool->UpdateBool(1.0f, nullptr, bValue));
    EXPECT_TRUE(bValue);
}

// One row for each value kind. It holds a function that makes the controller and not the
// controller itself, because the table is built before a fixture has started the libraries; the
// object is then made inside the test body.
struct BlendCase {
    const char* pcLabel;
    std::function<NiRefPtr<NiInterpController>()> m_fnMake;
    const NiTypeRecord* pkBlendType;
    std::function<bool(NiInterpolator*)> m_fnSupports;
};

void PrintTo(const BlendCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class ValueKindBlendTest : public InterpControllerTest,
                           public ::testing::WithParamInterface<BlendCase> {};

TEST_P(ValueKindBlendTest, MakesItsBlendAndAcceptsItsKind) {
    const BlendCase& kCase = GetParam();
    NiRefPtr<NiInterpController> spController = kCase.m_fnMake();
    // Each mix of the two flags is tried. The manager flag must reach the blend, while the
    // accumulate flag must not change which class is made.
    for (bool bAccumulate : {false, true}) {
        for (bool bManager : {false, true}) {
            NiRefPtr<NiBlendInterpolator> spBlend =
                spController->MakeBlendInterpolator(2, bManager, bAccumulate, 0.125f, 3);
            ASSERT_NE(spBlend, nullptr);
            // Comparing type records demands the exact class, where a dynamic cast would also let
            // a derived one pass.
            EXPECT_EQ(spBlend->GetTypeRecord(), kCase.pkBlendType) << "accumulate is not used";
            EXPECT_EQ(spBlend->GetManagerControlled(), bManager);
            // 0.125 is a power of two and so exact in a float, which allows a plain equality
            // check. The array size 3 differs from the first argument 2, so mixing up the two
            // would show.
            EXPECT_EQ(spBlend->GetWeightThreshold(), 0.125f);
            EXPECT_EQ(spBlend->GetArraySize(), 3);
            // The blend has to be accepted by the controller that made it, since it is meant to
            // sit in the same slot as an ordinary interpolator.
            EXPECT_TRUE(spController->AcceptsInterpolator(spBlend, 0));
        }
    }
    EXPECT_FALSE(spController->AcceptsInterpolator(nullptr, 0));
    // Each interpolator of the sample set is accepted exactly when it delivers the kind.
    for (const KeyDataSample& kSample : KeyInterpolatorSamples()) {
        NiRefPtr<NiObject> spObject = kSample.m_fnMake();
        NiInterpolator* pkInterp = NiDynamicCast<NiInterpolator>(spObject);
        ASSERT_NE(pkInterp, nullptr);
        // Comparing the two answers catches errors both ways: a sample of the right kind that is
        // refused, and one of another kind that is let in. The label is streamed out because many
        // samples go through this one line.
        EXPECT_EQ(spController->AcceptsInterpolator(pkInterp, 0), kCase.m_fnSupports(pkInterp))
            << kSample.m_kLabel;
    }
}

// Each factory names its return type, so the new controller is owned at once and the lambda
// matches the std::function field. The support test is passed in as a lambda too, which lets one
// test body serve the three kinds.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ValueKindBlendTest,
    ::testing::Values(
        BlendCase{"Float", [] { return NiRefPtr<NiInterpController>(new TestFloatController); },
                  NiBlendFloatInterpolator::GetStaticTypeRecord(),
                  [](NiInterpolator* pkI) { return pkI->IsFloatValueSupported(); }},
        BlendCase{"Point3", [] { return NiRefPtr<NiInterpController>(new TestPoint3Controller); },
                  NiBlendPoint3Interpolator::GetStaticTypeRecord(),
                  [](NiInterpolator* pkI) { return pkI->IsPoint3ValueSupported(); }},
        BlendCase{"Bool", [] { return NiRefPtr<NiInterpController>(new TestBoolController); },
                  NiBlendBoolInterpolator::GetStaticTypeRecord(),
                  [](NiInterpolator* pkI) { return pkI->IsBoolValueSupported(); }}),
    [](const ::testing::TestParamInfo<BlendCase>& kInfo) { return kInfo.param.pcLabel; });

// ---- comparison, cloning, debug strings, streaming ----

TEST_F(InterpControllerTest, EqualityComparesTheInterpolators) {
    // The two interpolators are separate objects with the same value, so the equality below has to
    // compare their content and not their addresses.
    NiRefPtr<TestFloatController> spA = new TestFloatController(ConstantTestInterpolator::Float(1));
    NiRefPtr<TestFloatController> spB = new TestFloatController(ConstantTestInterpolator::Float(1));
    NiRefPtr<TestFloatController> spNone = new TestFloatController;
    NiRefPtr<TestFloatController> spOtherNone = new TestFloatController;
    EXPECT_TRUE(spA->IsEqual(spB));
    EXPECT_TRUE(spNone->IsEqual(spOtherNone));
    // Tried in both directions, because the empty slot is then once on the calling side and once
    // on the argument side, and neither may be followed as a pointer.
    EXPECT_FALSE(spA->IsEqual(spNone));
    EXPECT_FALSE(spNone->IsEqual(spA));
    spB->SetInterpolator(ConstantTestInterpolator::Float(2));
    EXPECT_FALSE(spA->IsEqual(spB));
    // The value goes back to 1 first, so that the manager flag is the only difference left.
    spB->SetInterpolator(ConstantTestInterpolator::Float(1));
    spB->SetManagerControlled(true);
    EXPECT_FALSE(spA->IsEqual(spB)) << "the flags word differs";
}

TEST_F(InterpControllerTest, ACloneDrivesTheTargetsCloneWithAClonedInterpolator) {
    NiRefPtr<NiNode> spNode = new NiNode;
    NiRefPtr<ConstantTestInterpolator> spInterp = ConstantTestInterpolator::Float(2.0f);
    NiRefPtr<TestFloatController> spController = new TestFloatController(spInterp);
    // Attaching the controller to the node is what makes the clone below include it, since it is
    // the node that gets cloned and not the controller.
    spController->SetTarget(spNode);

    NiRefPtr<NiNode> spCloneNode = NiDynamicCast<NiNode>(spNode->Clone());
    ASSERT_NE(spCloneNode, nullptr);
    TestFloatController* pkClone =
        NiDynamicCast<TestFloatController>(spCloneNode->GetControllers());
    ASSERT_NE(pkClone, nullptr);
    // The copied controller must point at the new node; one still aimed at the original would
    // animate the wrong object.
    EXPECT_EQ(pkClone->GetTarget(), spCloneNode);
    ASSERT_NE(pkClone->GetInterpolator(), nullptr);
    // A different object that is still equal in content, so later changes to one interpolator do
    // not show up in the other.
    EXPECT_NE(pkClone->GetInterpolator(), spInterp);
    EXPECT_TRUE(pkClone->IsEqual(spController));
}

TEST_F(InterpControllerTest, DebugStringsNameTheFlagThenTheInterpolator) {
    NiRefPtr<TestFloatController> spController =
        new TestFloatController(ConstantTestInterpolator::Float(2.0f));
    spController->SetManagerControlled(true);
    const std::vector<std::string> kLines = Lines(spController);
    const std::size_t uiFlag = IndexOf(kLines, "IsManagerControlled = true");
    const std::size_t uiHeader = IndexOf(kLines, "--- NiSingleInterpController ---");
    const std::size_t uiInterp = IndexOf(kLines, "--- NiInterpolator ---");
    EXPECT_LT(IndexOf(kLines, "--- NiTimeController ---"), uiFlag);
    // The lines must be adjacent, which also proves that both exist: a missing flag line would
    // give the size, and no position lies past that.
    EXPECT_EQ(uiFlag + 1, uiHeader);
    EXPECT_LT(uiHeader, uiInterp);
    // Shows that the interpolator's header was found at all, as the ordering check before it would
    // also hold for a missing line.
    EXPECT_LT(uiInterp, kLines.size());
}

TEST_F(InterpControllerTest, ATestControllerRoundTripsWithItsInterpolator) {
    NiRefPtr<NiObject> spData = MakeSampleFloatData(K::BEZKEY);
    NiRefPtr<TestFloatController> spController =
        new TestFloatController(new NiFloatInterpolator(NiDynamicCast<NiFloatData>(spData)));
    spController->SetManagerControlled(true);
    // These bytes are compared with a second save of the loaded object. That catches a field which
    // is read and written differently but which IsEqual does not look at.
    const std::vector<std::uint8_t> kBytes = SaveToBytes(spController);
    NiRefPtr<NiObject> spLoaded = RoundTrip(spController);
    ASSERT_NE(spLoaded, nullptr);
    EXPECT_TRUE(spLoaded->IsEqual(spController));
    EXPECT_TRUE(NiDynamicCast<TestFloatController>(spLoaded)->GetManagerControlled());
    EXPECT_EQ(SaveToBytes(spLoaded), kBytes);
    ExpectEveryCutFails(kBytes);
}

TEST_F(InterpControllerTest, AnInterpolatorLinkToAnotherClassFailsTheLoad) {
    // The class list fixes the object numbers: 0 is the controller and 1 the float data, and the
    // links written below refer to those numbers.
    SceneFile kFile(NiObjectStream::WRITE_VERSION,
                    {TestFloatController::CLASS_NAME, "NiFloatData"});
    WriteTimeController(kFile.BeginObject(0).Bytes(), 0x000C);
    // Bytes() goes on writing into the object begun last, so this link follows the time
    // controller's fields, in the interpolator's place. It names object 1, which is key data and
    // no interpolator.
    kFile.Bytes().U32(1);
    // The data holds a key count of 0 and nothing more, which keeps the link to the wrong class as
    // the one thing under test.
    kFile.BeginObject(1).Bytes().U32(0);
    NiObjectStream kStream;
    EXPECT_FALSE(kFile.Load(kStream));
}

// ---- the manager-controlled byte of 10.1.0.104 to 10.1.0.108 ----

struct ManagerByteCase {
    const char* pcLabel;
    std::uint32_t uiVersion;
    // The word as stored. 0x002C has bit 5 set and 0x000C has it clear, so paired with an opposite
    // byte it shows which of the two decides.
    std::uint16_t usFlags;
    // An int, so that -1 stays distinct from the whole byte range 0 to 255.
    int iByte; // -1: the file has none
    bool bExpected;
};

void PrintTo(const ManagerByteCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class ManagerByteTest : public InterpControllerTest,
                        public ::testing::WithParamInterface<ManagerByteCase> {};

// A transform controller without target and interpolator (or, before 10.1.0.104, without key
// data); a byte read where there is none, or not read where there is one, shifts the rest of
// the file and fails the load.
TEST_P(ManagerByteTest, ComesFromItsOwnByteOnlyInThoseVersions) {
    const ManagerByteCase& kCase = GetParam();
    SceneFile kFile(kCase.uiVersion, {"NiTransformController"});
    ByteBuilder& kBytes = kFile.BeginObject(0).Bytes();
    WriteTimeController(kBytes, kCase.usFlags);
    if (kCase.iByte >= 0) {
        kBytes.U8(static_cast<std::uint8_t>(kCase.iByte));
    }
    kBytes.U32(NULL_LINK);
    const std::vector<std::uint8_t> kFileBytes = ToBytes(kFile);
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kFileBytes)) << kStream.GetErrorText();
    NiTransformController* pkController =
        NiDynamicCast<NiTransformController>(kStream.GetObjectAt(0));
    ASSERT_NE(pkController, nullptr);
    EXPECT_EQ(pkController->GetManagerControlled(), kCase.bExpected);
    // Only bits 0 to 4 are compared. Bit 5 is the manager flag, which may be rewritten while
    // loading and has its own check above.
    EXPECT_EQ(pkController->GetFlags() & 0x001F, kCase.usFlags & 0x001F);
    EXPECT_EQ(pkController->GetInterpolator(), nullptr);
    // One version with the byte is enough for the check of shortened files, as the layout is the
    // same across that range.
    if (kCase.uiVersion == NiStreamVersion(10, 1, 0, 106)) {
        ExpectEveryCutFails(kFileBytes);
    }
}

// 103 and 109 lie just outside the range that has the byte, and 104 and 108 are its ends. In 103
// the set bit of 0x002C is dropped, so the result is false. Inside the range the byte wins: 0x002C
// with byte 0 gives false, and 0x000C with byte 0x80 gives true. From 109 on the word itself
// counts, so 0x002C gives true and 0x000C false.
INSTANTIATE_TEST_SUITE_P(
    Versions, ManagerByteTest,
    ::testing::Values(
        ManagerByteCase{"V103ClearsTheFlagsBit", V103, 0x002C, -1, false},
        ManagerByteCase{"V104ByteSets", NiStreamVersion(10, 1, 0, 104), 0x000C, 1, true},
        ManagerByteCase{"V106ByteSets", NiStreamVersion(10, 1, 0, 106), 0x000C, 1, true},
        ManagerByteCase{"V106ZeroByteClearsTheFlagsBit", NiStreamVersion(10, 1, 0, 106), 0x002C, 0,
                        false},
        ManagerByteCase{"V106AnyNonZeroByteSets", NiStreamVersion(10, 1, 0, 106), 0x000C, 0x80,
                        true},
        ManagerByteCase{"V108ByteSets", NiStreamVersion(10, 1, 0, 108), 0x000C, 1, true},
        ManagerByteCase{"V109FromTheFlagsWord", NiStreamVersion(10, 1, 0, 109), 0x002C, -1, true},
        ManagerByteCase{"V110FromTheFlagsWord", NiStreamVersion(10, 1, 0, 110), 0x002C, -1, true},
        ManagerByteCase{"V110ClearInTheFlagsWord", NiStreamVersion(10, 1, 0, 110), 0x000C, -1,
                        false}),
    [](const ::testing::TestParamInfo<ManagerByteCase>& kInfo) { return kInfo.param.pcLabel; });

// ---- the key data of files before 10.1.0.104 ----

struct KeyDataCase {
    const char* pcLabel;
    // Becomes object 0 of the file and decides which kind of key data is acceptable.
    const char* pcController;
    const char* pcData;
    // The controller's own fields after the time controller's, before the key-data link.
    std::function<void(ByteBuilder&)> m_fnOwnFields;
    // Writes the whole of object 1, starting with the number of keys.
    std::function<void(ByteBuilder&)> m_fnData;
    // Checks the interpolator made of the data; null: the load must fail.
    std::function<void(NiInterpolator*)> m_fnCheck;
};

void PrintTo(const KeyDataCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class OldKeyDataTest : public InterpControllerTest,
                       public ::testing::WithParamInterface<KeyDataCase> {};

// ExpectPosed
//   pkInterp is of class T, its one channel posed without keys.
template <class T>
void ExpectPosed(NiInterpolator* pkInterp) {
    // The ASSERT below leaves only this helper and not the calling check, which therefore goes on
    // through its base pointer and not through the typed one.
    T* pkTyped = NiDynamicCast<T>(pkInterp);
    ASSERT_NE(pkTyped, nullptr);
    EXPECT_TRUE(pkTyped->GetChannelPosed(0));
    EXPECT_EQ(pkTyped->GetKeyCount(0), 0u);
}

TEST_P(OldKeyDataTest, BecomesACollapsedInterpolatorOfItsKind) {
    const KeyDataCase& kCase = GetParam();
    SceneFile kFile(V103, {kCase.pcController, kCase.pcData});
    ByteBuilder& kBytes = kFile.BeginObject(0).Bytes();
    WriteTimeController(kBytes, 0x000C);
    // An empty std::function tests as false, so cases without own fields write nothing between the
    // time controller and the link.
    if (kCase.m_fnOwnFields) {
        kCase.m_fnOwnFields(kBytes);
    }
    kBytes.U32(1);
    kCase.m_fnData(kFile.BeginObject(1).Bytes());
    const std::vector<std::uint8_t> kFileBytes = ToBytes(kFile);

    NiObjectStream kStream;
    const bool bLoaded = LoadFromBytes(kStream, kFileBytes);
    // A case without a check expects the load to fail and ends here, since there is then no
    // controller to look at.
    if (!kCase.m_fnCheck) {
        EXPECT_FALSE(bLoaded);
        return;
    }
    ASSERT_TRUE(bLoaded) << kStream.GetErrorText();
    // The cast goes to the common base and not to a test class, so the same body works for the
    // float, point, bool and extra-data controllers.
    NiSingleInterpController* pkController =
        NiDynamicCast<NiSingleInterpController>(kStream.GetObjectAt(0));
    ASSERT_NE(pkController, nullptr);
    ASSERT_NE(pkController->GetInterpolator(), nullptr);
    // The interpolator made while loading must pass the controller's own acceptance test, or the
    // slot would hold something the controller cannot use.
    EXPECT_TRUE(pkController->AcceptsInterpolator(pkController->GetInterpolator(), 0));
    kCase.m_fnCheck(pkController->GetInterpolator());
    ExpectEveryCutFails(kFileBytes);
}

// Keys that do not change are replaced by a pose: two keys with value 5 become a keyless
// interpolator that answers 5. Keys that do change are kept. Data of another kind, or an object
// that is no key data, makes the whole load fail.
INSTANTIATE_TEST_SUITE_P(
    Kinds, OldKeyDataTest,
    ::testing::Values(
        KeyDataCase{
            "ConstantFloatKeys", TestFloatController::CLASS_NAME, "NiFloatData", nullptr,
            [](ByteBuilder& kB) { kB.U32(2).U32(K::LINKEY).Float(0).Float(5).Float(1).Float(5); },
            [](NiInterpolator* pkI) {
                // Both keys hold 5, at times 0 and 1, so no information is lost when they collapse
                // into one value.
                ExpectPosed<NiFloatInterpolator>(pkI);
                float fValue = 0.0f;
                EXPECT_TRUE(pkI->UpdateFloat(0.5f, nullptr, fValue));
                EXPECT_EQ(fValue, 5.0f);
            }},
        KeyDataCase{
            "ChangingFloatKeysStay", TestFloatController::CLASS_NAME, "NiFloatData", nullptr,
            [](ByteBuilder& kB) { kB.U32(2).U32(K::LINKEY).Float(0).Float(1).Float(1).Float(3); },
            [](NiInterpolator* pkI) {
                NiFloatInterpolator* pkF = NiDynamicCast<NiFloatInterpolator>(pkI);
                ASSERT_NE(pkF, nullptr);
                EXPECT_EQ(pkF->GetKeyCount(0), 2u);
                float fValue = 0.0f;
                EXPECT_TRUE(pkI->UpdateFloat(0.5f, nullptr, fValue));
                // Linear keys (0, 1) and (1, 3) give 1 + 0.5 * (3 - 1) = 2 at time 0.5. This value
                // is computed, so it is compared with a tolerance, unlike the posed values in the
                // other cases.
                EXPECT_FLOAT_EQ(fValue, 2.0f);
            }},
        KeyDataCase{"ConstantPositionKeys", TestPoint3Controller::CLASS_NAME, "NiPosData", nullptr,
                    [](ByteBuilder& kB) {
                        kB.U32(2).U32(K::LINKEY);
                        // Each key is a time followed by x, y and z: time 0 with (1, 2, 3), then
                        // time 1 with the same point.
                        kB.Float(0).Float(1).Float(2).Float(3).Float(1).Float(1).Float(2).Float(3);
                    },
                    [](NiInterpolator* pkI) {
                        ExpectPosed<NiPoint3Interpolator>(pkI);
                        NiPoint3 kValue;
                        EXPECT_TRUE(pkI->UpdatePoint3(0.5f, nullptr, kValue));
                        EXPECT_EQ(kValue, NiPoint3(1, 2, 3));
                    }},
        // Old bool data has no key-type word: step keys.
        KeyDataCase{"ConstantVisibilityKeys", TestBoolController::CLASS_NAME, "NiVisData", nullptr,
                    [](ByteBuilder& kB) { kB.U32(2).Float(0).U8(1).Float(1).U8(1); },
                    [](NiInterpolator* pkI) {
                        ExpectPosed<NiBoolInterpolator>(pkI);
                        // Starts as false, so the true expected below must have been written by
                        // the update. Both stored keys hold 1.
                        bool bValue = false;
                        EXPECT_TRUE(pkI->UpdateBool(0.5f, nullptr, bValue));
                        EXPECT_TRUE(bValue);
                    }},
        KeyDataCase{"ConstantColorKeys", TestExtraDataController::CLASS_NAME, "NiColorData",
                    [](ByteBuilder& kB) { kB.SizedText("Tint"); },
                    [](ByteBuilder& kB) {
                        // A single key at time 0 with the colour (0.5, 0.25, 1, 1). One key cannot
                        // change, so it collapses as well. The name "Tint" comes before the data
                        // link because it is the controller's own field.
                        kB.U32(1).U32(K::LINKEY).Float(0).Float(0.5f).Float(0.25f).Float(1).Float(
                            1);
                    },
                    [](NiInterpolator* pkI) {
                        ExpectPosed<NiColorInterpolator>(pkI);
                        NiColorRGBA kValue;
                        // Time 3 lies past the only key at 0; the pose answers the same colour
                        // there.
                        EXPECT_TRUE(pkI->UpdateColor(3.0f, nullptr, kValue));
                        EXPECT_EQ(kValue, NiColorRGBA(0.5f, 0.25f, 1, 1));
                    }},
        KeyDataCase{
            "PositionKeysForAFloatControllerFail", TestFloatController::CLASS_NAME, "NiPosData",
            nullptr,
            [](ByteBuilder& kB) { kB.U32(1).U32(K::LINKEY).Float(0).Float(1).Float(2).Float(3); },
            nullptr},
        KeyDataCase{"AStringPaletteFails", TestFloatController::CLASS_NAME, "NiStringPalette",
                    nullptr, [](ByteBuilder& kB) { kB.U32(0).U32(0); }, nullptr}),
    [](const ::testing::TestParamInfo<KeyDataCase>& kInfo) { return kInfo.param.pcLabel; });

TEST_F(InterpControllerTest, ANullKeyDataLinkLeavesNoInterpolator) {
    SceneFile kFile(V103, {TestFloatController::CLASS_NAME});
    WriteTimeController(kFile.BeginObject(0).Bytes(), 0x000C);
    // A null link is valid, unlike a link to the wrong class: the load succeeds and the slot stays
    // empty.
    kFile.Bytes().U32(NULL_LINK);
    NiObjectStream kStream;
    ASSERT_TRUE(kFile.Load(kStream));
    NiSingleInterpController* pkController =
        NiDynamicCast<NiSingleInterpController>(kStream.GetObjectAt(0));
    ASSERT_NE(pkController, nullptr);
    EXPECT_EQ(pkController->GetInterpolator(), nullptr);
}

// ---- the extra-data controller ----

// A node carrying the colour extra data "Alpha" and "Tint".
NiRefPtr<NiNode> MakeExtraDataNode() {
    // Two entries with different names and colours, so a lookup that took the first entry without
    // comparing names would be noticed by the tests that ask for "Tint".
    NiRefPtr<NiNode> spNode = new NiNode;
    spNode->AddExtraData("Alpha", new NiColorExtraData(0.0f, 0.0f, 0.0f, 0.5f));
    spNode->AddExtraData("Tint", new NiColorExtraData(1.0f, 0.5f, 0.0f, 1.0f));
    return spNode;
}

TEST_F(InterpControllerTest, AnExtraDataControllerFindsItsExtraDataByName) {
    NiRefPtr<NiNode> spNode = MakeExtraDataNode();
    NiRefPtr<TestExtraDataController> spController = new TestExtraDataController("Tint");
    EXPECT_STREQ(spController->GetControllerID(), "Tint");
    // The question is about a candidate node, so it works before a target is set and does not set
    // one. That is why GetExtraData is still null a few lines below.
    EXPECT_TRUE(spController->TargetSuitsInterpolation(spNode));
    EXPECT_TRUE(spController->TargetIsRequiredType(spNode));
    EXPECT_FALSE(spController->TargetSuitsInterpolation(nullptr));
    EXPECT_EQ(spController->GetExtraData(), nullptr);

    spController->SetTarget(spNode);
    // SetTarget is the step that looks up the name and stores the result; setting null below
    // clears it again, so no pointer into a former target remains.
    EXPECT_EQ(spController->GetExtraData(), spNode->GetExtraData("Tint"));
    spController->SetTarget(nullptr);
    EXPECT_EQ(spController->GetExtraData(), nullptr);

    NiRefPtr<TestExtraDataController> spCase = new TestExtraDataController("tint");
    EXPECT_FALSE(spCase->TargetSuitsInterpolation(spNode)) << "names compare byte for byte";
    // The node can still become the target although it has no extra data of this name. The
    // controller then simply holds none, which is the state that the update test exercises with
    // "Missing".
    spCase->SetTarget(spNode);
    EXPECT_EQ(spCase->GetExtraData(), nullptr);
    NiRefPtr<TestExtraDataController> spUnnamed = new TestExtraDataController;
    EXPECT_FALSE(spUnnamed->TargetSuitsInterpolation(spNode));
    EXPECT_EQ(spUnnamed->GetControllerID(), nullptr);
    NiRefPtr<TestExtraDataController> spEmpty = new TestExtraDataController("");
    EXPECT_EQ(spEmpty->GetExtraDataName(), nullptr);
}

TEST_F(InterpControllerTest, AnExtraDataControllerAppliesOnlyWithItsExtraData) {
    NiRefPtr<NiNode> spNode = MakeExtraDataNode();
    for (const char* pcName : {"Tint", "Missing"}) {
        NiRefPtr<TestExtraDataController> spController = new TestExtraDataController(
            pcName, ConstantTestInterpolator::Color(NiColorRGBA(1, 0, 0, 1)));
        // The range 0 to 1 makes the time 0.5 a valid one, so whether a value is applied depends
        // on the extra data alone.
        spController->SetLoKeyTime(0.0f);
        spController->SetHiKeyTime(1.0f);
        spController->SetTarget(spNode);
        spController->Update(0.5f);
        // The first letter is enough to tell the two names apart: "Tint" applies one value,
        // "Missing" none.
        EXPECT_EQ(spController->m_uiApplied, pcName[0] == 'T' ? 1u : 0u) << pcName;
        // Takes the controller off the shared node, so the next round starts with a node that has
        // no controller from this one.
        spController->SetTarget(nullptr);
    }
}

TEST_F(InterpControllerTest, ALoadedExtraDataControllerFindsItsExtraDataAfterLinking) {
    NiRefPtr<NiNode> spNode = MakeExtraDataNode();
    NiRefPtr<TestExtraDataController> spController =
        new TestExtraDataController("Alpha", ConstantTestInterpolator::Color({}));
    spController->SetTarget(spNode);
    // Saving the node brings the attached controller and its extra data into the same file, which
    // the loaded controller needs to find its extra data again.
    const std::vector<std::uint8_t> kBytes = SaveToBytes(spNode);
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
    NiNode* pkNode = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    ASSERT_NE(pkNode, nullptr);
    TestExtraDataController* pkLoaded =
        NiDynamicCast<TestExtraDataController>(pkNode->GetControllers());
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_STREQ(pkLoaded->GetExtraDataName(), "Alpha");
    // Must be the object of the loaded node. The file carries the name, and the lookup can succeed
    // only once the target link and the node's extra data are in place.
    EXPECT_EQ(pkLoaded->GetExtraData(), pkNode->GetExtraData("Alpha"));
    EXPECT_TRUE(pkLoaded->IsEqual(spController));
    EXPECT_EQ(SaveToBytes(pkNode), kBytes);
    ExpectEveryCutFails(kBytes);
}

TEST_F(InterpControllerTest, AnExtraDataControllersCloneAnimatesTheCloneOfItsExtraData) {
    NiRefPtr<NiNode> spNode = MakeExtraDataNode();
    NiRefPtr<TestExtraDataController> spController = new TestExtraDataController("Alpha");
    spController->SetTarget(spNode);
    NiRefPtr<NiNode> spClone = NiDynamicCast<NiNode>(spNode->Clone());
    ASSERT_NE(spClone, nullptr);
    TestExtraDataController* pkClone =
        NiDynamicCast<TestExtraDataController>(spClone->GetControllers());
    ASSERT_NE(pkClone, nullptr);
    EXPECT_STREQ(pkClone->GetExtraDataName(), "Alpha");
    // On char pointers this compares addresses, so together with the text comparison above it
    // shows that the clone has its own copy of the name.
    EXPECT_NE(pkClone->GetExtraDataName(), spController->GetExtraDataName());
    ASSERT_NE(pkClone->GetExtraData(), nullptr);
    // The clone looks at the cloned node's extra data; sharing the original's would let both
    // controllers write to the same colour.
    EXPECT_EQ(pkClone->GetExtraData(), spClone->GetExtraData("Alpha"));
    EXPECT_NE(pkClone->GetExtraData(), spController->GetExtraData());
    EXPECT_TRUE(pkClone->IsEqual(spController));

    // A clone of the controller alone has no target, so it keeps no extra data.
    NiRefPtr<TestExtraDataController> spAlone =
        NiDynamicCast<TestExtraDataController>(spController->Clone());
    ASSERT_NE(spAlone, nullptr);
    EXPECT_EQ(spAlone->GetExtraData(), nullptr);
    // The name is the same, yet having no target and no extra data is enough to make the two
    // differ.
    EXPECT_FALSE(spAlone->IsEqual(spController));
}

TEST_F(InterpControllerTest, ExtraDataControllersDifferByName) {
    NiRefPtr<TestExtraDataController> spA = new TestExtraDataController("Alpha");
    NiRefPtr<TestExtraDataController> spB = new TestExtraDataController("Alpha");
    NiRefPtr<TestExtraDataController> spC = new TestExtraDataController("Beta");
    NiRefPtr<TestExtraDataController> spNone = new TestExtraDataController;
    EXPECT_TRUE(spA->IsEqual(spB));
    EXPECT_FALSE(spA->IsEqual(spC));
    // A missing name is compared from both sides, so neither order may read the null as text.
    EXPECT_FALSE(spA->IsEqual(spNone));
    EXPECT_FALSE(spNone->IsEqual(spA));
    const std::vector<std::string> kLines = Lines(spA);
    const std::size_t uiHeader = IndexOf(kLines, "--- NiExtraDataController ---");
    // Guards the index used next. A missing header gives the size, and a header on the last line
    // has nothing after it; both stop here and do not read past the end.
    ASSERT_LT(uiHeader + 1, kLines.size());
    EXPECT_EQ(kLines[uiHeader + 1], "Extra Data Name = Alpha");
    EXPECT_EQ(Lines(spNone).back(), "Extra Data Name = NULL");
}

// ---- the float controller ----

TEST_F(InterpControllerTest, AFloatControllerAnswersItsKeys) {
    NiRefPtr<TestFloatKeysController> spEmpty = new TestFloatKeysController;
    // The outputs start with values that are wrong for an empty controller, which shows that
    // GetKeys resets each of the three even though it has no data to read.
    std::uint32_t uiNum = 9;
    K::KeyType eType = K::LINKEY;
    std::uint8_t ucSize = 9;
    EXPECT_EQ(spEmpty->GetKeys(uiNum, eType, ucSize), nullptr);
    EXPECT_EQ(uiNum, 0u);
    EXPECT_EQ(eType, K::NULLKEY);
    EXPECT_EQ(ucSize, 0);
    EXPECT_EQ(spEmpty->GetLastIndex(), 0u);

    NiRefPtr<NiObject> spData = MakeSampleFloatData(K::TCBKEY);
    NiRefPtr<TestFloatKeysController> spController =
        new TestFloatKeysController(NiDynamicCast<NiFloatData>(spData));
    std::uint32_t uiDataNum = 0;
    K::KeyType eDataType = K::NULLKEY;
    std::uint8_t ucDataSize = 0;
    // Read straight from the data for comparison. The controller must hand out this very pointer,
    // so its keys are the data's own array and not a copy, and they live only as long as the data
    // does.
    NiFloatKey* pkDataKeys =
        NiDynamicCast<NiFloatData>(spData)->GetKeys(uiDataNum, eDataType, ucDataSize);
    EXPECT_EQ(spController->GetKeys(uiNum, eType, ucSize), pkDataKeys);
    EXPECT_EQ(uiNum, uiDataNum);
    EXPECT_EQ(eType, K::TCBKEY);
    EXPECT_EQ(ucSize, ucDataSize);
    const std::vector<std::string> kLines = Lines(spController);
    // The header is the last line, so the controller adds nothing after it, even with data
    // attached.
    EXPECT_EQ(kLines.back(), "--- NiFloatController ---");
}

TEST_F(InterpControllerTest, AFloatControllersCloneOwnsACopyOfTheKeys) {
    NiRefPtr<NiObject> spData = MakeSampleFloatData(K::BEZKEY);
    NiRefPtr<TestFloatKeysController> spController =
        new TestFloatKeysController(NiDynamicCast<NiFloatData>(spData));
    // A nonzero index shows what cloning does with it: the clone starts again at 0. As the two
    // still compare equal, the index takes no part in IsEqual.
    spController->SetLastIndex(2);
    NiRefPtr<TestFloatKeysController> spClone =
        NiDynamicCast<TestFloatKeysController>(spController->Clone());
    ASSERT_NE(spClone, nullptr);
    ASSERT_NE(spClone->GetData(), nullptr);
    // Different objects with equal content, so editing the keys of one controller leaves the other
    // alone. The pointer is checked for null first because the next line calls through it.
    EXPECT_NE(spClone->GetData(), spController->GetData());
    EXPECT_TRUE(spClone->GetData()->IsEqual(spController->GetData()));
    EXPECT_TRUE(spClone->IsEqual(spController));
    EXPECT_EQ(spClone->GetLastIndex(), 0u);

    NiRefPtr<TestFloatKeysController> spEmpty = new TestFloatKeysController;
    NiRefPtr<TestFloatKeysController> spEmptyClone =
        NiDynamicCast<TestFloatKeysController>(spEmpty->Clone());
    ASSERT_NE(spEmptyClone, nullptr);
    EXPECT_EQ(spEmptyClone->GetData(), nullptr);
    // Data against no data is tried in both directions, since the null is then once in the caller
    // and once in the argument.
    EXPECT_FALSE(spEmpty->IsEqual(spController));
    EXPECT_FALSE(spController->IsEqual(spEmpty));
    EXPECT_TRUE(spEmpty->IsEqual(spEmptyClone));
}

TEST_F(InterpControllerTest, AFloatControllerStreamsItsDataLink) {
    NiRefPtr<NiObject> spData = MakeSampleFloatData(K::LINKEY);
    NiRefPtr<TestFloatKeysController> spController =
        new TestFloatKeysController(NiDynamicCast<NiFloatData>(spData));
    const std::vector<std::uint8_t> kBytes = SaveToBytes(spController);
    NiRefPtr<NiObject> spLoaded = RoundTrip(spController);
    ASSERT_NE(spLoaded, nullptr);
    EXPECT_TRUE(spLoaded->IsEqual(spController));
    EXPECT_EQ(SaveToBytes(spLoaded), kBytes);
    ExpectEveryCutFails(kBytes);

    // An older file has the same layout; a link to other data fails.
    for (const char* pcData : {"NiFloatData", "NiPosData"}) {
        SceneFile kFile(NiStreamVersion(4, 2, 2, 0), {TestFloatKeysController::CLASS_NAME, pcData});
        WriteTimeController(kFile.BeginObject(0).Bytes(), 0x000C);
        kFile.Bytes().U32(1);
        // One linear key at time 0 with value 1. That completes a float key, while a position key
        // still needs two more floats, added below.
        kFile.BeginObject(1).Bytes().U32(1).U32(K::LINKEY).Float(0).Float(1);
        // The third letter tells the names apart: F in "NiFloatData", P in "NiPosData". The extra
        // floats make the position data complete, so its load fails because of the link's class
        // and not because of a short object.
        if (pcData[2] == 'P') {
            kFile.Bytes().Float(2).Float(3);
        }
        NiObjectStream kStream;
        const bool bLoaded = kFile.Load(kStream);
        EXPECT_EQ(bLoaded, pcData[2] == 'F') << pcData;
        if (bLoaded) {
            TestFloatKeysController* pkLoaded =
                NiDynamicCast<TestFloatKeysController>(kStream.GetObjectAt(0));
            ASSERT_NE(pkLoaded, nullptr);
            ASSERT_NE(pkLoaded->GetData(), nullptr);
            std::uint32_t uiNum = 0;
            K::KeyType eType = K::NULLKEY;
            std::uint8_t ucSize = 0;
            EXPECT_NE(pkLoaded->GetKeys(uiNum, eType, ucSize), nullptr);
            EXPECT_EQ(uiNum, 1u);
        }
    }
}

// ---- copying the timing ----

TEST_F(InterpControllerTest, CopyControllerTimingCopiesTheLowFlagsFrequencyAndKeyRange) {
    NiRefPtr<TestFloatController> spSource = new TestFloatController;
    // 0x0033 sets bits 0, 1, 4 and 5. Bit 5, the manager flag, is set here and clear in the
    // destination, so copying it by mistake would show.
    spSource->SetFlags(0x0033);
    spSource->SetFrequency(2.5f);
    spSource->SetPhase(7.0f);
    spSource->SetLoKeyTime(1.0f);
    spSource->SetHiKeyTime(3.0f);
    NiRefPtr<TestFloatController> spDest = new TestFloatController;
    spDest->SetFlags(0xFFC8);
    spDest->SetPhase(-1.0f);

    NiCopyControllerTiming(spSource, spDest);
    // The source gives 0x0033 & 0x001F = 0x0013 and the destination keeps 0xFFC8 & 0xFFE0 =
    // 0xFFC0, which together make 0xFFD3. Bit 3 of the destination is cleared, so the low bits are
    // replaced and not merged.
    EXPECT_EQ(spDest->GetFlags(), 0xFFD3) << "bits 0 to 4 from the source, the rest kept";
    EXPECT_EQ(spDest->GetFrequency(), 2.5f);
    // The phase is not part of the copy: the destination keeps its own -1 although the source
    // holds 7.
    EXPECT_EQ(spDest->GetPhase(), -1.0f);
    EXPECT_EQ(spDest->GetLoKeyTime(), 1.0f);
    EXPECT_EQ(spDest->GetHiKeyTime(), 3.0f);

    // With null on either side the call does nothing, and the flags checked afterwards are still
    // those of the first copy.
    NiCopyControllerTiming(nullptr, spDest);
    NiCopyControllerTiming(spSource, nullptr);
    EXPECT_EQ(spDest->GetFlags(), 0xFFD3);
}

} // namespace
