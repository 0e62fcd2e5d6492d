// Department 9's action messages: attacks and their hits, skill casts, skill hits with their
// damage lists, cast failures and aborts, deaths. Each handler turns its message into records on
// the acting character's battle queue: a cast is an action keyed by its cast index (open while
// unkeyed), a skill use a hit group, each hit a damage entry whose flag word the damage numbers
// read. The queue plays the sequence and shows each hit at its hit key, so a hit that arrives
// before its animation waits for it. The hit lists apply the entries their body holds and trace
// the rest; every handler answers the whole body as consumed.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "client/characters/BattleActionQueue.h"
#include "client/characters/Char.h"
#include "client/characters/CharClass.h"
#include "client/characters/CharManager.h"
#include "client/characters/Inventory.h"
#include "client/characters/LookRows.h"
#include "client/characters/MainChar.h"
#include "client/game/GameDispatch.h"
#include "client/game/GameFrameWork.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/BoundedReader.h"
#include "client/services/CheckedFormat.h"
#include "client/services/DisplayText.h"
#include "client/services/GameEvents.h"
#include "client/services/ListTrace.h"
#include "client/shell/KtFrameClock.h"
#include "client/windows/status/CastingBarWin.h"
#include "platform/system/DebugOutput.h"

namespace {

constexpr std::uint16_t kBatDepartment = 9;
// The trace of a hit list whose count runs past its body: department, command, the entries
// stated and those the body holds.
constexpr const char kEntriesBeyondBodyTrace[] =
    "game message %u/%u: %u entries stated, %u in the body\n";

// "ActiveSkill.brn": the internal name and the ground-indicator radius, which only area
// skills aimed at a ground point have.
constexpr std::size_t kSkillNameOffset = 2;
constexpr std::uint32_t kSkillGroundOffset = 255;
constexpr const char kRevivalSkill[] = "Revival01";

// The hit word: the damage bits, the kind field (bits 22-23) and the bit of a killing hit.
constexpr std::uint32_t kDamageMask = 0x0000FFFFu;
constexpr std::uint32_t kKindShift = 22;
constexpr std::uint32_t kKindPlayerTarget = 2;
constexpr std::uint32_t kKindOtherTarget = 3;
constexpr std::uint32_t kKillingBit = 0x80000000u;

// The sizes of the hit lists' fixed parts and of one entry.
constexpr std::size_t kOwnHitHead = 11;
constexpr std::size_t kOwnHitEntry = 14;
constexpr std::size_t kOtherHitHead = 13;
constexpr std::size_t kOtherHitEntry = 13;
constexpr std::size_t kCastHitHead = 5;
constexpr std::size_t kCastHitEntry = 14;

// The flag bit of an entry that uses up one unit of the equipped class-26 item.
constexpr std::uint8_t kConsumeBit = 0x80;
// 9/72's flag bit of an attack that uses one up.
constexpr std::uint8_t kAttackConsumeBit = 0x10;

// Bit n of a flag byte, as 0 or 1.
constexpr std::uint32_t Bit(std::uint8_t ucFlags, std::uint32_t uiBit) {
    return (static_cast<std::uint32_t>(ucFlags) >> uiBit) & 1u;
}

// ClampDamage
//   A negative damage shows as 0, a larger one keeps its low 16 bits.
std::uint32_t ClampDamage(std::int32_t iDamage) {
    return iDamage < 0 ? 0u : static_cast<std::uint32_t>(iDamage) & kDamageMask;
}

// KillingBit
//   Bit 31 of a hit after which the target has no HP.
std::uint32_t KillingBit(std::uint32_t uiHPAfter) {
    return uiHPAfter == 0 ? kKillingBit : 0u;
}

// SkillHitWord
//   The word of a hit of 9/57, 9/58 and 9/82 (ucSecond: 9/82's second flag byte, else 0).
std::uint32_t SkillHitWord(std::uint8_t ucFlags, std::uint8_t ucSecond, std::int32_t iDamage,
                           std::uint32_t uiKind, std::uint32_t uiHPAfter) {
    return ClampDamage(iDamage) | Bit(ucSecond, 1) << 20 | uiKind << kKindShift |
           Bit(ucFlags, 6) << 24 | Bit(ucFlags, 3) << 25 | (Bit(ucFlags, 0) ^ 1u) << 26 |
           Bit(ucFlags, 5) << 27 | Bit(ucFlags, 4) << 28 | Bit(ucFlags, 2) << 29 |
           Bit(ucFlags, 1) << 30 | KillingBit(uiHPAfter);
}

// OtherSkillHitWord
//   The word of a hit of 9/59: the damage only when the number shows.
std::uint32_t OtherSkillHitWord(std::uint8_t ucFlags, std::uint32_t uiDamage, bool bShow,
                                std::uint32_t uiHPAfter) {
    return (bShow ? uiDamage & kDamageMask : 0u) | kKindPlayerTarget << kKindShift |
           (Bit(ucFlags, 0) ^ 1u) << 26 | Bit(ucFlags, 3) << 27 | Bit(ucFlags, 2) << 28 |
           Bit(ucFlags, 1) << 29 | KillingBit(uiHPAfter);
}

// AttackHitWord / AttackNoDamageWord
//   The words of 9/72 and 9/73.
std::uint32_t AttackHitWord(std::uint8_t ucFlags, std::uint16_t usDamage, std::uint32_t uiHPAfter) {
    return usDamage | Bit(ucFlags, 7) << 20 | Bit(ucFlags, 1) << 24 | Bit(ucFlags, 3) << 25 |
           Bit(ucFlags, 6) << 28 | Bit(ucFlags, 2) << 29 | Bit(ucFlags, 0) << 30 |
           KillingBit(uiHPAfter);
}
std::uint32_t AttackNoDamageWord(std::uint8_t ucFlags, std::uint32_t uiHPAfter) {
    return Bit(ucFlags, 1) << 21 | Bit(ucFlags, 0) << 29 | KillingBit(uiHPAfter);
}

// SetDying
//   The character of the handle shows its death with its next hit and plays nothing else.
void SetDying(std::uint16_t usHandle) {
    if (Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle)) {
        pkChar->m_bTransparent = 1;
    }
}

// IsPlayerAttacker
//   A player character that is not the player (not an active monster or NPC).
bool IsPlayerAttacker(const Char& kChar) {
    return kChar.IsPlayer() && !kChar.IsMobActive() && !kChar.IsNpc();
}

// IsSkillNamed
//   Whether the skill's "ActiveSkill.brn" row has the internal name.
bool IsSkillNamed(std::uint16_t usSkillId, const char* pcName) {
    return RowTextIs(GetActiveSkillInfo(usSkillId), kSkillNameOffset, pcName);
}

// HasGroundTarget
//   Whether the skill's row exists and aims at a ground point.
bool HasGroundTarget(std::uint16_t usSkillId) {
    return RowU32Or(GetActiveSkillInfo(usSkillId), kSkillGroundOffset, 0) != 0;
}

// NewHitGroup
//   A skill-hit record of the skill with the extra value.
std::unique_ptr<BattleHitGroup> NewHitGroup(std::uint16_t usSkillId,
                                            std::uint16_t usExtra = BattleDamage::kNoExtra) {
    std::unique_ptr<BattleHitGroup> spGroup(new BattleHitGroup);
    spGroup->m_usSkillId = usSkillId;
    spGroup->m_usKey = usExtra;
    return spGroup;
}

// EntriesHeld
//   The entries of a list that fit the body after its head; the rest are traced.
std::uint32_t EntriesHeld(std::uint16_t usCommand, std::uint32_t uiLength, std::size_t uiHead,
                          std::size_t uiEntry, std::uint32_t uiStated) {
    const std::size_t uiFit = uiLength > uiHead ? (uiLength - uiHead) / uiEntry : 0;
    if (uiStated <= uiFit) {
        return uiStated;
    }
    TraceListCut(kEntriesBeyondBodyTrace, static_cast<unsigned>(kBatDepartment),
                 static_cast<unsigned>(usCommand), uiStated, static_cast<unsigned>(uiFit));
    return static_cast<std::uint32_t>(uiFit);
}

// AddNamedInfoMessage
//   An info line of the format filled with a character's name.
void AddNamedInfoMessage(GameFrameWork& rkFrameWork, const char* pcFormat, const char* pcName) {
    char acLine[GameFrameWork::kChatLineSize];
    FormatDisplayText(acLine, sizeof(acLine), pcFormat, pcName);
    rkFrameWork.AddInfoMessage(acLine);
}

// The millisecond clock of the frame.
std::uint32_t NowMs() {
    return static_cast<std::uint32_t>(GetFrameClock().m_fCurrent * 1000.0f);
}

} // namespace

// 9/57 -------------------------------------------------------------------------------------------

std::uint32_t GameFrameWork::OnBatOwnSkillHit(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usSkillId = 0;
    std::uint8_t ucCount = 0;
    std::uint32_t uiX = 0;
    std::uint32_t uiY = 0;
    kReader.U16(usSkillId);
    kReader.U8(ucCount);
    kReader.U32(uiX);
    kReader.U32(uiY);
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkPlayer == nullptr) {
        return uiLength;
    }
    if (m_pkCastingBarWin != nullptr) {
        m_pkCastingBarWin->Stop();
    }
    // The skill's cooldown (unless the player carries sub-kind 31) starts with the skill store.
    if (GetActiveSkillInfo(usSkillId) != nullptr && HasGroundTarget(usSkillId)) {
        m_auiGroundTarget[0] = uiX;
        m_auiGroundTarget[1] = uiY;
        pkPlayer->SetSkillSpot(uiX, uiY, true);
    }
    pkPlayer->ReleaseSkill(1);
    const bool bRevival = IsSkillNamed(usSkillId, kRevivalSkill);
    std::unique_ptr<BattleHitGroup> spGroup = NewHitGroup(usSkillId);
    const std::uint32_t uiHeld = EntriesHeld(57, uiLength, kOwnHitHead, kOwnHitEntry, ucCount);
    bool bConsumed = false;
    for (std::uint32_t ui = 0; ui < uiHeld; ui++) {
        std::uint16_t usTarget = 0;
        std::uint8_t ucFlags = 0;
        std::int32_t iDamage = 0;
        std::uint32_t uiHP = 0;
        std::uint16_t usHPSeq = 0;
        kReader.U16(usTarget);
        kReader.U8(ucFlags);
        kReader.Skip(1);
        kReader.I32(iDamage);
        kReader.U32(uiHP);
        kReader.U16(usHPSeq);
        if (!LowerToMaxHP(usTarget, uiHP)) {
            continue;
        }
        const std::uint32_t uiWord = SkillHitWord(ucFlags, 0, iDamage, kKindPlayerTarget, uiHP);
        if ((ucFlags & kConsumeBit) != 0 && !bConsumed) {
            g_kInventory.UseClass26Charge();
            bConsumed = true;
        }
        // A hit on the player while its skill tag is set resets the quick-slot bars' slots of
        // the tagged skill; that comes with the bars.
        if (uiHP == 0) {
            SetDying(usTarget);
        }
        BattleActionQueue::AddBattleDamage(spGroup->m_kDamage, uiWord, usTarget, usHPSeq, uiHP,
                                           bRevival ? 0 : 1, 0, BattleDamage::kNoExtra);
    }
    pkPlayer->AddHitGroup(std::move(spGroup));
    m_uiActionState = 0;
    return uiLength;
}

// 9/58 -------------------------------------------------------------------------------------------

std::uint32_t GameFrameWork::OnBatSkillHitOnPlayer(std::uint32_t uiLength,
                                                   const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usAttacker = 0;
    std::uint16_t usSkillId = 0;
    std::uint8_t ucFlags = 0;
    std::int32_t iDamage = 0;
    std::uint32_t uiHP = 0;
    std::uint16_t usHPSeq = 0;
    kReader.U16(usAttacker);
    kReader.U16(usSkillId);
    kReader.Skip(8);
    kReader.U8(ucFlags);
    kReader.Skip(1);
    kReader.I32(iDamage);
    kReader.U32(uiHP);
    kReader.U16(usHPSeq);
    if (usSkillId == kSkill4520) {
        AddInfoMessage(GetTextData2(kSkill4520Text2));
    }
    MainChar* pkPlayer = g_PKMAINCHAR;
    Char* pkAttacker = CharManager::GetInstance().FindByHandle(usAttacker);
    if (pkPlayer == nullptr || pkAttacker == nullptr || pkAttacker == pkPlayer) {
        return uiLength;
    }
    pkAttacker->ReleaseSkill(1);
    std::unique_ptr<BattleHitGroup> spGroup = NewHitGroup(usSkillId);
    const std::uint16_t usPlayer = pkPlayer->GetHandle();
    LowerToMaxHP(usPlayer, uiHP);
    const std::uint32_t uiWord = SkillHitWord(ucFlags, 0, iDamage, kKindOtherTarget, uiHP);
    const bool bRevival = IsSkillNamed(usSkillId, kRevivalSkill);
    // A hit on the player while its skill tag is set resets the quick-slot bars' slots of the
    // tagged skill; that comes with the bars.
    BattleActionQueue::AddBattleDamage(spGroup->m_kDamage, uiWord, usPlayer, usHPSeq, uiHP,
                                       bRevival ? 0 : 1, 0, BattleDamage::kNoExtra);
    const bool bFlagged = Bit(ucFlags, 0) != 0;
    if (uiHP == 0) {
        if (bFlagged && iDamage >= 1 && pkPlayer->m_bTransparent == 0 &&
            IsPlayerAttacker(*pkAttacker)) {
            NameNoticeEvent::Create(this, usPlayer, usAttacker);
        }
        pkPlayer->m_bTransparent = 1;
        if (pkPlayer->GetState() == Char::kStateDead && (uiWord & kKillingBit) == 0) {
            AddNamedInfoMessage(*this, GetTextData2(kKilledWhileDeadText2), pkAttacker->GetName());
        }
    } else if (bFlagged && IsPlayerAttacker(*pkAttacker)) {
        NotePlayerAttacker(usAttacker);
    }
    if (!bRevival) {
        pkAttacker->AddHitGroup(std::move(spGroup));
    }
    return uiLength;
}

void GameFrameWork::NotePlayerAttacker(std::uint16_t usHandle) {
    for (const AttackerEntry& kEntry : m_kAttackers) {
        if (kEntry.m_usHandle == usHandle) {
            return;
        }
    }
    m_kAttackers.push_back(AttackerEntry{usHandle, NowMs()});
    const Char* pkAttacker = CharManager::GetInstance().FindByHandle(usHandle);
    AddNamedInfoMessage(*this, GetTextData(kAttackerNoticeText),
                        pkAttacker != nullptr ? pkAttacker->GetName() : "");
}

// 9/59 -------------------------------------------------------------------------------------------

std::uint32_t GameFrameWork::OnBatOtherSkillHit(std::uint32_t uiLength,
                                                const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usCaster = 0;
    std::uint16_t usSkillId = 0;
    std::uint32_t uiX = 0;
    std::uint32_t uiY = 0;
    std::uint8_t ucCount = 0;
    kReader.U16(usCaster);
    kReader.U16(usSkillId);
    kReader.U32(uiX);
    kReader.U32(uiY);
    kReader.U8(ucCount);
    Char* pkCaster = CharManager::GetInstance().FindByHandle(usCaster);
    if (pkCaster == nullptr) {
        return uiLength;
    }
    if (HasGroundTarget(usSkillId)) {
        pkCaster->SetSkillSpot(uiX, uiY, true);
    }
    pkCaster->ReleaseSkill(1);
    const bool bRevival = IsSkillNamed(usSkillId, kRevivalSkill);
    std::unique_ptr<BattleHitGroup> spGroup = NewHitGroup(usSkillId);
    const std::uint16_t usPlayer = GetOwnHandle();
    const std::uint32_t uiHeld = EntriesHeld(59, uiLength, kOtherHitHead, kOtherHitEntry, ucCount);
    for (std::uint32_t ui = 0; ui < uiHeld; ui++) {
        std::uint16_t usTarget = 0;
        std::uint32_t uiHP = 0;
        std::uint32_t uiDamage = 0;
        std::uint8_t ucFlags = 0;
        std::uint16_t usHPSeq = 0;
        kReader.U16(usTarget);
        kReader.U32(uiHP);
        kReader.U32(uiDamage);
        kReader.U8(ucFlags);
        kReader.U16(usHPSeq);
        // The player's own hits come in 9/58.
        if (usTarget == usPlayer) {
            continue;
        }
        const bool bShow = Bit(ucFlags, 4) != 0 && !bRevival;
        if (!LowerToMaxHP(usTarget, uiHP)) {
            continue;
        }
        BattleActionQueue::AddBattleDamage(
            spGroup->m_kDamage, OtherSkillHitWord(ucFlags, uiDamage, bShow, uiHP), usTarget,
            usHPSeq, uiHP, bShow ? 1 : 0, 0, BattleDamage::kNoExtra);
        if (uiHP == 0) {
            SetDying(usTarget);
        }
    }
    if (!spGroup->m_kDamage.empty() && !bRevival) {
        pkCaster->AddHitGroup(std::move(spGroup));
    }
    return uiLength;
}

// 9/82 -------------------------------------------------------------------------------------------

std::uint32_t GameFrameWork::On_NC_BAT_SKILLBASH_HIT_DAMAGE_CMD(std::uint32_t uiLength,
                                                                const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usIndex = 0;
    std::uint16_t usCaster = 0;
    std::uint8_t ucCount = 0;
    kReader.U16(usIndex);
    kReader.U16(usCaster);
    kReader.U8(ucCount);
    char acLine[80];
    std::snprintf(acLine, sizeof(acLine), "On_NC_BAT_SKILLBASH_HIT_DAMAGE_CMD : Inx = %d\n",
                  static_cast<int>(usIndex));
    OutputDebugStringA(acLine);
    Char* pkCaster = CharManager::GetInstance().FindByHandle(usCaster);
    if (pkCaster == nullptr || ucCount == 0) {
        return uiLength;
    }
    BattleDamageList* pkCast = pkCaster->FindActionDamage(usIndex);
    const bool bCasterIsPlayer = pkCaster == g_PKMAINCHAR;
    const std::uint16_t usPlayer = GetOwnHandle();
    const std::uint32_t uiHeld = EntriesHeld(82, uiLength, kCastHitHead, kCastHitEntry, ucCount);
    bool bConsumed = false;
    for (std::uint32_t ui = 0; ui < uiHeld; ui++) {
        std::uint16_t usTarget = 0;
        std::uint8_t ucFlags = 0;
        std::uint8_t ucSecond = 0;
        std::int32_t iDamage = 0;
        std::uint32_t uiHP = 0;
        std::uint16_t usHPSeq = 0;
        kReader.U16(usTarget);
        kReader.U8(ucFlags);
        kReader.U8(ucSecond);
        kReader.I32(iDamage);
        kReader.U32(uiHP);
        kReader.U16(usHPSeq);
        const bool bTargetIsPlayer = usTarget == usPlayer;
        const std::uint32_t uiWord =
            SkillHitWord(ucFlags, ucSecond, iDamage,
                         bTargetIsPlayer ? kKindPlayerTarget : kKindOtherTarget, uiHP);
        // A hit on the player while its skill tag is set resets the quick-slot bars' slots of
        // the tagged skill; that comes with the bars.
        if ((ucFlags & kConsumeBit) != 0 && bCasterIsPlayer && !bConsumed) {
            g_kInventory.UseClass26Charge();
            bConsumed = true;
        }
        if (uiHP == 0 || Bit(ucSecond, 0) != 0) {
            OutputDebugStringA("AOn_NC_BAT_SKILLBASH_HIT_DAMAGE_CMD == target dead\n");
            SetDying(usTarget);
        }
        if (pkCast != nullptr) {
            std::uint8_t ucShow = 0;
            std::uint16_t usLast = BattleDamage::kNoExtra;
            if (bCasterIsPlayer) {
                ucShow = 1;
                usLast = 1;
            } else if (bTargetIsPlayer) {
                ucShow = 1;
            }
            BattleActionQueue::AddBattleDamage(*pkCast, uiWord, usTarget, usHPSeq, uiHP, ucShow, 0,
                                               usLast);
            continue;
        }
        BattleDamageList kNow;
        BattleActionQueue::AddBattleDamage(kNow, uiWord, usTarget, usHPSeq, uiHP,
                                           bCasterIsPlayer || bTargetIsPlayer ? 1 : 0, 0,
                                           BattleDamage::kNoExtra);
        BattleActionQueue::ApplyBattleDamages(kNow, pkCaster, false);
    }
    return uiLength;
}

// 9/71 -------------------------------------------------------------------------------------------

std::uint32_t GameFrameWork::OnBatCastStart(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usCaster = 0;
    std::uint16_t usTarget = 0;
    std::uint8_t ucAction = 0;
    std::uint16_t usCastMs = 0;
    std::uint8_t ucHitKey = 0;
    std::uint8_t ucIndex = 0;
    kReader.U16(usCaster);
    kReader.U16(usTarget);
    kReader.U8(ucAction);
    kReader.U16(usCastMs);
    kReader.U8(ucHitKey);
    kReader.U8(ucIndex);
    // An attack on the player cancels a running exit countdown; that comes with the exit
    // countdown panel.
    Char* pkCaster = CharManager::GetInstance().FindByHandle(usCaster);
    if (pkCaster == nullptr) {
        return uiLength;
    }
    const float fNow = GetFrameClock().m_fCurrent;
    const float fCastTime = static_cast<float>(usCastMs) * 0.001f;
    const std::uint32_t uiRanged = pkCaster->HasRangedAttack() ? 1 : 0;
    const auto AddPlaceholder = [&](BattleAction& rkAction) {
        BattleActionQueue::AddBattleDamage(rkAction.m_kDamage, BattleDamage::kPlaceholder, usTarget,
                                           BattleDamage::kNoHPSeqPlaceholder, 0, 0, uiRanged,
                                           ucHitKey);
    };
    const bool bPlayer = pkCaster == g_PKMAINCHAR;
    if (bPlayer) {
        if (BattleAction* pkOpen = pkCaster->FirstUnkeyedAction()) {
            pkOpen->m_usKey = ucIndex;
            pkOpen->m_fDuration = fCastTime;
            pkOpen->m_fStartTime = fNow;
            AddPlaceholder(*pkOpen);
            return uiLength;
        }
    }
    std::unique_ptr<BattleAction> spAction(new BattleAction);
    // The cast pose is the action code as the server sends it; the archer line always uses
    // pose 1.
    spAction->m_ucAttackPose = GetBaseClassId(pkCaster->GetClassId()) == 11 ? 1 : ucAction;
    spAction->m_fDuration = fCastTime;
    spAction->m_fStartTime = fNow;
    spAction->m_usKey = ucIndex;
    AddPlaceholder(*spAction);
    pkCaster->PushAction(std::move(spAction));
    if (bPlayer) {
        TriggerPlayGuide(kFirstCastGuideTopic);
    }
    return uiLength;
}

// 9/72 and 9/73 ----------------------------------------------------------------------------------

std::uint32_t GameFrameWork::OnBatAttackHit(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usAttacker = 0;
    std::uint16_t usTarget = 0;
    std::uint8_t ucFlags = 0;
    std::uint16_t usDamage = 0;
    std::uint32_t uiHP = 0;
    std::uint16_t usHPSeq = 0;
    std::uint8_t ucA = 0;
    std::uint8_t ucB = 0;
    kReader.U16(usAttacker);
    kReader.U16(usTarget);
    kReader.U8(ucFlags);
    kReader.U16(usDamage);
    kReader.U32(uiHP);
    kReader.U16(usHPSeq);
    kReader.U8(ucA);
    kReader.U8(ucB);
    // An attack on the player cancels a running exit countdown; that comes with the exit
    // countdown panel.
    Char* pkAttacker = CharManager::GetInstance().FindByHandle(usAttacker);
    if (pkAttacker == nullptr) {
        return uiLength;
    }
    const bool bByPlayer = pkAttacker == g_PKMAINCHAR;
    if (bByPlayer && (ucFlags & kAttackConsumeBit) != 0) {
        g_kInventory.UseClass26Charge();
    }
    pkAttacker->AddHit(ucB, ucA, AttackHitWord(ucFlags, usDamage, uiHP), usTarget, usHPSeq, uiHP,
                       1);
    if (uiHP == 0) {
        SetDying(usTarget);
        if (bByPlayer && m_ucKillCount < kKillGuideCount) {
            m_ucKillCount++;
            if (m_ucKillCount == kKillGuideCount) {
                TriggerPlayGuide(kKillGuideTopic);
                m_ucKillCount = kKillGuideShown;
            }
        }
    }
    // A hit on the player while its skill tag is set resets the quick-slot bars' slots of the
    // tagged skill; that comes with the bars.
    return uiLength;
}

std::uint32_t GameFrameWork::OnBatAttackNoDamage(std::uint32_t uiLength,
                                                 const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usAttacker = 0;
    std::uint16_t usTarget = 0;
    std::uint8_t ucFlags = 0;
    std::uint32_t uiHP = 0;
    std::uint16_t usHPSeq = 0;
    std::uint8_t ucA = 0;
    std::uint8_t ucB = 0;
    kReader.U16(usAttacker);
    kReader.U16(usTarget);
    kReader.U8(ucFlags);
    kReader.U32(uiHP);
    kReader.U16(usHPSeq);
    kReader.U8(ucA);
    kReader.U8(ucB);
    Char* pkAttacker = CharManager::GetInstance().FindByHandle(usAttacker);
    if (pkAttacker == nullptr) {
        return uiLength;
    }
    pkAttacker->AddHit(ucB, ucA, AttackNoDamageWord(ucFlags, uiHP), usTarget, usHPSeq, uiHP, 0);
    if (uiHP == 0) {
        SetDying(usTarget);
    }
    return uiLength;
}

// 9/74 -------------------------------------------------------------------------------------------

std::uint32_t GameFrameWork::OnBatDeath(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usDead = 0;
    std::uint16_t usKiller = 0;
    kReader.U16(usDead);
    kReader.U16(usKiller);
    Char* pkDead = CharManager::GetInstance().FindByHandle(usDead);
    if (pkDead == nullptr) {
        return uiLength;
    }
    Char* pkKiller = CharManager::GetInstance().FindByHandle(usKiller);
    if (pkKiller == nullptr) {
        pkDead->Die();
        return uiLength;
    }
    constexpr std::uint32_t kDeathFamily = 500000;
    const bool bShowsDeath =
        pkDead->m_bTransparent != 0 && pkDead->IsInSequenceFamily(kDeathFamily) == 1;
    if (!bShowsDeath && pkKiller->ConvertToKillingHit(usDead)) {
        pkDead->Die();
    }
    // The player's kill of a hostile character shows beginner tip 8 when it is pending; that
    // comes with the beginner tips.
    return uiLength;
}

// Registration -----------------------------------------------------------------------------------

void RegisterBattleHitsCases(GameDispatchTable& rkTable) {
    const GameHandlerCase kCases[] = {
        {52, 2, &GameFrameWork::On_NC_BAT_SKILLBASH_CAST_FAIL_ACK},
        {54, 6, &GameFrameWork::OnBatSkillCastOnChar},
        {56, 2, &GameFrameWork::On_NC_BAT_SOMEONESKILLBASH_CASTCUT_CMD},
        {57, 11, &GameFrameWork::OnBatOwnSkillHit},
        {58, 24, &GameFrameWork::OnBatSkillHitOnPlayer},
        {59, 13, &GameFrameWork::OnBatOtherSkillHit},
        {61, 2, &GameFrameWork::OnBatActionCancel},
        {63, 2, &GameFrameWork::OnBatTargetByServer},
        {66, 6, &GameFrameWork::OnBatSkillCastOnChar2},
        {67, 12, &GameFrameWork::OnBatSkillCastOnPoint},
        {69, 0, &GameFrameWork::On_NC_BAT_SKILLBASH_CASTABORT_ACK},
        {71, 9, &GameFrameWork::OnBatCastStart},
        {72, 15, &GameFrameWork::OnBatAttackHit},
        {73, 13, &GameFrameWork::OnBatAttackNoDamage},
        {74, 4, &GameFrameWork::OnBatDeath},
        {77, 2, &GameFrameWork::OnBatActivateByServer},
        {78, 6, &GameFrameWork::OnBatOwnSkillDone},
        {79, 8, &GameFrameWork::OnBatOtherSkillOnCharDone},
        {80, 12, &GameFrameWork::OnBatOwnSkillOnPointDone},
        {81, 14, &GameFrameWork::OnBatOtherSkillOnPointDone},
        {82, 5, &GameFrameWork::On_NC_BAT_SKILLBASH_HIT_DAMAGE_CMD},
        {85, 2, &GameFrameWork::OnBatResultText},
        {86, 2, &GameFrameWork::OnBatSkillUseEnd},
        {87, 6, &GameFrameWork::OnBatSkillCastDone},
        {92, 2, &GameFrameWork::OnBatToggleSkillOn},
        {93, 2, &GameFrameWork::OnBatToggleSkillOff},
        {94, 8, &GameFrameWork::OnBatSkillProjectile},
    };
    rkTable.AddHandlers(kBatDepartment, kCases);
}
