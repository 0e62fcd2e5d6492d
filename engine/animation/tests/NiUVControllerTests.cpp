/*
 * Checks how a UV controller turns keyed offsets and tilings into changed texture coordinates on a
 * shape. The drawing tests build a square, attach a controller, call Update to make a change
 * pending, and then draw the shape, which is the step that rewrites the coordinates. The change is
 * relative: the UV data remembers the values last applied, so controllers that share data also
 * share that state. Order therefore matters: a new target resets the applied values, so tests seed
 * them after the target is set. The later tests cover cloning, equality and the byte stream form.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/animation/NiUVController.h"
#include "engine/animation/NiUVData.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/animation/tests/LegacyControllerTestSupport.h"
#include "engine/core/geometry/tests/GeometryTestSupport.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiNode.h"
#include "testkit/ByteBuilder.h"

namespace {

using UVControllerTest = AnimationTest;

// Indexes of the four key arrays, also used for applied values and last-index caches. Offsets sit
// below 2 and tilings from 2 up; the checks written as ui < 2 rely on that split to pick the
// default 0 or 1.
enum Array : std::uint32_t { U_OFFSET = 0, V_OFFSET = 1, U_TILING = 2, V_TILING = 3 };

// Square
//   A unit square shape whose set 0 holds (0,0), (1,0), (1,1), (0,1) and set 1 twice that.
NiRefPtr<NiTriShape> Square() {
    // Two triangles share the diagonal from vertex 0 to vertex 2, so four vertices are enough. The
    // tests read vertices 1 and 2, which differ in V only.
    return new NiTriShape(MakeShapeData(SquareArrays(), {0, 1, 2, 0, 2, 3}));
}

// Coordinate
//   Coordinate uiVertex of set uiSet of a shape.
NiPoint2 Coordinate(NiTriShape* pkShape, std::uint32_t uiSet, std::uint32_t uiVertex) {
    // Nothing checks the indexes here, so callers must stay within the shape's two sets and four
    // vertices.
    return pkShape->GetModelData()->GetTextureSet(uiSet)[uiVertex];
}

// ConstantData
//   UV data whose arrays each hold one key at time 0 with the given value; a NaN leaves the
//   array empty.
NiRefPtr<NiUVData> ConstantData(float fU, float fV, float fSU, float fSV) {
    NiRefPtr<NiUVData> spData = new NiUVData;
    const float afValues[4] = {fU, fV, fSU, fSV};
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        // Zero is a valid key value, so it cannot mean "no keys". NaN can, but it needs isnan
        // because it compares unequal even to itself.
        if (!std::isnan(afValues[ui])) {
            spData->ReplaceKeys(ui, MakeLinearFloatKeys({0.0f}, {afValues[ui]}), 1,
                                NiKeyLibrary::LINKEY);
        }
    }
    return spData;
}

// Controller
//   A UV controller of pkData driving pkTarget.
NiUVControllerPtr Controller(NiUVData* pkData, NiObjectNET* pkTarget) {
    // The data goes in before the target because SetTarget resets the applied values of the data
    // the controller holds. Tests that want other applied values must set them after this helper
    // returns.
    NiUVControllerPtr spController = new NiUVController;
    spController->SetUVData(pkData);
    spController->SetTarget(pkTarget);
    return spController;
}

// Draw
//   The shape drawn once in a frame of kRenderer.
void Draw(CoordinateRecordingRenderer& kRenderer, NiTriShape* pkShape) {
    // A fatal assertion leaves only this helper, not the test that called it, so the caller's own
    // checks still run after a failed frame.
    ASSERT_TRUE(kRenderer.BeginTestFrame());
    pkShape->RenderImmediate(&kRenderer);
    ASSERT_TRUE(kRenderer.EndUsingRenderTargetGroup());
    ASSERT_TRUE(kRenderer.EndFrame());
    ASSERT_TRUE(kRenderer.DisplayFrame());
}

// The tolerance absorbs float rounding from the scale and shift. Both axes are non-fatal checks,
// so a failure on x still reports y.
void ExpectNear(const NiPoint2& kActual, const NiPoint2& kExpected) {
    EXPECT_NEAR(kActual.x, kExpected.x, 1e-6f);
    EXPECT_NEAR(kActual.y, kExpected.y, 1e-6f);
}

const float NONE = std::numeric_limits<float>::quiet_NaN();

// Fixes the starting state that later tests build on: set 0, no data, nothing pending.
TEST_F(UVControllerTest, ANewControllerHasNoDataAndAcceptsOnlyGeometry) {
    NiUVControllerPtr spController = new NiUVController;
    EXPECT_EQ(spController->GetTextureSet(), 0);
    EXPECT_EQ(spController->GetUVData(), nullptr);
    EXPECT_FALSE(spController->IsUpdatePending());
    // The loop also asks for index 4, one past V_TILING, and expects 0 there too.
    for (std::uint32_t ui = 0; ui < 5; ui++) {
        EXPECT_EQ(spController->GetLastIndex(ui), 0u);
    }
    NiRefPtr<NiNode> spNode = new NiNode;
    NiRefPtr<NiTriShape> spShape = Square();
    EXPECT_TRUE(spController->TargetIsRequiredType(spShape));
    EXPECT_FALSE(spController->TargetIsRequiredType(spNode));
    // A null target is refused as well, not only an object of the wrong class.
    EXPECT_FALSE(spController->TargetIsRequiredType(nullptr));
}

// The key range is the union over the arrays that have keys. Here U offset spans 1 to 3, V offset
// 0.5 to 2 and V tiling 2 to 4, which gives 0.5 to 4; the empty U tiling must not pull the low end
// down to 0.
TEST_F(UVControllerTest, SetUVDataSpansTheKeyTimesOfEveryNonEmptyArray) {
    NiRefPtr<NiUVData> spData = new NiUVData;
    spData->ReplaceKeys(U_OFFSET, MakeLinearFloatKeys({1, 3}, {0, 1}), 2, NiKeyLibrary::LINKEY);
    spData->ReplaceKeys(V_OFFSET, MakeLinearFloatKeys({0.5f, 1, 2}, {0, 1, 0}), 3,
                        NiKeyLibrary::LINKEY);
    spData->ReplaceKeys(V_TILING, MakeLinearFloatKeys({2, 4}, {1, 2}), 2, NiKeyLibrary::LINKEY);
    NiRefPtr<NiTriShape> spShape = Square();
    NiUVControllerPtr spController = Controller(spData, spShape);
    EXPECT_EQ(spController->GetLoKeyTime(), 0.5f);
    EXPECT_EQ(spController->GetHiKeyTime(), 4.0f);

    // The caches move with an evaluation and go back to 0 with new data.
    spController->Update(1.5f);
    // A draw without a renderer is expected not to use up the update, so the change is still there
    // for the real draw below.
    spShape->RenderImmediate(nullptr);
    EXPECT_TRUE(spController->IsUpdatePending());
    CoordinateRecordingRenderer kRenderer(1);
    Draw(kRenderer, spShape);
    EXPECT_FALSE(spController->IsUpdatePending());
    // Time 1.5 lies between the V offset keys at 1 and 2, which are keys 1 and 2, so the cache
    // holds the lower index, 1.
    EXPECT_EQ(spController->GetLastIndex(V_OFFSET), 1u);
    // Setting the same data again still clears the caches; there is no shortcut for an unchanged
    // pointer.
    spController->SetUVData(spData);
    EXPECT_EQ(spController->GetLastIndex(V_OFFSET), 0u);
    // With no keys the low end stays at FLT_MAX and the high end at -FLT_MAX. This inverted range
    // marks "no range", and null data gives the same low end.
    spController->SetUVData(new NiUVData);
    EXPECT_EQ(spController->GetLoKeyTime(), FLT_MAX);
    EXPECT_EQ(spController->GetHiKeyTime(), -FLT_MAX);
    spController->SetUVData(nullptr);
    EXPECT_EQ(spController->GetUVData(), nullptr);
    EXPECT_EQ(spController->GetLoKeyTime(), FLT_MAX);
}

// Each case seeds the applied values, evaluates constant keys and draws once. The expected result
// comes from undoing the old offset and tiling, then scaling about 0.5, then shifting. In "both",
// U of vertex 1 goes 1 to (1 - 0.5) * 2 + 0.5 = 1.5, then minus 0.25 gives 1.25; shifting first
// would give 1.0 instead. In "empty arrays", U goes 1 + 0.25 = 1.25, then (1.25 - 0.5) / 2 + 0.5 =
// 0.875.
TEST_F(UVControllerTest, EachChangeMovesTheCoordinatesFromTheAppliedValues) {
    struct Case {
        const char* m_pcLabel;
        // Both arrays follow the order of the Array enum: U offset, V offset, U tiling, V tiling.
        float m_afApplied[4];
        float m_afKeys[4];   // NONE: the array is empty
        NiPoint2 m_kVertex1; // set 0 (1, 0) after the change
        NiPoint2 m_kVertex2; // set 0 (1, 1) after the change
    };
    const Case akCases[] = {
        // U runs against the offset, V with it.
        {"offsets", {0, 0, 1, 1}, {0.25f, 0.5f, 1, 1}, {0.75f, 0.5f}, {0.75f, 1.5f}},
        // Tiling scales about the centre 0.5.
        {"tilings", {0, 0, 1, 1}, {0, 0, 2, 4}, {1.5f, -1.5f}, {1.5f, 2.5f}},
        {"both", {0, 0, 1, 1}, {0.25f, 0.5f, 2, 4}, {1.25f, -1.0f}, {1.25f, 3.0f}},
        // Empty arrays give 0, 0, 1, 1: they undo what was applied.
        {"empty arrays",
         {0.25f, 0.5f, 2, 4},
         {NONE, NONE, NONE, NONE},
         {0.875f, 0.25f},
         {0.875f, 0.5f}},
        {"empty arrays after a reset", {0, 0, 1, 1}, {NONE, NONE, NONE, NONE}, {1, 0}, {1, 1}},
        // From an offset of 0.25 to one of 0.75 moves by the difference.
        {"relative", {0.25f, 0, 1, 1}, {0.75f, NONE, NONE, NONE}, {0.5f, 0}, {0.5f, 1}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        NiRefPtr<NiUVData> spData = ConstantData(kCase.m_afKeys[0], kCase.m_afKeys[1],
                                                 kCase.m_afKeys[2], kCase.m_afKeys[3]);
        NiRefPtr<NiTriShape> spShape = Square();
        NiUVControllerPtr spController = Controller(spData, spShape);
        // Without keys there is no key range, and without one the time controller skips.
        spController->SetLoKeyTime(0.0f);
        spController->SetHiKeyTime(1.0f);
        // This must follow the creation of the controller, because setting its target puts the
        // applied values back to 0, 0, 1, 1.
        for (std::uint32_t ui = 0; ui < 4; ui++) {
            spData->SetAppliedValue(ui, kCase.m_afApplied[ui]);
        }
        spController->Update(0.0f);
        // Clears the flags left by building the shape, so the dirty check below sees only what the
        // draw changed.
        spShape->GetModelData()->ClearRevisionID();
        CoordinateRecordingRenderer kRenderer(1);
        Draw(kRenderer, spShape);
        ExpectNear(Coordinate(spShape, 0, 1), kCase.m_kVertex1);
        ExpectNear(Coordinate(spShape, 0, 2), kCase.m_kVertex2);
        // Set 1 is another set: untouched.
        EXPECT_EQ(Coordinate(spShape, 1, 1), NiPoint2(2, 0));
        for (std::uint32_t ui = 0; ui < 4; ui++) {
            const float fKey = kCase.m_afKeys[ui];
            // An array without keys still records a value: the neutral offset 0 or tiling 1 that
            // was used in its place.
            const float fExpected = !std::isnan(fKey) ? fKey : (ui < 2 ? 0.0f : 1.0f);
            EXPECT_EQ(spData->GetAppliedValue(ui), fExpected) << ui;
        }
        // Exact equality, not a bit test: the texture coordinates must be marked as changed and
        // nothing else.
        EXPECT_EQ(spShape->GetModelData()->GetDirtyFlags(), NiGeometryData::TEXTURE_MASK);
        EXPECT_FALSE(spController->IsUpdatePending());
    }
}

// Scaling to 0 could not be undone later, and undoing an applied 0 would need a division by it.
// Such an axis is left out as a whole while the other one proceeds.
TEST_F(UVControllerTest, AnAxisWhoseTilingFactorIsZeroOrInfiniteKeepsItsCoordinates) {
    struct Case {
        const char* m_pcLabel;
        float m_afApplied[4];
        float m_afKeys[4];
        NiPoint2 m_kVertex1; // set 0 (1, 0) after the change
        NiPoint2 m_kVertex2; // set 0 (1, 1) after the change
        // A skipped axis keeps both its applied offset and its applied tiling. In the first case U
        // has an offset key of 0.25, yet its applied offset stays 0, since recording 0.25 would
        // claim a move that never reached the coordinates.
        float m_afAppliedAfter[4];
    };
    const Case akCases[] = {
        // A new U tiling of 0 would collapse the U coordinates; V still changes.
        {"new tiling 0", {0, 0, 1, 1}, {0.25f, 0.5f, 0, 4}, {1, -1}, {1, 3}, {0, 0.5f, 1, 4}},
        // An applied V tiling of 0 would divide by zero; U still changes.
        {"applied tiling 0",
         {0, 0, 1, 0},
         {0.25f, NONE, 2, 2},
         {1.25f, 0},
         {1.25f, 1},
         {0.25f, 0, 2, 0}},
        {"both axes", {0, 0, 0, 0}, {0.5f, 0.5f, 0, 0}, {1, 0}, {1, 1}, {0, 0, 0, 0}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        NiRefPtr<NiUVData> spData = ConstantData(kCase.m_afKeys[0], kCase.m_afKeys[1],
                                                 kCase.m_afKeys[2], kCase.m_afKeys[3]);
        NiRefPtr<NiTriShape> spShape = Square();
        NiUVControllerPtr spController = Controller(spData, spShape);
        spController->SetLoKeyTime(0.0f);
        spController->SetHiKeyTime(1.0f);
        for (std::uint32_t ui = 0; ui < 4; ui++) {
            spData->SetAppliedValue(ui, kCase.m_afApplied[ui]);
        }
        spController->Update(0.0f);
        CoordinateRecordingRenderer kRenderer(1);
        Draw(kRenderer, spShape);
        ExpectNear(Coordinate(spShape, 0, 1), kCase.m_kVertex1);
        ExpectNear(Coordinate(spShape, 0, 2), kCase.m_kVertex2);
        for (std::uint32_t ui = 0; ui < 4; ui++) {
            EXPECT_EQ(spData->GetAppliedValue(ui), kCase.m_afAppliedAfter[ui]) << ui;
        }
        // The update counts as done even when both axes were skipped, so it is not tried again at
        // the next draw.
        EXPECT_FALSE(spController->IsUpdatePending());
    }
}

// The applied values live in the data, not in the controller, so each controller measures its move
// from whatever was applied last, even to another shape. The U offset equals the time here, since
// its keys run from 0 to 1 over one second.
TEST_F(UVControllerTest, TwoControllersSharingDataBuildOnEachOthersChanges) {
    NiRefPtr<NiUVData> spData = new NiUVData;
    spData->ReplaceKeys(U_OFFSET, MakeLinearFloatKeys({0, 1}, {0, 1}), 2, NiKeyLibrary::LINKEY);
    NiRefPtr<NiTriShape> spFirst = Square();
    NiRefPtr<NiTriShape> spSecond = Square();
    NiUVControllerPtr spA = Controller(spData, spFirst);
    NiUVControllerPtr spB = Controller(spData, spSecond);
    CoordinateRecordingRenderer kRenderer(1);

    spA->Update(0.25f);
    Draw(kRenderer, spFirst);
    ExpectNear(Coordinate(spFirst, 0, 1), {0.75f, 0});
    EXPECT_EQ(spData->GetAppliedValue(U_OFFSET), 0.25f);

    // B starts from the 0.25 that A applied: its shape moves by 0.5 only.
    spB->Update(0.75f);
    Draw(kRenderer, spSecond);
    // U goes from 1 to 1 - (0.75 - 0.25) = 0.5. With applied values of its own, B would have moved
    // the shape to 0.25.
    ExpectNear(Coordinate(spSecond, 0, 1), {0.5f, 0});
    EXPECT_EQ(spData->GetAppliedValue(U_OFFSET), 0.75f);

    // And A from B's 0.75: its shape moves by 0.25 more, not by 0.75.
    spA->Update(1.0f);
    Draw(kRenderer, spFirst);
    // The first shape stood at 0.75 and moves by 1 - 0.75 = 0.25, which gives 0.5.
    ExpectNear(Coordinate(spFirst, 0, 1), {0.5f, 0});

    // A new target resets the shared values.
    NiRefPtr<NiTriShape> spThird = Square();
    // Changing the target also moves the controller from the old shape's controller list to the
    // new one's, as the last two checks show.
    spB->SetTarget(spThird);
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        EXPECT_EQ(spData->GetAppliedValue(ui), ui < 2 ? 0.0f : 1.0f);
    }
    EXPECT_EQ(spThird->GetControllers(), static_cast<NiTimeController*>(spB));
    EXPECT_EQ(spSecond->GetControllers(), nullptr);
}

// Splits the work into its two halves: Update only notes that a change is due, and the draw
// performs it and clears the note.
TEST_F(UVControllerTest, TheChangeIsAppliedOnlyWhenTheShapeIsDrawnAndOncePerUpdate) {
    NiRefPtr<NiTriShape> spShape = Square();
    NiUVControllerPtr spController = Controller(ConstantData(0.25f, 0, 1, 1), spShape);
    NiGeometryData* pkData = spShape->GetModelData();
    CoordinateRecordingRenderer kRenderer(1);

    // The update alone changes nothing but the pending state.
    spController->Update(0.0f);
    EXPECT_TRUE(spController->IsUpdatePending());
    EXPECT_EQ(Coordinate(spShape, 0, 1), NiPoint2(1, 0));
    pkData->ClearRevisionID();

    // Drawing applies it before the shape is drawn.
    Draw(kRenderer, spShape);
    ASSERT_EQ(kRenderer.m_kDrawn.size(), 1u);
    // The recorded point is what the renderer saw during the draw, 1 - 0.25 = 0.75, so the
    // coordinates were changed before the shape reached it and not afterwards.
    ExpectNear(kRenderer.m_kDrawn[0], {0.75f, 0});
    EXPECT_FALSE(spController->IsUpdatePending());
    EXPECT_EQ(pkData->GetDirtyFlags(), NiGeometryData::TEXTURE_MASK);

    // A second drawing of the same update applies nothing.
    pkData->ClearRevisionID();
    Draw(kRenderer, spShape);
    ASSERT_EQ(kRenderer.m_kDrawn.size(), 2u);
    ExpectNear(kRenderer.m_kDrawn[1], {0.75f, 0});
    // Unmoved coordinates alone would not prove that the step was skipped, as a repeat would move
    // them by 0. The untouched dirty flags do.
    EXPECT_EQ(pkData->GetDirtyFlags(), 0);

    // The same time again is skipped: nothing becomes pending; so is an inactive controller.
    spController->Update(0.0f);
    EXPECT_FALSE(spController->IsUpdatePending());
    spController->SetActive(false);
    // Time 5 has not been used before, so only the inactive state can explain why nothing becomes
    // pending.
    spController->Update(5.0f);
    EXPECT_FALSE(spController->IsUpdatePending());
}

TEST_F(UVControllerTest, ASetPastTheShapesSetsOrAnotherTargetChangesNothingAndStaysPending) {
    NiRefPtr<NiTriShape> spShape = Square();
    NiUVControllerPtr spController = Controller(ConstantData(0.25f, 0.5f, 2, 2), spShape);
    // The square has sets 0 and 1, so index 2 is the first one past the end.
    spController->SetTextureSet(2);
    spController->Update(0.0f);
    spShape->GetModelData()->ClearRevisionID();
    CoordinateRecordingRenderer kRenderer(1);
    Draw(kRenderer, spShape);
    EXPECT_TRUE(spController->IsUpdatePending());
    EXPECT_EQ(Coordinate(spShape, 0, 1), NiPoint2(1, 0));
    EXPECT_EQ(Coordinate(spShape, 1, 1), NiPoint2(2, 0));
    EXPECT_EQ(spShape->GetModelData()->GetDirtyFlags(), 0);
    // The applied value must not advance when no coordinates moved; otherwise the later change to
    // set 1 would start from a wrong base.
    EXPECT_EQ(spController->GetUVData()->GetAppliedValue(U_OFFSET), 0.0f);

    // Set 1 is there: the pending change lands on it.
    spController->SetTextureSet(1);
    // No second Update is needed, since the pending change uses the texture set chosen at the time
    // of the draw.
    Draw(kRenderer, spShape);
    EXPECT_FALSE(spController->IsUpdatePending());
    // Vertex 1 of set 1 starts at (2, 0). U becomes (2 - 0.5) * 2 + 0.5 - 0.25 = 3.25 and V
    // becomes (0 - 0.5) * 2 + 0.5 + 0.5 = 0.
    ExpectNear(Coordinate(spShape, 1, 1), {3.25f, 0.0f});

    // A node has no coordinates, a controller without data no keys.
    NiRefPtr<NiNode> spNode = new NiNode;
    NiUVControllerPtr spOnNode = Controller(ConstantData(0.25f, 0, 1, 1), spNode);
    spOnNode->Update(0.0f);
    // Called directly because this node is never drawn in the test.
    spOnNode->OnPreDisplay();
    EXPECT_TRUE(spOnNode->IsUpdatePending());
    NiRefPtr<NiTriShape> spBare = Square();
    NiUVControllerPtr spNoData = Controller(nullptr, spBare);
    spNoData->Update(0.0f);
    Draw(kRenderer, spBare);
    EXPECT_EQ(Coordinate(spBare, 0, 1), NiPoint2(1, 0));
}

// A clone points to the same data object but has its own set number and caches. Whether it gets a
// target depends on what was cloned: the controller alone has none, while one cloned along with
// its shape drives the new shape.
TEST_F(UVControllerTest, ClonesShareTheDataAndCopyTheSetAndCaches) {
    NiRefPtr<NiUVData> spData = new NiUVData;
    spData->ReplaceKeys(V_OFFSET, MakeLinearFloatKeys({0, 1, 2}, {0, 1, 0}), 3,
                        NiKeyLibrary::LINKEY);
    NiRefPtr<NiTriShape> spShape = Square();
    NiUVControllerPtr spController = Controller(spData, spShape);
    spController->Update(1.5f);
    CoordinateRecordingRenderer kRenderer(1);
    Draw(kRenderer, spShape);
    // Changing the set after the draw leaves the caches alone, so the clone can be checked for a
    // set and a cache index that both differ from the defaults.
    spController->SetTextureSet(1);
    ASSERT_EQ(spController->GetLastIndex(V_OFFSET), 1u);

    NiRefPtr<NiObject> spCloneObject = spController->Clone();
    auto* pkClone = NiDynamicCast<NiUVController>(static_cast<NiObject*>(spCloneObject));
    ASSERT_NE(pkClone, nullptr);
    EXPECT_EQ(pkClone->GetUVData(), spData);
    EXPECT_EQ(pkClone->GetTextureSet(), 1);
    EXPECT_EQ(pkClone->GetLastIndex(V_OFFSET), 1u);
    EXPECT_EQ(pkClone->GetLoKeyTime(), 0.0f);
    EXPECT_EQ(pkClone->GetHiKeyTime(), 2.0f);
    // The clone drives no target (the shape was not cloned): one side of the comparison has
    // a target, the other not.
    EXPECT_FALSE(pkClone->IsEqual(spController));
    NiRefPtr<NiObject> spShapeClone = spShape->Clone();
    auto* pkShapeClone = NiDynamicCast<NiTriShape>(static_cast<NiObject*>(spShapeClone));
    ASSERT_NE(pkShapeClone, nullptr);
    // Cloning the shape brought its controller along, and the copy has to point at the cloned
    // shape rather than at the original.
    auto* pkWithShape = NiDynamicCast<NiUVController>(pkShapeClone->GetControllers());
    ASSERT_NE(pkWithShape, nullptr);
    EXPECT_EQ(pkWithShape->GetTarget(), pkShapeClone);
    EXPECT_TRUE(pkWithShape->IsEqual(spController));
}

// Changes one thing at a time, so that each inequality has a single cause.
TEST_F(UVControllerTest, EqualityComparesTheSetAndTheData) {
    NiUVControllerPtr spA = new NiUVController;
    NiUVControllerPtr spB = new NiUVController;
    EXPECT_TRUE(spA->IsEqual(spB));
    spA->SetUVData(ConstantData(1, 2, 3, 4));
    EXPECT_FALSE(spA->IsEqual(spB));
    // Asked both ways round because only one side has data; the null may be on either side of the
    // comparison.
    EXPECT_FALSE(spB->IsEqual(spA));
    spB->SetUVData(ConstantData(1, 2, 3, 4));
    EXPECT_TRUE(spA->IsEqual(spB));
    // Equal content in separate data objects counted as equal above; here one V tiling value
    // differs, 5 against 4.
    spB->SetUVData(ConstantData(1, 2, 3, 5));
    EXPECT_FALSE(spA->IsEqual(spB));
    // Sharing the data rules it out as a cause, so only the set number differs in the next check.
    spB->SetUVData(spA->GetUVData());
    spB->SetTextureSet(1);
    EXPECT_FALSE(spA->IsEqual(spB));
    spB->SetTextureSet(0);
    spB->SetFrequency(2.0f);
    EXPECT_FALSE(spA->IsEqual(spB));

    NiDebugStringArray kStrings;
    spA->GetDebugStrings(kStrings);
    ASSERT_GT(kStrings.GetSize(), 0u);
    // The class header is expected as the last string, so the other strings come before it.
    EXPECT_STREQ(kStrings.GetAt(kStrings.GetSize() - 1), "--- NiUVController ---");
}

// UVFile
//   A shape-less scene of uiVersion: a UV controller (object 0, active LOOP, key range 0 to 2,
//   texture set 1) linked to uiData: object 1 is UV data whose U offset holds (0, 0), (2, 1).
SceneFile UVFile(std::uint32_t uiVersion, std::uint32_t uiData = 1,
                 const char* pcDataClass = "NiUVData") {
    SceneFile kFile(uiVersion, {"NiUVController", pcDataClass});
    kFile.BeginObject(0);
    // 0x0008 sets the active bit alone; the cycle bits stay 0, which reads as LOOP. Both links are
    // null, so there is no next controller and no target.
    WriteTimeControllerFields(kFile, NULL_LINK, 0x0008, 0.0f, 2.0f, NULL_LINK);
    // The controller's own fields are a 16-bit set number followed by a 32-bit link, given as an
    // object index.
    kFile.Bytes().U16(1).U32(uiData);
    kFile.BeginObject(1);
    // One key array is written as its count, its key type and then a time and value for each key.
    kFile.Bytes().U32(2).U32(NiKeyLibrary::LINKEY).Float(0).Float(0).Float(2).Float(1);
    // UV data holds four arrays, and an empty one is just a count of 0 with no key type. For
    // another class these counts are left out, since they would be surplus bytes after its single
    // array.
    if (std::string(pcDataClass) == "NiUVData") {
        kFile.Bytes().U32(0).U32(0).U32(0);
    }
    return kFile;
}

TEST_F(UVControllerTest, FilesOfEachFormLoadTheSetAndTheData) {
    for (std::uint32_t uiVersion : {NiStreamVersion(4, 2, 2, 0), NiStreamVersion(10, 0, 1, 1),
                                    NiStreamVersion(10, 1, 0, 104), NiStreamVersion(20, 0, 0, 4)}) {
        SCOPED_TRACE(uiVersion);
        SceneFile kFile = UVFile(uiVersion);
        NiObjectStream kStream;
        ASSERT_TRUE(kFile.Load(kStream)) << kStream.GetErrorText();
        auto* pkController = NiDynamicCast<NiUVController>(kStream.GetObjectAt(0));
        ASSERT_NE(pkController, nullptr);
        EXPECT_EQ(pkController->GetTextureSet(), 1);
        ASSERT_NE(pkController->GetUVData(), nullptr);
        std::uint32_t uiNum = 0;
        NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
        std::uint8_t ucSize = 0;
        // GetKeys returns the keys and fills in the count, type and key size, so the locals start
        // with values that differ from what is expected.
        EXPECT_NE(pkController->GetUVData()->GetKeys(U_OFFSET, uiNum, eType, ucSize), nullptr);
        EXPECT_EQ(uiNum, 2u);
        EXPECT_EQ(pkController->GetCycleType(), NiTimeController::LOOP);
        EXPECT_EQ(pkController->GetHiKeyTime(), 2.0f);

        // At 20.0.0.4 it saves what it loaded and loads back equal.
        const std::vector<std::uint8_t> kSaved = SaveToBytes(pkController);
        NiRefPtr<NiObject> spAgain = RoundTrip(pkController);
        ASSERT_NE(spAgain, nullptr);
        EXPECT_TRUE(spAgain->IsEqual(pkController));
        // Comparing bytes as well as using IsEqual also catches differences in the saved form that
        // the equality check does not look at.
        EXPECT_EQ(SaveToBytes(spAgain), kSaved);
    }
}

TEST_F(UVControllerTest, ItSavesItsFieldsInOrderAndRoundTripsAt20004) {
    NiRefPtr<NiTriShape> spShape = Square();
    NiUVControllerPtr spController = Controller(ConstantData(0.25f, 0.5f, 2, 4), spShape);
    spController->SetTextureSet(1);
    spController->SetCycleType(NiTimeController::REVERSE);
    // Saving the shape must bring its controller and data along, as they are reached only through
    // it.
    const std::vector<std::uint8_t> kBytes = SaveToBytes(spShape);
    ASSERT_FALSE(kBytes.empty());
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
    EXPECT_EQ(kStream.GetFileVersion(), NiStreamVersion(20, 0, 0, 4));
    auto* pkShape = NiDynamicCast<NiTriShape>(kStream.GetObjectAt(0));
    ASSERT_NE(pkShape, nullptr);
    auto* pkLoaded = NiDynamicCast<NiUVController>(pkShape->GetControllers());
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_EQ(pkLoaded->GetTarget(), pkShape);
    EXPECT_TRUE(pkLoaded->IsEqual(spController));
    EXPECT_EQ(SaveToBytes(pkShape), kBytes);

    // The loaded controller applies the same change when its shape is drawn.
    pkLoaded->Update(0.0f);
    CoordinateRecordingRenderer kRenderer(1);
    ASSERT_TRUE(kRenderer.BeginTestFrame());
    pkShape->RenderImmediate(&kRenderer);
    // Vertex 1 of set 1 goes from (2, 0) to U = (2 - 0.5) * 2 + 0.5 - 0.25 = 3.25 and V = (0 -
    // 0.5) * 4 + 0.5 + 0.5 = -1. This holds only if the loaded data starts from the neutral
    // applied values.
    ExpectNear(Coordinate(pkShape, 1, 1), {3.25f, -1.0f});

    // The fields after the time controller's: texture set 1 and the data's link.
    ByteBuilder kFields;
    kFields.U16(1).U32(1);
    const std::vector<std::uint8_t> kExpected(kFields.Data(), kFields.Data() + kFields.Size());
    NiUVControllerPtr spAlone = new NiUVController;
    spAlone->SetTextureSet(1);
    // The controller is saved as object 0, so its data becomes object 1, which is the link value
    // expected above.
    spAlone->SetUVData(new NiUVData);
    const std::vector<std::uint8_t> kAlone = SaveToBytes(spAlone);
    ASSERT_GE(kAlone.size(), kExpected.size());
    // The search proves that the two fields are adjacent and in order without depending on the
    // size of whatever precedes them.
    EXPECT_NE(std::search(kAlone.begin(), kAlone.end(), kExpected.begin(), kExpected.end()),
              kAlone.end());
}

TEST_F(UVControllerTest, ADataLinkToAnotherClassOrACutFileFailsCleanly) {
    // Taken before anything is loaded, as the base for finding objects that a failed load leaves
    // alive.
    const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
    {
        // The float data itself is complete and well formed, so the load has to fail because the
        // link leads to the wrong class.
        SceneFile kFile = UVFile(NiStreamVersion(20, 0, 0, 4), 1, "NiFloatData");
        NiObjectStream kStream;
        EXPECT_FALSE(kFile.Load(kStream));
    }
    // Checked after the block has closed, because the stream and the file must be gone before the
    // counts can match.
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);

    for (std::uint32_t uiVersion : {NiStreamVersion(10, 0, 1, 1), NiStreamVersion(20, 0, 0, 4)}) {
        SceneFile kFile = UVFile(uiVersion);
        const ByteBuilder& kBuilt = kFile.Finish();
        // Works on a copy of the finished bytes, in one older and one newer stream form.
        ExpectEveryCutFails(
            std::vector<std::uint8_t>(kBuilt.Data(), kBuilt.Data() + kBuilt.Size()));
    }
}

} // namespace
