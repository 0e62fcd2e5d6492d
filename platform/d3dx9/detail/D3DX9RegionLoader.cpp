#include "platform/d3dx9/detail/D3DX9RegionLoader.h"

#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <tmmintrin.h>
#define ZORVIK_RGB24_SSSE3 1
#endif

#include "platform/d3d9/detail/ExtensionServices.h"
#include "platform/d3dx9/D3DX9TextureValues.h"
#include "platform/system/LittleEndian.h"

namespace d3dx9 {

namespace {

// The part as a region of its own, when it starts on block corners and ends on block corners
// or the region's edges; false otherwise.
bool SubRegion(const PixelRegion& region, const RegionPart& part, PixelRegion& sub) {
    d3d9::FormatLayout layout{};
    if (!d3d9::GetFormatLayout(region.Format, layout)) {
        return false;
    }
    const UINT right = part.X + part.Width;
    const UINT bottom = part.Y + part.Height;
    if (part.X % layout.BlockWidth != 0 || part.Y % layout.BlockHeight != 0 ||
        (right % layout.BlockWidth != 0 && right != region.Width) ||
        (bottom % layout.BlockHeight != 0 && bottom != region.Height)) {
        return false;
    }
    sub = region;
    sub.Width = part.Width;
    sub.Height = part.Height;
    sub.Depth = part.Depth;
    sub.Bits = region.Bits + std::size_t{part.Z} * region.SlicePitch +
               std::size_t{part.Y / layout.BlockHeight} * region.RowPitch +
               std::size_t{part.X / layout.BlockWidth} * layout.BlockBytes;
    return true;
}

// The part of image at (x, y, z) into a new image of the part's size.
HRESULT Crop(const ColorImage& image, const RegionPart& part, ColorImage& cropped) {
    const HRESULT hr = cropped.Allocate(part.Width, part.Height, part.Depth);
    if (FAILED(hr)) {
        return hr;
    }
    for (UINT z = 0; z < part.Depth; ++z) {
        for (UINT y = 0; y < part.Height; ++y) {
            for (UINT x = 0; x < part.Width; ++x) {
                cropped.At(x, y, z) = image.At(part.X + x, part.Y + y, part.Z + z);
            }
        }
    }
    return S_OK;
}

// The source part as colours, read through the smallest region that holds it.
HRESULT ReadPart(const PixelRegion& source, const RegionPart& part, ColorImage& image) {
    PixelRegion sub{};
    if (SubRegion(source, part, sub)) {
        return ReadRegion(sub, image);
    }
    ColorImage whole;
    PixelRegion slices = source;
    slices.Depth = part.Depth;
    slices.Bits = source.Bits + std::size_t{part.Z} * source.SlicePitch;
    HRESULT hr = ReadRegion(slices, whole);
    if (FAILED(hr)) {
        return hr;
    }
    RegionPart within = part;
    within.Z = 0;
    return Crop(whole, within, image);
}

// The image stored into the dest part; a part that cuts through compressed blocks is merged
// into what the blocks hold.
HRESULT WritePart(const ColorImage& image, const PixelRegion& dest, const RegionPart& part) {
    PixelRegion sub{};
    if (SubRegion(dest, part, sub)) {
        return WriteRegion(image, sub);
    }
    PixelRegion slices = dest;
    slices.Depth = part.Depth;
    slices.Bits = dest.Bits + std::size_t{part.Z} * dest.SlicePitch;
    ColorImage merged;
    const HRESULT hr = ReadRegion(slices, merged);
    if (FAILED(hr)) {
        return hr;
    }
    for (UINT z = 0; z < part.Depth; ++z) {
        for (UINT y = 0; y < part.Height; ++y) {
            for (UINT x = 0; x < part.Width; ++x) {
                merged.At(part.X + x, part.Y + y, z) = image.At(x, y, z);
            }
        }
    }
    return WriteRegion(merged, slices);
}

// CopyRowToRgb24
//   The low three bytes of each of width 32-bit pixels at source, blue, green and red, packed
//   at dest.
void CopyRowToRgb24(const std::uint8_t* source, std::uint8_t* dest, UINT width) {
    UINT x = 0;
    // Four pixels (16 bytes) become three words (12 bytes): B G R B, G R B G, R B G R.
    for (; x + 4 <= width; x += 4) {
        const std::uint32_t p0 = LittleEndian::LoadU32(source);
        const std::uint32_t p1 = LittleEndian::LoadU32(source + 4);
        const std::uint32_t p2 = LittleEndian::LoadU32(source + 8);
        const std::uint32_t p3 = LittleEndian::LoadU32(source + 12);
        LittleEndian::StoreU32(dest, (p0 & 0xFFFFFFu) | (p1 << 24));
        LittleEndian::StoreU32(dest + 4, ((p1 >> 8) & 0xFFFFu) | (p2 << 16));
        LittleEndian::StoreU32(dest + 8, ((p2 >> 16) & 0xFFu) | (p3 << 8));
        source += 16;
        dest += 12;
    }
    for (; x < width; ++x) {
        dest[0] = source[0];
        dest[1] = source[1];
        dest[2] = source[2];
        source += 4;
        dest += 3;
    }
}

#if defined(ZORVIK_RGB24_SSSE3)
// CopyRowToRgb24Ssse3
//   CopyRowToRgb24 with byte shuffles, sixteen pixels at a time; for processors that have them.
__attribute__((target("ssse3"))) void CopyRowToRgb24Ssse3(const std::uint8_t* source,
                                                          std::uint8_t* dest, UINT width) {
    // Each group of four pixels keeps its twelve colour bytes at the bottom, zeros above.
    const __m128i pack = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    UINT x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m128i a =
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source)), pack);
        const __m128i b =
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 16)), pack);
        const __m128i c =
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 32)), pack);
        const __m128i d =
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 48)), pack);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest), _mm_or_si128(a, _mm_slli_si128(b, 12)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + 16),
                         _mm_or_si128(_mm_srli_si128(b, 4), _mm_slli_si128(c, 8)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + 32),
                         _mm_or_si128(_mm_srli_si128(c, 8), _mm_slli_si128(d, 4)));
        source += 64;
        dest += 48;
    }
    CopyRowToRgb24(source, dest, width - x);
}
#endif

// The 32-bit RGB pixels of from as the 24-bit RGB pixels of to (the same size): the low three
// bytes of each pixel, blue, green and red, with the alpha or unused byte dropped. This is the
// conversion a screenshot makes of the whole screen, so it does not go through colours.
void CopyToRgb24(const PixelRegion& from, const PixelRegion& to) {
    void (*copyRow)(const std::uint8_t*, std::uint8_t*, UINT) = CopyRowToRgb24;
#if defined(ZORVIK_RGB24_SSSE3)
    if (__builtin_cpu_supports("ssse3")) {
        copyRow = CopyRowToRgb24Ssse3;
    }
#endif
    for (UINT z = 0; z < from.Depth; ++z) {
        for (UINT y = 0; y < from.Height; ++y) {
            copyRow(from.Bits + std::size_t{z} * from.SlicePitch + std::size_t{y} * from.RowPitch,
                    to.Bits + std::size_t{z} * to.SlicePitch + std::size_t{y} * to.RowPitch,
                    from.Width);
        }
    }
}

} // namespace

RegionPart WholeRegion(const PixelRegion& region) {
    return {0, 0, 0, region.Width, region.Height, region.Depth};
}

DWORD ResolveFilter(DWORD filter, DWORD fallback) {
    return filter == D3DX_DEFAULT ? fallback : filter;
}

HRESULT LoadRegion(const PixelRegion& dest, const RegionPart& destPart, const PixelRegion& source,
                   const RegionPart& sourcePart, DWORD filter, D3DCOLOR colorKey) {
    const DWORD srgb = filter & D3DX_FILTER_SRGB;
    const bool sameSize = destPart.Width == sourcePart.Width &&
                          destPart.Height == sourcePart.Height &&
                          destPart.Depth == sourcePart.Depth;
    if (dest.Format == source.Format && sameSize && colorKey == 0 &&
        (srgb == 0 || srgb == D3DX_FILTER_SRGB)) {
        PixelRegion from{};
        PixelRegion to{};
        if (SubRegion(source, sourcePart, from) && SubRegion(dest, destPart, to)) {
            CopyRegion(from, to);
            return S_OK;
        }
    }
    if ((source.Format == D3DFMT_A8R8G8B8 || source.Format == D3DFMT_X8R8G8B8) &&
        dest.Format == D3DFMT_R8G8B8 && sameSize && colorKey == 0 &&
        (srgb == 0 || srgb == D3DX_FILTER_SRGB)) {
        PixelRegion from{};
        PixelRegion to{};
        if (SubRegion(source, sourcePart, from) && SubRegion(dest, destPart, to)) {
            CopyToRgb24(from, to);
            return S_OK;
        }
    }
    if (!CanConvertFormat(source.Format) || !CanConvertFormat(dest.Format)) {
        return E_NOTIMPL;
    }
    ColorImage image;
    HRESULT hr = ReadPart(source, sourcePart, image);
    if (FAILED(hr)) {
        return hr;
    }
    ApplyColorKey(image, colorKey);
    if ((filter & D3DX_FILTER_SRGB_IN) != 0) {
        ToLinear(image);
    }
    ColorImage scaled;
    if (!sameSize) {
        hr = scaled.Allocate(destPart.Width, destPart.Height, destPart.Depth);
        if (SUCCEEDED(hr)) {
            hr = Resample(image, filter, scaled);
        }
        if (FAILED(hr)) {
            return hr;
        }
    }
    ColorImage& result = sameSize ? image : scaled;
    if ((filter & D3DX_FILTER_SRGB_OUT) != 0) {
        ToSrgb(result);
    }
    return WritePart(result, dest, destPart);
}

} // namespace d3dx9
