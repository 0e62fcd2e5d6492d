/*
 * Plays sounds by id from an array that runs parallel to the name table, with one source per id.
 * FindOrLoad fills an entry when its id is first played; the play methods then set the source up,
 * start it and put it on the playing list. Reap takes ended sources off that list but leaves them
 * in the cache, so the next play needs no load. AllocateNames must run before the first play,
 * since FindOrLoad returns null without the array.
 */
#include "client/world/sound/CachedSoundPool.h"

#include "engine/app/audio/NiAudioSource.h"
#include "engine/app/audio/NiMilesSource.h"
#include "engine/core/scene/NiNode.h"

namespace {

void* SoundDataOf(NiAudioSource* pkSource) {
    NiMilesSource* pkMiles = NiDynamicCast<NiMilesSource>(pkSource);
    return pkMiles ? pkMiles->GetSoundData() : nullptr;
}

} // namespace

// Virtual calls in a destructor reach this class's own versions, so a derived class's overrides do
// not run here.
CachedSoundPool::~CachedSoundPool() {
    ReleaseAllSources();
    Clear();
}

bool CachedSoundPool::AllocateNames(std::uint32_t uiCount) {
    // The old cache goes first because its entries belong to the old ids. The new array gets the
    // same count as the names, and with a count of 0 it stays null, which the other methods test
    // for.
    FreeCache();
    SoundPool::AllocateNames(uiCount);
    if (uiCount != 0) {
        m_spCache = std::make_unique<NiRefPtr<NiAudioSource>[]>(uiCount);
    }
    return true;
}

bool CachedSoundPool::IsDataUnique(NiAudioSource* pkSource) {
    void* pvData = SoundDataOf(pkSource);
    for (std::uint32_t i = 0; i < m_uiNameCount && m_spCache; i++) {
        NiAudioSource* pkOther = m_spCache[i];
        if (pkOther && pkOther != pkSource && SoundDataOf(pkOther) == pvData) {
            return false;
        }
    }
    return true;
}

NiAudioSource* CachedSoundPool::FindOrLoad(const SoundKey& kKey, bool bPositioned, bool bStreamed) {
    if (kKey.pcName || kKey.uiId >= m_uiNameCount || !m_spCache) {
        return nullptr;
    }
    // A reference to the entry itself, so the load below fills the cache. A failed load leaves the
    // entry null and the next play tries again. An entry that is already filled comes back as it
    // was first loaded, whatever bPositioned says.
    NiRefPtr<NiAudioSource>& spCached = m_spCache[kKey.uiId];
    if (spCached) {
        return spCached;
    }
    const char* pcName = GetName(kKey.uiId);
    if (!pcName) {
        return nullptr;
    }
    spCached = bPositioned ? LoadPositioned(pcName, bStreamed) : LoadPlain(pcName, bStreamed);
    return spCached;
}

NiAudioSource* CachedSoundPool::Play(const SoundKey& kKey, bool bLoop, std::uint32_t) {
    if (!IsEnabled() || m_uiPlayingCount >= m_uiCapacity) {
        return nullptr;
    }
    NiAudioSource* pkSource = FindOrLoad(kKey, false);
    if (!pkSource) {
        return nullptr;
    }
    // A loop count of 0 repeats until stopped; 1 plays once.
    pkSource->SetLoopCount(bLoop ? 0 : 1);
    pkSource->SetGain(GetGain());
    if (!pkSource->Play()) {
        return nullptr;
    }
    AddPlaying(pkSource);
    return pkSource;
}

NiAudioSource* CachedSoundPool::StartPositioned(const SoundKey& kKey, NiNode* pkNode,
                                                const NiPoint3& kPoint, bool bLoop) {
    if (!IsEnabled() || !CanPlayAt(kPoint)) {
        return nullptr;
    }
    NiAudioSource* pkSource = FindOrLoad(kKey, true);
    if (!pkSource) {
        return nullptr;
    }
    pkSource->SetLoopCount(bLoop ? 0 : 1);
    if (pkNode) {
        if (pkSource->GetParent() != pkNode) {
            DetachFromParent(pkSource);
            pkNode->AttachChild(pkSource);
        }
        // Brings the world position up to date from the node before the sound starts. The cast
        // selects the scene object's Update, not the audio source's own.
        static_cast<NiAVObject*>(pkSource)->Update(0.0f);
    } else {
        // This branch runs no scene update before Play, so the point is written to the local and
        // the world transform alike.
        NiTransform kWorld = pkSource->GetWorldTransform();
        kWorld.m_kTranslate = kPoint;
        pkSource->SetTranslate(kPoint);
        pkSource->SetWorldTransform(kWorld);
    }
    if (!pkSource->Play()) {
        return nullptr;
    }
    pkSource->Update(0.0f);
    AddPlaying(pkSource);
    return pkSource;
}

NiAudioSource* CachedSoundPool::PlayOnNode(const SoundKey& kKey, NiNode* pkNode, bool bLoop) {
    if (!pkNode) {
        return nullptr;
    }
    return StartPositioned(kKey, pkNode, pkNode->GetWorldTranslate(), bLoop);
}

NiAudioSource* CachedSoundPool::PlayAt(const SoundKey& kKey, const NiPoint3& kPoint, bool bLoop) {
    return StartPositioned(kKey, nullptr, kPoint, bLoop);
}

void CachedSoundPool::Reap() {
    for (SourceList::Position kPos = m_kPlaying.GetHeadPos(); kPos;) {
        NiAudioSource* pkSource = m_kPlaying.Get(kPos);
        if (IsPlaying(pkSource)) {
            m_kPlaying.GetNext(kPos);
            continue;
        }
        DetachFromParent(pkSource);
        // The loop relies on RemovePlaying moving kPos to the next entry, so it does not step here
        // itself.
        RemovePlaying(kPos);
    }
}

void CachedSoundPool::StopAndFree(std::uint32_t uiId) {
    if (uiId >= m_uiNameCount || !m_spCache || !m_spCache[uiId]) {
        return;
    }
    // This reference keeps the source alive while the playing list and the cache let go of it.
    NiRefPtr<NiAudioSource> spSource = m_spCache[uiId];
    if (IsPlaying(spSource)) {
        spSource->Stop();
    }
    for (SourceList::Position kPos = m_kPlaying.GetHeadPos(); kPos;) {
        if (m_kPlaying.Get(kPos) == spSource) {
            RemovePlaying(kPos);
        } else {
            m_kPlaying.GetNext(kPos);
        }
    }
    m_spCache[uiId] = nullptr;
}

NiAudioSource* CachedSoundPool::GetCachedSource(std::uint32_t uiId) const {
    return uiId < m_uiNameCount && m_spCache ? static_cast<NiAudioSource*>(m_spCache[uiId])
                                             : nullptr;
}

void CachedSoundPool::FreeCache() {
    m_spCache.reset();
}

void CachedSoundPool::Clear() {
    FreeCache();
    FreeNames();
}

void CachedSoundPool::ReleaseAllSources() {
    // Detaching walks the cache, so it has to come before the entries are cleared. The array
    // itself stays, and a later play can load an id again.
    DetachAllSources();
    RemoveAllPlaying();
    for (std::uint32_t i = 0; i < m_uiNameCount && m_spCache; i++) {
        m_spCache[i] = nullptr;
    }
}

void CachedSoundPool::DetachAllSources() {
    for (std::uint32_t i = 0; i < m_uiNameCount && m_spCache; i++) {
        DetachFromParent(m_spCache[i]);
    }
}
