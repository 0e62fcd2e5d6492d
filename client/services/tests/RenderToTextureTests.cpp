// Render to texture on the headless Direct3D 9 renderer: creation without a renderer, the
// texture sizes, the camera, the toon camera swapped during a draw and put back, and the
// pixels of a drawn picture.

#include <gtest/gtest.h>

#include <cstdint>

#include "client/services/RenderToTexture.h"
#include "client/services/ShaderStartup.h"
#include "client/services/tests/HeadlessRenderer.h"
#include "engine-ext/RdKtToonExtraData.h"
#include "engine-ext/RdKtToonRegister_v2.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "engine/renderer/dx9/NiDX92DBufferData.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "testkit/MessageBoxCapture.h"

namespace {

// ColouredSquare
//   A square of side 8 in the plane z = 0 centred on the origin, in one colour, drawn from
//   both sides.
NiNode* ColouredSquare(const NiColorRGBA& kColor) {
    NiPoint3* pkVertex = new NiPoint3[4]{NiPoint3(-4, -4, 0), NiPoint3(4, -4, 0), NiPoint3(4, 4, 0),
                                         NiPoint3(-4, 4, 0)};
    NiColorRGBA* pkColor = new NiColorRGBA[4]{kColor, kColor, kColor, kColor};
    // Two triangles make the square and the same two follow with reversed winding, so the square
    // shows whichever way the camera looks at it and whichever side is culled. That gives four
    // triangles and twelve indices.
    std::uint16_t* pusTriangles = new std::uint16_t[12]{0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
    NiTriShape* pkShape = new NiTriShape(
        new NiTriShapeData(4, pkVertex, nullptr, pkColor, nullptr, 0, 0, 4, pusTriangles));
    NiVertexColorProperty* pkColors = new NiVertexColorProperty;
    // The vertex colours feed the emissive term and lighting uses that term alone, so the square
    // appears in its exact colour although the scene has no light.
    pkColors->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    pkColors->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    pkShape->AttachPropertyRef(pkColors);
    NiNode* pkRoot = new NiNode;
    pkRoot->AttachChild(pkShape);
    // World transforms, property state and effect state are worked out here, because a scene must
    // have them up to date before it is culled and drawn.
    pkRoot->Update(0.0f);
    pkRoot->UpdateProperties();
    pkRoot->UpdateEffects();
    return pkRoot;
}

class RenderToTextureTest : public HeadlessRendererTest {
protected:
    // This runs after each test, including those that never started the shaders and the drawing
    // test, which has already released them, so ReleaseShaders must accept having nothing to
    // release.
    void TearDown() override {
        ReleaseShaders();
        HeadlessRendererTest::TearDown();
    }

    // StartToonSettings
    //   The toon settings of the shader start-up, their camera the given one.
    void StartToonSettings(NiCamera* pkCamera) {
        // The capture lasts until this function returns, so it covers the shader start-up and
        // nothing after it.
        MessageBoxCapture kBoxes(1);
        ASSERT_TRUE(InitShaders(pkCamera));
    }
};

TEST_F(RenderToTextureTest, WithoutARendererThereIsNoObjectAndNoLeak) {
    // MakeRenderer is not called here. Equal counts before and after show that the refused
    // creation left no reference-counted object behind.
    const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
    EXPECT_EQ(RenderToTexture::Create(nullptr, 5), nullptr);
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);
}

TEST_F(RenderToTextureTest, ExponentsGiveSquareTexturesAndTheCameraIsSetUp) {
    MakeRenderer();
    // Counted after the renderer exists, so that its own objects belong to the baseline. Each
    // picture dies at the end of its loop pass, before the count is compared.
    const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
    const struct {
        std::uint32_t uiExponent;
        std::uint32_t uiSide;
    } akCases[] = {{5, 32}, {8, 256}};
    for (const auto& kCase : akCases) {
        std::unique_ptr<RenderToTexture> spPicture =
            RenderToTexture::Create(m_spRenderer, kCase.uiExponent);
        ASSERT_NE(spPicture, nullptr);
        ASSERT_NE(spPicture->GetTexture(), nullptr);
        EXPECT_EQ(spPicture->GetTexture()->GetWidth(), kCase.uiSide);
        EXPECT_EQ(spPicture->GetTexture()->GetHeight(), kCase.uiSide);
        ASSERT_NE(spPicture->GetTargetGroup(), nullptr);
        // The target group draws straight into the texture's own buffer, so no copy is needed
        // after a render.
        EXPECT_EQ(spPicture->GetTargetGroup()->GetBuffer(0), spPicture->GetTexture()->GetBuffer());
        EXPECT_NE(spPicture->GetTargetGroup()->GetDepthStencilBuffer(), nullptr);
        EXPECT_EQ(spPicture->GetRenderer(), m_spRenderer);
        EXPECT_EQ(spPicture->GetVisibleArray().GetAllocatedSize(), 128u);
        EXPECT_EQ(spPicture->GetVisibleArray().GetGrowBy(), 128u);
        // The default background is opaque red.
        const NiColorRGBA& kBackground = spPicture->GetBackgroundColor();
        EXPECT_EQ(kBackground.r, 1.0f);
        EXPECT_EQ(kBackground.g, 0.0f);
        EXPECT_EQ(kBackground.b, 0.0f);
        EXPECT_EQ(kBackground.a, 1.0f);

        NiCamera* pkCamera = spPicture->GetCamera();
        ASSERT_NE(pkCamera, nullptr);
        const NiFrustum& kFrustum = pkCamera->GetViewFrustum();
        // The view is 32 units wide and high for both sizes: one unit per pixel at side 32, eight
        // pixels per unit at side 256.
        EXPECT_EQ(kFrustum.m_fLeft, -15.5f);
        EXPECT_EQ(kFrustum.m_fRight, 16.5f);
        EXPECT_EQ(kFrustum.m_fTop, 15.5f);
        EXPECT_EQ(kFrustum.m_fBottom, -16.5f);
        EXPECT_EQ(kFrustum.m_fFar, 10000.0f);
        EXPECT_TRUE(kFrustum.GetOrtho());
        // The camera stands at z = -100 and looks along +z with its up vector along -y, so y grows
        // downwards in the picture.
        EXPECT_EQ(pkCamera->GetWorldTranslate().z, -100.0f);
        EXPECT_NEAR(pkCamera->GetWorldDirection().z, 1.0f, 1e-6f);
        EXPECT_NEAR(pkCamera->GetWorldUpVector().y, -1.0f, 1e-6f);
    }
    // Everything the objects made went with them.
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);
}

TEST_F(RenderToTextureTest, WithoutASceneNothingIsDrawnAndTheToonCameraStays) {
    MakeRenderer();
    NiCameraPtr spWorldCamera = new NiCamera;
    StartToonSettings(spWorldCamera);
    std::unique_ptr<RenderToTexture> spPicture = RenderToTexture::Create(m_spRenderer, 5);
    ASSERT_NE(spPicture, nullptr);
    // With no scene set, Render has to return before it opens a frame, which an unchanged frame
    // counter shows.
    const std::uint32_t uiFrames = m_spRenderer->GetFrameCounter();
    spPicture->Render();
    EXPECT_EQ(m_spRenderer->GetFrameCounter(), uiFrames);
    EXPECT_EQ(GetToonExtraData()->m_pCamera, spWorldCamera);
}

TEST_F(RenderToTextureTest, DrawsTheSceneIntoTheTextureAndPutsTheToonCameraBack) {
    MakeRenderer();
    NiCameraPtr spWorldCamera = new NiCamera;
    StartToonSettings(spWorldCamera);
    // The Direct3D 9 renderer takes toon shaders: the register makes both.
    ASSERT_NE(GetToonRegister(), nullptr);
    EXPECT_TRUE(GetToonRegister()->IsSupported());
    EXPECT_NE(GetToonRegister()->m_spAniShader, nullptr);
    EXPECT_NE(GetToonRegister()->m_spNoAniShader, nullptr);
    std::unique_ptr<RenderToTexture> spPicture = RenderToTexture::Create(m_spRenderer, 5);
    ASSERT_NE(spPicture, nullptr);
    spPicture->SetScene(ColouredSquare(NiColorRGBA(0.0f, 1.0f, 0.0f, 1.0f)));
    // Blue differs from both the green square and the default red, so a sampled pixel tells the
    // square, the cleared background and an ignored background setting apart.
    spPicture->SetBackgroundColor(NiColorRGBA(0.0f, 0.0f, 1.0f, 1.0f));
    const std::uint32_t uiFrames = m_spRenderer->GetFrameCounter();
    spPicture->Render();
    // Render runs a whole frame of its own: the counter rises by one, the renderer is outside a
    // frame again, and the toon settings point at the world camera as before.
    EXPECT_EQ(m_spRenderer->GetFrameCounter(), uiFrames + 1);
    EXPECT_EQ(m_spRenderer->GetFrameState(), NiRenderer::FRAMESTATE_OUTSIDE_FRAME);
    EXPECT_EQ(GetToonExtraData()->m_pCamera, spWorldCamera);
    EXPECT_EQ(spPicture->GetVisibleArray().GetCount(), 1u);

    NiDX92DBufferData* pkData = NiDX92DBufferData::FromBuffer(spPicture->GetTexture()->GetBuffer());
    ASSERT_NE(pkData, nullptr);
    d3d9test::RgbaImage kImage;
    ASSERT_TRUE(d3d9test::ReadTarget(m_spRenderer->GetD3DDevice(), pkData->GetSurface(), kImage));
    ASSERT_EQ(kImage.Width, 32u);
    ASSERT_EQ(kImage.Height, 32u);
    // The square covers the middle eight by eight units, one pixel each; the rest is cleared.
    const struct {
        UINT uiX;
        UINT uiY;
        std::uint8_t aucRgb[3];
    } akPixels[] = {{16, 16, {0, 255, 0}}, {13, 13, {0, 255, 0}}, {18, 18, {0, 255, 0}},
                    {1, 1, {0, 0, 255}},   {30, 2, {0, 0, 255}},  {16, 28, {0, 0, 255}},
                    {5, 16, {0, 0, 255}}};
    // The view starts at -15.5, so the edges at -4 and 4 fall at 11.5 and 19.5 pixels from the
    // left and from the top. The samples at 13 to 18 lie inside and the others outside, all clear
    // of the edges, where rounding could decide the colour.
    for (const auto& kPixel : akPixels) {
        const std::uint8_t* pucPixel = kImage.At(kPixel.uiX, kPixel.uiY);
        for (int i = 0; i < 3; i++) {
            EXPECT_NEAR(pucPixel[i], kPixel.aucRgb[i], 2)
                << "pixel (" << kPixel.uiX << ", " << kPixel.uiY << ") channel " << i;
        }
    }

    // Without toon settings the picture is drawn all the same.
    ReleaseShaders();
    spPicture->Render();
    EXPECT_EQ(m_spRenderer->GetFrameCounter(), uiFrames + 2);
}

TEST_F(RenderToTextureTest, InsideAnOpenFrameNothingIsDrawnAndTheFrameStaysOpen) {
    MakeRenderer();
    NiCameraPtr spWorldCamera = new NiCamera;
    StartToonSettings(spWorldCamera);
    std::unique_ptr<RenderToTexture> spPicture = RenderToTexture::Create(m_spRenderer, 5);
    ASSERT_NE(spPicture, nullptr);
    spPicture->SetScene(ColouredSquare(NiColorRGBA(0.0f, 1.0f, 0.0f, 1.0f)));
    // The caller's frame is already open, so Render cannot run its own and must back out without
    // touching the caller's.
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    spPicture->Render();
    EXPECT_EQ(m_spRenderer->GetFrameState(), NiRenderer::FRAMESTATE_INSIDE_FRAME);
    EXPECT_FALSE(m_spRenderer->IsTargetGroupActive());
    // An empty visible array shows that no object was gathered for drawing; the successful draw
    // above leaves one entry in it.
    EXPECT_EQ(spPicture->GetVisibleArray().GetCount(), 0u);
    EXPECT_EQ(GetToonExtraData()->m_pCamera, spWorldCamera);
    // Ending and displaying the frame must still work, as if Render had not been called.
    EXPECT_TRUE(m_spRenderer->EndFrame());
    EXPECT_TRUE(m_spRenderer->DisplayFrame());
}

TEST_F(RenderToTextureTest, ReplacingTheSceneReleasesTheOldOne) {
    MakeRenderer();
    std::unique_ptr<RenderToTexture> spPicture = RenderToTexture::Create(m_spRenderer, 5);
    ASSERT_NE(spPicture, nullptr);
    NiNodePtr spFirst = new NiNode;
    spPicture->SetScene(spFirst);
    // One reference is the test's own and one the picture's. Setting a null scene must give back
    // the second at once, not when the picture dies.
    EXPECT_EQ(spFirst->GetRefCount(), 2u);
    spPicture->SetScene(nullptr);
    EXPECT_EQ(spFirst->GetRefCount(), 1u);
    EXPECT_EQ(spPicture->GetScene(), nullptr);
}

} // namespace
