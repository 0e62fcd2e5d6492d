// What a drop on one of the inventory's slot buttons means: the item moves, unequips, equips,
// purchases and storage and trade take-backs of departments 12 and 19.

#include "client/windows/status/InventoryWin.h"

#include <algorithm>

#include "client/characters/Inventory.h"
#include "client/characters/LookRows.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerActionPermission.h"
#include "client/characters/PlayerData.h"
#include "client/services/DisplayText.h"
#include "client/services/GuildStorageStore.h"
#include "client/services/ItemRequestBodies.h"
#include "client/services/NpcStorage.h"
#include "client/services/TradeStore.h"
#include "client/ui/KtUiInput.h"
#include "client/windows/status/ItemInfoFields.h"
#include "client/windows/status/LotInputWin.h"
#include "client/windows/status/StatusWinHooks.h"
#include "client/world/sound/SoundManager.h"
#include "platform/system/LittleEndian.h"

namespace {

constexpr std::uint16_t kItemDepartment = 12;
constexpr std::uint16_t kTradeDepartment = 19;

// The item requests a drop sends.
constexpr std::uint16_t kPurchaseCommand = 3;
constexpr std::uint16_t kMoveCommand = 11;
constexpr std::uint16_t kMoveCountCommand = 13;
constexpr std::uint16_t kEquipPairCommand = 16;
constexpr std::uint16_t kUnequipCommand = 18;
constexpr std::uint16_t kTradeTakeBackCommand = 17;

// The slot counts of the storages a payload may come from besides the bag and the equipment.
constexpr std::uint32_t kAcademyStorageSlots = 72;

// The "ItemInfo.brn" fields the equipment drop reads: the item type (0 equipment) and the
// equipment position whose items may go into either of the two paired slots.
constexpr std::uint32_t kItemTypeOffset = 98;
constexpr std::uint32_t kEquipmentItemType = 0;
constexpr std::uint32_t kPairedEquipPosition = 15;
constexpr std::uint32_t kPairedSlotA = 15;
constexpr std::uint32_t kPairedSlotB = 16;

// The item classes the class-weapon rule covers, and the weapon costume among them.
constexpr std::uint32_t kWeaponClass = 5;
constexpr std::uint32_t kShieldClass = 7;
constexpr std::uint32_t kWeaponCostumeClass = 26;

// The sequence families of an attack or a cast, during which a weapon costume cannot be put on
// without a weapon.
constexpr std::uint32_t kBusyFamilies[] = {300000, 600000, 700000};

// The texts of the refusals and the purchase prompt.
constexpr std::uint32_t kNotEnoughMoneyText = 1532174080;
constexpr std::uint32_t kPurchasePromptText = 744001168;
constexpr std::uint32_t kWeaponRuleText2 = 2801602370;
constexpr std::uint32_t kCostumeWhileBusyText2 = 1135981509;

// The number dialog's mode flag of a count the tournament storage may take.
constexpr std::uint32_t kTournamentDialogMode = 1;

// IsPayloadIndexValid
//   Whether the payload's source index lies inside the storage its kind names.
bool IsPayloadIndexValid(const DragPayload& rkPayload) {
    const std::uint32_t uiSource = rkPayload.m_uiSourceIndex;
    switch (rkPayload.m_uiSourceKind) {
    case DRAG_SOURCE_BAG:
        return uiSource < Inventory::kBagSlots;
    case DRAG_SOURCE_EQUIP:
        return uiSource < Inventory::kEquipSlots;
    case DRAG_SOURCE_COMPENSATION:
        return uiSource < Inventory::kChargedSlots;
    case DRAG_SOURCE_NPC_STORAGE:
        return uiSource < NpcStorage::kSlots;
    case DRAG_SOURCE_TRADE_OFFER:
        return uiSource < TradeStore::kSlotCount;
    case DRAG_SOURCE_TOURNAMENT_STORAGE:
        return uiSource < GuildStorageStore::kSlotCount;
    case DRAG_SOURCE_ACADEMY_STORAGE:
        return (uiSource & 0x3FF) < kAcademyStorageSlots;
    default:
        // The goods carry their record instead of an index.
        return true;
    }
}

// PlayPickUpSound
//   The dragged item's pick-up sound, for an item drag that carries one.
void PlayPickUpSound(const DragPayload& rkPayload) {
    if (rkPayload.m_uiFlags == DRAG_FLAGS_ITEM && rkPayload.m_pkItem != nullptr) {
        SoundManager::GetInstance().PlayItemSound(rkPayload.m_pkItem->GetItemId());
    }
}

// MoveBody / MoveCountBody
//   u16 source key, u16 target key (and u32 count).
struct MoveBody {
    std::uint8_t m_aucBytes[8];
    std::uint32_t m_uiLength;
};
MoveBody MakeMoveBody(std::uint16_t usSource, std::uint16_t usTarget) {
    // The slot pair of the move request, as every sender of 12/11 writes it.
    const ItemSlotPairBody kPair = MakeItemSlotPairBody(usSource, usTarget);
    MoveBody kBody{};
    std::copy(kPair.begin(), kPair.end(), kBody.m_aucBytes);
    kBody.m_uiLength = static_cast<std::uint32_t>(kPair.size());
    return kBody;
}
MoveBody MakeMoveCountBody(std::uint16_t usSource, std::uint16_t usTarget, std::uint32_t uiCount) {
    MoveBody kBody = MakeMoveBody(usSource, usTarget);
    LittleEndian::StoreU32(kBody.m_aucBytes + 4, uiCount);
    kBody.m_uiLength = 8;
    return kBody;
}

// IsPlayerBusyAttacking
//   Whether the player character's current sequence is of an attack or cast family.
bool IsPlayerBusyAttacking() {
    if (g_PKMAINCHAR == nullptr) {
        return false;
    }
    for (const std::uint32_t uiFamily : kBusyFamilies) {
        if (g_PKMAINCHAR->IsInSequenceFamily(uiFamily) == 1) {
            return true;
        }
    }
    return false;
}

} // namespace

bool InventoryWin::DropOnBagSlot(const DragPayload& rkPayload, std::uint32_t uiTarget) {
    // 1. The kinds a bag slot takes; the academy storage only while the guild allows it.
    switch (rkPayload.m_uiSourceKind) {
    case DRAG_SOURCE_BAG:
    case DRAG_SOURCE_EQUIP:
    case DRAG_SOURCE_COMPENSATION:
    case DRAG_SOURCE_NPC_GOODS:
    case DRAG_SOURCE_NPC_STORAGE:
    case DRAG_SOURCE_TRADE_OFFER:
    case DRAG_SOURCE_TOURNAMENT_STORAGE:
        break;
    case DRAG_SOURCE_ACADEMY_STORAGE:
        if (!GetStatusWinHooks().CanAccessAcademyStorage()) {
            return false;
        }
        break;
    default:
        return false;
    }
    // Both ends go into the request as slot numbers: a slot outside its storage is refused.
    if (uiTarget >= kBagSlots || !IsPayloadIndexValid(rkPayload)) {
        return false;
    }

    // 2. The pick-up sound.
    PlayPickUpSound(rkPayload);

    // 3. By the source kind.
    const std::uint32_t uiSource = rkPayload.m_uiSourceIndex;
    const std::uint16_t usTargetKey = MakeSlotKey(SLOT_STORAGE_BAG, uiTarget);
    StatusWinHooks& rkHooks = GetStatusWinHooks();

    // A move out of a storage: with a count from the number dialog when it holds one.
    const auto StorageMove = [&](std::uint16_t usSourceKey) {
        const LotInputWin* pkDialog = rkHooks.GetNumberDialog();
        if (pkDialog != nullptr && pkDialog->GetValue() > 0) {
            const MoveBody kBody =
                MakeMoveCountBody(usSourceKey, usTargetKey, pkDialog->GetValue());
            SendRequest(kItemDepartment, kMoveCountCommand, kBody.m_aucBytes, kBody.m_uiLength);
        } else {
            const MoveBody kBody = MakeMoveBody(usSourceKey, usTargetKey);
            SendRequest(kItemDepartment, kMoveCommand, kBody.m_aucBytes, kBody.m_uiLength);
        }
        return true;
    };

    switch (rkPayload.m_uiSourceKind) {
    case DRAG_SOURCE_BAG: {
        if (uiSource == uiTarget) {
            return false;
        }
        const std::uint16_t usSourceKey = MakeSlotKey(SLOT_STORAGE_BAG, uiSource);
        if (m_ucSplitPending != 0) {
            m_ucSplitPending = 0;
            const LotInputWin* pkDialog = rkHooks.GetNumberDialog();
            if (pkDialog == nullptr) {
                return false;
            }
            const Item* pkSource = g_kInventory.GetBagItem(uiSource);
            if (pkSource != nullptr && pkSource->GetCount() > 1) {
                g_usPendingSourceKey = usSourceKey;
                g_usPendingTargetKey = usTargetKey;
                const MoveBody kBody =
                    MakeMoveCountBody(usSourceKey, usTargetKey, pkDialog->GetValue());
                SendRequest(kItemDepartment, kMoveCountCommand, kBody.m_aucBytes, kBody.m_uiLength);
                return true;
            }
        }
        const MoveBody kBody = MakeMoveBody(usSourceKey, usTargetKey);
        SendRequest(kItemDepartment, kMoveCommand, kBody.m_aucBytes, kBody.m_uiLength);
        return true;
    }
    case DRAG_SOURCE_EQUIP: {
        const std::uint8_t aucBody[2] = {static_cast<std::uint8_t>(uiSource),
                                         static_cast<std::uint8_t>(uiTarget)};
        SendRequest(kItemDepartment, kUnequipCommand, aucBody, sizeof(aucBody));
        return true;
    }
    case DRAG_SOURCE_NPC_GOODS: {
        if (rkPayload.m_pucGoodsRecord == nullptr) {
            return false;
        }
        const std::uint16_t usItemId = LittleEndian::LoadU16(rkPayload.m_pucGoodsRecord + 1);
        const std::uint8_t* pucRow = LookItemInfo(usItemId);
        std::uint32_t uiPrice = 0;
        std::uint32_t uiStackLimit = 0;
        if (!RowU32(pucRow, ItemInfoField::BuyPrice, uiPrice) ||
            !RowU32(pucRow, ItemInfoField::StackSize, uiStackLimit)) {
            return false;
        }
        if (PlayerData::Get().GetMoney() < static_cast<std::int64_t>(uiPrice)) {
            SystemMessage(GetTextData(kNotEnoughMoneyText));
            return false;
        }
        if (g_bLeftShiftDown) {
            // The count comes back as the purchase-count command.
            m_usGoodsItemId = usItemId;
            rkHooks.OpenLotInput(this, kPurchaseCountCommand, uiStackLimit,
                                 GetTextData(kPurchasePromptText), 1);
            return true;
        }
        std::uint8_t aucBody[6];
        LittleEndian::StoreU16(aucBody, usItemId);
        LittleEndian::StoreU32(aucBody + 2, uiStackLimit);
        SendRequest(kItemDepartment, kPurchaseCommand, aucBody, sizeof(aucBody));
        return true;
    }
    case DRAG_SOURCE_NPC_STORAGE:
        return StorageMove(MakeSlotKey(SLOT_STORAGE_NPC, uiSource));
    case DRAG_SOURCE_TRADE_OFFER: {
        const std::uint8_t ucSlot = static_cast<std::uint8_t>(uiSource);
        SendRequest(kTradeDepartment, kTradeTakeBackCommand, &ucSlot, 1);
        return true;
    }
    case DRAG_SOURCE_TOURNAMENT_STORAGE: {
        if (m_ucSplitPending != 0) {
            m_ucSplitPending = 0;
        }
        // A count asked for another window's move is not this storage's.
        const LotInputWin* pkDialog = rkHooks.GetNumberDialog();
        if (pkDialog != nullptr && pkDialog->GetModeFlag() != kTournamentDialogMode) {
            return false;
        }
        return StorageMove(MakeSlotKey(SLOT_STORAGE_TOURNAMENT, uiSource));
    }
    case DRAG_SOURCE_ACADEMY_STORAGE:
        return StorageMove(static_cast<std::uint16_t>(uiSource & 0x3FF));
    case DRAG_SOURCE_COMPENSATION: {
        const MoveBody kBody =
            MakeMoveBody(MakeSlotKey(SLOT_STORAGE_COMPENSATION, uiSource), usTargetKey);
        SendRequest(kItemDepartment, kMoveCommand, kBody.m_aucBytes, kBody.m_uiLength);
        return true;
    }
    default:
        return false;
    }
}

bool InventoryWin::DropOnEquipSlot(const DragPayload& rkPayload, std::uint32_t uiEquip) {
    // 1. The pick-up sound.
    PlayPickUpSound(rkPayload);

    // 2. Only an equipment item from the bag.
    if (rkPayload.m_uiSourceKind != DRAG_SOURCE_BAG || uiEquip >= kEquipSlots ||
        rkPayload.m_uiSourceIndex >= kBagSlots) {
        return false;
    }
    const std::uint32_t uiSlot = rkPayload.m_uiSourceIndex;
    const Item* pkItem = g_kInventory.GetBagItem(uiSlot);
    const std::uint8_t* pucRow = pkItem != nullptr ? pkItem->GetInfo() : nullptr;
    std::uint32_t uiItemType = 0;
    if (!RowU32(pucRow, kItemTypeOffset, uiItemType) || uiItemType != kEquipmentItemType) {
        return false;
    }

    // 3. An item bound by its default state at limit 0 is used rather than equipped, by the
    // classes its mask allows.
    std::uint32_t uiState = 0;
    if (RowU32(pucRow, ItemInfoField::BelongType, uiState) &&
        PlayerActionPermission::Get().UsesDefaultState(uiState) && pkItem->GetLimitValue() == 0) {
        const std::uint32_t uiMask = RowU32Or(pucRow, ItemInfoField::ClassMask, 0);
        const std::uint32_t uiClass = PlayerData::Get().GetClass();
        if ((uiMask & (1u << uiClass)) != 0) {
            GetStatusWinHooks().UseItemSlot(uiSlot);
        }
        return true;
    }

    // 4. The paired slots take their items into the slot dropped on.
    const std::uint32_t uiPosition = RowU32Or(pucRow, kItemEquipPosOffset, 0xFFFFFFFF);
    if (uiPosition == kPairedEquipPosition &&
        (uiEquip == kPairedSlotA || uiEquip == kPairedSlotB)) {
        const std::uint8_t aucBody[2] = {static_cast<std::uint8_t>(uiSlot),
                                         static_cast<std::uint8_t>(uiEquip)};
        SendRequest(kItemDepartment, kEquipPairCommand, aucBody, sizeof(aucBody));
        return true;
    }

    // 5. The class-weapon rule for weapons, shields and weapon costumes.
    if (RefusedByWeaponRules(*pkItem)) {
        return false;
    }

    // 6. Equip; the framework's send may refuse with a message of its own.
    GetStatusWinHooks().SendItemRequest15(static_cast<std::uint8_t>(uiSlot));
    return true;
}

bool InventoryWin::RefusedByWeaponRules(const Item& rkItem) {
    const std::uint32_t uiClass = rkItem.GetItemClass();
    if (uiClass != kWeaponClass && uiClass != kShieldClass && uiClass != kWeaponCostumeClass) {
        return false;
    }
    // A row too short for the weapon type is judged by the rule.
    const std::uint8_t* pucRow = rkItem.GetInfo();
    const std::uint32_t uiWeaponType = RowU32Or(pucRow, Inventory::kWeaponTypeOffset, 0);
    if (uiWeaponType != Inventory::kNoRequirementWeaponType && !g_kInventory.CanEquip(pucRow)) {
        SystemMessage(GetTextData2(kWeaponRuleText2));
        return true;
    }
    if (uiClass == kWeaponCostumeClass && g_kInventory.GetEquippedWeapon() == nullptr &&
        IsPlayerBusyAttacking()) {
        SystemMessage(GetTextData2(kCostumeWhileBusyText2));
        return true;
    }
    return false;
}
