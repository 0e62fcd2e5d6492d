// The vital values of a character (HP with its previous value and the sequence-numbered
// updates of several message kinds), the classification predicates, the ranges of approach
// and skill use, the house and action states, and the initialisers that give a character its
// identity.

#include <cfloat>
#include <cstring>

#include "client/characters/BriefRecords.h"
#include "client/characters/Char.h"
#include "client/characters/CharAppearance.h"
#include "client/characters/CharClass.h"
#include "client/characters/CharHudHooks.h"
#include "client/characters/CharManager.h"
#include "client/characters/CharWindowHooks.h"
#include "client/characters/CharWorldHooks.h"
#include "client/characters/LookRows.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/base/GameTableLookups.h"
#include "client/game/base/MapViewLookups.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/collision/NiCollisionData.h"

// 0 until start-up sets them.
float g_fDefaultWalkSpeed = 0.0f;
float g_fDefaultRunSpeed = 0.0f;

namespace {

// "MobInfo.brn" fields.
constexpr std::uint32_t kMobValue66Offset = 66;
constexpr std::uint32_t kMobNpcFlagOffset = 82;
constexpr std::uint32_t kMobAttackWeaponKindOffset = 87;
constexpr std::uint32_t kMobKindOffset = 99;
constexpr std::uint32_t kMobRangeOffset = 104;

// The view row's NPC role and projectile flag.
constexpr std::uint32_t kViewRoleOffset = 170;
constexpr std::uint32_t kViewProjectileOffset = 98;
constexpr std::uint32_t kNpcRoleSubName = 5;

// "ActiveSkill.brn": the skill's range.
constexpr std::uint32_t kSkillRangeOffset = 176;

// "ItemInfo.brn": the weapon type.
constexpr std::uint32_t kItemWeaponTypeOffset = 223;

// "MapViewInfo.brn": the map's view distance.
constexpr std::uint32_t kMapViewDistanceOffset = 209;

// The sequence family of death.
constexpr std::uint32_t kDeathFamily = 500000;

// The values of the sequence-numbered updates.
constexpr std::uint32_t kWrapAbove = 60000;
constexpr std::uint32_t kWrapBelow = 10000;
constexpr std::uint32_t kStaleAccepted = 5;

// The longest house title text.
constexpr std::size_t kHouseTitleText = 28;

// CopyBounded
//   At most uiSize - 1 characters of the text into the field, the rest zero.
void CopyBounded(char* pcField, std::size_t uiSize, const char* pcText) {
    // Zeroing first supplies the terminator and removes the tail of a longer earlier text, so a
    // null text leaves the field empty. uiSize must be at least 1, or uiSize - 1 would wrap
    // around.
    std::memset(pcField, 0, uiSize);
    if (pcText != nullptr) {
        std::memcpy(pcField, pcText, strnlen(pcText, uiSize - 1));
    }
}

// AcceptUpdate
//   The rule of the sequence-numbered values: true when the update is to be applied; a stale
//   one counts in ruiStale and the fifth in a row is applied.
bool AcceptUpdate(std::uint32_t uiLast, std::uint32_t uiSequence, std::uint32_t& ruiStale) {
    // The numbers are 16 bits wide and start low again after 65535, so 12 after a last 65000
    // counts as newer. An equal number is stale, and so is 50 after 100.
    if (uiLast == Char::kNoUpdateSeq || (uiLast > kWrapAbove && uiSequence < kWrapBelow) ||
        uiSequence > uiLast) {
        return true;
    }
    // The caller must clear the count after applying an update; otherwise, once it had reached
    // five, every later stale update would pass too.
    ruiStale++;
    return ruiStale >= kStaleAccepted;
}

// MapViewDistance
//   The current map's view distance; false when no map or row gives one.
bool MapViewDistance(float& rfDistance) {
    Name12 kMap;
    if (!GetCharWorldHooks().GetCurrentMapName(kMap)) {
        return false;
    }
    const std::span<const std::uint8_t> kRow = FindMapViewInfo(kMap);
    // The field fills bytes 209 to 212, so a shorter row is refused before it is read, and an
    // empty one with it.
    if (kRow.size() < kMapViewDistanceOffset + 4) {
        return false;
    }
    std::uint32_t uiDistance = 0;
    if (!RowU32(kRow.data(), kMapViewDistanceOffset, uiDistance)) {
        return false;
    }
    // Written on success only, so a caller that ignores the result keeps the range it had before.
    rfDistance = static_cast<float>(uiDistance);
    return true;
}

} // namespace

float GetDefaultWalkSpeed() {
    return g_fDefaultWalkSpeed;
}

void SetDefaultWalkSpeed(float fSpeed) {
    g_fDefaultWalkSpeed = fSpeed;
}

float GetDefaultRunSpeed() {
    return g_fDefaultRunSpeed;
}

void SetDefaultRunSpeed(float fSpeed) {
    g_fDefaultRunSpeed = fSpeed;
}

// Vital values -------------------------------------------------------------------------

// Char::SetHP
//   A hit while dying changes nothing; 0 and a full bar at full HP drop no bar (both values
//   the same); any other change keeps the old value for the bar's drop.
void Char::SetHP(std::uint32_t uiHP) {
    if (IsInSequenceFamily(kDeathFamily) != 0) {
        return;
    }
    const std::uint32_t uiMax = m_bIsMainChar != 0 ? g_kPlayerData.GetMaxHP() : GetMaxHP();
    // With a maximum of 100, going from 80 to 50 leaves 80 as the previous value, and a repeated
    // 50 returns early so that the 80 survives. Healing from 50 to 100 keeps 50 as the previous
    // value, while 100 to 100 or any change to 0 makes both equal.
    if (uiHP != 0 && !(uiHP == uiMax && m_uiHP == uiMax)) {
        if (uiHP == m_uiHP) {
            return;
        }
        m_uiPrevHP = m_uiHP;
        m_uiHP = uiHP;
        return;
    }
    m_uiPrevHP = uiHP;
    m_uiHP = uiHP;
}

bool Char::ApplyHPUpdate(std::uint32_t uiSequence, std::uint32_t uiHP) {
    // Just the low 16 bits take part in the comparison, so 65538 is treated as 2.
    const std::uint32_t uiLow = uiSequence & 0xFFFF;
    if (!AcceptUpdate(m_uiHPUpdateSeq, uiLow, m_uiHPUpdateStale)) {
        return false;
    }
    // A stale update that is let through stores its lower number as well, so the numbers following
    // it count as newer again.
    m_uiHPUpdateSeq = uiLow;
    if (m_bIsMainChar != 0) {
        // The player data takes the value even when SetHP ignores it during the death sequences;
        // the update still counts as applied and returns true.
        g_kPlayerData.SetHP(uiHP);
    }
    SetHP(uiHP);
    m_uiHPUpdateStale = 0;
    return true;
}

bool Char::ApplyGauge4Update(std::uint32_t uiSequence, std::uint32_t uiValue) {
    const std::uint32_t uiLow = uiSequence & 0xFFFF;
    // Follows the same rule as the HP updates but with its own number and stale count, so the two
    // streams do not disturb each other.
    if (!AcceptUpdate(m_uiGauge4UpdateSeq, uiLow, m_uiGauge4UpdateStale)) {
        return false;
    }
    m_uiGauge4UpdateSeq = uiLow;
    SetGauge4(uiValue);
    m_uiGauge4UpdateStale = 0;
    return true;
}

std::uint32_t Char::GetMobRowValue66() const {
    if (m_bIsPlayer != 0 || IsInHouseMode() || m_pMobInfo == nullptr) {
        return 1;
    }
    return RowU32Or(m_pMobInfo, kMobValue66Offset, 1);
}

// Classification -----------------------------------------------------------------------

bool Char::IsMobActive() const {
    // True says nothing about m_pMobInfo, which SetMobId leaves null for id 0xFFFF.
    return m_bIsPlayer == 0 && !IsInHouseMode();
}

bool Char::IsNpc() const {
    // Tested first, so this kind is an NPC even in house mode or with the player flag set.
    // IsNpcWithRole5 rejects those two cases before it looks at the kind.
    if (m_ucPlayerKind == kPlayerKindNpc) {
        return true;
    }
    return IsMobActive() && RowU8Or(m_pMobInfo, kMobNpcFlagOffset, 0) != 0;
}

bool Char::IsNpcWithRole5() const {
    if (m_bIsPlayer != 0 || IsInHouseMode()) {
        return false;
    }
    if (m_ucPlayerKind != kPlayerKindNpc && RowU8Or(m_pMobInfo, kMobNpcFlagOffset, 0) == 0) {
        return false;
    }
    return RowU32Or(m_pMobViewInfo, kViewRoleOffset, 0) == kNpcRoleSubName;
}

bool Char::IsGatherObject() const {
    if (!IsMobActive() || m_pMobInfo == nullptr) {
        return false;
    }
    std::uint32_t uiKind = 0;
    if (!RowU32(m_pMobInfo, kMobKindOffset, uiKind)) {
        return false;
    }
    return uiKind == 8 || uiKind == 9 || uiKind == 10 || uiKind == 21 || uiKind == 22;
}

bool Char::HasPlayerPoses() const {
    if (m_bPoseFlag != 0) {
        return true;
    }
    return m_kLook.m_ucClass == 0 && IsNpcWithRole5();
}

bool Char::HasPlayerPosesOrKind11() const {
    if (HasPlayerPoses()) {
        return true;
    }
    std::uint32_t uiKind = 0;
    return IsMobActive() && RowU32(m_pMobInfo, kMobKindOffset, uiKind) && uiKind == 11;
}

bool Char::IsTransformed() const {
    // A mob id alone does not make a player transformed: the saved class or the look's class must
    // be non-zero as well.
    if (m_bIsPlayer == 0 || m_kLook.m_usMobId == 0xFFFF) {
        return false;
    }
    return m_ucSavedClassId != 0 || m_kLook.m_ucClass != 0;
}

bool Char::HasRangedAttack() const {
    if (m_bIsPlayer != 0) {
        // GetClassId prefers the saved class, so a transformed player is judged by that class
        // rather than by the one in the look.
        return GetBaseClassId(GetClassId()) == 11;
    }
    return IsMobActive() && RowU32Or(m_pMobViewInfo, kViewProjectileOffset, 0) == 1;
}

bool Char::IsHiddenByAbState() const {
    return IsRiding() && (HasAbStateKind(459) || HasAbStateKind(460));
}

// Values -------------------------------------------------------------------------------

std::uint8_t Char::GetClassId() const {
    // 0 means that no class is saved. With 11 saved and 3 in the look the result is 11.
    return m_ucSavedClassId != 0 ? m_ucSavedClassId : m_kLook.m_ucClass;
}

void Char::SetMobId(std::uint16_t usMobId) {
    m_kLook.m_usMobId = usMobId;
    // Both row pointers are derived from the id and must change with it. Writing m_kLook.m_usMobId
    // directly would leave the predicates and ranges reading the previous mob's rows.
    m_pMobInfo = usMobId == 0xFFFF ? nullptr : GetMobInfo(usMobId);
    m_pMobViewInfo = FindMobViewInfo(usMobId);
}

std::uint32_t Char::GetAttackerWeaponKind() const {
    // Players and characters in house mode are judged by the weapon they show, with 0 as the
    // fallback; mobs use their own row, with 1 as the fallback.
    if (m_bIsPlayer != 0 || IsInHouseMode()) {
        return RowU32Or(GetShownWeaponRow(), kItemWeaponTypeOffset, 0);
    }
    return RowU32Or(m_pMobInfo, kMobAttackWeaponKindOffset, 1);
}

float Char::GetTargetRadius(const Char* pkTarget) const {
    std::uint32_t uiRange = 0;
    if (pkTarget != nullptr && pkTarget->IsMobActive() &&
        RowU32(pkTarget->m_pMobInfo, kMobRangeOffset, uiRange)) {
        // The row's range is scaled down here, so 400 gives a radius of 20. GetAttackRange uses
        // the same field unscaled.
        return static_cast<float>(uiRange) * 0.05f;
    }
    return 50.0f;
}

float Char::GetSkillRange(const Char* pkTarget, std::uint16_t usSkillId) const {
    std::uint32_t uiRange = 0;
    // Without a readable skill range the answer is a flat 50, and the target adds nothing.
    if (!RowU32(GetActiveSkillInfo(usSkillId), kSkillRangeOffset, uiRange)) {
        return 50.0f;
    }
    float fRange = static_cast<float>(uiRange);
    if (pkTarget == nullptr) {
        return fRange;
    }
    std::uint32_t uiTargetRange = 0;
    // A skill range of 300 becomes 350 against a player and 300 + 400 * 0.05 = 320 against a mob
    // whose range is 400. A mob without a readable range adds nothing.
    if (pkTarget->m_bIsPlayer != 0 || pkTarget->IsInHouseMode()) {
        fRange += 50.0f;
    } else if (RowU32(pkTarget->m_pMobInfo, kMobRangeOffset, uiTargetRange)) {
        fRange += static_cast<float>(uiTargetRange) * 0.05f;
    }
    return fRange;
}

// Char::GetAttackRange
//   A gather object is collected from 1 unit; a monster or NPC is attacked from its MobInfo
//   range; anything else from the default target radius.
float Char::GetAttackRange(const Char* pkTarget) const {
    if (pkTarget == nullptr) {
        return 0.0f;
    }
    // Has to come before the MobInfo test, because gather objects are active mobs too and would
    // otherwise get the range of their row.
    if (pkTarget->IsGatherObject()) {
        return 1.0f;
    }
    std::uint32_t uiRange = 0;
    if (pkTarget->IsMobActive() && RowU32(pkTarget->m_pMobInfo, kMobRangeOffset, uiRange)) {
        return static_cast<float>(uiRange);
    }
    return 50.0f;
}

float Char::GetApproachRange() const {
    float fRange = m_fActionRange;
    // The base is the map's view distance taken at initialisation, if there was one; an NPC adds
    // 500, so 1000 becomes 1500.
    if (m_ucPlayerKind == kPlayerKindNpc ||
        (IsMobActive() && RowU8Or(m_pMobInfo, kMobNpcFlagOffset, 0) != 0)) {
        fRange += 500.0f;
    }
    return fRange;
}

const char* Char::GetSubName() const {
    // The pointer leads into this character's own buffer, so its text changes with the next
    // SetSubName.
    return IsNpcWithRole5() ? m_szSubName : "";
}

void Char::SetSubName(const char* pcText) {
    if (IsNpcWithRole5()) {
        CopyBounded(m_szSubName, sizeof(m_szSubName), pcText);
    }
}

void Char::SetHouseTitle(const char* pcText, std::uint8_t ucFlag) {
    CopyBounded(m_szHouseTitle, kHouseTitleText + 1, pcText);
    m_ucHouseTitleFlag = ucFlag;
}

void Char::SetTitleText(const char* pcText) {
    CopyBounded(m_szTitle, sizeof(m_szTitle), pcText);
}

bool Char::GetSkillSpot(std::uint32_t& uiX, std::uint32_t& uiY) const {
    // The coordinates are written even when the result is false, so callers must test the result
    // before using them; after ClearSkillSpot they are 0, 0.
    uiX = m_uiSkillSpotX;
    uiY = m_uiSkillSpotY;
    return m_bSkillSpotValid != 0;
}

void Char::SetSkillSpot(std::uint32_t uiX, std::uint32_t uiY, bool bValid) {
    m_uiSkillSpotX = uiX;
    m_uiSkillSpotY = uiY;
    m_bSkillSpotValid = bValid ? 1 : 0;
}

void Char::ClearSkillSpot() {
    SetSkillSpot(0, 0, false);
}

const std::uint8_t* Char::GetShownWeaponRow() const {
    std::uint16_t usWeapon = m_kLook.GetRightWeapon();
    // 0xFFFF marks an empty hand. The left weapon counts only when the right hand is empty, and
    // null comes back when both are.
    if (usWeapon == 0xFFFF) {
        usWeapon = m_kLook.GetLeftWeapon();
    }
    return usWeapon == 0xFFFF ? nullptr : GetItemInfo(usWeapon);
}

std::uint32_t Char::GetWeaponPoseClass() const {
    // Only exact family values match: 50 gives 2, while 51 falls to 5 like every unlisted value.
    switch (m_kLook.GetWeaponAniFamily()) {
    case 10:
    case 50:
        return 2;
    case 20:
    case 30:
    case 40:
    case 60:
    case 70:
    case 80:
        return 3;
    case 90:
        return 4;
    default:
        return 5;
    }
}

NiControllerSequence* Char::GetCurrentSequenceObject() const {
    if (m_spActorManager == nullptr) {
        return nullptr;
    }
    // The override wins except in action state 4. With sequence 100 and override 200, state 2
    // yields 200 and state 4 yields 100.
    const std::int32_t iId = (m_uiActionState == 4 || m_iOverrideSequenceId == kNoSequence)
                                 ? m_iSequenceId
                                 : m_iOverrideSequenceId;
    // A negative id would become a huge unsigned index in the cast below.
    if (iId < 0) {
        return nullptr;
    }
    return m_spActorManager->GetSequence(static_cast<std::uint32_t>(iId));
}

Char* Char::GetCastTargetChar() const {
    return CharManager::GetInstance().FindByHandle(m_usTargetHandle);
}

void Char::PlaceNpcNameTag() {
    const bool bNpc = m_ucPlayerKind == kPlayerKindNpc ||
                      (m_bIsPlayer == 0 && RowU8Or(m_pMobInfo, kMobNpcFlagOffset, 0) != 0);
    // The sign node is dereferenced below, so a character without one has to leave here.
    if (!bNpc || IsInHouseMode() || m_kQuestSign.m_spSignNode == nullptr) {
        return;
    }
    // The height is set even while signs are hidden, so it is already right when the node is
    // attached later.
    m_kQuestSign.m_spSignNode->SetTranslate(NiPoint3(0.0f, 0.0f, m_kLook.GetHeadHeight()));
    if (GetCharWindowHooks().IsQuestSignShown()) {
        // Comparing the parent keeps repeated calls from attaching the same node again.
        if (m_kQuestSign.m_spSignNode->GetParent() != m_spRootNode) {
            m_spRootNode->AttachChild(m_kQuestSign.m_spSignNode, true);
        }
        m_pkLayerNode = nullptr;
    }
}

void Char::RefreshNameLine() {
    // This and the three forwarders below identify the character by handle alone, so m_usHandle
    // must be set before they are called.
    GetCharHudHooks().RefreshNameLine(m_usHandle);
}

void Char::UpdateNameLine() {
    GetCharHudHooks().UpdateNameLine(m_usHandle);
}

void Char::ShowStoreSign() {
    GetCharHudHooks().ShowStoreSign(m_usHandle);
}

void Char::HideStoreSign() {
    GetCharHudHooks().HideStoreSign(m_usHandle);
}

// House and action states --------------------------------------------------------------

void Char::ResetAction() {
    m_uiActionState = 0;
    m_usActionId = kNoAction;
    m_uiActionSequence = 0;
}

void Char::SetActionState(std::uint32_t uiState) {
    // The reset also clears the action id and sequence, so callers must set those after this call,
    // not before it.
    ResetAction();
    m_uiActionState = uiState;
}

std::uint32_t Char::GetActionState() const {
    return m_uiActionState;
}

std::int32_t Char::GetActionSequence() const {
    // The action's sequence is reported only while it is also the current m_iSequenceId; once
    // another sequence has taken over, the answer is -1.
    if (m_uiActionState == 0 || m_spActorManager == nullptr ||
        static_cast<std::int32_t>(m_uiActionSequence) != m_iSequenceId) {
        return -1;
    }
    return static_cast<std::int32_t>(m_uiActionSequence);
}

float Char::GetActionSequenceTime() const {
    if (m_uiActionState != 2) {
        // 0 is a valid time, so -FLT_MAX is what tells callers that there is none.
        return -FLT_MAX;
    }
    const NiControllerSequence* pkSequence = GetCurrentSequenceObject();
    return pkSequence != nullptr ? pkSequence->GetLastTime() : -FLT_MAX;
}

bool Char::SeekAction(bool bSeek, float fTime) {
    if (m_uiActionState < 1 || m_uiActionState > 3) {
        return false;
    }
    // A negative time is handled as if no seek was asked for, which covers the -FLT_MAX that
    // GetActionSequenceTime returns. State 2 then begins its action again, while states 1 and 3
    // only report whether the action has an end time of 0 or more.
    if (bSeek && fTime >= 0.0f) {
        return PlayActionLoop(fTime);
    }
    if (m_uiActionState == 2) {
        BeginAction();
        return true;
    }
    return GetActionEndTime() >= 0.0f;
}

// Initialisers ---------------------------------------------------------------------------

bool Char::InitAsPreview(const CharAppearance& kAppearance) {
    m_fWalkSpeed = g_fDefaultWalkSpeed;
    m_fRunSpeed = g_fDefaultRunSpeed;
    m_kMover.Stop();
    SetState(kStateStanding);
    MapViewDistance(m_fActionRange);
    SetEquipPart(kAppearance, nullptr);
    // With kNoUpdateSeq as the last number, AcceptUpdate takes the first update whatever its
    // sequence number is.
    m_uiHPUpdateSeq = kNoUpdateSeq;
    m_uiGauge4UpdateSeq = kNoUpdateSeq;
    return true;
}

// Char::InitFromBriefInfo
//   A record whose appearance disagrees with its class byte is refused without touching the
//   record: the caller's message buffer is read-only here.
bool Char::InitFromBriefInfo(const PlayerBriefInfo& kRecord) {
    // GetClassId prefers a saved class, so one left from earlier use would hide the class of this
    // record.
    m_ucSavedClassId = 0;
    m_usHandle = kRecord.usHandle;
    CopyName16(kRecord.acName, m_szName, sizeof(m_szName));
    m_fWalkSpeed = g_fDefaultWalkSpeed;
    m_fRunSpeed = g_fDefaultRunSpeed;
    m_kMover.Stop();
    SetState(kRecord.ucState);
    m_ucPlayerKind = kRecord.ucPlayerKind;
    m_kLook.m_ucClass = kRecord.ucClassId;
    m_uiHPUpdateSeq = kNoUpdateSeq;
    m_uiGauge4UpdateSeq = kNoUpdateSeq;
    m_bInitialised = 1;
    MapViewDistance(m_fActionRange);
    // House records finish in this branch: their appearance, equipment and guild id are not read.
    if (IsInHouseMode()) {
        m_ucHouseModelId = kRecord.GetHouseModelId();
        if (m_ucState == kHouseStateStore) {
            m_ucHouseTitleFlag = kRecord.GetHouseTitleFlag() != 0 ? 1 : 0;
            // One byte longer than the title and zeroed, so the text stays terminated even if all
            // kHouseTitleSize bytes are filled. SetHouseTitle then cuts it to 28 characters.
            char acTitle[kHouseTitleSize + 1] = {};
            kRecord.GetHouseTitle(acTitle);
            SetHouseTitle(acTitle, m_ucHouseTitleFlag);
        }
        return true;
    }
    const CharAppearance kAppearance = CharAppearance::FromBytes(kRecord.aucAppearance);
    // The handle, name, state and class have already been overwritten here, so after a false
    // result the caller must not treat the character as unchanged.
    if (kAppearance.GetClassId() != kRecord.ucClassId) {
        return false;
    }
    // Runs whether or not the record is riding, and stays ahead of SetRidingId so that it acts on
    // the earlier mount and not on the new one.
    Dismount();
    if (m_ucState == kStateRiding) {
        m_kLook.SetRidingId(kRecord.usRidingId);
    }
    const EquipLook kLook = EquipLook::FromBytes(kRecord.aucEquipLook);
    SetEquipPart(kAppearance, &kLook);
    m_uiGuildId = kRecord.uiGuildId;
    return true;
}
