#pragma once

// The receiver of every device call a running effect makes. Render, stage and sampler states,
// textures, the vertex code, the shaders and the shader constants go into the renderer's
// render-state cache, so that the cache stays the one record of the device's state; the
// transforms, the material, the lights and the N-patch mode go straight to the device. It also
// notes the highest texture stage the effect sets, so that the shader can clear the stages
// above it. There is one at a time: the effects that use it hold it by COM reference, and the
// last release frees it.

#include <cstdint>

#include "engine/renderer/dx9/NiD3DRenderStateCache.h"
#include "platform/d3d9/ComRef.h"
#include "platform/d3d9/D3D9.h"
#include "platform/d3dx9/D3DX9Effect.h"

class NiDX9Renderer;

class NiD3DXEffectStateManager final : public ID3DXEffectStateManager {
public:
    NiD3DXEffectStateManager(const NiD3DXEffectStateManager&) = delete;
    NiD3DXEffectStateManager& operator=(const NiD3DXEffectStateManager&) = delete;

    // Get
    //   The manager that exists, else a new one (reference count 0) for the renderer's
    //   render-state cache and device; null when there is none and the renderer is null, has
    //   no render-state cache or no device, or memory runs out.
    static NiD3DXEffectStateManager* Get(NiDX9Renderer* pkRenderer);

    // QueryInterface
    //   This manager with a new reference for IUnknown and ID3DXEffectStateManager;
    //   E_NOINTERFACE (and null) for any other id, E_POINTER for a null out pointer.
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;

    // AddRef / Release
    //   The count after the change, changed with interlocked operations; the release that
    //   brings it to 0 frees the manager (its device let go, the single instance forgotten).
    ULONG AddRef() override;
    ULONG Release() override;

    // SetTransform, SetMaterial, SetLight, LightEnable, SetNPatchMode
    //   Passed to the device; its answer.
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) override;
    HRESULT SetMaterial(const D3DMATERIAL9* pMaterial) override;
    HRESULT SetLight(DWORD Index, const D3DLIGHT9* pLight) override;
    HRESULT LightEnable(DWORD Index, BOOL Enable) override;
    HRESULT SetNPatchMode(FLOAT NumSegments) override;

    // SetRenderState, SetTextureStageState
    //   The cache's state, not saved.
    HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override;
    HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) override;

    // SetTexture
    //   The cache's texture of the stage; the stage becomes the highest texture stage when it
    //   is higher.
    HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) override;

    // SetSamplerState
    //   The cache's sampler state of that type (1 to 13), not saved: the device gets only a
    //   value that differs from the cached one. Other types and samplers the cache does not
    //   keep are ignored.
    HRESULT SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) override;

    // SetFVF, SetPixelShader
    //   The cache's binding, not saved.
    HRESULT SetFVF(DWORD FVF) override;
    HRESULT SetPixelShader(IDirect3DPixelShader9* pShader) override;

    // SetVertexShader
    //   The cache's binding, not saved; with a shader, every texture stage the framework
    //   manages takes its own number as texture-coordinate index and no texture transform.
    HRESULT SetVertexShader(IDirect3DVertexShader9* pShader) override;

    // SetVertexShaderConstantF ... SetPixelShaderConstantB
    //   The cache's constant registers, not saved; D3DERR_INVALIDCALL when it refuses them.
    HRESULT SetVertexShaderConstantF(UINT RegisterIndex, const FLOAT* pConstantData,
                                     UINT RegisterCount) override;
    HRESULT SetVertexShaderConstantI(UINT RegisterIndex, const INT* pConstantData,
                                     UINT RegisterCount) override;
    HRESULT SetVertexShaderConstantB(UINT RegisterIndex, const BOOL* pConstantData,
                                     UINT RegisterCount) override;
    HRESULT SetPixelShaderConstantF(UINT RegisterIndex, const FLOAT* pConstantData,
                                    UINT RegisterCount) override;
    HRESULT SetPixelShaderConstantI(UINT RegisterIndex, const INT* pConstantData,
                                    UINT RegisterCount) override;
    HRESULT SetPixelShaderConstantB(UINT RegisterIndex, const BOOL* pConstantData,
                                    UINT RegisterCount) override;

    // GetHighestTextureStage / ResetHighestTextureStage
    //   The highest texture stage set since the last reset; -1 after a reset.
    std::int32_t GetHighestTextureStage() const { return m_iHighestTextureStage; }
    void ResetHighestTextureStage() { m_iHighestTextureStage = -1; }

private:
    NiD3DXEffectStateManager(NiD3DRenderStateCache* pkRenderState, IDirect3DDevice9* pkDevice);
    ~NiD3DXEffectStateManager() override;

    volatile LONG m_lRefCount = 0;
    std::int32_t m_iHighestTextureStage = -1;
    NiD3DRenderStateCachePtr m_spRenderState;
    d3d9::ComRef<IDirect3DDevice9> m_spD3DDevice;

    inline static NiD3DXEffectStateManager* ms_pkManager = nullptr;
};
