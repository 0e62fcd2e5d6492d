#pragma once

#include <cstdint>

#include "engine/app/audio/NiAudioSystem.h"
#include "engine/app/audio/NiMilesProvider.h"
#include "platform/sound/Mss.h"

class NiMilesSource;

// The audio system on the sound library: its start-up and shut-down, the digital driver, the
// list of 3D providers and the current one, speaker and room types and the distance factor.
class NiMilesAudioSystem : public NiAudioSystem {
    NiDeclareTypeRecord(NiMilesAudioSystem, NiAudioSystem);

public:
    using ProviderList = NiPointerList<NiMilesProvider*>;
    using ProviderPosition = ProviderList::Position;

    // NiMilesAudioSystem
    //   Not started; makes its listener (closed).
    NiMilesAudioSystem();

    // ~NiMilesAudioSystem
    //   Shuts down (again), then the base part shuts down too.
    ~NiMilesAudioSystem() override;

    // NiObject's operations: as the base's, the flag byte kept in the Miles flag.
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;

    // NiAudioSystem's operations (NiAudioSystem.h).
    bool Startup(const char* pcDirectory) override;
    void Shutdown() override;
    NiAudioSource* CreateSource(std::uint32_t uiType) override;
    int GetSpeakerType() override;
    bool SetSpeakerType(int iType) override;
    bool SetBestSpeakerType() override;
    const char* GetLastErrorText() override;
    bool SetWorldUnitsPerMeter(float fUnits) override;
    bool QueryReserved() override;
    bool SetRoomType(int iType) override;
    int GetRoomType() override;

    // SetWindowHandle / GetWindowHandle
    //   A window handle kept for the caller; nothing else uses it.
    virtual void SetWindowHandle(void* pvWindow);
    virtual void* GetWindowHandle();

    // ProviderSupportsRoomType
    //   Whether the provider answers a room type; false for null.
    virtual bool ProviderSupportsRoomType(NiMilesProvider* pkProvider);

    // GetFirstProvider / GetNextProvider
    //   Walk the providers in enumeration order; null at the end.
    NiMilesProvider* GetFirstProvider(ProviderPosition& kPos) const;
    NiMilesProvider* GetNextProvider(ProviderPosition& kPos) const;

    // GetProvider / SetProvider
    //   The current provider (null before SetProvider); setting it does not open it.
    NiMilesProvider* GetProvider() const { return m_pkProvider; }
    void SetProvider(NiMilesProvider* pkProvider) { m_pkProvider = pkProvider; }

    // GetDigitalDriver
    //   The driver handle start-up obtained; null when not started.
    HDIGDRIVER GetDigitalDriver() const { return m_hDriver; }

    // FindReusableSource
    //   The first other listed source that is reusable, holds sound data, has the same type
    //   and the same bare file name; null when none.
    NiMilesSource* FindReusableSource(NiMilesSource* pkSource) const;

    // IsSoundDataUnique
    //   False when another listed source holds the same sound data pointer.
    bool IsSoundDataUnique(NiMilesSource* pkSource) const;

    // Provider-record operations; each takes the record and answers false / 0 without one.
    int GetProviderSpeakerType(NiMilesProvider* pkProvider);
    bool SetProviderSpeakerType(NiMilesProvider* pkProvider, int iType);
    bool SetBestProviderSpeakerType(NiMilesProvider* pkProvider);
    S32 SetProviderPreference(NiMilesProvider* pkProvider, const char* pcName, const void* pvValue);
    void GetProviderAttribute(NiMilesProvider* pkProvider, const char* pcName, void* pvValue);
    bool SetProviderRoomType(NiMilesProvider* pkProvider, int iType);
    int GetProviderRoomType(NiMilesProvider* pkProvider);

    // GetMilesFlag
    //   The flag byte scene files keep for this class.
    std::uint8_t GetMilesFlag() const { return m_ucMilesFlags; }

private:
    std::uint8_t m_ucMilesFlags;
    void* m_pvWindow;
    HDIGDRIVER m_hDriver;
    ProviderList* m_pkProviders;
    NiMilesProvider* m_pkProvider;
};
