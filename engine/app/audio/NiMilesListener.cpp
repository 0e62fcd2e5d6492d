/*
 * Carries the listener's place, directions and velocity from the scene to the Miles library and
 * reads them back. The setters only store; Update sends the values, and only between Open and
 * Close, while a handle is held. The z axis is negated in both directions because the two sides
 * disagree on its sign.
 */
#include "engine/app/audio/NiMilesListener.h"

#include "engine/app/audio/NiAudioSystem.h"
#include "engine/app/audio/NiMilesProvider.h"

namespace {

float WorldUnitsPerMeter() {
    NiAudioSystem* pkSystem = NiAudioSystem::GetAudioSystem();
    // Without an audio system one world unit counts as one meter.
    return pkSystem ? pkSystem->GetWorldUnitsPerMeter() : 1.0f;
}

} // namespace

NiMilesListener::NiMilesListener() {
    m_kFacing = NiPoint3(1.0f, 0.0f, 0.0f);
    m_kUp = NiPoint3(0.0f, 1.0f, 0.0f);
    m_pvHandle = nullptr;
    m_kVelocity = NiPoint3::ZERO;
    SetTranslate(0.0f, 0.0f, 0.0f);
    SetRotate(NiMatrix3::IDENTITY);
}

NiMilesListener::~NiMilesListener() {
    if (m_pvHandle) {
        AIL_close_3D_listener(GetHandle());
    }
}

void NiMilesListener::Reserved() {}

void NiMilesListener::SetDirection(const NiPoint3& kFacing) {
    m_kFacing = kFacing;
}

void NiMilesListener::SetUp(const NiPoint3& kUp) {
    m_kUp = kUp;
}

void NiMilesListener::Update() {
    if (!m_pvHandle) {
        return;
    }
    const NiPoint3& kPosition = GetWorldTranslate();
    // The stored directions are local, so the world rotation turns them; the world transform must
    // be current before Update is called.
    const NiPoint3 kFacing = GetWorldRotate().TimesPoint(m_kFacing);
    const NiPoint3 kUp = GetWorldRotate().TimesPoint(m_kUp);
    NiPoint3 kVelocity;
    GetStoredVelocity(kVelocity);
    // Turns units per second into meters per millisecond: at 50 units per meter, a speed of 100
    // becomes 100 / 50000 = 0.002.
    const float f = 1.0f / (WorldUnitsPerMeter() * 1000.0f);
    AIL_set_3D_position(GetHandle(), kPosition.x, kPosition.y, -kPosition.z);
    AIL_set_3D_orientation(GetHandle(), kFacing.x, kFacing.y, -kFacing.z, kUp.x, kUp.y, -kUp.z);
    AIL_set_3D_velocity_vector(GetHandle(), kVelocity.x * f, kVelocity.y * f, -kVelocity.z * f);
}

void NiMilesListener::GetPosition(NiPoint3& kPosition) {
    if (!m_pvHandle) {
        kPosition = NiPoint3::ZERO;
        return;
    }
    F32 fX = 0.0f;
    F32 fY = 0.0f;
    F32 fZ = 0.0f;
    AIL_3D_position(GetHandle(), &fX, &fY, &fZ);
    kPosition = NiPoint3(fX, fY, -fZ);
}

void NiMilesListener::GetVelocity(NiPoint3& kVelocity) {
    if (!m_pvHandle) {
        kVelocity = NiPoint3::ZERO;
        return;
    }
    F32 fX = 0.0f;
    F32 fY = 0.0f;
    F32 fZ = 0.0f;
    AIL_3D_velocity(GetHandle(), &fX, &fY, &fZ);
    // The inverse of the factor in Update: 0.002 * 50000 gives 100 again, provided the scale has
    // not changed since.
    const float k = WorldUnitsPerMeter() * 1000.0f;
    kVelocity = NiPoint3(fX * k, fY * k, -fZ * k);
}

void NiMilesListener::GetOrientation(NiPoint3& kFacing, NiPoint3& kUp) {
    // Unlike GetPosition and GetVelocity, a closed listener leaves the arguments untouched.
    if (!m_pvHandle) {
        return;
    }
    AIL_3D_orientation(GetHandle(), &kFacing.x, &kFacing.y, &kFacing.z, &kUp.x, &kUp.y, &kUp.z);
    kFacing.z = -kFacing.z;
    kUp.z = -kUp.z;
}

void NiMilesListener::Close() {
    if (m_pvHandle) {
        AIL_close_3D_listener(GetHandle());
        // Clearing the handle makes a second Close harmless and keeps the destructor from closing
        // it again.
        m_pvHandle = nullptr;
    }
}

void NiMilesListener::Open(NiMilesProvider* pkProvider) {
    if (!pkProvider) {
        return;
    }
    // A provider that is already open is used as it is; one that fails to open leaves no handle.
    if (!pkProvider->IsOpen() && !pkProvider->Open()) {
        m_pvHandle = nullptr;
        return;
    }
    m_pvHandle = AIL_open_3D_listener(pkProvider->GetHandle());
}

void NiMilesListener::GetStoredVelocity(NiPoint3& kVelocity) {
    // The velocity as stored in world units, with or without a handle; GetVelocity asks the
    // library instead.
    kVelocity = m_kVelocity;
}
