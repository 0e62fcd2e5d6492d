// Department 9's skill-use messages: other characters starting skills on characters and points,
// skills that complete without a hit list, the player's cast failures, cuts and aborts, action
// cancels, finished casts, toggled skills, skill projectiles, server targeting and result
// texts. Every handler answers the whole body as consumed.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "client/characters/BattleActionQueue.h"
#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/LookRows.h"
#include "client/characters/MainChar.h"
#include "client/game/GameFrameWork.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/BoundedReader.h"
#include "client/services/DataTableHolders.h"
#include "client/services/DisplayText.h"
#include "client/shell/KtFrameClock.h"
#include "client/windows/status/CastingBarWin.h"
#include "client/world/effects/EffectManager.h"
#include "platform/system/DebugOutput.h"

namespace {

constexpr std::uint16_t kBatDepartment = 9;
// The one skill-use mode a character shows.
constexpr std::uint32_t kShownMode = 1;
// The framework's cast states of the player's own cast.
constexpr std::uint32_t kCastRequested = 2;
constexpr std::uint32_t kCastRunning = 3;
// The attack family, during which a cancelled character returns to idle.
constexpr std::uint32_t kAttackFamily = 300000;
// The handle from which 9/63 and 9/77 name no character.
constexpr std::uint16_t kNoHandle = 0xFFFF;

// "ActiveSkillView.brn": the flight speed, the projectile's two effect names and its hit point.
constexpr std::uint32_t kViewSpeedOffset = 191;
constexpr std::uint32_t kViewEffectNameOffset = 195;
constexpr std::uint32_t kViewSecondNameOffset = 291;
constexpr std::uint32_t kViewNameSize = 32;
constexpr std::uint32_t kViewHitPointOffset = 323;

// The cast failures' texts: the code, the table (1 or 2) and the text; any other code shows
// the general text.
struct CodeText {
    std::uint16_t usCode;
    std::uint8_t ucTable;
    std::uint32_t uiText;
};
constexpr CodeText kCastFailures[] = {
    {4032, 1, 0x17380921}, {4033, 1, 0x2594457D}, {4034, 1, 0x258B4C7B}, {4035, 1, 0x233D0568},
    {4036, 1, 0xCD4D0A1D}, {4037, 1, 0x1C4C0977}, {4038, 1, 0x1E3D0573}, {4039, 1, 0xC9E9C6D8},
    {4040, 1, 0xD4F5BC24}, {4041, 1, 0x84F8B9D8}, {4042, 1, 0xCD490130}, {4043, 1, 0x277C607E},
    {4044, 1, 0x7EFDAFD8}, {4045, 1, 0xD5FA042C}, {4046, 1, 0xD0F2FE09}, {4047, 1, 0x82ACBABB},
    {4048, 2, 0xCF4DF136}, {4052, 2, 0x0B4B3476}, {4055, 2, 0xD05E2A2C},
};

// The result codes of 9/85 that show a text (second table).
constexpr std::uint16_t kResult7281 = 7281;
constexpr std::uint16_t kResult7282 = 7282;

// ReadU16s
//   The body's leading u16 fields into the values, in order (the least body holds them).
template <std::size_t N>
void ReadU16s(std::uint32_t uiLength, const std::uint8_t* pucBody, std::uint16_t (&ausValue)[N]) {
    BoundedReader kReader(pucBody, uiLength);
    for (std::uint16_t& rusValue : ausValue) {
        rusValue = 0;
        kReader.U16(rusValue);
    }
}

// EndSkillUse
//   The character's running skill use ends (bStop: the character stops moving as well).
void EndSkillUse(Char& rkChar, bool bStop) {
    rkChar.CancelSkill(bStop);
}

// ResetQueue
//   The character's battle queue cleared without showing anything.
void ResetQueue(Char& rkChar) {
    rkChar.ClearActions();
    rkChar.ClearHitGroups();
}

// IsInActionSequence
//   Whether the character plays the sequence of its current action.
bool IsInActionSequence(const Char& kChar) {
    return kChar.GetCurrentSequence(true, nullptr, nullptr) == kChar.m_uiActionSequence;
}

// PushSkillDone
//   A skill use that completes without a hit list: an empty record with the extra value.
void PushSkillDone(Char& rkCaster, std::uint16_t usSkillId, std::uint16_t usExtra) {
    std::unique_ptr<BattleHitGroup> spGroup(new BattleHitGroup);
    spGroup->m_usSkillId = usSkillId;
    spGroup->m_usKey = usExtra;
    rkCaster.AddHitGroup(std::move(spGroup));
}

} // namespace

// 9/52, 9/56, 9/69: the player's cast fails, a cast is cut, the player's cast is aborted -------

std::uint32_t GameFrameWork::On_NC_BAT_SKILLBASH_CAST_FAIL_ACK(std::uint32_t uiLength,
                                                               const std::uint8_t* pucBody) {
    std::uint16_t ausField[1];
    ReadU16s(uiLength, pucBody, ausField);
    m_uiActionState = 0;
    if (m_pkCastingBarWin != nullptr) {
        m_pkCastingBarWin->ClearProgress();
    }
    OutputDebugStringA("On_NC_BAT_SKILLBASH_CAST_FAIL_ACK\n");
    if (g_PKMAINCHAR != nullptr && g_PKMAINCHAR->IsUsingSkill()) {
        EndSkillUse(*g_PKMAINCHAR, false);
    }
    const char* pcText = GetTextData(kCastFailedText);
    for (const CodeText& kCode : kCastFailures) {
        if (kCode.usCode == ausField[0]) {
            pcText = kCode.ucTable == 2 ? GetTextData2(kCode.uiText) : GetTextData(kCode.uiText);
            break;
        }
    }
    AddSystemMessage(pcText);
    return uiLength;
}

std::uint32_t GameFrameWork::On_NC_BAT_SOMEONESKILLBASH_CASTCUT_CMD(std::uint32_t uiLength,
                                                                    const std::uint8_t* pucBody) {
    std::uint16_t ausField[1];
    ReadU16s(uiLength, pucBody, ausField);
    Char* pkChar = CharManager::GetInstance().FindByHandle(ausField[0]);
    if (pkChar == nullptr) {
        return uiLength;
    }
    if (pkChar->IsCasting()) {
        EndSkillUse(*pkChar, true);
    }
    if (pkChar == g_PKMAINCHAR &&
        (m_uiActionState == kCastRequested || m_uiActionState == kCastRunning)) {
        m_uiActionState = 0;
        if (m_pkCastingBarWin != nullptr) {
            m_pkCastingBarWin->ClearProgress();
        }
        pkChar->Flush();
        EndSkillUse(*pkChar, false);
        pkChar->ResumeIdle();
        OutputDebugStringA("On_NC_BAT_SOMEONESKILLBASH_CASTCUT_CMD\n");
    }
    return uiLength;
}

std::uint32_t GameFrameWork::On_NC_BAT_SKILLBASH_CASTABORT_ACK(std::uint32_t uiLength,
                                                               const std::uint8_t*) {
    m_bCastCancelled = 0;
    OutputDebugStringA("On_NC_BAT_SKILLBASH_CASTABORT_ACK\n");
    if (g_PKMAINCHAR != nullptr) {
        g_PKMAINCHAR->Flush();
        EndSkillUse(*g_PKMAINCHAR, false);
    }
    return uiLength;
}

// 9/54, 9/66, 9/67: another character starts a skill ------------------------------------------

std::uint32_t GameFrameWork::OnBatSkillCastOnChar(std::uint32_t uiLength,
                                                  const std::uint8_t* pucBody) {
    std::uint16_t ausField[3];
    ReadU16s(uiLength, pucBody, ausField);
    Char* pkCaster = FindCharOrRequest(ausField[1], kBatDepartment, 54);
    Char* pkTarget = FindCharOrRequest(ausField[2], kBatDepartment, 54);
    if (pkCaster != nullptr && pkCaster != g_PKMAINCHAR) {
        // The look-at node follows the camera distance with the character's look-at update.
        pkCaster->UseSkillOnChar(pkTarget, kShownMode, ausField[0]);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnBatSkillCastOnChar2(std::uint32_t uiLength,
                                                   const std::uint8_t* pucBody) {
    std::uint16_t ausField[3];
    ReadU16s(uiLength, pucBody, ausField);
    Char* pkCaster = FindCharOrRequest(ausField[1], kBatDepartment, 66);
    Char* pkTarget = FindCharOrRequest(ausField[2], kBatDepartment, 66);
    if (pkCaster != nullptr && pkTarget != nullptr && pkCaster != g_PKMAINCHAR) {
        // The look-at node follows the camera distance with the character's look-at update.
        pkCaster->UseSkillOnChar(pkTarget, kShownMode, ausField[0]);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnBatSkillCastOnPoint(std::uint32_t uiLength,
                                                   const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usSkillId = 0;
    std::uint16_t usCaster = 0;
    std::uint32_t uiX = 0;
    std::uint32_t uiY = 0;
    kReader.U16(usSkillId);
    kReader.U16(usCaster);
    kReader.U32(uiX);
    kReader.U32(uiY);
    Char* pkCaster = FindCharOrRequest(usCaster, kBatDepartment, 67);
    if (pkCaster != nullptr && pkCaster != g_PKMAINCHAR) {
        pkCaster->SetSkillSpot(uiX, uiY, true);
        // The look-at node follows the camera distance with the character's look-at update.
        pkCaster->UseSkillOnPoint(uiX, uiY, kShownMode, usSkillId);
    }
    return uiLength;
}

// 9/78 to 9/81: skills that complete without a hit list ---------------------------------------

std::uint32_t GameFrameWork::OnBatOwnSkillDone(std::uint32_t uiLength,
                                               const std::uint8_t* pucBody) {
    std::uint16_t ausField[3];
    ReadU16s(uiLength, pucBody, ausField);
    if (GetActiveSkillInfo(ausField[0]) != nullptr && g_PKMAINCHAR != nullptr) {
        PushSkillDone(*g_PKMAINCHAR, ausField[0], ausField[2]);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnBatOtherSkillOnCharDone(std::uint32_t uiLength,
                                                       const std::uint8_t* pucBody) {
    std::uint16_t ausField[4];
    ReadU16s(uiLength, pucBody, ausField);
    Char* pkCaster = CharManager::GetInstance().FindByHandle(ausField[0]);
    if (GetActiveSkillInfo(ausField[1]) == nullptr || pkCaster == nullptr) {
        return uiLength;
    }
    if (pkCaster != g_PKMAINCHAR) {
        pkCaster->UseSkillOnChar(CharManager::GetInstance().FindByHandle(ausField[2]), kShownMode,
                                 ausField[1]);
    }
    PushSkillDone(*pkCaster, ausField[1], ausField[3]);
    return uiLength;
}

std::uint32_t GameFrameWork::OnBatOwnSkillOnPointDone(std::uint32_t uiLength,
                                                      const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usSkillId = 0;
    std::uint32_t uiX = 0;
    std::uint32_t uiY = 0;
    std::uint16_t usExtra = 0;
    kReader.U16(usSkillId);
    kReader.U32(uiX);
    kReader.U32(uiY);
    kReader.U16(usExtra);
    if (GetActiveSkillInfo(usSkillId) == nullptr || g_PKMAINCHAR == nullptr) {
        return uiLength;
    }
    m_auiGroundTarget[0] = uiX;
    m_auiGroundTarget[1] = uiY;
    g_PKMAINCHAR->SetSkillSpot(uiX, uiY, true);
    PushSkillDone(*g_PKMAINCHAR, usSkillId, usExtra);
    return uiLength;
}

std::uint32_t GameFrameWork::OnBatOtherSkillOnPointDone(std::uint32_t uiLength,
                                                        const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usCaster = 0;
    std::uint16_t usSkillId = 0;
    std::uint32_t uiX = 0;
    std::uint32_t uiY = 0;
    std::uint16_t usExtra = 0;
    kReader.U16(usCaster);
    kReader.U16(usSkillId);
    kReader.U32(uiX);
    kReader.U32(uiY);
    kReader.U16(usExtra);
    Char* pkCaster = CharManager::GetInstance().FindByHandle(usCaster);
    if (GetActiveSkillInfo(usSkillId) == nullptr || pkCaster == nullptr) {
        return uiLength;
    }
    if (pkCaster != g_PKMAINCHAR) {
        pkCaster->UseSkillOnPoint(uiX, uiY, kShownMode, usSkillId);
    }
    pkCaster->SetSkillSpot(uiX, uiY, true);
    PushSkillDone(*pkCaster, usSkillId, usExtra);
    return uiLength;
}

// 9/61, 9/86, 9/87: cancels, ends and finished casts -------------------------------------------

std::uint32_t GameFrameWork::OnBatActionCancel(std::uint32_t uiLength,
                                               const std::uint8_t* pucBody) {
    std::uint16_t ausField[1];
    ReadU16s(uiLength, pucBody, ausField);
    Char* pkChar = CharManager::GetInstance().FindByHandle(ausField[0]);
    if (pkChar == nullptr) {
        return uiLength;
    }
    ResetQueue(*pkChar);
    if (pkChar->IsPlayer()) {
        pkChar->ApplyDeferredWeapon();
    }
    if (pkChar->IsInSequenceFamily(kAttackFamily) == 1) {
        pkChar->ResumeIdle();
    } else if (pkChar->GetActionState() != 0 && !IsInActionSequence(*pkChar) &&
               pkChar->IsUsingSkill()) {
        EndSkillUse(*pkChar, true);
        pkChar->Flush();
        ResetQueue(*pkChar);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnBatSkillUseEnd(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    std::uint16_t ausField[1];
    ReadU16s(uiLength, pucBody, ausField);
    Char* pkChar = CharManager::GetInstance().FindByHandle(ausField[0]);
    if (pkChar != nullptr && pkChar->IsUsingSkill()) {
        EndSkillUse(*pkChar, false);
        pkChar->Flush();
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnBatSkillCastDone(std::uint32_t uiLength,
                                                const std::uint8_t* pucBody) {
    std::uint16_t ausField[3];
    ReadU16s(uiLength, pucBody, ausField);
    Char* pkCaster = CharManager::GetInstance().FindByHandle(ausField[1]);
    if (pkCaster == nullptr) {
        return uiLength;
    }
    if (pkCaster != g_PKMAINCHAR) {
        pkCaster->ReleaseSkill(1);
        return uiLength;
    }
    if (m_pkCastingBarWin != nullptr) {
        m_pkCastingBarWin->Stop();
    }
    pkCaster->ReleaseSkill(1);
    m_uiActionState = 0;
    // Unless the player carries sub-kind 31 or no skill is named: a "GroundStrike" becomes the
    // player's skill tag, and the skill's cooldown starts unless a quick-slot bar lists it as
    // active; those come with the quick-slot bars and the skill store.
    return uiLength;
}

// 9/92, 9/93: toggled skills --------------------------------------------------------------------

std::uint32_t GameFrameWork::OnBatToggleSkillOn(std::uint32_t uiLength, const std::uint8_t*) {
    // Each of the ten quick-slot bars lists the skill as active; that comes with the bars.
    return uiLength;
}

std::uint32_t GameFrameWork::OnBatToggleSkillOff(std::uint32_t uiLength, const std::uint8_t*) {
    // Each bar drops the skill from its active list and its cooldown starts; that comes with
    // the bars and the skill store.
    return uiLength;
}

// 9/94: a skill projectile ----------------------------------------------------------------------

std::uint32_t GameFrameWork::OnBatSkillProjectile(std::uint32_t uiLength,
                                                  const std::uint8_t* pucBody) {
    std::uint16_t ausField[4];
    ReadU16s(uiLength, pucBody, ausField);
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkPlayer != nullptr && pkPlayer->FindActionDamage(ausField[0]) != nullptr) {
        return uiLength;
    }
    const ActiveSkillViewHolder* pkHolder = ActiveSkillViewHolder::Instance();
    const std::uint8_t* pucView = pkHolder != nullptr ? pkHolder->FindById(ausField[1]) : nullptr;
    Char* pkCaster = CharManager::GetInstance().FindByHandle(ausField[2]);
    Char* pkTarget = CharManager::GetInstance().FindByHandle(ausField[3]);
    if (pucView == nullptr || pkCaster == nullptr || pkTarget == nullptr) {
        return uiLength;
    }
    char acEffect[kViewNameSize + 1] = {};
    char acSecond[kViewNameSize + 1] = {};
    RowText(pucView, kViewEffectNameOffset, kViewNameSize, acEffect, sizeof(acEffect));
    RowText(pucView, kViewSecondNameOffset, kViewNameSize, acSecond, sizeof(acSecond));
    EffectManager::LaunchProjectile(
        acEffect, acSecond, pkCaster, pkTarget, GetFrameClock().m_fCurrent,
        static_cast<float>(RowU32Or(pucView, kViewSpeedOffset, 0)), nullptr,
        RowU32Or(pucView, kViewHitPointOffset, 0), ausField[1] != 0);
    m_bProjectileFlag = 1;
    m_usProjectileSkill = ausField[1];
    return uiLength;
}

// 9/63, 9/77: the server targets or activates a character --------------------------------------

std::uint32_t GameFrameWork::OnBatTargetByServer(std::uint32_t uiLength,
                                                 const std::uint8_t* pucBody) {
    std::uint16_t ausField[1];
    ReadU16s(uiLength, pucBody, ausField);
    if (ausField[0] < kNoHandle) {
        if (Char* pkChar = CharManager::GetInstance().FindByHandle(ausField[0])) {
            TargetChar(pkChar);
        }
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnBatActivateByServer(std::uint32_t uiLength,
                                                   const std::uint8_t* pucBody) {
    std::uint16_t ausField[1];
    ReadU16s(uiLength, pucBody, ausField);
    if (ausField[0] >= kNoHandle) {
        if (g_PKMAINCHAR != nullptr) {
            g_PKMAINCHAR->SelectTarget(nullptr);
        }
        return uiLength;
    }
    if (Char* pkChar = CharManager::GetInstance().FindByHandle(ausField[0])) {
        OnActivateChar(pkChar);
    }
    return uiLength;
}

// 9/85: a result text ---------------------------------------------------------------------------

std::uint32_t GameFrameWork::OnBatResultText(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    std::uint16_t ausField[1];
    ReadU16s(uiLength, pucBody, ausField);
    if (ausField[0] == kResult7281) {
        AddSystemMessage(GetTextData2(kResult7281Text2));
    } else if (ausField[0] == kResult7282) {
        AddSystemMessage(GetTextData2(kResult7282Text2));
    }
    return uiLength;
}
