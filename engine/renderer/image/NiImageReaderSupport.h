#pragma once

#include <cstdint>

#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiPixelFormat.h"

class NiFile;

// What the TGA, SGI, DDS and BMP readers share: the image a read fills, and checked skips and
// reads of the file.
namespace NiImageReaderSupport {

// The image a read fills: the caller's image when its first level has the size and its format
// is the format of the file's image (and, where asked, it has the same level and face counts),
// else a new one. A new image still held when the holder goes (a failed read) is discarded;
// Release hands the image out.
class ReadTarget {
public:
    // Whether a reused image must also have the level and face counts of the file's.
    enum CountMatch { ANY_COUNTS, SAME_COUNTS };

    // ReadTarget
    //   pkReuse when it matches and has its pixels, else a new image of that size, format,
    //   level count and face count; Get is null when the new image could not get its pixels
    //   and for counts of 0.
    ReadTarget(NiPixelData* pkReuse, std::uint32_t uiWidth, std::uint32_t uiHeight,
               const NiPixelFormat& kFormat, std::uint32_t uiLevels, std::uint32_t uiFaces,
               CountMatch eMatch);

    // ~ReadTarget
    //   Discards a new image that was not released.
    ~ReadTarget();

    ReadTarget(const ReadTarget&) = delete;
    ReadTarget& operator=(const ReadTarget&) = delete;

    // Get
    //   The image being filled; null when none could be had.
    NiPixelData* Get() const { return m_pkData; }

    // IsReused
    //   Whether the image is the caller's.
    bool IsReused() const { return m_bReused; }

    // Release
    //   The filled image, no longer held: a new one with no reference taken, or the caller's
    //   with its revision moved on (its pixels changed while it may be in use).
    NiPixelData* Release();

private:
    NiPixelData* m_pkData;
    bool m_bReused;
};

// The most pixels an image may have, 16384 x 16384 (the PNG reader's limit too). A run-length
// file whose rows share their codes can claim a huge image in a few bytes, so the size is
// capped before the pixels are allocated; every size a reader computes from the sides then
// fits 64 bits many times over.
constexpr std::uint64_t MAX_IMAGE_PIXELS = std::uint64_t{1} << 28;

// IsImageSizeInRange
//   Whether an image of that size has pixels and no more than MAX_IMAGE_PIXELS.
inline bool IsImageSizeInRange(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    return uiWidth != 0 && uiHeight != 0 && std::uint64_t{uiWidth} * uiHeight <= MAX_IMAGE_PIXELS;
}

// HasBytes
//   Whether the file still holds at least uiBytes from its position.
bool HasBytes(NiFile& kFile, std::uint64_t uiBytes);

// Skip
//   Moves past uiBytes of the file; false when the file does not hold them.
bool Skip(NiFile& kFile, std::uint64_t uiBytes);

// ReadBytes
//   Reads uiBytes single bytes (never swapped); false on a short read.
bool ReadBytes(NiFile& kFile, void* pvBuffer, std::uint64_t uiBytes);

// ReadWords
//   Reads uiCount values of uiWordSize bytes (2 or 4) through the file's byte swapping; false
//   on a short read.
bool ReadWords(NiFile& kFile, void* pvBuffer, std::uint64_t uiCount, std::uint32_t uiWordSize);

// IsExtension
//   Whether pcExtension (with its dot) is one of the null-terminated list, in any letter case.
bool IsExtension(const char* pcExtension, const char* const* ppcExtensions);

} // namespace NiImageReaderSupport
