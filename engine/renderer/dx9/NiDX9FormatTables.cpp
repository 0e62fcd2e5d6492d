/*
 * Answers questions about Direct3D surface formats from two constant tables. Names and bits per
 * pixel come from the general table through FindFormat. Depth and stencil bits come from a second
 * table whose order is itself part of the interface, as NiDX9DepthStencilIndex hands out positions
 * in it. Both are searched linearly, and a format that is not found gets a fixed fallback value
 * instead of an error.
 */
#include "engine/renderer/dx9/NiDX9FormatTables.h"

namespace {

struct FormatFacts {
    D3DFORMAT m_eFormat;
    const char* m_pcName;
    // Size of a whole pixel, unused bits included: X8R8G8B8 counts 32. A 0 marks a listed format
    // for which no such size is given.
    std::int32_t m_iBitsPerPixel;
};

// One argument makes both the constant and its text: R5G6B5 with 16 becomes D3DFMT_R5G6B5,
// "D3DFMT_R5G6B5" and 16.
#define NI_DX9_FORMAT(name, bits)                                                                  \
    { D3DFMT_##name, "D3DFMT_" #name, bits }

// Every format the renderer names, with its bits per pixel.
const FormatFacts g_akFormats[] = {
    NI_DX9_FORMAT(R8G8B8, 24),
    NI_DX9_FORMAT(A8R8G8B8, 32),
    NI_DX9_FORMAT(X8R8G8B8, 32),
    NI_DX9_FORMAT(R5G6B5, 16),
    NI_DX9_FORMAT(X1R5G5B5, 16),
    NI_DX9_FORMAT(A1R5G5B5, 16),
    NI_DX9_FORMAT(A4R4G4B4, 16),
    NI_DX9_FORMAT(R3G3B2, 8),
    NI_DX9_FORMAT(A8, 8),
    NI_DX9_FORMAT(A8R3G3B2, 16),
    NI_DX9_FORMAT(X4R4G4B4, 16),
    NI_DX9_FORMAT(A2B10G10R10, 32),
    NI_DX9_FORMAT(A8B8G8R8, 32),
    NI_DX9_FORMAT(X8B8G8R8, 32),
    NI_DX9_FORMAT(G16R16, 32),
    NI_DX9_FORMAT(A2R10G10B10, 32),
    NI_DX9_FORMAT(A16B16G16R16, 64),
    NI_DX9_FORMAT(A8P8, 16),
    NI_DX9_FORMAT(P8, 8),
    NI_DX9_FORMAT(L8, 8),
    NI_DX9_FORMAT(A8L8, 16),
    NI_DX9_FORMAT(A4L4, 8),
    NI_DX9_FORMAT(V8U8, 16),
    NI_DX9_FORMAT(L6V5U5, 16),
    NI_DX9_FORMAT(X8L8V8U8, 32),
    NI_DX9_FORMAT(Q8W8V8U8, 32),
    NI_DX9_FORMAT(V16U16, 32),
    NI_DX9_FORMAT(A2W10V10U10, 32),
    NI_DX9_FORMAT(D16_LOCKABLE, 16),
    NI_DX9_FORMAT(D32, 32),
    NI_DX9_FORMAT(D15S1, 16),
    NI_DX9_FORMAT(D24S8, 32),
    NI_DX9_FORMAT(D24X8, 32),
    NI_DX9_FORMAT(D24X4S4, 32),
    NI_DX9_FORMAT(D16, 16),
    NI_DX9_FORMAT(L16, 16),
    NI_DX9_FORMAT(D32F_LOCKABLE, 32),
    NI_DX9_FORMAT(D24FS8, 32),
    NI_DX9_FORMAT(VERTEXDATA, 0),
    NI_DX9_FORMAT(INDEX16, 16),
    NI_DX9_FORMAT(INDEX32, 32),
    NI_DX9_FORMAT(Q16W16V16U16, 64),
    NI_DX9_FORMAT(R16F, 16),
    NI_DX9_FORMAT(G16R16F, 32),
    NI_DX9_FORMAT(A16B16G16R16F, 64),
    NI_DX9_FORMAT(R32F, 32),
    NI_DX9_FORMAT(G32R32F, 64),
    NI_DX9_FORMAT(A32B32G32R32F, 128),
    NI_DX9_FORMAT(CxV8U8, 16),
    // The four-character codes have no plain size per pixel.
    NI_DX9_FORMAT(UYVY, 0),
    NI_DX9_FORMAT(R8G8_B8G8, 0),
    NI_DX9_FORMAT(YUY2, 0),
    NI_DX9_FORMAT(G8R8_G8B8, 0),
    NI_DX9_FORMAT(DXT1, 0),
    NI_DX9_FORMAT(DXT2, 0),
    NI_DX9_FORMAT(DXT3, 0),
    NI_DX9_FORMAT(DXT4, 0),
    NI_DX9_FORMAT(DXT5, 0),
    NI_DX9_FORMAT(MULTI2_ARGB8, 0),
};

#undef NI_DX9_FORMAT

// The depth/stencil formats in the renderer's order, with their depth and stencil bits.
struct DepthStencilFacts {
    D3DFORMAT m_eFormat;
    // Can be less than the pixel size: D24X4S4 has 24 depth and 4 stencil bits in 32, the other 4
    // being unused. Both counts are 0 for the floating-point formats.
    std::uint32_t m_uiDepthBits;
    std::uint32_t m_uiStencilBits;
};

// Entries must keep their places, since callers receive the position as an index. A new format
// needs the constant raised with it: too many entries do not compile, while too few would leave
// zeroed ones that match D3DFMT_UNKNOWN.
const DepthStencilFacts g_akDepthStencil[NI_DX9_DEPTH_STENCIL_FORMATS] = {
    {D3DFMT_D16_LOCKABLE, 16, 0}, {D3DFMT_D32, 32, 0},   {D3DFMT_D15S1, 15, 1},
    {D3DFMT_D24S8, 24, 8},        {D3DFMT_D24X8, 24, 0}, {D3DFMT_D24X4S4, 24, 4},
    {D3DFMT_D32F_LOCKABLE, 0, 0}, {D3DFMT_D24FS8, 0, 0}, {D3DFMT_D16, 16, 0},
};

// Null means the format is not listed, and both callers turn that into their own fallback.
const FormatFacts* FindFormat(D3DFORMAT eFormat) {
    for (const FormatFacts& kFacts : g_akFormats) {
        if (kFacts.m_eFormat == eFormat) {
            return &kFacts;
        }
    }
    return nullptr;
}

} // namespace

const char* NiDX9FormatName(D3DFORMAT eFormat) {
    const FormatFacts* pkFacts = FindFormat(eFormat);
    return pkFacts ? pkFacts->m_pcName : "UNKNOWN";
}

std::int32_t NiDX9FormatBitsPerPixel(D3DFORMAT eFormat) {
    // The unknown format is not in the table, so without this test it would give -1 like an
    // unlisted value.
    if (eFormat == D3DFMT_UNKNOWN) {
        return 0;
    }
    const FormatFacts* pkFacts = FindFormat(eFormat);
    return pkFacts ? pkFacts->m_iBitsPerPixel : -1;
}

void NiDX9DepthStencilBits(D3DFORMAT eFormat, std::uint32_t& uiDepthBits,
                           std::uint32_t& uiStencilBits) {
    // D24S8 is found at index 3 and gives 24 and 8. L8 is not a depth format, so its index is 9,
    // which must not be used to read the table, and both outputs become 0.
    const std::uint32_t uiIndex = NiDX9DepthStencilIndex(eFormat);
    uiDepthBits =
        uiIndex < NI_DX9_DEPTH_STENCIL_FORMATS ? g_akDepthStencil[uiIndex].m_uiDepthBits : 0;
    uiStencilBits =
        uiIndex < NI_DX9_DEPTH_STENCIL_FORMATS ? g_akDepthStencil[uiIndex].m_uiStencilBits : 0;
}

std::uint32_t NiDX9DepthStencilIndex(D3DFORMAT eFormat) {
    for (std::uint32_t ui = 0; ui < NI_DX9_DEPTH_STENCIL_FORMATS; ui++) {
        if (g_akDepthStencil[ui].m_eFormat == eFormat) {
            return ui;
        }
    }
    // One past the last valid index, so callers can test for a miss with a simple comparison.
    return NI_DX9_DEPTH_STENCIL_FORMATS;
}
