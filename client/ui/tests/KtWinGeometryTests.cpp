// The window's geometry: scaled size, ranges and rectangles, screen positions through window
// ancestors, the tree range, placement by ratio, hit tests, alpha, scale, child iteration,
// compaction, enabling trees and buttons, the tooltip text and the type record.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/ui/KtWin.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/tests/TestWindows.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiPropertyState.h"

namespace {

using namespace testwindows;

// Adds nothing to WinTest; it names the suite and is the base of GameLayoutPlacementTest below.
class WinGeometryTest : public WinTest {};

TEST_F(WinGeometryTest, ConstructionSetsTheDefaults) {
    // The reference pointer owns this window, so it goes away at the end of the test without being
    // handed to the fixture.
    NiRefPtr<KtWin> spWin = new KtWin;
    EXPECT_EQ(spWin->GetWidth(), 0u);
    EXPECT_EQ(spWin->GetHeight(), 0u);
    EXPECT_TRUE(spWin->IsEnable());
    EXPECT_TRUE(spWin->IsPlaySound());
    EXPECT_FALSE(spWin->IsAcceptDrop());
    EXPECT_EQ(spWin->GetId(), 0);
    EXPECT_EQ(spWin->GetLayer(), 0u);
    // A new window has no material. The alpha test below relies on this: one appears once the
    // alpha is asked for.
    EXPECT_EQ(spWin->GetMaterial(), nullptr);
    EXPECT_TRUE(spWin->IsHoverTarget());
    EXPECT_EQ(spWin->GetToolTipWin(), nullptr);
    EXPECT_EQ(spWin->GetToolTipOwner(), nullptr);
    EXPECT_EQ(spWin->GetToolTipText(), nullptr);
    EXPECT_TRUE(spWin->IsSceneUpdate());
    EXPECT_EQ(spWin->GetChildCount(), 0u);
    EXPECT_EQ(spWin->GetListener(), nullptr);
    EXPECT_EQ(spWin->GetUserData(), 0u);
    EXPECT_EQ(spWin->GetTypeRecord(), KtWin::GetStaticTypeRecord());
    // The records form a chain from button to window to scene node, so a window can be told from a
    // plain node among the children of a parent.
    EXPECT_EQ(KtWin::GetStaticTypeRecord()->GetParent(), NiNode::GetStaticTypeRecord());
    EXPECT_EQ(KtWinBut::GetStaticTypeRecord()->GetParent(), KtWin::GetStaticTypeRecord());
}

// The arguments of Create are x, y, width, height, parent, name and id. Passing a parent attaches
// the window to it, and a window without one reports a null parent window.
TEST_F(WinGeometryTest, CreateSetsPlaceSizeNameIdAndJoinsTheParent) {
    RecordingWin* pkDialog = Top(10, 20, 300, 200);
    RecordingWin* pkChild = MakeWin(5, 6, 30, 40, pkDialog, "Child", 7);
    ASSERT_NE(pkChild, nullptr);
    EXPECT_EQ(pkChild->GetX(), 5);
    EXPECT_EQ(pkChild->GetY(), 6);
    EXPECT_EQ(pkChild->GetWidth(), 30u);
    EXPECT_EQ(pkChild->GetHeight(), 40u);
    EXPECT_STREQ(pkChild->GetName(), "Child");
    EXPECT_EQ(pkChild->GetId(), 7);
    EXPECT_TRUE(pkChild->IsShow());
    EXPECT_EQ(pkChild->GetParentWin(), pkDialog);
    EXPECT_EQ(pkDialog->GetParentWin(), nullptr);
}

// The size is scaled and truncated first: 101 x 0.5 = 50.5 gives 50, and 51 x 0.5 = 25.5 gives 25.
// The edges follow from that truncated size and are inclusive, so right is 10 + 50 - 1 = 59 and
// bottom is 20 + 25 - 1 = 44. The position itself is not scaled.
TEST_F(WinGeometryTest, ScaleTruncatesTheSizeAndTheEdges) {
    NiRefPtr<KtWin> spWin = new KtWin;
    spWin->Create(10, 20, 101, 51, nullptr, nullptr, 0);
    spWin->SetScale(0.5f);
    EXPECT_EQ(spWin->GetWidth(), 50u);
    EXPECT_EQ(spWin->GetHeight(), 25u);
    std::uint32_t uiW = 0;
    std::uint32_t uiH = 0;
    spWin->GetSize(uiW, uiH);
    EXPECT_EQ(uiW, 50u);
    EXPECT_EQ(uiH, 25u);
    EXPECT_EQ(spWin->GetLeft(), 10);
    EXPECT_EQ(spWin->GetRight(), 59);
    EXPECT_EQ(spWin->GetTop(), 20);
    EXPECT_EQ(spWin->GetBottom(), 44);
    // Local ranges and rectangles start at 0 whatever the position, and their maximum is the last
    // pixel inside, 50 - 1 = 49, not the width.
    KtWinRange kRange;
    spWin->GetLocalRange(kRange);
    EXPECT_EQ(kRange.m_iXMin, 0);
    EXPECT_EQ(kRange.m_iXMax, 49);
    EXPECT_EQ(kRange.m_iYMin, 0);
    EXPECT_EQ(kRange.m_iYMax, 24);
    KtWinRect kRect;
    spWin->GetLocalRect(kRect);
    EXPECT_EQ(kRect.m_iLeft, 0);
    EXPECT_EQ(kRect.m_iTop, 0);
    EXPECT_EQ(kRect.m_iRight, 49);
    EXPECT_EQ(kRect.m_iBottom, 24);
}

TEST_F(WinGeometryTest, SetScaleClampsNegativeToZeroAndUpdatesTheScene) {
    NiRefPtr<KtWin> spWin = new KtWin;
    spWin->SetScale(-2.0f);
    EXPECT_EQ(spWin->GetScale(), 0.0f);
    spWin->SetScale(2.0f);
    EXPECT_EQ(spWin->GetScale(), 2.0f);
    // The world scale is already right here without a separate update of the scene, because
    // SetScale does it.
    EXPECT_EQ(spWin->GetWorldScale(), 2.0f);
}

// Truncation goes toward zero and is not a floor: -3.7 gives -3, where a floor would give -4.
TEST_F(WinGeometryTest, PositionsTruncateTowardZero) {
    NiRefPtr<KtWin> spWin = new KtWin;
    spWin->SetTranslate(-3.7f, 4.9f, 0.0f);
    EXPECT_EQ(spWin->GetX(), -3);
    EXPECT_EQ(spWin->GetY(), 4);
    spWin->SetPosition(12, 34);
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    spWin->GetPosition(iX, iY);
    EXPECT_EQ(iX, 12);
    EXPECT_EQ(iY, 34);
    // SetPosition also brings the world transform up to date, as no update is called in between.
    EXPECT_EQ(spWin->GetWorldTranslate().x, 12.0f);
}

TEST_F(WinGeometryTest, ScreenPositionAddsWindowAncestorsOnly) {
    // The UI root is a plain node: its position is not a window's and is not added.
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetTranslate(1000.0f, 1000.0f, 10.0f);
    RecordingWin* pkTop = Top(100, 50, 400, 300);
    spRoot->AttachChild(pkTop);
    RecordingWin* pkMid = MakeWin(20, 10, 200, 100, pkTop);
    RecordingWin* pkLeaf = MakeWin(3, 4, 10, 10, pkMid);

    std::int32_t iX = 0;
    std::int32_t iY = 0;
    // Adds the positions up the chain of windows: 100 + 20 + 3 = 123 and 50 + 10 + 4 = 64. The
    // 1000 of the root would show at once if it were counted.
    pkLeaf->GetScreenPosition(iX, iY);
    EXPECT_EQ(iX, 123);
    EXPECT_EQ(iY, 64);
    KtWinRect kRect;
    pkLeaf->GetScreenRect(kRect);
    EXPECT_EQ(kRect.m_iLeft, 123);
    EXPECT_EQ(kRect.m_iTop, 64);
    // Inclusive again: 123 + 10 - 1 = 132 and 64 + 10 - 1 = 73.
    EXPECT_EQ(kRect.m_iRight, 132);
    EXPECT_EQ(kRect.m_iBottom, 73);

    std::int32_t iPx = 5;
    std::int32_t iPy = 6;
    // Converts in place by adding the screen position, 5 + 123 = 128 and 6 + 64 = 70;
    // ScreenToLocal subtracts it again, so the pair must come back unchanged.
    pkLeaf->LocalToScreen(iPx, iPy);
    EXPECT_EQ(iPx, 128);
    EXPECT_EQ(iPy, 70);
    pkLeaf->ScreenToLocal(iPx, iPy);
    EXPECT_EQ(iPx, 5);
    EXPECT_EQ(iPy, 6);
    // The root is local to this test while the window belongs to the fixture, so the two are
    // separated before the root goes away.
    spRoot->DetachChild(pkTop);
}

TEST_F(WinGeometryTest, HitTestCoversWidthByHeightFromTheScreenPosition) {
    RecordingWin* pkTop = Top(100, 50, 400, 300);
    RecordingWin* pkChild = MakeWin(10, 10, 20, 5, pkTop);
    struct Case {
        std::int32_t m_iX;
        std::int32_t m_iY;
        bool m_bHit;
    };
    // The child starts at 110, 60 on the screen and is 20 x 5, so it covers x 110 to 129 and y 60
    // to 64. The rows take both extreme corners and then one pixel outside each of the four sides.
    const Case akCases[] = {
        {110, 60, true},  {129, 64, true},  {130, 60, false},
        {109, 60, false}, {110, 59, false}, {110, 65, false},
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(pkChild->HitTest(kCase.m_iX, kCase.m_iY), kCase.m_bHit)
            << kCase.m_iX << "," << kCase.m_iY;
        EXPECT_EQ(pkChild->ContainsPoint(kCase.m_iX, kCase.m_iY), kCase.m_bHit);
    }
    std::int32_t iLx = -1;
    std::int32_t iLy = -1;
    EXPECT_TRUE(pkChild->HitTestLocal(115, 62, iLx, iLy));
    EXPECT_EQ(iLx, 5 - 10);
    EXPECT_EQ(iLy, 2 - 10);
    // Reset because the hit above wrote to it; the check after the miss then shows that a miss
    // leaves the output as it was.
    iLx = -1;
    EXPECT_FALSE(pkChild->HitTestLocal(0, 0, iLx, iLy));
    EXPECT_EQ(iLx, -1);
}

// 100 x 0.5 leaves 50 pixels, numbered 0 to 49, so 50 is the first coordinate that misses.
TEST_F(WinGeometryTest, ScaledWindowHitsOnlyItsScaledSize) {
    NiRefPtr<KtWin> spWin = new KtWin;
    spWin->Create(0, 0, 100, 100, nullptr, nullptr, 0);
    spWin->SetScale(0.5f);
    EXPECT_TRUE(spWin->HitTest(49, 49));
    EXPECT_FALSE(spWin->HitTest(50, 10));
}

// The window's own 0 to 99 by 0 to 49 is widened by its children and grandchildren. The first
// child ends at 80 + 40 - 1 = 119, and the left one sets the minimum of -30. Positions add up on
// the way down, which is how the grandchild reaches y 69. A minimum can be negative, so callers
// cannot take the tree to start at 0.
TEST_F(WinGeometryTest, TreeRangeIsTheUnionOfDescendantWindowsInLocalCoordinates) {
    RecordingWin* pkTop = Top(0, 0, 100, 50);
    MakeWin(80, 10, 40, 10, pkTop); // reaches x 119
    RecordingWin* pkLeft = MakeWin(-30, 5, 10, 10, pkTop);
    MakeWin(0, 60, 5, 5, pkLeft); // reaches y 5 + 64 = 69
    NiRefPtr<NiNode> spPlain = new NiNode;
    spPlain->SetTranslate(-500.0f, -500.0f, 0.0f);
    pkTop->AttachChild(spPlain); // not a window: ignored

    KtWinRange kRange;
    pkTop->GetTreeRange(kRange);
    EXPECT_EQ(kRange.m_iXMin, -30);
    EXPECT_EQ(kRange.m_iXMax, 119);
    EXPECT_EQ(kRange.m_iYMin, 0);
    EXPECT_EQ(kRange.m_iYMax, 69);
}

TEST_F(WinGeometryTest, PlaceByRatioCentresAnchorsAndClamps) {
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiAreaW;
        std::uint32_t m_uiAreaH;
        std::uint32_t m_uiWinW;
        std::uint32_t m_uiWinH;
        float m_fRx;
        float m_fRy;
        std::int32_t m_iX;
        std::int32_t m_iY;
    };
    // The centre row lands at 361 and 333, one less than the halves (1024 - 300) / 2 = 362 and
    // (768 - 100) / 2 = 334. A window larger than the area ends up with its far edge on the area's
    // far edge, 100 - 150 = -50 and 50 - 80 = -30, so its near edge lies outside. The empty area
    // gives 0 - 10 = -10 in the same way.
    const Case akCases[] = {
        {"far corner", 1024, 768, 200, 100, 1.0f, 1.0f, 824, 668},
        {"centre", 1024, 768, 300, 100, 0.5f, 0.5f, 361, 333},
        {"near corner", 1024, 768, 300, 100, 0.0f, 0.0f, 0, 0},
        {"wider than the area", 100, 50, 150, 80, 0.5f, 0.5f, -50, -30},
        {"empty area", 0, 0, 10, 10, 0.5f, 0.5f, -10, -10},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<KtWin> spWin = new KtWin;
        // Starts at 7, 7, a place no row expects, so a call that moved nothing would fail even in
        // the row that expects 0, 0.
        spWin->Create(7, 7, kCase.m_uiWinW, kCase.m_uiWinH, nullptr, nullptr, 0);
        spWin->PlaceByRatio(kCase.m_uiAreaW, kCase.m_uiAreaH, kCase.m_fRx, kCase.m_fRy);
        EXPECT_EQ(spWin->GetX(), kCase.m_iX) << kCase.m_pcName;
        EXPECT_EQ(spWin->GetY(), kCase.m_iY) << kCase.m_pcName;
        EXPECT_EQ(spWin->GetWorldTranslate().x, static_cast<float>(kCase.m_iX));
    }
}

TEST_F(WinGeometryTest, PlaceByRatioUsesTheTreeWidth) {
    RecordingWin* pkTop = Top(0, 0, 200, 100);
    MakeWin(200, 0, 50, 10, pkTop); // reaches 50 pixels to the right
    // The child makes the tree 250 wide, 0 to 249, so x is 1024 - 250 = 774; with the window's own
    // 200 it would be 824. The height stays 100, giving 768 - 100 = 668.
    pkTop->PlaceByRatio(1024, 768, 1.0f, 1.0f);
    EXPECT_EQ(pkTop->GetX(), 774);
    EXPECT_EQ(pkTop->GetY(), 668);
}

TEST_F(WinGeometryTest, PlaceByRatioXAndYKeepTheOtherCoordinate) {
    NiRefPtr<KtWin> spWin = new KtWin;
    spWin->Create(7, 9, 300, 100, nullptr, nullptr, 0);
    // The coordinate that is not placed comes from the argument, not from the window: y becomes 42
    // and not the 9 it had. PlaceByRatioY below does the same with x.
    spWin->PlaceByRatioX(1024, 768, 0.5f, 42);
    EXPECT_EQ(spWin->GetX(), 361);
    EXPECT_EQ(spWin->GetY(), 42);
    spWin->PlaceByRatioY(1024, 768, 13, 1.0f);
    EXPECT_EQ(spWin->GetX(), 13);
    EXPECT_EQ(spWin->GetY(), 668);
}

// The game's layouts place windows by an edge of their tree.
class GameLayoutPlacementTest : public WinGeometryTest {};

// The ratio point is truncated to a whole pixel and an edge of the tree is put on it. Right: 800 -
// 250 = 550. Left: 0 + 30 = 30, as the tree starts 30 pixels before the window. The
// single-precision 0.64 and 0.7 lie just below their decimal values, so times 600 they give 383
// and 419. That needs a product with more than single precision, which would round to 384 and 420.
// Unlike PlaceByRatio nothing is clamped, so 830, 600 lies outside the area.
TEST_F(GameLayoutPlacementTest, PlaceLeftAndRightAtPutAnEdgeOfTheTreeOnTheRatioPoint) {
    struct Case {
        const char* m_pcName;
        bool m_bRight;
        std::uint32_t m_uiAreaW;
        std::uint32_t m_uiAreaH;
        float m_fRx;
        float m_fRy;
        std::int32_t m_iX;
        std::int32_t m_iY;
    };
    // The tree reaches from x -30 to 249 (a child 50 wide at 200) and is 100 high.
    const Case akCases[] = {
        {"right edge at 800, top 0.64 x 600 truncated", true, 800, 600, 1.0f, 0.64f, 550, 383},
        {"top 0.72 x 768 truncated", true, 1024, 768, 1.0f, 0.72f, 774, 552},
        {"left edge at the area's left", false, 800, 600, 0.0f, 0.0f, 30, 0},
        {"0.7 as a single-precision ratio of 600", false, 800, 600, 0.0f, 0.7f, 30, 419},
        {"nothing kept inside", false, 800, 600, 1.0f, 1.0f, 830, 600},
    };
    for (const Case& kCase : akCases) {
        // Each row builds its own tree, so the placement of one row cannot carry over into the
        // next.
        RecordingWin* pkTop = Top(0, 0, 200, 100);
        MakeWin(200, 0, 50, 10, pkTop);
        MakeWin(-30, 0, 10, 10, pkTop);
        if (kCase.m_bRight) {
            pkTop->PlaceRightAt(kCase.m_uiAreaW, kCase.m_uiAreaH, kCase.m_fRx, kCase.m_fRy);
        } else {
            pkTop->PlaceLeftAt(kCase.m_uiAreaW, kCase.m_uiAreaH, kCase.m_fRx, kCase.m_fRy);
        }
        EXPECT_EQ(pkTop->GetX(), kCase.m_iX) << kCase.m_pcName;
        EXPECT_EQ(pkTop->GetY(), kCase.m_iY) << kCase.m_pcName;
    }
}

TEST_F(WinGeometryTest, AlphaMakesAWhiteMaterialAndClamps) {
    NiRefPtr<KtWin> spWin = new KtWin;
    NiRefPtr<NiNode> spPlain = new NiNode;
    // The plain child has no material of its own, which lets the test see the window's material
    // being inherited.
    spWin->AttachChild(spPlain);
    // Asking for the alpha is enough to give the window its material, so this call has to come
    // before GetMaterial below.
    EXPECT_EQ(spWin->GetAlpha(), 1.0f);
    NiMaterialProperty* pkMaterial = spWin->GetMaterial();
    ASSERT_NE(pkMaterial, nullptr);
    EXPECT_EQ(spWin->GetProperty(NiProperty::MATERIAL), pkMaterial);
    EXPECT_EQ(pkMaterial->GetEmittance().r, 1.0f);
    EXPECT_EQ(pkMaterial->GetEmittance().g, 1.0f);
    EXPECT_EQ(pkMaterial->GetEmittance().b, 1.0f);
    // Everything below the window without a material of its own takes this one.
    EXPECT_EQ(spPlain->GetPropertyState()->GetMaterial(), pkMaterial);

    struct Case {
        float m_fIn;
        float m_fStored;
    };
    // The first row stores 1.0 over 1.0, so the stored value does not change, yet the revision
    // must still rise. The other rows clamp to 0 or store the value as given.
    const Case akCases[] = {{1.5f, 1.0f}, {-1.0f, 0.0f}, {0.25f, 0.25f}, {0.0f, 0.0f}};
    for (const Case& kCase : akCases) {
        // Taken anew before each call, so every single SetAlpha has to raise the revision of the
        // material.
        const std::uint32_t uiRevision = pkMaterial->GetRevisionID();
        spWin->SetAlpha(kCase.m_fIn);
        EXPECT_EQ(spWin->GetAlpha(), kCase.m_fStored);
        EXPECT_GT(pkMaterial->GetRevisionID(), uiRevision);
        // The existing material is changed in place, not replaced by a new one.
        EXPECT_EQ(spWin->GetMaterial(), pkMaterial);
    }
}

TEST_F(WinGeometryTest, ChildIterationVisitsOnlyWindows) {
    // The children end up in the slots 0 plain, 1 A, 2 plain, 3 B, 4 plain. There is a plain node
    // before, between and after the windows, so both directions have to skip at the ends too.
    RecordingWin* pkTop = Top(0, 0, 100, 100);
    NiRefPtr<NiNode> spPlain0 = new NiNode;
    pkTop->AttachChild(spPlain0);
    RecordingWin* pkA = MakeWin(0, 0, 1, 1, pkTop);
    NiRefPtr<NiNode> spPlain2 = new NiNode;
    pkTop->AttachChild(spPlain2);
    RecordingWin* pkB = MakeWin(0, 0, 1, 1, pkTop);
    NiRefPtr<NiNode> spPlain4 = new NiNode;
    pkTop->AttachChild(spPlain4);

    std::vector<KtWin*> kForward;
    std::int32_t iIndex = 0;
    // The index is both input and output: each call searches from it and moves it past the window
    // found, so repeating FirstChildWin with the same variable walks on instead of starting over.
    while (KtWin* pkChild = pkTop->FirstChildWin(iIndex)) {
        kForward.push_back(pkChild);
    }
    EXPECT_EQ(kForward, (std::vector<KtWin*>{pkA, pkB}));

    std::vector<KtWin*> kBackward;
    EXPECT_EQ(pkTop->LastChildWin(iIndex), pkB);
    // LastChildWin leaves the index on the slot of the window it returned. PrevChildWin starts at
    // that slot, which is why B is the first window of the loop below and is not skipped.
    EXPECT_EQ(iIndex, 3);
    while (KtWin* pkChild = pkTop->PrevChildWin(iIndex)) {
        kBackward.push_back(pkChild);
    }
    EXPECT_EQ(kBackward, (std::vector<KtWin*>{pkB, pkA}));
    EXPECT_EQ(iIndex, -1);

    // Without children the index becomes -1, and PrevChildWin has to accept that index and return
    // null.
    NiRefPtr<KtWin> spEmpty = new KtWin;
    EXPECT_EQ(spEmpty->LastChildWin(iIndex), nullptr);
    EXPECT_EQ(iIndex, -1);
    EXPECT_EQ(spEmpty->PrevChildWin(iIndex), nullptr);
}

TEST_F(WinGeometryTest, CompactChildrenOnlyPastTheLimit) {
    NiRefPtr<KtWin> spWin = new KtWin;
    // Holds its own references, so the two detached nodes stay alive and can still be compared by
    // pointer.
    std::vector<NiRefPtr<NiNode>> kNodes;
    for (int i = 0; i < 6; i++) {
        kNodes.push_back(new NiNode);
        spWin->AttachChild(kNodes.back());
    }
    // Detaching leaves an empty slot behind: the child count below is still 6, because it counts
    // slots and not nodes.
    spWin->DetachChild(kNodes[1]);
    spWin->DetachChild(kNodes[3]);
    spWin->CompactChildren(2); // two holes: not more than 2
    EXPECT_EQ(spWin->GetChildCount(), 6u);
    // Two holes are more than 1, so the slots close up. Count and capacity both drop to 4, the
    // remaining nodes keep their order and their parent, and any index kept from before may now
    // mean another child.
    spWin->CompactChildren(1);
    ASSERT_EQ(spWin->GetChildCount(), 4u);
    EXPECT_EQ(spWin->GetChildCapacity(), 4u);
    const int aiOrder[] = {0, 2, 4, 5};
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        EXPECT_EQ(spWin->GetAt(ui), kNodes[static_cast<std::size_t>(aiOrder[ui])]);
        EXPECT_EQ(kNodes[static_cast<std::size_t>(aiOrder[ui])]->GetParent(), spWin);
    }
}

TEST_F(WinGeometryTest, EnableTreeReachesEveryWindowEnableButtonsOnlyButtons) {
    RecordingWin* pkTop = Top(0, 0, 100, 100);
    RecordingWin* pkPanel = MakeWin(0, 0, 10, 10, pkTop);
    KtWinBut* pkButton = KtCreateWin<KtWinBut>(
        [&](KtWinBut& kWin) { return kWin.Create(0, 0, 5, 5, pkPanel, nullptr, 0); });
    ASSERT_NE(pkButton, nullptr);

    // The button is two levels down, so the call has to go through the panel without changing the
    // panel itself.
    pkTop->SetEnableButtons(false);
    EXPECT_TRUE(pkTop->IsEnable());
    EXPECT_TRUE(pkPanel->IsEnable());
    EXPECT_FALSE(pkButton->IsEnable());

    pkTop->SetEnableTree(false);
    EXPECT_FALSE(pkTop->IsEnable());
    EXPECT_FALSE(pkPanel->IsEnable());
    EXPECT_FALSE(pkButton->IsEnable());
    // Works downward from the window it is called on: the panel and its button are enabled again
    // while the top window stays disabled.
    pkPanel->SetEnableTree(true);
    EXPECT_FALSE(pkTop->IsEnable());
    EXPECT_TRUE(pkPanel->IsEnable());
    EXPECT_TRUE(pkButton->IsEnable());
}

// A window counts as shown in the tree when it and its window ancestors are shown; the walk leaves
// out the plain root, although that root is culled here.
TEST_F(WinGeometryTest, ShownInTreeNeedsEveryWindowAncestorShown) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    RecordingWin* pkTop = Top(0, 0, 100, 100);
    spRoot->AttachChild(pkTop);
    spRoot->SetAppCulled(true); // not a window: does not count
    RecordingWin* pkChild = MakeWin(0, 0, 10, 10, pkTop);
    EXPECT_TRUE(pkChild->IsShownInTree());
    pkTop->SetShow(false);
    // IsShow reports only the window's own flag, which hiding the parent does not touch. Code that
    // asks whether a window can be seen needs IsShownInTree.
    EXPECT_TRUE(pkChild->IsShow());
    EXPECT_FALSE(pkChild->IsShownInTree());
    EXPECT_TRUE(pkTop->GetAppCulled());
    pkTop->SetShow(true);
    pkChild->SetShow(false);
    EXPECT_FALSE(pkChild->IsShownInTree());
    // Hiding a child has no effect upward.
    EXPECT_TRUE(pkTop->IsShownInTree());
    spRoot->DetachChild(pkTop);
}

TEST_F(WinGeometryTest, ToolTipTextCopiesKeepsOnNullAndClearsOnEmpty) {
    NiRefPtr<KtWin> spWin = new KtWin;
    char acText[] = "Sword";
    spWin->SetToolTipText(acText);
    // Changing the caller's buffer afterwards must not show through, so the window has to hold a
    // copy of the text.
    acText[0] = 'W';
    EXPECT_STREQ(spWin->GetToolTipText(), "Sword");
    // Null is taken as no change and not as a request to remove the text.
    spWin->SetToolTipText(nullptr);
    EXPECT_STREQ(spWin->GetToolTipText(), "Sword");
    spWin->SetToolTipText("");
    EXPECT_EQ(spWin->GetToolTipText(), nullptr);
}

TEST_F(WinGeometryTest, RotationTurnsAboutZ) {
    NiRefPtr<KtWin> spWin = new KtWin;
    spWin->SetRotation(0.0f);
    NiMatrix3 kIdentity;
    kIdentity.MakeZRotation(0.0f);
    // An exact comparison works because the same rotation is built the same way on both sides,
    // with no rounding between them.
    EXPECT_TRUE(spWin->GetRotate() == kIdentity);
    NiMatrix3 kQuarter;
    kQuarter.MakeZRotation(1.5707964f);
    // The matrix is stored as given, so it compares equal to its source.
    spWin->SetRotationMatrix(kQuarter);
    EXPECT_TRUE(spWin->GetRotate() == kQuarter);
}

} // namespace
