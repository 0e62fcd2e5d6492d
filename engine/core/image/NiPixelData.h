#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/image/NiPalette.h"
#include "engine/core/image/NiPixelFormat.h"
#include "engine/core/object/NiObject.h"

// The pixels of an image in memory: one or more faces (six for a cube map), each a chain of
// mipmap levels, all in one pixel format, with an optional palette. One block holds the pixel
// bytes of every face, then the level widths, heights and offsets (one u32 per level, and one
// more offset: the face size). The renderer converts and uploads the pixels again whenever the
// revision differs from the one it last saw, so a producer that changes pixels in use raises it.
class NiPixelData : public NiObject {
    NiDeclareTypeRecord(NiPixelData, NiObject);

public:
    // The longest chain this class holds: sides up to 16384 pixels with a full chain.
    static constexpr std::uint32_t MAX_MIPMAP_LEVELS = 15;

    // NiPixelData
    //   An image of that size and format; 0 levels asks for the full chain (more than
    //   MAX_MIPMAP_LEVELS are cut to it). The pixel bytes are not cleared. Without memory for
    //   the block the image has no levels and no pixels (GetPixels is null).
    NiPixelData(std::uint32_t uiWidth, std::uint32_t uiHeight, const NiPixelFormat& kFormat,
                std::uint32_t uiMipmapLevels = 1, std::uint32_t uiFaces = 1);

    // NiPixelData (copy)
    //   The format, a new copy of the palette, the level tables and all pixel bytes; revision 1.
    NiPixelData(const NiPixelData& kSource);

    // NiPixelData
    //   The default format, no palette, no block (the stream's create function).
    NiPixelData();

    NiPixelData& operator=(const NiPixelData&) = delete;
    ~NiPixelData() override;

    // CreateObject
    //   A new empty NiPixelData for the loader registry.
    static NiObject* CreateObject();

    // ComputeMipmapLevels
    //   The length of the full chain: 0 when a side is 0, else 1 + floor(log2) of the larger.
    static std::uint32_t ComputeMipmapLevels(std::uint32_t uiWidth, std::uint32_t uiHeight);

    // ComputeLevelSize
    //   The bytes of one level of that size in kFormat: 4 x 4 blocks of 8 or 16 bytes for the
    //   block-compressed formats, width x height x bytes per pixel otherwise, and half a byte
    //   per pixel for formats of fewer than 8 bits.
    static std::uint64_t ComputeLevelSize(const NiPixelFormat& kFormat, std::uint32_t uiWidth,
                                          std::uint32_t uiHeight);

    // ComputePixelStride
    //   Bits per pixel / 8; 0 for block-compressed formats and formats of fewer than 8 bits.
    static std::uint32_t ComputePixelStride(const NiPixelFormat& kFormat);

    // NiObject's operations (NiObject.h). A loaded image whose level tables do not agree with
    // its format fails the load.
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterForSave(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetPixels
    //   The first byte of a level of a face; null past the levels or faces or without a block.
    std::uint8_t* GetPixels(std::uint32_t uiMipmapLevel = 0, std::uint32_t uiFace = 0);
    const std::uint8_t* GetPixels(std::uint32_t uiMipmapLevel = 0, std::uint32_t uiFace = 0) const;

    // GetWidth / GetHeight / GetOffset
    //   A level's size and its offset within a face; 0 past the levels (GetOffset of the level
    //   count is the face size).
    std::uint32_t GetWidth(std::uint32_t uiMipmapLevel = 0) const;
    std::uint32_t GetHeight(std::uint32_t uiMipmapLevel = 0) const;
    std::uint32_t GetOffset(std::uint32_t uiMipmapLevel) const;

    // GetSizeInBytes
    //   The bytes of one face (all its levels).
    std::uint32_t GetSizeInBytes() const;

    // GetSizeInBytes
    //   The bytes of one level of one face.
    std::uint32_t GetSizeInBytes(std::uint32_t uiMipmapLevel) const;

    std::uint32_t GetMipmapLevels() const { return m_uiMipmapLevels; }
    std::uint32_t GetFaces() const { return m_uiFaces; }
    std::uint32_t GetPixelStride() const { return m_uiPixelStride; }
    const NiPixelFormat& GetPixelFormat() const { return m_kPixelFormat; }

    // GetPalette / SetPalette
    //   The palette (null for formats without one); SetPalette holds a reference.
    NiPalette* GetPalette() const { return m_spPalette; }
    void SetPalette(NiPalette* pkPalette) { m_spPalette = pkPalette; }

    // GetRevisionID / SetRevisionID / MarkAsChanged
    //   The revision, 1 at construction; MarkAsChanged raises it by one.
    std::uint32_t GetRevisionID() const { return m_uiRevID; }
    void SetRevisionID(std::uint32_t uiRevID) { m_uiRevID = uiRevID; }
    void MarkAsChanged() { m_uiRevID++; }

protected:
    // AllocateData
    //   Frees any block and allocates one for uiFaces faces of uiFaceSize bytes (each rounded up
    //   to a multiple of 4) and the three level tables behind them; false (and no block) when
    //   the size is out of range or memory runs out.
    bool AllocateData(std::uint32_t uiLevels, std::uint32_t uiFaces, std::uint64_t uiFaceSize);

    // FreeData
    //   Frees the block; no levels, no faces.
    void FreeData();

private:
    NiPixelFormat m_kPixelFormat;
    NiRefPtr<NiPalette> m_spPalette;
    // The block, in 4-byte words so that the tables behind the pixels are aligned.
    std::unique_ptr<std::uint32_t[]> m_spBlock;
    std::uint8_t* m_pucPixels;
    std::uint32_t* m_puiWidth;
    std::uint32_t* m_puiHeight;
    std::uint32_t* m_puiOffsetInBytes;
    std::uint32_t m_uiMipmapLevels;
    std::uint32_t m_uiPixelStride;
    std::uint32_t m_uiRevID;
    std::uint32_t m_uiFaces;
};

using NiPixelDataPtr = NiRefPtr<NiPixelData>;
