#pragma once

// A swap chain: back buffers that Present shows, and the front buffer they are shown on. The
// device's own swap chain is number 0; more are made with CreateAdditionalSwapChain.

#include "platform/d3d9/D3D9Ids.h"
#include "platform/d3d9/D3D9Structures.h"

// A region of a window (only ever null here).
struct RGNDATA;

struct D3DRASTER_STATUS {
    BOOL InVBlank;
    UINT ScanLine;
};

class IDirect3DSwapChain9 : public IUnknown {
public:
    // Present
    //   Shows back buffer 0 and turns the chain; D3DERR_DEVICELOST while the device is lost,
    //   INVALIDCALL for rectangles without D3DSWAPEFFECT_COPY.
    virtual HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect,
                            HWND hDestWindowOverride, const RGNDATA* pDirtyRegion,
                            DWORD dwFlags) = 0;

    // GetFrontBufferData
    //   Copies the screen (display-mode size) into a system-memory A8R8G8B8 surface of that
    //   size; INVALIDCALL for any other surface, D3DERR_DEVICELOST while lost.
    virtual HRESULT GetFrontBufferData(IDirect3DSurface9* pDestSurface) = 0;

    // GetBackBuffer
    //   Back buffer iBackBuffer with a new reference; INVALIDCALL past the last one.
    virtual HRESULT GetBackBuffer(UINT iBackBuffer, D3DBACKBUFFER_TYPE Type,
                                  IDirect3DSurface9** ppBackBuffer) = 0;

    // GetRasterStatus, GetDisplayMode, GetDevice, GetPresentParameters
    //   Never in the vertical blank, scan line 0; the display mode the chain shows on; the
    //   device (with a reference); the parameters as the chain resolved them.
    virtual HRESULT GetRasterStatus(D3DRASTER_STATUS* pRasterStatus) = 0;
    virtual HRESULT GetDisplayMode(D3DDISPLAYMODE* pMode) = 0;
    virtual HRESULT GetDevice(IDirect3DDevice9** ppDevice) = 0;
    virtual HRESULT GetPresentParameters(D3DPRESENT_PARAMETERS* pPresentationParameters) = 0;
};
