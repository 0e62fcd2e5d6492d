/*
 * Turns a translation, rotation, scale and centre into a 3 x 3 texture-coordinate matrix and
 * caches it. Setters and loading only raise a dirty flag; GetMatrix does the trigonometry on the
 * next request, so several changes in a row cost one recomputation. Saving and comparing use the
 * fields and ignore the cached matrix.
 */
#include "engine/core/texture/NiTextureTransform.h"

#include <cmath>

#include "engine/core/object/NiObjectStream.h"

// Method 0 with c = 1 and s = 0 gives the offsets (0 - 0.5) + 0.5 = 0, so the matrix is the
// identity.
const NiTextureTransform NiTextureTransform::IDENTITY(NiPoint2(0.0f, 0.0f), 0.0f,
                                                      NiPoint2(1.0f, 1.0f), NiPoint2(0.5f, 0.5f),
                                                      0);

NiTextureTransform::NiTextureTransform()
    : m_kTranslate(0.0f, 0.0f), m_fRotate(0.0f), m_kScale(1.0f, 1.0f), m_kCenter(0.5f, 0.5f),
      m_bMatrixDirty(true), m_kMatrix(NiMatrix3::IDENTITY), m_uiMethod(0) {}

NiTextureTransform::NiTextureTransform(const NiPoint2& kTranslate, float fRotate,
                                       const NiPoint2& kScale, const NiPoint2& kCenter,
                                       std::uint32_t uiMethod)
    : m_kTranslate(kTranslate), m_fRotate(fRotate), m_kScale(kScale), m_kCenter(kCenter),
      m_bMatrixDirty(true), m_kMatrix(NiMatrix3::IDENTITY), m_uiMethod(uiMethod) {
    UpdateMatrix();
}

void NiTextureTransform::SetTranslate(const NiPoint2& kTranslate) {
    if (kTranslate != m_kTranslate) {
        m_kTranslate = kTranslate;
        m_bMatrixDirty = true;
    }
}

void NiTextureTransform::SetRotate(float fRotate) {
    if (fRotate != m_fRotate) {
        m_fRotate = fRotate;
        m_bMatrixDirty = true;
    }
}

void NiTextureTransform::SetScale(const NiPoint2& kScale) {
    if (kScale != m_kScale) {
        m_kScale = kScale;
        m_bMatrixDirty = true;
    }
}

void NiTextureTransform::SetCenter(const NiPoint2& kCenter) {
    if (kCenter != m_kCenter) {
        m_kCenter = kCenter;
        m_bMatrixDirty = true;
    }
}

void NiTextureTransform::SetTransformMethod(std::uint32_t uiMethod) {
    if (uiMethod != m_uiMethod) {
        m_uiMethod = uiMethod;
        m_bMatrixDirty = true;
    }
}

const NiMatrix3& NiTextureTransform::GetMatrix() {
    if (m_bMatrixDirty) {
        UpdateMatrix();
    }
    return m_kMatrix;
}

void NiTextureTransform::UpdateMatrix() {
    const float c = std::cos(m_fRotate);
    const float s = std::sin(m_fRotate);
    const float tu = m_kTranslate.x;
    const float tv = m_kTranslate.y;
    const float su = m_kScale.x;
    const float sv = m_kScale.y;
    const float cu = m_kCenter.x;
    const float cv = m_kCenter.y;
    if (m_uiMethod == 0) {
        // Scales, adds translation minus centre, rotates, then adds the centre back. With rotation
        // 0 the centre cancels: scale 2 and translation 0.1 give u' = 2u + 0.1.
        m_kMatrix = NiMatrix3(c * su, -s * sv, c * (tu - cu) - s * (tv - cv) + cu, s * su, c * sv,
                              s * (tu - cu) + c * (tv - cv) + cv, 0.0f, 0.0f, 1.0f);
    } else if (m_uiMethod == 1) {
        // Offsets by (-cu - tu, tv - cv), rotates the opposite way, scales, then adds the centre
        // back. Rotation 0, scale 2, centre 0.5 and no translation give u' = 2u - 0.5, which keeps
        // u = 0.5 in place.
        m_kMatrix = NiMatrix3(c * su, s * su, su * (c * (-cu - tu) + s * (tv - cv)) + cu, -s * sv,
                              c * sv, sv * (c * (tv - cv) - s * (-cu - tu)) + cv, 0.0f, 0.0f, 1.0f);
    }
    // Cleared for other methods too: method 2 goes on answering the matrix computed before.
    m_bMatrixDirty = false;
}

bool NiTextureTransform::operator!=(const NiTextureTransform& kOther) const {
    return m_fRotate != kOther.m_fRotate || m_kTranslate != kOther.m_kTranslate ||
           m_kScale != kOther.m_kScale || m_uiMethod != kOther.m_uiMethod ||
           m_kCenter != kOther.m_kCenter;
}

void NiTextureTransform::LoadBinary(NiObjectStream& kStream) {
    m_kTranslate.LoadBinary(kStream);
    m_kScale.LoadBinary(kStream);
    kStream.LoadBinary(m_fRotate);
    kStream.LoadBinary(m_uiMethod);
    m_kCenter.LoadBinary(kStream);
    // The fields were read past the setters, so the flag is raised here.
    m_bMatrixDirty = true;
}

void NiTextureTransform::SaveBinary(NiObjectStream& kStream) const {
    m_kTranslate.SaveBinary(kStream);
    m_kScale.SaveBinary(kStream);
    kStream.SaveBinary(m_fRotate);
    kStream.SaveBinary(m_uiMethod);
    m_kCenter.SaveBinary(kStream);
}
