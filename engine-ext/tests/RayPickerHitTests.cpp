// The picker's hit tests: triangles in world space with what a hit returns, the pick and sort
// modes, switch nodes, application culling, the collision volumes and their propagation.

#include <gtest/gtest.h>

#include <string>

#include "engine-ext/RayPicker.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiSwitchNode.h"
#include "engine/startup/tests/CoreLibraryTest.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/MessageBox.h"

namespace {

// Unit length, so the expected distances are plain differences in height.
const NiPoint3 kDown(0.0f, 0.0f, -1.0f);

// MakeTriangle
//   A shape of one triangle p0, p1, p2 with texture coordinates (0, 0), (1, 0), (0, 1), vertex
//   normals and colours red, green, blue at the three corners.
NiRefPtr<NiTriShape> MakeTriangle(const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2) {
    // The arrays are not freed here: the shape's data takes them over with the pointers, so each
    // must come from new[] and belong to one shape.
    NiPoint3* pkVertex = new NiPoint3[3]{kP0, kP1, kP2};
    // Three different axes, so an interpolated normal shows the corner weights in its x, y and z
    // and cannot be taken for the face normal.
    NiPoint3* pkNormal = new NiPoint3[3]{NiPoint3(1.0f, 0.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f),
                                         NiPoint3(0.0f, 0.0f, 1.0f)};
    NiColorRGBA* pkColor =
        new NiColorRGBA[3]{NiColorRGBA(1.0f, 0.0f, 0.0f, 1.0f), NiColorRGBA(0.0f, 1.0f, 0.0f, 1.0f),
                           NiColorRGBA(0.0f, 0.0f, 1.0f, 1.0f)};
    // With these coordinates x is the weight of p1 and y the weight of p2 at the point that is
    // hit.
    NiPoint2* pkTexture =
        new NiPoint2[3]{NiPoint2(0.0f, 0.0f), NiPoint2(1.0f, 0.0f), NiPoint2(0.0f, 1.0f)};
    std::uint16_t* pusList = new std::uint16_t[3]{0, 1, 2};
    return new NiTriShape(
        new NiTriShapeData(3, pkVertex, pkNormal, pkColor, pkTexture, 1, 0, 1, pusList));
}

// MakeFloor
//   A triangle at height z covering (-10, -10) to (30, -10) to (-10, 30), facing up.
NiRefPtr<NiTriShape> MakeFloor(float z) {
    // Counter-clockwise seen from above: (40, 0) cross (0, 40) points to +z. The long edge is x +
    // y = 20, so rays at (0, 0) and (1, 1) fall well inside.
    return MakeTriangle(NiPoint3(-10.0f, -10.0f, z), NiPoint3(30.0f, -10.0f, z),
                        NiPoint3(-10.0f, 30.0f, z));
}

// AddVolume
//   Gives pkObject collision data with the volume (taken over), tested by it, in that mode.
void AddVolume(NiAVObject* pkObject, NiBoundingVolume* pkVolume,
               NiCollisionData::PropagationMode eMode) {
    NiCollisionData* pkData = new NiCollisionData(pkObject);
    pkData->SetCollisionMode(NiCollisionData::USE_ABV);
    pkData->SetPropagationMode(eMode);
    // The volume is given in the object's own space. The object needs an Update afterwards, before
    // a pick, to bring it into the world.
    pkData->SetModelVolume(pkVolume);
}

// Every test gets a new fixture and with it a picker in its default settings, so flags that one
// test changes do not reach the next.
class RayPickerHitTest : public CoreLibraryTest {
protected:
    void StartTestLibraries() override { NiCollisionLibrary::Init(); }
    void StopTestLibraries() override { NiCollisionLibrary::Shutdown(); }

    // TearDown
    //   The picker's results and target hold references: they go before the leak check.
    void TearDown() override {
        // m_kPicker is a member and is destroyed only after TearDown, which would be too late for
        // the base class's check.
        m_kPicker.ClearResults();
        m_kPicker.m_spTarget = nullptr;
        CoreLibraryTest::TearDown();
    }

    // Pick
    //   Updates the root and picks it from kOrigin along kDirection.
    bool Pick(NiAVObject* pkRoot, const NiPoint3& kOrigin, const NiPoint3& kDirection,
              bool bAppend = false) {
        // World transforms, bounds and volumes are brought up to date by Update, so a test may
        // move, cull or attach objects and then call Pick straight away.
        pkRoot->Update(0.0f);
        m_kPicker.m_spTarget = pkRoot;
        return m_kPicker.Pick(kOrigin, kDirection, bAppend);
    }

    float Distance(std::uint32_t ui) const {
        const PickResult* pkResult = m_kPicker.GetResult(ui);
        // -1 stands for no result. It cannot be mistaken for a hit, whose distance is 0 or more.
        return pkResult ? pkResult->m_fDistance : -1.0f;
    }

    RayPicker m_kPicker;
};

} // namespace

TEST_F(RayPickerHitTest, ATriangleHitComesBackInWorldSpaceWithWhatWasAskedFor) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiTriShape> spShape = MakeTriangle(
        NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(1.0f, 0.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f));
    // Move and scale put the corners at (10, 0, 2), (14, 0, 2) and (10, 4, 2), so world and model
    // results cannot be confused.
    spShape->SetTranslate(10.0f, 0.0f, 2.0f);
    spShape->SetScale(4.0f);
    spRoot->AttachChild(spShape);

    // World corner (10, 0, 2), edges 4 long: (11, 2) has weights 0.25 and 0.5.
    m_kPicker.m_bReturnTexture = 1;
    m_kPicker.m_bReturnNormal = 1;
    m_kPicker.m_bReturnColor = 1;
    ASSERT_TRUE(Pick(spRoot, NiPoint3(11.0f, 2.0f, 12.0f), kDown));
    ASSERT_EQ(m_kPicker.GetResultCount(), 1u);
    const PickResult* pkResult = m_kPicker.GetResult(0);
    ASSERT_NE(pkResult, nullptr);
    EXPECT_EQ(m_kPicker.m_pkLastResult, pkResult);
    EXPECT_EQ(pkResult->m_spObject, spShape);
    EXPECT_NEAR(pkResult->m_kIntersection.x, 11.0f, 1e-4f);
    EXPECT_NEAR(pkResult->m_kIntersection.y, 2.0f, 1e-4f);
    EXPECT_NEAR(pkResult->m_kIntersection.z, 2.0f, 1e-4f);
    EXPECT_NEAR(pkResult->m_fDistance, 10.0f, 1e-4f);
    EXPECT_EQ(pkResult->m_usTriangle, 0);
    EXPECT_EQ(pkResult->m_usVertex1, 1);
    EXPECT_EQ(pkResult->m_usVertex2, 2);
    EXPECT_NEAR(pkResult->m_kTexture.x, 0.25f, 1e-5f);
    EXPECT_NEAR(pkResult->m_kTexture.y, 0.5f, 1e-5f);
    EXPECT_NEAR(pkResult->m_kNormal.z, 1.0f, 1e-5f); // the face normal
    // The remaining weight, 1 - 0.25 - 0.5 = 0.25, belongs to the red corner; green gets 0.25 and
    // blue 0.5.
    EXPECT_NEAR(pkResult->m_kColor.r, 0.25f, 1e-5f);
    EXPECT_NEAR(pkResult->m_kColor.g, 0.25f, 1e-5f);
    EXPECT_NEAR(pkResult->m_kColor.b, 0.5f, 1e-5f);
    EXPECT_EQ(pkResult->m_iVolumeKind, -1);

    // Vertex normals when asked; model space for another coordinate type; colour white when
    // not asked for.
    m_kPicker.m_bUseVertexNormals = 1;
    m_kPicker.m_bReturnColor = 0;
    m_kPicker.m_eCoordinateType = 0;
    ASSERT_TRUE(Pick(spRoot, NiPoint3(11.0f, 2.0f, 12.0f), kDown));
    // The result must be fetched again, since a pick without append discards the earlier ones.
    pkResult = m_kPicker.GetResult(0);
    NiPoint3 kExpected(0.25f, 0.25f, 0.5f);
    // The weighted sum (0.25, 0.25, 0.5) has length 0.612, and the picker returns it at unit
    // length, about (0.408, 0.408, 0.816). The face normal would have given z = 1.
    kExpected.Normalize();
    EXPECT_NEAR(pkResult->m_kNormal.x, kExpected.x, 1e-5f);
    EXPECT_NEAR(pkResult->m_kNormal.z, kExpected.z, 1e-5f);
    // Model space undoes the move and the scale: (11 - 10) / 4 = 0.25 and 2 / 4 = 0.5.
    EXPECT_NEAR(pkResult->m_kIntersection.x, 0.25f, 1e-5f);
    EXPECT_NEAR(pkResult->m_kIntersection.y, 0.5f, 1e-5f);
    EXPECT_EQ(pkResult->m_kColor, NiColorRGBA(1.0f, 1.0f, 1.0f, 1.0f));

    // Beside the triangle: nothing, and the earlier result is gone.
    EXPECT_FALSE(Pick(spRoot, NiPoint3(13.5f, 3.5f, 12.0f), kDown));
    // The point lies within the square around the triangle but past its long edge: the weights of
    // p1 and p2 would both be 3.5 / 4 = 0.875, together more than 1.
    EXPECT_EQ(m_kPicker.GetResultCount(), 0u);
    EXPECT_EQ(m_kPicker.GetResult(0), nullptr);
}

TEST_F(RayPickerHitTest, PickAndSortModesChooseAmongOverlappingTriangles) {
    // The lower triangle comes first in traversal order; the ray from above meets the upper
    // one (distance 7) before it (distance 9).
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiTriShape> spLow = MakeFloor(1.0f);
    NiRefPtr<NiTriShape> spHigh = MakeFloor(3.0f);
    spRoot->AttachChild(spLow);
    spRoot->AttachChild(spHigh);
    const struct {
        // 0 keeps every hit and 1 a single one. Which one depends on the sort type: with sorting
        // the nearest wins although it is found second, without it the first one found stays.
        std::int32_t iPickType;
        // 0 orders the results by distance, 1 leaves them in the order of the walk.
        std::int32_t iSortType;
        std::uint32_t uiCount;
        float fFirst;
        const char* pcWhat;
    } kCases[] = {
        {0, 0, 2, 7.0f, "all hits, sorted"},
        {0, 1, 2, 9.0f, "all hits in traversal order"},
        {1, 0, 1, 7.0f, "first hit, sorted: only the nearer"},
        {1, 1, 1, 9.0f, "first hit unsorted: the first found"},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        m_kPicker.m_ePickType = kCase.iPickType;
        m_kPicker.m_eSortType = kCase.iSortType;
        ASSERT_TRUE(Pick(spRoot, NiPoint3(0.0f, 0.0f, 10.0f), kDown));
        EXPECT_EQ(m_kPicker.GetResultCount(), kCase.uiCount);
        EXPECT_NEAR(Distance(0), kCase.fFirst, 1e-4f);
        EXPECT_EQ(m_kPicker.m_pkLastResult != nullptr, true);
    }
    // Appending sorts the whole array, earlier results included.
    m_kPicker.m_ePickType = 0;
    m_kPicker.m_eSortType = 0;
    spHigh->SetTranslate(0.0f, 0.0f, 5.0f); // now at 8: distance 2
    ASSERT_TRUE(Pick(spRoot, NiPoint3(0.0f, 0.0f, 10.0f), kDown));
    EXPECT_EQ(m_kPicker.GetResultCount(), 2u);
    ASSERT_TRUE(Pick(spRoot, NiPoint3(0.0f, 0.0f, 9.0f), kDown, true));
    ASSERT_EQ(m_kPicker.GetResultCount(), 4u);
    // The floors are now at 1 and 8. From height 10 the distances are 2 and 9, from 9 they are 1
    // and 8. Sorting only the new pair would leave 2, 9, 1, 8.
    const float afExpected[] = {1.0f, 2.0f, 8.0f, 9.0f};
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        EXPECT_NEAR(Distance(ui), afExpected[ui], 1e-4f) << ui;
    }
    EXPECT_EQ(m_kPicker.GetResult(4), nullptr);
}

TEST_F(RayPickerHitTest, TheRecordsOfAPickServeTheNextOneWithNothingOfTheirOldHit) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiTriShape> spLow = MakeFloor(1.0f);
    NiRefPtr<NiTriShape> spHigh = MakeFloor(3.0f);
    spRoot->AttachChild(spLow);
    spRoot->AttachChild(spHigh);
    m_kPicker.m_bReturnColor = 1;
    m_kPicker.m_bReturnTexture = 1;
    ASSERT_TRUE(Pick(spRoot, NiPoint3(0.0f, 0.0f, 10.0f), kDown));
    ASSERT_EQ(m_kPicker.GetResultCount(), 2u);
    // Only the addresses matter later, to recognise the records when the next pick hands them out
    // again.
    const PickResult* apFirst[2] = {m_kPicker.GetResult(0), m_kPicker.GetResult(1)};
    // At (0, 0) the corners p1 and p2 weigh 10 / 40 = 0.25 each, so the colour is (0.5, 0.25,
    // 0.25), a value that would show if it were left over.
    EXPECT_NE(m_kPicker.GetResult(0)->m_kColor, NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f));

    // Cleared, the records let go of the shapes they hit.
    const std::uint32_t uiLowRefs = spLow->GetRefCount();
    m_kPicker.ClearResults();
    // One record had hit spLow, so exactly one reference goes.
    EXPECT_EQ(spLow->GetRefCount(), uiLowRefs - 1);

    // The next pick fills the same records, with only what it asks for.
    m_kPicker.m_bReturnColor = 0;
    m_kPicker.m_bReturnTexture = 0;
    spHigh->SetAppCulled(true);
    // With the upper floor skipped, one record is enough, and colour and texture are not asked
    // for, so anything left from the first pick would be seen.
    m_kPicker.m_bObserveAppCull = 1;
    ASSERT_TRUE(Pick(spRoot, NiPoint3(1.0f, 1.0f, 10.0f), kDown));
    ASSERT_EQ(m_kPicker.GetResultCount(), 1u);
    const PickResult* pkResult = m_kPicker.GetResult(0);
    EXPECT_TRUE(pkResult == apFirst[0] || pkResult == apFirst[1]);
    EXPECT_EQ(pkResult->m_spObject, spLow);
    EXPECT_NEAR(pkResult->m_fDistance, 9.0f, 1e-4f);
    // Everything else is what a picker without earlier picks answers.
    RayPicker kFresh;
    kFresh.m_bObserveAppCull = 1;
    kFresh.m_spTarget = static_cast<NiNode*>(spRoot);
    ASSERT_TRUE(kFresh.Pick(NiPoint3(1.0f, 1.0f, 10.0f), kDown, false));
    const PickResult* pkFresh = kFresh.GetResult(0);
    EXPECT_EQ(pkResult->m_kColor, pkFresh->m_kColor);
    EXPECT_EQ(pkResult->m_kTexture.x, pkFresh->m_kTexture.x);
    EXPECT_EQ(pkResult->m_kTexture.y, pkFresh->m_kTexture.y);
    EXPECT_EQ(pkResult->m_kNormal.z, pkFresh->m_kNormal.z);
    // The second picker's record holds spLow too. Unless it lets go here, the reference count at
    // the end of the test would be one too high.
    kFresh.ClearResults();
    kFresh.m_spTarget = nullptr;
    EXPECT_EQ(pkResult->m_spSecondObject, nullptr);
    EXPECT_EQ(pkResult->m_iVolumeKind, -1);

    // A first-hit pick keeps the nearest and gives the others back for later picks.
    spHigh->SetAppCulled(false);
    // Both floors are hit, and the nearest is known only once they have been compared, so spLow
    // gets a record for a while and must lose it again.
    m_kPicker.m_ePickType = 1;
    ASSERT_TRUE(Pick(spRoot, NiPoint3(0.0f, 0.0f, 10.0f), kDown));
    ASSERT_EQ(m_kPicker.GetResultCount(), 1u);
    EXPECT_EQ(m_kPicker.GetResult(0)->m_spObject, spHigh);
    EXPECT_EQ(spLow->GetRefCount(), uiLowRefs - 1) << "the farther hit's record let go of it";
}

TEST_F(RayPickerHitTest, BackFacesCountOnlyWhenFrontOnlyIsCleared) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    // Wound clockwise seen from above: its front faces down.
    spRoot->AttachChild(MakeTriangle(NiPoint3(-10.0f, -10.0f, 0.0f), NiPoint3(-10.0f, 30.0f, 0.0f),
                                     NiPoint3(30.0f, -10.0f, 0.0f)));
    // The edges (0, 40) and (40, 0) have a cross product pointing to -z. The picker starts with
    // m_bFrontOnly on, so a ray from above passes through.
    EXPECT_FALSE(Pick(spRoot, NiPoint3(0.0f, 0.0f, 5.0f), kDown));
    m_kPicker.m_bFrontOnly = 0;
    EXPECT_TRUE(Pick(spRoot, NiPoint3(0.0f, 0.0f, 5.0f), kDown));
    // With the flag still cleared the front is hit from below as well: clearing it adds the back
    // faces and loses no front.
    EXPECT_TRUE(Pick(spRoot, NiPoint3(0.0f, 0.0f, -5.0f), NiPoint3(0.0f, 0.0f, 1.0f)));
}

TEST_F(RayPickerHitTest, BoundModeKeepsEveryGeometryWhoseBoundIsHitUnsorted) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiNode> spInner = new NiNode;
    NiRefPtr<NiTriShape> spLow = MakeFloor(1.0f);
    NiRefPtr<NiTriShape> spHigh = MakeFloor(3.0f);
    NiRefPtr<NiTriShape> spAway = MakeFloor(0.0f);
    // Far beside the ray, so that this is the one shape whose bound is not met.
    spAway->SetTranslate(500.0f, 0.0f, 0.0f);
    spInner->AttachChild(spLow);
    spRoot->AttachChild(spInner);
    spRoot->AttachChild(spHigh);
    spRoot->AttachChild(spAway);
    // 0 compares the ray with bounds alone and does not look at triangles.
    m_kPicker.m_eIntersectType = 0;
    ASSERT_TRUE(Pick(spRoot, NiPoint3(0.0f, 0.0f, 10.0f), kDown));
    // Two shapes and no node: with all hits kept, nodes are only walked through, although the ray
    // meets their bounds as well.
    ASSERT_EQ(m_kPicker.GetResultCount(), 2u);
    EXPECT_EQ(m_kPicker.GetResult(0)->m_spObject, spLow); // traversal order, nodes descended
    EXPECT_EQ(m_kPicker.GetResult(1)->m_spObject, spHigh);

    // First-hit mode stops at the root node itself.
    m_kPicker.m_ePickType = 1;
    ASSERT_TRUE(Pick(spRoot, NiPoint3(0.0f, 0.0f, 10.0f), kDown));
    ASSERT_EQ(m_kPicker.GetResultCount(), 1u);
    // The root's bound is tested before its children and the walk ends with it, so the result is a
    // node and not a shape.
    EXPECT_EQ(m_kPicker.GetResult(0)->m_spObject, spRoot);
}

TEST_F(RayPickerHitTest, ASwitchNodeTestsOnlyItsActiveChild) {
    NiRefPtr<NiSwitchNode> spSwitch = new NiSwitchNode;
    NiRefPtr<NiTriShape> spLow = MakeFloor(1.0f);
    NiRefPtr<NiTriShape> spHigh = MakeFloor(3.0f);
    spSwitch->AttachChild(spLow);
    spSwitch->AttachChild(spHigh);
    const struct {
        std::int32_t iIndex;
        bool bHit;
        // Index 2 is past the last child and -1 names none: both are accepted and nothing is hit.
        // The distance -1 is what Distance answers without a result.
        float fDistance;
    } kCases[] = {{0, true, 9.0f}, {1, true, 7.0f}, {2, false, -1.0f}, {-1, false, -1.0f}};
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.iIndex);
        spSwitch->SetIndex(kCase.iIndex);
        EXPECT_EQ(Pick(spSwitch, NiPoint3(0.0f, 0.0f, 10.0f), kDown), kCase.bHit);
        EXPECT_EQ(m_kPicker.GetResultCount(), kCase.bHit ? 1u : 0u);
        EXPECT_NEAR(Distance(0), kCase.fDistance, 1e-4f);
    }
}

TEST_F(RayPickerHitTest, ApplicationCulledSubtreesAreSkippedOnlyWhenObserved) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiNode> spHidden = new NiNode;
    spHidden->AttachChild(MakeFloor(1.0f));
    // The flag is on the node, not on the floor under it: once observed, it closes the whole
    // branch.
    spHidden->SetAppCulled(true);
    spRoot->AttachChild(spHidden);
    EXPECT_TRUE(Pick(spRoot, NiPoint3(0.0f, 0.0f, 10.0f), kDown));
    m_kPicker.m_bObserveAppCull = 1;
    EXPECT_FALSE(Pick(spRoot, NiPoint3(0.0f, 0.0f, 10.0f), kDown));
}

TEST_F(RayPickerHitTest, ACollisionVolumeHitIsAResultOfItsKind) {
    NiBox kBox;
    kBox.m_kCenter = NiPoint3(0.0f, 0.0f, 0.0f);
    kBox.m_afExtent[0] = 2.0f;
    kBox.m_afExtent[1] = 2.0f;
    kBox.m_afExtent[2] = 1.0f;
    // The sphere's top is at 2, so the distance is 10 - 2 = 8; an origin inside counts as a hit at
    // 0. The box reaches 1 above its centre, 10 - 1 = 9, and 2 to each side, so x = 2.5 misses. A
    // margin of 1 widens it to 3 and lifts its top to 2, giving 8. The capsule has radius 1 and
    // gives 9.
    const struct {
        const char* pcWhat;
        // A function and not a finished volume: each row's volume is made when its turn comes and
        // then handed over to the collision data.
        NiBoundingVolume* (*pfnMake)();
        NiPoint3 kOrigin;
        NiPoint3 kDirection;
        float fMargin;
        bool bHit;
        float fDistance;
        // 0 is a sphere, 1 a box and 2 a capsule.
        std::int32_t iKind;
    } kCases[] = {
        {"sphere ahead", [] { return static_cast<NiBoundingVolume*>(new NiSphereBV(2.0f)); },
         NiPoint3(0.0f, 0.0f, 10.0f), kDown, 0.0f, true, 8.0f, 0},
        {"origin inside the sphere",
         [] { return static_cast<NiBoundingVolume*>(new NiSphereBV(2.0f)); },
         NiPoint3(0.0f, 1.0f, 0.0f), kDown, 0.0f, true, 0.0f, 0},
        {"sphere behind", [] { return static_cast<NiBoundingVolume*>(new NiSphereBV(2.0f)); },
         NiPoint3(0.0f, 0.0f, -10.0f), kDown, 0.0f, false, 0.0f, 0},
        {"sphere beside the line",
         [] { return static_cast<NiBoundingVolume*>(new NiSphereBV(2.0f)); },
         NiPoint3(3.0f, 0.0f, 10.0f), kDown, 0.0f, false, 0.0f, 0},
        {"box from above",
         [] {
             return static_cast<NiBoundingVolume*>(
                 new NiBoxBV(NiPoint3(2.0f, 2.0f, 1.0f), NiPoint3::ZERO, NiPoint3::UNIT_X,
                             NiPoint3::UNIT_Y, NiPoint3(0.0f, 0.0f, 1.0f)));
         },
         NiPoint3(1.0f, 1.0f, 10.0f), kDown, 0.0f, true, 9.0f, 1},
        {"box missed",
         [] {
             return static_cast<NiBoundingVolume*>(
                 new NiBoxBV(NiPoint3(2.0f, 2.0f, 1.0f), NiPoint3::ZERO, NiPoint3::UNIT_X,
                             NiPoint3::UNIT_Y, NiPoint3(0.0f, 0.0f, 1.0f)));
         },
         NiPoint3(2.5f, 0.0f, 10.0f), kDown, 0.0f, false, 0.0f, 1},
        {"box reached by its margin",
         [] {
             return static_cast<NiBoundingVolume*>(
                 new NiBoxBV(NiPoint3(2.0f, 2.0f, 1.0f), NiPoint3::ZERO, NiPoint3::UNIT_X,
                             NiPoint3::UNIT_Y, NiPoint3(0.0f, 0.0f, 1.0f)));
         },
         NiPoint3(2.5f, 0.0f, 10.0f), kDown, 1.0f, true, 8.0f, 1},
        {"capsule across the ray",
         [] {
             return static_cast<NiBoundingVolume*>(
                 new NiCapsuleBV(1.0f, 5.0f, NiPoint3::ZERO, NiPoint3::UNIT_X));
         },
         NiPoint3(2.0f, 0.0f, 10.0f), kDown, 0.0f, true, 9.0f, 2},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        // The target of the previous row must go first, or the check without a target below would
        // pick the old holder.
        m_kPicker.m_spTarget = nullptr;
        // The volume's owner is the target: a parent would be tested by its own bound, which
        // an empty node's volume does not widen.
        NiRefPtr<NiNode> spHolder = new NiNode;
        AddVolume(spHolder, kCase.pfnMake(), NiCollisionData::PROPAGATE_NEVER);
        m_kPicker.m_fVolumeMargin = kCase.fMargin;
        EXPECT_EQ(m_kPicker.PickSorted(kCase.kOrigin, kCase.kDirection), false)
            << "without a target";
        spHolder->Update(0.0f);
        m_kPicker.m_spTarget = static_cast<NiNode*>(spHolder);
        ASSERT_EQ(m_kPicker.PickSorted(kCase.kOrigin, kCase.kDirection), kCase.bHit);
        // The test never sets this: PickSorted itself switches the picker to volume tests.
        EXPECT_EQ(m_kPicker.m_eIntersectType, 2);
        if (!kCase.bHit) {
            EXPECT_EQ(m_kPicker.GetResultCount(), 0u);
            // The remaining checks read result 0, which is null after a miss.
            continue;
        }
        ASSERT_EQ(m_kPicker.GetResultCount(), 1u);
        const PickResult* pkResult = m_kPicker.GetResult(0);
        EXPECT_EQ(pkResult->m_spObject, spHolder);
        EXPECT_EQ(pkResult->m_iVolumeKind, kCase.iKind);
        EXPECT_NEAR(pkResult->m_fDistance, kCase.fDistance, 1e-4f);
        const NiPoint3 kPoint = kCase.kOrigin + kCase.kDirection * kCase.fDistance;
        EXPECT_NEAR(pkResult->m_kIntersection.z, kPoint.z, 1e-4f);
        if (kCase.iKind == 1) {
            // The ray comes down on the top face, whose outward normal is +z.
            EXPECT_EQ(pkResult->m_kNormal, NiPoint3(0.0f, 0.0f, 1.0f)); // against the ray
        }
    }
}

// "Never" ends at the outer volume whether it is hit or missed, and "on success" opens the subtree
// only after a hit. The other two modes open it in both cases. Once the subtree is opened, the
// outer hit is not kept as a result: the count is 1 and the object is the inner node.
TEST_F(RayPickerHitTest, PropagationDecidesWhetherAVolumeHitEndsOrOpensTheSubtree) {
    // A node with a sphere volume around a child that is a sphere volume of its own; the ray
    // meets both, or neither when it passes beside them.
    const struct {
        NiCollisionData::PropagationMode eMode;
        bool bRayHits;
        bool bHit;
        bool bOuterIsResult;
        const char* pcWhat;
    } kCases[] = {
        {NiCollisionData::PROPAGATE_NEVER, true, true, true, "never: the outer hit ends it"},
        {NiCollisionData::PROPAGATE_NEVER, false, false, false, "never, missed: fails"},
        {NiCollisionData::PROPAGATE_ON_SUCCESS, true, true, false, "on success: descends"},
        {NiCollisionData::PROPAGATE_ON_SUCCESS, false, false, false, "on success, missed"},
        {NiCollisionData::PROPAGATE_ALWAYS, true, true, false, "always: descends"},
        {NiCollisionData::PROPAGATE_ALWAYS, false, true, false, "always, missed: descends"},
        {NiCollisionData::PROPAGATE_ON_FAILURE, true, true, false, "on failure: descends"},
        {NiCollisionData::PROPAGATE_ON_FAILURE, false, true, false, "on failure, missed"},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        NiRefPtr<NiNode> spOuter = new NiNode;
        NiRefPtr<NiNode> spInner = new NiNode;
        spOuter->AttachChild(spInner);
        // The inner volume is what the ray meets when the outer one opens its subtree; the
        // outer one misses when the ray passes at x = 4.
        AddVolume(spOuter, new NiSphereBV(3.0f), kCase.eMode);
        AddVolume(spInner, new NiSphereBV(8.0f), NiCollisionData::PROPAGATE_NEVER);
        // At x = 4 the ray is outside the outer radius 3 but inside the inner radius 8, so whether
        // the inner sphere is reached depends on the mode alone.
        const NiPoint3 kOrigin(kCase.bRayHits ? 0.0f : 4.0f, 0.0f, 20.0f);
        spOuter->Update(0.0f);
        m_kPicker.m_spTarget = static_cast<NiNode*>(spOuter);
        const bool bHit = m_kPicker.PickSorted(kOrigin, kDown);
        // A missed outer volume in the modes that descend anyway still reaches the inner one.
        EXPECT_EQ(bHit, kCase.bHit);
        if (!kCase.bHit) {
            continue;
        }
        ASSERT_EQ(m_kPicker.GetResultCount(), 1u);
        EXPECT_EQ(m_kPicker.GetResult(0)->m_spObject, kCase.bOuterIsResult
                                                          ? static_cast<NiAVObject*>(spOuter)
                                                          : static_cast<NiAVObject*>(spInner));
    }
}

TEST_F(RayPickerHitTest, AnAllHitsPickerSortsTheVolumesOfStandsItMeets) {
    // Character select: stands under named nodes, each with a box volume that ends the walk;
    // a ray from the camera meets the far stand's box, then the near one's, in child order.
    std::unique_ptr<RayPicker> pkPicker = RayPicker::InitAllHits();
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiTriShape* apkStands[3] = {};
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        NiRefPtr<NiNode> spAvatar = new NiNode;
        NiRefPtr<NiTriShape> spStand = MakeFloor(0.0f);
        // A plain pointer is enough, as the scene under spRoot keeps the stand alive after the
        // loop.
        apkStands[ui] = spStand;
        if (ui < 2) {
            AddVolume(spStand,
                      new NiBoxBV(NiPoint3(2.0f, 2.0f, 1.0f), NiPoint3::ZERO, NiPoint3::UNIT_X,
                                  NiPoint3::UNIT_Y, NiPoint3(0.0f, 0.0f, 1.0f)),
                      NiCollisionData::PROPAGATE_NEVER);
        }
        // Far stand at 10 along the ray, near one at 4; the third has no volume.
        spStand->SetTranslate(ui == 0 ? -20.0f : (ui == 1 ? -8.0f : -14.0f), 0.0f, 0.0f);
        spAvatar->AttachChild(spStand);
        spRoot->AttachChild(spAvatar);
    }
    // One Update after all stands are placed brings the two boxes to x = -20 and x = -8.
    spRoot->Update(0.0f);
    pkPicker->m_spTarget = static_cast<NiNode*>(spRoot);
    // Along -x from (-2, 0, 0): the boxes (half-width 2) are met at t = 4 and t = 16.
    ASSERT_TRUE(pkPicker->PickSorted(NiPoint3(-2.0f, 0.0f, 0.0f), NiPoint3(-1.0f, 0.0f, 0.0f)));
    ASSERT_EQ(pkPicker->GetResultCount(), 2u) << "the stand without a volume is not hit";
    // The near box spans -10 to -6, so the ray from -2 meets it after 4; the far one spans -22 to
    // -18 and is met after 16. The far stand was attached first, so this order comes from the
    // sorting.
    EXPECT_EQ(pkPicker->GetResult(0)->m_spObject, apkStands[1]);
    EXPECT_NEAR(pkPicker->GetResult(0)->m_fDistance, 4.0f, 1e-4f);
    EXPECT_EQ(pkPicker->GetResult(1)->m_spObject, apkStands[0]);
    EXPECT_NEAR(pkPicker->GetResult(1)->m_fDistance, 16.0f, 1e-4f);
    // One GetParent leads from the stand that was hit to its avatar node, and a second one to the
    // root.
    EXPECT_EQ(pkPicker->GetResult(1)->m_spObject->GetParent()->GetParent(), spRoot);
    EXPECT_EQ(pkPicker->GetResult(2), nullptr);
    pkPicker->m_spTarget = nullptr;
}

TEST_F(RayPickerHitTest, AGeometryWithoutVerticesShowsItsBoxOncePerRunAndHitsNothing) {
    std::string kShown;
    // The previous hook is kept to be put back at the end: the new one refers to a local string
    // and must not outlive the test.
    const MessageBoxHook kPrevious =
        SetMessageBoxHook([&kShown](HWND, LPCSTR pcText, LPCSTR pcCaption, UINT) {
            kShown += std::string(pcText) + "|" + pcCaption + ";";
            return 1;
        });
    std::string kTraced;
    const DebugOutputSink kPreviousSink =
        SetDebugOutputSink([&kTraced](const char* pcText) { kTraced += pcText; });
    std::uint16_t* pusList = new std::uint16_t[3]{0, 1, 2};
    // One triangle is listed but there are no vertices, so nothing could be read for its corners.
    NiRefPtr<NiTriShape> spShape =
        new NiTriShape(new NiTriShapeData(0, nullptr, nullptr, nullptr, nullptr, 0, 0, 1, pusList));
    EXPECT_FALSE(Pick(spShape, NiPoint3(0.0f, 0.0f, 0.0f), kDown));
    EXPECT_FALSE(Pick(spShape, NiPoint3(0.0f, 0.0f, 0.0f), kDown));
    EXPECT_FALSE(Pick(spShape, NiPoint3(0.0f, 0.0f, 0.0f), kDown));
    // The first pick showed the box, the other two wrote the trace lines checked below. This needs
    // the first geometry of this sort in the whole process to be picked here, so no test that runs
    // earlier may pick one.
    EXPECT_EQ(kShown, "111|aaa;") << "the box shows once per run";
    EXPECT_EQ(kTraced, "aaa: 111\naaa: 111\n") << "later ones are traced";
    SetDebugOutputSink(kPreviousSink);
    SetMessageBoxHook(kPrevious);
}

TEST_F(RayPickerHitTest, InitAllHitsKeepsEveryHitByBounds) {
    std::unique_ptr<RayPicker> pkPicker = RayPicker::InitAllHits();
    EXPECT_EQ(pkPicker->m_ePickType, 0);
    EXPECT_EQ(pkPicker->m_eSortType, 0);
    // Bounds are only the starting mode: PickSorted sets this to 2, as the volume test shows, so
    // the same picker finds volumes when it is used that way.
    EXPECT_EQ(pkPicker->m_eIntersectType, 0);
    EXPECT_EQ(pkPicker->m_eCoordinateType, 1);
    EXPECT_EQ(pkPicker->m_bFrontOnly, 1);
    EXPECT_EQ(pkPicker->GetResultCount(), 0u);
    EXPECT_EQ(pkPicker->GetResult(0), nullptr);
}
