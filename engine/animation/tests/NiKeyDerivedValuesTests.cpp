#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/animation/NiKeyLibrary.h"
#include "engine/animation/tests/KeyArrayTestSupport.h"

namespace {

using K = NiKeyLibrary;

// A rotation of fAngle about Z.
NiQuaternion RotZ(float fAngle) {
    return NiQuaternion(std::cos(fAngle * 0.5f), 0.0f, 0.0f, std::sin(fAngle * 0.5f));
}

void ExpectQuatNear(const NiQuaternion& kA, const NiQuaternion& kB, float fTolerance = 1e-5f) {
    EXPECT_NEAR(kA.w, kB.w, fTolerance);
    EXPECT_NEAR(kA.x, kB.x, fTolerance);
    EXPECT_NEAR(kA.y, kB.y, fTolerance);
    EXPECT_NEAR(kA.z, kB.z, fTolerance);
}

bool IsFinite(const NiQuaternion& kQ) {
    return std::isfinite(kQ.w) && std::isfinite(kQ.x) && std::isfinite(kQ.y) && std::isfinite(kQ.z);
}

TEST(NiKeyDerivedValues, RowsCarryTheirDerivedValueAndInsertionOperations) {
    struct Row {
        K::KeyContent eContent;
        K::KeyType eType;
        bool bCompute;
        bool bInsert;
    };
    const Row akRows[] = {
        {K::FLOATKEY, K::NULLKEY, true, false},  {K::FLOATKEY, K::LINKEY, true, true},
        {K::FLOATKEY, K::BEZKEY, true, true},    {K::FLOATKEY, K::TCBKEY, true, true},
        {K::FLOATKEY, K::STEPKEY, true, true},   {K::POSKEY, K::NULLKEY, true, false},
        {K::POSKEY, K::LINKEY, true, true},      {K::POSKEY, K::BEZKEY, true, true},
        {K::POSKEY, K::TCBKEY, true, true},      {K::POSKEY, K::STEPKEY, true, true},
        {K::ROTKEY, K::NULLKEY, true, false},    {K::ROTKEY, K::LINKEY, true, true},
        {K::ROTKEY, K::BEZKEY, true, true},      {K::ROTKEY, K::TCBKEY, true, true},
        {K::ROTKEY, K::EULERKEY, true, true},    {K::ROTKEY, K::STEPKEY, true, true},
        {K::COLORKEY, K::NULLKEY, false, false}, {K::COLORKEY, K::LINKEY, false, true},
        {K::COLORKEY, K::STEPKEY, false, true},  {K::BOOLKEY, K::NULLKEY, true, false},
        {K::BOOLKEY, K::STEPKEY, true, true},
    };
    for (const Row& kRow : akRows) {
        const K::Operations& kOps = K::GetOperations(kRow.eContent, kRow.eType);
        EXPECT_EQ(kOps.ComputeDerivedValues != nullptr, kRow.bCompute)
            << kRow.eContent << "," << kRow.eType;
        EXPECT_EQ(kOps.InsertKey != nullptr, kRow.bInsert) << kRow.eContent << "," << kRow.eType;
    }
}

// TCB tangents of keys at 0, 2, 4 with values 0, 1, 4 (D1 = 1, D2 = 3): evenly spaced, so the
// time factors are 1 and the middle key's tangents come from tension, continuity and bias only.
struct TCBCase {
    float fT;
    float fC;
    float fB;
    float fIn;
    float fOut;
};
const TCBCase g_akTCBCases[] = {
    {0.0f, 0.0f, 0.0f, 2.0f, 2.0f},  // (Pn - Pp) / 2
    {0.5f, 0.0f, 0.0f, 1.0f, 1.0f},  // tension halves both
    {0.0f, 0.5f, 0.0f, 2.5f, 1.5f},  // 0.25 D1 + 0.75 D2 and 0.75 D1 + 0.25 D2
    {0.0f, 0.0f, 1.0f, 1.0f, 1.0f},  // full bias follows D1
    {0.0f, 0.0f, -1.0f, 3.0f, 3.0f}, // negative bias follows D2
};
const float g_afTCBTimes[3] = {0.0f, 2.0f, 4.0f};
const float g_afTCBValues[3] = {0.0f, 1.0f, 4.0f};

TEST(NiKeyDerivedValues, FloatTCBTangentsOfEvenlySpacedKeys) {
    for (const TCBCase& kCase : g_akTCBCases) {
        SCOPED_TRACE(testing::Message() << kCase.fT << " " << kCase.fC << " " << kCase.fB);
        KeyArray kKeys(K::FLOATKEY, K::TCBKEY, 3);
        for (std::uint32_t i = 0; i < 3; ++i) {
            auto& kKey = kKeys.At<NiTCBFloatKey>(i);
            kKey.m_fTime = g_afTCBTimes[i];
            kKey.m_fValue = g_afTCBValues[i];
        }
        auto& kMiddle = kKeys.At<NiTCBFloatKey>(1);
        kMiddle.m_fTension = kCase.fT;
        kMiddle.m_fContinuity = kCase.fC;
        kMiddle.m_fBias = kCase.fB;
        kKeys.Compute();
        EXPECT_FLOAT_EQ(kMiddle.m_fDS, kCase.fIn);
        EXPECT_FLOAT_EQ(kMiddle.m_fDD, kCase.fOut);
        // The end keys mirror their neighbour: both tangents are the one difference.
        EXPECT_FLOAT_EQ(kKeys.At<NiTCBFloatKey>(0).m_fDS, 1.0f);
        EXPECT_FLOAT_EQ(kKeys.At<NiTCBFloatKey>(0).m_fDD, 1.0f);
        EXPECT_FLOAT_EQ(kKeys.At<NiTCBFloatKey>(2).m_fDS, 3.0f);
        EXPECT_FLOAT_EQ(kKeys.At<NiTCBFloatKey>(2).m_fDD, 3.0f);
    }
}

TEST(NiKeyDerivedValues, PositionTCBTangentsAndCoefficients) {
    for (const TCBCase& kCase : g_akTCBCases) {
        SCOPED_TRACE(testing::Message() << kCase.fT << " " << kCase.fC << " " << kCase.fB);
        KeyArray kKeys(K::POSKEY, K::TCBKEY, 3);
        for (std::uint32_t i = 0; i < 3; ++i) {
            auto& kKey = kKeys.At<NiTCBPosKey>(i);
            kKey.m_fTime = g_afTCBTimes[i];
            kKey.m_kPos = NiPoint3(g_afTCBValues[i], -2.0f * g_afTCBValues[i], 5.0f);
        }
        auto& kMiddle = kKeys.At<NiTCBPosKey>(1);
        kMiddle.m_fTension = kCase.fT;
        kMiddle.m_fContinuity = kCase.fC;
        kMiddle.m_fBias = kCase.fB;
        kKeys.Compute();
        EXPECT_EQ(kMiddle.m_kDS, NiPoint3(kCase.fIn, -2.0f * kCase.fIn, 0.0f));
        EXPECT_EQ(kMiddle.m_kDD, NiPoint3(kCase.fOut, -2.0f * kCase.fOut, 0.0f));
        // Every segment's cubic runs from its key to the next with the TCB tangents.
        for (std::uint32_t i = 0; i < 2; ++i) {
            const auto& k0 = kKeys.At<NiTCBPosKey>(i);
            const auto& k1 = kKeys.At<NiTCBPosKey>(i + 1);
            const NiPoint3 kD = k1.m_kPos - k0.m_kPos;
            EXPECT_EQ(k0.m_kA, kD * 3.0f - k0.m_kDD * 2.0f - k1.m_kDS);
            EXPECT_EQ(k0.m_kB, k0.m_kDD + k1.m_kDS - kD * 2.0f);
            EXPECT_EQ(k0.m_kPos + k0.m_kDD + k0.m_kA + k0.m_kB, k1.m_kPos);
        }
    }
}

TEST(NiKeyDerivedValues, PositionBezierCoefficients) {
    // One segment, per component (P0, out0, P1, in1) -> (A, B):
    //   x (0, 1, 2, 3): D = 2, A = 6 - 2 - 3 = 1, B = 1 + 3 - 4 = 0
    //   y (0, 0, 1, 0): A = 3, B = -2
    //   z (1, 2, 0, -1): D = -1, A = -3 - 4 + 1 = -6, B = 2 - 1 + 2 = 3
    KeyArray kKeys(K::POSKEY, K::BEZKEY, 2);
    auto& k0 = kKeys.At<NiBezPosKey>(0);
    auto& k1 = kKeys.At<NiBezPosKey>(1);
    k0.m_kPos = NiPoint3(0, 0, 1);
    k0.m_kOutTan = NiPoint3(1, 0, 2);
    k1.m_fTime = 1.0f;
    k1.m_kPos = NiPoint3(2, 1, 0);
    k1.m_kInTan = NiPoint3(3, 0, -1);
    k1.m_kA = NiPoint3(7, 7, 7);
    k1.m_kB = NiPoint3(8, 8, 8);
    kKeys.Compute();
    EXPECT_EQ(k0.m_kA, NiPoint3(1, 3, -6));
    EXPECT_EQ(k0.m_kB, NiPoint3(0, -2, 3));
    // The last key's coefficients are not written.
    EXPECT_EQ(k1.m_kA, NiPoint3(7, 7, 7));
    EXPECT_EQ(k1.m_kB, NiPoint3(8, 8, 8));
    std::uint32_t uiLast = 0;
    const NiPoint3 kHalf =
        K::EvaluatePosition(0.5f, kKeys.m_pkKeys, K::BEZKEY, 2, uiLast, kKeys.KeySize());
    EXPECT_EQ(kHalf, NiPoint3(0.5f + 0.25f, 0.75f - 0.25f, 1.0f + 1.0f - 1.5f + 0.375f));
}

TEST(NiKeyDerivedValues, EqualKeyTimesGiveFiniteTangents) {
    // Times with zero gaps: all equal (dp + dn = 0, even split) and one zero gap beside a
    // full one (factors 0 and 2).
    struct Case {
        float afTimes[3];
        float fIn;
        float fOut;
    };
    const Case akCases[] = {
        {{1.0f, 1.0f, 1.0f}, 2.0f, 2.0f},
        {{0.0f, 0.0f, 1.0f}, 0.0f, 4.0f},
        {{0.0f, 1.0f, 1.0f}, 4.0f, 0.0f},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.afTimes[1] - kCase.afTimes[0]);
        KeyArray kFloat(K::FLOATKEY, K::TCBKEY, 3);
        KeyArray kPos(K::POSKEY, K::TCBKEY, 3);
        for (std::uint32_t i = 0; i < 3; ++i) {
            kFloat.At<NiTCBFloatKey>(i).m_fTime = kCase.afTimes[i];
            kFloat.At<NiTCBFloatKey>(i).m_fValue = g_afTCBValues[i];
            kPos.At<NiTCBPosKey>(i).m_fTime = kCase.afTimes[i];
            kPos.At<NiTCBPosKey>(i).m_kPos = NiPoint3(g_afTCBValues[i], 0, 0);
        }
        kFloat.Compute();
        kPos.Compute();
        EXPECT_FLOAT_EQ(kFloat.At<NiTCBFloatKey>(1).m_fDS, kCase.fIn);
        EXPECT_FLOAT_EQ(kFloat.At<NiTCBFloatKey>(1).m_fDD, kCase.fOut);
        EXPECT_FLOAT_EQ(kPos.At<NiTCBPosKey>(1).m_kDS.x, kCase.fIn);
        EXPECT_FLOAT_EQ(kPos.At<NiTCBPosKey>(1).m_kDD.x, kCase.fOut);
        for (std::uint32_t i = 0; i < 3; ++i) {
            const auto& kKey = kPos.At<NiTCBPosKey>(i);
            EXPECT_TRUE(std::isfinite(kKey.m_kA.x) && std::isfinite(kKey.m_kB.x)) << i;
        }
    }
}

TEST(NiKeyDerivedValues, RotationsAlignWithTheirAlignedPredecessor) {
    const NiQuaternion kQ(0.8f, 0.0f, 0.6f, 0.0f);
    struct Case {
        NiQuaternion akIn[3];
    };
    // q, -q, -q: the second is negated, and the third then follows the aligned second.
    const Case akCases[] = {{{kQ, -kQ, kQ}}, {{kQ, -kQ, -kQ}}, {{kQ, kQ, -kQ}}};
    for (K::KeyType eType : {K::NULLKEY, K::LINKEY, K::BEZKEY, K::TCBKEY, K::STEPKEY}) {
        for (const Case& kCase : akCases) {
            SCOPED_TRACE(eType);
            // Null rows create no arrays: their keys are plain rotation keys.
            const K::KeyType eStorage = eType == K::NULLKEY ? K::LINKEY : eType;
            KeyArray kKeys(K::ROTKEY, eStorage, 3);
            for (std::uint32_t i = 0; i < 3; ++i) {
                kKeys.At<NiRotKey>(i).m_fTime = static_cast<float>(i);
                kKeys.At<NiRotKey>(i).m_kQuat = kCase.akIn[i];
            }
            K::GetOperations(K::ROTKEY, eType)
                .ComputeDerivedValues(kKeys.m_pkKeys, 3, kKeys.KeySize());
            for (std::uint32_t i = 0; i < 3; ++i) {
                EXPECT_EQ(kKeys.At<NiRotKey>(i).m_kQuat, kQ) << i;
            }
        }
    }
    // w is clamped to [-1, 1], also for a single key.
    KeyArray kOne(K::ROTKEY, K::LINKEY, 1);
    kOne.At<NiRotKey>(0).m_kQuat = NiQuaternion(1.5f, 0, 0, 0);
    kOne.Compute();
    EXPECT_EQ(kOne.At<NiRotKey>(0).m_kQuat.w, 1.0f);
    KeyArray kTwo(K::ROTKEY, K::STEPKEY, 2);
    kTwo.At<NiRotKey>(0).m_kQuat = NiQuaternion(-1.25f, 0, 0, 0);
    kTwo.At<NiRotKey>(1).m_kQuat = NiQuaternion(-1.0f, 0, 0, 0);
    kTwo.Compute();
    EXPECT_EQ(kTwo.At<NiRotKey>(0).m_kQuat.w, -1.0f);
    EXPECT_EQ(kTwo.At<NiRotKey>(1).m_kQuat.w, -1.0f);
}

TEST(NiKeyDerivedValues, RotationBezierIntermediates) {
    // Keys turning evenly about Z by 0.6: the middle key's logs cancel, so its intermediate is
    // the key itself; the first uses (q0, q0, q1): q0 * exp(-(0.3 z) / 4), a turn of -0.15.
    KeyArray kKeys(K::ROTKEY, K::BEZKEY, 3);
    for (std::uint32_t i = 0; i < 3; ++i) {
        kKeys.At<NiBezRotKey>(i).m_fTime = static_cast<float>(i);
        kKeys.At<NiBezRotKey>(i).m_kQuat = RotZ(0.6f * static_cast<float>(i));
    }
    kKeys.Compute();
    ExpectQuatNear(kKeys.At<NiBezRotKey>(1).m_kIntQuat, RotZ(0.6f));
    ExpectQuatNear(kKeys.At<NiBezRotKey>(0).m_kIntQuat, RotZ(-0.15f));
    ExpectQuatNear(kKeys.At<NiBezRotKey>(2).m_kIntQuat, RotZ(1.2f + 0.15f));
    // The squad through the intermediates still passes through the keys (up to the engine's
    // approximate slerp and normalisation).
    std::uint32_t uiLast = 0;
    ExpectQuatNear(K::EvaluateRotation(1.0f, kKeys.m_pkKeys, K::BEZKEY, 3, uiLast, kKeys.KeySize()),
                   RotZ(0.6f), 1e-3f);
}

TEST(NiKeyDerivedValues, RotationTCBControlQuaternions) {
    // Even turns of 0.6 about Z with T = C = B = 0: a = b = 0.5 and L1 = L2, so the middle
    // key's controls are the key itself. The first key has a = 0, b = 1 and L1 = 0: both
    // controls are q0 * exp(-L2 / 2), a turn of -0.3.
    struct Case {
        float afTimes[3];
    };
    const Case akCases[] = {{{0.0f, 1.0f, 2.0f}}, {{0.0f, 0.5f, 1.0f}}};
    for (const Case& kCase : akCases) {
        KeyArray kKeys(K::ROTKEY, K::TCBKEY, 3);
        for (std::uint32_t i = 0; i < 3; ++i) {
            kKeys.At<NiTCBRotKey>(i).m_fTime = kCase.afTimes[i];
            kKeys.At<NiTCBRotKey>(i).m_kQuat = RotZ(0.6f * static_cast<float>(i));
        }
        kKeys.Compute();
        ExpectQuatNear(kKeys.At<NiTCBRotKey>(1).m_kA, RotZ(0.6f));
        ExpectQuatNear(kKeys.At<NiTCBRotKey>(1).m_kB, RotZ(0.6f));
        ExpectQuatNear(kKeys.At<NiTCBRotKey>(0).m_kA, RotZ(-0.3f));
        ExpectQuatNear(kKeys.At<NiTCBRotKey>(0).m_kB, RotZ(-0.3f));
        // The last key has a = 1, b = 0 and L2 = 0: both controls are q2 * exp(L1 / 2).
        ExpectQuatNear(kKeys.At<NiTCBRotKey>(2).m_kA, RotZ(1.2f + 0.3f));
        ExpectQuatNear(kKeys.At<NiTCBRotKey>(2).m_kB, RotZ(1.2f + 0.3f));
    }
}

TEST(NiKeyDerivedValues, EqualKeyTimesGiveFiniteControlQuaternions) {
    // All three keys at one time: t(next) - t(prev) = 0 counts as a = b = 0.5, so the middle
    // key gets the same controls as with evenly spaced keys.
    KeyArray kKeys(K::ROTKEY, K::TCBKEY, 3);
    for (std::uint32_t i = 0; i < 3; ++i) {
        kKeys.At<NiTCBRotKey>(i).m_fTime = 2.0f;
        kKeys.At<NiTCBRotKey>(i).m_kQuat = RotZ(0.6f * static_cast<float>(i));
    }
    kKeys.Compute();
    ExpectQuatNear(kKeys.At<NiTCBRotKey>(1).m_kA, RotZ(0.6f));
    ExpectQuatNear(kKeys.At<NiTCBRotKey>(1).m_kB, RotZ(0.6f));
    for (std::uint32_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(IsFinite(kKeys.At<NiTCBRotKey>(i).m_kA)) << i;
        EXPECT_TRUE(IsFinite(kKeys.At<NiTCBRotKey>(i).m_kB)) << i;
    }
    std::uint32_t uiLast = 0;
    EXPECT_TRUE(
        IsFinite(K::EvaluateRotation(2.0f, kKeys.m_pkKeys, K::TCBKEY, 3, uiLast, kKeys.KeySize())));
}

TEST(NiKeyDerivedValues, EulerKeysComputeEveryAxisWithItsOwnRow) {
    KeyArray kX(K::FLOATKEY, K::TCBKEY, 3);
    for (std::uint32_t i = 0; i < 3; ++i) {
        kX.At<NiTCBFloatKey>(i).m_fTime = g_afTCBTimes[i];
        kX.At<NiTCBFloatKey>(i).m_fValue = g_afTCBValues[i];
    }
    KeyArray kZ = FloatArray(K::LINKEY, {{0.0f, 1.0f}, {1.0f, 2.0f}});
    KeyArray kEuler(K::ROTKEY, K::EULERKEY, 1);
    K::SetEulerAxes(kEuler.At<NiEulerRotKey>(0), kX.ReleaseFloat(), 3, K::TCBKEY, nullptr, 0,
                    K::NULLKEY, kZ.ReleaseFloat(), 2, K::LINKEY);
    kEuler.Compute();
    const NiEulerRotKey& kKey = kEuler.At<NiEulerRotKey>(0);
    const auto* pkMiddle =
        static_cast<const NiTCBFloatKey*>(K::GetKeyAt(kKey.m_apkKeys[0], 1, kKey.m_aucKeySize[0]));
    EXPECT_FLOAT_EQ(pkMiddle->m_fDS, 2.0f);
    EXPECT_FLOAT_EQ(pkMiddle->m_fDD, 2.0f);
    EXPECT_FLOAT_EQ(kKey.m_apkKeys[2]->m_fValue, 1.0f);
}

} // namespace
