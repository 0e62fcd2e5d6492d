#include "engine/renderer/dx9/NiDX9RendererLibrary.h"

#include <memory>

#include "engine/renderer/dx9/NiD3DPackerRegistry.h"
#include "engine/renderer/dx9/NiDX9ImageFileDecoder.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/shader/NiD3DPass.h"
#include "engine/renderer/shader/NiD3DRenderStateGroup.h"
#include "engine/renderer/shader/NiD3DShaderFactory.h"
#include "engine/renderer/shader/NiD3DShaderProgramCreatorAsm.h"
#include "engine/renderer/shader/NiD3DShaderProgramCreatorHLSL.h"
#include "engine/renderer/shader/NiD3DShaderProgramCreatorObj.h"
#include "engine/renderer/shader/NiD3DShaderProgramFactory.h"
#include "engine/renderer/shader/NiD3DTextureStage.h"
#include "engine/renderer/shader/NiD3DTextureStageGroup.h"
#include "engine/renderer/shader/NiD3DTextureTransforms.h"
#include "platform/d3dx9/D3DX9ImageDecoder.h"

namespace {

bool g_bDX9RendererStarted = false;

// The engine's image readers behind D3DX's file functions, while the library runs.
std::unique_ptr<NiDX9ImageFileDecoder> g_spImageFileDecoder;

// The program creators the library registers: assembly, compiled code, high-level source.
std::unique_ptr<NiD3DShaderProgramCreatorAsm> g_spAsmCreator;
std::unique_ptr<NiD3DShaderProgramCreatorObj> g_spObjCreator;
std::unique_ptr<NiD3DShaderProgramCreatorHLSL> g_spHLSLCreator;

// RegisterProgramCreators
//   The creator registry and the three creators, in the order the library keeps.
void RegisterProgramCreators() {
    NiD3DShaderProgramFactory::CreateProgramCreatorMap();
    g_spAsmCreator = std::make_unique<NiD3DShaderProgramCreatorAsm>();
    NiD3DShaderProgramFactory::RegisterProgramCreator("vsh", g_spAsmCreator.get());
    NiD3DShaderProgramFactory::RegisterProgramCreator("psh", g_spAsmCreator.get());
    g_spObjCreator = std::make_unique<NiD3DShaderProgramCreatorObj>();
    NiD3DShaderProgramFactory::RegisterProgramCreator("vso", g_spObjCreator.get());
    NiD3DShaderProgramFactory::RegisterProgramCreator("pso", g_spObjCreator.get());
    g_spHLSLCreator = std::make_unique<NiD3DShaderProgramCreatorHLSL>();
    NiD3DShaderProgramFactory::RegisterProgramCreator("hlsl", g_spHLSLCreator.get());
}

// UnregisterProgramCreators
//   Takes every registration of the three creators back and deletes them.
void UnregisterProgramCreators() {
    NiD3DShaderProgramFactory::UnregisterProgramCreator(g_spAsmCreator.get());
    NiD3DShaderProgramFactory::UnregisterProgramCreator(g_spObjCreator.get());
    NiD3DShaderProgramFactory::UnregisterProgramCreator(g_spHLSLCreator.get());
    g_spAsmCreator.reset();
    g_spObjCreator.reset();
    g_spHLSLCreator.reset();
}

} // namespace

void NiDX9RendererInit() {
    if (g_bDX9RendererStarted) {
        return;
    }
    g_bDX9RendererStarted = true;

    NiDX9Renderer::AddDisplayFormat(D3DFMT_A1R5G5B5);
    NiDX9Renderer::AddDisplayFormat(D3DFMT_A8R8G8B8);
    NiDX9Renderer::AddDisplayFormat(D3DFMT_R5G6B5);
    NiDX9Renderer::AddDisplayFormat(D3DFMT_X1R5G5B5);
    NiDX9Renderer::AddDisplayFormat(D3DFMT_X8R8G8B8);

    // The shader declarations pack their vertex streams through the packer registry.
    NiD3DPackerRegistry::Startup();
    g_spImageFileDecoder = std::make_unique<NiDX9ImageFileDecoder>();
    d3dx9::InstallImageDecoder(g_spImageFileDecoder.get());

    NiD3DRenderStateGroup::CreatePools();
    NiD3DTextureStageGroup::CreatePools();
    NiD3DPass::CreatePools();
    NiD3DTextureStage::CreatePools();
    // Still to come here, before the shader factory: the further renderer-library object.
    NiD3DShaderFactory::CreateShaderFactory();
    RegisterProgramCreators();
    InstallProjectionSetups();
}

void NiDX9RendererShutdown() {
    UnregisterProgramCreators();
    // Still to come here: clear the constant maps' renderer.
    NiD3DShaderProgramFactory::DestroyProgramCreatorMap();
    NiD3DShaderFactory::DestroyShaderFactory();
    // Still to come here: the further renderer-library object.
    // A pass lets go of its stages and group, a stage of its stage group: each pool goes
    // before the pools its items give back to.
    NiD3DPass::DestroyPools();
    NiD3DTextureStage::DestroyPools();
    NiD3DRenderStateGroup::DestroyPools();
    NiD3DTextureStageGroup::DestroyPools();
    NiD3DPackerRegistry::Shutdown();
    NiDX9Renderer::ReleaseDirect3D();
    if (g_spImageFileDecoder) {
        d3dx9::UninstallImageDecoder(g_spImageFileDecoder.get());
        g_spImageFileDecoder.reset();
    }
    g_bDX9RendererStarted = false;
}
