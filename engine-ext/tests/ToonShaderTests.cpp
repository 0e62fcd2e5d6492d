// The toon shader on the Direct3D 9 layer's headless device, with the sample data's outline
// programs: the registration's shaders and declarations, the outline pass's states and
// constant maps, a device reset, the bone matrices of a two-bone skin against hand-computed ones,
// the outline's colour and width by camera distance and lights, the registration's tree walk,
// and a skinned box with its outline drawn against a reviewed reference picture
// (tests/reference, ZORVIK_UPDATE_REFERENCES=1 rewrites it).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine-ext/RdKtCatoonShader.h"
#include "engine-ext/RdKtToonRegister_v2.h"
#include "engine/core/geometry/NiParticles.h"
#include "engine/core/geometry/NiSkinData.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/scene/NiAmbientLight.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiDirectionalLight.h"
#include "engine/core/scene/NiDrawScene.h"
#include "engine/core/scene/NiDynamicEffectState.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "engine/renderer/dx9/NiDX9DisplayFormatInfo.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/tests/NiDX9EnumerationTestSupport.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/renderer/shader/NiD3DRenderStateGroup.h"
#include "engine/renderer/shader/NiD3DShaderConstantMapEntry.h"
#include "engine/renderer/shader/NiD3DShaderProgramFactory.h"
#include "engine/renderer/shader/NiD3DTextureStage.h"
#include "engine/renderer/shader/NiD3DTextureStageGroup.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "platform/d3dx9/D3DX9Shader.h"
#include "platform/system/ClientPath.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleShaders.h"
#include "tools/sampledata/SampleToonPrograms.h"

namespace {

using Entry = NiD3DShaderConstantMapEntry;

HWND ToonWindow() {
    static int iWindow = 0;
    return &iWindow;
}

// A rotation matrix from its rows.
NiMatrix3 Rows(float a00, float a01, float a02, float a10, float a11, float a12, float a20,
               float a21, float a22) {
    NiMatrix3 kMatrix;
    const float afValues[3][3] = {{a00, a01, a02}, {a10, a11, a12}, {a20, a21, a22}};
    for (unsigned int uiRow = 0; uiRow < 3; uiRow++) {
        for (unsigned int uiCol = 0; uiCol < 3; uiCol++) {
            kMatrix.SetEntry(uiRow, uiCol, afValues[uiRow][uiCol]);
        }
    }
    return kMatrix;
}

NiTransform MakeTransform(const NiMatrix3& kRotate, const NiPoint3& kTranslate, float fScale) {
    NiTransform kTransform;
    kTransform.m_kRotate = kRotate;
    kTransform.m_kTranslate = kTranslate;
    kTransform.m_fScale = fScale;
    return kTransform;
}

// A skinned box: eight corners around kCentre with half side fHalf, normals from the centre,
// two coordinate sets; the four corners of y < 0 (the bottom on screen) on bone 0, the other
// four on bone 1, both bones below pkRoot, skin-to-bone transforms as given.
struct SkinnedBox {
    NiTriShape* m_pkShape = nullptr;
    NiNode* m_apkBones[2] = {};
};

SkinnedBox MakeSkinnedBox(NiNode* pkRoot, const NiPoint3& kCentre, float fHalf,
                          const NiTransform (&akSkinToBone)[2], const NiTransform& kRootToSkin) {
    NiPoint3* pkVertex = new NiPoint3[8];
    NiPoint3* pkNormal = new NiPoint3[8];
    NiColorRGBA* pkColor = new NiColorRGBA[8];
    NiPoint2* pkUV = new NiPoint2[16];
    for (int i = 0; i < 8; i++) {
        const NiPoint3 kCorner((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f,
                               (i & 4) ? 1.0f : -1.0f);
        pkVertex[i] = kCentre + kCorner * fHalf;
        pkNormal[i] = kCorner * (1.0f / std::sqrt(3.0f));
        pkColor[i] =
            (i & 4) ? NiColorRGBA(1.0f, 0.6f, 0.1f, 1.0f) : NiColorRGBA(1.0f, 0.9f, 0.3f, 1.0f);
        pkUV[i] = NiPoint2((i & 2) ? 1.0f : 0.0f, (i & 4) ? 1.0f : 0.0f);
        pkUV[8 + i] = pkUV[i];
    }
    // Each face as four corners; the triangles are wound so that their normal points out.
    const int aaiFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    std::uint16_t* pusTriangles = new std::uint16_t[36];
    int iIndex = 0;
    for (const auto& aiFace : aaiFaces) {
        const int aaiTris[2][3] = {{aiFace[0], aiFace[1], aiFace[2]},
                                   {aiFace[0], aiFace[2], aiFace[3]}};
        for (const auto& aiTri : aaiTris) {
            const NiPoint3 kA = pkVertex[aiTri[0]];
            const NiPoint3 kCross =
                NiPoint3::Cross(pkVertex[aiTri[1]] - kA, pkVertex[aiTri[2]] - kA);
            const NiPoint3 kOut =
                (kA + pkVertex[aiTri[1]] + pkVertex[aiTri[2]]) * (1.0f / 3.0f) - kCentre;
            const bool bFlip = kCross.Dot(kOut) < 0.0f;
            pusTriangles[iIndex++] = static_cast<std::uint16_t>(aiTri[0]);
            pusTriangles[iIndex++] = static_cast<std::uint16_t>(bFlip ? aiTri[2] : aiTri[1]);
            pusTriangles[iIndex++] = static_cast<std::uint16_t>(bFlip ? aiTri[1] : aiTri[2]);
        }
    }
    SkinnedBox kBox;
    kBox.m_pkShape = new NiTriShape(
        new NiTriShapeData(8, pkVertex, pkNormal, pkColor, pkUV, 2, 0, 12, pusTriangles));

    auto spBoneData = std::make_unique<NiSkinData::BoneData[]>(2);
    for (std::uint16_t uiBone = 0; uiBone < 2; uiBone++) {
        auto spWeights = std::make_unique<NiSkinData::BoneVertData[]>(4);
        std::uint16_t usCount = 0;
        for (std::uint16_t ui = 0; ui < 8; ui++) {
            if (((ui & 2) != 0) == (uiBone == 1)) {
                spWeights[usCount].m_usVert = ui;
                spWeights[usCount].m_fWeight = 1.0f;
                usCount++;
            }
        }
        spBoneData[uiBone].m_pkBoneVertData = std::move(spWeights);
        spBoneData[uiBone].m_usVerts = usCount;
        spBoneData[uiBone].m_kSkinToBone = akSkinToBone[uiBone];
        // The culler takes the skinned bound from the bones' bounds: the whole box.
        spBoneData[uiBone].m_kBound = NiBound(kCentre, 2.0f * fHalf);
    }
    NiRefPtr<NiSkinData> spSkinData = new NiSkinData(2, std::move(spBoneData), kRootToSkin);
    auto spBones = std::make_unique<NiAVObject*[]>(2);
    for (std::size_t i = 0; i < 2; i++) {
        kBox.m_apkBones[i] = new NiNode;
        pkRoot->AttachChild(kBox.m_apkBones[i]);
        spBones[i] = kBox.m_apkBones[i];
    }
    kBox.m_pkShape->SetSkinInstance(new NiSkinInstance(spSkinData, pkRoot, std::move(spBones)));
    pkRoot->AttachChild(kBox.m_pkShape);
    return kBox;
}

// A static triangle with normals and one coordinate set.
NiTriShape* MakeTriangle() {
    NiPoint3* pkVertex = new NiPoint3[3]{NiPoint3(0, 0, 0), NiPoint3(0, 1, 0), NiPoint3(0, 0, 1)};
    NiPoint3* pkNormal =
        new NiPoint3[3]{NiPoint3(-1, 0, 0), NiPoint3(-1, 0, 0), NiPoint3(-1, 0, 0)};
    NiPoint2* pkUV = new NiPoint2[3]{NiPoint2(0, 0), NiPoint2(1, 0), NiPoint2(0, 1)};
    std::uint16_t* pusTriangles = new std::uint16_t[3]{0, 1, 2};
    return new NiTriShape(
        new NiTriShapeData(3, pkVertex, pkNormal, nullptr, pkUV, 1, 0, 1, pusTriangles));
}

class ToonShaderTest : public ni_dx9_test::EnumerationTest {
protected:
    static void SetUpTestSuite() {
        NiInit();
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
    }
    static void TearDownTestSuite() { NiShutdown(); }

    void SetUp() override {
        ni_dx9_test::EnumerationTest::SetUp();
        ASSERT_TRUE(m_kFolder.IsValid());
        std::string kError;
        ASSERT_TRUE(WriteSampleShaders(m_kFolder.Path(), kError)) << kError;
        ASSERT_TRUE(SetClientFolder(m_kFolder.Path().c_str()));
        m_spRenderer = NiDX9Renderer::Create(
            96, 96, 0, ToonWindow(), ToonWindow(), 0, NiDX9Renderer::DEVDESC_PURE,
            NiDX9DisplayFormatInfo::FrameBufferIndexOfFormat(D3DFMT_X8R8G8B8), 0, 0, 0, 0);
        ASSERT_TRUE(m_spRenderer);
        m_spRenderer->SetBackgroundColor(NiColor(0.4f, 0.6f, 0.9f));
        m_spRegister = new RdKtToonRegister_v2;
        m_spRegister->m_kShaderDir = "shader\\";
        ASSERT_TRUE(m_spRegister->Initialize(m_spRenderer, 20));
        m_spSettings = new RdKtToonExtraData;
        m_spRegister->SetToonData(m_spSettings);
        m_spRoot = new NiNode;
    }

    void TearDown() override {
        m_spRoot = nullptr;
        m_spSettings = nullptr;
        m_spRegister = nullptr;
        m_spRenderer = nullptr;
        SetClientFolder(nullptr);
        ni_dx9_test::EnumerationTest::TearDown();
    }

    RdKtCatoonShader* Ani() const {
        return NiDynamicCast<RdKtCatoonShader>(static_cast<NiShader*>(m_spRegister->m_spAniShader));
    }
    RdKtCatoonShader* NoAni() const {
        return NiDynamicCast<RdKtCatoonShader>(
            static_cast<NiShader*>(m_spRegister->m_spNoAniShader));
    }

    // Prepared
    //   The shader initialised and set up for the geometry, as the factory hands it out.
    static RdKtCatoonShader* Prepared(RdKtCatoonShader* pkShader, NiDX9Renderer* pkRenderer,
                                      NiGeometry* pkGeometry) {
        EXPECT_TRUE(pkShader->Initialize(pkRenderer));
        EXPECT_TRUE(pkShader->SetupGeometry(pkGeometry));
        return pkShader;
    }

    // Update
    //   The shader's UpdatePipeline for the geometry at kWorld, without buffer data.
    static std::uint32_t Update(RdKtCatoonShader* pkShader, NiGeometry* pkGeometry,
                                const NiTransform& kWorld,
                                const NiDynamicEffectState* pkEffects = nullptr) {
        return pkShader->UpdatePipeline(pkGeometry, pkGeometry->GetSkinInstance(), nullptr, nullptr,
                                        pkEffects, kWorld, NiBound());
    }

    TempFolder m_kFolder;
    NiDX9RendererPtr m_spRenderer;
    RdKtToonRegister_v2Ptr m_spRegister;
    RdKtToonExtraDataPtr m_spSettings;
    NiRefPtr<NiNode> m_spRoot;
};

} // namespace

TEST(ToonOutlinePrograms, TheVs11AssemblerTakesBoth) {
    for (const char* pcProgram : {kKtLineProgram, kKtAniLineProgram}) {
        LPD3DXBUFFER pkShader = nullptr;
        LPD3DXBUFFER pkErrors = nullptr;
        const HRESULT hr =
            D3DXAssembleShader(pcProgram, static_cast<UINT>(std::string(pcProgram).size()), nullptr,
                               nullptr, 0, &pkShader, &pkErrors);
        EXPECT_EQ(hr, D3D_OK) << (pkErrors ? static_cast<const char*>(pkErrors->GetBufferPointer())
                                           : "");
        EXPECT_NE(pkShader, nullptr);
        if (pkShader) {
            pkShader->Release();
        }
        if (pkErrors) {
            pkErrors->Release();
        }
    }
}

TEST(ToonShaderFolder, ABackslashIsAppendedOnlyAfterAnInnerOne) {
    const struct {
        const char* m_pcGiven;
        const char* m_pcStored;
    } akCases[] = {{"data\\shader", "data\\shader\\"},
                   {"shader\\", "shader\\"},
                   {"shader", "shader"},
                   {"", ""},
                   {nullptr, ""}};
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcStored);
        RdKtCatoonShaderPtr spShader = new RdKtCatoonShader(kCase.m_pcGiven);
        EXPECT_EQ(spShader->GetShaderDir().m_kBaseFolder, kCase.m_pcStored);
    }
}

TEST_F(ToonShaderTest, InitializeMakesBothShadersOnTheirDeclarations) {
    ASSERT_TRUE(m_spRegister->IsSupported());
    ASSERT_TRUE(Ani());
    ASSERT_TRUE(NoAni());
    EXPECT_STREQ(Ani()->GetName(), "RdKtToonAni");
    EXPECT_STREQ(NoAni()->GetName(), "RdKtToonNoAni");
    EXPECT_EQ(Ani()->GetShaderDecl(), m_spRegister->m_spAniDecl);
    EXPECT_EQ(NoAni()->GetShaderDecl(), m_spRegister->m_spNoAniDecl);
    // Position, normal, one pair; position, three weights, four index bytes, normal, two pairs.
    EXPECT_EQ(m_spRegister->m_spNoAniDecl->GetStreamStride(0), 12u + 12u + 8u);
    EXPECT_EQ(m_spRegister->m_spAniDecl->GetStreamStride(0), 12u + 12u + 4u + 12u + 8u + 8u);
    EXPECT_EQ(Ani()->GetShaderDir().m_kBaseFolder, "shader\\");
    ASSERT_TRUE(m_spRegister->m_spRendererProperty);
}

TEST_F(ToonShaderTest, TheOutlinePassReadsBackItsStatesAndPrograms) {
    NiRefPtr<NiTriShape> spShape = MakeTriangle();
    RdKtCatoonShader* pkShader = Prepared(NoAni(), m_spRenderer, spShape);
    NiD3DPass* pkPass = pkShader->GetOutlinePass();
    ASSERT_TRUE(pkPass);
    ASSERT_TRUE(pkShader->GetLineProgram());
    ASSERT_TRUE(pkShader->GetAniLineProgram());
    EXPECT_STREQ(pkShader->GetLineProgram()->GetName(), "KtLine");
    EXPECT_STREQ(pkShader->GetAniLineProgram()->GetName(), "KtAniLine");
    EXPECT_TRUE(pkShader->GetLineProgram()->GetShaderHandle());
    EXPECT_TRUE(pkShader->GetAniLineProgram()->GetShaderHandle());
    // Both shaders share the factory's programs.
    Ani()->Initialize(m_spRenderer);
    EXPECT_EQ(Ani()->GetLineProgram(), pkShader->GetLineProgram());
    EXPECT_EQ(pkPass->GetVertexShader(), pkShader->GetLineProgram());
    EXPECT_EQ(pkPass->GetVertexConstantMap(), pkShader->GetConstantMap());

    ASSERT_EQ(pkPass->GetStageCount(), 1u);
    NiD3DTextureStage* pkStage = pkPass->GetStage(0);
    ASSERT_TRUE(pkStage);
    EXPECT_EQ(pkStage->GetTexture(), nullptr);
    const std::uint32_t aauiStages[][2] = {
        {D3DTSS_COLOROP, D3DTOP_MODULATE}, {D3DTSS_COLORARG1, D3DTA_TEXTURE},
        {D3DTSS_COLORARG2, D3DTA_DIFFUSE}, {D3DTSS_ALPHAOP, D3DTOP_MODULATE},
        {D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
        {D3DTSS_TEXCOORDINDEX, 0},         {D3DTSS_TEXTURETRANSFORMFLAGS, 0}};
    for (const auto& auiState : aauiStages) {
        SCOPED_TRACE(auiState[0]);
        std::uint32_t uiValue = 0xFFFF;
        bool bSave = false;
        ASSERT_TRUE(pkStage->GetTextureStageGroup()->GetStageState(auiState[0], uiValue, bSave));
        EXPECT_EQ(uiValue, auiState[1]);
    }
    const std::uint32_t aauiStates[][2] = {
        {D3DRS_CULLMODE, D3DCULL_CCW}, {D3DRS_ZENABLE, 1},
        {D3DRS_ZWRITEENABLE, 1},       {D3DRS_ALPHABLENDENABLE, 0},
        {D3DRS_FOGENABLE, 0},          {D3DRS_LIGHTING, 1},
        {D3DRS_ALPHATESTENABLE, 1},    {D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL},
        {D3DRS_ALPHAREF, 16}};
    ASSERT_TRUE(pkPass->GetRenderStateGroup());
    for (const auto& auiState : aauiStates) {
        SCOPED_TRACE(auiState[0]);
        std::uint32_t uiValue = 0xFFFF;
        bool bSaved = false;
        ASSERT_TRUE(pkPass->GetRenderStateGroup()->GetRenderState(auiState[0], uiValue, bSaved));
        EXPECT_EQ(uiValue, auiState[1]);
    }
}

// Around a device reset the outline programs let go of their Direct3D shaders with the
// passes' and make them again; the shader is not initialised in between.
TEST_F(ToonShaderTest, ADeviceResetReleasesAndRemakesTheOutlinePrograms) {
    NiRefPtr<NiTriShape> spShape = MakeTriangle();
    RdKtCatoonShader* pkShader = Prepared(NoAni(), m_spRenderer, spShape);
    ASSERT_TRUE(pkShader->GetLineProgram());
    ASSERT_TRUE(pkShader->GetAniLineProgram());
    pkShader->DestroyRendererData();
    EXPECT_FALSE(pkShader->IsInitialized());
    EXPECT_EQ(pkShader->GetLineProgram()->GetShaderHandle(), nullptr);
    EXPECT_EQ(pkShader->GetAniLineProgram()->GetShaderHandle(), nullptr);
    pkShader->RecreateRendererData();
    EXPECT_TRUE(pkShader->IsInitialized());
    EXPECT_NE(pkShader->GetLineProgram()->GetShaderHandle(), nullptr);
    EXPECT_NE(pkShader->GetAniLineProgram()->GetShaderHandle(), nullptr);

    // Without a renderer nothing is made again.
    pkShader->DestroyRendererData();
    pkShader->SetRenderer(nullptr);
    pkShader->RecreateRendererData();
    EXPECT_FALSE(pkShader->IsInitialized());
    EXPECT_EQ(pkShader->GetLineProgram()->GetShaderHandle(), nullptr);
}

TEST_F(ToonShaderTest, TheConstantMapsCopyTheFixedValuesAndPointAtTheLiveOnes) {
    NiRefPtr<NiTriShape> spStatic = MakeTriangle();
    const NiTransform aIdentity[2];
    const SkinnedBox kBox =
        MakeSkinnedBox(m_spRoot, NiPoint3(8, 0, 0), 1.0f, aIdentity, NiTransform());
    RdKtCatoonShader* pkStatic = Prepared(NoAni(), m_spRenderer, spStatic);
    RdKtCatoonShader* pkSkinned = Prepared(Ani(), m_spRenderer, kBox.m_pkShape);
    ASSERT_TRUE(pkStatic->GetConstantMap());
    ASSERT_TRUE(pkSkinned->GetAniConstantMap());
    EXPECT_EQ(pkSkinned->GetOutlinePass()->GetVertexShader(), pkSkinned->GetAniLineProgram());

    struct Expected {
        const char* m_pcKey;
        std::uint32_t m_uiRegister;
        std::uint32_t m_uiRegisters;
        const void* m_pvLive; // null for a copied entry
        float m_afCopied[4];
    };
    auto kCheck = [](NiD3DShaderConstantMap* pkMap, const Expected& kExpected) {
        SCOPED_TRACE(kExpected.m_pcKey);
        Entry* pkEntry = pkMap->GetEntry(kExpected.m_pcKey);
        ASSERT_TRUE(pkEntry);
        EXPECT_EQ(pkEntry->GetMapping(), Entry::MAPPING_CONSTANT);
        EXPECT_EQ(pkEntry->GetShaderRegister(), kExpected.m_uiRegister);
        EXPECT_EQ(pkEntry->GetRegisterCount(), kExpected.m_uiRegisters);
        EXPECT_EQ(pkEntry->GetDataSize(), 16u * kExpected.m_uiRegisters);
        EXPECT_EQ(pkEntry->GetDataStride(), 4u);
        if (kExpected.m_pvLive) {
            EXPECT_FALSE(pkEntry->GetOwnData());
            EXPECT_EQ(pkEntry->GetDataSource(), kExpected.m_pvLive);
        } else {
            EXPECT_TRUE(pkEntry->GetOwnData());
            const float* pfData = static_cast<const float*>(pkEntry->GetDataSource());
            for (int i = 0; i < 4; i++) {
                EXPECT_FLOAT_EQ(pfData[i], kExpected.m_afCopied[i]);
            }
        }
    };
    for (bool bSkinned : {false, true}) {
        SCOPED_TRACE(bSkinned);
        RdKtCatoonShader* pkShader = bSkinned ? pkSkinned : pkStatic;
        NiD3DShaderConstantMap* pkMap =
            bSkinned ? pkShader->GetAniConstantMap() : pkShader->GetConstantMap();
        const Expected akEntries[] = {
            {bSkinned ? "Kt_Ani_Constants0" : "Kt_Constants0",
             0,
             1,
             nullptr,
             {1.0f, -1.0f, 0.0f, 1020.01f}},
            {bSkinned ? "Kt_Ani_Constants1" : "Kt_Constants1",
             1,
             1,
             nullptr,
             {0.00390625f, 256.0f, 4.0f, 1020.01f}},
            {bSkinned ? "Kt_Ani_Constants3" : "Kt_Constants3", 3, 1, pkShader->m_kOutlineColor, {}},
            {bSkinned ? "Kt_Ani_Constants4" : "Kt_Constants4",
             4,
             1,
             pkShader->m_kOutlineParams,
             {}},
            {"Kt_Ani_Constants5", 5, 1, pkShader->m_kDirLightColor, {}},
            {"Kt_Ani_Constants6", 6, 1, pkShader->m_kAmbientColor, {}},
        };
        for (const Expected& kExpected : akEntries) {
            kCheck(pkMap, kExpected);
        }
        // Register c2 is not mapped; the transform is the engine's predefined matrix.
        for (std::uint32_t ui = 0; ui < pkMap->GetEntryCount(); ui++) {
            Entry* pkEntry = pkMap->GetEntryAtIndex(ui);
            ASSERT_TRUE(pkEntry);
            EXPECT_NE(pkEntry->GetShaderRegister(), 2u);
        }
        Entry* pkTransform =
            pkMap->GetEntry(bSkinned ? "ViewProjTranspose" : "WorldViewProjTranspose");
        ASSERT_TRUE(pkTransform);
        EXPECT_EQ(pkTransform->GetMapping(), Entry::MAPPING_DEFINED);
        EXPECT_EQ(pkTransform->GetShaderRegister(), 10u);
        EXPECT_EQ(pkTransform->GetRegisterCount(), 4u);
        EXPECT_EQ(pkMap->GetEntryCount(), bSkinned ? 27u : 7u);
        EXPECT_EQ(pkMap->GetEntry("Kt_Ani_BoneMatrix0") != nullptr, bSkinned);
    }
    for (std::uint32_t ui = 0; ui < 20; ui++) {
        const std::string kKey = "Kt_Ani_BoneMatrix" + std::to_string(ui);
        kCheck(pkSkinned->GetAniConstantMap(),
               {kKey.c_str(), 14 + 4 * ui, 4, &pkSkinned->GetBoneConstants()[ui], {}});
    }
    EXPECT_EQ(pkSkinned->GetAniConstantMap()->GetEntry("Kt_Ani_BoneMatrix20"), nullptr);

    // A later geometry of the same kind replaces that kind's map only.
    NiD3DShaderConstantMap* pkFirst = pkStatic->GetConstantMap();
    NiRefPtr<NiTriShape> spSecond = MakeTriangle();
    EXPECT_TRUE(pkStatic->SetupGeometry(spSecond));
    EXPECT_NE(pkStatic->GetConstantMap(), pkFirst);
    EXPECT_EQ(pkStatic->GetAniConstantMap(), nullptr);
}

namespace {

// The expected rows of a bone matrix: (s r0, t.x), (s r1, t.y), (s r2, t.z), (0, 0, 0, 1).
void ExpectRows(const D3DMATRIX& kMatrix, const float (&aafRows)[3][4]) {
    for (int iRow = 0; iRow < 3; iRow++) {
        for (int iCol = 0; iCol < 4; iCol++) {
            EXPECT_NEAR(kMatrix.m[iRow][iCol], aafRows[iRow][iCol], 1e-5f)
                << "row " << iRow << " column " << iCol;
        }
    }
    EXPECT_FLOAT_EQ(kMatrix.m[3][0], 0.0f);
    EXPECT_FLOAT_EQ(kMatrix.m[3][1], 0.0f);
    EXPECT_FLOAT_EQ(kMatrix.m[3][2], 0.0f);
    EXPECT_FLOAT_EQ(kMatrix.m[3][3], 1.0f);
}

} // namespace

// P = W x R x Q^-1 with W a translation (1, 2, 3), R a scale of 2 and Q (the root parent) a
// translation (5, 0, 0); bone 0 turned a quarter about z at (5, 0, 1) with skin-to-bone
// (1, 0, 0), bone 1 at (5, 3, 0) with a skin-to-bone scale of 0.5. By hand:
//   T0 x = 2 (r x + r (1, 0, 0) + (0, 0, 1)) + (1, 2, 3) = 2 r x + (1, 4, 5),
//   T1 x = 2 (0.5 x + (0, 3, 0)) + (1, 2, 3) = x + (1, 8, 3).
TEST_F(ToonShaderTest, BoneMatricesMatchHandComputedOnesAndReachTheConstants) {
    const NiMatrix3 kQuarter = Rows(0, -1, 0, 1, 0, 0, 0, 0, 1);
    const NiTransform akSkinToBone[2] = {
        MakeTransform(NiMatrix3::IDENTITY, NiPoint3(1, 0, 0), 1.0f),
        MakeTransform(NiMatrix3::IDENTITY, NiPoint3(0, 0, 0), 0.5f)};
    NiNode* pkParent = new NiNode;
    m_spRoot->AttachChild(pkParent);
    pkParent->SetTranslate(NiPoint3(5, 0, 0));
    const SkinnedBox kBox =
        MakeSkinnedBox(pkParent, NiPoint3(0, 0, 0), 1.0f, akSkinToBone,
                       MakeTransform(NiMatrix3::IDENTITY, NiPoint3(0, 0, 0), 2.0f));
    kBox.m_apkBones[0]->SetRotate(kQuarter);
    kBox.m_apkBones[0]->SetTranslate(NiPoint3(0, 0, 1));
    kBox.m_apkBones[1]->SetTranslate(NiPoint3(0, 3, 0));
    m_spRoot->Update(0.0f);
    m_spRoot->UpdateProperties();
    ASSERT_EQ(kBox.m_apkBones[0]->GetWorldTranslate(), NiPoint3(5, 0, 1));

    ASSERT_TRUE(m_spRegister->AttachExtraData(kBox.m_pkShape));
    RdKtCatoonShader* pkShader = Prepared(Ani(), m_spRenderer, kBox.m_pkShape);
    const NiTransform kWorld = MakeTransform(NiMatrix3::IDENTITY, NiPoint3(1, 2, 3), 1.0f);
    NiSkinInstance* pkSkin = kBox.m_pkShape->GetSkinInstance();
    NiRefPtr<NiPropertyState> spState = new NiPropertyState;
    pkShader->PreProcessPipeline(kBox.m_pkShape, pkSkin, nullptr, spState, nullptr, kWorld,
                                 NiBound());
    ASSERT_EQ(pkShader->GetBoneMatrices().size(), 2u);
    const float aafBone0[3][4] = {{0, -2, 0, 1}, {2, 0, 0, 4}, {0, 0, 2, 5}};
    const float aafBone1[3][4] = {{1, 0, 0, 1}, {0, 1, 0, 8}, {0, 0, 1, 3}};
    ExpectRows(pkShader->GetBoneMatrices()[0], aafBone0);
    ExpectRows(pkShader->GetBoneMatrices()[1], aafBone1);

    // The outline pass of a partition listing bone 1, bone 0, an index past the skin and then
    // more than 20 bones: the first 20 slots take the bones named, the index past the skin
    // leaves its slot as it was, nothing is written past slot 19.
    Update(pkShader, kBox.m_pkShape, kWorld);
    ASSERT_EQ(pkShader->FirstPass(), 1u);
    ASSERT_EQ(pkShader->GetCurrentPass(), pkShader->GetOutlinePass());
    NiSkinPartition::Partition kPartition;
    kPartition.m_usBones = 24;
    kPartition.m_pusBones = std::make_unique<std::uint16_t[]>(24);
    kPartition.m_pusBones[0] = 1;
    kPartition.m_pusBones[1] = 0;
    kPartition.m_pusBones[2] = 7;
    for (std::uint16_t ui = 3; ui < 24; ui++) {
        kPartition.m_pusBones[ui] = static_cast<std::uint16_t>(ui % 2);
    }
    EXPECT_EQ(pkShader->SetupTransformations(kBox.m_pkShape, pkSkin, &kPartition, nullptr, spState,
                                             nullptr, kWorld, NiBound()),
              0u);
    pkShader->SetupShaderPrograms(kBox.m_pkShape, pkSkin, &kPartition, nullptr, spState, nullptr,
                                  kWorld, NiBound());
    const D3DMATRIX* pkConstants = pkShader->GetBoneConstants();
    ExpectRows(pkConstants[0], aafBone1);
    ExpectRows(pkConstants[1], aafBone0);
    EXPECT_FLOAT_EQ(pkConstants[2].m[3][3], 0.0f); // never written
    ExpectRows(pkConstants[3], aafBone1);
    ExpectRows(pkConstants[19], aafBone1);
    ExpectRows(pkConstants[18], aafBone0);
}

// The application's settings: width factor 0.00175, ramp 40 to 800, enable length 800, width
// revision on, colour revision as the case says; a camera d away along x.
TEST_F(ToonShaderTest, TheOutlineFollowsTheCameraDistance) {
    NiRefPtr<NiTriShape> spShape = MakeTriangle();
    m_spRoot->AttachChild(spShape);
    m_spRegister->ApplyToTree(m_spRoot, m_spRenderer, 20, 4);
    ASSERT_EQ(spShape->GetExtraData("KTSEV2"), static_cast<NiExtraData*>(m_spSettings));
    RdKtCatoonShader* pkShader = Prepared(NoAni(), m_spRenderer, spShape);
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    m_spSettings->m_fRevisionNear = 40.0f;
    m_spSettings->m_fRevisionFar = 800.0f;
    m_spSettings->m_bLineSizeRevision = true;
    m_spSettings->m_kLineColor = NiColorRGBA(0.0f, 0.0f, 0.0f, 0.8f);
    m_spSettings->m_fLineSize = 0.00175f;
    m_spSettings->m_fLineEnableLength = 800.0f;
    m_spSettings->m_pCamera = spCamera;

    const struct {
        float m_fDistance;
        bool m_bOutline;
        float m_fWidth;
    } akCases[] = {
        {20.0f, true, 20.0f * 0.00175f},          // before the ramp: no revision
        {40.0f, true, 40.0f * 0.00175f},          // the ramp's start
        {420.0f, true, 0.5f * 420.0f * 0.00175f}, // half way
        {799.0f, true, (1.0f - 759.0f / 760.0f) * 799.0f * 0.00175f},
        {800.0f, true, 0.0f},  // at the enable length
        {801.0f, false, 0.0f}, // beyond it
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.m_fDistance);
        spCamera->SetTranslate(NiPoint3(-kCase.m_fDistance, 0, 0));
        spCamera->Update(0.0f);
        const std::uint32_t uiResult = Update(pkShader, spShape, NiTransform());
        // Without buffer data the default passes give 0xFFFFFFFF, which the outline passes on.
        EXPECT_EQ(uiResult, kCase.m_bOutline ? 0xFFFFFFFFu : 0u);
        EXPECT_EQ(pkShader->GetPassCount(), kCase.m_bOutline ? 1u : 0u);
        EXPECT_EQ(pkShader->GetPass(0), kCase.m_bOutline ? pkShader->GetOutlinePass() : nullptr);
        if (kCase.m_bOutline) {
            EXPECT_EQ(pkShader->GetOutlinePassIndex(), 0u);
            EXPECT_NEAR(pkShader->m_kOutlineParams[0], kCase.m_fWidth, 1e-6f);
            EXPECT_FLOAT_EQ(pkShader->m_kOutlineColor[3], 0.8f);
        }
    }

    // Without a camera the width is the factor itself; without settings or switched off there
    // is no outline and the default passes' result stands.
    m_spSettings->m_pCamera = nullptr;
    Update(pkShader, spShape, NiTransform());
    EXPECT_FLOAT_EQ(pkShader->m_kOutlineParams[0], 0.00175f);
    EXPECT_EQ(pkShader->GetPassCount(), 1u);
    m_spSettings->m_bOn = false;
    EXPECT_EQ(Update(pkShader, spShape, NiTransform()), 0xFFFFFFFFu);
    EXPECT_EQ(pkShader->GetPassCount(), 0u);
    m_spSettings->m_bOn = true;
    spShape->RemoveExtraData("KTSEV2");
    EXPECT_EQ(Update(pkShader, spShape, NiTransform()), 0xFFFFFFFFu);
    EXPECT_EQ(pkShader->GetPassCount(), 0u);
}

// The colour revision multiplies by the sum of the last ambient and directional lights' ambient
// colours; a draw without lights keeps the colours of the last one.
TEST_F(ToonShaderTest, TheColourRevisionTakesTheLastLights) {
    NiRefPtr<NiTriShape> spShape = MakeTriangle();
    m_spRoot->AttachChild(spShape);
    m_spRegister->ApplyToTree(m_spRoot, m_spRenderer, 20, 4);
    RdKtCatoonShader* pkShader = Prepared(NoAni(), m_spRenderer, spShape);
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->SetTranslate(NiPoint3(-420, 0, 0));
    spCamera->Update(0.0f);
    m_spSettings->m_pCamera = spCamera;
    m_spSettings->m_fRevisionNear = 40.0f;
    m_spSettings->m_fRevisionFar = 800.0f;
    m_spSettings->m_bLineColorRevision = true;
    m_spSettings->m_kLineColor = NiColorRGBA(0.5f, 0.0f, 1.0f, 0.8f);
    m_spSettings->m_fLineEnableLength = 1000.0f;

    // No light seen yet: the kept colours are 0.
    Update(pkShader, spShape, NiTransform());
    EXPECT_FLOAT_EQ(pkShader->m_kOutlineColor[0], 0.0f);
    EXPECT_FLOAT_EQ(pkShader->m_kOutlineColor[3], 0.0f);

    NiAmbientLight* pkAmbient = new NiAmbientLight;
    pkAmbient->SetAmbientColor(NiColor(0.1f, 0.2f, 0.3f));
    NiDirectionalLight* pkDirectional = new NiDirectionalLight;
    pkDirectional->SetAmbientColor(NiColor(0.4f, 0.2f, 0.1f));
    m_spRoot->AttachChild(pkAmbient);
    m_spRoot->AttachChild(pkDirectional);
    m_spRoot->AttachEffect(pkAmbient);
    m_spRoot->AttachEffect(pkDirectional);
    m_spRoot->Update(0.0f);
    m_spRoot->UpdateEffects();
    ASSERT_TRUE(spShape->GetEffectState());
    for (const NiDynamicEffectState* pkEffects :
         {static_cast<const NiDynamicEffectState*>(spShape->GetEffectState()),
          static_cast<const NiDynamicEffectState*>(nullptr)}) {
        SCOPED_TRACE(pkEffects != nullptr);
        Update(pkShader, spShape, NiTransform(), pkEffects);
        // t = 0.5: c = ((1 - c) 0.5 + c) (ambient + directional).
        EXPECT_NEAR(pkShader->m_kOutlineColor[0], 0.75f * 0.5f, 1e-5f);
        EXPECT_NEAR(pkShader->m_kOutlineColor[1], 0.5f * 0.4f, 1e-5f);
        EXPECT_NEAR(pkShader->m_kOutlineColor[2], 1.0f * 0.4f, 1e-5f);
        EXPECT_NEAR(pkShader->m_kOutlineColor[3], 2.0f * 0.8f, 1e-5f);
        EXPECT_FLOAT_EQ(pkShader->m_kDirLightColor[0], 0.4f);
        EXPECT_FLOAT_EQ(pkShader->m_kAmbientColor[2], 0.3f);
    }
}

// A character tree: a static mesh, a skinned box and a particle system below the root. The
// static mesh gets the static shader, the box the animated one with a partition of the limits
// and static consistency, the particles nothing; a second walk adds nothing.
TEST_F(ToonShaderTest, ApplyToTreeTreatsEachGeometryOnceAndSkipsParticles) {
    NiTriShape* pkStatic = MakeTriangle();
    m_spRoot->AttachChild(pkStatic);
    const NiTransform aIdentity[2];
    const SkinnedBox kBox =
        MakeSkinnedBox(m_spRoot, NiPoint3(8, 0, 0), 1.0f, aIdentity, NiTransform());
    NiParticles* pkParticles = new NiParticles;
    m_spRoot->AttachChild(pkParticles);
    m_spRoot->Update(0.0f);

    for (int iPass = 0; iPass < 2; iPass++) {
        SCOPED_TRACE(iPass);
        EXPECT_TRUE(m_spRegister->ApplyToTree(m_spRoot, m_spRenderer, 20, 4));
        EXPECT_EQ(pkStatic->GetShader(), m_spRegister->m_spNoAniShader);
        EXPECT_EQ(kBox.m_pkShape->GetShader(), m_spRegister->m_spAniShader);
        EXPECT_EQ(pkParticles->GetShader(), nullptr);
        EXPECT_EQ(pkParticles->GetExtraDataSize(), 0u);
        for (NiGeometry* pkGeometry :
             {static_cast<NiGeometry*>(pkStatic), static_cast<NiGeometry*>(kBox.m_pkShape)}) {
            std::uint32_t uiMarkers = 0;
            std::uint32_t uiSettings = 0;
            for (std::uint32_t ui = 0; ui < pkGeometry->GetExtraDataSize(); ui++) {
                const std::string kName = pkGeometry->GetExtraDataAt(ui)->GetName();
                uiMarkers += kName == "QKTR_IS" ? 1u : 0u;
                uiSettings += kName == "KTSEV2" ? 1u : 0u;
            }
            EXPECT_EQ(uiMarkers, 1u);
            EXPECT_EQ(uiSettings, 1u);
        }
        NiSkinPartition* pkPartition = kBox.m_pkShape->GetSkinInstance()->GetSkinPartition();
        ASSERT_TRUE(pkPartition);
        ASSERT_EQ(pkPartition->GetPartitionCount(), 1u);
        const NiSkinPartition::Partition& kPart = pkPartition->GetPartitions()[0];
        EXPECT_LE(kPart.m_usBones, 20u);
        EXPECT_EQ(kPart.m_usBonesPerVertex, 4u);
        // Both bones, the list padded to the bones per vertex with bones of the skin.
        ASSERT_GE(kPart.m_usBones, 2u);
        EXPECT_EQ(kPart.m_pusBones[0], 0u);
        EXPECT_EQ(kPart.m_pusBones[1], 1u);
        for (std::uint16_t ui = 0; ui < kPart.m_usBones; ui++) {
            EXPECT_LT(kPart.m_pusBones[ui], 2u);
        }
        EXPECT_EQ(kBox.m_pkShape->GetModelData()->GetConsistency(), NiGeometryData::STATIC);
        EXPECT_EQ(m_spRoot->GetExtraDataSize(), 0u);
    }
}

namespace {

// HandPartition
//   One partition of both bones for the box, each vertex weighing bone 0 and bone 1 in that
//   order (the fixed-function default passes blend the partition's bones by weight order).
NiSkinPartition* HandPartition(const NiTriShape* pkShape) {
    const auto* pkData = static_cast<const NiTriShapeData*>(pkShape->GetModelData());
    auto spParts = std::make_unique<NiSkinPartition::Partition[]>(1);
    NiSkinPartition::Partition& kPart = spParts[0];
    kPart.m_usVertices = 8;
    kPart.m_usTriangles = 12;
    kPart.m_usBones = 2;
    kPart.m_usBonesPerVertex = 2;
    kPart.m_pusBones = std::unique_ptr<std::uint16_t[]>(new std::uint16_t[2]{0, 1});
    kPart.m_pusVertexMap = std::make_unique<std::uint16_t[]>(8);
    kPart.m_pfWeights = std::make_unique<float[]>(16);
    kPart.m_pucBonePalette = std::make_unique<std::uint8_t[]>(16);
    for (std::size_t ui = 0; ui < 8; ui++) {
        const bool bTop = (ui & 2) != 0;
        kPart.m_pusVertexMap[ui] = static_cast<std::uint16_t>(ui);
        kPart.m_pfWeights[2 * ui] = bTop ? 0.0f : 1.0f;
        kPart.m_pfWeights[2 * ui + 1] = bTop ? 1.0f : 0.0f;
        kPart.m_pucBonePalette[2 * ui] = 0;
        kPart.m_pucBonePalette[2 * ui + 1] = 1;
    }
    kPart.m_pusTriList = std::make_unique<std::uint16_t[]>(36);
    for (std::uint32_t ui = 0; ui < 36; ui++) {
        kPart.m_pusTriList[ui] = pkData->GetTriList()[ui];
    }
    NiSkinPartition* pkPartition = new NiSkinPartition;
    pkPartition->SetPartitions(1, std::move(spParts));
    return pkPartition;
}

// Stripes
//   A texture of four horizontal stripes, orange, yellow, green and red from the top.
NiRefPtr<NiSourceTexture> Stripes() {
    NiRefPtr<NiPixelData> spPixels = new NiPixelData(8, 8, NiPixelFormat::RGBA32, 1);
    std::uint8_t* pucPixel = spPixels->GetPixels();
    const std::uint8_t aaucColors[4][4] = {
        {255, 140, 20, 255}, {250, 220, 60, 255}, {60, 200, 90, 255}, {220, 40, 40, 255}};
    for (std::uint32_t uiY = 0; uiY < 8; uiY++) {
        for (std::uint32_t uiX = 0; uiX < 8; uiX++) {
            for (std::uint32_t ui = 0; ui < 4; ui++) {
                *pucPixel++ = aaucColors[uiY / 2][ui];
            }
        }
    }
    NiTexture::FormatPrefs kPrefs(NiTexture::FormatPrefs::PIX_DEFAULT,
                                  NiTexture::FormatPrefs::ALPHA_DEFAULT,
                                  NiTexture::FormatPrefs::MIP_NO);
    return NiSourceTexture::CreateFromPixelData(spPixels, kPrefs);
}

} // namespace

// A textured box skinned over two bones, the top bone moved right by 0.8 (a sheared box),
// drawn by the animated toon shader after ApplyToTree: the box in its striped texture and,
// around its silhouette, the black outline of the back faces pushed out along the blended
// normals by the width (no camera: the width is the factor, 0.2). The outline samples the
// base map (self texture), tinted black by the outline colour.
TEST_F(ToonShaderTest, ASkinnedBoxAndItsOutlineDraw) {
    const NiTransform aIdentity[2];
    const SkinnedBox kBox =
        MakeSkinnedBox(m_spRoot, NiPoint3(8, 0, 0), 1.0f, aIdentity, NiTransform());
    kBox.m_pkShape->GetSkinInstance()->SetSkinPartition(HandPartition(kBox.m_pkShape));
    NiVertexColorProperty* pkColors = new NiVertexColorProperty;
    pkColors->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    pkColors->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    kBox.m_pkShape->AttachPropertyRef(pkColors);
    NiTexturingProperty* pkTexturing = new NiTexturingProperty;
    pkTexturing->SetBaseMap(new NiTexturingProperty::Map(
        Stripes(), 0, NiTexturingProperty::CLAMP_S_CLAMP_T, NiTexturingProperty::FILTER_NEAREST));
    kBox.m_pkShape->AttachPropertyRef(pkTexturing);
    kBox.m_apkBones[1]->SetTranslate(NiPoint3(0, 0, 0.8f));
    m_spSettings->m_fLineSize = 0.2f;
    m_spSettings->m_bSelfTexture = true;
    m_spSettings->m_kLineColor = NiColorRGBA(0.0f, 0.0f, 0.0f, 0.8f);
    m_spRoot->Update(0.0f);
    ASSERT_TRUE(m_spRegister->ApplyToTree(m_spRoot, m_spRenderer, 20, 4));
    ASSERT_EQ(kBox.m_pkShape->GetShader(), m_spRegister->m_spAniShader);
    m_spRoot->Update(0.0f);
    m_spRoot->UpdateProperties();
    m_spRoot->UpdateEffects();

    d3d9test::RgbaImage kImage;
    // The precache packed the skin in this frame, which stamps it as skinned for the frame:
    // one empty frame first, as a character drawn after its load.
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(m_spRenderer->EndFrame());
    ASSERT_TRUE(m_spRenderer->DisplayFrame());
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->SetViewFrustum(NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f));
    spCamera->Update(0.0f);
    NiVisibleArray kVisible;
    NiFrustumPlaneSet kCuller(&kVisible);
    NiDrawScene(spCamera, m_spRoot, kCuller);
    EXPECT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    EXPECT_TRUE(m_spRenderer->EndFrame());
    IDirect3DSurface9* pkBack = nullptr;
    ASSERT_EQ(m_spRenderer->GetD3DDevice()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pkBack),
              D3D_OK);
    EXPECT_TRUE(d3d9test::ReadTarget(m_spRenderer->GetD3DDevice(), pkBack, kImage));
    pkBack->Release();
    EXPECT_TRUE(m_spRenderer->DisplayFrame());
    ASSERT_EQ(kImage.Width, 96u);
    auto kIsBlack = [&](UINT uiX, UINT uiY) {
        const std::uint8_t* pucPixel = kImage.At(uiX, uiY);
        return pucPixel[0] == 0 && pucPixel[1] == 0 && pucPixel[2] == 0;
    };
    // Black above and below the box, the box's own texture inside, and the top edge moved
    // right with its bone: left of it the background shows, not an outline.
    EXPECT_TRUE(kIsBlack(60, 33));
    EXPECT_TRUE(kIsBlack(48, 63));
    EXPECT_FALSE(kIsBlack(50, 48));
    EXPECT_FALSE(kIsBlack(40, 34));
    EXPECT_TRUE(kIsBlack(44, 34));
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "outline"));
}
