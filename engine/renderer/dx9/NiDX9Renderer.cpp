/*
 * Loads Direct3D 9 at run time and caches the adapter description in process-wide statics.
 * GetSystemDesc takes the entry point from LoadDirect3DEntry and builds the description with the
 * display formats listed by then, so AddDisplayFormat belongs before it. ReleaseDirect3D clears
 * this state, and a later call starts afresh.
 */
#include "engine/renderer/dx9/NiDX9Renderer.h"

#include <new>

#include "engine/renderer/dx9/NiDX9AdapterSet.h"
#include "platform/system/DynamicLibrary.h"

namespace {

constexpr UINT kD3DSDKVersion = 32;

} // namespace

HMODULE NiDX9Renderer::ms_hDXLib = nullptr;
NiDX9Renderer::D3DCreate9Function NiDX9Renderer::ms_pfnD3DCreate9 = nullptr;
d3d9::ComRef<IDirect3D9> NiDX9Renderer::ms_spD3D9;
NiDX9AdapterSet* NiDX9Renderer::ms_pkSystemDesc = nullptr;
NiPointerList<D3DFORMAT> NiDX9Renderer::ms_kDisplayFormats;

NiDX9Renderer::D3DCreate9Function NiDX9Renderer::LoadDirect3DEntry() {
    if (ms_pfnD3DCreate9) {
        return ms_pfnD3DCreate9;
    }
    // A library loaded on an earlier call stays loaded, so it is counted once.
    if (!ms_hDXLib) {
        ms_hDXLib = LoadLibraryA("D3D9.DLL");
        if (!ms_hDXLib) {
            return nullptr;
        }
    }
    // A failed lookup stores null but keeps the library, so the next call repeats only the lookup.
    ms_pfnD3DCreate9 =
        reinterpret_cast<D3DCreate9Function>(GetProcAddress(ms_hDXLib, "Direct3DCreate9"));
    return ms_pfnD3DCreate9;
}

const NiDX9AdapterSet* NiDX9Renderer::GetSystemDesc() {
    if (ms_pkSystemDesc) {
        return ms_pkSystemDesc;
    }
    const D3DCreate9Function pfnCreate = LoadDirect3DEntry();
    if (!pfnCreate) {
        return nullptr;
    }
    // The description keeps no Direct3D object: this one goes once it is read.
    const d3d9::ComRef<IDirect3D9> spD3D9 = d3d9::AdoptRef(pfnCreate(kD3DSDKVersion));
    if (!spD3D9) {
        return nullptr;
    }
    ms_pkSystemDesc = new NiDX9AdapterSet(spD3D9, ms_kDisplayFormats);
    return ms_pkSystemDesc;
}

void NiDX9Renderer::ReleaseDirect3D() {
    // The object's code lives in the library, so it must go before FreeLibrary.
    ms_spD3D9.Reset();
    // Pointers that GetSystemDesc handed out dangle from here on.
    delete ms_pkSystemDesc;
    ms_pkSystemDesc = nullptr;
    if (ms_hDXLib) {
        FreeLibrary(ms_hDXLib);
        ms_hDXLib = nullptr;
    }
    // Left set, it would make LoadDirect3DEntry return an address inside the freed library.
    ms_pfnD3DCreate9 = nullptr;
    ms_kDisplayFormats.RemoveAll();
}

void NiDX9Renderer::AddDisplayFormat(D3DFORMAT eFormat) {
    if (!ms_kDisplayFormats.FindPos(eFormat)) {
        ms_kDisplayFormats.AddTail(eFormat);
    }
}
