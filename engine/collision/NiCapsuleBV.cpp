/*
 * Keeps a capsule as centre, axis, extent and radius and derives from them the segment that the
 * distance tests read. Each method that changes these values ends with UpdateSegment, so the
 * segment stays in step with them; a new setter has to do the same. The radius has one copy,
 * inside the derived capsule, and must be written before the segment is worked out.
 */
#include "engine/collision/NiCapsuleBV.h"

#include "engine/core/math/NiMathStrings.h"
#include "engine/core/math/NiTransform.h"
#include "engine/core/object/NiObjectStream.h"

NiCapsuleBV::NiCapsuleBV(float fRadius, float fExtent, const NiPoint3& kCenter,
                         const NiPoint3& kAxis)
    : m_kCenter(kCenter), m_kAxis(kAxis), m_fExtent(fExtent) {
    m_kCapsule.m_fRadius = fRadius;
    UpdateSegment();
}

void NiCapsuleBV::LoadBinary(NiObjectStream& kStream) {
    NiBoundingVolume::LoadBinary(kStream);
    m_kCenter.LoadBinary(kStream);
    m_kAxis.LoadBinary(kStream);
    kStream.LoadBinary(m_fExtent);
    kStream.LoadBinary(m_kCapsule.m_fRadius);
    // The segment is not in the stream, so it is rebuilt here, once all the values it depends on
    // have been read in SaveBinary's order.
    UpdateSegment();
}

void NiCapsuleBV::SaveBinary(NiObjectStream& kStream) {
    NiBoundingVolume::SaveBinary(kStream);
    m_kCenter.SaveBinary(kStream);
    m_kAxis.SaveBinary(kStream);
    kStream.SaveBinary(m_fExtent);
    kStream.SaveBinary(m_kCapsule.m_fRadius);
}

NiCapsuleBV::~NiCapsuleBV() = default;

std::int32_t NiCapsuleBV::GetType() const {
    return CAPSULE_BV;
}

void NiCapsuleBV::UpdateWorldData(const NiBoundingVolume& kModel, const NiTransform& kWorld) {
    if (kModel.GetType() != CAPSULE_BV) {
        return;
    }
    const NiCapsuleBV& kCapsule = static_cast<const NiCapsuleBV&>(kModel);
    m_kCenter =
        kWorld.m_fScale * kWorld.m_kRotate.TimesPoint(kCapsule.m_kCenter) + kWorld.m_kTranslate;
    // The axis is turned but not scaled: the scale goes into extent and radius, and UpdateSegment
    // multiplies their difference by the axis, so scaling it too would count the scale twice.
    m_kAxis = kWorld.m_kRotate.TimesPoint(kCapsule.m_kAxis);
    m_fExtent = kWorld.m_fScale * kCapsule.m_fExtent;
    m_kCapsule.m_fRadius = kWorld.m_fScale * kCapsule.m_kCapsule.m_fRadius;
    UpdateSegment();
}

NiBoundingVolume* NiCapsuleBV::Create() const {
    return new NiCapsuleBV;
}

NiBoundingVolume* NiCapsuleBV::Clone() const {
    return new NiCapsuleBV(*this);
}

void NiCapsuleBV::Copy(const NiBoundingVolume& kOther) {
    if (kOther.GetType() != CAPSULE_BV) {
        return;
    }
    const NiCapsuleBV& kCapsule = static_cast<const NiCapsuleBV&>(kOther);
    m_kCenter = kCapsule.m_kCenter;
    m_kAxis = kCapsule.m_kAxis;
    m_fExtent = kCapsule.m_fExtent;
    m_kCapsule.m_fRadius = kCapsule.m_kCapsule.m_fRadius;
    UpdateSegment();
}

bool NiCapsuleBV::operator==(const NiBoundingVolume& kOther) const {
    // Compares the derived capsule, so two capsules with extent equal to radius and the same
    // centre are equal whatever their axes.
    return kOther.GetType() == CAPSULE_BV &&
           m_kCapsule == static_cast<const NiCapsuleBV&>(kOther).m_kCapsule;
}

void NiCapsuleBV::AddViewerStrings(const char* pcLabel, NiPtrArray<char*>& kStrings) const {
    kStrings.Add(
        NiMakeSizedString(NiLabelLength(pcLabel) + 14, "%s = CAPSULE_BV", NiLabelText(pcLabel)));
}

NiBoundingVolume* NiCapsuleBV::CreateFromStream(NiObjectStream& kStream) {
    NiCapsuleBV* pkCapsule = new NiCapsuleBV;
    pkCapsule->LoadBinary(kStream);
    return pkCapsule;
}

void NiCapsuleBV::UpdateSegment() {
    // With extent 3, radius 1, centre (0, 0, 0) and axis x, half is 2: the segment starts at (-2,
    // 0, 0) with direction (4, 0, 0), and the caps end at x = -3 and 3.
    const float fHalf = m_fExtent - m_kCapsule.m_fRadius;
    m_kCapsule.m_kSegment.m_kOrigin = m_kCenter - m_kAxis * fHalf;
    m_kCapsule.m_kSegment.m_kDirection = m_kAxis * (2.0f * fHalf);
}
