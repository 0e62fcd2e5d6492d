// Department 12, the item messages: an item arriving in or leaving a slot of one of the player's
// item lists, equipment changes, the pick-up, use and slot-action results, the result texts of
// the item requests, the storage money, the charged-item record list and the charged-item
// inventory. The item records go to the item factories, which check them.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/GroundItemManager.h"
#include "client/characters/Inventory.h"
#include "client/characters/Item.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameDispatch.h"
#include "client/game/GameFrameWork.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/BoundedReader.h"
#include "client/services/DataTable.h"
#include "client/services/DisplayText.h"
#include "client/services/FixedList.h"
#include "client/services/GuildStorageStore.h"
#include "client/services/StorageSlots.h"
#include "client/shell/KtFrameClock.h"
#include "client/windows/status/CharInfoWin.h"
#include "client/windows/status/CharTitleWin.h"
#include "client/windows/status/ChargedItemWin.h"
#include "client/windows/status/InventoryPages.h"
#include "client/windows/status/InventoryWin.h"
#include "client/windows/status/LotInputWin.h"
#include "client/windows/status/StatusbuffWin.h"
#include "client/world/effects/EffectManager.h"
#include "client/world/sound/SoundManager.h"
#include "engine/core/object/NiRefPtr.h"
#include "platform/system/DebugOutput.h"

namespace {

constexpr std::uint16_t kItemDepartment = 12;

// The list types of a location and their sizes.
constexpr std::uint32_t kTypeAcademyStorage = 0;
constexpr std::uint32_t kTypeGuildStorage = 4;
constexpr std::uint32_t kTypeStorage = 6;
constexpr std::uint32_t kStore12Slots = Inventory::kStore12LowSlots + Inventory::kStore12HighSlots;

// The player's name field.
constexpr std::size_t kPlayerNameSize = 16;

// The equipment slot of the bag extension.
constexpr std::uint32_t kBagExtensionSlot = 28;

// The play-guide topics of an item arriving where it was, by its class.
constexpr std::uint32_t kGuideEquipTopic = 59; // classes 4 to 8
constexpr std::uint32_t kGuideClass10Topic = 60;
constexpr std::uint32_t kGuideClass14Topic = 62;
constexpr std::uint32_t kGuideClass18Topic = 19;
constexpr std::uint32_t kGuideClass23Topic = 76;

// The interface sounds: the result sound of 12/3 and 12/4, and the slot action's.
constexpr std::uint32_t kResultSound = 16;
constexpr std::uint32_t kSlotActionSound = 47;

// "ItemInfo.brn": the display name at 34 and the index name at 2, each a 32-byte field.
constexpr std::size_t kItemNameOffset = 34;
constexpr std::size_t kItemIndexNameOffset = 2;
constexpr std::size_t kItemTextSize = 32;

// 12/9's results and texts.
constexpr std::uint16_t kPickedUp = 833;
constexpr std::uint16_t kPickUpGone = 843;
constexpr std::uint32_t kGainAmountText = 0xC20BE2ED;
constexpr std::uint32_t kGainText = 0xC10BE2ED;

// 12/21's results and texts.
constexpr std::uint16_t kUseSuccess = 1792;
constexpr std::uint32_t kMountItemClass = 23;
constexpr std::uint32_t kMountFoodClass = 22;
constexpr std::uint16_t kUseTextItemId = 30072;
constexpr std::uint32_t kUseTextItemText = 0x8AA39ED1;

// 12/28, 12/30: the storage money stored, refused.
constexpr std::uint16_t kMoneyStored = 3968;
constexpr std::uint16_t kMoneyRefused = 3971;
constexpr std::uint32_t kMoneyRefused28Text = 0xDD291C2D;
constexpr std::uint32_t kMoneyRefused30Text = 0x2D1A2931;

// 12/32: the list's success, the clear flag, the record size and the other results' text.
constexpr std::uint16_t kRecordListSuccess = 4161;
constexpr std::uint8_t kRecordListClear = 1;
constexpr std::uint32_t kRecordListFailedText = 0xC2E7260D;

// 12/13, 12/55, 12/72: their texts and the slot action's success.
constexpr std::uint16_t kLotRefused = 1095;
constexpr std::uint32_t kLotRefusedText2 = 0x16306F77;
constexpr std::uint32_t kEquipNoticeText2 = 0x0F3D5672;
constexpr std::uint16_t kSlotActionDone = 10368;
constexpr std::uint32_t kSlotActionText2 = 0x6DF3BFF1;

// The text that stands in for an empty table text beside the framework's kUnknownText.
constexpr const char kUnknownTextLower[] = "Unknown text";

std::uint8_t g_ucItemRequestOpen = 0;

// One result of a result-text handler: the code, the text's table (1 or 2, 0 none) and id,
// and whether sound 16 plays.
struct ResultText {
    std::uint16_t m_usCode;
    std::uint8_t m_ucTable;
    std::uint32_t m_uiText;
    bool m_bSound;
};

// A result's fallback: nothing, a text, or the server's error text of the code.
struct ResultFallback {
    enum Kind : std::uint8_t { NOTHING, TEXT, SERVER_ERROR };
    Kind m_eKind;
    std::uint32_t m_uiText;
};

constexpr ResultText kResults3[] = {
    {513, 1, 0x9603EFF2, true},  {517, 1, 0x299F4B7B, false}, {519, 1, 0x299F4B7B, false},
    {523, 1, 0x299F4B7B, false}, {522, 1, 0x20611375, false}, {524, 1, 0x1B3F4B7A, false},
    {525, 1, 0x1CA66555, false},
};
constexpr ResultText kResults7[] = {
    {769, 0, 0, false},          {781, 1, 0xD7D72510, false}, {782, 1, 0x82F4CCD8, false},
    {903, 1, 0x8610D8D7, false}, {907, 1, 0x8610D8D7, false}, {5057, 1, 0xD4DBE3D2, false},
};
constexpr ResultText kResults11[] = {
    {577, 0, 0, false},          {578, 0, 0, false},          {579, 0, 0, false},
    {580, 0, 0, false},          {581, 0, 0, false},          {582, 0, 0, false},
    {583, 0, 0, false},          {584, 0, 0, false},          {585, 0, 0, false},
    {586, 1, 0xCCDE2219, false}, {588, 1, 0x0E2F1C6E, false},
};
constexpr ResultText kResults16[] = {
    {641, 0, 0, false},
    {659, 2, 0x3C504783, false},
};
constexpr ResultText kResults18[] = {
    {705, 0, 0, false},
};
constexpr ResultText kResults45[] = {
    {0, 0, 0, false},
};
constexpr ResultText kPickUpResults[] = {
    {834, 2, 0x17290D37, false},
    {836, 1, 0xE36A2F38, false},
    {837, 1, 0x8610D8D7, false},
    {838, 1, 0xF4F9E3F0, false},
};
constexpr ResultText kUseResults[] = {
    {4290, 1, 0x85F7D6D1, false}, {4295, 1, 0xBBEEADED, false}, {4296, 1, 0x69A17256, false},
    {4297, 1, 0x83B16E5F, false}, {4298, 1, 0x62ABC4A2, false}, {1802, 0, 0, false},
    {1806, 0, 0, false},          {1807, 0, 0, false},          {4292, 0, 0, false},
    {1812, 1, 0x37276777, false}, {1818, 2, 0x63798E63, false}, {1819, 2, 0x66917763, false},
    {1820, 2, 0x2A50996C, false}, {1827, 2, 0x51746E67, false}, {1828, 2, 0xE0DAC2DD, false},
    {1829, 2, 0x7A09E9D9, false}, {1830, 2, 0x88C5E0D0, false},
};

// The use results whose empty text shows a stand-in instead.
constexpr std::uint16_t kUseNamedEmpty = 1816;
constexpr std::uint32_t kUseNamedEmptyText = 0xF835350B;
constexpr std::uint16_t kUseNamedEmptyLower = 1817;
constexpr std::uint32_t kUseNamedEmptyLowerText = 0x4B539891;

// ReadResult
//   The u16 result at the body's start.
std::uint16_t ReadResult(const std::uint8_t* pucBody, std::uint32_t uiLength) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usResult = 0;
    kReader.U16(usResult);
    return usResult;
}

// ShowText
//   The text of a table (1 or 2) as a system message.
void ShowText(GameFrameWork& rkFrameWork, std::uint8_t ucTable, std::uint32_t uiText) {
    rkFrameWork.AddSystemMessage(ucTable == 2 ? GetTextData2(uiText) : GetTextData(uiText));
}

// ShowTextOr
//   The text of the first table, or the stand-in when the table's text is empty.
void ShowTextOr(GameFrameWork& rkFrameWork, std::uint32_t uiText, const char* pcStandIn) {
    const char* pcText = GetTextData(uiText);
    rkFrameWork.AddSystemMessage(pcText[0] != '\0' ? pcText : pcStandIn);
}

// ShowResult
//   What the result's entry says (its text and sound), else the fallback.
template <std::size_t N>
void ShowResult(GameFrameWork& rkFrameWork, std::uint16_t usCode, const ResultText (&akTable)[N],
                ResultFallback kFallback) {
    for (const ResultText& kEntry : akTable) {
        if (kEntry.m_usCode != usCode) {
            continue;
        }
        if (kEntry.m_ucTable != 0) {
            ShowText(rkFrameWork, kEntry.m_ucTable, kEntry.m_uiText);
        }
        if (kEntry.m_bSound) {
            SoundManager::GetInstance().PlaySound(kResultSound);
        }
        return;
    }
    if (kFallback.m_eKind == ResultFallback::TEXT) {
        ShowText(rkFrameWork, 1, kFallback.m_uiText);
    } else if (kFallback.m_eKind == ResultFallback::SERVER_ERROR) {
        rkFrameWork.AddSystemMessage(GetServerErrorText(usCode));
    }
}

// AdoptItem
//   The factory's new item held by the pointer alone (null stays null).
NiRefPtr<Item> AdoptItem(Item* pkItem) {
    NiRefPtr<Item> spItem = pkItem;
    if (pkItem != nullptr) {
        pkItem->DecRefCount();
    }
    return spItem;
}

// ReadBareItem
//   The bare item record at uiOffset: false (one trace line) when the factory cannot read it;
//   else true with the item, null for an empty slot or an id without a row.
bool ReadBareItem(std::uint16_t usCommand, const std::uint8_t* pucBody, std::uint32_t uiLength,
                  std::uint32_t uiOffset, NiRefPtr<Item>& rspItem) {
    std::size_t uiConsumed = 0;
    rspItem = uiLength > uiOffset ? AdoptItem(Item::CreateFromPacketB(
                                        pucBody + uiOffset, uiLength - uiOffset, &uiConsumed))
                                  : nullptr;
    if (uiConsumed == 0) {
        char acLine[96];
        std::snprintf(acLine, sizeof(acLine),
                      "item message 12/%u: its item record is cut, nothing changed\n",
                      static_cast<unsigned>(usCommand));
        OutputDebugStringA(acLine);
        return false;
    }
    return true;
}

// RowText
//   The text field of a table row (up to its zero, within the row and the field) into acOut;
//   the empty text without the row or the field.
void RowText(const std::uint8_t* pucRow, std::size_t uiOffset, char (&acOut)[kItemTextSize + 1]) {
    acOut[0] = '\0';
    if (pucRow == nullptr) {
        return;
    }
    BoundedReader kRow = DataTable::GetRecordReaderOf(pucRow);
    if (!kRow.Seek(uiOffset) || kRow.Remaining() == 0) {
        return;
    }
    const std::size_t uiField = kRow.Remaining() < kItemTextSize ? kRow.Remaining() : kItemTextSize;
    if (!kRow.Text(acOut, sizeof(acOut), uiField)) {
        acOut[0] = '\0';
    }
}

// ItemClassOf
//   The class of the item's "ItemInfo.brn" row; false without the row or its field.
bool ItemClassOf(std::uint16_t usItemId, std::uint32_t& ruiClass) {
    const std::uint8_t* pucRow = GetItemInfo(usItemId);
    if (pucRow == nullptr) {
        return false;
    }
    BoundedReader kRow = DataTable::GetRecordReaderOf(pucRow);
    return kRow.Seek(Item::kClassOffset) && kRow.U32(ruiClass);
}

// GuideTopicOfClass
//   The play-guide topic of an item class arriving where it was; 0 for none.
std::uint32_t GuideTopicOfClass(std::uint32_t uiClass) {
    if (uiClass >= 4 && uiClass <= 8) {
        return kGuideEquipTopic;
    }
    switch (uiClass) {
    case 10:
        return kGuideClass10Topic;
    case 14:
        return kGuideClass14Topic;
    case 18:
        return kGuideClass18Topic;
    case 23:
        return kGuideClass23Topic;
    default:
        return 0;
    }
}

bool IsLinkedClass(const Item* pkItem) {
    return pkItem != nullptr && pkItem->GetItemClass() == GameFrameWork::kSwapLinkedClass;
}

// StoreMoneyResult
//   12/28 and 12/30: the money stored on success, the refusal's text.
void StoreMoneyResult(GameFrameWork& rkFrameWork, const std::uint8_t* pucBody,
                      std::uint32_t uiLength, std::uint32_t uiRefusedText) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint32_t uiLow = 0;
    std::uint32_t uiHigh = 0;
    std::uint16_t usResult = 0;
    if (!kReader.U32(uiLow) || !kReader.U32(uiHigh) || !kReader.U16(usResult)) {
        return;
    }
    if (usResult == kMoneyStored) {
        StorageMoney::Set(uiLow, uiHigh);
    } else if (usResult == kMoneyRefused) {
        ShowText(rkFrameWork, 1, uiRefusedText);
    }
}

} // namespace

std::uint8_t GameFrameWork::GetItemRequestOpen() {
    return g_ucItemRequestOpen;
}

void GameFrameWork::SetItemRequestOpen(std::uint8_t ucOpen) {
    g_ucItemRequestOpen = ucOpen;
}

void GameFrameWork::RunBagSwapBookkeeping(std::uint16_t usSource, std::uint16_t usTarget,
                                          const Item* pkSourceItem, const Item* pkTargetItem) {
    // The quick-slot links' remaps and the bars' weapon flags come with the quick-slot bars;
    // the state that carries a swap's first decision to its second is kept here.
    if ((usSource & kLocationSlotMask) == (usTarget & kLocationSlotMask)) {
        m_uiBagSwapState = 0;
        return;
    }
    if (m_uiBagSwapState != 0) {
        m_uiBagSwapState = 0;
        return;
    }
    if (pkTargetItem == nullptr) {
        return;
    }
    if (pkSourceItem == nullptr) {
        m_uiBagSwapState = 2;
    } else if (IsLinkedClass(pkSourceItem) && IsLinkedClass(pkTargetItem)) {
        m_uiBagSwapState = 1;
    } else if (!IsLinkedClass(pkTargetItem)) {
        m_uiBagSwapState = 3;
    } else {
        m_uiBagSwapState = 2;
    }
}

std::uint32_t GameFrameWork::OnItemCellChange(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usSource = 0;
    std::uint16_t usTarget = 0;
    NiRefPtr<Item> spItem;
    if (!kReader.U16(usSource) || !kReader.U16(usTarget) ||
        !ReadBareItem(0, pucBody, uiLength, 4, spItem)) {
        return uiLength;
    }
    Item* pkItem = spItem;
    const std::uint32_t uiType = usTarget >> kLocationTypeShift;
    const std::uint32_t uiSlot = usTarget & kLocationSlotMask;
    const std::uint32_t uiSourceSlot = usSource & kLocationSlotMask;
    switch (uiType) {
    case Inventory::kTypeBag:
        if (uiSlot >= Inventory::kBagSlots) {
            break;
        }
        // The quest progress's item counts (before and after the change) and the wing-stone
        // window's slot save come with the quest windows and that window.
        RunBagSwapBookkeeping(usSource, usTarget, g_kInventory.GetBagItem(uiSourceSlot),
                              g_kInventory.GetBagItem(uiSlot));
        if (m_pkInventoryWin != nullptr) {
            m_pkInventoryWin->SetSlotItem(uiType, pkItem, uiSlot);
        }
        g_kInventory.SetItem(Inventory::kTypeBag, pkItem, uiSlot);
        // The revive menu's item count and the production window come with their windows.
        if (m_pkChargedItemWin != nullptr) {
            m_pkChargedItemWin->Refresh();
        }
        if (pkItem != nullptr && uiSourceSlot == uiSlot) {
            std::uint32_t uiClass = 0;
            if (ItemClassOf(pkItem->GetItemId(), uiClass) && GuideTopicOfClass(uiClass) != 0) {
                TriggerPlayGuide(GuideTopicOfClass(uiClass));
            }
        }
        break;
    case kTypeStorage:
        // The storage window's refresh comes with the storage window.
        StorageSlots::Set(pkItem, uiSlot);
        break;
    case Inventory::kTypeStore12:
        // The MiniHouse inventory window's slot comes with that window.
        if (uiSlot < kStore12Slots) {
            g_kInventory.SetItem(Inventory::kTypeStore12, pkItem, uiSlot);
            if (m_pkChargedItemWin != nullptr) {
                m_pkChargedItemWin->Refresh();
            }
        }
        break;
    case kTypeGuildStorage:
        // The guild's storage window refresh comes with the guild windows.
        GetGuildStorageStore().SetAt(pkItem, uiSlot);
        break;
    case kTypeAcademyStorage:
        // The academy storage and its windows come with the academy lists.
        break;
    case Inventory::kTypeHouse3:
    case Inventory::kTypeHouse13:
    case Inventory::kTypeHouse14:
    case Inventory::kTypeHouse16:
        g_kInventory.SetHouseItem(static_cast<std::uint8_t>(uiType), uiSlot, pkItem);
        break;
    case Inventory::kTypeCharged:
    case Inventory::kTypeStore15: {
        const std::uint32_t uiSlots =
            uiType == Inventory::kTypeCharged ? Inventory::kChargedSlots : Inventory::kStore15Slots;
        if (uiSlot >= uiSlots) {
            break;
        }
        RunBagSwapBookkeeping(usSource, usTarget,
                              g_kInventory.GetItem(Inventory::kTypeCharged, uiSourceSlot),
                              g_kInventory.GetItem(Inventory::kTypeCharged, uiSlot));
        if (uiType == Inventory::kTypeCharged && m_pkInventoryWin != nullptr) {
            m_pkInventoryWin->SetSlotItem(uiType, pkItem, uiSlot);
        }
        // List 15's quick-slot list and the bars' pending drops come with the quick-slot bars.
        g_kInventory.SetItem(static_cast<std::uint8_t>(uiType), pkItem, uiSlot);
        break;
    }
    default:
        break;
    }
    if (StatusbuffWin* pkBar = m_apkStatusbuffWin[StatusbuffWin::kChargedKind]) {
        pkBar->SetHeldItem(StatusbuffWin::kNoHeldItem);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnItemEquipChange(std::uint32_t uiLength,
                                               const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint8_t ucSlot = 0;
    NiRefPtr<Item> spItem;
    if (!kReader.Skip(2) || !kReader.U8(ucSlot) || !ReadBareItem(1, pucBody, uiLength, 3, spItem)) {
        return uiLength;
    }
    Item* pkItem = spItem;
    // The quick-slot bars' refresh comes with the bars.
    const Item* pkOld = g_kInventory.GetEquippedItem(ucSlot);
    if (pkItem != nullptr || pkOld != nullptr) {
        SoundManager::GetInstance().PlayEquipSound(pkItem != nullptr ? pkItem->GetItemId()
                                                                     : pkOld->GetItemId());
    }
    if (m_pkInventoryWin != nullptr) {
        m_pkInventoryWin->SetSlotItem(Inventory::kTypeEquip, pkItem, ucSlot);
    }
    g_kInventory.SetEquipItem(pkItem, ucSlot);
    if (m_pkChargedItemWin != nullptr) {
        m_pkChargedItemWin->Refresh();
    }
    if (g_PKMAINCHAR != nullptr) {
        if (pkItem != nullptr) {
            // The beginner hint of equipping and the weapon's title refresh come with the
            // guide's hint table and the weapon-title window.
            g_PKMAINCHAR->EquipItem(pkItem);
        } else {
            g_PKMAINCHAR->UnequipPosition(ucSlot);
        }
    }
    if (m_pkCharInfoWin != nullptr) {
        if (KtWinText* pkName = m_pkCharInfoWin->GetValueText(CharInfoWin::VALUE_NAME)) {
            char acName[kPlayerNameSize + 1] = {};
            std::memcpy(acName, PlayerData::Get().GetNamePtr(), kPlayerNameSize);
            pkName->SetText(acName);
        }
        m_pkCharInfoWin->Refresh();
    }
    if (ucSlot == kBagExtensionSlot) {
        OnBagExtensionChanged(pkItem);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnItemCommand2(std::uint32_t uiLength, const std::uint8_t*) {
    if (m_pkCharInfoWin == nullptr) {
        return uiLength;
    }
    if (KtWinText* pkLine = m_pkCharInfoWin->GetValueText(CharInfoWin::VALUE_TITLE)) {
        pkLine->SetText(g_PKMAINCHAR != nullptr ? g_PKMAINCHAR->m_szTitle : "");
    }
    if (CharTitleWin* pkTitles = m_pkCharInfoWin->GetTitleWin()) {
        pkTitles->Refresh();
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnItemResult3(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    ShowResult(*this, ReadResult(pucBody, uiLength), kResults3, {ResultFallback::NOTHING, 0});
    return uiLength;
}

std::uint32_t GameFrameWork::OnItemResult4(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    const std::uint16_t usResult = ReadResult(pucBody, uiLength);
    if (usResult == 897) {
        SoundManager::GetInstance().PlaySound(kResultSound);
    } else if (usResult == 911 || usResult == 912) {
        AddSystemMessage(GetServerErrorText(usResult));
    } else {
        ShowText(*this, 1, 0xA4948173);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnItemResult7(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    ShowResult(*this, ReadResult(pucBody, uiLength), kResults7, {ResultFallback::NOTHING, 0});
    SetItemRequestOpen(1);
    return uiLength;
}

std::uint32_t GameFrameWork::OnItemResult11(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    ShowResult(*this, ReadResult(pucBody, uiLength), kResults11,
               {ResultFallback::TEXT, 0x879E8177});
    return uiLength;
}

std::uint32_t GameFrameWork::OnItemResult16(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    ShowResult(*this, ReadResult(pucBody, uiLength), kResults16,
               {ResultFallback::TEXT, 0x87988A83});
    return uiLength;
}

std::uint32_t GameFrameWork::OnItemResult18(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    ShowResult(*this, ReadResult(pucBody, uiLength), kResults18,
               {ResultFallback::TEXT, 0x92AD77C0});
    return uiLength;
}

std::uint32_t GameFrameWork::OnItemResult45(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    ShowResult(*this, ReadResult(pucBody, uiLength), kResults45, {ResultFallback::SERVER_ERROR, 0});
    return uiLength;
}

std::uint32_t GameFrameWork::OnItemPickUpResult(std::uint32_t uiLength,
                                                const std::uint8_t* pucBody) {
    g_kInventory.SetPickUpPending(0);
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usItemId = 0;
    std::uint32_t uiAmount = 0;
    std::uint16_t usResult = 0;
    std::uint16_t usHandle = 0;
    if (!kReader.U16(usItemId) || !kReader.U32(uiAmount) || !kReader.U16(usResult) ||
        !kReader.U16(usHandle)) {
        return uiLength;
    }
    if (usResult == kPickedUp) {
        SoundManager::GetInstance().PlayItemSound(usItemId);
        if (const std::uint8_t* pucRow = GetItemInfo(usItemId)) {
            char acName[kItemTextSize + 1];
            RowText(pucRow, kItemNameOffset, acName);
            if (uiAmount != 0) {
                AddSystemMessageFormat(GetTextData(kGainAmountText), acName, uiAmount);
            } else {
                AddSystemMessageFormat(GetTextData(kGainText), acName);
            }
        }
        // The quest-finish window's refresh comes with the quest windows.
        return uiLength;
    }
    if (usResult == kPickUpGone) {
        g_kGroundItems.Remove(usHandle);
        return uiLength;
    }
    ShowResult(*this, usResult, kPickUpResults, {ResultFallback::TEXT, 0x35B67A82});
    return uiLength;
}

std::uint32_t GameFrameWork::OnItemLotResult(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    if (m_pkLotInputWin != nullptr) {
        m_pkLotInputWin->SetBusy(0);
    }
    if (ReadResult(pucBody, uiLength) == kLotRefused) {
        ShowText(*this, 2, kLotRefusedText2);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnCountMoveAnswer(std::uint32_t uiLength,
                                               const std::uint8_t* pucBody) {
    HandleCountMoveAnswer(pucBody, uiLength);
    return uiLength;
}

std::uint32_t GameFrameWork::OnItemUseResult(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usResult = 0;
    std::uint16_t usItemId = 0;
    if (!kReader.U16(usResult) || !kReader.U16(usItemId)) {
        return uiLength;
    }
    if (usResult == kUseSuccess) {
        std::uint32_t uiClass = 0;
        if (!ItemClassOf(usItemId, uiClass)) {
            return uiLength;
        }
        if (uiClass == kMountItemClass || uiClass == kMountFoodClass) {
            // The mount window's value and refresh come with the mount window.
        } else if (usItemId == kUseTextItemId) {
            ShowTextOr(*this, kUseTextItemText, kUnknownText);
        }
        return uiLength;
    }
    if (usResult == kUseNamedEmpty) {
        ShowTextOr(*this, kUseNamedEmptyText, kUnknownText);
    } else if (usResult == kUseNamedEmptyLower) {
        ShowTextOr(*this, kUseNamedEmptyLowerText, kUnknownTextLower);
    } else {
        ShowResult(*this, usResult, kUseResults, {ResultFallback::SERVER_ERROR, 0});
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnStorageMoneyResult28(std::uint32_t uiLength,
                                                    const std::uint8_t* pucBody) {
    StoreMoneyResult(*this, pucBody, uiLength, kMoneyRefused28Text);
    return uiLength;
}

std::uint32_t GameFrameWork::OnStorageMoneyResult30(std::uint32_t uiLength,
                                                    const std::uint8_t* pucBody) {
    StoreMoneyResult(*this, pucBody, uiLength, kMoneyRefused30Text);
    return uiLength;
}

std::uint32_t GameFrameWork::OnItemRecordList(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usResult = 0;
    std::uint8_t ucFlags = 0;
    std::uint8_t ucCount = 0;
    if (!kReader.U16(usResult) || !kReader.U8(ucFlags) || !kReader.U8(ucCount)) {
        return uiLength;
    }
    if (usResult != kRecordListSuccess) {
        ShowText(*this, 1, kRecordListFailedText);
        return uiLength;
    }
    ChargedItemInvenWin* pkPage =
        m_pkInventoryWin != nullptr ? m_pkInventoryWin->GetChargedPage() : nullptr;
    if (ucCount == 0) {
        if (pkPage != nullptr && pkPage->GetPage() > 0) {
            pkPage->SetPage(pkPage->GetPage() - 1);
        }
        return uiLength;
    }
    FixedList& kList = GetChargedItemList();
    if ((ucFlags & kRecordListClear) != 0) {
        kList.Clear();
    }
    for (std::uint32_t ui = 0; ui < ucCount; ui++) {
        std::uint8_t aucRecord[FixedListEntry::kSize];
        if (!kReader.Bytes(aucRecord, sizeof(aucRecord))) {
            char acLine[96];
            std::snprintf(acLine, sizeof(acLine), "item record list: %u of %u records cut\n",
                          ucCount - ui, static_cast<unsigned>(ucCount));
            OutputDebugStringA(acLine);
            break;
        }
        // The list takes no entry beyond its 24.
        FixedListEntry kEntry;
        kEntry.Read(aucRecord);
        kList.Add(kEntry);
    }
    if (m_pkInventoryWin != nullptr) {
        m_pkInventoryWin->RefreshChargedPage();
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnItemEffect(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    std::uint16_t usItemId = 0;
    if (!kReader.U16(usHandle) || !kReader.Skip(8) || !kReader.U16(usItemId)) {
        return uiLength;
    }
    const Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle);
    const std::uint8_t* pucRow = GetItemInfo(usItemId);
    if (pkChar == nullptr || pucRow == nullptr) {
        return uiLength;
    }
    char acName[kItemTextSize + 1];
    RowText(pucRow, kItemIndexNameOffset, acName);
    const NiPoint3& kAt = pkChar->GetPositionRef();
    EffectManager::AddEffectAt(acName, kAt.x, kAt.y, kAt.z, 0.0f, 0.0f, 0.0f,
                               GetFrameClock().m_fCurrent, 1.0f);
    return uiLength;
}

std::uint32_t GameFrameWork::OnChargedItemList(std::uint32_t uiLength,
                                               const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint8_t ucCount = 0;
    if (!kReader.U8(ucCount)) {
        return uiLength;
    }
    g_kInventory.ClearCharged();
    std::size_t uiAt = kReader.Position();
    for (std::uint32_t ui = 0; ui < ucCount; ui++) {
        std::uint16_t usLocation = 0;
        std::size_t uiConsumed = 0;
        NiRefPtr<Item> spItem =
            uiAt < uiLength ? AdoptItem(Item::CreateFromPacketC(pucBody + uiAt, uiLength - uiAt,
                                                                usLocation, &uiConsumed))
                            : nullptr;
        if (uiConsumed == 0) {
            char acLine[96];
            std::snprintf(acLine, sizeof(acLine), "charged item list: %u of %u records cut\n",
                          ucCount - ui, static_cast<unsigned>(ucCount));
            OutputDebugStringA(acLine);
            break;
        }
        if (spItem != nullptr) {
            g_kInventory.SetChargedItem(spItem, usLocation & kLocationSlotMask);
        }
        uiAt += uiConsumed;
    }
    // The inventory's page of the charged-item list (type 2) is its compensation page.
    if (m_pkInventoryWin != nullptr) {
        m_pkInventoryWin->RefreshCompensationPage();
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnItemEquipNotice(std::uint32_t uiLength,
                                               const std::uint8_t* pucBody) {
    const std::uint16_t usLocation = ReadResult(pucBody, uiLength);
    const std::uint32_t uiSlot = usLocation & kLocationSlotMask;
    if ((usLocation >> kLocationTypeShift) != Inventory::kTypeEquip ||
        uiSlot >= Inventory::kEquipSlots) {
        return uiLength;
    }
    const Item* pkItem = g_kInventory.GetEquippedItem(uiSlot);
    if (pkItem != nullptr && pkItem == g_kInventory.GetEquippedClass26()) {
        ShowText(*this, 2, kEquipNoticeText2);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnItemSlotActionResult(std::uint32_t uiLength,
                                                    const std::uint8_t* pucBody) {
    InventoryMode = 0;
    const std::int32_t iSlot =
        m_pkInventoryWin != nullptr ? m_pkInventoryWin->GetUseSourceSlot() : -1;
    const Item* pkItem = iSlot >= 0 && static_cast<std::uint32_t>(iSlot) < Inventory::kBagSlots
                             ? g_kInventory.GetBagItem(static_cast<std::uint32_t>(iSlot))
                             : nullptr;
    const std::uint16_t usResult = ReadResult(pucBody, uiLength);
    if (usResult != kSlotActionDone) {
        AddSystemMessage(GetServerErrorText(usResult));
        return uiLength;
    }
    if (pkItem != nullptr) {
        if (const std::uint8_t* pucRow = GetItemInfo(pkItem->GetItemId())) {
            char acName[kItemTextSize + 1];
            RowText(pucRow, kItemNameOffset, acName);
            AddSystemMessageFormat(GetTextData2(kSlotActionText2), acName);
        }
    }
    if (m_pkInventoryWin != nullptr) {
        m_pkInventoryWin->ClearActiveSlot();
    }
    SoundManager::GetInstance().PlaySound(kSlotActionSound);
    return uiLength;
}

void RegisterItemCases(GameDispatchTable& rkTable) {
    // A cell or equipment change needs its head and the record's item id; the rest of the
    // record is the item factory's to check.
    static constexpr GameHandlerCase akCases[] = {
        {0, 6, &GameFrameWork::OnItemCellChange},
        {1, 5, &GameFrameWork::OnItemEquipChange},
        {2, 0, &GameFrameWork::OnItemCommand2},
        {3, 2, &GameFrameWork::OnItemResult3},
        {4, 2, &GameFrameWork::OnItemResult4},
        {7, 2, &GameFrameWork::OnItemResult7},
        {9, 10, &GameFrameWork::OnItemPickUpResult},
        {11, 2, &GameFrameWork::OnItemResult11},
        {13, 2, &GameFrameWork::OnItemLotResult},
        {14, 2, &GameFrameWork::OnCountMoveAnswer},
        {16, 2, &GameFrameWork::OnItemResult16},
        {18, 2, &GameFrameWork::OnItemResult18},
        {21, 4, &GameFrameWork::OnItemUseResult},
        // 12/23, the upgrade result, comes with the item-upgrade window.
        {28, 10, &GameFrameWork::OnStorageMoneyResult28},
        {30, 10, &GameFrameWork::OnStorageMoneyResult30},
        {32, 4, &GameFrameWork::OnItemRecordList},
        {40, 12, &GameFrameWork::OnItemEffect},
        // 12/42, the Karis making result, comes with the Karis window.
        {44, 1, &GameFrameWork::OnChargedItemList},
        {45, 2, &GameFrameWork::OnItemResult45},
        // 12/51, the MiniHouse repair result, comes with the repair window and its records.
        {55, 2, &GameFrameWork::OnItemEquipNotice},
        {72, 2, &GameFrameWork::OnItemSlotActionResult},
    };
    rkTable.AddHandlers(kItemDepartment, akCases);
}
