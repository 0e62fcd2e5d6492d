/*
 * Turns DirectInput's polled key bytes into engine key state and reports key changes to the input
 * system. An update copies the current key set to the previous one, then sends 256 scan code bytes
 * through the key table to PressKey or ReleaseKey. The pressed and released tests compare the two
 * sets. UpdateActionMap runs the virtual UpdateDevice before it walks the mappings, and stops
 * there on an error. The static cooperative level and re-acquire helpers also serve the mouse.
 */
#include "engine/app/NiInputKeyboard.h"

#include <cstring>

#include "engine/app/NiInputSystem.h"

std::uint32_t NiInputKeyboard::GetModifierBit(std::uint32_t uiKey) {
    switch (uiKey) {
    case KEY_LCONTROL:
        return MOD_LCONTROL;
    case KEY_RCONTROL:
        return MOD_RCONTROL;
    case KEY_LMENU:
        return MOD_LMENU;
    case KEY_RMENU:
        return MOD_RMENU;
    case KEY_LWIN:
        return MOD_LWIN;
    case KEY_RWIN:
        return MOD_RWIN;
    case KEY_LSHIFT:
        return MOD_LSHIFT;
    case KEY_RSHIFT:
        return MOD_RSHIFT;
    case KEY_CAPITAL:
        return MOD_CAPS_LOCK;
    default:
        return 0;
    }
}

// Key 0 passes the guard, since scan codes without an engine key arrive here as 0. ReleaseKey does
// not clear its bit, so the key queries leave key 0 out.
void NiInputKeyboard::PressKey(std::uint32_t uiKey) {
    if (uiKey >= KEY_TOTAL_COUNT || (uiKey != 0 && TestBit(m_aucCurrent, uiKey))) {
        return;
    }
    // Eight keys share a byte: key 58 sits in byte 7 (58 >> 3), bit 2 (58 & 7).
    m_aucCurrent[uiKey >> 3] =
        static_cast<std::uint8_t>(m_aucCurrent[uiKey >> 3] | 1u << (uiKey & 7));
    m_uiModifiers |= GetModifierBit(uiKey);
    // A held key has returned above, so the toggle flips once per stroke, while MOD_CAPS_LOCK only
    // tells that the key is held.
    if (uiKey == KEY_CAPITAL) {
        m_bCapsLock = !m_bCapsLock;
    }
}

void NiInputKeyboard::ReleaseKey(std::uint32_t uiKey) {
    if (uiKey == 0 || uiKey >= KEY_TOTAL_COUNT || !TestBit(m_aucCurrent, uiKey)) {
        return;
    }
    m_aucCurrent[uiKey >> 3] =
        static_cast<std::uint8_t>(m_aucCurrent[uiKey >> 3] & ~(1u << (uiKey & 7)));
    // Left and right keys own separate bits, so releasing left Shift while right Shift is held
    // leaves MOD_RSHIFT set.
    m_uiModifiers &= ~GetModifierBit(uiKey);
}

bool NiInputKeyboard::KeyIsDown(std::uint32_t uiKey) const {
    return uiKey != 0 && uiKey < KEY_TOTAL_COUNT && TestBit(m_aucCurrent, uiKey);
}

bool NiInputKeyboard::KeyWasPressed(std::uint32_t uiKey) const {
    return KeyIsDown(uiKey) && !TestBit(m_aucPrevious, uiKey);
}

bool NiInputKeyboard::KeyWasReleased(std::uint32_t uiKey) const {
    return uiKey != 0 && uiKey < KEY_TOTAL_COUNT && !TestBit(m_aucCurrent, uiKey) &&
           TestBit(m_aucPrevious, uiKey);
}

bool NiInputKeyboard::AnyKeyIsDown() const {
    for (std::uint32_t uiKey = 1; uiKey < KEY_TOTAL_COUNT; uiKey++) {
        if (TestBit(m_aucCurrent, uiKey)) {
            return true;
        }
    }
    return false;
}

std::uint32_t NiInputKeyboard::UpdateDevice() {
    SavePreviousState();
    return 0;
}

void NiInputKeyboard::SavePreviousState() {
    std::memcpy(m_aucPrevious, m_aucCurrent, sizeof(m_aucCurrent));
}

std::uint32_t NiInputKeyboard::UpdateActionMap(NiInputSystem* pkSystem) {
    const std::uint32_t uiResult = UpdateDevice();
    if (uiResult != 0) {
        return uiResult;
    }
    if (!m_pkMappings || pkSystem == nullptr) {
        return 0;
    }
    for (NiInputAction* pkAction : *m_pkMappings) {
        if (!MatchesAction(pkAction, pkAction->m_uiKeyboardModifiers)) {
            continue;
        }
        const std::uint32_t uiKey = pkAction->m_uiControl;
        if (uiKey >= KEY_TOTAL_COUNT) {
            continue;
        }
        std::uint32_t uiData = KeyIsDown(uiKey) ? 0xFF : 0;
        if ((pkAction->m_uiFlags & NiInputAction::RETURN_BOOLEAN) && uiData != 0) {
            uiData = 1;
        }
        // Both edges count as a change: a plain action reports 255 (1 when boolean) on the press
        // and 0 on the release, and nothing in between.
        if (!(pkAction->m_uiFlags & NiInputAction::CONTINUOUS) && !KeyWasPressed(uiKey) &&
            !KeyWasReleased(uiKey)) {
            continue;
        }
        pkSystem->ReportAction(this, pkAction->m_uiAppData, 0, uiData, pkAction->m_uiContext);
    }
    return 0;
}

bool NiInputKeyboard::IsControlMapped(std::uint32_t uiControl, std::uint32_t uiSemantic, bool,
                                      std::uint32_t, bool, std::int32_t, std::int32_t) {
    if (!m_pkMappings) {
        return false;
    }
    for (const NiInputAction* pkAction : *m_pkMappings) {
        // Clearing the low 12 bits makes 0x1234 and 0x1FFF equal, as both become 0x1000.
        if (pkAction->m_uiControl == uiControl &&
            (pkAction->m_uiSemantic & ~0xFFFu) == (uiSemantic & ~0xFFFu)) {
            return true;
        }
    }
    return false;
}

namespace {

// The scan codes of key codes 84 to 144.
constexpr std::uint8_t s_aucHighScanCodes[] = {
    0x56, 0x57, 0x58, 0x64, 0x65, 0x66, 0x70, 0x73, 0x79, 0x7B, 0x7D, 0x7E, 0x8D, 0x90, 0x91, 0x92,
    0x93, 0x94, 0x95, 0x96, 0x97, 0x99, 0x9C, 0x9D, 0xA0, 0xA1, 0xA2, 0xA4, 0xAE, 0xB0, 0xB2, 0xB3,
    0xB5, 0xB7, 0xB8, 0xC5, 0xC7, 0xC8, 0xC9, 0xCB, 0xCD, 0xCF, 0xD0, 0xD1, 0xD2, 0xD3, 0xDB, 0xDC,
    0xDD, 0xDE, 0xDF, 0xE3, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED};
// The index plus KEY_OEM_102 is the key code, so the table needs exactly 61 entries, the last
// landing on KEY_MEDIASELECT.
static_assert(sizeof(s_aucHighScanCodes) == 144 - 84 + 1);

bool IsLoss(HRESULT hr) {
    return hr == DIERR_INPUTLOST || hr == DIERR_NOTACQUIRED || hr == DIERR_OTHERAPPHASPRIO;
}

} // namespace

NiInputDI8Keyboard::NiInputDI8Keyboard(NiInputDeviceInfo* pkInfo, IDirectInputDevice8A* pkDevice,
                                       std::uint32_t uiFlags, HWND hWnd)
    : NiInputKeyboard(pkInfo), m_pkDevice(pkDevice) {
    if (m_pkDevice == nullptr) {
        return;
    }
    BuildKeyTable(m_aucKeyTable);
    // DirectInput wants the data format set before Acquire and refuses a new cooperative level on
    // an acquired device, so acquisition comes last.
    if (FAILED(m_pkDevice->SetDataFormat(&c_dfDIKeyboard)) ||
        FAILED(m_pkDevice->SetCooperativeLevel(hWnd, DICooperativeLevel(uiFlags)))) {
        m_uiLastError = NiInputSystem::NIIERR_DEVICESETUP;
        return;
    }
    if (FAILED(m_pkDevice->Acquire())) {
        m_uiLastError = NiInputSystem::NIIERR_DEVICELOST;
    }
}

NiInputDI8Keyboard::~NiInputDI8Keyboard() {
    if (m_pkDevice != nullptr) {
        m_pkDevice->Unacquire();
        m_pkDevice->Release();
    }
}

void NiInputDI8Keyboard::BuildKeyTable(std::uint8_t (&aucTable)[256]) {
    std::memset(aucTable, 0, sizeof(aucTable));
    for (std::uint32_t i = 1; i <= 0x53; i++) {
        aucTable[i] = static_cast<std::uint8_t>(i);
    }
    // Scan code 0x9D, for example, is at index 23 and becomes 84 + 23 = 107, KEY_RCONTROL. Scan
    // codes in neither range keep the 0 from memset.
    for (std::uint32_t i = 0; i < sizeof(s_aucHighScanCodes); i++) {
        aucTable[s_aucHighScanCodes[i]] = static_cast<std::uint8_t>(KEY_OEM_102 + i);
    }
}

DWORD NiInputDI8Keyboard::DICooperativeLevel(std::uint32_t uiFlags) {
    DWORD dwLevel = 0;
    if (uiFlags & NiInputSystem::FOREGROUND) {
        dwLevel |= DISCL_FOREGROUND;
    }
    if (uiFlags & NiInputSystem::BACKGROUND) {
        dwLevel |= DISCL_BACKGROUND;
    }
    if (uiFlags & NiInputSystem::EXCLUSIVE) {
        dwLevel |= DISCL_EXCLUSIVE;
    }
    if (uiFlags & NiInputSystem::NONEXCLUSIVE) {
        dwLevel |= DISCL_NONEXCLUSIVE;
    }
    return dwLevel;
}

std::uint32_t NiInputDI8Keyboard::ReacquireDevice(IDirectInputDevice8A* pkDevice) {
    if (pkDevice == nullptr) {
        return NiInputSystem::NIIERR_INVALIDDEVICE;
    }
    const HRESULT hr = pkDevice->Acquire();
    // Acquire answers S_FALSE for a device that is already acquired, which counts as success here.
    if (SUCCEEDED(hr)) {
        return 0;
    }
    return IsLoss(hr) ? NiInputSystem::NIIERR_DEVICELOST : NiInputSystem::NIIERR_READFAILED;
}

std::uint32_t NiInputDI8Keyboard::UpdateDevice() {
    m_uiLastError = 0;
    // Must come before the read: saving afterwards would make both sets equal and hide each press
    // and release. It also runs when the read fails, so the last update's edges do not repeat.
    SavePreviousState();
    if (m_pkDevice == nullptr) {
        m_uiLastError = NiInputSystem::NIIERR_INVALIDDEVICE;
        return m_uiLastError;
    }
    const HRESULT hr = m_pkDevice->GetDeviceState(sizeof(m_aucState), m_aucState);
    if (SUCCEEDED(hr)) {
        for (std::uint32_t i = 0; i < 256; i++) {
            if (m_aucState[i] != 0) {
                PressKey(m_aucKeyTable[i]);
            } else {
                ReleaseKey(m_aucKeyTable[i]);
            }
        }
        return 0;
    }
    // The re-acquire serves the next update, as the keys are not read again here. Reacquire may
    // set the last error to 0, so the loss code is stored after it. Keys that were down stay down
    // until a later read shows them up.
    if (IsLoss(hr)) {
        Reacquire();
        m_uiLastError = NiInputSystem::NIIERR_DEVICELOST;
        return m_uiLastError;
    }
    return 0;
}

std::uint32_t NiInputDI8Keyboard::Unacquire() {
    if (m_pkDevice != nullptr) {
        m_pkDevice->Unacquire();
    }
    return 0;
}

std::uint32_t NiInputDI8Keyboard::Reacquire() {
    m_uiLastError = ReacquireDevice(m_pkDevice);
    return m_uiLastError;
}
