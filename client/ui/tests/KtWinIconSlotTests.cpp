// The item slot: grade frames from a row's two colours, the overlays ("-" and missing atlases
// hide only the overlay concerned), the count label of stackable, single and class-24 items,
// item records with and without an "ItemInfo" row, clearing, shop entries, the tooltip
// through the item hooks, and the atlas cell arithmetic the overlays share.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "client/ui/KtGradeFrame.h"
#include "client/ui/KtIconCell.h"
#include "client/ui/KtWinIconSlot.h"
#include "client/ui/KtWinText.h"
#include "client/ui/tests/IconSlotTestSupport.h"
#include "client/ui/tests/ImageSetTestSupport.h"
#include "engine/core/geometry/NiScreenElementsData.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/scene/NiNode.h"

namespace {

using iconslots::FakeItem;
using iconslots::Rgb;
using iconslots::ViewRow;

// The colour of a quad's first vertex.
NiColorRGBA QuadColor(const NiScreenElements* pkQuad) {
    // Only vertex 0 is read, so the colour checks below say nothing about the other corners. The
    // quad is dereferenced untested, so it must exist; whether it is hidden doesn't matter.
    return pkQuad->GetScreenElementsData()->GetColors()[0];
}

// A null quad counts as hidden, so an EXPECT_FALSE on this also passes when there is no quad at
// all. The flag read is the quad's own, not its parent's, so hiding a slot or frame must cull the
// quads themselves to satisfy the tests.
bool IsShownQuad(const NiAVObject* pkQuad) {
    return pkQuad != nullptr && !pkQuad->GetAppCulled();
}

// The count label's text ("" for none).
std::string CountText(const KtWinIconSlot& kSlot) {
    // A label without text may give null, and building a std::string from null is undefined, hence
    // the fallback below. The label itself must exist, so a slot that was never created can't be
    // passed here.
    const char* pcText = kSlot.GetCountLabel()->GetText();
    return pcText ? pcText : "";
}

// The outer quad shows when the border is not black, the inner one when either colour is not
// black. A yellow border with a black fill therefore still needs its inner quad: drawn in black,
// it covers the middle of the yellow quad and leaves the rim.
TEST(KtGradeFrameTest, TheBorderColourDrawsAFrameOnBlackAndTheFillColourTheGround) {
    struct Case {
        const char* pcName;
        Rgb kBorder;
        Rgb kFill;
        bool bOuter;
        bool bInner;
        NiColorRGBA kOuter;
        NiColorRGBA kInner;
    };
    const NiColorRGBA kBlack(0, 0, 0, 1);
    // Colours go in as bytes and come out as fractions of 255 with alpha 1, so 200 becomes about
    // 0.784. Where a quad is expected to be hidden, its colour column is just a filler that is not
    // compared.
    const Case akCases[] = {
        {"no border, blue ground",
         {0, 0, 0},
         {40, 80, 200},
         false,
         true,
         kBlack,
         NiColorRGBA(40 / 255.0f, 80 / 255.0f, 200 / 255.0f, 1)},
        {"yellow border on black",
         {255, 200, 0},
         {0, 0, 0},
         true,
         true,
         NiColorRGBA(1, 200 / 255.0f, 0, 1),
         kBlack},
        {"border and fill",
         {255, 0, 0},
         {0, 0, 255},
         true,
         true,
         NiColorRGBA(1, 0, 0, 1),
         NiColorRGBA(0, 0, 1, 1)},
        {"neither", {0, 0, 0}, {0, 0, 0}, false, false, kBlack, kBlack},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        // A fresh node for each case keeps the child count below at exactly the two quads that
        // Create attaches.
        NiNodePtr spSlot = new NiNode;
        KtGradeFrame kFrame;
        kFrame.Create(spSlot);
        ASSERT_EQ(spSlot->GetChildCount(), 2u);
        // Create leaves both quads hidden; SetColors is what turns them on.
        EXPECT_FALSE(IsShownQuad(kFrame.GetOuterQuad()));
        EXPECT_FALSE(IsShownQuad(kFrame.GetInnerQuad()));
        kFrame.SetColors(kCase.kBorder.r, kCase.kBorder.g, kCase.kBorder.b, kCase.kFill.r,
                         kCase.kFill.g, kCase.kFill.b);
        EXPECT_EQ(kFrame.IsOuterShown(), kCase.bOuter);
        EXPECT_EQ(kFrame.IsInnerShown(), kCase.bInner);
        // The frame's own flags and the culling of the quads are checked separately, because
        // SetShow changes the culling while the flags must remember which quads to bring back.
        EXPECT_EQ(IsShownQuad(kFrame.GetOuterQuad()), kCase.bOuter);
        EXPECT_EQ(IsShownQuad(kFrame.GetInnerQuad()), kCase.bInner);
        if (kCase.bOuter) {
            EXPECT_EQ(QuadColor(kFrame.GetOuterQuad()), kCase.kOuter);
        }
        if (kCase.bInner) {
            EXPECT_EQ(QuadColor(kFrame.GetInnerQuad()), kCase.kInner);
        }
        // Hiding and showing again brings back only the quads that are on.
        kFrame.SetShow(false);
        EXPECT_FALSE(IsShownQuad(kFrame.GetOuterQuad()));
        EXPECT_FALSE(IsShownQuad(kFrame.GetInnerQuad()));
        kFrame.SetShow(true);
        EXPECT_EQ(IsShownQuad(kFrame.GetOuterQuad()), kCase.bOuter);
        EXPECT_EQ(IsShownQuad(kFrame.GetInnerQuad()), kCase.bInner);
    }
}

// The outer quad starts one pixel up and left of the icon and is 34 wide, so it runs from -1 to 33
// around an icon that runs from 0 to 32.
TEST(KtGradeFrameTest, TheBorderQuadFramesTheIconByOnePixel) {
    NiNodePtr spSlot = new NiNode;
    KtGradeFrame kFrame;
    kFrame.Create(spSlot);
    float fLeft = 0, fTop = 0, fWidth = 0, fHeight = 0;
    ASSERT_TRUE(kFrame.GetOuterQuad()->GetScreenElementsData()->GetRectangle(0, fLeft, fTop, fWidth,
                                                                             fHeight));
    EXPECT_EQ(fLeft, -1.0f);
    EXPECT_EQ(fTop, -1.0f);
    EXPECT_EQ(fWidth, 34.0f);
    EXPECT_EQ(fHeight, 34.0f);
    // The same four variables are filled again, so a failed call has to stop the test; otherwise
    // the outer quad's numbers would be compared. With the inner quad spanning 0 to 32, one pixel
    // of border stays visible at the left and right.
    ASSERT_TRUE(kFrame.GetInnerQuad()->GetScreenElementsData()->GetRectangle(0, fLeft, fTop, fWidth,
                                                                             fHeight));
    EXPECT_EQ(fLeft, 0.0f);
    EXPECT_EQ(fWidth, 32.0f);
}

// Adds two shortcuts to the shared fixture of the same name, which supplies the parent window, the
// manager and the fake hooks.
class IconSlotTest : public iconslots::IconSlotTest {
protected:
    // ASSERT_NE needs a function returning void, so a failed creation is only recorded here and
    // null is returned; callers assert on the result before using it. The returned pointer is raw,
    // so a test that destroys the window must take its own reference first.
    KtWinIconSlot* Slot() {
        KtWinIconSlot* pkSlot = KtWinIconSlot::CreateIconSlot(10, 10, Parent());
        EXPECT_NE(pkSlot, nullptr);
        return pkSlot;
    }

    // Puts a view row into the fake item table, replacing one with the same id. The slot looks the
    // row up when an item is set, so the row has to be in place before that call.
    void Row(std::uint16_t usId, const KtItemViewInfo& kRow) {
        Hooks().m_kItem.m_kItemViews[usId] = kRow;
    }
};

TEST_F(IconSlotTest, ANewSlotShowsNothingAndItsCountLabelSitsAtTheCorner) {
    KtWinIconSlot* pkSlot = Slot();
    ASSERT_NE(pkSlot, nullptr);
    EXPECT_EQ(pkSlot->GetItem(), nullptr);
    EXPECT_TRUE(pkSlot->IsCountEnabled());
    // -1 stands for no icon, since 0 is a valid cell.
    EXPECT_EQ(pkSlot->GetIconIndex(), -1);
    EXPECT_FALSE(IsShownQuad(pkSlot->GetSecondIconQuad()));
    EXPECT_FALSE(IsShownQuad(pkSlot->GetThirdIcon().GetQuad()));
    EXPECT_FALSE(IsShownQuad(pkSlot->GetGradeFrame().GetOuterQuad()));
    KtWinText* pkLabel = pkSlot->GetCountLabel();
    ASSERT_NE(pkLabel, nullptr);
    // The position is relative to the slot, which itself sits at (10, 10). 18 + 14 and 20 + 12
    // both give 32, so the label ends at the bottom right corner of the 32-pixel icon.
    EXPECT_EQ(pkLabel->GetX(), 18);
    EXPECT_EQ(pkLabel->GetY(), 20);
    EXPECT_EQ(pkLabel->GetWidth(), 14u);
    EXPECT_EQ(pkLabel->GetHeight(), 12u);
    EXPECT_FALSE(pkLabel->IsEnable());
    ASSERT_NE(pkLabel->GetTextNode(), nullptr);
    EXPECT_EQ(pkLabel->GetTextNode()->GetOutline(), 1);
    // Drawn back to front: grade frame, icon quad, second overlay, third overlay, count.
    std::int32_t iOuter = -1, iIcon = -1, iSecond = -1, iThird = -1, iLabel = -1;
    // Finds the child index of each part. An index stays at -1 when its part is not a child of the
    // slot.
    for (std::uint32_t ui = 0; ui < pkSlot->GetChildCount(); ui++) {
        const NiAVObject* pkChild = pkSlot->GetAt(ui);
        const auto i = static_cast<std::int32_t>(ui);
        iOuter = pkChild == pkSlot->GetGradeFrame().GetOuterQuad() ? i : iOuter;
        iIcon = pkChild == pkSlot->GetIconQuad() ? i : iIcon;
        iSecond = pkChild == pkSlot->GetSecondIconQuad() ? i : iSecond;
        iThird = pkChild == pkSlot->GetThirdIcon().GetQuad() ? i : iThird;
        iLabel = pkChild == pkLabel ? i : iLabel;
    }
    // This one check covers missing parts as well: with the frame at 0 or above, a later part left
    // at -1 breaks the rising chain below.
    EXPECT_GE(iOuter, 0);
    EXPECT_LT(iOuter, iIcon);
    EXPECT_LT(iIcon, iSecond);
    EXPECT_LT(iSecond, iThird);
    EXPECT_LT(iThird, iLabel);
}

// The row's colours must reach the slot's grade frame by the same rules as in the frame's own
// test: a border alone still shows a black inner quad.
TEST_F(IconSlotTest, AViewRowColoursTheGradeFrame) {
    struct Case {
        const char* pcName;
        Rgb kBorder;
        Rgb kFill;
        bool bOuter;
        NiColorRGBA kInner;
    };
    const Case akCases[] = {
        {"blue ground",
         {0, 0, 0},
         {40, 80, 200},
         false,
         NiColorRGBA(40 / 255.0f, 80 / 255.0f, 200 / 255.0f, 1)},
        {"yellow border", {255, 200, 0}, {0, 0, 0}, true, NiColorRGBA(0, 0, 0, 1)},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        KtWinIconSlot* pkSlot = Slot();
        ASSERT_NE(pkSlot, nullptr);
        // Both overlays are switched off with a dash and index -1, leaving the icon and the frame.
        Row(5, ViewRow("Icons", 3, "-", -1, "-", -1, kCase.kBorder, kCase.kFill));
        pkSlot->SetItemById(5);
        const KtGradeFrame& kFrame = pkSlot->GetGradeFrame();
        EXPECT_EQ(IsShownQuad(kFrame.GetOuterQuad()), kCase.bOuter);
        EXPECT_TRUE(IsShownQuad(kFrame.GetInnerQuad()));
        EXPECT_EQ(QuadColor(kFrame.GetInnerQuad()), kCase.kInner);
        // A new slot becomes visible and enabled through SetItemById alone, without an item
        // object.
        EXPECT_TRUE(pkSlot->IsShow());
        EXPECT_TRUE(pkSlot->IsEnable());
        EXPECT_EQ(pkSlot->GetIconIndex(), 3);
    }
}

// An overlay shows when its name is not empty, does not begin with a dash, its index is not
// negative and its atlas can be found. Failing one of these hides that overlay and leaves the icon
// and the other overlay as they are.
TEST_F(IconSlotTest, AnOverlayWithoutAnAtlasHidesOnlyItself) {
    ASSERT_TRUE(Data().WriteIconAtlas("Seals", 128, 128));
    struct Case {
        const char* pcName;
        const char* pcSecond;
        std::int32_t iSecond;
        const char* pcThird;
        std::int32_t iThird;
        bool bSecond;
        bool bThird;
    };
    // In \"-Seals\" the atlas exists without the dash, so this row proves that the first character
    // alone decides. The lone dash comes with a valid index for the same reason: the name has to
    // be enough to hide the overlay.
    const Case akCases[] = {
        {"both overlays", "Seals", 1, "Seals", 2, true, true},
        {"a dash hides the second", "-", 1, "Seals", 2, false, true},
        {"a dash before a name hides the third", "Seals", 1, "-Seals", 2, true, false},
        {"index -1", "Seals", -1, "Seals", 2, false, true},
        {"a missing atlas", "Nowhere", 1, "Seals", 2, false, true},
        {"an empty name", "", 1, "", 2, false, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        KtWinIconSlot* pkSlot = Slot();
        ASSERT_NE(pkSlot, nullptr);
        Row(7, ViewRow("Icons", 10, kCase.pcSecond, kCase.iSecond, kCase.pcThird, kCase.iThird));
        pkSlot->SetItemById(7);
        EXPECT_TRUE(pkSlot->IsShow());
        // The main icon keeps its texture in every case, including the one where both overlays are
        // off.
        EXPECT_NE(pkSlot->GetIconTexturing()->GetBaseTexture(), nullptr);
        EXPECT_EQ(pkSlot->IsSecondIconShown(), kCase.bSecond);
        EXPECT_EQ(IsShownQuad(pkSlot->GetSecondIconQuad()), kCase.bSecond);
        EXPECT_EQ(pkSlot->GetThirdIcon().IsShown(), kCase.bThird);
        EXPECT_EQ(IsShownQuad(pkSlot->GetThirdIcon().GetQuad()), kCase.bThird);
        if (kCase.bSecond) {
            // Cell 1 of a 128-pixel atlas of 32-pixel cells: (0.25, 0)-(0.5, 0.25).
            const NiPoint2* pkUv =
                pkSlot->GetSecondIconQuad()->GetScreenElementsData()->GetTextures(0, 0);
            // Vertices 0 and 2 are opposite corners, top left and bottom right, so these four
            // values fix the whole cell.
            EXPECT_FLOAT_EQ(pkUv[0].x, 0.25f);
            EXPECT_FLOAT_EQ(pkUv[0].y, 0.0f);
            EXPECT_FLOAT_EQ(pkUv[2].x, 0.5f);
            EXPECT_FLOAT_EQ(pkUv[2].y, 0.25f);
            EXPECT_EQ(pkSlot->GetSecondIconIndex(), 1);
        }
        // Hiding the slot hides what is shown; showing it brings back only those.
        pkSlot->SetShow(false);
        EXPECT_FALSE(IsShownQuad(pkSlot->GetSecondIconQuad()));
        EXPECT_FALSE(IsShownQuad(pkSlot->GetThirdIcon().GetQuad()));
        pkSlot->SetShow(true);
        EXPECT_EQ(IsShownQuad(pkSlot->GetSecondIconQuad()), kCase.bSecond);
        EXPECT_EQ(IsShownQuad(pkSlot->GetThirdIcon().GetQuad()), kCase.bThird);
    }
}

// Class 24 shows its amount as a percentage of the maximum stack; the other classes here show
// their count, provided the maximum stack is above 1.
TEST_F(IconSlotTest, TheCountShowsStacksAndClass24Shares) {
    struct Case {
        const char* pcName;
        std::uint32_t uiClass;
        std::uint32_t uiCount;
        std::uint32_t uiMaxStack;
        std::uint32_t uiAmount;
        bool bCountEnabled;
        const char* pcText;
        bool bShown;
    };
    // The maximum decides, not the count: one item of at most 20 shows \"1\", one of at most 1
    // shows nothing. For class 24, 30 * 100 / 120 gives 25 and 2 * 100 / 3 is cut from 66.67 to
    // 66. A maximum of 0 must give \"0%\" rather than a division by zero.
    const Case akCases[] = {
        {"a single item", 0, 1, 1, 0, true, "", false},
        {"a stack of one", 0, 1, 20, 0, true, "1", true},
        {"a stack of 17", 1, 17, 99, 0, true, "17", true},
        {"class 24 shows its share", 24, 1, 120, 30, true, "25%", true},
        {"class 24 rounds down", 24, 1, 3, 2, true, "66%", true},
        {"class 24 without a maximum", 24, 1, 0, 30, true, "0%", true},
        {"class 24 with count off", 24, 1, 120, 30, false, "", false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        KtWinIconSlot* pkSlot = Slot();
        ASSERT_NE(pkSlot, nullptr);
        Row(9, ViewRow("Icons", 1));
        // The switch is set before the item, because SetItem is the call that fills the label.
        pkSlot->SetCountVisible(kCase.bCountEnabled);
        FakeItem* pkItem = Owned(
            FakeItem::Make(9, kCase.uiClass, kCase.uiCount, kCase.uiMaxStack, kCase.uiAmount));
        pkSlot->SetItem(pkItem);
        EXPECT_EQ(pkSlot->GetItem(), pkItem);
        // One reference belongs to the test and one to the slot.
        EXPECT_EQ(pkItem->GetRefCount(), 2u);
        EXPECT_EQ(CountText(*pkSlot), kCase.pcText);
        EXPECT_EQ(pkSlot->GetCountLabel()->IsShow(), kCase.bShown);
    }
}

// With counting on, 5 of at most 20 would show \"5\". With it off, SetItem must not write to the
// label, so text set by the slot's user survives, though the label is hidden.
TEST_F(IconSlotTest, WithCountOffAStackLeavesTheLabelAsItWas) {
    KtWinIconSlot* pkSlot = Slot();
    ASSERT_NE(pkSlot, nullptr);
    Row(9, ViewRow("Icons", 1));
    pkSlot->SetCountText("own");
    pkSlot->SetCountVisible(false);
    pkSlot->SetItem(Owned(FakeItem::Make(9, 0, 5, 20)));
    EXPECT_EQ(CountText(*pkSlot), "own");
    EXPECT_FALSE(pkSlot->GetCountLabel()->IsShow());
}

TEST_F(IconSlotTest, SettingNoItemEmptiesTheLabelHidesTheSlotAndLetsTheItemGo) {
    KtWinIconSlot* pkSlot = Slot();
    ASSERT_NE(pkSlot, nullptr);
    // The row turns on both overlays and a red border, so that clearing has something to hide in
    // each part checked below.
    Row(9, ViewRow("Icons", 1, "Icons", 2, "Icons", 3, {255, 0, 0}));
    FakeItem* pkItem = Owned(FakeItem::Make(9, 0, 4, 20));
    pkSlot->SetItem(pkItem);
    ASSERT_EQ(CountText(*pkSlot), "4");
    ASSERT_TRUE(pkSlot->IsShow());

    pkSlot->SetItem(nullptr);
    EXPECT_EQ(pkSlot->GetItem(), nullptr);
    // The slot has given up its reference, leaving the test's own.
    EXPECT_EQ(pkItem->GetRefCount(), 1u);
    EXPECT_EQ(CountText(*pkSlot), "");
    EXPECT_FALSE(pkSlot->GetCountLabel()->IsShow());
    EXPECT_FALSE(pkSlot->IsShow());
    EXPECT_FALSE(pkSlot->IsEnable());
    EXPECT_EQ(pkSlot->GetIconIndex(), -1);
    // The texture is dropped as well as the quads hidden, so an emptied slot does not keep the old
    // icon's texture as its base texture.
    EXPECT_EQ(pkSlot->GetIconTexturing()->GetBaseTexture(), nullptr);
    EXPECT_FALSE(IsShownQuad(pkSlot->GetSecondIconQuad()));
    EXPECT_FALSE(IsShownQuad(pkSlot->GetThirdIcon().GetQuad()));
    EXPECT_FALSE(IsShownQuad(pkSlot->GetGradeFrame().GetOuterQuad()));
    EXPECT_FALSE(IsShownQuad(pkSlot->GetGradeFrame().GetInnerQuad()));
}

TEST_F(IconSlotTest, ASlotTheManagerDestroyedStillCountsWhileItLives) {
    // The count label goes with the slot the manager destroyed; the slot, still held, keeps
    // setting it.
    NiRefPtr<KtWinIconSlot> spSlot = Slot();
    ASSERT_NE(spSlot, nullptr);
    Row(9, ViewRow("Icons", 1));
    // The slot outlives this call through the reference held above. The raw pointer from Slot()
    // alone would not guarantee that.
    Manager().DestroyWindow(spSlot);
    spSlot->SetItem(Owned(FakeItem::Make(9, 0, 6, 20)));
    EXPECT_EQ(CountText(*spSlot), "6");
    // Hiding the slot must still reach its label, even after the manager has destroyed the window.
    spSlot->SetShow(false);
    EXPECT_FALSE(spSlot->GetCountLabel()->IsShow());
    spSlot->SetItem(nullptr);
    EXPECT_EQ(CountText(*spSlot), "");
}

// The view row is a precondition for taking an item. Without one the whole call is refused, so the
// held item, the icon and the count keep matching each other.
TEST_F(IconSlotTest, AnItemWithoutAViewRowChangesNothing) {
    KtWinIconSlot* pkSlot = Slot();
    ASSERT_NE(pkSlot, nullptr);
    Row(9, ViewRow("Icons", 1));
    FakeItem* pkShown = Owned(FakeItem::Make(9, 0, 4, 20));
    pkSlot->SetItem(pkShown);
    // Id 77 has no row. Its count of 8 differs from the shown 4, so a label updated by mistake
    // would be noticed.
    FakeItem* pkOther = Owned(FakeItem::Make(77, 0, 8, 20));
    pkSlot->SetItem(pkOther);
    EXPECT_EQ(pkSlot->GetItem(), pkShown);
    // The refused item was not retained; the test's reference is the only one.
    EXPECT_EQ(pkOther->GetRefCount(), 1u);
    EXPECT_EQ(CountText(*pkSlot), "4");
    EXPECT_EQ(pkSlot->GetIconIndex(), 1);
}

// A record has no item object behind it, so the label shows the maximum stack from the info table
// instead of a count. A maximum of 1 and a missing info row both leave the label empty but still
// show the icon. Id 65535 means no item and clears the slot, even with an info row present.
TEST_F(IconSlotTest, AnItemRecordShowsItsMaximumStack) {
    struct Case {
        const char* pcName;
        std::uint16_t usId;
        bool bInfoRow;
        std::uint32_t uiMaxStack;
        bool bShow;
        const char* pcText;
        bool bCountShown;
    };
    const Case akCases[] = {
        {"a stackable item", 9, true, 50, true, "50", true},
        {"a single item", 9, true, 1, true, "", false},
        {"no ItemInfo row", 9, false, 0, true, "", false},
        {"item id 65535", 0xFFFF, true, 50, false, "", false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        // The cases share one set of hooks. Without this, the case with no info row would still
        // find the 50 or 1 stored for id 9 before it.
        Hooks().m_kGame.m_kMaxStacks.clear();
        if (kCase.bInfoRow) {
            Hooks().m_kGame.m_kMaxStacks[kCase.usId] = kCase.uiMaxStack;
        }
        KtWinIconSlot* pkSlot = Slot();
        ASSERT_NE(pkSlot, nullptr);
        Row(9, ViewRow("Icons", 1));
        // Old text is put in first, so an empty label afterwards proves that the call cleared it.
        pkSlot->SetCountText("old");
        // The 16-bit item id follows the record's first byte.
        const std::uint8_t aucRecord[4] = {0x33, static_cast<std::uint8_t>(kCase.usId & 0xFF),
                                           static_cast<std::uint8_t>(kCase.usId >> 8), 0};
        // The id is stored low byte first: 9 gives the bytes 0x33, 0x09, 0x00, 0x00 and 65535
        // gives 0x33, 0xFF, 0xFF, 0x00. It starts at an odd offset, so it can't be assumed to be
        // aligned.
        pkSlot->SetItemRecord(aucRecord);
        EXPECT_EQ(pkSlot->IsShow(), kCase.bShow);
        EXPECT_EQ(CountText(*pkSlot), kCase.pcText);
        EXPECT_EQ(pkSlot->GetCountLabel()->IsShow(), kCase.bCountShown);
        // Showing a record leaves the slot without a held item.
        EXPECT_EQ(pkSlot->GetItem(), nullptr);
    }
}

// Two kinds of absent item are kept apart: an id that merely has no row leaves the slot alone,
// while a null record or id 65535 empties it.
TEST_F(IconSlotTest, NullRecordsAndUnknownIdsClearOrKeep) {
    KtWinIconSlot* pkSlot = Slot();
    ASSERT_NE(pkSlot, nullptr);
    Row(9, ViewRow("Icons", 1));
    pkSlot->SetItemById(9);
    ASSERT_TRUE(pkSlot->IsShow());
    // An id without a row changes nothing.
    pkSlot->SetItemById(10);
    // Bytes 1 and 2 hold id 10, low byte first, so the record path meets the same unknown id as
    // the call above.
    const std::uint8_t aucUnknown[3] = {0, 10, 0};
    pkSlot->SetItemRecord(aucUnknown);
    EXPECT_TRUE(pkSlot->IsShow());
    EXPECT_EQ(pkSlot->GetIconIndex(), 1);
    // A null record clears.
    pkSlot->SetItemRecord(nullptr);
    EXPECT_FALSE(pkSlot->IsShow());
    // Fills the slot again, so that the next clearing is seen to do something.
    pkSlot->SetItemById(9);
    ASSERT_TRUE(pkSlot->IsShow());
    pkSlot->SetItemById(0xFFFF);
    EXPECT_FALSE(pkSlot->IsShow());
    EXPECT_EQ(pkSlot->GetIconIndex(), -1);
}

// A shop entry carries one colour, which becomes the border; the fill counts as black. Its
// overlays follow the same dash rule as item rows, so the third stays hidden despite its valid
// index.
TEST_F(IconSlotTest, AShopEntryShowsItsBorderWithoutFill) {
    KtItemShopViewInfo kEntry;
    slottest::CopyName(kEntry.m_acIconName, "Icons");
    kEntry.m_iIconIndex = 12;
    slottest::CopyName(kEntry.m_acSecondName, "Icons");
    kEntry.m_iSecondIndex = 2;
    slottest::CopyName(kEntry.m_acThirdName, "-");
    kEntry.m_iThirdIndex = 3;
    kEntry.m_auiColor[0] = 0;
    kEntry.m_auiColor[1] = 255;
    kEntry.m_auiColor[2] = 0;
    // Shop entries live in their own table, looked up by shop id rather than item id.
    Hooks().m_kItem.m_kShopViews[40] = kEntry;
    KtWinIconSlot* pkSlot = Slot();
    ASSERT_NE(pkSlot, nullptr);
    // The leftover text must go, since a shop entry shows no count.
    pkSlot->SetCountText("9");
    pkSlot->SetShopItem(40);
    EXPECT_EQ(CountText(*pkSlot), "");
    EXPECT_TRUE(pkSlot->IsShow());
    EXPECT_TRUE(pkSlot->IsEnable());
    EXPECT_EQ(pkSlot->GetIconIndex(), 12);
    EXPECT_TRUE(pkSlot->IsSecondIconShown());
    EXPECT_FALSE(pkSlot->GetThirdIcon().IsShown());
    // The colour bytes 0, 255, 0 turn into an opaque green border, and the inner quad below is
    // black to leave just the rim.
    EXPECT_EQ(QuadColor(pkSlot->GetGradeFrame().GetOuterQuad()), NiColorRGBA(0, 1, 0, 1));
    EXPECT_EQ(QuadColor(pkSlot->GetGradeFrame().GetInnerQuad()), NiColorRGBA(0, 0, 0, 1));
    // 41 has no entry and -1 is no valid id. Both clear the slot, unlike SetItemById, which keeps
    // the old icon for an id without a row.
    for (std::int32_t iId : {41, -1}) {
        // Shows the valid entry again, so each bad id starts from a filled slot.
        pkSlot->SetShopItem(40);
        pkSlot->SetShopItem(iId);
        EXPECT_FALSE(pkSlot->IsShow()) << iId;
        EXPECT_FALSE(pkSlot->IsEnable()) << iId;
        EXPECT_FALSE(pkSlot->IsSecondIconShown()) << iId;
    }
}

// The item hook runs only when the slot has both a tooltip window and an item; the test takes away
// one at a time. The hook's list grows with each call, so its size counts the calls.
TEST_F(IconSlotTest, TheTooltipIsFilledWithTheItemOnlyWithATooltipWindow) {
    KtWinIconSlot* pkSlot = Slot();
    ASSERT_NE(pkSlot, nullptr);
    Row(9, ViewRow("Icons", 1));
    FakeItem* pkItem = Owned(FakeItem::Make(9, 0, 1, 1));
    pkSlot->SetItem(pkItem);
    pkSlot->ShowToolTip();
    EXPECT_TRUE(Hooks().m_kItem.m_kToolTipItems.empty());

    wmtest::MgrWin* pkToolTip = Win(0, 0, 100, 40);
    pkSlot->SetToolTipWin(pkToolTip);
    pkSlot->ShowToolTip();
    // Stops the test if the list is empty, because its first element is read next.
    ASSERT_EQ(Hooks().m_kItem.m_kToolTipItems.size(), 1u);
    EXPECT_EQ(Hooks().m_kItem.m_kToolTipItems[0], pkItem);
    EXPECT_EQ(pkToolTip->GetToolTipOwner(), nullptr); // placed, then the owner is cleared
    EXPECT_TRUE(pkToolTip->IsShow());

    pkSlot->SetItem(nullptr);
    pkSlot->ShowToolTip();
    // Still 1: the window is set, but without an item the hook is not called again.
    EXPECT_EQ(Hooks().m_kItem.m_kToolTipItems.size(), 1u);
}

// The constructor alone makes no label, so the count functions must cope with a null one.
TEST_F(IconSlotTest, ASlotWithoutItsLabelSkipsTheCount) {
    // A slot that was never created has no count label.
    NiRefPtr<KtWinIconSlot> spSlot = new KtWinIconSlot;
    Row(9, ViewRow("Icons", 1));
    // Class 24 with 5 of 10 would show \"50%\", so SetItem has a text to set and must skip it for
    // want of a label.
    FakeItem* pkItem = Owned(FakeItem::Make(9, 24, 1, 10, 5));
    spSlot->SetItem(pkItem);
    spSlot->SetCountText("x");
    spSlot->SetCountVisible(true);
    EXPECT_EQ(spSlot->GetCountLabel(), nullptr);
    EXPECT_EQ(spSlot->GetItem(), pkItem);
    // Destroying the slot must release the item it still holds, which the reference count below
    // confirms.
    spSlot = nullptr;
    EXPECT_EQ(pkItem->GetRefCount(), 1u);
}

// Cells are numbered from the left, row after row. In an atlas 256 wide there are 256 / 32 = 8
// columns, so index 10 is column 2, row 1: left 64 / 256 = 0.25, top 32 / 256 = 0.125, with the
// right and bottom edges 32 pixels further on. An atlas 16 wide has no whole column, so it must be
// refused before the index is divided by the column count.
TEST(KtIconCellTest, AtlasCellsAreCutRowByRowAndNeverFromATooSmallAtlas) {
    struct Case {
        const char* pcName;
        std::uint32_t uiWidth;
        std::uint32_t uiHeight;
        std::int32_t iIndex;
        bool bCut;
        float fLeft, fTop, fRight, fBottom;
    };
    const Case akCases[] = {
        {"index 10 of 256", 256, 256, 10, true, 0.25f, 0.125f, 0.375f, 0.25f},
        {"first cell", 64, 32, 0, true, 0, 0, 0.5f, 1},
        {"narrower than a cell", 16, 256, 0, false, 0, 0, 0, 0},
        {"lower than a cell", 256, 16, 0, false, 0, 0, 0, 0},
        {"negative index", 256, 256, -2, false, 0, 0, 0, 0},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        NiRefPtr<NiTexturingProperty> spTexturing;
        NiRefPtr<NiScreenElements> spQuad = KtIconCell::MakeOverlayQuad(32, 32, spTexturing);
        NiSourceTexturePtr spTexture =
            ImageSetTestSupport::MakeRgbaTexture(kCase.uiWidth, kCase.uiHeight);
        ASSERT_TRUE(spTexture);
        EXPECT_EQ(KtIconCell::SetAtlasRect(spQuad, spTexture, kCase.iIndex, 32, 32), kCase.bCut);
        // The coordinates are compared only after a successful cut; what a refused call leaves in
        // the quad is not laid down here.
        if (kCase.bCut) {
            const NiPoint2* pkUv = spQuad->GetScreenElementsData()->GetTextures(0, 0);
            EXPECT_FLOAT_EQ(pkUv[0].x, kCase.fLeft);
            EXPECT_FLOAT_EQ(pkUv[0].y, kCase.fTop);
            EXPECT_FLOAT_EQ(pkUv[2].x, kCase.fRight);
            EXPECT_FLOAT_EQ(pkUv[2].y, kCase.fBottom);
        }
    }
}

} // namespace
