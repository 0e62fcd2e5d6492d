/*
 * Turns Direct3D's answers for one adapter ordinal into mode entries and two device descriptions,
 * all made in the constructor. The modes are gathered through NiDX9ForEachDisplayMode, and the
 * devices are then built from the same format list and the desktop format. Afterwards the lookups
 * just scan the stored modes and do not ask Direct3D again.
 */
#include "engine/renderer/dx9/NiDX9AdapterInfo.h"

#include <new>

NiDX9AdapterInfo::NiDX9AdapterInfo(IDirect3D9* pkD3D9, std::uint32_t uiAdapter,
                                   const NiPointerList<D3DFORMAT>& kDisplayFormats)
    : m_uiAdapter(uiAdapter), m_kAdapterIdentifier{}, m_kModes(32, 16), m_pkHALDeviceInfo(nullptr),
      m_pkREFDeviceInfo(nullptr) {
    pkD3D9->GetAdapterIdentifier(uiAdapter, 0, &m_kAdapterIdentifier);

    NiDX9ForEachDisplayMode(
        pkD3D9, uiAdapter, kDisplayFormats, [&](D3DFORMAT eFormat, const D3DDISPLAYMODE& kMode) {
            // Modes that differ only in refresh rate are merged: 1024 by 768 at 60 Hz makes an
            // entry, and the same size at 75 Hz adds 75 to its list.
            NiDX9ModeInfo* pkModeInfo = FindModeInfo(eFormat, kMode.Width, kMode.Height);
            if (pkModeInfo) {
                pkModeInfo->m_kRefreshRates.AddTail(kMode.RefreshRate);
                return;
            }
            m_kModes.Add(
                new NiDX9ModeInfo(kMode.Width, kMode.Height, kMode.Format, kMode.RefreshRate));
        });

    // Both devices judge windowed use against the desktop format, so it is read before they are
    // built.
    D3DDISPLAYMODE kDesktop{};
    pkD3D9->GetAdapterDisplayMode(uiAdapter, &kDesktop);
    m_pkHALDeviceInfo =
        new NiDX9DeviceInfo(pkD3D9, uiAdapter, D3DDEVTYPE_HAL, kDesktop.Format, kDisplayFormats);
    m_pkREFDeviceInfo =
        new NiDX9DeviceInfo(pkD3D9, uiAdapter, D3DDEVTYPE_REF, kDesktop.Format, kDisplayFormats);
}

NiDX9AdapterInfo::~NiDX9AdapterInfo() {
    for (std::uint32_t ui = 0; ui < m_kModes.GetSize(); ui++) {
        delete m_kModes.GetAt(ui);
    }
    m_kModes.RemoveAll();
    delete m_pkHALDeviceInfo;
    delete m_pkREFDeviceInfo;
}

const NiDX9ModeInfo* NiDX9AdapterInfo::FindMode(D3DFORMAT eFormat, std::uint32_t uiWidth,
                                                std::uint32_t uiHeight,
                                                std::uint32_t& uiRefreshRate) const {
    // uiRefreshRate is both input and output; 0, or a mode that is not found, leaves it as it was.
    const NiDX9ModeInfo* pkModeInfo = FindModeInfo(eFormat, uiWidth, uiHeight);
    if (pkModeInfo && uiRefreshRate != 0) {
        uiRefreshRate = pkModeInfo->FindClosestRefreshRate(uiRefreshRate);
    }
    return pkModeInfo;
}

NiDX9ModeInfo* NiDX9AdapterInfo::FindModeInfo(D3DFORMAT eFormat, std::uint32_t uiWidth,
                                              std::uint32_t uiHeight) const {
    for (std::uint32_t ui = 0; ui < m_kModes.GetSize(); ui++) {
        NiDX9ModeInfo* pkModeInfo = m_kModes.GetAt(ui);
        if (pkModeInfo && pkModeInfo->m_eFormat == eFormat && pkModeInfo->m_uiWidth == uiWidth &&
            pkModeInfo->m_uiHeight == uiHeight) {
            return pkModeInfo;
        }
    }
    return nullptr;
}
