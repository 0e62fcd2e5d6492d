// The sample data's shader folder through the client's shader start-up, on the renderer of
// the headless Direct3D 9 layer: the text shader files compiled into .NSB files beside them,
// the binary shader library and the effect-file library registered without a "Shader Loading
// Error" box, and the shader factory answering each sample shader and each sample effect
// shader by name. Then geometry drawn with the high-level sample shader and with the lit
// implementation of the sample effect, each attached through the factory, against reviewed
// reference pictures kept in tests/reference (ZORVIK_UPDATE_REFERENCES=1 rewrites them), and
// with the assembly one, whose operator entry is checked by its colour.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "client/services/ShaderStartup.h"
#include "client/services/tests/HeadlessRenderer.h"
#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiColorExtraData.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiDirectionalLight.h"
#include "engine/core/scene/NiDrawScene.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/shaders/effect/NiD3DXEffectShader.h"
#include "engine/shaders/effect/NiD3DXEffectTechnique.h"
#include "engine/shaders/nsb/NSBShader.h"
#include "engine/shaders/nsb/NiBinaryShader.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "testkit/MessageBoxCapture.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleShaders.h"

namespace {

// The client's start-up on a written sample folder, with a renderer.
class SampleShadersEndToEnd : public HeadlessRendererTest {
protected:
    void SetUp() override {
        HeadlessRendererTest::SetUp();
        ASSERT_TRUE(m_kFolder.IsValid());
        std::string kError;
        ASSERT_TRUE(WriteSampleData(m_kFolder.Path(), 4, kError)) << kError;
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
        MakeRenderer();
    }

    void TearDown() override {
        m_spRoot = nullptr;
        ReleaseShaders();
        InitClientDirectories();
        HeadlessRendererTest::TearDown();
    }

    // StartShaders
    //   The client's shader start-up; the boxes it shows are kept.
    void StartShaders() { ASSERT_TRUE(InitShaders(nullptr)); }

    // Draw
    //   One frame of pkShape (under pkLight, when given) under a camera at the origin looking
    //   along +X, over a dark blue background, read back from the back buffer into kImage.
    void Draw(NiTriShape* pkShape, d3d9test::RgbaImage& kImage, NiLight* pkLight = nullptr) {
        m_spRoot = new NiNode;
        m_spRoot->AttachChild(pkShape);
        if (pkLight) {
            m_spRoot->AttachChild(pkLight);
            pkLight->AttachAffectedNode(m_spRoot);
        }
        m_spRoot->Update(0.0f);
        m_spRoot->UpdateProperties();
        m_spRoot->UpdateEffects();

        m_spRenderer->SetBackgroundColor(NiColor(0.1f, 0.1f, 0.4f));
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
        NiRefPtr<NiCamera> spCamera = new NiCamera;
        spCamera->SetViewFrustum(NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f));
        spCamera->Update(0.0f);
        NiVisibleArray kVisible;
        NiFrustumPlaneSet kCuller(&kVisible);
        NiDrawScene(spCamera, m_spRoot, kCuller);
        ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
        ASSERT_TRUE(m_spRenderer->EndFrame());
        IDirect3DSurface9* pkBack = nullptr;
        ASSERT_EQ(
            m_spRenderer->GetD3DDevice()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pkBack),
            D3D_OK);
        EXPECT_TRUE(d3d9test::ReadTarget(m_spRenderer->GetD3DDevice(), pkBack, kImage));
        pkBack->Release();
        ASSERT_TRUE(m_spRenderer->DisplayFrame());
    }

    TempFolder m_kFolder;
    MessageBoxCapture m_kBoxes{1};
    NiRefPtr<NiNode> m_spRoot;
};

TEST_F(SampleShadersEndToEnd, StartUpStoresRegistersAndAnswersEverySampleShader) {
    StartShaders();

    // Both libraries load: no "Shader Loading Error" box.
    EXPECT_TRUE(m_kBoxes.Calls().empty());

    NiShaderFactory* pkFactory = NiShaderFactory::GetInstance();
    ASSERT_TRUE(pkFactory);
    EXPECT_TRUE(pkFactory->FindLibrary("NSBShaderLib"));
    EXPECT_TRUE(pkFactory->FindLibrary("NiD3DXEffectShaderLib"));
    for (const char* pcName : kSampleShaderNames) {
        SCOPED_TRACE(pcName);
        // Stored beside its source, named after the shader.
        NSBShaderPtr spStored = new NSBShader;
        EXPECT_TRUE(spStored->LoadFromFile(
            m_kFolder.PathOf(std::string("shader/") + pcName + ".NSB").c_str()));
        EXPECT_STREQ(spStored->GetName(), pcName);

        NiShaderPtr spShader =
            pkFactory->RetrieveShader(pcName, NSBShader::ANY_IMPLEMENTATION, true);
        ASSERT_TRUE(spShader);
        EXPECT_STREQ(spShader->GetName(), pcName);
        NiBinaryShader* pkBinary = NiDynamicCast<NiBinaryShader>(spShader);
        ASSERT_TRUE(pkBinary);
        EXPECT_GE(pkBinary->GetPassCount(), 1u);
        // Asked again, the factory answers from its cache.
        EXPECT_EQ(pkFactory->RetrieveShader(pcName, NSBShader::ANY_IMPLEMENTATION, true), spShader);
    }
    EXPECT_EQ(pkFactory->RetrieveShader("samplelit", NSBShader::ANY_IMPLEMENTATION, false),
              nullptr);
}

TEST_F(SampleShadersEndToEnd, TheFactoryAnswersEverySampleEffectShader) {
    StartShaders();
    EXPECT_TRUE(m_kBoxes.Calls().empty());
    NiShaderFactory* pkFactory = NiShaderFactory::GetInstance();
    ASSERT_TRUE(pkFactory);
    for (const char* pcName : kSampleEffectShaderNames) {
        SCOPED_TRACE(pcName);
        // Any implementation: the first that validates, which reports implementation -1.
        NiShaderPtr spShader = pkFactory->RetrieveShader(pcName, 0xFFFFFFFF, true);
        ASSERT_TRUE(spShader);
        EXPECT_STREQ(spShader->GetName(), pcName);
        NiD3DXEffectShader* pkEffect = NiDynamicCast<NiD3DXEffectShader>(spShader);
        ASSERT_TRUE(pkEffect);
        EXPECT_EQ(pkEffect->GetImplementation(), 0xFFFFFFFFu);
        EXPECT_EQ(pkEffect->GetEffectImplementation(), 0u);
        EXPECT_EQ(pkFactory->RetrieveShader(pcName, 0xFFFFFFFF, true), spShader);
    }
    // The second implementation of the sample effect by its number: the pulsing technique,
    // which reads the time.
    NiD3DXEffectShader* pkPulse =
        NiDynamicCast<NiD3DXEffectShader>(pkFactory->RetrieveShader("SampleEffect", 1, true));
    ASSERT_TRUE(pkPulse);
    EXPECT_EQ(pkPulse->GetImplementation(), 1u);
    ASSERT_TRUE(pkPulse->GetTechnique());
    EXPECT_STREQ(pkPulse->GetTechnique()->GetName(), "SampleEffectPulse");
    EXPECT_TRUE(pkPulse->GetTechnique()->GetTimeParameterPresent());
    EXPECT_EQ(pkFactory->RetrieveShader("sampleeffect", 0xFFFFFFFF, false), nullptr);
}

// Quarters
//   An 8 x 8 texture of four opaque quarters: red, green, blue, yellow.
NiRefPtr<NiSourceTexture> Quarters() {
    NiRefPtr<NiPixelData> spPixels = new NiPixelData(8, 8, NiPixelFormat::RGBA32, 1);
    std::uint8_t* pucPixel = spPixels->GetPixels();
    const std::uint8_t aaucColors[4][4] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
    for (std::uint32_t uiY = 0; uiY < 8; uiY++) {
        for (std::uint32_t uiX = 0; uiX < 8; uiX++, pucPixel += 4) {
            const std::uint32_t uiQuarter = (uiY >= 4 ? 2u : 0u) + (uiX >= 4 ? 1u : 0u);
            for (int i = 0; i < 4; i++) {
                pucPixel[i] = aaucColors[uiQuarter][i];
            }
        }
    }
    NiTexture::FormatPrefs kPrefs(NiTexture::FormatPrefs::PIX_DEFAULT,
                                  NiTexture::FormatPrefs::ALPHA_DEFAULT,
                                  NiTexture::FormatPrefs::MIP_NO);
    return NiSourceTexture::CreateFromPixelData(spPixels, kPrefs);
}

// TexturedSquare
//   A square of side 6 at (10, 0, 0) facing a camera that looks along +X, white, with the
//   quarters as its base map (nearest texels, clamped).
NiRefPtr<NiTriShape> TexturedSquare() {
    NiPoint3* pkVertex = new NiPoint3[4]{NiPoint3(0, -3, -3), NiPoint3(0, -3, 3), NiPoint3(0, 3, 3),
                                         NiPoint3(0, 3, -3)};
    const NiColorRGBA kWhite(1, 1, 1, 1);
    NiColorRGBA* pkColor = new NiColorRGBA[4]{kWhite, kWhite, kWhite, kWhite};
    NiPoint2* pkUV =
        new NiPoint2[4]{NiPoint2(0, 1), NiPoint2(1, 1), NiPoint2(1, 0), NiPoint2(0, 0)};
    std::uint16_t* pusTriangles = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
    NiRefPtr<NiTriShape> spShape = new NiTriShape(
        new NiTriShapeData(4, pkVertex, nullptr, pkColor, pkUV, 1, 0, 2, pusTriangles));
    spShape->SetTranslate(NiPoint3(10, 0, 0));
    NiTexturingProperty* pkTexturing = new NiTexturingProperty;
    pkTexturing->SetBaseMap(new NiTexturingProperty::Map(
        Quarters(), 0, NiTexturingProperty::CLAMP_S_CLAMP_T, NiTexturingProperty::FILTER_NEAREST));
    spShape->AttachPropertyRef(pkTexturing);
    return spShape;
}

// LitSquare
//   The textured square with normals facing the camera.
NiRefPtr<NiTriShape> LitSquare() {
    NiPoint3* pkVertex = new NiPoint3[4]{NiPoint3(0, -3, -3), NiPoint3(0, -3, 3), NiPoint3(0, 3, 3),
                                         NiPoint3(0, 3, -3)};
    const NiPoint3 kFacing(-1, 0, 0);
    NiPoint3* pkNormal = new NiPoint3[4]{kFacing, kFacing, kFacing, kFacing};
    NiPoint2* pkUV =
        new NiPoint2[4]{NiPoint2(0, 1), NiPoint2(1, 1), NiPoint2(1, 0), NiPoint2(0, 0)};
    std::uint16_t* pusTriangles = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
    NiRefPtr<NiTriShape> spShape = new NiTriShape(
        new NiTriShapeData(4, pkVertex, pkNormal, nullptr, pkUV, 1, 0, 2, pusTriangles));
    spShape->SetTranslate(NiPoint3(10, 0, 0));
    NiTexturingProperty* pkTexturing = new NiTexturingProperty;
    pkTexturing->SetBaseMap(new NiTexturingProperty::Map(
        Quarters(), 0, NiTexturingProperty::CLAMP_S_CLAMP_T, NiTexturingProperty::FILTER_NEAREST));
    spShape->AttachPropertyRef(pkTexturing);
    return spShape;
}

// The sample effect by name from the factory (its best implementation, the lit one) on a
// square lit by a directional light 60 degrees off its normal, of diffuse colour (1, 0.8, 0.6):
// each quarter of the base map times 0.2 + 0.8 x 0.5 x the light's colour, (0.6, 0.52, 0.44).
TEST_F(SampleShadersEndToEnd, TheSampleEffectDrawsALitTexturedSquare) {
    StartShaders();
    NiRefPtr<NiTriShape> spShape = LitSquare();
    ASSERT_TRUE(NiShaderFactory::AttachShaderByNameToGeometry(spShape, "SampleEffect", 0xFFFFFFFF));
    NiD3DXEffectShader* pkShader = NiDynamicCast<NiD3DXEffectShader>(spShape->GetShader());
    ASSERT_TRUE(pkShader);
    ASSERT_TRUE(pkShader->GetTechnique());
    EXPECT_STREQ(pkShader->GetTechnique()->GetName(), "SampleEffectLit");
    NiRefPtr<NiDirectionalLight> spLight = new NiDirectionalLight;
    spLight->SetDiffuseColor(NiColor(1.0f, 0.8f, 0.6f));
    NiMatrix3 kTurn;
    kTurn.MakeZRotation(60.0f * 3.14159265f / 180.0f);
    spLight->SetRotate(kTurn);
    d3d9test::RgbaImage kImage;
    Draw(spShape, kImage, spLight);
    ASSERT_EQ(kImage.Width, 64u);

    struct Quarter {
        std::uint32_t m_uiX;
        std::uint32_t m_uiY;
        std::uint8_t m_aucColor[3];
    };
    // The quarters on screen: the red one top left, the yellow one bottom right.
    const Quarter akQuarters[] = {{20, 20, {153, 0, 0}},
                                  {44, 20, {0, 133, 0}},
                                  {20, 44, {0, 0, 112}},
                                  {44, 44, {153, 133, 0}}};
    for (const Quarter& kQuarter : akQuarters) {
        SCOPED_TRACE(testing::Message() << kQuarter.m_uiX << ", " << kQuarter.m_uiY);
        const std::uint8_t* pucPixel = kImage.At(kQuarter.m_uiX, kQuarter.m_uiY);
        for (int i = 0; i < 3; i++) {
            EXPECT_NEAR(pucPixel[i], kQuarter.m_aucColor[i], 3) << i;
        }
    }
    EXPECT_NEAR(kImage.At(1, 1)[2], 102, 2);
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "sample_effect_lit_square"));
}

// The high-level sample shader, found by name by the factory and attached to a square: the
// base map's quarters tinted by its tint attribute's own value (1, 0.5, 1). The picture is the
// one of the binary shader built by hand in engine/shaders/nsb's pixel tests.
TEST_F(SampleShadersEndToEnd, ASampleShaderFromTheFactoryDrawsASquare) {
    StartShaders();
    NiRefPtr<NiTriShape> spShape = TexturedSquare();
    ASSERT_TRUE(NiShaderFactory::AttachShaderByNameToGeometry(spShape, "SampleLit",
                                                              NSBShader::ANY_IMPLEMENTATION));
    NiBinaryShader* pkShader = NiDynamicCast<NiBinaryShader>(spShape->GetShader());
    ASSERT_TRUE(pkShader);
    d3d9test::RgbaImage kImage;
    Draw(spShape, kImage);
    ASSERT_EQ(kImage.Width, 64u);
    // The programs of the shader folder, both functions of one file.
    ASSERT_TRUE(pkShader->GetPass(0)->GetVertexShader());
    ASSERT_TRUE(pkShader->GetPass(0)->GetPixelShader());
    EXPECT_STREQ(pkShader->GetPass(0)->GetVertexShader()->GetName(), "SampleLit.hlsl##VSMain");
    EXPECT_STREQ(pkShader->GetPass(0)->GetPixelShader()->GetName(), "SampleLit.hlsl##PSMain");

    // The yellow quarter tinted by (1, 0.5, 1); the corner keeps the background.
    const std::uint8_t* pucTinted = kImage.At(44, 44);
    EXPECT_EQ(pucTinted[0], 255);
    EXPECT_NEAR(pucTinted[1], 128, 2);
    EXPECT_EQ(pucTinted[2], 0);
    const std::uint8_t* pucCorner = kImage.At(1, 1);
    EXPECT_NEAR(pucCorner[2], 102, 2);
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "sample_lit_square"));
}

// The assembly sample shader on the white square with the geometry's own tint (0.5, 0.5,
// 0.6): the vertex colour times the tint plus the operator entry, the tint times the global
// scale attribute's 0.5, gives (0.75, 0.75, 0.9).
TEST_F(SampleShadersEndToEnd, TheAssemblySampleShaderAddsItsOperatorEntry) {
    StartShaders();
    NiRefPtr<NiTriShape> spShape = TexturedSquare();
    NiColorExtraData* pkTint = new NiColorExtraData(0.5f, 0.5f, 0.6f, 1.0f);
    pkTint->SetName("TintColor");
    spShape->AddExtraData(pkTint);
    ASSERT_TRUE(NiShaderFactory::AttachShaderByNameToGeometry(spShape, "SampleTinted",
                                                              NSBShader::ANY_IMPLEMENTATION));
    NiBinaryShader* pkShader = NiDynamicCast<NiBinaryShader>(spShape->GetShader());
    ASSERT_TRUE(pkShader);
    d3d9test::RgbaImage kImage;
    Draw(spShape, kImage);
    ASSERT_EQ(kImage.Width, 64u);
    ASSERT_TRUE(pkShader->GetPass(0)->GetVertexShader());
    ASSERT_TRUE(pkShader->GetPass(0)->GetPixelShader());
    for (const auto& kPoint : {std::pair{20u, 20u}, std::pair{44u, 44u}}) {
        const std::uint8_t* pucPixel = kImage.At(kPoint.first, kPoint.second);
        EXPECT_NEAR(pucPixel[0], 191, 4);
        EXPECT_NEAR(pucPixel[1], 191, 4);
        EXPECT_NEAR(pucPixel[2], 230, 4);
    }
    EXPECT_NEAR(kImage.At(1, 1)[2], 102, 2);
}

} // namespace
