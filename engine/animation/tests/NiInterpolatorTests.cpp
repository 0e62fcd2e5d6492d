/*
 * Checks what NiInterpolator itself answers and how its shared time cache, cloning and streaming
 * serve a subclass. Two small subclasses carry the tests: one adds no value kind, the other
 * doubles the time as a float and counts its evaluations. A table of lambdas puts six value kinds
 * through one common check, so a single loop covers them all. The cache tests call updates in a
 * fixed sequence, because each answer depends on the last successful time. The stream tests
 * register a loader by class name before they load, and remove it again before the base fixture
 * shuts down.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/NiDefaultAVObjectPalette.h"
#include "engine/animation/NiInterpolator.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/startup/tests/SceneFileWriter.h"

namespace {

// An interpolator that adds nothing to the base: every answer is the base's.
class BareInterpolator : public NiInterpolator {
    NiDeclareTypeRecord(BareInterpolator, NiInterpolator);

public:
    // The stream fixture registers this function, so a loaded class name can be turned into an
    // object.
    static NiObject* CreateObject() { return new BareInterpolator; }

    NiObject* MakeClone(NiCloneContext& kCloning) override {
        BareInterpolator* pkClone = new BareInterpolator;
        // CopyMembers needs an existing target, so the clone is built first. The result goes back
        // as a raw pointer and the caller takes the first reference.
        CopyMembers(pkClone, kCloning);
        return pkClone;
    }
};

// A float interpolator worth 2t that follows the update contract with the base's time cache:
// it evaluates only when the time changed, fails for negative times and counts evaluations and
// released references.
class DoublingInterpolator : public NiInterpolator {
    NiDeclareTypeRecord(DoublingInterpolator, NiInterpolator);

public:
    NiObject* MakeClone(NiCloneContext& kCloning) override {
        DoublingInterpolator* pkClone = new DoublingInterpolator;
        // This class does not override CopyMembers, so its own fields keep their initial values in
        // the clone: both counters at 0 and the value at INVALID_FLOAT.
        CopyMembers(pkClone, kCloning);
        return pkClone;
    }

    bool IsFloatValueSupported() const override { return true; }

    // Answers from m_fValue when the time equals the last successful one, and otherwise computes
    // 2t and stores value and time together. At 1.5 it delivers 3.0; a second call at 1.5 delivers
    // 3.0 without raising the evaluation count.
    bool UpdateFloat(float fTime, NiObjectNET* /*pkInterpTarget*/, float& fValue) override {
        if (!TimeHasChanged(fTime)) {
            fValue = m_fValue;
            return true;
        }
        // Counted before the sign check, so a failed evaluation counts too: the step at -1 in the
        // cache test raises the total from 2 to 3.
        m_uiEvaluations++;
        if (fTime < 0.0f) {
            // Leaves the caller's value, the cached value and the last time as they were, so the
            // earlier cached answer stays usable after a failure.
            return false;
        }
        m_fValue = 2.0f * fTime;
        fValue = m_fValue;
        // The time may only be stored along with its value. A time stored without one would make
        // the next call at that time return an outdated m_fValue.
        m_fLastTime = fTime;
        return true;
    }

    // Counts instead of releasing anything, so the range-copy test can tell whether the source or
    // the copy was asked to release.
    bool ReleaseObjectReferences() override {
        m_uiReleases++;
        return true;
    }

    std::uint32_t m_uiEvaluations = 0;
    std::uint32_t m_uiReleases = 0;

private:
    float m_fValue = INVALID_FLOAT;
};

using InterpolatorTest = AnimationTest;

// One value kind: its update (result and whether the value was left as it was) and its flag.
struct KindCase {
    // Names the case in failure traces, and is also compared with "float" to pick out the one kind
    // DoublingInterpolator delivers.
    const char* m_pcKind;
    // Returns the update's own result; the bool reference receives true if the value still equals
    // what was passed in.
    std::function<bool(NiInterpolator&, bool&)> m_fnUpdate;
    std::function<bool(const NiInterpolator&)> m_fnSupported;
};

// Each update lambda fills a local with a known value, updates it at time 0.5 without a target and
// compares it afterwards. The lambdas that need the constants capture them by copy, because they
// are called after this function has returned.
std::vector<KindCase> KindCases() {
    const NiPoint3 kPoint(1.0f, 2.0f, 3.0f);
    const NiColorRGBA kColor(0.1f, 0.2f, 0.3f, 0.4f);
    const NiQuaternion kQuat(0.5f, 0.5f, 0.5f, 0.5f);
    const NiQuatTransform kTransform(kPoint, kQuat, 2.0f);
    return {
        {"transform",
         [=](NiInterpolator& kInterp, bool& bUntouched) {
             NiQuatTransform kValue = kTransform;
             const bool bResult = kInterp.UpdateTransform(0.5f, nullptr, kValue);
             bUntouched = kValue == kTransform;
             return bResult;
         },
         [](const NiInterpolator& kInterp) { return kInterp.IsTransformValueSupported(); }},
        {"colour",
         [=](NiInterpolator& kInterp, bool& bUntouched) {
             NiColorRGBA kValue = kColor;
             const bool bResult = kInterp.UpdateColor(0.5f, nullptr, kValue);
             bUntouched = kValue == kColor;
             return bResult;
         },
         [](const NiInterpolator& kInterp) { return kInterp.IsColorValueSupported(); }},
        {"point",
         [=](NiInterpolator& kInterp, bool& bUntouched) {
             NiPoint3 kValue = kPoint;
             const bool bResult = kInterp.UpdatePoint3(0.5f, nullptr, kValue);
             bUntouched = kValue == kPoint;
             return bResult;
         },
         [](const NiInterpolator& kInterp) { return kInterp.IsPoint3ValueSupported(); }},
        {"quaternion",
         [=](NiInterpolator& kInterp, bool& bUntouched) {
             NiQuaternion kValue = kQuat;
             const bool bResult = kInterp.UpdateQuaternion(0.5f, nullptr, kValue);
             bUntouched = kValue == kQuat;
             return bResult;
         },
         [](const NiInterpolator& kInterp) { return kInterp.IsQuaternionValueSupported(); }},
        {"float",
         [](NiInterpolator& kInterp, bool& bUntouched) {
             // Chosen to differ from 1.0, the doubled value at time 0.5, so a delivered float
             // always shows up as a change.
             float fValue = 7.0f;
             const bool bResult = kInterp.UpdateFloat(0.5f, nullptr, fValue);
             bUntouched = fValue == 7.0f;
             return bResult;
         },
         [](const NiInterpolator& kInterp) { return kInterp.IsFloatValueSupported(); }},
        {"bool",
         [](NiInterpolator& kInterp, bool& bUntouched) {
             // Starting from true means a write of false is what this case can detect.
             bool bValue = true;
             const bool bResult = kInterp.UpdateBool(0.5f, nullptr, bValue);
             bUntouched = bValue;
             return bResult;
         },
         [](const NiInterpolator& kInterp) { return kInterp.IsBoolValueSupported(); }},
    };
}

// Copies every line into a std::string, so the result does not depend on the debug string array,
// which ends with this function.
std::vector<std::string> DebugLines(NiObject* pkObject) {
    NiDebugStringArray kStrings;
    pkObject->GetDebugStrings(kStrings);
    std::vector<std::string> kLines;
    for (std::uint32_t ui = 0; ui < kStrings.GetSize(); ui++) {
        kLines.emplace_back(kStrings.GetAt(ui));
    }
    return kLines;
}

// ---- the base's answers ---------------------------------------------------------------------

TEST_F(InterpolatorTest, TheBaseDeliversNoKindAndLeavesEveryValueAlone) {
    NiRefPtr<BareInterpolator> spInterp = new BareInterpolator;
    for (const KindCase& kCase : KindCases()) {
        SCOPED_TRACE(kCase.m_pcKind);
        // Starts as false, so the check below passes only if the lambda really found the value
        // unchanged.
        bool bUntouched = false;
        EXPECT_FALSE(kCase.m_fnUpdate(*spInterp, bUntouched));
        EXPECT_TRUE(bUntouched);
        EXPECT_FALSE(kCase.m_fnSupported(*spInterp));
    }
    // No failed update counts as one.
    EXPECT_EQ(spInterp->GetLastTime(), -FLT_MAX);
}

TEST_F(InterpolatorTest, ASubclassDeliversOnlyTheKindItOverrides) {
    NiRefPtr<DoublingInterpolator> spInterp = new DoublingInterpolator;
    for (const KindCase& kCase : KindCases()) {
        SCOPED_TRACE(kCase.m_pcKind);
        // Converted to std::string to compare the text; comparing the two char pointers would
        // compare addresses.
        const bool bFloat = std::string(kCase.m_pcKind) == "float";
        bool bUntouched = false;
        EXPECT_EQ(kCase.m_fnUpdate(*spInterp, bUntouched), bFloat);
        // For the float kind the value goes from 7.0 to 1.0 and counts as touched; the other kinds
        // must keep their input.
        EXPECT_EQ(bUntouched, !bFloat);
        EXPECT_EQ(kCase.m_fnSupported(*spInterp), bFloat);
    }
}

TEST_F(InterpolatorTest, TheBaseHasAnEmptyTimeRangeAndNeitherChangesNorForcesAnything) {
    NiRefPtr<BareInterpolator> spInterp = new BareInterpolator;
    // Non-zero starting values prove that the call writes both ends of the range, since it must
    // replace 3 and 4 with zeros.
    float fBegin = 3.0f;
    float fEnd = 4.0f;
    spInterp->GetKeyTimeRange(fBegin, fEnd);
    EXPECT_EQ(fBegin, 0.0f);
    EXPECT_EQ(fEnd, 0.0f);

    spInterp->CollapseToPose();
    spInterp->AddRangeEndKeys(1.0f, 2.0f);
    // Asked again because the two calls above could have given the interpolator a range; fBegin
    // and fEnd must still come out as 0.
    spInterp->GetKeyTimeRange(fBegin, fEnd);
    EXPECT_EQ(fBegin, 0.0f);
    EXPECT_EQ(fEnd, 0.0f);
    EXPECT_FALSE(spInterp->ForcesUpdate());

    NiRefPtr<NiDefaultAVObjectPalette> spPalette = new NiDefaultAVObjectPalette;
    // With nothing to resolve, the base reports success for an empty palette and for a null one
    // alike.
    EXPECT_TRUE(spInterp->ResolveObjectReferences(spPalette));
    EXPECT_TRUE(spInterp->ResolveObjectReferences(nullptr));
    EXPECT_TRUE(spInterp->ReleaseObjectReferences());
}

TEST_F(InterpolatorTest, TheInvalidValuesAreMinusFltMaxAndTheByteTwo) {
    // The decimal literal rounds to the largest finite float, so this exact comparison holds.
    EXPECT_EQ(NiInterpolator::INVALID_FLOAT, -3.4028235e38f);
    EXPECT_EQ(NiInterpolator::INVALID_POINT3, NiPoint3(-FLT_MAX, -FLT_MAX, -FLT_MAX));
    EXPECT_EQ(NiInterpolator::INVALID_COLORA, NiColorRGBA(-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX));
    EXPECT_EQ(NiInterpolator::INVALID_QUATERNION,
              NiQuaternion(-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX));
    // A byte of 2 is neither false nor true, so it can stand beside both real values.
    EXPECT_EQ(NiInterpolator::INVALID_BOOL, 2u);
}

TEST_F(InterpolatorTest, EqualityIsTheClassAlone) {
    NiRefPtr<BareInterpolator> spA = new BareInterpolator;
    NiRefPtr<BareInterpolator> spB = new BareInterpolator;
    NiRefPtr<DoublingInterpolator> spC = new DoublingInterpolator;
    float fValue = 0.0f;
    // Gives spC a last time of 1.0 and a cached value, while spD stays fresh, so the two differ in
    // everything but their class.
    ASSERT_TRUE(spC->UpdateFloat(1.0f, nullptr, fValue));
    NiRefPtr<DoublingInterpolator> spD = new DoublingInterpolator;
    EXPECT_TRUE(spA->IsEqual(spB));
    EXPECT_FALSE(spA->IsEqual(spC));
    EXPECT_FALSE(spA->IsEqual(nullptr));
    // The last time is no part of equality.
    EXPECT_TRUE(spC->IsEqual(spD));
}

TEST_F(InterpolatorTest, DebugStringsEndWithTheInterpolatorHeader) {
    NiRefPtr<BareInterpolator> spInterp = new BareInterpolator;
    const std::vector<std::string> kLines = DebugLines(spInterp);
    // Two lines or more are required first, because front and back are undefined on an empty
    // vector and would be the same line in a vector of one.
    ASSERT_GE(kLines.size(), 2u);
    EXPECT_EQ(kLines.front(), "--- NiObject ---");
    EXPECT_EQ(kLines.back(), "--- NiInterpolator ---");
}

// ---- the time cache -------------------------------------------------------------------------

TEST_F(InterpolatorTest, OnlyAnExactlyRepeatedTimeAnswersFromTheCache) {
    struct Step {
        float m_fTime;
        bool m_bResult;
        float m_fValue;
        // A running total since the interpolator was made, not a count for the single step.
        std::uint32_t m_uiEvaluations;
        float m_fLastTime;
    };
    // The next float above 0.5, about 0.00000006 higher. A comparison with a tolerance would take
    // the two for the same time and answer from the cache.
    const float fNearHalf = std::nextafter(0.5f, 1.0f);
    // The steps share one interpolator and build on each other, so their order matters: every
    // expected count and last time includes the effect of the steps before.
    const Step akSteps[] = {
        {0.5f, true, 1.0f, 1, 0.5f},
        {0.5f, true, 1.0f, 1, 0.5f},                       // the same time: no evaluation
        {fNearHalf, true, 2.0f * fNearHalf, 2, fNearHalf}, // one ulp later evaluates
        {-1.0f, false, 0.0f, 3, fNearHalf},                // a failure keeps the last time
        {fNearHalf, true, 2.0f * fNearHalf, 3, fNearHalf}, // still cached after the failure
        {0.0f, true, 0.0f, 4, 0.0f},                       // going back evaluates
        {0.0f, true, 0.0f, 4, 0.0f},
    };
    NiRefPtr<DoublingInterpolator> spInterp = new DoublingInterpolator;
    EXPECT_EQ(spInterp->GetLastTime(), -FLT_MAX);
    int iStep = 0;
    for (const Step& kStep : akSteps) {
        SCOPED_TRACE(iStep++);
        float fValue = 0.0f;
        EXPECT_EQ(spInterp->UpdateFloat(kStep.m_fTime, nullptr, fValue), kStep.m_bResult);
        // The value is compared only after a success, since a failed update delivers none.
        if (kStep.m_bResult) {
            EXPECT_EQ(fValue, kStep.m_fValue);
        }
        EXPECT_EQ(spInterp->m_uiEvaluations, kStep.m_uiEvaluations);
        EXPECT_EQ(spInterp->GetLastTime(), kStep.m_fLastTime);
    }
}

TEST_F(InterpolatorTest, ACloneStartsWithoutALastTime) {
    NiRefPtr<DoublingInterpolator> spInterp = new DoublingInterpolator;
    float fValue = 0.0f;
    ASSERT_TRUE(spInterp->UpdateFloat(1.5f, nullptr, fValue));
    NiRefPtr<NiObject> spClone = spInterp->Clone();
    DoublingInterpolator* pkClone = NiDynamicCast<DoublingInterpolator>(spClone);
    ASSERT_NE(pkClone, nullptr);
    EXPECT_NE(pkClone, spInterp);
    EXPECT_EQ(pkClone->GetLastTime(), -FLT_MAX);
    EXPECT_EQ(spInterp->GetLastTime(), 1.5f);
    // The clone evaluates at the time the source has cached.
    ASSERT_TRUE(pkClone->UpdateFloat(1.5f, nullptr, fValue));
    // Had the clone taken over the last time but not the cached value, this update would have
    // returned INVALID_FLOAT with a count of 0.
    EXPECT_EQ(pkClone->m_uiEvaluations, 1u);
    EXPECT_EQ(fValue, 3.0f);
}

// ---- range copies ---------------------------------------------------------------------------

TEST_F(InterpolatorTest, ARangeCopyIsAFreshCloneWithItsReferencesReleased) {
    NiRefPtr<DoublingInterpolator> spInterp = new DoublingInterpolator;
    float fValue = 0.0f;
    ASSERT_TRUE(spInterp->UpdateFloat(1.0f, nullptr, fValue));

    NiInterpolator* pkCopy = spInterp->CopyForTimeRange(0.25f, 0.75f);
    ASSERT_NE(pkCopy, nullptr);
    // The copy comes without a reference; the caller takes the first.
    EXPECT_EQ(pkCopy->GetRefCount(), 0u);
    // From here the smart pointer owns the copy, and the casts and checks below can use it freely.
    NiInterpolatorPtr spCopy = pkCopy;
    DoublingInterpolator* pkDoubling = NiDynamicCast<DoublingInterpolator>(spCopy);
    ASSERT_NE(pkDoubling, nullptr);
    EXPECT_NE(pkDoubling, spInterp);
    // The release must happen on the copy alone: its count is 1 while the source stays at 0.
    EXPECT_EQ(pkDoubling->m_uiReleases, 1u);
    EXPECT_EQ(spInterp->m_uiReleases, 0u);
    EXPECT_EQ(pkDoubling->GetLastTime(), -FLT_MAX);
    EXPECT_TRUE(pkDoubling->IsEqual(spInterp));
    // The base restricts nothing: the copy plays the whole animation.
    ASSERT_TRUE(pkDoubling->UpdateFloat(2.0f, nullptr, fValue));
    EXPECT_EQ(fValue, 4.0f);

    NiRefPtr<BareInterpolator> spBare = new BareInterpolator;
    NiInterpolatorPtr spBareCopy = spBare->CopyForTimeRange(0.0f, 1.0f);
    ASSERT_NE(spBareCopy, nullptr);
    EXPECT_NE(spBareCopy, spBare);
    // Comparing type records shows that the copy has the exact class of the source, not merely
    // some class derived from NiInterpolator.
    EXPECT_EQ(spBareCopy->GetTypeRecord(), BareInterpolator::GetStaticTypeRecord());
}

// ---- the stream part ------------------------------------------------------------------------

class InterpolatorStreamTest : public AnimationTest {
protected:
    // The base fixture starts first and the loader is added afterwards; stopping runs in the
    // opposite order.
    void StartTestLibraries() override {
        AnimationTest::StartTestLibraries();
        // The name must match the class name written into the scene file, because that text
        // selects the loader.
        NiLoaderRegistry::RegisterLoader("BareInterpolator", BareInterpolator::CreateObject);
    }
    void StopTestLibraries() override {
        NiLoaderRegistry::UnregisterLoader("BareInterpolator");
        AnimationTest::StopTestLibraries();
    }
};

TEST_F(InterpolatorStreamTest, TheBaseStreamsOnlyTheObjectPart) {
    // The block-group id up to 10.1.0.113, nothing later: the next object follows at once.
    for (std::uint32_t uiVersion : {NiStreamVersion(10, 1, 0, 109), NiStreamVersion(10, 1, 0, 113),
                                    NiStreamVersion(10, 1, 0, 114), NiStreamVersion(20, 0, 0, 4)}) {
        SCOPED_TRACE(uiVersion);
        // Two objects of the same class are written back to back. If loading the first read too
        // many or too few bytes, the second would start at the wrong place, which is why object 1
        // is the one examined below.
        SceneFile kFile(uiVersion, {"BareInterpolator", "BareInterpolator"});
        kFile.BeginObject(0);
        kFile.BeginObject(1);
        NiObjectStream kStream;
        ASSERT_TRUE(kFile.Load(kStream, {0, 1}));
        ASSERT_EQ(kStream.GetObjectCount(), 2u);
        NiInterpolator* pkLoaded = NiDynamicCast<NiInterpolator>(kStream.GetObjectAt(1));
        ASSERT_NE(pkLoaded, nullptr);
        EXPECT_EQ(pkLoaded->GetLastTime(), -FLT_MAX);
    }
}

TEST_F(InterpolatorStreamTest, ABareInterpolatorRoundTripsEqual) {
    NiRefPtr<BareInterpolator> spInterp = new BareInterpolator;
    const std::vector<std::uint8_t> kBytes = SaveToBytes(spInterp);
    // Rules out that two empty results pass the byte comparison at the end.
    ASSERT_FALSE(kBytes.empty());
    NiRefPtr<NiObject> spLoaded = RoundTrip(spInterp);
    ASSERT_NE(spLoaded, nullptr);
    EXPECT_TRUE(spLoaded->IsEqual(spInterp));
    // Equality looks at the class alone, so comparing the saved bytes is the stronger proof that
    // nothing was lost or added.
    EXPECT_EQ(SaveToBytes(spLoaded), kBytes);
}

} // namespace
