// Stored shaders built in code, made into binary shaders by NSBShader::GetD3DShader and drawn
// with a tri shape by the renderer on the Direct3D 9 layer's OpenGL device, compared with
// reviewed reference pictures kept in tests/reference (ZORVIK_UPDATE_REFERENCES=1 rewrites
// them): a fixed-function implementation of two texture stages blending over the background,
// assembly vertex and pixel programs fed by a defined, an attribute and an operator constant,
// and a high-level pass sampling the base map.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiColorExtraData.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiDrawScene.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/dx9/NiDX9DisplayFormatInfo.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/tests/NiDX9EnumerationTestSupport.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/renderer/shader/NiD3DShaderProgramFactory.h"
#include "engine/shaders/nsb/NSBRenderStates.h"
#include "engine/shaders/nsb/NSBShader.h"
#include "engine/shaders/nsb/NiBinaryShader.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "platform/system/ClientPath.h"
#include "testkit/TempFolder.h"

namespace {

HWND PixelWindow() {
    static int iWindow = 0;
    return &iWindow;
}

// The engine codes of the stage and sampler states and values the stages use.
constexpr std::uint32_t TSS_COLOROP = 0;
constexpr std::uint32_t TSS_COLORARG1 = 2;
constexpr std::uint32_t TSS_COLORARG2 = 3;
constexpr std::uint32_t TSS_ALPHAOP = 4;
constexpr std::uint32_t TSS_ALPHAARG1 = 6;
constexpr std::uint32_t TOP_DISABLE = 0;
constexpr std::uint32_t TOP_SELECTARG1 = 1;
constexpr std::uint32_t TOP_MODULATE = 3;
constexpr std::uint32_t TA_CURRENT = 0;
constexpr std::uint32_t TA_TEXTURE = 5;
constexpr std::uint32_t TSAMP_ADDRESSU = 0;
constexpr std::uint32_t TSAMP_ADDRESSV = 1;
constexpr std::uint32_t TSAMP_MAGFILTER = 4;
constexpr std::uint32_t TSAMP_MINFILTER = 5;
constexpr std::uint32_t TSAMP_MIPFILTER = 6;
// The texture flags of the base and the dark map, taking the map's UV set.
constexpr std::uint32_t NTM_BASE_WITH_SET = 0x10200000;
constexpr std::uint32_t NTM_DARK_WITH_SET = 0x10300000;
// The kinds and data types of constant-map entries.
constexpr std::uint32_t CONSTANT = 0x10000000;
constexpr std::uint32_t DEFINED = 0x20000000;
constexpr std::uint32_t ATTRIBUTE = 0x30000000;
constexpr std::uint32_t OPERATOR = 0x50000000;
constexpr std::uint32_t TYPE_FLOAT = 4;
constexpr std::uint32_t TYPE_POINT4 = 7;
constexpr std::uint32_t TYPE_MATRIX4 = 9;
constexpr std::uint32_t TYPE_COLOR = 10;
constexpr std::uint32_t OPERATOR_DIVIDE = 0x20000000;
// The usage of a packing entry that gives none: the input's own.
constexpr std::uint32_t NO_USAGE = NSBPackingDef::USAGE_NONE;

// Pixels
//   A texture of that size from a function of (x, y) giving the four channels, nearest
//   texels for the stages that take the map's filter.
NiRefPtr<NiSourceTexture>
Pixels(std::uint32_t uiSize,
       const std::function<void(std::uint32_t, std::uint32_t, std::uint8_t*)>& kFill) {
    NiRefPtr<NiPixelData> spPixels = new NiPixelData(uiSize, uiSize, NiPixelFormat::RGBA32, 1);
    std::uint8_t* pucPixel = spPixels->GetPixels();
    for (std::uint32_t uiY = 0; uiY < uiSize; uiY++) {
        for (std::uint32_t uiX = 0; uiX < uiSize; uiX++) {
            kFill(uiX, uiY, pucPixel);
            pucPixel += 4;
        }
    }
    NiTexture::FormatPrefs kPrefs(NiTexture::FormatPrefs::PIX_DEFAULT,
                                  NiTexture::FormatPrefs::ALPHA_DEFAULT,
                                  NiTexture::FormatPrefs::MIP_NO);
    return NiSourceTexture::CreateFromPixelData(spPixels, kPrefs);
}

// Quarters
//   Four coloured quarters: red, green, blue, yellow, opaque.
NiRefPtr<NiSourceTexture> Quarters() {
    return Pixels(8, [](std::uint32_t uiX, std::uint32_t uiY, std::uint8_t* pucOut) {
        const std::uint32_t uiQuarter = (uiY >= 4 ? 2u : 0u) + (uiX >= 4 ? 1u : 0u);
        const std::uint8_t aaucColors[4][4] = {
            {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
        for (int i = 0; i < 4; i++) {
            pucOut[i] = aaucColors[uiQuarter][i];
        }
    });
}

// Bars
//   Four vertical bars from white to dark grey; the left half opaque, the right half half
//   transparent.
NiRefPtr<NiSourceTexture> Bars() {
    return Pixels(8, [](std::uint32_t uiX, std::uint32_t, std::uint8_t* pucOut) {
        const auto ucGrey = static_cast<std::uint8_t>(255 - 64 * (uiX / 2));
        pucOut[0] = ucGrey;
        pucOut[1] = ucGrey;
        pucOut[2] = ucGrey;
        pucOut[3] = uiX < 4 ? 255 : 128;
    });
}

// Square
//   A square of side 6 facing a camera that looks along +X, at (10, 0, 0), with texture
//   coordinates and vertex colours from red on the left to white on the right.
NiRefPtr<NiTriShape> Square() {
    NiPoint3* pkVertex = new NiPoint3[4]{NiPoint3(0, -3, -3), NiPoint3(0, -3, 3), NiPoint3(0, 3, 3),
                                         NiPoint3(0, 3, -3)};
    const NiColorRGBA kRed(1, 0, 0, 1);
    const NiColorRGBA kWhite(1, 1, 1, 1);
    NiColorRGBA* pkColor = new NiColorRGBA[4]{kRed, kWhite, kWhite, kRed};
    NiPoint2* pkUV =
        new NiPoint2[4]{NiPoint2(0, 1), NiPoint2(1, 1), NiPoint2(1, 0), NiPoint2(0, 0)};
    // Counter-clockwise on screen: the renderer culls clockwise triangles.
    std::uint16_t* pusTriangles = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
    NiRefPtr<NiTriShape> spShape = new NiTriShape(
        new NiTriShapeData(4, pkVertex, nullptr, pkColor, pkUV, 1, 0, 2, pusTriangles));
    spShape->SetTranslate(NiPoint3(10, 0, 0));
    return spShape;
}

// SetStage
//   An engine stage state of the stage.
void SetStage(NSBTextureStage* pkStage, std::uint32_t uiState, std::uint32_t uiValue) {
    pkStage->GetTextureStageGroup()->SetState(uiState, uiValue, false);
}

// RenderState
//   A render state of the group by its name and value word, or a number (a bool state's 1
//   or 0).
void RenderState(NSBStateGroup* pkGroup, const char* pcState, const char* pcValue) {
    const std::uint32_t uiState = NSBRenderStates::LookupRenderState(pcState);
    std::uint32_t uiValue = 0;
    EXPECT_TRUE(NSBRenderStates::LookupRenderStateValue(uiState, pcValue, uiValue)) << pcState;
    pkGroup->SetState(uiState, uiValue, true);
}
void RenderState(NSBStateGroup* pkGroup, const char* pcState, std::uint32_t uiValue) {
    pkGroup->SetState(NSBRenderStates::LookupRenderState(pcState), uiValue, true);
}

// UseMapModes
//   The stage's address modes and filters taken from its map.
void UseMapModes(NSBTextureStage* pkStage) {
    for (std::uint32_t uiState :
         {TSAMP_ADDRESSU, TSAMP_ADDRESSV, TSAMP_MAGFILTER, TSAMP_MINFILTER, TSAMP_MIPFILTER}) {
        pkStage->GetSamplerStageGroup()->SetState(uiState, NSBTextureStage::NO_VALUE, false, true);
    }
}

class NSBShaderPixelTest : public ni_dx9_test::EnumerationTest {
protected:
    static void SetUpTestSuite() {
        NiInit();
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
    }
    static void TearDownTestSuite() { NiShutdown(); }

    void SetUp() override {
        ni_dx9_test::EnumerationTest::SetUp();
        ASSERT_TRUE(m_kFolder.IsValid());
        ASSERT_TRUE(SetClientFolder(m_kFolder.Path().c_str()));
        m_spRenderer = NiDX9Renderer::Create(
            64, 64, 0, PixelWindow(), PixelWindow(), 0, NiDX9Renderer::DEVDESC_PURE,
            NiDX9DisplayFormatInfo::FrameBufferIndexOfFormat(D3DFMT_X8R8G8B8), 0, 0, 0, 0);
        ASSERT_TRUE(m_spRenderer);
        m_spRenderer->SetBackgroundColor(NiColor(0.1f, 0.1f, 0.4f));
        NiD3DShaderProgramFactory::AddProgramDirectory("programs");
        m_spStored = new NSBShader;
    }

    void TearDown() override {
        m_spStored = nullptr;
        m_spRoot = nullptr;
        NiD3DShaderProgramFactory::RemoveAllProgramDirectories();
        m_spRenderer = nullptr;
        SetClientFolder(nullptr);
        ni_dx9_test::EnumerationTest::TearDown();
    }

    // WriteProgram
    //   A program file of the temporary program folder.
    void WriteProgram(const std::string& kName, const std::string& kText) {
        ASSERT_TRUE(m_kFolder.WriteFile("programs/" + kName, kText));
    }

    // Draw
    //   The stored shader's binary shader for the device on the square, as the shader factory
    //   would hand it out (initialised, the geometry set up), drawn in one frame from a camera
    //   at the origin looking along +X; the back buffer read.
    d3d9test::RgbaImage Draw(NiTriShape* pkShape) {
        d3d9test::RgbaImage kImage;
        NiRefPtr<NiBinaryShader> spShader =
            m_spStored->GetD3DShader(m_spRenderer, NSBShader::ANY_IMPLEMENTATION);
        EXPECT_TRUE(spShader);
        if (!spShader) {
            return kImage;
        }
        EXPECT_TRUE(spShader->Initialize(m_spRenderer));
        EXPECT_TRUE(spShader->SetupGeometry(pkShape));
        pkShape->SetShader(spShader);
        m_spRoot = new NiNode;
        m_spRoot->AttachChild(pkShape);
        m_spRoot->Update(0.0f);
        m_spRoot->UpdateProperties();
        m_spRoot->UpdateEffects();

        EXPECT_TRUE(m_spRenderer->BeginFrame());
        EXPECT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
        NiRefPtr<NiCamera> spCamera = new NiCamera;
        spCamera->SetViewFrustum(NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f));
        spCamera->Update(0.0f);
        NiVisibleArray kVisible;
        NiFrustumPlaneSet kCuller(&kVisible);
        NiDrawScene(spCamera, m_spRoot, kCuller);
        EXPECT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
        EXPECT_TRUE(m_spRenderer->EndFrame());
        IDirect3DSurface9* pkBack = nullptr;
        EXPECT_EQ(
            m_spRenderer->GetD3DDevice()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pkBack),
            D3D_OK);
        if (pkBack) {
            EXPECT_TRUE(d3d9test::ReadTarget(m_spRenderer->GetD3DDevice(), pkBack, kImage));
            pkBack->Release();
        }
        EXPECT_TRUE(m_spRenderer->DisplayFrame());
        return kImage;
    }

    // PositionAndColour
    //   A packing definition of that name: positions in register 0, colours in register 1,
    //   and with bTexture texture coordinates in register 2, on stream 0.
    void PositionAndColour(const char* pcName, bool bTexture) {
        NSBPackingDef* pkDef = m_spStored->GetPackingDef(pcName, true);
        ASSERT_TRUE(pkDef);
        pkDef->AddPackingEntry(0, 0, NSBPackingDef::NIPOSITION, NSBPackingDef::PDT_FLOAT3, 0,
                               NO_USAGE, 0);
        pkDef->AddPackingEntry(0, 1, NSBPackingDef::NICOLOR, NSBPackingDef::PDT_UBYTECOLOR, 0,
                               NO_USAGE, 0);
        if (bTexture) {
            pkDef->AddPackingEntry(0, 2, NSBPackingDef::NITEXCOORD0, NSBPackingDef::PDT_FLOAT2, 0,
                                   NO_USAGE, 0);
        }
    }

    TempFolder m_kFolder;
    NiDX9RendererPtr m_spRenderer;
    NSBShaderPtr m_spStored;
    NiRefPtr<NiNode> m_spRoot;
};

} // namespace

// Two texture stages without programs: the base map's quarters modulated by the dark map's
// grey bars, whose alpha the stages pass on; the implementation's render states blend it, so
// the right half lets the background through and the geometry gets a blending alpha property.
TEST_F(NSBShaderPixelTest, AFixedFunctionImplementationOfTwoStagesBlends) {
    m_spStored->SetName("TwoStages");
    NSBImplementation* pkImplementation = m_spStored->GetImplementation("Blend", true, 0);
    NSBStateGroup* pkStates = pkImplementation->GetRenderStateGroup();
    RenderState(pkStates, "ALPHABLENDENABLE", 1u);
    RenderState(pkStates, "SRCBLEND", "SRCALPHA");
    RenderState(pkStates, "DESTBLEND", "INVSRCALPHA");
    RenderState(pkStates, "CULLMODE", "NONE");
    RenderState(pkStates, "LIGHTING", 0u);
    NSBPass* pkPass = pkImplementation->GetPass(0, true);
    NSBTextureStage* pkBase = pkPass->GetStage(0, true);
    pkBase->SetTextureFlags(NTM_BASE_WITH_SET);
    SetStage(pkBase, TSS_COLOROP, TOP_SELECTARG1);
    SetStage(pkBase, TSS_COLORARG1, TA_TEXTURE);
    SetStage(pkBase, TSS_ALPHAOP, TOP_SELECTARG1);
    SetStage(pkBase, TSS_ALPHAARG1, TA_TEXTURE);
    UseMapModes(pkBase);
    NSBTextureStage* pkSecond = pkPass->GetStage(1, true);
    pkSecond->SetTextureFlags(NTM_DARK_WITH_SET);
    SetStage(pkSecond, TSS_COLOROP, TOP_MODULATE);
    SetStage(pkSecond, TSS_COLORARG1, TA_TEXTURE);
    SetStage(pkSecond, TSS_COLORARG2, TA_CURRENT);
    SetStage(pkSecond, TSS_ALPHAOP, TOP_SELECTARG1);
    SetStage(pkSecond, TSS_ALPHAARG1, TA_TEXTURE);
    UseMapModes(pkSecond);
    NSBTextureStage* pkEnd = pkPass->GetStage(2, true);
    SetStage(pkEnd, TSS_COLOROP, TOP_DISABLE);
    SetStage(pkEnd, TSS_ALPHAOP, TOP_DISABLE);

    NiRefPtr<NiTriShape> spShape = Square();
    NiTexturingProperty* pkTexturing = new NiTexturingProperty;
    pkTexturing->SetBaseMap(new NiTexturingProperty::Map(
        Quarters(), 0, NiTexturingProperty::CLAMP_S_CLAMP_T, NiTexturingProperty::FILTER_NEAREST));
    pkTexturing->SetDarkMap(new NiTexturingProperty::Map(
        Bars(), 0, NiTexturingProperty::CLAMP_S_CLAMP_T, NiTexturingProperty::FILTER_NEAREST));
    spShape->AttachPropertyRef(pkTexturing);

    const d3d9test::RgbaImage kImage = Draw(spShape);
    ASSERT_EQ(kImage.Width, 64u);
    auto* pkAlpha = NiDynamicCast<NiAlphaProperty>(spShape->GetProperty(NiProperty::ALPHA));
    ASSERT_TRUE(pkAlpha);
    EXPECT_TRUE(pkAlpha->GetAlphaBlending());
    // The red quarter's second bar opaque at 191; the green quarter's third bar, 127 of green,
    // half over the background (25, 25, 102).
    const std::uint8_t* pucOpaque = kImage.At(28, 20);
    EXPECT_EQ(pucOpaque[0], 191);
    EXPECT_EQ(pucOpaque[1], 0);
    const std::uint8_t* pucBlended = kImage.At(36, 20);
    EXPECT_NEAR(pucBlended[0], 13, 3);
    EXPECT_NEAR(pucBlended[1], 76, 3);
    EXPECT_NEAR(pucBlended[2], 51, 3);
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "nsb_two_stages"));
}

// Assembly programs from the program folder: positions through the defined world-view-
// projection matrix, the vertex colour times the attribute colour (the geometry's own value)
// plus the operator constant, that colour divided by 2.
TEST_F(NSBShaderPixelTest, AssemblyProgramsTakeDefinedAttributeAndOperatorConstants) {
    WriteProgram("Tint.vsh", "vs_2_0\n"
                             "dcl_position v0\n"
                             "dcl_color v1\n"
                             "mul r0, v0.x, c0\n"
                             "mad r0, v0.y, c1, r0\n"
                             "mad r0, v0.z, c2, r0\n"
                             "add oPos, r0, c3\n"
                             "mul oD0, v1, c4\n"
                             "mov oD1, c5\n");
    WriteProgram("Tint.psh", "ps_2_0\n"
                             "dcl v0\n"
                             "dcl v1\n"
                             "add r0, v0, v1\n"
                             "mov oC0, r0\n");
    m_spStored->SetName("Tinted");
    const float afDefault[4] = {1, 1, 1, 1};
    ASSERT_TRUE(
        m_spStored->GetAttributeTable()->AddAttribDesc_ColorA("TintColor", "", false, afDefault));
    PositionAndColour("PositionColour", false);
    NSBImplementation* pkImplementation = m_spStored->GetImplementation("Programs", true, 0);
    pkImplementation->SetPackingDef("PositionColour");
    RenderState(pkImplementation->GetRenderStateGroup(), "CULLMODE", "NONE");
    NSBPass* pkPass = pkImplementation->GetPass(0, true);
    pkPass->SetVertexShaderProgramFileDX9("shaders\\Tint");
    pkPass->SetPixelShaderProgramFileDX9("shaders\\Tint");
    NSBConstantMap* pkMap = pkPass->GetVertexConstantMap();
    const float fTwo = 2.0f;
    ASSERT_TRUE(pkMap->AddEntry("WorldViewProj", DEFINED | TYPE_MATRIX4, 0, 0, 4, nullptr, 0, 0,
                                nullptr, false));
    ASSERT_TRUE(pkMap->AddEntry("TintColor", ATTRIBUTE | TYPE_COLOR, 0, 4, 1, nullptr, 16, 4,
                                afDefault, true));
    ASSERT_TRUE(pkMap->AddEntry("Two", CONSTANT | TYPE_FLOAT, 0, 6, 1, nullptr, 4, 4, &fTwo, true));
    // Entry 1 divided by entry 2.
    ASSERT_TRUE(pkMap->AddEntry("HalfTint", OPERATOR | TYPE_COLOR,
                                OPERATOR_DIVIDE | (2u << 12) | 1u, 5, 1, nullptr, 0, 0, nullptr,
                                false));

    NiRefPtr<NiTriShape> spShape = Square();
    NiColorExtraData* pkTint = new NiColorExtraData(0.5f, 0.5f, 0.6f, 1.0f);
    pkTint->SetName("TintColor");
    spShape->AddExtraData(pkTint);
    const d3d9test::RgbaImage kImage = Draw(spShape);
    ASSERT_EQ(kImage.Width, 64u);
    NiBinaryShader* pkShader = NiDynamicCast<NiBinaryShader>(spShape->GetShader());
    ASSERT_TRUE(pkShader);
    ASSERT_TRUE(pkShader->GetPass(0)->GetVertexShader());
    EXPECT_STREQ(pkShader->GetPass(0)->GetVertexShader()->GetName(), "shaders\\Tint");
    // The centre: half of (0.5, 0.5, 0.6) added to the vertex colour (1, 0.5, 0.5) times it.
    const std::uint8_t* pucCentre = kImage.At(32, 32);
    EXPECT_NEAR(pucCentre[0], 191, 4);
    EXPECT_NEAR(pucCentre[1], 128, 4);
    EXPECT_NEAR(pucCentre[2], 153, 4);
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "nsb_assembly_programs"));
}

// A high-level pass: both functions of one .hlsl file through the high-level creator, the
// vertex function transforming by the defined matrix found by its variable name, the pixel
// function sampling the base map of stage 0 and tinting it by a constant.
TEST_F(NSBShaderPixelTest, AHighLevelPassSamplesTheBaseMap) {
    WriteProgram("Lit.hlsl", "float4x4 WorldViewProj;\n"
                             "float4 Tint;\n"
                             "sampler2D BaseMap : register(s0);\n"
                             "struct VSOut { float4 Pos : POSITION; float2 UV : TEXCOORD0; };\n"
                             "VSOut VSMain(float3 Pos : POSITION, float2 UV : TEXCOORD0) {\n"
                             "    VSOut kOut;\n"
                             "    kOut.Pos = mul(float4(Pos, 1.0), WorldViewProj);\n"
                             "    kOut.UV = UV;\n"
                             "    return kOut;\n"
                             "}\n"
                             "float4 PSMain(float2 UV : TEXCOORD0) : COLOR {\n"
                             "    return tex2D(BaseMap, UV) * Tint;\n"
                             "}\n");
    m_spStored->SetName("HighLevel");
    PositionAndColour("PositionColourTexture", true);
    NSBImplementation* pkImplementation = m_spStored->GetImplementation("HLSL", true, 0);
    pkImplementation->SetPackingDef("PositionColourTexture");
    RenderState(pkImplementation->GetRenderStateGroup(), "CULLMODE", "NONE");
    NSBPass* pkPass = pkImplementation->GetPass(0, true);
    pkPass->SetVertexShaderProgramFileDX9("Lit.hlsl");
    pkPass->SetVertexShaderProgramEntryPoint("VSMain");
    pkPass->SetVertexShaderProgramShaderTarget("vs_2_0");
    pkPass->SetPixelShaderProgramFileDX9("Lit.hlsl");
    pkPass->SetPixelShaderProgramEntryPoint("PSMain");
    pkPass->SetPixelShaderProgramShaderTarget("ps_2_0");
    ASSERT_TRUE(pkPass->GetVertexConstantMap()->AddEntry("WorldViewProj", DEFINED | TYPE_MATRIX4, 0,
                                                         0xFFFFFFFF, 4, "WorldViewProj", 0, 0,
                                                         nullptr, false));
    const float afTint[4] = {1.0f, 0.5f, 1.0f, 1.0f};
    ASSERT_TRUE(pkPass->GetPixelConstantMap()->AddEntry(
        "Tint", CONSTANT | TYPE_POINT4, 0, 0xFFFFFFFF, 1, "Tint", 16, 4, afTint, true));
    NSBTextureStage* pkStage = pkPass->GetStage(0, true);
    pkStage->SetTextureFlags(NTM_BASE_WITH_SET);
    UseMapModes(pkStage);

    NiRefPtr<NiTriShape> spShape = Square();
    NiTexturingProperty* pkTexturing = new NiTexturingProperty;
    pkTexturing->SetBaseMap(new NiTexturingProperty::Map(
        Quarters(), 0, NiTexturingProperty::CLAMP_S_CLAMP_T, NiTexturingProperty::FILTER_NEAREST));
    spShape->AttachPropertyRef(pkTexturing);
    const d3d9test::RgbaImage kImage = Draw(spShape);
    ASSERT_EQ(kImage.Width, 64u);
    NiBinaryShader* pkShader = NiDynamicCast<NiBinaryShader>(spShape->GetShader());
    ASSERT_TRUE(pkShader);
    ASSERT_TRUE(pkShader->GetPass(0)->GetVertexShader());
    ASSERT_TRUE(pkShader->GetPass(0)->GetPixelShader());
    EXPECT_STREQ(pkShader->GetPass(0)->GetVertexShader()->GetName(), "Lit.hlsl##VSMain");
    EXPECT_STREQ(pkShader->GetPass(0)->GetPixelShader()->GetName(), "Lit.hlsl##PSMain");
    // The yellow quarter tinted by (1, 0.5, 1).
    const std::uint8_t* pucTinted = kImage.At(44, 44);
    EXPECT_EQ(pucTinted[0], 255);
    EXPECT_NEAR(pucTinted[1], 128, 2);
    EXPECT_EQ(pucTinted[2], 0);
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "nsb_hlsl_pass"));
}
