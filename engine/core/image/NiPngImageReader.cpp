#include "engine/core/image/NiPngImageReader.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>

#include "engine/core/image/NiPixelData.h"
#include "engine/core/object/NiBoundedString.h"
#include "engine/core/object/NiFile.h"
#include "engine/core/object/NiSystem.h"

namespace {

// Deflate packs at most 1032 bytes into one, so a file can hold no more image data than this
// many times its size; a header that claims more is refused before libpng allocates its rows.
constexpr std::uint64_t MAX_DEFLATE_RATIO = 1032;
constexpr std::uint64_t DEFLATE_SLACK = 1032 * 1024;

std::uint32_t BigEndian32(const std::uint8_t* pucBytes) {
    return static_cast<std::uint32_t>(pucBytes[0]) << 24 |
           static_cast<std::uint32_t>(pucBytes[1]) << 16 |
           static_cast<std::uint32_t>(pucBytes[2]) << 8 | static_cast<std::uint32_t>(pucBytes[3]);
}

// Whether the header's colour type and bit depth form an image PNG allows.
bool IsValidColorDepth(std::uint8_t ucColorType, std::uint8_t ucBitDepth) {
    switch (ucColorType) {
    case PNG_COLOR_TYPE_GRAY:
        return ucBitDepth == 1 || ucBitDepth == 2 || ucBitDepth == 4 || ucBitDepth == 8 ||
               ucBitDepth == 16;
    case PNG_COLOR_TYPE_PALETTE:
        return ucBitDepth == 1 || ucBitDepth == 2 || ucBitDepth == 4 || ucBitDepth == 8;
    case PNG_COLOR_TYPE_RGB:
    case PNG_COLOR_TYPE_GRAY_ALPHA:
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return ucBitDepth == 8 || ucBitDepth == 16;
    default:
        return false;
    }
}

std::uint32_t SamplesPerPixel(std::uint8_t ucColorType) {
    switch (ucColorType) {
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    default:
        return 1;
    }
}

// The longest libpng message kept as a refusal's reason.
constexpr std::size_t MAX_PNG_MESSAGE = 96;

// The decoder's side of one read: the file and libpng's last error message. Every member is
// trivially destructible: libpng leaves a failed read by a long jump, which must not pass any
// object with a destructor.
struct PngDecode {
    NiFile* m_pkFile;
    char m_acMessage[MAX_PNG_MESSAGE];
};

// Owns one decode's libpng read and info structures and frees both however the read ends. It
// lives in ReadFile, outside the frames libpng's error jump crosses.
class PngReadState {
public:
    PngReadState() = default;
    ~PngReadState() {
        if (m_pkPng) {
            png_destroy_read_struct(&m_pkPng, &m_pkInfo, nullptr);
        }
    }
    PngReadState(const PngReadState&) = delete;
    PngReadState& operator=(const PngReadState&) = delete;

    png_structp m_pkPng = nullptr;
    png_infop m_pkInfo = nullptr;
};

void ReadPngBytes(png_structp pkPng, png_bytep pucData, png_size_t uiLength) {
    PngDecode* pkDecode = static_cast<PngDecode*>(png_get_io_ptr(pkPng));
    const std::uint32_t uiWanted = static_cast<std::uint32_t>(uiLength);
    if (uiWanted != uiLength || pkDecode->m_pkFile->Read(pucData, uiWanted) != uiWanted) {
        png_error(pkPng, "the file ends early");
    }
}

// Keeps libpng's message and ends the failed read at once through the error jump.
[[noreturn]] void OnPngError(png_structp pkPng, png_const_charp pcMessage) {
    PngDecode* pkDecode = static_cast<PngDecode*>(png_get_io_ptr(pkPng));
    if (pkDecode) {
        BoundedStrcpy(pkDecode->m_acMessage, sizeof(pkDecode->m_acMessage),
                      pcMessage ? pcMessage : "");
    }
    png_longjmp(pkPng, 1);
}

void OnPngWarning(png_structp /*pkPng*/, png_const_charp /*pcMessage*/) {}

// DecodePng
//   Makes kState's structures and reads the whole image of the file with the transforms given
//   into them. False when they cannot be made or libpng fails (its message in kDecode); kState
//   frees them either way. Kept free of C++ objects, since libpng's error path jumps back into
//   it.
bool DecodePng(PngReadState& kState, PngDecode& kDecode, int iTransforms) {
    kState.m_pkPng =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!kState.m_pkPng) {
        return false;
    }
    kState.m_pkInfo = png_create_info_struct(kState.m_pkPng);
    if (!kState.m_pkInfo) {
        return false;
    }
    png_set_read_fn(kState.m_pkPng, &kDecode, ReadPngBytes);
    if (setjmp(png_jmpbuf(kState.m_pkPng))) {
        return false;
    }
    png_set_sig_bytes(kState.m_pkPng, 0);
    png_read_png(kState.m_pkPng, kState.m_pkInfo, iTransforms, nullptr);
    return true;
}

} // namespace

NiPngImageReader::NiPngImageReader()
    : m_aucSignature{}, m_uiChunkLength(0), m_aucChunkType{}, m_acChunkType{}, m_ucColorType(0),
      m_ucBitDepth(0), m_ucInterlace(0), m_usPaletteEntries(0), m_usWidth(0), m_usHeight(0),
      m_ucBitsPerPixel(0), m_ucConverterKind(0), m_pfnRowConverter(nullptr), m_ucPaletteAlpha(0),
      m_ucPalettized(0), m_kOutputFormat(NiPixelFormat::RGB24), m_uiPaletteCapacity(0),
      m_pucSourceRow(nullptr) {}

NiPngImageReader::~NiPngImageReader() = default;

bool NiPngImageReader::CanRead(const char* pcExtension) const {
    return pcExtension && NiStricmp(pcExtension, ".png") == 0;
}

bool NiPngImageReader::ReadHeader(NiFile& kFile, std::uint32_t& uiWidth, std::uint32_t& uiHeight,
                                  NiPixelFormat& kFormat, bool& bMipmap, std::uint32_t& uiFaces) {
    const ReadLock kLock(*this);
    ClearLastError();
    // The signature is checked by libpng when the image is decoded.
    std::uint8_t aucChunk[8];
    std::uint8_t aucHeader[17];
    if (kFile.Read(m_aucSignature, sizeof(m_aucSignature)) != sizeof(m_aucSignature) ||
        kFile.Read(aucChunk, sizeof(aucChunk)) != sizeof(aucChunk)) {
        return SetLastError("the file ends before its first chunk");
    }
    m_uiChunkLength = BigEndian32(aucChunk);
    std::memcpy(m_aucChunkType, aucChunk + 4, sizeof(m_aucChunkType));
    std::memcpy(m_acChunkType, m_aucChunkType, sizeof(m_aucChunkType));
    m_acChunkType[4] = '\0';
    if (std::memcmp(m_aucChunkType, "IHDR", 4) != 0) {
        return SetLastError("the first chunk is not IHDR");
    }
    // Width, height, depth, colour type, compression, filter and interlace methods, checksum.
    if (kFile.Read(aucHeader, sizeof(aucHeader)) != sizeof(aucHeader)) {
        return SetLastError("the file ends inside its IHDR chunk");
    }
    const std::uint32_t uiFileWidth = BigEndian32(aucHeader);
    const std::uint32_t uiFileHeight = BigEndian32(aucHeader + 4);
    m_ucBitDepth = aucHeader[8];
    m_ucColorType = aucHeader[9];
    m_ucInterlace = aucHeader[12];
    if (uiFileWidth == 0 || uiFileHeight == 0 || uiFileWidth > MAX_SIDE ||
        uiFileHeight > MAX_SIDE ||
        static_cast<std::uint64_t>(uiFileWidth) * uiFileHeight > MAX_PIXELS) {
        return SetLastError("an image of %u x %u pixels is empty or too large", uiFileWidth,
                            uiFileHeight);
    }
    if (!IsValidColorDepth(m_ucColorType, m_ucBitDepth)) {
        return SetLastError("colour type %u at bit depth %u is not a PNG image", m_ucColorType,
                            m_ucBitDepth);
    }
    uiWidth = uiFileWidth;
    uiHeight = uiFileHeight;
    m_usWidth = static_cast<std::uint16_t>(uiFileWidth);
    m_usHeight = static_cast<std::uint16_t>(uiFileHeight);

    // The bits per pixel of the rows the decoder will hand over: palettes keep packed 4-bit
    // indices only for even widths (odd ones and 1- and 2-bit palettes come as bytes), every
    // other image comes as 8-bit R, G, B with or without alpha.
    m_ucPalettized = m_ucColorType == PNG_COLOR_TYPE_PALETTE ? 1 : 0;
    if (m_ucPalettized) {
        m_ucBitsPerPixel = (m_ucBitDepth == 4 && (m_usWidth % 2) == 0) ? 4 : 8;
    } else {
        m_ucBitsPerPixel = (m_ucColorType & PNG_COLOR_MASK_ALPHA) ? 32 : 24;
    }
    SelectConverter();
    m_ucPaletteAlpha = 1;
    if (m_ucPalettized) {
        m_kOutputFormat = m_ucBitsPerPixel == 4 ? NiPixelFormat::PALA4 : NiPixelFormat::PALA8;
    } else {
        m_kOutputFormat = NiPixelFormat::RGBA32;
    }

    kFormat = m_kOutputFormat;
    bMipmap = false;
    uiFaces = 1;
    return true;
}

NiPixelData* NiPngImageReader::ReadFile(NiFile& kFile, NiPixelData* pkOptionalDest) {
    const ReadLock kLock(*this);
    std::uint32_t uiWidth = 0;
    std::uint32_t uiHeight = 0;
    NiPixelFormat kFormat;
    bool bMipmap = false;
    std::uint32_t uiFaces = 0;
    if (!ReadHeader(kFile, uiWidth, uiHeight, kFormat, bMipmap, uiFaces)) {
        return nullptr;
    }
    const std::uint64_t uiRowBytes =
        (static_cast<std::uint64_t>(uiWidth) * SamplesPerPixel(m_ucColorType) * m_ucBitDepth + 7) /
        8;
    const std::uint64_t uiFileSize = kFile.GetFileSize();
    if (uiRowBytes * uiHeight > uiFileSize * MAX_DEFLATE_RATIO + DEFLATE_SLACK) {
        SetLastError("the file is too short for the %u x %u image its header announces", uiWidth,
                     uiHeight);
        return nullptr;
    }
    if (!kFile.Seek(0, NiFile::ms_iSeekSet)) {
        SetLastError("the file cannot be read again from its start");
        return nullptr;
    }

    int iTransforms = PNG_TRANSFORM_IDENTITY;
    if (m_ucPalettized) {
        if (m_ucBitsPerPixel == 8 && m_ucBitDepth < 8) {
            iTransforms = PNG_TRANSFORM_PACKING;
        }
    } else {
        // Grey to R, G, B; colour-key transparency to alpha; low depths up and 16 bits down.
        iTransforms = PNG_TRANSFORM_EXPAND | PNG_TRANSFORM_STRIP_16 | PNG_TRANSFORM_GRAY_TO_RGB;
    }
    PngDecode kDecode = {&kFile, {}};
    PngReadState kState;
    if (!DecodePng(kState, kDecode, iTransforms)) {
        if (!kState.m_pkPng || !kState.m_pkInfo) {
            SetLastError("libpng's structures cannot be made");
        } else {
            SetLastError("libpng: %s", kDecode.m_acMessage);
        }
        return nullptr;
    }

    // What the transforms made of the rows decides the converter (transparency turns R, G, B
    // into R, G, B, A).
    const png_structp pkPng = kState.m_pkPng;
    const png_infop pkInfo = kState.m_pkInfo;
    const std::uint32_t uiChannels = png_get_channels(pkPng, pkInfo);
    const std::uint32_t uiDepth = png_get_bit_depth(pkPng, pkInfo);
    if (!m_ucPalettized && uiChannels == 4) {
        m_ucBitsPerPixel = 32;
        SelectConverter();
    }
    const std::uint64_t uiNeeded = (static_cast<std::uint64_t>(uiWidth) * m_ucBitsPerPixel + 7) / 8;
    png_bytepp ppucRows = png_get_rows(pkPng, pkInfo);
    if (png_get_image_width(pkPng, pkInfo) != uiWidth ||
        png_get_image_height(pkPng, pkInfo) != uiHeight || !ppucRows || !m_pfnRowConverter ||
        uiChannels * uiDepth != m_ucBitsPerPixel || png_get_rowbytes(pkPng, pkInfo) < uiNeeded) {
        SetLastError("the decoded rows are not those the header announced");
        return nullptr;
    }

    if (m_ucPalettized) {
        png_colorp pkColors = nullptr;
        int iColors = 0;
        if (!png_get_PLTE(pkPng, pkInfo, &pkColors, &iColors) || iColors < 1) {
            SetLastError("the palette image has no palette");
            return nullptr;
        }
        png_bytep pucAlphas = nullptr;
        int iAlphas = 0;
        png_color_16p pkKey = nullptr;
        if (!png_get_tRNS(pkPng, pkInfo, &pucAlphas, &iAlphas, &pkKey)) {
            pucAlphas = nullptr;
            iAlphas = 0;
        }
        std::uint8_t aucRGB[3 * 256];
        const std::uint32_t uiColors = std::min(static_cast<std::uint32_t>(iColors), 256u);
        for (std::uint32_t ui = 0; ui < uiColors; ui++) {
            aucRGB[3 * ui] = pkColors[ui].red;
            aucRGB[3 * ui + 1] = pkColors[ui].green;
            aucRGB[3 * ui + 2] = pkColors[ui].blue;
        }
        SetPalette(aucRGB, uiColors, pucAlphas, static_cast<std::uint32_t>(std::max(iAlphas, 0)),
                   m_ucBitsPerPixel);
    }

    NiPixelData* pkDest = nullptr;
    if (pkOptionalDest && pkOptionalDest->GetWidth(0) == uiWidth &&
        pkOptionalDest->GetHeight(0) == uiHeight &&
        pkOptionalDest->GetPixelFormat() == m_kOutputFormat && pkOptionalDest->GetPixels()) {
        pkDest = pkOptionalDest;
        // Pixels in use change: the renderer must convert them again.
        pkDest->MarkAsChanged();
    } else {
        pkDest = new (std::nothrow) NiPixelData(uiWidth, uiHeight, m_kOutputFormat, 1, 1);
        if (!pkDest || !pkDest->GetPixels()) {
            // Held once so that it goes.
            const NiRefPtr<NiPixelData> spDrop = pkDest;
            SetLastError("no memory for an image of %u x %u pixels", uiWidth, uiHeight);
            return nullptr;
        }
    }
    if (m_ucPalettized) {
        pkDest->SetPalette(
            new NiPalette(m_ucPaletteAlpha != 0, m_usPaletteEntries, m_spPaletteEntries.get()));
    }

    const std::size_t uiDestStride =
        m_ucBitsPerPixel == 4 ? uiWidth / 2u
                              : static_cast<std::size_t>(uiWidth) * pkDest->GetPixelStride();
    std::uint8_t* pucDest = pkDest->GetPixels();
    for (std::uint32_t uiY = 0; uiY < uiHeight; uiY++) {
        m_pucSourceRow = ppucRows[uiY];
        (this->*m_pfnRowConverter)(pucDest + uiDestStride * uiY);
    }
    m_pucSourceRow = nullptr;
    return pkDest;
}

void NiPngImageReader::Copy4BitRow(std::uint8_t* pucDest) const {
    std::memcpy(pucDest, m_pucSourceRow, m_usWidth / 2u);
}

void NiPngImageReader::Copy8BitRow(std::uint8_t* pucDest) const {
    std::memcpy(pucDest, m_pucSourceRow, m_usWidth);
}

void NiPngImageReader::Expand24BitRow(std::uint8_t* pucDest) const {
    const std::uint8_t* pucSrc = m_pucSourceRow;
    for (std::uint32_t uiX = 0; uiX < m_usWidth; uiX++) {
        pucDest[0] = pucSrc[0];
        pucDest[1] = pucSrc[1];
        pucDest[2] = pucSrc[2];
        pucDest[3] = 255;
        pucDest += 4;
        pucSrc += 3;
    }
}

void NiPngImageReader::Copy32BitRow(std::uint8_t* pucDest) const {
    std::memcpy(pucDest, m_pucSourceRow, static_cast<std::size_t>(m_usWidth) * 4);
}

void NiPngImageReader::SelectConverter() {
    switch (m_ucBitsPerPixel) {
    case 4:
        m_ucConverterKind = CONVERT_4BIT;
        m_pfnRowConverter = &NiPngImageReader::Copy4BitRow;
        break;
    case 8:
        m_ucConverterKind = CONVERT_8BIT;
        m_pfnRowConverter = &NiPngImageReader::Copy8BitRow;
        break;
    case 24:
        m_ucConverterKind = CONVERT_24BIT;
        m_pfnRowConverter = &NiPngImageReader::Expand24BitRow;
        break;
    case 32:
        m_ucConverterKind = CONVERT_32BIT;
        m_pfnRowConverter = &NiPngImageReader::Copy32BitRow;
        break;
    default:
        m_ucConverterKind = CONVERT_NONE;
        m_pfnRowConverter = nullptr;
        break;
    }
}

void NiPngImageReader::SetPalette(const std::uint8_t* pucRGB, std::uint32_t uiColors,
                                  const std::uint8_t* pucAlpha, std::uint32_t uiAlphas,
                                  std::uint32_t uiIndexBits) {
    // Every index the pixels can hold names an entry, whatever the file's palette size.
    const std::uint32_t uiEntries = std::max(uiColors, 1u << uiIndexBits);
    if (m_uiPaletteCapacity < uiEntries) {
        m_spPaletteEntries = std::make_unique<NiPalette::PaletteEntry[]>(uiEntries);
        m_uiPaletteCapacity = uiEntries;
    }
    m_usPaletteEntries = static_cast<std::uint16_t>(uiEntries);
    m_ucPalettized = 1;
    for (std::uint32_t ui = 0; ui < uiEntries; ui++) {
        NiPalette::PaletteEntry& kEntry = m_spPaletteEntries[ui];
        if (ui < uiColors) {
            kEntry = {pucRGB[3 * ui], pucRGB[3 * ui + 1], pucRGB[3 * ui + 2], 255};
        } else {
            kEntry = {0, 0, 0, 255};
        }
    }
    for (std::uint32_t ui = 0; pucAlpha && ui < uiAlphas && ui < uiColors; ui++) {
        m_spPaletteEntries[ui].m_ucAlpha = pucAlpha[ui];
    }
}
