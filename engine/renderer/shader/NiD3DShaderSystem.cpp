#include "engine/renderer/shader/NiD3DShaderSystem.h"

#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/shader/NiD3DShaderProgramFactory.h"

void AttachShaderSystem(NiDX9Renderer* pkRenderer) {
    NiD3DShaderProgramFactory::SetRenderer(pkRenderer);
    if (pkRenderer && pkRenderer->GetRenderState()) {
        pkRenderer->GetRenderState()->ResetToDefaults();
    }
    if (!NiD3DShaderProgramFactory::GetProgramFactory()) {
        NiD3DShaderProgramFactory::CreateProgramFactory();
    }
}

void DetachShaderSystem() {
    NiD3DShaderProgramFactory::SetRenderer(nullptr);
    NiD3DShaderProgramFactory::DestroyProgramFactory();
}
