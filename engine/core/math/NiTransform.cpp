#include "engine/core/math/NiTransform.h"

#include "engine/core/object/NiObjectStream.h"

NiTransform NiTransform::operator*(const NiTransform& kB) const {
    NiTransform kProduct;
    kProduct.m_fScale = m_fScale * kB.m_fScale;
    kProduct.m_kRotate = m_kRotate * kB.m_kRotate;
    kProduct.m_kTranslate = m_kTranslate + m_fScale * m_kRotate.TimesPoint(kB.m_kTranslate);
    return kProduct;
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
