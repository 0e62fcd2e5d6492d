/*
 * Writes solid boxes and glyph coverage masks into bitmap memory. FillBox and BlendGlyph follow
 * the same course: leave when there are no pixels, cut the box to the surface with Intersect, then
 * find each row through RowOf and walk its columns. The clipping happens once before the loops, so
 * the inner code relies on it and tests no coordinate again.
 */
#include "platform/gdi/detail/DibPixels.h"

#include <algorithm>
#include <cstddef>

namespace gdi_detail {

namespace {

// iRow counts from the top of the picture and must already be clipped. In a bottom-up bitmap of
// height 480, row 0 is memory row 479.
std::uint8_t* RowOf(const DibSurface& kSurface, std::int64_t iRow) {
    const std::int64_t iMemoryRow = kSurface.TopDown ? iRow : kSurface.Height - 1 - iRow;
    return kSurface.Bits + static_cast<std::size_t>(iMemoryRow) * kSurface.Pitch;
}

PixelBox Bounds(const DibSurface& kSurface) {
    return PixelBox{0, 0, kSurface.Width, kSurface.Height};
}

// Adding 127 before the division rounds to the nearest value: pixel 200, colour 100 and coverage
// 128 give 38327 / 255, which is 150.
std::uint8_t Blend(std::uint8_t uiPixel, unsigned uiColour, unsigned uiCoverage) {
    return static_cast<std::uint8_t>((uiPixel * (255 - uiCoverage) + uiColour * uiCoverage + 127) /
                                     255);
}

} // namespace

PixelBox Intersect(const PixelBox& kA, const PixelBox& kB) {
    return PixelBox{std::max(kA.Left, kB.Left), std::max(kA.Top, kB.Top),
                    std::min(kA.Right, kB.Right), std::min(kA.Bottom, kB.Bottom)};
}

void FillBox(const DibSurface& kSurface, const PixelBox& kBox, COLORREF uiColour) {
    if (kSurface.Bits == nullptr) {
        return;
    }
    // Boxes that do not meet give Right <= Left or Bottom <= Top, so the loops below do not run.
    const PixelBox kClipped = Intersect(kBox, Bounds(kSurface));
    // A COLORREF holds red in its low byte, so the bytes are reversed for blue-first memory.
    const std::uint8_t aucPixel[4] = {static_cast<std::uint8_t>(uiColour >> 16),
                                      static_cast<std::uint8_t>(uiColour >> 8),
                                      static_cast<std::uint8_t>(uiColour), 0};
    const int iBytes = kSurface.BytesPerPixel;
    for (std::int64_t iRow = kClipped.Top; iRow < kClipped.Bottom; iRow++) {
        std::uint8_t* pucRow = RowOf(kSurface, iRow);
        for (std::int64_t iColumn = kClipped.Left; iColumn < kClipped.Right; iColumn++) {
            std::copy(aucPixel, aucPixel + iBytes, pucRow + iColumn * iBytes);
        }
    }
}

void BlendGlyph(const DibSurface& kSurface, const GlyphImage& kImage, std::int64_t x,
                std::int64_t y, COLORREF uiColour, const PixelBox& kClip) {
    if (kSurface.Bits == nullptr || kImage.Width <= 0 || kImage.Rows <= 0) {
        return;
    }
    const std::int64_t iLeft = x + kImage.Left;
    // Top counts upwards from the baseline: with y 20 and Top 12 the glyph starts at row 8.
    const std::int64_t iTop = y - kImage.Top;
    const PixelBox kGlyph{iLeft, iTop, iLeft + kImage.Width, iTop + kImage.Rows};
    const PixelBox kClipped = Intersect(Intersect(kGlyph, kClip), Bounds(kSurface));
    const unsigned uiBlue = (uiColour >> 16) & 0xFF;
    const unsigned uiGreen = (uiColour >> 8) & 0xFF;
    const unsigned uiRed = uiColour & 0xFF;
    for (std::int64_t iRow = kClipped.Top; iRow < kClipped.Bottom; iRow++) {
        std::uint8_t* pucRow = RowOf(kSurface, iRow);
        // Coverage rows are Width bytes apart with no padding, and are counted from the unclipped
        // glyph top, so a glyph cut at the top starts further into its mask.
        const std::uint8_t* pucCoverage =
            kImage.Coverage.data() +
            static_cast<std::size_t>(iRow - iTop) * static_cast<std::size_t>(kImage.Width);
        for (std::int64_t iColumn = kClipped.Left; iColumn < kClipped.Right; iColumn++) {
            const unsigned uiCoverage = pucCoverage[static_cast<std::size_t>(iColumn - iLeft)];
            if (uiCoverage == 0) {
                continue;
            }
            std::uint8_t* pucPixel = pucRow + iColumn * kSurface.BytesPerPixel;
            pucPixel[0] = Blend(pucPixel[0], uiBlue, uiCoverage);
            pucPixel[1] = Blend(pucPixel[1], uiGreen, uiCoverage);
            pucPixel[2] = Blend(pucPixel[2], uiRed, uiCoverage);
        }
    }
}

} // namespace gdi_detail
