#pragma once

// What the image converter tests share: images with given bytes, the bytes of a level, and a
// fixture that runs the core library, checks for leaks and owns a full converter.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/image/NiPalette.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiPixelFormat.h"
#include "engine/core/image/tests/ImageTestSupport.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/renderer/image/tests/ImageBytes.h"
#include "engine/startup/tests/CoreLibraryTest.h"

// MakeImage
//   An image of one face with the bytes of each level given in order (missing bytes zero).
inline NiPixelData* MakeImage(std::uint32_t uiWidth, std::uint32_t uiHeight,
                              const NiPixelFormat& kFormat, const std::vector<Bytes>& kLevels,
                              std::uint32_t uiFaces = 1) {
    const std::uint32_t uiLevels =
        static_cast<std::uint32_t>(std::max<std::size_t>(kLevels.size(), 1));
    NiPixelData* pkData = new NiPixelData(uiWidth, uiHeight, kFormat, uiLevels, uiFaces);
    for (std::uint32_t uiFace = 0; uiFace < uiFaces; uiFace++) {
        for (std::uint32_t uiLevel = 0; uiLevel < uiLevels; uiLevel++) {
            std::uint8_t* pucPixels = pkData->GetPixels(uiLevel, uiFace);
            const std::uint32_t uiSize = pkData->GetSizeInBytes(uiLevel);
            std::fill(pucPixels, pucPixels + uiSize, std::uint8_t{0});
            if (uiLevel < kLevels.size()) {
                std::copy_n(kLevels[uiLevel].begin(),
                            std::min<std::size_t>(uiSize, kLevels[uiLevel].size()), pucPixels);
            }
        }
    }
    return pkData;
}

// Entries
//   Palette entries from (r, g, b, a) quadruples.
inline std::vector<NiPalette::PaletteEntry> Entries(const Bytes& kQuads) {
    std::vector<NiPalette::PaletteEntry> kEntries(kQuads.size() / 4);
    for (std::size_t ui = 0; ui < kEntries.size(); ui++) {
        kEntries[ui] = {kQuads[ui * 4], kQuads[ui * 4 + 1], kQuads[ui * 4 + 2], kQuads[ui * 4 + 3]};
    }
    return kEntries;
}

// A stored level of a scene file's pixel data: its size and offset as the file gives them.
struct StoredLevel {
    std::uint32_t m_uiWidth;
    std::uint32_t m_uiHeight;
    std::uint32_t m_uiOffset;
};

// LoadStoredImage
//   Pixel data of one face loaded from a scene file with the level table given (which the load
//   checks only for offsets that add up), uiFaceSize bytes of zeros; null when the load fails.
inline NiPixelDataPtr LoadStoredImage(const NiPixelFormat& kFormat,
                                      const std::vector<StoredLevel>& kLevels,
                                      std::uint32_t uiFaceSize) {
    ImageSceneFile kFile(NiStreamVersion(20, 0, 0, 4), {"NiPixelData"});
    kFile.BeginObject(0).Format(kFormat);
    kFile.Bytes().U32(NULL_LINK).U32(static_cast<std::uint32_t>(kLevels.size()));
    kFile.Bytes().U32(NiPixelData::ComputePixelStride(kFormat));
    for (const StoredLevel& kLevel : kLevels) {
        kFile.Bytes().U32(kLevel.m_uiWidth).U32(kLevel.m_uiHeight).U32(kLevel.m_uiOffset);
    }
    kFile.Bytes().U32(uiFaceSize).U32(1);
    const Bytes kZeros(uiFaceSize, 0);
    kFile.Bytes().Bytes(kZeros.data(), kZeros.size());
    NiObjectStream kStream;
    if (!kFile.Load(kStream)) {
        return nullptr;
    }
    return NiDynamicCast<NiPixelData>(kStream.GetObjectAt(0));
}

// Runs the core library for each test with a converter of the test's own, and checks that no
// object outlives the test.
class ConverterTest : public CoreLibraryTest {
protected:
    // The converter goes before the leak check: its scene-file reader keeps what it read last.
    void SetUp() override {
        CoreLibraryTest::SetUp();
        m_spConverter = new NiFullImageConverter;
    }
    void TearDown() override {
        m_spConverter = nullptr;
        CoreLibraryTest::TearDown();
    }

    NiFullImageConverterPtr m_spConverter;
};
