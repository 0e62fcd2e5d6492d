/*
 * Adds a pull towards or along a scene object to the velocity of the live particles, and carries
 * the pull's parameters through cloning, the stream, comparison and debug output. Both update
 * paths start with PrepareUpdate, which turns the stored parameters and the object's placement
 * into a Pull. Update then runs one of eight instantiations of PullLoop, while UpdateGeneral works
 * out the same terms with its tests inside the loop. Positions are read but not changed, and the
 * elapsed time comes from the particle's own last update time, which is not written here. When
 * loading, the link is read first, then resolved, then checked after linking.
 */
#include "engine/particles/NiPSysGravityModifier.h"

#include <cmath>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiAVObject.h"
#include "engine/particles/NiPSysData.h"
#include "engine/particles/NiPSysObjectFrame.h"
#include "engine/particles/NiParticleRandom.h"
#include "engine/particles/NiParticleSystem.h"

namespace {

// The first version whose record carries the turbulence and its scale.
constexpr std::uint32_t TURBULENCE_VERSION = NiStreamVersion(10, 0, 1, 14);

// The pull per unit of Strength, and the random push per unit of turbulence x scale.
constexpr float STRENGTH_FACTOR = 1.6f;
constexpr float TURBULENCE_FACTOR = 500.0f;

// TurbulenceDraw
//   Three signed draws, x first, scaled by fTurbulence.
NiPoint3 TurbulenceDraw(float fTurbulence) {
    // The draws stand in separate statements because C++ leaves the order in which arguments are
    // evaluated open; written inside the constructor call, x, y and z could swap their draws.
    const float fX = NiSignedRandom();
    const float fY = NiSignedRandom();
    const float fZ = NiSignedRandom();
    return NiPoint3(fTurbulence * fX, fTurbulence * fY, fTurbulence * fZ);
}

// PullLoop
//   The update's formula for one force type with the decay and the turbulence on or off.
template <bool bSpherical, bool bDecay, bool bTurbulence>
void PullLoop(const NiPoint3& kCenter, const NiPoint3& kAxis, float fStrength, float fDecay,
              float fTurbulence, float fTime, const NiPoint3* pkPositions, NiParticleInfo* pkInfos,
              std::uint16_t usActive) {
    // The planar pull is the same for all particles, so it is worked out once before the loop.
    const NiPoint3 kPlanarPull = kAxis * fStrength;
    for (std::uint16_t us = 0; us < usActive; us++) {
        NiParticleInfo& kInfo = pkInfos[us];
        NiPoint3 kForce;
        float fDistance = 0.0f;
        if constexpr (bSpherical) {
            // The vector points from the particle to the centre, so a positive strength attracts
            // and a negative one repels.
            NiPoint3 kToCenter = kCenter - pkPositions[us];
            // Normalize returns the length, and 0 with a zero direction at the centre.
            fDistance = kToCenter.Normalize();
            kForce = kToCenter * fStrength;
        } else {
            // Signed distance to the plane through the centre across the axis; the decay takes its
            // absolute value, so the pull weakens alike on both sides of that plane.
            fDistance = (kCenter - pkPositions[us]).Dot(kAxis);
            kForce = kPlanarPull;
        }
        if constexpr (bDecay) {
            // With a decay of 0.1, a particle 10 units away gets exp(-1), about 0.37 of the full
            // pull.
            kForce = kForce * std::exp(-fDecay * std::fabs(fDistance));
        }
        if constexpr (bTurbulence) {
            // Added after the decay, so the random push does not fade with the distance.
            kForce += TurbulenceDraw(fTurbulence);
        }
        // The force acts as an acceleration: strength 1 gives 1.6, and 0.5 seconds since the last
        // update add 0.8 to the velocity along the pull.
        kInfo.m_kVelocity += kForce * (fTime - kInfo.m_fLastUpdate);
    }
}

using PullLoopFunction = void (*)(const NiPoint3&, const NiPoint3&, float, float, float, float,
                                  const NiPoint3*, NiParticleInfo*, std::uint16_t);

// The loops by [spherical][decay][turbulence].
constexpr PullLoopFunction PULL_LOOPS[2][2][2] = {
    {{PullLoop<false, false, false>, PullLoop<false, false, true>},
     {PullLoop<false, true, false>, PullLoop<false, true, true>}},
    {{PullLoop<true, false, false>, PullLoop<true, false, true>},
     {PullLoop<true, true, false>, PullLoop<true, true, true>}},
};

// ForceTypeName
//   The force type's name, or "Unknown".
const char* ForceTypeName(std::uint32_t uiType) {
    switch (uiType) {
    case NiPSysGravityModifier::FORCE_PLANAR:
        return "FORCE_PLANAR";
    case NiPSysGravityModifier::FORCE_SPHERICAL:
        return "FORCE_SPHERICAL";
    // LoadBinary casts the record's number without testing it, so values outside the enumeration
    // can get here.
    default:
        return "Unknown";
    }
}

} // namespace

NiPSysGravityModifier::NiPSysGravityModifier()
    : m_pkGravityObj(nullptr), m_kGravityAxis(NiPoint3::UNIT_X), m_fDecay(0.0f), m_fStrength(1.0f),
      m_eType(FORCE_PLANAR), m_fTurbulence(0.0f), m_fScale(1.0f) {}

NiPSysGravityModifier::~NiPSysGravityModifier() = default;

NiObject* NiPSysGravityModifier::CreateObject() {
    return new NiPSysGravityModifier;
}

// Writes kPull only when it returns true; the callers must not read it otherwise.
bool NiPSysGravityModifier::PrepareUpdate(const NiPSysData* pkData, Pull& kPull) const {
    if (!pkData || pkData->GetActiveVertexCount() == 0 || !m_pkGravityObj || !m_pkSystem ||
        !pkData->GetVertices() || !pkData->GetParticleInfo()) {
        return false;
    }
    // Refusing other types here lets Update index its table with one comparison and lets
    // UpdateGeneral treat whatever is not planar as spherical.
    if (m_eType != FORCE_PLANAR && m_eType != FORCE_SPHERICAL) {
        return false;
    }
    // Worked out anew at each call and not stored, so that the pull follows the current placement
    // of the object and the system.
    const NiPSysObjectFrame kFrame(*m_pkSystem, *m_pkGravityObj);
    kPull.m_kCenter = kFrame.GetCenter();
    kPull.m_kAxis = kFrame.UnitAxis(m_kGravityAxis);
    kPull.m_fStrength = m_fStrength * STRENGTH_FACTOR;
    // Turbulence 0.02 with scale 0.5 gives 0.02 x 0.5 x 500 = 5 per unit of a draw.
    kPull.m_fTurbulence = m_fScale * m_fTurbulence * TURBULENCE_FACTOR;
    return true;
}

void NiPSysGravityModifier::Update(float fTime, NiPSysData* pkData) {
    Pull kPull;
    if (!PrepareUpdate(pkData, kPull)) {
        return;
    }
    // The comparisons index the table as 0 or 1: spherical, no decay and turbulence 0.1 pick
    // [1][0][1], which is PullLoop<true, false, true>. Turbulence alone is tested, so a scale of 0
    // with a non-zero turbulence still uses up three draws per particle.
    const PullLoopFunction pfnLoop =
        PULL_LOOPS[m_eType == FORCE_SPHERICAL][m_fDecay != 0.0f][m_fTurbulence != 0.0f];
    pfnLoop(kPull.m_kCenter, kPull.m_kAxis, kPull.m_fStrength, m_fDecay, kPull.m_fTurbulence, fTime,
            pkData->GetVertices(), pkData->GetParticleInfo(), pkData->GetActiveVertexCount());
}

// A change to the formula in PullLoop has to be made here as well, or the two paths no longer give
// the same velocities.
void NiPSysGravityModifier::UpdateGeneral(float fTime, NiPSysData* pkData) {
    Pull kPull;
    if (!PrepareUpdate(pkData, kPull)) {
        return;
    }
    const NiPoint3* pkPositions = pkData->GetVertices();
    NiParticleInfo* pkInfos = pkData->GetParticleInfo();
    for (std::uint16_t us = 0; us < pkData->GetActiveVertexCount(); us++) {
        NiParticleInfo& kInfo = pkInfos[us];
        NiPoint3 kDirection;
        float fDistance = 0.0f;
        if (m_eType == FORCE_PLANAR) {
            kDirection = kPull.m_kAxis;
            fDistance = (kPull.m_kCenter - pkPositions[us]).Dot(kPull.m_kAxis);
        } else {
            kDirection = kPull.m_kCenter - pkPositions[us];
            fDistance = kDirection.Normalize();
        }
        const float fFalloff = m_fDecay != 0.0f ? std::exp(-m_fDecay * std::fabs(fDistance)) : 1.0f;
        // The draw sits inside the condition so that the shared random sequence does not advance
        // without turbulence.
        const NiPoint3 kRandom =
            m_fTurbulence != 0.0f ? TurbulenceDraw(kPull.m_fTurbulence) : NiPoint3::ZERO;
        kInfo.m_kVelocity +=
            (kDirection * kPull.m_fStrength * fFalloff + kRandom) * (fTime - kInfo.m_fLastUpdate);
    }
}

NiObject* NiPSysGravityModifier::MakeClone(NiCloneContext& kCloning) {
    NiPSysGravityModifier* pkClone = new NiPSysGravityModifier;
    CopyMembers(pkClone, kCloning);
    // For now the clone points at the original's object; FinishClone redirects it once the clones
    // exist.
    pkClone->m_pkGravityObj = m_pkGravityObj;
    pkClone->m_kGravityAxis = m_kGravityAxis;
    pkClone->m_fDecay = m_fDecay;
    pkClone->m_fStrength = m_fStrength;
    pkClone->m_eType = m_eType;
    pkClone->m_fTurbulence = m_fTurbulence;
    pkClone->m_fScale = m_fScale;
    return pkClone;
}

// Needs the clones to have been made already, since it looks up both this modifier's clone and the
// object's.
void NiPSysGravityModifier::FinishClone(NiCloneContext& kCloning) {
    NiPSysModifier::FinishClone(kCloning);
    NiPSysGravityModifier* pkClone = GetClonedObject<NiPSysGravityModifier>(kCloning, this);
    NiAVObject* pkObjectClone = GetClonedObject<NiAVObject>(kCloning, m_pkGravityObj);
    if (pkClone && pkObjectClone) {
        pkClone->m_pkGravityObj = pkObjectClone;
    }
}

void NiPSysGravityModifier::LoadBinary(NiObjectStream& kStream) {
    NiPSysModifier::LoadBinary(kStream);
    // Takes in the link ID alone; the object behind it is fetched in ResolveLinks.
    kStream.ReadLinkID();
    m_kGravityAxis.LoadBinary(kStream);
    kStream.LoadBinary(m_fDecay);
    kStream.LoadBinary(m_fStrength);
    std::uint32_t uiType = 0;
    kStream.LoadBinary(uiType);
    m_eType = static_cast<ForceType>(uiType);
    if (kStream.GetFileVersion() >= TURBULENCE_VERSION) {
        kStream.LoadBinary(m_fTurbulence);
        kStream.LoadBinary(m_fScale);
    } else {
        // Set explicitly, so that loading an older record into a modifier with other values still
        // ends with these two.
        m_fTurbulence = 0.0f;
        m_fScale = 1.0f;
    }
}

void NiPSysGravityModifier::ResolveLinks(NiObjectStream& kStream) {
    // The base class goes first, as links are taken in the order in which LoadBinary read them.
    NiPSysModifier::ResolveLinks(kStream);
    m_pkGravityObj = NiDynamicCast<NiAVObject>(kStream.GetObjectFromLinkID());
}

void NiPSysGravityModifier::AfterLink(NiObjectStream& kStream) {
    NiPSysModifier::AfterLink(kStream);
    // The pointer holds no reference, so one to an object that the load lets go would dangle. With
    // null instead, PrepareUpdate returns false and the modifier does nothing.
    if (m_pkGravityObj && !NiAVObject::IsKeptByLoad(kStream, m_pkGravityObj)) {
        m_pkGravityObj = nullptr;
    }
}

void NiPSysGravityModifier::SaveBinary(NiObjectStream& kStream) {
    NiPSysModifier::SaveBinary(kStream);
    kStream.SaveLinkID(m_pkGravityObj);
    m_kGravityAxis.SaveBinary(kStream);
    kStream.SaveBinary(m_fDecay);
    kStream.SaveBinary(m_fStrength);
    // Written as the number it holds, so an unknown type read from a record is saved unchanged.
    kStream.SaveBinary(static_cast<std::uint32_t>(m_eType));
    kStream.SaveBinary(m_fTurbulence);
    kStream.SaveBinary(m_fScale);
}

bool NiPSysGravityModifier::IsEqual(NiObject* pkObject) {
    if (!NiPSysModifier::IsEqual(pkObject)) {
        return false;
    }
    NiPSysGravityModifier* pkOther = NiDynamicCast<NiPSysGravityModifier>(pkObject);
    if (!pkOther) {
        return false;
    }
    if (m_pkGravityObj || pkOther->m_pkGravityObj) {
        if (!m_pkGravityObj || !pkOther->m_pkGravityObj ||
            !m_pkGravityObj->IsEqual(pkOther->m_pkGravityObj)) {
            return false;
        }
    }
    // Floats are compared exactly, without a tolerance, so a parameter that is NaN makes the
    // modifier unequal even to itself.
    return m_kGravityAxis == pkOther->m_kGravityAxis && m_fDecay == pkOther->m_fDecay &&
           m_fStrength == pkOther->m_fStrength && m_eType == pkOther->m_eType &&
           m_fTurbulence == pkOther->m_fTurbulence && m_fScale == pkOther->m_fScale;
}

void NiPSysGravityModifier::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiPSysModifier::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiPSysGravityModifier::ms_kTypeRecord.GetName()));
    kStrings.Add(
        NiMakeTextString("Gravity Object", m_pkGravityObj ? m_pkGravityObj->GetName() : "None"));
    kStrings.Add(m_kGravityAxis.DebugString("Gravity Axis"));
    kStrings.Add(NiMakeFloatString("Decay", m_fDecay));
    kStrings.Add(NiMakeFloatString("Strength", m_fStrength));
    kStrings.Add(NiMakeFloatString("Turbulence", m_fTurbulence));
    kStrings.Add(NiMakeFloatString("TurbulenceScale", m_fScale));
    kStrings.Add(NiMakeTextString("Force Type", ForceTypeName(m_eType)));
}
