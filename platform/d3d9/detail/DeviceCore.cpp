/*
 * Brings a device to life, counts its owners, shuts it down and answers the calls that need little
 * more than its stored fields. Two counts decide its lifetime: users hold m_refs, and the objects
 * it made hold m_internalRefs. When the users' count first reaches zero the device lets go of its
 * bindings and implicit objects, but its memory stays until both counts are zero. A list of the
 * devices still held by users follows this: a device joins at the end of its creation and leaves
 * at shutdown. The watch lists and the draw log kept here are used by the draw calls.
 */
#include <algorithm>
#include <new>
#include <string>
#include <utility>

#include "platform/d3d9/detail/Call.h"
#include "platform/d3d9/detail/DeviceImpl.h"
#include "platform/d3d9/detail/PresentParameters.h"
#include "platform/d3d9/detail/SurfaceImpl.h"
#include "platform/d3d9/detail/SwapChainImpl.h"
#include "platform/d3d9/detail/SystemQueries.h"
#include "platform/system/DebugOutput.h"

namespace d3d9 {

namespace {

// The devices whose users still hold them, oldest first.
std::vector<Device*>& LiveDevices() {
    static std::vector<Device*> devices;
    return devices;
}

// Adds value unless it is there already, so a state watched twice still appears once in a draw's
// record. The order of first watching is kept.
template <class T>
void WatchOnce(std::vector<T>& watched, const T& value) {
    if (std::find(watched.begin(), watched.end(), value) == watched.end()) {
        watched.push_back(value);
    }
}

} // namespace

// GL starts first, on the device window or, when that is null, on the focus window; the implicit
// objects are made after it. *out is written on success alone.
HRESULT Device::Create(IDirect3D9* direct3d, std::shared_ptr<const SystemDescription> system,
                       UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behavior,
                       const D3DPRESENT_PARAMETERS& resolved, IDirect3DDevice9** out) {
    // The device owns itself through its reference count; the caller's Release shuts it down.
    auto* device = new (std::nothrow)
        Device(direct3d, std::move(system), adapter, type, focusWindow, behavior);
    if (device == nullptr) {
        return E_OUTOFMEMORY;
    }
    HRESULT hr =
        device->StartGL(resolved.hDeviceWindow != nullptr ? resolved.hDeviceWindow : focusWindow);
    if (SUCCEEDED(hr)) {
        hr = device->MakeImplicitObjects(resolved);
    }
    if (FAILED(hr)) {
        // A device that failed halfway goes the same way as one its user lets go, so ShutDown and
        // the destructor must cope with objects that were never made.
        device->Release();
        return hr;
    }
    device->SetDefaultStates();
    device->BindImplicitTargets();
    // Listed once fully set up, so NewestDevice cannot return a device that failed to start.
    LiveDevices().push_back(device);
    *out = device;
    return D3D_OK;
}

// The adapter must index the system's adapters and the type must be one FindDevice finds there,
// because its result is read at once for the caps. m_adapterDesc points into *m_system, so the
// device keeps its share of the description for life.
Device::Device(IDirect3D9* direct3d, std::shared_ptr<const SystemDescription> system, UINT adapter,
               D3DDEVTYPE type, HWND focusWindow, DWORD behavior)
    : m_direct3d(direct3d), m_system(std::move(system)), m_adapter(adapter), m_type(type),
      m_focusWindow(focusWindow), m_behavior(behavior), m_adapterDesc(&m_system->Adapters[adapter]),
      m_deviceDesc(FindDevice(*m_adapterDesc, type)), m_caps(m_deviceDesc->Caps) {
    m_direct3d->AddRef();
    m_states.VertexFloats.assign(static_cast<std::size_t>(kSoftwareVertexConstants) * 4, 0.0f);
    m_states.PixelFloats.assign(224 * 4, 0.0f);
    for (UINT i = 0; i < 256; ++i) {
        // A ramp that changes nothing, over the full 16-bit range: 0 gives 0, 128 gives 32896 and
        // 255 gives 65535.
        const auto level = static_cast<WORD>(i * 257);
        m_gamma.red[i] = level;
        m_gamma.green[i] = level;
        m_gamma.blue[i] = level;
    }
}

Device::~Device() {
    ReleaseGLObjects();
    m_direct3d->Release();
}

HRESULT Device::QueryInterface(REFIID riid, void** ppvObject) {
    return Call("IDirect3DDevice9::QueryInterface", &riid, ppvObject).Run([&] {
        return AnswerQuery<IDirect3DDevice9>(this, riid, ppvObject, {IID_IDirect3DDevice9});
    });
}

ULONG Device::AddRef() {
    return ++m_refs;
}

// An object that outlives the shutdown can hand the device out again, so the count may rise and
// fall to zero a second time; the device is then deleted if no inner count is left. Either branch
// may free the device, which is why the result comes from a local.
ULONG Device::Release() {
    const ULONG refs = --m_refs;
    if (refs == 0) {
        if (!m_shutDown) {
            ShutDown();
        } else if (m_internalRefs == 0) {
            delete this;
        }
    }
    return refs;
}

void Device::ShutDown() {
    // Set before anything is let go, so a nested Release that reaches zero cannot start a second
    // shutdown.
    m_shutDown = true;
    std::erase(LiveDevices(), this);
    // Held while the objects go, each of which lets go of its own inner count.
    AddInternalRef();
    m_inShutDown = true;
    ReleaseBindings();
    DropImplicitObjects();
    m_inShutDown = false;
    // Must come last, with m_inShutDown already cleared: if no object outlives the device, this
    // call deletes it.
    ReleaseInternalRef();
}

void Device::AddInternalRef() {
    ++m_internalRefs;
}

void Device::ReleaseInternalRef() {
    if (--m_internalRefs == 0 && m_refs == 0 && !m_inShutDown) {
        delete this;
    }
}

// The delta may be negative, hence the sum in int: 3 live and a delta of -1 leave 2.
void Device::CountDefaultPool(int delta) {
    m_defaultPoolLive = static_cast<UINT>(static_cast<int>(m_defaultPoolLive) + delta);
}

// The size is compared with the whole budget first, so that the subtraction cannot wrap. With a
// budget of 100 and 70 used, 40 is refused because 70 > 60, while 30 fits exactly. A refusal
// reserves nothing.
bool Device::ReserveVideoMemory(std::uint64_t bytes) {
    if (bytes > m_adapterDesc->VideoMemoryBytes ||
        m_videoUsed > m_adapterDesc->VideoMemoryBytes - bytes) {
        return false;
    }
    m_videoUsed += bytes;
    return true;
}

void Device::ReturnVideoMemory(std::uint64_t bytes) {
    // Stops at zero, since the unsigned count would otherwise wrap to a huge value.
    m_videoUsed -= bytes < m_videoUsed ? bytes : m_videoUsed;
}

UINT Device::GetAvailableTextureMem() {
    return Call("IDirect3DDevice9::GetAvailableTextureMem").Run(0u, [&] {
        const std::uint64_t free = m_adapterDesc->VideoMemoryBytes - m_videoUsed;
        // Rounded down to a whole megabyte, then capped at what a UINT holds: 5 GB free is
        // reported as 0xFFFFFFFF.
        const std::uint64_t rounded = free / (1024 * 1024) * (1024 * 1024);
        return rounded > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<UINT>(rounded);
    });
}

HRESULT Device::EvictManagedResources() {
    return Call("IDirect3DDevice9::EvictManagedResources").Run([&] {
        ++m_managedGeneration; // managed resources upload again at their next use
        return D3D_OK;
    });
}

HRESULT Device::GetDirect3D(IDirect3D9** ppD3D9) {
    return Call("IDirect3DDevice9::GetDirect3D", ppD3D9).Run([&] {
        return HandOut(m_direct3d, ppD3D9);
    });
}

HRESULT Device::GetDeviceCaps(D3DCAPS9* pCaps) {
    return Call("IDirect3DDevice9::GetDeviceCaps", pCaps).Run([&] {
        return CopyOut(m_caps, pCaps);
    });
}

HRESULT Device::GetDisplayMode(UINT iSwapChain, D3DDISPLAYMODE* pMode) {
    return Call("IDirect3DDevice9::GetDisplayMode", iSwapChain, pMode).Run([&] {
        if (pMode == nullptr || iSwapChain != 0 || m_swapChain == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        *pMode = m_swapChain->Mode();
        return D3D_OK;
    });
}

HRESULT Device::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* pParameters) {
    return Call("IDirect3DDevice9::GetCreationParameters", pParameters).Run([&] {
        return CopyOut<D3DDEVICE_CREATION_PARAMETERS>(
            {m_adapter, m_type, m_focusWindow, m_behavior}, pParameters);
    });
}

HRESULT Device::ValidateDevice(DWORD* pNumPasses) {
    return Call("IDirect3DDevice9::ValidateDevice", pNumPasses).Run([&] {
        return CopyOut<DWORD>(1, pNumPasses);
    });
}

DeviceCondition Device::Condition() const {
    return m_condition;
}

void Device::SetDrawLogEnabled(bool enabled) {
    m_drawLogOn = enabled;
}

bool Device::IsDrawLogEnabled() const {
    return m_drawLogOn;
}

// Refers to the log itself: later draws append to it, and ClearDraws empties it under the caller.
const std::vector<DrawRecord>& Device::Draws() const {
    return m_draws;
}

void Device::ClearDraws() {
    m_draws.clear();
}

void Device::WatchRenderState(D3DRENDERSTATETYPE state) {
    WatchOnce(m_watchedRenderStates, state);
}

void Device::WatchTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type) {
    WatchOnce(m_watchedStageStates, std::make_pair(stage, type));
}

void Device::WatchSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type) {
    WatchOnce(m_watchedSamplerStates, std::make_pair(sampler, type));
}

void Device::WatchTexture(DWORD sampler) {
    WatchOnce(m_watchedTextures, sampler);
}

void Device::WatchTransform(D3DTRANSFORMSTATETYPE state) {
    WatchOnce(m_watchedTransforms, state);
}

UINT Device::LiveDefaultPoolResources() const {
    return m_defaultPoolLive;
}

UINT Device::PresentCount() const {
    return m_presents;
}

UINT Device::ResetCount() const {
    return m_resets;
}

CursorState Device::Cursor() const {
    return m_cursor;
}

// Null for a null pointer and for a device of another implementation, so callers must test the
// result.
Device* AsDevice(IDirect3DDevice9* device) {
    return dynamic_cast<Device*>(device);
}

DeviceControl* ControlOf(IDirect3DDevice9* device) {
    return AsDevice(device);
}

// Falls back to the next newest device when the newest is shut down, and to null when none is
// left. No reference is added for the caller.
IDirect3DDevice9* NewestDevice() {
    const std::vector<Device*>& devices = LiveDevices();
    return devices.empty() ? nullptr : devices.back();
}

} // namespace d3d9
