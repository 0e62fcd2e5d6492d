#pragma once

#include "engine/core/math/NiMatrix3.h"
#include "engine/core/math/NiPoint3.h"

class NiObjectStream;

// A rotation, a translation and a uniform scale: p goes to scale · (rotate × p) + translate.
class NiTransform {
public:
    // NiTransform
    //   The identity: rotate identity, translate (0, 0, 0), scale 1.
    constexpr NiTransform()
        : m_kRotate(NiMatrix3::IDENTITY), m_kTranslate(NiPoint3::ZERO), m_fScale(1.0f) {}

    // NiTransform
    //   The transform with the given parts.
    constexpr NiTransform(const NiMatrix3& kRotate, const NiPoint3& kTranslate, float fScale)
        : m_kRotate(kRotate), m_kTranslate(kTranslate), m_fScale(fScale) {}

    // MakeIdentity
    //   Becomes the identity.
    void MakeIdentity() { *this = NiTransform(); }

    // operator*
    //   Returns this × B, which carries a point as this after B: scales multiply, rotations
    //   multiply, and B's translation is carried through this.
    NiTransform operator*(const NiTransform& kB) const;

    // Compose
    //   Writes kA × kB into kProduct, float for float as operator* gives it; kProduct may be
    //   either operand.
    static void Compose(const NiTransform& kA, const NiTransform& kB, NiTransform& kProduct);

    // TimesPoint
    //   Returns scale · (rotate × p) + translate.
    NiPoint3 TimesPoint(const NiPoint3& kPoint) const;

    // Invert
    //   Writes the inverse into kInverse: rotate transposed, 1 / scale, and the translation
    //   carried back. A zero scale gives infinite values, not a failure.
    void Invert(NiTransform& kInverse) const;

    // Invert
    //   Returns the inverse, as the form above writes it.
    NiTransform Invert() const;

    // operator== / operator!=
    //   Exact comparison of rotation, translation and scale.
    bool operator==(const NiTransform& kTransform) const { return !(*this != kTransform); }
    bool operator!=(const NiTransform& kTransform) const;

    // LoadBinary
    //   Reads rotate (9 floats), translate (3) and scale (1), as read.
    void LoadBinary(NiObjectStream& kStream);

    // SaveBinary
    //   Writes rotate (snapped to zero in place first), translate and scale.
    void SaveBinary(NiObjectStream& kStream);

    NiMatrix3 m_kRotate;
    NiPoint3 m_kTranslate;
    float m_fScale;
};
