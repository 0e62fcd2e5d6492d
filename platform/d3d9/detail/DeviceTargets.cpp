/*
 * Carries out the Direct3D 9 device calls that bind, clear, copy and present surfaces, plus the
 * gamma ramp, scene and cursor calls. The API methods run their bodies through a Call object,
 * check arguments first and change state or pixels only after that. Bindings live in m_states,
 * where SetRenderTarget and SetDepthStencilSurface put them and Clear finds them again through the
 * accessors. A surface's pixels may exist both in memory and in a GL image: Clear, StretchRect and
 * ColorFill work in GL when the image is renderable and otherwise edit synced memory, then report
 * the change with MemoryWritten. Swap chain requests accept chain 0 alone and are passed on to
 * m_swapChain.
 */
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/d3d9/detail/BufferImpl.h"
#include "platform/d3d9/detail/Call.h"
#include "platform/d3d9/detail/DeviceImpl.h"
#include "platform/d3d9/detail/FormatInfo.h"
#include "platform/d3d9/detail/PixelConversion.h"
#include "platform/d3d9/detail/SurfaceImpl.h"
#include "platform/d3d9/detail/SwapChainImpl.h"
#include "platform/d3d9/detail/TextureImpl.h"

namespace d3d9 {

namespace {

// A half-open pixel rectangle: Right and Bottom lie one past the last pixel, so Left 10 and Right
// 30 cover 20 columns. The unsigned subtractions rely on Right >= Left and Bottom >= Top, which
// ToArea checks for a caller's rectangle.
struct Area {
    UINT Left;
    UINT Top;
    UINT Right;
    UINT Bottom;

    UINT Width() const { return Right - Left; }
    UINT Height() const { return Bottom - Top; }
};

// The rectangle, or the whole surface for null; false when it is empty or leaves the surface.
bool ToArea(const RECT* rect, UINT width, UINT height, Area& area) {
    if (rect == nullptr) {
        area = {0, 0, width, height};
        return true;
    }
    // The signed tests for negative edges come before the casts to UINT, where -1 would turn into
    // a huge value. On a surface 100 wide, right = 100 passes because the edge is exclusive, while
    // 101 fails, and left == right counts as empty.
    if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
        rect->right > static_cast<LONG>(width) || rect->bottom > static_cast<LONG>(height)) {
        return false;
    }
    area = {static_cast<UINT>(rect->left), static_cast<UINT>(rect->top),
            static_cast<UINT>(rect->right), static_cast<UINT>(rect->bottom)};
    return true;
}

// Strict comparisons match the exclusive edges: columns 0..10 and 10..20 only touch, since 10 < 10
// is false, and so do not overlap.
bool Overlaps(const Area& a, const Area& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// Writes pixel by pixel without bounds or format checks. ColorFill has already put the area
// through ToArea and the format through CanConvertColor.
void FillColor(PixelMemory& memory, const Area& area, DWORD color) {
    for (UINT y = area.Top; y < area.Bottom; ++y) {
        for (UINT x = area.Left; x < area.Right; ++x) {
            WriteColor(memory.Format(), memory.Address(x, y), color);
        }
    }
}

// Whether a surface may take part in StretchRect or ColorFill: a default-pool render target
// (a surface or a level of a render-target texture) or off-screen surface.
bool IsCopyTarget(Surface& surface) {
    const D3DSURFACE_DESC& desc = surface.Desc();
    if (desc.Pool != D3DPOOL_DEFAULT) {
        return false;
    }
    // The render target usage alone is enough, so levels of render-target textures pass here;
    // without it, only a stand-alone surface that is not a depth buffer gets through.
    if ((desc.Usage & D3DUSAGE_RENDERTARGET) != 0) {
        return true;
    }
    return surface.Kind() == SurfaceKind::StandAlone && (desc.Usage & D3DUSAGE_DEPTHSTENCIL) == 0;
}

// Copies the levels of one texture face or volume from source level first on.
void CopyVolume(Volume& source, Volume& dest) {
    PixelMemory& from = source.Memory();
    PixelMemory& to = dest.Memory();
    // Handles one volume level. All loop counts and the row length come from the source, so both
    // volumes must have the same size and format. Rows are rows of blocks, and Address takes pixel
    // positions, hence the multiplication: with a block height of 4, row 2 starts at y = 8.
    // Copying row by row lets the two sides have different pitches.
    for (UINT slice = 0; slice < from.Depth(); ++slice) {
        for (UINT row = 0; row < from.Rows(); ++row) {
            std::memcpy(to.Address(0, row * to.BlockHeight(), slice),
                        from.Address(0, row * from.BlockHeight(), slice), from.RowBytes());
        }
    }
}

// Copies rectangle a of one GL-backed target to rectangle b of another in GL (colour scaled with
// the filter, depth whole); false when either side is not in GL, and the memory copy does it.
bool BlitInGL(Device& device, Surface& source, const Area& a, Surface& dest, const Area& b,
              bool depth, D3DTEXTUREFILTERTYPE filter) {
    // Every condition is tested before anything is touched, and MakeGLCurrent comes last so that
    // the context is only switched for surfaces that can use it. Both images must agree with the
    // depth argument, because colour and depth go through different framebuffer attachments.
    if (!source.HasGL() || !dest.HasGL() || !source.Image().IsRenderable() ||
        !dest.Image().IsRenderable() || source.Image().IsDepth() != depth ||
        dest.Image().IsDepth() != depth || !device.MakeGLCurrent()) {
        return false;
    }
    // The destination is synced as well as the source: rectangle b may cover just part of it, and
    // the pixels outside keep whatever the GL image holds.
    source.SyncGL();
    dest.SyncGL();
    const GLuint from = source.Image().Framebuffer();
    const GLuint to = dest.Image().Framebuffer();
    // Giving up here is still harmless to the result, since no pixel has been written and
    // StretchRect goes on with the memory copy.
    if (from == 0 || to == 0) {
        return false;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    GLbitfield mask = GL_COLOR_BUFFER_BIT;
    if (depth) {
        // Stencil is copied only when both images have it; otherwise the blit moves depth alone.
        mask =
            GL_DEPTH_BUFFER_BIT |
            (source.Image().HasStencil() && dest.Image().HasStencil() ? GL_STENCIL_BUFFER_BIT : 0u);
    }
    const auto glInt = [](UINT value) { return static_cast<GLint>(value); };
    // GL accepts only GL_NEAREST when a blit includes depth or stencil, so the linear filter is
    // limited to colour. D3DTEXF_NONE and D3DTEXF_POINT both end up as GL_NEAREST.
    glBlitFramebuffer(glInt(a.Left), glInt(a.Top), glInt(a.Right), glInt(a.Bottom), glInt(b.Left),
                      glInt(b.Top), glInt(b.Right), glInt(b.Bottom), mask,
                      !depth && filter == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Tells the destination that its GL image has changed, so this must follow the blit; without
    // it the memory side would have no sign of the new pixels.
    dest.GLWritten();
    return true;
}

} // namespace

// Gives the implementation object behind a bound target by way of the slot's own cast object. An
// index past the array gives null, so callers can't tell it from an empty slot.
Surface* Device::RenderTargetSurface(UINT index) const {
    return index < kMaxRenderTargets ? m_targetCasts[index](m_states.RenderTargets[index])
                                     : nullptr;
}

Surface* Device::DepthSurface() const {
    return m_depthCast(m_states.DepthStencil);
}

TextureStorage* Device::BoundTexture(UINT slot) const {
    return slot < kSamplerSlots ? m_textureCasts[slot](m_states.Textures[slot]) : nullptr;
}

// Finds the storage behind a stream's vertex buffer in two steps: AsExactly tries the device's own
// VertexBuffer class first, and the stream's cast object handles whatever that does not match. A
// stream number out of range gives null.
BufferStorage* Device::BoundStream(UINT stream) const {
    if (stream >= kMaxStreams) {
        return nullptr;
    }
    IDirect3DVertexBuffer9* bound = m_states.Streams[stream].Buffer;
    if (VertexBuffer* own = AsExactly<VertexBuffer>(bound)) {
        return own;
    }
    return m_streamCasts[stream](bound);
}

// Same two steps as BoundStream, for the single index buffer binding.
BufferStorage* Device::BoundIndices() const {
    if (IndexBuffer* own = AsExactly<IndexBuffer>(m_states.Indices)) {
        return own;
    }
    return m_indexCast(m_states.Indices);
}

HRESULT Device::SetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9* pRenderTarget) {
    return Call("IDirect3DDevice9::SetRenderTarget", RenderTargetIndex, pRenderTarget).Run([&] {
        // The limit is the smaller of the reported capability and the array size, so an index that
        // passes is also a valid index into m_states.RenderTargets.
        const UINT targets = m_caps.NumSimultaneousRTs < kMaxRenderTargets
                                 ? m_caps.NumSimultaneousRTs
                                 : kMaxRenderTargets;
        auto* surface = dynamic_cast<Surface*>(pRenderTarget);
        // Null is allowed for slots above 0 and empties them, but slot 0 must keep a target. The
        // surface == nullptr test comes before surface->Desc(), as the cast yields null for a
        // foreign implementation of the interface.
        if (RenderTargetIndex >= targets || (RenderTargetIndex == 0 && pRenderTarget == nullptr) ||
            (pRenderTarget != nullptr && (surface == nullptr || !OwnsObject(pRenderTarget) ||
                                          (surface->Desc().Usage & D3DUSAGE_RENDERTARGET) == 0))) {
            return D3DERR_INVALIDCALL;
        }
        Rebind(m_states.RenderTargets[RenderTargetIndex], pRenderTarget);
        // Only target 0 governs the viewport and scissor rectangle in Direct3D 9. The reset comes
        // after Rebind so that the new target is already in place.
        if (RenderTargetIndex == 0) {
            ResetTargetRectangles();
        }
        return D3D_OK;
    });
}

HRESULT Device::GetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9** ppRenderTarget) {
    return Call("IDirect3DDevice9::GetRenderTarget", RenderTargetIndex, ppRenderTarget).Run([&] {
        if (ppRenderTarget == nullptr || RenderTargetIndex >= m_caps.NumSimultaneousRTs ||
            RenderTargetIndex >= kMaxRenderTargets) {
            return D3DERR_INVALIDCALL;
        }
        // HandOut fills the caller's pointer before the result is chosen from it: a valid but
        // empty slot leaves null there and answers D3DERR_NOTFOUND, unlike a bad index, which is
        // D3DERR_INVALIDCALL and leaves the pointer untouched.
        HandOut(m_states.RenderTargets[RenderTargetIndex], ppRenderTarget);
        return *ppRenderTarget != nullptr ? D3D_OK : D3DERR_NOTFOUND;
    });
}

HRESULT Device::SetDepthStencilSurface(IDirect3DSurface9* pNewZStencil) {
    return Call("IDirect3DDevice9::SetDepthStencilSurface", pNewZStencil).Run([&] {
        auto* surface = dynamic_cast<Surface*>(pNewZStencil);
        // Null is valid and unbinds the depth buffer; later Clear calls with depth or stencil
        // flags then fail. A surface that is given must belong to this device and have been
        // created with depth-stencil usage.
        if (pNewZStencil != nullptr && (surface == nullptr || !OwnsObject(pNewZStencil) ||
                                        (surface->Desc().Usage & D3DUSAGE_DEPTHSTENCIL) == 0)) {
            return D3DERR_INVALIDCALL;
        }
        Rebind(m_states.DepthStencil, pNewZStencil);
        return D3D_OK;
    });
}

HRESULT Device::GetDepthStencilSurface(IDirect3DSurface9** ppZStencilSurface) {
    return Call("IDirect3DDevice9::GetDepthStencilSurface", ppZStencilSurface).Run([&] {
        if (ppZStencilSurface == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        HandOut(m_states.DepthStencil, ppZStencilSurface);
        return *ppZStencilSurface != nullptr ? D3D_OK : D3DERR_NOTFOUND;
    });
}

HRESULT Device::GetSwapChain(UINT iSwapChain, IDirect3DSwapChain9** ppSwapChain) {
    return Call("IDirect3DDevice9::GetSwapChain", iSwapChain, ppSwapChain).Run([&] {
        // The device has one chain, number 0, which agrees with the constant 1 from
        // GetNumberOfSwapChains. m_swapChain can be null, so the methods that use it test for that
        // before going through it.
        if (iSwapChain != 0 || m_swapChain == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        return HandOut<IDirect3DSwapChain9>(m_swapChain, ppSwapChain);
    });
}

UINT Device::GetNumberOfSwapChains() {
    return Call("IDirect3DDevice9::GetNumberOfSwapChains").Infallible([&]() -> UINT { return 1; });
}

HRESULT Device::Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                        const RGNDATA* pDirtyRegion) {
    return Call("IDirect3DDevice9::Present", pSourceRect, pDestRect, hDestWindowOverride,
                pDirtyRegion)
        .Run([&] {
            if (m_swapChain == nullptr) {
                return D3DERR_INVALIDCALL;
            }
            // Only the two rectangles go on to the chain; the window override and the dirty region
            // have no influence on what is shown.
            return m_swapChain->Show(pSourceRect, pDestRect);
        });
}

HRESULT Device::GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE Type,
                              IDirect3DSurface9** ppBackBuffer) {
    return Call("IDirect3DDevice9::GetBackBuffer", iSwapChain, iBackBuffer, Type, ppBackBuffer)
        .Run([&] {
            if (iSwapChain != 0 || m_swapChain == nullptr) {
                return D3DERR_INVALIDCALL;
            }
            // Just the chain number is checked here; the buffer index, type and output pointer are
            // passed on as they came.
            return m_swapChain->HandOutBackBuffer(iBackBuffer, Type, ppBackBuffer);
        });
}

HRESULT Device::GetRasterStatus(UINT iSwapChain, D3DRASTER_STATUS* pRasterStatus) {
    return Call("IDirect3DDevice9::GetRasterStatus", iSwapChain, pRasterStatus).Run([&] {
        if (iSwapChain != 0) {
            return D3DERR_INVALIDCALL;
        }
        return CopyOut<D3DRASTER_STATUS>({FALSE, 0}, pRasterStatus);
    });
}

void Device::SetGammaRamp(UINT iSwapChain, DWORD Flags, const D3DGAMMARAMP* pRamp) {
    return Call("IDirect3DDevice9::SetGammaRamp", iSwapChain, Flags, pRamp).Run([&] {
        // The method returns void, so a wrong chain number or a null ramp is ignored without
        // notice and the previous ramp stays.
        if (iSwapChain == 0 && pRamp != nullptr) {
            m_gamma = *pRamp;
            // Full screen the display takes the ramp; a window keeps the desktop's, as
            // Direct3D's windowed devices do, and the ramp is only kept.
            if (m_swapChain != nullptr && !m_swapChain->Parameters().Windowed && m_gl != nullptr) {
                m_gl->SetGammaRamp(m_gamma.red, m_gamma.green, m_gamma.blue);
            }
        }
    });
}

// Reads back the ramp kept in m_gamma, which SetGammaRamp stores in windowed mode too, so the
// answer is not necessarily what the display is using.
void Device::GetGammaRamp(UINT iSwapChain, D3DGAMMARAMP* pRamp) {
    return Call("IDirect3DDevice9::GetGammaRamp", iSwapChain, pRamp).Run([&] {
        if (iSwapChain == 0 && pRamp != nullptr) {
            *pRamp = m_gamma;
        }
    });
}

// Scenes do not nest: a second BeginScene without an EndScene between fails and leaves the first
// scene open. StretchRect also reads m_inScene, to refuse depth copies during a scene.
HRESULT Device::BeginScene() {
    return Call("IDirect3DDevice9::BeginScene").Run(SkipWhenLost([&] {
        if (m_inScene) {
            return D3DERR_INVALIDCALL;
        }
        m_inScene = true;
        return D3D_OK;
    }));
}

HRESULT Device::EndScene() {
    return Call("IDirect3DDevice9::EndScene").Run(SkipWhenLost([&] {
        // Closing a scene that was never opened is an error, the mirror of the check in
        // BeginScene.
        if (!m_inScene) {
            return D3DERR_INVALIDCALL;
        }
        m_inScene = false;
        return D3D_OK;
    }));
}

HRESULT Device::Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z,
                      DWORD Stencil) {
    return Call("IDirect3DDevice9::Clear", Count, pRects, Flags, Color, Z, Stencil)
        .Run(SkipWhenLost([&] {
            constexpr DWORD kKnown = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL;
            Surface* depth = DepthSurface();
            // The order matters: a missing depth buffer is caught before its format is asked for
            // stencil bits. Count and pRects must be both given or both absent. The Z test is
            // written as a negated range so that NaN, for which both comparisons are false, is
            // refused too; Z is checked only when depth is to be cleared.
            if ((Count == 0) != (pRects == nullptr) || (Flags & ~kKnown) != 0 ||
                ((Flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) != 0 && depth == nullptr) ||
                ((Flags & D3DCLEAR_STENCIL) != 0 && FormatStencilBits(depth->Desc().Format) == 0) ||
                ((Flags & D3DCLEAR_ZBUFFER) != 0 && !(Z >= 0.0f && Z <= 1.0f))) {
                return D3DERR_INVALIDCALL;
            }

            // The region: the viewport, within the scissor rectangle while the scissor test is on.
            const D3DVIEWPORT9& viewport = m_states.Viewport;
            LONG left = static_cast<LONG>(viewport.X);
            LONG top = static_cast<LONG>(viewport.Y);
            LONG right = left + static_cast<LONG>(viewport.Width);
            LONG bottom = top + static_cast<LONG>(viewport.Height);
            if (m_states.RenderStates[D3DRS_SCISSORTESTENABLE] != FALSE) {
                left = std::max(left, m_states.Scissor.left);
                top = std::max(top, m_states.Scissor.top);
                right = std::min(right, m_states.Scissor.right);
                bottom = std::min(bottom, m_states.Scissor.bottom);
            }
            // The list is a member that is emptied and refilled, so its storage is kept from one
            // Clear to the next instead of being allocated each time.
            std::vector<D3DRECT>& rects = m_clearRects;
            rects.clear();
            if (pRects == nullptr) {
                rects.push_back({left, top, right, bottom});
            } else {
                for (DWORD i = 0; i < Count; ++i) {
                    // Each rectangle is cut down to the region: with a region 640 wide, x from 600
                    // to 700 becomes 600 to 640. One that lies wholly outside, say 700 to 800,
                    // becomes 700 to 640, an inverted range that the memory loops below skip over.
                    rects.push_back({std::max(pRects[i].x1, left), std::max(pRects[i].y1, top),
                                     std::min(pRects[i].x2, right),
                                     std::min(pRects[i].y2, bottom)});
                }
            }

            // Clears one surface over all the rectangles, either its colour or its depth and
            // stencil. The GL route takes the whole list in one call; the memory route is for
            // surfaces without a renderable image.
            const auto fill = [&](Surface& surface, bool color) {
                if (surface.HasGL() && surface.Image().IsRenderable()) {
                    ClearTargetInGL(surface, rects,
                                    color ? DWORD{D3DCLEAR_TARGET}
                                          : (Flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)),
                                    Color, Z, Stencil);
                    return;
                }
                PixelMemory& memory = surface.SyncedMemory();
                const D3DFORMAT format = memory.Format();
                for (const D3DRECT& rect : rects) {
                    // The rectangles were cut to the viewport, not to this surface, and bound
                    // surfaces can differ in size. Clamping to 0 and to the surface's own extent,
                    // still in signed arithmetic, keeps the casts to UINT and the addresses in
                    // range.
                    const LONG x2 = std::min(rect.x2, static_cast<LONG>(memory.Width()));
                    const LONG y2 = std::min(rect.y2, static_cast<LONG>(memory.Height()));
                    for (LONG y = std::max(rect.y1, LONG{0}); y < y2; ++y) {
                        for (LONG x = std::max(rect.x1, LONG{0}); x < x2; ++x) {
                            std::uint8_t* pixel =
                                memory.Address(static_cast<UINT>(x), static_cast<UINT>(y));
                            if (color) {
                                WriteColor(format, pixel, Color);
                            } else {
                                // The two flags let a depth-only clear keep the stencil bits
                                // stored in the same pixel, and the other way round.
                                WriteDepthStencil(format, pixel, Z, Stencil,
                                                  (Flags & D3DCLEAR_ZBUFFER) != 0,
                                                  (Flags & D3DCLEAR_STENCIL) != 0);
                            }
                        }
                    }
                }
                // Memory has to be marked as changed first, so that SyncGL finds something newer
                // to bring over.
                surface.MemoryWritten();
                surface.SyncGL();
            };
            if ((Flags & D3DCLEAR_TARGET) != 0) {
                for (UINT i = 0; i < kMaxRenderTargets; ++i) {
                    Surface* target = RenderTargetSurface(i);
                    // GL clears every format it renders (the float ones too); memory only
                    // those the layer converts.
                    if (target != nullptr &&
                        (CanConvertColor(target->Desc().Format) ||
                         (target->HasGL() && target->Image().IsRenderable()))) {
                        fill(*target, true);
                    }
                }
            }
            if ((Flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) != 0) {
                // depth can't be null at this point, because the checks above refuse these flags
                // when no depth buffer is bound.
                fill(*depth, false);
            }
            return D3D_OK;
        }));
}

HRESULT Device::UpdateSurface(IDirect3DSurface9* pSourceSurface, const RECT* pSourceRect,
                              IDirect3DSurface9* pDestinationSurface, const POINT* pDestPoint) {
    return Call("IDirect3DDevice9::UpdateSurface", pSourceSurface, pSourceRect, pDestinationSurface,
                pDestPoint)
        .Run([&] {
            auto* source = dynamic_cast<Surface*>(pSourceSurface);
            auto* dest = dynamic_cast<Surface*>(pDestinationSurface);
            if (source == nullptr || dest == nullptr || !OwnsObject(source) || !OwnsObject(dest)) {
                return D3DERR_INVALIDCALL;
            }
            const D3DSURFACE_DESC& from = source->Desc();
            const D3DSURFACE_DESC& to = dest->Desc();
            Area area{};
            // Copies go one way, from system memory to the default pool, with no conversion or
            // scaling, so the formats must be equal. ToArea stands last and fills area, which the
            // bounds checks below depend on.
            if (from.Pool != D3DPOOL_SYSTEMMEM || to.Pool != D3DPOOL_DEFAULT ||
                from.Format != to.Format || IsDepthFormat(to.Format) ||
                from.MultiSampleType != D3DMULTISAMPLE_NONE ||
                to.MultiSampleType != D3DMULTISAMPLE_NONE || source->IsLocked() ||
                dest->IsLocked() || !ToArea(pSourceRect, from.Width, from.Height, area)) {
                return D3DERR_INVALIDCALL;
            }
            const LONG dx = pDestPoint != nullptr ? pDestPoint->x : 0;
            const LONG dy = pDestPoint != nullptr ? pDestPoint->y : 0;
            // Negative offsets are ruled out first, then the sums are made in 64 bits so they
            // can't wrap before the comparison. For example, offset 60 plus width 50 gives 110 and
            // is refused on a destination 100 wide. Block-compressed data can only be moved in
            // whole blocks, so the rectangle has to be aligned on both sides.
            if (dx < 0 || dy < 0 || static_cast<std::uint64_t>(dx) + area.Width() > to.Width ||
                static_cast<std::uint64_t>(dy) + area.Height() > to.Height ||
                !source->Memory().IsBlockAligned(area.Left, area.Top, area.Right, area.Bottom) ||
                !dest->Memory().IsBlockAligned(static_cast<UINT>(dx), static_cast<UINT>(dy),
                                               static_cast<UINT>(dx) + area.Width(),
                                               static_cast<UINT>(dy) + area.Height())) {
                return D3DERR_INVALIDCALL;
            }
            // Arguments are judged before the lost state, so a wrong call fails even on a lost
            // device, while a correct one succeeds without copying.
            if (!IsLost()) {
                CopyRect(source->SyncedMemory(), area.Left, area.Top, dest->SyncedMemory(),
                         static_cast<UINT>(dx), static_cast<UINT>(dy), area.Width(), area.Height());
                dest->MemoryWritten();
                // A render target gets its GL image updated at once; for other surfaces the copy
                // ends with the memory marked as written.
                if ((to.Usage & D3DUSAGE_RENDERTARGET) != 0) {
                    dest->SyncGL();
                }
            }
            return D3D_OK;
        });
}

HRESULT Device::UpdateTexture(IDirect3DBaseTexture9* pSourceTexture,
                              IDirect3DBaseTexture9* pDestinationTexture) {
    return Call("IDirect3DDevice9::UpdateTexture", pSourceTexture, pDestinationTexture).Run([&] {
        TextureStorage* source = AsTextureStorage(pSourceTexture);
        TextureStorage* dest = AsTextureStorage(pDestinationTexture);
        if (source == nullptr || dest == nullptr || !OwnsObject(pSourceTexture) ||
            !OwnsObject(pDestinationTexture) || source->StoragePool() != D3DPOOL_SYSTEMMEM ||
            dest->StoragePool() != D3DPOOL_DEFAULT ||
            source->StorageType() != dest->StorageType() ||
            source->StorageFormat() != dest->StorageFormat()) {
            return D3DERR_INVALIDCALL;
        }
        // The source level that matches the destination's top level.
        const bool volume = dest->StorageType() == D3DRTYPE_VOLUMETEXTURE;
        // Gives the size of a level as three numbers so that volumes and surfaces compare alike;
        // surfaces count as depth 1. Face 0 stands for all faces of a level.
        const auto sizeOf = [volume](TextureStorage& texture, UINT level) {
            if (volume) {
                const D3DVOLUME_DESC& desc = texture.VolumeAt(level)->Desc();
                return std::array<UINT, 3>{desc.Width, desc.Height, desc.Depth};
            }
            const D3DSURFACE_DESC& desc = texture.SurfaceAt(0, level)->Desc();
            return std::array<UINT, 3>{desc.Width, desc.Height, 1};
        };
        // Finds where the destination's chain begins within the source's. A 256x256 source with 9
        // levels and a 64x64 destination with 7 gives first = 2, and 2 + 7 fits in 9. If no level
        // matches, first ends at the source's level count and the check below refuses the call.
        UINT first = 0;
        while (first < source->StorageLevels() && sizeOf(*source, first) != sizeOf(*dest, 0)) {
            ++first;
        }
        if (first + dest->StorageLevels() > source->StorageLevels()) {
            return D3DERR_INVALIDCALL;
        }
        if (IsLost()) {
            return D3D_OK;
        }
        for (UINT level = 0; level < dest->StorageLevels(); ++level) {
            if (volume) {
                // Volumes have no faces, so one copy does the level. The destination is then
                // flagged dirty, as the surface branch does with MemoryWritten.
                CopyVolume(*source->VolumeAt(first + level), *dest->VolumeAt(level));
                dest->VolumeAt(level)->SetDirty(true);
                continue;
            }
            for (UINT face = 0; face < dest->StorageFaces(); ++face) {
                Surface* from = source->SurfaceAt(face, first + level);
                Surface* to = dest->SurfaceAt(face, level);
                CopyRect(from->SyncedMemory(), 0, 0, to->SyncedMemory(), 0, 0, to->Desc().Width,
                         to->Desc().Height);
                to->MemoryWritten();
            }
        }
        return D3D_OK;
    });
}

HRESULT Device::GetRenderTargetData(IDirect3DSurface9* pRenderTarget,
                                    IDirect3DSurface9* pDestSurface) {
    return Call("IDirect3DDevice9::GetRenderTargetData", pRenderTarget, pDestSurface).Run([&] {
        auto* source = dynamic_cast<Surface*>(pRenderTarget);
        auto* dest = dynamic_cast<Surface*>(pDestSurface);
        if (source == nullptr || dest == nullptr || !OwnsObject(source) || !OwnsObject(dest)) {
            return D3DERR_INVALIDCALL;
        }
        // Unlike the copies into the default pool, this reports the loss instead of D3D_OK, since
        // the caller means to read the result. It comes after the ownership checks but before the
        // descriptions are compared.
        if (IsLost()) {
            return D3DERR_DEVICELOST;
        }
        const D3DSURFACE_DESC& from = source->Desc();
        const D3DSURFACE_DESC& to = dest->Desc();
        if ((from.Usage & D3DUSAGE_RENDERTARGET) == 0 ||
            from.MultiSampleType != D3DMULTISAMPLE_NONE || to.Pool != D3DPOOL_SYSTEMMEM ||
            from.Format != to.Format || from.Width != to.Width || from.Height != to.Height ||
            dest->IsLocked()) {
            return D3DERR_INVALIDCALL;
        }
        // SyncedMemory brings what GL has rendered into the source's memory before it is read.
        // Sizes and formats are equal by now, so the whole surface is copied from corner to
        // corner.
        CopyRect(source->SyncedMemory(), 0, 0, dest->Memory(), 0, 0, to.Width, to.Height);
        return D3D_OK;
    });
}

HRESULT Device::GetFrontBufferData(UINT iSwapChain, IDirect3DSurface9* pDestSurface) {
    return Call("IDirect3DDevice9::GetFrontBufferData", iSwapChain, pDestSurface).Run([&] {
        if (iSwapChain != 0 || m_swapChain == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        return m_swapChain->CopyFront(pDestSurface);
    });
}

HRESULT Device::StretchRect(IDirect3DSurface9* pSourceSurface, const RECT* pSourceRect,
                            IDirect3DSurface9* pDestSurface, const RECT* pDestRect,
                            D3DTEXTUREFILTERTYPE Filter) {
    return Call("IDirect3DDevice9::StretchRect", pSourceSurface, pSourceRect, pDestSurface,
                pDestRect, Filter)
        .Run([&] {
            auto* source = dynamic_cast<Surface*>(pSourceSurface);
            auto* dest = dynamic_cast<Surface*>(pDestSurface);
            if (source == nullptr || dest == nullptr || !OwnsObject(source) || !OwnsObject(dest)) {
                return D3DERR_INVALIDCALL;
            }
            const D3DSURFACE_DESC& from = source->Desc();
            const D3DSURFACE_DESC& to = dest->Desc();
            const DWORD filters = m_caps.StretchRectFilterCaps;
            // No filter is always accepted; point and linear need their capability bit, and any
            // other filter type is refused.
            const bool filterOk =
                Filter == D3DTEXF_NONE ||
                (Filter == D3DTEXF_POINT && (filters & D3DPTFILTERCAPS_MINFPOINT) != 0) ||
                (Filter == D3DTEXF_LINEAR && (filters & D3DPTFILTERCAPS_MINFLINEAR) != 0);
            const bool fromTexture = source->Kind() == SurfaceKind::Level;
            Area a{};
            Area b{};
            // Only the destination has to be free of multisampling; a multisampled source passes.
            // Copying within one surface is allowed as long as the rectangles stay apart, because
            // an overlap would read pixels already overwritten.
            if (!filterOk || !ToArea(pSourceRect, from.Width, from.Height, a) ||
                !ToArea(pDestRect, to.Width, to.Height, b) ||
                to.MultiSampleType != D3DMULTISAMPLE_NONE || source->IsLocked() ||
                dest->IsLocked() || IsBlockCompressed(from.Format) ||
                IsBlockCompressed(to.Format) || (source == dest && Overlaps(a, b))) {
                return D3DERR_INVALIDCALL;
            }
            // One depth format on either side selects the strict depth rules, whose equal-format
            // test then turns away a mix of depth and colour.
            const bool depth = IsDepthFormat(from.Format) || IsDepthFormat(to.Format);
            if (depth) {
                // Depth buffers copy whole, unscaled, in one format, outside a scene.
                if (from.Format != to.Format || pSourceRect != nullptr || pDestRect != nullptr ||
                    from.Width != to.Width || from.Height != to.Height || m_inScene ||
                    from.Pool != D3DPOOL_DEFAULT || to.Pool != D3DPOOL_DEFAULT) {
                    return D3DERR_INVALIDCALL;
                }
            } else if (!IsCopyTarget(*source) || !IsCopyTarget(*dest) ||
                       (fromTexture &&
                        (m_caps.DevCaps2 & D3DDEVCAPS2_CAN_STRETCHRECT_FROM_TEXTURES) == 0) ||
                       (from.Format != to.Format &&
                        (!CanConvertColor(from.Format) || !CanConvertColor(to.Format)))) {
                return D3DERR_INVALIDCALL;
            }
            if (IsLost()) {
                return D3D_OK;
            }
            if (BlitInGL(*this, *source, a, *dest, b, depth, Filter)) {
                return D3D_OK;
            }
            PixelMemory& fromMemory = source->SyncedMemory();
            PixelMemory& toMemory = dest->SyncedMemory();
            // Block compression was refused above, so the block size serves as the size of one
            // pixel in the raw copy.
            const UINT bytes = fromMemory.BlockBytes();
            for (UINT y = 0; y < b.Height(); ++y) {
                // Maps each target row to a source row by integer division: shrinking 4 rows to 2
                // reads rows 0 and 2, and enlarging 2 to 4 reads 0, 0, 1, 1. The quotient stays
                // below a.Height(), so the source rectangle is never left. The 64-bit product
                // can't wrap, and b.Height() is not zero for a rectangle ToArea accepted.
                const UINT sy =
                    a.Top +
                    static_cast<UINT>((static_cast<std::uint64_t>(y) * a.Height()) / b.Height());
                for (UINT x = 0; x < b.Width(); ++x) {
                    const UINT sx =
                        a.Left +
                        static_cast<UINT>((static_cast<std::uint64_t>(x) * a.Width()) / b.Width());
                    const std::uint8_t* pixel = fromMemory.Address(sx, sy);
                    std::uint8_t* target = toMemory.Address(b.Left + x, b.Top + y);
                    if (from.Format == to.Format) {
                        std::memcpy(target, pixel, bytes);
                    } else {
                        WriteColor(to.Format, target, ReadColor(from.Format, pixel));
                    }
                }
            }
            dest->MemoryWritten();
            dest->SyncGL();
            return D3D_OK;
        });
}

HRESULT Device::ColorFill(IDirect3DSurface9* pSurface, const RECT* pRect, D3DCOLOR color) {
    return Call("IDirect3DDevice9::ColorFill", pSurface, pRect, color).Run([&] {
        auto* surface = dynamic_cast<Surface*>(pSurface);
        Area area{};
        // The cast result is tested first because all later conditions go through surface.
        // CanConvertColor applies to the GL route as well, so a format that the layer can't
        // convert is refused even if GL could clear it.
        if (surface == nullptr || !OwnsObject(surface) || !IsCopyTarget(*surface) ||
            !CanConvertColor(surface->Desc().Format) || surface->IsLocked() ||
            !ToArea(pRect, surface->Desc().Width, surface->Desc().Height, area)) {
            return D3DERR_INVALIDCALL;
        }
        if (IsLost()) {
            return D3D_OK;
        }
        if (surface->HasGL() && surface->Image().IsRenderable()) {
            // With D3DCLEAR_TARGET as the only flag, the depth and stencil arguments are mere
            // placeholders.
            ClearTargetInGL(
                *surface,
                {D3DRECT{static_cast<LONG>(area.Left), static_cast<LONG>(area.Top),
                         static_cast<LONG>(area.Right), static_cast<LONG>(area.Bottom)}},
                D3DCLEAR_TARGET, color, 0.0f, 0);
            return D3D_OK;
        }
        FillColor(surface->SyncedMemory(), area, color);
        surface->MemoryWritten();
        return D3D_OK;
    });
}

HRESULT Device::SetCursorProperties(UINT XHotSpot, UINT YHotSpot,
                                    IDirect3DSurface9* pCursorBitmap) {
    return Call("IDirect3DDevice9::SetCursorProperties", XHotSpot, YHotSpot, pCursorBitmap)
        .Run([&] {
            auto* bitmap = dynamic_cast<Surface*>(pCursorBitmap);
            if (bitmap == nullptr || !OwnsObject(bitmap)) {
                return D3DERR_INVALIDCALL;
            }
            const D3DSURFACE_DESC& desc = bitmap->Desc();
            const auto powerOfTwo = [](UINT value) {
                // A power of two has a single bit set: 32 & 31 is 0, whereas 48 & 47 is 32. Zero
                // needs its own test, since 0 & (0 - 1) is also 0.
                return value != 0 && (value & (value - 1)) == 0;
            };
            // The hot spot must lie inside the image; for a width of 32 the largest valid XHotSpot
            // is 31.
            if (desc.Format != D3DFMT_A8R8G8B8 || !powerOfTwo(desc.Width) ||
                !powerOfTwo(desc.Height) || XHotSpot >= desc.Width || YHotSpot >= desc.Height) {
                return D3DERR_INVALIDCALL;
            }
            m_cursor.HotSpotX = XHotSpot;
            m_cursor.HotSpotY = YHotSpot;
            m_cursor.Width = desc.Width;
            m_cursor.Height = desc.Height;
            // The image is kept as tightly packed 32-bit pixels, which the A8R8G8B8 check makes
            // possible. Rows are copied one at a time because the surface's rows may be further
            // apart than its width. m_cursor then holds its own copy, independent of later changes
            // to the bitmap.
            m_cursor.Pixels.resize(static_cast<std::size_t>(desc.Width) * desc.Height);
            for (UINT y = 0; y < desc.Height; ++y) {
                std::memcpy(&m_cursor.Pixels[static_cast<std::size_t>(y) * desc.Width],
                            bitmap->SyncedMemory().Address(0, y), desc.Width * sizeof(DWORD));
            }
            if (m_gl != nullptr) {
                m_gl->SetCursorImage(desc.Width, desc.Height, m_cursor.Pixels.data(), XHotSpot,
                                     YHotSpot);
            }
            return D3D_OK;
        });
}

void Device::SetCursorPosition(int X, int Y, DWORD Flags) {
    return Call("IDirect3DDevice9::SetCursorPosition", X, Y, Flags).Run([&] {
        // The position is recorded even when m_gl is null and no cursor can be moved.
        m_cursor.X = X;
        m_cursor.Y = Y;
        if (m_gl != nullptr) {
            m_gl->MoveCursor(X, Y);
        }
    });
}

BOOL Device::ShowCursor(BOOL bShow) {
    // The answer is the visibility before the call, also when a failure leaves it as it was.
    const BOOL before = m_cursor.Visible ? TRUE : FALSE;
    return Call("IDirect3DDevice9::ShowCursor", bShow).Run(before, [&] {
        // Any nonzero value means show, so the BOOL is reduced to a real bool before it is stored
        // and passed on.
        m_cursor.Visible = bShow != FALSE;
        if (m_gl != nullptr) {
            m_gl->ShowCursorImage(m_cursor.Visible);
        }
        return before;
    });
}

} // namespace d3d9
