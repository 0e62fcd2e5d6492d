/*
 * Keeps the listener's facing and up vectors and carries them through loading, saving and
 * comparison after the scene object's own data. The listener itself belongs to the audio system,
 * so creation by name looks it up there.
 */
#include "engine/app/audio/NiAudioListener.h"

#include "engine/app/audio/NiAudioSystem.h"
#include "engine/core/object/NiObjectStream.h"

NiAudioListener::NiAudioListener()
    : m_kFacing(1.0f, 0.0f, 0.0f), m_kUp(0.0f, 1.0f, 0.0f), m_pvHandle(nullptr),
      m_kVelocity(0.0f, 0.0f, 0.0f) {
    SetTranslate(0.0f, 0.0f, 0.0f);
    SetRotate(NiMatrix3::IDENTITY);
}

NiAudioListener::~NiAudioListener() = default;

NiObject* NiAudioListener::CreateObject() {
    NiAudioSystem* pkSystem = NiAudioSystem::GetAudioSystem();
    return pkSystem ? pkSystem->GetListener() : nullptr;
}

NiPoint3 NiAudioListener::GetDirection() {
    return m_kFacing;
}

NiPoint3 NiAudioListener::GetUp() {
    return m_kUp;
}

void NiAudioListener::LoadBinary(NiObjectStream& kStream) {
    NiAVObject::LoadBinary(kStream);
    // Facing comes before up, the order in which SaveBinary writes them.
    m_kFacing.LoadBinary(kStream);
    m_kUp.LoadBinary(kStream);
}

bool NiAudioListener::RegisterForSave(NiObjectStream& kStream) {
    if (!NiAVObject::RegisterForSave(kStream)) {
        return false;
    }
    NiAudioSystem* pkSystem = NiAudioSystem::GetAudioSystem();
    // Without an audio system there is nothing more to register, and the save goes on.
    return pkSystem ? pkSystem->RegisterForSave(kStream) : true;
}

void NiAudioListener::SaveBinary(NiObjectStream& kStream) {
    NiAVObject::SaveBinary(kStream);
    m_kFacing.SaveBinary(kStream);
    m_kUp.SaveBinary(kStream);
}

bool NiAudioListener::IsEqual(NiObject* pkObject) {
    if (!NiAVObject::IsEqual(pkObject)) {
        return false;
    }
    NiAudioListener* pkOther = NiDynamicCast<NiAudioListener>(pkObject);
    // The vectors are compared with their own operator; velocity and handle take no part.
    return pkOther && m_kFacing == pkOther->m_kFacing && m_kUp == pkOther->m_kUp;
}
