#pragma once

// The texture data of a texture whose pixels come from an image: the image (the texture's
// pixel data, or its file read through the image converter or loaded whole through D3DX)
// converted to the device format its preferences choose and copied into a managed Direct3D
// texture, top mipmap levels left out as the process-wide skip count asks. A texture whose
// image cannot be read, sized or converted shows the engine's replacement image for the
// reason instead. The data follows later changes of the pixel data and its palette.

#include <cstdint>

#include "engine/core/image/NiPalette.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/renderer/dx9/NiDX9TextureData.h"

class NiDX9Renderer;
class NiSourceTexture;

class NiDX9SourceTextureData : public NiDX9TextureData {
public:
    // The replacement images' codes: no usable format, no image, a size the device cannot
    // take; for cube maps no usable format (or a palettised or unconvertible image), no image,
    // an image that is not a square with a power-of-two edge.
    static constexpr std::uint32_t REPLACE_NO_FORMAT = 0x80000004u;
    static constexpr std::uint32_t REPLACE_NO_IMAGE = 0x80000005u;
    static constexpr std::uint32_t REPLACE_BAD_SIZE = 0x80000006u;
    static constexpr std::uint32_t REPLACE_CUBE_NO_FORMAT = 0x80000007u;
    static constexpr std::uint32_t REPLACE_CUBE_NO_IMAGE = 0x80000008u;
    static constexpr std::uint32_t REPLACE_CUBE_BAD_SIZE = 0x80000009u;

    // The longest file name LoadDirect takes, terminator included; longer ones are cut.
    static constexpr std::uint32_t MAX_FILE_NAME = 260;
    // The buffer LoadDirect reads its file through.
    static constexpr std::uint32_t FILE_BUFFER_SIZE = 32768;

    // Create
    //   New data for the texture (cube maps get cube-map data), stored as its renderer data.
    //   A texture whose image cannot be read, sized or converted still gets data showing a
    //   replacement image, and one whose Direct3D texture cannot be made keeps data without
    //   one. Null for a null texture or renderer, without a device, and when a cube map gets no
    //   data.
    static NiDX9SourceTextureData* Create(NiSourceTexture* pkTexture, NiDX9Renderer* pkRenderer);

    // ~NiDX9SourceTextureData
    //   Releases the palette, then the base's.
    ~NiDX9SourceTextureData() override;

    // GetAsSourceTexture
    //   Itself.
    NiDX9SourceTextureData* GetAsSourceTexture() override;

    // InitializeFromD3DTexture
    //   Takes over a Direct3D texture made from a file (its reference passes to the data):
    //   levels, level-0 size and format, mipmapped when it has more than one level, and the
    //   bytes of all its levels and faces. False (nothing kept) for a null texture, a level
    //   without a description and a palettised level 0.
    bool InitializeFromD3DTexture(IDirect3DBaseTexture9* pkD3DTexture) override;

    // Update
    //   Converts and uploads the texture's pixel data again when its revision or its palette
    //   changed since the last upload; nothing for replaced data or a texture without pixel
    //   data.
    virtual void Update();

    // GetPalette
    //   The palette of the image last uploaded; null for images without one.
    virtual NiPalette* GetPalette() const;

    // LoadDirect
    //   Makes the Direct3D texture straight from a ".bmp", ".tga" or ".dds" file (any letter
    //   case) through D3DX; false for another extension, a file that does not open or is
    //   empty, a file D3DX cannot read or make a texture of, a bump layout with a file that is
    //   not in a bump format, and without a renderer or device.
    bool LoadDirect(const char* pcFileName, NiDX9Renderer* pkRenderer,
                    const NiTexture::FormatPrefs& kPrefs);

    // CreateSurf
    //   Makes the managed Direct3D texture for the upload image in the data's format: all the
    //   image's levels for a power-of-two image or a device that takes any size, else one,
    //   without the skipped top levels. False (no texture) when Direct3D refuses.
    bool CreateSurf(const NiPixelData& kImage);

    // CopyDataToSurface
    //   Copies the image's levels, past the skipped ones, into the levels of the 2D texture;
    //   nothing without a texture or for a cube or volume texture. A failed level ends the
    //   copy.
    void CopyDataToSurface(const NiPixelData& kImage);

    // What the data was made with.
    bool GetReplaced() const { return m_bReplaced; }
    bool GetMipmapped() const { return m_bMipmapped; }
    std::uint32_t GetByteSize() const { return m_uiByteSize; }
    std::uint32_t GetSkippedLevels() const { return m_uiSkippedLevels; }
    std::uint32_t GetPixelRevision() const { return m_uiPixelRevision; }
    std::uint32_t GetPaletteRevision() const { return m_uiPaletteRevision; }

protected:
    // NiDX9SourceTextureData
    //   Data of that texture and renderer: not replaced, not mipmapped, every count 0.
    NiDX9SourceTextureData(NiSourceTexture* pkTexture, NiDX9Renderer* pkRenderer);

    // CopyLevel
    //   Copies one level of one face of the image into a locked surface, rows of 4 x 4 blocks
    //   for block-compressed images, at most as many rows as the surface has and at most the
    //   pitch of each. False when the surface gives no description or lock, or when the image
    //   holds fewer bytes than the level needs.
    static bool CopyLevel(const NiPixelData& kImage, std::uint32_t uiLevel,
                          IDirect3DSurface9* pkSurface, std::uint32_t uiFace);

    // Replacement
    //   The engine's replacement image of that code for the texture, held; null when the
    //   engine has none.
    static NiPixelDataPtr Replacement(NiTexture* pkTexture, std::uint32_t uiCode);

    // ConvertForUpload
    //   The image in kFormat, mipmapped when bMipmap asks and the converter can: the image
    //   itself when it has the format already, a new image otherwise; null when the current
    //   converter cannot convert it (without a converter, when the formats differ).
    static NiPixelDataPtr ConvertForUpload(NiPixelData& kImage, const NiPixelFormat& kFormat,
                                           bool bMipmap);

    // PaletteChanged
    //   Whether the image's palette is another than the stored one or has changed since;
    //   stores the image's palette and its stamp.
    bool PaletteChanged(const NiPixelData& kImage);

    // IsPowerOfTwo
    //   Whether the value is a power of two; false for 0.
    static bool IsPowerOfTwo(std::uint32_t uiValue) {
        return uiValue != 0 && (uiValue & (uiValue - 1)) == 0;
    }

    bool m_bReplaced;
    bool m_bMipmapped;
    std::uint32_t m_uiByteSize;
    NiPalettePtr m_spPalette;
    std::uint32_t m_uiSkippedLevels;
    std::uint32_t m_uiPixelRevision;
    std::uint32_t m_uiPaletteRevision;
};
