/*
 * Checks the 3×3 matrix: its builders, products, inverse, angle and axis extraction, eigen solver
 * and snapping. Where the result is exact or must keep a fixed order of operations, entries are
 * compared exactly. Elsewhere the tests check a property within a tolerance, such as a matrix
 * times its inverse giving the identity, or an extracted axis rebuilding the same rotation. That
 * leaves free what the mathematics leaves free, such as the sign of an axis or of an eigenvector.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/math/NiMath.h"
#include "engine/core/math/NiMatrix3.h"
#include "engine/core/math/NiQuaternion.h"
#include "engine/core/math/tests/MathExpect.h"

namespace {

// The triple product row 0 · (row 1 × row 2). For orthonormal rows it is +1 for a right-handed
// frame and -1 for a mirrored one.
float Determinant(const NiMatrix3& kM) {
    return kM.GetRow(0).Dot(NiPoint3::Cross(kM.GetRow(1), kM.GetRow(2)));
}

TEST(NiMatrix3Builders, RotationsAreTheTransposedRightHandedForm) {
    const float fA = 0.3f;
    const float fC = std::cos(fA);
    const float fS = std::sin(fA);
    NiMatrix3 kM;
    kM.MakeZRotation(fA);
    // The comparison can be exact because the expected entries come from the same float sine and
    // cosine. The sine is positive above the diagonal here, and for Y it is negative there; a
    // flipped sign would turn everything the other way.
    EXPECT_EQ(kM, NiMatrix3(fC, fS, 0, -fS, fC, 0, 0, 0, 1));
    kM.MakeYRotation(fA);
    EXPECT_EQ(kM, NiMatrix3(fC, 0, -fS, 0, 1, 0, fS, 0, fC));

    // M × p turns p by -a: a quarter turn about Z takes X to -Y.
    kM.MakeZRotation(NI_HALF_PI);
    ExpectPointNear(kM.TimesPoint(NiPoint3::UNIT_X), NiPoint3(0, -1, 0), 1e-6f);

    kM.MakeIdentity();
    EXPECT_EQ(kM, NiMatrix3::IDENTITY);
    kM.MakeDiagonal(2, 3, 4);
    EXPECT_EQ(kM, NiMatrix3(2, 0, 0, 0, 3, 0, 0, 0, 4));
    EXPECT_EQ(NiMatrix3(), NiMatrix3::ZERO);
}

// The general builder must use the same direction of turning as the single-axis ones. Zero, a
// negative angle and a half turn are included, and the tolerance allows for the different
// arithmetic of the general formula.
TEST(NiMatrix3Builders, AxisRotationAgreesWithTheSingleAxisBuilders) {
    const float afAngles[] = {0.0f, 0.5f, -1.2f, NI_PI, 2.5f};
    for (float fAngle : afAngles) {
        SCOPED_TRACE(fAngle);
        NiMatrix3 kAxis;
        NiMatrix3 kSingle;
        kAxis.MakeRotation(fAngle, 0, 0, 1);
        kSingle.MakeZRotation(fAngle);
        ExpectMatrixNear(kAxis, kSingle, 1e-6f);
        kAxis.MakeRotation(fAngle, NiPoint3::UNIT_Y);
        kSingle.MakeYRotation(fAngle);
        ExpectMatrixNear(kAxis, kSingle, 1e-6f);
        // The X rotation, which has no builder of its own, follows the same pattern.
        kAxis.MakeRotation(fAngle, 1, 0, 0);
        const float fC = std::cos(fAngle);
        const float fS = std::sin(fAngle);
        ExpectMatrixNear(kAxis, NiMatrix3(1, 0, 0, 0, fC, fS, 0, -fS, fC), 1e-6f);
    }
}

TEST(NiMatrix3Builders, ColumnsAndEntries) {
    NiMatrix3 kM;
    kM.FromColumns(NiPoint3(1, 2, 3), NiPoint3(4, 5, 6), NiPoint3(7, 8, 9));
    // The constructor takes rows, so the columns (1,2,3), (4,5,6), (7,8,9) read across as 1, 4, 7
    // first.
    EXPECT_EQ(kM, NiMatrix3(1, 4, 7, 2, 5, 8, 3, 6, 9));
    EXPECT_EQ(kM.GetCol(1), NiPoint3(4, 5, 6));
    EXPECT_EQ(kM.GetRow(1), NiPoint3(2, 5, 8));
    EXPECT_EQ(kM.GetEntry(2, 0), 3.0f);
    EXPECT_EQ(kM.m_afEntry[3 * 2 + 0], 3.0f); // row-major storage
    kM.SetEntry(0, 2, -1.0f);
    EXPECT_EQ(kM.m_afEntry[2], -1.0f);
}

TEST(NiMatrix3Products, RowByColumnAndTranspose) {
    const NiMatrix3 kA(1, 2, 3, 4, 5, 6, 7, 8, 10);
    const NiMatrix3 kB(0, 1, 0, -1, 0, 0, 0, 0, 2);
    // The top row of A is (1,2,3) and the columns of B are (0,-1,0), (1,0,0) and (0,0,2), which
    // gives -2, 1 and 6. Small whole numbers are exact in floats, so these checks need no
    // tolerance.
    EXPECT_EQ(kA * kB, NiMatrix3(-2, 1, 6, -5, 4, 12, -8, 7, 20));
    EXPECT_EQ(kA.TimesPoint(NiPoint3(1, 0, -1)), NiPoint3(-2, -2, -3));
    EXPECT_EQ(kA.Transpose(), NiMatrix3(1, 4, 7, 2, 5, 8, 3, 6, 10));
    EXPECT_EQ(kA.TransposeTimes(kB), kA.Transpose() * kB);

    // (A × B) × p is A × (B × p).
    const NiPoint3 kP(0.5f, -2.0f, 3.0f);
    // The values of kP are exact in binary too, so both groupings give identical floats. With
    // arbitrary entries they could differ in the last bits.
    EXPECT_EQ((kA * kB).TimesPoint(kP), kA.TimesPoint(kB.TimesPoint(kP)));

    EXPECT_EQ(kA.ScaledBy(2.0f), NiMatrix3(2, 4, 6, 8, 10, 12, 14, 16, 20));
    EXPECT_EQ(kA + kB, NiMatrix3(1, 3, 3, 3, 5, 6, 7, 8, 12));
    EXPECT_EQ(kA - kA, NiMatrix3::ZERO);
    NiMatrix3 kC = kA;
    kC.SetEntry(2, 2, 10.5f);
    // One changed entry, the last, must be enough to make the matrices unequal.
    EXPECT_NE(kA, kC);
}

// The product and the matrix-times-point give every entry as the row · column sum taken in
// order, (a0·b0 + a1·b1) + a2·b2, to the bit: scene transforms compose through them frame after
// frame, so a reordered sum would move objects. The operands' entries are chosen so that the
// sums round.
TEST(NiMatrix3Products, EveryEntryIsTheInOrderRowColumnSum) {
    const float afEntries[] = {0.1f, -1.7f, 3.3f, 0.625f, 1e-3f, -7.25f, 2.2f, 0.3f,   -0.45f,
                               1.1f, -2.9f, 5.5f, 0.77f,  1e4f,  -0.01f, 3.7f, 0.123f, -6.6f};
    for (unsigned int uiShift = 0; uiShift < 9; uiShift++) {
        SCOPED_TRACE(uiShift);
        NiMatrix3 kA;
        NiMatrix3 kB;
        for (unsigned int ui = 0; ui < 9; ui++) {
            // Each shift slides both operands through the 18 values, wrapping at the end, and kB
            // moves twice as fast as kA. This pairs large with small numbers, such as 1e4 with
            // 1e-3, in changing positions.
            kA.SetEntry(ui / 3, ui % 3, afEntries[(ui + uiShift) % 18]);
            kB.SetEntry(ui / 3, ui % 3, afEntries[(ui + 9 + 2 * uiShift) % 18]);
        }
        const NiMatrix3 kProduct = kA * kB;
        // The largest shift is 8, so the highest index read is 10 and no wrapping is needed.
        const NiPoint3 kPoint(afEntries[uiShift], afEntries[uiShift + 1], afEntries[uiShift + 2]);
        const NiPoint3 kTurned = kA.TimesPoint(kPoint);
        for (unsigned int uiRow = 0; uiRow < 3; uiRow++) {
            for (unsigned int uiCol = 0; uiCol < 3; uiCol++) {
                // C++ groups a + b + c from the left, so this is the in-order sum.
                const float fSum = kA.GetEntry(uiRow, 0) * kB.GetEntry(0, uiCol) +
                                   kA.GetEntry(uiRow, 1) * kB.GetEntry(1, uiCol) +
                                   kA.GetEntry(uiRow, 2) * kB.GetEntry(2, uiCol);
                // Comparing bits also tells 0 from -0, and a failure prints the exact patterns.
                EXPECT_EQ(std::bit_cast<std::uint32_t>(kProduct.GetEntry(uiRow, uiCol)),
                          std::bit_cast<std::uint32_t>(fSum));
            }
            const float fTurned = kA.GetEntry(uiRow, 0) * kPoint.x +
                                  kA.GetEntry(uiRow, 1) * kPoint.y +
                                  kA.GetEntry(uiRow, 2) * kPoint.z;
            const float afTurned[3] = {kTurned.x, kTurned.y, kTurned.z};
            EXPECT_EQ(std::bit_cast<std::uint32_t>(afTurned[uiRow]),
                      std::bit_cast<std::uint32_t>(fTurned));
        }
    }
}

TEST(NiMatrix3Inverse, InvertsWellConditionedMatrices) {
    // The first matrix has determinant 1 and the last has 4. The permutation has only zeros on its
    // diagonal, so elimination that divided by the first diagonal entry would fail on it.
    const NiMatrix3 akMatrices[] = {
        NiMatrix3(1, 2, 3, 0, 1, 4, 5, 6, 0),
        NiMatrix3(-2, 0, 0, 0, 1, 0, 0, 0, 1), // negative determinant
        NiMatrix3(0, 1, 0, 0, 0, 1, 1, 0, 0),  // a permutation: zero diagonal
        NiMatrix3(2, -1, 0, -1, 2, -1, 0, -1, 2),
    };
    for (const NiMatrix3& kM : akMatrices) {
        NiMatrix3 kInverse;
        // ASSERT ends the test here, because after a failure kInverse does not hold an inverse and
        // the products would only add noise.
        ASSERT_TRUE(kM.Inverse(kInverse));
        ExpectMatrixNear(kM * kInverse, NiMatrix3::IDENTITY);
        ExpectMatrixNear(kInverse * kM, NiMatrix3::IDENTITY);
        EXPECT_EQ(kM.Inverse(), kInverse);
    }
    NiMatrix3 kRotation;
    kRotation.MakeRotation(0.7f, UnitAxis(1, 2, 3));
    // For a rotation the inverse is the transpose, which gives a check that does not depend on the
    // inversion itself.
    ExpectMatrixNear(kRotation.Inverse(), kRotation.Transpose());
}

TEST(NiMatrix3Inverse, SingularMatricesFailWithTheAdjugateLeft) {
    const NiMatrix3 kNearSingular(1e-7f, 0, 0, 0, 1, 0, 0, 0, 1); // determinant 1e-7
    NiMatrix3 kOut;
    EXPECT_FALSE(kNearSingular.Inverse(kOut));
    // The adjugate is the inverse before division by the determinant. For a diagonal matrix each
    // entry is the product of the other two: 1 × 1, then 1e-7 × 1 twice. A caller who ignores the
    // result would therefore get a plausible but undivided matrix.
    EXPECT_EQ(kOut, NiMatrix3(1, 0, 0, 0, 1e-7f, 0, 0, 0, 1e-7f));
    // The form that returns the matrix has no flag, so it signals failure by the zero matrix
    // instead of the adjugate.
    EXPECT_EQ(kNearSingular.Inverse(), NiMatrix3::ZERO);

    // The second row is twice the first, so the determinant is -2 - 4 + 6 = 0.
    const NiMatrix3 kRankTwo(1, 2, 3, 2, 4, 6, 0, 1, 1);
    EXPECT_FALSE(kRankTwo.Inverse(kOut));
    EXPECT_EQ(NiMatrix3::ZERO.Inverse(), NiMatrix3::ZERO);
}

struct AngleAxisCase {
    float fAngle;
    NiPoint3 kAxis;
};

// All angles lie strictly between 0 and a half turn, where the angle and the signed axis are
// unique, so both can be compared directly.
TEST(NiMatrix3AngleAxis, RecoversTheAngleAndAxisOfMakeRotation) {
    const AngleAxisCase akCases[] = {
        {0.3f, UnitAxis(0, 0, 1)},  {1.0f, UnitAxis(1, 2, 3)},  {2.0f, UnitAxis(-1, 0.5f, 2)},
        {3.0f, UnitAxis(0, -1, 0)}, {0.01f, UnitAxis(1, 1, 0)}, {NI_HALF_PI, UnitAxis(1, 0, 0)},
    };
    for (const AngleAxisCase& kCase : akCases) {
        SCOPED_TRACE(kCase.fAngle);
        NiMatrix3 kM;
        kM.MakeRotation(kCase.fAngle, kCase.kAxis);
        float fAngle = 0.0f;
        NiPoint3 kAxis;
        kM.ExtractAngleAndAxis(fAngle, kAxis.x, kAxis.y, kAxis.z);
        // The wide tolerance suits the small angle: the cosine of 0.01 is about 0.99995, so small
        // rounding errors in the matrix become larger ones in the angle.
        EXPECT_NEAR(fAngle, kCase.fAngle, 1e-3f);
        ExpectPointNear(kAxis, kCase.kAxis, 1e-3f);
    }
}

// The identity has no axis of its own, so a fixed unit axis is expected, which callers can
// normalise or rotate about. The angle starts at -1 to show that it is written.
TEST(NiMatrix3AngleAxis, IdentityGivesAngleZeroAboutX) {
    float fAngle = -1.0f;
    NiPoint3 kAxis;
    NiMatrix3::IDENTITY.ExtractAngleAndAxis(fAngle, kAxis.x, kAxis.y, kAxis.z);
    EXPECT_EQ(fAngle, 0.0f);
    EXPECT_EQ(kAxis, NiPoint3::UNIT_X);
}

// A half turn gives a symmetric matrix, so the differences of opposite entries, which normally
// reveal the axis, vanish. The axis must come from the other entries, with the signs of its
// components consistent with one another. The list varies which component is largest, which are
// zero and which signs differ.
TEST(NiMatrix3AngleAxis, HalfTurnsFindAnAxisThatRebuildsTheMatrix) {
    // Every sign pattern of the axis, up to the sign of the whole axis.
    const NiPoint3 akAxes[] = {
        UnitAxis(0, 1, 0),  UnitAxis(1, 0, 0),   UnitAxis(0, 0, 1),  UnitAxis(1, 1, 1),
        UnitAxis(1, 1, -1), UnitAxis(1, -1, -1), UnitAxis(1, -1, 1), UnitAxis(1, -1, 0),
        UnitAxis(0, 1, -1), UnitAxis(1, 0, -1),  UnitAxis(2, -1, 3), UnitAxis(-3, 1, 2),
    };
    for (const NiPoint3& kExpected : akAxes) {
        SCOPED_TRACE(testing::Message() << kExpected.x << "," << kExpected.y << "," << kExpected.z);
        NiMatrix3 kM;
        kM.MakeRotation(NI_PI, kExpected);
        float fAngle = 0.0f;
        NiPoint3 kAxis;
        kM.ExtractAngleAndAxis(fAngle, kAxis.x, kAxis.y, kAxis.z);
        EXPECT_NEAR(fAngle, NI_PI, 1e-3f);
        // Turning by a half turn about an axis or its opposite gives the same matrix, so the
        // result is judged by rebuilding the rotation. A wrong relative sign, such as (1,1,0) for
        // (1,-1,0), would fail here.
        NiMatrix3 kRebuilt;
        kRebuilt.MakeRotation(fAngle, kAxis);
        ExpectMatrixNear(kRebuilt, kM, 1e-3f);
        // The absolute value accepts either direction of the axis.
        EXPECT_NEAR(std::fabs(kAxis.Dot(kExpected)), 1.0f, 1e-3f);
    }
    // The half turn about Y, exactly as the builder makes it.
    NiMatrix3 kM;
    kM.MakeYRotation(NI_PI);
    float fAngle = 0.0f;
    NiPoint3 kAxis;
    kM.ExtractAngleAndAxis(fAngle, kAxis.x, kAxis.y, kAxis.z);
    EXPECT_FLOAT_EQ(fAngle, NI_PI);
    ExpectPointNear(kAxis, NiPoint3::UNIT_Y, 1e-3f);
}

// Checks that the rows of kVectors are unit eigenvectors of kM forming a right-handed frame.
void ExpectEigenSystem(const NiMatrix3& kM, const float afValues[3], const NiMatrix3& kVectors) {
    // The error of M × v grows with the size of the eigenvalues, so the tolerance below grows with
    // their sum. The added 1 keeps it above zero for the zero matrix.
    const float fScale = std::fabs(afValues[0]) + std::fabs(afValues[1]) + std::fabs(afValues[2]);
    for (unsigned int ui = 0; ui < 3; ui++) {
        SCOPED_TRACE(ui);
        const NiPoint3 kV = kVectors.GetRow(ui);
        EXPECT_NEAR(kV.Length(), 1.0f, 1e-5f);
        // Each row is tested with the value of the same index, so the pairing matters but the
        // order of the pairs does not.
        ExpectPointNear(kM.TimesPoint(kV), kV * afValues[ui], 1e-5f * (1.0f + fScale));
    }
    ExpectMatrixNear(kVectors * kVectors.Transpose(), NiMatrix3::IDENTITY, 1e-5f);
    // Orthonormal rows alone would also allow a determinant of -1, a mirrored frame, which could
    // not be used as a rotation.
    EXPECT_NEAR(Determinant(kVectors), 1.0f, 1e-5f);
}

TEST(NiMatrix3EigenSolve, DiagonalMatricesGiveTheDiagonalAndTheIdentity) {
    // The diagonals are in falling, rising and mixed order, and the values must come back in
    // place. A solver that sorted them would fail on at least one, and its vectors would no longer
    // be the identity.
    const NiMatrix3 akDiagonals[] = {
        NiMatrix3(3, 0, 0, 0, 2, 0, 0, 0, 1),
        NiMatrix3(1, 0, 0, 0, 2, 0, 0, 0, 3),
        NiMatrix3(-5, 0, 0, 0, 0, 0, 0, 0, 7),
        NiMatrix3::ZERO,
    };
    for (const NiMatrix3& kM : akDiagonals) {
        float afValues[3];
        NiMatrix3 kVectors;
        kM.EigenSolve(afValues, kVectors);
        EXPECT_EQ(afValues[0], kM.GetEntry(0, 0));
        EXPECT_EQ(afValues[1], kM.GetEntry(1, 1));
        EXPECT_EQ(afValues[2], kM.GetEntry(2, 2));
        EXPECT_EQ(kVectors, NiMatrix3::IDENTITY);
    }
}

TEST(NiMatrix3EigenSolve, SymmetricMatricesGiveARightHandedEigenframe) {
    NiMatrix3 kRotation;
    kRotation.MakeRotation(0.8f, UnitAxis(1, -2, 0.5f));
    // Turning a diagonal matrix by R × D × transposed R gives a symmetric matrix with the known
    // eigenvalues 4, -1 and 0.25, up to rounding, and no zero entries to make the work easier.
    NiMatrix3 kDiagonal;
    kDiagonal.MakeDiagonal(4.0f, -1.0f, 0.25f);
    const NiMatrix3 akMatrices[] = {
        NiMatrix3(2, 1, 0, 1, 2, 0, 0, 0, 5),       // no reflection, upper block
        NiMatrix3(5, 0, 0, 0, 2, 1, 0, 1, 2),       // no reflection, lower block
        NiMatrix3(4, 1, 2, 1, 3, 0.5f, 2, 0.5f, 1), // reflection and full QL steps
        NiMatrix3(1, 1, 1, 1, 1, 1, 1, 1, 1),       // rank one, a double zero value
        NiMatrix3(2, 0, 1, 0, 2, 0, 1, 0, 2),       // a02 only
        NiMatrix3(2, -1, 0, -1, 2, -1, 0, -1, 2),   // tridiagonal already
        kRotation * kDiagonal * kRotation.Transpose(),
        NiMatrix3(1e3f, 2, 3, 2, 1e-3f, 4, 3, 4, -50),
    };
    for (const NiMatrix3& kM : akMatrices) {
        SCOPED_TRACE(testing::Message()
                     << kM.GetEntry(0, 0) << " " << kM.GetEntry(0, 1) << " " << kM.GetEntry(0, 2));
        float afValues[3];
        NiMatrix3 kVectors;
        kM.EigenSolve(afValues, kVectors);
        ExpectEigenSystem(kM, afValues, kVectors);
        // The eigenvalues of a matrix add up to its trace. For the first matrix they are 3, 1 and
        // 5, and the diagonal gives 2 + 2 + 5 = 9. This catches a value reported twice in place of
        // another, even if its vector fits.
        EXPECT_NEAR(afValues[0] + afValues[1] + afValues[2],
                    kM.GetEntry(0, 0) + kM.GetEntry(1, 1) + kM.GetEntry(2, 2),
                    1e-4f * (1.0f + std::fabs(afValues[0]) + std::fabs(afValues[2])));
    }
}

TEST(NiMatrix3SnapToZero, OnlyTinyNonzeroElementsBecomePositiveZero) {
    // The entries lie on both sides of the limit and on it, with both signs, next to ordinary
    // values and the two zeros.
    NiMatrix3 kM(5e-9f, -5e-9f, -0.0f, 1e-8f, 2e-8f, -1e-7f, 1.0f, 0.0f, -3.0f);
    kM.SnapToZero();
    EXPECT_EQ(kM.m_afEntry[0], 0.0f);
    // The equality above also holds for -0, so the sign bit is checked on its own.
    EXPECT_FALSE(std::signbit(kM.m_afEntry[0]));
    EXPECT_EQ(kM.m_afEntry[1], 0.0f);
    EXPECT_FALSE(std::signbit(kM.m_afEntry[1])); // -5e-9 becomes +0
    EXPECT_TRUE(std::signbit(kM.m_afEntry[2]));  // -0 is left alone
    EXPECT_EQ(kM.m_afEntry[3], 0.0f);            // "at most" 1e-8
    EXPECT_EQ(kM.m_afEntry[4], 2e-8f);
    EXPECT_EQ(kM.m_afEntry[5], -1e-7f);
    EXPECT_EQ(kM.m_afEntry[6], 1.0f);
    EXPECT_EQ(kM.m_afEntry[8], -3.0f);
}

} // namespace
