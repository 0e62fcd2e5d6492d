// The skinning shaders of the sample data folder through the client's shader start-up on the
// headless renderer: the factory answers every sample skinning shader, the defaults take the
// outline names, a glow-mapped skinned mesh goes to the toon register while the toon switch is
// on, and a bent, skinned capsule drawn by "FxSkinningBaseMapWithOutLine" matches the reviewed
// reference picture "skinning" (ZORVIK_UPDATE_REFERENCES=1 rewrites it).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "client/characters/SkinningShaderDefaults.h"
#include "client/characters/SkinningShaderState.h"
#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "client/services/ShaderStartup.h"
#include "client/services/tests/HeadlessRenderer.h"
#include "engine-ext/RdKtToonRegister_v2.h"
#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/geometry/NiSkinData.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiFloatExtraData.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiDirectionalLight.h"
#include "engine/core/scene/NiDrawScene.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/renderer/shader/NiD3DDefaultShader.h"
#include "engine/shaders/effect/NiD3DXEffectShader.h"
#include "engine/shaders/effect/NiD3DXEffectTechnique.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "testkit/MessageBoxCapture.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleSkinningShaders.h"

namespace {

class SkinningSampleShaders : public HeadlessRendererTest {
protected:
    void SetUp() override {
        HeadlessRendererTest::SetUp();
        ASSERT_TRUE(m_kFolder.IsValid());
        std::string kError;
        ASSERT_TRUE(WriteSampleData(m_kFolder.Path(), 4, kError)) << kError;
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
        MakeRenderer(128, 128);
        ASSERT_TRUE(InitShaders(nullptr));
    }

    void TearDown() override {
        SetToonSwitch(false);
        m_spRoot = nullptr;
        ReleaseShaders();
        InitClientDirectories();
        HeadlessRendererTest::TearDown();
    }

    TempFolder m_kFolder;
    MessageBoxCapture m_kBoxes{1};
    NiRefPtr<NiNode> m_spRoot;
};

TEST_F(SkinningSampleShaders, TheFactoryAnswersEverySkinningShaderAndTheDefaultsOutline) {
    EXPECT_TRUE(m_kBoxes.Calls().empty());
    NiShaderFactory* pkFactory = NiShaderFactory::GetInstance();
    ASSERT_TRUE(pkFactory);
    for (const char* pcName : kSampleSkinningShaderNames) {
        SCOPED_TRACE(pcName);
        NiD3DXEffectShader* pkShader = NiDynamicCast<NiD3DXEffectShader>(
            pkFactory->RetrieveShader(pcName, kSkinningShaderImplementation, false));
        ASSERT_TRUE(pkShader);
        ASSERT_TRUE(pkShader->GetTechnique());
        EXPECT_STREQ(pkShader->GetTechnique()->GetName(), pcName);
    }
    SkinningShaderDefaults kDefaults;
    EXPECT_EQ(kDefaults.m_bOutline, 1);
    EXPECT_EQ(kDefaults.m_kBaseName, kSkinningBaseMapWithOutLine);
    EXPECT_EQ(kDefaults.m_kDetailName, kSkinningDMWithOutLine);
    EXPECT_EQ(SkinningShaderDefaults::Get().m_bOutline, 1);

    // The spectral pair is there for a shader state.
    NiRefPtr<NiNode> spRoot = new NiNode;
    SkinningShaderStatePtr spState = new SkinningShaderState;
    spState->SetNames(kSkinningSpactralGlow, kNoSkinningSpactralGlow);
    spState->CollectGeometries(spRoot);
    EXPECT_TRUE(spState->SetEnabled(true));
    EXPECT_EQ(spState->m_bAvailable, 1);
}

// Stripes
//   A 16 x 16 texture of warm horizontal bands.
NiRefPtr<NiSourceTexture> Stripes() {
    NiRefPtr<NiPixelData> spPixels = new NiPixelData(16, 16, NiPixelFormat::RGBA32, 1);
    std::uint8_t* pucPixel = spPixels->GetPixels();
    const std::uint8_t aaucColors[4][4] = {
        {230, 120, 40, 255}, {250, 210, 90, 255}, {170, 60, 50, 255}, {240, 170, 120, 255}};
    for (std::uint32_t uiY = 0; uiY < 16; uiY++) {
        for (std::uint32_t uiX = 0; uiX < 16; uiX++, pucPixel += 4) {
            for (int i = 0; i < 4; i++) {
                pucPixel[i] = aaucColors[(uiY / 4) % 4][i];
            }
        }
    }
    NiTexture::FormatPrefs kPrefs(NiTexture::FormatPrefs::PIX_DEFAULT,
                                  NiTexture::FormatPrefs::ALPHA_DEFAULT,
                                  NiTexture::FormatPrefs::MIP_NO);
    return NiSourceTexture::CreateFromPixelData(spPixels, kPrefs);
}

constexpr std::uint32_t kSegments = 16;

// One ring of the capsule: its height, its radius and the slope of its normals.
struct Ring {
    float m_fY;
    float m_fRadius;
    float m_fNormalY;
};

constexpr Ring kProfile[] = {{-3.75f, 0.0f, -1.0f}, {-3.5f, 0.85f, -0.7f}, {-3.0f, 1.2f, 0.0f},
                             {-2.0f, 1.2f, 0.0f},   {-1.0f, 1.2f, 0.0f},   {0.0f, 1.2f, 0.0f},
                             {1.0f, 1.2f, 0.0f},    {2.0f, 1.2f, 0.0f},    {3.0f, 1.2f, 0.0f},
                             {3.5f, 0.85f, 0.7f},   {3.75f, 0.0f, 1.0f}};
constexpr std::uint32_t kRings = sizeof(kProfile) / sizeof(kProfile[0]);

// SkinnedCapsule
//   A capsule of radius 1.2 along y from -3.75 to 3.75 around the origin of its skin,
//   striped, on two bones below pkRoot: the rings below the middle follow bone 0, those above
//   bone 1, the middle ring half each. Bone 0 stands at (10, 0, 0); bone 1 too, turned by
//   fBend about x, so the capsule, upright in front of a camera that looks along +x with y
//   up, bends sideways.
NiTriShape* SkinnedCapsule(NiNode* pkRoot, float fBend) {
    constexpr std::uint32_t uiColumns = kSegments + 1;
    constexpr std::uint16_t usVertices = static_cast<std::uint16_t>(uiColumns * kRings);
    NiPoint3* pkVertex = new NiPoint3[usVertices];
    NiPoint3* pkNormal = new NiPoint3[usVertices];
    NiPoint2* pkUV = new NiPoint2[usVertices];
    for (std::uint32_t uiRing = 0; uiRing < kRings; uiRing++) {
        const Ring& kRing = kProfile[uiRing];
        const float fSide = std::sqrt(1.0f - kRing.m_fNormalY * kRing.m_fNormalY);
        for (std::uint32_t uiColumn = 0; uiColumn < uiColumns; uiColumn++) {
            const float fAngle = 2.0f * 3.14159265f * static_cast<float>(uiColumn) / kSegments;
            const std::uint32_t ui = uiRing * uiColumns + uiColumn;
            pkNormal[ui] =
                NiPoint3(fSide * std::sin(fAngle), kRing.m_fNormalY, fSide * std::cos(fAngle));
            pkVertex[ui] = NiPoint3(kRing.m_fRadius * std::sin(fAngle), kRing.m_fY,
                                    kRing.m_fRadius * std::cos(fAngle));
            pkUV[ui] = NiPoint2(static_cast<float>(uiColumn) / kSegments,
                                static_cast<float>(uiRing) / (kRings - 1));
        }
    }
    constexpr std::uint16_t usTriangles = static_cast<std::uint16_t>(2 * kSegments * (kRings - 1));
    std::uint16_t* pusTriangles = new std::uint16_t[3 * usTriangles];
    std::uint16_t* pusOut = pusTriangles;
    for (std::uint32_t uiRing = 0; uiRing + 1 < kRings; uiRing++) {
        for (std::uint32_t uiColumn = 0; uiColumn < kSegments; uiColumn++) {
            const auto Index = [](std::uint32_t uiR, std::uint32_t uiC) {
                return static_cast<std::uint16_t>(uiR * uiColumns + uiC);
            };
            const std::uint16_t usA = Index(uiRing, uiColumn);
            const std::uint16_t usB = Index(uiRing, uiColumn + 1);
            const std::uint16_t usC = Index(uiRing + 1, uiColumn + 1);
            const std::uint16_t usD = Index(uiRing + 1, uiColumn);
            for (std::uint16_t us : {usA, usB, usC, usA, usC, usD}) {
                *pusOut++ = us;
            }
        }
    }
    NiTriShape* pkShape = new NiTriShape(new NiTriShapeData(usVertices, pkVertex, pkNormal, nullptr,
                                                            pkUV, 1, 0, usTriangles, pusTriangles));

    NiNode* apkBones[2] = {new NiNode, new NiNode};
    for (NiNode* pkBone : apkBones) {
        pkBone->SetTranslate(NiPoint3(10, 0, 0));
        pkRoot->AttachChild(pkBone);
    }
    NiMatrix3 kTurn;
    kTurn.MakeRotation(fBend, 1.0f, 0.0f, 0.0f);
    apkBones[1]->SetRotate(kTurn);

    // Bone 1's weight of a ring: 0 below the middle, 1 above it, one half on it.
    auto spBoneData = std::make_unique<NiSkinData::BoneData[]>(2);
    for (std::uint16_t usBone = 0; usBone < 2; usBone++) {
        auto spWeights = std::make_unique<NiSkinData::BoneVertData[]>(usVertices);
        std::uint16_t usCount = 0;
        for (std::uint32_t uiRing = 0; uiRing < kRings; uiRing++) {
            const float fY = kProfile[uiRing].m_fY;
            const float fUpper = fY < 0.0f ? 0.0f : (fY == 0.0f ? 0.5f : 1.0f);
            const float fWeight = usBone == 1 ? fUpper : 1.0f - fUpper;
            if (fWeight == 0.0f) {
                continue;
            }
            for (std::uint32_t uiColumn = 0; uiColumn < uiColumns; uiColumn++) {
                spWeights[usCount].m_usVert =
                    static_cast<std::uint16_t>(uiRing * uiColumns + uiColumn);
                spWeights[usCount].m_fWeight = fWeight;
                usCount++;
            }
        }
        spBoneData[usBone].m_pkBoneVertData = std::move(spWeights);
        spBoneData[usBone].m_usVerts = usCount;
        spBoneData[usBone].m_kBound = NiBound(NiPoint3::ZERO, 4.5f);
    }
    NiRefPtr<NiSkinData> spSkinData = new NiSkinData(2, std::move(spBoneData), NiTransform());
    auto spBones = std::make_unique<NiAVObject*[]>(2);
    spBones[0] = apkBones[0];
    spBones[1] = apkBones[1];
    NiSkinInstance* pkSkin = new NiSkinInstance(spSkinData, pkRoot, std::move(spBones));
    NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
    EXPECT_TRUE(spPartition->MakePartitions(
        static_cast<NiTriBasedGeomData*>(pkShape->GetModelData()), spSkinData, 20, 4, false));
    pkSkin->SetSkinPartition(spPartition);
    pkShape->SetSkinInstance(pkSkin);

    NiTexturingProperty* pkTexturing = new NiTexturingProperty;
    pkTexturing->SetBaseMap(new NiTexturingProperty::Map(Stripes(), 0));
    pkShape->AttachPropertyRef(pkTexturing);
    pkRoot->AttachChild(pkShape);
    return pkShape;
}

// A glow-mapped skinned mesh is never given a skinning shader: with the toon switch off it
// keeps none, with it on it gets the toon register's animated shader and its settings.
TEST_F(SkinningSampleShaders, AGlowMappedMeshGoesToTheToonShader) {
    RdKtToonRegister_v2* pkToon = GetToonRegister();
    ASSERT_TRUE(pkToon);
    if (!pkToon->IsSupported()) {
        // Without the outline shader of its own, the register gets stand-ins.
        pkToon->m_bSupported = true;
        pkToon->m_spAniShader = new NiD3DDefaultShader;
        pkToon->m_spNoAniShader = new NiD3DDefaultShader;
    }
    m_spRoot = new NiNode;
    NiTriShape* pkShape = SkinnedCapsule(m_spRoot, 0.0f);
    NiTexturingProperty* pkTexturing =
        NiDynamicCast<NiTexturingProperty>(pkShape->GetProperty(NiProperty::TEXTURING));
    ASSERT_TRUE(pkTexturing);
    pkTexturing->SetGlowMap(new NiTexturingProperty::Map(Stripes(), 0));

    SkinningShaderDefaults& kDefaults = SkinningShaderDefaults::Get();
    ASSERT_TRUE(kDefaults.SetOutline(1));
    kDefaults.Apply(m_spRoot);
    EXPECT_EQ(pkShape->GetShader(), nullptr);
    EXPECT_EQ(pkShape->GetExtraData("KTSEV2"), nullptr);

    SetToonSwitch(true);
    kDefaults.Apply(m_spRoot);
    EXPECT_EQ(pkShape->GetShader(), pkToon->m_spAniShader);
    EXPECT_EQ(pkShape->GetExtraData("KTSEV2"), pkToon->GetToonData());
    EXPECT_TRUE(pkShape->GetExtraData("QKTR_IS"));
}

// The outlined sample shader on a capsule bent by its bones, lit by a directional light from the
// upper left of the camera: the stripes follow the bend, shaded across the capsule, inside a dark
// outline a few pixels wide (widened from the default by the geometry's "OutlineWidth").
TEST_F(SkinningSampleShaders, TheOutlinedSkinningShaderDrawsABentCapsule) {
    m_spRoot = new NiNode;
    NiTriShape* pkShape = SkinnedCapsule(m_spRoot, 0.6f);
    pkShape->AddExtraData("OutlineWidth", new NiFloatExtraData(0.04f));
    NiRefPtr<NiDirectionalLight> spLight = new NiDirectionalLight;
    spLight->SetDiffuseColor(NiColor(1.0f, 0.95f, 0.85f));
    NiMatrix3 kYaw;
    kYaw.MakeZRotation(-0.6f);
    NiMatrix3 kPitch;
    kPitch.MakeYRotation(0.5f);
    spLight->SetRotate(kYaw * kPitch);
    m_spRoot->AttachChild(spLight);
    spLight->AttachAffectedNode(m_spRoot);
    m_spRoot->Update(0.0f);
    m_spRoot->UpdateProperties();
    m_spRoot->UpdateEffects();

    SkinningShaderDefaults& kDefaults = SkinningShaderDefaults::Get();
    ASSERT_TRUE(kDefaults.SetOutline(1));
    kDefaults.Apply(m_spRoot);
    NiD3DXEffectShader* pkShader = NiDynamicCast<NiD3DXEffectShader>(pkShape->GetShader());
    ASSERT_TRUE(pkShader);
    EXPECT_STREQ(pkShader->GetName(), kSkinningBaseMapWithOutLine);

    m_spRenderer->SetBackgroundColor(NiColor(0.55f, 0.6f, 0.7f));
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
    ASSERT_EQ(m_spRenderer->GetD3DDevice()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pkBack),
              D3D_OK);
    d3d9test::RgbaImage kImage;
    EXPECT_TRUE(d3d9test::ReadTarget(m_spRenderer->GetD3DDevice(), pkBack, kImage));
    pkBack->Release();
    ASSERT_TRUE(m_spRenderer->DisplayFrame());
    ASSERT_EQ(kImage.Width, 128u);
    // Across the lower, unbent half (row 95): the background, two black pixels of outline, the
    // yellow stripe bright on the lit left and darker towards the right, the outline again.
    const std::uint8_t* pucBackground = kImage.At(44, 95);
    EXPECT_NEAR(pucBackground[2], 178, 2);
    for (const std::uint32_t uiX : {47u, 80u}) {
        const std::uint8_t* pucOutline = kImage.At(uiX, 95);
        EXPECT_LT(pucOutline[0] + pucOutline[1] + pucOutline[2], 30) << uiX;
    }
    const std::uint8_t* pucLit = kImage.At(55, 95);
    const std::uint8_t* pucShaded = kImage.At(77, 95);
    EXPECT_GT(pucLit[0], 200);
    EXPECT_GT(pucLit[1], 150);
    EXPECT_LT(pucShaded[0], pucLit[0] / 2);
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "skinning"));
}

} // namespace
