// The effect state manager on a real renderer: one manager at a time counted through
// AddRef and Release (from several threads too), the calls passed to the device with its
// answers, the states, bindings and constants that go into the render-state cache (plain, and
// reaching the device only when changed), the 13 sampler states, the highest texture stage,
// and an effect compiled from text running its passes through the manager.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/NiDX9ShaderConstantCache.h"
#include "engine/renderer/shader/NiD3DTextureStage.h"
#include "engine/renderer/shader/tests/NiD3DShaderProgramTestSupport.h"
#include "engine/shaders/effect/NiD3DXEffectStateManager.h"
#include "platform/d3d9/CallLog.h"
#include "platform/d3d9/ComRef.h"
#include "platform/d3dx9/D3DX9Effect.h"

namespace {

using ManagerRef = d3d9::ComRef<NiD3DXEffectStateManager>;

// The tests only create shader objects from these two sources and bind them; nothing is drawn with
// them, so the shortest code that assembles is enough.
constexpr const char* kVertexSource = "vs_1_1\ndcl_position v0\nmov oPos, v0\n";
constexpr const char* kPixelSource = "ps_2_0\ndef c0, 1, 0, 0, 1\nmov oC0, c0\n";

// Two textures on stages 0 and 1, two sampler states of sampler 1 and a render state, none
// of them at the renderer's start values.
constexpr const char* kTwoStageEffect = R"(
texture First;
texture Second;
technique TwoStages
{
    pass
    {
        Texture[0] = <First>;
        Texture[1] = <Second>;
        MinFilter[1] = Anisotropic;
        AddressU[1] = Border;
        AlphaRef = 0x42;
    }
}
)";

// Shared ground of the tests. It borrows the renderer's state cache, can hold the one manager, and
// keeps the created textures alive, so that a test can compare three views of a state: the
// manager's answer, the cache's value and the device's value.
class NiD3DXEffectStateManagerTest : public ni_shader_test::ProgramTest {
protected:
    // The base goes first because the renderer it provides is asked for its cache here. A missing
    // cache is a fatal failure, so no test body runs with a null m_pkCache.
    void SetUp() override {
        ni_shader_test::ProgramTest::SetUp();
        m_pkCache = m_spRenderer->GetRenderState();
        ASSERT_NE(m_pkCache, nullptr);
    }

    void TearDown() override {
        // The manager goes before the base tears down, since it holds a reference to the device.
        // If it stayed alive, Get would also hand it to the next test, with its old count and
        // highest stage.
        m_spManager = nullptr;
        // The call log is reached through a free function and not owned by the fixture, so
        // recording has to be switched off here or it would go on into the next test.
        d3d9::Calls().SetRecording(false);
        ni_shader_test::ProgramTest::TearDown();
    }

    // Hold
    //   The renderer's manager, held by the fixture.
    NiD3DXEffectStateManager* Hold() {
        // Get adds no reference for its caller: a new manager stands at 0. Storing it in
        // m_spManager brings the count to 1, which is the base the reference checks in the tests
        // start from.
        m_spManager = NiD3DXEffectStateManager::Get(m_spRenderer);
        return m_spManager.Get();
    }

    // Record
    //   Counts the device's calls from now on.
    static void Record() {
        // Clearing drops whatever was logged earlier, so a test can call this again for each case
        // and count from 0 each time.
        d3d9::Calls().SetRecording(true);
        d3d9::Calls().Clear();
    }

    // Count
    //   Device calls of that method since Record.
    static std::size_t Count(const std::string& kMethod) {
        // The log's keys carry the interface name; adding it here lets the case tables use the
        // bare method name both for the trace and for the count.
        return d3d9::Calls().Count("IDirect3DDevice9::" + kMethod);
    }

    // DeviceRefs
    //   The device's reference count.
    ULONG DeviceRefs() const {
        // COM has no getter for the count, but Release answers the count that is left. With 5
        // references, AddRef makes 6 and Release answers 5, leaving the device as it was.
        m_pkDevice->AddRef();
        return m_pkDevice->Release();
    }

    DWORD DeviceStageState(DWORD uiStage, D3DTEXTURESTAGESTATETYPE eType) const {
        // Read from the device and not from the cache, to show that a state really got through.
        // The start value is none that a test expects, so a getter that writes nothing shows up as
        // a mismatch.
        DWORD uiValue = 0xDEADBEEF;
        m_pkDevice->GetTextureStageState(uiStage, eType, &uiValue);
        return uiValue;
    }

    DWORD DeviceSamplerState(DWORD uiSampler, D3DSAMPLERSTATETYPE eType) const {
        // Filled in advance for the same reason as in DeviceStageState: a failed read must not
        // look like a matching value.
        DWORD uiValue = 0xDEADBEEF;
        m_pkDevice->GetSamplerState(uiSampler, eType, &uiValue);
        return uiValue;
    }

    // Texture
    //   A 4 x 4 texture of the device (the fixture keeps it).
    IDirect3DTexture9* Texture() {
        d3d9::ComRef<IDirect3DTexture9> spTexture;
        EXPECT_EQ(m_pkDevice->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                            spTexture.Out(), nullptr),
                  D3D_OK);
        // The local reference ends with this method; the copy in the vector is what keeps the
        // returned raw pointer valid until the fixture is destroyed.
        m_kTextures.push_back(spTexture);
        return spTexture.Get();
    }

    // Borrowed from the renderer and valid only while that lives; no reference is taken.
    NiDX9RenderStateCache* m_pkCache = nullptr;
    // Empty until Hold is called. The first test leaves it empty, because it counts every
    // reference itself.
    ManagerRef m_spManager;
    std::vector<d3d9::ComRef<IDirect3DTexture9>> m_kTextures;
};

TEST_F(NiD3DXEffectStateManagerTest, OneManagerAtATimeLivesWhileReferenced) {
    // With no manager alive there is nothing to hand out and no renderer to make one from, so the
    // answer is null. This holds only if no earlier test left a manager behind, and must come
    // before the first real request.
    EXPECT_EQ(NiD3DXEffectStateManager::Get(nullptr), nullptr);

    // Taken before the manager exists, as the base for both device checks: one more while the
    // manager lives, the same again after its last release.
    const ULONG uiDeviceRefs = DeviceRefs();
    NiD3DXEffectStateManager* pkManager = NiD3DXEffectStateManager::Get(m_spRenderer);
    ASSERT_NE(pkManager, nullptr);
    EXPECT_EQ(DeviceRefs(), uiDeviceRefs + 1);
    // The existing one answers every request, a null renderer's too.
    EXPECT_EQ(NiD3DXEffectStateManager::Get(m_spRenderer), pkManager);
    EXPECT_EQ(NiD3DXEffectStateManager::Get(nullptr), pkManager);
    // Stages count from 0, so -1 stands for no texture set yet.
    EXPECT_EQ(pkManager->GetHighestTextureStage(), -1);

    // A new manager counts from 0.
    EXPECT_EQ(pkManager->AddRef(), 1u);
    EXPECT_EQ(pkManager->AddRef(), 2u);

    // One interface asked for: its id, the expected answer, and whether a pointer with a new
    // reference comes back.
    struct Query {
        const IID* m_pkIid;
        HRESULT m_hResult;
        bool m_bServed;
    };
    const Query akQueries[] = {
        {&IID_IUnknown, S_OK, true},
        {&IID_ID3DXEffectStateManager, S_OK, true},
        {&IID_ID3DXEffect, E_NOINTERFACE, false},
        {&IID_ID3DXEffectPool, E_NOINTERFACE, false},
    };
    // The two AddRef calls above. Two of the four queries are served and add one each, so the
    // count is 4 when the releases start.
    ULONG uiRefs = 2;
    for (const Query& kQuery : akQueries) {
        // Starts non-null so that a null afterwards proves QueryInterface cleared it on refusal,
        // instead of just leaving it alone.
        void* pvOut = reinterpret_cast<void*>(1);
        EXPECT_EQ(pkManager->QueryInterface(*kQuery.m_pkIid, &pvOut), kQuery.m_hResult);
        if (kQuery.m_bServed) {
            EXPECT_EQ(pvOut, static_cast<ID3DXEffectStateManager*>(pkManager));
            uiRefs++;
        } else {
            EXPECT_EQ(pvOut, nullptr);
        }
    }
    // Without a place for the pointer the query fails and must not add a reference; an extra one
    // would make the first Release below answer 4 instead of 3.
    EXPECT_EQ(pkManager->QueryInterface(IID_IUnknown, nullptr), E_POINTER);

    // Each release answers the count left; the last one frees the manager and its device.
    while (uiRefs > 0) {
        // The expected values run 3, 2, 1, 0. After the 0 the manager is gone and pkManager must
        // not be used until Get assigns it again.
        EXPECT_EQ(pkManager->Release(), --uiRefs);
    }
    EXPECT_EQ(DeviceRefs(), uiDeviceRefs);

    // The next request makes a new one.
    pkManager = NiD3DXEffectStateManager::Get(m_spRenderer);
    ASSERT_NE(pkManager, nullptr);
    // A count of 1 shows a fresh manager, not the old one carried on. The Release after it has to
    // reach 0, since the fixture holds no reference here that TearDown could drop.
    EXPECT_EQ(pkManager->AddRef(), 1u);
    EXPECT_EQ(pkManager->Release(), 0u);
}

// Four threads add and release 20000 references each at the same time. If two updates ran over
// each other, one would be lost and the final count would not be 1.
TEST_F(NiD3DXEffectStateManagerTest, CountingIsSafeAcrossThreads) {
    NiD3DXEffectStateManager* pkManager = Hold();
    ASSERT_NE(pkManager, nullptr);
    constexpr int THREADS = 4;
    constexpr int ROUNDS = 20000;
    std::vector<std::thread> kThreads;
    for (int i = 0; i < THREADS; i++) {
        // Each thread releases only as many references as it has added itself. Together with the
        // fixture's reference the count therefore stays at 1 or more, and the manager cannot be
        // freed while other threads still use it.
        kThreads.emplace_back([pkManager] {
            for (int j = 0; j < ROUNDS; j++) {
                pkManager->AddRef();
            }
            for (int j = 0; j < ROUNDS; j++) {
                pkManager->Release();
            }
        });
    }
    for (std::thread& kThread : kThreads) {
        // All threads must have ended before the count is read; until then its value depends on
        // their timing.
        kThread.join();
    }
    // Only the fixture's reference is left.
    EXPECT_EQ(pkManager->AddRef(), 2u);
    EXPECT_EQ(pkManager->Release(), 1u);
}

// These five calls have no place in the state cache: each one goes straight to the device, and the
// device's answer comes back unchanged.
TEST_F(NiD3DXEffectStateManagerTest, TransformsMaterialLightsAndNPatchesGoToTheDevice) {
    NiD3DXEffectStateManager* pkManager = Hold();
    ASSERT_NE(pkManager, nullptr);

    D3DMATRIX kMatrix{};
    for (int i = 0; i < 16; i++) {
        // The elements run from 1 to 16 row by row, so each has its own value. Element [3][2] is
        // number 3 * 4 + 2 = 14 counted from 0 and holds 15, which is what the read-back below
        // looks for; a transposed matrix would give 12 there.
        kMatrix.m[i / 4][i % 4] = static_cast<float>(i + 1);
    }
    D3DMATERIAL9 kMaterial{};
    kMaterial.Power = 12.0f;
    D3DLIGHT9 kLight{};
    kLight.Type = D3DLIGHT_POINT;
    kLight.Range = 5.0f;
    kLight.Diffuse.r = 0.5f;

    // The call through the manager, paired with a check that reads the value back from the device
    // itself. The lambdas refer to the locals above, so those must outlive the table.
    struct Case {
        const char* m_pcMethod;
        std::function<HRESULT()> m_kCall;
        std::function<bool()> m_kOnDevice;
    };
    const Case akCases[] = {
        {"SetTransform", [&] { return pkManager->SetTransform(D3DTS_VIEW, &kMatrix); },
         [&] {
             D3DMATRIX kRead{};
             m_pkDevice->GetTransform(D3DTS_VIEW, &kRead);
             return kRead.m[3][2] == 15.0f;
         }},
        {"SetMaterial", [&] { return pkManager->SetMaterial(&kMaterial); },
         [&] {
             D3DMATERIAL9 kRead{};
             m_pkDevice->GetMaterial(&kRead);
             return kRead.Power == 12.0f;
         }},
        {"SetLight", [&] { return pkManager->SetLight(3, &kLight); },
         [&] {
             D3DLIGHT9 kRead{};
             return m_pkDevice->GetLight(3, &kRead) == D3D_OK && kRead.Range == 5.0f &&
                    kRead.Diffuse.r == 0.5f;
         }},
        {"LightEnable", [&] { return pkManager->LightEnable(3, TRUE); },
         [&] {
             BOOL bEnabled = FALSE;
             return m_pkDevice->GetLightEnable(3, &bEnabled) == D3D_OK && bEnabled == TRUE;
         }},
        {"SetNPatchMode", [&] { return pkManager->SetNPatchMode(4.0f); },
         [&] { return m_pkDevice->GetNPatchMode() == 4.0f; }},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcMethod);
        const std::string kName = std::string("IDirect3DDevice9::") + kCase.m_pcMethod;
        // The device's failure is the manager's answer.
        d3d9::Calls().FailNext(kName, D3DERR_DRIVERINTERNALERROR);
        EXPECT_EQ(kCase.m_kCall(), D3DERR_DRIVERINTERNALERROR);
        EXPECT_FALSE(kCase.m_kOnDevice());
        // Recording starts after the refused call, so that the count of 1 is that of the
        // successful call alone.
        Record();
        EXPECT_EQ(kCase.m_kCall(), D3D_OK);
        EXPECT_EQ(d3d9::Calls().Count(kName), 1u);
        EXPECT_TRUE(kCase.m_kOnDevice());
    }
    // What the device refuses is refused.
    EXPECT_EQ(pkManager->SetTransform(D3DTS_VIEW, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(pkManager->SetMaterial(nullptr), D3DERR_INVALIDCALL);
}

// For states and bindings the cache stands between manager and device. The first call must show in
// the cache and reach the device; the same call repeated must succeed without a device call. Each
// value has to differ from what the cache holds at the start, or the first count would be 0.
TEST_F(NiD3DXEffectStateManagerTest, StatesAndBindingsGoIntoTheCacheOnce) {
    NiD3DXEffectStateManager* pkManager = Hold();
    ASSERT_NE(pkManager, nullptr);
    const std::vector<DWORD> kVertexCode = ni_shader_test::Assemble(kVertexSource);
    const std::vector<DWORD> kPixelCode = ni_shader_test::Assemble(kPixelSource);
    d3d9::ComRef<IDirect3DVertexShader9> spVertexShader;
    d3d9::ComRef<IDirect3DPixelShader9> spPixelShader;
    // Created on the device directly, so the cache first meets these shaders when the manager
    // binds them. The references are declared before the table, whose lambdas use them.
    ASSERT_EQ(m_pkDevice->CreateVertexShader(kVertexCode.data(), spVertexShader.Out()), D3D_OK);
    ASSERT_EQ(m_pkDevice->CreatePixelShader(kPixelCode.data(), spPixelShader.Out()), D3D_OK);

    // The call through the manager, paired with a check against the cache instead of the device;
    // the device side is covered by the call count.
    struct Case {
        const char* m_pcMethod;
        std::function<HRESULT()> m_kCall;
        std::function<bool()> m_kInCache;
    };
    const Case akCases[] = {
        {"SetRenderState", [&] { return pkManager->SetRenderState(D3DRS_FOGSTART, 0x1234); },
         [&] { return m_pkCache->GetRenderState(D3DRS_FOGSTART) == 0x1234; }},
        {"SetTextureStageState",
         [&] { return pkManager->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_ADD); },
         [&] { return m_pkCache->GetTextureStageState(2, D3DTSS_COLOROP) == D3DTOP_ADD; }},
        {"SetFVF", [&] { return pkManager->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1); },
         [&] { return m_pkCache->GetFVF() == (D3DFVF_XYZ | D3DFVF_TEX1); }},
        {"SetPixelShader", [&] { return pkManager->SetPixelShader(spPixelShader.Get()); },
         [&] { return m_pkCache->GetPixelShader() == spPixelShader.Get(); }},
        {"SetVertexShader", [&] { return pkManager->SetVertexShader(spVertexShader.Get()); },
         [&] { return m_pkCache->GetVertexShader() == spVertexShader.Get(); }},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcMethod);
        Record();
        EXPECT_EQ(kCase.m_kCall(), D3D_OK);
        EXPECT_TRUE(kCase.m_kInCache());
        // Only the named method is counted, so further calls a case causes do not disturb it:
        // binding the vertex shader, for example, also resets texture stage states.
        EXPECT_EQ(Count(kCase.m_pcMethod), 1u);
        // The same value again stays in the cache.
        EXPECT_EQ(kCase.m_kCall(), D3D_OK);
        EXPECT_EQ(Count(kCase.m_pcMethod), 1u);
    }
}

// The cache keeps a saved value beside the current one. The manager may change only the current
// one, so that whoever saved a state before an effect ran can still restore it.
TEST_F(NiD3DXEffectStateManagerTest, StatesAreSetPlainLeavingTheSavedValues) {
    NiD3DXEffectStateManager* pkManager = Hold();
    ASSERT_NE(pkManager, nullptr);
    // Saved A, current C; the manager's B must not move the saved value.
    m_pkCache->SetRenderState(D3DRS_FOGEND, 0xA, false);
    m_pkCache->SetTextureStageState(1, D3DTSS_ALPHAARG1, 0xA, false);
    // Direct3D numbers the sampler states from 1, the cache's slots from 0. D3DSAMP_BORDERCOLOR is
    // 4 and lives in slot 3, so direct cache calls subtract 1 while calls to the manager take the
    // Direct3D type.
    m_pkCache->SetSamplerState(1, D3DSAMP_BORDERCOLOR - 1, 0xA, false);
    m_pkCache->SaveRenderStates();
    // This saves the sampler states too: the RestoreSamplerState at the end gives 0xA back without
    // any separate save.
    m_pkCache->SaveTextureStageStates();
    m_pkCache->SetRenderState(D3DRS_FOGEND, 0xC, false);
    m_pkCache->SetTextureStageState(1, D3DTSS_ALPHAARG1, 0xC, false);
    m_pkCache->SetSamplerState(1, D3DSAMP_BORDERCOLOR - 1, 0xC, false);

    // Three different values tell the outcomes apart: after the restore, 0xA means the saved value
    // was left alone, while 0xC or 0xB would mean the manager's call had overwritten it.
    pkManager->SetRenderState(D3DRS_FOGEND, 0xB);
    pkManager->SetTextureStageState(1, D3DTSS_ALPHAARG1, 0xB);
    pkManager->SetSamplerState(1, D3DSAMP_BORDERCOLOR, 0xB);
    EXPECT_EQ(m_pkCache->GetRenderState(D3DRS_FOGEND), 0xBu);
    EXPECT_EQ(m_pkCache->GetTextureStageState(1, D3DTSS_ALPHAARG1), 0xBu);
    EXPECT_EQ(m_pkCache->GetSamplerState(1, D3DSAMP_BORDERCOLOR - 1), 0xBu);

    m_pkCache->RestoreRenderState(D3DRS_FOGEND);
    m_pkCache->RestoreTextureStageState(1, D3DTSS_ALPHAARG1);
    m_pkCache->RestoreSamplerState(1, D3DSAMP_BORDERCOLOR - 1);
    EXPECT_EQ(m_pkCache->GetRenderState(D3DRS_FOGEND), 0xAu);
    EXPECT_EQ(m_pkCache->GetTextureStageState(1, D3DTSS_ALPHAARG1), 0xAu);
    EXPECT_EQ(m_pkCache->GetSamplerState(1, D3DSAMP_BORDERCOLOR - 1), 0xAu);
}

TEST_F(NiD3DXEffectStateManagerTest, EveryOneOfTheThirteenSamplerStatesReachesTheDeviceOnce) {
    NiD3DXEffectStateManager* pkManager = Hold();
    ASSERT_NE(pkManager, nullptr);
    constexpr DWORD SAMPLER = 3;
    // The types run from 1 to 13 without a gap, so the loop meets each one, and uiType - 1 walks
    // through slots 0 to 12.
    for (DWORD uiType = D3DSAMP_ADDRESSU; uiType <= D3DSAMP_DMAPOFFSET; uiType++) {
        SCOPED_TRACE(uiType);
        const auto eType = static_cast<D3DSAMPLERSTATETYPE>(uiType);
        // Different for each type, from 0x1001 to 0x100D, so a value that lands in a neighbouring
        // type's slot cannot pass for the right one.
        const DWORD uiValue = 0x1000 + uiType;
        // Three sets follow: a new value gives one device call, the same value leaves it at one,
        // and a changed value makes it two.
        Record();
        EXPECT_EQ(pkManager->SetSamplerState(SAMPLER, eType, uiValue), D3D_OK);
        EXPECT_EQ(m_pkCache->GetSamplerState(SAMPLER, uiType - 1), uiValue);
        EXPECT_EQ(DeviceSamplerState(SAMPLER, eType), uiValue);
        EXPECT_EQ(Count("SetSamplerState"), 1u);
        EXPECT_EQ(pkManager->SetSamplerState(SAMPLER, eType, uiValue), D3D_OK);
        EXPECT_EQ(Count("SetSamplerState"), 1u);
        EXPECT_EQ(pkManager->SetSamplerState(SAMPLER, eType, uiValue + 1), D3D_OK);
        EXPECT_EQ(Count("SetSamplerState"), 2u);
        EXPECT_EQ(DeviceSamplerState(SAMPLER, eType), uiValue + 1);
        // The other samplers keep their own slot of the type.
        EXPECT_NE(m_pkCache->GetSamplerState(SAMPLER + 1, uiType - 1), uiValue + 1);
    }

    // Types without a slot and samplers the cache does not keep are dropped.
    struct Dropped {
        DWORD m_uiSampler;
        DWORD m_uiType;
    };
    // The edges of both ranges. Type 0 minus 1 wraps round to a huge unsigned slot, and type 14
    // gives slot 13, one past the last. Sampler 16 is the first after 0 to 15, and the vertex
    // samplers start at 257.
    const Dropped akDropped[] = {{0, 0},
                                 {0, 14},
                                 {1, 0xFFFFFFFF},
                                 {16, D3DSAMP_MINFILTER},
                                 {D3DVERTEXTEXTURESAMPLER0, D3DSAMP_MINFILTER}};
    Record();
    for (const Dropped& kDropped : akDropped) {
        EXPECT_EQ(pkManager->SetSamplerState(
                      kDropped.m_uiSampler, static_cast<D3DSAMPLERSTATETYPE>(kDropped.m_uiType), 7),
                  D3D_OK);
    }
    EXPECT_EQ(Count("SetSamplerState"), 0u);
}

TEST_F(NiD3DXEffectStateManagerTest, TexturesGoIntoTheCacheAndRaiseTheHighestStage) {
    NiD3DXEffectStateManager* pkManager = Hold();
    ASSERT_NE(pkManager, nullptr);
    IDirect3DTexture9* pkTexture = Texture();

    // Stages set in this order after a reset, and the highest one expected. That is signed,
    // because -1 has to mean none.
    struct Case {
        const char* m_pcWhat;
        std::vector<DWORD> m_kStages;
        std::int32_t m_iHighest;
    };
    // The highest stage only rises: {3, 1} stays at 3. D3DVERTEXTEXTURESAMPLER0 is 257 and counts
    // as such. 0xFFFFFFFF read as a signed number is -1, which is below 2 and changes nothing.
    const Case akCases[] = {
        {"none", {}, -1},
        {"stages 0 and 1", {0, 1}, 1},
        {"a lower stage after a higher one", {3, 1}, 3},
        {"the last stage", {15}, 15},
        // Counted though the cache keeps no binding there.
        {"a vertex sampler", {0, D3DVERTEXTEXTURESAMPLER0}, 257},
        // Past the signed range: never higher.
        {"a stage past the signed range", {2, 0xFFFFFFFF}, 2},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        // Needed for each case because nothing else lowers the value: after the vertex sampler's
        // 257, the last case would otherwise never show 2.
        pkManager->ResetHighestTextureStage();
        EXPECT_EQ(pkManager->GetHighestTextureStage(), -1);
        for (DWORD uiStage : kCase.m_kStages) {
            EXPECT_EQ(pkManager->SetTexture(uiStage, pkTexture), D3D_OK);
            // The cache is asked only about stages it keeps; for the others the answer and the
            // highest stage are all there is to check.
            if (uiStage < NiD3DRenderStateCache::MAX_STAGES) {
                EXPECT_EQ(m_pkCache->GetTexture(uiStage), pkTexture);
            }
        }
        EXPECT_EQ(pkManager->GetHighestTextureStage(), kCase.m_iHighest);
    }

    // A texture reaches the device once; null unbinds it and counts as a set stage.
    for (DWORD uiStage = 0; uiStage < NiD3DRenderStateCache::MAX_STAGES; uiStage++) {
        // The cases above left textures bound. Clearing the stages before Record makes the next
        // set of stage 4 a real change and the null on stage 5 none, which the counts below rely
        // on.
        pkManager->SetTexture(uiStage, nullptr);
    }
    pkManager->ResetHighestTextureStage();
    Record();
    pkManager->SetTexture(4, pkTexture);
    pkManager->SetTexture(4, pkTexture);
    EXPECT_EQ(Count("SetTexture"), 1u);
    // The device's GetTexture adds a reference for its caller; the holder gives it back at the end
    // of the test.
    d3d9::ComRef<IDirect3DBaseTexture9> spBound;
    ASSERT_EQ(m_pkDevice->GetTexture(4, spBound.Out()), D3D_OK);
    EXPECT_EQ(spBound.Get(), pkTexture);
    // Stage 5 is already empty, so no device call follows, yet the highest stage rises to 5. The
    // total of 2 is made up of binding stage 4 and unbinding it again.
    pkManager->SetTexture(5, nullptr);
    EXPECT_EQ(pkManager->GetHighestTextureStage(), 5);
    pkManager->SetTexture(4, nullptr);
    EXPECT_EQ(m_pkCache->GetTexture(4), nullptr);
    EXPECT_EQ(Count("SetTexture"), 2u);
}

TEST_F(NiD3DXEffectStateManagerTest, AVertexShaderResetsTheStagesCoordinatesAndTransforms) {
    NiD3DXEffectStateManager* pkManager = Hold();
    ASSERT_NE(pkManager, nullptr);
    const std::vector<DWORD> kVertexCode = ni_shader_test::Assemble(kVertexSource);
    d3d9::ComRef<IDirect3DVertexShader9> spShader;
    ASSERT_EQ(m_pkDevice->CreateVertexShader(kVertexCode.data(), spShader.Out()), D3D_OK);

    const std::uint32_t uiStages = NiD3DTextureStage::GetMaxTextureBlendStages();
    // With a single stage, (uiStage + 1) % uiStages would give the stage's own index, and a
    // remapped stage could not be told from a reset one.
    ASSERT_GT(uiStages, 1u);
    // Remapped and transformed coordinates on every stage, saved so that restoring shows
    // whether the reset was plain.
    auto Scramble = [&] {
        // Each stage takes the coordinates of the next one and the last takes those of stage 0:
        // with 8 stages, 0 gets 1 and 7 gets 0. No stage is left with its own index, so the reset
        // has something to change on each.
        for (std::uint32_t uiStage = 0; uiStage < uiStages; uiStage++) {
            m_pkCache->SetTextureStageState(uiStage, D3DTSS_TEXCOORDINDEX, (uiStage + 1) % uiStages,
                                            false);
            m_pkCache->SetTextureStageState(uiStage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2,
                                            false);
        }
    };

    struct Case {
        const char* m_pcWhat;
        IDirect3DVertexShader9* m_pkShader;
        bool m_bReset;
    };
    const Case akCases[] = {
        {"no shader leaves the stages", nullptr, false},
        {"a shader resets every stage", spShader.Get(), true},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        // Repeated for each case so that neither starts from what the other left. Saving straight
        // after it makes the remapped values the saved ones.
        Scramble();
        m_pkCache->SaveTextureStageStates();
        EXPECT_EQ(pkManager->SetVertexShader(kCase.m_pkShader), D3D_OK);
        EXPECT_EQ(m_pkCache->GetVertexShader(), kCase.m_pkShader);
        for (std::uint32_t uiStage = 0; uiStage < uiStages; uiStage++) {
            SCOPED_TRACE(uiStage);
            // After a reset each stage uses its own coordinates with the transform disabled;
            // without a shader the scrambled values must still stand. Cache and device are both
            // checked, as the reset has to reach the device too.
            const std::uint32_t uiIndex = kCase.m_bReset ? uiStage : (uiStage + 1) % uiStages;
            const std::uint32_t uiFlags = kCase.m_bReset ? D3DTTFF_DISABLE : D3DTTFF_COUNT2;
            EXPECT_EQ(m_pkCache->GetTextureStageState(uiStage, D3DTSS_TEXCOORDINDEX), uiIndex);
            EXPECT_EQ(DeviceStageState(uiStage, D3DTSS_TEXCOORDINDEX), uiIndex);
            EXPECT_EQ(m_pkCache->GetTextureStageState(uiStage, D3DTSS_TEXTURETRANSFORMFLAGS),
                      uiFlags);
            EXPECT_EQ(DeviceStageState(uiStage, D3DTSS_TEXTURETRANSFORMFLAGS), uiFlags);
        }
        // The saved values stay as they were.
        m_pkCache->RestoreTextureStageState(0, D3DTSS_TEXCOORDINDEX);
        // Stage 0 was saved with index 1. In the shader case the current value is 0 by now, so
        // getting 1 back shows that the reset did not touch the saved value.
        EXPECT_EQ(m_pkCache->GetTextureStageState(0, D3DTSS_TEXCOORDINDEX), 1u);
    }
}

// Constants take another way than states: the manager writes them to the constant cache, and the
// device sees nothing until a commit. The range and the data pointer are checked at the set
// already.
TEST_F(NiD3DXEffectStateManagerTest, ShaderConstantsGoIntoTheConstantCache) {
    NiD3DXEffectStateManager* pkManager = Hold();
    ASSERT_NE(pkManager, nullptr);
    NiDX9ShaderConstantCache* pkConstants = m_pkCache->GetShaderConstantCache();
    ASSERT_NE(pkConstants, nullptr);

    // Enough for two registers of each kind: a float or int register has four components, a bool
    // register one.
    const std::array<float, 8> afFloats = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::array<int, 8> aiInts = {1, -2, 3, -4, 5, -6, 7, -8};
    const std::array<BOOL, 2> abBools = {TRUE, FALSE};

    using Kind = NiDX9ShaderConstantCache::Kind;
    // One of the six setters with its register kind. For ints the second component, -2, is read
    // back, which also shows that sign and component order survive.
    struct Case {
        const char* m_pcMethod;
        Kind m_eKind;
        // Sets uiCount registers from uiStart on (null data when bNull).
        std::function<HRESULT(UINT uiStart, UINT uiCount, bool bNull)> m_kSet;
        // The device's first value at uiStart after a commit.
        std::function<float(UINT uiStart)> m_kRead;
        float m_fFirst;
    };
    const Case akCases[] = {
        {"SetVertexShaderConstantF", NiDX9ShaderConstantCache::VERTEX_FLOAT,
         [&](UINT uiStart, UINT uiCount, bool bNull) {
             return pkManager->SetVertexShaderConstantF(uiStart, bNull ? nullptr : afFloats.data(),
                                                        uiCount);
         },
         [&](UINT uiStart) { return VertexFloats(uiStart, 1)[0]; }, 1.0f},
        {"SetVertexShaderConstantI", NiDX9ShaderConstantCache::VERTEX_INT,
         [&](UINT uiStart, UINT uiCount, bool bNull) {
             return pkManager->SetVertexShaderConstantI(uiStart, bNull ? nullptr : aiInts.data(),
                                                        uiCount);
         },
         [&](UINT uiStart) { return static_cast<float>(VertexInts(uiStart, 1)[1]); }, -2.0f},
        {"SetVertexShaderConstantB", NiDX9ShaderConstantCache::VERTEX_BOOL,
         [&](UINT uiStart, UINT uiCount, bool bNull) {
             return pkManager->SetVertexShaderConstantB(uiStart, bNull ? nullptr : abBools.data(),
                                                        uiCount);
         },
         [&](UINT uiStart) { return static_cast<float>(VertexBools(uiStart, 1)[0]); }, 1.0f},
        {"SetPixelShaderConstantF", NiDX9ShaderConstantCache::PIXEL_FLOAT,
         [&](UINT uiStart, UINT uiCount, bool bNull) {
             return pkManager->SetPixelShaderConstantF(uiStart, bNull ? nullptr : afFloats.data(),
                                                       uiCount);
         },
         [&](UINT uiStart) { return PixelFloats(uiStart, 1)[0]; }, 1.0f},
        {"SetPixelShaderConstantI", NiDX9ShaderConstantCache::PIXEL_INT,
         [&](UINT uiStart, UINT uiCount, bool bNull) {
             return pkManager->SetPixelShaderConstantI(uiStart, bNull ? nullptr : aiInts.data(),
                                                       uiCount);
         },
         [&](UINT uiStart) { return static_cast<float>(PixelInts(uiStart, 1)[1]); }, -2.0f},
        {"SetPixelShaderConstantB", NiDX9ShaderConstantCache::PIXEL_BOOL,
         [&](UINT uiStart, UINT uiCount, bool bNull) {
             return pkManager->SetPixelShaderConstantB(uiStart, bNull ? nullptr : abBools.data(),
                                                       uiCount);
         },
         [&](UINT uiStart) { return static_cast<float>(PixelBools(uiStart, 1)[0]); }, 1.0f},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcMethod);
        const std::uint32_t uiCapacity = pkConstants->GetCapacity(kCase.m_eKind);
        // Keeps uiCapacity - 2 from wrapping below 0, and clear of register 0, which the null
        // check uses.
        ASSERT_GE(uiCapacity, 4u);
        // Into the cache only: the device gets the registers at the renderer's commit.
        Record();
        // The last two registers, the highest range that fits. With a capacity of 16 these are 14
        // and 15, while two from 15 on or one from 16 on pass the end and are refused.
        EXPECT_EQ(kCase.m_kSet(uiCapacity - 2, 2, false), D3D_OK);
        // Has to come before the read, because reading back involves a commit, which sends the
        // registers to the device.
        EXPECT_EQ(Count(kCase.m_pcMethod), 0u);
        EXPECT_EQ(kCase.m_kRead(uiCapacity - 2), kCase.m_fFirst);
        // Registers past the capacity or missing data are refused.
        EXPECT_EQ(kCase.m_kSet(uiCapacity - 1, 2, false), D3DERR_INVALIDCALL);
        EXPECT_EQ(kCase.m_kSet(uiCapacity, 1, false), D3DERR_INVALIDCALL);
        // Register 0 with a count of 1 is a valid range, so only the missing data can be the cause
        // of the refusal.
        EXPECT_EQ(kCase.m_kSet(0, 1, true), D3DERR_INVALIDCALL);
    }
}

// The whole path: the effect compiled from text calls the installed manager for each state of its
// pass, the manager writes to the cache, and the cache passes on only what changed.
TEST_F(NiD3DXEffectStateManagerTest, AnEffectRunsItsPassesThroughTheManager) {
    NiD3DXEffectStateManager* pkManager = Hold();
    ASSERT_NE(pkManager, nullptr);
    Write("twostages.fx", kTwoStageEffect);
    d3d9::ComRef<ID3DXEffect> spEffect;
    d3d9::ComRef<ID3DXBuffer> spErrors;
    ASSERT_EQ(D3DXCreateEffectFromFileA(m_pkDevice, m_kFolder.PathOf("twostages.fx").c_str(),
                                        nullptr, nullptr, 0, nullptr, spEffect.Out(),
                                        spErrors.Out()),
              D3D_OK);
    IDirect3DTexture9* pkFirst = Texture();
    IDirect3DTexture9* pkSecond = Texture();
    ASSERT_EQ(spEffect->SetTexture("First", pkFirst), D3D_OK);
    ASSERT_EQ(spEffect->SetTexture("Second", pkSecond), D3D_OK);

    // The effect holds the manager while it is installed.
    ASSERT_EQ(spEffect->SetStateManager(pkManager), D3D_OK);
    // One reference is the fixture's and one the effect's, so a further AddRef answers 3.
    EXPECT_EQ(pkManager->AddRef(), 3u);
    EXPECT_EQ(pkManager->Release(), 2u);

    // Started after the setup, so that only calls made while the two draws run are counted.
    Record();
    for (int iDraw = 0; iDraw < 2; iDraw++) {
        SCOPED_TRACE(iDraw);
        UINT uiPasses = 0;
        // The flags tell the effect not to save and restore states around its passes. What the
        // first draw set is thus still there for the second, and for the device checks after the
        // loop.
        ASSERT_EQ(spEffect->Begin(&uiPasses, D3DXFX_DONOTSAVESTATE | D3DXFX_DONOTSAVESHADERSTATE |
                                                 D3DXFX_DONOTSAVESAMPLERSTATE),
                  D3D_OK);
        ASSERT_EQ(uiPasses, 1u);
        // Must come before BeginPass, which applies the pass's textures; a reset after it would
        // wipe out the stage just recorded.
        pkManager->ResetHighestTextureStage();
        ASSERT_EQ(spEffect->BeginPass(0), D3D_OK);
        ASSERT_EQ(spEffect->CommitChanges(), D3D_OK);
        // Stages 0 and 1 were set: the shader clears from stage 2 on.
        EXPECT_EQ(pkManager->GetHighestTextureStage(), 1);
        EXPECT_EQ(m_pkCache->GetTexture(0), pkFirst);
        EXPECT_EQ(m_pkCache->GetTexture(1), pkSecond);
        EXPECT_EQ(m_pkCache->GetSamplerState(1, D3DSAMP_MINFILTER - 1),
                  static_cast<std::uint32_t>(D3DTEXF_ANISOTROPIC));
        EXPECT_EQ(m_pkCache->GetRenderState(D3DRS_ALPHAREF), 0x42u);
        ASSERT_EQ(spEffect->EndPass(), D3D_OK);
        ASSERT_EQ(spEffect->End(), D3D_OK);
    }
    // The second draw's unchanged states stayed in the cache.
    EXPECT_EQ(d3d9::Calls().RecordsOf("IDirect3DDevice9::SetSamplerState").size(), 2u);
    EXPECT_EQ(DeviceSamplerState(1, D3DSAMP_MINFILTER), static_cast<DWORD>(D3DTEXF_ANISOTROPIC));
    EXPECT_EQ(DeviceSamplerState(1, D3DSAMP_ADDRESSU), static_cast<DWORD>(D3DTADDRESS_BORDER));
    EXPECT_EQ(Count("SetTexture"), 2u);
    EXPECT_EQ(Count("SetRenderState"), 1u);

    // The effect lets go of it when it goes.
    spEffect = nullptr;
    EXPECT_EQ(pkManager->AddRef(), 2u);
    EXPECT_EQ(pkManager->Release(), 1u);
}

} // namespace
