// The binary shaders' measured paths. A draw's shader work: UpdatePipeline choosing the
// textures of a pass of four stages (base and dark map, a decal, a projected light) with their
// sampler states from the maps, then the pass's programs and its 8-entry constant map, after a
// warm-up of 100 draws, with the heap allocations per draw counted (goal: under 3 us, none).
// And LoadFromFile of a stored shader of two implementations, the file opened each time
// (goal: under 50 us).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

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
#include "engine/renderer/shader/NiD3DPass.h"
#include "engine/renderer/shader/NiD3DShaderProgram.h"
#include "engine/renderer/shader/NiD3DTextureStage.h"
#include "engine/renderer/shader/NiDX9ShaderConstantMap.h"
#include "engine/shaders/nsb/NSBRenderStates.h"
#include "engine/shaders/nsb/NSBShader.h"
#include "engine/shaders/nsb/NiBinaryShader.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/AllocationCounter.h"
#include "testkit/TempFolder.h"

namespace {

// Sizes the warm-up loop in BM_BinaryShaderDraw and nothing else. The measured loop runs one draw
// per iteration, so the reported time is per draw and does not scale with this number.
constexpr std::uint32_t kDrawsPerFrame = 100;

// Makes a new 16x16 texture on each call, so the base map, dark map, decal and light of a
// DrawScene refer to four different textures rather than sharing one.
NiRefPtr<NiSourceTexture> Texture() {
    NiPixelDataPtr spPixels = new NiPixelData(16, 16, NiPixelFormat::BGRA32, 1);
    NiTexture::FormatPrefs kPrefs(NiTexture::FormatPrefs::PIX_DEFAULT,
                                  NiTexture::FormatPrefs::ALPHA_DEFAULT,
                                  NiTexture::FormatPrefs::MIP_NO);
    return NiSourceTexture::CreateFromPixelData(spPixels, kPrefs);
}

// StartRenderer
//   The engine and a renderer, once for the program.
NiDX9Renderer* StartRenderer() {
    // The static's initialiser runs on the first call, and later calls return the same pointer.
    // The static keeps the reference, so callers get a raw pointer they must not release. If
    // Create gives null, that null is kept and returned to later callers as well, which is why
    // DrawScene tests for it.
    static NiDX9RendererPtr s_spRenderer = [] {
        NiCoreLibraryStartup();
        NiDX9RendererInit();
        // Its address is passed to Create in both window arguments. Being static, it keeps that
        // address valid after the lambda has returned.
        static int s_iWindow = 0;
        return NiDX9Renderer::Create(800, 600, 0, &s_iWindow, &s_iWindow, 0,
                                     NiDX9Renderer::DEVDESC_PURE, 0, 0, 0, 0, 0, 1, 0);
    }();
    return s_spRenderer;
}

// The geometry with its textures and effects, and a binary shader of one pass over them.
class DrawScene {
public:
    explicit DrawScene(NiDX9Renderer* pkRenderer) : m_pkRenderer(pkRenderer) {
        // Without a renderer the members stay null and m_bReady stays false. The caller must test
        // m_bReady before calling Draw, which dereferences the shader unchecked.
        if (!m_pkRenderer) {
            return;
        }
        // A unit square in the z = 0 plane. The index list below cuts it into the triangles 0,1,2
        // and 0,2,3, which share the diagonal from vertex 0 to vertex 2.
        NiPoint3* pkVertex = new NiPoint3[4]{NiPoint3(0, 0, 0), NiPoint3(1, 0, 0),
                                             NiPoint3(1, 1, 0), NiPoint3(0, 1, 0)};
        // Two UV sets for four vertices make 8 entries, all zero. The second set has to exist
        // because the base map below is created with index 1, while the dark map and the decal use
        // 0.
        NiPoint2* pkUV = new NiPoint2[8]{};
        std::uint16_t* pusTriangles = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
        m_spGeometry = new NiTriShape(
            new NiTriShapeData(4, pkVertex, nullptr, nullptr, pkUV, 2, 0, 2, pusTriangles));

        NiTexturingProperty* pkTexturing = new NiTexturingProperty;
        pkTexturing->SetBaseMap(new NiTexturingProperty::Map(Texture(), 1));
        // Clamping and nearest filtering are given for this map alone, so the sampler states taken
        // from the maps are not the same for all the stages.
        pkTexturing->SetDarkMap(new NiTexturingProperty::Map(Texture(), 0,
                                                             NiTexturingProperty::CLAMP_S_CLAMP_T,
                                                             NiTexturingProperty::FILTER_NEAREST));
        pkTexturing->SetDecalMap(0, new NiTexturingProperty::Map(Texture(), 0));
        m_spState = new NiPropertyState;
        m_spState->SetProperty(pkTexturing);
        m_spEffects = new NiDynamicEffectState;
        m_spLight = new NiTextureEffect;
        m_spLight->SetTextureType(NiTextureEffect::PROJECTED_LIGHT);
        m_spLight->SetEffectTexture(Texture());
        m_spLight->Update(0.0f);
        m_spEffects->AddEffect(m_spLight);
        // Encloses the square: its corners lie about 0.71 from the centre (0.5, 0.5, 0), inside
        // the radius of 1.
        m_kBound.SetCenterAndRadius(NiPoint3(0.5f, 0.5f, 0.0f), 1.0f);
        m_bReady = MakeShader();
    }

    // The body runs before the members are destroyed, so the shader is released first, while the
    // buffer data, transform and bound passed to it in Draw still exist. Left to the language,
    // m_kBuffData would go before the shader, as it is declared after it.
    ~DrawScene() {
        m_spShader = nullptr;
        m_spLight = nullptr;
        m_spEffects = nullptr;
        m_spState = nullptr;
        m_spGeometry = nullptr;
    }

    DrawScene(const DrawScene&) = delete;
    DrawScene& operator=(const DrawScene&) = delete;

    // Draw
    //   One draw's shader work up to the draw call; false when something failed.
    bool Draw() {
        // UpdatePipeline reports success as 0, and FirstPass must give 1, the number of passes
        // MakeShader inserted. The || keeps this order: FirstPass is not reached when
        // UpdatePipeline fails, and the programs are set up after both have succeeded.
        if (m_spShader->UpdatePipeline(m_spGeometry, nullptr, &m_kBuffData, m_spState, m_spEffects,
                                       m_kWorld, m_kBound) != 0 ||
            m_spShader->FirstPass() != 1) {
            return false;
        }
        m_spShader->SetupShaderPrograms(m_spGeometry, nullptr, nullptr, &m_kBuffData, m_spState,
                                        m_spEffects, m_kWorld, m_kBound);
        return true;
    }

    bool m_bReady = false;

private:
    // MakeShader
    //   One pass: base map on its UV set, dark map, decal 0 and the projected light with its
    //   projection, each stage's address modes and filters from its map; a vertex program fed
    //   by 8 constants.
    bool MakeShader() {
        // Two result conventions meet in this method: SetStage, AddPredefinedEntry and AddEntry
        // return 0 for success, while Initialize returns true. Any failure returns false, which
        // ends up in m_bReady.
        m_spShader = new NiBinaryShader;
        NiRefPtr<NiD3DPass> spPass = NiD3DPass::CreateNewPass();
        if (!spPass) {
            return false;
        }
        m_spShader->InsertPass(0, spPass);
        // Both arrays are indexed by stage: 0 base map, 1 dark map, 2 decal, 3 projected light.
        // The light's stage is the one with a non-zero selector. An entry moved in one array must
        // move in the other too.
        const std::uint32_t auiFlags[] = {0x10200000, 0x00300000, 0x01000000, 0x10000000};
        const std::uint16_t ausSelectors[] = {0, 0, 0, 0x0700};
        for (std::uint32_t ui = 0; ui < 4; ui++) {
            NiRefPtr<NiD3DTextureStage> spStage = NiD3DTextureStage::CreateNewStage();
            spStage->SetStage(ui);
            spStage->SetTextureFlags(auiFlags[ui]);
            spStage->SetObjTextureFlags(ausSelectors[ui]);
            for (std::uint32_t uiSlot : {0u, 1u, 4u, 5u, 6u}) {
                spStage->SetSamplerState(uiSlot, 0x7FFFFFFF, false, true);
            }
            if (spPass->SetStage(ui, spStage) != 0) {
                return false;
            }
        }
        NiRefPtr<NiDX9ShaderConstantMap> spMap = new NiDX9ShaderConstantMap(m_pkRenderer);
        const char* apcKeys[] = {"WorldViewProj",   "World",  "InvView",     "TexTransformBase",
                                 "MaterialDiffuse", "EyePos", "AmbientLight"};
        // Each predefined entry is placed 4 registers after the one before: the seven keys start
        // at 0, 4, 8 and so on up to 24. The loop leaves uiRegister at 28, where Tint follows as
        // the eighth entry.
        std::uint32_t uiRegister = 0;
        for (const char* pcKey : apcKeys) {
            if (spMap->AddPredefinedEntry(pcKey, 0, uiRegister, nullptr) != 0) {
                return false;
            }
            uiRegister += 4;
        }
        const float afTint[4] = {1.0f, 0.5f, 0.25f, 1.0f};
        if (spMap->AddEntry("Tint", 0x10000007, 0, uiRegister, 1, nullptr, sizeof(afTint),
                            sizeof(afTint), afTint, true) != 0) {
            return false;
        }
        spPass->SetVertexConstantMap(spMap);
        spPass->SetVertexShader(new NiD3DVertexShader(m_pkRenderer));
        // Comes last, once the pass has its four stages, its constant map and its vertex shader.
        return m_spShader->Initialize(m_pkRenderer);
    }

    // Not owned: the static in StartRenderer holds the reference and outlives the scene.
    NiDX9Renderer* m_pkRenderer;
    NiRefPtr<NiTriShape> m_spGeometry;
    NiRefPtr<NiPropertyState> m_spState;
    NiRefPtr<NiDynamicEffectState> m_spEffects;
    NiRefPtr<NiTextureEffect> m_spLight;
    NiRefPtr<NiBinaryShader> m_spShader;
    NiDX9GeometryBufferData m_kBuffData;
    NiTransform m_kWorld;
    NiBound m_kBound;
};

void BM_BinaryShaderDraw(benchmark::State& kState) {
    DrawScene kScene(StartRenderer());
    if (!kScene.m_bReady) {
        kState.SkipWithError("the renderer or the shader could not be made");
        return;
    }
    // A warm-up frame fills the pools and caches.
    for (std::uint32_t ui = 0; ui < kDrawsPerFrame; ui++) {
        // The result is ignored here; the measured loop checks its own draws.
        kScene.Draw();
    }
    // Read after the warm-up, so allocations made while building the scene and filling the caches
    // are not counted.
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    for (auto _ : kState) {
        if (!kScene.Draw()) {
            kState.SkipWithError("a draw failed");
            return;
        }
    }
    const std::uint64_t uiMade = AllocationCounter::GetAllocationCount() - uiBefore;
    kState.counters["allocs_per_draw"] =
        static_cast<double>(uiMade) / static_cast<double>(kState.iterations());
}
BENCHMARK(BM_BinaryShaderDraw);

// AddStages
//   Two texture stages of the pass: the base map, the dark map modulating it, each with its
//   operations and the map's filters.
void AddStages(NSBPass* pkPass) {
    // The same flags as the first two stages in DrawScene::MakeShader.
    const std::uint32_t auiFlags[] = {0x10200000, 0x00300000};
    for (std::uint32_t ui = 0; ui < 2; ui++) {
        NSBTextureStage* pkStage = pkPass->GetStage(ui, true);
        pkStage->SetName(ui == 0 ? "Base" : "Dark");
        pkStage->SetTextureFlags(auiFlags[ui]);
        NSBStateGroup* pkStates = pkStage->GetTextureStageGroup();
        // Stage 0 passes its texture through, so its second argument has no effect. Stage 1
        // multiplies its texture by CURRENT, the result of stage 0, which gives base times dark.
        pkStates->SetState(0, ui == 0 ? 1 : 3, false); // COLOROP: SELECTARG1, MODULATE
        pkStates->SetState(2, 5, false);               // COLORARG1: TEXTURE
        pkStates->SetState(3, 0, false);               // COLORARG2: CURRENT
        for (std::uint32_t uiSampler : {4u, 5u, 6u}) {
            pkStage->GetSamplerStageGroup()->SetState(uiSampler, NSBTextureStage::NO_VALUE, false,
                                                      true);
        }
    }
}

// AddStates
//   The blending render states of an implementation.
void AddStates(NSBStateGroup* pkGroup) {
    const char* aapcStates[][2] = {{"SRCBLEND", "SRCALPHA"},
                                   {"DESTBLEND", "INVSRCALPHA"},
                                   {"CULLMODE", "NONE"},
                                   {"ZFUNC", "LESSEQUAL"}};
    for (const auto& apcState : aapcStates) {
        // The state is looked up first because a value's name is resolved for a given state, as
        // "NONE" is for CULLMODE.
        const std::uint32_t uiState = NSBRenderStates::LookupRenderState(apcState[0]);
        std::uint32_t uiValue = 0;
        NSBRenderStates::LookupRenderStateValue(uiState, apcState[1], uiValue);
        pkGroup->SetState(uiState, uiValue, true);
    }
    // Set by number, not through the value lookup. It switches on the blending that the SRCBLEND
    // and DESTBLEND factors above describe.
    pkGroup->SetState(NSBRenderStates::LookupRenderState("ALPHABLENDENABLE"), 1, true);
}

// StoredShader
//   A shader as the compiler makes one: attributes, a packing definition, an implementation
//   with vertex and pixel programs and their constant maps, and a fixed-function fallback.
NSBShaderPtr StoredShader() {
    NSBShaderPtr spShader = new NSBShader;
    spShader->SetName("GlossySkin");
    spShader->SetDescription("A glossy skin with a fixed-function fallback");
    const float afColor[4] = {1.0f, 0.9f, 0.8f, 1.0f};
    spShader->GetAttributeTable()->AddAttribDesc_ColorA("Tint", "The skin's tint", false, afColor);
    spShader->GetAttributeTable()->AddAttribDesc_Float("Gloss", "Shininess", false, 8, 1, 64);
    spShader->GetGlobalAttributeTable()->AddAttribDesc_UnsignedInt("Frame", "", true, 0, 0, 1000);
    // The name links the two: the "Programs" implementation refers to this definition by the same
    // string in SetPackingDef below.
    NSBPackingDef* pkDef = spShader->GetPackingDef("Skin", true);
    pkDef->AddPackingEntry(0, 0, 0, 2, 0, 14, 0);
    pkDef->AddPackingEntry(0, 3, 3, 2, 0, 14, 0);
    pkDef->AddPackingEntry(0, 7, 5, 1, 0, 14, 0);

    NSBImplementation* pkHigh = spShader->GetImplementation("Programs", true, 0);
    pkHigh->SetDesc("Vertex and pixel programs");
    pkHigh->GetRequirements()->SetVSVersion(0xFFFE0200);
    pkHigh->GetRequirements()->SetPSVersion(0xFFFF0200);
    pkHigh->SetPackingDef("Skin");
    AddStates(pkHigh->GetRenderStateGroup());
    NSBPass* pkPass = pkHigh->GetPass(0, true);
    pkPass->SetVertexShaderProgramFileDX9("GlossySkin.vsh");
    pkPass->SetPixelShaderProgramFileDX9("GlossySkin.psh");
    NSBConstantMap* pkVertex = pkPass->GetVertexConstantMap();
    const char* apcDefined[] = {"WorldViewProj", "World", "InvView", "EyePos", "LightPosWS"};
    // The five defined constants start at registers 0, 4, 8, 12 and 16, so Tint lands on 20.
    std::uint32_t uiRegister = 0;
    for (const char* pcKey : apcDefined) {
        pkVertex->AddEntry(pcKey, 0x20000000, 0, uiRegister, 4, nullptr, 0, 0, nullptr, false);
        uiRegister += 4;
    }
    pkVertex->AddEntry("Tint", 0x3000000A, 0, uiRegister, 1, nullptr, 16, 4, afColor, true);
    pkPass->GetPixelConstantMap()->AddEntry("Gloss", 0x30000004, 0, 0, 1, nullptr, 4, 4, afColor,
                                            true);
    AddStages(pkPass);

    // Has no programs or constant maps, just render states and two stages. It must still hold
    // content, because BM_LoadFromFile expects exactly two non-empty implementations.
    NSBImplementation* pkFallback = spShader->GetImplementation("FixedFunction", true, 1);
    pkFallback->SetDesc("Two texture stages");
    AddStates(pkFallback->GetRenderStateGroup());
    AddStages(pkFallback->GetPass(0, true));
    return spShader;
}

void BM_LoadFromFile(benchmark::State& kState) {
    // Called for its start-up work; the returned renderer is not needed here.
    StartRenderer();
    // Lives until the function returns, so the file stays in place for all the iterations.
    TempFolder kFolder;
    const std::string kPath = kFolder.PathOf("GlossySkin.nsb");
    if (!kFolder.IsValid() || !StoredShader()->SaveToFile(kPath.c_str(), false)) {
        kState.SkipWithError("the shader file could not be written");
        return;
    }
    for (auto _ : kState) {
        // A new shader per iteration, so each load fills an empty object. Its construction, the
        // check and its release at the end of the loop body are part of the measured time.
        NSBShaderPtr spShader = new NSBShader;
        if (!spShader->LoadFromFile(kPath.c_str()) ||
            spShader->GetNonEmptyImplementationCount() != 2) {
            kState.SkipWithError("the shader file did not load");
            return;
        }
        benchmark::DoNotOptimize(spShader);
    }
}
BENCHMARK(BM_LoadFromFile);

} // namespace
