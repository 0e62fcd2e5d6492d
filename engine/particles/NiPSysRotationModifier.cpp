/*
 * Gives new particles a spin axis, angle and speed, and then advances the angles of live particles
 * over time. Initialize writes the per-particle arrays in the particle data, and Update reads the
 * speeds and rewrites the angles. The time step is measured from each particle's last-update
 * stamp, so this modifier has to run before whatever moves that stamp forward. For files older
 * than the variation fields, AfterLink fills in the speeds from the single initial speed.
 */
#include "engine/particles/NiPSysRotationModifier.h"

#include <cmath>

#include "engine/core/math/NiMath.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/particles/NiPSysData.h"
#include "engine/particles/NiParticleRandom.h"
#include "engine/particles/NiParticleSystem.h"

namespace {

// The first version whose record carries the variations, the initial angle and the sign.
constexpr std::uint32_t VARIATIONS_VERSION = NiStreamVersion(20, 0, 0, 2);

// Above this an angle starts again at 0 rather than being wrapped turn by turn.
constexpr float RESET_ANGLE = 10.0f * NI_PI;

} // namespace

NiPSysRotationModifier::NiPSysRotationModifier()
    : m_fInitialRotSpeed(0.0f), m_fInitialRotSpeedVar(0.0f), m_fInitialRotAngle(0.0f),
      m_fInitialRotAngleVar(0.0f), m_kInitialAxis(NiPoint3::UNIT_X), m_bRandomInitialAxis(true),
      m_bRandomRotSpeedSign(false) {}

NiPSysRotationModifier::~NiPSysRotationModifier() = default;

NiObject* NiPSysRotationModifier::CreateObject() {
    return new NiPSysRotationModifier;
}

void NiPSysRotationModifier::Update(float fTime, NiPSysData* pkData) {
    float* pfAngles = pkData->GetRotationAngles();
    const float* pfSpeeds = pkData->GetRotationSpeeds();
    const NiParticleInfo* pkInfo = pkData->GetParticleInfo();
    // The rotation arrays may be absent from the particle data, in which case there is nothing to
    // turn.
    if (!pfAngles || !pfSpeeds || !pkInfo) {
        return;
    }
    const std::uint16_t usActive = pkData->GetActiveVertexCount();
    for (std::uint16_t us = 0; us < usActive; us++) {
        float fAngle = pfAngles[us] + (fTime - pkInfo[us].m_fLastUpdate) * pfSpeeds[us];
        // Limits the loop below to a few turns after a long time step. The bound is about 31.4: an
        // angle of 40 becomes 0, while 7 loses one turn and becomes about 0.717.
        if (fAngle > RESET_ANGLE) {
            fAngle = 0.0f;
        } else {
            while (fAngle > NI_TWO_PI) {
                fAngle -= NI_TWO_PI;
            }
        }
        // The last-update stamp is left alone here, so a second call with the same time would add
        // the same turn again.
        pfAngles[us] = fAngle;
    }
}

// Each array is tested on its own before it is written, since the particle data need not have all
// of them.
void NiPSysRotationModifier::Initialize(NiPSysData* pkData, std::uint16_t usParticle) {
    if (usParticle >= pkData->GetVertexCount()) {
        return;
    }
    if (NiPoint3* pkAxes = pkData->GetRotationAxes()) {
        if (m_bRandomInitialAxis) {
            const float fZ = std::cos(NI_PI * NiUnitRandom());
            // Choosing the radius from z makes the axis unit length without normalizing. Random
            // values of 0.5 and 0.25 give z = 0, radius 1 and a quarter turn, which is about (0,
            // 1, 0).
            const float fRho = std::sqrt(1.0f - fZ * fZ);
            const float fPhi = NI_TWO_PI * NiUnitRandom();
            pkAxes[usParticle] = NiPoint3(fRho * std::cos(fPhi), fRho * std::sin(fPhi), fZ);
        } else {
            // The fixed axis is copied as it stands, with no normalizing.
            pkAxes[usParticle] = m_kInitialAxis;
        }
    }
    if (float* pfAngles = pkData->GetRotationAngles()) {
        // The variation is scaled by a signed random number: an angle of 1 with variation 0.4 and
        // a draw of -0.5 gives 0.8.
        pfAngles[usParticle] = m_fInitialRotAngle + NiSignedRandom() * m_fInitialRotAngleVar;
        float fSpeed = m_fInitialRotSpeed + NiSignedRandom() * m_fInitialRotSpeedVar;
        // The sign is turned after the variation is added, so the whole speed changes direction.
        // The extra random number is drawn only when the flag is set, so the flag also shifts the
        // numbers later calls receive.
        if (m_bRandomRotSpeedSign && NiUnitRandom() <= 0.5f) {
            fSpeed = -fSpeed;
        }
        if (float* pfSpeeds = pkData->GetRotationSpeeds()) {
            pfSpeeds[usParticle] = fSpeed;
        }
    }
}

void NiPSysRotationModifier::AfterLink(NiObjectStream& kStream) {
    NiPSysModifier::AfterLink(kStream);
    // Newer files are left as they are, so speeds that differ between particles are not
    // overwritten. The system pointer is needed to reach the data, hence the wait until links are
    // resolved.
    if (kStream.GetFileVersion() >= VARIATIONS_VERSION || !m_pkSystem) {
        return;
    }
    NiPSysData* pkData = m_pkSystem->GetPSysData();
    float* pfSpeeds = pkData ? pkData->GetRotationSpeeds() : nullptr;
    if (!pfSpeeds) {
        return;
    }
    const std::uint16_t usActive = pkData->GetActiveVertexCount();
    // Only live particles are filled; those added later get their speed from Initialize.
    for (std::uint16_t us = 0; us < usActive; us++) {
        pfSpeeds[us] = m_fInitialRotSpeed;
    }
}

// Copies the settings only; angles, speeds and axes belong to the particle data, not to the
// modifier.
NiObject* NiPSysRotationModifier::MakeClone(NiCloneContext& kCloning) {
    NiPSysRotationModifier* pkClone = new NiPSysRotationModifier;
    CopyMembers(pkClone, kCloning);
    pkClone->m_fInitialRotSpeed = m_fInitialRotSpeed;
    pkClone->m_fInitialRotSpeedVar = m_fInitialRotSpeedVar;
    pkClone->m_fInitialRotAngle = m_fInitialRotAngle;
    pkClone->m_fInitialRotAngleVar = m_fInitialRotAngleVar;
    pkClone->m_kInitialAxis = m_kInitialAxis;
    pkClone->m_bRandomInitialAxis = m_bRandomInitialAxis;
    pkClone->m_bRandomRotSpeedSign = m_bRandomRotSpeedSign;
    return pkClone;
}

void NiPSysRotationModifier::LoadBinary(NiObjectStream& kStream) {
    NiPSysModifier::LoadBinary(kStream);
    kStream.LoadBinary(m_fInitialRotSpeed);
    // Older records go straight from the speed to the random-axis flag. Reading these fields from
    // them would shift the rest of the record, so the members keep the values they had.
    if (kStream.GetFileVersion() >= VARIATIONS_VERSION) {
        kStream.LoadBinary(m_fInitialRotSpeedVar);
        kStream.LoadBinary(m_fInitialRotAngle);
        kStream.LoadBinary(m_fInitialRotAngleVar);
        kStream.LoadBool(m_bRandomRotSpeedSign);
    }
    kStream.LoadBool(m_bRandomInitialAxis);
    m_kInitialAxis.LoadBinary(kStream);
}

// Writes the full layout with no version test. The sign flag comes before the random-axis flag,
// the order LoadBinary reads them in.
void NiPSysRotationModifier::SaveBinary(NiObjectStream& kStream) {
    NiPSysModifier::SaveBinary(kStream);
    kStream.SaveBinary(m_fInitialRotSpeed);
    kStream.SaveBinary(m_fInitialRotSpeedVar);
    kStream.SaveBinary(m_fInitialRotAngle);
    kStream.SaveBinary(m_fInitialRotAngleVar);
    kStream.SaveBool(m_bRandomRotSpeedSign);
    kStream.SaveBool(m_bRandomInitialAxis);
    m_kInitialAxis.SaveBinary(kStream);
}

bool NiPSysRotationModifier::IsEqual(NiObject* pkObject) {
    if (!NiPSysModifier::IsEqual(pkObject)) {
        return false;
    }
    NiPSysRotationModifier* pkOther = NiDynamicCast<NiPSysRotationModifier>(pkObject);
    // Floats are compared exactly, so even a rounding difference makes two modifiers unequal. The
    // initial axis counts even when random axes are on and it is not used.
    return pkOther && m_fInitialRotSpeed == pkOther->m_fInitialRotSpeed &&
           m_fInitialRotSpeedVar == pkOther->m_fInitialRotSpeedVar &&
           m_fInitialRotAngle == pkOther->m_fInitialRotAngle &&
           m_fInitialRotAngleVar == pkOther->m_fInitialRotAngleVar &&
           m_kInitialAxis == pkOther->m_kInitialAxis &&
           m_bRandomInitialAxis == pkOther->m_bRandomInitialAxis &&
           m_bRandomRotSpeedSign == pkOther->m_bRandomRotSpeedSign;
}

void NiPSysRotationModifier::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiPSysModifier::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiPSysRotationModifier::ms_kTypeRecord.GetName()));
    kStrings.Add(NiMakeFloatString("Initial Rotation Speed", m_fInitialRotSpeed));
    kStrings.Add(NiMakeFloatString("Initial Rotation Speed Variation", m_fInitialRotSpeedVar));
    kStrings.Add(NiMakeBoolString("Random Rot Speed Sign", m_bRandomRotSpeedSign));
    kStrings.Add(NiMakeFloatString("Initial Rotation Angle", m_fInitialRotAngle));
    kStrings.Add(NiMakeFloatString("Initial Rotation Angle Variation", m_fInitialRotAngleVar));
    kStrings.Add(NiMakeBoolString("Random Initial Axis", m_bRandomInitialAxis));
    kStrings.Add(m_kInitialAxis.DebugString("Initial Axis"));
}
