#include "platform/d3d9/detail/TextureImpl.h"

#include <new>

#include "platform/d3d9/detail/Call.h"
#include "platform/d3d9/detail/DeviceImpl.h"
#include "platform/d3d9/detail/FormatInfo.h"

namespace d3d9 {

TextureStorage::TextureStorage(D3DRESOURCETYPE type, D3DFORMAT format, D3DPOOL pool, DWORD usage,
                               UINT levels, UINT faces)
    : m_type(type), m_format(format), m_pool(pool), m_usage(usage), m_levels(levels),
      m_faces(faces) {}

TextureStorage::~TextureStorage() = default;

Surface* TextureStorage::SurfaceAt(UINT face, UINT level) const {
    const std::size_t index = static_cast<std::size_t>(face) * m_levels + level;
    if (face >= m_faces || level >= m_levels || index >= m_surfaces.size()) {
        return nullptr;
    }
    return m_surfaces[index].get();
}

Volume* TextureStorage::VolumeAt(UINT level) const {
    return level < m_volumes.size() ? m_volumes[level].get() : nullptr;
}

template <class Interface>
TextureObject<Interface>::TextureObject(Device* device, const char* name, const IID& iid,
                                        D3DRESOURCETYPE type, UINT width, UINT height, UINT depth,
                                        UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : DeviceChild(device),
      TextureStorage(type, format, pool, usage, (usage & D3DUSAGE_AUTOGENMIPMAP) != 0 ? 1 : levels,
                     type == D3DRTYPE_CUBETEXTURE ? 6 : 1),
      m_name(name), m_iid(iid), m_width(width), m_height(height), m_depth(depth),
      m_autoGenFilter((usage & D3DUSAGE_AUTOGENMIPMAP) != 0 ? D3DTEXF_LINEAR : D3DTEXF_NONE) {
    if (pool == D3DPOOL_DEFAULT) {
        m_device->CountDefaultPool(+1);
    }
}

template <class Interface>
TextureObject<Interface>::~TextureObject() {
    m_surfaces.clear();
    m_volumes.clear();
    if (m_pool == D3DPOOL_DEFAULT) {
        m_device->CountDefaultPool(-1);
    }
    if (m_videoBytes != 0) {
        m_device->ReturnVideoMemory(m_videoBytes);
    }
}

template <class Interface>
std::string TextureObject<Interface>::Named(const char* method) const {
    std::string name(m_name);
    name += "::";
    name += method;
    return name;
}

template <class Interface>
HRESULT TextureObject<Interface>::Allocate() {
    const bool lockable = m_pool != D3DPOOL_DEFAULT || (m_usage & D3DUSAGE_DYNAMIC) != 0;
    std::uint64_t bytes = 0;
    for (UINT level = 0; level < m_levels; ++level) {
        bytes += static_cast<std::uint64_t>(RowBytes(m_format, MipExtent(m_width, level))) *
                 RowCount(m_format, MipExtent(m_height, level)) * MipExtent(m_depth, level);
    }
    bytes *= m_faces;
    if (m_pool == D3DPOOL_DEFAULT || m_pool == D3DPOOL_MANAGED) {
        if (!m_device->ReserveVideoMemory(bytes)) {
            return D3DERR_OUTOFVIDEOMEMORY;
        }
        m_videoBytes = bytes;
    }
    IUnknown* self = static_cast<Interface*>(this);
    if (m_type == D3DRTYPE_VOLUMETEXTURE) {
        for (UINT level = 0; level < m_levels; ++level) {
            const D3DVOLUME_DESC desc = {m_format,
                                         D3DRTYPE_VOLUME,
                                         m_usage,
                                         m_pool,
                                         MipExtent(m_width, level),
                                         MipExtent(m_height, level),
                                         MipExtent(m_depth, level)};
            std::unique_ptr<Volume> volume(new (std::nothrow)
                                               Volume(m_device, self, desc, lockable));
            if (!volume || FAILED(volume->Allocate())) {
                return E_OUTOFMEMORY;
            }
            m_volumes.push_back(std::move(volume));
        }
        return D3D_OK;
    }
    for (UINT face = 0; face < m_faces; ++face) {
        for (UINT level = 0; level < m_levels; ++level) {
            const D3DSURFACE_DESC desc = {m_format,
                                          D3DRTYPE_SURFACE,
                                          m_usage,
                                          m_pool,
                                          D3DMULTISAMPLE_NONE,
                                          0,
                                          MipExtent(m_width, level),
                                          MipExtent(m_height, level)};
            std::unique_ptr<Surface> surface(
                new (std::nothrow) Surface(m_device, SurfaceKind::Level, self, desc, lockable));
            if (!surface || FAILED(surface->Allocate())) {
                return E_OUTOFMEMORY;
            }
            m_surfaces.push_back(std::move(surface));
        }
    }
    return D3D_OK;
}

template <class Interface>
HRESULT TextureObject<Interface>::QueryInterface(REFIID riid, void** ppvObject) {
    Call call(Named("QueryInterface"), &riid, ppvObject);
    if (call.Failed()) {
        return call.Failure();
    }
    if (ppvObject == nullptr) {
        return call.Return(E_POINTER);
    }
    if (riid == IID_IUnknown || riid == IID_IDirect3DResource9 ||
        riid == IID_IDirect3DBaseTexture9 || riid == m_iid) {
        this->AddRef();
        *ppvObject = static_cast<Interface*>(this);
        return call.Return(S_OK);
    }
    *ppvObject = nullptr;
    return call.Return(E_NOINTERFACE);
}

template <class Interface>
HRESULT TextureObject<Interface>::GetDevice(IDirect3DDevice9** ppDevice) {
    Call call(Named("GetDevice"), ppDevice);
    if (call.Failed()) {
        return call.Failure();
    }
    return call.Return(HandOutDevice(ppDevice));
}

template <class Interface>
DWORD TextureObject<Interface>::SetPriority(DWORD PriorityNew) {
    Call call(Named("SetPriority"), PriorityNew);
    if (m_pool != D3DPOOL_MANAGED) {
        return 0;
    }
    const DWORD old = m_priority;
    m_priority = PriorityNew;
    return old;
}

template <class Interface>
DWORD TextureObject<Interface>::GetPriority() {
    Call call(Named("GetPriority"));
    return m_pool == D3DPOOL_MANAGED ? m_priority : 0;
}

template <class Interface>
void TextureObject<Interface>::PreLoad() {
    Call call(Named("PreLoad"));
}

template <class Interface>
D3DRESOURCETYPE TextureObject<Interface>::GetType() {
    Call call(Named("GetType"));
    return m_type;
}

template <class Interface>
DWORD TextureObject<Interface>::SetLOD(DWORD LODNew) {
    Call call(Named("SetLOD"), LODNew);
    if (m_pool != D3DPOOL_MANAGED) {
        return 0;
    }
    const DWORD old = m_lod;
    m_lod = LODNew < m_levels ? LODNew : m_levels - 1;
    return old;
}

template <class Interface>
DWORD TextureObject<Interface>::GetLOD() {
    Call call(Named("GetLOD"));
    return m_pool == D3DPOOL_MANAGED ? m_lod : 0;
}

template <class Interface>
DWORD TextureObject<Interface>::GetLevelCount() {
    Call call(Named("GetLevelCount"));
    return m_levels;
}

template <class Interface>
HRESULT TextureObject<Interface>::SetAutoGenFilterType(D3DTEXTUREFILTERTYPE FilterType) {
    Call call(Named("SetAutoGenFilterType"), FilterType);
    if (call.Failed()) {
        return call.Failure();
    }
    if ((m_usage & D3DUSAGE_AUTOGENMIPMAP) == 0 ||
        (FilterType != D3DTEXF_POINT && FilterType != D3DTEXF_LINEAR)) {
        return call.Return(D3DERR_INVALIDCALL);
    }
    m_autoGenFilter = FilterType;
    return call.Return(D3D_OK);
}

template <class Interface>
D3DTEXTUREFILTERTYPE TextureObject<Interface>::GetAutoGenFilterType() {
    Call call(Named("GetAutoGenFilterType"));
    return m_autoGenFilter;
}

template <class Interface>
void TextureObject<Interface>::GenerateMipSubLevels() {
    Call call(Named("GenerateMipSubLevels"));
}

template class TextureObject<IDirect3DTexture9>;
template class TextureObject<IDirect3DCubeTexture9>;
template class TextureObject<IDirect3DVolumeTexture9>;

Texture::Texture(Device* device, UINT width, UINT height, UINT levels, DWORD usage,
                 D3DFORMAT format, D3DPOOL pool)
    : TextureObject(device, "IDirect3DTexture9", IID_IDirect3DTexture9, D3DRTYPE_TEXTURE, width,
                    height, 1, levels, usage, format, pool) {}

HRESULT Texture::GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) {
    Call call("IDirect3DTexture9::GetLevelDesc", Level, pDesc);
    if (call.Failed()) {
        return call.Failure();
    }
    Surface* surface = SurfaceAt(0, Level);
    if (surface == nullptr || pDesc == nullptr) {
        return call.Return(D3DERR_INVALIDCALL);
    }
    *pDesc = surface->Desc();
    return call.Return(D3D_OK);
}

HRESULT Texture::GetSurfaceLevel(UINT Level, IDirect3DSurface9** ppSurfaceLevel) {
    Call call("IDirect3DTexture9::GetSurfaceLevel", Level, ppSurfaceLevel);
    if (call.Failed()) {
        return call.Failure();
    }
    Surface* surface = SurfaceAt(0, Level);
    if (surface == nullptr) {
        return call.Return(D3DERR_INVALIDCALL);
    }
    return call.Return(HandOut<IDirect3DSurface9>(surface, ppSurfaceLevel));
}

HRESULT Texture::LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) {
    Call call("IDirect3DTexture9::LockRect", Level, pLockedRect, pRect, Flags);
    if (call.Failed()) {
        return call.Failure();
    }
    Surface* surface = SurfaceAt(0, Level);
    if (surface == nullptr) {
        return call.Return(D3DERR_INVALIDCALL);
    }
    return call.Return(surface->Lock(pLockedRect, pRect, Flags));
}

HRESULT Texture::UnlockRect(UINT Level) {
    Call call("IDirect3DTexture9::UnlockRect", Level);
    if (call.Failed()) {
        return call.Failure();
    }
    Surface* surface = SurfaceAt(0, Level);
    if (surface == nullptr) {
        return call.Return(D3DERR_INVALIDCALL);
    }
    return call.Return(surface->Unlock());
}

HRESULT Texture::AddDirtyRect(const RECT* pDirtyRect) {
    Call call("IDirect3DTexture9::AddDirtyRect", pDirtyRect);
    if (call.Failed()) {
        return call.Failure();
    }
    return call.Return(D3D_OK);
}

CubeTexture::CubeTexture(Device* device, UINT edge, UINT levels, DWORD usage, D3DFORMAT format,
                         D3DPOOL pool)
    : TextureObject(device, "IDirect3DCubeTexture9", IID_IDirect3DCubeTexture9,
                    D3DRTYPE_CUBETEXTURE, edge, edge, 1, levels, usage, format, pool) {}

HRESULT CubeTexture::GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) {
    Call call("IDirect3DCubeTexture9::GetLevelDesc", Level, pDesc);
    if (call.Failed()) {
        return call.Failure();
    }
    Surface* surface = SurfaceAt(0, Level);
    if (surface == nullptr || pDesc == nullptr) {
        return call.Return(D3DERR_INVALIDCALL);
    }
    *pDesc = surface->Desc();
    return call.Return(D3D_OK);
}

HRESULT CubeTexture::GetCubeMapSurface(D3DCUBEMAP_FACES FaceType, UINT Level,
                                       IDirect3DSurface9** ppCubeMapSurface) {
    Call call("IDirect3DCubeTexture9::GetCubeMapSurface", FaceType, Level, ppCubeMapSurface);
    if (call.Failed()) {
        return call.Failure();
    }
    Surface* surface = SurfaceAt(FaceType, Level);
    if (surface == nullptr) {
        return call.Return(D3DERR_INVALIDCALL);
    }
    return call.Return(HandOut<IDirect3DSurface9>(surface, ppCubeMapSurface));
}

HRESULT CubeTexture::LockRect(D3DCUBEMAP_FACES FaceType, UINT Level, D3DLOCKED_RECT* pLockedRect,
                              const RECT* pRect, DWORD Flags) {
    Call call("IDirect3DCubeTexture9::LockRect", FaceType, Level, pLockedRect, pRect, Flags);
    if (call.Failed()) {
        return call.Failure();
    }
    Surface* surface = SurfaceAt(FaceType, Level);
    if (surface == nullptr) {
        return call.Return(D3DERR_INVALIDCALL);
    }
    return call.Return(surface->Lock(pLockedRect, pRect, Flags));
}

HRESULT CubeTexture::UnlockRect(D3DCUBEMAP_FACES FaceType, UINT Level) {
    Call call("IDirect3DCubeTexture9::UnlockRect", FaceType, Level);
    if (call.Failed()) {
        return call.Failure();
    }
    Surface* surface = SurfaceAt(FaceType, Level);
    if (surface == nullptr) {
        return call.Return(D3DERR_INVALIDCALL);
    }
    return call.Return(surface->Unlock());
}

HRESULT CubeTexture::AddDirtyRect(D3DCUBEMAP_FACES FaceType, const RECT* pDirtyRect) {
    Call call("IDirect3DCubeTexture9::AddDirtyRect", FaceType, pDirtyRect);
    if (call.Failed()) {
        return call.Failure();
    }
    return call.Return(FaceType <= D3DCUBEMAP_FACE_NEGATIVE_Z ? D3D_OK : D3DERR_INVALIDCALL);
}

VolumeTexture::VolumeTexture(Device* device, UINT width, UINT height, UINT depth, UINT levels,
                             DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : TextureObject(device, "IDirect3DVolumeTexture9", IID_IDirect3DVolumeTexture9,
                    D3DRTYPE_VOLUMETEXTURE, width, height, depth, levels, usage, format, pool) {}

HRESULT VolumeTexture::GetLevelDesc(UINT Level, D3DVOLUME_DESC* pDesc) {
    Call call("IDirect3DVolumeTexture9::GetLevelDesc", Level, pDesc);
    if (call.Failed()) {
        return call.Failure();
    }
    Volume* volume = VolumeAt(Level);
    if (volume == nullptr || pDesc == nullptr) {
        return call.Return(D3DERR_INVALIDCALL);
    }
    *pDesc = volume->Desc();
    return call.Return(D3D_OK);
}

HRESULT VolumeTexture::GetVolumeLevel(UINT Level, IDirect3DVolume9** ppVolumeLevel) {
    Call call("IDirect3DVolumeTexture9::GetVolumeLevel", Level, ppVolumeLevel);
    if (call.Failed()) {
        return call.Failure();
    }
    Volume* volume = VolumeAt(Level);
    if (volume == nullptr) {
        return call.Return(D3DERR_INVALIDCALL);
    }
    return call.Return(HandOut<IDirect3DVolume9>(volume, ppVolumeLevel));
}

HRESULT VolumeTexture::LockBox(UINT Level, D3DLOCKED_BOX* pLockedVolume, const D3DBOX* pBox,
                               DWORD Flags) {
    Call call("IDirect3DVolumeTexture9::LockBox", Level, pLockedVolume, pBox, Flags);
    if (call.Failed()) {
        return call.Failure();
    }
    Volume* volume = VolumeAt(Level);
    if (volume == nullptr) {
        return call.Return(D3DERR_INVALIDCALL);
    }
    return call.Return(volume->Lock(pLockedVolume, pBox, Flags));
}

HRESULT VolumeTexture::UnlockBox(UINT Level) {
    Call call("IDirect3DVolumeTexture9::UnlockBox", Level);
    if (call.Failed()) {
        return call.Failure();
    }
    Volume* volume = VolumeAt(Level);
    if (volume == nullptr) {
        return call.Return(D3DERR_INVALIDCALL);
    }
    return call.Return(volume->Unlock());
}

HRESULT VolumeTexture::AddDirtyBox(const D3DBOX* pDirtyBox) {
    Call call("IDirect3DVolumeTexture9::AddDirtyBox", pDirtyBox);
    if (call.Failed()) {
        return call.Failure();
    }
    return call.Return(D3D_OK);
}

TextureStorage* AsTextureStorage(IDirect3DBaseTexture9* texture) {
    return dynamic_cast<TextureStorage*>(texture);
}

} // namespace d3d9
