// The clipped quad drawn through the Direct3D 9 device and read back: only the pixels of its
// clip rectangle, at the quad's place on the screen, are drawn.

#include <gtest/gtest.h>

#include <cstdint>

#include "client/services/tests/HeadlessRenderer.h"
#include "client/ui/KtScreenQuad.h"
#include "client/ui/KtUiCamera.h"
#include "client/ui/KtUiQuad.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "engine/renderer/dx9/NiDX92DBufferData.h"
#include "platform/d3d9/tests/PixelTestSupport.h"

namespace {

class KtUiQuadDeviceTest : public HeadlessRendererTest {
protected:
    void TearDown() override {
        // The clip camera belongs to the class, not to one quad, so it would outlast the test. It
        // is cleared while the renderer still exists.
        KtUiQuad::SetClipCamera(nullptr);
        HeadlessRendererTest::TearDown();
    }

    // DrawAndRead
    //   Draws the quad through the camera on a blue screen and reads the back buffer.
    void DrawAndRead(KtUiCamera* pkCamera, KtUiQuad* pkQuad, d3d9test::RgbaImage& kImage) {
        // Set before CLEAR_ALL, which fills the target with it. Blue has no green in it, so an
        // undrawn pixel cannot pass as part of the quad.
        m_spRenderer->SetBackgroundColor(NiColorRGBA(0.0f, 0.0f, 1.0f, 1.0f));
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
        // RenderImmediate draws the quad directly, without a culling pass, so the camera has to be
        // set by hand first.
        m_spRenderer->SetCameraData(pkCamera);
        pkQuad->RenderImmediate(m_spRenderer);
        ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
        NiDX92DBufferData* pkData =
            NiDX92DBufferData::FromBuffer(m_spRenderer->GetDefaultBackBuffer());
        ASSERT_NE(pkData, nullptr);
        // Read before DisplayFrame, because Direct3D 9 need not keep the back buffer's contents
        // once it has been presented.
        ASSERT_TRUE(
            d3d9test::ReadTarget(m_spRenderer->GetD3DDevice(), pkData->GetSurface(), kImage));
        ASSERT_TRUE(m_spRenderer->EndFrame());
        ASSERT_TRUE(m_spRenderer->DisplayFrame());
    }
};

bool IsGreen(const d3d9test::RgbaImage& kImage, UINT uiX, UINT uiY) {
    const std::uint8_t* pucPixel = kImage.At(uiX, uiY);
    // Leaves a few steps of rounding in each channel; alpha is not looked at.
    return pucPixel[0] < 8 && pucPixel[1] > 247 && pucPixel[2] < 8;
}

TEST_F(KtUiQuadDeviceTest, AClippedQuadDrawsOnlyInsideItsRectangle) {
    // The renderer has to exist before the camera, which takes its screen size from it.
    MakeRenderer();
    NiRefPtr<KtUiCamera> spCamera = new KtUiCamera;
    KtUiQuad::SetClipCamera(spCamera);

    // A green 64 x 64 quad at (10, 30) of the UI root, clipped to its (0, 0, 20, 10).
    NiRefPtr<NiScreenElementsData> spData = KtScreenQuad::CreateRectQuad(64, 64);
    spData->SetColors(0, NiColorRGBA(0.0f, 1.0f, 0.0f, 1.0f));
    NiRefPtr<KtUiQuad> spQuad = new KtUiQuad(spData);
    NiRefPtr<NiVertexColorProperty> spColors = new NiVertexColorProperty;
    // The vertex colours stand in for the emissive colour; otherwise the white emittance of the
    // root's material would hide the green.
    spColors->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    spColors->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    spQuad->AttachPropertyRef(spColors);
    const std::int32_t aiRect[4] = {0, 0, 20, 10};
    spQuad->SetClipRect(aiRect);
    spQuad->SetClip(true);
    spQuad->SetTranslate(10.0f, 30.0f, 10.0f);
    NiNode* pkRoot = spCamera->GetUiRoot();
    pkRoot->AttachChild(spQuad);
    pkRoot->Update(0.0f);
    // The quad draws with the properties collected from the root down, so this must come after the
    // quad and its own property are attached.
    pkRoot->UpdateProperties();
    pkRoot->UpdateEffects();

    d3d9test::RgbaImage kImage;
    DrawAndRead(spCamera, spQuad, kImage);
    // A fatal failure in DrawAndRead returns from that helper alone. The image would still be
    // empty, and this stops the test before a pixel is read.
    ASSERT_EQ(kImage.Width, 64u);
    // The clip rectangle moves with the quad, so columns 10 to 29 and rows 30 to 39 are green.
    // (29, 39) is the last pixel inside and (30, 35) the first beyond the right edge. (50, 35) and
    // (40, 50) lie on the quad itself but outside the clip.
    const struct {
        UINT uiX;
        UINT uiY;
        bool bGreen;
    } akPixels[] = {{10, 30, true},  {29, 39, true},  {20, 35, true},
                    {9, 35, false},  {30, 35, false}, {50, 35, false},
                    {20, 29, false}, {20, 40, false}, {40, 50, false}};
    for (const auto& kPixel : akPixels) {
        EXPECT_EQ(IsGreen(kImage, kPixel.uiX, kPixel.uiY), kPixel.bGreen)
            << "pixel (" << kPixel.uiX << ", " << kPixel.uiY << ")";
    }

    // Unclipped, the quad covers the screen from its place on.
    spQuad->SetClip(false);
    DrawAndRead(spCamera, spQuad, kImage);
    EXPECT_TRUE(IsGreen(kImage, 30, 35));
    // From x = 10 a quad 64 wide reaches past the 64-pixel screen, so its last column is covered
    // too.
    EXPECT_TRUE(IsGreen(kImage, 63, 63));
    EXPECT_FALSE(IsGreen(kImage, 9, 35));
    EXPECT_FALSE(IsGreen(kImage, 20, 29));
}

TEST_F(KtUiQuadDeviceTest, ASolidTextureMadeWithTheRendererHasADeviceTexture) {
    MakeRenderer();
    // The texture is never drawn here: making it while a renderer exists is enough to give it a
    // device texture.
    NiRefPtr<NiSourceTexture> spTexture = KtScreenQuad::CreateSolidTexture(255, 0, 0, 255);
    ASSERT_NE(spTexture, nullptr);
    EXPECT_NE(KtScreenQuad::GetDeviceTexture(spTexture), nullptr);
}

} // namespace
