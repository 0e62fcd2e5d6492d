/*
 * Checks NiTransform, a rotation, translation and uniform scale, on identity, composition,
 * inversion and comparison. Most expectations are algebraic: a product must carry a point as its
 * two factors do in turn, and a transform times its inverse must give the identity within a small
 * tolerance. The last test is stricter: ReferenceProduct recomputes the product with plain scalar
 * sums, and ExpectSameBits demands the same bit patterns from operator* and from Compose, also
 * when Compose writes into one of its own operands. A faster product therefore has to keep the
 * order of the scalar operations, not just the mathematical result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/math/NiTransform.h"
#include "engine/core/math/tests/MathExpect.h"

namespace {

NiTransform MakeTransform(float fAngle, const NiPoint3& kAxis, const NiPoint3& kTranslate,
                          float fScale) {
    NiMatrix3 kRotate;
    kRotate.MakeRotation(fAngle, kAxis);
    return NiTransform(kRotate, kTranslate, fScale);
}

TEST(NiTransform, DefaultIsTheIdentity) {
    const NiTransform kT;
    EXPECT_EQ(kT.m_kRotate, NiMatrix3::IDENTITY);
    EXPECT_EQ(kT.m_kTranslate, NiPoint3::ZERO);
    EXPECT_EQ(kT.m_fScale, 1.0f);
    // Exact comparison holds here because multiplying by 1 and adding zeros rounds nothing.
    EXPECT_EQ(kT.TimesPoint(NiPoint3(1, 2, 3)), NiPoint3(1, 2, 3));
}

TEST(NiTransform, ProductCarriesAPointAsTheLeftAfterTheRight) {
    const NiTransform kA = MakeTransform(0.7f, UnitAxis(1, 2, 3), NiPoint3(1, -2, 0.5f), 2.0f);
    const NiTransform kB = MakeTransform(-1.3f, UnitAxis(0, 1, -1), NiPoint3(-3, 0, 4), 0.5f);
    const NiTransform kAB = kA * kB;
    EXPECT_FLOAT_EQ(kAB.m_fScale, 1.0f);
    // The rotation of the product is the plain matrix product, untouched by either scale, so it
    // can be compared exactly.
    EXPECT_EQ(kAB.m_kRotate, kA.m_kRotate * kB.m_kRotate);
    const NiPoint3 akPoints[] = {NiPoint3::ZERO, NiPoint3(1, 0, 0), NiPoint3(-2, 5, 3)};
    for (const NiPoint3& kP : akPoints) {
        // The two sides round at different steps, once through the combined matrix and once
        // through two separate mappings, so they agree only within a tolerance.
        ExpectPointNear(kAB.TimesPoint(kP), kA.TimesPoint(kB.TimesPoint(kP)), 1e-4f);
    }
    // Scale then rotate then translate.
    const NiTransform kC(NiMatrix3(0, 1, 0, -1, 0, 0, 0, 0, 1), NiPoint3(10, 0, 0), 3.0f);
    // Traced: the scale makes (3, 0, 0), the rows of the matrix turn that into (0, -3, 0), and the
    // translation gives (10, -3, 0). A transposed matrix would give y = +3, and translating before
    // scaling would multiply the 10 as well.
    EXPECT_EQ(kC.TimesPoint(NiPoint3(1, 0, 0)), NiPoint3(10, -3, 0));
}

TEST(NiTransform, ComposedWithItsInverseIsTheIdentity) {
    const NiTransform akTransforms[] = {
        MakeTransform(0.7f, UnitAxis(1, 2, 3), NiPoint3(1, -2, 0.5f), 2.0f),
        MakeTransform(3.0f, UnitAxis(0, 0, 1), NiPoint3(100, 0, -7), 0.25f),
        NiTransform(),
    };
    for (const NiTransform& kT : akTransforms) {
        const NiTransform kInverse = kT.Invert();
        // The inverse rotation has to be the transpose itself, with no general matrix inversion,
        // hence the exact comparison. This relies on the matrix being a pure rotation, with the
        // scale held apart in m_fScale.
        EXPECT_EQ(kInverse.m_kRotate, kT.m_kRotate.Transpose());
        EXPECT_FLOAT_EQ(kInverse.m_fScale, 1.0f / kT.m_fScale);
        // Both orders are tried because composition does not commute: a wrong inverse translation
        // could cancel on one side only.
        for (const NiTransform& kProduct : {kT * kInverse, kInverse * kT}) {
            ExpectMatrixNear(kProduct.m_kRotate, NiMatrix3::IDENTITY);
            ExpectPointNear(kProduct.m_kTranslate, NiPoint3::ZERO, 1e-4f);
            EXPECT_FLOAT_EQ(kProduct.m_fScale, 1.0f);
        }
    }
}

TEST(NiTransform, InvertIntoItselfAndWithZeroScale) {
    NiTransform kT = MakeTransform(0.4f, UnitAxis(1, 1, 0), NiPoint3(1, 2, 3), 4.0f);
    // Taken before the in-place call, which overwrites the source.
    const NiTransform kExpected = kT.Invert();
    // Source and destination are the same object, so Invert must not read a member after it has
    // stored the new value there.
    kT.Invert(kT);
    EXPECT_EQ(kT, kExpected);

    // No test for a zero scale: the inverse is infinite, not a failure.
    const NiTransform kFlat(NiMatrix3::IDENTITY, NiPoint3(1, 0, 0), 0.0f);
    const NiTransform kInverse = kFlat.Invert();
    EXPECT_TRUE(std::isinf(kInverse.m_fScale));
    // Only x is nonzero in the translation. Zero times infinity is NaN, so the other two
    // components are no measure of an infinite result.
    EXPECT_TRUE(std::isinf(kInverse.m_kTranslate.x));
}

TEST(NiTransform, AnyDifferingPartMakesThemUnequal) {
    const NiTransform kT = MakeTransform(0.4f, UnitAxis(1, 1, 0), NiPoint3(1, 2, 3), 4.0f);
    NiTransform kOther = kT;
    // The copy starts out equal, so each inequality below comes from the single part changed since
    // the last copy. The reassignments between the checks keep it that way.
    EXPECT_FALSE(kT != kOther);
    kOther.m_kRotate.SetEntry(1, 2, 0.5f);
    EXPECT_TRUE(kT != kOther);
    kOther = kT;
    kOther.m_kTranslate.z = 3.5f;
    EXPECT_TRUE(kT != kOther);
    kOther = kT;
    kOther.m_fScale = 4.5f;
    EXPECT_TRUE(kT != kOther);
    kOther.MakeIdentity();
    EXPECT_EQ(kOther, NiTransform());
}

// The product float by float as the scalar formulas give it: rotation entry (r, c) is
// (a_r0 · b_0c + a_r1 · b_1c) + a_r2 · b_2c, the translation a_t + a_s · ((a_r0 · x + a_r1 · y)
// + a_r2 · z) for each row, the scale a_s · b_s.
NiTransform ReferenceProduct(const NiTransform& kA, const NiTransform& kB) {
    const float* a = kA.m_kRotate.m_afEntry;
    const float* b = kB.m_kRotate.m_afEntry;
    NiTransform kP;
    for (int iRow = 0; iRow < 3; iRow++) {
        for (int iCol = 0; iCol < 3; iCol++) {
            // Entries lie row by row, so (r, c) is at 3 * r + c: entry (1, 2) is a[3] * b[2] +
            // a[4] * b[5] + a[5] * b[8]. The additions run left to right, and regrouping them can
            // change the last bits because float addition is not associative.
            kP.m_kRotate.m_afEntry[3 * iRow + iCol] = a[3 * iRow] * b[iCol] +
                                                      a[3 * iRow + 1] * b[3 + iCol] +
                                                      a[3 * iRow + 2] * b[6 + iCol];
        }
    }
    const NiPoint3& kT = kB.m_kTranslate;
    // The translation of kB turned by the rotation of kA. The scale is applied to the finished sum
    // below, since scaling each term first could round differently.
    const float afCarried[3] = {a[0] * kT.x + a[1] * kT.y + a[2] * kT.z,
                                a[3] * kT.x + a[4] * kT.y + a[5] * kT.z,
                                a[6] * kT.x + a[7] * kT.y + a[8] * kT.z};
    kP.m_kTranslate = NiPoint3(kA.m_kTranslate.x + kA.m_fScale * afCarried[0],
                               kA.m_kTranslate.y + kA.m_fScale * afCarried[1],
                               kA.m_kTranslate.z + kA.m_fScale * afCarried[2]);
    kP.m_fScale = kA.m_fScale * kB.m_fScale;
    return kP;
}

// ExpectSameBits
//   The 13 floats of both transforms are identical bit for bit.
void ExpectSameBits(const NiTransform& kActual, const NiTransform& kExpected) {
    const float* pfActual = kActual.m_kRotate.m_afEntry;
    const float* pfExpected = kExpected.m_kRotate.m_afEntry;
    // Nine rotation entries, three translation components and the scale. A failure message's index
    // follows that layout: 0 to 8, 9 to 11, and 12.
    float afActual[13];
    float afExpected[13];
    std::memcpy(afActual, pfActual, 9 * sizeof(float));
    std::memcpy(afExpected, pfExpected, 9 * sizeof(float));
    const float afActualRest[4] = {kActual.m_kTranslate.x, kActual.m_kTranslate.y,
                                   kActual.m_kTranslate.z, kActual.m_fScale};
    const float afExpectedRest[4] = {kExpected.m_kTranslate.x, kExpected.m_kTranslate.y,
                                     kExpected.m_kTranslate.z, kExpected.m_fScale};
    std::memcpy(afActual + 9, afActualRest, sizeof(afActualRest));
    std::memcpy(afExpected + 9, afExpectedRest, sizeof(afExpectedRest));
    for (int i = 0; i < 13; i++) {
        // Compared as integers because float equality takes -0.0f and 0.0f as equal and a NaN as
        // unequal to itself. memcpy reads the bits without breaking the aliasing rules.
        std::uint32_t uiActual;
        std::uint32_t uiExpected;
        std::memcpy(&uiActual, &afActual[i], 4);
        std::memcpy(&uiExpected, &afExpected[i], 4);
        EXPECT_EQ(uiActual, uiExpected)
            << "float " << i << ": " << afActual[i] << " against " << afExpected[i];
    }
}

// The product (and Compose, in place too) keeps the scalar formulas' order of operations
// exactly, for turned and scaled transforms and for signed zeros, tiny and huge values.
TEST(NiTransform, ProductIsTheScalarSumsBitForBit) {
    // Besides ordinary transforms the list holds signed zeros, subnormals such as 1e-40f, and
    // values near the float limit: 3e38f * 3e38f overflows to infinity, which must match too. The
    // loops below take all 36 ordered pairs, each transform with itself included.
    const NiTransform akTransforms[] = {
        NiTransform(),
        MakeTransform(0.7f, UnitAxis(1, 2, 3), NiPoint3(1, -2, 0.5f), 2.0f),
        MakeTransform(-1.3f, UnitAxis(0, 1, -1), NiPoint3(-3, 0, 4), 0.5f),
        MakeTransform(2.9f, UnitAxis(-4, 1, 0.5f), NiPoint3(1e6f, -1e-3f, 7.25f), 1.0f / 3.0f),
        NiTransform(NiMatrix3(-0.0f, 0.0f, -1.0f, 1e-40f, -0.0f, 0.0f, 0.1f, 0.2f, 0.3f),
                    NiPoint3(-0.0f, 0.0f, -0.0f), -0.0f),
        NiTransform(NiMatrix3(3e38f, -3e38f, 1.0f, 1e-30f, 1e30f, -2.0f, 0.5f, -0.25f, 8.0f),
                    NiPoint3(3e38f, 1e-45f, -1e-38f), 3e38f),
    };
    for (const NiTransform& kA : akTransforms) {
        for (const NiTransform& kB : akTransforms) {
            const NiTransform kExpected = ReferenceProduct(kA, kB);
            ExpectSameBits(kA * kB, kExpected);
            NiTransform kProduct;
            NiTransform::Compose(kA, kB, kProduct);
            ExpectSameBits(kProduct, kExpected);
            NiTransform kLeft = kA;
            // The output is the left operand. Entry (0, 1) still needs the old a[0], so storing
            // entry (0, 0) before that read would spoil it.
            NiTransform::Compose(kLeft, kB, kLeft);
            ExpectSameBits(kLeft, kExpected);
            NiTransform kRight = kB;
            // Here the output is the right operand, which fails differently: entry (1, 0) still
            // needs the old b[0], so finishing one row at a time is not enough.
            NiTransform::Compose(kA, kRight, kRight);
            ExpectSameBits(kRight, kExpected);
        }
    }
}

} // namespace
