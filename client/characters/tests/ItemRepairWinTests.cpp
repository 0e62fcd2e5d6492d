// The item repair window on the interface data the writer makes, with the test game's item
// tables: its layout and parts, the load failure, the request flow with a recording zone send
// (the room left, a full costume, a value above the maximum, a pending request, the question and
// both its answers), the value texts, the targets it refuses, and closing, with fake
// inventory-window hooks and a recording system-message line. The repair results (12/54) that
// reset the window are tested with the item amount notifier, which takes them.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "client/characters/Inventory.h"
#include "client/characters/ItemRepairWin.h"
#include "client/characters/tests/InventoryTestData.h"
#include "client/characters/tests/ItemRepairWinTestSupport.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinIconSlot.h"
#include "client/ui/KtWinText.h"
#include "platform/system/MessageBox.h"

namespace {

using namespace inventory_test;
using namespace repairwin_test;

// Searches the direct children only, not their children. FirstChildWin moves iIndex on itself,
// which is what ends the loop; children of another class cast to null and are passed over. Null
// means no button has the command.
KtWinBut* ButtonOf(const KtWin* pkWin, std::uint32_t uiCommand) {
    std::int32_t iIndex = 0;
    while (KtWin* pkChild = pkWin->FirstChildWin(iIndex)) {
        auto* pkButton = NiDynamicCast<KtWinBut>(pkChild);
        if (pkButton != nullptr && pkButton->GetCommandId() == uiCommand) {
            return pkButton;
        }
    }
    return nullptr;
}

} // namespace

TEST_F(ItemRepairWinTest, TheWindowIsBuiltFromItsLayout) {
    EXPECT_STREQ(m_pkWin->GetName(), "ItemRepairWin");
    EXPECT_FALSE(m_pkWin->IsShow()) << "a frame starts hidden";
    EXPECT_EQ(ItemRepairWin::GetGlobal(), m_pkWin);
    for (const std::uint32_t uiButton : {10u, 11u, 12u}) {
        EXPECT_NE(ButtonOf(m_pkWin, uiButton), nullptr) << uiButton;
    }
    KtWinBut* pkRepair = ButtonOf(m_pkWin, ItemRepairWin::kRepairButton);
    ASSERT_NE(pkRepair, nullptr);
    // The label is a child of the button, not of the frame, so the walk starts at index 0 of the
    // button's own children.
    std::int32_t iIndex = 0;
    auto* pkLabel = NiDynamicCast<KtWinText>(pkRepair->FirstChildWin(iIndex));
    ASSERT_NE(pkLabel, nullptr);
    EXPECT_EQ(std::string(pkLabel->GetText()), Text(ItemRepairWin::kRepairLabelText));
    EXPECT_NE(m_pkWin->GetAmountText(), nullptr);
    EXPECT_NE(m_pkWin->GetValueText(), nullptr);
    ASSERT_NE(m_pkWin->GetItemSlot(), nullptr);
    // The slot sits where the layout puts it, relative to the frame.
    EXPECT_EQ(m_pkWin->GetItemSlot()->GetX(), 17);
    EXPECT_EQ(m_pkWin->GetItemSlot()->GetY(), 41);
    // The fixture's TearDown calls this again, so releasing must also work when no global window
    // is left.
    ItemRepairWin::ReleaseGlobal();
    EXPECT_EQ(ItemRepairWin::GetGlobal(), nullptr);
}

TEST_F(ItemRepairWinTest, AMissingLayoutShowsItsFailureAndMakesNoWindow) {
    // SetUp has already built a window from this layout. Removing the file now makes only the
    // second CreateWin below fail.
    ASSERT_TRUE(
        std::filesystem::remove(m_kUiData->Folder().PathOf("ResMenu/Game/MyHomeRepairKit.nif")));
    std::vector<std::string> kBoxes;
    // The hook takes the place of a real box, which would wait for a click. It refers to the local
    // kBoxes, so the previous hook has to be back before the test returns; no ASSERT stands
    // between the two calls, as it could leave early.
    MessageBoxHook kPrevious = SetMessageBoxHook([&](HWND, LPCSTR pcText, LPCSTR pcCaption, UINT) {
        kBoxes.push_back(std::string(pcCaption) + ": " + pcText);
        return IDOK;
    });
    EXPECT_EQ(ItemRepairWin::CreateWin(nullptr), nullptr);
    SetMessageBoxHook(std::move(kPrevious));
    ASSERT_EQ(kBoxes.size(), 1u);
    EXPECT_EQ(kBoxes[0], "LoadFail: Game\\MyHomeRepairKit.nif load fail");
    EXPECT_EQ(ItemRepairWin::GetGlobal(), m_pkWin) << "the window made before stays";
}

TEST_F(ItemRepairWinTest, TheKitAndTheCostumeFillTheWindow) {
    Prepare(kSwordSuit, 80);
    EXPECT_EQ(m_pkWin->GetKitSlot(), kKitSlot);
    EXPECT_EQ(m_pkWin->GetKit(), g_kInventory.GetBagItem(kKitSlot));
    // The amount is the kit's 20, not the 5 that Prepare gives the item as its data.
    EXPECT_EQ(m_pkWin->GetKitAmount(), 20u);
    EXPECT_EQ(m_pkWin->GetTarget(), m_spSuit);
    EXPECT_EQ(m_pkWin->GetTargetKey(), kSuitKey);
    EXPECT_EQ(m_pkWin->GetCurrent(), 80u);
    EXPECT_EQ(m_pkWin->GetMaximum(), 100u);
    EXPECT_EQ(m_pkWin->GetItemSlot()->GetItem(), m_spSuit);
    EXPECT_STREQ(m_pkWin->GetAmountText()->GetText(), "20");
    EXPECT_STREQ(m_pkWin->GetValueText()->GetText(), "(80/100) (80%)");

    // The costume's slot is greyed when it becomes the target.
    m_pkWin->SetTarget(kSuitKey);
    // Prepare empties the log last, so just the call of this second SetTarget is left. Choosing
    // the same target again greys its slot and does not first ungrey it.
    EXPECT_EQ(m_kInventoryWin.m_kCalls,
              std::vector<std::string>{"grey " + std::to_string(kSuitKey) + " on"});
}

TEST_F(ItemRepairWinTest, TheShareOfTheMaximumIsTruncated) {
    // The share is current * 100 / maximum without its fraction: 2 of 3 is 66.67 and shows as 66%.
    // It is not capped, so 150 of 100 shows 150%, and a maximum of 0 gives 0% instead of a
    // division by zero.
    const struct {
        std::uint16_t m_usSuit;
        std::uint32_t m_uiCurrent;
        const char* m_pcText;
    } akCases[] = {
        {kBowSuit, 1, "(1/3) (33%)"},  {kBowSuit, 2, "(2/3) (66%)"},
        {kBowSuit, 3, "(3/3) (100%)"}, {kSwordSuit, 150, "(150/100) (150%)"},
        {kPlainSuit, 5, "(5/0) (0%)"}, // no value row: a maximum of 0
    };
    for (const auto& kCase : akCases) {
        Prepare(kCase.m_usSuit, kCase.m_uiCurrent);
        EXPECT_STREQ(m_pkWin->GetValueText()->GetText(), kCase.m_pcText) << kCase.m_pcText;
    }
}

TEST_F(ItemRepairWinTest, OnlyCostumesInTheEquipmentOrTheBagBecomeTargets) {
    // The same kind of costume goes into the bag and into storage 12, so the refusal of the
    // storage one can only come from where it lies. The ring is the opposite case: the right
    // place, the wrong item.
    g_kInventory.SetBagItem(InventoryTestData::Make(kRing), 3);
    g_kInventory.SetBagItem(InventoryTestData::Make(kBowSuit, {2}), 4);
    g_kInventory.SetItem(Inventory::kTypeStore12, InventoryTestData::Make(kBowSuit, {2}), 0);
    // A key holds the store above the low ten bits and the slot within them: bag slot 4 is 9 *
    // 1024 + 4 = 9220.
    const struct {
        std::uint16_t m_usKey;
        bool m_bTaken;
    } akCases[] = {
        {9 << 10 | 4, true},    // a costume in the bag
        {9 << 10 | 3, false},   // a ring
        {9 << 10 | 5, false},   // an empty slot
        {12 << 10 | 0, false},  // storage 12 is neither
        {8 << 10 | 200, false}, // past the equipment
    };
    for (const auto& kCase : akCases) {
        m_kInventoryWin.m_kCalls.clear();
        m_pkWin->SetTarget(kCase.m_usKey);
        // The costume of the first case is still the target when the ring is tried, so a refused
        // key must drop the earlier target, not just leave it in place.
        EXPECT_EQ(m_pkWin->GetTarget() != nullptr, kCase.m_bTaken) << kCase.m_usKey;
        EXPECT_EQ(m_kInventoryWin.m_kCalls.size(), kCase.m_bTaken ? 1u : 0u) << kCase.m_usKey;
        // The key is kept even when refused, so GetTargetKey alone does not tell that there is a
        // target; GetTarget does.
        EXPECT_EQ(m_pkWin->GetTargetKey(), kCase.m_usKey);
    }
    // A kit slot past the bag leaves no kit.
    m_pkWin->SetKit(144);
    EXPECT_EQ(m_pkWin->GetKit(), nullptr);
}

TEST_F(ItemRepairWinTest, TheRepairButtonSendsAsksOrTellsByTheRoomLeft) {
    // The kit's amount is weighed against the room left. 80 + 20 = 100 just fits and is sent at
    // once; 80 + 30 = 110 overfills and asks first. A value equal to the maximum is told to be
    // full, which covers 0 of 0 too, while 101 of 100 asks.
    const struct {
        const char* m_pcName;
        std::uint16_t m_usSuit;
        std::uint32_t m_uiCurrent;
        std::uint16_t m_usKit;
        bool m_bSent;
        bool m_bQuestion;
        std::vector<std::string> m_kTexts;
    } akCases[] = {
        {"80 of 100, a kit of 20", kSwordSuit, 80, kKit20, true, false, {}},
        // The question is answered with its second button, which resets the window.
        {"80 of 100, a kit of 30",
         kSwordSuit,
         80,
         kKit30,
         false,
         true,
         {Text(ItemRepairWin::kResetText)}},
        {"100 of 100", kSwordSuit, 100, kKit20, false, false, {Text(ItemRepairWin::kFullText)}},
        {"above the maximum",
         kSwordSuit,
         101,
         kKit20,
         false,
         true,
         {Text(ItemRepairWin::kResetText)}},
        {"0 of a maximum of 0",
         kPlainSuit,
         0,
         kKit20,
         false,
         false,
         {Text(ItemRepairWin::kFullText)}},
    };
    for (const auto& kCase : akCases) {
        // Prepare empties the window calls and the system messages but not the sends, so those are
        // emptied here for each case.
        m_kSent.clear();
        m_kSentBodies.clear();
        Prepare(kCase.m_usSuit, kCase.m_uiCurrent, kCase.m_usKit);
        m_pkWin->OnCommand(ItemRepairWin::kRepairButton, 0);
        EXPECT_EQ(!m_kSent.empty(), kCase.m_bSent) << kCase.m_pcName;
        EXPECT_EQ(m_pkWin->IsRequestSent(), kCase.m_bSent) << kCase.m_pcName;
        if (kCase.m_bSent) {
            EXPECT_EQ(m_kSent, std::vector<std::string>{"12/53"}) << kCase.m_pcName;
            // The body is three bytes: the kit's bag slot, without its store, then the target's
            // key with the low byte first.
            EXPECT_EQ(m_kSentBodies[0], (Bytes{kKitSlot, kSuitKey & 0xFF, kSuitKey >> 8}))
                << kCase.m_pcName;
        }
        KtMsgBoxWin* pkQuestion = Question();
        EXPECT_EQ(pkQuestion != nullptr, kCase.m_bQuestion) << kCase.m_pcName;
        if (pkQuestion != nullptr) {
            EXPECT_EQ(pkQuestion->GetKind(), 2);
            EXPECT_EQ(std::string(pkQuestion->GetLine(0)->GetText()),
                      Text(ItemRepairWin::kOverfillQuestion));
            EXPECT_EQ(m_pkWin->GetQuestion(), pkQuestion);
            // The answer takes effect when the posted messages are dispatched. Without that step
            // the reset and its text would not be there for the check below.
            pkQuestion->Answer1();
            Manager().DispatchPostedMessages();
        }
        EXPECT_EQ(SystemMessages(), kCase.m_kTexts) << kCase.m_pcName;
        // Ends the pending request of a sent case, so that it cannot hold up the next one.
        m_pkWin->Reset();
    }
}

TEST_F(ItemRepairWinTest, ASecondPressBeforeTheAnswerOnlyTellsThatOneIsPending) {
    // With 80 of 100 and the default kit of 20 there is no question, so the first press sends
    // straight away and the second meets the pending request.
    Prepare(kSwordSuit, 80);
    m_pkWin->OnCommand(ItemRepairWin::kRepairButton, 0);
    m_pkWin->OnCommand(ItemRepairWin::kRepairButton, 0);
    EXPECT_EQ(m_kSent.size(), 1u);
    EXPECT_EQ(SystemMessages(), std::vector<std::string>{Text(ItemRepairWin::kPendingText)});
}

TEST_F(ItemRepairWinTest, TheQuestionsAnswersSendOrReset) {
    // The first button sends as the repair button does, and the request is pending after.
    Prepare(kSwordSuit, 80, kKit30);
    // 80 + 30 goes past 100, so the request opens the question and nothing is sent until it is
    // answered.
    m_pkWin->RequestRepair();
    ASSERT_NE(Question(), nullptr);
    Question()->Answer0();
    Manager().DispatchPostedMessages();
    EXPECT_EQ(Question(), nullptr);
    EXPECT_EQ(m_kSent, std::vector<std::string>{"12/53"});
    EXPECT_TRUE(m_pkWin->IsRequestSent());
    EXPECT_TRUE(m_pkWin->IsShow());
    // The kit would still overfill, but the pending request is told, and no second send goes out.
    m_pkWin->RequestRepair();
    EXPECT_EQ(m_kSent.size(), 1u);
    EXPECT_EQ(SystemMessages(), std::vector<std::string>{Text(ItemRepairWin::kPendingText)});

    // The second button resets the window.
    m_kSent.clear();
    // Prepare resets the window first, which ends the request left pending above; otherwise
    // RequestRepair would tell of that one and no question would open.
    Prepare(kSwordSuit, 80, kKit30);
    m_pkWin->RequestRepair();
    ASSERT_NE(Question(), nullptr);
    Question()->Answer1();
    Manager().DispatchPostedMessages();
    EXPECT_TRUE(m_kSent.empty());
    // Compares the whole log in order, which works because Prepare emptied it after its own reset:
    // the mode, the cursor, both slots ungreyed, then the inventory window hidden.
    ExpectReset("the second button");
    EXPECT_EQ(SystemMessages(), std::vector<std::string>{Text(ItemRepairWin::kResetText)});
}

TEST_F(ItemRepairWinTest, ClosingResetsOnlyWithAnInventoryWindow) {
    for (const std::int32_t iButton : {ItemRepairWin::kCloseButton, ItemRepairWin::kCancelButton}) {
        Prepare(kSwordSuit, 80);
        // Without an inventory window the press does nothing at all: no hook is called and the
        // repair window stays open with its kit and target.
        m_kInventoryWin.m_bExists = false;
        m_pkWin->OnCommand(static_cast<KtWinMsgParam>(iButton), 0);
        EXPECT_TRUE(m_kInventoryWin.m_kCalls.empty()) << iButton;
        EXPECT_TRUE(m_pkWin->IsShow()) << iButton;

        // The same prepared window is pressed again, so the reset checked next comes from the
        // second press. The single reset text shows that the first press told nothing.
        m_kInventoryWin.m_bExists = true;
        m_kInventoryWin.m_bShown = true;
        m_pkWin->OnCommand(static_cast<KtWinMsgParam>(iButton), 0);
        ExpectReset(std::to_string(iButton));
        EXPECT_EQ(SystemMessages(), std::vector<std::string>{Text(ItemRepairWin::kResetText)});
    }
    // An inventory window that is not shown is not hidden again.
    Prepare(kSwordSuit, 80);
    // Has to follow Prepare, which marks the inventory window as shown.
    m_kInventoryWin.m_bShown = false;
    m_pkWin->Close();
    // A full reset logs five calls; without "hide" four are left.
    EXPECT_EQ(m_kInventoryWin.m_kCalls.size(), 4u);
}
