#pragma once

// The layer's 2D, cube and volume textures. Each owns its level surfaces (or volumes), whose
// reference counts are the texture's own. Default-pool textures count as such on the device
// until they are freed, and default-pool and managed ones take the adapter's video memory.

#include <memory>
#include <string>
#include <vector>

#include "platform/d3d9/detail/SurfaceImpl.h"

namespace d3d9 {

// The levels of a texture, read by the device for copies and draws.
class TextureStorage {
public:
    TextureStorage(const TextureStorage&) = delete;
    TextureStorage& operator=(const TextureStorage&) = delete;

    // StorageType, StorageFormat, StoragePool, StorageUsage, StorageLevels, StorageFaces
    //   What the texture is: its resource type, format, pool, usage, the levels it holds
    //   (1 for generated levels) and its faces (6 for a cube, else 1).
    D3DRESOURCETYPE StorageType() const { return m_type; }
    D3DFORMAT StorageFormat() const { return m_format; }
    D3DPOOL StoragePool() const { return m_pool; }
    DWORD StorageUsage() const { return m_usage; }
    UINT StorageLevels() const { return m_levels; }
    UINT StorageFaces() const { return m_faces; }

    // SurfaceAt, VolumeAt
    //   The surface of a face and level (null past the last, and for volume textures), or the
    //   volume of a level (null past the last, and for the others).
    Surface* SurfaceAt(UINT face, UINT level) const;
    Volume* VolumeAt(UINT level) const;

    // PrepareGL
    //   Brings the GL texture up to the levels' memory: the levels changed since the last
    //   upload go up (all of them for a managed texture after a reset or an eviction); nothing
    //   for the
    //   system-memory pool. The device's context must be current.
    void PrepareGL(Device& device);

    // GLTexture, GLTarget
    //   The GL texture (0 for the system-memory pool) and its target (2D, cube map or 3D).
    GLuint GLTexture() const { return m_glTexture; }
    GLenum GLTarget() const { return m_glTarget; }

protected:
    // MakeGL, ReleaseGL
    //   The GL texture of a texture outside the system-memory pool, its levels' GL sides
    //   pointing at it; deleting it.
    void MakeGL(Device& device);
    void ReleaseGL(Device& device);

    // TextureStorage, ~TextureStorage
    //   The description of the levels, without any yet; the levels go with the storage.
    TextureStorage(D3DRESOURCETYPE type, D3DFORMAT format, D3DPOOL pool, DWORD usage, UINT levels,
                   UINT faces);
    ~TextureStorage();

    D3DRESOURCETYPE m_type;
    D3DFORMAT m_format;
    D3DPOOL m_pool;
    DWORD m_usage;
    UINT m_levels;
    UINT m_faces;
    std::vector<std::unique_ptr<Surface>> m_surfaces; // face * levels + level
    std::vector<std::unique_ptr<Volume>> m_volumes;
    GLuint m_glTexture = 0;
    GLenum m_glTarget = GL_TEXTURE_2D;
    UINT m_glGeneration = 0;
    std::uint64_t m_paletteSerial = 0; // the device's PaletteSerial the levels were expanded at
};

// What the three texture kinds share: the resource and base-texture operations. Name is the
// interface's name as the call log knows it.
template <class Interface>
class TextureObject : public RefCounted<Interface>, public DeviceChild, public TextureStorage {
public:
    // IUnknown, IDirect3DResource9 and IDirect3DBaseTexture9, as the interfaces describe them.
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    HRESULT GetDevice(IDirect3DDevice9** ppDevice) override;
    DWORD SetPriority(DWORD PriorityNew) override;
    DWORD GetPriority() override;
    void PreLoad() override;
    D3DRESOURCETYPE GetType() override;
    DWORD SetLOD(DWORD LODNew) override;
    DWORD GetLOD() override;
    DWORD GetLevelCount() override;
    HRESULT SetAutoGenFilterType(D3DTEXTUREFILTERTYPE FilterType) override;
    D3DTEXTUREFILTERTYPE GetAutoGenFilterType() override;
    void GenerateMipSubLevels() override;

    // Allocate
    //   Memory for every level (the video memory first for default-pool and managed ones);
    //   D3DERR_OUTOFVIDEOMEMORY or E_OUTOFMEMORY when it is not there.
    HRESULT Allocate();

protected:
    // TextureObject, ~TextureObject
    //   A texture counted as a default-pool resource when it is one, without memory until
    //   Allocate; the destructor frees the levels and gives back the video memory.
    TextureObject(Device* device, const char* name, const IID& iid, D3DRESOURCETYPE type,
                  UINT width, UINT height, UINT depth, UINT levels, DWORD usage, D3DFORMAT format,
                  D3DPOOL pool);
    ~TextureObject() override;

    // Named
    //   The call-log name of a method of this interface.
    std::string Named(const char* method) const;

    const char* m_name;
    const IID& m_iid;
    UINT m_width;
    UINT m_height;
    UINT m_depth;
    DWORD m_lod = 0;
    DWORD m_priority = 0;
    D3DTEXTUREFILTERTYPE m_autoGenFilter;
    std::uint64_t m_videoBytes = 0;
};

class Texture final : public TextureObject<IDirect3DTexture9> {
public:
    // Texture
    //   A texture of that size and chain (levels already checked and resolved), without
    //   memory until Allocate.
    Texture(Device* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
            D3DPOOL pool);

    // IDirect3DTexture9, as the interface describes it.
    HRESULT GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) override;
    HRESULT GetSurfaceLevel(UINT Level, IDirect3DSurface9** ppSurfaceLevel) override;
    HRESULT LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                     DWORD Flags) override;
    HRESULT UnlockRect(UINT Level) override;
    HRESULT AddDirtyRect(const RECT* pDirtyRect) override;
};

class CubeTexture final : public TextureObject<IDirect3DCubeTexture9> {
public:
    // CubeTexture
    //   A cube texture of that edge and chain, without memory until Allocate.
    CubeTexture(Device* device, UINT edge, UINT levels, DWORD usage, D3DFORMAT format,
                D3DPOOL pool);

    // IDirect3DCubeTexture9, as the interface describes it.
    HRESULT GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) override;
    HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES FaceType, UINT Level,
                              IDirect3DSurface9** ppCubeMapSurface) override;
    HRESULT LockRect(D3DCUBEMAP_FACES FaceType, UINT Level, D3DLOCKED_RECT* pLockedRect,
                     const RECT* pRect, DWORD Flags) override;
    HRESULT UnlockRect(D3DCUBEMAP_FACES FaceType, UINT Level) override;
    HRESULT AddDirtyRect(D3DCUBEMAP_FACES FaceType, const RECT* pDirtyRect) override;
};

class VolumeTexture final : public TextureObject<IDirect3DVolumeTexture9> {
public:
    // VolumeTexture
    //   A volume texture of that size and chain, without memory until Allocate.
    VolumeTexture(Device* device, UINT width, UINT height, UINT depth, UINT levels, DWORD usage,
                  D3DFORMAT format, D3DPOOL pool);

    // IDirect3DVolumeTexture9, as the interface describes it.
    HRESULT GetLevelDesc(UINT Level, D3DVOLUME_DESC* pDesc) override;
    HRESULT GetVolumeLevel(UINT Level, IDirect3DVolume9** ppVolumeLevel) override;
    HRESULT LockBox(UINT Level, D3DLOCKED_BOX* pLockedVolume, const D3DBOX* pBox,
                    DWORD Flags) override;
    HRESULT UnlockBox(UINT Level) override;
    HRESULT AddDirtyBox(const D3DBOX* pDirtyBox) override;
};

// AsTextureStorage
//   The levels behind a texture of this layer; null for null or another implementation.
TextureStorage* AsTextureStorage(IDirect3DBaseTexture9* texture);

} // namespace d3d9
