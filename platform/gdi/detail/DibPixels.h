#pragma once

// Drawing into the pixels of a 32-bit DIB section: rows of width * 4 bytes, each pixel blue,
// green, red and an unused byte, the first row in memory the top one for a top-down DIB and
// the bottom one otherwise. Every operation is clipped to the bitmap and to a clip box, so no
// coordinate writes outside the pixels.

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
//   Sets every pixel of the box (clipped to the surface) to the colour, its unused byte 0.
void FillBox(const DibSurface& kSurface, const PixelBox& kBox, COLORREF uiColour);

// BlendGlyph
//   Blends the colour over the pixels the glyph covers, its pen at (x, baseline y), within
//   the clip box and the surface: each channel becomes
//   (pixel * (255 - coverage) + colour * coverage + 127) / 255, so full coverage gives the
//   colour exactly and none leaves the pixel.
void BlendGlyph(const DibSurface& kSurface, const GlyphImage& kImage, std::int64_t x,
                std::int64_t y, COLORREF uiColour, const PixelBox& kClip);

} // namespace gdi_detail
