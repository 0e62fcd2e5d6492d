// The world's queries on a scene built in code: a flat terrain of 8 x 8 cells of 64 units, a
// bridge in the collision layer, characters on both character layers, a ground item and a
// house object along one ray; the block bitmap, routes, doors and areas; the attach and detach
// of ground items, house objects and effects; the distance order; the picker's life.

#include "client/world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "client/characters/CharListEntry.h"
#include "client/characters/CharManager.h"
#include "client/characters/CharWorldHooks.h"
#include "client/characters/GroundItemManager.h"
#include "client/characters/MainChar.h"
#include "client/characters/PreviewChar.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/world/CharWorldAnswers.h"
#include "client/world/WorldGameHooks.h"
#include "engine-ext/KtRdTerrain.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/image/NiImageConverter.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "platform/system/LittleEndian.h"
#include "testkit/DebugOutputCapture.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleGroundItems.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Unit length, like the other ray directions here, so a distance given back by a pick is in world
// units and can be compared with plain numbers.
const NiPoint3 kDown(0.0f, 0.0f, -1.0f);

// The terrain: 9 x 9 samples 64 units apart at height 0, so it spans (0, 0) to (512, 512).
constexpr std::uint32_t kTerrainSamples = 9;
constexpr float kTerrainQuad = 64.0f;
// SetUp hands this to the world as the height that downward queries start from. Over the bridge
// such a query travels 1000 - 10 = 990 units, and a surface at 1005 lies above the start and is
// not met.
constexpr float kTop = 1000.0f;
// The bridge: the collision layer's surface at height 10 over x and y in [100, 200].
constexpr float kBridgeHeight = 10.0f;

// The ray the cursor picks along: from (0, 100, 20) along +x.
const NiPoint3 kEye(0.0f, 100.0f, 20.0f);
// A level ray at height 20 passes over the bridge at 10 and the terrain at 0, so along it only
// what a test places itself can be hit.
const NiPoint3 kAlongX(1.0f, 0.0f, 0.0f);

// Quad
//   Two triangles over [x0, x1] x [y0, y1] at height z, facing up.
NiRefPtr<NiTriShape> Quad(float fX0, float fY0, float fX1, float fY1, float z) {
    // Both arrays come from new[] and are not freed here, because the shape data takes them over.
    // An array on the stack or one shared by two shapes would not do.
    NiPoint3* pkVertex = new NiPoint3[4]{NiPoint3(fX0, fY0, z), NiPoint3(fX1, fY0, z),
                                         NiPoint3(fX1, fY1, z), NiPoint3(fX0, fY1, z)};
    // Corners 0, 1, 2 and 0, 2, 3 run counter-clockwise seen from above, so the fronts face +z and
    // a ray coming down meets them. Another order of the indices would turn the surface away from
    // the ground picks.
    std::uint16_t* pusList = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
    return new NiTriShape(
        new NiTriShapeData(4, pkVertex, nullptr, nullptr, nullptr, 0, 0, 2, pusList));
}

// FacingQuad
//   A square of half-side 5 centred on kCentre, at right angles to the unit direction kDir and
//   facing back along it, so a ray along kDir meets it at the centre.
NiRefPtr<NiTriShape> FacingQuad(const NiPoint3& kCentre, const NiPoint3& kDir) {
    // kU and kV span the square. For kDir = (1, 0, 0) the cross product gives (0, -1, 0), scaled
    // below to (0, -5, 0), and kV becomes (0, 0, 5). The front is along kU x kV = (-25, 0, 0),
    // straight back at the ray.
    NiPoint3 kU = NiPoint3::Cross(kDir, NiPoint3(0.0f, 0.0f, 1.0f));
    // A vertical kDir has no cross product with the z axis, and scaling a zero vector would divide
    // by zero. The y axis serves as the helper then.
    if (kU.SqrLength() < 1e-6f) {
        kU = NiPoint3::Cross(kDir, NiPoint3(0.0f, 1.0f, 0.0f));
    }
    kU = kU * (5.0f / std::sqrt(kU.SqrLength()));
    // This has length 5 without scaling of its own, as kU is 5 long and at right angles to kDir.
    // It relies on kDir being a unit vector.
    const NiPoint3 kV = NiPoint3::Cross(kU, kDir);
    NiPoint3* pkVertex =
        new NiPoint3[4]{kCentre - kU - kV, kCentre + kU - kV, kCentre + kU + kV, kCentre - kU + kV};
    std::uint16_t* pusList = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
    return new NiTriShape(
        new NiTriShapeData(4, pkVertex, nullptr, nullptr, nullptr, 0, 0, 2, pusList));
}

// Body
//   A node with a collision sphere of radius 2 (the picks of the character layers test
//   volumes) and a small mesh, placed so that a ray along kDir from kFrom meets the sphere at
//   distance t.
NiRefPtr<NiNode> Body(const NiPoint3& kFrom, const NiPoint3& kDir, float t) {
    NiRefPtr<NiNode> spBody = new NiNode;
    spBody->SetName("Body");
    // The centre lies one radius beyond the wanted distance, so the near side of the sphere is at
    // t. For t = 50 along the cursor's ray the centre is at x = 52 and the hit at x = 50.
    spBody->SetTranslate(kFrom + kDir * (t + 2.0f));
    // Constructing the data with the node ties it to that node, which keeps it from then on. That
    // is why the raw pointer is not released here.
    NiCollisionData* pkData = new NiCollisionData(spBody);
    // The node is tested by its volume and the test stops there: with PROPAGATE_NEVER the cast
    // does not go on to the mesh below it. A hit therefore names this node and has the sphere's
    // distance.
    pkData->SetCollisionMode(NiCollisionData::USE_ABV);
    pkData->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
    // The volume is given in the node's own space around its origin, so it follows the translation
    // set above once the scene is updated.
    pkData->SetModelVolume(new NiSphereBV(2.0f));
    // A mesh for the bound the walk descends by; without collision data it is not hit itself.
    spBody->AttachChild(FacingQuad(NiPoint3(0.0f, 0.0f, 0.0f), kDir));
    return spBody;
}

// An entry of class 6 the character manager can make a preview of without tables.
CharListEntry Entry() {
    std::uint8_t aucBytes[CharListEntry::kSize] = {};
    // The class sits above the two lowest bits of this byte, so class 6 is stored as 6 << 2 = 24.
    // Bytes not set here stay zero.
    aucBytes[40] = 6 << 2;
    aucBytes[41] = 3;
    return CharListEntry::FromBytes(aucBytes);
}

// A game that can show its beginner tip and knows the house objects by their nodes' names
// ("House<id>").
class TestGame : public WorldGameHooks {
public:
    bool IsBeginnerTipShown() override { return m_bTipShown; }
    // A pick names the shape it hit, which has no name of its own, so the search climbs the
    // parents until a node called "House..." turns up. For "House12" the text after the five
    // letters gives 12. Nodes without a name are passed over, and if the top is reached rusId
    // stays as it was.
    bool FindMiniHouseObjectId(NiAVObject* pkPicked, std::uint16_t& rusId) override {
        for (NiAVObject* pkAt = pkPicked; pkAt != nullptr; pkAt = pkAt->GetParent()) {
            const char* pcName = pkAt->GetName();
            if (pcName != nullptr && std::strncmp(pcName, "House", 5) == 0) {
                rusId = static_cast<std::uint16_t>(std::atoi(pcName + 5));
                return true;
            }
        }
        return false;
    }
    // Set by the click test for its tip case. The effect on the click ray is there in all cases
    // and counts only while this is true.
    bool m_bTipShown = false;
};

// The world, the character manager and the ground-item list outlive a single test, so this fixture
// brings them to a known state in SetUp and undoes its changes in TearDown. A test starts with the
// flat terrain, the bridge, a picker, a house root and its own game hooks, already updated for
// picking. Whatever a test attaches afterwards needs another UpdateScene before it can be picked
// reliably.
class WorldQueryTest : public testing::Test {
protected:
    // The engine is started once for the whole suite, since the world's layers live on from one
    // test to the next and hold engine objects.
    static void SetUpTestSuite() { NiInit(); }
    static void TearDownTestSuite() {
        // The world outlives the suite, so its engine objects have to go before NiShutdown. Left
        // in place they would be released after the engine itself is down.
        World::GetInstance().ReleaseMiniHouse();
        World::GetInstance().ReleaseLayers();
        NiShutdown();
    }

    void SetUp() override {
        ASSERT_TRUE(m_kFolder.IsValid());
        World& kWorld = TheWorld();
        // Built first, because a test before may have ended with the layers released, and then
        // emptied, because one may have left them filled.
        kWorld.BuildLayers();
        kWorld.ClearLayers(true);
        kWorld.SetTopHeight(kTop);
        // The picks cast with the world's picker, which a shut-down before let go of.
        if (TheWorld().GetPicker() == nullptr) {
            TheWorld().CreatePicker();
        }
        // A house root left by a test before may hang under a scene root since released.
        if (kWorld.GetMiniHouseRoot() == nullptr ||
            kWorld.GetMiniHouseRoot()->GetParent() != kWorld.GetSceneRoot()) {
            // A result of 1 means that the house root was made. The parent is checked as well as
            // the pointer, as a root under a former scene root would never be reached by this
            // test's updates.
            ASSERT_EQ(kWorld.InitMiniHouse(kWorld.GetSceneRoot()), 1u);
        }
        // Has to follow ClearLayers, which would take the terrain's node off its layer again.
        BuildTerrain();
        kWorld.GetCollisionLayer()->AttachChild(
            Quad(100.0f, 100.0f, 200.0f, 200.0f, kBridgeHeight));
        // The hooks point at a member of this fixture, so TearDown must put the former ones back
        // before the fixture is destroyed.
        m_pkPreviousGame = SetWorldGameHooks(&m_kGame);
        CharManager::GetInstance().RemoveEverything();
        // Comes last, since world positions and bounds are worked out by the update. A surface
        // attached after it would be cast against with bounds that do not yet include it.
        UpdateScene();
    }

    void TearDown() override {
        World& kWorld = TheWorld();
        // The item list is emptied while the hooks set by AddItem are still in place, as its nodes
        // were hung in the world through them.
        g_kGroundItems.ReleaseAll();
        // Some tests release the layers on their way. Building them again gives the clearing
        // further down something to work on, whatever state the test ended in.
        kWorld.BuildLayers();
        CharManager::GetInstance().Shutdown();
        SetWorldGameHooks(m_pkPreviousGame);
        SetCharWorldHooks(nullptr);
        kWorld.ClearLayers(true);
        kWorld.ClearBlockBitmap();
        kWorld.GetDoorBlocks().Clear();
        kWorld.GetAreas().Clear();
        kWorld.SetTopHeight(0.0f);
        // Undone only if LoadItemTables ran. In the other tests m_spPreviousConverter is null, and
        // setting it would take away the converter the program had.
        if (m_bItemTables) {
            ItemViewInfoHolder::ReleaseInstance();
            NiImageConverter::SetImageConverter(m_spPreviousConverter);
            m_spPreviousConverter = nullptr;
            InitClientDirectories();
        }
    }

    static World& TheWorld() { return World::GetInstance(); }

    // BuildTerrain
    //   The world's terrain as a map load leaves it: the height grid, and its scene node (one
    //   flat quad over the grid) under the terrain layer.
    void BuildTerrain() {
        KtRdTerrain* pkTerrain = TheWorld().GetTerrain();
        ASSERT_NE(pkTerrain, nullptr);
        // These count samples, not quads: 9 samples make 8 quads of 64 units, so the grid ends at
        // 512. The vertex dimensions carry the same 9.
        pkTerrain->m_uiWidth = pkTerrain->m_uiHeight = kTerrainSamples;
        pkTerrain->m_kVertexDims.m_uiColumns = pkTerrain->m_kVertexDims.m_uiRows = kTerrainSamples;
        pkTerrain->m_fQuadWidth = pkTerrain->m_fQuadHeight = kTerrainQuad;
        // make_unique for an array sets its elements to zero, and that is what makes the terrain
        // flat at height 0.
        pkTerrain->m_pfHeights = std::make_unique<float[]>(kTerrainSamples * kTerrainSamples);
        pkTerrain->m_spRootNode = new NiNode;
        // One interval fewer than samples: 64 * (9 - 1) = 512, the same extent as the height grid.
        const float fSide = kTerrainQuad * (kTerrainSamples - 1);
        pkTerrain->m_spRootNode->AttachChild(Quad(0.0f, 0.0f, fSide, fSide, 0.0f));
        // The terrain exists twice. Height queries read the grid, while rays meet this mesh, so
        // the two have to agree in extent and height or the ground tests would contradict each
        // other.
        TheWorld().GetTerrainLayer()->AttachChild(pkTerrain->m_spRootNode);
    }

    // UpdateScene
    //   What the frame's update does for the picks: every pick target brought up to date.
    static void UpdateScene() {
        World& kWorld = TheWorld();
        // The collision layers get updates of their own besides the scene root. If one were left
        // out, objects newly attached to it would keep stale world positions and bounds in the
        // casts.
        kWorld.GetSceneRoot()->Update(0.0f);
        kWorld.GetCollisionLayer()->Update(0.0f);
        kWorld.GetCollisionLayer2()->Update(0.0f);
    }

    // AddChar
    //   A listed character with its body on the ray at distance t, its root under pkLayer.
    Char* AddChar(NiNode* pkLayer, float t, const NiPoint3& kFrom = kEye,
                  const NiPoint3& kDir = kAlongX) {
        // The preview stands at the origin here. The place that matters to the picks is that of
        // the body attached below.
        PreviewChar* pkChar = CharManager::GetInstance().CreatePreviewCharFromEntry(
            Entry(), NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(1.0f, 0.0f, 0.0f), true);
        // An EXPECT with a return by hand, because the fatal ASSERT macros of GoogleTest work only
        // in functions returning void. Callers check the pointer again.
        EXPECT_NE(pkChar, nullptr);
        if (pkChar == nullptr) {
            return nullptr;
        }
        // The root at the origin unturned: the body is placed in world coordinates.
        pkChar->GetRootNode()->SetTranslate(NiPoint3(0.0f, 0.0f, 0.0f));
        pkChar->GetRootNode()->SetRotate(NiMatrix3::IDENTITY);
        pkChar->GetRootNode()->AttachChild(Body(kFrom, kDir, t));
        pkLayer->AttachChild(pkChar->GetRootNode());
        // The character manager keeps the character, so the pointer holds until the manager's
        // Shutdown or RemoveEverything.
        return pkChar;
    }

    // AddPlayer
    //   The player's own character, its body on the ray at distance t under pkLayer.
    void AddPlayer(NiNode* pkLayer, float t) {
        // The main character is reached through the global g_PKMAINCHAR after this call. Its root
        // is set to the origin unturned, as in AddChar, so that the body can be placed in world
        // coordinates.
        ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
        ASSERT_NE(g_PKMAINCHAR, nullptr);
        NiNode* pkRoot = g_PKMAINCHAR->GetRootNode();
        pkRoot->SetTranslate(NiPoint3(0.0f, 0.0f, 0.0f));
        pkRoot->SetRotate(NiMatrix3::IDENTITY);
        pkRoot->AttachChild(Body(kEye, kAlongX, t));
        pkLayer->AttachChild(pkRoot);
    }

    // LoadItemTables
    //   The sample ground model and icon sheet and a view row of the item 7 at scale 1.
    void LoadItemTables() {
        // AddItem calls this for each item, but the steps may run only once per test. A second run
        // would save the test's own converter as the previous one, and TearDown would then restore
        // the wrong one.
        if (m_bItemTables) {
            return;
        }
        std::string kError;
        ASSERT_TRUE(WriteSampleGroundItems(m_kFolder.Path(), kError)) << kError;
        // The client finds its data relative to the program's path, so a path inside the temporary
        // folder makes it read the sample files written there. TearDown sets the directories back
        // with the call without a path.
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        // Held by a smart pointer, so the former converter survives being replaced on the next
        // line and can be put back in TearDown.
        m_spPreviousConverter = NiImageConverter::GetInstance();
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
        const std::string kPath = m_kFolder.PathOf(ItemViewInfoHolder::kFileName);
        // The row is for item 7, the number AddItem drops. Without it the list would have no view
        // data for that item.
        ASSERT_TRUE(WriteTableRows(kPath, ItemViewInfoHolder::kVersion,
                                   {SampleGroundItemViewRow(7, 1, kSampleIconSheet, 1.0f)}));
        ASSERT_TRUE(ItemViewInfoHolder::Load(kPath.c_str()));
        // Tells TearDown that the tables, the converter and the directories have to be put back.
        m_bItemTables = true;
    }

    // AddItem
    //   A dropped item of handle usHandle through the ground-item list and the world's answers,
    //   with a square facing the ray at distance t under its node.
    GroundItemEntry* AddItem(std::uint16_t usHandle, float t) {
        // The order matters: adding an item needs its view row and model, and the node reaches the
        // ground-item layer only through the hooks set on the next line.
        LoadItemTables();
        SetCharWorldHooks(&CharWorldAnswers::Instance());
        EXPECT_TRUE(g_kGroundItems.Add(7, usHandle, false, NiPoint3(0.0f, 0.0f, 0.0f), false));
        GroundItemEntry* pkEntry = g_kGroundItems.FindByHandle(usHandle);
        EXPECT_NE(pkEntry, nullptr);
        if (pkEntry != nullptr) {
            // The item was dropped at the origin, so a square under its node can be given in world
            // coordinates. The model itself lies there too, well away from the ray at y = 100.
            pkEntry->m_spNode->AttachChild(FacingQuad(kEye + kAlongX * t, kAlongX));
        }
        return pkEntry;
    }

    // AddHouseObject
    //   A house object "House<id>" with a square facing the ray at distance t.
    NiNode* AddHouseObject(std::uint16_t usId, float t) {
        // The local reference ends with this function. After that the house layer alone keeps the
        // object alive, so the returned pointer is good until the layers are cleared.
        NiRefPtr<NiNode> spObject = new NiNode;
        spObject->SetName(("House" + std::to_string(usId)).c_str());
        spObject->AttachChild(FacingQuad(kEye + kAlongX * t, kAlongX));
        EXPECT_TRUE(TheWorld().AttachMiniHouseNode(spObject));
        return spObject;
    }

    TempFolder m_kFolder;
    TestGame m_kGame;
    WorldGameHooks* m_pkPreviousGame = nullptr;
    // True once LoadItemTables has finished. It guards against a second load and decides what
    // TearDown undoes.
    bool m_bItemTables = false;
    NiRefPtr<NiImageConverter> m_spPreviousConverter;
};

} // namespace

// Runs one table of points through GetGroundHeight. With a terrain present, a miss leaves the
// output point alone, and a collision surface counts only where it is above the terrain and not
// above the top. The last part releases the layers and shows the different rule for a world that
// has no terrain.
TEST_F(WorldQueryTest, TheGroundIsTheHigherOfTheTerrainAndTheCollisionLayer) {
    World& kWorld = TheWorld();
    // A surface at the terrain's own height, and one above the top, which is not ground.
    kWorld.GetCollisionLayer()->AttachChild(Quad(300.0f, 300.0f, 400.0f, 400.0f, 0.0f));
    kWorld.GetCollisionLayer()->AttachChild(Quad(420.0f, 420.0f, 500.0f, 500.0f, kTop + 5.0f));
    UpdateScene();
    const struct {
        const char* pcWhat;
        float x, y;
        bool bFound;
        float z;
    } kCases[] = {
        {"terrain only", 50.0f, 60.0f, true, 0.0f},
        {"the bridge above the terrain", 150.0f, 150.0f, true, kBridgeHeight},
        {"a collision surface at the terrain's height", 350.0f, 350.0f, true, 0.0f},
        {"a surface above the top", 450.0f, 450.0f, true, 0.0f},
        {"off the terrain", 250.0f, -100.0f, false, 0.0f},
        {"off everything", 600.0f, 600.0f, false, 0.0f},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        // The filled-in -3 values are none of the expected answers, so they show whether the query
        // wrote to the point.
        NiPoint3 kPoint(-3.0f, -3.0f, -3.0f);
        ASSERT_EQ(kWorld.GetGroundHeight(kCase.x, kCase.y, kPoint), kCase.bFound);
        if (kCase.bFound) {
            // Compared exactly, because x and y are the given numbers passed through and only z is
            // found by the query.
            EXPECT_EQ(kPoint.x, kCase.x);
            EXPECT_EQ(kPoint.y, kCase.y);
            EXPECT_NEAR(kPoint.z, kCase.z, 1e-4f);
        } else {
            EXPECT_EQ(kPoint, NiPoint3(-3.0f, -3.0f, -3.0f)) << "untouched";
        }
    }

    // A world without a terrain object writes x and y only, whatever the collision layer has.
    kWorld.ReleaseLayers();
    ASSERT_EQ(kWorld.GetTerrain(), nullptr);
    NiPoint3 kPoint(-3.0f, -3.0f, -3.0f);
    EXPECT_FALSE(kWorld.GetGroundHeight(150.0f, 160.0f, kPoint));
    EXPECT_EQ(kPoint, NiPoint3(150.0f, 160.0f, -3.0f));
    // The house root needs a present scene root again after the release.
    ASSERT_EQ(kWorld.InitMiniHouse(kWorld.GetSceneRoot()), 1u);
}

TEST_F(WorldQueryTest, GroundPicksTakeTheHigherHitWithItsDistance) {
    World& kWorld = TheWorld();
    // A unit vector, as 0.36 + 0.64 = 1. From (84, 150, 90) it reaches height 10 after 80 / 0.8 =
    // 100 units, at x = 84 + 60 = 144, which is on the bridge. The terrain under it would be met
    // only at 112.5.
    const NiPoint3 kSlant(0.6f, 0.0f, -0.8f);
    const struct {
        const char* pcWhat;
        NiPoint3 kOrigin, kDirection;
        bool bHit;
        NiPoint3 kPoint;
        float fDistance;
    } kCases[] = {
        {"straight down on the terrain", {50.0f, 50.0f, 100.0f}, kDown, true, {50, 50, 0}, 100.0f},
        {"straight down on the bridge",
         {150.0f, 150.0f, 100.0f},
         kDown,
         true,
         {150, 150, 10},
         90.0f},
        {"slanted onto the bridge",
         {84.0f, 150.0f, 90.0f},
         kSlant,
         true,
         {144.0f, 150, 10},
         100.0f},
        {"from under the bridge", {150.0f, 150.0f, 5.0f}, kDown, true, {150, 150, 0}, 5.0f},
        {"upward", {50.0f, 50.0f, 5.0f}, NiPoint3(0, 0, 1), false, {}, 0.0f},
        {"beside everything", {700.0f, 700.0f, 100.0f}, kDown, false, {}, 0.0f},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        // Pick and PickGround go through the same table, since on ground alone they have to give
        // the same answers. The flag is printed on a failure to tell which one went wrong.
        for (const bool bWorldPick : {false, true}) {
            NiPoint3 kPoint(-3.0f, -3.0f, -3.0f);
            float fDistance = -3.0f;
            const bool bHit =
                bWorldPick ? kWorld.Pick(kCase.kOrigin, kCase.kDirection, kPoint, &fDistance)
                           : kWorld.PickGround(kCase.kOrigin, kCase.kDirection, kPoint, &fDistance);
            ASSERT_EQ(bHit, kCase.bHit) << bWorldPick;
            if (bHit) {
                EXPECT_NEAR((kPoint - kCase.kPoint).SqrLength(), 0.0f, 1e-4f) << bWorldPick;
                EXPECT_NEAR(fDistance, kCase.fDistance, 1e-3f) << bWorldPick;
            } else {
                // A miss leaves both the point and the distance as the caller had them.
                EXPECT_EQ(kPoint, NiPoint3(-3.0f, -3.0f, -3.0f));
                EXPECT_EQ(fDistance, -3.0f);
            }
        }
    }
    NiPoint3 kPoint;
    // The distance is optional, and null leaves it out.
    EXPECT_TRUE(kWorld.PickGround(NiPoint3(150, 150, 100), kDown, kPoint, nullptr));
    float fDistance = 0.0f;
    // This query starts from the top height, not from a given point, so its distance over the
    // bridge is 1000 - 10 = 990.
    ASSERT_TRUE(kWorld.GetGroundPointBelow(150.0f, 150.0f, kPoint, fDistance));
    EXPECT_NEAR(kPoint.z, kBridgeHeight, 1e-4f);
    EXPECT_NEAR(fDistance, kTop - kBridgeHeight, 1e-3f);
    EXPECT_FALSE(kWorld.GetGroundPointBelow(-50.0f, 150.0f, kPoint, fDistance));
}

// Each case places characters on the two layers and compares the pick with an index into its list.
// Within a layer the nearest body that is not the player's own decides, and if it is a dead
// monster the layer gives nothing. Between the layers the nearer hit wins, and the second layer
// wins a tie.
TEST_F(WorldQueryTest, TheCharacterPickWeighsBothLayers) {
    struct Placed {
        std::uint32_t uiLayer; // 1 or 2
        float t;
        bool bDeadMonster;
    };
    const struct {
        const char* pcWhat;
        std::vector<Placed> kChars;
        // The player's body at 20 stands in front of a character at 60 in one case, so a pick that
        // merely took the first hit would fail there.
        float fPlayer;          // the player's own on the first layer at that distance; 0 none
        std::int32_t iExpected; // index into kChars; -1 none
        float fDistance;
    } kCases[] = {
        {"nothing", {}, 0.0f, -1, 0.0f},
        {"the first layer alone", {{1, 50.0f, false}}, 0.0f, 0, 50.0f},
        {"the second layer alone", {{2, 70.0f, false}}, 0.0f, 0, 70.0f},
        {"the nearer layer", {{1, 80.0f, false}, {2, 60.0f, false}}, 0.0f, 1, 60.0f},
        {"the nearer layer, the other way", {{1, 40.0f, false}, {2, 60.0f, false}}, 0.0f, 0, 40.0f},
        {"equal distances: the second layer",
         {{1, 50.0f, false}, {2, 50.0f, false}},
         0.0f,
         1,
         50.0f},
        {"a dead monster hides the living behind it",
         {{1, 30.0f, true}, {1, 60.0f, false}},
         0.0f,
         -1,
         0.0f},
        {"a dead monster hides the first layer only",
         {{1, 30.0f, true}, {1, 60.0f, false}, {2, 90.0f, false}},
         0.0f,
         2,
         90.0f},
        {"a dead monster behind a living one",
         {{1, 30.0f, false}, {1, 60.0f, true}},
         0.0f,
         0,
         30.0f},
        {"the player's own is looked past", {{1, 60.0f, false}}, 20.0f, 0, 60.0f},
        {"the player's own alone", {}, 20.0f, -1, 0.0f},
    };
    World& kWorld = TheWorld();
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        std::vector<Char*> kChars;
        for (const Placed& kPlaced : kCase.kChars) {
            Char* pkChar = AddChar(
                kPlaced.uiLayer == 1 ? kWorld.GetCharLayer() : kWorld.GetCharLayer2(), kPlaced.t);
            ASSERT_NE(pkChar, nullptr);
            if (kPlaced.bDeadMonster) {
                // Two fields make a dead monster: not a player, and in the dead state. The
                // assertions below confirm that the character's own methods see it that way, as
                // the case would otherwise test a living one.
                pkChar->m_bIsPlayer = 0;
                pkChar->m_ucState = Char::kStateDead;
                ASSERT_TRUE(pkChar->IsMobActive());
                ASSERT_FALSE(pkChar->IsAlive());
            }
            kChars.push_back(pkChar);
        }
        if (kCase.fPlayer > 0.0f) {
            AddPlayer(kWorld.GetCharLayer(), kCase.fPlayer);
        }
        // Needed after the bodies are placed and before the cast, as their spheres reach their
        // world positions only here.
        UpdateScene();

        // A made-up pointer that is compared but never followed. It shows that a miss sets the
        // character to null, while the distance keeps its value of -3.
        Char* pkPicked = reinterpret_cast<Char*>(1);
        float fDistance = -3.0f;
        const bool bHit = kWorld.PickChar(kEye, kAlongX, pkPicked, fDistance);
        ASSERT_EQ(bHit, kCase.iExpected >= 0);
        if (bHit) {
            EXPECT_EQ(pkPicked, kChars[static_cast<std::size_t>(kCase.iExpected)]);
            EXPECT_NEAR(fDistance, kCase.fDistance, 1e-3f);
        } else {
            EXPECT_EQ(pkPicked, nullptr);
            EXPECT_EQ(fDistance, -3.0f);
        }
        // The roots leave the layers before the manager drops the characters, so the next case
        // starts with none. The terrain goes as well and is not rebuilt, which PickChar does not
        // mind.
        kWorld.ClearLayers(true);
        CharManager::GetInstance().Shutdown();
    }
}

// Runs the same distances along two rays, the level one for PickTarget and the descending one for
// PickForClick. The answers are 0 nothing, 1 a character, 2 the ground, 3 an item, 4 a house
// object and 10 the effect while the tip is shown. An item or house object wins over a character
// up to about 40 units in front of it, and a character wins over ground up to about 40 in front of
// it.
TEST_F(WorldQueryTest, TheTargetAndClickPicksChooseWithinTheirWindows) {
    World& kWorld = TheWorld();
    // The click ray descends to meet the terrain at distance 100.
    const NiPoint3 kClickFrom(0.0f, 100.0f, 80.0f);
    // From height 80 the ray drops 0.8 a unit and meets the terrain after 100 units at (60, 100,
    // 0). It crosses the bridge's height at x = 52.5, short of the bridge's edge at 100, so the
    // terrain is the ground it finds.
    const NiPoint3 kClickDir(0.6f, 0.0f, -0.8f);
    const struct {
        const char* pcWhat;
        // The cases at 39 and 41 lie on either side of the 40-unit window. An item at 89 behind a
        // character at 50 is chosen, while at 91 the character is. With both an item at 60 and a
        // house object at 50 the item wins, although it is farther.
        float fChar, fItem, fHouse; // distances along the ray; 0 for none
        bool bTip;
        std::uint32_t uiTarget;
        std::uint32_t uiClick;
    } kCases[] = {
        {"nothing but the ground", 0, 0, 0, false, 0, 2},
        {"a character", 50, 0, 0, false, 1, 1},
        {"an item 39 behind the character", 50, 89, 0, false, 3, 3},
        {"an item 41 behind the character", 50, 91, 0, false, 1, 1},
        {"an item in front of the character", 50, 20, 0, false, 3, 3},
        {"a house object 39 behind the character", 50, 0, 89, false, 4, 4},
        {"a house object 41 behind the character", 50, 0, 91, false, 1, 1},
        {"an item and a house object: the item", 0, 60, 50, false, 3, 3},
        {"a house object alone", 0, 0, 70, false, 4, 4},
        {"a character 39 behind the ground", 139, 0, 0, false, 1, 1},
        {"a character 41 behind the ground", 141, 0, 0, false, 1, 2},
        {"an item 41 behind the ground", 0, 141, 0, false, 3, 2},
        {"the tip shown and an effect hit", 50, 89, 0, true, 3, 10},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        Char* pkChar = nullptr;
        Char* pkClickChar = nullptr;
        GroundItemEntry* pkItem = nullptr;
        if (kCase.fChar > 0) {
            // Two characters, one for each ray and on different layers. Since they are different
            // objects, the checks can tell which ray's body was found.
            pkChar = AddChar(kWorld.GetCharLayer(), kCase.fChar);
            pkClickChar = AddChar(kWorld.GetCharLayer2(), kCase.fChar, kClickFrom, kClickDir);
        }
        if (kCase.fItem > 0) {
            // The item and the house object, unlike the character, are a single object with two
            // squares, one across each ray at the same distance. Both picks should therefore name
            // the same one.
            pkItem = AddItem(1, kCase.fItem);
            ASSERT_NE(pkItem, nullptr);
            pkItem->m_spNode->AttachChild(
                FacingQuad(kClickFrom + kClickDir * kCase.fItem, kClickDir));
        }
        if (kCase.fHouse > 0) {
            NiNode* pkHouse = AddHouseObject(12, kCase.fHouse);
            pkHouse->AttachChild(FacingQuad(kClickFrom + kClickDir * kCase.fHouse, kClickDir));
        }
        m_kGame.m_bTipShown = kCase.bTip;
        // At distance 30 on the click ray in all cases. With the tip hidden it must not change the
        // answer; with the tip shown it comes before the item and gives 10.
        kWorld.GetEffectChild()->AttachChild(FacingQuad(kClickFrom + kClickDir * 30.0f, kClickDir));
        UpdateScene();

        // The three outputs start with values that are wrong for all cases, so the checks below
        // also prove that the pick resets those it does not choose.
        Char* pkOutChar = reinterpret_cast<Char*>(1);
        GroundItemEntry* pkOutItem = reinterpret_cast<GroundItemEntry*>(1);
        std::uint16_t usId = 3;
        const std::uint32_t uiTarget = kWorld.PickTarget(kEye, kAlongX, pkOutChar, pkOutItem, usId);
        EXPECT_EQ(uiTarget, kCase.uiTarget);
        EXPECT_EQ(pkOutChar, uiTarget == 1 ? pkChar : nullptr);
        EXPECT_EQ(pkOutItem, uiTarget == 3 ? pkItem : nullptr);
        // 65535 is the largest 16-bit number and stands for no house object. The 12 is read by
        // TestGame from the node's name "House12".
        EXPECT_EQ(usId, uiTarget == 4 ? 12 : 65535);

        NiPoint3 kGround(-3.0f, -3.0f, -3.0f);
        const std::uint32_t uiClick =
            kWorld.PickForClick(kClickFrom, kClickDir, pkOutChar, kGround, pkOutItem, usId);
        // PickForClick also weighs the ground, so the two answers can differ: an item at 141 is a
        // target for the level ray, but lies 41 behind the ground at 100 for the click and gives
        // 2.
        EXPECT_EQ(uiClick, kCase.uiClick);
        EXPECT_EQ(pkOutChar, uiClick == 1 ? pkClickChar : nullptr);
        EXPECT_EQ(pkOutItem, uiClick == 3 ? pkItem : nullptr);
        EXPECT_EQ(usId, uiClick == 4 ? 12 : 65535);
        EXPECT_NEAR((kGround - NiPoint3(60.0f, 100.0f, 0.0f)).SqrLength(), 0.0f, 1e-3f)
            << "the ground point is written whatever is chosen";

        // The item goes from the list before the layers are emptied, so that handle 1 is free
        // again for the next case.
        g_kGroundItems.Clear();
        kWorld.ClearLayers(true);
        CharManager::GetInstance().Shutdown();
        // Clearing the layers took the terrain's node away, and the click picks of the next case
        // need it. The bridge is not put back, as neither ray meets it.
        BuildTerrain();
        UpdateScene();
    }

    // Nothing at all: 0, and the outputs as they start.
    kWorld.ClearLayers(true);
    // The terrain rebuilt at the end of the loop has just been cleared again, so now there is no
    // ground for the click ray either.
    UpdateScene();
    Char* pkOutChar = reinterpret_cast<Char*>(1);
    GroundItemEntry* pkOutItem = reinterpret_cast<GroundItemEntry*>(1);
    std::uint16_t usId = 3;
    NiPoint3 kGround(-3.0f, -3.0f, -3.0f);
    EXPECT_EQ(kWorld.PickForClick(kClickFrom, kClickDir, pkOutChar, kGround, pkOutItem, usId), 0u);
    EXPECT_EQ(pkOutChar, nullptr);
    EXPECT_EQ(pkOutItem, nullptr);
    EXPECT_EQ(usId, 65535);
    EXPECT_EQ(kGround, NiPoint3(-3.0f, -3.0f, -3.0f));
}

// The house picks with mode 0. PickMiniHouseHit gives back the very shape that was hit, not its
// parent. PickMiniHouseClick picks no object in this mode, yet still writes the ground point.
TEST_F(WorldQueryTest, TheHousePicksInTheLeastFormOfThePlayerHouse) {
    World& kWorld = TheWorld();
    ASSERT_EQ(kWorld.GetMiniHouseMode(), 0u);
    EXPECT_EQ(kWorld.PickMiniHouseHit(kEye, kAlongX), nullptr) << "an empty root";
    NiRefPtr<NiTriShape> spWall = FacingQuad(kEye + kAlongX * 40.0f, kAlongX);
    kWorld.GetMiniHouseRoot()->AttachChild(spWall);
    UpdateScene();
    EXPECT_EQ(kWorld.PickMiniHouseHit(kEye, kAlongX), spWall);
    // The same ray turned round has the wall behind its start and must miss.
    EXPECT_EQ(kWorld.PickMiniHouseHit(kEye, NiPoint3(-1.0f, 0.0f, 0.0f)), nullptr);

    // Starts as the wall, not null, so the check below shows that the call sets it to null itself.
    NiAVObject* pkObject = spWall;
    NiPoint3 kGround(-3.0f, -3.0f, -3.0f);
    EXPECT_EQ(kWorld.PickMiniHouseClick(NiPoint3(150, 150, 100), kDown, pkObject, kGround), 0u)
        << "house mode 0";
    EXPECT_EQ(pkObject, nullptr);
    EXPECT_NEAR(kGround.z, kBridgeHeight, 1e-4f) << "the ground point is picked first";
}

// One table of member function pointers takes the three kinds of object through the same steps:
// null is refused, attaching updates the node at once, detaching drops exactly one reference, and
// a freed slot is reused only by the effect root. The end covers detaching an effect when there is
// no effect root.
TEST_F(WorldQueryTest, AttachedObjectsHangUnderTheirLayersUpToDate) {
    World& kWorld = TheWorld();
    const struct {
        const char* pcWhat;
        bool (World::*pfnAttach)(NiAVObject*);
        bool (World::*pfnDetach)(NiAVObject*);
        NiNode* (World::*pfnLayer)();
    } kCases[] = {
        {"ground item", &World::AttachGroundItemNode, &World::DetachGroundItemNode,
         &World::GetGroundItemLayer},
        {"house object", &World::AttachMiniHouseNode, &World::DetachMiniHouseNode,
         &World::GetMiniHouseLayer},
        {"effect", &World::AttachEffectNode, &World::DetachEffectNode, &World::GetEffectRoot},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        NiNode* pkLayer = (kWorld.*kCase.pfnLayer)();
        EXPECT_FALSE((kWorld.*kCase.pfnAttach)(nullptr));
        EXPECT_FALSE((kWorld.*kCase.pfnDetach)(nullptr));
        NiRefPtr<NiNode> spFirst = new NiNode;
        NiRefPtr<NiNode> spSecond = new NiNode;
        spFirst->SetTranslate(NiPoint3(1.0f, 2.0f, 3.0f));
        ASSERT_TRUE((kWorld.*kCase.pfnAttach)(spFirst));
        ASSERT_TRUE((kWorld.*kCase.pfnAttach)(spSecond));
        EXPECT_EQ(spFirst->GetParent(), pkLayer);
        // No UpdateScene was called since attaching, so the world position can be right only if
        // attaching updated the node.
        EXPECT_EQ(spFirst->GetWorldTranslate(), pkLayer->GetWorldTranslate() + NiPoint3(1, 2, 3))
            << "updated on attaching";
        // Gives the child count when the node is not among the children, an index that is one past
        // the last slot.
        const auto SlotOf = [pkLayer](NiAVObject* pkChild) {
            std::uint32_t uiSlot = 0;
            while (uiSlot < pkLayer->GetChildCount() && pkLayer->GetAt(uiSlot) != pkChild) {
                uiSlot++;
            }
            return uiSlot;
        };
        const std::uint32_t uiFirstSlot = SlotOf(spFirst);
        const std::uint32_t uiSecondSlot = SlotOf(spSecond);
        // Taken while both the test and the layer hold the node. The test's own reference keeps it
        // alive after the detach, so the count can still be read.
        const std::uint32_t uiRefs = spFirst->GetRefCount();
        ASSERT_TRUE((kWorld.*kCase.pfnDetach)(spFirst));
        EXPECT_EQ(spFirst->GetParent(), nullptr);
        EXPECT_EQ(spFirst->GetRefCount(), uiRefs - 1) << "the layer let go of it";
        // The effect root fills its first free slot; the others append.
        NiRefPtr<NiNode> spThird = new NiNode;
        ASSERT_TRUE((kWorld.*kCase.pfnAttach)(spThird));
        const bool bFirstFree = kCase.pfnLayer == &World::GetEffectRoot;
        // With the first node in slot 0 and the second in slot 1, detaching the first leaves slot
        // 0 empty. The effect root puts the third node into 0, the other two layers into 2.
        EXPECT_EQ(SlotOf(spThird), bFirstFree ? uiFirstSlot : uiSecondSlot + 1);
    }
    kWorld.ReleaseLayers();
    NiRefPtr<NiNode> spLoose = new NiNode;
    // Without an effect root the detach reports success for anything, even null, whereas with one
    // null gives false as tested above.
    EXPECT_TRUE(kWorld.DetachEffectNode(spLoose)) << "no effect root yet";
    EXPECT_TRUE(kWorld.DetachEffectNode(nullptr));
    ASSERT_EQ(kWorld.InitMiniHouse(kWorld.GetSceneRoot()), 1u);
}

TEST_F(WorldQueryTest, CharactersSortByTheirNodesDistanceNullsLast) {
    World& kWorld = TheWorld();
    std::vector<Char*> kChars;
    // Seen from (5, 5, 0) these x values are 25, 10 and 15 units away, so the sorted order is the
    // second, the third and the first character.
    for (const float x : {30.0f, -5.0f, 20.0f}) {
        Char* pkChar = AddChar(kWorld.GetCharLayer(), 10.0f);
        ASSERT_NE(pkChar, nullptr);
        // No update follows, so the order has to come from the root's translation as set here, not
        // from world data of an earlier update.
        pkChar->GetRootNode()->SetTranslate(NiPoint3(x, 5.0f, 0.0f));
        kChars.push_back(pkChar);
    }
    const World::NodeNearerFirst kOrder{NiPoint3(5.0f, 5.0f, 0.0f)};
    std::vector<Char*> kSorted = {kChars[0], nullptr, kChars[1], kChars[2]};
    std::sort(kSorted.begin(), kSorted.end(), kOrder);
    EXPECT_EQ(kSorted, (std::vector<Char*>{kChars[1], kChars[2], kChars[0], nullptr}));
    // std::sort needs an order in which nothing comes before itself. The same holds for two nulls,
    // checked at the end; breaking this rule makes the sort's behaviour undefined.
    EXPECT_FALSE(kOrder(kChars[1], kChars[1])) << "equal distances do not sort first";
    EXPECT_FALSE(kOrder(nullptr, kChars[0]));
    EXPECT_TRUE(kOrder(kChars[0], nullptr));
    EXPECT_FALSE(kOrder(nullptr, nullptr));
}

TEST_F(WorldQueryTest, ThePickerIsMadeAgainAndEveryPickMissesWithoutOne) {
    World& kWorld = TheWorld();
    KtRayPicker* pkBefore = kWorld.GetPicker();
    ASSERT_NE(pkBefore, nullptr);
    // One picker for every query: the nearest-only cast leaves one result, the nearest.
    kWorld.GetCollisionLayer()->AttachChild(Quad(100.0f, 100.0f, 200.0f, 200.0f, 30.0f));
    UpdateScene();
    NiPoint3 kPoint;
    ASSERT_TRUE(kWorld.GetGroundHeight(150.0f, 150.0f, kPoint));
    EXPECT_NEAR(kPoint.z, 30.0f, 1e-4f);
    EXPECT_EQ(kWorld.GetPicker()->GetResultCount(), 1u);
    // The query does not reset the picker after use, so its target holds a reference to the layer
    // until the next cast or until the picker is made anew.
    EXPECT_EQ(static_cast<NiAVObject*>(kWorld.GetPicker()->m_spTarget),
              static_cast<NiAVObject*>(kWorld.GetCollisionLayer()))
        << "left as it is";

    kWorld.RecreatePicker();
    KtRayPicker* pkPicker = kWorld.GetPicker();
    ASSERT_NE(pkPicker, nullptr);
    // The new picker starts without the settings, target and results of the casts before, so a
    // query must set up what it needs itself.
    EXPECT_EQ(pkPicker->m_ePickType, 0);
    EXPECT_EQ(pkPicker->m_eIntersectType, 0);
    EXPECT_EQ(static_cast<NiAVObject*>(pkPicker->m_spTarget), nullptr);
    EXPECT_EQ(pkPicker->GetResultCount(), 0u);

    kWorld.ReleasePicker();
    EXPECT_EQ(kWorld.GetPicker(), nullptr);
    // The collision layer is cast against and drops out without a picker, but the terrain's height
    // is read from its grid. The answer falls from 30 to 0 and is still a success.
    ASSERT_TRUE(kWorld.GetGroundHeight(150.0f, 150.0f, kPoint)) << "the terrain answers";
    EXPECT_EQ(kPoint.z, 0.0f);
    EXPECT_FALSE(kWorld.Pick(NiPoint3(150, 150, 100), kDown, kPoint, nullptr));
    EXPECT_FALSE(kWorld.PickGround(NiPoint3(150, 150, 100), kDown, kPoint, nullptr));
    Char* pkChar = nullptr;
    float fDistance = 0.0f;
    EXPECT_FALSE(kWorld.PickChar(kEye, kAlongX, pkChar, fDistance));
    EXPECT_EQ(kWorld.PickMiniHouseHit(kEye, kAlongX), nullptr);
    // Puts a picker back, and with it the state the test began with.
    kWorld.CreatePicker();
    ASSERT_NE(kWorld.GetPicker(), nullptr);
}

// ---- Block bitmap, routes, doors and areas ----------------------------------------------------

namespace {

// Bitmap
//   A square bitmap of uiSide cells (a multiple of 8), the listed cells blocked.
Bytes Bitmap(std::uint32_t uiSide,
             const std::vector<std::pair<std::uint32_t, std::uint32_t>>& kSet) {
    // A row takes one bit a cell and starts at a whole byte, so 16 cells need 2 bytes a row and 32
    // in all.
    Bytes kRows(uiSide / 8 * uiSide, 0);
    for (const auto& [x, y] : kSet) {
        // The lowest bit is the leftmost cell of its byte. In a bitmap of 16 cells, cell (10, 3)
        // is byte 3 * 2 + 1 = 7, bit 2, the value 0x04.
        kRows[y * (uiSide / 8) + x / 8] |= static_cast<std::uint8_t>(1u << (x % 8));
    }
    return kRows;
}

// Square
//   Every cell of [x0, x1] x [y0, y1].
std::vector<std::pair<std::uint32_t, std::uint32_t>>
Square(std::uint32_t uiX0, std::uint32_t uiY0, std::uint32_t uiX1, std::uint32_t uiY1) {
    // Both ends are included, and the cells come row by row from the left.
    // BlockedAroundNeedsAllNineCells relies on that order when it erases cells by index.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> kCells;
    for (std::uint32_t y = uiY0; y <= uiY1; y++) {
        for (std::uint32_t x = uiX0; x <= uiX1; x++) {
            kCells.emplace_back(x, y);
        }
    }
    return kCells;
}

// Coord
//   The world coordinate of cell c's corner.
float Coord(std::uint32_t c) {
    // A cell is 6.25 units wide, so cell 10 begins at 62.5. Routes are given in these corners, not
    // in the cells' middles.
    return static_cast<float>(c) * 6.25f;
}

// Centre
//   A world coordinate inside cell c, away from its edges.
float Centre(std::uint32_t c) {
    // The 3 keeps the point well inside the cell, so rounding cannot push it into a neighbour.
    // Cell 10 gives 65.5, and 65.5 / 6.25 = 10.48 truncates back to 10.
    return static_cast<float>(c) * 6.25f + 3.0f;
}

// The corner cells are both part of the door: x from 8 to 23 is 16 cells. kFirst is the mask
// written for flag 1 and kSecond the one for flag 0, each with one bit a cell.
struct Door {
    const char* pcName;
    std::uint32_t x0, y0, x1, y1;
    Bytes kFirst, kSecond;
};

// DoorFile
//   A "sbi" file of the doors, their masks in order.
Bytes DoorFile(const std::vector<Door>& kDoors) {
    // The count takes 4 bytes and an entry 56: 32 for the name and six 4-byte numbers. The zero
    // fill also ends a name shorter than 32 characters.
    Bytes kFile(4 + 56 * kDoors.size(), 0);
    LittleEndian::StoreU32(kFile.data(), static_cast<std::uint32_t>(kDoors.size()));
    Bytes kMasks;
    for (std::size_t i = 0; i < kDoors.size(); i++) {
        std::uint8_t* pucEntry = kFile.data() + 4 + 56 * i;
        std::memcpy(pucEntry, kDoors[i].pcName, std::strlen(kDoors[i].pcName));
        // The corners are followed by the size of one mask and the place of the first, counted
        // from the start of the mask block. The second mask follows directly. In the door test
        // "Gate" has size 16 at 0, and "Wall" size 8 at 32.
        const std::uint32_t auiFields[6] = {kDoors[i].x0,
                                            kDoors[i].y0,
                                            kDoors[i].x1,
                                            kDoors[i].y1,
                                            static_cast<std::uint32_t>(kDoors[i].kFirst.size()),
                                            static_cast<std::uint32_t>(kMasks.size())};
        for (std::uint32_t k = 0; k < 6; k++) {
            LittleEndian::StoreU32(pucEntry + 32 + 4 * k, auiFields[k]);
        }
        kMasks.insert(kMasks.end(), kDoors[i].kFirst.begin(), kDoors[i].kFirst.end());
        kMasks.insert(kMasks.end(), kDoors[i].kSecond.begin(), kDoors[i].kSecond.end());
    }
    kFile.insert(kFile.end(), kMasks.begin(), kMasks.end());
    return kFile;
}

// Built from a range, so zero bytes inside the data are kept. A construction from a character
// pointer would stop at the first of them.
std::string AsText(const Bytes& kBytes) {
    return std::string(kBytes.begin(), kBytes.end());
}

} // namespace

// IsBlockedAround is true only if the cell and its eight neighbours are all blocked, with cells
// outside the bitmap counting as blocked. At cell (0, 0) the five neighbours outside count, so
// four blocked cells suffice.
TEST_F(WorldQueryTest, BlockedAroundNeedsAllNineCells) {
    World& kWorld = TheWorld();
    const struct {
        const char* pcWhat;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> kBlocked;
        std::uint32_t cx, cy;
        bool bBlocked;
    } kCases[] = {
        {"all nine", Square(4, 4, 6, 6), 5, 5, true},
        {"a free corner", Square(4, 4, 6, 6), 6, 6, false},
        {"only the centre", {{5, 5}}, 5, 5, false},
        {"at the bitmap's corner, outside counting as blocked", Square(0, 0, 1, 1), 0, 0, true},
        {"at the far corner", Square(14, 14, 15, 15), 15, 15, true},
        {"nothing blocked", {}, 8, 8, false},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        // The first number is the bytes in a row and the second the rows: 2 * 8 = 16 cells by 16,
        // matching what Bitmap(16, ...) builds.
        ASSERT_TRUE(kWorld.SetBlockBitmap(2, 16, Bitmap(16, kCase.kBlocked)));
        EXPECT_EQ(kWorld.IsBlockedAround(Centre(kCase.cx), Centre(kCase.cy)), kCase.bBlocked);
    }
    // Square(4, 4, 6, 6) with its cell (6, 6) free: each of the nine cells tested.
    for (std::uint32_t uiFree = 0; uiFree < 9; uiFree++) {
        auto kCells = Square(4, 4, 6, 6);
        // Frees one cell in turn, from index 0 = (4, 4) to 8 = (6, 6). Each must be enough to make
        // the answer false, so no neighbour is forgotten.
        kCells.erase(kCells.begin() + uiFree);
        ASSERT_TRUE(kWorld.SetBlockBitmap(2, 16, Bitmap(16, kCells)));
        EXPECT_FALSE(kWorld.IsBlockedAround(Centre(5), Centre(5))) << uiFree;
    }
    // -7 / 6.25 = -1.12 truncates to column -1, whose right neighbour is column 0 inside the
    // bitmap. -20 / 6.25 = -3.2 gives column -3, whose neighbours are all outside.
    EXPECT_FALSE(kWorld.IsBlockedAround(-7.0f, Centre(5)))
        << "the cell right of the negative one is column 0, free";
    EXPECT_TRUE(kWorld.IsBlockedAround(-20.0f, Centre(5))) << "all nine outside";
    kWorld.ClearBlockBitmap();
    // Without a bitmap all cells count as outside and therefore as blocked.
    EXPECT_TRUE(kWorld.IsBlockedAround(Centre(5), Centre(5))) << "no bitmap";
}

// FindPath turns world coordinates into cells, searches, and copies up to the given number of
// waypoints as x, y pairs of cell corners. The start is not among the points of a found route, so
// a straight line has one. The path finder keeps its full list, and the copied points are compared
// with it.
TEST_F(WorldQueryTest, RoutesGoCellToCellAndCountWhatIsCopied) {
    World& kWorld = TheWorld();
    // The wall fills column 6 from row 0 to 12 and leaves rows 13 to 15 open, so a route from
    // column 2 to column 10 has to go round its lower end.
    ASSERT_TRUE(kWorld.SetBlockBitmap(2, 16, Bitmap(16, Square(6, 0, 6, 12))));
    const struct {
        const char* pcWhat;
        float fX0, fY0, fX1, fY1;
        std::uint32_t uiMax;
        bool bResult;
        // The route round the wall is not pinned to a number. It is checked against the finder's
        // own count instead, and must have more than one point since the straight line is blocked.
        std::uint32_t uiCount; // 0: the route's own count, more than one
        bool bReaches;
        PathCell kLast; // the last waypoint
    } kCases[] = {
        {"a straight line", Centre(1), Centre(1), Centre(4), Centre(2), 8, true, 1, true, {4, 2}},
        {"the cell of 6.2499 is 0, of 6.25 is 1",
         Centre(4),
         Centre(2),
         6.2499f,
         6.25f,
         8,
         true,
         1,
         true,
         {0, 1}},
        {"-6.0 truncates to cell 0",
         Centre(3),
         Centre(1),
         -6.0f,
         Centre(1),
         8,
         true,
         1,
         true,
         {0, 1}},
        {"round the wall", Centre(2), Centre(2), Centre(10), Centre(2), 8, true, 0, true, {10, 2}},
        {"no room for points",
         Centre(2),
         Centre(2),
         Centre(10),
         Centre(2),
         0,
         true,
         0,
         true,
         {10, 2}},
        {"only the start", Centre(3), Centre(3), Centre(3), Centre(3), 8, false, 1, false, {3, 3}},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        float afPoints[2 * 40];
        std::fill(std::begin(afPoints), std::end(afPoints), -1.0f);
        std::uint32_t uiCount = 99;
        // Starts as the opposite of the expected value, which shows both that a successful call
        // writes it and that a failed one does not.
        bool bReaches = !kCase.bReaches;
        ASSERT_EQ(kWorld.FindPath(kCase.fX0, kCase.fY0, kCase.fX1, kCase.fY1, kCase.uiMax, afPoints,
                                  uiCount, bReaches),
                  kCase.bResult);
        const PathFinder& kFinder = kWorld.GetPathFinder();
        // With no room nothing is copied and the count is 0, yet the call succeeds and the finder
        // still holds the whole route.
        if (kCase.uiMax == 0) {
            EXPECT_EQ(uiCount, 0u);
        } else if (kCase.uiCount > 0) {
            EXPECT_EQ(uiCount, kCase.uiCount);
        } else {
            EXPECT_EQ(uiCount, std::min(kFinder.m_uiWaypointCount, kCase.uiMax));
            EXPECT_GT(uiCount, 1u);
        }
        // The array was filled with -1, a value no cell corner can have, so a point written past
        // the count would show here.
        EXPECT_EQ(afPoints[2 * uiCount], -1.0f) << "nothing past the count";
        for (std::uint32_t ui = 0; ui < uiCount; ui++) {
            EXPECT_EQ(afPoints[2 * ui], Coord(kFinder.m_akWaypoints[ui].x)) << ui;
            EXPECT_EQ(afPoints[2 * ui + 1], Coord(kFinder.m_akWaypoints[ui].y)) << ui;
        }
        ASSERT_GE(kFinder.m_uiWaypointCount, 1u);
        EXPECT_EQ(kFinder.m_akWaypoints[kFinder.m_uiWaypointCount - 1], kCase.kLast);
        // The last copied point is the goal only when the copy was not cut short. This also skips
        // the case with a count of 0, where 2 * uiCount - 2 would be no valid index.
        if (uiCount == kFinder.m_uiWaypointCount) {
            EXPECT_EQ(afPoints[2 * uiCount - 2], Coord(kCase.kLast.x));
            EXPECT_EQ(afPoints[2 * uiCount - 1], Coord(kCase.kLast.y));
        }
        if (kCase.bResult) {
            EXPECT_EQ(bReaches, kCase.bReaches);
        } else {
            EXPECT_EQ(bReaches, !kCase.bReaches) << "untouched";
        }
    }
}

TEST_F(WorldQueryTest, ALongWindingRouteCopiesAtMostTheMaximumOfItsThirtyTwoWaypoints) {
    // Corridors of 8 cells at the odd rows of 128, joined at alternating ends: the smoothed
    // route would need more than 32 waypoints.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> kWall = Square(8, 0, 127, 127);
    const auto kTopRow = Square(0, 0, 7, 0);
    kWall.insert(kWall.end(), kTopRow.begin(), kTopRow.end());
    for (std::uint32_t k = 1; k <= 30; k++) {
        // Closes the even rows 2 to 60 but for one cell: column 7 for odd k, column 0 for even k.
        // A route from (0, 1) to (7, 61) must therefore cross the strip from side to side between
        // one gap and the next.
        const auto kRow = k % 2 == 1 ? Square(0, 2 * k, 6, 2 * k) : Square(1, 2 * k, 7, 2 * k);
        kWall.insert(kWall.end(), kRow.begin(), kRow.end());
    }
    World& kWorld = TheWorld();
    ASSERT_TRUE(kWorld.SetBlockBitmap(16, 128, Bitmap(128, kWall)));
    // A maximum above, at and below the 32 waypoints the finder holds. The largest still fits the
    // array of 40 points.
    for (const std::uint32_t uiMax : {40u, 32u, 5u}) {
        float afPoints[2 * 40] = {};
        std::uint32_t uiCount = 0;
        bool bReaches = false;
        ASSERT_TRUE(kWorld.FindPath(Centre(0), Centre(1), Centre(7), Centre(61), uiMax, afPoints,
                                    uiCount, bReaches));
        EXPECT_EQ(kWorld.GetPathFinder().m_uiWaypointCount, 32u);
        EXPECT_EQ(uiCount, std::min(32u, uiMax)) << "the number copied";
        // Still true although the waypoints were cut at 32: it tells that the search reached the
        // goal, not that the copied points do.
        EXPECT_TRUE(bReaches);
    }
}

TEST_F(WorldQueryTest, DoorsWriteTheirMasksIntoTheBitmap) {
    World& kWorld = TheWorld();
    // "Gate": 16 x 8 cells at (8, 8), two bytes a row. Its first mask blocks the cells of bits
    // 0 and 2 of each row's first byte and bit 7 of its second; its second mask blocks column
    // 9 only. "Wall": 8 x 8 at (28, 0), half outside the 32-cell bitmap.
    Bytes kGateFirst(16, 0);
    Bytes kGateSecond(16, 0);
    for (std::uint32_t uiRow = 0; uiRow < 8; uiRow++) {
        // Bits 0 and 2 of the first byte are columns 8 + 0 and 8 + 2, and bit 7 of the second byte
        // is column 8 + 8 + 7 = 23. The 0x02 of the second mask is bit 1, column 9.
        kGateFirst[2 * uiRow] = 0x05;
        kGateFirst[2 * uiRow + 1] = 0x80;
        kGateSecond[2 * uiRow] = 0x02;
    }
    const std::string kPath = m_kFolder.PathOf("Map.sbi");
    ASSERT_TRUE(m_kFolder.WriteFile(
        "Map.sbi", AsText(DoorFile({{"Gate", 8, 8, 23, 15, kGateFirst, kGateSecond},
                                    {"Wall", 28, 0, 35, 7, Bytes(8, 0xFF), Bytes(8, 0)}}))));

    // Row y of columns 7 to 24 as text, a blocked cell '#'; Expected: the same of a list.
    const auto Blocked = [&kWorld](std::uint32_t uiY, std::uint32_t uiX0 = 7,
                                   std::uint32_t uiX1 = 24) {
        std::string kRow;
        for (std::uint32_t x = uiX0; x <= uiX1; x++) {
            kRow += kWorld.IsBlockedCell(x, uiY) ? '#' : '.';
        }
        return kRow;
    };
    // The columns must lie between uiX0 and uiX1, as they are used as places in the string.
    const auto Expected = [](std::vector<std::uint32_t> kColumns, std::uint32_t uiX0 = 7,
                             std::uint32_t uiX1 = 24) {
        std::string kRow(uiX1 - uiX0 + 1, '.');
        for (const std::uint32_t x : kColumns) {
            kRow[x - uiX0] = '#';
        }
        return kRow;
    };
    std::vector<std::uint32_t> kWholeDoor;
    for (std::uint32_t x = 8; x <= 23; x++) {
        kWholeDoor.push_back(x);
    }
    // Row 15 of the gate is blocked beforehand. This is what tells the flags apart: flag 1 leaves
    // these cells blocked, flag 0 clears those that its mask does not set.
    ASSERT_TRUE(kWorld.SetBlockBitmap(4, 32, Bitmap(32, Square(8, 15, 23, 15))));
    EXPECT_FALSE(kWorld.ApplyDoorBlock("Gate", 1)) << "no door file yet";
    EXPECT_EQ(Blocked(8), Expected({}));

    ASSERT_TRUE(kWorld.LoadDoorFile(kPath.c_str()));
    ASSERT_TRUE(kWorld.ApplyDoorBlock("gATE", 1)) << "any letter case";
    for (const std::uint32_t uiY : {8u, 12u}) {
        EXPECT_EQ(Blocked(uiY), Expected({8, 10, 23})) << uiY;
    }
    EXPECT_EQ(Blocked(15), Expected(kWholeDoor)) << "a set flag only adds";
    EXPECT_EQ(Blocked(16), Expected({})) << "below the door";

    ASSERT_TRUE(kWorld.ApplyDoorBlock("GATE", 0));
    for (const std::uint32_t uiY : {8u, 12u, 15u}) {
        EXPECT_EQ(Blocked(uiY), Expected({9})) << "a clear flag also clears, row " << uiY;
    }

    EXPECT_FALSE(kWorld.ApplyDoorBlock("Gatehouse", 1));
    EXPECT_FALSE(kWorld.ApplyDoorBlock("", 1));
    // The first door is "Gate". Its first mask adds columns 8, 10 and 23 to column 9, which is
    // left from the flag 0 before.
    ASSERT_TRUE(kWorld.ApplyDoorBlock(nullptr, 1)) << "no name: the first door";
    EXPECT_EQ(Blocked(8), Expected({8, 9, 10, 23}));

    // The door covers columns 28 to 35 but the bitmap ends at 31. The row below the door stays
    // free, so the cells beyond the edge did not run over into other rows.
    ASSERT_TRUE(kWorld.ApplyDoorBlock("Wall", 1)) << "written inside the bitmap only";
    EXPECT_EQ(Blocked(0, 27, 31), ".####");
    EXPECT_EQ(Blocked(7, 27, 31), ".####");
    EXPECT_EQ(Blocked(8, 27, 31), ".....");

    // A table filled otherwise, with a height of 4: the debug line and nothing written.
    DoorBlockSet& kDoors = kWorld.GetDoorBlocks();
    // The corners are inclusive, so a difference of 3 makes 4 rows. The door is refused before a
    // cell is written, and the bitmap stays as it was.
    kDoors.m_akDoors[0].m_uiY1 = kDoors.m_akDoors[0].m_uiY0 + 3;
    DebugOutputCapture kDebug;
    EXPECT_FALSE(kWorld.ApplyDoorBlock("Gate", 0));
    EXPECT_EQ(kDebug.Text(), "Error Door Block Data\n");
    EXPECT_EQ(Blocked(8), Expected({8, 9, 10, 23}));
    // The height is put back to 8 rows and the width made 6 + 1 = 7 cells, so the width alone
    // causes this refusal.
    kDoors.m_akDoors[0].m_uiX1 = kDoors.m_akDoors[0].m_uiX0 + 6;
    kDoors.m_akDoors[0].m_uiY1 = kDoors.m_akDoors[0].m_uiY0 + 7;
    EXPECT_FALSE(kWorld.ApplyDoorBlock("Gate", 0)) << "narrower than 8 cells";

    EXPECT_FALSE(kWorld.LoadDoorFile(m_kFolder.PathOf("None.sbi").c_str()));
    // A failed load leaves no doors at all. LoadAreaFile behaves the other way and keeps its old
    // areas.
    EXPECT_EQ(kDoors.GetEntryCount(), 0u) << "cleared before the load";
}

// Builds a file with one area of each of two kinds and asks for points just inside and outside.
// Names are compared with their letter case, unlike door names, and a null or unknown name is in
// no area.
TEST_F(WorldQueryTest, AreasAnswerByTheirExactName) {
    World& kWorld = TheWorld();
    EXPECT_FALSE(kWorld.IsInArea("Town", 0.0f, 0.0f)) << "no areas yet";
    Bytes kFile(4, 0);
    LittleEndian::StoreU32(kFile.data(), 2);
    const auto Record = [&kFile](const char* pcName, std::uint32_t uiKind,
                                 std::vector<float> kValues) {
        // A record is 32 bytes of name, 4 of kind, and then the values: three for kind 0 and five
        // for kind 1. Records therefore differ in length and must be read in order.
        Bytes kRecord(36 + 4 * kValues.size(), 0);
        std::memcpy(kRecord.data(), pcName, std::strlen(pcName));
        LittleEndian::StoreU32(kRecord.data() + 32, uiKind);
        for (std::size_t i = 0; i < kValues.size(); i++) {
            std::uint32_t uiBits = 0;
            // Copies the bits of the float unchanged, so they can be stored in little-endian order
            // like the whole numbers.
            std::memcpy(&uiBits, &kValues[i], 4);
            LittleEndian::StoreU32(kRecord.data() + 36 + 4 * i, uiBits);
        }
        kFile.insert(kFile.end(), kRecord.begin(), kRecord.end());
    };
    // A circle around (0, 0) with radius 10. The point at 9.9 is inside and the one at exactly 10
    // is not.
    Record("Town", 0, {0.0f, 0.0f, 10.0f});
    // A box around (100, 0) with half sides 10 and 5, turned by 90 degrees, so it reaches 5 along
    // x and 10 along y. (105, 0) and (100, 10) on its edges are inside, while (110, 0), which the
    // unturned box would touch, is not.
    Record("Arena", 1, {100.0f, 0.0f, 10.0f, 5.0f, 90.0f});
    ASSERT_TRUE(m_kFolder.WriteFile("Map.aid", AsText(kFile)));
    ASSERT_TRUE(kWorld.LoadAreaFile(m_kFolder.PathOf("Map.aid").c_str()));
    const struct {
        const char* pcName;
        float x, y;
        bool bInside;
    } kCases[] = {
        {"Town", 9.9f, 0.0f, true},     {"Town", 10.0f, 0.0f, false},
        {"town", 0.0f, 0.0f, false},    {"Arena", 100.0f, 10.0f, true},
        {"Arena", 105.0f, 0.0f, true},  {"Arena", 110.0f, 0.0f, false},
        {"Nowhere", 0.0f, 0.0f, false}, {nullptr, 0.0f, 0.0f, false},
    };
    for (const auto& kCase : kCases) {
        EXPECT_EQ(kWorld.IsInArea(kCase.pcName, kCase.x, kCase.y), kCase.bInside)
            << (kCase.pcName ? kCase.pcName : "null") << " " << kCase.x << ", " << kCase.y;
    }
    EXPECT_FALSE(kWorld.LoadAreaFile(m_kFolder.PathOf("None.aid").c_str()));
    EXPECT_TRUE(kWorld.IsInArea("Town", 0.0f, 0.0f)) << "a missing file keeps the areas";
}

// Loads a bitmap file into the world's block object and hands that object to the search grid,
// which keeps a pointer to it and no copy. Deleting the object therefore has to clear the grid's
// pointer too.
TEST_F(WorldQueryTest, TheBlockObjectIsHandedToTheSecondSearch) {
    World& kWorld = TheWorld();
    kWorld.CreateBlockBitmap();
    BlockBitmap* pkBlock = kWorld.GetBlockBitmap();
    ASSERT_NE(pkBlock, nullptr);
    Bytes kFile(8, 0);
    // The file begins with the bytes in a row and the number of rows, the same two numbers
    // SetBlockBitmap takes, followed by the rows.
    LittleEndian::StoreU32(kFile.data(), 2);
    LittleEndian::StoreU32(kFile.data() + 4, 16);
    const Bytes kRows = Bitmap(16, {{3, 4}});
    kFile.insert(kFile.end(), kRows.begin(), kRows.end());
    ASSERT_TRUE(m_kFolder.WriteFile("Map.brbd", AsText(kFile)));
    ASSERT_TRUE(pkBlock->Load(m_kFolder.PathOf("Map.brbd").c_str()));
    kWorld.AttachBlockBitmap();
    BlockSearchGrid& kSearch = kWorld.GetBlockSearchGrid();
    EXPECT_EQ(kSearch.m_pkBitmap, pkBlock);
    // The grid has a size of its own, not that of the 16 x 16 cells loaded here.
    EXPECT_EQ(kSearch.m_uiWidth, 256u);
    EXPECT_EQ(kSearch.m_uiHeight, 256u);
    EXPECT_EQ(kSearch.m_uiLimit, 1000u);
    EXPECT_TRUE(kSearch.IsBlocked(3, 4));
    EXPECT_FALSE(kSearch.IsBlocked(4, 4));
    kWorld.DeleteBlockBitmap();
    EXPECT_EQ(kWorld.GetBlockBitmap(), nullptr);
    EXPECT_EQ(kSearch.m_pkBitmap, nullptr);
    // A grid without a bitmap answers that the cell is free, the opposite of
    // World::IsBlockedAround, which takes a missing bitmap as blocked.
    EXPECT_FALSE(kSearch.IsBlocked(3, 4));
}

// Goes through the interface the characters use and checks where its answers differ from the
// world's own: the ground point on a miss, the points given as NiPoint3 with z left alone, and the
// count as the return value.
TEST_F(WorldQueryTest, TheCharactersAskTheWorldThroughItsAnswers) {
    World& kWorld = TheWorld();
    CharWorldAnswers& kAnswers = CharWorldAnswers::Instance();
    NiPoint3 kPoint;
    ASSERT_TRUE(kAnswers.GetGroundPoint(150.0f, 160.0f, kPoint));
    EXPECT_EQ(kPoint, NiPoint3(150.0f, 160.0f, kBridgeHeight));
    EXPECT_FALSE(kAnswers.GetGroundPoint(-100.0f, 160.0f, kPoint));
    // On a miss x and y are still written and z becomes 0, where GetGroundHeight would leave the
    // point as it was. The 10 from the call before shows that z really is written.
    EXPECT_EQ(kPoint, NiPoint3(-100.0f, 160.0f, 0.0f));

    ASSERT_TRUE(kWorld.SetBlockBitmap(2, 16, Bitmap(16, Square(6, 0, 6, 12))));
    EXPECT_TRUE(kAnswers.IsBlocked(Centre(6), Centre(3)));
    EXPECT_FALSE(kAnswers.IsBlocked(Centre(5), Centre(3)));
    NiPoint3 akPoints[40];
    // The 7 in z is there to be found again, as the route has only x and y and must not touch the
    // height.
    std::fill(std::begin(akPoints), std::end(akPoints), NiPoint3(-1.0f, -1.0f, 7.0f));
    bool bReaches = false;
    const std::uint32_t uiCount =
        kAnswers.FindPath(Centre(2), Centre(2), Centre(10), Centre(2), akPoints, 40, bReaches);
    ASSERT_GT(uiCount, 1u);
    EXPECT_TRUE(bReaches);
    const PathFinder& kFinder = kWorld.GetPathFinder();
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        EXPECT_EQ(akPoints[ui], NiPoint3(Coord(kFinder.m_akWaypoints[ui].x),
                                         Coord(kFinder.m_akWaypoints[ui].y), 7.0f))
            << "z as given";
    }
    EXPECT_EQ(akPoints[uiCount], NiPoint3(-1.0f, -1.0f, 7.0f));
    // World::FindPath reports this case as a failure with a count of 1. The answer for the
    // characters is 0 points, so they need to look at the count only.
    EXPECT_EQ(kAnswers.FindPath(Centre(3), Centre(3), Centre(3), Centre(3), akPoints, 40, bReaches),
              0u)
        << "nowhere to go";
    // Room for one point gives a count of 1 though the route is longer: the return value is the
    // number copied, not the length of the route.
    EXPECT_EQ(kAnswers.FindPath(Centre(2), Centre(2), Centre(10), Centre(2), akPoints, 1, bReaches),
              1u);

    EXPECT_FALSE(kAnswers.IsInArea("Town", 0.0f, 0.0f));
    NiRefPtr<NiNode> spItem = new NiNode;
    kAnswers.AddGroundItemNode(spItem);
    EXPECT_EQ(spItem->GetParent(), kWorld.GetGroundItemLayer());
    kAnswers.RemoveGroundItemNode(spItem);
    EXPECT_EQ(spItem->GetParent(), nullptr);
}
