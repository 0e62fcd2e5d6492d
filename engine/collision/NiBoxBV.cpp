/*
 * Adapts an NiBox to the bounding volume interface, leaving the geometry and the fifteen values to
 * the box. The type number guards the downcasts: UpdateWorldData, Copy and operator== compare it
 * before casting the other volume.
 */
#include "engine/collision/NiBoxBV.h"

#include "engine/core/math/NiMathStrings.h"
#include "engine/core/object/NiObjectStream.h"

NiBoxBV::NiBoxBV() = default;

NiBoxBV::NiBoxBV(const NiPoint3& kExtents, const NiPoint3& kCenter, const NiPoint3& kAxis0,
                 const NiPoint3& kAxis1, const NiPoint3& kAxis2) {
    m_kBox.m_kCenter = kCenter;
    m_kBox.m_akAxis[0] = kAxis0;
    m_kBox.m_akAxis[1] = kAxis1;
    m_kBox.m_akAxis[2] = kAxis2;
    m_kBox.m_afExtent[0] = kExtents.x;
    m_kBox.m_afExtent[1] = kExtents.y;
    m_kBox.m_afExtent[2] = kExtents.z;
}

void NiBoxBV::LoadBinary(NiObjectStream& kStream) {
    // The base reads nothing; the type number must already be consumed, or the box's floats would
    // start four bytes early.
    NiBoundingVolume::LoadBinary(kStream);
    m_kBox.LoadBinary(kStream);
}

void NiBoxBV::SaveBinary(NiObjectStream& kStream) {
    // The base call must come first, because it writes the type number by which a reader picks the
    // kind.
    NiBoundingVolume::SaveBinary(kStream);
    m_kBox.SaveBinary(kStream);
}

NiBoxBV::~NiBoxBV() = default;

std::int32_t NiBoxBV::GetType() const {
    return BOX_BV;
}

void NiBoxBV::UpdateWorldData(const NiBoundingVolume& kModel, const NiTransform& kWorld) {
    if (kModel.GetType() == BOX_BV) {
        m_kBox.Transform(static_cast<const NiBoxBV&>(kModel).m_kBox, kWorld);
    }
}

NiBoundingVolume* NiBoxBV::Create() const {
    return new NiBoxBV;
}

NiBoundingVolume* NiBoxBV::Clone() const {
    return new NiBoxBV(*this);
}

void NiBoxBV::Copy(const NiBoundingVolume& kOther) {
    if (kOther.GetType() == BOX_BV) {
        m_kBox = static_cast<const NiBoxBV&>(kOther).m_kBox;
    }
}

bool NiBoxBV::operator==(const NiBoundingVolume& kOther) const {
    // The type check must stay on the left: the cast is evaluated only once it holds.
    return kOther.GetType() == BOX_BV && m_kBox == static_cast<const NiBoxBV&>(kOther).m_kBox;
}

void NiBoxBV::AddViewerStrings(const char* pcLabel, NiPtrArray<char*>& kStrings) const {
    // The 10 covers the nine characters of " = BOX_BV" and the terminator, so it has to change
    // with the text.
    kStrings.Add(
        NiMakeSizedString(NiLabelLength(pcLabel) + 10, "%s = BOX_BV", NiLabelText(pcLabel)));
}

NiBoundingVolume* NiBoxBV::CreateFromStream(NiObjectStream& kStream) {
    NiBoxBV* pkBox = new NiBoxBV;
    pkBox->LoadBinary(kStream);
    return pkBox;
}
