/*
 * Records what one device type can do on an adapter and picks formats from that record. The
 * constructor reads the caps and then tests the enumerated modes, adding one
 * NiDX9DisplayFormatInfo per format that runs in at least one window mode. The choosers work on
 * that list alone: GetFrameBufferFormat returns a frame-buffer index, and FindDepthStencilFormat
 * turns the bits asked for into a target that the format's own info matches.
 */
#include "engine/renderer/dx9/NiDX9DeviceInfo.h"

#include <new>

#include "engine/renderer/dx9/NiDX9FormatTables.h"
#include "engine/renderer/dx9/NiDX9ModeInfo.h"

NiDX9DeviceInfo::NiDX9DeviceInfo(IDirect3D9* pkD3D9, std::uint32_t uiAdapter,
                                 D3DDEVTYPE eDeviceType, D3DFORMAT eDesktopFormat,
                                 const NiPointerList<D3DFORMAT>& kDisplayFormats)
    : m_eDeviceType(eDeviceType), m_kD3DCaps9{}, m_bWindowedOnDesktop(false) {
    // Returning here leaves the format list empty and m_bWindowedOnDesktop false, so later lookups
    // find no format.
    if (FAILED(pkD3D9->GetDeviceCaps(uiAdapter, eDeviceType, &m_kD3DCaps9))) {
        m_kD3DCaps9.DeviceType = static_cast<D3DDEVTYPE>(0);
        return;
    }

    NiDX9ForEachDisplayMode(
        pkD3D9, uiAdapter, kDisplayFormats, [&](D3DFORMAT eFormat, const D3DDISPLAYMODE& kMode) {
            // Full screen, the display itself switches to eFormat; windowed, it keeps the desktop
            // format and only the back buffer has the mode's format.
            const bool bFullscreen = SUCCEEDED(
                pkD3D9->CheckDeviceType(uiAdapter, eDeviceType, eFormat, kMode.Format, FALSE));
            const bool bWindowed = SUCCEEDED(pkD3D9->CheckDeviceType(
                uiAdapter, eDeviceType, eDesktopFormat, kMode.Format, TRUE));
            // The first readable mode of a format decides its flags.
            if ((!bFullscreen && !bWindowed) || GetDisplayFormatInfo(kMode.Format)) {
                return;
            }
            m_kDisplayFormats.AddTail(new NiDX9DisplayFormatInfo(
                pkD3D9, uiAdapter, eDeviceType, kMode.Format, bFullscreen, bWindowed));
        });

    // Read from the finished list, so the flag stays false when the desktop format was not listed.
    const NiDX9DisplayFormatInfo* pkDesktop = GetDisplayFormatInfo(eDesktopFormat);
    m_bWindowedOnDesktop = pkDesktop && pkDesktop->m_bWindowed;
}

NiDX9DeviceInfo::~NiDX9DeviceInfo() {
    while (!m_kDisplayFormats.IsEmpty()) {
        delete m_kDisplayFormats.RemoveHead();
    }
}

const NiDX9DisplayFormatInfo* NiDX9DeviceInfo::GetDisplayFormatInfo(D3DFORMAT eFormat) const {
    NiPointerList<NiDX9DisplayFormatInfo*>::Position kPos = m_kDisplayFormats.GetHeadPos();
    while (kPos) {
        const NiDX9DisplayFormatInfo* pkInfo = m_kDisplayFormats.GetNext(kPos);
        if (pkInfo->m_eFormat == eFormat) {
            return pkInfo;
        }
    }
    return nullptr;
}

std::uint32_t NiDX9DeviceInfo::GetFrameBufferFormat(bool bWindowed, std::uint32_t uiBPP) const {
    // Windowed, the depth asked for wins over list order: a device that converts any back
    // buffer to the desktop would otherwise draw a 32-bit desktop's window in 16 bits, because
    // the 16-bit formats come first in the list.
    const NiDX9DisplayFormatInfo* pkAnyWindowed = nullptr;
    NiPointerList<NiDX9DisplayFormatInfo*>::Position kPos = m_kDisplayFormats.GetHeadPos();
    while (kPos) {
        const NiDX9DisplayFormatInfo* pkInfo = m_kDisplayFormats.GetNext(kPos);
        const bool bRuns = bWindowed ? pkInfo->m_bWindowed : pkInfo->m_bFullscreen;
        if (!bRuns) {
            continue;
        }
        // For 32 bits windowed with R5G6B5 listed before X8R8G8B8, the first is only remembered
        // and the second is returned as index 3.
        if (NiDX9FormatBitsPerPixel(pkInfo->m_eFormat) == static_cast<std::int64_t>(uiBPP)) {
            return NiDX9DisplayFormatInfo::FrameBufferIndexOfFormat(pkInfo->m_eFormat);
        }
        // Full screen never sets this fallback, so there a missing depth gives 0.
        if (bWindowed && !pkAnyWindowed) {
            pkAnyWindowed = pkInfo;
        }
    }
    return pkAnyWindowed
               ? NiDX9DisplayFormatInfo::FrameBufferIndexOfFormat(pkAnyWindowed->m_eFormat)
               : 0;
}

D3DFORMAT NiDX9DeviceInfo::FindDepthStencilFormat(bool bWindowed, D3DFORMAT eDisplayFormat,
                                                  D3DFORMAT eRenderTarget,
                                                  std::uint32_t uiDepthBits,
                                                  std::uint32_t uiStencilBits) const {
    const NiDX9DisplayFormatInfo* pkInfo = GetDisplayFormatInfo(eDisplayFormat);
    if (!pkInfo) {
        return D3DFMT_UNKNOWN;
    }
    if (uiStencilBits == 0) {
        return pkInfo->FindClosestDepthStencil(bWindowed, eRenderTarget, uiDepthBits, 0);
    }
    // Up to 16 depth bits become 15 so that D15S1 matches exactly; measured against 16 it would
    // lose to a usable D16_LOCKABLE, which comes earlier and has no stencil.
    if (uiStencilBits == 1) {
        return pkInfo->FindClosestDepthStencil(bWindowed, eRenderTarget, uiDepthBits < 17 ? 15 : 24,
                                               1);
    }
    // The depth asked for is not used here: 16 depth bits with 8 stencil bits also look for (24,
    // 8).
    return pkInfo->FindClosestDepthStencil(bWindowed, eRenderTarget, 24, 8);
}
