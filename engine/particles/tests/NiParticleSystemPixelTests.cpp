// Particle effects from scene files, moved by their modifiers and drawn on the Direct3D 9
// layer's OpenGL device, compared with reviewed reference pictures kept in tests/reference
// (ZORVIK_UPDATE_REFERENCES=1 rewrites them): a system of live particles drawn by the
// renderer's particle path, the fountain effect run by its own controllers, and the fountain
// with mesh particles, instances of a small textured square.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiColorData.h"
#include "engine/animation/NiKeyLibrary.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiDrawScene.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "engine/particles/NiMeshPSysData.h"
#include "engine/particles/NiMeshParticleSystem.h"
#include "engine/particles/NiPSysAgeDeathModifier.h"
#include "engine/particles/NiPSysBoundUpdateModifier.h"
#include "engine/particles/NiPSysColliderManager.h"
#include "engine/particles/NiPSysColorModifier.h"
#include "engine/particles/NiPSysData.h"
#include "engine/particles/NiPSysGravityModifier.h"
#include "engine/particles/NiPSysGrowFadeModifier.h"
#include "engine/particles/NiPSysPlanarCollider.h"
#include "engine/particles/NiPSysPositionModifier.h"
#include "engine/particles/NiParticleLibrary.h"
#include "engine/particles/NiParticleSystem.h"
#include "engine/particles/tests/PSysEffectScene.h"
#include "engine/renderer/dx9/NiDX9DisplayFormatInfo.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/tests/NiDX9EnumerationTestSupport.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "platform/system/CRandom.h"

namespace {

HWND PixelWindow() {
    static int iWindow = 0;
    return &iWindow;
}

// The floor the particles bounce on: the plane y = FLOOR_Y, facing up (+y, the camera's up).
constexpr float FLOOR_Y = -3.0f;
// Nine particles in a row across the picture, and two more that die before it is drawn.
constexpr std::uint16_t SHOWN = 9;
constexpr std::uint16_t PARTICLES = SHOWN + 2;

// VertexColors
//   The particles' colours as the emitted colour, lit by it alone.
NiVertexColorProperty* VertexColors() {
    NiVertexColorProperty* pkVertexColors = new NiVertexColorProperty;
    pkVertexColors->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    pkVertexColors->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    return pkVertexColors;
}

// YellowToRed
//   Colour keys: yellow at birth, red halfway, purple at the end of the life span.
NiColorData* YellowToRed() {
    NiColorData* pkData = new NiColorData;
    const NiColorRGBA akColors[3] = {NiColorRGBA(1, 1, 0, 1), NiColorRGBA(1, 0, 0, 1),
                                     NiColorRGBA(0.5f, 0, 1, 1)};
    NiAnimKey* pkKeys =
        NiKeyLibrary::GetOperations(NiKeyLibrary::COLORKEY, NiKeyLibrary::LINKEY).NewArray(3);
    const std::uint8_t ucSize =
        NiKeyLibrary::GetKeySize(NiKeyLibrary::COLORKEY, NiKeyLibrary::LINKEY);
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        auto* pkKey = static_cast<NiColorKey*>(NiKeyLibrary::GetKeyAt(pkKeys, ui, ucSize));
        pkKey->m_fTime = 0.5f * static_cast<float>(ui);
        pkKey->m_kColor = akColors[ui];
    }
    pkData->ReplaceKeys(static_cast<NiColorKey*>(pkKeys), 3, NiKeyLibrary::LINKEY);
    return pkData;
}

// MakeScene
//   A root holding a world-space system of live particles in a row 10 units in front of a
//   camera at the origin looking along +x, thrown at different speeds and ages, pulled down by
//   gravity onto a floor that bounces them at half their speed, coloured by age, the youngest
//   growing over 2 seconds and the oldest fading over the last second of their life span; the
//   floor and gravity are placed by objects of the scene.
NiRefPtr<NiNode> MakeScene() {
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("effect");
    NiNode* pkFloor = new NiNode;
    pkFloor->SetName("floor");
    pkFloor->SetTranslate(NiPoint3(10, FLOOR_Y, 0));
    spRoot->AttachChild(pkFloor);
    NiNode* pkPull = new NiNode;
    pkPull->SetName("pull");
    spRoot->AttachChild(pkPull);

    NiPoint3* pkPositions = new NiPoint3[PARTICLES];
    NiColorRGBA* pkColors = new NiColorRGBA[PARTICLES];
    NiPSysData* pkData = new NiPSysData(PARTICLES, pkPositions, nullptr, pkColors, nullptr, 0, 0);
    float* pfRadii = new float[PARTICLES];
    float* pfSizes = new float[PARTICLES];
    for (std::uint16_t us = 0; us < PARTICLES; us++) {
        const float f = static_cast<float>(us);
        NiParticleInfo& kInfo = pkData->GetParticleInfo()[us];
        if (us < SHOWN) {
            // Thrown ever more steeply down from left to right, the youngest on the right.
            pkPositions[us] = NiPoint3(10, 1.5f - 0.25f * f, f - 4.0f);
            kInfo.m_kVelocity = NiPoint3(0, 2.5f - 0.75f * f, 0.25f - 0.0625f * f);
            kInfo.m_fAge = 2.25f - 0.28125f * f;
        } else {
            // Two that die before the end, in the middle of the picture.
            pkPositions[us] = NiPoint3(10, 0, 0);
            kInfo.m_kVelocity = NiPoint3::ZERO;
            kInfo.m_fAge = 3.0f + 0.25f * (f - SHOWN);
        }
        kInfo.m_fLifeSpan = 4.0f;
        kInfo.m_fLastUpdate = 0.0f;
        pkColors[us] = NiColorRGBA(1, 1, 1, 1);
        pfRadii[us] = 0.5f;
        pfSizes[us] = 1.0f;
    }
    pkData->SetRadii(pfRadii);
    pkData->SetSizes(pfSizes);
    pkData->SetActiveVertexCount(PARTICLES);

    NiParticleSystem* pkSystem = new NiParticleSystem(pkData, true);
    pkSystem->SetName("sparks");
    pkSystem->AttachPropertyRef(VertexColors());
    spRoot->AttachChild(pkSystem);

    NiPSysAgeDeathModifier* pkAge = new NiPSysAgeDeathModifier;
    pkAge->SetOrder(0);
    pkSystem->AddModifier(pkAge);
    NiPSysGravityModifier* pkGravity = new NiPSysGravityModifier;
    pkGravity->SetOrder(3000);
    pkGravity->SetGravityObj(pkPull);
    pkGravity->SetGravityAxis(NiPoint3(0, -1, 0));
    pkGravity->SetStrength(2.0f);
    pkSystem->AddModifier(pkGravity);
    NiPSysColliderManager* pkManager = new NiPSysColliderManager;
    pkManager->SetOrder(4000);
    // The plane's axes z and x: its normal z x x is +y.
    NiPSysPlanarCollider* pkPlane = new NiPSysPlanarCollider(
        0.5f, false, false, nullptr, pkFloor, 20.0f, 20.0f, NiPoint3::UNIT_Z, NiPoint3::UNIT_X);
    pkPlane->SetManager(pkManager);
    pkManager->SetColliders(pkPlane);
    pkSystem->AddModifier(pkManager);
    NiPSysPositionModifier* pkPosition = new NiPSysPositionModifier;
    pkPosition->SetOrder(6000);
    pkSystem->AddModifier(pkPosition);
    NiPSysColorModifier* pkColor = new NiPSysColorModifier;
    pkColor->SetOrder(7000);
    pkColor->SetColorData(YellowToRed());
    pkSystem->AddModifier(pkColor);
    NiPSysGrowFadeModifier* pkGrowFade = new NiPSysGrowFadeModifier;
    pkGrowFade->SetOrder(7000);
    pkGrowFade->SetGrowTime(2.0f);
    pkGrowFade->SetFadeTime(1.0f);
    pkSystem->AddModifier(pkGrowFade);
    NiPSysBoundUpdateModifier* pkBound = new NiPSysBoundUpdateModifier;
    pkBound->SetOrder(9000);
    pkBound->SetUpdateSkip(-1);
    pkSystem->AddModifier(pkBound);
    return spRoot;
}

// RingTexture
//   An 8 x 8 texture: a white ring with a dark centre on a clear border, so that a turned
//   square shows which way it turned (the top left texel is dark grey).
NiRefPtr<NiSourceTexture> RingTexture() {
    NiRefPtr<NiPixelData> spPixels = new NiPixelData(8, 8, NiPixelFormat::RGBA32, 1);
    std::uint8_t* pucPixel = spPixels->GetPixels();
    for (int iY = 0; iY < 8; iY++) {
        for (int iX = 0; iX < 8; iX++) {
            const int iDx = 2 * iX - 7;
            const int iDy = 2 * iY - 7;
            const int iSquared = iDx * iDx + iDy * iDy;
            std::uint8_t ucValue = iSquared < 12 ? 64 : (iSquared < 40 ? 255 : 128);
            if (iX == 0 && iY == 0) {
                ucValue = 32;
            }
            pucPixel[0] = ucValue;
            pucPixel[1] = ucValue;
            pucPixel[2] = ucValue;
            pucPixel[3] = 255;
            pucPixel += 4;
        }
    }
    NiTexture::FormatPrefs kPrefs(NiTexture::FormatPrefs::PIX_DEFAULT,
                                  NiTexture::FormatPrefs::ALPHA_DEFAULT,
                                  NiTexture::FormatPrefs::MIP_NO);
    return NiSourceTexture::CreateFromPixelData(spPixels, kPrefs);
}

// TexturedSquare
//   The master of the mesh particles: a square of side 2 facing a camera that looks along +x,
//   the ring texture on it (nearest texels, modulated) and a material whose emissive colour
//   the mesh update tints, under a node "spark".
NiRefPtr<NiNode> TexturedSquare() {
    NiPoint3* pkVertex = new NiPoint3[4]{NiPoint3(0, -1, -1), NiPoint3(0, -1, 1), NiPoint3(0, 1, 1),
                                         NiPoint3(0, 1, -1)};
    NiPoint2* pkUV =
        new NiPoint2[4]{NiPoint2(0, 1), NiPoint2(1, 1), NiPoint2(1, 0), NiPoint2(0, 0)};
    // Counter-clockwise on screen: the renderer culls clockwise triangles.
    std::uint16_t* pusTriangles = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
    NiTriShape* pkSquare = new NiTriShape(
        new NiTriShapeData(4, pkVertex, nullptr, nullptr, pkUV, 1, 0, 2, pusTriangles));
    pkSquare->SetName("spark square");
    NiTexturingProperty* pkTexturing = new NiTexturingProperty;
    pkTexturing->SetBaseTexture(RingTexture());
    pkTexturing->SetBaseFilterMode(NiTexturingProperty::FILTER_NEAREST);
    pkTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    pkSquare->AttachPropertyRef(pkTexturing);
    NiMaterialProperty* pkMaterial = new NiMaterialProperty;
    pkMaterial->SetEmittance(NiColor(1, 1, 1));
    pkSquare->AttachPropertyRef(pkMaterial);
    NiRefPtr<NiNode> spMaster = new NiNode;
    spMaster->SetName("spark");
    spMaster->AttachChild(pkSquare);
    return spMaster;
}

// LoadRoot
//   The root of the scene file kFile loaded into kStream, or null.
NiNode* LoadRoot(NiObjectStream& kStream, const std::vector<char>& kFile) {
    if (kFile.empty() || !kStream.Load(kFile.data(), static_cast<std::uint32_t>(kFile.size()))) {
        return nullptr;
    }
    return NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
}

// PlayTo
//   The scene updated a 30th of a second apart from 0 to fEnd, as frames would update it; its
//   controllers run the effect.
void PlayTo(NiNode* pkRoot, float fEnd) {
    pkRoot->UpdateProperties();
    pkRoot->UpdateEffects();
    for (int iFrame = 0;; iFrame++) {
        const float fTime = static_cast<float>(iFrame) / 30.0f;
        if (fTime > fEnd) {
            break;
        }
        pkRoot->Update(fTime);
    }
}

class NiParticleSystemPixelTest : public ni_dx9_test::EnumerationTest {
protected:
    // The application installs the renderer's image converter, which converts the pixel data
    // of the textures a scene file holds.
    static void SetUpTestSuite() {
        NiInit();
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
        NiAnimationLibrary::Init();
        NiParticleLibrary::Init();
    }
    static void TearDownTestSuite() {
        NiParticleLibrary::Shutdown();
        NiAnimationLibrary::Shutdown();
        NiShutdown();
    }

    void TearDown() override {
        m_spRenderer = nullptr;
        ni_dx9_test::EnumerationTest::TearDown();
    }

    // Make
    //   A renderer of that size with a 32-bit back buffer on the default machine.
    void Make(std::uint32_t uiWidth, std::uint32_t uiHeight) {
        m_spRenderer = NiDX9Renderer::Create(
            uiWidth, uiHeight, 0, PixelWindow(), PixelWindow(), 0, NiDX9Renderer::DEVDESC_PURE,
            NiDX9DisplayFormatInfo::FrameBufferIndexOfFormat(D3DFMT_X8R8G8B8), 0, 0, 0, 0);
        ASSERT_TRUE(m_spRenderer);
        m_spRenderer->SetBackgroundColor(NiColor(0.1f, 0.1f, 0.2f));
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

    // DrawScene
    //   The scene culled and drawn from a camera at the origin looking along +x, seeing 12 by
    //   12 units at a distance of 10.
    void DrawScene(NiNode* pkRoot) {
        pkRoot->UpdateProperties();
        pkRoot->UpdateEffects();
        NiRefPtr<NiCamera> spCamera = new NiCamera;
        spCamera->SetViewFrustum(NiFrustum(-0.6f, 0.6f, 0.6f, -0.6f, 1.0f, 100.0f));
        spCamera->Update(0.0f);
        NiVisibleArray kVisible;
        NiFrustumPlaneSet kCuller(&kVisible);
        NiDrawScene(spCamera, pkRoot, kCuller);
    }

    NiDX9RendererPtr m_spRenderer;
};

} // namespace

TEST_F(NiParticleSystemPixelTest, AnEffectFromAFileFallsBouncesAndChangesColourAndSize) {
    msvcrt::srand(1);
    Make(128, 128);
    const std::vector<char> kFile = psys_effect::SaveScene(MakeScene());
    ASSERT_FALSE(kFile.empty());
    NiObjectStream kStream;
    ASSERT_TRUE(kStream.Load(kFile.data(), static_cast<std::uint32_t>(kFile.size())))
        << kStream.GetErrorText();
    NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    ASSERT_TRUE(pkRoot);
    NiParticleSystem* pkSystem = nullptr;
    for (std::uint32_t ui = 0; ui < pkRoot->GetChildCount() && !pkSystem; ui++) {
        pkSystem = NiDynamicCast<NiParticleSystem>(pkRoot->GetAt(ui));
    }
    ASSERT_TRUE(pkSystem);
    ASSERT_EQ(pkSystem->GetModifiers().GetSize(), 7u);

    // A 30th of a second apart for 1.5 seconds, as frames would update it.
    for (int iFrame = 0; iFrame <= 45; iFrame++) {
        const float fTime = static_cast<float>(iFrame) / 30.0f;
        pkRoot->Update(fTime);
        pkSystem->UpdateSystem(fTime);
    }
    pkRoot->Update(1.5f);

    // The two at the end of the slots passed their life span of 4 (at 4.5 and 4.75); the
    // rest are in the row, none below the floor. The four right of the middle have bounced and
    // rise again (only a bounce turns the fall upwards in that time); the last, thrown down
    // hardest, bounced first and is falling back.
    const NiPSysData* pkData = pkSystem->GetPSysData();
    ASSERT_EQ(pkData->GetActiveVertexCount(), SHOWN);
    for (std::uint16_t us = 0; us < SHOWN; us++) {
        EXPECT_GE(pkData->GetVertices()[us].y, FLOOR_Y - 1.0e-3f) << us;
        EXPECT_EQ(pkData->GetParticleInfo()[us].m_kVelocity.y > 0.0f, us >= 4 && us < 8) << us;
    }

    const d3d9test::RgbaImage kImage = Frame([&] { DrawScene(pkRoot); });
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "particles_effect"));
}

TEST_F(NiParticleSystemPixelTest, TheFountainEffectPlayedByItsControllersFromAFile) {
    msvcrt::srand(1);
    Make(128, 128);
    NiRefPtr<NiNode> spScene = psys_effect::MakeEffectScene();
    psys_effect::FindSystem(spScene)->AttachPropertyRef(VertexColors());
    NiObjectStream kStream;
    NiNode* pkRoot = LoadRoot(kStream, psys_effect::SaveScene(spScene));
    ASSERT_TRUE(pkRoot) << kStream.GetErrorText();
    NiParticleSystem* pkSystem = psys_effect::FindSystem(pkRoot);
    ASSERT_TRUE(pkSystem);

    // 1.5 seconds in, before the loop wraps: particles born over the last 1.5 seconds (15 at
    // most, those older than their life span gone) rise from the nozzle, turning from yellow
    // to red to purple, and the oldest fall back as they shrink.
    PlayTo(pkRoot, 1.5f);
    const NiPSysData* pkData = pkSystem->GetPSysData();
    EXPECT_GE(pkData->GetActiveVertexCount(), 13u);
    EXPECT_LE(pkData->GetActiveVertexCount(), 15u);

    const d3d9test::RgbaImage kImage = Frame([&] { DrawScene(pkRoot); });
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "particles_fountain"));
}

TEST_F(NiParticleSystemPixelTest, AMeshParticleEffectDrawsItsTexturedInstances) {
    msvcrt::srand(1);
    Make(128, 128);
    NiRefPtr<NiNode> spMaster = TexturedSquare();
    const std::vector<char> kFile =
        psys_effect::SaveScene(psys_effect::MakeMeshEffectScene(spMaster, 16));
    spMaster = nullptr;
    NiObjectStream kStream;
    NiNode* pkRoot = LoadRoot(kStream, kFile);
    ASSERT_TRUE(pkRoot) << kStream.GetErrorText();
    NiMeshParticleSystem* pkSystem = psys_effect::FindSystem<NiMeshParticleSystem>(pkRoot);
    ASSERT_TRUE(pkSystem);
    ASSERT_TRUE(pkSystem->GetMeshData());

    // The same fountain with squares of side 1 for particles, each turning in the picture's
    // plane and tinted by its particle's colour; all came from the pool filled on load.
    PlayTo(pkRoot, 1.5f);
    NiMeshPSysData* pkData = pkSystem->GetMeshData();
    const std::uint16_t usLive = pkData->GetActiveVertexCount();
    EXPECT_GE(usLive, 13u);
    EXPECT_EQ(pkData->GetPoolSize(0) + usLive, 16u);

    const d3d9test::RgbaImage kImage = Frame([&] { DrawScene(pkRoot); });
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "particles_mesh_fountain"));
}
