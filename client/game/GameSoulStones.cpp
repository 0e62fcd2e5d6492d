// The skill and soul-stone messages of departments 18 and 20 that need no skill store: the
// fixed texts, revivals, the skill moves of characters, and the soul-stone counts and uses.
// Each handler reads its fixed fields through the bounded reader and answers the whole body as
// consumed; a character the client does not hold skips the steps that need it.
//
// Still to come with the skill store and the skill windows: 18/4 (skill learned), 18/15 (skill
// reset), 18/16 (skill points), 18/20 (empower result), 18/33 (cooldown), 18/39 (skill
// removed) and 18/41 (the revive menu's mode 3).

#include <cstdint>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameDispatch.h"
#include "client/game/GameFrameWork.h"
#include "client/services/BoundedReader.h"
#include "client/services/DisplayText.h"
#include "client/shell/KtFrameClock.h"
#include "client/windows/status/ActionWin.h"
#include "client/world/effects/EffectManager.h"
#include "client/world/sound/SoundManager.h"
#include "engine/core/math/NiPoint3.h"

namespace {

constexpr std::uint16_t kSkillDepartment = 18;
constexpr std::uint16_t kSoulStoneDepartment = 20;

// The state of a character standing alive.
constexpr std::uint8_t kStateAlive = 1;

// AddLookAtEffect
//   The effect one unit above the character's look-at point, from now at scale 1.
void AddLookAtEffect(const Char& kChar, const char* pcName) {
    const NiPoint3& kAt = kChar.GetLookAtPositionRef();
    EffectManager::AddEffectAt(pcName, kAt.x, kAt.y + 1.0f, kAt.z, 0.0f, 0.0f, 0.0f,
                               GetFrameClock().m_fCurrent, 1.0f);
}

// AddRootEffect
//   The effect on the character's root node from now, once.
void AddRootEffect(Char& kChar, const char* pcName) {
    if (NiNode* pkRoot = kChar.GetRootNode()) {
        EffectManager::AddEffectOnNode(nullptr, pcName, pkRoot, GetFrameClock().m_fCurrent, false);
    }
}

// Revive
//   A character standing again with the HP and SP given, idle, under the revival effect.
void Revive(Char& kChar, std::uint32_t uiHP, std::uint32_t uiSP) {
    kChar.SetState(kStateAlive);
    kChar.SetHP(uiHP);
    kChar.SetSP(uiSP);
    // The dying flag the last hit set, so that the character plays its sequences again.
    kChar.m_bTransparent = 0;
    kChar.ResumeIdle();
    AddLookAtEffect(kChar, GameFrameWork::kRevivalEffect);
}

// ReadFirstU16
//   The u16 at the body's start (a handle or a count); false when the body is shorter.
bool ReadFirstU16(std::uint32_t uiLength, const std::uint8_t* pucBody, std::uint16_t& rusValue) {
    BoundedReader kReader(pucBody, uiLength);
    return kReader.U16(rusValue);
}

} // namespace

std::uint32_t GameFrameWork::OnSkillLearnFailed(std::uint32_t uiLength, const std::uint8_t*) {
    AddSystemMessage(GetTextData(kSkillLearnFailedText));
    return uiLength;
}

std::uint32_t GameFrameWork::OnSkillText14(std::uint32_t uiLength, const std::uint8_t*) {
    AddSystemMessage(GetTextData(kSkillText14));
    return uiLength;
}

std::uint32_t GameFrameWork::OnSkillResult35(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usIgnored = 0;
    std::uint16_t usCode = 0;
    if (kReader.U16(usIgnored) && kReader.U16(usCode) && usCode == kSkillResult35Code) {
        AddSystemMessageFormat(GetTextData(kSkillResult35Text));
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnPlayerRevived(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint32_t uiHP = 0;
    std::uint32_t uiSP = 0;
    if (!kReader.U32(uiHP) || !kReader.U32(uiSP)) {
        return uiLength;
    }
    // Hiding the revive menu comes with its window.
    if (g_PKMAINCHAR != nullptr) {
        Revive(*g_PKMAINCHAR, uiHP, uiSP);
    }
    PlayerData::Get().SetHP(uiHP);
    PlayerData::Get().SetSP(uiSP);
    return uiLength;
}

std::uint32_t GameFrameWork::OnOtherRevived(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    std::uint32_t uiHP = 0;
    std::uint32_t uiSP = 0;
    if (!kReader.U16(usHandle) || !kReader.U32(uiHP) || !kReader.U32(uiSP)) {
        return uiLength;
    }
    if (Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle)) {
        Revive(*pkChar, uiHP, uiSP);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnSkillMoveCaster(std::uint32_t uiLength,
                                               const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    std::uint32_t uiX = 0;
    std::uint32_t uiY = 0;
    std::uint16_t usValue = 0;
    if (!kReader.U16(usHandle) || !kReader.Skip(8) || !kReader.U32(uiX) || !kReader.U32(uiY) ||
        !kReader.U16(usValue)) {
        return uiLength;
    }
    if (Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle)) {
        pkChar->OnSkillMoveTarget(uiX, uiY, usValue);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnSkillMoveCasterFrom(std::uint32_t uiLength,
                                                   const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    std::uint32_t uiStartX = 0;
    std::uint32_t uiStartY = 0;
    std::uint32_t uiEndX = 0;
    std::uint32_t uiEndY = 0;
    std::uint16_t usValue = 0;
    if (!kReader.U16(usHandle) || !kReader.U32(uiStartX) || !kReader.U32(uiStartY) ||
        !kReader.U32(uiEndX) || !kReader.U32(uiEndY) || !kReader.Skip(1) || !kReader.U16(usValue)) {
        return uiLength;
    }
    if (Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle)) {
        // The coordinates are unsigned numbers: the difference is taken in floats.
        const NiPoint3 kDirection(static_cast<float>(uiEndX) - static_cast<float>(uiStartX),
                                  static_cast<float>(uiEndY) - static_cast<float>(uiStartY), 0.0f);
        pkChar->SetDirection(kDirection);
        pkChar->OnSkillMoveTarget(uiEndX, uiEndY, usValue);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnHPStoneCount(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    std::uint16_t usCount = 0;
    if (ReadFirstU16(uiLength, pucBody, usCount)) {
        PlayerData::Get().SetHPStoneCount(usCount);
        SoundManager::GetInstance().PlaySound(kStoneCountSound);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnSPStoneCount(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    std::uint16_t usCount = 0;
    if (ReadFirstU16(uiLength, pucBody, usCount)) {
        PlayerData::Get().SetSPStoneCount(usCount);
        SoundManager::GetInstance().PlaySound(kStoneCountSound);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnSoulStoneText5(std::uint32_t uiLength, const std::uint8_t*) {
    AddSystemMessage(GetTextData(kSoulStoneText5));
    return uiLength;
}

std::uint32_t GameFrameWork::OnSoulStoneText6(std::uint32_t uiLength, const std::uint8_t*) {
    AddSystemMessage(GetTextData(kSoulStoneText6));
    return uiLength;
}

std::uint32_t GameFrameWork::OnHPStoneUsed(std::uint32_t uiLength, const std::uint8_t*) {
    PlayerData& kPlayer = PlayerData::Get();
    if (kPlayer.GetHPStoneCount() != 0) {
        kPlayer.SetHPStoneCount(static_cast<std::uint16_t>(kPlayer.GetHPStoneCount() - 1));
    }
    SoundManager::GetInstance().PlaySound(kStoneUsedSound);
    // The status window's stone cooldown display comes with that window.
    if (g_PKMAINCHAR != nullptr) {
        AddRootEffect(*g_PKMAINCHAR, kHPStoneEffect);
    }
    // The quick-slot bars' stone slots come with the bars.
    if (m_pkActionWin != nullptr) {
        m_pkActionWin->StartHPStoneCooldown();
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnSPStoneUsed(std::uint32_t uiLength, const std::uint8_t*) {
    PlayerData& kPlayer = PlayerData::Get();
    if (kPlayer.GetSPStoneCount() != 0) {
        kPlayer.SetSPStoneCount(static_cast<std::uint16_t>(kPlayer.GetSPStoneCount() - 1));
    }
    SoundManager::GetInstance().PlaySound(kStoneUsedSound);
    // The status window's stone cooldown display comes with that window.
    if (g_PKMAINCHAR != nullptr) {
        AddRootEffect(*g_PKMAINCHAR, kSPStoneEffect);
    }
    // The quick-slot bars' stone slots come with the bars.
    if (m_pkActionWin != nullptr) {
        m_pkActionWin->StartSPStoneCooldown();
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnOtherHPStoneUsed(std::uint32_t uiLength,
                                                const std::uint8_t* pucBody) {
    std::uint16_t usHandle = 0;
    if (ReadFirstU16(uiLength, pucBody, usHandle)) {
        if (Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle)) {
            AddRootEffect(*pkChar, kHPStoneEffect);
        }
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnOtherSPStoneUsed(std::uint32_t uiLength,
                                                const std::uint8_t* pucBody) {
    std::uint16_t usHandle = 0;
    if (ReadFirstU16(uiLength, pucBody, usHandle)) {
        if (Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle)) {
            AddRootEffect(*pkChar, kSPStoneEffect);
        }
    }
    return uiLength;
}

void RegisterSoulStoneCases(GameDispatchTable& rkTable) {
    static constexpr GameDepartmentCase akCases[] = {
        {kSkillDepartment, 5, 0, &GameFrameWork::OnSkillLearnFailed},
        {kSkillDepartment, 14, 0, &GameFrameWork::OnSkillText14},
        {kSkillDepartment, 30, 8, &GameFrameWork::OnPlayerRevived},
        {kSkillDepartment, 31, 10, &GameFrameWork::OnOtherRevived},
        {kSkillDepartment, 35, 4, &GameFrameWork::OnSkillResult35},
        {kSkillDepartment, 40, 20, &GameFrameWork::OnSkillMoveCaster},
        {kSkillDepartment, 45, 21, &GameFrameWork::OnSkillMoveCasterFrom},
        {kSoulStoneDepartment, 3, 2, &GameFrameWork::OnHPStoneCount},
        {kSoulStoneDepartment, 4, 2, &GameFrameWork::OnSPStoneCount},
        {kSoulStoneDepartment, 5, 0, &GameFrameWork::OnSoulStoneText5},
        {kSoulStoneDepartment, 6, 0, &GameFrameWork::OnSoulStoneText6},
        {kSoulStoneDepartment, 8, 0, &GameFrameWork::OnHPStoneUsed},
        {kSoulStoneDepartment, 10, 0, &GameFrameWork::OnSPStoneUsed},
        {kSoulStoneDepartment, 11, 2, &GameFrameWork::OnOtherHPStoneUsed},
        {kSoulStoneDepartment, 12, 2, &GameFrameWork::OnOtherSPStoneUsed},
    };
    rkTable.AddHandlers(akCases);
}
