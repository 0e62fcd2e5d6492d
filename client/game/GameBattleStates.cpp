// The second half of the battle department: the target frames, the player's HP, SP and
// experience, the level-ups (deferred game events), abnormal states set, cleared and ticking
// on characters, a few counters kept in the player record and the kill announcements. Each
// handler reads its fields through a bounded reader and answers the whole body as consumed.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "client/characters/AbStateRows.h"
#include "client/characters/BriefRecords.h"
#include "client/characters/Char.h"
#include "client/characters/CharEffectHooks.h"
#include "client/characters/CharManager.h"
#include "client/characters/LookRows.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameAura.h"
#include "client/game/GameDispatch.h"
#include "client/game/GameFrameWork.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/BoundedReader.h"
#include "client/services/ChatSink.h"
#include "client/services/DisplayText.h"
#include "client/services/GameEvents.h"
#include "client/services/Name12.h"
#include "client/world/effects/BlindOverlay.h"
#include "client/world/effects/DamageNumbers.h"
#include "engine/core/math/NiColor.h"
#include "platform/system/DebugOutput.h"

namespace {

constexpr std::uint16_t kBatDepartment = 9;

// The event category of the stat-change lines, which goes to the system messages as well.
constexpr std::uint32_t kChatCategoryStatChange = 28;

// 9/2: the two kinds and the trace of a target of the target that is gone.
constexpr std::uint8_t kTargetKind = 0;
constexpr std::uint8_t kTargetOfTargetKind = 1;
constexpr std::uint16_t kNoHandle = 0xFFFF;
constexpr const char kTotInvalidTrace[] = "TOT Invalid_handle\n";

// 9/14: the play-guide topic of the player's HP at half or less.
constexpr std::uint32_t kLowHPTopic = 18;
// 9/17: the line of an experience loss.
constexpr std::uint32_t kExpLossText = 0xAB03F4E8;

// 9/12 and 9/13: the greater aura on reaching its level, attached at the ground through the
// characters' effect hooks.
constexpr std::uint32_t kAuraAttach = 1;
// The level at which an automatic route ends, and the play-guide topic of a new level.
constexpr std::uint8_t kRouteEndLevel = 61;
struct LevelTopic {
    std::uint8_t ucLevel;
    std::uint32_t uiTopic;
};
constexpr LevelTopic kLevelTopics[] = {{2, 10}, {3, 5}, {4, 66}, {20, 77}};

// A state message's duration with none given, in seconds.
constexpr float kNoDuration = -3.0f;
constexpr std::uint32_t kNoDurationMs = 0xFFFFFFFF;

// "AbState.brn": the view row's id at 0, the name at 2 (the DamageEffect name), the key at 34,
// the message kind, the second kind value and the effect flag byte after it, the SubAbState
// name at 212.
constexpr std::uint32_t kStateViewIdOffset = 0;
constexpr std::uint32_t kStateMessageKindOffset = 38;
constexpr std::uint32_t kStateSecondKindOffset = 42;
constexpr std::uint32_t kStateEffectFlagOffset = 46;
// The message kinds: end texts, start texts, and the kinds that stop the movement aids.
constexpr std::uint32_t kEndKind1 = 1;
constexpr std::uint32_t kEndKind2 = 2;
constexpr std::uint32_t kStartKind3 = 3;
constexpr std::uint32_t kStartKind5 = 5;
constexpr std::uint32_t kStopKind6 = 6;
constexpr std::uint32_t kStopKind7 = 7;
constexpr std::uint32_t kStopKind8 = 8;
constexpr std::uint32_t kStartTexts[3] = {0x4EFACDCB, 0x6808C3CC, 0x0A653383};
constexpr std::uint32_t kEndTexts[2] = {0xE5493047, 0x2D582C7D};
// The chat-hiding state and its line (second table).
constexpr std::uint32_t kChatHideKey = 337;
constexpr std::uint32_t kChatHideText2 = 0x4F19C4B8;
// The states of the screen overlay.
constexpr std::uint32_t kOverlayKeys[] = {76, 370, 414};
constexpr float kOverlayNoRowMs = 0.01f;
constexpr float kOverlayFadeShare = 0.75f;
// The states whose model another character hides on "Qld", shown again when they end.
constexpr const char kHidingMap[] = "Qld";
constexpr std::uint32_t kQldHideKeys[] = {459, 460};
// The states that show no damage number and no shake.
constexpr std::uint16_t kSilentStates[] = {14, 339, 493};
// The sequence a gather object plays at HP 0.
constexpr std::uint32_t kGatherCollapseSequence = 300;
// 9/60: the state key of a tick without a state.
constexpr std::uint16_t kNoStateKey = 0xFFFF;
// 9/90: the bytes of one target entry.
constexpr std::size_t kAreaEntrySize = 12;

// "DamageEffect.brn": the phases, and the ActionEffectInfo key of a row. "ActionEffectInfo.brn":
// the model name and the attach point name.
constexpr std::uint8_t kStartPhase = 0;
constexpr std::uint8_t kHitPhase = 1;
constexpr std::uint32_t kDamageEffectInfoOffset = 0;
constexpr std::uint32_t kEffectModelOffset = 4;
constexpr std::uint32_t kEffectAttachOffset = 36;
constexpr std::uint32_t kEffectNameSize = 32;
// "AbStateView.brn": the attach kind of the view effect.
constexpr std::uint32_t kViewEffectAttachOffset = 430;

// "MobKillAnnounceText.brn": the text after the key, and the colour of the announce.
constexpr std::uint32_t kAnnounceTextOffset = 4;
constexpr std::uint32_t kAnnounceTextSize = 128;
constexpr std::uint32_t kKillAnnounceColour = 50;

// Contains
//   Whether the value is one of the list's.
template <class T, std::size_t N, class U>
bool Contains(const T (&aList)[N], U value) {
    for (const T& kItem : aList) {
        if (kItem == value) {
            return true;
        }
    }
    return false;
}

// FindStateRow
//   The AbState row of the message's key (its low 16 bits); null without one.
const std::uint8_t* FindStateRow(std::uint32_t uiKey) {
    return FindAbStateByKey(static_cast<std::uint16_t>(uiKey & 0xFFFF));
}

// FindStateViewRow
//   The AbStateView row the state row names; null without either.
const std::uint8_t* FindStateViewRow(const std::uint8_t* pucState) {
    std::uint16_t usView = 0;
    return RowU16(pucState, kStateViewIdOffset, usView) ? GetAbStateViewInfo(usView) : nullptr;
}

std::uint32_t StateMessageKind(const std::uint8_t* pucState) {
    return RowU32Or(pucState, kStateMessageKindOffset, 0);
}

// AttachKindOf
//   The attach kind of an attach point name: "Ground" 1, "Chest" 2, "HairLink" 3, else 0.
std::uint32_t AttachKindOf(const char* pcName) {
    const std::string_view kName(pcName);
    if (kName == "Ground") {
        return 1;
    }
    if (kName == "Chest") {
        return 2;
    }
    return kName == "HairLink" ? 3 : 0;
}

// StartStateEffect
//   The state's DamageEffect of the phase on the character: the ActionEffectInfo row's model at
//   its attach point. Nothing without a character, a row or a model.
void StartStateEffect(Char* pkChar, const std::uint8_t* pucState, std::uint8_t ucPhase) {
    char acName[kAbStateNameSize + 1] = {};
    if (pkChar == nullptr || !ReadAbStateRowName(pucState, kAbStateNameOffset, acName) ||
        IsAbStateNameNone(acName)) {
        return;
    }
    std::uint16_t usInfo = 0;
    if (!RowU16(FindDamageEffect(acName, ucPhase), kDamageEffectInfoOffset, usInfo)) {
        return;
    }
    const std::uint8_t* pucInfo = FindActionEffectInfo(usInfo);
    char acModel[kEffectNameSize + 1] = {};
    char acAttach[kEffectNameSize + 1] = {};
    if (!RowText(pucInfo, kEffectModelOffset, kEffectNameSize, acModel, sizeof(acModel)) ||
        IsAbStateNameNone(acModel)) {
        return;
    }
    RowText(pucInfo, kEffectAttachOffset, kEffectNameSize, acAttach, sizeof(acAttach));
    GetCharEffectHooks().AddEffectOnCharAt(acModel, pkChar, AttachKindOf(acAttach), GetFrameNow());
}

// StartViewEffect
//   The state's view effect (not "-") on the character with the view row's attach kind.
void StartViewEffect(Char* pkChar, const std::uint8_t* pucState) {
    const std::uint8_t* pucView = FindStateViewRow(pucState);
    char acEffect[kAbStateNameSize + 1] = {};
    if (!ReadAbStateRowName(pucView, kAbStateViewEffectOffset, acEffect) ||
        IsAbStateNameNone(acEffect)) {
        return;
    }
    GetCharEffectHooks().AddEffectOnCharAt(
        acEffect, pkChar, RowU32Or(pucView, kViewEffectAttachOffset, 0), GetFrameNow());
}

// SubStateSeconds
//   The overlay's time: the linked SubAbState row's duration (0.01 without one) in seconds.
float SubStateSeconds(const std::uint8_t* pucState) {
    char acName[kAbStateNameSize + 1] = {};
    std::uint32_t uiMs = 0;
    if (ReadAbStateRowName(pucState, kAbStateSubStateNameOffset, acName) &&
        !IsAbStateNameNone(acName) &&
        RowU32(FindSubAbStateByName(acName), kSubAbStateDurationOffset, uiMs)) {
        return static_cast<float>(uiMs) * 0.001f;
    }
    return kOverlayNoRowMs * 0.001f;
}

// ReadStateMessage
//   9/39 and 9/40: u16 handle, u32 key.
bool ReadStateMessage(std::uint32_t uiLength, const std::uint8_t* pucBody, std::uint16_t& rusHandle,
                      std::uint32_t& ruiKey) {
    BoundedReader kReader(pucBody, uiLength);
    return kReader.U16(rusHandle) && kReader.U32(ruiKey);
}

// ReadPlayerStateMessage
//   9/41 and 9/42: u32 key, u32 duration in ms into seconds.
bool ReadPlayerStateMessage(std::uint32_t uiLength, const std::uint8_t* pucBody,
                            std::uint32_t& ruiKey, float& rfSeconds) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint32_t uiMs = 0;
    if (!kReader.U32(ruiKey) || !kReader.U32(uiMs)) {
        return false;
    }
    rfSeconds = uiMs == kNoDurationMs ? kNoDuration : static_cast<float>(uiMs) * 0.001f;
    return true;
}

} // namespace

bool GameFrameWork::SetPendingAbStateBit(const Char* pkChar, std::uint32_t uiKey) {
    PlayerBriefInfo* pkRecord = CharManager::GetInstance().FindPendingRecord(pkChar);
    if (pkRecord == nullptr) {
        return false;
    }
    if (uiKey < kAbStateCount) {
        pkRecord->aucAbStates[uiKey / 8] |= static_cast<std::uint8_t>(1u << (uiKey % 8));
    }
    return true;
}

void GameFrameWork::AddLine(std::uint32_t uiCategory, const char* pcText, std::uint32_t) {
    if (uiCategory == kChatCategoryNotice) {
        AddInfoMessage(pcText);
        return;
    }
    // Categories 24 and 28, and any other, so that no event line is lost.
    static_assert(kChatCategorySystem == 24 && kChatCategoryStatChange == 28);
    AddSystemMessage(pcText);
}

std::uint32_t GameFrameWork::OnBatTargetInfo(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint8_t ucKind = 0;
    std::uint16_t usHandle = 0;
    std::uint32_t uiHP = 0;
    std::uint32_t uiMaxHP = 0;
    std::uint32_t uiSP = 0;
    std::uint32_t uiMaxSP = 0;
    std::uint8_t ucLevel = 0;
    std::uint16_t usSequence = 0;
    if (!kReader.U8(ucKind) || !kReader.U16(usHandle) || !kReader.U32(uiHP) ||
        !kReader.U32(uiMaxHP) || !kReader.U32(uiSP) || !kReader.U32(uiMaxSP) ||
        !kReader.U8(ucLevel) || !kReader.U16(usSequence)) {
        return uiLength;
    }
    // 1. The target of the target is gone.
    if (usHandle == kNoHandle) {
        if (ucKind == kTargetOfTargetKind) {
            // Hiding the target-of-target window comes with the window.
            m_usTargetOfTarget = kNoTargetOfTarget;
            OutputDebugStringA(kTotInvalidTrace);
        }
        return uiLength;
    }
    Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle);
    if (pkChar == nullptr) {
        return uiLength;
    }
    if (ucKind == kTargetKind) {
        // 2. The target's vitals and the selection; the target window's level and name label
        //    come with the window.
        pkChar->ApplyHPUpdate(usSequence, uiHP);
        pkChar->SetMaxHP(uiMaxHP);
        pkChar->SetSP(uiSP);
        pkChar->SetMaxSP(uiMaxSP);
        m_usTargetOfTarget = kNoTargetOfTarget;
        if (g_PKMAINCHAR != nullptr) {
            g_PKMAINCHAR->SelectTarget(pkChar);
        }
    } else if (ucKind == kTargetOfTargetKind) {
        // 3. The second gauge; the target-of-target window's level and showing come with it.
        pkChar->ApplyGauge4Update(usSequence, uiHP);
        pkChar->SetGauge4Max(uiMaxHP);
        m_usTargetOfTarget = usHandle;
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnBatExpGain(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    // The event shows the gain once the defeated monster's HP has reached 0.
    ExpEvent::Create(this, pucBody, uiLength);
    return uiLength;
}

std::uint32_t GameFrameWork::OnBatLevelUp(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    if (uiLength < LevelUpEvent::kPayloadSize) {
        return uiLength;
    }
    const std::uint8_t ucLevel = pucBody[0];
    // 1. The level, its effect and the stat lines follow in the event, the whole body with it.
    LevelUpEvent::Create(this, pucBody, uiLength);
    // 2. The aura of the classes that wear it.
    if (ucLevel == kGreaterAuraLevel && g_PKMAINCHAR != nullptr &&
        WearsClassAura(g_PKMAINCHAR->GetClassId())) {
        GetCharEffectHooks().AddEffectOnCharAt(kGreaterClassAuraEffect, g_PKMAINCHAR, kAuraAttach,
                                               GetFrameNow());
    }
    // 3. The mystery vault's level and request come with the mystery vault window.
    // 4. The quest refresh and the quest news window's level come with the quest store.
    // 5. The automatic route ends at 61.
    if (PlayerData::Get().GetLevel() == kRouteEndLevel) {
        CancelAutoRoute();
    }
    // 6. The guild war notice at 20 comes with its window.
    // 7. Beginner tips 3 (level 2) and 9 (level 5) come with the tip table.
    // 8. The play-guide topic of the level.
    for (const LevelTopic& kTopic : kLevelTopics) {
        if (kTopic.ucLevel == ucLevel) {
            TriggerPlayGuide(kTopic.uiTopic);
        }
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnBatOtherLevelUp(std::uint32_t uiLength,
                                               const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    if (!kReader.U16(usHandle)) {
        return uiLength;
    }
    OtherLevelUpEvent::Create(this, pucBody, uiLength);
    // Only the player's own level is kept on this side; another character's aura waits for
    // its level in the character records.
    Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle);
    if (pkChar != nullptr && pkChar == g_PKMAINCHAR &&
        PlayerData::Get().GetLevel() == kGreaterAuraLevel && WearsClassAura(pkChar->GetClassId())) {
        GetCharEffectHooks().AddEffectOnCharAt(kGreaterClassAuraEffect, pkChar, kAuraAttach,
                                               GetFrameNow());
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnBatPlayerHP(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint32_t uiHP = 0;
    std::uint16_t usSequence = 0;
    if (!kReader.U32(uiHP) || !kReader.U16(usSequence) || g_PKMAINCHAR == nullptr) {
        return uiLength;
    }
    MainChar* pkPlayer = g_PKMAINCHAR;
    const std::uint32_t uiOld = pkPlayer->GetHP();
    pkPlayer->ApplyHPUpdate(usSequence, uiHP);
    PlayerData::Get().SetHP(pkPlayer->GetHP());
    if (uiOld > 0 && pkPlayer->GetHP() == 0) {
        pkPlayer->Die();
    }
    if (pkPlayer->GetHP() <= pkPlayer->GetMaxHP() / 2) {
        TriggerPlayGuide(kLowHPTopic);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnBatPlayerSP(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint32_t uiSP = 0;
    if (!kReader.U32(uiSP)) {
        return uiLength;
    }
    PlayerData::Get().SetSP(uiSP);
    if (g_PKMAINCHAR != nullptr) {
        g_PKMAINCHAR->SetSP(uiSP);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnBatCmd16(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint32_t uiValue = 0;
    kReader.U32(uiValue);
    return uiLength;
}

std::uint32_t GameFrameWork::OnBatExpLoss(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint32_t uiAmount = 0;
    if (!kReader.U32(uiAmount)) {
        return uiLength;
    }
    AddSystemMessageFormat(GetTextData(kExpLossText), uiAmount);
    PlayerData::Get().SubExp(uiAmount);
    return uiLength;
}

std::uint32_t GameFrameWork::OnBatAbStateSet(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    std::uint16_t usHandle = 0;
    std::uint32_t uiKey = 0;
    if (!ReadStateMessage(uiLength, pucBody, usHandle, uiKey)) {
        return uiLength;
    }
    Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle);
    if (pkChar == nullptr || SetPendingAbStateBit(pkChar, uiKey)) {
        return uiLength;
    }
    const bool bAdded =
        pkChar->BeginAbStateAction(static_cast<std::uint16_t>(uiKey), kNoDuration, 0);
    if (pkChar == g_PKMAINCHAR && bAdded) {
        ShowAbStateStartText(uiKey, FindStateRow(uiKey));
    }
    return uiLength;
}

void GameFrameWork::ShowAbStateStartText(std::uint32_t uiKey, const std::uint8_t* pucState) {
    if (pucState == nullptr) {
        return;
    }
    const std::uint32_t uiKind = StateMessageKind(pucState);
    if (uiKind >= kStartKind3 && uiKind <= kStartKind5) {
        AddSystemMessage(GetTextData(kStartTexts[uiKind - kStartKind3]));
    }
    if (uiKey == kChatHideKey) {
        AddSystemMessage(GetTextData2(kChatHideText2));
    }
}

void GameFrameWork::StopMovementAids() {
    m_kMoveState.m_aucFlags[MoveState::kAutoRun] = 0;
    FollowChar(nullptr, false, GetFrameNow());
}

std::uint32_t GameFrameWork::OnBatAbStateClear(std::uint32_t uiLength,
                                               const std::uint8_t* pucBody) {
    std::uint16_t usHandle = 0;
    std::uint32_t uiKey = 0;
    if (!ReadStateMessage(uiLength, pucBody, usHandle, uiKey)) {
        return uiLength;
    }
    Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle);
    if (pkChar == nullptr || CharManager::GetInstance().FindPendingRecord(pkChar) != nullptr) {
        return uiLength;
    }
    pkChar->EndAbStateAction(static_cast<std::uint16_t>(uiKey));
    if (pkChar != g_PKMAINCHAR) {
        if (Contains(kQldHideKeys, uiKey) &&
            PlayerData::Get().GetMapName().Equals(Name12(kHidingMap)) &&
            pkChar->GetRootNode() != nullptr) {
            pkChar->GetRootNode()->SetAppCulled(false);
        }
        return uiLength;
    }
    const std::uint32_t uiKind = StateMessageKind(FindStateRow(uiKey));
    if (uiKind == kEndKind1 || uiKind == kEndKind2) {
        AddSystemMessage(GetTextData(kEndTexts[uiKind - kEndKind1]));
    }
    if (Contains(kOverlayKeys, uiKey) && m_spBlindEffect != nullptr) {
        // Nothing left to run: the next update takes the overlay down.
        m_spBlindEffect->Start(0.0f, 0.0f);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnBatPlayerAbStateSet(std::uint32_t uiLength,
                                                   const std::uint8_t* pucBody) {
    std::uint32_t uiKey = 0;
    float fSeconds = 0.0f;
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (!ReadPlayerStateMessage(uiLength, pucBody, uiKey, fSeconds) || pkPlayer == nullptr) {
        return uiLength;
    }
    // 1. The state and what its row says of it.
    const std::uint8_t* pucState = FindStateRow(uiKey);
    if (pkPlayer->BeginAbStateAction(static_cast<std::uint16_t>(uiKey), fSeconds, 0) &&
        pucState != nullptr) {
        if (SetPendingAbStateBit(pkPlayer, uiKey)) {
            return uiLength;
        }
        ShowAbStateStartText(uiKey, pucState);
        const std::uint32_t uiKind = StateMessageKind(pucState);
        if (uiKind == kStopKind6 || uiKind == kStopKind7 ||
            RowU32Or(pucState, kStateSecondKindOffset, 0) == kStopKind8) {
            StopMovementAids();
            CancelAutoRoute();
        }
    }
    // 2. A held or blocked player does not run on.
    if (pkPlayer->GetAbEffect19Count() != 0 || pkPlayer->GetAbEffect38Count() > 0) {
        StopMovementAids();
    }
    // 3. The screen overlay of the state.
    if (Contains(kOverlayKeys, uiKey) && m_spBlindEffect != nullptr) {
        const float fDuration = SubStateSeconds(pucState);
        m_spBlindEffect->Start(fDuration, fDuration * kOverlayFadeShare);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnBatPlayerAbStateAdd(std::uint32_t uiLength,
                                                   const std::uint8_t* pucBody) {
    std::uint32_t uiKey = 0;
    float fSeconds = 0.0f;
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (!ReadPlayerStateMessage(uiLength, pucBody, uiKey, fSeconds) || pkPlayer == nullptr) {
        return uiLength;
    }
    const std::uint8_t* pucState = FindStateRow(uiKey);
    const std::uint8_t* pucView = FindStateViewRow(pucState);
    if (pucState == nullptr || pucView == nullptr) {
        return uiLength;
    }
    char acEffect[kAbStateNameSize + 1] = {};
    const bool bNamesEffect = ReadAbStateRowName(pucView, kAbStateViewEffectOffset, acEffect) &&
                              !IsAbStateNameNone(acEffect);
    const bool bQuiet = !(bNamesEffect && RowU8Or(pucState, kStateEffectFlagOffset, 0) != 0);
    if (pkPlayer->BeginAbStateAction(static_cast<std::uint16_t>(uiKey), fSeconds, bQuiet ? 1 : 0)) {
        ShowAbStateStartText(uiKey, pucState);
    }
    return uiLength;
}

bool GameFrameWork::ShowsStateDamageNumber(const Char& kChar, std::uint16_t usKey,
                                           std::uint32_t uiOldHP, std::uint32_t uiNewHP,
                                           std::uint32_t uiDamage) {
    if (Contains(kSilentStates, usKey)) {
        return false;
    }
    // A player healed, or not hurt, shows nothing; a monster or NPC shows its 0.
    const bool bPlayer = !kChar.IsMobActive() && !kChar.IsNpc();
    return !(uiDamage == 0 && bPlayer && uiNewHP >= (uiOldHP == 1 ? 2u : uiOldHP));
}

void GameFrameWork::ApplyStateHit(Char* pkChar, std::uint16_t usKey, std::uint32_t uiHP,
                                  std::uint32_t uiDamage, std::uint16_t usSequence) {
    const std::uint32_t uiOld = pkChar->GetHP();
    // 1. The skill-tag reset of the player's hurt comes with the quick-slot bars.
    // 2. The shake.
    if (uiDamage > 0 && !Contains(kSilentStates, usKey)) {
        pkChar->TryActDamage(uiDamage, 1);
    }
    // 3. The death.
    if (uiHP == 0) {
        if (pkChar->IsGatherObject()) {
            pkChar->PlaySequence(kGatherCollapseSequence, false, false);
        } else {
            pkChar->Die();
        }
    }
    // 4. The HP of a character that still lived.
    if (uiOld > 0) {
        pkChar->ApplyHPUpdate(usSequence, uiHP);
        if (pkChar->GetHandle() == m_usTargetOfTarget) {
            pkChar->ApplyGauge4Update(usSequence, uiHP);
        }
    }
    // 5. The number.
    if (ShowsStateDamageNumber(*pkChar, usKey, uiOld, uiHP, uiDamage)) {
        DamageNumbers::Show(pkChar->GetHandle(), uiDamage);
    }
}

std::uint32_t GameFrameWork::OnBatAbStateTick(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    std::uint32_t uiHP = 0;
    std::uint16_t usDamage = 0;
    std::uint16_t usKey = 0;
    std::uint16_t usSequence = 0;
    std::uint8_t ucNoDamage = 0;
    if (!kReader.U16(usHandle) || !kReader.U32(uiHP) || !kReader.U16(usDamage) ||
        !kReader.U16(usKey) || !kReader.U16(usSequence) || !kReader.U8(ucNoDamage)) {
        return uiLength;
    }
    Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle);
    if (pkChar == nullptr) {
        return uiLength;
    }
    ApplyStateHit(pkChar, usKey, uiHP, usDamage, usSequence);
    // The no-damage mark of a 0 with the flag 1 (not under a silent state) comes with the
    // damage numbers' mark (DamageNumbers::ShowNoDamage).
    // 6. The state's look on the character.
    if (usKey != kNoStateKey) {
        StartViewEffect(pkChar, FindStateRow(usKey));
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnBatPointGain(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint32_t uiAmount = 0;
    if (kReader.U32(uiAmount)) {
        // The selected character's record is always at hand here.
        PlayerData::Get().AddPoints(uiAmount);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnBatPlayerValue(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    std::uint32_t uiValue = 0;
    if (kReader.U16(usHandle) && kReader.Skip(2) && kReader.U32(uiValue) &&
        g_PKMAINCHAR != nullptr && usHandle == g_PKMAINCHAR->GetHandle()) {
        PlayerData::Get().SetBattleValue(uiValue);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnBatTargetPips(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    std::uint8_t ucCount = 0;
    // The pips (TargetWin::SetPipCount) come with the target window.
    kReader.U16(usHandle);
    kReader.U8(ucCount);
    return uiLength;
}

std::uint32_t GameFrameWork::OnBatKillAnnounce(std::uint32_t uiLength,
                                               const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint32_t uiKey = 0;
    if (!kReader.U32(uiKey)) {
        return uiLength;
    }
    char acText[kAnnounceTextSize + 1] = {};
    if (!RowText(FindMobKillAnnounceText(uiKey), kAnnounceTextOffset, kAnnounceTextSize, acText,
                 sizeof(acText))) {
        return uiLength;
    }
    char acLine[kChatLineSize];
    std::snprintf(acLine, sizeof(acLine), "%s", acText);
    NiColorRGBA kColour;
    ShowAnnounce(acLine, GetColorInfo(kColour, kKillAnnounceColour));
    return uiLength;
}

std::uint32_t GameFrameWork::OnBatAbStateArea(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usKey = 0;
    std::uint16_t usSource = 0;
    std::uint8_t ucCount = 0;
    if (!kReader.U16(usKey) || !kReader.U16(usSource) || !kReader.U8(ucCount)) {
        return uiLength;
    }
    CharManager& kChars = CharManager::GetInstance();
    Char* pkSource = kChars.FindByHandle(usSource);
    if (pkSource == nullptr) {
        return uiLength;
    }
    const std::uint8_t* pucState = FindStateRow(usKey);
    // A lone start effect of a source under state 373 differs only in the effect manager's last
    // flag, which the effect hooks do not carry.
    StartStateEffect(pkSource, pucState, kStartPhase);
    std::uint32_t uiApplied = 0;
    for (; uiApplied < ucCount && kReader.Remaining() >= kAreaEntrySize; uiApplied++) {
        std::uint16_t usTarget = 0;
        std::uint32_t uiHP = 0;
        std::uint32_t uiDamage = 0;
        std::uint16_t usSequence = 0;
        kReader.U16(usTarget);
        kReader.U32(uiHP);
        kReader.U32(uiDamage);
        kReader.U16(usSequence);
        Char* pkTarget = kChars.FindByHandle(usTarget);
        if (pkTarget != nullptr) {
            ApplyStateHit(pkTarget, usKey, uiHP, uiDamage, usSequence);
            StartStateEffect(pkTarget, pucState, kHitPhase);
        }
    }
    if (uiApplied < ucCount) {
        char acLine[112];
        std::snprintf(acLine, sizeof(acLine),
                      "game message 9/90: %u of %u entries fit the body (%zu bytes left)\n",
                      uiApplied, static_cast<unsigned>(ucCount), kReader.Remaining());
        OutputDebugStringA(acLine);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnBatAbStateHit(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usKey = 0;
    std::uint16_t usSource = 0;
    std::uint16_t usTarget = 0;
    std::uint32_t uiHP = 0;
    std::uint16_t usDamage = 0;
    std::uint16_t usSequence = 0;
    if (!kReader.U16(usKey) || !kReader.U16(usSource) || !kReader.U16(usTarget) ||
        !kReader.U32(uiHP) || !kReader.U16(usDamage) || !kReader.U16(usSequence)) {
        return uiLength;
    }
    CharManager& kChars = CharManager::GetInstance();
    StartStateEffect(kChars.FindByHandle(usSource), FindStateRow(usKey), kStartPhase);
    Char* pkTarget = kChars.FindByHandle(usTarget);
    if (pkTarget != nullptr) {
        ApplyStateHit(pkTarget, usKey, uiHP, usDamage, usSequence);
    }
    return uiLength;
}

void RegisterBattleStateCases(GameDispatchTable& rkTable) {
    static constexpr GameHandlerCase akCases[] = {
        {2, 22, &GameFrameWork::OnBatTargetInfo},
        {11, ExpEvent::kPayloadSize, &GameFrameWork::OnBatExpGain},
        {12, LevelUpEvent::kPayloadSize, &GameFrameWork::OnBatLevelUp},
        {13, OtherLevelUpEvent::kPayloadSize, &GameFrameWork::OnBatOtherLevelUp},
        {14, 6, &GameFrameWork::OnBatPlayerHP},
        {15, 4, &GameFrameWork::OnBatPlayerSP},
        {16, 4, &GameFrameWork::OnBatCmd16},
        {17, 4, &GameFrameWork::OnBatExpLoss},
        {39, 6, &GameFrameWork::OnBatAbStateSet},
        {40, 6, &GameFrameWork::OnBatAbStateClear},
        {41, 8, &GameFrameWork::OnBatPlayerAbStateSet},
        {42, 8, &GameFrameWork::OnBatPlayerAbStateAdd},
        {60, 13, &GameFrameWork::OnBatAbStateTick},
        {70, 4, &GameFrameWork::OnBatPointGain},
        {75, 8, &GameFrameWork::OnBatPlayerValue},
        {83, 3, &GameFrameWork::OnBatTargetPips},
        {89, 4, &GameFrameWork::OnBatKillAnnounce},
        {90, 5, &GameFrameWork::OnBatAbStateArea},
        {91, 14, &GameFrameWork::OnBatAbStateHit},
    };
    rkTable.AddHandlers(kBatDepartment, akCases);
}
