#pragma once

// Filling the levels of a new texture from a decoded image file: the file's own levels where
// they fit, the first level scaled from the file where it does not, and the levels the file
// lacks made from the level above with the mip filter.

#include "platform/d3d9/D3D9Results.h"
#include "platform/d3d9/Texture9.h"
#include "platform/d3dx9/D3DX9ImageDecoder.h"

namespace d3dx9 {

// The texture to fill: exactly one of the three is set.
struct TextureLevels {
    IDirect3DTexture9* Plain = nullptr;
    IDirect3DCubeTexture9* Cube = nullptr;
    IDirect3DVolumeTexture9* Volume = nullptr;
};

// How to fill it: the image (only read), the file levels to leave out at the top, the filter for
// the first level and the mip filter for the levels made (both resolved, not D3DX_DEFAULT), and the
// colour key of the file's pixels (0: none).
struct FillSettings {
    DecodedImage* Image;
    UINT SkippedLevels;
    DWORD Filter;
    DWORD MipFilter;
    D3DCOLOR ColorKey;
};

// FillTexture
//   Every level the texture holds (all six faces of a cube, from the file's faces; a plain
//   texture takes the file's first face or slice, a volume a plain file as one slice). The
//   levels must be lockable. D3D_OK, or the first failure of a lock or a load.
HRESULT FillTexture(const TextureLevels& texture, const FillSettings& settings);

} // namespace d3dx9
