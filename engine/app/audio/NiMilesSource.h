#pragma once

#include <cstdint>

#include "engine/app/audio/NiAudioSource.h"
#include "platform/sound/Mss.h"

class NiMilesProvider;

// The concrete source on the sound library: a 3D sample of its provider (decoded to PCM at load),
// a 2D sample on the digital driver, or a 2D stream from the file. It holds one library handle
// while it plays, applies the stored settings at each start, gives the handle up when the sound
// has ended, and places a 3D sound at its world position every frame. Reusable sources of the
// same bare file name and type share one loaded block; the last one to unload frees it.
class NiMilesSource : public NiAudioSource {
    NiDeclareTypeRecord(NiMilesSource, NiAudioSource);

public:
    // Status codes of GetStatus.
    static constexpr int STATUS_DONE = 0;
    static constexpr int STATUS_PLAYING = 1;
    static constexpr int STATUS_STOPPED = 2;
    static constexpr int STATUS_FREE = 3;
    static constexpr int STATUS_RELEASED = 4;
    static constexpr int STATUS_NONE = 6;

    // NiMilesSource
    //   A reusable source of the type, listed with the audio system.
    explicit NiMilesSource(std::uint32_t uiType);

    // ~NiMilesSource
    //   Unloads itself.
    ~NiMilesSource() override;

    // CreateObject
    //   A new 3D source for the loader registry; its type then comes from the file.
    static NiObject* CreateObject();

    // NiObject's operations: the source's, then for a 3D source its provider's name.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;

    // NiAudioSource's operations (NiAudioSource.h).
    void SetReusable(bool bReusable) override;
    void SetStreamed(bool bStreamed) override;
    void SetFilename(const char* pcName) override;
    bool Load() override;
    bool Unload() override;
    bool SetCone(float fInner, float fOuter, float fVolume) override;
    void GetCone(float& fInner, float& fOuter, float& fVolume) override;
    bool SetMinMaxDistance(float fMin, float fMax) override;
    void GetMinMaxDistance(float& fMin, float& fMax) override;
    bool SetGain(float fGain) override;
    float GetGain() override;
    bool SetPlaybackRate(std::int32_t iRate) override;
    std::int32_t GetPlaybackRate() override;
    void SetLoopCount(std::uint32_t uiCount) override;
    bool Play() override;
    bool Stop() override;
    void Rewind() override;
    int GetStatus() override;
    bool SetPlayTime(float fSeconds) override;
    float GetPlayTime() override;
    bool GetPlayLength(float& fSeconds) override;
    bool SetPlayPosition(std::uint32_t uiPosition) override;
    std::uint32_t GetPlayPosition() override;
    void Update(float fTime) override;
    bool SetEffectsLevel(float fLevel) override;
    float GetEffectsLevel() override;
    bool SetOcclusion(float fLevel) override;
    float GetOcclusion() override;
    bool SetObstruction(float fLevel) override;
    float GetObstruction() override;
    void GetPosition(NiPoint3& kPosition) override;
    void GetOrientation(NiPoint3& kFacing, NiPoint3& kUp) override;
    void GetVelocity(NiPoint3& kVelocity) override;
    void ReleaseHandle() override;

    // SetSamplePreference / GetSampleAttribute
    //   A 3D sample's preference and attribute; nothing (0) unless loaded with a 3D handle.
    virtual S32 SetSamplePreference(const char* pcName, const void* pvValue);
    virtual void GetSampleAttribute(const char* pcName, void* pvValue);

    // GetStoredVelocity
    //   The velocity the update sends.
    virtual void GetStoredVelocity(NiPoint3& kVelocity);

    // SetFilenameAndProvider
    //   A new file played on pkProvider's 3D samples: nothing for the same name while a handle
    //   is held; otherwise the old file is unloaded and the names, provider and status reset.
    void SetFilenameAndProvider(const char* pcName, NiMilesProvider* pkProvider);

    // GetHandle / GetSoundData / GetProvider
    //   The library handle (null when none), the loaded block (shared among reusing sources)
    //   and the provider record.
    void* GetHandle() const { return m_pvHandle; }
    void* GetSoundData() const { return m_pvSoundData; }
    NiMilesProvider* GetProvider() const { return m_pkProvider; }

private:
    // The system's shut-down takes the provider records away from its sources.
    friend class NiMilesAudioSystem;

    // The kinds of handle a source holds.
    enum class Kind { NONE, SAMPLE_3D, SAMPLE_2D, STREAM_2D };

    // GetKind
    //   The kind by type and the streamed flag.
    Kind GetKind();

    // AllocateHandle
    //   Makes the handle of a loaded source that has none; it stays null when that fails.
    void AllocateHandle();

    // Has3DHandle
    //   Whether there is a handle and the type is 3D.
    bool Has3DHandle() const { return m_pvHandle && m_uiType == TYPE_3D; }

    // LoadSample3D
    //   Reads the file and keeps its PCM WAV image (decoded when compressed); false when it
    //   cannot be read or is of another type.
    bool LoadSample3D();

    HSAMPLE Sample() const { return static_cast<HSAMPLE>(m_pvHandle); }
    H3DSAMPLE Sample3D() const { return static_cast<H3DSAMPLE>(m_pvHandle); }
    HSTREAM Stream() const { return static_cast<HSTREAM>(m_pvHandle); }

    NiMilesProvider* m_pkProvider;
    void* m_pvHandle;
    void* m_pvSoundData;
    int m_iLastStatus;
};
