/*
 * Tests quaternion arithmetic, conversion to and from matrices and angle-axis form, and the
 * interpolation functions. Components are ordered w, x, y, z. Many inputs are built by AngleAxis,
 * and one table of rotations is shared by the matrix and logarithm tests. Interpolation is checked
 * in two ways: within a tolerance against a textbook slerp, and against recorded values that must
 * match exactly. The second kind pins the approximation error too, so even a more accurate formula
 * would fail it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/NiMath.h"
#include "engine/core/math/NiMatrix3.h"
#include "engine/core/math/NiQuaternion.h"
#include "engine/core/math/tests/MathExpect.h"

namespace {

// Wraps FromAngleAxis, which fills an existing object, so that a rotation can be written as an
// expression. The axis is passed on as it is, and callers here give unit axes.
NiQuaternion AngleAxis(float fAngle, const NiPoint3& kAxis) {
    NiQuaternion kQ;
    kQ.FromAngleAxis(fAngle, kAxis);
    return kQ;
}

// Textbook slerp, for judging the engine's approximation.
NiQuaternion TrueSlerp(float fT, const NiQuaternion& kP, const NiQuaternion& kQ) {
    // Holds for unit quaternions whose dot is strictly between -1 and 1. For equal inputs the
    // angle and its sine are zero and the weights become 0 / 0.
    const float fAngle = std::acos(NiQuaternion::Dot(kP, kQ));
    const float fSin = std::sin(fAngle);
    return kP.Scale(std::sin((1.0f - fT) * fAngle) / fSin) + kQ.Scale(std::sin(fT * fAngle) / fSin);
}

float Length(const NiQuaternion& kQ) {
    return std::sqrt(NiQuaternion::Dot(kQ, kQ));
}

// The expected value is kQ * kP in that order; swapping the factors changes the sign of the i, j,
// k products.
struct ProductCase {
    NiQuaternion kQ;
    NiQuaternion kP;
    NiQuaternion kProduct;
};

TEST(NiQuaternionArithmetic, HamiltonProduct) {
    const NiQuaternion kI(0, 1, 0, 0);
    const NiQuaternion kJ(0, 0, 1, 0);
    const NiQuaternion kK(0, 0, 0, 1);
    const ProductCase akCases[] = {
        {kI, kJ, kK},
        {kJ, kI, -kK},
        {kJ, kK, kI},
        {kK, kI, kJ},
        {kI, kI, NiQuaternion(-1, 0, 0, 0)},
        {NiQuaternion(1, 2, 3, 4), NiQuaternion(5, 6, 7, 8), NiQuaternion(-60, 12, 30, 24)},
        {NiQuaternion::IDENTITY, NiQuaternion(5, 6, 7, 8), NiQuaternion(5, 6, 7, 8)},
    };
    for (const ProductCase& kCase : akCases) {
        // For (1, 2, 3, 4) * (5, 6, 7, 8) the w part is 5 - 12 - 21 - 32 = -60 and the x part 6 +
        // 10 + 24 - 28 = 12.
        EXPECT_EQ(kCase.kQ * kCase.kP, kCase.kProduct);
    }
}

TEST(NiQuaternionArithmetic, ComponentWiseOperations) {
    const NiQuaternion kA(1, 2, 3, 4);
    const NiQuaternion kB(0.5f, -1, 0, 2);
    EXPECT_EQ(kA + kB, NiQuaternion(1.5f, 1, 3, 6));
    EXPECT_EQ(kA - kB, NiQuaternion(0.5f, 3, 3, 2));
    EXPECT_EQ(-kA, NiQuaternion(-1, -2, -3, -4));
    EXPECT_EQ(kA.Scale(2.0f), NiQuaternion(2, 4, 6, 8));
    EXPECT_EQ(2.0f * kA, kA.Scale(2.0f));
    // Only the vector part changes sign and nothing is divided by the length. For kA, with a
    // squared length of 30, the result is therefore the conjugate and not a true inverse.
    EXPECT_EQ(NiQuaternion::UnitInverse(kA), NiQuaternion(1, -2, -3, -4));
    EXPECT_EQ(kA.Conjugate(), NiQuaternion::UnitInverse(kA));
    EXPECT_FLOAT_EQ(NiQuaternion::Dot(kA, kB), 0.5f - 2 + 0 + 8);
    EXPECT_NE(kA, NiQuaternion(1, 2, 3, 4.5f));

    NiQuaternion kN(1, 2, 3, 4);
    kN.Normalize();
    EXPECT_NEAR(Length(kN), 1.0f, 1e-6f);
    // x / w was 2 before the call, so this shows that the direction is kept as well as the length
    // set.
    EXPECT_FLOAT_EQ(kN.x / kN.w, 2.0f);
    // No guard: the zero quaternion has no direction.
    NiQuaternion kZero;
    kZero.Normalize();
    EXPECT_TRUE(std::isnan(kZero.w));
}

TEST(NiQuaternionRotation, ToRotationIsTheUsualRightHandedForm) {
    NiMatrix3 kM;
    // A quarter turn about Z must carry X to Y and not to -Y, which settles the sense of rotation.
    AngleAxis(NI_HALF_PI, NiPoint3::UNIT_Z).ToRotation(kM);
    ExpectPointNear(kM.TimesPoint(NiPoint3::UNIT_X), NiPoint3::UNIT_Y, 1e-6f);
}

struct RotationCase {
    float fAngle;
    NiPoint3 kAxis;
};

const RotationCase ROTATIONS[] = {
    {0.0f, NiPoint3::UNIT_X},         {0.5f, UnitAxis(1, 2, 3)},
    {-1.2f, UnitAxis(0, 1, 0)},       {2.0f, UnitAxis(-1, 1, 0.5f)},
    {NI_PI, NiPoint3::UNIT_X},        {NI_PI, NiPoint3::UNIT_Y},
    {NI_PI, NiPoint3::UNIT_Z},        {NI_PI, UnitAxis(1, -1, 1)},
    {2.8f, UnitAxis(0.2f, 1, -0.1f)}, {2.8f, UnitAxis(0.1f, -0.2f, 1)},
    {3.1f, UnitAxis(1, 0.1f, 0.2f)},  {NI_HALF_PI, UnitAxis(1, 1, 1)},
};

TEST(NiQuaternionRotation, MakeRotationIsTheTransposeOfTheQuaternionMatrix) {
    for (const RotationCase& kCase : ROTATIONS) {
        SCOPED_TRACE(kCase.fAngle);
        NiMatrix3 kFromQuaternion;
        AngleAxis(kCase.fAngle, kCase.kAxis).ToRotation(kFromQuaternion);
        NiMatrix3 kBuilt;
        kBuilt.MakeRotation(kCase.fAngle, kCase.kAxis);
        // The two builders turn in opposite senses for the same angle and axis. Code that swaps
        // one for the other has to transpose the matrix or negate the angle.
        ExpectMatrixNear(kBuilt, kFromQuaternion.Transpose(), 1e-5f);
    }
}

TEST(NiQuaternionRotation, FromRotationInvertsToRotation) {
    // Includes half turns about each axis and other traces at or below zero, so that each
    // diagonal element leads once.
    for (const RotationCase& kCase : ROTATIONS) {
        SCOPED_TRACE(kCase.fAngle);
        const NiQuaternion kQ = AngleAxis(kCase.fAngle, kCase.kAxis);
        NiMatrix3 kM;
        kQ.ToRotation(kM);
        NiQuaternion kBack;
        // A half turn about X has the diagonal (1, -1, -1) and w = 0, so the result must be worked
        // out from the largest diagonal element.
        kBack.FromRotation(kM);
        // q and -q build the same matrix, so the sign cannot be recovered and the comparison is of
        // rotations, not of components.
        ExpectSameRotation(kBack, kQ, 1e-5f);
    }
}

TEST(NiQuaternionRotation, ToAngleAxis) {
    float fAngle = -1.0f;
    NiPoint3 kAxis(9, 9, 9);
    // Both outputs start with marker values, which shows that the identity case writes them too.
    NiQuaternion::IDENTITY.ToAngleAxis(fAngle, kAxis);
    EXPECT_EQ(fAngle, 0.0f);
    EXPECT_EQ(kAxis, NiPoint3::ZERO);

    // w is the cosine of half the angle, so w = 0 means a half turn.
    NiQuaternion(0, 1, 0, 0).ToAngleAxis(fAngle, kAxis);
    EXPECT_FLOAT_EQ(fAngle, NI_PI);
    EXPECT_EQ(kAxis, NiPoint3::UNIT_X);

    const NiPoint3 kExpected = UnitAxis(1, -2, 2);
    AngleAxis(1.1f, kExpected).ToAngleAxis(fAngle, kAxis);
    EXPECT_NEAR(fAngle, 1.1f, 1e-5f);
    ExpectPointNear(kAxis, kExpected, 1e-5f);

    // A vector part below 0.001 counts as no rotation at all.
    AngleAxis(0.0015f, NiPoint3::UNIT_Y).ToAngleAxis(fAngle, kAxis);
    // sin(0.0015 / 2) is about 0.00075, which falls under that limit.
    EXPECT_EQ(fAngle, 0.0f);
    EXPECT_EQ(kAxis, NiPoint3::ZERO);
}

TEST(NiQuaternionLogExp, AreInversesOnUnitQuaternions) {
    for (const RotationCase& kCase : ROTATIONS) {
        SCOPED_TRACE(kCase.fAngle);
        const NiQuaternion kQ = AngleAxis(kCase.fAngle, kCase.kAxis);
        const NiQuaternion kLog = kQ.Log();
        // The logarithm of a unit quaternion is a pure vector: the axis times half the angle. A
        // turn of 0.5 about an axis gives 0.25 times that axis.
        EXPECT_EQ(kLog.w, 0.0f);
        // For turns of 3 radians or more, only the zero w above is checked.
        if (std::fabs(kCase.fAngle) < 3.0f) {
            ExpectPointNear(NiPoint3(kLog.x, kLog.y, kLog.z), kCase.kAxis * (kCase.fAngle * 0.5f),
                            1e-4f);
            ExpectQuaternionNear(kLog.Exp(), kQ, 1e-4f);
        }
    }
    // Identity has no axis, so the zero vector part needs handling in both directions to avoid 0 /
    // 0.
    EXPECT_EQ(NiQuaternion::IDENTITY.Log(), NiQuaternion(0, 0, 0, 0));
    EXPECT_EQ(NiQuaternion(0, 0, 0, 0).Exp(), NiQuaternion::IDENTITY);
    // w past -1 is taken as the half turn rather than NaN.
    const NiQuaternion kPastMinusOne = NiQuaternion(-1.0000001f, 0, 0, 0).Log();
    EXPECT_FALSE(std::isnan(kPastMinusOne.x));
}

TEST(NiQuaternionNormalize, FastNormalizeStaysCloseToUnitLength) {
    // The squared length given to FastNormalize, and how far the resulting length may be from 1.
    struct FastCase {
        float fSqrLength;
        float fTolerance;
    };
    // The estimate is centred on 0.959066 and refined once or twice for shorter inputs only,
    // so it holds well below 1 and falls off above.
    const FastCase akCases[] = {
        {1.0f, 0.001f}, {0.959066f, 0.001f}, {0.92f, 0.001f}, {0.9f, 0.001f}, {0.8f, 0.001f},
        {0.6f, 0.001f}, {0.5f, 0.001f},      {0.3f, 0.005f},  {1.1f, 0.008f}, {1.2f, 0.025f},
    };
    for (const FastCase& kCase : akCases) {
        SCOPED_TRACE(kCase.fSqrLength);
        NiQuaternion kQ = NiQuaternion(1, -2, 3, 0.5f);
        // Normalising exactly and then scaling by the square root gives the wanted squared length:
        // for 0.5 the factor is about 0.7071.
        kQ.Normalize();
        kQ = kQ.Scale(std::sqrt(kCase.fSqrLength));
        // Taken before the call, because FastNormalize overwrites kQ.
        const NiQuaternion kDirection = kQ.Scale(1.0f / Length(kQ));
        kQ.FastNormalize();
        EXPECT_NEAR(Length(kQ), 1.0f, kCase.fTolerance);
        // One common factor multiplies all components, so the direction has to hold tightly even
        // where the length is off by up to 0.025.
        ExpectQuaternionNear(kQ.Scale(1.0f / Length(kQ)), kDirection, 1e-6f);
    }
}

TEST(NiQuaternionInterpolation, SlerpMeetsItsEndsAndFollowsTheArc) {
    const NiQuaternion kP = AngleAxis(0.2f, UnitAxis(1, 0, 0));
    const NiQuaternion kQ = AngleAxis(1.4f, UnitAxis(0, 1, 1));
    // The ends are only met within a tolerance, since the result comes from an approximation.
    ExpectQuaternionNear(NiQuaternion::Slerp(0.0f, kP, kQ), kP, 1e-3f);
    ExpectQuaternionNear(NiQuaternion::Slerp(1.0f, kP, kQ), kQ, 1e-3f);
    const float afTimes[] = {0.1f, 0.25f, 0.5f, 0.6f, 0.9f};
    for (float fT : afTimes) {
        SCOPED_TRACE(fT);
        const NiQuaternion kSlerp = NiQuaternion::Slerp(fT, kP, kQ);
        ExpectQuaternionNear(kSlerp, TrueSlerp(fT, kP, kQ), 2e-3f);
        // Symmetric about the middle: from the other end with 1 - t.
        ExpectQuaternionNear(NiQuaternion::Slerp(1.0f - fT, kQ, kP), kSlerp, 1e-5f);
    }
    // At exactly 0.5 the correction vanishes: the normalised midpoint.
    NiQuaternion kMid = (kP + kQ).Scale(0.5f);
    // The dot of kP and kQ is about 0.761, so the midpoint has a squared length of (1 + 0.761) /
    // 2, or about 0.88, within the range where FastNormalize is accurate.
    kMid.FastNormalize();
    ExpectQuaternionNear(NiQuaternion::Slerp(0.5f, kP, kQ), kMid, 1e-6f);
}

// Expected Slerp and Squad results for the same time and the same four keys.
struct ExactCase {
    float fT;
    NiQuaternion kSlerp;
    NiQuaternion kSquad;
};

// Compares with == and no tolerance, so a difference in the last bit fails. Zeros of either sign
// count as equal, and a NaN never matches.
void ExpectSameBits(const NiQuaternion& kActual, const NiQuaternion& kExpected) {
    EXPECT_EQ(kActual.w, kExpected.w);
    EXPECT_EQ(kActual.x, kExpected.x);
    EXPECT_EQ(kActual.y, kExpected.y);
    EXPECT_EQ(kActual.z, kExpected.z);
}

// Slerp, Squad and FastNormalize are on the per-frame path of every rotation key and are tuned
// for speed; their results must stay exactly what the formulas give, to the last bit.
TEST(NiQuaternionInterpolation, SlerpSquadAndFastNormalizeGiveExactValues) {
    // Literal components keep the input bits independent of sin and cos.
    const NiQuaternion kP(0.9950042f, 0.0998334f, 0.0f, 0.0f);
    const NiQuaternion kQ(0.7648422f, 0.0f, 0.4546487f, 0.4546487f);
    const NiQuaternion kA(0.9689124f, 0.1745074f, 0.1745074f, 0.0f);
    const NiQuaternion kB(0.9004471f, 0.0f, 0.3082702f, 0.3082702f);
    // Hexadecimal literals state each float exactly, with no decimal rounding. The ends do not
    // return the keys themselves: at t = 0 the w of Slerp is about 0.9946, while kP has 0.9950.
    const ExactCase akCases[] = {
        {0.0f,
         {0x1.fd41dcp-1f, 0x1.98c4ecp-4f, 0.0f, 0.0f},
         {0x1.fd44fp-1f, 0x1.98c764p-4f, 0.0f, 0.0f}},
        {0.1f,
         {0x1.fcc37cp-1f, 0x1.764c4ep-4f, 0x1.93c13ap-5f, 0x1.93c13ap-5f},
         {0x1.fb1d1ap-1f, 0x1.a85176p-4f, 0x1.32cb46p-4f, 0x1.7a2d5p-5f}},
        {0.3f,
         {0x1.f33dd2p-1f, 0x1.2afaccp-4f, 0x1.2d6906p-3f, 0x1.2d6906p-3f},
         {0x1.f14ab2p-1f, 0x1.82af6p-4f, 0x1.6b425p-3f, 0x1.00998p-3f}},
        {0.5f,
         {0x1.e01ef2p-1f, 0x1.b3c8cep-5f, 0x1.f0260cp-3f, 0x1.f0260cp-3f},
         {0x1.e44ccep-1f, 0x1.234b28p-4f, 0x1.f461c6p-3f, 0x1.993fe6p-3f}},
        {0.7f,
         {0x1.c36254p-1f, 0x1.08d4b8p-5f, 0x1.54831cp-2f, 0x1.54831cp-2f},
         {0x1.d0268cp-1f, 0x1.53395ap-5f, 0x1.3b2d5ep-2f, 0x1.23fe16p-2f}},
        {1.0f,
         {0x1.87cabcp-1f, 0.0f, 0x1.d1ca14p-2f, 0x1.d1ca14p-2f},
         {0x1.87c796p-1f, 0.0f, 0x1.d1c656p-2f, 0x1.d1c656p-2f}},
    };
    for (const ExactCase& kCase : akCases) {
        SCOPED_TRACE(kCase.fT);
        ExpectSameBits(NiQuaternion::Slerp(kCase.fT, kP, kQ), kCase.kSlerp);
        ExpectSameBits(NiQuaternion::Squad(kCase.fT, kP, kA, kB, kQ), kCase.kSquad);
        // Squad is three slerps: between the keys, between the control points, and between those
        // two results at 2t(1 - t). That weight is 0 at both ends, 0.42 at t = 0.3 and 0.5 in the
        // middle. A merged implementation must still round in the same places.
        ExpectSameBits(NiQuaternion::Squad(kCase.fT, kP, kA, kB, kQ),
                       NiQuaternion::Slerp(2.0f * kCase.fT * (1.0f - kCase.fT),
                                           NiQuaternion::Slerp(kCase.fT, kP, kQ),
                                           NiQuaternion::Slerp(kCase.fT, kA, kB)));
    }
    // Towards the far side of the sphere (a negative dot).
    ExpectSameBits(NiQuaternion::Slerp(0.4f, kP, -kQ),
                   {0x1.a75908p-2f, 0x1.153cecp-3f, -0x1.1ccc96p-1f, -0x1.1ccc96p-1f});

    // One, two and three estimates of 1 / length (squared lengths 0.95, 0.75 and 0.54).
    struct NormalizeCase {
        NiQuaternion kIn;
        NiQuaternion kOut;
    };
    // The outputs include the error of the estimate: the first w is about 0.92364, while 0.9 /
    // sqrt(0.95) is about 0.92338.
    const NormalizeCase akNormalize[] = {
        {{0.9f, 0.3f, 0.2f, 0.1f},
         {0x1.d8e6e4p-1f, 0x1.3b449ap-2f, 0x1.a45b76p-3f, 0x1.a45b76p-4f}},
        {{0.5f, 0.5f, 0.4f, 0.3f}, {0x1.27b1a8p-1f, 0x1.27b1a8p-1f, 0x1.d91c4p-2f, 0x1.62d53p-2f}},
        {{0.4f, 0.3f, 0.2f, 0.5f}, {0x1.16b0e6p-1f, 0x1.a2095ap-2f, 0x1.16b0e6p-2f, 0x1.5c5d2p-1f}},
    };
    for (const NormalizeCase& kCase : akNormalize) {
        NiQuaternion kQuat = kCase.kIn;
        kQuat.FastNormalize();
        ExpectSameBits(kQuat, kCase.kOut);
    }
}

TEST(NiQuaternionInterpolation, SlerpMakesNoSignFlip) {
    const NiQuaternion kP = AngleAxis(0.3f, NiPoint3::UNIT_Z);
    // The dot with kP is -cos(0.15), about -0.99, so the arc is nearly half the sphere. Flipping
    // the sign would shorten it to 0.15 radians and keep both dots below near 1. Callers who want
    // the short way have to negate a key themselves.
    const NiQuaternion kQ = -AngleAxis(0.6f, NiPoint3::UNIT_Z); // the same rotation, far side
    const NiQuaternion kMid = NiQuaternion::Slerp(0.25f, kP, kQ);
    EXPECT_GT(NiQuaternion::Dot(kMid, kP), 0.0f);
    EXPECT_LT(NiQuaternion::Dot(NiQuaternion::Slerp(0.75f, kP, kQ), kP), 0.0f);
}

TEST(NiQuaternionInterpolation, SquadAndIntermediate) {
    const NiQuaternion kP = AngleAxis(0.2f, UnitAxis(1, 0, 0));
    const NiQuaternion kA = AngleAxis(0.5f, UnitAxis(1, 1, 0));
    const NiQuaternion kB = AngleAxis(0.9f, UnitAxis(0, 1, 1));
    const NiQuaternion kQ = AngleAxis(1.2f, UnitAxis(0, 1, 1));
    // The control points have no influence at the ends, where the outer weight is zero.
    ExpectQuaternionNear(NiQuaternion::Squad(0.0f, kP, kA, kB, kQ), kP, 1e-3f);
    ExpectQuaternionNear(NiQuaternion::Squad(1.0f, kP, kA, kB, kQ), kQ, 1e-3f);
    const NiQuaternion kHalf = NiQuaternion::Squad(0.5f, kP, kA, kB, kQ);
    ExpectQuaternionNear(kHalf,
                         NiQuaternion::Slerp(0.5f, NiQuaternion::Slerp(0.5f, kP, kQ),
                                             NiQuaternion::Slerp(0.5f, kA, kB)),
                         0.0f);

    // Without turning the control point is the key itself; along one axis it stays there.
    ExpectQuaternionNear(NiQuaternion::Intermediate(kA, kA, kA), kA, 1e-6f);
    const NiQuaternion kQ0 = AngleAxis(0.2f, NiPoint3::UNIT_Z);
    const NiQuaternion kQ1 = AngleAxis(0.5f, NiPoint3::UNIT_Z);
    const NiQuaternion kQ2 = AngleAxis(0.8f, NiPoint3::UNIT_Z);
    // The neighbours lie 0.3 before and 0.3 after kQ1, so their logarithms cancel.
    ExpectQuaternionNear(NiQuaternion::Intermediate(kQ0, kQ1, kQ2), kQ1, 1e-5f);
    // An uneven spacing pulls it: exp(-(log(q1⁻¹q2) + log(q1⁻¹q0)) / 4) about Z.
    const NiQuaternion kQ3 = AngleAxis(1.5f, NiPoint3::UNIT_Z);
    // Logarithms hold half angles: 0.5 towards kQ3 and -0.15 towards kQ0, with the sum 0.35. Minus
    // a quarter of that is a half angle of -0.0875, a turn of -0.175, and the control point ends
    // up at 0.5 - 0.175 = 0.325.
    ExpectQuaternionNear(NiQuaternion::Intermediate(kQ0, kQ1, kQ3),
                         AngleAxis(0.5f - 0.5f * (1.0f - 0.3f) * 0.5f, NiPoint3::UNIT_Z), 1e-5f);
}

TEST(NiQuaternionSnapToZero, TinyComponentsBecomePositiveZero) {
    NiQuaternion kQ(5e-9f, -1e-8f, -0.0f, 0.5f);
    kQ.SnapToZero();
    EXPECT_EQ(kQ.w, 0.0f);
    // Equality cannot tell the two zeros apart, so the sign bit is read. x, -1e-8 on entry, comes
    // out without its sign, while y, already -0.0f on entry, keeps it.
    EXPECT_FALSE(std::signbit(kQ.x));
    EXPECT_TRUE(std::signbit(kQ.y));
    EXPECT_EQ(kQ.z, 0.5f);
}

} // namespace
