// The default shader's per-draw work: rebuilding the passes of a geometry with base, dark and
// detail maps lit by two projected lights, and uploading an 8-entry constant map, as every draw
// of such a geometry does. Frames of 100 draws, the effect lists reset at each frame's start.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "testkit/AllocationCounter.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/math/NiBound.h"
#include "engine/core/math/NiTransform.h"
#include "engine/core/scene/NiDynamicEffectState.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/core/scene/NiTextureEffect.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9RendererLibrary.h"
#include "engine/renderer/shader/NiD3DDefaultShader.h"
#include "engine/renderer/shader/NiD3DShaderProgram.h"
#include "engine/renderer/shader/NiDX9ShaderConstantMap.h"
#include "engine/startup/NiCoreLibrary.h"

namespace {

// Sets both the length of the warm-up and how often the timed loop calls NewFrame.
constexpr std::uint32_t kDrawsPerFrame = 100;

// Each call makes a new 16 x 16 texture with one mip level, so the three maps and the two lights
// have five separate textures.
NiRefPtr<NiSourceTexture> Texture() {
    NiPixelDataPtr spPixels = new NiPixelData(16, 16, NiPixelFormat::BGRA32, 1);
    NiTexture::FormatPrefs kPrefs(NiTexture::FormatPrefs::PIX_DEFAULT,
                                  NiTexture::FormatPrefs::ALPHA_DEFAULT,
                                  NiTexture::FormatPrefs::MIP_NO);
    return NiSourceTexture::CreateFromPixelData(spPixels, kPrefs);
}

// The renderer, the geometry with its properties and effects, the program and its map.
class BenchScene {
public:
    // Makes the scene once, so that Draw only does per-draw work. Each failed step returns early,
    // and m_bReady turns true only on the last line.
    BenchScene() {
        NiCoreLibraryStartup();
        NiDX9RendererInit();
        static int s_iWindow = 0;
        m_spRenderer = NiDX9Renderer::Create(800, 600, 0, &s_iWindow, &s_iWindow, 0,
                                             NiDX9Renderer::DEVDESC_PURE, 0, 0, 0, 0, 0, 1, 0);
        // Checking the default shader here lets Draw and NewFrame use it without a null check.
        if (!m_spRenderer || !m_spRenderer->GetDefaultShader()) {
            return;
        }
        NiPoint3* pkVertex = new NiPoint3[4]{NiPoint3(0, 0, 0), NiPoint3(1, 0, 0),
                                             NiPoint3(1, 1, 0), NiPoint3(0, 1, 0)};
        // Two UV sets for four vertices make 8 entries, all zero. The dark map reads set 1, the
        // base and detail maps set 0.
        NiPoint2* pkUV = new NiPoint2[8]{};
        // Two triangles, 0-1-2 and 0-2-3, share the diagonal of the unit square.
        std::uint16_t* pusTriangles = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
        m_spGeometry = new NiTriShape(
            new NiTriShapeData(4, pkVertex, nullptr, nullptr, pkUV, 2, 0, 2, pusTriangles));

        NiTexturingProperty* pkTexturing = new NiTexturingProperty;
        pkTexturing->SetBaseMap(new NiTexturingProperty::Map(Texture(), 0));
        pkTexturing->SetDarkMap(new NiTexturingProperty::Map(Texture(), 1));
        pkTexturing->SetDetailMap(new NiTexturingProperty::Map(Texture(), 0));
        m_spState = new NiPropertyState;
        m_spState->SetProperty(pkTexturing);

        m_spEffects = new NiDynamicEffectState;
        for (int i = 0; i < 2; i++) {
            NiRefPtr<NiTextureEffect> spLight = new NiTextureEffect;
            spLight->SetTextureType(NiTextureEffect::PROJECTED_LIGHT);
            spLight->SetEffectTexture(Texture());
            spLight->Update(0.0f);
            m_spEffects->AddEffect(spLight);
            // The vector holds its own reference to each light, so the lights live until the
            // destructor clears it, however the effect state refers to them.
            m_kLights.push_back(spLight);
        }

        m_spProgram = new NiD3DVertexShader(m_spRenderer);
        m_spMap = new NiDX9ShaderConstantMap(m_spRenderer);
        const char* apcKeys[] = {"Proj",
                                 "projection_3",
                                 "WorldViewProjTranspose_3",
                                 "InvWorldViewProjectionTranspose",
                                 "TexTransformGlow_3",
                                 "Diffuse",
                                 "AmbientLight",
                                 "TaylorCos"};
        // Entries start four registers apart: 0, 4, 8 and so on to 28 for the eighth. That leaves
        // room for a full 4 x 4 matrix in each, so no entry overlaps the next.
        std::uint32_t uiRegister = 0;
        for (const char* pcKey : apcKeys) {
            // Zero means success; any other result leaves the scene not ready, so a map with fewer
            // than eight entries is never measured.
            if (m_spMap->AddPredefinedEntry(pcKey, 0, uiRegister, nullptr) != 0) {
                return;
            }
            uiRegister += 4;
        }
        // The sphere is centred on the square. The corners lie about 0.71 from the centre, so a
        // radius of 1 holds the whole geometry.
        m_kBound.SetCenterAndRadius(NiPoint3(0.5f, 0.5f, 0.0f), 1.0f);
        m_bReady = true;
    }

    // The renderer is released last, because the program and the constant map were created with
    // it.
    ~BenchScene() {
        m_spMap = nullptr;
        m_spProgram = nullptr;
        m_kLights.clear();
        m_spEffects = nullptr;
        m_spState = nullptr;
        m_spGeometry = nullptr;
        m_spRenderer = nullptr;
    }

    BenchScene(const BenchScene&) = delete;
    BenchScene& operator=(const BenchScene&) = delete;

    // Draw
    //   One draw's shader work; false when something failed.
    bool Draw() {
        // Every call passes the same geometry, state, effects and transform, so the draws differ
        // only in what the shader has kept from earlier ones. UpdatePipeline returns 0 on success,
        // and a result with no passes also counts as a failed draw.
        NiD3DDefaultShader* pkShader = m_spRenderer->GetDefaultShader();
        if (pkShader->UpdatePipeline(m_spGeometry, nullptr, &m_kBuffData, m_spState, m_spEffects,
                                     m_kWorld, m_kBound) != 0) {
            return false;
        }
        m_spMap->SetShaderConstants(m_spProgram, m_spGeometry, nullptr, nullptr, &m_kBuffData,
                                    m_spState, m_spEffects, m_kWorld, m_kBound, 0, false);
        return pkShader->GetPassCount() > 0;
    }

    // Has to run at the start of each frame's draws, as the warm-up and the timed loop both do.
    void NewFrame() { m_spRenderer->GetDefaultShader()->ResetTextureEffects(); }

    bool m_bReady = false;

private:
    NiRefPtr<NiDX9Renderer> m_spRenderer;
    NiRefPtr<NiTriShape> m_spGeometry;
    NiRefPtr<NiPropertyState> m_spState;
    NiRefPtr<NiDynamicEffectState> m_spEffects;
    std::vector<NiRefPtr<NiTextureEffect>> m_kLights;
    NiRefPtr<NiD3DVertexShader> m_spProgram;
    NiRefPtr<NiDX9ShaderConstantMap> m_spMap;
    NiDX9GeometryBufferData m_kBuffData;
    NiTransform m_kWorld;
    NiBound m_kBound;
};

void BM_DefaultShaderDraw(benchmark::State& kState) {
    BenchScene kScene;
    if (!kScene.m_bReady) {
        kState.SkipWithError("the renderer or the scene could not be made");
        return;
    }
    // A warm-up frame fills the pools.
    kScene.NewFrame();
    // The results are ignored here; the timed loop makes the same draws and checks each one.
    for (std::uint32_t ui = 0; ui < kDrawsPerFrame; ui++) {
        kScene.Draw();
    }
    // Read after the warm-up, so allocations made while the scene is built or first drawn are left
    // out.
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    std::uint32_t uiDraw = 0;
    for (auto _ : kState) {
        // The counter is tested before it goes up, so draws 0, 100, 200 and so on start a frame. A
        // run of 250 draws therefore resets three times, and that cost is spread over the draws.
        if (uiDraw++ % kDrawsPerFrame == 0) {
            kScene.NewFrame();
        }
        if (!kScene.Draw()) {
            // After SkipWithError the loop has to be left at once, and the return also skips the
            // counter below.
            kState.SkipWithError("a draw failed");
            return;
        }
    }
    const std::uint64_t uiMade = AllocationCounter::GetAllocationCount() - uiBefore;
    kState.counters["allocs_per_draw"] =
        static_cast<double>(uiMade) / static_cast<double>(kState.iterations());
}
BENCHMARK(BM_DefaultShaderDraw);

} // namespace
