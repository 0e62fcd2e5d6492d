#pragma once

#include <cfloat>

#include "engine/core/math/NiPoint3.h"
#include "engine/core/math/NiQuaternion.h"
#include "engine/core/object/NiPtrArray.h"

class NiObjectStream;

// The value a transform interpolator delivers: a translation, a rotation as a quaternion and a
// uniform scale, each of which may be absent. An absent component holds -FLT_MAX in its tested
// float (translation x, rotation x, scale); callers apply only the valid components.
class NiQuatTransform {
public:
    // The float that marks a component as absent.
    static constexpr float INVALID_FLOAT = -FLT_MAX;

    // NiQuatTransform
    //   All three components invalid: every one of the eight floats is -FLT_MAX.
    constexpr NiQuatTransform()
        : m_kTranslate(INVALID_FLOAT, INVALID_FLOAT, INVALID_FLOAT),
          m_kRotate(INVALID_FLOAT, INVALID_FLOAT, INVALID_FLOAT, INVALID_FLOAT),
          m_fScale(INVALID_FLOAT) {}

    // NiQuatTransform
    //   The three components as given (each valid unless its tested float is -FLT_MAX).
    constexpr NiQuatTransform(const NiPoint3& kTranslate, const NiQuaternion& kRotate, float fScale)
        : m_kTranslate(kTranslate), m_kRotate(kRotate), m_fScale(fScale) {}

    // GetTranslate / GetRotate / GetScale
    //   The stored components, whether valid or not.
    constexpr const NiPoint3& GetTranslate() const { return m_kTranslate; }
    constexpr const NiQuaternion& GetRotate() const { return m_kRotate; }
    constexpr float GetScale() const { return m_fScale; }

    // SetTranslate / SetRotate / SetScale
    //   Store a component; it is valid unless its tested float is -FLT_MAX.
    constexpr void SetTranslate(const NiPoint3& kTranslate) { m_kTranslate = kTranslate; }
    constexpr void SetRotate(const NiQuaternion& kRotate) { m_kRotate = kRotate; }
    constexpr void SetScale(float fScale) { m_fScale = fScale; }

    // IsTranslateValid / IsRotateValid / IsScaleValid
    //   False when the component's tested float (translation x, rotation x, scale) is -FLT_MAX.
    constexpr bool IsTranslateValid() const { return m_kTranslate.x != INVALID_FLOAT; }
    constexpr bool IsRotateValid() const { return m_kRotate.x != INVALID_FLOAT; }
    constexpr bool IsScaleValid() const { return m_fScale != INVALID_FLOAT; }

    // SetTranslateValid / SetRotateValid / SetScaleValid
    //   False writes -FLT_MAX into the component's tested float and leaves its other floats as
    //   they were; true changes nothing (a component becomes valid by setting its value).
    constexpr void SetTranslateValid(bool bValid) {
        if (!bValid) {
            m_kTranslate.x = INVALID_FLOAT;
        }
    }
    constexpr void SetRotateValid(bool bValid) {
        if (!bValid) {
            m_kRotate.x = INVALID_FLOAT;
        }
    }
    constexpr void SetScaleValid(bool bValid) {
        if (!bValid) {
            m_fScale = INVALID_FLOAT;
        }
    }

    // IsFullyInvalid
    //   True only when translation, rotation and scale are all invalid.
    constexpr bool IsFullyInvalid() const {
        return !IsTranslateValid() && !IsRotateValid() && !IsScaleValid();
    }

    // operator== / operator!=
    //   Exact comparison of all eight floats.
    constexpr bool operator==(const NiQuatTransform& kOther) const {
        return m_kTranslate == kOther.m_kTranslate && m_kRotate == kOther.m_kRotate &&
               m_fScale == kOther.m_fScale;
    }
    constexpr bool operator!=(const NiQuatTransform& kOther) const { return !(*this == kOther); }

    // operator*
    //   This transform (outer) composed with kOther (inner): scale s1 s2, rotation
    //   normalize(q1 q2), translation t1 + f (R(q1) t2) with f = s1 s2 when both scales are
    //   valid (else 1) and the identity for R when either rotation is invalid. A component is
    //   invalid when it is invalid in either input.
    NiQuatTransform operator*(const NiQuatTransform& kOther) const;

    // Invert
    //   The inverse: scale 1/s, rotation the conjugate q', translation f (R(q') (-t)) with
    //   f = 1/s when the scale is valid (else 1) and the identity for R when the rotation is
    //   invalid. Each invalid component stays invalid.
    NiQuatTransform Invert() const;

    // InvertComponents
    //   Each component inverted on its own: scale 1/s, rotation (w, -x, -y, -z), translation
    //   (-x, -y, -z), neither rotated nor scaled. Each invalid component stays invalid.
    NiQuatTransform InvertComponents() const;

    // CombineComponents
    //   Component by component: translation t1 + t2, rotation normalize(q1 q2), scale s1 s2;
    //   a component is invalid when it is invalid in either input.
    NiQuatTransform CombineComponents(const NiQuatTransform& kOther) const;

    // LoadBinary
    //   Reads the translation (x, y, z), the rotation (w, x, y, z) and the scale as floats; in
    //   files older than 10.1.0.110 three validity bytes follow, and a 0 makes that component
    //   invalid.
    void LoadBinary(NiObjectStream& kStream);

    // SaveBinary
    //   Writes the eight floats as they are, without validity bytes.
    void SaveBinary(NiObjectStream& kStream) const;

    // GetDebugStrings
    //   Appends the header and one line each for the translation, rotation and scale.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) const;

private:
    NiPoint3 m_kTranslate;
    NiQuaternion m_kRotate;
    float m_fScale;
};
