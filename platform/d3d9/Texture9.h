#pragma once

// Textures: a chain of mipmap levels, each a surface (2D and cube textures, six faces for a
// cube) or a volume (volume textures). Level i is max(1, size >> i) in each dimension.

#include "platform/d3d9/D3D9StageStates.h"
#include "platform/d3d9/Surface9.h"

class IDirect3DBaseTexture9 : public IDirect3DResource9 {
public:
    // SetLOD, GetLOD
    //   The most detailed level a managed texture shows (SetLOD answers the previous one, and
    //   clamps to the last level); 0 and no effect for the other pools.
    virtual DWORD SetLOD(DWORD LODNew) = 0;
    virtual DWORD GetLOD() = 0;

    // GetLevelCount
    //   The number of levels; 1 for a texture whose levels are generated (AUTOGENMIPMAP).
    virtual DWORD GetLevelCount() = 0;

    // SetAutoGenFilterType, GetAutoGenFilterType, GenerateMipSubLevels
    //   The filter of generated levels (INVALIDCALL without AUTOGENMIPMAP or for a filter other
    //   than point or linear; the getter answers D3DTEXF_NONE then); generating does nothing.
    virtual HRESULT SetAutoGenFilterType(D3DTEXTUREFILTERTYPE FilterType) = 0;
    virtual D3DTEXTUREFILTERTYPE GetAutoGenFilterType() = 0;
    virtual void GenerateMipSubLevels() = 0;
};

class IDirect3DTexture9 : public IDirect3DBaseTexture9 {
public:
    // GetLevelDesc, GetSurfaceLevel
    //   One level's description, or its surface with a new reference (the surface shares the
    //   texture's count); INVALIDCALL past the last level or for a null out.
    virtual HRESULT GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) = 0;
    virtual HRESULT GetSurfaceLevel(UINT Level, IDirect3DSurface9** ppSurfaceLevel) = 0;

    // LockRect, UnlockRect
    //   The level's surface locked or unlocked, as IDirect3DSurface9 does it; INVALIDCALL past
    //   the last level.
    virtual HRESULT LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                             DWORD Flags) = 0;
    virtual HRESULT UnlockRect(UINT Level) = 0;

    // AddDirtyRect
    //   D3D_OK: UpdateTexture copies every level whole, so nothing needs marking.
    virtual HRESULT AddDirtyRect(const RECT* pDirtyRect) = 0;
};

class IDirect3DCubeTexture9 : public IDirect3DBaseTexture9 {
public:
    // GetLevelDesc, GetCubeMapSurface, LockRect, UnlockRect, AddDirtyRect
    //   As for 2D textures, for one face (0 to 5) of a level; INVALIDCALL for a face above 5.
    virtual HRESULT GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) = 0;
    virtual HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES FaceType, UINT Level,
                                      IDirect3DSurface9** ppCubeMapSurface) = 0;
    virtual HRESULT LockRect(D3DCUBEMAP_FACES FaceType, UINT Level, D3DLOCKED_RECT* pLockedRect,
                             const RECT* pRect, DWORD Flags) = 0;
    virtual HRESULT UnlockRect(D3DCUBEMAP_FACES FaceType, UINT Level) = 0;
    virtual HRESULT AddDirtyRect(D3DCUBEMAP_FACES FaceType, const RECT* pDirtyRect) = 0;
};

class IDirect3DVolumeTexture9 : public IDirect3DBaseTexture9 {
public:
    // GetLevelDesc, GetVolumeLevel, LockBox, UnlockBox, AddDirtyBox
    //   As for 2D textures, with volumes in place of surfaces.
    virtual HRESULT GetLevelDesc(UINT Level, D3DVOLUME_DESC* pDesc) = 0;
    virtual HRESULT GetVolumeLevel(UINT Level, IDirect3DVolume9** ppVolumeLevel) = 0;
    virtual HRESULT LockBox(UINT Level, D3DLOCKED_BOX* pLockedVolume, const D3DBOX* pBox,
                            DWORD Flags) = 0;
    virtual HRESULT UnlockBox(UINT Level) = 0;
    virtual HRESULT AddDirtyBox(const D3DBOX* pDirtyBox) = 0;
};
