/*
 * Runs keyboard, mouse and game pads through DirectInput 8. CreateSystem stores the instance and
 * window handles, creates the DirectInput object and enumerates in two passes: the first builds
 * action-mapped game pads at once, the second only describes keyboards and mice. OpenKeyboard and
 * OpenMouse later create their device from such a description and keep it, while OpenGamePad hands
 * out pads the enumeration already made. The action format built before the first pass is kept in
 * the object and used again when ConfigureDevices lets the user edit the mapping. Failures are
 * mostly reported through m_uiLastError.
 */
#include "engine/app/NiDI8InputSystem.h"

#include <cstring>

#include "engine/app/NiInputKeyboard.h"
#include "engine/app/NiInputTrace.h"
#include "engine/core/target/NiRenderTargetGroup.h"
#include "engine/renderer/dx9/NiDX92DBufferData.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"

namespace {

// Both handles are shared by the whole process, not held per system: CreateSystem overwrites them,
// and they keep their values after Shutdown. Device set-up and the configuration screen read the
// window from here.
HMODULE g_hInstance = nullptr;
HWND g_hWnd = nullptr;

// The 21 actions of the game-pad format, in app-data order.
struct ActionEntry {
    DWORD m_dwSemantic;
    const char* m_pcName;
};
// The row number becomes the action's app data and also the index SetActionName takes, so moving a
// row changes both.
constexpr ActionEntry s_akActions[NiDI8InputSystem::ACTION_NAMES] = {
    {0x09024204, "Stick 1 Horz"},
    {0x09010202, "Stick 1 Vert"},
    {0x09008201, "Stick 2 Horz"},
    {0x09018203, "Stick 2 Vert"},
    {0xFF004201, "Stick 3 Horz"},
    {0xFF004202, "Stick 3 Vert"},
    {0xFF004203, "Stick 4 Horz"},
    {0xFF004204, "Stick 4 Vert"},
    {0x09004601, "D-Pad (LUP/DOWN/LEFT/RIGHT)"},
    {0xFF004400, "R UP"},
    {0xFF004401, "R DOWN"},
    {0xFF004402, "R LEFT"},
    {0xFF004403, "R RIGHT"},
    {0xFF004404, "L1"},
    {0xFF004405, "R1"},
    {0xFF004406, "START"},
    {0xFF004407, "SELECT"},
    {0xFF004408, "L2"},
    {0xFF004409, "R2"},
    {0xFF00440A, "A"},
    {0xFF00440B, "B"},
};

constexpr GUID s_kActionMapGuid = {
    0xC0619DE4, 0x8481, 0x4211, {0x88, 0x29, 0xB8, 0xF5, 0xE2, 0xCD, 0xEF, 0x93}};

// KindOfType
//   The description kind of a DirectInput device type.
std::uint32_t KindOfType(DWORD dwDevType) {
    // The macro keeps only the low byte, so the subtype does not matter: 0x0215 and 0x0315 both
    // reduce to 0x15, a game pad. Wheels, flight sticks and similar controllers count as game pads
    // too, which lets them take a pad slot.
    switch (GET_DIDEVICE_TYPE(dwDevType)) {
    case DI8DEVTYPE_KEYBOARD:
        return NiInputDeviceInfo::KEYBOARD;
    case DI8DEVTYPE_MOUSE:
    case DI8DEVTYPE_SCREENPOINTER:
        return NiInputDeviceInfo::MOUSE;
    case DI8DEVTYPE_JOYSTICK:
    case DI8DEVTYPE_GAMEPAD:
    case DI8DEVTYPE_DRIVING:
    case DI8DEVTYPE_FLIGHT:
    case DI8DEVTYPE_1STPERSON:
    case DI8DEVTYPE_SUPPLEMENTAL:
        return NiInputDeviceInfo::GAMEPAD;
    default:
        return NiInputDeviceInfo::OTHER;
    }
}

} // namespace

HMODULE NiDI8InputSystem::GetProcessInstance() {
    return g_hInstance;
}

HWND NiDI8InputSystem::GetProcessWindow() {
    return g_hWnd;
}

NiInputSystem* NiDI8InputSystem::CreateSystem(CreateParams* pkParams) {
    // Parameters of another type give null before anything is created or the shared handles
    // change.
    DI8CreateParams* pkDI8Params = NiDynamicCast<DI8CreateParams>(pkParams);
    if (pkDI8Params == nullptr) {
        return nullptr;
    }
    NiDI8InputSystem* pkSystem = new NiDI8InputSystem;
    // The names must be in place before EnumerateDevices, which builds the action format from
    // them. A null entry leaves the built-in name in use.
    for (std::uint32_t i = 0; i < ACTION_NAMES; i++) {
        pkSystem->SetActionName(i, pkDI8Params->m_apcActionNames[i]);
    }
    // Initialize reaches CreateDirectInput, which reads these two handles and refuses to run while
    // either is null, so they are set first.
    g_hInstance = pkDI8Params->m_hInstance;
    g_hWnd = pkDI8Params->m_hWnd;
    if (pkSystem->Initialize(pkDI8Params) != NIIERR_OK) {
        delete pkSystem;
        return nullptr;
    }
    // The result is not checked: the caller gets the system even when enumeration fails, and
    // m_bEnumerated then stays false.
    pkSystem->EnumerateDevices();
    return pkSystem;
}

NiDI8InputSystem::~NiDI8InputSystem() {
    NiDI8InputSystem::Shutdown();
}

std::uint32_t NiDI8InputSystem::Initialize(CreateParams* pkParams) {
    if (NiInputSystem::Initialize(pkParams) == NIIERR_OK) {
        // The bool answer can be dropped because CreateDirectInput records its failure in
        // m_uiLastError, which is returned below.
        CreateDirectInput();
    }
    return m_uiLastError;
}

void NiDI8InputSystem::Shutdown() {
    NiInputSystem::Shutdown();
    if (m_pkDirectInput != nullptr) {
        m_pkDirectInput->Release();
        // Clearing the pointer lets Shutdown run again from the destructor without a second
        // Release, and makes the open methods answer null afterwards.
        m_pkDirectInput = nullptr;
    }
}

bool NiDI8InputSystem::CreateDirectInput() {
    if (g_hInstance == nullptr || g_hWnd == nullptr) {
        m_uiLastError = NIIERR_INVALIDPARAMS;
        return false;
    }
    if (FAILED(DirectInput8Create(g_hInstance, DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                  reinterpret_cast<void**>(&m_pkDirectInput), nullptr))) {
        // The other methods test this pointer to learn whether DirectInput is available, so a
        // failed creation must leave it null.
        m_pkDirectInput = nullptr;
        m_uiLastError = NIIERR_DICREATEFAILED;
        return false;
    }
    return true;
}

bool NiDI8InputSystem::SetActionName(std::uint32_t uiIndex, const char* pcName) {
    if (uiIndex >= ACTION_NAMES) {
        return false;
    }
    // The flag tells a null name from an empty one: null brings back the built-in name, while an
    // empty string is used as given.
    m_abActionNamed[uiIndex] = pcName != nullptr;
    m_akActionNames[uiIndex] = pcName != nullptr ? pcName : "";
    return true;
}

void NiDI8InputSystem::BuildActionFormat() {
    for (std::uint32_t i = 0; i < ACTION_NAMES; i++) {
        DIACTIONA& kAction = m_akActions[i];
        kAction = DIACTIONA{};
        kAction.uAppData = i;
        kAction.dwSemantic = s_akActions[i].m_dwSemantic;
        // The format stores a pointer, not a copy, so the strings in m_akActionNames must stay
        // unchanged for as long as the format is in use.
        kAction.lptszActionName =
            m_abActionNamed[i] ? m_akActionNames[i].c_str() : s_akActions[i].m_pcName;
    }
    m_kActionFormat = DIACTIONFORMATA{};
    m_kActionFormat.dwSize = sizeof(DIACTIONFORMATA);
    m_kActionFormat.dwActionSize = sizeof(DIACTIONA);
    // Four bytes of data per action: 21 actions make 84 bytes.
    m_kActionFormat.dwDataSize = ACTION_NAMES * 4;
    m_kActionFormat.dwNumActions = ACTION_NAMES;
    m_kActionFormat.rgoAction = m_akActions;
    m_kActionFormat.guidActionMap = s_kActionMapGuid;
    m_kActionFormat.dwGenre = 0x09000000;
    m_kActionFormat.dwBufferSize = ACTION_NAMES;
    m_kActionFormat.lAxisMin = m_iAxisRangeLow;
    m_kActionFormat.lAxisMax = m_iAxisRangeHigh;
    // The struct was zeroed above and the copy stops one character short of the array, so the name
    // is terminated at any length.
    std::strncpy(m_kActionFormat.tszActionMap, "NiInput Default",
                 sizeof(m_kActionFormat.tszActionMap) - 1);
}

std::uint32_t NiDI8InputSystem::EnumerateDevices() {
    if (m_pkDirectInput == nullptr) {
        m_uiLastError = NIIERR_INVALIDPARAMS;
        return m_uiLastError;
    }
    // A finished enumeration is not repeated, which would add the same devices twice.
    // CheckEnumerationStatus clears the flag and so allows another run.
    if (m_bEnumerated) {
        return NIIERR_ENUM_COMPLETE;
    }
    BuildActionFormat();
    // Both calls run their callbacks before returning. Game pads come first, so starting from an
    // empty list they take the lowest ports: two pads get 0 and 1, and the first keyboard or mouse
    // gets 2. If the first pass fails, the second is skipped; what a pass added before a failure
    // stays.
    if (SUCCEEDED(m_pkDirectInput->EnumDevicesBySemantics(
            nullptr, &m_kActionFormat, EnumDevicesBySemanticsCallback, this, 0)) &&
        SUCCEEDED(m_pkDirectInput->EnumDevices(DI8DEVCLASS_ALL, EnumDevicesCallback, this,
                                               DIEDFL_ATTACHEDONLY))) {
        m_bEnumerated = true;
        return NIIERR_OK;
    }
    m_uiLastError = NIIERR_DICREATEFAILED;
    return m_uiLastError;
}

BOOL NiDI8InputSystem::EnumDevicesBySemanticsCallback(const DIDEVICEINSTANCEA* pkInstance,
                                                      IDirectInputDevice8A* pkDevice, DWORD,
                                                      DWORD dwRemaining, void* pvRef) {
    NiInputTrace("EDBSCB> Devices Remaining: %2d\n", static_cast<int>(dwRemaining));
    static_cast<NiDI8InputSystem*>(pvRef)->AddDefaultActionMappedDevice(pkInstance, pkDevice);
    return DIENUM_CONTINUE;
}

void NiDI8InputSystem::AddDefaultActionMappedDevice(const DIDEVICEINSTANCEA* pkInstance,
                                                    IDirectInputDevice8A* pkDevice) {
    if (pkInstance == nullptr || pkDevice == nullptr) {
        return;
    }
    // The precision limits the print to the name array, even if no terminator lies within it.
    NiInputTrace(
        "AddDefaultActionMappedDevice> %.*s\n",
        static_cast<int>(strnlen(pkInstance->tszInstanceName, sizeof(pkInstance->tszInstanceName))),
        pkInstance->tszInstanceName);
    const std::uint32_t uiKind = KindOfType(pkInstance->dwDevType);
    // Keyboards and mice are left to the second pass, which describes them without an action map.
    if (uiKind == NiInputDeviceInfo::KEYBOARD || uiKind == NiInputDeviceInfo::MOUSE) {
        NiInputTrace("AddDefaultActionMappedDevice> Does not use Keyboard or Mouse - REJECTING "
                     "DEVICE!\n");
        return;
    }
    if (uiKind != NiInputDeviceInfo::GAMEPAD) {
        NiInputTrace("AddDefaultActionMappedDevice> Not a gampad - REJECTING DEVICE!\n");
        return;
    }
    std::uint32_t uiSlot = 0;
    // Finds the first empty slot. This comes before the device is mapped or described, so with all
    // slots taken the device is left untouched.
    while (uiSlot < MAX_GAMEPADS && m_aspGamePads[uiSlot]) {
        uiSlot++;
    }
    if (uiSlot == MAX_GAMEPADS) {
        m_uiLastError = NIIERR_NOFREESLOT;
        return;
    }
    if (BuildAndSetActionMap(pkDevice) != NIIERR_OK) {
        return;
    }
    NiRefPtr<NiDI8InputDeviceInfo> spInfo(new NiDI8InputDeviceInfo);
    FillDeviceInfo(pkInstance, spInfo);
    EnumerateDeviceObjects(spInfo, pkDevice);
    // AddDeviceInfo must answer the port plus one, so a description with port 2 has to give 3. Any
    // other answer drops the device before a pad is made for it.
    if (AddDeviceInfo(spInfo) != spInfo->GetPort() + 1) {
        return;
    }
    NiRefPtr<NiInputDI8GamePad> spPad(
        new NiInputDI8GamePad(spInfo, pkDevice, m_iAxisRangeLow, m_iAxisRangeHigh));
    spPad->SetSlot(uiSlot);
    spPad->SetActionMapped(true);
    spPad->SetStatus(NiInputDevice::STATUS_READY);
    // The enumeration owns the reference it passes to the callback. This extra one keeps the
    // device alive for the pad after the callback returns.
    pkDevice->AddRef();
    m_aspGamePads[uiSlot] = static_cast<NiInputDI8GamePad*>(spPad);
    MapGamePadActions(m_aspGamePads[uiSlot]);
}

BOOL NiDI8InputSystem::EnumDevicesCallback(const DIDEVICEINSTANCEA* pkInstance, void* pvRef) {
    NiDI8InputSystem* pkSystem = static_cast<NiDI8InputSystem*>(pvRef);
    IDirectInputDevice8A* pkDevice = nullptr;
    // The null test comes first because the creation reads the instance's GUID. A device that
    // cannot be created is skipped and the enumeration goes on.
    if (pkInstance == nullptr || FAILED(pkSystem->m_pkDirectInput->CreateDevice(
                                     pkInstance->guidInstance, &pkDevice, nullptr))) {
        return DIENUM_CONTINUE;
    }
    if (pkInstance->guidInstance == GUID_SysKeyboard) {
        NiInputTrace("SYSTEM KEYBOARD FOUND.\n");
    } else if (pkInstance->guidInstance == GUID_SysMouse) {
        NiInputTrace("SYSTEM MOUSE FOUND.\n");
    }
    const std::uint32_t uiKind = KindOfType(pkInstance->dwDevType);
    // Only a description is kept here; the device itself is created again by OpenKeyboard or
    // OpenMouse. Game pads are passed over because the first pass deals with them.
    if (uiKind == NiInputDeviceInfo::KEYBOARD || uiKind == NiInputDeviceInfo::MOUSE) {
        NiRefPtr<NiDI8InputDeviceInfo> spInfo(new NiDI8InputDeviceInfo);
        pkSystem->FillDeviceInfo(pkInstance, spInfo);
        pkSystem->EnumerateDeviceObjects(spInfo, pkDevice);
        pkSystem->AddDeviceInfo(spInfo);
    }
    // The device was created just to list its objects, so its reference is given back whether or
    // not a description was made.
    pkDevice->Release();
    return DIENUM_CONTINUE;
}

void NiDI8InputSystem::FillDeviceInfo(const DIDEVICEINSTANCEA* pkInstance,
                                      NiDI8InputDeviceInfo* pkInfo) {
    // The port is the number of descriptions so far, so it must be taken before AddDeviceInfo adds
    // this one.
    pkInfo->SetPort(GetDeviceInfoCount());
    pkInfo->m_kInstance = pkInstance->guidInstance;
    pkInfo->SetNames(KindOfType(pkInstance->dwDevType), pkInstance->tszProductName,
                     pkInstance->tszInstanceName);
}

std::uint32_t NiDI8InputSystem::EnumerateDeviceObjects(NiInputDeviceInfo* pkInfo,
                                                       IDirectInputDevice8A* pkDevice) {
    if (m_pkDirectInput == nullptr || pkDevice == nullptr) {
        return NIIERR_INVALIDPARAMS;
    }
    // pkInfo goes through a void pointer as NiInputDeviceInfo, the very type the callback casts
    // back to. Passing a derived pointer straight to EnumObjects would break that match.
    pkDevice->EnumObjects(EnumObjectsCallback, pkInfo, DIDFT_ALL);
    return NIIERR_OK;
}

BOOL NiDI8InputSystem::EnumObjectsCallback(const DIDEVICEOBJECTINSTANCEA* pkObject, void* pvRef) {
    NiInputDeviceInfo* pkInfo = static_cast<NiInputDeviceInfo*>(pvRef);
    if (pkObject == nullptr || pkInfo == nullptr) {
        return DIENUM_CONTINUE;
    }
    const GUID& kType = pkObject->guidType;
    std::uint32_t uiKind = 0;
    std::uint32_t uiFlags = 0;
    if (kType == GUID_XAxis || kType == GUID_YAxis || kType == GUID_ZAxis || kType == GUID_RxAxis ||
        kType == GUID_RyAxis || kType == GUID_RzAxis || kType == GUID_Slider) {
        uiKind = NiInputControlInfo::AXIS;
        uiFlags = 0x12;
    } else if (kType == GUID_Button) {
        uiKind = NiInputControlInfo::BUTTON;
        uiFlags = 0x11;
    } else if (kType == GUID_POV) {
        uiKind = NiInputControlInfo::POV;
        uiFlags = 0x11;
    } else {
        // Keys are counted but get no control entry; objects of other types are ignored. A device
        // reporting an X axis, a button and a key ends with controls 0 and 1 and one key counted.
        if (kType == GUID_Key) {
            pkInfo->CountKey();
        }
        return DIENUM_CONTINUE;
    }
    auto pkControl = std::make_unique<NiInputControlInfo>();
    // Read before AddControl, the count is the control's own position, so indices run from 0
    // without gaps.
    pkControl->m_uiIndex = pkInfo->GetControlCount();
    pkControl->m_kName.assign(pkObject->tszName,
                              strnlen(pkObject->tszName, sizeof(pkObject->tszName)));
    pkControl->m_uiKind = uiKind;
    pkControl->m_uiFlags = uiFlags;
    pkControl->m_uiDIType = pkObject->dwType;
    pkInfo->AddControl(std::move(pkControl));
    return DIENUM_CONTINUE;
}

std::uint32_t NiDI8InputSystem::BuildAndSetActionMap(IDirectInputDevice8A* pkDevice) {
    if (pkDevice == nullptr) {
        m_uiLastError = NIIERR_INVALIDPARAMS;
        return m_uiLastError;
    }
    // DirectInput refuses a new action map while the device is acquired. It is acquired again
    // below only if the map was set.
    pkDevice->Unacquire();
    HRESULT hr = pkDevice->BuildActionMap(&m_kActionFormat, nullptr, 0);
    if (FAILED(hr)) {
        NiInputTrace("BuildActionMap> Failed - 0x%08x!\n", static_cast<unsigned>(hr));
        m_uiLastError = NIIERR_MAPFAILED;
    }
    hr = pkDevice->SetActionMap(&m_kActionFormat, nullptr, 0);
    if (FAILED(hr)) {
        NiInputTrace("SetActionMap> Failed - 0x%08x!\n", static_cast<unsigned>(hr));
        m_uiLastError = NIIERR_MAPFAILED;
    } else {
        pkDevice->Acquire();
    }
    return m_uiLastError;
}

NiDI8InputDeviceInfo* NiDI8InputSystem::FindDescription(std::uint32_t uiKind) {
    for (const NiRefPtr<NiInputDeviceInfo>& spInfo : m_kDeviceInfos) {
        // The first match wins, so with several keyboards or mice the one enumerated first is
        // opened. The downcast relies on the system's descriptions being NiDI8InputDeviceInfo
        // objects, as both passes make them.
        if (spInfo && spInfo->GetKind() == uiKind) {
            return static_cast<NiDI8InputDeviceInfo*>(static_cast<NiInputDeviceInfo*>(spInfo));
        }
    }
    return nullptr;
}

// Callers must have checked m_pkDirectInput. On success the caller receives the new device's
// reference, and pkInfo points to a description the system still owns. It finds nothing until
// EnumerateDevices has described a device of that kind.
IDirectInputDevice8A* NiDI8InputSystem::CreateDescribedDevice(std::uint32_t uiKind,
                                                              NiDI8InputDeviceInfo*& pkInfo) {
    m_uiLastError = NIIERR_OK;
    pkInfo = FindDescription(uiKind);
    if (pkInfo == nullptr) {
        m_uiLastError = NIIERR_DEVICENOTFOUND;
        return nullptr;
    }
    IDirectInputDevice8A* pkDevice = nullptr;
    if (FAILED(m_pkDirectInput->CreateDevice(pkInfo->m_kInstance, &pkDevice, nullptr))) {
        m_uiLastError = NIIERR_DEVICECREATEFAILED;
        return nullptr;
    }
    return pkDevice;
}

NiInputKeyboard* NiDI8InputSystem::OpenKeyboard() {
    if (m_pkDirectInput == nullptr) {
        m_uiLastError = NIIERR_INVALIDPARAMS;
        return nullptr;
    }
    // Later calls get the same keyboard, so the device is created and its actions are mapped once.
    if (m_spKeyboard) {
        return m_spKeyboard;
    }
    NiDI8InputDeviceInfo* pkInfo = nullptr;
    IDirectInputDevice8A* pkDevice = CreateDescribedDevice(NiInputDeviceInfo::KEYBOARD, pkInfo);
    if (pkDevice == nullptr) {
        return nullptr;
    }
    // A keyboard whose set-up failed is still taken; its own last error says so.
    m_spKeyboard = new NiInputDI8Keyboard(pkInfo, pkDevice, m_uiKeyboardFlags, g_hWnd);
    m_spKeyboard->SetStatus(NiInputDevice::STATUS_READY);
    MapKeyboardActions();
    return m_spKeyboard;
}

NiInputMouse* NiDI8InputSystem::OpenMouse() {
    if (m_pkDirectInput == nullptr) {
        m_uiLastError = NIIERR_INVALIDPARAMS;
        return nullptr;
    }
    // As with the keyboard, one mouse object serves all callers.
    if (m_spMouse) {
        return m_spMouse;
    }
    NiDI8InputDeviceInfo* pkInfo = nullptr;
    IDirectInputDevice8A* pkDevice = CreateDescribedDevice(NiInputDeviceInfo::MOUSE, pkInfo);
    if (pkDevice == nullptr) {
        return nullptr;
    }
    // A mouse whose set-up failed is still taken; its own last error says so.
    m_spMouse = new NiInputDI8Mouse(pkInfo, pkDevice, m_uiMouseFlags, g_hWnd);
    m_spMouse->SetStatus(NiInputDevice::STATUS_READY);
    MapMouseActions();
    return m_spMouse;
}

NiInputGamePad* NiDI8InputSystem::OpenGamePad(std::uint32_t uiPort, std::uint32_t) {
    if (m_pkDirectInput == nullptr) {
        m_uiLastError = NIIERR_INVALIDPARAMS;
        return nullptr;
    }
    // A port below MAX_GAMEPADS asks for that pad and gives null when no pad has it; a larger
    // value asks for whichever pad fills the first slot. A missing pad does not change
    // m_uiLastError.
    if (uiPort < MAX_GAMEPADS) {
        for (const NiRefPtr<NiInputGamePad>& spPad : m_aspGamePads) {
            if (spPad && spPad->GetDeviceInfo() != nullptr &&
                spPad->GetDeviceInfo()->GetPort() == uiPort) {
                return m_aspGamePads[uiPort];
            }
        }
        return nullptr;
    }
    for (const NiRefPtr<NiInputGamePad>& spPad : m_aspGamePads) {
        if (spPad) {
            return spPad;
        }
    }
    return nullptr;
}

std::uint32_t NiDI8InputSystem::RestoreDevices() {
    m_uiLastError = NIIERR_OK;
    auto kRestore = [this](NiInputDevice* pkDevice) {
        // One lost device does not stop the loop: the rest are still reacquired, and the loss
        // stays in the result even if later ones succeed. Other Reacquire errors are not reported
        // here.
        if (pkDevice != nullptr && pkDevice->Reacquire() == NIIERR_DEVICELOST) {
            m_uiLastError = NIIERR_DEVICELOST;
        }
    };
    kRestore(m_spKeyboard);
    kRestore(m_spMouse);
    for (const NiRefPtr<NiInputGamePad>& spPad : m_aspGamePads) {
        kRestore(spPad);
    }
    return m_uiLastError;
}

std::uint32_t NiDI8InputSystem::CheckEnumerationStatus() {
    if (m_bEnumerated) {
        // Answering NIIERR_OK uses up the flag: a second call in a row gives
        // NIIERR_ENUM_NOTRUNYET, and EnumerateDevices may run again.
        m_bEnumerated = false;
        return NIIERR_OK;
    }
    return NIIERR_ENUM_NOTRUNYET;
}

// The result points into the renderer's own buffer data rather than to a copy, so it should not be
// kept across a Recreate. Null means no renderer, no buffer in the default group, or a first
// buffer that is not a Direct3D 9 onscreen one.
D3DPRESENT_PARAMETERS* NiDI8InputSystem::GetOnscreenPresentParams() const {
    NiRenderer* pkRenderer = GetRenderer();
    NiRenderTargetGroup* pkGroup =
        pkRenderer != nullptr ? pkRenderer->GetDefaultRenderTargetGroup() : nullptr;
    if (pkGroup == nullptr || pkGroup->GetBufferCount() == 0) {
        return nullptr;
    }
    // Only the Direct3D 9 renderer's data carries the base class's type record.
    auto* pkData = dynamic_cast<NiDX92DBufferData*>(pkGroup->GetBufferRendererData(0));
    auto* pkOnscreen = NiDynamicCast<NiDX9OnscreenBufferData>(pkData);
    return pkOnscreen != nullptr ? &pkOnscreen->GetPresentParams() : nullptr;
}

std::uint32_t NiDI8InputSystem::ConfigureDevices() {
    if (m_pkDirectInput == nullptr) {
        return NIIERR_OK;
    }
    DICONFIGUREDEVICESPARAMSA kParams = {};
    kParams.dwSize = sizeof(kParams);
    kParams.dwcUsers = 1;
    kParams.dwcFormats = 1;
    // This is the format EnumerateDevices filled in, so enumeration has to come before
    // configuration.
    kParams.lprgFormats = &m_kActionFormat;
    kParams.hwnd = g_hWnd;

    // DirectInput's screen is a window: a full-screen device becomes a 640 x 480 window while
    // it is shown, and returns to its size afterwards.
    NiDX9Renderer* pkDX9 = NiDynamicCast<NiDX9Renderer>(GetRenderer());
    const D3DPRESENT_PARAMETERS* pkPresent = GetOnscreenPresentParams();
    bool bSwitched = false;
    std::uint32_t uiWidth = 0;
    std::uint32_t uiHeight = 0;
    if (pkDX9 != nullptr && pkPresent != nullptr && !pkPresent->Windowed) {
        NiRenderTargetGroup* pkGroup = pkDX9->GetDefaultRenderTargetGroup();
        // The size is read before Recreate changes it: a 1920 x 1080 screen becomes 640 x 480 and
        // is later recreated from the saved 1920 and 1080.
        uiWidth = pkGroup->GetWidth(0);
        uiHeight = pkGroup->GetHeight(0);
        pkDX9->Recreate(640, 480, 0, g_hWnd, 0, 0, 1, 0, 0, 1, 0);
        bSwitched = true;
    }

    const HRESULT hr = m_pkDirectInput->ConfigureDevices(nullptr, &kParams, DICD_EDIT, this);

    // Full screen is restored before hr is looked at, so a failed configuration also returns to
    // the old size.
    if (bSwitched) {
        pkDX9->Recreate(uiWidth, uiHeight, NiDX9Renderer::USE_FULLSCREEN, g_hWnd, 0, 0, 1, 0, 0, 1,
                        0);
    }
    if (SUCCEEDED(hr)) {
        for (const NiRefPtr<NiInputGamePad>& spPad : m_aspGamePads) {
            if (spPad) {
                // The edited mapping takes effect only when it is set on each device again, which
                // also unacquires the pad for a moment.
                BuildAndSetActionMap(
                    static_cast<NiInputDI8GamePad*>(static_cast<NiInputGamePad*>(spPad))
                        ->GetDIDevice());
            }
        }
        // Every pad, then the keyboard, then the mouse.
        for (const NiRefPtr<NiInputGamePad>& spPad : m_aspGamePads) {
            if (spPad) {
                spPad->Reacquire();
            }
        }
        if (m_spKeyboard) {
            m_spKeyboard->Reacquire();
        }
        if (m_spMouse) {
            m_spMouse->Reacquire();
        }
        // Runs after every device has been reacquired, so the states it reads come from the new
        // mapping.
        UpdateAllDevices();
    }
    return NIIERR_OK;
}
