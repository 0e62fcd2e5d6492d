#pragma once

#include "engine/core/math/NiMatrix3.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/math/NiTransform.h"

class NiAVObject;

// Where a modifier's scene object (an emitter's volume, a force's or a collider's object) sits
// in its particle system's space: inverse(system's world transform) x object's world
// transform, both as the last scene update left them. Particles live in the system's space (in
// world space the system's world rotation and translation are the identity), so the modifiers
// carry the object's points and axes through this frame. A modifier computes it once at the
// start of each update (an emitter once per particle it places), never per particle of a loop.
class NiPSysObjectFrame {
public:
    // NiPSysObjectFrame
    //   The identity: an object at the system's origin, unrotated and unscaled.
    NiPSysObjectFrame() = default;

    // NiPSysObjectFrame
    //   The frame of kObject seen from kSystem (Compute).
    NiPSysObjectFrame(const NiAVObject& kSystem, const NiAVObject& kObject);

    // Compute
    //   Becomes inverse(kSystem's world transform) x kObject's world transform.
    void Compute(const NiAVObject& kSystem, const NiAVObject& kObject);

    // GetTransform
    //   The whole frame: object space to system space.
    const NiTransform& GetTransform() const { return m_kTransform; }

    // GetCenter / GetRotate / GetScale
    //   The object's origin in the system's space, its rotation and its scale there.
    const NiPoint3& GetCenter() const { return m_kTransform.m_kTranslate; }
    const NiMatrix3& GetRotate() const { return m_kTransform.m_kRotate; }
    float GetScale() const { return m_kTransform.m_fScale; }

    // TransformPoint
    //   A point of the object's space in the system's space: scale x (rotation x p) + centre.
    NiPoint3 TransformPoint(const NiPoint3& kPoint) const {
        return m_kTransform.TimesPoint(kPoint);
    }

    // RotateVector
    //   A direction of the object's space in the system's space: rotation x v, unscaled.
    NiPoint3 RotateVector(const NiPoint3& kVector) const {
        return m_kTransform.m_kRotate.TimesPoint(kVector);
    }

    // UnitAxis
    //   An axis of the object's space in the system's space at unit length: rotation x axis,
    //   then NiPoint3::Normalize (a result of length at most 1e-6 is the zero vector).
    NiPoint3 UnitAxis(const NiPoint3& kAxis) const;

private:
    NiTransform m_kTransform;
};
