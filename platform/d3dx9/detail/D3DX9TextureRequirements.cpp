/*
 * Turns a caller's texture request into values the device can create. ResolveTextureRequest reads
 * the caps, settles the format through ResolveFormat, then works out the sides and last the level
 * count. Each step feeds the next: the format decides whether conditional support of other sizes
 * applies, and the final sides bound the number of levels. Requests for the scratch pool skip the
 * format query and the size limits. The request is updated in place, and is left as it came when a
 * query fails or no format is found.
 */
#include "platform/d3dx9/detail/D3DX9TextureRequirements.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "platform/d3d9/Direct3D9.h"
#include "platform/d3d9/detail/ExtensionServices.h"
#include "platform/d3dx9/detail/D3DX9Held.h"
#include "platform/d3dx9/detail/D3DX9ImageFiles.h"
#include "platform/d3dx9/detail/D3DX9PixelCodec.h"

namespace d3dx9 {

namespace {

// Gives 1 for 0 and 1, and 128 for 100. The second bound stops at 2^31: one more shift would make
// power 0, and the loop would never end for larger values.
UINT RoundUpToPowerOfTwo(UINT value) {
    UINT power = 1;
    while (power < value && power < (1u << 31)) {
        power <<= 1;
    }
    return power;
}

// Comparing with value / 2 keeps the shift from overflowing. For 1000 the last step is 256 <= 500,
// which gives 512; 512 <= 500 fails. Gives 1 for 0.
UINT RoundDownToPowerOfTwo(UINT value) {
    UINT power = 1;
    while (power <= value / 2) {
        power <<= 1;
    }
    return power;
}

// A side as the caller asked for it, before the device has its say.
UINT ResolveSide(UINT asked, UINT file) {
    if (asked == 0 || asked == D3DX_DEFAULT) {
        return RoundUpToPowerOfTwo(file);
    }
    if (asked == D3DX_DEFAULT_NONPOW2 || asked == D3DX_FROM_FILE) {
        return file;
    }
    return std::min(asked, kLargestImageSide);
}

// The formats to try for one that is wanted, nearest first: the format itself, then those of
// its family that keep as much of it as they can.
std::vector<D3DFORMAT> Candidates(D3DFORMAT wanted) {
    std::vector<D3DFORMAT> list = {wanted};
    // Skips formats already listed, so a family can be written once for all its members. A4R4G4B4
    // is tried first when it is the wanted one, and not again at its place in the family.
    const auto add = [&list](std::initializer_list<D3DFORMAT> formats) {
        for (D3DFORMAT format : formats) {
            if (std::find(list.begin(), list.end(), format) == list.end()) {
                list.push_back(format);
            }
        }
    };
    switch (wanted) {
    case D3DFMT_DXT1:
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5:
        // Compressed formats fall back to uncompressed ones with alpha, the 8-bit channels before
        // the 4-bit and 1-bit alpha ones.
        add({D3DFMT_A8R8G8B8, D3DFMT_A8B8G8R8, D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5});
        break;
    case D3DFMT_A8R8G8B8:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A8R3G3B2:
    case D3DFMT_A2R10G10B10:
    case D3DFMT_A8B8G8R8:
    case D3DFMT_A2B10G10R10:
    case D3DFMT_A16B16G16R16:
        add({D3DFMT_A8R8G8B8, D3DFMT_A8B8G8R8, D3DFMT_A16B16G16R16, D3DFMT_A2R10G10B10,
             D3DFMT_A2B10G10R10, D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5, D3DFMT_A8R3G3B2});
        break;
    case D3DFMT_R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_X4R4G4B4:
    case D3DFMT_R3G3B2:
    case D3DFMT_X8B8G8R8:
        add({D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_X8B8G8R8, D3DFMT_A8B8G8R8, D3DFMT_R5G6B5,
             D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_X4R4G4B4, D3DFMT_A4R4G4B4, D3DFMT_R8G8B8});
        break;
    case D3DFMT_L8:
    case D3DFMT_L16:
        add({D3DFMT_L16, D3DFMT_L8, D3DFMT_A8L8, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5});
        break;
    case D3DFMT_A8L8:
    case D3DFMT_A4L4:
        add({D3DFMT_A8L8, D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4});
        break;
    case D3DFMT_A8:
        add({D3DFMT_A8L8, D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4});
        break;
    case D3DFMT_G16R16:
        add({D3DFMT_A16B16G16R16, D3DFMT_G16R16F, D3DFMT_A8R8G8B8});
        break;
    case D3DFMT_V8U8:
    case D3DFMT_L6V5U5:
    case D3DFMT_X8L8V8U8:
    case D3DFMT_Q8W8V8U8:
    case D3DFMT_V16U16:
    case D3DFMT_A2W10V10U10:
    case D3DFMT_Q16W16V16U16:
    case D3DFMT_CxV8U8:
        add({D3DFMT_Q8W8V8U8, D3DFMT_V16U16, D3DFMT_Q16W16V16U16, D3DFMT_X8L8V8U8, D3DFMT_V8U8,
             D3DFMT_A2W10V10U10, D3DFMT_L6V5U5});
        break;
    case D3DFMT_R16F:
    case D3DFMT_G16R16F:
    case D3DFMT_A16B16G16R16F:
    case D3DFMT_R32F:
    case D3DFMT_G32R32F:
    case D3DFMT_A32B32G32R32F:
        add({D3DFMT_A16B16G16R16F, D3DFMT_A32B32G32R32F, D3DFMT_A8R8G8B8});
        break;
    default:
        break; // palettised, YUV and depth formats have no stand-in
    }
    return list;
}

// What the device needs to answer format questions about itself.
struct DeviceIdentity {
    Held<IDirect3D9> Direct3D;
    D3DDEVICE_CREATION_PARAMETERS Creation{};
    D3DDISPLAYMODE Mode{};
};

// Stops at the first failing query and returns its result. The display mode is that of swap chain
// 0, and its format is what CheckDeviceFormat takes as the adapter format.
HRESULT Identify(IDirect3DDevice9* device, DeviceIdentity& identity) {
    HRESULT hr = device->GetDirect3D(identity.Direct3D.Out());
    if (SUCCEEDED(hr)) {
        hr = device->GetCreationParameters(&identity.Creation);
    }
    if (SUCCEEDED(hr)) {
        hr = device->GetDisplayMode(0, &identity.Mode);
    }
    return hr;
}

HRESULT ResolveFormat(IDirect3DDevice9* device, const D3DXIMAGE_INFO& file,
                      TextureRequest& request) {
    const bool exact = request.Format == D3DFMT_FROM_FILE;
    const D3DFORMAT wanted =
        (request.Format == D3DFMT_UNKNOWN || exact) ? file.Format : request.Format;
    if (request.Pool == D3DPOOL_SCRATCH) {
        request.Format = wanted; // scratch textures are bound by no caps
        return D3D_OK;
    }
    DeviceIdentity identity;
    const HRESULT hr = Identify(device, identity);
    if (FAILED(hr)) {
        return hr;
    }
    // The usages the device checks against the format, as CreateTexture checks them.
    const DWORD usage =
        (request.Usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL | D3DUSAGE_AUTOGENMIPMAP)) |
        (request.Pool == D3DPOOL_DEFAULT ? request.Usage & D3DUSAGE_DYNAMIC : 0u);
    const std::vector<D3DFORMAT> candidates =
        exact ? std::vector<D3DFORMAT>{wanted} : Candidates(wanted);
    for (D3DFORMAT candidate : candidates) {
        const bool reachable = candidate == file.Format ||
                               (CanConvertFormat(candidate) && CanConvertFormat(file.Format));
        if (candidate != wanted && !reachable) {
            continue;
        }
        // SUCCEEDED also accepts D3DOK_NOAUTOGEN, so a format for which the device generates no
        // mip levels is still taken under D3DUSAGE_AUTOGENMIPMAP.
        if (SUCCEEDED(identity.Direct3D->CheckDeviceFormat(
                identity.Creation.AdapterOrdinal, identity.Creation.DeviceType,
                identity.Mode.Format, usage, request.Type, candidate))) {
            request.Format = candidate;
            return D3D_OK;
        }
    }
    return D3DERR_NOTAVAILABLE;
}

} // namespace

HRESULT ResolveTextureRequest(IDirect3DDevice9* device, const D3DXIMAGE_INFO& file,
                              TextureRequest& request) {
    D3DCAPS9 caps{};
    HRESULT hr = device->GetDeviceCaps(&caps);
    if (FAILED(hr)) {
        return hr;
    }
    // Must come before the sizes: the power-of-two decision below asks whether the final format is
    // block compressed.
    hr = ResolveFormat(device, file, request);
    if (FAILED(hr)) {
        return hr;
    }
    const bool scratch = request.Pool == D3DPOOL_SCRATCH;
    const bool cube = request.Type == D3DRTYPE_CUBETEXTURE;
    const bool volume = request.Type == D3DRTYPE_VOLUMETEXTURE;
    UINT width = ResolveSide(request.Width, file.Width);
    UINT height = cube ? width : ResolveSide(request.Height, file.Height);
    UINT depth = volume ? ResolveSide(request.Depth, file.Depth) : 1;

    const DWORD textureCaps = caps.TextureCaps;
    const bool chains = scratch || ((textureCaps & D3DPTEXTURECAPS_MIPMAP) != 0 &&
                                    (!cube || (textureCaps & D3DPTEXTURECAPS_MIPCUBEMAP) != 0) &&
                                    (!volume || (textureCaps & D3DPTEXTURECAPS_MIPVOLUMEMAP) != 0));
    const bool autoGen = (request.Usage & D3DUSAGE_AUTOGENMIPMAP) != 0;
    const UINT asked = request.MipLevels;
    // ~0u stands for a full chain; the minimum with MipLevelCount cuts it to the real length once
    // the sides are known.
    const UINT wantedLevels = !chains                                 ? 1u
                              : (asked == 0 || asked == D3DX_DEFAULT) ? ~0u
                              : asked == D3DX_FROM_FILE               ? file.MipLevels
                                                                      : asked;

    if (!scratch) {
        bool powers = false;
        if (cube) {
            powers = (textureCaps & D3DPTEXTURECAPS_CUBEMAP_POW2) != 0;
        } else if (volume) {
            powers = (textureCaps & D3DPTEXTURECAPS_VOLUMEMAP_POW2) != 0;
        } else if ((textureCaps & D3DPTEXTURECAPS_POW2) != 0) {
            // Conditional support of other sizes holds for one level of an uncompressed format.
            const UINT levels =
                autoGen ? 2u : std::min(wantedLevels, d3d9::MipLevelCount(width, height));
            powers = (textureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL) == 0 || levels != 1 ||
                     d3d9::IsBlockCompressed(request.Format);
        }
        if (!cube && !volume && (textureCaps & D3DPTEXTURECAPS_SQUAREONLY) != 0) {
            width = height = std::max(width, height);
        }
        if (powers) {
            width = RoundUpToPowerOfTwo(width);
            height = RoundUpToPowerOfTwo(height);
            depth = RoundUpToPowerOfTwo(depth);
        }
        UINT largestWidth = volume ? caps.MaxVolumeExtent : caps.MaxTextureWidth;
        UINT largestHeight = volume ? caps.MaxVolumeExtent
                             : cube ? caps.MaxTextureWidth
                                    : caps.MaxTextureHeight;
        UINT largestDepth = volume ? caps.MaxVolumeExtent : 1;
        // Rounding the limits down keeps a cut side a power of two: with a limit of 3000, a side
        // of 2500 is first raised to 4096 and then cut to 2048.
        if (powers) {
            largestWidth = RoundDownToPowerOfTwo(largestWidth);
            largestHeight = RoundDownToPowerOfTwo(largestHeight);
            largestDepth = RoundDownToPowerOfTwo(largestDepth);
        }
        width = std::max(1u, std::min(width, largestWidth));
        // A cube takes its width again, so the edges stay equal after the cut.
        height = cube ? width : std::max(1u, std::min(height, largestHeight));
        depth = std::max(1u, std::min(depth, largestDepth));
        const UINT ratio = caps.MaxTextureAspectRatio;
        if (!cube && !volume && ratio != 0) {
            // The shorter side grows until the ratio holds.
            if (width / ratio > height) {
                // Division rounding up: at a ratio of 8, 2048x100 becomes 2048x256, and a width of
                // 1001 needs a height of 126. A cap of 0 sets no limit.
                height = (width + ratio - 1) / ratio;
            } else if (height / ratio > width) {
                width = (height + ratio - 1) / ratio;
            }
            // The quotient need not be a power of two when the ratio is not one, so the sides are
            // rounded again.
            if (powers) {
                width = RoundUpToPowerOfTwo(width);
                height = RoundUpToPowerOfTwo(height);
            }
        }
    }

    request.Width = width;
    request.Height = height;
    request.Depth = depth;
    // Counted from the fitted sides, since rounding or cutting them changes the length of the
    // chain. With automatic generation, 0 leaves the levels to the runtime.
    request.MipLevels =
        autoGen ? 0u : std::min(wantedLevels, d3d9::MipLevelCount(width, height, depth));
    return D3D_OK;
}

} // namespace d3dx9
