/*
 * Composes, inverts and streams transforms whose translation, rotation and scale may each be
 * absent. The arithmetic methods start from a fully invalid result and fill in a component only
 * when the inputs it needs are valid, so absence carries through by itself. operator* and Invert
 * let rotation and scale act on the translation, while CombineComponents and InvertComponents
 * treat the three parts separately. Validity lives in the floats themselves, which is why the save
 * format needs no flags.
 */
#include "engine/animation/NiQuatTransform.h"

#include <cstdint>

#include "engine/core/math/NiMatrix3.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// NormalizedProduct
//   The Hamilton product kP kQ divided by its length.
NiQuaternion NormalizedProduct(const NiQuaternion& kP, const NiQuaternion& kQ) {
    NiQuaternion kProduct = kP * kQ;
    // Keeps rounding errors in the length from growing over a chain of products.
    kProduct.Normalize();
    return kProduct;
}

} // namespace

NiQuatTransform NiQuatTransform::operator*(const NiQuatTransform& kOther) const {
    NiQuatTransform kResult;

    // Stays 1 unless both scales are valid; one valid scale alone does not touch the translation.
    float fFactor = 1.0f;
    if (IsScaleValid() && kOther.IsScaleValid()) {
        kResult.m_fScale = m_fScale * kOther.m_fScale;
        // Both scales apply to the inner translation, not the outer scale alone.
        fFactor = kResult.m_fScale;
    }

    // Stays the identity unless both rotations are valid, so a valid outer rotation does not turn
    // the inner translation when the inner rotation is absent.
    NiMatrix3 kRotation = NiMatrix3::IDENTITY;
    if (IsRotateValid() && kOther.IsRotateValid()) {
        kResult.m_kRotate = NormalizedProduct(m_kRotate, kOther.m_kRotate);
        m_kRotate.ToRotation(kRotation);
    }

    if (IsTranslateValid() && kOther.IsTranslateValid()) {
        // With scales 2 and 3, no turn, an outer translation (10, 0, 0) and an inner one (1, 0,
        // 0), the factor is 6 and the result (16, 0, 0).
        kResult.m_kTranslate = m_kTranslate + fFactor * kRotation.TimesPoint(kOther.m_kTranslate);
    }
    return kResult;
}

NiQuatTransform NiQuatTransform::Invert() const {
    NiQuatTransform kResult;

    float fFactor = 1.0f;
    if (IsScaleValid()) {
        kResult.m_fScale = 1.0f / m_fScale;
        fFactor = kResult.m_fScale;
    }

    NiMatrix3 kRotation = NiMatrix3::IDENTITY;
    if (IsRotateValid()) {
        // The conjugate equals the inverse only for a quaternion of unit length, so m_kRotate must
        // be normalized.
        kResult.m_kRotate = m_kRotate.Conjugate();
        kResult.m_kRotate.ToRotation(kRotation);
    }

    if (IsTranslateValid()) {
        // Uses the already inverted scale and rotation: scale 2, translation (4, 0, 0) and no turn
        // give 0.5 * (-4, 0, 0) = (-2, 0, 0).
        kResult.m_kTranslate = fFactor * kRotation.TimesPoint(-m_kTranslate);
    }
    return kResult;
}

NiQuatTransform NiQuatTransform::InvertComponents() const {
    NiQuatTransform kResult;
    if (IsScaleValid()) {
        kResult.m_fScale = 1.0f / m_fScale;
    }
    if (IsRotateValid()) {
        kResult.m_kRotate = m_kRotate.Conjugate();
    }
    if (IsTranslateValid()) {
        // Ignores scale and rotation: (4, 0, 0) becomes (-4, 0, 0) even with a scale of 2.
        kResult.m_kTranslate = -m_kTranslate;
    }
    return kResult;
}

NiQuatTransform NiQuatTransform::CombineComponents(const NiQuatTransform& kOther) const {
    NiQuatTransform kResult;
    if (IsTranslateValid() && kOther.IsTranslateValid()) {
        kResult.m_kTranslate = m_kTranslate + kOther.m_kTranslate;
    }
    if (IsRotateValid() && kOther.IsRotateValid()) {
        // The order of the factors matters, since quaternion products do not commute; this
        // transform's rotation stands on the left.
        kResult.m_kRotate = NormalizedProduct(m_kRotate, kOther.m_kRotate);
    }
    if (IsScaleValid() && kOther.IsScaleValid()) {
        kResult.m_fScale = m_fScale * kOther.m_fScale;
    }
    return kResult;
}

void NiQuatTransform::LoadBinary(NiObjectStream& kStream) {
    kStream.LoadBinary(m_kTranslate.x);
    kStream.LoadBinary(m_kTranslate.y);
    kStream.LoadBinary(m_kTranslate.z);
    // The rotation is stored with w first, and SaveBinary must keep the same order.
    kStream.LoadBinary(m_kRotate.w);
    kStream.LoadBinary(m_kRotate.x);
    kStream.LoadBinary(m_kRotate.y);
    kStream.LoadBinary(m_kRotate.z);
    kStream.LoadBinary(m_fScale);
    // Later files carry no flags; there an absent component is recognized by the -FLT_MAX in its
    // tested float.
    if (kStream.GetFileVersion() < NiStreamVersion(10, 1, 0, 110)) {
        std::uint8_t ucTranslateValid = 1;
        std::uint8_t ucRotateValid = 1;
        std::uint8_t ucScaleValid = 1;
        kStream.LoadBinary(ucTranslateValid);
        kStream.LoadBinary(ucRotateValid);
        kStream.LoadBinary(ucScaleValid);
        // Must follow the reads of the floats, because a cleared flag overwrites the tested float
        // that was just loaded. A set flag changes nothing, so a component stored as -FLT_MAX
        // stays invalid.
        SetTranslateValid(ucTranslateValid != 0);
        SetRotateValid(ucRotateValid != 0);
        SetScaleValid(ucScaleValid != 0);
    }
}

void NiQuatTransform::SaveBinary(NiObjectStream& kStream) const {
    kStream.SaveBinary(m_kTranslate.x);
    kStream.SaveBinary(m_kTranslate.y);
    kStream.SaveBinary(m_kTranslate.z);
    kStream.SaveBinary(m_kRotate.w);
    kStream.SaveBinary(m_kRotate.x);
    kStream.SaveBinary(m_kRotate.y);
    kStream.SaveBinary(m_kRotate.z);
    kStream.SaveBinary(m_fScale);
}

void NiQuatTransform::GetDebugStrings(NiPtrArray<char*>& kStrings) const {
    kStrings.Add(NiMakeHeaderString("NiQuatTransform"));
    kStrings.Add(m_kTranslate.DebugString("m_kTranslate"));
    kStrings.Add(m_kRotate.DebugString("m_kRotate"));
    kStrings.Add(NiMakeFloatString("m_fScale", m_fScale));
}
