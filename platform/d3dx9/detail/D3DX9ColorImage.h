#pragma once

// The working form of pixels while D3DX converts and scales them: an image of floating-point
// colours (channels 0 to 1 for the normalised formats, -1 to 1 for the signed ones, as they
// stand for the float formats), with the filters of D3DX_FILTER_* to scale it, colour keying
// and the sRGB curves.

#include <cstdint>
#include <memory>

#include "platform/d3d9/D3D9Structures.h"
#include "platform/system/ComBase.h"

namespace d3dx9 {

struct Color {
    float r;
    float g;
    float b;
    float a;
};

class ColorImage {
public:
    // Allocate
    //   Width x height x depth pixels of transparent black; E_INVALIDARG for a side of 0,
    //   E_OUTOFMEMORY above kMostImagePixels or when the memory cannot be had.
    HRESULT Allocate(UINT width, UINT height, UINT depth);

    // Width, Height, Depth
    //   The size; 0 before Allocate.
    UINT Width() const { return m_width; }
    UINT Height() const { return m_height; }
    UINT Depth() const { return m_depth; }

    // At
    //   The pixel at (x, y, z), which must lie inside.
    Color& At(UINT x, UINT y, UINT z = 0) { return m_pixels[Index(x, y, z)]; }
    const Color& At(UINT x, UINT y, UINT z = 0) const { return m_pixels[Index(x, y, z)]; }

private:
    std::size_t Index(UINT x, UINT y, UINT z) const {
        return (std::size_t{z} * m_height + y) * m_width + x;
    }

    UINT m_width = 0;
    UINT m_height = 0;
    UINT m_depth = 0;
    std::unique_ptr<Color[]> m_pixels;
};

// IsFilterValid
//   True for D3DX_DEFAULT and for filters whose low byte is one of the five kinds.
bool IsFilterValid(DWORD filter);

// Resample
//   Fills dest (already allocated at its size) from source with the filter: the kind in the
//   low byte (D3DX_FILTER_NONE copies without scaling and leaves what lies outside the source
//   transparent black) and the mirror bits for the axes (x, y and z are u, v and w); past an
//   edge the source wraps otherwise. E_OUTOFMEMORY when working memory cannot be had.
HRESULT Resample(const ColorImage& source, DWORD filter, ColorImage& dest);

// ApplyColorKey
//   Every pixel whose colour as 0xAARRGGBB (8 bits a channel) equals key becomes transparent
//   black; nothing for a key of 0.
void ApplyColorKey(ColorImage& image, D3DCOLOR key);

// ToLinear, ToSrgb
//   The colour channels (not alpha) through the sRGB curve or its inverse.
void ToLinear(ColorImage& image);
void ToSrgb(ColorImage& image);

// ToUnorm8
//   A channel as the nearest 8-bit value, clamped to 0 to 1.
std::uint8_t ToUnorm8(float value);

} // namespace d3dx9
