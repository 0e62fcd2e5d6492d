// The blind overlay drawn on the headless Direct3D 9 device over a scene of four upright colour
// bars (red, green, blue, white from the left), with the sample data's "BlindEffect.dds":
// early, when the view is nearly dark ("blind_overlay_early"), and late, when it has mostly
// cleared and the picture has widened past the screen ("blind_overlay_late"), against reviewed
// reference pictures (ZORVIK_UPDATE_REFERENCES=1 rewrites them). An overlay without a quad
// leaves the scene as it is.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "client/services/tests/HeadlessRenderer.h"
#include "client/world/effects/BlindOverlay.h"
#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/geometry/NiScreenElementsData.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "engine/renderer/dx9/NiDX92DBufferData.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleEffects.h"

namespace {

constexpr unsigned int kWidth = 256;
constexpr unsigned int kHeight = 192;

// The scene's bars, left to right.
constexpr float kBars[4][3] = {
    {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f}};

class BlindOverlayPicture : public HeadlessRendererTest {
protected:
    void SetUp() override {
        HeadlessRendererTest::SetUp();
        ASSERT_TRUE(m_kFolder.IsValid());
        std::string kError;
        ASSERT_TRUE(WriteSampleEffects(m_kFolder.Path(), kError)) << kError;
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        m_spPreviousConverter = NiImageConverter::GetInstance();
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
        MakeRenderer(kWidth, kHeight);
        BuildScene();
        m_spOverlay = new BlindOverlay;
    }

    void TearDown() override {
        m_spOverlay = nullptr;
        m_spScene = nullptr;
        NiImageConverter::SetImageConverter(m_spPreviousConverter);
        m_spPreviousConverter = nullptr;
        InitClientDirectories();
        HeadlessRendererTest::TearDown();
    }

    // BuildScene
    //   The four bars, each a quarter of the screen wide and as high as it, unlit.
    void BuildScene() {
        NiRefPtr<NiScreenElementsData> spData =
            new NiScreenElementsData(false, true, 1, 4, 1, 16, 4, 8, 4);
        for (int i = 0; i < 4; i++) {
            const int iPolygon = spData->Insert(4);
            spData->SetRectangle(iPolygon, 0.25f * static_cast<float>(i), 0.0f, 0.25f, 1.0f);
            spData->SetColors(iPolygon, NiColorRGBA(kBars[i][0], kBars[i][1], kBars[i][2], 1.0f));
        }
        spData->UpdateBound();
        m_spScene = new NiScreenElements(spData);
        NiRefPtr<NiVertexColorProperty> spColours = new NiVertexColorProperty;
        spColours->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
        spColours->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
        m_spScene->AttachPropertyRef(spColours);
        m_spScene->UpdateProperties();
        m_spScene->Update(0.0f);
    }

    // DrawAndRead
    //   One frame: the bars, then the overlay; the back buffer read before the frame ends.
    void DrawAndRead(d3d9test::RgbaImage& kImage) {
        m_spRenderer->SetBackgroundColor(NiColorRGBA(0.5f, 0.5f, 0.5f, 1.0f));
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
        m_spRenderer->SetScreenSpaceCameraData(nullptr);
        m_spScene->Draw(m_spRenderer);
        m_spOverlay->Render(m_spRenderer);
        ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
        NiDX92DBufferData* pkData =
            NiDX92DBufferData::FromBuffer(m_spRenderer->GetDefaultBackBuffer());
        ASSERT_NE(pkData, nullptr);
        ASSERT_TRUE(
            d3d9test::ReadTarget(m_spRenderer->GetD3DDevice(), pkData->GetSurface(), kImage));
        ASSERT_TRUE(m_spRenderer->EndFrame());
        ASSERT_TRUE(m_spRenderer->DisplayFrame());
        ASSERT_EQ(kImage.Width, kWidth);
        ASSERT_EQ(kImage.Height, kHeight);
    }

    struct Spot {
        const char* m_pcWhat;
        UINT m_uiX;
        UINT m_uiY;
        int m_aiRgb[3];
    };

    // ExpectSpots
    //   Each spot's colour within 3 of 255.
    static void ExpectSpots(const d3d9test::RgbaImage& kImage, const Spot* pkSpots,
                            std::size_t uiCount) {
        for (std::size_t i = 0; i < uiCount; i++) {
            const std::uint8_t* pucPixel = kImage.At(pkSpots[i].m_uiX, pkSpots[i].m_uiY);
            for (int c = 0; c < 3; c++) {
                EXPECT_NEAR(pucPixel[c], pkSpots[i].m_aiRgb[c], 3)
                    << pkSpots[i].m_pcWhat << " channel " << c;
            }
        }
    }

    TempFolder m_kFolder;
    NiRefPtr<NiImageConverter> m_spPreviousConverter;
    NiRefPtr<NiScreenElements> m_spScene;
    BlindOverlayPtr m_spOverlay;
};

TEST_F(BlindOverlayPicture, WithoutAQuadTheSceneStaysAsItIs) {
    // Never started, and started with nothing left and gone off at its first update.
    for (int iStep = 0; iStep < 2; iStep++) {
        SCOPED_TRACE(iStep);
        if (iStep == 1) {
            m_spOverlay->Start(0.0f, 5.0f);
            m_spOverlay->Update(1.0f);
            ASSERT_EQ(m_spOverlay->GetQuad(), nullptr);
        }
        d3d9test::RgbaImage kImage;
        DrawAndRead(kImage);
        for (UINT y = 0; y < kHeight; y += 7) {
            for (UINT x = 0; x < kWidth; x += 5) {
                const float* pfBar = kBars[x / (kWidth / 4)];
                const std::uint8_t* pucPixel = kImage.At(x, y);
                for (int c = 0; c < 3; c++) {
                    ASSERT_EQ(pucPixel[c], static_cast<std::uint8_t>(pfBar[c] * 255.0f))
                        << x << ", " << y << " channel " << c;
                }
            }
        }
    }
}

// Early: started for 10 s of 10 s and updated once, alpha 0.1. The clamped edges of the
// texture (alpha 64 of 255) cover most of the screen and let 0.1 x 0.25 of the bars through;
// its clear middle, from 0.4 to 0.6 of the width and 0.29 to 0.71 of the height, 0.1 of them.
TEST_F(BlindOverlayPicture, EarlyTheViewIsNearlyDark) {
    m_spOverlay->Start(10.0f, 10.0f);
    m_spOverlay->Update(3.0f);
    d3d9test::RgbaImage kImage;
    DrawAndRead(kImage);
    const Spot akSpots[] = {
        {"red bar, top left", 10, 10, {6, 0, 0}},
        {"white bar, bottom right", 245, 180, {6, 6, 6}},
        {"green bar by the middle", 120, 96, {0, 26, 0}},
        {"blue bar by the middle", 136, 96, {0, 0, 26}},
        {"green bar above the middle", 120, 20, {0, 6, 0}},
    };
    ExpectSpots(kImage, akSpots, std::size(akSpots));
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "blind_overlay_early"));
}

// Late: 1 s of 10 s left, then 0.9 s: alpha 10.1 / 11 and the quad grown twice, to (-0.526,
// -0.239) of 2.051 x 1.478 screens, so the clear middle covers the middle third of the width.
TEST_F(BlindOverlayPicture, LateTheViewHasMostlyCleared) {
    m_spOverlay->Start(10.0f, 10.0f);
    m_spOverlay->Update(20.0f);
    m_spOverlay->Update(29.0f);
    m_spOverlay->Update(29.1f);
    d3d9test::RgbaImage kImage;
    DrawAndRead(kImage);
    const Spot akSpots[] = {
        {"green bar by the middle", 120, 96, {0, 234, 0}},
        {"blue bar by the middle", 136, 96, {0, 0, 234}},
        {"red bar, top left", 2, 2, {59, 0, 0}},
    };
    ExpectSpots(kImage, akSpots, std::size(akSpots));
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "blind_overlay_late"));
}

} // namespace
