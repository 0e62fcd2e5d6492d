/*
 * Answers the DirectInput device calls from the state the input hub keeps and the changes it hands
 * over. A device first needs a layout, from SetDataFormat (keyboard, mouse) or SetActionMap, and
 * then Acquire; until then ReadyToRead refuses the reads. Changes come in through the On methods
 * and reach a ring buffer through Push, which GetDeviceData drains. GetDeviceState asks the hub
 * for the present state instead, and takes mouse motion from running sums. For a controller, both
 * ways use PadValue, so they report the same scaled values. Layout and buffer size cannot change
 * while the device is acquired.
 */
#include "platform/dinput8/detail/DeviceImpl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/dinput8/detail/CallTable.h"
#include "platform/dinput8/detail/InputHub.h"
#include "platform/dinput8/detail/KeyTable.h"

namespace dinput8 {

namespace {

// The application data of an event on an object no action is mapped to.
constexpr UINT_PTR kNoAppData = ~UINT_PTR{0};

// The most events a buffer keeps, so that a wild size cannot take the memory.
constexpr DWORD kMaxBufferSize = 0x10000;

// The keyboard state has one byte per key code, so this is both the byte size and the object count
// SetDataFormat asks for.
constexpr DWORD kKeyboardStateSize = 256;
// Three axes and eight buttons. SetDataFormat compares a format's object count with it, so it must
// equal the number of entries behind c_dfDIMouse2.
constexpr std::size_t kMouseObjects = 11;

// One mouse object as EnumObjects reports it. Offset is its place in DIMOUSESTATE2, and ObjectType
// joins the kind of object with its instance number.
struct MouseObject {
    const GUID* Type;
    DWORD Offset;
    DWORD ObjectType;
    const char* Name;
};

// Instance numbers count separately for axes and buttons: the X-axis and Button 0 are both
// instance 0 and differ by their type bits.
constexpr MouseObject kMouseObjectTable[kMouseObjects] = {
    {&GUID_XAxis, DIMOFS_X, DIDFT_RELAXIS | DIDFT_MAKEINSTANCE(0), "X-axis"},
    {&GUID_YAxis, DIMOFS_Y, DIDFT_RELAXIS | DIDFT_MAKEINSTANCE(1), "Y-axis"},
    {&GUID_ZAxis, DIMOFS_Z, DIDFT_RELAXIS | DIDFT_MAKEINSTANCE(2), "Wheel"},
    {&GUID_Button, DIMOFS_BUTTON0 + 0, DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(0), "Button 0"},
    {&GUID_Button, DIMOFS_BUTTON0 + 1, DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(1), "Button 1"},
    {&GUID_Button, DIMOFS_BUTTON0 + 2, DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(2), "Button 2"},
    {&GUID_Button, DIMOFS_BUTTON0 + 3, DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(3), "Button 3"},
    {&GUID_Button, DIMOFS_BUTTON0 + 4, DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(4), "Button 4"},
    {&GUID_Button, DIMOFS_BUTTON0 + 5, DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(5), "Button 5"},
    {&GUID_Button, DIMOFS_BUTTON0 + 6, DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(6), "Button 6"},
    {&GUID_Button, DIMOFS_BUTTON0 + 7, DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(7), "Button 7"},
};

// The SDL button behind each button object below the two trigger buttons.
constexpr PadButton kButtonSource[11] = {PadButton::A,
                                         PadButton::B,
                                         PadButton::X,
                                         PadButton::Y,
                                         PadButton::LeftShoulder,
                                         PadButton::RightShoulder,
                                         PadButton::Back,
                                         PadButton::Start,
                                         PadButton::LeftStick,
                                         PadButton::RightStick,
                                         PadButton::Guide};

// CopyName
//   Copies a name into a fixed text field, cut and always terminated.
void CopyName(char (&field)[MAX_PATH], const char* name) {
    // strncpy writes no terminator when the name fills the space it is given, so the last byte is
    // set by hand.
    std::strncpy(field, name, MAX_PATH - 1);
    field[MAX_PATH - 1] = '\0';
}

// ButtonDown
//   Whether a controller's button object n is held.
bool ButtonDown(const PadState& pad, std::size_t n) {
    // Objects 11 and up are the triggers seen as buttons: n = 11 reads TriggerButtons[0]. They
    // have no entry in kButtonSource, so this test must come before the lookup.
    if (n >= 11) {
        return pad.TriggerButtons[n - 11];
    }
    return pad.Buttons[static_cast<std::size_t>(kButtonSource[n])];
}

// ValidFormat
//   Whether an action format has this build's record sizes, its actions and room for one
//   DWORD per action.
bool ValidFormat(const DIACTIONFORMATA* format) {
    // The sizes are checked before the other fields are used, since a record of another size may
    // have another layout.
    if (format == nullptr || format->dwSize != sizeof(DIACTIONFORMATA) ||
        format->dwActionSize != sizeof(DIACTIONA)) {
        return false;
    }
    // A format without actions may leave the array null.
    if (format->dwNumActions > 0 && format->rgoAction == nullptr) {
        return false;
    }
    // Dividing avoids the 32-bit overflow that dwNumActions * 4 could have. A data size of 10 has
    // room for 2 actions. GetDeviceState relies on this when it writes a DWORD at action * 4.
    return format->dwDataSize / 4 >= format->dwNumActions;
}

// ValidCooperation
//   Whether flags hold exactly one of each pair and nothing unknown.
bool ValidCooperation(DWORD flags) {
    constexpr DWORD kKnown =
        DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND | DISCL_NOWINKEY;
    const bool exclusive = (flags & DISCL_EXCLUSIVE) != 0;
    const bool shared = (flags & DISCL_NONEXCLUSIVE) != 0;
    const bool foreground = (flags & DISCL_FOREGROUND) != 0;
    const bool background = (flags & DISCL_BACKGROUND) != 0;
    // Each pair must differ: with both flags of a pair set, or neither, the two values are equal
    // and the test fails. DISCL_NOWINKEY may be added freely.
    return (flags & ~kKnown) == 0 && exclusive != shared && foreground != background;
}

} // namespace

// The array starts zeroed, which would put every object on action 0, so it is filled with -1 for
// no action. Registering comes last, when the fields are ready for the hub's calls.
DeviceImpl::DeviceImpl(DeviceKind kind, int padId) : m_kind(kind), m_padId(padId) {
    m_objectAction.fill(-1);
    Hub().Register(this);
}

// The hub was given a bare pointer to this object, so it must drop it before the memory goes.
DeviceImpl::~DeviceImpl() {
    Hub().Unregister(this);
}

// A successful query hands out a new reference that the caller must release; an unknown interface
// leaves null in the result.
HRESULT DeviceImpl::QueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) {
        return E_POINTER;
    }
    if (riid == IID_IUnknown || riid == IID_IDirectInputDevice8A) {
        AddRef();
        *ppvObject = this;
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG DeviceImpl::AddRef() {
    return ++m_refs;
}

// The new count is kept in a local because m_refs is gone after the delete. The destructor is
// private, so an object ends here and not through a delete elsewhere.
ULONG DeviceImpl::Release() {
    const ULONG refs = --m_refs;
    if (refs == 0) {
        delete this;
    }
    return refs;
}

// A controller's GUID is looked up in the hub on each call, and is GUID_Unknown when the hub does
// not know the id.
GUID DeviceImpl::Instance() const {
    switch (m_kind) {
    case DeviceKind::Keyboard:
        return GUID_SysKeyboard;
    case DeviceKind::Mouse:
        return GUID_SysMouse;
    case DeviceKind::Pad:
        break;
    }
    const PadState* pad = Hub().FindPad(m_padId);
    return pad != nullptr ? pad->Instance : GUID_Unknown;
}

HRESULT DeviceImpl::SetDataFormat(LPCDIDATAFORMAT lpdf) {
    HRESULT result = DI_OK;
    // The call is counted before any check, so a refused call counts too. An injected failure
    // returns before the object changes. The other device calls start the same way.
    if (BeginCall(Call::SetDataFormat, result)) {
        return result;
    }
    if (m_acquired) {
        return DIERR_ACQUIRED;
    }
    if (lpdf == nullptr || lpdf->dwSize != sizeof(DIDATAFORMAT) ||
        lpdf->dwObjSize != sizeof(DIOBJECTDATAFORMAT)) {
        return DIERR_INVALIDPARAM;
    }
    // A format is recognised by its sizes, its object count and, for the mouse, the relative axis
    // flag. No controller format passes, so a controller gets its layout from SetActionMap alone.
    const bool keyboard = m_kind == DeviceKind::Keyboard &&
                          lpdf->dwDataSize == kKeyboardStateSize &&
                          lpdf->dwNumObjs == kKeyboardStateSize;
    const bool mouse = m_kind == DeviceKind::Mouse && lpdf->dwDataSize == sizeof(DIMOUSESTATE2) &&
                       lpdf->dwNumObjs == kMouseObjects && (lpdf->dwFlags & DIDF_RELAXIS) != 0;
    if (!keyboard && !mouse) {
        return DIERR_INVALIDPARAM;
    }
    // A data format and an action map exclude each other; the last one set decides how
    // GetDeviceState lays out its answer and which changes are buffered.
    m_formatSet = true;
    m_mapped = false;
    return DI_OK;
}

HRESULT DeviceImpl::SetCooperativeLevel(HWND hwnd, DWORD dwFlags) {
    HRESULT result = DI_OK;
    if (BeginCall(Call::SetCooperativeLevel, result)) {
        return result;
    }
    if (m_acquired) {
        return DIERR_ACQUIRED;
    }
    // Foreground use needs a window, though the handle is not kept: Acquire asks the hub about the
    // focus.
    if (!ValidCooperation(dwFlags) || ((dwFlags & DISCL_FOREGROUND) != 0 && hwnd == nullptr)) {
        return DIERR_INVALIDPARAM;
    }
    // An exclusive keyboard is accepted in the foreground only.
    if (m_kind == DeviceKind::Keyboard && (dwFlags & DISCL_EXCLUSIVE) != 0 &&
        (dwFlags & DISCL_BACKGROUND) != 0) {
        return DIERR_UNSUPPORTED;
    }
    // Of these flags, Acquire and OnFocusLost read just DISCL_FOREGROUND.
    m_cooperation = dwFlags;
    return DI_OK;
}

HRESULT DeviceImpl::SetProperty(REFGUID rguidProp, LPCDIPROPHEADER pdiph) {
    HRESULT result = DI_OK;
    if (BeginCall(Call::SetProperty, result)) {
        return result;
    }
    if (pdiph == nullptr || pdiph->dwHeaderSize != sizeof(DIPROPHEADER)) {
        return DIERR_INVALIDPARAM;
    }
    const bool bufferSize = rguidProp == DIPROP_BUFFERSIZE;
    const bool deadZone = rguidProp == DIPROP_DEADZONE;
    if (!bufferSize && !deadZone) {
        return DIERR_UNSUPPORTED;
    }
    // The value lies behind the header, so the record must have its full size before the cast
    // below may read it.
    if (pdiph->dwSize != sizeof(DIPROPDWORD)) {
        return DIERR_INVALIDPARAM;
    }
    if (pdiph->dwHow != DIPH_DEVICE) {
        return DIERR_UNSUPPORTED;
    }
    if (pdiph->dwObj != 0) {
        return DIERR_INVALIDPARAM;
    }
    // The header leads the DWORD record the caller handed in.
    const DWORD value = reinterpret_cast<const DIPROPDWORD*>(pdiph)->dwData;
    if (bufferSize) {
        // Resizing drops the buffered events, so it has to wait until the device is released. The
        // dead zone has no such limit and counts from the next value computed.
        if (m_acquired) {
            return DIERR_ACQUIRED;
        }
        if (value > kMaxBufferSize) {
            return DIERR_INVALIDPARAM;
        }
        ResizeBuffer(value);
        return DI_OK;
    }
    if (m_kind != DeviceKind::Pad) {
        return DIERR_UNSUPPORTED;
    }
    // The dead zone is in ten-thousandths of the travel from the centre: 2500 is a quarter, and
    // 10000 leaves the axis at its centre everywhere.
    if (value > 10000) {
        return DIERR_INVALIDPARAM;
    }
    m_deadZone = value;
    return DI_OK;
}

// The checks run in a fixed order: an absent controller is reported before a missing layout, and
// both before S_FALSE for a device already acquired.
HRESULT DeviceImpl::Acquire() {
    HRESULT result = DI_OK;
    if (BeginCall(Call::Acquire, result)) {
        return result;
    }
    if (m_kind == DeviceKind::Pad) {
        const PadState* pad = Hub().FindPad(m_padId);
        if (pad == nullptr || !pad->Attached) {
            return DIERR_UNPLUGGED;
        }
    }
    if (!m_formatSet && !m_mapped) {
        return DIERR_INVALIDPARAM;
    }
    // A second Acquire changes nothing, so buffered events and summed motion survive it.
    if (m_acquired) {
        return S_FALSE;
    }
    if ((m_cooperation & DISCL_FOREGROUND) != 0 && !Hub().HasFocus()) {
        return DIERR_OTHERAPPHASPRIO;
    }
    // A new acquisition starts clean: events and motion from an earlier one are not reported.
    m_acquired = true;
    m_lost = false;
    m_head = 0;
    m_count = 0;
    m_overflow = false;
    std::fill(std::begin(m_sums), std::end(m_sums), 0);
    // The present values become the baseline for OnPadObject, so a button already held now gives
    // no event until it changes.
    if (m_kind == DeviceKind::Pad) {
        for (std::size_t i = 0; i < kPadObjectCount; ++i) {
            m_lastValue[i] = PadValue(i);
        }
    }
    return DI_OK;
}

HRESULT DeviceImpl::Unacquire() {
    HRESULT result = DI_OK;
    if (BeginCall(Call::Unacquire, result)) {
        return result;
    }
    // A lost device still has something to end: clearing m_lost turns later reads from
    // DIERR_INPUTLOST into DIERR_NOTACQUIRED. Buffered events stay in place but cannot be read,
    // and the next Acquire drops them.
    if (!m_acquired && !m_lost) {
        return DI_NOEFFECT;
    }
    m_acquired = false;
    m_lost = false;
    return DI_OK;
}

HRESULT DeviceImpl::ReadyToRead() const {
    if (m_kind == DeviceKind::Pad) {
        const PadState* pad = Hub().FindPad(m_padId);
        if (pad == nullptr || !pad->Attached) {
            return DIERR_UNPLUGGED;
        }
    }
    // m_lost is set only together with m_acquired being cleared, so it must be tested first, or
    // the loss would be reported as DIERR_NOTACQUIRED.
    if (m_lost) {
        return DIERR_INPUTLOST;
    }
    if (!m_acquired) {
        return DIERR_NOTACQUIRED;
    }
    return DI_OK;
}

// Nothing is fetched here, since the hub holds the state. The call only checks that the device may
// be read and tells a controller from the other devices by its success code.
HRESULT DeviceImpl::Poll() {
    HRESULT result = DI_OK;
    if (BeginCall(Call::Poll, result)) {
        return result;
    }
    const HRESULT ready = ReadyToRead();
    if (FAILED(ready)) {
        return ready;
    }
    return m_kind == DeviceKind::Pad ? DI_OK : DI_NOEFFECT;
}

HRESULT DeviceImpl::GetDeviceState(DWORD cbData, LPVOID lpvData) {
    HRESULT result = DI_OK;
    if (BeginCall(Call::GetDeviceState, result)) {
        return result;
    }
    if (lpvData == nullptr) {
        return DIERR_INVALIDPARAM;
    }
    const HRESULT ready = ReadyToRead();
    if (FAILED(ready)) {
        return ready;
    }
    auto* bytes = static_cast<BYTE*>(lpvData);
    if (m_mapped) {
        // The size must match the action format exactly. SetActionMap has checked that it holds a
        // DWORD per action, so the copies below stay inside the caller's buffer.
        if (cbData != m_dataSize) {
            return DIERR_INVALIDPARAM;
        }
        // Actions without an object on this device read as 0. Action 2, if mapped, fills bytes 8
        // to 11.
        std::memset(bytes, 0, cbData);
        for (std::size_t action = 0; action < m_actionObject.size(); ++action) {
            const int object = m_actionObject[action];
            if (object >= 0) {
                const DWORD value = PadValue(static_cast<std::size_t>(object));
                std::memcpy(bytes + action * 4, &value, sizeof(value));
            }
        }
        return DI_OK;
    }
    const InputHub& hub = Hub();
    if (m_kind == DeviceKind::Keyboard) {
        if (cbData != kKeyboardStateSize) {
            return DIERR_INVALIDPARAM;
        }
        for (std::size_t key = 0; key < kKeyboardStateSize; ++key) {
            // A held key sets the high bit of its byte. This is the hub's present state, so events
            // waiting in the buffer have no effect on it.
            bytes[key] = hub.KeyDown(static_cast<BYTE>(key)) ? 0x80 : 0;
        }
        return DI_OK;
    }
    if (cbData != sizeof(DIMOUSESTATE2)) {
        return DIERR_INVALIDPARAM;
    }
    // The axes hold the motion since the last read: moves of 3 and 4 read as 7, and the next read
    // without motion gives 0.
    DIMOUSESTATE2 state{};
    state.lX = m_sums[0];
    state.lY = m_sums[1];
    state.lZ = m_sums[2];
    for (unsigned button = 0; button < 8; ++button) {
        state.rgbButtons[button] = hub.MouseButtonDown(button) ? 0x80 : 0;
    }
    // The sums are cleared only after every check has passed, so a refused call loses no motion.
    std::fill(std::begin(m_sums), std::end(m_sums), 0);
    std::memcpy(bytes, &state, sizeof(state));
    return DI_OK;
}

HRESULT DeviceImpl::GetDeviceData(DWORD cbObjectData, LPDIDEVICEOBJECTDATA rgdod, DWORD* pdwInOut,
                                  DWORD dwFlags) {
    HRESULT result = DI_OK;
    if (BeginCall(Call::GetDeviceData, result)) {
        return result;
    }
    if (cbObjectData != sizeof(DIDEVICEOBJECTDATA) || pdwInOut == nullptr ||
        (dwFlags & ~DIGDD_PEEK) != 0) {
        return DIERR_INVALIDPARAM;
    }
    const HRESULT ready = ReadyToRead();
    if (FAILED(ready)) {
        return ready;
    }
    // A buffer of size 0 means buffering is off. Returning here also keeps the modulo below from
    // dividing by zero.
    if (m_buffer.empty()) {
        return DIERR_NOTBUFFERED;
    }
    const std::size_t wanted = *pdwInOut;
    const std::size_t taken = std::min(wanted, m_count);
    // With no array the events are only counted and, unless peeking, removed, so a large count
    // with a null array empties the buffer.
    if (rgdod != nullptr) {
        for (std::size_t i = 0; i < taken; ++i) {
            rgdod[i] = m_buffer[(m_head + i) % m_buffer.size()];
        }
    }
    *pdwInOut = static_cast<DWORD>(taken);
    // The overflow is reported together with the events copied, and is read before the removal
    // below clears it. Peeking leaves both the events and the mark for the next call.
    const HRESULT answer = m_overflow ? DI_BUFFEROVERFLOW : DI_OK;
    if ((dwFlags & DIGDD_PEEK) == 0) {
        m_head = (m_head + taken) % m_buffer.size();
        m_count -= taken;
        m_overflow = false;
    }
    return answer;
}

HRESULT DeviceImpl::EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA lpCallback, LPVOID pvRef,
                                DWORD dwFlags) {
    HRESULT result = DI_OK;
    if (BeginCall(Call::EnumObjects, result)) {
        return result;
    }
    if (lpCallback == nullptr) {
        return DIERR_INVALIDPARAM;
    }
    // Only the low five bits of the flags take part in the filter. An object passes when it shares
    // at least one of them, and DIDFT_ALL lets everything through.
    const DWORD wanted = dwFlags & 0x1Fu;
    DIDEVICEOBJECTINSTANCEA instance{};
    // Offers one object; false when the callback asked to stop.
    auto offer = [&](const GUID& type, DWORD offset, DWORD objectType, const char* name) {
        if (wanted != DIDFT_ALL && (objectType & wanted) == 0) {
            return true;
        }
        // The record is rebuilt for each object, so nothing the callback wrote into it carries
        // over to the next.
        instance = DIDEVICEOBJECTINSTANCEA{};
        instance.dwSize = sizeof(instance);
        instance.guidType = type;
        instance.dwOfs = offset;
        instance.dwType = objectType;
        CopyName(instance.tszName, name);
        return lpCallback(&instance, pvRef) != DIENUM_STOP;
    };
    switch (m_kind) {
    case DeviceKind::Keyboard:
        for (std::size_t i = 0; i < kKeyCount; ++i) {
            const KeyEntry& key = Keys()[i];
            if (!offer(GUID_Key, key.Dik, DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(key.Dik),
                       key.Name)) {
                // This leaves the loop only; the break after it leaves the switch. A stopped
                // listing still ends with DI_OK.
                break;
            }
        }
        break;
    case DeviceKind::Mouse:
        for (const MouseObject& object : kMouseObjectTable) {
            if (!offer(*object.Type, object.Offset, object.ObjectType, object.Name)) {
                break;
            }
        }
        break;
    case DeviceKind::Pad: {
        const PadState* pad = Hub().FindPad(m_padId);
        for (std::size_t i = 0; i < kPadObjectCount; ++i) {
            const PadObject& object = PadObjectAt(i);
            const char* name = object.Name;
            // A null name marks an object named by the controller itself, with Source as the index
            // into its button names.
            if (name == nullptr) {
                name = pad != nullptr
                           ? pad->Spec.ButtonNames[static_cast<std::size_t>(object.Source)].c_str()
                           : "Button";
            }
            if (!offer(*object.Type, object.Offset, object.ObjectType, name)) {
                break;
            }
        }
        break;
    }
    }
    return DI_OK;
}

HRESULT DeviceImpl::BuildActionMap(LPDIACTIONFORMATA lpdiaf, LPCSTR lpszUserName, DWORD dwFlags) {
    static_cast<void>(lpszUserName);
    static_cast<void>(dwFlags);
    HRESULT result = DI_OK;
    if (BeginCall(Call::BuildActionMap, result)) {
        return result;
    }
    if (!ValidFormat(lpdiaf)) {
        return DIERR_INVALIDPARAM;
    }
    const GUID instance = Instance();
    std::array<bool, kPadObjectCount> used{};
    // Objects the application asked for stay theirs.
    for (DWORD i = 0; i < lpdiaf->dwNumActions; ++i) {
        const DIACTIONA& action = lpdiaf->rgoAction[i];
        // Requested objects are reserved in a pass of their own, because the request may stand
        // later in the array than an action that would otherwise take the object by default.
        if (action.dwHow == DIAH_APPREQUESTED && action.guidInstance == instance &&
            m_kind == DeviceKind::Pad) {
            const int object = PadObjectForType(action.dwObjID);
            if (object >= 0) {
                used[static_cast<std::size_t>(object)] = true;
            }
        }
    }
    DWORD mapped = 0;
    for (DWORD i = 0; i < lpdiaf->dwNumActions; ++i) {
        DIACTIONA& action = lpdiaf->rgoAction[i];
        if (action.dwHow == DIAH_APPREQUESTED) {
            continue;
        }
        // Each action not requested by the application starts unmapped, so the result of an
        // earlier call does not linger.
        action.guidInstance = GUID{};
        action.dwObjID = 0;
        action.dwHow = DIAH_UNMAPPED;
        const int object = m_kind == DeviceKind::Pad ? PadObjectForSemantic(action.dwSemantic) : -1;
        // An object serves one action. When two actions ask for the same semantic, the first gets
        // the object and the second stays unmapped.
        if (object < 0 || used[static_cast<std::size_t>(object)]) {
            continue;
        }
        used[static_cast<std::size_t>(object)] = true;
        action.guidInstance = instance;
        action.dwObjID = PadObjectAt(static_cast<std::size_t>(object)).ObjectType;
        action.dwHow = DIAH_DEFAULT;
        ++mapped;
    }
    return mapped > 0 ? DI_OK : DI_NOEFFECT;
}

HRESULT DeviceImpl::SetActionMap(LPDIACTIONFORMATA lpdiaf, LPCSTR lpszUserName, DWORD dwFlags) {
    static_cast<void>(lpszUserName);
    static_cast<void>(dwFlags);
    HRESULT result = DI_OK;
    if (BeginCall(Call::SetActionMap, result)) {
        return result;
    }
    if (m_acquired) {
        return DIERR_ACQUIRED;
    }
    if (!ValidFormat(lpdiaf) || lpdiaf->dwBufferSize > kMaxBufferSize) {
        return DIERR_INVALIDPARAM;
    }
    const GUID instance = Instance();
    // The new map is built aside, so an invalid action leaves the current map and buffer
    // untouched.
    std::vector<int> actionObject(lpdiaf->dwNumActions, -1);
    for (DWORD i = 0; i < lpdiaf->dwNumActions; ++i) {
        const DIACTIONA& action = lpdiaf->rgoAction[i];
        // Actions for another device are passed over, which lets several devices share one format,
        // each taking its own part.
        if (action.dwHow == DIAH_UNMAPPED || (action.dwHow & DIAH_ERROR) != 0 ||
            action.guidInstance != instance) {
            continue;
        }
        const int object = m_kind == DeviceKind::Pad ? PadObjectForType(action.dwObjID) : -1;
        if (object < 0) {
            return DIERR_INVALIDPARAM;
        }
        actionObject[i] = object;
    }
    m_actionObject = std::move(actionObject);
    m_actionAppData.assign(lpdiaf->dwNumActions, kNoAppData);
    // Entries of the former map must go first, as the loop below writes only the objects now in
    // use.
    m_objectAction.fill(-1);
    for (DWORD i = 0; i < lpdiaf->dwNumActions; ++i) {
        m_actionAppData[i] = lpdiaf->rgoAction[i].uAppData;
        // When two actions name one object, the later one gets its events, while GetDeviceState
        // fills both.
        if (m_actionObject[i] >= 0) {
            m_objectAction[static_cast<std::size_t>(m_actionObject[i])] = static_cast<int>(i);
        }
    }
    m_mapped = true;
    m_formatSet = false;
    m_dataSize = lpdiaf->dwDataSize;
    m_axisMin = lpdiaf->lAxisMin;
    m_axisMax = lpdiaf->lAxisMax;
    // Equal limits, such as both left at 0, would give every position the same value, so the range
    // becomes 0 to 65535.
    if (m_axisMin == m_axisMax) {
        m_axisMin = 0;
        m_axisMax = 0xFFFF;
    }
    // Buffered events carry offsets of the former layout, so they are dropped even if the size
    // stays the same.
    ResizeBuffer(lpdiaf->dwBufferSize);
    return DI_OK;
}

// SetActionMap puts no keyboard or mouse object on an action, so with a map set these events have
// no place and are left out. Push tests the acquisition.
void DeviceImpl::OnKey(BYTE dik, bool down, DWORD time, DWORD sequence) {
    if (!m_mapped) {
        Push(dik, down ? 0x80u : 0u, time, sequence, kNoAppData);
    }
}

void DeviceImpl::OnMouseAxis(DWORD offset, LONG delta, DWORD time, DWORD sequence) {
    // The acquisition is tested here as well as in Push, because the sums would otherwise grow
    // while the device is not acquired.
    if (!m_acquired || m_mapped) {
        return;
    }
    // The axis offsets 0, 4 and 8 give the sums 0, 1 and 2. The sum grows even when the event
    // finds the buffer full or switched off.
    m_sums[offset / 4] += delta;
    Push(offset, static_cast<DWORD>(delta), time, sequence, kNoAppData);
}

void DeviceImpl::OnMouseButton(unsigned button, bool down, DWORD time, DWORD sequence) {
    if (!m_mapped) {
        Push(DIMOFS_BUTTON0 + button, down ? 0x80u : 0u, time, sequence, kNoAppData);
    }
}

void DeviceImpl::OnPadObject(std::size_t object, DWORD time, DWORD sequence) {
    if (!m_acquired || !m_mapped) {
        return;
    }
    const int action = m_objectAction[object];
    if (action < 0) {
        return;
    }
    const DWORD value = PadValue(object);
    // The scaled values are compared, so movement inside the dead zone, or too small to change the
    // rounded result, gives no event.
    if (value == m_lastValue[object]) {
        return;
    }
    m_lastValue[object] = value;
    const auto index = static_cast<std::size_t>(action);
    // The event's offset is where GetDeviceState puts the same action: action 3 is at 12.
    Push(static_cast<DWORD>(index * 4), value, time, sequence, m_actionAppData[index]);
}

// Background devices keep their acquisition. The others stay lost, even when the focus returns,
// until Acquire is called again.
void DeviceImpl::OnFocusLost() {
    if (m_acquired && (m_cooperation & DISCL_FOREGROUND) != 0) {
        m_acquired = false;
        m_lost = true;
    }
}

void DeviceImpl::OnAcquisitionTaken() {
    if (m_acquired) {
        m_acquired = false;
        m_lost = true;
    }
}

// m_lost is cleared too, so a controller that comes back reads as not acquired instead of lost.
void DeviceImpl::OnUnplugged() {
    m_acquired = false;
    m_lost = false;
}

void DeviceImpl::Push(DWORD offset, DWORD data, DWORD time, DWORD sequence, UINT_PTR appData) {
    if (!m_acquired || m_buffer.empty()) {
        return;
    }
    // When the ring is full the oldest events are kept and the new one is dropped.
    if (m_count == m_buffer.size()) {
        m_overflow = true;
        return;
    }
    // The free slot follows the newest event and wraps around: with 4 slots, head 3 and count 2,
    // the event goes into slot 1.
    m_buffer[(m_head + m_count) % m_buffer.size()] =
        DIDEVICEOBJECTDATA{offset, data, time, sequence, appData};
    ++m_count;
}

DWORD DeviceImpl::PadValue(std::size_t object) const {
    const PadState* pad = Hub().FindPad(m_padId);
    if (pad == nullptr) {
        return 0;
    }
    const PadObject& entry = PadObjectAt(object);
    switch (entry.Kind) {
    case PadObjectKind::Button:
        return ButtonDown(*pad, static_cast<std::size_t>(entry.Source)) ? 0x80u : 0u;
    case PadObjectKind::Pov:
        return InputHub::PovAngle(*pad);
    case PadObjectKind::Axis:
        break;
    }
    const auto axis = static_cast<PadAxis>(entry.Source);
    // Triggers rest at 0 and sticks swing both ways, so each has its own low end. A trigger at
    // rest thus gives the minimum of the range, not its middle.
    const bool trigger = axis == PadAxis::TriggerLeft || axis == PadAxis::TriggerRight;
    const double low = trigger ? 0.0 : -32768.0;
    const double raw = pad->Axes[static_cast<std::size_t>(entry.Source)];
    // The axis from -1 to 1 around its centre; inside the dead zone it is the centre, beyond
    // it the rest of the travel is spread over the whole range.
    double centred = std::clamp(2.0 * (raw - low) / (32767.0 - low) - 1.0, -1.0, 1.0);
    const double dead = static_cast<double>(m_deadZone) / 10000.0;
    // At dead = 1 the division below would be by zero, so a full dead zone ends here.
    if (std::fabs(centred) <= dead || dead >= 1.0) {
        centred = 0.0;
    } else {
        // With a dead zone of 2000 and a range of -1000 to 1000, a stick at 16384 is about 0.5
        // from the centre, (0.5 - 0.2) / 0.8 gives 0.375, and the result is 375.
        centred = std::copysign((std::fabs(centred) - dead) / (1.0 - dead), centred);
    }
    // The subtraction is done in double because the difference of two LONG limits may not fit a
    // LONG.
    const double span = static_cast<double>(m_axisMax) - static_cast<double>(m_axisMin);
    const auto value = static_cast<LONG>(
        std::lround(static_cast<double>(m_axisMin) + (centred + 1.0) * 0.5 * span));
    // A negative value keeps its bits in the DWORD, so a reader gets it back by casting to LONG.
    return static_cast<DWORD>(value);
}

void DeviceImpl::ResizeBuffer(DWORD size) {
    m_buffer.assign(size, DIDEVICEOBJECTDATA{});
    m_head = 0;
    m_count = 0;
    m_overflow = false;
}

// The cast is unchecked, so the interface must belong to a DeviceImpl.
DeviceImpl* AsDevice(IDirectInputDevice8A* device) {
    return static_cast<DeviceImpl*>(device);
}

// For an unknown id only dwSize is set. In the product GUID the vendor is the low word: vendor
// 0x1234 with product 0x5678 gives 0x56781234.
void FillPadInstance(int padId, DIDEVICEINSTANCEA& out) {
    out = DIDEVICEINSTANCEA{};
    out.dwSize = sizeof(out);
    const PadState* pad = Hub().FindPad(padId);
    if (pad == nullptr) {
        return;
    }
    out.guidInstance = pad->Instance;
    // Product GUIDs carry the USB vendor and product as Windows forms them.
    out.guidProduct = GUID{(static_cast<DWORD>(pad->Spec.Product) << 16) | pad->Spec.Vendor,
                           0,
                           0,
                           {0x00, 0x00, 'P', 'I', 'D', 'V', 'I', 'D'}};
    out.dwDevType = DI8DEVTYPE_GAMEPAD | (DI8DEVTYPEGAMEPAD_STANDARD << 8) | DIDEVTYPE_HID;
    CopyName(out.tszInstanceName, pad->Spec.InstanceName.c_str());
    CopyName(out.tszProductName, pad->Spec.ProductName.c_str());
    out.wUsagePage = 1;
    out.wUsage = 5;
}

// Any kind but the keyboard is described as the mouse, so controllers must go to FillPadInstance.
void FillSystemInstance(DeviceKind kind, DIDEVICEINSTANCEA& out) {
    out = DIDEVICEINSTANCEA{};
    out.dwSize = sizeof(out);
    if (kind == DeviceKind::Keyboard) {
        out.guidInstance = GUID_SysKeyboard;
        out.guidProduct = GUID_SysKeyboard;
        out.dwDevType = DI8DEVTYPE_KEYBOARD | (DI8DEVTYPEKEYBOARD_PCENH << 8);
        CopyName(out.tszInstanceName, "Keyboard");
        CopyName(out.tszProductName, "Keyboard");
    } else {
        out.guidInstance = GUID_SysMouse;
        out.guidProduct = GUID_SysMouse;
        out.dwDevType = DI8DEVTYPE_MOUSE | (DI8DEVTYPEMOUSE_UNKNOWN << 8);
        CopyName(out.tszInstanceName, "Mouse");
        CopyName(out.tszProductName, "Mouse");
    }
}

} // namespace dinput8
