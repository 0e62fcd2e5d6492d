#include "platform/d3dx9/detail/D3DX9RegionLoader.h"

#include "platform/d3d9/detail/ExtensionServices.h"
#include "platform/d3dx9/D3DX9TextureValues.h"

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
