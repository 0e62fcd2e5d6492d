// The glow screen effect on the sample data's glow shaders, loaded by the client's shader
// start-up on the headless renderer: the factory's answers and the shaders' global constants,
// the passes each blur chain draws with the "g_ScreenSift" each shader receives, the filter
// sizes, the reset after a display change, the scene texture's depth buffer, the sample
// "Default.conf", and a frame drawn through the screen-effect manager against a reviewed
// reference picture kept in tests/reference (ZORVIK_UPDATE_REFERENCES=1 rewrites it).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "client/services/JoinPath.h"
#include "client/services/ShaderStartup.h"
#include "client/services/tests/HeadlessRenderer.h"
#include "engine-ext/CGlowScreenEffect.h"
#include "engine-ext/PropertyRegistry.h"
#include "engine-ext/ScreenEffectManager.h"
#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/object/NiColorExtraData.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiDrawScene.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/renderer/shader/NiD3DShaderFactory.h"
#include "engine/renderer/shader/NiShaderAttributeInfo.h"
#include "engine/shaders/effect/NiD3DXEffectShader.h"
#include "engine/shaders/effect/NiD3DXEffectStateManager.h"
#include "engine/shaders/effect/NiD3DXEffectTechnique.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "platform/system/ProfileString.h"
#include "testkit/MessageBoxCapture.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleConf.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleGlowShaders.h"

namespace {

constexpr std::uint32_t kBest = 0xFFFFFFFF;

// The glow's process-wide settings back at their start values.
void ResetGlowSettings() {
    CGlowScreenEffect kGlow("FxNone", false);
    kGlow.SetGlowness(0.6f);
    kGlow.SetBlendFactor(0.5f);
    kGlow.SetGaussFactor(1.0f);
    kGlow.SetDownScaling(8.0f);
    kGlow.SetNumBlurringSetting(3);
}

// ReadGlobal
//   The first uiCount floats of a global constant; empty when it is not registered or shorter.
std::vector<float> ReadGlobal(const char* pcName, std::uint32_t uiCount) {
    std::uint32_t uiSize = 0;
    const void* pvData = nullptr;
    if (!NiD3DShaderFactory::GetGlobalConstant(pcName, uiSize, pvData) || !pvData ||
        uiSize < uiCount * sizeof(float)) {
        return {};
    }
    std::vector<float> kValues(uiCount);
    std::memcpy(kValues.data(), pvData, uiCount * sizeof(float));
    return kValues;
}

// One pass a glow shader began: the shader, the render-target group it drew into, the
// "g_ScreenSift" the shader's own parameter held (when it has one) and the global value.
struct Pass {
    std::string m_kShader;
    const NiRenderTargetGroup* m_pkTarget = nullptr;
    bool m_bHasSift = false;
    float m_afShaderSift[2] = {};
    float m_afGlobalSift[2] = {};
};

// A state manager put between a glow shader's effect and the engine's manager: it notes each
// pass when the effect sets the pass's pixel shader (all parameters are set by then) and
// passes every call on.
class PassRecorder final : public ID3DXEffectStateManager {
public:
    PassRecorder(const char* pcShader, ID3DXEffect* pkEffect, ID3DXEffectStateManager* pkInner,
                 std::vector<Pass>& kPasses)
        : m_kShader(pcShader), m_pkEffect(pkEffect), m_pkInner(pkInner), m_kPasses(kPasses) {}

    HRESULT QueryInterface(REFIID, void** ppvObject) override {
        *ppvObject = this;
        return S_OK;
    }
    // Owned by the test, which puts the engine's manager back before it goes.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }

    HRESULT SetPixelShader(IDirect3DPixelShader9* pShader) override {
        Pass kPass;
        kPass.m_kShader = m_kShader;
        kPass.m_pkTarget = NiRenderer::GetRenderer()->GetCurrentRenderTargetGroup();
        const D3DXHANDLE hSift = m_pkEffect->GetParameterByName(nullptr, "g_ScreenSift");
        kPass.m_bHasSift =
            hSift && SUCCEEDED(m_pkEffect->GetFloatArray(hSift, kPass.m_afShaderSift, 2));
        const std::vector<float> kGlobal = ReadGlobal("g_ScreenSift", 2);
        if (kGlobal.size() == 2) {
            kPass.m_afGlobalSift[0] = kGlobal[0];
            kPass.m_afGlobalSift[1] = kGlobal[1];
        }
        m_kPasses.push_back(kPass);
        return m_pkInner->SetPixelShader(pShader);
    }

    HRESULT SetTransform(D3DTRANSFORMSTATETYPE eState, const D3DMATRIX* pkMatrix) override {
        return m_pkInner->SetTransform(eState, pkMatrix);
    }
    HRESULT SetMaterial(const D3DMATERIAL9* pkMaterial) override {
        return m_pkInner->SetMaterial(pkMaterial);
    }
    HRESULT SetLight(DWORD uiIndex, const D3DLIGHT9* pkLight) override {
        return m_pkInner->SetLight(uiIndex, pkLight);
    }
    HRESULT LightEnable(DWORD uiIndex, BOOL bEnable) override {
        return m_pkInner->LightEnable(uiIndex, bEnable);
    }
    HRESULT SetRenderState(D3DRENDERSTATETYPE eState, DWORD uiValue) override {
        return m_pkInner->SetRenderState(eState, uiValue);
    }
    HRESULT SetTexture(DWORD uiStage, IDirect3DBaseTexture9* pkTexture) override {
        return m_pkInner->SetTexture(uiStage, pkTexture);
    }
    HRESULT SetTextureStageState(DWORD uiStage, D3DTEXTURESTAGESTATETYPE eType,
                                 DWORD uiValue) override {
        return m_pkInner->SetTextureStageState(uiStage, eType, uiValue);
    }
    HRESULT SetSamplerState(DWORD uiSampler, D3DSAMPLERSTATETYPE eType, DWORD uiValue) override {
        return m_pkInner->SetSamplerState(uiSampler, eType, uiValue);
    }
    HRESULT SetNPatchMode(FLOAT fSegments) override { return m_pkInner->SetNPatchMode(fSegments); }
    HRESULT SetFVF(DWORD uiFVF) override { return m_pkInner->SetFVF(uiFVF); }
    HRESULT SetVertexShader(IDirect3DVertexShader9* pkShader) override {
        return m_pkInner->SetVertexShader(pkShader);
    }
    HRESULT SetVertexShaderConstantF(UINT uiRegister, const FLOAT* pfData, UINT uiCount) override {
        return m_pkInner->SetVertexShaderConstantF(uiRegister, pfData, uiCount);
    }
    HRESULT SetVertexShaderConstantI(UINT uiRegister, const INT* piData, UINT uiCount) override {
        return m_pkInner->SetVertexShaderConstantI(uiRegister, piData, uiCount);
    }
    HRESULT SetVertexShaderConstantB(UINT uiRegister, const BOOL* pbData, UINT uiCount) override {
        return m_pkInner->SetVertexShaderConstantB(uiRegister, pbData, uiCount);
    }
    HRESULT SetPixelShaderConstantF(UINT uiRegister, const FLOAT* pfData, UINT uiCount) override {
        return m_pkInner->SetPixelShaderConstantF(uiRegister, pfData, uiCount);
    }
    HRESULT SetPixelShaderConstantI(UINT uiRegister, const INT* piData, UINT uiCount) override {
        return m_pkInner->SetPixelShaderConstantI(uiRegister, piData, uiCount);
    }
    HRESULT SetPixelShaderConstantB(UINT uiRegister, const BOOL* pbData, UINT uiCount) override {
        return m_pkInner->SetPixelShaderConstantB(uiRegister, pbData, uiCount);
    }

private:
    std::string m_kShader;
    ID3DXEffect* m_pkEffect;
    ID3DXEffectStateManager* m_pkInner;
    std::vector<Pass>& m_kPasses;
};

// The client's shader start-up on a written sample folder, with a renderer of the test's size.
class SampleGlowTest : public HeadlessRendererTest {
protected:
    void SetUp() override {
        HeadlessRendererTest::SetUp();
        ResetGlowSettings();
        ASSERT_TRUE(m_kFolder.IsValid());
        std::string kError;
        ASSERT_TRUE(WriteSampleData(m_kFolder.Path(), 4, kError)) << kError;
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
    }

    void TearDown() override {
        StopRecording();
        ScreenEffectManager::Destroy();
        m_spRoot = nullptr;
        ReleaseShaders();
        if (NiD3DShaderFactory* pkFactory = NiD3DShaderFactory::GetD3DShaderFactory()) {
            pkFactory->RemoveAllLibraries();
        }
        ResetGlowSettings();
        InitClientDirectories();
        HeadlessRendererTest::TearDown();
    }

    // Start
    //   A renderer of that size and the client's shader start-up on it.
    void Start(std::uint32_t uiWidth, std::uint32_t uiHeight) {
        MakeRenderer(uiWidth, uiHeight);
        ASSERT_TRUE(InitShaders(nullptr));
        ASSERT_TRUE(m_kBoxes.Calls().empty());
    }

    // Glow
    //   The manager's glow.
    static CGlowScreenEffect* Glow() {
        return static_cast<CGlowScreenEffect*>(ScreenEffectManager::Get()->GetEffectAt(0));
    }

    // EffectShader
    //   The factory's effect shader of that name, or null.
    static NiD3DXEffectShader* EffectShader(const char* pcName) {
        return NiDynamicCast<NiD3DXEffectShader>(
            NiShaderFactory::GetInstance()->RetrieveShader(pcName, kBest, false));
    }

    // StartRecording / StopRecording
    //   Puts a pass recorder before each glow shader's effect, and the engine's manager back.
    void StartRecording() {
        ID3DXEffectStateManager* pkInner = NiD3DXEffectStateManager::Get(m_spRenderer);
        ASSERT_NE(pkInner, nullptr);
        // Held while the effects hold the recorders instead (the last release frees it).
        pkInner->AddRef();
        m_pkInner = pkInner;
        for (const char* pcName : kSampleGlowShaderNames) {
            NiD3DXEffectShader* pkShader = EffectShader(pcName);
            ASSERT_NE(pkShader, nullptr) << pcName;
            ID3DXEffect* pkEffect = pkShader->GetEffect();
            ASSERT_NE(pkEffect, nullptr) << pcName;
            m_kRecorders.push_back(
                std::make_unique<PassRecorder>(pcName, pkEffect, pkInner, m_kPasses));
            m_kRecorded.push_back(pkEffect);
            pkEffect->SetStateManager(m_kRecorders.back().get());
        }
    }

    void StopRecording() {
        for (ID3DXEffect* pkEffect : m_kRecorded) {
            pkEffect->SetStateManager(m_pkInner);
        }
        m_kRecorded.clear();
        m_kRecorders.clear();
        if (m_pkInner) {
            m_pkInner->Release();
            m_pkInner = nullptr;
        }
    }

    // TargetName
    //   What a group draws into: "T0" (the down-scale texture), "T1" (the glow-blur texture),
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

    // DrawFrame
    //   One frame as a framework draws it: the back buffer begun, the manager's BeginFrame,
    //   the scene (when given) under a camera at the origin looking along +X, ApplyAll, then
    //   the back buffer read into kImage (when given).
    void DrawFrame(NiNode* pkScene, d3d9test::RgbaImage* pkImage = nullptr) {
        ScreenEffectManager* pkManager = ScreenEffectManager::Get();
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
        pkManager->BeginFrame();
        if (pkScene) {
            NiRefPtr<NiCamera> spCamera = new NiCamera;
            spCamera->SetViewFrustum(NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f));
            spCamera->Update(0.0f);
            NiVisibleArray kVisible;
            NiFrustumPlaneSet kCuller(&kVisible);
            NiDrawScene(spCamera, pkScene, kCuller);
        }
        pkManager->ApplyAll();
        ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
        ASSERT_TRUE(m_spRenderer->EndFrame());
        if (pkImage) {
            IDirect3DSurface9* pkBack = nullptr;
            ASSERT_EQ(
                m_spRenderer->GetD3DDevice()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pkBack),
                D3D_OK);
            EXPECT_TRUE(d3d9test::ReadTarget(m_spRenderer->GetD3DDevice(), pkBack, *pkImage));
            pkBack->Release();
        }
        ASSERT_TRUE(m_spRenderer->DisplayFrame());
    }

    TempFolder m_kFolder;
    MessageBoxCapture m_kBoxes{1};
    NiRefPtr<NiNode> m_spRoot;
    std::vector<Pass> m_kPasses;
    std::vector<std::unique_ptr<PassRecorder>> m_kRecorders;
    std::vector<ID3DXEffect*> m_kRecorded;
    ID3DXEffectStateManager* m_pkInner = nullptr;
};

// Each glow file through the effect compiler on the device, its technique validated.
TEST_F(SampleGlowTest, EachGlowFileCompilesOnTheDevice) {
    MakeRenderer(64, 64);
    for (const SampleShaderFile& kFile : SampleGlowShaderFiles()) {
        SCOPED_TRACE(kFile.m_pcName);
        const std::string kPath = m_kFolder.PathOf(std::string("shader/") + kFile.m_pcName);
        ID3DXEffect* pkEffect = nullptr;
        ID3DXBuffer* pkErrors = nullptr;
        const HRESULT hr =
            D3DXCreateEffectFromFileA(m_spRenderer->GetD3DDevice(), kPath.c_str(), nullptr, nullptr,
                                      0, nullptr, &pkEffect, &pkErrors);
        std::string kErrors;
        if (pkErrors) {
            kErrors.assign(static_cast<const char*>(pkErrors->GetBufferPointer()),
                           pkErrors->GetBufferSize());
            pkErrors->Release();
        }
        ASSERT_EQ(hr, D3D_OK) << kErrors;
        ASSERT_NE(pkEffect, nullptr);
        const D3DXHANDLE hTechnique = pkEffect->GetTechnique(0);
        EXPECT_NE(hTechnique, nullptr);
        EXPECT_EQ(pkEffect->ValidateTechnique(hTechnique), D3D_OK);
        pkEffect->Release();
    }
}

TEST_F(SampleGlowTest, TheFactoryAnswersTheGlowShadersAndTheirConstantsAreGlobal) {
    Start(800, 600);
    for (const char* pcName : kSampleGlowShaderNames) {
        SCOPED_TRACE(pcName);
        NiD3DXEffectShader* pkShader = EffectShader(pcName);
        ASSERT_NE(pkShader, nullptr);
        EXPECT_STREQ(pkShader->GetName(), pcName);
        ASSERT_NE(pkShader->GetTechnique(), nullptr);
        EXPECT_STREQ(pkShader->GetTechnique()->GetName(), pcName);
        EXPECT_EQ(pkShader->GetTechnique()->GetPassCount(), 1u);
    }
    // The six constants the glow sets by name, with the sizes it writes.
    using Entry = NiShaderAttributeInfo;
    struct Constant {
        const char* m_pcName;
        std::uint32_t m_uiSize;
        std::uint32_t m_uiType;
    };
    const Constant akConstants[] = {
        {"g_ScreenSift", 8, Entry::ATTRIB_TYPE_POINT2},
        {"g_fDownScaleOffsets", 128, Entry::ATTRIB_TYPE_ARRAY},
        {"g_fGlowness", 4, Entry::ATTRIB_TYPE_FLOAT},
        {"g_fBlendFactor", 4, Entry::ATTRIB_TYPE_FLOAT},
        {"g_fSampleWeights", 256, Entry::ATTRIB_TYPE_ARRAY},
        {"g_fSampleOffsets", 128, Entry::ATTRIB_TYPE_ARRAY},
    };
    for (const Constant& kConstant : akConstants) {
        SCOPED_TRACE(kConstant.m_pcName);
        std::uint32_t uiSize = 0;
        const void* pvData = nullptr;
        ASSERT_TRUE(NiD3DShaderFactory::GetGlobalConstant(kConstant.m_pcName, uiSize, pvData));
        EXPECT_EQ(uiSize, kConstant.m_uiSize);
        // Registered again under its own type (a user more), under another refused.
        const bool bSameType = NiD3DShaderFactory::RegisterGlobalConstant(
            kConstant.m_pcName, kConstant.m_uiType, 0, nullptr);
        EXPECT_TRUE(bSameType);
        if (bSameType) {
            EXPECT_TRUE(NiD3DShaderFactory::ReleaseGlobalConstant(kConstant.m_pcName));
        }
        EXPECT_FALSE(NiD3DShaderFactory::RegisterGlobalConstant(
            kConstant.m_pcName, Entry::ATTRIB_TYPE_MATRIX3, 0, nullptr));
    }
    EXPECT_EQ(ReadGlobal("g_fGlowness", 1), std::vector<float>{0.6f});
    EXPECT_EQ(ReadGlobal("g_fBlendFactor", 1), std::vector<float>{0.5f});

    // The glow finds its shader and is made on them.
    CGlowScreenEffect* pkGlow = Glow();
    ASSERT_NE(pkGlow, nullptr);
    EXPECT_TRUE(pkGlow->IsAvailable());
    pkGlow->SetEnabled(true);
    ASSERT_TRUE(pkGlow->IsCreated());
    EXPECT_EQ(pkGlow->GetScreenQuad()->GetShader(), EffectShader("FxGlowScreenEffect"));
    for (const char* pcName : kSampleGlowShaderNames) {
        EXPECT_NE(EffectShader(pcName)->GetEffect(), nullptr) << pcName;
    }
    EXPECT_EQ(pkGlow->GetDownScaleFilter()->GetScreenQuad()->GetShader(),
              EffectShader("FxDownScale4x4Filter"));
    EXPECT_EQ(pkGlow->GetGlowBlurFilter()->GetScreenQuad()->GetShader(),
              EffectShader("FxGlownessBlurringFilter"));
    EXPECT_EQ(pkGlow->GetBlurFilterA()->GetScreenQuad()->GetShader(),
              EffectShader("FxBlurringFilter"));
    EXPECT_EQ(pkGlow->GetBlurFilterB()->GetScreenQuad()->GetShader(),
              EffectShader("FxBlurringFilter"));
    // Creation wrote the Gaussian's centre weight first and the offsets of the 256 filters.
    const std::vector<float> kWeights = ReadGlobal("g_fSampleWeights", 64);
    ASSERT_EQ(kWeights.size(), 64u);
    EXPECT_GT(kWeights[0], kWeights[4]);
    EXPECT_EQ(kWeights[13 * 4], 0.0f);
    const std::vector<float> kDown = ReadGlobal("g_fDownScaleOffsets", 32);
    ASSERT_EQ(kDown.size(), 32u);
    EXPECT_FLOAT_EQ(kDown[0], -1.5f / 256.0f);
}

TEST_F(SampleGlowTest, EachNumBlurringDrawsItsPassesWithItsScreenSifts) {
    Start(800, 600);
    CGlowScreenEffect* pkGlow = Glow();
    pkGlow->SetEnabled(true);
    ASSERT_TRUE(pkGlow->IsCreated());
    StartRecording();

    struct Expected {
        const char* m_pcShader;
        const char* m_pcTarget;
        float m_fX;
        float m_fY;
    };
    const std::vector<Expected> kTwoPasses = {
        {"FxDownScale4x4Filter", "T1", 0.0f, 0.0f},
        {"FxGlownessBlurringFilter", "T0", 0.0f, 0.002f},
        {"FxGlowScreenEffect", "back", 0.0f, 0.002f},
    };
    const std::vector<Expected> kThreePasses = {
        {"FxDownScale4x4Filter", "T0", 0.0f, 0.0f},
        {"FxBlurringFilter", "T1", -0.001f, 0.0f},
        {"FxGlownessBlurringFilter", "T0", 0.001f, 0.0f},
        {"FxGlowScreenEffect", "back", 0.001f, 0.0f},
    };
    const std::vector<Expected> kFivePasses = {
        {"FxDownScale4x4Filter", "T0", 0.0f, 0.0f},
        {"FxBlurringFilter", "T1", 0.0f, 0.002f},
        {"FxBlurringFilter", "T0", -0.001f, 0.0f},
        {"FxBlurringFilter", "T1", 0.001f, 0.0f},
        {"FxGlownessBlurringFilter", "T0", 0.0f, -0.002f},
        {"FxGlowScreenEffect", "back", 0.0f, -0.002f},
    };
    struct Case {
        std::uint32_t m_uiNumBlurring;
        const std::vector<Expected>* m_pkPasses;
    };
    const Case akCases[] = {{0, &kTwoPasses},   {1, &kTwoPasses},  {2, &kTwoPasses},
                            {3, &kThreePasses}, {4, &kFivePasses}, {100, &kFivePasses}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(testing::Message() << "NumBlurring " << kCase.m_uiNumBlurring);
        pkGlow->SetNumBlurringSetting(kCase.m_uiNumBlurring);
        m_kPasses.clear();
        DrawFrame(nullptr);
        const std::vector<Expected>& kExpected = *kCase.m_pkPasses;
        ASSERT_EQ(m_kPasses.size(), kExpected.size());
        for (std::size_t ui = 0; ui < kExpected.size(); ui++) {
            SCOPED_TRACE(testing::Message() << "pass " << ui);
            const Pass& kPass = m_kPasses[ui];
            EXPECT_EQ(kPass.m_kShader, kExpected[ui].m_pcShader);
            EXPECT_EQ(TargetName(pkGlow, kPass.m_pkTarget), kExpected[ui].m_pcTarget);
            EXPECT_EQ(kPass.m_afGlobalSift[0], kExpected[ui].m_fX);
            EXPECT_EQ(kPass.m_afGlobalSift[1], kExpected[ui].m_fY);
            // The blurs read the offset; the down-scale and the composite do not declare it.
            const bool bBlur = kPass.m_kShader == "FxBlurringFilter" ||
                               kPass.m_kShader == "FxGlownessBlurringFilter";
            ASSERT_EQ(kPass.m_bHasSift, bBlur);
            if (bBlur) {
                EXPECT_EQ(kPass.m_afShaderSift[0], kExpected[ui].m_fX);
                EXPECT_EQ(kPass.m_afShaderSift[1], kExpected[ui].m_fY);
            }
        }
    }
}

TEST_F(SampleGlowTest, DownScalingSizesTheFiltersOnlyOnceCreated) {
    Start(800, 600);
    CGlowScreenEffect* pkGlow = Glow();
    // Before creation only the setting is kept: the filters are made at 256 x 256.
    pkGlow->SetDownScaling(7.5f);
    EXPECT_EQ(pkGlow->GetDownScaling(), 7.5f);
    EXPECT_EQ(pkGlow->GetDownScaleWidth(), 256u);
    pkGlow->SetEnabled(true);
    ASSERT_TRUE(pkGlow->IsCreated());
    EXPECT_EQ(pkGlow->GetDownScaleFilter()->GetTexture()->GetWidth(), 256u);

    struct Case {
        float m_fDownScaling;
        std::uint32_t m_uiSide;
    };
    const Case akCases[] = {{8.0f, 256}, {7.5f, 181}, {9.0f, 512}, {8.0f, 256}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_fDownScaling);
        pkGlow->SetDownScaling(kCase.m_fDownScaling);
        EXPECT_EQ(pkGlow->GetDownScaleWidth(), kCase.m_uiSide);
        EXPECT_EQ(pkGlow->GetDownScaleHeight(), kCase.m_uiSide);
        for (CScreenEffect* pkFilter : {pkGlow->GetDownScaleFilter(), pkGlow->GetGlowBlurFilter(),
                                        pkGlow->GetBlurFilterA(), pkGlow->GetBlurFilterB()}) {
            ASSERT_NE(pkFilter->GetTexture(), nullptr);
            EXPECT_EQ(pkFilter->GetTexture()->GetWidth(), kCase.m_uiSide);
            EXPECT_EQ(pkFilter->GetTexture()->GetHeight(), kCase.m_uiSide);
        }
        // A frame still runs its passes on the new textures.
        StartRecording();
        m_kPasses.clear();
        DrawFrame(nullptr);
        EXPECT_EQ(m_kPasses.size(), 4u);
        StopRecording();
    }
}

TEST_F(SampleGlowTest, ResetAfterADisplayChangeGivesAFreshDisabledGlowOfTheNewSize) {
    Start(800, 600);
    CGlowScreenEffectPtr spOld = Glow();
    spOld->SetEnabled(true);
    ASSERT_TRUE(spOld->IsCreated());
    spOld->SetNumBlurringSetting(4);
    spOld->SetGlowness(0.9f);
    EXPECT_EQ(spOld->GetTexture()->GetWidth(), 800u);

    ASSERT_NE(m_spRenderer->Recreate(1024, 768, 0, m_spRenderer->GetDeviceWindow()), 0u);
    ScreenEffectManager::Get()->Reset();
    CGlowScreenEffect* pkNew = Glow();
    ASSERT_NE(pkNew, nullptr);
    EXPECT_NE(pkNew, spOld);
    EXPECT_EQ(PropertyRegistry::Get().FindObject("GlowScreenEffect"),
              static_cast<CBaseObject*>(pkNew));
    EXPECT_FALSE(pkNew->IsEnabled());
    EXPECT_FALSE(pkNew->IsCreated());
    EXPECT_TRUE(pkNew->IsAvailable());
    EXPECT_EQ(pkNew->GetNumBlurring(), 3u); // the instance's own chain starts again
    EXPECT_EQ(pkNew->GetNumBlurringSetting(), 4u);
    EXPECT_EQ(pkNew->GetGlowness(), 0.9f);
    spOld = nullptr;

    pkNew->SetEnabled(true);
    ASSERT_TRUE(pkNew->IsCreated());
    EXPECT_EQ(pkNew->GetTexture()->GetWidth(), 1024u);
    EXPECT_EQ(pkNew->GetTexture()->GetHeight(), 768u);
    EXPECT_EQ(pkNew->GetRenderTargetGroup()->GetDepthStencilBuffer(),
              m_spRenderer->GetDefaultDepthStencilBuffer());
    EXPECT_EQ(pkNew->GetDownScaleFilter()->GetTexture()->GetWidth(), 256u);
    // The chain ends in the new back buffer.
    StartRecording();
    DrawFrame(nullptr);
    ASSERT_EQ(m_kPasses.size(), 4u);
    EXPECT_EQ(m_kPasses.back().m_pkTarget, m_spRenderer->GetDefaultRenderTargetGroup());
}

TEST_F(SampleGlowTest, TheSceneTextureAtTheBackBufferSizeSharesItsDepth) {
    Start(1024, 768);
    CGlowScreenEffect* pkGlow = Glow();
    ASSERT_TRUE(pkGlow->Create(0, 0));
    EXPECT_EQ(pkGlow->GetWidth(), 1024u);
    EXPECT_EQ(pkGlow->GetHeight(), 768u);
    EXPECT_EQ(pkGlow->GetTexture()->GetWidth(), 1024u);
    EXPECT_EQ(pkGlow->GetTexture()->GetHeight(), 768u);
    EXPECT_EQ(pkGlow->GetRenderTargetGroup()->GetDepthStencilBuffer(),
              m_spRenderer->GetDefaultDepthStencilBuffer());
    // The filters, of another size, have depth buffers of their own or none.
    NiDepthStencilBuffer* pkFilterDepth =
        pkGlow->GetDownScaleFilter()->GetRenderTargetGroup()->GetDepthStencilBuffer();
    ASSERT_NE(pkFilterDepth, nullptr);
    EXPECT_NE(pkFilterDepth, m_spRenderer->GetDefaultDepthStencilBuffer());
    EXPECT_EQ(pkGlow->GetBlurFilterA()->GetRenderTargetGroup()->GetDepthStencilBuffer(), nullptr);
}

TEST_F(SampleGlowTest, TheSampleConfKeepsTheGlowOffAtItsStartValues) {
    Start(800, 600);
    const std::string kPath = JoinPath(GetRootDir(), kSampleConfName);
    ASSERT_EQ(kPath, m_kFolder.PathOf(kSampleConfName));
    CGlowScreenEffect* pkGlow = Glow();
    ASSERT_TRUE(PropertyRegistry::Get().LoadFromIni(kPath.c_str()));
    EXPECT_FALSE(pkGlow->IsEnabled());
    EXPECT_FALSE(pkGlow->IsCreated());
    EXPECT_EQ(pkGlow->GetGlowness(), 0.6f);
    EXPECT_EQ(pkGlow->GetBlendFactor(), 0.5f);
    EXPECT_EQ(pkGlow->GetGaussFactor(), 1.0f);
    EXPECT_EQ(pkGlow->GetDownScaling(), 8.0f);
    EXPECT_EQ(pkGlow->GetNumBlurringSetting(), 3u);
    // Every key of both sections is there (a missing one would read the default text).
    const char* const apcKeys[][2] = {
        {"GlowScreenEffect", "Enable"},      {"GlowScreenEffect", "Glowness"},
        {"GlowScreenEffect", "BlendFactor"}, {"GlowScreenEffect", "GaussFactor"},
        {"GlowScreenEffect", "DownScaling"}, {"GlowScreenEffect", "NumBlurring"},
        {"WorldSetting", "Ground_DL_Enable"}};
    for (const auto& apcKey : apcKeys) {
        char acValue[256] = {};
        GetPrivateProfileStringA(apcKey[0], apcKey[1], "STRING_DEFAULT", acValue, 255,
                                 kPath.c_str());
        EXPECT_STRNE(acValue, "STRING_DEFAULT") << apcKey[0] << " " << apcKey[1];
    }
    // With the glow on the same file turns it off again.
    pkGlow->SetEnabled(true);
    ASSERT_TRUE(pkGlow->IsEnabled());
    ASSERT_TRUE(PropertyRegistry::Get().LoadFromIni(kPath.c_str()));
    EXPECT_FALSE(pkGlow->IsEnabled());
}

// BrightSquare
//   A square of side 3 at (10, 0.8, 0.8), facing a camera that looks along +X (off the
//   centre, so that a picture turned over would show), drawn by the sample flat effect in a
//   warm white.
NiRefPtr<NiTriShape> BrightSquare() {
    NiPoint3* pkVertex = new NiPoint3[4]{NiPoint3(0, -1.5f, -1.5f), NiPoint3(0, -1.5f, 1.5f),
                                         NiPoint3(0, 1.5f, 1.5f), NiPoint3(0, 1.5f, -1.5f)};
    std::uint16_t* pusTriangles = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
    NiRefPtr<NiTriShape> spShape = new NiTriShape(
        new NiTriShapeData(4, pkVertex, nullptr, nullptr, nullptr, 0, 0, 2, pusTriangles));
    spShape->SetTranslate(NiPoint3(10, 0.8f, 0.8f));
    NiColorExtraData* pkColor = new NiColorExtraData(1.0f, 0.95f, 0.7f, 1.0f);
    pkColor->SetName("FlatColor");
    spShape->AddExtraData(pkColor);
    return spShape;
}

// Bounds
//   The first and last columns and rows holding a pixel whose red reaches the limit; -1 when
//   none does.
struct Bounds {
    int m_iLeft = -1;
    int m_iRight = -1;
    int m_iTop = -1;
    int m_iBottom = -1;
};

Bounds BrightBounds(const d3d9test::RgbaImage& kImage, std::uint8_t ucRed) {
    Bounds kBounds;
    for (std::uint32_t uiY = 0; uiY < kImage.Height; uiY++) {
        for (std::uint32_t uiX = 0; uiX < kImage.Width; uiX++) {
            if (kImage.At(uiX, uiY)[0] < ucRed) {
                continue;
            }
            const int iX = static_cast<int>(uiX);
            const int iY = static_cast<int>(uiY);
            kBounds.m_iLeft = kBounds.m_iLeft < 0 ? iX : std::min(kBounds.m_iLeft, iX);
            kBounds.m_iRight = std::max(kBounds.m_iRight, iX);
            kBounds.m_iTop = kBounds.m_iTop < 0 ? iY : kBounds.m_iTop;
            kBounds.m_iBottom = iY;
        }
    }
    return kBounds;
}

// A 256 x 256 frame of a bright square over a dark blue background with the glow on, set as
// two loads of a ".conf" file set it: the first stores DownScaling and makes the glow (256
// filters), the second, on the made glow, brings the filters down to 64 x 64 and the Gaussian
// (sigma 2) to their texels; the five-pass chain, at full strength and blend. The composite
// adds the blurred scene over the scene: the background doubles, the square stays white where
// the same frame without the glow has it, and around it the glow spreads past its edge, fading
// over some fifteen pixels.
TEST_F(SampleGlowTest, AFrameThroughTheManagerGlowsPastABrightObjectsEdge) {
    Start(256, 256);
    m_spRoot = new NiNode;
    NiRefPtr<NiTriShape> spSquare = BrightSquare();
    m_spRoot->AttachChild(spSquare);
    ASSERT_TRUE(NiShaderFactory::AttachShaderByNameToGeometry(spSquare, "SampleEffectFlat", kBest));
    m_spRoot->Update(0.0f);
    m_spRoot->UpdateProperties();
    m_spRoot->UpdateEffects();
    m_spRenderer->SetBackgroundColor(NiColor(0.1f, 0.1f, 0.4f));

    // Without the glow: the scene straight into the back buffer.
    d3d9test::RgbaImage kPlain;
    DrawFrame(m_spRoot, &kPlain);
    ASSERT_EQ(kPlain.Width, 256u);
    const Bounds kSquare = BrightBounds(kPlain, 200);
    ASSERT_GE(kSquare.m_iLeft, 0);
    ASSERT_GE(kSquare.m_iTop, 0);

    ASSERT_TRUE(m_kFolder.WriteFile("Glow.conf", "[GlowScreenEffect]\r\nEnable=TRUE\r\n"
                                                 "DownScaling=6\r\nGaussFactor=2.0\r\n"
                                                 "NumBlurring=4\r\nGlowness=1.0\r\n"
                                                 "BlendFactor=1.0\r\n"));
    const std::string kPath = m_kFolder.PathOf("Glow.conf");
    CGlowScreenEffect* pkGlow = Glow();
    ASSERT_TRUE(PropertyRegistry::Get().LoadFromIni(kPath.c_str()));
    ASSERT_TRUE(pkGlow->IsCreated());
    EXPECT_EQ(pkGlow->GetDownScaleWidth(), 256u);
    ASSERT_TRUE(PropertyRegistry::Get().LoadFromIni(kPath.c_str()));
    EXPECT_EQ(pkGlow->GetDownScaleWidth(), 64u);
    EXPECT_EQ(pkGlow->GetNumBlurring(), 4u);

    d3d9test::RgbaImage kImage;
    DrawFrame(m_spRoot, &kImage);
    ASSERT_EQ(kImage.Width, 256u);
    ASSERT_EQ(kImage.Height, 256u);

    // The square where it was, white.
    const auto uiMiddleX = static_cast<std::uint32_t>(kSquare.m_iLeft + kSquare.m_iRight) / 2;
    const auto uiMiddleY = static_cast<std::uint32_t>(kSquare.m_iTop + kSquare.m_iBottom) / 2;
    const auto uiRight = static_cast<std::uint32_t>(kSquare.m_iRight);
    const std::uint8_t* pucCentre = kImage.At(uiMiddleX, uiMiddleY);
    EXPECT_EQ(pucCentre[0], 255);
    EXPECT_GE(pucCentre[1], 250);
    const Bounds kGlowing = BrightBounds(kImage, 250);
    EXPECT_NEAR(kGlowing.m_iLeft, kSquare.m_iLeft, 2);
    EXPECT_NEAR(kGlowing.m_iRight, kSquare.m_iRight, 2);
    EXPECT_NEAR(kGlowing.m_iTop, kSquare.m_iTop, 2);
    EXPECT_NEAR(kGlowing.m_iBottom, kSquare.m_iBottom, 2);
    // The far corner: the background (25, 25, 102) twice.
    const std::uint8_t* pucCorner = kImage.At(252, 252);
    EXPECT_NEAR(pucCorner[0], 50, 3);
    EXPECT_NEAR(pucCorner[2], 204, 3);
    EXPECT_NEAR(kPlain.At(252, 252)[0], 25, 2);
    // Past the right edge the glow fades: brighter near the edge than further out, and both
    // above the doubled background.
    const std::uint8_t* pucNear = kImage.At(uiRight + 4, uiMiddleY);
    const std::uint8_t* pucFar = kImage.At(uiRight + 12, uiMiddleY);
    EXPECT_GT(pucNear[0], pucFar[0] + 40);
    EXPECT_GT(pucFar[0], pucCorner[0] + 10);
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "glow"));
}

} // namespace
