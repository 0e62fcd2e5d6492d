/*
 * Receives the state changes a D3DX effect makes and passes them on to the renderer. Render,
 * texture, sampler, vertex format and shader settings go through the renderer's state cache, and
 * shader constants through the constant cache it holds, so those caches see what the effect
 * changes. Transforms, material, lights and N-patch mode go straight to the device. One shared
 * manager, made by the first successful Get, serves all callers; it is reference counted in the
 * COM manner and clears the shared pointer when it dies.
 */
#include "engine/shaders/effect/NiD3DXEffectStateManager.h"

#include <new>

#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9ShaderConstantCache.h"
#include "engine/renderer/shader/NiD3DTextureStage.h"
#include "platform/system/Interlocked.h"

NiD3DXEffectStateManager* NiD3DXEffectStateManager::Get(NiDX9Renderer* pkRenderer) {
    // Once the manager exists the argument is not looked at, so null will do. Get adds no
    // reference of its own.
    if (ms_pkManager) {
        return ms_pkManager;
    }
    if (!pkRenderer || !pkRenderer->GetRenderState() || !pkRenderer->GetD3DDevice()) {
        return nullptr;
    }
    // The nothrow form turns a failed allocation into null. The shared pointer then stays null,
    // and the next Get tries again.
    ms_pkManager = new (std::nothrow)
        NiD3DXEffectStateManager(pkRenderer->GetRenderState(), pkRenderer->GetD3DDevice());
    return ms_pkManager;
}

NiD3DXEffectStateManager::NiD3DXEffectStateManager(NiD3DRenderStateCache* pkRenderState,
                                                   IDirect3DDevice9* pkDevice)
    : m_spRenderState(pkRenderState), m_spD3DDevice(pkDevice) {}

NiD3DXEffectStateManager::~NiD3DXEffectStateManager() {
    // Without this, Get would go on returning the deleted manager. Once cleared, the next Get
    // builds a new one from the renderer it is given. The comparison keeps a manager that is not
    // the shared one from clearing the pointer.
    if (ms_pkManager == this) {
        ms_pkManager = nullptr;
    }
}

HRESULT NiD3DXEffectStateManager::QueryInterface(REFIID riid, void** ppvObject) {
    if (!ppvObject) {
        return E_POINTER;
    }
    // One pointer serves both interfaces, since ID3DXEffectStateManager derives from IUnknown. COM
    // requires the reference to be added before the pointer is handed out, and a null result for
    // an interface that is not supported.
    if (riid == IID_IUnknown || riid == IID_ID3DXEffectStateManager) {
        *ppvObject = this;
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG NiD3DXEffectStateManager::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&m_lRefCount));
}

ULONG NiD3DXEffectStateManager::Release() {
    // The decision rests on the value the decrement returned, not on a second read of the member,
    // which another thread may have changed by then. From a count of 2, the first Release returns
    // 1 and the second deletes the manager.
    const LONG lCount = InterlockedDecrement(&m_lRefCount);
    if (lCount == 0) {
        delete this;
        // The object is gone here, so the answer is a literal and no member may be touched.
        return 0;
    }
    return static_cast<ULONG>(lCount);
}

HRESULT NiD3DXEffectStateManager::SetTransform(D3DTRANSFORMSTATETYPE State,
                                               const D3DMATRIX* pMatrix) {
    // This call and the four after it bypass the state cache and return the device's own result,
    // so an effect sees their failures. The cache does not learn of these changes from here.
    return m_spD3DDevice->SetTransform(State, pMatrix);
}

HRESULT NiD3DXEffectStateManager::SetMaterial(const D3DMATERIAL9* pMaterial) {
    return m_spD3DDevice->SetMaterial(pMaterial);
}

HRESULT NiD3DXEffectStateManager::SetLight(DWORD Index, const D3DLIGHT9* pLight) {
    return m_spD3DDevice->SetLight(Index, pLight);
}

HRESULT NiD3DXEffectStateManager::LightEnable(DWORD Index, BOOL Enable) {
    return m_spD3DDevice->LightEnable(Index, Enable);
}

HRESULT NiD3DXEffectStateManager::SetNPatchMode(FLOAT NumSegments) {
    return m_spD3DDevice->SetNPatchMode(NumSegments);
}

HRESULT NiD3DXEffectStateManager::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) {
    // The effect is told D3D_OK whatever the cache did with the value. The same holds for the
    // other cached states below, but not for the shader constants.
    m_spRenderState->SetRenderState(State, Value, false);
    return D3D_OK;
}

HRESULT NiD3DXEffectStateManager::SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) {
    m_spRenderState->SetTexture(Stage, pTexture);
    // Compared signed, as the stage is kept: a stage past the signed range never counts.
    const auto iStage = static_cast<std::int32_t>(Stage);
    // The mark only rises here: setting stages 0, 2 and 1 in turn leaves it at 2 if it was lower
    // before. Only the stage number counts, so setting a null texture raises it as well.
    if (iStage > m_iHighestTextureStage) {
        m_iHighestTextureStage = iStage;
    }
    return D3D_OK;
}

HRESULT NiD3DXEffectStateManager::SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type,
                                                       DWORD Value) {
    // The type goes through as it is, while a sampler state type is first turned into the cache's
    // own index.
    m_spRenderState->SetTextureStageState(Stage, Type, Value, false);
    return D3D_OK;
}

HRESULT NiD3DXEffectStateManager::SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type,
                                                  DWORD Value) {
    // The cache keeps one slot per type in type order and calls the device only for a
    // changed value; a type it keeps no slot for maps to NO_SAMPLER_STATE, which it ignores.
    m_spRenderState->SetSamplerState(Sampler, NiD3DRenderStateCache::GetSamplerIndex(Type), Value,
                                     false);
    return D3D_OK;
}

HRESULT NiD3DXEffectStateManager::SetFVF(DWORD FVF) {
    m_spRenderState->SetFVF(FVF, false);
    return D3D_OK;
}

HRESULT NiD3DXEffectStateManager::SetVertexShader(IDirect3DVertexShader9* pShader) {
    m_spRenderState->SetVertexShader(pShader, false);
    // Null selects fixed-function vertex processing, which does use the stages' coordinate index
    // and transform flags, so they are left as they are.
    if (pShader) {
        // A vertex shader reads its texture coordinates as it declares them: no stage may
        // remap or transform them.
        const std::uint32_t uiStages = NiD3DTextureStage::GetMaxTextureBlendStages();
        for (std::uint32_t uiStage = 0; uiStage < uiStages; uiStage++) {
            // Stage 2, for example, gets index 2 and so its own coordinate set. A plain stage
            // number has no bits set in the upper half, where Direct3D 9 keeps the flags for
            // generated coordinates, so generation is switched off too. This replaces what was set
            // on the stages before the shader; a value set after it stands.
            m_spRenderState->SetTextureStageState(uiStage, D3DTSS_TEXCOORDINDEX, uiStage, false);
            m_spRenderState->SetTextureStageState(uiStage, D3DTSS_TEXTURETRANSFORMFLAGS,
                                                  D3DTTFF_DISABLE, false);
        }
    }
    return D3D_OK;
}

HRESULT NiD3DXEffectStateManager::SetPixelShader(IDirect3DPixelShader9* pShader) {
    // Unlike a vertex shader, a pixel shader leaves the stages' coordinate settings alone.
    m_spRenderState->SetPixelShader(pShader, false);
    return D3D_OK;
}

namespace {

// Answer
//   The manager's answer for whether the constant cache took the registers.
HRESULT Answer(bool bAccepted) {
    // D3DERR_INVALIDCALL is a failure code, so a caller testing with FAILED notices a refused
    // write.
    return bAccepted ? D3D_OK : D3DERR_INVALIDCALL;
}

} // namespace

HRESULT NiD3DXEffectStateManager::SetVertexShaderConstantF(UINT RegisterIndex,
                                                           const FLOAT* pConstantData,
                                                           UINT RegisterCount) {
    NiDX9ShaderConstantCache* pkConstants = m_spRenderState->GetShaderConstantCache();
    // A missing constant cache ends the test early and is answered like a refused write. The count
    // is in registers of four floats: index 10 with count 3 covers c10 to c12 and reads 12 floats,
    // so pConstantData must hold that many.
    return Answer(pkConstants && pkConstants->SetVertexShaderConstantF(RegisterIndex, pConstantData,
                                                                       RegisterCount, false));
}

HRESULT NiD3DXEffectStateManager::SetVertexShaderConstantI(UINT RegisterIndex,
                                                           const INT* pConstantData,
                                                           UINT RegisterCount) {
    NiDX9ShaderConstantCache* pkConstants = m_spRenderState->GetShaderConstantCache();
    // Integer registers also hold four values each, so a count of 2 reads 8 integers.
    return Answer(pkConstants && pkConstants->SetVertexShaderConstantI(RegisterIndex, pConstantData,
                                                                       RegisterCount, false));
}

HRESULT NiD3DXEffectStateManager::SetVertexShaderConstantB(UINT RegisterIndex,
                                                           const BOOL* pConstantData,
                                                           UINT RegisterCount) {
    NiDX9ShaderConstantCache* pkConstants = m_spRenderState->GetShaderConstantCache();
    // Boolean registers hold one value each, so here a count of 3 reads just 3 values.
    return Answer(pkConstants && pkConstants->SetVertexShaderConstantB(RegisterIndex, pConstantData,
                                                                       RegisterCount, false));
}

HRESULT NiD3DXEffectStateManager::SetPixelShaderConstantF(UINT RegisterIndex,
                                                          const FLOAT* pConstantData,
                                                          UINT RegisterCount) {
    NiDX9ShaderConstantCache* pkConstants = m_spRenderState->GetShaderConstantCache();
    // Pixel shader registers are a set of their own: writing c10 here leaves the vertex shader's
    // c10 as it was. Sizes are counted as for the vertex shader.
    return Answer(pkConstants && pkConstants->SetPixelShaderConstantF(RegisterIndex, pConstantData,
                                                                      RegisterCount, false));
}

HRESULT NiD3DXEffectStateManager::SetPixelShaderConstantI(UINT RegisterIndex,
                                                          const INT* pConstantData,
                                                          UINT RegisterCount) {
    NiDX9ShaderConstantCache* pkConstants = m_spRenderState->GetShaderConstantCache();
    return Answer(pkConstants && pkConstants->SetPixelShaderConstantI(RegisterIndex, pConstantData,
                                                                      RegisterCount, false));
}

HRESULT NiD3DXEffectStateManager::SetPixelShaderConstantB(UINT RegisterIndex,
                                                          const BOOL* pConstantData,
                                                          UINT RegisterCount) {
    NiDX9ShaderConstantCache* pkConstants = m_spRenderState->GetShaderConstantCache();
    return Answer(pkConstants && pkConstants->SetPixelShaderConstantB(RegisterIndex, pConstantData,
                                                                      RegisterCount, false));
}
