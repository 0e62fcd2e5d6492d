#include "engine/core/image/NiImageConverter.h"

#include <algorithm>

#include "engine/core/image/NiNifPixelDataReader.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/object/NiFile.h"
#include "engine/core/object/NiPathParts.h"

namespace {

constexpr std::uint32_t FILE_BUFFER_SIZE = 32768;

} // namespace

NiRefPtr<NiImageConverter> NiImageConverter::ms_spConverter;

NiImageConverter::NiImageConverter() : m_spReader(std::make_unique<NiNifPixelDataReader>()) {}

NiImageConverter::~NiImageConverter() = default;

bool NiImageConverter::ReadImageFileInfo(const char* pcFileName, NiPixelFormat& kFormat,
                                         bool& bMipmap, std::uint32_t& uiWidth,
                                         std::uint32_t& uiHeight, std::uint32_t& uiFaces) {
    if (!pcFileName || !m_spReader) {
        return false;
    }
    const NiPathParts kParts(pcFileName);
    if (!m_spReader->CanRead(kParts.GetExtension())) {
        return false;
    }
    std::unique_ptr<NiFile> spFile = NiFile::Open(pcFileName, NiFile::READ_ONLY, FILE_BUFFER_SIZE);
    if (!spFile || !spFile->IsGood()) {
        return false;
    }
    return m_spReader->ReadHeader(*spFile, uiWidth, uiHeight, kFormat, bMipmap, uiFaces);
}

NiPixelData* NiImageConverter::ReadImageFile(const char* pcFileName, NiPixelData* pkOptionalDest) {
    if (!pcFileName || !m_spReader) {
        return nullptr;
    }
    const NiPathParts kParts(pcFileName);
    if (!m_spReader->CanRead(kParts.GetExtension())) {
        return nullptr;
    }
    std::unique_ptr<NiFile> spFile = NiFile::Open(pcFileName, NiFile::READ_ONLY, FILE_BUFFER_SIZE);
    if (!spFile || !spFile->IsGood()) {
        return nullptr;
    }
    return m_spReader->ReadFile(*spFile, pkOptionalDest);
}

bool NiImageConverter::CanConvertPixelData(const NiPixelFormat& kSrcFmt,
                                           const NiPixelFormat& kDestFmt) {
    return kSrcFmt == kDestFmt;
}

NiPixelData* NiImageConverter::ConvertPixelData(const NiPixelData& kSrc,
                                                const NiPixelFormat& kDestFmt,
                                                NiPixelData* pkOptionalDest, bool /*bMipmap*/) {
    if (kSrc.GetPixelFormat() != kDestFmt) {
        return nullptr;
    }
    if (pkOptionalDest) {
        if (pkOptionalDest == &kSrc) {
            return pkOptionalDest;
        }
        if (pkOptionalDest->GetPixelFormat() == kDestFmt &&
            pkOptionalDest->GetWidth(0) == kSrc.GetWidth(0) &&
            pkOptionalDest->GetHeight(0) == kSrc.GetHeight(0) &&
            pkOptionalDest->GetMipmapLevels() <= kSrc.GetMipmapLevels()) {
            for (std::uint32_t ui = 0; ui < pkOptionalDest->GetMipmapLevels(); ui++) {
                std::uint8_t* pucDest = pkOptionalDest->GetPixels(ui);
                const std::uint8_t* pucSrc = kSrc.GetPixels(ui);
                if (pucDest && pucSrc) {
                    std::copy(pucSrc, pucSrc + kSrc.GetSizeInBytes(ui), pucDest);
                }
            }
            NiPalette* pkSrcPalette = kSrc.GetPalette();
            if (pkSrcPalette) {
                if (pkOptionalDest->GetPalette()) {
                    *pkOptionalDest->GetPalette() = *pkSrcPalette;
                } else {
                    pkOptionalDest->SetPalette(new NiPalette(*pkSrcPalette));
                }
            }
            // The pixels of an image that may be in use changed: the renderer must convert again.
            pkOptionalDest->MarkAsChanged();
            return pkOptionalDest;
        }
    }
    return new NiPixelData(kSrc);
}
