/*
 * Makes plain, cube and volume textures from image files in memory or on disk, and reads a file's
 * description without making a texture. Each exported function packs its parameters into Arguments
 * and runs one of two templates, where the type of the out pointer selects the kind of texture
 * through the overloads of Make, LevelsOf and TypeOf. CreateFromFile reads the file into a buffer
 * and passes it to CreateFromMemory, so both sources share one path: decode, check the kind,
 * resolve the request, create, fill. The caller's out pointer is cleared first and set only when
 * the whole path has succeeded.
 */
#include "platform/d3dx9/D3DX9Texture.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/d3d9/detail/ExtensionServices.h"
#include "platform/d3dx9/D3DX9Results.h"
#include "platform/d3dx9/detail/D3DX9ColorImage.h"
#include "platform/d3dx9/detail/D3DX9Held.h"
#include "platform/d3dx9/detail/D3DX9ImageFiles.h"
#include "platform/d3dx9/detail/D3DX9RegionLoader.h"
#include "platform/d3dx9/detail/D3DX9TextureFill.h"
#include "platform/d3dx9/detail/D3DX9TextureRequirements.h"
#include "platform/system/PlatformFile.h"

namespace {

using d3dx9::DecodedImage;
using d3dx9::Held;
using d3dx9::TextureLevels;
using d3dx9::TextureRequest;

// The largest image file the file forms read into memory.
constexpr std::int64_t kLargestImageFile = std::int64_t{256} << 20;

// The bits of a mip filter that hold the number of DDS levels to skip, with the mask moved to its
// place in the word.
constexpr DWORD kSkipBits = D3DX_SKIP_DDS_MIP_LEVELS_MASK << D3DX_SKIP_DDS_MIP_LEVELS_SHIFT;

// What an Ex call asks for, beyond the file.
struct Arguments {
    // The members are filled by position in the lists below, so a change of order here must be
    // made in each of those lists too.
    UINT Width;
    UINT Height;
    UINT Depth;
    UINT MipLevels;
    DWORD Usage;
    D3DFORMAT Format;
    D3DPOOL Pool;
    DWORD Filter;
    DWORD MipFilter;
    D3DCOLOR ColorKey;
    // May be null. It is written only when the texture has been made.
    D3DXIMAGE_INFO* Info;
};

// What the forms without Ex ask for.
Arguments Defaults() {
    // In member order: the three sides and the level count, usage, format, pool, the two filters,
    // the colour key and no Info. Depth is D3DX_DEFAULT for each kind of texture, though only the
    // volume form of Make passes a depth on.
    return {D3DX_DEFAULT,   D3DX_DEFAULT,    D3DX_DEFAULT, D3DX_DEFAULT, 0,
            D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
            nullptr};
}

// The three kinds of texture, made and reached the same way.
HRESULT Make(IDirect3DDevice9* device, const TextureRequest& request, DWORD usage, D3DPOOL pool,
             UINT levels, IDirect3DTexture9** out) {
    return device->CreateTexture(request.Width, request.Height, levels, usage, request.Format, pool,
                                 out, nullptr);
}

HRESULT Make(IDirect3DDevice9* device, const TextureRequest& request, DWORD usage, D3DPOOL pool,
             UINT levels, IDirect3DCubeTexture9** out) {
    // A cube has one edge length, taken from Width; Height and Depth are not passed to the device.
    return device->CreateCubeTexture(request.Width, levels, usage, request.Format, pool, out,
                                     nullptr);
}

HRESULT Make(IDirect3DDevice9* device, const TextureRequest& request, DWORD usage, D3DPOOL pool,
             UINT levels, IDirect3DVolumeTexture9** out) {
    return device->CreateVolumeTexture(request.Width, request.Height, request.Depth, levels, usage,
                                       request.Format, pool, out, nullptr);
}

// Each overload sets the one pointer that matches its texture, which lets FillTexture take a
// single type for all three kinds.
TextureLevels LevelsOf(IDirect3DTexture9* texture) {
    TextureLevels levels;
    levels.Plain = texture;
    return levels;
}

TextureLevels LevelsOf(IDirect3DCubeTexture9* texture) {
    TextureLevels levels;
    levels.Cube = texture;
    return levels;
}

TextureLevels LevelsOf(IDirect3DVolumeTexture9* texture) {
    TextureLevels levels;
    levels.Volume = texture;
    return levels;
}

// The argument's value is never used. Its static type alone picks the overload, so the template
// learns the resource type before any texture exists.
D3DRESOURCETYPE TypeOf(IDirect3DTexture9**) {
    return D3DRTYPE_TEXTURE;
}

D3DRESOURCETYPE TypeOf(IDirect3DCubeTexture9**) {
    return D3DRTYPE_CUBETEXTURE;
}

D3DRESOURCETYPE TypeOf(IDirect3DVolumeTexture9**) {
    return D3DRTYPE_VOLUMETEXTURE;
}

// Whether a texture of that type can be made from the file: a cube only from a cube file, a
// volume from any but a cube, a plain texture from any (its first face or slice).
bool FileFits(D3DRESOURCETYPE type, const D3DXIMAGE_INFO& info) {
    switch (type) {
    case D3DRTYPE_CUBETEXTURE:
        return info.ResourceType == D3DRTYPE_CUBETEXTURE;
    case D3DRTYPE_VOLUMETEXTURE:
        return info.ResourceType != D3DRTYPE_CUBETEXTURE;
    default:
        return true;
    }
}

// Texture is deduced from out, and that choice decides which files fit and which device call is
// made. Nothing is created on the device before the file has been decoded and found to fit.
template <class Texture>
HRESULT CreateFromMemory(IDirect3DDevice9* device, const void* data, std::size_t size,
                         const Arguments& args, Texture** out) {
    // Cleared before the checks, so that a refused call also leaves the caller with null.
    if (out != nullptr) {
        *out = nullptr;
    }
    // The skip count shares the word with the filter and is taken out before the filter is
    // checked. D3DX_DEFAULT has all its bits set, so clearing some would turn it into another
    // value; it is passed on whole.
    const DWORD mipFilterBits =
        args.MipFilter == D3DX_DEFAULT ? args.MipFilter : args.MipFilter & ~kSkipBits;
    if (device == nullptr || data == nullptr || size == 0 || out == nullptr ||
        !d3dx9::IsFilterValid(args.Filter) || !d3dx9::IsFilterValid(mipFilterBits)) {
        return D3DERR_INVALIDCALL;
    }
    DecodedImage image;
    HRESULT hr = d3dx9::DecodeImage(data, size, image);
    if (FAILED(hr)) {
        return hr;
    }
    const D3DRESOURCETYPE type = TypeOf(out);
    // The kind of image is known only after decoding, so this check cannot join the argument
    // checks above.
    if (!FileFits(type, image.Info)) {
        return D3DXERR_INVALIDDATA;
    }

    // The top levels of a DDS file the caller leaves out; the file's last level always stays.
    UINT skip = 0;
    // D3DX_DEFAULT is left out because its set bits would read as the largest skip count. For a
    // DDS file of 5 levels a count of 2 skips 2, and a count of 9 is cut to 4, which leaves the
    // last level. The subtraction is unsigned and needs MipLevels to be at least 1.
    if (args.MipFilter != D3DX_DEFAULT && image.Info.ImageFileFormat == D3DXIFF_DDS) {
        skip = std::min((args.MipFilter & kSkipBits) >> D3DX_SKIP_DDS_MIP_LEVELS_SHIFT,
                        image.Info.MipLevels - 1);
    }
    // The file as it looks without its skipped levels: 256x128 with 5 levels and a skip of 2
    // counts as 64x32 with 3 levels. The request is resolved against this copy, while image.Info
    // stays whole for the caller's Info.
    D3DXIMAGE_INFO kept = image.Info;
    kept.Width = d3d9::MipExtent(kept.Width, skip);
    kept.Height = d3d9::MipExtent(kept.Height, skip);
    kept.Depth = d3d9::MipExtent(kept.Depth, skip);
    kept.MipLevels -= skip;

    // Starts with the caller's values, defaults included. After ResolveTextureRequest the code
    // below takes sides, levels, usage, format and pool from request and no longer from args.
    TextureRequest request = {type,           args.Width, args.Height, args.Depth,
                              args.MipLevels, args.Usage, args.Format, args.Pool};
    hr = d3dx9::ResolveTextureRequest(device, kept, request);
    if (FAILED(hr)) {
        return hr;
    }
    // Held owns the texture until Detach hands it to the caller, so the early returns below need
    // no clean-up of their own.
    Held<Texture> texture;
    hr = Make(device, request, request.Usage, request.Pool, request.MipLevels, texture.Out());
    if (FAILED(hr)) {
        return hr;
    }
    // The settings point at the local image, which must outlive the fill. The skip goes along
    // because image still holds all the file's levels, and the fill has to start below the skipped
    // ones.
    const d3dx9::FillSettings settings = {
        &image, skip, d3dx9::ResolveFilter(args.Filter, D3DX_FILTER_TRIANGLE | D3DX_FILTER_DITHER),
        d3dx9::ResolveFilter(mipFilterBits, D3DX_FILTER_BOX), args.ColorKey};
    // Direct3D 9 lets a default-pool texture be locked only when it is dynamic; textures of the
    // other pools can be locked directly.
    const bool lockable =
        request.Pool != D3DPOOL_DEFAULT || (request.Usage & D3DUSAGE_DYNAMIC) != 0;
    if (lockable) {
        hr = d3dx9::FillTexture(LevelsOf(texture.Get()), settings);
    } else {
        // A default-pool texture is filled through a system-memory one of the same shape.
        Held<Texture> staging;
        // The level count is asked of the finished texture and not taken from request, so both
        // textures have the same number of levels, as UpdateTexture expects. Usage is 0 because
        // flags such as render target or automatic mipmaps belong to the final texture alone.
        hr = Make(device, request, 0, D3DPOOL_SYSTEMMEM, texture->GetLevelCount(), staging.Out());
        if (SUCCEEDED(hr)) {
            hr = d3dx9::FillTexture(LevelsOf(staging.Get()), settings);
        }
        if (SUCCEEDED(hr)) {
            // UpdateTexture copies from a system-memory texture into a default-pool one, which are
            // the pools of these two.
            hr = device->UpdateTexture(staging.Get(), texture.Get());
        }
    }
    if (FAILED(hr)) {
        return hr;
    }
    // The lower levels are derived from the first, so this has to follow the fill.
    if ((request.Usage & D3DUSAGE_AUTOGENMIPMAP) != 0) {
        texture->GenerateMipSubLevels();
    }
    // The caller gets the description of the whole file, with the size and level count from before
    // any skipping.
    if (args.Info != nullptr) {
        *args.Info = image.Info;
    }
    *out = texture.Detach();
    return D3D_OK;
}

// The whole file at path, opened through the client path mapping.
HRESULT ReadWholeFile(LPCSTR path, std::vector<std::uint8_t>& bytes) {
    if (path == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    const std::unique_ptr<PlatformFile> file = PlatformFile::Open(path, "rb");
    if (file == nullptr) {
        return D3DERR_NOTFOUND;
    }
    // The size is found by seeking to the end and asking for the position. The file must then be
    // wound back, or the read below would start at the end.
    if (!file->Seek(0, SEEK_END)) {
        return E_FAIL;
    }
    const std::int64_t size = file->Tell();
    if (size < 0 || !file->Seek(0, SEEK_SET)) {
        return E_FAIL;
    }
    // Checked before the buffer is sized, so an oversized file costs no memory. The limit is 256
    // << 20, or 268435456 bytes; a file of exactly that size is still read.
    if (size > kLargestImageFile) {
        return E_OUTOFMEMORY;
    }
    // Answered here because CreateFromMemory would report a size of 0 as D3DERR_INVALIDCALL, a
    // caller's mistake, while an empty file is bad data.
    if (size == 0) {
        return D3DXERR_INVALIDDATA;
    }
    bytes.resize(static_cast<std::size_t>(size));
    // A short read fails the call, so a partly read file is not passed to the decoder.
    if (file->Read(bytes.data(), bytes.size()) != bytes.size()) {
        return E_FAIL;
    }
    return D3D_OK;
}

// Reads the file and leaves the rest to CreateFromMemory. The buffer lives until that call
// returns, and the finished texture does not depend on it.
template <class Texture>
HRESULT CreateFromFile(IDirect3DDevice9* device, LPCSTR path, const Arguments& args,
                       Texture** out) {
    // Cleared here as well, because a failed read returns before CreateFromMemory could do it.
    if (out != nullptr) {
        *out = nullptr;
    }
    // Checked before the disk is touched. A null path is caught in ReadWholeFile, and the filters
    // are checked only after reading, so a missing file with a bad filter gives D3DERR_NOTFOUND.
    if (device == nullptr || out == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    std::vector<std::uint8_t> bytes;
    const HRESULT hr = ReadWholeFile(path, bytes);
    if (FAILED(hr)) {
        return hr;
    }
    return CreateFromMemory(device, bytes.data(), bytes.size(), args, out);
}

} // namespace

// Needs no device: ReadImageInfo fills in the description directly, after the checks for null
// pointers and empty data.
HRESULT D3DXGetImageInfoFromFileInMemory(LPCVOID pSrcData, UINT SrcDataSize,
                                         D3DXIMAGE_INFO* pSrcInfo) {
    return d3d9::Call("D3DXGetImageInfoFromFileInMemory", pSrcData, SrcDataSize, pSrcInfo).Run([&] {
        if (pSrcData == nullptr || SrcDataSize == 0 || pSrcInfo == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        return d3dx9::ReadImageInfo(pSrcData, SrcDataSize, *pSrcInfo);
    });
}

// The IDirect3DTexture9 out pointer makes this the plain form of CreateFromMemory, which accepts
// any kind of image file.
HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9* pDevice, LPCVOID pSrcData,
                                          UINT SrcDataSize, IDirect3DTexture9** ppTexture) {
    return d3d9::Call("D3DXCreateTextureFromFileInMemory", pDevice, pSrcData, SrcDataSize,
                      ppTexture)
        .Run([&] {
            return CreateFromMemory(pDevice, pSrcData, SrcDataSize, Defaults(), ppTexture);
        });
}

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* pDevice, LPCVOID pSrcData,
                                            UINT SrcDataSize, UINT Width, UINT Height,
                                            UINT MipLevels, DWORD Usage, D3DFORMAT Format,
                                            D3DPOOL Pool, DWORD Filter, DWORD MipFilter,
                                            D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                            PALETTEENTRY* pPalette, IDirect3DTexture9** ppTexture) {
    // A plain texture has no depth of its own, so Depth is fixed at 1. The palette is not part of
    // Arguments; it is only handed to Call.
    const Arguments args = {Width, Height, 1,         MipLevels, Usage,   Format,
                            Pool,  Filter, MipFilter, ColorKey,  pSrcInfo};
    return d3d9::Call("D3DXCreateTextureFromFileInMemoryEx", pDevice, pSrcData, SrcDataSize, Width,
                      Height, MipLevels, Usage, Format, Pool, Filter, MipFilter, ColorKey, pSrcInfo,
                      pPalette, ppTexture)
        .Run([&] { return CreateFromMemory(pDevice, pSrcData, SrcDataSize, args, ppTexture); });
}

// Same path as the plain form, but the cube out pointer makes FileFits turn down a file that is
// not a cube.
HRESULT D3DXCreateCubeTextureFromFileInMemory(IDirect3DDevice9* pDevice, LPCVOID pSrcData,
                                              UINT SrcDataSize,
                                              IDirect3DCubeTexture9** ppCubeTexture) {
    return d3d9::Call("D3DXCreateCubeTextureFromFileInMemory", pDevice, pSrcData, SrcDataSize,
                      ppCubeTexture)
        .Run([&] {
            return CreateFromMemory(pDevice, pSrcData, SrcDataSize, Defaults(), ppCubeTexture);
        });
}

HRESULT D3DXCreateCubeTextureFromFileInMemoryEx(IDirect3DDevice9* pDevice, LPCVOID pSrcData,
                                                UINT SrcDataSize, UINT Size, UINT MipLevels,
                                                DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                                DWORD Filter, DWORD MipFilter, D3DCOLOR ColorKey,
                                                D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* pPalette,
                                                IDirect3DCubeTexture9** ppCubeTexture) {
    // Size fills both Width and Height, so the request describes a square face, and Depth is 1.
    const Arguments args = {Size, Size,   1,         MipLevels, Usage,   Format,
                            Pool, Filter, MipFilter, ColorKey,  pSrcInfo};
    return d3d9::Call("D3DXCreateCubeTextureFromFileInMemoryEx", pDevice, pSrcData, SrcDataSize,
                      Size, MipLevels, Usage, Format, Pool, Filter, MipFilter, ColorKey, pSrcInfo,
                      pPalette, ppCubeTexture)
        .Run([&] { return CreateFromMemory(pDevice, pSrcData, SrcDataSize, args, ppCubeTexture); });
}

// Defaults leaves Depth at D3DX_DEFAULT, so the depth too is settled by ResolveTextureRequest. A
// cube file is refused.
HRESULT D3DXCreateVolumeTextureFromFileInMemory(IDirect3DDevice9* pDevice, LPCVOID pSrcData,
                                                UINT SrcDataSize,
                                                IDirect3DVolumeTexture9** ppVolumeTexture) {
    return d3d9::Call("D3DXCreateVolumeTextureFromFileInMemory", pDevice, pSrcData, SrcDataSize,
                      ppVolumeTexture)
        .Run([&] {
            return CreateFromMemory(pDevice, pSrcData, SrcDataSize, Defaults(), ppVolumeTexture);
        });
}

HRESULT D3DXCreateVolumeTextureFromFileInMemoryEx(IDirect3DDevice9* pDevice, LPCVOID pSrcData,
                                                  UINT SrcDataSize, UINT Width, UINT Height,
                                                  UINT Depth, UINT MipLevels, DWORD Usage,
                                                  D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                                                  DWORD MipFilter, D3DCOLOR ColorKey,
                                                  D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* pPalette,
                                                  IDirect3DVolumeTexture9** ppVolumeTexture) {
    // The one Ex form in memory that passes on the caller's Depth instead of 1.
    const Arguments args = {Width, Height, Depth,     MipLevels, Usage,   Format,
                            Pool,  Filter, MipFilter, ColorKey,  pSrcInfo};
    return d3d9::Call("D3DXCreateVolumeTextureFromFileInMemoryEx", pDevice, pSrcData, SrcDataSize,
                      Width, Height, Depth, MipLevels, Usage, Format, Pool, Filter, MipFilter,
                      ColorKey, pSrcInfo, pPalette, ppVolumeTexture)
        .Run([&] {
            return CreateFromMemory(pDevice, pSrcData, SrcDataSize, args, ppVolumeTexture);
        });
}

// Differs from the in-memory Ex form only in where the bytes come from; the arguments are packed
// the same way.
HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* pDevice, LPCSTR pSrcFile, UINT Width,
                                     UINT Height, UINT MipLevels, DWORD Usage, D3DFORMAT Format,
                                     D3DPOOL Pool, DWORD Filter, DWORD MipFilter, D3DCOLOR ColorKey,
                                     D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* pPalette,
                                     IDirect3DTexture9** ppTexture) {
    const Arguments args = {Width, Height, 1,         MipLevels, Usage,   Format,
                            Pool,  Filter, MipFilter, ColorKey,  pSrcInfo};
    return d3d9::Call("D3DXCreateTextureFromFileExA", pDevice, pSrcFile, Width, Height, MipLevels,
                      Usage, Format, Pool, Filter, MipFilter, ColorKey, pSrcInfo, pPalette,
                      ppTexture)
        .Run([&] { return CreateFromFile(pDevice, pSrcFile, args, ppTexture); });
}

// The file is read in full before it is known to be a cube, so a missing file is reported ahead of
// one of the wrong kind.
HRESULT D3DXCreateCubeTextureFromFileExA(IDirect3DDevice9* pDevice, LPCSTR pSrcFile, UINT Size,
                                         UINT MipLevels, DWORD Usage, D3DFORMAT Format,
                                         D3DPOOL Pool, DWORD Filter, DWORD MipFilter,
                                         D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                         PALETTEENTRY* pPalette,
                                         IDirect3DCubeTexture9** ppCubeTexture) {
    const Arguments args = {Size, Size,   1,         MipLevels, Usage,   Format,
                            Pool, Filter, MipFilter, ColorKey,  pSrcInfo};
    return d3d9::Call("D3DXCreateCubeTextureFromFileExA", pDevice, pSrcFile, Size, MipLevels, Usage,
                      Format, Pool, Filter, MipFilter, ColorKey, pSrcInfo, pPalette, ppCubeTexture)
        .Run([&] { return CreateFromFile(pDevice, pSrcFile, args, ppCubeTexture); });
}

HRESULT D3DXCreateVolumeTextureFromFileExA(IDirect3DDevice9* pDevice, LPCSTR pSrcFile, UINT Width,
                                           UINT Height, UINT Depth, UINT MipLevels, DWORD Usage,
                                           D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                                           DWORD MipFilter, D3DCOLOR ColorKey,
                                           D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* pPalette,
                                           IDirect3DVolumeTexture9** ppVolumeTexture) {
    // Depth comes from the caller, as in the in-memory volume form, and pSrcInfo travels in
    // Arguments to be filled at the end of CreateFromMemory.
    const Arguments args = {Width, Height, Depth,     MipLevels, Usage,   Format,
                            Pool,  Filter, MipFilter, ColorKey,  pSrcInfo};
    return d3d9::Call("D3DXCreateVolumeTextureFromFileExA", pDevice, pSrcFile, Width, Height, Depth,
                      MipLevels, Usage, Format, Pool, Filter, MipFilter, ColorKey, pSrcInfo,
                      pPalette, ppVolumeTexture)
        .Run([&] { return CreateFromFile(pDevice, pSrcFile, args, ppVolumeTexture); });
}
