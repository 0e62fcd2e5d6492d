// The inventory window's clicks on bag and equipment slots and the use of bag items: what a
// left or right click means in each inventory mode (drag, split, use, sell, store, put on
// sale, repair choice, item targeting, unequip), the answers of the window's yes/no boxes and
// the framework's handling of the inventory's messages.

#include "client/windows/status/InventoryWin.h"

#include <cstring>

#include "client/characters/Inventory.h"
#include "client/characters/ItemRepairWin.h"
#include "client/characters/LookRows.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerActionPermission.h"
#include "client/characters/PlayerData.h"
#include "client/characters/SystemMessageHook.h"
#include "client/game/base/GameTableLookups.h"
#include "client/game/base/ItemUseHandler.h"
#include "client/services/DisplayText.h"
#include "client/services/ItemRequestBodies.h"
#include "client/services/NpcStorage.h"
#include "client/services/WordFilters.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtUiInput.h"
#include "client/windows/status/InvWin.h"
#include "client/windows/status/StatusWinHooks.h"
#include "client/world/sound/SoundManager.h"
#include "platform/system/LittleEndian.h"

namespace {

// The requests: department 12 (items), 26 (private store), 47 (gamble house), 4 (MiniMon).
constexpr std::uint16_t kItemDepartment = 12;
constexpr std::uint16_t kSellCommand = 6;
constexpr std::uint16_t kMoveCommand = 11;
constexpr std::uint16_t kUnequipCommand = 18;
constexpr std::uint16_t kUseOnItemCommand = 72;
constexpr std::uint16_t kStoreDepartment = 26;
constexpr std::uint16_t kPutOnSaleCommand = 13;
constexpr std::uint16_t kGambleDepartment = 47;
constexpr std::uint16_t kGambleCommand = 13;
constexpr std::uint16_t kMiniMonDepartment = 4;
constexpr std::uint16_t kMiniMonCommand = 188;

// The display texts (first table).
constexpr std::uint32_t kSplitPromptText = 4226892078;
constexpr std::uint32_t kSaleConfirmText = 1245915713;
constexpr std::uint32_t kSaleCountPromptText = 1284537471;
constexpr std::uint32_t kPutOnSalePromptText = 927548051;
constexpr std::uint32_t kNotSellableText = 2761654647;
constexpr std::uint32_t kChargedItemText = 2660535169;
constexpr std::uint32_t kNotStorableText = 2192603625;
constexpr std::uint32_t kBoundItemText = 3437109785;
constexpr std::uint32_t kStorageFullText = 2443759054;
constexpr std::uint32_t kTournamentStorageText = 237968494;

// The second texts.
constexpr std::uint32_t kNotRepairableText = 2990153791;
constexpr std::uint32_t kUseOnItemQuestionText = 1872743914;
constexpr std::uint32_t kTargetNotUsableText = 3628670270;
constexpr std::uint32_t kSourceNotUsableText = 61231997;

// The yes/no message box.
constexpr std::int32_t kYesNoBox = 2;
// OnEvent compares with this value alone, so whatever else a box answers counts as no.
constexpr std::int32_t kAnswerYes = 0;

// "ItemInfo.brn" fields read here.
constexpr std::uint32_t kIndexNameOffset = 2;
constexpr std::uint32_t kIndexNameWidth = 32;
constexpr std::uint32_t kDisplayNameOffset = 34;
constexpr std::uint32_t kDisplayNameWidth = 64;
constexpr std::uint32_t kItemTypeOffset = 98;
constexpr std::uint32_t kClassMaskOffset = 199;
constexpr std::uint32_t kBelongTypeOffset = 273;
constexpr std::uint32_t kChargeKindOffset = 309;
constexpr std::uint32_t kUseKindOffset = 377;

// The item types of the row.
constexpr std::uint32_t kTypeEquipment = 0;
constexpr std::uint32_t kTypeUsable = 1;
constexpr std::uint32_t kTypeSpecial = 2;
constexpr std::uint32_t kTypeGamble = 5;
constexpr std::uint32_t kTypeCard = 6;

// The item classes with a click or use of their own.
constexpr std::uint32_t kRingClass = 13;
constexpr std::uint32_t kClass18 = 18;
constexpr std::uint32_t kCostumeClass = 26;
constexpr std::uint32_t kActionClass = 27;
constexpr std::uint32_t kClass30 = 30;
constexpr std::uint32_t kCardClass = 31;

// The charge kind whose items with a fresh charge record are used instead of equipped.
constexpr std::uint32_t kUseWhenFreshChargeKind = 4;
// The use kind of an item used on another item, and the target's limit value it needs.
constexpr std::uint32_t kUseOnItemKind = 6;
constexpr std::uint32_t kUsableTargetLimit = 1;

// The player's sequence family while busy with an interrupting action.
constexpr std::uint32_t kBusyFamily = 500000;

// The private store window's mode while the own store is being filled.
constexpr std::uint32_t kStoreFillingMode = 2;

// The guild academy's storage slots.
constexpr std::int32_t kAcademySlots = 72;

// The ring proposal's index name.
constexpr const char* kProposeRingName = "ProposeRing";

// The room of an item name read from its row.
constexpr std::size_t kNameSize = 80;

// InfoU32
//   The item's "ItemInfo.brn" u32 at the offset; 0 when the row does not give it.
std::uint32_t InfoU32(const Item& rkItem, std::uint32_t uiOffset) {
    return RowU32Or(rkItem.GetInfo(), uiOffset, 0);
}

// HasRunningCharge
//   The item has a charge record whose first byte is neither 0 nor 0xFF.
bool HasRunningCharge(const Item& rkItem) {
    const std::uint8_t* pucCharge = rkItem.GetAttrBlock();
    // The null test has to come first, because an item may have no charge record. A first byte of
    // 5 gives true; 0, 0xFF or no record gives false.
    return pucCharge != nullptr && pucCharge[0] != 0 && pucCharge[0] != 0xFF;
}

// IsPlayerBusy
//   The player character plays a sequence of the busy family or has its busy byte set.
bool IsPlayerBusy() {
    const MainChar* pkPlayer = g_PKMAINCHAR;
    // Without a player character the answer is false, so callers must not take false as proof that
    // one exists.
    return pkPlayer != nullptr &&
           (pkPlayer->IsInSequenceFamily(kBusyFamily) != 0 || pkPlayer->m_ucBusy != 0);
}

// PlayerClassAllowed
//   The player's class bit is set in the row's class mask.
bool PlayerClassAllowed(const Item& rkItem) {
    const std::uint32_t uiClass = PlayerData::Get().GetClass();
    // The range test guards the shift, which is undefined for 32 or more. Class 3 tests mask bit
    // 8. A row that gives no mask reads as 0 and so refuses every class.
    return uiClass < 32 && (InfoU32(rkItem, kClassMaskOffset) & (1u << uiClass)) != 0;
}

// IndexName
//   The item's index name into pcOut (empty when the row has none).
void IndexName(const Item& rkItem, char* pcOut, std::size_t uiSize) {
    RowText(rkItem.GetInfo(), kIndexNameOffset, kIndexNameWidth, pcOut, uiSize);
}

} // namespace

// ---- Message-box answers ----

void InventoryWin::OnEvent(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) {
    // Both pointers are tested before use: the answer is read through pvData, and a null sender
    // would otherwise match a box member that is null because no box is open. Events that match
    // neither box go on to KtWinFrame.
    if (uiCode == KtMsgBoxWin::kAnswerEvent && pkSender != nullptr && pvData != nullptr) {
        const std::int32_t iAnswer = *static_cast<const std::int32_t*>(pvData);
        if (pkSender == m_pkSellConfirmBox) {
            m_pkSellConfirmBox = nullptr;
            if (iAnswer == kAnswerYes) {
                std::uint8_t aucBody[5];
                // The event carries no slot, so it is taken from the pending key that SellBagItem
                // wrote before opening the box. Code that writes the key while the box is open
                // changes which slot is sold.
                aucBody[0] = static_cast<std::uint8_t>(SlotKeyIndex(g_usPendingSourceKey));
                // One unit is enough, since SellBagItem opens this box just for items whose
                // maximum stack is 1. For slot 7 the body is 07 01 00 00 00: the slot byte, then
                // the count as a little-endian u32.
                LittleEndian::StoreU32(aucBody + 1, 1);
                SendRequest(kItemDepartment, kSellCommand, aucBody, sizeof(aucBody));
            }
            return;
        }
        if (pkSender == m_pkTargetConfirmBox) {
            // The box keeps the clicked slot as its user value.
            const std::uint32_t uiSlot = m_pkTargetConfirmBox->GetUserData();
            // Cleared after the slot has been read through it, so that a later event is not
            // matched against this box.
            m_pkTargetConfirmBox = nullptr;
            if (iAnswer == kAnswerYes) {
                // The request is not sent from here: HandleInventoryFrameWorkMessage receives the
                // slot as its uiB, checks both items again and then sends.
                GetStatusWinHooks().PostFrameWorkMessage(kUseOnItemMessage, 0, uiSlot);
            } else {
                GetStatusWinHooks().PostFrameWorkMessage(kCancelTargetMessage, 0, 0);
            }
            return;
        }
    }
    KtWinFrame::OnEvent(uiCode, pvData, pkSender);
}

// ---- Bag slot, left button ----

void InventoryWin::OnBagLeftClick(std::uint32_t uiSlot) {
    if (uiSlot >= kBagSlots) {
        return;
    }
    // A click in the drag modes drops a split that was still pending; AskSplitCount below may set
    // the flag again for the new slot. Modes 6 and 7 leave it as it is.
    if (InventoryMode <= 5) {
        m_ucSplitPending = 0;
    }
    Item* pkItem = g_kInventory.GetBagItem(uiSlot);
    // An empty slot gives count 0, which does no harm because BeginBagDrag and AskSplitCount
    // return on their own when the slot holds no item.
    const std::uint32_t uiCount = pkItem != nullptr ? pkItem->GetCount() : 0;
    switch (InventoryMode) {
    case 0:
    case 1:
        if (g_bLeftShiftDown) {
            AskSplitCount(uiSlot, 1);
        } else {
            // In modes 0 and 1 a greyed slot cannot be dragged.
            BeginBagDrag(uiSlot, uiCount, true, true);
        }
        break;
    case 2:
    case 4:
    case 5:
        if (g_bLeftShiftDown) {
            AskSplitCount(uiSlot, 1);
        } else {
            // Here a greyed slot can still be dragged, though AskSplitCount goes on refusing to
            // split it.
            BeginBagDrag(uiSlot, uiCount, false, true);
        }
        break;
    case 3:
        if (g_bLeftShiftDown) {
            AskSplitCount(uiSlot, 0);
        } else {
            // Mode 3 differs from the other drag modes twice: the drag starts without the item
            // sound, and the split prompt above gets mode flag 0 instead of 1.
            BeginBagDrag(uiSlot, uiCount, false, false);
        }
        break;
    case 6:
        if (pkItem == nullptr) {
            break;
        }
        if (pkItem->GetItemClass() == kCostumeClass) {
            ChooseRepairItem(MakeSlotKey(SLOT_STORAGE_BAG, uiSlot));
        } else {
            SystemMessage(GetTextData2(kNotRepairableText));
        }
        break;
    case 7: {
        // An empty slot still brings up the question, with an empty name. That ends harmlessly,
        // because the message handler returns when the target slot holds no item.
        char acName[kNameSize] = "";
        if (pkItem != nullptr) {
            RowText(pkItem->GetInfo(), kDisplayNameOffset, kDisplayNameWidth, acName,
                    sizeof(acName));
        }
        KtMsgBoxWin* pkBox = KtMsgBoxWin::ShowModal(kYesNoBox, GetTextData2(kUseOnItemQuestionText),
                                                    static_cast<const char*>(acName));
        // OnEvent needs all three settings: the listener to receive the answer, the stored pointer
        // to recognise the box, and the user value to know the slot.
        if (pkBox != nullptr) {
            pkBox->SetUserData(uiSlot);
            pkBox->SetListener(this);
            m_pkTargetConfirmBox = pkBox;
        }
        // The cursor goes back to mode 0 even when no box could be opened. InventoryMode stays 7
        // until the message posted for the answer sets it to 0.
        GetStatusWinHooks().SetCursorMode(0);
        break;
    }
    default:
        break;
    }
}

// Starts dragging a bag item by filling the shared payload and handing it to BeginItemDrag. The
// caller decides whether a greyed slot is refused and whether the item sound plays; an empty slot
// is ignored in either case.
void InventoryWin::BeginBagDrag(std::uint32_t uiSlot, std::uint32_t uiCount, bool bTestGreyed,
                                bool bSound) {
    if (uiSlot >= kBagSlots) {
        return;
    }
    Item* pkItem = g_kInventory.GetBagItem(uiSlot);
    if (pkItem == nullptr || (bTestGreyed && IsBagSlotGreyed(uiSlot))) {
        return;
    }
    // The payload is a member reused by bag and equipment drags, so it is reset first. Otherwise
    // the action id of an earlier drag would stay in place for an item that sets none.
    m_kDragPayload = DragPayload{};
    m_kDragPayload.m_uiSourceKind = DRAG_SOURCE_BAG;
    m_kDragPayload.m_uiSourceIndex = uiSlot;
    m_kDragPayload.m_uiFlags = DRAG_FLAGS_ITEM;
    m_kDragPayload.m_pkItem = pkItem;
    m_kDragPayload.m_uiCount = uiCount;
    if (pkItem->GetItemClass() == kActionClass) {
        char acName[kNameSize];
        IndexName(*pkItem, acName, sizeof(acName));
        // The action is looked up by the item's index name, and the first byte of the found row
        // becomes the id. When there is no such row the id keeps its default and the drag still
        // starts.
        if (const std::uint8_t* pucAction = FindActionViewInfo(acName)) {
            m_kDragPayload.m_uiActionId = pucAction[0];
        }
    }
    BeginItemDrag(m_kDragHolder, m_kDragPayload, this);
    if (bSound) {
        SoundManager::GetInstance().PlayItemSound(pkItem->GetItemId());
    }
}

// Opens the count input for splitting a stack. A greyed or empty slot and a single item are
// refused silently.
void InventoryWin::AskSplitCount(std::uint32_t uiSlot, std::uint32_t uiModeFlag) {
    if (uiSlot >= kBagSlots || IsBagSlotGreyed(uiSlot)) {
        return;
    }
    const Item* pkItem = g_kInventory.GetBagItem(uiSlot);
    if (pkItem == nullptr || pkItem->GetCount() <= 1) {
        return;
    }
    // OpenLotInput is not told the slot, so the source key and the pending flag must be recorded
    // before it opens.
    g_usPendingSourceKey = MakeSlotKey(SLOT_STORAGE_BAG, uiSlot);
    m_ucSplitPending = 1;
    // The limit is one less than the stack, so at least one unit stays behind: a stack of 10
    // offers up to 9. The count test above keeps this limit from being 0.
    GetStatusWinHooks().OpenLotInput(this, kSplitCountCommand, pkItem->GetCount() - 1,
                                     GetTextData(kSplitPromptText), uiModeFlag);
}

// Opens the repair window for a slot key, which names the storage as well as the index, so bag and
// equipment clicks can share this method. While the window is already showing, the click is
// ignored and the item chosen earlier stays.
void InventoryWin::ChooseRepairItem(std::uint16_t usKey) {
    const ItemRepairWin* pkRepair = ItemRepairWin::GetGlobal();
    if (pkRepair == nullptr || !pkRepair->IsShow()) {
        GetStatusWinHooks().ShowRepairWin(usKey);
    }
}

// ---- Bag slot, right button ----

void InventoryWin::ActivateSlot(std::uint32_t uiSlot, bool bForce) {
    // These refusals also hold for a forced use: bForce skips the choice by mode below, but not
    // the tests for a busy player, a greyed slot or a drag in progress.
    if (uiSlot >= kBagSlots || IsPlayerBusy() || IsBagSlotGreyed(uiSlot) ||
        g_pkDragObject != nullptr) {
        return;
    }
    if (InventoryMode == 0 || bForce) {
        UseBagItem(uiSlot);
        return;
    }
    Item* pkItem = g_kInventory.GetBagItem(uiSlot);
    switch (InventoryMode) {
    case 1:
        if (pkItem == nullptr) {
            break;
        }
        // The sale permission is tested before the charge, so an item that fails both gets the
        // not-sellable text. SellBagItem repeats neither test, so they have to stay ahead of the
        // call.
        if (!g_kPlayerActionPermission.IsFlag6Clear(InfoU32(*pkItem, kBelongTypeOffset))) {
            SystemMessage(GetTextData(kNotSellableText));
        } else if (HasRunningCharge(*pkItem)) {
            SystemMessage(GetTextData(kChargedItemText));
        } else {
            SellBagItem(uiSlot);
        }
        break;
    case 2:
        // With shift held the item goes directly to StoreBagItem, without the permission and
        // charge tests of StoreAfterChecks. Mode 5 makes the same distinction for the academy
        // storage.
        if (g_bShiftHeld) {
            StoreBagItem(uiSlot);
        } else {
            StoreAfterChecks(uiSlot, SLOT_STORAGE_NPC, false);
        }
        break;
    case 3: {
        // Right clicks put items on sale just while the own store is being filled; in its other
        // modes they do nothing.
        if (pkItem == nullptr || GetStatusWinHooks().GetPrivateStoreMode() != kStoreFillingMode) {
            break;
        }
        // Kept in a member because the quantity input below is opened without being told the slot.
        m_ucStoreSlot = static_cast<std::uint8_t>(uiSlot);
        const bool bRiding = g_PKMAINCHAR != nullptr && g_PKMAINCHAR->IsRiding();
        // While riding, no quantity is asked: a stack of 10 takes the other branch and offers one
        // unit.
        if (pkItem->GetCount() > 1 && !bRiding) {
            GetStatusWinHooks().OpenLotInput(this, kStoreQuantityCommand, pkItem->GetCount(),
                                             GetTextData(kPutOnSalePromptText), 1);
        } else {
            // The body is the owner handle as u16, the slot byte and the count as u16, both
            // numbers little-endian. Handle 0x1234 and slot 5 give 34 12 05 01 00.
            std::uint8_t aucBody[5];
            LittleEndian::StoreU16(aucBody, GetStatusWinHooks().GetStoreOwnerHandle());
            aucBody[2] = m_ucStoreSlot;
            LittleEndian::StoreU16(aucBody + 3, 1);
            SendRequest(kStoreDepartment, kPutOnSaleCommand, aucBody, sizeof(aucBody));
        }
        break;
    }
    case 4:
        SystemMessage(GetTextData(kTournamentStorageText));
        break;
    case 5:
        if (g_bShiftHeld) {
            StoreBagItemAcademy(uiSlot);
        } else {
            StoreAfterChecks(uiSlot, SLOT_STORAGE_ACADEMY, true);
        }
        break;
    // Modes 6 and 7 end here, so a right click does nothing while choosing a repair item or a
    // target, unless bForce is set.
    default:
        break;
    }
}

// Decides whether a bag item may go into the storage usToKind, then hands it to the matching store
// method. Exactly one text is shown on a refusal, and an empty slot is ignored silently. usToKind
// serves the permission check while bAcademy picks the method, so callers must pass a matching
// pair.
void InventoryWin::StoreAfterChecks(std::uint32_t uiSlot, std::uint16_t usToKind, bool bAcademy) {
    const Item* pkItem = g_kInventory.GetBagItem(uiSlot);
    if (pkItem == nullptr) {
        return;
    }
    const ActionPermission& rkPermission = g_kPlayerActionPermission;
    const std::uint32_t uiState = InfoU32(*pkItem, kBelongTypeOffset);
    const std::uint32_t uiLimit = pkItem->GetLimitValue();
    // A state with neither group of own flags is judged by Check for the move from the bag to
    // usToKind, where 1 permits it. A state with own flags never reaches Check: it passes if it
    // uses the default state and neither flag test holds together with the limit value.
    if (!rkPermission.HasOwnFlags58(uiState) && !rkPermission.HasOwnFlags578(uiState)) {
        std::int32_t iReason = ActionPermission::kReasonNone;
        if (rkPermission.Check(uiState, uiLimit, SLOT_STORAGE_BAG, usToKind, &iReason) != 1) {
            SystemMessage(GetTextData(kNotStorableText));
            return;
        }
    } else if (!rkPermission.UsesDefaultState(uiState) ||
               rkPermission.HasFlags58(uiState, uiLimit) ||
               rkPermission.HasFlags578(uiState, uiLimit)) {
        SystemMessage(GetTextData(kBoundItemText));
        return;
    }
    // The charge is tested last, so it also stops items that passed either permission branch.
    if (HasRunningCharge(*pkItem)) {
        SystemMessage(GetTextData(kChargedItemText));
        return;
    }
    if (bAcademy) {
        StoreBagItemAcademy(uiSlot);
    } else {
        StoreBagItem(uiSlot);
    }
}

// Sells from a bag slot, with the held keys choosing the amount. For a stack of 20, left shift
// asks for a count, or sells all 20 when confirmation is off; left control sells all 20 without
// asking; no key sells 1. Shift wins when both are down. An item that cannot stack is confirmed
// first, unless confirmation is off or control is held without shift.
void InventoryWin::SellBagItem(std::uint32_t uiSlot) {
    if (uiSlot >= kBagSlots) {
        return;
    }
    const Item* pkItem = g_kInventory.GetBagItem(uiSlot);
    if (pkItem == nullptr) {
        return;
    }
    const bool bWithoutConfirm = GetStatusWinHooks().IsSellWithoutConfirm();
    const bool bSingle = pkItem->GetMaxStack() == 1;
    // Stays 0 on the paths that open a question, so the request at the end is skipped and the
    // answer has to send it.
    std::uint32_t uiSendCount = 0;
    if (g_bLeftShiftDown) {
        if (bWithoutConfirm) {
            uiSendCount = pkItem->GetCount();
        } else {
            // Written before either question opens, since neither is given the slot. OnEvent reads
            // the key back when the confirm box is answered.
            g_usPendingSourceKey = MakeSlotKey(SLOT_STORAGE_BAG, uiSlot);
            if (bSingle) {
                OpenSellConfirmBox();
            } else {
                GetStatusWinHooks().OpenLotInput(this, kSaleCountCommand, pkItem->GetCount(),
                                                 GetTextData(kSaleCountPromptText), 1);
            }
        }
    } else if (g_bLeftControlDown) {
        uiSendCount = pkItem->GetCount();
    } else if (!bWithoutConfirm && bSingle) {
        g_usPendingSourceKey = MakeSlotKey(SLOT_STORAGE_BAG, uiSlot);
        OpenSellConfirmBox();
    } else {
        // Reached by stackable items even when confirmation is on, and by all items when it is
        // off; each click sells a single unit.
        uiSendCount = 1;
    }
    if (uiSendCount != 0) {
        std::uint8_t aucBody[5];
        aucBody[0] = static_cast<std::uint8_t>(uiSlot);
        // Same layout as the body in OnEvent: slot 3 with 20 units gives 03 14 00 00 00.
        LittleEndian::StoreU32(aucBody + 1, uiSendCount);
        SendRequest(kItemDepartment, kSellCommand, aucBody, sizeof(aucBody));
    }
}

// Asks for confirmation of a sale. g_usPendingSourceKey must already name the slot, because the
// box does not carry it. If no box can be opened, nothing is sold.
void InventoryWin::OpenSellConfirmBox() {
    KtMsgBoxWin* pkBox = KtMsgBoxWin::ShowModal(kYesNoBox, GetTextData(kSaleConfirmText));
    if (pkBox != nullptr) {
        pkBox->SetListener(this);
        m_pkSellConfirmBox = pkBox;
    }
}

// Asks for a move of the item into the storage slot that FindStorageSlot picks. The permission and
// charge tests belong to the caller.
void InventoryWin::StoreBagItem(std::uint32_t uiSlot) {
    if (uiSlot >= kBagSlots) {
        return;
    }
    const Item* pkItem = g_kInventory.GetBagItem(uiSlot);
    if (pkItem == nullptr) {
        return;
    }
    const std::int32_t iDestination = FindStorageSlot(pkItem);
    // A negative slot and one past the end are both reported as a full storage. The test must come
    // before the cast to unsigned below, which would turn -1 into a huge index.
    if (iDestination < 0 || iDestination >= static_cast<std::int32_t>(NpcStorage::kSlots)) {
        SystemMessage(GetTextData(kStorageFullText));
        return;
    }
    // The source key comes first and the destination key second. Both carry their storage kind,
    // which is how the same move command can serve the NPC and the academy storage.
    const ItemSlotPairBody kBody = MakeItemSlotPairBody(
        MakeSlotKey(SLOT_STORAGE_BAG, uiSlot),
        MakeSlotKey(SLOT_STORAGE_NPC, static_cast<std::uint32_t>(iDestination)));
    SendRequest(kItemDepartment, kMoveCommand, kBody.data(),
                static_cast<std::uint32_t>(kBody.size()));
    SoundManager::GetInstance().PlayItemSound(pkItem->GetItemId());
}

// Works like StoreBagItem, but the free slot comes from the hooks and the destination key names
// the academy storage.
void InventoryWin::StoreBagItemAcademy(std::uint32_t uiSlot) {
    if (uiSlot >= kBagSlots) {
        return;
    }
    const Item* pkItem = g_kInventory.GetBagItem(uiSlot);
    if (pkItem == nullptr) {
        return;
    }
    const std::int32_t iDestination = GetStatusWinHooks().FindAcademyStorageSlot(pkItem);
    // Destinations 0 to 71 are accepted; the rest count as a full storage.
    if (iDestination < 0 || iDestination >= kAcademySlots) {
        SystemMessage(GetTextData(kStorageFullText));
        return;
    }
    const ItemSlotPairBody kBody = MakeItemSlotPairBody(
        MakeSlotKey(SLOT_STORAGE_BAG, uiSlot),
        MakeSlotKey(SLOT_STORAGE_ACADEMY, static_cast<std::uint32_t>(iDestination)));
    SendRequest(kItemDepartment, kMoveCommand, kBody.data(),
                static_cast<std::uint32_t>(kBody.size()));
    SoundManager::GetInstance().PlayItemSound(pkItem->GetItemId());
}

// ---- Item use ----

void InventoryWin::UseBagItem(std::uint32_t uiSlot) {
    InvWin* pkButton = GetSlotButton(uiSlot);
    if (pkButton == nullptr) {
        return;
    }
    pkButton->Update(0.0f);
    Item* pkItem = g_kInventory.GetBagItem(uiSlot);
    std::uint32_t uiType = 0;
    // RowU32 reports a failed read separately, which InfoU32 cannot do: its fallback 0 equals
    // kTypeEquipment, so an item without a row would be treated as equipment.
    if (pkItem == nullptr || !RowU32(pkItem->GetInfo(), kItemTypeOffset, uiType)) {
        return;
    }
    // Played before the type is looked at, so the sound is heard even when the use is then refused
    // or the type has no case.
    SoundManager::GetInstance().PlayItemSound(pkItem->GetItemId());
    StatusWinHooks& rkHooks = GetStatusWinHooks();
    const std::uint32_t uiClass = pkItem->GetItemClass();
    switch (uiType) {
    case kTypeEquipment: {
        if (RefusedByWeaponRules(*pkItem)) {
            break;
        }
        const std::uint8_t* pucCharge = pkItem->GetAttrBlock();
        // The record must exist and start with 0; a missing record does not count as fresh. Such
        // an item is used without the class test that ordinary equipment goes through below.
        if (InfoU32(*pkItem, kChargeKindOffset) == kUseWhenFreshChargeKind &&
            pucCharge != nullptr && pucCharge[0] == 0) {
            rkHooks.UseItemSlot(uiSlot);
        } else if (g_kPlayerActionPermission.UsesDefaultState(
                       InfoU32(*pkItem, kBelongTypeOffset)) &&
                   pkItem->GetLimitValue() == 0) {
            // A class mismatch ends the click without a text or a request.
            if (PlayerClassAllowed(*pkItem)) {
                rkHooks.UseItemSlot(uiSlot);
            }
        } else {
            // Reached when the item does not use the default state or has a limit value other than
            // 0. The class is not tested on this path.
            rkHooks.SendItemRequest15(static_cast<std::uint8_t>(uiSlot));
        }
        break;
    }
    case kTypeUsable:
        if (uiClass == kClass30) {
            // An item of this class is not used at once: its slot is greyed and remembered as
            // pending. The grey state also makes ActivateSlot refuse further right clicks on it.
            if (rkHooks.IsClass30Ready(uiSlot)) {
                SetBagSlotGreyed(uiSlot, true);
                m_iPendingClass30Slot = static_cast<std::int32_t>(uiSlot);
            }
            break;
        }
        rkHooks.UseItemSlot(uiSlot);
        if (uiClass == kClass18) {
            rkHooks.ShowClass18Win(uiSlot);
        }
        break;
    case kTypeSpecial: {
        char acName[kNameSize];
        IndexName(*pkItem, acName, sizeof(acName));
        // Either the class or the index name is enough. Other special items get no further than
        // the sound.
        if (uiClass == kRingClass || std::strcmp(acName, kProposeRingName) == 0) {
            rkHooks.UseItemSlot(uiSlot);
        }
        break;
    }
    case kTypeGamble:
        // Nothing is sent while the gamble card window is open or when there is no gamble house
        // manager.
        if (!rkHooks.IsGambleCardWinShown() && rkHooks.HasGambleHouseMgr()) {
            const std::uint8_t ucSlot = static_cast<std::uint8_t>(uiSlot);
            SendRequest(kGambleDepartment, kGambleCommand, &ucSlot, sizeof(ucSlot));
        }
        break;
    case kTypeCard:
        if (uiClass == kCardClass) {
            char acName[kNameSize];
            IndexName(*pkItem, acName, sizeof(acName));
            const std::uint8_t* pucCard = FindCollectCard(acName);
            // The card id is the first u16 of the row found by index name. Without a row the id is
            // 0, and UseClass31 is still called.
            const std::uint16_t usCardId = pucCard != nullptr ? RowU16Or(pucCard, 0, 0) : 0;
            rkHooks.UseClass31(uiSlot, usCardId, pkItem->GetValue32(), pkItem->GetValue8());
        }
        break;
    default:
        break;
    }
}

// ---- Equipment slots ----

void InventoryWin::OnEquipLeftClick(std::uint32_t uiEquip) {
    if (uiEquip >= kEquipSlots) {
        return;
    }
    Item* pkItem = g_kInventory.GetEquippedItem(uiEquip);
    if (pkItem == nullptr) {
        return;
    }
    // Mode 6 is the one mode that changes an equipment click; in the others it starts a drag, with
    // no test for a greyed slot or for shift.
    if (InventoryMode == 6) {
        if (pkItem->GetItemClass() == kCostumeClass) {
            ChooseRepairItem(MakeSlotKey(SLOT_STORAGE_EQUIP, uiEquip));
        } else {
            SystemMessage(GetTextData2(kNotRepairableText));
        }
        return;
    }
    m_kDragPayload = DragPayload{};
    m_kDragPayload.m_uiSourceKind = DRAG_SOURCE_EQUIP;
    m_kDragPayload.m_uiSourceIndex = uiEquip;
    m_kDragPayload.m_uiFlags = DRAG_FLAGS_ITEM;
    m_kDragPayload.m_pkItem = pkItem;
    m_kDragPayload.m_uiCount = pkItem->GetCount();
    BeginItemDrag(m_kDragHolder, m_kDragPayload, this);
    SoundManager::GetInstance().PlayItemSound(pkItem->GetItemId());
}

// Asks to take off an equipped item and put it into the lowest empty bag slot. With slots 0 to 2
// filled and 3 empty, equipment slot 5 sends 05 03. A full bag sends nothing and shows no text.
void InventoryWin::UnequipToBag(std::uint32_t uiEquip) {
    if (uiEquip >= kEquipSlots ||
        (g_PKMAINCHAR != nullptr && g_PKMAINCHAR->GetState() == kBusyState) ||
        GetEquipButton(uiEquip) == nullptr || g_kInventory.GetEquippedItem(uiEquip) == nullptr) {
        return;
    }
    for (std::uint32_t uiSlot = 0; uiSlot < kBagSlots; uiSlot++) {
        if (g_kInventory.GetBagItem(uiSlot) == nullptr) {
            const std::uint8_t aucBody[2] = {static_cast<std::uint8_t>(uiEquip),
                                             static_cast<std::uint8_t>(uiSlot)};
            SendRequest(kItemDepartment, kUnequipCommand, aucBody, sizeof(aucBody));
            // Leaving at the first empty slot keeps it to one request per call.
            return;
        }
    }
}

// In mode 6 clicks on equipment pick the item to repair, so unequipping is held back there.
void InventoryWin::UnequipToBagUnlessRepairing(std::uint32_t uiEquip) {
    if (InventoryMode != 6) {
        UnequipToBag(uiEquip);
    }
}

// A slot without a button counts as not greyed, so callers still have to check the slot range and
// the item themselves.
bool InventoryWin::IsBagSlotGreyed(std::uint32_t uiSlot) const {
    const InvWin* pkButton = GetSlotButton(uiSlot);
    return pkButton != nullptr && pkButton->IsGreyed();
}

// ---- The framework's handling of the inventory's messages ----

bool HandleInventoryFrameWorkMessage(std::uint32_t uiMessage, std::uint32_t uiA,
                                     std::uint32_t uiB) {
    // True tells the caller that the message was handled, even if a check stopped the action.
    // False means an unknown message, or a mode or cancel message that arrived without an
    // inventory window.
    StatusWinHooks& rkHooks = GetStatusWinHooks();
    switch (uiMessage) {
    case InventoryWin::kMiniMonMessage: {
        const std::uint8_t ucOn = static_cast<std::uint8_t>(uiA);
        rkHooks.SendRequest(kMiniMonDepartment, kMiniMonCommand, &ucOn, sizeof(ucOn));
        return true;
    }
    case InventoryWin::kUseOnItemMessage: {
        // Targeting is ended before the checks, so each early return below leaves the normal mode
        // and cursor behind. Mode 7 comes back just after a request has been sent.
        InventoryMode = 0;
        rkHooks.SetCursorMode(0);
        InventoryWin* pkWin = GetInventoryWin();
        const Item* pkTarget = g_kInventory.GetBagItem(uiB);
        if (pkWin == nullptr || pkTarget == nullptr || !ItemUseHandler::Exists()) {
            return true;
        }
        // A negative slot means that no source is chosen. The sign is tested before the cast, and
        // the item is looked up again because it may have left the bag since it was chosen.
        const std::int32_t iSource = pkWin->GetUseSourceSlot();
        const Item* pkSource =
            iSource >= 0 ? g_kInventory.GetBagItem(static_cast<std::uint32_t>(iSource)) : nullptr;
        if (pkSource == nullptr) {
            return true;
        }
        // The source is judged before the target, so when both are unsuitable the player sees the
        // text about the source.
        if (InfoU32(*pkSource, kUseKindOffset) != kUseOnItemKind) {
            AddSystemMessage(GetTextData2(kSourceNotUsableText));
            return true;
        }
        if (pkTarget->GetLimitValue() != kUsableTargetLimit) {
            AddSystemMessage(GetTextData2(kTargetNotUsableText));
            return true;
        }
        // The source slot comes first and the target second: using slot 4 on slot 9 sends 04 09.
        const std::uint8_t aucBody[2] = {static_cast<std::uint8_t>(iSource),
                                         static_cast<std::uint8_t>(uiB)};
        rkHooks.SendRequest(kItemDepartment, kUseOnItemCommand, aucBody, sizeof(aucBody));
        pkWin->SetUseTargetSlot(static_cast<std::int32_t>(uiB));
        // With mode 7 restored, the next left click on a bag slot asks the use question again.
        InventoryMode = 7;
        return true;
    }
    case InventoryWin::kSetModeMessage:
        if (GetInventoryWin() == nullptr) {
            return false;
        }
        // The new mode is taken from uiB as it is. A value without a case in OnBagLeftClick or
        // ActivateSlot makes the corresponding unforced click do nothing.
        InventoryMode = uiB;
        return true;
    case InventoryWin::kCancelTargetMessage:
        if (GetInventoryWin() == nullptr) {
            return false;
        }
        // Mode and cursor are reset together, as in the use message; resetting one alone would
        // leave a cursor that does not fit what a click does.
        InventoryMode = 0;
        rkHooks.SetCursorMode(0);
        return true;
    default:
        return false;
    }
}
