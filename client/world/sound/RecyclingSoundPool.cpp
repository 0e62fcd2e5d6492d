/*
 * Plays one-shot sounds by file name and reuses the sources that have finished. A started source
 * is recorded in the playing list and the source list, and its sound data moves to the front of
 * the loaded list. Reap recycles an ended source only when another one still holds the same data,
 * so one source stays behind to keep the file loaded. Trim, run after each update, unloads files
 * from the back of the loaded list once there are more than the limit. VoiceSoundPool adds a rule
 * for a full pool: nearer sounds displace farther ones.
 */
#include "client/world/sound/RecyclingSoundPool.h"

#include "engine/app/audio/NiAudioSource.h"
#include "engine/app/audio/NiMilesSource.h"
#include "engine/core/scene/NiNode.h"

namespace {

void* SoundDataOf(NiAudioSource* pkSource) {
    NiMilesSource* pkMiles = NiDynamicCast<NiMilesSource>(pkSource);
    return pkMiles ? pkMiles->GetSoundData() : nullptr;
}

} // namespace

RecyclingSoundPool::~RecyclingSoundPool() {
    ReleaseAllSources();
    Clear();
}

NiRefPtr<NiAudioSource> RecyclingSoundPool::CreateSource(std::uint32_t uiType) {
    // Free lists exist for types 0 and 1 only; other types, and an empty list, fall through to a
    // new source.
    if (uiType < 2 && !m_kFree[uiType].IsEmpty()) {
        return m_kFree[uiType].RemoveHead();
    }
    return SoundPool::CreateSource(uiType);
}

bool RecyclingSoundPool::IsDataUnique(NiAudioSource* pkSource) {
    void* pvData = SoundDataOf(pkSource);
    for (SourceList::Position kPos = m_kSources.GetHeadPos(); kPos;) {
        NiAudioSource* pkOther = m_kSources.GetNext(kPos);
        if (pkOther != pkSource && SoundDataOf(pkOther) == pvData) {
            return false;
        }
    }
    return true;
}

void RecyclingSoundPool::Record(NiAudioSource* pkSource) {
    AddPlaying(pkSource);
    m_kSources.AddTail(pkSource);
    void* pvData = SoundDataOf(pkSource);
    if (!pvData) {
        return;
    }
    // Remove tells whether the data was already listed, so the count rises only for a new file.
    // With B, A listed, playing A gives A, B and the count stays 2; playing C then gives C, A, B
    // and 3.
    if (!m_kLoaded.Remove(pvData)) {
        m_uiLoadedCount++;
    }
    m_kLoaded.AddHead(pvData);
}

NiAudioSource* RecyclingSoundPool::Play(const SoundKey& kKey, bool, std::uint32_t) {
    if (!IsEnabled() || m_uiPlayingCount >= m_uiCapacity) {
        return nullptr;
    }
    NiRefPtr<NiAudioSource> spSource = LoadPlain(NameOf(kKey), false);
    if (!spSource || !spSource->Play()) {
        return nullptr;
    }
    // The lists filled here keep the source once the local reference ends, so the returned plain
    // pointer stays valid.
    Record(spSource);
    return spSource;
}

NiAudioSource* RecyclingSoundPool::StartPositioned(const SoundKey& kKey, NiNode* pkNode,
                                                   const NiPoint3& kPoint, bool bLoop) {
    const char* pcName = NameOf(kKey);
    // IsEnabled is asked first because VoiceSoundPool's CanPlayAt can stop a playing source to
    // make room, which a disabled pool must not do.
    if (!IsEnabled() || !CanPlayAt(kPoint) || !pcName) {
        return nullptr;
    }
    NiRefPtr<NiAudioSource> spSource = LoadPositioned(pcName, false);
    if (!spSource) {
        return nullptr;
    }
    spSource->SetLoopCount(bLoop ? 0 : 1);
    if (pkNode) {
        if (spSource->GetParent() != pkNode) {
            DetachFromParent(spSource);
            pkNode->AttachChild(spSource);
        }
        static_cast<NiAVObject*>(spSource)->Update(0.0f);
    } else {
        NiTransform kWorld = spSource->GetWorldTransform();
        kWorld.m_kTranslate = kPoint;
        spSource->SetTranslate(kPoint);
        spSource->SetWorldTransform(kWorld);
    }
    if (!spSource->Play()) {
        return nullptr;
    }
    spSource->Update(0.0f);
    Record(spSource);
    return spSource;
}

NiAudioSource* RecyclingSoundPool::PlayOnNode(const SoundKey& kKey, NiNode* pkNode, bool bLoop) {
    if (!pkNode) {
        return nullptr;
    }
    return StartPositioned(kKey, pkNode, pkNode->GetWorldTranslate(), bLoop);
}

NiAudioSource* RecyclingSoundPool::PlayAt(const SoundKey& kKey, const NiPoint3& kPoint,
                                          bool bLoop) {
    return StartPositioned(kKey, nullptr, kPoint, bLoop);
}

void RecyclingSoundPool::Update(float fTime) {
    SoundPool::Update(fTime);
    Trim();
}

void RecyclingSoundPool::Recycle(NiAudioSource* pkSource) {
    // Holds the source while it moves between lists, since the source list may have the last other
    // reference.
    NiRefPtr<NiAudioSource> spKeep = pkSource;
    DetachFromParent(pkSource);
    const std::uint32_t uiType = pkSource->GetType();
    if (uiType < 2) {
        m_kFree[uiType].AddHead(pkSource);
    }
    m_kSources.Remove(spKeep);
}

void RecyclingSoundPool::Reap() {
    for (SourceList::Position kPos = m_kPlaying.GetHeadPos(); kPos;) {
        NiRefPtr<NiAudioSource> spSource = m_kPlaying.Get(kPos);
        if (IsPlaying(spSource)) {
            m_kPlaying.GetNext(kPos);
            continue;
        }
        RemovePlaying(kPos);
        // If A, B and C share a file and end together, A and B are recycled in turn. C is then the
        // only holder in the source list and stays there, still loaded.
        if (!IsDataUnique(spSource)) {
            Recycle(spSource);
        }
    }
}

void RecyclingSoundPool::Trim() {
    while (m_uiLoadedCount > m_uiLoadedLimit) {
        void* pvData = m_kLoaded.GetTail();
        bool bAllRemoved = true;
        for (SourceList::Position kPos = m_kSources.GetHeadPos(); kPos;) {
            // GetNext steps on before Recycle removes this source from the list, so the walk is
            // not broken.
            NiRefPtr<NiAudioSource> spSource = m_kSources.GetNext(kPos);
            if (SoundDataOf(spSource) != pvData) {
                continue;
            }
            if (IsPlaying(spSource)) {
                bAllRemoved = false;
                continue;
            }
            DetachFromParent(spSource);
            // Unloading comes before recycling, so the source reaches the free list without the
            // old file's data.
            spSource->Unload();
            Recycle(spSource);
        }
        // A source that still plays needs the data. The tail would be the same on another pass, so
        // the loop has to end here.
        if (!bAllRemoved) {
            return;
        }
        m_kLoaded.RemoveTail();
        m_uiLoadedCount--;
    }
}

std::uint32_t RecyclingSoundPool::GetFreeCount(std::uint32_t uiType) const {
    return uiType < 2 ? m_kFree[uiType].GetSize() : 0;
}

void RecyclingSoundPool::ReleaseFreeLists() {
    m_kFree[0].RemoveAll();
    m_kFree[1].RemoveAll();
}

void RecyclingSoundPool::Clear() {
    FreeNames();
    ReleaseFreeLists();
}

void RecyclingSoundPool::ReleaseAllSources() {
    // Detaching walks the source list, so it must run before that list is emptied.
    DetachAllSources();
    RemoveAllPlaying();
    m_kSources.RemoveAll();
    m_kLoaded.RemoveAll();
    m_uiLoadedCount = 0;
    ReleaseFreeLists();
}

void RecyclingSoundPool::DetachAllSources() {
    for (SourceList::Position kPos = m_kSources.GetHeadPos(); kPos;) {
        DetachFromParent(m_kSources.GetNext(kPos));
    }
}

bool VoiceSoundPool::CanPlayAt(const NiPoint3& kPoint) {
    // With room left, the inherited rule decides alone; what follows applies only to a full pool.
    // There a true answer has already stopped another sound, so ask only when about to play.
    if (m_uiPlayingCount < m_uiCapacity) {
        return RecyclingSoundPool::CanPlayAt(kPoint);
    }
    NiPoint3 kListener;
    if (!GetListenerPosition(kListener)) {
        return false;
    }
    const float fDistance = (kPoint - kListener).SqrLength();
    if (fDistance >= m_fRadius * m_fRadius) {
        return false;
    }
    SourceList::Position kFarthest = nullptr;
    float fFarthest = 0.0f;
    // Steps by hand so that kPos still names the current entry when it is remembered as the
    // farthest.
    for (SourceList::Position kPos = m_kPlaying.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        NiAudioSource* pkSource = m_kPlaying.Get(kPos);
        const float fOther = (pkSource->GetWorldTranslate() - kListener).SqrLength();
        if (fOther > fFarthest) {
            fFarthest = fOther;
            kFarthest = kPos;
        }
    }
    // Distances are squared. A new sound at 25 displaces one at 100, but a tie keeps the old one.
    // kFarthest is null when no playing source is away from the listener.
    if (!kFarthest || fFarthest <= fDistance) {
        return false;
    }
    NiRefPtr<NiAudioSource> spVictim = m_kPlaying.Get(kFarthest);
    spVictim->Stop();
    // Recycle does not touch the playing list, so kFarthest is still valid for the removal below.
    if (!IsDataUnique(spVictim)) {
        Recycle(spVictim);
    }
    RemovePlaying(kFarthest);
    return true;
}
