/*
 * Runs six blend interpolator classes, for transform, quaternion, point, float, colour and bool
 * values, through updates, mixing, debug output, saving, loading and cloning. In a typical case
 * constant items go into a blend with AddBlendItem, one Update call normalises the weights and
 * mixes, and the test reads the result from both the output argument and the cached value.
 * Manager-controlled blends also need SetTime for an item before the update, because they do not
 * evaluate it at the caller's time. Stream tests save such blends and load them back, or write
 * older and deliberately inconsistent layouts byte by byte. The cases share the fixture, which
 * registers the loader for the constant item before a test can load a stream that names it.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/NiBlendBoolInterpolator.h"
#include "engine/animation/NiBlendColorInterpolator.h"
#include "engine/animation/NiBlendFloatInterpolator.h"
#include "engine/animation/NiBlendPoint3Interpolator.h"
#include "engine/animation/NiBlendQuaternionInterpolator.h"
#include "engine/animation/NiBlendTransformInterpolator.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/animation/tests/ConstantTestInterpolator.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/startup/tests/SceneFileWriter.h"
#include "tools/animdata/AnimationSamples.h"

namespace {

// The marker for no value, and also for no time: unset item times, single times and last times are
// compared with it too. It is stored and copied but not computed, so tests may compare it with
// EXPECT_EQ.
constexpr float INVALID = -FLT_MAX;
// Both cos 45 and sin 45 degrees, so the quaternion (HALF_SQRT2, 0, 0, HALF_SQRT2), in the order
// w, x, y, z, turns 90 degrees about z: a quaternion holds the half angle.
const float HALF_SQRT2 = std::sqrt(0.5f);

// Runs the animation library with the test constant interpolator registered, so that blends
// holding constants load.
class BlendSubclassTest : public AnimationTest {
protected:
    // The base class starts first, so that the registry is up before the test adds to it. Without
    // this entry a stream holding a ConstantTestInterpolator has no creator for that class name,
    // and the round trips below could not load.
    void StartTestLibraries() override {
        AnimationTest::StartTestLibraries();
        NiLoaderRegistry::RegisterLoader(ConstantTestInterpolator::CLASS_NAME,
                                         ConstantTestInterpolator::CreateObject);
    }
    // Undoes the start in reverse order: the test's own loader goes while the library is still
    // running, and the base shuts down last.
    void StopTestLibraries() override {
        NiLoaderRegistry::UnregisterLoader(ConstantTestInterpolator::CLASS_NAME);
        AnimationTest::StopTestLibraries();
    }
};

// Copies the debug strings into std::string, so the lines stay usable after the NiDebugStringArray
// goes at the end of this function. The order is kept, which matters because callers check the
// last lines.
std::vector<std::string> DebugLines(NiObject* pkObject) {
    NiDebugStringArray kStrings;
    pkObject->GetDebugStrings(kStrings);
    std::vector<std::string> kLines;
    for (std::uint32_t ui = 0; ui < kStrings.GetSize(); ui++) {
        kLines.emplace_back(kStrings.GetAt(ui));
    }
    return kLines;
}

// Its value of 9 stands out if a blend mixes it in by mistake: beside an item of 2 at equal weight
// the result would be 5.5 and not the expected 2. The failure flag is set after creation, so a
// test can build the same item and switch it over halfway.
NiRefPtr<ConstantTestInterpolator> FailingFloat() {
    NiRefPtr<ConstantTestInterpolator> spItem = ConstantTestInterpolator::Float(9.0f);
    spItem->m_bFails = true;
    return spItem;
}

// One blend class: a new empty one, and which support flag it answers.
struct BlendKind {
    // Used both as the expected type record name and, by its address, as the identity of the entry
    // within one vector.
    const char* m_pcName;
    // Gives a bare pointer to a new object. The caller must take it into a NiRefPtr at once, as
    // the tests do, so that it is released.
    std::function<NiBlendInterpolator*()> m_fnMake;
    std::function<bool(const NiInterpolator&)> m_fnSupported;
};

// The order here is also the order of the blends FilledBlends returns. A new blend class added to
// this list is picked up by the tests on kinds, round trips, manager-controlled saves and clones,
// which loop over it.
std::vector<BlendKind> BlendKinds() {
    return {
        {"NiBlendTransformInterpolator", [] { return new NiBlendTransformInterpolator; },
         [](const NiInterpolator& k) { return k.IsTransformValueSupported(); }},
        {"NiBlendQuaternionInterpolator", [] { return new NiBlendQuaternionInterpolator; },
         [](const NiInterpolator& k) { return k.IsQuaternionValueSupported(); }},
        {"NiBlendPoint3Interpolator", [] { return new NiBlendPoint3Interpolator; },
         [](const NiInterpolator& k) { return k.IsPoint3ValueSupported(); }},
        {"NiBlendFloatInterpolator", [] { return new NiBlendFloatInterpolator; },
         [](const NiInterpolator& k) { return k.IsFloatValueSupported(); }},
        {"NiBlendColorInterpolator", [] { return new NiBlendColorInterpolator; },
         [](const NiInterpolator& k) { return k.IsColorValueSupported(); }},
        {"NiBlendBoolInterpolator", [] { return new NiBlendBoolInterpolator; },
         [](const NiInterpolator& k) { return k.IsBoolValueSupported(); }},
    };
}

// Counts the support flags an interpolator answers true.
int SupportCount(const NiInterpolator& kInterp) {
    // Each flag becomes 0 or 1, so the sum is the number of kinds. The callers expect 1 for a
    // blend, which together with m_fnSupported proves that the one flag set is the right one.
    return int{kInterp.IsTransformValueSupported()} + int{kInterp.IsQuaternionValueSupported()} +
           int{kInterp.IsPoint3ValueSupported()} + int{kInterp.IsFloatValueSupported()} +
           int{kInterp.IsColorValueSupported()} + int{kInterp.IsBoolValueSupported()};
}

// ---- kinds ----------------------------------------------------------------------------------

TEST_F(BlendSubclassTest, EachBlendDeliversAndAcceptsOnlyItsOwnKind) {
    // The list is kept in one local because the inner loop tells entries apart by the address of
    // their name, so both loops must walk the same vector.
    std::vector<BlendKind> kKinds = BlendKinds();
    for (const BlendKind& kKind : kKinds) {
        SCOPED_TRACE(kKind.m_pcName);
        NiRefPtr<NiBlendInterpolator> spBlend = kKind.m_fnMake();
        EXPECT_STREQ(spBlend->GetTypeRecord()->GetName(), kKind.m_pcName);
        EXPECT_TRUE(kKind.m_fnSupported(*spBlend));
        EXPECT_EQ(SupportCount(*spBlend), 1);
        EXPECT_FALSE(spBlend->AcceptsInterpolator(nullptr));
        // Made as a float, yet every blend kind must accept it: this item answers for all the
        // kinds, which lets one constant serve any blend in these tests.
        NiRefPtr<ConstantTestInterpolator> spAll = ConstantTestInterpolator::Float(0.0f);
        EXPECT_TRUE(spBlend->AcceptsInterpolator(spAll));
        // Another blend kind delivers a kind of its own only.
        for (const BlendKind& kOther : kKinds) {
            // The other blend is empty, so acceptance has to rest on the kind it supports and not
            // on the items it holds.
            NiRefPtr<NiBlendInterpolator> spOther = kOther.m_fnMake();
            // Compares pointers, not text. Both names come from kKinds, so they are equal just
            // when both loops stand on the same entry: a blend accepts another of its own class
            // and refuses the other five.
            EXPECT_EQ(spBlend->AcceptsInterpolator(spOther), kOther.m_pcName == kKind.m_pcName)
                << kOther.m_pcName;
        }
        // Every update of another kind answers false, and a blend without items answers false
        // for its own kind too.
        NiQuatTransform kTransform;
        NiQuaternion kQuat;
        NiPoint3 kPoint;
        float fValue = 0.0f;
        NiColorRGBA kColor;
        bool bValue = false;
        // All six updates run on every blend. Five of them fail because the kind is wrong, the
        // sixth because there is no item to ask, so a change that makes empty blends succeed shows
        // up here too.
        EXPECT_FALSE(spBlend->UpdateTransform(1.0f, nullptr, kTransform));
        EXPECT_FALSE(spBlend->UpdateQuaternion(1.0f, nullptr, kQuat));
        EXPECT_FALSE(spBlend->UpdatePoint3(1.0f, nullptr, kPoint));
        EXPECT_FALSE(spBlend->UpdateFloat(1.0f, nullptr, fValue));
        EXPECT_FALSE(spBlend->UpdateColor(1.0f, nullptr, kColor));
        EXPECT_FALSE(spBlend->UpdateBool(1.0f, nullptr, bValue));
    }
}

// Fixes the state before any update. The constructor arguments are, in order, the
// manager-controlled flag, the weight threshold and the number of slots, so (true, 0.1, 3) gives
// three free slots and no value yet.
TEST_F(BlendSubclassTest, NewBlendsHoldTheInvalidValue) {
    NiRefPtr<NiBlendFloatInterpolator> spFloat = new NiBlendFloatInterpolator(true, 0.1f, 3);
    EXPECT_EQ(spFloat->GetFloatValue(), INVALID);
    EXPECT_EQ(spFloat->GetArraySize(), 3u);
    EXPECT_TRUE(spFloat->GetManagerControlled());
    NiRefPtr<NiBlendBoolInterpolator> spBool = new NiBlendBoolInterpolator;
    // The cached bool has three states: 0 for false, 1 for true and 2 for no value. A plain bool
    // could not tell false from a blend that has not delivered.
    EXPECT_EQ(spBool->GetBoolValue(), 2u);
    NiRefPtr<NiBlendQuaternionInterpolator> spQuat = new NiBlendQuaternionInterpolator;
    EXPECT_EQ(spQuat->GetQuaternionValue(), NiInterpolator::INVALID_QUATERNION);
    NiRefPtr<NiBlendPoint3Interpolator> spPoint = new NiBlendPoint3Interpolator(false, 0, 2);
    EXPECT_EQ(spPoint->GetPoint3Value(), NiInterpolator::INVALID_POINT3);
    EXPECT_FALSE(spPoint->GetHasValue());
    NiRefPtr<NiBlendColorInterpolator> spColor = new NiBlendColorInterpolator;
    EXPECT_EQ(spColor->GetColorValue(), NiInterpolator::INVALID_COLORA);
    EXPECT_FALSE(spColor->GetHasValue());
}

// ---- the single interpolator ----------------------------------------------------------------

TEST_F(BlendSubclassTest, OneItemIsEvaluatedDirectlyAtTheRightTime) {
    // With one item in the blend the update takes the direct path: it asks that item at the
    // caller's time and passes the answer on, whatever the weight is. The two slots leave room to
    // spare, so it is the item count and not the array size that decides.
    NiRefPtr<ConstantTestInterpolator> spItem = ConstantTestInterpolator::Float(4.0f);
    NiRefPtr<NiBlendFloatInterpolator> spBlend = new NiBlendFloatInterpolator(false, 0.0f, 2);
    // A zero weight does not matter in single mode: no normalisation runs.
    spBlend->AddBlendItem(spItem, 0.0f, 0, 0.0f);
    float fValue = 0.0f;
    EXPECT_TRUE(spBlend->UpdateFloat(1.5f, nullptr, fValue));
    EXPECT_EQ(fValue, 4.0f);
    EXPECT_EQ(spBlend->GetFloatValue(), 4.0f);
    EXPECT_EQ(spBlend->GetLastTime(), 1.5f);
    EXPECT_EQ(spItem->m_kTimes, (std::vector<float>{1.5f}));
    // The direct path skips normalisation, so the stale mark set by adding the item stays. A later
    // change to two items still finds it set and computes the weights then.
    EXPECT_TRUE(spBlend->GetWeightsStale());

    // No same-time shortcut: the item is asked again.
    EXPECT_TRUE(spBlend->UpdateFloat(1.5f, nullptr, fValue));
    EXPECT_EQ(spItem->m_kTimes.size(), 2u);

    // A failing item leaves the invalid value, and the last time still moves.
    spItem->m_bFails = true;
    // Seeded with a value that is neither 4 nor the invalid one, so the check below proves that
    // the failed update wrote the output and did not leave it as it was.
    fValue = 1.0f;
    EXPECT_FALSE(spBlend->UpdateFloat(2.5f, nullptr, fValue));
    EXPECT_EQ(fValue, INVALID);
    EXPECT_EQ(spBlend->GetFloatValue(), INVALID);
    EXPECT_EQ(spBlend->GetLastTime(), 2.5f);
}

// The update gets time 1, but the item must be asked at the time stored for its slot. Until
// SetTime gives slot 0 a time, the float update returns false, writes nothing and does not call
// the item; the blend's last time moves to 1 even so.
TEST_F(BlendSubclassTest, AManagerControlledSingleUsesItsOwnTime) {
    NiRefPtr<ConstantTestInterpolator> spItem = ConstantTestInterpolator::Float(4.0f);
    NiRefPtr<NiBlendFloatInterpolator> spBlend = new NiBlendFloatInterpolator(true, 0.0f, 2);
    spBlend->AddBlendItem(spItem, 1.0f, 0, 1.0f);
    // Without a time set, nothing is evaluated and the output is left alone.
    float fValue = 7.0f;
    EXPECT_FALSE(spBlend->UpdateFloat(1.0f, nullptr, fValue));
    EXPECT_EQ(fValue, 7.0f);
    EXPECT_TRUE(spItem->m_kTimes.empty());
    EXPECT_EQ(spBlend->GetLastTime(), 1.0f);
    // The arguments are the time, then the slot. The next update passes 1 again, and the recorded
    // 0.25 proves that the stored time won over the caller's.
    spBlend->SetTime(0.25f, 0);
    EXPECT_TRUE(spBlend->UpdateFloat(1.0f, nullptr, fValue));
    EXPECT_EQ(spItem->m_kTimes, (std::vector<float>{0.25f}));
}

// One constant holding a value of every kind is shared by five blends, so setting its failure flag
// once switches them all from delivering to failing. Transform, quaternion, point, colour and bool
// are covered here; the float kind has its own tests.
TEST_F(BlendSubclassTest, EverySingleKindPassesItsValueOrTheInvalidOne) {
    const NiQuatTransform kTransform(NiPoint3(1, 2, 3), NiQuaternion(0, 1, 0, 0), 2.0f);
    const NiQuaternion kQuat(0.5f, 0.5f, 0.5f, 0.5f);
    const NiPoint3 kPoint(4, 5, 6);
    const NiColorRGBA kColor(0.1f, 0.2f, 0.3f, 0.4f);
    NiRefPtr<ConstantTestInterpolator> spItem = new ConstantTestInterpolator;
    spItem->m_kTransform = kTransform;
    spItem->m_kQuaternion = kQuat;
    spItem->m_kPoint = kPoint;
    spItem->m_kColor = kColor;
    spItem->m_bBool = true;

    NiRefPtr<NiBlendTransformInterpolator> spTransform = new NiBlendTransformInterpolator;
    NiRefPtr<NiBlendQuaternionInterpolator> spQuat = new NiBlendQuaternionInterpolator;
    NiRefPtr<NiBlendPoint3Interpolator> spPoint = new NiBlendPoint3Interpolator;
    NiRefPtr<NiBlendColorInterpolator> spColor = new NiBlendColorInterpolator;
    NiRefPtr<NiBlendBoolInterpolator> spBool = new NiBlendBoolInterpolator;
    for (NiBlendInterpolator* pkBlend :
         {static_cast<NiBlendInterpolator*>(spTransform), static_cast<NiBlendInterpolator*>(spQuat),
          static_cast<NiBlendInterpolator*>(spPoint), static_cast<NiBlendInterpolator*>(spColor),
          static_cast<NiBlendInterpolator*>(spBool)}) {
        // The result is the slot the item went to. An assert is used because the checks below mean
        // nothing if the item was refused.
        ASSERT_EQ(pkBlend->AddBlendItem(spItem, 1.0f, 0, 1.0f), 0u);
    }
    NiQuatTransform kTransformOut;
    NiQuaternion kQuatOut;
    NiPoint3 kPointOut;
    NiColorRGBA kColorOut;
    bool bOut = false;
    EXPECT_TRUE(spTransform->UpdateTransform(0.5f, nullptr, kTransformOut));
    EXPECT_EQ(kTransformOut, kTransform);
    EXPECT_TRUE(spQuat->UpdateQuaternion(0.5f, nullptr, kQuatOut));
    EXPECT_EQ(kQuatOut, kQuat);
    EXPECT_EQ(spQuat->GetQuaternionValue(), kQuat);
    EXPECT_TRUE(spPoint->UpdatePoint3(0.5f, nullptr, kPointOut));
    EXPECT_EQ(kPointOut, kPoint);
    EXPECT_TRUE(spPoint->GetHasValue());
    EXPECT_TRUE(spColor->UpdateColor(0.5f, nullptr, kColorOut));
    EXPECT_EQ(kColorOut, kColor);
    EXPECT_TRUE(spColor->GetHasValue());
    EXPECT_TRUE(spBool->UpdateBool(0.5f, nullptr, bOut));
    EXPECT_TRUE(bOut);
    EXPECT_EQ(spBool->GetBoolValue(), 1u);

    // The second half repeats the updates with the outputs still holding good values from the
    // first half, so an output left untouched would be caught.
    spItem->m_bFails = true;
    EXPECT_FALSE(spTransform->UpdateTransform(0.5f, nullptr, kTransformOut));
    EXPECT_TRUE(kTransformOut.IsFullyInvalid());
    EXPECT_FALSE(spQuat->UpdateQuaternion(0.5f, nullptr, kQuatOut));
    EXPECT_EQ(kQuatOut, NiInterpolator::INVALID_QUATERNION);
    EXPECT_FALSE(spPoint->UpdatePoint3(0.5f, nullptr, kPointOut));
    EXPECT_EQ(kPointOut, NiInterpolator::INVALID_POINT3);
    EXPECT_FALSE(spPoint->GetHasValue());
    EXPECT_FALSE(spColor->UpdateColor(0.5f, nullptr, kColorOut));
    EXPECT_EQ(kColorOut, NiInterpolator::INVALID_COLORA);
    EXPECT_FALSE(spBool->UpdateBool(0.5f, nullptr, bOut));
    // The output of a failed bool update is false, since a bool has no spare state for no value.
    // The return value and the cached 2 are what tell this apart from a true answer of false.
    EXPECT_FALSE(bOut);
    EXPECT_EQ(spBool->GetBoolValue(), 2u);

    // The invalid time: the transform and quaternion outputs become invalid, the others stay.
    NiRefPtr<NiBlendTransformInterpolator> spManaged = new NiBlendTransformInterpolator(true, 0, 0);
    // SetTime is not called for this slot, so its time is the invalid one. The output is filled
    // with a valid transform first to show that this kind overwrites it, unlike the float output
    // in the manager-controlled test above, which keeps its 7.
    spManaged->AddBlendItem(spItem, 1.0f, 0, 1.0f);
    kTransformOut = kTransform;
    EXPECT_FALSE(spManaged->UpdateTransform(0.5f, nullptr, kTransformOut));
    EXPECT_TRUE(kTransformOut.IsFullyInvalid());
}

// ---- mixing ---------------------------------------------------------------------------------

TEST_F(BlendSubclassTest, AFloatBlendGivesTheShareOfAFailingItemToTheOthers) {
    // A size of 0 is allowed: the slots grow as items are added. With two items the blended path
    // runs: weights 1 and 1 normalise to 0.5 each, the failing one included, and the sum of what
    // was delivered is divided by the weight that delivered it: 2 x 0.5 / 0.5 = 2.
    NiRefPtr<NiBlendFloatInterpolator> spBlend = new NiBlendFloatInterpolator(false, 0.0f, 0);
    spBlend->AddBlendItem(ConstantTestInterpolator::Float(2.0f), 1.0f, 0, 1.0f);
    spBlend->AddBlendItem(FailingFloat(), 1.0f, 0, 1.0f);
    float fValue = 0.0f;
    ASSERT_TRUE(spBlend->UpdateFloat(1.0f, nullptr, fValue));
    EXPECT_EQ(spBlend->GetNormalizedWeight(1), 0.5f);
    EXPECT_EQ(fValue, 2.0f);
    EXPECT_EQ(spBlend->GetFloatValue(), 2.0f);

    // Three delivering items mix by their normalised weights.
    spBlend->RemoveBlendItem(1);
    spBlend->AddBlendItem(ConstantTestInterpolator::Float(4.0f), 2.0f, 0, 1.0f);
    spBlend->AddBlendItem(ConstantTestInterpolator::Float(10.0f), 1.0f, 0, 1.0f);
    ASSERT_TRUE(spBlend->UpdateFloat(1.0f, nullptr, fValue));
    EXPECT_FLOAT_EQ(fValue, (2.0f + 8.0f + 10.0f) / 4.0f);

    // When no item delivers, the value is invalid.
    NiRefPtr<NiBlendFloatInterpolator> spFailing = new NiBlendFloatInterpolator(false, 0.0f, 0);
    // Two failing items, not one, so that this is the blended path and not the direct one. Nothing
    // is delivered, so there is no weight to divide by; the update must report failure and write
    // the invalid value, and the last time moves all the same.
    spFailing->AddBlendItem(FailingFloat(), 1.0f, 0, 1.0f);
    spFailing->AddBlendItem(FailingFloat(), 1.0f, 0, 1.0f);
    EXPECT_FALSE(spFailing->UpdateFloat(1.0f, nullptr, fValue));
    EXPECT_EQ(fValue, INVALID);
    EXPECT_EQ(spFailing->GetLastTime(), 1.0f);
}

// The counterpart of the single item with weight 0, which does deliver. With two items the weights
// must be normalised, a sum of 0 gives none of them a share, and so the update returns false.
TEST_F(BlendSubclassTest, AllZeroWeightsMakeABlendedUpdateFail) {
    NiRefPtr<NiBlendFloatInterpolator> spBlend = new NiBlendFloatInterpolator(false, 0.0f, 0);
    // The items are kept in named pointers because the test reads their list of asked times
    // afterwards.
    NiRefPtr<ConstantTestInterpolator> spA = ConstantTestInterpolator::Float(1.0f);
    NiRefPtr<ConstantTestInterpolator> spB = ConstantTestInterpolator::Float(2.0f);
    spBlend->AddBlendItem(spA, 0.0f, 0, 1.0f);
    spBlend->AddBlendItem(spB, 0.0f, 0, 1.0f);
    float fValue = 0.0f;
    EXPECT_FALSE(spBlend->UpdateFloat(1.0f, nullptr, fValue));
    // Items of weight 0 are not even asked.
    EXPECT_TRUE(spA->m_kTimes.empty());
    EXPECT_TRUE(spB->m_kTimes.empty());
}

// A bool blend adds up the weight of the items that answer true and compares it with half of the
// weight that was delivered at all. Reaching half is enough, and a failing item counts on neither
// side.
TEST_F(BlendSubclassTest, ABoolBlendIsTrueFromHalfTheDeliveredWeight) {
    struct BoolCase {
        const char* m_pcLabel;
        std::vector<float> m_kTrueWeights;
        std::vector<float> m_kFalseWeights;
        // A weight of 0 means that the case has no failing item, not one of weight 0; the loop
        // below adds one just for a positive weight.
        float m_fFailingWeight;
        bool m_bExpected;
    };
    // In the third case the weights 1, 1 and 2 normalise to 0.25, 0.25 and 0.5. True has 0.25 of
    // the 0.5 delivered, exactly half, so the answer is true; measured against the full weight it
    // would be 0.25 and false. In the fourth, true has 0.25 of 0.25 delivered.
    const BoolCase akCases[] = {
        {"exactly half", {1}, {1}, 0, true},
        {"below half", {1}, {1, 1}, 0, false},
        {"half of what delivers", {1}, {1}, 2, true},
        {"a failure does not count as false", {1}, {}, 3, true},
    };
    for (const BoolCase& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        NiRefPtr<NiBlendBoolInterpolator> spBlend = new NiBlendBoolInterpolator(false, 0.0f, 0);
        for (float fWeight : kCase.m_kTrueWeights) {
            spBlend->AddBlendItem(ConstantTestInterpolator::Bool(true), fWeight, 0, 1.0f);
        }
        for (float fWeight : kCase.m_kFalseWeights) {
            spBlend->AddBlendItem(ConstantTestInterpolator::Bool(false), fWeight, 0, 1.0f);
        }
        if (kCase.m_fFailingWeight > 0.0f) {
            NiRefPtr<ConstantTestInterpolator> spFailing = ConstantTestInterpolator::Bool(false);
            spFailing->m_bFails = true;
            spBlend->AddBlendItem(spFailing, kCase.m_fFailingWeight, 0, 1.0f);
        }
        // Starts as the opposite of the expected answer, so an update that returns true without
        // writing the output fails the check.
        bool bValue = !kCase.m_bExpected;
        ASSERT_TRUE(spBlend->UpdateBool(0.0f, nullptr, bValue));
        EXPECT_EQ(bValue, kCase.m_bExpected);
        EXPECT_EQ(spBlend->GetBoolValue(), kCase.m_bExpected ? 1u : 0u);
    }
}

// A quaternion and its negative describe the same rotation. Summed as they are, kQ and -kQ at
// equal weight cancel to zero and leave no rotation to normalise, so the blend has to turn one to
// the other's side before adding. The result must then be kQ itself.
TEST_F(BlendSubclassTest, AQuaternionBlendFlipsOpposedRotations) {
    const NiQuaternion kQ(HALF_SQRT2, 0.0f, 0.0f, HALF_SQRT2);
    NiRefPtr<NiBlendQuaternionInterpolator> spBlend = new NiBlendQuaternionInterpolator;
    spBlend->AddBlendItem(ConstantTestInterpolator::Quaternion(kQ), 1.0f, 0, 1.0f);
    spBlend->AddBlendItem(ConstantTestInterpolator::Quaternion(-kQ), 1.0f, 0, 1.0f);
    NiQuaternion kValue;
    ASSERT_TRUE(spBlend->UpdateQuaternion(0.0f, nullptr, kValue));
    EXPECT_NEAR(kValue.w, kQ.w, 1e-6f);
    EXPECT_NEAR(kValue.x, 0.0f, 1e-6f);
    EXPECT_NEAR(kValue.z, kQ.z, 1e-6f);

    // Identity and 90 degrees about z with equal weights give 45 degrees, of unit length.
    NiRefPtr<NiBlendQuaternionInterpolator> spHalf = new NiBlendQuaternionInterpolator;
    spHalf->AddBlendItem(ConstantTestInterpolator::Quaternion(NiQuaternion::IDENTITY), 1, 0, 1);
    // The failing item sits between the two that deliver, so the sides must be compared over the
    // items that answered, and a gap in the middle must not upset the sum.
    NiRefPtr<ConstantTestInterpolator> spFailing = ConstantTestInterpolator::Quaternion(kQ);
    spFailing->m_bFails = true;
    spHalf->AddBlendItem(spFailing, 1, 0, 1);
    spHalf->AddBlendItem(ConstantTestInterpolator::Quaternion(kQ), 1, 0, 1);
    ASSERT_TRUE(spHalf->UpdateQuaternion(0.0f, nullptr, kValue));
    // The angle is pi / 8, half of 45 degrees. The mean of (1, 0, 0, 0) and (0.7071, 0, 0, 0.7071)
    // is (0.8536, 0, 0, 0.3536) with length 0.9239; scaled to unit length it gives w = 0.9239 and
    // z = 0.3827, the cosine and sine tested here.
    EXPECT_NEAR(kValue.w, std::cos(0.25f * 3.14159265f / 2.0f), 1e-5f);
    EXPECT_NEAR(kValue.z, std::sin(0.25f * 3.14159265f / 2.0f), 1e-5f);
    EXPECT_EQ(spHalf->GetQuaternionValue(), kValue);

    spFailing->m_bFails = false;
    // Removing slots 0 and 2 leaves the item in slot 1 alone, so the blend changes from mixing to
    // the direct path. The item is then set to fail, and the direct path has to give the invalid
    // quaternion too and not the cached 45 degrees.
    spHalf->RemoveBlendItem(0);
    spHalf->RemoveBlendItem(2);
    spHalf->SetWeight(1.0f, 1);
    spFailing->m_bFails = true;
    EXPECT_FALSE(spHalf->UpdateQuaternion(0.0f, nullptr, kValue));
    EXPECT_EQ(kValue, NiInterpolator::INVALID_QUATERNION);
}

// Translation, rotation and scale are mixed separately, each over the items in which that
// component is valid. A component that no item has stays invalid in the result, while the update
// still succeeds as long as some component was delivered.
TEST_F(BlendSubclassTest, ATransformBlendMixesEachComponentOverTheItemsThatHaveIt) {
    const NiQuaternion kZ90(HALF_SQRT2, 0.0f, 0.0f, HALF_SQRT2);
    NiQuatTransform kRotationOnly;
    // A transform starts with no valid component, and a setter makes just its own part valid. That
    // is how the test gets items that have a rotation or a translation and nothing else.
    kRotationOnly.SetRotate(kZ90);
    NiQuatTransform kTranslateOnly;
    kTranslateOnly.SetTranslate(NiPoint3(4, 0, 0));
    NiQuatTransform kFull(NiPoint3(0, 2, 0), -NiQuaternion::IDENTITY, 3.0f);

    // One item with a rotation only: the rotation, and invalid translation and scale.
    NiRefPtr<NiBlendTransformInterpolator> spRotation = new NiBlendTransformInterpolator;
    spRotation->AddBlendItem(ConstantTestInterpolator::Transform(kRotationOnly), 1, 0, 1);
    // The second item delivers nothing, but it takes the blend off the direct path, so the
    // per-component mixing is what gets tested.
    spRotation->AddBlendItem(FailingFloat(), 1, 0, 1);
    // Starts with every component valid, so a translation or scale of 9 left over from before the
    // call would show up in the checks below.
    NiQuatTransform kValue(NiPoint3(9, 9, 9), NiQuaternion::IDENTITY, 9.0f);
    ASSERT_TRUE(spRotation->UpdateTransform(0.0f, nullptr, kValue));
    EXPECT_FALSE(kValue.IsTranslateValid());
    EXPECT_FALSE(kValue.IsScaleValid());
    ASSERT_TRUE(kValue.IsRotateValid());
    EXPECT_NEAR(kValue.GetRotate().w, HALF_SQRT2, 1e-6f);
    EXPECT_NEAR(kValue.GetRotate().z, HALF_SQRT2, 1e-6f);

    // Three items of equal weight: translation over two, scale over one, and the rotations of
    // the first and the third, the third's turned to the first's side.
    NiRefPtr<NiBlendTransformInterpolator> spMixed = new NiBlendTransformInterpolator;
    spMixed->AddBlendItem(ConstantTestInterpolator::Transform(kRotationOnly), 1, 0, 1);
    spMixed->AddBlendItem(ConstantTestInterpolator::Transform(kTranslateOnly), 1, 0, 1);
    spMixed->AddBlendItem(ConstantTestInterpolator::Transform(kFull), 1, 0, 1);
    ASSERT_TRUE(spMixed->UpdateTransform(0.0f, nullptr, kValue));
    // Just the second and third items have a translation. The mean of (4, 0, 0) and (0, 2, 0) is
    // (2, 1, 0); dividing by the weight of all three items would give 1.333 for x. The scale comes
    // from the third item alone and stays 3 for the same reason.
    EXPECT_NEAR(kValue.GetTranslate().x, 2.0f, 1e-6f);
    EXPECT_NEAR(kValue.GetTranslate().y, 1.0f, 1e-6f);
    EXPECT_NEAR(kValue.GetScale(), 3.0f, 1e-6f);
    // The third rotation is stored as minus the identity, which lies on the far side of the first.
    // Turned round, it mixes with 90 degrees to 45. Added without the turn, the sum would be
    // (-0.2929, 0, 0, 0.7071), which normalises to w = -0.3827 and z = 0.9239, a different
    // rotation.
    const float fHalfAngle = 0.25f * 3.14159265f / 2.0f;
    EXPECT_NEAR(kValue.GetRotate().w, std::cos(fHalfAngle), 1e-5f);
    EXPECT_NEAR(kValue.GetRotate().z, std::sin(fHalfAngle), 1e-5f);

    // Nothing delivered: false and every component invalid.
    NiRefPtr<NiBlendTransformInterpolator> spNone = new NiBlendTransformInterpolator;
    // An item whose transform has no valid component adds to none of the three sums, so beside a
    // failing item nothing is left to deliver. kValue still holds the last mix, and the update has
    // to clear it.
    spNone->AddBlendItem(ConstantTestInterpolator::Transform(NiQuatTransform()), 1, 0, 1);
    spNone->AddBlendItem(FailingFloat(), 1, 0, 1);
    EXPECT_FALSE(spNone->UpdateTransform(0.0f, nullptr, kValue));
    EXPECT_TRUE(kValue.IsFullyInvalid());
}

// Point weights 3 and 1 normalise to 0.75 and 0.25, so x = 2 x 0.75 + 6 x 0.25 = 3, y = 4 x 0.75 =
// 3 and z = 6 x 0.75 + 2 x 0.25 = 5. The priorities are equal, so neither item displaces the
// other.
TEST_F(BlendSubclassTest, PointAndColourBlendsAreWeightedMeans) {
    NiRefPtr<NiBlendPoint3Interpolator> spPoint = new NiBlendPoint3Interpolator(false, 0, 0);
    spPoint->AddBlendItem(ConstantTestInterpolator::Point(NiPoint3(2, 4, 6)), 3, 1, 1);
    spPoint->AddBlendItem(ConstantTestInterpolator::Point(NiPoint3(6, 0, 2)), 1, 1, 1);
    NiPoint3 kPoint;
    ASSERT_TRUE(spPoint->UpdatePoint3(0.0f, nullptr, kPoint));
    EXPECT_FLOAT_EQ(kPoint.x, 3.0f);
    EXPECT_FLOAT_EQ(kPoint.y, 3.0f);
    EXPECT_FLOAT_EQ(kPoint.z, 5.0f);
    EXPECT_TRUE(spPoint->GetHasValue());

    NiRefPtr<NiBlendColorInterpolator> spColor = new NiBlendColorInterpolator(false, 0, 0);
    spColor->AddBlendItem(ConstantTestInterpolator::Color(NiColorRGBA(1, 0, 0, 1)), 1, 0, 1);
    spColor->AddBlendItem(ConstantTestInterpolator::Color(NiColorRGBA(0, 1, 0, 0)), 1, 0, 1);
    NiRefPtr<ConstantTestInterpolator> spFailing = ConstantTestInterpolator::Color({});
    spFailing->m_bFails = true;
    // The failing item has half of the whole weight. The other two give (0.25, 0.25, 0, 0.25), and
    // dividing by the delivered 0.5 restores (0.5, 0.5, 0, 0.5). These numbers are exact in
    // binary, so EXPECT_EQ is fine for the colour.
    spColor->AddBlendItem(spFailing, 2, 0, 1);
    NiColorRGBA kColor;
    ASSERT_TRUE(spColor->UpdateColor(0.0f, nullptr, kColor));
    EXPECT_EQ(kColor, NiColorRGBA(0.5f, 0.5f, 0.0f, 0.5f));
    // The item is made to deliver again before the weights go to 0, so the failure that follows
    // comes from the weights alone. The update must also drop the colour cached a moment ago,
    // together with its has-value flag.
    spFailing->m_bFails = false;
    spColor->SetWeight(0.0f, 0);
    spColor->SetWeight(0.0f, 1);
    spColor->SetWeight(0.0f, 2);
    EXPECT_FALSE(spColor->UpdateColor(0.0f, nullptr, kColor));
    EXPECT_EQ(kColor, NiInterpolator::INVALID_COLORA);
    EXPECT_FALSE(spColor->GetHasValue());
}

// Each slot has its own time, and the 9 passed to the update goes into the blend's last time
// without reaching an item. A slot without a time is treated like a failing item: first spA alone
// gives 1, then both give (1 + 3) / 2 = 2.
TEST_F(BlendSubclassTest, ManagerControlledItemsTakeTheirOwnTimes) {
    NiRefPtr<NiBlendFloatInterpolator> spBlend = new NiBlendFloatInterpolator(true, 0.0f, 0);
    NiRefPtr<ConstantTestInterpolator> spA = ConstantTestInterpolator::Float(1.0f);
    NiRefPtr<ConstantTestInterpolator> spB = ConstantTestInterpolator::Float(3.0f);
    spBlend->AddBlendItem(spA, 1.0f, 0, 1.0f);
    spBlend->AddBlendItem(spB, 1.0f, 0, 1.0f);
    spBlend->SetTime(0.5f, 0);
    float fValue = 0.0f;
    // The second item has no time: it drops out and its share goes to the first.
    ASSERT_TRUE(spBlend->UpdateFloat(9.0f, nullptr, fValue));
    EXPECT_EQ(fValue, 1.0f);
    spBlend->SetTime(0.75f, 1);
    ASSERT_TRUE(spBlend->UpdateFloat(9.0f, nullptr, fValue));
    EXPECT_EQ(fValue, 2.0f);
    // spA was asked in both updates, spB just in the second: an item without a time is not called
    // at all.
    EXPECT_EQ(spA->m_kTimes, (std::vector<float>{0.5f, 0.5f}));
    EXPECT_EQ(spB->m_kTimes, (std::vector<float>{0.75f}));
    EXPECT_EQ(spBlend->GetLastTime(), 9.0f);
}

// ---- the weighted-mean blends, kind by kind -------------------------------------------------

// The float, point and colour blends share one body; each kind here: its value made from one
// number, the item that delivers it, the update, the cached value and its has-value flag.
struct FloatMeanKind {
    using Blend = NiBlendFloatInterpolator;
    using Value = float;
    // The start of the last debug line for a blend of this kind. It is compared as a prefix, so
    // the number after it does not matter.
    static constexpr const char* kValueLine = "m_fFloatValue = ";
    static Value Make(float f) { return f; }
    static Value Invalid() { return NiInterpolator::INVALID_FLOAT; }
    // A bare pointer to a new item; the tests hand it to a NiRefPtr or straight to AddBlendItem,
    // which takes over its lifetime.
    static ConstantTestInterpolator* Item(float f) { return ConstantTestInterpolator::Float(f); }
    // The time is fixed at 0.5 in all three kinds. The typed tests rely on it when they compare
    // the item's asked times and the blend's last time with 0.5.
    static bool Update(Blend& kBlend, Value& kValue) {
        return kBlend.UpdateFloat(0.5f, nullptr, kValue);
    }
    static Value Cached(const Blend& kBlend) { return kBlend.GetFloatValue(); }
    // The float blend keeps no has-value flag: its value says it.
    static bool HasValue(const Blend& kBlend) { return kBlend.GetFloatValue() != Invalid(); }
};

struct PointMeanKind {
    using Blend = NiBlendPoint3Interpolator;
    using Value = NiPoint3;
    static constexpr const char* kValueLine = "m_kPoint3Value";
    // Every component differs and scales with f, so swapped or dropped components are noticed, and
    // the mean of Make(4) and Make(8) at weights 3 and 1 is exactly Make(5) = (5, 10, -5).
    static Value Make(float f) { return NiPoint3(f, 2.0f * f, -f); }
    static Value Invalid() { return NiInterpolator::INVALID_POINT3; }
    static ConstantTestInterpolator* Item(float f) {
        return ConstantTestInterpolator::Point(Make(f));
    }
    static bool Update(Blend& kBlend, Value& kValue) {
        return kBlend.UpdatePoint3(0.5f, nullptr, kValue);
    }
    static Value Cached(const Blend& kBlend) { return kBlend.GetPoint3Value(); }
    // Points and colours keep a separate flag for having a value, which the tests check besides
    // the value itself, so that the two cannot drift apart.
    static bool HasValue(const Blend& kBlend) { return kBlend.GetHasValue(); }
};

struct ColorMeanKind {
    using Blend = NiBlendColorInterpolator;
    using Value = NiColorRGBA;
    static constexpr const char* kValueLine = "m_kColorValue";
    // Dividing by powers of two keeps the components exact as floats: Make(5) is (5, 2.5, 1.25,
    // 0.625). The typed tests can thus compare colours with EXPECT_EQ.
    static Value Make(float f) { return NiColorRGBA(f, f / 2.0f, f / 4.0f, f / 8.0f); }
    static Value Invalid() { return NiInterpolator::INVALID_COLORA; }
    static ConstantTestInterpolator* Item(float f) {
        return ConstantTestInterpolator::Color(Make(f));
    }
    static bool Update(Blend& kBlend, Value& kValue) {
        return kBlend.UpdateColor(0.5f, nullptr, kValue);
    }
    static Value Cached(const Blend& kBlend) { return kBlend.GetColorValue(); }
    static bool HasValue(const Blend& kBlend) { return kBlend.GetHasValue(); }
};

// Derives from BlendSubclassTest to get the same start and stop of the libraries, including the
// loader for the constants, which the round trip needs.
template <class Kind>
class MeanBlendTest : public BlendSubclassTest {};

using MeanBlendKinds = ::testing::Types<FloatMeanKind, PointMeanKind, ColorMeanKind>;
// Makes GoogleTest run each TYPED_TEST below once for every kind in the list. A new kind needs the
// same static members as the three above; a missing one stops the build.
TYPED_TEST_SUITE(MeanBlendTest, MeanBlendKinds);

// Walks the direct path for each mean blend: value out, value cached, flag set, item asked once at
// 0.5. When the item then fails, output, cache and flag have to change together; a cache still
// holding Make(3) would be saved and cloned as if it were current.
TYPED_TEST(MeanBlendTest, TheSingleItemPassesItsValueOrTheInvalidOne) {
    using Kind = TypeParam;
    NiRefPtr<typename Kind::Blend> spBlend = new typename Kind::Blend(false, 0.0f, 2);
    NiRefPtr<ConstantTestInterpolator> spItem = Kind::Item(3.0f);
    spBlend->AddBlendItem(spItem, 1.0f, 0, 1.0f);
    typename Kind::Value kValue = Kind::Make(9.0f);
    EXPECT_TRUE(Kind::Update(*spBlend, kValue));
    EXPECT_EQ(kValue, Kind::Make(3.0f));
    EXPECT_EQ(Kind::Cached(*spBlend), Kind::Make(3.0f));
    EXPECT_TRUE(Kind::HasValue(*spBlend));
    EXPECT_EQ(spItem->m_kTimes, (std::vector<float>{0.5f}));

    spItem->m_bFails = true;
    EXPECT_FALSE(Kind::Update(*spBlend, kValue));
    EXPECT_EQ(kValue, Kind::Invalid());
    EXPECT_EQ(Kind::Cached(*spBlend), Kind::Invalid());
    EXPECT_FALSE(Kind::HasValue(*spBlend));
}

TYPED_TEST(MeanBlendTest, TheMeanGivesAFailingItemsShareToTheOthersAndFailsWithNoneLeft) {
    using Kind = TypeParam;
    NiRefPtr<typename Kind::Blend> spBlend = new typename Kind::Blend(false, 0.0f, 0);
    NiRefPtr<ConstantTestInterpolator> spA = Kind::Item(4.0f);
    NiRefPtr<ConstantTestInterpolator> spB = Kind::Item(8.0f);
    // A value of 100 makes a wrong mix obvious: with the failing item counted, the result would be
    // (12 + 8 + 400) / 8 = 52.5 where 5 is expected.
    NiRefPtr<ConstantTestInterpolator> spFailing = Kind::Item(100.0f);
    spFailing->m_bFails = true;
    spBlend->AddBlendItem(spA, 3.0f, 0, 1.0f);
    spBlend->AddBlendItem(spB, 1.0f, 0, 1.0f);
    spBlend->AddBlendItem(spFailing, 4.0f, 0, 1.0f);
    // (4 * 3/8 + 8 * 1/8) over the delivered half.
    typename Kind::Value kValue;
    ASSERT_TRUE(Kind::Update(*spBlend, kValue));
    EXPECT_EQ(kValue, Kind::Make(5.0f));
    EXPECT_EQ(Kind::Cached(*spBlend), Kind::Make(5.0f));
    EXPECT_TRUE(Kind::HasValue(*spBlend));

    // Now all three items fail. The blended path has to fall back to the invalid value and clear
    // the flag, although the update before it left a good value in the cache.
    spA->m_bFails = true;
    spB->m_bFails = true;
    EXPECT_FALSE(Kind::Update(*spBlend, kValue));
    EXPECT_EQ(kValue, Kind::Invalid());
    EXPECT_EQ(Kind::Cached(*spBlend), Kind::Invalid());
    EXPECT_FALSE(Kind::HasValue(*spBlend));
    EXPECT_EQ(spBlend->GetLastTime(), 0.5f);
}

// Follows the cached value through each way a blend is copied or described. The update comes first
// because it fills the cache and makes the normalised weights current: (4 x 3 + 8 x 1) / 4 = 5.
TYPED_TEST(MeanBlendTest, TheCachedValueIsStreamedClonedComparedAndShown) {
    using Kind = TypeParam;
    NiRefPtr<typename Kind::Blend> spBlend = new typename Kind::Blend(false, 0.0f, 0);
    spBlend->AddBlendItem(Kind::Item(4.0f), 3.0f, 0, 1.0f);
    spBlend->AddBlendItem(Kind::Item(8.0f), 1.0f, 0, 1.0f);
    typename Kind::Value kValue;
    ASSERT_TRUE(Kind::Update(*spBlend, kValue));
    ASSERT_EQ(kValue, Kind::Make(5.0f));

    NiRefPtr<NiObject> spLoaded = RoundTrip(spBlend);
    // The cast gives a plain pointer into the object held by spLoaded, so it is valid as long as
    // that pointer is; the clone below works the same way. The assert guards the calls that
    // follow, since the cast gives null for another class.
    auto* pkLoaded = NiDynamicCast<typename Kind::Blend>(spLoaded);
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_EQ(Kind::Cached(*pkLoaded), Kind::Make(5.0f));
    EXPECT_TRUE(Kind::HasValue(*pkLoaded));
    EXPECT_TRUE(pkLoaded->IsEqual(spBlend));

    NiRefPtr<NiObject> spCloneObject = spBlend->Clone();
    auto* pkClone = NiDynamicCast<typename Kind::Blend>(spCloneObject);
    ASSERT_NE(pkClone, nullptr);
    EXPECT_EQ(Kind::Cached(*pkClone), Kind::Make(5.0f));
    EXPECT_TRUE(Kind::HasValue(*pkClone));
    EXPECT_TRUE(pkClone->IsEqual(spBlend));

    // A blend saved before its first update reads back without a value.
    NiRefPtr<typename Kind::Blend> spFresh = new typename Kind::Blend(false, 0.0f, 0);
    spFresh->AddBlendItem(Kind::Item(4.0f), 1.0f, 0, 1.0f);
    NiRefPtr<NiObject> spFreshLoaded = RoundTrip(spFresh);
    auto* pkFreshLoaded = NiDynamicCast<typename Kind::Blend>(spFreshLoaded);
    ASSERT_NE(pkFreshLoaded, nullptr);
    EXPECT_EQ(Kind::Cached(*pkFreshLoaded), Kind::Invalid());
    EXPECT_FALSE(Kind::HasValue(*pkFreshLoaded));

    // Two blends alike but for the cached value differ until both have it.
    NiRefPtr<typename Kind::Blend> spTwin = new typename Kind::Blend(false, 0.0f, 0);
    // The twin holds a different item object with the same value, so the equality asserted next
    // shows that items are compared by content and not by address.
    spTwin->AddBlendItem(Kind::Item(4.0f), 1.0f, 0, 1.0f);
    ASSERT_TRUE(spFresh->IsEqual(spTwin));
    // Changes nothing in spFresh but what an update leaves behind. The blends must then differ
    // when asked from either side, and be equal again once the twin has had the same update.
    ASSERT_TRUE(Kind::Update(*spFresh, kValue));
    EXPECT_FALSE(spFresh->IsEqual(spTwin));
    EXPECT_FALSE(spTwin->IsEqual(spFresh));
    ASSERT_TRUE(Kind::Update(*spTwin, kValue));
    EXPECT_TRUE(spFresh->IsEqual(spTwin));

    // The debug lines end with the class's header and its value.
    const std::vector<std::string> kLines = DebugLines(spBlend);
    ASSERT_GE(kLines.size(), 2u);
    EXPECT_EQ(kLines[kLines.size() - 2],
              std::string("--- ") + Kind::Blend::GetStaticTypeRecord()->GetName() + " ---");
    // rfind with a start of 0 can match at the beginning only, so this asks whether the last line
    // starts with the prefix, without a search through the rest of it.
    EXPECT_EQ(kLines.back().rfind(Kind::kValueLine, 0), 0u) << kLines.back();
}

// ---- debug strings --------------------------------------------------------------------------

TEST_F(BlendSubclassTest, DebugStringsEndWithTheClassHeaderAndItsValue) {
    // A tail of two strings is compared in full. A tail of one holds just the class header, and
    // the value line after it is checked by its first letters, because its text is a compound
    // value.
    struct DebugCase {
        NiRefPtr<NiObject> m_spObject;
        std::vector<std::string> m_kTail;
    };
    const DebugCase akCases[] = {
        {new NiBlendTransformInterpolator,
         {"m_ucSingleIdx = 255", "--- NiBlendTransformInterpolator ---"}},
        {new NiBlendFloatInterpolator,
         {"--- NiBlendFloatInterpolator ---", "m_fFloatValue = -3.40282e+38"}},
        {new NiBlendBoolInterpolator, {"--- NiBlendBoolInterpolator ---", "m_bBoolValue = 2"}},
        {new NiBlendPoint3Interpolator, {"--- NiBlendPoint3Interpolator ---"}},
        {new NiBlendColorInterpolator, {"--- NiBlendColorInterpolator ---"}},
        {new NiBlendQuaternionInterpolator, {"--- NiBlendQuaternionInterpolator ---"}},
    };
    for (const DebugCase& kCase : akCases) {
        std::vector<std::string> kLines = DebugLines(kCase.m_spObject);
        const std::size_t uiTail = kCase.m_kTail.size();
        // The value line follows the header for every class with a value.
        const bool bHasValue = kCase.m_kTail.size() == 1;
        // Makes sure that there are enough lines before the iterator steps back from the end; the
        // step below is at most uiTail + 1.
        ASSERT_GE(kLines.size(), uiTail + 1);
        // Finds where the expected tail starts. For the point blend the tail has one string and a
        // value line follows, so it starts 2 before the end and the header alone is compared. For
        // the float blend the tail has two strings and starts 2 before the end as well, without an
        // extra line.
        const auto kStart = kLines.end() - static_cast<long>(uiTail + (bHasValue ? 1 : 0));
        EXPECT_EQ(std::vector<std::string>(kStart, kStart + static_cast<long>(uiTail)),
                  kCase.m_kTail);
        if (bHasValue) {
            EXPECT_EQ(kLines.back().rfind("m_k", 0), 0u) << kLines.back();
        }
    }
}

// ---- streams --------------------------------------------------------------------------------

// A blend of each class holding two constants, updated once so that its weights are current.
std::vector<NiRefPtr<NiBlendInterpolator>> FilledBlends(bool bManagerControlled) {
    // Builds the common input for the stream and clone tests. The flag and the threshold are set
    // before the items, and the times are given before the update, since a manager-controlled
    // blend would otherwise have nothing to evaluate and its update would fail.
    std::vector<NiRefPtr<NiBlendInterpolator>> kBlends;
    for (const BlendKind& kKind : BlendKinds()) {
        NiRefPtr<NiBlendInterpolator> spBlend = kKind.m_fnMake();
        spBlend->SetManagerControlled(bManagerControlled);
        spBlend->SetWeightThreshold(0.125f);
        NiRefPtr<ConstantTestInterpolator> spA = ConstantTestInterpolator::Float(1.0f);
        // A constant made as a float gets a valid transform and a true bool as well, so that the
        // transform and bool blends have something of their own to mix.
        spA->m_kTransform = NiQuatTransform(NiPoint3(1, 2, 3), NiQuaternion::IDENTITY, 1.0f);
        spA->m_bBool = true;
        // Slots 0 and 2 share the priority 3 and slot 1 has -2, so the tests expect 3 as the
        // highest priority and -2 as the next one: the next is the next different value, not the
        // second item.
        spBlend->AddBlendItem(spA, 0.75f, 3, 1.0f);
        spBlend->AddBlendItem(ConstantTestInterpolator::Float(2.0f), 0.5f, -2, 0.5f);
        spBlend->AddBlendItem(ConstantTestInterpolator::Float(3.0f), 1.0f, 3, 0.25f);
        spBlend->SetTime(0.5f, 0);
        spBlend->SetTime(0.5f, 1);
        spBlend->SetTime(0.5f, 2);
        NiQuatTransform kTransform;
        NiQuaternion kQuat;
        NiPoint3 kPoint;
        float fValue = 0.0f;
        NiColorRGBA kColor;
        bool bValue = false;
        // Each blend answers the one update of its own kind and returns false for the other five,
        // so calling all six updates any class without a switch on its type. The results are
        // dropped; what counts is that the weights are no longer stale.
        spBlend->UpdateTransform(0.5f, nullptr, kTransform);
        spBlend->UpdateQuaternion(0.5f, nullptr, kQuat);
        spBlend->UpdatePoint3(0.5f, nullptr, kPoint);
        spBlend->UpdateFloat(0.5f, nullptr, fValue);
        spBlend->UpdateColor(0.5f, nullptr, kColor);
        spBlend->UpdateBool(0.5f, nullptr, bValue);
        kBlends.push_back(spBlend);
    }
    return kBlends;
}

// Saves and loads a blend that keeps its items. Comparing a second save with the first set of
// bytes goes further than IsEqual: it also covers stored fields that the comparison leaves out.
TEST_F(BlendSubclassTest, EveryClassRoundTripsWithItsItemsAndCachedValue) {
    for (const NiRefPtr<NiBlendInterpolator>& spBlend : FilledBlends(false)) {
        SCOPED_TRACE(spBlend->GetTypeRecord()->GetName());
        // A blend with stale weights would not be a fair input, because the stale mark is lost on
        // loading, so the test insists on current weights first.
        ASSERT_FALSE(spBlend->GetWeightsStale());
        const std::vector<std::uint8_t> kBytes = SaveToBytes(spBlend);
        ASSERT_FALSE(kBytes.empty());
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
        NiBlendInterpolator* pkLoaded = NiDynamicCast<NiBlendInterpolator>(kStream.GetObjectAt(0));
        ASSERT_NE(pkLoaded, nullptr);
        EXPECT_EQ(pkLoaded->GetTypeRecord(), spBlend->GetTypeRecord());
        EXPECT_TRUE(pkLoaded->IsEqual(spBlend));
        EXPECT_TRUE(spBlend->IsEqual(pkLoaded));
        EXPECT_EQ(pkLoaded->GetInterpCount(), 3u);
        EXPECT_EQ(pkLoaded->GetHighPriority(), 3);
        EXPECT_EQ(pkLoaded->GetNextHighPriority(), -2);
        EXPECT_EQ(pkLoaded->GetWeightThreshold(), 0.125f);
        // The loaded blend must hold an item object of its own; the same address would mean that
        // the two blends share it.
        EXPECT_NE(pkLoaded->GetInterpolator(0), spBlend->GetInterpolator(0));
        // The item times are not stored.
        EXPECT_EQ(pkLoaded->GetTime(0), -FLT_MAX);
        EXPECT_EQ(SaveToBytes(pkLoaded), kBytes);
        ExpectEveryCutFails(kBytes);
    }
}

// The remaining item sits in slot 1, so a loader that takes the first slot for the single item is
// caught. The single time 0.25 is stored although the times of the slots are not, and the blend,
// not being manager controlled, still evaluates at the caller's time.
TEST_F(BlendSubclassTest, ASingleItemRoundTripsAsTheSingleInterpolator) {
    NiRefPtr<NiBlendFloatInterpolator> spBlend = new NiBlendFloatInterpolator(false, 0.0f, 4);
    spBlend->AddBlendItem(ConstantTestInterpolator::Float(1.0f), 1.0f, 0, 1.0f);
    spBlend->AddBlendItem(ConstantTestInterpolator::Float(5.0f), 1.0f, 0, 1.0f);
    spBlend->RemoveBlendItem(0);
    spBlend->SetTime(0.25f, 1);
    NiRefPtr<NiObject> spLoaded = RoundTrip(spBlend);
    NiBlendFloatInterpolator* pkLoaded = NiDynamicCast<NiBlendFloatInterpolator>(spLoaded);
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->IsEqual(spBlend));
    EXPECT_EQ(pkLoaded->GetSingleIdx(), 1u);
    EXPECT_EQ(pkLoaded->GetSingleInterpolator(), pkLoaded->GetInterpolator(1));
    EXPECT_EQ(pkLoaded->GetSingleTime(), 0.25f);
    float fValue = 0.0f;
    ASSERT_TRUE(pkLoaded->UpdateFloat(1.0f, nullptr, fValue));
    EXPECT_EQ(fValue, 5.0f);
}

// Such a blend writes its flags, its size and its threshold, then the class's value, but no items.
// Three items had made the array grow to 4 slots, and it is that size, not the item count, that
// comes back; the slots are free and the priority is -128, the value for no item.
TEST_F(BlendSubclassTest, AManagerControlledBlendSavesOnlyItsHeadAndReadsBackFree) {
    for (const NiRefPtr<NiBlendInterpolator>& spBlend : FilledBlends(true)) {
        SCOPED_TRACE(spBlend->GetTypeRecord()->GetName());
        const std::vector<std::uint8_t> kBytes = SaveToBytes(spBlend);
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
        // The items' interpolators are not saved: the blend is the only object.
        NiBlendInterpolator* pkLoaded = NiDynamicCast<NiBlendInterpolator>(kStream.GetObjectAt(0));
        ASSERT_NE(pkLoaded, nullptr);
        EXPECT_TRUE(pkLoaded->GetManagerControlled());
        EXPECT_EQ(pkLoaded->GetArraySize(), 4u);
        EXPECT_EQ(pkLoaded->GetInterpCount(), 0u);
        EXPECT_EQ(pkLoaded->GetWeightThreshold(), 0.125f);
        EXPECT_EQ(pkLoaded->GetHighPriority(), -128);
        // Every slot is looked at, so an item left behind in any of them would be found.
        for (std::uint8_t uc = 0; uc < 4; uc++) {
            EXPECT_EQ(pkLoaded->GetInterpolator(uc), nullptr);
        }
        // New items bind to the free slots.
        EXPECT_EQ(pkLoaded->AddBlendItem(ConstantTestInterpolator::Float(1), 1, 0, 1), 0u);
        ExpectEveryCutFails(kBytes);
    }

    // The head alone: flags, array size and threshold, then the class's value, and the
    // top-level list closes the file.
    NiRefPtr<NiBlendFloatInterpolator> spFloat = new NiBlendFloatInterpolator(true, 0.5f, 2);
    ByteBuilder kTail;
    // Flag 1 marks manager control, 2 is the number of slots, then come the threshold and the
    // cached value that was not set. The last two numbers are the top-level list: one entry,
    // object 0.
    kTail.U8(1).U8(2).Float(0.5f).Float(INVALID).U32(1).U32(0);
    const std::vector<std::uint8_t> kExpected(kTail.Data(), kTail.Data() + kTail.Size());
    const std::vector<std::uint8_t> kSaved = SaveToBytes(spFloat);
    // Guards the subtraction from the end iterator in the comparison below: it must not go back
    // past the first byte.
    ASSERT_GT(kSaved.size(), kExpected.size());
    EXPECT_EQ(
        std::vector<std::uint8_t>(kSaved.end() - static_cast<long>(kExpected.size()), kSaved.end()),
        kExpected);
}

// The blend is saved before any update, so its normalised weights are still 0 in the file. Loading
// takes stored weights as current, and so the first update finds two items with no share and
// fails, although both have weight 1.
TEST_F(BlendSubclassTest, ReadingClearsTheStaleMark) {
    NiRefPtr<NiBlendFloatInterpolator> spBlend = new NiBlendFloatInterpolator(false, 0.0f, 0);
    spBlend->AddBlendItem(ConstantTestInterpolator::Float(1.0f), 1.0f, 0, 1.0f);
    spBlend->AddBlendItem(ConstantTestInterpolator::Float(3.0f), 1.0f, 0, 1.0f);
    ASSERT_TRUE(spBlend->GetWeightsStale());
    NiRefPtr<NiObject> spLoaded = RoundTrip(spBlend);
    NiBlendFloatInterpolator* pkLoaded = NiDynamicCast<NiBlendFloatInterpolator>(spLoaded);
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_FALSE(pkLoaded->GetWeightsStale());
    // The weights as stored (not yet normalised) stand until something changes.
    float fValue = 0.0f;
    EXPECT_FALSE(pkLoaded->UpdateFloat(0.0f, nullptr, fValue));
    // The weight goes to 2 and back to 1, so the items end up as they were saved and just the
    // stale mark is new. The next update normalises 1 and 1 to 0.5 each and gives (1 + 3) / 2 = 2.
    pkLoaded->SetWeight(2.0f, 0);
    pkLoaded->SetWeight(1.0f, 0);
    ASSERT_TRUE(pkLoaded->UpdateFloat(0.0f, nullptr, fValue));
    EXPECT_EQ(fValue, 2.0f);
}

// ---- clones ---------------------------------------------------------------------------------

TEST_F(BlendSubclassTest, ClonesAreEqualWithClonedItems) {
    // Works on blends that are not manager controlled, since those take clones of their items
    // along. The clone must be of the same class, equal to its source, and hold other item
    // objects.
    for (const NiRefPtr<NiBlendInterpolator>& spBlend : FilledBlends(false)) {
        SCOPED_TRACE(spBlend->GetTypeRecord()->GetName());
        NiRefPtr<NiObject> spCloneObject = spBlend->Clone();
        NiBlendInterpolator* pkClone = NiDynamicCast<NiBlendInterpolator>(spCloneObject);
        ASSERT_NE(pkClone, nullptr);
        EXPECT_EQ(pkClone->GetTypeRecord(), spBlend->GetTypeRecord());
        EXPECT_TRUE(pkClone->IsEqual(spBlend));
        // The source was updated at 0.5, while the clone starts without a last time and is still
        // equal: the last time is not part of the comparison. The item times below are copied,
        // unlike in a saved file.
        EXPECT_EQ(pkClone->GetLastTime(), -FLT_MAX);
        for (std::uint8_t uc = 0; uc < 3; uc++) {
            EXPECT_NE(pkClone->GetInterpolator(uc), spBlend->GetInterpolator(uc));
            EXPECT_TRUE(pkClone->GetInterpolator(uc)->IsEqual(spBlend->GetInterpolator(uc)));
            EXPECT_EQ(pkClone->GetTime(uc), 0.5f);
        }
    }
}

// The same item fills two slots. The clone must map both to one new object; cloning slot by slot
// would give two items with separate state where the source has one.
TEST_F(BlendSubclassTest, ACloneSharesOneCloneOfASharedItemAndPointsItsSingleAtIt) {
    NiRefPtr<ConstantTestInterpolator> spShared = ConstantTestInterpolator::Float(2.0f);
    NiRefPtr<NiBlendFloatInterpolator> spBlend = new NiBlendFloatInterpolator(false, 0.0f, 0);
    spBlend->AddBlendItem(spShared, 1.0f, 0, 1.0f);
    spBlend->AddBlendItem(spShared, 1.0f, 0, 1.0f);
    NiRefPtr<NiObject> spCloneObject = spBlend->Clone();
    NiBlendFloatInterpolator* pkClone = NiDynamicCast<NiBlendFloatInterpolator>(spCloneObject);
    ASSERT_NE(pkClone, nullptr);
    EXPECT_EQ(pkClone->GetInterpolator(0), pkClone->GetInterpolator(1));
    EXPECT_NE(pkClone->GetInterpolator(0), spShared);

    // Leaves the shared item in slot 1, which makes it the single interpolator. In the next clone
    // that pointer must lead to the cloned item in slot 1; still pointing at spShared would tie
    // the clone to its source.
    spBlend->RemoveBlendItem(0);
    spBlend->SetTime(0.75f, 1);
    // Assigning here releases the first clone, so pkClone no longer points to a living object
    // until the cast on the next line sets it again.
    spCloneObject = spBlend->Clone();
    pkClone = NiDynamicCast<NiBlendFloatInterpolator>(spCloneObject);
    ASSERT_NE(pkClone, nullptr);
    EXPECT_TRUE(pkClone->IsEqual(spBlend));
    EXPECT_EQ(pkClone->GetSingleIdx(), 1u);
    EXPECT_EQ(pkClone->GetSingleTime(), 0.75f);
    EXPECT_EQ(pkClone->GetSingleInterpolator(), pkClone->GetInterpolator(1));
    EXPECT_NE(pkClone->GetSingleInterpolator(), spShared);
}

// Cloning treats a manager-controlled blend as saving does: flag, size and threshold come along,
// the items do not. The single interpolator has to be null too, since the item it would point to
// is not in the clone.
TEST_F(BlendSubclassTest, AManagerControlledCloneHasFreeSlotsOfTheSameSize) {
    for (const NiRefPtr<NiBlendInterpolator>& spBlend : FilledBlends(true)) {
        SCOPED_TRACE(spBlend->GetTypeRecord()->GetName());
        NiRefPtr<NiObject> spCloneObject = spBlend->Clone();
        NiBlendInterpolator* pkClone = NiDynamicCast<NiBlendInterpolator>(spCloneObject);
        ASSERT_NE(pkClone, nullptr);
        EXPECT_TRUE(pkClone->GetManagerControlled());
        EXPECT_EQ(pkClone->GetArraySize(), 4u);
        EXPECT_EQ(pkClone->GetInterpCount(), 0u);
        EXPECT_EQ(pkClone->GetSingleInterpolator(), nullptr);
        EXPECT_EQ(pkClone->GetWeightThreshold(), 0.125f);
        EXPECT_EQ(pkClone->GetInterpolator(0), nullptr);
    }
}

// ---- older files ----------------------------------------------------------------------------

// ConstantObject
//   The fields of a test constant after its object part: float, point, quaternion, colour,
//   bool, transform (with validity bytes before 10.1.0.110) and the failure flag.
void ConstantObject(SceneFile& kFile, std::size_t uiIndex, float fValue) {
    // The fields have no names or lengths in the file, so the order and number of writes must
    // match the reader of the constant exactly; one float too many shifts everything behind it.
    // The eight invalid floats are translation, rotation and scale: 3 + 4 + 1.
    ByteBuilder& kBytes = kFile.BeginObject(uiIndex).Bytes();
    kBytes.Float(fValue).Float(0).Float(0).Float(0);
    kBytes.Float(1).Float(0).Float(0).Float(0);
    kBytes.Float(0).Float(0).Float(0).Float(0);
    kBytes.U8(0);
    for (int i = 0; i < 8; i++) {
        kBytes.Float(INVALID);
    }
    // The extra three bytes belong to files before 10.1.0.110. The version comes from the file
    // being written, so the same helper serves the tests on both sides of that limit.
    if (kFile.GetVersion() < NiStreamVersion(10, 1, 0, 110)) {
        kBytes.U8(0).U8(0).U8(0);
    }
    kBytes.U8(0);
}

// One item of an old file: link, weight, normalised weight, priority, ease factor.
struct OldItem {
    // The index of the object in the file, as passed to BeginObject, or NULL_LINK for a free slot.
    std::uint32_t m_uiLink;
    float m_fWeight;
    float m_fNormWeight;
    // Kept at the full 32 bits so that a test can write values that do not fit a byte; the newer
    // layout takes just the low byte.
    std::int32_t m_iPriority;
    float m_fEaseFactor;
};

// The older order's fields.
struct OldBlend {
    std::vector<OldItem> m_kItems;
    std::uint8_t m_ucManagerControlled = 0;
    float m_fThreshold = 0.0f;
    std::uint8_t m_ucOnlyHighest = 0;
    std::uint16_t m_usInterpCount = 0;
    // 255 stands for no single item, and the -128 of the two priorities below for no item at that
    // rank. With these defaults a test sets just the fields it is about.
    std::uint16_t m_usSingleIdx = 255;
    std::uint32_t m_uiSingleLink = NULL_LINK;
    float m_fOnlyTime = INVALID;
    std::int32_t m_iTop = -128;
    std::int32_t m_iSecond = -128;
};

// OldBlendObject
//   A blend in the older order of the file's version (u16 counts and s32 priorities before
//   10.1.0.110, the single link and time from 10.1.0.108).
ByteBuilder& OldBlendObject(SceneFile& kFile, std::size_t uiIndex, const OldBlend& kBlend) {
    // The layout is chosen from the file's version: up to 109 the counts are 16 and the priorities
    // 32 bits wide, from 110 on both are one byte; the single link and time exist from 108. A file
    // of version 107 therefore has wide numbers and no single link.
    const std::uint32_t uiVersion = kFile.GetVersion();
    const bool bWide = uiVersion < NiStreamVersion(10, 1, 0, 110);
    ByteBuilder& kBytes = kFile.BeginObject(uiIndex).Bytes();
    auto fnCount = [&](std::uint16_t usValue) {
        if (bWide) {
            kBytes.U16(usValue);
        } else {
            kBytes.U8(static_cast<std::uint8_t>(usValue));
        }
    };
    // The narrow form keeps the low byte, which for values from -128 to 127 is the signed byte
    // itself: -3 becomes 0xFD and reads back as -3.
    auto fnPriority = [&](std::int32_t iValue) {
        if (bWide) {
            kBytes.I32(iValue);
        } else {
            kBytes.U8(static_cast<std::uint8_t>(iValue));
        }
    };
    // A high byte the reader drops, then the u16 it ignores.
    fnCount(static_cast<std::uint16_t>(kBlend.m_kItems.size() | (bWide ? 0x0100 : 0)));
    // For two items the wide count above is written as 0x0102, and the reader must keep the 2. The
    // filler value here is not 0, so a reader that took it as data would go wrong visibly.
    if (bWide) {
        kBytes.U16(0xBEEF);
    }
    for (const OldItem& kItem : kBlend.m_kItems) {
        kBytes.U32(kItem.m_uiLink).Float(kItem.m_fWeight).Float(kItem.m_fNormWeight);
        fnPriority(kItem.m_iPriority);
        kBytes.Float(kItem.m_fEaseFactor);
    }
    kBytes.U8(kBlend.m_ucManagerControlled).Float(kBlend.m_fThreshold).U8(kBlend.m_ucOnlyHighest);
    fnCount(kBlend.m_usInterpCount);
    fnCount(kBlend.m_usSingleIdx);
    if (uiVersion >= NiStreamVersion(10, 1, 0, 108)) {
        kBytes.U32(kBlend.m_uiSingleLink).Float(kBlend.m_fOnlyTime);
    }
    fnPriority(kBlend.m_iTop);
    fnPriority(kBlend.m_iSecond);
    // Returns the builder of this object, so the caller can append the value of the blend class,
    // which comes after the fields shared by all blends.
    return kBytes;
}

// Copies the finished file, so that the bytes can be loaded and handed to the cut check
// independently of the builder.
std::vector<std::uint8_t> Bytes(const ByteBuilder& kBuilder) {
    return std::vector<std::uint8_t>(kBuilder.Data(), kBuilder.Data() + kBuilder.Size());
}

// At version 107 the file names a single slot but has no link to the single interpolator, so the
// loader must fetch it from slot 1. There is no single time either, and it has to read as unset.
TEST_F(BlendSubclassTest, A107FileWithOneItemTakesItsSingleFromTheSlot) {
    SceneFile kFile(NiStreamVersion(10, 1, 0, 107),
                    {"NiBlendFloatInterpolator", ConstantTestInterpolator::CLASS_NAME});
    OldBlend kBlend;
    // -2147483648 reads as -128; any other s32 as its low byte.
    kBlend.m_kItems = {{NULL_LINK, 0.0f, 0.0f, 7, 0.0f}, {1, 1.0f, 1.0f, INT32_MIN, 1.0f}};
    kBlend.m_ucManagerControlled = 0;
    kBlend.m_fThreshold = 0.25f;
    kBlend.m_ucOnlyHighest = 1;
    kBlend.m_usInterpCount = 1;
    kBlend.m_usSingleIdx = 1;
    // The 1.5 is the cached float value. It is there after loading and is replaced by the item's 6
    // at the first update.
    OldBlendObject(kFile, 0, kBlend).Float(1.5f);
    ConstantObject(kFile, 1, 6.0f);
    const std::vector<std::uint8_t> kBytes = Bytes(kFile.Finish({0}));

    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
    NiBlendFloatInterpolator* pkLoaded =
        NiDynamicCast<NiBlendFloatInterpolator>(kStream.GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_EQ(pkLoaded->GetArraySize(), 2u);
    EXPECT_EQ(pkLoaded->GetPriority(0), 7);
    EXPECT_EQ(pkLoaded->GetPriority(1), -128);
    EXPECT_EQ(pkLoaded->GetWeightThreshold(), 0.25f);
    EXPECT_TRUE(pkLoaded->GetOnlyUseHighestWeight());
    EXPECT_FALSE(pkLoaded->GetManagerControlled());
    EXPECT_FALSE(pkLoaded->GetWeightsStale());
    EXPECT_EQ(pkLoaded->GetInterpCount(), 1u);
    EXPECT_EQ(pkLoaded->GetSingleIdx(), 1u);
    ASSERT_NE(pkLoaded->GetSingleInterpolator(), nullptr);
    EXPECT_EQ(pkLoaded->GetSingleInterpolator(), pkLoaded->GetInterpolator(1));
    EXPECT_EQ(pkLoaded->GetSingleTime(), -FLT_MAX);
    EXPECT_EQ(pkLoaded->GetHighPriority(), -128);
    EXPECT_EQ(pkLoaded->GetFloatValue(), 1.5f);
    float fValue = 0.0f;
    ASSERT_TRUE(pkLoaded->UpdateFloat(0.0f, nullptr, fValue));
    EXPECT_EQ(fValue, 6.0f);
    ExpectEveryCutFails(kBytes);
}

// Covers the wide layout with the single link present but empty. 0x7F03 must read as its low byte
// 3, and INT32_MIN as -128 both in an item and in the second priority.
TEST_F(BlendSubclassTest, A109FileReadsWidePrioritiesAndTheSingleLink) {
    SceneFile kFile(NiStreamVersion(10, 1, 0, 109),
                    {"NiBlendFloatInterpolator", ConstantTestInterpolator::CLASS_NAME,
                     ConstantTestInterpolator::CLASS_NAME});
    OldBlend kBlend;
    kBlend.m_kItems = {{1, 1.0f, 0.25f, 0x7F03, 1.0f},
                       {2, 3.0f, 0.75f, INT32_MIN, 1.0f},
                       {NULL_LINK, 0.0f, 0.0f, 0, 0.0f}};
    kBlend.m_usInterpCount = 2;
    kBlend.m_uiSingleLink = NULL_LINK;
    // A time is stored although there are two items, so the loader has to drop it: a single time
    // has meaning just with a single item.
    kBlend.m_fOnlyTime = 3.0f;
    kBlend.m_iTop = 3;
    kBlend.m_iSecond = INT32_MIN;
    OldBlendObject(kFile, 0, kBlend).Float(0.0f);
    ConstantObject(kFile, 1, 2.0f);
    ConstantObject(kFile, 2, 6.0f);
    const std::vector<std::uint8_t> kBytes = Bytes(kFile.Finish({0}));

    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
    NiBlendFloatInterpolator* pkLoaded =
        NiDynamicCast<NiBlendFloatInterpolator>(kStream.GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_EQ(pkLoaded->GetArraySize(), 3u);
    EXPECT_EQ(pkLoaded->GetPriority(0), 3);
    EXPECT_EQ(pkLoaded->GetPriority(1), -128);
    EXPECT_EQ(pkLoaded->GetHighPriority(), 3);
    EXPECT_EQ(pkLoaded->GetNextHighPriority(), -128);
    EXPECT_EQ(pkLoaded->GetInterpCount(), 2u);
    EXPECT_EQ(pkLoaded->GetSingleIdx(), 255u);
    // With two interpolators there is no single time.
    EXPECT_EQ(pkLoaded->GetSingleTime(), -FLT_MAX);
    // The stored normalised weights stand: 0.25 x 2 + 0.75 x 6.
    float fValue = 0.0f;
    ASSERT_TRUE(pkLoaded->UpdateFloat(0.0f, nullptr, fValue));
    EXPECT_EQ(fValue, 5.0f);
    ExpectEveryCutFails(kBytes);
}

// From version 110 on counts and priorities are single bytes. Unlike the current form, this older
// one stores the items of a manager-controlled blend, so the blend comes back with its item and
// its single time.
TEST_F(BlendSubclassTest, A111FileReadsByteCountsAndAManagerControlledSingleTime) {
    SceneFile kFile(NiStreamVersion(10, 1, 0, 111),
                    {ConstantTestInterpolator::CLASS_NAME, "NiBlendFloatInterpolator"});
    ConstantObject(kFile, 0, 8.0f);
    OldBlend kBlend;
    kBlend.m_kItems = {{0, 1.0f, 1.0f, -3, 1.0f}};
    kBlend.m_ucManagerControlled = 1;
    kBlend.m_usInterpCount = 1;
    kBlend.m_usSingleIdx = 0;
    kBlend.m_uiSingleLink = 0;
    kBlend.m_fOnlyTime = 0.75f;
    kBlend.m_iTop = -3;
    OldBlendObject(kFile, 1, kBlend).Float(0.0f);
    // The blend is object 1 in the file but the sole entry in the top-level list, which is why it
    // is fetched as object 0 of the stream. Its link 0 points backwards to the constant written
    // before it.
    const std::vector<std::uint8_t> kBytes = Bytes(kFile.Finish({1}));

    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
    NiBlendFloatInterpolator* pkLoaded =
        NiDynamicCast<NiBlendFloatInterpolator>(kStream.GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->GetManagerControlled());
    EXPECT_EQ(pkLoaded->GetPriority(0), -3);
    EXPECT_EQ(pkLoaded->GetHighPriority(), -3);
    EXPECT_EQ(pkLoaded->GetSingleIdx(), 0u);
    EXPECT_EQ(pkLoaded->GetSingleTime(), 0.75f);
    ConstantTestInterpolator* pkItem =
        NiDynamicCast<ConstantTestInterpolator>(pkLoaded->GetSingleInterpolator());
    ASSERT_NE(pkItem, nullptr);
    float fValue = 0.0f;
    // The caller's time is 5, yet the item must be asked at the stored 0.75, which shows that the
    // loaded single time is really in use.
    ASSERT_TRUE(pkLoaded->UpdateFloat(5.0f, nullptr, fValue));
    EXPECT_EQ(fValue, 8.0f);
    EXPECT_EQ(pkItem->m_kTimes, (std::vector<float>{0.75f}));
    ExpectEveryCutFails(kBytes);
}

// Old transform blends store a transform after the common fields, and the reader has to consume it
// though it keeps nothing of it. Both versions tested are before 110, one without and one with the
// single link in front of it.
TEST_F(BlendSubclassTest, OldTransformBlendsCarryATransformThatIsDiscarded) {
    for (std::uint32_t uiVersion :
         {NiStreamVersion(10, 1, 0, 107), NiStreamVersion(10, 1, 0, 109)}) {
        SCOPED_TRACE(uiVersion);
        SceneFile kFile(uiVersion,
                        {"NiBlendTransformInterpolator", ConstantTestInterpolator::CLASS_NAME});
        OldBlend kBlend;
        kBlend.m_kItems = {{1, 1.0f, 1.0f, 0, 1.0f}, {NULL_LINK, 0, 0, 0, 0}};
        kBlend.m_usInterpCount = 1;
        kBlend.m_usSingleIdx = 0;
        ByteBuilder& kBytes = OldBlendObject(kFile, 0, kBlend);
        // The transform: translation, rotation, scale, and the three validity bytes.
        for (float f : {1.0f, 2.0f, 3.0f, 1.0f, 0.0f, 0.0f, 0.0f, 2.0f}) {
            kBytes.Float(f);
        }
        // With these three bytes the transform takes 8 x 4 + 3 = 35 bytes. A reader that skips a
        // different number starts the constant at the wrong place, and its float would not come
        // out as 4.
        kBytes.U8(1).U8(0).U8(1);
        ConstantObject(kFile, 1, 4.0f);
        // Both objects are listed as top level, so the test can reach the constant directly and
        // compare it with the blend's single interpolator.
        const std::vector<std::uint8_t> kFileBytes = Bytes(kFile.Finish({0, 1}));

        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, kFileBytes)) << kStream.GetErrorText();
        NiBlendTransformInterpolator* pkLoaded =
            NiDynamicCast<NiBlendTransformInterpolator>(kStream.GetObjectAt(0));
        ASSERT_NE(pkLoaded, nullptr);
        // The object after it reads from the right place.
        ConstantTestInterpolator* pkItem =
            NiDynamicCast<ConstantTestInterpolator>(kStream.GetObjectAt(1));
        ASSERT_NE(pkItem, nullptr);
        EXPECT_EQ(pkItem->m_fFloat, 4.0f);
        EXPECT_EQ(pkLoaded->GetSingleInterpolator(), pkItem);
        ExpectEveryCutFails(kFileBytes);

        // Nothing of the transform is written again: the current form reads back equal.
        NiRefPtr<NiObject> spAgain = RoundTrip(pkLoaded);
        ASSERT_NE(spAgain, nullptr);
        EXPECT_TRUE(spAgain->IsEqual(pkLoaded));
    }
}

// ---- loaded state that lies -----------------------------------------------------------------

TEST_F(BlendSubclassTest, StoredCountsSlotsAndPrioritiesAreRebuiltFromTheItems) {
    // The stored summary contradicts the slots on purpose: a count of 9 for three slots, a single
    // index of 200 and priorities that no used slot has. The loader must not take these over but
    // count again from the items that remain.
    SceneFile kFile(NiStreamVersion(20, 0, 0, 4),
                    {"NiBlendFloatInterpolator", ConstantTestInterpolator::CLASS_NAME});
    ByteBuilder& kBytes = kFile.BeginObject(0).Bytes();
    // flags, size, threshold; count 9, single slot 200, priorities 100 and 50, times, sums.
    kBytes.U8(0x04).U8(3).Float(0.0f);
    kBytes.U8(9).U8(200).U8(100).U8(50).Float(2.0f).Float(1.0f).Float(1.0f).Float(1.0f);
    // Slot 0 holds the constant, slot 1 is free, slot 2 names the blend itself.
    kBytes.U32(1).Float(1.0f).Float(1.0f).U8(4).Float(1.0f);
    kBytes.U32(NULL_LINK).Float(5.0f).Float(5.0f).U8(60).Float(1.0f);
    kBytes.U32(0).Float(1.0f).Float(1.0f).U8(90).Float(1.0f);
    // The single interpolator named is the blend itself.
    kBytes.U32(0);
    kBytes.Float(0.0f);
    ConstantObject(kFile, 1, 3.0f);
    const std::vector<std::uint8_t> kFileBytes = Bytes(kFile.Finish({0}));
    {
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, kFileBytes)) << kStream.GetErrorText();
        NiBlendFloatInterpolator* pkLoaded =
            NiDynamicCast<NiBlendFloatInterpolator>(kStream.GetObjectAt(0));
        ASSERT_NE(pkLoaded, nullptr);
        EXPECT_FALSE(pkLoaded->GetWeightsStale());
        // Slot 0 is the one real item, since slot 1 is free and slot 2 names its own blend. This
        // gives a count of 1, a single index of 0 and a highest priority of 4; the 60 and 90 of
        // the other slots must not count.
        EXPECT_EQ(pkLoaded->GetInterpCount(), 1u);
        EXPECT_EQ(pkLoaded->GetSingleIdx(), 0u);
        // A blend holding a counted pointer to itself would never be released, and its update
        // would call itself, so the link is dropped on loading.
        EXPECT_EQ(pkLoaded->GetInterpolator(2), nullptr);
        EXPECT_EQ(pkLoaded->GetSingleInterpolator(), pkLoaded->GetInterpolator(0));
        EXPECT_EQ(pkLoaded->GetHighPriority(), 4);
        EXPECT_EQ(pkLoaded->GetNextHighPriority(), -128);
        // Of the stored summary the single time 2 is kept, as there is nothing in the slots to
        // derive it from.
        EXPECT_EQ(pkLoaded->GetSingleTime(), 2.0f);
        float fValue = 0.0f;
        ASSERT_TRUE(pkLoaded->UpdateFloat(0.0f, nullptr, fValue));
        EXPECT_EQ(fValue, 3.0f);
        // Removing the items works from the rebuilt state.
        EXPECT_NE(pkLoaded->RemoveBlendItem(0), nullptr);
        EXPECT_EQ(pkLoaded->GetInterpCount(), 0u);
        // Slot 2 was emptied on loading, so removing it gives null and must leave the count at 0
        // and not take it below.
        EXPECT_EQ(pkLoaded->RemoveBlendItem(2), nullptr);
    }
}

// Object 0 names object 1 and the other way round, as 1 - ui gives. One of the two links has to
// go: with both kept, each blend would hold the other alive and an update would go round without
// end. The first blend keeps its link, the second loses its item.
TEST_F(BlendSubclassTest, BlendsNamingEachOtherDropTheLoopAtTheLastOne) {
    SceneFile kFile(NiStreamVersion(20, 0, 0, 4),
                    {"NiBlendFloatInterpolator", "NiBlendFloatInterpolator"});
    for (std::uint32_t ui = 0; ui < 2; ui++) {
        ByteBuilder& kBytes = kFile.BeginObject(ui).Bytes();
        kBytes.U8(0).U8(1).Float(0.0f);
        kBytes.U8(1).U8(0).U8(0).U8(0x80).Float(INVALID).Float(INVALID).Float(INVALID).Float(
            INVALID);
        kBytes.U32(1 - ui).Float(1.0f).Float(1.0f).U8(0).Float(1.0f);
        kBytes.U32(1 - ui);
        kBytes.Float(0.0f);
    }
    const std::vector<std::uint8_t> kBytes = Bytes(kFile.Finish({0, 1}));
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
    NiBlendFloatInterpolator* pkFirst =
        NiDynamicCast<NiBlendFloatInterpolator>(kStream.GetObjectAt(0));
    NiBlendFloatInterpolator* pkSecond =
        NiDynamicCast<NiBlendFloatInterpolator>(kStream.GetObjectAt(1));
    ASSERT_NE(pkFirst, nullptr);
    ASSERT_NE(pkSecond, nullptr);
    EXPECT_EQ(pkFirst->GetInterpolator(0), pkSecond);
    EXPECT_EQ(pkSecond->GetInterpolator(0), nullptr);
    EXPECT_EQ(pkSecond->GetInterpCount(), 0u);
    float fValue = 0.0f;
    // The first blend has an item, but that item is the second blend, which is now empty and
    // returns false; the failure passes up through the direct path.
    EXPECT_FALSE(pkFirst->UpdateFloat(0.0f, nullptr, fValue));
    // The fixture's leak check sees both go.
}

// Each case is a small file in which just the body of the blend differs, along with the version it
// is written for. The loader has to refuse a size that the remaining bytes cannot hold, and a link
// to an object that is not an interpolator.
TEST_F(BlendSubclassTest, ItemCountsBeyondTheFileAndLinksOfOtherClassesFail) {
    struct BadCase {
        const char* m_pcLabel;
        std::uint32_t m_uiVersion;
        std::function<void(ByteBuilder&)> m_fnWrite;
        bool m_bLoads;
    };
    // The last two cases belong together: their bytes differ in the item's link alone, 1 for the
    // string palette against NULL_LINK. As the second one loads, the failure of the first must
    // come from the class of the linked object and not from some other error in the bytes.
    const BadCase akCases[] = {
        {"255 current items in a few bytes", NiStreamVersion(20, 0, 0, 4),
         [](ByteBuilder& kBytes) {
             // The size says 255 slots, but the bytes of one follow, so the reader has to stop
             // with an error at the end of the data.
             kBytes.U8(0).U8(255).Float(0);
             kBytes.U8(0).U8(255).U8(0x80).U8(0x80).Float(0).Float(0).Float(0).Float(0);
             kBytes.U32(NULL_LINK).Float(0).Float(0).U8(0).Float(0);
         },
         false},
        {"255 old items in a few bytes", NiStreamVersion(10, 1, 0, 107),
         [](ByteBuilder& kBytes) {
             kBytes.U16(255).U16(0);
             kBytes.U32(NULL_LINK).Float(0).Float(0).I32(0).Float(0);
         },
         false},
        {"an item naming a non-interpolator", NiStreamVersion(20, 0, 0, 4),
         [](ByteBuilder& kBytes) {
             kBytes.U8(0).U8(1).Float(0);
             kBytes.U8(1).U8(0).U8(0).U8(0x80).Float(0).Float(0).Float(0).Float(0);
             kBytes.U32(1).Float(1).Float(1).U8(0).Float(1);
             kBytes.U32(NULL_LINK).Float(0);
         },
         false},
        {"the same item naming nothing", NiStreamVersion(20, 0, 0, 4),
         [](ByteBuilder& kBytes) {
             kBytes.U8(0).U8(1).Float(0);
             kBytes.U8(1).U8(0).U8(0).U8(0x80).Float(0).Float(0).Float(0).Float(0);
             kBytes.U32(NULL_LINK).Float(1).Float(1).U8(0).Float(1);
             kBytes.U32(NULL_LINK).Float(0);
         },
         true},
    };
    for (const BadCase& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        SceneFile kFile(kCase.m_uiVersion, {"NiBlendFloatInterpolator", "NiStringPalette"});
        kCase.m_fnWrite(kFile.BeginObject(0).Bytes());
        // The palette is written in every case, so that link 1 names an object that exists and is
        // well formed.
        ByteBuilder& kPalette = kFile.BeginObject(1).Bytes();
        kPalette.U32(0).U32(0);
        NiObjectStream kStream;
        EXPECT_EQ(kFile.Load(kStream, {0}), kCase.m_bLoads) << kStream.GetErrorText();
    }
}

} // namespace

namespace {

// ---- the seed samples -----------------------------------------------------------------------

// EvaluateEveryKind
//   Asks every update the interpolator supports at fTime; the answers are not checked, only
//   that they come without fault.
void EvaluateEveryKind(NiInterpolator& kInterp, float fTime) {
    // The outputs are local and thrown away. Updates of other kinds return false, so calling all
    // six needs no test of the interpolator's type.
    NiQuatTransform kTransform;
    NiQuaternion kQuat;
    NiPoint3 kPoint;
    float fValue = 0.0f;
    NiColorRGBA kColor;
    bool bValue = false;
    kInterp.UpdateTransform(fTime, nullptr, kTransform);
    kInterp.UpdateQuaternion(fTime, nullptr, kQuat);
    kInterp.UpdatePoint3(fTime, nullptr, kPoint);
    kInterp.UpdateFloat(fTime, nullptr, fValue);
    kInterp.UpdateColor(fTime, nullptr, kColor);
    kInterp.UpdateBool(fTime, nullptr, bValue);
}

// Takes each sample through save, load, second save and clone, and evaluates the loaded blend. A
// manager-controlled sample is unequal to its copies because they lack its items, but its bytes
// are still the same after a second save, as the items are not written in the first place.
TEST_F(BlendSubclassTest, EverySeedSampleWithRealItemsRoundTripsClonesAndEvaluates) {
    for (const KeyDataSample& kSample : BlendInterpolatorSamples()) {
        SCOPED_TRACE(kSample.m_kLabel);
        NiRefPtr<NiObject> spObject = kSample.m_fnMake();
        NiBlendInterpolator* pkBlend = NiDynamicCast<NiBlendInterpolator>(spObject);
        ASSERT_NE(pkBlend, nullptr);
        const std::vector<std::uint8_t> kBytes = SaveToBytes(pkBlend);
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
        NiBlendInterpolator* pkLoaded = NiDynamicCast<NiBlendInterpolator>(kStream.GetObjectAt(0));
        ASSERT_NE(pkLoaded, nullptr);
        // A manager-controlled blend keeps no items through a save or a clone.
        const bool bKeepsItems = !pkBlend->GetManagerControlled();
        EXPECT_EQ(pkLoaded->IsEqual(pkBlend), bKeepsItems);
        EXPECT_EQ(SaveToBytes(pkLoaded), kBytes);
        NiRefPtr<NiObject> spClone = pkBlend->Clone();
        EXPECT_EQ(spClone->IsEqual(pkBlend), bKeepsItems);
        // The times include one below zero, one repeated and several in rising order, so that
        // items with keys are asked before, between and after them, and twice at the same time.
        for (float fTime : {-1.0f, 0.0f, 0.25f, 0.7f, 5.0f, 5.0f}) {
            EvaluateEveryKind(*pkLoaded, fTime);
        }
        ExpectEveryCutFails(kBytes);
    }
}

// Uses interpolators that hold a fixed value and no test helper, to show that blends work with the
// library's own items. The float result is (1 x 3 + 5 x 1) / 4 = 2.
TEST_F(BlendSubclassTest, RealKeyInterpolatorsBlendByWeight) {
    NiRefPtr<NiBlendFloatInterpolator> spBlend = new NiBlendFloatInterpolator(false, 0.0f, 2);
    spBlend->AddBlendItem(new NiFloatInterpolator(1.0f), 3.0f, 0, 1.0f);
    spBlend->AddBlendItem(new NiFloatInterpolator(5.0f), 1.0f, 0, 1.0f);
    float fValue = 0.0f;
    ASSERT_TRUE(spBlend->UpdateFloat(0.5f, nullptr, fValue));
    EXPECT_FLOAT_EQ(fValue, 2.0f);

    NiRefPtr<NiBlendTransformInterpolator> spTransform = new NiBlendTransformInterpolator;
    spTransform->AddBlendItem(
        new NiTransformInterpolator(NiQuatTransform(NiPoint3(2, 0, 0), NiQuaternion::IDENTITY, 1)),
        1.0f, 0, 1.0f);
    NiQuatTransform kRotateOnly;
    // This is 180 degrees about z. Its dot product with the identity is 0, so neither needs
    // turning; the mean (0.5, 0, 0, 0.5) scales to HALF_SQRT2 in w and z, which is 90 degrees.
    kRotateOnly.SetRotate(NiQuaternion(0, 0, 0, 1));
    spTransform->AddBlendItem(new NiTransformInterpolator(kRotateOnly), 1.0f, 0, 1.0f);
    NiQuatTransform kValue;
    ASSERT_TRUE(spTransform->UpdateTransform(0.0f, nullptr, kValue));
    // The second item has just a rotation, so translation and scale come from the first alone. Its
    // share of 0.5 is divided out again, and the values come back exactly.
    EXPECT_EQ(kValue.GetTranslate(), NiPoint3(2, 0, 0));
    EXPECT_EQ(kValue.GetScale(), 1.0f);
    EXPECT_NEAR(kValue.GetRotate().w, HALF_SQRT2, 1e-6f);
    EXPECT_NEAR(kValue.GetRotate().z, HALF_SQRT2, 1e-6f);
}

} // namespace
