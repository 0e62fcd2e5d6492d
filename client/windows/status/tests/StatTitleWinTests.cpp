// The title choice window on the interface data the writer makes ("Game\StatTitle.nif"): the
// nodes it cannot do without and those that only leave a control out, its controls at their
// nodes with their texts, the four title rows, the commands that hide it, and opening it again
// after closing.

#include "client/windows/status/StatTitleWin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "client/services/DataTableHolders.h"
#include "client/services/DisplayText.h"
#include "client/services/Fonts.h"
#include "client/services/KtLayout.h"
#include "client/services/KtLayoutFactory.h"
#include "client/services/KtWinAccess.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtTextNode.h"
#include "client/ui/KtUiLayoutFactory.h"
#include "client/ui/KtUiWinAccess.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/tests/MsgBoxTestSupport.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"
#include "tools/uilayout/StatTitleLayout.h"
#include "tools/uilayout/UiLayoutWriter.h"

namespace {

// The display texts the window shows, in a text table of the test's own.
constexpr const char* kOkCaption = "Choose";
constexpr const char* kCancelCaption = "Back";
constexpr const char* kTitleCaption = "Titles";

std::string TextOf(const KtWinText* pkText) {
    const char* pcText = pkText != nullptr ? pkText->GetText() : nullptr;
    return pcText != nullptr ? pcText : "";
}

// Children
//   The window's child windows in child order.
std::vector<KtWin*> Children(const KtWin* pkWin) {
    std::vector<KtWin*> kChildren;
    std::int32_t iIndex = 0;
    while (KtWin* pkChild = pkWin->FirstChildWin(iIndex)) {
        kChildren.push_back(pkChild);
    }
    return kChildren;
}

// A text's colour, alignment and text.
struct TextLooks {
    float m_afColour[3];
    std::int32_t m_iAlign;
    std::string m_kText;
    bool operator==(const TextLooks&) const = default;
};

TextLooks LooksOf(const KtWinText* pkText) {
    TextLooks kLooks = {{0.0f, 0.0f, 0.0f}, pkText->GetTextNode()->GetAlignFlags(), TextOf(pkText)};
    pkText->GetTextNode()->GetColor(kLooks.m_afColour[0], kLooks.m_afColour[1],
                                    kLooks.m_afColour[2]);
    return kLooks;
}

constexpr std::int32_t kCentred = KtWinText::ALIGN_CENTRE | KtWinText::ALIGN_MIDDLE;

// A button of the window: its command and place.
struct ButtonAt {
    std::uint32_t m_uiCommand;
    std::int32_t m_iX;
    std::int32_t m_iY;
    bool operator==(const ButtonAt&) const = default;
};

// A listener that only has to be told apart.
class TestListener : public KtEventNode {};

class StatTitleWinTest : public wmtest::WindowManagerTest {
protected:
    void SetUp() override {
        wmtest::WindowManagerTest::SetUp();
        m_kData.emplace();
        ASSERT_TRUE(m_kData->IsReady());
        // The layout builder's texts use font slot 2: the box font shows them.
        GetFontState().aspFonts[KtLayout::kTextFontSlot] =
            static_cast<KtSlotFont*>(m_kData->Font());
        m_pkPreviousFactory = SetLayoutFactory(&m_kFactory);
        m_pkPreviousAccess = SetWinAccess(&KtUiWinAccess::Instance());
        LoadTexts();
    }

    void TearDown() override {
        Manager().Shutdown();
        SetWinAccess(m_pkPreviousAccess);
        SetLayoutFactory(m_pkPreviousFactory);
        GetFontState().aspFonts[KtLayout::kTextFontSlot] = nullptr;
        m_kData.reset();
        wmtest::WindowManagerTest::TearDown();
    }

    void LoadTexts() {
        TableWriter kTexts(TextDataHolder::kVersion);
        const std::pair<std::uint32_t, const char*> akTexts[] = {
            {StatTitleWin::kOkText, kOkCaption},
            {StatTitleWin::kCancelText, kCancelCaption},
            {StatTitleWin::kTitleText, kTitleCaption},
        };
        for (const auto& [uiId, pcText] : akTexts) {
            TableRecord kRecord;
            const std::string kText = pcText;
            kRecord.U32(uiId).Text("", 32).Text("", 32).Text(kText, kText.size() + 1);
            ASSERT_TRUE(kTexts.AddRecord(kRecord));
        }
        const std::string kPath = m_kTables.PathOf(TextDataHolder::kFileName);
        ASSERT_TRUE(kTexts.Write(kPath));
        ASSERT_TRUE(TextDataHolder::Load(kPath.c_str()));
    }

    // WriteWithout
    //   The window's layout without the named node over the sample's.
    void WriteWithout(const char* pcNode) {
        std::vector<UiLayoutNode> kNodes;
        for (const UiLayoutNode& kNode : kStatTitleNodes) {
            if (std::string(kNode.name) != pcNode) {
                kNodes.push_back(kNode);
            }
        }
        std::string kError;
        ASSERT_TRUE(WriteUiLayout(m_kData->Folder().Path(), kStatTitleLayoutFile, "StatTitle",
                                  kNodes.data(), kNodes.size(), kError))
            << kError;
    }

    std::string LayoutPath() const {
        return m_kData->Folder().PathOf("ResMenu/Game/StatTitle.nif");
    }

    StatTitleWin* Make() {
        StatTitleWin* pkWin = StatTitleWin::CreateStatTitleWin(&m_kListener);
        EXPECT_NE(pkWin, nullptr);
        return pkWin;
    }

    // Press
    //   The control's command, delivered as a window message, and the messages it posts.
    static void Press(StatTitleWin* pkWin, std::uint32_t uiCommand) {
        ASSERT_TRUE(KtWin::SendWinMsg(pkWin, KtWin::MSG_COMMAND, uiCommand, 0));
        Manager().DispatchPostedMessages();
    }

    // Buttons
    //   The window's buttons by command and place, in child order.
    static std::vector<ButtonAt> Buttons(const KtWin* pkWin) {
        std::vector<ButtonAt> kButtons;
        for (KtWin* pkChild : Children(pkWin)) {
            if (KtWinBut* pkButton = NiDynamicCast<KtWinBut>(pkChild);
                pkButton != nullptr && dynamic_cast<KtWinSlotBut*>(pkChild) == nullptr) {
                kButtons.push_back({pkButton->GetCommandId(), pkButton->GetX(), pkButton->GetY()});
            }
        }
        return kButtons;
    }

    // Caption
    //   The one text window on the button; null when it has none.
    static KtWinText* Caption(const KtWin* pkButton) {
        const std::vector<KtWin*> kChildren = Children(pkButton);
        return kChildren.size() == 1 ? NiDynamicCast<KtWinText>(kChildren[0]) : nullptr;
    }

    std::optional<MsgBoxDataScope> m_kData;
    TempFolder m_kTables;
    KtUiLayoutFactory m_kFactory;
    KtLayoutFactory* m_pkPreviousFactory = nullptr;
    KtWinAccess* m_pkPreviousAccess = nullptr;
    TestListener m_kListener;
};

} // namespace

TEST_F(StatTitleWinTest, CreateFailsWithoutARequiredNodeAndLeavesOutWhatIsOptional) {
    // The windows of the whole layout, and what a missing node takes away: a required node
    // fails Create with nothing left registered; a state frame takes nothing, a row's text one
    // window and a row's icon its image and slot.
    StatTitleWin* pkFull = Make();
    ASSERT_NE(pkFull, nullptr);
    const std::size_t uiFull = Manager().GetRegisteredWindows().size();
    Manager().DestroyWindow(pkFull);
    ASSERT_TRUE(Manager().GetRegisteredWindows().empty());

    struct Case {
        const char* pcNode;
        bool bMade;
        std::size_t uiLess;
    };
    const Case akCases[] = {
        {"Plane01", false, 0},        {"Plane02", false, 0},         {"SelectionName", false, 0},
        {"OkNor", false, 0},          {"CancelNor", false, 0},       {"ClsNor", false, 0},
        {"WinTitle", false, 0},       {"SelectIcon", false, 0},      {"OkOver", true, 0},
        {"OkClick", true, 0},         {"CancelOver", true, 0},       {"CancelClick", true, 0},
        {"ClsOver", true, 0},         {"ClsClick", true, 0},         {"Title1Icon", true, 2},
        {"Title1Name", true, 1},      {"Title2Rank01", true, 1},     {"Title3Desc02", true, 1},
        {"Title4NextTxt03", true, 1}, {"Title4NextDesc03", true, 1},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcNode);
        WriteWithout(kCase.pcNode);
        StatTitleWin* pkWin = StatTitleWin::CreateStatTitleWin(&m_kListener);
        EXPECT_EQ(pkWin != nullptr, kCase.bMade);
        if (pkWin != nullptr) {
            EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiFull - kCase.uiLess);
            Manager().DestroyWindow(pkWin);
        }
        EXPECT_TRUE(Manager().GetRegisteredWindows().empty());
    }

    // Nor without the layout.
    ASSERT_TRUE(std::filesystem::remove(LayoutPath()));
    EXPECT_EQ(StatTitleWin::CreateStatTitleWin(&m_kListener), nullptr);
    EXPECT_TRUE(Manager().GetRegisteredWindows().empty());
}

TEST_F(StatTitleWinTest, TheWindowIsBuiltFromItsLayoutAndPlacedRightOfTheMiddle) {
    StatTitleWin* pkWin = CreateStatTitleWin(&m_kListener);
    ASSERT_NE(pkWin, nullptr);
    EXPECT_STREQ(pkWin->GetName(), StatTitleWin::kWindowName);
    EXPECT_EQ(pkWin->GetParentWin(), nullptr);
    EXPECT_EQ(pkWin->GetEventTarget(), &m_kListener);
    EXPECT_FALSE(pkWin->IsShow());
    EXPECT_EQ(pkWin->GetWidth(), static_cast<std::uint32_t>(kStatTitleFrameRect.width));
    EXPECT_EQ(pkWin->GetHeight(), static_cast<std::uint32_t>(kStatTitleFrameRect.height));
    const KtScreenSize& kScreen = KtGetScreenSize();
    KtWin* pkPlaced = Win(0, 0, pkWin->GetWidth(), pkWin->GetHeight());
    pkPlaced->PlaceByRatio(kScreen.m_uiWidth, kScreen.m_uiHeight, 0.79f, 0.5f);
    EXPECT_EQ(pkWin->GetX(), pkPlaced->GetX());
    EXPECT_EQ(pkWin->GetY(), pkPlaced->GetY());
    EXPECT_GT(pkWin->GetX(), static_cast<std::int32_t>(kScreen.m_uiWidth / 2));

    // The selection bar's click area, OK, Cancel and close at their nodes.
    const std::vector<ButtonAt> kExpected = {
        {StatTitleWin::kSelectionCommand, kStatTitleSelectionRect.x, kStatTitleSelectionRect.y},
        {StatTitleWin::kOkCommand, kStatTitleOkRect.x, kStatTitleOkRect.y},
        {StatTitleWin::kCancelCommand, kStatTitleCancelRect.x, kStatTitleCancelRect.y},
        {StatTitleWin::kCancelCommand, kStatTitleCloseRect.x, kStatTitleCloseRect.y},
    };
    EXPECT_EQ(Buttons(pkWin), kExpected);

    // The OK and Cancel buttons carry their white centred captions; the close button none.
    const TextLooks kOk = {{1.0f, 1.0f, 1.0f}, kCentred, kOkCaption};
    const TextLooks kCancel = {{1.0f, 1.0f, 1.0f}, kCentred, kCancelCaption};
    bool bOk = false;
    bool bCancel = false;
    for (KtWin* pkChild : Children(pkWin)) {
        KtWinBut* pkButton = NiDynamicCast<KtWinBut>(pkChild);
        if (pkButton == nullptr || pkButton->GetCommandId() == StatTitleWin::kSelectionCommand ||
            dynamic_cast<KtWinSlotBut*>(pkChild) != nullptr) {
            continue;
        }
        KtWinText* pkCaption = Caption(pkButton);
        if (pkButton->GetX() == kStatTitleOkRect.x) {
            ASSERT_NE(pkCaption, nullptr);
            EXPECT_EQ(LooksOf(pkCaption), kOk);
            EXPECT_EQ(pkCaption->GetWidth(), pkButton->GetWidth());
            bOk = true;
        } else if (pkButton->GetX() == kStatTitleCancelRect.x) {
            ASSERT_NE(pkCaption, nullptr);
            EXPECT_EQ(LooksOf(pkCaption), kCancel);
            bCancel = true;
        } else {
            EXPECT_TRUE(Children(pkButton).empty());
        }
    }
    EXPECT_TRUE(bOk);
    EXPECT_TRUE(bCancel);

    // The title in yellow, centred, over its node (the builder's 2 left and 2 down).
    bool bTitle = false;
    for (KtWin* pkChild : Children(pkWin)) {
        KtWinText* pkText = NiDynamicCast<KtWinText>(pkChild);
        if (pkText != nullptr && pkText != pkWin->GetSelectionText()) {
            EXPECT_FALSE(bTitle);
            bTitle = true;
            EXPECT_EQ(pkText->GetX(), kStatTitleTitleRect.x - 2);
            EXPECT_EQ(pkText->GetY(), kStatTitleTitleRect.y + 2);
            const TextLooks kTitle = {{1.0f, 1.0f, 0.0f}, kCentred, kTitleCaption};
            EXPECT_EQ(LooksOf(pkText), kTitle);
        }
    }
    EXPECT_TRUE(bTitle);

    // The selection text: empty, white and centred inside the bar's picture.
    KtWinText* pkSelection = pkWin->GetSelectionText();
    ASSERT_NE(pkSelection, nullptr);
    EXPECT_EQ(pkSelection->GetParentWin(), pkWin);
    EXPECT_EQ(pkSelection->GetX(), kStatTitleSelectionRect.x);
    EXPECT_EQ(pkSelection->GetY(), kStatTitleSelectionRect.y + 2);
    const TextLooks kEmptyCentred = {{1.0f, 1.0f, 1.0f}, kCentred, ""};
    EXPECT_EQ(LooksOf(pkSelection), kEmptyCentred);

    // The selected title's slot: 32 x 32, 3 pixels inside the icon's picture, on the window.
    KtWinSlotBut* pkSlot = pkWin->GetSelectIcon();
    ASSERT_NE(pkSlot, nullptr);
    EXPECT_EQ(pkSlot->GetParentWin(), pkWin);
    EXPECT_EQ(pkSlot->GetX(), kStatTitleSelectIconRect.x + 3);
    EXPECT_EQ(pkSlot->GetY(), kStatTitleSelectIconRect.y + 3);
    EXPECT_EQ(pkSlot->GetWidth(), 32u);
    EXPECT_EQ(pkSlot->GetHeight(), 32u);
}

TEST_F(StatTitleWinTest, TheFourRowsHoldTheirEmptyTextsAndIconSlotAtTheirNodes) {
    StatTitleWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    EXPECT_EQ(pkWin->GetPanel(StatTitleWin::kRowCount), nullptr);
    const TextLooks kEmptyLeft = {{1.0f, 1.0f, 1.0f}, KtWinText::ALIGN_MIDDLE, ""};
    for (std::uint32_t uiRow = 0; uiRow < StatTitleWin::kRowCount; uiRow++) {
        SCOPED_TRACE(uiRow);
        StatTitlePanel* pkPanel = pkWin->GetPanel(uiRow);
        ASSERT_NE(pkPanel, nullptr);
        EXPECT_EQ(pkPanel->GetParentWin(), pkWin);
        // The panel sits at the layout's origin, the frame's corner.
        EXPECT_EQ(pkPanel->GetX(), kStatTitleFrameRect.x);
        EXPECT_EQ(pkPanel->GetY(), kStatTitleFrameRect.y);
        EXPECT_EQ(pkPanel->GetWidth(), 32u);
        EXPECT_EQ(pkPanel->GetHeight(), 32u);

        const StatTitleRowRects& kRects = kStatTitleRows[uiRow];
        const UiLayoutRect akTexts[] = {kRects.name, kRects.desc, kRects.rank, kRects.nextTxt,
                                        kRects.nextDesc};
        std::vector<KtWinText*> kTexts;
        KtWin* pkIcon = nullptr;
        for (KtWin* pkChild : Children(pkPanel)) {
            if (KtWinText* pkText = NiDynamicCast<KtWinText>(pkChild)) {
                kTexts.push_back(pkText);
            } else if (NiDynamicCast<KtWinImage>(pkChild) != nullptr) {
                EXPECT_EQ(pkIcon, nullptr);
                pkIcon = pkChild;
            }
        }
        ASSERT_EQ(kTexts.size(), std::size(akTexts));
        for (const UiLayoutRect& kRect : akTexts) {
            SCOPED_TRACE(kRect.y * 1000 + kRect.x);
            std::size_t uiFound = 0;
            for (KtWinText* pkText : kTexts) {
                if (pkText->GetX() == kRect.x - 2 && pkText->GetY() == kRect.y + 2) {
                    uiFound++;
                    EXPECT_EQ(pkText->GetWidth(), static_cast<std::uint32_t>(kRect.width));
                    EXPECT_EQ(pkText->GetHeight(), static_cast<std::uint32_t>(kRect.height));
                    EXPECT_EQ(LooksOf(pkText), kEmptyLeft);
                    EXPECT_NE(pkText->GetFont(), nullptr);
                }
            }
            EXPECT_EQ(uiFound, 1u);
        }

        ASSERT_NE(pkIcon, nullptr);
        EXPECT_EQ(pkIcon->GetX(), kRects.icon.x);
        EXPECT_EQ(pkIcon->GetY(), kRects.icon.y);
        const std::vector<KtWin*> kInIcon = Children(pkIcon);
        ASSERT_EQ(kInIcon.size(), 1u);
        KtWinSlotBut* pkSlot = dynamic_cast<KtWinSlotBut*>(kInIcon[0]);
        ASSERT_NE(pkSlot, nullptr);
        EXPECT_EQ(pkSlot->GetX(), 3);
        EXPECT_EQ(pkSlot->GetY(), 3);
        EXPECT_EQ(pkSlot->GetWidth(), 32u);
        EXPECT_EQ(pkSlot->GetHeight(), 32u);
    }
}

TEST_F(StatTitleWinTest, OkCancelAndCloseHideTheWindowAndOtherCommandsChangeNothing) {
    StatTitleWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    const struct {
        std::uint32_t uiCommand;
        bool bShown;
    } akCases[] = {
        {StatTitleWin::kOkCommand, false},
        {StatTitleWin::kCancelCommand, false},
        {StatTitleWin::kSelectionCommand, true},
        {0, true},
        {7, true},
        {11, true},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.uiCommand);
        ASSERT_TRUE(Manager().ShowWindow(pkWin));
        const std::int32_t iX = pkWin->GetX();
        const std::int32_t iY = pkWin->GetY();
        Press(pkWin, kCase.uiCommand);
        EXPECT_EQ(pkWin->IsShow(), kCase.bShown);
        EXPECT_TRUE(Manager().GetMessageQueue().IsEmpty());
        // Nothing else moves: the window stays where it was and the selection stays empty.
        EXPECT_EQ(pkWin->GetX(), iX);
        EXPECT_EQ(pkWin->GetY(), iY);
        EXPECT_EQ(TextOf(pkWin->GetSelectionText()), "");
        EXPECT_TRUE(Manager().IsWindowAlive(pkWin));
    }
}

TEST_F(StatTitleWinTest, ClickingTheCloseButtonHidesTheWindow) {
    StatTitleWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    ASSERT_TRUE(Manager().ShowWindow(pkWin));
    const std::int32_t iX = pkWin->GetX() + kStatTitleCloseRect.x + kStatTitleCloseRect.width / 2;
    const std::int32_t iY = pkWin->GetY() + kStatTitleCloseRect.y + kStatTitleCloseRect.height / 2;
    Click(iX, iY);
    // The button's command, then the window's hide.
    Manager().DispatchPostedMessages();
    Manager().DispatchPostedMessages();
    EXPECT_FALSE(pkWin->IsShow());
}

TEST_F(StatTitleWinTest, OpeningAgainAfterClosingShowsTheSameWindow) {
    // The character status window's way: made on the first opening and kept, shown through
    // the window manager each time.
    StatTitleWin* pkKept = nullptr;
    std::size_t uiRegistered = 0;
    for (int iOpening = 0; iOpening < 3; iOpening++) {
        SCOPED_TRACE(iOpening);
        if (pkKept == nullptr) {
            pkKept = CreateStatTitleWin(&m_kListener);
            ASSERT_NE(pkKept, nullptr);
            uiRegistered = Manager().GetRegisteredWindows().size();
        }
        StatTitlePanel* pkFirstRow = pkKept->GetPanel(0);
        ASSERT_TRUE(Manager().ShowWindow(pkKept));
        EXPECT_TRUE(pkKept->IsShow());
        EXPECT_EQ(Manager().GetShownWindows().back(), pkKept);

        Press(pkKept, iOpening % 2 == 0 ? StatTitleWin::kCancelCommand : StatTitleWin::kOkCommand);
        EXPECT_FALSE(pkKept->IsShow());
        // Closed, not destroyed: the window and its rows stay for the next opening.
        EXPECT_TRUE(Manager().IsWindowAlive(pkKept));
        EXPECT_EQ(pkKept->GetPanel(0), pkFirstRow);
        EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiRegistered);
    }
}
