/*
 * Checks a controller that moves a shape's vertices to a weighted sum of morph targets. The
 * hand-built tests make a row of vertices and some morph data, attach a controller and call Update
 * with a time. The update only marks the morph as due; drawing the shape asks the interpolators
 * for weights and writes the vertices. A recording renderer copies the vertices at that moment, so
 * they can be compared with sums worked out by hand. The later tests compose files byte by byte
 * for several versions and run the loaded objects through the same cycle, because the stored
 * layout changes with the version.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/NiBlendFloatInterpolator.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiGeomMorpherController.h"
#include "engine/animation/NiMorphData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/animation/tests/ConstantTestInterpolator.h"
#include "engine/animation/tests/LegacyControllerTestSupport.h"
#include "engine/animation/tests/MorphDataBytes.h"
#include "engine/core/geometry/tests/GeometryDataBytes.h"
#include "engine/core/geometry/tests/GeometryTestSupport.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiNode.h"
#include "testkit/ByteBuilder.h"

namespace {

using K = NiKeyLibrary;
using MorphControllerTest = AnimationTest;

// NaN is unequal to everything, itself included, so the case tables that use this marker have to
// be tested with std::isnan; a comparison with == would treat an empty slot as a real weight.
const float NONE = std::numeric_limits<float>::quiet_NaN();

// A renderer that keeps the vertices every shape it draws has at that moment.
class VertexRecordingRenderer : public TestRenderer {
public:
    VertexRecordingRenderer() : TestRenderer(OWN_DEFAULT_GROUP) {}

    void RenderShape(NiTriShape* pkShape) override {
        TestRenderer::RenderShape(pkShape);
        const NiGeometryData* pkData = pkShape->GetModelData();
        // The vertices are copied because the morph writes into the model data's own array. A
        // stored pointer would show the latest morph for every earlier drawing as well.
        m_kDrawn.emplace_back(pkData->GetVertices(),
                              pkData->GetVertices() + pkData->GetVertexCount());
    }

    // One entry per RenderShape call, in drawing order: [0] is the first drawing since the
    // renderer was made, back() the latest.
    std::vector<std::vector<NiPoint3>> m_kDrawn;
};

// Draw
//   The shape drawn once in a frame of kRenderer.
void Draw(VertexRecordingRenderer& kRenderer, NiTriShape* pkShape) {
    // A failing ASSERT leaves only this function and the calling test runs on. That is why several
    // callers check the size of m_kDrawn before they index it.
    ASSERT_TRUE(kRenderer.BeginTestFrame());
    pkShape->RenderImmediate(&kRenderer);
    ASSERT_TRUE(kRenderer.EndUsingRenderTargetGroup());
    ASSERT_TRUE(kRenderer.EndFrame());
    ASSERT_TRUE(kRenderer.DisplayFrame());
}

// The default tolerance of 1e-6 is far below the smallest contribution the tests look for, so a
// weight of 0.0005 wrongly added to a vertex would be noticed. Bounds and recomputed normals pass
// a wider one.
void ExpectNear(const NiPoint3& kActual, const NiPoint3& kExpected, float fTolerance = 1e-6f) {
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance);
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance);
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance);
}

// Row
//   A tri shape of usVerts vertices (j, 0, 0), triangles over neighbouring vertices.
NiRefPtr<NiTriShape> Row(std::uint16_t usVerts) {
    MeshArrays kMesh;
    std::vector<std::uint16_t> kList;
    for (std::uint16_t us = 0; us < usVerts; us++) {
        kMesh.m_kVertices.emplace_back(static_cast<float>(us), 0.0f, 0.0f);
        // The sum is computed as int, so it cannot wrap at 16 bits. For four vertices, us = 0 and
        // us = 1 pass and give the triangles (0, 1, 2) and (1, 2, 3); a row of two has no triangle
        // at all.
        if (us + 2 < usVerts) {
            kList.insert(kList.end(), {us, static_cast<std::uint16_t>(us + 1),
                                       static_cast<std::uint16_t>(us + 2)});
        }
    }
    return new NiTriShape(MakeShapeData(kMesh, kList));
}

// One target: vertex j is m_kFirst + j * m_kStep.
struct TargetSpec {
    // May be null, which leaves the target without a name; the name lookup test depends on that.
    const char* m_pcName;
    NiPoint3 m_kFirst;
    // A step of zero puts all the target's vertices at one point. As a relative target that is the
    // same offset for the whole shape; as an absolute target it pulls the shape towards that
    // point.
    NiPoint3 m_kStep;
    float m_fWeight = 0.0f;
};

// The base of a row (vertex j at (j, 0, 0)), a lift by (0, 1, 0) and a push by (0, 0, 1).
const TargetSpec BASE = {"Base", NiPoint3(0, 0, 0), NiPoint3(1, 0, 0)};
// Seen as an absolute target this is the single point (0, 1, 0) for every vertex. Mixed with
// weight w it therefore adds w to each y and leaves x alone, just as it does as an offset.
const TargetSpec LIFT = {"Lift", NiPoint3(0, 1, 0), NiPoint3(0, 0, 0)};
const TargetSpec PUSH = {"Push", NiPoint3(0, 0, 1), NiPoint3(0, 0, 0)};

// MakeMorphData
//   Morph data of the targets given, each of uiVerts vertices.
NiRefPtr<NiMorphData> MakeMorphData(bool bRelative, std::uint32_t uiVerts,
                                    const std::vector<TargetSpec>& kTargets) {
    NiRefPtr<NiMorphData> spData = new NiMorphData;
    // This has to come first, since it creates the targets and vertex arrays that the loop fills.
    // The check is an EXPECT because gtest's ASSERT macros can't be used in a function that
    // returns a value.
    EXPECT_TRUE(spData->ResetTargets(static_cast<std::uint32_t>(kTargets.size()), uiVerts));
    spData->SetRelativeTargets(bRelative);
    for (std::uint32_t ui = 0; ui < kTargets.size(); ui++) {
        NiMorphData::MorphTarget* pkTarget = spData->GetTarget(ui);
        pkTarget->SetName(kTargets[ui].m_pcName);
        pkTarget->SetWeight(kTargets[ui].m_fWeight);
        for (std::uint32_t uj = 0; uj < uiVerts; uj++) {
            // Example: first (-1, 0, 0) and step (2, 0, 0) with two vertices give x = -1 and x =
            // 1.
            pkTarget->GetTargetVerts()[uj] =
                kTargets[ui].m_kFirst + kTargets[ui].m_kStep * static_cast<float>(uj);
        }
    }
    return spData;
}

// Morpher
//   A morph controller of pkData driving pkTarget (null: none) with the interpolators given
//   (null entries leave a slot empty), its key range 0 to 10.
NiGeomMorpherControllerPtr Morpher(NiMorphData* pkData, NiGeometry* pkTarget,
                                   const std::vector<NiInterpolator*>& kInterps = {}) {
    NiGeomMorpherControllerPtr spController = new NiGeomMorpherController;
    // The data goes in before the interpolators because it sets the number of slots and empties
    // them: an interpolator set earlier would be refused or dropped. It also precedes the target,
    // because taking a target updates the shape's bound from the data already present.
    spController->SetMorphData(pkData);
    spController->SetTarget(pkTarget);
    for (std::size_t ui = 0; ui < kInterps.size(); ui++) {
        spController->SetInterpolator(kInterps[ui], static_cast<std::uint16_t>(ui));
    }
    // The range is set by hand and not derived from the keys. It is wide enough for the times the
    // drawing tests use, so those times reach the interpolators unchanged unless a test calls
    // ResetKeyTimeRange.
    spController->SetLoKeyTime(0.0f);
    spController->SetHiKeyTime(10.0f);
    return spController;
}

// LinearWeights
//   A float interpolator whose linear keys run through the (time, weight) pairs given.
NiFloatInterpolator* LinearWeights(const std::vector<float>& kTimes,
                                   const std::vector<float>& kWeights) {
    // The result is a raw pointer to which no reference is held yet. The caller has to put it into
    // a controller slot or a smart pointer at once, as all the uses here do.
    NiFloatInterpolator* pkInterp = new NiFloatInterpolator;
    // The key count is taken from kTimes alone, so kWeights must have the same length; the two
    // lists are paired by position.
    pkInterp->ReplaceKeys(MakeLinearFloatKeys(kTimes, kWeights),
                          static_cast<std::uint32_t>(kTimes.size()), K::LINKEY);
    return pkInterp;
}

// The state before any data is set: no slots, nothing due and no target. It also fixes which
// classes can be a target and what a refused target does to the one already held.
TEST_F(MorphControllerTest, ANewControllerHasNoTargetsAndDrivesOnlyGeometry) {
    NiGeomMorpherControllerPtr spController = new NiGeomMorpherController;
    EXPECT_EQ(spController->GetMorphFlags(), 0);
    EXPECT_EQ(spController->GetMorphData(), nullptr);
    EXPECT_FALSE(spController->GetForceEachFrame());
    EXPECT_FALSE(spController->IsDirty());
    EXPECT_FALSE(spController->GetManagerControlled());
    EXPECT_TRUE(spController->IsVertexController());
    EXPECT_FALSE(spController->IsTransformController());
    EXPECT_EQ(spController->GetInterpolatorCount(), 0);
    EXPECT_EQ(spController->GetInterpolatorName(0), nullptr);
    EXPECT_EQ(spController->FindInterpolatorIndex("Base"), NiInterpController::INVALID_INDEX);
    NiRefPtr<NiFloatInterpolator> spInterp = new NiFloatInterpolator(1.0f);
    // With no morph data there are no slots, so index 0 is already out of range. The reference
    // count of 1 below proves that the controller kept nothing.
    spController->SetInterpolator(spInterp, 0);
    EXPECT_EQ(spController->GetInterpolator(0), nullptr);
    EXPECT_EQ(spInterp->GetRefCount(), 1u);

    NiRefPtr<NiNode> spNode = new NiNode;
    NiRefPtr<NiTriShape> spShape = Row(4);
    EXPECT_TRUE(spController->TargetIsRequiredType(spShape));
    EXPECT_FALSE(spController->TargetIsRequiredType(spNode));
    EXPECT_FALSE(spController->TargetIsRequiredType(nullptr));

    // A node is refused; a shape is taken and its data marked as changing every frame.
    spController->SetTarget(spNode);
    EXPECT_EQ(spController->GetTarget(), nullptr);
    EXPECT_EQ(spNode->GetControllers(), nullptr);
    spController->SetTarget(spShape);
    EXPECT_EQ(spController->GetTarget(), spShape);
    EXPECT_EQ(spShape->GetControllers(), static_cast<NiTimeController*>(spController));
    EXPECT_EQ(spShape->GetModelData()->GetConsistency(), NiGeometryData::VOLATILE);
    EXPECT_EQ(spController->GetTargetVertices(), spShape->GetModelData()->GetVertices());
    // The refusal isn't neutral when a shape is already attached: the old target is let go, the
    // controller leaves its list and the target vertices become null.
    spController->SetTarget(spNode);
    EXPECT_EQ(spController->GetTarget(), nullptr);
    EXPECT_EQ(spShape->GetControllers(), nullptr);
    EXPECT_EQ(spController->GetTargetVertices(), nullptr);

    // Without morph data an update does nothing.
    spController->SetTarget(spShape);
    // The update gives up before it records the time, so the last time still has its starting
    // value of -FLT_MAX and a later update at 1.0 would not be taken for a repeat.
    spController->Update(1.0f);
    EXPECT_FALSE(spController->IsDirty());
    EXPECT_EQ(spController->GetLastTime(), -FLT_MAX);
}

// Slots have no names of their own; slot i answers to the name of morph target i. The lookup is
// therefore only as unique as the names in the data.
TEST_F(MorphControllerTest, InterpolatorsAreFoundByTheirTargetsNames) {
    NiRefPtr<NiMorphData> spData =
        MakeMorphData(false, 1, {BASE, {"Blink", {}, {}}, {nullptr, {}, {}}, {"Blink", {}, {}}});
    NiGeomMorpherControllerPtr spController = Morpher(spData, nullptr);
    EXPECT_EQ(spController->GetInterpolatorCount(), 4);
    EXPECT_STREQ(spController->GetInterpolatorName(0), "Base");
    EXPECT_STREQ(spController->GetInterpolatorName(3), "Blink");
    EXPECT_EQ(spController->GetInterpolatorName(2), nullptr);
    EXPECT_EQ(spController->GetInterpolatorName(4), nullptr);

    struct Case {
        const char* m_pcID;
        std::uint16_t m_usIndex;
    };
    // The match is exact: a different case or a trailing blank misses. A null id finds nothing
    // either, although target 2 has a null name, so null never stands for "the nameless target".
    const Case akCases[] = {
        {"Base", 0},
        {"Blink", 1}, // two targets share the name: the first
        {"blink", NiInterpController::INVALID_INDEX},
        {"Blink ", NiInterpController::INVALID_INDEX},
        {"", NiInterpController::INVALID_INDEX},
        {"Smile", NiInterpController::INVALID_INDEX},
        {nullptr, NiInterpController::INVALID_INDEX},
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(spController->FindInterpolatorIndex(kCase.m_pcID), kCase.m_usIndex)
            << (kCase.m_pcID ? kCase.m_pcID : "null");
    }

    // Slots below the count take interpolators (reference counted); past it nothing changes.
    NiRefPtr<NiFloatInterpolator> spInterp = new NiFloatInterpolator(0.5f);
    spController->SetInterpolator(spInterp, 3);
    EXPECT_EQ(spController->GetInterpolator(3), spInterp);
    // Two references: the test's own pointer and slot 3.
    EXPECT_EQ(spInterp->GetRefCount(), 2u);
    // Index 4 equals the slot count and is the first one out of range. The slots don't grow to
    // take it, and the unchanged reference count shows that nothing was stored.
    spController->SetInterpolator(spInterp, 4);
    EXPECT_EQ(spController->GetInterpolator(4), nullptr);
    EXPECT_EQ(spInterp->GetRefCount(), 2u);
    EXPECT_EQ(spController->GetInterpolator(0), nullptr);
    spController->SetInterpolator(nullptr, 3);
    EXPECT_EQ(spInterp->GetRefCount(), 1u);
}

// Setting morph data rebuilds the slots from nothing, even when the data is the same object. Code
// that wants to keep its interpolators has to hold them and put them back afterwards.
TEST_F(MorphControllerTest, NewMorphDataGivesEveryTargetAnEmptySlot) {
    NiGeomMorpherControllerPtr spController =
        Morpher(MakeMorphData(true, 2, {BASE, LIFT, PUSH}), nullptr);
    NiRefPtr<NiFloatInterpolator> spInterp = new NiFloatInterpolator(0.5f);
    spController->SetInterpolator(spInterp, 1);
    spController->SetInterpolator(spInterp, 2);
    // Three references: the local pointer and slots 1 and 2. The loop below then shows that
    // replacing the data lets go of both slots.
    ASSERT_EQ(spInterp->GetRefCount(), 3u);

    struct Case {
        const char* m_pcLabel;
        NiRefPtr<NiMorphData> m_spData;
        std::uint16_t m_usCount;
    };
    const Case akCases[] = {
        {"two targets", MakeMorphData(false, 2, {BASE, LIFT}), 2},
        {"no targets", new NiMorphData, 0},
        {"no data", nullptr, 0},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        // The cases share one controller, so each starts with the slots left by the one before. In
        // the last case the count is already 0, the call is ignored and the reference count is 1
        // throughout.
        spController->SetInterpolator(spInterp, 1);
        spController->SetMorphData(kCase.m_spData);
        EXPECT_EQ(spController->GetMorphData(), kCase.m_spData);
        EXPECT_EQ(spController->GetInterpolatorCount(), kCase.m_usCount);
        // The loop runs to 3, the largest count the controller had, so it also shows that indices
        // beyond the new count return null instead of an old interpolator.
        for (std::uint16_t us = 0; us < 3; us++) {
            EXPECT_EQ(spController->GetInterpolator(us), nullptr) << us;
        }
        // The old slots are released.
        EXPECT_EQ(spInterp->GetRefCount(), 1u);
    }

    // The same data again also starts with empty slots.
    NiRefPtr<NiMorphData> spData = MakeMorphData(false, 2, {BASE, LIFT});
    spController->SetMorphData(spData);
    spController->SetInterpolator(spInterp, 1);
    // The argument is the pointer the controller itself holds. The data has to survive being
    // replaced by itself, and the slots are emptied all the same.
    spController->SetMorphData(spController->GetMorphData());
    EXPECT_EQ(spController->GetMorphData(), spData);
    EXPECT_EQ(spController->GetInterpolator(1), nullptr);
}

// The bound encloses all targets and not the current pose, so it holds for any mix whose weights
// are not negative and add up to 1. It is refreshed on taking a target, or on new data when the
// second argument asks for it.
TEST_F(MorphControllerTest, TheMorphBoundCoversEveryTarget) {
    const TargetSpec LEFT = {"Left", NiPoint3(-1, 0, 0), NiPoint3(2, 0, 0)};
    const TargetSpec RIGHT = {"Right", NiPoint3(4, 0, 0), NiPoint3(2, 0, 0)};
    const TargetSpec INSIDE = {"Inside", NiPoint3(2, 0, 0), NiPoint3(0, 0, 0)};
    struct Case {
        const char* m_pcLabel;
        std::vector<TargetSpec> m_kTargets;
        NiPoint3 m_kCenter;
        float m_fRadius;
    };
    // With two vertices LEFT spans x from -1 to 1 (centre 0, radius 1) and RIGHT from 4 to 6
    // (centre 5, radius 1). Merged they span -1 to 6, hence centre 2.5 and radius 3.5. INSIDE is
    // the point x = 2; put first it only changes the steps in between. Without targets the bound
    // becomes an empty one at the origin.
    const Case akCases[] = {
        {"no targets", {}, NiPoint3(0, 0, 0), 0.0f},
        {"one target", {LEFT}, NiPoint3(0, 0, 0), 1.0f},
        {"two targets merged", {LEFT, RIGHT}, NiPoint3(2.5f, 0, 0), 3.5f},
        {"a third inside the two", {LEFT, RIGHT, INSIDE}, NiPoint3(2.5f, 0, 0), 3.5f},
        {"the inner one first", {INSIDE, LEFT, RIGHT}, NiPoint3(2.5f, 0, 0), 3.5f},
    };
    // A bound that no case produces. If it is still there afterwards nothing was computed, and if
    // it is gone the bound was written.
    const NiBound kFar(NiPoint3(100, 100, 100), 7.0f);
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        NiRefPtr<NiMorphData> spData = MakeMorphData(false, 2, kCase.m_kTargets);
        NiRefPtr<NiTriShape> spShape = Row(2);
        NiGeometryData* pkData = spShape->GetModelData();

        // Taking the target updates the bound when there is data.
        pkData->SetBound(kFar);
        NiGeomMorpherControllerPtr spController = new NiGeomMorpherController;
        // The Morpher helper isn't used here, so that the flag can be passed and the bound change
        // can be pinned on SetTarget alone.
        spController->SetMorphData(spData, false);
        spController->SetTarget(spShape);
        ExpectNear(pkData->GetBound().GetCenter(), kCase.m_kCenter, 1e-5f);
        EXPECT_NEAR(pkData->GetBound().GetRadius(), kCase.m_fRadius, 1e-5f);

        // New data updates it only when asked to.
        pkData->SetBound(kFar);
        spController->SetMorphData(spData, false);
        EXPECT_EQ(pkData->GetBound(), kFar);
        spController->SetMorphData(spData, true);
        ExpectNear(pkData->GetBound().GetCenter(), kCase.m_kCenter, 1e-5f);
        EXPECT_NEAR(pkData->GetBound().GetRadius(), kCase.m_fRadius, 1e-5f);
    }
}

// Drives the weighted sum through its special cases: the base of relative targets, the cut-off for
// small weights, missing interpolators and failing ones. Both the drawn vertices and the weights
// left in the morph data are checked.
TEST_F(MorphControllerTest, WeightedTargetsMoveTheShapeWhenItIsDrawn) {
    struct Case {
        const char* m_pcLabel;
        bool m_bRelative;
        float m_afInterps[3]; // NONE: no interpolator
        bool m_abFails[3];
        float m_afStart[3];   // the weights before the drawing
        float m_afWeights[3]; // and after it
        NiPoint3 m_kOffset;   // vertex j: j * m_fScale on x plus this
        // The weight the base ends up with, since the base is the one target that spreads along x:
        // 1 for relative targets, 0.5 in the mix, and 0 when nothing contributes.
        float m_fScale;
    };
    // A weight is skipped when its size is below 0.001, and 0.001 itself still counts: -0.0015
    // moves y while -0.0009 leaves z at 0. In the mix, vertex j is 0.5 * (j, 0, 0) + 2 * (0, 1, 0)
    // = (0.5j, 2, 0). With all weights 0 the sum starts from the origin and not from the shape's
    // earlier vertices.
    const Case akCases[] = {
        // Target 0 is the base: its interpolator is not asked.
        {"relative targets move the base up by 0.5",
         true,
         {7.0f, 0.5f, NONE},
         {},
         {0, 0, 0},
         {1, 0.5f, 0},
         NiPoint3(0, 0.5f, 0),
         1.0f},
        {"a weight of 0.0005 contributes nothing",
         true,
         {NONE, 0.0005f, 1.0f},
         {},
         {0, 0, 0},
         {1, 0.0005f, 1},
         NiPoint3(0, 0, 1),
         1.0f},
        {"-0.0015 contributes",
         true,
         {NONE, -0.0015f, -0.0009f},
         {},
         {0, 0, 0},
         {1, -0.0015f, -0.0009f},
         NiPoint3(0, -0.0015f, 0),
         1.0f},
        {"0.001 and -0.001 are not skipped",
         true,
         {NONE, 0.001f, -0.001f},
         {},
         {0, 0, 0},
         {1, 0.001f, -0.001f},
         NiPoint3(0, 0.001f, -0.001f),
         1.0f},
        {"all weights 0 put every vertex at the origin",
         false,
         {0, 0, 0},
         {},
         {1, 1, 1},
         {0, 0, 0},
         NiPoint3(0, 0, 0),
         0.0f},
        {"absolute targets mix by weight",
         false,
         {0.5f, 2.0f, NONE},
         {},
         {0, 0, 0},
         {0.5f, 2, 0},
         NiPoint3(0, 2, 0),
         0.5f},
        {"a target without interpolator keeps its weight",
         false,
         {1.0f, NONE, NONE},
         {},
         {0, 0.25f, 0.5f},
         {1, 0.25f, 0.5f},
         NiPoint3(0, 0.25f, 0.5f),
         1.0f},
        {"a failing interpolator keeps the weight",
         false,
         {1.0f, 9.0f, 0.0f},
         {false, true, false},
         {0, 0.75f, 1},
         {1, 0.75f, 0},
         NiPoint3(0, 0.75f, 0),
         1.0f},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        NiRefPtr<NiMorphData> spData = MakeMorphData(kCase.m_bRelative, 4, {BASE, LIFT, PUSH});
        // These pointers keep the interpolators alive and readable after the drawing, while kSlots
        // carries the plain pointers that Morpher takes. Both lists have an entry for each target,
        // null included, so that indices match.
        std::vector<NiRefPtr<ConstantTestInterpolator>> kInterps;
        std::vector<NiInterpolator*> kSlots;
        for (std::uint32_t ui = 0; ui < 3; ui++) {
            // The starting weight matters wherever no new one arrives: a target without
            // interpolator, or with a failing one, is summed with what is stored here.
            spData->GetTarget(ui)->SetWeight(kCase.m_afStart[ui]);
            ConstantTestInterpolator* pkInterp = nullptr;
            if (!std::isnan(kCase.m_afInterps[ui])) {
                pkInterp = ConstantTestInterpolator::Float(kCase.m_afInterps[ui]);
                // Cases that leave m_abFails as {} get false for all three, so only the last case
                // has an interpolator that reports failure; its value 9 must not reach the weight.
                pkInterp->m_bFails = kCase.m_abFails[ui];
            }
            kInterps.emplace_back(pkInterp);
            kSlots.push_back(pkInterp);
        }
        NiRefPtr<NiTriShape> spShape = Row(4);
        NiGeomMorpherControllerPtr spController = Morpher(spData, spShape, kSlots);
        spController->Update(2.0f);
        // Clears the marks left by building the shape, so that the dirty flags read at the end
        // come from the morph alone.
        spShape->GetModelData()->ClearRevisionID();

        VertexRecordingRenderer kRenderer;
        Draw(kRenderer, spShape);
        ASSERT_EQ(kRenderer.m_kDrawn.size(), 1u);
        for (std::uint32_t uj = 0; uj < 4; uj++) {
            ExpectNear(kRenderer.m_kDrawn[0][uj],
                       NiPoint3(kCase.m_fScale * static_cast<float>(uj), 0, 0) + kCase.m_kOffset);
        }
        for (std::uint32_t ui = 0; ui < 3; ui++) {
            // The comparison is exact: the interpolator's value is stored as it came, even when it
            // is too small to be summed. The base of relative targets reads 1 whatever was stored
            // before.
            EXPECT_EQ(spData->GetTarget(ui)->GetWeight(), kCase.m_afWeights[ui]) << ui;
            if (kInterps[ui]) {
                // Slot 0 of relative targets is passed over, so its interpolator has no times
                // recorded. Each other one present is asked once at time 2, the failing one
                // included.
                const bool bAsked = !(ui == 0 && kCase.m_bRelative);
                EXPECT_EQ(kInterps[ui]->m_kTimes,
                          bAsked ? std::vector<float>{2.0f} : std::vector<float>{})
                    << ui;
            }
        }
        // The morph flags are 0 here, so only the vertices are marked as changed and no normals.
        EXPECT_EQ(spShape->GetModelData()->GetDirtyFlags(), NiGeometryData::VERTEX_MASK);
    }
}

// Runs the controller the way a scene does, from an update at the root down to the shape, and
// shows that each drawing uses the time of the update just before it. The times also jump
// backwards, from 3 to 0.004.
TEST_F(MorphControllerTest, ASceneUpdatedAtScriptedTimesMorphsAtEachDrawing) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiTriShape> spShape = Row(3);
    spRoot->AttachChild(spShape);
    NiRefPtr<NiMorphData> spData = MakeMorphData(true, 3, {BASE, LIFT});
    NiGeomMorpherControllerPtr spController =
        Morpher(spData, spShape, {nullptr, LinearWeights({0, 2}, {0, 1})});
    // Narrows the range from the helper's 0 to 10 down to the keys' 0 to 2. The empty slot 0 is
    // left out of the calculation.
    spController->ResetKeyTimeRange();
    EXPECT_EQ(spController->GetLoKeyTime(), 0.0f);
    EXPECT_EQ(spController->GetHiKeyTime(), 2.0f);

    struct Case {
        float m_fTime;
        float m_fWeight;
        float m_fLift; // the y of every vertex
    };
    // The weight is half the time, up to 1 at time 2. Time 0.004 gives 0.002, which is summed;
    // time 0.001 gives 0.0005, which is below the 0.001 cut-off, so the weight is stored but y is
    // 0.
    const Case akCases[] = {
        {0.5f, 0.25f, 0.25f},     {1.0f, 0.5f, 0.5f},
        {2.0f, 1.0f, 1.0f},       {3.0f, 1.0f, 1.0f}, // clamped to the last key
        {0.004f, 0.002f, 0.002f}, {0.001f, 0.0005f, 0.0f},
    };
    VertexRecordingRenderer kRenderer;
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_fTime);
        spRoot->Update(kCase.m_fTime);
        Draw(kRenderer, spShape);
        EXPECT_NEAR(spData->GetTarget(1)->GetWeight(), kCase.m_fWeight, 1e-6f);
        EXPECT_EQ(spData->GetTarget(0)->GetWeight(), 1.0f);
        for (std::uint32_t uj = 0; uj < 3; uj++) {
            ExpectNear(kRenderer.m_kDrawn.back()[uj],
                       NiPoint3(static_cast<float>(uj), kCase.m_fLift, 0), 1e-6f);
        }
    }
    EXPECT_EQ(kRenderer.m_kDrawn.size(), std::size(akCases));
}

// Fixes the split between Update, which is cheap and only sets the due mark, and the drawing,
// which does the work and clears it. A shape that is updated but not drawn costs no interpolation.
TEST_F(MorphControllerTest, TheMorphRunsOnlyWhenTheShapeIsDrawnAndOncePerDrawing) {
    NiRefPtr<NiTriShape> spShape = Row(2);
    NiRefPtr<ConstantTestInterpolator> spLift = ConstantTestInterpolator::Float(0.5f);
    NiGeomMorpherControllerPtr spController =
        Morpher(MakeMorphData(true, 2, {BASE, LIFT}), spShape, {nullptr, spLift});
    NiGeometryData* pkData = spShape->GetModelData();
    VertexRecordingRenderer kRenderer;

    // An update alone makes the vertices due and does no vertex work.
    spController->Update(1.0f);
    EXPECT_TRUE(spController->IsDirty());
    EXPECT_EQ(pkData->GetVertices()[1], NiPoint3(1, 0, 0));
    // The interpolators are asked during the drawing too, not only the vertices written then. The
    // weights in the morph data are therefore old between an update and the next drawing.
    EXPECT_TRUE(spLift->m_kTimes.empty());
    // Without a renderer nothing is drawn, and nothing is done.
    spShape->RenderImmediate(nullptr);
    EXPECT_TRUE(spController->IsDirty());
    EXPECT_TRUE(spLift->m_kTimes.empty());

    // The drawing morphs before the shape is drawn.
    pkData->ClearRevisionID();
    // The recorded copy was made inside RenderShape, so finding the lifted y of 0.5 in it proves
    // that the morph came first.
    Draw(kRenderer, spShape);
    ASSERT_EQ(kRenderer.m_kDrawn.size(), 1u);
    EXPECT_EQ(kRenderer.m_kDrawn[0][1], NiPoint3(1, 0.5f, 0));
    EXPECT_FALSE(spController->IsDirty());
    EXPECT_EQ(spLift->m_kTimes, std::vector<float>{1.0f});
    EXPECT_EQ(pkData->GetDirtyFlags(), NiGeometryData::VERTEX_MASK);

    // A second drawing of the same update does nothing more.
    pkData->ClearRevisionID();
    Draw(kRenderer, spShape);
    EXPECT_EQ(kRenderer.m_kDrawn[1][1], NiPoint3(1, 0.5f, 0));
    EXPECT_EQ(spLift->m_kTimes.size(), 1u);
    // The due mark was cleared by the first drawing, so the array isn't written again and there is
    // no change to report to the renderer.
    EXPECT_EQ(pkData->GetDirtyFlags(), 0);

    // Two updates before one drawing: one morph, at the later time.
    spController->Update(2.0f);
    spController->Update(3.0f);
    Draw(kRenderer, spShape);
    Draw(kRenderer, spShape);
    // The extra parentheses keep the comma in the braced list from splitting the macro's
    // arguments. Time 2 is missing because the second update replaced it before anything was
    // drawn.
    EXPECT_EQ(spLift->m_kTimes, (std::vector<float>{1.0f, 3.0f}));

    struct Case {
        const char* m_pcLabel;
        bool m_bActive;
        bool m_bForce;
        float m_fTime;
        bool m_bDue;
    };
    // After the updates above at 3: the same time is skipped unless forced; so is an
    // inactive controller, which forcing also overrides (at the last scaled time).
    const Case akCases[] = {
        {"the same time", true, false, 3.0f, false},
        {"the same time, forced", true, true, 3.0f, true},
        {"inactive", false, false, 4.0f, false},
        {"inactive, forced", false, true, 5.0f, true},
        {"a new time", true, false, 6.0f, true},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        spController->SetActive(kCase.m_bActive);
        spController->SetForceEachFrame(kCase.m_bForce);
        // This is read before the update, which may overwrite it; it is the time a forced morph is
        // expected to use.
        const float fScaledBefore = spController->GetLastScaledTime();
        const std::size_t uiAsked = spLift->m_kTimes.size();
        spController->Update(kCase.m_fTime);
        EXPECT_EQ(spController->IsDirty(), kCase.m_bDue);
        // The shape is drawn even when nothing is due, because only a drawing can show that the
        // interpolator is left alone.
        Draw(kRenderer, spShape);
        ASSERT_EQ(spLift->m_kTimes.size(), uiAsked + (kCase.m_bDue ? 1 : 0));
        if (kCase.m_bDue) {
            // The forced, active case repeats time 3, so the last scaled time and the given time
            // agree there. The inactive, forced case is updated at 5 but still asks at 3, since an
            // inactive controller doesn't advance.
            EXPECT_EQ(spLift->m_kTimes.back(),
                      kCase.m_bActive && !kCase.m_bForce ? kCase.m_fTime : fScaledBefore);
        }
    }
}

// Under a manager the controller's own timing is switched off: each update makes a morph due, also
// when the controller is inactive or the time repeats. The interpolators receive -FLT_MAX in place
// of a time, so they must produce their value without one.
TEST_F(MorphControllerTest, AManagerControlledMorpherPassesMinusFltMax) {
    NiRefPtr<NiTriShape> spShape = Row(2);
    NiRefPtr<ConstantTestInterpolator> spBase = ConstantTestInterpolator::Float(1.0f);
    NiRefPtr<ConstantTestInterpolator> spLift = ConstantTestInterpolator::Float(0.25f);
    NiGeomMorpherControllerPtr spController =
        Morpher(MakeMorphData(false, 2, {BASE, LIFT}), spShape, {spBase, spLift});
    spController->SetManagerControlled(true);
    spController->SetActive(false);
    VertexRecordingRenderer kRenderer;
    // The second round repeats time 1, which would be skipped without a manager.
    for (int i = 0; i < 2; i++) {
        spController->Update(1.0f);
        EXPECT_TRUE(spController->IsDirty()) << i;
        EXPECT_EQ(spController->GetLastScaledTime(), -FLT_MAX);
        Draw(kRenderer, spShape);
    }
    EXPECT_EQ(spBase->m_kTimes, (std::vector<float>{-FLT_MAX, -FLT_MAX}));
    EXPECT_EQ(spLift->m_kTimes, (std::vector<float>{-FLT_MAX, -FLT_MAX}));
    // The targets are absolute, so the base is asked as well: 1 * (1, 0, 0) + 0.25 * (0, 1, 0).
    EXPECT_EQ(kRenderer.m_kDrawn.back()[1], NiPoint3(1, 0.25f, 0));

    // The blends it makes hold floats with the settings asked for.
    for (bool bManaged : {false, true}) {
        NiRefPtr<NiBlendInterpolator> spBlend =
            spController->MakeBlendInterpolator(1, bManaged, true, 0.25f, 3);
        // The cast proves the class of the blend. Anything but a float blend could not supply a
        // weight, and a null here would break the checks that follow.
        ASSERT_NE(NiDynamicCast<NiBlendFloatInterpolator>(spBlend), nullptr);
        EXPECT_EQ(spBlend->GetManagerControlled(), bManaged);
        EXPECT_EQ(spBlend->GetWeightThreshold(), 0.25f);
        EXPECT_EQ(spBlend->GetArraySize(), 3);
        EXPECT_TRUE(spController->AcceptsInterpolator(spBlend, 1));
    }
    NiRefPtr<NiInterpolator> spTransform = new NiTransformInterpolator;
    // The class of the interpolator decides: transforms have no weight to give. Null is refused as
    // well, although SetInterpolator takes null to empty a slot.
    EXPECT_FALSE(spController->AcceptsInterpolator(spTransform));
    EXPECT_FALSE(spController->AcceptsInterpolator(nullptr));
}

// The shape and the morph data can disagree on the vertex count. Only the shared leading part is
// summed, so neither array is read or written beyond its end.
TEST_F(MorphControllerTest, OnlyTheVerticesBothTheShapeAndTheTargetsHaveAreSummed) {
    const TargetSpec FAR = {"Far", NiPoint3(10, 1, 2), NiPoint3(1, 0, 0)};
    struct Case {
        const char* m_pcLabel;
        std::uint16_t m_usShape;
        std::uint32_t m_uiTargets;
    };
    const Case akCases[] = {
        {"targets shorter than the shape", 5, 2},
        {"targets longer than the shape", 2, 6},
        {"targets without vertices", 3, 0},
        {"the same length", 3, 3},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        NiRefPtr<NiTriShape> spShape = Row(kCase.m_usShape);
        NiGeomMorpherControllerPtr spController =
            Morpher(MakeMorphData(false, kCase.m_uiTargets, {FAR, LIFT}), spShape,
                    {new NiFloatInterpolator(1.0f), new NiFloatInterpolator(2.0f)});
        spController->Update(1.0f);
        VertexRecordingRenderer kRenderer;
        Draw(kRenderer, spShape);
        ASSERT_EQ(kRenderer.m_kDrawn.size(), 1u);
        for (std::uint32_t uj = 0; uj < kCase.m_usShape; uj++) {
            // For a shared vertex j the sum is 1 * (10 + j, 1, 2) + 2 * (0, 1, 0) = (10 + j, 3,
            // 2). The shape's vertices past the targets don't keep their place: with 5 against 2,
            // vertices 2 to 4 end at the origin, and with empty targets all of them do.
            const NiPoint3 kExpected = uj < kCase.m_uiTargets
                                           ? NiPoint3(10.0f + static_cast<float>(uj), 3, 2)
                                           : NiPoint3(0, 0, 0);
            EXPECT_EQ(kRenderer.m_kDrawn[0][uj], kExpected) << uj;
        }
    }
}

// Normals are recomputed only when the flag is set and the shape has normals to write to.
// Otherwise they stay as they were, even if the morph turns the surface.
TEST_F(MorphControllerTest, TheNormalsFollowTheMorphWhenTheFlagAsksForIt) {
    // The square turned from the z = 0 plane into the x = 0 plane.
    const TargetSpec TURNED = {"Turned", NiPoint3(0, 0, 0), NiPoint3(0, 0, 0)};
    // The first triangle (0, 1, 2) has the edges (0, 1, 0) and (0, 1, 1), whose cross product is
    // (1, 0, 0). That is the normal expected with the flag set.
    const NiPoint3 akTurned[4] = {NiPoint3(0, 0, 0), NiPoint3(0, 1, 0), NiPoint3(0, 1, 1),
                                  NiPoint3(0, 0, 1)};
    struct Case {
        const char* m_pcLabel;
        std::uint16_t m_usFlags;
        bool m_bNormals;
        NiPoint3 m_kNormal;
        std::uint16_t m_usDirty;
    };
    const Case akCases[] = {
        {"flag set", NiGeomMorpherController::UPDATE_NORMALS_MASK, true, NiPoint3(1, 0, 0),
         NiGeometryData::VERTEX_MASK | NiGeometryData::NORMAL_MASK},
        {"flag clear", 0x0002, true, NiPoint3(0, 0, 1), NiGeometryData::VERTEX_MASK},
        {"flag set, no normals", NiGeomMorpherController::UPDATE_NORMALS_MASK, false,
         NiPoint3(0, 0, 0), NiGeometryData::VERTEX_MASK},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        MeshArrays kMesh = SquareArrays();
        if (!kCase.m_bNormals) {
            // Without this array the shape data has no normals. The flag must not create any, nor
            // mark them as changed.
            kMesh.m_kNormals.clear();
        }
        NiRefPtr<NiTriShape> spShape = new NiTriShape(MakeShapeData(kMesh, {0, 1, 2, 0, 2, 3}));
        NiRefPtr<NiMorphData> spData = MakeMorphData(false, 4, {TURNED});
        for (std::uint32_t uj = 0; uj < 4; uj++) {
            spData->GetTarget(0)->GetTargetVerts()[uj] = akTurned[uj];
        }
        NiGeomMorpherControllerPtr spController =
            Morpher(spData, spShape, {new NiFloatInterpolator(1.0f)});
        spController->SetMorphFlags(kCase.m_usFlags);
        spController->Update(1.0f);
        NiGeometryData* pkData = spShape->GetModelData();
        pkData->ClearRevisionID();
        VertexRecordingRenderer kRenderer;
        Draw(kRenderer, spShape);
        EXPECT_EQ(pkData->GetVertices()[2], NiPoint3(0, 1, 1));
        EXPECT_EQ(pkData->GetDirtyFlags(), kCase.m_usDirty);
        if (kCase.m_bNormals) {
            ExpectNear(pkData->GetNormals()[0], kCase.m_kNormal, 1e-4f);
        } else {
            EXPECT_EQ(pkData->GetNormals(), nullptr);
        }
    }
}

// The range runs from the earliest begin to the latest end of the interpolators present, and a
// manager-controlled morpher leaves its range as it is.
TEST_F(MorphControllerTest, TheKeyRangeSpansTheInterpolators) {
    struct Case {
        const char* m_pcLabel;
        std::vector<std::pair<float, float>> m_kRanges; // NONE: no interpolator
        bool m_bManaged;
        float m_fLo;
        float m_fHi;
    };
    // The calculation starts from the reversed range FLT_MAX to -FLT_MAX, which is what is left
    // when no slot is filled. For the ranges 1 to 3 and 0 to 2 the lower begin 0 and the higher
    // end 3 win, although they come from different interpolators.
    const Case akCases[] = {
        {"no interpolators", {{NONE, NONE}, {NONE, NONE}}, false, FLT_MAX, -FLT_MAX},
        {"two of three", {{1, 3}, {NONE, NONE}, {0, 2}}, false, 0, 3},
        {"one", {{NONE, NONE}, {-1, 0.5f}}, false, -1, 0.5f},
        {"manager-controlled keeps its range", {{1, 3}}, true, 5, 6},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        // There must be a target for each range, since the number of targets fixes the number of
        // slots. What the targets contain plays no part here.
        std::vector<TargetSpec> kTargets(kCase.m_kRanges.size(), LIFT);
        std::vector<NiRefPtr<ConstantTestInterpolator>> kInterps;
        NiGeomMorpherControllerPtr spController =
            Morpher(MakeMorphData(false, 1, kTargets), nullptr);
        for (std::size_t ui = 0; ui < kCase.m_kRanges.size(); ui++) {
            if (std::isnan(kCase.m_kRanges[ui].first)) {
                // The null is stored so that kInterps still lines up with the ranges; the loop at
                // the end steps over it.
                kInterps.emplace_back(nullptr);
                continue;
            }
            ConstantTestInterpolator* pkInterp = ConstantTestInterpolator::Float(0.0f);
            pkInterp->m_fBeginKey = kCase.m_kRanges[ui].first;
            pkInterp->m_fEndKey = kCase.m_kRanges[ui].second;
            kInterps.emplace_back(pkInterp);
            spController->SetInterpolator(pkInterp, static_cast<std::uint16_t>(ui));
        }
        spController->SetManagerControlled(kCase.m_bManaged);
        // A range no case would compute, so a range that was kept can be told from a new one.
        spController->SetLoKeyTime(5.0f);
        spController->SetHiKeyTime(6.0f);
        spController->ResetKeyTimeRange();
        EXPECT_EQ(spController->GetLoKeyTime(), kCase.m_fLo);
        EXPECT_EQ(spController->GetHiKeyTime(), kCase.m_fHi);

        // Every present interpolator gets keys at both ends of a range.
        spController->EnsureTimeRange(0.5f, 4.0f);
        for (const NiRefPtr<ConstantTestInterpolator>& spInterp : kInterps) {
            if (spInterp) {
                EXPECT_EQ(spInterp->m_kRangeEnds, (std::vector<float>{0.5f, 4.0f}));
            }
        }
    }
}

// A pose is a constant interpolator with the weight a target has right now. An index without a
// target gives a weight of 0, not a null pointer or an error.
TEST_F(MorphControllerTest, PosesHoldTheTargetsCurrentWeights) {
    NiRefPtr<NiMorphData> spData = MakeMorphData(false, 1, {BASE, LIFT});
    spData->GetTarget(1)->SetWeight(0.75f);
    NiGeomMorpherControllerPtr spController = Morpher(spData, nullptr);

    struct Case {
        std::uint16_t m_usIndex;
        float m_fWeight;
    };
    const Case akCases[] = {{0, 0.0f}, {1, 0.75f}, {2, 0.0f}, {0xFFFF, 0.0f}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_usIndex);
        NiInterpolatorPtr spPose = spController->MakePoseInterpolator(kCase.m_usIndex);
        ASSERT_NE(NiDynamicCast<NiFloatInterpolator>(spPose), nullptr);
        // The start value -1 is no weight used here, so a call that reports success without
        // writing would be caught.
        float fValue = -1.0f;
        EXPECT_TRUE(spPose->UpdateFloat(3.0f, nullptr, fValue));
        EXPECT_EQ(fValue, kCase.m_fWeight);

        // A keyed float interpolator takes the weight as its pose.
        NiRefPtr<NiFloatInterpolator> spKeyed = LinearWeights({0, 1}, {5, 6});
        spController->PoseFromTarget(spKeyed, kCase.m_usIndex);
        // The keys alone would give 5.5 at time 0.5. Reading the target's weight instead shows
        // that the pose replaces them. An index without a target poses the interpolator to 0; it
        // doesn't leave it unchanged.
        EXPECT_TRUE(spKeyed->UpdateFloat(0.5f, nullptr, fValue));
        EXPECT_EQ(fValue, kCase.m_fWeight);
    }
    // Any other interpolator is left alone.
    NiRefPtr<ConstantTestInterpolator> spOther = ConstantTestInterpolator::Float(4.0f);
    spController->PoseFromTarget(spOther, 1);
    spController->PoseFromTarget(nullptr, 1);
    // Target 1 has weight 0.75, so a value still at 4 means the interpolator wasn't touched.
    EXPECT_EQ(spOther->m_fFloat, 4.0f);
}

// Starts each case with two equal controllers, changes one and compares them. Equality goes by
// content: separate but equal data and interpolators count as the same.
TEST_F(MorphControllerTest, EqualityComparesTheTimingTheDataAndEveryInterpolator) {
    NiRefPtr<NiMorphData> spData = MakeMorphData(true, 2, {BASE, LIFT});
    struct Case {
        const char* m_pcLabel;
        // The lambdas in the table capture nothing, which is what lets them convert to plain
        // function pointers.
        void (*m_pfnChange)(NiGeomMorpherController& kController);
        bool m_bEqual;
    };
    const Case akCases[] = {
        {"unchanged", [](NiGeomMorpherController&) {}, true},
        {"equal data of its own",
         [](NiGeomMorpherController& kController) {
             // Setting new data empties the slots, and the slot may hold the last reference to the
             // interpolator. Without this pointer it would be destroyed before it could be put
             // back.
             NiRefPtr<NiFloatInterpolator> spKeep =
                 NiDynamicCast<NiFloatInterpolator>(kController.GetInterpolator(1));
             kController.SetMorphData(MakeMorphData(true, 2, {BASE, LIFT}));
             kController.SetInterpolator(spKeep, 1);
         },
         true},
        {"other data",
         [](NiGeomMorpherController& kController) {
             kController.SetMorphData(MakeMorphData(true, 2, {BASE, PUSH}));
             // An equal interpolator goes back into the emptied slot, so that the data is the one
             // difference left in this case.
             kController.SetInterpolator(new NiFloatInterpolator(0.5f), 1);
         },
         false},
        {"no data", [](NiGeomMorpherController& kController) { kController.SetMorphData(nullptr); },
         false},
        {"an interpolator missing",
         [](NiGeomMorpherController& kController) { kController.SetInterpolator(nullptr, 1); },
         false},
        {"an interpolator more",
         [](NiGeomMorpherController& kController) {
             kController.SetInterpolator(new NiFloatInterpolator(0.5f), 0);
         },
         false},
        {"another weight",
         [](NiGeomMorpherController& kController) {
             kController.SetInterpolator(new NiFloatInterpolator(0.25f), 1);
         },
         false},
        {"another frequency",
         [](NiGeomMorpherController& kController) { kController.SetFrequency(2.0f); }, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        NiGeomMorpherControllerPtr spA =
            Morpher(spData, nullptr, {nullptr, new NiFloatInterpolator(0.5f)});
        NiGeomMorpherControllerPtr spB =
            Morpher(spData, nullptr, {nullptr, new NiFloatInterpolator(0.5f)});
        kCase.m_pfnChange(*spB);
        EXPECT_EQ(spA->IsEqual(spB), kCase.m_bEqual);
        // Compared in both directions, because an interpolator present on one side only could be
        // missed if the comparison looked just at the caller's own slots.
        EXPECT_EQ(spB->IsEqual(spA), kCase.m_bEqual);
    }
    NiGeomMorpherControllerPtr spBare = new NiGeomMorpherController;
    EXPECT_TRUE(spBare->IsEqual(NiGeomMorpherControllerPtr(new NiGeomMorpherController)));
    EXPECT_FALSE(spBare->IsEqual(nullptr));
    NiRefPtr<NiTriShape> spShape = Row(2);
    EXPECT_FALSE(spBare->IsEqual(spShape));

    // The debug lines are the interpolator controller's, ending with its flag.
    NiDebugStringArray kStrings;
    spBare->GetDebugStrings(kStrings);
    // This has to stop the test when the list is empty, since the next line takes the last entry
    // by GetSize() - 1.
    ASSERT_GT(kStrings.GetSize(), 0u);
    EXPECT_STREQ(kStrings.GetAt(kStrings.GetSize() - 1), "IsManagerControlled = false");
}

// Cloning a scene copies the controller and its interpolators and points the copy at the cloned
// shape, while the morph data stays shared. Because the weights live in that data, original and
// clone write to the same ones when they are drawn.
TEST_F(MorphControllerTest, AClonedSceneSharesTheDataAndClonesTheInterpolators) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiTriShape> spShape = Row(3);
    spRoot->AttachChild(spShape);
    NiRefPtr<NiMorphData> spData = MakeMorphData(true, 3, {BASE, LIFT, PUSH});
    NiGeomMorpherControllerPtr spController =
        Morpher(spData, spShape, {nullptr, LinearWeights({0, 2}, {0, 1})});
    spController->SetMorphFlags(NiGeomMorpherController::UPDATE_NORMALS_MASK);
    spController->SetForceEachFrame(true);

    NiRefPtr<NiNode> spCloneRoot = NiDynamicCast<NiNode>(spRoot->Clone());
    ASSERT_NE(spCloneRoot, nullptr);
    NiTriShape* pkCloneShape = NiDynamicCast<NiTriShape>(spCloneRoot->GetAt(0));
    ASSERT_NE(pkCloneShape, nullptr);
    auto* pkClone = NiDynamicCast<NiGeomMorpherController>(pkCloneShape->GetControllers());
    ASSERT_NE(pkClone, nullptr);
    EXPECT_EQ(pkClone->GetTarget(), pkCloneShape);
    EXPECT_EQ(pkClone->GetMorphData(), spData);
    EXPECT_EQ(pkClone->GetMorphFlags(), NiGeomMorpherController::UPDATE_NORMALS_MASK);
    EXPECT_TRUE(pkClone->GetForceEachFrame());
    ASSERT_NE(pkClone->GetInterpolator(1), nullptr);
    // A different object with the same content: changing the keys on one side doesn't reach the
    // other.
    EXPECT_NE(pkClone->GetInterpolator(1), spController->GetInterpolator(1));
    EXPECT_TRUE(pkClone->GetInterpolator(1)->IsEqual(spController->GetInterpolator(1)));
    EXPECT_EQ(pkClone->GetInterpolator(0), nullptr);
    EXPECT_EQ(pkClone->GetInterpolator(2), nullptr);
    // The two have different shapes as targets and still compare equal; the check at the end of
    // this test shows that having a target at all does matter.
    EXPECT_TRUE(pkClone->IsEqual(spController));

    // The clone morphs its own shape (whose model data the original shares).
    spCloneRoot->Update(1.0f);
    // The time went through the cloned root alone, so the original isn't due.
    EXPECT_FALSE(spController->IsDirty());
    VertexRecordingRenderer kRenderer;
    Draw(kRenderer, pkCloneShape);
    // At time 1 the keys give a weight of 0.5, so vertex 2 is (2, 0, 0) + 0.5 * (0, 1, 0). PUSH
    // has no interpolator and its weight is 0.
    EXPECT_EQ(kRenderer.m_kDrawn[0][2], NiPoint3(2, 0.5f, 0));

    // A controller cloned alone drives nothing and leaves every bound alone.
    const NiBound kFar(NiPoint3(9, 9, 9), 1.0f);
    spShape->GetModelData()->SetBound(kFar);
    NiRefPtr<NiObject> spAlone = spController->Clone();
    // The cast from the smart pointer to a plain NiObject pointer is spelled out for NiDynamicCast
    // to work on.
    auto* pkAlone = NiDynamicCast<NiGeomMorpherController>(static_cast<NiObject*>(spAlone));
    ASSERT_NE(pkAlone, nullptr);
    EXPECT_EQ(pkAlone->GetTarget(), nullptr);
    EXPECT_EQ(spShape->GetModelData()->GetBound(), kFar);
    EXPECT_EQ(pkAlone->GetInterpolatorCount(), 3);
    EXPECT_FALSE(pkAlone->IsEqual(spController)) << "one has a target, the other not";
}

// ---- files ----

// The fixtures' shape and morph data: a row of four vertices; relative targets "Base" (the
// row) and "Lift" (0, 1, 0), whose weight runs 0 to 1 over times 0 to 2.

// WriteRowData
//   Object uiIndex: triangle data of the row of four.
void WriteRowData(SceneFile& kFile, std::size_t uiIndex) {
    if (kFile.GetVersion() < NiStreamVersion(5, 0, 0, 1)) {
        kFile.BeginObject(uiIndex);
    }
    GeometryFields kFields;
    // Only vertices are filled in. The missing normals are what the loading test relies on when it
    // finds none after a morph with the normals flag set.
    kFields.m_kVertices = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    AppendTriShapeData(kFile.Bytes(), kFile.GetVersion(), kFields, {0, 1, 2, 1, 2, 3});
}

// WriteRowMorphData
//   Object uiIndex: the two targets, in the keyed form before 10.1.0.104 (the lift keys with
//   the target) and the named form from it.
void WriteRowMorphData(SceneFile& kFile, std::size_t uiIndex) {
    AppendRowMorphData(kFile.BeginObject(uiIndex).Bytes(),
                       kFile.GetVersion() >= NiStreamVersion(10, 1, 0, 104));
}

// What a morph file holds besides the shape and the data.
struct MorphFileSpec {
    std::uint16_t m_usWord = 0x0008;                      // the controller word as stored
    std::uint16_t m_usMorphFlags = 0x0001;                // the field, from 10.0.1.2
    std::uint8_t m_ucManaged = 0;                         // the byte of 10.1.0.104 to 10.1.0.108
    // Entry i belongs to target i: the base has no interpolator and the lift uses object 5.
    std::vector<std::uint32_t> m_kLinks = {NULL_LINK, 5}; // from 10.1.0.104
    std::uint32_t m_uiDataLink = 3;
};

// MorphFile
//   A scene of uiVersion: shape "Face" (0) driven by the morph controller (1) over its data
//   (2) and the morph data (3), key range 0 to 2; from 10.1.0.104 float data (4) and a float
//   interpolator over it (5) follow.
SceneFile MorphFile(std::uint32_t uiVersion, const MorphFileSpec& kSpec = {}) {
    // One decision drives three things that have to agree: the classes declared, the link list in
    // the controller and the bodies of objects 4 and 5. If one were missing the file would no
    // longer match its own header.
    const bool bLinks = uiVersion >= NiStreamVersion(10, 1, 0, 104);
    std::vector<std::string> kClasses = {"NiTriShape", "NiGeomMorpherController", "NiTriShapeData",
                                         "NiMorphData"};
    if (bLinks) {
        kClasses.insert(kClasses.end(), {"NiFloatData", "NiFloatInterpolator"});
    }
    SceneFile kFile(uiVersion, kClasses);
    // The 1 links the shape to its controller, object 1; the 2 written next links it to its data,
    // object 2. The controller names the shape, object 0, as its target, so the link runs both
    // ways.
    kFile.BeginObjectNET(0, "Face", 1).AVObject({});
    kFile.Bytes().U32(2).U32(NULL_LINK);
    if (uiVersion >= NiStreamVersion(5, 0, 0, 21)) {
        kFile.Bytes().U8(0);
    }
    kFile.BeginObject(1);
    WriteTimeControllerFields(kFile, NULL_LINK, kSpec.m_usWord, 0.0f, 2.0f, 0);
    if (uiVersion >= NiStreamVersion(10, 1, 0, 104) &&
        uiVersion <= NiStreamVersion(10, 1, 0, 108)) {
        kFile.Bytes().U8(kSpec.m_ucManaged);
    }
    if (uiVersion >= NiStreamVersion(10, 0, 1, 2)) {
        kFile.Bytes().U16(kSpec.m_usMorphFlags);
    }
    kFile.Bytes().U32(kSpec.m_uiDataLink).U8(0);
    if (bLinks) {
        kFile.Links(kSpec.m_kLinks);
    }
    WriteRowData(kFile, 2);
    WriteRowMorphData(kFile, 3);
    if (bLinks) {
        // Two linear keys, (0, 0) and (2, 1), so the lift's weight is half the time. Object 5
        // below refers to them by index 4.
        kFile.BeginObject(4).Bytes().U32(2).U32(K::LINKEY).Float(0).Float(0).Float(2).Float(1);
        kFile.BeginObject(5).Bytes().Float(0.0f).U32(4);
    }
    return kFile;
}

std::vector<std::uint8_t> Bytes(SceneFile& kFile) {
    const ByteBuilder& kBuilt = kFile.Finish();
    // The bytes are copied out of the builder so that they stay valid independently of kFile and
    // can be loaded several times.
    return std::vector<std::uint8_t>(kBuilt.Data(), kBuilt.Data() + kBuilt.Size());
}

// LoadedMorpher
//   The shape and morph controller of a loaded morph file; null when they are not there.
NiGeomMorpherController* LoadedMorpher(NiObjectStream& kStream, NiTriShape*& pkShape) {
    // pkShape is set in every case, to null if object 0 isn't a shape, and the result is then null
    // too. Both are plain pointers that hold no reference, so the callers keep kStream alive while
    // they use them.
    pkShape = NiDynamicCast<NiTriShape>(kStream.GetObjectAt(0));
    return pkShape ? NiDynamicCast<NiGeomMorpherController>(pkShape->GetControllers()) : nullptr;
}

// Loads the same scene in each stored form and expects the same behaviour, whichever way the flags
// and the interpolators were stored. The versions sit on either side of the points where the
// layout changes.
TEST_F(MorphControllerTest, FilesOfEachFormMorphTheirShape) {
    struct Case {
        std::uint32_t m_uiVersion;
        std::uint16_t m_usWord;
        bool m_bVolatile; // older files flag the data of vertex controllers as changing
    };
    // Below 10.0.1.2 the morph flags are bits 5 to 10 of the stored word: 0x0028 is active
    // with the normals bit.
    const Case akCases[] = {
        {NiStreamVersion(4, 2, 2, 0), 0x0028, true},
        {NiStreamVersion(10, 0, 1, 0), 0x0028, true},
        {NiStreamVersion(10, 0, 1, 1), 0x0028, true},
        {NiStreamVersion(10, 0, 1, 2), 0x0008, true},
        {NiStreamVersion(10, 1, 0, 103), 0x0008, false},
        {NiStreamVersion(10, 1, 0, 104), 0x0008, false},
        {NiStreamVersion(10, 1, 0, 106), 0x0008, false},
        {NiStreamVersion(20, 0, 0, 4), 0x0008, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_uiVersion);
        MorphFileSpec kSpec;
        kSpec.m_usWord = kCase.m_usWord;
        SceneFile kFile = MorphFile(kCase.m_uiVersion, kSpec);
        const std::vector<std::uint8_t> kBytes = Bytes(kFile);
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
        NiTriShape* pkShape = nullptr;
        NiGeomMorpherController* pkController = LoadedMorpher(kStream, pkShape);
        ASSERT_NE(pkController, nullptr);
        EXPECT_EQ(pkController->GetTarget(), pkShape);
        EXPECT_EQ(pkController->GetMorphFlags(), NiGeomMorpherController::UPDATE_NORMALS_MASK);
        EXPECT_EQ(pkController->GetFlags(), 0x0008) << "the word keeps the time controller's bits";
        EXPECT_FALSE(pkController->GetManagerControlled());
        EXPECT_FALSE(pkController->GetForceEachFrame());
        ASSERT_NE(pkController->GetMorphData(), nullptr);
        EXPECT_EQ(pkController->GetInterpolatorCount(), 2);
        EXPECT_EQ(pkController->GetInterpolator(0), nullptr);
        auto* pkLift = NiDynamicCast<NiFloatInterpolator>(pkController->GetInterpolator(1));
        ASSERT_NE(pkLift, nullptr);
        if (kCase.m_uiVersion < NiStreamVersion(10, 1, 0, 104)) {
            // In the older form the interpolator is stored with the target, and the controller's
            // slot refers to that same object instead of a copy. This form has no names either:
            // the second target is found as "MT 1".
            EXPECT_EQ(pkLift, pkController->GetMorphData()->GetTarget(1)->GetInterpolator());
            EXPECT_EQ(pkController->FindInterpolatorIndex("MT 1"), 1);
        } else {
            EXPECT_EQ(pkController->FindInterpolatorIndex("Lift"), 1);
        }
        EXPECT_EQ(pkShape->GetModelData()->GetConsistency() == NiGeometryData::VOLATILE,
                  kCase.m_bVolatile);

        pkShape->Update(1.0f);
        VertexRecordingRenderer kRenderer;
        Draw(kRenderer, pkShape);
        ASSERT_EQ(kRenderer.m_kDrawn.size(), 1u);
        // At time 1 the lift's weight is 0.5, and vertex 3 of the row moves from (3, 0, 0) to (3,
        // 0.5, 0).
        ExpectNear(kRenderer.m_kDrawn[0][3], NiPoint3(3, 0.5f, 0));
        // The data came without normals: there are none to recompute.
        EXPECT_EQ(pkShape->GetModelData()->GetNormals(), nullptr);
        ExpectEveryCutFails(kBytes);
    }
}

TEST_F(MorphControllerTest, TheManagerControlledFlagComesFromTheByteOrTheWord) {
    struct Case {
        std::uint32_t m_uiVersion;
        std::uint16_t m_usWord;
        std::uint8_t m_ucByte;
        bool m_bManaged;
    };
    const Case akCases[] = {
        {NiStreamVersion(10, 1, 0, 104), 0x0008, 1, true},
        {NiStreamVersion(10, 1, 0, 106), 0x0028, 0, false},
        {NiStreamVersion(10, 1, 0, 110), 0x0028, 0, true},
        {NiStreamVersion(10, 1, 0, 110), 0x0008, 0, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_uiVersion);
        MorphFileSpec kSpec;
        kSpec.m_usWord = kCase.m_usWord;
        kSpec.m_ucManaged = kCase.m_ucByte;
        SceneFile kFile = MorphFile(kCase.m_uiVersion, kSpec);
        NiObjectStream kStream;
        ASSERT_TRUE(kFile.Load(kStream)) << kStream.GetErrorText();
        NiTriShape* pkShape = nullptr;
        NiGeomMorpherController* pkController = LoadedMorpher(kStream, pkShape);
        ASSERT_NE(pkController, nullptr);
        EXPECT_EQ(pkController->GetManagerControlled(), kCase.m_bManaged);
        // The morph flags come from their own field here, so bit 5 of the word, set or clear, has
        // no effect on them.
        EXPECT_EQ(pkController->GetMorphFlags(), NiGeomMorpherController::UPDATE_NORMALS_MASK);
    }
}

TEST_F(MorphControllerTest, OldFilesTakeTheMorphFlagsFromBitsFiveToTenOfTheWord) {
    struct Case {
        std::uint16_t m_usWord;
        std::uint16_t m_usMorphFlags;
    };
    // The flags are the word shifted right by 5 and cut to six bits. 0x0048 gives 2 and 0x07E8
    // gives 0x3F; 0x0808 gives 0x40, which the cut reduces to 0.
    const Case akCases[] = {
        {0x0008, 0x0000}, {0x0028, 0x0001}, {0x0048, 0x0002},
        {0x07E8, 0x003F}, {0x0808, 0x0000}, // bit 11 is not a morph flag
        {0xFFFF, 0x003F},
    };
    for (std::uint32_t uiVersion : {NiStreamVersion(4, 2, 2, 0), NiStreamVersion(10, 0, 1, 1)}) {
        for (const Case& kCase : akCases) {
            SCOPED_TRACE(std::to_string(uiVersion) + " word " + std::to_string(kCase.m_usWord));
            MorphFileSpec kSpec;
            kSpec.m_usWord = kCase.m_usWord;
            SceneFile kFile = MorphFile(uiVersion, kSpec);
            NiObjectStream kStream;
            ASSERT_TRUE(kFile.Load(kStream)) << kStream.GetErrorText();
            NiTriShape* pkShape = nullptr;
            NiGeomMorpherController* pkController = LoadedMorpher(kStream, pkShape);
            ASSERT_NE(pkController, nullptr);
            EXPECT_EQ(pkController->GetMorphFlags(), kCase.m_usMorphFlags);
        }
    }
    // From 10.0.1.2 the word's upper bits are not looked at.
    MorphFileSpec kSpec;
    // Read the old way this word would give 0x3F, so the 0x0002 expected below can only come from
    // the field.
    kSpec.m_usWord = 0x07E8;
    kSpec.m_usMorphFlags = 0x0002;
    SceneFile kFile = MorphFile(NiStreamVersion(10, 0, 1, 2), kSpec);
    NiObjectStream kStream;
    ASSERT_TRUE(kFile.Load(kStream)) << kStream.GetErrorText();
    NiTriShape* pkShape = nullptr;
    NiGeomMorpherController* pkController = LoadedMorpher(kStream, pkShape);
    ASSERT_NE(pkController, nullptr);
    EXPECT_EQ(pkController->GetMorphFlags(), 0x0002);
}

// The number of links in a file needn't match the number of targets, and the slots follow the
// targets. All links are still consumed, because the reader would otherwise lose its place in the
// queue.
TEST_F(MorphControllerTest, TheInterpolatorLinkListIsReadWhole) {
    struct Case {
        const char* m_pcLabel;
        std::vector<std::uint32_t> m_kLinks;
        bool m_bLoads;
        bool m_bLift; // target 1 has the float interpolator
    };
    const Case akCases[] = {
        {"one link per target", {NULL_LINK, 5}, true, true},
        {"shorter: the rest stay empty", {NULL_LINK}, true, false},
        {"none", {}, true, false},
        // The links past the targets are taken and dropped, whatever they name.
        {"longer", {NULL_LINK, 5, 5, 2, NULL_LINK}, true, true},
        {"a link to data where an interpolator belongs", {2, 5}, false, false},
        {"a link past the objects", {NULL_LINK, 9}, false, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        MorphFileSpec kSpec;
        kSpec.m_kLinks = kCase.m_kLinks;
        SceneFile kFile = MorphFile(NiStreamVersion(20, 0, 0, 4), kSpec);
        const std::vector<std::uint8_t> kBytes = Bytes(kFile);
        NiObjectStream kStream;
        ASSERT_EQ(LoadFromBytes(kStream, kBytes), kCase.m_bLoads) << kStream.GetErrorText();
        if (!kCase.m_bLoads) {
            continue;
        }
        EXPECT_EQ(kStream.GetErrorCode(), NiObjectStream::ERROR_NONE);
        NiTriShape* pkShape = nullptr;
        NiGeomMorpherController* pkController = LoadedMorpher(kStream, pkShape);
        ASSERT_NE(pkController, nullptr);
        EXPECT_EQ(pkController->GetInterpolatorCount(), 2);
        EXPECT_EQ(pkController->GetInterpolator(0), nullptr);
        EXPECT_EQ(pkController->GetInterpolator(1) != nullptr, kCase.m_bLift);
        // Saved again it holds one link per target.
        NiRefPtr<NiObject> spAgain = RoundTrip(pkShape);
        ASSERT_NE(spAgain, nullptr);
        EXPECT_TRUE(spAgain->IsEqual(pkShape));
        ExpectEveryCutFails(kBytes);
    }

    // A count the file cannot hold fails before anything is queued.
    for (std::uint32_t uiCount : {1000u, 0x40000000u, 0xFFFFFFFFu}) {
        SceneFile kFile(NiStreamVersion(20, 0, 0, 4), {"NiGeomMorpherController"});
        kFile.BeginObject(0);
        WriteTimeControllerFields(kFile, NULL_LINK, 0x0008, 0.0f, 2.0f, NULL_LINK);
        kFile.Bytes().U16(0).U32(NULL_LINK).U8(0).U32(uiCount).U32(NULL_LINK);
        NiObjectStream kStream;
        EXPECT_FALSE(kFile.Load(kStream)) << uiCount;
    }
    // Morph data must be morph data.
    MorphFileSpec kSpec;
    // Object 2 exists but is the triangle data. The load has to fail instead of giving a
    // controller without morph data.
    kSpec.m_uiDataLink = 2;
    SceneFile kWrong = MorphFile(NiStreamVersion(20, 0, 0, 4), kSpec);
    NiObjectStream kStream;
    EXPECT_FALSE(kWrong.Load(kStream));
}

// A stream that reads one controller's fields as a file of any version holds them (also
// versions whole files can no longer have) and then links them against a table of objects.
class LinkingStream : public SingleObjectStream {
public:
    using SingleObjectStream::SingleObjectStream;

    // Link
    //   pkObject's ResolveLinks with kTable as the file's objects; true when nothing failed
    //   and it took exactly the link ids and counts its load queued.
    bool Link(NiObject* pkObject, const std::vector<NiObject*>& kTable) {
        for (NiObject* pkEntry : kTable) {
            // The entries are added in order, so an id in the bytes is the position in kTable,
            // provided the stream had no objects before.
            m_kObjects.Add(pkEntry);
        }
        pkObject->ResolveLinks(*this);
        // Leftover ids or counts mean that loading and linking disagree about what was queued. In
        // a whole file the next object would then pick up this one's links.
        return !HasReadFailed() && m_uiLinkIDIndex == m_kLinkIDs.GetSize() &&
               m_uiLinkIDCountIndex == m_kLinkIDCounts.GetSize();
    }
};

TEST_F(MorphControllerTest, TheOldestFormsGainTheForceByteAndTheKeyRangeCheck) {
    struct Case {
        std::uint32_t m_uiVersion;
        bool m_bForceByte;
        bool m_bEnsuresRange;
    };
    const Case akCases[] = {
        {NiStreamVersion(4, 0, 0, 1), false, true}, {NiStreamVersion(4, 0, 0, 2), true, true},
        {NiStreamVersion(4, 1, 0, 12), true, true}, {NiStreamVersion(4, 1, 0, 13), true, false},
        {NiStreamVersion(4, 2, 1, 0), true, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_uiVersion);
        // The time controller's part (key range 1 to 3, normals bit in the word), the morph
        // data link and, where stored, a force byte of 1.
        ByteBuilder kBytes;
        // The last number is the target's id, 1, and the next line writes the morph data's id, 0.
        // They match the order of the table given to Link below: first the data, then the shape.
        kBytes.U32(NULL_LINK).U16(0x0028).Float(1).Float(0).Float(1).Float(3).U32(1);
        kBytes.U32(0);
        if (kCase.m_bForceByte) {
            kBytes.U8(1);
        }
        NiRefPtr<NiMorphData> spData = MakeMorphData(true, 2, {BASE, LIFT});
        NiRefPtr<ConstantTestInterpolator> spLift = ConstantTestInterpolator::Float(0.5f);
        // The interpolator sits on the target and not on the controller. Linking has to find it
        // there and put it into slot 1, because this form has no link list.
        spData->GetTarget(1)->SetInterpolator(spLift);
        NiRefPtr<NiTriShape> spShape = Row(2);

        LinkingStream kStream(kCase.m_uiVersion);
        NiGeomMorpherControllerPtr spController = new NiGeomMorpherController;
        ASSERT_TRUE(kStream.Load(spController, kBytes));
        ASSERT_TRUE(kStream.Link(spController, {spData, spShape}));
        EXPECT_EQ(spController->GetForceEachFrame(), kCase.m_bForceByte);
        EXPECT_EQ(spController->GetMorphFlags(), NiGeomMorpherController::UPDATE_NORMALS_MASK);
        EXPECT_EQ(spController->GetMorphData(), spData);
        EXPECT_EQ(spController->GetInterpolator(1), spLift);
        // The ends are those of the key range in the bytes, 1 to 3.
        const std::vector<float> kEnds =
            kCase.m_bEnsuresRange ? std::vector<float>{1.0f, 3.0f} : std::vector<float>{};
        EXPECT_EQ(spLift->m_kRangeEnds, kEnds);
        // The target was linked before the data: the morph bound covers both targets, the
        // base from (0, 0, 0) to (1, 0, 0) and the lift at (0, 1, 0).
        EXPECT_EQ(spController->GetTarget(), spShape);
        // The base's sphere has centre (0.5, 0, 0) and radius 0.5, and the lift is a point
        // sqrt(0.25 + 1) away from that centre. The smallest sphere around both has half of
        // distance plus radius, about 0.81.
        EXPECT_NEAR(spShape->GetModelData()->GetBound().GetRadius(),
                    (std::sqrt(1.25f) + 0.5f) / 2.0f, 1e-5f);

        // The force byte, where stored, is needed.
        if (kCase.m_bForceByte) {
            const std::vector<std::uint8_t> kAll = BytesOf(kBytes);
            ByteBuilder kCut;
            // The force byte is the last one written, so dropping one byte removes exactly that
            // field.
            kCut.Bytes(kAll.data(), kAll.size() - 1);
            SingleObjectStream kShort(kCase.m_uiVersion);
            NiGeomMorpherControllerPtr spShort = new NiGeomMorpherController;
            EXPECT_FALSE(kShort.Load(spShort, kCut));
        }
    }
}

// Saves two shapes whose controllers share morph data, one timed on its own and one under a
// manager, and loads them again. The saved bytes, the sharing and the morphing must all come back.
TEST_F(MorphControllerTest, ASceneRoundTripsAtTheWriteVersion) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("Root");
    NiRefPtr<NiTriShape> spFace = Row(4);
    spFace->SetName("Face");
    NiRefPtr<NiTriShape> spMask = Row(4);
    spMask->SetName("Mask");
    spRoot->AttachChild(spFace);
    spRoot->AttachChild(spMask);
    NiRefPtr<NiMorphData> spData = MakeMorphData(true, 4, {BASE, LIFT, PUSH});
    NiGeomMorpherControllerPtr spController =
        Morpher(spData, spFace, {nullptr, LinearWeights({0, 2}, {0, 1}), nullptr});
    spController->SetMorphFlags(NiGeomMorpherController::UPDATE_NORMALS_MASK);
    spController->SetForceEachFrame(true);
    spController->SetCycleType(NiTimeController::LOOP);
    // A manager-controlled slot holds a blend, so the test needs one to show that the class of the
    // interpolator is kept in the file.
    NiGeomMorpherControllerPtr spManaged =
        Morpher(spData, spMask, {nullptr, new NiBlendFloatInterpolator(true, 0.0f, 2)});
    spManaged->SetManagerControlled(true);

    const std::vector<std::uint8_t> kBytes = SaveToBytes(spRoot);
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
    NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    ASSERT_NE(pkRoot, nullptr);
    EXPECT_TRUE(pkRoot->IsEqual(spRoot));
    auto* pkFace = NiDynamicCast<NiTriShape>(pkRoot->FindObjectByName("Face"));
    ASSERT_NE(pkFace, nullptr);
    auto* pkLoaded = NiDynamicCast<NiGeomMorpherController>(pkFace->GetControllers());
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->IsEqual(spController));
    EXPECT_EQ(pkLoaded->GetMorphFlags(), NiGeomMorpherController::UPDATE_NORMALS_MASK);
    EXPECT_TRUE(pkLoaded->GetForceEachFrame());
    EXPECT_EQ(pkLoaded->GetInterpolatorCount(), 3);
    // The empty last slot still counts: the number of slots comes from the three targets, and the
    // null link in the file leaves this one empty.
    EXPECT_EQ(pkLoaded->GetInterpolator(2), nullptr);
    auto* pkMask = NiDynamicCast<NiTriShape>(pkRoot->FindObjectByName("Mask"));
    ASSERT_NE(pkMask, nullptr);
    auto* pkLoadedManaged = NiDynamicCast<NiGeomMorpherController>(pkMask->GetControllers());
    ASSERT_NE(pkLoadedManaged, nullptr);
    EXPECT_TRUE(pkLoadedManaged->GetManagerControlled());
    EXPECT_NE(NiDynamicCast<NiBlendFloatInterpolator>(pkLoadedManaged->GetInterpolator(1)),
              nullptr);
    // Both controllers share one morph data object again.
    EXPECT_EQ(pkLoaded->GetMorphData(), pkLoadedManaged->GetMorphData());
    // Saving the loaded scene must give the same bytes, which would also show a field that is
    // stored but not compared by IsEqual.
    EXPECT_EQ(SaveToBytes(pkRoot), kBytes);

    // The loaded controller morphs as the saved one does.
    pkRoot->Update(1.0f);
    VertexRecordingRenderer kRenderer;
    // Only the face is drawn. The mask's controller shares the morph data, and drawing it too
    // would write its own weights over the ones checked here.
    Draw(kRenderer, pkFace);
    ExpectNear(kRenderer.m_kDrawn[0][2], NiPoint3(2, 0.5f, 0));
    ExpectEveryCutFails(kBytes);
}

} // namespace
