// The map loader against writer-made map folders read through the scene reader: what goes
// into which layer, the description file's lines and their edge cases, the failures, the
// optional files, the reload in place, the ground-object names over loads, the toggle and
// house steps, and the engine's live objects over many loads.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/world/World.h"
#include "client/world/WorldGameHooks.h"
#include "client/world/tests/LoadingRecorder.h"
#include "client/world/tests/MapFolderWriter.h"
#include "client/world/tests/MapInfoTestTable.h"
#include "client/world/tests/MapViewTestTable.h"
#include "engine-ext/KtRdTerrain.h"
#include "engine-ext/RdFadeNode.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/image/NiImageConverter.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/scene/NiPortalLibrary.h"
#include "engine/core/scene/NiRoomGroup.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/system/DebugOutput.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

// The game hooks of the map load, recorded.
class LoadHooks : public WorldGameHooks {
public:
    // Keeps the last pair of flags and counts the calls, so a test can tell one call from a
    // repeated one.
    void SetMapToggleFlags(bool bState, bool bAllowed) override {
        m_iToggleCalls++;
        m_bToggleState = bState;
        m_bToggleAllowed = bAllowed;
    }
    void EnterMiniHouse(std::uint8_t ucEntry) override { m_kEntries.push_back(ucEntry); }

    int m_iToggleCalls = 0;
    // Starts at the opposite of what the tests expect from a load, so a hook that was never called
    // cannot pass for one that was given false.
    bool m_bToggleState = true;
    bool m_bToggleAllowed = false;
    // A list rather than a single value, so a second entry into the house or an unwanted one shows
    // up as well.
    std::vector<std::uint8_t> m_kEntries;
};

// Children
//   The children of a node, in slot order, empty slots left out.
std::vector<NiAVObject*> Children(NiNode* pkNode) {
    // The result is a copy of the slots, so a caller may move nodes while going through it. The
    // pointers hold no references and are good only as long as the node keeps its children.
    std::vector<NiAVObject*> kChildren;
    for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
        if (NiAVObject* pkChild = pkNode->GetAt(ui)) {
            kChildren.push_back(pkChild);
        }
    }
    return kChildren;
}

// Collect
//   Every object under pkObject (itself included) that kTest accepts.
void Collect(NiAVObject* pkObject, const std::function<bool(NiAVObject*)>& kTest,
             std::vector<NiAVObject*>& kFound) {
    // A missing root gives an empty result rather than a crash, and FadeNodes inherits this.
    if (pkObject == nullptr) {
        return;
    }
    // The parent is tested before its children, and the search goes on below an accepted object,
    // so nested matches are found as well.
    if (kTest(pkObject)) {
        kFound.push_back(pkObject);
    }
    // Anything that is not a node has no children, which ends the recursion.
    if (NiNode* pkNode = NiDynamicCast<NiNode>(pkObject)) {
        for (NiAVObject* pkChild : Children(pkNode)) {
            Collect(pkChild, kTest, kFound);
        }
    }
}

std::vector<RdFadeNode*> FadeNodes(NiNode* pkRoot) {
    std::vector<NiAVObject*> kFound;
    Collect(
        pkRoot, [](NiAVObject* pkObject) { return NiDynamicCast<RdFadeNode>(pkObject); }, kFound);
    std::vector<RdFadeNode*> kNodes;
    for (NiAVObject* pkObject : kFound) {
        // The plain cast is sound because the test passed to Collect has already accepted only
        // RdFadeNode objects.
        kNodes.push_back(static_cast<RdFadeNode*>(pkObject));
    }
    return kNodes;
}

// The tolerance of 1e-3 leaves room for rounding in positions and axes that went through
// rotations. The checks are not fatal, so one run reports each wrong coordinate.
void ExpectPoint(const NiPoint3& kActual, const NiPoint3& kExpected, const char* pcWhat) {
    EXPECT_NEAR(kActual.x, kExpected.x, 1e-3f) << pcWhat;
    EXPECT_NEAR(kActual.y, kExpected.y, 1e-3f) << pcWhat;
    EXPECT_NEAR(kActual.z, kExpected.z, 1e-3f) << pcWhat;
}

// Colours are copied from the text without such arithmetic, hence the tighter tolerance of 1e-5.
void ExpectColour(const NiColor& kActual, const NiColor& kExpected, const char* pcWhat) {
    EXPECT_NEAR(kActual.r, kExpected.r, 1e-5f) << pcWhat;
    EXPECT_NEAR(kActual.g, kExpected.g, 1e-5f) << pcWhat;
    EXPECT_NEAR(kActual.b, kExpected.b, 1e-5f) << pcWhat;
}

// OnlyLines
//   A description of exactly these lines.
MapDescription OnlyLines(const std::vector<std::string>& kLines) {
    MapDescription kText;
    // The version section carries all the lines and the other sections are emptied, because a
    // fresh MapDescription is already a complete, valid map. An empty list gives an empty file.
    kText.version = kLines;
    kText.sky.clear();
    kText.water.clear();
    kText.ground.clear();
    kText.lights.clear();
    kText.objects.clear();
    kText.end.clear();
    return kText;
}

// Gives each test an engine, a temporary client folder and the valid map "Test01", of which a test
// then changes one thing before calling LoadMap. The world, the converter, the debug sink and the
// hooks are shared by the whole run, so SetUp keeps the previous values and TearDown puts them
// back. LoadMap(false) is a full load that must replace the last one's content, and LoadMap(true)
// is the reload in place.
class WorldMapLoadTest : public testing::Test {
protected:
    void SetUp() override {
        // Each library is started only if it is not running yet, and the flag records that.
        // TearDown then stops just what this fixture started and leaves a library that others use
        // alone.
        m_bStartedEngine = !NiIsCoreLibraryStarted();
        if (m_bStartedEngine) {
            NiCoreLibraryStartup();
        }
        // The ground objects' rooms and the controllers are read by their libraries.
        m_bStartedPortals = !NiPortalLibrary::IsInitialized();
        if (m_bStartedPortals) {
            NiPortalLibrary::Init();
        }
        m_bStartedAnimation = !NiAnimationLibrary::IsInitialized();
        if (m_bStartedAnimation) {
            NiAnimationLibrary::Init();
        }
        m_bStartedCollision = !NiCollisionLibrary::IsInitialized();
        if (m_bStartedCollision) {
            NiCollisionLibrary::Init();
        }
        ASSERT_TRUE(m_kFolder.IsValid());
        // Has to come before the tables and the map are read, since the client's folders then lie
        // inside the temporary folder.
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        // The terrain reads its blend image through the image converter.
        m_spPreviousConverter = NiImageConverter::GetInstance();
        // The previous converter is held by m_spPreviousConverter, so it survives being replaced
        // and can be put back.
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
        // The sink captures this fixture, and the hooks set next point at its member, so neither
        // may stay installed after the test.
        m_kPreviousSink =
            SetDebugOutputSink([this](const char* pcText) { m_kDebugLines.push_back(pcText); });
        m_pkPreviousHooks = SetWorldGameHooks(&m_kHooks);
        // A load changes this engine-wide setting, so its value is noted before the first one.
        m_uiCloneNaming = NiObjectNET::ms_uiCloneNaming;
        // The lights are made anew for each test, while the picker and the block bitmap are made
        // only when the world has none.
        ASSERT_TRUE(TheWorld().CreateLights());
        if (TheWorld().GetPicker() == nullptr) {
            TheWorld().CreatePicker();
        }
        if (TheWorld().GetBlockBitmap() == nullptr) {
            TheWorld().CreateBlockBitmap();
        }
        // Lists the names of the maps this file loads: "Test01" for most tests, the other three
        // for the toggle and house test.
        ASSERT_TRUE(LoadMapInfoOf(m_kFolder, {{1, "Test01"}, {2, "Rou"}, {3, "Roux"}, {4, "Eld"}}));
        TheWorld().SetCurrentMapName(Name12("Test01"));
        // Type 0 goes with the "field" folder, the one RemoveMapFile also works in.
        TheWorld().SetMapType(0);
        std::string kError;
        // The map's files are written last, once the folders are known. From here on a test has a
        // map that loads and needs to write only what it changes.
        ASSERT_TRUE(m_kMap.WriteModels(kError)) << kError;
        ASSERT_TRUE(m_kMap.WriteMapFiles(kError)) << kError;
        ASSERT_TRUE(m_kMap.WriteDescription(MapDescription().Text(), kError)) << kError;
    }

    // Everything that points into this fixture is detached first, then the world lets go of its
    // objects, and the engine's libraries stop last.
    void TearDown() override {
        SetWorldGameHooks(m_pkPreviousHooks);
        SetDebugOutputSink(m_kPreviousSink);
        TheWorld().ClearAnimatedObjects();
        TheWorld().Shutdown();
        TheWorld().SetCurrentMapName(Name12("nonMap"));
        TheWorld().SetMapType(0);
        // A load sets the top height, and the first test also raises it by hand.
        TheWorld().SetTopHeight(0.0f);
        // The world and the engine outlive the test: what a load sets goes back.
        TheWorld().SetSceneFar(World::kInitialSceneFar);
        NiObjectNET::ms_uiCloneNaming = m_uiCloneNaming;
        MapInfoHolder::ReleaseInstance();
        NiImageConverter::SetImageConverter(m_spPreviousConverter);
        // The member would otherwise hold its reference until the fixture is destroyed, which is
        // after the core library has been shut down below.
        m_spPreviousConverter = nullptr;
        InitClientDirectories();
        // The libraries stop in the reverse of their starting order, so the core, which the others
        // are built on, goes last.
        if (m_bStartedCollision) {
            NiCollisionLibrary::Shutdown();
        }
        if (m_bStartedAnimation) {
            NiAnimationLibrary::Shutdown();
        }
        if (m_bStartedPortals) {
            NiPortalLibrary::Shutdown();
        }
        if (m_bStartedEngine) {
            NiCoreLibraryShutdown();
        }
    }

    World& TheWorld() { return World::GetInstance(); }

    void WriteDescription(const MapDescription& kDescription) {
        std::string kError;
        // Replaces the whole description of "Test01". The ASSERT ends only this helper, and the
        // caller continues.
        ASSERT_TRUE(m_kMap.WriteDescription(kDescription.Text(), kError)) << kError;
    }

    void RemoveMapFile(const char* pcExtension) {
        // The folder and the map name are fixed, so this serves tests on "Test01" only. A file
        // that is already gone is no error for std::filesystem::remove.
        std::filesystem::remove(
            m_kFolder.PathOf("ResMap/field/Test01/Test01." + std::string(pcExtension)));
    }

    // GroundObjectNames
    //   The names of the ground-object layer's children that are not the room group.
    std::vector<std::string> GroundObjectNames() {
        std::vector<std::string> kNames;
        for (NiAVObject* pkChild : Children(TheWorld().GetGroundObjectLayer())) {
            // The room group hangs in the same layer as the models, so it has to be left out by
            // type.
            if (NiDynamicCast<NiRoomGroup>(pkChild) == nullptr) {
                // A model without a name still gets an entry, an empty one, which keeps the size
                // of the list equal to the number of models.
                kNames.push_back(pkChild->GetName() != nullptr ? pkChild->GetName() : "");
            }
        }
        return kNames;
    }

    // Must stay declared before m_kMap, whose initializer already uses the folder's path: members
    // are built in the order of their declaration.
    TempFolder m_kFolder;
    NiRefPtr<NiImageConverter> m_spPreviousConverter;
    MapFolderWriter m_kMap{m_kFolder.Path(), "Test01"};
    LoadHooks m_kHooks;
    WorldGameHooks* m_pkPreviousHooks = nullptr;
    DebugOutputSink m_kPreviousSink;
    std::vector<std::string> m_kDebugLines;
    std::uint32_t m_uiCloneNaming = 0;
    bool m_bStartedEngine = false;
    bool m_bStartedPortals = false;
    bool m_bStartedAnimation = false;
    bool m_bStartedCollision = false;
};

} // namespace

TEST_F(WorldMapLoadTest, ALoadPutsEveryModelUnderItsLayer) {
    ASSERT_TRUE(TheWorld().LoadMap(false));
    World& kWorld = TheWorld();
    // Read at once, because the ground check further down overwrites the world's top height with
    // 1000.
    const float fTop = kWorld.GetTopHeight();

    EXPECT_EQ(Children(kWorld.GetSkyLayer()).size(), 1u);
    EXPECT_EQ(kWorld.GetSkyAnimator().GetNode(), Children(kWorld.GetSkyLayer()).at(0));
    EXPECT_EQ(Children(kWorld.GetWaterLayer()).size(), 1u);
    EXPECT_EQ(GroundObjectNames().size(), 1u);

    // The ground object's room went into the room group under the ground-object layer.
    NiRoomGroup* pkRooms = kWorld.GetRoomBuilder().m_spRoomGroup;
    ASSERT_NE(pkRooms, nullptr);
    EXPECT_EQ(pkRooms->GetParent(), kWorld.GetGroundObjectLayer());
    ASSERT_NE(pkRooms->FindObjectByName("Room01"), nullptr);

    // "#CD" and "#M" hang under the collision layers at their world places, shown.
    NiAVObject* pkFloor = kWorld.GetCollisionLayer()->FindObjectByName("Floor#CD");
    ASSERT_NE(pkFloor, nullptr);
    EXPECT_EQ(pkFloor->GetParent(), kWorld.GetCollisionLayer());
    EXPECT_FALSE(pkFloor->GetAppCulled());
    // The floor sat inside a room, so its place in the layer is the sum of the room's offset and
    // its own. The wall below had no such parent and keeps just its own offset.
    ExpectPoint(pkFloor->GetTranslate(), kGroundRoomOffset + kGroundFloorOffset, "floor");
    EXPECT_EQ(pkRooms->FindObjectByName("Floor#CD"), nullptr) << "out of its room";
    NiAVObject* pkWall = kWorld.GetCollisionLayer2()->FindObjectByName("Wall#M");
    ASSERT_NE(pkWall, nullptr);
    EXPECT_EQ(pkWall->GetParent(), kWorld.GetCollisionLayer2());
    EXPECT_FALSE(pkWall->GetAppCulled());
    ExpectPoint(pkWall->GetTranslate(), kGroundWallOffset, "wall");

    // The house's "#CD" under a node of the house's placement.
    NiAVObject* pkHouseCollision = kWorld.GetCollisionLayer()->FindObjectByName("#CD");
    // The house's node is named "#CD" alone, and the floor in the same layer is "Floor#CD": the
    // lookup has to match the whole name to tell them apart.
    ASSERT_NE(pkHouseCollision, nullptr);
    EXPECT_FALSE(pkHouseCollision->GetAppCulled());
    // Unlike the floor, the house's collision node is not a direct child of the layer. A node in
    // between carries the placement, so the same model can stand in several places.
    ASSERT_NE(pkHouseCollision->GetParent(), kWorld.GetCollisionLayer());
    ExpectPoint(pkHouseCollision->GetParent()->GetTranslate(), NiPoint3(40, 60, 0), "placement");
    EXPECT_NEAR(pkHouseCollision->GetParent()->GetScale(), 1.0f, 1e-6f) << "placed at scale -1";
    NiPoint3 kGround;
    // Sets the top well above the roof for the ground query. The point (50, 70) lies 10 units in
    // from the house's placement at (40, 60).
    kWorld.SetTopHeight(1000.0f);
    ASSERT_TRUE(kWorld.GetGroundHeight(50.0f, 70.0f, kGround));
    EXPECT_NEAR(kGround.z, kHouseHeight, 1e-3f) << "the house's roof is ground";

    // The house and both trees fade in the static grid; the mill is animated.
    const std::vector<RdFadeNode*> kFades = FadeNodes(kWorld.GetStaticGridNode());
    // One house and two trees make three. The mill must not be among them, which the empty
    // animated list below confirms from the other side.
    ASSERT_EQ(kFades.size(), 3u);
    EXPECT_TRUE(FadeNodes(kWorld.GetAnimatedGridNode()).empty());
    for (RdFadeNode* pkFade : kFades) {
        EXPECT_STREQ(pkFade->GetName(), "Scene Root");
    }
    std::vector<NiAVObject*> kTurned;
    // The turned tree is picked by its x of 130, because the order of objects in the grid is not
    // part of what is tested.
    Collect(
        kWorld.GetStaticGridNode(),
        [](NiAVObject* pkObject) {
            return NiDynamicCast<RdFadeNode>(pkObject) &&
                   std::fabs(pkObject->GetTranslate().x - 130.0f) < 1e-3f;
        },
        kTurned);
    ASSERT_EQ(kTurned.size(), 1u);
    EXPECT_NEAR(kTurned[0]->GetScale(), 2.0f, 1e-5f) << "the scale's absolute value";
    // Column 0 of a rotation is where it sends the x axis, so a quarter turn about z must give (0,
    // 1, 0).
    NiPoint3 kTurnedX = kTurned[0]->GetRotate().GetCol(0);
    ExpectPoint(kTurnedX, NiPoint3(0, 1, 0), "a quarter turn about z");
    ASSERT_EQ(kWorld.GetAnimatedObjectCount(), 1u);
    std::vector<NiAVObject*> kBlades;
    Collect(
        kWorld.GetAnimatedGridNode(),
        [](NiAVObject* pkObject) {
            return pkObject->GetName() != nullptr && std::string(pkObject->GetName()) == "Blade";
        },
        kBlades);
    EXPECT_EQ(kBlades.size(), 1u);

    // The collision proxies of the stone are built and hidden.
    std::vector<NiAVObject*> kWires;
    Collect(
        kWorld.GetObjectGroup(),
        [](NiAVObject* pkObject) {
            return pkObject->GetName() != nullptr &&
                   std::string(pkObject->GetName()).find("WireABVTemp") != std::string::npos;
        },
        kWires);
    // Checked first, since the loop below would pass without testing anything if no proxy had been
    // built.
    ASSERT_FALSE(kWires.empty());
    for (NiAVObject* pkWire : kWires) {
        EXPECT_TRUE(pkWire->GetAppCulled());
    }

    // The lights, the fog, the colours and the far distance.
    ExpectColour(kWorld.GetFogProperty()->GetFogColor(), NiColor(0.1f, 0.2f, 0.3f), "fog");
    EXPECT_NEAR(kWorld.GetFogProperty()->GetDepth(), 0.7f, 1e-6f);
    ExpectColour(kWorld.GetBackgroundColor(), NiColor(0.6f, 0.5f, 0.4f), "background");
    ASSERT_TRUE(kWorld.FindGlobalLight(0));
    // Global light 0 is the current one, and its colour is also the ambient light's, which is why
    // the same three numbers are expected twice.
    ExpectColour(kWorld.FindGlobalLight(0)->m_kColor, NiColor(0.3f, 0.4f, 0.5f), "global");
    EXPECT_EQ(kWorld.GetGlobalLightId(), 0);
    ExpectColour(kWorld.GetAmbientLight()->GetAmbientColor(), NiColor(0.3f, 0.4f, 0.5f),
                 "ambient light");
    NiDirectionalLight* pkGroundLight = kWorld.GetWorldConfig().m_spGroundLight;
    ASSERT_NE(pkGroundLight, nullptr);
    ExpectColour(pkGroundLight->GetAmbientColor(), NiColor(0.2f, 0.3f, 0.4f), "direction ambient");
    ExpectColour(pkGroundLight->GetDiffuseColor(), NiColor(0.8f, 0.7f, 0.6f), "direction diffuse");
    // The description asks for 20000 and the far distance is still the constant, 5000, as the
    // edge-case test spells out.
    EXPECT_EQ(kWorld.GetSceneFrustum().m_fFar, World::kMapSceneFar) << "Frustum 20000";

    // The terrain, the block files, the doors, the areas, the day cycle, the properties.
    ASSERT_TRUE(kWorld.GetTerrain()->m_spRootNode);
    EXPECT_EQ(kWorld.GetTerrain()->m_spRootNode->GetParent(), kWorld.GetTerrainSortNode());
    NiPoint3 kTerrainPoint;
    EXPECT_TRUE(kWorld.GetTerrain()->GetGroundPoint(30.0f, 30.0f, kTerrainPoint, nullptr));
    EXPECT_NEAR(kTerrainPoint.z, kTerrainHeight, 1e-4f);
    // The path finder and the block bitmap hold separate data, so both are asked. Each has one
    // blocked cell checked against a free neighbour, along x for the first and along y for the
    // second.
    EXPECT_TRUE(kWorld.IsBlockedCell(5, 5));
    EXPECT_FALSE(kWorld.IsBlockedCell(6, 5));
    EXPECT_TRUE(kWorld.GetBlockBitmap()->IsBlocked(5, 5));
    EXPECT_FALSE(kWorld.GetBlockBitmap()->IsBlocked(5, 6));
    EXPECT_EQ(kWorld.GetDoorBlocks().GetEntryCount(), 1u);
    // The door is applied by its name, and the blocked cell (9, 9) shows that the door list and
    // the path finder work on the same map.
    EXPECT_TRUE(kWorld.ApplyDoorBlock("Gate", 1)) << "the doors act on the path finder";
    EXPECT_TRUE(kWorld.IsBlockedCell(9, 9));
    EXPECT_TRUE(kWorld.IsInArea("Well", 50.0f, 55.0f));
    EXPECT_TRUE(kWorld.IsInArea("Yard", 160.0f, 150.0f));
    EXPECT_EQ(kWorld.GetDayCycle().GetControllerCount(), 3u);
    EXPECT_TRUE(kWorld.GetWorldConfig().GetGroundLightEnable()) << "the map's conf";

    // The top of the scene.
    const NiBound& kBound = kWorld.GetSceneRoot()->GetWorldBound();
    // The top is that of the scene's bounding sphere, not of its highest model: a centre at z 10
    // with a radius of 40 would give 50.
    EXPECT_NEAR(fTop, kBound.GetCenter().z + kBound.GetRadius(), 1e-3f);
    EXPECT_GT(fTop, kHouseHeight);
    EXPECT_EQ(m_kHooks.m_iToggleCalls, 1);
    EXPECT_FALSE(m_kHooks.m_bToggleState);
    EXPECT_FALSE(m_kHooks.m_bToggleAllowed);
}

TEST_F(WorldMapLoadTest, TheDescriptionsLinesAndTheirEdgeCases) {
    struct Case {
        const char* pcWhat;
        // Changes one part of an otherwise complete description, so the case depends on that part
        // alone.
        std::function<void(MapDescription&)> kChange;
        // Runs after a successful load. An ASSERT inside it ends this check only, and the next
        // case still follows.
        std::function<void(World&)> kCheck;
    };
    const std::string kHouse = std::string(kMapHouseModel);
    const std::string kTree = std::string(kMapTreeModel);
    const Case akCases[] = {
        {"Sky 0 reads no name line", [](MapDescription& kText) { kText.sky = {"Sky 0"}; },
         [](World& kWorld) { EXPECT_TRUE(Children(kWorld.GetSkyLayer()).empty()); }},
        {"Sky without a count is Sky 0", [](MapDescription& kText) { kText.sky = {"Sky"}; },
         [](World& kWorld) { EXPECT_TRUE(Children(kWorld.GetSkyLayer()).empty()); }},
        {"Sky 3 reads one name line",
         [](MapDescription& kText) {
             // Only one name follows although the count is 3. Reading three would swallow the
             // Water line that comes next, and the load would fail.
             kText.sky = {"Sky 3", kMapSkyModel};
         },
         [](World& kWorld) { EXPECT_EQ(Children(kWorld.GetSkyLayer()).size(), 1u); }},
        {"the object list runs to the end of the file",
         [](MapDescription& kText) { kText.end.clear(); },
         [](World& kWorld) {
             NiDirectionalLight* pkLight = kWorld.GetWorldConfig().m_spGroundLight;
             // Without the end marker no direction lines follow, so both colours are black. The
             // cases before had loaded real colours, so this also shows that those do not linger.
             ExpectColour(pkLight->GetAmbientColor(), NiColor(0, 0, 0), "ambient");
             ExpectColour(pkLight->GetDiffuseColor(), NiColor(0, 0, 0), "diffuse");
             EXPECT_EQ(FadeNodes(kWorld.GetStaticGridNode()).size(), 3u);
             EXPECT_EQ(kWorld.GetAnimatedObjectCount(), 1u);
         }},
        {"a line that is not the ambient one is consumed",
         [](MapDescription& kText) {
             // The first line after the marker is the ambient line's place. The 0.8 0.7 0.6 line
             // stands there, is read and dropped, and the next one sets the diffuse colour to 0.1.
             kText.end = {"DataObjectLoadingEnd", "DirectionLightDiffuse 0.8 0.7 0.6",
                          "DirectionLightDiffuse 0.1 0.1 0.1"};
         },
         [](World& kWorld) {
             NiDirectionalLight* pkLight = kWorld.GetWorldConfig().m_spGroundLight;
             ExpectColour(pkLight->GetAmbientColor(), NiColor(0, 0, 0), "ambient");
             ExpectColour(pkLight->GetDiffuseColor(), NiColor(0.1f, 0.1f, 0.1f), "diffuse");
         }},
        {"Frustum 20000 and Frustum without a distance give 5000",
         [](MapDescription& kText) { kText.lights.back() = "Frustum"; },
         [](World& kWorld) { EXPECT_EQ(kWorld.GetSceneFrustum().m_fFar, 5000.0f); }},
        {"a placed model that does not load is skipped with its lines",
         [kHouse](MapDescription& kText) {
             // The missing model announces two placements, so the two lines after it are passed
             // over whatever they hold. The second one is the end marker's text, which therefore
             // does not end the list, and the house after it is still placed.
             kText.objects = {"ResMap\\Common\\None.nif 2", "1 2 3 0 0 0 1 1",
                              "DataObjectLoadingEnd", kHouse + " 1", "40 60 0 0 0 0 1 1"};
         },
         [](World& kWorld) {
             const std::vector<RdFadeNode*> kFades = FadeNodes(kWorld.GetStaticGridNode());
             ASSERT_EQ(kFades.size(), 1u);
             ExpectPoint(kFades[0]->GetTranslate(), NiPoint3(40, 60, 0), "house");
         }},
        {"short placement lines keep the values before them",
         [kTree](MapDescription& kText) {
             // A line's numbers are the position, the rotation as a quaternion and the scale, and
             // a short line overwrites only the first of them. "10 20" gives (10, 20, 0), "30"
             // then gives (30, 20, 0), and the full line sets everything. The next entry's "5"
             // gives (5, 0, 0) and still has the scale 3.
             kText.objects = {kTree + " 3", "10 20", "30", "0 0 0 0 0 0.7071068 0.7071068 3",
                              kTree + " 1", "5"};
         },
         [](World& kWorld) {
             std::vector<RdFadeNode*> kFades = FadeNodes(kWorld.GetStaticGridNode());
             ASSERT_EQ(kFades.size(), 4u);
             // The grid gives no fixed order, so the trees are sorted by x plus scale. The four
             // sums are 0 + 3, 5 + 3, 10 + 1 and 30 + 1, all different, which makes the indexes
             // below certain.
             std::sort(kFades.begin(), kFades.end(), [](RdFadeNode* pkA, RdFadeNode* pkB) {
                 return pkA->GetTranslate().x + pkA->GetScale() <
                        pkB->GetTranslate().x + pkB->GetScale();
             });
             ExpectPoint(kFades[0]->GetTranslate(), NiPoint3(0, 0, 0), "full line");
             ExpectPoint(kFades[1]->GetTranslate(), NiPoint3(5, 0, 0), "next entry");
             // The values carry over from one entry to the next, not just from line to line within
             // an entry.
             EXPECT_NEAR(kFades[1]->GetScale(), 3.0f, 1e-5f) << "keeps the entry before";
             ExpectPoint(kFades[2]->GetTranslate(), NiPoint3(10, 20, 0), "first line");
             EXPECT_NEAR(kFades[2]->GetScale(), 1.0f, 1e-5f);
             ExpectPoint(kFades[2]->GetRotate().GetCol(0), NiPoint3(1, 0, 0), "identity");
             ExpectPoint(kFades[3]->GetTranslate(), NiPoint3(30, 20, 0), "one number");
         }},
        {"an animated model whose controllers end at 0 is static",
         [](MapDescription& kText) {
             kText.objects = {std::string(kMapStillModel) + " 2", "10 10 0 0 0 0 1 1",
                              "20 20 0 0 0 0 1 1"};
         },
         [](World& kWorld) {
             EXPECT_EQ(kWorld.GetAnimatedObjectCount(), 0u);
             // Having controllers is not enough to count as animated: when they end at 0, both
             // copies fade in the static grid like a house or a tree.
             EXPECT_EQ(FadeNodes(kWorld.GetStaticGridNode()).size(), 2u);
         }},
        {"an entry of count 0 has no lines",
         [kHouse](MapDescription& kText) {
             // With a count of 0 the next line is already the next entry. Were it read as a
             // placement, the mill would be lost and its own placement line taken for an entry.
             kText.objects = {kHouse + " 0", std::string(kMapMillModel) + " 1",
                              "60 140 0 0 0 0 1 1"};
         },
         [](World& kWorld) {
             EXPECT_TRUE(FadeNodes(kWorld.GetStaticGridNode()).empty());
             EXPECT_EQ(kWorld.GetAnimatedObjectCount(), 1u);
         }},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        // A fresh description for each case, so changes do not add up. The world is not reset by
        // the test: the load itself must clear away the map of the case before.
        MapDescription kText;
        kCase.kChange(kText);
        WriteDescription(kText);
        ASSERT_TRUE(TheWorld().LoadMap(false));
        kCase.kCheck(TheWorld());
    }
}

TEST_F(WorldMapLoadTest, EachFailureAnswersFalse) {
    struct Case {
        const char* pcWhat;
        std::function<void(MapDescription&)> kChange;
        // The two defaults let a case that only changes the description leave these fields out.
        const char* pcRemove = nullptr;
        const char* pcReplaceBlock = nullptr;
    };
    const std::string kHouse = std::string(kMapHouseModel);
    const Case akCases[] = {
        {"no description file", nullptr, "brmd", nullptr},
        {"another version", [](MapDescription& kText) { kText.version = {"brmd0_4"}; }},
        {"an empty file", [](MapDescription& kText) { kText = OnlyLines({}); }},
        {"no Sky line", [](MapDescription& kText) { kText.sky.clear(); }},
        {"a Sky line of another case", [](MapDescription& kText) { kText.sky = {"sky 0"}; }},
        {"a sky model missing",
         [](MapDescription& kText) {
             kText.sky = {"Sky 1", "ResMap\\None.nif"};
         }},
        {"the sky's name line missing",
         [](MapDescription& kText) {
             // The file stops right where the sky's model name is due, so there is no line at all
             // to read.
             kText = OnlyLines({"brmd0_5", "Sky 1"});
         }},
        {"no Water line", [](MapDescription& kText) { kText.water.clear(); }},
        {"a water model missing",
         [](MapDescription& kText) {
             kText.water = {"Water 1", "ResMap\\None.nif"};
         }},
        {"a water line too few",
         [](MapDescription& kText) {
             // Water reads as many names as its count says, unlike Sky. The second name is then
             // the GroundObject line, which is no model.
             kText.water = {"Water 2", kMapWaterModel};
         }},
        {"no GroundObject line", [](MapDescription& kText) { kText.ground.clear(); }},
        {"a ground model missing",
         [](MapDescription& kText) {
             kText.ground = {"GroundObject 1", "ResMap\\None.nif"};
         }},
        {"no GlobalLight line",
         [](MapDescription& kText) { kText.lights.erase(kText.lights.begin()); }},
        {"no Fog line",
         [](MapDescription& kText) { kText.lights.erase(kText.lights.begin() + 1); }},
        {"no BackGroundColor line",
         [](MapDescription& kText) { kText.lights.erase(kText.lights.begin() + 2); }},
        {"no Frustum line", [](MapDescription& kText) { kText.lights.pop_back(); }},
        {"the file ends before the Frustum line",
         [](MapDescription& kText) {
             // The file has to end here, so the sections after the lights go as well. Otherwise
             // the reader would find a line of another kind, which is the case before.
             kText.lights.pop_back();
             kText.objects.clear();
             kText.end.clear();
         }},
        {"an entry of one field",
         [kHouse](MapDescription& kText) {
             // An object entry needs its count. A missing one fails the load, while "Sky" without
             // a count passes for 0.
             kText.objects = {kHouse, "40 60 0 0 0 0 1 1"};
         }},
        {"a blank entry line",
         [kHouse](MapDescription& kText) {
             kText.objects = {"", kHouse + " 1", "1 1 1"};
         }},
        {"a placement line missing",
         [kHouse](MapDescription& kText) {
             // Three lines are announced and two are there. The end section is cleared because its
             // first line would otherwise be taken as the third placement.
             kText.objects = {kHouse + " 3", "40 60 0 0 0 0 1 1", "1 1 1"};
             kText.end.clear();
         }},
        {"a placement line missing after a model that does not load",
         [](MapDescription& kText) {
             // Lines that are only passed over must exist too: a model that does not load does not
             // excuse a short file.
             kText.objects = {"ResMap\\None.nif 2", "1 1 1"};
             kText.end.clear();
         }},
        {"no block file", nullptr, "brbd", nullptr},
        {"a short block file", nullptr, nullptr, "\x08\x08\x08\x08\x08\x08\x08\x08\x08\x08"},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        std::string kError;
        // Writes the full set again each time, since a case may have removed or replaced one of
        // the files.
        ASSERT_TRUE(m_kMap.WriteMapFiles(kError)) << kError;
        MapDescription kText;
        // The cases about files have no change to make, and calling an empty std::function would
        // throw.
        if (kCase.kChange) {
            kCase.kChange(kText);
        }
        WriteDescription(kText);
        // Removing and replacing come after the writing, or the files would be restored before the
        // load.
        if (kCase.pcRemove != nullptr) {
            RemoveMapFile(kCase.pcRemove);
        }
        if (kCase.pcReplaceBlock != nullptr) {
            ASSERT_TRUE(m_kMap.WriteFile("brbd", kCase.pcReplaceBlock, kError));
        }
        EXPECT_FALSE(TheWorld().LoadMap(false));
    }

    // A type without a folder answers at once: the world is not reset.
    std::string kError;
    ASSERT_TRUE(m_kMap.WriteMapFiles(kError)) << kError;
    WriteDescription(MapDescription());
    // A good load first, so that there is a water model to lose. It must still be there after the
    // refused types, for the full load and for the reload alike.
    ASSERT_TRUE(TheWorld().LoadMap(false));
    for (const std::uint8_t ucType : {std::uint8_t{5}, std::uint8_t{8}, std::uint8_t{255}}) {
        TheWorld().SetMapType(ucType);
        // Turned into an int for the message, because a std::uint8_t would be printed as a
        // character.
        EXPECT_FALSE(TheWorld().LoadMap(false)) << int(ucType);
        EXPECT_FALSE(TheWorld().LoadMap(true)) << int(ucType);
        EXPECT_EQ(Children(TheWorld().GetWaterLayer()).size(), 1u) << int(ucType);
    }
}

TEST_F(WorldMapLoadTest, TheOptionalFilesMayBeMissing) {
    struct Case {
        const char* pcExtension;
        std::function<void(World&)> kCheck;
    };
    // Says FALSE where the map's own conf enables the ground light, so the "conf" case can tell
    // which of the two files was read.
    ASSERT_TRUE(m_kFolder.WriteFile("Default.conf", "[WorldSetting]\nGround_DL_Enable = FALSE\n"));
    const Case akCases[] = {
        {"sbi", [](World& kWorld) { EXPECT_EQ(kWorld.GetDoorBlocks().GetEntryCount(), 0u); }},
        {"aid", [](World& kWorld) { EXPECT_FALSE(kWorld.IsInArea("Well", 50.0f, 55.0f)); }},
        {"ini",
         [](World& kWorld) {
             // The case before had a terrain. An empty root and an empty sort node show that the
             // load dropped it instead of keeping the old one.
             EXPECT_FALSE(kWorld.GetTerrain()->m_spRootNode);
             EXPECT_TRUE(Children(kWorld.GetTerrainSortNode()).empty());
         }},
        {"nif", [](World& kWorld) { EXPECT_EQ(kWorld.GetDayCycle().GetControllerCount(), 0u); }},
        {"conf",
         [](World& kWorld) {
             EXPECT_FALSE(kWorld.GetWorldConfig().GetGroundLightEnable()) << "Default.conf";
         }},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcExtension);
        std::string kError;
        ASSERT_TRUE(m_kMap.WriteMapFiles(kError)) << kError;
        // The areas of a load before stay when the area file is missing: start without them.
        TheWorld().GetAreas().Clear();
        RemoveMapFile(kCase.pcExtension);
        ASSERT_TRUE(TheWorld().LoadMap(false)) << "\"GlobalLight.nif\" is missing too";
        kCase.kCheck(TheWorld());
        // A missing optional file must not cut the load short: the house and both trees are placed
        // as usual.
        EXPECT_EQ(FadeNodes(TheWorld().GetStaticGridNode()).size(), 3u);
    }
}

TEST_F(WorldMapLoadTest, GroundObjectNamesCountOnOverLoads) {
    MapDescription kText;
    kText.ground = {"GroundObject 2", kMapGroundModel, kMapGroundModel};
    WriteDescription(kText);
    ASSERT_TRUE(TheWorld().LoadMap(false));
    const std::vector<std::string> kFirst = GroundObjectNames();
    ASSERT_EQ(kFirst.size(), 2u);
    // The number is read from the first name rather than assumed to be 0, because loads of earlier
    // tests in the same run may have moved the counter on.
    const unsigned long ulStart = std::stoul(kFirst[0]);
    EXPECT_EQ(kFirst[1], std::to_string(ulStart + 1));
    ASSERT_TRUE(TheWorld().LoadMap(false));
    // If the first load named its models 4 and 5, the second must use 6 and 7, so a name is not
    // used again by the next load.
    EXPECT_EQ(GroundObjectNames(),
              (std::vector<std::string>{std::to_string(ulStart + 2), std::to_string(ulStart + 3)}));
    // Two floors and one placement node make 3. Had the first load's nodes stayed, there would be
    // 6.
    EXPECT_EQ(TheWorld().GetCollisionLayer()->GetChildCount(), 2u + 1u)
        << "the floors of this load and the house's placement node";
}

TEST_F(WorldMapLoadTest, TheToggleAndThePlayerHouseFollowTheMap) {
    std::string kError;
    const struct {
        const char* pcMap;
        std::uint8_t ucType;
        bool bAllowed;
    } akCases[] = {{"Rou", 0, true}, {"Eld", 1, true}, {"Roux", 2, false}, {"Test01", 3, false}};
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcMap);
        // Indexed by the map type, so the files land in the folder that LoadMap looks in for that
        // type.
        const char* apcFamilies[] = {"field", "KDfield", "MHfield", "IDfield"};
        // Only this map's own files are written. The models come from SetUp and are shared by the
        // maps in the folder.
        MapFolderWriter kMap(m_kFolder.Path(), kCase.pcMap, apcFamilies[kCase.ucType]);
        ASSERT_TRUE(kMap.WriteMapFiles(kError)) << kError;
        ASSERT_TRUE(kMap.WriteDescription(MapDescription().Text(), kError)) << kError;
        TheWorld().SetCurrentMapName(Name12(kCase.pcMap));
        TheWorld().SetMapType(kCase.ucType);
        // 7 is what the hook must receive for the house map. The flag on the next line starts at
        // 1, so that the load's reset to 0 can be seen.
        TheWorld().SetMiniHouseEntryByte(7);
        TheWorld().SetInMiniHouseByte(1);
        // Assigns into the same object, so the pointer that the world's hooks were given remains
        // valid.
        m_kHooks = LoadHooks();
        m_kDebugLines.clear();
        ASSERT_TRUE(TheWorld().LoadMap(false));
        EXPECT_EQ(m_kHooks.m_iToggleCalls, 1);
        EXPECT_FALSE(m_kHooks.m_bToggleState);
        // "Roux" begins with "Rou" and is still not allowed.
        EXPECT_EQ(m_kHooks.m_bToggleAllowed, kCase.bAllowed);
        EXPECT_EQ(TheWorld().GetInMiniHouseByte(), 0);
        const bool bHouse = kCase.ucType == 2;
        EXPECT_EQ(m_kHooks.m_kEntries,
                  bHouse ? std::vector<std::uint8_t>{7} : std::vector<std::uint8_t>{});
        // Compared as a whole line with its newline, and counted, so a doubled message would fail
        // as well.
        EXPECT_EQ(std::count(m_kDebugLines.begin(), m_kDebugLines.end(), "Welcome To MiniHouse\n"),
                  bHouse ? 1 : 0);
    }
}

TEST_F(WorldMapLoadTest, AReloadInPlaceRefreshesOnlyTheFogDepthAndTheFar) {
    ASSERT_TRUE(TheWorld().LoadMap(false));
    const std::size_t uiStatic = FadeNodes(TheWorld().GetStaticGridNode()).size();
    const struct {
        const char* pcWhat;
        const char* pcFogLine;
        float fDepth;
    } akCases[] = {
        {"the Fog line", "Fog 0.25 0.9 0.9 0.9", 0.25f},
        {"any letter case", "fOG 0.4 0 0 0", 0.4f},
        {"a negative depth", "Fog -3", 0.0f},
        {"no number", "Fog x", 0.0f},
        {"no Fog token", "Mist 0.9", 0.5f},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        MapDescription kText;
        // Entry 1 of the lights is the Fog line, between GlobalLight and BackGroundColor.
        kText.lights[1] = kCase.pcFogLine;
        WriteDescription(kText);
        // The three values are set to something the file does not say. A far of 123 must return to
        // the constant, white must survive the file's 0.9, and the depth 0.5 remains only when no
        // Fog token is found.
        TheWorld().SetFogDepth(0.5f);
        TheWorld().SetSceneFar(123.0f);
        TheWorld().SetFogColor(NiColor(1, 1, 1));
        ASSERT_TRUE(TheWorld().LoadMap(true));
        // A Fog line with a bad number still counts as found: "Fog -3" is raised to 0 and "Fog x"
        // reads as 0. "Mist 0.9" is not a Fog line, so 0.5 stays.
        EXPECT_NEAR(TheWorld().GetFogProperty()->GetDepth(), kCase.fDepth, 1e-6f);
        EXPECT_EQ(TheWorld().GetSceneFrustum().m_fFar, World::kMapSceneFar);
        ExpectColour(TheWorld().GetFogProperty()->GetFogColor(), NiColor(1, 1, 1), "fog colour");
        // A reload that placed the models again would double this count.
        EXPECT_EQ(FadeNodes(TheWorld().GetStaticGridNode()).size(), uiStatic) << "models stay";
        EXPECT_EQ(TheWorld().GetDayCycle().GetControllerCount(), 3u);
    }
}

TEST_F(WorldMapLoadTest, TheMapsEffectFollowsAsTheSecondSkyObject) {
    std::string kError;
    // Only "Snow" gets a file. "Rain" stays a name without one, which must leave the map without
    // an effect but not fail its load.
    ASSERT_TRUE(
        WriteSceneFile(m_kFolder.Path(), "ResEffect\\Snow.nif", {NiNodePtr(new NiNode)}, kError))
        << kError;
    const struct {
        const char* pcEffect;
        bool bObject;
    } akCases[] = {{"Snow", true}, {"-", false}, {"", false}, {"Rain", false}};
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcEffect);
        // A "MapViewInfo.brn" row of 218 bytes, the map's effect name at 177.
        TableWriter kViews(MapViewInfoHolder::kVersion);
        // The number's 2 bytes, the name's 12 and 163 zeros put the effect name at 177. Its 32
        // bytes and 9 more zeros fill the row to 218.
        kViews.AddRecord(
            TableRecord().U16(1).Text("Test01", 12).Zeros(163).Text(kCase.pcEffect, 32).Zeros(9));
        const std::string kPath = m_kFolder.PathOf("MapViewInfo.brn");
        ASSERT_TRUE(kViews.Write(kPath));
        ASSERT_TRUE(MapViewInfoHolder::Load(kPath.c_str()));
        ASSERT_TRUE(TheWorld().LoadMap(false));
        NiAVObject* pkEffect = TheWorld().GetSkyObject();
        // The rows after "Snow" also show that the effect of the load before is taken away.
        EXPECT_EQ(pkEffect != nullptr, kCase.bObject);
        if (pkEffect != nullptr) {
            EXPECT_EQ(pkEffect->GetParent(), TheWorld().GetEffectRoot());
        }
        // TearDown does not release this table, and the next case loads its own.
        MapViewInfoHolder::ReleaseInstance();
    }
}

// Builds model, room and marked node by hand, with a turned room, so that a move which merely
// added up the offsets would land in the wrong place.
TEST_F(WorldMapLoadTest, MarkedNodesMoveWithTheirWorldTransforms) {
    NiNodePtr spModel = new NiNode;
    spModel->SetTranslate(10.0f, 0.0f, 0.0f);
    NiRefPtr<NiRoom> spRoom = new NiRoom;
    spRoom->SetTranslate(0.0f, 5.0f, 0.0f);
    NiMatrix3 kTurn;
    kTurn.MakeZRotation(1.5707963f);
    spRoom->SetRotate(kTurn);
    NiNodePtr spMarked = new NiNode;
    spMarked->SetName("Stair#CD01");
    spMarked->SetTranslate(1.0f, 0.0f, 2.0f);
    // A negative scale and the culled flag are both set to be undone: the moved node must be shown
    // and have the scale 2.
    spMarked->SetScale(-2.0f);
    spMarked->SetAppCulled(true);
    NiNodePtr spInner = new NiNode;
    // This name matches as well, but it lies below a match. It has to travel with its parent
    // instead of becoming a third child of the target.
    spInner->SetName("#CD");
    spMarked->AttachChild(spInner);
    spRoom->AttachChild(spMarked);
    spModel->AttachChild(spRoom);
    NiNodePtr spPlain = new NiNode;
    spPlain->SetName("Other#CD");
    spModel->AttachChild(spPlain);
    NiNodePtr spKept = new NiNode;
    spKept->SetName("Kept");
    spModel->AttachChild(spKept);
    // World transforms are valid only after an update, and the expected values are taken from
    // them.
    spModel->Update(0.0f);

    // A copy made before the move, since the node's own world transform is rewritten by it.
    const NiTransform kWorld = spMarked->GetWorldTransform();
    ASSERT_NEAR(kWorld.m_fScale, -2.0f, 1e-5f);
    NiNodePtr spTarget = new NiNode;
    // The target has no parent and no transform of its own, so a child's local transform there
    // equals its world transform and the two can be compared directly.
    TheWorld().MoveMarkedNodes(spModel, "#CD", spTarget);
    ASSERT_EQ(Children(spTarget).size(), 2u);
    EXPECT_EQ(spMarked->GetParent(), spTarget);
    EXPECT_EQ(spInner->GetParent(), spMarked) << "a match's children are not searched";
    EXPECT_EQ(spRoom->FindObjectByName("Stair#CD01"), nullptr) << "out of the room";
    EXPECT_FALSE(spMarked->GetAppCulled());
    ExpectPoint(spMarked->GetTranslate(), kWorld.m_kTranslate, "world place");
    // Guards the test itself. Without the room's turn the node's x offset of 1 would stay along x
    // and y would be exactly 5; the turn puts it along y instead, one unit away from 5.
    EXPECT_GT(std::fabs(kWorld.m_kTranslate.y - 5.0f), 0.5f) << "turned by the room";
    EXPECT_NEAR(spMarked->GetScale(), 2.0f, 1e-5f);
    for (unsigned int uiColumn = 0; uiColumn < 3; uiColumn++) {
        ExpectPoint(spMarked->GetRotate().GetCol(uiColumn), kWorld.m_kRotate.GetCol(uiColumn),
                    "world turn");
    }
    // The test does not call Update after the move, so the move must have refreshed the world
    // transform itself.
    ExpectPoint(spMarked->GetWorldTranslate(), kWorld.m_kTranslate, "updated");
    EXPECT_EQ(spPlain->GetParent(), spTarget);
    EXPECT_EQ(spKept->GetParent(), spModel);
}

TEST_F(WorldMapLoadTest, ManyLoadsLeaveTheLiveObjectsOfOne) {
    ASSERT_TRUE(TheWorld().LoadMap(false));
    // Counted after one load, because the first makes objects that stay. An exact match after 100
    // more means that not even one object per load is left behind.
    const std::uint32_t uiAfterOne = NiRefObject::GetLiveObjectCount();
    for (int i = 0; i < 100; i++) {
        ASSERT_TRUE(TheWorld().LoadMap(false)) << i;
    }
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiAfterOne);
}

// The loading screen inside one load: a whole frame at each of 37, 60, 70, 85, 90 and 95
// percent, in that order, the strip 0.5 + percent x 0.005 wide.
TEST_F(WorldMapLoadTest, ALoadDrawsOneWholeLoadingFramePerPercentageInOrder) {
    ASSERT_TRUE(LoadMapViewOf(m_kFolder,
                              {{0, "Default", "", 0, "Default"}, {1, "Test01", "", 0, "Meadow"}}));
    // Making the recorder is all it takes to have the world draw with it, as nothing here installs
    // it. The other tests of this fixture make no renderer.
    NiRefPtr<loading_test::LoadingRenderer> spRenderer = new loading_test::LoadingRenderer;
    TheWorld().ClearDrawnLoadingPercents();
    ASSERT_TRUE(TheWorld().LoadMap(false));

    const std::vector<std::int32_t> kPercents = {37, 60, 70, 85, 90, 95};
    EXPECT_EQ(TheWorld().GetDrawnLoadingPercents(), kPercents);
    std::vector<std::string> kFrames;
    for (std::size_t ui = 0; ui < kPercents.size(); ui++) {
        // One whole frame's calls per percentage, joined in order. A frame left open or drawn
        // twice would break the sequence.
        kFrames.insert(kFrames.end(), loading_test::kWholeFrame.begin(),
                       loading_test::kWholeFrame.end());
    }
    EXPECT_EQ(spRenderer->FrameCalls(), kFrames);
    EXPECT_EQ(spRenderer->m_kClearFlags, std::vector<std::uint32_t>(kPercents.size(), 7u));
    ASSERT_EQ(spRenderer->m_kDrawn.size(), 2 * kPercents.size());
    for (std::size_t ui = 0; ui < kPercents.size(); ui++) {
        SCOPED_TRACE(kPercents[ui]);
        const float fWidth = 0.5f + static_cast<float>(kPercents[ui]) * 0.005f;
        // A frame adds the picture and then the strip, so the strips sit at the odd indexes: 1 for
        // 37 percent and 11 for 95.
        EXPECT_FLOAT_EQ(spRenderer->m_kDrawn[2 * ui + 1].m_fWidth, fWidth);
        EXPECT_FLOAT_EQ(spRenderer->m_kDrawn[2 * ui + 1].m_kUvBottomRight.x, fWidth);
    }
    EXPECT_FLOAT_EQ(spRenderer->m_kDrawn[1].m_fWidth, 0.685f);
    EXPECT_FLOAT_EQ(spRenderer->m_kDrawn.back().m_fWidth, 0.975f);
    spRenderer = nullptr;
    // The view table is this test's own addition to the fixture, so it is released here and not in
    // TearDown.
    MapViewInfoHolder::ReleaseInstance();
}
