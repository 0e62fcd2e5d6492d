// The renderer interface's operations that other files do not build: the default back and
// depth buffers, the purge of a light and of a material, and the palette change, which this
// renderer ignores.

#include "engine/core/scene/NiLight.h"
#include "engine/core/target/NiDepthStencilBuffer.h"
#include "engine/renderer/dx9/NiDX9LightManager.h"
#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"

NiDepthStencilBuffer* NiDX9Renderer::GetDefaultDepthStencilBuffer() const {
    return m_pkCurrentOnscreenGroup ? m_pkCurrentOnscreenGroup->GetDepthStencilBuffer() : nullptr;
}

Ni2DBuffer* NiDX9Renderer::GetDefaultBackBuffer() const {
    return m_pkCurrentOnscreenGroup ? m_pkCurrentOnscreenGroup->GetBuffer(0) : nullptr;
}

void NiDX9Renderer::PurgeMaterial(NiMaterialProperty* pkMaterial) {
    // The device material hangs on the property; the state cache made it and frees it.
    if (m_pkRenderState && pkMaterial) {
        m_pkRenderState->PurgeMaterial(pkMaterial);
    }
}
void NiDX9Renderer::PurgeEffect(NiDynamicEffect* pkEffect) {
    // A light's Direct3D light and index go with it (its destructor comes here).
    NiDynamicEffect* pkLight = NiIsKindOf(NiLight::GetStaticTypeRecord(), pkEffect);
    if (pkLight && m_pkLightManager) {
        m_pkLightManager->PurgeLight(static_cast<NiLight*>(pkLight));
    }
}

void NiDX9Renderer::OnPaletteChanged(NiPalette*) {}
