// The sample terrain of Village01 loaded from the written sample folder and drawn on the
// headless renderer from above, against a reviewed reference picture ("terrain" in
// tests/reference; ZORVIK_UPDATE_REFERENCES=1 rewrites it): grass everywhere, the dirt road
// blended over it where its layer shows, opaque in its middle and fading at its sides. Each
// shape is drawn with a small blending effect written for the test: its first shader map (the
// colour texture, texture set 0) times twice the vertex colour (which the sample dims for the
// world's ground light to lift) under its second one's alpha (the blend texture, set 1).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "client/services/ShaderStartup.h"
#include "client/services/tests/HeadlessRenderer.h"
#include "engine-ext/KtRdTerrain.h"
#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiDrawScene.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "testkit/MessageBoxCapture.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleTerrain.h"

namespace {

constexpr const char kBlendEffect[] =
    "float4x4 WorldViewProj : WorldViewProjection;\r\n"
    "texture DiffuseMap < string NTM = \"shader\"; int NTMIndex = 0; >;\r\n"
    "texture BlendMap < string NTM = \"shader\"; int NTMIndex = 1; >;\r\n"
    "sampler2D DiffuseSampler = sampler_state\r\n"
    "{\r\n"
    "    Texture = <DiffuseMap>;\r\n"
    "    MinFilter = Linear;\r\n"
    "    MagFilter = Linear;\r\n"
    "    MipFilter = None;\r\n"
    "    AddressU = Wrap;\r\n"
    "    AddressV = Wrap;\r\n"
    "};\r\n"
    "sampler2D BlendSampler = sampler_state\r\n"
    "{\r\n"
    "    Texture = <BlendMap>;\r\n"
    "    MinFilter = Linear;\r\n"
    "    MagFilter = Linear;\r\n"
    "    MipFilter = None;\r\n"
    "    AddressU = Clamp;\r\n"
    "    AddressV = Clamp;\r\n"
    "};\r\n"
    "struct VSOut\r\n"
    "{\r\n"
    "    float4 Pos : POSITION;\r\n"
    "    float4 Color : COLOR0;\r\n"
    "    float2 UV0 : TEXCOORD0;\r\n"
    "    float2 UV1 : TEXCOORD1;\r\n"
    "};\r\n"
    "VSOut Transform(float3 Pos : POSITION, float4 Color : COLOR0, float2 UV0 : TEXCOORD0,\r\n"
    "                float2 UV1 : TEXCOORD1)\r\n"
    "{\r\n"
    "    VSOut kOut;\r\n"
    "    kOut.Pos = mul(float4(Pos, 1.0), WorldViewProj);\r\n"
    "    kOut.Color = Color;\r\n"
    "    kOut.UV0 = UV0;\r\n"
    "    kOut.UV1 = UV1;\r\n"
    "    return kOut;\r\n"
    "}\r\n"
    "float4 Blend(float4 Color : COLOR0, float2 UV0 : TEXCOORD0, float2 UV1 : TEXCOORD1) : "
    "COLOR\r\n"
    "{\r\n"
    "    float4 kDiffuse = tex2D(DiffuseSampler, UV0) * Color * 2.0;\r\n"
    "    return float4(kDiffuse.rgb, tex2D(BlendSampler, UV1).a);\r\n"
    "}\r\n"
    "technique TerrainBlend\r\n"
    "<\r\n"
    "    string shadername = \"TerrainBlend\";\r\n"
    "    int implementation = 0;\r\n"
    ">\r\n"
    "{\r\n"
    "    pass Blend\r\n"
    "    {\r\n"
    "        VertexShader = compile vs_2_0 Transform();\r\n"
    "        PixelShader = compile ps_2_0 Blend();\r\n"
    "        CullMode = None;\r\n"
    "        AlphaBlendEnable = true;\r\n"
    "        SrcBlend = SrcAlpha;\r\n"
    "        DestBlend = InvSrcAlpha;\r\n"
    "        ZFunc = LessEqual;\r\n"
    "    }\r\n"
    "}\r\n";

class SampleTerrainDraw : public HeadlessRendererTest {
protected:
    void SetUp() override {
        HeadlessRendererTest::SetUp();
        ASSERT_TRUE(m_kFolder.IsValid());
        std::string kError;
        ASSERT_TRUE(WriteSampleData(m_kFolder.Path(), 4, kError)) << kError;
        ASSERT_TRUE(m_kFolder.WriteFile("shader/TerrainBlend.fx", kBlendEffect));
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
        MakeRenderer(128, 128);
    }

    void TearDown() override {
        m_spRoot = nullptr;
        m_spTerrain.reset();
        ReleaseShaders();
        InitClientDirectories();
        HeadlessRendererTest::TearDown();
    }

    TempFolder m_kFolder;
    MessageBoxCapture m_kBoxes{1};
    std::unique_ptr<KtRdTerrain> m_spTerrain;
    NiRefPtr<NiNode> m_spRoot;
};

TEST_F(SampleTerrainDraw, TheRoadBlendsOverTheGrass) {
    ASSERT_TRUE(InitShaders(nullptr));
    m_spTerrain = std::make_unique<KtRdTerrain>();
    m_spTerrain->m_kPath.m_kBaseFolder = m_kFolder.Path() + "/";
    const std::string kDescriptor =
        MakeResourcePath(m_spTerrain->m_kPath, kSampleTerrainDescriptor);
    ASSERT_TRUE(m_spTerrain->Load(kDescriptor.c_str()));
    EXPECT_TRUE(m_kBoxes.Calls().empty());
    NiNode* pkTerrain = m_spTerrain->m_spRootNode;
    ASSERT_EQ(pkTerrain->GetChildCount(), 24u);
    for (std::uint32_t i = 0; i < pkTerrain->GetChildCount(); i++) {
        ASSERT_TRUE(NiShaderFactory::AttachShaderByNameToGeometry(
            NiDynamicCast<NiTriShape>(pkTerrain->GetAt(i)), "TerrainBlend", 0xFFFFFFFF))
            << i;
    }
    m_spRoot = new NiNode;
    m_spRoot->AttachChild(pkTerrain);
    m_spRoot->Update(0.0f);
    m_spRoot->UpdateProperties();
    m_spRoot->UpdateEffects();

    // From above the middle of the map, x to the right and y up the picture.
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->SetTranslate(NiPoint3(128.0f, 128.0f, 280.0f));
    spCamera->SetRotate(NiMatrix3(0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f));
    spCamera->SetViewFrustum(NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 1000.0f));
    spCamera->Update(0.0f);

    m_spRenderer->SetBackgroundColor(NiColor(0.1f, 0.1f, 0.4f));
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    NiVisibleArray kVisible;
    NiFrustumPlaneSet kCuller(&kVisible);
    NiDrawScene(spCamera, m_spRoot, kCuller);
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    ASSERT_TRUE(m_spRenderer->EndFrame());
    IDirect3DSurface9* pkBack = nullptr;
    ASSERT_EQ(m_spRenderer->GetD3DDevice()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pkBack),
              D3D_OK);
    d3d9test::RgbaImage kImage;
    EXPECT_TRUE(d3d9test::ReadTarget(m_spRenderer->GetD3DDevice(), pkBack, kImage));
    pkBack->Release();
    ASSERT_TRUE(m_spRenderer->DisplayFrame());
    ASSERT_EQ(kImage.Width, 128u);
    // The road near the arrival point and up the map is dirt, away from it grass; past the
    // map's edge the background.
    for (const auto& kPoint : {std::pair{58u, 110u}, std::pair{40u, 20u}}) {
        const std::uint8_t* puc = kImage.At(kPoint.first, kPoint.second);
        EXPECT_GT(puc[0], puc[1]) << kPoint.first << ", " << kPoint.second;
        EXPECT_GT(puc[1], puc[2]) << kPoint.first << ", " << kPoint.second;
    }
    const std::uint8_t* pucGrass = kImage.At(100, 64);
    EXPECT_GT(pucGrass[1], pucGrass[0] + 40);
    EXPECT_NEAR(kImage.At(1, 1)[2], 102, 2);
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "terrain"));
}

} // namespace
