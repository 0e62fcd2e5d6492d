// The world's queries inside a player house, asked of a recording player house: the house rule
// of the ground pick (walls, floors, the last-picked name) and the house click codes of every
// mode, alone and in place of the ground of a click.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/world/World.h"
#include "client/world/WorldGameHooks.h"
#include "client/world/tests/WorldPickTestSupport.h"
#include "engine-ext/KtRdTerrain.h"
#include "testkit/DebugOutputCapture.h"

using world_pick_test::Box;
using world_pick_test::MakeTriangle;
using world_pick_test::MakeVolumeNode;
using world_pick_test::WorldPickTest;

namespace {

const NiPoint3 kDown(0.0f, 0.0f, -1.0f);
// Every ray here goes straight down at (50, 50) from z = 100.
const NiPoint3 kFrom(50.0f, 50.0f, 100.0f);

const char* const kSelectTrace = "가구 뭔가 직었다!\n";

// Surface
//   A named triangle at height z facing up, under (50, 50): what the nearest-hit casts meet.
NiRefPtr<NiTriShape> Surface(const char* pcName, float z) {
    NiRefPtr<NiTriShape> spShape =
        MakeTriangle(NiPoint3(0.0f, 0.0f, z), NiPoint3(200.0f, 0.0f, z), NiPoint3(0.0f, 200.0f, z));
    if (pcName != nullptr) {
        spShape->SetName(pcName);
    }
    return spShape;
}

// HouseSurface
//   A named node of the house's collision geometry whose box, 40 x 40 across, has its top at
//   height z under (50, 50): what the sorted casts meet (its inner triangle lies 1 lower).
NiRefPtr<NiNode> HouseSurface(const char* pcName, float z) {
    NiRefPtr<NiNode> spNode = MakeVolumeNode(NiPoint3(50.0f, 50.0f, z - 1.0f), Box(20, 20, 1));
    if (pcName != nullptr) {
        spNode->SetName(pcName);
    }
    return spNode;
}

void DetachChildren(NiNode* pkNode) {
    for (std::uint32_t ui = pkNode->GetChildCount(); ui > 0; ui--) {
        pkNode->DetachChildAt(ui - 1);
    }
}

// A player house that answers from its fields and writes down every step the world asks of it.
class RecordingHouse : public WorldGameHooks {
public:
    std::uint32_t GetMiniHouseMode() override { return m_uiMode; }
    std::uint32_t GetMiniHouseSubMode() override { return m_uiSubMode; }
    std::uint16_t GetCurrentHouseObjectId() override { return m_usCurrent; }
    bool FindCurrentHouseObjectKind(std::uint8_t& rucKind) override {
        if (!m_kCurrentKind) {
            return false;
        }
        rucKind = *m_kCurrentKind;
        return true;
    }
    // The house objects are known by the name of the picked object itself.
    bool FindMiniHouseObject(NiAVObject* pkPicked, MiniHouseObjectInfo& rkInfo) override {
        const char* pcName = pkPicked != nullptr ? pkPicked->GetName() : nullptr;
        auto kAt = m_kObjects.find(pcName != nullptr ? pcName : "");
        if (kAt == m_kObjects.end()) {
            return false;
        }
        rkInfo = kAt->second;
        return true;
    }
    std::uint16_t GetSelectedMiniHouseObjectId() override { return m_usSelected; }
    void SelectMiniHouseObject(std::uint16_t usId) override {
        m_kLog += "select " + std::to_string(usId) + ";";
    }
    void SelectClickedMiniHouseObject(NiAVObject* pkPicked, std::uint16_t usId) override {
        m_kLog += std::string("clicked ") + NameOf(pkPicked) + " " + std::to_string(usId) + ";";
    }
    void PickMiniHouseObject(NiAVObject* pkNode, std::uint32_t uiFirst,
                             std::uint32_t uiSecond) override {
        m_kLog += std::string("move ") + NameOf(pkNode) + " " + std::to_string(uiFirst) + " " +
                  std::to_string(uiSecond) + ";";
    }
    std::uint32_t PlaceMiniHouseObject() override {
        m_kLog += "place;";
        return m_uiPlacement;
    }
    bool IsMiniHouseWindowBusy() override { return m_bBusy; }

    static const char* NameOf(NiAVObject* pkObject) {
        return pkObject != nullptr && pkObject->GetName() != nullptr ? pkObject->GetName() : "-";
    }

    std::uint32_t m_uiMode = 0;
    std::uint32_t m_uiSubMode = 0;
    std::uint16_t m_usCurrent = 0;
    std::optional<std::uint8_t> m_kCurrentKind;
    std::map<std::string, MiniHouseObjectInfo> m_kObjects;
    std::uint16_t m_usSelected = World::kNoObjectId;
    std::uint32_t m_uiPlacement = 0;
    bool m_bBusy = false;
    std::string m_kLog;
};

class WorldHouseQueryTest : public WorldPickTest {
protected:
    void StartTestLibraries() override {
        WorldPickTest::StartTestLibraries();
        World& kWorld = World::GetInstance();
        // A house root left by a test before may hang under a scene root since released.
        if (kWorld.GetMiniHouseRoot() == nullptr ||
            kWorld.GetMiniHouseRoot()->GetParent() != kWorld.GetSceneRoot()) {
            ASSERT_EQ(kWorld.InitMiniHouse(kWorld.GetSceneRoot()), 1u);
        }
    }
    void SetUp() override {
        WorldPickTest::SetUp();
        m_pkBefore = SetWorldGameHooks(&m_kHouse);
    }
    // The picker lets go of the last results it holds.
    void TearDown() override {
        TheWorld().RecreatePicker();
        SetWorldGameHooks(m_pkBefore);
        WorldPickTest::TearDown();
    }

    // SetTerrainNode
    //   The terrain's scene node as a map load hangs it: one surface at height z.
    void SetTerrainNode(float z) {
        KtRdTerrain* pkTerrain = TheWorld().GetTerrain();
        ASSERT_NE(pkTerrain, nullptr);
        pkTerrain->m_spRootNode = new NiNode;
        pkTerrain->m_spRootNode->AttachChild(Surface("Terrain", z));
        TheWorld().GetTerrainLayer()->AttachChild(pkTerrain->m_spRootNode);
    }

    RecordingHouse m_kHouse;
    WorldGameHooks* m_pkBefore = nullptr;
};

} // namespace

TEST_F(WorldHouseQueryTest, TheWorldAsksThePlayerHouseForItsState) {
    World& kWorld = TheWorld();
    m_kHouse.m_uiMode = 2;
    m_kHouse.m_uiSubMode = 3;
    m_kHouse.m_usCurrent = 41;
    EXPECT_EQ(kWorld.GetMiniHouseMode(), 2u);
    EXPECT_EQ(kWorld.GetMiniHouseSubMode(), 3u);
    EXPECT_EQ(kWorld.GetCurrentHouseObjectId(), 41u);
    NiRefPtr<NiTriShape> spChair = Surface("Chair", 0.0f);
    kWorld.SelectMiniHouseObject(9);
    kWorld.PickMiniHouseObject(spChair, 3, 0);
    EXPECT_EQ(m_kHouse.m_kLog, "select 9;move Chair 3 0;");

    // Without a player house: no mode, no current object, no selection, nothing placed.
    SetWorldGameHooks(nullptr);
    WorldGameHooks& kNone = GetWorldGameHooks();
    EXPECT_EQ(kWorld.GetMiniHouseMode(), 0u);
    EXPECT_EQ(kWorld.GetMiniHouseSubMode(), 0u);
    EXPECT_EQ(kWorld.GetCurrentHouseObjectId(), 0u);
    std::uint8_t ucKind = 7;
    EXPECT_FALSE(kNone.FindCurrentHouseObjectKind(ucKind));
    EXPECT_EQ(ucKind, 7u);
    WorldGameHooks::MiniHouseObjectInfo kInfo;
    kInfo.usId = 5;
    EXPECT_FALSE(kNone.FindMiniHouseObject(spChair, kInfo));
    EXPECT_EQ(kInfo.usId, 5u);
    EXPECT_EQ(kNone.GetSelectedMiniHouseObjectId(), World::kNoObjectId);
    EXPECT_EQ(kNone.PlaceMiniHouseObject(), 0u);
    EXPECT_FALSE(kNone.IsMiniHouseWindowBusy());
    kWorld.SelectMiniHouseObject(9);
    kWorld.PickMiniHouseObject(spChair, 3, 0);
    SetWorldGameHooks(&m_kHouse);
}

// The terrain's node lies above every collision surface, so the ground answer of the plain
// rule is always the terrain at 40 and a chosen house surface shows by its own height.
TEST_F(WorldHouseQueryTest, TheHouseRuleChoosesWallsAndTheFirstFloor) {
    World& kWorld = TheWorld();
    constexpr float kTerrainZ = 40.0f;
    SetTerrainNode(kTerrainZ);
    struct Named {
        const char* pcName;
        float z;
    };
    const struct {
        const char* pcWhat;
        std::vector<Named> kSurfaces; // nearest first
        std::optional<std::uint8_t> kCurrentKind;
        const char* pcChosen;
        float fAnswerZ;
    } kCases[] = {
        {"nothing in the collision layer", {}, std::nullopt, "", kTerrainZ},
        {"one surface", {{"Rug", 30}}, std::nullopt, "Rug", 30},
        {"an unnamed surface", {{nullptr, 30}}, std::nullopt, "", 30},
        {"a wall behind a rug", {{"Rug", 30}, {"Wall01", 10}}, std::nullopt, "Wall01", 10},
        {"the last of two walls",
         {{"Wall01", 30}, {"Wallpaper", 20}, {"Rug", 10}},
         std::nullopt,
         "Wallpaper",
         20},
        {"a name shorter than Wall", {{"Rug", 30}, {"Wal", 10}}, std::nullopt, "Rug", 30},
        {"a floor with a current object of kind 2",
         {{"Rug", 30}, {"Floor01", 20}},
         std::uint8_t(2),
         "Floor01",
         kTerrainZ},
        {"a floor with a current object of kind 1",
         {{"Rug", 30}, {"Floor01", 20}},
         std::uint8_t(1),
         "Rug",
         30},
        {"a floor without a current object",
         {{"Rug", 30}, {"Floor01", 20}},
         std::nullopt,
         "Rug",
         30},
        {"only the first floor",
         {{"Rug", 30}, {"Flood", 20}, {"Floor02", 10}},
         std::uint8_t(0),
         "Flood",
         20},
        {"a wall after the floor",
         {{"Floor01", 30}, {"Wall01", 20}},
         std::uint8_t(2),
         "Wall01",
         20},
        {"a floor after the wall",
         {{"Wall01", 30}, {"Floor01", 20}},
         std::uint8_t(2),
         "Floor01",
         kTerrainZ},
        {"a first hit that is a floor",
         {{"Floor01", 30}, {"Rug", 20}},
         std::nullopt,
         "Floor01",
         kTerrainZ},
        {"Floor anywhere in the name",
         {{"RugFloorEdge", 30}},
         std::nullopt,
         "RugFloorEdge",
         kTerrainZ},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        DetachChildren(kWorld.GetCollisionLayer());
        for (const Named& kSurface : kCase.kSurfaces) {
            kWorld.GetCollisionLayer()->AttachChild(HouseSurface(kSurface.pcName, kSurface.z));
        }
        UpdateScene();
        m_kHouse.m_kCurrentKind = kCase.kCurrentKind;

        // Outside the house the plain rule answers and the name stays as it was.
        m_kHouse.m_uiMode = 0;
        NiPoint3 kPoint;
        float fDistance = 0.0f;
        ASSERT_TRUE(kWorld.Pick(kFrom, kDown, kPoint, &fDistance));
        EXPECT_NEAR(kPoint.z, kTerrainZ, 1e-4f);

        for (std::uint32_t uiMode : {1u, 3u}) {
            SCOPED_TRACE(uiMode);
            m_kHouse.m_uiMode = uiMode;
            kPoint = NiPoint3(-3.0f, -3.0f, -3.0f);
            fDistance = 0.0f;
            ASSERT_TRUE(kWorld.Pick(kFrom, kDown, kPoint, &fDistance));
            EXPECT_EQ(kWorld.GetLastPickedName(), kCase.pcChosen);
            EXPECT_NEAR(kPoint.x, 50.0f, 1e-3f);
            EXPECT_NEAR(kPoint.y, 50.0f, 1e-3f);
            EXPECT_NEAR(kPoint.z, kCase.fAnswerZ, 1e-4f);
            EXPECT_NEAR(fDistance, 100.0f - kCase.fAnswerZ, 1e-3f);
            // Without a distance asked for, the same point.
            NiPoint3 kAgain;
            ASSERT_TRUE(kWorld.Pick(kFrom, kDown, kAgain, nullptr));
            EXPECT_EQ(kAgain, kPoint);
        }
    }

    // The name of the last house pick stays through a pick outside the house.
    DetachChildren(kWorld.GetCollisionLayer());
    kWorld.GetCollisionLayer()->AttachChild(HouseSurface("Wall07", 10));
    UpdateScene();
    m_kHouse.m_uiMode = 2;
    NiPoint3 kPoint;
    ASSERT_TRUE(kWorld.Pick(kFrom, kDown, kPoint, nullptr));
    EXPECT_EQ(kWorld.GetLastPickedName(), "Wall07");
    m_kHouse.m_uiMode = 0;
    ASSERT_TRUE(kWorld.Pick(kFrom, kDown, kPoint, nullptr));
    EXPECT_EQ(kWorld.GetLastPickedName(), "Wall07");

    // Nothing at all in the house: false, the point untouched, the name cleared.
    m_kHouse.m_uiMode = 1;
    DetachChildren(kWorld.GetCollisionLayer());
    DetachChildren(kWorld.GetTerrainLayer());
    kWorld.GetTerrain()->m_spRootNode = nullptr;
    UpdateScene();
    kPoint = NiPoint3(-3.0f, -3.0f, -3.0f);
    EXPECT_FALSE(kWorld.Pick(kFrom, kDown, kPoint, nullptr));
    EXPECT_EQ(kPoint, NiPoint3(-3.0f, -3.0f, -3.0f));
    EXPECT_EQ(kWorld.GetLastPickedName(), "");
}

// A chair of the house (its picked triangle named "Chair") hangs under the house's object root
// above the collision layer's ground at height 0. The clicks that do not act are
// PickMiniHouseClick; the acting ones are PickForClick, whose answer is the ground's 2 unless
// the house code replaces it.
TEST_F(WorldHouseQueryTest, EachHouseModeAnswersAClickWithItsCode) {
    World& kWorld = TheWorld();
    kWorld.GetCollisionLayer()->AttachChild(Surface("Ground", 0.0f));
    enum Chair { kNoChair, kChair, kFixedChair, kNoHouseObject };
    const struct {
        const char* pcWhat;
        bool bActing;
        std::uint32_t uiMode, uiSubMode;
        Chair eChair;
        std::uint16_t usCurrent, usSelected;
        std::uint32_t uiPlacement;
        bool bBusy;
        std::uint32_t uiCode;
        const char* pcLog;
    } kCases[] = {
        {"mode 0", false, 0, 0, kChair, 0, 65535, 0, false, 0, ""},
        {"mode 1: a chair is selected", false, 1, 0, kChair, 0, 65535, 0, false, 8,
         "clicked Chair 7;"},
        {"mode 1: a fixed chair", false, 1, 0, kFixedChair, 0, 65535, 0, false, 9, ""},
        {"mode 1: a hit that is no house object", false, 1, 0, kNoHouseObject, 0, 65535, 0, false,
         8, ""},
        {"mode 1: no hit", false, 1, 0, kNoChair, 0, 65535, 0, false, 0, ""},
        {"mode 2: the chair selected by its id", false, 2, 0, kChair, 0, 65535, 0, false, 5,
         "select 7;"},
        {"mode 2: the window busy", false, 2, 0, kChair, 0, 65535, 0, true, 5, ""},
        {"mode 2: a hit that is no house object", false, 2, 0, kNoHouseObject, 0, 65535, 0, false,
         5, ""},
        {"mode 2: no hit deselects", false, 2, 0, kNoChair, 0, 65535, 0, false, 11,
         "select 65535;"},
        {"mode 2: a selection does not place", false, 2, 0, kChair, 0, 7, 1, false, 5, "select 7;"},
        {"mode 3, sub-mode 2: the chair moves", false, 3, 2, kChair, 0, 65535, 0, false, 5,
         "move Chair 3 0;"},
        {"mode 3, sub-mode 2: any picked node moves", false, 3, 2, kNoHouseObject, 0, 65535, 0,
         false, 5, "move Chair 3 0;"},
        {"mode 3, sub-mode 1", false, 3, 1, kChair, 0, 65535, 0, false, 5, ""},
        {"mode 3: no hit", false, 3, 2, kNoChair, 0, 65535, 0, false, 0, ""},
        {"mode 3 with a selection: placed", false, 3, 2, kChair, 0, 7, 1, false, 6, "place;"},
        {"mode 3 with a selection: not placed", false, 3, 2, kChair, 0, 7, 0, false, 5, "place;"},
        {"mode 3 with a selection: another answer", false, 3, 2, kNoChair, 0, 7, 2, false, 5,
         "place;"},

        {"acting, mode 0: the ground", true, 0, 0, kChair, 0, 65535, 0, false, 2, ""},
        {"acting, mode 1: a fixed chair too", true, 1, 0, kFixedChair, 0, 65535, 0, false, 8, ""},
        {"acting, mode 1: any hit", true, 1, 0, kNoHouseObject, 0, 65535, 0, false, 8, ""},
        {"acting, mode 1: no hit, the ground", true, 1, 0, kNoChair, 0, 65535, 0, false, 2, ""},
        {"acting, mode 2: the chair selected", true, 2, 0, kChair, 0, 65535, 0, false, 5,
         "select 7;"},
        {"acting, mode 2: no hit deselects", true, 2, 0, kNoChair, 0, 65535, 0, false, 11,
         "select 65535;"},
        {"acting with a current object", true, 1, 0, kChair, 4, 65535, 0, false, 0, ""},
        {"acting with a current object outside the house", true, 0, 0, kNoChair, 4, 65535, 0, false,
         0, ""},
        {"acting in mode 3", true, 3, 2, kChair, 0, 7, 1, false, 0, ""},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        DetachChildren(kWorld.GetMiniHouseRoot());
        m_kHouse.m_kObjects.clear();
        if (kCase.eChair != kNoChair) {
            NiRefPtr<NiNode> spObject = new NiNode;
            spObject->SetName("ChairObject");
            spObject->AttachChild(Surface("Chair", 60.0f));
            kWorld.GetMiniHouseRoot()->AttachChild(spObject);
        }
        if (kCase.eChair == kChair || kCase.eChair == kFixedChair) {
            WorldGameHooks::MiniHouseObjectInfo kInfo;
            kInfo.usId = 7;
            kInfo.uiSecondField = kCase.eChair == kFixedChair ? 60000 : 59999;
            m_kHouse.m_kObjects["Chair"] = kInfo;
        }
        UpdateScene();
        m_kHouse.m_uiMode = kCase.uiMode;
        m_kHouse.m_uiSubMode = kCase.uiSubMode;
        m_kHouse.m_usCurrent = kCase.usCurrent;
        m_kHouse.m_usSelected = kCase.usSelected;
        m_kHouse.m_uiPlacement = kCase.uiPlacement;
        m_kHouse.m_bBusy = kCase.bBusy;
        m_kHouse.m_kLog.clear();

        DebugOutputCapture kTrace;
        NiPoint3 kGround(-3.0f, -3.0f, -3.0f);
        std::uint32_t uiCode = 0;
        if (kCase.bActing) {
            Char* pkChar = reinterpret_cast<Char*>(1);
            GroundItemEntry* pkItem = reinterpret_cast<GroundItemEntry*>(1);
            std::uint16_t usId = 3;
            uiCode = kWorld.PickForClick(kFrom, kDown, pkChar, kGround, pkItem, usId);
            EXPECT_EQ(pkChar, nullptr);
            EXPECT_EQ(pkItem, nullptr);
            EXPECT_EQ(usId, World::kNoObjectId);
        } else {
            NiAVObject* pkObject = kWorld.GetSceneRoot();
            uiCode = kWorld.PickMiniHouseClick(kFrom, kDown, pkObject, kGround);
            EXPECT_EQ(pkObject, nullptr);
        }
        EXPECT_EQ(uiCode, kCase.uiCode);
        EXPECT_EQ(m_kHouse.m_kLog, kCase.pcLog);
        const bool bSelected = std::string(kCase.pcLog) == "select 7;";
        EXPECT_EQ(kTrace.Text(), bSelected ? kSelectTrace : "");
        if (!kCase.bActing && kCase.uiMode == 3 && kCase.usSelected != World::kNoObjectId) {
            EXPECT_EQ(kGround, NiPoint3(-3.0f, -3.0f, -3.0f)) << "a placement casts nothing";
        } else {
            EXPECT_NEAR((kGround - NiPoint3(50.0f, 50.0f, 0.0f)).SqrLength(), 0.0f, 1e-4f)
                << "the ground point is picked first";
        }
    }
}

// A chair under the house's object layer too (the target of a click's house-object step)
// nearer than the ground: the click answers 4 with the chair's id and the house codes are not
// asked, in any mode.
TEST_F(WorldHouseQueryTest, AClickedHouseObjectComesBeforeTheHouseCodes) {
    World& kWorld = TheWorld();
    kWorld.GetCollisionLayer()->AttachChild(Surface("Ground", 0.0f));
    kWorld.GetMiniHouseRoot()->AttachChild(Surface("Chair", 60.0f));
    NiRefPtr<NiNode> spLayered = new NiNode;
    spLayered->AttachChild(Surface("Chair", 60.0f));
    ASSERT_TRUE(kWorld.AttachMiniHouseNode(spLayered));
    UpdateScene();
    struct ChairLookup : RecordingHouse {
        bool FindMiniHouseObjectId(NiAVObject*, std::uint16_t& rusId) override {
            rusId = 7;
            return true;
        }
    } kHouse;
    SetWorldGameHooks(&kHouse);
    for (std::uint32_t uiMode : {0u, 1u, 2u}) {
        SCOPED_TRACE(uiMode);
        kHouse.m_uiMode = uiMode;
        kHouse.m_kLog.clear();
        Char* pkChar = nullptr;
        GroundItemEntry* pkItem = nullptr;
        std::uint16_t usId = 3;
        NiPoint3 kGround;
        EXPECT_EQ(kWorld.PickForClick(kFrom, kDown, pkChar, kGround, pkItem, usId),
                  World::kPickHouseObject);
        EXPECT_EQ(usId, 7u);
        EXPECT_EQ(kHouse.m_kLog, "");
    }
    SetWorldGameHooks(&m_kHouse);
}
