#pragma once

// The Direct3D 9 renderer. So far only its process-wide part is here: the Direct3D 9 library
// loaded at run time, the cached description of the machine's adapters and the list of display
// formats that description tests. The renderer object itself (creation, frames, targets, reset)
// is added to this class later.

#include "engine/core/object/NiPointerList.h"
#include "engine/core/render/NiRenderer.h"
#include "platform/d3d9/Direct3D9.h"
#include "platform/system/Win32Types.h"

class NiDX9AdapterSet;

class NiDX9Renderer : public NiRenderer {
public:
    // GetSystemDesc
    //   The cached description of the adapters, built on the first call that can load
    //   "D3D9.DLL", find "Direct3DCreate9" and make a Direct3D object; null (nothing cached, a
    //   later call tries again) when one of them fails.
    static const NiDX9AdapterSet* GetSystemDesc();

    // ReleaseDirect3D
    //   Releases the renderer's own Direct3D object, deletes the cached description, frees the
    //   library and forgets its entry point, and empties the display-format list.
    static void ReleaseDirect3D();

    // AddDisplayFormat
    //   Appends a display format for the description to test, unless the list holds it.
    static void AddDisplayFormat(D3DFORMAT eFormat);

protected:
    using D3DCreate9Function = IDirect3D9* (*)(UINT);

    // LoadDirect3DEntry
    //   The entry point "Direct3DCreate9", loading "D3D9.DLL" and looking it up when not yet
    //   known (both are kept); null when either fails.
    static D3DCreate9Function LoadDirect3DEntry();

    static HMODULE ms_hDXLib;
    static D3DCreate9Function ms_pfnD3DCreate9;
    // The Direct3D object renderer creation makes and keeps; the description keeps none.
    static IDirect3D9* ms_pkD3D9;
    static NiDX9AdapterSet* ms_pkSystemDesc;
    // Zero entries are skipped wherever the list is walked.
    static NiPointerList<D3DFORMAT> ms_kDisplayFormats;
};
