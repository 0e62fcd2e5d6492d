/*
 * Keeps a list of plain source pointers and drives them as a group: play, stop, the per-frame
 * update and the unload at shutdown. Each walk holds a list position that GetNext moves on before
 * the returned source is used. The stream carries the world scale and a flag byte, not the sources
 * or the listener.
 */
#include "engine/app/audio/NiAudioSystem.h"

#include <cstring>

#include "engine/app/audio/NiAudioListener.h"
#include "engine/app/audio/NiAudioSource.h"
#include "engine/core/object/NiObjectStream.h"

NiAudioSystem* NiAudioSystem::ms_pkAudioSystem = nullptr;

NiAudioSystem::NiAudioSystem()
    : m_ucFlags(0), m_fWorldUnitsPerMeter(1.0f), m_pkSources(new SourceList) {}

// The list is deleted last because Shutdown still walks it. The qualified call runs this class's
// Shutdown; a derived part has to do its own earlier.
NiAudioSystem::~NiAudioSystem() {
    NiAudioSystem::Shutdown();
    m_spListener = nullptr;
    delete m_pkSources;
    m_pkSources = nullptr;
}

void NiAudioSystem::LoadBinary(NiObjectStream& kStream) {
    NiObject::LoadBinary(kStream);
    float fUnits = 0.0f;
    kStream.LoadBinary(fUnits);
    // The value goes through the virtual setter, so a derived system can pass it on; a value the
    // setter refuses leaves the present scale in place.
    SetWorldUnitsPerMeter(fUnits);
    kStream.LoadBinary(m_ucFlags);
}

void NiAudioSystem::SaveBinary(NiObjectStream& kStream) {
    NiObject::SaveBinary(kStream);
    kStream.SaveBinary(m_fWorldUnitsPerMeter);
    kStream.SaveBinary(m_ucFlags);
}

bool NiAudioSystem::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiAudioSystem* pkOther = NiDynamicCast<NiAudioSystem>(pkObject);
    // The scale is compared exactly, and the flag byte takes no part.
    return pkOther && m_fWorldUnitsPerMeter == pkOther->m_fWorldUnitsPerMeter;
}

void NiAudioSystem::Shutdown() {
    Position kPos = m_pkSources->GetHeadPos();
    while (kPos) {
        NiAudioSource* pkSource = m_pkSources->GetNext(kPos);
        if (pkSource) {
            pkSource->Unload();
        }
    }
    // Only the pointers go. The sources live on, but no later walk reaches them.
    m_pkSources->RemoveAll();
    if (m_spListener) {
        m_spListener->Close();
    }
}

void NiAudioSystem::Update(float fTime, bool bUpdateAll) {
    if (!m_spListener || !bUpdateAll) {
        return;
    }
    m_spListener->Update();
    UpdateAllSources(fTime);
}

void NiAudioSystem::PlayAllSources() {
    for (Position kPos = m_pkSources->GetHeadPos(); kPos;) {
        m_pkSources->GetNext(kPos)->Play();
    }
}

void NiAudioSystem::StopAllSources() {
    for (Position kPos = m_pkSources->GetHeadPos(); kPos;) {
        m_pkSources->GetNext(kPos)->Stop();
    }
}

void NiAudioSystem::UpdateAllSources(float fTime) {
    for (Position kPos = m_pkSources->GetHeadPos(); kPos;) {
        m_pkSources->GetNext(kPos)->Update(fTime);
    }
}

bool NiAudioSystem::SetWorldUnitsPerMeter(float fUnits) {
    // Written as a negation so that NaN is refused too: NaN > 0 is false.
    if (!(fUnits > 0.0f)) {
        return false;
    }
    m_fWorldUnitsPerMeter = fUnits;
    return true;
}

float NiAudioSystem::GetWorldUnitsPerMeter() {
    return m_fWorldUnitsPerMeter;
}

void NiAudioSystem::AddSource(NiAudioSource* pkSource) {
    m_pkSources->AddTail(pkSource);
}

void NiAudioSystem::RemoveSource(NiAudioSource* pkSource) {
    // A source being destroyed has a count of 0 and passes this test.
    if (pkSource && pkSource->GetRefCount() == 0) {
        m_pkSources->Remove(pkSource);
    }
}

NiAudioListener* NiAudioSystem::GetListener() const {
    return m_spListener;
}

NiAudioSource* NiAudioSystem::GetFirstSource(Position& kPos) const {
    kPos = m_pkSources->GetHeadPos();
    return GetNextSource(kPos);
}

NiAudioSource* NiAudioSystem::GetNextSource(Position& kPos) const {
    return kPos ? m_pkSources->GetNext(kPos) : nullptr;
}

NiAudioSource* NiAudioSystem::FindReusableSource(NiAudioSource* pkSource) const {
    const char* pcBare = pkSource ? pkSource->GetBareFilename() : nullptr;
    if (!pcBare) {
        return nullptr;
    }
    for (Position kPos = m_pkSources->GetHeadPos(); kPos;) {
        NiAudioSource* pkOther = m_pkSources->GetNext(kPos);
        // The null name test must precede strcmp. The match is case-sensitive: Door.wav does not
        // match door.wav.
        if (pkOther != pkSource && pkOther->IsReusable() && pkOther->GetBareFilename() &&
            std::strcmp(pkOther->GetBareFilename(), pcBare) == 0) {
            return pkOther;
        }
    }
    return nullptr;
}
