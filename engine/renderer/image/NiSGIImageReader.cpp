/*
 * Reads SGI images into 8-bit RGB or RGBA pixels, top row first. The header is parsed first and
 * leaves the size, channel count, sample width and storage kind in members, which the pixel
 * loaders then rely on, so a load always begins with the header. Pixel data comes either as plain
 * planes or as run-length rows found through two tables; both paths turn the bottom-up rows over
 * and keep only the high byte of 2-byte samples. Grey images are widened to colour in a last pass
 * over the finished pixels.
 */
#include "engine/renderer/image/NiSGIImageReader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/image/NiPixelData.h"
#include "engine/core/object/NiFile.h"
#include "engine/renderer/image/NiImageReaderSupport.h"

using namespace NiImageReaderSupport;

namespace {

// The header's unused bytes and image name, and its tail.
constexpr std::uint32_t SKIP_BEFORE_COLOR_MAP = 84;
// The fields before the first skip take 20 bytes, so the colour map value sits at 20 + 84 = 104
// and ends at 108; skipping 404 more reaches 512, where the data or the row tables begin. Changing
// either number shifts everything read afterwards.
constexpr std::uint32_t SKIP_AFTER_COLOR_MAP = 404;

// DecodeRow
//   Decodes the run-length codes of one row (uiLength bytes at pucSrc) into pucDest, at most
//   uiWidth values, and zeroes the rest of the uiWidth: a code's low 7 bits count, 0 ends the
//   row, bit 7 set means that many values follow, clear that the next value repeats. With 2-byte
//   samples codes and values are big-endian words and a value gives its most significant byte.
//   Codes cut off by the row's end stop it.
void DecodeRow(const std::uint8_t* pucSrc, std::uint32_t uiLength, std::uint8_t* pucDest,
               std::uint32_t uiWidth, std::uint32_t uiSampleBytes) {
    const std::uint8_t* pucEnd = pucSrc + uiLength;
    std::uint32_t uiLeft = uiWidth;
    // Runs until the row is full or no complete code is left. The pointer must not pass pucEnd,
    // because the difference is cast to unsigned and a negative one would look like a huge
    // remainder.
    while (uiLeft > 0 && static_cast<std::uint32_t>(pucEnd - pucSrc) >= uiSampleBytes) {
        // For 2-byte samples the code sits in the low byte of a big-endian word, hence the second
        // byte. A code of 0x83 means three values follow; 0x03 means the next value is repeated
        // three times.
        const std::uint32_t uiCode = pucSrc[uiSampleBytes - 1];
        pucSrc += uiSampleBytes;
        const std::uint32_t uiCount = uiCode & 0x7F;
        if (uiCount == 0) {
            break;
        }
        // Counts whole samples left after the code; an odd trailing byte of a 2-byte row does not
        // count.
        const std::uint32_t uiAvailable =
            static_cast<std::uint32_t>(pucEnd - pucSrc) / uiSampleBytes;
        if (uiCode & 0x80) {
            // Three limits apply: what the code asks for, what the row still needs and what the
            // source still holds. A code for 100 values with 10 places left and 50 values
            // available copies 10.
            const std::uint32_t uiCopied = std::min({uiCount, uiLeft, uiAvailable});
            if (uiSampleBytes == 1) {
                std::memcpy(pucDest, pucSrc, uiCopied);
            } else {
                for (std::uint32_t ui = 0; ui < uiCopied; ui++) {
                    pucDest[ui] = pucSrc[ui * uiSampleBytes];
                }
            }
            pucDest += uiCopied;
            uiLeft -= uiCopied;
            // The code asked for more than the row holds, so the data ends here. Leaving before
            // the advance below keeps pucSrc from moving beyond pucEnd.
            if (uiCount > uiAvailable) {
                break;
            }
            // Advances by the full count, even when fewer values were copied because the row
            // filled up.
            pucSrc += uiCount * uiSampleBytes;
        } else {
            if (uiAvailable == 0) {
                break;
            }
            const std::uint32_t uiRepeats = std::min(uiCount, uiLeft);
            // For 2-byte samples pucSrc points at the high byte, which is the one kept, so one
            // memset serves both sample sizes.
            std::memset(pucDest, *pucSrc, uiRepeats);
            pucSrc += uiSampleBytes;
            pucDest += uiRepeats;
            uiLeft -= uiRepeats;
        }
    }
    // The buffer is reused from row to row, so whatever the codes did not reach has to be cleared
    // or it would show the previous row's values. For a full row uiLeft is 0 and nothing is
    // written.
    std::memset(pucDest, 0, uiLeft);
}

// Interleave
//   Byte c of each of uiWidth pixels of uiStride bytes at pucDest from plane c (planes of
//   uiWidth bytes one after another at pucPlanes).
void Interleave(const std::uint8_t* pucPlanes, std::uint32_t uiWidth, std::uint32_t uiStride,
                std::uint8_t* pucDest) {
    std::uint32_t uiX = 0;
    // Four planes get a path of their own because their bytes can be combined in whole vector
    // registers; three-byte pixels take the general loop at the end.
    if (uiStride == 4) {
        const std::uint8_t* pucR = pucPlanes;
        const std::uint8_t* pucG = pucR + uiWidth;
        const std::uint8_t* pucB = pucG + uiWidth;
        const std::uint8_t* pucA = pucB + uiWidth;
#if defined(__SSE2__)
        // Sixteen pixels a step: bytes paired, then pairs paired.
        for (; uiX + 16 <= uiWidth; uiX += 16) {
            // The planes start at multiples of the image width and so need not be aligned, which
            // is why unaligned loads are used.
            const auto Load = [uiX](const std::uint8_t* puc) {
                return _mm_loadu_si128(reinterpret_cast<const __m128i*>(puc + uiX));
            };
            const __m128i kR = Load(pucR);
            const __m128i kG = Load(pucG);
            const __m128i kB = Load(pucB);
            const __m128i kA = Load(pucA);
            // The low halves give R0 G0 R1 G1 up to pixel 7, and the high halves the same for
            // pixels 8 to 15. Blue and alpha are paired in the same way.
            const __m128i kRGLow = _mm_unpacklo_epi8(kR, kG);
            const __m128i kRGHigh = _mm_unpackhi_epi8(kR, kG);
            const __m128i kBALow = _mm_unpacklo_epi8(kB, kA);
            const __m128i kBAHigh = _mm_unpackhi_epi8(kB, kA);
            __m128i* pkOut = reinterpret_cast<__m128i*>(pucDest + std::size_t{uiX} * 4);
            // Interleaving 16-bit pairs puts RG next to BA, giving four complete pixels per store.
            // The stores must stay in the order low-low, low-high, high-low, high-high for pixels
            // 0 to 15 to come out in sequence.
            _mm_storeu_si128(pkOut, _mm_unpacklo_epi16(kRGLow, kBALow));
            _mm_storeu_si128(pkOut + 1, _mm_unpackhi_epi16(kRGLow, kBALow));
            _mm_storeu_si128(pkOut + 2, _mm_unpacklo_epi16(kRGHigh, kBAHigh));
            _mm_storeu_si128(pkOut + 3, _mm_unpackhi_epi16(kRGHigh, kBAHigh));
        }
#endif
        // Finishes the pixels the vector steps left over, or does all of them without SSE2. With a
        // width of 35, two steps cover 32 pixels and this loop the last three.
        for (; uiX < uiWidth; uiX++) {
            std::uint8_t* puc = pucDest + std::size_t{uiX} * 4;
            puc[0] = pucR[uiX];
            puc[1] = pucG[uiX];
            puc[2] = pucB[uiX];
            puc[3] = pucA[uiX];
        }
        return;
    }
    for (; uiX < uiWidth; uiX++) {
        for (std::uint32_t uiPlane = 0; uiPlane < uiStride; uiPlane++) {
            pucDest[std::size_t{uiX} * uiStride + uiPlane] =
                pucPlanes[std::size_t{uiPlane} * uiWidth + uiX];
        }
    }
}

} // namespace

// These are only placeholder values; ReadHeader replaces them before a pixel loader uses them.
NiSGIImageReader::NiSGIImageReader()
    : m_usWidth(0), m_usHeight(0), m_usChannels(0), m_ucBytesPerChannel(0), m_bRunLength(false),
      m_kOutputFormat(NiPixelFormat::RGB24) {}

NiSGIImageReader::~NiSGIImageReader() = default;

bool NiSGIImageReader::CanRead(const char* pcExtension) const {
    static const char* const s_apcExtensions[] = {".sgi", ".rgb",  ".rgba",
                                                  ".int", ".inta", nullptr};
    return IsExtension(pcExtension, s_apcExtensions);
}

// Checks the header and fills both the members and the output values. Apart from uiFaces, the
// outputs are written only on success, while the members may already hold values from a refused
// file.
bool NiSGIImageReader::ReadHeader(NiFile& kFile, std::uint32_t& uiWidth, std::uint32_t& uiHeight,
                                  NiPixelFormat& kFormat, bool& bMipmap, std::uint32_t& uiFaces) {
    // ReadFile takes this lock on the same reader and then calls here, so the lock has to allow
    // nesting on one thread.
    const ReadLock kLock(*this);
    ClearLastError();
    // SGI files store their words high byte first, so the swap has to be set before the magic, the
    // first multi-byte value, is read.
    kFile.SetEndianSwap(true);
    uiFaces = 1;
    std::uint16_t usMagic = 0;
    std::uint8_t ucStorage = 0;
    if (!NiStreamLoadBinary(kFile, usMagic) || usMagic != MAGIC) {
        return SetLastError("the file does not start with the magic %u", MAGIC);
    }

    std::uint16_t usDimension = 0;
    std::uint32_t uiMinimum = 0;
    std::uint32_t uiMaximum = 0;
    std::uint32_t uiColorMap = 0;
    // The reads must follow the order of the header's fields, and the first failure stops the
    // chain. The dimension, the minimum, the maximum and the colour map value are read only to
    // move past them.
    if (!NiStreamLoadBinary(kFile, ucStorage) || !NiStreamLoadBinary(kFile, m_ucBytesPerChannel) ||
        !NiStreamLoadBinary(kFile, usDimension) || !NiStreamLoadBinary(kFile, m_usWidth) ||
        !NiStreamLoadBinary(kFile, m_usHeight) || !NiStreamLoadBinary(kFile, m_usChannels) ||
        !NiStreamLoadBinary(kFile, uiMinimum) || !NiStreamLoadBinary(kFile, uiMaximum) ||
        !Skip(kFile, SKIP_BEFORE_COLOR_MAP) || !NiStreamLoadBinary(kFile, uiColorMap) ||
        !Skip(kFile, SKIP_AFTER_COLOR_MAP)) {
        return SetLastError("the file ends inside its 512-byte header");
    }
    if (ucStorage != STORAGE_VERBATIM && ucStorage != STORAGE_RLE) {
        return SetLastError("storage kind %u is neither verbatim nor run-length", ucStorage);
    }
    m_bRunLength = ucStorage == STORAGE_RLE;
    // Without channels the image would keep whatever its memory held.
    if (m_usChannels == 0 || m_usChannels > MAX_CHANNELS) {
        return SetLastError("%u channels, not 1 to %u", m_usChannels, MAX_CHANNELS);
    }
    // The loaders use this number as the step between samples, and DecodeRow uses it as the size
    // of a code as well.
    if (m_ucBytesPerChannel != 1 && m_ucBytesPerChannel != 2) {
        return SetLastError("samples of %u bytes, not 1 or 2", m_ucBytesPerChannel);
    }
    if (!IsImageSizeInRange(m_usWidth, m_usHeight)) {
        return SetLastError("an image of %u x %u pixels is empty or too large", m_usWidth,
                            m_usHeight);
    }
    // Two channels are grey with alpha and need RGBA; one channel is plain grey and becomes RGB.
    // For one to four channels the output thus has at least as many bytes a pixel as the file has
    // channels, which the loaders need to place each channel at its own byte.
    m_kOutputFormat =
        (m_usChannels == 2 || m_usChannels == 4) ? NiPixelFormat::RGBA32 : NiPixelFormat::RGB24;
    uiWidth = m_usWidth;
    uiHeight = m_usHeight;
    kFormat = m_kOutputFormat;
    bMipmap = false;
    return true;
}

// Returns the finished image, or null with the last error set. The file must stand at its start,
// since the header is read again here even if ReadHeader was called before.
NiPixelData* NiSGIImageReader::ReadFile(NiFile& kFile, NiPixelData* pkOptionalDest) {
    const ReadLock kLock(*this);
    std::uint32_t uiWidth = 0;
    std::uint32_t uiHeight = 0;
    NiPixelFormat kFormat;
    bool bMipmap = false;
    std::uint32_t uiFaces = 0;
    if (!ReadHeader(kFile, uiWidth, uiHeight, kFormat, bMipmap, uiFaces)) {
        return nullptr;
    }
    // kTarget keeps hold of the image until Release at the end, so the early returns below need no
    // cleanup of their own.
    ReadTarget kTarget(pkOptionalDest, uiWidth, uiHeight, m_kOutputFormat, 1, 1,
                       ReadTarget::ANY_COUNTS);
    NiPixelData* pkTarget = kTarget.Get();
    if (!pkTarget) {
        SetLastError("no memory for an image of %u x %u pixels", uiWidth, uiHeight);
        return nullptr;
    }
    const std::uint32_t uiStride = pkTarget->GetPixelStride();
    std::uint8_t* pucPixels = pkTarget->GetPixels();
    // Both loaders put channel c at byte c of each pixel and set the last error themselves when
    // they fail, so no message is added here.
    if (!(m_bRunLength ? ReadRunLength(kFile, pucPixels, uiStride)
                       : ReadVerbatim(kFile, pucPixels, uiStride))) {
        return nullptr;
    }

    const std::size_t uiPixels = std::size_t{uiWidth} * uiHeight;
    // The loader filled only byte 0 of each pixel, so the grey value is copied to green and blue.
    if (m_usChannels == 1) {
        for (std::size_t ui = 0; ui < uiPixels; ui++, pucPixels += uiStride) {
            pucPixels[1] = pucPixels[0];
            pucPixels[2] = pucPixels[0];
        }
    } else if (m_usChannels == 2) {
        for (std::size_t ui = 0; ui < uiPixels; ui++, pucPixels += uiStride) {
            // Alpha arrived in byte 1, where green belongs, so it must be moved before that byte
            // is overwritten. Grey 90 with alpha 200 goes from 90, 200 to 90, 90, 90, 200.
            pucPixels[3] = pucPixels[1];
            pucPixels[1] = pucPixels[0];
            pucPixels[2] = pucPixels[0];
        }
    }
    return kTarget.Release();
}

// Reads the planes in one block and scatters them into the pixels, one channel at a time.
bool NiSGIImageReader::ReadVerbatim(NiFile& kFile, std::uint8_t* pucPixels,
                                    std::uint32_t uiStride) {
    const std::uint32_t uiWidth = m_usWidth;
    const std::uint32_t uiHeight = m_usHeight;
    const std::uint32_t uiSampleBytes = m_ucBytesPerChannel;
    const std::size_t uiSize = std::size_t{uiSampleBytes} * uiWidth * uiHeight * m_usChannels;
    // Tested before the allocation, so a short file is refused without first reserving memory for
    // the size its header claims.
    if (!HasBytes(kFile, uiSize)) {
        return SetLastError("the file is too short for its planes");
    }
    std::unique_ptr<std::uint8_t[]> spData(new (std::nothrow) std::uint8_t[uiSize]);
    if (!spData) {
        return SetLastError("no memory for the planes");
    }
    if (!ReadBytes(kFile, spData.get(), uiSize)) {
        return SetLastError("the file ends inside its planes");
    }
    // Each plane's rows run bottom to top; the first byte of a 2-byte sample is its high one.
    const std::uint8_t* pucSrc = spData.get();
    for (std::uint32_t uiChannel = 0; uiChannel < m_usChannels; uiChannel++) {
        for (std::uint32_t uiRow = 0; uiRow < uiHeight; uiRow++) {
            // The file's row 0 is the bottom one: with a height of 4 it goes to image row 3, and
            // file row 3 to image row 0. Adding uiChannel selects the byte within each pixel.
            std::uint8_t* pucDest =
                pucPixels + std::size_t{uiHeight - 1 - uiRow} * uiWidth * uiStride + uiChannel;
            // pucSrc is not reset between rows or channels, because the planes lie one after
            // another without gaps. The step of uiSampleBytes passes over the low byte of 2-byte
            // samples.
            for (std::uint32_t uiX = 0; uiX < uiWidth; uiX++, pucSrc += uiSampleBytes) {
                pucDest[std::size_t{uiX} * uiStride] = *pucSrc;
            }
        }
    }
    return true;
}

// Loads the row tables and all run data, checks the rows, then decodes them. A row outside the
// data makes the call fail, but only after the usable rows have been written.
bool NiSGIImageReader::ReadRunLength(NiFile& kFile, std::uint8_t* pucPixels,
                                     std::uint32_t uiStride) {
    const std::uint32_t uiWidth = m_usWidth;
    const std::uint32_t uiHeight = m_usHeight;
    // There is one entry for each row of each channel, ordered by channel first: entry = channel x
    // height + row. The two tables hold 4 bytes an entry each, hence the factor 8 below.
    const std::uint32_t uiTableLength = std::uint32_t{m_usChannels} * uiHeight;
    if (!HasBytes(kFile, std::uint64_t{uiTableLength} * 8)) {
        return SetLastError("the file is too short for its row tables");
    }
    std::unique_ptr<std::uint32_t[]> spStarts(new (std::nothrow) std::uint32_t[uiTableLength]);
    std::unique_ptr<std::uint32_t[]> spLengths(new (std::nothrow) std::uint32_t[uiTableLength]);
    if (!spStarts || !spLengths) {
        return SetLastError("no memory for the row tables");
    }
    // The starts of all rows come before all the lengths, so the two reads cannot change places.
    if (!ReadWords(kFile, spStarts.get(), uiTableLength, 4) ||
        !ReadWords(kFile, spLengths.get(), uiTableLength, 4)) {
        return SetLastError("the file ends inside its row tables");
    }
    // The sum is kept in 64 bits because a few 32-bit lengths can already exceed 32 bits.
    std::uint64_t uiRunBytes = 0;
    for (std::uint32_t ui = 0; ui < uiTableLength; ui++) {
        uiRunBytes += spLengths[ui];
    }
    // Rows may share their codes, so the run data can be shorter than the lengths' sum; what
    // the file holds of it is read, and every row must lie inside that.
    const std::uint64_t uiDataStart = HEADER_SIZE + std::uint64_t{uiTableLength} * 8;
    // The smaller of the two bounds the allocation by what the file really has, whatever the
    // lengths claim.
    const std::uint64_t uiDataSize = std::min(uiRunBytes, kFile.GetRemainingBytes());
    std::unique_ptr<std::uint8_t[]> spData(
        new (std::nothrow) std::uint8_t[std::max<std::uint64_t>(uiDataSize, 1)]);
    if (!spData) {
        return SetLastError("no memory for the run-length rows");
    }
    if (!ReadBytes(kFile, spData.get(), uiDataSize)) {
        return SetLastError("the file ends inside its run-length rows");
    }

    // Every row is checked, channel by channel, before any is decoded. A refused file leaves
    // the image as decoding it row by row up to the bad row would: the rows before it decoded,
    // every other byte zero.
    std::uint32_t uiBad = uiTableLength;
    for (std::uint32_t uiEntry = 0; uiEntry < uiTableLength; uiEntry++) {
        const std::uint64_t uiStart = spStarts[uiEntry];
        const std::uint64_t uiLength = spLengths[uiEntry];
        // The order of the tests matters: the first keeps uiStart - uiDataStart from wrapping
        // below zero, and the second does the same for the subtraction in the third. With data
        // starting at 560 and 100 bytes long, a row at 640 has offset 80 and may be at most 20
        // bytes.
        if (uiStart < uiDataStart || uiStart - uiDataStart > uiDataSize ||
            uiLength > uiDataSize - (uiStart - uiDataStart)) {
            uiBad = uiEntry;
            break;
        }
    }
    // Each row's channels are decoded into planes of the row's width, then interleaved into the
    // image; planes past the channels stay zero.
    std::unique_ptr<std::uint8_t[]> spPlanes(new (std::nothrow)
                                                 std::uint8_t[std::size_t{uiWidth} * uiStride]);
    if (!spPlanes) {
        return SetLastError("no memory for a row of %u pixels", uiWidth);
    }
    // Cleared once for the planes that have no channel. A grey image with three bytes a pixel
    // decodes into plane 0 only, and planes 1 and 2 stay zero until ReadFile fills in the grey.
    std::memset(spPlanes.get(), 0, std::size_t{uiWidth} * uiStride);
    for (std::uint32_t uiRow = 0; uiRow < uiHeight; uiRow++) {
        for (std::uint32_t uiChannel = 0; uiChannel < m_usChannels; uiChannel++) {
            std::uint8_t* pucPlane = spPlanes.get() + std::size_t{uiChannel} * uiWidth;
            const std::uint32_t uiEntry = uiChannel * uiHeight + uiRow;
            // Rows are decoded across channels while the table runs channel by channel, so each
            // entry is compared with the bad one. With a height of 10 and uiBad 12, channel 0 is
            // decoded in full, channel 1 for rows 0 and 1, and later channels not at all. The
            // plane has to be cleared as it still holds the row before.
            if (uiEntry >= uiBad) {
                std::memset(pucPlane, 0, uiWidth);
                continue;
            }
            // The starts count from the beginning of the file while spData begins at uiDataStart,
            // so the difference is the row's offset in the buffer. The check above has proved that
            // start and length lie inside it.
            DecodeRow(spData.get() + (spStarts[uiEntry] - uiDataStart), spLengths[uiEntry],
                      pucPlane, uiWidth, m_ucBytesPerChannel);
        }
        // The row goes to its mirrored place, as in ReadVerbatim, because run-length rows are
        // numbered from the bottom too.
        Interleave(spPlanes.get(), uiWidth, uiStride,
                   pucPixels + std::size_t{uiHeight - 1 - uiRow} * uiWidth * uiStride);
    }
    // The failure is reported only now, after the image is complete. The entry number is split
    // back into its parts: with a height of 10, entry 12 is row 2 of channel 1.
    if (uiBad < uiTableLength) {
        return SetLastError("row %u of channel %u lies outside the file", uiBad % uiHeight,
                            uiBad / uiHeight);
    }
    return true;
}
