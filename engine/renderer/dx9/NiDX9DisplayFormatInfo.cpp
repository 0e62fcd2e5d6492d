/*
 * Probes one display format with Direct3D's Check* calls and answers later questions from the
 * stored results. The constructor goes through the render targets, finds the multisample types the
 * display format allows, and then tests the depth/stencil formats against them; the outcome goes
 * into one table per render target, owned by m_kRenderTargets. The lookups fetch that table, then
 * select the window-mode row and the depth column, so the order of g_aeDepthStencilFormats must
 * agree with NiDX9DepthStencilIndex.
 */
#include "engine/renderer/dx9/NiDX9DisplayFormatInfo.h"

#include <cstdlib>

namespace {

// The render-target formats by frame-buffer index; index 0 is none.
const D3DFORMAT g_aeFrameBufferFormats[NiDX9DisplayFormatInfo::NUM_FRAME_BUFFER_FORMATS] = {
    D3DFMT_UNKNOWN,  D3DFMT_R8G8B8,   D3DFMT_A8R8G8B8,      D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,
    D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4,      D3DFMT_R3G3B2,   D3DFMT_A8,
    D3DFMT_A8R3G3B2, D3DFMT_X4R4G4B4, D3DFMT_R16F,          D3DFMT_G16R16F,  D3DFMT_A16B16G16R16F,
    D3DFMT_R32F,     D3DFMT_G32R32F,  D3DFMT_A32B32G32R32F,
};

// The depth/stencil formats in the order of NiDX9DepthStencilIndex.
const D3DFORMAT g_aeDepthStencilFormats[NI_DX9_DEPTH_STENCIL_FORMATS] = {
    D3DFMT_D16_LOCKABLE, D3DFMT_D32,           D3DFMT_D15S1,  D3DFMT_D24S8, D3DFMT_D24X8,
    D3DFMT_D24X4S4,      D3DFMT_D32F_LOCKABLE, D3DFMT_D24FS8, D3DFMT_D16,
};

// Sixteen types fill the 16 bits of m_usMultiSampleMask exactly, so a larger limit needs a wider
// mask.
constexpr std::uint32_t kMaxMultiSampleType = 16;

// MultiSampleBit
//   The mask bit of multisample type uiType (1 to 16).
std::uint16_t MultiSampleBit(std::uint32_t uiType) {
    // Type 1 gives 0x0001 and type 16 gives 0x8000; type 0 would make the shift count wrap, so
    // callers keep it out.
    return static_cast<std::uint16_t>(1u << (uiType - 1));
}

// Distance
//   How far a format's bit count lies from the wanted one.
std::int64_t Distance(std::uint32_t uiBits, std::uint32_t uiWanted) {
    // Widened to signed first, because 16 - 24 in unsigned arithmetic would wrap instead of giving
    // a distance of 8.
    return std::llabs(static_cast<std::int64_t>(uiBits) - static_cast<std::int64_t>(uiWanted));
}

} // namespace

NiDX9DisplayFormatInfo::NiDX9DisplayFormatInfo(IDirect3D9* pkD3D9, std::uint32_t uiAdapter,
                                               D3DDEVTYPE eDeviceType, D3DFORMAT eFormat,
                                               bool bFullscreen, bool bWindowed)
    : m_eFormat(eFormat), m_bWindowed(bWindowed), m_bFullscreen(bFullscreen), m_kRenderTargets(37) {
    // Same order as WINDOWED and FULLSCREEN, so uiMode indexes this array, the masks and the table
    // alike.
    const bool abModes[2] = {bWindowed, bFullscreen};
    for (std::uint32_t uiIndex = 1; uiIndex < NUM_FRAME_BUFFER_FORMATS; uiIndex++) {
        const D3DFORMAT eTarget = g_aeFrameBufferFormats[uiIndex];
        if (FAILED(pkD3D9->CheckDeviceFormat(uiAdapter, eDeviceType, eFormat, D3DUSAGE_RENDERTARGET,
                                             D3DRTYPE_SURFACE, eTarget))) {
            continue;
        }

        // The multisample types the display format itself allows in each window mode; a depth
        // format is asked only about those.
        std::uint16_t ausDisplayMasks[2] = {0, 0};
        for (std::uint32_t uiType = 1; uiType <= kMaxMultiSampleType; uiType++) {
            for (std::uint32_t uiMode = 0; uiMode < 2; uiMode++) {
                // A window mode the format does not run in is not queried; its mask stays 0, which
                // also skips the depth format's multisample queries below.
                if (abModes[uiMode] &&
                    SUCCEEDED(pkD3D9->CheckDeviceMultiSampleType(
                        uiAdapter, eDeviceType, eFormat,
                        uiMode == NiDX9DepthStencilTable::WINDOWED ? TRUE : FALSE,
                        static_cast<D3DMULTISAMPLE_TYPE>(uiType), nullptr))) {
                    ausDisplayMasks[uiMode] |= MultiSampleBit(uiType);
                }
            }
        }

        // The braces zero the entries, so depth formats skipped below read as unusable with no
        // multisample types.
        NiDX9DepthStencilTable* pkTable = new NiDX9DepthStencilTable{};
        bool bAnyDepth = false;
        for (std::uint32_t uiDepth = 0; uiDepth < NI_DX9_DEPTH_STENCIL_FORMATS; uiDepth++) {
            const D3DFORMAT eDepth = g_aeDepthStencilFormats[uiDepth];
            // The format must be available as a depth surface under this display format and also
            // work together with this render target.
            if (FAILED(pkD3D9->CheckDeviceFormat(uiAdapter, eDeviceType, eFormat,
                                                 D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                                 eDepth)) ||
                FAILED(pkD3D9->CheckDepthStencilMatch(uiAdapter, eDeviceType, eFormat, eTarget,
                                                      eDepth))) {
                continue;
            }
            bAnyDepth = true;
            for (std::uint32_t uiMode = 0; uiMode < 2; uiMode++) {
                pkTable->m_aakEntries[uiMode][uiDepth].m_ucUsable = abModes[uiMode] ? 1 : 0;
            }
            for (std::uint32_t uiType = 1; uiType <= kMaxMultiSampleType; uiType++) {
                for (std::uint32_t uiMode = 0; uiMode < 2; uiMode++) {
                    // The stored mask is the overlap of both: a display format with types 2 and 4
                    // (0x000A) and a depth format with only type 4 store 0x0008.
                    if ((ausDisplayMasks[uiMode] & MultiSampleBit(uiType)) == 0) {
                        continue;
                    }
                    DWORD uiQuality = 0;
                    if (FAILED(pkD3D9->CheckDeviceMultiSampleType(
                            uiAdapter, eDeviceType, eDepth,
                            uiMode == NiDX9DepthStencilTable::WINDOWED ? TRUE : FALSE,
                            static_cast<D3DMULTISAMPLE_TYPE>(uiType), &uiQuality))) {
                        continue;
                    }
                    NiDX9DepthStencilTable::Entry& kEntry = pkTable->m_aakEntries[uiMode][uiDepth];
                    kEntry.m_usMultiSampleMask |= MultiSampleBit(uiType);
                    // The entry has one quality field, so the counts reported for types 2 to 16
                    // are dropped.
                    if (uiType == D3DMULTISAMPLE_NONMASKABLE) {
                        kEntry.m_ucNonmaskableQuality = static_cast<std::uint8_t>(uiQuality & 0xFF);
                    }
                }
            }
        }

        // Ownership passes to the map here; a table without a match is freed, so a target found in
        // the map has at least one matching depth format.
        if (bAnyDepth) {
            m_kRenderTargets.SetAt(eTarget, pkTable);
        } else {
            delete pkTable;
        }
    }
}

NiDX9DisplayFormatInfo::~NiDX9DisplayFormatInfo() {
    NiHashMap<D3DFORMAT, NiDX9DepthStencilTable*>::Position kPos = m_kRenderTargets.GetFirstPos();
    while (kPos) {
        D3DFORMAT eTarget = D3DFMT_UNKNOWN;
        NiDX9DepthStencilTable* pkTable = nullptr;
        m_kRenderTargets.GetNext(kPos, eTarget, pkTable);
        delete pkTable;
    }
    m_kRenderTargets.RemoveAll();
}

const NiDX9DepthStencilTable*
NiDX9DisplayFormatInfo::GetDepthStencilTable(D3DFORMAT eRenderTarget) const {
    NiDX9DepthStencilTable* pkTable = nullptr;
    return m_kRenderTargets.GetAt(eRenderTarget, pkTable) ? pkTable : nullptr;
}

D3DFORMAT NiDX9DisplayFormatInfo::FindClosestDepthStencil(bool bWindowed, D3DFORMAT eRenderTarget,
                                                          std::uint32_t uiDepthBits,
                                                          std::uint32_t uiStencilBits) const {
    const NiDX9DepthStencilTable* pkTable = GetDepthStencilTable(eRenderTarget);
    if (!pkTable) {
        return D3DFMT_UNKNOWN;
    }
    // A windowed device is judged by the windowed block, a full-screen one by its own block.
    const std::uint32_t uiMode =
        bWindowed ? NiDX9DepthStencilTable::WINDOWED : NiDX9DepthStencilTable::FULLSCREEN;
    // Starting from 0 bits sets a limit as well: with 15 depth bits wanted, D32 is 17 away,
    // further than the starting 15, and is refused even when nothing else has been chosen.
    std::uint32_t uiBestDepth = 0;
    std::uint32_t uiBestStencil = 0;
    D3DFORMAT eBest = D3DFMT_UNKNOWN;
    for (std::uint32_t uiDepth = 0; uiDepth < NI_DX9_DEPTH_STENCIL_FORMATS; uiDepth++) {
        if (!pkTable->m_aakEntries[uiMode][uiDepth].m_ucUsable) {
            continue;
        }
        const D3DFORMAT eDepth = g_aeDepthStencilFormats[uiDepth];
        std::uint32_t uiDepthK = 0;
        std::uint32_t uiStencilK = 0;
        NiDX9DepthStencilBits(eDepth, uiDepthK, uiStencilK);
        // Neither distance may grow, so a gain in one never pays for a loss in the other. For (24,
        // 0) with all formats usable, D16_LOCKABLE is replaced by D32 at the same distance of 8,
        // then by D24X8 at 0; D24S8 is refused for its 8 stencil bits.
        if (Distance(uiDepthK, uiDepthBits) <= Distance(uiBestDepth, uiDepthBits) &&
            Distance(uiStencilK, uiStencilBits) <= Distance(uiBestStencil, uiStencilBits)) {
            uiBestDepth = uiDepthK;
            uiBestStencil = uiStencilK;
            eBest = eDepth;
        }
    }
    return eBest;
}

D3DFORMAT
NiDX9DisplayFormatInfo::FindClosestDepthStencilForSelf(bool bWindowed, std::uint32_t uiDepthBits,
                                                       std::uint32_t uiStencilBits) const {
    // Finds something only if this display format was itself accepted as a render target and so
    // has a table.
    return FindClosestDepthStencil(bWindowed, m_eFormat, uiDepthBits, uiStencilBits);
}

std::uint32_t NiDX9DisplayFormatInfo::GetNonmaskableQuality(bool bWindowed, D3DFORMAT eRenderTarget,
                                                            D3DFORMAT eDepthStencil) const {
    const NiDX9DepthStencilTable* pkTable = GetDepthStencilTable(eRenderTarget);
    const std::uint32_t uiDepth = NiDX9DepthStencilIndex(eDepthStencil);
    // The index is checked before use because a format outside the order would read past the
    // table's row.
    if (!pkTable || uiDepth >= NI_DX9_DEPTH_STENCIL_FORMATS) {
        return 0;
    }
    const std::uint32_t uiMode =
        bWindowed ? NiDX9DepthStencilTable::WINDOWED : NiDX9DepthStencilTable::FULLSCREEN;
    return pkTable->m_aakEntries[uiMode][uiDepth].m_ucNonmaskableQuality;
}

bool NiDX9DisplayFormatInfo::IsMultiSampleSupported(bool bWindowed, std::uint32_t uiType,
                                                    D3DFORMAT eRenderTarget,
                                                    D3DFORMAT eDepthStencil) const {
    const NiDX9DepthStencilTable* pkTable = GetDepthStencilTable(eRenderTarget);
    const std::uint32_t uiDepth = NiDX9DepthStencilIndex(eDepthStencil);
    if (!pkTable || uiDepth >= NI_DX9_DEPTH_STENCIL_FORMATS) {
        return false;
    }
    // Type 0 has no mask bit, so it is answered before MultiSampleBit is reached; the window mode
    // plays no part in it.
    if (uiType == 0) {
        return true;
    }
    if (uiType > kMaxMultiSampleType) {
        return false;
    }
    const std::uint32_t uiMode =
        bWindowed ? NiDX9DepthStencilTable::WINDOWED : NiDX9DepthStencilTable::FULLSCREEN;
    return (pkTable->m_aakEntries[uiMode][uiDepth].m_usMultiSampleMask & MultiSampleBit(uiType)) !=
           0;
}

D3DFORMAT NiDX9DisplayFormatInfo::FrameBufferFormatOfIndex(std::uint32_t uiIndex) {
    // The bounds test keeps whatever index the caller passes from reading past the table.
    return uiIndex < NUM_FRAME_BUFFER_FORMATS ? g_aeFrameBufferFormats[uiIndex] : D3DFMT_UNKNOWN;
}

std::uint32_t NiDX9DisplayFormatInfo::FrameBufferIndexOfFormat(D3DFORMAT eFormat) {
    if (eFormat == D3DFMT_UNKNOWN) {
        return 0;
    }
    // Index 0 means none, so the search starts at 1; X8R8G8B8, for example, gives 3.
    for (std::uint32_t uiIndex = 1; uiIndex < NUM_FRAME_BUFFER_FORMATS; uiIndex++) {
        if (g_aeFrameBufferFormats[uiIndex] == eFormat) {
            return uiIndex;
        }
    }
    return 0;
}
