/*
 * Implements the sphere bounding volume: a centre and radius that can be placed in the world from
 * a model-space sphere, copied, compared, streamed and described as text. Methods taking a general
 * volume check its type before casting, so another kind of volume changes nothing and compares
 * unequal.
 */
#include "engine/collision/NiSphereBV.h"

#include <cmath>

#include "engine/core/math/NiMathStrings.h"
#include "engine/core/math/NiTransform.h"
#include "engine/core/object/NiObjectStream.h"

NiSphereBV::NiSphereBV(float fRadius, const NiPoint3& kCenter)
    : m_kCenter(kCenter), m_fRadius(fRadius) {}

// Reads base data, centre, then radius, the order SaveBinary writes; change both together.
void NiSphereBV::LoadBinary(NiObjectStream& kStream) {
    NiBoundingVolume::LoadBinary(kStream);
    m_kCenter.LoadBinary(kStream);
    kStream.LoadBinary(m_fRadius);
}

void NiSphereBV::SaveBinary(NiObjectStream& kStream) {
    NiBoundingVolume::SaveBinary(kStream);
    m_kCenter.SaveBinary(kStream);
    kStream.SaveBinary(m_fRadius);
}

NiSphereBV::~NiSphereBV() = default;

std::int32_t NiSphereBV::GetType() const {
    return SPHERE_BV;
}

void NiSphereBV::UpdateWorldData(const NiBoundingVolume& kModel, const NiTransform& kWorld) {
    if (kModel.GetType() != SPHERE_BV) {
        return;
    }
    const NiSphereBV& kSphere = static_cast<const NiSphereBV&>(kModel);
    // Computed from the model sphere rather than this one's old values, so repeated updates do not
    // accumulate. With scale 2, no rotation and translation (0, 0, 5), centre (1, 0, 0) and radius
    // 3 become (2, 0, 5) and 6.
    m_kCenter =
        kWorld.m_fScale * kWorld.m_kRotate.TimesPoint(kSphere.m_kCenter) + kWorld.m_kTranslate;
    m_fRadius = kWorld.m_fScale * kSphere.m_fRadius;
}

NiBoundingVolume* NiSphereBV::Create() const {
    return new NiSphereBV;
}

NiBoundingVolume* NiSphereBV::Clone() const {
    return new NiSphereBV(*this);
}

void NiSphereBV::Copy(const NiBoundingVolume& kOther) {
    if (kOther.GetType() == SPHERE_BV) {
        const NiSphereBV& kSphere = static_cast<const NiSphereBV&>(kOther);
        m_kCenter = kSphere.m_kCenter;
        m_fRadius = kSphere.m_fRadius;
    }
}

bool NiSphereBV::operator==(const NiBoundingVolume& kOther) const {
    if (kOther.GetType() != SPHERE_BV) {
        return false;
    }
    const NiSphereBV& kSphere = static_cast<const NiSphereBV&>(kOther);
    return m_kCenter == kSphere.m_kCenter && m_fRadius == kSphere.m_fRadius;
}

void NiSphereBV::AddViewerStrings(const char* pcLabel, NiPtrArray<char*>& kStrings) const {
    // The 13 covers the 12 characters of " = SPHERE_BV" and the terminator.
    kStrings.Add(
        NiMakeSizedString(NiLabelLength(pcLabel) + 13, "%s = SPHERE_BV", NiLabelText(pcLabel)));
    kStrings.Add(m_kCenter.DebugString("     center"));
    // Shown cut to hundredths.
    const float fShown = std::trunc(m_fRadius * 100.0f) * 0.01f;
    // For example, 2.349 is shown as 2.34, not rounded to 2.35.
    kStrings.Add(NiMakeSizedString(64, "     radius = %g", static_cast<double>(fShown)));
}

NiBoundingVolume* NiSphereBV::CreateFromStream(NiObjectStream& kStream) {
    NiSphereBV* pkSphere = new NiSphereBV;
    pkSphere->LoadBinary(kStream);
    return pkSphere;
}

// The old layout holds three points and three floats, of which the first point is the centre and
// the last float the radius. The rest must still be read to leave the stream at the next item.
// Unlike CreateFromStream, no base-class data is read.
NiBoundingVolume* NiSphereBV::CreateFromOldStream(NiObjectStream& kStream) {
    NiPoint3 akPoints[3];
    for (NiPoint3& kPoint : akPoints) {
        kPoint.LoadBinary(kStream);
    }
    float afValues[3] = {};
    kStream.LoadBinary(afValues, 3);
    return new NiSphereBV(afValues[2], akPoints[0]);
}
