#pragma once

// Drawing into the pixels of a bitmap: rows of Pitch bytes, each pixel blue, green, red and, in a
// 32-bit bitmap, a fourth byte, the first row in memory the top one for a top-down bitmap and the
// bottom one otherwise. A 32-bit DIB section has rows of width * 4 bytes; a context over a
// Direct3D 9 surface draws into its 3- or 4-byte pixels with the surface's pitch. Every operation
// is clipped to the bitmap and to a clip box, so no coordinate writes outside the pixels.

#include <cstddef>
#include <cstdint>

#include "platform/gdi/WinGdi.h"
#include "platform/gdi/detail/FontGlyphs.h"

namespace gdi_detail {

// The pixels of a bitmap.
struct DibSurface {
    std::uint8_t* Bits = nullptr;
    int Width = 0;
    int Height = 0;
    bool TopDown = true;
    int BytesPerPixel = 4; // 3 or 4
    std::size_t Pitch = 0; // the bytes of one row, at least Width * BytesPerPixel
};

// A box of pixels, right and bottom just outside it; wide enough for any sum of int values.
struct PixelBox {
    std::int64_t Left = 0;
    std::int64_t Top = 0;
    std::int64_t Right = 0;
    std::int64_t Bottom = 0;
};

// Intersect
//   The pixels both boxes hold (empty boxes have Right <= Left or Bottom <= Top).
PixelBox Intersect(const PixelBox& kA, const PixelBox& kB);

// FillBox
//   Sets every pixel of the box (clipped to the surface) to the colour, a fourth byte to 0.
void FillBox(const DibSurface& kSurface, const PixelBox& kBox, COLORREF uiColour);

// BlendGlyph
//   Blends the colour over the pixels the glyph covers, its pen at (x, baseline y), within
//   the clip box and the surface: each channel becomes
//   (pixel * (255 - coverage) + colour * coverage + 127) / 255, so full coverage gives the
//   colour exactly and none leaves the pixel. A fourth byte is left as it is.
void BlendGlyph(const DibSurface& kSurface, const GlyphImage& kImage, std::int64_t x,
                std::int64_t y, COLORREF uiColour, const PixelBox& kClip);

} // namespace gdi_detail
