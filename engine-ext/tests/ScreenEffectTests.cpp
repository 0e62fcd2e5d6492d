// The screen effects on the Direct3D 9 renderer with a shader library of recording shaders:
// availability, the textures, groups and quads an effect makes, and its draws.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine-ext/CScreenEffect.h"
#include "engine-ext/tests/ScreenEffectTestSupport.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/dx9/tests/NiDX9EnumerationTestSupport.h"
#include "platform/d3d9/CallLog.h"
#include "platform/d3d9/LayerSettings.h"
#include "platform/d3d9/SystemDescription.h"

namespace {

using screen_effect_test::Draws;
using screen_effect_test::InstallLibrary;

HWND EffectWindow() {
    static int iWindow = 0;
    return &iWindow;
}

class ScreenEffectTest : public ni_dx9_test::EnumerationTest {
protected:
    void SetUp() override {
        ni_dx9_test::EnumerationTest::SetUp();
        Draws().clear();
    }

    void TearDown() override {
        // The effects and the libraries' shaders go while the renderer still lists them.
        m_kEffects.clear();
        if (NiD3DShaderFactory* pkFactory = NiD3DShaderFactory::GetD3DShaderFactory()) {
            pkFactory->RemoveAllLibraries();
        }
        m_spRenderer = nullptr;
        Draws().clear();
        ni_dx9_test::EnumerationTest::TearDown();
    }

    // MakeRenderer
    //   A windowed renderer of that size on the machine described so; the test stops when
    //   none is made.
    void MakeRenderer(std::uint32_t uiWidth, std::uint32_t uiHeight,
                      d3d9::SystemDescription kSystem = d3d9::DefaultSystemDescription()) {
        d3d9::SetSystemDescription(std::move(kSystem));
        m_spRenderer = NiDX9Renderer::Create(uiWidth, uiHeight, 0, EffectWindow(), EffectWindow());
        ASSERT_TRUE(m_spRenderer);
    }

    // Keep
    //   Holds an effect for the test's length.
    template <class TEffect>
    TEffect* Keep(TEffect* pkEffect) {
        m_kEffects.push_back(pkEffect);
        return pkEffect;
    }

    // ShaderMapTexture
    //   The texture of an effect quad's shader map, or null.
    static NiTexture* ShaderMapTexture(const CScreenEffect* pkEffect, std::uint32_t uiIndex) {
        NiTexturingProperty* pkTexturing = pkEffect->GetTexturingProperty();
        NiTexturingProperty::ShaderMap* pkMap =
            pkTexturing ? pkTexturing->GetShaderMapAt(uiIndex) : nullptr;
        return pkMap ? pkMap->GetTexture() : nullptr;
    }

    // BeginFrameOnBackBuffer
    //   A frame begun with the back buffer's group in use, as the frameworks draw.
    void BeginFrameOnBackBuffer() {
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    }

    void EndFrame() {
        if (m_spRenderer->IsTargetGroupActive()) {
            m_spRenderer->EndUsingRenderTargetGroup();
        }
        m_spRenderer->EndFrame();
        m_spRenderer->DisplayFrame();
    }

    NiRefPtr<NiDX9Renderer> m_spRenderer;
    std::vector<CPostProcessEffectPtr> m_kEffects;
};

TEST_F(ScreenEffectTest, AnEffectIsAvailableWhenTheFactoryHasItsShader) {
    MakeRenderer(800, 600);
    ASSERT_NE(InstallLibrary({"FxKnown"}), nullptr);
    CScreenEffect* pkKnown = Keep(new CScreenEffect("FxKnown", false));
    CScreenEffect* pkUnknown = Keep(new CScreenEffect("FxUnknown", true));
    EXPECT_TRUE(pkKnown->IsAvailable());
    EXPECT_FALSE(pkUnknown->IsAvailable());
    EXPECT_TRUE(pkUnknown->IsEnabled()); // the flag as given, nothing made
    EXPECT_FALSE(pkKnown->IsCreated());
    EXPECT_EQ(pkKnown->GetTexture(), nullptr);
    EXPECT_EQ(pkKnown->GetWidth(), 0u);
    EXPECT_TRUE(NiIsKindOf(CPostProcessEffect::GetStaticTypeRecord(), pkKnown));
    EXPECT_STREQ(NiGetClassName(pkKnown), "CScreenEffect");
    EXPECT_STREQ(CScreenEffect::GetStaticTypeRecord()->GetParent()->GetName(),
                 "CPostProcessEffect");
    EXPECT_EQ(CPostProcessEffect::GetStaticTypeRecord()->GetParent(), nullptr);

    // Enabling an effect that cannot be made leaves it disabled; the next enabling tries again.
    EXPECT_FALSE(pkUnknown->Create(64, 64));
    pkUnknown->SetEnabled(true);
    EXPECT_FALSE(pkUnknown->IsEnabled());
    EXPECT_FALSE(pkUnknown->IsCreated());

    // The name changes only while the effect is created.
    pkKnown->SetEffectName("FxOther");
    EXPECT_EQ(pkKnown->GetEffectName(), "FxKnown");
    pkKnown->SetEnabled(true);
    EXPECT_TRUE(pkKnown->IsCreated());
    EXPECT_TRUE(pkKnown->IsEnabled());
    pkKnown->SetEnabled(false);
    EXPECT_TRUE(pkKnown->IsCreated()); // disabling keeps everything made
    EXPECT_FALSE(pkKnown->IsEnabled());
    NiShader* pkAttached = pkKnown->GetScreenQuad()->GetShader();
    pkKnown->SetEffectName("FxOther");
    EXPECT_EQ(pkKnown->GetEffectName(), "FxOther");
    EXPECT_EQ(pkKnown->GetScreenQuad()->GetShader(), pkAttached);
    pkKnown->SetEnabled(true);
    EXPECT_TRUE(pkKnown->IsEnabled());
}

TEST_F(ScreenEffectTest, CreateAtTheBackBufferSizeSharesItsDepthBuffer) {
    MakeRenderer(1024, 768);
    ASSERT_NE(InstallLibrary({"FxKnown"}), nullptr);
    CScreenEffect* pkFull = Keep(new CScreenEffect("FxKnown", false));
    ASSERT_TRUE(pkFull->Create(0, 0));
    EXPECT_FALSE(pkFull->IsCreated()); // only Initialize marks it
    EXPECT_EQ(pkFull->GetWidth(), 1024u);
    EXPECT_EQ(pkFull->GetHeight(), 768u);
    ASSERT_NE(pkFull->GetTexture(), nullptr);
    EXPECT_EQ(pkFull->GetTexture()->GetWidth(), 1024u);
    EXPECT_EQ(pkFull->GetTexture()->GetHeight(), 768u);
    NiRenderTargetGroup* pkGroup = pkFull->GetRenderTargetGroup();
    ASSERT_NE(pkGroup, nullptr);
    EXPECT_EQ(pkGroup->GetBuffer(0), pkFull->GetTexture()->GetBuffer());
    EXPECT_EQ(pkGroup->GetDepthStencilBuffer(), m_spRenderer->GetDefaultDepthStencilBuffer());

    // The quad: the whole screen, coordinates 0 to 1, the shader and the texture as map 0.
    NiScreenElements* pkQuad = pkFull->GetScreenQuad();
    ASSERT_NE(pkQuad, nullptr);
    NiScreenElementsData* pkData = pkQuad->GetScreenElementsData();
    ASSERT_NE(pkData, nullptr);
    EXPECT_EQ(pkData->GetNumPolygons(), 1u);
    float fLeft = -1.0f;
    float fTop = -1.0f;
    float fWidth = 0.0f;
    float fHeight = 0.0f;
    ASSERT_TRUE(pkData->GetRectangle(0, fLeft, fTop, fWidth, fHeight));
    EXPECT_EQ(fLeft, 0.0f);
    EXPECT_EQ(fTop, 0.0f);
    EXPECT_EQ(fWidth, 1.0f);
    EXPECT_EQ(fHeight, 1.0f);
    NiPoint2 kCorner;
    ASSERT_TRUE(pkData->GetTexture(0, 2, 0, kCorner));
    EXPECT_EQ(kCorner.x, 1.0f);
    EXPECT_EQ(kCorner.y, 1.0f);
    ASSERT_NE(pkQuad->GetShader(), nullptr);
    EXPECT_STREQ(pkQuad->GetShader()->GetName(), "FxKnown");
    NiTexturingProperty::ShaderMap* pkMap = pkFull->GetTexturingProperty()->GetShaderMapAt(0);
    ASSERT_NE(pkMap, nullptr);
    EXPECT_EQ(pkMap->GetTexture(), pkFull->GetTexture());
    EXPECT_EQ(pkMap->GetClampMode(), NiTexturingProperty::CLAMP_S_CLAMP_T);
    EXPECT_EQ(pkMap->GetFilterMode(), NiTexturingProperty::FILTER_BILERP);
    EXPECT_EQ(pkMap->GetTextureIndex(), 0u);
    EXPECT_EQ(pkMap->GetID(), 0u);

    // Any other size gets a depth/stencil buffer of its own.
    CScreenEffect* pkSmall = Keep(new CScreenEffect("FxKnown", false));
    ASSERT_TRUE(pkSmall->Create(256, 0));
    EXPECT_EQ(pkSmall->GetWidth(), 256u);
    EXPECT_EQ(pkSmall->GetHeight(), 768u);
    NiDepthStencilBuffer* pkDepth = pkSmall->GetRenderTargetGroup()->GetDepthStencilBuffer();
    ASSERT_NE(pkDepth, nullptr);
    EXPECT_NE(pkDepth, m_spRenderer->GetDefaultDepthStencilBuffer());
    EXPECT_EQ(pkDepth->GetWidth(), 256u);

    // A texture the renderer refuses fails the creation and keeps nothing.
    CScreenEffect* pkRefused = Keep(new CScreenEffect("FxKnown", false));
    EXPECT_FALSE(pkRefused->Create(8192, 8192));
    EXPECT_EQ(pkRefused->GetTexture(), nullptr);
    EXPECT_EQ(pkRefused->GetRenderTargetGroup(), nullptr);
}

TEST_F(ScreenEffectTest, AnEffectCanDrawIntoAndSampleAnotherEffectsTexture) {
    MakeRenderer(800, 600);
    ASSERT_NE(InstallLibrary({"FxKnown"}), nullptr);
    CScreenEffect* pkOwner = Keep(new CScreenEffect("FxKnown", true));
    ASSERT_TRUE(pkOwner->Create(128, 128));
    // No shader needed: the borrower asks nothing of availability.
    CScreenEffect* pkBorrower = Keep(new CScreenEffect("FxUnknown", true));
    ASSERT_FALSE(pkBorrower->IsAvailable());
    EXPECT_FALSE(pkBorrower->CreateFromTexture(nullptr));
    ASSERT_TRUE(pkBorrower->SetTexture(pkOwner->GetTexture())); // no group yet: adopts
    EXPECT_EQ(pkBorrower->GetTexture(), pkOwner->GetTexture());
    EXPECT_EQ(pkBorrower->GetWidth(), 128u);
    EXPECT_EQ(pkBorrower->GetRenderTargetGroup()->GetBuffer(0), pkOwner->GetTexture()->GetBuffer());
    EXPECT_EQ(pkBorrower->GetRenderTargetGroup()->GetDepthStencilBuffer(), nullptr);
    EXPECT_EQ(ShaderMapTexture(pkBorrower, 0), pkOwner->GetTexture());
    EXPECT_EQ(pkBorrower->GetScreenQuad()->GetShader(), nullptr);

    // At the back buffer's size the borrowed group shares the back buffer's depth buffer.
    CScreenEffect* pkScene = Keep(new CScreenEffect("FxKnown", true));
    ASSERT_TRUE(pkScene->Create(0, 0));
    CScreenEffect* pkSceneBorrower = Keep(new CScreenEffect("FxKnown", true));
    ASSERT_TRUE(pkSceneBorrower->CreateFromTexture(pkScene->GetTexture()));
    EXPECT_EQ(pkSceneBorrower->GetRenderTargetGroup()->GetDepthStencilBuffer(),
              m_spRenderer->GetDefaultDepthStencilBuffer());
    EXPECT_NE(pkSceneBorrower->GetScreenQuad()->GetShader(), nullptr);

    // With a group, SetTexture moves the group and map 0 to the new texture.
    NiRenderTargetGroup* pkGroup = pkBorrower->GetRenderTargetGroup();
    ASSERT_TRUE(pkBorrower->SetTexture(pkScene->GetTexture()));
    EXPECT_EQ(pkBorrower->GetRenderTargetGroup(), pkGroup);
    EXPECT_EQ(pkGroup->GetBuffer(0), pkScene->GetTexture()->GetBuffer());
    EXPECT_EQ(ShaderMapTexture(pkBorrower, 0), pkScene->GetTexture());
    EXPECT_EQ(pkBorrower->GetWidth(), 800u);
}

TEST_F(ScreenEffectTest, ResizeMakesANewTextureForTheSameGroupAndQuad) {
    MakeRenderer(800, 600);
    ASSERT_NE(InstallLibrary({"FxKnown"}), nullptr);
    CScreenEffect* pkEffect = Keep(new CScreenEffect("FxKnown", true));
    // Before the group exists Resize creates.
    ASSERT_TRUE(pkEffect->Resize(64, 32));
    EXPECT_EQ(pkEffect->GetTexture()->GetWidth(), 64u);
    NiRenderedTexturePtr spOld = pkEffect->GetTexture();
    NiRenderTargetGroup* pkGroup = pkEffect->GetRenderTargetGroup();
    EXPECT_TRUE(pkEffect->Resize(64, 32));
    EXPECT_EQ(pkEffect->GetTexture(), spOld);
    ASSERT_TRUE(pkEffect->Resize(128, 128));
    EXPECT_NE(pkEffect->GetTexture(), spOld);
    EXPECT_EQ(pkEffect->GetTexture()->GetWidth(), 128u);
    EXPECT_EQ(pkEffect->GetWidth(), 128u);
    EXPECT_EQ(pkEffect->GetRenderTargetGroup(), pkGroup);
    EXPECT_EQ(pkGroup->GetBuffer(0), pkEffect->GetTexture()->GetBuffer());
    EXPECT_EQ(ShaderMapTexture(pkEffect, 0), pkEffect->GetTexture());
    EXPECT_FALSE(pkEffect->Resize(8192, 8192));

    // Releasing the device data leaves the texture without renderer data.
    ASSERT_TRUE(pkEffect->Resize(32, 32));
    ASSERT_NE(pkEffect->GetTexture()->GetRendererData(), nullptr);
    pkEffect->ReleaseDeviceData();
    EXPECT_EQ(pkEffect->GetTexture()->GetRendererData(), nullptr);
}

TEST_F(ScreenEffectTest, ApplyDrawsTheQuadIntoTheTargetAndEndsAllButTheBackBuffer) {
    MakeRenderer(800, 600);
    ASSERT_NE(InstallLibrary({"FxKnown"}), nullptr);
    CScreenEffect* pkEffect = Keep(new CScreenEffect("FxKnown", true));
    CScreenEffect* pkTarget = Keep(new CScreenEffect("FxKnown", true));
    ASSERT_TRUE(pkEffect->Create(64, 64));
    ASSERT_TRUE(pkTarget->Create(64, 64));
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    pkEffect->Apply(pkTarget->GetRenderTargetGroup());
    EXPECT_FALSE(m_spRenderer->IsTargetGroupActive());
    pkEffect->Apply(m_spRenderer->GetDefaultRenderTargetGroup());
    EXPECT_TRUE(m_spRenderer->IsTargetGroupActive());
    EXPECT_EQ(m_spRenderer->GetCurrentRenderTargetGroup(),
              m_spRenderer->GetDefaultRenderTargetGroup());
    EndFrame();
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_EQ(Draws()[0].m_pkTarget, pkTarget->GetRenderTargetGroup());
    EXPECT_EQ(Draws()[1].m_pkTarget, m_spRenderer->GetDefaultRenderTargetGroup());
    EXPECT_EQ(Draws()[0].m_kShader, "FxKnown");
}

} // namespace
