// The animation sequences of a character: the id scheme (family + variant + weapon offset),
// the weapon offsets of each base class, the sequences bound on first use from the model part
// cache, and the starts of the primary and the layered sequence.

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "client/characters/ActionFile.h"
#include "client/characters/Char.h"
#include "client/characters/CharClass.h"
#include "client/characters/LookRows.h"
#include "client/characters/ModelPartCache.h"
#include "client/game/base/GameTableLookups.h"
#include "client/shell/KtFrameClock.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiKFMFile.h"

namespace {

// The families the Parts name.
constexpr std::uint32_t kIdleFamily = 100000;
// Family, variant and weapon offset add up to an id: 200000 + 1000 + 30 is 201030.
constexpr std::uint32_t kMoveFamily = 200000;
constexpr std::uint32_t kAttackFamily = 300000;
constexpr std::uint32_t kDeathFamily = 500000;
constexpr std::uint32_t kCastFamily = 600000;
constexpr std::uint32_t kCastFamily2 = 700000;
// Poses are matched by range on the whole id, because FamilyOf cuts to ten-thousands and would
// turn 812300 into 810000.
constexpr std::uint32_t kPoseFamilyFirst = 800000;
constexpr std::uint32_t kPoseFamilyLast = 899999;

// The variants with rules of their own.
constexpr std::uint32_t kStandVariant = 1000;
// Casts of this variant keep offset 0, so their ids are plain 609000 and 709000.
constexpr std::uint32_t kNoOffsetCastVariant = 9000;

// The sequence played clamped unless looped.
constexpr std::uint32_t kClampedAttack = 301000;
constexpr std::uint32_t kCycleLoop = 0;
constexpr std::uint32_t kCycleClamp = 2;

// The transition type of a chain.
constexpr std::uint32_t kChainTransition = 3;

// The weapon classes the base class 21 rules name, and the class without a row.
constexpr std::uint32_t kWeaponClass17 = 17;
constexpr std::uint32_t kWeaponClass18 = 18;
// Doubles as the "no weapon type" answer, on which LayeredWeapon skips the attribute lookup.
constexpr std::uint32_t kNoAttribClass = 15;

// "ItemInfo.brn": the weapon type; "WeaponAttrib.brn": the layered flag.
constexpr std::uint32_t kItemWeaponTypeOffset = 223;
constexpr std::uint32_t kAttribLayeredOffset = 6;

// FamilyOf / VariantOf
//   The parts of a sequence id.
std::uint32_t FamilyOf(std::uint32_t uiId) {
    // Integer division drops the last four digits: 301520 gives 300000.
    return uiId / 10000 * 10000;
}

std::uint32_t VariantOf(std::uint32_t uiId) {
    // The last two digits, the weapon offset, are cut before the family is taken away: 301520
    // becomes 301500, less 300000 is 1500. This relies on offsets staying below 100; a larger one
    // would show up in the variant.
    return uiId / 100 * 100 - FamilyOf(uiId);
}

// IsOneOf
//   Whether the variant is one of the attack kinds 1500, 2500, 3500.
bool IsHalfVariant(std::uint32_t uiVariant) {
    return uiVariant == 1500 || uiVariant == 2500 || uiVariant == 3500;
}

// WeaponClassOf
//   The weapon type of an item id, or kNoAttribClass without one.
std::uint32_t WeaponClassOf(std::uint16_t usItemId) {
    if (usItemId == EquipLook::kNoItem) {
        return kNoAttribClass;
    }
    return RowU32Or(GetItemInfo(usItemId), kItemWeaponTypeOffset, kNoAttribClass);
}

// LayeredWeapon
//   Whether the "WeaponAttrib.brn" row of the weapons worn asks attacks and casts to be played
//   as a layer: the left hand's row, replaced by the right hand's when it has one.
bool LayeredWeapon(const CharLook& kLook) {
    const std::uint8_t* pucRow = nullptr;
    const std::uint32_t uiLeft = WeaponClassOf(kLook.GetLeftWeapon());
    if (uiLeft != kNoAttribClass) {
        pucRow = GetWeaponAttrib(uiLeft);
    }
    const std::uint32_t uiRight = WeaponClassOf(kLook.GetRightWeapon());
    if (uiRight != kNoAttribClass) {
        if (const std::uint8_t* pucRight = GetWeaponAttrib(uiRight)) {
            // A right-hand weapon without a row of its own leaves the left hand's row in force.
            pucRow = pucRight;
        }
    }
    return RowU8Or(pucRow, kAttribLayeredOffset, 0) != 0;
}

} // namespace

void SetSequenceWeight(NiControllerSequence* pkSequence, float fWeight) {
    if (pkSequence == nullptr) {
        return;
    }
    // The negated test also catches NaN, which fails every comparison, so NaN and negative weights
    // both become 0. There is no upper limit here.
    pkSequence->SetWeight(!(fWeight >= 0.0f) ? 0.0f : fWeight);
}

// Reports the id that counts as playing and, where asked, its parts. The layer hides the primary
// sequence unless the caller ignores it or the action state is 4: with primary 201010 and layer
// 601010 the answer is 601010, family 600000, variant 1000. Either out pointer may be null.
std::uint32_t Char::GetCurrentSequence(bool bIgnoreLayer, std::uint32_t* puiFamily,
                                       std::uint32_t* puiVariant) const {
    std::int32_t iId = m_iSequenceId;
    if (m_uiActionState != 4 && !bIgnoreLayer && m_iOverrideSequenceId != kNoSequence) {
        iId = m_iOverrideSequenceId;
    }
    // With neither a primary nor a layer, the parts are set to all ones, so they match no real
    // family or variant.
    if (m_iSequenceId == kNoSequence && m_iOverrideSequenceId == kNoSequence) {
        if (puiFamily != nullptr) {
            *puiFamily = 0xFFFFFFFFu;
        }
        if (puiVariant != nullptr) {
            *puiVariant = 0xFFFFFFFFu;
        }
        return static_cast<std::uint32_t>(kNoSequence);
    }
    const std::uint32_t uiId = static_cast<std::uint32_t>(iId);
    if (puiFamily != nullptr) {
        *puiFamily = FamilyOf(uiId);
    }
    if (puiVariant != nullptr) {
        *puiVariant = VariantOf(uiId);
    }
    return uiId;
}

// Tests one value against both parts of the current id, layer included: 1 for a family match, 2
// for a variant match, 0 for neither. While 301020 plays, 300000 gives 1 and 1000 gives 2. Callers
// that only test for non-zero accept either kind of match.
std::uint8_t Char::IsInSequenceFamily(std::uint32_t uiValue) const {
    std::uint32_t uiFamily = 0;
    std::uint32_t uiVariant = 0;
    if (GetCurrentSequence(false, &uiFamily, &uiVariant) ==
        static_cast<std::uint32_t>(kNoSequence)) {
        return 0;
    }
    if (uiFamily == uiValue) {
        return 1;
    }
    return uiVariant == uiValue ? 2 : 0;
}

// Finds a sequence in the actor manager and, failing that, binds it from the part cache, so a call
// can change the manager even when its result is ignored. Null means that the id cannot be played
// now.
NiControllerSequence* Char::GetSequence(std::uint32_t uiId) {
    if (m_spActorManager == nullptr) {
        return nullptr;
    }
    if (NiControllerSequence* pkBound = m_spActorManager->GetSequence(uiId)) {
        return pkBound;
    }
    // The cache is keyed by class and gender, which describe the normal body, so a transformed
    // character is limited to what its manager already holds.
    if (IsTransformed()) {
        return nullptr;
    }
    NiControllerSequencePtr spCopy =
        ModelPartCache::GetInstance().FindSequence(GetClassId(), m_kLook.m_ucGender, uiId);
    if (spCopy == nullptr || !m_spActorManager->ChangeSequence(uiId, spCopy)) {
        return nullptr;
    }
    // Asks the manager again so that the caller gets the instance bound under this id.
    return m_spActorManager->GetSequence(uiId);
}

// Returns just the weapon offset to add to family + variant, not a full id. The look supplies a
// first offset for idle, move, attack and cast; other families start from 0. The class rules then
// have the last word.
std::uint32_t Char::GetSequenceForFamily(std::uint32_t uiFamily, std::uint32_t uiVariant) {
    if (GetClassId() == 0) {
        return 0;
    }
    // A worn shape plays every family with offset 0: the class rules would give it one again.
    if (m_bShapeChanged != 0) {
        return 0;
    }
    std::uint32_t uiOffset = 0;
    if (uiFamily == kIdleFamily || uiFamily == kMoveFamily || uiFamily == kAttackFamily ||
        ((uiFamily == kCastFamily || uiFamily == kCastFamily2) &&
         uiVariant != kNoOffsetCastVariant)) {
        uiOffset = m_kLook.GetWeaponAniFamily();
    }
    AdjustWeaponOffset(uiFamily, uiVariant, uiOffset);
    return uiOffset;
}

// Char::AdjustWeaponOffset
//   The rules by base class; every case not in them leaves the offset as it is.
void Char::AdjustWeaponOffset(std::uint32_t uiFamily, std::uint32_t uiVariant,
                              std::uint32_t& ruiOffset) const {
    // The variants most idle and move rules fill in when the weapon gave no offset.
    const bool bStandOrSecond = uiVariant == 1000 || uiVariant == 2000;
    switch (GetBaseClassId(GetClassId())) {
    case 1:
        if ((uiFamily == kIdleFamily || uiFamily == kMoveFamily) && ruiOffset == 0 &&
            bStandOrSecond) {
            // An unarmed offset is replaced here, so idle 1000 of this class plays 101010 instead
            // of 101000.
            ruiOffset = 10;
        } else if (uiFamily == kAttackFamily && IsHalfVariant(uiVariant) && ruiOffset != 10) {
            // The half variants accept offset 10 as it is and force everything else to 20: variant
            // 1500 with offset 30 plays 301520.
            ruiOffset = 20;
        }
        break;
    case 6:
        if (uiFamily == kIdleFamily && ruiOffset == 0 && bStandOrSecond) {
            ruiOffset = 10;
        } else if (uiFamily == kMoveFamily && ruiOffset == 0 && uiVariant == 1000) {
            // Unlike the idle rule, the move rule covers variant 1000 alone; variant 2000 keeps
            // offset 0.
            ruiOffset = 10;
        }
        break;
    case 11:
        if (uiFamily == kIdleFamily && ruiOffset == 0 && bStandOrSecond) {
            // Idle and move differ for this class: variant 1000 gives 101040 standing and 201030
            // moving.
            ruiOffset = 40;
        } else if (uiFamily == kMoveFamily && ruiOffset == 0 && uiVariant == 1000) {
            ruiOffset = 30;
        }
        break;
    case 16:
        if (uiFamily == kIdleFamily && ruiOffset == 0 && bStandOrSecond) {
            ruiOffset = 60;
        } else if (uiFamily == kMoveFamily && ruiOffset == 0 && uiVariant == 1000) {
            ruiOffset = 60;
        }
        break;
    case 21: {
        const std::uint32_t uiWeapon = GetAttackerWeaponKind();
        if (uiFamily == kIdleFamily) {
            // This rule overwrites the look's offset even when it is not 0. Variant 2000 follows
            // the weapon, 102090 for class 18 and 102020 for class 17; every other idle variant
            // falls back to 0.
            ruiOffset = uiVariant != 2000            ? 0
                        : uiWeapon == kWeaponClass18 ? 90
                        : uiWeapon == kWeaponClass17 ? 20
                                                     : 0;
        } else if (uiFamily == kMoveFamily && ruiOffset == 0 && uiVariant != 1000) {
            ruiOffset = uiWeapon == kWeaponClass18 ? 90 : uiWeapon == kWeaponClass17 ? 20 : 0;
        } else if (uiFamily == kAttackFamily && IsHalfVariant(uiVariant)) {
            // Here weapon class 17 needs no test of its own, since everything but 18 gets 20.
            ruiOffset = uiWeapon == kWeaponClass18 ? 90 : 20;
        }
        break;
    }
    default:
        break;
    }
}

// Char::PlayFamilySequence
//   The action record of the family's full id (looked up before a random idle may replace the
//   id) becomes the event player's, which restarts at the frame time.
bool Char::PlayFamilySequence(std::uint32_t uiFamily, std::uint32_t uiVariant) {
    if (IsInHouseMode()) {
        return false;
    }
    AniEventPlayer& kSlot = m_kActionSlot[0];
    // Without a skill in the slot, the previous action's record and flags are dropped first, so
    // they do not outlive it even if the start below fails. A running skill keeps its own.
    if (kSlot.m_pusSkillRow == nullptr) {
        kSlot.m_pkActionRecord = nullptr;
        std::fill(std::begin(kSlot.m_aucFlags), std::end(kSlot.m_aucFlags), std::uint8_t{0});
    }
    const std::uint32_t uiOffset = GetSequenceForFamily(uiFamily, uiVariant);
    const ActionRecord* pkRecord =
        kSlot.m_pkActionFile != nullptr
            ? kSlot.m_pkActionFile->FindBySequence(uiFamily + uiVariant + uiOffset)
            : nullptr;
    if (m_spActorManager != nullptr) {
        // A pose may carry a layer of its own. It is taken off when a family sequence follows,
        // otherwise GetCurrentSequence would go on reporting the layer instead of the new
        // sequence.
        if (m_iSequenceId >= static_cast<std::int32_t>(kPoseFamilyFirst) &&
            m_iSequenceId <= static_cast<std::int32_t>(kPoseFamilyLast) &&
            m_iOverrideSequenceId != kNoSequence) {
            m_spActorManager->DeactivateLayer(static_cast<std::uint32_t>(m_iOverrideSequenceId),
                                              0.0f);
            m_iOverrideSequenceId = kNoSequence;
        }
        std::uint32_t uiId = uiFamily + uiVariant + uiOffset;
        if (uiFamily == kIdleFamily && uiVariant == kStandVariant) {
            // Zero or a negative pick keeps the standing idle. A random idle still uses the action
            // record of the standing id found above.
            const std::int32_t iRandom = PickRandomIdleAni();
            if (iRandom > 0) {
                uiId = static_cast<std::uint32_t>(iRandom);
            }
        }
        const bool bLayerFamily =
            uiFamily == kAttackFamily || uiFamily == kCastFamily || uiFamily == kCastFamily2;
        // With a layered weapon, attacks and casts go on top and the primary sequence, such as a
        // run, stays as it is. The force flag is set for 501000 plus its offset alone, so that
        // this death still starts on a transparent character.
        const bool bStarted =
            bLayerFamily && LayeredWeapon(m_kLook)
                ? BlendSequence(uiId, 1)
                : PlaySequence(uiId, uiFamily == kDeathFamily && uiVariant == kStandVariant, false);
        if (!bStarted) {
            return false;
        }
    }
    // Reached without an actor manager too: the events can then run although nothing is animated.
    // With no record found, the slot is left as it stands.
    if (pkRecord != nullptr) {
        kSlot.m_pkActionRecord = pkRecord;
        kSlot.Restart(GetFrameClock().m_fCurrent);
    }
    return true;
}

// Char::PlaySequence
//   The chain's sequences are bound before the target is set, so the animator can step them.
bool Char::PlaySequence(std::uint32_t uiId, bool bForce, bool bLoop) {
    // Forcing bypasses the transparent check but not a stopped animation. A KFM file is required
    // because the transition is read from it.
    if (m_spActorManager == nullptr || (m_bTransparent != 0 && !bForce) || m_bAnimStopped != 0 ||
        m_spActorManager->GetKFMFile() == nullptr) {
        return false;
    }
    const NiKFMFile::Transition* pkTransition =
        m_spActorManager->GetKFMFile()->GetTransition(m_spActorManager->GetCurCode(), uiId);
    // A chain passes through intermediate sequences on its way to uiId. If one of them cannot be
    // bound, the call fails before any state of the character has changed.
    if (pkTransition != nullptr && pkTransition->GetType() == kChainTransition) {
        for (std::uint32_t i = 0; i < pkTransition->GetChainCount(); i++) {
            const NiKFMFile::ChainInfo* pkStage = pkTransition->GetChainInfo(i);
            if (pkStage != nullptr && GetSequence(pkStage->m_uiSequenceID) == nullptr) {
                return false;
            }
        }
    }
    NiControllerSequence* pkSequence = GetSequence(uiId);
    if (pkSequence == nullptr) {
        return false;
    }
    // Other sequences keep the cycle type they already have. The type is set on the bound sequence
    // itself, so it stays set for later plays.
    if (bLoop) {
        pkSequence->SetCycleType(kCycleLoop);
    } else if (uiId == kClampedAttack) {
        pkSequence->SetCycleType(kCycleClamp);
    }
    m_iSequenceId = static_cast<std::int32_t>(uiId);
    // While a layer covers the primary, the layer's id is the current one, so asking for the
    // running primary again does not restart it.
    const std::int32_t iCurrent = (m_iOverrideSequenceId != kNoSequence && m_uiActionState != 4)
                                      ? m_iOverrideSequenceId
                                      : m_iSequenceId;
    if (pkSequence->GetState() == NiControllerSequence::ANIMATING &&
        static_cast<std::int32_t>(uiId) == iCurrent) {
        // Targeting a sequence that already runs would let it carry on. The value -FLT_MAX marks
        // the time offset as unset, so the next update starts it over.
        pkSequence->SetOffset(-FLT_MAX);
    }
    m_spActorManager->SetTargetAnimation(uiId);
    return true;
}

// Puts a sequence on top of the primary, which keeps playing. One layer id is remembered at a
// time, so the new layer replaces the old one. GetSequence also binds the sequence here, before
// the layer is activated.
bool Char::BlendSequence(std::uint32_t uiId, std::uint32_t uiPriority) {
    if (m_spActorManager == nullptr || m_bTransparent != 0 || m_bAnimStopped != 0 ||
        GetSequence(uiId) == nullptr) {
        return false;
    }
    // The old layer must go off before its id is overwritten, as nothing else remembers it. The
    // same id asked for again is also switched off and on.
    if (m_iOverrideSequenceId != kNoSequence) {
        m_spActorManager->DeactivateLayer(static_cast<std::uint32_t>(m_iOverrideSequenceId), 0.0f);
    }
    m_iOverrideSequenceId = static_cast<std::int32_t>(uiId);
    m_spActorManager->ActivateLayer(uiId, static_cast<std::int32_t>(uiPriority), true, 1.0f, 0.0f,
                                    static_cast<std::uint32_t>(kNoSequence));
    return true;
}

// Plays a pose as the primary together with a chosen layer. uiLayer 0 keeps the present layer, 1
// removes it, and any other value is the id of the layer to use. When the pose itself cannot be
// bound, the call fails with the layer unchanged.
bool Char::PlayPoseWithLayer(std::uint32_t uiId, std::uint32_t uiLayer) {
    AniEventPlayer& kSlot = m_kActionSlot[0];
    if (kSlot.m_pusSkillRow == nullptr) {
        kSlot.m_pkActionRecord = nullptr;
    }
    if (m_spActorManager == nullptr || m_bTransparent != 0 || GetSequence(uiId) == nullptr) {
        return false;
    }
    std::int32_t iLayer = m_iOverrideSequenceId;
    if (uiLayer == 1) {
        iLayer = kNoSequence;
    } else if (uiLayer != 0) {
        iLayer = static_cast<std::int32_t>(uiLayer);
    }
    if (iLayer != kNoSequence) {
        // Called for its side effect: it binds the layer's sequence so that the manager can
        // activate it below.
        GetSequence(static_cast<std::uint32_t>(iLayer));
    }
    // Even a kept layer is switched off here and activated again below.
    if (m_iOverrideSequenceId != kNoSequence) {
        m_spActorManager->DeactivateLayer(static_cast<std::uint32_t>(m_iOverrideSequenceId), 0.0f);
    }
    m_iOverrideSequenceId = iLayer;
    if (iLayer != kNoSequence &&
        m_spActorManager->ActivateLayer(static_cast<std::uint32_t>(iLayer), 1, true, 1.0f, 0.0f,
                                        static_cast<std::uint32_t>(kNoSequence))) {
        if (NiControllerSequence* pkLayer = GetSequence(static_cast<std::uint32_t>(iLayer))) {
            pkLayer->SetBeginKeyTime(0.0f);
        }
    }
    // A new pose goes through PlaySequence, whose checks can still refuse it after the layer has
    // been changed.
    if (static_cast<std::int32_t>(uiId) != m_iSequenceId) {
        return PlaySequence(uiId, false, false);
    }
    NiControllerSequence* pkPrimary = GetSequence(uiId);
    // The pose is already the primary. The frequency test guards the division below. Keys from 0
    // to 2 at frequency 0.5 span 4 seconds, so a last time up to 4 sets the time back to 0;
    // looping poses are left alone.
    if (pkPrimary != nullptr && pkPrimary->GetFrequency() != 0.0f &&
        pkPrimary->GetCycleType() != kCycleLoop &&
        (pkPrimary->GetEndKeyTime() - pkPrimary->GetBeginKeyTime()) / pkPrimary->GetFrequency() >=
            pkPrimary->GetLastTime()) {
        SetSequenceTime(0.0f);
    }
    return true;
}

// Tells waiting code, such as the steps of a skill cast, that the current sequence has reached its
// end. Nothing to play counts as done, so such a wait does not hang on a character without a model
// or sequence.
bool Char::IsSequenceDone() const {
    if (m_spActorManager == nullptr) {
        return true;
    }
    std::uint32_t uiId = GetCurrentSequence(false, nullptr, nullptr);
    if (uiId == static_cast<std::uint32_t>(kNoSequence)) {
        // With no id recorded by the character, the manager's own current code is asked instead.
        uiId = m_spActorManager->GetCurCode();
    }
    // Both values stand for "no sequence" and are not looked up.
    if (uiId == 0xFFFFFFFEu || uiId == 0xFFFFFFFFu) {
        return true;
    }
    // Goes to the manager directly, so unlike Char::GetSequence this query binds nothing.
    const NiControllerSequence* pkSequence = m_spActorManager->GetSequence(uiId);
    if (pkSequence == nullptr) {
        return true;
    }
    // A sequence that is bound but not animating is not done, whatever its last time says.
    return pkSequence->GetState() == NiControllerSequence::ANIMATING &&
           pkSequence->GetLastTime() >= pkSequence->GetEndKeyTime();
}

// Char::UpdateLookBlend
//   Each pair's weight moves a small step toward its target every frame.
void Char::UpdateLookBlend(float /*fTime*/) {
    if (m_bLookBlend == 0) {
        return;
    }
    float fTargetH = m_fLookWeightH;
    float fTargetV = m_fLookWeightV;
    // At zero HP or while transparent the targets become half of each pair's total, 0.5 of 1.0 and
    // 0.25 of 0.5, which weights both sequences of a pair equally.
    if (m_uiHP < 1 || m_bTransparent != 0) {
        fTargetH = 0.5f;
        fTargetV = 0.25f;
    }
    const auto fnStep = [](NiControllerSequence* pkFirst, NiControllerSequence* pkSecond,
                           float fTarget, float fMax) {
        if (pkFirst == nullptr || pkSecond == nullptr || pkFirst->GetWeight() == fTarget) {
            return;
        }
        // Keeps a target outside the pair's range from giving either sequence a negative weight.
        fTarget = std::fmin(std::fmax(fTarget, 0.0f), fMax);
        float fDelta = fTarget - pkFirst->GetWeight();
        if (std::fabs(fDelta) < 0.01f) {
            fDelta = 0.0f;
        }
        fTarget = std::fmin(std::fmax(fTarget + 0.006f * fDelta, 0.0f), fMax);
        SetSequenceWeight(pkFirst, fTarget);
        // The second sequence gets the remainder, so a pair's weights add up to fMax: in the 0.5
        // pair, 0.2 for the first leaves 0.3 for the second.
        SetSequenceWeight(pkSecond, fMax - fTarget);
    };
    fnStep(m_apLookSequence[0], m_apLookSequence[1], fTargetH, 1.0f);
    fnStep(m_apLookSequence[2], m_apLookSequence[3], fTargetV, 0.5f);
}
