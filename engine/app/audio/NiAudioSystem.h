#pragma once

#include <cstdint>

#include "engine/core/object/NiObject.h"
#include "engine/core/object/NiPointerList.h"

class NiAudioListener;
class NiAudioSource;

// The engine's one entry point to sound: the listener, a list of every live source (plain
// pointers: a source adds itself when made and removes itself when it goes) and the world scale.
// The concrete system talks to the sound library; this base drives the sources each frame.
class NiAudioSystem : public NiObject {
    NiDeclareTypeRecord(NiAudioSystem, NiObject);

public:
    using SourceList = NiPointerList<NiAudioSource*>;
    using Position = SourceList::Position;

    NiAudioSystem();
    ~NiAudioSystem() override;

    // NiObject's operations: the world units per meter and the flag byte.
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;

    // Startup
    //   Starts the sound library with the folder of its add-ons; false when it cannot.
    virtual bool Startup(const char* pcDirectory) = 0;

    // Shutdown
    //   Unloads every source, empties the source list and closes the listener.
    virtual void Shutdown();

    // CreateSource
    //   A new source of the type (listed already, no reference taken); null when none is made.
    virtual NiAudioSource* CreateSource(std::uint32_t uiType) = 0;

    // GetSpeakerType / SetSpeakerType / SetBestSpeakerType
    //   The speaker type of the current provider; the setters answer whether it took.
    virtual int GetSpeakerType() = 0;
    virtual bool SetSpeakerType(int iType) = 0;
    virtual bool SetBestSpeakerType() = 0;

    // GetLastErrorText
    //   The library's text of its last failure.
    virtual const char* GetLastErrorText() = 0;

    // Update
    //   With a listener and bUpdateAll: the listener's Update, then every source's; nothing
    //   otherwise.
    virtual void Update(float fTime, bool bUpdateAll);

    // PlayAllSources / StopAllSources / UpdateAllSources
    //   Play, Stop or Update(fTime) on every source in list order.
    virtual void PlayAllSources();
    virtual void StopAllSources();
    virtual void UpdateAllSources(float fTime);

    // SetWorldUnitsPerMeter / GetWorldUnitsPerMeter
    //   How many world units make one meter; a value not greater than 0 is refused (false).
    virtual bool SetWorldUnitsPerMeter(float fUnits);
    virtual float GetWorldUnitsPerMeter();

    // QueryReserved
    //   A query nothing asks.
    virtual bool QueryReserved() = 0;

    // SetRoomType / GetRoomType
    //   The room type of the current provider; false / 0 without one.
    virtual bool SetRoomType(int iType) = 0;
    virtual int GetRoomType() = 0;

    // AddSource
    //   Appends a source to the list.
    virtual void AddSource(NiAudioSource* pkSource);

    // RemoveSource
    //   Removes the first entry of an unreferenced source; a referenced one stays listed.
    virtual void RemoveSource(NiAudioSource* pkSource);

    // GetAudioSystem
    //   The one audio system, or null before the audio library starts and after it stops.
    static NiAudioSystem* GetAudioSystem() { return ms_pkAudioSystem; }

    // GetListener
    //   The listener (no reference taken); null when there is none.
    NiAudioListener* GetListener() const;

    // GetFirstSource / GetNextSource
    //   Walk the source list: the source at the cursor (null at the end) and the cursor moved
    //   on. The list must not change during a walk.
    NiAudioSource* GetFirstSource(Position& kPos) const;
    NiAudioSource* GetNextSource(Position& kPos) const;

    // FindReusableSource
    //   Another listed source with the reusable flag and the same bare file name; null when none.
    NiAudioSource* FindReusableSource(NiAudioSource* pkSource) const;

    // GetSourceCount
    //   How many sources are listed.
    std::uint32_t GetSourceCount() const { return m_pkSources->GetSize(); }

    // GetFlag
    //   The flag byte scene files keep.
    std::uint8_t GetFlag() const { return m_ucFlags; }

protected:
    friend void InitAudioLibrary();
    friend void ShutdownAudioLibrary();

    std::uint8_t m_ucFlags;
    float m_fWorldUnitsPerMeter;
    NiRefPtr<NiAudioListener> m_spListener;
    SourceList* m_pkSources;

    static NiAudioSystem* ms_pkAudioSystem;
};
