/*
 * Keeps 2D, cube and volume textures as level objects in memory, mirrored by one GL texture.
 * TextureStorage holds the levels and the GL side, TextureObject adds the interface methods the
 * three kinds share, and the concrete classes add access to single levels. Allocate has to succeed
 * before the levels can be used: it reserves video memory, builds the levels and then has MakeGL
 * create the GL texture. Locks go to the level concerned, and PrepareGL later sends changed levels
 * to GL. Interface methods do their work inside a Call, which is given the method's name and
 * arguments.
 */
#include "platform/d3d9/detail/TextureImpl.h"

#include <cstring>
#include <new>
#include <vector>

#include "platform/d3d9/detail/Call.h"
#include "platform/d3d9/detail/DeviceImpl.h"
#include "platform/d3d9/detail/FormatInfo.h"
#include "platform/d3d9/detail/GLFormats.h"
#include "platform/d3d9/detail/GLRenderStates.h"

namespace d3d9 {

// Records the shape alone; the levels and the GL texture come later, from TextureObject::Allocate.
TextureStorage::TextureStorage(D3DRESOURCETYPE type, D3DFORMAT format, D3DPOOL pool, DWORD usage,
                               UINT levels, UINT faces)
    : m_type(type), m_format(format), m_pool(pool), m_usage(usage), m_levels(levels),
      m_faces(faces) {}

TextureStorage::~TextureStorage() = default;

Surface* TextureStorage::SurfaceAt(UINT face, UINT level) const {
    // The levels of one face lie together: with 4 levels, face 2 level 1 is index 9. Allocate
    // fills the list in the same order.
    const std::size_t index = static_cast<std::size_t>(face) * m_levels + level;
    // The level needs its own test, because level 4 of face 0 would otherwise land on level 0 of
    // face 1. The size test covers textures without surfaces, such as volume textures, and lists
    // not yet filled.
    if (face >= m_faces || level >= m_levels || index >= m_surfaces.size()) {
        return nullptr;
    }
    return m_surfaces[index].get();
}

Volume* TextureStorage::VolumeAt(UINT level) const {
    return level < m_volumes.size() ? m_volumes[level].get() : nullptr;
}

// Creates no GL texture for the system-memory pool, for a format without a GL colour format, or
// when the context cannot be made current. PrepareGL does nothing for a texture whose GL name is
// 0.
void TextureStorage::MakeGL(Device& device) {
    if (m_pool == D3DPOOL_SYSTEMMEM || !device.MakeGLCurrent()) {
        return;
    }
    GLFormat format;
    if (!GetGLFormat(m_format, format) || format.Depth) {
        return;
    }
    m_glTarget = m_type == D3DRTYPE_VOLUMETEXTURE
                     ? GL_TEXTURE_3D
                     : (m_type == D3DRTYPE_CUBETEXTURE ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D);
    // PrepareGL compares this number with the device's to notice that the GL objects have been
    // made again since.
    m_glGeneration = device.GLGeneration();
    glGenTextures(1, &m_glTexture);
    glBindTexture(m_glTarget, m_glTexture);
    // A texture with generated levels holds one level; GL makes the rest after each upload.
    UINT glLevels = m_levels;
    // Memory holds one level here, but GL needs room for the full chain: a 256x256 top has 9
    // levels, down to 1x1. Volume textures have no surface 0 and keep their own count.
    if ((m_usage & D3DUSAGE_AUTOGENMIPMAP) != 0 && SurfaceAt(0, 0) != nullptr) {
        const D3DSURFACE_DESC& top = SurfaceAt(0, 0)->Desc();
        glLevels = MipLevelCount(top.Width, top.Height);
    }
    // The parameter is the index of the last level, hence the minus one: 9 levels give 8. With
    // GL's default of 1000, a chain that ends before 1x1 would be incomplete under a mipmapping
    // filter.
    glTexParameteri(m_glTarget, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(glLevels) - 1);
    SetSwizzle(m_glTarget, format);
    NoteTextureBindingsChanged(); // unit 0 no longer holds what the draws bound
    glBindTexture(m_glTarget, 0);
    // Volume textures skip this loop, having no surfaces to attach; PrepareGL uploads their levels
    // itself.
    for (UINT face = 0; face < m_faces && m_type != D3DRTYPE_VOLUMETEXTURE; ++face) {
        // The GL face targets are consecutive values in the order +X, -X, +Y, -Y, +Z, -Z, the same
        // as D3DCUBEMAP_FACES, so the face number can simply be added.
        const GLenum target =
            m_type == D3DRTYPE_CUBETEXTURE ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D;
        for (UINT level = 0; level < m_levels; ++level) {
            Surface* surface = SurfaceAt(face, level);
            surface->Image().UseLevel(m_glTexture, target, static_cast<GLint>(level), m_format,
                                      surface->Desc().Width, surface->Desc().Height);
            // Marks the memory as newer than the fresh, empty GL level, so that the next PrepareGL
            // sends it up.
            surface->MemoryWritten();
        }
    }
}

// Zeroing the name at the end makes a second call harmless and turns PrepareGL into a no-op. The
// name is dropped even when no context could be made current for the delete.
void TextureStorage::ReleaseGL(Device& device) {
    if (m_glTexture != 0 && device.MakeGLCurrent()) {
        NoteTextureBindingsChanged(); // units holding it hold none now
        glDeleteTextures(1, &m_glTexture);
    }
    m_glTexture = 0;
}

// Brings the GL texture up to date with memory. Surfaces upload themselves through SyncGL, while
// volume levels are packed and uploaded here. A forced refresh, for a new GL generation or a new
// palette, treats each level as changed.
void TextureStorage::PrepareGL(Device& device) {
    if (m_glTexture == 0) {
        return;
    }
    // A managed texture's GL objects were made again by a reset: every level goes up.
    bool again = m_pool == D3DPOOL_MANAGED && m_glGeneration != device.GLGeneration();
    // Stored after the comparison above, so one change of generation causes one full upload and
    // not one at each call.
    m_glGeneration = device.GLGeneration();
    // Palettised levels are expanded through the current palette: a new palette (or new
    // entries in it) expands every level again.
    const bool palettised = m_format == D3DFMT_P8 || m_format == D3DFMT_A8P8;
    // Used by the volume path below; the surfaces' SyncGL is not handed it.
    const std::uint8_t* palette = palettised ? device.CurrentPalette() : nullptr;
    // The serial stands for the palette's contents, so comparing it is enough and the entries need
    // not be compared.
    if (palettised && m_paletteSerial != device.PaletteSerial()) {
        m_paletteSerial = device.PaletteSerial();
        again = true;
    }
    if (m_type != D3DRTYPE_VOLUMETEXTURE) {
        bool uploaded = false;
        for (const std::unique_ptr<Surface>& surface : m_surfaces) {
            if (again) {
                surface->MemoryWritten();
            }
            // Has to be asked before SyncGL, which brings the GL side level with memory and so
            // removes the difference being tested. One newer level is enough to set the flag for
            // the whole texture.
            uploaded = uploaded || surface->IsMemoryNewer();
            surface->SyncGL();
        }
        // When no level went up, the chain generated after the last upload still fits, and the
        // work is saved.
        if (uploaded && (m_usage & D3DUSAGE_AUTOGENMIPMAP) != 0) {
            glBindTexture(m_glTarget, m_glTexture);
            glGenerateMipmap(m_glTarget);
            NoteTextureBindingsChanged(); // unit 0 no longer holds what the draws bound
            glBindTexture(m_glTarget, 0);
        }
        return;
    }
    // The result needs no check: a GL texture exists, so MakeGL has already found a GL format for
    // m_format.
    GLFormat format;
    GetGLFormat(m_format, format);
    if (format.Compressed) {
        // S3TC holds 2D images only: volumes of DXT blocks go up decoded.
        format.Internal = GL_RGBA32F;
        format.Format = GL_RGBA;
        format.Type = GL_FLOAT;
        format.Compressed = false;
        format.Expanded = true;
    }
    glBindTexture(GL_TEXTURE_3D, m_glTexture);
    // The rows packed below have no padding. Five 16-bit pixels take 10 bytes, but under GL's
    // default alignment of 4 it would step 12 and skew the image. A row length of 0 makes GL take
    // the row size from the width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    for (UINT level = 0; level < m_volumes.size(); ++level) {
        Volume& volume = *m_volumes[level];
        // A level that is not dirty already has its contents in GL, unless a forced refresh asks
        // for it again.
        if (!again && !volume.IsDirty()) {
            continue;
        }
        const PixelMemory& memory = volume.Memory();
        const auto width = static_cast<GLsizei>(memory.Width());
        const auto height = static_cast<GLsizei>(memory.Height());
        const auto depth = static_cast<GLsizei>(memory.Depth());
        // Gathers the level without the gaps that a row or slice pitch may leave, since
        // glTexImage3D reads the data as one continuous run.
        std::vector<std::uint8_t> packed;
        for (UINT z = 0; z < memory.Depth(); ++z) {
            for (UINT row = 0; row < memory.Rows(); ++row) {
                // Rows count rows of blocks, while Address takes pixel positions: with blocks 4
                // pixels high, row 2 starts at pixel row 8.
                const std::uint8_t* from = memory.Address(0, row * memory.BlockHeight(), z);
                packed.insert(packed.end(), from, from + memory.RowBytes());
            }
        }
        if (!format.Expanded) {
            glTexImage3D(GL_TEXTURE_3D, static_cast<GLint>(level),
                         static_cast<GLint>(format.Internal), width, height, depth, 0,
                         format.Format, format.Type, packed.data());
        } else {
            // Expanded formats go slice by slice through a 2D view of each slice's memory.
            std::vector<float> all;
            // ExpandPixels works on one 2D image, so each slice is first copied into memory of
            // depth 1. The results are appended in z order, the order in which GL reads a 3D
            // image.
            for (UINT z = 0; z < memory.Depth(); ++z) {
                PixelMemory slice;
                slice.Allocate(memory.Format(), memory.Width(), memory.Height(), 1, 0);
                for (UINT row = 0; row < memory.Rows(); ++row) {
                    // Copies row by row, since the slice has its own pitch, which may differ from
                    // the volume's.
                    std::memcpy(slice.Address(0, row * memory.BlockHeight()),
                                memory.Address(0, row * memory.BlockHeight(), z),
                                memory.RowBytes());
                }
                std::vector<float> floats;
                ExpandPixels(slice, slice.Width(), slice.Height(), palette, floats);
                all.insert(all.end(), floats.begin(), floats.end());
            }
            glTexImage3D(GL_TEXTURE_3D, static_cast<GLint>(level),
                         static_cast<GLint>(format.Internal), width, height, depth, 0,
                         format.Format, format.Type, all.data());
        }
        // Cleared once the level has been uploaded, so the next PrepareGL skips it until it is
        // marked again.
        volume.SetDirty(false);
    }
    NoteTextureBindingsChanged(); // unit 0 no longer holds what the draws bound
    glBindTexture(GL_TEXTURE_3D, 0);
}

// A texture with generated mipmaps gets one level whatever count was asked for, and a cube gets
// six faces. The pool, usage and sizes are stored as given, without being checked here.
template <class Interface>
TextureObject<Interface>::TextureObject(Device* device, const char* name, const IID& iid,
                                        D3DRESOURCETYPE type, UINT width, UINT height, UINT depth,
                                        UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : DeviceChild(device),
      TextureStorage(type, format, pool, usage, (usage & D3DUSAGE_AUTOGENMIPMAP) != 0 ? 1 : levels,
                     type == D3DRTYPE_CUBETEXTURE ? 6 : 1),
      m_name(name), m_iid(iid), m_width(width), m_height(height), m_depth(depth),
      m_autoGenFilter((usage & D3DUSAGE_AUTOGENMIPMAP) != 0 ? D3DTEXF_LINEAR : D3DTEXF_NONE) {
    // Counted in the constructor rather than in Allocate, so the destructor's matching -1 is right
    // even for a texture whose Allocate failed.
    if (pool == D3DPOOL_DEFAULT) {
        m_device->CountDefaultPool(+1);
    }
}

// The levels go first, because their images refer to the GL texture that ReleaseGL then deletes.
// This also undoes a partly finished Allocate, which leaves its levels and its reservation in
// place.
template <class Interface>
TextureObject<Interface>::~TextureObject() {
    m_surfaces.clear();
    m_volumes.clear();
    ReleaseGL(*m_device);
    if (m_pool == D3DPOOL_DEFAULT) {
        m_device->CountDefaultPool(-1);
    }
    if (m_videoBytes != 0) {
        m_device->ReturnVideoMemory(m_videoBytes);
    }
}

// One template serves three interfaces, so the name is put together at run time, for example
// "IDirect3DCubeTexture9::GetLOD".
template <class Interface>
std::string TextureObject<Interface>::Named(const char* method) const {
    std::string name(m_name);
    name += "::";
    name += method;
    return name;
}

// Reserves video memory, builds the levels, then makes the GL side. A failure returns at once
// without undoing earlier steps; the destructor does that.
template <class Interface>
HRESULT TextureObject<Interface>::Allocate() {
    // In the default pool a texture can be locked only with dynamic usage; in the other pools its
    // levels are lockable.
    const bool lockable = m_pool != D3DPOOL_DEFAULT || (m_usage & D3DUSAGE_DYNAMIC) != 0;
    std::uint64_t bytes = 0;
    for (UINT level = 0; level < m_levels; ++level) {
        // The cast makes the product 64 bits wide, so large textures do not wrap. Two levels of
        // 256x256 at 4 bytes a pixel give 262144 + 65536 = 327680 bytes, and a cube takes six
        // times that, 1966080.
        bytes += static_cast<std::uint64_t>(RowBytes(m_format, MipExtent(m_width, level))) *
                 RowCount(m_format, MipExtent(m_height, level)) * MipExtent(m_depth, level);
    }
    bytes *= m_faces;
    // Textures in the system-memory and scratch pools reserve nothing.
    if (m_pool == D3DPOOL_DEFAULT || m_pool == D3DPOOL_MANAGED) {
        if (!m_device->ReserveVideoMemory(bytes)) {
            return D3DERR_OUTOFVIDEOMEMORY;
        }
        // Noted before the levels are built, so the destructor returns the reservation even if one
        // of them cannot be made.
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
            // With nothrow, running out of memory gives null, which becomes an HRESULT below,
            // instead of an exception. The unique_ptr frees a level whose own Allocate fails.
            std::unique_ptr<Volume> volume(new (std::nothrow)
                                               Volume(m_device, self, desc, lockable));
            if (!volume || FAILED(volume->Allocate())) {
                return E_OUTOFMEMORY;
            }
            // Added in level order, so that VolumeAt can use the level as the index.
            m_volumes.push_back(std::move(volume));
        }
        MakeGL(*m_device);
        return D3D_OK;
    }
    // Faces outside and levels inside: SurfaceAt's index depends on this nesting.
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
    // Comes last because MakeGL uses the surface of each face and level without a null check. It
    // reports no failure, so a texture left without a GL side still counts as allocated.
    MakeGL(*m_device);
    return D3D_OK;
}

// m_iid narrows the answer to the object's own kind: a cube texture does not list
// IDirect3DTexture9.
template <class Interface>
HRESULT TextureObject<Interface>::QueryInterface(REFIID riid, void** ppvObject) {
    return Call(Named("QueryInterface"), &riid, ppvObject).Run([&] {
        return AnswerQuery<Interface>(this, riid, ppvObject,
                                      {IID_IDirect3DResource9, IID_IDirect3DBaseTexture9, m_iid});
    });
}

template <class Interface>
HRESULT TextureObject<Interface>::GetDevice(IDirect3DDevice9** ppDevice) {
    return Call(Named("GetDevice"), ppDevice).Run([&] { return HandOutDevice(ppDevice); });
}

// Priority is kept for managed textures alone; in other pools the value is ignored and 0 is
// returned.
template <class Interface>
DWORD TextureObject<Interface>::SetPriority(DWORD PriorityNew) {
    return Call(Named("SetPriority"), PriorityNew).Infallible([&]() -> DWORD {
        if (m_pool != D3DPOOL_MANAGED) {
            return 0;
        }
        const DWORD old = m_priority;
        m_priority = PriorityNew;
        return old;
    });
}

template <class Interface>
DWORD TextureObject<Interface>::GetPriority() {
    return Call(Named("GetPriority")).Infallible([&]() -> DWORD {
        return m_pool == D3DPOOL_MANAGED ? m_priority : 0;
    });
}

// Uploads nothing by itself: the levels go to GL when PrepareGL runs.
template <class Interface>
void TextureObject<Interface>::PreLoad() {
    return Call(Named("PreLoad")).Infallible([] {});
}

template <class Interface>
D3DRESOURCETYPE TextureObject<Interface>::GetType() {
    return Call(Named("GetType")).Infallible([&]() -> D3DRESOURCETYPE { return m_type; });
}

template <class Interface>
DWORD TextureObject<Interface>::SetLOD(DWORD LODNew) {
    return Call(Named("SetLOD"), LODNew).Infallible([&]() -> DWORD {
        if (m_pool != D3DPOOL_MANAGED) {
            return 0;
        }
        const DWORD old = m_lod;
        // Clamps to the last level: with 5 levels, 9 becomes 4. This needs at least one level, as
        // m_levels - 1 would wrap at zero.
        m_lod = LODNew < m_levels ? LODNew : m_levels - 1;
        return old;
    });
}

template <class Interface>
DWORD TextureObject<Interface>::GetLOD() {
    return Call(Named("GetLOD")).Infallible([&]() -> DWORD {
        return m_pool == D3DPOOL_MANAGED ? m_lod : 0;
    });
}

// Gives 1 for a texture with generated mipmaps, although its GL texture has the full chain.
template <class Interface>
DWORD TextureObject<Interface>::GetLevelCount() {
    return Call(Named("GetLevelCount")).Infallible([&]() -> DWORD { return m_levels; });
}

template <class Interface>
HRESULT TextureObject<Interface>::SetAutoGenFilterType(D3DTEXTUREFILTERTYPE FilterType) {
    return Call(Named("SetAutoGenFilterType"), FilterType).Run([&] {
        // Without generated mipmaps the call fails and the filter stays D3DTEXF_NONE, as the
        // constructor set it.
        if ((m_usage & D3DUSAGE_AUTOGENMIPMAP) == 0 ||
            (FilterType != D3DTEXF_POINT && FilterType != D3DTEXF_LINEAR)) {
            return D3DERR_INVALIDCALL;
        }
        m_autoGenFilter = FilterType;
        return D3D_OK;
    });
}

template <class Interface>
D3DTEXTUREFILTERTYPE TextureObject<Interface>::GetAutoGenFilterType() {
    return Call(Named("GetAutoGenFilterType")).Infallible([&]() -> D3DTEXTUREFILTERTYPE {
        return m_autoGenFilter;
    });
}

// Does no work of its own, because PrepareGL generates the chain whenever it has uploaded a newer
// level.
template <class Interface>
void TextureObject<Interface>::GenerateMipSubLevels() {
    return Call(Named("GenerateMipSubLevels")).Infallible([] {});
}

// The template's bodies are in this .cpp, so other sources can link only to the kinds instantiated
// here; another interface would need a line of its own.
template class TextureObject<IDirect3DTexture9>;
template class TextureObject<IDirect3DCubeTexture9>;
template class TextureObject<IDirect3DVolumeTexture9>;

// Depth is fixed at 1, which leaves the byte count in Allocate unchanged.
Texture::Texture(Device* device, UINT width, UINT height, UINT levels, DWORD usage,
                 D3DFORMAT format, D3DPOOL pool)
    : TextureObject(device, "IDirect3DTexture9", IID_IDirect3DTexture9, D3DRTYPE_TEXTURE, width,
                    height, 1, levels, usage, format, pool) {}

// A level past the last or a null pDesc fails before anything is written.
HRESULT Texture::GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) {
    return Call("IDirect3DTexture9::GetLevelDesc", Level, pDesc).Run([&] {
        Surface* surface = SurfaceAt(0, Level);
        if (surface == nullptr || pDesc == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        *pDesc = surface->Desc();
        return D3D_OK;
    });
}

// The caller gets the texture's own level object, not a copy, and m_surfaces goes on owning it.
HRESULT Texture::GetSurfaceLevel(UINT Level, IDirect3DSurface9** ppSurfaceLevel) {
    return Call("IDirect3DTexture9::GetSurfaceLevel", Level, ppSurfaceLevel).Run([&] {
        Surface* surface = SurfaceAt(0, Level);
        if (surface == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        return HandOut<IDirect3DSurface9>(surface, ppSurfaceLevel);
    });
}

// Finds the level and leaves the rest to its Lock. A surface from GetSurfaceLevel is the same
// object, so locking through either route reaches the same level.
HRESULT Texture::LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) {
    return Call("IDirect3DTexture9::LockRect", Level, pLockedRect, pRect, Flags).Run([&] {
        Surface* surface = SurfaceAt(0, Level);
        if (surface == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        return surface->Lock(pLockedRect, pRect, Flags);
    });
}

HRESULT Texture::UnlockRect(UINT Level) {
    return Call("IDirect3DTexture9::UnlockRect", Level).Run([&] {
        Surface* surface = SurfaceAt(0, Level);
        if (surface == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        return surface->Unlock();
    });
}

// The rectangle is accepted and dropped: PrepareGL decides by whole levels whether to upload.
HRESULT Texture::AddDirtyRect(const RECT* pDirtyRect) {
    return Call("IDirect3DTexture9::AddDirtyRect", pDirtyRect).Run([&] { return D3D_OK; });
}

// The edge serves as both width and height, so each level is square.
CubeTexture::CubeTexture(Device* device, UINT edge, UINT levels, DWORD usage, D3DFORMAT format,
                         D3DPOOL pool)
    : TextureObject(device, "IDirect3DCubeTexture9", IID_IDirect3DCubeTexture9,
                    D3DRTYPE_CUBETEXTURE, edge, edge, 1, levels, usage, format, pool) {}

HRESULT CubeTexture::GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) {
    return Call("IDirect3DCubeTexture9::GetLevelDesc", Level, pDesc).Run([&] {
        Surface* surface = SurfaceAt(0, Level);
        if (surface == nullptr || pDesc == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        *pDesc = surface->Desc();
        return D3D_OK;
    });
}

// The face value is used directly as SurfaceAt's face index, 0 to 5; a larger one finds no surface
// and the call fails.
HRESULT CubeTexture::GetCubeMapSurface(D3DCUBEMAP_FACES FaceType, UINT Level,
                                       IDirect3DSurface9** ppCubeMapSurface) {
    return Call("IDirect3DCubeTexture9::GetCubeMapSurface", FaceType, Level, ppCubeMapSurface)
        .Run([&] {
            Surface* surface = SurfaceAt(FaceType, Level);
            if (surface == nullptr) {
                return D3DERR_INVALIDCALL;
            }
            return HandOut<IDirect3DSurface9>(surface, ppCubeMapSurface);
        });
}

HRESULT CubeTexture::LockRect(D3DCUBEMAP_FACES FaceType, UINT Level, D3DLOCKED_RECT* pLockedRect,
                              const RECT* pRect, DWORD Flags) {
    return Call("IDirect3DCubeTexture9::LockRect", FaceType, Level, pLockedRect, pRect, Flags)
        .Run([&] {
            Surface* surface = SurfaceAt(FaceType, Level);
            if (surface == nullptr) {
                return D3DERR_INVALIDCALL;
            }
            return surface->Lock(pLockedRect, pRect, Flags);
        });
}

// Face and level have to name the surface that was locked, as each has its own Surface object.
HRESULT CubeTexture::UnlockRect(D3DCUBEMAP_FACES FaceType, UINT Level) {
    return Call("IDirect3DCubeTexture9::UnlockRect", FaceType, Level).Run([&] {
        Surface* surface = SurfaceAt(FaceType, Level);
        if (surface == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        return surface->Unlock();
    });
}

HRESULT CubeTexture::AddDirtyRect(D3DCUBEMAP_FACES FaceType, const RECT* pDirtyRect) {
    return Call("IDirect3DCubeTexture9::AddDirtyRect", FaceType, pDirtyRect).Run([&] {
        // The face is the one thing checked; the rectangle is not used.
        return FaceType <= D3DCUBEMAP_FACE_NEGATIVE_Z ? D3D_OK : D3DERR_INVALIDCALL;
    });
}

// Depth shrinks with the other sides from level to level: 16x16x4 is followed by 8x8x2, 4x4x1 and
// 2x2x1.
VolumeTexture::VolumeTexture(Device* device, UINT width, UINT height, UINT depth, UINT levels,
                             DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : TextureObject(device, "IDirect3DVolumeTexture9", IID_IDirect3DVolumeTexture9,
                    D3DRTYPE_VOLUMETEXTURE, width, height, depth, levels, usage, format, pool) {}

HRESULT VolumeTexture::GetLevelDesc(UINT Level, D3DVOLUME_DESC* pDesc) {
    return Call("IDirect3DVolumeTexture9::GetLevelDesc", Level, pDesc).Run([&] {
        Volume* volume = VolumeAt(Level);
        if (volume == nullptr || pDesc == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        *pDesc = volume->Desc();
        return D3D_OK;
    });
}

// As with surfaces, the volume handed out is the one the texture owns, so writes through it change
// the texture's level.
HRESULT VolumeTexture::GetVolumeLevel(UINT Level, IDirect3DVolume9** ppVolumeLevel) {
    return Call("IDirect3DVolumeTexture9::GetVolumeLevel", Level, ppVolumeLevel).Run([&] {
        Volume* volume = VolumeAt(Level);
        if (volume == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        return HandOut<IDirect3DVolume9>(volume, ppVolumeLevel);
    });
}

// Box and flags are passed on unchecked; what the level's Lock returns is the result.
HRESULT VolumeTexture::LockBox(UINT Level, D3DLOCKED_BOX* pLockedVolume, const D3DBOX* pBox,
                               DWORD Flags) {
    return Call("IDirect3DVolumeTexture9::LockBox", Level, pLockedVolume, pBox, Flags).Run([&] {
        Volume* volume = VolumeAt(Level);
        if (volume == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        return volume->Lock(pLockedVolume, pBox, Flags);
    });
}

HRESULT VolumeTexture::UnlockBox(UINT Level) {
    return Call("IDirect3DVolumeTexture9::UnlockBox", Level).Run([&] {
        Volume* volume = VolumeAt(Level);
        if (volume == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        return volume->Unlock();
    });
}

// Succeeds without using the box, since volumes are marked dirty and uploaded as whole levels.
HRESULT VolumeTexture::AddDirtyBox(const D3DBOX* pDirtyBox) {
    return Call("IDirect3DVolumeTexture9::AddDirtyBox", pDirtyBox).Run([&] { return D3D_OK; });
}

// Casts sideways, from the interface to the storage base of the same object, which needs the
// run-time type. A null pointer, or a texture object not built on TextureStorage, gives null, so
// callers have to test the result.
TextureStorage* AsTextureStorage(IDirect3DBaseTexture9* texture) {
    return dynamic_cast<TextureStorage*>(texture);
}

} // namespace d3d9
