/*
 * Turns the bytes of an image file into a Direct3D description (ReadInfo) or into that description
 * plus copied pixels (Decode). Both pick one of the three member readers by the first bytes and
 * run it over a MemoryFile, which stands in for a disk file. ReadInfo stops after the header;
 * Decode reads the pixels, converts them when they need the 32-bit colour layout, then copies them
 * out face by face. The caller's output is written only after the reading has succeeded, so a
 * refused file leaves it as it was.
 */
#include "engine/renderer/dx9/NiDX9ImageFileDecoder.h"

#include <algorithm>
#include <cstring>

#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiPixelFormat.h"
#include "engine/core/object/NiFile.h"
#include "platform/system/LittleEndian.h"

namespace {

// "DDS " read from a file whose words are byte-reversed.
constexpr std::uint32_t SWAPPED_DDS_MAGIC = 0x44445320u;

// A file held in memory, read through the engine readers' file interface.
class MemoryFile : public NiFile {
public:
    // The bytes are only pointed to, not copied, so the caller's buffer must outlive this object.
    MemoryFile(const std::uint8_t* pucData, std::size_t uiSize)
        : NiFile(nullptr, READ_ONLY, 0), m_pucData(pucData), m_uiSize(uiSize), m_uiPos(0) {
        m_pfnRead = &MemoryRead;
        m_pfnWrite = &NoWrite;
    }

    // Running out of bytes is not reported here; a reader notices it by the short count a read
    // returns.
    bool IsGood() override { return true; }

    // Only the read routine is exchanged and the position stays, so a reader can switch in the
    // middle of a file, for instance after finding a reversed magic.
    void SetEndianSwap(bool bDoSwap) override {
        m_bEndianSwap = bDoSwap;
        m_pfnRead = bDoSwap ? &MemoryReadSwap : &MemoryRead;
    }

    // Moves the position, or returns false and leaves it alone. With 100 bytes and position 90, an
    // offset of 20 from the current position gives 110 and is refused, while 10 gives 100, the end
    // itself, which is allowed.
    bool Seek(int iOffset, int iOrigin) override {
        std::int64_t iBase = 0;
        if (iOrigin == ms_iSeekCur) {
            iBase = static_cast<std::int64_t>(m_uiPos);
        } else if (iOrigin == ms_iSeekEnd) {
            iBase = static_cast<std::int64_t>(m_uiSize);
        } else if (iOrigin != ms_iSeekSet) {
            return false;
        }
        // The sum is made in 64 bits so that a large position plus the offset cannot wrap round
        // before the range check.
        const std::int64_t iTarget = iBase + iOffset;
        if (iTarget < 0 || iTarget > static_cast<std::int64_t>(m_uiSize)) {
            return false;
        }
        m_uiPos = static_cast<std::size_t>(iTarget);
        return true;
    }

    // Sizes beyond 32 bits are reported as UINT32_MAX instead of being cut to their low bits.
    std::uint32_t GetFileSize() override {
        return static_cast<std::uint32_t>(std::min<std::size_t>(m_uiSize, UINT32_MAX));
    }

    // The subtraction cannot wrap, because Seek and MemoryRead both keep the position at or below
    // the size.
    std::uint64_t GetRemainingBytes() override { return m_uiSize - m_uiPos; }

private:
    static std::uint32_t MemoryRead(NiBinaryStream* pkStream, void* pvBuffer, std::uint32_t uiBytes,
                                    const std::uint32_t*, std::uint32_t) {
        // The downcast holds because only MemoryFile installs this function, and only in its own
        // read pointer.
        MemoryFile* pkFile = static_cast<MemoryFile*>(pkStream);
        // A request past the end is shortened: with 100 bytes and position 96, asking for 8 copies
        // 4 and leaves the position at 100. The next read then returns 0.
        const std::size_t uiCount =
            std::min<std::size_t>(uiBytes, pkFile->m_uiSize - pkFile->m_uiPos);
        if (uiCount) {
            std::memcpy(pvBuffer, pkFile->m_pucData + pkFile->m_uiPos, uiCount);
        }
        pkFile->m_uiPos += uiCount;
        return static_cast<std::uint32_t>(uiCount);
    }

    static std::uint32_t MemoryReadSwap(NiBinaryStream* pkStream, void* pvBuffer,
                                        std::uint32_t uiBytes,
                                        const std::uint32_t* puiComponentSizes,
                                        std::uint32_t uiNumComponents) {
        const std::uint32_t uiRead =
            MemoryRead(pkStream, pvBuffer, uiBytes, puiComponentSizes, uiNumComponents);
        // Only the bytes really read are handed to the swap, so after a short read the untouched
        // rest of the buffer is not reordered.
        SwapEndian(pvBuffer, uiRead, puiComponentSizes, uiNumComponents);
        return uiRead;
    }

    static std::uint32_t NoWrite(NiBinaryStream*, const void*, std::uint32_t, const std::uint32_t*,
                                 std::uint32_t) {
        return 0;
    }

    const std::uint8_t* m_pucData;
    std::size_t m_uiSize;
    std::size_t m_uiPos;
};

// HasAlpha
//   Whether images of that format carry alpha.
bool HasAlpha(const NiPixelFormat& kFormat) {
    // Block-compressed formats give false here, which does no harm since DeviceFormatOf settles
    // them before looking at the alpha flag. A FORMAT_PAL image also gives false; Decode asks its
    // palette as well.
    return kFormat.GetFormat() == NiPixelFormat::FORMAT_RGBA ||
           kFormat.GetFormat() == NiPixelFormat::FORMAT_PALALPHA;
}

// FileFormatOf
//   D3DX's name of the file kind.
D3DXIMAGE_FILEFORMAT FileFormatOf(bool bDDS, bool bBMP) {
    return bDDS ? D3DXIFF_DDS : bBMP ? D3DXIFF_BMP : D3DXIFF_TGA;
}

} // namespace

NiDX9ImageFileDecoder::NiDX9ImageFileDecoder() : m_spConverter(new NiFullImageConverter) {}

NiDX9ImageFileDecoder::~NiDX9ImageFileDecoder() = default;

// Tries the block-compressed formats, then the floating-point records, and falls back to 32-bit
// colour. bAlpha matters only for that fallback. A palettised format therefore gets the name of
// the layout it will have after conversion, not of the bytes it has now.
D3DFORMAT NiDX9ImageFileDecoder::DeviceFormatOf(const NiPixelFormat& kFormat, bool bAlpha) {
    switch (kFormat.GetFormat()) {
    case NiPixelFormat::FORMAT_DXT1:
        return D3DFMT_DXT1;
    case NiPixelFormat::FORMAT_DXT3:
        return D3DFMT_DXT3;
    case NiPixelFormat::FORMAT_DXT5:
        return D3DFMT_DXT5;
    default:
        break;
    }
    struct FloatFormat {
        const NiPixelFormat* m_pkRecord;
        D3DFORMAT m_eFormat;
    };
    // Direct3D names channels from the highest bits down, so the engine's red-first names appear
    // reversed: RG16F pairs with G16R16F.
    const FloatFormat akFloats[] = {
        {&NiPixelFormat::R16F, D3DFMT_R16F},
        {&NiPixelFormat::RG16F, D3DFMT_G16R16F},
        {&NiPixelFormat::RGBA64, D3DFMT_A16B16G16R16F},
        {&NiPixelFormat::R32F, D3DFMT_R32F},
        {&NiPixelFormat::RG32F, D3DFMT_G32R32F},
        {&NiPixelFormat::RGBA128, D3DFMT_A32B32G32R32F},
    };
    for (const FloatFormat& kFloat : akFloats) {
        if (kFormat == *kFloat.m_pkRecord) {
            return kFloat.m_eFormat;
        }
    }
    return bAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
}

// Each size check comes before its load, so a very short file is not read past its end. A 3-byte
// file can still be BMP, and a 1-byte file goes to the TGA reader.
NiDX9ImageFileDecoder::FileKind NiDX9ImageFileDecoder::KindOf(const std::uint8_t* pucData,
                                                              std::size_t uiSize) {
    if (uiSize >= 4) {
        // The DDS reader also reads files whose words are all byte-reversed.
        const std::uint32_t uiMagic = LittleEndian::Load<std::uint32_t>(pucData);
        if (uiMagic == NiDDSImageReader::MAGIC || uiMagic == SWAPPED_DDS_MAGIC) {
            return FileKind::DDS;
        }
    }
    if (uiSize >= 2 && LittleEndian::Load<std::uint16_t>(pucData) == NiBMPImageReader::MAGIC) {
        return FileKind::BMP;
    }
    return FileKind::TGA;
}

NiImageFileReader& NiDX9ImageFileDecoder::ReaderOf(FileKind eKind) {
    switch (eKind) {
    case FileKind::DDS:
        return m_kDDSReader;
    case FileKind::BMP:
        return m_kBMPReader;
    default:
        return m_kTGAReader;
    }
}

d3dx9::DecodeResult NiDX9ImageFileDecoder::Refused(FileKind eKind) {
    return eKind == FileKind::TGA ? d3dx9::DecodeResult::NotThisFormat
                                  : d3dx9::DecodeResult::Damaged;
}

d3dx9::DecodeResult NiDX9ImageFileDecoder::ReadInfo(const std::uint8_t* pucData, std::size_t uiSize,
                                                    D3DXIMAGE_INFO& kInfo) {
    if (!pucData || uiSize == 0) {
        return d3dx9::DecodeResult::NotThisFormat;
    }
    const FileKind eKind = KindOf(pucData, uiSize);
    NiImageFileReader& kReader = ReaderOf(eKind);
    MemoryFile kFile(pucData, uiSize);
    std::uint32_t uiWidth = 0;
    std::uint32_t uiHeight = 0;
    std::uint32_t uiFaces = 0;
    bool bMipmap = false;
    NiPixelFormat kFormat;
    // BMP and TGA files keep this single level; only the DDS reader is asked for a count.
    std::uint32_t uiLevels = 1;
    {
        // The level count is the last header's: the lock keeps it this file's.
        const NiImageFileReader::ReadLock kLock(kReader);
        if (!kReader.ReadHeader(kFile, uiWidth, uiHeight, kFormat, bMipmap, uiFaces)) {
            return Refused(eKind);
        }
        if (eKind == FileKind::DDS) {
            uiLevels = m_kDDSReader.GetLevelCount();
        }
    }
    kInfo = D3DXIMAGE_INFO{};
    kInfo.Width = uiWidth;
    kInfo.Height = uiHeight;
    kInfo.Depth = 1;
    kInfo.MipLevels = uiLevels;
    kInfo.Format = DeviceFormatOf(kFormat, HasAlpha(kFormat));
    kInfo.ResourceType = uiFaces == 6 ? D3DRTYPE_CUBETEXTURE : D3DRTYPE_TEXTURE;
    kInfo.ImageFileFormat = FileFormatOf(eKind == FileKind::DDS, eKind == FileKind::BMP);
    return d3dx9::DecodeResult::Decoded;
}

d3dx9::DecodeResult NiDX9ImageFileDecoder::Decode(const std::uint8_t* pucData, std::size_t uiSize,
                                                  d3dx9::DecodedImage& kImage) {
    if (!pucData || uiSize == 0) {
        return d3dx9::DecodeResult::NotThisFormat;
    }
    const FileKind eKind = KindOf(pucData, uiSize);
    MemoryFile kFile(pucData, uiSize);
    // The whole file is read here, and the result is held by a smart pointer, so the early returns
    // below free it.
    const NiPixelDataPtr spRead = ReaderOf(eKind).ReadFile(kFile, nullptr);
    if (!spRead || !spRead->GetPixels(0, 0)) {
        return Refused(eKind);
    }

    // spRead keeps the read image alive to the end of the function, so this format stays valid
    // even when spImage moves on to a converted copy.
    const NiPixelFormat& kReadFormat = spRead->GetPixelFormat();
    // An image in FORMAT_PAL has no alpha of its own, so its palette decides, if there is one.
    const bool bAlpha =
        HasAlpha(kReadFormat) || (kReadFormat.GetFormat() == NiPixelFormat::FORMAT_PAL &&
                                  spRead->GetPalette() && spRead->GetPalette()->GetHasAlpha());
    const D3DFORMAT eFormat = DeviceFormatOf(kReadFormat, bAlpha);
    NiPixelDataPtr spImage = spRead;
    if (eFormat == D3DFMT_A8R8G8B8 || eFormat == D3DFMT_X8R8G8B8) {
        // The device takes 8-bit channels in blue, green, red order only.
        const NiPixelFormat& kTarget = bAlpha ? NiPixelFormat::BGRA32 : NiPixelFormat::BGRX32;
        // An image already in the target layout is used as it is, without a second copy.
        if (!(kReadFormat == kTarget)) {
            spImage = m_spConverter->ConvertPixelData(*spRead, kTarget, nullptr, false);
        }
    }
    // The reader has accepted the file by now, so a failed conversion means Damaged even for a
    // TGA, where Refused would say NotThisFormat.
    if (!spImage || !spImage->GetPixels(0, 0)) {
        return d3dx9::DecodeResult::Damaged;
    }

    const std::uint32_t uiLevels = spImage->GetMipmapLevels();
    const std::uint32_t uiFaces = spImage->GetFaces();
    kImage.Info = D3DXIMAGE_INFO{};
    kImage.Info.Width = spImage->GetWidth(0);
    kImage.Info.Height = spImage->GetHeight(0);
    kImage.Info.Depth = 1;
    kImage.Info.MipLevels = uiLevels;
    kImage.Info.Format = eFormat;
    kImage.Info.ResourceType = uiFaces == 6 ? D3DRTYPE_CUBETEXTURE : D3DRTYPE_TEXTURE;
    kImage.Info.ImageFileFormat = FileFormatOf(eKind == FileKind::DDS, eKind == FileKind::BMP);
    kImage.Levels.clear();
    // The product is widened first so that it is not computed in 32 bits.
    kImage.Levels.reserve(static_cast<std::size_t>(uiLevels) * uiFaces);
    // Levels are stored face by face, so level l of face f is at f * uiLevels + l. For a cube map
    // with 4 levels, level 1 of face 2 is entry 9 of 24.
    for (std::uint32_t uiFace = 0; uiFace < uiFaces; uiFace++) {
        for (std::uint32_t uiLevel = 0; uiLevel < uiLevels; uiLevel++) {
            const std::uint8_t* pucLevel = spImage->GetPixels(uiLevel, uiFace);
            const std::uint32_t uiBytes = spImage->GetSizeInBytes(uiLevel);
            // The bytes are copied because spImage and its pixels go when the function returns.
            kImage.Levels.emplace_back(pucLevel, pucLevel + uiBytes);
        }
    }
    return d3dx9::DecodeResult::Decoded;
}
