// Effects on a device: Begin, BeginPass, CommitChanges, EndPass and End in their order; every
// kind of pass state reaching the device; a state manager receiving every call in order;
// parameters changed inside and between passes; ValidateTechnique against configured caps on
// hardware, pure and mixed devices; and bad effect files failing with their line.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/d3d9/SystemDescription.h"
#include "platform/d3dx9/D3DX9Math.h"
#include "platform/d3dx9/detail/D3DX9EffectParser.h"
#include "platform/d3dx9/tests/D3DX9EffectSources.h"
#include "platform/d3dx9/tests/D3DX9EffectTestSupport.h"

namespace {

using d3dx9test::Ref;

// The three flag bits are 1, 2 and 4, so this is 7. Nothing the passes set is put back at End, and
// the tests read the device with that in mind.
constexpr DWORD kNoSaving =
    D3DXFX_DONOTSAVESTATE | D3DXFX_DONOTSAVESHADERSTATE | D3DXFX_DONOTSAVESAMPLERSTATE;

// Builds a matrix for row vectors, so the move sits in the fourth row, m[3][0] to m[3][2]. The
// tests rely on this: as a transform the x move is element 12 of 16, but in column-major shader
// registers it becomes the w of the first register.
D3DXMATRIX Translation(float x, float y, float z) {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

// A state manager that writes down every call it gets, as "Name(arguments)", and counts its
// references without ever freeing itself (it lives on the test's stack).
class RecordingManager final : public ID3DXEffectStateManager {
public:
    // Follows the COM rules: a known interface id gets this object with one more reference, and an
    // unknown one gets a null pointer and E_NOINTERFACE with the count left alone.
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override {
        if (riid == IID_IUnknown || riid == IID_ID3DXEffectStateManager) {
            AddRef();
            *ppvObject = this;
            return S_OK;
        }
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    // Returns the count after the increment. The count starts at 0 and not 1, so it shows just the
    // references others hold.
    ULONG AddRef() override { return ++m_refs; }
    // Reaching 0 deletes nothing. The count is unsigned, so one Release too many would wrap it to
    // a huge value and fail the tests' comparisons with 0 and 1.
    ULONG Release() override { return --m_refs; }

    // Writes all sixteen floats in memory order, row by row. A matrix moving x by 5 therefore ends
    // in "5,0,0,1", while the same matrix uploaded column-major to shader registers begins
    // "1,0,0,5".
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) override {
        return Record("SetTransform", {State}, &pMatrix->m[0][0], 16);
    }
    // Only the fact of the call is kept; the material's contents do not appear in the text.
    HRESULT SetMaterial(const D3DMATERIAL9*) override { return Record("SetMaterial", {}); }
    // Keeps the light's index but not its description.
    HRESULT SetLight(DWORD Index, const D3DLIGHT9*) override { return Record("SetLight", {Index}); }
    // The cast is needed because the braced list holds DWORDs, and turning a signed BOOL into one
    // inside braces would be a narrowing conversion, which does not compile.
    HRESULT LightEnable(DWORD Index, BOOL Enable) override {
        return Record("LightEnable", {Index, static_cast<DWORD>(Enable)});
    }
    // Both the state and its value are written as plain numbers, so the expected strings hold the
    // numeric values of the Direct3D enumerations.
    HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override {
        return Record("SetRenderState", {State, Value});
    }
    // A pointer value would differ from run to run, so only null or not null is recorded, in the
    // name. Clearing stage 3 reads "SetTexture(null)(3)", the first brackets being part of the
    // name.
    HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) override {
        return Record(pTexture != nullptr ? "SetTexture" : "SetTexture(null)", {Stage});
    }
    HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) override {
        return Record("SetTextureStageState", {Stage, Type, Value});
    }
    HRESULT SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) override {
        return Record("SetSamplerState", {Sampler, Type, Value});
    }
    // The segment count is dropped; the text is just "SetNPatchMode()".
    HRESULT SetNPatchMode(FLOAT) override { return Record("SetNPatchMode", {}); }
    HRESULT SetFVF(DWORD FVF) override { return Record("SetFVF", {FVF}); }
    // As with textures, the name tells a null shader from a real one. There is no argument to
    // print, so a real shader gives "SetVertexShader()".
    HRESULT SetVertexShader(IDirect3DVertexShader9* pShader) override {
        return Record(pShader != nullptr ? "SetVertexShader" : "SetVertexShader(null)", {});
    }
    // A float register holds four components, so the number of values printed is RegisterCount *
    // 4. Four registers from 0 give "(0,4:" followed by sixteen numbers.
    HRESULT SetVertexShaderConstantF(UINT RegisterIndex, const FLOAT* pConstantData,
                                     UINT RegisterCount) override {
        return Record("SetVertexShaderConstantF", {RegisterIndex, RegisterCount}, pConstantData,
                      RegisterCount * 4);
    }
    // Integer registers also have four components each. Value is deduced as INT here, so the
    // numbers print as whole numbers.
    HRESULT SetVertexShaderConstantI(UINT RegisterIndex, const INT* pConstantData,
                                     UINT RegisterCount) override {
        return Record("SetVertexShaderConstantI", {RegisterIndex, RegisterCount}, pConstantData,
                      RegisterCount * 4);
    }
    // A boolean register holds a single BOOL, so the count is not multiplied by four. Reading four
    // per register would run past the caller's data.
    HRESULT SetVertexShaderConstantB(UINT RegisterIndex, const BOOL* pConstantData,
                                     UINT RegisterCount) override {
        return Record("SetVertexShaderConstantB", {RegisterIndex, RegisterCount}, pConstantData,
                      RegisterCount);
    }
    HRESULT SetPixelShader(IDirect3DPixelShader9* pShader) override {
        return Record(pShader != nullptr ? "SetPixelShader" : "SetPixelShader(null)", {});
    }
    HRESULT SetPixelShaderConstantF(UINT RegisterIndex, const FLOAT* pConstantData,
                                    UINT RegisterCount) override {
        return Record("SetPixelShaderConstantF", {RegisterIndex, RegisterCount}, pConstantData,
                      RegisterCount * 4);
    }
    HRESULT SetPixelShaderConstantI(UINT RegisterIndex, const INT* pConstantData,
                                    UINT RegisterCount) override {
        return Record("SetPixelShaderConstantI", {RegisterIndex, RegisterCount}, pConstantData,
                      RegisterCount * 4);
    }
    // One BOOL for each register, as on the vertex side: one TRUE at register 3 gives
    // "SetPixelShaderConstantB(3,1:1)".
    HRESULT SetPixelShaderConstantB(UINT RegisterIndex, const BOOL* pConstantData,
                                    UINT RegisterCount) override {
        return Record("SetPixelShaderConstantB", {RegisterIndex, RegisterCount}, pConstantData,
                      RegisterCount);
    }

    // Take
    //   The calls since the last Take.
    std::vector<std::string> Take() { return std::exchange(m_calls, {}); }

    // How many references are held now. The tests compare it with 1 while an effect has the
    // manager and with 0 once it has let go.
    ULONG References() const { return m_refs; }

private:
    // Value needs its default because a call without values passes no pointer to deduce it from.
    // The arguments come first, separated by commas, then a colon and the values if there are
    // some: {0, 1} with four floats gives "Name(0,1:1,0.5,0.25,1)".
    template <class Value = float>
    HRESULT Record(const char* name, std::initializer_list<DWORD> arguments,
                   const Value* values = nullptr, UINT count = 0) {
        // The stream's default format prints 1.0f as "1" and 0.5f as "0.5", which is the form the
        // expected strings are written in.
        std::ostringstream text;
        text << name << "(";
        // Empty before the first argument and a comma afterwards, so no comma leads or trails the
        // list.
        const char* separator = "";
        for (DWORD argument : arguments) {
            text << separator << argument;
            separator = ",";
        }
        // The colon marks where the arguments end. It is set only when there are values, and the
        // loop goes back to commas after the first one.
        if (values != nullptr) {
            separator = ":";
            for (UINT i = 0; i < count; ++i) {
                text << separator << values[i];
                separator = ",";
            }
        }
        text << ")";
        m_calls.push_back(text.str());
        // Every recorded call succeeds, so an effect using this manager is tested only on the path
        // where its state calls work.
        return D3D_OK;
    }

    // Starts at 0 because the test that owns the object does not count itself as a holder.
    ULONG m_refs = 0;
    // Calls in the order they arrived. Take moves them out and leaves this empty, so each
    // comparison sees only what came since the one before.
    std::vector<std::string> m_calls;
};

// Adds nothing to the shared fixture. It gives these tests a suite name of their own, while the
// device and the effect helpers come from the base class.
class EffectRuns : public d3dx9test::EffectTest {};

// Begin takes the one flag word that saves nothing; each call must come in its order.
TEST_F(EffectRuns, BeginPassCommitEndPassAndEndInTheirOrder) {
    Ref<ID3DXEffect> effect = Effect(d3dx9test::kMatrixPassesEffect);
    ASSERT_TRUE(effect);
    UINT passes = 0;
    // Before Begin there is no open technique, so the calls that need one are refused.
    EXPECT_EQ(effect->BeginPass(0), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect->CommitChanges(), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect->End(), D3DERR_INVALIDCALL);
    // Each word differs from the accepted 7: no bits, the first alone, the first two, and all
    // three with one unknown bit added. An extra bit is refused just as a missing one is.
    for (DWORD flags : {DWORD{0}, D3DXFX_DONOTSAVESTATE, DWORD{3}, DWORD{15}}) {
        EXPECT_EQ(effect->Begin(&passes, flags), D3DERR_INVALIDCALL) << flags;
    }
    ASSERT_EQ(effect->Begin(&passes, kNoSaving), D3D_OK);
    EXPECT_EQ(passes, 2u);
    // While a technique is open it can be neither begun again nor exchanged for another, even
    // though "None" is a technique that exists.
    EXPECT_EQ(effect->Begin(&passes, kNoSaving), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect->SetTechnique("None"), D3DERR_INVALIDCALL);
    // Begin opens no pass by itself, so there is nothing to end yet.
    EXPECT_EQ(effect->EndPass(), D3DERR_INVALIDCALL);
    // With two passes the valid numbers are 0 and 1, which makes 2 the first one out of range.
    EXPECT_EQ(effect->BeginPass(2), D3DERR_INVALIDCALL);
    // Pass 1 opens without pass 0 having run: the passes need not be taken in sequence.
    ASSERT_EQ(effect->BeginPass(1), D3D_OK);
    // Passes do not nest, and End is refused while one is open. Neither refusal may disturb the
    // open pass, which the CommitChanges that follows must still find.
    EXPECT_EQ(effect->BeginPass(0), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect->End(), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect->CommitChanges(), D3D_OK);
    ASSERT_EQ(effect->EndPass(), D3D_OK);
    // The technique is still open here, but CommitChanges needs an open pass as well.
    EXPECT_EQ(effect->CommitChanges(), D3DERR_INVALIDCALL);
    ASSERT_EQ(effect->End(), D3D_OK);
    EXPECT_EQ(effect->OnLostDevice(), D3D_OK);
    EXPECT_EQ(effect->OnResetDevice(), D3D_OK);

    // A technique without passes begins with none.
    ASSERT_EQ(effect->SetTechnique(effect->GetTechniqueByName("None")), D3D_OK);
    // Having no passes is not an error: Begin succeeds, reports 0 and must still be paired with
    // End, but even pass 0 is out of range.
    ASSERT_EQ(effect->Begin(&passes, kNoSaving), D3D_OK);
    EXPECT_EQ(passes, 0u);
    EXPECT_EQ(effect->BeginPass(0), D3DERR_INVALIDCALL);
    ASSERT_EQ(effect->End(), D3D_OK);
    EXPECT_EQ(effect->SetTechnique("Missing"), D3DERR_INVALIDCALL);
    // The handle is real but belongs to a parameter, so being a valid handle of the effect is not
    // enough to be taken as a technique.
    EXPECT_EQ(effect->SetTechnique(effect->GetParameter(nullptr, 0)), D3DERR_INVALIDCALL);
}

// A matrix set inside a pass reaches the registers at CommitChanges (and only what changed is
// set again); one set between passes at the next BeginPass.
TEST_F(EffectRuns, AMatrixChangedInsideAndBetweenPasses) {
    Ref<ID3DXEffect> effect = Effect(d3dx9test::kMatrixPassesEffect);
    ASSERT_TRUE(effect);
    // Column-major: c0 holds the first column, whose w is the x translation.
    const auto translationInC0 = [&] {
        // Zeroed so that a failed read gives 0, which matches none of the translations 1, 2 and 3
        // used below.
        float c0[4] = {};
        EXPECT_EQ(m_device->GetVertexShaderConstantF(0, c0, 1), D3D_OK);
        return c0[3];
    };
    D3DXMATRIX m = Translation(1, 0, 0);
    ASSERT_EQ(effect->SetMatrix("World", &m), D3D_OK);
    // The pass count may be left out by passing null.
    ASSERT_EQ(effect->Begin(nullptr, kNoSaving), D3D_OK);
    ASSERT_EQ(effect->BeginPass(0), D3D_OK);
    EXPECT_EQ(translationInC0(), 1.0f);
    m = Translation(2, 0, 0);
    ASSERT_EQ(effect->SetMatrix("World", &m), D3D_OK);
    // SetMatrix alone only stores the value in the effect. The register still shows 1 until
    // CommitChanges uploads the 2.
    EXPECT_EQ(translationInC0(), 1.0f);
    ASSERT_EQ(effect->CommitChanges(), D3D_OK);
    EXPECT_EQ(translationInC0(), 2.0f);
    // Empties the call log so that the count below covers only the second CommitChanges, which has
    // nothing new to send.
    d3d9::Calls().Clear();
    ASSERT_EQ(effect->CommitChanges(), D3D_OK);
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DDevice9::SetVertexShaderConstantF"), 0u);
    ASSERT_EQ(effect->EndPass(), D3D_OK);
    // Set while no pass is open and without a CommitChanges. The register holds 2 at this point,
    // so reading 3 later proves that BeginPass uploaded it.
    m = Translation(3, 0, 0);
    ASSERT_EQ(effect->SetMatrix("World", &m), D3D_OK);
    ASSERT_EQ(effect->BeginPass(1), D3D_OK);
    EXPECT_EQ(translationInC0(), 3.0f);
    // 0 is not a D3DCULL value, so the expected one can come only from the device. It shows that
    // pass 1 applied its own states along with the matrix.
    DWORD cull = 0;
    ASSERT_EQ(m_device->GetRenderState(D3DRS_CULLMODE, &cull), D3D_OK);
    EXPECT_EQ(cull, static_cast<DWORD>(D3DCULL_CW));
    ASSERT_EQ(effect->EndPass(), D3D_OK);
    ASSERT_EQ(effect->End(), D3D_OK);
}

// Each kind of pass state, in names of any case, as the device keeps it.
TEST_F(EffectRuns, EveryKindOfPassStateReachesTheDevice) {
    Ref<ID3DXEffect> effect = Effect(d3dx9test::kStatesEffect);
    ASSERT_TRUE(effect);
    // Three different distances, so that a swapped row, column or component shows up as a wrong
    // number.
    const D3DXMATRIX move = Translation(7, 8, 9);
    ASSERT_EQ(effect->SetMatrix("Move", &move), D3D_OK);
    Ref<IDirect3DTexture9> texture;
    ASSERT_EQ(m_device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture.Out(),
                                      nullptr),
              D3D_OK);
    ASSERT_EQ(effect->SetTexture("Tex", texture.Get()), D3D_OK);
    ASSERT_EQ(effect->Begin(nullptr, kNoSaving), D3D_OK);
    ASSERT_EQ(effect->BeginPass(0), D3D_OK);

    // Direct3D takes float states as DWORDs holding the float's bits, not its rounded value: 0.25f
    // is expected as 0x3E800000. Copying the bytes gives that pattern without reading a float
    // through a DWORD pointer.
    const auto bits = [](float f) {
        DWORD d = 0;
        std::memcpy(&d, &f, sizeof(d));
        return d;
    };
    const struct {
        D3DRENDERSTATETYPE State;
        DWORD Value;
    } renderStates[] = {
        {D3DRS_ZENABLE, D3DZB_FALSE},
        {D3DRS_FOGCOLOR, 0xFFFF8000},
        {D3DRS_FOGSTART, bits(0.25f)},
        {D3DRS_FOGEND, bits(0.75f)},
        {D3DRS_DEPTHBIAS, bits(-0.5f)},
        {D3DRS_COLORWRITEENABLE, D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_ALPHA},
        {D3DRS_ALPHAREF, 0x80},
        {D3DRS_SRCBLEND, D3DBLEND_INVDESTCOLOR},
    };
    // The state's number goes into the message because the loop would otherwise not tell which
    // entry failed.
    for (const auto& c : renderStates) {
        DWORD value = 0;
        ASSERT_EQ(m_device->GetRenderState(c.State, &value), D3D_OK);
        EXPECT_EQ(value, c.Value) << "render state " << c.State;
    }
    DWORD value = 0;
    ASSERT_EQ(m_device->GetTextureStageState(2, D3DTSS_TEXCOORDINDEX, &value), D3D_OK);
    // This state combines two parts: the high word says how coordinates are generated and the low
    // word gives the coordinate set, so the expected value is 0x00010001.
    EXPECT_EQ(value, D3DTSS_TCI_CAMERASPACENORMAL | 1);
    ASSERT_EQ(m_device->GetTextureStageState(1, D3DTSS_COLORARG1, &value), D3D_OK);
    EXPECT_EQ(value, D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE);
    ASSERT_EQ(m_device->GetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, &value), D3D_OK);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTTFF_COUNT2 | D3DTTFF_PROJECTED));
    ASSERT_EQ(m_device->GetSamplerState(3, D3DSAMP_BORDERCOLOR, &value), D3D_OK);
    EXPECT_EQ(value, 0xFF102030u);
    ASSERT_EQ(m_device->GetSamplerState(3, D3DSAMP_MIPMAPLODBIAS, &value), D3D_OK);
    EXPECT_EQ(value, bits(-1.5f));
    // Vertex texture samplers are numbered from 257, apart from the pixel samplers 0 to 15.
    // Together with sampler 15 below, this checks that both ranges reach the device.
    ASSERT_EQ(m_device->GetSamplerState(D3DVERTEXTEXTURESAMPLER0, D3DSAMP_MAXANISOTROPY, &value),
              D3D_OK);
    EXPECT_EQ(value, 4u);
    ASSERT_EQ(m_device->GetSamplerState(15, D3DSAMP_ADDRESSV, &value), D3D_OK);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTADDRESS_MIRROR));
    Ref<IDirect3DBaseTexture9> bound;
    ASSERT_EQ(m_device->GetTexture(1, bound.Out()), D3D_OK);
    // The two pointers have different interface types, so the texture is cast to the base
    // interface to compare them as the same type.
    EXPECT_EQ(bound.Get(), static_cast<IDirect3DBaseTexture9*>(texture.Get()));
    // One matrix feeds three transforms: an indexed world matrix, a texture matrix and the
    // projection. Transforms are not transposed, so the y move of 8 stays in m[3][1].
    for (D3DTRANSFORMSTATETYPE state : {D3DTS_WORLDMATRIX(2), D3DTS_TEXTURE1, D3DTS_PROJECTION}) {
        D3DMATRIX matrix{};
        ASSERT_EQ(m_device->GetTransform(state, &matrix), D3D_OK);
        EXPECT_EQ(matrix.m[3][1], 8.0f) << "transform " << state;
    }
    // A column-major matrix fills a register per column: the translation in the w components.
    float move4[16] = {};
    ASSERT_EQ(m_device->GetVertexShaderConstantF(8, move4, 4), D3D_OK);
    // Index 3 is the w of c8 and 7 the w of c9, giving the x and y moves. Index 5 is the y of c9,
    // a 1 from the diagonal. Stored by rows instead, the moves would sit at indices 12 and 13.
    EXPECT_EQ(move4[3], 7.0f);
    EXPECT_EQ(move4[7], 8.0f);
    EXPECT_EQ(move4[5], 1.0f);
    int counts[4] = {};
    ASSERT_EQ(m_device->GetVertexShaderConstantI(3, counts, 1), D3D_OK);
    EXPECT_EQ(counts[2], 3);
    // Filled with the opposite of what is expected, so a read that wrote nothing would fail both
    // comparisons.
    BOOL flags[2] = {FALSE, TRUE};
    ASSERT_EQ(m_device->GetPixelShaderConstantB(5, flags, 2), D3D_OK);
    EXPECT_EQ(flags[0], TRUE);
    EXPECT_EQ(flags[1], FALSE);
    float literal[4] = {};
    ASSERT_EQ(m_device->GetPixelShaderConstantF(6, literal, 1), D3D_OK);
    EXPECT_EQ(literal[3], 4.0f);
    ASSERT_EQ(m_device->GetFVF(&value), D3D_OK);
    EXPECT_EQ(value, D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX2);
    ASSERT_EQ(effect->EndPass(), D3D_OK);
    ASSERT_EQ(effect->End(), D3D_OK);
}

// With a state manager every device call goes to it, in order: the assignments, the uploads of
// what the shaders read, the samplers; CommitChanges sends only what depends on what changed.
TEST_F(EffectRuns, AStateManagerReceivesEveryCallInOrder) {
    // Declared outside the inner block so that it outlives the effect, which holds a pointer to it
    // and gives its reference back on destruction.
    RecordingManager manager;
    {
        Ref<ID3DXEffect> effect = Effect(d3dx9test::kManagedEffect);
        ASSERT_TRUE(effect);
        const D3DXMATRIX move = Translation(5, 0, 0);
        ASSERT_EQ(effect->SetMatrix("Move", &move), D3D_OK);
        Ref<IDirect3DTexture9> texture;
        ASSERT_EQ(m_device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                          texture.Out(), nullptr),
                  D3D_OK);
        ASSERT_EQ(effect->SetTexture("Tex", texture.Get()), D3D_OK);
        ASSERT_EQ(effect->SetStateManager(&manager), D3D_OK);
        // The effect takes exactly one reference, and taking it is not itself a recorded call.
        EXPECT_EQ(manager.References(), 1u);
        // From here the device's log covers only Begin and BeginPass, which the zero counts
        // further down depend on.
        d3d9::Calls().Clear();
        ASSERT_EQ(effect->Begin(nullptr, kNoSaving), D3D_OK);
        ASSERT_EQ(effect->BeginPass(0), D3D_OK);
        // The matrix as registers, one column each: c0 is 1,0,0,5 with the x move in w, and c1 to
        // c3 are the remaining columns of the identity.
        const std::string moved = "1,0,0,5,0,1,0,0,0,0,1,0,0,0,0,1";
        // The whole list is compared, so an extra, missing or reordered call fails. The moved
        // matrix appears in both layouts: by rows in SetTransform, where 5 comes thirteenth, and
        // by columns in the four-register upload, where it comes fourth.
        EXPECT_EQ(manager.Take(), (std::vector<std::string>{
                                      "SetRenderState(7,0)",
                                      "SetTextureStageState(1,1,1)",
                                      "SetSamplerState(2,7,2)",
                                      "SetTexture(3)",
                                      "SetVertexShader()",
                                      "SetPixelShader()",
                                      "SetVertexShaderConstantF(10,1:1,2,3,4)",
                                      "SetPixelShaderConstantB(3,1:1)",
                                      "SetTransform(2:1,0,0,0,0,1,0,0,0,0,1,0,5,0,0,1)",
                                      "SetFVF(2)",
                                      "SetVertexShaderConstantF(0,4:" + moved + ")",
                                      "SetPixelShaderConstantF(0,1:1,0.5,0.25,1)",
                                      "SetPixelShaderConstantI(0,1:2,0,0,0)",
                                      "SetPixelShaderConstantB(0,1:1)",
                                      "SetTexture(0)",
                                      "SetSamplerState(0,6,1)",
                                      "SetSamplerState(0,1,1)",
                                  }));
        // Nothing went to the device itself.
        EXPECT_EQ(d3d9::Calls().Count("IDirect3DDevice9::SetRenderState"), 0u);
        EXPECT_EQ(d3d9::Calls().Count("IDirect3DDevice9::SetVertexShaderConstantF"), 0u);

        // Nothing has changed since BeginPass, so not one call is repeated, the sampler states
        // included.
        ASSERT_EQ(effect->CommitChanges(), D3D_OK);
        EXPECT_TRUE(manager.Take().empty());
        // Only the one register read from "Color" is sent, going from 1,0.5,0.25,1 to 1,0,0,1.
        const D3DXVECTOR4 red(1, 0, 0, 1);
        ASSERT_EQ(effect->SetVector("Color", &red), D3D_OK);
        ASSERT_EQ(effect->CommitChanges(), D3D_OK);
        EXPECT_EQ(manager.Take(),
                  (std::vector<std::string>{"SetPixelShaderConstantF(0,1:1,0,0,1)"}));
        // "Flip" is used twice: by the pass's own assignment to register 3 and by the shader's
        // register 0. Both are sent again, the assignment first, as in BeginPass.
        ASSERT_EQ(effect->SetBool("Flip", FALSE), D3D_OK);
        ASSERT_EQ(effect->CommitChanges(), D3D_OK);
        EXPECT_EQ(manager.Take(), (std::vector<std::string>{"SetPixelShaderConstantB(3,1:0)",
                                                            "SetPixelShaderConstantB(0,1:0)"}));
        ASSERT_EQ(effect->SetTexture("Tex", nullptr), D3D_OK);
        ASSERT_EQ(effect->CommitChanges(), D3D_OK);
        // The texture also has two users, the assignment to stage 3 and sampler 0. The sampler's
        // states go out again with its texture although their values are the same.
        EXPECT_EQ(manager.Take(),
                  (std::vector<std::string>{"SetTexture(null)(3)", "SetTexture(null)(0)",
                                            "SetSamplerState(0,6,1)", "SetSamplerState(0,1,1)"}));
        ASSERT_EQ(effect->EndPass(), D3D_OK);
        ASSERT_EQ(effect->End(), D3D_OK);

        // Without the manager the effect calls the device again.
        ASSERT_EQ(effect->SetStateManager(nullptr), D3D_OK);
        // Setting null releases the old manager at once, not when the effect is destroyed.
        EXPECT_EQ(manager.References(), 0u);
        ASSERT_EQ(effect->Begin(nullptr, kNoSaving), D3D_OK);
        ASSERT_EQ(effect->BeginPass(0), D3D_OK);
        // The same pass now leaves the recorder empty and its vertex format arrives at the device:
        // D3DFVF_XYZ, the 2 that was recorded as "SetFVF(2)" earlier.
        EXPECT_TRUE(manager.Take().empty());
        DWORD fvf = 0;
        ASSERT_EQ(m_device->GetFVF(&fvf), D3D_OK);
        EXPECT_EQ(fvf, D3DFVF_XYZ);
        ASSERT_EQ(effect->EndPass(), D3D_OK);
        ASSERT_EQ(effect->End(), D3D_OK);
        // Handed back so that the effect is destroyed while holding the manager, which the count
        // after the block needs in order to test that release.
        ASSERT_EQ(effect->SetStateManager(&manager), D3D_OK);
    }
    // The effect let go of the manager when it went.
    EXPECT_EQ(manager.References(), 0u);
}

// ValidateTechnique on a card of vs_2_0, ps_2_0, two stages and two textures: shader versions
// against the caps (any vertex-shader version in software on a mixed device), the stages and
// textures a pass names, a 1.x pixel shader's texture registers, vertex textures.
TEST_F(EffectRuns, ValidateTechniqueAgainstTheCapsOfEachDevice) {
    d3d9::SystemDescription system = d3d9::DefaultSystemDescription();
    // A reference into the local description, so the four limits are changed there and take effect
    // only when the whole description is set.
    D3DCAPS9& caps = system.Adapters[0].Hal.Caps;
    caps.VertexShaderVersion = D3DVS_VERSION(2, 0);
    caps.PixelShaderVersion = D3DPS_VERSION(2, 0);
    caps.MaxTextureBlendStages = 2;
    caps.MaxSimultaneousTextures = 2;
    d3d9::SetSystemDescription(system);
    // The fixture's device and IDirect3D9 were made under the previous description. Both are
    // replaced so that what follows is created with the limits above.
    m_device.Reset();
    m_d3d = d3d9::AdoptRef(Direct3DCreate9(D3D_SDK_VERSION));
    ASSERT_TRUE(m_d3d);

    // One way of creating the device and, for a mixed device, which side processes vertices while
    // validating.
    struct Device {
        const char* Name;
        DWORD Behavior;
        bool Software; // switched to software vertex processing
    };
    const Device devices[] = {
        {"hardware", D3DCREATE_HARDWARE_VERTEXPROCESSING, false},
        {"pure", D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE, false},
        {"mixed in hardware", D3DCREATE_MIXED_VERTEXPROCESSING, false},
        {"mixed in software", D3DCREATE_MIXED_VERTEXPROCESSING, true},
    };
    // The columns of Valid follow the order of the devices array and are read as Valid[d], so a
    // new device needs a new column in each row. With software processing Vs30 passes but Ps30
    // does not, as only vertex shaders run there. Ps20ThreeTextures passes despite the limit of
    // two textures, while Ps11ThreeTextures does not.
    const struct {
        const char* Technique;
        bool Valid[4]; // by device
    } cases[] = {
        {"Vs20", {true, true, true, true}},
        {"Vs30", {false, false, false, true}},
        {"Ps30", {false, false, false, false}},
        {"TwoStages", {true, true, true, true}},
        {"ThreeStages", {false, false, false, false}},
        {"ThreeTextures", {false, false, false, false}},
        {"Ps20ThreeTextures", {true, true, true, true}},
        {"Ps11ThreeTextures", {false, false, false, false}},
        {"VertexTexture20", {false, false, false, false}},
        {"SecondPassFails", {false, false, false, false}},
    };
    for (std::size_t d = 0; d < std::size(devices); ++d) {
        SCOPED_TRACE(devices[d].Name);
        ASSERT_EQ(CreateDevice(d3d9test::PresentParameters(64, 64), devices[d].Behavior), D3D_OK);
        // Done before validating, because the answer depends on the mode the device is in: "Vs30"
        // is E_FAIL in the third column and D3D_OK in the fourth.
        if (devices[d].Software) {
            ASSERT_EQ(m_device->SetSoftwareVertexProcessing(TRUE), D3D_OK);
        }
        // An effect belongs to the device it was created on, so each device needs its own.
        Ref<ID3DXEffect> effect = Effect(d3dx9test::kValidationEffect);
        ASSERT_TRUE(effect);
        for (const auto& c : cases) {
            EXPECT_EQ(effect->ValidateTechnique(c.Technique), c.Valid[d] ? D3D_OK : E_FAIL)
                << c.Technique;
        }
        // A null handle counts as a wrong call, unlike a technique the device cannot run, which
        // gives E_FAIL.
        EXPECT_EQ(effect->ValidateTechnique(nullptr), D3DERR_INVALIDCALL);
        // The effect goes first because it uses the device, then the device, so that the next
        // round starts with neither.
        effect.Reset();
        m_device.Reset();
    }
}

// Bad effect files fail as a whole, with an error naming the file and the line of the fault.
TEST_F(EffectRuns, BadEffectFilesFailNamingTheirLine) {
    const struct {
        const char* Name;
        const char* Source;
        unsigned Line;
        // Only a part of the expected text, looked for anywhere in the errors.
        const char* Message;
    } cases[] = {
        {"an unknown pass state",
         "float4 C;\ntechnique T {\n pass {\n  ZEnable = true;\n  Frobnicate = 1;\n }\n}\n", 5,
         "'Frobnicate' is not a state a pass sets"},
        {"a name that is no value of the state", "technique T { pass {\n ZFunc = Sometimes; } }\n",
         2, "'Sometimes' is not a value of 'ZFUNC'"},
        {"two values for a state of one", "technique T { pass {\n\n ZFunc = Less | Equal; } }\n", 3,
         "'ZFUNC' takes one value"},
        {"a stage beyond the eighth", "technique T { pass {\n ColorOp[8] = Modulate; } }\n", 2,
         "the texture stages are 0 to 7"},
        {"a sampler Direct3D has not", "technique T { pass {\n MinFilter[16] = Point; } }\n", 2,
         "the samplers are 0 to 15 and 256 to 260"},
        {"an index on a state without", "technique T { pass {\n ZEnable[1] = true; } }\n", 2,
         "'ZENABLE' takes no index"},
        {"a constant state without its register",
         "float4 C;\ntechnique T { pass {\n VertexShaderConstantF = <C>; } }\n", 3,
         "needs a register"},
        {"constants past the last register",
         "float4x4 M;\ntechnique T { pass {\n PixelShaderConstantF[222] = <M>; } }\n", 3,
         "runs past the 224 registers"},
        {"a parameter that is not there", "technique T { pass {\n Texture[0] = <Missing>; } }\n", 2,
         "'Missing' is not a parameter of the effect"},
        {"a texture state given a number",
         "float4 C;\ntechnique T { pass {\n\n Texture[0] = <C>; } }\n", 4, "takes a texture"},
        {"a transform given a vector",
         "float4 C;\ntechnique T { pass {\n WorldTransform[0] = <C>; } }\n", 3,
         "takes a float4x4 parameter"},
        {"a missing '='", "technique T { pass {\n ZEnable true; } }\n", 2, "'=' expected"},
        {"a state of no sampler",
         "sampler S = sampler_state {\n Texture = NULL;\n ColorOp = Modulate;\n};\n", 3,
         "'ColorOp' is not a state of a sampler_state"},
        {"too few initial values", "float C;\nfloat4 V = {1, 2};\n", 2,
         "'V' takes 4 values, the initializer gives 2"},
        {"an initial value that is no number", "float F = 1.0 / 3.0;\n", 1,
         "'F': the initializer is not a list of numbers"},
        {"a structure parameter", "struct S { float a; };\nS Value;\n", 2,
         "cannot be an effect parameter"},
        {"an annotation without a type", "float C < Name = 1; >;\n", 1,
         "an annotation takes a number or string type"},
        {"a Direct3D 10 technique", "\ntechnique10 T { pass P { } }\n", 2,
         "only Direct3D 9 techniques"},
        {"a pixel profile for a vertex shader",
         "float4 F() : POSITION { return 0; }\ntechnique T { pass {\n VertexShader = compile "
         "ps_2_0 F(); } }\n",
         3, "a vertex shader takes a vs profile"},
        {"a pixel shader variable for the vertex shader",
         "PixelShader PS = NULL;\ntechnique T { pass {\n VertexShader = <PS>; } }\n", 3,
         "or a vertex shader variable"},
        {"a compile error inside the function",
         "float4 F(float4 p : POSITION) : POSITION {\n  return undefined_name;\n}\ntechnique T { "
         "pass { VertexShader = compile vs_2_0 F(); } }\n",
         2, "error"},
        {"an assembly error",
         "technique T { pass {\n PixelShader = asm {\n  ps_2_0\n  frob r0, r1\n };\n} }\n", 4,
         "frob"},
        {"a pass never closed", "technique T {\n pass { ZEnable = true; }\n", 1, "never closed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const d3dx9test::CompiledEffect compiled = CreateEffect(c.Source, 0, "bad.fx");
        EXPECT_EQ(compiled.Result, E_FAIL);
        // Builds the start of an error line, such as "path(5): error: ", from the path the helper
        // reports.
        const std::string where = compiled.Path + "(" + std::to_string(c.Line) + "): error: ";
        // Place and message are searched for separately, because the message need not follow the
        // place directly: it may be the tail of a longer sentence.
        EXPECT_NE(compiled.Errors.find(where), std::string::npos) << compiled.Errors;
        EXPECT_NE(compiled.Errors.find(c.Message), std::string::npos) << compiled.Errors;
    }
}

// Effect text is outside input: what it may make the parser hold or do is bounded.
TEST_F(EffectRuns, LargeAndDeepEffectFilesFailAtTheirBounds) {
    // Parameters of 4 Mi values together, and one more.
    std::string values;
    for (int i = 0; i < 5; ++i) {
        values += "float4x4 Bones" + std::to_string(i) + "[65536];\n";
    }
    d3dx9test::CompiledEffect compiled = CreateEffect(values, 0, "values.fx");
    EXPECT_EQ(compiled.Result, E_FAIL);
    EXPECT_NE(compiled.Errors.find(compiled.Path + "(5): error: 'Bones4': the effect's parameters "
                                                   "hold too many values"),
              std::string::npos)
        << compiled.Errors;

    // A value nested deeper than the parser follows.
    const std::string deep = "technique T { pass {\n ZEnable = " + std::string(70, '(') + "1" +
                             std::string(70, ')') + "; } }\n";
    compiled = CreateEffect(deep, 0, "deep.fx");
    EXPECT_EQ(compiled.Result, E_FAIL);
    EXPECT_NE(compiled.Errors.find(compiled.Path + "(2): error: 'ZENABLE': brackets nested too "
                                                   "deeply"),
              std::string::npos)
        << compiled.Errors;

    // More shaders than an effect may compile, each a pass of its own.
    std::string passes = "technique Many {\n";
    // The <= adds one pass more than the limit allows. The message checked below spells the limit
    // as 4096, so changing the constant means changing that text too.
    for (std::size_t i = 0; i <= d3dx9::kMostEffectShaders; ++i) {
        // All the shaders are identical, so the limit must count each one written and not only the
        // different ones.
        passes += " pass { PixelShader = asm { ps_2_0\n mov oC0, c0\n }; }\n";
    }
    passes += "}\n";
    compiled = CreateEffect(passes, 0, "many.fx");
    EXPECT_EQ(compiled.Result, E_FAIL);
    // A file this large could produce a very long error text, so a failure prints only its first
    // 400 characters.
    EXPECT_NE(compiled.Errors.find("more than 4096 shaders"), std::string::npos)
        << compiled.Errors.substr(0, 400);
}

// With FX_EFFECT_FUZZ_SEEDS naming a folder, writes the tests' effect files there as the seeds
// of fuzz_fx_effect (fuzz/seeds/fx_effect).
TEST_F(EffectRuns, WritesTheEffectFuzzSeedsWhenAsked) {
    // Null when the variable is not set. The test is then skipped, so an ordinary run writes no
    // files.
    const char* folder = std::getenv("FX_EFFECT_FUZZ_SEEDS");
    if (folder == nullptr) {
        GTEST_SKIP() << "FX_EFFECT_FUZZ_SEEDS is not set";
    }
    const struct {
        const char* Name;
        const char* Source;
    } seeds[] = {
        {"described.fx", d3dx9test::kDescribedEffect},
        {"matrix_passes.fx", d3dx9test::kMatrixPassesEffect},
        {"managed.fx", d3dx9test::kManagedEffect},
        {"states.fx", d3dx9test::kStatesEffect},
        {"validation.fx", d3dx9test::kValidationEffect},
        {"two_passes.fx", d3dx9test::kTwoPassEffect},
    };
    for (const auto& seed : seeds) {
        // Each seed is an effect that compiles.
        ASSERT_EQ(CreateEffect(seed.Source).Result, D3D_OK) << seed.Name;
        // Binary mode keeps line ends as they are in the source, so the file matches it byte for
        // byte. An existing file is replaced, but fopen creates no folder: if the folder is
        // missing the test stops at the null check.
        std::FILE* file = std::fopen((std::string(folder) + "/" + seed.Name).c_str(), "wb");
        ASSERT_NE(file, nullptr) << seed.Name;
        // Leaves out the terminating zero, so the file holds only the effect's text.
        const std::size_t length = std::strlen(seed.Source);
        // EXPECT and not ASSERT, so that a short write is reported and the file is still closed.
        EXPECT_EQ(std::fwrite(seed.Source, 1, length, file), length);
        std::fclose(file);
    }
}

} // namespace
