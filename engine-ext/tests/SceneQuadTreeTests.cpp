// The scene quadtree: levels from grid rectangles (clamped at 512 whatever the size), the
// descent that makes cells on demand, inserting by world bound, the one-pass pruning of empty
// cells, and the collection of cells far from a point.

#include "engine-ext/SceneQuadTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/math/NiBound.h"
#include "engine/core/scene/NiNode.h"

namespace {

NiNode* NamedNode(const char* pcName) {
    NiNode* pkNode = new NiNode;
    pkNode->SetName(pcName);
    return pkNode;
}

// An object whose world bound is the given sphere.
NiRefPtr<NiNode> ObjectAt(float fX, float fY, float fRadius) {
    NiRefPtr<NiNode> spObject = NamedNode("obj");
    spObject->SetWorldBound(NiBound(NiPoint3(fX, fY, 0.0f), fRadius));
    return spObject;
}

// The node reached from pkRoot through the child indexes of kPath, or null.
NiNode* Follow(NiNode* pkRoot, const std::vector<std::uint32_t>& kPath) {
    NiNode* pkNode = pkRoot;
    for (std::uint32_t uiIndex : kPath) {
        pkNode = pkNode ? NiDynamicCast<NiNode>(pkNode->GetAt(uiIndex)) : nullptr;
    }
    return pkNode;
}

bool IsCell(const NiAVObject* pkObject) {
    return pkObject != nullptr && pkObject->GetName() != nullptr &&
           std::strcmp(pkObject->GetName(), ">") == 0;
}

// The world's tree: deepest level 5 over 512 cells of 50 units.
class SceneQuadTreeTest : public testing::Test {
protected:
    void SetUp() override {
        m_spRoot = NamedNode("tree");
        m_kTree.Init(5, 512, 50.0f, m_spRoot);
    }

    NiRefPtr<NiNode> m_spRoot;
    SceneQuadTree m_kTree;
};

TEST(SceneQuadTreeInitTest, CountsTheBitsOfTheSizeAndResetsWithZeros) {
    const struct {
        std::int32_t m_iSize;
        std::int32_t m_iLevels;
    } akCases[] = {{512, 10}, {511, 9}, {64, 7}, {1, 1}, {0, 0}, {-8, 0}};
    for (const auto& kCase : akCases) {
        SceneQuadTree kTree;
        kTree.Init(5, kCase.m_iSize, 50.0f, nullptr);
        EXPECT_EQ(kTree.m_iLevels, kCase.m_iLevels) << kCase.m_iSize;
        EXPECT_EQ(kTree.m_iSize[0], kCase.m_iSize);
        EXPECT_EQ(kTree.m_iSize[1], kCase.m_iSize);
    }
    NiRefPtr<NiNode> spRoot = new NiNode;
    SceneQuadTree kTree;
    kTree.Init(5, 512, 50.0f, spRoot);
    EXPECT_EQ(kTree.m_fCellSize[0], 50.0f);
    EXPECT_EQ(kTree.m_fCellSize[1], 50.0f);
    EXPECT_EQ(kTree.m_pkRoot, spRoot);
    kTree.Init(0, 0, 0.0f, nullptr);
    EXPECT_EQ(kTree.m_iMaxDepth, 0);
    EXPECT_EQ(kTree.m_iLevels, 0);
    EXPECT_EQ(kTree.m_pkRoot, nullptr);
    EXPECT_EQ(kTree.GetCell(1, 0, 0), nullptr);
}

TEST(SceneQuadTreeLevelTest, LevelOfTheSmallestCellHoldingTheRectangle) {
    const struct {
        std::int32_t m_iSize;
        std::int32_t m_aiRect[4]; // x0, x1, y0, y1
        bool m_bStrict;
        std::int32_t m_iLevel;
    } akCases[] = {
        // The whole grid: the root.
        {512, {0, 511, 0, 511}, false, 1},
        // 512 itself has one bit more than the grid's coordinates: above the root.
        {512, {0, 512, 0, 0}, false, 0},
        // One grid cell: the deepest level, not level 10.
        {512, {100, 100, 37, 37}, false, 5},
        {512, {0, 127, 0, 0}, false, 3},
        {512, {64, 127, 64, 64}, false, 4},
        // Either axis raises the cell.
        {512, {5, 5, 0, 255}, false, 2},
        // Clamped to 0..512: -5 and 600 become 0 and 512.
        {512, {-5, 600, 0, 0}, false, 0},
        {512, {600, 700, 600, 700}, false, 5},
        {512, {-5, 600, 0, 0}, true, -1},
        {512, {0, 0, 0, 513}, true, -1},
        {512, {512, 512, 0, 0}, true, 5},
        // 512 is the clamp whatever the grid size: 100 is kept on a grid of 64 ...
        {64, {100, 100, 0, 0}, true, 5},
        {64, {600, 600, 0, 0}, true, -1},
        // ... and a wide rectangle there goes above the root.
        {64, {10, 1000, 0, 0}, false, -3},
    };
    for (const auto& kCase : akCases) {
        SceneQuadTree kTree;
        kTree.Init(5, kCase.m_iSize, 50.0f, nullptr);
        EXPECT_EQ(kTree.GetLevel(kCase.m_aiRect[0], kCase.m_aiRect[1], kCase.m_aiRect[2],
                                 kCase.m_aiRect[3], kCase.m_bStrict),
                  kCase.m_iLevel)
            << kCase.m_iSize << ": " << kCase.m_aiRect[0] << ".." << kCase.m_aiRect[1] << " x "
            << kCase.m_aiRect[2] << ".." << kCase.m_aiRect[3];
    }
}

TEST_F(SceneQuadTreeTest, GetCellMakesFourCellsBelowEveryCellPassed) {
    NiNode* pkCell = m_kTree.GetCell(5, 100, 100);
    // 100 = 0 x 256 + 0 x 128 + 1 x 64 + 1 x 32 + 4: quadrants 0, 0, 3, 3.
    ASSERT_NE(pkCell, nullptr);
    EXPECT_EQ(pkCell, Follow(m_spRoot, {0, 0, 3, 3}));
    const std::vector<std::vector<std::uint32_t>> kPassed = {{}, {0}, {0, 0}, {0, 0, 3}};
    for (const auto& kPath : kPassed) {
        NiNode* pkPassed = Follow(m_spRoot, kPath);
        ASSERT_NE(pkPassed, nullptr);
        EXPECT_EQ(pkPassed->GetChildCount(), 4u);
    }
    ASSERT_EQ(pkCell->GetChildCount(), 4u);
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        NiNode* pkNew = NiDynamicCast<NiNode>(pkCell->GetAt(ui));
        ASSERT_NE(pkNew, nullptr);
        EXPECT_TRUE(IsCell(pkNew));
        EXPECT_EQ(pkNew->GetChildCount(), 0u);
        EXPECT_EQ(pkNew->GetChildCapacity(), 0u);
        EXPECT_TRUE(pkNew->GetSelectiveUpdate());
        EXPECT_TRUE(pkNew->GetSelectiveUpdateRigid());
        EXPECT_FALSE(pkNew->GetSelectiveUpdateTransforms());
        EXPECT_FALSE(pkNew->GetSelectiveUpdatePropertyControllers());
    }
    // The same cell again, with nothing new made; coordinates past the grid wrap around.
    EXPECT_EQ(m_kTree.GetCell(5, 100, 100), pkCell);
    EXPECT_EQ(m_kTree.GetCell(5, 100 + 512, 100 + 1024), pkCell);
    EXPECT_EQ(m_kTree.GetCell(5, 96, 127), pkCell);
    EXPECT_EQ(pkCell->GetChildCount(), 4u);
    EXPECT_EQ(m_spRoot->GetChildCount(), 4u);
}

TEST_F(SceneQuadTreeTest, GetCellLevelsAtTheTop) {
    EXPECT_EQ(m_kTree.GetCell(-1, 0, 0), nullptr);
    // Level 0 is the root as it is.
    EXPECT_EQ(m_kTree.GetCell(0, 0, 0), m_spRoot);
    EXPECT_EQ(m_spRoot->GetChildCount(), 0u);
    // Level 1 is the root, with its four quadrants.
    EXPECT_EQ(m_kTree.GetCell(1, 300, 300), m_spRoot);
    EXPECT_EQ(m_spRoot->GetChildCount(), 4u);
    EXPECT_EQ(m_kTree.GetCell(2, 300, 10), Follow(m_spRoot, {1}));
    EXPECT_EQ(m_kTree.GetCell(2, 10, 300), Follow(m_spRoot, {2}));
}

TEST_F(SceneQuadTreeTest, GetCellAddsFourCellsBelowACellWithOneToThreeChildren) {
    for (std::uint32_t uiHeld = 1; uiHeld <= 4; uiHeld++) {
        NiRefPtr<NiNode> spRoot = NamedNode("tree");
        for (std::uint32_t ui = 0; ui < uiHeld; ui++) {
            spRoot->AttachChild(NamedNode("obj"));
        }
        SceneQuadTree kTree;
        kTree.Init(5, 512, 50.0f, spRoot);
        EXPECT_EQ(kTree.GetCell(1, 0, 0), spRoot);
        EXPECT_EQ(spRoot->GetChildCount(), uiHeld < 4 ? uiHeld + 4 : 4) << uiHeld;
    }
}

TEST_F(SceneQuadTreeTest, DescentStopsAtAQuadrantThatIsNotACell) {
    // Four objects fill the root: no cells are made and quadrant 0 is not a cell.
    for (int i = 0; i < 4; i++) {
        m_spRoot->AttachChild(NamedNode("obj"));
    }
    EXPECT_EQ(m_kTree.GetCell(3, 0, 0), m_spRoot);
    // A node whose name begins with '>' is taken for a cell.
    m_spRoot->SetAt(0, NamedNode(">x"));
    EXPECT_EQ(m_kTree.GetCell(2, 0, 0), m_spRoot->GetAt(0));
    // An empty slot ends the descent too (five children: no cells are made).
    m_spRoot->AttachChild(NamedNode("obj"));
    m_spRoot->DetachChildAt(1);
    EXPECT_EQ(m_kTree.GetCell(2, 300, 0), m_spRoot);
    EXPECT_EQ(m_spRoot->GetEffectiveChildCount(), 4u);
}

TEST_F(SceneQuadTreeTest, GetCellWithoutRootOrGrid) {
    SceneQuadTree kTree;
    EXPECT_EQ(kTree.GetCell(1, 0, 0), nullptr);
    // A grid of one cell has no quadrants to go into.
    kTree.Init(5, 1, 50.0f, m_spRoot);
    EXPECT_EQ(kTree.GetCell(5, 0, 0), m_spRoot);
    kTree.Init(5, 0, 50.0f, m_spRoot);
    EXPECT_EQ(kTree.GetCell(5, 0, 0), m_spRoot);
}

TEST_F(SceneQuadTreeTest, InsertPlacesAnObjectByItsWorldBound) {
    const struct {
        float m_fX;
        float m_fY;
        float m_fRadius;
        std::vector<std::uint32_t> m_kPath;
        std::uint32_t m_uiSlot;
    } akCases[] = {
        // Spanning the grid (0 .. 511.98): the root, level 1, after its four quadrants.
        {12800.0f, 12800.0f, 12799.0f, {}, 4},
        // Inside grid cell (100, 100): level 5, a cell of 32 x 32 grid cells.
        {5025.0f, 5025.0f, 10.0f, {0, 0, 3, 3}, 4},
        // Grid 1 .. 127: level 3.
        {3200.0f, 3200.0f, 3150.0f, {0, 0}, 4},
        // Past the grid: the level is clamped, the descent wraps around.
        {5025.0f + 25600.0f, 5025.0f, 10.0f, {0, 0, 3, 3}, 5},
    };
    std::vector<NiRefPtr<NiNode>> kObjects;
    for (const auto& kCase : akCases) {
        NiRefPtr<NiNode> spObject = ObjectAt(kCase.m_fX, kCase.m_fY, kCase.m_fRadius);
        NiNode* pkCell = m_kTree.Insert(spObject);
        EXPECT_EQ(pkCell, Follow(m_spRoot, kCase.m_kPath)) << kCase.m_fX;
        ASSERT_NE(pkCell, nullptr);
        EXPECT_EQ(spObject->GetParent(), pkCell);
        EXPECT_EQ(pkCell->GetAt(kCase.m_uiSlot), spObject) << kCase.m_fX;
        kObjects.push_back(spObject);
    }
    EXPECT_EQ(m_kTree.Insert(nullptr), nullptr);
}

TEST_F(SceneQuadTreeTest, InsertTakesTheFirstFreeSlot) {
    NiRefPtr<NiNode> spFirst = ObjectAt(5025.0f, 5025.0f, 1.0f);
    NiNode* pkCell = m_kTree.Insert(spFirst);
    ASSERT_NE(pkCell, nullptr);
    pkCell->DetachChildAt(1);
    NiRefPtr<NiNode> spSecond = ObjectAt(5030.0f, 5030.0f, 1.0f);
    EXPECT_EQ(m_kTree.Insert(spSecond), pkCell);
    EXPECT_EQ(pkCell->GetAt(1), spSecond);
}

TEST_F(SceneQuadTreeTest, InsertAboveTheRoot) {
    // A bound past both ends of the grid: level 0, the root as it is, slot 0.
    NiRefPtr<NiNode> spObject = ObjectAt(0.0f, 0.0f, 1.0e6f);
    EXPECT_EQ(m_kTree.Insert(spObject), m_spRoot);
    EXPECT_EQ(m_spRoot->GetAt(0), spObject);
    EXPECT_EQ(m_spRoot->GetChildCount(), 1u);
    // Bounds beyond the integers and not-a-number stay defined.
    NiRefPtr<NiNode> spHuge = ObjectAt(3.0e38f, -3.0e38f, 1.0f);
    EXPECT_NE(m_kTree.Insert(spHuge), nullptr);
    NiRefPtr<NiNode> spNan = ObjectAt(std::nanf(""), 0.0f, 1.0f);
    EXPECT_NE(m_kTree.Insert(spNan), nullptr);
}

TEST_F(SceneQuadTreeTest, PruningDetachesTheCellsEmptyWhenVisited) {
    NiRefPtr<NiNode> spScene = NamedNode("scene");
    spScene->AttachChild(m_spRoot);
    NiRefPtr<NiNode> spObject = ObjectAt(5025.0f, 5025.0f, 10.0f);
    NiNode* pkCell = m_kTree.Insert(spObject);
    // A level-2 cell with four empty cells of its own, beside the object's branch.
    NiRefPtr<NiNode> spSide = m_kTree.GetCell(2, 300, 300);
    ASSERT_EQ(spSide, Follow(m_spRoot, {3}));
    EXPECT_TRUE(m_kTree.PruneEmpty());
    // The object's branch stays with one child per level; the object too.
    const std::vector<std::vector<std::uint32_t>> kBranch = {{0}, {0, 0}, {0, 0, 3}};
    for (const auto& kPath : kBranch) {
        EXPECT_EQ(Follow(m_spRoot, kPath)->GetEffectiveChildCount(), 1u) << kPath.size();
    }
    EXPECT_EQ(Follow(m_spRoot, {0, 0, 3, 3}), pkCell);
    EXPECT_EQ(pkCell->GetEffectiveChildCount(), 1u);
    EXPECT_EQ(pkCell->GetAt(4), spObject);
    // The side cell was not empty when visited: its cells are gone, it stays, empty.
    EXPECT_EQ(m_spRoot->GetAt(3), spSide);
    EXPECT_EQ(m_spRoot->GetEffectiveChildCount(), 2u);
    EXPECT_EQ(spSide->GetEffectiveChildCount(), 0u);
    // A second pass takes it; the root itself is never detached.
    EXPECT_TRUE(m_kTree.PruneEmpty());
    EXPECT_EQ(m_spRoot->GetEffectiveChildCount(), 1u);
    EXPECT_EQ(spSide->GetParent(), nullptr);
    m_spRoot->DetachChildAt(0);
    EXPECT_TRUE(m_kTree.PruneEmpty());
    EXPECT_EQ(m_spRoot->GetEffectiveChildCount(), 0u);
    EXPECT_EQ(m_spRoot->GetParent(), spScene);
}

TEST_F(SceneQuadTreeTest, PruningKeepsChildlessNodesThatAreNotCells) {
    m_kTree.GetCell(1, 0, 0);
    NiNode* pkQuadrant = NiDynamicCast<NiNode>(m_spRoot->GetAt(0));
    pkQuadrant->AttachChild(NamedNode("obj"));
    pkQuadrant->AttachChild(NamedNode(">x"));
    pkQuadrant->AttachChild(new NiNode);
    EXPECT_TRUE(m_kTree.PruneEmpty());
    EXPECT_EQ(m_spRoot->GetEffectiveChildCount(), 1u);
    EXPECT_EQ(pkQuadrant->GetEffectiveChildCount(), 3u);
    SceneQuadTree kEmpty;
    EXPECT_FALSE(kEmpty.PruneEmpty());
}

// The world's walk over a scene: flags set again on the cells of the last walk, then collect.
void CollectFarCells(NiNode* pkScene, FarCellArgument& kArgument) {
    for (std::uint32_t ui = 0; ui < kArgument.m_kCells.GetSize(); ui++) {
        if (NiNode* pkCell = kArgument.m_kCells.GetAt(ui)) {
            pkCell->SetSelectiveUpdate(true);
        }
    }
    kArgument.m_kCells.RemoveAll();
    FarCellCollector kCollector;
    kCollector.m_iDepth = -1;
    kCollector.Traverse(pkScene, NiNode::GetStaticTypeRecord(), &kArgument);
}

// A cell as the tree makes it, with a world bound.
NiNode* CellAt(float fX, float fY, float fRadius) {
    NiNode* pkCell = NamedNode(">");
    pkCell->SetSelectiveUpdate(true);
    pkCell->SetSelectiveUpdateRigid(true);
    pkCell->SetWorldBound(NiBound(NiPoint3(fX, fY, 0.0f), fRadius));
    return pkCell;
}

TEST(FarCellCollectorTest, CollectsTheCellsWhollyOutsideTheSquare) {
    // The square 0 +- 50 on both axes against one cell each.
    const struct {
        float m_fX;
        float m_fY;
        float m_fRadius;
        bool m_bFar;
    } akCases[] = {
        {0.0f, 0.0f, 10.0f, false},  {100.0f, 0.0f, 10.0f, true},  {-100.0f, 0.0f, 10.0f, true},
        {0.0f, 100.0f, 10.0f, true}, {0.0f, -100.0f, 10.0f, true}, {100.0f, 100.0f, 60.0f, false},
        {60.0f, 0.0f, 10.0f, false}, {60.1f, 0.0f, 10.0f, true},   {0.0f, -60.0f, 10.0f, false},
        {0.0f, -61.0f, 10.0f, true}, {0.0f, 0.0f, 1000.0f, false},
    };
    for (const auto& kCase : akCases) {
        NiRefPtr<NiNode> spScene = NamedNode("scene");
        NiNode* pkCell = CellAt(kCase.m_fX, kCase.m_fY, kCase.m_fRadius);
        spScene->AttachChild(pkCell);
        FarCellArgument kArgument;
        kArgument.m_fHalfSize = 50.0f;
        CollectFarCells(spScene, kArgument);
        EXPECT_EQ(kArgument.m_kCells.GetEffectiveSize(), kCase.m_bFar ? 1u : 0u)
            << kCase.m_fX << ", " << kCase.m_fY;
        EXPECT_EQ(pkCell->GetSelectiveUpdate(), !kCase.m_bFar);
    }
}

TEST(FarCellCollectorTest, FarCellsStopUpdatingUntilTheyComeBack) {
    // scene: near cell A (child cell A1), far cell B (child cell B1, shape-like object),
    // far cell C already off, a far node that is not a cell (child cell D).
    NiRefPtr<NiNode> spScene = NamedNode("scene");
    NiNode* pkA = CellAt(0.0f, 0.0f, 10.0f);
    NiNode* pkA1 = CellAt(200.0f, 0.0f, 1.0f);
    pkA->AttachChild(pkA1);
    NiNode* pkB = CellAt(100.0f, 0.0f, 10.0f);
    NiNode* pkB1 = CellAt(300.0f, 0.0f, 1.0f);
    NiNode* pkObject = NamedNode("obj");
    pkB->AttachChild(pkB1);
    pkB->AttachChild(pkObject);
    NiNode* pkC = CellAt(0.0f, 100.0f, 10.0f);
    pkC->SetSelectiveUpdate(false);
    NiNode* pkOther = NamedNode("group");
    pkOther->SetWorldBound(NiBound(NiPoint3(500.0f, 500.0f, 0.0f), 1.0f));
    NiNode* pkD = CellAt(0.0f, 0.0f, 1.0f);
    pkOther->AttachChild(pkD);
    spScene->AttachChild(pkA);
    spScene->AttachChild(pkB);
    spScene->AttachChild(pkC);
    spScene->AttachChild(pkOther);

    FarCellArgument kArgument;
    kArgument.m_fHalfSize = 50.0f;
    CollectFarCells(spScene, kArgument);
    // A is entered (A1 is far); B is far and not entered; C was off already; D is near.
    ASSERT_EQ(kArgument.m_kCells.GetSize(), 2u);
    EXPECT_EQ(kArgument.m_kCells.GetAt(0), pkA1);
    EXPECT_EQ(kArgument.m_kCells.GetAt(1), pkB);
    EXPECT_TRUE(pkA->GetSelectiveUpdate());
    EXPECT_FALSE(pkA1->GetSelectiveUpdate());
    EXPECT_FALSE(pkB->GetSelectiveUpdate());
    EXPECT_TRUE(pkB1->GetSelectiveUpdate());
    EXPECT_TRUE(pkD->GetSelectiveUpdate());
    // The far cell keeps its children.
    EXPECT_EQ(pkB1->GetParent(), pkB);
    EXPECT_EQ(pkObject->GetParent(), pkB);

    // The selective update passes over B: its object's world position stays.
    pkObject->SetTranslate(1.0f, 2.0f, 3.0f);
    pkObject->SetSelectiveUpdate(true);
    pkObject->SetSelectiveUpdateTransforms(true);
    pkObject->SetSelectiveUpdateRigid(false);
    pkB->SetSelectiveUpdateRigid(false);
    spScene->UpdateSelected(0.0f);
    EXPECT_EQ(pkObject->GetWorldTranslate().x, 0.0f);

    // The player moves to B: B comes back, A goes far (entered no more), C stays off.
    kArgument.m_fX = 100.0f;
    CollectFarCells(spScene, kArgument);
    EXPECT_TRUE(pkB->GetSelectiveUpdate());
    EXPECT_TRUE(pkA1->GetSelectiveUpdate());
    EXPECT_FALSE(pkA->GetSelectiveUpdate());
    EXPECT_FALSE(pkC->GetSelectiveUpdate());
    EXPECT_EQ(kArgument.m_kCells.GetEffectiveSize(), 3u); // A, B1 and D
    EXPECT_FALSE(pkB1->GetSelectiveUpdate());
    EXPECT_FALSE(pkD->GetSelectiveUpdate());
    // Inside again, B passes the update on to its object.
    spScene->UpdateSelected(0.0f);
    EXPECT_EQ(pkObject->GetWorldTranslate().x, 1.0f);
}

TEST(FarCellCollectorTest, NullObjectOrArgumentStopsTheWalk) {
    FarCellCollector kCollector;
    FarCellArgument kArgument;
    NiRefPtr<NiNode> spCell = CellAt(0.0f, 0.0f, 1.0f);
    EXPECT_EQ(kCollector.Visit(nullptr, &kArgument), NodeVisitor::STOP);
    EXPECT_EQ(kCollector.Visit(spCell, nullptr), NodeVisitor::STOP);
    NiRefPtr<NiNode> spScene = NamedNode("scene");
    spScene->AttachChild(spCell);
    EXPECT_FALSE(kCollector.Traverse(spScene, NiNode::GetStaticTypeRecord(), nullptr));
    // A node without a name is gone through.
    NiRefPtr<NiNode> spUnnamed = new NiNode;
    EXPECT_EQ(kCollector.Visit(spUnnamed, &kArgument), NodeVisitor::CONTINUE);
}

} // namespace
