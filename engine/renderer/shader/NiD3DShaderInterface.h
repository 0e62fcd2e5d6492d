#pragma once

// The Direct3D 9 shader as the renderer sees it: a core shader that knows its renderer, the
// renderer's device and state cache, whether it is set up, and device resets, and that answers
// every step of the renderer's draw protocol. The steps do nothing here (0, null, false); the
// multi-pass shader (NiD3DShader) gives them their meaning. The renderer keeps a list of these
// shaders, tells each before and after it resets the device, and purges them all when it goes.

#include <cstdint>

#include "engine/core/geometry/NiShader.h"
#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/object/NiTypeRecord.h"
#include "platform/d3d9/ComRef.h"
#include "platform/d3d9/Device9.h"

class NiBound;
class NiD3DRenderStateCache;
class NiD3DShaderDeclaration;
class NiDX9GeometryBufferData;
class NiDX9Renderer;
class NiDynamicEffectState;
class NiGeometry;
class NiPropertyState;
class NiSkinInstance;
class NiTransform;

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

    // PreProcessPipeline
    //   The batch's first step; 0 draws it, anything else skips it. 0 here.
    virtual std::uint32_t PreProcessPipeline(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                             NiDX9GeometryBufferData* pkBuffData,
                                             const NiPropertyState* pkState,
                                             const NiDynamicEffectState* pkEffects,
                                             const NiTransform& kWorld, const NiBound& kWorldBound);

    // UpdatePipeline
    //   After PreProcessPipeline, before the passes. 0 here.
    virtual std::uint32_t UpdatePipeline(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                         NiDX9GeometryBufferData* pkBuffData,
                                         const NiPropertyState* pkState,
                                         const NiDynamicEffectState* pkEffects,
                                         const NiTransform& kWorld, const NiBound& kWorldBound);

    // SetupRenderingPass
    //   Once per pass, before its items. 0 here.
    virtual std::uint32_t SetupRenderingPass(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                             NiDX9GeometryBufferData* pkBuffData,
                                             const NiPropertyState* pkState,
                                             const NiDynamicEffectState* pkEffects,
                                             const NiTransform& kWorld, const NiBound& kWorldBound);

    // SetupTransformations
    //   Per item of a pass: the world (or bone) transforms. 0 here.
    virtual std::uint32_t SetupTransformations(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                               NiSkinPartition::Partition* pkPartition,
                                               NiDX9GeometryBufferData* pkBuffData,
                                               const NiPropertyState* pkState,
                                               const NiDynamicEffectState* pkEffects,
                                               const NiTransform& kWorld,
                                               const NiBound& kWorldBound);

    // SetupShaderPrograms
    //   Per item of a pass: programs and their constants. 0 here.
    virtual std::uint32_t SetupShaderPrograms(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                              NiSkinPartition::Partition* pkPartition,
                                              NiDX9GeometryBufferData* pkBuffData,
                                              const NiPropertyState* pkState,
                                              const NiDynamicEffectState* pkEffects,
                                              const NiTransform& kWorld,
                                              const NiBound& kWorldBound);

    // PrepareGeometryForRendering
    //   Per item of a pass: the buffer data the renderer draws from, bound to the device;
    //   null here.
    virtual NiDX9GeometryBufferData*
    PrepareGeometryForRendering(NiGeometry* pkGeometry, NiSkinPartition::Partition* pkPartition,
                                NiDX9GeometryBufferData* pkBuffData,
                                const NiPropertyState* pkState);

    // PostRender
    //   Per item of a pass, after its draw calls. 0 here.
    virtual std::uint32_t PostRender(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                     NiSkinPartition::Partition* pkPartition,
                                     NiDX9GeometryBufferData* pkBuffData,
                                     const NiPropertyState* pkState,
                                     const NiDynamicEffectState* pkEffects,
                                     const NiTransform& kWorld, const NiBound& kWorldBound);

    // PostProcessPipeline
    //   The batch's last step. 0 here.
    virtual std::uint32_t PostProcessPipeline(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                              NiDX9GeometryBufferData* pkBuffData,
                                              const NiPropertyState* pkState,
                                              const NiDynamicEffectState* pkEffects,
                                              const NiTransform& kWorld,
                                              const NiBound& kWorldBound);

    // FirstPass
    //   Starts the passes; the number to draw (0 here: none).
    virtual std::uint32_t FirstPass();

    // NextPass
    //   Ends the current pass and moves on; the passes still to draw (0 here).
    virtual std::uint32_t NextPass();

    // GetShaderDecl / SetShaderDecl
    //   The vertex layout the shader wants; null here, and setting does nothing.
    virtual NiD3DShaderDeclaration* GetShaderDecl() const;
    virtual void SetShaderDecl(NiD3DShaderDeclaration* pkDecl);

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

    // GetVSPresentAllPasses / GetVSPresentAnyPass / GetPSPresentAllPasses / GetPSPresentAnyPass
    //   Whether every (some) pass has a vertex (pixel) program; false here.
    virtual bool GetVSPresentAllPasses() const;
    virtual bool GetVSPresentAnyPass() const;
    virtual bool GetPSPresentAllPasses() const;
    virtual bool GetPSPresentAnyPass() const;

    // GetIsBestImplementation / SetIsBestImplementation
    //   Whether the shader is its name's best implementation too.
    virtual bool GetIsBestImplementation() const { return m_bIsBestImplementation; }
    virtual void SetIsBestImplementation(bool bBest) { m_bIsBestImplementation = bBest; }

    // SetRenderer
    //   The renderer, its device (one reference held, the earlier one released) and its state
    //   cache; null lets go of all three.
    void SetRenderer(NiDX9Renderer* pkRenderer);

    IDirect3DDevice9* GetD3DDevice() const { return m_spD3DDevice; }
    NiDX9Renderer* GetD3DRenderer() const { return m_pkD3DRenderer; }
    NiD3DRenderStateCache* GetD3DRenderState() const { return m_pkD3DRenderState; }

protected:
    d3d9::ComRef<IDirect3DDevice9> m_spD3DDevice;
    NiDX9Renderer* m_pkD3DRenderer = nullptr;
    NiD3DRenderStateCache* m_pkD3DRenderState = nullptr;
    bool m_bInitialized = false;
    bool m_bIsBestImplementation = false;
};

using NiD3DShaderInterfacePtr = NiRefPtr<NiD3DShaderInterface>;
