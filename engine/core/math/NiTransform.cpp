#include "engine/core/math/NiTransform.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "engine/core/object/NiObjectStream.h"

namespace {

// The transform as 13 floats in a row: rotation rows, translation, scale.
static_assert(std::is_standard_layout_v<NiTransform>);
static_assert(offsetof(NiTransform, m_kTranslate) == 9 * sizeof(float));
static_assert(offsetof(NiTransform, m_fScale) == 12 * sizeof(float));
static_assert(sizeof(NiTransform) == 13 * sizeof(float));

// Four floats in one register.
typedef float Lanes __attribute__((vector_size(16)));

// LoadAt / StoreAt
//   The four floats from float uiFirst of a transform on (they stay inside its 13).
inline Lanes LoadAt(const NiTransform& kTransform, std::size_t uiFirst) {
    Lanes kLanes;
    std::memcpy(&kLanes, reinterpret_cast<const unsigned char*>(&kTransform) + uiFirst * 4, 16);
    return kLanes;
}
inline void StoreAt(NiTransform& kTransform, std::size_t uiFirst, Lanes kLanes) {
    std::memcpy(reinterpret_cast<unsigned char*>(&kTransform) + uiFirst * 4, &kLanes, 16);
}

// Spread
//   A register whose four lanes are lane iLane of kLanes.
template <int iLane>
inline Lanes Spread(Lanes kLanes) {
    return __builtin_shufflevector(kLanes, kLanes, iLane, iLane, iLane, iLane);
}

} // namespace

NiTransform NiTransform::operator*(const NiTransform& kB) const {
    NiTransform kProduct;
    Compose(*this, kB, kProduct);
    return kProduct;
}

void NiTransform::Compose(const NiTransform& kA, const NiTransform& kB, NiTransform& kProduct) {
    // Lanes 0 to 2 of each register do the scalar product's operations in its order; lane 3
    // holds whatever follows and is overwritten. Row r of the rotation is
    // (a_r0 · B_row0 + a_r1 · B_row1) + a_r2 · B_row2, as NiMatrix3's product sums each entry;
    // the translation is A's translation plus A's scale times (A_col0 · x + A_col1 · y) +
    // A_col2 · z, as TimesPoint sums each component. Everything is read before anything is
    // written.
    const Lanes kA0 = LoadAt(kA, 0);
    const Lanes kA1 = LoadAt(kA, 3);
    const Lanes kA2 = LoadAt(kA, 6);
    const Lanes kATranslateScale = LoadAt(kA, 9);
    const Lanes kB0 = LoadAt(kB, 0);
    const Lanes kB1 = LoadAt(kB, 3);
    const Lanes kB2 = LoadAt(kB, 6);
    const Lanes kBTranslateScale = LoadAt(kB, 9);

    const Lanes kRow0 = Spread<0>(kA0) * kB0 + Spread<1>(kA0) * kB1 + Spread<2>(kA0) * kB2;
    const Lanes kRow1 = Spread<0>(kA1) * kB0 + Spread<1>(kA1) * kB1 + Spread<2>(kA1) * kB2;
    const Lanes kRow2 = Spread<0>(kA2) * kB0 + Spread<1>(kA2) * kB1 + Spread<2>(kA2) * kB2;

    const Lanes kLow = __builtin_shufflevector(kA0, kA1, 0, 4, 1, 5);  // a00 a10 a01 a11
    const Lanes kHigh = __builtin_shufflevector(kA0, kA1, 2, 6, 3, 7); // a02 a12 . .
    const Lanes kCol0 = __builtin_shufflevector(kLow, kA2, 0, 1, 4, 4);
    const Lanes kCol1 = __builtin_shufflevector(kLow, kA2, 2, 3, 5, 5);
    const Lanes kCol2 = __builtin_shufflevector(kHigh, kA2, 0, 1, 6, 6);
    const Lanes kCarried = kCol0 * Spread<0>(kBTranslateScale) +
                           kCol1 * Spread<1>(kBTranslateScale) +
                           kCol2 * Spread<2>(kBTranslateScale);
    const Lanes kTranslate = kATranslateScale + Spread<3>(kATranslateScale) * kCarried;
    const Lanes kScales = kATranslateScale * kBTranslateScale;
    const Lanes kTranslateScale = __builtin_shufflevector(kTranslate, kScales, 0, 1, 2, 7);

    StoreAt(kProduct, 0, kRow0);
    StoreAt(kProduct, 3, kRow1);
    StoreAt(kProduct, 6, kRow2);
    StoreAt(kProduct, 9, kTranslateScale);
}

NiPoint3 NiTransform::TimesPoint(const NiPoint3& kPoint) const {
    return m_fScale * m_kRotate.TimesPoint(kPoint) + m_kTranslate;
}

void NiTransform::Invert(NiTransform& kInverse) const {
    kInverse.m_kRotate = m_kRotate.Transpose();
    kInverse.m_fScale = 1.0f / m_fScale;
    kInverse.m_kTranslate = kInverse.m_fScale * kInverse.m_kRotate.TimesPoint(-m_kTranslate);
}

NiTransform NiTransform::Invert() const {
    NiTransform kInverse;
    Invert(kInverse);
    return kInverse;
}

bool NiTransform::operator!=(const NiTransform& kTransform) const {
    return m_kRotate != kTransform.m_kRotate || m_kTranslate != kTransform.m_kTranslate ||
           m_fScale != kTransform.m_fScale;
}

void NiTransform::LoadBinary(NiObjectStream& kStream) {
    m_kRotate.LoadBinary(kStream);
    m_kTranslate.LoadBinary(kStream);
    kStream.LoadBinary(m_fScale);
}

void NiTransform::SaveBinary(NiObjectStream& kStream) {
    m_kRotate.SaveBinary(kStream);
    m_kTranslate.SaveBinary(kStream);
    kStream.SaveBinary(m_fScale);
}
