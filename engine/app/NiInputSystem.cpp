/*
 * Keeps the open input devices, updates them in a fixed order and queues the action reports they
 * make. Setting an action map clears each open device's mappings and adds the map's actions again.
 * An update in mapped mode then lets the devices call ReportAction, which fills an entry from the
 * pool and appends it to the queue. The consumer either walks the queue or pops entries and hands
 * them back. The pool has to outlive the queued entries, so they are returned before it is reset.
 */
#include "engine/app/NiInputSystem.h"

#include <algorithm>
#include <utility>

#include "engine/app/NiDI8InputSystem.h"

namespace {

// Null stands for the DirectInput 8 system. The pointer is shared by the whole process and read at
// each Create, so a change affects later calls only.
NiInputSystem::CreateFunction g_pfnCreate = nullptr;

// The sequence number of the next report made without one.
std::uint32_t g_uiNextSequence = 0;

} // namespace

NiRefPtr<NiInputSystem> NiInputSystem::Create(CreateParams* pkParams) {
    CreateFunction pfnCreate =
        g_pfnCreate != nullptr ? g_pfnCreate : NiDI8InputSystem::CreateSystem;
    return NiRefPtr<NiInputSystem>(pfnCreate(pkParams));
}

NiInputSystem::CreateFunction NiInputSystem::SetCreateFunction(CreateFunction pfnCreate) {
    // The old value can be passed back later to undo the replacement, even when it is null, since
    // null selects the default again.
    return std::exchange(g_pfnCreate, pfnCreate);
}

NiInputSystem::~NiInputSystem() {
    // In a destructor the call reaches this class's Shutdown, not an override in a derived class,
    // which is already destroyed by now.
    Shutdown();
    // Has to come before the pool is reset: ReturnActionData does nothing without a pool.
    ReleaseActionData();
    m_pkPool.reset();
    m_spActionMap = nullptr;
    m_spRenderer = nullptr;
}

NiInputDevice* NiInputSystem::OpenDevice(std::uint32_t uiKind, std::uint32_t uiPort,
                                         std::uint32_t uiSecondaryId) {
    switch (uiKind) {
    case NiInputDeviceInfo::KEYBOARD:
        return OpenKeyboard();
    case NiInputDeviceInfo::MOUSE:
        return OpenMouse();
    case NiInputDeviceInfo::GAMEPAD:
        return OpenGamePad(uiPort, uiSecondaryId);
    default:
        m_uiLastError = NIIERR_INVALIDDEVICE;
        return nullptr;
    }
}

std::uint32_t NiInputSystem::CloseDevice(NiInputDevice* pkDevice) {
    if (pkDevice == nullptr) {
        return NIIERR_OK;
    }
    if (pkDevice == m_spKeyboard) {
        m_spKeyboard = nullptr;
    } else if (pkDevice == m_spMouse) {
        m_spMouse = nullptr;
    } else {
        // The loop goes on after a match, so a pad held in two slots leaves both. A device found
        // nowhere changes nothing, and the answer is still 0.
        for (NiRefPtr<NiInputGamePad>& spPad : m_aspGamePads) {
            if (spPad == pkDevice) {
                spPad = nullptr;
            }
        }
    }
    return NIIERR_OK;
}

NiInputDevice* NiInputSystem::OpenDeviceFromInfo(NiInputDeviceInfo* pkInfo) {
    if (pkInfo == nullptr) {
        return nullptr;
    }
    // The kind of the description is not looked at; its port and secondary id go straight to the
    // game-pad path.
    return OpenGamePad(pkInfo->GetPort(), pkInfo->GetSecondaryId());
}

NiInputGamePad* NiInputSystem::OpenGamePad(std::uint32_t, std::uint32_t) {
    m_uiLastError = NIIERR_NOTIMPLEMENTED;
    return nullptr;
}

NiInputMouse* NiInputSystem::OpenMouse() {
    m_uiLastError = NIIERR_NOTIMPLEMENTED;
    return nullptr;
}

NiInputKeyboard* NiInputSystem::OpenKeyboard() {
    m_uiLastError = NIIERR_NOTIMPLEMENTED;
    return nullptr;
}

std::uint32_t NiInputSystem::UpdateAllDevices() {
    m_uiLastError = NIIERR_OK;
    bool bLost = false;
    // The keyboard goes first so that the mouse already carries the new modifier bits when its own
    // update runs. A lost keyboard skips the copy, and the mouse keeps the bits it had.
    if (m_spKeyboard) {
        if (m_spKeyboard->UpdateDevice() == NIIERR_DEVICELOST) {
            bLost = true;
        } else {
            SyncModifiers();
        }
    }
    // Only the loss code is singled out here. Another code, such as 0x80000009 for a failed read,
    // does not change the result, and a loss does not stop the devices after it from updating.
    if (m_spMouse && m_spMouse->UpdateDevice() == NIIERR_DEVICELOST) {
        bLost = true;
    }
    for (NiRefPtr<NiInputGamePad>& spPad : m_aspGamePads) {
        if (spPad && spPad->UpdateDevice() == NIIERR_DEVICELOST) {
            bLost = true;
        }
    }
    if (bLost) {
        m_uiLastError = NIIERR_DEVICELOST;
    }
    return m_uiLastError;
}

std::uint32_t NiInputSystem::UpdateActionMap() {
    m_uiLastError = NIIERR_OK;
    bool bLost = false;
    // The same keyboard-first order matters more here: the mouse reports its actions inside its
    // own call, so modifiers copied afterwards would reach those reports one update late.
    if (m_spKeyboard) {
        if (m_spKeyboard->UpdateActionMap(this) == NIIERR_DEVICELOST) {
            bLost = true;
        } else {
            SyncModifiers();
        }
    }
    if (m_spMouse && m_spMouse->UpdateActionMap(this) == NIIERR_DEVICELOST) {
        bLost = true;
    }
    for (NiRefPtr<NiInputGamePad>& spPad : m_aspGamePads) {
        if (spPad && spPad->UpdateActionMap(this) == NIIERR_DEVICELOST) {
            bLost = true;
        }
    }
    if (bLost) {
        m_uiLastError = NIIERR_DEVICELOST;
    }
    return m_uiLastError;
}

void NiInputSystem::SyncModifiers() {
    if (!m_spKeyboard || !m_spMouse) {
        return;
    }
    // The mask keeps bits 0 to 8, the nine that are copied. Bits 0 to 7 of the mouse word belong
    // to its buttons, hence the shift by 8 below.
    const std::uint32_t uiKeys = m_spKeyboard->GetModifiers() & 0x1FF;
    // Only bits that differ from the last copy are written. With 0x001 before and 0x003 now, the
    // change is 0x002, so n = 1 sets mouse bit 9 (0x200) and leaves the others alone.
    const std::uint32_t uiChanged = uiKeys ^ m_uiLastKeyboardModifiers;
    std::uint32_t uiMouse = m_spMouse->GetModifiers();
    for (std::uint32_t n = 0; n < 9; n++) {
        if (uiChanged & (1u << n)) {
            if (uiKeys & (1u << n)) {
                uiMouse |= 1u << (8 + n);
            } else {
                uiMouse &= ~(1u << (8 + n));
            }
        }
    }
    m_spMouse->SetModifiers(uiMouse);
    // Stored only when both devices are open, so key changes made while the mouse is absent still
    // count as changes at the first copy with both.
    m_uiLastKeyboardModifiers = uiKeys;
}

std::uint32_t NiInputSystem::SetActionMap(NiInputActionMap* pkMap) {
    // Compares the pointers, not the contents: setting the same map again after editing its
    // actions does not map them anew. Null while no map is set also ends here.
    if (pkMap == m_spActionMap) {
        return NIIERR_OK;
    }
    m_spActionMap = pkMap;
    if (pkMap != nullptr) {
        m_eMode = MAPPED;
        // ReportAction may have made a pool already in immediate mode. It is kept, because queued
        // entries go back to it.
        if (!m_pkPool) {
            m_pkPool = std::make_unique<NiInputActionDataPool>();
        }
        // The mode stays MAPPED and the map stays set even when a pass fails; the caller learns of
        // it only from the code.
        m_uiLastError = MapActions();
        return m_uiLastError;
    }
    if (m_eMode == MAPPED) {
        // The queue is emptied while the pool still exists; the reset below would otherwise leave
        // the queue with entries that can no longer be returned.
        ReleaseActionData();
        if (m_spKeyboard) {
            m_spKeyboard->ClearMappings();
        }
        if (m_spMouse) {
            m_spMouse->ClearMappings();
        }
        for (NiRefPtr<NiInputGamePad>& spPad : m_aspGamePads) {
            if (spPad) {
                spPad->ClearMappings();
            }
        }
        m_pkPool.reset();
        m_eMode = IMMEDIATE;
    }
    return m_uiLastError;
}

std::uint32_t NiInputSystem::MapActions() {
    // All three passes run before any result is looked at, so a keyboard failure does not keep the
    // mouse or the pads from being mapped. When several fail, the keyboard's code wins, then the
    // mouse's.
    const std::uint32_t uiKeyboard = MapKeyboardActions();
    const std::uint32_t uiMouse = MapMouseActions();
    const std::uint32_t uiPads = MapAllGamePadActions();
    if (uiKeyboard != NIIERR_OK) {
        return NIIERR_KEYBOARDMAPFAILED;
    }
    if (uiMouse != NIIERR_OK) {
        return NIIERR_MOUSEMAPFAILED;
    }
    if (uiPads != NIIERR_OK) {
        return NIIERR_GAMEPADMAPFAILED;
    }
    return NIIERR_OK;
}

namespace {

// Whether a mouse semantic names one of the mouse's axes or buttons.
bool IsMouseControlSemantic(std::uint32_t uiSemantic) {
    // Three axes and eight buttons, matching the counts in NiInputMouse: 0x40001007 is the last
    // button, and 0x40001008 is refused.
    return (uiSemantic >= 0x40000001 && uiSemantic <= 0x40000003) ||
           (uiSemantic >= 0x40001000 && uiSemantic <= 0x40001007);
}

} // namespace

std::uint32_t NiInputSystem::MapKeyboardActions() {
    if (!m_spKeyboard) {
        return NIIERR_OK;
    }
    if (!m_spActionMap) {
        return NIIERR_NOACTIONMAP;
    }
    m_uiLastError = NIIERR_OK;
    // Old mappings must go first, or the actions of an earlier pass would make IsControlMapped
    // report conflicts with themselves.
    m_spKeyboard->ClearMappings();
    for (std::uint32_t i = 0; i < m_spActionMap->GetActionCount(); i++) {
        NiInputAction* pkAction = m_spActionMap->GetAction(i);
        if (!(pkAction->m_uiSemantic & NI_SEMANTIC_KEYBOARD)) {
            continue;
        }
        if (NiInputSemanticIsUnsupported(pkAction->m_uiSemantic)) {
            pkAction->m_uiStatus = NiInputAction::UNSUPPORTED;
            continue;
        }
        const std::uint32_t uiControl = NiInputSemanticToControl(pkAction->m_uiSemantic);
        // Bit 9 of the flags (0x200) says whether the action uses modifiers. Of two conflicting
        // actions the one earlier in the map wins; the later one is skipped and the pass
        // continues.
        if (m_spKeyboard->IsControlMapped(uiControl, pkAction->m_uiSemantic,
                                          (pkAction->m_uiFlags >> 9) & 1,
                                          pkAction->m_uiKeyboardModifiers, false, 0, 0)) {
            m_uiLastError = NIIERR_ALREADYMAPPED;
            continue;
        }
        const std::uint32_t uiResult = m_spKeyboard->AddMapping(pkAction);
        if (uiResult != NIIERR_OK) {
            m_uiLastError = uiResult;
            pkAction->m_uiStatus = NiInputAction::DEVICE_REFUSED;
        } else {
            pkAction->m_uiStatus = NiInputAction::MAPPED;
            pkAction->m_uiControl = uiControl;
        }
    }
    // Holds the last failure of the pass, since a later success does not reset it. One refused
    // action is therefore enough for a nonzero answer, though the others are mapped.
    return m_uiLastError;
}

std::uint32_t NiInputSystem::MapMouseActions() {
    if (!m_spMouse) {
        return NIIERR_OK;
    }
    if (!m_spActionMap) {
        return NIIERR_NOACTIONMAP;
    }
    m_uiLastError = NIIERR_OK;
    m_spMouse->ClearMappings();
    for (std::uint32_t i = 0; i < m_spActionMap->GetActionCount(); i++) {
        NiInputAction* pkAction = m_spActionMap->GetAction(i);
        if (!(pkAction->m_uiSemantic & NI_SEMANTIC_MOUSE)) {
            continue;
        }
        if (NiInputSemanticIsUnsupported(pkAction->m_uiSemantic)) {
            pkAction->m_uiStatus = NiInputAction::UNSUPPORTED;
            continue;
        }
        // A mouse action outside the axis and button ranges is passed over without an error and
        // without a change to its status.
        if (!IsMouseControlSemantic(pkAction->m_uiSemantic)) {
            continue;
        }
        const std::uint32_t uiControl = NiInputSemanticToControl(pkAction->m_uiSemantic);
        if (m_spMouse->IsControlMapped(uiControl, pkAction->m_uiSemantic,
                                       (pkAction->m_uiFlags >> 9) & 1, pkAction->m_uiMouseModifiers,
                                       false, 0, 0)) {
            m_uiLastError = NIIERR_ALREADYMAPPED;
            continue;
        }
        const std::uint32_t uiResult = m_spMouse->AddMapping(pkAction);
        if (uiResult != NIIERR_OK) {
            m_uiLastError = uiResult;
            pkAction->m_uiStatus = NiInputAction::DEVICE_REFUSED;
        } else {
            pkAction->m_uiStatus = NiInputAction::MAPPED;
            pkAction->m_uiControl = uiControl;
        }
    }
    return m_uiLastError;
}

std::uint32_t NiInputSystem::MapAllGamePadActions() {
    std::uint32_t uiResult = NIIERR_OK;
    for (NiRefPtr<NiInputGamePad>& spPad : m_aspGamePads) {
        if (spPad && MapGamePadActions(spPad) != NIIERR_OK) {
            // MapGamePadActions returns 0x8000000F without setting the last error, so the general
            // game-pad code stands in when that is still 0. A later failing pad overwrites the
            // result of an earlier one.
            uiResult = m_uiLastError != NIIERR_OK ? m_uiLastError : NIIERR_GAMEPADMAPFAILED;
        }
    }
    return uiResult;
}

std::uint32_t NiInputSystem::MapGamePadActions(NiInputGamePad* pkPad) {
    if (pkPad == nullptr) {
        return NIIERR_INVALIDPARAMS;
    }
    if (!m_spActionMap) {
        return NIIERR_NOACTIONMAP;
    }
    pkPad->ClearMappings();
    std::uint32_t uiResult = NIIERR_OK;
    for (std::uint32_t i = 0; i < m_spActionMap->GetActionCount(); i++) {
        NiInputAction* pkAction = m_spActionMap->GetAction(i);
        const std::uint32_t uiSemantic = pkAction->m_uiSemantic;
        if (!(uiSemantic & NI_SEMANTIC_GAMEPAD)) {
            continue;
        }
        // Eight axes and sixteen buttons. Unlike the keyboard and mouse passes, this one makes no
        // IsControlMapped check before AddMapping and tests for unsupported semantics last.
        const bool bAxis = uiSemantic >= 0x10000001 && uiSemantic <= 0x10000008;
        const bool bButton = uiSemantic >= 0x10000100 && uiSemantic <= 0x1000010F;
        if (bAxis || bButton) {
            pkAction->m_uiControl = NiInputSemanticToControl(uiSemantic);
            const std::uint32_t uiAdd = pkPad->AddMapping(pkAction);
            if (uiAdd != NIIERR_OK) {
                m_uiLastError = uiAdd;
                uiResult = uiAdd;
            }
        } else if (NiInputSemanticIsUnsupported(uiSemantic)) {
            pkAction->m_uiStatus = NiInputAction::UNSUPPORTED;
        }
    }
    return uiResult;
}

std::uint32_t NiInputSystem::GetActionDataCount() const {
    return static_cast<std::uint32_t>(m_kActionData.size());
}

NiInputActionData* NiInputSystem::PopActionData() {
    if (m_kActionData.empty()) {
        return nullptr;
    }
    NiInputActionData* pkData = m_kActionData.front();
    m_kActionData.pop_front();
    // Removing the front shifts every index down by one. With the cursor at 2, the entry formerly
    // at 2 is now at 1 and would be skipped, so a walk starts over after a pop.
    m_uiActionDataCursor = 0;
    return pkData;
}

NiInputActionData* NiInputSystem::GetFirstActionData() {
    m_uiActionDataCursor = 0;
    return GetNextActionData();
}

NiInputActionData* NiInputSystem::GetNextActionData() {
    if (m_uiActionDataCursor >= m_kActionData.size()) {
        return nullptr;
    }
    // The cursor is an index, so entries appended during a walk are still reached by it.
    return m_kActionData[m_uiActionDataCursor++];
}

void NiInputSystem::ReleaseActionData() {
    for (NiInputActionData* pkData : m_kActionData) {
        ReturnActionData(pkData);
    }
    m_kActionData.clear();
    m_uiActionDataCursor = 0;
}

void NiInputSystem::ReturnActionData(NiInputActionData* pkData) {
    if (m_pkPool) {
        m_pkPool->Return(pkData);
    }
}

std::uint32_t NiInputSystem::ReportAction(NiInputDevice* pkDevice, std::uint32_t uiAppData,
                                          std::uint32_t uiSequence, std::uint32_t uiData,
                                          std::uint32_t uiContext) {
    // Made on demand, so a report also works in immediate mode, where no action map has created
    // the pool.
    if (!m_pkPool) {
        m_pkPool = std::make_unique<NiInputActionDataPool>();
    }
    NiInputActionData* pkData = m_pkPool->Take();
    pkData->m_uiAppData = uiAppData;
    pkData->m_uiDataValue = uiData;
    pkData->m_uiContext = uiContext;
    // A number given by the caller does not advance the counter: from a fresh start, reports with
    // 0, 57 and 0 get 0, 57 and 1.
    pkData->m_uiSequence = uiSequence != 0 ? uiSequence : g_uiNextSequence++;
    // A report without a device carries 0xFFFFFFFF as its device id.
    pkData->m_uiDeviceID = pkDevice != nullptr ? pkDevice->GetDeviceID() : 0xFFFFFFFF;
    m_kActionData.push_back(pkData);
    return NIIERR_OK;
}

std::uint32_t NiInputSystem::RestoreDevices() {
    return NIIERR_OK;
}

std::uint32_t NiInputSystem::ConfigureDevices() {
    return NIIERR_OK;
}

std::uint32_t NiInputSystem::Initialize(CreateParams* pkParams) {
    if (pkParams == nullptr) {
        m_uiLastError = NIIERR_INVALIDPARAMS;
        return m_uiLastError;
    }
    m_spRenderer = pkParams->m_spRenderer;
    m_uiKeyboardFlags = pkParams->m_uiKeyboardFlags;
    m_uiMouseFlags = pkParams->m_uiMouseFlags;
    m_uiGamePadFlags = pkParams->m_uiGamePadFlags;
    m_iAxisRangeLow = pkParams->m_iAxisRangeLow;
    m_iAxisRangeHigh = pkParams->m_iAxisRangeHigh;
    m_spActionMap = pkParams->m_spActionMap;
    // A map given here switches the mode and makes the pool, but no mapping pass runs at this
    // point.
    if (m_spActionMap) {
        m_eMode = MAPPED;
        m_pkPool = std::make_unique<NiInputActionDataPool>();
    }
    // Not reset on success, so this is whatever the last error was before the call; 0 on a new
    // system.
    return m_uiLastError;
}

// Leaves the queue, the pool, the action map and the renderer alone; the destructor drops those
// afterwards.
void NiInputSystem::Shutdown() {
    m_spKeyboard = nullptr;
    m_spMouse = nullptr;
    for (NiRefPtr<NiInputGamePad>& spPad : m_aspGamePads) {
        spPad = nullptr;
    }
    m_kDeviceInfos.clear();
    m_uiDeviceInfoCursor = 0;
}

std::uint32_t NiInputSystem::AddDeviceInfo(NiInputDeviceInfo* pkInfo) {
    // Duplicates are not checked for. When two descriptions share port and secondary id, finding
    // and removing both act on the one added first.
    m_kDeviceInfos.emplace_back(pkInfo);
    return GetDeviceInfoCount();
}

void NiInputSystem::RemoveDeviceInfo(std::uint32_t uiPort, std::uint32_t uiSecondaryId) {
    auto kIt = std::find_if(m_kDeviceInfos.begin(), m_kDeviceInfos.end(),
                            [&](const NiRefPtr<NiInputDeviceInfo>& spInfo) {
                                return spInfo && spInfo->GetPort() == uiPort &&
                                       spInfo->GetSecondaryId() == uiSecondaryId;
                            });
    if (kIt != m_kDeviceInfos.end()) {
        m_kDeviceInfos.erase(kIt);
        // Reset only when something was erased, so a walk that removes an entry begins again at
        // the first description.
        m_uiDeviceInfoCursor = 0;
    }
}

std::uint32_t NiInputSystem::GetDeviceInfoCount() const {
    return static_cast<std::uint32_t>(m_kDeviceInfos.size());
}

NiInputDeviceInfo* NiInputSystem::GetFirstDeviceInfo() {
    m_uiDeviceInfoCursor = 0;
    return GetNextDeviceInfo();
}

NiInputDeviceInfo* NiInputSystem::GetNextDeviceInfo() {
    if (m_uiDeviceInfoCursor >= m_kDeviceInfos.size()) {
        return nullptr;
    }
    return m_kDeviceInfos[m_uiDeviceInfoCursor++];
}

NiInputDeviceInfo* NiInputSystem::FindDeviceInfo(std::uint32_t uiPort,
                                                 std::uint32_t uiSecondaryId) {
    for (const NiRefPtr<NiInputDeviceInfo>& spInfo : m_kDeviceInfos) {
        if (spInfo && spInfo->GetPort() == uiPort && spInfo->GetSecondaryId() == uiSecondaryId) {
            return spInfo;
        }
    }
    return nullptr;
}

NiInputGamePad* NiInputSystem::GetGamePad(std::uint32_t uiSlot) const {
    // The cast gives both branches a plain pointer type. The caller receives no reference of its
    // own and depends on the slot to keep the pad alive.
    return uiSlot < MAX_GAMEPADS ? static_cast<NiInputGamePad*>(m_aspGamePads[uiSlot]) : nullptr;
}
