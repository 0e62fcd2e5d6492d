// The sample zone "Village01" as the whole sample writer writes it, read back by the client's own
// readers: the description line by line against the map description's line table (every model
// it names read by the scene reader, the placed ones with the nodes the loader looks for), the
// terrain's hill and valley, the block file through both block readers, the door opening and
// closing the gap for the path search, the areas, the day-cycle scene, the light regions and the
// minimap areas along the look-at ray, the property file and the minimap row.

#include "tools/sampledata/SampleZone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/services/KtRayPicker.h"
#include "client/shell/KtSessionInfo.h"
#include "client/world/AreaSet.h"
#include "client/world/BlockBitmap.h"
#include "client/world/DayCycle.h"
#include "client/world/DoorBlockSet.h"
#include "client/world/PathFinder.h"
#include "client/world/World.h"
#include "engine-ext/CWorldConfig.h"
#include "engine-ext/KtRdTerrain.h"
#include "engine-ext/PropertyRegistry.h"
#include "engine-ext/RouteQuery.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/math/NiQuaternion.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiTimeController.h"
#include "engine/core/scene/NiPortalLibrary.h"
#include "engine/core/scene/NiRoom.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleConf.h"
#include "tools/sampledata/SampleData.h"

namespace {

// The sample folder, written once for the suite.
class SampleZoneTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        NiInit();
        s_pkFolder = new TempFolder;
        std::string kError;
        s_bWritten = s_pkFolder->IsValid() && WriteSampleData(s_pkFolder->Path(), 4, kError);
        EXPECT_TRUE(s_bWritten) << kError;
    }

    static void TearDownTestSuite() {
        delete s_pkFolder;
        s_pkFolder = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(s_bWritten);
        InitClientDirectories(ExecutablePath((s_pkFolder->Path() + "/zorvik").c_str()));
        m_spPreviousConverter = NiImageConverter::GetInstance();
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
    }

    void TearDown() override {
        NiImageConverter::SetImageConverter(m_spPreviousConverter);
        ReleaseAllDataTableHolders();
        InitClientDirectories();
    }

    // The path of a client-relative name (Windows separators) in the folder.
    static std::string PathOf(const std::string& kRelative) {
        std::string kPath = kRelative;
        for (char& c : kPath) {
            c = c == '\\' ? '/' : c;
        }
        return s_pkFolder->PathOf(kPath);
    }

    static std::string ZoneFile(const char* pcName) {
        return PathOf(std::string(kSampleZoneFolder) + pcName);
    }

    static NiNodePtr LoadModel(const std::string& kRelative) {
        return KtLayout::LoadNifAll(PathOf(kRelative).c_str(), nullptr);
    }

    // The found objects' names under pkRoot that contain pcText.
    static std::vector<std::string> Named(NiNode* pkRoot, const char* pcText) {
        RouteQuery kQuery;
        kQuery.Find(pkRoot, pcText);
        std::vector<std::string> kNames;
        for (NiAVObject* pkObject : kQuery.m_kResults) {
            kNames.emplace_back(pkObject->GetName());
        }
        return kNames;
    }

    static TempFolder* s_pkFolder;
    static bool s_bWritten;
    NiImageConverterPtr m_spPreviousConverter;
};

TempFolder* SampleZoneTest::s_pkFolder = nullptr;
bool SampleZoneTest::s_bWritten = false;

// ---- The description.

struct ParsedPlacement {
    std::string kModel;
    float afValues[8];
};

struct ParsedDescription {
    std::vector<std::string> kSky, kWater, kGround, kPlacedModels;
    std::vector<ParsedPlacement> kPlacements;
    std::vector<std::string> kKeywords; // the keywords of the fixed and closing lines, in order
};

// Parse
//   Reads the text by the map description's line table; every mismatch is a test failure.
ParsedDescription Parse(const std::string& kText) {
    ParsedDescription kParsed;
    std::istringstream kIn(kText);
    std::string kLine;
    const auto Next = [&]() {
        const bool bRead = static_cast<bool>(std::getline(kIn, kLine));
        EXPECT_TRUE(bRead) << "the file ends early";
        EXPECT_LT(kLine.size(), 255u) << kLine; // the loader's line buffer
        return bRead;
    };
    const auto Word = [](const std::string& kFrom) {
        char acWord[256] = {};
        std::sscanf(kFrom.c_str(), "%255s", acWord);
        return std::string(acWord);
    };
    // A "%s %d" line of the keyword; its names follow.
    const auto Counted = [&](const char* pcKeyword, std::vector<std::string>& kNames,
                             bool bOneName) {
        if (!Next()) {
            return;
        }
        char acWord[256] = {};
        int iCount = -1;
        EXPECT_EQ(std::sscanf(kLine.c_str(), "%255s %d", acWord, &iCount), 2) << kLine;
        EXPECT_STREQ(acWord, pcKeyword);
        const int iNames = bOneName ? (iCount != 0 ? 1 : 0) : iCount;
        for (int i = 0; i < iNames && Next(); i++) {
            kNames.push_back(Word(kLine));
        }
    };
    // A keyword followed by n numbers.
    const auto Numbers = [&](const char* pcKeyword, int iNumbers) {
        if (!Next()) {
            return;
        }
        char acWord[256] = {};
        float af[4] = {};
        EXPECT_EQ(
            std::sscanf(kLine.c_str(), "%255s %f %f %f %f", acWord, &af[0], &af[1], &af[2], &af[3]),
            1 + iNumbers)
            << kLine;
        EXPECT_STREQ(acWord, pcKeyword);
        kParsed.kKeywords.emplace_back(acWord);
    };

    EXPECT_TRUE(Next() && Word(kLine) == "brmd0_5" && kLine.find("brmd0_5") == 0) << kLine;
    Counted("Sky", kParsed.kSky, true);
    Counted("Water", kParsed.kWater, false);
    Counted("GroundObject", kParsed.kGround, false);
    Numbers("GlobalLight", 3);
    Numbers("Fog", 4);
    Numbers("BackGroundColor", 3);
    Numbers("Frustum", 1);
    while (Next() && Word(kLine) != "DataObjectLoadingEnd") {
        char acName[256] = {};
        int iCount = -1;
        EXPECT_EQ(std::sscanf(kLine.c_str(), "%255s %d", acName, &iCount), 2) << kLine;
        kParsed.kPlacedModels.emplace_back(acName);
        for (int i = 0; i < iCount && Next(); i++) {
            ParsedPlacement kPlacement{acName, {}};
            float* pf = kPlacement.afValues;
            EXPECT_EQ(std::sscanf(kLine.c_str(), "%f %f %f %f %f %f %f %f", &pf[0], &pf[1], &pf[2],
                                  &pf[3], &pf[4], &pf[5], &pf[6], &pf[7]),
                      8)
                << kLine;
            kParsed.kPlacements.push_back(kPlacement);
        }
    }
    Numbers("DirectionLightAmbient", 3);
    Numbers("DirectionLightDiffuse", 3);
    EXPECT_FALSE(std::getline(kIn, kLine) && !Word(kLine).empty()) << "after the end: " << kLine;
    return kParsed;
}

// The sample's text is the one the file holds, and it follows the table: one sky, one water
// model, two ground objects, the four fixed lines, six placements of four models ended by
// "DataObjectLoadingEnd", then both direction lines. Rotations are unit quaternions.
TEST_F(SampleZoneTest, TheDescriptionFollowsTheLineTable) {
    std::ifstream kFile(PathOf(kSampleZoneDescription), std::ios::binary);
    const std::string kText((std::istreambuf_iterator<char>(kFile)),
                            std::istreambuf_iterator<char>());
    EXPECT_EQ(kText, SampleZoneDescriptionText());
    const ParsedDescription kParsed = Parse(kText);
    EXPECT_EQ(kParsed.kSky.size(), 1u);
    EXPECT_EQ(kParsed.kWater.size(), 1u);
    EXPECT_EQ(kParsed.kGround.size(), kSampleZoneGroundCount);
    EXPECT_EQ(kParsed.kKeywords,
              (std::vector<std::string>{"GlobalLight", "Fog", "BackGroundColor", "Frustum",
                                        "DirectionLightAmbient", "DirectionLightDiffuse"}));
    EXPECT_EQ(kParsed.kPlacedModels,
              (std::vector<std::string>{kSampleZoneHouseModel, kSampleZoneTreeModel,
                                        kSampleZoneBridgeModel, kSampleZoneCrystalModel}));
    ASSERT_EQ(kParsed.kPlacements.size(), kSampleZonePlacedCount);
    for (const ParsedPlacement& kPlacement : kParsed.kPlacements) {
        const float* pf = kPlacement.afValues;
        EXPECT_NEAR(pf[3] * pf[3] + pf[4] * pf[4] + pf[5] * pf[5] + pf[6] * pf[6], 1.0f, 1e-4f);
        EXPECT_GT(std::fabs(pf[7]), 0.5f);
        // On the walkable terrain.
        EXPECT_GT(pf[0], 0.0f);
        EXPECT_LT(pf[0], 256.0f);
        EXPECT_GT(pf[1], 0.0f);
        EXPECT_LT(pf[1], 256.0f);
    }
}

// Every model the description names reads back; the placed ones have a "Scene Root" whose flags
// make the crystal (alone) animated, with a running time controller; the bridge's "#CD" is a
// whole name and hidden.
TEST_F(SampleZoneTest, EveryNamedModelLoadsWithTheNodesTheLoaderLooksFor) {
    const ParsedDescription kParsed = Parse(SampleZoneDescriptionText());
    std::vector<std::string> kAll = kParsed.kSky;
    kAll.insert(kAll.end(), kParsed.kWater.begin(), kParsed.kWater.end());
    kAll.insert(kAll.end(), kParsed.kGround.begin(), kParsed.kGround.end());
    for (const std::string& kName : kAll) {
        EXPECT_NE(LoadModel(kName), nullptr) << kName;
    }
    std::uint32_t uiAnimated = 0;
    for (const std::string& kName : kParsed.kPlacedModels) {
        SCOPED_TRACE(kName);
        NiNodePtr spModel = LoadModel(kName);
        ASSERT_NE(spModel, nullptr);
        NiAVObject* pkRoot = spModel->FindObjectByName("Scene Root");
        ASSERT_NE(pkRoot, nullptr);
        const std::uint16_t usFlags = pkRoot->GetFlags();
        const bool bAnimated = (usFlags & 0x2) != 0 && (usFlags & 0x10) == 0;
        EXPECT_EQ(bAnimated, kName == kSampleZoneCrystalModel);
        if (bAnimated) {
            uiAnimated++;
            NiAVObject* pkCrystal = spModel->FindObjectByName(kSampleZoneAnimatedName);
            ASSERT_NE(pkCrystal, nullptr);
            NiTimeController* pkController = pkCrystal->GetControllers();
            ASSERT_NE(pkController, nullptr);
            EXPECT_GT(pkController->GetHiKeyTime(), 0.0f) << "an end time 0 would count static";
        }
        NiAVObject* pkCollision = spModel->FindObjectByName("#CD");
        EXPECT_EQ(pkCollision != nullptr, kName == kSampleZoneBridgeModel);
        if (pkCollision != nullptr) {
            EXPECT_TRUE(pkCollision->GetAppCulled());
        }
    }
    EXPECT_EQ(uiAnimated, kSampleZoneAnimatedCount);
}

// Both ground objects carry "#CD" and "#M" nodes (hidden, as the loader expects to show them),
// and the ruin's wall collision stands in a room.
TEST_F(SampleZoneTest, TheGroundObjectsCarryMarkedNodesAndARoom) {
    const ParsedDescription kParsed = Parse(SampleZoneDescriptionText());
    std::uint32_t uiInRoom = 0;
    for (const std::string& kName : kParsed.kGround) {
        SCOPED_TRACE(kName);
        NiNodePtr spModel = LoadModel(kName);
        ASSERT_NE(spModel, nullptr);
        for (const char* pcMark : {"#CD", "#M"}) {
            RouteQuery kQuery;
            ASSERT_TRUE(kQuery.Find(spModel, pcMark)) << pcMark;
            for (NiAVObject* pkMarked : kQuery.m_kResults) {
                EXPECT_TRUE(pkMarked->GetAppCulled()) << pkMarked->GetName();
                if (NiDynamicCast<NiRoom>(pkMarked->GetParent()) != nullptr) {
                    uiInRoom++;
                }
            }
        }
    }
    EXPECT_EQ(uiInRoom, 1u);
}

// ---- The terrain and the bridge.

class SampleZoneTerrainTest : public SampleZoneTest {
protected:
    void SetUp() override {
        SampleZoneTest::SetUp();
        m_spTerrain->m_kPath.m_kBaseFolder = s_pkFolder->Path() + "/";
        ASSERT_TRUE(m_spTerrain->Load(PathOf(kSampleTerrainDescriptor).c_str()));
    }

    float Height(float x, float y) const {
        float fHeight = 0.0f;
        EXPECT_TRUE(m_spTerrain->GetHeight(x, y, fHeight, nullptr)) << x << ", " << y;
        return fHeight;
    }

    std::unique_ptr<KtRdTerrain> m_spTerrain = std::make_unique<KtRdTerrain>();
};

TEST_F(SampleZoneTerrainTest, TheHillRisesAndTheValleyIsFlat) {
    const float fTop = Height(kSampleZoneHillX, kSampleZoneHillY);
    for (const float fAway : {-50.0f, 50.0f}) {
        EXPECT_GT(fTop, Height(kSampleZoneHillX + fAway, kSampleZoneHillY) + 10.0f);
        EXPECT_GT(fTop, Height(kSampleZoneHillX, kSampleZoneHillY + fAway) + 10.0f);
    }
    const float r = kSampleZoneValleyFlatRadius * 0.7f;
    for (const auto& [dx, dy] : {std::pair{0.0f, 0.0f}, std::pair{r, 0.0f}, std::pair{0.0f, -r},
                                 std::pair{-r * 0.7f, r * 0.7f}}) {
        EXPECT_FLOAT_EQ(Height(kSampleZoneValleyX + dx, kSampleZoneValleyY + dy),
                        kSampleZoneValleyHeight);
    }
    // The ground around it (the terrain's east edge is 256) lies higher.
    for (const auto& [dx, dy] : {std::pair{0.0f, 40.0f}, std::pair{-40.0f, 0.0f},
                                 std::pair{0.0f, -40.0f}, std::pair{28.0f, 28.0f}}) {
        EXPECT_GT(Height(kSampleZoneValleyX + dx, kSampleZoneValleyY + dy),
                  kSampleZoneValleyHeight + 3.0f)
            << dx << ", " << dy;
    }
}

// The facts' height follows the terrain's own closely at the places the tests stand on.
TEST_F(SampleZoneTerrainTest, TheGroundHeightFollowsTheTerrain) {
    for (const auto& [x, y] : {std::pair{kSampleZoneStartX, kSampleZoneStartY},
                               std::pair{kSampleZoneNpcX, kSampleZoneNpcY},
                               std::pair{kSampleZoneMonsterX, kSampleZoneMonsterY},
                               std::pair{kSampleZoneItemX, kSampleZoneItemY},
                               std::pair{kSampleZoneHillX, kSampleZoneHillY},
                               std::pair{kSampleZoneGapWestX, kSampleZoneGapY},
                               std::pair{kSampleZoneGapEastX, kSampleZoneGapY},
                               std::pair{13.0f, 250.0f}, std::pair{201.5f, 7.25f}}) {
        EXPECT_NEAR(SampleZoneGroundHeight(x, y), Height(x, y), 0.5f) << x << ", " << y;
    }
}

// The bridge's collision slab lies above the terrain over the whole deck, by 3 units at least.
TEST_F(SampleZoneTerrainTest, TheBridgeDeckLiesAboveTheTerrain) {
    NiNodePtr spBridge = LoadModel(kSampleZoneBridgeModel);
    ASSERT_NE(spBridge, nullptr);
    NiAVObject* pkCollision = spBridge->FindObjectByName("#CD");
    ASSERT_NE(pkCollision, nullptr);
    const ParsedDescription kParsed = Parse(SampleZoneDescriptionText());
    for (const ParsedPlacement& kPlacement : kParsed.kPlacements) {
        if (kPlacement.kModel == kSampleZoneBridgeModel) {
            spBridge->SetTranslate(
                NiPoint3(kPlacement.afValues[0], kPlacement.afValues[1], kPlacement.afValues[2]));
        }
    }
    spBridge->Update(0.0f);
    const NiBound& kBound = pkCollision->GetWorldBound();
    EXPECT_NEAR(kBound.GetCenter().x, (kSampleZoneBridgeX0 + kSampleZoneBridgeX1) * 0.5f, 0.01f);
    EXPECT_NEAR(kBound.GetCenter().y, (kSampleZoneBridgeY0 + kSampleZoneBridgeY1) * 0.5f, 0.01f);
    EXPECT_NEAR(kBound.GetCenter().z, kSampleZoneBridgeDeckHeight - 0.25f, 0.01f);
    for (float x = kSampleZoneBridgeX0; x <= kSampleZoneBridgeX1; x += 2.0f) {
        for (float y = kSampleZoneBridgeY0; y <= kSampleZoneBridgeY1; y += 2.0f) {
            EXPECT_GT(kSampleZoneBridgeDeckHeight, Height(x, y) + 3.0f) << x << ", " << y;
        }
    }
    EXPECT_GT(kSampleZoneBridgeDeckHeight, kSampleZonePondHeight + 3.0f);
}

// Placed as the description places them, the standing parts of the placed models reach into
// the ground at every corner of their foot, so that no house or tree floats on a slope.
TEST_F(SampleZoneTerrainTest, ThePlacedModelsStandInTheGround) {
    struct Foot {
        const char* pcModel;
        const char* pcShape;
    };
    const Foot kFeet[] = {
        {kSampleZoneHouseModel, "HouseWalls"},        {kSampleZoneTreeModel, "TreeTrunk"},
        {kSampleZoneCrystalModel, "CrystalPedestal"}, {kSampleZoneBridgeModel, "BridgePosts"},
        {kSampleZoneBridgeModel, "BridgePosts2"},
    };
    const ParsedDescription kParsed = Parse(SampleZoneDescriptionText());
    std::uint32_t uiChecked = 0;
    for (const Foot& kFoot : kFeet) {
        for (const ParsedPlacement& kPlacement : kParsed.kPlacements) {
            if (kPlacement.kModel != kFoot.pcModel) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << kFoot.pcShape << " at " << kPlacement.afValues[0]);
            NiNodePtr spModel = LoadModel(kFoot.pcModel);
            ASSERT_NE(spModel, nullptr);
            const float* pf = kPlacement.afValues;
            NiMatrix3 kRotate;
            NiQuaternion(pf[6], pf[3], pf[4], pf[5]).ToRotation(kRotate);
            spModel->SetTranslate(NiPoint3(pf[0], pf[1], pf[2]));
            spModel->SetRotate(kRotate);
            spModel->SetScale(std::fabs(pf[7]));
            spModel->Update(0.0f);
            auto* pkShape = NiDynamicCast<NiTriShape>(spModel->FindObjectByName(kFoot.pcShape));
            ASSERT_NE(pkShape, nullptr);
            const NiTransform& kWorld = pkShape->GetWorldTransform();
            const NiGeometryData* pkData = pkShape->GetModelData();
            float fLowest = 1e9f;
            for (std::uint16_t i = 0; i < pkData->GetVertexCount(); i++) {
                fLowest = std::min(fLowest, pkData->GetVertices()[i].z);
            }
            for (std::uint16_t i = 0; i < pkData->GetVertexCount(); i++) {
                const NiPoint3& kModelPoint = pkData->GetVertices()[i];
                if (kModelPoint.z != fLowest) {
                    continue;
                }
                const NiPoint3 kPoint = kWorld.m_kRotate.TimesPoint(kModelPoint * kWorld.m_fScale) +
                                        kWorld.m_kTranslate;
                EXPECT_LT(kPoint.z, Height(kPoint.x, kPoint.y) - 0.5f)
                    << kPoint.x << ", " << kPoint.y;
                uiChecked++;
            }
        }
    }
    EXPECT_EQ(uiChecked, 4u * 7u);
}

// ---- Block bitmap, door and areas.

// Both readers agree cell by cell; the wall has its gap, the terrain's edge and the house are
// blocked and the good spots free.
TEST_F(SampleZoneTest, TheBlockFileReadsIntoThePathFinderAndTheBlockObject) {
    auto spFinder = std::make_unique<PathFinder>();
    const std::string kPath = ZoneFile("Village01.brbd");
    ASSERT_TRUE(spFinder->LoadBlockFile(kPath.c_str()));
    EXPECT_EQ(spFinder->m_uiBytesPerRow, kSampleZoneBlockBytesPerRow);
    EXPECT_EQ(spFinder->m_uiDimension, kSampleZoneBlockRows);
    EXPECT_EQ(spFinder->m_uiCellsPerRow, 512u);
    BlockBitmap kBlocks;
    ASSERT_TRUE(kBlocks.Load(kPath.c_str()));
    std::uint32_t uiDiffer = 0;
    for (std::uint32_t y = 0; y < 512; y++) {
        for (std::uint32_t x = 0; x < 512; x++) {
            uiDiffer += spFinder->IsBlockedCell(x, y) != kBlocks.IsBlocked(x, y) ? 1u : 0u;
        }
    }
    EXPECT_EQ(uiDiffer, 0u);

    struct Cell {
        const char* pcWhat;
        float x, y;
        bool bBlocked;
    };
    const float fWall = (float(kSampleZoneWallColumn) + 0.5f) * 6.25f;
    const Cell kCells[] = {
        {"start", kSampleZoneStartX, kSampleZoneStartY, false},
        {"npc", kSampleZoneNpcX, kSampleZoneNpcY, false},
        {"monster", kSampleZoneMonsterX, kSampleZoneMonsterY, false},
        {"item", kSampleZoneItemX, kSampleZoneItemY, false},
        {"west of the gap", kSampleZoneGapWestX, kSampleZoneGapY, false},
        {"east of the gap", kSampleZoneGapEastX, kSampleZoneGapY, false},
        {"in the gap", fWall, kSampleZoneGapY, false},
        {"valley", kSampleZoneValleyX, kSampleZoneValleyY, false},
        {"hill", kSampleZoneHillX, kSampleZoneHillY, false},
        {"bridge", (kSampleZoneBridgeX0 + kSampleZoneBridgeX1) * 0.5f, kSampleZoneBridgeY0 + 1.0f,
         false},
        {"crystal", kSampleZoneCrystalX + 6.0f, kSampleZoneCrystalY, false},
        {"wall, south", fWall, 20.0f, true},
        {"wall, north", fWall, 240.0f, true},
        {"wall, by the gap", fWall, float(kSampleZoneGapFirstRow) * 6.25f - 1.0f, true},
        {"house", kSampleZoneHouseX, kSampleZoneHouseY, true},
        {"off the terrain, east", 260.0f, 100.0f, true},
        {"off the terrain, north", 100.0f, 260.0f, true},
    };
    for (const Cell& kCell : kCells) {
        EXPECT_EQ(spFinder->IsBlockedAt(kCell.x, kCell.y), kCell.bBlocked) << kCell.pcWhat;
    }
    for (std::uint32_t y = 0; y < kSampleZoneWalkableCells; y++) {
        const bool bGap = y >= kSampleZoneGapFirstRow && y <= kSampleZoneGapLastRow;
        EXPECT_EQ(spFinder->IsBlockedCell(kSampleZoneWallColumn, y), !bGap) << y;
    }
}

// The door's first mask closes the gap, its second opens it again: a path through the gap
// exists only while it is open, and closed the search ends short of the goal.
TEST_F(SampleZoneTest, TheDoorOpensAndClosesTheGap) {
    auto spFinder = std::make_unique<PathFinder>();
    ASSERT_TRUE(spFinder->LoadBlockFile(ZoneFile("Village01.brbd").c_str()));
    DoorBlockSet kDoors;
    ASSERT_TRUE(kDoors.Load(ZoneFile("Village01.sbi").c_str()));
    ASSERT_EQ(kDoors.GetEntryCount(), 1u);
    EXPECT_STREQ(kDoors.m_akDoors[0].m_acName, kSampleZoneDoorName);
    ASSERT_NE(kDoors.GetMask(0, true), nullptr);
    ASSERT_NE(kDoors.GetMask(0, false), nullptr);

    const auto Cell = [](float c) { return static_cast<std::uint32_t>(c * 0.16f); };
    struct Walk {
        float x0, y0, x1, y1;
    };
    const Walk kWalks[] = {
        {kSampleZoneGapWestX, kSampleZoneGapY, kSampleZoneGapEastX, kSampleZoneGapY},
        {kSampleZoneStartX, kSampleZoneStartY, kSampleZoneValleyX, kSampleZoneValleyY},
    };
    struct Step {
        std::uint8_t ucFlag;
        bool bFound;
    };
    for (const Step& kStep :
         {Step{kSampleZoneDoorClosedFlag, false}, Step{kSampleZoneDoorOpenFlag, true},
          Step{kSampleZoneDoorClosedFlag, false}}) {
        ASSERT_TRUE(kDoors.Apply(kSampleZoneDoorName, kStep.ucFlag != 0, *spFinder));
        EXPECT_EQ(spFinder->IsBlockedCell(kSampleZoneWallColumn, kSampleZoneGapRow), !kStep.bFound);
        for (const Walk& kWalk : kWalks) {
            SCOPED_TRACE(testing::Message() << int(kStep.ucFlag) << " from " << kWalk.x0);
            spFinder->m_kStart = {Cell(kWalk.x0), Cell(kWalk.y0)};
            spFinder->m_kGoal = {Cell(kWalk.x1), Cell(kWalk.y1)};
            spFinder->FindPath();
            EXPECT_EQ(spFinder->m_uiFound, kStep.bFound ? 1u : 0u);
            if (!kStep.bFound) {
                // The closest cell reached lies west of the wall.
                EXPECT_LT(spFinder->m_kGoal.x, kSampleZoneWallColumn);
            }
        }
        // The wall's other cells stay blocked either way.
        EXPECT_TRUE(spFinder->IsBlockedCell(kSampleZoneWallColumn, kSampleZoneDoorY1));
        EXPECT_TRUE(spFinder->IsBlockedCell(kSampleZoneWallColumn, kSampleZoneGapFirstRow - 1));
    }
}

TEST_F(SampleZoneTest, TheAreasAreACircleAndARectangle) {
    AreaSet kAreas;
    ASSERT_TRUE(kAreas.Load(ZoneFile("Village01.aid").c_str()));
    EXPECT_EQ(kAreas.m_uiCount, 2u);
    MapArea* pkCircle = kAreas.Find(kSampleZoneCircleArea);
    MapArea* pkRect = kAreas.Find(kSampleZoneRectArea);
    ASSERT_NE(pkCircle, nullptr);
    ASSERT_NE(pkRect, nullptr);
    EXPECT_EQ(pkCircle->m_uiKind, 0u);
    EXPECT_EQ(pkRect->m_uiKind, 1u);
    struct Probe {
        MapArea* pkArea;
        float x, y;
        bool bInside;
    };
    // The rectangle turned by 30 degrees: its corner direction (cos 30, sin 30) x 19 lies in
    // it, the unturned corner (19, 11) not.
    const float c = std::cos(30.0f * 3.14159265f / 180.0f);
    const float s = std::sin(30.0f * 3.14159265f / 180.0f);
    const Probe kProbes[] = {
        {pkCircle, kSampleZoneStartX, kSampleZoneStartY, true},
        {pkCircle, kSampleZoneCircleX + kSampleZoneCircleRadius - 0.5f, kSampleZoneCircleY, true},
        {pkCircle, kSampleZoneCircleX + kSampleZoneCircleRadius, kSampleZoneCircleY, false},
        {pkCircle, kSampleZoneValleyX, kSampleZoneValleyY, false},
        {pkRect, kSampleZoneValleyX, kSampleZoneValleyY, true},
        {pkRect, kSampleZoneRectX + 19.0f * c, kSampleZoneRectY + 19.0f * s, true},
        {pkRect, kSampleZoneRectX + 19.0f, kSampleZoneRectY + 11.0f, false},
        {pkRect, kSampleZoneStartX, kSampleZoneStartY, false},
    };
    for (const Probe& kProbe : kProbes) {
        EXPECT_EQ(kProbe.pkArea->Contains(kProbe.x, kProbe.y), kProbe.bInside)
            << kProbe.pkArea->m_acName << " " << kProbe.x << ", " << kProbe.y;
    }
}

// ---- The day cycle.

// The three nodes give the cycle its materials and controllers; at the game clock's noon
// (7200 s, key 5) and dusk (10800 s, key 7.5) the colours are the keys'.
TEST_F(SampleZoneTest, TheDayCycleSceneColoursTheDay) {
    NiNodePtr spScene = KtLayout::LoadNifAll(ZoneFile("Village01.nif").c_str(), nullptr);
    ASSERT_NE(spScene, nullptr);
    DayCycle kCycle;
    ASSERT_TRUE(kCycle.Load(spScene));
    EXPECT_EQ(kCycle.GetControllerCount(), 3u);
    struct Expect {
        float fClock;
        NiMaterialProperty* pkMaterial;
        NiColor kColor;
    };
    const Expect kExpects[] = {
        {7200.0f, kCycle.GetFogMaterial(), NiColor(0.8f, 0.85f, 0.9f)},
        {7200.0f, kCycle.GetLightMaterial(), NiColor(0.8f, 0.8f, 0.8f)},
        {7200.0f, kCycle.GetBackgroundMaterial(), NiColor(0.5f, 0.7f, 0.95f)},
        {10800.0f, kCycle.GetBackgroundMaterial(), NiColor(0.8f, 0.5f, 0.35f)},
        {0.0f, kCycle.GetLightMaterial(), NiColor(0.2f, 0.2f, 0.3f)},
    };
    for (const Expect& kExpect : kExpects) {
        ASSERT_NE(kExpect.pkMaterial, nullptr);
        kExpect.pkMaterial->UpdateControllers(kExpect.fClock);
        const NiColor kColor = kExpect.pkMaterial->GetDiffuseColor();
        EXPECT_NEAR(kColor.r, kExpect.kColor.r, 1e-3f) << kExpect.fClock;
        EXPECT_NEAR(kColor.g, kExpect.kColor.g, 1e-3f) << kExpect.fClock;
        EXPECT_NEAR(kColor.b, kExpect.kColor.b, 1e-3f) << kExpect.fClock;
    }
}

// ---- The light regions and the minimap areas.

// The world reads both regions with their colours; along (1, 1, 1) from a look-at position west
// of the wall (the start point, the hill's top) region 1 is picked, east of it (the valley, the
// rock) region 2.
TEST_F(SampleZoneTest, TheLightRegionsLieWestAndEastOfTheWall) {
    const bool bStarted = !NiIsCoreLibraryStarted();
    if (bStarted) {
        NiCoreLibraryStartup();
    }
    World& kWorld = World::GetInstance();
    KtSessionInfo::Get().SetServerTime(0, 0, 0, 0.0f);
    ASSERT_TRUE(kWorld.CreateLights());
    if (kWorld.GetPicker() == nullptr) {
        kWorld.CreatePicker();
    }
    kWorld.ClearGlobalLights();
    kWorld.AddGlobalLight(0, NiColor(kSampleZoneGlobalLight[0], kSampleZoneGlobalLight[1],
                                     kSampleZoneGlobalLight[2]));
    ASSERT_TRUE(kWorld.LoadGlobalLights(kSampleZoneMapName));
    ASSERT_EQ(kWorld.GetGlobalLights().size(), 3u);
    for (const auto& [iId, pfColour] :
         {std::pair{1, kSampleZoneWestLight}, std::pair{2, kSampleZoneEastLight}}) {
        ASSERT_NE(kWorld.FindGlobalLight(iId), nullptr);
        EXPECT_NEAR(kWorld.FindGlobalLight(iId)->m_kColor.r, pfColour[0], 1e-3f);
        EXPECT_NEAR(kWorld.FindGlobalLight(iId)->m_kColor.b, pfColour[2], 1e-3f);
    }
    struct Stand {
        float x, y;
        std::int32_t iId;
    };
    const Stand kStands[] = {
        {kSampleZoneStartX, kSampleZoneStartY, 1}, {kSampleZoneValleyX, kSampleZoneValleyY, 2},
        {kSampleZoneHillX, kSampleZoneHillY, 1},   {kSampleZoneGapWestX, kSampleZoneGapY, 1},
        {kSampleZoneGapEastX, kSampleZoneGapY, 2}, {226.0f, 230.0f, 2},
    };
    for (const Stand& kStand : kStands) {
        const NiPoint3 kLookAt(kStand.x, kStand.y,
                               SampleZoneGroundHeight(kStand.x, kStand.y) + 15.0f);
        kWorld.UpdateLights(0.0f, kLookAt);
        EXPECT_EQ(kWorld.GetGlobalLightId(), kStand.iId) << kStand.x << ", " << kStand.y;
    }
    kWorld.Shutdown();
    KtSessionInfo::Get().Reset();
    if (bStarted) {
        NiCoreLibraryShutdown();
    }
}

// Two "MiniMap" shapes; the minimap's pick along (1, 1, 1) (collision volumes, nearest first)
// hits the node of the area the look-at position stands in, which holds its "MiniMap" shape,
// and a pick by triangles hits that shape itself. The start point lies in area 1.
TEST_F(SampleZoneTest, TheMiniMapAreasAreFoundAlongTheLookAtRay) {
    NiNodePtr spScene = KtLayout::LoadNifAll(ZoneFile("mmap.nif").c_str(), nullptr);
    ASSERT_NE(spScene, nullptr);
    spScene->Update(0.0f);
    EXPECT_EQ(Named(spScene, "MiniMap"), (std::vector<std::string>{"MiniMap01", "MiniMap02"}));
    std::unique_ptr<KtRayPicker> spPicker = KtRayPicker::InitAllHits();
    spPicker->m_spTarget = static_cast<NiNode*>(spScene);
    struct Stand {
        float x, y, fAbove;
        const char* pcArea;
    };
    const Stand kStands[] = {
        {kSampleZoneStartX, kSampleZoneStartY, 15.0f, "MiniMap01"},
        {kSampleZoneStartX, kSampleZoneStartY, 0.0f, "MiniMap01"},
        {kSampleZoneHillX, kSampleZoneHillY, 15.0f, "MiniMap01"},
        {kSampleZoneGapWestX, kSampleZoneGapY, 15.0f, "MiniMap01"},
        {kSampleZoneValleyX, kSampleZoneValleyY, 15.0f, "MiniMap02"},
        {kSampleZoneGapEastX, kSampleZoneGapY, 15.0f, "MiniMap02"},
    };
    for (const Stand& kStand : kStands) {
        SCOPED_TRACE(testing::Message() << kStand.x << ", " << kStand.y);
        const NiPoint3 kLookAt(kStand.x, kStand.y,
                               SampleZoneGroundHeight(kStand.x, kStand.y) + kStand.fAbove);
        ASSERT_TRUE(spPicker->PickSorted(kLookAt, NiPoint3(1.0f, 1.0f, 1.0f)));
        auto* pkNode = NiDynamicCast<NiNode>(spPicker->GetResult(0));
        ASSERT_NE(pkNode, nullptr);
        EXPECT_EQ(Named(pkNode, "MiniMap"), std::vector<std::string>{kStand.pcArea});
        ASSERT_TRUE(spPicker->PickTriangles(kLookAt, NiPoint3(1.0f, 1.0f, 1.0f)));
        ASSERT_NE(spPicker->GetResult(0), nullptr);
        EXPECT_STREQ(spPicker->GetResult(0)->GetName(), kStand.pcArea);
    }
    // Each area's node carries its box volume.
    for (std::uint32_t i = 0; i < 2; i++) {
        NiAVObject* pkArea = NiDynamicCast<NiNode>(spScene->GetAt(0))->GetAt(i);
        auto* pkData = NiDynamicCast<NiCollisionData>(pkArea->GetCollisionObject());
        ASSERT_NE(pkData, nullptr) << i;
        ASSERT_NE(pkData->GetModelVolume(), nullptr);
        EXPECT_EQ(pkData->GetModelVolume()->GetType(), NiBoundingVolume::BOX_BV);
    }
    // The pictures of both areas read as images.
    for (const char* pcPicture :
         {"ResMenu\\minimap\\Village01_1.dds", "ResMenu\\minimap\\Village01_2.dds"}) {
        NiRefPtr<NiPixelData> spPixels =
            NiImageConverter::GetInstance()->ReadImageFile(PathOf(pcPicture).c_str(), nullptr);
        EXPECT_NE(spPixels, nullptr) << pcPicture;
    }
}

// ---- The map's settings and row.

// The map's property file sets the world's settings object (the ground light on, where the
// start-up file leaves it off) and carries the start-up file's other section.
TEST_F(SampleZoneTest, ThePropertyFileSwitchesTheGroundLightOn) {
    // The world's own settings object when an earlier test made it, else one of our own.
    CWorldConfig kOwn;
    auto* pkConfig =
        dynamic_cast<CWorldConfig*>(PropertyRegistry::Get().FindObject("WorldSetting"));
    const bool bOwn = pkConfig == nullptr;
    if (bOwn) {
        kOwn.m_strName = "WorldSetting";
        ASSERT_TRUE(PropertyRegistry::Get().Register(&kOwn));
        pkConfig = &kOwn;
    }
    CWorldConfig& kConfig = *pkConfig;
    // The flag follows a bound light only.
    NiNodePtr spNode = new NiNode;
    NiRefPtr<NiDirectionalLight> spLight = new NiDirectionalLight;
    kConfig.SetGroundLight(spNode, spLight);
    EXPECT_TRUE(PropertyRegistry::Get().LoadFromIni(PathOf(kSampleConfName).c_str()));
    EXPECT_FALSE(kConfig.GetGroundLightEnable());
    EXPECT_TRUE(PropertyRegistry::Get().LoadFromIni(ZoneFile("Village01.conf").c_str()));
    EXPECT_TRUE(kConfig.GetGroundLightEnable());
    EXPECT_TRUE(spLight->GetSwitch());
    kConfig.SetGroundLight(nullptr, nullptr);
    if (bOwn) {
        EXPECT_TRUE(PropertyRegistry::Get().Unregister(&kOwn));
    }
    std::ifstream kFile(ZoneFile("Village01.conf"), std::ios::binary);
    const std::string kText((std::istreambuf_iterator<char>(kFile)),
                            std::istreambuf_iterator<char>());
    EXPECT_NE(kText.find("[GlowScreenEffect]\r\nEnable=FALSE"), std::string::npos);
}

// Map 1's view row names the minimap and marks it (name at 118, flag at 130); map 2 has none.
// Map 1's row starts the player at the zone's start point.
TEST_F(SampleZoneTest, TheFirstMapsViewRowNamesItsMiniMap) {
    const DataTableHolderInfo& kInfo = GetDataTableHolderInfo(TableId::MapViewInfo);
    ASSERT_TRUE(kInfo.load(JoinPath(GetDataDir(), kInfo.facts->fileName)));
    const IndexedDataTableHolder* pkViews = kInfo.indexed();
    ASSERT_NE(pkViews, nullptr);
    const std::uint8_t* pucFirst = pkViews->FindById(1);
    const std::uint8_t* pucSecond = pkViews->FindById(2);
    ASSERT_NE(pucFirst, nullptr);
    ASSERT_NE(pucSecond, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pucFirst + 118), 9),
              kSampleZoneMiniMapName);
    EXPECT_EQ(pucFirst[118 + 9], 0);
    EXPECT_EQ(pucFirst[130], 1);
    EXPECT_EQ(pucSecond[118], 0);
    EXPECT_EQ(pucSecond[130], 0);

    // The map row's start point (u32 x at 72, y at 76) is the zone's.
    const DataTableHolderInfo& kMaps = GetDataTableHolderInfo(TableId::MapInfo);
    ASSERT_TRUE(kMaps.load(JoinPath(GetDataDir(), kMaps.facts->fileName)));
    const std::uint8_t* pucMap = kMaps.indexed()->FindById(1);
    ASSERT_NE(pucMap, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pucMap + 2)), kSampleZoneMapName);
    std::uint32_t auiStart[2] = {};
    std::memcpy(auiStart, pucMap + 72, sizeof(auiStart));
    EXPECT_EQ(float(auiStart[0]), kSampleZoneStartX);
    EXPECT_EQ(float(auiStart[1]), kSampleZoneStartY);
}

// The zone's folder stays small.
TEST_F(SampleZoneTest, TheZoneFolderStaysSmall) {
    std::uintmax_t uiBytes = 0;
    for (const auto& kEntry : std::filesystem::directory_iterator(PathOf(kSampleZoneFolder))) {
        uiBytes += kEntry.file_size();
    }
    EXPECT_LT(uiBytes, 256u * 1024u);
}

} // namespace
