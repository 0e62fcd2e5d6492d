#pragma once

#include "client/world/sound/SoundPool.h"

// A pool that loads each sound id once and restarts its one source at every play, so an id
// never plays twice at once. Sounds named by file rather than id are not its own: null.
class CachedSoundPool : public SoundPool {
public:
    CachedSoundPool() = default;

    // ~CachedSoundPool
    //   Lets go of every source and frees the names and the cache.
    ~CachedSoundPool() override;

    // SoundPool's operations (SoundPool.h).
    bool AllocateNames(std::uint32_t uiCount) override;
    bool IsDataUnique(NiAudioSource* pkSource) override;
    NiAudioSource* Play(const SoundKey& kKey, bool bLoop, std::uint32_t uiArg = 0) override;
    NiAudioSource* PlayOnNode(const SoundKey& kKey, NiNode* pkNode, bool bLoop) override;
    NiAudioSource* PlayAt(const SoundKey& kKey, const NiPoint3& kPoint, bool bLoop) override;
    void Reap() override;
    void Clear() override;
    void ReleaseAllSources() override;
    void DetachAllSources() override;

    // StopAndFree
    //   Stops the id's cached source when it plays, drops it from the playing list and releases
    //   the cache entry.
    void StopAndFree(std::uint32_t uiId);

    // GetCachedSource
    //   The id's cached source; null when none is loaded.
    NiAudioSource* GetCachedSource(std::uint32_t uiId) const;

protected:
    // FindOrLoad
    //   The id's cached source, loaded (positioned or plain) and kept when it is not yet; null
    //   for a key with its own name, an id outside the table or without a name.
    NiAudioSource* FindOrLoad(const SoundKey& kKey, bool bPositioned, bool bStreamed = false);

    // StartPositioned
    //   PlayOnNode's and PlayAt's shared steps.
    NiAudioSource* StartPositioned(const SoundKey& kKey, NiNode* pkNode, const NiPoint3& kPoint,
                                   bool bLoop);

    // FreeCache
    //   Releases every cache entry and the array.
    void FreeCache();

    std::unique_ptr<NiRefPtr<NiAudioSource>[]> m_spCache;
};
