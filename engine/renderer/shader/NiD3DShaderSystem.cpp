/*
 * Binds the shader framework's classes to one renderer and unbinds them again. Attaching gives the
 * renderer to the static copies the classes keep, has the renderer's state cache reset to its
 * defaults and makes sure a program factory exists. Detaching goes the other way: the shaders go
 * first, the program factory last.
 */
#include "engine/renderer/shader/NiD3DShaderSystem.h"

#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/shader/NiD3DPass.h"
#include "engine/renderer/shader/NiD3DRenderStateGroup.h"
#include "engine/renderer/shader/NiD3DShaderFactory.h"
#include "engine/renderer/shader/NiD3DShaderProgramFactory.h"
#include "engine/renderer/shader/NiD3DTextureStage.h"
#include "engine/renderer/shader/NiD3DTextureStageGroup.h"

void AttachShaderSystem(NiDX9Renderer* pkRenderer) {
    NiD3DPass::SetRenderer(pkRenderer);
    NiD3DTextureStage::SetRenderer(pkRenderer);
    NiD3DTextureStageGroup::SetRenderer(pkRenderer);
    NiD3DShaderProgramFactory::SetRenderer(pkRenderer);
    NiD3DRenderStateGroup::SetRenderer(pkRenderer);
    // A null renderer, or one without a state cache, skips the reset; the classes above have then
    // been given that renderer all the same.
    if (pkRenderer && pkRenderer->GetRenderState()) {
        pkRenderer->GetRenderState()->ResetToDefaults();
    }
    if (NiD3DShaderFactory* pkFactory = NiD3DShaderFactory::GetD3DShaderFactory()) {
        pkFactory->SetRenderer(pkRenderer);
    }
    // A factory that already exists is kept, with its directories and cached programs.
    if (!NiD3DShaderProgramFactory::GetProgramFactory()) {
        NiD3DShaderProgramFactory::CreateProgramFactory();
    }
}

void DetachShaderSystem() {
    // The shaders are removed while the classes below still hold the renderer and the program
    // factory still exists, so their release can reach both.
    if (NiD3DShaderFactory* pkFactory = NiD3DShaderFactory::GetD3DShaderFactory()) {
        pkFactory->RemoveAllShaders();
        pkFactory->SetRenderer(nullptr);
    }
    NiD3DPass::SetRenderer(nullptr);
    NiD3DTextureStage::SetRenderer(nullptr);
    NiD3DTextureStageGroup::SetRenderer(nullptr);
    NiD3DRenderStateGroup::SetRenderer(nullptr);
    // The renderer and the device reference are static, not part of the factory instance, so
    // destroying the instance would not let go of them.
    NiD3DShaderProgramFactory::SetRenderer(nullptr);
    NiD3DShaderProgramFactory::DestroyProgramFactory();
}
