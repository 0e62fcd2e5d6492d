// Pictures the renderer draws on the Direct3D 9 layer's OpenGL device, compared with reviewed
// reference pictures kept in tests/reference (ZORVIK_UPDATE_REFERENCES=1 rewrites them).

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/geometry/NiParticles.h"
#include "engine/core/geometry/NiParticlesData.h"
#include "engine/core/geometry/NiSkinData.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiDrawScene.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiTextureEffect.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/core/target/NiRenderTargetGroup.h"
#include "engine/core/target/NiRenderedTexture.h"
#include "engine/core/target/NiScreenTexture.h"
#include "engine/core/texture/NiFogProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "engine/core/texture/NiZBufferProperty.h"
#include "engine/renderer/dx9/NiD3DShaderDeclaration.h"
#include "engine/renderer/dx9/NiDX9DisplayFormatInfo.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/tests/NiDX9EnumerationTestSupport.h"
#include "engine/renderer/dx9/tests/NiDX9LoginFrame.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/renderer/shader/NiD3DShader.h"
#include "engine/renderer/shader/NiD3DShaderProgram.h"
#include "engine/renderer/shader/NiD3DShaderProgramFactory.h"
#include "engine/renderer/shader/NiDX9ShaderConstantMap.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "platform/system/ClientPath.h"
#include "testkit/TempFolder.h"

namespace {

HWND PixelWindow() {
    static int iWindow = 0;
    return &iWindow;
}

// Pixels
//   An RGBA image of that size from a function of (x, y) giving the four channels.
NiPixelDataPtr
Pixels(std::uint32_t uiWidth, std::uint32_t uiHeight,
       const std::function<void(std::uint32_t, std::uint32_t, std::uint8_t*)>& kFill) {
    NiPixelDataPtr spPixels = new NiPixelData(uiWidth, uiHeight, NiPixelFormat::RGBA32, 1);
    std::uint8_t* pucPixel = spPixels->GetPixels();
    for (std::uint32_t uiY = 0; uiY < uiHeight; uiY++) {
        for (std::uint32_t uiX = 0; uiX < uiWidth; uiX++) {
            kFill(uiX, uiY, pucPixel);
            pucPixel += 4;
        }
    }
    return spPixels;
}

NiRefPtr<NiSourceTexture> Texture(NiPixelData* pkPixels) {
    NiTexture::FormatPrefs kPrefs(NiTexture::FormatPrefs::PIX_DEFAULT,
                                  NiTexture::FormatPrefs::ALPHA_DEFAULT,
                                  NiTexture::FormatPrefs::MIP_NO);
    return NiSourceTexture::CreateFromPixelData(pkPixels, kPrefs);
}

// Quarters
//   A texture of four coloured quarters: red, green, blue, yellow.
NiRefPtr<NiSourceTexture> Quarters(std::uint32_t uiSize) {
    return Texture(Pixels(
        uiSize, uiSize, [uiSize](std::uint32_t uiX, std::uint32_t uiY, std::uint8_t* pucOut) {
            const std::uint32_t uiQuarter =
                (uiY >= uiSize / 2 ? 2u : 0u) + (uiX >= uiSize / 2 ? 1u : 0u);
            const std::uint8_t aaucColors[4][4] = {
                {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
            for (int i = 0; i < 4; i++) {
                pucOut[i] = aaucColors[uiQuarter][i];
            }
        }));
}

// VertexColors
//   Vertex colours as the emitted colour, lighting by it alone.
NiVertexColorProperty* VertexColors() {
    NiVertexColorProperty* pkProperty = new NiVertexColorProperty;
    pkProperty->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    pkProperty->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    return pkProperty;
}

// Square
//   A square of side 2 facing a camera that looks along +X, centred at kCentre, with
//   coordinates and the colour given to all four vertices.
NiTriShape* Square(const NiPoint3& kCentre, const NiColorRGBA& kColor) {
    NiPoint3* pkVertex = new NiPoint3[4]{NiPoint3(0, -1, -1), NiPoint3(0, -1, 1), NiPoint3(0, 1, 1),
                                         NiPoint3(0, 1, -1)};
    NiColorRGBA* pkColor = new NiColorRGBA[4]{kColor, kColor, kColor, kColor};
    NiPoint2* pkUV =
        new NiPoint2[4]{NiPoint2(0, 1), NiPoint2(1, 1), NiPoint2(1, 0), NiPoint2(0, 0)};
    // Counter-clockwise on screen: the renderer culls clockwise triangles.
    std::uint16_t* pusTriangles = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
    NiTriShape* pkShape = new NiTriShape(
        new NiTriShapeData(4, pkVertex, nullptr, pkColor, pkUV, 1, 0, 2, pusTriangles));
    pkShape->SetTranslate(kCentre);
    return pkShape;
}

class NiDX9RendererPixelTest : public ni_dx9_test::EnumerationTest {
protected:
    // The application installs the renderer's image converter, which converts the pixel
    // data of textures made in memory.
    static void SetUpTestSuite() {
        NiInit();
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
    }
    static void TearDownTestSuite() { NiShutdown(); }

    void TearDown() override {
        m_spRenderer = nullptr;
        ni_dx9_test::EnumerationTest::TearDown();
    }

    // Make
    //   A renderer of that size with a 32-bit back buffer (lockable for multisample argument
    //   1, as screenshots need) on the default machine.
    void Make(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiMultiSample = 0) {
        m_spRenderer = NiDX9Renderer::Create(
            uiWidth, uiHeight, 0, PixelWindow(), PixelWindow(), 0, NiDX9Renderer::DEVDESC_PURE,
            NiDX9DisplayFormatInfo::FrameBufferIndexOfFormat(D3DFMT_X8R8G8B8), 0, 0, 0,
            uiMultiSample);
        ASSERT_TRUE(m_spRenderer);
        m_spRenderer->SetBackgroundColor(NiColor(0.25f, 0.25f, 0.25f));
    }

    // Frame
    //   One frame on the back buffer: cleared, kDraw, ended; then the back buffer read.
    d3d9test::RgbaImage Frame(const std::function<void()>& kDraw) {
        d3d9test::RgbaImage kImage;
        EXPECT_TRUE(m_spRenderer->BeginFrame());
        EXPECT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
        kDraw();
        EXPECT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
        EXPECT_TRUE(m_spRenderer->EndFrame());
        ReadBackBuffer(kImage);
        EXPECT_TRUE(m_spRenderer->DisplayFrame());
        return kImage;
    }

    void ReadBackBuffer(d3d9test::RgbaImage& kImage) {
        IDirect3DSurface9* pkBack = nullptr;
        ASSERT_EQ(
            m_spRenderer->GetD3DDevice()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pkBack),
            D3D_OK);
        EXPECT_TRUE(d3d9test::ReadTarget(m_spRenderer->GetD3DDevice(), pkBack, kImage));
        pkBack->Release();
    }

    // DrawScene
    //   The scene, updated, culled and drawn from a camera at the origin looking along +X,
    //   seeing from 1 to fFar.
    void DrawScene(NiNode* pkRoot, float fFar = 100.0f) {
        pkRoot->Update(0.0f);
        pkRoot->UpdateProperties();
        pkRoot->UpdateEffects();
        NiRefPtr<NiCamera> spCamera = new NiCamera;
        spCamera->SetViewFrustum(NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, fFar));
        spCamera->Update(0.0f);
        NiVisibleArray kVisible;
        NiFrustumPlaneSet kCuller(&kVisible);
        NiDrawScene(spCamera, pkRoot, kCuller);
    }

    NiDX9RendererPtr m_spRenderer;
};

} // namespace

TEST_F(NiDX9RendererPixelTest, ScreenTexturesMapTexelToPixel) {
    Make(64, 64);
    NiRefPtr<NiScreenTexture> spScreen = new NiScreenTexture;
    NiTexturingProperty* pkTexturing = new NiTexturingProperty;
    pkTexturing->SetBaseTexture(Quarters(8));
    spScreen->SetTexturingProperty(pkTexturing);
    spScreen->AddNewScreenRect(8, 8, 8, 8, 0, 0);
    // The second shows only the texture's right half, tinted half transparent.
    spScreen->AddNewScreenRect(24, 40, 4, 8, 0, 4, NiColorRGBA(1, 1, 1, 0.5f));
    const d3d9test::RgbaImage kImage = Frame([&] { spScreen->Draw(m_spRenderer); });
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "renderer_screen_texture"));
    // Texel (0, 0) of the red quarter lands exactly on pixel (8, 8), green starts at (12, 8).
    EXPECT_EQ(kImage.At(8, 8)[0], 255);
    EXPECT_EQ(kImage.At(11, 8)[1], 0);
    EXPECT_EQ(kImage.At(12, 8)[1], 255);
    // The background: a quarter grey, as Direct3D turns 0.25 into 63.
    EXPECT_EQ(kImage.At(7, 8)[0], 63);
}

TEST_F(NiDX9RendererPixelTest, ParticlesFaceTheCamera) {
    Make(64, 64);
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiPoint3* pkVertex = new NiPoint3[3]{NiPoint3(0, 2, -2), NiPoint3(0, -2, 0), NiPoint3(0, 2, 2)};
    NiColorRGBA* pkColor = new NiColorRGBA[3]{NiColorRGBA(1, 0, 0, 1), NiColorRGBA(0, 1, 0, 1),
                                              NiColorRGBA(0, 0.5f, 1, 1)};
    NiParticlesData* pkData = new NiParticlesData(3, pkVertex, nullptr, pkColor, nullptr, 0, 0);
    pkData->SetRadii(new float[3]{0.5f, 1.0f, 0.75f});
    pkData->SetSizes(new float[3]{1.0f, 1.0f, 1.0f});
    // The last one turned an eighth of a turn: a diamond.
    pkData->SetRotationAngles(new float[3]{0.0f, 0.0f, 0.7853982f});
    pkData->SetActiveVertexCount(3);
    NiParticles* pkParticles = new NiParticles(pkData);
    pkParticles->SetTranslate(NiPoint3(10, 0, 0));
    pkParticles->AttachPropertyRef(VertexColors());
    spRoot->AttachChild(pkParticles);
    const d3d9test::RgbaImage kImage = Frame([&] { DrawScene(spRoot); });
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "renderer_particles"));
}

TEST_F(NiDX9RendererPixelTest, SkinnedMeshesFollowTheirBones) {
    Make(64, 64);
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiTriShape* pkShape = Square(NiPoint3(10, 0, 0), NiColorRGBA(1, 0.5f, 0, 1));
    pkShape->AttachPropertyRef(VertexColors());
    // Vertices 0 and 1 (the bottom edge) on bone 0, 2 and 3 (the top edge) on bone 1; bone 1
    // moves up by 1.5 and bone 0 to the left by 1.
    NiNode* apkBones[2] = {new NiNode, new NiNode};
    apkBones[0]->SetTranslate(NiPoint3(0, 0, -1));
    apkBones[1]->SetTranslate(NiPoint3(0, 1.5f, 0));
    spRoot->AttachChild(apkBones[0]);
    spRoot->AttachChild(apkBones[1]);
    auto spBoneData = std::make_unique<NiSkinData::BoneData[]>(2);
    for (std::uint16_t uiBone = 0; uiBone < 2; uiBone++) {
        auto spWeights = std::make_unique<NiSkinData::BoneVertData[]>(2);
        for (std::uint16_t ui = 0; ui < 2; ui++) {
            spWeights[ui].m_usVert = static_cast<std::uint16_t>(uiBone * 2 + ui);
            spWeights[ui].m_fWeight = 1.0f;
        }
        spBoneData[uiBone].m_pkBoneVertData = std::move(spWeights);
        spBoneData[uiBone].m_usVerts = 2;
    }
    NiRefPtr<NiSkinData> spSkinData = new NiSkinData(2, std::move(spBoneData), NiTransform());
    auto spBones = std::make_unique<NiAVObject*[]>(2);
    spBones[0] = apkBones[0];
    spBones[1] = apkBones[1];
    NiSkinInstance* pkSkin = new NiSkinInstance(spSkinData, spRoot, std::move(spBones));
    auto spParts = std::make_unique<NiSkinPartition::Partition[]>(1);
    NiSkinPartition::Partition& kPart = spParts[0];
    kPart.m_usVertices = 4;
    kPart.m_usTriangles = 2;
    kPart.m_usBones = 2;
    // Every vertex weighs both bones of the partition, as the device blends without indices.
    kPart.m_usBonesPerVertex = 2;
    kPart.m_pusBones = std::unique_ptr<std::uint16_t[]>(new std::uint16_t[2]{0, 1});
    kPart.m_pusVertexMap = std::unique_ptr<std::uint16_t[]>(new std::uint16_t[4]{0, 1, 2, 3});
    kPart.m_pfWeights = std::unique_ptr<float[]>(new float[8]{1, 0, 1, 0, 0, 1, 0, 1});
    kPart.m_pucBonePalette =
        std::unique_ptr<std::uint8_t[]>(new std::uint8_t[8]{0, 1, 0, 1, 0, 1, 0, 1});
    kPart.m_pusTriList = std::unique_ptr<std::uint16_t[]>(new std::uint16_t[6]{0, 1, 2, 0, 2, 3});
    NiSkinPartition* pkPartition = new NiSkinPartition;
    pkPartition->SetPartitions(1, std::move(spParts));
    pkSkin->SetSkinPartition(pkPartition);
    pkShape->SetSkinInstance(pkSkin);
    spRoot->AttachChild(pkShape);
    const d3d9test::RgbaImage kImage = Frame([&] { DrawScene(spRoot); });
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "renderer_skinned"));
}

TEST_F(NiDX9RendererPixelTest, ProjectedLightsLightOnlyThePositiveSideOfTheirPlane) {
    Make(64, 64);
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiTriShape* pkShape = Square(NiPoint3(10, 0, 0), NiColorRGBA(1, 1, 1, 1));
    NiTexturingProperty* pkTexturing = new NiTexturingProperty;
    pkTexturing->SetBaseTexture(
        Texture(Pixels(4, 4, [](std::uint32_t, std::uint32_t, std::uint8_t* pucOut) {
            pucOut[0] = 200;
            pucOut[1] = 200;
            pucOut[2] = 255;
            pucOut[3] = 255;
        })));
    pkTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    pkShape->AttachPropertyRef(pkTexturing);
    pkShape->AttachPropertyRef(VertexColors());
    spRoot->AttachChild(pkShape);
    // A light projecting the quarters along X, in world units: (y, z) in [-1, 1] fills the
    // texture once; its clipping plane keeps z > 0 (the right half on screen).
    NiTextureEffect* pkLight = new NiTextureEffect;
    pkLight->SetTextureType(NiTextureEffect::PROJECTED_LIGHT);
    pkLight->SetTextureCoordGen(NiTextureEffect::WORLD_PARALLEL);
    pkLight->SetEffectTexture(Quarters(8));
    pkLight->SetModelProjectionMatrix(NiMatrix3(0, 0, 0.5f, 0, -0.5f, 0, 0, 0, 0));
    pkLight->SetModelProjectionTranslation(NiPoint3(0.5f, 0.5f, 0));
    pkLight->SetClippingPlaneEnable(true);
    pkLight->SetModelClippingPlane(NiPlane(NiPoint3(0, 0, 1), 0.0f));
    pkLight->SetTextureFilter(NiTexturingProperty::FILTER_NEAREST);
    pkLight->SetTextureClamp(NiTexturingProperty::CLAMP_S_CLAMP_T);
    pkLight->AttachAffectedNode(spRoot);
    spRoot->AttachChild(pkLight);
    const d3d9test::RgbaImage kImage = Frame([&] { DrawScene(spRoot); });
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "renderer_projected_light"));
}

TEST_F(NiDX9RendererPixelTest, FogOverSeveralPassesIsAddedOnce) {
    Make(64, 64);
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiFogProperty* pkFog = new NiFogProperty;
    pkFog->SetFog(true);
    pkFog->SetFogColor(NiColor(0.0f, 0.75f, 0.25f));
    pkFog->SetDepth(0.5f);
    spRoot->AttachPropertyRef(pkFog);
    // Three squares going away (before the fog, in it, deep in it), each a quarter of the
    // screen wide, with a base map and a decal (a pass of its own).
    for (int i = 0; i < 3; i++) {
        const float fDistance = 6.0f + 6.0f * static_cast<float>(i);
        NiTriShape* pkShape =
            Square(NiPoint3(fDistance, 0, fDistance * 0.3f * static_cast<float>(i - 1)),
                   NiColorRGBA(1, 1, 1, 1));
        pkShape->SetScale(fDistance / 8.0f);
        NiTexturingProperty* pkTexturing = new NiTexturingProperty;
        pkTexturing->SetBaseTexture(Quarters(8));
        pkTexturing->SetDecalMap(
            0, new NiTexturingProperty::Map(
                   Texture(Pixels(8, 8,
                                  [](std::uint32_t uiX, std::uint32_t uiY, std::uint8_t* pucOut) {
                                      pucOut[0] = 255;
                                      pucOut[1] = 255;
                                      pucOut[2] = 255;
                                      pucOut[3] = (uiX + uiY) % 4 == 0 ? 255 : 0;
                                  })),
                   0));
        pkShape->AttachPropertyRef(pkTexturing);
        pkShape->AttachPropertyRef(VertexColors());
        spRoot->AttachChild(pkShape);
    }
    const d3d9test::RgbaImage kImage = Frame([&] { DrawScene(spRoot, 20.0f); });
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "renderer_multipass_fog"));
}

TEST_F(NiDX9RendererPixelTest, ClearsRenderToTextureAndScreenshots) {
    Make(64, 64, 1);
    // A rendered texture cleared to blue with a green square drawn in it, then shown on the
    // back buffer by a screen texture; the viewport clear leaves a red band.
    NiRefPtr<NiRenderedTexture> spTarget = NiRenderedTexture::Create(32, 32, m_spRenderer);
    ASSERT_TRUE(spTarget);
    NiRefPtr<NiRenderTargetGroup> spGroup =
        NiRenderTargetGroup::Create(spTarget->GetBuffer(), m_spRenderer, true, true);
    ASSERT_TRUE(spGroup);
    NiRefPtr<NiScreenTexture> spScreen = new NiScreenTexture;
    NiTexturingProperty* pkTexturing = new NiTexturingProperty;
    pkTexturing->SetBaseTexture(spTarget);
    spScreen->SetTexturingProperty(pkTexturing);
    spScreen->AddNewScreenRect(16, 16, 32, 32, 0, 0);
    NiRefPtr<NiScreenTexture> spSquare = new NiScreenTexture;
    NiTexturingProperty* pkGreen = new NiTexturingProperty;
    pkGreen->SetBaseTexture(
        Texture(Pixels(8, 8, [](std::uint32_t, std::uint32_t, std::uint8_t* pucOut) {
            pucOut[0] = 0;
            pucOut[1] = 255;
            pucOut[2] = 0;
            pucOut[3] = 255;
        })));
    spSquare->SetTexturingProperty(pkGreen);
    spSquare->AddNewScreenRect(4, 4, 8, 8, 0, 0);

    ASSERT_TRUE(m_spRenderer->BeginFrame());
    m_spRenderer->SetBackgroundColor(NiColor(0, 0, 1));
    ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(spGroup, NiRenderer::CLEAR_ALL));
    spSquare->Draw(m_spRenderer);
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    m_spRenderer->SetBackgroundColor(NiColor(0.25f, 0.25f, 0.25f));
    ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    m_spRenderer->SetBackgroundColor(NiColor(1, 0, 0));
    const NiViewportRect kBand(0.0f, 1.0f, 0.125f, 0.0f);
    EXPECT_TRUE(m_spRenderer->Clear(&kBand, NiRenderer::CLEAR_BACKBUFFER));
    spScreen->Draw(m_spRenderer);
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    ASSERT_TRUE(m_spRenderer->EndFrame());
    d3d9test::RgbaImage kImage;
    ReadBackBuffer(kImage);
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "renderer_render_to_texture"));

    // The screenshot holds the same picture, in the back buffer's own layout (X8R8G8B8: blue,
    // green, red, unused bytes), rows top first.
    NiRefPtr<NiPixelData> spShot = m_spRenderer->TakeScreenShot(nullptr);
    ASSERT_TRUE(spShot);
    ASSERT_EQ(spShot->GetWidth(), 64u);
    ASSERT_EQ(spShot->GetHeight(), 64u);
    const std::uint32_t uiStride = spShot->GetPixelStride();
    for (std::uint32_t uiY = 0; uiY < 64; uiY += 7) {
        for (std::uint32_t uiX = 0; uiX < 64; uiX += 5) {
            const std::uint8_t* pucShot = spShot->GetPixels() + (uiY * 64 + uiX) * uiStride;
            const std::uint8_t* pucBack = kImage.At(uiX, uiY);
            ASSERT_EQ(pucShot[2], pucBack[0]) << uiX << "," << uiY;
            ASSERT_EQ(pucShot[1], pucBack[1]) << uiX << "," << uiY;
            ASSERT_EQ(pucShot[0], pucBack[2]) << uiX << "," << uiY;
        }
    }
    EXPECT_TRUE(m_spRenderer->DisplayFrame());
}

TEST_F(NiDX9RendererPixelTest, TheLoginFrame) {
    Make(ni_dx9_test::LoginFrame::WIDTH, ni_dx9_test::LoginFrame::HEIGHT);
    ni_dx9_test::LoginFrame kFrame;
    ASSERT_TRUE(kFrame.Draw(m_spRenderer));
    d3d9test::RgbaImage kImage;
    ReadBackBuffer(kImage);
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "renderer_login_frame"));
    EXPECT_TRUE(m_spRenderer->DisplayFrame());
}

namespace {

// A shader of one pass running a vertex and a pixel program, with the world-view-projection
// matrix in the vertex program's first four registers.
class ProgramPairShader : public NiD3DShader {
public:
    ProgramPairShader(NiDX9Renderer* pkRenderer, NiD3DVertexShader* pkVertex,
                      NiD3DPixelShader* pkPixel) {
        NiD3DPassPtr spPass = NiD3DPass::CreateNewPass();
        spPass->SetVertexShader(pkVertex);
        spPass->SetPixelShader(pkPixel);
        NiRefPtr<NiDX9ShaderConstantMap> spMap = new NiDX9ShaderConstantMap(pkRenderer);
        spMap->AddPredefinedEntry("WorldViewProjTranspose", 0, 0, nullptr);
        spPass->SetVertexConstantMap(spMap);
        SetPass(0, spPass);
        SetPassCount(1);
        NiRefPtr<NiD3DShaderDeclaration> spDecl = NiD3DShaderDeclaration::Create(pkRenderer, 2, 1);
        spDecl->SetEntry(0, 0, 0, NiShaderDeclarationBase::SHADERPARAM_NI_POSITION,
                         D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0, D3DDECLMETHOD_DEFAULT);
        spDecl->SetEntry(0, 1, 1, NiShaderDeclarationBase::SHADERPARAM_NI_COLOR,
                         D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0, D3DDECLMETHOD_DEFAULT);
        SetShaderDecl(spDecl);
    }
};

} // namespace

// Programs assembled from files by the program factory's creators draw a square in its vertex
// colour, halved in red by the pixel program.
TEST_F(NiDX9RendererPixelTest, AnAssembledProgramPairFromFilesDraws) {
    TempFolder kFolder;
    ASSERT_TRUE(kFolder.IsValid());
    ASSERT_TRUE(kFolder.WriteFile("shader/pair.vsh", "vs_2_0\ndcl_position v0\ndcl_color v1\n"
                                                     "m4x4 oPos, v0, c0\nmov oD0, v1\n"));
    ASSERT_TRUE(kFolder.WriteFile("shader/pair.psh", "ps_2_0\ndef c0, 0.5, 1, 1, 1\ndcl v0\n"
                                                     "mul r0, v0, c0\nmov oC0, r0\n"));
    ASSERT_TRUE(SetClientFolder(kFolder.Path().c_str()));
    Make(64, 64);
    NiD3DShaderProgramFactory::AddProgramDirectory("shader");
    NiRefPtr<NiD3DVertexShader> spVertex = NiD3DShaderProgramFactory::CreateVertexShader(
        "pair.vsh", "PairVS", nullptr, nullptr, nullptr, 0, false);
    NiRefPtr<NiD3DPixelShader> spPixel =
        NiD3DShaderProgramFactory::CreatePixelShader("pair.psh", "PairPS", nullptr, nullptr);
    ASSERT_TRUE(spVertex);
    ASSERT_TRUE(spPixel);
    NiRefPtr<ProgramPairShader> spShader = new ProgramPairShader(m_spRenderer, spVertex, spPixel);
    ASSERT_TRUE(spShader->Initialize(m_spRenderer));

    NiRefPtr<NiNode> spRoot = new NiNode;
    NiTriShape* pkShape = Square(NiPoint3(10, 0, 0), NiColorRGBA(1, 0.5f, 0, 1));
    pkShape->SetShader(spShader);
    spRoot->AttachChild(pkShape);
    const d3d9test::RgbaImage kImage = Frame([&] { DrawScene(spRoot); });
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "renderer_program_pair"));
    const std::uint8_t* pucCentre = kImage.At(32, 32);
    EXPECT_NEAR(pucCentre[0], 128, 2);
    EXPECT_NEAR(pucCentre[1], 128, 2);
    EXPECT_EQ(pucCentre[2], 0);

    spRoot = nullptr;
    spShader = nullptr;
    NiD3DShaderProgramFactory::RemoveAllProgramDirectories();
    SetClientFolder(nullptr);
}
