#pragma once

// The layer's swap chains. The device's own chain is owned by the device (its count is its
// users' alone); additional chains free themselves and count as default-pool resources. Each
// chain holds its back buffers and the front buffer it shows them on, an A8R8G8B8 image of the
// display mode's size: the screen, black but for the last frame shown, at its window's client
// origin (windowed) or at the top left (full screen).

#include <vector>

#include "platform/d3d9/detail/DeviceChild.h"
#include "platform/d3d9/detail/GLImage.h"
#include "platform/d3d9/detail/PixelMemory.h"
#include "platform/d3d9/detail/SurfaceImpl.h"

namespace d3d9 {

class SwapChain final : public RefCounted<IDirect3DSwapChain9>,
                        public DeviceChild,
                        private SurfaceWriteWatcher {
public:
    // SwapChain
    //   A chain for resolved parameters shown in the display mode, without buffers until
    //   Allocate; owned says the device holds it.
    SwapChain(Device* device, bool owned, const D3DPRESENT_PARAMETERS& resolved,
              const D3DDISPLAYMODE& mode);
    ~SwapChain() override;

    // Allocate
    //   The back buffers and the front buffer; E_OUTOFMEMORY when memory runs out.
    HRESULT Allocate();

    // IUnknown and IDirect3DSwapChain9, as the interfaces describe them.
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                    const RGNDATA* pDirtyRegion, DWORD dwFlags) override;
    HRESULT GetFrontBufferData(IDirect3DSurface9* pDestSurface) override;
    HRESULT GetBackBuffer(UINT iBackBuffer, D3DBACKBUFFER_TYPE Type,
                          IDirect3DSurface9** ppBackBuffer) override;
    HRESULT GetRasterStatus(D3DRASTER_STATUS* pRasterStatus) override;
    HRESULT GetDisplayMode(D3DDISPLAYMODE* pMode) override;
    HRESULT GetDevice(IDirect3DDevice9** ppDevice) override;
    HRESULT GetPresentParameters(D3DPRESENT_PARAMETERS* pPresentationParameters) override;

    // Show, CopyFront, HandOutBackBuffer
    //   Present, GetFrontBufferData and GetBackBuffer without the call log, for the device.
    HRESULT Show(const RECT* pSourceRect, const RECT* pDestRect);
    HRESULT CopyFront(IDirect3DSurface9* pDestSurface);
    HRESULT HandOutBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** out);

    // BackBuffer, BackBufferCount, Parameters, Mode, Front
    //   Back buffer i (null past the last), how many there are, the resolved parameters, the
    //   display mode, and the front buffer.
    Surface* BackBuffer(UINT index) const;
    UINT BackBufferCount() const { return static_cast<UINT>(m_backBuffers.size()); }
    const D3DPRESENT_PARAMETERS& Parameters() const { return m_parameters; }
    const D3DDISPLAYMODE& Mode() const { return m_mode; }
    const PixelMemory& Front();

    // IsHeld
    //   True while a user holds the chain or one of its back buffers.
    bool IsHeld() const;

    // LetGo
    //   The device is done with its own chain: freed now when nobody holds it, else at its
    //   users' last Release.
    void LetGo();

private:
    // OnLastRelease
    //   Frees the chain, unless the device still keeps it.
    void OnLastRelease() override;

    // KeepFrontInGL
    //   Makes the frame the front on the GL side without copying it yet: the back buffer's
    //   GL side stays the front until the buffer is next written, and the front image takes
    //   the frame then (trading images with the buffer when the write covers it all, else a
    //   copy, a multisampled frame resolved). False (nothing kept) when that cannot be done,
    //   and the frame must be kept in memory instead.
    bool KeepFrontInGL(Surface& shown, UINT width, UINT height);

    // BeforeSurfaceWrite
    //   The back buffer that still holds the front frame is about to be written: the front
    //   image takes the frame.
    void BeforeSurfaceWrite(Surface& surface, bool whole) override;

    // ShowInWindow
    //   Draws the frame (width x height of the back buffer, shown) over the window's default
    //   framebuffer, a multisampled one resolved first; nothing when GL cannot.
    void ShowInWindow(Surface& shown, UINT width, UINT height);

    // ForgetFrontBuffer
    //   No back buffer holds the front frame any more (its frame is dropped).
    void ForgetFrontBuffer();

    // SyncFront
    //   Brings the front memory up to a frame kept on the GL side, opaque as a shown frame is.
    void SyncFront();

    // PlaceFrame
    //   Writes width x height of frame (in format, opaque) onto the front memory at the front
    //   origin, clipped to the screen; the place an earlier frame covered elsewhere turns black.
    void PlaceFrame(const PixelMemory& frame, D3DFORMAT format, UINT width, UINT height);

    // FillBlack
    //   Makes the area of the front memory (inside it) opaque black.
    void FillBlack(const RECT& area);

    bool m_owned;
    bool m_counted; // counted as a default-pool resource
    D3DPRESENT_PARAMETERS m_parameters;
    D3DDISPLAYMODE m_mode;
    std::vector<Surface*> m_backBuffers; // owned surfaces, let go in the destructor
    PixelMemory m_front;
    // The last frame is read back only when asked for: until then it waits in this image.
    GLImage m_frontImage;
    bool m_frontInGL = false;
    Surface* m_frontBuffer = nullptr; // the back buffer whose GL side still is the front frame
    D3DFORMAT m_frontFormat = D3DFMT_UNKNOWN; // the front image's, the back buffer's format
    UINT m_frontShownWidth = 0;               // the size of the frame kept on the GL side
    UINT m_frontShownHeight = 0;
    POINT m_frontOrigin = {0, 0};      // where the last frame lies on the screen
    RECT m_framePlaced = {0, 0, 0, 0}; // the part of the front memory it covers
    // A multisampled frame is resolved here on its way into a window.
    GLImage m_resolveImage;
    D3DFORMAT m_resolveFormat = D3DFMT_UNKNOWN;
};

} // namespace d3d9
