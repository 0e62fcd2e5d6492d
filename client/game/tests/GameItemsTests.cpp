// Department 12, the item messages, on an "ItemInfo.brn" and text tables written in the test and
// item records put together as the item factories read them: cell changes into the lists with
// the bag-swap state, locations outside their lists, equipment changes, the result texts, the
// pick-up, the storage money, the charged-item record list and the charged-item inventory.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/CharManager.h"
#include "client/characters/Inventory.h"
#include "client/characters/Item.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameFrameWork.h"
#include "client/game/tests/GamePlayerTestSupport.h"
#include "client/game/tests/GameRequestTestSupport.h"
#include "client/game/tests/GameWindowsTestSupport.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/FixedList.h"
#include "client/services/GuildStorageStore.h"
#include "client/services/NpcStorage.h"
#include "client/services/StorageSlots.h"
#include "client/services/StorageStore.h"
#include "client/ui/KtUiHooks.h"
#include "client/ui/KtWinText.h"
#include "client/windows/status/CharInfoWin.h"
#include "client/windows/status/InvWin.h"
#include "client/windows/status/InventoryPages.h"
#include "client/windows/status/InventoryWin.h"
#include "client/windows/status/StatusbuffWin.h"
#include "client/world/effects/EffectManager.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiNode.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/ByteBuilder.h"
#include "testkit/DebugOutputCapture.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Lines = std::vector<std::string>;

// The item ids of the test: a stacking potion (class 0), two items of the amount class 24, a
// sword (class 5), a costume (class 26) and an id without a row.
constexpr std::uint16_t kPotion = 1;
constexpr std::uint16_t kGemA = 24;
constexpr std::uint16_t kGemB = 25;
constexpr std::uint16_t kSword = 5;
constexpr std::uint16_t kCostume = 26;
constexpr std::uint16_t kNoRow = 99;
constexpr std::uint16_t kEmpty = 0xFFFF;

// The class data each of them carries on the wire (the potion's count, the amount, the
// weapon's 49 bytes with no options, the costume's value).
Bytes WireData(std::uint16_t usId) {
    switch (usId) {
    case kPotion:
        return {3};
    case kGemA:
    case kGemB:
        return {100, 0, 0, 0};
    case kSword:
        return Bytes(49, 0);
    case kCostume:
        return {50, 0, 0, 0};
    default:
        return {};
    }
}

// Bare / Located
//   An item on the wire as the item factories read it: the id and its class data, behind the
//   located form's length byte and location.
Bytes Bare(std::uint16_t usId) {
    ByteBuilder kBytes;
    const Bytes kData = WireData(usId);
    kBytes.U16(usId).Bytes(kData.data(), kData.size());
    return Bytes(kBytes.Data(), kBytes.Data() + kBytes.Size());
}

Bytes Located(std::uint16_t usLocation, std::uint16_t usId, const Bytes& kData,
              std::uint8_t ucLength) {
    ByteBuilder kBytes;
    kBytes.U8(ucLength).U16(usLocation).U16(usId).Bytes(kData.data(), kData.size());
    return Bytes(kBytes.Data(), kBytes.Data() + kBytes.Size());
}

Bytes Join(std::initializer_list<Bytes> kParts) {
    Bytes kAll;
    for (const Bytes& kPart : kParts) {
        kAll.insert(kAll.end(), kPart.begin(), kPart.end());
    }
    return kAll;
}

Bytes U16(std::uint16_t us) {
    return {static_cast<std::uint8_t>(us), static_cast<std::uint8_t>(us >> 8)};
}

Bytes U32(std::uint32_t ui) {
    return {static_cast<std::uint8_t>(ui), static_cast<std::uint8_t>(ui >> 8),
            static_cast<std::uint8_t>(ui >> 16), static_cast<std::uint8_t>(ui >> 24)};
}

std::uint16_t Key(std::uint32_t uiType, std::uint32_t uiSlot) {
    return static_cast<std::uint16_t>(uiType << 10 | uiSlot);
}

// CellChange
//   12/0 from the source to the target with the bare item of the id.
Bytes CellChange(std::uint16_t usSource, std::uint16_t usTarget, std::uint16_t usId) {
    return Join({U16(usSource), U16(usTarget), Bare(usId)});
}

std::uint16_t IdAt(const Item* pkItem) {
    return pkItem != nullptr ? pkItem->GetItemId() : kEmpty;
}

// The texts of the tables the handlers show.
constexpr std::uint32_t kMoveFailedText = 0x879E8177;
constexpr std::uint32_t kUnequipFailedText = 0x92AD77C0;
constexpr std::uint32_t kFullText = 0x9603EFF2;
constexpr std::uint32_t kGainAmountText = 0xC20BE2ED;
constexpr std::uint32_t kGainText = 0xC10BE2ED;
constexpr std::uint32_t kPickUpFailedText = 0x35B67A82;
constexpr std::uint32_t kRecordListFailedText = 0xC2E7260D;
constexpr std::uint32_t kMoneyRefusedText = 0xDD291C2D;
constexpr std::uint32_t kSplitText2 = 0x3C504783;
constexpr std::uint32_t kPickUpHeavyText2 = 0x17290D37;
constexpr std::uint32_t kEquipNoticeText2 = 0x0F3D5672;

// ClearItemStores
//   Every list the item messages fill emptied, the storage money 0, inventory mode 0.
void ClearItemStores() {
    g_kInventory.ClearAll();
    g_kInventory.ClearHouseItems();
    NpcStorage::Get().Clear();
    GetStorageStore().Clear();
    GetStorageStore().SetMoney(0);
    for (std::size_t ui = 0; ui < GuildStorageStore::kSlotCount; ui++) {
        GetGuildStorageStore().SetAt(nullptr, ui);
    }
    GetChargedItemList().Clear();
    InventoryMode = 0;
}

class GameItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_bStartedEngine = !NiIsCoreLibraryStarted();
        if (m_bStartedEngine) {
            NiCoreLibraryStartup();
        }
        ASSERT_TRUE(m_kFolder.IsValid());
        // The equipment changes dress the player's character: a character of its own, removed
        // at the end, keeps them from the tests after.
        CharManager::GetInstance().RemoveEverything();
        m_pkPlayerScope = std::make_unique<game_player_test::PlayerScope>();
        ASSERT_NE(g_PKMAINCHAR, nullptr);
        LoadItemInfo();
        ASSERT_TRUE(game_request_test::LoadTextRows<TextDataHolder>(
            m_kFolder, {{kMoveFailedText, "Move failed"},
                        {kUnequipFailedText, "Unequip failed"},
                        {kFullText, "Full"},
                        {kGainAmountText, "Gained %s x%d"},
                        {kGainText, "Gained %s"},
                        {kPickUpFailedText, "Cannot pick up"},
                        {kRecordListFailedText, "No list"},
                        {kMoneyRefusedText, "No money"}}));
        ASSERT_TRUE(game_request_test::LoadTextRows<TextData2Holder>(
            m_kFolder, {{kSplitText2, "Cannot split"},
                        {kPickUpHeavyText2, "Too heavy"},
                        {kEquipNoticeText2, "Costume worn"}}));
        ClearItemStores();
        GameFrameWork::SetItemRequestOpen(0);
    }

    void TearDown() override {
        EffectManager::Clear();
        InitClientDirectories();
        ClearItemStores();
        GameFrameWork::SetItemRequestOpen(0);
        m_pkPlayerScope.reset();
        ReleaseAllDataTableHolders();
        if (m_bStartedEngine) {
            NiCoreLibraryShutdown();
        }
    }

    // LoadItemInfo
    //   The rows: id at 0, index name at 2, display name at 34, class at 102, maximum stack at
    //   106, the rest zero (231 bytes).
    void LoadItemInfo() {
        struct Row {
            std::uint16_t m_usId;
            const char* m_pcName;
            std::uint32_t m_uiClass;
            std::uint32_t m_uiMaxStack;
        };
        const Row akRows[] = {
            {kPotion, "Potion", 0, 10}, {kGemA, "GemA", 24, 1000},    {kGemB, "GemB", 24, 1000},
            {kSword, "Sword", 5, 1},    {kCostume, "Costume", 26, 1},
        };
        TableWriter kWriter(ItemInfoHolder::kVersion);
        for (const Row& kRow : akRows) {
            TableRecord kRecord;
            kRecord.U16(kRow.m_usId)
                .Text(std::string("Idx") + kRow.m_pcName, 32)
                .Text(kRow.m_pcName, 64)
                .Zeros(4)
                .U32(kRow.m_uiClass)
                .U32(kRow.m_uiMaxStack)
                .Zeros(121);
            ASSERT_TRUE(kWriter.AddRecord(kRecord));
        }
        const std::string kPath = m_kFolder.PathOf(ItemInfoHolder::kFileName);
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(ItemInfoHolder::Load(kPath.c_str()));
    }

    // Send
    //   The message through the framework's dispatch, which consumes the whole body; the system
    //   lines it added.
    Lines Send(std::uint16_t usCommand, const Bytes& kBody) {
        const std::size_t uiBefore = m_kGame.GetSystemMessages().size();
        EXPECT_EQ(m_kGame.OnNetMessage(12, usCommand, static_cast<std::uint32_t>(kBody.size()),
                                       kBody.empty() ? nullptr : kBody.data()),
                  kBody.size())
            << "12/" << usCommand;
        Lines kLines;
        const auto& kAll = m_kGame.GetSystemMessages();
        for (std::size_t ui = uiBefore; ui < kAll.size(); ui++) {
            if (kAll[ui].m_eWindow == GameFrameWork::ChatLineWindow::SystemMessages) {
                kLines.push_back(kAll[ui].m_kText);
            }
        }
        return kLines;
    }

    // PutInBag
    //   The item of the id into the bag slot through a cell change onto itself.
    void PutInBag(std::uint32_t uiSlot, std::uint16_t usId) {
        Send(0, CellChange(Key(9, uiSlot), Key(9, uiSlot), usId));
        ASSERT_EQ(IdAt(g_kInventory.GetBagItem(uiSlot)), usId);
    }

    TempFolder m_kFolder;
    bool m_bStartedEngine = false;
    GameFrameWork m_kGame;
    std::unique_ptr<game_player_test::PlayerScope> m_pkPlayerScope;
};

TEST_F(GameItemsTest, ACellChangeWithTheEmptyIdEmptiesTheBagSlot) {
    // Into an empty slot: it stays empty and the swap state idle.
    Send(0, CellChange(Key(9, 0), Key(9, 7), kEmpty));
    EXPECT_EQ(g_kInventory.GetBagItem(7), nullptr);
    EXPECT_EQ(m_kGame.GetBagSwapState(), 0u);
    // Onto an item from another, now empty, slot: the item leaves; the target held an item
    // and the source none, so the first half of a move sets state 2.
    PutInBag(3, kPotion);
    Send(0, CellChange(Key(9, 4), Key(9, 3), kEmpty));
    EXPECT_EQ(g_kInventory.GetBagItem(3), nullptr);
    EXPECT_EQ(m_kGame.GetBagSwapState(), 2u);
}

TEST_F(GameItemsTest, TheSwapOfTwoClass24ItemsLinksThenGoesIdle) {
    PutInBag(1, kGemA);
    PutInBag(2, kGemB);
    Send(0, CellChange(Key(9, 1), Key(9, 2), kGemA));
    EXPECT_EQ(m_kGame.GetBagSwapState(), 1u);
    Send(0, CellChange(Key(9, 2), Key(9, 1), kGemB));
    EXPECT_EQ(m_kGame.GetBagSwapState(), 0u);
    EXPECT_EQ(IdAt(g_kInventory.GetBagItem(1)), kGemB);
    EXPECT_EQ(IdAt(g_kInventory.GetBagItem(2)), kGemA);
}

TEST_F(GameItemsTest, TheSwapStateFollowsTheItemsBeforeTheChange) {
    const struct {
        const char* m_pcName;
        std::uint16_t m_usSourceItem; // at bag slot 10 before
        std::uint16_t m_usTargetItem; // at bag slot 11 before
        std::uint32_t m_uiStateBefore;
        std::uint32_t m_uiStateAfter;
    } akCases[] = {
        {"an empty target leaves the state", kPotion, kEmpty, 0, 0},
        {"an empty source", kEmpty, kPotion, 0, 2},
        {"both class 24", kGemA, kGemB, 0, 1},
        {"a target not of class 24", kGemA, kPotion, 0, 3},
        {"only the target of class 24", kPotion, kGemB, 0, 2},
        {"a second change resets it", kGemA, kGemB, 3, 0},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        ClearItemStores();
        if (kCase.m_usSourceItem != kEmpty) {
            PutInBag(10, kCase.m_usSourceItem);
        }
        if (kCase.m_usTargetItem != kEmpty) {
            PutInBag(11, kCase.m_usTargetItem);
        }
        // A change onto its own slot makes the state idle; a gem moved onto the potion of slot
        // 30 leaves it at 3, as the first half of such a swap.
        m_kGame.RunBagSwapBookkeeping(Key(9, 0), Key(9, 0), nullptr, nullptr);
        if (kCase.m_uiStateBefore == 3) {
            PutInBag(29, kGemA);
            PutInBag(30, kPotion);
            m_kGame.RunBagSwapBookkeeping(Key(9, 29), Key(9, 30), g_kInventory.GetBagItem(29),
                                          g_kInventory.GetBagItem(30));
        }
        ASSERT_EQ(m_kGame.GetBagSwapState(), kCase.m_uiStateBefore);
        Send(0, CellChange(Key(9, 10), Key(9, 11), kCase.m_usSourceItem));
        EXPECT_EQ(m_kGame.GetBagSwapState(), kCase.m_uiStateAfter);
    }
}

TEST_F(GameItemsTest, ACellChangeOntoItsOwnSlotStoresTheItemAndResetsTheState) {
    PutInBag(5, kGemA);
    PutInBag(6, kGemB);
    Send(0, CellChange(Key(9, 5), Key(9, 6), kGemA));
    ASSERT_EQ(m_kGame.GetBagSwapState(), 1u);
    Send(0, CellChange(Key(9, 8), Key(9, 8), kSword));
    EXPECT_EQ(m_kGame.GetBagSwapState(), 0u);
    EXPECT_EQ(IdAt(g_kInventory.GetBagItem(8)), kSword);
}

TEST_F(GameItemsTest, EachListTypeTakesItsSlotsAndNothingOutsideThem) {
    const struct {
        std::uint32_t m_uiType;
        std::uint32_t m_uiLastSlot;
        Item* (*m_pfnGet)(std::uint32_t);
    } akLists[] = {
        {9, 143, [](std::uint32_t ui) { return g_kInventory.GetBagItem(ui); }},
        {6, 143, [](std::uint32_t ui) { return static_cast<Item*>(StorageSlots::Get(ui)); }},
        {4, 35,
         [](std::uint32_t ui) { return static_cast<Item*>(GetGuildStorageStore().GetAt(ui)); }},
        {3, 97, [](std::uint32_t ui) { return g_kInventory.GetItemByKind(3, ui); }},
        {16, 97, [](std::uint32_t ui) { return g_kInventory.GetItemByKind(16, ui); }},
        {12, 154, [](std::uint32_t ui) { return g_kInventory.GetItem(12, ui); }},
        {2, 143, [](std::uint32_t ui) { return g_kInventory.GetItem(2, ui); }},
        {15, 41, [](std::uint32_t ui) { return g_kInventory.GetPremiumActionItem(ui); }},
    };
    for (const auto& kList : akLists) {
        SCOPED_TRACE(kList.m_uiType);
        const std::uint32_t uiLast = kList.m_uiLastSlot;
        Send(0, CellChange(Key(kList.m_uiType, uiLast), Key(kList.m_uiType, uiLast), kPotion));
        EXPECT_EQ(IdAt(kList.m_pfnGet(uiLast)), kPotion);
        // The slot past the list's end stores nothing (nor anywhere else).
        Send(0,
             CellChange(Key(kList.m_uiType, uiLast + 1), Key(kList.m_uiType, uiLast + 1), kSword));
        EXPECT_EQ(kList.m_pfnGet(uiLast + 1), nullptr);
        EXPECT_EQ(IdAt(kList.m_pfnGet(uiLast)), kPotion);
    }
    EXPECT_EQ(g_kInventory.GetBagItem(0), nullptr);
}

TEST_F(GameItemsTest, AnIdWithoutARowEmptiesTheSlotAndACutRecordChangesNothing) {
    PutInBag(2, kSword);
    Send(0, CellChange(Key(9, 2), Key(9, 2), kNoRow));
    EXPECT_EQ(g_kInventory.GetBagItem(2), nullptr);
    PutInBag(2, kSword);
    Bytes kCut = CellChange(Key(9, 2), Key(9, 2), kGemA);
    kCut.pop_back();
    DebugOutputCapture kTrace;
    Send(0, kCut);
    EXPECT_NE(kTrace.Text().find("12/0"), std::string::npos) << kTrace.Text();
    EXPECT_EQ(IdAt(g_kInventory.GetBagItem(2)), kSword);
}

TEST_F(GameItemsTest, AnEquipChangeDressesAndUndressesTheSlot) {
    const Bytes kHead = Join({U16(0), Bytes{12}});
    Send(1, Join({kHead, Bare(kSword)}));
    EXPECT_EQ(IdAt(g_kInventory.GetEquippedItem(12)), kSword);
    EXPECT_EQ(IdAt(g_kInventory.GetEquippedWeapon()), kSword);
    Send(1, Join({kHead, Bare(kEmpty)}));
    EXPECT_EQ(g_kInventory.GetEquippedItem(12), nullptr);
    // Slot 29 lies past the equipment.
    Send(1, Join({U16(0), Bytes{29}, Bare(kSword)}));
    for (std::uint32_t ui = 0; ui < Inventory::kEquipSlots; ui++) {
        EXPECT_EQ(g_kInventory.GetEquippedItem(ui), nullptr) << ui;
    }
}

TEST_F(GameItemsTest, ResultCodesShowTheirTexts) {
    const struct {
        std::uint16_t m_usCommand;
        std::uint16_t m_usCode;
        Lines m_kLines;
    } akCases[] = {
        {3, 520, {}},
        {3, 513, {"Full"}},
        {11, 587, {"Move failed"}},
        {11, 580, {}},
        {16, 641, {}},
        {16, 659, {"Cannot split"}},
        {18, 705, {}},
        {18, 706, {"Unequip failed"}},
        {45, 0, {}},
        {7, 769, {}},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(testing::Message() << "12/" << kCase.m_usCommand << " " << kCase.m_usCode);
        EXPECT_EQ(Send(kCase.m_usCommand, U16(kCase.m_usCode)), kCase.m_kLines);
    }
    // 12/45's other codes and 12/4's 911 are the server's error texts.
    EXPECT_EQ(Send(45, U16(1234)).size(), 1u);
    EXPECT_EQ(Send(4, U16(911)).size(), 1u);
    EXPECT_TRUE(Send(4, U16(897)).empty());
}

TEST_F(GameItemsTest, Result7OpensTheItemRequestsWhateverItsCode) {
    for (const std::uint16_t usCode : {std::uint16_t{769}, std::uint16_t{781}, std::uint16_t{1}}) {
        GameFrameWork::SetItemRequestOpen(0);
        Send(7, U16(usCode));
        EXPECT_EQ(GameFrameWork::GetItemRequestOpen(), 1u) << usCode;
    }
}

TEST_F(GameItemsTest, APickUpClearsThePendingByteAndSaysWhatWasGained) {
    const auto PickUp = [](std::uint16_t usId, std::uint32_t uiAmount, std::uint16_t usResult) {
        return Join({U16(usId), U32(uiAmount), U16(usResult), U16(0x1234)});
    };
    g_kInventory.SetPickUpPending(1);
    EXPECT_EQ(Send(9, PickUp(kPotion, 0, 833)), Lines{"Gained Potion"});
    EXPECT_EQ(g_kInventory.GetPickUpPending(), 0u);
    EXPECT_EQ(Send(9, PickUp(kPotion, 4, 833)), Lines{"Gained Potion x4"});
    EXPECT_TRUE(Send(9, PickUp(kNoRow, 4, 833)).empty());
    EXPECT_EQ(Send(9, PickUp(kPotion, 0, 834)), Lines{"Too heavy"});
    EXPECT_EQ(Send(9, PickUp(kPotion, 0, 900)), Lines{"Cannot pick up"});
    // 843: the ground item is gone; no text.
    EXPECT_TRUE(Send(9, PickUp(kPotion, 0, 843)).empty());
}

TEST_F(GameItemsTest, TheStorageMoneyIsStoredOnlyOnSuccess) {
    const auto Money = [](std::uint32_t uiLow, std::uint32_t uiHigh, std::uint16_t usResult) {
        return Join({U32(uiLow), U32(uiHigh), U16(usResult)});
    };
    Send(28, Money(5, 1, 3968));
    EXPECT_EQ(StorageMoney::Get(), 0x100000005ull);
    EXPECT_EQ(Send(28, Money(7, 0, 3971)), Lines{"No money"});
    EXPECT_TRUE(Send(30, Money(7, 0, 1)).empty());
    EXPECT_EQ(StorageMoney::Get(), 0x100000005ull);
    Send(30, Money(9, 0, 3968));
    EXPECT_EQ(GetStorageStore().GetMoney(), 9u);
}

TEST_F(GameItemsTest, TheRecordListKeepsAtMost24Records) {
    const auto List = [](std::uint8_t ucFlags, std::uint8_t ucCount, std::uint32_t uiFirstKey) {
        Bytes kBody = Join({U16(4161), Bytes{ucFlags, ucCount}});
        for (std::uint32_t ui = 0; ui < ucCount; ui++) {
            const Bytes kRecord = Join({U32(uiFirstKey + ui), U32(500 + ui), Bytes(8, 0)});
            kBody.insert(kBody.end(), kRecord.begin(), kRecord.end());
        }
        return kBody;
    };
    FixedList& kList = GetChargedItemList();
    Send(32, List(1, 30, 1));
    ASSERT_EQ(kList.GetCount(), 24);
    EXPECT_EQ(kList.GetAt(23)->m_uiKey, 24u);
    // Without the clear flag the full list takes nothing more; with it, it starts again.
    Send(32, List(0, 2, 100));
    EXPECT_EQ(kList.Find(100), nullptr);
    Send(32, List(1, 2, 100));
    EXPECT_EQ(kList.GetCount(), 2);
    EXPECT_EQ(kList.GetAt(1)->m_uiItemId, 501u);
    // Count 0 leaves the list; another result shows its text.
    Send(32, List(1, 0, 0));
    EXPECT_EQ(kList.GetCount(), 2);
    EXPECT_EQ(Send(32, Join({U16(4162), Bytes{1, 0}})), Lines{"No list"});
    // A count past the body keeps the records that are there.
    Bytes kCut = List(1, 3, 200);
    kCut.resize(kCut.size() - 8);
    DebugOutputCapture kTrace;
    Send(32, kCut);
    EXPECT_EQ(kList.GetCount(), 2);
    EXPECT_NE(kTrace.Text().find("1 of 3"), std::string::npos) << kTrace.Text();
}

TEST_F(GameItemsTest, TheChargedItemListSkipsAnItemWithoutARow) {
    Send(0, CellChange(Key(2, 50), Key(2, 50), kSword));
    const Bytes kBody =
        Join({Bytes{3}, Located(Key(2, 0), kNoRow, Bytes(6, 0xAB), 6),
              Located(Key(2, 1), kPotion, {2}, 0), Located(Key(2, 2), kGemA, {1, 0, 0, 0}, 0)});
    Send(44, kBody);
    EXPECT_EQ(g_kInventory.GetItem(2, 50), nullptr) << "the list is replaced";
    EXPECT_EQ(g_kInventory.GetItem(2, 0), nullptr);
    EXPECT_EQ(IdAt(g_kInventory.GetItem(2, 1)), kPotion);
    EXPECT_EQ(IdAt(g_kInventory.GetItem(2, 2)), kGemA);
    EXPECT_EQ(g_kInventory.GetChargedCount(), 2);
}

TEST_F(GameItemsTest, AChargedItemThatRunsPastTheBodyEndsTheList) {
    Bytes kBody = Join({Bytes{2}, Located(Key(2, 3), kPotion, {2}, 0),
                        Located(Key(2, 4), kGemA, {1, 0, 0, 0}, 0)});
    kBody.pop_back();
    DebugOutputCapture kTrace;
    Send(44, kBody);
    EXPECT_EQ(IdAt(g_kInventory.GetItem(2, 3)), kPotion);
    EXPECT_EQ(g_kInventory.GetItem(2, 4), nullptr);
    EXPECT_NE(kTrace.Text().find("1 of 2"), std::string::npos) << kTrace.Text();
}

TEST_F(GameItemsTest, TheEquipNoticeNamesOnlyTheWornCostume) {
    Send(1, Join({U16(0), Bytes{13}, Bare(kCostume)}));
    Send(1, Join({U16(0), Bytes{12}, Bare(kSword)}));
    EXPECT_EQ(Send(55, U16(Key(8, 13))), Lines{"Costume worn"});
    EXPECT_TRUE(Send(55, U16(Key(8, 12))).empty());
    EXPECT_TRUE(Send(55, U16(Key(9, 13))).empty());
    EXPECT_TRUE(Send(55, U16(Key(8, 29))).empty());
}

TEST_F(GameItemsTest, AnItemEffectStartsAtTheCharacterByTheItemsIndexName) {
    std::filesystem::create_directories(m_kFolder.PathOf("ResEffect"));
    InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
    ASSERT_TRUE(EffectManager::Init());
    NiNodePtr spRoot = new NiNode;
    spRoot->SetName("IdxPotion");
    spRoot->AttachChild(new NiNode);
    NiObjectStream kStream;
    kStream.InsertObject(spRoot);
    ASSERT_TRUE(kStream.Save(m_kFolder.PathOf("ResEffect/IdxPotion.nif").c_str()));
    g_PKMAINCHAR->SetHandle(77);
    const auto Effect = [](std::uint16_t usHandle, std::uint16_t usItemId) {
        return Join({U16(usHandle), Bytes(8, 0xEE), U16(usItemId)});
    };
    Send(40, Effect(78, kPotion));
    Send(40, Effect(77, kNoRow));
    EXPECT_TRUE(EffectManager::GetEffects().empty()) << "no character, no row: no effect";
    Send(40, Effect(77, kPotion));
    EXPECT_EQ(EffectManager::GetEffects().size(), 1u);
}

TEST_F(GameItemsTest, TheSlotActionResultEndsTheInventoryMode) {
    InventoryMode = 7;
    EXPECT_EQ(Send(72, U16(10368)), Lines{});
    EXPECT_EQ(InventoryMode, 0u);
    InventoryMode = 7;
    EXPECT_EQ(Send(72, U16(10369)).size(), 1u) << "the server's error text";
    EXPECT_EQ(InventoryMode, 0u);
}

} // namespace

// The same messages with the window set made on the sample data: what the inventory window,
// its side pages, the status window and the charged buff bar show of them.
class GameItemsWindowsTest : public gamewindowstest::GameWindowsTest {
protected:
    void SetUp() override {
        gamewindowstest::GameWindowsTest::SetUp();
        ASSERT_TRUE(m_kFolder.IsValid());
        CharManager::GetInstance().RemoveEverything();
        m_pkPlayerScope = std::make_unique<game_player_test::PlayerScope>();
        ASSERT_NE(g_PKMAINCHAR, nullptr);
        TableWriter kWriter(ItemInfoHolder::kVersion);
        TableRecord kRecord;
        kRecord.U16(kPotion).Text("IdxPotion", 32).Text("Potion", 64).Zeros(4).U32(0).U32(10);
        kRecord.Zeros(121);
        ASSERT_TRUE(kWriter.AddRecord(kRecord));
        const std::string kPath = m_kFolder.PathOf(ItemInfoHolder::kFileName);
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(ItemInfoHolder::Load(kPath.c_str()));
        // The slots show an item whose view the hooks give.
        m_pkPreviousItemHooks = SetItemWinHooks(&m_kItemHooks);
        ASSERT_TRUE(
            game_request_test::LoadTextRows<TextData2Holder>(m_kFolder, {{0x6DF3BFF1, "Used %s"}}));
        ClearItemStores();
        ASSERT_TRUE(Game().CreateGameWindows());
        ASSERT_NE(Game().GetInventoryWindow(), nullptr);
    }

    void TearDown() override {
        ClearItemStores();
        m_spGame.reset();
        m_pkPlayerScope.reset();
        ItemInfoHolder::ReleaseInstance();
        SetItemWinHooks(m_pkPreviousItemHooks);
        TextData2Holder::ReleaseInstance();
        gamewindowstest::GameWindowsTest::TearDown();
    }

    Lines Send(std::uint16_t usCommand, const Bytes& kBody) {
        const std::size_t uiBefore = Game().GetSystemMessages().size();
        EXPECT_EQ(Game().OnNetMessage(12, usCommand, static_cast<std::uint32_t>(kBody.size()),
                                      kBody.empty() ? nullptr : kBody.data()),
                  kBody.size());
        Lines kLines;
        const auto& kAll = Game().GetSystemMessages();
        for (std::size_t ui = uiBefore; ui < kAll.size(); ui++) {
            if (kAll[ui].m_eWindow == GameFrameWork::ChatLineWindow::SystemMessages) {
                kLines.push_back(kAll[ui].m_kText);
            }
        }
        return kLines;
    }

    // Every item has a view (without icons).
    class AnyItemView : public KtItemWinHooks {
    public:
        bool GetItemViewInfo(std::uint16_t, KtItemViewInfo& rkInfo) override {
            rkInfo = KtItemViewInfo();
            return true;
        }
    };

    TempFolder m_kFolder;
    std::unique_ptr<game_player_test::PlayerScope> m_pkPlayerScope;
    AnyItemView m_kItemHooks;
    KtItemWinHooks* m_pkPreviousItemHooks = nullptr;
};

TEST_F(GameItemsWindowsTest, ACellChangeShowsItsSlotAndTheChargedBuffBarHoldsNothing) {
    StatusbuffWin* pkBar = Game().GetStatusbuffWin(StatusbuffWin::kChargedKind);
    ASSERT_NE(pkBar, nullptr);
    pkBar->SetHeldItem(5);
    InventoryWin* pkInventory = Game().GetInventoryWindow();
    Send(0, CellChange(Key(9, 3), Key(9, 3), kPotion));
    ASSERT_NE(pkInventory->GetSlotButton(3), nullptr);
    EXPECT_EQ(pkInventory->GetSlotButton(3)->GetItem(), g_kInventory.GetBagItem(3));
    EXPECT_NE(g_kInventory.GetBagItem(3), nullptr);
    EXPECT_EQ(pkBar->GetHeldItem(), StatusbuffWin::kNoHeldItem);
    // The charged-item list's slots are the inventory's compensation page.
    Send(0, CellChange(Key(2, 1), Key(2, 1), kPotion));
    ASSERT_NE(pkInventory->GetCompensationPage(), nullptr);
    EXPECT_EQ(pkInventory->GetCompensationPage()->GetSlot(1)->GetItem(),
              g_kInventory.GetItem(2, 1));
    Send(0, CellChange(Key(9, 3), Key(9, 3), kEmpty));
    EXPECT_EQ(pkInventory->GetSlotButton(3)->GetItem(), nullptr);
}

TEST_F(GameItemsWindowsTest, TheRecordListFillsTheChargedPageAndAnEmptyOneTurnsItBack) {
    ChargedItemInvenWin* pkPage = Game().GetInventoryWindow()->GetChargedPage();
    ASSERT_NE(pkPage, nullptr);
    Send(32, Join({U16(4161), Bytes{1, 1}, U32(7), U32(321), Bytes(8, 0)}));
    EXPECT_EQ(pkPage->GetSlot(0)->GetShopId(), 321);
    EXPECT_EQ(pkPage->GetSlot(1)->GetShopId(), -1);
    pkPage->SetPage(2);
    Send(32, Join({U16(4161), Bytes{1, 0}}));
    EXPECT_EQ(pkPage->GetPage(), 1u);
}

TEST_F(GameItemsWindowsTest, TheSlotActionNamesTheActiveItemAndClearsTheSlot) {
    Send(0, CellChange(Key(9, 4), Key(9, 4), kPotion));
    Game().GetInventoryWindow()->SetUseSourceSlot(4);
    EXPECT_EQ(Send(72, U16(10368)), Lines{"Used Potion"});
    EXPECT_EQ(Game().GetInventoryWindow()->GetUseSourceSlot(), -1);
}

TEST_F(GameItemsWindowsTest, TheStatusWindowShowsTheTitleAndTheName) {
    CharInfoWin* pkInfo = Game().GetCharInfoWin();
    ASSERT_NE(pkInfo, nullptr);
    g_PKMAINCHAR->SetTitleText("Brave");
    Send(2, {});
    ASSERT_NE(pkInfo->GetValueText(CharInfoWin::VALUE_TITLE), nullptr);
    EXPECT_STREQ(pkInfo->GetValueText(CharInfoWin::VALUE_TITLE)->GetText(), "Brave");
    pkInfo->GetValueText(CharInfoWin::VALUE_NAME)->SetText("");
    Send(1, Join({U16(0), Bytes{3}, Bare(kEmpty)}));
    const std::uint8_t* pucName = PlayerData::Get().GetNamePtr();
    EXPECT_EQ(std::string(pkInfo->GetValueText(CharInfoWin::VALUE_NAME)->GetText()),
              std::string(pucName, std::find(pucName, pucName + 16, 0)));
}
