/*
 * Opens and closes one 3D provider of the sound library and records whether it is open, so that
 * the destructor closes just a provider still held.
 */
#include "engine/app/audio/NiMilesProvider.h"

#include <cstring>

NiMilesProvider::NiMilesProvider(const char* pcName, HPROVIDER hProvider)
    : m_pcName(nullptr), m_hProvider(hProvider), m_bOpen(false) {
    // A null name becomes an empty string, so GetName returns real text that callers can search
    // without a null test.
    const char* pcText = pcName ? pcName : "";
    const std::size_t uiLength = std::strlen(pcText);
    m_pcName = new char[uiLength + 1];
    std::memcpy(m_pcName, pcText, uiLength + 1);
}

NiMilesProvider::~NiMilesProvider() {
    if (m_bOpen) {
        AIL_close_3D_provider(m_hProvider);
    }
    delete[] m_pcName;
}

bool NiMilesProvider::Open() {
    if (AIL_open_3D_provider(m_hProvider) != M3D_NOERR) {
        return false;
    }
    AIL_set_3D_speaker_type(m_hProvider, 0);
    m_bOpen = true;
    return true;
}

bool NiMilesProvider::Close() {
    if (!m_bOpen) {
        return false;
    }
    AIL_close_3D_provider(m_hProvider);
    m_hProvider = nullptr;
    m_bOpen = false;
    return true;
}

int NiMilesProvider::GetActiveSampleCount() {
    return m_bOpen ? AIL_active_3D_sample_count(m_hProvider) : 0;
}
