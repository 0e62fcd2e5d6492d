/*
 * Checks how accumulators order what is drawn. Between BeginAccumulation, which supplies the
 * camera, and EndAccumulation, geometry arrives through AddVisibleArray; the back-to-front kind
 * collects it, sorts it by depth and draws it at the end, while the alpha kind draws opaque
 * geometry at once and holds back only what is blended and may be sorted. Balls stand on the
 * camera's +X axis, so a ball's x is its depth, and the renderer's log of names gives the drawing
 * order. Sorting reads world bounds and the alpha kind reads property states, so both have to be
 * brought up to date before anything is added.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/scene/NiAlphaAccumulator.h"
#include "engine/core/scene/NiBackToFrontAccumulator.h"
#include "engine/core/scene/NiDrawScene.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/core/scene/tests/DrawingTestSupport.h"

namespace {

using NiAccumulatorTest = DrawTest;

// Balls along the camera's view (+X) at the given depths, named by their depth, in a visible
// array in the order given.
struct DepthRow {
    explicit DepthRow(const std::vector<float>& kDepths) {
        for (float fDepth : kDepths) {
            NiRefPtr<NiTriShape> spBall =
                MakeBall(std::to_string(static_cast<int>(fDepth)).c_str(), {fDepth, 0, 0});
            // Sets the world bound, from which the sort takes the depth.
            spBall->Update(0.0f);
            m_kBalls.push_back(spBall);
            // The visible array stores bare pointers; m_kBalls is what keeps the shapes alive.
            m_kArray.Add(*spBall);
        }
    }
    std::vector<NiRefPtr<NiTriShape>> m_kBalls;
    NiVisibleArray m_kArray;
};

// Draws kArray through pkAccumulator for pkCamera.
void DrawThrough(NiAccumulator* pkAccumulator, NiCamera* pkCamera, NiVisibleArray& kArray) {
    // The accumulator stays set on the renderer after the draw, until the fixture's TearDown takes
    // it off.
    NiRenderer::GetRenderer()->SetAccumulator(pkAccumulator);
    NiDrawVisibleArray(pkCamera, kArray);
}

TEST_F(NiAccumulatorTest, BackToFrontDrawsFarthestFirst) {
    NiRefPtr<NiCamera> spCamera = MakeCamera();
    DepthRow kRow({5, 1, 3});
    NiRefPtr<NiBackToFrontAccumulator> spAccumulator = new NiBackToFrontAccumulator;
    DrawThrough(spAccumulator, spCamera, kRow.m_kArray);
    EXPECT_EQ(m_kRenderer.Drawn(), (std::vector<std::string>{"5", "3", "1"}));
    // A finished accumulation leaves the list empty and the camera null, but the sorted arrays
    // keep their contents. They still read 1, 3, 5: ascending, and drawn from the last index down.
    EXPECT_EQ(spAccumulator->GetListCount(), 0u);
    EXPECT_EQ(spAccumulator->GetCamera(), nullptr);
    EXPECT_EQ(spAccumulator->GetSortedDepth(0), 1.0f);
    EXPECT_EQ(spAccumulator->GetSortedDepth(2), 5.0f);
}

TEST_F(NiAccumulatorTest, EqualDepthsAreSwappedBySortAndDrawnInArrivalOrder) {
    NiRefPtr<NiCamera> spCamera = MakeCamera();
    NiRefPtr<NiTriShape> spA = MakeBall("A", {4, 0, 0});
    // Two units to the side but at the same x. Depth is measured along the view direction, so both
    // balls have depth 4.
    NiRefPtr<NiTriShape> spB = MakeBall("B", {4, 2, 0});
    spA->Update(0.0f);
    spB->Update(0.0f);
    NiVisibleArray kArray;
    kArray.Add(*spA);
    kArray.Add(*spB);
    NiRefPtr<NiBackToFrontAccumulator> spAccumulator = new NiBackToFrontAccumulator;
    DrawThrough(spAccumulator, spCamera, kArray);
    // The sort leaves the tied pair as B, A. Drawing runs from the last index down and so turns it
    // back into A, B, the order of arrival.
    EXPECT_EQ(spAccumulator->GetSortedItem(0), spB);
    EXPECT_EQ(spAccumulator->GetSortedItem(1), spA);
    EXPECT_EQ(m_kRenderer.Drawn(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(NiAccumulatorTest, SortLeavesDepthsAscendingForManyOrders) {
    NiRefPtr<NiCamera> spCamera = MakeCamera();
    // A fixed seed, so a failing order comes up again on the next run.
    std::mt19937 kRandom(7);
    // Sizes around the small cases, with few distinct depths (many ties) and with many.
    for (int iSize : {1, 2, 3, 4, 5, 8, 17, 64, 300}) {
        for (int iDistinct : {1, 3, 1000}) {
            // With 1 distinct value all depths tie, with 3 there are many ties in the larger
            // sizes, and with 1000 few.
            std::uniform_int_distribution<int> kDepth(1, iDistinct);
            std::vector<float> kDepths;
            for (int i = 0; i < iSize; i++) {
                kDepths.push_back(static_cast<float>(kDepth(kRandom)));
            }
            DepthRow kRow(kDepths);
            NiRefPtr<NiBackToFrontAccumulator> spAccumulator = new NiBackToFrontAccumulator;
            spAccumulator->BeginAccumulation(spCamera);
            spAccumulator->AddVisibleArray(kRow.m_kArray);
            // Called by hand so that the sorted arrays can be checked while the accumulation is
            // still open.
            spAccumulator->SortObjects();
            ASSERT_EQ(spAccumulator->GetItemCount(), iSize);
            std::vector<NiGeometry*> kSorted;
            for (int i = 0; i < iSize; i++) {
                kSorted.push_back(spAccumulator->GetSortedItem(i));
                // The camera sits at the origin and looks along +X, so the depth is exactly the x
                // of the world centre. This also shows that the depth and item arrays were moved
                // together.
                EXPECT_EQ(spAccumulator->GetSortedDepth(i),
                          spAccumulator->GetSortedItem(i)->GetWorldBound().GetCenter().x);
                if (i > 0) {
                    EXPECT_LE(spAccumulator->GetSortedDepth(i - 1),
                              spAccumulator->GetSortedDepth(i))
                        << iSize << " " << iDistinct;
                }
            }
            // Every object once.
            std::vector<NiGeometry*> kAdded(kRow.m_kBalls.begin(), kRow.m_kBalls.end());
            // Both lists are ordered by address so they compare as sets: an object lost or doubled
            // by the sort shows up even when the depths look right.
            std::sort(kSorted.begin(), kSorted.end());
            std::sort(kAdded.begin(), kAdded.end());
            EXPECT_EQ(kSorted, kAdded);
            spAccumulator->EndAccumulation();
        }
    }
}

TEST_F(NiAccumulatorTest, SortArraysGrowToExactlyTheCountAndAreKept) {
    NiRefPtr<NiCamera> spCamera = MakeCamera();
    NiRefPtr<NiBackToFrontAccumulator> spAccumulator = new NiBackToFrontAccumulator;
    EXPECT_EQ(spAccumulator->GetArrayCapacity(), 0);
    // The frames run through one accumulator. Three items grow the capacity from 0 to 3, one item
    // leaves it at 3, five raise it to 5 and not beyond, and an empty frame keeps the 5.
    const struct {
        std::vector<float> m_kDepths;
        int m_iCapacity;
    } akFrames[] = {{{1, 2, 3}, 3}, {{4}, 3}, {{1, 2, 3, 4, 5}, 5}, {{}, 5}};
    for (const auto& kFrame : akFrames) {
        DepthRow kRow(kFrame.m_kDepths);
        DrawThrough(spAccumulator, spCamera, kRow.m_kArray);
        EXPECT_EQ(spAccumulator->GetItemCount(), static_cast<int>(kFrame.m_kDepths.size()));
        EXPECT_EQ(spAccumulator->GetArrayCapacity(), kFrame.m_iCapacity);
    }
}

// An accumulator that can slip a null entry into its list.
class NullSlipAccumulator : public NiBackToFrontAccumulator {
public:
    // Goes to the list directly, since AddVisibleArray is fed through Add, which takes a reference
    // and so has no null to pass on.
    void AddNull() { m_kItems.AddTail(nullptr); }
};

TEST_F(NiAccumulatorTest, NullEntryStopsTheDrawLoop) {
    NiRefPtr<NiCamera> spCamera = MakeCamera();
    DepthRow kRow({5, -1, 3});
    NiRefPtr<NullSlipAccumulator> spAccumulator = new NullSlipAccumulator;
    spAccumulator->BeginAccumulation(spCamera);
    spAccumulator->AddVisibleArray(kRow.m_kArray);
    // The null entry's depth 0 sorts between -1 and 3: the loop stops before drawing -1.
    spAccumulator->AddNull();
    // Sorted ascending the depths are -1, 0 for the null, 3 and 5. The ball behind the camera is
    // in the list because the array was filled by hand, without culling.
    spAccumulator->EndAccumulation();
    EXPECT_EQ(m_kRenderer.Drawn(), (std::vector<std::string>{"5", "3"}));

    // A null entry above the others stops the loop at once.
    m_kRenderer.Forget();
    DepthRow kBehind({-2, -1});
    spAccumulator->BeginAccumulation(spCamera);
    spAccumulator->AddVisibleArray(kBehind.m_kArray);
    spAccumulator->AddNull();
    // The depths are now -2, -1 and 0, so the null has the last index, where drawing begins.
    spAccumulator->EndAccumulation();
    EXPECT_TRUE(m_kRenderer.Drawn().empty());
    // The list is emptied although the loop stopped before the end, so the undrawn entries do not
    // turn up in the next accumulation.
    EXPECT_EQ(spAccumulator->GetListCount(), 0u);
}

// The states an alpha accumulator looks at, and what it must do.
struct AlphaCase {
    const char* m_pcName;
    bool m_bHasAlpha;
    bool m_bBlend;
    bool m_bNoSorter;
    // A setting of the accumulator, not of the shape: whether the property's no-sorter flag is
    // respected.
    bool m_bObserveNoSorter;
    bool m_bSortingDisabled;
    // Whether UpdateProperties runs on the shape; without that call it has no property state.
    bool m_bPushState;
    // Drawn while being added, held back until the end, or neither drawn nor held.
    enum { NOW, DEFERRED, SKIPPED } m_eOutcome;
};

// To be deferred, a shape must blend, must not have sorting disabled, and must not carry a
// no-sorter flag that the accumulator observes. A shape without a property state is dropped, even
// if its alpha property blends.
TEST_F(NiAccumulatorTest, AlphaAccumulatorDefersOnlyBlendedSortableGeometry) {
    const AlphaCase akCases[] = {
        {"opaque", true, false, false, true, false, true, AlphaCase::NOW},
        {"default alpha", false, false, false, true, false, true, AlphaCase::NOW},
        {"blended", true, true, false, true, false, true, AlphaCase::DEFERRED},
        {"no sorter observed", true, true, true, true, false, true, AlphaCase::NOW},
        {"no sorter ignored", true, true, true, false, false, true, AlphaCase::DEFERRED},
        {"sorting disabled", true, true, false, true, true, true, AlphaCase::NOW},
        {"no property state", true, true, false, true, false, false, AlphaCase::SKIPPED},
    };
    NiRefPtr<NiCamera> spCamera = MakeCamera();
    for (const AlphaCase& kCase : akCases) {
        m_kRenderer.Forget();
        NiRefPtr<NiTriShape> spBall = MakeBall("ball", {5, 0, 0});
        if (kCase.m_bHasAlpha) {
            SetAlpha(*spBall, kCase.m_bBlend, kCase.m_bNoSorter);
        }
        spBall->SetSortingDisabled(kCase.m_bSortingDisabled);
        spBall->Update(0.0f);
        if (kCase.m_bPushState) {
            spBall->UpdateProperties();
        }
        NiVisibleArray kArray;
        kArray.Add(*spBall);

        // A new accumulator for each row, so that neither flags nor items carry over from the row
        // before.
        NiRefPtr<NiAlphaAccumulator> spAccumulator = new NiAlphaAccumulator;
        spAccumulator->SetObserveNoSorter(kCase.m_bObserveNoSorter);
        spAccumulator->BeginAccumulation(spCamera);
        spAccumulator->AddVisibleArray(kArray);
        // Counted before the accumulation ends; this is what tells immediate drawing from deferred
        // drawing.
        const std::size_t uiDuringAdd = m_kRenderer.Drawn().size();
        // Has to be read here as well, because the end of the accumulation empties the list.
        const std::uint32_t uiDeferred = spAccumulator->GetListCount();
        spAccumulator->EndAccumulation();
        const std::size_t uiAfterEnd = m_kRenderer.Drawn().size();
        switch (kCase.m_eOutcome) {
        case AlphaCase::NOW:
            EXPECT_EQ(uiDuringAdd, 1u) << kCase.m_pcName;
            EXPECT_EQ(uiDeferred, 0u) << kCase.m_pcName;
            break;
        case AlphaCase::DEFERRED:
            EXPECT_EQ(uiDuringAdd, 0u) << kCase.m_pcName;
            EXPECT_EQ(uiDeferred, 1u) << kCase.m_pcName;
            // Still exactly one draw after the end: a deferred shape is drawn once, not a second
            // time.
            EXPECT_EQ(uiAfterEnd, 1u) << kCase.m_pcName;
            break;
        case AlphaCase::SKIPPED:
            EXPECT_EQ(uiAfterEnd, 0u) << kCase.m_pcName;
            EXPECT_EQ(uiDeferred, 0u) << kCase.m_pcName;
            break;
        }
    }
}

// A shape that, while it draws, replaces its own property state, and notes how many holders
// the state it drew with still has.
class StateReplacingShape : public NiTriShape {
public:
    explicit StateReplacingShape(NiTriShapeData* pkData) : NiTriShape(pkData) {}
    void RenderImmediate(NiRenderer* pkRenderer) override {
        NiTriShape::RenderImmediate(pkRenderer);
        // Fetched before the state is replaced, so that the old state can be compared with the new
        // one and its holders counted.
        NiPropertyState* pkDrawn = pkRenderer->GetPropertyState();
        UpdateProperties();
        m_bReplaced = GetPropertyState() != pkDrawn;
        // Still alive: the accumulator holds it while the shape draws.
        m_uiHolders = pkDrawn->GetRefCount();
    }
    bool m_bReplaced = false;
    std::uint32_t m_uiHolders = 0;
};

// Drawing may replace a geometry's state: the accumulator keeps the one being drawn alive
// until the drawing is done, also when the next geometry shares it or is deferred.
TEST_F(NiAccumulatorTest, AlphaAccumulatorHoldsTheStateOfWhatItDraws) {
    NiRefPtr<NiCamera> spCamera = MakeCamera();
    NiRefPtr<NiTriShape> spModel = MakeBall("model", {5, 0, 0});
    // Borrows the ball's geometry data but gets no name, which is why it appears as "(unnamed)" in
    // the log.
    NiRefPtr<StateReplacingShape> spShape =
        new StateReplacingShape(static_cast<NiTriShapeData*>(spModel->GetModelData()));
    SetAlpha(*spShape, false);
    NiRefPtr<NiTriShape> spGlass = MakeBall("glass", {6, 0, 0});
    SetAlpha(*spGlass, true);
    NiRefPtr<NiNode> spRoot = new NiNode;
    // The plain ball has no alpha property of its own and takes this one from the root.
    SetAlpha(*spRoot, false);
    NiRefPtr<NiTriShape> spPlain = MakeBall("plain", {7, 0, 0});
    spRoot->AttachChild(spShape);
    spRoot->AttachChild(spGlass);
    spRoot->AttachChild(spPlain);
    Prepare(spRoot);
    NiVisibleArray kArray;
    kArray.Add(*spShape);
    kArray.Add(*spGlass);
    kArray.Add(*spPlain);
    // Added twice on purpose: two neighbours then share one state, and the accumulator must handle
    // that without dropping the second draw.
    kArray.Add(*spPlain);

    // Taken before drawing as the reference for the check at the end; a higher count there would
    // mean that the accumulator still held the state.
    const std::uint32_t uiPlainHolders = spPlain->GetPropertyState()->GetRefCount();

    NiRefPtr<NiAlphaAccumulator> spAccumulator = new NiAlphaAccumulator;
    DrawThrough(spAccumulator, spCamera, kArray);
    EXPECT_TRUE(spShape->m_bReplaced);
    // The shape has let go of its old state, so the one holder left is the accumulator. Without
    // that reference the state would be gone while its shape was still drawing.
    EXPECT_EQ(spShape->m_uiHolders, 1u);
    // The glass comes second in the array but blends, so it moves behind the opaque shapes, which
    // keep their order.
    EXPECT_EQ(m_kRenderer.Drawn(),
              (std::vector<std::string>{"(unnamed)", "plain", "plain", "glass"}));
    // Nothing keeps a state once the drawing is over.
    EXPECT_EQ(spPlain->GetPropertyState()->GetRefCount(), uiPlainHolders);
    NiRenderer::GetRenderer()->SetAccumulator(nullptr);
}

TEST_F(NiAccumulatorTest, OpaqueGeometryFirstInCullingOrderThenAlphaFarToNear) {
    NiRefPtr<NiCamera> spCamera = MakeCamera();
    NiRefPtr<NiNode> spRoot = new NiNode;
    const struct {
        const char* m_pcName;
        float m_fDepth;
        bool m_bBlend;
    } akBalls[] = {{"glass near", 3, true},
                   {"wall far", 9, false},
                   {"glass far", 8, true},
                   {"wall near", 2, false},
                   {"glass mid", 5, true}};
    for (const auto& kBall : akBalls) {
        NiRefPtr<NiTriShape> spBall = MakeBall(kBall.m_pcName, {kBall.m_fDepth, 0, 0}, 0.5f);
        SetAlpha(*spBall, kBall.m_bBlend);
        spRoot->AttachChild(spBall);
    }
    // Culling needs the world bounds and the accumulator the property states. Without this step
    // the balls would have no state and would be skipped.
    Prepare(spRoot);
    NiVisibleArray kArray;
    NiFrustumPlaneSet kCuller(&kArray);
    m_kRenderer.SetAccumulator(new NiAlphaAccumulator);
    NiDrawScene(spCamera, spRoot, kCuller);
    // The walls, at 9 and 2, come in the order they were attached, not by depth. The glass balls
    // follow at 8, 5 and 3.
    EXPECT_EQ(m_kRenderer.Drawn(), (std::vector<std::string>{"wall far", "wall near", "glass far",
                                                             "glass mid", "glass near"}));
}

TEST_F(NiAccumulatorTest, NearestPointSortingPutsALargeSphereBehindASmallOne) {
    NiRefPtr<NiCamera> spCamera = MakeCamera();
    NiRefPtr<NiNode> spRoot = new NiNode;
    // Centre 10 and radius 8 reaches to 2; the small one sits at 5.
    NiRefPtr<NiTriShape> spLarge = MakeBall("large", {10, 0, 0}, 8.0f);
    NiRefPtr<NiTriShape> spSmall = MakeBall("small", {5, 0, 0}, 0.5f);
    SetAlpha(*spLarge, true);
    SetAlpha(*spSmall, true);
    spRoot->AttachChild(spLarge);
    spRoot->AttachChild(spSmall);
    Prepare(spRoot);
    NiVisibleArray kArray;
    NiFrustumPlaneSet kCuller(&kArray);
    NiRefPtr<NiAlphaAccumulator> spAccumulator = new NiAlphaAccumulator;
    m_kRenderer.SetAccumulator(spAccumulator);

    // Sorted by centre the large ball, at 10, lies behind the small one, at 5, and is drawn first.
    NiDrawScene(spCamera, spRoot, kCuller);
    EXPECT_EQ(m_kRenderer.Drawn(), (std::vector<std::string>{"large", "small"}));
    m_kRenderer.Forget();
    spAccumulator->SetSortByNearestPoint(true);
    NiDrawScene(spCamera, spRoot, kCuller);
    // By nearest point the large ball counts as 10 - 8 = 2 and the small one as 5 - 0.5 = 4.5, so
    // the small one is now the farther. The array served both draws, and two names here show that
    // nothing was left in it from the first.
    EXPECT_EQ(m_kRenderer.Drawn(), (std::vector<std::string>{"small", "large"}));
}

TEST_F(NiAccumulatorTest, CloneCopiesTheFlagsButNotTheItems) {
    NiRefPtr<NiCamera> spCamera = MakeCamera();
    DepthRow kRow({1, 2});
    NiRefPtr<NiAlphaAccumulator> spAccumulator = new NiAlphaAccumulator;
    spAccumulator->SetObserveNoSorter(false);
    spAccumulator->SetSortByNearestPoint(true);
    // The clone is made in the middle of an accumulation, so that a copied camera or list would
    // show in the checks below.
    spAccumulator->BeginAccumulation(spCamera);
    for (auto& spBall : kRow.m_kBalls) {
        SetAlpha(*spBall, true);
        // Has to come before the array is added: without a state the balls would be skipped, and
        // the list would be empty when the clone is made.
        spBall->UpdateProperties();
    }
    spAccumulator->AddVisibleArray(kRow.m_kArray);

    NiRefPtr<NiObject> spCopy = spAccumulator->Clone();
    NiAlphaAccumulator* pkCopy = NiDynamicCast<NiAlphaAccumulator>(static_cast<NiObject*>(spCopy));
    ASSERT_TRUE(pkCopy);
    EXPECT_FALSE(pkCopy->GetObserveNoSorter());
    EXPECT_TRUE(pkCopy->GetSortByNearestPoint());
    EXPECT_EQ(pkCopy->GetListCount(), 0u);
    EXPECT_EQ(pkCopy->GetCamera(), nullptr);
    // The original is still open with its two items; this draws them and closes it.
    spAccumulator->EndAccumulation();

    NiRefPtr<NiBackToFrontAccumulator> spPlain = new NiBackToFrontAccumulator;
    NiRefPtr<NiObject> spPlainCopy = spPlain->Clone();
    EXPECT_TRUE(NiIsExactKindOf(NiBackToFrontAccumulator::GetStaticTypeRecord(),
                                static_cast<NiObject*>(spPlainCopy)));
}

TEST_F(NiAccumulatorTest, DebugStringsNameTheFlags) {
    NiRefPtr<NiAlphaAccumulator> spAccumulator = new NiAlphaAccumulator;
    spAccumulator->SetSortByNearestPoint(true);
    EXPECT_EQ(
        DebugLinesAfter(spAccumulator, "NiAlphaAccumulator"),
        (std::vector<std::string>{"m_bObserveNoSorter = true", "m_bSortByNearestPoint = true"}));
    // Outside an accumulation there is no camera, so a null pointer is printed. Only the first
    // line of that class's section is compared.
    EXPECT_EQ(DebugLinesAfter(spAccumulator, "NiAccumulator").front(),
              "m_pkCamera = " + PointerText(nullptr));
}

TEST_F(NiAccumulatorTest, AlphaAccumulatorStreamsNoFieldsAndOldNameLoadsIt) {
    NiRefPtr<NiAlphaAccumulator> spAccumulator = new NiAlphaAccumulator;
    spAccumulator->SetSortByNearestPoint(true);
    NiRefPtr<NiObject> spLoaded = RoundTrip(spAccumulator);
    ASSERT_TRUE(spLoaded);
    // Equal although the nearest-point flag is true on one side and false on the other: the
    // comparison leaves the flags out, just as the stream does.
    EXPECT_TRUE(spAccumulator->IsEqual(spLoaded));
    NiAlphaAccumulator* pkLoaded =
        NiDynamicCast<NiAlphaAccumulator>(static_cast<NiObject*>(spLoaded));
    ASSERT_TRUE(pkLoaded);
    // The flags are not streamed: a loaded accumulator has the defaults.
    EXPECT_TRUE(pkLoaded->GetObserveNoSorter());
    EXPECT_FALSE(pkLoaded->GetSortByNearestPoint());

    for (std::uint32_t uiVersion : {NiStreamVersion(4, 2, 1, 0), NiStreamVersion(10, 1, 0, 0),
                                    NiStreamVersion(20, 0, 0, 4)}) {
        // Both names must produce exactly an NiAlphaAccumulator, in each of the three versions.
        for (const char* pcName : {"NiClusterAccumulator", "NiAlphaAccumulator"}) {
            SceneFile kFile(uiVersion, {pcName});
            // Nothing is written after the object is begun, so the load has to succeed without
            // finding any fields.
            kFile.BeginObject(0);
            NiObjectStream kStream;
            ASSERT_TRUE(kFile.Load(kStream)) << pcName << " " << kStream.GetErrorText();
            EXPECT_TRUE(
                NiIsExactKindOf(NiAlphaAccumulator::GetStaticTypeRecord(), kStream.GetObjectAt(0)))
                << pcName;
        }
    }
}

// Without a renderer nothing is drawn and the deferred objects wait for the next accumulation.
using NiAccumulatorNoRendererTest = SceneTest;

TEST_F(NiAccumulatorNoRendererTest, WithoutARendererTheListAndCameraStay) {
    ASSERT_EQ(NiRenderer::GetRenderer(), nullptr);
    NiRefPtr<NiCamera> spCamera = MakeCamera();
    DepthRow kFirst({1, 2});
    DepthRow kSecond({3});
    NiRefPtr<NiBackToFrontAccumulator> spAccumulator = new NiBackToFrontAccumulator;
    spAccumulator->BeginAccumulation(spCamera);
    spAccumulator->AddVisibleArray(kFirst.m_kArray);
    // With no renderer the accumulation is not closed: the objects stay listed and the camera
    // stays set.
    spAccumulator->EndAccumulation();
    EXPECT_EQ(spAccumulator->GetListCount(), 2u);
    EXPECT_EQ(spAccumulator->GetCamera(), spCamera);
    // Needs no new BeginAccumulation, as the camera is still there. The ball joins the two that
    // wait, which makes 3.
    spAccumulator->AddVisibleArray(kSecond.m_kArray);
    EXPECT_EQ(spAccumulator->GetListCount(), 3u);

    {
        // The renderer lives only in this block, so it is gone again before the test ends.
        DrawRenderer kRenderer;
        ASSERT_TRUE(kRenderer.BeginTestFrame());
        // One sort covers the objects from both additions, hence 3, 2, 1 rather than one group
        // after the other.
        spAccumulator->EndAccumulation();
        EXPECT_EQ(kRenderer.Drawn(), (std::vector<std::string>{"3", "2", "1"}));
    }
    EXPECT_EQ(spAccumulator->GetListCount(), 0u);
}

} // namespace
