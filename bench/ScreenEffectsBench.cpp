// The glow screen effect's frame at 1024 x 768 on the headless device (OpenGL on llvmpipe),
// through the screen-effect manager as every framework draws it: the back buffer begun, the
// manager's BeginFrame (the scene goes into the glow's texture), a bright square drawn by the
// sample flat effect, ApplyAll (the blur chain of the NumBlurring setting and the composite
// into the back buffer), the frame ended, shown and finished (glFinish). One benchmark per
// NumBlurring 0 to 4 (0 to 2 run the two-pass chain, 3 the three-pass one, 4 the five-pass
// one), on the sample data's glow shaders and the default 256 x 256 filters; the first frame
// of each is drawn before the timing, and the allocations of the timed frames are counted,
// those of the whole frame and those made inside ApplyAll (goal: none). Beside them the same
// frame with the glow off.

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <cstdint>
#include <string>

#include "engine-ext/CGlowScreenEffect.h"
#include "engine-ext/ScreenEffectManager.h"
#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/image/NiImageConverter.h"
#include "engine/core/object/NiColorExtraData.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiDrawScene.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/renderer/dx9/NiDX9DisplayFormatInfo.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9RendererLibrary.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/renderer/shader/NiD3DShaderFactory.h"
#include "engine/shaders/effect/NiD3DXEffectFactory.h"
#include "engine/shaders/effect/NiD3DXEffectShaderLib.h"
#include "platform/system/ClientPath.h"
#include "testkit/AllocationCounter.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleShaders.h"

namespace {

constexpr std::uint32_t kWidth = 1024;
constexpr std::uint32_t kHeight = 768;

// The engine, the renderer, the sample shader folder's effect library in the factory, the
// manager's glow enabled and the scene, made once for every benchmark.
struct Setting {
    TempFolder m_kFolder;
    NiDX9RendererPtr m_spRenderer;
    NiRefPtr<NiNode> m_spScene;
    NiRefPtr<NiCamera> m_spCamera;
    NiVisibleArray m_kVisible;
    NiFrustumPlaneSet m_kCuller{&m_kVisible};
    CGlowScreenEffect* m_pkGlow = nullptr;
    std::string m_kError;
    std::uint64_t m_uiApplyAllocations = 0; // made inside ApplyAll, over all frames

    Setting() {
        NiInit();
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
        static int s_iWindow = 0;
        m_spRenderer = NiDX9Renderer::Create(
            kWidth, kHeight, 0, &s_iWindow, &s_iWindow, 0, NiDX9Renderer::DEVDESC_PURE,
            NiDX9DisplayFormatInfo::FrameBufferIndexOfFormat(D3DFMT_X8R8G8B8));
        if (!m_spRenderer || !m_kFolder.IsValid() || !SetClientFolder(m_kFolder.Path().c_str()) ||
            !WriteSampleShaders(m_kFolder.Path(), m_kError)) {
            m_kError = "no renderer or sample shader folder " + m_kError;
            return;
        }
        NiD3DXEffectFactory::SetRenderer(m_spRenderer);
        std::string kShaders = "shader\\";
        char* apcFolders[] = {kShaders.data()};
        NiD3DXEffectShaderLib* pkLibrary =
            NiD3DXEffectShaderLib::LoadD3DXEffectFiles(m_spRenderer, 1, apcFolders, true);
        NiD3DShaderFactory* pkFactory = NiD3DShaderFactory::GetD3DShaderFactory();
        if (!pkLibrary || !pkFactory) {
            m_kError = "the sample effect files did not load";
            return;
        }
        pkFactory->InsertLibrary(pkLibrary);

        m_pkGlow = static_cast<CGlowScreenEffect*>(ScreenEffectManager::Get()->GetEffectAt(0));
        m_pkGlow->SetEnabled(true);
        if (!m_pkGlow->IsCreated()) {
            m_kError = "the glow was not made";
            return;
        }

        // A bright square over a quarter of the view.
        NiPoint3* pkVertex = new NiPoint3[4]{NiPoint3(0, -2, -2), NiPoint3(0, -2, 2),
                                             NiPoint3(0, 2, 2), NiPoint3(0, 2, -2)};
        std::uint16_t* pusTriangles = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
        NiRefPtr<NiTriShape> spSquare = new NiTriShape(
            new NiTriShapeData(4, pkVertex, nullptr, nullptr, nullptr, 0, 0, 2, pusTriangles));
        spSquare->SetTranslate(NiPoint3(10, 0, 0));
        NiColorExtraData* pkColor = new NiColorExtraData(1.0f, 0.95f, 0.7f, 1.0f);
        pkColor->SetName("FlatColor");
        spSquare->AddExtraData(pkColor);
        if (!NiShaderFactory::AttachShaderByNameToGeometry(spSquare, "SampleEffectFlat",
                                                           0xFFFFFFFF)) {
            m_kError = "the flat sample effect was not found";
            return;
        }
        m_spScene = new NiNode;
        m_spScene->AttachChild(spSquare);
        m_spScene->Update(0.0f);
        m_spScene->UpdateProperties();
        m_spScene->UpdateEffects();
        m_spCamera = new NiCamera;
        m_spCamera->SetViewFrustum(NiFrustum(-0.5f, 0.5f, 0.375f, -0.375f, 1.0f, 100.0f));
        m_spCamera->Update(0.0f);
        m_spRenderer->SetBackgroundColor(NiColor(0.1f, 0.1f, 0.4f));
    }

    // ~Setting
    //   The effects and the libraries go while the renderer and the shader constants they
    //   release are still there (this ends before the constant store, which the load made).
    ~Setting() {
        ScreenEffectManager::Destroy();
        m_spScene = nullptr;
        if (NiD3DShaderFactory* pkFactory = NiD3DShaderFactory::GetD3DShaderFactory()) {
            pkFactory->RemoveAllLibraries();
        }
        m_spRenderer = nullptr;
    }

    Setting(const Setting&) = delete;
    Setting& operator=(const Setting&) = delete;

    // Frame
    //   One frame through the manager, finished; false when a step fails.
    bool Frame() {
        ScreenEffectManager* pkManager = ScreenEffectManager::Get();
        if (!m_spRenderer->BeginFrame() ||
            !m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL)) {
            return false;
        }
        pkManager->BeginFrame();
        NiDrawScene(m_spCamera, m_spScene, m_kCuller);
        const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
        pkManager->ApplyAll();
        m_uiApplyAllocations += AllocationCounter::GetAllocationCount() - uiBefore;
        const bool bEnded = m_spRenderer->EndUsingRenderTargetGroup() && m_spRenderer->EndFrame() &&
                            m_spRenderer->DisplayFrame();
        glFinish();
        return bEnded;
    }
};

Setting& GetSetting() {
    static Setting s_kSetting;
    return s_kSetting;
}

// RunFrames
//   The timed frames after a first one, with their allocations counted.
void RunFrames(benchmark::State& kState, Setting& kSetting) {
    if (!kSetting.Frame()) {
        kState.SkipWithError("the first frame failed");
        return;
    }
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    const std::uint64_t uiApplyBefore = kSetting.m_uiApplyAllocations;
    for (auto _ : kState) {
        if (!kSetting.Frame()) {
            kState.SkipWithError("a frame failed");
            break;
        }
    }
    kState.counters["allocations_per_frame"] =
        static_cast<double>(AllocationCounter::GetAllocationCount() - uiBefore) /
        static_cast<double>(kState.iterations());
    kState.counters["apply_allocations_per_frame"] =
        static_cast<double>(kSetting.m_uiApplyAllocations - uiApplyBefore) /
        static_cast<double>(kState.iterations());
}

void BM_GlowFrame(benchmark::State& kState) {
    Setting& kSetting = GetSetting();
    if (!kSetting.m_kError.empty()) {
        kState.SkipWithError(kSetting.m_kError.c_str());
        return;
    }
    kSetting.m_pkGlow->SetEnabled(true);
    kSetting.m_pkGlow->SetNumBlurringSetting(static_cast<std::uint32_t>(kState.range(0)));
    RunFrames(kState, kSetting);
}
BENCHMARK(BM_GlowFrame)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The same frame with the glow off, the scene straight into the back buffer: what the glow
// adds is the difference.
void BM_FrameWithoutGlow(benchmark::State& kState) {
    Setting& kSetting = GetSetting();
    if (!kSetting.m_kError.empty()) {
        kState.SkipWithError(kSetting.m_kError.c_str());
        return;
    }
    kSetting.m_pkGlow->SetEnabled(false);
    RunFrames(kState, kSetting);
}
BENCHMARK(BM_FrameWithoutGlow)->Unit(benchmark::kMillisecond);

} // namespace
