#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiPointerList.h"
#include "engine/core/object/NiRefPtr.h"

class NiAudioSource;
class NiAudioSystem;
class NiNode;
class SoundSourceBudget;

// What a play operation names: a sound id and a file name; the name, when given, wins over the
// id's entry in the pool's name table.
struct SoundKey {
    std::uint32_t uiId = 0;
    const char* pcName = nullptr;
};

// A channel of the sound layer: a bounded number of engine audio sources, its sounds named by id
// or file name, the master volume times its own volume on every source it starts, positioned
// sounds too far from the listener refused and stopped, finished sources reaped. Every pool
// lists itself in one registry while it lives; the registry-wide operations walk it in order.
class SoundPool {
public:
    using SourceList = NiPointerList<NiRefPtr<NiAudioSource>>;

    // The defaults of a positioned sound's minimum distance and of the pool's hearing radius,
    // and the maximum distance every positioned source gets.
    static constexpr float kDefaultMinDistance = 20.0f;
    static constexpr float kDefaultRadius = 5000.0f;
    static constexpr float kMaxDistance = 1e10f;

    // SoundPool
    //   Empty, disabled, volume 1, listed in the registry.
    SoundPool();

    // ~SoundPool
    //   Frees the name table and the playing list and leaves the registry.
    virtual ~SoundPool();

    SoundPool(const SoundPool&) = delete;
    SoundPool& operator=(const SoundPool&) = delete;

    // CreateSource
    //   A new source of the type from the audio system; null without one.
    virtual NiRefPtr<NiAudioSource> CreateSource(std::uint32_t uiType);

    // LoadPositioned / LoadPlain
    //   A loaded source of the file (the sound directory joined with pcName) with its gain, a
    //   positioned one with its distances too; null for a disabled pool, a missing file or a
    //   plain source neither streamed nor holding its data.
    virtual NiRefPtr<NiAudioSource> LoadPositioned(const char* pcName, bool bStreamed);
    virtual NiRefPtr<NiAudioSource> LoadPlain(const char* pcName, bool bStreamed);

    // AllocateNames
    //   A name table of uiCount empty entries in place of the old one.
    virtual bool AllocateNames(std::uint32_t uiCount);

    // IsDataUnique
    //   Whether no other source of the pool shares the source's sound data; true here.
    virtual bool IsDataUnique(NiAudioSource* pkSource);

    // CanPlayAt
    //   Room left and the point in range.
    virtual bool CanPlayAt(const NiPoint3& kPoint);

    // Play / PlayOnNode / PlayAt
    //   A plain sound, a positioned one hung under a node, a positioned one at a point; the
    //   started source, null when nothing started (always here).
    virtual NiAudioSource* Play(const SoundKey& kKey, bool bLoop, std::uint32_t uiArg = 0);
    virtual NiAudioSource* PlayOnNode(const SoundKey& kKey, NiNode* pkNode, bool bLoop);
    virtual NiAudioSource* PlayAt(const SoundKey& kKey, const NiPoint3& kPoint, bool bLoop);

    // StopAll
    //   Stops every playing source (the next reap drops them).
    virtual void StopAll();

    // SetVolume
    //   Stores the pool's volume and gives every playing source the gain.
    virtual void SetVolume(float fVolume);

    // Update
    //   Stops the positioned sources out of range, then reaps.
    virtual void Update(float fTime);

    // Reap
    //   Drops the sources that have finished; none here.
    virtual void Reap();

    // Init
    //   Takes the layer's audio system and, after giving back the old capacity, uiCount sources
    //   of its budget; true only with an audio system and all uiCount granted.
    virtual bool Init(SoundSourceBudget& kLayer, std::uint32_t uiCount);

    // Clear
    //   Frees what the pool keeps beside its sources; nothing here.
    virtual void Clear();

    // ReleaseAllSources / DetachAllSources
    //   Lets go of every source; takes every source off its parent node. Nothing here.
    virtual void ReleaseAllSources();
    virtual void DetachAllSources();

    // SetEnabled
    //   Whether the pool may load and play.
    virtual void SetEnabled(bool bEnabled);

    // SetName / GetName
    //   Name table entry uiId (a heap copy; ignored outside the table; null for no name).
    void SetName(std::uint32_t uiId, const char* pcName);
    const char* GetName(std::uint32_t uiId) const;

    // IsOutOfRange
    //   Whether the point's squared distance from the listener is above the radius squared;
    //   false without a listener.
    bool IsOutOfRange(const NiPoint3& kPoint) const;

    // GetGain
    //   Master volume x the pool's volume.
    float GetGain() const;

    std::uint32_t GetCapacity() const { return m_uiCapacity; }
    std::uint32_t GetPlayingCount() const { return m_uiPlayingCount; }
    const SourceList& GetPlayingList() const { return m_kPlaying; }
    NiAudioSystem* GetAudioSystem() const { return m_pkAudioSystem; }
    bool IsEnabled() const { return m_ucEnabled != 0; }
    float GetVolume() const { return m_fVolume; }
    void SetMinDistance(float fDistance) { m_fMinDistance = fDistance; }
    float GetMinDistance() const { return m_fMinDistance; }
    std::uint32_t GetNameCount() const { return m_uiNameCount; }
    void SetRadius(float fRadius) { m_fRadius = fRadius; }
    float GetRadius() const { return m_fRadius; }

    // The registry-wide operations of the sound layer.

    // GetMasterVolume / SetMasterVolume
    //   The one master volume of every pool (1 at the start); setting it re-applies every
    //   pool's own volume, so playing sources change at once.
    static float GetMasterVolume();
    static void SetMasterVolume(float fVolume);

    // StopAllPools / UpdatePools / EnableAllPools
    //   StopAll, Update(fTime) or SetEnabled(bEnabled) on every pool in registry order.
    static void StopAllPools();
    static void UpdatePools(float fTime);
    static void EnableAllPools(bool bEnabled);

    // DestroyAllPools
    //   Deletes every pool still listed (pools made with new only).
    static void DestroyAllPools();

    // GetPoolCount
    //   How many pools are listed.
    static std::uint32_t GetPoolCount();

protected:
    // NameOf
    //   The key's name: its own, else the table's entry of its id (null outside the table).
    const char* NameOf(const SoundKey& kKey) const;

    // AddPlaying
    //   Appends a started source to the playing list.
    void AddPlaying(NiAudioSource* pkSource);

    // RemovePlaying
    //   Removes the entry at kPos (moved on to the next entry) from the playing list.
    void RemovePlaying(SourceList::Position& kPos);

    // RemoveAllPlaying
    //   Empties the playing list.
    void RemoveAllPlaying();

    // FreeNames
    //   Frees the name table.
    void FreeNames();

    // IsPlaying
    //   Whether the source's status is playing.
    static bool IsPlaying(NiAudioSource* pkSource);

    // DetachFromParent
    //   Takes the source off its parent node, if it has one.
    static void DetachFromParent(NiAudioSource* pkSource);

    // GetListenerPosition
    //   The listener's world position; false without a listener.
    bool GetListenerPosition(NiPoint3& kPosition) const;

    // Load
    //   LoadPositioned's and LoadPlain's shared steps.
    NiRefPtr<NiAudioSource> Load(std::uint32_t uiType, const char* pcName, bool bStreamed);

    std::uint32_t m_uiCapacity = 0;
    SourceList m_kPlaying;
    std::uint32_t m_uiPlayingCount = 0;
    NiAudioSystem* m_pkAudioSystem = nullptr;
    std::uint8_t m_ucEnabled = 0;
    float m_fVolume = 1.0f;
    float m_fMinDistance = kDefaultMinDistance;
    std::uint32_t m_uiNameCount = 0;
    std::unique_ptr<std::unique_ptr<char[]>[]> m_spNames;
    float m_fRadius = kDefaultRadius;

private:
    // The registry's links.
    SoundPool* m_pkPrevPool = nullptr;
    SoundPool* m_pkNextPool = nullptr;
};
