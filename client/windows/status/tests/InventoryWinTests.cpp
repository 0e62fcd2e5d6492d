// The inventory window on the interface data the writer makes ("Game\ChrInv.nif"): the nodes it
// cannot do without, the equipment and bag buttons, the pages and their tabs, hiding, the slot
// operations, the money, the number dialog's answers and MiniMon.

#include "client/windows/status/InventoryWin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/characters/Inventory.h"
#include "client/characters/InventoryWinHooks.h"
#include "client/characters/Item.h"
#include "client/characters/PlayerData.h"
#include "client/characters/SystemMessageHook.h"
#include "client/services/ChargedEffectHooks.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/DisplayText.h"
#include "client/services/Fonts.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayoutFactory.h"
#include "client/services/KtWinAccess.h"
#include "client/services/ZoneSend.h"
#include "client/ui/DragPayload.h"
#include "client/ui/KtUiLayoutFactory.h"
#include "client/ui/KtUiWinAccess.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/tests/MsgBoxTestSupport.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "client/windows/status/InvWin.h"
#include "client/windows/status/LotInputWin.h"
#include "client/windows/status/StatusWinHooks.h"
#include "client/windows/status/tests/ItemWinTestSupport.h"
#include "platform/system/LittleEndian.h"
#include "tools/uilayout/ChrInvLayout.h"
#include "tools/uilayout/UiLayoutWriter.h"

namespace {

using itemwintest::Bytes;
using itemwintest::Posted;
using itemwintest::RecordSystemLine;
using itemwintest::Sent;
using itemwintest::SystemLines;

// The framework messages the window posts.
class RecordingHooks : public StatusWinHooks {
public:
    void PostFrameWorkMessage(std::uint32_t uiMessage, std::uint32_t uiA,
                              std::uint32_t uiB) override {
        // Arguments are kept in the order they arrived, so a test can compare the whole list and
        // thereby also catch a message posted twice or one too many.
        m_kPosted.push_back({uiMessage, uiA, uiB});
    }
    std::vector<Posted> m_kPosted;
};

// Lives outside the fixture because ChargedValue captures nothing and has no other way to reach
// it. SetUp puts it back to 0, so a count left by one test does not open pages in the next.
std::int32_t g_iBagExtensions = 0;
std::int32_t ChargedValue(std::uint32_t uiKind) {
    // Kinds other than 2 answer 0, so the extension count is the one charged effect these tests
    // can vary.
    return uiKind == 2 ? g_iBagExtensions : 0;
}

constexpr int kTextSlots[] = {1, 2, 7};

// Str
//   A text as a string, null as empty.
std::string Str(const char* pcText) {
    // Building a std::string from a null pointer is undefined, so a widget or table that gives
    // null is compared as an empty text instead.
    return pcText != nullptr ? pcText : "";
}

// Replaces the process-wide hooks, layout factory, window access and fonts with recording or
// sample ones, keeping each previous value so TearDown can put it back. Tests build their window
// with Make, drive it through OnCommand, Update or the manager, then compare m_kSent,
// m_kHooks.m_kPosted and SystemLines() with exact lists.
class InventoryWinTest : public wmtest::WindowManagerTest {
protected:
    void SetUp() override {
        wmtest::WindowManagerTest::SetUp();
        // Created here and not as a plain member, so that the data scope starts after the base
        // SetUp and can be ended in TearDown before the base one. The fonts below come from it,
        // hence the readiness check first.
        m_kData.emplace();
        ASSERT_TRUE(m_kData->IsReady());
        // The title, money and MiniMon texts use font slots 7, 2 and 1: the box font shows them.
        for (int iSlot : kTextSlots) {
            GetFontState().aspFonts[iSlot] = static_cast<KtSlotFont*>(m_kData->Font());
        }
        m_pkPreviousFactory = SetLayoutFactory(&m_kFactory);
        m_pkPreviousAccess = SetWinAccess(&KtUiWinAccess::Instance());
        m_pkPreviousHooks = SetStatusWinHooks(&m_kHooks);
        m_pfnPreviousLine = SetSystemMessageHook(RecordSystemLine);
        m_pfnPreviousCharged = SetChargedEffectValueHook(ChargedValue);
        g_iBagExtensions = 0;
        SystemLines().clear();
        // The body is copied into a vector because the sender's buffer need not outlive the call.
        // The lambda holds this, so it has to be taken out again before the fixture is destroyed.
        m_kSendBefore = SetZoneSendHook([this](std::uint16_t usDepartment, std::uint16_t usCommand,
                                               const void* pvBody, std::uint32_t uiLength) {
            const auto* pucBody = static_cast<const std::uint8_t*>(pvBody);
            m_kSent.push_back(
                {usDepartment, usCommand, std::vector<std::uint8_t>(pucBody, pucBody + uiLength)});
        });
        // A global that the tests write directly. The hiding test relies on starting from 0, since
        // mode 7 makes hiding post a message.
        InventoryMode = 0;
    }

    void TearDown() override {
        // Goes first, so that windows are torn down while the hooks, access, factory and fonts
        // they were made with are still in place.
        Manager().Shutdown();
        SetZoneSendHook(std::move(m_kSendBefore));
        SetChargedEffectValueHook(m_pfnPreviousCharged);
        SetSystemMessageHook(m_pfnPreviousLine);
        SetStatusWinHooks(m_pkPreviousHooks);
        SetWinAccess(m_pkPreviousAccess);
        SetLayoutFactory(m_pkPreviousFactory);
        InventoryMode = 0;
        for (int iSlot : kTextSlots) {
            // The slots hold plain pointers to the data scope's font, so they are emptied before
            // the scope is reset below.
            GetFontState().aspFonts[iSlot] = nullptr;
        }
        m_kData.reset();
        wmtest::WindowManagerTest::TearDown();
    }

    // Reports a failed creation with EXPECT, since gtest's ASSERT macros cannot be used in a
    // function that returns a value. Callers therefore repeat the null check with ASSERT before
    // they use the window.
    InventoryWin* Make() {
        InventoryWin* pkWin = CreateInventoryWin(nullptr);
        EXPECT_NE(pkWin, nullptr);
        return pkWin;
    }

    // WriteWithout
    //   The inventory layout without the named node over the sample's.
    void WriteWithout(const char* pcNode) {
        // The list starts from the full ChrInvNodes() on every call, so removals do not add up:
        // writing without "WinTitle" brings "Frame" back. A name that matches no node would write
        // the complete layout.
        std::vector<UiLayoutNode> kNodes;
        for (const UiLayoutNode& kNode : ChrInvNodes()) {
            if (std::string(kNode.name) != pcNode) {
                kNodes.push_back(kNode);
            }
        }
        std::string kError;
        // Has to run before the window is created, as the changed file takes effect on the next
        // CreateInventoryWin. A failed ASSERT here leaves only this helper, not the calling test.
        ASSERT_TRUE(WriteUiLayout(m_kData->Folder().Path(), kChrInvLayoutFile, "ChrInv",
                                  kNodes.data(), kNodes.size(), kError))
            << kError;
    }

    std::optional<MsgBoxDataScope> m_kData;
    // Installed by address in SetUp, so the previous factory must be back before this member is
    // destroyed.
    KtUiLayoutFactory m_kFactory;
    KtLayoutFactory* m_pkPreviousFactory = nullptr;
    KtWinAccess* m_pkPreviousAccess = nullptr;
    RecordingHooks m_kHooks;
    StatusWinHooks* m_pkPreviousHooks = nullptr;
    SystemMessageHook m_pfnPreviousLine = nullptr;
    ChargedEffectValueHook m_pfnPreviousCharged = nullptr;
    ZoneSendHook m_kSendBefore;
    std::vector<Sent> m_kSent;
};

TEST_F(InventoryWinTest, CreateFailsWithoutItsLayoutOrItsFrameOrTitle) {
    for (const char* pcNode : {"Frame", "WinTitle"}) {
        SCOPED_TRACE(pcNode);
        WriteWithout(pcNode);
        EXPECT_EQ(CreateInventoryWin(nullptr), nullptr);
    }
    // Nodes that are not required may be missing.
    WriteWithout("Panel02");
    EXPECT_NE(CreateInventoryWin(nullptr), nullptr);
}

TEST_F(InventoryWinTest, EquipmentSlotsWithoutButtonsAndBagButtonsOnePixelInside) {
    InventoryWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    for (std::uint32_t uiEquip : {0u, 3u, 4u, 5u, 14u}) {
        EXPECT_EQ(pkWin->GetEquipButton(uiEquip), nullptr) << uiEquip;
    }
    std::uint32_t uiButtons = 0;
    for (std::uint32_t ui = 0; ui < InventoryWin::kEquipSlots; ui++) {
        if (InvWin* pkSlot = pkWin->GetEquipButton(ui)) {
            uiButtons++;
            EXPECT_EQ(pkSlot->GetSlotIndex(), ui);
            EXPECT_EQ(pkSlot->GetStorageType(), InvWin::kEquipStorage);
            EXPECT_TRUE(pkSlot->IsActive());
        }
    }
    // The total complements the list of null slots above: a button missing at some other index
    // would pass the loop unnoticed but lower this count.
    EXPECT_EQ(uiButtons, 24u);

    // Bag slot n lies one pixel inside node n % 24 + 1, whatever its page.
    const UiLayoutNode* pkFrame = FindChrInvNode("Frame");
    ASSERT_NE(pkFrame, nullptr);
    // The slots are the first and last of page 0, the first of page 1, the last of page 2 and the
    // last of the bag, where an error in the page arithmetic would show.
    for (std::uint32_t uiSlot : {0u, 23u, 24u, 71u, 143u}) {
        SCOPED_TRACE(uiSlot);
        InvWin* pkSlot = pkWin->GetSlotButton(uiSlot);
        ASSERT_NE(pkSlot, nullptr);
        EXPECT_EQ(pkSlot->GetSlotIndex(), uiSlot);
        EXPECT_EQ(pkSlot->GetStorageType(), InvWin::kBagStorage);
        // Node numbers are padded to three digits and start at 1. Slot 0 gives "InvItemSlot001";
        // slot 71 gives 71 % 24 + 1 = 24, so "InvItemSlot024", the same node as slots 23 and 143.
        const std::string kNode = "InvItemSlot" + std::string(uiSlot % 24 + 1 < 10 ? "00" : "0") +
                                  std::to_string(uiSlot % 24 + 1);
        const UiLayoutNode* pkNode = FindChrInvNode(kNode.c_str());
        ASSERT_NE(pkNode, nullptr);
        ASSERT_NE(pkSlot->GetParentWin(), nullptr);
        // Layout rectangles share one origin with the frame, while a button's position is relative
        // to its parent, so the frame's corner is subtracted before the one pixel inset is added.
        EXPECT_EQ(pkSlot->GetX(), pkNode->rect.x - pkFrame->rect.x + 1);
        EXPECT_EQ(pkSlot->GetY(), pkNode->rect.y - pkFrame->rect.y + 1);
    }
    EXPECT_EQ(pkWin->GetSlotButton(144), nullptr);
}

TEST_F(InventoryWinTest, SelectingAPageActivatesItsTwentyFourButtonsOnly) {
    InventoryWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    for (std::uint32_t uiPage : {0u, 3u, 5u}) {
        SCOPED_TRACE(uiPage);
        pkWin->SelectBagPage(uiPage);
        EXPECT_EQ(pkWin->GetPageBase(), uiPage * 24);
        for (std::uint32_t ui = 0; ui < InventoryWin::kBagSlots; ui++) {
            // Active is tested and not shown, because the button of an empty slot can be hidden
            // while its page is selected. For page 3 the active buttons are 72 to 95.
            EXPECT_EQ(pkWin->GetSlotButton(ui)->IsActive(), ui / 24 == uiPage) << ui;
        }
        for (std::uint32_t uiOn = 0; uiOn < InventoryWin::kPageCount; uiOn++) {
            EXPECT_EQ(pkWin->GetPageOnImage(uiOn)->IsShow(), uiOn == uiPage) << uiOn;
        }
    }
    // Another page number changes nothing.
    pkWin->SelectBagPage(6);
    EXPECT_EQ(pkWin->GetPageBase(), 5u * 24);
    // The tab commands select pages.
    pkWin->OnCommand(InventoryWin::kFirstTabCommand + 1, 0);
    EXPECT_EQ(pkWin->GetPageBase(), 24u);
}

TEST_F(InventoryWinTest, LockedPagesShowTheirDisabledLookAndTooltips) {
    InventoryWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    struct Case {
        std::int32_t m_iExtensions;
        std::uint32_t m_uiPage;
        std::uint32_t m_auiTexts[6];
    };
    // Each row gives the extension count, the selected page and the tooltip expected on each of
    // the six tabs. The selected tab has its own text, and that text differs between the first two
    // pages and the later ones.
    const Case akCases[] = {
        {0, 0, {927110286, 3673745733, 3656728652, 3656728652, 3656728652, 3656728652}},
        {0, 1, {3673745733, 927110286, 3656728652, 3656728652, 3656728652, 3656728652}},
        {2, 2, {3673745733, 3673745733, 676560778, 3605658160, 3656728652, 3656728652}},
        {9, 5, {3673745733, 3673745733, 3605658160, 3605658160, 3605658160, 676560778}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_iExtensions);
        g_iBagExtensions = kCase.m_iExtensions;
        pkWin->SelectBagPage(kCase.m_uiPage);
        pkWin->Update(0.0f);
        for (std::uint32_t uiPage = 0; uiPage < InventoryWin::kPageCount; uiPage++) {
            // Two pages are open without extensions and each extension opens one more. With 0,
            // pages 2 to 5 are locked; with 2, pages 4 and 5; with 9 the limit is 11, beyond the
            // last page, so none is.
            const bool bLocked = static_cast<std::int32_t>(uiPage) >= 2 + kCase.m_iExtensions;
            EXPECT_EQ(pkWin->GetPageDisImage(uiPage)->IsShow(), bLocked) << uiPage;
            EXPECT_EQ(Str(pkWin->GetPageTab(uiPage)->GetToolTipText()),
                      Str(GetTextData(kCase.m_auiTexts[uiPage])))
                << uiPage;
            // A locked tab only changes its look and tooltip; the control itself stays enabled.
            EXPECT_TRUE(pkWin->GetPageTab(uiPage)->IsEnable());
        }
    }
}

TEST_F(InventoryWinTest, HidingKeepsTheBagPageAndLeavesTheSidePages) {
    InventoryWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    Manager().ShowWindow(pkWin);
    pkWin->SelectBagPage(3);
    Manager().HideWindow(pkWin);
    EXPECT_EQ(pkWin->GetPageBase(), 72u);
    EXPECT_TRUE(pkWin->GetSlotButton(72)->IsActive());
    // InventoryMode is still 0 here, so hiding has no targeting to cancel and posts nothing.
    EXPECT_TRUE(m_kHooks.m_kPosted.empty());

    // From the charged page the last bag page comes back.
    Manager().ShowWindow(pkWin);
    pkWin->OnCommand(InventoryWin::kChargedTabCommand, 0);
    // Opening the charged page switches off the bag buttons, page 3's included, though the window
    // still remembers that page for the hide below.
    EXPECT_FALSE(pkWin->GetSlotButton(72)->IsActive());
    EXPECT_TRUE(pkWin->GetChargedOnImage()->IsShow());
    Manager().HideWindow(pkWin);
    EXPECT_TRUE(pkWin->GetSlotButton(72)->IsActive());
    EXPECT_FALSE(pkWin->GetChargedOnImage()->IsShow());

    // In mode 7 hiding cancels the item targeting.
    Manager().ShowWindow(pkWin);
    InventoryMode = 7;
    Manager().HideWindow(pkWin);
    // Comparing the whole list also shows that the two earlier hides, done in mode 0, added no
    // message.
    EXPECT_EQ(m_kHooks.m_kPosted,
              (std::vector<Posted>{{InventoryWin::kCancelTargetMessage, 0, 0}}));
}

TEST_F(InventoryWinTest, TheSidePagesAskForTheirFirstPage) {
    InventoryWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    pkWin->OnCommand(InventoryWin::kChargedTabCommand, 0);
    pkWin->OnCommand(InventoryWin::kCompensationTabCommand, 0);
    // Each tab sends one request to department 12 as it opens, with a two-byte body of zeros for
    // the first page. The commands differ: 32 for the charged page, 44 for the compensation page.
    EXPECT_EQ(m_kSent, (std::vector<Sent>{{12, 32, {0, 0}}, {12, 44, {0, 0}}}));
    EXPECT_TRUE(pkWin->GetCompensationOnImage()->IsShow());
    EXPECT_FALSE(pkWin->GetChargedOnImage()->IsShow());
}

TEST_F(InventoryWinTest, SetSlotItemTakesOnlyItsStoragesAndIndices) {
    InventoryWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    // Storage 9 is the bag, with 143 as its last index; 8 is the equipment. The result says
    // whether the storage and index belong to this window, not whether a button changed, and a
    // null item is accepted.
    EXPECT_TRUE(pkWin->SetSlotItem(9, nullptr, 143));
    EXPECT_FALSE(pkWin->SetSlotItem(9, nullptr, 144));
    // Equipment slot 3 has no button: handled, nothing changed.
    EXPECT_TRUE(pkWin->SetSlotItem(8, nullptr, 3));
    EXPECT_EQ(pkWin->GetEquipButton(3), nullptr);
    EXPECT_TRUE(pkWin->SetSlotItem(8, nullptr, 29));
    EXPECT_TRUE(pkWin->SetSlotItem(2, nullptr, 23));
    EXPECT_FALSE(pkWin->SetSlotItem(6, nullptr, 0));
}

TEST_F(InventoryWinTest, TheNumberDialogsAnswersSendTheirRequestsUnlessCancelled) {
    InventoryWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    // A value of 0 is the cancelled answer: none of these commands may send a request or leave a
    // drag object behind.
    for (std::uint32_t uiCommand : {16u, 17u, 18u, 19u}) {
        pkWin->OnCommand(uiCommand, 0);
    }
    EXPECT_TRUE(m_kSent.empty());
    EXPECT_EQ(g_pkDragObject, nullptr);

    // A key joins the storage number, shifted left by ten bits, with the slot: 9 * 1024 = 0x2400,
    // so this is bag slot 7.
    g_usPendingSourceKey = 0x2400 | 7;
    pkWin->OnCommand(InventoryWin::kSaleCountCommand, 3);
    pkWin->OnCommand(InventoryWin::kPurchaseCountCommand, 0x01020304);
    // The sale carries the slot from the pending key in one byte, then the count as four
    // little-endian bytes. The purchase carries two zero bytes here, then 0x01020304 lowest byte
    // first.
    EXPECT_EQ(m_kSent, (std::vector<Sent>{{12, 6, {7, 3, 0, 0, 0}}, {12, 3, {0, 0, 4, 3, 2, 1}}}));
}

TEST_F(InventoryWinTest, MoneyIsShownInItsFourUnits) {
    InventoryWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    PlayerData::Get().SetMoney(1234567891011LL);
    pkWin->Update(0.0f);
    // Lowest unit first: the amount splits from the right into three, three and two digits, and
    // the rest stays whole. So 1234567891011 gives 011, 891, 67 and 12345, and the first is
    // written without its leading zero.
    const char* apcUnits[] = {"11", "891", "67", "12345"};
    for (std::uint32_t uiUnit = 0; uiUnit < InventoryWin::kMoneyUnits; uiUnit++) {
        ASSERT_NE(pkWin->GetMoneyText(uiUnit), nullptr);
        EXPECT_STREQ(pkWin->GetMoneyText(uiUnit)->GetText(), apcUnits[uiUnit]) << uiUnit;
    }
    // PlayerData is shared by the whole process, so the amount is cleared for the tests that
    // follow.
    PlayerData::Get().SetMoney(0);
}

TEST_F(InventoryWinTest, MiniMonLabelsAndMessagesFollowUsability) {
    InventoryWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    ASSERT_NE(pkWin->GetMiniMonButton(), nullptr);
    EXPECT_FALSE(pkWin->GetMiniMonButton()->IsShow());
    struct Case {
        bool m_bUsable, m_bOn;
        std::uint32_t m_uiLabel, m_uiMessage;
        bool m_bStateAfter;
    };
    // Turning it on while unusable is refused: the state stays off, the label is the same as in
    // the off row, and the message is one of its own. The rows run on one window, so each starts
    // from the state the previous one left.
    const Case akCases[] = {
        {false, true, 1874639786, 3438860748, false},
        {true, true, 1874621874, 3422149068, true},
        {true, false, 1874639786, 3287931154, false},
    };
    for (const Case& kCase : akCases) {
        SystemLines().clear();
        pkWin->SetMiniMonUsable(kCase.m_bUsable);
        pkWin->SetMiniMonState(kCase.m_bOn, true);
        EXPECT_EQ(Str(pkWin->GetMiniMonLabel()->GetText()), Str(GetTextData2(kCase.m_uiLabel)));
        EXPECT_EQ(SystemLines(), std::vector<std::string>{GetTextData2(kCase.m_uiMessage)});
        EXPECT_EQ(pkWin->GetMiniMonState(), kCase.m_bStateAfter);
    }
    // A click asks the framework for the other state, or says it cannot.
    pkWin->SetMiniMonUsable(true);
    pkWin->OnCommand(InventoryWin::kMiniMonCommand, 0);
    // The last row left the state off, so the click asks for 1. This checks the request alone; the
    // window's own state is not looked at.
    EXPECT_EQ(m_kHooks.m_kPosted, (std::vector<Posted>{{InventoryWin::kMiniMonMessage, 1, 0}}));
    pkWin->SetMiniMonUsable(false);
    SystemLines().clear();
    pkWin->OnCommand(InventoryWin::kMiniMonCommand, 0);
    EXPECT_EQ(SystemLines(), std::vector<std::string>{GetTextData2(3438860748)});

    pkWin->SetMiniMonVisible(true);
    pkWin->ApplyMiniMonVisibility();
    EXPECT_TRUE(pkWin->GetMiniMonButton()->IsShow());
    // The button remains enabled although the line above the click made MiniMon unusable, which is
    // what lets a click answer with the message.
    EXPECT_TRUE(pkWin->GetMiniMonButton()->IsEnable());
}

TEST_F(InventoryWinTest, AnEmptySlotOfTheShownPageTakesADropThoughItsButtonIsHidden) {
    // The item table is loaded before CreateById needs it for the coupon, and is released at the
    // end of the test after the bag is emptied.
    ASSERT_TRUE(ItemInfoHolder::Load(JoinPath(GetDataDir(), "ItemInfo.brn")));
    Item* pkCoupon = Item::CreateById(5001);
    ASSERT_NE(pkCoupon, nullptr);
    g_kInventory.SetBagItem(pkCoupon, 0);
    // Gives up the reference from creation. The raw pointer put in the payload below then relies
    // on the bag holding the item until ClearBag.
    pkCoupon->DecRefCount();
    InventoryWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    ASSERT_TRUE(Manager().ShowWindow(pkWin));
    pkWin->ResetPages();
    pkWin->Update(0.0f);

    DragPayload kPayload;
    kPayload.m_uiSourceKind = DRAG_SOURCE_BAG;
    kPayload.m_uiSourceIndex = 0;
    kPayload.m_pkItem = pkCoupon;
    kPayload.m_uiCount = 3;
    DragHolder kHolder{&kPayload, pkWin, 3, KT_DRAG_RECORD_ITEM};
    // Slot 5 of page 0 is empty: its button is hidden, and takes the drop.
    InvWin* pkEmpty = pkWin->GetSlotButton(5);
    EXPECT_FALSE(pkEmpty->IsShow());
    KtWinRect kRect;
    pkEmpty->GetScreenRect(kRect);
    EXPECT_TRUE(pkWin->ProcessDrop(&kHolder, kRect.m_iLeft + 4, kRect.m_iTop + 4));
    // The body is two little-endian keys, source then target: 0x2400 is bag slot 0 and 0x2405 is
    // bag slot 5. The dragged count of 3 is not sent.
    EXPECT_EQ(m_kSent, (std::vector<Sent>{{12, 11, {0x00, 0x24, 0x05, 0x24}}}));

    // On page 1 the same place is slot 29; slot 5's button takes nothing then.
    m_kSent.clear();
    pkWin->SelectBagPage(1);
    // The rectangle measured on page 0 is reused, since slots 5 and 29 share a node. The target
    // becomes 24 + 5 = 29, or 0x1D, so the selected page decides which of the overlapping buttons
    // answers.
    EXPECT_TRUE(pkWin->ProcessDrop(&kHolder, kRect.m_iLeft + 4, kRect.m_iTop + 4));
    EXPECT_EQ(m_kSent, (std::vector<Sent>{{12, 11, {0x00, 0x24, 0x1D, 0x24}}}));
    g_kInventory.ClearBag();
    ItemInfoHolder::ReleaseInstance();
}

TEST_F(InventoryWinTest, TheCountMoveAnswerEmptiesTheNumberDialog) {
    // The dialog's value is all the answer touches: one without its controls serves.
    NiRefPtr<LotInputWin> spDialog = new LotInputWin;
    LotInputWin* pkDialog = spDialog;
    SetNumberDialog(pkDialog);
    struct Case {
        std::vector<std::uint8_t> m_kBody;
        bool m_bTaken;
        std::vector<std::string> m_kLines;
    };
    // An answer needs at least two bytes, read as a code. A zero code writes no line and the extra
    // byte after it is tolerated; the code 47 04 writes one line. Shorter bodies are refused.
    const Case akCases[] = {
        {{0x47, 0x04}, true, {Str(GetTextData2(372273015))}},
        {{0x00, 0x00, 0x09}, true, {}},
        {{0x47}, false, {}},
        {{}, false, {}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_kBody.size());
        SystemLines().clear();
        // Refilled on every pass, so that a 0 afterwards comes from this answer and a 5 shows that
        // a refused body left the dialog alone.
        pkDialog->SetValue(5);
        EXPECT_EQ(HandleCountMoveAnswer(kCase.m_kBody.data(),
                                        static_cast<std::uint32_t>(kCase.m_kBody.size())),
                  kCase.m_bTaken);
        EXPECT_EQ(pkDialog->GetValue(), kCase.m_bTaken ? 0u : 5u);
        EXPECT_EQ(SystemLines(), kCase.m_kLines);
    }
    SetNumberDialog(nullptr);
}

TEST_F(InventoryWinTest, TheCharactersWindowsGreyTheSlotsOfTheirKeys) {
    InventoryWinHooks& kAnswers = GetInventoryWinAnswers();
    EXPECT_FALSE(kAnswers.HasInventoryWin());
    kAnswers.SetSlotGrey(0x2400 | 5, true); // no window: nothing happens
    InventoryWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    SetInventoryWin(pkWin);
    EXPECT_TRUE(kAnswers.HasInventoryWin());
    EXPECT_FALSE(kAnswers.IsInventoryWinShown());

    // The keys carry storage 9 for the bag (0x2400), 8 for the equipment (0x2000) and 6 for a
    // storage this window does not show (0x1800).
    kAnswers.SetSlotGrey(0x2400 | 5, true);
    kAnswers.SetSlotGrey(0x2000 | 6, true);
    kAnswers.SetSlotGrey(0x2000 | 3, true);   // no button
    kAnswers.SetSlotGrey(0x1800 | 7, true);   // another storage
    kAnswers.SetSlotGrey(0x2400 | 999, true); // beyond the bag
    for (std::uint32_t ui = 0; ui < InventoryWin::kBagSlots; ui++) {
        // Going through the whole bag shows that the equipment key for 6, the foreign key for 7
        // and the index 999 did not grey a bag slot by mistake.
        EXPECT_EQ(pkWin->GetSlotButton(ui)->IsGreyed(), ui == 5) << ui;
    }
    EXPECT_TRUE(pkWin->GetEquipButton(6)->IsGreyed());
    kAnswers.SetSlotGrey(0x2400 | 5, false);
    EXPECT_FALSE(pkWin->GetSlotButton(5)->IsGreyed());

    kAnswers.SetInventoryMode(6);
    EXPECT_EQ(InventoryMode, 6u);
    Manager().ShowWindow(pkWin);
    EXPECT_TRUE(kAnswers.IsInventoryWinShown());
    kAnswers.HideInventoryWin();
    EXPECT_FALSE(pkWin->IsShow());
    // Unregisters the window before TearDown shuts the manager down, so the global answers do not
    // keep a pointer to it.
    SetInventoryWin(nullptr);
}

} // namespace
