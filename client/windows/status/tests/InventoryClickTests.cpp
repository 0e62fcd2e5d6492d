// The inventory window's clicks on the interface data the writer makes ("Game\ChrInv.nif") with
// item, binding, action and card tables written here and the player's real inventory: the left
// click by mode (drag, split prompt, repair choice, item targeting), the right click by mode
// (use, sell, store, put on sale) and its refusals, the item use by item type, the equipment
// clicks and unequipping, the yes/no answers and the framework's inventory messages.

#include "client/windows/status/InventoryWin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "client/characters/Inventory.h"
#include "client/characters/Item.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/characters/SystemMessageHook.h"
#include "client/game/base/ItemUseHandler.h"
#include "client/services/ChargedEffectHooks.h"
#include "client/services/DataTableHolders.h"
#include "client/services/DisplayText.h"
#include "client/services/Fonts.h"
#include "client/services/KtLayoutFactory.h"
#include "client/services/KtWinAccess.h"
#include "client/services/NpcStorage.h"
#include "client/services/ZoneSend.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtUiInput.h"
#include "client/ui/KtUiLayoutFactory.h"
#include "client/ui/KtUiWinAccess.h"
#include "client/ui/tests/MsgBoxTestSupport.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "client/windows/status/InvWin.h"
#include "client/windows/status/StatusWinHooks.h"
#include "client/windows/status/tests/ItemWinTestSupport.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using itemwintest::Bytes;
using itemwintest::Posted;
using itemwintest::RecordSystemLine;
using itemwintest::Sent;
using itemwintest::SystemLines;

// Row
//   A zero-filled table row of the size with fields put at byte offsets.
struct Row {
    // The puts do not check the offset, so a field's offset plus its width has to stay within the
    // size given here. Each put returns the row, which lets a whole record be written as one
    // chain.
    explicit Row(std::size_t uiSize) : m_kBytes(uiSize, 0) {}
    Row& U8(std::size_t uiAt, std::uint8_t ucValue) {
        m_kBytes[uiAt] = ucValue;
        return *this;
    }
    // The low byte goes first whatever the host's byte order: 0x2405 is stored as 05 24.
    Row& U16(std::size_t uiAt, std::uint16_t usValue) {
        m_kBytes[uiAt] = static_cast<std::uint8_t>(usValue);
        m_kBytes[uiAt + 1] = static_cast<std::uint8_t>(usValue >> 8);
        return *this;
    }
    Row& U32(std::size_t uiAt, std::uint32_t uiValue) {
        for (std::size_t i = 0; i < 4; i++) {
            m_kBytes[uiAt + i] = static_cast<std::uint8_t>(uiValue >> (8 * i));
        }
        return *this;
    }
    // The text is copied without an ending zero. The zero fill ends it, so it has to be shorter
    // than its field: "Potion" put at 2 is followed by zeros up to the next field at 34.
    Row& Text(std::size_t uiAt, const std::string& kText) {
        std::memcpy(m_kBytes.data() + uiAt, kText.data(), kText.size());
        return *this;
    }
    Bytes m_kBytes;
};

// The player's class and the class masks of the items.
constexpr std::uint8_t kPlayerClass = 3;
constexpr std::uint32_t kEveryClass = 0xFFFFFFFF;
// Every bit but the player's own: 1 << 3 is 8, so the mask is 0xFFFFFFF7.
constexpr std::uint32_t kOtherClasses = ~(1u << kPlayerClass);

// The binding states ("BelongTypeInfo.brn"): 0 the default state (its flags chosen per test),
// 1 free, 2 not sellable (flag 6), 3 judged by the default state at limit value 0 (flag 4),
// 4 bound (flags 5 and 8), 5 bound but judged by the default state at limit value 0.
constexpr std::uint32_t kFreeState = 1;
constexpr std::uint32_t kUnsellableState = 2;
constexpr std::uint32_t kDefaultJudgedState = 3;
constexpr std::uint32_t kBoundState = 4;
constexpr std::uint32_t kBoundDefaultState = 5;

// One item row: id, index name, display name, item type, class, stack limit, class mask,
// binding state, weapon type, charge kind and use kind.
struct ItemDef {
    // The rows of kItems fill these fields by position, so a field added in the middle shifts the
    // meaning of the values after it. The byte offset each one is written to stands in LoadTables.
    std::uint16_t m_usId;
    const char* m_pcName;
    const char* m_pcDisplay;
    std::uint32_t m_uiType;
    std::uint32_t m_uiClass;
    std::uint32_t m_uiStack;
    std::uint32_t m_uiClassMask;
    std::uint32_t m_uiState;
    std::uint32_t m_uiWeaponType;
    std::uint32_t m_uiChargeKind;
    std::uint32_t m_uiUseKind;
};

constexpr std::uint16_t kPotion = 100;    // usable, stacks to 10
constexpr std::uint16_t kSword = 101;     // weapon, type 2
constexpr std::uint16_t kGem = 102;       // usable class 30
constexpr std::uint16_t kScroll = 103;    // usable class 18
constexpr std::uint16_t kProposal = 104;  // type 2 "ProposeRing"
constexpr std::uint16_t kBand = 105;      // type 2 class 13
constexpr std::uint16_t kTrinket = 106;   // type 2, another class
constexpr std::uint16_t kDice = 107;      // type 5
constexpr std::uint16_t kCard = 108;      // type 6 class 31
constexpr std::uint16_t kStone = 109;     // used on another item (use kind 6)
constexpr std::uint16_t kArmour = 110;    // equipment class 4 (limit value, charge record)
constexpr std::uint16_t kRobe = 111;      // class 4 judged by the default state
constexpr std::uint16_t kPlainRobe = 112; // as kRobe, not for the player's class
constexpr std::uint16_t kLamp = 113;      // class 4 of charge kind 4
constexpr std::uint16_t kCostume = 114;   // class 26, weapon type 3
constexpr std::uint16_t kAction = 115;    // class 27 with an action view row
constexpr std::uint16_t kBound = 116;     // not sellable
constexpr std::uint16_t kSingle = 117;    // does not stack
constexpr std::uint16_t kFiller = 118;    // fills storages and the bag
// These three share kArmour's type, class and class mask and differ in the binding state, so a
// different result in the storage test comes from the binding rules.
constexpr std::uint16_t kArmourDefault = 120;
constexpr std::uint16_t kArmourBound = 121;
constexpr std::uint16_t kArmourBoundDefault = 122;

// The names "Action" and "Card" come again in the ActionViewInfo and CollectCard rows of
// LoadTables. Those rows hold no item id, so the name is all that ties them to an item and has to
// be changed in both places.
constexpr ItemDef kItems[] = {
    {kPotion, "Potion", "Red Potion", 1, 0, 10, kEveryClass, kFreeState, 0, 0, 0},
    {kSword, "Sword", "Sword", 0, 5, 1, kEveryClass, kFreeState, 2, 0, 0},
    {kGem, "Gem", "Gem", 1, 30, 1, kEveryClass, kFreeState, 0, 0, 0},
    {kScroll, "Scroll", "Scroll", 1, 18, 1, kEveryClass, kFreeState, 0, 0, 0},
    {kProposal, "ProposeRing", "Proposal", 2, 0, 1, kEveryClass, kFreeState, 0, 0, 0},
    {kBand, "Band", "Band", 2, 13, 1, kEveryClass, kFreeState, 0, 0, 0},
    {kTrinket, "Trinket", "Trinket", 2, 0, 1, kEveryClass, kFreeState, 0, 0, 0},
    {kDice, "Dice", "Dice", 5, 0, 1, kEveryClass, kFreeState, 0, 0, 0},
    {kCard, "Card", "Card", 6, 31, 1, kEveryClass, kFreeState, 0, 0, 0},
    {kStone, "Stone", "Stone", 1, 0, 10, kEveryClass, kFreeState, 0, 0, 6},
    {kArmour, "Armour", "Armour", 0, 4, 1, kEveryClass, kFreeState, 0, 0, 0},
    {kRobe, "Robe", "Robe", 0, 4, 1, kEveryClass, kDefaultJudgedState, 0, 0, 0},
    {kPlainRobe, "PlainRobe", "PlainRobe", 0, 4, 1, kOtherClasses, kDefaultJudgedState, 0, 0, 0},
    {kLamp, "Lamp", "Lamp", 0, 4, 1, kEveryClass, kFreeState, 0, 4, 0},
    {kCostume, "Costume", "Costume", 0, 26, 1, kEveryClass, kFreeState, 3, 0, 0},
    {kAction, "Action", "Action", 1, 27, 1, kEveryClass, kFreeState, 0, 0, 0},
    {kBound, "Bound", "Bound", 1, 0, 1, kEveryClass, kUnsellableState, 0, 0, 0},
    {kSingle, "Single", "Single", 1, 0, 1, kEveryClass, kFreeState, 0, 0, 0},
    {kFiller, "Filler", "Filler", 1, 0, 1, kEveryClass, kFreeState, 0, 0, 0},
    {kArmourDefault, "ArmourD", "ArmourD", 0, 4, 1, kEveryClass, kDefaultJudgedState, 0, 0, 0},
    {kArmourBound, "ArmourB", "ArmourB", 0, 4, 1, kEveryClass, kBoundState, 0, 0, 0},
    {kArmourBoundDefault, "ArmourBD", "ArmourBD", 0, 4, 1, kEveryClass, kBoundDefaultState, 0, 0,
     0},
};

// The action view row's id byte of "Action" and the collect card id of "Card".
constexpr std::uint8_t kActionId = 42;
// Differs from the item id 108 of kCard, so handing on the item id in place of the card id makes
// the comparison fail.
constexpr std::uint16_t kCardId = 777;

// The default state's flag bytes (4 to 9) a test chooses.
using StateFlags = std::vector<std::size_t>;

// The texts: every id in both tables, "D<id>" in the first and "S<id>" in the second, so that
// a text read from the wrong table is seen.
constexpr std::uint32_t kTextIds[] = {
    4226892078, 1245915713, 1284537471, 927548051,  2761654647, 2660535169, 2192603625, 3437109785,
    2443759054, 237968494,  2990153791, 3628670270, 61231997,   2801602370, 1135981509, 2197081304,
};
// Kept out of kTextIds because its text carries a %s for the target item's name. LoadTexts adds it
// with that ending, and listing it above too would write the id twice.
constexpr std::uint32_t kUseOnItemQuestion = 1872743914;

// D and S build the expected text the way LoadTexts writes it, prefix and then id, so D(61231997)
// is "D61231997". A change to either side has to be made to both.
std::string D(std::uint32_t uiId) {
    return "D" + std::to_string(uiId);
}
std::string S(std::uint32_t uiId) {
    return "S" + std::to_string(uiId);
}

// Answers 0 for every kind, so no charged effect plays a part in the results.
std::int32_t NoChargedEffects(std::uint32_t /*uiKind*/) {
    return 0;
}

// The framework's services as the clicks call them: the number dialogs opened, the slots the
// item-use handler takes, the framework messages (handled at once as the defaults do) and the
// other windows' answers the test chooses.
class ClickHooks : public StatusWinHooks {
public:
    // One recorded OpenLotInput call. The prompt is kept as a string of its own, so the comparison
    // goes by its characters and does not depend on the caller's pointer after the call.
    struct Lot {
        KtWin* m_pkTarget;
        std::uint32_t m_uiCommand, m_uiMaximum;
        std::string m_kPrompt;
        std::uint32_t m_uiModeFlag;
        bool operator==(const Lot&) const = default;
    };
    // One recorded UseClass31 call: the bag slot, the record id found for the card and the two
    // values read from the item's class data.
    struct Card {
        std::uint32_t m_uiSlot;
        std::uint16_t m_usId;
        std::uint32_t m_uiA, m_uiB;
        bool operator==(const Card&) const = default;
    };

    // No dialog opens. A test plays the answer itself by sending the command and a count to the
    // window's OnCommand. The prompt must not be null, since a string is made from it.
    void OpenLotInput(KtWin* pkTarget, std::uint32_t uiCommand, std::uint32_t uiMaximum,
                      const char* pcPrompt, std::uint32_t uiModeFlag) override {
        m_kLots.push_back({pkTarget, uiCommand, uiMaximum, pcPrompt, uiModeFlag});
    }
    // Records the slot and leaves the item in the bag, so the same slot can be clicked again in
    // the next case.
    void UseItemSlot(std::uint32_t uiSlot) override { m_kUsed.push_back(uiSlot); }
    // Recorded first and then passed to the base class, which handles the message before
    // returning. That is why a test can look at the packets and the mode straight after answering
    // a box.
    void PostFrameWorkMessage(std::uint32_t uiMessage, std::uint32_t uiA,
                              std::uint32_t uiB) override {
        m_kPosted.push_back({uiMessage, uiA, uiB});
        StatusWinHooks::PostFrameWorkMessage(uiMessage, uiA, uiB);
    }
    void ShowRepairWin(std::uint16_t usKey) override { m_kRepairKeys.push_back(usKey); }
    bool IsClass30Ready(std::uint32_t /*uiSlot*/) override { return m_bClass30Ready; }
    void ShowClass18Win(std::uint32_t uiSlot) override { m_kClass18.push_back(uiSlot); }
    void UseClass31(std::uint32_t uiSlot, std::uint16_t usRecordId, std::uint32_t uiA,
                    std::uint32_t uiB) override {
        m_kCards.push_back({uiSlot, usRecordId, uiA, uiB});
    }
    bool IsGambleCardWinShown() override { return m_bCardWinShown; }
    bool HasGambleHouseMgr() override { return m_bGambleMgr; }
    std::uint32_t GetPrivateStoreMode() override { return m_uiStoreMode; }
    // The two bytes differ, so their order shows: the store packets are expected to begin with
    // 0x34, 0x12.
    std::uint16_t GetStoreOwnerHandle() override { return 0x1234; }
    // The test's number is returned unchecked, which lets a test hand the window both "none" (-1)
    // and an index past the storage.
    std::int32_t FindAcademyStorageSlot(const Item* /*pkItem*/) override { return m_iAcademySlot; }

    // Empties the records but keeps the chosen answers, such as m_iAcademySlot or m_uiStoreMode.
    // They last through Reset until the test sets them anew.
    void Clear() {
        m_kLots.clear();
        m_kUsed.clear();
        m_kPosted.clear();
        m_kRepairKeys.clear();
        m_kClass18.clear();
        m_kCards.clear();
    }

    std::vector<Lot> m_kLots;
    std::vector<std::uint32_t> m_kUsed;
    std::vector<Posted> m_kPosted;
    std::vector<std::uint16_t> m_kRepairKeys;
    std::vector<std::uint32_t> m_kClass18;
    std::vector<Card> m_kCards;
    bool m_bClass30Ready = false;
    bool m_bCardWinShown = false;
    bool m_bGambleMgr = false;
    std::uint32_t m_uiStoreMode = 0;
    std::int32_t m_iAcademySlot = -1;
};

// The player character, riding when the test says so.
class TestPlayer : public MainChar {
public:
    bool IsRiding() const override { return m_bRiding; }
    bool m_bRiding = false;
};

// Runs a real InventoryWin and the global inventory on replaced services. Clicks go in through
// OnCommand, and the results are read from m_kHooks, m_kSent, SystemLines and the drag object.
// Much of the state is global, so SetUp stores what it replaces and TearDown puts it back.
class InventoryClickTest : public wmtest::WindowManagerTest {
protected:
    // The order matters: the data scope gives the folder the tables are written to, and the
    // tables, the layout factory, the hooks and the player are in place before the window is
    // created, so its creation already sees them.
    void SetUp() override {
        wmtest::WindowManagerTest::SetUp();
        m_kData.emplace();
        ASSERT_TRUE(m_kData->IsReady());
        // The three font slots borrow the data scope's one font, so TearDown clears them before
        // the scope ends.
        for (int iSlot : {1, 2, 7}) {
            GetFontState().aspFonts[iSlot] = static_cast<KtSlotFont*>(m_kData->Font());
        }
        LoadTables();
        // An ASSERT inside LoadTables leaves only that function. This check carries the failure
        // on, so no window is built on tables that did not load.
        ASSERT_FALSE(HasFatalFailure());
        // Each of these setters hands back what was installed before. The objects are passed by
        // pointer and belong to the fixture, so they have to be taken out again before it is
        // destroyed.
        m_pkPreviousFactory = SetLayoutFactory(&m_kFactory);
        m_pkPreviousAccess = SetWinAccess(&KtUiWinAccess::Instance());
        m_pkPreviousHooks = SetStatusWinHooks(&m_kHooks);
        m_pfnPreviousLine = SetSystemMessageHook(RecordSystemLine);
        m_pfnPreviousCharged = SetChargedEffectValueHook(NoChargedEffects);
        SystemLines().clear();
        // Takes the place of the send hook, so packets end up in m_kSent. The body is copied byte
        // by byte, because the record outlives the call. The lambda holds this and must not stay
        // installed after the test.
        m_kSendBefore = SetZoneSendHook([this](std::uint16_t usDepartment, std::uint16_t usCommand,
                                               const void* pvBody, std::uint32_t uiLength) {
            const auto* pucBody = static_cast<const std::uint8_t*>(pvBody);
            m_kSent.push_back({usDepartment, usCommand, Bytes(pucBody, pucBody + uiLength)});
        });
        m_pkPlayerBefore = g_PKMAINCHAR;
        g_PKMAINCHAR = &m_kPlayer;
        m_ucClassBefore = PlayerData::Get().GetClass();
        PlayerData::Get().SetClass(kPlayerClass);
        g_kInventory.Clear();
        NpcStorage::Get().Clear();
        // The mode is a global and not part of the window, so a value left by another test would
        // change what the first click does. Mode 0 is the plain one, where a right click uses the
        // item.
        InventoryMode = 0;
        g_ucSellWithoutConfirm = 0;
        m_pkWin = CreateInventoryWin(nullptr);
        ASSERT_NE(m_pkWin, nullptr);
        SetInventoryWin(m_pkWin);
    }

    // Undoes SetUp roughly backwards: first the window and what points to it, then the player and
    // the hooks, then the tables, and the data scope last before the base class.
    void TearDown() override {
        SetInventoryWin(nullptr);
        DropItemUseHandler();
        // The drag object may be the holder inside the window or a local one of a test, so the
        // pointer is dropped before Shutdown ends the windows.
        g_pkDragObject = nullptr;
        Manager().Shutdown();
        g_kInventory.Clear();
        NpcStorage::Get().Clear();
        InventoryMode = 0;
        g_ucSellWithoutConfirm = 0;
        g_usPendingSourceKey = 0;
        GetStatusWinHooks().SetCursorMode(0);
        PlayerData::Get().SetClass(m_ucClassBefore);
        g_PKMAINCHAR = m_pkPlayerBefore;
        SetZoneSendHook(std::move(m_kSendBefore));
        SetChargedEffectValueHook(m_pfnPreviousCharged);
        SetSystemMessageHook(m_pfnPreviousLine);
        SetStatusWinHooks(m_pkPreviousHooks);
        SetWinAccess(m_pkPreviousAccess);
        SetLayoutFactory(m_pkPreviousFactory);
        // The slots point to the font owned by m_kData, which is reset a few lines below. Left
        // set, they would dangle.
        for (int iSlot : {1, 2, 7}) {
            GetFontState().aspFonts[iSlot] = nullptr;
        }
        CollectCardHolder::ReleaseInstance();
        ActionViewInfoHolder::ReleaseInstance();
        BelongTypeInfoHolder::ReleaseInstance();
        ItemInfoHolder::ReleaseInstance();
        TextData2Holder::ReleaseInstance();
        m_kData.reset();
        wmtest::WindowManagerTest::TearDown();
    }

    // Writes the rows as a table file of the holder's version into the data scope's folder and
    // loads it, replacing the holder's current table. It can run several times in a test. Its
    // ASSERTs leave only this function, so a caller that must stop has to ask HasFatalFailure.
    template <typename Holder>
    void Load(const char* pcFile, const std::vector<Bytes>& kRows) {
        TableWriter kWriter(Holder::kVersion);
        for (const Bytes& kRow : kRows) {
            ASSERT_TRUE(kWriter.AddRecordBytes(kRow.data(), kRow.size()));
        }
        const std::string kPath = m_kData->Folder().PathOf(pcFile);
        ASSERT_TRUE(kWriter.Write(kPath));
        Holder::ReleaseInstance();
        ASSERT_TRUE(Holder::Load(kPath.c_str()));
    }

    // As Load, but for text rows, which vary in length: the id, two 32-byte names, then the text.
    // The size passed for the text is one more than its length, so the ending zero is written too.
    template <typename Holder>
    void LoadTexts(const char* pcFile, const char* pcPrefix) {
        TableWriter kWriter(Holder::kVersion);
        const auto kAdd = [&kWriter](std::uint32_t uiId, const std::string& kText) {
            TableRecord kRecord;
            kRecord.U32(uiId)
                .Text("None", 32)
                .Text("None", 32)
                .Text(kText.c_str(), kText.size() + 1);
            kWriter.AddRecord(kRecord);
        };
        for (const std::uint32_t uiId : kTextIds) {
            kAdd(uiId, pcPrefix + std::to_string(uiId));
        }
        // Gives for example "S1872743914 %s?" in the second table, which the window turns into
        // "S1872743914 Armour?" in the targeting test.
        kAdd(kUseOnItemQuestion, pcPrefix + std::to_string(kUseOnItemQuestion) + " %s?");
        const std::string kPath = m_kData->Folder().PathOf(pcFile);
        ASSERT_TRUE(kWriter.Write(kPath));
        Holder::ReleaseInstance();
        ASSERT_TRUE(Holder::Load(kPath.c_str()));
    }

    // LoadStates
    //   The binding states with the default state's flags.
    void LoadStates(const StateFlags& kDefaultFlags) {
        // A flag's number is its byte offset in the 10-byte row: the id fills bytes 0 to 3 and the
        // flags 4 to 9, so {5, 8} sets bytes 5 and 8. A number below 4 would spoil the id and one
        // above 9 would write past the row.
        const auto kState = [](std::uint32_t uiId, const StateFlags& kFlags) {
            Row kRow(10);
            kRow.U32(0, uiId);
            for (const std::size_t uiFlag : kFlags) {
                kRow.U8(uiFlag, 1);
            }
            return kRow.m_kBytes;
        };
        // Only state 0 depends on the argument. The other five are written alike each time,
        // because the whole table is replaced.
        Load<BelongTypeInfoHolder>("BelongTypeInfo.brn",
                                   {kState(0, kDefaultFlags), kState(kFreeState, {}),
                                    kState(kUnsellableState, {6}), kState(kDefaultJudgedState, {4}),
                                    kState(kBoundState, {5, 8}),
                                    kState(kBoundDefaultState, {4, 5, 8})});
    }

    // Loads everything the clicks look up. An item row is 400 bytes with its fields at fixed
    // offsets, some of them odd (199, 223, 273), since the record is packed. A wrong offset raises
    // no error here and just leaves the real field at zero.
    void LoadTables() {
        LoadTexts<TextDataHolder>("TextData.brn", "D");
        LoadTexts<TextData2Holder>("TextData2.brn", "S");
        std::vector<Bytes> kRows;
        for (const ItemDef& kItem : kItems) {
            kRows.push_back(Row(400)
                                .U16(0, kItem.m_usId)
                                .Text(2, kItem.m_pcName)
                                .Text(34, kItem.m_pcDisplay)
                                .U32(98, kItem.m_uiType)
                                .U32(102, kItem.m_uiClass)
                                .U32(106, kItem.m_uiStack)
                                .U32(199, kItem.m_uiClassMask)
                                .U32(223, kItem.m_uiWeaponType)
                                .U32(273, kItem.m_uiState)
                                .U32(309, kItem.m_uiChargeKind)
                                .U32(377, kItem.m_uiUseKind)
                                .m_kBytes);
        }
        Load<ItemInfoHolder>("ItemInfo.brn", kRows);
        // By default state 0 has no flag set. The storage test loads the states again with other
        // flags for each of its cases.
        LoadStates({});
        Load<ActionViewInfoHolder>("ActionViewInfo.brn",
                                   {Row(40).U8(0, kActionId).Text(1, "Action").m_kBytes});
        Load<CollectCardHolder>("CollectCard.brn",
                                {Row(40).U16(0, kCardId).Text(2, "Card").m_kBytes});
    }

    // Make
    //   A new item of the id with the count (stacking classes) and the first class data bytes.
    static Item* Make(std::uint16_t usId, std::uint8_t ucCount = 1, const Bytes& kData = {}) {
        // The data bytes go to the start of m_aucData without a length check, so kData must not be
        // longer than that array. In these tests byte 0 is the charge value and byte 4 the limit
        // value of equipment.
        ItemRecord kRecord;
        kRecord.m_usItemId = usId;
        std::size_t i = 0;
        for (const std::uint8_t ucByte : kData) {
            kRecord.m_aucData[i++] = ucByte;
        }
        // The item comes with one reference that belongs to the caller. Whoever puts it into a
        // slot has to drop that reference afterwards, as Put does.
        Item* pkItem = Item::CreateFromRecord(kRecord);
        // EXPECT and not ASSERT, because ASSERT needs a function returning void. That is why the
        // null case is still handled below.
        EXPECT_NE(pkItem, nullptr) << usId;
        if (pkItem != nullptr) {
            pkItem->SetCount(ucCount);
        }
        return pkItem;
    }

    // Put / PutEquip
    //   The item into a bag or equipment slot (the slot keeps the only reference).
    static Item* Put(std::uint32_t uiSlot, std::uint16_t usId, std::uint8_t ucCount = 1,
                     const Bytes& kData = {}) {
        Item* pkItem = Make(usId, ucCount, kData);
        if (pkItem != nullptr) {
            // The slot takes its reference before the local one is dropped. The other way round
            // the count would reach zero and the item would be gone before it was stored. The
            // returned pointer is good only while the slot keeps the item.
            g_kInventory.SetBagItem(pkItem, uiSlot);
            pkItem->DecRefCount();
        }
        return pkItem;
    }
    static Item* PutEquip(std::uint32_t uiSlot, std::uint16_t usId) {
        Item* pkItem = Make(usId);
        if (pkItem != nullptr) {
            // Same order of references as in Put. The class and type of the item are not looked at
            // here, so a test can put armour into a slot that has no button.
            g_kInventory.SetEquipItem(pkItem, uiSlot);
            pkItem->DecRefCount();
        }
        return pkItem;
    }

    // DropItemUseHandler
    //   The item-use handler, when there is one, taken out of the event tree and so destroyed.
    static void DropItemUseHandler() {
        // Exists is asked first because Get creates the handler when there is none, which the
        // tests use to bring it into being.
        if (ItemUseHandler::Exists()) {
            ItemUseHandler* pkHandler = ItemUseHandler::Get();
            EventTreeNode* pkParent = pkHandler->GetParent();
            ASSERT_NE(pkParent, nullptr);
            // The returned pointer holds the handler after it leaves the tree. It goes at the end
            // of this block, so the check below already finds no handler.
            EventTreeNodePtr spHandler = pkParent->RemoveChild(pkHandler);
        }
        EXPECT_FALSE(ItemUseHandler::Exists());
    }

    // Reset
    //   Forgets what was sent, shown and asked, ends a drag and lets the keys go.
    void Reset() {
        // Does not touch InventoryMode, g_usPendingSourceKey, the sell option, the bag, the
        // player's state or the greying. A test that changes one of these between cases has to set
        // it itself.
        m_kSent.clear();
        SystemLines().clear();
        m_kHooks.Clear();
        // A drag left over from a left click would make the next right click be ignored.
        g_pkDragObject = nullptr;
        g_bLeftShiftDown = false;
        g_bLeftControlDown = false;
        g_bShiftHeld = false;
    }

    // RightClick / LeftClick
    //   The bag button's commands as the window receives them.
    void RightClick(std::uint32_t uiSlot) {
        m_pkWin->OnCommand(InventoryWin::kBagRightCommand, uiSlot);
    }
    void LeftClick(std::uint32_t uiSlot) {
        m_pkWin->OnCommand(InventoryWin::kBagLeftCommand, uiSlot);
    }

    // The expected sale packet: the slot, then the count in the first of four bytes. The cast
    // keeps only the low byte, so the helper fits counts up to 255.
    static Sent Sale(std::uint8_t ucSlot, std::uint32_t uiCount) {
        return {12, 6, {ucSlot, static_cast<std::uint8_t>(uiCount), 0, 0, 0}};
    }
    // The expected move packet: two 16-bit slot keys, each low byte first. Move(0x2406, 0x1800)
    // gives 06 24 00 18.
    static Sent Move(std::uint16_t usFrom, std::uint16_t usTo) {
        return {12,
                11,
                {static_cast<std::uint8_t>(usFrom), static_cast<std::uint8_t>(usFrom >> 8),
                 static_cast<std::uint8_t>(usTo), static_cast<std::uint8_t>(usTo >> 8)}};
    }

    // Compares more than the payload: the drag object has to be this window's own holder and name
    // the window as its source. The first comparison also proves the pointer is not null before
    // m_pkSourceWin is read at the end of the chain.
    bool IsDragging(std::uint32_t uiSourceKind, std::uint32_t uiIndex, std::uint32_t uiCount) {
        const DragPayload* pkPayload = GetDragPayload(g_pkDragObject);
        return g_pkDragObject == &m_pkWin->GetDragHolder() && pkPayload != nullptr &&
               pkPayload->m_uiSourceKind == uiSourceKind && pkPayload->m_uiSourceIndex == uiIndex &&
               pkPayload->m_uiCount == uiCount && pkPayload->m_uiFlags == DRAG_FLAGS_ITEM &&
               g_pkDragObject->m_pkSourceWin == m_pkWin;
    }

    // Optional, so that its life can start after the base class's SetUp and end before the base
    // class's TearDown, which a plain member could not do.
    std::optional<MsgBoxDataScope> m_kData;
    KtUiLayoutFactory m_kFactory;
    KtLayoutFactory* m_pkPreviousFactory = nullptr;
    KtWinAccess* m_pkPreviousAccess = nullptr;
    ClickHooks m_kHooks;
    StatusWinHooks* m_pkPreviousHooks = nullptr;
    SystemMessageHook m_pfnPreviousLine = nullptr;
    ChargedEffectValueHook m_pfnPreviousCharged = nullptr;
    ZoneSendHook m_kSendBefore;
    std::vector<Sent> m_kSent;
    TestPlayer m_kPlayer;
    MainChar* m_pkPlayerBefore = nullptr;
    std::uint8_t m_ucClassBefore = 0;
    InventoryWin* m_pkWin = nullptr;
};

using Lots = std::vector<ClickHooks::Lot>;
using Lines = std::vector<std::string>;
using Sends = std::vector<Sent>;

// ---- Left clicks ----

TEST_F(InventoryClickTest, LeftClickDragsOrAsksForASplitByModeKeyAndGreying) {
    // Sits in the low bits of the key 0x2400, so the pending source key of a split is expected to
    // be 0x2407.
    constexpr std::uint32_t kSlot = 7;
    Put(kSlot, kPotion, 5);
    enum class Outcome { Nothing, Drag, Split };
    // Greying stops the plain click in modes 0 and 1 but not in 2, 3 and 4. The last field is the
    // mode flag handed to the number dialog: 1 in the split rows except for mode 3, where it is 0.
    // In the other rows it is not compared.
    const struct Case {
        std::uint32_t m_uiMode;
        bool m_bLeftShift, m_bLeftCtrl, m_bShiftHeld, m_bGreyed;
        Outcome m_eOutcome;
        std::uint32_t m_uiModeFlag;
    } akCases[] = {
        {0, false, false, false, false, Outcome::Drag, 0},
        {0, false, false, false, true, Outcome::Nothing, 0},
        {0, true, false, false, false, Outcome::Split, 1},
        {0, true, false, false, true, Outcome::Nothing, 0},
        // Only the left Shift key asks: Ctrl and the window manager's Shift-held flag drag.
        {0, false, true, false, false, Outcome::Drag, 0},
        {0, false, false, true, false, Outcome::Drag, 0},
        {1, false, false, false, true, Outcome::Nothing, 0},
        {1, true, false, false, false, Outcome::Split, 1},
        {2, false, false, false, true, Outcome::Drag, 0},
        {2, true, false, false, false, Outcome::Split, 1},
        {3, false, false, false, true, Outcome::Drag, 0},
        {3, true, false, false, false, Outcome::Split, 0},
        {4, false, false, false, true, Outcome::Drag, 0},
        {4, true, false, false, false, Outcome::Split, 1},
        {5, false, false, false, false, Outcome::Drag, 0},
        {5, true, false, false, true, Outcome::Nothing, 0},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << kCase.m_uiMode << " shift " << kCase.m_bLeftShift << " ctrl "
                     << kCase.m_bLeftCtrl << " held " << kCase.m_bShiftHeld << " greyed "
                     << kCase.m_bGreyed);
        Reset();
        g_usPendingSourceKey = 0;
        InventoryMode = kCase.m_uiMode;
        g_bLeftShiftDown = kCase.m_bLeftShift;
        g_bLeftControlDown = kCase.m_bLeftCtrl;
        g_bShiftHeld = kCase.m_bShiftHeld;
        m_pkWin->SetBagSlotGreyed(kSlot, kCase.m_bGreyed);
        // Set before the click, so the cases without a split prove that the click clears the flag
        // and does not merely leave it false.
        m_pkWin->SetSplitPending(true);
        LeftClick(kSlot);
        EXPECT_EQ(m_pkWin->IsSplitPending(), kCase.m_eOutcome == Outcome::Split);
        // A plain drag takes the whole stack, here 5.
        EXPECT_EQ(IsDragging(DRAG_SOURCE_BAG, kSlot, 5), kCase.m_eOutcome == Outcome::Drag);
        if (kCase.m_eOutcome == Outcome::Split) {
            // The largest count offered is 4 for a stack of 5: one piece has to stay behind, or it
            // would be a plain drag.
            EXPECT_EQ(m_kHooks.m_kLots, (Lots{{m_pkWin, InventoryWin::kSplitCountCommand, 4,
                                               D(4226892078), kCase.m_uiModeFlag}}));
            EXPECT_EQ(g_usPendingSourceKey, static_cast<std::uint16_t>(0x2400 | kSlot));
        } else {
            EXPECT_TRUE(m_kHooks.m_kLots.empty());
            EXPECT_EQ(g_usPendingSourceKey, std::uint16_t{0});
        }
        EXPECT_TRUE(m_kSent.empty());
        EXPECT_TRUE(SystemLines().empty());
    }
    m_pkWin->SetBagSlotGreyed(kSlot, false);

    // The dialog's answer drags the count chosen; a cancel drags nothing.
    Reset();
    InventoryMode = 0;
    // The answer carries only the count. Which slot it belongs to comes from the pending key, so
    // the key is set by hand here in place of a Shift click.
    g_usPendingSourceKey = 0x2400 | kSlot;
    // A count of 0 is the cancel. It leaves the pending key in place, since the answer 3 below
    // still finds slot 7.
    m_pkWin->OnCommand(InventoryWin::kSplitCountCommand, 0);
    EXPECT_EQ(g_pkDragObject, nullptr);
    m_pkWin->OnCommand(InventoryWin::kSplitCountCommand, 3);
    EXPECT_TRUE(IsDragging(DRAG_SOURCE_BAG, kSlot, 3));
}

// A stack of one has nothing to split off (5 gives at most 4, 1 gives 0), so Shift must not open a
// dialog and must not fall back to a drag either.
TEST_F(InventoryClickTest, LeftShiftOnAStackOfOneOrAnEmptySlotDoesNothing) {
    Put(3, kPotion, 1);
    for (const std::uint32_t uiSlot : {3u, 4u}) {
        SCOPED_TRACE(uiSlot);
        Reset();
        g_bLeftShiftDown = true;
        LeftClick(uiSlot);
        EXPECT_TRUE(m_kHooks.m_kLots.empty());
        EXPECT_EQ(g_pkDragObject, nullptr);
        EXPECT_FALSE(m_pkWin->IsSplitPending());
    }
    // Without Shift the empty slot drags nothing either; slots past the bag are ignored.
    Reset();
    LeftClick(4);
    // kBagSlots is one past the last valid slot. Both the command and the direct call have to turn
    // it away.
    LeftClick(InventoryWin::kBagSlots);
    m_pkWin->ActivateSlot(InventoryWin::kBagSlots, true);
    EXPECT_EQ(g_pkDragObject, nullptr);
}

// The action id comes from the ActionViewInfo row named like the item. The window has a single
// drag holder for its drags, so the payload of the second one has to overwrite the id with 0.
TEST_F(InventoryClickTest, DraggingAnActionItemCarriesItsActionId) {
    Put(2, kAction);
    Put(3, kSingle);
    LeftClick(2);
    ASSERT_TRUE(IsDragging(DRAG_SOURCE_BAG, 2, 1));
    EXPECT_EQ(GetDragPayload(g_pkDragObject)->m_uiActionId, std::uint32_t{kActionId});
    EXPECT_EQ(GetDragPayload(g_pkDragObject)->m_pkItem, g_kInventory.GetBagItem(2));
    // Another item's drag does not keep the last action id.
    Reset();
    LeftClick(3);
    ASSERT_TRUE(IsDragging(DRAG_SOURCE_BAG, 3, 1));
    EXPECT_EQ(GetDragPayload(g_pkDragObject)->m_uiActionId, 0u);
}

// In mode 6 a left click does not drag: it hands over the key of the slot. Keys tell the two
// places apart by their high byte, so bag slot 5 is 0x2405 and equipment slot 13 is 0x200D.
TEST_F(InventoryClickTest, RepairModeChoosesOnlyCostumesFromTheBagAndTheEquipment) {
    InventoryMode = 6;
    Put(5, kCostume);
    Put(6, kPotion, 2);
    PutEquip(13, kCostume);
    PutEquip(12, kSword);
    LeftClick(5);
    m_pkWin->OnCommand(InventoryWin::kEquipLeftCommand, 13);
    EXPECT_EQ(m_kHooks.m_kRepairKeys, (std::vector<std::uint16_t>{0x2405, 0x200D}));
    EXPECT_TRUE(SystemLines().empty());
    m_kHooks.Clear();
    LeftClick(6);
    m_pkWin->OnCommand(InventoryWin::kEquipLeftCommand, 12);
    EXPECT_TRUE(m_kHooks.m_kRepairKeys.empty());
    // One refusal line for each of the two clicks, both from the second text table.
    EXPECT_EQ(SystemLines(), (Lines{S(2990153791), S(2990153791)}));
    EXPECT_EQ(g_pkDragObject, nullptr) << "nothing is picked up in repair mode";
    // Unequipping is not offered while repairing.
    m_pkWin->UnequipToBagUnlessRepairing(12);
    EXPECT_TRUE(m_kSent.empty());
}

TEST_F(InventoryClickTest, TargetModeAsksAndTheAnswersUseOrCancel) {
    constexpr std::uint32_t kSource = 1;
    constexpr std::uint32_t kTarget = 9;
    Put(kSource, kStone, 3);
    // Byte 4 of the class data is the limit value. The stone is accepted only on a target whose
    // value is 1 here, as the message test further down shows with the value 2.
    Put(kTarget, kArmour, 1, {0, 0, 0, 0, 1, 0, 0, 0}); // limit value 1
    // Called to create the handler. Without it the confirmed use sends nothing.
    ItemUseHandler::Get();
    for (const bool bYes : {true, false}) {
        SCOPED_TRACE(bYes);
        Reset();
        InventoryMode = 7;
        m_pkWin->SetUseSourceSlot(kSource);
        // Set to the targeting cursor, so the checks for 0 show that the click itself puts it
        // back, before the question is answered.
        GetStatusWinHooks().SetCursorMode(1);
        LeftClick(kTarget);
        EXPECT_EQ(GetStatusWinHooks().GetCursorMode(), 0u);
        KtMsgBoxWin* pkBox = m_pkWin->GetTargetConfirmBox();
        ASSERT_NE(pkBox, nullptr);
        EXPECT_EQ(pkBox->GetKind(), 2);
        ASSERT_NE(pkBox->GetLine(0), nullptr);
        // The %s of the question is filled with the display name of the target, not of the stone
        // being used.
        EXPECT_STREQ(pkBox->GetLine(0)->GetText(), "S1872743914 Armour?");
        EXPECT_TRUE(m_kHooks.m_kPosted.empty());
        if (bYes) {
            // The answer posts message 249 with the target slot. ClickHooks has it handled at
            // once, so the packet with source and target is there when Answer0 returns. The box is
            // gone from the window by then, so pkBox is not read again.
            pkBox->Answer0();
            EXPECT_EQ(m_kHooks.m_kPosted, (std::vector<Posted>{{249, 0, kTarget}}));
            EXPECT_EQ(m_kSent, (Sends{{12, 72, {kSource, kTarget}}}));
            EXPECT_EQ(InventoryMode, 7u) << "back to targeting after the request";
            EXPECT_EQ(m_pkWin->GetUseTargetSlot(), static_cast<std::int32_t>(kTarget));
        } else {
            pkBox->Answer1();
            // A no posts message 252, which ends the targeting: the mode falls back to 0 and no
            // packet goes out.
            EXPECT_EQ(m_kHooks.m_kPosted, (std::vector<Posted>{{252, 0, 0}}));
            EXPECT_TRUE(m_kSent.empty());
            EXPECT_EQ(InventoryMode, 0u);
        }
        EXPECT_EQ(m_pkWin->GetTargetConfirmBox(), nullptr);
        EXPECT_EQ(GetStatusWinHooks().GetCursorMode(), 0u);
    }
}

// ---- The framework's messages ----

TEST_F(InventoryClickTest, UseOnItemMessageChecksTheSourceTheTargetAndTheHandler) {
    constexpr std::uint32_t kTarget = 20;
    // Each row after the first spoils one condition. A wrong limit value or use kind brings a
    // message, while a missing target or handler is refused without one.
    const struct Case {
        const char* m_pcCase;
        std::uint16_t m_usSource;
        std::uint8_t m_ucTargetLimit;
        bool m_bTarget, m_bHandler;
        Sends m_kSent;
        Lines m_kLines;
        std::uint32_t m_uiModeAfter;
    } akCases[] = {
        {"used", kStone, 1, true, true, {{12, 72, {4, kTarget}}}, {}, 7},
        {"target of another limit", kStone, 2, true, true, {}, {S(3628670270)}, 0},
        {"source of another use kind", kPotion, 1, true, true, {}, {S(61231997)}, 0},
        {"no target item", kStone, 1, false, true, {}, {}, 0},
        {"no item-use handler", kStone, 1, true, false, {}, {}, 0},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcCase);
        Reset();
        // Without this the target put down by the rows before would still lie in slot 20 for the
        // row that needs it empty. The handler is dropped for the same reason.
        g_kInventory.ClearBag();
        DropItemUseHandler();
        if (kCase.m_bHandler) {
            ItemUseHandler::Get();
        }
        Put(4, kCase.m_usSource, 2);
        if (kCase.m_bTarget) {
            Put(kTarget, kArmour, 1, {0, 0, 0, 0, kCase.m_ucTargetLimit, 0, 0, 0});
        }
        m_pkWin->SetUseSourceSlot(4);
        // -1 stands for no target. Only the successful row may change it, to 20.
        m_pkWin->SetUseTargetSlot(-1);
        InventoryMode = 7;
        GetStatusWinHooks().SetCursorMode(1);
        // True in the refused rows as well: it means the message was taken, not that the item was
        // used.
        EXPECT_TRUE(HandleInventoryFrameWorkMessage(249, 0, kTarget));
        EXPECT_EQ(m_kSent, kCase.m_kSent);
        EXPECT_EQ(SystemLines(), kCase.m_kLines);
        EXPECT_EQ(InventoryMode, kCase.m_uiModeAfter);
        EXPECT_EQ(GetStatusWinHooks().GetCursorMode(), 0u);
        EXPECT_EQ(m_pkWin->GetUseTargetSlot(), kCase.m_uiModeAfter == 7 ? 20 : -1);
    }
}

TEST_F(InventoryClickTest, ModeAndCancelMessagesNeedTheWindowAndMiniMonSendsItsByte) {
    // The last number of message 250 becomes the mode.
    EXPECT_TRUE(HandleInventoryFrameWorkMessage(250, 0, 3));
    EXPECT_EQ(InventoryMode, 3u);
    GetStatusWinHooks().SetCursorMode(1);
    EXPECT_TRUE(HandleInventoryFrameWorkMessage(252, 0, 0));
    EXPECT_EQ(InventoryMode, 0u);
    EXPECT_EQ(GetStatusWinHooks().GetCursorMode(), 0u);

    // From here on no window is known. Messages 250 and 252 then return false and leave both the
    // mode and the cursor as they were, which is why the values are set to something other than
    // their reset state first.
    SetInventoryWin(nullptr);
    GetStatusWinHooks().SetCursorMode(1);
    EXPECT_FALSE(HandleInventoryFrameWorkMessage(250, 0, 3));
    EXPECT_EQ(InventoryMode, 0u);
    InventoryMode = 7;
    EXPECT_FALSE(HandleInventoryFrameWorkMessage(252, 0, 0));
    EXPECT_EQ(InventoryMode, 7u);
    EXPECT_EQ(GetStatusWinHooks().GetCursorMode(), 1u);

    // Message 242 does not need the window. It sends its first number as a single byte.
    EXPECT_TRUE(HandleInventoryFrameWorkMessage(242, 1, 0));
    EXPECT_TRUE(HandleInventoryFrameWorkMessage(242, 0, 0));
    EXPECT_EQ(m_kSent, (Sends{{4, 188, {1}}, {4, 188, {0}}}));
    EXPECT_FALSE(HandleInventoryFrameWorkMessage(251, 0, 0));
}

// ---- Right clicks ----

TEST_F(InventoryClickTest, RightClicksAreIgnoredWhileBusyGreyedOrDragging) {
    constexpr std::uint32_t kSlot = 11;
    Put(kSlot, kPotion, 3);
    // Each row gives a single reason for the refusal, so a row that fails points to the check that
    // is missing.
    const struct Case {
        const char* m_pcCase;
        std::uint8_t m_ucBusy;
        std::int32_t m_iSequence;
        std::uint8_t m_ucState;
        bool m_bGreyed, m_bDrag;
    } akCases[] = {
        {"busy byte", 1, Char::kNoSequence, Char::kStateStanding, false, false},
        {"sequence family 500000", 0, 500010, Char::kStateStanding, false, false},
        {"state 5", 0, Char::kNoSequence, InventoryWin::kBusyState, false, false},
        {"greyed", 0, Char::kNoSequence, Char::kStateStanding, true, false},
        {"dragging", 0, Char::kNoSequence, Char::kStateStanding, false, true},
    };
    // A drag that does not come from the inventory window; any running drag blocks the right
    // click.
    DragHolder kOther{nullptr, nullptr, 0, KT_DRAG_RECORD_ITEM};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcCase);
        Reset();
        m_kPlayer.m_ucBusy = kCase.m_ucBusy;
        m_kPlayer.m_iSequenceId = kCase.m_iSequence;
        m_kPlayer.SetState(kCase.m_ucState);
        m_pkWin->SetBagSlotGreyed(kSlot, kCase.m_bGreyed);
        g_pkDragObject = kCase.m_bDrag ? &kOther : nullptr;
        RightClick(kSlot);
        EXPECT_TRUE(m_kHooks.m_kUsed.empty());
        // The greyed and the busy-state rows are left out: for those two only the plain right
        // click is checked.
        if (!kCase.m_bGreyed && kCase.m_ucState != InventoryWin::kBusyState) {
            // The outside callers' forced use is refused the same way.
            m_pkWin->ActivateSlot(kSlot, true);
            EXPECT_TRUE(m_kHooks.m_kUsed.empty());
        }
        // Taken back inside the loop, so one row's reason does not also refuse the next row's
        // click.
        m_kPlayer.m_ucBusy = 0;
        m_kPlayer.m_iSequenceId = Char::kNoSequence;
        m_kPlayer.SetState(Char::kStateStanding);
        m_pkWin->SetBagSlotGreyed(kSlot, false);
    }
    Reset();
    // The same slot works once no reason is left, which shows that the empty results above were
    // refusals and not a dead slot.
    RightClick(kSlot);
    EXPECT_EQ(m_kHooks.m_kUsed, (std::vector<std::uint32_t>{kSlot}));
}

TEST_F(InventoryClickTest, ShopModeSellsByKeysAndTheNoConfirmationOption) {
    constexpr std::uint8_t kStack = 4;
    constexpr std::uint8_t kOne = 5;
    enum class Ask { None, Box, Dialog };
    // What the rows say together: Ctrl sells the whole stack and no key sells one piece. Shift
    // wins over Ctrl and asks for a count, but with the option set it sells all at once. An item
    // that does not stack asks with a yes/no box unless Ctrl or the option skips it.
    const struct Case {
        const char* m_pcCase;
        std::uint8_t m_ucSlot;
        bool m_bShift, m_bCtrl, m_bOption;
        Sends m_kSent;
        Ask m_eAsk;
    } akCases[] = {
        {"single, no key", kOne, false, false, false, {}, Ask::Box},
        {"single, no key, option", kOne, false, false, true, {Sale(kOne, 1)}, Ask::None},
        {"stack, no key", kStack, false, false, false, {Sale(kStack, 1)}, Ask::None},
        {"stack, Ctrl", kStack, false, true, false, {Sale(kStack, 5)}, Ask::None},
        {"single, Ctrl", kOne, false, true, false, {Sale(kOne, 1)}, Ask::None},
        {"stack, Shift", kStack, true, false, false, {}, Ask::Dialog},
        {"stack, Shift and Ctrl", kStack, true, true, false, {}, Ask::Dialog},
        {"stack, Shift, option", kStack, true, false, true, {Sale(kStack, 5)}, Ask::None},
        {"single, Shift", kOne, true, false, false, {}, Ask::Box},
    };
    // Placed once for all rows: a sale only sends a packet, so the items stay in the bag with
    // their counts.
    Put(kStack, kPotion, 5);
    Put(kOne, kSingle);
    InventoryMode = 1;
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcCase);
        Reset();
        g_usPendingSourceKey = 0;
        g_bLeftShiftDown = kCase.m_bShift;
        g_bLeftControlDown = kCase.m_bCtrl;
        g_ucSellWithoutConfirm = kCase.m_bOption ? 1 : 0;
        RightClick(kCase.m_ucSlot);
        EXPECT_EQ(m_kSent, kCase.m_kSent);
        EXPECT_EQ(m_pkWin->GetSellConfirmBox() != nullptr, kCase.m_eAsk == Ask::Box);
        if (kCase.m_eAsk == Ask::Dialog) {
            // The sale may take all 5 pieces, unlike the split, which offers one less.
            EXPECT_EQ(m_kHooks.m_kLots,
                      (Lots{{m_pkWin, InventoryWin::kSaleCountCommand, 5, D(1284537471), 1}}));
        } else {
            EXPECT_TRUE(m_kHooks.m_kLots.empty());
        }
        // The pending key is written only when something is asked, because the answer has to find
        // the slot again. A direct sale leaves it at 0.
        EXPECT_EQ(
            g_usPendingSourceKey,
            static_cast<std::uint16_t>(kCase.m_eAsk == Ask::None ? 0 : 0x2400 | kCase.m_ucSlot));
        // Answering no closes the box, so the next row starts without one, and proves that a
        // refusal sends nothing.
        if (KtMsgBoxWin* pkBox = m_pkWin->GetSellConfirmBox()) {
            EXPECT_STREQ(pkBox->GetLine(0)->GetText(), D(1245915713).c_str());
            pkBox->Answer1();
            EXPECT_EQ(m_pkWin->GetSellConfirmBox(), nullptr);
            EXPECT_TRUE(m_kSent.empty()) << "no: nothing sold";
        }
    }

    // Yes sells one of the pending slot; the dialog's answer sells its count.
    Reset();
    // The option is off here, as the last row left it, since Reset does not change it. The click
    // therefore opens the box.
    RightClick(kOne);
    ASSERT_NE(m_pkWin->GetSellConfirmBox(), nullptr);
    m_pkWin->GetSellConfirmBox()->Answer0();
    EXPECT_EQ(m_kSent, (Sends{Sale(kOne, 1)}));
    EXPECT_EQ(m_pkWin->GetSellConfirmBox(), nullptr);
    Reset();
    g_bLeftShiftDown = true;
    RightClick(kStack);
    // 0 is the cancel and sends nothing; the 3 after it still finds the slot. One packet in all is
    // expected.
    m_pkWin->OnCommand(InventoryWin::kSaleCountCommand, 0);
    m_pkWin->OnCommand(InventoryWin::kSaleCountCommand, 3);
    EXPECT_EQ(m_kSent, (Sends{Sale(kStack, 3)}));
}

TEST_F(InventoryClickTest, ShopModeRefusesUnsellableAndRunningChargedItems) {
    InventoryMode = 1;
    // With the option on, an item that may be sold goes out without a box, so the rows differ only
    // in the refusals.
    g_ucSellWithoutConfirm = 1;
    // The charge is byte 0 of the class data. Only the value 1 counts as running here: 0 and 0xFF
    // are both sold.
    const struct Case {
        const char* m_pcCase;
        std::uint16_t m_usId;
        std::uint8_t m_ucCharge;
        Sends m_kSent;
        Lines m_kLines;
    } akCases[] = {
        {"flag 6", kBound, 0, {}, {D(2761654647)}},
        {"running charge", kArmour, 1, {}, {D(2660535169)}},
        {"charge 0xFF", kArmour, 0xFF, {Sale(2, 1)}, {}},
        {"charge 0", kArmour, 0, {Sale(2, 1)}, {}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcCase);
        Reset();
        Put(2, kCase.m_usId, 1, {kCase.m_ucCharge});
        RightClick(2);
        EXPECT_EQ(m_kSent, kCase.m_kSent);
        EXPECT_EQ(SystemLines(), kCase.m_kLines);
    }
    // Forced, the shop's right click uses the item instead.
    Reset();
    Put(2, kPotion, 2);
    // The forced call skips the shop's meaning of the click, so the potion is used though the mode
    // is still 1.
    m_pkWin->ActivateSlot(2, true);
    EXPECT_EQ(m_kHooks.m_kUsed, (std::vector<std::uint32_t>{2}));
    EXPECT_TRUE(m_kSent.empty());
}

TEST_F(InventoryClickTest, StorageModesCheckTheMovePermissionUnlessShiftIsHeld) {
    constexpr std::uint8_t kSlot = 6;
    // The storage is empty, so the target is its first slot, key 0x1800. The academy storage takes
    // the bare index from the finder, here 5, without a high byte.
    const Sent kStored = Move(0x2406, 0x1800);
    const Sent kAcademyStored = Move(0x2406, 0x0005);
    // A state with flag 4 hands the judgement to state 0 while the limit value is 0. ArmourD is
    // thus refused under {5, 7, 8} at 0 but goes by its own flags, and is stored, at 1. ArmourBD
    // is the reverse: free at 0 through an empty state 0, bound at 1. Without flag 7, {5, 8} still
    // allows the storage but not the academy.
    const struct Case {
        const char* m_pcCase;
        std::uint32_t m_uiMode;
        std::uint16_t m_usId;
        std::uint8_t m_ucLimit, m_ucCharge;
        StateFlags m_kDefaultFlags;
        bool m_bShiftHeld;
        Sends m_kSent;
        Lines m_kLines;
    } akCases[] = {
        {"free", 2, kArmour, 0, 0, {}, false, {kStored}, {}},
        {"default state refuses", 2, kArmourDefault, 0, 0, {5, 7, 8}, false, {}, {D(2192603625)}},
        {"own state at limit value 1", 2, kArmourDefault, 1, 0, {5, 7, 8}, false, {kStored}, {}},
        {"flags 5 and 8 allow the storage", 2, kArmourDefault, 0, 0, {5, 8}, false, {kStored}, {}},
        {"bound", 2, kArmourBound, 0, 0, {}, false, {}, {D(3437109785)}},
        {"bound, free default state", 2, kArmourBoundDefault, 0, 0, {}, false, {kStored}, {}},
        {"bound at limit 1", 2, kArmourBoundDefault, 1, 0, {}, false, {}, {D(3437109785)}},
        {"running charge", 2, kArmour, 0, 3, {}, false, {}, {D(2660535169)}},
        {"Shift held skips the checks", 2, kArmourBound, 0, 3, {}, true, {kStored}, {}},
        {"academy, free", 5, kArmour, 0, 0, {}, false, {kAcademyStored}, {}},
        {"academy, 5 and 8 refuse", 5, kArmourDefault, 0, 0, {5, 8}, false, {}, {D(2192603625)}},
        {"academy, bound", 5, kArmourBound, 0, 0, {}, false, {}, {D(3437109785)}},
        {"academy, Shift held", 5, kArmourBound, 0, 0, {}, true, {kAcademyStored}, {}},
    };
    m_kHooks.m_iAcademySlot = 5;
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcCase);
        Reset();
        // The states differ from row to row, so the table is written and loaded anew. The check
        // after it ends the test if that failed, because Load's ASSERT leaves only Load.
        LoadStates(kCase.m_kDefaultFlags);
        ASSERT_FALSE(HasFatalFailure());
        InventoryMode = kCase.m_uiMode;
        // This is the window manager's Shift flag. The split prompt and the shop look at
        // g_bLeftShiftDown instead, so setting the wrong one leaves the checks on.
        g_bShiftHeld = kCase.m_bShiftHeld;
        Put(kSlot, kCase.m_usId, 1, {kCase.m_ucCharge, 0, 0, 0, kCase.m_ucLimit, 0, 0, 0});
        RightClick(kSlot);
        EXPECT_EQ(m_kSent, kCase.m_kSent);
        EXPECT_EQ(SystemLines(), kCase.m_kLines);
    }
}

TEST_F(InventoryClickTest, StoringNeedsASlotInTheStorage) {
    constexpr std::uint8_t kSlot = 8;
    Put(kSlot, kPotion, 4);
    // A stack of the same item with room is the destination before the first empty slot.
    Item* pkStored = Make(kPotion, 3);
    // Slot 9 holds 3 potions and 4 more make 7, within the limit of 10. The stack is therefore
    // chosen, key 0x1809, although slot 0 is empty.
    NpcStorage::Get().SetItem(9, pkStored);
    pkStored->DecRefCount();
    InventoryMode = 2;
    g_bShiftHeld = true;
    RightClick(kSlot);
    EXPECT_EQ(m_kSent, (Sends{Move(0x2408, 0x1809)}));

    // A full storage: no request, one message, also without Shift.
    for (std::uint32_t ui = 0; ui < NpcStorage::GetUnlockedSlots(); ui++) {
        // Fillers do not stack and are not potions, so no slot offers room. Slot 9 is overwritten
        // as well.
        Item* pkFiller = Make(kFiller);
        NpcStorage::Get().SetItem(ui, pkFiller);
        pkFiller->DecRefCount();
    }
    for (const bool bShift : {true, false}) {
        SCOPED_TRACE(bShift);
        Reset();
        // Shift skips the permission checks but not the search for a free slot.
        g_bShiftHeld = bShift;
        RightClick(kSlot);
        EXPECT_TRUE(m_kSent.empty());
        EXPECT_EQ(SystemLines(), (Lines{D(2443759054)}));
    }
    // The academy storage's finder: none, or an index past its 72 slots.
    InventoryMode = 5;
    for (const std::int32_t iFound : {-1, 72}) {
        SCOPED_TRACE(iFound);
        Reset();
        g_bShiftHeld = true;
        // The valid indices run from 0 to 71, so 72 has to be treated like -1 and not be sent as a
        // slot.
        m_kHooks.m_iAcademySlot = iFound;
        RightClick(kSlot);
        EXPECT_TRUE(m_kSent.empty());
        EXPECT_EQ(SystemLines(), (Lines{D(2443759054)}));
    }
}

TEST_F(InventoryClickTest, PrivateStoreTournamentAndChoosingModes) {
    Put(3, kPotion, 6);
    Put(4, kSingle);
    // In mode 3 only store mode 2 puts things on sale. A stack asks for its count, while a single
    // item, or a stack clicked while riding, goes out at once as one piece. The body is the owner
    // handle, low byte first, then the slot and the count. Modes 6 and 7 give a right click no
    // effect.
    const struct Case {
        const char* m_pcCase;
        std::uint32_t m_uiMode, m_uiStoreMode;
        std::uint8_t m_ucSlot;
        bool m_bRiding;
        Sends m_kSent;
        Lots m_kLots;
        Lines m_kLines;
    } akCases[] = {
        {"stack", 3, 2, 3, false, {}, {{nullptr, 19, 6, D(927548051), 1}}, {}},
        {"stack while riding", 3, 2, 3, true, {{26, 13, {0x34, 0x12, 3, 1, 0}}}, {}, {}},
        {"single", 3, 2, 4, false, {{26, 13, {0x34, 0x12, 4, 1, 0}}}, {}, {}},
        {"another store mode", 3, 1, 3, false, {}, {}, {}},
        {"tournament storage", 4, 0, 3, false, {}, {}, {D(237968494)}},
        {"repair choice", 6, 0, 3, false, {}, {}, {}},
        {"item targeting", 7, 0, 3, false, {}, {}, {}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcCase);
        Reset();
        InventoryMode = kCase.m_uiMode;
        m_kHooks.m_uiStoreMode = kCase.m_uiStoreMode;
        m_kPlayer.m_bRiding = kCase.m_bRiding;
        RightClick(kCase.m_ucSlot);
        Lots kLots = kCase.m_kLots;
        // The rows leave the target window null, so it is filled in on a copy before the
        // comparison.
        for (ClickHooks::Lot& kLot : kLots) {
            kLot.m_pkTarget = m_pkWin;
        }
        EXPECT_EQ(m_kSent, kCase.m_kSent);
        EXPECT_EQ(m_kHooks.m_kLots, kLots);
        EXPECT_EQ(SystemLines(), kCase.m_kLines);
        EXPECT_TRUE(m_kHooks.m_kUsed.empty());
        // The slot is remembered in the direct sales too, not only when the dialog opens.
        if (kCase.m_uiMode == 3 && kCase.m_uiStoreMode == 2) {
            EXPECT_EQ(m_pkWin->GetStoreSlot(), kCase.m_ucSlot);
        }
    }
    // The dialog's answer puts the count on sale from the slot it was opened for.
    Reset();
    InventoryMode = 3;
    m_kHooks.m_uiStoreMode = 2;
    m_kPlayer.m_bRiding = false;
    RightClick(3);
    // The 0 cancels without a packet and keeps the remembered slot, so the 4 sent next still goes
    // out for slot 3.
    m_pkWin->OnCommand(InventoryWin::kStoreQuantityCommand, 0);
    EXPECT_TRUE(m_kSent.empty());
    m_pkWin->OnCommand(InventoryWin::kStoreQuantityCommand, 4);
    EXPECT_EQ(m_kSent, (Sends{{26, 13, {0x34, 0x12, 3, 4, 0}}}));
}

// ---- Item use ----

TEST_F(InventoryClickTest, UseByItemType) {
    constexpr std::uint8_t kSlot = 10;
    // An item ends in one of three ways: handed to the item use, sent as an equip request (12,
    // 15), or ignored. A robe judged by the default state is used at limit value 0 and equipped at
    // 1; the lamp is used with charge 0 and equipped with 1.
    const struct Case {
        const char* m_pcCase;
        std::uint16_t m_usId;
        Bytes m_kData;
        std::vector<std::uint32_t> m_kUsed;
        Sends m_kSent;
    } akCases[] = {
        {"weapon", kSword, {}, {}, {{12, 15, {kSlot}}}},
        {"default-state equipment", kRobe, {}, {kSlot}, {}},
        {"default-state equipment of another class", kPlainRobe, {}, {}, {}},
        {"default-state equipment at limit 1", kRobe, {0, 0, 0, 0, 1}, {}, {{12, 15, {kSlot}}}},
        {"charge kind 4, fresh", kLamp, {0}, {kSlot}, {}},
        {"charge kind 4, running", kLamp, {1}, {}, {{12, 15, {kSlot}}}},
        {"usable", kPotion, {}, {kSlot}, {}},
        {"ring proposal", kProposal, {}, {kSlot}, {}},
        {"class 13", kBand, {}, {kSlot}, {}},
        {"another type 2", kTrinket, {}, {}, {}},
        {"gamble item without the manager", kDice, {}, {}, {}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcCase);
        Reset();
        // Replaces the item of the row before, since every row works on the same slot.
        Put(kSlot, kCase.m_usId, 1, kCase.m_kData);
        RightClick(kSlot);
        EXPECT_EQ(m_kHooks.m_kUsed, kCase.m_kUsed);
        EXPECT_EQ(m_kSent, kCase.m_kSent);
        // The ignored items are refused without a message.
        EXPECT_TRUE(SystemLines().empty());
        EXPECT_TRUE(m_kHooks.m_kClass18.empty());
    }

    // Class 18 also shows its window; class 30 waits, greyed, for the framework's check.
    Reset();
    Put(kSlot, kScroll);
    RightClick(kSlot);
    EXPECT_EQ(m_kHooks.m_kUsed, (std::vector<std::uint32_t>{kSlot}));
    EXPECT_EQ(m_kHooks.m_kClass18, (std::vector<std::uint32_t>{kSlot}));
    Reset();
    Put(kSlot, kGem);
    // With the hook answering false the click changes nothing: no slot is pending and the button
    // stays as it was.
    RightClick(kSlot);
    EXPECT_EQ(m_pkWin->GetPendingClass30Slot(), -1);
    EXPECT_FALSE(m_pkWin->GetSlotButton(kSlot)->IsGreyed());
    m_kHooks.m_bClass30Ready = true;
    RightClick(kSlot);
    // The item is not used yet. The slot is only noted and greyed until the framework has decided.
    EXPECT_EQ(m_pkWin->GetPendingClass30Slot(), std::int32_t{kSlot});
    EXPECT_TRUE(m_pkWin->GetSlotButton(kSlot)->IsGreyed());
    EXPECT_TRUE(m_kHooks.m_kUsed.empty());
    // A greyed slot ignores right clicks in this mode, and the parts below go on with the same
    // slot.
    m_pkWin->SetBagSlotGreyed(kSlot, false);

    // The gamble item needs the manager and no card window.
    for (const bool bCardWin : {true, false}) {
        SCOPED_TRACE(bCardWin);
        Reset();
        Put(kSlot, kDice);
        // Stays set after Reset. In the table above it was still false, which is why the dice did
        // nothing there.
        m_kHooks.m_bGambleMgr = true;
        m_kHooks.m_bCardWinShown = bCardWin;
        RightClick(kSlot);
        EXPECT_EQ(m_kSent, (bCardWin ? Sends{} : Sends{{47, 13, {kSlot}}}));
    }

    // A card goes to the framework with its card id and its two values.
    Reset();
    // The first four bytes are a number with its low byte first: 40 42 0F 00 is 0x000F4240. The 9
    // behind it is the second value.
    Put(kSlot, kCard, 1, {0x40, 0x42, 0x0F, 0x00, 9});
    RightClick(kSlot);
    EXPECT_EQ(m_kHooks.m_kCards, (std::vector<ClickHooks::Card>{{kSlot, kCardId, 0x0F4240, 9}}));
}

TEST_F(InventoryClickTest, WeaponRulesComeBeforeEquipping) {
    constexpr std::uint8_t kSlot = 2;
    Put(kSlot, kCostume);
    // A worn weapon of another weapon type refuses the costume.
    PutEquip(Inventory::kWeaponSlot, kSword);
    // The costume has weapon type 3 and the worn sword type 2. The mismatch is found before any
    // equip request is sent.
    RightClick(kSlot);
    EXPECT_TRUE(m_kSent.empty());
    EXPECT_EQ(SystemLines(), (Lines{S(2801602370)}));

    // Without a weapon the costume is refused while attacking or casting only.
    g_kInventory.SetEquipItem(nullptr, Inventory::kWeaponSlot);
    // One sequence id from each of three families. In all of them the costume is refused with a
    // line of its own, different from the one for the wrong weapon.
    for (const std::int32_t iSequence : {300010, 600010, 700010}) {
        SCOPED_TRACE(iSequence);
        Reset();
        m_kPlayer.m_iSequenceId = iSequence;
        RightClick(kSlot);
        EXPECT_TRUE(m_kSent.empty());
        EXPECT_EQ(SystemLines(), (Lines{S(1135981509)}));
    }
    Reset();
    // An id of another family lets the costume through, so a running sequence alone does not
    // refuse it.
    m_kPlayer.m_iSequenceId = 200010;
    RightClick(kSlot);
    EXPECT_EQ(m_kSent, (Sends{{12, 15, {kSlot}}}));
    EXPECT_TRUE(SystemLines().empty());
}

// ---- Equipment slots ----

TEST_F(InventoryClickTest, EquipmentLeftClickPicksTheItemUp) {
    PutEquip(Inventory::kWeaponSlot, kSword);
    m_pkWin->OnCommand(InventoryWin::kEquipLeftCommand, Inventory::kWeaponSlot);
    // The source kind tells equipment from the bag; the index alone would not, as both are counted
    // from 0.
    EXPECT_TRUE(IsDragging(DRAG_SOURCE_EQUIP, Inventory::kWeaponSlot, 1));
    EXPECT_EQ(GetDragPayload(g_pkDragObject)->m_pkItem,
              g_kInventory.GetEquippedItem(Inventory::kWeaponSlot));
    // An empty slot or one past the equipment picks nothing up.
    for (const std::uint32_t uiEquip : {10u, InventoryWin::kEquipSlots}) {
        // The drag of the step before has to be dropped, or the check for null would fail although
        // nothing was picked up.
        Reset();
        m_pkWin->OnCommand(InventoryWin::kEquipLeftCommand, uiEquip);
        EXPECT_EQ(g_pkDragObject, nullptr) << uiEquip;
    }
}

TEST_F(InventoryClickTest, UnequipGoesToTheFirstEmptyBagSlotOrNowhere) {
    PutEquip(Inventory::kWeaponSlot, kSword);
    PutEquip(3, kArmour); // equipment slot 3 has no button
    Put(0, kFiller);
    Put(1, kFiller);
    m_pkWin->OnCommand(InventoryWin::kEquipRightCommand, Inventory::kWeaponSlot);
    // Slots 0 and 1 are filled, so slot 2 is the first empty one: the body is the equipment slot
    // and then the bag slot.
    EXPECT_EQ(m_kSent, (Sends{{12, 18, {Inventory::kWeaponSlot, 2}}}));

    // Without a button, without an item, while busy or dragging: nothing.
    Reset();
    // Slot 3 does hold armour, so it is the missing button that stops this call. Slot 10 has no
    // item and the last index is past the equipment.
    m_pkWin->UnequipToBag(3);
    m_pkWin->UnequipToBag(10);
    m_pkWin->UnequipToBag(InventoryWin::kEquipSlots);
    m_kPlayer.SetState(InventoryWin::kBusyState);
    m_pkWin->UnequipToBag(Inventory::kWeaponSlot);
    m_kPlayer.SetState(Char::kStateStanding);
    DragHolder kOther{nullptr, nullptr, 0, KT_DRAG_RECORD_ITEM};
    // The holder is a local variable, so the pointer is cleared again right after the click.
    g_pkDragObject = &kOther;
    m_pkWin->OnCommand(InventoryWin::kEquipRightCommand, Inventory::kWeaponSlot);
    g_pkDragObject = nullptr;
    EXPECT_TRUE(m_kSent.empty());

    // A full bag, locked pages included: nothing sent, nothing shown.
    for (std::uint32_t ui = 0; ui < InventoryWin::kBagSlots; ui++) {
        Put(ui, kFiller);
    }
    // Leaves a single gap at 143. The request is expected to name it, which shows that the search
    // does not stop at the unlocked pages.
    g_kInventory.SetBagItem(nullptr, 143);
    m_pkWin->UnequipToBagUnlessRepairing(Inventory::kWeaponSlot);
    EXPECT_EQ(m_kSent, (Sends{{12, 18, {Inventory::kWeaponSlot, 143}}}));
    Reset();
    // Closes the last gap. With no destination left the call gives up without a packet and, unlike
    // the full storage, without a message.
    Put(143, kFiller);
    m_pkWin->UnequipToBagUnlessRepairing(Inventory::kWeaponSlot);
    EXPECT_TRUE(m_kSent.empty());
    EXPECT_TRUE(SystemLines().empty());
}

} // namespace
