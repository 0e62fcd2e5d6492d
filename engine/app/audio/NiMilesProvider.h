#pragma once

#include "platform/sound/Mss.h"

// One 3D provider of the sound library as the audio system lists it: its name, its handle and
// whether this record holds it open. A plain record owned by the audio system.
class NiMilesProvider {
public:
    // NiMilesProvider
    //   Copies the name and keeps the handle; closed.
    NiMilesProvider(const char* pcName, HPROVIDER hProvider);

    // ~NiMilesProvider
    //   Closes the provider when this record holds it open.
    ~NiMilesProvider();

    NiMilesProvider(const NiMilesProvider&) = delete;
    NiMilesProvider& operator=(const NiMilesProvider&) = delete;

    // Open
    //   Opens the provider and sets its speaker type to 0; false (still closed) when the
    //   library refuses.
    bool Open();

    // Close
    //   Closes an open provider and drops its handle; false when it was closed.
    bool Close();

    // GetActiveSampleCount
    //   How many of its 3D samples play; 0 when closed.
    int GetActiveSampleCount();

    const char* GetName() const { return m_pcName; }
    HPROVIDER GetHandle() const { return m_hProvider; }
    bool IsOpen() const { return m_bOpen; }

private:
    char* m_pcName;
    HPROVIDER m_hProvider;
    bool m_bOpen;
};
