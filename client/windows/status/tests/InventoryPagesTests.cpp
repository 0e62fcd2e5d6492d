// The inventory's side pages and tabs on the interface data the writer makes ("Game\ChrInv.nif"):
// creation and its failure without the layout, the charged-item page's slots, pages and take-out
// request with its answers, the charged slot's text tooltip, the compensation page's pages, its
// taking an item into the bag and its drag, and a drop on a page tab keeping the drag.

#include "client/windows/status/InventoryPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "client/characters/Inventory.h"
#include "client/characters/SystemMessageHook.h"
#include "client/characters/tests/InventoryTestData.h"
#include "client/services/CheckedFormat.h"
#include "client/services/DataTableHolders.h"
#include "client/services/DisplayText.h"
#include "client/services/FixedList.h"
#include "client/services/Fonts.h"
#include "client/services/KtLayoutFactory.h"
#include "client/services/KtWinAccess.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtSharedToolTip.h"
#include "client/ui/KtUiLayoutFactory.h"
#include "client/ui/KtUiWinAccess.h"
#include "client/ui/tests/MsgBoxTestSupport.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "client/windows/status/InventoryWin.h"
#include "client/windows/status/ItemViewRows.h"
#include "client/windows/status/ItemWinHooks.h"
#include "client/windows/status/MultiLineTextWin.h"
#include "client/windows/status/StatusWinHooks.h"
#include "client/windows/status/tests/ItemWinTestSupport.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiPixelFormat.h"
#include "engine/core/image/NiSourceTexture.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"
#include "tools/uilayout/ChrInvLayout.h"

namespace {

using itemwintest::Bytes;
using itemwintest::Posted;
using itemwintest::RecordSystemLine;
using itemwintest::Sent;
using itemwintest::SystemLines;

using inventory_test::InventoryTestData;

// The framework's sends and help window, recorded.
class RecordingHooks : public StatusWinHooks {
public:
    // Copies the body at once, so a recorded send stays readable after the caller's buffer is
    // gone. It reports success for every request, so the tests cover what the pages do when a send
    // is accepted.
    bool SendRequest(std::uint16_t usDepartment, std::uint16_t usCommand, const void* pvBody,
                     std::uint32_t uiLength) override {
        const auto* pucBody = static_cast<const std::uint8_t*>(pvBody);
        m_kSent.push_back({usDepartment, usCommand, Bytes(pucBody, pucBody + uiLength)});
        return true;
    }
    void ShowHelpWin() override { m_iHelp++; }

    // The sends in call order. Tests clear it just before the step they measure, so an exact
    // comparison also rules out extra sends.
    std::vector<Sent> m_kSent;
    int m_iHelp = 0;
};

// The font slots of the page number and the text tooltip.
constexpr int kTextSlots[] = {0, 2};

std::string Str(const char* pcText) {
    // A std::string can't be built from a null pointer, so null text becomes "" and compares as an
    // empty line.
    return pcText != nullptr ? pcText : "";
}

// Le16 / Le32
//   A little-endian field as bytes.
Bytes Le16(std::uint16_t usValue) {
    // The low byte comes first: 0x0803 becomes 03 08.
    return {static_cast<std::uint8_t>(usValue), static_cast<std::uint8_t>(usValue >> 8)};
}
Bytes Le32(std::uint32_t uiValue) {
    return {static_cast<std::uint8_t>(uiValue), static_cast<std::uint8_t>(uiValue >> 8),
            static_cast<std::uint8_t>(uiValue >> 16), static_cast<std::uint8_t>(uiValue >> 24)};
}
Bytes Join(Bytes kA, const Bytes& kB) {
    // kA was taken by value, so appending to it leaves the caller's bytes unchanged.
    kA.insert(kA.end(), kB.begin(), kB.end());
    return kA;
}

// BoxText
//   The lines of a message box joined without separators.
std::string BoxText(const KtMsgBoxWin* pkBox) {
    std::string kText;
    for (std::uint32_t ui = 0; ui < KtMsgBoxWin::kLineCount; ui++) {
        const KtWinText* pkLine = pkBox->GetLine(ui);
        // A missing line and a line without text both add nothing, so the result doesn't depend on
        // how many lines the box filled.
        kText += Str(pkLine != nullptr ? pkLine->GetText() : nullptr);
    }
    return kText;
}

// WithoutBlanks
//   The text without its blanks (a box or a tooltip may cut a text at a blank).
std::string WithoutBlanks(const std::string& kText) {
    std::string kOut;
    for (char c : kText) {
        if (c != ' ') {
            kOut += c;
        }
    }
    return kOut;
}

// Skin
//   A white texture for the text tooltip's panel.
NiSourceTexturePtr Skin() {
    NiPixelDataPtr spPixels = new NiPixelData(32, 32, NiPixelFormat::RGBA32);
    // Four bytes per pixel for 32 by 32 pixels, 4096 bytes in all, so colour and alpha are both at
    // full value.
    std::memset(spPixels->GetPixels(), 255, 4 * 32 * 32);
    return NiSourceTexture::CreateFromPixelData(spPixels, NiSourceTexture::GetDefaultFormatPrefs());
}

// One "ItemShopView.brn" entry: the id, the name at 4, the description at 156.
Bytes ShopEntry(std::uint32_t uiId, const std::string& kName, const std::string& kDescription) {
    // The entry is 412 bytes and starts as zeros. The copies below stop at 31 and 255 bytes, so a
    // zero byte stays behind the longest name (at 35) and the longest description (at 411).
    Bytes kEntry(156 + 256, 0);
    const Bytes kId = Le32(uiId);
    std::copy(kId.begin(), kId.end(), kEntry.begin());
    std::memcpy(&kEntry[4], kName.data(), std::min<std::size_t>(kName.size(), 31));
    std::memcpy(&kEntry[156], kDescription.data(), std::min<std::size_t>(kDescription.size(), 255));
    return kEntry;
}

// Puts the real layout factory, window access and item hooks in place, but records what the pages
// send and the system lines they write. All of these are process-wide pointers, and some point
// into the fixture itself, so TearDown must put the previous ones back before the fixture goes.
class InventoryPagesTest : public wmtest::WindowManagerTest {
protected:
    void SetUp() override {
        wmtest::WindowManagerTest::SetUp();
        // Held in an optional so that it's made after the base SetUp and can be dropped before the
        // base TearDown. The fonts and layouts that the tests use come from it.
        m_kData.emplace();
        ASSERT_TRUE(m_kData->IsReady());
        for (int iSlot : kTextSlots) {
            // The slots only borrow the font from m_kData. TearDown sets them back to null before
            // it resets m_kData.
            GetFontState().aspFonts[iSlot] = static_cast<KtSlotFont*>(m_kData->Font());
        }
        m_kItems.emplace();
        ASSERT_TRUE(m_kItems->IsLoaded());
        LoadViewRows();
        // Each setter returns the value it replaces, which is kept for TearDown.
        m_pkPreviousFactory = SetLayoutFactory(&m_kFactory);
        m_pkPreviousAccess = SetWinAccess(&KtUiWinAccess::Instance());
        m_pkPreviousHooks = SetStatusWinHooks(&m_kHooks);
        m_pfnPreviousLine = SetSystemMessageHook(RecordSystemLine);
        // The slots read their item view rows through the item windows' hooks.
        m_pkPreviousItemHooks = SetItemWinHooks(&ItemWinHooks::Instance());
        // The lines, the charged list and the mode are shared by the whole process, so each test
        // starts by emptying them.
        SystemLines().clear();
        GetChargedItemList().Clear();
        InventoryMode = 0;
    }

    void TearDown() override {
        // Exists is asked first because Get makes a request when there is none. A request left by
        // a test is marked finished, and one frame update then takes it out of the tree. Otherwise
        // the next test's Get would return this old one.
        if (ChargedItemTakeOutRequest::Exists()) {
            ChargedItemTakeOutRequest::Get()->SetState(EventTreeNode::kStateFinished);
            EventTreeNode::FrameUpdate(0.0f);
        }
        EXPECT_FALSE(ChargedItemTakeOutRequest::Exists());
        // Some tests point this at a DragHolder on their own stack. By now that holder is gone,
        // also when a failed ASSERT left the test early, so the pointer is cleared before the
        // windows are shut down.
        g_pkDragObject = nullptr;
        Manager().Shutdown();
        SetMultiLineTextWin(nullptr);
        GetChargedItemList().Clear();
        g_kInventory.ClearAll();
        ItemShopViewHolder::ReleaseInstance();
        SetItemWinHooks(m_pkPreviousItemHooks);
        // The hooks go back only after the manager's shutdown, so windows that close there still
        // find the fixture's hooks.
        SetSystemMessageHook(m_pfnPreviousLine);
        SetStatusWinHooks(m_pkPreviousHooks);
        SetWinAccess(m_pkPreviousAccess);
        SetLayoutFactory(m_pkPreviousFactory);
        InventoryMode = 0;
        m_kItems.reset();
        for (int iSlot : kTextSlots) {
            GetFontState().aspFonts[iSlot] = nullptr;
        }
        m_kData.reset();
        wmtest::WindowManagerTest::TearDown();
    }

    // FillChargedList
    //   uiCount entries: charged id 1000 + i, shop view id 7000 + i.
    static void FillChargedList(std::uint32_t uiCount) {
        // Replaces the list. A count of 3 gives keys 1000 to 1002 and item ids 7000 to 7002. The
        // requests carry the key and the slots show the item id, so the separate ranges reveal a
        // mix-up of the two.
        GetChargedItemList().Clear();
        for (std::uint32_t ui = 0; ui < uiCount; ui++) {
            FixedListEntry kEntry;
            kEntry.m_uiKey = 1000 + ui;
            kEntry.m_uiItemId = 7000 + ui;
            GetChargedItemList().Add(kEntry);
        }
    }

    // ShownBoxes
    //   The message boxes in the shown list.
    static std::vector<KtMsgBoxWin*> ShownBoxes() {
        std::vector<KtMsgBoxWin*> kBoxes;
        for (KtWin* pkWin : Manager().GetShownWindows()) {
            // The shown list holds windows of every kind; the cast gives null for those that
            // aren't message boxes. The pointers returned are plain ones, valid only until the box
            // is destroyed.
            if (KtMsgBoxWin* pkBox = NiDynamicCast<KtMsgBoxWin>(pkWin)) {
                kBoxes.push_back(pkBox);
            }
        }
        return kBoxes;
    }

    // LoadViewRows
    //   "ItemViewInfo.brn" rows long enough for a slot to show the ring and the suit.
    void LoadViewRows() {
        // Writes a real table file and loads it through the holder, so the rows pass the same
        // reading code as game data. The helper returns void because the ASSERT macros of
        // GoogleTest need that.
        TableWriter kWriter(ItemViewInfoHolder::kVersion);
        for (std::uint16_t usId : {inventory_test::kRing, inventory_test::kSwordSuit}) {
            // Everything but the id stays zero. The row reaches 12 bytes past kItemViewFillOffset
            // so that reads of the fields there stay inside it.
            Bytes kRow(kItemViewFillOffset + 12, 0);
            // The id takes the first two bytes, low byte first.
            kRow[0] = static_cast<std::uint8_t>(usId);
            kRow[1] = static_cast<std::uint8_t>(usId >> 8);
            ASSERT_TRUE(kWriter.AddRecordBytes(kRow.data(), kRow.size()));
        }
        const std::string kPath = m_kTables.PathOf(ItemViewInfoHolder::kFileName);
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(ItemViewInfoHolder::Load(kPath.c_str()));
    }

    // Writes the given entries to a table file in the temporary folder and loads it into the shop
    // view holder. TearDown releases the holder, so the entries don't reach the next test.
    void LoadShopEntries(const std::vector<Bytes>& kEntries) {
        TableWriter kWriter(ItemShopViewHolder::kVersion);
        for (const Bytes& kEntry : kEntries) {
            ASSERT_TRUE(kWriter.AddRecordBytes(kEntry.data(), kEntry.size()));
        }
        const std::string kPath = m_kTables.PathOf(ItemShopViewHolder::kFileName);
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(ItemShopViewHolder::Load(kPath.c_str()));
    }

    std::optional<MsgBoxDataScope> m_kData;
    std::optional<InventoryTestData> m_kItems;
    TempFolder m_kTables;
    KtUiLayoutFactory m_kFactory;
    KtLayoutFactory* m_pkPreviousFactory = nullptr;
    KtWinAccess* m_pkPreviousAccess = nullptr;
    RecordingHooks m_kHooks;
    StatusWinHooks* m_pkPreviousHooks = nullptr;
    SystemMessageHook m_pfnPreviousLine = nullptr;
    KtItemWinHooks* m_pkPreviousItemHooks = nullptr;
};

TEST_F(InventoryPagesTest, CreateFailsWithoutTheInventoryLayout) {
    // The paths are gathered first and the file is removed after the loop, so the folder doesn't
    // change while it's being walked.
    std::vector<std::filesystem::path> kLayouts;
    for (const auto& kEntry :
         std::filesystem::recursive_directory_iterator(m_kData->Folder().Path())) {
        if (kEntry.path().filename() == "ChrInv.nif") {
            kLayouts.push_back(kEntry.path());
        }
    }
    // Exactly one copy must be there. With none the test would prove nothing, and with a second
    // one a page might still find its layout.
    ASSERT_EQ(kLayouts.size(), 1u);
    std::filesystem::remove(kLayouts[0]);
    // Without the layout both functions must return null, not a page that lacks its slots.
    EXPECT_EQ(CreateChargedItemInvenWin(), nullptr);
    EXPECT_EQ(CreateCompensationInvWin(), nullptr);
}

TEST_F(InventoryPagesTest, BothPagesLaySlotsOverTheBagSlotsWithTheirCommands) {
    ChargedItemInvenWin* pkCharged = CreateChargedItemInvenWin();
    CompensationInvWin* pkCompensation = CreateCompensationInvWin();
    ASSERT_NE(pkCharged, nullptr);
    ASSERT_NE(pkCompensation, nullptr);
    EXPECT_STREQ(pkCharged->GetName(), "ChargedItemInvenWin");
    EXPECT_STREQ(pkCompensation->GetName(), "CompensationInvWin");
    EXPECT_FALSE(pkCharged->IsAcceptDrop());
    EXPECT_FALSE(pkCompensation->IsAcceptDrop());

    const UiLayoutNode* pkFrame = FindChrInvNode("Frame");
    ASSERT_NE(pkFrame, nullptr);
    for (std::uint32_t ui = 0; ui < 24; ui++) {
        SCOPED_TRACE(ui);
        char acNode[32];
        // The layout counts its slots from 001 and the pages count from 0, so index 0 belongs to
        // InvItemSlot001 and index 23 to InvItemSlot024.
        std::snprintf(acNode, sizeof(acNode), "InvItemSlot%03u", ui + 1);
        const UiLayoutNode* pkNode = FindChrInvNode(acNode);
        ASSERT_NE(pkNode, nullptr);
        ChargedItemSlotBut* pkChargedSlot = pkCharged->GetSlot(ui);
        CompensationSlotBut* pkCompensationSlot = pkCompensation->GetSlot(ui);
        ASSERT_NE(pkChargedSlot, nullptr);
        ASSERT_NE(pkCompensationSlot, nullptr);
        for (KtWinIconSlot* pkSlot : {static_cast<KtWinIconSlot*>(pkChargedSlot),
                                      static_cast<KtWinIconSlot*>(pkCompensationSlot)}) {
            // Layout positions share one origin, while a slot's position is relative to the page,
            // whose origin is the frame. The slot also sits 1 pixel inside its node: a node 10
            // pixels right of the frame's edge gives X 11.
            EXPECT_EQ(pkSlot->GetX(), pkNode->rect.x - pkFrame->rect.x + 1);
            EXPECT_EQ(pkSlot->GetY(), pkNode->rect.y - pkFrame->rect.y + 1);
            EXPECT_FALSE(pkSlot->IsAcceptDrop());
            EXPECT_EQ(pkSlot->GetCommandId(), 0u);
        }
        // A charged slot puts its index into the command itself, giving 4 for slot 0 up to 27 for
        // slot 23. Commands 1 to 3 stay free for the page buttons and help.
        EXPECT_EQ(pkChargedSlot->GetRightCommand(), static_cast<std::int32_t>(4 + ui));
        EXPECT_EQ(pkChargedSlot->GetShopId(), -1);
        // Compensation slots share the one command 5 and pass their index as the second value, so
        // the slot index checked below has to be right.
        EXPECT_EQ(pkCompensationSlot->GetRightCommand(), 5);
        EXPECT_EQ(pkCompensationSlot->GetSlotIndex(), ui);
    }
    // The index just past the last slot gives null, so a caller can test the result instead of
    // knowing the count.
    EXPECT_EQ(pkCharged->GetSlot(24), nullptr);
    EXPECT_EQ(pkCompensation->GetSlot(24), nullptr);

    // The charged page starts refreshed at page 0; the compensation page shows "1" as made.
    EXPECT_EQ(pkCharged->GetPage(), 0u);
    ASSERT_NE(pkCharged->GetPageText(), nullptr);
    EXPECT_STREQ(pkCharged->GetPageText()->GetText(), "1");
    ASSERT_NE(pkCompensation->GetPageText(), nullptr);
    EXPECT_STREQ(pkCompensation->GetPageText()->GetText(), "1");

    // The left command 0 of a slot is ignored by both pages, the help command is the
    // framework's.
    pkCharged->OnCommand(0, 3);
    pkCompensation->OnCommand(0, 3);
    // Nothing was cleared since the pages were made, so this also shows that creation sends no
    // request.
    EXPECT_TRUE(m_kHooks.m_kSent.empty());
    pkCharged->OnCommand(3, 0);
    pkCompensation->OnCommand(3, 0);
    EXPECT_EQ(m_kHooks.m_iHelp, 2);
}

TEST_F(InventoryPagesTest, TheInventoryWindowCarriesBothPages) {
    InventoryWin* pkWin = CreateInventoryWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    ASSERT_NE(pkWin->GetChargedPage(), nullptr);
    ASSERT_NE(pkWin->GetCompensationPage(), nullptr);
    // The pages are children of the inventory window, so their positions and their life follow it.
    EXPECT_EQ(pkWin->GetChargedPage()->GetParentWin(), pkWin);
    EXPECT_EQ(pkWin->GetCompensationPage()->GetParentWin(), pkWin);

    // SetSlotItem with storage 2 fills a compensation slot.
    NiRefPtr<Item> spItem = InventoryTestData::Make(inventory_test::kSwordSuit);
    // Storage 2 leads to the compensation page and 7 is the slot in it; the next check reads the
    // item back from that same slot.
    EXPECT_TRUE(pkWin->SetSlotItem(2, spItem, 7));
    EXPECT_EQ(pkWin->GetCompensationPage()->GetSlot(7)->GetItem(), spItem);
}

TEST_F(InventoryPagesTest, TheChargedPageShowsTheListsEntriesAndRefreshesOnEvent46) {
    ChargedItemInvenWin* pkPage = CreateChargedItemInvenWin();
    ASSERT_NE(pkPage, nullptr);
    // A partly filled, a full and an empty list, in this order. Going from 24 entries to none
    // shows that a refresh also resets slots that held an entry before.
    for (std::uint32_t uiCount : {3u, 24u, 0u}) {
        SCOPED_TRACE(uiCount);
        FillChargedList(uiCount);
        m_kHooks.m_kSent.clear();
        // The sends were cleared before this call, so the single request expected below covers
        // SetPage and the event together.
        pkPage->SetPage(2);
        pkPage->OnEvent(ChargedItemInvenWin::kRefreshEvent, nullptr, nullptr);
        for (std::uint32_t ui = 0; ui < 24; ui++) {
            EXPECT_EQ(pkPage->GetSlot(ui)->GetShopId(),
                      ui < uiCount ? static_cast<std::int32_t>(7000 + ui) : -1)
                << ui;
        }
        // The text counts pages from 1 and the request from 0: page 2 reads "3" and is sent as 2.
        EXPECT_STREQ(pkPage->GetPageText()->GetText(), "3");
        EXPECT_EQ(m_kHooks.m_kSent, (std::vector<Sent>{{12, 32, Le16(2)}}));
    }
}

// A page with fewer than 24 entries counts as the last one, so "next" does nothing there: 23
// entries keep page 0 and an empty page 4 stays at 4. "Previous" stops at 0 but still asks for the
// page, so on page 0 it works as a reload.
TEST_F(InventoryPagesTest, ChargedPageButtonsGoBackToZeroAndForwardOnlyFromAFullPage) {
    ChargedItemInvenWin* pkPage = CreateChargedItemInvenWin();
    ASSERT_NE(pkPage, nullptr);
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiEntries;
        std::uint32_t m_uiPageBefore;
        std::uint32_t m_uiCommand;
        std::uint32_t m_uiPageAfter;
        std::vector<Sent> m_kSent;
    };
    const Case akCases[] = {
        {"next from a page of 23", 23, 0, 2, 0, {}},
        {"next from an empty page", 0, 4, 2, 4, {}},
        {"next from a full page", 24, 0, 2, 1, {{12, 32, Le16(1)}}},
        {"previous", 24, 3, 1, 2, {{12, 32, Le16(2)}}},
        {"previous from page 0", 24, 0, 1, 0, {{12, 32, Le16(0)}}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        FillChargedList(kCase.m_uiEntries);
        pkPage->SetPage(kCase.m_uiPageBefore);
        // Cleared after SetPage, so only sends made by the button's command are compared.
        m_kHooks.m_kSent.clear();
        pkPage->OnCommand(kCase.m_uiCommand, 0);
        EXPECT_EQ(pkPage->GetPage(), kCase.m_uiPageAfter);
        EXPECT_EQ(m_kHooks.m_kSent, kCase.m_kSent);
    }
}

TEST_F(InventoryPagesTest, ATakeOutAsksForItsEntryAndFollowsTheAnswer) {
    struct Case {
        const char* m_pcName;
        std::uint16_t m_usResult;
        bool m_bRemoved;
        bool m_bBox;
        std::string m_kBoxText;
    };
    char acCode[256];
    // 4660 is 0x1234 in decimal, the result code of the last case. The box must show the code as a
    // decimal number behind the text.
    FormatDisplayText(acCode, sizeof(acCode), "%s : %d", GetTextData(3909891147), 4660);
    const Case akCases[] = {
        {"taken out", 0x1041, true, false, ""},
        {"bag full", 0x1045, false, true, Str(GetTextData(2443759054))},
        {"another code", 0x1234, false, true, acCode},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        // Each case has its own page, list and request, and the end of the loop removes the page
        // and the request again.
        ChargedItemInvenWin* pkPage = CreateChargedItemInvenWin();
        ASSERT_NE(pkPage, nullptr);
        FillChargedList(3);
        m_kHooks.m_kSent.clear();

        // The right click on slot 1 posts command 5.
        pkPage->OnCommand(4 + 1, 0);
        ASSERT_TRUE(ChargedItemTakeOutRequest::Exists());
        ChargedItemTakeOutRequest* pkRequest = ChargedItemTakeOutRequest::Get();
        EXPECT_EQ(pkRequest->GetChargedId(), 1001u);
        EXPECT_EQ(pkRequest->GetListener(), pkPage);
        EXPECT_TRUE(m_kHooks.m_kSent.empty()) << "sent when the event tree starts it";
        // The first pass of the event tree starts the request, and the start does the sending. The
        // body is the charged id alone, in four bytes.
        EventTreeNode::FrameUpdate(0.0f);
        EXPECT_EQ(m_kHooks.m_kSent, (std::vector<Sent>{{12, 34, Le32(1001)}}));

        // Answers for other requests and short answers are not taken.
        EXPECT_FALSE(EventTreeNode::BroadcastNetMessageFromRoot(12, 36, 6, Bytes(6).data()));
        // Five bytes, one fewer than the four of the id and two of the result, so the answer can't
        // be read in full and must be refused.
        const Bytes kShort = Join(Le32(1001), {0x41});
        EXPECT_FALSE(EventTreeNode::BroadcastNetMessageFromRoot(
            12, 35, static_cast<std::uint32_t>(kShort.size()), kShort.data()));
        // The length is right but there's no data, which must be refused before anything is read.
        EXPECT_FALSE(EventTreeNode::BroadcastNetMessageFromRoot(12, 35, 6, nullptr));
        // The refused messages leave the request waiting, so it can still take the proper answer
        // below.
        EXPECT_EQ(pkRequest->GetState(), EventTreeNode::kStateStarted);

        m_kHooks.m_kSent.clear();
        // For id 1001 and result 0x1041 the bytes are E9 03 00 00 41 10.
        const Bytes kAnswer = Join(Le32(1001), Le16(kCase.m_usResult));
        EXPECT_TRUE(EventTreeNode::BroadcastNetMessageFromRoot(
            12, 35, static_cast<std::uint32_t>(kAnswer.size()), kAnswer.data()));
        EXPECT_EQ(pkRequest->GetState(), EventTreeNode::kStateFinished);
        // Only result 0x1041 takes the entry out of the list. Any other code leaves all three
        // entries, so the player can try again.
        EXPECT_EQ(GetChargedItemList().Find(1001) == nullptr, kCase.m_bRemoved);
        EXPECT_EQ(GetChargedItemList().GetCount(), kCase.m_bRemoved ? 2 : 3);
        if (kCase.m_bRemoved) {
            // Event 46: the page shows the list without the entry and asks for the page again.
            EXPECT_EQ(pkPage->GetSlot(1)->GetShopId(), 7002);
            EXPECT_EQ(pkPage->GetSlot(2)->GetShopId(), -1);
            EXPECT_EQ(m_kHooks.m_kSent, (std::vector<Sent>{{12, 32, Le16(0)}}));
        } else {
            // A refused take-out changes nothing in the list, so the page doesn't ask for its
            // content again.
            EXPECT_TRUE(m_kHooks.m_kSent.empty());
        }
        const std::vector<KtMsgBoxWin*> kBoxes = ShownBoxes();
        if (!kCase.m_bBox) {
            EXPECT_TRUE(kBoxes.empty());
        } else {
            ASSERT_EQ(kBoxes.size(), 1u);
            EXPECT_EQ(kBoxes[0]->GetKind(), 1);
            EXPECT_EQ(Manager().GetModalWindow(), nullptr) << "shown without waiting";
            // The box may break its text into lines at a blank and lose that blank, so both sides
            // are compared without blanks.
            EXPECT_EQ(WithoutBlanks(BoxText(kBoxes[0])), WithoutBlanks(kCase.m_kBoxText));
            // The box is removed here, otherwise the next case would count it too.
            Manager().DestroyWindow(kBoxes[0]);
        }

        // The finished request leaves the tree and is forgotten.
        EventTreeNode::FrameUpdate(0.0f);
        EXPECT_FALSE(ChargedItemTakeOutRequest::Exists());
        Manager().DestroyWindow(pkPage);
    }
}

TEST_F(InventoryPagesTest, ATakeOutPastTheListOrDuringADragSendsNothing) {
    ChargedItemInvenWin* pkPage = CreateChargedItemInvenWin();
    ASSERT_NE(pkPage, nullptr);
    FillChargedList(2);

    // While dragging no request is made.
    DragHolder kHolder{nullptr, nullptr, 0, KT_DRAG_RECORD_ITEM};
    g_pkDragObject = &kHolder;
    // Command 4 means entry 0, which is in the list, so only the drag can be what stops the
    // request.
    pkPage->OnCommand(4, 0);
    EXPECT_FALSE(ChargedItemTakeOutRequest::Exists());
    g_pkDragObject = nullptr;

    // Entry 2 of two: the request ends at its first pass without a send.
    pkPage->OnCommand(4 + 2, 0);
    ASSERT_TRUE(ChargedItemTakeOutRequest::Exists());
    // No frame has passed since the command, so the request is already finished before the tree
    // could start it. That's why no send follows.
    EXPECT_EQ(ChargedItemTakeOutRequest::Get()->GetState(), EventTreeNode::kStateFinished);
    // This pass only clears the finished request away.
    EventTreeNode::FrameUpdate(0.0f);
    EXPECT_FALSE(ChargedItemTakeOutRequest::Exists());
    EXPECT_TRUE(m_kHooks.m_kSent.empty());
    EXPECT_EQ(GetChargedItemList().GetCount(), 2);
}

TEST_F(InventoryPagesTest, ABoxAnswerAsksAgainOrFinishes) {
    ChargedItemTakeOutRequest* pkRequest = ChargedItemTakeOutRequest::Get();
    ASSERT_NE(pkRequest, nullptr);
    EXPECT_EQ(ChargedItemTakeOutRequest::Get(), pkRequest) << "one at a time";
    // Id 77 isn't in the charged list. The request sends the id it was given and doesn't look it
    // up again.
    pkRequest->SetChargedId(77);
    std::int32_t iAnswer = 0;
    // The answer arrives as a pointer to an integer: 0 repeats the request and 1 ends it. The
    // repeated send goes out inside this call, without a pass of the event tree.
    pkRequest->OnEvent(KtMsgBoxWin::kAnswerEvent, &iAnswer, nullptr);
    EXPECT_EQ(m_kHooks.m_kSent, (std::vector<Sent>{{12, 34, Le32(77)}}));
    EXPECT_NE(pkRequest->GetState(), EventTreeNode::kStateFinished);
    // Other events do nothing.
    pkRequest->OnEvent(27, &iAnswer, nullptr);
    // The right event without an answer must do nothing, as there's no value to read.
    pkRequest->OnEvent(KtMsgBoxWin::kAnswerEvent, nullptr, nullptr);
    EXPECT_EQ(m_kHooks.m_kSent.size(), 1u);
    iAnswer = 1;
    pkRequest->OnEvent(KtMsgBoxWin::kAnswerEvent, &iAnswer, nullptr);
    // The request is finished but still in the tree; TearDown's frame update removes it.
    EXPECT_EQ(pkRequest->GetState(), EventTreeNode::kStateFinished);
    EXPECT_EQ(m_kHooks.m_kSent.size(), 1u);
}

TEST_F(InventoryPagesTest, ARequestOutlivingItsPageForgetsIt) {
    ChargedItemInvenWin* pkPage = CreateChargedItemInvenWin();
    ASSERT_NE(pkPage, nullptr);
    FillChargedList(1);
    pkPage->OnCommand(4, 0);
    ASSERT_TRUE(ChargedItemTakeOutRequest::Exists());
    EventTreeNode::FrameUpdate(0.0f);
    Manager().DestroyWindow(pkPage);
    // The page is the request's listener, and destroying the page must clear that pointer. If it
    // stayed, the answer below would raise the refresh event on a window that's gone.
    EXPECT_EQ(ChargedItemTakeOutRequest::Get()->GetListener(), nullptr);
    const Bytes kAnswer = Join(Le32(1000), Le16(0x1041));
    EXPECT_TRUE(EventTreeNode::BroadcastNetMessageFromRoot(
        12, 35, static_cast<std::uint32_t>(kAnswer.size()), kAnswer.data()));
    // The entry leaves the list even though no page is there to show it.
    EXPECT_EQ(GetChargedItemList().GetCount(), 0);
}

TEST_F(InventoryPagesTest, TheChargedSlotsTooltipCutsTheDescriptionInto200PixelRows) {
    NiSourceTexturePtr spSkin = Skin();
    MultiLineTextWin* pkPanel = MultiLineTextWin::CreateMultiLineTextWin(spSkin, 7, 7);
    ASSERT_NE(pkPanel, nullptr);
    SetMultiLineTextWin(pkPanel);
    std::string kLong;
    for (int i = 0; i < 30; i++) {
        // The 30 words with their blanks make 200 characters (10 of 6 and 20 of 7). That fits the
        // 255 bytes of the entry, so nothing is cut off, and it's over the 150 that the last check
        // of this test uses.
        kLong += "word" + std::to_string(i) + " ";
    }
    const std::string kShort = "A small box of potions";
    // The description "-" means there is none: the case for entry 2 expects its rows to be empty.
    LoadShopEntries({ShopEntry(1, "Potion box", kShort), ShopEntry(2, "Plain box", "-"),
                     ShopEntry(3, "Big box", kLong)});

    // The slot is made without a parent, since the tooltip needs only the shop id and the shared
    // panel.
    ChargedItemSlotBut* pkSlot = KtCreateWin<ChargedItemSlotBut>(
        [](ChargedItemSlotBut& kSlot) { return kSlot.Create(0, 0, nullptr); });
    ASSERT_NE(pkSlot, nullptr);
    auto Line = [&](std::uint32_t ui) { return Str(pkPanel->GetLine(ui)->GetText()); };

    // No entry shown: no tooltip, the panel untouched.
    pkPanel->SetLine(0, "kept", 1, 2, 3, 0);
    pkSlot->SetShopItem(-1);
    pkSlot->ShowToolTip();
    EXPECT_EQ(Line(0), "kept");
    EXPECT_EQ(g_pkFrameToolTip, nullptr);

    struct Case {
        std::int32_t m_iId;
        std::string m_kName;
        std::string m_kDescription; // "" none
    };
    const Case akCases[] = {{1, "Potion box", kShort}, {2, "Plain box", ""}, {3, "Big box", kLong}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_iId);
        pkSlot->SetShopItem(kCase.m_iId);
        EXPECT_EQ(pkSlot->GetShopId(), kCase.m_iId);
        pkSlot->ShowToolTip();
        // The slot takes the shared panel as its own tooltip window while showing it, and the
        // frame's tooltip points to the same panel.
        EXPECT_EQ(pkSlot->GetToolTipWin(), pkPanel);
        EXPECT_EQ(g_pkFrameToolTip, pkPanel);
        EXPECT_EQ(Line(0), kCase.m_kName);
        // Row 1 holds a single blank, which separates the name in row 0 from the description that
        // starts in row 2.
        EXPECT_EQ(Line(1), " ");
        std::string kRows;
        for (std::uint32_t ui = 2; ui < MultiLineTextWin::kLineCount; ui++) {
            const std::string kRow = Line(ui);
            SIZE kSize{0, 0};
            ASSERT_TRUE(pkPanel->GetLine(ui)->GetTextSize(kSize));
            // Width is measured with the row's real font, as the limit is in pixels and not in
            // characters.
            EXPECT_LE(kSize.cx, 200) << ui;
            kRows += kRow;
        }
        EXPECT_EQ(WithoutBlanks(kRows), WithoutBlanks(kCase.m_kDescription));
        // A long description takes several rows, from row 2 on.
        EXPECT_EQ(Line(2).empty(), kCase.m_kDescription.empty());
        // Row 4 is the third description row. The 200 character text reaches it and the one of 22
        // characters doesn't.
        EXPECT_EQ(!Line(4).empty(), kCase.m_kDescription.size() > 150);
        // Reset so that the next case can't pass on the pointer left by this one.
        g_pkFrameToolTip = nullptr;
    }
}

// Unlike the charged page, "next" here doesn't look at how full the page is: both steps go forward
// with no items at all. "Previous" stops at 0 and still asks, as the last two steps show. The
// request carries the page from 0 and the text from 1.
TEST_F(InventoryPagesTest, CompensationPagesAlwaysGoForwardAndShowTheirNumber) {
    CompensationInvWin* pkPage = CreateCompensationInvWin();
    ASSERT_NE(pkPage, nullptr);
    struct Step {
        std::uint32_t m_uiCommand;
        std::uint16_t m_usPage;
        const char* m_pcText;
    };
    const Step akSteps[] = {{2, 1, "2"}, {2, 2, "3"}, {1, 1, "2"}, {1, 0, "1"}, {1, 0, "1"}};
    for (const Step& kStep : akSteps) {
        m_kHooks.m_kSent.clear();
        pkPage->OnCommand(kStep.m_uiCommand, 0);
        EXPECT_EQ(pkPage->GetPage(), kStep.m_usPage);
        EXPECT_EQ(m_kHooks.m_kSent, (std::vector<Sent>{{12, 44, Le16(kStep.m_usPage)}}));
        EXPECT_STREQ(pkPage->GetPageText()->GetText(), kStep.m_pcText);
    }
}

TEST_F(InventoryPagesTest, TheCompensationPageShowsItsStorageOnEvent47) {
    CompensationInvWin* pkPage = CreateCompensationInvWin();
    ASSERT_NE(pkPage, nullptr);
    NiRefPtr<Item> spItem = InventoryTestData::Make(inventory_test::kSwordSuit);
    g_kInventory.SetChargedItem(spItem, 4);
    // The page copies the storage into its slots on this event, so slot 4 gets the item and the
    // other 23 must be empty.
    pkPage->OnEvent(CompensationInvWin::kRefreshEvent, nullptr, nullptr);
    for (std::uint32_t ui = 0; ui < 24; ui++) {
        EXPECT_EQ(pkPage->GetSlot(ui)->GetItem(), ui == 4 ? static_cast<Item*>(spItem) : nullptr)
            << ui;
    }
    g_kInventory.SetChargedItem(nullptr, 4);
    // Calling Refresh directly does the same work as the event, including taking a removed item
    // out of its slot.
    pkPage->Refresh();
    EXPECT_EQ(pkPage->GetSlot(4)->GetItem(), nullptr);
}

// The request names both places: the compensation slot added to 0x0800 and the first free bag slot
// added to 0x2400. With bag slots 0, 1 and 3 taken, slot 23 goes to bag slot 2, which gives 0x0817
// and 0x2402. A full bag sends nothing and writes one system line instead.
TEST_F(InventoryPagesTest, TakingACompensationItemMovesItToTheBagSlotWithRoom) {
    using namespace inventory_test;
    struct Case {
        const char* m_pcName;
        std::vector<std::uint32_t> m_kRingsInBag; // bag slots holding a ring
        std::uint16_t m_usItem;
        std::uint32_t m_uiSlot;
        bool m_bDragging;
        std::vector<Sent> m_kSent;
        std::vector<std::string> m_kLines;
    };
    std::vector<std::uint32_t> kFull;
    // 48 rings fill both bag pages of 24, so a free slot on the second page can't let the "bag
    // full" case succeed.
    for (std::uint32_t ui = 0; ui < 48; ui++) {
        kFull.push_back(ui);
    }
    const Case akCases[] = {
        {"empty bag", {}, kRing, 3, false, {{12, 11, Join(Le16(0x0803), Le16(0x2400))}}, {}},
        {"first free slot",
         {0, 1, 3},
         kRing,
         23,
         false,
         {{12, 11, Join(Le16(0x0817), Le16(0x2402))}},
         {}},
        {"bag full", kFull, kRing, 3, false, {}, {Str(GetTextData(2443759054))}},
        {"empty slot", {}, 0, 3, false, {}, {}},
        {"while dragging", {}, kRing, 3, true, {}, {}},
    };
    CompensationInvWin* pkPage = CreateCompensationInvWin();
    ASSERT_NE(pkPage, nullptr);
    DragHolder kHolder{nullptr, nullptr, 0, KT_DRAG_RECORD_ITEM};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        g_kInventory.ClearAll();
        // Keeps a reference to each item for the length of the case, beside the inventory's
        // entries.
        std::vector<NiRefPtr<Item>> kItems;
        for (std::uint32_t uiBag : kCase.m_kRingsInBag) {
            kItems.push_back(InventoryTestData::Make(kRing));
            g_kInventory.SetBagItem(kItems.back(), uiBag);
        }
        // Item id 0 means that the slot stays empty, as in the "empty slot" case.
        if (kCase.m_usItem != 0) {
            kItems.push_back(InventoryTestData::Make(kCase.m_usItem));
            g_kInventory.SetChargedItem(kItems.back(), kCase.m_uiSlot);
        }
        g_pkDragObject = kCase.m_bDragging ? &kHolder : nullptr;
        m_kHooks.m_kSent.clear();
        SystemLines().clear();
        // The right click on the slot posts command 5 with the slot.
        pkPage->OnCommand(5, kCase.m_uiSlot);
        EXPECT_EQ(m_kHooks.m_kSent, kCase.m_kSent);
        EXPECT_EQ(SystemLines(), kCase.m_kLines);
        g_pkDragObject = nullptr;
    }
    // A slot past the page does nothing.
    m_kHooks.m_kSent.clear();
    // 24 is one past the last slot, where GetSlot gives null, so the page must stop before it uses
    // the slot.
    pkPage->OnCommand(5, 24);
    EXPECT_TRUE(m_kHooks.m_kSent.empty());
}

TEST_F(InventoryPagesTest, DraggingACompensationSlotCarriesItsItem) {
    CompensationInvWin* pkPage = CreateCompensationInvWin();
    ASSERT_NE(pkPage, nullptr);
    pkPage->OnCommand(6, 9);
    EXPECT_EQ(g_pkDragObject, nullptr) << "an empty slot starts no drag";

    NiRefPtr<Item> spItem = InventoryTestData::Make(inventory_test::kRing);
    g_kInventory.SetChargedItem(spItem, 9);
    // The page wasn't refreshed after the item was stored, so the drag takes the item from the
    // inventory and not from what the slot last showed.
    pkPage->OnCommand(6, 9);
    CompensationSlotBut* pkSlot = pkPage->GetSlot(9);
    // The drag uses the holder inside the slot, so the pointer is good only as long as the slot
    // lives. The end of this test depends on that.
    ASSERT_EQ(g_pkDragObject, &pkSlot->GetDragHolder());
    EXPECT_EQ(g_pkDragObject->m_pkSourceWin, pkSlot);
    const DragPayload* pkPayload = GetDragPayload(g_pkDragObject);
    ASSERT_NE(pkPayload, nullptr);
    EXPECT_EQ(pkPayload->m_uiSourceKind, DRAG_SOURCE_COMPENSATION);
    // The index is the slot on the page, without the 0x0800 that a request adds.
    EXPECT_EQ(pkPayload->m_uiSourceIndex, 9u);
    EXPECT_EQ(pkPayload->m_uiFlags, 0u);
    EXPECT_EQ(pkPayload->m_pkItem, static_cast<Item*>(spItem));
    EXPECT_EQ(pkPayload->m_uiCount, spItem->GetCount());
    // The count is kept in the payload and in the holder, and both must match the item.
    EXPECT_EQ(g_pkDragObject->m_uiCount, spItem->GetCount());

    // The slot's clicks carry its index to the page.
    Manager().DispatchPostedMessages();
    pkSlot->OnRightClick();
    pkSlot->OnClick();
    KtWinMsgQueue& kQueue = Manager().GetMessageQueue();
    ASSERT_EQ(kQueue.GetCount(), 2u);
    for (std::uint32_t ui = 0; ui < 2; ui++) {
        const KtWinMsg* pkMsg = kQueue.At(ui);
        EXPECT_EQ(pkMsg->m_pkWin, pkPage);
        EXPECT_EQ(pkMsg->m_uiMessage, static_cast<std::uint32_t>(KtWin::MSG_COMMAND));
        // The right click was made first and posts the take command 5. The left click posts 0,
        // which the page ignores.
        EXPECT_EQ(pkMsg->m_a, ui == 0 ? 5u : 0u);
        EXPECT_EQ(pkMsg->m_b, 9u);
    }

    // A slot that goes ends its own drag.
    Manager().DestroyWindow(pkPage);
    EXPECT_EQ(g_pkDragObject, nullptr);
}

TEST_F(InventoryPagesTest, ACompensationSlotShowsATooltipOnlyForAnItem) {
    CompensationInvWin* pkPage = CreateCompensationInvWin();
    ASSERT_NE(pkPage, nullptr);
    KtWin* pkToolTip = KtWin::CreateWindow(0, 0, 10, 10, nullptr, nullptr, 0);
    ASSERT_NE(pkToolTip, nullptr);
    CompensationSlotBut* pkSlot = pkPage->GetSlot(2);
    pkSlot->SetToolTipWin(pkToolTip);
    pkSlot->ShowToolTip();
    EXPECT_EQ(g_pkFrameToolTip, nullptr);
    NiRefPtr<Item> spItem = InventoryTestData::Make(inventory_test::kRing);
    // Storing the item is enough: with no refresh in between, the slot finds it when the tooltip
    // is asked for.
    g_kInventory.SetChargedItem(spItem, 2);
    // The tooltip must appear in all four modes, so the mode may change its content but not
    // whether it shows.
    for (std::uint32_t uiMode : {0u, 1u, 2u, 3u}) {
        InventoryMode = uiMode;
        g_pkFrameToolTip = nullptr;
        pkSlot->ShowToolTip();
        EXPECT_EQ(g_pkFrameToolTip, pkToolTip) << uiMode;
    }
    // Without a tooltip window nothing shows.
    pkSlot->SetToolTipWin(nullptr);
    g_pkFrameToolTip = nullptr;
    pkSlot->ShowToolTip();
    EXPECT_EQ(g_pkFrameToolTip, nullptr);
}

TEST_F(InventoryPagesTest, ADropOnAPageTabSwitchesThePageAndKeepsTheDrag) {
    InventoryWin* pkWin = CreateInventoryWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    // The frames below find their target by screen position, so the window must be shown for the
    // tab to receive the drop.
    ASSERT_TRUE(Manager().ShowWindow(pkWin));
    KtWinBut* pkTab = pkWin->GetPageTab(1);
    ASSERT_NE(pkTab, nullptr);
    EXPECT_TRUE(pkTab->IsAcceptDrop());
    KtWinRect kRect{};
    pkTab->GetScreenRect(kRect);
    // Near the corner: the page number's image lies over the tab's middle.
    const std::int32_t iX = kRect.m_iLeft + 3;
    const std::int32_t iY = kRect.m_iTop + 3;

    DragPayload kPayload;
    DragHolder kHolder{nullptr, nullptr, 0, KT_DRAG_RECORD_ITEM};
    BeginItemDrag(kHolder, kPayload, nullptr);
    ASSERT_EQ(g_pkDragObject, &kHolder);
    // The first frame holds the button down and the second releases it at the same point; the
    // release is the drop.
    Frame(iX, iY, true);
    Frame(iX, iY, false);
    EXPECT_EQ(g_pkDragObject, &kHolder) << "the drag goes on";
    EXPECT_FALSE(g_bKeepDragObject) << "the manager clears the flag after the drop";
    // The tab only posts its command, so the page changes when the messages are dispatched. Tab 1
    // is the second page, and its first bag slot is 24.
    Manager().DispatchPostedMessages();
    EXPECT_EQ(pkWin->GetPageBase(), 24u);

    // A drop over no window ends the drag.
    Frame(2, 2, true);
    Frame(2, 2, false);
    EXPECT_EQ(g_pkDragObject, nullptr);
}

TEST_F(InventoryPagesTest, ATabMadeWithoutImagesIsNotMade) {
    // Missing images make the creation fail with null, so a caller must check the result before
    // using the tab.
    EXPECT_EQ(CreateInvTabBut(0, 0, nullptr, nullptr, 8), nullptr);
}

} // namespace
