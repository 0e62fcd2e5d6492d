/*
 * Brings a lost device back to work and manages the swap chain and automatic depth surface that
 * belong to the device itself. m_condition steers it: LoseDevice sets Lost, AllowReset turns that
 * into NotReset, and a successful Reset sets Operational. Reset empties the bindings, refuses if
 * default-pool objects or user references remain, resolves the parameters, and only then drops and
 * remakes the device's own objects. A refusal after the bindings are emptied leaves NotReset, so
 * Reset can be called again.
 */
#include <new>

#include "platform/d3d9/detail/Call.h"
#include "platform/d3d9/detail/DeviceImpl.h"
#include "platform/d3d9/detail/FormatInfo.h"
#include "platform/d3d9/detail/PresentParameters.h"
#include "platform/d3d9/detail/SurfaceImpl.h"
#include "platform/d3d9/detail/SwapChainImpl.h"

namespace d3d9 {

HRESULT Device::TestCooperativeLevel() {
    return Call("IDirect3DDevice9::TestCooperativeLevel").Run([&] {
        switch (m_condition) {
        case DeviceCondition::Lost:
            return D3DERR_DEVICELOST;
        case DeviceCondition::NotReset:
            return D3DERR_DEVICENOTRESET;
        default:
            return D3D_OK;
        }
    });
}

void Device::LoseDevice() {
    m_condition = DeviceCondition::Lost;
    m_inScene = false;
}

// Only Lost moves on to NotReset; an operational device is left as it is.
void Device::AllowReset() {
    if (m_condition == DeviceCondition::Lost) {
        m_condition = DeviceCondition::NotReset;
    }
}

HRESULT Device::Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) {
    Call call("IDirect3DDevice9::Reset", pPresentationParameters);
    if (call.Failed() && call.Failure() != D3DERR_DEVICELOST) {
        m_condition = DeviceCondition::NotReset; // a failed reset leaves the device lost
    }
    return call.Run([&] {
        // A lost device is refused before anything is touched, so its bindings and buffers stay as
        // they were.
        if (m_condition == DeviceCondition::Lost) {
            return D3DERR_DEVICELOST;
        }
        if (pPresentationParameters == nullptr || m_shutDown) {
            return D3DERR_INVALIDCALL;
        }

        // Every state goes back to its default, which drops what the device held bound; after
        // that nothing of the default pool may be left, nor a user's hold on the own buffers.
        ReleaseBindings();
        // The old buffers still exist at this point, so they are bound again before the refusal.
        if (m_defaultPoolLive != 0 || ImplicitObjectsHeld()) {
            BindImplicitTargets();
            m_condition = DeviceCondition::NotReset;
            return D3DERR_INVALIDCALL;
        }
        D3DPRESENT_PARAMETERS resolved{};
        UINT countAllowed = 0;
        HRESULT hr = ResolvePresentParameters(*m_adapterDesc, *m_deviceDesc, m_focusWindow,
                                              *pPresentationParameters, resolved, countAllowed);
        if (FAILED(hr)) {
            // If 4 back buffers were asked for and countAllowed came back as 2, the caller finds 2
            // in its structure and can retry with that.
            if (countAllowed < pPresentationParameters->BackBufferCount) {
                pPresentationParameters->BackBufferCount = countAllowed;
            }
            BindImplicitTargets();
            m_condition = DeviceCondition::NotReset;
            return D3DERR_INVALIDCALL;
        }
        // The old objects go only once the parameters have resolved, because every refusal above
        // binds them again.
        DropImplicitObjects();
        hr = MakeImplicitObjects(resolved);
        // MakeImplicitObjects has already let go of whatever it made, so there is nothing left to
        // bind here.
        if (FAILED(hr)) {
            m_condition = DeviceCondition::NotReset;
            return hr;
        }
        SetDefaultStates();
        BindImplicitTargets();
        m_condition = DeviceCondition::Operational;
        ++m_resets;
        ++m_managedGeneration; // managed resources upload again
        *pPresentationParameters = resolved;
        return D3D_OK;
    });
}

// Render target 0 and the depth stencil are emptied too, which is what lets BindImplicitTargets
// fill them afterwards.
void Device::ReleaseBindings() {
    NoteStatesChanged(kAllInputs);
    DeviceStates& s = m_states;
    for (IDirect3DBaseTexture9*& texture : s.Textures) {
        Rebind<IDirect3DBaseTexture9>(texture, nullptr);
    }
    for (StreamSlot& stream : s.Streams) {
        Rebind<IDirect3DVertexBuffer9>(stream.Buffer, nullptr);
    }
    Rebind<IDirect3DIndexBuffer9>(s.Indices, nullptr);
    Rebind<IDirect3DVertexDeclaration9>(s.Declaration, nullptr);
    Rebind<IDirect3DVertexShader9>(s.VertexShader, nullptr);
    Rebind<IDirect3DPixelShader9>(s.PixelShader, nullptr);
    for (IDirect3DSurface9*& target : s.RenderTargets) {
        Rebind<IDirect3DSurface9>(target, nullptr);
    }
    Rebind<IDirect3DSurface9>(s.DepthStencil, nullptr);
}

HRESULT Device::MakeImplicitObjects(const D3DPRESENT_PARAMETERS& resolved) {
    // A window shares the desktop's format, while full screen takes the display format that goes
    // with the back buffer. Later format checks for textures and surfaces are made against this
    // value.
    m_adapterFormat = resolved.Windowed ? m_adapterDesc->DesktopMode.Format
                                        : DisplayFormatOf(resolved.BackBufferFormat);
    // Owned by the device: let go in DropImplicitObjects.
    m_swapChain =
        new (std::nothrow) SwapChain(this, true, resolved, DisplayModeOf(*m_adapterDesc, resolved));
    // The member is set before Allocate runs, so DropImplicitObjects can find and let go of a
    // half-made chain.
    if (m_swapChain == nullptr || FAILED(m_swapChain->Allocate())) {
        DropImplicitObjects();
        return E_OUTOFMEMORY;
    }
    if (resolved.EnableAutoDepthStencil) {
        const D3DFORMAT format = resolved.AutoDepthStencilFormat;
        const D3DSURFACE_DESC desc = {format,
                                      D3DRTYPE_SURFACE,
                                      D3DUSAGE_DEPTHSTENCIL,
                                      D3DPOOL_DEFAULT,
                                      resolved.MultiSampleType,
                                      resolved.MultiSampleQuality,
                                      resolved.BackBufferWidth,
                                      resolved.BackBufferHeight};
        // Owned by the device: let go in DropImplicitObjects.
        m_autoDepth = new (std::nothrow)
            Surface(this, SurfaceKind::Owned, nullptr, desc, IsLockableDepthFormat(format));
        // A missing depth surface takes the finished swap chain down with it: the caller gets both
        // objects or neither.
        if (m_autoDepth == nullptr || FAILED(m_autoDepth->Allocate())) {
            DropImplicitObjects();
            return E_OUTOFMEMORY;
        }
    }
    return D3D_OK;
}

// Each member is cleared before LetGo, so the device no longer points at an object that is going
// away. Calling this twice, or with only one object made, does no harm.
void Device::DropImplicitObjects() {
    if (m_swapChain != nullptr) {
        SwapChain* chain = m_swapChain;
        m_swapChain = nullptr;
        chain->LetGo();
    }
    if (m_autoDepth != nullptr) {
        Surface* depth = m_autoDepth;
        m_autoDepth = nullptr;
        depth->LetGo();
    }
}

// Fills only empty slots, so a target that is already bound stays. The rectangles are reset even
// when nothing was bound.
void Device::BindImplicitTargets() {
    if (m_swapChain != nullptr && m_states.RenderTargets[0] == nullptr) {
        Rebind<IDirect3DSurface9>(m_states.RenderTargets[0], m_swapChain->BackBuffer(0));
    }
    if (m_autoDepth != nullptr && m_states.DepthStencil == nullptr) {
        Rebind<IDirect3DSurface9>(m_states.DepthStencil, m_autoDepth);
    }
    ResetTargetRectangles();
}

bool Device::ImplicitObjectsHeld() const {
    return (m_swapChain != nullptr && m_swapChain->IsHeld()) ||
           (m_autoDepth != nullptr && m_autoDepth->UserRefs() != 0);
}

} // namespace d3d9
