// Equipment changes of a character, and the weapon changes that must wait: while the character
// gathers it holds its tool (the weapons are stowed until it stops), and during an attack or a
// cast the weapon in hand must not change in mid-swing. A change of the four weapon positions
// in either situation goes into a record that is applied when the gathering or the swing ends.

#include "client/characters/Char.h"
#include "client/characters/Item.h"
#include "client/characters/ItemInfoPredicates.h"
#include "client/characters/LookRows.h"

namespace {

// The weapon positions: the left hand (shield), its costume, the weapon and its costume.
constexpr std::uint32_t kLeftHandPosition = 10;
constexpr std::uint32_t kLeftCostumePosition = 11;
constexpr std::uint32_t kWeaponPosition = 12;
constexpr std::uint32_t kWeaponCostumePosition = 13;

// The order of a record's take-off flags.
constexpr std::uint32_t kClearOrder[4] = {kLeftHandPosition, kWeaponPosition, kLeftCostumePosition,
                                          kWeaponCostumePosition};

// The families during which the weapon in hand stays: attacks and the two cast families.
constexpr std::uint32_t kAttackFamily = 300000;
constexpr std::uint32_t kCastFamily = 600000;
constexpr std::uint32_t kCastFamily2 = 700000;

bool IsWeaponPosition(std::uint32_t uiPosition) {
    return uiPosition >= kLeftHandPosition && uiPosition <= kWeaponCostumePosition;
}

// ClearFlagOf
//   The record's take-off flag of a weapon position.
std::uint8_t& ClearFlagOf(CharWeaponStow& rkRecord, std::uint32_t uiPosition) {
    std::uint32_t i = 0;
    while (i < 3 && kClearOrder[i] != uiPosition) {
        i++;
    }
    return rkRecord.m_abOff[i];
}

// Record
//   The item (65535 for a take-off) and its level go into the record at the weapon position;
//   a take-off sets the position's flag, an equip clears it; the record becomes valid.
void Record(CharWeaponStow& rkRecord, std::uint32_t uiPosition, std::uint16_t usItemId,
            std::uint8_t ucLevel) {
    switch (uiPosition) {
    case kWeaponPosition:
        rkRecord.m_usItem12 = usItemId;
        rkRecord.m_ucLevel12 = ucLevel;
        break;
    case kLeftHandPosition:
        rkRecord.m_usItem10 = usItemId;
        rkRecord.m_ucLevel10 = ucLevel;
        break;
    case kWeaponCostumePosition:
        rkRecord.m_usItem13 = usItemId;
        break;
    default:
        rkRecord.m_usItem11 = usItemId;
        break;
    }
    ClearFlagOf(rkRecord, uiPosition) = usItemId == EquipLook::kNoItem ? 1 : 0;
    rkRecord.m_uiValid = 1;
}

// PositionOfItem
//   The equip position of an "ItemInfo.brn" row; 0 without one.
std::uint32_t PositionOfItem(const std::uint8_t* pucInfo) {
    return RowU32Or(pucInfo, kItemEquipPosOffset, 0);
}

// TakesCostumeBack
//   Whether an equip at the position with the row puts the costume weapon back over it: the
//   weapon or the left hand, of a weapon type.
bool TakesCostumeBack(std::uint32_t uiPosition, const std::uint8_t* pucInfo) {
    return (uiPosition == kLeftHandPosition || uiPosition == kWeaponPosition) &&
           RowU32Or(pucInfo, kItemWeaponTypeOffset, 0) != 0;
}

// PendingWeaponRecord
//   The record a change of the position waits in: the gathering stow while gathering, the
//   deferred weapon while attacking, none otherwise or for the other positions.
CharWeaponStow* PendingWeaponRecord(Char& rkChar, std::uint32_t uiPosition) {
    if (!IsWeaponPosition(uiPosition)) {
        return nullptr;
    }
    if (rkChar.m_usGatherTarget != Char::kNoHandle) {
        return &rkChar.m_kGatherStow;
    }
    std::uint32_t uiFamily = 0;
    if (rkChar.GetCurrentSequence(true, &uiFamily, nullptr) !=
            static_cast<std::uint32_t>(Char::kNoSequence) &&
        (uiFamily == kAttackFamily || uiFamily == kCastFamily || uiFamily == kCastFamily2)) {
        return &rkChar.m_kDeferredWeapon;
    }
    return nullptr;
}

// AfterEquip
//   What follows an equip applied at once: the costume weapon back over a new weapon, then the
//   family played again for a weapon position.
void AfterEquip(Char& rkChar, std::uint32_t uiPosition, const std::uint8_t* pucInfo) {
    if (TakesCostumeBack(uiPosition, pucInfo)) {
        rkChar.m_kLook.ReapplyCostumeWeapon();
    }
    if (IsWeaponPosition(uiPosition)) {
        rkChar.ReplayFamilySequence();
    }
}

} // namespace

std::uint8_t Char::EquipItemById(std::uint32_t uiItemId) {
    if (uiItemId > EquipLook::kNoItem) {
        return 0;
    }
    const auto usItemId = static_cast<std::uint16_t>(uiItemId);
    const std::uint8_t* pucInfo = LookItemInfo(usItemId);
    const std::uint32_t uiPosition = PositionOfItem(pucInfo);
    if (CharWeaponStow* pkRecord = PendingWeaponRecord(*this, uiPosition)) {
        Record(*pkRecord, uiPosition, usItemId, 0);
        return 0;
    }
    const bool bEquipped = m_kLook.EquipItemById(usItemId);
    AfterEquip(*this, uiPosition, pucInfo);
    return bEquipped ? 1 : 0;
}

std::uint8_t Char::EquipItemWithLevel(std::uint32_t uiItemId, std::uint8_t ucLevel) {
    if (uiItemId > EquipLook::kNoItem) {
        return 0;
    }
    const auto usItemId = static_cast<std::uint16_t>(uiItemId);
    const std::uint8_t* pucInfo = LookItemInfo(usItemId);
    const std::uint32_t uiPosition = PositionOfItem(pucInfo);
    if (CharWeaponStow* pkRecord = PendingWeaponRecord(*this, uiPosition)) {
        Record(*pkRecord, uiPosition, usItemId, ucLevel);
        return 0;
    }
    const bool bEquipped = m_kLook.EquipItemId(usItemId, ucLevel);
    AfterEquip(*this, uiPosition, pucInfo);
    return bEquipped ? 1 : 0;
}

bool Char::EquipItem(const Item* pkItem) {
    if (pkItem == nullptr) {
        return false;
    }
    const std::uint8_t* pucInfo = pkItem->GetInfo();
    const std::uint32_t uiPosition = PositionOfItem(pucInfo);
    if (CharWeaponStow* pkRecord = PendingWeaponRecord(*this, uiPosition)) {
        // Only the weapon keeps its upgrade level for later.
        const std::uint8_t ucLevel =
            uiPosition == kWeaponPosition ? pkItem->GetUpgradeLevel() : std::uint8_t{0};
        Record(*pkRecord, uiPosition, pkItem->GetItemId(), ucLevel);
        return false;
    }
    const bool bEquipped = m_kLook.EquipItem(pkItem);
    AfterEquip(*this, uiPosition, pucInfo);
    return bEquipped;
}

std::uint8_t Char::UnequipPosition(std::uint32_t uiPosition) {
    if (CharWeaponStow* pkRecord = PendingWeaponRecord(*this, uiPosition)) {
        Record(*pkRecord, uiPosition, EquipLook::kNoItem, 0);
        return 0;
    }
    m_kLook.UnequipPosition(uiPosition);
    ReplayFamilySequence();
    return 1;
}

// Char::RestoreGatherStow
//   The positions the stow clears come off, then its weapons go back on; the applied record
//   keeps nothing for the next gather.
void Char::RestoreGatherStow() {
    if (m_usGatherTarget == kNoHandle) {
        return;
    }
    CharWeaponStow& kStow = m_kGatherStow;
    for (std::uint32_t i = 0; i < 4; i++) {
        if (kStow.m_abOff[i] != 0) {
            m_kLook.UnequipPosition(kClearOrder[i]);
        }
    }
    if (kStow.m_uiValid != 0) {
        if (kStow.m_usItem12 != EquipLook::kNoItem) {
            m_kLook.EquipItemId(kStow.m_usItem12, kStow.m_ucLevel12);
            kStow.m_usItem12 = EquipLook::kNoItem;
        }
        if (kStow.m_usItem10 != EquipLook::kNoItem) {
            m_kLook.EquipItemId(kStow.m_usItem10, kStow.m_ucLevel10);
            kStow.m_usItem10 = EquipLook::kNoItem;
        }
        if (kStow.m_usItem13 != EquipLook::kNoItem) {
            m_kLook.EquipItemById(kStow.m_usItem13);
            kStow.m_usItem13 = EquipLook::kNoItem;
        }
        if (kStow.m_usItem11 != EquipLook::kNoItem) {
            m_kLook.EquipItemById(kStow.m_usItem11);
            kStow.m_usItem11 = EquipLook::kNoItem;
        }
    }
    for (std::uint8_t& rbOff : kStow.m_abOff) {
        rbOff = 0;
    }
    kStow.m_uiValid = 0;
    m_usGatherTarget = kNoHandle;
}

void Char::ApplyDeferredWeapon() {
    CharWeaponStow& kRecord = m_kDeferredWeapon;
    if (kRecord.m_uiValid == 0) {
        return;
    }
    for (std::uint32_t i = 0; i < 4; i++) {
        if (kRecord.m_abOff[i] != 0) {
            m_kLook.UnequipPosition(kClearOrder[i]);
        }
    }
    if (kRecord.m_usItem12 != EquipLook::kNoItem) {
        m_kLook.EquipItemId(kRecord.m_usItem12, kRecord.m_ucLevel12);
        m_kLook.ReapplyCostumeWeapon();
    }
    if (kRecord.m_usItem10 != EquipLook::kNoItem) {
        m_kLook.EquipItemId(kRecord.m_usItem10, kRecord.m_ucLevel10);
        m_kLook.ReapplyCostumeWeapon();
    }
    if (kRecord.m_usItem13 != EquipLook::kNoItem) {
        m_kLook.EquipItemById(kRecord.m_usItem13);
    }
    if (kRecord.m_usItem11 != EquipLook::kNoItem) {
        m_kLook.EquipItemById(kRecord.m_usItem11);
    }
    kRecord = CharWeaponStow();
}

void Char::ReplayFamilySequence() {
    if (m_spActorManager == nullptr || IsUsingSkill() || m_iOverrideSequenceId != kNoSequence) {
        return;
    }
    std::uint32_t uiFamily = 0;
    std::uint32_t uiVariant = 0;
    if (GetCurrentSequence(true, &uiFamily, &uiVariant) ==
        static_cast<std::uint32_t>(kNoSequence)) {
        return;
    }
    PlaySequence(uiFamily + uiVariant + GetSequenceForFamily(uiFamily, uiVariant), false, false);
}
