/*
 * Answers questions about surface formats from one constant table, and does the size arithmetic
 * for rows and mip levels. Find looks a format up; layout, bit counts and names come from its
 * entry, while the yes-or-no tests compare against fixed lists of formats. RowBytes and RowCount
 * go through GetFormatLayout, so a format without a layout gives 0 there. There is no mutable
 * state.
 */
#include "platform/d3d9/detail/FormatInfo.h"

namespace d3d9 {

namespace {

// Colour formats carry 0 in both bit counts. Name points at a string literal, so it stays valid
// for the whole run.
struct FormatEntry {
    D3DFORMAT Format;
    const char* Name;
    FormatLayout Layout; // BlockBytes 0: no layout
    UINT DepthBits;
    UINT StencilBits;
};

// A 1 x 1 block makes the rounding in RowBytes and RowCount vanish: a row is simply width * bytes.
constexpr FormatLayout Pixel(UINT bytes) {
    return {1, 1, bytes};
}

constexpr FormatEntry kFormats[] = {
    {D3DFMT_R8G8B8, "D3DFMT_R8G8B8", Pixel(3), 0, 0},
    {D3DFMT_A8R8G8B8, "D3DFMT_A8R8G8B8", Pixel(4), 0, 0},
    {D3DFMT_X8R8G8B8, "D3DFMT_X8R8G8B8", Pixel(4), 0, 0},
    {D3DFMT_R5G6B5, "D3DFMT_R5G6B5", Pixel(2), 0, 0},
    {D3DFMT_X1R5G5B5, "D3DFMT_X1R5G5B5", Pixel(2), 0, 0},
    {D3DFMT_A1R5G5B5, "D3DFMT_A1R5G5B5", Pixel(2), 0, 0},
    {D3DFMT_A4R4G4B4, "D3DFMT_A4R4G4B4", Pixel(2), 0, 0},
    {D3DFMT_R3G3B2, "D3DFMT_R3G3B2", Pixel(1), 0, 0},
    {D3DFMT_A8, "D3DFMT_A8", Pixel(1), 0, 0},
    {D3DFMT_A8R3G3B2, "D3DFMT_A8R3G3B2", Pixel(2), 0, 0},
    {D3DFMT_X4R4G4B4, "D3DFMT_X4R4G4B4", Pixel(2), 0, 0},
    {D3DFMT_A2B10G10R10, "D3DFMT_A2B10G10R10", Pixel(4), 0, 0},
    {D3DFMT_A8B8G8R8, "D3DFMT_A8B8G8R8", Pixel(4), 0, 0},
    {D3DFMT_X8B8G8R8, "D3DFMT_X8B8G8R8", Pixel(4), 0, 0},
    {D3DFMT_G16R16, "D3DFMT_G16R16", Pixel(4), 0, 0},
    {D3DFMT_A2R10G10B10, "D3DFMT_A2R10G10B10", Pixel(4), 0, 0},
    {D3DFMT_A16B16G16R16, "D3DFMT_A16B16G16R16", Pixel(8), 0, 0},
    {D3DFMT_A8P8, "D3DFMT_A8P8", Pixel(2), 0, 0},
    {D3DFMT_P8, "D3DFMT_P8", Pixel(1), 0, 0},
    {D3DFMT_L8, "D3DFMT_L8", Pixel(1), 0, 0},
    {D3DFMT_A8L8, "D3DFMT_A8L8", Pixel(2), 0, 0},
    {D3DFMT_A4L4, "D3DFMT_A4L4", Pixel(1), 0, 0},
    {D3DFMT_V8U8, "D3DFMT_V8U8", Pixel(2), 0, 0},
    {D3DFMT_L6V5U5, "D3DFMT_L6V5U5", Pixel(2), 0, 0},
    {D3DFMT_X8L8V8U8, "D3DFMT_X8L8V8U8", Pixel(4), 0, 0},
    {D3DFMT_Q8W8V8U8, "D3DFMT_Q8W8V8U8", Pixel(4), 0, 0},
    {D3DFMT_V16U16, "D3DFMT_V16U16", Pixel(4), 0, 0},
    {D3DFMT_A2W10V10U10, "D3DFMT_A2W10V10U10", Pixel(4), 0, 0},
    {D3DFMT_UYVY, "D3DFMT_UYVY", {2, 1, 4}, 0, 0},
    {D3DFMT_R8G8_B8G8, "D3DFMT_R8G8_B8G8", {2, 1, 4}, 0, 0},
    {D3DFMT_YUY2, "D3DFMT_YUY2", {2, 1, 4}, 0, 0},
    {D3DFMT_G8R8_G8B8, "D3DFMT_G8R8_G8B8", {2, 1, 4}, 0, 0},
    {D3DFMT_DXT1, "D3DFMT_DXT1", {4, 4, 8}, 0, 0},
    {D3DFMT_DXT2, "D3DFMT_DXT2", {4, 4, 16}, 0, 0},
    {D3DFMT_DXT3, "D3DFMT_DXT3", {4, 4, 16}, 0, 0},
    {D3DFMT_DXT4, "D3DFMT_DXT4", {4, 4, 16}, 0, 0},
    {D3DFMT_DXT5, "D3DFMT_DXT5", {4, 4, 16}, 0, 0},
    {D3DFMT_D16_LOCKABLE, "D3DFMT_D16_LOCKABLE", Pixel(2), 16, 0},
    {D3DFMT_D32, "D3DFMT_D32", Pixel(4), 32, 0},
    {D3DFMT_D15S1, "D3DFMT_D15S1", Pixel(2), 15, 1},
    {D3DFMT_D24S8, "D3DFMT_D24S8", Pixel(4), 24, 8},
    {D3DFMT_D24X8, "D3DFMT_D24X8", Pixel(4), 24, 0},
    {D3DFMT_D24X4S4, "D3DFMT_D24X4S4", Pixel(4), 24, 4},
    {D3DFMT_D16, "D3DFMT_D16", Pixel(2), 16, 0},
    {D3DFMT_D32F_LOCKABLE, "D3DFMT_D32F_LOCKABLE", Pixel(4), 32, 0},
    {D3DFMT_D24FS8, "D3DFMT_D24FS8", Pixel(4), 24, 8},
    {D3DFMT_L16, "D3DFMT_L16", Pixel(2), 0, 0},
    {D3DFMT_VERTEXDATA, "D3DFMT_VERTEXDATA", {0, 0, 0}, 0, 0},
    {D3DFMT_INDEX16, "D3DFMT_INDEX16", Pixel(2), 0, 0},
    {D3DFMT_INDEX32, "D3DFMT_INDEX32", Pixel(4), 0, 0},
    {D3DFMT_Q16W16V16U16, "D3DFMT_Q16W16V16U16", Pixel(8), 0, 0},
    {D3DFMT_MULTI2_ARGB8, "D3DFMT_MULTI2_ARGB8", {0, 0, 0}, 0, 0},
    {D3DFMT_R16F, "D3DFMT_R16F", Pixel(2), 0, 0},
    {D3DFMT_G16R16F, "D3DFMT_G16R16F", Pixel(4), 0, 0},
    {D3DFMT_A16B16G16R16F, "D3DFMT_A16B16G16R16F", Pixel(8), 0, 0},
    {D3DFMT_R32F, "D3DFMT_R32F", Pixel(4), 0, 0},
    {D3DFMT_G32R32F, "D3DFMT_G32R32F", Pixel(8), 0, 0},
    {D3DFMT_A32B32G32R32F, "D3DFMT_A32B32G32R32F", Pixel(16), 0, 0},
    {D3DFMT_CxV8U8, "D3DFMT_CxV8U8", Pixel(2), 0, 0},
};

// A linear scan in table order, null for a format that is not listed. The entry belongs to the
// constant table, so the pointer never dangles.
const FormatEntry* Find(D3DFORMAT format) {
    for (const FormatEntry& entry : kFormats) {
        if (entry.Format == format) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

bool GetFormatLayout(D3DFORMAT format, FormatLayout& layout) {
    const FormatEntry* entry = Find(format);
    // Entries with BlockBytes 0 also have block sides of 0, so refusing them here keeps RowBytes
    // and RowCount from dividing by zero. On false, layout is left as the caller had it.
    if (entry == nullptr || entry->Layout.BlockBytes == 0) {
        return false;
    }
    layout = entry->Layout;
    return true;
}

bool IsBlockCompressed(D3DFORMAT format) {
    // The packed YUV formats also have blocks wider than one pixel but are not counted here, so
    // this is no test for a 1 x 1 block.
    return format == D3DFMT_DXT1 || format == D3DFMT_DXT2 || format == D3DFMT_DXT3 ||
           format == D3DFMT_DXT4 || format == D3DFMT_DXT5;
}

bool IsDepthFormat(D3DFORMAT format) {
    // These are the formats with nonzero DepthBits in kFormats. A depth format added to one place
    // must be added to the other, or this test and FormatDepthBits would disagree.
    switch (format) {
    case D3DFMT_D16_LOCKABLE:
    case D3DFMT_D32:
    case D3DFMT_D15S1:
    case D3DFMT_D24S8:
    case D3DFMT_D24X8:
    case D3DFMT_D24X4S4:
    case D3DFMT_D16:
    case D3DFMT_D32F_LOCKABLE:
    case D3DFMT_D24FS8:
        return true;
    default:
        return false;
    }
}

UINT FormatDepthBits(D3DFORMAT format) {
    const FormatEntry* entry = Find(format);
    return entry != nullptr ? entry->DepthBits : 0;
}

UINT FormatStencilBits(D3DFORMAT format) {
    const FormatEntry* entry = Find(format);
    return entry != nullptr ? entry->StencilBits : 0;
}

bool IsLockableDepthFormat(D3DFORMAT format) {
    return format == D3DFMT_D16_LOCKABLE || format == D3DFMT_D32F_LOCKABLE;
}

UINT RowBytes(D3DFORMAT format, UINT width) {
    FormatLayout layout{};
    if (!GetFormatLayout(format, layout)) {
        return 0;
    }
    // Rounds up to whole blocks: a DXT1 row of 10 pixels takes (10 + 3) / 4 = 3 blocks, or 24
    // bytes. Rows are not padded to a DWORD, so 3 pixels of R8G8B8 give 9 bytes.
    return (width + layout.BlockWidth - 1) / layout.BlockWidth * layout.BlockBytes;
}

UINT RowCount(D3DFORMAT format, UINT height) {
    FormatLayout layout{};
    if (!GetFormatLayout(format, layout)) {
        return 0;
    }
    // A DXT image 10 pixels high has 3 block rows and one 1 pixel high still has 1; for formats
    // with one-pixel-high blocks this is the height itself.
    return (height + layout.BlockHeight - 1) / layout.BlockHeight;
}

UINT MipLevelCount(UINT width, UINT height, UINT depth) {
    if (width == 0 || height == 0 || depth == 0) {
        return 0;
    }
    UINT largest = width > height ? width : height;
    largest = largest > depth ? largest : depth;
    UINT levels = 1;
    // Each halving adds a level: 640 x 480 x 1 goes 640, 320, 160, 80, 40, 20, 10, 5, 2, 1, which
    // makes 10. The shorter sides do not matter, as MipExtent holds them at 1.
    while (largest > 1) {
        largest >>= 1;
        ++levels;
    }
    return levels;
}

UINT MipExtent(UINT size, UINT level) {
    // Shifting a 32-bit value by 32 or more is undefined in C++, so such levels are answered
    // directly. Below that, a side of 5 gives 5, 2, 1 and then stays at 1.
    if (level >= 32) {
        return 1;
    }
    const UINT extent = size >> level;
    return extent > 0 ? extent : 1;
}

const char* FormatName(D3DFORMAT format) {
    // A format without a layout, such as D3DFMT_VERTEXDATA, still has its name; just unlisted
    // values become "UNKNOWN".
    const FormatEntry* entry = Find(format);
    return entry != nullptr ? entry->Name : "UNKNOWN";
}

} // namespace d3d9
