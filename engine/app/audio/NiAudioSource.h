#pragma once

#include <cstdint>

#include "engine/core/math/NiPoint3.h"
#include "engine/core/scene/NiAVObject.h"

// A sound as a scene object: its world transform places it; it carries its file, its kind, its
// flags and the settings applied when it starts, a loop count, a gain fade and a velocity. This
// base keeps the settings and runs the fade; the concrete source plays through the library.
// Every source lists itself with the audio system while it lives.
class NiAudioSource : public NiAVObject {
    NiDeclareTypeRecord(NiAudioSource, NiAVObject);

public:
    // Types.
    static constexpr std::uint32_t TYPE_3D = 0;
    static constexpr std::uint32_t TYPE_2D = 1;

    // Bits of the source flags.
    static constexpr std::uint16_t DIRECTIONAL = 0x0001;
    static constexpr std::uint16_t LOADED = 0x0002;
    static constexpr std::uint16_t STREAMED = 0x0004;
    static constexpr std::uint16_t REUSABLE = 0x0008;

    // The length of the bare file name's buffer.
    static constexpr std::size_t MAX_BARE_NAME = 260;

    // NiAudioSource
    //   A source of the type with every setting at its start value, listed with the audio
    //   system when there is one.
    explicit NiAudioSource(std::uint32_t uiType);

    // ~NiAudioSource
    //   Frees the names and takes the source off the audio system's list.
    ~NiAudioSource() override;

    // CreateObject
    //   A source cannot come from a file by itself: null.
    static NiObject* CreateObject();

    // NiObject's operations, the scene object's part first.
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;

    virtual std::uint32_t GetType();
    virtual void SetReusable(bool bReusable);
    virtual bool IsReusable();
    virtual void SetStreamed(bool bStreamed);
    virtual bool IsStreamed();

    // SetFilename
    //   A new file: nothing for the name the source has already; otherwise the old file is
    //   unloaded, and the name and bare name are taken. A null name is ignored.
    virtual void SetFilename(const char* pcName);
    virtual const char* GetFilename();
    virtual const char* GetBareFilename();

    // Load
    //   Here only the answer: false without a file name or when loaded, else true.
    virtual bool Load();

    // Unload
    //   Releases the handle of a loaded source and answers true; false when not loaded.
    virtual bool Unload();

    // The stored settings; each concrete setter stores first, then applies (false when it
    // cannot), and each getter falls back on the stored value.
    virtual bool SetCone(float fInner, float fOuter, float fVolume) = 0;
    virtual void GetCone(float& fInner, float& fOuter, float& fVolume) = 0;
    virtual void SetFacing(const NiPoint3& kFacing);
    virtual NiPoint3 GetFacing();
    virtual void SetUp(const NiPoint3& kUp);
    virtual NiPoint3 GetUp();
    virtual bool SetMinMaxDistance(float fMin, float fMax) = 0;
    virtual void GetMinMaxDistance(float& fMin, float& fMax) = 0;
    virtual bool SetGain(float fGain) = 0;
    virtual float GetGain() = 0;

    // FadeGain
    //   Fades from the current gain to fTarget from fStartTime over fDuration seconds of the
    //   clock Update is given; true.
    virtual bool FadeGain(float fTarget, float fStartTime, float fDuration);

    virtual bool SetPlaybackRate(std::int32_t iRate) = 0;
    virtual std::int32_t GetPlaybackRate() = 0;
    virtual void SetLoopCount(std::uint32_t uiCount);
    virtual std::uint32_t GetLoopCount();
    virtual bool Play() = 0;
    virtual bool Stop() = 0;
    virtual void Rewind() = 0;
    virtual int GetStatus() = 0;
    virtual bool SetPlayTime(float fSeconds) = 0;
    virtual float GetPlayTime() = 0;
    virtual bool GetPlayLength(float& fSeconds) = 0;
    virtual bool SetPlayPosition(std::uint32_t uiPosition) = 0;
    virtual std::uint32_t GetPlayPosition() = 0;

    // Update
    //   The fade step at fTime.
    virtual void Update(float fTime);

    virtual bool SetEffectsLevel(float fLevel) = 0;
    virtual float GetEffectsLevel() = 0;
    virtual bool SetOcclusion(float fLevel) = 0;
    virtual float GetOcclusion() = 0;
    virtual bool SetObstruction(float fLevel) = 0;
    virtual float GetObstruction() = 0;
    virtual void GetPosition(NiPoint3& kPosition) = 0;
    virtual void GetOrientation(NiPoint3& kFacing, NiPoint3& kUp) = 0;
    virtual void SetVelocity(const NiPoint3& kVelocity);
    virtual void GetVelocity(NiPoint3& kVelocity);
    virtual void SetLoaded(bool bLoaded);
    virtual bool IsLoaded();

    // ReleaseHandle
    //   Gives the library handle back; nothing here.
    virtual void ReleaseHandle();

    virtual void SetDirectional(bool bDirectional);
    virtual bool IsDirectional();

    // GetSourceFlags / SetSourceFlags
    //   The source flag word whole.
    std::uint16_t GetSourceFlags() const { return m_usSourceFlags; }
    void SetSourceFlags(std::uint16_t usFlags) { m_usSourceFlags = usFlags; }

    // GetFadeStartTime
    //   The running fade's start time; -1 when no fade runs.
    float GetFadeStartTime() const { return m_fFadeStartTime; }

protected:
    // SetNames
    //   Takes the file name and makes the bare file name from it.
    void SetNames(const char* pcName);

    // FreeNames
    //   Frees both names.
    void FreeNames();

    // SetSourceBit
    //   Sets or clears bits of the source flags.
    void SetSourceBit(std::uint16_t usMask, bool bSet);

    // CopySourceMembers
    //   The clone's copy of the settings (after the scene object's part).
    void CopySourceMembers(NiAudioSource* pkClone);

    // IsNear
    //   |a - b| <= |a * 0.001|.
    static bool IsNear(float fA, float fB);

    std::uint16_t m_usSourceFlags;
    char* m_pcFilename;
    char* m_pcBareFilename;
    std::uint32_t m_uiType;
    std::uint32_t m_uiLoopCount;
    float m_fConeInner;
    float m_fConeOuter;
    float m_fConeVolume;
    NiPoint3 m_kFacing;
    NiPoint3 m_kUp;
    float m_fMinDistance;
    float m_fMaxDistance;
    float m_fGain;
    std::int32_t m_iPlaybackRate;
    float m_fPlayTime;
    std::uint32_t m_uiPlayPosition;
    float m_fEffectsLevel;
    float m_fOcclusion;
    float m_fObstruction;
    float m_fFadeFrom;
    float m_fFadeTo;
    float m_fFadeStartTime;
    float m_fFadeDuration;
    NiPoint3 m_kVelocity;
};
