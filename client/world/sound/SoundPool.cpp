/*
 * Supplies what the sound channels share: a registry linking the living pools, loading of 2D and
 * 3D sources, a list of playing sources, a table of names by id and the gain rule. A pool must get
 * through Init before it can load, since Init fetches the audio system and draws the capacity from
 * the shared budget. Sources enter the list through AddPlaying and are silenced by Stop, which
 * leaves them listed until something removes them. The static functions walk the registry, so one
 * call reaches each pool. The playing and reaping functions here do nothing.
 */
#include "client/world/sound/SoundPool.h"

#include <cstring>

#include "client/services/ClientDirectories.h"
#include "client/services/JoinPath.h"
#include "client/world/sound/SoundSourceBudget.h"
#include "engine/app/audio/NiAudioListener.h"
#include "engine/app/audio/NiAudioSource.h"
#include "engine/app/audio/NiAudioSystem.h"
#include "engine/app/audio/NiMilesSource.h"
#include "engine/core/scene/NiNode.h"

namespace {

// The registry: the pools in the order they were made.
SoundPool* g_pkFirstPool = nullptr;
SoundPool* g_pkLastPool = nullptr;
std::uint32_t g_uiPoolCount = 0;

// Shared by the pools and multiplied in by GetGain, so a pool made later picks it up without being
// told.
float g_fMasterVolume = 1.0f;

} // namespace

SoundPool::SoundPool() {
    m_pkPrevPool = g_pkLastPool;
    if (g_pkLastPool) {
        g_pkLastPool->m_pkNextPool = this;
    } else {
        g_pkFirstPool = this;
    }
    g_pkLastPool = this;
    g_uiPoolCount++;
}

// Unlinks the pool by letting its neighbours, or the registry's ends, take over its links. When
// the last pool goes, both ends become null.
SoundPool::~SoundPool() {
    FreeNames();
    RemoveAllPlaying();
    (m_pkPrevPool ? m_pkPrevPool->m_pkNextPool : g_pkFirstPool) = m_pkNextPool;
    (m_pkNextPool ? m_pkNextPool->m_pkPrevPool : g_pkLastPool) = m_pkPrevPool;
    g_uiPoolCount--;
}

NiRefPtr<NiAudioSource> SoundPool::CreateSource(std::uint32_t uiType) {
    return m_pkAudioSystem ? m_pkAudioSystem->CreateSource(uiType) : nullptr;
}

// Gives null when the pool is disabled, has no audio system, gets no name or cannot load the file,
// so callers test only the result.
NiRefPtr<NiAudioSource> SoundPool::Load(std::uint32_t uiType, const char* pcName, bool bStreamed) {
    if (!IsEnabled() || !m_pkAudioSystem || !pcName) {
        return nullptr;
    }
    NiRefPtr<NiAudioSource> spSource = CreateSource(uiType);
    if (!spSource) {
        return nullptr;
    }
    spSource->SetFilename(JoinPath(GetSoundDir(), pcName));
    spSource->SetStreamed(bStreamed);
    // A reused source may hold its file already.
    if (!spSource->IsLoaded()) {
        spSource->Load();
    }
    if (!spSource->IsLoaded()) {
        return nullptr;
    }
    return spSource;
}

// The gain is set here because a later volume change reaches only sources in the playing list.
NiRefPtr<NiAudioSource> SoundPool::LoadPositioned(const char* pcName, bool bStreamed) {
    NiRefPtr<NiAudioSource> spSource = Load(NiAudioSource::TYPE_3D, pcName, bStreamed);
    if (spSource) {
        spSource->SetGain(GetGain());
        spSource->SetMinMaxDistance(m_fMinDistance, kMaxDistance);
    }
    return spSource;
}

NiRefPtr<NiAudioSource> SoundPool::LoadPlain(const char* pcName, bool bStreamed) {
    NiRefPtr<NiAudioSource> spSource = Load(NiAudioSource::TYPE_2D, pcName, bStreamed);
    if (!spSource) {
        return nullptr;
    }
    NiMilesSource* pkMiles = NiDynamicCast<NiMilesSource>(static_cast<NiAudioSource*>(spSource));
    // A Miles source that is not streamed must also hold its sound data; a streamed one is exempt
    // from this test.
    if (!spSource->IsStreamed() && pkMiles && !pkMiles->GetSoundData()) {
        return nullptr;
    }
    spSource->SetGain(GetGain());
    return spSource;
}

// Earlier names are dropped even when the count is 0. New slots start null, so GetName gives null
// until SetName fills them.
bool SoundPool::AllocateNames(std::uint32_t uiCount) {
    FreeNames();
    if (uiCount == 0) {
        return true;
    }
    m_spNames = std::make_unique<std::unique_ptr<char[]>[]>(uiCount);
    m_uiNameCount = uiCount;
    return true;
}

bool SoundPool::IsDataUnique(NiAudioSource*) {
    return true;
}

// Without a listener no point is out of range, and the capacity alone decides.
bool SoundPool::CanPlayAt(const NiPoint3& kPoint) {
    return m_uiPlayingCount < m_uiCapacity && !IsOutOfRange(kPoint);
}

NiAudioSource* SoundPool::Play(const SoundKey&, bool, std::uint32_t) {
    return nullptr;
}

NiAudioSource* SoundPool::PlayOnNode(const SoundKey&, NiNode*, bool) {
    return nullptr;
}

NiAudioSource* SoundPool::PlayAt(const SoundKey&, const NiPoint3&, bool) {
    return nullptr;
}

void SoundPool::StopAll() {
    for (SourceList::Position kPos = m_kPlaying.GetHeadPos(); kPos;) {
        NiAudioSource* pkSource = m_kPlaying.GetNext(kPos);
        if (pkSource) {
            pkSource->Stop();
        }
    }
}

void SoundPool::SetVolume(float fVolume) {
    m_fVolume = fVolume;
    const float fGain = GetGain();
    for (SourceList::Position kPos = m_kPlaying.GetHeadPos(); kPos;) {
        NiAudioSource* pkSource = m_kPlaying.GetNext(kPos);
        if (pkSource) {
            pkSource->SetGain(fGain);
        }
    }
}

// Only 3D sources have a place to measure; 2D ones play on wherever the listener is. Stopping
// comes before Reap, so that a pool's reaping can collect the sources in the same frame.
void SoundPool::Update(float) {
    for (SourceList::Position kPos = m_kPlaying.GetHeadPos(); kPos;) {
        NiAudioSource* pkSource = m_kPlaying.GetNext(kPos);
        if (pkSource && pkSource->GetType() == NiAudioSource::TYPE_3D &&
            IsOutOfRange(pkSource->GetWorldTranslate())) {
            pkSource->Stop();
        }
    }
    Reap();
}

void SoundPool::Reap() {}

bool SoundPool::Init(SoundSourceBudget& kLayer, std::uint32_t uiCount) {
    m_pkAudioSystem = kLayer.GetAudioSystem();
    if (!m_pkAudioSystem) {
        return false;
    }
    // The old share goes back first, so a second Init does not count it twice. If fewer than
    // uiCount are granted, the pool keeps that smaller capacity and Init returns false.
    kLayer.GiveBack(m_uiCapacity);
    m_uiCapacity = kLayer.Take(uiCount);
    return m_uiCapacity == uiCount;
}

void SoundPool::Clear() {}

void SoundPool::ReleaseAllSources() {}

void SoundPool::DetachAllSources() {}

// Stores the flag only: Load refuses new sources while it is off, but those already playing go on.
void SoundPool::SetEnabled(bool bEnabled) {
    m_ucEnabled = bEnabled ? 1 : 0;
}

// Keeps its own copy, terminator included. A null name empties the slot, and an id beyond the
// table is ignored.
void SoundPool::SetName(std::uint32_t uiId, const char* pcName) {
    if (uiId >= m_uiNameCount) {
        return;
    }
    m_spNames[uiId].reset();
    if (pcName) {
        const std::size_t uiLength = std::strlen(pcName);
        m_spNames[uiId] = std::make_unique<char[]>(uiLength + 1);
        std::memcpy(m_spNames[uiId].get(), pcName, uiLength + 1);
    }
}

const char* SoundPool::GetName(std::uint32_t uiId) const {
    return uiId < m_uiNameCount ? m_spNames[uiId].get() : nullptr;
}

// Falls back on the global audio system while the pool has none of its own. On false, kPosition is
// left untouched.
bool SoundPool::GetListenerPosition(NiPoint3& kPosition) const {
    NiAudioSystem* pkSystem = m_pkAudioSystem ? m_pkAudioSystem : NiAudioSystem::GetAudioSystem();
    NiAudioListener* pkListener = pkSystem ? pkSystem->GetListener() : nullptr;
    if (!pkListener) {
        return false;
    }
    kPosition = pkListener->GetWorldTranslate();
    return true;
}

bool SoundPool::IsOutOfRange(const NiPoint3& kPoint) const {
    NiPoint3 kListener;
    if (!GetListenerPosition(kListener)) {
        return false;
    }
    const NiPoint3 kOffset = kPoint - kListener;
    // Squares are compared to spare a root. With radius 50, an offset of (30, 40, 0) gives 2500
    // against 2500, which is still in range.
    return kOffset.SqrLength() > m_fRadius * m_fRadius;
}

float SoundPool::GetGain() const {
    return g_fMasterVolume * m_fVolume;
}

// A name in the key wins over its id; the table is consulted only when the name is null.
const char* SoundPool::NameOf(const SoundKey& kKey) const {
    return kKey.pcName ? kKey.pcName : GetName(kKey.uiId);
}

// The count must change together with the list, because CanPlayAt reads the count and not the
// list.
void SoundPool::AddPlaying(NiAudioSource* pkSource) {
    m_kPlaying.AddTail(pkSource);
    m_uiPlayingCount++;
}

void SoundPool::RemovePlaying(SourceList::Position& kPos) {
    m_kPlaying.RemovePos(kPos);
    m_uiPlayingCount--;
}

void SoundPool::RemoveAllPlaying() {
    m_kPlaying.RemoveAll();
    m_uiPlayingCount = 0;
}

void SoundPool::FreeNames() {
    m_spNames.reset();
    m_uiNameCount = 0;
}

bool SoundPool::IsPlaying(NiAudioSource* pkSource) {
    return pkSource && pkSource->GetStatus() == NiMilesSource::STATUS_PLAYING;
}

void SoundPool::DetachFromParent(NiAudioSource* pkSource) {
    NiNode* pkParent = pkSource ? pkSource->GetParent() : nullptr;
    if (pkParent) {
        pkParent->DetachChild(pkSource);
    }
}

float SoundPool::GetMasterVolume() {
    return g_fMasterVolume;
}

void SoundPool::SetMasterVolume(float fVolume) {
    g_fMasterVolume = fVolume;
    for (SoundPool* pkPool = g_pkFirstPool; pkPool; pkPool = pkPool->m_pkNextPool) {
        // Handing each pool its own volume leaves that volume as it was but recomputes the gain:
        // master 0.5 and pool 0.8 give 0.4.
        pkPool->SetVolume(pkPool->m_fVolume);
    }
}

void SoundPool::StopAllPools() {
    for (SoundPool* pkPool = g_pkFirstPool; pkPool; pkPool = pkPool->m_pkNextPool) {
        pkPool->StopAll();
    }
}

// The next link is read after the call, so a pool must not be destroyed from within its own
// Update.
void SoundPool::UpdatePools(float fTime) {
    for (SoundPool* pkPool = g_pkFirstPool; pkPool; pkPool = pkPool->m_pkNextPool) {
        pkPool->Update(fTime);
    }
}

void SoundPool::EnableAllPools(bool bEnabled) {
    for (SoundPool* pkPool = g_pkFirstPool; pkPool; pkPool = pkPool->m_pkNextPool) {
        pkPool->SetEnabled(bEnabled);
    }
}

// The loop ends because each destructor moves the registry's head to the next pool. Pools must
// therefore come from new, and pointers to them are dead afterwards.
void SoundPool::DestroyAllPools() {
    while (g_pkFirstPool) {
        delete g_pkFirstPool;
    }
}

std::uint32_t SoundPool::GetPoolCount() {
    return g_uiPoolCount;
}
