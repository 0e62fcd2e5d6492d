// The world's loading screen at 37 % on the headless Direct3D 9 device: a meadow picture the
// test writes as the map's PNG loading picture over the whole screen, and the now-loading strip
// image (a TGA of eight coloured bands) along the bottom, 0.685 of the screen wide and showing
// the left 0.685 of the image, against the reviewed reference picture
// "loading_screen_meadow_strip_at_37_percent" (ZORVIK_UPDATE_REFERENCES=1 rewrites it).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/tests/HeadlessRenderer.h"
#include "client/world/World.h"
#include "client/world/tests/MapViewTestTable.h"
#include "engine/core/image/NiPngImageReader.h"
#include "engine/renderer/dx9/NiDX92DBufferData.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "testkit/ImageFileWriter.h"
#include "testkit/PngWriter.h"
#include "testkit/TempFolder.h"

namespace {

constexpr unsigned int kWidth = 256;
constexpr unsigned int kHeight = 192;

// The strip image's eight bands, left to right (red, green, blue).
constexpr std::uint8_t kBands[8][3] = {{200, 40, 40},  {220, 120, 30}, {230, 200, 40},
                                       {60, 180, 60},  {40, 160, 200}, {50, 70, 200},
                                       {140, 60, 190}, {240, 240, 240}};

// MeadowPng
//   A 64 x 48 meadow: a sky growing lighter towards the horizon, grass below it and a yellow
//   sun in the upper right.
std::string MeadowPng() {
    PngWriteOptions kOptions;
    kOptions.width = 64;
    kOptions.height = 48;
    kOptions.colorType = 2;
    for (std::uint32_t uiY = 0; uiY < kOptions.height; uiY++) {
        std::vector<std::uint8_t> kRow;
        for (std::uint32_t uiX = 0; uiX < kOptions.width; uiX++) {
            const int iDx = static_cast<int>(uiX) - 48;
            const int iDy = static_cast<int>(uiY) - 10;
            if (iDx * iDx + iDy * iDy <= 36) {
                kRow.insert(kRow.end(), {250, 220, 60});
            } else if (uiY < 28) {
                const auto ucLift = static_cast<std::uint8_t>(uiY * 4);
                kRow.insert(kRow.end(), {static_cast<std::uint8_t>(70 + ucLift),
                                         static_cast<std::uint8_t>(120 + ucLift), 230});
            } else {
                kRow.insert(kRow.end(), {50, static_cast<std::uint8_t>(140 - (uiY - 28) * 2), 40});
            }
        }
        kOptions.rows.push_back(kRow);
    }
    std::string kBytes;
    EXPECT_TRUE(WritePng(kOptions, kBytes));
    return kBytes;
}

// StripTga
//   A 64 x 8 image of the eight bands, 8 texels each.
std::string StripTga() {
    TgaWriteOptions kOptions;
    kOptions.width = 64;
    kOptions.height = 8;
    for (std::uint32_t uiY = 0; uiY < 8; uiY++) {
        for (std::uint32_t uiX = 0; uiX < 64; uiX++) {
            const std::uint8_t* pucBand = kBands[uiX / 8];
            kOptions.pixels.insert(kOptions.pixels.end(), {pucBand[2], pucBand[1], pucBand[0]});
        }
    }
    return WriteTga(kOptions);
}

class LoadingScreenPicture : public HeadlessRendererTest {
protected:
    void SetUp() override {
        HeadlessRendererTest::SetUp();
        ASSERT_TRUE(m_kFolder.IsValid());
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        m_spPreviousConverter = NiImageConverter::GetInstance();
        auto* pkConverter = new NiFullImageConverter;
        pkConverter->AddReader(std::make_unique<NiPngImageReader>());
        NiImageConverter::SetImageConverter(pkConverter);
        ASSERT_TRUE(LoadMapViewOf(
            m_kFolder, {{0, "Default", "", 0, "Default"}, {1, "Field02", "", 0, "Meadow"}}));
        ASSERT_TRUE(m_kFolder.WriteFile("ResMenu/Loading/Meadow.png", MeadowPng()));
        ASSERT_TRUE(m_kFolder.WriteFile("ResMenu/loading/NowLoadingTextColor.tga", StripTga()));
        World::GetInstance().SetCurrentMapName(Name12("Field02"));
        MakeRenderer(kWidth, kHeight);
    }

    void TearDown() override {
        World::GetInstance().SetCurrentMapName(Name12("nonMap"));
        MapViewInfoHolder::ReleaseInstance();
        NiImageConverter::SetImageConverter(m_spPreviousConverter);
        m_spPreviousConverter = nullptr;
        InitClientDirectories();
        HeadlessRendererTest::TearDown();
    }

    TempFolder m_kFolder;
    NiRefPtr<NiImageConverter> m_spPreviousConverter;
};

TEST_F(LoadingScreenPicture, ThirtySevenPercentShowsTheMeadowAndTheStripsLeftPart) {
    const std::uint32_t uiFrames = m_spRenderer->GetFrameCounter();
    World::GetInstance().DrawLoadingProgress(37);
    EXPECT_EQ(m_spRenderer->GetFrameCounter(), uiFrames + 1);

    // The back buffer keeps the frame it presented.
    NiDX92DBufferData* pkData = NiDX92DBufferData::FromBuffer(m_spRenderer->GetDefaultBackBuffer());
    ASSERT_NE(pkData, nullptr);
    d3d9test::RgbaImage kImage;
    ASSERT_TRUE(d3d9test::ReadTarget(m_spRenderer->GetD3DDevice(), pkData->GetSurface(), kImage));
    ASSERT_EQ(kImage.Width, kWidth);

    // The strip: 0.685 x 256 = 175 pixels from the left, from 0.879 x 192 = 169 down to the
    // bottom; its 175 pixels show 0.685 of the image, 43.8 of its 64 texels, so the bands are
    // 8 / 43.8 x 175 = 32 pixels wide and the sixth (blue) one ends it.
    const struct {
        const char* m_pcWhat;
        std::uint32_t m_uiX;
        std::uint32_t m_uiY;
        int m_aiRgb[3];
    } akSpots[] = {
        {"first band", 16, 180, {200, 40, 40}},
        {"third band", 80, 180, {230, 200, 40}},
        {"fifth band", 144, 180, {40, 160, 200}},
        {"sixth band at the strip's end", 172, 180, {50, 70, 200}},
        {"grass right of the strip", 200, 180, {50, 106, 40}},
        {"grass above the strip", 100, 164, {50, 110, 40}},
        {"sky", 20, 8, {78, 128, 230}},
        {"sun", 192, 40, {250, 220, 60}},
    };
    for (const auto& kSpot : akSpots) {
        const std::uint8_t* pucPixel = kImage.At(kSpot.m_uiX, kSpot.m_uiY);
        for (int c = 0; c < 3; c++) {
            EXPECT_NEAR(pucPixel[c], kSpot.m_aiRgb[c], 12) << kSpot.m_pcWhat << " channel " << c;
        }
    }
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "loading_screen_meadow_strip_at_37_percent"));
}

} // namespace
