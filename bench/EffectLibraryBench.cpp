// The effect-file library's measured paths:
// - the parameter setting of one pass of a technique of ten parameters (three predefined
//   matrices, the time, two attributes from extra data, a global constant, a directional
//   light's direction and colour, the base map), with the effect's device calls going to a
//   recording state manager: the shader's SetupTransformations and the pass's CommitChanges
//   (goal: under 5 us), and SetupTransformations alone;
// - the load of the sample data's shader folder into a library (the sample effect files
//   compiled for the device);
// - a frame of a technique whose texture file went missing after the file was read: every
//   frame tries the load again, one file open a frame (counted).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/math/NiBound.h"
#include "engine/core/math/NiTransform.h"
#include "engine/core/object/NiColorExtraData.h"
#include "engine/core/object/NiFloatExtraData.h"
#include "engine/core/scene/NiDirectionalLight.h"
#include "engine/core/scene/NiDynamicEffectState.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9RendererLibrary.h"
#include "engine/renderer/shader/NiD3DShaderFactory.h"
#include "engine/shaders/effect/NiD3DXEffectFactory.h"
#include "engine/shaders/effect/NiD3DXEffectFile.h"
#include "engine/shaders/effect/NiD3DXEffectShader.h"
#include "engine/shaders/effect/NiD3DXEffectShaderLib.h"
#include "engine/shaders/effect/NiD3DXEffectTechnique.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/d3d9/CallLog.h"
#include "platform/system/ClientPath.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleShaders.h"

namespace {

// The ten parameters, all read by the technique's passes.
constexpr const char* kTenParameters = R"(
float4x4 WorldViewProj : WorldViewProjection;
float4x4 World : World;
float4x4 ViewProj : ViewProjection;
float Time : time;
float4 Tint = {1, 1, 1, 1};
float Gloss = 0.5;
float Wind : GLOBAL = 0.25;
float3 LightDirection : Direction < string Object = "DirectionalLight"; int ObjectIndex = 0; >;
float4 LightColor : Diffuse < string Object = "DirectionalLight"; int ObjectIndex = 0; >;
texture BaseMap < string NTM = "base"; >;
sampler2D BaseSampler = sampler_state { Texture = <BaseMap>; };
struct VSOut { float4 Pos : POSITION; float2 UV : TEXCOORD0; float4 Color : COLOR0; };
VSOut V(float3 Pos : POSITION, float3 Normal : NORMAL, float2 UV : TEXCOORD0)
{
    VSOut o;
    float4 p = mul(float4(Pos, 1), WorldViewProj) + mul(mul(float4(Pos, 1), World), ViewProj);
    o.Pos = p * (1 + Time * Wind);
    o.UV = UV;
    o.Color = LightColor * saturate(dot(Normal, -LightDirection));
    return o;
}
float4 P(float2 UV : TEXCOORD0, float4 Color : COLOR0) : COLOR
{
    return tex2D(BaseSampler, UV) * Tint * Color * Gloss;
}
technique Ten { pass { VertexShader = compile vs_2_0 V(); PixelShader = compile ps_2_0 P(); } }
)";

// A technique whose texture file is read from disk.
constexpr const char* kFileTexture = R"(
float4x4 WorldViewProj : WorldViewProjection;
texture Detail < string name = "detail.tga"; >;
sampler2D DetailSampler = sampler_state { Texture = <Detail>; };
float4 V(float3 Pos : POSITION) : POSITION { return mul(float4(Pos, 1), WorldViewProj); }
float4 P(float2 UV : TEXCOORD0) : COLOR { return tex2D(DetailSampler, UV); }
technique Detailed { pass { VertexShader = compile vs_2_0 V(); PixelShader = compile ps_2_0 P(); } }
)";

// A state manager that only counts the calls it gets.
class RecordingStateManager final : public ID3DXEffectStateManager {
public:
    HRESULT QueryInterface(REFIID, void** ppvObject) override {
        *ppvObject = this;
        return S_OK;
    }
    // The object lives as long as the program; references are not counted.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    // This and the setters below ignore their arguments and change no device state, so a
    // measurement holds the effect's own work and not the cost of the device calls.
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE, const D3DMATRIX*) override { return Count(); }
    HRESULT SetMaterial(const D3DMATERIAL9*) override { return Count(); }
    HRESULT SetLight(DWORD, const D3DLIGHT9*) override { return Count(); }
    HRESULT LightEnable(DWORD, BOOL) override { return Count(); }
    HRESULT SetRenderState(D3DRENDERSTATETYPE, DWORD) override { return Count(); }
    HRESULT SetTexture(DWORD, IDirect3DBaseTexture9*) override { return Count(); }
    HRESULT SetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE, DWORD) override {
        return Count();
    }
    HRESULT SetSamplerState(DWORD, D3DSAMPLERSTATETYPE, DWORD) override { return Count(); }
    HRESULT SetNPatchMode(FLOAT) override { return Count(); }
    HRESULT SetFVF(DWORD) override { return Count(); }
    HRESULT SetVertexShader(IDirect3DVertexShader9*) override { return Count(); }
    HRESULT SetVertexShaderConstantF(UINT, const FLOAT*, UINT) override { return Count(); }
    HRESULT SetVertexShaderConstantI(UINT, const INT*, UINT) override { return Count(); }
    HRESULT SetVertexShaderConstantB(UINT, const BOOL*, UINT) override { return Count(); }
    HRESULT SetPixelShader(IDirect3DPixelShader9*) override { return Count(); }
    HRESULT SetPixelShaderConstantF(UINT, const FLOAT*, UINT) override { return Count(); }
    HRESULT SetPixelShaderConstantI(UINT, const INT*, UINT) override { return Count(); }
    HRESULT SetPixelShaderConstantB(UINT, const BOOL*, UINT) override { return Count(); }

    // Grows for the whole run and is never reset, so a benchmark has to take the difference
    // between two readings.
    std::uint64_t m_uiCalls = 0;

private:
    // Returning success lets the effect carry on as if the device had taken the state.
    HRESULT Count() {
        m_uiCalls++;
        return D3D_OK;
    }
};

// One recorder serves all the effects. It is global because an effect keeps the pointer it was
// given and may call it until the effect is gone.
RecordingStateManager g_kRecorder;

// Makes the small single-level texture for the base map in memory, so no file is opened for it.
NiRefPtr<NiSourceTexture> Texture() {
    NiPixelDataPtr spPixels = new NiPixelData(16, 16, NiPixelFormat::BGRA32, 1);
    NiTexture::FormatPrefs kPrefs(NiTexture::FormatPrefs::PIX_DEFAULT,
                                  NiTexture::FormatPrefs::ALPHA_DEFAULT,
                                  NiTexture::FormatPrefs::MIP_NO);
    return NiSourceTexture::CreateFromPixelData(spPixels, kPrefs);
}

// A 2 x 2 uncompressed true-colour TGA file.
std::string TgaBytes() {
    // The TGA header is 18 bytes. Only the nonzero fields are written: image type 2, the low bytes
    // of width and height, and 32 bits a pixel.
    std::string kBytes(18, '\0');
    kBytes[2] = 2;
    kBytes[12] = 2;
    kBytes[14] = 2;
    kBytes[16] = 32;
    // Four pixels of 4 bytes each make 16 bytes, so the whole file is 34 bytes long.
    kBytes += std::string(16, '\x7F');
    return kBytes;
}

// The program's engine, renderer, shader factory and client folder (holding the sample
// shader folder and the benchmark's effects), made once.
struct Setting {
    // Declared before the renderer and so destroyed after it, which keeps the folder there for as
    // long as the renderer lives.
    TempFolder m_kFolder;
    NiDX9RendererPtr m_spRenderer;
    bool m_bReady = false;

    // The two library startups come before the renderer is created. A failure is not thrown but
    // left in m_bReady, which each user of the setting has to check.
    Setting() {
        NiCoreLibraryStartup();
        NiDX9RendererInit();
        static int s_iWindow = 0;
        m_spRenderer = NiDX9Renderer::Create(800, 600, 0, &s_iWindow, &s_iWindow, 0,
                                             NiDX9Renderer::DEVDESC_PURE, 0, 0, 0, 0, 0, 1, 0);
        std::string kError;
        // The chain stops at the first failure, so the later steps can rely on the earlier ones:
        // nothing is written unless the folder is valid. The names written here are the ones that
        // the benchmarks later load by relative path.
        m_bReady = m_spRenderer && m_kFolder.IsValid() &&
                   NiD3DShaderFactory::CreateShaderFactory() &&
                   SetClientFolder(m_kFolder.Path().c_str()) &&
                   WriteSampleShaders(m_kFolder.Path(), kError) &&
                   m_kFolder.WriteFile("bench/ten.fx", kTenParameters) &&
                   m_kFolder.WriteFile("bench/detail.fx", kFileTexture) &&
                   m_kFolder.WriteFile("detail.tga", TgaBytes());
        if (m_bReady) {
            // Has to happen before the first LoadEffectFile, which takes only a file name and is
            // given no renderer by its caller.
            NiD3DXEffectFactory::SetRenderer(m_spRenderer);
        }
    }
};

Setting& GetSetting() {
    // Built on the first call and then shared by the benchmarks. A failed setup is not tried
    // again: m_bReady stays false and each benchmark reports its own error.
    static Setting s_kSetting;
    return s_kSetting;
}

// A geometry with its states and a directional light, drawn with the shader of one file.
class EffectDraw {
public:
    // Goes from the file to the geometry and its states, and then to the shader, which needs both.
    // A return on the way leaves m_bReady false, and then SetParameters and Frame must not be
    // called, as they use m_spShader unchecked.
    EffectDraw(const char* pcFile, const char* pcShader) {
        Setting& kSetting = GetSetting();
        if (!kSetting.m_bReady) {
            return;
        }
        m_pkRenderer = kSetting.m_spRenderer;
        m_spFile.reset(NiD3DXEffectFactory::LoadEffectFile(pcFile));
        if (!m_spFile) {
            return;
        }
        NiPoint3* pkVertex = new NiPoint3[4]{NiPoint3(0, 0, 0), NiPoint3(1, 0, 0),
                                             NiPoint3(1, 1, 0), NiPoint3(0, 1, 0)};
        // The normals all point along +Z. The vertex shader of ten.fx uses them in its dot product
        // with the light's direction.
        NiPoint3* pkNormal = new NiPoint3[4]{NiPoint3(0, 0, 1), NiPoint3(0, 0, 1),
                                             NiPoint3(0, 0, 1), NiPoint3(0, 0, 1)};
        NiPoint2* pkUV = new NiPoint2[4]{};
        std::uint16_t* pusTriangles = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
        m_spGeometry = new NiTriShape(
            new NiTriShapeData(4, pkVertex, pkNormal, nullptr, pkUV, 1, 0, 2, pusTriangles));
        // The names Tint and Gloss match parameters in ten.fx, and the values differ from that
        // file's defaults of (1, 1, 1, 1) and 0.5. The other effect file declares neither of them.
        m_spGeometry->AddExtraData("Tint", new NiColorExtraData(1.0f, 0.5f, 0.25f, 1.0f));
        NiRefPtr<NiFloatExtraData> spGloss = new NiFloatExtraData;
        spGloss->SetValue(0.75f);
        m_spGeometry->AddExtraData("Gloss", spGloss);
        NiRefPtr<NiFloatExtraData> spTime = new NiFloatExtraData;
        spTime->SetValue(1.5f);
        m_spGeometry->AddExtraData("RUD_UpdateTime", spTime);

        NiTexturingProperty* pkTexturing = new NiTexturingProperty;
        // Fills the base slot, which the BaseMap parameter names in its NTM annotation.
        pkTexturing->SetBaseMap(new NiTexturingProperty::Map(Texture(), 0));
        m_spState = new NiPropertyState;
        m_spState->SetProperty(pkTexturing);
        // It is the only light in the effect state, so the ObjectIndex of 0 in LightDirection and
        // LightColor can only mean this one.
        m_spLight = new NiDirectionalLight;
        m_spLight->Update(0.0f);
        m_spEffects = new NiDynamicEffectState;
        m_spEffects->AddEffect(m_spLight);
        m_kBound.SetCenterAndRadius(NiPoint3(0.5f, 0.5f, 0.0f), 1.0f);

        m_spShader = m_spFile->GetShader(m_pkRenderer, pcShader, 0);
        // The order matters: the null check guards both calls, and the geometry is set up only on
        // a shader that has been initialized.
        if (!m_spShader || !m_spShader->Initialize(m_pkRenderer) ||
            !m_spShader->SetupGeometry(m_spGeometry)) {
            return;
        }
        m_pkEffect = m_spShader->GetEffect();
        // From here on the effect sends its state changes to the recorder and not to the device,
        // including those made by BeginPass and CommitChanges.
        m_pkEffect->SetStateManager(&g_kRecorder);
        // D3DX needs a current technique before Begin, and BM_TenParametersPerPass calls Begin on
        // the effect directly.
        m_pkEffect->SetTechnique(m_spShader->GetTechniqueHandle());
        m_bReady = true;
    }

    // The shader goes before the file it was obtained from.
    ~EffectDraw() {
        m_spShader = nullptr;
        m_spFile.reset();
    }

    EffectDraw(const EffectDraw&) = delete;
    EffectDraw& operator=(const EffectDraw&) = delete;

    // SetParameters
    //   The shader's transformations and parameter setting of the current pass.
    void SetParameters() {
        // Within an open pass, D3DX holds new parameter values back until CommitChanges, so a
        // caller that wants them to reach the state manager has to commit them as well.
        m_spShader->SetupTransformations(m_spGeometry, nullptr, nullptr, nullptr, m_spState,
                                         m_spEffects, m_kWorld, m_kBound);
    }

    // Frame
    //   One draw's shader steps, without the draw call.
    void Frame() {
        // Runs once a frame, ahead of the pass loop. The loop goes on until FirstPass or NextPass
        // returns 0, so a technique without passes would do no pass work at all.
        m_spShader->PreProcessPipeline(m_spGeometry, nullptr, nullptr, m_spState, m_spEffects,
                                       m_kWorld, m_kBound);
        for (std::uint32_t uiLeft = m_spShader->FirstPass(); uiLeft != 0;
             uiLeft = m_spShader->NextPass()) {
            // The parameters are set before SetupShaderPrograms in each pass, so the values are in
            // place when the programs are set up.
            SetParameters();
            m_spShader->SetupShaderPrograms(m_spGeometry, nullptr, nullptr, nullptr, m_spState,
                                            m_spEffects, m_kWorld, m_kBound);
            m_spShader->PostRender(m_spGeometry, nullptr, nullptr, nullptr, m_spState, m_spEffects,
                                   m_kWorld, m_kBound);
        }
    }

    // The file still belongs to this object, so the pointer is good only while the EffectDraw
    // lives.
    NiD3DXEffectFile* GetFile() const { return m_spFile.get(); }

    bool m_bReady = false;
    ID3DXEffect* m_pkEffect = nullptr;

private:
    // Not a counted reference: the static Setting owns the renderer and outlives each EffectDraw,
    // which is a local of its benchmark.
    NiDX9Renderer* m_pkRenderer = nullptr;
    std::unique_ptr<NiD3DXEffectFile> m_spFile;
    NiRefPtr<NiTriShape> m_spGeometry;
    NiRefPtr<NiPropertyState> m_spState;
    NiRefPtr<NiDirectionalLight> m_spLight;
    NiRefPtr<NiDynamicEffectState> m_spEffects;
    NiD3DXEffectShaderPtr m_spShader;
    NiTransform m_kWorld;
    NiBound m_kBound;
};

void BM_TenParametersPerPass(benchmark::State& kState) {
    EffectDraw kDraw("bench\\ten.fx", "Ten");
    // The readiness test comes first because GetFile may be null without it. The count of ten
    // makes sure that the figure stands for the intended load: if a parameter were dropped from
    // the technique, the benchmark would stop with an error and not look faster.
    if (!kDraw.m_bReady || kDraw.GetFile()->GetTechnique("Ten", 0)->GetParameterCount() != 10) {
        kState.SkipWithError("the effect or its shader could not be made");
        return;
    }
    ID3DXEffect* pkEffect = kDraw.m_pkEffect;
    UINT uiPasses = 0;
    // The pass is opened once, outside the loop, because CommitChanges works only between
    // BeginPass and EndPass and the cost of opening a pass is not part of the figure.
    pkEffect->Begin(&uiPasses, NiD3DXEffectShader::BEGIN_FLAGS);
    pkEffect->BeginPass(0);
    // Read after BeginPass, so the state calls made while opening the pass are not counted.
    const std::uint64_t uiBefore = g_kRecorder.m_uiCalls;
    for (auto _ : kState) {
        kDraw.SetParameters();
        // Sends the values just set to the recorder. Without it the loop would measure only the
        // setting, as BM_TenParametersSetOnly does.
        pkEffect->CommitChanges();
    }
    // An average: 3000 recorded calls over 1000 iterations would report 3.
    kState.counters["state_calls_per_pass"] =
        static_cast<double>(g_kRecorder.m_uiCalls - uiBefore) /
        static_cast<double>(kState.iterations());
    pkEffect->EndPass();
    pkEffect->End();
}
BENCHMARK(BM_TenParametersPerPass);

void BM_TenParametersSetOnly(benchmark::State& kState) {
    EffectDraw kDraw("bench\\ten.fx", "Ten");
    if (!kDraw.m_bReady) {
        kState.SkipWithError("the effect or its shader could not be made");
        return;
    }
    // No pass is open and nothing is committed, so the difference between this time and that of
    // BM_TenParametersPerPass is roughly the cost of CommitChanges.
    for (auto _ : kState) {
        kDraw.SetParameters();
    }
}
BENCHMARK(BM_TenParametersSetOnly);

void BM_SampleFolderLoad(benchmark::State& kState) {
    Setting& kSetting = GetSetting();
    if (!kSetting.m_bReady) {
        kState.SkipWithError("the setting could not be made");
        return;
    }
    // The loader takes an array of writable char pointers, so the name is held in a string. The
    // pointer from data() stays valid as long as that string is not changed.
    std::string kFolder = "shader\\";
    char* apcFolders[] = {kFolder.data()};
    std::uint32_t uiFiles = 0;
    for (auto _ : kState) {
        // The library is a local of the loop body, so its reference is dropped at the end of each
        // round. The next round loads anew, and the release is timed along with the load.
        NiD3DXEffectShaderLibPtr spLibrary =
            NiD3DXEffectShaderLib::LoadD3DXEffectFiles(kSetting.m_spRenderer, 1, apcFolders, true);
        if (!spLibrary) {
            kState.SkipWithError("the sample folder did not load");
            return;
        }
        // Overwritten each round and not summed, so the counter shows the files of a single load.
        uiFiles = spLibrary->GetFileCount();
    }
    kState.counters["files"] = uiFiles;
}
// The iteration count is fixed at five and not found by trial runs, and the times are shown in
// milliseconds.
BENCHMARK(BM_SampleFolderLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MissingTextureFrame(benchmark::State& kState) {
    Setting& kSetting = GetSetting();
    if (!kSetting.m_bReady) {
        kState.SkipWithError("the setting could not be made");
        return;
    }
    // The file is there when the effect is read, and gone by the first draw.
    kSetting.m_kFolder.WriteFile("detail.tga", TgaBytes());
    EffectDraw kDraw("bench\\detail.fx", "Detailed");
    if (!kDraw.m_bReady) {
        kState.SkipWithError("the effect or its shader could not be made");
        return;
    }
    // The removal has to come after the effect is built and before the first Frame, so that every
    // load tried in the loop finds no file.
    std::remove(kSetting.m_kFolder.PathOf("detail.tga").c_str());
    // The log also holds earlier calls, such as any made while the effect was read, so only the
    // growth from here on is reported.
    const std::size_t uiBefore = d3d9::Calls().Count("D3DXCreateTextureFromFileExA");
    for (auto _ : kState) {
        kDraw.Frame();
    }
    // One try a frame gives 1: 500 frames with 500 logged calls. A value near 0 would mean that
    // the failed load is not tried again.
    kState.counters["opens_per_frame"] =
        static_cast<double>(d3d9::Calls().Count("D3DXCreateTextureFromFileExA") - uiBefore) /
        static_cast<double>(kState.iterations());
    // Puts the file back, so that whatever uses the shared folder next finds it as Setting left
    // it.
    kSetting.m_kFolder.WriteFile("detail.tga", TgaBytes());
}
BENCHMARK(BM_MissingTextureFrame);

} // namespace
