/*
 * Runs the light manager against a Direct3D 9 device whose calls are recorded, and checks how
 * lights become render states, SetLight calls and LightEnable calls. A test fills an effect state
 * with lights, calls Record to start a fresh count and then Draw, which hands the effect state and
 * the vertex-colour property to SetState. The results are read back in three places: the device's
 * states, the recorded calls, and the renderer data the manager attaches to a light. SetState
 * skips the lights when neither the effect state nor the lights-on state has changed, so tests
 * call RemoveAllLights before drawing the same effect state again.
 */
#include "engine/renderer/dx9/NiDX9LightManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/math/NiMatrix3.h"
#include "engine/core/scene/NiAmbientLight.h"
#include "engine/core/scene/NiDirectionalLight.h"
#include "engine/core/scene/NiDynamicEffectState.h"
#include "engine/core/scene/NiPointLight.h"
#include "engine/core/scene/NiSpotLight.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/tests/NiDX9RenderStateTestSupport.h"

namespace {

using VC = NiVertexColorProperty;

// Gives each test its own cache, manager, vertex-colour property and empty effect state, built on
// the host and caps that DeviceStateTest supplies.
class NiDX9LightManagerTest : public DeviceStateTest {
protected:
    // The order matters: the cache is created from the host, and the manager needs both the cache
    // and the device. A failed ASSERT leaves SetUp early and the test body is not run, but
    // TearDown still is, so TearDown has to cope with members that are still null.
    void SetUp() override {
        DeviceStateTest::SetUp();
        ASSERT_TRUE(MakeDevice());
        m_spCache = NiDX9RenderStateCache::Create(&m_kHost, &m_kCaps, true);
        ASSERT_NE(m_spCache, nullptr);
        m_spManager = std::make_unique<NiDX9LightManager>(m_spCache, m_kHost.m_pkDevice);
        m_spVertexColor = new NiVertexColorProperty;
        m_spEffects = new NiDynamicEffectState;
    }

    void TearDown() override {
        // The manager goes first: it detaches its data from lights that are still alive.
        m_spManager.reset();
        m_kLights.clear();
        m_spEffects = nullptr;
        m_spVertexColor = nullptr;
        // The cache was created from the addresses of the base fixture's host and caps, so it is
        // released before the base class tears down.
        m_spCache = nullptr;
        DeviceStateTest::TearDown();
    }

    // AddPointLight
    //   A point light of that dimmer in the test's effect state, kept alive by the test.
    NiPointLight* AddPointLight(float fDimmer = 1.0f, NiDynamicEffectState* pkState = nullptr) {
        NiPointLightPtr spLight = new NiPointLight;
        spLight->SetDimmer(fDimmer);
        // The downcast holds because Keep returns the very pointer it was given. The raw pointer
        // outlives spLight because m_kLights has its own reference by then.
        return static_cast<NiPointLight*>(Keep(spLight, pkState));
    }

    // AddAmbientLight
    //   An ambient light of that dimmer and colour in the test's effect state.
    NiAmbientLight* AddAmbientLight(float fDimmer, const NiColor& kColor) {
        NiRefPtr<NiAmbientLight> spLight = new NiAmbientLight;
        spLight->SetDimmer(fDimmer);
        spLight->SetAmbientColor(kColor);
        return static_cast<NiAmbientLight*>(Keep(spLight, nullptr));
    }

    // Adds the light to the given effect state, or to the fixture's own when pkState is null. The
    // reference in m_kLights keeps the light readable after a test removes it from an effect
    // state. Call order matters to the tests, since new lights get their indices in the order they
    // were added.
    NiLight* Keep(NiLight* pkLight, NiDynamicEffectState* pkState) {
        m_kLights.emplace_back(pkLight);
        (pkState ? pkState : static_cast<NiDynamicEffectState*>(m_spEffects))->AddEffect(pkLight);
        return pkLight;
    }

    // Draw
    //   SetState for a geometry under the test's effect state and vertex-colour property.
    void Draw(const NiTexturingProperty* pkTexturing = nullptr) {
        m_spManager->SetState(m_spEffects, pkTexturing, m_spVertexColor);
    }

    // IsEnabled
    //   Whether the device has that light index enabled (false for one never touched).
    bool IsEnabled(std::uint32_t uiIndex) const {
        BOOL bEnabled = FALSE;
        return m_kHost.m_pkDevice->GetLightEnable(uiIndex, &bEnabled) == D3D_OK &&
               bEnabled != FALSE;
    }

    // IndexOf
    //   The light's Direct3D index, or -1 when it holds no data.
    static std::int64_t IndexOf(const NiLight* pkLight) {
        const NiLight::RendererData* pkData = pkLight->GetRendererData();
        // Widened to a signed 64-bit value so that -1 cannot be mistaken for an unsigned index.
        return pkData ? static_cast<std::int64_t>(pkData->m_uiIndex) : -1;
    }

    // Enables
    //   The (index, enable) pairs of the recorded LightEnable calls.
    static std::vector<std::vector<std::uint64_t>> Enables() { return ArgsOf("LightEnable"); }

    NiDX9RenderStateCachePtr m_spCache;
    std::unique_ptr<NiDX9LightManager> m_spManager;
    NiVertexColorPropertyPtr m_spVertexColor;
    NiDynamicEffectStatePtr m_spEffects;
    // Holds a reference to each light made through Keep. Clearing it invalidates the raw pointers
    // that the Add methods returned, unless an effect state still holds the lights.
    std::vector<NiLightPtr> m_kLights;
};

TEST_F(NiDX9LightManagerTest, ConstructionResetsLightingStatesAndHoldsTheDevice) {
    EXPECT_EQ(DeviceRenderState(D3DRS_AMBIENT), 0u);
    EXPECT_EQ(DeviceRenderState(D3DRS_LIGHTING), static_cast<std::uint32_t>(FALSE));
    EXPECT_EQ(DeviceRenderState(D3DRS_EMISSIVEMATERIALSOURCE), D3DMCS_MATERIAL);
    EXPECT_EQ(DeviceRenderState(D3DRS_AMBIENTMATERIALSOURCE), D3DMCS_MATERIAL);
    EXPECT_EQ(DeviceRenderState(D3DRS_DIFFUSEMATERIALSOURCE), D3DMCS_MATERIAL);

    IDirect3DDevice9* pkDevice = m_kHost.m_pkDevice;
    // AddRef returns the new count, so subtracting 1 gives the count before the probe, and the
    // Release below undoes the probe. Taken before and after the manager is destroyed, the two
    // counts must differ by exactly the one reference it held.
    const ULONG uiHeld = pkDevice->AddRef() - 1;
    pkDevice->Release();
    m_spManager.reset();
    const ULONG uiAfter = pkDevice->AddRef() - 1;
    pkDevice->Release();
    EXPECT_EQ(uiHeld, uiAfter + 1);
}

// Lights beyond the eighth are cut before they get any data, so the ninth neither uses up an index
// nor causes a SetLight call.
TEST_F(NiDX9LightManagerTest, NineLightsGiveTheFirstEightOfTheList) {
    std::vector<NiPointLight*> kPoints;
    for (int i = 0; i < 9; i++) {
        kPoints.push_back(AddPointLight());
    }
    Record();
    Draw();

    EXPECT_EQ(DeviceRenderState(D3DRS_LIGHTING), static_cast<std::uint32_t>(TRUE));
    for (std::uint32_t ui = 0; ui < 8; ui++) {
        EXPECT_EQ(IndexOf(kPoints[ui]), ui);
        EXPECT_TRUE(IsEnabled(ui));
        EXPECT_TRUE(kPoints[ui]->GetRendererData()->m_bEnabled);
    }
    EXPECT_EQ(kPoints[8]->GetRendererData(), nullptr);
    EXPECT_FALSE(IsEnabled(8));
    EXPECT_EQ(Count("SetLight"), 8u);
    EXPECT_EQ(Count("LightEnable"), 8u);
}

TEST_F(NiDX9LightManagerTest, AmbientLightsAreSummedClampedAndTakeNoIndex) {
    struct Case {
        std::vector<std::pair<float, NiColor>> m_kLights;
        std::uint32_t m_uiAmbient;
    };
    // The expected values are packed as 0xAARRGGBB with full alpha. Each channel is the sum of
    // dimmer times colour over the lights, scaled by 255 and truncated; a sum outside 0 to 1
    // becomes 0xFF. In the second case 0.5 + 0.5 = 1.0 gives 255, and with no lights the ambient
    // is opaque black.
    const Case akCases[] = {
        {{}, 0xFF000000},
        {{{0.5f, NiColor(1.0f, 1.0f, 1.0f)}, {0.5f, NiColor(1.0f, 1.0f, 1.0f)}}, 0xFFFFFFFF},
        // 2.0 and 1.5 clamp; 0.5 gives 127.5, truncated.
        {{{1.0f, NiColor(1.0f, 0.75f, 0.25f)}, {1.0f, NiColor(1.0f, 0.75f, 0.25f)}}, 0xFFFFFF7F},
        // A negative channel does not fit either; 0.25 gives 63.75.
        {{{1.0f, NiColor(-0.5f, 0.0f, 0.25f)}}, 0xFFFF003F},
        // Dimmer times colour: 0.5 x 0.5 gives 63.75.
        {{{0.5f, NiColor(0.5f, 0.0f, 0.0f)}}, 0xFF3F0000},
    };
    for (const Case& kCase : akCases) {
        m_spManager->PurgeAllLights();
        m_kLights.clear();
        m_spEffects = new NiDynamicEffectState;
        for (const auto& [fDimmer, kColor] : kCase.m_kLights) {
            AddAmbientLight(fDimmer, kColor);
        }
        // Makes the next Draw work out the lights afresh, whatever effect state was drawn before.
        // It comes ahead of Record so that any disabling it does stays out of the counts.
        m_spManager->RemoveAllLights();
        Record();
        Draw();
        EXPECT_EQ(DeviceRenderState(D3DRS_AMBIENT), kCase.m_uiAmbient);
        EXPECT_EQ(Count("SetLight"), 0u);
        EXPECT_EQ(Count("LightEnable"), 0u);
    }

    // Ambient lights do not count towards the eight: one before eight point lights leaves
    // all eight enabled.
    m_kLights.clear();
    m_spEffects = new NiDynamicEffectState;
    // Pure blue at full dimmer gives 0xFF0000FF. It is added first, so if it counted towards the
    // limit the last point light would be the one left without an index.
    AddAmbientLight(1.0f, NiColor(0.0f, 0.0f, 1.0f));
    std::vector<NiPointLight*> kPoints;
    for (int i = 0; i < 8; i++) {
        kPoints.push_back(AddPointLight());
    }
    Draw();
    EXPECT_EQ(DeviceRenderState(D3DRS_AMBIENT), 0xFF0000FFu);
    for (const NiPointLight* pkPoint : kPoints) {
        EXPECT_NE(IndexOf(pkPoint), -1);
    }
}

// Brackets the dimmer cut-off: 0.005 is left out and 0.01 is let in. A light that is skipped takes
// no index, which is why the third point light gets index 0.
TEST_F(NiDX9LightManagerTest, DimOrSwitchedOffLightsAreLeftOut) {
    NiPointLight* pkDim = AddPointLight(0.005f);
    NiPointLight* pkOff = AddPointLight();
    pkOff->SetSwitch(false);
    NiPointLight* pkJustLit = AddPointLight(0.01f);
    AddAmbientLight(0.005f, NiColor(1.0f, 1.0f, 1.0f));
    Record();
    Draw();

    EXPECT_EQ(pkDim->GetRendererData(), nullptr);
    EXPECT_EQ(pkOff->GetRendererData(), nullptr);
    EXPECT_EQ(IndexOf(pkJustLit), 0);
    EXPECT_EQ(Count("SetLight"), 1u);
    // Had the dim ambient light been added, 0.005 x 255 = 1.275 would truncate to 1 in each
    // channel and give 0xFF010101, so plain black shows that it was skipped.
    EXPECT_EQ(DeviceRenderState(D3DRS_AMBIENT), 0xFF000000u);
}

TEST_F(NiDX9LightManagerTest, ABaseTextureThatReplacesTurnsLightingOff) {
    NiPointLight* pkLight = AddPointLight();
    NiRefPtr<NiSourceTexture> spTexture = new NiSourceTexture;
    struct Case {
        bool m_bTexture;
        std::uint32_t m_uiApplyMode;
        bool m_bLit;
    };
    // Both conditions are needed to turn lighting off: replace mode and a base map that really has
    // a texture. The unlit case runs first, while the ambient source still has its value from
    // construction, so finding D3DMCS_MATERIAL there shows that SetState stopped before setting
    // it.
    const Case akCases[] = {
        {true, NiTexturingProperty::APPLY_REPLACE, false},
        {true, NiTexturingProperty::APPLY_MODULATE, true},
        {false, NiTexturingProperty::APPLY_REPLACE, true},
    };
    // Vertex colours that would otherwise light the geometry.
    m_spVertexColor->SetLightingMode(VC::LIGHTING_E_A_D);
    m_spVertexColor->SetSourceMode(VC::SOURCE_AMB_DIFF);
    for (const Case& kCase : akCases) {
        m_spManager->RemoveAllLights();
        NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
        spTexturing->SetApplyMode(kCase.m_uiApplyMode);
        spTexturing->SetBaseMap(new NiTexturingProperty::Map(
            kCase.m_bTexture ? static_cast<NiTexture*>(spTexture) : nullptr, 0));
        // Recording starts after RemoveAllLights, so the disabling of the previous case's light is
        // not counted and a lit case shows exactly one LightEnable.
        Record();
        Draw(spTexturing);
        EXPECT_EQ(DeviceRenderState(D3DRS_LIGHTING),
                  static_cast<std::uint32_t>(kCase.m_bLit ? TRUE : FALSE));
        EXPECT_EQ(IsEnabled(0), kCase.m_bLit);
        // Lighting off stops before the material sources and the lights.
        EXPECT_EQ(DeviceRenderState(D3DRS_AMBIENTMATERIALSOURCE),
                  kCase.m_bLit ? D3DMCS_COLOR1 : D3DMCS_MATERIAL);
        EXPECT_EQ(Count("LightEnable"), kCase.m_bLit ? 1u : 0u);
    }
    EXPECT_EQ(IndexOf(pkLight), 0);
}

// With LIGHTING_E the device's lighting stays on in these cases, but the lights are off: the point
// light is not enabled and the ambient colour falls to black even though the effect state has a
// red ambient light.
TEST_F(NiDX9LightManagerTest, VertexColorModesSetMaterialSourcesAndLights) {
    AddPointLight();
    AddAmbientLight(1.0f, NiColor(1.0f, 0.0f, 0.0f));
    struct Case {
        VC::LightingMode m_eLighting;
        VC::SourceVertexMode m_eSource;
        std::uint32_t m_auiSources[3]; // emissive, ambient, diffuse
        bool m_bLightsOn;
    };
    const std::uint32_t M = D3DMCS_MATERIAL;
    const std::uint32_t C = D3DMCS_COLOR1;
    const Case akCases[] = {
        {VC::LIGHTING_E_A_D, VC::SOURCE_IGNORE, {M, M, M}, true},
        {VC::LIGHTING_E_A_D, VC::SOURCE_EMISSIVE, {C, M, M}, true},
        {VC::LIGHTING_E_A_D, VC::SOURCE_AMB_DIFF, {M, C, C}, true},
        {VC::LIGHTING_E, VC::SOURCE_IGNORE, {M, M, M}, false},
        {VC::LIGHTING_E, VC::SOURCE_AMB_DIFF, {M, M, M}, false},
    };
    for (const Case& kCase : akCases) {
        // Each case starts from a fresh manager, lights off and material sources.
        m_spManager->RemoveAllLights();
        // Destroyed explicitly first, because assigning straight away would build the new manager
        // before the old one was destroyed, and the old one's cleanup would then run after the new
        // one's setup. The new constructor puts the three material sources back to
        // D3DMCS_MATERIAL.
        m_spManager.reset();
        m_spManager = std::make_unique<NiDX9LightManager>(m_spCache, m_kHost.m_pkDevice);
        m_spVertexColor->SetLightingMode(kCase.m_eLighting);
        m_spVertexColor->SetSourceMode(kCase.m_eSource);
        Draw();
        EXPECT_EQ(DeviceRenderState(D3DRS_LIGHTING), static_cast<std::uint32_t>(TRUE));
        EXPECT_EQ(DeviceRenderState(D3DRS_EMISSIVEMATERIALSOURCE), kCase.m_auiSources[0]);
        EXPECT_EQ(DeviceRenderState(D3DRS_AMBIENTMATERIALSOURCE), kCase.m_auiSources[1]);
        EXPECT_EQ(DeviceRenderState(D3DRS_DIFFUSEMATERIALSOURCE), kCase.m_auiSources[2]);
        // The point light is the first to get an index from the new manager, so it is at 0
        // whenever the lights are on.
        EXPECT_EQ(IsEnabled(0), kCase.m_bLightsOn);
        EXPECT_EQ(DeviceRenderState(D3DRS_AMBIENT), kCase.m_bLightsOn ? 0xFFFF0000u : 0xFF000000u);
    }

    // Emissive vertex colours alone turn lighting off and leave the lights as they were.
    m_spVertexColor->SetLightingMode(VC::LIGHTING_E_A_D);
    m_spVertexColor->SetSourceMode(VC::SOURCE_IGNORE);
    m_spManager->RemoveAllLights();
    Draw();
    // Proves that the light can be enabled at all, so that the absence of LightEnable calls below
    // comes from the vertex-colour modes.
    ASSERT_TRUE(IsEnabled(0));
    m_spManager->RemoveAllLights();
    m_spVertexColor->SetLightingMode(VC::LIGHTING_E);
    m_spVertexColor->SetSourceMode(VC::SOURCE_EMISSIVE);
    Record();
    Draw();
    EXPECT_EQ(DeviceRenderState(D3DRS_LIGHTING), static_cast<std::uint32_t>(FALSE));
    EXPECT_EQ(Count("LightEnable"), 0u);
}

TEST_F(NiDX9LightManagerTest, EmissiveOnlyLightingRestoresTheMaterialOnlyAfterEmissiveColors) {
    // From emissive vertex colours back to the material.
    m_spVertexColor->SetSourceMode(VC::SOURCE_EMISSIVE);
    Draw();
    ASSERT_EQ(DeviceRenderState(D3DRS_EMISSIVEMATERIALSOURCE), D3DMCS_COLOR1);
    m_spVertexColor->SetLightingMode(VC::LIGHTING_E);
    m_spVertexColor->SetSourceMode(VC::SOURCE_IGNORE);
    Draw();
    EXPECT_EQ(DeviceRenderState(D3DRS_EMISSIVEMATERIALSOURCE), D3DMCS_MATERIAL);

    // Ambient and diffuse vertex colours stay in force under emissive-only lighting.
    m_spVertexColor->SetLightingMode(VC::LIGHTING_E_A_D);
    m_spVertexColor->SetSourceMode(VC::SOURCE_AMB_DIFF);
    Draw();
    m_spVertexColor->SetLightingMode(VC::LIGHTING_E);
    m_spVertexColor->SetSourceMode(VC::SOURCE_IGNORE);
    Draw();
    // Emissive-only lighting puts just the emissive source back, so the D3DMCS_COLOR1 values from
    // the previous Draw are still on the device. Code that relies on the ambient or diffuse source
    // must not expect LIGHTING_E to reset them.
    EXPECT_EQ(DeviceRenderState(D3DRS_AMBIENTMATERIALSOURCE), D3DMCS_COLOR1);
    EXPECT_EQ(DeviceRenderState(D3DRS_DIFFUSEMATERIALSOURCE), D3DMCS_COLOR1);
}

TEST_F(NiDX9LightManagerTest, TheSameEffectStateUpdatesTheLightsOnce) {
    NiPointLight* pkLight = AddPointLight();
    Draw();
    ASSERT_EQ(IndexOf(pkLight), 0);

    // A changed light under the same effect state and lighting is not looked at again.
    pkLight->SetRevision(pkLight->GetRevision() + 1);
    Record();
    Draw();
    EXPECT_EQ(Count("SetLight"), 0u);
    EXPECT_EQ(Count("LightEnable"), 0u);

    // Another effect state with the same light updates it.
    NiDynamicEffectStatePtr spOther = m_spEffects->Copy();
    m_spManager->SetState(spOther, nullptr, m_spVertexColor);
    // The copy is a different object holding the same light, so the lights are gone through again.
    // The newer revision causes one SetLight, while the light is still enabled from the first Draw
    // and needs no LightEnable.
    EXPECT_EQ(Count("SetLight"), 1u);
    EXPECT_EQ(Count("LightEnable"), 0u);

    // So does a change of the lights-on state under the same effect state.
    m_spVertexColor->SetLightingMode(VC::LIGHTING_E);
    m_spManager->SetState(spOther, nullptr, m_spVertexColor);
    EXPECT_FALSE(IsEnabled(0));
    EXPECT_FALSE(pkLight->GetRendererData()->m_bEnabled);
    // Turning the lights off disables the light on the device but leaves its data and index in
    // place for the next time it is used.
    EXPECT_EQ(IndexOf(pkLight), 0);
}

TEST_F(NiDX9LightManagerTest, LightsKeepTheirIndexAndAreRebuiltOnlyWhenChanged) {
    NiPointLight* pkFirst = AddPointLight();
    NiPointLight* pkSecond = AddPointLight();
    Draw();
    Record();

    // The next frame enables the same indices again without setting the lights.
    m_spManager->RemoveAllLights();
    EXPECT_FALSE(IsEnabled(0));
    EXPECT_FALSE(IsEnabled(1));
    Draw();
    EXPECT_EQ(Count("SetLight"), 0u);
    EXPECT_TRUE(IsEnabled(0));
    EXPECT_TRUE(IsEnabled(1));

    // A light that moved is set again under its index.
    pkSecond->SetTranslate(4.0f, 5.0f, 6.0f);
    // SetTranslate changes the local position, and Update carries it into the world transform.
    pkSecond->Update(0.0f);
    m_spManager->RemoveAllLights();
    Record();
    Draw();
    const auto kSets = ArgsOf("SetLight");
    ASSERT_EQ(kSets.size(), 1u);
    // The first recorded argument of SetLight is the index; 1 belongs to the second light, so the
    // unmoved first light was not set again.
    EXPECT_EQ(kSets[0][0], 1u);
    D3DLIGHT9 kLight{};
    ASSERT_EQ(m_kHost.m_pkDevice->GetLight(1, &kLight), D3D_OK);
    EXPECT_EQ(kLight.Position.x, 4.0f);
    EXPECT_EQ(kLight.Position.z, 6.0f);
    EXPECT_EQ(IndexOf(pkFirst), 0);
}

TEST_F(NiDX9LightManagerTest, LightsNoLongerInTheEffectStateAreDisabled) {
    NiPointLight* pkKept = AddPointLight();
    NiPointLight* pkDropped = AddPointLight();
    Draw();
    ASSERT_TRUE(IsEnabled(1));

    NiDynamicEffectStatePtr spOther = m_spEffects->Copy();
    spOther->RemoveEffect(pkDropped);
    Record();
    m_spManager->SetState(spOther, nullptr, m_spVertexColor);
    // One call is expected in all: the kept light is already enabled, so it causes none. The
    // dropped light keeps index 1 and its data, and is merely marked as disabled.
    const std::vector<std::vector<std::uint64_t>> kExpected = {{1, FALSE}};
    EXPECT_EQ(Enables(), kExpected);
    EXPECT_TRUE(IsEnabled(0));
    EXPECT_FALSE(pkDropped->GetRendererData()->m_bEnabled);
    EXPECT_EQ(IndexOf(pkKept), 0);
    EXPECT_EQ(IndexOf(pkDropped), 1);
}

TEST_F(NiDX9LightManagerTest, EachLightTypeConvertsToItsDirect3DLight) {
    // Model x points down the world's -z.
    const NiMatrix3 kRotate(0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f);

    NiRefPtr<NiDirectionalLight> spDir = new NiDirectionalLight;
    spDir->SetRotate(kRotate);
    // A directional light has no position, so this translation must not show up: the expected
    // Position stays at zero.
    spDir->SetTranslate(7.0f, 7.0f, 7.0f);
    spDir->SetDimmer(0.5f);
    spDir->SetDiffuseColor(NiColor(0.5f, 0.25f, 1.0f));
    spDir->SetSpecularColor(NiColor(1.0f, 0.0f, 0.5f));
    spDir->SetAmbientColor(NiColor(0.0f, 1.0f, 0.25f));

    NiPointLightPtr spPoint = new NiPointLight;
    spPoint->SetTranslate(1.0f, 2.0f, 3.0f);
    spPoint->SetConstantAttenuation(0.5f);
    spPoint->SetLinearAttenuation(0.25f);
    spPoint->SetQuadraticAttenuation(0.125f);
    spPoint->SetDiffuseColor(NiColor(0.75f, 0.5f, 0.25f));

    NiSpotLightPtr spSpot = new NiSpotLight;
    spSpot->SetRotate(kRotate);
    spSpot->SetTranslate(-1.0f, 0.0f, 8.0f);
    spSpot->SetSpotAngle(45.0f);
    spSpot->SetSpotExponent(2.0f);
    spSpot->SetConstantAttenuation(1.0f);
    spSpot->SetDimmer(2.0f);
    spSpot->SetSpecularColor(NiColor(0.25f, 0.5f, 0.125f));

    // The order of this list fixes the indices: directional 0, point 1, spot 2. The last check in
    // the test reads index 2 directly.
    for (NiLight* pkLight : {static_cast<NiLight*>(spDir), static_cast<NiLight*>(spPoint),
                             static_cast<NiLight*>(spSpot)}) {
        pkLight->Update(0.0f);
        Keep(pkLight, nullptr);
    }
    Draw();

    // The square root of the largest float, 2^64 - 2^40 as a float.
    const float fLongestRange = 18446742974197923840.0f;
    struct Expected {
        const NiLight* m_pkLight;
        D3DLIGHT9 m_kLight;
    };
    // The expected lights start zeroed and all their fields are compared, so a field not assigned
    // below must come back from the device as zero.
    D3DLIGHT9 kDir{};
    kDir.Type = D3DLIGHT_DIRECTIONAL;
    // The dimmer scales red, green and blue but not alpha: 0.5 x (0.5, 0.25, 1.0) gives (0.25,
    // 0.125, 0.5) with alpha still 1.
    kDir.Diffuse = {0.25f, 0.125f, 0.5f, 1.0f};
    kDir.Specular = {0.5f, 0.0f, 0.25f, 1.0f};
    kDir.Ambient = {0.0f, 0.5f, 0.125f, 1.0f};
    // The model x axis picks out the first column of the rotation matrix, (0, 0, -1).
    kDir.Direction = {0.0f, 0.0f, -1.0f};

    D3DLIGHT9 kPoint{};
    kPoint.Type = D3DLIGHT_POINT;
    kPoint.Diffuse = {0.75f, 0.5f, 0.25f, 1.0f};
    // Specular and ambient were not set on this light, so they show its defaults: white at a
    // dimmer of 1.
    kPoint.Specular = {1.0f, 1.0f, 1.0f, 1.0f};
    kPoint.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    kPoint.Position = {1.0f, 2.0f, 3.0f};
    kPoint.Range = fLongestRange;
    kPoint.Attenuation0 = 0.5f;
    kPoint.Attenuation1 = 0.25f;
    kPoint.Attenuation2 = 0.125f;

    D3DLIGHT9 kSpot{};
    kSpot.Type = D3DLIGHT_SPOT;
    // Default white times a dimmer of 2 gives 2.0. Unlike the summed ambient colour, a light's own
    // colours are not clamped to 1.
    kSpot.Diffuse = {2.0f, 2.0f, 2.0f, 1.0f};
    kSpot.Specular = {0.5f, 1.0f, 0.25f, 1.0f};
    kSpot.Ambient = {2.0f, 2.0f, 2.0f, 1.0f};
    kSpot.Position = {-1.0f, 0.0f, 8.0f};
    kSpot.Direction = {0.0f, 0.0f, -1.0f};
    kSpot.Range = fLongestRange;
    kSpot.Falloff = 2.0f;
    kSpot.Attenuation0 = 1.0f;
    kSpot.Attenuation1 = 1.0f; // the point light's default linear term
    kSpot.Theta = 0.0f;
    kSpot.Phi = 1.57079637f; // a 45-degree half-angle: a cone of pi / 2

    const Expected akExpected[] = {{spDir, kDir}, {spPoint, kPoint}, {spSpot, kSpot}};
    for (const Expected& kCase : akExpected) {
        ASSERT_NE(kCase.m_pkLight->GetRendererData(), nullptr);
        const std::uint32_t uiIndex = kCase.m_pkLight->GetRendererData()->m_uiIndex;
        // The data records the revision it was built from. This match is what lets a later frame
        // enable the light again without another SetLight.
        EXPECT_EQ(kCase.m_pkLight->GetRendererData()->m_uiRevID, kCase.m_pkLight->GetRevision());
        D3DLIGHT9 kGot{};
        ASSERT_EQ(m_kHost.m_pkDevice->GetLight(uiIndex, &kGot), D3D_OK) << uiIndex;
        const D3DLIGHT9& kWant = kCase.m_kLight;
        EXPECT_EQ(kGot.Type, kWant.Type);
        const auto ExpectColor = [](const D3DCOLORVALUE& kA, const D3DCOLORVALUE& kB) {
            EXPECT_FLOAT_EQ(kA.r, kB.r);
            EXPECT_FLOAT_EQ(kA.g, kB.g);
            EXPECT_FLOAT_EQ(kA.b, kB.b);
            EXPECT_FLOAT_EQ(kA.a, kB.a);
        };
        const auto ExpectVector = [](const D3DVECTOR& kA, const D3DVECTOR& kB) {
            EXPECT_FLOAT_EQ(kA.x, kB.x);
            EXPECT_FLOAT_EQ(kA.y, kB.y);
            EXPECT_FLOAT_EQ(kA.z, kB.z);
        };
        ExpectColor(kGot.Diffuse, kWant.Diffuse);
        ExpectColor(kGot.Specular, kWant.Specular);
        ExpectColor(kGot.Ambient, kWant.Ambient);
        ExpectVector(kGot.Position, kWant.Position);
        ExpectVector(kGot.Direction, kWant.Direction);
        EXPECT_FLOAT_EQ(kGot.Range, kWant.Range);
        EXPECT_FLOAT_EQ(kGot.Falloff, kWant.Falloff);
        EXPECT_FLOAT_EQ(kGot.Attenuation0, kWant.Attenuation0);
        EXPECT_FLOAT_EQ(kGot.Attenuation1, kWant.Attenuation1);
        EXPECT_FLOAT_EQ(kGot.Attenuation2, kWant.Attenuation2);
        EXPECT_FLOAT_EQ(kGot.Theta, kWant.Theta);
        EXPECT_FLOAT_EQ(kGot.Phi, kWant.Phi);
        EXPECT_TRUE(IsEnabled(uiIndex));
    }

    // A 30-degree spot opens a cone of pi / 3.
    spSpot->SetSpotAngle(30.0f);
    spSpot->Update(0.0f);
    // The effect state is the same as in the Draw above, so without this call the changed angle
    // would not be picked up.
    m_spManager->RemoveAllLights();
    Draw();
    D3DLIGHT9 kGot{};
    ASSERT_EQ(m_kHost.m_pkDevice->GetLight(2, &kGot), D3D_OK);
    EXPECT_FLOAT_EQ(kGot.Phi, 1.04719755f);
}

// Purging differs from disabling in that the light loses its data, and with it its index.
TEST_F(NiDX9LightManagerTest, PurgeLightDisablesAndForgetsOneLight) {
    NiPointLight* pkPurged = AddPointLight();
    NiPointLight* pkKept = AddPointLight();
    Draw();
    Record();

    m_spManager->PurgeLight(pkPurged);
    const std::vector<std::vector<std::uint64_t>> kExpected = {{0, FALSE}};
    EXPECT_EQ(Enables(), kExpected);
    EXPECT_EQ(pkPurged->GetRendererData(), nullptr);
    EXPECT_EQ(IndexOf(pkKept), 1);

    // Again, or for a light without data or none at all: nothing happens.
    m_spManager->PurgeLight(pkPurged);
    m_spManager->PurgeLight(nullptr);
    EXPECT_EQ(Count("LightEnable"), 1u);

    // The purged light left the active list: a frame start disables only the other one.
    Record();
    m_spManager->RemoveAllLights();
    const std::vector<std::vector<std::uint64_t>> kRemoved = {{1, FALSE}};
    EXPECT_EQ(Enables(), kRemoved);

    // Its next use builds new data under the next index.
    Draw();
    // The search for an index goes on from the last one handed out, so the light gets 2 although 0
    // has just been freed. The other light only needs enabling again, which leaves a single
    // SetLight.
    EXPECT_EQ(IndexOf(pkPurged), 2);
    EXPECT_EQ(Count("SetLight"), 1u);
}

TEST_F(NiDX9LightManagerTest, PurgeAllLightsForgetsEveryLight) {
    NiPointLight* pkEnabled = AddPointLight();
    NiPointLight* pkDisabled = AddPointLight();
    Draw();
    NiDynamicEffectStatePtr spOther = m_spEffects->Copy();
    spOther->RemoveEffect(pkDisabled);
    // Leaves the second light disabled but still holding data, so the purge below has to reach
    // lights that are not currently enabled as well.
    m_spManager->SetState(spOther, nullptr, m_spVertexColor);
    ASSERT_FALSE(IsEnabled(1));
    Record();

    m_spManager->PurgeAllLights();
    // Both lights get a disabling call, including the one already disabled at index 1.
    EXPECT_EQ(Count("LightEnable"), 2u);
    for (const auto& kArgs : Enables()) {
        EXPECT_EQ(kArgs[1], static_cast<std::uint64_t>(FALSE));
    }
    EXPECT_FALSE(IsEnabled(0));
    EXPECT_EQ(pkEnabled->GetRendererData(), nullptr);
    EXPECT_EQ(pkDisabled->GetRendererData(), nullptr);

    // After the reset the lights get new data and set their lights again.
    m_spManager->ResetLightingStates();
    Record();
    // Draw goes back to the fixture's effect state, which still contains both lights; only the
    // copy had one removed.
    Draw();
    EXPECT_EQ(Count("SetLight"), 2u);
    EXPECT_NE(pkEnabled->GetRendererData(), nullptr);
    EXPECT_NE(pkDisabled->GetRendererData(), nullptr);
}

TEST_F(NiDX9LightManagerTest, RemoveAllLightsDisablesButKeepsTheData) {
    NiPointLight* pkLight = AddPointLight();
    Draw();
    Record();
    m_spManager->RemoveAllLights();
    const std::vector<std::vector<std::uint64_t>> kExpected = {{0, FALSE}};
    EXPECT_EQ(Enables(), kExpected);
    EXPECT_FALSE(pkLight->GetRendererData()->m_bEnabled);
    EXPECT_EQ(IndexOf(pkLight), 0);

    // With nothing enabled a second call does nothing; the same effect state updates again.
    m_spManager->RemoveAllLights();
    EXPECT_EQ(Count("LightEnable"), 1u);
    Draw();
    EXPECT_TRUE(IsEnabled(0));
    // The light's data survived and its revision is unchanged, so enabling it is enough.
    EXPECT_EQ(Count("SetLight"), 0u);
}

// The light outlives the manager here because the test holds a reference to it, so the manager
// must not leave it pointing at data that is gone.
TEST_F(NiDX9LightManagerTest, DestructionDetachesTheLightData) {
    NiPointLight* pkLight = AddPointLight();
    Draw();
    ASSERT_NE(pkLight->GetRendererData(), nullptr);
    m_spManager.reset();
    EXPECT_EQ(pkLight->GetRendererData(), nullptr);
}

TEST_F(NiDX9LightManagerTest, IndicesWrapSkipInUseOnesAndRunOut) {
    // Indices 0 to 4094, eight lights per geometry.
    std::vector<NiPointLight*> kFilled;
    NiDynamicEffectStatePtr spBatch;
    // Makes 4095 lights, one fewer than there are indices: 511 full batches of eight and a last
    // one of seven. Each batch is drawn when the next one starts, so the final batch needs the
    // SetState after the loop. A batch must not exceed eight, or the surplus lights would get no
    // index. Lights of earlier batches are disabled by later ones but still occupy their indices.
    for (std::uint32_t ui = 0; ui < NiDX9LightManager::MAX_LIGHT_INDICES - 1; ui++) {
        if (ui % 8 == 0) {
            if (spBatch) {
                m_spManager->SetState(spBatch, nullptr, m_spVertexColor);
            }
            spBatch = new NiDynamicEffectState;
        }
        kFilled.push_back(AddPointLight(1.0f, spBatch));
    }
    m_spManager->SetState(spBatch, nullptr, m_spVertexColor);
    ASSERT_EQ(IndexOf(kFilled.front()), 0);
    ASSERT_EQ(IndexOf(kFilled.back()), 4094);

    // 4095 is next; then the search wraps, passes 0 and 1 in use and takes the freed 2.
    m_spManager->PurgeLight(kFilled[2]);
    m_spEffects = new NiDynamicEffectState;
    NiPointLight* pkLast = AddPointLight();
    NiPointLight* pkWrapped = AddPointLight();
    NiPointLight* pkLeftOut = AddPointLight();
    NiPointLight* pkAfter = AddPointLight();
    Record();
    Draw();
    EXPECT_EQ(IndexOf(pkLast), 4095);
    EXPECT_EQ(IndexOf(pkWrapped), 2);

    // With every index in use a new light sits the geometry out; the others still light it.
    EXPECT_EQ(pkLeftOut->GetRendererData(), nullptr);
    EXPECT_EQ(pkAfter->GetRendererData(), nullptr);
    // Only the lights that got 4095 and 2 are set; the two that found no free index cause no call.
    EXPECT_EQ(Count("SetLight"), 2u);
    EXPECT_TRUE(IsEnabled(4095));
    EXPECT_TRUE(IsEnabled(2));

    // A freed index is found from the cursor (3) all the way round.
    m_spEffects->RemoveEffect(pkLast);
    m_spManager->PurgeLight(pkLast);
    m_spManager->RemoveAllLights();
    Draw();
    EXPECT_EQ(IndexOf(pkLeftOut), 4095);
    // Only one index was freed and the light ahead of it in the list took it, so this one still
    // goes without.
    EXPECT_EQ(pkAfter->GetRendererData(), nullptr);
}

} // namespace
