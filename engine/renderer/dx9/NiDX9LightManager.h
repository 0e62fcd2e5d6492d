#pragma once

// The renderer's keeper of Direct3D lights. It is made with the device and resets the
// lighting render states; lights enter it when geometry is set up for fixed-function lighting.
// The renderer empties its active lights at every frame and purges them around a device reset.

#include "platform/d3d9/D3D9.h"

class NiDX9RenderStateCache;

class NiDX9LightManager {
public:
    // NiDX9LightManager
    //   A manager for the state cache and the device (no reference kept), lighting states reset.
    NiDX9LightManager(NiDX9RenderStateCache* pkRenderState, IDirect3DDevice9* pkDevice);

    NiDX9LightManager(const NiDX9LightManager&) = delete;
    NiDX9LightManager& operator=(const NiDX9LightManager&) = delete;

    // ResetLightingStates
    //   Ambient 0 and lighting off, the three material sources taken from the material; the
    //   renderer calls it after a device reset.
    void ResetLightingStates();

    // RemoveAllLights
    //   Disables every enabled light; the renderer calls it when a frame begins. No light is
    //   enabled until geometry is set up with lights.
    void RemoveAllLights();

    // PurgeAllLights
    //   Disables and forgets every light before a device reset; none are held yet.
    void PurgeAllLights();

    IDirect3DDevice9* GetDevice() const { return m_pkD3DDevice; }

private:
    NiDX9RenderStateCache* m_pkRenderState;
    IDirect3DDevice9* m_pkD3DDevice;
};
