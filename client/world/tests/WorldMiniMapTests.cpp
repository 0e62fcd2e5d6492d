// The world's minimap picture over minimap scenes and pictures written into a client folder of
// the test's own: the area of the player's look-at point, another map's highest area, the last
// area test of the full map, the black stand-in and the releases.

#include "client/world/World.h"
#include "client/world/tests/MapInfoTestTable.h"
#include "client/world/tests/MapViewTestTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/image/NiImageConverter.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/system/DebugOutput.h"
#include "testkit/ImageFileWriter.h"
#include "testkit/TempFolder.h"

namespace {

// The player stands here; the areas lie around its look-at point.
const NiPoint3 kPlayerAt(100.0f, 200.0f, 0.0f);

// Where an area lies from the look-at point: on the ray along (1, 1, 1), straight below it
// (where a ray cast downward would meet it) and aside.
const NiPoint3 kOnTheRay(20.0f, 20.0f, 20.0f);
const NiPoint3 kBelow(0.0f, 0.0f, -20.0f);
const NiPoint3 kAside(-60.0f, 0.0f, 0.0f);

struct AreaSpec {
    const char* m_pcName; // the outline's name under the volume
    NiPoint3 m_kOffset;   // from the look-at point
};

// Dds
//   A width x 1 DDS picture of 32-bit pixels: the width tells the pictures apart.
std::string Dds(std::uint32_t uiWidth) {
    DdsWriteOptions kOptions;
    kOptions.width = uiWidth;
    kOptions.height = 1;
    kOptions.pixelFormatFlags = 0x41; // RGB with alpha
    kOptions.bitCount = 32;
    kOptions.masks[0] = 0xFF0000;
    kOptions.masks[1] = 0xFF00;
    kOptions.masks[2] = 0xFF;
    kOptions.masks[3] = 0xFF000000;
    kOptions.data.assign(static_cast<std::size_t>(uiWidth) * 4, 0x80);
    return WriteDds(kOptions);
}

// AreaNode
//   An area as a minimap scene holds it: a node that the sorted ray meets by its box volume
//   (half-extent 5, round kAt), its outline triangle of that name below it.
NiRefPtr<NiNode> AreaNode(const char* pcName, const NiPoint3& kAt) {
    NiRefPtr<NiNode> spNode = new NiNode;
    spNode->SetTranslate(kAt);
    NiCollisionData* pkData = new NiCollisionData(spNode);
    pkData->SetCollisionMode(NiCollisionData::USE_ABV);
    pkData->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
    pkData->SetModelVolume(new NiBoxBV(NiPoint3(5.0f, 5.0f, 5.0f), NiPoint3::ZERO, NiPoint3::UNIT_X,
                                       NiPoint3::UNIT_Y, NiPoint3::UNIT_Z));
    NiPoint3* pkVertex = new NiPoint3[3]{NiPoint3(-5.0f, -5.0f, 0.0f), NiPoint3(5.0f, -5.0f, 0.0f),
                                         NiPoint3(0.0f, 5.0f, 0.0f)};
    std::uint16_t* pusList = new std::uint16_t[3]{0, 1, 2};
    NiRefPtr<NiTriShape> spOutline = new NiTriShape(
        new NiTriShapeData(3, pkVertex, nullptr, nullptr, nullptr, 0, 0, 1, pusList));
    spOutline->SetName(pcName);
    spNode->AttachChild(spOutline);
    return spNode;
}

// The black stand-in: 1 x 1, the pixel (0, 0, 0, 255).
void ExpectBlack(NiTexture* pkTexture) {
    ASSERT_NE(pkTexture, nullptr);
    EXPECT_EQ(pkTexture->GetWidth(), 1u);
    EXPECT_EQ(pkTexture->GetHeight(), 1u);
    auto* pkSource = NiDynamicCast<NiSourceTexture>(pkTexture);
    ASSERT_NE(pkSource, nullptr);
    ASSERT_NE(pkSource->GetSourcePixelData(), nullptr);
    const std::uint8_t* pucPixel = pkSource->GetSourcePixelData()->GetPixels();
    ASSERT_NE(pucPixel, nullptr);
    EXPECT_EQ(pucPixel[0], 0u);
    EXPECT_EQ(pucPixel[1], 0u);
    EXPECT_EQ(pucPixel[2], 0u);
    EXPECT_EQ(pucPixel[3], 255u);
}

class WorldMiniMapTest : public testing::Test {
protected:
    void SetUp() override {
        m_bStartedEngine = !NiIsCoreLibraryStarted();
        if (m_bStartedEngine) {
            NiCoreLibraryStartup();
        }
        NiCollisionLibrary::Init();
        ASSERT_TRUE(m_kFolder.IsValid());
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        m_spPreviousConverter = NiImageConverter::GetInstance();
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
        // The world's own lines; the image reader's reports of missing files are left out.
        m_kPreviousSink = SetDebugOutputSink([this](const char* pcText) {
            if (std::string(pcText).rfind("Image file", 0) != 0) {
                m_kLines.push_back(pcText);
            }
        });
        // The area ray casts with the world's picker, which a shut-down before let go of.
        if (TheWorld().GetPicker() == nullptr) {
            TheWorld().CreatePicker();
        }
        // "Field02" keeps its pictures by its file name, its scene by its minimap name
        // "FieldMap"; "Town01" is viewed by its minimap name "TownMap"; "Cave03" has no scene.
        ASSERT_TRUE(LoadMapInfoOf(m_kFolder, {{1, "Field02"}, {2, "Town01"}, {3, "Cave03"}}));
        ASSERT_TRUE(LoadMapViewOf(m_kFolder, {{1, "Field02", "FieldMap", 1, "Meadow"},
                                              {2, "Town01", "TownMap", 1, "Square"},
                                              {3, "Cave03", "CaveMap", 1, "Rock"}}));
        TheWorld().SetCurrentMapName(Name12("Field02"));
        ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
        g_PKMAINCHAR->SetPosition(kPlayerAt, NiPoint3(0.0f, 1.0f, 0.0f));
        m_kLookAt = g_PKMAINCHAR->GetLookAtPosition();
    }

    void TearDown() override {
        CharManager::GetInstance().RemoveEverything();
        TheWorld().ReleaseMiniMapTexture();
        TheWorld().GetPicker()->m_spTarget = nullptr;
        TheWorld().GetPicker()->ClearResults();
        SetDebugOutputSink(m_kPreviousSink);
        TheWorld().SetCurrentMapName(Name12("nonMap"));
        MapInfoHolder::ReleaseInstance();
        MapViewInfoHolder::ReleaseInstance();
        NiImageConverter::SetImageConverter(m_spPreviousConverter);
        m_spPreviousConverter = nullptr;
        InitClientDirectories();
        NiCollisionLibrary::Shutdown();
        if (m_bStartedEngine) {
            NiCoreLibraryShutdown();
        }
    }

    static World& TheWorld() { return World::GetInstance(); }

    // WriteScene
    //   "ResMap/field/<name>/mmap.nif": one root node with the areas placed round the look-at
    //   point.
    void WriteScene(const char* pcMiniMapName, const std::vector<AreaSpec>& kAreas) {
        NiRefPtr<NiNode> spRoot = new NiNode;
        spRoot->SetName("Scene Root");
        for (const AreaSpec& kArea : kAreas) {
            spRoot->AttachChild(AreaNode(kArea.m_pcName, m_kLookAt + kArea.m_kOffset));
        }
        const std::string kFolder = std::string("ResMap/field/") + pcMiniMapName;
        ASSERT_TRUE(m_kFolder.MakeFolder(kFolder));
        NiObjectStream kStream;
        kStream.InsertObject(spRoot);
        ASSERT_TRUE(kStream.Save(m_kFolder.PathOf(kFolder + "/mmap.nif").c_str()));
    }

    // WritePicture
    //   "ResMenu/minimap/<file>" uiWidth pixels wide.
    void WritePicture(const std::string& kFile, std::uint32_t uiWidth) {
        ASSERT_TRUE(m_kFolder.WriteFile("ResMenu/minimap/" + kFile, Dds(uiWidth)));
    }

    // The pictures of the maps, each of its own width.
    void WritePictures() {
        WritePicture("Field02.dds", 2);
        WritePicture("Field02_2.dds", 4);
        WritePicture("Field02_3.dds", 3);
        WritePicture("FieldMap.dds", 7);
        WritePicture("FieldMap_3.dds", 7);
        WritePicture("TownMap.dds", 6);
        WritePicture("TownMap_3.dds", 5);
        WritePicture("Town01_3.dds", 8);
        WritePicture("Town01.dds", 8);
    }

    // The debug lines of a load: the area line when the ray met something, then the picture.
    std::vector<std::string> Lines(std::int32_t iArea, bool bHit, const char* pcPicture) const {
        std::vector<std::string> kLines;
        if (bHit) {
            char acLine[256];
            std::snprintf(acLine, sizeof(acLine),
                          "현재 접속지역인덱스는 %d. 캐릭터 위치는 %f %f %f입니다 \n", iArea,
                          static_cast<double>(m_kLookAt.x), static_cast<double>(m_kLookAt.y),
                          static_cast<double>(m_kLookAt.z));
            kLines.emplace_back(acLine);
        }
        kLines.push_back("로딩 파일 이름은 " + std::string(GetMenuDir()) + "minimap\\" + pcPicture +
                         "입니다 \n");
        return kLines;
    }

    TempFolder m_kFolder;
    bool m_bStartedEngine = false;
    NiRefPtr<NiImageConverter> m_spPreviousConverter;
    DebugOutputSink m_kPreviousSink;
    std::vector<std::string> m_kLines;
    NiPoint3 m_kLookAt;
};

// First of the file: the world has viewed no other map yet when this process runs it alone
// (as ctest does).
TEST_F(WorldMiniMapTest, BeforeAnyOtherMapIsViewedTheAreaIsTheLast) {
    if (TheWorld().GetViewedMapAreaCount() != 0) {
        GTEST_SKIP() << "another map was viewed earlier in this process";
    }
    EXPECT_TRUE(TheWorld().IsLastMiniMapArea());
    EXPECT_EQ(TheWorld().GetMiniMapTexture(), nullptr);
}

TEST_F(WorldMiniMapTest, TheCurrentMapShowsThePictureOfTheAreaTheRayFromTheLookAtPointMeets) {
    WritePictures();
    const struct {
        const char* m_pcWhat;
        bool m_bScene;
        std::vector<AreaSpec> m_kAreas;
        NiPoint3 m_kPlayerShift; // moves the player off the areas
        std::int32_t m_iArea;
        std::int32_t m_iCount;
        bool m_bHit;
        const char* m_pcPicture;
        std::uint32_t m_uiWidth;
    } akCases[] = {
        {"area 03 on the ray",
         true,
         {{"MiniMap01", kAside}, {"MiniMap03", kOnTheRay}, {"MiniMap05", kBelow}},
         NiPoint3::ZERO,
         3,
         3,
         true,
         "Field02_3.dds",
         3},
        {"area 00 on the ray",
         true,
         {{"MiniMap00", kOnTheRay}, {"MiniMap05", kBelow}},
         NiPoint3::ZERO,
         0,
         2,
         true,
         "Field02.dds",
         2},
        {"no MiniMap node at all",
         true,
         {{"Outline07", kOnTheRay}},
         NiPoint3::ZERO,
         0,
         0,
         true,
         "Field02.dds",
         2},
        {"the ray meets nothing",
         true,
         {{"MiniMap03", kOnTheRay}, {"MiniMap01", kAside}},
         NiPoint3(0.0f, 0.0f, 500.0f),
         0,
         2,
         false,
         "Field02.dds",
         2},
        {"no minimap scene", false, {}, NiPoint3::ZERO, 0, 1, false, "Field02.dds", 2},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        std::filesystem::remove_all(m_kFolder.PathOf("ResMap"));
        if (kCase.m_bScene) {
            WriteScene("FieldMap", kCase.m_kAreas);
        }
        g_PKMAINCHAR->SetPosition(kPlayerAt + kCase.m_kPlayerShift, NiPoint3(0.0f, 1.0f, 0.0f));
        const NiPoint3 kLookAt = m_kLookAt;
        m_kLookAt = g_PKMAINCHAR->GetLookAtPosition();
        m_kLines.clear();
        EXPECT_TRUE(TheWorld().LoadMiniMap());
        EXPECT_EQ(TheWorld().GetMiniMapArea(), kCase.m_iArea);
        EXPECT_EQ(TheWorld().GetMiniMapAreaCount(), kCase.m_iCount);
        EXPECT_EQ(TheWorld().GetMiniMapScene() != nullptr, kCase.m_bScene);
        EXPECT_EQ(m_kLines, Lines(kCase.m_iArea, kCase.m_bHit, kCase.m_pcPicture));
        ASSERT_NE(TheWorld().GetMiniMapTexture(), nullptr);
        EXPECT_EQ(TheWorld().GetMiniMapTexture()->GetWidth(), kCase.m_uiWidth);
        m_kLookAt = kLookAt;
    }
}

TEST_F(WorldMiniMapTest, AnotherMapShowsItsHighestAreaByItsMiniMapName) {
    WritePictures();
    WriteScene("FieldMap", {{"MiniMap01", kAside}, {"MiniMap02", kOnTheRay}});
    ASSERT_TRUE(TheWorld().LoadMiniMap());
    ASSERT_EQ(TheWorld().GetMiniMapArea(), 2);
    ASSERT_EQ(TheWorld().GetMiniMapAreaCount(), 2);

    // Four areas: the picture "_3" whatever the player's place, the scene replaced.
    WriteScene("TownMap", {{"MiniMap01", kAside},
                           {"MiniMap02", kBelow},
                           {"MiniMap04", kOnTheRay},
                           {"MiniMap09", NiPoint3(0.0f, 60.0f, 0.0f)}});
    NiNode* pkFieldScene = TheWorld().GetMiniMapScene();
    m_kLines.clear();
    EXPECT_TRUE(TheWorld().LoadOtherMiniMap(Name12("Town01")));
    EXPECT_EQ(TheWorld().GetViewedMapAreaCount(), 4);
    EXPECT_EQ(TheWorld().GetViewedMapArea(), 3);
    EXPECT_EQ(m_kLines, Lines(0, false, "TownMap_3.dds")) << "no ray is cast";
    ASSERT_NE(TheWorld().GetMiniMapTexture(), nullptr);
    EXPECT_EQ(TheWorld().GetMiniMapTexture()->GetWidth(), 5u);
    EXPECT_NE(TheWorld().GetMiniMapScene(), pkFieldScene);
    EXPECT_NE(TheWorld().GetMiniMapScene(), nullptr);
    // The current map's own area stays.
    EXPECT_EQ(TheWorld().GetMiniMapArea(), 2);
    EXPECT_EQ(TheWorld().GetMiniMapAreaCount(), 2);

    // A map without a scene: one area, the plain picture, the scene kept.
    NiNode* pkTownScene = TheWorld().GetMiniMapScene();
    m_kLines.clear();
    EXPECT_FALSE(TheWorld().LoadOtherMiniMap(Name12("Cave03")));
    EXPECT_EQ(TheWorld().GetViewedMapAreaCount(), 1);
    EXPECT_EQ(TheWorld().GetViewedMapArea(), 0);
    EXPECT_EQ(m_kLines, Lines(0, false, "CaveMap.dds"));
    EXPECT_EQ(TheWorld().GetMiniMapScene(), pkTownScene);
    ExpectBlack(TheWorld().GetMiniMapTexture());

    // A scene without area nodes: count 0 and the plain picture.
    WriteScene("TownMap", {{"Outline01", kOnTheRay}});
    m_kLines.clear();
    EXPECT_TRUE(TheWorld().LoadOtherMiniMap(Name12("Town01")));
    EXPECT_EQ(TheWorld().GetViewedMapAreaCount(), 0);
    EXPECT_EQ(TheWorld().GetViewedMapArea(), 0);
    EXPECT_EQ(m_kLines, Lines(0, false, "TownMap.dds"));
    EXPECT_EQ(TheWorld().GetMiniMapTexture()->GetWidth(), 6u);
}

TEST_F(WorldMiniMapTest, TheViewedAreaIsTheLastFromTheCurrentMapsAreaCountOn) {
    WritePictures();
    const struct {
        std::uint32_t m_uiCurrentAreas; // "MiniMap" nodes of the current map's scene
        std::uint32_t m_uiViewedAreas;  // of the viewed map's scene
        bool m_bLast;
    } akCases[] = {
        {2, 4, true}, // viewed area 3 >= 2 - 1
        {4, 4, true}, // 3 >= 3
        {5, 4, false}, {6, 2, false},
        {2, 2, true},  {9, 1, true}, // a single viewed area is always the last
        {9, 0, true},                // as is a viewed map without areas
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(testing::Message()
                     << kCase.m_uiCurrentAreas << " current, " << kCase.m_uiViewedAreas);
        std::vector<AreaSpec> kCurrent;
        std::vector<AreaSpec> kViewed;
        static const char* const s_apcNames[] = {"MiniMap01", "MiniMap02", "MiniMap03",
                                                 "MiniMap04", "MiniMap05", "MiniMap06",
                                                 "MiniMap07", "MiniMap08", "MiniMap09"};
        for (std::uint32_t ui = 0; ui < kCase.m_uiCurrentAreas; ui++) {
            kCurrent.push_back(
                {s_apcNames[ui], NiPoint3(-100.0f, 20.0f * static_cast<float>(ui), 0.0f)});
        }
        for (std::uint32_t ui = 0; ui < kCase.m_uiViewedAreas; ui++) {
            kViewed.push_back(
                {s_apcNames[ui], NiPoint3(-100.0f, 20.0f * static_cast<float>(ui), 0.0f)});
        }
        WriteScene("FieldMap", kCurrent);
        WriteScene("TownMap", kViewed);
        TheWorld().LoadMiniMap();
        ASSERT_EQ(TheWorld().GetMiniMapAreaCount(),
                  static_cast<std::int32_t>(kCase.m_uiCurrentAreas));
        TheWorld().LoadOtherMiniMap(Name12("Town01"));
        ASSERT_EQ(TheWorld().GetViewedMapAreaCount(),
                  static_cast<std::int32_t>(kCase.m_uiViewedAreas));
        EXPECT_EQ(TheWorld().IsLastMiniMapArea(), kCase.m_bLast);
    }
}

TEST_F(WorldMiniMapTest, AMissingPictureLeavesTheBlackStandInAndFalse) {
    WriteScene("FieldMap", {{"MiniMap03", kOnTheRay}});
    WritePicture("Field02.dds", 2); // not the area's picture
    EXPECT_FALSE(TheWorld().LoadMiniMap());
    EXPECT_EQ(TheWorld().GetMiniMapArea(), 3);
    ExpectBlack(TheWorld().GetMiniMapTexture());
    // Another map's missing picture likewise.
    WritePicture("Field02_3.dds", 3);
    ASSERT_TRUE(TheWorld().LoadMiniMap());
    EXPECT_FALSE(TheWorld().LoadOtherMiniMap(Name12("Town01")));
    ExpectBlack(TheWorld().GetMiniMapTexture());
}

TEST_F(WorldMiniMapTest, AMapWithoutItsRowsGetsTheBlackPictureAndFalse) {
    WritePictures();
    WriteScene("FieldMap", {{"MiniMap03", kOnTheRay}});
    // "Dungeon9" is in neither table; "Town02" only in the map table.
    ASSERT_TRUE(LoadMapInfoOf(m_kFolder, {{1, "Field02"}, {2, "Town01"}, {4, "Town02"}}));
    for (const char* pcMap : {"Dungeon9", "Town02"}) {
        SCOPED_TRACE(pcMap);
        ASSERT_TRUE(TheWorld().CreateBlankTexture());
        TheWorld().SetCurrentMapName(Name12("Field02"));
        ASSERT_TRUE(TheWorld().LoadMiniMap());
        ASSERT_EQ(TheWorld().GetMiniMapTexture()->GetWidth(), 3u);
        TheWorld().SetCurrentMapName(Name12(pcMap));
        EXPECT_FALSE(TheWorld().LoadMiniMap());
        EXPECT_EQ(TheWorld().GetMiniMapArea(), 0);
        EXPECT_EQ(TheWorld().GetMiniMapAreaCount(), 1);
        ExpectBlack(TheWorld().GetMiniMapTexture());
        ASSERT_TRUE(TheWorld().LoadOtherMiniMap(Name12("Town01")));
        EXPECT_FALSE(TheWorld().LoadOtherMiniMap(Name12(pcMap)));
        EXPECT_EQ(TheWorld().GetViewedMapAreaCount(), 1);
        ExpectBlack(TheWorld().GetMiniMapTexture());
    }
}

TEST_F(WorldMiniMapTest, TheBlankPictureReplacesTheLoadedOneAndEveryResetReleasesIt) {
    WritePictures();
    ASSERT_TRUE(TheWorld().LoadMiniMap());
    ASSERT_EQ(TheWorld().GetMiniMapTexture()->GetWidth(), 2u);
    EXPECT_TRUE(TheWorld().CreateBlankTexture());
    ExpectBlack(TheWorld().GetMiniMapTexture());
    TheWorld().ReleaseMiniMapTexture();
    EXPECT_EQ(TheWorld().GetMiniMapTexture(), nullptr);

    const struct {
        const char* m_pcWhat;
        void (World::*m_pfnReset)();
    } akResets[] = {{"ResetForSelect", &World::ResetForSelect},
                    {"ResetForLoad", &World::ResetForLoad},
                    {"Shutdown", &World::Shutdown}};
    for (const auto& kReset : akResets) {
        SCOPED_TRACE(kReset.m_pcWhat);
        ASSERT_TRUE(TheWorld().LoadMiniMap());
        ASSERT_NE(TheWorld().GetMiniMapTexture(), nullptr);
        (TheWorld().*kReset.m_pfnReset)();
        EXPECT_EQ(TheWorld().GetMiniMapTexture(), nullptr);
        if (TheWorld().GetPicker() == nullptr) {
            TheWorld().CreatePicker();
        }
    }
}

} // namespace
