#include "engine/renderer/dx9/NiDX9LightManager.h"

#include "engine/renderer/dx9/NiDX9RenderStateCache.h"

NiDX9LightManager::NiDX9LightManager(NiDX9RenderStateCache* pkRenderState,
                                     IDirect3DDevice9* pkDevice)
    : m_pkRenderState(pkRenderState), m_pkD3DDevice(pkDevice) {
    ResetLightingStates();
}

void NiDX9LightManager::ResetLightingStates() {
    if (!m_pkRenderState) {
        return;
    }
    m_pkRenderState->SetRenderState(D3DRS_AMBIENT, 0, false);
    m_pkRenderState->SetRenderState(D3DRS_LIGHTING, FALSE, false);
    m_pkRenderState->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL, false);
    m_pkRenderState->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL, false);
    m_pkRenderState->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL, false);
}

void NiDX9LightManager::RemoveAllLights() {}

void NiDX9LightManager::PurgeAllLights() {}
