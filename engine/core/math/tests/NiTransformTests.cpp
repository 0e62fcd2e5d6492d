#include <gtest/gtest.h>

#include <cmath>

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
    EXPECT_EQ(kT.TimesPoint(NiPoint3(1, 2, 3)), NiPoint3(1, 2, 3));
}

TEST(NiTransform, ProductCarriesAPointAsTheLeftAfterTheRight) {
    const NiTransform kA = MakeTransform(0.7f, UnitAxis(1, 2, 3), NiPoint3(1, -2, 0.5f), 2.0f);
    const NiTransform kB = MakeTransform(-1.3f, UnitAxis(0, 1, -1), NiPoint3(-3, 0, 4), 0.5f);
    const NiTransform kAB = kA * kB;
    EXPECT_FLOAT_EQ(kAB.m_fScale, 1.0f);
    EXPECT_EQ(kAB.m_kRotate, kA.m_kRotate * kB.m_kRotate);
    const NiPoint3 akPoints[] = {NiPoint3::ZERO, NiPoint3(1, 0, 0), NiPoint3(-2, 5, 3)};
    for (const NiPoint3& kP : akPoints) {
        ExpectPointNear(kAB.TimesPoint(kP), kA.TimesPoint(kB.TimesPoint(kP)), 1e-4f);
    }
    // Scale then rotate then translate.
    const NiTransform kC(NiMatrix3(0, 1, 0, -1, 0, 0, 0, 0, 1), NiPoint3(10, 0, 0), 3.0f);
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
        EXPECT_EQ(kInverse.m_kRotate, kT.m_kRotate.Transpose());
        EXPECT_FLOAT_EQ(kInverse.m_fScale, 1.0f / kT.m_fScale);
        for (const NiTransform& kProduct : {kT * kInverse, kInverse * kT}) {
            ExpectMatrixNear(kProduct.m_kRotate, NiMatrix3::IDENTITY);
            ExpectPointNear(kProduct.m_kTranslate, NiPoint3::ZERO, 1e-4f);
            EXPECT_FLOAT_EQ(kProduct.m_fScale, 1.0f);
        }
    }
}

TEST(NiTransform, InvertIntoItselfAndWithZeroScale) {
    NiTransform kT = MakeTransform(0.4f, UnitAxis(1, 1, 0), NiPoint3(1, 2, 3), 4.0f);
    const NiTransform kExpected = kT.Invert();
    kT.Invert(kT);
    EXPECT_EQ(kT, kExpected);

    // No test for a zero scale: the inverse is infinite, not a failure.
    const NiTransform kFlat(NiMatrix3::IDENTITY, NiPoint3(1, 0, 0), 0.0f);
    const NiTransform kInverse = kFlat.Invert();
    EXPECT_TRUE(std::isinf(kInverse.m_fScale));
    EXPECT_TRUE(std::isinf(kInverse.m_kTranslate.x));
}

TEST(NiTransform, AnyDifferingPartMakesThemUnequal) {
    const NiTransform kT = MakeTransform(0.4f, UnitAxis(1, 1, 0), NiPoint3(1, 2, 3), 4.0f);
    NiTransform kOther = kT;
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

} // namespace
