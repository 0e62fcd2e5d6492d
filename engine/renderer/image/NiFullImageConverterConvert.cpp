// The full image converter's format conversion: what can be converted, the conversion with
// optional mipmaps and bump maps, and the level-by-level conversion into an existing image.

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/image/NiPalette.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiPixelFormat.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/renderer/image/NiImageConverterSupport.h"
#include "engine/renderer/image/NiPaletteTable.h"
#include "engine/renderer/image/NiPixelChannelInfo.h"
#include "engine/renderer/image/NiPixelRowConverters.h"

using namespace NiImageConverterSupport;
using F = NiPixelFormat;

namespace {

// Zero passes as well, since 0 & 0xFFFFFFFF is 0, so a caller that must exclude it tests for it
// apart, as ConvertPixelData does for the width. For example 64 & 63 is 0, while 96 & 95 leaves
// 64.
bool IsPowerOfTwo(std::uint32_t uiValue) {
    return (uiValue & (uiValue - 1)) == 0;
}

// Is24BitLayout
//   The byte orders a 24-bit format may have here: green 0xFF00, red 0xFF or 0xFF0000.
bool Is24BitLayout(const NiPixelFormat& kFormat) {
    const std::uint32_t uiRed = kFormat.GetMask(F::COMP_RED);
    return kFormat.GetMask(F::COMP_GREEN) == 0xFF00 && (uiRed == 0xFF || uiRed == 0xFF0000);
}

// HasPackedSize
//   Whether a colour or bump format's bits per pixel is 16, 24 or 32.
bool HasPackedSize(const NiPixelFormat& kFormat) {
    const std::uint8_t ucBits = kFormat.GetBitsPerPixel();
    return ucBits == 16 || ucBits == 24 || ucBits == 32;
}

// Is555Layout
//   A 16-bit layout of 5-bit red, green and blue (red and blue in either order) and 1-bit alpha.
bool Is555Layout(const NiPixelFormat& kFormat) {
    const std::uint32_t uiRed = kFormat.GetMask(F::COMP_RED);
    const std::uint32_t uiBlue = kFormat.GetMask(F::COMP_BLUE);
    // The alpha bit is part of the match: a 16-bit format with the same colour masks but no alpha
    // mask is refused.
    return kFormat.GetBitsPerPixel() == 16 && kFormat.GetMask(F::COMP_ALPHA) == 0x8000 &&
           kFormat.GetMask(F::COMP_GREEN) == 0x03E0 &&
           ((uiRed == 0x001F && uiBlue == 0x7C00) || (uiRed == 0x7C00 && uiBlue == 0x001F));
}

// What a palettised pairing does instead of a routine.
enum class PaletteCopy {
    // Left in place when a row routine serves the pairing and also when nothing does; the routine
    // pointer, null or not, tells the two apart.
    NONE,
    // Indices and palette copied; entry 0 made opaque.
    WITH_OPAQUE_FIRST,
    // Indices copied; a new palette of the table's size without alpha.
    WITHOUT_ALPHA,
};

// The routine for a palettised source, or the copy that serves it.
NiPixelRowConverter PaletteRoutine(const NiPixelFormat& kSrc, const NiPixelFormat& kDest,
                                   PaletteCopy& eCopy) {
    namespace R = NiPixelRowConverters;
    const bool b4Bit = kSrc.GetBitsPerPixel() == 4;
    const bool bAlpha = kSrc.GetFormat() == F::FORMAT_PALALPHA;
    const std::uint8_t ucBits = kDest.GetBitsPerPixel();
    // For colour destinations the choice depends on index width, palette alpha and destination
    // size. A 24-bit destination needs no alpha variant, so that test comes first.
    if (IsColorCode(kDest)) {
        if (ucBits == 24) {
            return b4Bit ? R::Palette4To24 : R::Palette8To24;
        }
        if (ucBits == 32 && b4Bit) {
            return bAlpha ? R::Pal4AlphaToPacked : R::Pal4OpaqueToPacked;
        }
        // 16-bit output exists for 8-bit indices only; a 4-bit source falls through to null here,
        // which agrees with CanConvertPixelData refusing that pairing.
        if ((ucBits == 32 || ucBits == 16) && !b4Bit) {
            return bAlpha ? R::Pal8AlphaToPacked : R::Pal8OpaqueToPacked;
        }
        return nullptr;
    }
    // The one palettised destination taken is the format of the same index width with the opposite
    // alpha: PAL8 pairs with PALA8 and PAL4 with PALA4. The indices then stay valid unchanged and
    // only the palette differs. Identical formats do not get this far, because
    // ConvertPixelDataInto copies them itself.
    if (kDest == (b4Bit ? (bAlpha ? F::PAL4 : F::PALA4) : (bAlpha ? F::PAL8 : F::PALA8))) {
        eCopy = bAlpha ? PaletteCopy::WITHOUT_ALPHA : PaletteCopy::WITH_OPAQUE_FIRST;
    }
    return nullptr;
}

// The routine for any other source; null when the pairing has none.
NiPixelRowConverter ColorRoutine(const NiPixelFormat& kSrc, const NiPixelFormat& kDest) {
    namespace R = NiPixelRowConverters;
    const std::uint8_t ucBits = kDest.GetBitsPerPixel();
    const bool bColor = IsColorCode(kDest);
    const bool bBump = IsBumpCode(kDest);
    // RGB24 and RGBA32 sources are settled before the general cases below, because they can go to
    // any colour layout of a packed size. HasPackedSize has already limited the size to 16, 24 or
    // 32, so the last arm of the choice can only mean 32.
    if (kSrc == F::RGB24 && bColor && HasPackedSize(kDest)) {
        return ucBits == 16 ? R::RGB24ToPacked16 : ucBits == 24 ? R::RGB24To24 : R::RGB24ToPacked32;
    }
    if (kSrc == F::RGBA32 && bColor && HasPackedSize(kDest)) {
        return ucBits == 16   ? R::RGBA32ToPacked16
               : ucBits == 24 ? R::RGBA32To24
                              : R::RGBA32ToPacked32;
    }
    // Bump sources go only to bump destinations of 16 or 32 bits. Colour to bump has no routine in
    // this function; ConvertPixelData runs MakeBumpMap first to get a bump source.
    if (kSrc == F::BUMP16 && bBump && (ucBits == 16 || ucBits == 32)) {
        return ucBits == 16 ? R::BumpToPacked16 : R::BumpToPacked32;
    }
    if (kSrc == F::BUMPLUMA32 && bBump && (ucBits == 16 || ucBits == 32)) {
        return ucBits == 16 ? R::BumpLumaToPacked16 : R::BumpLumaToPacked32;
    }
    if ((kSrc == F::RGBA16 && kDest == F::BGRA16) || (kSrc == F::BGRA16 && kDest == F::RGBA16)) {
        return R::Repack16;
    }
    // From here on any remaining colour layout is accepted as a source, but only towards RGBA32 or
    // RGB24. The source's bit count picks the reader, and its alpha mask decides between the alpha
    // and opaque variants.
    if (!IsColorCode(kSrc)) {
        return nullptr;
    }
    const std::uint8_t ucSrcBits = kSrc.GetBitsPerPixel();
    const bool bSrcAlpha = kSrc.GetMask(F::COMP_ALPHA) != 0;
    if (kDest == F::RGBA32) {
        switch (ucSrcBits) {
        case 16:
            return bSrcAlpha ? R::Packed16ToRGBA32WithAlpha : R::Packed16ToRGBA32Opaque;
        case 24:
            return R::Bits24ToRGBA32;
        case 32:
            return bSrcAlpha ? R::Packed32ToRGBA32WithAlpha : R::Packed32ToRGBA32Opaque;
        default:
            return nullptr;
        }
    }
    if (kDest == F::RGB24) {
        switch (ucSrcBits) {
        case 16:
            return R::Packed16ToRGB24;
        case 24:
            return R::Bits24ToRGB24;
        case 32:
            return R::Packed32ToRGB24;
        default:
            return nullptr;
        }
    }
    return nullptr;
}

// CopyPalette
//   A copy of kSrc into kDest's palette, or into a new one when kDest has none.
void CopyPalette(NiPixelData& kDest, const NiPalette& kSrc) {
    // Assigning through the pointer keeps the destination's palette object and replaces its
    // contents, so anything else that holds this palette sees the new entries too.
    if (kDest.GetPalette()) {
        *kDest.GetPalette() = kSrc;
    } else {
        kDest.SetPalette(new NiPalette(kSrc));
    }
}

} // namespace

bool NiFullImageConverter::CanConvertPixelData(const NiPixelFormat& kSrcFmt,
                                               const NiPixelFormat& kDestFmt) {
    // Equality is tested before the compression check, so a block-compressed format can be
    // "converted" to itself: that is a plain copy. To any other compressed format the answer is
    // false, since nothing here compresses.
    if (kSrcFmt == kDestFmt) {
        return true;
    }
    if (!kSrcFmt.GetLittleEndian() || !kDestFmt.GetLittleEndian() || IsCompressed(kDestFmt)) {
        return false;
    }
    const std::uint8_t ucBits = kDestFmt.GetBitsPerPixel();
    if (ucBits == 24 && !Is24BitLayout(kDestFmt)) {
        return false;
    }
    const bool bColor = IsColorCode(kDestFmt);
    // 4-bit palettised sources reach 24- and 32-bit colour but not 16-bit, unlike the 8-bit ones
    // below, matching the routines PaletteRoutine has.
    if (kSrcFmt == F::PAL4 || kSrcFmt == F::PALA4) {
        return (bColor && (ucBits == 24 || ucBits == 32)) || kDestFmt == F::PAL4 ||
               kDestFmt == F::PALA4;
    }
    if (kSrcFmt == F::PAL8 || kSrcFmt == F::PALA8) {
        return (bColor && HasPackedSize(kDestFmt)) || kDestFmt == F::PAL8 || kDestFmt == F::PALA8;
    }
    // Compressed sources share this rule because ConvertPixelData decompresses them before it
    // converts. Bump destinations are allowed since MakeBumpMap can derive offsets from the red
    // byte.
    if (kSrcFmt == F::RGB24 || kSrcFmt == F::RGBA32 || IsCompressed(kSrcFmt)) {
        return (bColor || IsBumpCode(kDestFmt)) && HasPackedSize(kDestFmt);
    }
    if (kSrcFmt == F::BUMP16 || kSrcFmt == F::BUMPLUMA32) {
        return IsBumpCode(kDestFmt) && HasPackedSize(kDestFmt);
    }
    if (kSrcFmt == F::RGBA16 || kSrcFmt == F::BGRA16) {
        return Is555Layout(kDestFmt);
    }
    return false;
}

NiPixelData* NiFullImageConverter::ConvertPixelData(const NiPixelData& kSrc,
                                                    const NiPixelFormat& kDestFmt,
                                                    NiPixelData* pkOptionalDest, bool bMipmap) {
    if (!kSrc.GetPixelFormat().GetLittleEndian() || !kDestFmt.GetLittleEndian()) {
        return nullptr;
    }
    // The image worked on; the images made on the way are held until the end.
    const NiPixelData* pkWorking = &kSrc;
    // These holders live at function scope because pkWorking is a bare pointer that may refer to
    // what they hold; declared inside the blocks below, they would release the image while it is
    // still in use.
    NiPixelDataPtr spDecoded;
    NiPixelDataPtr spMipmapped;
    NiPixelDataPtr spBumped;
    bool bDestFilled = false;

    // Only the format codes are compared. A compressed source asked for in its own code stays
    // compressed and is copied by ConvertPixelDataInto; for any other code it must be expanded
    // first, as ConvertLevels refuses compressed data on either side.
    if (IsCompressed(kSrc.GetPixelFormat()) &&
        kDestFmt.GetFormat() != kSrc.GetPixelFormat().GetFormat()) {
        spDecoded = m_kDXTDecoder.Decompress(kSrc);
        if (!spDecoded) {
            return nullptr;
        }
        pkWorking = spDecoded;
    }

    const std::uint32_t uiWidth = pkWorking->GetWidth(0);
    const std::uint32_t uiHeight = pkWorking->GetHeight(0);
    // A chain is made only when the working image has none. A size such as 96 x 64 is no error:
    // the step is skipped and the result keeps the levels the working image has. Palettised
    // destinations are skipped too, because the filter averages channels and its result cannot be
    // turned back into indices here.
    if (bMipmap && pkWorking->GetMipmapLevels() < 2 && uiWidth != 0 && IsPowerOfTwo(uiWidth) &&
        IsPowerOfTwo(uiHeight) && (IsColorCode(kDestFmt) || IsBumpCode(kDestFmt))) {
        // Without a reuse image the steps below only convert the chain into a new image; for a
        // destination of byte channels the chain is made in it at once, byte for byte the same.
        if (!pkOptionalDest) {
            NiPixelData* pkResult = MipmapInDestinationLayout(*pkWorking, kDestFmt);
            if (pkResult) {
                return pkResult;
            }
        }
        // The chain comes back in RGB24 or RGBA32, not in kDestFmt, so it becomes the new working
        // image and is converted below. On null the working image stays as it was and the
        // conversion goes on without a chain.
        NiPixelData* pkMipmapped = GenerateMipmaps(*pkWorking, pkOptionalDest);
        if (pkMipmapped) {
            // A new chain goes into a holder and is released on return. The caller's own image is
            // not held; that its pixels have been written is noted instead, for the marking below.
            if (pkMipmapped == pkOptionalDest) {
                bDestFilled = true;
            } else {
                spMipmapped = pkMipmapped;
            }
            pkWorking = pkMipmapped;
        }
    }

    if (pkOptionalDest && pkOptionalDest->GetPixelFormat() == kDestFmt &&
        (!bMipmap || pkOptionalDest->GetMipmapLevels() >= 2)) {
        // The working image is the destination either because the chain was just filtered in it or
        // because the caller passed kSrc as its own destination. Only the first case altered
        // pixels, so only then is it marked as changed.
        if (pkOptionalDest == pkWorking) {
            if (bDestFilled) {
                pkOptionalDest->MarkAsChanged();
            }
            return pkOptionalDest;
        }
        // A refusal here, for instance because the reuse image has another size or more levels
        // than the working image, is not final: control falls through and a new image is made.
        if (ConvertPixelDataInto(*pkOptionalDest, *pkWorking, ALL_LEVELS)) {
            // The pixels of an image that may be in use changed: the renderer must convert again.
            pkOptionalDest->MarkAsChanged();
            return pkOptionalDest;
        }
    }

    // This must precede the creation of the new image, which takes its size, levels and face count
    // from the working image; a bump map has a single face. A null result leaves the working image
    // alone, as when it already holds bump data.
    if (IsBumpCode(kDestFmt)) {
        spBumped = MakeBumpMap(*pkWorking, kDestFmt);
        if (spBumped) {
            pkWorking = spBumped;
        }
    }

    NewPixelData kNew(pkWorking->GetWidth(0), pkWorking->GetHeight(0), kDestFmt,
                      pkWorking->GetMipmapLevels(), pkWorking->GetFaces());
    // The holder still owns the image if the conversion fails, so the early return releases it;
    // Release below hands it to the caller.
    if (!kNew.Get() || !ConvertPixelDataInto(*kNew.Get(), *pkWorking, ALL_LEVELS)) {
        return nullptr;
    }
    return kNew.Release();
}

bool NiFullImageConverter::ConvertPixelDataInto(NiPixelData& kDest, const NiPixelData& kSrc,
                                                int iMipmapLevel) {
    if (kDest.GetWidth(0) != kSrc.GetWidth(0) || kDest.GetHeight(0) != kSrc.GetHeight(0) ||
        kDest.GetFaces() != kSrc.GetFaces() || kDest.GetFaces() == 0) {
        return false;
    }
    std::uint32_t uiFirst = 0;
    std::uint32_t uiLast = 0;
    if (iMipmapLevel == ALL_LEVELS) {
        // Zero levels must be refused before the subtraction below, which would wrap around. The
        // source may have more levels than the destination: with 5 against 3, levels 0 to 2 are
        // filled and the rest ignored.
        if (kDest.GetMipmapLevels() == 0 || kSrc.GetMipmapLevels() < kDest.GetMipmapLevels()) {
            return false;
        }
        uiLast = kDest.GetMipmapLevels() - 1;
    } else {
        const std::uint32_t uiLevel = static_cast<std::uint32_t>(iMipmapLevel);
        // The sign is tested on the original argument; a negative level other than ALL_LEVELS is
        // refused before its unsigned form is compared.
        if (iMipmapLevel < 0 || uiLevel >= kDest.GetMipmapLevels() ||
            uiLevel >= kSrc.GetMipmapLevels()) {
            return false;
        }
        uiFirst = uiLevel;
        uiLast = uiLevel;
    }
    if (!HasLevel(kDest, uiLast) || !HasLevel(kSrc, uiLast)) {
        return false;
    }

    // Equal formats need no routine, so this path also serves layouts that ConvertLevels would
    // refuse, compressed ones among them.
    if (kDest.GetPixelFormat() == kSrc.GetPixelFormat()) {
        for (std::uint32_t uiFace = 0; uiFace < kDest.GetFaces(); uiFace++) {
            for (std::uint32_t uiLevel = uiFirst; uiLevel <= uiLast; uiLevel++) {
                const std::uint32_t uiBytes = kSrc.GetSizeInBytes(uiLevel);
                if (kDest.GetSizeInBytes(uiLevel) >= uiBytes) {
                    std::memcpy(kDest.GetPixels(uiLevel, uiFace), kSrc.GetPixels(uiLevel, uiFace),
                                uiBytes);
                }
            }
        }
        // The palette belongs to the whole image, so it is copied even when a single level was
        // asked for.
        if (kSrc.GetPalette()) {
            CopyPalette(kDest, *kSrc.GetPalette());
        }
        return true;
    }
    return ConvertLevels(kDest, kSrc, uiFirst, uiLast);
}

bool NiFullImageConverter::ConvertLevels(NiPixelData& kDest, const NiPixelData& kSrc,
                                         std::uint32_t uiFirst, std::uint32_t uiLast) {
    const NiPixelFormat& kSrcFmt = kSrc.GetPixelFormat();
    const NiPixelFormat& kDestFmt = kDest.GetPixelFormat();
    // The routines read little-endian layouts, and a 24-bit side must be one of the two byte
    // orders they know; a source they would not read is refused rather than left unwritten.
    if (!kSrcFmt.GetLittleEndian() || !kDestFmt.GetLittleEndian() || IsCompressed(kDestFmt) ||
        IsCompressed(kSrcFmt) || (kDestFmt.GetBitsPerPixel() == 24 && !Is24BitLayout(kDestFmt)) ||
        (kSrcFmt.GetBitsPerPixel() == 24 && !Is24BitLayout(kSrcFmt))) {
        return false;
    }
    // Each level must have the same size on both sides and hold the bytes its size needs.
    for (std::uint32_t uiLevel = uiFirst; uiLevel <= uiLast; uiLevel++) {
        // The levels are all checked before the first write, so a refusal at a later level leaves
        // the destination's pixels untouched. The row routines rely on these sizes, and a buffer
        // larger than its size needs is accepted.
        const std::uint32_t uiW = kSrc.GetWidth(uiLevel);
        const std::uint32_t uiH = kSrc.GetHeight(uiLevel);
        if (kDest.GetWidth(uiLevel) != uiW || kDest.GetHeight(uiLevel) != uiH ||
            kSrc.GetSizeInBytes(uiLevel) < NiPixelData::ComputeLevelSize(kSrcFmt, uiW, uiH) ||
            kDest.GetSizeInBytes(uiLevel) < NiPixelData::ComputeLevelSize(kDestFmt, uiW, uiH)) {
            return false;
        }
    }

    NiPixelRowConverter pfnConvert = nullptr;
    PaletteCopy eCopy = PaletteCopy::NONE;
    const NiPalette* pkPalette = kSrc.GetPalette();
    if (kSrcFmt == F::PAL4 || kSrcFmt == F::PALA4 || kSrcFmt == F::PAL8 || kSrcFmt == F::PALA8) {
        // Both the row routines and the palette copies below depend on the source's entries, so a
        // palettised image without a palette cannot be converted.
        if (!pkPalette) {
            return false;
        }
        pfnConvert = PaletteRoutine(kSrcFmt, kDestFmt, eCopy);
    } else {
        pfnConvert = ColorRoutine(kSrcFmt, kDestFmt);
    }

    if (eCopy != PaletteCopy::NONE) {
        for (std::uint32_t uiFace = 0; uiFace < kDest.GetFaces(); uiFace++) {
            for (std::uint32_t uiLevel = uiFirst; uiLevel <= uiLast; uiLevel++) {
                // Both sides have the same index width here, so bytes move as they are. The
                // smaller size bounds the copy when one buffer is larger than needed; the check
                // above ensures that it still covers every pixel.
                std::memcpy(kDest.GetPixels(uiLevel, uiFace), kSrc.GetPixels(uiLevel, uiFace),
                            std::min(kSrc.GetSizeInBytes(uiLevel), kDest.GetSizeInBytes(uiLevel)));
            }
        }
        const std::uint32_t uiTableSize = kSrcFmt.GetBitsPerPixel() == 4
                                              ? NiPaletteTable::PAL4_ENTRIES
                                              : NiPaletteTable::PAL8_ENTRIES;
        if (eCopy == PaletteCopy::WITHOUT_ALPHA) {
            // Unlike the opaque-first case below, this gives the destination a new palette object
            // rather than overwriting the contents of the one it has.
            kDest.SetPalette(NiPaletteTable::Create(false, pkPalette->GetEntries(),
                                                    pkPalette->GetNumEntries(), uiTableSize));
            return true;
        }
        // The same entries, entry 0 made opaque.
        const std::uint32_t uiEntries = pkPalette->GetNumEntries();
        // The entries are edited in a copy because the source image is const and its palette must
        // keep its own alpha in entry 0. An empty palette skips the edit, as there is no entry 0
        // to write.
        std::vector<NiPalette::PaletteEntry> kEntries(uiEntries);
        if (uiEntries > 0) {
            std::copy(pkPalette->GetEntries(), pkPalette->GetEntries() + uiEntries,
                      kEntries.begin());
            kEntries[0].m_ucAlpha = 255;
        }
        NiPalettePtr spCopy = new NiPalette(pkPalette->GetHasAlpha(), uiEntries, kEntries.data());
        if (kDest.GetPalette()) {
            *kDest.GetPalette() = *spCopy;
        } else {
            kDest.SetPalette(spCopy);
        }
        return true;
    }
    // Reached with no routine only when neither a routine nor a palette copy fits the pairing;
    // nothing has been written by then.
    if (!pfnConvert) {
        return false;
    }

    // The channel layouts depend on the formats alone, so they are worked out once and reused for
    // every face and level.
    const NiPixelChannelInfo kDestInfo = NiPixelChannelInfo::FromFormat(kDestFmt);
    const NiPixelChannelInfo kSrcInfo = NiPixelChannelInfo::FromFormat(kSrcFmt);
    for (std::uint32_t uiFace = 0; uiFace < kDest.GetFaces(); uiFace++) {
        for (std::uint32_t uiLevel = uiFirst; uiLevel <= uiLast; uiLevel++) {
            // One call converts a whole level of one face. The palette argument matters to the
            // palettised routines; for other sources it is whatever the source image holds,
            // possibly null.
            pfnConvert(kDest.GetWidth(uiLevel), kDest.GetHeight(uiLevel),
                       kDest.GetSizeInBytes(uiLevel), kDest.GetPixels(uiLevel, uiFace), pkPalette,
                       kDestInfo, kSrc.GetPixels(uiLevel, uiFace), kSrcInfo);
        }
    }
    return true;
}
