// The small shared operations of the in-game code: the recent whisper names, finding a
// character or asking the server about it behind the request repeat guard, the class-line test,
// the class aura, the player's handle and the frame time, the maximum HP clamp, two table
// lookups, the mover move request, the player's state change with its sound, the action
// window's flag, the beginner-tip option and the chat focus.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/system/LittleEndian.h"
#include "platform/win32/WinWindow.h"

#include "client/characters/Char.h"
#include "client/characters/CharClass.h"
#include "client/characters/CharManager.h"
#include "client/characters/Inventory.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameAura.h"
#include "client/game/GameFrameWork.h"
#include "client/services/DataTableHolders.h"
#include "client/shell/KtFrameClock.h"
#include "client/shell/KtNetConnection.h"
#include "client/shell/KtNetManager.h"
#include "client/ui/KtMainWindow.h"
#include "client/windows/status/ActionWin.h"
#include "client/world/effects/EffectManager.h"
#include "client/world/sound/SoundManager.h"
#include "engine/app/NiApplication.h"

namespace {

// The character information request's body: own handle, opcode, the handle looked for.
constexpr std::uint32_t kCharInfoBodySize = 6;
// The mover move request.
constexpr std::uint16_t kMoverDepartment = 6;
constexpr std::uint16_t kMoverMoveCommand = 35;
// The opcode's department and command bits.
constexpr std::uint16_t kCommandBits = 0x3FF;
// The complement is computed as an int, so the cast brings it back to 16 bits: 0xFC00, the six
// bits above the command's ten.
constexpr std::uint16_t kDepartmentBits = static_cast<std::uint16_t>(~kCommandBits);

std::uint8_t s_ucBeginnerTipOption = 0;

// The ids are the last two of each run of five: 4 and 5 of 1-5, 9 and 10 of 6-10, and so on up to
// 25.
constexpr std::uint8_t kAuraClasses[] = {4, 5, 9, 10, 14, 15, 19, 20, 24, 25};

// Every byte of the slot has to be zero, so a slot with any nonzero byte counts as taken.
bool IsEmptySlot(const char (&acSlot)[GameFrameWork::kRecentNameSize]) {
    return std::all_of(std::begin(acSlot), std::end(acSlot), [](char c) { return c == 0; });
}

} // namespace

// An index past the last slot is not an error: the caller gets the default-constructed name.
Name16 GameFrameWork::GetRecentName(std::uint32_t uiIndex) const {
    Name16 kName;
    if (uiIndex < kRecentNameCount) {
        kName.Read(reinterpret_cast<const std::uint8_t*>(m_aacRecentNames[uiIndex]));
    }
    return kName;
}

// The names stay in order of arrival. A name already held returns early and keeps its place, so
// using it again does not make it newer; otherwise it takes the first empty slot, and only a full
// list gives up its oldest name.
void GameFrameWork::AddRecentWhisperName(const Name16& kName) {
    std::uint8_t aucName[Name16::kSize];
    kName.Write(aucName);
    for (const auto& acSlot : m_aacRecentNames) {
        if (std::memcmp(acSlot, aucName, Name16::kSize) == 0) {
            return;
        }
    }
    for (auto& acSlot : m_aacRecentNames) {
        if (IsEmptySlot(acSlot)) {
            std::memcpy(acSlot, aucName, Name16::kSize);
            return;
        }
    }
    // Source and destination overlap, which is why this is memmove and not memcpy. Slot 1 moves to
    // slot 0 and so on, which drops the oldest name and frees the last slot for the new one.
    std::memmove(m_aacRecentNames[0], m_aacRecentNames[1],
                 (kRecentNameCount - 1) * kRecentNameSize);
    std::memcpy(m_aacRecentNames[kRecentNameCount - 1], aucName, Name16::kSize);
}

// A null result does not tell the caller whether a request went out: the lookup may be blocked, or
// the repeat guard may have held the request back. The department and command name the message the
// request is made for and serve only when the character is not found.
Char* GameFrameWork::FindCharOrRequest(std::uint16_t usHandle, std::uint32_t uiDepartment,
                                       std::uint32_t uiCommand) {
    // In the MiniHouse view, and while a zone change blocks the lookups, none without looking.
    if (m_bMiniHouseView != 0 || IsCharLookupBlocked()) {
        return nullptr;
    }
    if (Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle)) {
        pkChar->SetSeenByHandler(1);
        return pkChar;
    }
    RequestCharInfo(usHandle, uiDepartment, uiCommand);
    return nullptr;
}

// True means the request was handed to the connection, false that the guard held it back. The
// guard records the request before the send, so an identical one that follows at once is refused.
bool GameFrameWork::RequestCharInfo(std::uint16_t usHandle, std::uint32_t uiDepartment,
                                    std::uint32_t uiCommand) {
    const std::uint16_t usOpcode = KtNetConnection::MakeOpcode(
        static_cast<std::uint16_t>(uiDepartment), static_cast<std::uint16_t>(uiCommand));
    if (!CheckRepeatRequest(GetFrameClock().m_fCurrent, usHandle, usOpcode)) {
        return false;
    }
    std::uint8_t aucBody[kCharInfoBodySize];
    const std::uint16_t usOwn =
        g_PKMAINCHAR != nullptr ? g_PKMAINCHAR->GetHandle() : Char::kNoHandle;
    LittleEndian::StoreU16(aucBody, usOwn);
    LittleEndian::StoreU16(aucBody + 2, usOpcode);
    LittleEndian::StoreU16(aucBody + 4, usHandle);
    KtNetManager::GetInstance().Send(kCharInfoDepartment, kCharInfoCommand, aucBody,
                                     sizeof(aucBody));
    return true;
}

// Answers true and records the request unless the same handle and opcode were recorded less than
// kRepeatGuardSpan ago. An entry made at time 10 blocks until just before 10 + span; at exactly
// that time the request passes. A refusal does not renew the entry's time, so steady repeats still
// get through once per span.
bool GameFrameWork::CheckRepeatRequest(float fTime, std::uint16_t usHandle,
                                       std::uint16_t usOpcode) {
    for (const RepeatEntry& kEntry : m_kRepeatGuard) {
        if (kEntry.m_usHandle == usHandle &&
            (kEntry.m_usOpcode & kDepartmentBits) == (usOpcode & kDepartmentBits) &&
            (kEntry.m_usOpcode & kCommandBits) == (usOpcode & kCommandBits) &&
            kEntry.m_fTime + kRepeatGuardSpan > fTime) {
            return false;
        }
    }
    m_kRepeatGuard.push_back(RepeatEntry{fTime, usHandle, usOpcode});
    return true;
}

// Drops the entries that can no longer block. CheckRepeatRequest only appends, so without this
// call the list and its scan keep growing.
void GameFrameWork::PruneRepeatGuard(float fTime) {
    std::erase_if(m_kRepeatGuard, [fTime](const RepeatEntry& kEntry) {
        return kEntry.m_fTime + kRepeatGuardSpan < fTime;
    });
}

void GameFrameWork::SendMoverMoveRequest() {
    KtNetManager::GetInstance().Send(kMoverDepartment, kMoverMoveCommand, nullptr, 0);
}

// The sound accompanies only a nonzero state; switching the state off is silent.
void GameFrameWork::SetPlayerState(std::uint8_t ucState, std::uint8_t ucValue) {
    if (g_PKMAINCHAR == nullptr) {
        return;
    }
    g_PKMAINCHAR->ChangeState(ucState != 0, ucValue);
    if (ucState != 0) {
        SoundManager::GetInstance().PlayInterfaceSound(g_kInventory.GetStore12FirstSoundName());
    }
}

// The flag goes straight to the action window and is not kept here, so a call made while that
// window is absent has no later effect.
void GameFrameWork::SetQuickSlotFlag(std::uint32_t uiFlag) {
    if (m_pkActionWin != nullptr) {
        m_pkActionWin->SetMiniHouseFilter(uiFlag != 0);
    }
}

bool GameFrameWork::SetBeginnerTipOption(std::uint8_t ucOn) {
    s_ucBeginnerTipOption = ucOn;
    return true;
}

// SetFocus moves the keyboard focus to the main window, which takes it away from whichever control
// of this thread held it.
void GameFrameWork::ReleaseChatFocus() {
    if (HWND hMain = KtGetMainWindow()) {
        SetFocus(hMain);
    }
}

std::uint8_t GetBeginnerTipOption() {
    return s_ucBeginnerTipOption;
}

bool WearsClassAura(std::uint8_t ucClassId) {
    return std::find(std::begin(kAuraClasses), std::end(kAuraClasses), ucClassId) !=
           std::end(kAuraClasses);
}

const char* GetClassAuraEffect(std::uint8_t ucLevel) {
    return ucLevel < kGreaterAuraLevel ? kClassAuraEffect : kGreaterClassAuraEffect;
}

// True says that the class wears the aura and the effect was asked for; what AddEffectOnChar
// answers is not passed on.
bool AttachClassAura(Char& kChar, std::uint8_t ucClassId, const char* pcEffect) {
    if (!WearsClassAura(ucClassId)) {
        return false;
    }
    EffectManager::AddEffectOnChar(nullptr, pcEffect, &kChar, kEffectAttachGround, GetFrameNow(),
                                   true, true, false, true);
    return true;
}

std::uint16_t GetOwnHandle() {
    return g_PKMAINCHAR != nullptr ? g_PKMAINCHAR->GetHandle() : Char::kNoHandle;
}

float GetFrameNow() {
    return GetFrameClock().m_fCurrent;
}

bool IsClassOfLine(std::uint8_t ucClassId, std::uint8_t ucLine) {
    return ucClassId != 0 && GetBaseClassId(ucClassId) == ucLine;
}

// With a maximum of 300, a value of 500 becomes 300 and 200 stays as it is. The player's own
// maximum comes from PlayerData, other characters' from their Char. On false the value is
// untouched.
bool LowerToMaxHP(std::uint16_t usHandle, std::uint32_t& ruiValue) {
    std::uint32_t uiMax = 0;
    if (g_PKMAINCHAR != nullptr && g_PKMAINCHAR->GetHandle() == usHandle) {
        uiMax = PlayerData::Get().GetMaxHP();
    } else if (const Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle)) {
        uiMax = pkChar->GetMaxHP();
    } else {
        return false;
    }
    // A maximum of zero is treated as not known; clamping to it would turn every value into 0.
    if (uiMax == 0) {
        return false;
    }
    ruiValue = std::min(ruiValue, uiMax);
    return true;
}

const std::uint8_t* GetMiniHouseObjAniRow(std::uint32_t uiIndex) {
    const MiniHouseObjAniHolder* pkHolder = MiniHouseObjAniHolder::Instance();
    return pkHolder != nullptr ? pkHolder->GetTable().GetRecord(uiIndex) : nullptr;
}

// A linear scan by the id in each row's first four bytes, not by row index; with duplicate ids the
// first row wins.
const std::uint8_t* FindWeaponAttrib(std::uint32_t uiId) {
    const WeaponAttribHolder* pkHolder = WeaponAttribHolder::Instance();
    if (pkHolder == nullptr) {
        return nullptr;
    }
    const DataTable& kTable = pkHolder->GetTable();
    for (std::uint32_t i = 0; i < kTable.GetRecordCount(); i++) {
        const std::uint8_t* pucRow = kTable.GetRecord(i);
        // The size test has to come before the load, so that a row shorter than four bytes is
        // skipped and not read past its end.
        if (pucRow != nullptr && kTable.GetRecordDataSize(i) >= sizeof(std::uint32_t) &&
            LittleEndian::LoadU32(pucRow) == uiId) {
            return pucRow;
        }
    }
    return nullptr;
}
