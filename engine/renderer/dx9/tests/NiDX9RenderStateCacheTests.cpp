/*
 * Exercises the render state cache against a real device object of the Direct3D layer and compares
 * three views of the same state: the calls that reached the device, the value the cache reports
 * and the value the device holds. A test first makes a device and a cache through the fixture,
 * then calls Record to start a fresh call log just before the steps it measures, and reads the log
 * back with Count or ArgsOf. Because the log holds calls that got past the cache, a missing entry
 * means that a redundant or refused request was filtered. The later tests combine the parts: a
 * full reset to defaults, and a draw log that shows the state each draw call really saw.
 */
#include "engine/renderer/dx9/NiDX9RenderStateCache.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/math/NiTransform.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiDitherProperty.h"
#include "engine/core/texture/NiFogProperty.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiShadeProperty.h"
#include "engine/core/texture/NiSpecularProperty.h"
#include "engine/core/texture/NiStencilProperty.h"
#include "engine/core/texture/NiWireframeProperty.h"
#include "engine/core/texture/NiZBufferProperty.h"
#include "engine/renderer/dx9/NiDX9RenderStateDefaults.h"
#include "engine/renderer/dx9/tests/NiDX9RenderStateTestSupport.h"
#include "platform/d3d9/D3D9RenderStateDefaults.h"
#include "platform/d3d9/DeviceControl.h"
#include "platform/d3d9/DrawLog.h"

namespace {

using Args = std::vector<std::vector<std::uint64_t>>;

// Direct3D takes float render states as the raw bits in a DWORD, so expected values are compared
// as bits: 1.0f becomes 0x3F800000.
std::uint32_t Bits(float fValue) {
    return std::bit_cast<std::uint32_t>(fValue);
}

// Input for CreateVertexShader. The tests care about the identity of the resulting shader object,
// not about what it computes.
const std::vector<DWORD> kVs11 = {0xFFFE0101, 0x0000001F, 0x80000000, 0x900F0000, 0x00000014,
                                  0xC00F0000, 0x90E40000, 0xA0E40000, 0x0000FFFF};
const std::vector<DWORD> kPs20 = {0xFFFF0200, 0x05000051, 0xA00F0000, 0x3F800000,
                                  0x00000000, 0x00000000, 0x3F800000, 0x02000001,
                                  0x800F0800, 0xA0E40000, 0x0000FFFF};

// Adds a cache to the device fixture. Device, host, caps and call log come from the base class; a
// test must make the cache itself, since each one picks its own vertex processing.
class NiDX9RenderStateCacheTest : public DeviceStateTest {
protected:
    // The cache goes before the base class cleans up, because it was made on the base's host and
    // device.
    void TearDown() override {
        m_spCache = nullptr;
        DeviceStateTest::TearDown();
    }

    // MakeCache
    //   A device of that vertex processing and a cache for it (the caps as the device gives
    //   them unless a test changed m_kCaps through the callback); false when either fails.
    bool MakeCache(DWORD uiBehavior = D3DCREATE_HARDWARE_VERTEXPROCESSING, bool bZBuffer = true) {
        // The device has to exist first: the cache takes the device from the host when it is
        // created.
        if (!MakeDevice(uiBehavior)) {
            return false;
        }
        m_spCache = NiDX9RenderStateCache::Create(&m_kHost, &m_kCaps, bZBuffer);
        return m_spCache != nullptr;
    }

    // Tests that make a second device set this to null first, so that no cache outlives the device
    // it was made for.
    NiDX9RenderStateCachePtr m_spCache;
};

// Creation returns null without a host or caps. Otherwise the flags come from two caps fields and
// the depth-buffer argument, which the table below varies independently of the real device.
TEST_F(NiDX9RenderStateCacheTest, CreationNeedsRendererAndCapsAndDerivesFlags) {
    ASSERT_TRUE(MakeDevice());
    EXPECT_EQ(NiDX9RenderStateCache::Create(nullptr, &m_kCaps, true), nullptr);
    EXPECT_EQ(NiDX9RenderStateCache::Create(&m_kHost, nullptr, true), nullptr);

    struct Case {
        DWORD m_uiRaster;
        DWORD m_uiAddress;
        bool m_bZBuffer;
        std::uint32_t m_uiFlags;
    };
    // Table fog needs both raster caps: the second row has FOGTABLE alone and the third WFOG
    // alone, and neither gets the flag. The last row shows that no flag is set by default.
    const Case akCases[] = {
        {D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_WFOG, D3DPTADDRESSCAPS_INDEPENDENTUV, true,
         NiD3DRenderStateCache::TABLE_FOG | NiD3DRenderStateCache::DEPTH_BUFFER |
             NiD3DRenderStateCache::INDEPENDENT_UV},
        {D3DPRASTERCAPS_FOGTABLE, 0, true, NiD3DRenderStateCache::DEPTH_BUFFER},
        {D3DPRASTERCAPS_WFOG, D3DPTADDRESSCAPS_INDEPENDENTUV, false,
         NiD3DRenderStateCache::INDEPENDENT_UV},
        {0, 0, false, 0},
    };
    for (const Case& kCase : akCases) {
        // Works on a copy, so one case's caps do not leak into the next or into the fixture.
        D3DCAPS9 kCaps = m_kCaps;
        kCaps.RasterCaps = kCase.m_uiRaster;
        kCaps.TextureAddressCaps = kCase.m_uiAddress;
        NiDX9RenderStateCachePtr spCache =
            NiDX9RenderStateCache::Create(&m_kHost, &kCaps, kCase.m_bZBuffer);
        ASSERT_NE(spCache, nullptr);
        EXPECT_EQ(spCache->GetFlags(), kCase.m_uiFlags);
        EXPECT_EQ(spCache->GetD3DDevice(), m_kHost.m_pkDevice);
        ASSERT_NE(spCache->GetShaderConstantCache(), nullptr);
        // A count of 1 means that the state cache holds the sole reference and that asking for the
        // constant cache adds none.
        EXPECT_EQ(spCache->GetShaderConstantCache()->GetRefCount(), 1u);
        // The depth-buffer flag is the ZENABLE that every reset writes.
        spCache->InitRenderStates();
        EXPECT_EQ(spCache->GetRenderState(D3DRS_ZENABLE), kCase.m_bZBuffer ? 1u : 0u);
        EXPECT_EQ(DeviceRenderState(D3DRS_ZENABLE), kCase.m_bZBuffer ? 1u : 0u);
    }
}

// The device's creation flags decide whether software processing can be switched at all. The
// getter reports what is in force, not what was last asked for: after a refused request it keeps
// its old value.
TEST_F(NiDX9RenderStateCacheTest, SoftwareProcessingFollowsTheDevice) {
    // Hardware: off and never switched.
    ASSERT_TRUE(MakeCache(D3DCREATE_HARDWARE_VERTEXPROCESSING));
    m_spCache->SetSoftwareVertexProcessing(true);
    EXPECT_FALSE(m_spCache->GetSoftwareVertexProcessing());
    m_spCache = nullptr;

    // Software only: every draw is software-processed, and it cannot switch.
    ASSERT_TRUE(MakeCache(D3DCREATE_SOFTWARE_VERTEXPROCESSING));
    EXPECT_TRUE(m_spCache->GetSoftwareVertexProcessing());
    Record();
    // The request is dropped before the device: the getter stays true and no call is logged.
    m_spCache->SetSoftwareVertexProcessing(false);
    EXPECT_TRUE(m_spCache->GetSoftwareVertexProcessing());
    EXPECT_EQ(Count("SetSoftwareVertexProcessing"), 0u);
    m_spCache = nullptr;

    // Mixed: starts in hardware, switches on a change and forgets the vertex shader.
    ASSERT_TRUE(MakeCache(D3DCREATE_MIXED_VERTEXPROCESSING));
    EXPECT_FALSE(m_spCache->GetSoftwareVertexProcessing());
    IDirect3DVertexShader9* pkShader = nullptr;
    ASSERT_EQ(m_kHost.m_pkDevice->CreateVertexShader(kVs11.data(), &pkShader), D3D_OK);
    // Puts the shader slots into a known state, so that the binding below is what the later switch
    // has to drop.
    m_spCache->InitShaderState();
    m_spCache->SetVertexShader(pkShader, false);
    Record();
    // The cache already starts in hardware mode here, so this is no change and must not reach the
    // device or disturb the bound shader.
    m_spCache->SetSoftwareVertexProcessing(false);
    EXPECT_EQ(Count("SetSoftwareVertexProcessing"), 0u);
    m_spCache->SetSoftwareVertexProcessing(true);
    EXPECT_TRUE(m_spCache->GetSoftwareVertexProcessing());
    EXPECT_EQ(ArgsOf("SetSoftwareVertexProcessing"), (Args{{1}}));
    // The switch unbinds the vertex shader on the device as well as in the cache. Callers
    // therefore have to bind their shader again after a change of mode; setting it beforehand is
    // lost.
    EXPECT_EQ(ArgsOf("SetVertexShader"), (Args{{0}}));
    EXPECT_EQ(m_spCache->GetVertexShader(), nullptr);
    EXPECT_TRUE(m_kHost.m_pkDevice->GetSoftwareVertexProcessing());
    pkShader->Release();
}

// Covers the basic rule of the cache: a set is forwarded if it differs from the cached value, and
// one saved value per state can be put back later. The log is not restarted between the first two
// blocks, so the second list begins with the call of the first.
TEST_F(NiDX9RenderStateCacheTest, RenderStatesReachTheDeviceOnlyOnChange) {
    ASSERT_TRUE(MakeCache());
    Record();
    // The first set of any state reaches the device, unless it is the not-set value.
    m_spCache->SetRenderState(D3DRS_LIGHTING, FALSE, false);
    // An untouched slot holds NOT_SET, so asking for that very value looks like no change and
    // nothing is sent.
    m_spCache->SetRenderState(D3DRS_AMBIENT, NiD3DRenderStateCache::NOT_SET, false);
    m_spCache->SetRenderState(D3DRS_LIGHTING, FALSE, false);
    EXPECT_EQ(ArgsOf("SetRenderState"), (Args{{D3DRS_LIGHTING, FALSE}}));
    EXPECT_EQ(m_spCache->GetRenderState(D3DRS_LIGHTING), 0u);

    // Saving keeps the replaced value, also when nothing changes.
    m_spCache->SetRenderState(D3DRS_LIGHTING, TRUE, true);
    m_spCache->RestoreRenderState(D3DRS_LIGHTING);
    EXPECT_EQ(m_spCache->GetRenderState(D3DRS_LIGHTING), 0u);
    // No device call results, as FALSE is already cached, but FALSE is still saved. That is why
    // the restore after the next set returns to FALSE. The five logged calls are thus FALSE, TRUE,
    // FALSE, TRUE, FALSE.
    m_spCache->SetRenderState(D3DRS_LIGHTING, FALSE, true);
    m_spCache->SetRenderState(D3DRS_LIGHTING, TRUE, false);
    m_spCache->RestoreRenderState(D3DRS_LIGHTING);
    EXPECT_EQ(ArgsOf("SetRenderState"), (Args{{D3DRS_LIGHTING, FALSE},
                                              {D3DRS_LIGHTING, TRUE},
                                              {D3DRS_LIGHTING, FALSE},
                                              {D3DRS_LIGHTING, TRUE},
                                              {D3DRS_LIGHTING, FALSE}}));

    // Whole save and restore.
    m_spCache->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS, false);
    // Takes a copy of the whole table. The restore then sends just the two states that changed
    // since; untouched ones compare equal and stay out of the log.
    m_spCache->SaveRenderStates();
    m_spCache->SetRenderState(D3DRS_ZFUNC, D3DCMP_GREATER, false);
    m_spCache->SetRenderState(D3DRS_LIGHTING, TRUE, false);
    Record();
    m_spCache->RestoreRenderStates();
    EXPECT_EQ(ArgsOf("SetRenderState"),
              (Args{{D3DRS_ZFUNC, D3DCMP_LESS}, {D3DRS_LIGHTING, FALSE}}));

    // A failed device call still leaves the requested value cached.
    d3d9::Calls().FailNext("IDirect3DDevice9::SetRenderState", D3DERR_INVALIDCALL);
    m_spCache->SetRenderState(D3DRS_CLIPPING, FALSE, false);
    m_spCache->SetRenderState(D3DRS_CLIPPING, FALSE, false);
    EXPECT_EQ(m_spCache->GetRenderState(D3DRS_CLIPPING), 0u);
    EXPECT_EQ(Count("SetRenderState"), 3u);

    // States without a slot (shader files can name any) are ignored.
    Record();
    // Slots run from 0 to 255, so 256 is the first number without one. The largest 32-bit value
    // checks that the bound holds at the far end too.
    for (std::uint32_t uiState : {256u, 300u, 0xFFFFFFFFu}) {
        m_spCache->SetRenderState(uiState, 1, true);
        m_spCache->RestoreRenderState(uiState);
        EXPECT_EQ(m_spCache->GetRenderState(uiState), NiD3DRenderStateCache::NOT_SET);
    }
    EXPECT_EQ(Count("SetRenderState"), 0u);
}

// Stage states save on each request with the save flag, changed or not, just as render states do.
// Sampler states differ, as the next test shows.
TEST_F(NiDX9RenderStateCacheTest, StageStatesFollowTheRenderStateRule) {
    ASSERT_TRUE(MakeCache());
    Record();
    m_spCache->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_ADD, false);
    m_spCache->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_ADD, true); // saves ADD
    m_spCache->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_MODULATE, false);
    m_spCache->RestoreTextureStageState(2, D3DTSS_COLOROP);
    EXPECT_EQ(ArgsOf("SetTextureStageState"), (Args{{2, D3DTSS_COLOROP, D3DTOP_ADD},
                                                    {2, D3DTSS_COLOROP, D3DTOP_MODULATE},
                                                    {2, D3DTSS_COLOROP, D3DTOP_ADD}}));
    EXPECT_EQ(m_spCache->GetTextureStageState(2, D3DTSS_COLOROP), D3DTOP_ADD);

    // Stages from 16 and types from 33 have no slot.
    Record();
    // 16 and 33 are the first values past the table of 16 stages and types 0 to 32. Set, restore
    // and get must each check both indices, since one bad index would otherwise reach another
    // slot.
    m_spCache->SetTextureStageState(16, D3DTSS_COLOROP, 1, true);
    m_spCache->SetTextureStageState(0, 33, 1, true);
    m_spCache->RestoreTextureStageState(16, D3DTSS_COLOROP);
    m_spCache->RestoreTextureStageState(0, 33);
    EXPECT_EQ(Count("SetTextureStageState"), 0u);
    EXPECT_EQ(m_spCache->GetTextureStageState(16, 1), NiD3DRenderStateCache::NOT_SET);
    EXPECT_EQ(m_spCache->GetTextureStageState(0, 33), NiD3DRenderStateCache::NOT_SET);
}

// Unlike render and stage states, a sampler set with the save flag stores the old value just when
// the value changes. A caller that saves and then restores around an unchanged value gets back
// whatever was saved earlier.
TEST_F(NiDX9RenderStateCacheTest, SamplerStatesSaveOnlyOnChange) {
    ASSERT_TRUE(MakeCache());
    Record();
    // Engine index i is Direct3D sampler state i + 1.
    m_spCache->SetSamplerState(1, 4, D3DTEXF_LINEAR, false); // MAGFILTER
    m_spCache->SetSamplerState(1, 4, D3DTEXF_LINEAR, true);  // unchanged: saved untouched
    // The saved slot was not filled by the line above, so the restore sends NOT_SET to the device.
    // This is the second entry in the expected list.
    m_spCache->RestoreSamplerState(1, 4);                    // saved is still not-set
    EXPECT_EQ(m_spCache->GetSamplerState(1, 4), NiD3DRenderStateCache::NOT_SET);
    m_spCache->SetSamplerState(1, 4, D3DTEXF_POINT, false);
    // Here the value does change, from POINT to LINEAR, so POINT is saved; the restore after
    // ANISOTROPIC brings back POINT rather than LINEAR.
    m_spCache->SetSamplerState(1, 4, D3DTEXF_LINEAR, true); // saves POINT
    m_spCache->SetSamplerState(1, 4, D3DTEXF_ANISOTROPIC, false);
    m_spCache->RestoreSamplerState(1, 4);
    EXPECT_EQ(m_spCache->GetSamplerState(1, 4), static_cast<std::uint32_t>(D3DTEXF_POINT));
    EXPECT_EQ(ArgsOf("SetSamplerState"),
              (Args{{1, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR},
                    {1, D3DSAMP_MAGFILTER, NiD3DRenderStateCache::NOT_SET},
                    {1, D3DSAMP_MAGFILTER, D3DTEXF_POINT},
                    {1, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR},
                    {1, D3DSAMP_MAGFILTER, D3DTEXF_ANISOTROPIC},
                    {1, D3DSAMP_MAGFILTER, D3DTEXF_POINT}}));

    // Index 13 stands for no state; samplers from 16 have no slot.
    Record();
    // Even with the save flag set, an index without a slot must change neither the cache nor the
    // device.
    m_spCache->SetSamplerState(0, NiD3DRenderStateCache::NO_SAMPLER_STATE, 5, true);
    m_spCache->SetSamplerState(16, 0, 5, true);
    m_spCache->RestoreSamplerState(0, 13);
    m_spCache->RestoreSamplerState(16, 0);
    EXPECT_EQ(Count("SetSamplerState"), 0u);
    EXPECT_EQ(m_spCache->GetSamplerState(0, 13), NiD3DRenderStateCache::NOT_SET);
    EXPECT_EQ(m_spCache->GetSamplerState(16, 0), NiD3DRenderStateCache::NOT_SET);
}

// The two lookups are static, so no device is needed. They are inverse to each other over the 13
// engine indices, for example index 4 and Direct3D state 5.
TEST(NiDX9RenderStateCacheTables, SamplerIndicesBothWays) {
    for (std::uint32_t uiIndex = 0; uiIndex < 13; ++uiIndex) {
        EXPECT_EQ(NiD3DRenderStateCache::GetD3DSamplerType(uiIndex), uiIndex + 1);
        EXPECT_EQ(NiD3DRenderStateCache::GetSamplerIndex(uiIndex + 1), uiIndex);
    }
    // Each direction has its own mark for no match: 0 on the Direct3D side, whose states start at
    // 1, and 13 on the engine side, one past the last index.
    EXPECT_EQ(NiD3DRenderStateCache::GetD3DSamplerType(13), 0u);
    EXPECT_EQ(NiD3DRenderStateCache::GetD3DSamplerType(1000), 0u);
    EXPECT_EQ(NiD3DRenderStateCache::GetSamplerIndex(0), 13u);
    EXPECT_EQ(NiD3DRenderStateCache::GetSamplerIndex(14), 13u);
}

// Texture bindings are filtered per stage. ClearTexture searches all stages for one texture, which
// lets a texture be dropped before its release wherever it is bound.
TEST_F(NiDX9RenderStateCacheTest, TexturesBindOnChangeAndClearEverywhere) {
    ASSERT_TRUE(MakeCache());
    IDirect3DTexture9* pkA = nullptr;
    IDirect3DTexture9* pkB = nullptr;
    ASSERT_EQ(m_kHost.m_pkDevice->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pkA,
                                                nullptr),
              D3D_OK);
    ASSERT_EQ(m_kHost.m_pkDevice->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pkB,
                                                nullptr),
              D3D_OK);
    Record();
    // Resets the cache's own record without a device call, so later sets are compared with empty
    // stages.
    m_spCache->InitTextures();
    EXPECT_EQ(Count("SetTexture"), 0u);
    m_spCache->SetTexture(0, pkA);
    m_spCache->SetTexture(0, pkA);
    m_spCache->SetTexture(3, pkA);
    m_spCache->SetTexture(1, pkB);
    // Of the five sets, three reach the device: the repeat on stage 0 is redundant and stage 16
    // has no slot.
    m_spCache->SetTexture(16, pkB);
    EXPECT_EQ(m_spCache->GetTexture(16), nullptr);
    EXPECT_EQ(Count("SetTexture"), 3u);

    Record();
    // Empty stages hold null too, so without a special case this would match them; nothing may be
    // sent.
    m_spCache->ClearTexture(nullptr);
    EXPECT_EQ(Count("SetTexture"), 0u);
    // The texture sits on stages 0 and 3, and both are unbound with a null texture, in that order.
    // Stage 1 holds the other texture and stays.
    m_spCache->ClearTexture(pkA);
    EXPECT_EQ(ArgsOf("SetTexture"), (Args{{0, 0}, {3, 0}}));
    EXPECT_EQ(m_spCache->GetTexture(0), nullptr);
    EXPECT_EQ(m_spCache->GetTexture(1), pkB);
    // Unbinds before the release below, so the cache does not keep a pointer to a texture that the
    // test has given up.
    m_spCache->ClearTexture(pkB);
    pkA->Release();
    pkB->Release();
}

// Shader slots save on each request with the save flag. They also know the difference between
// nothing saved, where a restore does nothing, and a saved null, where a restore unbinds the
// shader.
TEST_F(NiDX9RenderStateCacheTest, ShaderBindingsSaveAlwaysAndIgnoreNothingSaved) {
    ASSERT_TRUE(MakeCache());
    IDirect3DPixelShader9* pkPs = nullptr;
    IDirect3DVertexShader9* pkVs = nullptr;
    ASSERT_EQ(m_kHost.m_pkDevice->CreatePixelShader(kPs20.data(), &pkPs), D3D_OK);
    ASSERT_EQ(m_kHost.m_pkDevice->CreateVertexShader(kVs11.data(), &pkVs), D3D_OK);
    m_spCache->InitShaderState();
    Record();

    // Nothing saved yet: restoring does nothing.
    m_spCache->RestorePixelShader();
    m_spCache->RestoreVertexShader();
    EXPECT_EQ(Count("SetPixelShader") + Count("SetVertexShader"), 0u);

    m_spCache->SetPixelShader(pkPs, false);
    m_spCache->SetPixelShader(pkPs, true); // saves pkPs though nothing changes
    m_spCache->SetPixelShader(nullptr, false);
    // Brings back pkPs, saved two lines above by a set that changed nothing. The three device
    // calls are the first bind, the unbind and this restore.
    m_spCache->RestorePixelShader();
    EXPECT_EQ(m_spCache->GetPixelShader(), pkPs);
    EXPECT_EQ(Count("SetPixelShader"), 3u);

    // No vertex shader is bound, and that null is saved as a real value. The restore below
    // therefore unbinds pkVs instead of doing nothing.
    m_spCache->SetVertexShader(pkVs, true); // saves none
    m_spCache->RestoreVertexShader();
    EXPECT_EQ(m_spCache->GetVertexShader(), nullptr);
    m_spCache->SetVertexShader(pkVs, false);
    m_spCache->SetVertexShader(nullptr, true); // saves pkVs

    // Clearing forgets the shader in both slots; the device is unbound only when current.
    Record();
    // pkVs is in the saved slot but not current, so the device needs no call. The saved slot is
    // emptied as well; otherwise the restore on the next line would bind a shader that its owner
    // is about to release.
    m_spCache->ClearVertexShader(pkVs);
    m_spCache->RestoreVertexShader();
    EXPECT_EQ(Count("SetVertexShader"), 0u);
    m_spCache->ClearPixelShader(pkPs);
    EXPECT_EQ(ArgsOf("SetPixelShader"), (Args{{0}}));
    EXPECT_EQ(m_spCache->GetPixelShader(), nullptr);

    // The concrete save and restore cover FVF and declaration only.
    m_spCache->SetPixelShader(pkPs, false);
    // Pixel and vertex shaders are left out of this save. Code that changes them has to use the
    // save flag of the single setters, or the matching restore below will not bring them back.
    m_spCache->SaveShaderState();
    m_spCache->SetPixelShader(nullptr, false);
    Record();
    m_spCache->RestoreShaderState();
    EXPECT_EQ(Count("SetPixelShader"), 0u);
    pkPs->Release();
    pkVs->Release();
}

// The device takes either an FVF or a vertex declaration, so setting one replaces the other and
// the cache tracks which of the two is in force. The getter of the inactive one returns 0 or null.
TEST_F(NiDX9RenderStateCacheTest, FvfAndDeclarationShareTheVertexInput) {
    ASSERT_TRUE(MakeCache());
    const D3DVERTEXELEMENT9 akElements[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END()};
    IDirect3DVertexDeclaration9* pkDecl = nullptr;
    ASSERT_EQ(m_kHost.m_pkDevice->CreateVertexDeclaration(akElements, &pkDecl), D3D_OK);
    m_spCache->InitShaderState();
    Record();

    // After InitShaderState the cache counts as FVF 0 and no declaration, and nothing is saved.
    // None of these four requests is a change, so the device hears nothing.
    m_spCache->RestoreFVF();
    m_spCache->RestoreDeclaration();
    m_spCache->SetFVF(0, true);
    m_spCache->SetDeclaration(nullptr, true);
    EXPECT_EQ(Count("SetFVF") + Count("SetVertexDeclaration"), 0u);

    const std::uint32_t uiFVF = D3DFVF_XYZ | D3DFVF_NORMAL;
    m_spCache->SetFVF(uiFVF, false);
    m_spCache->SetFVF(uiFVF, false);
    m_spCache->SetDeclaration(pkDecl, false);
    // The declaration has displaced the FVF, which now reads as 0 although no one set it to 0.
    EXPECT_EQ(m_spCache->GetFVF(), 0u);
    EXPECT_EQ(m_spCache->GetDeclaration(), pkDecl);
    m_spCache->SetDeclaration(pkDecl, false);
    // The same FVF as before still reaches the device after a declaration.
    m_spCache->SetFVF(uiFVF, true);
    EXPECT_EQ(m_spCache->GetFVF(), uiFVF);
    EXPECT_EQ(m_spCache->GetDeclaration(), nullptr);
    EXPECT_EQ(ArgsOf("SetFVF"), (Args{{uiFVF}, {uiFVF}}));
    EXPECT_EQ(Count("SetVertexDeclaration"), 1u);

    // Clearing: the FVF in declaration mode and the declaration outside it are ignored.
    Record();
    // The FVF is in force and the declaration is not, so there is nothing to unbind.
    m_spCache->ClearDeclaration(pkDecl);
    EXPECT_EQ(Count("SetVertexDeclaration"), 0u);
    m_spCache->SetDeclaration(pkDecl, true); // saves the FVF
    // Leaves the saved FVF alone as well: the restore two lines further down still finds it and
    // switches back from the declaration.
    m_spCache->ClearFVF(uiFVF);
    EXPECT_EQ(Count("SetFVF"), 0u);
    m_spCache->RestoreFVF();
    EXPECT_EQ(m_spCache->GetFVF(), uiFVF);
    // Now the FVF is current. Clearing it falls back to D3DFVF_XYZ instead of 0, so the device
    // keeps a usable vertex format.
    m_spCache->ClearFVF(uiFVF);
    EXPECT_EQ(m_spCache->GetFVF(), static_cast<std::uint32_t>(D3DFVF_XYZ));
    EXPECT_EQ(ArgsOf("SetFVF"), (Args{{uiFVF}, {D3DFVF_XYZ}}));

    m_spCache->SetDeclaration(pkDecl, false);
    Record();
    m_spCache->ClearDeclaration(pkDecl);
    // A declaration that is in force is cleared by binding null, with no fallback to an FVF.
    EXPECT_EQ(ArgsOf("SetVertexDeclaration"), (Args{{0}}));
    pkDecl->Release();
}

// Checks the translation from the engine's alpha enums to Direct3D's. The two number their values
// differently, so they go through tables and cannot be cast.
TEST_F(NiDX9RenderStateCacheTest, AlphaTranslatesThroughTheTables) {
    ASSERT_TRUE(MakeCache());
    // The blend table by engine mode.
    const std::uint32_t auiBlend[11] = {2, 1, 3, 4, 9, 10, 5, 6, 7, 8, 11};
    for (std::uint32_t uiMode = 0; uiMode < 11; ++uiMode) {
        EXPECT_EQ(m_spCache->GetBlendMode(uiMode), auiBlend[uiMode]);
    }
    // 11 is the first mode past the table. The result 0 is no D3DBLEND value, so a caller can tell
    // that there is no translation.
    EXPECT_EQ(m_spCache->GetBlendMode(11), 0u);

    NiAlphaPropertyPtr spAlpha = new NiAlphaProperty;
    spAlpha->SetAlphaBlending(true);
    spAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_DESTCOLOR);
    spAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_SRCALPHASAT);
    spAlpha->SetAlphaTesting(true);
    spAlpha->SetTestMode(NiAlphaProperty::TEST_GREATEREQUAL);
    spAlpha->SetTestRef(128);
    Record();
    // On a new cache each state differs from not-set, so all six calls show up and their order can
    // be checked: the enable of each half comes before its details.
    m_spCache->ApplyAlpha(spAlpha);
    EXPECT_EQ(ArgsOf("SetRenderState"), (Args{{D3DRS_ALPHABLENDENABLE, TRUE},
                                              {D3DRS_SRCBLEND, D3DBLEND_DESTCOLOR},
                                              {D3DRS_DESTBLEND, D3DBLEND_SRCALPHASAT},
                                              {D3DRS_ALPHATESTENABLE, TRUE},
                                              {D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL},
                                              {D3DRS_ALPHAREF, 128}}));

    // Off sets only the enables; the factors and the test keep their values.
    Record();
    m_spCache->DisableAlpha();
    EXPECT_EQ(ArgsOf("SetRenderState"),
              (Args{{D3DRS_ALPHABLENDENABLE, FALSE}, {D3DRS_ALPHATESTENABLE, FALSE}}));
    EXPECT_EQ(m_spCache->GetRenderState(D3DRS_SRCBLEND), D3DBLEND_DESTCOLOR);

    // Blend modes 11-15 have no table entry: that factor stays.
    spAlpha->SetFlags(static_cast<std::uint16_t>(1 | (15 << 1) | (0 << 5)));
    Record();
    m_spCache->ApplyAlpha(spAlpha);
    EXPECT_EQ(ArgsOf("SetRenderState"),
              (Args{{D3DRS_ALPHABLENDENABLE, TRUE}, {D3DRS_DESTBLEND, D3DBLEND_ONE}}));
    EXPECT_EQ(m_spCache->GetRenderState(D3DRS_SRCBLEND), D3DBLEND_DESTCOLOR);

    // Every alpha test function maps by name.
    const std::uint32_t auiTest[8] = {D3DCMP_ALWAYS,       D3DCMP_LESS,    D3DCMP_EQUAL,
                                      D3DCMP_LESSEQUAL,    D3DCMP_GREATER, D3DCMP_NOTEQUAL,
                                      D3DCMP_GREATEREQUAL, D3DCMP_NEVER};
    for (std::uint16_t usTest = 0; usTest < 8; ++usTest) {
        // Rewrites all flags, leaving the test enabled and blending off. The enable is needed:
        // with the test off, the function would not be written and the check below would read an
        // old value.
        spAlpha->SetFlags(NiAlphaProperty::TEST_ENABLE_MASK);
        spAlpha->SetTestMode(static_cast<NiAlphaProperty::TestFunction>(usTest));
        m_spCache->ApplyAlpha(spAlpha);
        EXPECT_EQ(m_spCache->GetRenderState(D3DRS_ALPHAFUNC), auiTest[usTest]);
    }
}

// The stencil property also carries the draw mode, so applying it sets the cull mode even when
// stencilling is off. Draw modes name the winding to draw and Direct3D names the one to cull,
// hence DRAW_CW becomes D3DCULL_CCW.
TEST_F(NiDX9RenderStateCacheTest, StencilSetsCullingWithTheSwapFlag) {
    ASSERT_TRUE(MakeCache());
    NiRefPtr<NiStencilProperty> spStencil = new NiStencilProperty;
    spStencil->SetStencilOn(true);
    spStencil->SetStencilFunction(NiStencilProperty::TEST_GREATER);
    spStencil->SetStencilReference(3);
    spStencil->SetStencilMask(0xF0);
    spStencil->SetStencilFailAction(NiStencilProperty::ACTION_INCREMENT);
    spStencil->SetStencilPassZFailAction(NiStencilProperty::ACTION_DECREMENT);
    spStencil->SetStencilPassAction(NiStencilProperty::ACTION_INVERT);
    spStencil->SetDrawMode(NiStencilProperty::DRAW_CW);
    Record();
    m_spCache->ApplyStencil(spStencil);
    EXPECT_EQ(ArgsOf("SetRenderState"), (Args{{D3DRS_STENCILENABLE, TRUE},
                                              {D3DRS_STENCILFUNC, D3DCMP_GREATER},
                                              {D3DRS_STENCILREF, 3},
                                              {D3DRS_STENCILMASK, 0xF0},
                                              {D3DRS_STENCILFAIL, D3DSTENCILOP_INCRSAT},
                                              {D3DRS_STENCILZFAIL, D3DSTENCILOP_DECRSAT},
                                              {D3DRS_STENCILPASS, D3DSTENCILOP_INVERT},
                                              {D3DRS_CULLMODE, D3DCULL_CCW}}));

    // The stencil test functions and actions in their own order.
    const std::uint32_t auiTest[8] = {D3DCMP_NEVER,        D3DCMP_LESS,    D3DCMP_EQUAL,
                                      D3DCMP_LESSEQUAL,    D3DCMP_GREATER, D3DCMP_NOTEQUAL,
                                      D3DCMP_GREATEREQUAL, D3DCMP_ALWAYS};
    for (std::uint32_t uiTest = 0; uiTest < 8; ++uiTest) {
        spStencil->SetStencilFunction(static_cast<NiStencilProperty::TestFunction>(uiTest));
        m_spCache->ApplyStencil(spStencil);
        EXPECT_EQ(m_spCache->GetRenderState(D3DRS_STENCILFUNC), auiTest[uiTest]);
    }
    // The engine's increment and decrement map to the saturating operations, which stop at the
    // limits instead of wrapping round.
    const std::uint32_t auiAction[6] = {D3DSTENCILOP_KEEP,    D3DSTENCILOP_ZERO,
                                        D3DSTENCILOP_REPLACE, D3DSTENCILOP_INCRSAT,
                                        D3DSTENCILOP_DECRSAT, D3DSTENCILOP_INVERT};
    for (std::uint32_t uiAction = 0; uiAction < 6; ++uiAction) {
        spStencil->SetStencilPassAction(static_cast<NiStencilProperty::Action>(uiAction));
        m_spCache->ApplyStencil(spStencil);
        EXPECT_EQ(m_spCache->GetRenderState(D3DRS_STENCILPASS), auiAction[uiAction]);
    }

    // Off: only the enable and the cull mode. The cull table, normal and swapped.
    spStencil->SetStencilOn(false);
    struct Case {
        NiStencilProperty::DrawMode m_eMode;
        bool m_bSwap;
        std::uint32_t m_uiCull;
    };
    // The swap exchanges CW and CCW, as a mirrored view turns the winding round. DRAW_BOTH culls
    // nothing and so is the same in both halves.
    const Case akCases[] = {
        {NiStencilProperty::DRAW_CCW_OR_BOTH, false, D3DCULL_CW},
        {NiStencilProperty::DRAW_CCW, false, D3DCULL_CW},
        {NiStencilProperty::DRAW_CW, false, D3DCULL_CCW},
        {NiStencilProperty::DRAW_BOTH, false, D3DCULL_NONE},
        {NiStencilProperty::DRAW_CCW_OR_BOTH, true, D3DCULL_CCW},
        {NiStencilProperty::DRAW_CCW, true, D3DCULL_CCW},
        {NiStencilProperty::DRAW_CW, true, D3DCULL_CW},
        {NiStencilProperty::DRAW_BOTH, true, D3DCULL_NONE},
    };
    for (const Case& kCase : akCases) {
        m_spCache->SetLeftRightSwap(kCase.m_bSwap);
        EXPECT_EQ(m_spCache->GetCullOrderSwapped(), kCase.m_bSwap);
        spStencil->SetDrawMode(kCase.m_eMode);
        // 0 is not a D3DCULL value, so whatever mode the case expects counts as a change and
        // appears in the log. Without this, two cases in a row with the same result would log
        // nothing.
        m_spCache->SetRenderState(D3DRS_CULLMODE, 0, false);
        Record();
        m_spCache->ApplyStencil(spStencil);
        EXPECT_EQ(ArgsOf("SetRenderState"),
                  (Args{{D3DRS_STENCILENABLE, FALSE}, {D3DRS_CULLMODE, kCase.m_uiCull}}))
            << kCase.m_eMode << " swapped " << kCase.m_bSwap;
        // Applying the property turned stencilling off. Turning it on again makes the next case's
        // FALSE a change, so that the expected list has the same two entries each time.
        m_spCache->SetRenderState(D3DRS_STENCILENABLE, TRUE, false);
    }
}

// Depth test and depth write are separate switches, and the four flag properties each drive a
// single render state.
TEST_F(NiDX9RenderStateCacheTest, ZBufferAndSimpleProperties) {
    ASSERT_TRUE(MakeCache());
    NiRefPtr<NiZBufferProperty> spZ = new NiZBufferProperty;
    spZ->SetZBufferTest(true);
    spZ->SetZBufferWrite(false);
    spZ->SetTestFunction(NiZBufferProperty::TEST_GREATER);
    Record();
    m_spCache->ApplyZBuffer(spZ);
    EXPECT_EQ(
        ArgsOf("SetRenderState"),
        (Args{{D3DRS_ZENABLE, TRUE}, {D3DRS_ZFUNC, D3DCMP_GREATER}, {D3DRS_ZWRITEENABLE, FALSE}}));
    spZ->SetZBufferTest(false);
    spZ->SetZBufferWrite(true);
    Record();
    // The write flag is sent even though the test is off. The compare function is still GREATER in
    // the cache, so ZFUNC would not appear here in either case.
    m_spCache->ApplyZBuffer(spZ);
    EXPECT_EQ(ArgsOf("SetRenderState"), (Args{{D3DRS_ZENABLE, FALSE}, {D3DRS_ZWRITEENABLE, TRUE}}));

    NiRefPtr<NiDitherProperty> spDither = new NiDitherProperty;
    NiRefPtr<NiShadeProperty> spShade = new NiShadeProperty;
    NiRefPtr<NiSpecularProperty> spSpecular = new NiSpecularProperty;
    NiRefPtr<NiWireframeProperty> spWire = new NiWireframeProperty;
    // Flag 1 is tried first and 0 second, so both directions are seen. These checks read the cache
    // and not the call log, since a value may already be in place.
    for (std::uint16_t usFlag : {std::uint16_t{1}, std::uint16_t{0}}) {
        spDither->SetFlags(usFlag);
        spShade->SetFlags(usFlag);
        spSpecular->SetFlags(usFlag);
        spWire->SetFlags(usFlag);
        m_spCache->ApplyDither(spDither);
        m_spCache->ApplyShading(spShade);
        m_spCache->ApplySpecular(spSpecular);
        m_spCache->ApplyWireframe(spWire);
        EXPECT_EQ(m_spCache->GetRenderState(D3DRS_DITHERENABLE), usFlag);
        EXPECT_EQ(m_spCache->GetRenderState(D3DRS_SHADEMODE),
                  usFlag ? D3DSHADE_GOURAUD : D3DSHADE_FLAT);
        EXPECT_EQ(m_spCache->GetRenderState(D3DRS_SPECULARENABLE), usFlag);
        EXPECT_EQ(m_spCache->GetRenderState(D3DRS_FILLMODE),
                  usFlag ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
    }
}

// Fog distances are worked out from the camera's near and far planes, the property's depth and the
// maximum fog value. Two caches on one device, one with table fog and one without, show which
// calls depend on the caps.
TEST_F(NiDX9RenderStateCacheTest, FogFromCameraRangeAndMaxFogValue) {
    ASSERT_TRUE(MakeCache());
    // The layer's device has no table fog; give it to one cache.
    D3DCAPS9 kCaps = m_kCaps;
    kCaps.RasterCaps |= D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_WFOG;
    NiDX9RenderStateCachePtr spTable = NiDX9RenderStateCache::Create(&m_kHost, &kCaps, true);
    ASSERT_NE(spTable, nullptr);
    // Taking away WFOG alone is enough to lose table fog, as both caps are needed. The cache made
    // next replaces the fixture's.
    kCaps.RasterCaps &= ~D3DPRASTERCAPS_WFOG;
    m_spCache = NiDX9RenderStateCache::Create(&m_kHost, &kCaps, true);
    ASSERT_NE(m_spCache, nullptr);

    EXPECT_EQ(spTable->GetMaxFogValue(), 1.0f);
    spTable->SetCameraNearAndFar(1.0f, 101.0f);
    // The depth in world units is 0.5 * (101 - 1) = 50. Fog starts at 101 - 50 = 51. The factor is
    // 1 / 0.5 - 1 = 1, so fog ends at 101 + 50 * 1 = 151: a lower maximum pushes the end beyond
    // the far plane, where full fog would be reached. The density is 1 / 50.
    spTable->SetMaxFogValue(0.5f); // factor 1
    NiRefPtr<NiFogProperty> spFog = new NiFogProperty;
    spFog->SetFog(true);
    spFog->SetDepth(0.5f);
    spFog->SetFogFunction(NiFogProperty::FOG_Z_LINEAR);
    spFog->SetFogColor(NiColor(0.5f, 1.0f, 2.0f));
    Record();
    spTable->ApplyFog(spFog);
    // The alpha byte is 0xFF. Red is 0.5 * 255 = 127.5, cut to 0x7F, and green is 0xFF.
    const std::uint64_t uiColor = 0xFF7FFFFEu; // blue 510 wraps to 0xFE
    EXPECT_EQ(ArgsOf("SetRenderState"), (Args{{D3DRS_FOGENABLE, TRUE},
                                              {D3DRS_FOGDENSITY, Bits(1.0f / 50.0f)},
                                              {D3DRS_FOGSTART, Bits(51.0f)},
                                              {D3DRS_FOGEND, Bits(151.0f)},
                                              {D3DRS_FOGTABLEMODE, D3DFOG_LINEAR},
                                              {D3DRS_FOGVERTEXMODE, D3DFOG_NONE},
                                              {D3DRS_RANGEFOGENABLE, FALSE},
                                              {D3DRS_FOGCOLOR, uiColor}}));

    spFog->SetFogFunction(NiFogProperty::FOG_RANGE_SQ);
    Record();
    // Distances and colour are unchanged and so are filtered. What is left is the move from table
    // fog to vertex fog, which range-based fog needs in Direct3D.
    spTable->ApplyFog(spFog);
    EXPECT_EQ(ArgsOf("SetRenderState"), (Args{{D3DRS_FOGTABLEMODE, D3DFOG_NONE},
                                              {D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR},
                                              {D3DRS_RANGEFOGENABLE, TRUE}}));

    // Vertex alpha still sets the values and the colour, with fog left disabled.
    spFog->SetFogFunction(NiFogProperty::FOG_VERTEX_ALPHA);
    spFog->SetFogColor(NiColor(0.0f, 0.0f, 1.0f));
    // Zero would divide by zero in 1 / maximum, so the setter raises it to 1e-5. The end then lies
    // at about 101 + 50 * 99999 = 5000051, far beyond the scene. Start and density do not depend
    // on the maximum, which is why FOGEND is the one distance sent again.
    spTable->SetMaxFogValue(0.0f);
    EXPECT_EQ(spTable->GetMaxFogValue(), 1e-5f);
    Record();
    spTable->ApplyFog(spFog);
    EXPECT_EQ(ArgsOf("SetRenderState"),
              (Args{{D3DRS_FOGEND, Bits(101.0f + 50.0f * (1.0f / 1e-5f - 1.0f))},
                    {D3DRS_FOGENABLE, FALSE},
                    {D3DRS_FOGCOLOR, 0xFF0000FFu}}));
    // Negative values meet the same lower bound; otherwise the fog end would move in front of the
    // far plane.
    spTable->SetMaxFogValue(-3.0f);
    EXPECT_EQ(spTable->GetMaxFogValue(), 1e-5f);

    // Without table fog the modes are left alone; fog off sets only the enable.
    m_spCache->SetCameraNearAndFar(1.0f, 101.0f);
    spFog->SetFogFunction(NiFogProperty::FOG_Z_LINEAR);
    Record();
    m_spCache->ApplyFog(spFog);
    EXPECT_EQ(Count("SetRenderState"), 6u);
    EXPECT_EQ(m_spCache->GetRenderState(D3DRS_FOGTABLEMODE), NiD3DRenderStateCache::NOT_SET);
    EXPECT_EQ(m_spCache->GetRenderState(D3DRS_FOGEND), Bits(101.0f)); // max fog 1: factor 0
    spFog->SetFog(false);
    Record();
    m_spCache->ApplyFog(spFog);
    EXPECT_EQ(ArgsOf("SetRenderState"), (Args{{D3DRS_FOGENABLE, FALSE}}));
}

// Scaled models have scaled normals, so the device must normalise them. It is spared the work for
// scales from 0.99 to 1.01, both ends included, unless one of the two override flags asks for it.
TEST_F(NiDX9RenderStateCacheTest, NormalisationOnlyOffNearUnitScale) {
    ASSERT_TRUE(MakeCache());
    struct Case {
        float m_fScale;
        bool m_bForce;
        bool m_bInternal;
        std::uint32_t m_uiNormalize;
    };
    // The NaN row fixes the sense of the comparison. NaN fails each range test, so the code must
    // ask whether the scale is inside the range, and normalise if not; asking whether it is
    // outside would switch normalisation off.
    const Case akCases[] = {
        {1.0f, false, false, FALSE},  {0.99f, false, false, FALSE},
        {1.01f, false, false, FALSE}, {0.989f, false, false, TRUE},
        {1.011f, false, false, TRUE}, {std::numeric_limits<float>::quiet_NaN(), false, false, TRUE},
        {1.0f, true, false, TRUE},    {1.0f, false, true, TRUE},
    };
    for (const Case& kCase : akCases) {
        // Both flags are written in each case, so a true from one row cannot carry over to the
        // next, and they are in place before the transform is set.
        m_spCache->SetForceNormalizeNormals(kCase.m_bForce);
        m_spCache->SetInternalNormalizeNormals(kCase.m_bInternal);
        EXPECT_EQ(m_spCache->GetForceNormalizeNormals(), kCase.m_bForce);
        EXPECT_EQ(m_spCache->GetInternalNormalizeNormals(), kCase.m_bInternal);
        NiTransform kXform;
        kXform.m_fScale = kCase.m_fScale;
        m_spCache->SetModelTransform(kXform);
        EXPECT_EQ(m_spCache->GetRenderState(D3DRS_NORMALIZENORMALS), kCase.m_uiNormalize)
            << kCase.m_fScale;
    }
}

// In Direct3D, n stored weights blend n + 1 matrices, as the last weight is implied. So 2 bones
// need 1 weight and 4 bones need 3. One bone also uses the one-weight mode, and 0 turns blending
// off.
TEST_F(NiDX9RenderStateCacheTest, BoneCountSelectsVertexBlend) {
    ASSERT_TRUE(MakeCache());
    const std::uint32_t auiBlend[5] = {D3DVBF_DISABLE, D3DVBF_1WEIGHTS, D3DVBF_1WEIGHTS,
                                       D3DVBF_2WEIGHTS, D3DVBF_3WEIGHTS};
    for (std::uint16_t usBones = 0; usBones < 5; ++usBones) {
        m_spCache->SetBoneCount(usBones);
        EXPECT_EQ(m_spCache->GetRenderState(D3DRS_VERTEXBLEND), auiBlend[usBones]);
    }
    Record();
    // 5 is the first count past the table; the blend mode of the previous call stays.
    m_spCache->SetBoneCount(5);
    EXPECT_EQ(Count("SetRenderState"), 0u);
}

// A material is translated once into a block attached to the property, tagged with the revision it
// was made from. It is sent again when the current block changes or when the property's revision
// has moved on.
TEST_F(NiDX9RenderStateCacheTest, MaterialSentOnlyWhenItChanges) {
    ASSERT_TRUE(MakeCache());
    NiMaterialPropertyPtr spA = new NiMaterialProperty;
    NiMaterialPropertyPtr spB = new NiMaterialProperty;
    spA->SetDiffuseColor(NiColor(0.1f, 0.2f, 0.3f));
    spA->SetAmbientColor(NiColor(0.4f, 0.5f, 0.6f));
    spA->SetSpecularColor(NiColor(0.7f, 0.8f, 0.9f));
    spA->SetEmittance(NiColor(1.0f, 0.0f, 0.5f));
    spA->SetShininess(12.0f);
    spA->SetAlpha(0.25f);
    Record();
    m_spCache->ApplyMaterial(spA);
    // The block is made on first use, not when the property is created.
    ASSERT_NE(spA->GetRendererData(), nullptr);
    // Refers into the attached block, so it must not be read after the material is purged further
    // down. The one alpha of the property, 0.25, goes into all four colours, as Direct3D keeps an
    // alpha in each.
    const D3DMATERIAL9& kMat = spA->GetRendererData()->m_kD3DMat;
    EXPECT_EQ(kMat.Diffuse.r, 0.1f);
    EXPECT_EQ(kMat.Diffuse.a, 0.25f);
    EXPECT_EQ(kMat.Ambient.b, 0.6f);
    EXPECT_EQ(kMat.Ambient.a, 0.25f);
    EXPECT_EQ(kMat.Specular.g, 0.8f);
    EXPECT_EQ(kMat.Specular.a, 0.25f);
    EXPECT_EQ(kMat.Emissive.b, 0.5f);
    EXPECT_EQ(kMat.Emissive.a, 0.25f);
    EXPECT_EQ(kMat.Power, 12.0f);
    EXPECT_EQ(spA->GetRendererData()->m_uiRevID, spA->GetRevisionID());
    D3DMATERIAL9 kDevice{};
    m_kHost.m_pkDevice->GetMaterial(&kDevice);
    EXPECT_EQ(kDevice.Specular.g, 0.8f);

    // Same revision: nothing. Switching materials is dirty each time; a new revision too.
    m_spCache->ApplyMaterial(spA);
    EXPECT_EQ(Count("SetMaterial"), 1u);
    // Only the last block is remembered, so going to spB and back costs two calls although spA
    // itself has not changed. The count goes from 1 to 3.
    m_spCache->ApplyMaterial(spB);
    m_spCache->ApplyMaterial(spA);
    EXPECT_EQ(Count("SetMaterial"), 3u);
    // The setter moves the revision on, so the same current material counts as changed and the
    // block is filled again.
    spA->SetShininess(2.0f);
    m_spCache->ApplyMaterial(spA);
    EXPECT_EQ(Count("SetMaterial"), 4u);
    m_kHost.m_pkDevice->GetMaterial(&kDevice);
    EXPECT_EQ(kDevice.Power, 2.0f);

    // Purging the current block forgets it; the next use makes a new one.
    m_spCache->PurgeMaterial(spA);
    EXPECT_EQ(spA->GetRendererData(), nullptr);
    EXPECT_EQ(m_spCache->GetCurrentMaterial(), nullptr);
    m_spCache->ApplyMaterial(spA);
    EXPECT_EQ(Count("SetMaterial"), 5u);
    m_spCache->PurgeMaterial(spA);
    m_spCache->PurgeMaterial(spB);
    // The second purge finds no block on spB and must do nothing.
    m_spCache->PurgeMaterial(spB);
}

// Applying a whole property state goes through the single apply steps in a fixed order. The
// expected list pins that order down, so moving a step fails here even if the final state is the
// same.
TEST_F(NiDX9RenderStateCacheTest, UpdateRenderStateAppliesInOrder) {
    ASSERT_TRUE(MakeCache());
    NiPropertyStatePtr spState = new NiPropertyState;
    Record();
    m_spCache->UpdateRenderState(spState);
    // A null state is ignored: the lists and counts below contain nothing from this call.
    m_spCache->UpdateRenderState(nullptr);
    std::vector<std::uint64_t> kStates;
    // The first argument is the state number; the values are checked by the other tests.
    for (const auto& kArgs : ArgsOf("SetRenderState")) {
        kStates.push_back(kArgs[0]);
    }
    // Default properties: no wireframe, smooth, no blend or test, z test and write, no
    // dither, no specular, no stencil, default material, no fog.
    EXPECT_EQ(kStates,
              (std::vector<std::uint64_t>{
                  D3DRS_FILLMODE, D3DRS_SHADEMODE, D3DRS_ALPHABLENDENABLE, D3DRS_ALPHATESTENABLE,
                  D3DRS_ZENABLE, D3DRS_ZFUNC, D3DRS_ZWRITEENABLE, D3DRS_DITHERENABLE,
                  D3DRS_SPECULARENABLE, D3DRS_STENCILENABLE, D3DRS_CULLMODE, D3DRS_FOGENABLE}));
    EXPECT_EQ(Count("SetMaterial"), 1u);
    EXPECT_EQ(m_spCache->GetCurrentMaterial(), NiMaterialProperty::GetDefault()->GetRendererData());
}

// Makes a device without a cache, so that what is read comes from the device's own start-up and
// not from a reset by the cache.
TEST_F(NiDX9RenderStateCacheTest, DefaultTableHoldsTheDeviceDefaults) {
    ASSERT_TRUE(MakeDevice());
    // One table for the device and the cache: a new device holds every default of it (the
    // depth test on, for the automatic depth buffer).
    EXPECT_EQ(std::size(d3d9::kRenderStateDefaults), 103u);
    for (const d3d9::RenderStateDefault& kDefault : d3d9::kRenderStateDefaults) {
        // The debug monitor token is in the table but is left out of the comparison, here and
        // after the reset below.
        if (kDefault.State != D3DRS_DEBUGMONITORTOKEN) {
            EXPECT_EQ(DeviceRenderState(kDefault.State), kDefault.Value)
                << "state " << kDefault.State;
        }
    }
}

// A reset has to bring the device and the cache to the same state whatever either held before. The
// test resets twice, the second time after the two have been made to disagree.
TEST_F(NiDX9RenderStateCacheTest, ResetToDefaultsPutsDeviceAndCacheInTheStartState) {
    ASSERT_TRUE(MakeCache());
    // Limits the reset to four stages, which gives the factors of 4 in the counts and leaves stage
    // 4 as the first untouched one.
    m_kHost.m_uiStages = 4;
    Record();
    m_spCache->ResetToDefaults();
    // Every default written directly, then the engine's own values that differ from them:
    // CULLMODE, SRCBLEND, DESTBLEND, ZFUNC, ZWRITEENABLE, FOGTABLEMODE (the layer's device
    // has table fog), FOGVERTEXMODE and NORMALIZENORMALS.
    ASSERT_NE(m_spCache->GetFlags() & NiD3DRenderStateCache::TABLE_FOG, 0u);
    // 102 is the table's 103 entries less the debug monitor token. Defaults go out unfiltered,
    // while the 8 are further calls for states where the engine wants another value, so those
    // states are written twice.
    EXPECT_EQ(Count("SetRenderState"), 102u + 8u);
    // Stage and sampler defaults are written for each stage in use: 4 * 18 = 72 and 4 * 13 = 52
    // calls.
    EXPECT_EQ(Count("SetTextureStageState"), 4u * 18u);
    EXPECT_EQ(Count("SetSamplerState"), 4u * 13u);
    EXPECT_EQ(Count("SetTexture"), 0u);
    EXPECT_EQ(Count("SetMaterial"), 0u);
    // The reset sends no material itself but marks it dirty, so the next one applied goes out even
    // if its block is unchanged.
    EXPECT_TRUE(m_spCache->GetMaterialDirty());

    // A device reset loses the device's states; a second reset writes them again.
    m_spCache->SetRenderState(D3DRS_LIGHTING, FALSE, false);
    m_spCache->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD, false);
    m_spCache->SetSamplerState(2, 5, D3DTEXF_LINEAR, false);
    // Reset takes its parameters by pointer and may write to them, so the fixture's own are
    // copied.
    D3DPRESENT_PARAMETERS kParams = m_kParams;
    ASSERT_EQ(m_kHost.m_pkDevice->Reset(&kParams), D3D_OK);
    // The device is back at Direct3D's defaults while the cache still holds the engine's, such as
    // D3DCULL_CW against the device's CCW. A reset that compared with the cache would skip such
    // states and leave the device wrong.
    m_spCache->ResetToDefaults();

    struct Expect {
        std::uint32_t m_uiState;
        std::uint32_t m_uiValue;
    };
    // A mix of engine values, such as culling CW and depth function ALWAYS without depth write,
    // and plain defaults. Fog modes stay LINEAR although fog is off. Float states appear as their
    // bits.
    const Expect akExpected[] = {
        {D3DRS_CULLMODE, D3DCULL_CW},
        {D3DRS_FILLMODE, D3DFILL_SOLID},
        {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
        {D3DRS_ALPHABLENDENABLE, FALSE},
        {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
        {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
        {D3DRS_ALPHATESTENABLE, FALSE},
        {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
        {D3DRS_ALPHAREF, 0},
        {D3DRS_ZFUNC, D3DCMP_ALWAYS},
        {D3DRS_ZWRITEENABLE, FALSE},
        {D3DRS_DITHERENABLE, FALSE},
        {D3DRS_SPECULARENABLE, FALSE},
        {D3DRS_FOGENABLE, FALSE},
        {D3DRS_FOGTABLEMODE, D3DFOG_LINEAR},
        {D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR},
        {D3DRS_RANGEFOGENABLE, FALSE},
        {D3DRS_FOGCOLOR, 0},
        {D3DRS_NORMALIZENORMALS, TRUE},
        {D3DRS_ZENABLE, TRUE},
        {D3DRS_COLORVERTEX, TRUE},
        {D3DRS_LIGHTING, TRUE},
        {D3DRS_POINTSIZE_MAX, Bits(64.0f)},
    };
    for (const Expect& kExpect : akExpected) {
        EXPECT_EQ(m_spCache->GetRenderState(kExpect.m_uiState), kExpect.m_uiValue)
            << "state " << kExpect.m_uiState;
    }
    // Compares the whole table, so a state that reached just one of the two sides is found even if
    // it is not in the list above.
    for (const d3d9::RenderStateDefault& kDefault : d3d9::kRenderStateDefaults) {
        if (kDefault.State != D3DRS_DEBUGMONITORTOKEN) {
            EXPECT_EQ(DeviceRenderState(kDefault.State), m_spCache->GetRenderState(kDefault.State))
                << "state " << kDefault.State;
        }
    }
    for (std::uint32_t uiStage = 0; uiStage < 4; ++uiStage) {
        DWORD uiColorOp = 0;
        DWORD uiAlphaOp = 0;
        // 99 is not an expected value, so a getter that failed to write its result would be
        // noticed. 0 would not do, as stage 0 expects index 0.
        DWORD uiIndex = 99;
        DWORD uiMag = 99;
        m_kHost.m_pkDevice->GetTextureStageState(uiStage, D3DTSS_COLOROP, &uiColorOp);
        m_kHost.m_pkDevice->GetTextureStageState(uiStage, D3DTSS_ALPHAOP, &uiAlphaOp);
        m_kHost.m_pkDevice->GetTextureStageState(uiStage, D3DTSS_TEXCOORDINDEX, &uiIndex);
        m_kHost.m_pkDevice->GetSamplerState(uiStage, D3DSAMP_MAGFILTER, &uiMag);
        // Only stage 0 is active after a reset: it multiplies colours and takes its first argument
        // for alpha. Later stages are disabled but still get their own number as texture
        // coordinate index.
        EXPECT_EQ(uiColorOp, uiStage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE);
        EXPECT_EQ(uiAlphaOp, uiStage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE);
        EXPECT_EQ(m_spCache->GetTextureStageState(uiStage, D3DTSS_COLOROP), uiColorOp);
        EXPECT_EQ(uiIndex, uiStage);
        EXPECT_EQ(uiMag, static_cast<DWORD>(D3DTEXF_POINT));
        // Index 12 is Direct3D sampler state 13, whose default is 256 and not 0.
        EXPECT_EQ(m_spCache->GetSamplerState(uiStage, 12), 256u);
    }
    // Stages past those in use are not touched.
    EXPECT_EQ(m_spCache->GetTextureStageState(4, D3DTSS_COLOROP), NiD3DRenderStateCache::NOT_SET);

    // Restoring after the reset, before any save, puts the stage and sampler defaults back.
    m_spCache->SetSamplerState(3, 4, D3DTEXF_LINEAR, false);
    m_spCache->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD, false);
    // No save has been made since the reset, so the defaults come from the reset itself, which
    // fills the saved copies too. One call restores stage and sampler states together.
    m_spCache->RestoreTextureStageStates();
    EXPECT_EQ(m_spCache->GetTextureStageState(1, D3DTSS_COLOROP), D3DTOP_DISABLE);
    EXPECT_EQ(m_spCache->GetSamplerState(3, 4), static_cast<std::uint32_t>(D3DTEXF_POINT));
    m_spCache->SaveTextureStageStates();
    // Index 0 is the U address mode. With an explicit save made first, the restore returns to the
    // value at that save, WRAP.
    m_spCache->SetSamplerState(1, 0, D3DTADDRESS_CLAMP, false);
    m_spCache->RestoreTextureStageStates();
    EXPECT_EQ(m_spCache->GetSamplerState(1, 0), static_cast<std::uint32_t>(D3DTADDRESS_WRAP));

    // The default material goes to the device with the next material applied.
    Record();
    // The first apply after the reset goes to the device because of the dirty mark left by the
    // reset.
    m_spCache->ApplyMaterial(NiMaterialProperty::GetDefault());
    EXPECT_EQ(Count("SetMaterial"), 1u);
}

// Follows one render pass from end to end: reset, save, change, draw, restore, draw. Instead of
// the call log it uses the device's draw log, which keeps the watched states as they were at each
// draw.
TEST_F(NiDX9RenderStateCacheTest, DrawsSeeWhatThePassSetAndThenWhatItRestored) {
    ASSERT_TRUE(MakeCache());
    d3d9::DeviceControl* pkControl = d3d9::ControlOf(m_kHost.m_pkDevice);
    ASSERT_NE(pkControl, nullptr);
    pkControl->SetDrawLogEnabled(true);
    // States must be registered before the draws, since the log entries are made at draw time. The
    // sampler state is watched by its Direct3D number, ADDRESSU, while the cache below sets it by
    // engine index 0.
    pkControl->WatchRenderState(D3DRS_CULLMODE);
    pkControl->WatchRenderState(D3DRS_ALPHABLENDENABLE);
    pkControl->WatchRenderState(D3DRS_SRCBLEND);
    pkControl->WatchTextureStageState(0, D3DTSS_COLOROP);
    pkControl->WatchSamplerState(0, D3DSAMP_ADDRESSU);
    IDirect3DTexture9* pkTexture = nullptr;
    ASSERT_EQ(m_kHost.m_pkDevice->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                                &pkTexture, nullptr),
              D3D_OK);
    // Three packed floats match D3DFVF_XYZ; the size of this struct is passed as the vertex
    // stride.
    struct Vertex {
        float m_fX, m_fY, m_fZ;
    };
    const Vertex akTriangle[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    ASSERT_EQ(m_kHost.m_pkDevice->BeginScene(), D3D_OK);
    auto draw = [&] {
        // Commit comes first so that constants held in the constant cache are on the device when
        // the draw runs. A failed assertion in the lambda leaves just the lambda, not the test.
        m_spCache->GetShaderConstantCache()->Commit();
        ASSERT_EQ(
            m_kHost.m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, akTriangle, sizeof(Vertex)),
            D3D_OK);
    };

    m_spCache->ResetToDefaults();
    m_spCache->SetFVF(D3DFVF_XYZ, false);
    // Both saves come after the reset and before the changes, so they hold the engine's start
    // state. Render states and stage states are saved separately and need their own restores.
    m_spCache->SaveRenderStates();
    m_spCache->SaveTextureStageStates();
    NiAlphaPropertyPtr spAlpha = new NiAlphaProperty;
    spAlpha->SetAlphaBlending(true);
    spAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_ONE);
    m_spCache->ApplyAlpha(spAlpha);
    m_spCache->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE, false);
    m_spCache->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD, false);
    m_spCache->SetSamplerState(0, 0, D3DTADDRESS_CLAMP, false);
    m_spCache->SetTexture(0, pkTexture);
    const float afRegister[4] = {1, 2, 3, 4};
    ASSERT_TRUE(
        m_spCache->GetShaderConstantCache()->SetVertexShaderConstantF(0, afRegister, 1, false));
    draw();
    m_spCache->RestoreRenderStates();
    m_spCache->RestoreTextureStageStates();
    // The texture is unbound explicitly, which also means that the cache holds no pointer to it
    // when it is released at the end.
    m_spCache->SetTexture(0, nullptr);
    draw();

    const auto& kDraws = pkControl->Draws();
    ASSERT_EQ(kDraws.size(), 2u);
    // The first draw has the values of the pass. The FVF was set before the save and is not
    // changed afterwards.
    EXPECT_EQ(kDraws[0].RenderState(D3DRS_CULLMODE), DWORD{D3DCULL_NONE});
    EXPECT_EQ(kDraws[0].RenderState(D3DRS_ALPHABLENDENABLE), DWORD{TRUE});
    EXPECT_EQ(kDraws[0].RenderState(D3DRS_SRCBLEND), DWORD{D3DBLEND_ONE});
    EXPECT_EQ(kDraws[0].TextureStageState(0, D3DTSS_COLOROP), DWORD{D3DTOP_ADD});
    EXPECT_EQ(kDraws[0].SamplerState(0, D3DSAMP_ADDRESSU), DWORD{D3DTADDRESS_CLAMP});
    EXPECT_EQ(kDraws[0].FVF, DWORD{D3DFVF_XYZ});
    // The second draw is back at the engine's start values, for instance culling CW, not at
    // Direct3D's own defaults.
    EXPECT_EQ(kDraws[1].RenderState(D3DRS_CULLMODE), DWORD{D3DCULL_CW});
    EXPECT_EQ(kDraws[1].RenderState(D3DRS_ALPHABLENDENABLE), DWORD{FALSE});
    EXPECT_EQ(kDraws[1].RenderState(D3DRS_SRCBLEND), DWORD{D3DBLEND_SRCALPHA});
    EXPECT_EQ(kDraws[1].TextureStageState(0, D3DTSS_COLOROP), DWORD{D3DTOP_MODULATE});
    EXPECT_EQ(kDraws[1].SamplerState(0, D3DSAMP_ADDRESSU), DWORD{D3DTADDRESS_WRAP});
    float afDevice[4] = {};
    m_kHost.m_pkDevice->GetVertexShaderConstantF(0, afDevice, 1);
    // Constants are outside both saves: register 0 still has its fourth component, 4, after the
    // restores and the second draw.
    EXPECT_EQ(afDevice[3], 4.0f);
    m_kHost.m_pkDevice->EndScene();
    pkTexture->Release();
}

} // namespace
