#pragma once

#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiPixelFormat.h"

// What the full image converter's operations share: format tests and the holder of an image
// that is being made.
namespace NiImageConverterSupport {

// IsCompressed / IsPalettized
//   Format codes 4 to 6; format codes 2 and 3.
inline bool IsCompressed(const NiPixelFormat& kFormat) {
    return kFormat.GetFormat() == NiPixelFormat::FORMAT_DXT1 ||
           kFormat.GetFormat() == NiPixelFormat::FORMAT_DXT3 ||
           kFormat.GetFormat() == NiPixelFormat::FORMAT_DXT5;
}
inline bool IsPalettized(const NiPixelFormat& kFormat) {
    return kFormat.GetFormat() == NiPixelFormat::FORMAT_PAL ||
           kFormat.GetFormat() == NiPixelFormat::FORMAT_PALALPHA;
}

// IsColorCode / IsBumpCode
//   Format codes 0 and 1; format codes 8 and 9.
inline bool IsColorCode(const NiPixelFormat& kFormat) {
    return kFormat.GetFormat() == NiPixelFormat::FORMAT_RGB ||
           kFormat.GetFormat() == NiPixelFormat::FORMAT_RGBA;
}
inline bool IsBumpCode(const NiPixelFormat& kFormat) {
    return kFormat.GetFormat() == NiPixelFormat::FORMAT_BUMP ||
           kFormat.GetFormat() == NiPixelFormat::FORMAT_BUMPLUMA;
}

// HasLevel
//   Whether the image has its block and level uiLevel of every face lies inside it.
inline bool HasLevel(const NiPixelData& kData, std::uint32_t uiLevel) {
    return kData.GetFaces() > 0 && kData.GetPixels(uiLevel, kData.GetFaces() - 1) != nullptr;
}

// NewPixelData
//   Holds an image made by an operation until it is handed out with no reference taken
//   (Release); an image still held when the holder goes is discarded. An image that could not
//   get its block (fewer levels or faces than asked) is refused at once: Get is then null.
class NewPixelData {
public:
    NewPixelData(std::uint32_t uiWidth, std::uint32_t uiHeight, const NiPixelFormat& kFormat,
                 std::uint32_t uiLevels, std::uint32_t uiFaces)
        : m_pkData(new NiPixelData(uiWidth, uiHeight, kFormat, uiLevels, uiFaces)) {
        if (m_pkData->GetMipmapLevels() != uiLevels || m_pkData->GetFaces() != uiFaces ||
            !HasLevel(*m_pkData, uiLevels - 1)) {
            Discard();
        }
    }
    ~NewPixelData() { Discard(); }
    NewPixelData(const NewPixelData&) = delete;
    NewPixelData& operator=(const NewPixelData&) = delete;

    NiPixelData* Get() const { return m_pkData; }
    NiPixelData* operator->() const { return m_pkData; }

    // Release
    //   The image, no longer held; the caller takes it over.
    NiPixelData* Release() {
        NiPixelData* pkData = m_pkData;
        m_pkData = nullptr;
        return pkData;
    }

private:
    void Discard() {
        // Its only holder lets go of it, which deletes it.
        NiPixelDataPtr spDiscard = m_pkData;
        m_pkData = nullptr;
    }

    NiPixelData* m_pkData;
};

} // namespace NiImageConverterSupport
