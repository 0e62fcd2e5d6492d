// The world's lights and fog, the global-light table and its regions, the day cycle and the sky
// animation, on scenes built in code.

#include "client/world/World.h"
#include "client/world/tests/MapInfoTestTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/shell/KtSessionInfo.h"
#include "engine-ext/PropertyRegistry.h"
#include "engine/animation/NiMaterialColorController.h"
#include "engine/animation/tests/ConstantTestInterpolator.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiStringExtraData.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/system/DebugOutput.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

// Triangle
//   One triangle of the three corners, in that winding.
NiRefPtr<NiTriShape> Triangle(const NiPoint3& kA, const NiPoint3& kB, const NiPoint3& kC) {
    // Both arrays come from new[] because the geometry data takes ownership of them and frees them
    // itself; stack arrays would not do.
    NiPoint3* pkVertex = new NiPoint3[3]{kA, kB, kC};
    std::uint16_t* pusList = new std::uint16_t[3]{0, 1, 2};
    // The null arguments mean no normals, colours or texture coordinates; the 1 is the triangle
    // count that goes with the three indices.
    return new NiTriShape(
        new NiTriShapeData(3, pkVertex, nullptr, nullptr, nullptr, 0, 0, 1, pusList));
}

// RegionNode
//   A region as the map files hold it: a large triangle of that name across the plane
//   x + y + z = 30, facing the points below it, with the given strings.
NiRefPtr<NiAVObject> RegionNode(const char* pcName, const std::vector<const char*>& kStrings) {
    // Each corner sums to 30, as 1000 - 485 - 485 does, and the centre is (10, 10, 10), where a
    // ray from the origin along (1, 1, 1) hits. The order of the corners makes the normal point
    // towards (-1, -1, -1); swapping two would turn the face away from the origin.
    NiRefPtr<NiTriShape> spShape =
        Triangle(NiPoint3(1000.0f, -485.0f, -485.0f), NiPoint3(-485.0f, -485.0f, 1000.0f),
                 NiPoint3(-485.0f, 1000.0f, -485.0f));
    spShape->SetName(pcName);
    for (const char* pcText : kStrings) {
        spShape->AddExtraData(new NiStringExtraData(pcText));
    }
    // The returned pointer takes its own reference before the local one is dropped, so the shape
    // survives the return.
    return NiRefPtr<NiAVObject>(static_cast<NiTriShape*>(spShape));
}

// ColorNode
//   A day-cycle node of that name with one triangle whose material's diffuse colour a
//   controller holds at kColor; bController false leaves the material without a controller.
NiRefPtr<NiNode> ColorNode(const char* pcName, const NiPoint3& kColor, bool bController = true) {
    NiRefPtr<NiNode> spNode = new NiNode;
    spNode->SetName(pcName);
    NiRefPtr<NiTriShape> spShape =
        Triangle(NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(0, 1, 0));
    NiMaterialProperty* pkMaterial = new NiMaterialProperty;
    // The shape's property list now keeps the material alive; the raw pointer stays usable as long
    // as the shape does.
    spShape->AttachPropertyRef(pkMaterial);
    if (bController) {
        NiMaterialColorController* pkController =
            new NiMaterialColorController(ConstantTestInterpolator::Point(kColor));
        // Makes the controller write the diffuse colour, which is the one the day cycle tests
        // expect to see in fog, light and background.
        pkController->SetTargetColor(NiMaterialColorController::DIFF);
        // Key times run from 0 to 20, which matters to the test that measures how far the keys
        // advance in a day.
        pkController->SetLoKeyTime(0.0f);
        pkController->SetHiKeyTime(20.0f);
        // Puts the controller in the material's controller list, where an update finds it and from
        // where a test fetches it again.
        pkController->SetTarget(pkMaterial);
    }
    spNode->AttachChild(spShape);
    return spNode;
}

// Works for scenes made of ColorNode nodes: the name has to exist below the scene, and the
// triangle with the material has to be in slot 0.
NiMaterialProperty* MaterialOf(NiNode* pkScene, const char* pcName) {
    auto* pkNode = static_cast<NiNode*>(pkScene->FindObjectByName(pcName));
    return static_cast<NiMaterialProperty*>(pkNode->GetAt(0)->GetProperty(NiProperty::MATERIAL));
}

// Compares channel by channel with a tolerance of a few units in the last place, so a failure
// names the channel.
void ExpectColor(const NiColor& kColor, float r, float g, float b) {
    EXPECT_FLOAT_EQ(kColor.r, r);
    EXPECT_FLOAT_EQ(kColor.g, g);
    EXPECT_FLOAT_EQ(kColor.b, b);
}

// Gives each test fresh lights, client directories inside a temporary folder, a game clock at
// midnight and a record of the debug output. Since the world, session, map table and directories
// are shared by the whole program, TearDown puts each of them back.
class WorldLightsTest : public testing::Test {
protected:
    void SetUp() override {
        m_bStartedEngine = !NiIsCoreLibraryStarted();
        if (m_bStartedEngine) {
            NiCoreLibraryStartup();
        }
        // A fatal failure here makes the test framework skip the test body, while TearDown still
        // runs.
        ASSERT_TRUE(m_kFolder.IsValid());
        // The client directories are derived from the program's path, so a program name inside the
        // temporary folder makes region files and tables resolve there. No such program file is
        // created.
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        // The sink is installed before the lights are made. It captures this fixture, so it must
        // not outlive it.
        m_kPreviousSink =
            SetDebugOutputSink([this](const char* pcText) { m_kLines.push_back(pcText); });
        // Midnight is reported at frame time 0, which makes a frame time passed to an update equal
        // to the game clock in seconds.
        KtSessionInfo::Get().SetServerTime(0, 0, 0, 0.0f);
        ASSERT_TRUE(TheWorld().CreateLights());
        // The region pick casts with the world's picker, which a shut-down before let go of.
        if (TheWorld().GetPicker() == nullptr) {
            TheWorld().CreatePicker();
        }
    }

    void TearDown() override {
        // Comes first, so that output written during the shutdown no longer goes to this fixture's
        // lines.
        SetDebugOutputSink(m_kPreviousSink);
        TheWorld().Shutdown();
        // The sky test changes the current map, so the name is put back for whichever test runs
        // next.
        TheWorld().SetCurrentMapName(Name12("nonMap"));
        // The table may have been loaded from the temporary folder and must not be found by a
        // later test.
        MapInfoHolder::ReleaseInstance();
        KtSessionInfo::Get().Reset();
        // Called without a path, this replaces the directories that point into the temporary
        // folder, which goes away with the fixture.
        InitClientDirectories();
        if (m_bStartedEngine) {
            NiCoreLibraryShutdown();
        }
    }

    // LoadMapInfo
    //   A "MapInfo.brn" of the maps "KDVictor" and "Field02".
    void LoadMapInfo() { ASSERT_TRUE(LoadMapInfoOf(m_kFolder, {{1, "KDVictor"}, {2, "Field02"}})); }

    // Regions
    //   Hangs the nodes under the region root and updates it.
    void Regions(const std::vector<NiRefPtr<NiAVObject>>& kNodes) {
        NiNode* pkRoot = TheWorld().GetGlobalLightRoot();
        for (const NiRefPtr<NiAVObject>& spNode : kNodes) {
            pkRoot->AttachChild(spNode);
        }
        // Computes the world transforms and bounds of the new children. The region pick tests its
        // ray against those, so without the update it could miss a region that is there.
        pkRoot->Update(0.0f);
    }

    World& TheWorld() { return World::GetInstance(); }

    TempFolder m_kFolder;
    bool m_bStartedEngine = false;
    DebugOutputSink m_kPreviousSink;
    // Holds what was written since SetUp or the last clear. Tests compare the whole list, so an
    // extra line fails them as well as a missing one.
    std::vector<std::string> m_kLines;
};

// Inside the region triangle's reach: the ray along (1, 1, 1) meets it.
const NiPoint3 kInside(0.0f, 0.0f, 0.0f);
// Beyond it: the ray starts past the plane.
const NiPoint3 kOutside(100.0f, 100.0f, 100.0f);

} // namespace

TEST(LightRotationTest, TheLightPointsAlongItsDirectionWithTheAxisOfItsSmallestPart) {
    // (0.5, 0.7, -0.4) takes the z axis: p = normalised (d.y, -d.x, 0).
    const NiMatrix3 kWorld = WorldLightRotation();
    // Each row of this array is one column of the matrix, as the loop below reads it.
    const float aafExpected[3][3] = {{0.527046f, 0.737865f, -0.421637f},
                                     {0.813733f, -0.581238f, 0.0f},
                                     {-0.245072f, -0.343101f, -0.906765f}};
    for (unsigned uiCol = 0; uiCol < 3; uiCol++) {
        const NiPoint3 kCol = kWorld.GetCol(uiCol);
        EXPECT_NEAR(kCol.x, aafExpected[uiCol][0], 1e-5f) << uiCol;
        EXPECT_NEAR(kCol.y, aafExpected[uiCol][1], 1e-5f) << uiCol;
        EXPECT_NEAR(kCol.z, aafExpected[uiCol][2], 1e-5f) << uiCol;
    }

    struct Case {
        NiPoint3 kDirection;
        NiPoint3 kAxis;
    };
    // The axis follows the direction's smallest part, for instance y for (0.9, 0.1, 0.5). That
    // axis is far from parallel to the direction, which keeps the vector p is normalised from well
    // away from zero length.
    for (const Case& kCase : {Case{NiPoint3(0.1f, 0.9f, 0.2f), NiPoint3::UNIT_X},
                              Case{NiPoint3(0.9f, 0.1f, 0.5f), NiPoint3::UNIT_Y},
                              Case{NiPoint3(0.9f, 0.5f, 0.1f), NiPoint3::UNIT_Z},
                              Case{NiPoint3(0.5f, 0.7f, -0.4f), NiPoint3::UNIT_Z}}) {
        const NiMatrix3 kRotate = MakeLightRotation(kCase.kDirection);
        NiPoint3 kDir = kCase.kDirection;
        kDir.Normalize();
        const NiPoint3 kP = kRotate.GetCol(1);
        const NiPoint3 kQ = kRotate.GetCol(2);
        // A directional light shines along its local x axis, so column 0 has to be the direction
        // itself; the other two columns only complete the frame.
        EXPECT_NEAR((kRotate.GetCol(0) - kDir).Length(), 0.0f, 1e-6f);
        EXPECT_NEAR(kP.Dot(kCase.kAxis), 0.0f, 1e-6f) << "p is at right angles to the axis";
        EXPECT_NEAR(kP.Length(), 1.0f, 1e-6f);
        EXPECT_NEAR(kQ.Dot(kDir), 0.0f, 1e-6f);
        EXPECT_NEAR(kQ.Dot(kP), 0.0f, 1e-6f);
    }
}

TEST(AmbLightTest, TheFirstWordNamesTheColourAndALongWordCannotOverrun) {
    // Built before the table, because one case keeps a pointer into this string. Its first word
    // has 308 characters and counts as not found, although it begins with the right letters.
    const std::string kLong = "AmbLight" + std::string(300, 'x') + " 0.1 0.2 0.3 0";
    struct Case {
        const char* pcText;
        bool bFound;
        NiColor kColor;
    };
    // Case is ignored and further letters after the eight are accepted, so "AMBLIGHTS" matches
    // while "AmbLigh" does not. Three numbers are needed; a fourth may follow and does not enter
    // the colour.
    for (const Case& kCase : {
             Case{"AmbLight 0.1 0.2 0.3 1", true, NiColor(0.1f, 0.2f, 0.3f)},
             Case{"amblight 0.5 0.6 0.7", true, NiColor(0.5f, 0.6f, 0.7f)},
             Case{"AMBLIGHTS 1 0 1 0", true, NiColor(1.0f, 0.0f, 1.0f)},
             Case{"AmbLigh 1 1 1 1", false, NiColor()},
             Case{"Fog 1 1 1 1", false, NiColor()},
             Case{"AmbLight 1 1", false, NiColor()},
             Case{"", false, NiColor()},
             Case{kLong.c_str(), false, NiColor()},
             Case{nullptr, false, NiColor()},
         }) {
        // Starts at a value that no case expects, so a colour left unwritten by a successful scan
        // shows up.
        NiColor kColor(9.0f, 9.0f, 9.0f);
        const bool bFound = ScanAmbLight(kCase.pcText, kColor);
        // Shortens the long case to a readable message and keeps null away from the string
        // constructor.
        const std::string kWhat = kCase.pcText ? std::string(kCase.pcText).substr(0, 20) : "null";
        EXPECT_EQ(bFound, kCase.bFound) << kWhat;
        if (kCase.bFound) {
            ExpectColor(kColor, kCase.kColor.r, kCase.kColor.g, kCase.kColor.b);
        }
    }
}

TEST(RegionIdTest, TheLastTwoCharactersAreTheId) {
    struct Case {
        const char* pcName;
        bool bFound;
        std::int32_t iId;
    };
    // Both of the last characters must be digits: "GlobalLight12" gives 1 * 10 + 2 = 12, while
    // "1a" at the end fails. The two digits alone are enough, as "00" shows, but a single "7" is
    // too short.
    for (const Case& kCase :
         {Case{"GlobalLight07", true, 7}, Case{"GlobalLight12", true, 12},
          Case{"GlobalLight99", true, 99}, Case{"00", true, 0}, Case{"GlobalLight1a", false, 0},
          Case{"GlobalLight", false, 0}, Case{"7", false, 0}, Case{nullptr, false, 0}}) {
        // Two digits can give 0 to 99, so -1 cannot be mistaken for an id that was read.
        std::int32_t iId = -1;
        EXPECT_EQ(RegionIdFromName(kCase.pcName, iId), kCase.bFound)
            << (kCase.pcName ? kCase.pcName : "null");
        if (kCase.bFound) {
            EXPECT_EQ(iId, kCase.iId) << kCase.pcName;
        }
    }
}

TEST_F(WorldLightsTest, CreateLightsMakesTheAmbientLightTheSunAndTheGroundLight) {
    NiAmbientLight* pkAmbient = TheWorld().GetAmbientLight();
    ASSERT_NE(pkAmbient, nullptr);
    ExpectColor(pkAmbient->GetAmbientColor(), 0.2f, 0.2f, 0.2f);
    ExpectColor(pkAmbient->GetDiffuseColor(), 1.0f, 1.0f, 1.0f);
    ExpectColor(pkAmbient->GetSpecularColor(), 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(pkAmbient->GetDimmer(), 1.0f);
    EXPECT_TRUE(pkAmbient->GetSwitch());
    EXPECT_EQ(pkAmbient->GetParent(), TheWorld().GetMainGroup());
    // The affected node list decides what a light shines on, while the parent just places it in
    // the tree. Both are checked because they are set separately.
    EXPECT_EQ(pkAmbient->GetAffectedNodeList().GetHead(), TheWorld().GetMainGroup());

    NiDirectionalLight* pkSun = TheWorld().GetSun();
    ASSERT_NE(pkSun, nullptr);
    ExpectColor(pkSun->GetAmbientColor(), 0.0f, 0.0f, 0.0f);
    ExpectColor(pkSun->GetDiffuseColor(), 1.0f, 1.0f, 1.0f);
    EXPECT_TRUE(pkSun->GetSwitch());
    EXPECT_EQ(pkSun->GetParent(), TheWorld().GetCharGroup());
    // The sun lights the characters and not the objects, which have the ground light of the world
    // settings.
    EXPECT_EQ(pkSun->GetAffectedNodeList().GetHead(), TheWorld().GetCharGroup());
    // The world direction is taken from the world transform, which is stale until an update has
    // run.
    pkSun->Update(0.0f);
    NiPoint3 kDir(0.5f, 0.7f, -0.4f);
    kDir.Normalize();
    EXPECT_NEAR((pkSun->GetWorldDirection() - kDir).Length(), 0.0f, 1e-6f);

    CWorldConfig& kConfig = TheWorld().GetWorldConfig();
    // The registry has to hand out the world's own settings object and not a copy, so that a
    // change made through it reaches the world.
    EXPECT_EQ(PropertyRegistry::Get().FindObject("WorldSetting"), &kConfig);
    NiDirectionalLight* pkGround = kConfig.m_spGroundLight;
    ASSERT_NE(pkGround, nullptr);
    EXPECT_EQ(kConfig.m_spGroundNode, TheWorld().GetObjectGroup());
    ExpectColor(pkGround->GetAmbientColor(), 0.75f, 0.75f, 0.75f);
    // Reads the local rotation, so no update of the ground light is needed first. Its direction is
    // the same as the sun's.
    EXPECT_NEAR((pkGround->GetRotate().GetCol(0) - kDir).Length(), 0.0f, 1e-6f);

    // The release lets go of the ambient light and the sun.
    TheWorld().ReleaseLights();
    EXPECT_EQ(TheWorld().GetAmbientLight(), nullptr);
    EXPECT_EQ(TheWorld().GetSun(), nullptr);
}

TEST_F(WorldLightsTest, TheSettersChangeFogAndLightsAndCountTheLightsRevisions) {
    NiFogProperty* pkFog = TheWorld().GetFogProperty();
    // Negative depths are raised to 0, so -5 gives 0, while 0.6 passes unchanged.
    for (const auto& [fDepth, fExpected] :
         {std::pair{-5.0f, 0.0f}, std::pair{0.0f, 0.0f}, std::pair{0.6f, 0.6f}}) {
        TheWorld().SetFogDepth(fDepth);
        EXPECT_EQ(pkFog->GetDepth(), fExpected) << fDepth;
    }
    // Sets another bit by hand to show that the switch touches bit 0 alone: 4 becomes 5 when fog
    // goes on and 4 again when it goes off.
    pkFog->SetFlags(0x0004);
    TheWorld().SetFogEnabled(true);
    EXPECT_EQ(pkFog->GetFlags(), 0x0005);
    TheWorld().SetFogEnabled(false);
    EXPECT_EQ(pkFog->GetFlags(), 0x0004);
    TheWorld().SetFogColor(NiColor(0.1f, 0.2f, 0.3f));
    ExpectColor(pkFog->GetFogColor(), 0.1f, 0.2f, 0.3f);

    NiAmbientLight* pkAmbient = TheWorld().GetAmbientLight();
    NiDirectionalLight* pkGround = TheWorld().GetWorldConfig().m_spGroundLight;
    // The revision is how a light tells its users that its data changed. The test takes the
    // starting values because earlier setup may already have raised them.
    const std::uint32_t uiAmbient = pkAmbient->GetRevision();
    const std::uint32_t uiGround = pkGround->GetRevision();
    TheWorld().SetGlobalLightColor(NiColor(0.4f, 0.5f, 0.6f));
    ExpectColor(pkAmbient->GetAmbientColor(), 0.4f, 0.5f, 0.6f);
    EXPECT_EQ(pkAmbient->GetRevision(), uiAmbient + 1);
    // The two directional setters act on the ground light of the world settings, not on the sun.
    // Each raises the revision by one, hence the plus 2 below.
    TheWorld().SetDirectionalAmbient(NiColor(0.3f, 0.3f, 0.3f));
    TheWorld().SetDirectionalDiffuse(NiColor(0.9f, 0.8f, 0.7f));
    ExpectColor(pkGround->GetAmbientColor(), 0.3f, 0.3f, 0.3f);
    ExpectColor(pkGround->GetDiffuseColor(), 0.9f, 0.8f, 0.7f);
    EXPECT_EQ(pkGround->GetRevision(), uiGround + 2);
}

TEST_F(WorldLightsTest, TheTableKeepsTheFirstColourOfAnIdAndSelectingWritesTheNewIdLine) {
    EXPECT_TRUE(TheWorld().AddGlobalLight(3, NiColor(0.1f, 0.2f, 0.3f)));
    // A second colour for the same id is refused with false and the stored one stays.
    EXPECT_FALSE(TheWorld().AddGlobalLight(3, NiColor(0.9f, 0.9f, 0.9f)));
    ASSERT_NE(TheWorld().FindGlobalLight(3), nullptr);
    ExpectColor(TheWorld().FindGlobalLight(3)->m_kColor, 0.1f, 0.2f, 0.3f);
    EXPECT_EQ(TheWorld().FindGlobalLight(4), nullptr);

    NiAmbientLight* pkAmbient = TheWorld().GetAmbientLight();
    const std::uint32_t uiRevision = pkAmbient->GetRevision();
    TheWorld().SelectGlobalLight(3);
    EXPECT_EQ(TheWorld().GetGlobalLightId(), 3);
    ExpectColor(pkAmbient->GetAmbientColor(), 0.1f, 0.2f, 0.3f);
    EXPECT_EQ(pkAmbient->GetRevision(), uiRevision + 1);
    // Colours are written with six decimals. Comparing the whole list also shows that adding
    // entries and creating the lights wrote nothing.
    EXPECT_EQ(m_kLines, std::vector<std::string>{"NewID : ID = 3, Color RGB = 0.100000 0.200000 "
                                                 "0.300000\n"});

    // An absent id: the current id is 0 and nothing else changes.
    m_kLines.clear();
    TheWorld().SelectGlobalLight(8);
    // The id falls to 0 while the light keeps the colour of id 3, so after a failed selection the
    // two no longer belong together.
    EXPECT_EQ(TheWorld().GetGlobalLightId(), 0);
    ExpectColor(pkAmbient->GetAmbientColor(), 0.1f, 0.2f, 0.3f);
    EXPECT_EQ(pkAmbient->GetRevision(), uiRevision + 1);
    EXPECT_TRUE(m_kLines.empty());

    TheWorld().ClearGlobalLights();
    EXPECT_TRUE(TheWorld().GetGlobalLights().empty());
}

// Ids are counted up from 1 in the order the regions are found, so the digits 12 and 05 in the
// names play no part here. Entry 0 is the one the test adds itself.
TEST_F(WorldLightsTest, RegionStringsFillTheTableInSearchOrder) {
    TheWorld().AddGlobalLight(0, NiColor(0.5f, 0.5f, 0.5f));
    NiRefPtr<NiNode> spPlain = new NiNode;
    spPlain->SetName("Plain");
    // A region below a node of another name, to show that the search descends into nodes that are
    // not regions.
    spPlain->AttachChild(RegionNode("GlobalLight05", {"AmbLight 0.7 0.7 0.7 0"}));
    // The first string is passed over because its word does not match, and the second supplies the
    // colour.
    Regions({RegionNode("GlobalLight12",
                        {"Note 1 1 1 1", "AmbLight 0.1 0.2 0.3 0", "amblight 0.9 0.9 0.9 0"}),
             NiRefPtr<NiAVObject>(static_cast<NiNode*>(spPlain))});
    ASSERT_TRUE(TheWorld().ReadGlobalLightRegions());
    // Two "AmbLight" strings on one node: the first colour wins. The ids are the search order's.
    ASSERT_EQ(TheWorld().GetGlobalLights().size(), 3u);
    ExpectColor(TheWorld().FindGlobalLight(1)->m_kColor, 0.1f, 0.2f, 0.3f);
    ExpectColor(TheWorld().FindGlobalLight(2)->m_kColor, 0.7f, 0.7f, 0.7f);
    // The listing covers the whole table, including the entry for id 0 that was there before. No
    // "NewID" line appears, since reading the regions selects none of them.
    EXPECT_EQ(m_kLines,
              (std::vector<std::string>{"-----------GlobalLight Iteration Begin-----------\n",
                                        "ID = 0, Color RGB = 0.500000 0.500000 0.500000\n",
                                        "ID = 1, Color RGB = 0.100000 0.200000 0.300000\n",
                                        "ID = 2, Color RGB = 0.700000 0.700000 0.700000\n"}));

    // A root without regions finds nothing.
    TheWorld().GetGlobalLightRoot()->DetachChildAt(0);
    // Index 1 is still right after slot 0 was emptied, because detaching leaves a hole and does
    // not move the later children down.
    TheWorld().GetGlobalLightRoot()->DetachChildAt(1);
    EXPECT_FALSE(TheWorld().ReadGlobalLightRegions());
}

TEST_F(WorldLightsTest, TheRegionFileOfTheMapLoadsEveryTopLevelObjectUnderTheRoot) {
    // The region file is looked up under the map's own folder, so the folder has to exist before
    // the stream can save there.
    std::filesystem::create_directories(m_kFolder.PathOf("ResMap/field/Field02"));
    NiRefPtr<NiNode> spGroup = new NiNode;
    spGroup->SetName("Group");
    spGroup->AttachChild(RegionNode("GlobalLight04", {"AmbLight 0.4 0.4 0.4 0"}));
    NiRefPtr<NiAVObject> spFirst = RegionNode("GlobalLight03", {"AmbLight 0.3 0.3 0.3 0"});
    {
        // The inner block ends the stream, and its references to the objects, before the file is
        // loaded again.
        NiObjectStream kStream;
        kStream.InsertObject(spFirst);
        kStream.InsertObject(spGroup);
        ASSERT_TRUE(kStream.Save(m_kFolder.PathOf("ResMap/field/Field02/GlobalLight.nif").c_str()));
    }
    // Stands for the regions of the map before, which the load has to remove.
    Regions({RegionNode("GlobalLight01", {})});
    ASSERT_TRUE(TheWorld().LoadGlobalLights("Field02"));
    NiNode* pkRoot = TheWorld().GetGlobalLightRoot();
    // The two top-level objects of the file do not hang under the root directly: one new node
    // gathers them, and it is the root's single child.
    ASSERT_EQ(pkRoot->GetChildCount(), 1u) << "the earlier regions went";
    auto* pkLoaded = static_cast<NiNode*>(pkRoot->GetAt(0));
    EXPECT_EQ(pkLoaded->GetChildCount(), 2u);
    // Two entries with ids 1 and 2, again by search order and not by the 03 and 04 in the names.
    // Loading adds no entry for id 0.
    ASSERT_EQ(TheWorld().GetGlobalLights().size(), 2u);
    ExpectColor(TheWorld().FindGlobalLight(1)->m_kColor, 0.3f, 0.3f, 0.3f);
    ExpectColor(TheWorld().FindGlobalLight(2)->m_kColor, 0.4f, 0.4f, 0.4f);
}

// The old regions are removed even though the load fails; otherwise the map before would go on
// colouring the new one.
TEST_F(WorldLightsTest, AMissingRegionFileEmptiesTheRegionRoot) {
    Regions({RegionNode("GlobalLight01", {})});
    EXPECT_FALSE(TheWorld().LoadGlobalLights("Field02"));
    EXPECT_EQ(TheWorld().GetGlobalLightRoot()->GetChildCount(), 0u);
    EXPECT_FALSE(TheWorld().LoadGlobalLights(nullptr));
}

TEST_F(WorldLightsTest, WalkingIntoARegionSelectsItsNameIdAndLeavingSelectsZeroOnce) {
    // The table was filled in another order: the name's digits choose the id.
    TheWorld().AddGlobalLight(0, NiColor(0.5f, 0.5f, 0.5f));
    // A decoy: id 1 is what counting in search order would give this region, so its colour would
    // reveal a selection by count.
    TheWorld().AddGlobalLight(1, NiColor(0.1f, 0.1f, 0.1f));
    TheWorld().AddGlobalLight(12, NiColor(0.2f, 0.4f, 0.6f));
    // The region carries no strings, since walking into it needs only its name and shape.
    Regions({RegionNode("GlobalLight12", {})});
    NiAmbientLight* pkAmbient = TheWorld().GetAmbientLight();

    struct Step {
        NiPoint3 kLookAt;
        std::int32_t iId;
        std::size_t uiLines;
        NiColor kAmbient;
    };
    // The line counts are running totals, as the list is not cleared between steps. A repeated
    // step keeps its count because the id has not changed, so no new selection is made.
    for (const Step& kStep : {Step{kInside, 12, 1, NiColor(0.2f, 0.4f, 0.6f)},
                              Step{kInside, 12, 1, NiColor(0.2f, 0.4f, 0.6f)},
                              Step{kOutside, 0, 2, NiColor(0.5f, 0.5f, 0.5f)},
                              Step{kOutside, 0, 2, NiColor(0.5f, 0.5f, 0.5f)}}) {
        // The pick ray starts at the look-at point. From the origin it meets the triangle at (10,
        // 10, 10); from (100, 100, 100) the sum is 300, already past the plane's 30, and nothing
        // is hit.
        TheWorld().UpdateLights(1.0f, kStep.kLookAt);
        EXPECT_EQ(TheWorld().GetGlobalLightId(), kStep.iId);
        EXPECT_EQ(m_kLines.size(), kStep.uiLines) << "a selection is written once";
        ExpectColor(pkAmbient->GetAmbientColor(), kStep.kAmbient.r, kStep.kAmbient.g,
                    kStep.kAmbient.b);
    }
    // Reading the last element of an empty list is undefined, so this has to stop the test.
    ASSERT_FALSE(m_kLines.empty());
    EXPECT_EQ(m_kLines.back(), "NewID : ID = 0, Color RGB = 0.500000 0.500000 0.500000\n");
}

TEST_F(WorldLightsTest, WithoutADayCycleSceneTheColoursStay) {
    TheWorld().SetFogColor(NiColor(0.3f, 0.3f, 0.3f));
    TheWorld().SetGlobalLightColor(NiColor(0.4f, 0.4f, 0.4f));
    // The starting background is taken as found, because the test cares that it stays and not what
    // it is.
    const NiColor kBackground = TheWorld().GetBackgroundColor();
    // No regions hang under the root and the table is empty, so neither the day cycle nor a
    // selection has a colour to write.
    TheWorld().UpdateLights(100.0f, kOutside);
    ExpectColor(TheWorld().GetFogProperty()->GetFogColor(), 0.3f, 0.3f, 0.3f);
    ExpectColor(TheWorld().GetAmbientLight()->GetAmbientColor(), 0.4f, 0.4f, 0.4f);
    ExpectColor(TheWorld().GetBackgroundColor(), kBackground.r, kBackground.g, kBackground.b);
}

TEST_F(WorldLightsTest, TheDayCycleColoursFogLightAndBackgroundAndOverridesTheRegionColour) {
    NiRefPtr<NiNode> spScene = new NiNode;
    spScene->AttachChild(ColorNode("Fog", NiPoint3(0.1f, 0.2f, 0.3f)));
    spScene->AttachChild(ColorNode("Light", NiPoint3(0.4f, 0.5f, 0.6f)));
    spScene->AttachChild(ColorNode("BackGround", NiPoint3(0.7f, 0.8f, 0.9f)));
    DayCycle& kCycle = TheWorld().GetDayCycle();
    // The three names are those the load looks for, and each node brings one controller, hence the
    // count of 3 below.
    ASSERT_TRUE(kCycle.Load(spScene));
    EXPECT_EQ(kCycle.GetControllerCount(), 3u);
    EXPECT_EQ(kCycle.GetFogMaterial(), MaterialOf(spScene, "Fog"));
    EXPECT_EQ(kCycle.GetLightMaterial(), MaterialOf(spScene, "Light"));
    EXPECT_EQ(kCycle.GetBackgroundMaterial(), MaterialOf(spScene, "BackGround"));

    TheWorld().AddGlobalLight(12, NiColor(0.2f, 0.2f, 0.2f));
    Regions({RegionNode("GlobalLight12", {})});
    // Two writes to the ambient colour happen in this call: first the light material's (0.4, 0.5,
    // 0.6), then the region's 0.2, which is left standing.
    TheWorld().UpdateLights(10.0f, kInside);
    // The region was selected in this frame, after the light material's colour.
    EXPECT_EQ(TheWorld().GetGlobalLightId(), 12);
    ExpectColor(TheWorld().GetAmbientLight()->GetAmbientColor(), 0.2f, 0.2f, 0.2f);
    ExpectColor(TheWorld().GetFogProperty()->GetFogColor(), 0.1f, 0.2f, 0.3f);
    ExpectColor(TheWorld().GetBackgroundColor(), 0.7f, 0.8f, 0.9f);
    // The next frame's light material takes the ambient colour back.
    TheWorld().UpdateLights(11.0f, kInside);
    ExpectColor(TheWorld().GetAmbientLight()->GetAmbientColor(), 0.4f, 0.5f, 0.6f);

    // The cycle object belongs to the world and outlives the reset, so the reference taken above
    // can still be asked; it is just empty.
    TheWorld().ResetForLoad();
    EXPECT_EQ(kCycle.GetFogMaterial(), nullptr);
    EXPECT_EQ(kCycle.GetControllerCount(), 0u);
}

TEST_F(WorldLightsTest, OneGameDayMovesTheColourKeysByTen) {
    NiRefPtr<NiNode> spScene = new NiNode;
    spScene->AttachChild(ColorNode("Fog", NiPoint3(0.1f, 0.2f, 0.3f)));
    spScene->AttachChild(ColorNode("Light", NiPoint3(0.4f, 0.5f, 0.6f)));
    spScene->AttachChild(ColorNode("BackGround", NiPoint3(0.7f, 0.8f, 0.9f)));
    DayCycle kCycle;
    ASSERT_TRUE(kCycle.Load(spScene));
    // One game day is 14,400 seconds of the clock, and 14,400 / 1,440 = 10 key units. With keys
    // from 0 to 20, the colours therefore repeat after two days.
    EXPECT_FLOAT_EQ(kCycle.GetFrequency(), 1.0f / 1440.0f);
    NiTimeController* pkController = MaterialOf(spScene, "Fog")->GetControllers();
    // The load is expected to leave the controllers looping and driven by the time passed in,
    // otherwise they would stop at the last key or count from their own start.
    EXPECT_EQ(pkController->GetCycleType(), NiTimeController::LOOP);
    EXPECT_EQ(pkController->GetAnimType(), NiTimeController::APP_TIME);
    EXPECT_TRUE(pkController->GetActive());
    // Frame times are the game clock here (the server's midnight arrived at frame time 0).
    pkController->SetCompareScaledTime(true); // so that every update keeps its key time
    kCycle.Update(0.0f);
    const float fStart = pkController->GetLastScaledTime();
    kCycle.Update(14400.0f);
    // Measures the difference, so the result does not depend on where in the keys the cycle
    // starts.
    EXPECT_NEAR(pkController->GetLastScaledTime() - fStart, 10.0f, 1e-3f);
    // The test interpolator gives the same colour at every key time, so this shows that the update
    // writes the material, not which key was reached.
    ExpectColor(MaterialOf(spScene, "Fog")->GetDiffuseColor(), 0.1f, 0.2f, 0.3f);
}

TEST_F(WorldLightsTest, ADayCycleSceneMissingANodeKeepsTheMaterialsTakenBeforeIt) {
    struct Case {
        std::vector<const char*> kNodes;
        bool bLoaded;
        bool bFog;
        bool bLight;
        bool bBackground;
    };
    // The nodes are taken in the order fog, light, background, and the load stops at the first one
    // missing. Without "Light", the fog material is kept and the background is not reached
    // although its node exists. The last case shows that names are case-sensitive.
    for (const Case& kCase : {Case{{"Fog", "BackGround"}, false, true, false, false},
                              Case{{"Light", "BackGround"}, false, false, false, false},
                              Case{{"Fog", "Light"}, false, true, true, false},
                              Case{{"fog", "Light", "BackGround"}, false, false, false, false}}) {
        NiRefPtr<NiNode> spScene = new NiNode;
        for (const char* pcName : kCase.kNodes) {
            spScene->AttachChild(ColorNode(pcName, NiPoint3(1, 1, 1)));
        }
        // A new cycle for each case, so no material from the case before can be mistaken for one
        // taken now.
        DayCycle kCycle;
        EXPECT_EQ(kCycle.Load(spScene), kCase.bLoaded);
        EXPECT_EQ(kCycle.GetFogMaterial() != nullptr, kCase.bFog) << kCase.kNodes[0];
        EXPECT_EQ(kCycle.GetLightMaterial() != nullptr, kCase.bLight) << kCase.kNodes[0];
        EXPECT_EQ(kCycle.GetBackgroundMaterial() != nullptr, kCase.bBackground);
    }
    // A node without geometry below it counts as missing; no scene loads nothing.
    NiRefPtr<NiNode> spScene = new NiNode;
    NiRefPtr<NiNode> spEmpty = new NiNode;
    spEmpty->SetName("Fog");
    // The node has the right name but no child, so there is no material to take from it.
    spScene->AttachChild(spEmpty);
    DayCycle kCycle;
    EXPECT_FALSE(kCycle.Load(spScene));
    EXPECT_FALSE(kCycle.Load(nullptr));
    // A material without a colour controller is taken without one.
    NiRefPtr<NiNode> spStill = new NiNode;
    for (const char* pcName : {"Fog", "Light", "BackGround"}) {
        spStill->AttachChild(ColorNode(pcName, NiPoint3(1, 1, 1), false));
    }
    // The load depends on the three materials alone; controllers are optional, and the colours
    // then simply stay as they are.
    EXPECT_TRUE(kCycle.Load(spStill));
    EXPECT_EQ(kCycle.GetControllerCount(), 0u);
}

TEST_F(WorldLightsTest, BothResetsReleaseTheDayCycleAndClearTheSky) {
    // Runs the same checks through a member function pointer, so the two resets cannot drift apart
    // unnoticed.
    for (void (World::*pfnReset)() : {&World::ResetForSelect, &World::ResetForLoad}) {
        NiRefPtr<NiNode> spScene = new NiNode;
        for (const char* pcName : {"Fog", "Light", "BackGround"}) {
            spScene->AttachChild(ColorNode(pcName, NiPoint3(1, 1, 1)));
        }
        // The local pointers keep both scenes alive past the reset, so the nulls below mean that
        // the world let go and not that the objects died.
        ASSERT_TRUE(TheWorld().GetDayCycle().Load(spScene));
        NiRefPtr<NiNode> spSky = new NiNode;
        TheWorld().GetSkyAnimator().SetNode(spSky);
        (TheWorld().*pfnReset)();
        EXPECT_EQ(TheWorld().GetDayCycle().GetLightMaterial(), nullptr);
        EXPECT_EQ(TheWorld().GetDayCycle().GetControllerCount(), 0u);
        EXPECT_EQ(TheWorld().GetSkyAnimator().GetNode(), nullptr);
    }
}

TEST_F(WorldLightsTest, TheSkyPlaysOnceAGameDayExceptOnKDVictor) {
    LoadMapInfo();
    struct Case {
        const char* pcMap;
        float fClock;
        float fScaled;
    };
    // The animation is spread over a day of 14,400 seconds: 7,200 / 14,400 * 24 = 12 and 3,600
    // gives 6. On "KDVictor" the clock is passed on unscaled, so 30 stays 30.
    for (const Case& kCase : {Case{"KDVictor", 30.0f, 30.0f}, Case{"Field02", 7200.0f, 12.0f},
                              Case{"Field02", 3600.0f, 6.0f}}) {
        NiRefPtr<NiNode> spSky = new NiNode;
        NiMaterialProperty* pkMaterial = new NiMaterialProperty;
        spSky->AttachPropertyRef(pkMaterial);
        NiMaterialColorController* pkController =
            new NiMaterialColorController(ConstantTestInterpolator::Point(NiPoint3(1, 1, 1)));
        // Not a whole number on purpose: without the truncation to 24, the case at 7,200 seconds
        // would give 12.25 and fail.
        pkController->SetHiKeyTime(24.5f);
        pkController->SetCycleType(NiTimeController::LOOP);
        pkController->SetTarget(pkMaterial);

        TheWorld().SetCurrentMapName(Name12(kCase.pcMap));
        SkyAnimator kSky;
        kSky.SetNode(spSky);
        EXPECT_EQ(kSky.GetAnimationLength(), 24) << "the end key time, truncated";
        kSky.Update(kCase.fClock);
        // This is the time handed to the controller before looping is applied, which is why 30 can
        // be read back although the keys end at 24.5.
        EXPECT_NEAR(pkController->GetLastTime(), kCase.fScaled, 1e-3f) << kCase.pcMap;
        kSky.Clear();
        EXPECT_EQ(kSky.GetNode(), nullptr);
        EXPECT_EQ(kSky.GetAnimationLength(), 0);
    }

    // A map without a row, or no node: nothing runs.
    NiRefPtr<NiNode> spSky = new NiNode;
    NiMaterialProperty* pkMaterial = new NiMaterialProperty;
    spSky->AttachPropertyRef(pkMaterial);
    NiMaterialColorController* pkController =
        new NiMaterialColorController(ConstantTestInterpolator::Point(NiPoint3(1, 1, 1)));
    pkController->SetHiKeyTime(24.0f);
    pkController->SetTarget(pkMaterial);
    TheWorld().SetCurrentMapName(Name12("Nowhere"));
    SkyAnimator kSky;
    kSky.SetNode(spSky);
    // The starting value is taken as found; the test checks that the update does not reach the
    // controller.
    const float fBefore = pkController->GetLastTime();
    kSky.Update(500.0f);
    EXPECT_EQ(pkController->GetLastTime(), fBefore);
    kSky.Clear();
    // The second way to run nothing: after the clear there is no node, and the update has to cope
    // with that.
    kSky.Update(500.0f);
    EXPECT_TRUE(kSky.Init());
}
