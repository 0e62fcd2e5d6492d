/*
 * Checks how a key is inserted into an animation key array: where it lands, which value it takes
 * and what happens to its neighbours. The tests build a small array, call Insert and read the keys
 * back by index. Where a curve has to keep its shape, a second array holds copies of the old keys,
 * because the split changes tangents in the first one. Where a curve is evaluated from derived
 * tangents or coefficients, Compute has to run before Insert.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "engine/animation/NiKeyLibrary.h"
#include "engine/animation/tests/KeyArrayTestSupport.h"

namespace {

using K = NiKeyLibrary;

// Unit quaternions take half the angle, and the constructor takes w first. RotZ(1) is about
// (0.8776, 0, 0, 0.4794), a turn of one radian about z.
NiQuaternion RotZ(float fAngle) {
    return NiQuaternion(std::cos(fAngle * 0.5f), 0.0f, 0.0f, std::sin(fAngle * 0.5f));
}

TEST(NiKeyInsertion, FindInsertIndexFindsTheFirstKeyNotBelowTheTime) {
    KeyArray kKeys = FloatArray(K::LINKEY, {{0.0f, 0.0f}, {1.0f, 0.0f}, {2.0f, 0.0f}});
    struct Case {
        float fTime;
        bool bResult;
        std::uint32_t uiIndex;
    };
    const Case akCases[] = {
        {-1.0f, true, 0}, {0.0f, false, 0}, {0.5f, true, 1},
        {1.0f, false, 1}, {2.0f, false, 2}, {3.0f, true, 3},
    };
    for (const Case& kCase : akCases) {
        // 99 is no valid answer here, so an index left unwritten shows up in the comparison.
        std::uint32_t uiIndex = 99;
        EXPECT_EQ(K::FindInsertIndex(kCase.fTime, kKeys.m_pkKeys, 3, uiIndex, kKeys.KeySize()),
                  kCase.bResult)
            << kCase.fTime;
        EXPECT_EQ(uiIndex, kCase.uiIndex) << kCase.fTime;
    }
    std::uint32_t uiIndex = 99;
    EXPECT_TRUE(K::FindInsertIndex(1.0f, nullptr, 0, uiIndex, kKeys.KeySize()));
    EXPECT_EQ(uiIndex, 0u);
}

struct Row {
    K::KeyContent eContent;
    K::KeyType eType;
};
// Euler rotation keys are absent: they hold a float array per axis and follow other rules, so the
// loops over this table could not treat them alike.
const Row g_akInsertRows[] = {
    {K::FLOATKEY, K::LINKEY},  {K::FLOATKEY, K::BEZKEY},  {K::FLOATKEY, K::TCBKEY},
    {K::FLOATKEY, K::STEPKEY}, {K::POSKEY, K::LINKEY},    {K::POSKEY, K::BEZKEY},
    {K::POSKEY, K::TCBKEY},    {K::POSKEY, K::STEPKEY},   {K::ROTKEY, K::LINKEY},
    {K::ROTKEY, K::BEZKEY},    {K::ROTKEY, K::TCBKEY},    {K::ROTKEY, K::STEPKEY},
    {K::COLORKEY, K::LINKEY},  {K::COLORKEY, K::STEPKEY}, {K::BOOLKEY, K::STEPKEY},
};

// Comparing the raw bytes of both records covers derived fields too, without naming the fields of
// each key class. The pointer comparison shows that a refused insert does not replace the array.
TEST(NiKeyInsertion, InsertingAtAnExistingTimeChangesNothing) {
    for (const Row& kRow : g_akInsertRows) {
        SCOPED_TRACE(testing::Message() << kRow.eContent << "," << kRow.eType);
        KeyArray kKeys(kRow.eContent, kRow.eType, 2);
        // Key 0 keeps the time 0 it was created with, so the keys lie at 0 and 1, the two times
        // refused below.
        kKeys.At<NiAnimKey>(1).m_fTime = 1.0f;
        const std::size_t uiBytes = 2u * kKeys.KeySize();
        std::vector<unsigned char> kBefore(uiBytes);
        std::memcpy(kBefore.data(), kKeys.m_pkKeys, uiBytes);
        NiAnimKey* pkBefore = kKeys.m_pkKeys;
        EXPECT_FALSE(kKeys.Insert(1.0f));
        EXPECT_FALSE(kKeys.Insert(0.0f));
        EXPECT_EQ(kKeys.m_pkKeys, pkBefore);
        EXPECT_EQ(kKeys.m_uiNumKeys, 2u);
        EXPECT_EQ(std::memcmp(kBefore.data(), kKeys.m_pkKeys, uiBytes), 0);
    }
}

TEST(NiKeyInsertion, InsertingIntoAnEmptyArrayGivesTheDefaultValue) {
    for (const Row& kRow : g_akInsertRows) {
        SCOPED_TRACE(testing::Message() << kRow.eContent << "," << kRow.eType);
        KeyArray kKeys(kRow.eContent, kRow.eType);
        EXPECT_TRUE(kKeys.Insert(0.5f));
        ASSERT_EQ(kKeys.m_uiNumKeys, 1u);
        ASSERT_NE(kKeys.m_pkKeys, nullptr);
        // GetArrayCount gets nothing but the array, so it checks the count kept with the array
        // apart from the helper's own m_uiNumKeys.
        EXPECT_EQ(K::GetArrayCount(kKeys.m_pkKeys), 1u);
        EXPECT_EQ(kKeys.At<NiAnimKey>(0).m_fTime, 0.5f);
        // The value is read through the simplest key class of each content, whatever the
        // interpolation type, so one case serves several rows of the table.
        switch (kRow.eContent) {
        case K::FLOATKEY:
            EXPECT_EQ(kKeys.At<NiFloatKey>(0).m_fValue, 0.0f);
            break;
        case K::POSKEY:
            EXPECT_EQ(kKeys.At<NiPosKey>(0).m_kPos, NiPoint3::ZERO);
            break;
        case K::ROTKEY:
            EXPECT_EQ(kKeys.At<NiRotKey>(0).m_kQuat, NiQuaternion::IDENTITY);
            break;
        case K::COLORKEY:
            EXPECT_EQ(kKeys.At<NiColorKey>(0).m_kColor, NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f));
            break;
        // BOOLKEY is the one content of the table that gets here.
        default:
            EXPECT_FALSE(kKeys.At<NiBoolKey>(0).m_bBool);
            break;
        }
    }
}

// The segment runs from 0 to 4 over 2 s, so 0.5 gives 4 * 0.5 / 2 = 1. Outside the keys the
// nearest end value is repeated: 3.0 gives 4, where extending the line would give 6.
TEST(NiKeyInsertion, FloatLinearKeysGoToTheirPlaceWithTheClampedValue) {
    struct Case {
        float fTime;
        std::vector<float> kTimes;
        std::vector<float> kValues;
    };
    const Case akCases[] = {
        {-1.0f, {-1.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 4.0f}},
        {0.5f, {0.0f, 0.5f, 2.0f}, {0.0f, 1.0f, 4.0f}},
        {3.0f, {0.0f, 2.0f, 3.0f}, {0.0f, 4.0f, 4.0f}},
    };
    for (const Case& kCase : akCases) {
        KeyArray kKeys = FloatArray(K::LINKEY, {{0.0f, 0.0f}, {2.0f, 4.0f}});
        EXPECT_TRUE(kKeys.Insert(kCase.fTime));
        EXPECT_EQ(Times(kKeys), kCase.kTimes);
        for (std::uint32_t i = 0; i < kKeys.m_uiNumKeys; ++i) {
            EXPECT_FLOAT_EQ(kKeys.At<NiFloatKey>(i).m_fValue, kCase.kValues[i]) << i;
        }
    }
}

TEST(NiKeyInsertion, SplitBezierTangentsAtTheMidpointHalvesTheNeighbours) {
    // Segment 0 -> 1 over 2 s with out0 = 2, in1 = 1 (A = -2, B = 1): at s = 0.5 the slope is
    // (2 - 2 + 0.75) / 2 = 0.375 per second, so both new tangents are 0.375 over the 1 s halves.
    float fOut0 = 2.0f;
    float fIn1 = 1.0f;
    // 9 is a marker in both outputs, which the call has to overwrite.
    float fIn = 9.0f;
    float fOut = 9.0f;
    // Each end passes its value, its time and its tangent, the tangent by reference; the split
    // time 1 follows. The 123 plays no part in the expected tangents, which follow from the
    // segment alone.
    K::SplitBezierTangents(0.0f, 0.0f, fOut0, 1.0f, 2.0f, fIn1, 1.0f, 123.0f, fIn, fOut);
    // Tangents are measured over a whole segment, not per second, so the neighbours shrink with
    // their part of it: 2 * 1/2 = 1 and 1 * 1/2 = 0.5.
    EXPECT_FLOAT_EQ(fOut0, 1.0f);
    EXPECT_FLOAT_EQ(fIn1, 0.5f);
    EXPECT_FLOAT_EQ(fIn, 0.375f);
    EXPECT_FLOAT_EQ(fOut, 0.375f);
    // A segment of no length gives zero tangents and leaves its neighbours alone.
    K::SplitBezierTangents(0.0f, 1.0f, fOut0, 1.0f, 1.0f, fIn1, 1.0f, 0.0f, fIn, fOut);
    EXPECT_EQ(fIn, 0.0f);
    EXPECT_EQ(fOut, 0.0f);
    // These are still the results of the first call, used here as the values that must not change.
    EXPECT_EQ(fOut0, 1.0f);
    EXPECT_EQ(fIn1, 0.5f);
}

TEST(NiKeyInsertion, FloatBezierInsertionKeepsTheCurve) {
    // Keys 0 -> 1 over 2 s, out0 = 2, in1 = 1: the midpoint value is 1 - 0.5 + 0.125 = 0.625.
    // The split reproduces the old cubic on both halves, at the midpoint and off it.
    for (float fSplit : {1.0f, 0.5f, 1.75f}) {
        SCOPED_TRACE(fSplit);
        KeyArray kKeys(K::FLOATKEY, K::BEZKEY, 2);
        kKeys.At<NiBezFloatKey>(0).m_fOutTan = 2.0f;
        kKeys.At<NiBezFloatKey>(1).m_fTime = 2.0f;
        kKeys.At<NiBezFloatKey>(1).m_fValue = 1.0f;
        kKeys.At<NiBezFloatKey>(1).m_fInTan = 1.0f;
        // Insert rewrites the out tangent of key 0 and the in tangent of the last key, so the
        // reference curve needs its own copies, taken before the call.
        KeyArray kOld(K::FLOATKEY, K::BEZKEY, 2);
        kOld.Ops().CopyKey(&kOld.At<NiAnimKey>(0), &kKeys.At<NiAnimKey>(0));
        kOld.Ops().CopyKey(&kOld.At<NiAnimKey>(1), &kKeys.At<NiAnimKey>(1));
        ASSERT_TRUE(kKeys.Insert(fSplit));
        ASSERT_EQ(kKeys.m_uiNumKeys, 3u);
        const auto& kNew = kKeys.At<NiBezFloatKey>(1);
        EXPECT_EQ(kNew.m_fTime, fSplit);
        // The fixed numbers hold for the even split. At 0.5, for example, the parts are a quarter
        // and three quarters, and the neighbours' tangents would be 0.5 and 0.75.
        if (fSplit == 1.0f) {
            EXPECT_FLOAT_EQ(kNew.m_fValue, 0.625f);
            EXPECT_FLOAT_EQ(kKeys.At<NiBezFloatKey>(0).m_fOutTan, 1.0f);
            EXPECT_FLOAT_EQ(kKeys.At<NiBezFloatKey>(2).m_fInTan, 0.5f);
            EXPECT_FLOAT_EQ(kNew.m_fInTan, 0.375f);
            EXPECT_FLOAT_EQ(kNew.m_fOutTan, 0.375f);
        }
        // The two arrays need separate cached indices: a time after the split lies in segment 1 of
        // the new array but in segment 0 of the old one.
        std::uint32_t uiOld = 0;
        std::uint32_t uiNew = 0;
        // 0.125 is exact in binary, so the 17 samples hit both ends and the three split times
        // without rounding.
        for (float fTime = 0.0f; fTime <= 2.0f; fTime += 0.125f) {
            EXPECT_NEAR(
                K::EvaluateFloat(fTime, kKeys.m_pkKeys, K::BEZKEY, 3, uiNew, kKeys.KeySize()),
                K::EvaluateFloat(fTime, kOld.m_pkKeys, K::BEZKEY, 2, uiOld, kOld.KeySize()), 1e-5f)
                << fTime;
        }
    }
    // Before the first key the new key gets zero tangents and the old keys keep theirs.
    KeyArray kKeys = FloatArray(K::BEZKEY, {{0.0f, 3.0f}, {1.0f, 5.0f}});
    // 7 marks the old first key, which moves to index 1 and must bring this tangent along
    // unchanged.
    kKeys.At<NiBezFloatKey>(0).m_fInTan = 7.0f;
    ASSERT_TRUE(kKeys.Insert(-1.0f));
    EXPECT_EQ(kKeys.At<NiBezFloatKey>(0).m_fValue, 3.0f);
    EXPECT_EQ(kKeys.At<NiBezFloatKey>(0).m_fInTan, 0.0f);
    EXPECT_EQ(kKeys.At<NiBezFloatKey>(0).m_fOutTan, 0.0f);
    EXPECT_EQ(kKeys.At<NiBezFloatKey>(1).m_fInTan, 7.0f);
}

TEST(NiKeyInsertion, PositionBezierInsertionKeepsTheCurveAndRecomputesCoefficients) {
    KeyArray kKeys(K::POSKEY, K::BEZKEY, 2);
    kKeys.At<NiBezPosKey>(0).m_kPos = NiPoint3(0, 0, 1);
    kKeys.At<NiBezPosKey>(0).m_kOutTan = NiPoint3(1, 0, 2);
    kKeys.At<NiBezPosKey>(1).m_fTime = 4.0f;
    kKeys.At<NiBezPosKey>(1).m_kPos = NiPoint3(2, 1, 0);
    kKeys.At<NiBezPosKey>(1).m_kInTan = NiPoint3(3, 0, -1);
    // Evaluation reads the cubic's coefficients, so they must exist before the copies are made and
    // before Insert evaluates the new position. kOld never calls Compute and relies on CopyKey to
    // carry them over.
    kKeys.Compute();
    KeyArray kOld(K::POSKEY, K::BEZKEY, 2);
    kOld.Ops().CopyKey(&kOld.At<NiAnimKey>(0), &kKeys.At<NiAnimKey>(0));
    kOld.Ops().CopyKey(&kOld.At<NiAnimKey>(1), &kKeys.At<NiAnimKey>(1));
    ASSERT_TRUE(kKeys.Insert(1.0f));
    ASSERT_EQ(kKeys.m_uiNumKeys, 3u);
    // out0 shrinks to a quarter, in1 to three quarters.
    EXPECT_EQ(kKeys.At<NiBezPosKey>(0).m_kOutTan, NiPoint3(0.25f, 0.0f, 0.5f));
    // The new last segment covers 3 of the old 4 seconds: (3, 0, -1) * 3/4.
    EXPECT_EQ(kKeys.At<NiBezPosKey>(2).m_kInTan, NiPoint3(2.25f, 0.0f, -0.75f));
    std::uint32_t uiOld = 0;
    std::uint32_t uiNew = 0;
    // Stale coefficients in either new segment would show here even if the tangents checked above
    // are right.
    for (float fTime = 0.0f; fTime <= 4.0f; fTime += 0.25f) {
        const NiPoint3 kA =
            K::EvaluatePosition(fTime, kKeys.m_pkKeys, K::BEZKEY, 3, uiNew, kKeys.KeySize());
        const NiPoint3 kB =
            K::EvaluatePosition(fTime, kOld.m_pkKeys, K::BEZKEY, 2, uiOld, kOld.KeySize());
        EXPECT_NEAR(kA.x, kB.x, 1e-5f) << fTime;
        EXPECT_NEAR(kA.y, kB.y, 1e-5f) << fTime;
        EXPECT_NEAR(kA.z, kB.z, 1e-5f) << fTime;
    }
}

TEST(NiKeyInsertion, TCBInsertionZeroesTheParametersAndRecomputesTangents) {
    // Float keys 0 -> 0 and 2 -> 4 with tension 0.5: the new key at 1 gets the curve's value
    // 2, zero tension, continuity and bias, and tangents (Pn - Pp) / 2 = 2.
    KeyArray kFloat = FloatArray(K::TCBKEY, {{0.0f, 0.0f}, {2.0f, 4.0f}});
    // Equal tension on both keys scales the two end tangents alike, and at the middle their
    // effects cancel, so the value there is 2 with or without tension.
    kFloat.At<NiTCBFloatKey>(0).m_fTension = 0.5f;
    kFloat.At<NiTCBFloatKey>(1).m_fTension = 0.5f;
    // The new value is evaluated from the old tangents, so they have to be computed before the
    // insert.
    kFloat.Compute();
    ASSERT_TRUE(kFloat.Insert(1.0f));
    const auto& kNew = kFloat.At<NiTCBFloatKey>(1);
    EXPECT_FLOAT_EQ(kNew.m_fValue, 2.0f);
    EXPECT_EQ(kNew.m_fTension, 0.0f);
    EXPECT_EQ(kNew.m_fContinuity, 0.0f);
    EXPECT_EQ(kNew.m_fBias, 0.0f);
    EXPECT_FLOAT_EQ(kNew.m_fDS, 2.0f);
    EXPECT_FLOAT_EQ(kNew.m_fDD, 2.0f);
    // The zero parameters are for the new key alone; its neighbour, now at index 2, keeps its
    // tension.
    EXPECT_EQ(kFloat.At<NiTCBFloatKey>(2).m_fTension, 0.5f);

    KeyArray kPos(K::POSKEY, K::TCBKEY, 2);
    kPos.At<NiTCBPosKey>(1).m_fTime = 2.0f;
    kPos.At<NiTCBPosKey>(1).m_kPos = NiPoint3(4, 0, -4);
    kPos.At<NiTCBPosKey>(1).m_fBias = 1.0f;
    kPos.Compute();
    ASSERT_TRUE(kPos.Insert(1.0f));
    // The middle of the segment is half of (4, 0, -4), and the tangent is half the span between
    // first and last key, which is the same vector.
    EXPECT_EQ(kPos.At<NiTCBPosKey>(1).m_kPos, NiPoint3(2, 0, -2));
    EXPECT_EQ(kPos.At<NiTCBPosKey>(1).m_kDD, NiPoint3(2, 0, -2));
    // The coefficients follow the new tangents: the cubic still ends on the last key.
    const auto& k1 = kPos.At<NiTCBPosKey>(1);
    // At the end of a segment u is 1 and so are its powers, which makes the cubic the plain sum of
    // these four terms.
    EXPECT_EQ(k1.m_kPos + k1.m_kDD + k1.m_kA + k1.m_kB, NiPoint3(4, 0, -4));

    KeyArray kRot(K::ROTKEY, K::TCBKEY, 2);
    kRot.At<NiTCBRotKey>(0).m_kQuat = NiQuaternion::IDENTITY;
    kRot.At<NiTCBRotKey>(1).m_fTime = 1.0f;
    kRot.At<NiTCBRotKey>(1).m_kQuat = RotZ(1.0f);
    kRot.At<NiTCBRotKey>(1).m_fContinuity = 0.25f;
    kRot.Compute();
    // Time 2 lies past the end, so the new key repeats the last rotation, while the key before it
    // must keep its own continuity.
    ASSERT_TRUE(kRot.Insert(2.0f));
    const auto& kLast = kRot.At<NiTCBRotKey>(2);
    EXPECT_EQ(kLast.m_fContinuity, 0.0f);
    EXPECT_EQ(kLast.m_kQuat, RotZ(1.0f));
    EXPECT_EQ(kRot.At<NiTCBRotKey>(1).m_fContinuity, 0.25f);
    // The new last key repeats its predecessor (L1 = 0): both controls are the key itself.
    for (const NiQuaternion& kControl : {kLast.m_kA, kLast.m_kB}) {
        EXPECT_NEAR(kControl.w, kLast.m_kQuat.w, 1e-6f);
        EXPECT_NEAR(kControl.z, kLast.m_kQuat.z, 1e-6f);
    }
}

TEST(NiKeyInsertion, RotationInsertionTakesTheCurveValueAndRealigns) {
    for (K::KeyType eType : {K::LINKEY, K::BEZKEY, K::STEPKEY}) {
        SCOPED_TRACE(eType);
        // q and -q: the new key is evaluated from the old array, and afterwards every key is
        // aligned with its predecessor.
        const NiQuaternion kQ = RotZ(0.5f);
        KeyArray kKeys(K::ROTKEY, eType, 2);
        kKeys.At<NiRotKey>(0).m_kQuat = kQ;
        kKeys.At<NiRotKey>(1).m_fTime = 1.0f;
        // The sign leaves the rotation the same but moves it to the other hemisphere: the dot
        // product of the two keys is -cos(0.5), about -0.88.
        kKeys.At<NiRotKey>(1).m_kQuat = -RotZ(1.5f);
        if (eType == K::BEZKEY) {
            kKeys.Compute(); // the squad needs its intermediates
            // Compute has aligned the keys and so removed the minus sign; putting it back restores
            // the unaligned start.
            kKeys.At<NiRotKey>(1).m_kQuat = -kKeys.At<NiRotKey>(1).m_kQuat;
        }
        // Evaluated before the insert, which adds a key and may flip signs in the array.
        const NiQuaternion kExpected =
            K::GetRotationValue(0.5f, kKeys.m_pkKeys, eType, 2, kKeys.KeySize());
        ASSERT_TRUE(kKeys.Insert(0.5f));
        ASSERT_EQ(kKeys.m_uiNumKeys, 3u);
        const NiQuaternion& kNew = kKeys.At<NiRotKey>(1).m_kQuat;
        // Alignment may have negated the new key. As q and -q are the same rotation, the expected
        // value is brought to the same side before components are compared.
        const float fSign = NiQuaternion::Dot(kNew, kExpected) < 0.0f ? -1.0f : 1.0f;
        EXPECT_NEAR(kNew.w, fSign * kExpected.w, 1e-6f);
        EXPECT_NEAR(kNew.z, fSign * kExpected.z, 1e-6f);
        for (std::uint32_t i = 0; i + 1 < 3; ++i) {
            EXPECT_GE(
                NiQuaternion::Dot(kKeys.At<NiRotKey>(i).m_kQuat, kKeys.At<NiRotKey>(i + 1).m_kQuat),
                0.0f)
                << i;
        }
    }
}

TEST(NiKeyInsertion, ColorAndBoolStepKeysTakeTheHeldValue) {
    KeyArray kColor(K::COLORKEY, K::LINKEY, 2);
    kColor.At<NiColorKey>(0).m_kColor = NiColorRGBA(0, 0, 0, 0);
    kColor.At<NiColorKey>(1).m_fTime = 1.0f;
    kColor.At<NiColorKey>(1).m_kColor = NiColorRGBA(1, 0.5f, 0, 1);
    ASSERT_TRUE(kColor.Insert(0.5f));
    // Linear colour is interpolated in each channel, alpha included: halfway from (0, 0, 0, 0) to
    // (1, 0.5, 0, 1).
    EXPECT_EQ(kColor.At<NiColorKey>(1).m_kColor, NiColorRGBA(0.5f, 0.25f, 0, 0.5f));

    KeyArray kBool(K::BOOLKEY, K::STEPKEY, 2);
    kBool.At<NiBoolKey>(0).m_bBool = true;
    kBool.At<NiBoolKey>(1).m_fTime = 1.0f;
    // 0.5 falls in the segment held by key 0 and takes its true; 2.0 is past the end and takes the
    // false of the last key.
    ASSERT_TRUE(kBool.Insert(0.5f));
    ASSERT_TRUE(kBool.Insert(2.0f));
    EXPECT_EQ(Times(kBool), (std::vector<float>{0.0f, 0.5f, 1.0f, 2.0f}));
    EXPECT_TRUE(kBool.At<NiBoolKey>(1).m_bBool);
    EXPECT_FALSE(kBool.At<NiBoolKey>(3).m_bBool);
}

TEST(NiKeyInsertion, EulerInsertionGoesIntoEveryAxisWithKeys) {
    // An empty array becomes one zeroed Euler key; with no axis keys nothing is inserted.
    KeyArray kEmpty(K::ROTKEY, K::EULERKEY);
    // The result tells whether an axis gained a key, not whether the array changed: here it is
    // false although an Euler key has been created.
    EXPECT_FALSE(kEmpty.Insert(1.0f));
    ASSERT_EQ(kEmpty.m_uiNumKeys, 1u);
    ASSERT_NE(kEmpty.m_pkKeys, nullptr);
    const NiEulerRotKey& kZeroed = kEmpty.At<NiEulerRotKey>(0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(kZeroed.m_auiNumKeys[i], 0u);
        EXPECT_EQ(kZeroed.m_apkKeys[i], nullptr);
    }

    KeyArray kX = FloatArray(K::LINKEY, {{0.0f, 0.0f}, {1.0f, 1.0f}});
    KeyArray kZ = FloatArray(K::TCBKEY, {{0.0f, 2.0f}});
    KeyArray kEuler(K::ROTKEY, K::EULERKEY, 1);
    // This reference is used after Insert as well, which relies on the Euler key staying where it
    // is while its axis arrays grow.
    NiEulerRotKey& kKey = kEuler.At<NiEulerRotKey>(0);
    // The Euler key owns its axis arrays, hence their release from the helpers.
    K::SetEulerAxes(kKey, kX.ReleaseFloat(), 2, K::LINKEY, nullptr, 0, K::NULLKEY,
                    kZ.ReleaseFloat(), 1, K::TCBKEY);
    // A non-zero cached index makes its reset by the insert visible.
    kKey.m_auiLastIdx[0] = 1;
    EXPECT_TRUE(kEuler.Insert(0.5f));
    EXPECT_EQ(kEuler.m_uiNumKeys, 1u);
    ASSERT_EQ(kKey.m_auiNumKeys[0], 3u);
    EXPECT_EQ(kKey.m_auiLastIdx[0], 0u);
    EXPECT_FLOAT_EQ(
        static_cast<NiFloatKey*>(K::GetKeyAt(kKey.m_apkKeys[0], 1, kKey.m_aucKeySize[0]))->m_fValue,
        0.5f);
    // An axis without keys is skipped and gets no default key, unlike an empty array of another
    // key type.
    EXPECT_EQ(kKey.m_auiNumKeys[1], 0u);
    ASSERT_EQ(kKey.m_auiNumKeys[2], 2u);
    const auto* pkZ =
        static_cast<NiTCBFloatKey*>(K::GetKeyAt(kKey.m_apkKeys[2], 1, kKey.m_aucKeySize[2]));
    // The new key lands after the axis's single key at time 0 and repeats its value 2.
    EXPECT_EQ(pkZ->m_fTime, 0.5f);
    EXPECT_EQ(pkZ->m_fValue, 2.0f);
    EXPECT_EQ(K::GetArrayCount(kKey.m_apkKeys[2]), 2u);
    // Every axis already has a key at 0.5.
    EXPECT_FALSE(kEuler.Insert(0.5f));
    EXPECT_EQ(kKey.m_auiNumKeys[0], 3u);
}

} // namespace
