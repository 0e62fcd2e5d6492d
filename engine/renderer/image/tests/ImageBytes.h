#pragma once

// The bytes of images, as the image tests compare them.

#include <cstdint>
#include <vector>

#include "engine/core/image/NiPalette.h"
#include "engine/core/image/NiPixelData.h"

using Bytes = std::vector<std::uint8_t>;

// LevelBytes
//   The bytes of one level of one face; empty when there is none.
inline Bytes LevelBytes(const NiPixelData& kData, std::uint32_t uiLevel = 0,
                        std::uint32_t uiFace = 0) {
    const std::uint8_t* pucPixels = kData.GetPixels(uiLevel, uiFace);
    if (!pucPixels) {
        return {};
    }
    return Bytes(pucPixels, pucPixels + kData.GetSizeInBytes(uiLevel));
}

// PaletteBytes
//   A palette's entries as (r, g, b, a) quadruples.
inline Bytes PaletteBytes(const NiPalette& kPalette) {
    Bytes kBytes;
    for (std::uint32_t ui = 0; ui < kPalette.GetNumEntries(); ui++) {
        const NiPalette::PaletteEntry& kEntry = kPalette.GetEntries()[ui];
        kBytes.insert(kBytes.end(),
                      {kEntry.m_ucRed, kEntry.m_ucGreen, kEntry.m_ucBlue, kEntry.m_ucAlpha});
    }
    return kBytes;
}
