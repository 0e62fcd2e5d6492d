/*
 * Checks a list window whose fixed set of row buttons shows a sliding part of a longer item list.
 * The fixture makes a layout of known sizes, fills and builds a creation info from it, and creates
 * the list from that info, a background and a font. Item changes stay in the data until
 * RefreshRows copies them to the rows and cells, while Clear and row clicks update the rows
 * themselves. Clicks run from row button to list to parent, where recorded OnCommand calls show id
 * and item index. Those records and the window manager's register are shared, so tests clear or
 * count them before the step they measure.
 */
#include "client/ui/SlideListWin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "client/ui/KtSharedToolTip.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinLayoutBut.h"
#include "client/ui/KtWinMarkupText.h"
#include "client/ui/SLWCreateInfo.h"
#include "client/ui/tests/ImageSetTestSupport.h"
#include "client/ui/tests/TextTestSupport.h"
#include "client/ui/tests/WindowManagerTestSupport.h"

namespace {

using ImageSetTestSupport::LayoutQuadNode;
using testwindows::CallsNamed;

// The list's layout: its background, the row background's two frames and two columns. The
// row background lies at (10, 50); the columns at (20, 52) and (130, 53) of the scene.
constexpr std::int32_t kRowX = 10;
constexpr std::int32_t kRowY = 50;

// Holds what a list is made from: font, textures, layout, creation info and parent window. Tests
// keep lists by raw pointer; a list is a child of m_spParent and goes when the parent destroys its
// children.
class SlideListWinTest : public wmtest::WindowManagerTest {
protected:
    void SetUp() override {
        // The base comes first because Shown, used below for the parent, needs the window manager
        // it sets up.
        wmtest::WindowManagerTest::SetUp();
        ASSERT_TRUE(m_kFontScope.IsAdded());
        m_spFont = MakeBoxKtFont(m_kFontScope);
        ASSERT_TRUE(m_spFont);
        m_spTexture = ImageSetTestSupport::MakeRgbaTexture(64, 64);
        // The columns get a texture apart from the frames' one, so a test can tell from an image
        // set's texture which part of the layout it was made from.
        m_spColumnTexture = ImageSetTestSupport::MakeRgbaTexture(32, 32);
        m_spParent = Shown(100, 100, 400, 300);
    }

    void TearDown() override {
        // The multi-line tooltip window is shared beyond the fixture. Resetting it here keeps a
        // test's window from being offered to the cells of a later test.
        SetMultiLineTextWin(nullptr);
        m_spParent = nullptr;
        // Assigning an empty info drops its items, and with them the layout roots and image sets
        // they hold, before the textures and the base fixture go.
        m_kInfo = SLWCreateInfo();
        m_spLayout = nullptr;
        m_spTexture = nullptr;
        m_spColumnTexture = nullptr;
        m_spFont = nullptr;
        wmtest::WindowManagerTest::TearDown();
    }

    // Layout
    //   A layout root with the background "ListBack" (300 x uiListHeight), the row frames
    //   "ColumnBarNor" and "ColumnBarOver" (280 x uiRowHeight at (10, 50)) and the columns
    //   "ColName" (100 x 16 at (20, 52)) and "ColLevel" (50 x 14 at (130, 53)); the columns show
    //   their own texture.
    NiNodePtr Layout(float fListHeight, float fRowHeight) {
        NiNodePtr spRoot =
            ImageSetTestSupport::MakeLayoutRoot({{"ListBack", 0, 0, 300, fListHeight},
                                                 {"ColumnBarNor", kRowX, kRowY, 280, fRowHeight},
                                                 {"ColumnBarOver", kRowX, kRowY, 280, fRowHeight}},
                                                m_spTexture);
        spRoot->AttachChild(
            ImageSetTestSupport::MakeQuadNode({"ColName", 20, 52, 100, 16}, m_spColumnTexture));
        spRoot->AttachChild(
            ImageSetTestSupport::MakeQuadNode({"ColLevel", 130, 53, 50, 14}, m_spColumnTexture));
        // The columns were attached after MakeLayoutRoot returned, so the whole tree is updated
        // once more; positions read from a stale tree would not include them.
        spRoot->UpdateProperties();
        spRoot->Update(0.0f);
        return spRoot;
    }

    // FillInfo
    //   A row background and the named columns, with row offsets (3, 0); not built.
    static void FillInfo(SLWCreateInfo& kInfo, NiNode* pkRoot,
                         std::initializer_list<const char*> kColumns) {
        // The row background has to be the first item: Build refuses an info that starts with a
        // column. The columns follow in the order given, which becomes their column index.
        SLWCreateInfo::Item* pkRow = kInfo.AddItem();
        pkRow->m_uiKind = SLWCreateInfo::Item::KIND_ROW;
        pkRow->m_spLayoutRoot = pkRoot;
        pkRow->m_kNodeNames = {"ColumnBarNor", "ColumnBarOver"};
        for (const char* pcColumn : kColumns) {
            SLWCreateInfo::Item* pkColumn = kInfo.AddItem();
            pkColumn->m_uiKind = SLWCreateInfo::Item::KIND_COLUMN;
            pkColumn->m_spLayoutRoot = pkRoot;
            pkColumn->m_kNodeNames = {pcColumn};
        }
        // The x offset moves the row window to x 3 and is added to the cells' x inside the row
        // too, so "ColName" ends up at 10 + 3 = 13.
        kInfo.m_iRowXOffset = 3;
        kInfo.m_iRowYOffset = 0;
    }

    // Background
    //   The list's background image set of the layout.
    static KtImageSetPtr Background(NiNode* pkRoot) {
        // The call needs a pair of coordinates, but they are not used afterwards: a list lies
        // where its creation call puts it.
        std::int32_t iX = 0;
        std::int32_t iY = 0;
        return KtImageSet::CreateFromLayout(pkRoot, "ListBack", iX, iY, nullptr);
    }

    // MakeList
    //   A list at (10, 10) in the parent window, the layout's list height and row height, the
    //   two columns (or those given), row spacing 5; null when creation fails.
    SlideListWin* MakeList(float fListHeight, float fRowHeight = 20, std::uint32_t uiSpacing = 5,
                           std::initializer_list<const char*> kColumns = {"ColName", "ColLevel"},
                           bool bMarkup = false) {
        // Layout and info are replaced on each call. The info must be a new one, because Build
        // refuses to run twice and old items would pile up. A test that needs the info changed
        // before Build cannot use this helper and does these steps itself.
        m_spLayout = Layout(fListHeight, fRowHeight);
        m_kInfo = SLWCreateInfo();
        FillInfo(m_kInfo, m_spLayout, kColumns);
        // Returning null here looks the same to the caller as a failed creation, so tests that
        // expect null should be sure that their layout builds.
        if (!m_kInfo.Build(nullptr)) {
            return nullptr;
        }
        KtImageSetPtr spBack = Background(m_spLayout);
        return SlideListWin::CreateSlideListWithFont(10, 10, spBack, m_spParent, m_spFont, &m_kInfo,
                                                     uiSpacing, bMarkup);
    }

    // AddItems
    //   Items with the given first texts.
    static void AddItems(SlideListWin* pkList, std::initializer_list<const char*> kTexts) {
        for (const char* pcText : kTexts) {
            // The text goes to column 0; the other cells of a new item start empty.
            pkList->AddItem(pcText);
        }
    }

    // AddNumbered
    //   uiCount items "Item <n>" with the level "<n>".
    static void AddNumbered(SlideListWin* pkList, std::uint32_t uiCount) {
        for (std::uint32_t ui = 0; ui < uiCount; ui++) {
            // The index comes from AddItem and not from the loop, because the list may hold items
            // already. Called on a list of 4, the first new text is "Item 0" but its index is 4.
            const std::int32_t iIndex = pkList->AddItem(("Item " + std::to_string(ui)).c_str());
            pkList->SetCellText(iIndex, 1, std::to_string(ui).c_str());
        }
    }

    // FirstTexts
    //   The first cell texts of the items, in order.
    static std::vector<std::string> FirstTexts(const SlideListWin* pkList) {
        std::vector<std::string> kTexts;
        for (std::uint32_t ui = 0; ui < pkList->GetItemCount(); ui++) {
            const char* pcText = pkList->GetCellText(static_cast<std::int32_t>(ui), 0);
            kTexts.push_back(pcText ? pcText : "<none>");
        }
        return kTexts;
    }

    // NodeText
    //   The text a cell window's node holds ("" for none).
    static std::string NodeText(const KtWinMarkupText* pkCell) {
        // A cell without a text node and a node without a text both read as "", so a test that
        // cares about the node itself has to check it separately.
        const char* pcText = pkCell->GetTextNode() ? pkCell->GetTextNode()->GetText() : nullptr;
        return pcText ? pcText : "";
    }

    BoxFontScope m_kFontScope{DefaultBoxFont()};
    KtFontPtr m_spFont;
    NiSourceTexturePtr m_spTexture;
    NiSourceTexturePtr m_spColumnTexture;
    NiNodePtr m_spLayout;
    SLWCreateInfo m_kInfo;
    NiRefPtr<wmtest::MgrWin> m_spParent;
};

// ---- Creation info ----

TEST_F(SlideListWinTest, BuildMakesTheImageSetsAndTheColumnPositionsRelativeToTheRow) {
    NiNodePtr spRoot = Layout(190, 20);
    SLWCreateInfo kInfo;
    // Before Build there is no row image to measure, and the height reads -1; afterwards it is the
    // 20 of the layout's row frames.
    EXPECT_EQ(kInfo.GetRowHeight(), -1);
    FillInfo(kInfo, spRoot, {"ColName", "ColLevel"});
    ASSERT_TRUE(kInfo.Build(nullptr));
    EXPECT_TRUE(kInfo.IsBuilt());
    ASSERT_EQ(kInfo.m_kItems.size(), 3u);

    const SLWCreateInfo::Item& kRow = *kInfo.m_kItems[0];
    ASSERT_TRUE(kRow.m_spImageSet);
    EXPECT_EQ(kRow.m_spImageSet->GetFrameCount(), 2u);
    EXPECT_EQ(kRow.m_spImageSet->GetTexture(), m_spTexture);
    // The row background keeps its scene position (10, 50). It is the origin for the columns,
    // whose own positions are stored relative to it.
    EXPECT_EQ(kRow.m_iX, kRowX);
    EXPECT_EQ(kRow.m_iY, kRowY);
    EXPECT_EQ(kInfo.GetRowHeight(), 20);

    const SLWCreateInfo::Item& kName = *kInfo.m_kItems[1];
    ASSERT_TRUE(kName.m_spImageSet);
    EXPECT_EQ(kName.m_spImageSet->GetFrameCount(), 1u);
    EXPECT_EQ(kName.m_spImageSet->GetTexture(), m_spColumnTexture);
    // "ColName" lies at (20, 52) in the scene, so relative to the row it is 20 - 10 = 10 and 52 -
    // 50 = 2. "ColLevel" at (130, 53) gives 120 and 3 in the same way.
    EXPECT_EQ(kName.m_iX, 10);
    EXPECT_EQ(kName.m_iY, 2);
    EXPECT_EQ(kInfo.m_kItems[2]->m_iX, 120);
    EXPECT_EQ(kInfo.m_kItems[2]->m_iY, 3);

    // Built once only.
    EXPECT_FALSE(kInfo.Build(nullptr));
    // The refused second call leaves the first result in place; the info can still be used to
    // create a list.
    EXPECT_TRUE(kInfo.IsBuilt());
}

TEST_F(SlideListWinTest, BuildGivesTheRowBackgroundTheTextureItIsHandedButNotTheColumns) {
    NiNodePtr spRoot = Layout(190, 20);
    NiSourceTexturePtr spOther = ImageSetTestSupport::MakeRgbaTexture(16, 16);
    SLWCreateInfo kInfo;
    FillInfo(kInfo, spRoot, {"ColName"});
    // The texture passed to Build replaces the layout's own one for the row frames. The column
    // keeps the texture found in its node.
    ASSERT_TRUE(kInfo.Build(spOther));
    EXPECT_EQ(kInfo.m_kItems[0]->m_spImageSet->GetTexture(), spOther);
    EXPECT_EQ(kInfo.m_kItems[1]->m_spImageSet->GetTexture(), m_spColumnTexture);
}

TEST_F(SlideListWinTest, BuildRefusesMissingRootsNamesNodesAndWrongKinds) {
    struct Case {
        const char* pcWhat;
        // Each case spoils one thing in an info that would otherwise build. The lambdas capture
        // nothing, which is what lets them be stored as plain function pointers.
        void (*pfnBreak)(SLWCreateInfo&);
    };
    // Item 0 is the row background, items 1 and 2 are the two columns. The kinds are checked by
    // place as well: one row background, at the front, then columns.
    const Case akCases[] = {
        {"no items", [](SLWCreateInfo& kInfo) { kInfo.m_kItems.clear(); }},
        {"row without root",
         [](SLWCreateInfo& kInfo) { kInfo.m_kItems[0]->m_spLayoutRoot = nullptr; }},
        {"column without root",
         [](SLWCreateInfo& kInfo) { kInfo.m_kItems[2]->m_spLayoutRoot = nullptr; }},
        {"row without names",
         [](SLWCreateInfo& kInfo) { kInfo.m_kItems[0]->m_kNodeNames.clear(); }},
        {"column without names",
         [](SLWCreateInfo& kInfo) { kInfo.m_kItems[1]->m_kNodeNames.clear(); }},
        {"first item a column",
         [](SLWCreateInfo& kInfo) {
             kInfo.m_kItems[0]->m_uiKind = SLWCreateInfo::Item::KIND_COLUMN;
         }},
        {"second row background",
         [](SLWCreateInfo& kInfo) { kInfo.m_kItems[2]->m_uiKind = SLWCreateInfo::Item::KIND_ROW; }},
        {"unknown kind", [](SLWCreateInfo& kInfo) { kInfo.m_kItems[1]->m_uiKind = 3; }},
        {"missing column node",
         [](SLWCreateInfo& kInfo) { kInfo.m_kItems[2]->m_kNodeNames = {"NoSuchNode"}; }},
        {"missing row frame",
         [](SLWCreateInfo& kInfo) { kInfo.m_kItems[0]->m_kNodeNames.push_back("NoSuchNode"); }},
    };
    NiNodePtr spRoot = Layout(190, 20);
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        SLWCreateInfo kInfo;
        // The info is filled anew for each case, while the layout can be shared because the
        // breaking functions change the info and not the nodes.
        FillInfo(kInfo, spRoot, {"ColName", "ColLevel"});
        kCase.pfnBreak(kInfo);
        EXPECT_FALSE(kInfo.Build(nullptr));
        EXPECT_FALSE(kInfo.IsBuilt());
    }
}

// ---- Creation ----

TEST_F(SlideListWinTest, RowsFitTheHeightAtTheirPitchAndAreCentred) {
    // Height 190 at a pitch of 20 + 5 gives 190 / 25 = 7 whole rows, with the spacing counted for
    // the last row too. Of the 15 pixels left over, half, rounded down, goes above the first row.
    SlideListWin* pkList = MakeList(190, 20, 5);
    ASSERT_NE(pkList, nullptr);
    EXPECT_EQ(pkList->GetParentWin(), m_spParent);
    EXPECT_EQ(pkList->GetHeight(), 190u);
    // Pitch 25: 7 rows, (190 - 175) / 2 = 7 pixels above the first.
    ASSERT_EQ(pkList->GetRowCount(), 7u);
    EXPECT_EQ(pkList->GetColumnCount(), 2u);
    EXPECT_EQ(pkList->GetRowWin(7), nullptr);
    EXPECT_EQ(pkList->GetRowWin(-1), nullptr);
    for (std::int32_t iRow = 0; iRow < 7; iRow++) {
        SCOPED_TRACE(iRow);
        KtWinLayoutBut* pkRow = pkList->GetRowWin(iRow);
        ASSERT_NE(pkRow, nullptr);
        EXPECT_EQ(pkRow->GetParentWin(), pkList);
        EXPECT_EQ(pkRow->GetX(), 3);
        // Row 6 starts at 7 + 150 = 157 and ends at 177, inside the list's 190.
        EXPECT_EQ(pkRow->GetY(), 7 + 25 * iRow);
        EXPECT_EQ(pkRow->GetHeight(), 20u);
        EXPECT_EQ(pkRow->GetRowIndex(), iRow);
        // All rows send the same two commands to the list and are told apart by their row index,
        // so the index has to match the row's place.
        EXPECT_EQ(pkRow->GetCommandId(), SlideListWin::kRowLeftCommand);
        EXPECT_EQ(pkRow->GetRightCommand(),
                  static_cast<std::int32_t>(SlideListWin::kRowRightCommand));
        EXPECT_EQ(pkRow->GetClickMode(), KtWinBut::CLICK_AT_RELEASE);
        EXPECT_FALSE(pkRow->IsSelected());
        EXPECT_EQ(pkRow->GetCellCount(), 2u);
    }
    EXPECT_EQ(pkList->GetScrollRange(), 0);
    EXPECT_EQ(pkList->m_iScrollOffset, 0);
    // Highlighting is on from the start, and both command ids are -1 until the owner sets them.
    // Clicks are still reported with -1, as the mouse test shows.
    EXPECT_EQ(pkList->m_ucHighlightSelection, 1);
    EXPECT_EQ(pkList->m_iLeftCommandId, -1);
    EXPECT_EQ(pkList->m_iRightCommandId, -1);
    EXPECT_EQ(pkList->GetCellFont(), m_spFont);
}

TEST_F(SlideListWinTest, CellsAreMarkupLabelsAtTheColumnPlaces) {
    wmtest::MgrWin* pkToolTip = Win(0, 0, 50, 20);
    // Recorded before the list is made, because the cells are expected to have it as their tooltip
    // source straight after creation.
    SetMultiLineTextWin(pkToolTip);
    SlideListWin* pkList = MakeList(190, 20, 5);
    ASSERT_NE(pkList, nullptr);
    KtWinMarkupText* pkName = pkList->GetCellWin(2, 0);
    KtWinMarkupText* pkLevel = pkList->GetCellWin(2, 1);
    ASSERT_NE(pkName, nullptr);
    ASSERT_NE(pkLevel, nullptr);
    EXPECT_EQ(pkName->GetParentWin(), pkList->GetRowWin(2));
    EXPECT_EQ(pkList->GetRowWin(2)->GetCell(0), pkName);
    // Column position relative to the row background plus the row offsets (3, 0).
    EXPECT_EQ(pkName->GetX(), 13);
    EXPECT_EQ(pkName->GetY(), 2);
    EXPECT_EQ(pkName->GetWidth(), 100u);
    EXPECT_EQ(pkName->GetHeight(), 16u);
    // "ColLevel" is 130 - 10 = 120 from the row's left edge, and the row x offset of 3 brings it
    // to 123.
    EXPECT_EQ(pkLevel->GetX(), 123);
    EXPECT_EQ(pkLevel->GetWidth(), 50u);
    EXPECT_EQ(pkLevel->GetHeight(), 14u);
    EXPECT_EQ(pkName->GetMargin(), 30u);
    EXPECT_EQ(pkName->GetToolTipSource(), pkToolTip);
    EXPECT_EQ(pkName->GetFont(), m_spFont);
    // A new cell shows this filler text until a refresh puts an item's text there. Other tests
    // rely on it to see that nothing has been refreshed yet.
    EXPECT_EQ(std::string(pkName->GetText()), "Column");
    ASSERT_NE(pkName->GetTextNode(), nullptr);
    // Format 5 is also what the cells of a new item carry, so a first refresh does not change the
    // alignment.
    EXPECT_EQ(pkName->GetTextNode()->GetFormat(), KtWinText::AlignFormat(5));
    EXPECT_FALSE(pkName->GetTextNode()->GetMarkup());

    // The screen places: list (10, 10) + row (3, 7 + 50) + cell.
    EXPECT_EQ(pkList->GetCellScreenX(2, 0), 10 + 3 + 13);
    // The parent's own (100, 100) is not part of these sums: they come to 26 and 69, counted from
    // the parent's corner.
    EXPECT_EQ(pkList->GetCellScreenY(2, 0), 10 + 57 + 2);
    // A row or column that does not exist gives 0 for its place, which a caller cannot tell from a
    // real 0; the window lookups below give null instead.
    EXPECT_EQ(pkList->GetCellScreenX(2, 2), 0);
    EXPECT_EQ(pkList->GetCellScreenY(7, 0), 0);
    EXPECT_EQ(pkList->GetCellWin(0, 2), nullptr);
    EXPECT_EQ(pkList->GetCellWin(0, -1), nullptr);
    EXPECT_EQ(pkList->GetCellWin(-1, 0), nullptr);
}

TEST_F(SlideListWinTest, TheCellFlagSwitchesOnBraceMarkupAndTheByteLimitPassesToTheCells) {
    m_spLayout = Layout(100, 20);
    FillInfo(m_kInfo, m_spLayout, {"ColName"});
    // Item 1 is the column. Limit and fit flag are set on the info before the list exists, since
    // the cells take them over when they are created.
    m_kInfo.m_kItems[1]->m_uiByteLimit = 6;
    m_kInfo.m_kItems[1]->m_ucFitToWidth = 1;
    ASSERT_TRUE(m_kInfo.Build(nullptr));
    SlideListWin* pkList = SlideListWin::CreateSlideListWithFont(
        0, 0, Background(m_spLayout), m_spParent, m_spFont, &m_kInfo, 5, true);
    ASSERT_NE(pkList, nullptr);
    KtWinMarkupText* pkCell = pkList->GetCellWin(0, 0);
    ASSERT_NE(pkCell, nullptr);
    EXPECT_TRUE(pkCell->GetTextNode()->GetMarkup());
    EXPECT_EQ(pkCell->GetByteLimit(), 6u);
    EXPECT_TRUE(pkCell->IsFitToWidth());
    // Without a multi-line tooltip window the cells have no tooltip source.
    EXPECT_EQ(pkCell->GetToolTipSource(), nullptr);
}

TEST_F(SlideListWinTest, CreateFailsAndLeavesNothingRegisteredWhenNoRowFits) {
    struct Case {
        const char* pcWhat;
        float fListHeight;
        float fRowHeight;
        std::uint32_t uiSpacing;
    };
    // A row needs its height plus the spacing: 20 does not fit in 19, and 25 does not fit in 24
    // although the bare row would. With height and spacing both 0 the pitch is 0, which gives no
    // usable row count.
    const Case akCases[] = {
        {"row taller than the list", 19, 20, 0},
        {"pitch taller than the list", 24, 20, 5},
        {"row of no height, no spacing", 100, 0, 0},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        // Counts taken before the attempt show whether a failed creation left a half-made list
        // behind in the manager or the parent.
        const std::size_t uiRegistered = Manager().GetRegisteredWindows().size();
        const std::uint32_t uiChildren = m_spParent->GetChildCount();
        EXPECT_EQ(MakeList(kCase.fListHeight, kCase.fRowHeight, kCase.uiSpacing), nullptr);
        EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiRegistered);
        std::uint32_t uiLive = 0;
        // The parent's child count can include empty places, so the children that are really there
        // are counted one by one.
        for (std::uint32_t ui = 0; ui < m_spParent->GetChildCount(); ui++) {
            uiLive += m_spParent->GetAt(ui) ? 1u : 0u;
        }
        EXPECT_LE(uiLive, uiChildren);
    }
    // One row that just fits: 25 = 20 + 5.
    SlideListWin* pkList = MakeList(25, 20, 5);
    ASSERT_NE(pkList, nullptr);
    // With 25 / 25 = 1 row nothing is left over, so the row starts at y 0.
    EXPECT_EQ(pkList->GetRowCount(), 1u);
    EXPECT_EQ(pkList->GetRowWin(0)->GetY(), 0);
}

TEST_F(SlideListWinTest, CreateFailsWithoutABuiltInfoOrABackground) {
    m_spLayout = Layout(190, 20);
    FillInfo(m_kInfo, m_spLayout, {"ColName"});
    KtImageSetPtr spBack = Background(m_spLayout);
    const std::size_t uiRegistered = Manager().GetRegisteredWindows().size();
    // The info is filled but not built at this point. The order of the checks matters: after the
    // Build below, the missing background is the one remaining reason to fail.
    EXPECT_EQ(SlideListWin::CreateSlideList(0, 0, spBack, m_spParent, &m_kInfo, 5, false), nullptr);
    EXPECT_EQ(SlideListWin::CreateSlideList(0, 0, spBack, m_spParent, nullptr, 5, false), nullptr);
    ASSERT_TRUE(m_kInfo.Build(nullptr));
    EXPECT_EQ(SlideListWin::CreateSlideList(0, 0, nullptr, m_spParent, &m_kInfo, 5, false),
              nullptr);
    EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiRegistered);

    // Built and with a background it works; without a font given, the cells take slot 0's.
    SlideListWin* pkList =
        SlideListWin::CreateSlideList(0, 0, spBack, m_spParent, &m_kInfo, 5, false);
    ASSERT_NE(pkList, nullptr);
    // The list records the font it was given, here none, and does not report the one its cells
    // fall back on.
    EXPECT_EQ(pkList->GetCellFont(), nullptr);
    EXPECT_EQ(pkList->GetRowCount(), 7u);
    // Row windows and cells: 7 + 7, beside the list itself.
    EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiRegistered + 15);
}

// ---- Items ----

TEST_F(SlideListWinTest, ItemsAreAddedRemovedAndCleared) {
    SlideListWin* pkList = MakeList(100, 20, 5); // 4 rows
    ASSERT_NE(pkList, nullptr);
    ASSERT_EQ(pkList->GetRowCount(), 4u);
    EXPECT_EQ(pkList->AddItem("alpha"), 0);
    // A null text still adds an item; its first cell is then an empty string and not null.
    EXPECT_EQ(pkList->AddItem(nullptr), 1);
    EXPECT_EQ(pkList->AddItem("gamma"), 2);
    EXPECT_EQ(pkList->GetItemCount(), 3u);
    EXPECT_EQ(std::string(pkList->GetCellText(0, 0)), "alpha");
    EXPECT_EQ(std::string(pkList->GetCellText(0, 1)), "");
    EXPECT_EQ(std::string(pkList->GetCellText(1, 0)), "");
    const SlideListWin::ListItemPtr spItem = pkList->GetItem(0);
    ASSERT_TRUE(spItem);
    // An item gets one cell for each column of the list, whatever texts it was given. User value,
    // tags and selection mark start at 0, the colour at white.
    EXPECT_EQ(spItem->m_kCells.size(), 2u);
    EXPECT_EQ(spItem->m_uiData, 0u);
    EXPECT_EQ(spItem->m_ucSelected, 0);
    const SlideListWin::Cell& kCell = spItem->m_kCells[1];
    EXPECT_EQ(kCell.m_uiTag, 0u);
    EXPECT_EQ(kCell.m_uiRed, 255u);
    EXPECT_EQ(kCell.m_uiGreen, 255u);
    EXPECT_EQ(kCell.m_uiBlue, 255u);
    EXPECT_EQ(kCell.m_uiFormat, 5u);

    EXPECT_TRUE(pkList->RemoveAt(1));
    EXPECT_EQ(FirstTexts(pkList), (std::vector<std::string>{"alpha", "gamma"}));
    // Removal closes the gap: "gamma" moved from index 2 to 1, so index 2 is now past the end and
    // is refused.
    EXPECT_FALSE(pkList->RemoveAt(2));
    EXPECT_FALSE(pkList->RemoveAt(-1));
    EXPECT_EQ(pkList->GetItemCount(), 2u);

    pkList->Clear();
    EXPECT_EQ(pkList->GetItemCount(), 0u);
    EXPECT_FALSE(pkList->GetItem(0));
}

TEST_F(SlideListWinTest, AnItemOfAListWithoutColumnsHasNoCells) {
    // An info with just the row background is enough for a list. Items can still be added and
    // counted, but their text is dropped because there is no cell to hold it.
    SlideListWin* pkList = MakeList(100, 20, 5, {});
    ASSERT_NE(pkList, nullptr);
    EXPECT_EQ(pkList->GetColumnCount(), 0u);
    EXPECT_EQ(pkList->AddItem("ignored"), 0);
    const SlideListWin::ListItemPtr spItem = pkList->GetItem(0);
    ASSERT_TRUE(spItem);
    EXPECT_TRUE(spItem->m_kCells.empty());
    EXPECT_EQ(spItem->m_uiData, 0u);
    EXPECT_EQ(spItem->m_ucSelected, 0);
    EXPECT_EQ(pkList->GetCellText(0, 0), nullptr);
    EXPECT_EQ(pkList->GetRowWin(0)->GetCellCount(), 0u);
}

TEST_F(SlideListWinTest, TheScrollRangeFollowsTheItemsAndClearKeepsTheOffset) {
    SlideListWin* pkList = MakeList(100, 20, 5);
    ASSERT_NE(pkList, nullptr);
    ASSERT_EQ(pkList->GetRowCount(), 4u);
    AddNumbered(pkList, 3);
    // The range is the item count less the row count plus 1, and 0 while the items do not fill the
    // rows. With 4 rows: 3 items give 0, 4 give 1, 10 give 7 and 9 give 6.
    EXPECT_EQ(pkList->GetScrollRange(), 0);
    pkList->AddItem("four");
    EXPECT_EQ(pkList->GetScrollRange(), 1);
    AddNumbered(pkList, 6);
    EXPECT_EQ(pkList->GetItemCount(), 10u);
    EXPECT_EQ(pkList->GetScrollRange(), 7);
    ASSERT_TRUE(pkList->RemoveAt(0));
    EXPECT_EQ(pkList->GetScrollRange(), 6);
    // The offset is a plain field that Clear does not touch. An owner that refills the list has to
    // reset it, or the refresh starts at the old place.
    pkList->m_iScrollOffset = 5;
    pkList->Clear();
    EXPECT_EQ(pkList->GetScrollRange(), 0);
    EXPECT_EQ(pkList->m_iScrollOffset, 5);
}

TEST_F(SlideListWinTest, TheScrollRatioSetsTheOffsetToTheTruncatedShareOfTheRange) {
    SlideListWin* pkList = MakeList(100, 20, 5);
    ASSERT_NE(pkList, nullptr);
    ASSERT_EQ(pkList->GetRowCount(), 4u);
    AddNumbered(pkList, 10);
    ASSERT_EQ(pkList->GetScrollRange(), 7);
    EXPECT_EQ(pkList->GetScrollRatio(), 0.0f);
    // The offset is ratio times range, cut off: 0.5 * 7 = 3.5 gives 3, 0.99 * 7 = 6.93 gives 6. A
    // ratio of 1 gives 7, where items 7 to 9 fill three of the four rows and the last stays empty.
    const struct {
        float fRatio;
        std::int32_t iOffset;
    } kCases[] = {{0.5f, 3}, {1.0f, 7}, {0.99f, 6}, {0.0f, 0}, {0.15f, 1}};
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.fRatio);
        pkList->SetScrollRatio(kCase.fRatio);
        // The ratio is kept as it was set and not worked out again from the whole offset: after
        // 0.5 it reads 0.5, not 3 / 7.
        EXPECT_EQ(pkList->GetScrollRatio(), kCase.fRatio);
        EXPECT_EQ(pkList->m_iScrollOffset, kCase.iOffset);
    }
    // Back at the top after the list was emptied, as the guild lists do.
    pkList->SetScrollRatio(1.0f);
    pkList->Clear();
    pkList->SetScrollRatio(0.0f);
    EXPECT_EQ(pkList->m_iScrollOffset, 0);
}

TEST_F(SlideListWinTest, UserValuesAndCellTexts) {
    SlideListWin* pkList = MakeList(100, 20, 5);
    ASSERT_NE(pkList, nullptr);
    AddItems(pkList, {"a", "b"});
    // 77 is a marker: a refused GetItemData must leave the caller's variable as it was, so the
    // marker has to survive the failing call below.
    std::uint32_t uiData = 77;
    EXPECT_TRUE(pkList->SetItemData(1, 1234));
    EXPECT_TRUE(pkList->GetItemData(1, uiData));
    EXPECT_EQ(uiData, 1234u);
    EXPECT_FALSE(pkList->SetItemData(2, 5));
    EXPECT_FALSE(pkList->SetItemData(-1, 5));
    uiData = 77;
    EXPECT_FALSE(pkList->GetItemData(2, uiData));
    EXPECT_EQ(uiData, 77u);

    EXPECT_TRUE(pkList->SetCellText(1, 1, "level 9"));
    EXPECT_EQ(std::string(pkList->GetCellText(1, 1)), "level 9");
    // A null text keeps the text.
    EXPECT_TRUE(pkList->SetCellText(1, 1, nullptr));
    EXPECT_EQ(std::string(pkList->GetCellText(1, 1)), "level 9");
    // There are two items and two columns, so index 2 is the first one past the end in both
    // directions. Writing there is refused and reading gives null.
    EXPECT_FALSE(pkList->SetCellText(1, 2, "x"));
    EXPECT_FALSE(pkList->SetCellText(2, 0, "x"));
    EXPECT_FALSE(pkList->SetCellText(0, -1, "x"));
    EXPECT_EQ(pkList->GetCellText(1, 2), nullptr);
    EXPECT_EQ(pkList->GetCellText(-1, 0), nullptr);
}

TEST_F(SlideListWinTest, ColoursTagsAndFormatsReachTheCellsAtTheRefresh) {
    SlideListWin* pkList = MakeList(100, 20, 5);
    ASSERT_NE(pkList, nullptr);
    AddItems(pkList, {"first", "second", "third"});
    // A row colour goes to both cells of the item, a cell colour to one. The first argument is an
    // item index, so with 3 items index 3 is refused.
    EXPECT_TRUE(pkList->SetRowColor(0, 10, 20, 30));
    EXPECT_TRUE(pkList->SetCellColor(1, 1, 200, 100, 50));
    EXPECT_FALSE(pkList->SetRowColor(3, 1, 2, 3));
    EXPECT_FALSE(pkList->SetCellColor(1, 2, 1, 2, 3));
    EXPECT_TRUE(pkList->SetRowTag(2, 1));
    EXPECT_FALSE(pkList->SetRowTag(3, 1));
    EXPECT_EQ(pkList->GetItem(2)->m_kCells[0].m_uiTag, 1u);
    EXPECT_EQ(pkList->GetItem(2)->m_kCells[1].m_uiTag, 1u);
    EXPECT_EQ(pkList->GetItem(1)->m_kCells[0].m_uiTag, 0u);
    // This order matters: the format for all cells comes first, then column 1 is changed to 2. The
    // other way round the column's own format would be lost.
    pkList->SetAllCellsFormat(0);
    pkList->SetColumnFormat(1, 2);
    // Columns outside the list are passed over without a result to check; the formats expected
    // below show that nothing else was changed by it.
    pkList->SetColumnFormat(2, 8);
    pkList->SetColumnFormat(-1, 8);

    // Nothing is shown before the refresh.
    EXPECT_EQ(NodeText(pkList->GetCellWin(0, 0)), "Column");
    pkList->RefreshRows();

    struct Expected {
        std::int32_t iRow;
        std::int32_t iColumn;
        const char* pcText;
        float fRed, fGreen, fBlue;
        std::uint32_t uiFormat;
    };
    // Rows equal items here because the offset is 0. Item 1 keeps white in column 0 beside its
    // coloured cell, and item 2 stays white because a tag does not change the colour.
    const Expected akExpected[] = {
        {0, 0, "first", 10, 20, 30, 0},     {0, 1, "", 10, 20, 30, 2},
        {1, 0, "second", 255, 255, 255, 0}, {1, 1, "", 200, 100, 50, 2},
        {2, 0, "third", 255, 255, 255, 0},
    };
    for (const Expected& kExpected : akExpected) {
        SCOPED_TRACE(std::to_string(kExpected.iRow) + "/" + std::to_string(kExpected.iColumn));
        const KtWinMarkupText* pkCell = pkList->GetCellWin(kExpected.iRow, kExpected.iColumn);
        ASSERT_NE(pkCell, nullptr);
        EXPECT_EQ(NodeText(pkCell), kExpected.pcText);
        float fRed = 0;
        float fGreen = 0;
        float fBlue = 0;
        pkCell->GetTextNode()->GetColor(fRed, fGreen, fBlue);
        // Items hold colours as 0 to 255, the text node as 0 to 1: 200 becomes 200 / 255, about
        // 0.784.
        EXPECT_FLOAT_EQ(fRed, kExpected.fRed / 255.0f);
        EXPECT_FLOAT_EQ(fGreen, kExpected.fGreen / 255.0f);
        EXPECT_FLOAT_EQ(fBlue, kExpected.fBlue / 255.0f);
        EXPECT_FLOAT_EQ(pkCell->GetTextNode()->GetAlpha(), 1.0f);
        EXPECT_EQ(pkCell->GetTextNode()->GetFormat(), KtWinText::AlignFormat(kExpected.uiFormat));
    }
}

// ---- Sorting ----

TEST_F(SlideListWinTest, SortsByTextOrByLeadingNumberAscendingOrDescending) {
    struct Case {
        bool bNumeric;
        bool bDescending;
        std::vector<std::string> kTexts;
        std::vector<std::string> kSorted;
    };
    // Numeric sorting reads the number at the start of the text: "abc" has none and counts as 0,
    // "2.5kg" is 2.5 and "1e1" is 10. As text, "10" comes before "9" because '1' is less than '9'.
    const Case akCases[] = {
        {true, false, {"10", "9", "abc"}, {"abc", "9", "10"}},
        {false, false, {"10", "9", "abc"}, {"10", "9", "abc"}},
        {true, true, {"9", "abc", "10"}, {"10", "9", "abc"}},
        {false, true, {"10", "abc", "9"}, {"abc", "9", "10"}},
        // Unsigned bytes: a lead byte sorts after ASCII.
        {false, false, {"\xB0\xA1", "z", "A"}, {"A", "z", "\xB0\xA1"}},
        {true, false, {"2.5kg", "-3", "2", "1e1"}, {"-3", "2", "2.5kg", "1e1"}},
        // Not-a-number counts as 0.
        {true, false, {"nan", "1", "-1"}, {"-1", "nan", "1"}},
    };
    SlideListWin* pkList = MakeList(100, 20, 5);
    ASSERT_NE(pkList, nullptr);
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.kTexts[0] + (kCase.bNumeric ? " numeric" : " text") +
                     (kCase.bDescending ? " descending" : ""));
        pkList->Clear();
        for (const std::string& kText : kCase.kTexts) {
            pkList->AddItem(kText.c_str());
        }
        pkList->SortItems(0, kCase.bDescending, kCase.bNumeric);
        EXPECT_EQ(FirstTexts(pkList), kCase.kSorted);
    }
}

TEST_F(SlideListWinTest, ItemsWithoutTheSortCellGoFirstAscendingAndLastDescending) {
    SlideListWin* pkList = MakeList(100, 20, 5);
    ASSERT_NE(pkList, nullptr);
    for (const bool bNumeric : {false, true}) {
        SCOPED_TRACE(bNumeric ? "numeric" : "text");
        pkList->Clear();
        AddItems(pkList, {"b", "short", "a"});
        pkList->SetCellText(0, 1, "2");
        pkList->SetCellText(2, 1, "1");
        // GetItem hands out the list's own item, so cutting its cells here changes what the list
        // sorts. "short" now has no cell in column 1.
        pkList->GetItem(1)->m_kCells.resize(1);
        pkList->SortItems(1, false, bNumeric);
        EXPECT_EQ(FirstTexts(pkList), (std::vector<std::string>{"short", "a", "b"}));
        pkList->SortItems(1, true, bNumeric);
        EXPECT_EQ(FirstTexts(pkList), (std::vector<std::string>{"b", "a", "short"}));
    }
    // After the last sort the order is "b", "a", "short". An item without the cell is less than
    // one that has it, but not less than itself or another without it; a sort needs that to have a
    // consistent order.
    EXPECT_TRUE(SlideListWin::TextLess(pkList->GetItem(2), pkList->GetItem(0), 1));
    EXPECT_FALSE(SlideListWin::TextLess(pkList->GetItem(2), pkList->GetItem(2), 1));
    // A null item pointer is treated like an item without the cell. With column 9 neither item has
    // one, so the answer is false.
    EXPECT_TRUE(SlideListWin::NumericLess(SlideListWin::ListItemPtr(), pkList->GetItem(0), 0));
    EXPECT_FALSE(SlideListWin::NumericLess(pkList->GetItem(0), pkList->GetItem(1), 9));
}

TEST_F(SlideListWinTest, SortingNeitherRefreshesNorMovesTheOffset) {
    SlideListWin* pkList = MakeList(100, 20, 5);
    ASSERT_NE(pkList, nullptr);
    AddItems(pkList, {"c", "b", "a"});
    pkList->RefreshRows();
    pkList->m_iScrollOffset = 1;
    pkList->SortItems(0, false, false);
    EXPECT_EQ(FirstTexts(pkList), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(pkList->m_iScrollOffset, 1);
    // The row still shows "c" from the refresh before the sort. A refresh now would show "b"
    // there, the item at offset 1 of the sorted list.
    EXPECT_EQ(NodeText(pkList->GetCellWin(0, 0)), "c");
}

// ---- Refresh and scrolling ----

TEST_F(SlideListWinTest, RowsWithoutAnItemAreHiddenAndDisabled) {
    SlideListWin* pkList = MakeList(100, 20, 5);
    ASSERT_NE(pkList, nullptr);
    AddItems(pkList, {"one", "two"});
    pkList->RefreshRows();
    for (std::int32_t iRow = 0; iRow < 4; iRow++) {
        SCOPED_TRACE(iRow);
        // Hidden rows are disabled as well, so a row without an item does not stay an enabled
        // button.
        EXPECT_EQ(pkList->GetRowWin(iRow)->IsShow(), iRow < 2);
        EXPECT_EQ(pkList->GetRowWin(iRow)->IsEnable(), iRow < 2);
    }
    // Clear takes the rows off at once, without a RefreshRows call; the loop below checks all 4.
    pkList->Clear();
    for (std::int32_t iRow = 0; iRow < 4; iRow++) {
        EXPECT_FALSE(pkList->GetRowWin(iRow)->IsShow());
        EXPECT_FALSE(pkList->GetRowWin(iRow)->IsEnable());
    }
}

TEST_F(SlideListWinTest, AScrollOffsetOverAThousandItemsShowsItsItems) {
    SlideListWin* pkList = MakeList(190, 20, 5); // 7 rows
    ASSERT_NE(pkList, nullptr);
    AddNumbered(pkList, 1000);
    EXPECT_EQ(pkList->GetScrollRange(), 994);
    struct Case {
        std::int32_t iOffset;
        std::int32_t iFirstShownRow;
        std::int32_t iShownRows;
    };
    // Row r shows item offset + r if there is one. At 996 the items 996 to 999 fill 4 rows; at -2
    // rows 0 and 1 would need items -2 and -1, so row 2 is the first shown, with item 0. Offsets
    // outside the range are accepted and just show fewer rows.
    const Case akCases[] = {{0, 0, 7},    {500, 0, 7},  {993, 0, 7}, {996, 0, 4},
                            {1000, 0, 0}, {5000, 0, 0}, {-2, 2, 5}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.iOffset);
        pkList->m_iScrollOffset = kCase.iOffset;
        pkList->RefreshRows();
        for (std::int32_t iRow = 0; iRow < 7; iRow++) {
            SCOPED_TRACE(iRow);
            const bool bShown =
                iRow >= kCase.iFirstShownRow && iRow < kCase.iFirstShownRow + kCase.iShownRows;
            EXPECT_EQ(pkList->GetRowWin(iRow)->IsShow(), bShown);
            if (bShown) {
                const std::int32_t iItem = kCase.iOffset + iRow;
                EXPECT_EQ(NodeText(pkList->GetCellWin(iRow, 0)), "Item " + std::to_string(iItem));
                EXPECT_EQ(NodeText(pkList->GetCellWin(iRow, 1)), std::to_string(iItem));
            }
        }
    }
}

TEST_F(SlideListWinTest, RowButtonsAreMadeOnceAndNeverRebuilt) {
    SlideListWin* pkList = MakeList(190, 20, 5);
    ASSERT_NE(pkList, nullptr);
    std::vector<KtWinLayoutBut*> kRows;
    std::vector<KtWinMarkupText*> kCells;
    for (std::int32_t iRow = 0; iRow < 7; iRow++) {
        kRows.push_back(pkList->GetRowWin(iRow));
        // Two entries go in for each row, so the cell of row r and column c is at 2 * r + c; the
        // checks at the end use the same rule.
        kCells.push_back(pkList->GetCellWin(iRow, 0));
        kCells.push_back(pkList->GetCellWin(iRow, 1));
    }
    const std::size_t uiRegistered = Manager().GetRegisteredWindows().size();
    const std::uint32_t uiChildren = pkList->GetChildCount();
    AddNumbered(pkList, 100);
    // Offsets run 0, 7, up to 98, where just two items are left, so rows are hidden and shown
    // again along the way without being made anew.
    for (std::int32_t iOffset = 0; iOffset < 100; iOffset += 7) {
        pkList->m_iScrollOffset = iOffset;
        pkList->RefreshRows();
    }
    pkList->SortItems(1, true, true);
    pkList->RefreshRows();
    pkList->Clear();
    AddNumbered(pkList, 3);
    pkList->RefreshRows();
    // Both counts catch windows that were added or lost; comparing the pointers below also catches
    // rows replaced by the same number of new ones.
    EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiRegistered);
    EXPECT_EQ(pkList->GetChildCount(), uiChildren);
    EXPECT_EQ(pkList->GetRowCount(), 7u);
    for (std::int32_t iRow = 0; iRow < 7; iRow++) {
        EXPECT_EQ(pkList->GetRowWin(iRow), kRows[static_cast<std::size_t>(iRow)]);
        EXPECT_EQ(pkList->GetCellWin(iRow, 0), kCells[static_cast<std::size_t>(2 * iRow)]);
        EXPECT_EQ(pkList->GetCellWin(iRow, 1), kCells[static_cast<std::size_t>(2 * iRow + 1)]);
    }
}

// ---- Selection and commands ----

TEST_F(SlideListWinTest, SelectItemSelectsOneItemAndRefusesMissingOnes) {
    SlideListWin* pkList = MakeList(100, 20, 5);
    ASSERT_NE(pkList, nullptr);
    EXPECT_EQ(pkList->GetSelectedIndex(), -1);
    AddNumbered(pkList, 5);
    // Adding items does not select any of them.
    EXPECT_EQ(pkList->GetSelectedIndex(), -1);
    EXPECT_TRUE(pkList->SelectItem(3));
    EXPECT_EQ(pkList->GetSelectedIndex(), 3);
    EXPECT_TRUE(pkList->SelectItem(1));
    EXPECT_EQ(pkList->GetSelectedIndex(), 1);
    // Selecting item 1 took the mark off item 3. The selection is kept as a mark in the items, so
    // the old one has to be cleared for the index to be unique.
    EXPECT_EQ(pkList->GetItem(3)->m_ucSelected, 0);
    EXPECT_FALSE(pkList->SelectItem(5));
    EXPECT_FALSE(pkList->SelectItem(-1));
    EXPECT_EQ(pkList->GetSelectedIndex(), 1);
    // Not shown before a refresh; shown on the item's row after one.
    EXPECT_FALSE(pkList->GetRowWin(1)->IsSelected());
    pkList->RefreshRows();
    EXPECT_TRUE(pkList->GetRowWin(1)->IsSelected());
    EXPECT_FALSE(pkList->GetRowWin(0)->IsSelected());
    // Without highlighting no row shows it.
    pkList->m_ucHighlightSelection = 0;
    pkList->RefreshRows();
    EXPECT_FALSE(pkList->GetRowWin(1)->IsSelected());
    // The switch affects the look of the rows alone; the item stays selected in the data.
    EXPECT_EQ(pkList->GetSelectedIndex(), 1);
}

TEST_F(SlideListWinTest, ARowClickSelectsItsItemAndSendsTheCommandAtOnce) {
    SlideListWin* pkList = MakeList(100, 20, 5);
    ASSERT_NE(pkList, nullptr);
    AddNumbered(pkList, 10);
    pkList->m_iLeftCommandId = 41;
    pkList->m_iRightCommandId = 42;
    pkList->m_iScrollOffset = 5;
    // Item 2 lies above the visible items 5 to 8. The click must clear its mark although no row
    // shows it.
    ASSERT_TRUE(pkList->SelectItem(2));
    pkList->RefreshRows();

    testwindows::Calls().clear();
    pkList->OnRowClick(1);
    // Sent, not posted: the parent has it before any message delivery.
    std::vector<testwindows::Call> kCommands = CallsNamed("OnCommand");
    ASSERT_EQ(kCommands.size(), 1u);
    EXPECT_EQ(kCommands[0].m_pkWin, m_spParent);
    EXPECT_EQ(kCommands[0].m_a, 41u);
    // The parameter is the item index and not the row: offset 5 + row 1 = 6.
    EXPECT_EQ(kCommands[0].m_b, 6u);
    EXPECT_EQ(pkList->GetSelectedIndex(), 6);
    EXPECT_EQ(pkList->GetItem(2)->m_ucSelected, 0);
    EXPECT_TRUE(pkList->GetRowWin(1)->IsSelected());

    testwindows::Calls().clear();
    pkList->OnRowRightClick(3);
    kCommands = CallsNamed("OnCommand");
    ASSERT_EQ(kCommands.size(), 1u);
    EXPECT_EQ(kCommands[0].m_a, 42u);
    EXPECT_EQ(kCommands[0].m_b, 8u);
    EXPECT_EQ(pkList->GetSelectedIndex(), 8);
    // The click refreshes the rows itself, so the highlight has moved from row 1 to row 3 without
    // a RefreshRows call here.
    EXPECT_FALSE(pkList->GetRowWin(1)->IsSelected());
    EXPECT_TRUE(pkList->GetRowWin(3)->IsSelected());

    // A row past the rows does nothing; a row without an item clears the selection only.
    testwindows::Calls().clear();
    pkList->OnRowClick(4);
    EXPECT_EQ(pkList->GetSelectedIndex(), 8);
    // Offset 8 + row 2 is item 10, one past the last of the 10 items.
    pkList->m_iScrollOffset = 8;
    pkList->OnRowClick(2);
    EXPECT_EQ(pkList->GetSelectedIndex(), -1);
    EXPECT_TRUE(CallsNamed("OnCommand").empty());
}

TEST_F(SlideListWinTest, MouseClicksOnRowsReachTheParentWithTheDefaultIds) {
    SlideListWin* pkList = MakeList(100, 20, 5);
    ASSERT_NE(pkList, nullptr);
    AddNumbered(pkList, 10);
    pkList->m_iScrollOffset = 5;
    pkList->RefreshRows();
    // The second row on the screen: parent (100, 100) + list (10, 10) + row (3, 0 + 25).
    const std::int32_t iX = 100 + 10 + 3 + 50;
    // The y is 145, the middle of row 1, which covers 135 to 155. One row further down is 25 more,
    // as used for the right click below.
    const std::int32_t iY = 100 + 10 + 25 + 10;

    // A press frame followed by a release frame makes one click, because the rows act at the
    // release.
    Frame(iX, iY, true);
    Frame(iX, iY, false);
    // The row button posts its command to the list, so the parent hears nothing until
    // DispatchPostedMessages runs. Clearing here leaves just the delivery to be measured.
    testwindows::Calls().clear();
    Manager().DispatchPostedMessages();
    std::vector<testwindows::Call> kCommands = CallsNamed("OnCommand");
    ASSERT_EQ(kCommands.size(), 1u);
    EXPECT_EQ(kCommands[0].m_pkWin, m_spParent);
    EXPECT_EQ(static_cast<std::int32_t>(kCommands[0].m_a), -1);
    EXPECT_EQ(kCommands[0].m_b, 6u);
    EXPECT_EQ(pkList->GetSelectedIndex(), 6);

    pkList->m_iRightCommandId = 9;
    Frame(iX, iY + 25, false, true);
    Frame(iX, iY + 25, false, false);
    testwindows::Calls().clear();
    Manager().DispatchPostedMessages();
    kCommands = CallsNamed("OnCommand");
    ASSERT_EQ(kCommands.size(), 1u);
    EXPECT_EQ(kCommands[0].m_a, 9u);
    // The right click one pitch lower hits row 2, so the item is 5 + 2 = 7. It selects the item
    // just as the left click does.
    EXPECT_EQ(kCommands[0].m_b, 7u);
    EXPECT_EQ(pkList->GetSelectedIndex(), 7);
    // The selected row keeps its selected look through the mouse steps.
    Frame(iX, iY + 25);
    EXPECT_EQ(pkList->GetRowWin(2)->GetState(), KtWinLayoutBut::STATE_SELECTED);
}

TEST_F(SlideListWinTest, OtherCommandsAndRowIndexesPastTheRowsAreIgnored) {
    SlideListWin* pkList = MakeList(100, 20, 5);
    ASSERT_NE(pkList, nullptr);
    AddNumbered(pkList, 10);
    testwindows::Calls().clear();
    pkList->OnCommand(SlideListWin::kRowLeftCommand, 4);
    // All bits set would become -1 if the list turned the parameter into a signed row index
    // without a check.
    pkList->OnCommand(SlideListWin::kRowLeftCommand, ~KtWinMsgParam{0});
    pkList->OnCommand(7, 1);
    EXPECT_TRUE(CallsNamed("OnCommand").empty());
    EXPECT_EQ(pkList->GetSelectedIndex(), -1);
    // The offset is still 0, so row 3 is item 3. It shows that the list does react to a valid
    // command after ignoring the three before.
    pkList->OnCommand(SlideListWin::kRowRightCommand, 3);
    EXPECT_EQ(pkList->GetSelectedIndex(), 3);
    EXPECT_EQ(CallsNamed("OnCommand").size(), 1u);
}

TEST_F(SlideListWinTest, AParentThatDestroysTheListOnItsCommandLeavesNothingBroken) {
    SlideListWin* pkList = MakeList(100, 20, 5);
    ASSERT_NE(pkList, nullptr);
    AddNumbered(pkList, 10);
    const std::size_t uiRegistered = Manager().GetRegisteredWindows().size();
    // The command is sent directly, so this callback runs in the middle of OnRowClick and destroys
    // the list whose method is still on the stack. The list must not rely on its rows or items
    // after the send.
    m_spParent->m_kOnCommand = [&] {
        pkList->Clear();
        m_spParent->DestroyChildWindows();
    };
    pkList->OnRowClick(0);
    // The callback refers to locals of this test, so it is taken off before they go out of scope.
    m_spParent->m_kOnCommand = nullptr;
    // The list, its 4 rows and their 8 cells are gone.
    EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiRegistered - 13);

    // Destroyed with its items still in it: the click's refresh must not reach the cells that
    // went with the rows.
    pkList = MakeList(100, 20, 5);
    ASSERT_NE(pkList, nullptr);
    AddNumbered(pkList, 10);
    m_spParent->m_kOnCommand = [&] { m_spParent->DestroyChildWindows(); };
    pkList->OnRowClick(1);
    m_spParent->m_kOnCommand = nullptr;
    // The second list registered 13 windows again, which brought the count back to uiRegistered,
    // and losing them gives the same result as before.
    EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiRegistered - 13);
}

// ---- Row tooltips ----

TEST_F(SlideListWinTest, RowsShareOneTooltipWindowAndTakeTextsOnlyWithIt) {
    SlideListWin* pkList = MakeList(100, 20, 5);
    ASSERT_NE(pkList, nullptr);
    // Without a tooltip window the text is dropped, not kept for later: the window has to be set
    // first and the row texts after it.
    pkList->SetRowToolTipText(0, "before");
    EXPECT_EQ(pkList->GetRowWin(0)->GetToolTipText(), nullptr);
    wmtest::MgrWin* pkToolTip = Win(0, 0, 50, 20);
    pkList->SetRowToolTipWin(pkToolTip);
    for (std::int32_t iRow = 0; iRow < 4; iRow++) {
        EXPECT_EQ(pkList->GetRowWin(iRow)->GetToolTipWin(), pkToolTip);
    }
    pkList->SetRowToolTipText(2, "row three");
    // Row indexes outside 0 to 3 are ignored and must not end up on a neighbouring row.
    pkList->SetRowToolTipText(4, "nowhere");
    pkList->SetRowToolTipText(-1, "nowhere");
    ASSERT_NE(pkList->GetRowWin(2)->GetToolTipText(), nullptr);
    EXPECT_EQ(std::string(pkList->GetRowWin(2)->GetToolTipText()), "row three");
    EXPECT_EQ(pkList->GetRowWin(1)->GetToolTipText(), nullptr);
}

TEST_F(SlideListWinTest, TheSharedMultiLineTooltipWindowIsNullUntilRecorded) {
    // This also depends on TearDown of the tests before it, which sets the shared window back to
    // null.
    EXPECT_EQ(GetMultiLineTextWin(), nullptr);
    wmtest::MgrWin* pkToolTip = Win(0, 0, 50, 20);
    SetMultiLineTextWin(pkToolTip);
    EXPECT_EQ(GetMultiLineTextWin(), pkToolTip);
    SetMultiLineTextWin(nullptr);
    EXPECT_EQ(GetMultiLineTextWin(), nullptr);
}

} // namespace
