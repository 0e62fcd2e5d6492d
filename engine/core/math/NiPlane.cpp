/*
 * Formats a plane as text and streams it as its normal followed by its constant, the same order
 * both ways.
 */
#include "engine/core/math/NiPlane.h"

#include "engine/core/math/NiMathStrings.h"
#include "engine/core/object/NiObjectStream.h"

char* NiPlane::DebugString(const char* pcLabel) const {
    // A null label counts as length 0, leaving 56 bytes: at most 55 characters and the terminator.
    return NiMakeSizedString(NiLabelLength(pcLabel) + 56, "(%g,%g,%g), %g",
                             static_cast<double>(m_kNormal.x), static_cast<double>(m_kNormal.y),
                             static_cast<double>(m_kNormal.z), static_cast<double>(m_fConstant));
}

void NiPlane::LoadBinary(NiObjectStream& kStream) {
    m_kNormal.LoadBinary(kStream);
    kStream.LoadBinary(m_fConstant);
}

void NiPlane::SaveBinary(NiObjectStream& kStream) const {
    m_kNormal.SaveBinary(kStream);
    kStream.SaveBinary(m_fConstant);
}
