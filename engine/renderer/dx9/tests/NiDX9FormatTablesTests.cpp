/*
 * Checks the lookup tables for D3D formats: name, bits per pixel, depth and stencil bits, and the
 * index that orders the depth formats. Each test runs a table of cases through the functions and
 * prints the format with a failure.
 */
#include "engine/renderer/dx9/NiDX9FormatTables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(NiDX9FormatTables, NamesAndBitsPerPixel) {
    struct Case {
        DWORD m_uiFormat;
        const char* m_pcName;
        std::int32_t m_iBits;
    };
    // Two results mean different things: 0 bits is a known entry without a per-pixel size, such as
    // the vertex data and FourCC formats, while -1 is a number the table does not have. The cases
    // 37, 65, 72 and 118 fall into gaps of the numbering or past its end. FourCC values pack their
    // first letter lowest, so DXT1 is 0x31545844.
    const Case akCases[] = {
        {0, "UNKNOWN", 0},
        {20, "D3DFMT_R8G8B8", 24},
        {21, "D3DFMT_A8R8G8B8", 32},
        {27, "D3DFMT_R3G3B2", 8},
        {36, "D3DFMT_A16B16G16R16", 64},
        {37, "UNKNOWN", -1},
        {40, "D3DFMT_A8P8", 16},
        {41, "D3DFMT_P8", 8},
        {52, "D3DFMT_A4L4", 8},
        {65, "UNKNOWN", -1},
        {67, "D3DFMT_A2W10V10U10", 32},
        {70, "D3DFMT_D16_LOCKABLE", 16},
        {72, "UNKNOWN", -1},
        {73, "D3DFMT_D15S1", 16},
        {81, "D3DFMT_L16", 16},
        {82, "D3DFMT_D32F_LOCKABLE", 32},
        {83, "D3DFMT_D24FS8", 32},
        {100, "D3DFMT_VERTEXDATA", 0},
        {101, "D3DFMT_INDEX16", 16},
        {102, "D3DFMT_INDEX32", 32},
        {110, "D3DFMT_Q16W16V16U16", 64},
        {116, "D3DFMT_A32B32G32R32F", 128},
        {117, "D3DFMT_CxV8U8", 16},
        {118, "UNKNOWN", -1},
        {MAKEFOURCC('U', 'Y', 'V', 'Y'), "D3DFMT_UYVY", 0},
        {MAKEFOURCC('R', 'G', 'B', 'G'), "D3DFMT_R8G8_B8G8", 0},
        {MAKEFOURCC('Y', 'U', 'Y', '2'), "D3DFMT_YUY2", 0},
        {MAKEFOURCC('G', 'R', 'G', 'B'), "D3DFMT_G8R8_G8B8", 0},
        {MAKEFOURCC('D', 'X', 'T', '1'), "D3DFMT_DXT1", 0},
        {MAKEFOURCC('D', 'X', 'T', '4'), "D3DFMT_DXT4", 0},
        {MAKEFOURCC('D', 'X', 'T', '5'), "D3DFMT_DXT5", 0},
        {MAKEFOURCC('M', 'E', 'T', '1'), "D3DFMT_MULTI2_ARGB8", 0},
        {MAKEFOURCC('D', 'X', 'T', '6'), "UNKNOWN", -1},
        {0x7FFFFFFF, "UNKNOWN", -1},
    };
    for (const Case& kCase : akCases) {
        // The cast lets the table hold numbers that have no enumerator, which the lookup must
        // accept as well.
        const D3DFORMAT eFormat = static_cast<D3DFORMAT>(kCase.m_uiFormat);
        EXPECT_EQ(std::string(NiDX9FormatName(eFormat)), kCase.m_pcName) << kCase.m_uiFormat;
        EXPECT_EQ(NiDX9FormatBitsPerPixel(eFormat), kCase.m_iBits) << kCase.m_uiFormat;
    }
}

TEST(NiDX9FormatTables, DepthStencilBitsAndOrder) {
    struct Case {
        D3DFORMAT m_eFormat;
        std::uint32_t m_uiDepth;
        std::uint32_t m_uiStencil;
        std::uint32_t m_uiIndex;
    };
    // Indices 0 to 8 belong to depth formats and 9 means none. Zero bits do not mean the same:
    // D32F_LOCKABLE and D24FS8 report 0/0 and still have indices 6 and 7. Only the index tells
    // whether a format is a depth format.
    const Case akCases[] = {
        {D3DFMT_D16_LOCKABLE, 16, 0, 0}, {D3DFMT_D32, 32, 0, 1},     {D3DFMT_D15S1, 15, 1, 2},
        {D3DFMT_D24S8, 24, 8, 3},        {D3DFMT_D24X8, 24, 0, 4},   {D3DFMT_D24X4S4, 24, 4, 5},
        {D3DFMT_D32F_LOCKABLE, 0, 0, 6}, {D3DFMT_D24FS8, 0, 0, 7},   {D3DFMT_D16, 16, 0, 8},
        {D3DFMT_L16, 0, 0, 9},           {D3DFMT_A8R8G8B8, 0, 0, 9}, {D3DFMT_UNKNOWN, 0, 0, 9},
    };
    for (const Case& kCase : akCases) {
        // Starting at 99 shows that both outputs are written for every case, also for formats that
        // are no depth formats, where 0 is expected.
        std::uint32_t uiDepth = 99;
        std::uint32_t uiStencil = 99;
        NiDX9DepthStencilBits(kCase.m_eFormat, uiDepth, uiStencil);
        EXPECT_EQ(uiDepth, kCase.m_uiDepth) << NiDX9FormatName(kCase.m_eFormat);
        EXPECT_EQ(uiStencil, kCase.m_uiStencil) << NiDX9FormatName(kCase.m_eFormat);
        EXPECT_EQ(NiDX9DepthStencilIndex(kCase.m_eFormat), kCase.m_uiIndex)
            << NiDX9FormatName(kCase.m_eFormat);
    }
}

} // namespace
