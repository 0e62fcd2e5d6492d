// The game framework's messages about the player's own character (department 4): money,
// parameters, the charged effects, the death menu's state, the zone changes handed to the
// zone-transfer framework, class changes, guild ids, the point counter, transformations, the
// glow look, the play guide's seen topics and the status window's passive-skill values. Each
// handler answers the whole body as consumed; the message table hands them only bodies that
// hold their fixed fields, and they read those through a bounded reader all the same.
//
// Still to come with their windows and stores: the revive menu (4/77's menu, item count,
// greyed inventory and tip), the mystery vault (4/212), the card collection (4/228, 4/231,
// 4/234) and the attendance calendar (4/237, 4/240, 4/242, 4/245, 4/246).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "platform/system/DebugOutput.h"

#include "client/characters/Char.h"
#include "client/characters/CharClass.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameAura.h"
#include "client/game/GameDispatch.h"
#include "client/game/GameFrameWork.h"
#include "client/services/BoundedReader.h"
#include "client/services/DisplayText.h"
#include "client/services/ListTrace.h"
#include "client/shell/ChargedEffectList.h"
#include "client/shell/KtFrameClock.h"
#include "client/windows/status/CastingBarWin.h"
#include "client/windows/status/CharInfoWin.h"
#include "client/windows/status/ChargedItemWin.h"
#include "client/windows/status/InventoryWin.h"
#include "client/world/effects/EffectManager.h"

namespace {

constexpr std::uint16_t kOwnCharDepartment = 4;
constexpr std::uint16_t kMapDepartment = 6;

constexpr std::uint16_t kMoneyCommand = 51;
constexpr std::uint16_t kParametersACommand = 52;
constexpr std::uint16_t kParametersBCommand = 53;
constexpr std::uint16_t kChargedListCommand = 74;
constexpr std::uint16_t kDeadMenuCommand = 77;
constexpr std::uint16_t kZoneChangeCommand = 79;
constexpr std::uint16_t kZoneChangeServerCommand = 80;
constexpr std::uint16_t kClassChangeCommand = 89;
constexpr std::uint16_t kOtherClassChangeCommand = 90;
constexpr std::uint16_t kGuildIdCommand = 110;
constexpr std::uint16_t kPointCounterCommand = 111;
constexpr std::uint16_t kAcademyIdCommand = 150;
constexpr std::uint16_t kTransformCommand = 175;
constexpr std::uint16_t kGlowStateCommand = 189;
constexpr std::uint16_t kOtherGlowCommand = 190;
constexpr std::uint16_t kGuideTopicsCommand = 217;
constexpr std::uint16_t kStatusListCommand = 223;
// The map department's two zone changes, handled as 4/79 and 4/80.
constexpr std::uint16_t kMapZoneChangeCommand = 9;
constexpr std::uint16_t kMapZoneChangeServerCommand = 10;

// The effect of a class change, over the look-at point by kLevelUpRise; a class change shows
// the lesser aura whatever the level.
constexpr const char* kLevelUpEffect = "SkillLevelUp";
constexpr float kLevelUpRise = 1.0f;

GameFrameWork::ZoneTransferHook g_pfnZoneTransfer = nullptr;

// The line of a list whose count the body does not hold: the command, the count and the
// entries applied.
constexpr const char kListCutTrace[] = "game message 4/%u lists %u entries, the body holds %u\n";

// ApplyParameters
//   4/52 and 4/53: each whole entry to value A (bA) or value B of the player record.
void ApplyParameters(std::uint16_t usCommand, std::uint32_t uiLength, const std::uint8_t* pucBody,
                     bool bA) {
    BoundedReader kBody(pucBody, uiLength);
    std::uint8_t ucCount = 0;
    if (!kBody.U8(ucCount)) {
        return;
    }
    PlayerData& kPlayer = PlayerData::Get();
    for (std::uint32_t ui = 0; ui < ucCount; ui++) {
        std::uint8_t aucEntry[PlayerData::kStatPairSize];
        if (!kBody.Bytes(aucEntry, sizeof(aucEntry))) {
            TraceListCut(kListCutTrace, static_cast<unsigned>(usCommand),
                         static_cast<unsigned>(ucCount), ui);
            return;
        }
        // PlayerData leaves an id above 27 alone.
        if (bA) {
            kPlayer.SetStatBase(aucEntry);
        } else {
            kPlayer.SetStatBonus(aucEntry);
        }
    }
}

// AddLevelUpEffect
//   "SkillLevelUp" over the character's look-at point.
void AddLevelUpEffect(const Char& kChar) {
    const NiPoint3& kAt = kChar.GetLookAtPositionRef();
    EffectManager::AddEffectAt(kLevelUpEffect, kAt.x, kAt.y + kLevelUpRise, kAt.z, 0.0f, 0.0f, 0.0f,
                               GetFrameClock().m_fCurrent, 1.0f);
}

// SetGuild
//   4/110 and 4/150: a known character's guild id and academy flag.
void SetGuild(std::uint32_t uiLength, const std::uint8_t* pucBody, std::uint8_t ucAcademy) {
    BoundedReader kBody(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    std::uint32_t uiGuildId = 0;
    if (!kBody.U16(usHandle) || !kBody.U32(uiGuildId)) {
        return;
    }
    Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle);
    if (pkChar == nullptr) {
        return;
    }
    pkChar->m_uiGuildId = uiGuildId;
    pkChar->m_ucAcademyRank = ucAcademy;
}

} // namespace

GameFrameWork::ZoneTransferHook GameFrameWork::SetZoneTransferHook(ZoneTransferHook pfnHook) {
    const ZoneTransferHook pfnPrevious = g_pfnZoneTransfer;
    g_pfnZoneTransfer = pfnHook;
    return pfnPrevious;
}

std::uint32_t GameFrameWork::OnCharMoney(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kBody(pucBody, uiLength);
    std::uint32_t uiLow = 0;
    std::uint32_t uiHigh = 0;
    if (!kBody.U32(uiLow) || !kBody.U32(uiHigh)) {
        return uiLength;
    }
    const std::uint64_t ullMoney = static_cast<std::uint64_t>(uiHigh) << 32 | uiLow;
    PlayerData::Get().SetMoney(static_cast<std::int64_t>(ullMoney));
    return uiLength;
}

std::uint32_t GameFrameWork::OnCharParametersA(std::uint32_t uiLength,
                                               const std::uint8_t* pucBody) {
    ApplyParameters(kParametersACommand, uiLength, pucBody, true);
    return uiLength;
}

std::uint32_t GameFrameWork::OnCharParametersB(std::uint32_t uiLength,
                                               const std::uint8_t* pucBody) {
    ApplyParameters(kParametersBCommand, uiLength, pucBody, false);
    return uiLength;
}

std::uint32_t GameFrameWork::OnCharChargedItemList(std::uint32_t uiLength,
                                                   const std::uint8_t* pucBody) {
    BoundedReader kBody(pucBody, uiLength);
    std::uint16_t usCount = 0;
    if (!kBody.U16(usCount)) {
        return uiLength;
    }
    ChargedEffectList& kList = ChargedEffectList::Get();
    kList.Clear();
    for (std::uint32_t ui = 0; ui < usCount; ui++) {
        std::uint8_t aucRecord[ChargedEffectRecord::kWireSize];
        if (!kBody.Bytes(aucRecord, sizeof(aucRecord))) {
            TraceListCut(kListCutTrace, static_cast<unsigned>(kChargedListCommand),
                         static_cast<unsigned>(usCount), ui);
            break;
        }
        kList.Add(aucRecord);
    }
    if (m_pkChargedItemWin != nullptr) {
        m_pkChargedItemWin->Refresh();
    }
    // The charged buff bar's pending refresh value is cleared once the bar gives a way to.
    return uiLength;
}

std::uint32_t GameFrameWork::OnCharDeadMenuOpen(std::uint32_t uiLength, const std::uint8_t*) {
    OutputDebugStringA(kDeadMenuTrace);
    // The revive menu (countdown, option, revival items) and the greyed inventory come with
    // the revive menu window.
    if (g_PKMAINCHAR != nullptr) {
        g_PKMAINCHAR->ClearAbStates(false);
    }
    SetActionState(0);
    // Beginner tip 12 comes with the tips.
    TriggerPlayGuide(kDeadMenuTopic);
    if (PlayerData::Get().GetLevel() <= kDeadMenuLowLevel) {
        AddSystemMessage(GetTextData2(kDeadMenuLowLevelText));
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnCharZoneChange(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kBody(pucBody, uiLength);
    std::uint8_t aucRecord[kSameServerRecordSize];
    if (!kBody.Bytes(aucRecord, sizeof(aucRecord))) {
        return uiLength;
    }
    // 1.
    std::memset(m_aucZoneChangeRecord, 0, sizeof(m_aucZoneChangeRecord));
    std::memcpy(m_aucZoneChangeRecord, aucRecord, sizeof(aucRecord));
    if (g_pfnZoneTransfer != nullptr) {
        g_pfnZoneTransfer(this, kSameServerStart, std::span<const std::uint8_t>(aucRecord));
    }
    // 2. The private store window, the minimap's icon lists, the two ranking windows and the
    // town portal list come with their windows.
    CloseWorldForZoneChange();
    // 3. The MiniHouse state's gamble house and house info window come with the houses.
    // 4.
    FinishZoneChange();
    return uiLength;
}

std::uint32_t GameFrameWork::OnCharZoneChangeServer(std::uint32_t uiLength,
                                                    const std::uint8_t* pucBody) {
    BoundedReader kBody(pucBody, uiLength);
    std::uint8_t aucRecord[kZoneChangeRecordSize];
    if (!kBody.Bytes(aucRecord, sizeof(aucRecord))) {
        return uiLength;
    }
    if (m_spZoneConnection != nullptr) {
        m_spZoneConnection->SetSending(false);
    }
    // 1. The record goes whole: a 16-character host keeps every character, and the
    // zone-transfer side copies it into 17 bytes with its terminator.
    std::memcpy(m_aucZoneChangeRecord, aucRecord, sizeof(aucRecord));
    if (g_pfnZoneTransfer != nullptr) {
        g_pfnZoneTransfer(this, kOtherServerStart, std::span<const std::uint8_t>(aucRecord));
    }
    // 2. The private store window comes with its window; the connection closes right after.
    if (m_spZoneConnection != nullptr) {
        m_spZoneConnection->Close();
    }
    CloseWorldForZoneChange();
    // 3. The gamble house comes with the houses.
    // 4.
    FinishZoneChange();
    return uiLength;
}

void GameFrameWork::CloseWorldForZoneChange() {
    if (m_pkCastingBarWin != nullptr) {
        m_pkCastingBarWin->ClearProgress();
    }
    SetActionState(0);
    if (g_PKMAINCHAR != nullptr && g_PKMAINCHAR->IsTransformed()) {
        g_PKMAINCHAR->RestoreFromTransform();
    }
    m_kMoveState.m_aucFlags[MoveState::kAutoRun] = 0;
    m_pkFollowChar = nullptr;
}

void GameFrameWork::FinishZoneChange() {
    // The guild object's six windows and the minimap's guild-quit panel come with the guild
    // windows.
    StoreWindowPositions();
    m_kCharQueryTimer.Start(GetFrameClock().m_fCurrent);
    m_bCharLookupBlocked = 0;
}

std::uint32_t GameFrameWork::OnCharClassChange(std::uint32_t uiLength,
                                               const std::uint8_t* pucBody) {
    BoundedReader kBody(pucBody, uiLength);
    std::uint8_t ucClassId = 0;
    if (!kBody.U8(ucClassId)) {
        return uiLength;
    }
    if (ucClassId == 0) {
        AddSystemMessage(GetTextData(kClassZeroText));
        return uiLength;
    }
    const char* pcClassName = GetClassName(ucClassId);
    MainChar* pkMain = g_PKMAINCHAR;
    if (pkMain != nullptr) {
        AddLevelUpEffect(*pkMain);
    }
    AddSystemMessageFormat(GetTextData(kClassChangeText), pcClassName);
    PlayerData::Get().SetClass(ucClassId);
    if (pkMain != nullptr) {
        pkMain->m_kLook.m_ucClass = ucClassId;
    }
    if (m_pkCharInfoWin != nullptr) {
        m_pkCharInfoWin->SetJobText(ucClassId);
    }
    // The player's aura is attached once, as on arrival.
    if (pkMain != nullptr && !pkMain->IsAuraAttached() &&
        AttachClassAura(*pkMain, ucClassId, kClassAuraEffect)) {
        pkMain->SetAuraAttached(true);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnOtherClassChange(std::uint32_t uiLength,
                                                const std::uint8_t* pucBody) {
    BoundedReader kBody(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    std::uint8_t ucClassId = 0;
    if (!kBody.U16(usHandle) || !kBody.U8(ucClassId)) {
        return uiLength;
    }
    if (g_PKMAINCHAR != nullptr && g_PKMAINCHAR->GetHandle() == usHandle) {
        PlayerData::Get().SetClass(ucClassId);
    }
    Char* pkChar = FindCharOrRequest(usHandle, kOwnCharDepartment, kOtherClassChangeCommand);
    if (pkChar == nullptr) {
        return uiLength;
    }
    AddLevelUpEffect(*pkChar);
    AddSystemMessageFormat(GetTextData(kOtherClassChangeText), pkChar->GetName(),
                           GetClassName(ucClassId));
    pkChar->m_kLook.m_ucClass = ucClassId;
    AttachClassAura(*pkChar, ucClassId, kClassAuraEffect);
    return uiLength;
}

std::uint32_t GameFrameWork::OnCharGuildId(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    SetGuild(uiLength, pucBody, 0);
    return uiLength;
}

std::uint32_t GameFrameWork::OnCharAcademyId(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    // The guild academy window's refresh (38/11 while it is shown) comes with its window.
    SetGuild(uiLength, pucBody, 1);
    return uiLength;
}

std::uint32_t GameFrameWork::OnCharPointCounter(std::uint32_t uiLength,
                                                const std::uint8_t* pucBody) {
    BoundedReader kBody(pucBody, uiLength);
    std::uint32_t uiValue = 0;
    if (kBody.U32(uiValue)) {
        PlayerData::Get().SetPoints(uiValue);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnCharTransform(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kBody(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    std::uint16_t usMobId = 0;
    std::uint16_t usReturnKind = 0;
    if (!kBody.U16(usHandle) || !kBody.U16(usMobId) || !kBody.U16(usReturnKind)) {
        return uiLength;
    }
    Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle);
    if (pkChar == nullptr) {
        return uiLength;
    }
    // The character's transformed state is its own: the look it carries answers it.
    if (usMobId >= kNoMonster) {
        if (usReturnKind == kUnmetamorphoseReturn) {
            pkChar->Unmetamorphose();
        } else {
            pkChar->ResumeIdle();
            pkChar->RestoreFromTransform();
        }
        return uiLength;
    }
    pkChar->Metamorphose(usMobId);
    if (g_PKMAINCHAR != nullptr && g_PKMAINCHAR->m_pTargetChar == pkChar) {
        ClearTarget();
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnCharGlowState(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kBody(pucBody, uiLength);
    std::uint16_t usCode = 0;
    std::uint8_t ucState = 0;
    if (!kBody.U16(usCode) || !kBody.U8(ucState)) {
        return uiLength;
    }
    if (usCode == kGlowRefusedCode) {
        AddSystemMessage(GetTextData2(kGlowRefusedText));
        return uiLength;
    }
    if (usCode != kGlowStateCode) {
        return uiLength;
    }
    if (g_PKMAINCHAR != nullptr) {
        g_PKMAINCHAR->m_kLook.SetGlowFlag(ucState != 0);
    }
    // The player's glow notice flag (kGlowOffText when the glow ends) and the inventory's glow
    // button come with the inventory window's glow state.
    if (m_pkInventoryWin != nullptr) {
        m_pkInventoryWin->RefreshLocks();
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnOtherGlowState(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kBody(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    std::uint8_t ucState = 0;
    if (!kBody.U16(usHandle) || !kBody.U8(ucState)) {
        return uiLength;
    }
    if (Char* pkChar = FindCharOrRequest(usHandle, kOwnCharDepartment, kOtherGlowCommand)) {
        pkChar->m_kLook.SetGlowFlag(ucState != 0);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnCharGuideTopics(std::uint32_t uiLength,
                                               const std::uint8_t* pucBody) {
    BoundedReader kBody(pucBody, uiLength);
    std::uint8_t ucCount = 0;
    if (!kBody.U8(ucCount)) {
        return uiLength;
    }
    ResetPlayGuideState();
    for (std::uint32_t ui = 0; ui < ucCount; ui++) {
        std::uint8_t ucTopic = 0;
        if (!kBody.U8(ucTopic)) {
            TraceListCut(kListCutTrace, static_cast<unsigned>(kGuideTopicsCommand),
                         static_cast<unsigned>(ucCount), ui);
            break;
        }
        if (ucTopic < kPlayGuideTopics) {
            m_kPlayGuideState[ucTopic] = ucTopic;
        }
    }
    SetPlayGuideListArrived(true);
    TriggerPlayGuide(0);
    return uiLength;
}

std::uint32_t GameFrameWork::OnCharStatusList(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    if (m_pkCharInfoWin != nullptr) {
        ApplyPassiveSkillMessage(*m_pkCharInfoWin, pucBody, uiLength);
    }
    return uiLength;
}

void RegisterOwnCharCases(GameDispatchTable& rkTable) {
    static constexpr GameDepartmentCase akCases[] = {
        {kOwnCharDepartment, kMoneyCommand, 8, &GameFrameWork::OnCharMoney},
        {kOwnCharDepartment, kParametersACommand, 1, &GameFrameWork::OnCharParametersA},
        {kOwnCharDepartment, kParametersBCommand, 1, &GameFrameWork::OnCharParametersB},
        {kOwnCharDepartment, kChargedListCommand, 2, &GameFrameWork::OnCharChargedItemList},
        {kOwnCharDepartment, kDeadMenuCommand, 2, &GameFrameWork::OnCharDeadMenuOpen},
        {kOwnCharDepartment, kZoneChangeCommand, GameFrameWork::kSameServerRecordSize,
         &GameFrameWork::OnCharZoneChange},
        {kOwnCharDepartment, kZoneChangeServerCommand, GameFrameWork::kZoneChangeRecordSize,
         &GameFrameWork::OnCharZoneChangeServer},
        {kOwnCharDepartment, kClassChangeCommand, 1, &GameFrameWork::OnCharClassChange},
        {kOwnCharDepartment, kOtherClassChangeCommand, 3, &GameFrameWork::OnOtherClassChange},
        {kOwnCharDepartment, kGuildIdCommand, 6, &GameFrameWork::OnCharGuildId},
        {kOwnCharDepartment, kPointCounterCommand, 4, &GameFrameWork::OnCharPointCounter},
        {kOwnCharDepartment, kAcademyIdCommand, 6, &GameFrameWork::OnCharAcademyId},
        {kOwnCharDepartment, kTransformCommand, 6, &GameFrameWork::OnCharTransform},
        {kOwnCharDepartment, kGlowStateCommand, 3, &GameFrameWork::OnCharGlowState},
        {kOwnCharDepartment, kOtherGlowCommand, 3, &GameFrameWork::OnOtherGlowState},
        {kOwnCharDepartment, kGuideTopicsCommand, 1, &GameFrameWork::OnCharGuideTopics},
        // The status window's reader checks the body itself.
        {kOwnCharDepartment, kStatusListCommand, 0, &GameFrameWork::OnCharStatusList},
        {kMapDepartment, kMapZoneChangeCommand, GameFrameWork::kSameServerRecordSize,
         &GameFrameWork::OnCharZoneChange},
        {kMapDepartment, kMapZoneChangeServerCommand, GameFrameWork::kZoneChangeRecordSize,
         &GameFrameWork::OnCharZoneChangeServer},
    };
    rkTable.AddHandlers(akCases);
}
