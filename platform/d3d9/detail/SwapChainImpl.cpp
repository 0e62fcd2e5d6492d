#include "platform/d3d9/detail/SwapChainImpl.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "platform/d3d9/detail/Call.h"
#include "platform/d3d9/detail/DeviceImpl.h"
#include "platform/d3d9/detail/GLRenderStates.h"
#include "platform/d3d9/detail/PixelConversion.h"
#include "platform/d3d9/detail/SurfaceImpl.h"
#include "platform/system/FramePresented.h"
#include "platform/system/WindowClientOrigin.h"

namespace d3d9 {

namespace {

// BlitColor
//   Copies the colour of from's w x h from the origin onto to's toW x toH, upside down when
//   flip says, filtered when the sizes differ. Blits obey the scissor test, which is off for
//   it (the draws set it again); the framebuffers bound before are bound again, as a draw may
//   be setting its own up when its target gives the front frame away.
void BlitColor(GLuint from, GLuint to, GLint w, GLint h, GLint toW, GLint toH, bool flip) {
    NoteGLStateChanged();
    glDisable(GL_SCISSOR_TEST);
    GLint reading = 0;
    GLint drawing = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    const GLenum filter = w == toW && h == toH ? GL_NEAREST : GL_LINEAR;
    glBlitFramebuffer(0, 0, w, h, 0, flip ? toH : 0, toW, flip ? 0 : toH, GL_COLOR_BUFFER_BIT,
                      filter);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(reading));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawing));
}

} // namespace

SwapChain::SwapChain(Device* device, bool owned, const D3DPRESENT_PARAMETERS& resolved,
                     const D3DDISPLAYMODE& mode)
    : DeviceChild(device), m_owned(owned), m_counted(!owned), m_parameters(resolved), m_mode(mode) {
    if (owned) {
        m_refs = 0; // the device holds it without a count
    } else {
        m_device->CountDefaultPool(+1);
    }
}

SwapChain::~SwapChain() {
    ForgetFrontBuffer();
    if (m_frontImage.IsValid() || m_resolveImage.IsValid()) {
        m_device->MakeGLCurrent();
        m_frontImage.Release();
        m_resolveImage.Release();
    }
    for (Surface* buffer : m_backBuffers) {
        buffer->LetGo();
    }
    if (m_counted) {
        m_device->CountDefaultPool(-1);
    }
}

HRESULT SwapChain::Allocate() {
    const bool lockable = (m_parameters.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) != 0;
    const D3DSURFACE_DESC desc = {m_parameters.BackBufferFormat, D3DRTYPE_SURFACE,
                                  D3DUSAGE_RENDERTARGET,         D3DPOOL_DEFAULT,
                                  m_parameters.MultiSampleType,  m_parameters.MultiSampleQuality,
                                  m_parameters.BackBufferWidth,  m_parameters.BackBufferHeight};
    for (UINT i = 0; i < m_parameters.BackBufferCount; ++i) {
        // Owned by this chain: let go in the destructor.
        auto* buffer = new (std::nothrow) Surface(
            m_device, SurfaceKind::Owned, static_cast<IDirect3DSwapChain9*>(this), desc, lockable);
        if (buffer == nullptr) {
            return E_OUTOFMEMORY;
        }
        m_backBuffers.push_back(buffer);
        if (FAILED(buffer->Allocate())) {
            return E_OUTOFMEMORY;
        }
    }
    const HRESULT hr = m_front.Allocate(D3DFMT_A8R8G8B8, m_mode.Width, m_mode.Height, 1, 0);
    if (FAILED(hr)) {
        return E_OUTOFMEMORY;
    }
    FillBlack({0, 0, static_cast<LONG>(m_mode.Width), static_cast<LONG>(m_mode.Height)});
    return D3D_OK;
}

void SwapChain::OnLastRelease() {
    if (!m_owned) {
        delete this;
    }
}

void SwapChain::LetGo() {
    m_owned = false;
    if (m_refs == 0) {
        delete this;
    }
}

bool SwapChain::IsHeld() const {
    if (m_refs != 0) {
        return true;
    }
    for (const Surface* buffer : m_backBuffers) {
        if (buffer->UserRefs() != 0) {
            return true;
        }
    }
    return false;
}

Surface* SwapChain::BackBuffer(UINT index) const {
    return index < m_backBuffers.size() ? m_backBuffers[index] : nullptr;
}

HRESULT SwapChain::QueryInterface(REFIID riid, void** ppvObject) {
    return Call("IDirect3DSwapChain9::QueryInterface", &riid, ppvObject).Run([&] {
        return AnswerQuery<IDirect3DSwapChain9>(this, riid, ppvObject, {IID_IDirect3DSwapChain9});
    });
}

HRESULT SwapChain::Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                           const RGNDATA* pDirtyRegion, DWORD dwFlags) {
    return Call("IDirect3DSwapChain9::Present", pSourceRect, pDestRect, hDestWindowOverride,
                pDirtyRegion, dwFlags)
        .Run([&] { return Show(pSourceRect, pDestRect); });
}

HRESULT SwapChain::Show(const RECT* pSourceRect, const RECT* pDestRect) {
    if (m_device->IsLost()) {
        return D3DERR_DEVICELOST;
    }
    if ((pSourceRect != nullptr || pDestRect != nullptr) &&
        m_parameters.SwapEffect != D3DSWAPEFFECT_COPY) {
        return D3DERR_INVALIDCALL;
    }
    Surface& shown = *m_backBuffers[0];
    const D3DSURFACE_DESC& backDesc = shown.Desc();
    const UINT width = backDesc.Width < m_front.Width() ? backDesc.Width : m_front.Width();
    const UINT height = backDesc.Height < m_front.Height() ? backDesc.Height : m_front.Height();
    // The front buffer is the screen: a windowed frame lies at its window's client origin
    // (where the window layer last put it), a full-screen one at the top left.
    m_frontOrigin = POINT{0, 0};
    if (m_parameters.Windowed) {
        FindWindowClientOrigin(m_parameters.hDeviceWindow, m_frontOrigin);
    }
    // A frame drawn in GL stays there: reading every frame back would cost more than drawing
    // it, and only GetFrontBufferData looks at it.
    if (!KeepFrontInGL(shown, backDesc.Width, backDesc.Height)) {
        PixelMemory& back = shown.SyncedMemory();
        if (CanConvertColor(back.Format())) {
            PlaceFrame(back, back.Format(), backDesc.Width, backDesc.Height);
        }
    }
    // A context with a real framebuffer (a window) shows the frame there; headless, the front
    // buffer above is the frame.
    GLContext& gl = m_device->GL();
    if (gl.HasDefaultFramebuffer() && m_device->MakeGLCurrent()) {
        ShowInWindow(shown, width, height);
        gl.Swap();
    }
    if (m_parameters.SwapEffect == D3DSWAPEFFECT_FLIP) {
        for (std::size_t i = 1; i < m_backBuffers.size(); ++i) {
            m_backBuffers[i - 1]->SwapContents(*m_backBuffers[i]);
        }
    }
    m_device->NotePresent();
    NoteFramePresented(); // the window layer counts the frames shown
    return D3D_OK;
}

HRESULT SwapChain::GetFrontBufferData(IDirect3DSurface9* pDestSurface) {
    return Call("IDirect3DSwapChain9::GetFrontBufferData", pDestSurface).Run([&] {
        return CopyFront(pDestSurface);
    });
}

HRESULT SwapChain::CopyFront(IDirect3DSurface9* pDestSurface) {
    auto* dest = dynamic_cast<Surface*>(pDestSurface);
    if (dest == nullptr || dest->OwnerDevice() != m_device) {
        return D3DERR_INVALIDCALL;
    }
    if (m_device->IsLost()) {
        return D3DERR_DEVICELOST;
    }
    const D3DSURFACE_DESC& desc = dest->Desc();
    if (desc.Format != D3DFMT_A8R8G8B8 || desc.Pool != D3DPOOL_SYSTEMMEM ||
        desc.Width != m_front.Width() || desc.Height != m_front.Height() || dest->IsLocked()) {
        return D3DERR_INVALIDCALL;
    }
    SyncFront();
    // Every row of the new surface is written: it need not be zeroed first.
    dest->Memory().WillOverwriteAll();
    CopyRect(m_front, 0, 0, dest->Memory(), 0, 0, desc.Width, desc.Height);
    return D3D_OK;
}

bool SwapChain::KeepFrontInGL(Surface& shown, UINT width, UINT height) {
    m_frontInGL = false;
    const D3DSURFACE_DESC& backDesc = shown.Desc();
    if (!shown.HasGL() || shown.IsMemoryNewer() || !CanConvertColor(backDesc.Format) ||
        !m_device->MakeGLCurrent()) {
        ForgetFrontBuffer();
        return false;
    }
    // The front image is a plain image of the back buffer's size and format; the frame
    // fills it.
    if (!m_frontImage.IsValid() || m_frontImage.Width() != backDesc.Width ||
        m_frontImage.Height() != backDesc.Height || m_frontFormat != backDesc.Format) {
        D3DSURFACE_DESC frontDesc = backDesc;
        frontDesc.Usage = D3DUSAGE_RENDERTARGET;
        frontDesc.Pool = D3DPOOL_DEFAULT;
        frontDesc.MultiSampleType = D3DMULTISAMPLE_NONE;
        frontDesc.MultiSampleQuality = 0;
        ForgetFrontBuffer();
        if (!m_frontImage.CreateOwn(frontDesc)) {
            return false;
        }
        m_frontImage.Clear();
        m_frontFormat = backDesc.Format;
    }
    // Not copied yet: the frame stays in the back buffer, which callers may still read (the
    // renderer's screenshots), until its next write.
    if (m_frontBuffer != &shown) {
        ForgetFrontBuffer();
        m_frontBuffer = &shown;
        shown.WatchWrites(this);
    }
    m_frontInGL = true;
    m_frontShownWidth = width;
    m_frontShownHeight = height;
    return true;
}

void SwapChain::BeforeSurfaceWrite(Surface& surface, bool whole) {
    if (&surface != m_frontBuffer) {
        return;
    }
    m_frontBuffer = nullptr;
    if (!m_device->MakeGLCurrent()) {
        m_frontInGL = false;
        return;
    }
    GLImage& image = surface.Image();
    const D3DSURFACE_DESC& desc = surface.Desc();
    // A write over every pixel leaves nothing of the frame to keep on the buffer: the
    // images trade places, and the buffer is written over the front's old one.
    if (whole && desc.MultiSampleType == D3DMULTISAMPLE_NONE && image.Texture() != 0 &&
        m_frontImage.Texture() != 0 && image.Width() == m_frontImage.Width() &&
        image.Height() == m_frontImage.Height() && desc.Format == m_frontFormat) {
        image.Swap(m_frontImage);
        return;
    }
    const GLuint from = image.Framebuffer();
    const GLuint to = m_frontImage.Framebuffer();
    if (from == 0 || to == 0) {
        m_frontInGL = false;
        return;
    }
    const auto w = static_cast<GLint>(m_frontImage.Width());
    const auto h = static_cast<GLint>(m_frontImage.Height());
    BlitColor(from, to, w, h, w, h, false);
}

void SwapChain::ShowInWindow(Surface& shown, UINT width, UINT height) {
    GLuint framebuffer = shown.Image().Framebuffer();
    if (framebuffer == 0) {
        return;
    }
    const auto w = static_cast<GLint>(width);
    const auto h = static_cast<GLint>(height);
    // GL blits samples only between rectangles of one size, unflipped: a multisampled frame
    // is resolved into a plain image of the back buffer's first.
    const D3DSURFACE_DESC& desc = shown.Desc();
    if (desc.MultiSampleType != D3DMULTISAMPLE_NONE) {
        if (!m_resolveImage.IsValid() || m_resolveImage.Width() != desc.Width ||
            m_resolveImage.Height() != desc.Height || m_resolveFormat != desc.Format) {
            D3DSURFACE_DESC plain = desc;
            plain.MultiSampleType = D3DMULTISAMPLE_NONE;
            plain.MultiSampleQuality = 0;
            m_resolveFormat = D3DFMT_UNKNOWN;
            if (!m_resolveImage.CreateOwn(plain)) {
                return;
            }
            m_resolveImage.Clear();
            m_resolveFormat = desc.Format;
        }
        const GLuint resolved = m_resolveImage.Framebuffer();
        if (resolved == 0) {
            return;
        }
        BlitColor(framebuffer, resolved, w, h, w, h, false);
        framebuffer = resolved;
    }
    // The frame fills the window, as Direct3D stretches it over the client area, flipped to
    // GL's bottom-up rows.
    unsigned windowWidth = width;
    unsigned windowHeight = height;
    GLContext& gl = m_device->GL();
    gl.DefaultFramebufferSize(windowWidth, windowHeight);
    BlitColor(framebuffer, gl.DefaultFramebuffer(), w, h, static_cast<GLint>(windowWidth),
              static_cast<GLint>(windowHeight), true);
}

void SwapChain::ForgetFrontBuffer() {
    if (m_frontBuffer != nullptr) {
        m_frontBuffer->WatchWrites(nullptr);
        m_frontBuffer = nullptr;
    }
}

void SwapChain::SyncFront() {
    if (!m_frontInGL || !m_device->MakeGLCurrent()) {
        return;
    }
    if (m_frontBuffer != nullptr) {
        m_frontBuffer->BeforeGLWrite(false); // the front image takes the frame now
        if (!m_frontInGL) {
            return;
        }
    }
    m_frontInGL = false;
    PixelMemory frame;
    if (FAILED(frame.Allocate(m_frontFormat, m_frontImage.Width(), m_frontImage.Height(), 1, 0))) {
        return;
    }
    m_frontImage.ReadBack(frame);
    PlaceFrame(frame, m_frontFormat, m_frontShownWidth, m_frontShownHeight);
}

void SwapChain::PlaceFrame(const PixelMemory& frame, D3DFORMAT format, UINT width, UINT height) {
    // The frame's rectangle on the screen, clipped to it (in 64 bits: origins come from
    // outside and may lie far off).
    const std::int64_t x0 = m_frontOrigin.x;
    const std::int64_t y0 = m_frontOrigin.y;
    const std::int64_t screenWidth = m_front.Width();
    const std::int64_t screenHeight = m_front.Height();
    const std::int64_t left = std::clamp<std::int64_t>(x0, 0, screenWidth);
    const std::int64_t top = std::clamp<std::int64_t>(y0, 0, screenHeight);
    const std::int64_t right = std::clamp<std::int64_t>(x0 + width, left, screenWidth);
    const std::int64_t bottom = std::clamp<std::int64_t>(y0 + height, top, screenHeight);
    const RECT placed = {static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right),
                         static_cast<LONG>(bottom)};
    // The rest of the screen is black: a frame placed elsewhere before is wiped.
    if (placed.left != m_framePlaced.left || placed.top != m_framePlaced.top ||
        placed.right != m_framePlaced.right || placed.bottom != m_framePlaced.bottom) {
        FillBlack(m_framePlaced);
        m_framePlaced = placed;
    }
    for (std::int64_t y = top; y < bottom; ++y) {
        for (std::int64_t x = left; x < right; ++x) {
            const DWORD color = ReadColor(format, frame.Address(static_cast<UINT>(x - x0),
                                                                static_cast<UINT>(y - y0))) |
                                0xFF000000u;
            std::memcpy(m_front.Address(static_cast<UINT>(x), static_cast<UINT>(y)), &color,
                        sizeof(color));
        }
    }
}

void SwapChain::FillBlack(const RECT& area) {
    const DWORD black = 0xFF000000u;
    for (LONG y = area.top; y < area.bottom; ++y) {
        for (LONG x = area.left; x < area.right; ++x) {
            std::memcpy(m_front.Address(static_cast<UINT>(x), static_cast<UINT>(y)), &black,
                        sizeof(black));
        }
    }
}

const PixelMemory& SwapChain::Front() {
    SyncFront();
    return m_front;
}

HRESULT SwapChain::GetBackBuffer(UINT iBackBuffer, D3DBACKBUFFER_TYPE Type,
                                 IDirect3DSurface9** ppBackBuffer) {
    return Call("IDirect3DSwapChain9::GetBackBuffer", iBackBuffer, Type, ppBackBuffer).Run([&] {
        return HandOutBackBuffer(iBackBuffer, Type, ppBackBuffer);
    });
}

HRESULT SwapChain::HandOutBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** out) {
    Surface* buffer = BackBuffer(index);
    if (buffer == nullptr || type != D3DBACKBUFFER_TYPE_MONO) {
        return D3DERR_INVALIDCALL;
    }
    return HandOut<IDirect3DSurface9>(buffer, out);
}

HRESULT SwapChain::GetRasterStatus(D3DRASTER_STATUS* pRasterStatus) {
    return Call("IDirect3DSwapChain9::GetRasterStatus", pRasterStatus).Run([&] {
        return CopyOut<D3DRASTER_STATUS>({FALSE, 0}, pRasterStatus);
    });
}

HRESULT SwapChain::GetDisplayMode(D3DDISPLAYMODE* pMode) {
    return Call("IDirect3DSwapChain9::GetDisplayMode", pMode).Run([&] {
        return CopyOut(m_mode, pMode);
    });
}

HRESULT SwapChain::GetDevice(IDirect3DDevice9** ppDevice) {
    return Call("IDirect3DSwapChain9::GetDevice", ppDevice).Run([&] {
        return HandOutDevice(ppDevice);
    });
}

HRESULT SwapChain::GetPresentParameters(D3DPRESENT_PARAMETERS* pPresentationParameters) {
    return Call("IDirect3DSwapChain9::GetPresentParameters", pPresentationParameters).Run([&] {
        return CopyOut(m_parameters, pPresentationParameters);
    });
}

} // namespace d3d9
