#pragma once

#include <cstdint>

#include "engine/core/math/NiMatrix3.h"
#include "engine/core/math/NiPoint2.h"

class NiObjectStream;

// The transform a texture map applies to its texture coordinates: a translation, a rotation
// (radians) and a scale about a centre, cached as a 3 x 3 matrix (row-major, acting on
// (u, v, 1)). The method picks one of the two formulas the exporters write; the matrix is
// recomputed on demand after a field changes.
class NiTextureTransform {
public:
    // NiTextureTransform
    //   Translation (0, 0), rotation 0, scale (1, 1), centre (0.5, 0.5), method 0; the matrix
    //   is marked dirty.
    NiTextureTransform();

    // NiTextureTransform
    //   The given fields; the matrix is computed at once.
    NiTextureTransform(const NiPoint2& kTranslate, float fRotate, const NiPoint2& kScale,
                       const NiPoint2& kCenter, std::uint32_t uiMethod);

    // GetTranslate / SetTranslate
    //   The translation (u, v); a different value marks the matrix dirty.
    const NiPoint2& GetTranslate() const { return m_kTranslate; }
    void SetTranslate(const NiPoint2& kTranslate);

    // GetRotate / SetRotate
    //   The rotation in radians; a different value marks the matrix dirty.
    float GetRotate() const { return m_fRotate; }
    void SetRotate(float fRotate);

    // GetScale / SetScale
    //   The scale (u, v); a different value marks the matrix dirty.
    const NiPoint2& GetScale() const { return m_kScale; }
    void SetScale(const NiPoint2& kScale);

    // GetCenter / SetCenter
    //   The centre of rotation and scale; a different value marks the matrix dirty.
    const NiPoint2& GetCenter() const { return m_kCenter; }
    void SetCenter(const NiPoint2& kCenter);

    // GetTransformMethod / SetTransformMethod
    //   The formula UpdateMatrix uses (0 or 1); a different value marks the matrix dirty.
    std::uint32_t GetTransformMethod() const { return m_uiMethod; }
    void SetTransformMethod(std::uint32_t uiMethod);

    // IsMatrixDirty
    //   Whether the cached matrix is out of date.
    bool IsMatrixDirty() const { return m_bMatrixDirty; }

    // GetMatrix
    //   The matrix, recomputed first when it is dirty.
    const NiMatrix3& GetMatrix();

    // UpdateMatrix
    //   Recomputes the matrix by the method's formula (another method leaves it as it is) and
    //   clears the dirty flag.
    void UpdateMatrix();

    // operator!=
    //   True when the rotation, translation, scale, method or centre differ (the cached
    //   matrix is not compared).
    bool operator!=(const NiTextureTransform& kOther) const;

    // LoadBinary / SaveBinary
    //   Translation, scale, rotation, method, centre; loading marks the matrix dirty.
    void LoadBinary(NiObjectStream& kStream);
    void SaveBinary(NiObjectStream& kStream) const;

    // The identity transform, its matrix computed at start-up.
    static const NiTextureTransform IDENTITY;

private:
    NiPoint2 m_kTranslate;
    float m_fRotate;
    NiPoint2 m_kScale;
    NiPoint2 m_kCenter;
    bool m_bMatrixDirty;
    NiMatrix3 m_kMatrix;
    std::uint32_t m_uiMethod;
};
