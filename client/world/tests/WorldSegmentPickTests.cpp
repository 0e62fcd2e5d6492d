// The segment pick's candidates and the terrain ray walk.

#include <gtest/gtest.h>

#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/services/DataTableHolders.h"
#include "client/world/World.h"
#include "client/world/tests/WorldPickTestSupport.h"
#include "engine-ext/KtRdTerrain.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

using world_pick_test::Box;
using world_pick_test::MakeTriangle;
using world_pick_test::MakeVolumeNode;
using world_pick_test::WorldPickTest;

namespace {

// Compares axis by axis with an absolute tolerance. The checks are non-fatal, so one failing call
// can report all three axes.
void ExpectNear(const NiPoint3& kActual, const NiPoint3& kExpected, float fTolerance) {
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance);
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance);
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance);
}

// Takes its argument by value because Normalize works in place; the copy lets a unit vector be
// built inside an expression.
NiPoint3 Unit(NiPoint3 kVector) {
    kVector.Normalize();
    return kVector;
}

// Adds a terrain builder to the shared pick fixture. A test fills layers or the height grid,
// brings the scene up to date, then picks. The world outlives a row of a test table, so each row
// must replace or clear what the row before it left.
class WorldSegmentPickTest : public WorldPickTest {
protected:
    // SetTerrain
    //   The world terrain's height grid: uiW x uiH samples fCell apart, stored heights from
    //   fnHeight(i, j), heights = stored x fScale - fOffset.
    void SetTerrain(std::uint32_t uiW, std::uint32_t uiH, float fCell, float fScale, float fOffset,
                    const std::function<float(std::uint32_t, std::uint32_t)>& fn) {
        // A fatal assertion needs a void function, and it returns from this helper alone, not from
        // the calling test.
        KtRdTerrain* pkTerrain = TheWorld().GetTerrain();
        ASSERT_NE(pkTerrain, nullptr);
        // One factor is widened before the multiplication, so the sample count is not computed in
        // 32 bits.
        pkTerrain->m_pfHeights = std::make_unique<float[]>(std::size_t(uiW) * uiH);
        for (std::uint32_t j = 0; j < uiH; j++) {
            for (std::uint32_t i = 0; i < uiW; i++) {
                // Samples are stored row by row, i running fastest: in a grid 5 wide, sample (1,
                // 2) is at 2 x 5 + 1 = 11.
                pkTerrain->m_pfHeights[std::size_t(j) * uiW + i] = fn(i, j);
            }
        }
        // These are counts of samples, not cells: 21 samples a side make 20 cells.
        pkTerrain->m_uiWidth = uiW;
        pkTerrain->m_uiHeight = uiH;
        pkTerrain->m_fQuadWidth = fCell;
        pkTerrain->m_fQuadHeight = fCell;
        pkTerrain->m_fHeightScale = fScale;
        pkTerrain->m_fHeightOffset = fOffset;
    }
};

// The segment pick's scene: straight down at (55, 55) from z = 100, each layer holding
// something at a height (or nothing), each with a normal of its own.
struct SegmentScene {
    // The height is that of the box's top face, which the ray coming down meets first.
    std::optional<float> kGroundObject; // a box, normal (0, 0, 1)
    // The height is the one at (55, 55). A rise of 0.5 per unit of x gives the normal (-0.5, 0,
    // 1), which is (-1, 0, 2) in whole numbers.
    std::optional<float> kCollision;    // a triangle tilted along x, normal (-1, 0, 2)
    std::optional<float> kCollision2;   // tilted the other way, normal (1, 0, 2)
    // The normal is the plain cross product of two cell edges 10 long, 10 x 10 = 100, and is not
    // normalised.
    std::optional<float> kTerrain;      // flat grid of 10 x 10 cells, normal (0, 0, 100)
};

// A triangle through (55, 55, fZ) rising by fSlope per unit of x.
NiRefPtr<NiTriShape> Slope(float fZ, float fSlope) {
    // The corners lie 20 to either side of x = 55, hence the 20 x fSlope. With fZ = 10 and fSlope
    // = 0.5 their heights are 0, 20 and 0. The point (55, 55) is the middle of the edge from (75,
    // 35) to (35, 75), where the height is the mean of 20 and 0, so 10. The corners run
    // counter-clockwise seen from above, which turns the face up towards the ray.
    return MakeTriangle(NiPoint3(35.0f, 35.0f, fZ - 20.0f * fSlope),
                        NiPoint3(75.0f, 35.0f, fZ + 20.0f * fSlope),
                        NiPoint3(35.0f, 75.0f, fZ - 20.0f * fSlope));
}

} // namespace

// Each row fills some of the four layers and states which one the pick must report. The height
// alone cannot settle a tie, so every layer has its own normal and the normal names the winner.
TEST_F(WorldSegmentPickTest, TheNearestCandidateWinsAndTiesGoToTheLowerOne) {
    World& kWorld = TheWorld();
    const NiPoint3 kStart(55.0f, 55.0f, 100.0f);
    const NiPoint3 kEnd(55.0f, 55.0f, 0.0f);
    const NiPoint3 kUp(0.0f, 0.0f, 1.0f);
    // Normals from the collision layers are expected at unit length, here about (-0.447, 0,
    // 0.894), while the terrain's below keeps its raw length.
    const NiPoint3 kFirstSlope = Unit(NiPoint3(-1.0f, 0.0f, 2.0f));
    const NiPoint3 kSecondSlope = Unit(NiPoint3(1.0f, 0.0f, 2.0f));
    const NiPoint3 kTerrainNormal(0.0f, 0.0f, 100.0f);
    // The scene's values stand in the order of its fields: ground object, first collision layer,
    // second, terrain. An empty pair of braces leaves that layer without anything.
    const struct {
        const char* pcWhat;
        SegmentScene kScene;
        float fZ;
        NiPoint3 kNormal;
    } kCases[] = {
        {"ground object and collision level: the ground object", {0.0f, 0.0f, {}, {}}, 0.0f, kUp},
        {"the collision layer alone", {{}, 0.0f, {}, {}}, 0.0f, kFirstSlope},
        {"the collision layer nearer", {0.0f, 10.0f, {}, {}}, 10.0f, kFirstSlope},
        {"the ground object nearer", {10.0f, 0.0f, {}, {}}, 10.0f, kUp},
        {"both collision layers level: the first", {{}, 0.0f, 0.0f, {}}, 0.0f, kFirstSlope},
        {"the second collision layer nearer", {{}, 0.0f, 10.0f, {}}, 10.0f, kSecondSlope},
        {"the second collision layer alone", {{}, {}, 20.0f, {}}, 20.0f, kSecondSlope},
        {"the terrain above the collision", {{}, 0.0f, {}, 5.0f}, 5.0f, kTerrainNormal},
        {"the terrain below the collision", {{}, 5.0f, {}, 0.0f}, 5.0f, kFirstSlope},
        {"the terrain level with the collision", {{}, 0.0f, {}, 0.0f}, 0.0f, kFirstSlope},
        {"the terrain alone", {{}, {}, {}, 30.0f}, 30.0f, kTerrainNormal},
        {"terrain and ground object level: the ground object", {0.0f, {}, {}, 0.0f}, 0.0f, kUp},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        const SegmentScene& kScene = kCase.kScene;
        if (kScene.kGroundObject) {
            // The box reaches 1 above its centre, so the centre goes 1 below the wanted height:
            // for 10 it sits at 9 and its top at 10.
            kWorld.GetGroundObjectLayer()->AttachChild(MakeVolumeNode(
                NiPoint3(55.0f, 55.0f, *kScene.kGroundObject - 1.0f), Box(20.0f, 20.0f, 1.0f)));
        }
        if (kScene.kCollision) {
            kWorld.GetCollisionLayer()->AttachChild(Slope(*kScene.kCollision, 0.5f));
        }
        // The slope is the negative of the first layer's, so two triangles at the same height
        // still differ in their normals.
        if (kScene.kCollision2) {
            kWorld.GetCollisionLayer2()->AttachChild(Slope(*kScene.kCollision2, -0.5f));
        }
        if (kScene.kTerrain) {
            const float fHeight = *kScene.kTerrain;
            // 21 samples 10 apart cover 200 x 200, and (55, 55) is the middle of cell (5, 5),
            // clear of the cell's borders.
            SetTerrain(21, 21, 10.0f, 1.0f, 0.0f,
                       [fHeight](std::uint32_t, std::uint32_t) { return fHeight; });
        }
        // Must come after the attachments and before the pick, which has to see the nodes where
        // they were just placed.
        UpdateScene();
        NiPoint3 kPoint;
        NiPoint3 kNormal;
        float fDistance = 0.0f;
        ASSERT_TRUE(kWorld.PickSegment(kStart, kEnd, kPoint, kNormal, &fDistance));
        ExpectNear(kPoint, NiPoint3(55.0f, 55.0f, kCase.fZ), 1e-4f);
        ExpectNear(kNormal, kCase.kNormal, 1e-4f);
        // Level candidates meet the ray at exactly the same distance, so the ties are real.
        EXPECT_EQ(fDistance, 100.0f - kCase.fZ);
        // The distance is optional.
        NiPoint3 kAgain;
        // The same ray over the same scene repeats the same arithmetic, so the second point is
        // compared exactly.
        ASSERT_TRUE(kWorld.PickSegment(kStart, kEnd, kAgain, kNormal, nullptr));
        EXPECT_EQ(kAgain, kPoint);
        // Empties the scene for the next row, the terrain's grid included. A box left at height 0
        // would win the later ties at that height.
        kWorld.ClearLayers(true);
    }

    // Nothing in the way: false, nothing written.
    UpdateScene();
    // Every output gets a value of its own, so a write to any single component would show.
    NiPoint3 kPoint(1.0f, 2.0f, 3.0f);
    NiPoint3 kNormal(4.0f, 5.0f, 6.0f);
    float fDistance = 7.0f;
    EXPECT_FALSE(kWorld.PickSegment(kStart, kEnd, kPoint, kNormal, &fDistance));
    EXPECT_EQ(kPoint, NiPoint3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(kNormal, NiPoint3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(fDistance, 7.0f);
}

// Each row sets a grid, casts one ray at the terrain alone and checks hit, point, normal and
// distance. The rows cover the split of a cell into two triangles, the side a triangle is met
// from, and how far from the start cells are still tested.
TEST_F(WorldSegmentPickTest, TheTerrainWalkTestsTheCellsAroundTheStartFromAbove) {
    World& kWorld = TheWorld();
    // The height is captured by value, because the returned function is kept in the table after
    // this call has ended.
    const auto Flat = [](float fStored) {
        return [fStored](std::uint32_t, std::uint32_t) { return fStored; };
    };
    // Corner (1, 1) raised to 10 on cells of 1: the cells' diagonals decide the slopes.
    const auto Peak = [](std::uint32_t i, std::uint32_t j) {
        // With the heights at 0 elsewhere, the way a cell is split shows in the result. Cell (0,
        // 0) is split from (1, 0) to (0, 1), so at (0.75, 0.75) the height is 10 x (0.75 + 0.75 -
        // 1) = 5; the other diagonal would give 7.5. Cell (1, 0) is split from (1, 0) to (2, 1),
        // and (1.25, 0.75) gives 10 x (0.75 - 0.25) = 5.
        return i == 1 && j == 1 ? 10.0f : 0.0f;
    };
    // A cell counts as even or odd by the sum of its column and row: with cells of 10, (15, 25) is
    // in cell (1, 2), which is odd, and (15, 15) in cell (1, 1), which is even.
    const struct {
        const char* pcWhat;
        std::uint32_t uiSamples;
        // In the scaled row the stored 10 becomes 10 x 2 - 5 = 15.
        float fCell, fScale, fOffset;
        std::function<float(std::uint32_t, std::uint32_t)> fnHeight;
        // The end gives the direction and does not stop the ray: from z = 100 towards an end at z
        // = 50 the ground at 0 is still met. What bounds the walk is the square of cells around
        // the start. Ground 7 cells on, from x = -6.5 to 0.5, is met, but 9 cells on, from -8.5,
        // it is not. Nor is it met 15 cells on, where the ray from (0.5, 0.5, 10) comes down at x
        // = 15.5.
        NiPoint3 kStart, kEnd;
        bool bHit;
        // On a miss both stay empty and are not compared. The normals are raw cross products: (0,
        // 0, 100) on cells of 10, (0, 0, 1) on cells of 1.
        NiPoint3 kPoint, kNormal;
    } kCases[] = {
        {"flat, an odd cell", 5, 10.0f, 1.0f, 0.0f, Flat(0.0f), NiPoint3(15, 25, 100),
         NiPoint3(15, 25, -5), true, NiPoint3(15, 25, 0), NiPoint3(0, 0, 100)},
        {"flat, an even cell", 5, 10.0f, 1.0f, 0.0f, Flat(0.0f), NiPoint3(15, 15, 100),
         NiPoint3(15, 15, 50), true, NiPoint3(15, 15, 0), NiPoint3(0, 0, 100)},
        {"scaled and offset", 5, 10.0f, 2.0f, 5.0f, Flat(10.0f), NiPoint3(15, 25, 100),
         NiPoint3(15, 25, 0), true, NiPoint3(15, 25, 15), NiPoint3(0, 0, 100)},
        {"even cell, far side of (1, 0)-(0, 1)", 4, 1.0f, 1.0f, 0.0f, Peak,
         NiPoint3(0.75f, 0.75f, 50), NiPoint3(0.75f, 0.75f, 0), true, NiPoint3(0.75f, 0.75f, 5),
         NiPoint3(-10, -10, 1)},
        {"even cell, near side of (1, 0)-(0, 1)", 4, 1.0f, 1.0f, 0.0f, Peak,
         NiPoint3(0.2f, 0.4f, 50), NiPoint3(0.2f, 0.4f, 0), true, NiPoint3(0.2f, 0.4f, 0),
         NiPoint3(0, 0, 1)},
        {"odd cell, above (1, 0)-(2, 1)", 4, 1.0f, 1.0f, 0.0f, Peak, NiPoint3(1.25f, 0.75f, 50),
         NiPoint3(1.25f, 0.75f, 0), true, NiPoint3(1.25f, 0.75f, 5), NiPoint3(10, -10, 1)},
        {"odd cell, below (1, 0)-(2, 1)", 4, 1.0f, 1.0f, 0.0f, Peak, NiPoint3(1.7f, 0.4f, 50),
         NiPoint3(1.7f, 0.4f, 0), true, NiPoint3(1.7f, 0.4f, 0), NiPoint3(0, 0, 1)},
        {"from below: the back side",
         5,
         10.0f,
         1.0f,
         0.0f,
         Flat(0.0f),
         NiPoint3(15, 25, -50),
         NiPoint3(15, 25, 50),
         false,
         {},
         {}},
        {"along the ground",
         5,
         10.0f,
         1.0f,
         0.0f,
         Flat(0.0f),
         NiPoint3(5, 25, 5),
         NiPoint3(35, 25, 5),
         false,
         {},
         {}},
        {"meeting the ground 5 cells on", 41, 1.0f, 1.0f, 0.0f, Flat(0.0f),
         NiPoint3(0.5f, 0.5f, 10), NiPoint3(10.5f, 0.5f, -10), true, NiPoint3(5.5f, 0.5f, 0),
         NiPoint3(0, 0, 1)},
        {"meeting the ground 15 cells on: outside the square",
         41,
         1.0f,
         1.0f,
         0.0f,
         Flat(0.0f),
         NiPoint3(0.5f, 0.5f, 10),
         NiPoint3(30.5f, 0.5f, -10),
         false,
         {},
         {}},
        {"starting 8 cells off the grid: the square ends before it",
         41,
         1.0f,
         1.0f,
         0.0f,
         Flat(0.0f),
         NiPoint3(-8.5f, 3.5f, 9),
         NiPoint3(0.5f, 3.5f, 0),
         false,
         {},
         {}},
        {"starting 7 cells off the grid: its first column is in", 41, 1.0f, 1.0f, 0.0f, Flat(0.0f),
         NiPoint3(-6.5f, 3.5f, 7), NiPoint3(0.5f, 3.5f, 0), true, NiPoint3(0.5f, 3.5f, 0),
         NiPoint3(0, 0, 1)},
        {"far off the grid",
         5,
         10.0f,
         1.0f,
         0.0f,
         Flat(0.0f),
         NiPoint3(-1e30f, 1e30f, 100),
         NiPoint3(15, 25, 0),
         false,
         {},
         {}},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        // Replaces the grid and all its measures, so nothing carries over from the row before.
        SetTerrain(kCase.uiSamples, kCase.uiSamples, kCase.fCell, kCase.fScale, kCase.fOffset,
                   kCase.fnHeight);
        NiPoint3 kPoint(-1, -1, -1);
        NiPoint3 kNormal(-1, -1, -1);
        float fT = -1.0f;
        ASSERT_EQ(kWorld.PickTerrainSegment(kCase.kStart, kCase.kEnd, kPoint, kNormal, fT),
                  kCase.bHit);
        // A miss must leave the point and the distance at their starting values.
        if (!kCase.bHit) {
            EXPECT_EQ(kPoint, NiPoint3(-1, -1, -1));
            EXPECT_EQ(fT, -1.0f);
            continue;
        }
        ExpectNear(kPoint, kCase.kPoint, 1e-4f);
        ExpectNear(kNormal, kCase.kNormal, 1e-4f);
        // fT is a length in world units, not a fraction of the segment: the hit 5 cells on, 10
        // below its start, is at the root of 125, about 11.18.
        EXPECT_NEAR(fT, (kCase.kPoint - kCase.kStart).Length(), 1e-3f);
    }

    // A terrain without a grid meets nothing.
    kWorld.ClearLayers(true);
    NiPoint3 kPoint;
    NiPoint3 kNormal;
    float fT = 0.0f;
    // A ray over (15, 25) met the flat grid above, so the missing grid is what makes this one
    // fail.
    EXPECT_FALSE(
        kWorld.PickTerrainSegment(NiPoint3(15, 25, 100), NiPoint3(15, 25, 0), kPoint, kNormal, fT));
}

// A character whose mob row blocks the view takes the place of the ground objects when the ray
// meets it, even when it is farther away. The rows change the mob id and the body's position, and
// leave the rest of the scene alone.
TEST_F(WorldSegmentPickTest, ACharacterThatBlocksTheViewReplacesTheGroundObjectsWhereverItIs) {
    // "MobViewInfo.brn": mob 7 blocks the view (a non-zero u16 at 176), mob 8 does not.
    TempFolder kFolder;
    ASSERT_TRUE(kFolder.IsValid());
    std::vector<std::vector<std::uint8_t>> kRows;
    for (const auto& [usId, usBlocks] : {std::pair<std::uint16_t, std::uint16_t>{7, 1}, {8, 0}}) {
        // A row is built as raw bytes, zero but for the two fields set below; the second one at
        // 176 fits well inside the 182.
        std::vector<std::uint8_t> kRow(182, 0);
        LittleEndian::StoreU16(kRow.data(), usId);
        LittleEndian::StoreU16(kRow.data() + 176, usBlocks);
        kRows.push_back(kRow);
    }
    const std::string kPath = kFolder.PathOf(MobViewInfoHolder::kFileName);
    // The file is written under the holder's own name and version constants, so the test follows
    // the holder if they change.
    ASSERT_TRUE(WriteTableRows(kPath, MobViewInfoHolder::kVersion, kRows));
    ASSERT_TRUE(MobViewInfoHolder::Load(kPath.c_str()));
    ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
    // Read after CreateMainChar, which is what makes the main character exist.
    Char* pkChar = g_PKMAINCHAR;
    ASSERT_NE(pkChar, nullptr);

    // Straight down at (55, 55) from z = 100: a ground object at 40, the character's volume
    // lower, at 10 (or beside the ray).
    World& kWorld = TheWorld();
    kWorld.GetGroundObjectLayer()->AttachChild(
        MakeVolumeNode(NiPoint3(55.0f, 55.0f, 39.0f), Box(20.0f, 20.0f, 1.0f)));
    // The box is narrow, 5 to the side, so moving it to x = 200 takes it clear of the ray. The
    // smart pointer keeps the node alive when it is detached at the end.
    NiRefPtr<NiNode> spBody = MakeVolumeNode(NiPoint3(55.0f, 55.0f, 9.0f), Box(5.0f, 5.0f, 1.0f));
    pkChar->GetRootNode()->AttachChild(spBody);
    const struct {
        const char* pcWhat;
        std::uint16_t usMob;
        float fBodyX;
        float fZ;
    } kCases[] = {
        {"blocking, behind the ground object: still the character", 7, 55.0f, 10.0f},
        {"not blocking: the ground object", 8, 55.0f, 40.0f},
        {"blocking but missed: the ground object", 7, 200.0f, 40.0f},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        pkChar->SetMobId(kCase.usMob);
        spBody->SetTranslate(NiPoint3(kCase.fBodyX, 55.0f, 9.0f));
        // This test hangs the character's root in no layer, so it is updated by hand to bring the
        // body's world position up to date.
        pkChar->GetRootNode()->Update(0.0f);
        UpdateScene();
        NiPoint3 kPoint;
        NiPoint3 kNormal;
        float fDistance = 0.0f;
        ASSERT_TRUE(kWorld.PickSegment(NiPoint3(55.0f, 55.0f, 100.0f), NiPoint3(55.0f, 55.0f, 0.0f),
                                       kPoint, kNormal, &fDistance));
        // Both boxes face up, so the height tells them apart. For mob 7 the answer is z = 10 at
        // distance 90, although the ground object at z = 40 is only 60 away.
        EXPECT_NEAR(kPoint.z, kCase.fZ, 1e-4f);
        EXPECT_NEAR(fDistance, 100.0f - kCase.fZ, 1e-4f);
        EXPECT_EQ(kNormal, NiPoint3(0.0f, 0.0f, 1.0f));
    }

    // The body comes off while the character still exists; after RemoveEverything pkChar must not
    // be used.
    pkChar->GetRootNode()->DetachChild(spBody);
    CharManager::GetInstance().RemoveEverything();
    MobViewInfoHolder::ReleaseInstance();
}
