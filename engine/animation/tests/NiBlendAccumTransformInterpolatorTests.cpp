/*
 * Checks a transform blend that adds up root motion: looping or blended samples become one output
 * transform that keeps moving forward when an item's time wraps. The tests drive UpdateTransform
 * with hand-picked times on scripted or keyed walks, then compare the output, the accumulated
 * value and the per-slot records with numbers worked out by hand. With one item the blend composes
 * whole cycles, with several it adds weighted per-frame changes, and the tests cross between these
 * two modes. Update order matters throughout, because a time smaller than the previous one counts
 * as a wrap. The last part covers clones, equality, current and older stream layouts, truncated
 * data and debug strings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/NiBlendAccumTransformInterpolator.h"
#include "engine/animation/NiKeyLibrary.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/core/math/NiMatrix3.h"
#include "engine/core/math/NiQuaternion.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/startup/tests/SceneFileWriter.h"

namespace {

constexpr float PI = 3.14159265358979f;

// A transform animation over [m_fBegin, m_fEnd] that moves linearly from m_kStart by m_kDelta,
// turns from m_fTurnStart by m_fTurn radians about z (only with m_bRotates), scales linearly from
// m_fScaleFrom to m_fScaleTo (only with m_bScales); times outside the range clamp. It counts its
// samples and can be made to fail.
class WalkInterpolator : public NiInterpolator {
    NiDeclareTypeRecord(WalkInterpolator, NiInterpolator);

public:
    // The fixture registers this under the class name, so that loading a stream can make a default
    // walk whose fields LoadBinary then overwrites.
    static NiObject* CreateObject() { return new WalkInterpolator; }

    // Copies the base members first and the walk's ten parameters after them. m_bFails and
    // m_uiSamples keep their defaults, so a clone of a failing or much sampled walk starts out
    // working, with a count of 0.
    NiObject* MakeClone(NiCloneContext& kCloning) override {
        WalkInterpolator* pkClone = new WalkInterpolator;
        CopyMembers(pkClone, kCloning);
        pkClone->CopyWalk(*this);
        return pkClone;
    }

    bool IsTransformValueSupported() const override { return true; }

    bool UpdateTransform(float fTime, NiObjectNET* /*pkInterpTarget*/,
                         NiQuatTransform& kValue) override {
        // Counted before the failure check, so a failed call counts too. A count of 0 therefore
        // proves that the blend did not ask at all.
        m_uiSamples++;
        if (m_bFails) {
            return false;
        }
        // Maps the time to a fraction of the range: with keys from 2 to 4, time 3 gives 0.5 and
        // time 5 clamps to 1. The range must not be empty, since its length is the divisor.
        const float fU = std::clamp((fTime - m_fBegin) / (m_fEnd - m_fBegin), 0.0f, 1.0f);
        kValue.SetTranslate(m_kStart + m_kDelta * fU);
        // Without m_bRotates or m_bScales the matching part of kValue is left as the caller passed
        // it. Tests that expect an invalid rotation or scale in the output depend on this.
        if (m_bRotates) {
            // A quaternion about z holds the cosine and sine of half the angle. A quarter turn
            // sampled at mid-range has the angle PI/4, so fHalf is PI/8.
            const float fHalf = 0.5f * (m_fTurnStart + m_fTurn * fU);
            kValue.SetRotate(NiQuaternion(std::cos(fHalf), 0.0f, 0.0f, std::sin(fHalf)));
        }
        if (m_bScales) {
            kValue.SetScale(m_fScaleFrom + (m_fScaleTo - m_fScaleFrom) * fU);
        }
        // Reached on success only, so a failed sample leaves the recorded time alone.
        m_fLastTime = fTime;
        return true;
    }

    // The ends of one cycle. When the blend first meets a wrap it samples both of them to learn
    // how far a whole cycle moves.
    void GetKeyTimeRange(float& fBegin, float& fEnd) const override {
        fBegin = m_fBegin;
        fEnd = m_fEnd;
    }

    // Reads the fields in exactly the order SaveBinary writes them; a field moved in one method
    // has to move in the other. The failure switch and the sample count are not stored, so a
    // loaded walk works and counts from 0.
    void LoadBinary(NiObjectStream& kStream) override {
        NiInterpolator::LoadBinary(kStream);
        kStream.LoadBinary(m_fBegin);
        kStream.LoadBinary(m_fEnd);
        m_kStart.LoadBinary(kStream);
        m_kDelta.LoadBinary(kStream);
        kStream.LoadBool(m_bRotates);
        kStream.LoadBinary(m_fTurnStart);
        kStream.LoadBinary(m_fTurn);
        kStream.LoadBool(m_bScales);
        kStream.LoadBinary(m_fScaleFrom);
        kStream.LoadBinary(m_fScaleTo);
    }

    // Writes the base part first, then the same ten parameters that CopyWalk copies and IsEqual
    // compares. A new parameter has to be added to all of these methods, or clones and round trips
    // lose it unnoticed.
    void SaveBinary(NiObjectStream& kStream) override {
        NiInterpolator::SaveBinary(kStream);
        kStream.SaveBinary(m_fBegin);
        kStream.SaveBinary(m_fEnd);
        m_kStart.SaveBinary(kStream);
        m_kDelta.SaveBinary(kStream);
        kStream.SaveBool(m_bRotates);
        kStream.SaveBinary(m_fTurnStart);
        kStream.SaveBinary(m_fTurn);
        kStream.SaveBool(m_bScales);
        kStream.SaveBinary(m_fScaleFrom);
        kStream.SaveBinary(m_fScaleTo);
    }

    // Compares floats exactly, which suits clones and binary round trips because both carry the
    // values over unchanged. The sample count and the failure switch are left out, so a walk that
    // has been played still equals its fresh clone.
    bool IsEqual(NiObject* pkObject) override {
        if (!NiInterpolator::IsEqual(pkObject)) {
            return false;
        }
        WalkInterpolator* pkOther = NiDynamicCast<WalkInterpolator>(pkObject);
        // The cast gives null for an object of another class, and the leading check then ends the
        // comparison before any field is read.
        return pkOther && m_fBegin == pkOther->m_fBegin && m_fEnd == pkOther->m_fEnd &&
               m_kStart == pkOther->m_kStart && m_kDelta == pkOther->m_kDelta &&
               m_bRotates == pkOther->m_bRotates && m_fTurnStart == pkOther->m_fTurnStart &&
               m_fTurn == pkOther->m_fTurn && m_bScales == pkOther->m_bScales &&
               m_fScaleFrom == pkOther->m_fScaleFrom && m_fScaleTo == pkOther->m_fScaleTo;
    }

    void CopyWalk(const WalkInterpolator& kOther) {
        m_fBegin = kOther.m_fBegin;
        m_fEnd = kOther.m_fEnd;
        m_kStart = kOther.m_kStart;
        m_kDelta = kOther.m_kDelta;
        m_bRotates = kOther.m_bRotates;
        m_fTurnStart = kOther.m_fTurnStart;
        m_fTurn = kOther.m_fTurn;
        m_bScales = kOther.m_bScales;
        m_fScaleFrom = kOther.m_fScaleFrom;
        m_fScaleTo = kOther.m_fScaleTo;
    }

    float m_fBegin = 0.0f;
    float m_fEnd = 1.0f;
    NiPoint3 m_kStart{0.0f, 0.0f, 0.0f};
    NiPoint3 m_kDelta{1.0f, 0.0f, 0.0f};
    bool m_bRotates = false;
    float m_fTurnStart = 0.0f;
    float m_fTurn = 0.0f;
    bool m_bScales = false;
    float m_fScaleFrom = 1.0f;
    float m_fScaleTo = 1.0f;
    // Makes UpdateTransform return false without touching its output. Tests switch it on and off
    // between updates.
    bool m_bFails = false;
    // Calls to UpdateTransform so far, failed ones included. Tests compare differences of this
    // count to show which updates sampled and how often.
    std::uint32_t m_uiSamples = 0;
};

// A float interpolator, which a transform blend does not accept.
class FloatOnlyInterpolator : public NiInterpolator {
    NiDeclareTypeRecord(FloatOnlyInterpolator, NiInterpolator);

public:
    // The float query is the only one overridden; the transform query keeps the base's answer, and
    // that is what gets this class refused.
    bool IsFloatValueSupported() const override { return true; }
};

// Walk
//   A walk from kStart by kDelta over [fBegin, fEnd] without rotation or scale.
NiRefPtr<WalkInterpolator> Walk(const NiPoint3& kStart, const NiPoint3& kDelta, float fBegin = 0.0f,
                                float fEnd = 1.0f) {
    // The fields not set here keep their defaults: no rotation, no scale, no failure. Callers turn
    // those on afterwards through the public members. fBegin must differ from fEnd, see
    // UpdateTransform.
    NiRefPtr<WalkInterpolator> spWalk = new WalkInterpolator;
    spWalk->m_kStart = kStart;
    spWalk->m_kDelta = kDelta;
    spWalk->m_fBegin = fBegin;
    spWalk->m_fEnd = fEnd;
    return spWalk;
}

// KeyedWalk
//   A transform interpolator with linear keys at times 0 and 1: translation (0, 0, 0) to
//   (1, 0, 0), the identity rotation and scale 1 throughout.
NiRefPtr<NiTransformInterpolator> KeyedWalk() {
    using K = NiKeyLibrary;
    NiRefPtr<NiTransformData> spData = new NiTransformData;
    // The byte size of one key is the stride for GetKeyAt. It comes from the key library, because
    // it depends on both the content and the interpolation type.
    const std::uint8_t ucPosSize = K::GetKeySize(K::POSKEY, K::LINKEY);
    // The array comes back as a pointer to the base key. Plain indexing on it would step by the
    // size of the base class, which is why each key below is reached through GetKeyAt and the
    // stride.
    NiAnimKey* pkPos = K::GetOperations(K::POSKEY, K::LINKEY).NewArray(2);
    for (std::uint32_t ui = 0; ui < 2; ui++) {
        NiPosKey* pkKey = static_cast<NiPosKey*>(K::GetKeyAt(pkPos, ui, ucPosSize));
        pkKey->m_fTime = static_cast<float>(ui);
        pkKey->m_kPos = NiPoint3(static_cast<float>(ui), 0.0f, 0.0f);
    }
    // Hands the array over to the data object; nothing here uses or frees it afterwards. The count
    // and the key type must match what NewArray was asked for.
    spData->ReplacePosKeys(static_cast<NiPosKey*>(pkPos), 2, K::LINKEY);
    const std::uint8_t ucRotSize = K::GetKeySize(K::ROTKEY, K::LINKEY);
    NiAnimKey* pkRot = K::GetOperations(K::ROTKEY, K::LINKEY).NewArray(2);
    const std::uint8_t ucScaleSize = K::GetKeySize(K::FLOATKEY, K::LINKEY);
    NiAnimKey* pkScale = K::GetOperations(K::FLOATKEY, K::LINKEY).NewArray(2);
    // Both rotation keys and both scale keys hold the same value, so interpolating between them
    // stays constant while both channels are still valid. Output from this walk therefore has a
    // rotation and a scale, unlike output from a plain Walk.
    for (std::uint32_t ui = 0; ui < 2; ui++) {
        NiRotKey* pkKey = static_cast<NiRotKey*>(K::GetKeyAt(pkRot, ui, ucRotSize));
        pkKey->m_fTime = static_cast<float>(ui);
        pkKey->m_kQuat = NiQuaternion::IDENTITY;
        NiFloatKey* pkScaleKey = static_cast<NiFloatKey*>(K::GetKeyAt(pkScale, ui, ucScaleSize));
        pkScaleKey->m_fTime = static_cast<float>(ui);
        pkScaleKey->m_fValue = 1.0f;
    }
    spData->ReplaceRotKeys(static_cast<NiRotKey*>(pkRot), 2, K::LINKEY);
    spData->ReplaceScaleKeys(static_cast<NiFloatKey*>(pkScale), 2, K::LINKEY);
    return new NiTransformInterpolator(spData);
}

// Compares each component within an absolute tolerance. The checks are not fatal, so a mismatch is
// reported and the test goes on to its later steps.
void ExpectPoint(const NiPoint3& kActual, const NiPoint3& kExpected, float fTolerance = 1e-5f) {
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance);
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance);
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance);
}

// Copies each line into a std::string, because the result has to outlive kStrings, which is
// destroyed on return.
std::vector<std::string> DebugLines(NiObject* pkObject) {
    NiDebugStringArray kStrings;
    pkObject->GetDebugStrings(kStrings);
    std::vector<std::string> kLines;
    for (std::uint32_t ui = 0; ui < kStrings.GetSize(); ui++) {
        kLines.emplace_back(kStrings.GetAt(ui));
    }
    return kLines;
}

// Adds the walk's loader to the libraries the base fixture starts. Without it a stream holding a
// WalkInterpolator could not be turned back into objects in the round trip tests.
class AccumBlendTest : public AnimationTest {
protected:
    // The base libraries come up first and go down last, so that the walk's loader is registered
    // and removed while they are running.
    void StartTestLibraries() override {
        AnimationTest::StartTestLibraries();
        NiLoaderRegistry::RegisterLoader("WalkInterpolator", WalkInterpolator::CreateObject);
    }
    void StopTestLibraries() override {
        NiLoaderRegistry::UnregisterLoader("WalkInterpolator");
        AnimationTest::StopTestLibraries();
    }
};

// ---- construction ---------------------------------------------------------------------------

TEST_F(AccumBlendTest, NewBlendsHoldClearedRecordsAndNoValue) {
    // Built without a size, the blend has no slots, so even index 0 has no record.
    NiBlendAccumTransformInterpolatorPtr spEmpty = new NiBlendAccumTransformInterpolator;
    EXPECT_EQ(spEmpty->GetAccumItem(0), nullptr);
    EXPECT_TRUE(spEmpty->GetAccumValue().IsFullyInvalid());
    EXPECT_FALSE(spEmpty->GetRestart());

    NiBlendAccumTransformInterpolatorPtr spBlend =
        new NiBlendAccumTransformInterpolator(false, 0.0f, 3);
    for (std::uint8_t uc = 0; uc < 3; uc++) {
        const NiBlendAccumTransformInterpolator::AccumItem* pkItem = spBlend->GetAccumItem(uc);
        ASSERT_NE(pkItem, nullptr);
        // -FLT_MAX stands for "no time yet". A record that goes back to it makes the next update
        // start over instead of measuring a change.
        EXPECT_EQ(pkItem->m_fLastTime, -FLT_MAX);
        EXPECT_TRUE(pkItem->m_kPrevSample.IsFullyInvalid());
        EXPECT_TRUE(pkItem->m_kStepChange.IsFullyInvalid());
        EXPECT_EQ(pkItem->m_kBaseFrame, NiMatrix3::IDENTITY);
    }
    // The first index past the three slots answers null, so callers can use the null to find the
    // end.
    EXPECT_EQ(spBlend->GetAccumItem(3), nullptr);

    // Filled with 9s beforehand, so that the check after the failed call can tell an untouched
    // output from a cleared one.
    NiQuatTransform kOut(NiPoint3(9.0f, 9.0f, 9.0f), NiQuaternion::IDENTITY, 9.0f);
    EXPECT_FALSE(spBlend->GetAccumulatedTransform(kOut));
    EXPECT_EQ(kOut.GetScale(), 9.0f);
    // No item: no value, but the time is taken.
    EXPECT_FALSE(spBlend->UpdateTransform(0.5f, nullptr, kOut));
    EXPECT_EQ(spBlend->GetLastTime(), 0.5f);

    EXPECT_TRUE(spBlend->IsTransformValueSupported());
    EXPECT_FALSE(spBlend->IsFloatValueSupported());
    NiRefPtr<WalkInterpolator> spWalk = Walk({0, 0, 0}, {1, 0, 0});
    NiRefPtr<FloatOnlyInterpolator> spFloat = new FloatOnlyInterpolator;
    EXPECT_TRUE(spBlend->AcceptsInterpolator(spWalk));
    EXPECT_FALSE(spBlend->AcceptsInterpolator(spFloat));
    EXPECT_FALSE(spBlend->AcceptsInterpolator(nullptr));
}

// ---- single mode ----------------------------------------------------------------------------

TEST_F(AccumBlendTest, OneLoopingItemAddsAWholeCyclePerWrap) {
    // One walk with its range, the update times in order and the output expected after the last of
    // them. The expected scale is read only when m_bScales is set.
    struct Case {
        const char* m_pcLabel;
        NiPoint3 m_kStart;
        float m_fBegin;
        float m_fEnd;
        bool m_bScales;
        std::vector<float> m_kTimes;
        NiPoint3 m_kExpected;
        float m_fExpectedScale;
    };
    // Each step from 0.5 back to 0 is a wrap. Three wraps give three whole cycles and the last
    // time adds half of a fourth, hence 3.5 for a walk of length 1.
    const std::vector<float> kThreeWraps = {0.0f, 0.5f, 0.0f, 0.5f, 0.0f, 0.5f, 0.0f, 0.5f};
    // In "one wrap" the times 0, 0.75, 0.25 pass the end once: one whole cycle plus the sample at
    // 0.25 gives 1.25. An output that just followed the sample would fall back to 0.25.
    const Case akCases[] = {
        {"starts at the origin", {0, 0, 0}, 0.0f, 1.0f, false, {0.0f}, {0, 0, 0}, 0.0f},
        {"half a cycle", {0, 0, 0}, 0.0f, 1.0f, false, {0.0f, 0.5f}, {0.5f, 0, 0}, 0.0f},
        {"one wrap", {0, 0, 0}, 0.0f, 1.0f, false, {0.0f, 0.75f, 0.25f}, {1.25f, 0, 0}, 0.0f},
        {"three wraps, mid-cycle", {0, 0, 0}, 0.0f, 1.0f, false, kThreeWraps, {3.5f, 0, 0}, 0.0f},
        // The first sample anchors the output at the origin wherever the walk starts.
        {"three wraps from (5, 2, 0)",
         {5, 2, 0},
         0.0f,
         1.0f,
         false,
         kThreeWraps,
         {3.5f, 0, 0},
         0.0f},
        {"three wraps of keys 2 to 4",
         {0, 0, 0},
         2.0f,
         4.0f,
         false,
         {2.0f, 3.0f, 2.0f, 3.0f, 2.0f, 3.0f, 2.0f, 3.0f},
         {3.5f, 0, 0},
         0.0f},
        // Scale 1 to 2 per cycle: the cycle change is (1, 0, 0) with scale 2. Composition scales
        // the inner translation by both scales: the wrap makes the value (2, 0, 0) at scale 2,
        // and with the half-cycle sample (0.5, 0, 0) at scale 1.5 the output is 2 + 3 x 0.5.
        {"one wrap with scale",
         {0, 0, 0},
         0.0f,
         1.0f,
         true,
         {0.0f, 0.5f, 0.0f, 0.5f},
         {3.5f, 0, 0},
         3.0f},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        NiRefPtr<WalkInterpolator> spWalk =
            Walk(kCase.m_kStart, {1, 0, 0}, kCase.m_fBegin, kCase.m_fEnd);
        spWalk->m_bScales = kCase.m_bScales;
        // Set for each case, but without m_bScales the walk never writes a scale and the value has
        // no effect.
        spWalk->m_fScaleTo = 2.0f;
        NiBlendAccumTransformInterpolatorPtr spBlend =
            new NiBlendAccumTransformInterpolator(false, 0.0f, 2);
        ASSERT_EQ(spBlend->AddBlendItem(spWalk, 1.0f, 0, 1.0f), 0);
        // Adding the item asks for a restart; the updates that follow consume it, as the check
        // after the loop shows.
        EXPECT_TRUE(spBlend->GetRestart());
        NiQuatTransform kOut;
        for (float fTime : kCase.m_kTimes) {
            ASSERT_TRUE(spBlend->UpdateTransform(fTime, nullptr, kOut));
        }
        EXPECT_FALSE(spBlend->GetRestart());
        ExpectPoint(kOut.GetTranslate(), kCase.m_kExpected);
        // The walk delivers no rotation, and accumulating over wraps must not invent an identity
        // one in its place.
        EXPECT_FALSE(kOut.IsRotateValid());
        if (kCase.m_bScales) {
            EXPECT_NEAR(kOut.GetScale(), kCase.m_fExpectedScale, 1e-5f);
        } else {
            EXPECT_FALSE(kOut.IsScaleValid());
        }
        NiQuatTransform kAccumulated;
        ASSERT_TRUE(spBlend->GetAccumulatedTransform(kAccumulated));
        // The getter has to give exactly what the last update returned, so the comparison has no
        // tolerance.
        EXPECT_EQ(kAccumulated, kOut);
    }
}

TEST_F(AccumBlendTest, ThreeWrapsOfAKeyedLinearWalkGiveThreeAndAHalfInEitherMode) {
    // One item accumulates whole cycles; two equal items accumulate per-frame changes. Both
    // carry the root to (3.5, 0, 0) at the middle of the fourth cycle.
    for (int iItems : {1, 2}) {
        SCOPED_TRACE(iItems);
        NiBlendAccumTransformInterpolatorPtr spBlend =
            new NiBlendAccumTransformInterpolator(false, 0.0f, 2);
        for (int i = 0; i < iItems; i++) {
            NiRefPtr<NiTransformInterpolator> spWalk = KeyedWalk();
            ASSERT_EQ(spBlend->AddBlendItem(spWalk, 1.0f, 0, 1.0f), i);
        }
        NiQuatTransform kOut;
        std::vector<float> kXs;
        for (float fTime : {0.0f, 0.5f, 0.0f, 0.5f, 0.0f, 0.5f, 0.0f, 0.5f}) {
            ASSERT_TRUE(spBlend->UpdateTransform(fTime, nullptr, kOut));
            kXs.push_back(kOut.GetTranslate().x);
        }
        // The output grows by 0.5 per update, wraps included. From 0.5 to 0 an item covers the
        // remaining 0.5 of its cycle and 0 of the next, and two equal items with half the weight
        // each sum to the same 0.5.
        const float afExpected[] = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f};
        for (std::size_t ui = 0; ui < kXs.size(); ui++) {
            EXPECT_NEAR(kXs[ui], afExpected[ui], 1e-5f) << "update " << ui;
        }
        ExpectPoint(kOut.GetTranslate(), {3.5f, 0, 0});
        EXPECT_NEAR(kOut.GetScale(), 1.0f, 1e-6f);
        // For unit quaternions the dot product is 1 when they are equal and -1 for the negated
        // form of the same rotation. The check therefore asks for the identity with its positive
        // sign.
        EXPECT_NEAR(NiQuaternion::Dot(kOut.GetRotate(), NiQuaternion::IDENTITY), 1.0f, 1e-6f);
    }
}

TEST_F(AccumBlendTest, TurnsPerCycleComposeAcrossWraps) {
    // A quarter turn about z per cycle: after two wraps, at mid-cycle, 2.5 quarter turns.
    NiRefPtr<WalkInterpolator> spTurn = Walk({0, 0, 0}, {0, 0, 0});
    // The walk does not move, so any translation in the output would come from composing the
    // turns.
    spTurn->m_bRotates = true;
    spTurn->m_fTurn = 0.5f * PI;
    NiBlendAccumTransformInterpolatorPtr spBlend =
        new NiBlendAccumTransformInterpolator(false, 0.0f, 1);
    ASSERT_EQ(spBlend->AddBlendItem(spTurn, 1.0f, 0, 1.0f), 0);
    NiQuatTransform kOut;
    for (float fTime : {0.0f, 0.5f, 0.0f, 0.5f, 0.0f, 0.5f}) {
        ASSERT_TRUE(spBlend->UpdateTransform(fTime, nullptr, kOut));
    }
    // Two wraps and half a cycle make 2.5 quarter turns, an angle of 1.25 PI. Half of it is 0.625
    // PI, whose cosine is negative (about -0.38), so the composed quaternion has to keep its sign
    // as well.
    const float fHalf = 0.5f * 1.25f * PI;
    ASSERT_TRUE(kOut.IsRotateValid());
    EXPECT_NEAR(kOut.GetRotate().w, std::cos(fHalf), 1e-5f);
    EXPECT_NEAR(kOut.GetRotate().z, std::sin(fHalf), 1e-5f);
    ExpectPoint(kOut.GetTranslate(), {0, 0, 0});
}

TEST_F(AccumBlendTest, SingleModeSamplesOnceAndComputesTheCycleChangeOnce) {
    NiRefPtr<WalkInterpolator> spWalk = Walk({0, 0, 0}, {1, 0, 0});
    NiBlendAccumTransformInterpolatorPtr spBlend =
        new NiBlendAccumTransformInterpolator(false, 0.0f, 1);
    spBlend->AddBlendItem(spWalk, 1.0f, 0, 1.0f);
    NiQuatTransform kOut;
    ASSERT_TRUE(spBlend->UpdateTransform(0.5f, nullptr, kOut));
    const NiQuatTransform kFirst = kOut;
    // Taken as a starting point rather than assumed to be 1, so the checks below measure just what
    // the later updates add.
    const std::uint32_t uiSamples = spWalk->m_uiSamples;
    // The same time samples nothing and answers the same value.
    ASSERT_TRUE(spBlend->UpdateTransform(0.5f, nullptr, kOut));
    EXPECT_EQ(spWalk->m_uiSamples, uiSamples);
    EXPECT_EQ(kOut, kFirst);

    // The first wrap samples begin, end and the time; later wraps only the time.
    ASSERT_TRUE(spBlend->UpdateTransform(0.25f, nullptr, kOut));
    EXPECT_EQ(spWalk->m_uiSamples, uiSamples + 3);
    const NiBlendAccumTransformInterpolator::AccumItem* pkItem = spBlend->GetAccumItem(0);
    ASSERT_NE(pkItem, nullptr);
    // In single mode the step change is the motion of one whole cycle, the end sample relative to
    // the begin sample, and not the change since the last frame.
    ExpectPoint(pkItem->m_kStepChange.GetTranslate(), {1, 0, 0});
    EXPECT_EQ(pkItem->m_fLastTime, 0.25f);
    ASSERT_TRUE(spBlend->UpdateTransform(0.75f, nullptr, kOut));
    ASSERT_TRUE(spBlend->UpdateTransform(0.25f, nullptr, kOut));
    // Two more than after the first wrap: one sample for 0.75 and one for the second wrap at 0.25.
    // The cycle change is reused, so begin and end are not sampled again.
    EXPECT_EQ(spWalk->m_uiSamples, uiSamples + 5);
    // The first sample, at 0.5, is the origin of the output. Two wraps and the sample at 0.25 make
    // 2.25, and taking off the initial 0.5 leaves 1.75.
    ExpectPoint(kOut.GetTranslate(), {1.75f, 0, 0});
}

TEST_F(AccumBlendTest, SingleModeFailsWithoutATimeOrASample) {
    // Manager controlled without an item time: nothing is sampled.
    NiRefPtr<WalkInterpolator> spWalk = Walk({0, 0, 0}, {1, 0, 0});
    // The first argument makes the blend manager controlled: each item then plays at the time
    // given through SetTime instead of the time passed to UpdateTransform.
    NiBlendAccumTransformInterpolatorPtr spManaged =
        new NiBlendAccumTransformInterpolator(true, 0.0f, 1);
    spManaged->AddBlendItem(spWalk, 1.0f, 0, 1.0f);
    NiQuatTransform kOut;
    EXPECT_FALSE(spManaged->UpdateTransform(0.5f, nullptr, kOut));
    // kOut was never written, so it still has the fully invalid state it was constructed with.
    EXPECT_TRUE(kOut.IsFullyInvalid());
    EXPECT_EQ(spWalk->m_uiSamples, 0u);
    // With its own time the item plays at that time, whatever the update's time.
    spManaged->SetTime(0.25f, 0);
    ASSERT_TRUE(spManaged->UpdateTransform(-FLT_MAX, nullptr, kOut));
    EXPECT_EQ(spManaged->GetAccumItem(0)->m_fLastTime, 0.25f);

    // An item whose sample fails leaves nothing to accumulate.
    NiRefPtr<WalkInterpolator> spBroken = Walk({0, 0, 0}, {1, 0, 0});
    spBroken->m_bFails = true;
    NiBlendAccumTransformInterpolatorPtr spBlend =
        new NiBlendAccumTransformInterpolator(false, 0.0f, 1);
    spBlend->AddBlendItem(spBroken, 1.0f, 0, 1.0f);
    EXPECT_FALSE(spBlend->UpdateTransform(0.5f, nullptr, kOut));
    EXPECT_TRUE(spBlend->GetAccumValue().IsFullyInvalid());
    // The time is taken even though the update failed, just as in a blend without items.
    EXPECT_EQ(spBlend->GetLastTime(), 0.5f);
}

// ---- crossing between the modes --------------------------------------------------------------

TEST_F(AccumBlendTest, AddingAndRemovingItemsKeepsTheOutputContinuous) {
    // The walks move along different axes, so each component of the output shows the share of one
    // item. The second one starts at (0, 4, 0), so that a jump to its absolute position could not
    // be missed.
    NiRefPtr<WalkInterpolator> spAlongX = Walk({0, 0, 0}, {1, 0, 0});
    NiRefPtr<WalkInterpolator> spAlongY = Walk({0, 4, 0}, {0, 1, 0});
    NiBlendAccumTransformInterpolatorPtr spBlend =
        new NiBlendAccumTransformInterpolator(false, 0.0f, 2);
    ASSERT_EQ(spBlend->AddBlendItem(spAlongX, 1.0f, 0, 1.0f), 0);
    NiQuatTransform kOut;
    ASSERT_TRUE(spBlend->UpdateTransform(0.0f, nullptr, kOut));
    ASSERT_TRUE(spBlend->UpdateTransform(0.5f, nullptr, kOut));
    ExpectPoint(kOut.GetTranslate(), {0.5f, 0, 0});

    // The second item ends single mode: the value takes over the first item's sample and the
    // first item's record starts over.
    ASSERT_EQ(spBlend->AddBlendItem(spAlongY, 1.0f, 0, 1.0f), 1);
    // At this point the value holds the whole motion so far. In single mode the current sample
    // would still come on top of it, so it has to be folded in before per-frame changes can be
    // added.
    ExpectPoint(spBlend->GetAccumValue().GetTranslate(), {0.5f, 0, 0});
    EXPECT_TRUE(spBlend->GetAccumItem(0)->m_kPrevSample.IsFullyInvalid());
    EXPECT_EQ(spBlend->GetAccumItem(0)->m_fLastTime, -FLT_MAX);
    NiQuatTransform kAccumulated;
    ASSERT_TRUE(spBlend->GetAccumulatedTransform(kAccumulated));
    ExpectPoint(kAccumulated.GetTranslate(), {0.5f, 0, 0});

    // No jump at the same time; then each item moves the root by its share of its change.
    ASSERT_TRUE(spBlend->UpdateTransform(0.5f, nullptr, kOut));
    // The second walk's sample is at y = 4.5 here, yet the output stays put. As the value is
    // already valid, this update merely gives both records a starting sample.
    ExpectPoint(kOut.GetTranslate(), {0.5f, 0, 0});
    ASSERT_TRUE(spBlend->UpdateTransform(0.7f, nullptr, kOut));
    // Both items go from 0.5 to 0.7, a change of 0.2. Equal weights halve it, so x rises by 0.1 to
    // 0.6 and y by 0.1 to 0.1.
    ExpectPoint(kOut.GetTranslate(), {0.6f, 0.1f, 0});
    ASSERT_TRUE(spBlend->GetAccumulatedTransform(kAccumulated));
    EXPECT_EQ(kAccumulated, kOut);

    // Removing one of the two re-anchors the remaining one: the output goes on from where it
    // was with that item's motion only.
    NiInterpolatorPtr spRemoved = spBlend->RemoveBlendItem(1);
    EXPECT_EQ(spRemoved, static_cast<NiInterpolator*>(spAlongY));
    EXPECT_TRUE(spBlend->GetRestart());
    EXPECT_EQ(spBlend->GetAccumItem(0)->m_fLastTime, -FLT_MAX);
    ASSERT_TRUE(spBlend->UpdateTransform(0.7f, nullptr, kOut));
    ExpectPoint(kOut.GetTranslate(), {0.6f, 0.1f, 0});
    ASSERT_TRUE(spBlend->UpdateTransform(0.9f, nullptr, kOut));
    // The remaining item now counts fully: from 0.7 to 0.9 it adds the whole 0.2 along x, while y
    // keeps what the removed item had contributed.
    ExpectPoint(kOut.GetTranslate(), {0.8f, 0.1f, 0});
    ASSERT_TRUE(spBlend->UpdateTransform(0.2f, nullptr, kOut));
    // A wrap from 0.9 to 0.2 covers 0.1 to the end of the cycle and 0.2 of the next, so x goes
    // from 0.8 to 1.1.
    ExpectPoint(kOut.GetTranslate(), {1.1f, 0.1f, 0});

    // Removing the last item keeps the motion in the value; a new item goes on from there.
    spBlend->RemoveBlendItem(0);
    ASSERT_TRUE(spBlend->GetAccumulatedTransform(kAccumulated));
    ExpectPoint(kAccumulated.GetTranslate(), {1.1f, 0.1f, 0});
    // Without an item the update has nothing to deliver, but it must not clear the value: the next
    // item continues from it.
    EXPECT_FALSE(spBlend->UpdateTransform(0.3f, nullptr, kOut));
    ASSERT_EQ(spBlend->AddBlendItem(spAlongY, 1.0f, 0, 1.0f), 0);
    ASSERT_TRUE(spBlend->UpdateTransform(0.3f, nullptr, kOut));
    ExpectPoint(kOut.GetTranslate(), {1.1f, 0.1f, 0});
    ASSERT_TRUE(spBlend->UpdateTransform(0.5f, nullptr, kOut));
    // From 0.3 to 0.5 the walk adds 0.2 along y. Its start at y = 4 again has no effect, because
    // the first update after adding it set the anchor.
    ExpectPoint(kOut.GetTranslate(), {1.1f, 0.3f, 0});
}

TEST_F(AccumBlendTest, GrowingKeepsTheRecordsOfTheFirstSlots) {
    // Starts without slots, so that both the first and the third AddBlendItem have to grow the
    // arrays.
    NiBlendAccumTransformInterpolatorPtr spBlend = new NiBlendAccumTransformInterpolator;
    NiRefPtr<WalkInterpolator> spA = Walk({0, 0, 0}, {1, 0, 0});
    NiRefPtr<WalkInterpolator> spB = Walk({0, 0, 0}, {0, 1, 0});
    NiRefPtr<WalkInterpolator> spC = Walk({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(spBlend->AddBlendItem(spA, 1.0f, 0, 1.0f), 0);
    // The first item brought two slots at once: index 1 exists and index 2 does not.
    ASSERT_NE(spBlend->GetAccumItem(1), nullptr);
    EXPECT_EQ(spBlend->GetAccumItem(2), nullptr);
    ASSERT_EQ(spBlend->AddBlendItem(spB, 1.0f, 0, 1.0f), 1);
    NiQuatTransform kOut;
    ASSERT_TRUE(spBlend->UpdateTransform(0.5f, nullptr, kOut));
    // Copied by value: the next item makes the records grow, and pointers taken now may not be
    // valid afterwards.
    const NiQuatTransform kSampleA = spBlend->GetAccumItem(0)->m_kPrevSample;
    const NiQuatTransform kSampleB = spBlend->GetAccumItem(1)->m_kPrevSample;
    ExpectPoint(kSampleB.GetTranslate(), {0, 0.5f, 0});

    ASSERT_EQ(spBlend->AddBlendItem(spC, 1.0f, 0, 1.0f), 2);
    // The third item doubled the two slots to four.
    ASSERT_NE(spBlend->GetAccumItem(3), nullptr);
    EXPECT_EQ(spBlend->GetAccumItem(4), nullptr);
    // Going from two to three items stays in blended mode, so the records keep their samples and
    // times. Going from one to two, by contrast, resets the first record.
    EXPECT_EQ(spBlend->GetAccumItem(0)->m_kPrevSample, kSampleA);
    EXPECT_EQ(spBlend->GetAccumItem(1)->m_kPrevSample, kSampleB);
    EXPECT_EQ(spBlend->GetAccumItem(0)->m_fLastTime, 0.5f);
    EXPECT_TRUE(spBlend->GetAccumItem(2)->m_kPrevSample.IsFullyInvalid());
    EXPECT_TRUE(spBlend->GetAccumItem(3)->m_kPrevSample.IsFullyInvalid());
}

// ---- blended mode ---------------------------------------------------------------------------

TEST_F(AccumBlendTest, TheFirstBlendPlacesTheItemsAndLaterOnesAddTheirChanges) {
    // One update time and the output expected right after it. The steps of a case share one blend,
    // so each depends on those before it.
    struct Step {
        float m_fTime;
        NiPoint3 m_kExpected;
    };
    struct Case {
        const char* m_pcLabel;
        std::vector<Step> m_kSteps;
    };
    // Weights 3 and 1 of equal priority: 0.75 and 0.25. The walks start at (0, 0, 0) along x
    // and at (0, 2, 0) along y.
    const Case akCases[] = {
        {"absolute first", {{0.5f, {0.375f, 0.625f, 0}}}},
        {"then changes", {{0.5f, {0.375f, 0.625f, 0}}, {0.7f, {0.525f, 0.675f, 0}}}},
        // Wrapping from 0.75 to 0.25 moves each item by the rest of its cycle and the start of
        // the next: 0.5 each.
        {"a wrap goes forward", {{0.75f, {0.5625f, 0.6875f, 0}}, {0.25f, {0.9375f, 0.8125f, 0}}}},
        {"the same time changes nothing",
         {{0.5f, {0.375f, 0.625f, 0}}, {0.5f, {0.375f, 0.625f, 0}}}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        NiRefPtr<WalkInterpolator> spX = Walk({0, 0, 0}, {1, 0, 0});
        NiRefPtr<WalkInterpolator> spY = Walk({0, 2, 0}, {0, 1, 0});
        NiBlendAccumTransformInterpolatorPtr spBlend =
            new NiBlendAccumTransformInterpolator(false, 0.0f, 2);
        // The second argument is the weight. Weights 3 and 1 are normalized by their sum 4 to the
        // shares the cases are computed with: at time 0.5, x is 0.75 x 0.5 = 0.375 and y is 0.25 x
        // 2.5 = 0.625.
        spBlend->AddBlendItem(spX, 3.0f, 0, 1.0f);
        spBlend->AddBlendItem(spY, 1.0f, 0, 1.0f);
        for (const Step& kStep : kCase.m_kSteps) {
            NiQuatTransform kOut;
            ASSERT_TRUE(spBlend->UpdateTransform(kStep.m_fTime, nullptr, kOut));
            // In "then changes" the step from 0.5 to 0.7 adds 0.75 x 0.2 = 0.15 to x and 0.25 x
            // 0.2 = 0.05 to y. The start at y = 2 was counted by the first step and is not added
            // again.
            ExpectPoint(kOut.GetTranslate(), kStep.m_kExpected);
            EXPECT_FALSE(kOut.IsRotateValid());
            EXPECT_FALSE(kOut.IsScaleValid());
            // In blended mode the value already is the output, with no current sample to compose
            // on top of it.
            EXPECT_EQ(kOut, spBlend->GetAccumValue());
        }
    }
}

TEST_F(AccumBlendTest, AnItemWhoseTimeStandsStillContributesTheIdentityChange) {
    NiRefPtr<WalkInterpolator> spX = Walk({0, 0, 0}, {1, 0, 0});
    NiRefPtr<WalkInterpolator> spY = Walk({0, 0, 0}, {0, 1, 0});
    spY->m_bRotates = true;
    spY->m_fTurn = 0.5f * PI;
    spY->m_bScales = true;
    spY->m_fScaleTo = 2.0f;
    // Manager controlled, so that one item can advance while the time of the other stands still.
    NiBlendAccumTransformInterpolatorPtr spBlend =
        new NiBlendAccumTransformInterpolator(true, 0.0f, 2);
    spBlend->AddBlendItem(spX, 1.0f, 0, 1.0f);
    spBlend->AddBlendItem(spY, 1.0f, 0, 1.0f);
    spBlend->SetTime(0.2f, 0);
    spBlend->SetTime(0.4f, 1);
    NiQuatTransform kOut;
    ASSERT_TRUE(spBlend->UpdateTransform(-FLT_MAX, nullptr, kOut));
    const NiQuatTransform kBefore = kOut;

    spBlend->SetTime(0.6f, 0);
    ASSERT_TRUE(spBlend->UpdateTransform(-FLT_MAX, nullptr, kOut));
    const NiBlendAccumTransformInterpolator::AccumItem* pkStill = spBlend->GetAccumItem(1);
    // Compared exactly, with translation, rotation and scale all valid. The still item thus keeps
    // its half share: the other item's move of 0.4 counts as 0.2, whereas an item that dropped out
    // would leave the full 0.4 to the other.
    EXPECT_EQ(pkStill->m_kStepChange,
              NiQuatTransform(NiPoint3(0, 0, 0), NiQuaternion(1, 0, 0, 0), 1.0f));
    EXPECT_EQ(pkStill->m_fLastTime, 0.4f);
    // Only the moving item's half share moves the root; rotation and scale stay (the moving
    // item has neither, so the still item's identity change is all there is).
    ExpectPoint(kOut.GetTranslate(), kBefore.GetTranslate() + NiPoint3(0.2f, 0, 0));
    // An accumulated scale must be multiplied by a change of 1, not blended towards the walk's
    // current scale; otherwise it would drift while the item stands still.
    EXPECT_NEAR(kOut.GetScale(), kBefore.GetScale(), 1e-6f);
    EXPECT_NEAR(NiQuaternion::Dot(kOut.GetRotate(), kBefore.GetRotate()), 1.0f, 1e-6f);
}

TEST_F(AccumBlendTest, ChangesAreTurnedIntoTheAccumulatedFrame) {
    // Both items face a quarter turn about z and walk along x. The first blend (the value still
    // invalid) takes each item's own turn back out of its frame, so that each later step's
    // translation is turned by the conjugate quarter turn: a quarter turn of (0.2, 0, 0).
    const float fHalf = 0.25f * PI;
    // A turn of PI/2 about z, built from its half angle PI/4 in the same way as the walk builds
    // its rotation.
    const NiQuaternion kQuarter(std::cos(fHalf), 0.0f, 0.0f, std::sin(fHalf));
    NiRefPtr<WalkInterpolator> spA = Walk({0, 0, 0}, {1, 0, 0});
    NiRefPtr<WalkInterpolator> spB = Walk({0, 0, 0}, {1, 0, 0});
    // The casts turn the smart pointers into plain pointers, so that the list has one element type
    // and the loop can change both walks.
    for (WalkInterpolator* pkWalk :
         {static_cast<WalkInterpolator*>(spA), static_cast<WalkInterpolator*>(spB)}) {
        pkWalk->m_bRotates = true;
        // m_fTurn stays 0, so the facing is constant and each rotation change is the identity.
        // What is left to see is how the translation gets turned.
        pkWalk->m_fTurnStart = 0.5f * PI;
    }
    NiBlendAccumTransformInterpolatorPtr spBlend =
        new NiBlendAccumTransformInterpolator(false, 0.0f, 2);
    spBlend->AddBlendItem(spA, 1.0f, 0, 1.0f);
    spBlend->AddBlendItem(spB, 1.0f, 0, 1.0f);
    NiQuatTransform kOut;
    ASSERT_TRUE(spBlend->UpdateTransform(0.5f, nullptr, kOut));
    // The first blend places the items absolutely, so this translation is not turned; the frame
    // applies from the next step on.
    ExpectPoint(kOut.GetTranslate(), {0.5f, 0, 0});
    EXPECT_NEAR(NiQuaternion::Dot(kOut.GetRotate(), kQuarter), 1.0f, 1e-6f);

    NiMatrix3 kExpectedFrame;
    // The conjugate of a unit quaternion is its inverse, so this frame undoes the quarter turn
    // both walks start with.
    kQuarter.Conjugate().ToRotation(kExpectedFrame);
    const NiMatrix3& kFrame = spBlend->GetAccumItem(1)->m_kBaseFrame;
    for (unsigned int ui = 0; ui < 9; ui++) {
        EXPECT_NEAR(kFrame.m_afEntry[ui], kExpectedFrame.m_afEntry[ui], 1e-6f);
    }

    ASSERT_TRUE(spBlend->UpdateTransform(0.7f, nullptr, kOut));
    const NiPoint3 kTurnedStep = kExpectedFrame.TimesPoint(NiPoint3(0.2f, 0.0f, 0.0f));
    EXPECT_NEAR(kTurnedStep.x, 0.0f, 1e-6f);
    // Takes the size without the sign: whether y comes out as 0.2 or -0.2 depends on the matrix
    // convention. The next check uses the same TimesPoint result and so ties the blend to that
    // convention.
    EXPECT_NEAR(std::fabs(kTurnedStep.y), 0.2f, 1e-6f);
    ExpectPoint(kOut.GetTranslate(), NiPoint3(0.5f, 0, 0) + kTurnedStep);
    // The turn itself does not change.
    EXPECT_NEAR(NiQuaternion::Dot(kOut.GetRotate(), kQuarter), 1.0f, 1e-6f);
}

TEST_F(AccumBlendTest, BlendedUpdatesFailWhenNoItemDelivers) {
    NiRefPtr<WalkInterpolator> spA = Walk({0, 0, 0}, {1, 0, 0});
    NiRefPtr<WalkInterpolator> spB = Walk({0, 0, 0}, {1, 0, 0});
    // Both items fail at first, and spB is switched back on further down while spA goes on
    // failing.
    spA->m_bFails = true;
    spB->m_bFails = true;
    NiBlendAccumTransformInterpolatorPtr spBlend =
        new NiBlendAccumTransformInterpolator(false, 0.0f, 2);
    spBlend->AddBlendItem(spA, 1.0f, 0, 1.0f);
    spBlend->AddBlendItem(spB, 1.0f, 0, 1.0f);
    NiQuatTransform kOut;
    EXPECT_FALSE(spBlend->UpdateTransform(0.5f, nullptr, kOut));
    // Nothing delivered: the value stays as it was, so that the next delivery places the items.
    EXPECT_TRUE(spBlend->GetAccumValue().IsFullyInvalid());
    // The time is recorded even though the value is still invalid.
    EXPECT_EQ(spBlend->GetLastTime(), 0.5f);

    // One failing item gives its share to the other.
    spB->m_bFails = false;
    ASSERT_TRUE(spBlend->UpdateTransform(0.6f, nullptr, kOut));
    // spA still fails, so spB counts fully: 0.6, where a share of one half would give 0.3. It is
    // also an absolute position, because the failed update before it left no value to add to.
    ExpectPoint(kOut.GetTranslate(), {0.6f, 0, 0});

    // Zero weights: nobody counts.
    NiBlendAccumTransformInterpolatorPtr spZero =
        new NiBlendAccumTransformInterpolator(false, 0.0f, 2);
    // spB delivers samples again by now, so the failure below comes from the weights and not from
    // a missing sample.
    spZero->AddBlendItem(spB, 0.0f, 0, 1.0f);
    spZero->AddBlendItem(spA, 0.0f, 0, 1.0f);
    EXPECT_FALSE(spZero->UpdateTransform(0.5f, nullptr, kOut));
}

// ---- clone, equality, stream, debug strings -------------------------------------------------

// PlayedBlend
//   A blend of two walks (one turning and scaling) played over a wrap, so that every record
//   and the value hold something.
NiBlendAccumTransformInterpolatorPtr PlayedBlend() {
    // The walks differ in direction, start, turn and scale, so records swapped between the two
    // slots would show up in a comparison.
    NiRefPtr<WalkInterpolator> spX = Walk({0, 0, 0}, {1, 0, 0});
    NiRefPtr<WalkInterpolator> spY = Walk({1, 2, 3}, {0, 1, 0});
    spY->m_bRotates = true;
    spY->m_fTurn = 0.5f * PI;
    spY->m_bScales = true;
    spY->m_fScaleTo = 2.0f;
    NiBlendAccumTransformInterpolatorPtr spBlend =
        new NiBlendAccumTransformInterpolator(false, 0.1f, 2);
    spBlend->AddBlendItem(spX, 2.0f, 1, 1.0f);
    spBlend->AddBlendItem(spY, 1.0f, 1, 0.5f);
    NiQuatTransform kOut;
    // The step from 0.75 back to 0.5 is the wrap. After it each record holds a sample, a change
    // and a frame that come from real updates rather than from the constructor.
    for (float fTime : {0.25f, 0.75f, 0.5f}) {
        spBlend->UpdateTransform(fTime, nullptr, kOut);
    }
    return spBlend;
}

// Compares the records slot by slot. With bSameTimes false the second blend must be the loaded
// one: the last times are not part of the stream, so its records have to hold -FLT_MAX whatever
// the first blend has.
void ExpectSameRecords(NiBlendAccumTransformInterpolator* pkA,
                       NiBlendAccumTransformInterpolator* pkB, bool bSameTimes) {
    for (std::uint8_t uc = 0; uc < 4; uc++) {
        const NiBlendAccumTransformInterpolator::AccumItem* pkItemA = pkA->GetAccumItem(uc);
        const NiBlendAccumTransformInterpolator::AccumItem* pkItemB = pkB->GetAccumItem(uc);
        // The loop goes past the two slots of the blends in use, so differing sizes show up as a
        // null on one side only. A failed ASSERT leaves just this helper, and the calling test
        // goes on.
        ASSERT_EQ(pkItemA == nullptr, pkItemB == nullptr);
        if (!pkItemA) {
            continue;
        }
        EXPECT_EQ(pkItemA->m_kPrevSample, pkItemB->m_kPrevSample);
        EXPECT_EQ(pkItemA->m_kStepChange, pkItemB->m_kStepChange);
        EXPECT_EQ(pkItemA->m_kBaseFrame, pkItemB->m_kBaseFrame);
        if (bSameTimes) {
            EXPECT_EQ(pkItemA->m_fLastTime, pkItemB->m_fLastTime);
        } else {
            EXPECT_EQ(pkItemB->m_fLastTime, -FLT_MAX);
        }
    }
}

TEST_F(AccumBlendTest, ClonesCopyEveryRecordAndCompareEqual) {
    NiBlendAccumTransformInterpolatorPtr spBlend = PlayedBlend();
    // This reference keeps the clone alive; pkClone below is a plain pointer into it.
    NiRefPtr<NiObject> spCloneObject = spBlend->Clone();
    NiBlendAccumTransformInterpolator* pkClone =
        NiDynamicCast<NiBlendAccumTransformInterpolator>(spCloneObject);
    ASSERT_NE(pkClone, nullptr);
    EXPECT_TRUE(spBlend->IsEqual(pkClone));
    EXPECT_TRUE(pkClone->IsEqual(spBlend));
    EXPECT_EQ(pkClone->GetAccumValue(), spBlend->GetAccumValue());
    ExpectSameRecords(spBlend, pkClone, true);
    // The clone plays on exactly as the original.
    NiQuatTransform kOriginal;
    NiQuatTransform kCloned;
    ASSERT_TRUE(spBlend->UpdateTransform(0.9f, nullptr, kOriginal));
    // Only the original has moved on, so the two must differ now. This shows that IsEqual looks at
    // the played state and not just at the items and settings.
    EXPECT_FALSE(spBlend->IsEqual(pkClone));
    ASSERT_TRUE(pkClone->UpdateTransform(0.9f, nullptr, kCloned));
    // Exact equality is possible because both blends start from identical records and run through
    // the same arithmetic.
    EXPECT_EQ(kOriginal, kCloned);
    EXPECT_TRUE(spBlend->IsEqual(pkClone));

    NiBlendAccumTransformInterpolatorPtr spFresh =
        new NiBlendAccumTransformInterpolator(false, 0.1f, 2);
    NiBlendAccumTransformInterpolatorPtr spOtherFresh =
        new NiBlendAccumTransformInterpolator(false, 0.1f, 2);
    EXPECT_TRUE(spFresh->IsEqual(spOtherFresh));
    // Same settings and size, but the played blend has items and a value, so equal construction
    // arguments are not enough.
    EXPECT_FALSE(spFresh->IsEqual(spBlend));
}

TEST_F(AccumBlendTest, RoundTripsKeepEveryRecordAndTheValue) {
    NiBlendAccumTransformInterpolatorPtr spBlend = PlayedBlend();
    const std::vector<std::uint8_t> kBytes = SaveToBytes(spBlend);
    ASSERT_FALSE(kBytes.empty());
    NiRefPtr<NiObject> spLoaded = RoundTrip(spBlend);
    NiBlendAccumTransformInterpolator* pkLoaded =
        NiDynamicCast<NiBlendAccumTransformInterpolator>(spLoaded);
    ASSERT_NE(pkLoaded, nullptr);
    // Equal although the loaded records have lost their last times, so the comparison does not
    // take those times into account.
    EXPECT_TRUE(spBlend->IsEqual(pkLoaded));
    EXPECT_EQ(pkLoaded->GetAccumValue(), spBlend->GetAccumValue());
    ExpectSameRecords(spBlend, pkLoaded, false);
    // Saving the loaded object must give the same bytes, which would reveal a field that was read
    // but changed, or skipped on either side.
    EXPECT_EQ(SaveToBytes(pkLoaded), kBytes);
    ExpectEveryCutFails(kBytes);

    // Keyed items of the library's own class, blended over a wrap (a blended update leaves the
    // weights current, so that the flags byte reads back the same).
    NiBlendAccumTransformInterpolatorPtr spKeyed =
        new NiBlendAccumTransformInterpolator(false, 0.0f, 2);
    NiRefPtr<NiTransformInterpolator> spWalk = KeyedWalk();
    NiRefPtr<NiTransformInterpolator> spOtherWalk = KeyedWalk();
    spKeyed->AddBlendItem(spWalk, 1.0f, 0, 1.0f);
    spKeyed->AddBlendItem(spOtherWalk, 3.0f, 0, 1.0f);
    NiQuatTransform kOut;
    // The last step, from 0.5 to 0.25, is the wrap, so the stored changes include one that was put
    // together from both ends of the cycle.
    for (float fTime : {0.0f, 0.5f, 0.25f}) {
        ASSERT_TRUE(spKeyed->UpdateTransform(fTime, nullptr, kOut));
    }
    const std::vector<std::uint8_t> kKeyedBytes = SaveToBytes(spKeyed);
    NiRefPtr<NiObject> spKeyedLoaded = RoundTrip(spKeyed);
    NiBlendAccumTransformInterpolator* pkKeyed =
        NiDynamicCast<NiBlendAccumTransformInterpolator>(spKeyedLoaded);
    ASSERT_NE(pkKeyed, nullptr);
    EXPECT_TRUE(spKeyed->IsEqual(pkKeyed));
    ExpectSameRecords(spKeyed, pkKeyed, false);
    EXPECT_EQ(SaveToBytes(pkKeyed), kKeyedBytes);
    ExpectEveryCutFails(kKeyedBytes);

    // A blend without slots writes no records, so its value directly follows the base part. It
    // covers the loops over the records running zero times.
    NiBlendAccumTransformInterpolatorPtr spEmpty = new NiBlendAccumTransformInterpolator;
    ExpectEveryCutFails(SaveToBytes(spEmpty));
    NiRefPtr<NiObject> spEmptyLoaded = RoundTrip(spEmpty);
    ASSERT_NE(spEmptyLoaded, nullptr);
    EXPECT_TRUE(spEmpty->IsEqual(spEmptyLoaded));
}

// FileBytes
//   The file kFile ends with, its only object the top-level one.
std::vector<std::uint8_t> FileBytes(SceneFile& kFile) {
    // Copies the bytes out, so that the result does not depend on how long kFile lives. Finish
    // comes last, after the object's content has been written.
    const ByteBuilder& kBuilt = kFile.Finish();
    return std::vector<std::uint8_t>(kBuilt.Data(), kBuilt.Data() + kBuilt.Size());
}

// WriteTransform
//   Writes one transform: translation, rotation w x y z and scale, then the validity bytes
//   given (files older than 10.1.0.110 carry three).
void WriteTransform(ByteBuilder& kBytes, const float (&afValues)[8],
                    const std::vector<std::uint8_t>& kValidity) {
    // Eight floats, 32 bytes. The array reference in the signature makes the compiler reject a
    // list of any other length.
    for (float f : afValues) {
        kBytes.Float(f);
    }
    // An empty list writes nothing, which is the layout of current files; there, invalid parts are
    // marked by -FLT_MAX in the values themselves.
    for (std::uint8_t uc : kValidity) {
        kBytes.U8(uc);
    }
}

TEST_F(AccumBlendTest, AFileOfTheCurrentVersionGivesTheRecordsInOrder) {
    // Manager controlled: the base stores its flags, size and threshold only; two records and
    // the value follow.
    SceneFile kFile(NiStreamVersion(20, 0, 0, 4), {"NiBlendAccumTransformInterpolator"});
    ByteBuilder& kBytes = kFile.BeginObject(0).Bytes();
    // The base part: one byte of flags, one byte for two slots and a four-byte threshold, 6 bytes
    // altogether.
    kBytes.U8(1).U8(2).Float(0.5f);
    // The order is x y z, then w x y z, then the scale: translation (1, 2, 3), the identity
    // rotation and scale 2.
    const float afSample[8] = {1, 2, 3, 1, 0, 0, 0, 2};
    const float afChange[8] = {0.5f, 0, 0, 0, 1, 0, 0, 1};
    // A quarter turn about z instead of the identity, so that rows and columns mixed up while
    // reading would be noticed.
    const float afFrame[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    const float afInvalid[8] = {-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX,
                                -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};
    // A record is the previous sample, the step change and the nine floats of the base frame: 32 +
    // 32 + 36 = 100 bytes.
    WriteTransform(kBytes, afSample, {});
    WriteTransform(kBytes, afChange, {});
    for (float f : afFrame) {
        kBytes.Float(f);
    }
    WriteTransform(kBytes, afInvalid, {});
    WriteTransform(kBytes, afInvalid, {});
    for (float f : {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f}) {
        kBytes.Float(f);
    }
    const float afValue[8] = {7, 8, 9, 1, 0, 0, 0, 3};
    WriteTransform(kBytes, afValue, {});
    const std::vector<std::uint8_t> kFileBytes = FileBytes(kFile);

    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kFileBytes));
    NiBlendAccumTransformInterpolator* pkBlend =
        NiDynamicCast<NiBlendAccumTransformInterpolator>(kStream.GetObjectAt(0));
    ASSERT_NE(pkBlend, nullptr);
    const NiBlendAccumTransformInterpolator::AccumItem* pkFirst = pkBlend->GetAccumItem(0);
    ASSERT_NE(pkFirst, nullptr);
    EXPECT_EQ(pkFirst->m_kPrevSample,
              NiQuatTransform(NiPoint3(1, 2, 3), NiQuaternion(1, 0, 0, 0), 2.0f));
    EXPECT_EQ(pkFirst->m_kStepChange,
              NiQuatTransform(NiPoint3(0.5f, 0, 0), NiQuaternion(0, 1, 0, 0), 1.0f));
    EXPECT_EQ(pkFirst->m_kBaseFrame, NiMatrix3(0, 1, 0, -1, 0, 0, 0, 0, 1));
    // The file has no field for the last time, so a loaded record starts at "no time yet" and the
    // next update anchors it afresh.
    EXPECT_EQ(pkFirst->m_fLastTime, -FLT_MAX);
    ASSERT_NE(pkBlend->GetAccumItem(1), nullptr);
    // The second record was written with -FLT_MAX in each field, and that alone makes the
    // transform fully invalid.
    EXPECT_TRUE(pkBlend->GetAccumItem(1)->m_kPrevSample.IsFullyInvalid());
    EXPECT_EQ(pkBlend->GetAccumItem(2), nullptr);
    EXPECT_EQ(pkBlend->GetAccumValue(),
              NiQuatTransform(NiPoint3(7, 8, 9), NiQuaternion(1, 0, 0, 0), 3.0f));
    NiQuatTransform kAccumulated;
    // There are no items after loading, so nothing is composed on top and the getter answers the
    // stored value itself.
    ASSERT_TRUE(pkBlend->GetAccumulatedTransform(kAccumulated));
    EXPECT_EQ(kAccumulated, pkBlend->GetAccumValue());

    // Saved again, the object's bytes (and the top-level list after them) are the same: the
    // base's 6, two records of 100 and the value's 32, then 8.
    const std::vector<std::uint8_t> kSaved = SaveToBytes(pkBlend);
    // 6 + 200 + 32 + 8 = 246 bytes. The comparison runs backwards from the end of both buffers, so
    // headers of different length before the object do not matter.
    const std::size_t uiTail = 6 + 2 * 100 + 32 + 8;
    // Guards the iterator arithmetic below, which would otherwise step in front of the first byte
    // of a short buffer.
    ASSERT_GE(kSaved.size(), uiTail);
    EXPECT_TRUE(std::equal(kSaved.end() - static_cast<long>(uiTail), kSaved.end(),
                           kFileBytes.end() - static_cast<long>(uiTail), kFileBytes.end()));
    ExpectEveryCutFails(kFileBytes);
}

TEST_F(AccumBlendTest, OlderFilesCarryValidityBytesInTheRecords) {
    // 10.1.0.109: the older base order (sizes as two u16, s32 priorities) with one free slot,
    // then the record and the value with validity bytes.
    SceneFile kFile(NiStreamVersion(10, 1, 0, 109), {"NiBlendAccumTransformInterpolator"});
    ByteBuilder& kBytes = kFile.BeginObject(0).Bytes();
    // The base part must take up exactly the bytes that this version's reader consumes. A field
    // too many or too few would shift the records behind it.
    kBytes.U16(1).U16(0);
    kBytes.U32(NULL_LINK).Float(0.0f).Float(0.0f).U32(0).Float(0.0f);
    kBytes.U8(0).Float(0.0f).U8(0);
    kBytes.U16(0).U16(255);
    kBytes.U32(NULL_LINK).Float(-FLT_MAX);
    // Priorities are signed in this layout, and as a 32-bit signed number this bit pattern is the
    // lowest possible value.
    kBytes.U32(0x80000000u).U32(0x80000000u);
    const float afSample[8] = {1, 2, 3, 1, 0, 0, 0, 2};
    // The validity bytes decide here, not the floats: translation and scale count as valid, while
    // the rotation is invalid although its four values form a proper identity.
    WriteTransform(kBytes, afSample, {1, 0, 1});
    // The same values with the opposite validity, so that bytes read in the wrong order or
    // assigned to the wrong transform are caught by the checks below.
    WriteTransform(kBytes, afSample, {0, 1, 0});
    for (float f : {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f}) {
        kBytes.Float(f);
    }
    // The accumulated value follows the records and carries its own three validity bytes; just the
    // scale, 2, is valid.
    WriteTransform(kBytes, afSample, {0, 0, 1});

    const std::vector<std::uint8_t> kFileBytes = FileBytes(kFile);
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kFileBytes));
    NiBlendAccumTransformInterpolator* pkBlend =
        NiDynamicCast<NiBlendAccumTransformInterpolator>(kStream.GetObjectAt(0));
    ASSERT_NE(pkBlend, nullptr);
    const NiBlendAccumTransformInterpolator::AccumItem* pkItem = pkBlend->GetAccumItem(0);
    ASSERT_NE(pkItem, nullptr);
    EXPECT_TRUE(pkItem->m_kPrevSample.IsTranslateValid());
    EXPECT_FALSE(pkItem->m_kPrevSample.IsRotateValid());
    EXPECT_TRUE(pkItem->m_kPrevSample.IsScaleValid());
    EXPECT_FALSE(pkItem->m_kStepChange.IsTranslateValid());
    EXPECT_TRUE(pkItem->m_kStepChange.IsRotateValid());
    EXPECT_FALSE(pkItem->m_kStepChange.IsScaleValid());
    EXPECT_FALSE(pkBlend->GetAccumValue().IsTranslateValid());
    EXPECT_EQ(pkBlend->GetAccumValue().GetScale(), 2.0f);
    ExpectEveryCutFails(kFileBytes);
}

TEST_F(AccumBlendTest, RecordsTheFileCannotHoldAreRefused) {
    // 255 slots announced, the free items present, but no room for the records.
    SceneFile kFile(NiStreamVersion(20, 0, 0, 4), {"NiBlendAccumTransformInterpolator"});
    ByteBuilder& kBytes = kFile.BeginObject(0).Bytes();
    // The same 6-byte base part as in the test of the current version, but with 255 slots, the
    // most one byte can hold.
    kBytes.U8(1).U8(255).Float(0.0f);
    // 40 bytes follow, less than one record of 100, while 255 records would need 25,500. Loading
    // has to fail cleanly instead of reading past the end.
    for (int i = 0; i < 10; i++) {
        kBytes.Float(0.0f);
    }
    // Taken before loading, to be compared once the stream is gone.
    const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
    {
        // The inner scope destroys the stream before the objects are counted again, so whatever it
        // still holds after the failed load is released first. A count that stays higher means a
        // leaked object.
        NiObjectStream kStream;
        EXPECT_FALSE(kFile.Load(kStream));
    }
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);
}

TEST_F(AccumBlendTest, DebugStringsEndWithTheHeaderAndTheValue) {
    NiBlendAccumTransformInterpolatorPtr spBlend = PlayedBlend();
    const std::vector<std::string> kLines = DebugLines(spBlend);
    // Fatal on purpose: the index uiEnd - 5 is unsigned and would wrap around to a huge number
    // with fewer than five lines.
    ASSERT_GE(kLines.size(), 5u);
    const std::size_t uiEnd = kLines.size();
    // Counted from the end, because the number of lines the base class and the items put in front
    // is not fixed here.
    EXPECT_EQ(kLines[uiEnd - 5], "--- NiBlendAccumTransformInterpolator ---");
    EXPECT_EQ(kLines[uiEnd - 4], "--- NiQuatTransform ---");
    // rfind with position 0 can match at the start only, so this asks whether the line begins with
    // the text. The numbers behind it are left open.
    EXPECT_EQ(kLines[uiEnd - 3].rfind("m_kTranslate = (", 0), 0u) << kLines[uiEnd - 3];
    EXPECT_EQ(kLines[uiEnd - 2].rfind("m_kRotate: (w=", 0), 0u) << kLines[uiEnd - 2];
    EXPECT_EQ(kLines[uiEnd - 1].rfind("m_fScale = ", 0), 0u) << kLines[uiEnd - 1];
    // The base class's header may stand anywhere in the list; its presence shows that the base's
    // lines were added as well.
    EXPECT_NE(std::find(kLines.begin(), kLines.end(), "--- NiBlendInterpolator ---"), kLines.end());
}

} // namespace
