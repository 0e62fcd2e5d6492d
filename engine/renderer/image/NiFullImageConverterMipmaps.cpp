// The full image converter's mipmap chains (2 x 2 box filter on 8-bit channels) and bump maps
// (signed height differences of the red byte).

#include <algorithm>
#include <optional>

#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiPixelFormat.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/renderer/image/NiImageConverterSupport.h"
#include "engine/renderer/image/NiPixelRowSupport.h"

using namespace NiImageConverterSupport;
using F = NiPixelFormat;

namespace {

// IsHalvingChain
//   Whether every level of kData halves the one before (at least 1) and holds its pixels at
//   uiStride bytes each, as the box filter reads and writes them.
bool IsHalvingChain(const NiPixelData& kData, std::uint32_t uiStride) {
    const std::uint32_t uiWidth = kData.GetWidth(0);
    const std::uint32_t uiHeight = kData.GetHeight(0);
    for (std::uint32_t uiLevel = 0; uiLevel < kData.GetMipmapLevels(); uiLevel++) {
        const std::uint32_t uiW = kData.GetWidth(uiLevel);
        const std::uint32_t uiH = kData.GetHeight(uiLevel);
        if (uiW != std::max(uiWidth >> uiLevel, 1u) || uiH != std::max(uiHeight >> uiLevel, 1u) ||
            kData.GetSizeInBytes(uiLevel) < static_cast<std::uint64_t>(uiW) * uiH * uiStride) {
            return false;
        }
    }
    return HasLevel(kData, kData.GetMipmapLevels() - 1);
}

// FilterLevel
//   One level of uiW x uiH pixels from the previous one of uiPrevW x uiPrevH (its halving):
//   pairs down a one-pixel-wide level, pairs across a one-pixel-high one, else 2 x 2 blocks.
//   A 1 x 1 level gives a copy of itself.
template <std::uint32_t uiStride>
void FilterLevel(const std::uint8_t* pucPrev, std::uint32_t uiPrevW, std::uint32_t uiPrevH,
                 std::uint8_t* pucOut, std::uint32_t uiW, std::uint32_t uiH) {
    const std::size_t uiPrevPitch = static_cast<std::size_t>(uiPrevW) * uiStride;
    if (uiPrevW == 1 || uiPrevH == 1) {
        // The second pixel of each pair: the next row down, or the next pixel across; the last
        // one itself when there is no next.
        const bool bDown = uiPrevW == 1;
        const std::uint32_t uiCount = bDown ? uiH : uiW;
        const std::uint32_t uiPrevCount = bDown ? uiPrevH : uiPrevW;
        for (std::uint32_t ui = 0; ui < uiCount; ui++) {
            const std::uint32_t uiA = std::min(2 * ui, uiPrevCount - 1);
            const std::uint32_t uiB = std::min(2 * ui + 1, uiPrevCount - 1);
            const std::uint8_t* pucA = pucPrev + static_cast<std::size_t>(uiA) * uiStride;
            const std::uint8_t* pucB = pucPrev + static_cast<std::size_t>(uiB) * uiStride;
            for (std::uint32_t uiC = 0; uiC < uiStride; uiC++) {
                pucOut[ui * uiStride + uiC] =
                    static_cast<std::uint8_t>((pucA[uiC] + pucB[uiC]) >> 1);
            }
        }
        return;
    }
    for (std::uint32_t uiY = 0; uiY < uiH; uiY++) {
        const std::uint8_t* pucTop = pucPrev + 2 * static_cast<std::size_t>(uiY) * uiPrevPitch;
        const std::uint8_t* pucBottom = pucTop + uiPrevPitch;
        std::uint8_t* pucRow = pucOut + static_cast<std::size_t>(uiY) * uiW * uiStride;
        if constexpr (uiStride == 4) {
            // Four channels at once: bytes 0 and 2, and bytes 1 and 3, summed in 16-bit lanes.
            using NiPixelRowSupport::Load32;
            constexpr std::uint32_t LANES = 0x00FF00FF;
            for (std::uint32_t uiX = 0; uiX < uiW; uiX++) {
                const std::uint8_t* pucA = pucTop + 8 * static_cast<std::size_t>(uiX);
                const std::uint8_t* pucB = pucBottom + 8 * static_cast<std::size_t>(uiX);
                const std::uint32_t uiA = Load32(pucA);
                const std::uint32_t uiB = Load32(pucA + 4);
                const std::uint32_t uiC = Load32(pucB);
                const std::uint32_t uiD = Load32(pucB + 4);
                const std::uint32_t uiEven =
                    (uiA & LANES) + (uiB & LANES) + (uiC & LANES) + (uiD & LANES);
                const std::uint32_t uiOdd = ((uiA >> 8) & LANES) + ((uiB >> 8) & LANES) +
                                            ((uiC >> 8) & LANES) + ((uiD >> 8) & LANES);
                NiPixelRowSupport::Store32(pucRow + 4 * static_cast<std::size_t>(uiX),
                                           ((uiEven >> 2) & LANES) | (((uiOdd >> 2) & LANES) << 8));
            }
            continue;
        }
        for (std::uint32_t uiX = 0; uiX < uiW; uiX++) {
            const std::uint8_t* pucA = pucTop + 2 * static_cast<std::size_t>(uiX) * uiStride;
            const std::uint8_t* pucB = pucBottom + 2 * static_cast<std::size_t>(uiX) * uiStride;
            for (std::uint32_t uiC = 0; uiC < uiStride; uiC++) {
                pucRow[uiX * uiStride + uiC] = static_cast<std::uint8_t>(
                    (pucA[uiC] + pucA[uiStride + uiC] + pucB[uiC] + pucB[uiStride + uiC]) >> 2);
            }
        }
    }
}

// FilterChain
//   Levels 1 on of every face of kData, each from the one before.
template <std::uint32_t uiStride>
void FilterChain(NiPixelData& kData) {
    for (std::uint32_t uiFace = 0; uiFace < kData.GetFaces(); uiFace++) {
        for (std::uint32_t uiLevel = 1; uiLevel < kData.GetMipmapLevels(); uiLevel++) {
            FilterLevel<uiStride>(kData.GetPixels(uiLevel - 1, uiFace), kData.GetWidth(uiLevel - 1),
                                  kData.GetHeight(uiLevel - 1), kData.GetPixels(uiLevel, uiFace),
                                  kData.GetWidth(uiLevel), kData.GetHeight(uiLevel));
        }
    }
}

// BumpLevel
//   The offsets of one level of uiW x uiH height pixels of uiStep bytes (the height in byte 0)
//   into pixels of uiOutStride bytes: U, V, then for 4-byte output the luminance (the source's
//   byte 3, or 255 when bLumaFromAlpha is clear) and the height.
void BumpLevel(const std::uint8_t* pucSrc, std::uint32_t uiW, std::uint32_t uiH,
               std::uint32_t uiStep, bool bLumaFromAlpha, std::uint8_t* pucOut,
               std::uint32_t uiOutStride) {
    const auto Height = [&](std::uint32_t uiX, std::uint32_t uiY) -> std::uint32_t {
        return pucSrc[(static_cast<std::size_t>(uiY) * uiW + uiX) * uiStep];
    };
    for (std::uint32_t uiY = 0; uiY < uiH; uiY++) {
        for (std::uint32_t uiX = 0; uiX < uiW; uiX++) {
            const std::uint32_t uiHere = Height(uiX, uiY);
            std::uint32_t uiU = 0;
            if (uiX + 1 < uiW) {
                uiU = Height(uiX + 1, uiY) - uiHere;
            } else if (uiW > 1) {
                uiU = uiHere - Height(uiX - 1, uiY);
            }
            std::uint32_t uiV = 0;
            if (uiY + 1 < uiH) {
                uiV = Height(uiX, uiY + 1) - uiHere;
            } else if (uiH > 1) {
                uiV = uiHere - Height(uiX, uiY - 1);
            }
            const std::size_t uiPixel = static_cast<std::size_t>(uiY) * uiW + uiX;
            std::uint8_t* pucPixel = pucOut + uiPixel * uiOutStride;
            pucPixel[0] = static_cast<std::uint8_t>(uiU);
            pucPixel[1] = static_cast<std::uint8_t>(uiV);
            if (uiOutStride == 4) {
                pucPixel[2] = bLumaFromAlpha ? pucSrc[uiPixel * uiStep + 3] : std::uint8_t{255};
                pucPixel[3] = static_cast<std::uint8_t>(uiHere);
            }
        }
    }
}

// ByteLayoutStride
//   The bytes of a pixel of a 24- or 32-bit colour layout whose red, green, blue and alpha are
//   each absent or 8 bits on a byte boundary; 0 for any other format.
std::uint32_t ByteLayoutStride(const NiPixelFormat& kFormat) {
    const std::uint8_t ucBits = kFormat.GetBitsPerPixel();
    if (!IsColorCode(kFormat) || !kFormat.GetLittleEndian() || (ucBits != 24 && ucBits != 32)) {
        return 0;
    }
    for (std::uint32_t eComponent : {F::COMP_RED, F::COMP_GREEN, F::COMP_BLUE, F::COMP_ALPHA}) {
        const std::uint32_t uiMask = kFormat.GetMask(eComponent);
        if (uiMask != 0 && uiMask != 0xFFu << kFormat.GetShift(eComponent)) {
            return 0;
        }
        if (uiMask != 0 && kFormat.GetShift(eComponent) % 8 != 0) {
            return 0;
        }
    }
    return ucBits / 8u;
}

} // namespace

NiPixelData* NiFullImageConverter::MipmapInDestinationLayout(const NiPixelData& kWorking,
                                                             const NiPixelFormat& kDestFmt) {
    const std::uint32_t uiStride = ByteLayoutStride(kDestFmt);
    if (uiStride == 0 || !IsMipmappable(kWorking.GetPixelFormat())) {
        return nullptr;
    }
    const std::uint32_t uiLevels =
        std::min(NiPixelData::ComputeMipmapLevels(kWorking.GetWidth(0), kWorking.GetHeight(0)),
                 NiPixelData::MAX_MIPMAP_LEVELS);
    NewPixelData kNew(kWorking.GetWidth(0), kWorking.GetHeight(0), kDestFmt, uiLevels,
                      kWorking.GetFaces());
    if (!kNew.Get() || !IsHalvingChain(*kNew.Get(), uiStride) ||
        !ConvertPixelDataInto(*kNew.Get(), kWorking, 0)) {
        return nullptr;
    }
    if (uiStride == 3) {
        FilterChain<3>(*kNew.Get());
    } else {
        FilterChain<4>(*kNew.Get());
    }
    return kNew.Release();
}

bool NiFullImageConverter::IsMipmappable(const NiPixelFormat& kFormat) {
    return IsMipmappableWithAlpha(kFormat) || IsMipmappableOpaque(kFormat);
}

bool NiFullImageConverter::IsMipmappableWithAlpha(const NiPixelFormat& kFormat) {
    return kFormat == F::PALA4 || kFormat == F::PALA8 || kFormat == F::RGBA32;
}

bool NiFullImageConverter::IsMipmappableOpaque(const NiPixelFormat& kFormat) {
    return kFormat == F::PAL4 || kFormat == F::PAL8 || kFormat == F::RGB24;
}

NiPixelData* NiFullImageConverter::GenerateMipmaps(const NiPixelData& kSrc,
                                                   NiPixelData* pkOptionalDest) {
    const NiPixelFormat* pkWorkFormat = nullptr;
    std::uint32_t uiStride = 0;
    if (IsMipmappableOpaque(kSrc.GetPixelFormat())) {
        pkWorkFormat = &F::RGB24;
        uiStride = 3;
    } else if (IsMipmappableWithAlpha(kSrc.GetPixelFormat())) {
        pkWorkFormat = &F::RGBA32;
        uiStride = 4;
    } else {
        return nullptr;
    }

    std::optional<NewPixelData> kNew;
    NiPixelData* pkTarget = pkOptionalDest;
    if (!pkTarget || pkTarget->GetPixelFormat() != *pkWorkFormat ||
        pkTarget->GetMipmapLevels() < 2 || pkTarget->GetFaces() != kSrc.GetFaces()) {
        const std::uint32_t uiLevels =
            std::min(NiPixelData::ComputeMipmapLevels(kSrc.GetWidth(0), kSrc.GetHeight(0)),
                     NiPixelData::MAX_MIPMAP_LEVELS);
        kNew.emplace(kSrc.GetWidth(0), kSrc.GetHeight(0), *pkWorkFormat, uiLevels, kSrc.GetFaces());
        pkTarget = kNew->Get();
        if (!pkTarget) {
            return nullptr;
        }
    }
    // The filter walks the target's own level table: it must be the chain it reads and writes.
    if (!IsHalvingChain(*pkTarget, uiStride) ||
        (pkTarget != &kSrc && !ConvertPixelDataInto(*pkTarget, kSrc, 0))) {
        return nullptr;
    }
    if (uiStride == 3) {
        FilterChain<3>(*pkTarget);
    } else {
        FilterChain<4>(*pkTarget);
    }
    return kNew ? kNew->Release() : pkTarget;
}

NiPixelData* NiFullImageConverter::MakeBumpMap(const NiPixelData& kSrc,
                                               const NiPixelFormat& kDestFmt) {
    const NiPixelFormat* pkOutFormat = nullptr;
    std::uint32_t uiStep = 0;
    bool bLumaFromAlpha = false;
    if (kSrc.GetPixelFormat() == F::RGBA32) {
        pkOutFormat = &F::BUMPLUMA32;
        uiStep = 4;
        bLumaFromAlpha = true;
    } else if (kSrc.GetPixelFormat() == F::RGB24) {
        pkOutFormat = kDestFmt == F::BUMPLUMA32 ? &F::BUMPLUMA32 : &F::BUMP16;
        uiStep = 3;
    } else {
        return nullptr;
    }
    const std::uint32_t uiLevels = kSrc.GetMipmapLevels();
    if (uiLevels == 0 || !IsHalvingChain(kSrc, uiStep)) {
        return nullptr;
    }
    NewPixelData kNew(kSrc.GetWidth(0), kSrc.GetHeight(0), *pkOutFormat, uiLevels, 1);
    if (!kNew.Get()) {
        return nullptr;
    }
    const std::uint32_t uiOutStride = *pkOutFormat == F::BUMPLUMA32 ? 4 : 2;
    for (std::uint32_t uiLevel = 0; uiLevel < uiLevels; uiLevel++) {
        BumpLevel(kSrc.GetPixels(uiLevel), kSrc.GetWidth(uiLevel), kSrc.GetHeight(uiLevel), uiStep,
                  bLumaFromAlpha, kNew->GetPixels(uiLevel), uiOutStride);
    }
    return kNew.Release();
}
