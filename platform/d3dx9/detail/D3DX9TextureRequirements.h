#pragma once

// What a texture made from an image file is made as: the caller's sizes, level count and
// format (with their D3DX_DEFAULT, D3DX_DEFAULT_NONPOW2, D3DX_FROM_FILE and D3DFMT_UNKNOWN
// stand-ins) resolved against the file and fitted to what the device allows.

#include "platform/d3d9/Device9.h"
#include "platform/d3dx9/D3DX9TextureValues.h"

namespace d3dx9 {

// A texture to make. Width is the edge of a cube; Height and Depth are 1 where the type has
// no such side. MipLevels is what CreateTexture is given (0 with D3DUSAGE_AUTOGENMIPMAP).
struct TextureRequest {
    D3DRESOURCETYPE Type;
    UINT Width;
    UINT Height;
    UINT Depth;
    UINT MipLevels;
    DWORD Usage;
    D3DFORMAT Format;
    D3DPOOL Pool;
};

// ResolveTextureRequest
//   Resolves the request in place from the file's description (of the first level the load
//   keeps). Sides: 0 and D3DX_DEFAULT take the file's rounded up to a power of two,
//   D3DX_DEFAULT_NONPOW2 and D3DX_FROM_FILE the file's; then a device that needs powers of two
//   (for the type, or for a chain of levels or a compressed format when its support of other
//   sizes is conditional) rounds them up, a square-only device makes them square, and they are
//   cut to the caps' largest sizes and aspect ratio. Levels: 0 and D3DX_DEFAULT a full chain,
//   D3DX_FROM_FILE the file's, never more than the chain has and 1 when the device has no
//   chains for the type. Format: D3DFMT_UNKNOWN the file's, D3DFMT_FROM_FILE the file's
//   exactly; a format the device cannot make for the usage and pool gives way to the nearest
//   it can that D3DX can convert into (scratch textures take any). D3D_OK;
//   D3DERR_NOTAVAILABLE when no such format exists; a failed device query's result.
HRESULT ResolveTextureRequest(IDirect3DDevice9* device, const D3DXIMAGE_INFO& file,
                              TextureRequest& request);

} // namespace d3dx9
