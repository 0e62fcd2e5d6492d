// The skinning shaders of the sample data folder through the client's shader start-up on the
// headless renderer: the factory answers every sample skinning shader, the defaults take the
// outline names, a glow-mapped skinned mesh goes to the toon register while the toon switch is
// on, a bent, skinned capsule drawn by "FxSkinningBaseMapWithOutLine" matches the reviewed
// reference picture "skinning" (ZORVIK_UPDATE_REFERENCES=1 rewrites it), every sample skinning
// shader draws the capsule as its name says, and the material's alpha fades the outlined one.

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
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiMaterialProperty.h"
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

    // Light
    //   A directional light from the upper left of the camera over m_spRoot, then the
    //   root's update.
    void Light() {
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
    }

    // Draw
    //   One frame of m_spRoot under a camera at the origin looking along +x, over a grey blue
    //   background, read back from the back buffer into kImage.
    void Draw(d3d9test::RgbaImage& kImage) {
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
        ASSERT_EQ(
            m_spRenderer->GetD3DDevice()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pkBack),
            D3D_OK);
        EXPECT_TRUE(d3d9test::ReadTarget(m_spRenderer->GetD3DDevice(), pkBack, kImage));
        pkBack->Release();
        ASSERT_TRUE(m_spRenderer->DisplayFrame());
        ASSERT_EQ(kImage.Width, 128u);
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

// Solid
//   A 4 x 4 texture of one opaque colour.
NiRefPtr<NiSourceTexture> Solid(std::uint8_t ucRed, std::uint8_t ucGreen, std::uint8_t ucBlue) {
    NiRefPtr<NiPixelData> spPixels = new NiPixelData(4, 4, NiPixelFormat::RGBA32, 1);
    std::uint8_t* pucPixel = spPixels->GetPixels();
    for (std::uint32_t ui = 0; ui < 16; ui++, pucPixel += 4) {
        pucPixel[0] = ucRed;
        pucPixel[1] = ucGreen;
        pucPixel[2] = ucBlue;
        pucPixel[3] = 255;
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

// Skin
//   Skins the capsule pkShape on two bones below pkRoot, the upper one turned by fBend.
void Skin(NiNode* pkRoot, NiTriShape* pkShape, float fBend) {
    const std::uint32_t uiColumns = kSegments + 1;
    const std::uint16_t usVertices = pkShape->GetModelData()->GetVertexCount();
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
}

// SkinnedCapsule
//   A capsule of radius 1.2 along y from -3.75 to 3.75 around the origin of its skin,
//   striped, on two bones below pkRoot: the rings below the middle follow bone 0, those above
//   bone 1, the middle ring half each. Bone 0 stands at (10, 0, 0); bone 1 too, turned by
//   fBend about x, so the capsule, upright in front of a camera that looks along +x with y
//   up, bends sideways. Unskinned, the capsule itself stands at (10, 0, 0), straight.
NiTriShape* SkinnedCapsule(NiNode* pkRoot, float fBend, bool bSkinned = true) {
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

    if (bSkinned) {
        Skin(pkRoot, pkShape, fBend);
    } else {
        pkShape->SetTranslate(NiPoint3(10, 0, 0));
    }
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
    Light();

    SkinningShaderDefaults& kDefaults = SkinningShaderDefaults::Get();
    ASSERT_TRUE(kDefaults.SetOutline(1));
    kDefaults.Apply(m_spRoot);
    NiD3DXEffectShader* pkShader = NiDynamicCast<NiD3DXEffectShader>(pkShape->GetShader());
    ASSERT_TRUE(pkShader);
    EXPECT_STREQ(pkShader->GetName(), kSkinningBaseMapWithOutLine);

    d3d9test::RgbaImage kImage;
    Draw(kImage);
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

namespace {

// Every sample skinning shader draws the capsule (bent and skinned, or straight for the
// unskinned ones) with a detail map that halves red: the pixel at (60, 95) on the lower half,
// against the base-map shader's there and the background.
TEST_F(SkinningSampleShaders, EverySampleSkinningShaderDrawsTheCapsule) {
    struct Drawn {
        const char* m_pcName;
        bool m_bSkinned;
        std::uint8_t m_aucPixel[3];
    };
    Drawn akDrawn[] = {
        {kSkinningBaseMap, true, {}},
        {kSkinningHairDetailMap, true, {}},
        {kSkinningBaseMapWithOutLine, true, {}},
        {kSkinningDMWithOutLine, true, {}},
        {kSkinningSpactralGlow, true, {}},
        {kNoSkinningSpactralGlow, false, {}},
        {kSkinningGreyscale, true, {}},
        {kNoSkinningGreyscale, false, {}},
    };
    for (Drawn& kDrawn : akDrawn) {
        SCOPED_TRACE(kDrawn.m_pcName);
        m_spRoot = new NiNode;
        NiTriShape* pkShape = SkinnedCapsule(m_spRoot, 0.6f, kDrawn.m_bSkinned);
        NiTexturingProperty* pkTexturing =
            NiDynamicCast<NiTexturingProperty>(pkShape->GetProperty(NiProperty::TEXTURING));
        ASSERT_TRUE(pkTexturing);
        pkTexturing->SetDetailMap(new NiTexturingProperty::Map(Solid(64, 128, 128), 0));
        ASSERT_TRUE(NiShaderFactory::AttachShaderByNameToGeometry(pkShape, kDrawn.m_pcName,
                                                                  kSkinningShaderImplementation));
        Light();
        d3d9test::RgbaImage kImage;
        Draw(kImage);
        const std::uint8_t* pucPixel = kImage.At(60, 95);
        for (int i = 0; i < 3; i++) {
            kDrawn.m_aucPixel[i] = pucPixel[i];
        }
    }
    const auto Pixel = [&](std::size_t uiIndex) { return akDrawn[uiIndex].m_aucPixel; };
    const std::uint8_t aucBackground[3] = {140, 153, 178};
    // The base map lit: the yellow stripe.
    EXPECT_GT(Pixel(0)[0], 180);
    EXPECT_GT(Pixel(0)[1], 140);
    EXPECT_LT(Pixel(0)[2], 100);
    // Outlined, the inside is the same.
    for (int i = 0; i < 3; i++) {
        EXPECT_NEAR(Pixel(2)[i], Pixel(0)[i], 2) << i;
        EXPECT_NEAR(Pixel(3)[i], Pixel(1)[i], 2) << i;
    }
    // The detail map halves red and keeps green.
    EXPECT_NEAR(Pixel(1)[0], Pixel(0)[0] / 2, 3);
    EXPECT_NEAR(Pixel(1)[1], Pixel(0)[1], 3);
    // The glow brightens the background, blue most.
    for (std::size_t ui : {4u, 5u}) {
        SCOPED_TRACE(ui);
        EXPECT_GT(Pixel(ui)[2], aucBackground[2] + 10);
        EXPECT_GE(Pixel(ui)[0], aucBackground[0]);
    }
    // Grey: equal channels, as bright as the base map's luminance.
    for (std::size_t ui : {6u, 7u}) {
        SCOPED_TRACE(ui);
        EXPECT_NEAR(Pixel(ui)[0], Pixel(ui)[1], 1);
        EXPECT_NEAR(Pixel(ui)[1], Pixel(ui)[2], 1);
        EXPECT_NEAR(Pixel(ui)[0], 0.299 * Pixel(0)[0] + 0.587 * Pixel(0)[1] + 0.114 * Pixel(0)[2],
                    25);
    }
}

} // namespace

namespace {

// A model fading in (its material half transparent, blended): the outlined shader's solid
// pass and its outline both let half of the background through.
TEST_F(SkinningSampleShaders, TheMaterialAlphaFadesTheShapeAndItsOutline) {
    d3d9test::RgbaImage akImages[2];
    for (int iFaded = 0; iFaded < 2; iFaded++) {
        m_spRoot = new NiNode;
        NiTriShape* pkShape = SkinnedCapsule(m_spRoot, 0.6f);
        pkShape->AddExtraData("OutlineWidth", new NiFloatExtraData(0.04f));
        if (iFaded) {
            NiMaterialProperty* pkMaterial = new NiMaterialProperty;
            pkMaterial->SetAlpha(0.5f);
            pkShape->AttachPropertyRef(pkMaterial);
            NiAlphaProperty* pkAlpha = new NiAlphaProperty;
            pkAlpha->SetAlphaBlending(true);
            pkShape->AttachPropertyRef(pkAlpha);
        }
        ASSERT_TRUE(NiShaderFactory::AttachShaderByNameToGeometry(
            pkShape, kSkinningBaseMapWithOutLine, kSkinningShaderImplementation));
        Light();
        Draw(akImages[iFaded]);
    }
    const std::uint8_t aucBackground[3] = {140, 153, 178};
    for (const std::uint32_t uiX : {47u, 55u, 77u}) {
        SCOPED_TRACE(uiX);
        const std::uint8_t* pucOpaque = akImages[0].At(uiX, 95);
        const std::uint8_t* pucFaded = akImages[1].At(uiX, 95);
        for (int i = 0; i < 3; i++) {
            EXPECT_NEAR(pucFaded[i], (pucOpaque[i] + aucBackground[i]) / 2, 3) << i;
        }
    }
}

} // namespace
