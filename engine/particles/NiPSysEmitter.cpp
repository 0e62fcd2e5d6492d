/*
 * Turns a list of ages into new particles, written into slots claimed from the system's
 * NiPSysData. For each accepted age, EmitParticles draws the random values, fills the record, lets
 * the derived shape place the particle, fills the optional arrays and then passes the slot to the
 * system. The claimed slots lie behind the live ones, so loops over the live count do not see
 * these particles until ResolveAddedParticles has run. The other methods copy, stream, compare and
 * print the emission parameters.
 */
#include "engine/particles/NiPSysEmitter.h"

#include <cmath>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/particles/NiPSysData.h"
#include "engine/particles/NiParticleRandom.h"
#include "engine/particles/NiParticleSystem.h"

namespace {

// The first version whose emitter record carries the radius variation.
constexpr std::uint32_t RADIUS_VARIATION_VERSION = NiStreamVersion(10, 3, 0, 2);

} // namespace

// With life span and variation both 0, EmitParticles accepts only ages that are not above 0.
NiPSysEmitter::NiPSysEmitter()
    : m_fSpeed(0.0f), m_fSpeedVar(0.0f), m_fDeclination(0.0f), m_fDeclinationVar(0.0f),
      m_fPlanarAngle(0.0f), m_fPlanarAngleVar(0.0f), m_kInitialColor(1.0f, 1.0f, 1.0f, 1.0f),
      m_fInitialRadius(1.0f), m_fRadiusVar(0.0f), m_fLifeSpan(0.0f), m_fLifeSpanVar(0.0f) {}

NiPSysEmitter::~NiPSysEmitter() = default;

void NiPSysEmitter::Update(float /*fTime*/, NiPSysData* /*pkData*/) {}

void NiPSysEmitter::EmitParticles(float fTime, std::uint16_t usCount, const float* pfAges) {
    NiPSysData* pkData = m_pkSystem ? m_pkSystem->GetPSysData() : nullptr;
    if (!pkData || !pfAges) {
        return;
    }
    // Both pointers are kept for the whole loop, which works because AddParticle claims slots
    // within arrays already sized to the capacity.
    NiParticleInfo* pkInfos = pkData->GetParticleInfo();
    NiPoint3* pkPositions = pkData->GetVertices();
    if (!pkInfos || !pkPositions) {
        return;
    }

    for (std::uint16_t us = 0; us < usCount; us++) {
        const float fAge = pfAges[us];
        // Life span 4 with variation 2 gives 3 to 5. A variation more than twice the life span can
        // give a negative result, which rejects even a particle of age 0.
        const float fLife = (NiUnitRandom() - 0.5f) * m_fLifeSpanVar + m_fLifeSpan;
        // Tested before a slot is claimed, since a claimed slot becomes live at the next resolve
        // and must be filled. A rejected particle has still used one random draw.
        if (fAge > fLife) {
            continue;
        }
        const std::uint16_t usSlot = pkData->AddParticle();
        // The rest of the ages are dropped; the particles already made stay pending.
        if (usSlot == NiPSysData::NO_ROOM) {
            return;
        }

        // Speed 10 with variation 4 gives 8 to 12, while declination 0.5 with variation 0.2 gives
        // 0.3 to 0.7. Reordering the draws would change the particles that a given generator state
        // produces.
        const float fSpeed = (NiUnitRandom() - 0.5f) * m_fSpeedVar + m_fSpeed;
        const float fDeclination = NiSignedRandom() * m_fDeclinationVar + m_fDeclination;
        const float fPlanar = NiSignedRandom() * m_fPlanarAngleVar + m_fPlanarAngle;
        const float fSinDeclination = std::sin(fDeclination);

        NiParticleInfo& kInfo = pkInfos[usSlot];
        kInfo.m_usGeneration = 0;
        // A unit direction in spherical form, times the speed. Declination 0 gives (0, 0, 1)
        // whatever the planar angle; a declination of a quarter turn with planar angle 0 gives (1,
        // 0, 0).
        kInfo.m_kVelocity = NiPoint3(std::cos(fPlanar) * fSinDeclination,
                                     std::sin(fPlanar) * fSinDeclination, std::cos(fDeclination)) *
                            fSpeed;
        kInfo.m_fAge = fAge;
        kInfo.m_fLifeSpan = fLife;

        // Comes after the velocity, age and life span because the shape turns that velocity.
        // Colour, radius, size and last update are not yet written for this slot, so a shape
        // cannot rely on them.
        ComputeInitialPositionAndVelocity(&pkPositions[usSlot], &kInfo);

        if (NiColorRGBA* pkColors = pkData->GetColors()) {
            pkColors[usSlot] = m_kInitialColor;
        }
        // The radius draw happens only when the data keeps radii, so data without them uses one
        // draw fewer per particle. Radius 1 with variation 0.25 gives 0.75 to 1.25.
        if (float* pfRadii = pkData->GetRadii()) {
            pfRadii[usSlot] = NiSignedRandom() * m_fRadiusVar + m_fInitialRadius;
        }
        if (float* pfSizes = pkData->GetSizes()) {
            pfSizes[usSlot] = 1.0f;
        }
        // This is the moment of birth: at fTime 10 and age 0.25 it is 9.75. A modifier that
        // measures time from the last update then covers the particle's whole life so far.
        kInfo.m_fLastUpdate = fTime - fAge;
        // Comes last, so that the modifiers reached through this call find a completely filled
        // slot.
        m_pkSystem->InitializeNewParticle(usSlot);
    }
}

// A parameter added to this class needs a line here as well as in the load, save and comparison
// methods, or clones would keep the constructor's value.
void NiPSysEmitter::CopyMembers(NiPSysEmitter* pkClone, NiCloneContext& kCloning) {
    NiPSysModifier::CopyMembers(pkClone, kCloning);
    pkClone->m_fSpeed = m_fSpeed;
    pkClone->m_fSpeedVar = m_fSpeedVar;
    pkClone->m_fDeclination = m_fDeclination;
    pkClone->m_fDeclinationVar = m_fDeclinationVar;
    pkClone->m_fPlanarAngle = m_fPlanarAngle;
    pkClone->m_fPlanarAngleVar = m_fPlanarAngleVar;
    pkClone->m_kInitialColor = m_kInitialColor;
    pkClone->m_fInitialRadius = m_fInitialRadius;
    pkClone->m_fRadiusVar = m_fRadiusVar;
    pkClone->m_fLifeSpan = m_fLifeSpan;
    pkClone->m_fLifeSpanVar = m_fLifeSpanVar;
}

void NiPSysEmitter::LoadBinary(NiObjectStream& kStream) {
    NiPSysModifier::LoadBinary(kStream);
    kStream.LoadBinary(m_fSpeed);
    kStream.LoadBinary(m_fSpeedVar);
    kStream.LoadBinary(m_fDeclination);
    kStream.LoadBinary(m_fDeclinationVar);
    kStream.LoadBinary(m_fPlanarAngle);
    kStream.LoadBinary(m_fPlanarAngleVar);
    m_kInitialColor.LoadBinary(kStream);
    kStream.LoadBinary(m_fInitialRadius);
    // In older records the life span directly follows the initial radius. Reading a variation
    // there would take the life span for it and shift every later value by one float.
    if (kStream.GetFileVersion() >= RADIUS_VARIATION_VERSION) {
        kStream.LoadBinary(m_fRadiusVar);
    } else {
        m_fRadiusVar = 0.0f;
    }
    kStream.LoadBinary(m_fLifeSpan);
    kStream.LoadBinary(m_fLifeSpanVar);
}

void NiPSysEmitter::SaveBinary(NiObjectStream& kStream) {
    NiPSysModifier::SaveBinary(kStream);
    kStream.SaveBinary(m_fSpeed);
    kStream.SaveBinary(m_fSpeedVar);
    kStream.SaveBinary(m_fDeclination);
    kStream.SaveBinary(m_fDeclinationVar);
    kStream.SaveBinary(m_fPlanarAngle);
    kStream.SaveBinary(m_fPlanarAngleVar);
    m_kInitialColor.SaveBinary(kStream);
    kStream.SaveBinary(m_fInitialRadius);
    // Written without a version test, so the saved record has the layout that LoadBinary expects
    // from RADIUS_VARIATION_VERSION on.
    kStream.SaveBinary(m_fRadiusVar);
    kStream.SaveBinary(m_fLifeSpan);
    kStream.SaveBinary(m_fLifeSpanVar);
}

bool NiPSysEmitter::IsEqual(NiObject* pkObject) {
    if (!NiPSysModifier::IsEqual(pkObject)) {
        return false;
    }
    NiPSysEmitter* pkOther = NiDynamicCast<NiPSysEmitter>(pkObject);
    // The floats are compared exactly, with no tolerance, so a NaN parameter makes an emitter
    // unequal even to itself.
    return pkOther && m_fSpeed == pkOther->m_fSpeed && m_fSpeedVar == pkOther->m_fSpeedVar &&
           m_fDeclination == pkOther->m_fDeclination &&
           m_fDeclinationVar == pkOther->m_fDeclinationVar &&
           m_fPlanarAngle == pkOther->m_fPlanarAngle &&
           m_fPlanarAngleVar == pkOther->m_fPlanarAngleVar &&
           m_kInitialColor == pkOther->m_kInitialColor &&
           m_fInitialRadius == pkOther->m_fInitialRadius && m_fRadiusVar == pkOther->m_fRadiusVar &&
           m_fLifeSpan == pkOther->m_fLifeSpan && m_fLifeSpanVar == pkOther->m_fLifeSpanVar;
}

void NiPSysEmitter::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiPSysModifier::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiPSysEmitter::ms_kTypeRecord.GetName()));
    kStrings.Add(NiMakeFloatString("Speed", m_fSpeed));
    kStrings.Add(NiMakeFloatString("Speed Variation", m_fSpeedVar));
    kStrings.Add(NiMakeFloatString("Declination", m_fDeclination));
    kStrings.Add(NiMakeFloatString("Declination Variation", m_fDeclinationVar));
    kStrings.Add(NiMakeFloatString("Planar Angle", m_fPlanarAngle));
    kStrings.Add(NiMakeFloatString("Planar Angle Variation", m_fPlanarAngleVar));
    kStrings.Add(m_kInitialColor.DebugString("Initial Color"));
    kStrings.Add(NiMakeFloatString("Initial Radius", m_fInitialRadius));
    kStrings.Add(NiMakeFloatString("Radius Variation", m_fRadiusVar));
    kStrings.Add(NiMakeFloatString("Life Span", m_fLifeSpan));
    kStrings.Add(NiMakeFloatString("Life Span Variation", m_fLifeSpanVar));
}
