// The inventory's slot buttons on an inventory window made without its layout, with the
// player's real inventory, item and state tables written here, the zone send and the
// system-message line recorded: what each button shows and when it takes drops, its clicks,
// its tooltip, its greying, and every way a drop on a bag or an equipment slot becomes a
// request of department 12 or 19 or is refused.

#include "client/windows/status/InvWin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "client/characters/Inventory.h"
#include "client/characters/Item.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/characters/SystemMessageHook.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ZoneSend.h"
#include "client/ui/DragPayload.h"
#include "client/ui/KtUiHooks.h"
#include "client/ui/KtUiInput.h"
#include "client/ui/tests/MsgBoxTestSupport.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "client/windows/status/InventoryWin.h"
#include "client/windows/status/ItemToolTipWin.h"
#include "client/windows/status/LotInputWin.h"
#include "client/windows/status/StatusWinHooks.h"
#include "client/windows/status/tests/ItemWinTestSupport.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"
#include "tools/uilayout/MoneyLayout.h"
#include "tools/uilayout/UiSlotTextures.h"

namespace {

using itemwintest::Bytes;
using itemwintest::Posted;
using itemwintest::RecordSystemLine;
using itemwintest::Sent;
using itemwintest::SystemLines;

using testwindows::Calls;
using testwindows::CallsNamed;
using wmtest::MgrWin;

// ---- The test game's tables ----

// The "ItemInfo.brn" fields the slot buttons and the drops read.
constexpr std::size_t kItemRowSize = 300;
// These offsets count bytes from the start of a row, whose first two bytes are the item id.
// LoadTables writes four bytes little-endian at each of them except kRuleByteAt, which takes a
// single byte. The last field, at 273, ends at 277 and so stays inside the 300 bytes of the row.
constexpr std::size_t kTypeAt = 98;
constexpr std::size_t kClassAt = 102;
constexpr std::size_t kStackAt = 106;
constexpr std::size_t kPositionAt = 110;
constexpr std::size_t kRuleByteAt = 114;
constexpr std::size_t kMaskAt = 199;
constexpr std::size_t kPriceAt = 203;
constexpr std::size_t kWeaponTypeAt = 223;
constexpr std::size_t kBelongAt = 273;

// Bits 1 to 25 are set and bit 0 is clear, so the bit of class 6 is among them.
constexpr std::uint32_t kAllClasses = 0x03FFFFFE;
// The player's class, and a mask without it.
constexpr std::uint8_t kPlayerClass = 6;
// Bit 11 alone is 0x800. An item with this mask is meant for somebody other than the test's
// player, whose class is 6.
constexpr std::uint32_t kOtherClassOnly = 1u << 11;
// The binding state whose record judges by the default state at limit 0.
constexpr std::uint32_t kDefaultBound = 5;

// The rows of kItems fill this struct by position, so a field that is added or moved here shifts
// the values of every row below.
struct ItemDef {
    std::uint16_t m_usId;
    std::uint32_t m_uiType; // 0 equipment, 1 usable
    std::uint32_t m_uiClass;
    std::uint32_t m_uiStack;
    std::uint32_t m_uiPosition;
    std::uint8_t m_ucRuleByte;
    std::uint32_t m_uiMask;
    std::uint32_t m_uiPrice;
    std::uint32_t m_uiWeaponType;
    std::uint32_t m_uiBelong;
};

// The ids double as icon numbers, because ViewHooks answers with the id as the icon index. Ids 4
// to 8 pair weapons with class 26 items so that the weapon rule can be tried from both sides.
constexpr std::uint16_t kPotion = 1;      // usable, stacks to 10, costs 100
constexpr std::uint16_t kArmour = 2;      // equipment position 3
constexpr std::uint16_t kEarring = 3;     // equipment position 15 (the paired slots 15 and 16)
constexpr std::uint16_t kSword = 4;       // class 5, weapon type 2, rule byte 0
constexpr std::uint16_t kBow = 5;         // class 5, weapon type 3, rule byte 1
constexpr std::uint16_t kSwordSuit = 6;   // class 26, weapon type 2, rule byte 0
constexpr std::uint16_t kBowSuit = 7;     // class 26, weapon type 3, rule byte 1
constexpr std::uint16_t kFreeSuit = 8;    // class 26, weapon type 16 (no requirement)
constexpr std::uint16_t kForeignRing = 9; // bound by default state, for another class
constexpr std::uint16_t kOwnRing = 10;    // bound by default state, for every class
// No row of kItems has this id. Goods that carry it have no item record to be priced or bought by.
constexpr std::uint16_t kUnknownGoods = 77;

// The columns are id, type, class, stack, position, rule byte, class mask, price, weapon type and
// binding state. The tests lean on several of these numbers: the potion's price of 100 separates
// the cases with 99 and 100 in money, and its stack of 10 is the count a plain purchase asks for.
constexpr ItemDef kItems[] = {
    {kPotion, 1, 0, 10, 0, 0, kAllClasses, 100, 0, 0},
    {kArmour, 0, 6, 1, 3, 0, kAllClasses, 500, 16, 0},
    {kEarring, 0, 6, 1, 15, 0, kAllClasses, 500, 16, 0},
    {kSword, 0, 5, 1, 12, 0, kAllClasses, 500, 2, 0},
    {kBow, 0, 5, 1, 12, 1, kAllClasses, 500, 3, 0},
    {kSwordSuit, 0, 26, 1, 13, 0, kAllClasses, 500, 2, 0},
    {kBowSuit, 0, 26, 1, 13, 1, kAllClasses, 500, 3, 0},
    {kFreeSuit, 0, 26, 1, 13, 1, kAllClasses, 500, 16, 0},
    {kForeignRing, 0, 6, 1, 5, 0, kOtherClassOnly, 500, 16, kDefaultBound},
    {kOwnRing, 0, 6, 1, 5, 0, kAllClasses, 500, 16, kDefaultBound},
};

// The texts of the refusals and the prompt, in both text tables.
constexpr std::uint32_t kNoMoneyText = 1532174080;
constexpr std::uint32_t kPromptText = 744001168;
constexpr std::uint32_t kWeaponRuleText = 2801602370;
constexpr std::uint32_t kBusyText = 1135981509;
// The label of the item tooltip's price row of an offer.
constexpr std::uint32_t kOfferLabel = 2560818430;
// LoadTexts writes the whole list into each of the two text tables, so a lookup finds its text
// whichever table the code under test reads. The expected messages in the tests repeat these
// strings and must change along with them.
const std::pair<std::uint32_t, const char*> kTexts[] = {
    {kOfferLabel, "Offer of %d"},       {kNoMoneyText, "Not enough money."},
    {kPromptText, "How many?"},         {kWeaponRuleText, "That does not go with your weapon."},
    {kBusyText, "Not while fighting."},
};

// ---- What the test records ----

// The requests the drops send.
Sent Move(std::uint16_t usSource, std::uint16_t usTarget) {
    // The body is two 16-bit slot keys, source first, both little-endian. Move(0x2400, 0x2403)
    // gives the bytes 00 24 03 24.
    Bytes kBody(4);
    LittleEndian::StoreU16(kBody.data(), usSource);
    LittleEndian::StoreU16(kBody.data() + 2, usTarget);
    return {12, 11, kBody};
}
// A counted move is the plain move with another command number and four more bytes.
// MoveCount(0x2400, 0x2403, 2) gives 00 24 03 24 02 00 00 00. The resize keeps the two keys and
// must come before the store at offset 4.
Sent MoveCount(std::uint16_t usSource, std::uint16_t usTarget, std::uint32_t uiCount) {
    Sent kSent = Move(usSource, usTarget);
    kSent.m_usCommand = 13;
    kSent.m_kBody.resize(8);
    LittleEndian::StoreU32(kSent.m_kBody.data() + 4, uiCount);
    return kSent;
}
// The count starts at offset 2, directly after the 16-bit item id and without padding.
// Purchase(kPotion, 10) gives 01 00 0A 00 00 00, which is why the body is built byte by byte and
// not copied from a struct.
Sent Purchase(std::uint16_t usItem, std::uint32_t uiCount) {
    Bytes kBody(6);
    LittleEndian::StoreU16(kBody.data(), usItem);
    LittleEndian::StoreU32(kBody.data() + 2, uiCount);
    return {12, 3, kBody};
}
// Only the bag slot goes out, not the equipment slot the item was dropped on. The earring for the
// paired slots is the exception in the tests: it goes out as command 16 with both slots.
Sent Equip(std::uint8_t ucBagSlot) {
    return {12, 15, {ucBagSlot}};
}

// The list is a function static because RecordMessage is a free function with no fixture to write
// into. It outlives a single test, so SetUp and TearDown both clear it.
std::vector<std::string>& Messages() {
    static std::vector<std::string> s_kMessages;
    return s_kMessages;
}
// A null text is recorded as an empty string, since building a std::string from null is undefined.
// The call still shows up as an entry in the list.
void RecordMessage(const char* pcText) {
    Messages().emplace_back(pcText != nullptr ? pcText : "");
}

// The number dialog's opening as the framework was asked for it.
struct LotRequest {
    KtWin* m_pkTarget;
    std::uint32_t m_uiCommand;
    std::uint32_t m_uiMaximum;
    std::string m_kPrompt;
    std::uint32_t m_uiModeFlag;
    // Two requests are equal when they name the same window by address and carry the same prompt
    // text, as the prompt is held as a std::string and not as a pointer.
    bool operator==(const LotRequest&) const = default;
};

// The framework as the drops see it: the number dialog the test gives, the academy access the
// test sets, the item uses and dialog openings recorded; requests go out through the zone send.
class DropHooks : public StatusWinHooks {
public:
    // A null dialog is the default and stands for no number dialog being there. Drops that need a
    // count are tried both with and without one.
    LotInputWin* GetNumberDialog() override { return m_pkDialog; }
    // Nothing opens here, so a purchase with left Shift ends at this record and no request
    // follows. The prompt is copied because the caller's pointer need not outlive the call.
    void OpenLotInput(KtWin* pkTarget, std::uint32_t uiCommand, std::uint32_t uiMaximum,
                      const char* pcPrompt, std::uint32_t uiModeFlag) override {
        m_kLots.push_back(
            {pkTarget, uiCommand, uiMaximum, pcPrompt != nullptr ? pcPrompt : "", uiModeFlag});
    }
    // A bound item that is to be used and not equipped arrives here with its bag slot, which lets
    // a test tell the two outcomes apart.
    void UseItemSlot(std::uint32_t uiSlot) override { m_kUses.push_back(uiSlot); }
    bool CanAccessAcademyStorage() override { return m_bAcademy; }

    LotInputWin* m_pkDialog = nullptr;
    bool m_bAcademy = false;
    std::vector<LotRequest> m_kLots;
    std::vector<std::uint32_t> m_kUses;
};

// Every item has a view: the slot shows it.
class ViewHooks : public KtItemWinHooks {
public:
    bool GetItemViewInfo(std::uint16_t usItemId, KtItemViewInfo& rkInfo) override {
        // The answer is reset first, so nothing the caller left in it survives except the icon
        // index set below.
        rkInfo = KtItemViewInfo();
        rkInfo.m_iIconIndex = usItemId;
        return true;
    }
};

// The NPC goods list's record of the potion: the item id follows the first byte.
constexpr std::uint8_t kPotionGoods[3] = {0, kPotion, 0};
// The id is read from the second and third bytes, low byte first, so this record names item 77.
// The payload keeps only a pointer to the record, which is fine here because the array lives as
// long as the program.
constexpr std::uint8_t kUnknownGoodsRecord[3] = {0, kUnknownGoods, 0};

// The flags default to those of a plain item. Tests pass other flags to show that the kind of the
// source alone does not decide whether a drop is taken.
DragPayload Payload(std::uint32_t uiKind, std::uint32_t uiIndex,
                    std::uint32_t uiFlags = DRAG_FLAGS_ITEM) {
    DragPayload kPayload;
    kPayload.m_uiSourceKind = uiKind;
    kPayload.m_uiSourceIndex = uiIndex;
    kPayload.m_uiFlags = uiFlags;
    return kPayload;
}
// The record pointer is stored as it is, so the record must outlive the drop. A null pointer is
// allowed and makes the case of goods without a record.
DragPayload Goods(const std::uint8_t* pucRecord, std::uint32_t uiFlags = DRAG_FLAGS_NPC_GOODS) {
    DragPayload kPayload = Payload(DRAG_SOURCE_NPC_GOODS, 0, uiFlags);
    kPayload.m_pucGoodsRecord = pucRecord;
    return kPayload;
}

// The code under test reads process-wide state: the hooks, the main character, the player data,
// the inventory, the mode and the tables. This fixture keeps the earlier hooks and player pointer,
// puts its own in place, and sets them back in TearDown so that tests do not depend on their
// order.
class InventoryDropTest : public wmtest::WindowManagerTest {
protected:
    void SetUp() override {
        wmtest::WindowManagerTest::SetUp();
        ASSERT_TRUE(m_kFolder.IsValid());
        LoadTables();
        // An ASSERT in LoadTables returns only from LoadTables. Without this check SetUp would go
        // on and build the window over missing tables.
        ASSERT_FALSE(HasFatalFailure());
        m_pkStatusBefore = SetStatusWinHooks(&m_kHooks);
        m_pkItemBefore = SetItemWinHooks(&m_kViews);
        m_pfnMessageBefore = SetSystemMessageHook(RecordMessage);
        // The recorder copies the body into its own bytes, so a request can be compared after the
        // sender's buffer is gone. It captures this, so it must be taken out again before the
        // fixture is destroyed.
        m_kSendBefore = SetZoneSendHook([this](std::uint16_t usDepartment, std::uint16_t usCommand,
                                               const void* pvBody, std::uint32_t uiLength) {
            const auto* pucBody = static_cast<const std::uint8_t*>(pvBody);
            m_kSent.push_back({usDepartment, usCommand, Bytes(pucBody, pucBody + uiLength)});
        });
        m_pkPlayerBefore = g_PKMAINCHAR;
        // The global points into the fixture itself. Tests set the player's sequence through
        // m_kPlayer, and the code under test sees it through this pointer.
        g_PKMAINCHAR = &m_kPlayer;
        PlayerData::Get().SetClass(kPlayerClass);
        PlayerData::Get().SetMoney(0);
        // Mode 0 is the starting point of every test. The purchase cases switch to mode 1, the
        // mode in which goods with their own flags are taken.
        InventoryMode = 0;
        g_usPendingSourceKey = 0;
        g_usPendingTargetKey = 0;
        Messages().clear();

        // The qualified call runs KtWin's Create and not the one of InventoryWin, so no layout
        // data is needed. It also means no slot buttons are made here; each test makes its own
        // through BagButton or EquipButton.
        m_pkInventory = KtCreateWin<InventoryWin>([](InventoryWin& kWin) {
            return kWin.KtWin::Create(0, 0, 400, 400, nullptr, InventoryWin::kWindowName, 0);
        });
        ASSERT_NE(m_pkInventory, nullptr);
        // The dialog is never created as a window. The drops read just its value and its mode
        // flag, and a test must hand it to m_kHooks before they can find it.
        m_spDialog = new LotInputWin;
    }

    void TearDown() override {
        // The windows go first, while the hooks, the tables and the player they may still reach
        // are all in place.
        Manager().Shutdown();
        m_spDialog = nullptr;
        // g_kInventory is global, so items left in it would turn up in the next test. The slots
        // are emptied before the item table is released further down.
        for (std::uint32_t ui = 0; ui < Inventory::kBagSlots; ui++) {
            g_kInventory.SetBagItem(nullptr, ui);
        }
        for (std::uint32_t ui = 0; ui < Inventory::kEquipSlots; ui++) {
            g_kInventory.SetEquipItem(nullptr, ui);
        }
        g_PKMAINCHAR = m_pkPlayerBefore;
        PlayerData::Get().SetMoney(0);
        PlayerData::Get().SetClass(0);
        InventoryMode = 0;
        g_usPendingSourceKey = 0;
        g_usPendingTargetKey = 0;
        Messages().clear();
        // The test's recorder holds a pointer to this fixture, so the earlier hook has to be back
        // before the fixture ends.
        SetZoneSendHook(std::move(m_kSendBefore));
        SetSystemMessageHook(m_pfnMessageBefore);
        SetItemWinHooks(m_pkItemBefore);
        SetStatusWinHooks(m_pkStatusBefore);
        // The tables are released in the reverse of the order LoadTables loaded them.
        BelongTypeInfoHolder::ReleaseInstance();
        TextData2Holder::ReleaseInstance();
        TextDataHolder::ReleaseInstance();
        ItemInfoHolder::ReleaseInstance();
        wmtest::WindowManagerTest::TearDown();
    }

    // The table goes through a real file in the test's own folder, so the loader under test does
    // the reading. The old instance is released before the new one is loaded, which lets a table
    // be replaced in mid-test, as the tooltip fixture does with TextData.brn. A failed ASSERT
    // returns from here only.
    template <typename Holder>
    void Load(const char* pcFile, const TableWriter& kWriter) {
        const std::string kPath = m_kFolder.PathOf(pcFile);
        ASSERT_TRUE(kWriter.Write(kPath));
        Holder::ReleaseInstance();
        ASSERT_TRUE(Holder::Load(kPath.c_str()));
    }

    // Each record holds the id, two fields of 32 bytes, and the text. The last field is sized to
    // the text plus its terminating zero: "Offer of %d" has 11 characters and takes 12 bytes.
    template <typename Holder>
    void LoadTexts(const char* pcFile) {
        TableWriter kWriter(Holder::kVersion);
        for (const auto& [uiId, pcText] : kTexts) {
            TableRecord kRecord;
            kRecord.U32(uiId)
                .Text("None", 32)
                .Text("None", 32)
                .Text(pcText, std::strlen(pcText) + 1);
            kWriter.AddRecord(kRecord);
        }
        Load<Holder>(pcFile, kWriter);
    }

    // This builds the item, binding state and text tables from the constants above. The ASSERTs
    // return early, so the caller must look at HasFatalFailure before it uses the tables.
    void LoadTables() {
        TableWriter kItemTable(ItemInfoHolder::kVersion);
        for (const ItemDef& kDef : kItems) {
            // The row starts out all zero, so a field that is not written below reads as 0 or as
            // an empty text.
            Bytes kRow(kItemRowSize, 0);
            LittleEndian::StoreU16(&kRow[0], kDef.m_usId);
            // Four letters are copied without their terminator. The zero bytes that follow in the
            // row end the name.
            std::memcpy(&kRow[2], "Item", 4);
            LittleEndian::StoreU32(&kRow[kTypeAt], kDef.m_uiType);
            LittleEndian::StoreU32(&kRow[kClassAt], kDef.m_uiClass);
            LittleEndian::StoreU32(&kRow[kStackAt], kDef.m_uiStack);
            LittleEndian::StoreU32(&kRow[kPositionAt], kDef.m_uiPosition);
            kRow[kRuleByteAt] = kDef.m_ucRuleByte;
            LittleEndian::StoreU32(&kRow[kMaskAt], kDef.m_uiMask);
            LittleEndian::StoreU32(&kRow[kPriceAt], kDef.m_uiPrice);
            LittleEndian::StoreU32(&kRow[kWeaponTypeAt], kDef.m_uiWeaponType);
            LittleEndian::StoreU32(&kRow[kBelongAt], kDef.m_uiBelong);
            ASSERT_TRUE(kItemTable.AddRecordBytes(kRow.data(), kRow.size()));
        }
        Load<ItemInfoHolder>("ItemInfo.brn", kItemTable);

        // The binding states: 0 free; 5 judged by state 0 at limit value 0.
        TableWriter kStates(BelongTypeInfoHolder::kVersion);
        // The second value is the flag that makes a state judge by the default state. State 0 has
        // it off and state 5 has it on, which is what sends the two rings down the binding path.
        for (const auto& [uiId, ucDefault] :
             {std::pair<std::uint32_t, std::uint8_t>{0, 0},
              std::pair<std::uint32_t, std::uint8_t>{kDefaultBound, 1}}) {
            TableRecord kRecord;
            kRecord.U32(uiId).U8(ucDefault).Zeros(5).Zeros(10);
            kStates.AddRecord(kRecord);
        }
        Load<BelongTypeInfoHolder>("BelongTypeInfo.brn", kStates);

        LoadTexts<TextDataHolder>("TextData.brn");
        LoadTexts<TextData2Holder>("TextData2.brn");
    }

    // MakeItem
    //   A new item of the id with the record's class data bytes given (the rest zero) and, for
    //   a stacking item, the count.
    static NiRefPtr<Item> MakeItem(std::uint16_t usId, std::uint8_t ucCount = 1,
                                   std::initializer_list<std::uint8_t> kData = {}) {
        ItemRecord kRecord;
        kRecord.m_usItemId = usId;
        // The bytes land at the start of the record's class data, in the order given. The list
        // must not be longer than m_aucData, since the loop ends only with the list.
        std::size_t i = 0;
        for (const std::uint8_t ucByte : kData) {
            kRecord.m_aucData[i++] = ucByte;
        }
        NiRefPtr<Item> spItem = Item::CreateFromRecord(kRecord);
        // EXPECT is used because an ASSERT cannot return from a function that gives a value. The
        // null check below keeps a failed creation from being dereferenced.
        EXPECT_NE(spItem, nullptr) << usId;
        if (spItem != nullptr) {
            spItem->DecRefCount(); // the factory's reference; the pointer keeps its own
            spItem->SetCount(ucCount);
        }
        return spItem;
    }

    // PutInBag / PutOn
    //   The item into a bag slot / an equipment slot of the player's inventory.
    static Item* PutInBag(std::uint32_t uiSlot, std::uint16_t usId, std::uint8_t ucCount = 1,
                          std::initializer_list<std::uint8_t> kData = {}) {
        // The local reference ends on return, so the raw pointer handed back is good only as long
        // as the bag slot holds the item.
        NiRefPtr<Item> spItem = MakeItem(usId, ucCount, kData);
        g_kInventory.SetBagItem(spItem, uiSlot);
        return spItem;
    }
    // The slot is not compared with the item's own equipment position. A test that wants a
    // plausible outfit has to pass a fitting pair, such as slot 12 for the sword and slot 13 for a
    // costume.
    static void PutOn(std::uint32_t uiSlot, std::uint16_t usId) {
        g_kInventory.SetEquipItem(MakeItem(usId), uiSlot);
    }

    // BagButton / EquipButton
    //   An active slot button of the inventory, made as its Create makes them.
    InvWin* BagButton(std::uint32_t uiSlot) {
        // The button becomes a child of the inventory window, and this parent is what takes its
        // drops. The same button under another window has its drops refused.
        InvWin* pkButton = CreateInvWin(10 + 1, 10 + 1, uiSlot, m_pkInventory);
        EXPECT_NE(pkButton, nullptr);
        if (pkButton != nullptr) {
            pkButton->SetCommandId(InventoryWin::kBagLeftCommand);
            pkButton->SetRightCommand(InventoryWin::kBagRightCommand);
            pkButton->SetStorageType(InvWin::kBagStorage);
            // An inactive button stays hidden and refuses drops, so nearly every test needs this
            // set.
            pkButton->SetActive(true);
        }
        return pkButton;
    }
    InvWin* EquipButton(std::uint32_t uiSlot) {
        // The bag button is made first and then given the equipment commands and storage type.
        // From then on its slot index counts equipment slots and not bag slots.
        InvWin* pkButton = BagButton(uiSlot);
        if (pkButton != nullptr) {
            pkButton->SetCommandId(InventoryWin::kEquipLeftCommand);
            pkButton->SetRightCommand(InventoryWin::kEquipRightCommand);
            pkButton->SetStorageType(InvWin::kEquipStorage);
        }
        return pkButton;
    }

    // Drop
    //   The payload dropped on the button as the current drag.
    static bool Drop(InvWin* pkButton, DragPayload& rkPayload) {
        // The holder is marked as an item record, the only kind whose payload the slot button
        // accepts. The payload is passed by reference and must stay alive until the drop is done.
        DragHolder kHolder{nullptr, nullptr, 0, KT_DRAG_RECORD_ITEM};
        BeginItemDrag(kHolder, rkPayload, nullptr);
        const bool bTaken = pkButton->OnDrop(g_pkDragObject, 0, 0);
        // The holder is a local, so the global drag must be cleared before this function returns
        // and the holder goes away.
        g_pkDragObject = nullptr;
        return bTaken;
    }

    TempFolder m_kFolder;
    DropHooks m_kHooks;
    ViewHooks m_kViews;
    // g_PKMAINCHAR points at this member during the test, so TearDown has to restore the global
    // before the fixture is destroyed.
    MainChar m_kPlayer;
    InventoryWin* m_pkInventory = nullptr;
    // The reference keeps the dialog alive across the cases while m_kHooks hands out a plain
    // pointer to it.
    NiRefPtr<LotInputWin> m_spDialog;
    std::vector<Sent> m_kSent;

private:
    // These are the hooks and the player found at SetUp. They are private because a test has no
    // reason to change what TearDown puts back.
    StatusWinHooks* m_pkStatusBefore = nullptr;
    KtItemWinHooks* m_pkItemBefore = nullptr;
    SystemMessageHook m_pfnMessageBefore = nullptr;
    ZoneSendHook m_kSendBefore;
    MainChar* m_pkPlayerBefore = nullptr;
};

// ---- The button itself ----

TEST_F(InventoryDropTest, InvWinCarriesItsTypeRecordUnderKtWin) {
    InvWin* pkButton = BagButton(0);
    ASSERT_NE(pkButton, nullptr);
    EXPECT_STREQ(pkButton->GetTypeRecord()->GetName(), "InvWin");
    EXPECT_EQ(pkButton->GetTypeRecord()->GetParent(), KtWin::GetStaticTypeRecord());
    KtWin* pkAsWin = pkButton;
    EXPECT_EQ(NiDynamicCast<InvWin>(pkAsWin), pkButton);
    // The inventory window is a KtWin but no InvWin, so the cast has to come back null. The step
    // through KtWin makes the cast go by the type record and not by the static type.
    EXPECT_EQ(NiDynamicCast<InvWin>(static_cast<KtWin*>(m_pkInventory)), nullptr);

    // Made: the slot index kept, the count label shown, a child of the inventory and in the
    // cooldown list.
    EXPECT_EQ(pkButton->GetSlotIndex(), 0u);
    ASSERT_NE(pkButton->GetCountLabel(), nullptr);
    EXPECT_TRUE(pkButton->IsCountEnabled());
    EXPECT_EQ(pkButton->GetParentWin(), m_pkInventory);
    const std::vector<KtWinSlotBut*>& kList = KtWinSlotBut::GetCooldownList();
    EXPECT_NE(std::find(kList.begin(), kList.end(), pkButton), kList.end());
}

TEST_F(InventoryDropTest, InvWinMirrorsItsSlotAndHidesWhenInactiveOrEmpty) {
    InvWin* pkBag = BagButton(5);
    InvWin* pkEquip = EquipButton(12);
    // kBagSlots is the first index past the bag. The button can be made for it but never finds an
    // item there.
    InvWin* pkOutside = BagButton(Inventory::kBagSlots);
    ASSERT_NE(pkBag, nullptr);
    ASSERT_NE(pkEquip, nullptr);
    ASSERT_NE(pkOutside, nullptr);
    Item* pkPotion = PutInBag(5, kPotion, 4);
    PutOn(12, kSword);

    // The expected item and the expected visibility are separate because they can differ: an
    // inactive button still knows its item while it is hidden. Whether drops are accepted has no
    // field, as it must follow m_bActive in each case.
    struct Case {
        const char* m_pcCase;
        InvWin* m_pkButton;
        bool m_bActive;
        const CountedItem* m_pkShown;
        bool m_bShown;
    };
    const Case akCases[] = {
        {"an active bag button shows its item", pkBag, true, pkPotion, true},
        {"an inactive bag button is hidden", pkBag, false, pkPotion, false},
        {"an equipment button shows the worn item", pkEquip, true, g_kInventory.GetEquippedItem(12),
         true},
        {"an index past the bag shows nothing", pkOutside, true, nullptr, false},
    };
    for (const Case& kCase : akCases) {
        kCase.m_pkButton->SetActive(kCase.m_bActive);
        // The button takes over the content of its slot during Update, so the step is needed
        // before anything is read. A time of 0 keeps any timed behaviour out of the result.
        kCase.m_pkButton->Update(0.0f);
        EXPECT_EQ(kCase.m_pkButton->GetItem(), kCase.m_pkShown) << kCase.m_pcCase;
        EXPECT_EQ(kCase.m_pkButton->IsShow(), kCase.m_bShown) << kCase.m_pcCase;
        EXPECT_EQ(kCase.m_pkButton->IsAcceptDrop(), kCase.m_bActive) << kCase.m_pcCase;
    }

    // The item leaves the slot: the active button hides but still takes drops.
    pkBag->SetActive(true);
    // The button holds its item until the next Update, which is why the slot is emptied first and
    // the button is updated afterwards.
    g_kInventory.SetBagItem(nullptr, 5);
    pkBag->Update(0.0f);
    EXPECT_EQ(pkBag->GetItem(), nullptr);
    EXPECT_FALSE(pkBag->IsShow());
    EXPECT_TRUE(pkBag->IsAcceptDrop());
}

TEST_F(InventoryDropTest, InvWinClicksPostTheirCommandAndSlotUnlessGreyed) {
    // The parent is a recording window and not the inventory, so the commands that arrive can be
    // read back without the inventory acting on them.
    MgrWin* pkParent = Win(0, 0, 200, 200);
    ASSERT_NE(pkParent, nullptr);
    InvWin* pkButton = CreateInvWin(1, 1, 17, pkParent);
    ASSERT_NE(pkButton, nullptr);
    pkButton->SetCommandId(InventoryWin::kBagLeftCommand);
    pkButton->SetRightCommand(InventoryWin::kBagRightCommand);

    // Each call empties the record, delivers what is waiting and returns just the commands of that
    // delivery. A command left over from an earlier click therefore cannot satisfy a later check.
    const auto Posted = [&] {
        Calls().clear();
        // The clicks post their command and do not call the parent directly, so nothing reaches
        // OnCommand until the manager delivers the messages.
        Manager().DispatchPostedMessages();
        std::vector<std::pair<std::uintptr_t, std::uintptr_t>> kPosted;
        for (const testwindows::Call& kCall : CallsNamed("OnCommand")) {
            EXPECT_EQ(kCall.m_pkWin, pkParent);
            kPosted.emplace_back(kCall.m_a, kCall.m_b);
        }
        return kPosted;
    };
    using Posts = std::vector<std::pair<std::uintptr_t, std::uintptr_t>>;
    pkButton->OnClick();
    EXPECT_EQ(Posted(), (Posts{{InventoryWin::kBagLeftCommand, 17}}));
    pkButton->OnRightClick();
    EXPECT_EQ(Posted(), (Posts{{InventoryWin::kBagRightCommand, 17}}));

    // Both clicks are made before the single check, so an empty list clears the left and the right
    // click together.
    pkButton->SetGreyed(true);
    pkButton->OnClick();
    pkButton->OnRightClick();
    EXPECT_EQ(Posted(), Posts{}) << "a greyed button posts nothing";
}

TEST_F(InventoryDropTest, InvWinToolTipNeedsAnItemAParentAndNoGrey) {
    MgrWin* pkToolTip = Win(0, 0, 50, 20);
    ASSERT_NE(pkToolTip, nullptr);
    // The window starts hidden, so if it is visible later, ShowToolTip must have shown it.
    pkToolTip->SetShow(false);
    InvWin* pkButton = BagButton(2);
    ASSERT_NE(pkButton, nullptr);
    pkButton->SetToolTipWin(pkToolTip);

    // No item yet: nothing shows.
    pkButton->ShowToolTip();
    EXPECT_FALSE(pkToolTip->IsShow());
    EXPECT_EQ(g_pkFrameToolTip, nullptr);

    // The tooltip refreshes the button first: the item put in since is found and shown.
    PutInBag(2, kPotion, 3);
    // Greying before the first refresh separates two steps: the button finds its item, as GetItem
    // shows, yet the tooltip stays hidden. The refresh therefore happens even when the tooltip is
    // then refused.
    pkButton->SetGreyed(true);
    pkButton->ShowToolTip();
    EXPECT_NE(pkButton->GetItem(), nullptr);
    EXPECT_FALSE(pkToolTip->IsShow()) << "greyed";

    pkButton->SetGreyed(false);
    // The window is hidden and the global is cleared in each round, so every mode has to show the
    // tooltip by itself and cannot pass on the result of the round before.
    for (const std::uint32_t uiMode : {0u, 1u, 2u}) {
        InventoryMode = uiMode;
        pkToolTip->SetShow(false);
        g_pkFrameToolTip = nullptr;
        pkButton->ShowToolTip();
        EXPECT_TRUE(pkToolTip->IsShow()) << uiMode;
        EXPECT_EQ(g_pkFrameToolTip, pkToolTip) << uiMode;
    }
}

TEST_F(InventoryDropTest, InvWinGreyingAddsItsPropertiesOnceAndRestoresWhite) {
    InvWin* pkButton = BagButton(0);
    ASSERT_NE(pkButton, nullptr);
    // GetProperty gives one property of a type and would not reveal a second one. Walking the list
    // and counting does, which is how the test notices greying that attaches a new pair each time.
    const auto Count = [&](int iType) {
        std::uint32_t uiCount = 0;
        for (auto kPos = pkButton->GetPropertyList().GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
            if (kPos->m_element != nullptr && kPos->m_element->GetType() == iType) {
                uiCount++;
            }
        }
        return uiCount;
    };
    // A fresh button carries no vertex colour property. This makes the next check meaningful:
    // turning off a grey that was never on must not attach one.
    EXPECT_EQ(pkButton->GetProperty(NiProperty::VERTEX_COLOR), nullptr);
    pkButton->SetGreyed(false);
    EXPECT_EQ(pkButton->GetProperty(NiProperty::VERTEX_COLOR), nullptr)
        << "restoring a button never greyed changes nothing";

    pkButton->SetGreyed(true);
    auto* pkColors =
        static_cast<NiVertexColorProperty*>(pkButton->GetProperty(NiProperty::VERTEX_COLOR));
    auto* pkMaterial =
        static_cast<NiMaterialProperty*>(pkButton->GetProperty(NiProperty::MATERIAL));
    ASSERT_NE(pkColors, nullptr);
    ASSERT_NE(pkMaterial, nullptr);
    EXPECT_TRUE(pkButton->IsGreyed());
    // With vertex colours ignored and lighting reduced to the emissive part, the material's
    // emittance alone sets the brightness. An emittance of 0.4 darkens the button to 40 percent
    // and 1.0 brings back the full picture.
    EXPECT_EQ(pkColors->GetSourceMode(), NiVertexColorProperty::SOURCE_IGNORE);
    EXPECT_EQ(pkColors->GetLightingMode(), NiVertexColorProperty::LIGHTING_E);
    EXPECT_EQ(pkMaterial->GetEmittance(), NiColor(0.4f, 0.4f, 0.4f));
    // The revision number moves on when the material is changed, so comparing it shows whether a
    // call wrote to the material at all, even if the values end up the same.
    const std::uint32_t uiRevision = pkMaterial->GetRevisionID();

    pkButton->SetGreyed(true);
    EXPECT_EQ(pkMaterial->GetRevisionID(), uiRevision) << "the same value again changes nothing";
    EXPECT_EQ(Count(NiProperty::VERTEX_COLOR), 1u);
    EXPECT_EQ(Count(NiProperty::MATERIAL), 1u);

    // Restoring keeps both properties attached and only returns the emittance to white. The same
    // material pointer and a higher revision number show that it was changed in place.
    pkButton->SetGreyed(false);
    EXPECT_FALSE(pkButton->IsGreyed());
    EXPECT_EQ(pkButton->GetProperty(NiProperty::MATERIAL), pkMaterial);
    EXPECT_EQ(pkMaterial->GetEmittance(), NiColor(1.0f, 1.0f, 1.0f));
    EXPECT_GT(pkMaterial->GetRevisionID(), uiRevision);
    EXPECT_EQ(pkColors->GetLightingMode(), NiVertexColorProperty::LIGHTING_E);
    // A third change of state must reuse the properties that stayed on the button, so the counts
    // are still 1.
    pkButton->SetGreyed(true);
    EXPECT_EQ(Count(NiProperty::VERTEX_COLOR), 1u);
    EXPECT_EQ(Count(NiProperty::MATERIAL), 1u);
}

TEST_F(InventoryDropTest, InvWinRefusesDropsBeforeTheInventorySeesThem) {
    InvWin* pkButton = BagButton(3);
    ASSERT_NE(pkButton, nullptr);
    PutInBag(0, kPotion, 5);

    // A move from bag slot 0 would be sent: each refusal below stops it.
    DragPayload kMove = Payload(DRAG_SOURCE_BAG, 0);
    EXPECT_FALSE(pkButton->OnDrop(nullptr, 0, 0)) << "no drag";
    // The payload is the same valid move. Only the record kind of the holder differs, so the
    // refusal can come from nothing else.
    DragHolder kIconDrag{&kMove, nullptr, 0, KT_DRAG_RECORD_ICON};
    EXPECT_FALSE(pkButton->OnDrop(&kIconDrag, 0, 0)) << "not an item windows' payload";

    // Each condition is set alone and undone before the next one, so every refusal has a single
    // cause.
    pkButton->SetActive(false);
    EXPECT_FALSE(Drop(pkButton, kMove)) << "inactive";
    pkButton->SetActive(true);
    pkButton->SetGreyed(true);
    EXPECT_FALSE(Drop(pkButton, kMove)) << "greyed";
    pkButton->SetGreyed(false);
    // These source kinds are stopped by the button itself. The kinds that get past it and are then
    // refused by an equipment slot are tried in the last test.
    for (const std::uint32_t uiKind : {4u, 9u, 10u, 12u, 20u, 21u}) {
        DragPayload kOther = Payload(uiKind, 0);
        EXPECT_FALSE(Drop(pkButton, kOther)) << "kind " << uiKind;
    }
    DragPayload kSkill = Payload(DRAG_SOURCE_BAG, 0, DRAG_FLAGS_SKILL);
    EXPECT_FALSE(Drop(pkButton, kSkill)) << "flags word 1 outside the shop";
    EXPECT_TRUE(m_kSent.empty());

    // Not under an inventory window: nobody takes it.
    MgrWin* pkOther = Win(0, 0, 100, 100);
    // This button has the same slot index and is made active, so the one thing that sets it apart
    // is a parent that is no inventory window.
    InvWin* pkStray = CreateInvWin(1, 1, 3, pkOther);
    ASSERT_NE(pkStray, nullptr);
    pkStray->SetActive(true);
    EXPECT_FALSE(Drop(pkStray, kMove));
    EXPECT_TRUE(m_kSent.empty());

    // The same drop on the inventory's own button is taken.
    EXPECT_TRUE(Drop(pkButton, kMove));
    // This is the control for the refusals above: the unchanged payload now goes through and gives
    // exactly one request. The keys are 0x2400 plus the bag slot, here slots 0 and 3.
    EXPECT_EQ(m_kSent, (std::vector<Sent>{Move(0x2400, 0x2403)}));
}

// The item tooltip the game makes, on the interface data the writer makes.
class InvWinToolTipTest : public InventoryDropTest {
protected:
    // The base fixture comes first because the sample data then replaces part of what it loaded.
    // The order of the steps below matters for the same reason.
    void SetUp() override {
        InventoryDropTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // The scope is optional so that it is built after the base SetUp and destroyed before the
        // base TearDown, and not together with the fixture's members.
        m_kData.emplace();
        ASSERT_TRUE(m_kData->IsReady());
        // The real tooltip takes its amount font from this slot of the global font state. The
        // entry belongs to m_kData, so TearDown clears it before that data goes.
        GetFontState().aspFonts[ItemToolTipWin::kAmountFontSlot] =
            static_cast<KtSlotFont*>(m_kData->Font());
        std::string kError;
        ASSERT_TRUE(WriteMoneyLayout(m_kData->Folder().Path(), kError)) << kError;
        // The sample data's text table gives way to the test's.
        LoadTexts<TextDataHolder>("TextData.brn");
        // The tooltip fixture also needs a view table on file, with one row for each item of
        // kItems. Every row carries the id and two single characters, and the rest stays zero.
        TableWriter kViews(ItemViewInfoHolder::kVersion);
        for (const ItemDef& kDef : kItems) {
            Bytes kRow(300, 0);
            LittleEndian::StoreU16(&kRow[0], kDef.m_usId);
            kRow[2] = 'V';
            kRow[278] = '-';
            ASSERT_TRUE(kViews.AddRecordBytes(kRow.data(), kRow.size()));
        }
        Load<ItemViewInfoHolder>("ItemViewInfo.brn", kViews);
    }

    void TearDown() override {
        // The windows must be gone before the font and the sample data are taken away. The base
        // TearDown calls Shutdown again with nothing left for it to close.
        Manager().Shutdown();
        ItemViewInfoHolder::ReleaseInstance();
        GetFontState().aspFonts[ItemToolTipWin::kAmountFontSlot] = nullptr;
        m_kData.reset();
        InventoryDropTest::TearDown();
    }

    // HasLine
    //   Whether a line of the tooltip reads the text.
    static bool HasLine(const ItemToolTipWin* pkWin, const std::string& kText) {
        // The whole line has to match, not a part of it, so "Offer of 3" is not found in a line
        // that reads "Offer of 30".
        for (std::int32_t i = 0; i < pkWin->GetLineCount(); i++) {
            if (kText == pkWin->GetLineText(i)) {
                return true;
            }
        }
        return false;
    }

    std::optional<MsgBoxDataScope> m_kData;
};

TEST_F(InvWinToolTipTest, InvWinToolTipShowsTheSellPriceOutsideModes0And2) {
    // The real item tooltip is needed here because the test reads its lines. The plain window used
    // in the earlier tooltip test can only show whether it was opened.
    ItemToolTipWin* pkToolTip =
        ItemToolTipWin::CreateItemToolTipWin(GetSlotTexture(kFrameBoxTexture.slot), 7, 7);
    ASSERT_NE(pkToolTip, nullptr);
    InvWin* pkButton = BagButton(4);
    ASSERT_NE(pkButton, nullptr);
    pkButton->SetToolTipWin(pkToolTip);
    PutInBag(4, kPotion, 3);
    PlayerData::Get().SetMoney(100000);

    for (const std::uint32_t uiMode : {0u, 1u, 2u, 3u}) {
        SCOPED_TRACE(uiMode);
        InventoryMode = uiMode;
        pkToolTip->SetShow(false);
        g_pkFrameToolTip = nullptr;
        pkButton->ShowToolTip();
        EXPECT_TRUE(pkToolTip->IsShow());
        EXPECT_EQ(g_pkFrameToolTip, pkToolTip);
        EXPECT_GT(pkToolTip->GetLineCount(), 0);
        // The price row is expected in modes 1 and 3 and must be absent in 0 and 2. The 3 is what
        // the row shows for a stack of three potions whose table price is 100.
        EXPECT_EQ(HasLine(pkToolTip, "Offer of 3"), uiMode == 1 || uiMode == 3);
    }
}

// ---- Drops on a bag slot ----

// The state a drop on bag slot 3 meets: bag 0 holds 5 potions, bag 1 one potion.
struct BagCase {
    const char* m_pcCase;
    DragPayload m_kPayload;
    bool m_bTaken;
    std::vector<Sent> m_kSent;
    // The members from here on have defaults, so a case can stop after its requests. The cases are
    // filled by position, so a case that sets a later member has to spell out those before it.
    std::vector<std::string> m_kMessages = {};
    bool m_bSplitPending = false;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> m_kDialog = {}; // value, mode flag
    std::int64_t m_llMoney = 0;
    bool m_bShift = false;
    bool m_bAcademy = false;
    std::uint32_t m_uiMode = 0;
};

TEST_F(InventoryDropTest, InventoryDropOnBagSlotSendsOrRefusesByTheSource) {
    // A slot key holds the slot in its low ten bits and the storage above them: 0x2403 is 9 times
    // 1024 plus 3. In the same way 0x1805 is slot 5 of storage 6, and the academy key 0x0405 is
    // sent as 0x0005, with its storage bits gone.
    constexpr std::uint16_t kTarget = 0x2403;
    // With the dialog at 2, the stack of 5 is split by a counted move, while the single potion
    // goes as a plain move. At a price of 100, money of 99 is refused with a message, and 100 is
    // enough to ask for a stack of 10, so the check uses the price of one. For tournament storage
    // the dialog counts only when its mode flag is 1; with flag 0 the drop is refused.
    const BagCase akCases[] = {
        {"bag on its own slot", Payload(DRAG_SOURCE_BAG, 3), false, {}},
        {"bag to another slot", Payload(DRAG_SOURCE_BAG, 0), true, {Move(0x2400, kTarget)}},
        {"bag slot past the bag", Payload(DRAG_SOURCE_BAG, 144), false, {}},
        {"split of a stack of 5",
         Payload(DRAG_SOURCE_BAG, 0),
         true,
         {MoveCount(0x2400, kTarget, 2)},
         {},
         true,
         std::pair{2u, 0u}},
        {"split of a stack of 1 moves it whole",
         Payload(DRAG_SOURCE_BAG, 1),
         true,
         {Move(0x2401, kTarget)},
         {},
         true,
         std::pair{2u, 0u}},
        {"split without a number dialog", Payload(DRAG_SOURCE_BAG, 0), false, {}, {}, true},
        {"unequip into the slot", Payload(DRAG_SOURCE_EQUIP, 12), true, {{12, 18, {12, 3}}}},
        {"equipment slot past the equipment", Payload(DRAG_SOURCE_EQUIP, 29), false, {}},
        {"goods costing more than the money",
         Goods(kPotionGoods),
         false,
         {},
         {"Not enough money."},
         false,
         {},
         99,
         false,
         false,
         1},
        {"goods costing exactly the money: a stack bought",
         Goods(kPotionGoods),
         true,
         {Purchase(kPotion, 10)},
         {},
         false,
         {},
         100,
         false,
         false,
         1},
        {"goods with left Shift: the count is asked",
         Goods(kPotionGoods),
         true,
         {},
         {},
         false,
         {},
         100,
         true,
         false,
         1},
        {"goods without a record", Goods(nullptr), false, {}, {}, false, {}, 100, false, false, 1},
        {"goods of an unknown item",
         Goods(kUnknownGoodsRecord),
         false,
         {},
         {},
         false,
         {},
         100,
         false,
         false,
         1},
        {"goods (flags word 2) outside the shop",
         Goods(kPotionGoods),
         false,
         {},
         {},
         false,
         {},
         100},
        {"goods as a plain item in the shop",
         Goods(kPotionGoods, DRAG_FLAGS_ITEM),
         true,
         {Purchase(kPotion, 10)},
         {},
         false,
         {},
         100,
         false,
         false,
         1},
        {"NPC storage without a dialog",
         Payload(DRAG_SOURCE_NPC_STORAGE, 5),
         true,
         {Move(0x1805, kTarget)}},
        {"NPC storage with a count",
         Payload(DRAG_SOURCE_NPC_STORAGE, 5),
         true,
         {MoveCount(0x1805, kTarget, 4)},
         {},
         false,
         std::pair{4u, 0u}},
        {"NPC storage with a count of 0",
         Payload(DRAG_SOURCE_NPC_STORAGE, 5),
         true,
         {Move(0x1805, kTarget)},
         {},
         false,
         std::pair{0u, 0u}},
        {"NPC storage slot past the storage", Payload(DRAG_SOURCE_NPC_STORAGE, 144), false, {}},
        {"trade offer taken back", Payload(DRAG_SOURCE_TRADE_OFFER, 2), true, {{19, 17, {2}}}},
        {"trade slot past the trade", Payload(DRAG_SOURCE_TRADE_OFFER, 12), false, {}},
        {"tournament storage without a dialog",
         Payload(DRAG_SOURCE_TOURNAMENT_STORAGE, 7),
         true,
         {Move(0x1007, kTarget)}},
        {"tournament storage, a dialog of another mode",
         Payload(DRAG_SOURCE_TOURNAMENT_STORAGE, 7),
         false,
         {},
         {},
         true,
         std::pair{3u, 0u}},
        {"tournament storage with its count",
         Payload(DRAG_SOURCE_TOURNAMENT_STORAGE, 7),
         true,
         {MoveCount(0x1007, kTarget, 3)},
         {},
         true,
         std::pair{3u, 1u}},
        {"tournament slot past the storage",
         Payload(DRAG_SOURCE_TOURNAMENT_STORAGE, 36),
         false,
         {}},
        {"academy storage without access", Payload(DRAG_SOURCE_ACADEMY_STORAGE, 5), false, {}},
        {"academy storage",
         Payload(DRAG_SOURCE_ACADEMY_STORAGE, 5),
         true,
         {Move(0x0005, kTarget)},
         {},
         false,
         {},
         0,
         false,
         true},
        {"academy key with its storage bits",
         Payload(DRAG_SOURCE_ACADEMY_STORAGE, 0x0405),
         true,
         {Move(0x0005, kTarget)},
         {},
         false,
         {},
         0,
         false,
         true},
        {"academy slot past the storage",
         Payload(DRAG_SOURCE_ACADEMY_STORAGE, 72),
         false,
         {},
         {},
         false,
         {},
         0,
         false,
         true},
        {"compensation", Payload(DRAG_SOURCE_COMPENSATION, 4), true, {Move(0x0804, kTarget)}},
        {"compensation slot past the storage", Payload(DRAG_SOURCE_COMPENSATION, 144), false, {}},
        {"skill book", Payload(DRAG_SOURCE_SKILL_BOOK, 0), false, {}},
    };
    InvWin* pkButton = BagButton(3);
    ASSERT_NE(pkButton, nullptr);
    // The requests are only recorded and no server answers them, so the bag keeps these two stacks
    // through all cases.
    PutInBag(0, kPotion, 5);
    PutInBag(1, kPotion, 1);

    for (const BagCase& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcCase);
        m_kSent.clear();
        Messages().clear();
        m_kHooks.m_kLots.clear();
        // The flag is set even in cases that are refused or do not come from the bag, since the
        // drop must use it up there too.
        m_pkInventory->SetSplitPending(kCase.m_bSplitPending);
        m_kHooks.m_pkDialog = nullptr;
        // Without a value the hooks keep returning null, which is not the same as a dialog with a
        // count of 0: NPC storage accepts both, but a split needs the dialog to be there.
        if (kCase.m_kDialog) {
            m_spDialog->SetValue(kCase.m_kDialog->first);
            m_spDialog->SetModeFlag(kCase.m_kDialog->second);
            m_kHooks.m_pkDialog = m_spDialog;
        }
        // Money, Shift, academy access and mode are written in every round, including their
        // defaults, so that no case inherits them from the one before.
        PlayerData::Get().SetMoney(kCase.m_llMoney);
        g_bLeftShiftDown = kCase.m_bShift;
        m_kHooks.m_bAcademy = kCase.m_bAcademy;
        InventoryMode = kCase.m_uiMode;
        g_usPendingSourceKey = 0;
        g_usPendingTargetKey = 0;

        // Drop takes its payload by non-const reference, so the constant case is copied first.
        DragPayload kPayload = kCase.m_kPayload;
        EXPECT_EQ(Drop(pkButton, kPayload), kCase.m_bTaken);
        EXPECT_EQ(m_kSent, kCase.m_kSent);
        EXPECT_EQ(Messages(), kCase.m_kMessages);
        EXPECT_FALSE(m_pkInventory->IsSplitPending()) << "a split waits for one drop only";
    }
    // The key state is global and is not among the things this fixture resets in TearDown.
    g_bLeftShiftDown = false;
}

TEST_F(InventoryDropTest, InventorySplitAndShiftPurchaseKeepWhatTheAnswerNeeds) {
    InvWin* pkButton = BagButton(3);
    ASSERT_NE(pkButton, nullptr);
    PutInBag(0, kPotion, 5);

    // The split's keys wait for the server's answer.
    m_spDialog->SetValue(2);
    m_kHooks.m_pkDialog = m_spDialog;
    // The flag covers the next drop only. The first drop becomes a split, and the second one, with
    // the very same payload, is a plain move.
    m_pkInventory->SetSplitPending(true);
    DragPayload kSplit = Payload(DRAG_SOURCE_BAG, 0);
    EXPECT_TRUE(Drop(pkButton, kSplit));
    EXPECT_EQ(g_usPendingSourceKey, 0x2400);
    EXPECT_EQ(g_usPendingTargetKey, 0x2403);

    // A plain move leaves them alone.
    g_usPendingSourceKey = 0;
    // Both keys go back to 0, a value neither slot has, so a plain move that wrote to them would
    // be noticed.
    g_usPendingTargetKey = 0;
    EXPECT_TRUE(Drop(pkButton, kSplit));
    EXPECT_EQ(g_usPendingSourceKey, 0);
    EXPECT_EQ(g_usPendingTargetKey, 0);

    // Left Shift on goods: the dialog opens for the purchase command with the stack limit, and
    // the goods' item id waits for its answer.
    InventoryMode = 1;
    // At 100 each, 1000 pays for ten potions, the same number as the stack limit, so the money
    // does not hold the count below it.
    PlayerData::Get().SetMoney(1000);
    g_bLeftShiftDown = true;
    DragPayload kGoods = Goods(kPotionGoods);
    m_kSent.clear();
    EXPECT_TRUE(Drop(pkButton, kGoods));
    g_bLeftShiftDown = false;
    EXPECT_TRUE(m_kSent.empty());
    // The dialog's answer brings a number but the request needs an item too, so the window must
    // remember which goods were dropped.
    EXPECT_EQ(m_pkInventory->GetGoodsItemId(), kPotion);
    EXPECT_EQ(m_kHooks.m_kLots,
              (std::vector<LotRequest>{
                  {m_pkInventory, InventoryWin::kPurchaseCountCommand, 10, "How many?", 1}}));
}

// ---- Drops on an equipment slot ----

struct EquipCase {
    const char* m_pcCase;
    std::uint32_t m_uiBagSlot;
    std::uint32_t m_uiEquipSlot;
    // True means the drop was taken, not that a request went out. The ring for another class is
    // taken and nothing is sent, used or reported.
    bool m_bTaken;
    std::vector<Sent> m_kSent;
    std::vector<std::string> m_kMessages = {};
    std::vector<std::pair<std::uint32_t, std::uint16_t>> m_kWorn = {}; // slot, item
    // The default is no running sequence, so the fighting check stays out of the cases that do not
    // set one.
    std::int32_t m_iSequence = Char::kNoSequence;
    std::vector<std::uint32_t> m_kUses = {};
};

TEST_F(InventoryDropTest, InventoryDropOnEquipSlotFollowsTheEquipmentRules) {
    // The bag: 0 armour, 1 earring, 2 sword, 3 bow, 4 sword costume, 5 bow costume, 6 free
    // costume, 7 ring bound for another class, 8 ring bound for all, 9 the same with a limit
    // value, 10 potions; 11 empty.
    PutInBag(0, kArmour);
    PutInBag(1, kEarring);
    PutInBag(2, kSword);
    PutInBag(3, kBow);
    PutInBag(4, kSwordSuit);
    PutInBag(5, kBowSuit);
    PutInBag(6, kFreeSuit);
    PutInBag(7, kForeignRing);
    PutInBag(8, kOwnRing);
    // The class data begins after the two bytes of the id, so the fourth byte given here is the
    // record's byte 5. With a limit of 1 the ring no longer counts as bound by the default state
    // at limit 0, and it is equipped and not used.
    PutInBag(9, kOwnRing, 1, {0, 0, 0, 1}); // limit value (record offset 5) 1
    PutInBag(10, kPotion, 3);

    // Both strings must match their entries in kTexts letter for letter, since the recorder keeps
    // the text and not its id.
    const std::string kRule = "That does not go with your weapon.";
    const std::string kBusy = "Not while fighting.";
    // The bow has weapon type 3 and the worn sword costume type 2, so the bow is refused, while
    // the sword matches. The costume of type 16 goes on beside the sword although its rule byte
    // differs. With no weapon worn, a costume is refused during sequences 300000, 601200 and
    // 700000 but not 400000. With the sword worn, or when the item is a weapon, 300000 does not
    // matter.
    const EquipCase akCases[] = {
        {"armour is equipped", 0, 3, true, {Equip(0)}},
        {"position 15 on slot 15", 1, 15, true, {{12, 16, {1, 15}}}},
        {"position 15 on slot 16", 1, 16, true, {{12, 16, {1, 16}}}},
        {"position 15 on another slot", 1, 3, true, {Equip(1)}},
        {"not equipment", 10, 3, false, {}},
        {"an empty bag slot", 11, 3, false, {}},
        {"bound for another class: nothing", 7, 5, true, {}},
        {"bound for the player's class: used", 8, 5, true, {}, {}, {}, Char::kNoSequence, {8}},
        {"bound with a limit value: equipped", 9, 5, true, {Equip(9)}},
        {"weapon against the worn costume", 3, 12, false, {}, {kRule}, {{13, kSwordSuit}}},
        {"weapon matching the worn costume", 2, 12, true, {Equip(2)}, {}, {{13, kSwordSuit}}},
        {"costume against the worn weapon", 5, 13, false, {}, {kRule}, {{12, kSword}}},
        {"costume matching the worn weapon", 4, 13, true, {Equip(4)}, {}, {{12, kSword}}},
        {"a costume of weapon type 16 skips the rule", 6, 13, true, {Equip(6)}, {}, {{12, kSword}}},
        {"costume while attacking (300000)", 4, 13, false, {}, {kBusy}, {}, 300000},
        {"costume while casting (600000)", 4, 13, false, {}, {kBusy}, {}, 601200},
        {"costume while casting (700000)", 4, 13, false, {}, {kBusy}, {}, 700000},
        {"costume while walking", 4, 13, true, {Equip(4)}, {}, {}, 400000},
        {"costume while attacking with a weapon",
         4,
         13,
         true,
         {Equip(4)},
         {},
         {{12, kSword}},
         300000},
        {"a weapon while attacking", 2, 12, true, {Equip(2)}, {}, {}, 300000},
    };
    for (const EquipCase& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcCase);
        InvWin* pkButton = EquipButton(kCase.m_uiEquipSlot);
        ASSERT_NE(pkButton, nullptr);
        m_kSent.clear();
        Messages().clear();
        m_kHooks.m_kUses.clear();
        // Every slot is emptied first, because a weapon or costume left from the previous case
        // would bring the weapon rule into this one.
        for (std::uint32_t ui = 0; ui < Inventory::kEquipSlots; ui++) {
            g_kInventory.SetEquipItem(nullptr, ui);
        }
        for (const auto& [uiSlot, usId] : kCase.m_kWorn) {
            PutOn(uiSlot, usId);
        }
        // The drop reads the sequence through g_PKMAINCHAR, which SetUp pointed at this player.
        m_kPlayer.m_iSequenceId = kCase.m_iSequence;

        DragPayload kPayload = Payload(DRAG_SOURCE_BAG, kCase.m_uiBagSlot);
        EXPECT_EQ(Drop(pkButton, kPayload), kCase.m_bTaken);
        EXPECT_EQ(m_kSent, kCase.m_kSent);
        EXPECT_EQ(Messages(), kCase.m_kMessages);
        // A use and an equip request come from the same gesture, so both records are compared in
        // each case. For the player's own ring the use of slot 8 is expected and the request list
        // stays empty.
        EXPECT_EQ(m_kHooks.m_kUses, kCase.m_kUses);
    }
    m_kPlayer.m_iSequenceId = Char::kNoSequence;
}

TEST_F(InventoryDropTest, InventoryDropOnEquipSlotTakesOnlyBagItems) {
    InvWin* pkButton = EquipButton(3);
    ASSERT_NE(pkButton, nullptr);
    // Bag slot 0 holds armour that this slot would accept, and all payloads below use index 0. A
    // drop that ignored the source kind would find that item and send a request.
    PutInBag(0, kArmour);
    PutOn(3, kArmour);
    // Every kind the button lets through but the bag is refused by the equipment slot.
    for (const std::uint32_t uiKind : {1u, 2u, 3u, 6u, 7u, 13u, 19u}) {
        DragPayload kPayload = Payload(uiKind, 0);
        EXPECT_FALSE(Drop(pkButton, kPayload)) << "kind " << uiKind;
    }
    DragPayload kGoods = Goods(kPotionGoods);
    // The mode and the money are those of a purchase that a bag slot would accept, so the refusal
    // comes from the target being an equipment slot.
    InventoryMode = 1;
    PlayerData::Get().SetMoney(1000);
    EXPECT_FALSE(Drop(pkButton, kGoods)) << "goods";
    // The source kind is right here and the index is not: 144 is past the bag, as in the bag slot
    // cases.
    DragPayload kPastBag = Payload(DRAG_SOURCE_BAG, 144);
    EXPECT_FALSE(Drop(pkButton, kPastBag));
    EXPECT_TRUE(m_kSent.empty());

    // A button past the equipment refuses too.
    InvWin* pkOutside = EquipButton(Inventory::kEquipSlots);
    ASSERT_NE(pkOutside, nullptr);
    // This is the drag that equips the armour on slot 3 in the previous test. Only the target's
    // index is out of range, so that alone must stop it.
    DragPayload kArmourDrag = Payload(DRAG_SOURCE_BAG, 0);
    EXPECT_FALSE(Drop(pkOutside, kArmourDrag));
    EXPECT_TRUE(m_kSent.empty());
}

} // namespace
