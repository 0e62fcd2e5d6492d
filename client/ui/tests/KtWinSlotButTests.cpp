/*
 * Checks a button slot that shows one cell of an icon atlas on a textured quad, together with its
 * hover and press highlights, its cooldown sweep and the flash that follows a cooldown. The tests
 * build slots through the fixture, drive them by direct calls, by Frame for the pointer or by
 * Update for time, and read the result from the scene nodes or from the fakes behind Hooks(). Some
 * state lies outside a single slot: the static cooldown list holds raw pointers and the highlight
 * pair is shared, so the order in which slots are made and destroyed matters. The last two tests
 * cover action slots and plain slots, which differ in how an icon reaches the quad.
 */
#include "client/ui/KtWinSlotBut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "client/services/IconTextures.h"
#include "client/ui/KtWinActionSlot.h"
#include "client/ui/KtWinPlainSlot.h"
#include "client/ui/tests/ImageSetTestSupport.h"
#include "client/ui/tests/SlotTestSupport.h"
#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiProperty.h"
#include "tools/uilayout/ItemPickLayout.h"
#include "tools/uilayout/UiSlotTextures.h"

namespace {

using slottest::FakeCooldownSweep;

// A texture rectangle: left, top, right, bottom in texture coordinates.
struct TexRect {
    float m_fLeft;
    float m_fTop;
    float m_fRight;
    float m_fBottom;
};

// The rectangle the slot's quad shows (polygon 0, coordinate set 0).
TexRect RectOf(const KtWinSlotBut* pkSlot) {
    // Each step may yield null, and a null at any of them ends in the same failure below. The
    // rectangle of -1 values returned then matches none of the expected ones, so the caller's
    // comparison fails as well instead of reading through a null pointer.
    NiScreenElements* pkQuad = pkSlot->GetIconQuad();
    NiScreenElementsData* pkData = pkQuad ? pkQuad->GetScreenElementsData() : nullptr;
    const NiPoint2* pkUv = pkData ? pkData->GetTextures(0, 0) : nullptr;
    if (!pkUv) {
        ADD_FAILURE() << "the slot has no textured quad";
        return {-1, -1, -1, -1};
    }
    // The corners run (left, top), (left, bottom), (right, bottom), (right, top).
    EXPECT_FLOAT_EQ(pkUv[1].x, pkUv[0].x);
    // Corners 0 and 2 alone give the returned rectangle. These two checks tie corner 1 to the left
    // edge and corner 3 to the top edge, so a skewed or reordered quad is noticed even when
    // corners 0 and 2 are right.
    EXPECT_FLOAT_EQ(pkUv[3].y, pkUv[0].y);
    return {pkUv[0].x, pkUv[0].y, pkUv[2].x, pkUv[2].y};
}

// Uses non-fatal checks, so one wrong edge does not hide the others. A failure is reported at
// these lines and not at the caller, which is why the table-driven tests add a SCOPED_TRACE for
// each case.
void ExpectRect(const TexRect& kActual, const TexRect& kExpected) {
    EXPECT_FLOAT_EQ(kActual.m_fLeft, kExpected.m_fLeft);
    EXPECT_FLOAT_EQ(kActual.m_fTop, kExpected.m_fTop);
    EXPECT_FLOAT_EQ(kActual.m_fRight, kExpected.m_fRight);
    EXPECT_FLOAT_EQ(kActual.m_fBottom, kExpected.m_fBottom);
}

// The rectangle of a fresh slot. It also serves as the mark of "nothing was changed" after a
// refused cell, because no valid cell in those tests covers the whole atlas.
constexpr TexRect kWholeTexture = {0.0f, 0.0f, 1.0f, 1.0f};

// Null means either no texturing property or a property without a base texture. A test that must
// tell the two apart has to look at GetIconTexturing() itself, as the first test does.
NiTexture* BaseTextureOf(const KtWinSlotBut* pkSlot) {
    return pkSlot->GetIconTexturing() ? pkSlot->GetIconTexturing()->GetBaseTexture() : nullptr;
}

// A missing node counts as hidden, so an expectation of "hidden" also passes for a highlight that
// was never made. The steps that expect a visible highlight are what prove that the nodes exist.
bool IsHidden(const NiAVObject* pkObject) {
    return pkObject == nullptr || pkObject->GetAppCulled();
}

// Offers two kinds of slot: Slot() sits in a shown parent, so pointer positions given to Frame can
// hit it, while Registered() has no parent and serves the tests of the cooldown list.
class KtWinSlotButTest : public slottest::SlotTest {
protected:
    // Slot
    //   A 32 x 32 slot at (10, 10) in a shown window at (100, 100): its screen rectangle is
    //   (110, 110)-(141, 141).
    KtWinSlotBut* Slot() {
        KtWin* pkParent = Parent();
        KtWinSlotBut* pkSlot = KtWinSlotBut::CreateSlotBut(10, 10, 32, 32, pkParent);
        EXPECT_NE(pkSlot, nullptr);
        return pkSlot;
    }

    // Register
    //   A slot in the cooldown list with the cooldown id.
    KtWinSlotBut* Registered(std::uint16_t usId) {
        KtWinSlotBut* pkSlot = KtWinSlotBut::CreateSlotBut(0, 0, 32, 32, nullptr);
        pkSlot->SetCooldownId(usId);
        // Setting an id does not enter the slot in the list; this push does. The list stores a
        // plain pointer, so it relies on the slot taking itself out when it is destroyed.
        KtWinSlotBut::GetCooldownList().push_back(pkSlot);
        return pkSlot;
    }

    // The cast is unchecked and relies on the test hooks supplying the sweeps as FakeCooldownSweep
    // objects. Null passes through, so a caller that is not sure of a sweep must check the result
    // first.
    static FakeCooldownSweep* SweepOf(const KtWinSlotBut* pkSlot) {
        return static_cast<FakeCooldownSweep*>(pkSlot->GetCooldownSweep());
    }
};

} // namespace

TEST_F(KtWinSlotButTest, ANewSlotHasAQuadWithEmptyModulatingTexturingAndHiddenHighlights) {
    KtWinSlotBut* pkSlot = Slot();
    ASSERT_NE(pkSlot, nullptr);
    EXPECT_EQ(pkSlot->GetIconIndex(), -1);
    EXPECT_EQ(pkSlot->GetCooldownId(), KtWinSlotBut::kNoCooldownId);
    EXPECT_FALSE(pkSlot->IsIdAssigned());
    EXPECT_EQ(pkSlot->GetCooldownSweep(), nullptr);
    EXPECT_TRUE(pkSlot->IsAcceptDrop());
    EXPECT_FALSE(pkSlot->IsClickSound());
    EXPECT_EQ(pkSlot->GetWidth(), 32u);
    EXPECT_TRUE(pkSlot->IsShow());

    NiScreenElements* pkQuad = pkSlot->GetIconQuad();
    ASSERT_NE(pkQuad, nullptr);
    EXPECT_EQ(pkQuad->GetParent(), pkSlot);
    ExpectRect(RectOf(pkSlot), kWholeTexture);
    // Corner 2 is the bottom right one, so in a quad that starts at the slot's origin its position
    // equals the slot's size, 32 by 32.
    const NiPoint3* pkCorner = pkQuad->GetScreenElementsData()->GetVertices(0);
    ASSERT_NE(pkCorner, nullptr);
    EXPECT_FLOAT_EQ(pkCorner[2].x, 32.0f);
    EXPECT_FLOAT_EQ(pkCorner[2].y, 32.0f);

    NiTexturingProperty* pkTexturing = pkSlot->GetIconTexturing();
    ASSERT_NE(pkTexturing, nullptr);
    // The slot's pointer and the property on the quad must be the same object. Otherwise a texture
    // set through the slot would not appear on what is drawn.
    EXPECT_EQ(pkQuad->GetProperty(NiProperty::TEXTURING), pkTexturing);
    EXPECT_EQ(pkTexturing->GetBaseTexture(), nullptr);
    EXPECT_EQ(pkTexturing->GetApplyMode(), NiTexturingProperty::APPLY_MODULATE);
    ASSERT_NE(pkTexturing->GetBaseMap(), nullptr);
    // With nearest filtering the border texels of a cell are not blended with those of the
    // neighbouring cell in the atlas, as linear filtering would do.
    EXPECT_EQ(pkTexturing->GetBaseMap()->GetFilterMode(), NiTexturingProperty::FILTER_NEAREST);
    EXPECT_EQ(pkTexturing->GetBaseMap()->GetClampMode(), NiTexturingProperty::CLAMP_S_CLAMP_T);
    auto* pkAlpha = static_cast<NiAlphaProperty*>(pkQuad->GetProperty(NiProperty::ALPHA));
    ASSERT_NE(pkAlpha, nullptr);
    EXPECT_TRUE(pkAlpha->GetAlphaBlending());
    EXPECT_EQ(pkAlpha->GetSrcBlendMode(), NiAlphaProperty::ALPHA_SRCALPHA);
    EXPECT_EQ(pkAlpha->GetDestBlendMode(), NiAlphaProperty::ALPHA_INVSRCALPHA);

    // The highlights are this slot's own hidden copies of the layout's two nodes.
    NiAVObject* pkHover = pkSlot->GetHoverHighlight();
    NiAVObject* pkPress = pkSlot->GetPressHighlight();
    ASSERT_NE(pkHover, nullptr);
    ASSERT_NE(pkPress, nullptr);
    // Told apart by the part of the interface sheet each shows.
    auto TopOf = [](NiAVObject* pkObject) {
        // Turns the top texture coordinate back into a texel row by multiplying with the sheet's
        // height, so it can be compared with the y of the layout parts. A node that is no
        // geometry, or has no coordinates, yields -1.
        NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(pkObject);
        const NiPoint2* pkUv = pkGeometry ? pkGeometry->GetTextures() : nullptr;
        return pkUv ? pkUv[0].y * static_cast<float>(kMainInterfaceTexture.height) : -1.0f;
    };
    EXPECT_FLOAT_EQ(TopOf(pkHover), static_cast<float>(kItemPickOverPart.y));
    EXPECT_FLOAT_EQ(TopOf(pkPress), static_cast<float>(kItemPickClickPart.y));
    EXPECT_EQ(pkHover->GetParent(), pkSlot);
    EXPECT_EQ(pkPress->GetParent(), pkSlot);
    EXPECT_TRUE(pkHover->GetAppCulled());
    EXPECT_TRUE(pkPress->GetAppCulled());
}

// The column is the index modulo the number of whole columns, and the row is the index divided by
// it. In the last case 100 / 32 gives 3 columns, so index 4 is column 1 of row 1. Its left edge is
// 32 / 100 = 0.32 and its top is 32 / 64 = 0.5; the 4 texels left over at the right belong to no
// cell but still count in the divisor.
TEST_F(KtWinSlotButTest, AtlasCellsAreNumberedRowByRowFromTheTopLeft) {
    struct Case {
        std::uint32_t m_uiWidth;
        std::uint32_t m_uiHeight;
        std::uint32_t m_uiCell;
        std::int32_t m_iIndex;
        TexRect m_kRect;
    };
    const Case akCases[] = {
        // 8 columns: index 10 is column 2 of row 1, texels (64, 32)-(96, 64).
        {256, 256, 32, 10, {0.25f, 0.125f, 0.375f, 0.25f}},
        {256, 256, 32, 0, {0.0f, 0.0f, 0.125f, 0.125f}},
        {256, 256, 32, 63, {0.875f, 0.875f, 1.0f, 1.0f}},
        // Buff icons: 16 x 16 cells of a 128 x 64 atlas, 8 columns.
        {128, 64, 16, 9, {0.125f, 0.25f, 0.25f, 0.5f}},
        // A width that is no multiple of the cell: 3 whole columns.
        {100, 64, 32, 4, {0.32f, 0.5f, 0.64f, 1.0f}},
    };
    KtWinSlotBut* pkSlot = Slot();
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(testing::Message() << kCase.m_uiWidth << "x" << kCase.m_uiHeight << " cell "
                                        << kCase.m_uiCell << " index " << kCase.m_iIndex);
        NiSourceTexturePtr spAtlas =
            ImageSetTestSupport::MakeRgbaTexture(kCase.m_uiWidth, kCase.m_uiHeight);
        pkSlot->SetIconCell(spAtlas, kCase.m_iIndex, kCase.m_uiCell, kCase.m_uiCell);
        ExpectRect(RectOf(pkSlot), kCase.m_kRect);
    }
}

// SetIcon always takes over the texture it is given here, but it recomputes the rectangle only
// when the index differs from the stored one and is not -1. The steps below build on each other,
// so their order matters.
TEST_F(KtWinSlotButTest,
       TheSameIndexTwiceChangesTheTextureNotTheRectangleAndMinusOneOnlyTheTexture) {
    KtWinSlotBut* pkSlot = Slot();
    NiSourceTexturePtr spFirst = ImageSetTestSupport::MakeRgbaTexture(256, 256);
    NiSourceTexturePtr spSecond = ImageSetTestSupport::MakeRgbaTexture(512, 512);

    pkSlot->SetIcon(spFirst, 10, 32, 32);
    EXPECT_EQ(BaseTextureOf(pkSlot), spFirst);
    EXPECT_EQ(pkSlot->GetIconIndex(), 10);
    const TexRect kIndex10 = {0.25f, 0.125f, 0.375f, 0.25f};
    ExpectRect(RectOf(pkSlot), kIndex10);

    // On the 512-wide atlas index 10 would lie elsewhere; the same index keeps the rectangle.
    pkSlot->SetIcon(spSecond, 10, 32, 32);
    EXPECT_EQ(BaseTextureOf(pkSlot), spSecond);
    ExpectRect(RectOf(pkSlot), kIndex10);

    // An index of -1 is stored like any other, which makes the next call with 10 count as a change
    // although 10 was the last cell shown.
    pkSlot->SetIcon(spFirst, -1, 32, 32);
    EXPECT_EQ(BaseTextureOf(pkSlot), spFirst);
    EXPECT_EQ(pkSlot->GetIconIndex(), -1);
    ExpectRect(RectOf(pkSlot), kIndex10);

    // After -1 the index differs again, so the cell is set on the new atlas.
    pkSlot->SetIcon(spSecond, 10, 32, 32);
    // A 512-wide atlas has 16 columns of 32, so index 10 is column 10 of row 0: 320 / 512 = 0.625
    // to 352 / 512 = 0.6875 across, and 0 to 32 / 512 = 0.0625 down.
    ExpectRect(RectOf(pkSlot), {0.625f, 0.0f, 0.6875f, 0.0625f});

    // Without a texture there is no atlas size to cut a cell from. The index is stored all the
    // same, and the quad keeps its previous rectangle.
    pkSlot->SetIcon(nullptr, 3, 32, 32);
    EXPECT_EQ(BaseTextureOf(pkSlot), nullptr);
    EXPECT_EQ(pkSlot->GetIconIndex(), 3);
    ExpectRect(RectOf(pkSlot), {0.625f, 0.0f, 0.6875f, 0.0625f});
}

// Each row would break the cell arithmetic. A 16-wide atlas holds 16 / 32 = 0 columns, which would
// then be a divisor, and a cell size of 0 is a divisor itself. The negative index is -2 because -1
// already has a meaning of its own in SetIcon: change the texture and leave the cell.
TEST_F(KtWinSlotButTest, AnAtlasSmallerThanItsCellOrABadCellShowsNoIcon) {
    struct Case {
        const char* m_pcWhat;
        std::uint32_t m_uiWidth;
        std::uint32_t m_uiHeight;
        std::uint32_t m_uiCellWidth;
        std::uint32_t m_uiCellHeight;
        std::int32_t m_iIndex;
    };
    const Case akCases[] = {
        {"narrower than the cell", 16, 256, 32, 32, 0}, {"lower than the cell", 256, 16, 32, 32, 3},
        {"a cell width of 0", 256, 256, 0, 32, 1},      {"a cell height of 0", 256, 256, 32, 0, 1},
        {"a negative index", 256, 256, 32, 32, -2},
    };
    KtWinSlotBut* pkSlot = Slot();
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        NiSourceTexturePtr spAtlas =
            ImageSetTestSupport::MakeRgbaTexture(kCase.m_uiWidth, kCase.m_uiHeight);
        pkSlot->SetIconCell(spAtlas, kCase.m_iIndex, kCase.m_uiCellWidth, kCase.m_uiCellHeight);
        // One slot serves all cases, so the whole-texture rectangle also shows that none of the
        // earlier cases left a mark on the quad.
        ExpectRect(RectOf(pkSlot), kWholeTexture);

        NiScreenElements* pkQuad = pkSlot->GetIconQuad();
        pkSlot->CreateIconQuad(spAtlas, kCase.m_iIndex, kCase.m_uiCellWidth, kCase.m_uiCellHeight);
        // A refused cell must leave the existing quad in place; comparing the pointers shows that
        // no replacement was made.
        EXPECT_EQ(pkSlot->GetIconQuad(), pkQuad);

        // Through SetIcon the quad shows nothing rather than the whole atlas.
        pkSlot->SetIcon(spAtlas, kCase.m_iIndex, kCase.m_uiCellWidth, kCase.m_uiCellHeight);
        // The two cases with a cell size of 0 follow each other with the same index 1, so the
        // refusal must also hold when the index repeats that of the previous SetIcon call.
        EXPECT_EQ(BaseTextureOf(pkSlot), nullptr);
        ExpectRect(RectOf(pkSlot), kWholeTexture);
    }
    // Without a texture neither changes anything either.
    NiScreenElements* pkQuad = pkSlot->GetIconQuad();
    pkSlot->SetIconCell(nullptr, 1, 32, 32);
    pkSlot->CreateIconQuad(nullptr, 1, 32, 32);
    EXPECT_EQ(pkSlot->GetIconQuad(), pkQuad);
    ExpectRect(RectOf(pkSlot), kWholeTexture);
}

TEST_F(KtWinSlotButTest, ACellFarBelowTheAtlasNeverWrapsBackIntoIt) {
    // 8 columns of 32: index 2^30 lies in row 2^27, whose top (2^32 texels) does not fit 32 bits.
    const std::int32_t iIndex = 1 << 30;
    NiSourceTexturePtr spAtlas = ImageSetTestSupport::MakeRgbaTexture(256, 256);
    KtWinSlotBut* pkSlot = Slot();

    pkSlot->SetIconCell(spAtlas, iIndex, 32, 32);
    // In 32-bit arithmetic the top of 2^27 * 32 = 2^32 texels would wrap to 0 and show the first
    // row of the atlas. Computed in full it is 2^32 / 256 = 2^24, far beyond 1.
    EXPECT_GT(RectOf(pkSlot).m_fTop, 1.0f);

    NiScreenElements* pkQuad = pkSlot->GetIconQuad();
    pkSlot->CreateIconQuad(spAtlas, iIndex, 32, 32);
    // CreateIconQuad may either refuse such an index and keep the old quad or make a new one. Both
    // are accepted, and a new quad is held to the same rule as SetIconCell.
    if (pkSlot->GetIconQuad() != pkQuad) {
        EXPECT_GT(RectOf(pkSlot).m_fTop, 1.0f);
    }
}

TEST_F(KtWinSlotButTest, AnIconQuadIsCutFromTheCellAndTakesTheOldQuadsPlaceBelowTheHighlights) {
    KtWinSlotBut* pkSlot = Slot();
    // Finds the position of a node among the slot's children, or -1 if it is not one of them. The
    // test compares these positions to show that the new quad was not simply added at the end.
    auto SlotOf = [pkSlot](const NiAVObject* pkChild) {
        for (std::uint32_t ui = 0; ui < pkSlot->GetChildCount(); ui++) {
            if (pkSlot->GetAt(ui) == pkChild) {
                return static_cast<std::int32_t>(ui);
            }
        }
        return -1;
    };
    const std::int32_t iQuadSlot = SlotOf(pkSlot->GetIconQuad());
    // This reference keeps the old quad alive once the slot lets go of it. Without it, the check
    // of its parent would read a freed object, and the new quad could even be given the same
    // address.
    NiRefPtr<NiScreenElements> spOld = pkSlot->GetIconQuad();
    NiSourceTexturePtr spAtlas = ImageSetTestSupport::MakeRgbaTexture(256, 256);

    pkSlot->CreateIconQuad(spAtlas, 10, 32, 32);
    NiScreenElements* pkQuad = pkSlot->GetIconQuad();
    ASSERT_NE(pkQuad, spOld);
    EXPECT_EQ(spOld->GetParent(), nullptr);
    EXPECT_EQ(SlotOf(pkQuad), iQuadSlot);
    // The child index decides the place in the stack: the quad has to stay at a lower index than
    // both highlights, or they would no longer lie above the icon.
    EXPECT_LT(SlotOf(pkQuad), SlotOf(pkSlot->GetHoverHighlight()));
    EXPECT_LT(SlotOf(pkQuad), SlotOf(pkSlot->GetPressHighlight()));
    ExpectRect(RectOf(pkSlot), {0.25f, 0.125f, 0.375f, 0.25f});
    // Its texturing starts empty like the slot quad's; SetIconTexture fills it.
    EXPECT_EQ(pkQuad->GetProperty(NiProperty::TEXTURING), pkSlot->GetIconTexturing());
    EXPECT_EQ(BaseTextureOf(pkSlot), nullptr);
    pkSlot->SetIconTexture(spAtlas);
    EXPECT_EQ(BaseTextureOf(pkSlot), spAtlas);
}

TEST_F(KtWinSlotButTest, TheHighlightsAreSharedAndLoadedAgainAfterTheirLastUser) {
    KtWinSlotBut* pkFirst = KtWinSlotBut::CreateSlotBut(0, 0, 32, 32, nullptr);
    ASSERT_NE(pkFirst->GetHoverHighlight(), nullptr);

    // While a slot holds the pair, the file is not read again.
    ASSERT_TRUE(Data().RemoveItemPickLayout());
    KtWinSlotBut* pkSecond = KtWinSlotBut::CreateSlotBut(40, 0, 32, 32, nullptr);
    ASSERT_NE(pkSecond->GetHoverHighlight(), nullptr);
    ASSERT_NE(pkSecond->GetPressHighlight(), nullptr);
    // What is shared is the loaded pair. Every slot gets its own nodes, since a node has one
    // parent and each slot hides and shows its highlights independently.
    EXPECT_NE(pkSecond->GetHoverHighlight(), pkFirst->GetHoverHighlight());

    // One user left: still shared.
    Manager().DestroyWindow(pkFirst);
    KtWinSlotBut* pkThird = KtWinSlotBut::CreateSlotBut(80, 0, 32, 32, nullptr);
    EXPECT_NE(pkThird->GetHoverHighlight(), nullptr);

    // After the last user the next slot reads the file, which is gone now: no highlights.
    Manager().DestroyWindow(pkSecond);
    // The second and third slots were the remaining users, so the shared pair is released here and
    // the next slot depends on the file.
    Manager().DestroyWindow(pkThird);
    KtWinSlotBut* pkFourth = KtWinSlotBut::CreateSlotBut(0, 0, 32, 32, nullptr);
    EXPECT_EQ(pkFourth->GetHoverHighlight(), nullptr);
    EXPECT_EQ(pkFourth->GetPressHighlight(), nullptr);
    // Everything else works without them.
    ASSERT_NE(pkFourth->GetIconQuad(), nullptr);
    // No result is checked for these calls. The test passes if switching the highlight on,
    // pressing and releasing all cope with null highlight nodes.
    pkFourth->SetOverlayVisible(true);
    ASSERT_TRUE(Manager().ShowWindow(pkFourth));
    Frame(10, 10, true);
    Frame(10, 10, false);

    // With the file back the next slot loads it (the slot without highlights held none).
    ASSERT_TRUE(Data().RewriteItemPickLayout());
    KtWinSlotBut* pkFifth = KtWinSlotBut::CreateSlotBut(40, 0, 32, 32, nullptr);
    EXPECT_NE(pkFifth->GetHoverHighlight(), nullptr);
    EXPECT_NE(pkFifth->GetPressHighlight(), nullptr);
}

// The slot spans x 110 to 141 on screen, so 120 and 121 are over it and 300 is not; y stays at
// 120. The rows run in sequence on one slot, and each starts from the button and highlight state
// left by the row before: "still held" continues the press of the row above it.
TEST_F(KtWinSlotButTest, ThePressHighlightReplacesTheHoverOneAndLeavingHidesBoth) {
    struct Step {
        const char* m_pcWhat;
        bool m_bOverlay;
        std::int32_t m_iX;
        bool m_bLeft;
        bool m_bHover;
        bool m_bPress;
    };
    const Step akSteps[] = {
        {"over, no button", true, 120, false, true, false},
        {"over, left held", true, 120, true, false, true},
        {"over, still held", true, 121, true, false, true},
        {"over, released", true, 121, false, true, false},
        {"elsewhere", true, 300, false, false, false},
        {"elsewhere, held", true, 300, true, false, false},
        {"over with highlight off", false, 120, false, false, false},
        {"over, held, highlight off", false, 120, true, false, false},
    };
    KtWinSlotBut* pkSlot = Slot();
    for (const Step& kStep : akSteps) {
        SCOPED_TRACE(kStep.m_pcWhat);
        // Set before the frame, because the frame is what works out which highlight to show from
        // this flag and the pointer.
        pkSlot->SetOverlayVisible(kStep.m_bOverlay);
        Frame(kStep.m_iX, 120, kStep.m_bLeft);
        EXPECT_EQ(!IsHidden(pkSlot->GetHoverHighlight()), kStep.m_bHover);
        EXPECT_EQ(!IsHidden(pkSlot->GetPressHighlight()), kStep.m_bPress);
    }

    // Turning the highlight off hides a shown one at once.
    pkSlot->SetOverlayVisible(true);
    Frame(120, 120, false);
    ASSERT_FALSE(IsHidden(pkSlot->GetHoverHighlight()));
    pkSlot->SetOverlayVisible(false);
    // No frame runs between the call and this check, so SetOverlayVisible has to hide the nodes
    // itself.
    EXPECT_TRUE(IsHidden(pkSlot->GetHoverHighlight()));
    EXPECT_TRUE(IsHidden(pkSlot->GetPressHighlight()));
}

TEST_F(KtWinSlotButTest, HidingTheIconLeavesTheNodeAndTellsTheSweep) {
    KtWinSlotBut* pkSlot = Slot();
    pkSlot->StartCooldown(1.0f, 5.0f, 0.0f);
    FakeCooldownSweep* pkSweep = SweepOf(pkSlot);
    ASSERT_NE(pkSweep, nullptr);
    EXPECT_TRUE(pkSweep->m_bMayShow);

    pkSlot->SetShow(false);
    EXPECT_FALSE(pkSlot->IsShow());
    EXPECT_TRUE(pkSlot->GetIconQuad()->GetAppCulled());
    // SetShow culls the icon quad, not the slot's node. Culling the node would take all its
    // children with it, highlights and sweep included.
    EXPECT_FALSE(pkSlot->GetAppCulled());
    EXPECT_FALSE(pkSweep->m_bMayShow);

    pkSlot->SetShow(true);
    EXPECT_TRUE(pkSlot->IsShow());
    EXPECT_TRUE(pkSweep->m_bMayShow);
}

TEST_F(KtWinSlotButTest, ACooldownMakesItsSweepOnceUnderTheSlotAndStartsIt) {
    KtWinSlotBut* pkSlot = Slot();
    EXPECT_FALSE(pkSlot->IsCoolingDown());
    pkSlot->TickCooldown(4); // no sweep yet: nothing

    pkSlot->StartCooldown(10.0f, 5.0f, 1.5f);
    FakeCooldownSweep* pkSweep = SweepOf(pkSlot);
    ASSERT_NE(pkSweep, nullptr);
    EXPECT_EQ(pkSweep->GetParent(), pkSlot);
    EXPECT_EQ(pkSweep->GetX(), 0);
    EXPECT_EQ(pkSweep->GetY(), 0);
    EXPECT_FALSE(pkSweep->IsEnable());
    ASSERT_EQ(pkSweep->m_kStarts.size(), 1u);
    EXPECT_FLOAT_EQ(pkSweep->m_kStarts[0].m_fNow, 10.0f);
    EXPECT_FLOAT_EQ(pkSweep->m_kStarts[0].m_fDuration, 5.0f);
    EXPECT_FLOAT_EQ(pkSweep->m_kStarts[0].m_fElapsed, 1.5f);
    EXPECT_TRUE(pkSlot->IsCoolingDown());

    pkSlot->TickCooldown(4);
    EXPECT_EQ(pkSweep->m_kReductions, std::vector<std::uint16_t>{4});

    // A second start must reuse the sweep: the same pointer, one sweep made in total, but two
    // starts recorded on it.
    pkSlot->StartCooldown(20.0f, 2.0f, 0.0f);
    EXPECT_EQ(SweepOf(pkSlot), pkSweep);
    EXPECT_EQ(Hooks().m_kItem.m_kSweeps.size(), 1u);
    EXPECT_EQ(pkSweep->m_kStarts.size(), 2u);
}

TEST_F(KtWinSlotButTest, WithoutASweepACooldownDoesNothing) {
    // Makes the creation of sweeps fail, so StartCooldown has nothing to start. It must be set
    // before that call, which is the point where the sweep is made.
    Hooks().m_kItem.m_bFailSweeps = true;
    KtWinSlotBut* pkSlot = Slot();
    pkSlot->StartCooldown(1.0f, 5.0f, 0.0f);
    EXPECT_EQ(pkSlot->GetCooldownSweep(), nullptr);
    EXPECT_FALSE(pkSlot->IsCoolingDown());
    pkSlot->SetCooldownId(3);
    // An update of a slot with an id but no sweep must not be mistaken for a cooldown that has
    // just ended, so no effect may be requested.
    pkSlot->Update(1.0f);
    EXPECT_TRUE(Hooks().m_kEffect.m_kRequests.empty());
}

TEST_F(KtWinSlotButTest, ACooldownIdMarksTheSlotAssignedAndStopsARunningSweep) {
    KtWinSlotBut* pkSlot = Slot();
    pkSlot->SetCooldownId(KtWinSlotBut::kNoCooldownId);
    EXPECT_FALSE(pkSlot->IsIdAssigned());
    EXPECT_EQ(pkSlot->GetCooldownId(), KtWinSlotBut::kNoCooldownId);

    pkSlot->SetCooldownId(5);
    EXPECT_TRUE(pkSlot->IsIdAssigned());
    EXPECT_EQ(pkSlot->GetCooldownId(), 5);
    pkSlot->ClearIdAssigned();
    EXPECT_FALSE(pkSlot->IsIdAssigned());

    pkSlot->StartCooldown(1.0f, 5.0f, 0.0f);
    FakeCooldownSweep* pkSweep = SweepOf(pkSlot);
    pkSlot->SetCooldownId(6);
    // The slot had a running sweep when the id changed, so it is stopped once. The count stays at
    // 1 below, as the sweep no longer runs when the next id is set.
    EXPECT_EQ(pkSweep->m_uiStops, 1u);
    EXPECT_FALSE(pkSlot->IsCoolingDown());
    // A sweep that is not running is left alone; no id marks nothing.
    pkSlot->ClearIdAssigned();
    pkSlot->SetCooldownId(KtWinSlotBut::kNoCooldownId);
    EXPECT_EQ(pkSweep->m_uiStops, 1u);
    EXPECT_FALSE(pkSlot->IsIdAssigned());
}

// A slot is reached if it is in the list, shown, and has the id; each of the three others fails
// exactly one of these conditions. The hidden slot and the one with id 8 stand between the two
// matching ones, so the walk has to go on past slots it skips.
TEST_F(KtWinSlotButTest, ACooldownForAnIdStartsOnEveryRegisteredShownSlotWithThatId) {
    KtWinSlotBut* pkShown = Registered(7);
    KtWinSlotBut* pkHidden = Registered(7);
    pkHidden->SetShow(false);
    KtWinSlotBut* pkOther = Registered(8);
    KtWinSlotBut* pkAlsoShown = Registered(7);
    KtWinSlotBut* pkUnlisted = KtWinSlotBut::CreateSlotBut(0, 0, 32, 32, nullptr);
    pkUnlisted->SetCooldownId(7);

    KtWinSlotBut::StartCooldownFor(7, 30.0f, 4.0f, 0.5f);
    for (KtWinSlotBut* pkSlot : {pkShown, pkAlsoShown}) {
        FakeCooldownSweep* pkSweep = SweepOf(pkSlot);
        ASSERT_NE(pkSweep, nullptr);
        ASSERT_EQ(pkSweep->m_kStarts.size(), 1u);
        EXPECT_FLOAT_EQ(pkSweep->m_kStarts[0].m_fNow, 30.0f);
        EXPECT_FLOAT_EQ(pkSweep->m_kStarts[0].m_fDuration, 4.0f);
        EXPECT_FLOAT_EQ(pkSweep->m_kStarts[0].m_fElapsed, 0.5f);
    }
    for (KtWinSlotBut* pkSlot : {pkHidden, pkOther, pkUnlisted}) {
        EXPECT_EQ(pkSlot->GetCooldownSweep(), nullptr);
    }
    // Two sweeps in total: the skipped slots did not even have one created.
    EXPECT_EQ(Hooks().m_kItem.m_kSweeps.size(), 2u);
}

// The list holds raw pointers, so a destroyed slot that stayed in it would be a dangling entry for
// the next StartCooldownFor. Destroying the middle one of three also shows that the others keep
// their order.
TEST_F(KtWinSlotButTest, ADestroyedSlotLeavesTheCooldownList) {
    KtWinSlotBut* pkFirst = Registered(7);
    KtWinSlotBut* pkSecond = Registered(7);
    KtWinSlotBut* pkThird = Registered(9);
    Manager().DestroyWindow(pkSecond);
    EXPECT_EQ(KtWinSlotBut::GetCooldownList(), (std::vector<KtWinSlotBut*>{pkFirst, pkThird}));

    // The walk meets live slots only.
    KtWinSlotBut::StartCooldownFor(7, 1.0f, 2.0f, 0.0f);
    EXPECT_NE(pkFirst->GetCooldownSweep(), nullptr);

    // A slot destroyed with its parent leaves too.
    KtWin* pkParent = Parent();
    KtWinSlotBut* pkChild = KtWinSlotBut::CreateSlotBut(0, 0, 32, 32, pkParent);
    // This slot was given no cooldown id, so its removal must go by the pointer and not by the id.
    KtWinSlotBut::GetCooldownList().push_back(pkChild);
    Manager().DestroyWindow(pkParent);
    EXPECT_EQ(KtWinSlotBut::GetCooldownList(), (std::vector<KtWinSlotBut*>{pkFirst, pkThird}));

    KtWinSlotBut::ClearCooldownList();
    EXPECT_TRUE(KtWinSlotBut::GetCooldownList().empty());
}

// A flash needs one Update that sees the sweep running and a later one that finds it ended by
// itself. A stop caused by a new id must not count as such an end.
TEST_F(KtWinSlotButTest, TheFlashFollowsANaturalEndOnlyAndIsMadeOnce) {
    Hooks().m_kEffect.m_kLoadable.insert("WeaponTitle");
    const slottest::EffectTimerLog& kLog = Hooks().m_kEffect.m_kLog;
    KtWinSlotBut* pkSlot = Slot();

    // Stopped by a new cooldown id: no flash.
    pkSlot->StartCooldown(1.0f, 5.0f, 0.0f);
    // Lets the slot notice the running sweep before the id change stops it. Without this step the
    // test would miss the case in which a forced stop could be taken for a natural end.
    pkSlot->Update(0.1f);
    pkSlot->SetCooldownId(3);
    pkSlot->Update(0.2f);
    EXPECT_TRUE(Hooks().m_kEffect.m_kRequests.empty());
    EXPECT_TRUE(kLog.m_kStarts.empty());

    // A natural end: the flash is made from "WeaponTitle" and plays once on the slot.
    pkSlot->StartCooldown(2.0f, 5.0f, 0.0f);
    pkSlot->Update(0.3f);
    EXPECT_TRUE(kLog.m_kStarts.empty());
    SweepOf(pkSlot)->End();
    pkSlot->Update(0.4f);
    EXPECT_EQ(Hooks().m_kEffect.m_kRequests, std::vector<std::string>{"WeaponTitle"});
    EXPECT_EQ(kLog.m_kStarts, std::vector<NiNode*>{pkSlot});
    pkSlot->Update(0.5f);
    EXPECT_EQ(kLog.m_kStarts.size(), 1u);
    // The effect is first updated in the same call that starts it, at 0.4, and then at 0.5. The
    // updates at 0.1 to 0.3 came before it existed and are not in the log.
    EXPECT_EQ(kLog.m_kUpdates, (std::vector<float>{0.4f, 0.5f}));

    // The next natural end plays the same flash again.
    pkSlot->StartCooldown(3.0f, 5.0f, 0.0f);
    pkSlot->Update(0.6f);
    SweepOf(pkSlot)->End();
    pkSlot->Update(0.7f);
    EXPECT_EQ(kLog.m_kStarts.size(), 2u);
    // Two starts but one effect made and one request: the effect is kept by the slot and restarted
    // instead of being loaded for every cooldown.
    EXPECT_EQ(kLog.m_uiMade, 1u);
    EXPECT_EQ(Hooks().m_kEffect.m_kRequests.size(), 1u);

    // The flash goes with its slot.
    Manager().DestroyWindow(pkSlot->GetParentWin());
    // Destroying the parent window destroys the slot and, with it, the effect. The log belongs to
    // the hooks, so it can still be read afterwards.
    EXPECT_EQ(kLog.m_uiDestroyed, 1u);
}

// Nothing is entered as loadable, so the request for the effect is made but yields nothing. The
// cooldown must still end normally.
TEST_F(KtWinSlotButTest, WithoutTheEffectModelACooldownEndsWithoutAFlash) {
    KtWinSlotBut* pkSlot = Slot();
    pkSlot->StartCooldown(1.0f, 5.0f, 0.0f);
    pkSlot->Update(0.1f);
    SweepOf(pkSlot)->End();
    pkSlot->Update(0.2f);
    EXPECT_EQ(Hooks().m_kEffect.m_kRequests, std::vector<std::string>{"WeaponTitle"});
    EXPECT_EQ(Hooks().m_kEffect.m_kLog.m_uiMade, 0u);
    EXPECT_FALSE(pkSlot->IsCoolingDown());
}

TEST_F(KtWinSlotButTest, AnActionSlotShowsItsRowsIconOrHidesWithoutARow) {
    ASSERT_TRUE(Data().WriteIconAtlas("ActionIcons", 256, 256));
    // Row 3 is the only one defined, so action 4 further down stands for an action without a row.
    Hooks().m_kGame.m_kActionViews[3] = slottest::ActionView("ActionIcons", 10);
    KtWin* pkParent = Parent();
    KtWinActionSlot* pkSlot = KtWinActionSlot::CreateActionSlot(4, 6, pkParent);
    ASSERT_NE(pkSlot, nullptr);
    EXPECT_EQ(pkSlot->GetWidth(), 32u);
    EXPECT_EQ(pkSlot->GetHeight(), 32u);
    EXPECT_EQ(pkSlot->GetX(), 4);
    EXPECT_EQ(pkSlot->GetParentWin(), pkParent);
    ASSERT_NE(pkSlot->GetIconQuad(), nullptr);

    pkSlot->SetAction(3);
    // Loading by the same name must return the very texture the slot uses, because the next checks
    // compare pointers and not contents.
    NiSourceTexture* pkAtlas = LoadIconTexture("ActionIcons");
    ASSERT_NE(pkAtlas, nullptr);
    EXPECT_EQ(BaseTextureOf(pkSlot), pkAtlas);
    EXPECT_EQ(pkSlot->GetIconIndex(), 10);
    ExpectRect(RectOf(pkSlot), {0.25f, 0.125f, 0.375f, 0.25f});
    EXPECT_TRUE(pkSlot->IsShow());
    EXPECT_FALSE(pkSlot->GetAppCulled());
    EXPECT_TRUE(pkSlot->IsEnable());

    pkSlot->SetAction(4);
    EXPECT_EQ(BaseTextureOf(pkSlot), nullptr);
    EXPECT_EQ(pkSlot->GetIconIndex(), -1);
    EXPECT_FALSE(pkSlot->IsShow());
    // Unlike SetShow alone, a missing row also culls the slot's node and disables the window, so
    // neither icon nor highlights remain. Going back to action 3 has to undo all three.
    EXPECT_TRUE(pkSlot->GetAppCulled());
    EXPECT_FALSE(pkSlot->IsEnable());

    pkSlot->SetAction(3);
    EXPECT_TRUE(pkSlot->IsShow());
    EXPECT_FALSE(pkSlot->GetAppCulled());
    EXPECT_TRUE(pkSlot->IsEnable());
}

TEST_F(KtWinSlotButTest, APlainSlotTakesItsIconOnlyThroughTheCellOperations) {
    // Width and height differ on purpose, so a quad that mixed them up or used one for both would
    // fail the corner checks.
    KtWinPlainSlot* pkSlot = KtWinPlainSlot::CreatePlainSlot(0, 0, 40, 24, Parent());
    ASSERT_NE(pkSlot, nullptr);
    EXPECT_EQ(pkSlot->GetWidth(), 40u);
    const NiPoint3* pkCorner = pkSlot->GetIconQuad()->GetScreenElementsData()->GetVertices(0);
    EXPECT_FLOAT_EQ(pkCorner[2].x, 40.0f);
    EXPECT_FLOAT_EQ(pkCorner[2].y, 24.0f);
    EXPECT_NE(pkSlot->GetHoverHighlight(), nullptr);

    NiSourceTexturePtr spAtlas = ImageSetTestSupport::MakeRgbaTexture(256, 256);
    // On a plain slot this call has no effect: texture, index and rectangle stay as they were
    // made. An icon takes the two separate calls below, one for the texture and one for the cell.
    pkSlot->SetIcon(spAtlas, 10, 32, 32);
    EXPECT_EQ(BaseTextureOf(pkSlot), nullptr);
    EXPECT_EQ(pkSlot->GetIconIndex(), -1);
    ExpectRect(RectOf(pkSlot), kWholeTexture);

    pkSlot->SetIconTexture(spAtlas);
    pkSlot->SetIconCell(spAtlas, 10, 32, 32);
    EXPECT_EQ(BaseTextureOf(pkSlot), spAtlas);
    ExpectRect(RectOf(pkSlot), {0.25f, 0.125f, 0.375f, 0.25f});
}
