#pragma once

// The renderer's texture data: the common base every kind of texture data derives from (the
// Direct3D texture made for an engine texture with its pixel format, size and levels), and the
// pixel-format side: the mapping between the engine's pixel-format records and Direct3D 9
// formats in both directions, the palette test, and the choice of a render-target or dynamic
// texture's format from the renderer's format tables. The free functions keep no state and need
// no renderer.

#include <cstdint>
#include <memory>

#include "engine/core/image/NiPixelFormat.h"
#include "engine/core/image/NiTexture.h"
#include "platform/d3d9/ComRef.h"
#include "platform/d3d9/D3D9.h"

class NiDX9DynamicTextureData;
class NiDX9RenderedTextureData;
class NiDX9Renderer;
class NiDX9SourceTextureData;

// The number of texture-format kinds, the size of each of the renderer's four format tables.
// The kind is the index: 0 X1R5G5B5, 1 R5G6B5, 2 X8R8G8B8, 3 A1R5G5B5, 4 A4R4G4B4,
// 5 A8R8G8B8, 6 and 7 the palettised kinds (never supported), 8 DXT1, 9 DXT3, 10 DXT5,
// 11 V8U8, 12 L6V5U5, 13 X8L8V8U8, 14 L8, 15 A8, 16 R16F, 17 G16R16F, 18 A16B16G16R16F,
// 19 R32F, 20 G32R32F, 21 A32B32G32R32F.
inline constexpr std::uint32_t NI_DX9_TEXTURE_FORMAT_KINDS = 22;

// DetermineD3DFormat
//   The Direct3D format of a pixel format: its renderer hint when it has one, else the format
//   its code, bits per pixel and channel masks describe; 0 (D3DFMT_UNKNOWN) when none does.
D3DFORMAT DetermineD3DFormat(const NiPixelFormat& kFormat);

// CreatePixelFormatFromD3DFormat
//   Fills kFormat with the engine's record of the Direct3D format's layout, the format as its
//   renderer hint and format index 0. A format without a record gets the unknown record
//   (format code 11, no bits, no channels), still with the format as its hint.
void CreatePixelFormatFromD3DFormat(D3DFORMAT eD3DFormat, NiPixelFormat& kFormat);

// NewPixelFormatFromD3DFormat
//   A new record filled as CreatePixelFormatFromD3DFormat fills one; never null.
std::unique_ptr<NiPixelFormat> NewPixelFormatFromD3DFormat(D3DFORMAT eD3DFormat);

// IsPalettized
//   Whether the format holds palette indices: format codes 2 and 3.
bool IsPalettized(const NiPixelFormat& kFormat);

// ChooseTextureFormat
//   The format a source image of kSrcFormat is uploaded in: the first listed kind, for the
//   image's format code and the preferences, whose table entry is there and which the current
//   image converter can convert the image to (without a converter: that is the image's own
//   format). Null when none is, for a tiled source and for a null table.
const NiPixelFormat* ChooseTextureFormat(const NiPixelFormat& kSrcFormat,
                                         const NiTexture::FormatPrefs& kPrefs,
                                         const NiPixelFormat* const* apkTable);

// PurgeAllRendererData
//   Deletes the renderer data of every texture of the engine's texture list and clears the
//   textures' pointers; the next use makes the data again.
void PurgeAllRendererData();

// ChooseTargetFormat
//   The format of a texture that is rendered into or written by the program: the first entry
//   that is not null among the kinds its preferences list, from a table of
//   NI_DX9_TEXTURE_FORMAT_KINDS entries. The default layout counts as 32-bit colour and the
//   default alpha as none. Null when no listed entry is there, for a layout above 13 and for
//   a null table.
const NiPixelFormat* ChooseTargetFormat(const NiTexture::FormatPrefs& kPrefs,
                                        const NiPixelFormat* const* apkTable);

// The Direct3D texture the renderer made for an engine texture, with what it was made with.
// The engine texture owns the data; the data owns one reference to the Direct3D texture.
class NiDX9TextureData : public NiTextureRendererData {
public:
    // ~NiDX9TextureData
    //   Unbinds the Direct3D texture from every stage of the renderer's state cache, then
    //   releases it; nothing without one.
    ~NiDX9TextureData() override;

    // GetWidth / GetHeight
    //   The size the Direct3D texture was made with (0 before).
    std::uint32_t GetWidth() const override;
    std::uint32_t GetHeight() const override;

    // GetPixelFormat
    //   The data's pixel-format record: the default record until a format is chosen.
    virtual const NiPixelFormat* GetPixelFormat() const;

    // GetLevels
    //   The mipmap levels of the Direct3D texture (0 before it is made).
    virtual std::uint32_t GetLevels() const;

    // GetD3DTexture
    //   The Direct3D texture (no reference added); null when it could not be made.
    virtual IDirect3DBaseTexture9* GetD3DTexture() const;

    // GetAsRenderedTexture / GetAsSourceTexture / GetAsDynamicTexture
    //   The data as that kind: itself in the matching kind (the cube kinds answer as their 2D
    //   counterparts), null here.
    virtual NiDX9RenderedTextureData* GetAsRenderedTexture();
    virtual NiDX9SourceTextureData* GetAsSourceTexture();
    virtual NiDX9DynamicTextureData* GetAsDynamicTexture();

    // InitializeFromD3DTexture
    //   Reads levels, level-0 size and pixel format from a Direct3D texture without keeping
    //   it. False for a null texture, when a level-0 description cannot be had and for a
    //   palettised level 0 (P8, A8P8); true with nothing read for another resource type.
    virtual bool InitializeFromD3DTexture(IDirect3DBaseTexture9* pkD3DTexture);

    // GetTexture / GetRenderer
    //   The engine texture that owns the data (not held) and the renderer that made it.
    NiTexture* GetTexture() const { return m_pkTexture; }
    NiDX9Renderer* GetRenderer() const { return m_pkRenderer; }

protected:
    // NiDX9TextureData
    //   Data of that texture and renderer: default pixel format, no Direct3D texture, size and
    //   levels 0.
    NiDX9TextureData(NiTexture* pkTexture, NiDX9Renderer* pkRenderer);

    NiTexture* m_pkTexture;
    NiDX9Renderer* m_pkRenderer;
    NiPixelFormat m_kPixelFormat;
    d3d9::ComRef<IDirect3DBaseTexture9> m_spD3DTexture;
    std::uint32_t m_uiWidth;
    std::uint32_t m_uiHeight;
    std::uint32_t m_uiLevels;
};
