/*
 * Holds the Direct3D 9 device's pipeline state in m_states and serves the calls that set it and
 * read it back. A call runs its body through Call, checks its arguments where there is something
 * to check, then copies values or hands bound objects to Rebind and HandOut. Changes that feed the
 * fixed-function values go through NoteStatesChanged, which raises one serial and stamps it on the
 * kinds of input that changed. Sampler states, the scissor, shader constants, streams and indices
 * raise no serial. SetDefaultStates resets values but not bound objects, and the viewport and
 * scissor come from ResetTargetRectangles, which needs render target 0 in place first.
 */
#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "platform/d3d9/D3D9RenderStateDefaults.h"
#include "platform/d3d9/detail/BufferImpl.h"
#include "platform/d3d9/detail/Call.h"
#include "platform/d3d9/detail/DeviceImpl.h"
#include "platform/d3d9/detail/ShaderImpl.h"
#include "platform/d3d9/detail/SurfaceImpl.h"
#include "platform/d3d9/detail/TextureImpl.h"

namespace d3d9 {

namespace {

// The table of defaults doubles as the list of known states, so a state without an entry is
// refused by both SetRenderState and GetRenderState. This check is also what keeps the state
// within RenderStates when it is used as an index.
bool IsRenderState(DWORD state) {
    for (const RenderStateDefault& entry : kRenderStateDefaults) {
        if (entry.State == state) {
            return true;
        }
    }
    return false;
}

// The stage state numbers have gaps, so a single range would let unused numbers through. The runs
// are 1 to 11, 22 to 24 and 26 to 28, with D3DTSS_CONSTANT alone at 32; a type of 12 or 25 is
// refused.
bool IsStageState(DWORD type) {
    return (type >= D3DTSS_COLOROP && type <= D3DTSS_TEXCOORDINDEX) ||
           (type >= D3DTSS_BUMPENVLSCALE && type <= D3DTSS_TEXTURETRANSFORMFLAGS) ||
           (type >= D3DTSS_COLORARG0 && type <= D3DTSS_RESULTARG) || type == D3DTSS_CONSTANT;
}

// Sampler states run without gaps from 1 to 13, so one range is enough; 0 is refused.
bool IsSamplerState(DWORD type) {
    return type >= D3DSAMP_ADDRESSU && type <= D3DSAMP_DMAPOFFSET;
}

// Accepts view, projection, the eight texture matrices and the 256 world matrices, where 256 is
// D3DTS_WORLD and 511 the last one. The state number itself indexes Transforms, so that array has
// to reach 511.
bool IsTransform(DWORD state) {
    return state == D3DTS_VIEW || state == D3DTS_PROJECTION ||
           (state >= D3DTS_TEXTURE0 && state <= D3DTS_TEXTURE7) || (state >= 256 && state < 512);
}

// TransformInput
//   The kind of state a transform is, as the fixed-function values read it.
std::uint32_t TransformInput(DWORD state) {
    if (state == D3DTS_VIEW) {
        return kInputView;
    }
    if (state == D3DTS_PROJECTION) {
        return kInputProjection;
    }
    // Whatever is not view, projection or texture counts as world, so callers test IsTransform
    // first. The world matrices share one kind: changing matrix 300 marks the same input as
    // changing matrix 256.
    return state >= D3DTS_TEXTURE0 && state <= D3DTS_TEXTURE7 ? kInputTextureTransforms
                                                              : kInputWorld;
}

D3DMATRIX Identity() {
    D3DMATRIX matrix{};
    for (int i = 0; i < 4; ++i) {
        matrix.m[i][i] = 1.0f;
    }
    return matrix;
}

// Builds the result in a local, so the caller may assign it over one of the operands, as
// MultiplyTransform does. With Direct3D's row vectors, the product applies a first and b second.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
    D3DMATRIX product{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a.m[row][k] * b.m[k][column];
            }
            product.m[row][column] = sum;
        }
    }
    return product;
}

// Compares exactly, so a very short vector is not zero, while negative zero is.
bool IsZero(const D3DVECTOR& v) {
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

// Checks a light as Direct3D checks it in SetLight.
bool IsValidLight(const D3DLIGHT9& light) {
    // The longest range is the square root of the largest float; a little is allowed over it
    // for a root taken in either precision.
    const double longestRange = std::sqrt(static_cast<double>(FLT_MAX)) * (1.0 + 1e-6);
    // The light types are numbered 1 to 3 without gaps, so the two ends cover them.
    if (light.Type < D3DLIGHT_POINT || light.Type > D3DLIGHT_DIRECTIONAL) {
        return false;
    }
    // A directional light has no position, so its range and attenuation are not looked at. Writing
    // the range test as a negated comparison also refuses NaN, which a plain "less than zero"
    // would let through.
    if (light.Type != D3DLIGHT_DIRECTIONAL &&
        (!(light.Range >= 0.0f) || static_cast<double>(light.Range) > longestRange ||
         light.Attenuation0 < 0.0f || light.Attenuation1 < 0.0f || light.Attenuation2 < 0.0f)) {
        return false;
    }
    // A point light shines every way and needs no direction; spot and directional lights do. The
    // vector need not have unit length.
    if (light.Type != D3DLIGHT_POINT && IsZero(light.Direction)) {
        return false;
    }
    // A spot light needs 0 <= Theta <= Phi <= pi, the inner cone lying within the outer. Theta 0.5
    // with Phi 0.4 is refused, while equal angles pass. The negated comparisons refuse NaN in
    // either angle.
    if (light.Type == D3DLIGHT_SPOT &&
        (!(light.Theta >= 0.0f) || !(light.Phi >= light.Theta) || light.Phi > 3.14159274f)) {
        return false;
    }
    return true;
}

// The light LightEnable makes for an index that has none: white diffuse, shining along positive z,
// with the remaining fields zero. As a directional light with a direction it would pass
// IsValidLight.
D3DLIGHT9 DefaultLight() {
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
    light.Direction = {0.0f, 0.0f, 1.0f};
    return light;
}

// Checks and copies count constant registers of width values each between the caller and
// the device's array; INVALIDCALL for a null pointer or registers past the end.
template <class T>
HRESULT CopyConstants(T* registers, UINT available, UINT start, UINT count, UINT width,
                      const T* from, T* to) {
    // The caller passes one of from and to as nullptr by design, so both being null means the
    // application's own pointer was null. That is refused even for a count of 0. Subtracting,
    // rather than adding start and count, avoids wraparound: with 256 registers, start 250 and
    // count 6 pass because 6 is not above 256 - 250, and count 7 fails. The start test must come
    // first, or the subtraction itself would wrap.
    if ((from == nullptr && to == nullptr) || start > available || count > available - start) {
        return D3DERR_INVALIDCALL;
    }
    const std::size_t values = static_cast<std::size_t>(count) * width;
    // A non-null from means the caller is setting registers; otherwise they are read out into to.
    if (from != nullptr) {
        std::memcpy(registers + static_cast<std::size_t>(start) * width, from, values * sizeof(T));
    } else {
        std::memcpy(to, registers + static_cast<std::size_t>(start) * width, values * sizeof(T));
    }
    return D3D_OK;
}

} // namespace

// Puts values back to their defaults without touching bound objects: textures, shaders, the
// declaration, indices and the stream buffers stay as they are, and so do the palettes.
void Device::SetDefaultStates() {
    // Everything is rewritten below without comparing old and new values, so each kind of input is
    // marked as changed.
    NoteStatesChanged(kAllInputs);
    DeviceStates& s = m_states;
    std::memset(s.RenderStates, 0, sizeof(s.RenderStates));
    // States without an entry keep the zero from the memset. The loop has to run before
    // D3DRS_ZENABLE is set below, since that value depends on the device and must win over the
    // table's.
    for (const RenderStateDefault& entry : kRenderStateDefaults) {
        s.RenderStates[entry.State] = entry.Value;
    }
    // The depth test starts on exactly when the device made a depth buffer.
    s.RenderStates[D3DRS_ZENABLE] = m_autoDepth != nullptr ? D3DZB_TRUE : D3DZB_FALSE;

    for (UINT stage = 0; stage < kMaxTextureStages; ++stage) {
        DWORD* states = s.StageStates[stage];
        std::memset(states, 0, sizeof(s.StageStates[stage]));
        // Only stage 0 starts on. Stage 1 is D3DTOP_DISABLE, which ends the chain there, so by
        // default the result is the texture colour times the incoming colour.
        states[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        states[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        states[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        // D3DTOP_SELECTARG1 takes the alpha from ALPHAARG1, the texture, without multiplying it by
        // the incoming alpha.
        states[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        states[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        states[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        // Each stage reads the coordinate set of its own number, so stage 3 uses set 3. This is
        // why the value can't come from one constant shared by the stages.
        states[D3DTSS_TEXCOORDINDEX] = stage;
        states[D3DTSS_TEXTURETRANSFORMFLAGS] = D3DTTFF_DISABLE;
        states[D3DTSS_COLORARG0] = D3DTA_CURRENT;
        states[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
        states[D3DTSS_RESULTARG] = D3DTA_CURRENT;
    }
    for (UINT slot = 0; slot < kSamplerSlots; ++slot) {
        DWORD* states = s.SamplerStates[slot];
        std::memset(states, 0, sizeof(s.SamplerStates[slot]));
        states[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
        states[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
        states[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        states[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
        states[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        states[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
        states[D3DSAMP_MAXANISOTROPY] = 1;
        states[D3DSAMP_DMAPOFFSET] = 256;
    }
    const D3DMATRIX identity = Identity();
    for (D3DMATRIX& matrix : s.Transforms) {
        matrix = identity;
    }
    s.Material = {};
    // Forgets the lights rather than just turning them off, so GetLight and GetLightEnable fail
    // for an index until SetLight or LightEnable makes it again.
    s.Lights.clear();
    std::memset(s.ClipPlanes, 0, sizeof(s.ClipPlanes));
    // Buffer is left bound while its offset and stride go to 0. Frequency starts at 1 because 0 is
    // not a setting SetStreamSourceFreq accepts.
    for (StreamSlot& stream : s.Streams) {
        stream.Offset = 0;
        stream.Stride = 0;
        stream.Frequency = 1;
    }
    // Overwrites the elements already there and doesn't resize the storage, so the register checks
    // in CopyConstants still match it afterwards.
    std::fill(s.VertexFloats.begin(), s.VertexFloats.end(), 0.0f);
    std::fill(s.PixelFloats.begin(), s.PixelFloats.end(), 0.0f);
    std::memset(s.VertexInts, 0, sizeof(s.VertexInts));
    std::memset(s.VertexBools, 0, sizeof(s.VertexBools));
    std::memset(s.PixelInts, 0, sizeof(s.PixelInts));
    std::memset(s.PixelBools, 0, sizeof(s.PixelBools));
    s.FVF = 0;
    // A device created for mixed vertex processing lacks this flag, so it starts in hardware mode
    // until SetSoftwareVertexProcessing switches it.
    s.SoftwareVertexProcessing =
        (m_behavior & D3DCREATE_SOFTWARE_VERTEXPROCESSING) != 0 ? TRUE : FALSE;
    s.NPatchSegments = 0.0f;
    m_inScene = false;
}

// Makes the viewport and scissor cover render target 0, or leaves both empty when there is none. A
// 1280 by 720 target gives a viewport of that size with depth 0 to 1, and a scissor with right
// 1280 and bottom 720. The scissor holds edges and the viewport holds sizes; they agree only
// because both start at 0, 0.
void Device::ResetTargetRectangles() {
    Surface* target = RenderTargetSurface(0);
    const UINT width = target != nullptr ? target->Desc().Width : 0;
    const UINT height = target != nullptr ? target->Desc().Height : 0;
    m_states.Viewport = {0, 0, width, height, 0.0f, 1.0f};
    m_states.Scissor = {0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
    NoteStatesChanged(kInputViewport);
}

// Raises the device's serial once per call and gives the new number to each kind whose bit is set.
// With the serial at 41, a call with bits 0 and 2 makes it 42 and stores 42 for kinds 0 and 2,
// while the others keep their older numbers. Code that remembers a kind's serial can thus tell
// whether that kind has changed since.
void Device::NoteStatesChanged(std::uint32_t kinds) {
    ++m_stateSerial;
    for (unsigned kind = 0; kind < kInputKinds; ++kind) {
        if ((kinds & (1u << kind)) != 0) {
            m_inputSerials[kind] = m_stateSerial;
        }
    }
}

// Packs the API's split sampler numbers into one dense index: 0 to 15 stay as they are,
// D3DDMAPSAMPLER (256) becomes 16, and the vertex samplers 257 to 260 become 17 to 20. The arrays
// indexed by slot therefore need at least 21 entries. On false, slot is left unwritten.
bool Device::SamplerSlot(DWORD sampler, UINT& slot) const {
    if (sampler < 16) {
        slot = sampler;
        return true;
    }
    if (sampler >= D3DDMAPSAMPLER && sampler <= D3DVERTEXTEXTURESAMPLER3) {
        slot = 16 + (sampler - D3DDMAPSAMPLER);
        return true;
    }
    return false;
}

// The limit follows the current processing mode, so on a mixed device it can change between calls.
// A register written in software mode may be out of range, for reading too, after switching to
// hardware, though its value stays stored.
UINT Device::VertexFloatRegisters() const {
    if (m_states.SoftwareVertexProcessing) {
        return kSoftwareVertexConstants;
    }
    const UINT registers = m_caps.MaxVertexShaderConst;
    return registers < kSoftwareVertexConstants ? registers : kSoftwareVertexConstants;
}

// Takes the register count from the major pixel shader version in the caps. Version 3 needs room
// for 224 * 4 = 896 floats in PixelFloats. With any other version the count is 0, and
// CopyConstants then refuses every non-zero count.
UINT Device::PixelFloatRegisters() const {
    switch (D3DSHADER_VERSION_MAJOR(m_caps.PixelShaderVersion)) {
    case 1:
        return 8;
    case 2:
        return 32;
    case 3:
        return 224;
    default:
        return 0;
    }
}

// The cast fails for null and for an object that is not a DeviceChild, so both give false. Callers
// that take null as "unbind" must test for it before asking.
bool Device::OwnsObject(IUnknown* object) const {
    const auto* child = dynamic_cast<const DeviceChild*>(object);
    return child != nullptr && child->OwnerDevice() == this;
}

bool Device::OwnsBuffer(IDirect3DVertexBuffer9* buffer) const {
    // Tries AsExactly first and falls back to the dynamic_cast in OwnsObject only when it gives
    // null. Both routes compare the same owner.
    if (const VertexBuffer* own = AsExactly<VertexBuffer>(buffer)) {
        return own->OwnerDevice() == this;
    }
    return OwnsObject(buffer);
}

bool Device::OwnsBuffer(IDirect3DIndexBuffer9* buffer) const {
    if (const IndexBuffer* own = AsExactly<IndexBuffer>(buffer)) {
        return own->OwnerDevice() == this;
    }
    return OwnsObject(buffer);
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) {
    return Call("IDirect3DDevice9::SetRenderState", State, Value).Run([&] {
        if (!IsRenderState(State)) {
            return D3DERR_INVALIDCALL;
        }
        // Setting a value that is already there leaves the serials alone, so repeated calls from
        // the application don't make dependent values look out of date.
        if (m_states.RenderStates[State] != Value) {
            m_states.RenderStates[State] = Value;
            NoteStatesChanged(kInputRenderStates);
        }
        return D3D_OK;
    });
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) {
    return Call("IDirect3DDevice9::GetRenderState", State, pValue).Run([&] {
        // The pointer and the state are both checked before anything is written, so a failed call
        // leaves the caller's value as it was.
        if (pValue == nullptr || !IsRenderState(State)) {
            return D3DERR_INVALIDCALL;
        }
        *pValue = m_states.RenderStates[State];
        return D3D_OK;
    });
}

HRESULT Device::SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) {
    return Call("IDirect3DDevice9::SetTextureStageState", Stage, Type, Value).Run([&] {
        // Stage and Type are the two indices into StageStates, so both must be checked before the
        // array is touched.
        if (Stage >= kMaxTextureStages || !IsStageState(Type)) {
            return D3DERR_INVALIDCALL;
        }
        if (m_states.StageStates[Stage][Type] != Value) {
            m_states.StageStates[Stage][Type] = Value;
            NoteStatesChanged(kInputStageStates);
        }
        return D3D_OK;
    });
}

HRESULT Device::GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue) {
    return Call("IDirect3DDevice9::GetTextureStageState", Stage, Type, pValue).Run([&] {
        if (pValue == nullptr || Stage >= kMaxTextureStages || !IsStageState(Type)) {
            return D3DERR_INVALIDCALL;
        }
        *pValue = m_states.StageStates[Stage][Type];
        return D3D_OK;
    });
}

HRESULT Device::SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) {
    return Call("IDirect3DDevice9::SetSamplerState", Sampler, Type, Value).Run([&] {
        UINT slot = 0;
        if (!SamplerSlot(Sampler, slot) || !IsSamplerState(Type)) {
            return D3DERR_INVALIDCALL;
        }
        // Stored without comparing or raising a serial, so the input serials say nothing about
        // sampler states.
        m_states.SamplerStates[slot][Type] = Value;
        return D3D_OK;
    });
}

HRESULT Device::GetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD* pValue) {
    return Call("IDirect3DDevice9::GetSamplerState", Sampler, Type, pValue).Run([&] {
        UINT slot = 0;
        if (pValue == nullptr || !SamplerSlot(Sampler, slot) || !IsSamplerState(Type)) {
            return D3DERR_INVALIDCALL;
        }
        *pValue = m_states.SamplerStates[slot][Type];
        return D3D_OK;
    });
}

HRESULT Device::SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) {
    return Call("IDirect3DDevice9::SetTexture", Stage, pTexture).Run([&] {
        UINT slot = 0;
        // A null texture is valid and empties the slot. Ownership is asked only for a non-null
        // one, since OwnsObject returns false for null.
        if (!SamplerSlot(Stage, slot) || (pTexture != nullptr && !OwnsObject(pTexture))) {
            return D3DERR_INVALIDCALL;
        }
        // Compares pointers, not contents: binding the same texture again does nothing, even if
        // its pixels have changed since.
        if (m_states.Textures[slot] != pTexture) {
            Rebind(m_states.Textures[slot], pTexture);
            NoteStatesChanged(kInputTextures);
        }
        return D3D_OK;
    });
}

HRESULT Device::GetTexture(DWORD Stage, IDirect3DBaseTexture9** ppTexture) {
    return Call("IDirect3DDevice9::GetTexture", Stage, ppTexture).Run([&] {
        UINT slot = 0;
        if (!SamplerSlot(Stage, slot)) {
            return D3DERR_INVALIDCALL;
        }
        // Only the sampler number is checked here; ppTexture goes to HandOut as the caller gave
        // it.
        return HandOut(m_states.Textures[slot], ppTexture);
    });
}

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) {
    return Call("IDirect3DDevice9::SetTransform", State, pMatrix).Run([&] {
        if (pMatrix == nullptr || !IsTransform(State)) {
            return D3DERR_INVALIDCALL;
        }
        // Compares bytes rather than floats. 0.0 and -0.0 then count as different, which costs no
        // more than an extra change mark, and a matrix holding NaN still matches an identical copy
        // of itself.
        if (std::memcmp(&m_states.Transforms[State], pMatrix, sizeof(D3DMATRIX)) != 0) {
            m_states.Transforms[State] = *pMatrix;
            NoteStatesChanged(TransformInput(State));
        }
        return D3D_OK;
    });
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) {
    return Call("IDirect3DDevice9::GetTransform", State, pMatrix).Run([&] {
        if (pMatrix == nullptr || !IsTransform(State)) {
            return D3DERR_INVALIDCALL;
        }
        *pMatrix = m_states.Transforms[State];
        return D3D_OK;
    });
}

HRESULT Device::MultiplyTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) {
    return Call("IDirect3DDevice9::MultiplyTransform", State, pMatrix).Run([&] {
        if (pMatrix == nullptr || !IsTransform(State)) {
            return D3DERR_INVALIDCALL;
        }
        // The caller's matrix goes on the left, so it applies before the one already stored. If
        // the stored matrix moves x by 10 and the new one scales by 2, x = 1 becomes 1 * 2 + 10 =
        // 12, not 22.
        m_states.Transforms[State] = Multiply(*pMatrix, m_states.Transforms[State]);
        // Marked without comparing, so multiplying by the identity also counts as a change.
        NoteStatesChanged(TransformInput(State));
        return D3D_OK;
    });
}

HRESULT Device::SetViewport(const D3DVIEWPORT9* pViewport) {
    return Call("IDirect3DDevice9::SetViewport", pViewport).Run([&] {
        // The viewport is checked against render target 0, so it can't be set while there is none.
        Surface* target = RenderTargetSurface(0);
        if (pViewport == nullptr || target == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        const D3DVIEWPORT9& v = *pViewport;
        // Adding in 64 bits keeps a huge offset from wrapping back into range: X = 4294967295 with
        // Width = 2 gives 4294967297, where 32 bits would give 1.
        const std::uint64_t right = static_cast<std::uint64_t>(v.X) + v.Width;
        const std::uint64_t bottom = static_cast<std::uint64_t>(v.Y) + v.Height;
        // A viewport may end exactly on the target's edge. The negated depth ranges refuse NaN as
        // well as values outside 0 to 1, but MinZ may be greater than MaxZ.
        if (right > target->Desc().Width || bottom > target->Desc().Height ||
            !(v.MinZ >= 0.0f && v.MinZ <= 1.0f) || !(v.MaxZ >= 0.0f && v.MaxZ <= 1.0f)) {
            return D3DERR_INVALIDCALL;
        }
        m_states.Viewport = v;
        NoteStatesChanged(kInputViewport);
        return D3D_OK;
    });
}

HRESULT Device::GetViewport(D3DVIEWPORT9* pViewport) {
    return Call("IDirect3DDevice9::GetViewport", pViewport).Run([&] {
        return CopyOut(m_states.Viewport, pViewport);
    });
}

HRESULT Device::SetMaterial(const D3DMATERIAL9* pMaterial) {
    return Call("IDirect3DDevice9::SetMaterial", pMaterial).Run([&] {
        if (pMaterial == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        // As with transforms, a byte comparison keeps a repeated material from raising the serial.
        if (std::memcmp(&m_states.Material, pMaterial, sizeof(D3DMATERIAL9)) != 0) {
            m_states.Material = *pMaterial;
            NoteStatesChanged(kInputMaterial);
        }
        return D3D_OK;
    });
}

HRESULT Device::GetMaterial(D3DMATERIAL9* pMaterial) {
    return Call("IDirect3DDevice9::GetMaterial", pMaterial).Run([&] {
        return CopyOut(m_states.Material, pMaterial);
    });
}

HRESULT Device::SetLight(DWORD Index, const D3DLIGHT9* pLight) {
    return Call("IDirect3DDevice9::SetLight", Index, pLight).Run([&] {
        if (pLight == nullptr || !IsValidLight(*pLight)) {
            return D3DERR_INVALIDCALL;
        }
        // Lights are found by key, so indices may be sparse: light 1000 can exist without the ones
        // below it.
        auto it = m_states.Lights.find(Index);
        if (it == m_states.Lights.end()) {
            // A new light starts off; it takes a LightEnable call to turn it on.
            m_states.Lights.emplace(Index, LightSlot{*pLight, false});
            NoteStatesChanged(kInputLights);
        } else if (std::memcmp(&it->second.Light, pLight, sizeof(D3DLIGHT9)) != 0) {
            // Replaces only the description, so a light that is on stays on with its new values.
            it->second.Light = *pLight;
            NoteStatesChanged(kInputLights);
        }
        return D3D_OK;
    });
}

HRESULT Device::GetLight(DWORD Index, D3DLIGHT9* pLight) {
    return Call("IDirect3DDevice9::GetLight", Index, pLight).Run([&] {
        const auto it = m_states.Lights.find(Index);
        // An index that neither SetLight nor LightEnable has created is an error here, not a
        // default light.
        if (pLight == nullptr || it == m_states.Lights.end()) {
            return D3DERR_INVALIDCALL;
        }
        *pLight = it->second.Light;
        return D3D_OK;
    });
}

HRESULT Device::LightEnable(DWORD Index, BOOL Enable) {
    return Call("IDirect3DDevice9::LightEnable", Index, Enable).Run([&] {
        auto it = m_states.Lights.find(Index);
        bool made = false;
        if (it == m_states.Lights.end()) {
            // Enabling an index without a light creates one instead of failing. This happens for
            // FALSE too: LightEnable(5, FALSE) makes light 5, and GetLight(5) then returns the
            // default light.
            it = m_states.Lights.emplace(Index, LightSlot{DefaultLight(), false}).first;
            made = true;
        }
        // BOOL is an integer, so any non-zero value counts as on; GetLightEnable then reports it
        // as TRUE.
        const bool enabled = Enable != FALSE;
        // A light just made already has Enabled false, so comparing alone would miss the change
        // when Enable is FALSE. The made flag gets the new entry noted anyway.
        if (made || it->second.Enabled != enabled) {
            it->second.Enabled = enabled;
            NoteStatesChanged(kInputLights);
        }
        return D3D_OK;
    });
}

HRESULT Device::GetLightEnable(DWORD Index, BOOL* pEnable) {
    return Call("IDirect3DDevice9::GetLightEnable", Index, pEnable).Run([&] {
        const auto it = m_states.Lights.find(Index);
        if (pEnable == nullptr || it == m_states.Lights.end()) {
            return D3DERR_INVALIDCALL;
        }
        *pEnable = it->second.Enabled ? TRUE : FALSE;
        return D3D_OK;
    });
}

HRESULT Device::SetClipPlane(DWORD Index, const float* pPlane) {
    return Call("IDirect3DDevice9::SetClipPlane", Index, pPlane).Run([&] {
        // Two limits apply: what the device reports in its caps, and the size of the ClipPlanes
        // array, which must hold even if the caps claim more.
        if (pPlane == nullptr || Index >= m_caps.MaxUserClipPlanes || Index >= kMaxClipPlanes) {
            return D3DERR_INVALIDCALL;
        }
        // Copies the plane's four coefficients as given, with no normalising, and marks the change
        // without comparing.
        std::memcpy(m_states.ClipPlanes[Index], pPlane, sizeof(m_states.ClipPlanes[Index]));
        NoteStatesChanged(kInputClipPlanes);
        return D3D_OK;
    });
}

HRESULT Device::GetClipPlane(DWORD Index, float* pPlane) {
    return Call("IDirect3DDevice9::GetClipPlane", Index, pPlane).Run([&] {
        if (pPlane == nullptr || Index >= m_caps.MaxUserClipPlanes || Index >= kMaxClipPlanes) {
            return D3DERR_INVALIDCALL;
        }
        std::memcpy(pPlane, m_states.ClipPlanes[Index], sizeof(m_states.ClipPlanes[Index]));
        return D3D_OK;
    });
}

HRESULT Device::SetScissorRect(const RECT* pRect) {
    return Call("IDirect3DDevice9::SetScissorRect", pRect).Run([&] {
        if (pRect == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        // Kept exactly as passed, without a check against the render target's size, and no serial
        // is raised.
        m_states.Scissor = *pRect;
        return D3D_OK;
    });
}

HRESULT Device::GetScissorRect(RECT* pRect) {
    return Call("IDirect3DDevice9::GetScissorRect", pRect).Run([&] {
        return CopyOut(m_states.Scissor, pRect);
    });
}

HRESULT Device::SetPaletteEntries(UINT PaletteNumber, const PALETTEENTRY* pEntries) {
    return Call("IDirect3DDevice9::SetPaletteEntries", PaletteNumber, pEntries).Run([&] {
        // Checked before m_palettes is indexed, because indexing creates the entry; a refused call
        // must not leave a palette behind that later lookups would find.
        if (pEntries == nullptr || PaletteNumber >= kPaletteCount) {
            return D3DERR_INVALIDCALL;
        }
        // Kept as red, green, blue and alpha (the flags byte), the order expansion reads.
        std::array<std::uint8_t, kPaletteBytes>& palette = m_palettes[PaletteNumber];
        for (std::size_t i = 0; i < kPaletteBytes / 4; ++i) {
            palette[i * 4 + 0] = pEntries[i].peRed;
            palette[i * 4 + 1] = pEntries[i].peGreen;
            palette[i * 4 + 2] = pEntries[i].peBlue;
            palette[i * 4 + 3] = pEntries[i].peFlags;
        }
        // m_paletteSerial tracks the palette in use. Editing another one leaves it alone, and that
        // edit is picked up when SetCurrentTexturePalette switches to it. Rewriting the current
        // palette raises it even if the colours are the same.
        if (m_hasCurrentPalette && m_currentPalette == PaletteNumber) {
            ++m_paletteSerial;
        }
        return D3D_OK;
    });
}

HRESULT Device::GetPaletteEntries(UINT PaletteNumber, PALETTEENTRY* pEntries) {
    return Call("IDirect3DDevice9::GetPaletteEntries", PaletteNumber, pEntries).Run([&] {
        const auto found = m_palettes.find(PaletteNumber);
        // Uses find, not indexing, so asking for a palette that was never set fails instead of
        // creating an empty one.
        if (pEntries == nullptr || found == m_palettes.end()) {
            return D3DERR_INVALIDCALL;
        }
        const std::array<std::uint8_t, kPaletteBytes>& palette = found->second;
        for (std::size_t i = 0; i < kPaletteBytes / 4; ++i) {
            pEntries[i] = {palette[i * 4 + 0], palette[i * 4 + 1], palette[i * 4 + 2],
                           palette[i * 4 + 3]};
        }
        return D3D_OK;
    });
}

HRESULT Device::SetCurrentTexturePalette(UINT PaletteNumber) {
    return Call("IDirect3DDevice9::SetCurrentTexturePalette", PaletteNumber).Run([&] {
        // Only a palette already filled by SetPaletteEntries can be chosen, so CurrentPalette has
        // bytes to return afterwards.
        if (m_palettes.find(PaletteNumber) == m_palettes.end()) {
            return D3DERR_INVALIDCALL;
        }
        // The flag is tested as well as the number because m_currentPalette may hold the same
        // number before any palette has been chosen; that first choice must still raise the
        // serial.
        if (!m_hasCurrentPalette || m_currentPalette != PaletteNumber) {
            ++m_paletteSerial;
        }
        m_currentPalette = PaletteNumber;
        m_hasCurrentPalette = true;
        return D3D_OK;
    });
}

HRESULT Device::GetCurrentTexturePalette(UINT* PaletteNumber) {
    return Call("IDirect3DDevice9::GetCurrentTexturePalette", PaletteNumber).Run([&] {
        return CopyOut(m_currentPalette, PaletteNumber);
    });
}

// Returns nullptr until a palette has been chosen. Otherwise the pointer leads straight to the
// stored red, green, blue, alpha bytes, so a later SetPaletteEntries for the same palette changes
// what it shows; m_paletteSerial tells when.
const std::uint8_t* Device::CurrentPalette() const {
    if (!m_hasCurrentPalette) {
        return nullptr;
    }
    const auto found = m_palettes.find(m_currentPalette);
    return found != m_palettes.end() ? found->second.data() : nullptr;
}

HRESULT Device::SetSoftwareVertexProcessing(BOOL bSoftware) {
    return Call("IDirect3DDevice9::SetSoftwareVertexProcessing", bSoftware).Run([&] {
        // Only a device created for mixed processing may switch. Others are refused even when they
        // ask for the mode they are already in.
        if ((m_behavior & D3DCREATE_MIXED_VERTEXPROCESSING) == 0) {
            return D3DERR_INVALIDCALL;
        }
        // Stored as exactly TRUE or FALSE. The change also moves the register limit that
        // VertexFloatRegisters gives to the next constant call.
        m_states.SoftwareVertexProcessing = bSoftware != FALSE ? TRUE : FALSE;
        return D3D_OK;
    });
}

BOOL Device::GetSoftwareVertexProcessing() {
    return Call("IDirect3DDevice9::GetSoftwareVertexProcessing").Infallible([&]() -> BOOL {
        return m_states.SoftwareVertexProcessing;
    });
}

HRESULT Device::SetNPatchMode(float nSegments) {
    return Call("IDirect3DDevice9::SetNPatchMode", nSegments).Run([&] {
        m_states.NPatchSegments = nSegments;
        return D3D_OK;
    });
}

float Device::GetNPatchMode() {
    return Call("IDirect3DDevice9::GetNPatchMode").Infallible([&] {
        return m_states.NPatchSegments;
    });
}

HRESULT Device::SetFVF(DWORD FVF) {
    return Call("IDirect3DDevice9::SetFVF", FVF).Run([&] {
        // The vertex format is described either by an FVF code or by a declaration, and setting
        // one clears the other. The test therefore looks at both, and must run before either is
        // overwritten. Setting the same FVF again with no declaration bound changes nothing.
        if (m_states.FVF != FVF || m_states.Declaration != nullptr) {
            NoteStatesChanged(kInputShaders);
        }
        m_states.FVF = FVF;
        // The type is spelled out because it can't be deduced from nullptr.
        Rebind<IDirect3DVertexDeclaration9>(m_states.Declaration, nullptr);
        return D3D_OK;
    });
}

HRESULT Device::GetFVF(DWORD* pFVF) {
    return Call("IDirect3DDevice9::GetFVF", pFVF).Run([&] { return CopyOut(m_states.FVF, pFVF); });
}

HRESULT Device::SetVertexDeclaration(IDirect3DVertexDeclaration9* pDecl) {
    return Call("IDirect3DDevice9::SetVertexDeclaration", pDecl).Run([&] {
        if (pDecl != nullptr && !OwnsObject(pDecl)) {
            return D3DERR_INVALIDCALL;
        }
        // The mirror of SetFVF: a leftover FVF code counts as a change even if the declaration is
        // the same, and the comparison must come before the two assignments below.
        if (m_states.Declaration != pDecl || m_states.FVF != 0) {
            NoteStatesChanged(kInputShaders);
        }
        Rebind(m_states.Declaration, pDecl);
        // Cleared for a null declaration too, so that call leaves the device with neither
        // description.
        m_states.FVF = 0;
        return D3D_OK;
    });
}

HRESULT Device::GetVertexDeclaration(IDirect3DVertexDeclaration9** ppDecl) {
    return Call("IDirect3DDevice9::GetVertexDeclaration", ppDecl).Run([&] {
        return HandOut(m_states.Declaration, ppDecl);
    });
}

HRESULT Device::SetVertexShader(IDirect3DVertexShader9* pShader) {
    return Call("IDirect3DDevice9::SetVertexShader", pShader).Run([&] {
        if (pShader != nullptr && !OwnsObject(pShader)) {
            return D3DERR_INVALIDCALL;
        }
        // Null is a valid value and differs from a bound shader, so unbinding one, which returns
        // vertices to the fixed-function path, is noted like any other switch.
        if (m_states.VertexShader != pShader) {
            Rebind(m_states.VertexShader, pShader);
            NoteStatesChanged(kInputShaders);
        }
        return D3D_OK;
    });
}

HRESULT Device::GetVertexShader(IDirect3DVertexShader9** ppShader) {
    return Call("IDirect3DDevice9::GetVertexShader", ppShader).Run([&] {
        return HandOut(m_states.VertexShader, ppShader);
    });
}

HRESULT Device::SetPixelShader(IDirect3DPixelShader9* pShader) {
    return Call("IDirect3DDevice9::SetPixelShader", pShader).Run([&] {
        if (pShader != nullptr && !OwnsObject(pShader)) {
            return D3DERR_INVALIDCALL;
        }
        // Works as in SetVertexShader, and marks the same kind, so the serial doesn't tell which
        // of the two shaders changed.
        if (m_states.PixelShader != pShader) {
            Rebind(m_states.PixelShader, pShader);
            NoteStatesChanged(kInputShaders);
        }
        return D3D_OK;
    });
}

HRESULT Device::GetPixelShader(IDirect3DPixelShader9** ppShader) {
    return Call("IDirect3DDevice9::GetPixelShader", ppShader).Run([&] {
        return HandOut(m_states.PixelShader, ppShader);
    });
}

HRESULT Device::SetVertexShaderConstantF(UINT StartRegister, const float* pConstantData,
                                         UINT Vector4fCount) {
    return Call("IDirect3DDevice9::SetVertexShaderConstantF", StartRegister, pConstantData,
                Vector4fCount)
        .Run([&] {
            // A float register is four values wide, so StartRegister 10 with a count of 2 copies 8
            // floats to elements 40 to 47. The limit is asked for on each call because the
            // processing mode can change it. Constants raise no serial.
            return CopyConstants<float>(m_states.VertexFloats.data(), VertexFloatRegisters(),
                                        StartRegister, Vector4fCount, 4, pConstantData, nullptr);
        });
}

HRESULT Device::GetVertexShaderConstantF(UINT StartRegister, float* pConstantData,
                                         UINT Vector4fCount) {
    return Call("IDirect3DDevice9::GetVertexShaderConstantF", StartRegister, pConstantData,
                Vector4fCount)
        .Run([&] {
            // Same check and offsets as the setter, with the pointers swapped so that the copy
            // runs outwards.
            return CopyConstants<float>(m_states.VertexFloats.data(), VertexFloatRegisters(),
                                        StartRegister, Vector4fCount, 4, nullptr, pConstantData);
        });
}

HRESULT Device::SetVertexShaderConstantI(UINT StartRegister, const int* pConstantData,
                                         UINT Vector4iCount) {
    return Call("IDirect3DDevice9::SetVertexShaderConstantI", StartRegister, pConstantData,
                Vector4iCount)
        .Run([&] {
            // Integer registers have a fixed limit, independent of the caps and the processing
            // mode.
            return CopyConstants<int>(m_states.VertexInts, kIntegerConstants, StartRegister,
                                      Vector4iCount, 4, pConstantData, nullptr);
        });
}

HRESULT Device::GetVertexShaderConstantI(UINT StartRegister, int* pConstantData,
                                         UINT Vector4iCount) {
    return Call("IDirect3DDevice9::GetVertexShaderConstantI", StartRegister, pConstantData,
                Vector4iCount)
        .Run([&] {
            return CopyConstants<int>(m_states.VertexInts, kIntegerConstants, StartRegister,
                                      Vector4iCount, 4, nullptr, pConstantData);
        });
}

HRESULT Device::SetVertexShaderConstantB(UINT StartRegister, const BOOL* pConstantData,
                                         UINT BoolCount) {
    return Call("IDirect3DDevice9::SetVertexShaderConstantB", StartRegister, pConstantData,
                BoolCount)
        .Run([&] {
            // A boolean register is a single BOOL, so the width is 1: StartRegister 3 with a count
            // of 2 writes elements 3 and 4. Values are copied as given, not turned into TRUE or
            // FALSE.
            return CopyConstants<BOOL>(m_states.VertexBools, kBooleanConstants, StartRegister,
                                       BoolCount, 1, pConstantData, nullptr);
        });
}

HRESULT Device::GetVertexShaderConstantB(UINT StartRegister, BOOL* pConstantData, UINT BoolCount) {
    return Call("IDirect3DDevice9::GetVertexShaderConstantB", StartRegister, pConstantData,
                BoolCount)
        .Run([&] {
            return CopyConstants<BOOL>(m_states.VertexBools, kBooleanConstants, StartRegister,
                                       BoolCount, 1, nullptr, pConstantData);
        });
}

HRESULT Device::SetPixelShaderConstantF(UINT StartRegister, const float* pConstantData,
                                        UINT Vector4fCount) {
    return Call("IDirect3DDevice9::SetPixelShaderConstantF", StartRegister, pConstantData,
                Vector4fCount)
        .Run([&] {
            // The limit comes from the pixel shader version. With version 2 there are 32
            // registers, so start 30 with a count of 2 passes and a count of 3 is refused as a
            // whole, with nothing copied.
            return CopyConstants<float>(m_states.PixelFloats.data(), PixelFloatRegisters(),
                                        StartRegister, Vector4fCount, 4, pConstantData, nullptr);
        });
}

HRESULT Device::GetPixelShaderConstantF(UINT StartRegister, float* pConstantData,
                                        UINT Vector4fCount) {
    return Call("IDirect3DDevice9::GetPixelShaderConstantF", StartRegister, pConstantData,
                Vector4fCount)
        .Run([&] {
            return CopyConstants<float>(m_states.PixelFloats.data(), PixelFloatRegisters(),
                                        StartRegister, Vector4fCount, 4, nullptr, pConstantData);
        });
}

HRESULT Device::SetPixelShaderConstantI(UINT StartRegister, const int* pConstantData,
                                        UINT Vector4iCount) {
    return Call("IDirect3DDevice9::SetPixelShaderConstantI", StartRegister, pConstantData,
                Vector4iCount)
        .Run([&] {
            return CopyConstants<int>(m_states.PixelInts, kIntegerConstants, StartRegister,
                                      Vector4iCount, 4, pConstantData, nullptr);
        });
}

HRESULT Device::GetPixelShaderConstantI(UINT StartRegister, int* pConstantData,
                                        UINT Vector4iCount) {
    return Call("IDirect3DDevice9::GetPixelShaderConstantI", StartRegister, pConstantData,
                Vector4iCount)
        .Run([&] {
            return CopyConstants<int>(m_states.PixelInts, kIntegerConstants, StartRegister,
                                      Vector4iCount, 4, nullptr, pConstantData);
        });
}

HRESULT Device::SetPixelShaderConstantB(UINT StartRegister, const BOOL* pConstantData,
                                        UINT BoolCount) {
    return Call("IDirect3DDevice9::SetPixelShaderConstantB", StartRegister, pConstantData,
                BoolCount)
        .Run([&] {
            return CopyConstants<BOOL>(m_states.PixelBools, kBooleanConstants, StartRegister,
                                       BoolCount, 1, pConstantData, nullptr);
        });
}

HRESULT Device::GetPixelShaderConstantB(UINT StartRegister, BOOL* pConstantData, UINT BoolCount) {
    return Call("IDirect3DDevice9::GetPixelShaderConstantB", StartRegister, pConstantData,
                BoolCount)
        .Run([&] {
            return CopyConstants<BOOL>(m_states.PixelBools, kBooleanConstants, StartRegister,
                                       BoolCount, 1, nullptr, pConstantData);
        });
}

HRESULT Device::SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9* pStreamData,
                                UINT OffsetInBytes, UINT Stride) {
    return Call("IDirect3DDevice9::SetStreamSource", StreamNumber, pStreamData, OffsetInBytes,
                Stride)
        .Run([&] {
            // Takes the smaller of the reported stream count and the array's size, so the index
            // below stays within Streams whatever the caps say.
            const UINT streams = m_caps.MaxStreams < kMaxStreams ? m_caps.MaxStreams : kMaxStreams;
            // A stride equal to the reported maximum passes. Offsets must be multiples of 4, and a
            // non-zero one also needs the device to report D3DDEVCAPS2_STREAMOFFSET. The offset
            // and stride are checked even when the buffer is null.
            if (StreamNumber >= streams || Stride > m_caps.MaxStreamStride ||
                OffsetInBytes % 4 != 0 ||
                (OffsetInBytes != 0 && (m_caps.DevCaps2 & D3DDEVCAPS2_STREAMOFFSET) == 0) ||
                (pStreamData != nullptr && !OwnsBuffer(pStreamData))) {
                return D3DERR_INVALIDCALL;
            }
            StreamSlot& stream = m_states.Streams[StreamNumber];
            // A null buffer unbinds the stream, but the offset and stride passed with it are still
            // stored and read back by GetStreamSource. Frequency belongs to SetStreamSourceFreq
            // and is left alone.
            Rebind(stream.Buffer, pStreamData);
            stream.Offset = OffsetInBytes;
            stream.Stride = Stride;
            return D3D_OK;
        });
}

HRESULT Device::GetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9** ppStreamData,
                                UINT* pOffsetInBytes, UINT* pStride) {
    return Call("IDirect3DDevice9::GetStreamSource", StreamNumber, ppStreamData, pOffsetInBytes,
                pStride)
        .Run([&] {
            // All three outputs are required, and they are checked together so that none is
            // written when one is missing.
            if (StreamNumber >= kMaxStreams || StreamNumber >= m_caps.MaxStreams ||
                ppStreamData == nullptr || pOffsetInBytes == nullptr || pStride == nullptr) {
                return D3DERR_INVALIDCALL;
            }
            const StreamSlot& stream = m_states.Streams[StreamNumber];
            *pOffsetInBytes = stream.Offset;
            *pStride = stream.Stride;
            return HandOut(stream.Buffer, ppStreamData);
        });
}

HRESULT Device::SetStreamSourceFreq(UINT StreamNumber, UINT Setting) {
    return Call("IDirect3DDevice9::SetStreamSourceFreq", StreamNumber, Setting).Run([&] {
        // Instance data and indexed geometry exclude each other, stream 0 is never instance
        // data, and 0 is no setting; a flag with a count of 0 is taken as it is.
        const bool indexed = (Setting & D3DSTREAMSOURCE_INDEXEDDATA) != 0;
        const bool instance = (Setting & D3DSTREAMSOURCE_INSTANCEDATA) != 0;
        // For example, D3DSTREAMSOURCE_INDEXEDDATA | 100 on stream 0 and
        // D3DSTREAMSOURCE_INSTANCEDATA | 1 on stream 1 are both accepted, while the second on
        // stream 0 is refused.
        if (StreamNumber >= kMaxStreams || StreamNumber >= m_caps.MaxStreams || Setting == 0 ||
            (indexed && instance) || (instance && StreamNumber == 0)) {
            return D3DERR_INVALIDCALL;
        }
        // Flags and count are kept together in one value, so GetStreamSourceFreq returns just what
        // was set and code reading Frequency has to separate them.
        m_states.Streams[StreamNumber].Frequency = Setting;
        return D3D_OK;
    });
}

HRESULT Device::GetStreamSourceFreq(UINT StreamNumber, UINT* pSetting) {
    return Call("IDirect3DDevice9::GetStreamSourceFreq", StreamNumber, pSetting).Run([&] {
        if (pSetting == nullptr || StreamNumber >= kMaxStreams ||
            StreamNumber >= m_caps.MaxStreams) {
            return D3DERR_INVALIDCALL;
        }
        *pSetting = m_states.Streams[StreamNumber].Frequency;
        return D3D_OK;
    });
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer9* pIndexData) {
    return Call("IDirect3DDevice9::SetIndices", pIndexData).Run([&] {
        // Null unbinds the index buffer, so ownership is asked only for a real one.
        if (pIndexData != nullptr && !OwnsBuffer(pIndexData)) {
            return D3DERR_INVALIDCALL;
        }
        Rebind(m_states.Indices, pIndexData);
        return D3D_OK;
    });
}

HRESULT Device::GetIndices(IDirect3DIndexBuffer9** ppIndexData) {
    return Call("IDirect3DDevice9::GetIndices", ppIndexData).Run([&] {
        return HandOut(m_states.Indices, ppIndexData);
    });
}

} // namespace d3d9
