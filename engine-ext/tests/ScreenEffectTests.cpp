// The screen effects on the Direct3D 9 renderer with a shader library of recording shaders:
// availability, the textures, groups and quads an effect makes, its draws, the glow's
// filters, chains, settings and constants, and the manager's frame protocol, reset and chain.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine-ext/CGlowScreenEffect.h"
#include "engine-ext/PropertyRegistry.h"
#include "engine-ext/ScreenEffectManager.h"
#include "engine-ext/tests/ScreenEffectTestSupport.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/dx9/tests/NiDX9EnumerationTestSupport.h"
#include "platform/d3d9/CallLog.h"
#include "platform/d3d9/D3D9DeviceValues.h"
#include "platform/d3d9/LayerSettings.h"
#include "platform/d3d9/SystemDescription.h"
#include "testkit/TempFolder.h"

namespace {

using screen_effect_test::Draws;
using screen_effect_test::InstallLibrary;

// Exercises the screen effects, the glow and their manager end to end. A test describes a machine,
// makes a renderer on it, installs the shader library and only then creates effects, either by
// hand through Keep or through the manager. Effects are applied inside a frame, and the recording
// shaders add an entry to the shared Draws() list for each draw, which the test then compares with
// the shader, target and constants it expects. That list, the glow's settings and the manager
// outlive a single test, so the two fixtures put them back. Teardown runs the other way round:
// effects, then libraries, then the renderer.
HWND EffectWindow() {
    // The handle is just the address of this static: non-null, the same on each call, and with no
    // real window behind it.
    static int iWindow = 0;
    return &iWindow;
}

// Base fixture for the effect tests. It owns the renderer and the effects a test makes by hand,
// and clears the shared draw list on both sides of a test so that counts start at zero.
class ScreenEffectTest : public ni_dx9_test::EnumerationTest {
protected:
    void SetUp() override {
        ni_dx9_test::EnumerationTest::SetUp();
        Draws().clear();
    }

    void TearDown() override {
        // The effects and the libraries' shaders go while the renderer still lists them.
        ScreenEffectManager::Destroy();
        // Dropping these references comes after the manager is destroyed and before the libraries
        // go, so neither the manager's effects nor the test's own can still hold a shader of a
        // removed library.
        m_kEffects.clear();
        if (NiD3DShaderFactory* pkFactory = NiD3DShaderFactory::GetD3DShaderFactory()) {
            pkFactory->RemoveAllLibraries();
        }
        // The renderer goes after everything that was made on it, and before the base fixture
        // tears down its own state.
        m_spRenderer = nullptr;
        Draws().clear();
        ni_dx9_test::EnumerationTest::TearDown();
    }

    // MakeRenderer
    //   A windowed renderer of that size on the machine described so; the test stops when
    //   none is made.
    void MakeRenderer(std::uint32_t uiWidth, std::uint32_t uiHeight,
                      d3d9::SystemDescription kSystem = d3d9::DefaultSystemDescription()) {
        // The description has to be in place before Create, because the renderer is built on the
        // machine described at that moment.
        d3d9::SetSystemDescription(std::move(kSystem));
        m_spRenderer = NiDX9Renderer::Create(uiWidth, uiHeight, 0, EffectWindow(), EffectWindow());
        ASSERT_TRUE(m_spRenderer);
    }

    // Keep
    //   Holds an effect for the test's length.
    template <class TEffect>
    TEffect* Keep(TEffect* pkEffect) {
        // The vector's smart pointer takes the reference, so the raw pointer handed back stays
        // valid until TearDown clears the vector. A test must not delete it.
        m_kEffects.push_back(pkEffect);
        return pkEffect;
    }

    // ShaderMapTexture
    //   The texture of an effect quad's shader map, or null.
    static NiTexture* ShaderMapTexture(const CScreenEffect* pkEffect, std::uint32_t uiIndex) {
        // An effect without a texturing property, a missing map and a map without a texture all
        // come back as null, so a comparison with an expected texture fails cleanly instead of
        // crashing.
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

    // Apply leaves the back buffer's group begun but ends any other target, so a group may or may
    // not be active here. It has to be ended before the frame is, hence the check.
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

// Walks one available and one unavailable effect through construction, enabling, disabling and
// renaming, to show that the constructor's flag, availability and creation are three separate
// states.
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
    // The flag was already true from the constructor, yet this call still attempts the creation,
    // and its failure is what clears the flag.
    pkUnknown->SetEnabled(true);
    EXPECT_FALSE(pkUnknown->IsEnabled());
    EXPECT_FALSE(pkUnknown->IsCreated());

    // The name changes only while the effect is created.
    pkKnown->SetEffectName("FxOther");
    EXPECT_EQ(pkKnown->GetEffectName(), "FxKnown");
    // This first enabling makes everything, since nothing was created before. It also opens the
    // way for the name change below, which was ignored a few lines up.
    pkKnown->SetEnabled(true);
    EXPECT_TRUE(pkKnown->IsCreated());
    EXPECT_TRUE(pkKnown->IsEnabled());
    pkKnown->SetEnabled(false);
    EXPECT_TRUE(pkKnown->IsCreated()); // disabling keeps everything made
    EXPECT_FALSE(pkKnown->IsEnabled());
    // The shader is remembered so that the rename can be shown to change the name alone: the quad
    // keeps the shader it was given at creation.
    NiShader* pkAttached = pkKnown->GetScreenQuad()->GetShader();
    pkKnown->SetEffectName("FxOther");
    EXPECT_EQ(pkKnown->GetEffectName(), "FxOther");
    EXPECT_EQ(pkKnown->GetScreenQuad()->GetShader(), pkAttached);
    // The library has no "FxOther", but the effect is already created, so enabling it again does
    // not depend on the new name.
    pkKnown->SetEnabled(true);
    EXPECT_TRUE(pkKnown->IsEnabled());
}

// Checks what Create builds: texture, render target group, quad and shader map, and which depth
// buffer the group receives. A size of 0 stands for the back buffer's side, so Create(0, 0) gives
// 1024 x 768 here.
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
    // The group draws straight into the texture's own buffer, so whatever is drawn to the group
    // can be sampled from the texture without a copy.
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
    // Each side falls back on its own: 256 is kept and 0 becomes the back buffer's 768. One
    // differing side is enough to stop the sharing of the depth buffer.
    ASSERT_TRUE(pkSmall->Create(256, 0));
    EXPECT_EQ(pkSmall->GetWidth(), 256u);
    EXPECT_EQ(pkSmall->GetHeight(), 768u);
    NiDepthStencilBuffer* pkDepth = pkSmall->GetRenderTargetGroup()->GetDepthStencilBuffer();
    ASSERT_NE(pkDepth, nullptr);
    EXPECT_NE(pkDepth, m_spRenderer->GetDefaultDepthStencilBuffer());
    EXPECT_EQ(pkDepth->GetWidth(), 256u);

    // A texture the renderer refuses fails the creation and keeps nothing.
    CScreenEffect* pkRefused = Keep(new CScreenEffect("FxKnown", false));
    // The shader is known here, so the failure comes from the size and not from availability.
    // Texture and group must both stay null, leaving no half-made effect behind.
    EXPECT_FALSE(pkRefused->Create(8192, 8192));
    EXPECT_EQ(pkRefused->GetTexture(), nullptr);
    EXPECT_EQ(pkRefused->GetRenderTargetGroup(), nullptr);
}

// Covers effects that borrow a texture. This is how several effects can draw into and sample one
// texture, as the glow's blur filters do with those of the other two filters.
TEST_F(ScreenEffectTest, AnEffectCanDrawIntoAndSampleAnotherEffectsTexture) {
    MakeRenderer(800, 600);
    ASSERT_NE(InstallLibrary({"FxKnown"}), nullptr);
    CScreenEffect* pkOwner = Keep(new CScreenEffect("FxKnown", true));
    ASSERT_TRUE(pkOwner->Create(128, 128));
    // No shader needed: the borrower asks nothing of availability.
    CScreenEffect* pkBorrower = Keep(new CScreenEffect("FxUnknown", true));
    ASSERT_FALSE(pkBorrower->IsAvailable());
    // A null texture is refused, and the borrower still has no group afterwards, which the
    // adopting SetTexture call that follows relies on.
    EXPECT_FALSE(pkBorrower->CreateFromTexture(nullptr));
    ASSERT_TRUE(pkBorrower->SetTexture(pkOwner->GetTexture())); // no group yet: adopts
    EXPECT_EQ(pkBorrower->GetTexture(), pkOwner->GetTexture());
    EXPECT_EQ(pkBorrower->GetWidth(), 128u);
    EXPECT_EQ(pkBorrower->GetRenderTargetGroup()->GetBuffer(0), pkOwner->GetTexture()->GetBuffer());
    // The borrowed texture is 128 x 128 and not the back buffer's size, so there is no depth
    // buffer to share, and unlike Create this path makes none of its own.
    EXPECT_EQ(pkBorrower->GetRenderTargetGroup()->GetDepthStencilBuffer(), nullptr);
    EXPECT_EQ(ShaderMapTexture(pkBorrower, 0), pkOwner->GetTexture());
    // The library lacks "FxUnknown", so the quad exists without a shader. The scene borrower
    // further down uses a known name and does get one.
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
    // The group object stays the same while its buffer changes, so a pointer to the group held
    // elsewhere remains usable. The width follows too, from 128 to the scene texture's 800.
    ASSERT_TRUE(pkBorrower->SetTexture(pkScene->GetTexture()));
    EXPECT_EQ(pkBorrower->GetRenderTargetGroup(), pkGroup);
    EXPECT_EQ(pkGroup->GetBuffer(0), pkScene->GetTexture()->GetBuffer());
    EXPECT_EQ(ShaderMapTexture(pkBorrower, 0), pkScene->GetTexture());
    EXPECT_EQ(pkBorrower->GetWidth(), 800u);
}

// Follows Resize through its four outcomes: creating when there is no group, keeping everything at
// an equal size, swapping the texture at a new size, and failing on a refused one.
TEST_F(ScreenEffectTest, ResizeMakesANewTextureForTheSameGroupAndQuad) {
    MakeRenderer(800, 600);
    ASSERT_NE(InstallLibrary({"FxKnown"}), nullptr);
    CScreenEffect* pkEffect = Keep(new CScreenEffect("FxKnown", true));
    // Before the group exists Resize creates.
    ASSERT_TRUE(pkEffect->Resize(64, 32));
    EXPECT_EQ(pkEffect->GetTexture()->GetWidth(), 64u);
    // The smart pointer keeps the old texture alive past the resize. Without it a new texture
    // could land at the same address and the inequality below would mean nothing.
    NiRenderedTexturePtr spOld = pkEffect->GetTexture();
    NiRenderTargetGroup* pkGroup = pkEffect->GetRenderTargetGroup();
    // An equal size succeeds without making a texture, so callers may ask for the current size
    // again at no cost.
    EXPECT_TRUE(pkEffect->Resize(64, 32));
    EXPECT_EQ(pkEffect->GetTexture(), spOld);
    ASSERT_TRUE(pkEffect->Resize(128, 128));
    EXPECT_NE(pkEffect->GetTexture(), spOld);
    EXPECT_EQ(pkEffect->GetTexture()->GetWidth(), 128u);
    EXPECT_EQ(pkEffect->GetWidth(), 128u);
    EXPECT_EQ(pkEffect->GetRenderTargetGroup(), pkGroup);
    // Both users of the texture have to follow the swap: the group that draws into it and the
    // quad's map 0 that samples it. If either kept the old one, the effect would draw to one
    // texture and read another.
    EXPECT_EQ(pkGroup->GetBuffer(0), pkEffect->GetTexture()->GetBuffer());
    EXPECT_EQ(ShaderMapTexture(pkEffect, 0), pkEffect->GetTexture());
    EXPECT_FALSE(pkEffect->Resize(8192, 8192));

    // Releasing the device data leaves the texture without renderer data.
    ASSERT_TRUE(pkEffect->Resize(32, 32));
    ASSERT_NE(pkEffect->GetTexture()->GetRendererData(), nullptr);
    pkEffect->ReleaseDeviceData();
    EXPECT_EQ(pkEffect->GetTexture()->GetRendererData(), nullptr);
}

// Applies one effect twice in a frame, first into another effect's group and then into the back
// buffer, because Apply treats the two targets differently when it finishes.
TEST_F(ScreenEffectTest, ApplyDrawsTheQuadIntoTheTargetAndEndsAllButTheBackBuffer) {
    MakeRenderer(800, 600);
    ASSERT_NE(InstallLibrary({"FxKnown"}), nullptr);
    CScreenEffect* pkEffect = Keep(new CScreenEffect("FxKnown", true));
    CScreenEffect* pkTarget = Keep(new CScreenEffect("FxKnown", true));
    ASSERT_TRUE(pkEffect->Create(64, 64));
    ASSERT_TRUE(pkTarget->Create(64, 64));
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    pkEffect->Apply(pkTarget->GetRenderTargetGroup());
    // A target that is not the back buffer is ended by Apply itself, so the next effect can begin
    // its own target without ending this one.
    EXPECT_FALSE(m_spRenderer->IsTargetGroupActive());
    pkEffect->Apply(m_spRenderer->GetDefaultRenderTargetGroup());
    // The back buffer is left in use so that later drawing can go on top of the effect. The caller
    // therefore has to end it, which the fixture's EndFrame does.
    EXPECT_TRUE(m_spRenderer->IsTargetGroupActive());
    EXPECT_EQ(m_spRenderer->GetCurrentRenderTargetGroup(),
              m_spRenderer->GetDefaultRenderTargetGroup());
    EndFrame();
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_EQ(Draws()[0].m_pkTarget, pkTarget->GetRenderTargetGroup());
    EXPECT_EQ(Draws()[1].m_pkTarget, m_spRenderer->GetDefaultRenderTargetGroup());
    EXPECT_EQ(Draws()[0].m_kShader, "FxKnown");
}

// ResetGlowSettings
//   The glow's process-wide settings back at their start values.
void ResetGlowSettings() {
    // The setters write state shared by all glows, so a throwaway object reaches it. This one is
    // not created, so the calls change settings and constants without making textures. The values
    // must match the start values that the tests below expect, such as a strength of 0.6.
    CGlowScreenEffect kGlow("FxNone", false);
    kGlow.SetGlowness(0.6f);
    kGlow.SetBlendFactor(0.5f);
    kGlow.SetGaussFactor(1.0f);
    kGlow.SetDownScaling(8.0f);
    kGlow.SetNumBlurringSetting(3);
}

// Adds the glow's shared settings to what is restored around a test. They are reset before the
// test, so that it does not depend on what ran earlier, and after it, once the effects are gone,
// so that nothing leaks into the next one.
class GlowScreenEffectTest : public ScreenEffectTest {
protected:
    void SetUp() override {
        ScreenEffectTest::SetUp();
        ResetGlowSettings();
    }
    void TearDown() override {
        ScreenEffectTest::TearDown();
        ResetGlowSettings();
    }

    // MakeGlowRenderer
    //   A renderer of that size whose shader factory has the glow's four shaders and its
    //   global constants.
    void MakeGlowRenderer(std::uint32_t uiWidth, std::uint32_t uiHeight,
                          d3d9::SystemDescription kSystem = d3d9::DefaultSystemDescription()) {
        MakeRenderer(uiWidth, uiHeight, std::move(kSystem));
        // Shaders and constants are installed separately: the glow can be created with the shaders
        // alone, but the tests that read a constant back need it registered first.
        ASSERT_NE(InstallLibrary(screen_effect_test::GlowShaderNames()), nullptr);
        screen_effect_test::RegisterGlowConstants();
    }

    // MakeCreatedGlow
    //   A glow enabled and so created; the test stops when it is not.
    CGlowScreenEffect* MakeCreatedGlow() {
        CGlowScreenEffect* pkGlow = Keep(new CGlowScreenEffect("FxGlowScreenEffect", false));
        pkGlow->SetEnabled(true);
        EXPECT_TRUE(pkGlow->IsCreated());
        // The ASSERT macros work only in functions returning void, so a failed creation is
        // recorded by EXPECT and passed on as null, which each caller then asserts on.
        return pkGlow->IsCreated() ? pkGlow : nullptr;
    }

    // TargetName
    //   What a draw went into: "T0" (the down-scale texture), "T1" (the glow-blur texture),
    //   "scene" or "back".
    std::string TargetName(const CGlowScreenEffect* pkGlow, const NiRenderTargetGroup* pkGroup) {
        const Ni2DBuffer* pkBuffer = pkGroup ? pkGroup->GetBuffer(0) : nullptr;
        if (pkGroup == m_spRenderer->GetDefaultRenderTargetGroup()) {
            return "back";
        }
        if (pkBuffer == pkGlow->GetDownScaleFilter()->GetTexture()->GetBuffer()) {
            return "T0";
        }
        if (pkBuffer == pkGlow->GetGlowBlurFilter()->GetTexture()->GetBuffer()) {
            return "T1";
        }
        if (pkBuffer == pkGlow->GetTexture()->GetBuffer()) {
            return "scene";
        }
        return "?";
    }
};

// Changes only the two shader versions of the first adapter's hardware device. All other
// capabilities keep their defaults, so a difference between cases comes from the versions.
d3d9::SystemDescription DeviceWithShaders(DWORD uiPixel, DWORD uiVertex) {
    d3d9::SystemDescription kSystem = d3d9::DefaultSystemDescription();
    kSystem.Adapters[0].Hal.Caps.PixelShaderVersion = uiPixel;
    kSystem.Adapters[0].Hal.Caps.VertexShaderVersion = uiVertex;
    return kSystem;
}

// Shows that the shader's presence decides and the device's shader versions do not: a 3.0 device
// without the library is refused, while a pixel shader 1.4 device with it is accepted.
TEST_F(GlowScreenEffectTest, TheGlowIsAvailableOnlyWithItsShader) {
    struct Case {
        const char* m_pcName;
        DWORD m_uiPixel;
        DWORD m_uiVertex;
        bool m_bShaders;
        bool m_bAvailable;
    };
    const Case akCases[] = {
        {"a capable device without the shader", D3DPS_VERSION(3, 0), D3DVS_VERSION(3, 0), false,
         false},
        {"pixel shaders 2.0, vertex shaders 1.1, no shader", D3DPS_VERSION(2, 0),
         D3DVS_VERSION(1, 1), false, false},
        {"pixel shaders 1.4 with the shader", D3DPS_VERSION(1, 4), D3DVS_VERSION(1, 1), true, true},
        {"a capable device with the shader", D3DPS_VERSION(3, 0), D3DVS_VERSION(3, 0), true, true},
    };
    for (const Case& kCase : akCases) {
        MakeRenderer(800, 600, DeviceWithShaders(kCase.m_uiPixel, kCase.m_uiVertex));
        if (kCase.m_bShaders) {
            ASSERT_NE(InstallLibrary(screen_effect_test::GlowShaderNames()), nullptr);
        }
        // A local smart pointer instead of Keep, because the glow has to be gone before this
        // round's libraries and renderer are. Keep would hold it until TearDown, across the
        // renderers of later rounds.
        CGlowScreenEffectPtr spGlow = new CGlowScreenEffect("FxGlowScreenEffect", false);
        EXPECT_EQ(spGlow->IsAvailable(), kCase.m_bAvailable) << kCase.m_pcName;
        spGlow->SetEnabled(true);
        EXPECT_EQ(spGlow->IsEnabled(), kCase.m_bAvailable) << kCase.m_pcName;
        // Released in the same order as in TearDown: effect, libraries, renderer. The next round
        // then starts from nothing with its own device.
        spGlow = nullptr;
        NiD3DShaderFactory::GetD3DShaderFactory()->RemoveAllLibraries();
        m_spRenderer = nullptr;
    }
    EXPECT_STREQ(CGlowScreenEffect::GetStaticTypeRecord()->GetName(), "CGlowScreenEffect");
    EXPECT_EQ(CGlowScreenEffect::GetStaticTypeRecord()->GetParent(),
              CScreenEffect::GetStaticTypeRecord());
}

// Pins down the glow's wiring: one scene texture at full size and two small textures shared by
// four filters. Two filters own a texture and the two blur filters borrow one each, so a change to
// either owner's texture has to reach its borrower.
TEST_F(GlowScreenEffectTest, CreationMakesTheFourFiltersOnTwoSmallTextures) {
    MakeGlowRenderer(1024, 768);
    CGlowScreenEffect* pkGlow = Keep(new CGlowScreenEffect("FxGlowScreenEffect", false));
    EXPECT_EQ(pkGlow->GetDownScaleFilter(), nullptr);
    EXPECT_EQ(pkGlow->GetNumBlurring(), 3u);
    // The starting down-scaling of 8 gives 2^8 = 256 for each side, whatever the back buffer's
    // shape.
    EXPECT_EQ(pkGlow->GetDownScaleWidth(), 256u);
    EXPECT_EQ(pkGlow->GetDownScaleHeight(), 256u);
    pkGlow->SetEnabled(true);
    ASSERT_TRUE(pkGlow->IsCreated());
    ASSERT_TRUE(pkGlow->IsEnabled());

    // The scene texture at the back buffer's size, sharing its depth buffer.
    NiRenderedTexture* pkScene = pkGlow->GetTexture();
    ASSERT_NE(pkScene, nullptr);
    EXPECT_EQ(pkScene->GetWidth(), 1024u);
    EXPECT_EQ(pkScene->GetHeight(), 768u);
    EXPECT_EQ(pkGlow->GetRenderTargetGroup()->GetDepthStencilBuffer(),
              m_spRenderer->GetDefaultDepthStencilBuffer());

    CScreenEffect* pkD = pkGlow->GetDownScaleFilter();
    CScreenEffect* pkG = pkGlow->GetGlowBlurFilter();
    CScreenEffect* pkA = pkGlow->GetBlurFilterA();
    CScreenEffect* pkB = pkGlow->GetBlurFilterB();
    ASSERT_TRUE(pkD && pkG && pkA && pkB);
    EXPECT_EQ(pkD->GetEffectName(), "FxDownScale4x4Filter");
    EXPECT_EQ(pkG->GetEffectName(), "FxGlownessBlurringFilter");
    EXPECT_EQ(pkA->GetEffectName(), "FxBlurringFilter");
    EXPECT_EQ(pkB->GetEffectName(), "FxBlurringFilter");
    for (CScreenEffect* pkFilter : {pkD, pkG, pkA, pkB}) {
        EXPECT_TRUE(pkFilter->IsEnabled());
        EXPECT_EQ(pkFilter->GetWidth(), 256u);
        EXPECT_EQ(pkFilter->GetHeight(), 256u);
    }
    EXPECT_NE(pkD->GetTexture(), pkG->GetTexture());
    // A borrows the down-scale filter's T0 and B the glow-blur filter's T1. Blurring can then go
    // back and forth between the two without a third texture.
    EXPECT_EQ(pkA->GetTexture(), pkD->GetTexture());
    EXPECT_EQ(pkB->GetTexture(), pkG->GetTexture());
    // The owner went through Create and has a depth buffer of its own. The borrowers' 256 x 256
    // texture does not match the back buffer, so they have none.
    EXPECT_NE(pkD->GetRenderTargetGroup()->GetDepthStencilBuffer(), nullptr);
    EXPECT_EQ(pkA->GetRenderTargetGroup()->GetDepthStencilBuffer(), nullptr);
    EXPECT_EQ(pkB->GetRenderTargetGroup()->GetDepthStencilBuffer(), nullptr);

    // What each quad samples.
    EXPECT_EQ(ShaderMapTexture(pkGlow, 0), pkScene);
    EXPECT_EQ(ShaderMapTexture(pkGlow, 1), pkD->GetTexture());
    EXPECT_EQ(ShaderMapTexture(pkD, 0), pkScene);
    // This filter, like A and B, samples the very texture its own group draws into. It must
    // therefore be applied to another filter's group, or it would read and write the same texture
    // in one draw.
    EXPECT_EQ(ShaderMapTexture(pkG, 0), pkG->GetTexture());
    EXPECT_EQ(ShaderMapTexture(pkA, 0), pkD->GetTexture());
    EXPECT_EQ(ShaderMapTexture(pkB, 0), pkG->GetTexture());
    NiTexturingProperty::ShaderMap* pkMap = pkGlow->GetTexturingProperty()->GetShaderMapAt(1);
    EXPECT_EQ(pkMap->GetClampMode(), NiTexturingProperty::CLAMP_S_CLAMP_T);
    EXPECT_EQ(pkMap->GetFilterMode(), NiTexturingProperty::FILTER_BILERP);

    // Resizing the glow moves the down-scale filter's input to the new scene texture.
    ASSERT_TRUE(pkGlow->Resize(512, 512));
    EXPECT_NE(pkGlow->GetTexture(), pkScene);
    EXPECT_EQ(ShaderMapTexture(pkD, 0), pkGlow->GetTexture());
    EXPECT_EQ(ShaderMapTexture(pkGlow, 0), pkGlow->GetTexture());
}

// Separates the stored setting from the size in use. Before creation only the setting moves.
// Afterwards each change replaces both small textures and has to rewire every quad that samples
// them.
TEST_F(GlowScreenEffectTest, DownScalingResizesTheFiltersOnlyOnceCreated) {
    MakeGlowRenderer(800, 600);
    CGlowScreenEffect* pkGlow = Keep(new CGlowScreenEffect("FxGlowScreenEffect", false));
    // Not created: only the setting changes; creation takes the stored 256 x 256.
    pkGlow->SetDownScaling(7.0f);
    EXPECT_EQ(pkGlow->GetDownScaling(), 7.0f);
    EXPECT_EQ(pkGlow->GetDownScaleWidth(), 256u);
    // Without filters there is nothing to resize, so the call reports failure and leaves the
    // stored size alone.
    EXPECT_FALSE(pkGlow->SetDownScaledSize(64, 64));
    EXPECT_EQ(pkGlow->GetDownScaleWidth(), 256u);
    pkGlow->SetEnabled(true);
    ASSERT_TRUE(pkGlow->IsCreated());
    // Creation uses the stored 256, not the 2^7 = 128 that the setting of 7 would give. The
    // setting takes effect when it is set again on a created glow.
    EXPECT_EQ(pkGlow->GetDownScaleFilter()->GetWidth(), 256u);

    const std::vector<float> kOffsets = screen_effect_test::ReadGlobal("g_fDownScaleOffsets", 32);
    struct Case {
        float m_fDownScaling;
        std::uint32_t m_uiSide;
    };
    // The side is two to the power of the setting, cut to a whole number and held to at least 1:
    // 7.5 gives 181.02 and so 181, while -2 gives 0.25 and so 1. The value 8 appears twice to show
    // that the filters also grow back after shrinking to a single texel.
    const Case akCases[] = {{7.5f, 181}, {8.0f, 256}, {6.0f, 64}, {-2.0f, 1}, {8.0f, 256}};
    for (const Case& kCase : akCases) {
        pkGlow->SetDownScaling(kCase.m_fDownScaling);
        EXPECT_EQ(pkGlow->GetDownScaleWidth(), kCase.m_uiSide) << kCase.m_fDownScaling;
        EXPECT_EQ(pkGlow->GetDownScaleHeight(), kCase.m_uiSide) << kCase.m_fDownScaling;
        CScreenEffect* pkD = pkGlow->GetDownScaleFilter();
        CScreenEffect* pkG = pkGlow->GetGlowBlurFilter();
        ASSERT_NE(pkD->GetTexture(), nullptr);
        EXPECT_EQ(pkD->GetTexture()->GetWidth(), kCase.m_uiSide) << kCase.m_fDownScaling;
        EXPECT_EQ(pkG->GetTexture()->GetHeight(), kCase.m_uiSide) << kCase.m_fDownScaling;
        // The borrowers must follow their owners' new textures in both roles, as the target they
        // draw into and as the input their quad samples. The composite's map 1 and the down-scale
        // input are checked for the same reason.
        EXPECT_EQ(pkGlow->GetBlurFilterA()->GetTexture(), pkD->GetTexture());
        EXPECT_EQ(pkGlow->GetBlurFilterB()->GetTexture(), pkG->GetTexture());
        EXPECT_EQ(ShaderMapTexture(pkGlow->GetBlurFilterA(), 0), pkD->GetTexture());
        EXPECT_EQ(ShaderMapTexture(pkGlow->GetBlurFilterB(), 0), pkG->GetTexture());
        EXPECT_EQ(ShaderMapTexture(pkGlow, 1), pkD->GetTexture());
        EXPECT_EQ(ShaderMapTexture(pkD, 0), pkGlow->GetTexture());
    }
    EXPECT_TRUE(pkGlow->SetDownScaledSize(256, 256)); // unchanged
    // The offsets are not recomputed for the new sizes.
    EXPECT_EQ(screen_effect_test::ReadGlobal("g_fDownScaleOffsets", 32), kOffsets);
}

// Tests the size calculation alone first, as a static function that needs no renderer, and then
// through a device with small limits.
TEST_F(GlowScreenEffectTest, DownScaledSidesStayWithinOneAndTheLargestTexture) {
    struct Case {
        float m_fDownScaling;
        std::uint32_t m_uiLargest;
        std::uint32_t m_uiSide;
    };
    // Covers both ends and the values that do not convert to an integer. Anything too large,
    // infinity included, becomes the limit even when that is no power of two, such as 1000.
    // Anything below 1, minus infinity and a non-number become 1.
    const Case akCases[] = {
        {8.0f, 4096, 256},   {7.5f, 4096, 181},   {0.0f, 4096, 1},        {-40.0f, 4096, 1},
        {12.0f, 4096, 4096}, {20.0f, 4096, 4096}, {1e30f, 4096, 4096},    {12.0f, 1000, 1000},
        {NAN, 4096, 1},      {-INFINITY, 64, 1},  {INFINITY, 2048, 2048},
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(CGlowScreenEffect::DownScaledSide(kCase.m_fDownScaling, kCase.m_uiLargest),
                  kCase.m_uiSide)
            << kCase.m_fDownScaling << " within " << kCase.m_uiLargest;
    }

    // The device's largest texture side bounds the filters.
    d3d9::SystemDescription kSystem = d3d9::DefaultSystemDescription();
    // The limits differ on purpose. The filters are square, so the smaller one has to count: a
    // setting of 12 asks for 4096 and gets 1024, not 2048.
    kSystem.Adapters[0].Hal.Caps.MaxTextureWidth = 2048;
    kSystem.Adapters[0].Hal.Caps.MaxTextureHeight = 1024;
    MakeGlowRenderer(800, 600, kSystem);
    CGlowScreenEffect* pkGlow = MakeCreatedGlow();
    ASSERT_NE(pkGlow, nullptr);
    pkGlow->SetDownScaling(12.0f);
    EXPECT_EQ(pkGlow->GetDownScaleWidth(), 1024u);
    EXPECT_EQ(pkGlow->GetDownScaleFilter()->GetTexture()->GetWidth(), 1024u);
}

// Checks the order, targets and offsets of every pass. Two things hold in all chains: the
// glow-blur filter samples T1, so the pass before it must fill T1, and its result goes to T0,
// which the composite samples as map 1. The chains differ only in how the picture gets to T1.
TEST_F(GlowScreenEffectTest, EachNumBlurringRunsItsChainWithItsOffsets) {
    MakeGlowRenderer(800, 600);
    CGlowScreenEffect* pkGlow = MakeCreatedGlow();
    ASSERT_NE(pkGlow, nullptr);
    struct Pass {
        const char* m_pcShader;
        const char* m_pcTarget;
        float m_fX;
        float m_fY;
    };
    // The shortest chain scales down straight into T1, so the glow-blur filter can read it at
    // once. Scaling into T0 would need one more pass to bring it across. The composite's offset is
    // simply what the pass before it left in the constant.
    const std::vector<Pass> kTwoPasses = {
        {"FxDownScale4x4Filter", "T1", 0.0f, 0.0f},
        {"FxGlownessBlurringFilter", "T0", 0.0f, 0.002f},
        {"FxGlowScreenEffect", "back", 0.0f, 0.002f},
    };
    // Scaling down goes into T0 here, and blur filter A, which samples T0, carries the picture
    // over to T1. The two offsets are equal and opposite, so the shift of the first blur is taken
    // back by the second.
    const std::vector<Pass> kThreePasses = {
        {"FxDownScale4x4Filter", "T0", 0.0f, 0.0f},
        {"FxBlurringFilter", "T1", -0.001f, 0.0f},
        {"FxGlownessBlurringFilter", "T0", 0.001f, 0.0f},
        {"FxGlowScreenEffect", "back", 0.001f, 0.0f},
    };
    // The longest chain bounces T0 to T1 to T0 to T1 and back to T0, with A drawing each time into
    // T1 and B into T0. It adds two blurs, an even number, so that T1 is again the one filled
    // before the glow-blur pass. The four offsets cancel out: 0.002 - 0.002 in y and -0.001 +
    // 0.001 in x.
    const std::vector<Pass> kFivePasses = {
        {"FxDownScale4x4Filter", "T0", 0.0f, 0.0f},
        {"FxBlurringFilter", "T1", 0.0f, 0.002f},
        {"FxBlurringFilter", "T0", -0.001f, 0.0f},
        {"FxBlurringFilter", "T1", 0.001f, 0.0f},
        {"FxGlownessBlurringFilter", "T0", 0.0f, -0.002f},
        {"FxGlowScreenEffect", "back", 0.0f, -0.002f},
    };
    struct Case {
        std::uint32_t m_uiNumBlurring;
        const std::vector<Pass>* m_pkPasses;
    };
    // Values up to 2 take the shortest chain, 3 the middle one and everything above the longest.
    // The last value has its top bit set: compared as a signed number it would be negative and
    // fall into the shortest chain instead.
    const Case akCases[] = {{0, &kTwoPasses},           {1, &kTwoPasses},  {2, &kTwoPasses},
                            {3, &kThreePasses},         {4, &kFivePasses}, {100, &kFivePasses},
                            {0x80000000u, &kFivePasses}};
    for (const Case& kCase : akCases) {
        // The cases run on one glow without resetting the offset in between. The zero expected in
        // each first pass thus also shows that a chain does not inherit the offset the previous
        // one ended with.
        pkGlow->SetNumBlurringSetting(kCase.m_uiNumBlurring);
        EXPECT_EQ(pkGlow->GetNumBlurring(), kCase.m_uiNumBlurring);
        EXPECT_EQ(pkGlow->GetNumBlurringSetting(), kCase.m_uiNumBlurring);
        Draws().clear();
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        pkGlow->Apply(m_spRenderer->GetDefaultRenderTargetGroup());
        EndFrame();
        const std::vector<Pass>& kExpected = *kCase.m_pkPasses;
        ASSERT_EQ(Draws().size(), kExpected.size()) << kCase.m_uiNumBlurring;
        for (std::size_t ui = 0; ui < kExpected.size(); ui++) {
            const screen_effect_test::ShaderDraw& kDraw = Draws()[ui];
            EXPECT_EQ(kDraw.m_kShader, kExpected[ui].m_pcShader)
                << kCase.m_uiNumBlurring << " pass " << ui;
            EXPECT_EQ(TargetName(pkGlow, kDraw.m_pkTarget), kExpected[ui].m_pcTarget)
                << kCase.m_uiNumBlurring << " pass " << ui;
            EXPECT_EQ(kDraw.m_afSift[0], kExpected[ui].m_fX)
                << kCase.m_uiNumBlurring << " pass " << ui;
            EXPECT_EQ(kDraw.m_afSift[1], kExpected[ui].m_fY)
                << kCase.m_uiNumBlurring << " pass " << ui;
        }
    }

    // Not created, nothing is drawn.
    CGlowScreenEffect* pkIdle = Keep(new CGlowScreenEffect("FxGlowScreenEffect", false));
    Draws().clear();
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    pkIdle->Apply(m_spRenderer->GetDefaultRenderTargetGroup());
    EndFrame();
    EXPECT_TRUE(Draws().empty());
}

// Checks the sample tables sent to the shaders: 16 weights of four components each, and 16 offset
// pairs. Only 13 taps are used: the centre and three rings of four.
TEST_F(GlowScreenEffectTest, TheGaussianPutsTheCentreFirstAndTheOffsetsFollowTheSize) {
    MakeGlowRenderer(800, 600);
    CGlowScreenEffect* pkGlow = Keep(new CGlowScreenEffect("FxGlowScreenEffect", false));
    // Set before creation, the factor reaches the constants; creation goes back to 1.0.
    pkGlow->SetGaussFactor(2.0f);
    EXPECT_EQ(pkGlow->GetGaussFactor(), 2.0f);
    std::vector<float> kWeights = screen_effect_test::ReadGlobal("g_fSampleWeights", 64);
    ASSERT_EQ(kWeights.size(), 64u);
    // Each weight follows exp(-d / (2 * sigma^2)), with d the squared distance. For sigma 2 and
    // the nearest ring, d = 1, which gives exp(-1/8). Taking the ratio to the centre removes the
    // normalisation.
    EXPECT_NEAR(kWeights[4] / kWeights[0], std::exp(-1.0f / 8.0f), 1e-5f);
    pkGlow->SetEnabled(true);
    ASSERT_TRUE(pkGlow->IsCreated());
    EXPECT_EQ(pkGlow->GetGaussFactor(), 2.0f); // the setting itself stays

    // A 256 wide, 128 high filter: x steps by 1 / height, y by 1 / width.
    ASSERT_TRUE(pkGlow->SetDownScaledSize(256, 128));
    // Resizing does not recompute the tables, so both are updated by hand before they are read.
    // Otherwise they would still hold the offsets for 256 x 256.
    pkGlow->UpdateGaussian(1.0f);
    pkGlow->UpdateDownScaleOffsets();
    kWeights = screen_effect_test::ReadGlobal("g_fSampleWeights", 64);
    const std::vector<float> kOffsets = screen_effect_test::ReadGlobal("g_fSampleOffsets", 32);
    ASSERT_EQ(kWeights.size(), 64u);
    ASSERT_EQ(kOffsets.size(), 32u);
    float fSum = 0.0f;
    for (std::uint32_t ui = 0; ui < 16; ui++) {
        // The weight is repeated in all four components, so multiplying a colour by it scales each
        // channel alike. The sum below therefore takes one component per tap.
        for (std::uint32_t uiComponent = 1; uiComponent < 4; uiComponent++) {
            EXPECT_EQ(kWeights[ui * 4 + uiComponent], kWeights[ui * 4]) << ui;
        }
        fSum += kWeights[ui * 4];
    }
    EXPECT_NEAR(fSum, 1.0f, 1e-6f);
    // The centre, then the taps at squared distance 1, 2 and 4, four each.
    const float fCentre = kWeights[0];
    // With sigma 1 the sum before normalising is 1 + 4 * 0.6065 + 4 * 0.3679 + 4 * 0.1353 = 5.439,
    // so the centre's share is about 0.184.
    EXPECT_NEAR(
        fCentre,
        1.0f / (1.0f + 4.0f * std::exp(-0.5f) + 4.0f * std::exp(-1.0f) + 4.0f * std::exp(-2.0f)),
        1e-6f);
    EXPECT_EQ(kOffsets[0], 0.0f);
    EXPECT_EQ(kOffsets[1], 0.0f);
    const float afRatios[3] = {std::exp(-0.5f), std::exp(-1.0f), std::exp(-2.0f)};
    const float afSquares[3] = {1.0f, 2.0f, 4.0f};
    for (std::uint32_t uiGroup = 0; uiGroup < 3; uiGroup++) {
        // The rings lie one after another behind the centre: taps 1 to 4, 5 to 8 and 9 to 12. The
        // order inside a ring is left open, which is why the squared distance is compared and not
        // the single offsets.
        for (std::uint32_t ui = 1 + 4 * uiGroup; ui < 5 + 4 * uiGroup; ui++) {
            EXPECT_NEAR(kWeights[ui * 4] / fCentre, afRatios[uiGroup], 1e-5f) << ui;
            // Multiplying by the size turns an offset back into whole steps. A tap one step away
            // in both directions gives 1 + 1 = 2, the second ring.
            const float fI = kOffsets[ui * 2] * 128.0f;
            const float fJ = kOffsets[ui * 2 + 1] * 256.0f;
            EXPECT_NEAR(fI * fI + fJ * fJ, afSquares[uiGroup], 1e-4f) << ui;
        }
    }
    // The three unused entries must be zero, so that a shader looping over all 16 adds nothing for
    // them.
    for (std::uint32_t ui = 13; ui < 16; ui++) {
        EXPECT_EQ(kWeights[ui * 4], 0.0f) << ui;
        EXPECT_EQ(kOffsets[ui * 2], 0.0f) << ui;
        EXPECT_EQ(kOffsets[ui * 2 + 1], 0.0f) << ui;
    }

    // The down-scale offsets: rows j, columns i, x = (i - 1.5) / height, y = (j - 1.5) / width.
    const std::vector<float> kDown = screen_effect_test::ReadGlobal("g_fDownScaleOffsets", 32);
    ASSERT_EQ(kDown.size(), 32u);
    // A pair starts at index 2 * (4 * j + i). Index 6 is thus the x of column 3 in row 0, index 9
    // the y of column 0 in row 1, and 30 and 31 the last pair. The 1.5 centres the 4 x 4 samples
    // around the pixel.
    EXPECT_FLOAT_EQ(kDown[0], -1.5f / 128.0f);
    EXPECT_FLOAT_EQ(kDown[1], -1.5f / 256.0f);
    EXPECT_FLOAT_EQ(kDown[2], -0.5f / 128.0f);
    EXPECT_FLOAT_EQ(kDown[6], 1.5f / 128.0f);
    EXPECT_FLOAT_EQ(kDown[9], -0.5f / 256.0f); // row 1
    EXPECT_FLOAT_EQ(kDown[30], 1.5f / 128.0f);
    EXPECT_FLOAT_EQ(kDown[31], 1.5f / 256.0f);

    // A sigma of 0 gives non-numbers without breaking the order of the numbers.
    pkGlow->UpdateGaussian(0.0f);
    kWeights = screen_effect_test::ReadGlobal("g_fSampleWeights", 64);
    EXPECT_TRUE(std::isnan(kWeights[0]));
}

// A setter does two things, storing the value and writing the shader constant, and the second must
// not be a condition for the first.
TEST_F(GlowScreenEffectTest, StrengthAndBlendGoToTheirShaderConstants) {
    MakeGlowRenderer(800, 600);
    CGlowScreenEffect* pkGlow = Keep(new CGlowScreenEffect("FxGlowScreenEffect", false));
    EXPECT_EQ(pkGlow->GetGlowness(), 0.6f);
    EXPECT_EQ(pkGlow->GetBlendFactor(), 0.5f);
    pkGlow->SetGlowness(0.75f);
    pkGlow->SetBlendFactor(0.25f);
    EXPECT_EQ(screen_effect_test::ReadGlobal("g_fGlowness", 1), std::vector<float>{0.75f});
    EXPECT_EQ(screen_effect_test::ReadGlobal("g_fBlendFactor", 1), std::vector<float>{0.25f});
    // Without the constants loaded the setting is still kept.
    NiD3DShaderFactory::ReleaseGlobalConstant("g_fGlowness");
    pkGlow->SetGlowness(0.125f);
    EXPECT_EQ(pkGlow->GetGlowness(), 0.125f);
    EXPECT_TRUE(screen_effect_test::ReadGlobal("g_fGlowness", 1).empty());
}

// Loads settings from a file into the manager's glow. The section name matches the name the glow
// is registered under, and the entries take effect one by one, so their order in the file matters.
TEST_F(GlowScreenEffectTest, ConfFilesApplyDownScalingBeforeEnable) {
    MakeGlowRenderer(800, 600);
    TempFolder kFolder;
    ASSERT_TRUE(kFolder.IsValid());
    ASSERT_TRUE(kFolder.WriteFile("Default.conf", "[GlowScreenEffect]\nEnable=TRUE\n"
                                                  "NumBlurring=4\nDownScaling=7\n"
                                                  "Glowness=0.3\n"));
    const std::string kPath = kFolder.PathOf("Default.conf");
    // The manager makes this glow itself when it is first asked for, so it is registered before
    // the file is loaded and the section finds its object.
    CGlowScreenEffect* pkGlow =
        static_cast<CGlowScreenEffect*>(ScreenEffectManager::Get()->GetEffectAt(0));
    ASSERT_NE(pkGlow, nullptr);
    ASSERT_FALSE(pkGlow->IsCreated());
    ASSERT_TRUE(PropertyRegistry::Get().LoadFromIni(kPath.c_str()));
    // "DownScaling" came before "Enable": stored only, and the creation took 256 x 256.
    EXPECT_TRUE(pkGlow->IsEnabled());
    EXPECT_EQ(pkGlow->GetDownScaling(), 7.0f);
    EXPECT_EQ(pkGlow->GetDownScaleFilter()->GetWidth(), 256u);
    EXPECT_EQ(pkGlow->GetNumBlurring(), 4u);
    EXPECT_EQ(pkGlow->GetGlowness(), 0.3f);
    // Loaded again, the created glow takes the size.
    ASSERT_TRUE(PropertyRegistry::Get().LoadFromIni(kPath.c_str()));
    // Setting 7 now gives 2^7 = 128, because the glow has filters to resize. The same file thus
    // leads to different sizes on the first and the second load.
    EXPECT_EQ(pkGlow->GetDownScaleFilter()->GetWidth(), 128u);
    // Lower-case "true" turns it off.
    ASSERT_TRUE(kFolder.WriteFile("Default.conf", "[GlowScreenEffect]\nEnable=true\n"));
    ASSERT_TRUE(PropertyRegistry::Get().LoadFromIni(kPath.c_str()));
    EXPECT_FALSE(pkGlow->IsEnabled());
    EXPECT_TRUE(pkGlow->IsCreated());
}

// Reset replaces the glow object. What belongs to the object starts afresh (enabled flag,
// textures, blur count and size in use), while the shared settings carry over to the new one.
TEST_F(GlowScreenEffectTest, ResetGivesAFreshDisabledGlowAndKeepsTheSettings) {
    MakeGlowRenderer(800, 600);
    ScreenEffectManager* pkManager = ScreenEffectManager::Get();
    ASSERT_EQ(pkManager->GetEffectCount(), 1u);
    // Holding the old glow through the reset keeps its address occupied, so the later check that
    // the new glow is a different object cannot be fooled by reused memory.
    CGlowScreenEffectPtr spOld = static_cast<CGlowScreenEffect*>(pkManager->GetEffectAt(0));
    EXPECT_EQ(spOld->m_strName, "GlowScreenEffect");
    EXPECT_EQ(PropertyRegistry::Get().FindObject("GlowScreenEffect"),
              static_cast<CBaseObject*>(spOld));
    spOld->SetEnabled(true);
    ASSERT_TRUE(spOld->IsCreated());
    spOld->SetNumBlurringSetting(1);
    spOld->SetDownScaling(7.0f);
    spOld->SetGlowness(0.9f);
    spOld->SetBlendFactor(0.1f);
    spOld->SetGaussFactor(1.5f);
    EXPECT_EQ(spOld->GetTexture()->GetWidth(), 800u);

    // The display changes to 1024 x 768.
    ASSERT_NE(m_spRenderer->Recreate(1024, 768, 0, EffectWindow()), 0u);
    pkManager->Reset();
    ASSERT_EQ(pkManager->GetEffectCount(), 1u);
    CGlowScreenEffect* pkNew = static_cast<CGlowScreenEffect*>(pkManager->GetEffectAt(0));
    EXPECT_NE(pkNew, spOld);
    EXPECT_EQ(PropertyRegistry::Get().FindObject("GlowScreenEffect"),
              static_cast<CBaseObject*>(pkNew));
    EXPECT_FALSE(pkNew->IsEnabled());
    EXPECT_FALSE(pkNew->IsCreated());
    // The count in use belongs to the object and is back at 3, while the shared setting still says
    // 1. The same split shows in the size, 256, against a down-scaling of 7. The new glow keeps
    // running on its own values until a setter is called on it.
    EXPECT_EQ(pkNew->GetNumBlurring(), 3u);
    EXPECT_EQ(pkNew->GetDownScaleWidth(), 256u);
    EXPECT_EQ(pkNew->GetNumBlurringSetting(), 1u);
    EXPECT_EQ(pkNew->GetDownScaling(), 7.0f);
    EXPECT_EQ(pkNew->GetGlowness(), 0.9f);
    EXPECT_EQ(pkNew->GetBlendFactor(), 0.1f);
    EXPECT_EQ(pkNew->GetGaussFactor(), 1.5f);
    // Creation is what reads the back buffer's size, so the new glow gets 1024 x 768 and shares
    // the new default depth buffer. The old one's scene texture had been made 800 wide.
    pkNew->SetEnabled(true);
    ASSERT_TRUE(pkNew->IsCreated());
    EXPECT_EQ(pkNew->GetTexture()->GetWidth(), 1024u);
    EXPECT_EQ(pkNew->GetTexture()->GetHeight(), 768u);
    EXPECT_EQ(pkNew->GetRenderTargetGroup()->GetDepthStencilBuffer(),
              m_spRenderer->GetDefaultDepthStencilBuffer());

    // Destroying the manager leaves no glow registered.
    spOld = nullptr;
    ScreenEffectManager::Destroy();
    EXPECT_FALSE(ScreenEffectManager::Exists());
    EXPECT_EQ(PropertyRegistry::Get().FindObject("GlowScreenEffect"), nullptr);
}

// With no enabled effect the manager's BeginFrame leaves the back buffer in use and ApplyAll draws
// nothing, so a frame loop can call both without asking whether an effect is on.
TEST_F(GlowScreenEffectTest, WithTheGlowOffTheFrameGoesStraightToTheBackBuffer) {
    MakeGlowRenderer(800, 600);
    ScreenEffectManager* pkManager = ScreenEffectManager::Get();
    BeginFrameOnBackBuffer();
    pkManager->BeginFrame();
    EXPECT_EQ(m_spRenderer->GetCurrentRenderTargetGroup(),
              m_spRenderer->GetDefaultRenderTargetGroup());
    // The result counts the effects held, not those applied: it is 1 here although the only glow
    // is off.
    EXPECT_EQ(pkManager->ApplyAll(), 1u);
    EXPECT_TRUE(Draws().empty());
    EXPECT_EQ(m_spRenderer->GetCurrentRenderTargetGroup(),
              m_spRenderer->GetDefaultRenderTargetGroup());
    EndFrame();
}

// With an effect enabled, the manager's BeginFrame redirects the scene into that effect's texture,
// and ApplyAll brings it back to the back buffer through the filters.
TEST_F(GlowScreenEffectTest, WithTheGlowOnTheSceneGoesIntoItsTextureFirst) {
    MakeGlowRenderer(800, 600);
    ScreenEffectManager* pkManager = ScreenEffectManager::Get();
    CGlowScreenEffect* pkGlow = static_cast<CGlowScreenEffect*>(pkManager->GetEffectAt(0));
    pkGlow->SetEnabled(true);
    ASSERT_TRUE(pkGlow->IsCreated());
    BeginFrameOnBackBuffer();
    // Recording covers just the manager's BeginFrame. The back buffer was cleared when its group
    // was begun, and that call must not be counted with the one expected here.
    d3d9::Calls().Clear();
    d3d9::Calls().SetRecording(true);
    pkManager->BeginFrame();
    d3d9::Calls().SetRecording(false);
    EXPECT_EQ(m_spRenderer->GetCurrentRenderTargetGroup(), pkGlow->GetRenderTargetGroup());
    const std::vector<d3d9::CallRecord> kClears =
        d3d9::Calls().RecordsOf("IDirect3DDevice9::Clear");
    ASSERT_EQ(kClears.size(), 1u);
    // Colour and depth (the back buffer's depth format has no stencil to clear).
    EXPECT_EQ(kClears[0].Args[2] & (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER),
              D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER);

    EXPECT_EQ(pkManager->ApplyAll(), 1u);
    ASSERT_EQ(Draws().size(), 4u); // the three-pass chain and the composite
    EXPECT_EQ(Draws().back().m_kShader, "FxGlowScreenEffect");
    EXPECT_EQ(Draws().back().m_pkTarget, m_spRenderer->GetDefaultRenderTargetGroup());
    // The back buffer stays begun for the windows.
    EXPECT_TRUE(m_spRenderer->IsTargetGroupActive());
    EXPECT_EQ(m_spRenderer->GetCurrentRenderTargetGroup(),
              m_spRenderer->GetDefaultRenderTargetGroup());
    EndFrame();
}

// Checks the chain with a gap in the middle: each enabled effect is applied into the group of the
// next enabled one, and the last one into the back buffer.
TEST_F(GlowScreenEffectTest, EnabledEffectsChainIntoEachOtherSkippingDisabledOnes) {
    MakeGlowRenderer(800, 600);
    ScreenEffectManager* pkManager = ScreenEffectManager::Get();
    // Two more glows; their names are taken, so they stay unregistered.
    EXPECT_FALSE(pkManager->AddGlowEffect());
    EXPECT_FALSE(pkManager->AddGlowEffect());
    ASSERT_EQ(pkManager->GetEffectCount(), 3u);
    CScreenEffect* pkFirst = pkManager->GetEffectAt(0);
    CScreenEffect* pkSecond = pkManager->GetEffectAt(1);
    CScreenEffect* pkThird = pkManager->GetEffectAt(2);
    EXPECT_EQ(pkManager->GetEffectAt(3), nullptr);
    pkFirst->SetEnabled(true);
    pkThird->SetEnabled(true);
    ASSERT_TRUE(pkFirst->IsEnabled() && pkThird->IsEnabled());
    ASSERT_FALSE(pkSecond->IsEnabled());

    BeginFrameOnBackBuffer();
    pkManager->BeginFrame();
    EXPECT_EQ(m_spRenderer->GetCurrentRenderTargetGroup(), pkFirst->GetRenderTargetGroup());
    EXPECT_EQ(pkManager->ApplyAll(), 3u);
    EndFrame();
    // Two enabled glows at four draws each make eight. Draw 3 is the first glow's composite, which
    // goes into the third glow's scene texture as its input, and draw 7 is the third's, which ends
    // in the back buffer.
    ASSERT_EQ(Draws().size(), 8u);
    EXPECT_EQ(Draws()[3].m_kShader, "FxGlowScreenEffect");
    EXPECT_EQ(Draws()[3].m_pkTarget, pkThird->GetRenderTargetGroup());
    EXPECT_EQ(Draws()[7].m_kShader, "FxGlowScreenEffect");
    EXPECT_EQ(Draws()[7].m_pkTarget, m_spRenderer->GetDefaultRenderTargetGroup());

    // With the first one off, the frame starts in the third.
    pkFirst->SetEnabled(false);
    BeginFrameOnBackBuffer();
    pkManager->BeginFrame();
    EXPECT_EQ(m_spRenderer->GetCurrentRenderTargetGroup(), pkThird->GetRenderTargetGroup());
    pkManager->ApplyAll();
    EndFrame();
}

} // namespace
