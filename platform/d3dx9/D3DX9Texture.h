#pragma once

// D3DX's image-file functions: the description of an image file in memory, and plain, cube
// and volume textures made from image files in memory or on disk. The files are read by the
// readers the program installed (D3DX9ImageDecoder.h).
//
// The Ex forms take the texture's sides, level count, usage, format and pool (D3DX_DEFAULT,
// D3DX_DEFAULT_NONPOW2, D3DX_FROM_FILE and D3DFMT_UNKNOWN as D3DX9TextureRequirements.h
// resolves them), the filter that scales the file's first level to the texture's (D3DX_DEFAULT:
// TRIANGLE | DITHER) and the mip filter that makes the levels the file lacks from the level
// above (D3DX_DEFAULT: BOX; D3DX_SKIP_DDS_MIP_LEVELS leaves out top levels of a DDS file),
// and a colour key (0xAARRGGBB; 0: none) whose pixels become transparent black. Where the
// texture's first level has the size of the file's (after any skipped levels), the file's
// levels are used as they are. pSrcInfo (may be null) receives the file's description; the
// palette is never written, no palettised texture being made. The forms without Ex take
// D3DX_DEFAULT for everything, usage 0, D3DFMT_UNKNOWN and the managed pool.
//
// Results: D3D_OK with the new texture (one reference, the caller's); on failure *ppTexture
// is null and the result is D3DERR_INVALIDCALL for a null device, data or out pointer, empty
// data or a bad filter; D3DXERR_INVALIDDATA when no installed reader takes the file, it is
// damaged, or a cube texture is asked of a file that is no cube (or a volume of a cube);
// D3DERR_NOTAVAILABLE when the device has no format to make it in; E_NOTIMPL when the
// file's pixels cannot be converted to that format; otherwise the failed device call's result.
// The file forms answer D3DERR_NOTFOUND for a file that cannot be opened and E_OUTOFMEMORY
// for one too large to read into memory.

#include "platform/d3d9/Device9.h"
#include "platform/d3dx9/D3DX9TextureValues.h"

// D3DXGetImageInfoFromFileInMemory
//   The description of the image file in pSrcData; D3DERR_INVALIDCALL for null or empty data
//   or a null pSrcInfo, D3DXERR_INVALIDDATA as above.
HRESULT D3DXGetImageInfoFromFileInMemory(LPCVOID pSrcData, UINT SrcDataSize,
                                         D3DXIMAGE_INFO* pSrcInfo);

HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9* pDevice, LPCVOID pSrcData,
                                          UINT SrcDataSize, IDirect3DTexture9** ppTexture);

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* pDevice, LPCVOID pSrcData,
                                            UINT SrcDataSize, UINT Width, UINT Height,
                                            UINT MipLevels, DWORD Usage, D3DFORMAT Format,
                                            D3DPOOL Pool, DWORD Filter, DWORD MipFilter,
                                            D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                            PALETTEENTRY* pPalette, IDirect3DTexture9** ppTexture);

HRESULT D3DXCreateCubeTextureFromFileInMemory(IDirect3DDevice9* pDevice, LPCVOID pSrcData,
                                              UINT SrcDataSize,
                                              IDirect3DCubeTexture9** ppCubeTexture);

HRESULT D3DXCreateCubeTextureFromFileInMemoryEx(IDirect3DDevice9* pDevice, LPCVOID pSrcData,
                                                UINT SrcDataSize, UINT Size, UINT MipLevels,
                                                DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                                DWORD Filter, DWORD MipFilter, D3DCOLOR ColorKey,
                                                D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* pPalette,
                                                IDirect3DCubeTexture9** ppCubeTexture);

HRESULT D3DXCreateVolumeTextureFromFileInMemory(IDirect3DDevice9* pDevice, LPCVOID pSrcData,
                                                UINT SrcDataSize,
                                                IDirect3DVolumeTexture9** ppVolumeTexture);

HRESULT D3DXCreateVolumeTextureFromFileInMemoryEx(IDirect3DDevice9* pDevice, LPCVOID pSrcData,
                                                  UINT SrcDataSize, UINT Width, UINT Height,
                                                  UINT Depth, UINT MipLevels, DWORD Usage,
                                                  D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                                                  DWORD MipFilter, D3DCOLOR ColorKey,
                                                  D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* pPalette,
                                                  IDirect3DVolumeTexture9** ppVolumeTexture);

// The file forms: the file is opened through the client path mapping and read whole.
HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* pDevice, LPCSTR pSrcFile, UINT Width,
                                     UINT Height, UINT MipLevels, DWORD Usage, D3DFORMAT Format,
                                     D3DPOOL Pool, DWORD Filter, DWORD MipFilter, D3DCOLOR ColorKey,
                                     D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* pPalette,
                                     IDirect3DTexture9** ppTexture);

HRESULT D3DXCreateCubeTextureFromFileExA(IDirect3DDevice9* pDevice, LPCSTR pSrcFile, UINT Size,
                                         UINT MipLevels, DWORD Usage, D3DFORMAT Format,
                                         D3DPOOL Pool, DWORD Filter, DWORD MipFilter,
                                         D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                         PALETTEENTRY* pPalette,
                                         IDirect3DCubeTexture9** ppCubeTexture);

HRESULT D3DXCreateVolumeTextureFromFileExA(IDirect3DDevice9* pDevice, LPCSTR pSrcFile, UINT Width,
                                           UINT Height, UINT Depth, UINT MipLevels, DWORD Usage,
                                           D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                                           DWORD MipFilter, D3DCOLOR ColorKey,
                                           D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* pPalette,
                                           IDirect3DVolumeTexture9** ppVolumeTexture);
