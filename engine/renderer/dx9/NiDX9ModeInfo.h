#pragma once

// One display resolution in one format on one adapter, with the refresh rates the adapter
// offers for it. Built by the adapter enumeration (NiDX9AdapterInfo) and read directly by the
// device-selection dialog and the game's display-mode set-up.

#include <cstdint>

#include "engine/core/object/NiPointerList.h"
#include "platform/d3d9/D3D9Formats.h"
#include "platform/d3d9/Direct3D9.h"

class NiDX9ModeInfo {
public:
    // NiDX9ModeInfo
    //   A mode of that size and format whose refresh list holds the one rate; the bits per
    //   pixel come from the format (0 for a format without a known size).
    NiDX9ModeInfo(std::uint32_t uiWidth, std::uint32_t uiHeight, D3DFORMAT eFormat,
                  std::uint32_t uiRefreshRate);

    NiDX9ModeInfo(const NiDX9ModeInfo&) = delete;
    NiDX9ModeInfo& operator=(const NiDX9ModeInfo&) = delete;

    // FindClosestRefreshRate
    //   0 when the wanted rate is 0; otherwise the listed rate nearest to it, the earliest of
    //   equally near ones.
    std::uint32_t FindClosestRefreshRate(std::uint32_t uiRefreshRate) const;

    std::uint32_t m_uiWidth;
    std::uint32_t m_uiHeight;
    std::uint32_t m_uiBPP;
    D3DFORMAT m_eFormat;
    // In discovery order; a rate listed twice stays twice.
    NiPointerList<std::uint32_t> m_kRefreshRates;
};

// NiDX9ForEachDisplayMode
//   Calls kVisit (display format, mode) for every readable mode of every display format of the
//   list on the adapter, formats in list order (zero entries skipped), modes in the order
//   Direct3D numbers them; a mode that cannot be read is passed over.
template <class Visit>
void NiDX9ForEachDisplayMode(IDirect3D9* pkD3D9, UINT uiAdapter,
                             const NiPointerList<D3DFORMAT>& kDisplayFormats, Visit&& kVisit) {
    NiPointerList<D3DFORMAT>::Position kPos = kDisplayFormats.GetHeadPos();
    while (kPos) {
        const D3DFORMAT eFormat = kDisplayFormats.GetNext(kPos);
        if (eFormat == D3DFMT_UNKNOWN) {
            continue;
        }
        const UINT uiModes = pkD3D9->GetAdapterModeCount(uiAdapter, eFormat);
        for (UINT uiMode = 0; uiMode < uiModes; uiMode++) {
            D3DDISPLAYMODE kMode{};
            if (SUCCEEDED(pkD3D9->EnumAdapterModes(uiAdapter, eFormat, uiMode, &kMode))) {
                kVisit(eFormat, kMode);
            }
        }
    }
}
