#pragma once

#include "client/world/sound/SoundPool.h"

// A pool of one-shot sounds by file name: finished sources go on free lists by type and are
// reused before new ones are made, and each distinct sound file stays loaded, most recently used
// first, until more files are loaded than its limit allows.
class RecyclingSoundPool : public SoundPool {
public:
    RecyclingSoundPool() = default;

    // ~RecyclingSoundPool
    //   Lets go of every source and frees the names and the free lists.
    ~RecyclingSoundPool() override;

    // SoundPool's operations (SoundPool.h). Play keeps the source's loop count as it is.
    NiRefPtr<NiAudioSource> CreateSource(std::uint32_t uiType) override;
    bool IsDataUnique(NiAudioSource* pkSource) override;
    NiAudioSource* Play(const SoundKey& kKey, bool bLoop, std::uint32_t uiArg = 0) override;
    NiAudioSource* PlayOnNode(const SoundKey& kKey, NiNode* pkNode, bool bLoop) override;
    NiAudioSource* PlayAt(const SoundKey& kKey, const NiPoint3& kPoint, bool bLoop) override;
    void Update(float fTime) override;
    void Reap() override;
    void Clear() override;
    void ReleaseAllSources() override;
    void DetachAllSources() override;

    // Trim
    //   While more distinct files are loaded than the limit: the least recently used file's
    //   sources that do not play are unloaded and recycled; the file leaves the list when all
    //   went, else trimming stops until the next update.
    void Trim();

    // SetLoadedLimit / GetLoadedLimit
    //   How many distinct sound files may stay loaded.
    void SetLoadedLimit(std::uint32_t uiLimit) { m_uiLoadedLimit = uiLimit; }
    std::uint32_t GetLoadedLimit() const { return m_uiLoadedLimit; }

    // GetLoadedCount / GetLoadedList
    //   The distinct loaded files (their shared sound data), most recently used first.
    std::uint32_t GetLoadedCount() const { return m_uiLoadedCount; }
    const NiPointerList<void*>& GetLoadedList() const { return m_kLoaded; }

    // GetSourceList / GetFreeCount
    //   The sources the pool has started and keeps; the free-listed sources of a type.
    const SourceList& GetSourceList() const { return m_kSources; }
    std::uint32_t GetFreeCount(std::uint32_t uiType) const;

protected:
    // Recycle
    //   Takes the source off its node, onto the free list of its type and out of the source
    //   list.
    void Recycle(NiAudioSource* pkSource);

    // Record
    //   Appends a started source to the playing and source lists and makes its file the most
    //   recently used.
    void Record(NiAudioSource* pkSource);

    // StartPositioned
    //   PlayOnNode's and PlayAt's shared steps.
    NiAudioSource* StartPositioned(const SoundKey& kKey, NiNode* pkNode, const NiPoint3& kPoint,
                                   bool bLoop);

    // ReleaseFreeLists
    //   Empties both free lists.
    void ReleaseFreeLists();

    SourceList m_kFree[2];
    NiPointerList<void*> m_kLoaded;
    std::uint32_t m_uiLoadedCount = 0;
    SourceList m_kSources;
    std::uint32_t m_uiLoadedLimit = 0;
};

// The voice channel's pool: when full, a new sound nearer than the farthest playing one stops
// that one and takes its place.
class VoiceSoundPool : public RecyclingSoundPool {
public:
    // CanPlayAt
    //   The base rule while there is room. Full: a point at or beyond the radius is refused;
    //   otherwise the farthest playing source, when farther than the point, is stopped and
    //   dropped (recycled when its data is shared) and the point may play.
    bool CanPlayAt(const NiPoint3& kPoint) override;
};
