#pragma once

// The Direct3D 9 shader as the renderer sees it: a core shader that knows its renderer, the
// renderer's device and state cache, whether it is set up, and device resets. The renderer
// keeps a list of them, tells each before and after it resets the device, and purges them all
// when it goes.

#include "engine/core/geometry/NiShader.h"
#include "engine/core/object/NiTypeRecord.h"
#include "platform/d3d9/Device9.h"

class NiD3DRenderStateCache;
class NiDX9Renderer;

class NiD3DShaderInterface : public NiShader {
    NiDeclareTypeRecord(NiD3DShaderInterface, NiShader);

public:
    // NiD3DShaderInterface
    //   No device, renderer or state cache; not initialised, not the best implementation.
    NiD3DShaderInterface();

    // ~NiD3DShaderInterface
    //   Releases the device and forgets renderer and state cache.
    ~NiD3DShaderInterface() override;

    // IsInitialized
    //   Whether Initialize ran since the last DestroyRendererData.
    virtual bool IsInitialized();

    // Initialize
    //   Takes the renderer (SetRenderer) and is initialised; true.
    virtual bool Initialize(NiDX9Renderer* pkRenderer);

    // OnDeviceLost / OnDeviceReset
    //   Before and after the renderer resets the device: nothing here; a shader holding
    //   objects of Direct3D's default pool lets them go and makes them again.
    virtual void OnDeviceLost();
    virtual void OnDeviceReset();

    // DestroyRendererData / RecreateRendererData
    //   Lets go of the device objects the shader made (no longer initialised) and makes them
    //   again; here nothing beyond the flag.
    virtual void DestroyRendererData();
    virtual void RecreateRendererData();

    // GetIsBestImplementation / SetIsBestImplementation
    //   Whether the shader is its name's best implementation too.
    virtual bool GetIsBestImplementation() const { return m_bIsBestImplementation; }
    virtual void SetIsBestImplementation(bool bBest) { m_bIsBestImplementation = bBest; }

    // SetRenderer
    //   The renderer, its device (one reference held, the earlier one released) and its state
    //   cache; null lets go of all three.
    void SetRenderer(NiDX9Renderer* pkRenderer);

    IDirect3DDevice9* GetD3DDevice() const { return m_pkD3DDevice; }
    NiDX9Renderer* GetD3DRenderer() const { return m_pkD3DRenderer; }
    NiD3DRenderStateCache* GetD3DRenderState() const { return m_pkD3DRenderState; }

protected:
    IDirect3DDevice9* m_pkD3DDevice = nullptr;
    NiDX9Renderer* m_pkD3DRenderer = nullptr;
    NiD3DRenderStateCache* m_pkD3DRenderState = nullptr;
    bool m_bInitialized = false;
    bool m_bIsBestImplementation = false;
};

using NiD3DShaderInterfacePtr = NiRefPtr<NiD3DShaderInterface>;
