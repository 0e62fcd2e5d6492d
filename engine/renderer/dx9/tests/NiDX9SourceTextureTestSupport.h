#pragma once

// What the source-texture tests share: a renderer on a chosen machine with the full image
// converter (and the PNG reader) installed, a temporary data folder, image builders and
// read-backs of a Direct3D texture's levels.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/image/NiImageConverter.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiPngImageReader.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9SourceTextureData.h"
#include "engine/renderer/dx9/tests/NiDX9EnumerationTestSupport.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "platform/d3d9/CallLog.h"
#include "platform/d3d9/LayerSettings.h"
#include "platform/d3d9/SystemDescription.h"
#include "testkit/TempFolder.h"

namespace ni_dx9_test {

// SourceWindow
//   The window handle the renderers draw into.
inline HWND SourceWindow() {
    static int iWindow = 0;
    return &iWindow;
}

// PatternByte
//   A byte of a test image that differs between neighbouring pixels, rows and channels.
inline std::uint8_t PatternByte(std::uint32_t uiX, std::uint32_t uiY, std::uint32_t uiChannel,
                                std::uint32_t uiSeed = 0) {
    return static_cast<std::uint8_t>(uiX * 7u + uiY * 13u + uiChannel * 29u + uiSeed * 31u + 1u);
}

// FillPattern
//   Fills every level of every face of an image with pattern bytes.
inline void FillPattern(NiPixelData& kImage, std::uint32_t uiSeed = 0) {
    for (std::uint32_t uiFace = 0; uiFace < kImage.GetFaces(); uiFace++) {
        for (std::uint32_t uiLevel = 0; uiLevel < kImage.GetMipmapLevels(); uiLevel++) {
            std::uint8_t* pucPixels = kImage.GetPixels(uiLevel, uiFace);
            const std::uint32_t uiBytes = kImage.GetSizeInBytes(uiLevel);
            for (std::uint32_t ui = 0; ui < uiBytes; ui++) {
                pucPixels[ui] = PatternByte(ui, uiLevel, uiFace, uiSeed);
            }
        }
    }
}

// MakeImage
//   A pattern image of that size, format, levels and faces.
inline NiPixelDataPtr MakeImage(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                const NiPixelFormat& kFormat, std::uint32_t uiLevels = 1,
                                std::uint32_t uiFaces = 1, std::uint32_t uiSeed = 0) {
    NiPixelDataPtr spImage = new NiPixelData(uiWidth, uiHeight, kFormat, uiLevels, uiFaces);
    FillPattern(*spImage, uiSeed);
    return spImage;
}

// LevelRows
//   One level of a face of a Direct3D texture (plain or cube) read row by row: uiRowBytes of
//   each of uiRows rows; the pitch the lock gave comes back in iPitch. Empty when the lock
//   fails.
inline std::vector<std::uint8_t> LevelRows(IDirect3DBaseTexture9* pkTexture, std::uint32_t uiLevel,
                                           std::uint32_t uiRowBytes, std::uint32_t uiRows,
                                           std::int32_t& iPitch, std::uint32_t uiFace = 0) {
    D3DLOCKED_RECT kLocked{};
    HRESULT hResult = E_FAIL;
    if (pkTexture->GetType() == D3DRTYPE_CUBETEXTURE) {
        hResult = static_cast<IDirect3DCubeTexture9*>(pkTexture)->LockRect(
            static_cast<D3DCUBEMAP_FACES>(uiFace), uiLevel, &kLocked, nullptr, D3DLOCK_READONLY);
    } else {
        hResult = static_cast<IDirect3DTexture9*>(pkTexture)->LockRect(uiLevel, &kLocked, nullptr,
                                                                       D3DLOCK_READONLY);
    }
    if (FAILED(hResult)) {
        return {};
    }
    iPitch = kLocked.Pitch;
    std::vector<std::uint8_t> kBytes;
    const auto* pucBits = static_cast<const std::uint8_t*>(kLocked.pBits);
    for (std::uint32_t uiRow = 0; uiRow < uiRows; uiRow++) {
        const std::uint8_t* pucRow = pucBits + static_cast<std::ptrdiff_t>(uiRow) * kLocked.Pitch;
        kBytes.insert(kBytes.end(), pucRow, pucRow + uiRowBytes);
    }
    if (pkTexture->GetType() == D3DRTYPE_CUBETEXTURE) {
        static_cast<IDirect3DCubeTexture9*>(pkTexture)->UnlockRect(
            static_cast<D3DCUBEMAP_FACES>(uiFace), uiLevel);
    } else {
        static_cast<IDirect3DTexture9*>(pkTexture)->UnlockRect(uiLevel);
    }
    return kBytes;
}

// RowLayout
//   The bytes per row and the rows of one level of the image as the device holds them (rows
//   of 4 x 4 blocks for block-compressed images).
inline std::pair<std::uint32_t, std::uint32_t> RowLayout(const NiPixelData& kImage,
                                                         std::uint32_t uiLevel) {
    const std::uint32_t uiFormat = kImage.GetPixelFormat().GetFormat();
    const std::uint32_t uiWidth = kImage.GetWidth(uiLevel);
    const std::uint32_t uiHeight = kImage.GetHeight(uiLevel);
    if (uiFormat >= NiPixelFormat::FORMAT_DXT1 && uiFormat <= NiPixelFormat::FORMAT_DXT5) {
        const std::uint32_t uiBlock = uiFormat == NiPixelFormat::FORMAT_DXT1 ? 8u : 16u;
        return {(uiWidth + 3) / 4 * uiBlock, (uiHeight + 3) / 4};
    }
    return {uiWidth * kImage.GetPixelStride(), uiHeight};
}

// LevelBytes
//   The bytes of one level of a face of an image.
inline std::vector<std::uint8_t> LevelBytes(const NiPixelData& kImage, std::uint32_t uiLevel,
                                            std::uint32_t uiFace = 0) {
    const std::uint8_t* pucPixels = kImage.GetPixels(uiLevel, uiFace);
    return std::vector<std::uint8_t>(pucPixels, pucPixels + kImage.GetSizeInBytes(uiLevel));
}

class SourceTextureTest : public EnumerationTest {
protected:
    void SetUp() override {
        EnumerationTest::SetUp();
        m_spPreviousConverter = NiImageConverter::GetInstance();
        m_spConverter = new NiFullImageConverter;
        m_spConverter->AddReader(std::make_unique<NiPngImageReader>());
        NiImageConverter::SetImageConverter(m_spConverter);
        ASSERT_TRUE(m_kFolder.IsValid());
    }

    void TearDown() override {
        d3d9::Calls().StopAllFailures();
        if (m_spRenderer) {
            m_spRenderer->SetMipmapSkipLevel(0);
        }
        NiTexture::SetMipmapByDefault(false);
        m_spRenderer = nullptr;
        NiImageConverter::SetImageConverter(m_spPreviousConverter);
        m_spPreviousConverter = nullptr;
        m_spConverter = nullptr;
        EnumerationTest::TearDown();
    }

    // MakeRenderer
    //   A windowed 800 x 600 renderer on the machine described so, with pitches wider than a
    //   row by uiPadding bytes; recording on once it exists.
    NiDX9Renderer* MakeRenderer(d3d9::SystemDescription kSystem = d3d9::DefaultSystemDescription(),
                                UINT uiPadding = 12) {
        if (m_bRendererMade) {
            // The machine is read when the library starts Direct3D.
            m_spRenderer = nullptr;
            NiDX9RendererShutdown();
            NiDX9RendererInit();
        }
        m_bRendererMade = true;
        d3d9::SetSystemDescription(std::move(kSystem));
        d3d9::SetPitchPadding(uiPadding);
        m_spRenderer = NiDX9Renderer::Create(800, 600, 0, SourceWindow(), SourceWindow());
        EXPECT_TRUE(m_spRenderer);
        d3d9::Calls().Clear();
        d3d9::Calls().SetRecording(true);
        return m_spRenderer;
    }

    // TextureCaps
    //   The default machine with its texture caps' size bits replaced: POW2 and
    //   NONPOW2CONDITIONAL as given.
    static d3d9::SystemDescription TextureCaps(bool bPow2, bool bConditional) {
        d3d9::SystemDescription kSystem = d3d9::DefaultSystemDescription();
        DWORD& uiCaps = kSystem.Adapters[0].Hal.Caps.TextureCaps;
        uiCaps &= ~static_cast<DWORD>(D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_NONPOW2CONDITIONAL);
        uiCaps |= (bPow2 ? D3DPTEXTURECAPS_POW2 : 0u) |
                  (bConditional ? D3DPTEXTURECAPS_NONPOW2CONDITIONAL : 0u);
        return kSystem;
    }

    // WriteFile
    //   The absolute path of a new file of the folder holding those bytes.
    std::string WriteFile(const std::string& kName, const std::string& kBytes) {
        EXPECT_TRUE(m_kFolder.WriteFile(kName, kBytes));
        return m_kFolder.PathOf(kName);
    }

    // SourceData
    //   A texture's renderer data as source data; null for none or another kind.
    static NiDX9SourceTextureData* SourceData(const NiTexture* pkTexture) {
        auto* pkData = dynamic_cast<NiDX9TextureData*>(pkTexture->GetRendererData());
        return pkData ? pkData->GetAsSourceTexture() : nullptr;
    }

    // ExpectLevelsEqual
    //   Every level of a face of the image, from uiFirst on, equals the matching device level,
    //   read row by row through a pitch wider than the row.
    static void ExpectLevelsEqual(IDirect3DBaseTexture9* pkTexture, const NiPixelData& kImage,
                                  std::uint32_t uiFirst = 0, std::uint32_t uiFace = 0) {
        ASSERT_NE(pkTexture, nullptr);
        ASSERT_EQ(pkTexture->GetLevelCount() + uiFirst, kImage.GetMipmapLevels());
        for (std::uint32_t uiLevel = 0; uiLevel < pkTexture->GetLevelCount(); uiLevel++) {
            const auto [uiRowBytes, uiRows] = RowLayout(kImage, uiFirst + uiLevel);
            std::int32_t iPitch = 0;
            const std::vector<std::uint8_t> kDevice =
                LevelRows(pkTexture, uiLevel, uiRowBytes, uiRows, iPitch, uiFace);
            EXPECT_GT(static_cast<std::uint32_t>(iPitch), uiRowBytes) << "level " << uiLevel;
            EXPECT_EQ(kDevice, LevelBytes(kImage, uiFirst + uiLevel, uiFace))
                << "level " << uiLevel << " face " << uiFace;
        }
    }

    NiDX9RendererPtr m_spRenderer;
    bool m_bRendererMade = false;
    NiFullImageConverterPtr m_spConverter;
    NiImageConverterPtr m_spPreviousConverter;
    TempFolder m_kFolder;
};

} // namespace ni_dx9_test
