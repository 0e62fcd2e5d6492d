#include "engine/renderer/shader/NiD3DShaderSystem.h"

#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"

void AttachShaderSystem(NiDX9Renderer* pkRenderer) {
    if (pkRenderer && pkRenderer->GetRenderState()) {
        pkRenderer->GetRenderState()->ResetToDefaults();
    }
}

void DetachShaderSystem() {}
