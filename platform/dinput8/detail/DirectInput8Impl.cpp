// The DirectInput object, DirectInput8Create and the standard data formats.

#include <array>

#include "platform/dinput8/DInput8.h"
#include "platform/dinput8/detail/CallTable.h"
#include "platform/dinput8/detail/DeviceImpl.h"
#include "platform/dinput8/detail/InputHub.h"
#include "platform/dinput8/detail/PadLayout.h"
#include "platform/dinput8/detail/SdlFeed.h"

namespace {

// Each key's offset and instance number are its key code, so key 30 is read from byte 30. The keys
// are optional, since a keyboard need not have all 256.
constexpr std::array<DIOBJECTDATAFORMAT, 256> MakeKeyboardObjects() {
    std::array<DIOBJECTDATAFORMAT, 256> objects{};
    for (DWORD key = 0; key < 256; ++key) {
        objects[key] = DIOBJECTDATAFORMAT{
            &GUID_Key, key, DIDFT_OPTIONAL | DIDFT_BUTTON | DIDFT_MAKEINSTANCE(key), 0};
    }
    return objects;
}

constexpr std::array<DIOBJECTDATAFORMAT, 256> kKeyboardObjects = MakeKeyboardObjects();

// The X and Y axes and the first two buttons are required; the wheel and the other buttons are
// optional. The offsets follow DIMOUSESTATE2, which GetDeviceState fills.
constexpr std::array<DIOBJECTDATAFORMAT, 11> kMouseObjects = {{
    {&GUID_XAxis, DIMOFS_X, DIDFT_AXIS | DIDFT_ANYINSTANCE, 0},
    {&GUID_YAxis, DIMOFS_Y, DIDFT_AXIS | DIDFT_ANYINSTANCE, 0},
    {&GUID_ZAxis, DIMOFS_Z, DIDFT_OPTIONAL | DIDFT_AXIS | DIDFT_ANYINSTANCE, 0},
    {nullptr, DIMOFS_BUTTON0 + 0, DIDFT_BUTTON | DIDFT_ANYINSTANCE, 0},
    {nullptr, DIMOFS_BUTTON0 + 1, DIDFT_BUTTON | DIDFT_ANYINSTANCE, 0},
    {nullptr, DIMOFS_BUTTON0 + 2, DIDFT_OPTIONAL | DIDFT_BUTTON | DIDFT_ANYINSTANCE, 0},
    {nullptr, DIMOFS_BUTTON0 + 3, DIDFT_OPTIONAL | DIDFT_BUTTON | DIDFT_ANYINSTANCE, 0},
    {nullptr, DIMOFS_BUTTON0 + 4, DIDFT_OPTIONAL | DIDFT_BUTTON | DIDFT_ANYINSTANCE, 0},
    {nullptr, DIMOFS_BUTTON0 + 5, DIDFT_OPTIONAL | DIDFT_BUTTON | DIDFT_ANYINSTANCE, 0},
    {nullptr, DIMOFS_BUTTON0 + 6, DIDFT_OPTIONAL | DIDFT_BUTTON | DIDFT_ANYINSTANCE, 0},
    {nullptr, DIMOFS_BUTTON0 + 7, DIDFT_OPTIONAL | DIDFT_BUTTON | DIDFT_ANYINSTANCE, 0},
}};

} // namespace

// The data size and the object count are both 256, which DeviceImpl::SetDataFormat requires of a
// keyboard format.
const DIDATAFORMAT c_dfDIKeyboard = {
    sizeof(DIDATAFORMAT),    sizeof(DIOBJECTDATAFORMAT), DIDF_RELAXIS, 256,
    kKeyboardObjects.size(), kKeyboardObjects.data()};

// SetDataFormat accepts this for the mouse by the size of DIMOUSESTATE2, the 11 objects and
// DIDF_RELAXIS, so these must change together with its test.
const DIDATAFORMAT c_dfDIMouse2 = {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT),
                                   DIDF_RELAXIS,         sizeof(DIMOUSESTATE2),
                                   kMouseObjects.size(), kMouseObjects.data()};

namespace dinput8 {

namespace {

// Holds nothing but its reference count, as controllers and input state live in the shared hub.
// Devices made here keep no pointer back, so they may outlive this object.
class DirectInputImpl final : public IDirectInput8A {
public:
    DirectInputImpl() = default;
    DirectInputImpl(const DirectInputImpl&) = delete;
    DirectInputImpl& operator=(const DirectInputImpl&) = delete;

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override {
        if (ppvObject == nullptr) {
            return E_POINTER;
        }
        if (riid == IID_IUnknown || riid == IID_IDirectInput8A) {
            // The reference is added for the caller, who must release it.
            AddRef();
            *ppvObject = this;
            return S_OK;
        }
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }

    ULONG AddRef() override { return ++m_refs; }

    ULONG Release() override {
        // The count is copied first because the member no longer exists after the delete.
        const ULONG refs = --m_refs;
        if (refs == 0) {
            delete this;
        }
        return refs;
    }

    HRESULT CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICE8A* lplpDirectInputDevice,
                         LPUNKNOWN pUnkOuter) override;
    HRESULT EnumDevices(DWORD dwDevType, LPDIENUMDEVICESCALLBACKA lpCallback, LPVOID pvRef,
                        DWORD dwFlags) override;
    HRESULT EnumDevicesBySemantics(LPCSTR ptszUserName, LPDIACTIONFORMATA lpdiActionFormat,
                                   LPDIENUMDEVICESBYSEMANTICSCBA lpCallback, LPVOID pvRef,
                                   DWORD dwFlags) override;
    HRESULT ConfigureDevices(LPDICONFIGUREDEVICESCALLBACK lpdiCallback,
                             LPDICONFIGUREDEVICESPARAMSA lpdiCDParams, DWORD dwFlags,
                             LPVOID pvRefData) override;

private:
    // Private, so that the object can only end through Release.
    ~DirectInputImpl() override = default;

    ULONG m_refs = 1;
};

// A device EnumDevices and EnumDevicesBySemantics can list.
struct Listed {
    DeviceKind Kind;
    // The hub's id of the controller, read for DeviceKind::Pad only; the system devices carry 0.
    int Pad;
};

// ClassHolds
//   Whether EnumDevices' class or device-type argument takes a device of that type.
bool ClassHolds(DWORD filter, DWORD devType) {
    // The device type also holds a subtype in its higher bits, which must be removed before
    // comparing.
    const DWORD type = GET_DIDEVICE_TYPE(devType);
    switch (filter) {
    case DI8DEVCLASS_ALL:
        return true;
    case DI8DEVCLASS_DEVICE:
        return type == DI8DEVTYPE_DEVICE;
    case DI8DEVCLASS_POINTER:
        return type == DI8DEVTYPE_MOUSE || type == DI8DEVTYPE_SCREENPOINTER;
    case DI8DEVCLASS_KEYBOARD:
        return type == DI8DEVTYPE_KEYBOARD;
    case DI8DEVCLASS_GAMECTRL:
        // This relies on the game controller types being numbered in one run, with the gamepad
        // type that FillPadInstance reports inside it.
        return type >= DI8DEVTYPE_JOYSTICK && type <= DI8DEVTYPE_1STPERSON;
    default:
        // A filter that is no class is itself a device type and must match exactly.
        return type == filter;
    }
}

void Fill(const Listed& device, DIDEVICEINSTANCEA& out) {
    if (device.Kind == DeviceKind::Pad) {
        FillPadInstance(device.Pad, out);
    } else {
        FillSystemInstance(device.Kind, out);
    }
}

HRESULT DirectInputImpl::CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICE8A* lplpDirectInputDevice,
                                      LPUNKNOWN pUnkOuter) {
    HRESULT result = DI_OK;
    if (BeginCall(Call::CreateDevice, result)) {
        return result;
    }
    if (lplpDirectInputDevice == nullptr) {
        return DIERR_INVALIDPARAM;
    }
    *lplpDirectInputDevice = nullptr;
    // The result is already null at this point, so this and the later failures leave the caller no
    // stale pointer.
    if (pUnkOuter != nullptr) {
        return DIERR_NOAGGREGATION;
    }
    if (rguid == GUID_SysKeyboard) {
        *lplpDirectInputDevice = new DeviceImpl(DeviceKind::Keyboard, 0);
        return DI_OK;
    }
    if (rguid == GUID_SysMouse) {
        *lplpDirectInputDevice = new DeviceImpl(DeviceKind::Mouse, 0);
        return DI_OK;
    }
    const PadState* pad = Hub().FindPadByInstance(rguid);
    // A controller must be attached now, although EnumDevices can also list detached ones.
    if (pad == nullptr || !pad->Attached) {
        return DIERR_DEVICENOTREG;
    }
    *lplpDirectInputDevice = new DeviceImpl(DeviceKind::Pad, pad->Id);
    return DI_OK;
}

HRESULT DirectInputImpl::EnumDevices(DWORD dwDevType, LPDIENUMDEVICESCALLBACKA lpCallback,
                                     LPVOID pvRef, DWORD dwFlags) {
    HRESULT result = DI_OK;
    if (BeginCall(Call::EnumDevices, result)) {
        return result;
    }
    // Classes and device types share one argument and form two separate ranges. A value between
    // them, such as 5, is neither and is refused.
    if (lpCallback == nullptr ||
        (dwDevType > DI8DEVCLASS_GAMECTRL && dwDevType < DI8DEVTYPE_DEVICE) ||
        dwDevType > DI8DEVTYPE_SUPPLEMENTAL) {
        return DIERR_INVALIDPARAM;
    }
    const bool attachedOnly = (dwFlags & DIEDFL_ATTACHEDONLY) != 0;
    // Pads may come and go inside a callback, so the list is taken first.
    std::vector<Listed> devices = {{DeviceKind::Mouse, 0}, {DeviceKind::Keyboard, 0}};
    for (const PadState& pad : Hub().Pads()) {
        // Detached controllers still known to the hub are listed too, unless the caller asks for
        // attached ones only.
        if (pad.Attached || !attachedOnly) {
            devices.push_back({DeviceKind::Pad, pad.Id});
        }
    }
    DIDEVICEINSTANCEA instance{};
    for (const Listed& device : devices) {
        // The record is filled before the filter because the filter needs its device type, and
        // again for each device, so a callback's changes to it do not carry over.
        Fill(device, instance);
        if (!ClassHolds(dwDevType, instance.dwDevType)) {
            continue;
        }
        if (lpCallback(&instance, pvRef) == DIENUM_STOP) {
            break;
        }
    }
    return DI_OK;
}

HRESULT DirectInputImpl::EnumDevicesBySemantics(LPCSTR ptszUserName,
                                                LPDIACTIONFORMATA lpdiActionFormat,
                                                LPDIENUMDEVICESBYSEMANTICSCBA lpCallback,
                                                LPVOID pvRef, DWORD dwFlags) {
    static_cast<void>(ptszUserName);
    static_cast<void>(dwFlags);
    HRESULT result = DI_OK;
    if (BeginCall(Call::EnumDevicesBySemantics, result)) {
        return result;
    }
    if (lpCallback == nullptr || lpdiActionFormat == nullptr ||
        lpdiActionFormat->dwSize != sizeof(DIACTIONFORMATA) ||
        lpdiActionFormat->dwActionSize != sizeof(DIACTIONA) ||
        (lpdiActionFormat->dwNumActions > 0 && lpdiActionFormat->rgoAction == nullptr)) {
        return DIERR_INVALIDPARAM;
    }
    // One answer serves all controllers: a single action whose semantic has a controller object is
    // enough.
    bool padServes = false;
    for (DWORD i = 0; i < lpdiActionFormat->dwNumActions; ++i) {
        padServes =
            padServes || PadObjectForSemantic(lpdiActionFormat->rgoAction[i].dwSemantic) >= 0;
    }
    std::vector<Listed> devices = {{DeviceKind::Keyboard, 0}, {DeviceKind::Mouse, 0}};
    for (const PadState& pad : Hub().Pads()) {
        if (pad.Attached) {
            devices.push_back({DeviceKind::Pad, pad.Id});
        }
    }
    DIDEVICEINSTANCEA instance{};
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const Listed& device = devices[i];
        if (device.Kind == DeviceKind::Pad) {
            // A callback for an earlier device may have let this controller go, so it is looked up
            // again before an object is made for it.
            const PadState* pad = Hub().FindPad(device.Pad);
            if (pad == nullptr || !pad->Attached) {
                continue;
            }
        }
        Fill(device, instance);
        auto* object = new DeviceImpl(device.Kind, device.Pad);
        // The keyboard and the mouse are offered with no flag, since the semantics are matched
        // against controller objects only.
        const DWORD flags = device.Kind == DeviceKind::Pad && padServes ? DIEDBS_MAPPEDPRI1 : 0;
        // Counts the entries after this one: with two controllers there are four devices, and the
        // first callback gets 3. A controller that is gone by its turn was still counted.
        const auto remaining = static_cast<DWORD>(devices.size() - i - 1);
        const BOOL answer = lpCallback(&instance, object, flags, remaining, pvRef);
        // The enumeration owns the reference from new and drops it here, so a callback that keeps
        // the device must call AddRef on it.
        object->Release();
        if (answer == DIENUM_STOP) {
            break;
        }
    }
    return DI_OK;
}

HRESULT DirectInputImpl::ConfigureDevices(LPDICONFIGUREDEVICESCALLBACK lpdiCallback,
                                          LPDICONFIGUREDEVICESPARAMSA lpdiCDParams, DWORD dwFlags,
                                          LPVOID pvRefData) {
    static_cast<void>(lpdiCallback);
    static_cast<void>(dwFlags);
    static_cast<void>(pvRefData);
    HRESULT result = DI_OK;
    if (BeginCall(Call::ConfigureDevices, result)) {
        return result;
    }
    // The size is checked before the parameters go on to the hub.
    if (lpdiCDParams == nullptr || lpdiCDParams->dwSize != sizeof(DICONFIGUREDEVICESPARAMSA)) {
        return DIERR_INVALIDPARAM;
    }
    // There is no screen to show: the mapping stays as it was.
    Hub().ShowConfigureScreen(*lpdiCDParams);
    return DI_OK;
}

} // namespace

} // namespace dinput8

HRESULT DirectInput8Create(HINSTANCE hinst, DWORD dwVersion, REFIID riidltf, LPVOID* ppvOut,
                           LPUNKNOWN punkOuter) {
    HRESULT result = DI_OK;
    if (dinput8::BeginCall(dinput8::Call::DirectInput8Create, result)) {
        // An injected failure comes before the null check below, so the pointer is tested here
        // before it is cleared.
        if (ppvOut != nullptr) {
            *ppvOut = nullptr;
        }
        return result;
    }
    if (ppvOut == nullptr) {
        return DIERR_INVALIDPARAM;
    }
    *ppvOut = nullptr;
    // Only the exact DIRECTINPUT_VERSION passes; lower and higher versions get different errors.
    if (dwVersion < DIRECTINPUT_VERSION) {
        return DIERR_OLDDIRECTINPUTVERSION;
    }
    if (dwVersion > DIRECTINPUT_VERSION) {
        return DIERR_BETADIRECTINPUTVERSION;
    }
    if (hinst == nullptr) {
        return DIERR_INVALIDPARAM;
    }
    if (riidltf != IID_IDirectInput8A) {
        return DIERR_NOINTERFACE;
    }
    if (punkOuter != nullptr) {
        return DIERR_NOAGGREGATION;
    }
    // The feed starts only once the arguments are accepted. It is called for each object created,
    // so it has to bear repeated calls.
    dinput8::StartSdlFeed();
    // The object is converted to its interface before it is stored as a void pointer, because the
    // caller will cast that pointer back to IDirectInput8A. The caller owns the first reference.
    IDirectInput8A* input = new dinput8::DirectInputImpl();
    *ppvOut = input;
    return DI_OK;
}
