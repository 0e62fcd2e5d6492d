#pragma once

// The renderer's keeper of Direct3D lights. It turns the engine's lights of a geometry's effect
// state into fixed-function lights and the vertex-colour and texturing properties into the
// lighting render states. Each light keeps one Direct3D light index from its first use until
// it is purged; its Direct3D light is rebuilt only when the light's revision changes.

#include <cstdint>

#include "engine/core/object/NiHashMap.h"
#include "engine/core/object/NiPointerList.h"
#include "engine/core/scene/NiLight.h"
#include "platform/d3d9/ComRef.h"
#include "platform/d3d9/D3D9.h"

class NiDX9RenderStateCache;
class NiDynamicEffectState;
class NiTexturingProperty;
class NiVertexColorProperty;

// The light manager's record of one light, kept in the light's renderer-data field.
class NiLight::RendererData {
public:
    D3DLIGHT9 m_kD3DLight{};
    std::uint32_t m_uiRevID = 0;
    std::uint32_t m_uiIndex = 0;
    bool m_bStale = false;
    bool m_bEnabled = false;
};

class NiDX9LightManager {
public:
    using LightData = NiLight::RendererData;

    // The most Direct3D lights enabled for one geometry.
    static constexpr std::uint32_t MAX_ACTIVE_LIGHTS = 8;
    // The Direct3D light indices handed out at a time.
    static constexpr std::uint32_t MAX_LIGHT_INDICES = 4096;
    // What AllocateLightIndex answers when every index is in use.
    static constexpr std::uint32_t INVALID_LIGHT_INDEX = 0xFFFFFFFF;
    // Lights dimmer than this are left out.
    static constexpr float MIN_DIMMER = 0.01f;

    // NiDX9LightManager
    //   A manager for the state cache (not owned) and the device (one reference held), with no
    //   lights and every index free; the lighting states are reset.
    NiDX9LightManager(NiDX9RenderStateCache* pkRenderState, IDirect3DDevice9* pkDevice);

    // ~NiDX9LightManager
    //   Detaches and frees every light's data and releases the device.
    ~NiDX9LightManager();

    NiDX9LightManager(const NiDX9LightManager&) = delete;
    NiDX9LightManager& operator=(const NiDX9LightManager&) = delete;

    // ResetLightingStates
    //   Ambient 0 and lighting off, the three material sources taken from the material, and
    //   the next SetState updates the lights; the renderer calls it after a device reset.
    void ResetLightingStates();

    // SetState
    //   Sets the lighting render states for the two properties (either may be null: no base
    //   texture, and the default vertex-colour modes) and enables the effect state's lights
    //   (at most 8) when the effect state or the lights-on state changed since the last call.
    void SetState(const NiDynamicEffectState* pkEffects, const NiTexturingProperty* pkTexturing,
                  const NiVertexColorProperty* pkVertexColor);

    // RemoveAllLights
    //   Disables every enabled light; the renderer calls it when a frame begins, and the next
    //   SetState updates the lights.
    void RemoveAllLights();

    // PurgeLight
    //   Disables the light's Direct3D light, frees its index and its data; nothing for a light
    //   without data.
    void PurgeLight(NiLight* pkLight);

    // PurgeAllLights
    //   Disables and forgets every light before a device reset; lights get new data and
    //   indices on their next use.
    void PurgeAllLights();

    // GetDevice
    //   The device the lights are set on.
    IDirect3DDevice9* GetDevice() const { return m_spD3DDevice; }

private:
    // UpdateLights
    //   Enables the effect state's lights (when lights are on) up to 8, disables the others
    //   that were enabled and sets the ambient sum.
    void UpdateLights(const NiDynamicEffectState* pkEffects);

    // ConvertLight
    //   Rebuilds the data's Direct3D light from the light; false (nothing changed) when the
    //   light's revision is the one the data was built from.
    bool ConvertLight(LightData* pkData, const NiLight* pkLight);

    // AllocateLightIndex
    //   The first free index from the cursor on (wrapping), now in use, with the cursor just
    //   after it; INVALID_LIGHT_INDEX when all are in use.
    std::uint32_t AllocateLightIndex();

    // FreeLightIndex
    //   Marks the index free again; nothing for one out of range.
    void FreeLightIndex(std::uint32_t uiIndex);

    // LightEnable
    //   Enables or disables a Direct3D light; the device's answer is not needed.
    void LightEnable(std::uint32_t uiIndex, bool bEnable);

    // SetMaterialSources
    //   The emissive, ambient and diffuse material sources, through the cache.
    void SetMaterialSources(std::uint32_t uiEmissive, std::uint32_t uiAmbient,
                            std::uint32_t uiDiffuse);

    // SetRenderState
    //   A render state through the cache, not saved; nothing without a cache.
    void SetRenderState(D3DRENDERSTATETYPE eState, std::uint32_t uiValue);

    NiHashMap<NiLight*, LightData*> m_kLights;
    NiPointerList<NiLight*> m_kActiveLights;

    d3d9::ComRef<IDirect3DDevice9> m_spD3DDevice;
    NiDX9RenderStateCache* m_pkRenderState;

    const NiDynamicEffectState* const m_pkInvalidEffectState;
    const NiDynamicEffectState* m_pkLastState;

    bool m_bLastLightsOn;
    bool m_bLightsOn;

    std::uint32_t m_uiLastApplyMode;
    std::uint32_t m_uiVertexColorMode;

    std::uint32_t m_uiNextIndex;
    std::uint32_t m_auiIndexBitmap[MAX_LIGHT_INDICES / 32];
};
