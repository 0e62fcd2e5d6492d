// A particle effect from a scene file, moved by its modifiers and drawn by the renderer's
// particle path on the Direct3D 9 layer's OpenGL device, compared with a reviewed reference
// picture kept in tests/reference (ZORVIK_UPDATE_REFERENCES=1 rewrites it).

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiColorData.h"
#include "engine/animation/NiKeyLibrary.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiDrawScene.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/core/texture/NiVertexColorProperty.h"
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
#include "engine/renderer/dx9/NiDX9DisplayFormatInfo.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/tests/NiDX9EnumerationTestSupport.h"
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
    NiVertexColorProperty* pkVertexColors = new NiVertexColorProperty;
    pkVertexColors->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    pkVertexColors->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    pkSystem->AttachPropertyRef(pkVertexColors);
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

// SaveToBytes
//   The scene file of pkTop as the stream writer writes it; empty on failure.
std::vector<char> SaveToBytes(NiObject* pkTop) {
    NiObjectStream kStream;
    kStream.InsertObject(pkTop);
    std::unique_ptr<char[]> spBuffer;
    std::uint32_t uiSize = 0;
    if (!kStream.Save(spBuffer, uiSize)) {
        return {};
    }
    return std::vector<char>(spBuffer.get(), spBuffer.get() + uiSize);
}

class NiParticleSystemPixelTest : public ni_dx9_test::EnumerationTest {
protected:
    static void SetUpTestSuite() {
        NiInit();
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
    const std::vector<char> kFile = SaveToBytes(MakeScene());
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
