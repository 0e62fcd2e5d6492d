/*
 * Represents a half-space by a plane with a unit normal, plus a center point that is kept and
 * streamed with it. The constructor and SetPlane both normalize what they are given, and
 * UpdateWorldData derives a world plane from a model one. Methods that take another volume check
 * its type before casting.
 */
#include "engine/collision/NiHalfSpaceBV.h"

#include "engine/core/math/NiMathStrings.h"
#include "engine/core/math/NiTransform.h"
#include "engine/core/object/NiObjectStream.h"

NiHalfSpaceBV::NiHalfSpaceBV(const NiPoint3& kCenter, const NiPoint3& kNormal)
    : m_kCenter(kCenter) {
    NiPoint3 kUnit = kNormal;
    // Normal (0, 0, 2) and center (0, 0, 5) have length 2 and dot product 10, giving unit normal
    // (0, 0, 1) and constant 5.
    const float fLength = kUnit.Normalize();
    // A zero normal gives a zero plane rather than a division by zero.
    m_kPlane = NiPlane(kUnit, fLength > 0.0f ? kNormal.Dot(kCenter) / fLength : 0.0f);
}

// Must read in the order SaveBinary writes: base, plane, center.
void NiHalfSpaceBV::LoadBinary(NiObjectStream& kStream) {
    NiBoundingVolume::LoadBinary(kStream);
    m_kPlane.LoadBinary(kStream);
    m_kCenter.LoadBinary(kStream);
}

void NiHalfSpaceBV::SaveBinary(NiObjectStream& kStream) {
    NiBoundingVolume::SaveBinary(kStream);
    m_kPlane.SaveBinary(kStream);
    m_kCenter.SaveBinary(kStream);
}

NiHalfSpaceBV::~NiHalfSpaceBV() = default;

std::int32_t NiHalfSpaceBV::GetType() const {
    return HALFSPACE_BV;
}

void NiHalfSpaceBV::UpdateWorldData(const NiBoundingVolume& kModel, const NiTransform& kWorld) {
    if (kModel.GetType() != HALFSPACE_BV) {
        return;
    }
    const NiPlane& kModelPlane = static_cast<const NiHalfSpaceBV&>(kModel).m_kPlane;
    // A model point is scaled, rotated and then moved, so the constant is scaled and gains the
    // translation along the turned normal: constant 5, scale 2 and a shift of 3 along it give 3 +
    // 10 = 13.
    const NiPoint3 kNormal = kWorld.m_kRotate.TimesPoint(kModelPlane.GetNormal());
    m_kPlane = NiPlane(kNormal, kNormal.Dot(kWorld.m_kTranslate) +
                                    kWorld.m_fScale * kModelPlane.GetConstant());
}

NiBoundingVolume* NiHalfSpaceBV::Create() const {
    return new NiHalfSpaceBV;
}

NiBoundingVolume* NiHalfSpaceBV::Clone() const {
    NiHalfSpaceBV* pkClone = new NiHalfSpaceBV(m_kCenter);
    // Replaces the plane the constructor derived from the center.
    pkClone->SetPlane(m_kPlane);
    return pkClone;
}

void NiHalfSpaceBV::Copy(const NiBoundingVolume& kOther) {
    if (kOther.GetType() == HALFSPACE_BV) {
        SetPlane(static_cast<const NiHalfSpaceBV&>(kOther).m_kPlane);
    }
}

bool NiHalfSpaceBV::operator==(const NiBoundingVolume& kOther) const {
    return kOther.GetType() == HALFSPACE_BV &&
           m_kPlane == static_cast<const NiHalfSpaceBV&>(kOther).m_kPlane;
}

void NiHalfSpaceBV::AddViewerStrings(const char* pcLabel, NiPtrArray<char*>& kStrings) const {
    // The 16 covers the 15 characters of " = HALFSPACE_BV" and the terminator, so it must change
    // with the text.
    kStrings.Add(
        NiMakeSizedString(NiLabelLength(pcLabel) + 16, "%s = HALFSPACE_BV", NiLabelText(pcLabel)));
}

NiBoundingVolume* NiHalfSpaceBV::CreateFromStream(NiObjectStream& kStream) {
    NiHalfSpaceBV* pkHalfSpace = new NiHalfSpaceBV;
    pkHalfSpace->LoadBinary(kStream);
    return pkHalfSpace;
}

void NiHalfSpaceBV::SetPlane(const NiPlane& kPlane) {
    // Normal and constant are divided by the same length, which leaves the plane where it was: (0,
    // 3, 0) with 6 becomes (0, 1, 0) with 2.
    NiPoint3 kNormal = kPlane.GetNormal();
    const float fLength = kNormal.Normalize();
    // A zero normal gives a zero plane rather than a division by zero.
    m_kPlane = NiPlane(kNormal, fLength > 0.0f ? kPlane.GetConstant() / fLength : 0.0f);
}
