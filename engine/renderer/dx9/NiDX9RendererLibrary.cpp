#include "engine/renderer/dx9/NiDX9RendererLibrary.h"

#include <memory>

#include "engine/renderer/dx9/NiD3DPackerRegistry.h"
#include "engine/renderer/dx9/NiDX9ImageFileDecoder.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "platform/d3dx9/D3DX9ImageDecoder.h"

namespace {

bool g_bDX9RendererStarted = false;

// The engine's image readers behind D3DX's file functions, while the library runs.
std::unique_ptr<NiDX9ImageFileDecoder> g_spImageFileDecoder;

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

    // Still to come here, in this order, as their parts of the renderer arrive: the
    // render-state group pool, the stage-group pool, the pass and stage pools, the further
    // renderer-library object, the D3D shader factory (CreateShaderFactory), the
    // program-creator registry and the three program creators, and last the projection
    // set-ups (InstallProjectionSetups).
}

void NiDX9RendererShutdown() {
    // Still to come here, in this order, before Direct3D is released: unregister and delete the
    // three program creators, clear the constant maps' renderer, destroy the creator registry,
    // the D3D shader factory (DestroyShaderFactory), the further renderer-library object, the
    // pass and stage pools, the render-state group pool and the stage-group pool.
    NiD3DPackerRegistry::Shutdown();
    NiDX9Renderer::ReleaseDirect3D();
    if (g_spImageFileDecoder) {
        d3dx9::UninstallImageDecoder(g_spImageFileDecoder.get());
        g_spImageFileDecoder.reset();
    }
    g_bDX9RendererStarted = false;
}
