/*
 * Answers questions about adapters, display modes, formats and capabilities from one read-only
 * system description, and creates devices from it. Direct3DCreate9 checks the SDK version and
 * gives a new object the description then in force; the object keeps it for life and hands it on
 * to the devices it makes. Each public method runs its body as a lambda through Call, with the
 * method's name and arguments. Methods that take a device type first go through Find, then leave
 * the decision to helpers such as CheckType or CheckMultiSample.
 */
#include "platform/d3d9/Direct3D9.h"

#include <memory>
#include <new>

#include "platform/d3d9/LayerSettings.h"
#include "platform/d3d9/detail/Call.h"
#include "platform/d3d9/detail/DeviceChild.h"
#include "platform/d3d9/detail/DeviceImpl.h"
#include "platform/d3d9/detail/PresentParameters.h"
#include "platform/d3d9/detail/SystemQueries.h"

namespace d3d9 {

namespace {

// The three ways to process vertices exclude each other. BehaviorAllowed masks the flags with this
// and compares the result with each single flag, so exactly one must be set.
constexpr DWORD kVertexProcessing = D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                                    D3DCREATE_HARDWARE_VERTEXPROCESSING |
                                    D3DCREATE_MIXED_VERTEXPROCESSING;
// BehaviorAllowed refuses flags with a bit outside this mask, so a further creation flag has to be
// added here before CreateDevice accepts it.
constexpr DWORD kKnownBehavior =
    kVertexProcessing | D3DCREATE_FPU_PRESERVE | D3DCREATE_MULTITHREADED | D3DCREATE_PUREDEVICE |
    D3DCREATE_DISABLE_DRIVER_MANAGEMENT | D3DCREATE_ADAPTERGROUP_DEVICE |
    D3DCREATE_DISABLE_DRIVER_MANAGEMENT_EX | D3DCREATE_NOWINDOWCHANGES;

// The Direct3D object: the answers of the system description it took when it was made.
class Direct3D9Object final : public RefCounted<IDirect3D9> {
public:
    // Sharing the pointer is enough to freeze the answers: setting another description replaces
    // the layer's pointer and leaves this description as it is.
    explicit Direct3D9Object(std::shared_ptr<const SystemDescription> system)
        : m_system(std::move(system)) {}

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override {
        return Call("IDirect3D9::QueryInterface", &riid, ppvObject).Run([&] {
            return AnswerQuery<IDirect3D9>(this, riid, ppvObject, {IID_IDirect3D9});
        });
    }

    // The function pointer is only passed to Call as an argument and is not invoked; the answer
    // does not depend on it.
    HRESULT RegisterSoftwareDevice(void* pInitializeFunction) override {
        return Call("IDirect3D9::RegisterSoftwareDevice", pInitializeFunction).Run([&] {
            return D3DERR_NOTAVAILABLE;
        });
    }

    UINT GetAdapterCount() override {
        // The first argument of Run is the answer when the call is made to fail. Methods that
        // return a count or a pointer need one because they have no error code to give.
        return Call("IDirect3D9::GetAdapterCount").Run(0u, [&] {
            return static_cast<UINT>(m_system->Adapters.size());
        });
    }

    HRESULT GetAdapterIdentifier(UINT Adapter, DWORD Flags,
                                 D3DADAPTER_IDENTIFIER9* pIdentifier) override {
        return Call("IDirect3D9::GetAdapterIdentifier", Adapter, Flags, pIdentifier).Run([&] {
            const AdapterDescription* adapter = AdapterAt(Adapter);
            // Flags may be 0 or D3DENUM_WHQL_LEVEL; another bit refuses the call. All checks come
            // before the copy, so a refused call leaves the caller's structure untouched.
            if (adapter == nullptr || pIdentifier == nullptr ||
                (Flags & ~D3DENUM_WHQL_LEVEL) != 0) {
                return D3DERR_INVALIDCALL;
            }
            *pIdentifier = adapter->Identifier;
            if ((Flags & D3DENUM_WHQL_LEVEL) == 0) {
                pIdentifier->WHQLLevel = 0; // only worked out when asked for
            }
            return D3D_OK;
        });
    }

    UINT GetAdapterModeCount(UINT Adapter, D3DFORMAT Format) override {
        return Call("IDirect3D9::GetAdapterModeCount", Adapter, Format).Run(0u, [&] {
            const AdapterDescription* adapter = AdapterAt(Adapter);
            // There is no error code to return, so an adapter out of range gives 0, the same as a
            // format no mode has.
            return adapter != nullptr ? CountModes(*adapter, Format) : 0u;
        });
    }

    HRESULT EnumAdapterModes(UINT Adapter, D3DFORMAT Format, UINT Mode,
                             D3DDISPLAYMODE* pMode) override {
        return Call("IDirect3D9::EnumAdapterModes", Adapter, Format, Mode, pMode).Run([&] {
            const AdapterDescription* adapter = AdapterAt(Adapter);
            // FindMode fills this local, and the caller's structure is written only once the mode
            // is known to exist. Mode numbers count within the one format: if GetAdapterModeCount
            // gives 5 for it, modes 0 to 4 exist and 5 is refused.
            D3DDISPLAYMODE mode{};
            if (adapter == nullptr || pMode == nullptr || !FindMode(*adapter, Format, Mode, mode)) {
                return D3DERR_INVALIDCALL;
            }
            *pMode = mode;
            return D3D_OK;
        });
    }

    HRESULT GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) override {
        return Call("IDirect3D9::GetAdapterDisplayMode", Adapter, pMode).Run([&] {
            const AdapterDescription* adapter = AdapterAt(Adapter);
            if (adapter == nullptr || pMode == nullptr) {
                return D3DERR_INVALIDCALL;
            }
            *pMode = adapter->DesktopMode;
            return D3D_OK;
        });
    }

    HRESULT CheckDeviceType(UINT Adapter, D3DDEVTYPE DevType, D3DFORMAT AdapterFormat,
                            D3DFORMAT BackBufferFormat, BOOL bWindowed) override {
        return Call("IDirect3D9::CheckDeviceType", Adapter, DevType, AdapterFormat,
                    BackBufferFormat, bWindowed)
            .Run([&] {
                const AdapterDescription* adapter = nullptr;
                const DeviceDescription* device = nullptr;
                const HRESULT hr = Find(Adapter, DevType, adapter, device);
                if (FAILED(hr)) {
                    return hr;
                }
                // BOOL is an integer, so comparing with FALSE makes every non-zero value count as
                // windowed.
                return CheckType(*adapter, *device, AdapterFormat, BackBufferFormat,
                                 bWindowed != FALSE);
            });
    }

    HRESULT CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                              DWORD Usage, D3DRESOURCETYPE RType, D3DFORMAT CheckFormat) override {
        return Call("IDirect3D9::CheckDeviceFormat", Adapter, DeviceType, AdapterFormat, Usage,
                    RType, CheckFormat)
            .Run([&] {
                const AdapterDescription* adapter = nullptr;
                const DeviceDescription* device = nullptr;
                const HRESULT hr = Find(Adapter, DeviceType, adapter, device);
                if (FAILED(hr)) {
                    return hr;
                }
                // Accepts the resource types from surface (1) to index buffer (7). The test comes
                // after Find, so a device type the adapter lacks gives D3DERR_NOTAVAILABLE even if
                // RType is bad too.
                if (RType < D3DRTYPE_SURFACE || RType > D3DRTYPE_INDEXBUFFER) {
                    return D3DERR_INVALIDCALL;
                }
                // The namespace is spelled out because the parameter CheckFormat hides the
                // function of the same name.
                return d3d9::CheckFormat(*adapter, *device, AdapterFormat, Usage, RType,
                                         CheckFormat);
            });
    }

    HRESULT CheckDeviceMultiSampleType(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT SurfaceFormat,
                                       BOOL Windowed, D3DMULTISAMPLE_TYPE MultiSampleType,
                                       DWORD* pQualityLevels) override {
        return Call("IDirect3D9::CheckDeviceMultiSampleType", Adapter, DeviceType, SurfaceFormat,
                    Windowed, MultiSampleType, pQualityLevels)
            .Run([&] {
                const AdapterDescription* adapter = nullptr;
                const DeviceDescription* device = nullptr;
                const HRESULT hr = Find(Adapter, DeviceType, adapter, device);
                if (FAILED(hr)) {
                    return hr;
                }
                // Sample types above 16 are refused before pQualityLevels is used. The pointer is
                // passed on without a null test because null is a valid way to say the count is
                // not wanted.
                if (MultiSampleType > D3DMULTISAMPLE_16_SAMPLES) {
                    return D3DERR_INVALIDCALL;
                }
                return CheckMultiSample(*device, SurfaceFormat, Windowed != FALSE, MultiSampleType,
                                        pQualityLevels);
            });
    }

    HRESULT CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                                   D3DFORMAT RenderTargetFormat,
                                   D3DFORMAT DepthStencilFormat) override {
        return Call("IDirect3D9::CheckDepthStencilMatch", Adapter, DeviceType, AdapterFormat,
                    RenderTargetFormat, DepthStencilFormat)
            .Run([&] {
                const AdapterDescription* adapter = nullptr;
                const DeviceDescription* device = nullptr;
                const HRESULT hr = Find(Adapter, DeviceType, adapter, device);
                if (FAILED(hr)) {
                    return hr;
                }
                return CheckDepthMatch(*adapter, *device, AdapterFormat, RenderTargetFormat,
                                       DepthStencilFormat);
            });
    }

    HRESULT CheckDeviceFormatConversion(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT SourceFormat,
                                        D3DFORMAT TargetFormat) override {
        return Call("IDirect3D9::CheckDeviceFormatConversion", Adapter, DeviceType, SourceFormat,
                    TargetFormat)
            .Run([&] {
                const AdapterDescription* adapter = nullptr;
                const DeviceDescription* device = nullptr;
                const HRESULT hr = Find(Adapter, DeviceType, adapter, device);
                if (FAILED(hr)) {
                    return hr;
                }
                // StretchRect converts between any two colour formats it can read and write.
                const D3DFORMAT display = adapter->DesktopMode.Format;
                // The method has no adapter format parameter, so the desktop's format stands in
                // for it. The source only has to be usable as a plain surface, hence usage 0.
                const bool source = SUCCEEDED(d3d9::CheckFormat(*adapter, *device, display, 0,
                                                                D3DRTYPE_SURFACE, SourceFormat));
                // The target must also be a render target, since the conversion writes to it. The
                // check is therefore one-way: a format may be a valid source and still be refused
                // as a target.
                const bool target =
                    SUCCEEDED(d3d9::CheckFormat(*adapter, *device, display, D3DUSAGE_RENDERTARGET,
                                                D3DRTYPE_SURFACE, TargetFormat));
                // Whatever error CheckFormat gave for either side, the caller sees
                // D3DERR_NOTAVAILABLE.
                return source && target ? D3D_OK : D3DERR_NOTAVAILABLE;
            });
    }

    HRESULT GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS9* pCaps) override {
        return Call("IDirect3D9::GetDeviceCaps", Adapter, DeviceType, pCaps).Run([&] {
            // Tested before Find, so a null out gives INVALIDCALL even for a device type the
            // adapter lacks.
            if (pCaps == nullptr) {
                return D3DERR_INVALIDCALL;
            }
            const AdapterDescription* adapter = nullptr;
            const DeviceDescription* device = nullptr;
            const HRESULT hr = Find(Adapter, DeviceType, adapter, device);
            if (FAILED(hr)) {
                return hr;
            }
            *pCaps = device->Caps;
            return D3D_OK;
        });
    }

    HMONITOR GetAdapterMonitor(UINT Adapter) override {
        // The handle is the address of the adapter's entry in m_system, so it stays the same for
        // as long as that description lives. The cast only removes const to fit the handle type;
        // nothing may write through the handle.
        return Call("IDirect3D9::GetAdapterMonitor", Adapter).Run(nullptr, [&]() -> HMONITOR {
            // The monitor handle only has to tell the adapters apart.
            return const_cast<AdapterDescription*>(AdapterAt(Adapter));
        });
    }

    HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow,
                         DWORD BehaviorFlags, D3DPRESENT_PARAMETERS* pPresentationParameters,
                         IDirect3DDevice9** ppReturnedDeviceInterface) override {
        return Call("IDirect3D9::CreateDevice", Adapter, DeviceType, hFocusWindow, BehaviorFlags,
                    pPresentationParameters, ppReturnedDeviceInterface)
            .Run([&] {
                // Both pointers are tested before the out pointer is cleared. After that, each
                // failure returned ahead of Device::Create leaves the caller with a null device.
                if (ppReturnedDeviceInterface == nullptr || pPresentationParameters == nullptr) {
                    return D3DERR_INVALIDCALL;
                }
                *ppReturnedDeviceInterface = nullptr;
                const AdapterDescription* adapter = nullptr;
                const DeviceDescription* device = nullptr;
                HRESULT hr = Find(Adapter, DeviceType, adapter, device);
                if (FAILED(hr)) {
                    return hr;
                }
                // Full screen needs a focus window. A windowed request may pass null here, and
                // ResolvePresentParameters then gets the null window along with the parameters.
                if (!BehaviorAllowed(*device, BehaviorFlags) ||
                    (!pPresentationParameters->Windowed && hFocusWindow == nullptr)) {
                    return D3DERR_INVALIDCALL;
                }
                // Resolving into a separate structure keeps half-resolved values out of the
                // caller's parameters when a later step fails.
                D3DPRESENT_PARAMETERS resolved{};
                UINT countAllowed = 0;
                hr = ResolvePresentParameters(*adapter, *device, hFocusWindow,
                                              *pPresentationParameters, resolved, countAllowed);
                if (FAILED(hr)) {
                    // The one change a failed call makes to the parameters: with 5 back buffers
                    // asked for and 3 allowed, the count becomes 3 and the error is still
                    // returned, so a repeated call asks for a count within the limit. A count
                    // already within the limit is not raised.
                    if (countAllowed < pPresentationParameters->BackBufferCount) {
                        pPresentationParameters->BackBufferCount = countAllowed;
                    }
                    return hr;
                }
                // The device gets the same description as this object, so both work from the same
                // adapters and capabilities even if the layer's description has changed since.
                hr = Device::Create(this, m_system, Adapter, DeviceType, hFocusWindow,
                                    BehaviorFlags, resolved, ppReturnedDeviceInterface);
                // The resolved values are handed back only once the device exists. A windowed
                // request with size 0 x 0 and count 0 then reads as the window's client size and
                // one back buffer.
                if (SUCCEEDED(hr)) {
                    *pPresentationParameters = resolved;
                }
                return hr;
            });
    }

private:
    // The index is unsigned, so one comparison covers the whole range, and with no adapters every
    // index gives null. The pointer leads into m_system and must not outlive it.
    const AdapterDescription* AdapterAt(UINT adapter) const {
        return adapter < m_system->Adapters.size() ? &m_system->Adapters[adapter] : nullptr;
    }

    // The adapter and device asked for: INVALIDCALL for an adapter out of range or no device
    // type, D3DERR_NOTAVAILABLE for a device type the adapter lacks.
    HRESULT Find(UINT adapterIndex, D3DDEVTYPE type, const AdapterDescription*& adapter,
                 const DeviceDescription*& device) const {
        // The adapter is assigned before the checks and may be non-null on failure, so callers
        // must go by the HRESULT. Types 1 (HAL) to 4 (NULLREF) pass the range test; type 5 gives
        // INVALIDCALL, while type 4 on an adapter without it gives D3DERR_NOTAVAILABLE.
        adapter = AdapterAt(adapterIndex);
        if (adapter == nullptr || type < D3DDEVTYPE_HAL || type > D3DDEVTYPE_NULLREF) {
            return D3DERR_INVALIDCALL;
        }
        device = FindDevice(*adapter, type);
        return device != nullptr ? D3D_OK : D3DERR_NOTAVAILABLE;
    }

    static bool BehaviorAllowed(const DeviceDescription& device, DWORD flags) {
        const DWORD processing = flags & kVertexProcessing;
        // Software is 0x20, hardware 0x40 and mixed 0x80. Software and hardware together leave
        // 0x60, which equals none of them and is refused, as is 0 when no processing flag is
        // given.
        if ((flags & ~kKnownBehavior) != 0 || (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING &&
                                               processing != D3DCREATE_HARDWARE_VERTEXPROCESSING &&
                                               processing != D3DCREATE_MIXED_VERTEXPROCESSING)) {
            return false;
        }
        // Hardware and mixed processing both need a device that transforms and lights in hardware;
        // software processing is open to every device.
        if (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING &&
            (device.Caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) == 0) {
            return false;
        }
        // A pure device goes with hardware processing only, so pure with mixed is refused whatever
        // the caps say. Pure with hardware (0x50) needs both capability bits.
        if ((flags & D3DCREATE_PUREDEVICE) != 0 &&
            (processing != D3DCREATE_HARDWARE_VERTEXPROCESSING ||
             (device.Caps.DevCaps & D3DDEVCAPS_PUREDEVICE) == 0)) {
            return false;
        }
        return true;
    }

    // Never reassigned after construction. It keeps alive the entries that AdapterAt, Find and the
    // monitor handles point to.
    std::shared_ptr<const SystemDescription> m_system;
};

} // namespace

} // namespace d3d9

IDirect3D9* Direct3DCreate9(UINT SDKVersion) {
    return d3d9::Call("Direct3DCreate9", SDKVersion).Run(nullptr, [&]() -> IDirect3D9* {
        // The top bit is ignored: 0x80000020 is masked to 0x20, which is 32 and matches. If memory
        // for the object itself runs out, the nothrow new below also makes the answer null.
        if ((SDKVersion & 0x7FFFFFFFu) != D3D_SDK_VERSION) {
            return nullptr;
        }
        // The object owns itself through its reference count; the caller's Release frees it.
        return new (std::nothrow) d3d9::Direct3D9Object(d3d9::CurrentSystemDescription());
    });
}
