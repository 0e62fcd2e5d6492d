#pragma once

#include "engine/core/math/NiPoint3.h"

class NiObjectStream;

// The plane n · X = constant. A point X is on the positive side when n · X - constant >= 0; the
// planes of a frustum and the walls of a room face inward. The normal is kept as given, not
// normalised.
class NiPlane {
public:
    // NiPlane
    //   Normal (0, 0, 0), constant 0.
    constexpr NiPlane() : m_kNormal(NiPoint3::ZERO), m_fConstant(0.0f) {}

    // NiPlane
    //   The plane of the given normal and constant.
    constexpr NiPlane(const NiPoint3& kNormal, float fConstant)
        : m_kNormal(kNormal), m_fConstant(fConstant) {}

    // NiPlane
    //   The plane of the given normal through kPoint: constant = normal · point.
    constexpr NiPlane(const NiPoint3& kNormal, const NiPoint3& kPoint)
        : m_kNormal(kNormal), m_fConstant(kNormal.Dot(kPoint)) {}

    // GetNormal / GetConstant
    //   The plane's normal and constant.
    constexpr const NiPoint3& GetNormal() const { return m_kNormal; }
    constexpr float GetConstant() const { return m_fConstant; }

    // SetNormal / SetConstant
    //   Replace the normal or the constant.
    constexpr void SetNormal(const NiPoint3& kNormal) { m_kNormal = kNormal; }
    constexpr void SetConstant(float fConstant) { m_fConstant = fConstant; }

    // Distance
    //   Returns n · point - constant: positive or zero on the positive side.
    constexpr float Distance(const NiPoint3& kPoint) const {
        return m_kNormal.Dot(kPoint) - m_fConstant;
    }

    // operator== / operator!=
    //   Exact comparison of the four floats; any difference makes != true.
    constexpr bool operator==(const NiPlane& kPlane) const {
        return m_kNormal == kPlane.m_kNormal && m_fConstant == kPlane.m_fConstant;
    }
    constexpr bool operator!=(const NiPlane& kPlane) const { return !(*this == kPlane); }

    // LoadBinary
    //   Reads the normal (three floats) and the constant; zeros when the stream runs short.
    void LoadBinary(NiObjectStream& kStream);

    // SaveBinary
    //   Writes the normal (three floats) and the constant.
    void SaveBinary(NiObjectStream& kStream) const;

    // DebugString
    //   Returns a new text "(nx,ny,nz), constant" in %g form; the label only sizes it (its
    //   length plus 56) and is not part of the text. The caller owns it (new[]).
    char* DebugString(const char* pcLabel) const;

    NiPoint3 m_kNormal;
    float m_fConstant;
};
