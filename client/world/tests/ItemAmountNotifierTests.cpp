// The item amount notifier: the amount and percentage notices frame by frame over a worn
// costume (the low amounts, the used-up amount, the marked percentages, a maximum of 0), the
// five-second repeats and where they stop, the new amount (12/55), the messages it does not
// take and the short bodies it refuses, its life in the event tree; and the repair results
// (12/54) with the repair window they reset, over the window's own test data, with and without
// a repair window.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/characters/Inventory.h"
#include "client/characters/Item.h"
#include "client/characters/ItemClasses.h"
#include "client/characters/ItemRepairWin.h"
#include "client/characters/SystemMessageHook.h"
#include "client/characters/tests/InventoryTestData.h"
#include "client/characters/tests/ItemRepairWinTestSupport.h"
#include "client/game/base/EventTreeNode.h"
#include "client/services/DataTableHolders.h"
#include "client/world/ItemAmountNotifier.h"
#include "engine/core/object/NiRefPtr.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Lines = std::vector<std::string>;

// The costumes of the notices' tests: maxima of 100, 1000 and none (no value row); a ring.
constexpr std::uint16_t kCape = 30;
constexpr std::uint16_t kBigCape = 31;
constexpr std::uint16_t kBareCape = 32;
constexpr std::uint16_t kPlainRing = 2;

// The notices' second texts, each telling its arguments apart.
constexpr const char* kEmptyFormat = "empty %d %s";
constexpr const char* kLowFormat = "low %d %s";
constexpr const char* kPercentageFormat = "share %s %d%%";

// Every system-message line since the log was last emptied.
Lines& Posted() {
    static Lines s_kLines;
    return s_kLines;
}

void RecordLine(const char* pcText) {
    Posted().push_back(pcText != nullptr ? pcText : "(null)");
}

Bytes U32Body(std::uint32_t uiValue) {
    Bytes kBody(4);
    LittleEndian::StoreU32(kBody.data(), uiValue);
    return kBody;
}

// The repair result 12/54 of the amount for the costume worn over the weapon, a success.
Bytes RepairedBody(std::uint32_t uiAmount) {
    Bytes kBody(8);
    LittleEndian::StoreU32(kBody.data(), uiAmount);
    LittleEndian::StoreU16(kBody.data() + 4, 8 << 10 | Inventory::kWeaponCostumeSlot);
    LittleEndian::StoreU16(kBody.data() + 6, ItemAmountNotifier::kRepaired);
    return kBody;
}

// The notices over tables of their own: "ItemInfo.brn" rows with index and display names,
// "ChargedEffect.brn" value rows, the three notice texts in the second table; the notifier
// made, the system-message line recorded.
class ItemAmountNotifierTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_kFolder.IsValid());
        ASSERT_TRUE(WriteItems());
        ASSERT_TRUE(WriteValues());
        ASSERT_TRUE(WriteTexts());
        Posted().clear();
        m_pfnPreviousLine = SetSystemMessageHook(RecordLine);
        ItemAmountNotifier::Create(nullptr);
        ASSERT_NE(ItemAmountNotifier::Get(), nullptr);
    }

    void TearDown() override {
        g_kInventory.ClearAll();
        m_spCostume = nullptr;
        ItemAmountNotifier::Release();
        EventTreeNode::FrameUpdate(0.0f); // the finished notifier leaves the tree
        SetSystemMessageHook(m_pfnPreviousLine);
        TextData2Holder::ReleaseInstance();
        ChargedEffectHolder::ReleaseInstance();
        ItemInfoHolder::ReleaseInstance();
    }

    static ItemAmountNotifier& Notifier() { return *ItemAmountNotifier::Get(); }

    // Wear
    //   A new costume of the id with the amount, worn over the weapon.
    void Wear(std::uint16_t usId, std::uint32_t uiAmount) {
        m_spCostume = inventory_test::InventoryTestData::Make(
            usId,
            {static_cast<std::uint8_t>(uiAmount), static_cast<std::uint8_t>(uiAmount >> 8),
             static_cast<std::uint8_t>(uiAmount >> 16), static_cast<std::uint8_t>(uiAmount >> 24)});
        g_kInventory.SetEquipItem(m_spCostume, Inventory::kWeaponCostumeSlot);
    }

    Class26Item& Costume() const {
        return *static_cast<Class26Item*>(static_cast<Item*>(m_spCostume));
    }

    // Frame
    //   The worn costume at the amount, one Update at the time; the lines it posted.
    Lines Frame(float fTime, std::uint32_t uiAmount) {
        Costume().SetValue32(uiAmount);
        Posted().clear();
        Notifier().Update(fTime);
        return Posted();
    }

    static std::string Empty(int iAmount, const char* pcName = "Silver Cape") {
        return "empty " + std::to_string(iAmount) + " " + pcName;
    }
    static std::string Low(int iAmount) {
        return "low " + std::to_string(iAmount) + " Silver Cape";
    }
    static std::string Share(int iPercentage, const char* pcName = "Silver Cape") {
        return std::string("share ") + pcName + " " + std::to_string(iPercentage) + "%";
    }

    TempFolder m_kFolder;
    NiRefPtr<Item> m_spCostume;
    SystemMessageHook m_pfnPreviousLine = nullptr;

private:
    bool WriteItems() const {
        TableWriter kWriter(ItemInfoHolder::kVersion);
        const struct {
            std::uint16_t m_usId;
            const char* m_pcIndexName;
            const char* m_pcDisplayName;
            std::uint32_t m_uiClass;
        } akRows[] = {
            {kCape, "Cape", "Silver Cape", Item::kCostumeClass},
            {kBigCape, "BigCape", "Great Cape", Item::kCostumeClass},
            {kBareCape, "BareCape", "Bare Cape", Item::kCostumeClass},
            {kPlainRing, "Ring", "Plain Ring", 9},
        };
        for (const auto& kRow : akRows) {
            // The display name at 34, the class at 102.
            TableRecord kRecord;
            kRecord.U16(kRow.m_usId).Text(kRow.m_pcIndexName, 20).Zeros(12);
            kRecord.Text(kRow.m_pcDisplayName, 64).U32(0).U32(kRow.m_uiClass).U32(1).Zeros(130);
            kWriter.AddRecord(kRecord);
        }
        const std::string kPath = m_kFolder.PathOf("ItemInfo.brn");
        return kWriter.Write(kPath) && ItemInfoHolder::Load(kPath.c_str());
    }

    bool WriteValues() const {
        TableWriter kWriter(ChargedEffectHolder::kVersion);
        std::uint16_t usId = 1;
        for (const auto& [pcName, usValue] : {std::pair{"Cape", 100}, std::pair{"BigCape", 1000}}) {
            TableRecord kRecord;
            kRecord.U16(usId++)
                .Text(pcName, 34)
                .U32(Class26Item::kCostumeValueKind)
                .U16(static_cast<std::uint16_t>(usValue));
            kWriter.AddRecord(kRecord);
        }
        const std::string kPath = m_kFolder.PathOf("ChargedEffect.brn");
        return kWriter.Write(kPath) && ChargedEffectHolder::Load(kPath.c_str());
    }

    bool WriteTexts() const {
        TableWriter kWriter(TextData2Holder::kVersion);
        for (const auto& [uiId, pcText] :
             {std::pair{ItemAmountNotifier::kEmptyText, kEmptyFormat},
              std::pair{ItemAmountNotifier::kLowAmountText, kLowFormat},
              std::pair{ItemAmountNotifier::kPercentageText, kPercentageFormat}}) {
            const std::string kText = pcText;
            TableRecord kRecord;
            kRecord.U32(uiId).Text("None", 32).Text("None", 32).Text(kText, kText.size() + 1);
            kWriter.AddRecord(kRecord);
        }
        const std::string kPath = m_kFolder.PathOf("TextData2.brn");
        return kWriter.Write(kPath) && TextData2Holder::Load(kPath.c_str());
    }
};

} // namespace

TEST_F(ItemAmountNotifierTest, TheNoticesFollowTheAmountFrameByFrame) {
    const struct {
        float m_fTime;
        std::uint32_t m_uiAmount;
        Lines m_kLines;
    } akFrames[] = {
        {0.0f, 25, {}},                   // 25 percent is not marked
        {0.1f, 10, {Low(10), Share(10)}}, // a low amount at a marked percentage
        {0.2f, 10, {}},                   // unchanged, and not 5 seconds later
        {0.3f, 9, {Low(9)}},              // 9 percent is not marked
        {0.4f, 9, {}},
        {0.5f, 11, {}},
        {0.6f, 30, {Share(30)}},
        {0.7f, 1, {Low(1), Share(1)}},
        // Used up after a notice at another percentage: the amount notice and the 0 percent
        // notice, both with the amount 0.
        {0.8f, 0, {Empty(0), Empty(0)}},
        {0.9f, 0, {}},
        {1.0f, 2, {Low(2)}},
        // Used up again after the notice at 0 percent: only the amount notice.
        {1.1f, 0, {Empty(0)}},
    };
    Wear(kCape, 50);
    for (const auto& kFrame : akFrames) {
        EXPECT_EQ(Frame(kFrame.m_fTime, kFrame.m_uiAmount), kFrame.m_kLines)
            << kFrame.m_fTime << " s, amount " << kFrame.m_uiAmount;
    }
    EXPECT_EQ(Notifier().GetLastAmount(), 0);
    EXPECT_EQ(Notifier().GetLastPercentage(), 0);
}

TEST_F(ItemAmountNotifierTest, AMarkedPercentageRepeatsEveryFiveSecondsWhileTheAmountStays) {
    Wear(kBigCape, 500);
    EXPECT_EQ(Frame(0.0f, 300), Lines{Share(30, "Great Cape")});
    // More than 5 seconds after the last notice, never exactly 5; the count is reset in every
    // frame with the same amount, so the repeats go on.
    float fLast = 0.0f;
    for (int i = 0; i < 8; i++) {
        EXPECT_TRUE(Frame(fLast + 5.0f, 300).empty()) << i;
        EXPECT_EQ(Frame(fLast + 5.5f, 300), Lines{Share(30, "Great Cape")}) << i;
        fLast += 5.5f;
        EXPECT_EQ(Notifier().GetNoticeCount(), 1) << i;
        EXPECT_TRUE(Notifier().IsRepeating()) << i;
        EXPECT_FLOAT_EQ(Notifier().GetLastNoticeTime(), fLast) << i;
    }
    // Another amount at the same percentage: no new notice before the 5 seconds are up.
    EXPECT_TRUE(Frame(fLast + 1.0f, 309).empty());
}

TEST_F(ItemAmountNotifierTest, AtZeroAmountTheRepeatsStopAfterTheFifthNotice) {
    const struct {
        float m_fTime;
        std::uint32_t m_uiAmount;
        Lines m_kLines;
        std::int32_t m_iCount;
        bool m_bRepeating;
    } akFrames[] = {
        {0.0f, 30, {Share(30)}, 1, true},
        // The amount stays at 0, so nothing resets the count: notices 2 to 5.
        {1.0f, 0, {Empty(0), Empty(0)}, 2, true},
        {6.0f, 0, {}, 2, true},
        {7.0f, 0, {Empty(0)}, 3, true},
        {13.0f, 0, {Empty(0)}, 4, true},
        {19.0f, 0, {Empty(0)}, 5, true},
        // Past 4 notices: the count and the repeats stop.
        {25.0f, 0, {}, 0, false},
        {31.0f, 0, {}, 0, false},
        {100.0f, 0, {}, 0, false},
        // A new marked percentage starts them again.
        {101.0f, 10, {Low(10), Share(10)}, 1, true},
    };
    Wear(kCape, 50);
    for (const auto& kFrame : akFrames) {
        EXPECT_EQ(Frame(kFrame.m_fTime, kFrame.m_uiAmount), kFrame.m_kLines) << kFrame.m_fTime;
        EXPECT_EQ(Notifier().GetNoticeCount(), kFrame.m_iCount) << kFrame.m_fTime;
        EXPECT_EQ(Notifier().IsRepeating(), kFrame.m_bRepeating) << kFrame.m_fTime;
    }
}

TEST_F(ItemAmountNotifierTest, AMaximumOfZeroCountsAsZeroPercent) {
    Wear(kBigCape, 500);
    EXPECT_EQ(Frame(0.0f, 300), Lines{Share(30, "Great Cape")});
    // A costume without a value row: no share of a maximum, so 0 percent, a new percentage;
    // its notice carries the whole amount.
    Wear(kBareCape, 50);
    ASSERT_EQ(Costume().GetChargedValue(), 0u);
    EXPECT_EQ(Frame(1.0f, 50), Lines{Empty(50, "Bare Cape")});
    EXPECT_EQ(Notifier().GetLastPercentage(), 0);
}

TEST_F(ItemAmountNotifierTest, AnAmountBeyondTheIntRangeIsHeldToIt) {
    // 4294967295 of 100: the share and the whole amount pass the int range.
    Wear(kCape, 50);
    EXPECT_TRUE(Frame(0.0f, 0xFFFFFFFFu).empty());
    EXPECT_EQ(Notifier().GetLastAmount(), INT32_MAX);
}

TEST_F(ItemAmountNotifierTest, WithoutAWornCostumeNothingIsWatched) {
    // A costume in the bag and a ring worn over the weapon are not watched.
    g_kInventory.SetBagItem(inventory_test::InventoryTestData::Make(kCape, {10}), 0);
    g_kInventory.SetEquipItem(inventory_test::InventoryTestData::Make(kPlainRing),
                              Inventory::kWeaponCostumeSlot);
    Notifier().Update(1.0f);
    EXPECT_TRUE(Posted().empty());
    EXPECT_EQ(Notifier().GetLastAmount(), 0);
    EXPECT_EQ(Notifier().GetNoticeCount(), 0);
    EXPECT_FALSE(Notifier().IsRepeating());
}

TEST_F(ItemAmountNotifierTest, TheLeftHandCostumeIsWatchedWhenNoneIsWornOverTheWeapon) {
    m_spCostume = inventory_test::InventoryTestData::Make(kCape, {10});
    g_kInventory.SetEquipItem(m_spCostume, Inventory::kLeftHandCostumeSlot);
    Notifier().Update(1.0f);
    EXPECT_EQ(Posted(), (Lines{Low(10), Share(10)}));
}

TEST_F(ItemAmountNotifierTest, ANewAmountSetsTheWornCostumesAmount) {
    Wear(kCape, 50);
    const Bytes kBody = U32Body(77);
    EXPECT_TRUE(Notifier().OnNetMessage(12, 55, 4, kBody.data()));
    EXPECT_EQ(Costume().GetValue32(), 77u);
    // A longer body is read from its start.
    Bytes kLong = U32Body(12);
    kLong.push_back(0xEE);
    EXPECT_TRUE(
        Notifier().OnNetMessage(12, 55, static_cast<std::uint32_t>(kLong.size()), kLong.data()));
    EXPECT_EQ(Costume().GetValue32(), 12u);
    EXPECT_TRUE(Posted().empty()) << "the notices come with the next frame";
}

TEST_F(ItemAmountNotifierTest, ANewAmountWithoutAWornCostumeIsTakenAndChangesNothing) {
    m_spCostume = inventory_test::InventoryTestData::Make(kCape, {50});
    g_kInventory.SetBagItem(m_spCostume, 0);
    const Bytes kBody = U32Body(77);
    EXPECT_TRUE(Notifier().OnNetMessage(12, 55, 4, kBody.data()));
    EXPECT_EQ(Costume().GetValue32(), 50u);
    EXPECT_TRUE(Posted().empty());
}

TEST_F(ItemAmountNotifierTest, OnlyTheTwoItemMessagesAreTaken) {
    Wear(kCape, 50);
    const Bytes kBody = RepairedBody(77);
    const struct {
        std::uint32_t m_uiDepartment;
        std::uint32_t m_uiCommand;
    } akMessages[] = {{11, 55}, {13, 54}, {0, 55}, {12, 53}, {12, 56}, {12, 0}};
    for (const auto& kMessage : akMessages) {
        EXPECT_FALSE(Notifier().OnNetMessage(kMessage.m_uiDepartment, kMessage.m_uiCommand,
                                             static_cast<std::uint32_t>(kBody.size()),
                                             kBody.data()))
            << kMessage.m_uiDepartment << "/" << kMessage.m_uiCommand;
    }
    EXPECT_EQ(Costume().GetValue32(), 50u);
    EXPECT_TRUE(Posted().empty());
}

TEST_F(ItemAmountNotifierTest, BodiesShorterThanTheirFieldsAreRefusedWithATraceLine) {
    Wear(kCape, 50);
    const Bytes kBody = RepairedBody(77);
    const struct {
        std::uint32_t m_uiCommand;
        std::uint32_t m_uiLength;
        bool m_bNull;
        const char* m_pcTrace;
    } akCases[] = {
        {55, 3, false,
         "ItemAmountNotifier: the item message 12/55 of 3 bytes is shorter than 4 bytes; "
         "dropped.\n"},
        {55, 0, false, nullptr},
        {55, 4, true,
         "ItemAmountNotifier: the item message 12/55 of 0 bytes is shorter than 4 bytes; "
         "dropped.\n"},
        {54, 7, false,
         "ItemAmountNotifier: the item message 12/54 of 7 bytes is shorter than 8 bytes; "
         "dropped.\n"},
        {54, 4, false, nullptr},
        {54, 8, true, nullptr},
    };
    for (const auto& kCase : akCases) {
        Lines kTrace;
        DebugOutputSink kPrevious =
            SetDebugOutputSink([&](const char* pcText) { kTrace.push_back(pcText); });
        const bool bTaken = Notifier().OnNetMessage(12, kCase.m_uiCommand, kCase.m_uiLength,
                                                    kCase.m_bNull ? nullptr : kBody.data());
        SetDebugOutputSink(std::move(kPrevious));
        const std::string kName = std::to_string(kCase.m_uiCommand) + " of " +
                                  std::to_string(kCase.m_uiLength) + (kCase.m_bNull ? " null" : "");
        EXPECT_FALSE(bTaken) << kName;
        ASSERT_EQ(kTrace.size(), 1u) << kName;
        if (kCase.m_pcTrace != nullptr) {
            EXPECT_EQ(kTrace[0], kCase.m_pcTrace) << kName;
        }
    }
    EXPECT_EQ(Costume().GetValue32(), 50u);
    EXPECT_TRUE(Posted().empty());
}

TEST_F(ItemAmountNotifierTest, TheEventTreeDrivesItUntilItIsReleased) {
    Wear(kCape, 50);
    // A second Create keeps the notifier and takes the new listener.
    ItemAmountNotifier* pkNotifier = ItemAmountNotifier::Get();
    KtEventNode kListener;
    ItemAmountNotifier::Create(&kListener);
    EXPECT_EQ(ItemAmountNotifier::Get(), pkNotifier);
    EXPECT_EQ(pkNotifier->GetListener(), &kListener);

    // The tree's pass updates it; the tree's messages reach it.
    Costume().SetValue32(10);
    EventTreeNode::FrameUpdate(1.0f);
    EXPECT_EQ(Posted(), (Lines{Low(10), Share(10)}));
    const Bytes kBody = U32Body(5);
    EXPECT_TRUE(EventTreeNode::BroadcastNetMessageFromRoot(12, 55, 4, kBody.data()));
    EXPECT_EQ(Costume().GetValue32(), 5u);

    // Released, it is ended by the next pass and neither updated nor asked after it.
    ItemAmountNotifier::Release();
    EXPECT_EQ(ItemAmountNotifier::Get(), nullptr);
    EventTreeNode::FrameUpdate(2.0f);
    Posted().clear();
    Costume().SetValue32(3);
    EventTreeNode::FrameUpdate(3.0f);
    EXPECT_TRUE(Posted().empty());
    EXPECT_FALSE(EventTreeNode::BroadcastNetMessageFromRoot(12, 55, 4, kBody.data()));
    EXPECT_EQ(Costume().GetValue32(), 3u);
    ItemAmountNotifier::Release(); // nothing left to release

    // A new one starts from the start values.
    ItemAmountNotifier::Create(nullptr);
    ASSERT_NE(ItemAmountNotifier::Get(), nullptr);
    EXPECT_EQ(ItemAmountNotifier::Get()->GetLastAmount(), 0);
    EXPECT_EQ(ItemAmountNotifier::Get()->GetNoticeCount(), 0);
    EXPECT_EQ(ItemAmountNotifier::Get()->GetLastPercentage(), 0);
    EXPECT_FALSE(ItemAmountNotifier::Get()->IsRepeating());
    EXPECT_EQ(ItemAmountNotifier::Get()->GetListener(), nullptr);
}

// ---- The repair results ----

namespace {

using namespace inventory_test;
using namespace repairwin_test;

// The repair results over the repair window's test data, with the failed results' texts in the
// second table ("T" and the id, as the window's texts).
class ItemAmountNotifierRepairTest : public ItemRepairWinTest {
protected:
    void SetUp() override {
        ItemRepairWinTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        TableWriter kTexts(TextData2Holder::kVersion);
        for (const std::uint32_t uiId :
             {3002521135u, 4030752656u, 1842448087u, 492846737u, 3239760343u}) {
            const std::string kText = Text(uiId);
            TableRecord kRecord;
            kRecord.U32(uiId).Text("None", 32).Text("None", 32).Text(kText, kText.size() + 1);
            kTexts.AddRecord(kRecord);
        }
        const std::string kPath = m_kUiData->Folder().PathOf("RepairTexts2.brn");
        ASSERT_TRUE(kTexts.Write(kPath));
        ASSERT_TRUE(TextData2Holder::Load(kPath.c_str()));
        ItemAmountNotifier::Create(nullptr);
        ASSERT_NE(ItemAmountNotifier::Get(), nullptr);
    }

    void TearDown() override {
        g_kInventory.ClearAll();
        ItemAmountNotifier::Release();
        EventTreeNode::FrameUpdate(0.0f); // the finished notifier leaves the tree
        TextData2Holder::ReleaseInstance();
        ItemRepairWinTest::TearDown();
    }

    // Result
    //   The repair result through the notifier's message handling.
    static bool Result(const Bytes& kBody) {
        return ItemAmountNotifier::Get()->OnNetMessage(
            12, 54, static_cast<std::uint32_t>(kBody.size()), kBody.data());
    }
};

} // namespace

TEST_F(ItemAmountNotifierRepairTest, EveryAnswerResultResetsOrFinishes) {
    const struct {
        std::uint16_t m_usResult;
        std::vector<std::string> m_kTexts;
    } akCases[] = {
        {6784, {Text(ItemRepairWin::kFinishText)}},
        {6785, {Text(ItemRepairWin::kResetText), Text(3002521135)}},
        {6786, {Text(ItemRepairWin::kResetText), Text(4030752656)}},
        {6787, {Text(ItemRepairWin::kResetText), Text(3002521135)}},
        {6788, {Text(ItemRepairWin::kResetText), Text(3002521135)}},
        {6789, {Text(ItemRepairWin::kResetText)}},
        {6790, {Text(ItemRepairWin::kResetText), Text(1842448087)}},
        {6791, {Text(ItemRepairWin::kResetText), Text(ItemRepairWin::kFullText)}},
        {6792, {Text(ItemRepairWin::kResetText), Text(3239760343)}},
        {6793, {Text(ItemRepairWin::kResetText), "Failed (100%)"}},
        {6794, {Text(ItemRepairWin::kResetText)}},
        {6783, {Text(ItemRepairWin::kResetText)}},
        {0, {Text(ItemRepairWin::kResetText)}},
    };
    for (const auto& kCase : akCases) {
        const std::string kName = std::to_string(kCase.m_usResult);
        Prepare(kSwordSuit, 80);
        m_pkWin->OnCommand(ItemRepairWin::kRepairButton, 0);
        EXPECT_TRUE(Result(Answer(95, kSuitKey, kCase.m_usResult))) << kName;
        EXPECT_EQ(SystemMessages(), kCase.m_kTexts) << kName;
        ExpectReset(kName);
        EXPECT_EQ(SuitValue(), kCase.m_usResult == 6784 ? 95u : 80u) << kName;
    }
}

TEST_F(ItemAmountNotifierRepairTest, ARepairSetsTheAmountOfTheCostumeItsLocationNames) {
    // A costume worn over the weapon and one in the bag's last slot.
    const struct {
        std::uint32_t m_uiBag;
        std::uint32_t m_uiSlot;
    } akCases[] = {{8, Inventory::kWeaponCostumeSlot}, {9, 143}};
    for (const auto& kCase : akCases) {
        const std::string kName =
            std::to_string(kCase.m_uiBag) + "/" + std::to_string(kCase.m_uiSlot);
        Prepare(kSwordSuit, 80);
        NiRefPtr<Item> spCostume = InventoryTestData::Make(kBowSuit, {1});
        g_kInventory.SetItem(static_cast<std::uint8_t>(kCase.m_uiBag), spCostume, kCase.m_uiSlot);
        EXPECT_TRUE(Result(
            Answer(3, static_cast<std::uint16_t>(kCase.m_uiBag << 10 | kCase.m_uiSlot), 6784)))
            << kName;
        EXPECT_EQ(static_cast<Class26Item*>(static_cast<Item*>(spCostume))->GetValue32(), 3u)
            << kName;
        EXPECT_EQ(SystemMessages(), std::vector<std::string>{Text(ItemRepairWin::kFinishText)})
            << kName;
        EXPECT_FALSE(m_pkWin->IsShow()) << kName;
        g_kInventory.ClearAll();
    }
}

TEST_F(ItemAmountNotifierRepairTest, ADoneAnswerForAKeyWithoutACostumeChangesNothing) {
    Prepare(kSwordSuit, 80);
    m_pkWin->OnCommand(ItemRepairWin::kRepairButton, 0);
    g_kInventory.SetBagItem(InventoryTestData::Make(kRing), 3);
    // A ring, an empty bag slot, past the equipment, past the bag, past the slot field, another
    // bag, the top bag.
    for (const int iKey : {9 << 10 | 3, 9 << 10 | 4, 8 << 10 | 29, 9 << 10 | 144, 8 << 10 | 1023,
                           12 << 10 | 13, 63 << 10 | 13}) {
        const auto usKey = static_cast<std::uint16_t>(iKey);
        EXPECT_TRUE(Result(Answer(95, usKey, 6784))) << iKey;
    }
    EXPECT_TRUE(SystemMessages().empty());
    EXPECT_TRUE(m_kInventoryWin.m_kCalls.empty()) << "no window was reset";
    EXPECT_TRUE(m_pkWin->IsRequestSent());
    EXPECT_TRUE(m_pkWin->IsShow());
    EXPECT_EQ(SuitValue(), 80u);
}

TEST_F(ItemAmountNotifierRepairTest, AnAnswerShorterThanItsFieldsIsDroppedWithATraceLine) {
    Prepare(kSwordSuit, 80);
    m_pkWin->OnCommand(ItemRepairWin::kRepairButton, 0);
    std::vector<std::string> kTrace;
    DebugOutputSink kPrevious =
        SetDebugOutputSink([&](const char* pcText) { kTrace.push_back(pcText); });
    const Bytes kAnswer = Answer(95, kSuitKey, 6784);
    ItemAmountNotifier& kNotifier = *ItemAmountNotifier::Get();
    for (const std::uint32_t uiLength : {0u, 7u}) {
        EXPECT_FALSE(kNotifier.OnNetMessage(12, 54, uiLength, kAnswer.data())) << uiLength;
    }
    EXPECT_FALSE(kNotifier.OnNetMessage(12, 54, 8, nullptr));
    ASSERT_EQ(kTrace.size(), 3u);
    EXPECT_EQ(kTrace[1],
              "ItemAmountNotifier: the item message 12/54 of 7 bytes is shorter than 8 bytes; "
              "dropped.\n");
    EXPECT_TRUE(SystemMessages().empty());
    EXPECT_TRUE(m_pkWin->IsRequestSent());
    EXPECT_EQ(SuitValue(), 80u);

    // A longer answer is read from its start.
    Bytes kLong = kAnswer;
    kLong.push_back(0);
    EXPECT_TRUE(Result(kLong));
    SetDebugOutputSink(std::move(kPrevious));
    EXPECT_EQ(kTrace.size(), 3u);
    EXPECT_EQ(SuitValue(), 95u);
    ExpectReset("the longer answer");
}

TEST_F(ItemAmountNotifierRepairTest, WithoutARepairWindowTheAmountIsSetAndTheTextsPosted) {
    const struct {
        std::uint16_t m_usResult;
        std::vector<std::string> m_kTexts;
        std::uint32_t m_uiValue;
    } akCases[] = {
        {6784, {}, 95},
        {6786, {Text(4030752656)}, 80},
        {6789, {}, 80},
        {6793, {"Failed (100%)"}, 80},
    };
    ItemRepairWin::ReleaseGlobal();
    ASSERT_EQ(ItemRepairWin::GetGlobal(), nullptr);
    for (const auto& kCase : akCases) {
        const std::string kName = std::to_string(kCase.m_usResult);
        m_spSuit = InventoryTestData::Make(kSwordSuit, {80});
        g_kInventory.SetEquipItem(m_spSuit, Inventory::kWeaponCostumeSlot);
        SystemMessages().clear();
        EXPECT_TRUE(Result(Answer(95, kSuitKey, kCase.m_usResult))) << kName;
        EXPECT_EQ(SystemMessages(), kCase.m_kTexts) << kName;
        EXPECT_TRUE(m_kInventoryWin.m_kCalls.empty()) << kName;
        EXPECT_EQ(SuitValue(), kCase.m_uiValue) << kName;
    }
}
