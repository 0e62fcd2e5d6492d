// The world's map names and rows, its map load of the block bitmap, the walkability of block
// cells, the ground under a point, the character nodes and the overlay.

#include "client/world/World.h"
#include "client/world/tests/MapInfoTestTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/characters/Char.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/shell/NameLookups.h"
#include "engine-ext/PropertyRegistry.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleMiscMarkers.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

// BlockFile
//   A block file of uiRows rows of uiBytesPerRow zero bytes, with the bits of kBlocked (x, y)
//   set; iCut bytes cut off the end (negative: added).
std::vector<std::uint8_t>
BlockFile(std::uint32_t uiBytesPerRow, std::uint32_t uiRows,
          const std::vector<std::pair<std::uint32_t, std::uint32_t>>& kBlocked,
          std::int32_t iCut = 0) {
    // An 8-byte header, bytes per row then rows, comes before the bits. 64 bytes by 512 rows make
    // 8 + 32768 = 32776 bytes.
    std::vector<std::uint8_t> kBytes(8 + static_cast<std::size_t>(uiBytesPerRow) * uiRows);
    LittleEndian::StoreU32(kBytes.data(), uiBytesPerRow);
    LittleEndian::StoreU32(kBytes.data() + 4, uiRows);
    for (const auto& [uiX, uiY] : kBlocked) {
        // Eight cells share a byte, the lowest bit being the leftmost cell. Cell (511, 511) in
        // rows of 64 bytes is bit 7 of byte 8 + 511 x 64 + 63 = 32775, the last one of the file.
        kBytes[8 + uiY * uiBytesPerRow + uiX / 8] |= static_cast<std::uint8_t>(1u << (uiX % 8));
    }
    // The sum is done in signed 64 bits so that a negative iCut lengthens the file; the added
    // bytes are zero.
    kBytes.resize(static_cast<std::size_t>(static_cast<std::int64_t>(kBytes.size()) - iCut));
    return kBytes;
}

// WriteFile
//   Writes the bytes to kPath; true when all were written.
bool WriteFile(const std::string& kPath, const std::vector<std::uint8_t>& kBytes) {
    // Binary mode keeps the bytes as they are on platforms that translate line ends.
    std::FILE* pkFile = std::fopen(kPath.c_str(), "wb");
    if (pkFile == nullptr) {
        return false;
    }
    const bool bWritten = std::fwrite(kBytes.data(), 1, kBytes.size(), pkFile) == kBytes.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // because buffered bytes may be written out only then.
    return std::fclose(pkFile) == 0 && bWritten;
}

// MakeGround
//   An upward-facing triangle at height z over (-100, -100) to (300, -100) to (-100, 300).
NiRefPtr<NiTriShape> MakeGround(float z) {
    // The arrays come from new[] because the geometry data takes ownership of them and frees them.
    NiPoint3* pkVertex = new NiPoint3[3]{
        NiPoint3(-100.0f, -100.0f, z), NiPoint3(300.0f, -100.0f, z), NiPoint3(-100.0f, 300.0f, z)};
    // Taken in this order the corners run counter-clockwise seen from above, which makes the face
    // point up.
    std::uint16_t* pusList = new std::uint16_t[3]{0, 1, 2};
    return new NiTriShape(
        new NiTriShapeData(3, pkVertex, nullptr, nullptr, nullptr, 0, 0, 1, pusList));
}

// The world is a singleton and outlives each test, so the fixture puts back what the tests change.
// SetUp points the client's directories into a fresh temporary folder, where the tests write the
// maps and tables that the world then loads.
class WorldTest : public testing::Test {
protected:
    void SetUp() override {
        // Remembers whether this test started the engine, so that TearDown does not shut down a
        // library somebody else is using.
        m_bStartedEngine = !NiIsCoreLibraryStarted();
        if (m_bStartedEngine) {
            NiCoreLibraryStartup();
        }
        ASSERT_TRUE(m_kFolder.IsValid());
        // The directories are derived from the executable's path, so a path inside the temporary
        // folder moves the map and table folders there too.
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        // The picks cast with the world's picker, which a shut-down before let go of.
        if (TheWorld().GetPicker() == nullptr) {
            TheWorld().CreatePicker();
        }
    }

    void TearDown() override {
        World& kWorld = World::GetInstance();
        // The scene objects are let go of first, while the engine library is still running.
        kWorld.ClearSceneLayers();
        kWorld.ClearBlockBitmap();
        kWorld.ClearCurrentMapObjects();
        kWorld.SetOverlayNode(nullptr);
        // This name and the empty map table are the state the first test below expects to find.
        kWorld.SetCurrentMapName(Name12("nonMap"));
        kWorld.SetMapType(0);
        kWorld.SetTopHeight(0.0f);
        MapInfoHolder::ReleaseInstance();
        // Without a path the directories no longer follow the temporary folder of this test.
        InitClientDirectories();
        if (m_bStartedEngine) {
            NiCoreLibraryShutdown();
        }
    }

    // LoadMapInfo
    //   A "MapInfo.brn" of the two maps "Town01" (id 1) and "Field02" (id 2).
    void LoadMapInfo() { ASSERT_TRUE(LoadMapInfoOf(m_kFolder, {{1, "Town01"}, {2, "Field02"}})); }

    World& TheWorld() { return World::GetInstance(); }

    TempFolder m_kFolder;
    bool m_bStartedEngine = false;
};

} // namespace

// The current row is looked up by name at each call: it is null without a table, the matching row
// once there is one, and null again for a name the table lacks.
TEST_F(WorldTest, MapNamesAndTheCurrentMapRow) {
    EXPECT_EQ(TheWorld().GetCurrentMapName().GetText(), "nonMap");
    EXPECT_EQ(TheWorld().GetCurrentMapInfo(), nullptr) << "no table";
    LoadMapInfo();
    TheWorld().SetCurrentMapName(Name12("Field02"));
    const std::uint8_t* pucRow = TheWorld().GetCurrentMapInfo();
    ASSERT_NE(pucRow, nullptr);
    // A row begins with its id as a little-endian u16.
    EXPECT_EQ(LittleEndian::LoadU16(pucRow), 2);
    TheWorld().SetCurrentMapName(Name12("-"));
    EXPECT_EQ(TheWorld().GetCurrentMapInfo(), nullptr);

    // The name and the byte for the next map are read back as given.
    TheWorld().SetNextMap(Name12("Town01"), 7);
    EXPECT_EQ(TheWorld().GetNextMapName().GetText(), "Town01");
    EXPECT_EQ(TheWorld().GetNextMapByte(), 7);
}

// Follows the block bitmap from file to cell test. Whatever lies outside the bitmap counts as
// blocked, so a failed load, which empties it, blocks every cell.
TEST_F(WorldTest, BlockFilesAreReadCheckedAndTestedCellByCell) {
    const std::string kPath = m_kFolder.PathOf("Test.brbd");
    // 64 bytes a row are 512 columns, so (511, 511) is the last cell of a square map.
    ASSERT_TRUE(WriteFile(kPath, BlockFile(64, 512, {{511, 511}, {3, 0}, {0, 1}})));
    ASSERT_TRUE(TheWorld().LoadBlockFile(kPath.c_str()));
    // Blocked cells are paired with a free neighbour, which would catch a wrong bit or row; (512,
    // 0) and (0, 512) are the first cells outside.
    const struct {
        std::uint32_t uiX;
        std::uint32_t uiY;
        bool bBlocked;
    } kCells[] = {
        {511, 511, true}, {510, 511, false}, {512, 0, true}, {0, 512, true},
        {3, 0, true},     {2, 0, false},     {0, 1, true},   {1, 1, false},
    };
    for (const auto& kCell : kCells) {
        EXPECT_EQ(TheWorld().IsBlockedCell(kCell.uiX, kCell.uiY), kCell.bBlocked)
            << kCell.uiX << ", " << kCell.uiY;
    }
    // World points: a cell is 6.25 units, the product truncated, so -1 is in cell 0 while a
    // negative cell is outside.
    const struct {
        float x;
        float y;
        bool bBlocked;
    } kPoints[] = {
        {-1.0f, 0.0f, false},      {-1.0f, 10.0f, true},  {-7.0f, 10.0f, true},
        {20.0f, 0.0f, true},       {13.0f, 0.0f, false},  {3199.0f, 3199.0f, true},
        {3190.0f, 3199.0f, false}, {3200.0f, 0.0f, true}, {1e30f, 0.0f, true},
        {0.0f, -1e30f, true},
    };
    for (const auto& kPoint : kPoints) {
        EXPECT_EQ(TheWorld().IsBlocked(kPoint.x, kPoint.y), kPoint.bBlocked)
            << kPoint.x << ", " << kPoint.y;
    }

    // A short file, a missing one and no path each leave an empty bitmap, every cell blocked;
    // extra bytes are not read.
    const std::string kShort = m_kFolder.PathOf("Short.brbd");
    // The four bad files: 135 bytes where the header asks for 136, 7 bytes and 3 bytes, both
    // shorter than the header, and a header with rows of no bytes.
    for (const auto& kBytes : {BlockFile(4, 32, {}, 1), std::vector<std::uint8_t>(7, 0),
                               BlockFile(0, 32, {}), std::vector<std::uint8_t>(3, 0)}) {
        // The good file is loaded again each time, so that cell (510, 511) is known to be free and
        // its turning blocked shows that the failed load emptied the bitmap.
        ASSERT_TRUE(TheWorld().LoadBlockFile(kPath.c_str()));
        ASSERT_FALSE(TheWorld().IsBlockedCell(510, 511));
        ASSERT_TRUE(WriteFile(kShort, kBytes));
        EXPECT_FALSE(TheWorld().LoadBlockFile(kShort.c_str())) << kBytes.size();
        EXPECT_TRUE(TheWorld().IsBlockedCell(510, 511)) << kBytes.size();
        EXPECT_TRUE(TheWorld().IsBlockedCell(0, 0)) << kBytes.size();
    }
    // The cast gives both entries one type, which the list needs.
    for (const char* pcPath : {static_cast<const char*>(nullptr), "None.brbd"}) {
        ASSERT_TRUE(TheWorld().LoadBlockFile(kPath.c_str()));
        // The temporary path string lives until the end of the whole call, so the pointer into it
        // stays valid.
        EXPECT_FALSE(TheWorld().LoadBlockFile(pcPath != nullptr ? m_kFolder.PathOf(pcPath).c_str()
                                                                : nullptr));
        EXPECT_TRUE(TheWorld().IsBlockedCell(510, 511));
    }
    // One byte a row and 8 rows need 16 bytes; the cut of -5 makes the file 21 long.
    ASSERT_TRUE(WriteFile(kShort, BlockFile(1, 8, {{2, 2}}, -5)));
    ASSERT_TRUE(TheWorld().LoadBlockFile(kShort.c_str()));
    EXPECT_TRUE(TheWorld().IsBlockedCell(2, 2));
    EXPECT_FALSE(TheWorld().IsBlockedCell(7, 7));
    EXPECT_TRUE(TheWorld().IsBlockedCell(8, 0));

    // A row count above the row's cells: columns past the bytes are outside.
    ASSERT_TRUE(TheWorld().SetBlockBitmap(1, 16, std::vector<std::uint8_t>(16, 0)));
    EXPECT_FALSE(TheWorld().IsBlockedCell(7, 15));
    EXPECT_TRUE(TheWorld().IsBlockedCell(8, 0));
    // Two bytes by 16 rows need 32 bytes; 16 are refused.
    EXPECT_FALSE(TheWorld().SetBlockBitmap(2, 16, std::vector<std::uint8_t>(16, 0)));
    TheWorld().ClearBlockBitmap();
    EXPECT_TRUE(TheWorld().IsBlocked(0.0f, 0.0f)) << "no bitmap: nothing is walkable";
}

// LoadMap needs a table row for the current name, a block file and a description. The test goes
// through the path building, a full load, a load in place and the two ways a file can be absent.
TEST_F(WorldTest, LoadingAMapReadsItsBlockFileFromItsFolder) {
    EXPECT_FALSE(TheWorld().LoadMap(false)) << "no row for the current map";
    LoadMapInfo();
    TheWorld().SetCurrentMapName(Name12("Town01"));
    char acPath[256];
    ASSERT_TRUE(TheWorld().BuildPath(acPath, sizeof(acPath), "brbd"));
    EXPECT_EQ(std::string(acPath), std::string(GetMapDir()) + "field\\Town01\\Town01.brbd");
    // Types 1 to 3 have folders of their own, 7 shares "field" with type 0, and 5 and 8 have none,
    // so no path is built for them.
    const struct {
        std::uint8_t ucType;
        const char* pcFolder;
    } kTypes[] = {{1, "KDfield"}, {2, "MHfield"}, {3, "IDfield"},
                  {7, "field"},   {5, nullptr},   {8, nullptr}};
    for (const auto& kType : kTypes) {
        TheWorld().SetMapType(kType.ucType);
        char acOther[256] = "unchanged";
        EXPECT_EQ(TheWorld().BuildPath(acOther, sizeof(acOther), "sbi"), kType.pcFolder != nullptr);
        EXPECT_EQ(std::string(acOther), kType.pcFolder ? std::string(GetMapDir()) + kType.pcFolder +
                                                             "\\Town01\\Town01.sbi"
                                                       : std::string("unchanged"));
    }
    // The part after the map directory, "field\Town01\Town01.brbd", is already 24 characters, so
    // 20 bytes are too few whatever the directory is.
    char acSmall[20] = "unchanged";
    // The loop above ended on type 8, which has no folder; left at that, the call would fail
    // without ever trying the length.
    TheWorld().SetMapType(0);
    EXPECT_FALSE(TheWorld().BuildPath(acSmall, sizeof(acSmall), "brbd")) << "does not fit";
    EXPECT_EQ(std::string(acSmall), "unchanged") << "no cut path is left behind";

    // The least description a map loads with: no models, no placed objects.
    const std::string kDescription = "brmd0_5\nSky 0\nWater 0\nGroundObject 0\n"
                                     "GlobalLight 0 0 0\nFog 0 0 0 0\nBackGroundColor 0 0 0\n"
                                     "Frustum 5000\n";
    // This is the folder BuildPath names for type 0, seen from the temporary folder.
    std::filesystem::create_directories(m_kFolder.PathOf("ResMap/field/Town01"));
    // Two bytes by 16 rows make a map of 16 x 16 cells with (4, 4) blocked.
    ASSERT_TRUE(
        WriteFile(m_kFolder.PathOf("ResMap/field/Town01/Town01.brbd"), BlockFile(2, 16, {{4, 4}})));
    ASSERT_TRUE(m_kFolder.WriteFile("ResMap/field/Town01/Town01.brmd", kDescription));
    Char kChar;
    // Added before the load so that there is a character for the load to drop.
    ASSERT_TRUE(TheWorld().AddCharNode(&kChar));
    ASSERT_TRUE(TheWorld().LoadMap(false));
    EXPECT_FALSE(TheWorld().GetLastLoadInPlace());
    EXPECT_TRUE(TheWorld().IsBlockedCell(4, 4));
    EXPECT_FALSE(TheWorld().IsBlockedCell(5, 4));
    EXPECT_EQ(TheWorld().GetCharNodeCount(), 0u) << "a new map starts without characters";

    // In place: the map, the current objects and the characters stay.
    ASSERT_TRUE(TheWorld().AddCharNode(&kChar));
    NiRefPtr<NiNode> spObject = new NiNode;
    TheWorld().AddCurrentMapObject(spObject);
    EXPECT_EQ(TheWorld().GetCurrentMapObjectCount(), 1u);
    // The count runs on with the singleton across tests, so it is compared with its value just
    // before the load.
    const std::uint32_t uiLoads = TheWorld().GetLoadMapCount();
    ASSERT_TRUE(TheWorld().LoadMap(true));
    EXPECT_TRUE(TheWorld().GetLastLoadInPlace());
    EXPECT_EQ(TheWorld().GetLoadMapCount(), uiLoads + 1);
    EXPECT_EQ(TheWorld().GetCurrentMapObjectCount(), 1u);
    EXPECT_EQ(TheWorld().GetCharNodeCount(), 1u);
    EXPECT_TRUE(TheWorld().IsBlockedCell(4, 4));
    TheWorld().ClearCurrentMapObjects();

    // A map without a block file does not load, and what was read before stays.
    TheWorld().SetCurrentMapName(Name12("Field02"));
    std::filesystem::create_directories(m_kFolder.PathOf("ResMap/field/Field02"));
    // Field02 gets its description but no block file, so the block file is the one thing that can
    // make this load fail.
    ASSERT_TRUE(m_kFolder.WriteFile("ResMap/field/Field02/Field02.brmd", kDescription));
    EXPECT_FALSE(TheWorld().LoadMap(false));
    // Cells (4, 4) and (5, 4) still answer as in Town01. This differs from a failed LoadBlockFile,
    // which leaves everything blocked.
    EXPECT_TRUE(TheWorld().IsBlockedCell(4, 4));
    EXPECT_FALSE(TheWorld().IsBlockedCell(5, 4));
    // Nor does a map without a description.
    std::filesystem::remove(m_kFolder.PathOf("ResMap/field/Town01/Town01.brmd"));
    // Town01 still has its block file, so here the load fails for the description alone.
    TheWorld().SetCurrentMapName(Name12("Town01"));
    EXPECT_FALSE(TheWorld().LoadMap(false));
}

// The search goes down from the top height, so the same two surfaces give different ground as the
// top moves. A search that finds nothing leaves the point untouched.
TEST_F(WorldTest, TheGroundIsTheNearestCollisionSurfaceBelowTheTop) {
    NiPoint3 kPoint(-5.0f, -5.0f, -5.0f);
    EXPECT_FALSE(TheWorld().GetGroundHeight(10.0f, 10.0f, kPoint)) << "no collision geometry";
    EXPECT_EQ(kPoint.z, -5.0f);

    NiNode* pkLayer = TheWorld().GetCollisionLayer();
    ASSERT_NE(pkLayer, nullptr);
    // Both triangles lie over (10, 10), so the choice between 12 and 30 rests on the top height
    // alone.
    pkLayer->AttachChild(MakeGround(12.0f));
    pkLayer->AttachChild(MakeGround(30.0f));
    // The new children need current world transforms and bounds before a ray can meet them.
    pkLayer->Update(0.0f);
    // At 20 the top is between the surfaces, which leaves 12 as the ground; at 100 both are below
    // it and 30 is the nearer.
    TheWorld().SetTopHeight(20.0f);
    ASSERT_TRUE(TheWorld().GetGroundHeight(10.0f, 10.0f, kPoint));
    EXPECT_NEAR(kPoint.z, 12.0f, 1e-4f) << "the surface above the top is not ground";
    EXPECT_EQ(kPoint.x, 10.0f);
    EXPECT_EQ(kPoint.y, 10.0f);
    TheWorld().SetTopHeight(100.0f);
    ASSERT_TRUE(TheWorld().GetGroundHeight(10.0f, 10.0f, kPoint));
    EXPECT_NEAR(kPoint.z, 30.0f, 1e-4f);
    // The calls above wrote to the point, so it is set again to show that the miss writes nothing.
    kPoint = NiPoint3(-5.0f, -5.0f, -5.0f);
    // The triangle ends at the line x + y = 200, and 500 + 500 is far beyond it.
    EXPECT_FALSE(TheWorld().GetGroundHeight(500.0f, 500.0f, kPoint)) << "beside the ground";
    EXPECT_EQ(kPoint, NiPoint3(-5.0f, -5.0f, -5.0f));

    TheWorld().ClearSceneLayers();
    // The layer node itself stays in use; its children are what goes.
    EXPECT_EQ(pkLayer->GetChildCount(), 0u);
    EXPECT_FALSE(TheWorld().GetGroundHeight(10.0f, 10.0f, kPoint));
}

// The set is checked through its count and through the roots' reference counts, which would give
// away an entry held twice or not released.
TEST_F(WorldTest, TheCharacterNodeSetHoldsEachRootOnce) {
    Char kFirst;
    Char kSecond;
    NiNode* pkFirst = kFirst.GetRootNode();
    NiNode* pkSecond = kSecond.GetRootNode();
    ASSERT_NE(pkFirst, nullptr);
    // Taken before the first add; the counts below are measured against it.
    const std::uint32_t uiOwnRefs = pkFirst->GetRefCount();
    EXPECT_FALSE(TheWorld().AddCharNode(nullptr));
    EXPECT_TRUE(TheWorld().AddCharNode(&kFirst));
    // Adding a character a second time succeeds without a second entry: after three adds the count
    // is 2.
    EXPECT_TRUE(TheWorld().AddCharNode(&kFirst));
    EXPECT_TRUE(TheWorld().AddCharNode(&kSecond));
    EXPECT_EQ(TheWorld().GetCharNodeCount(), 2u);
    EXPECT_TRUE(TheWorld().HasCharNode(pkFirst));
    EXPECT_EQ(pkFirst->GetRefCount(), uiOwnRefs + 1) << "the set holds one reference";
    // The per-frame character step hangs them; adding does not.
    EXPECT_EQ(pkFirst->GetParent(), nullptr);
    EXPECT_TRUE(TheWorld().RemoveCharNode(&kFirst));
    EXPECT_FALSE(TheWorld().HasCharNode(pkFirst));
    EXPECT_EQ(pkFirst->GetRefCount(), uiOwnRefs);
    // Removal reports failure for a null character, not for one that is absent.
    EXPECT_TRUE(TheWorld().RemoveCharNode(&kFirst)) << "a character not in the set";
    EXPECT_FALSE(TheWorld().RemoveCharNode(nullptr));

    TheWorld().GetCharLayer()->AttachChild(pkSecond);
    TheWorld().ClearCharNodes();
    EXPECT_EQ(TheWorld().GetCharNodeCount(), 0u);
    EXPECT_FALSE(TheWorld().HasCharNode(pkSecond));
    EXPECT_EQ(pkSecond->GetParent(), nullptr) << "the character layer is emptied too";
    // The baseline was read from the first root. It serves for the second because both characters
    // are built the same way.
    EXPECT_EQ(pkSecond->GetRefCount(), uiOwnRefs);
}

TEST_F(WorldTest, ARootItsOwnerTookOutOfTheLayerStaysInTheSet) {
    // The set, not the layer, lists the characters: a root detached by its owner is still
    // placed by the next character step, until the character is removed from the set.
    Char kChar;
    ASSERT_TRUE(TheWorld().AddCharNode(&kChar));
    TheWorld().GetCharLayer()->AttachChild(kChar.GetRootNode());
    TheWorld().GetCharLayer()->DetachChild(kChar.GetRootNode());
    EXPECT_TRUE(TheWorld().HasCharNode(kChar.GetRootNode()));
    EXPECT_EQ(TheWorld().GetCharNodeCount(), 1u);
    // Now the root hangs under a node the world knows nothing about, and removing the character
    // must not pull it out from there.
    NiRefPtr<NiNode> spOther = new NiNode;
    spOther->AttachChild(kChar.GetRootNode());
    EXPECT_TRUE(TheWorld().HasCharNode(kChar.GetRootNode()));
    EXPECT_TRUE(TheWorld().RemoveCharNode(&kChar));
    EXPECT_EQ(kChar.GetRootNode()->GetParent(), spOther) << "another parent's child is left alone";
    EXPECT_EQ(TheWorld().GetCharNodeCount(), 0u);
    // Takes the root off the foreign node while both still exist, so no tie is left when the
    // locals are destroyed.
    spOther->DetachChild(kChar.GetRootNode());
}

// The child's world position comes from its local one when its parent is updated, so it shows that
// UpdateOverlay reached the node that was set.
TEST_F(WorldTest, TheOverlayIsUpdatedWhenThereIsOne) {
    EXPECT_EQ(TheWorld().GetOverlayNode(), nullptr);
    TheWorld().UpdateOverlay(1.0f); // nothing to update
    NiRefPtr<NiNode> spOverlay = new NiNode;
    NiRefPtr<NiNode> spChild = new NiNode;
    spChild->SetTranslate(1.0f, 2.0f, 3.0f);
    spOverlay->AttachChild(spChild);
    TheWorld().SetOverlayNode(spOverlay);
    TheWorld().UpdateOverlay(2.0f);
    EXPECT_EQ(spChild->GetWorldTranslate(), NiPoint3(1.0f, 2.0f, 3.0f));
    TheWorld().ClearSceneLayers();
    // Clearing the scene layers empties the overlay as well; spOverlay keeps the node alive for
    // this check.
    EXPECT_EQ(spOverlay->GetChildCount(), 0u);
}

TEST_F(WorldTest, ReleasingTheMapContentLetsGoOfEveryLayer) {
    // The smart pointers keep the nodes alive past Shutdown, so a count of 1 afterwards means the
    // test is the last holder. As the old nodes still exist, a new layer cannot reuse their
    // address, which makes the final comparison of pointers sound.
    NiRefPtr<NiNode> spCollision = TheWorld().GetCollisionLayer();
    NiRefPtr<NiNode> spCharLayer = TheWorld().GetCharLayer();
    NiRefPtr<NiNode> spOverlay = new NiNode;
    Char kChar;
    NiNode* pkCharRoot = kChar.GetRootNode();
    // Taken before the world sees the character. The set and the layer each add a reference, and
    // both must be gone after Shutdown.
    const std::uint32_t uiCharRefs = pkCharRoot->GetRefCount();
    TheWorld().SetOverlayNode(spOverlay);
    ASSERT_TRUE(TheWorld().AddCharNode(&kChar));
    spCharLayer->AttachChild(pkCharRoot); // as the character step hangs it
    spCollision->AttachChild(new NiNode);
    // Compared as a difference, because the count belongs to the singleton and runs on from test
    // to test.
    const unsigned uiReleases = TheWorld().GetMapReleaseCount();
    TheWorld().Shutdown();
    EXPECT_EQ(TheWorld().GetMapReleaseCount(), uiReleases + 1);
    EXPECT_EQ(spCollision->GetRefCount(), 1u);
    EXPECT_EQ(spCollision->GetChildCount(), 0u);
    EXPECT_EQ(spCharLayer->GetRefCount(), 1u);
    EXPECT_EQ(spOverlay->GetRefCount(), 1u);
    EXPECT_EQ(pkCharRoot->GetParent(), nullptr);
    EXPECT_EQ(pkCharRoot->GetRefCount(), uiCharRefs);
    EXPECT_EQ(TheWorld().GetOverlayNode(), nullptr);
    EXPECT_EQ(TheWorld().GetCharNodeCount(), 0u);
    // The next use makes new layers.
    EXPECT_NE(TheWorld().GetCollisionLayer(), spCollision);
    EXPECT_NE(TheWorld().GetCharLayer(), nullptr);
}

// Build creates the ground light, hangs it under the object group and registers the settings
// object through which an ini file can switch it on. Shutdown drops the light and the node, but
// the settings object stays registered.
TEST_F(WorldTest, BuildRegistersTheSettingsObjectWithItsGroundLight) {
    std::string kError;
    // The marker files must be in place before Build is called.
    ASSERT_TRUE(WriteSampleMiscMarkers(m_kFolder.Path(), kError)) << kError;
    ASSERT_TRUE(TheWorld().Build(800.0f, 600.0f));
    CWorldConfig& kConfig = TheWorld().GetWorldConfig();
    EXPECT_EQ(PropertyRegistry::Get().FindObject("WorldSetting"), &kConfig);
    NiDirectionalLight* pkLight = kConfig.m_spGroundLight;
    ASSERT_NE(pkLight, nullptr);
    EXPECT_EQ(kConfig.m_spGroundNode, TheWorld().GetObjectGroup());
    EXPECT_EQ(pkLight->GetParent(), TheWorld().GetObjectGroup());
    // The light starts switched off; the ini file further down turns it on.
    EXPECT_FALSE(pkLight->GetSwitch());
    EXPECT_EQ(pkLight->GetAmbientColor().r, 0.75f);
    EXPECT_EQ(pkLight->GetDiffuseColor().g, 1.0f);
    EXPECT_EQ(pkLight->GetSpecularColor().b, 0.0f);
    // It points along (0.5, 0.7, -0.4) normalised; the other columns are at right angles.
    const NiMatrix3& kRotate = pkLight->GetRotate();
    // The length is the root of 0.25 + 0.49 + 0.16 = 0.9, about 0.949, so the direction is roughly
    // (0.527, 0.738, -0.422).
    NiPoint3 kDir(0.5f, 0.7f, -0.4f);
    kDir.Normalize();
    // A directional light shines along the first column of its rotation.
    const NiPoint3 kCol0 = kRotate.GetCol(0);
    const NiPoint3 kCol1 = kRotate.GetCol(1);
    EXPECT_NEAR(kCol0.x, kDir.x, 1e-6f);
    EXPECT_NEAR(kCol0.z, kDir.z, 1e-6f);
    EXPECT_NEAR(kCol0.Dot(kCol1), 0.0f, 1e-6f);
    EXPECT_NEAR(kCol1.z, 0.0f, 1e-6f); // the cross product with the z axis

    // The section carries the name the object was registered under, which ties the key to this
    // object.
    ASSERT_TRUE(m_kFolder.WriteFile("Map.conf", "[WorldSetting]\nGround_DL_Enable=TRUE\n"));
    EXPECT_TRUE(PropertyRegistry::Get().LoadFromIni(m_kFolder.PathOf("Map.conf").c_str()));
    // Read through the pointer taken before the load: the existing light is switched, not
    // replaced.
    EXPECT_TRUE(pkLight->GetSwitch());
    EXPECT_TRUE(kConfig.GetGroundLightEnable());

    // Releasing the map content lets go of the light and the node; a second start binds new
    // ones to the same registered object.
    NiRefPtr<NiDirectionalLight> spOld = pkLight;
    TheWorld().Shutdown();
    EXPECT_EQ(kConfig.m_spGroundLight, nullptr);
    EXPECT_EQ(kConfig.m_spGroundNode, nullptr);
    ASSERT_TRUE(TheWorld().Build(800.0f, 600.0f));
    EXPECT_NE(kConfig.m_spGroundLight, spOld);
    // The settings object keeps its address across a shutdown and a second Build, so kConfig stays
    // valid throughout.
    EXPECT_EQ(PropertyRegistry::Get().FindObject("WorldSetting"), &kConfig);
    // Lets go of what the second Build made before TearDown may shut the engine down. The picker
    // goes with it, which is why SetUp looks for one.
    TheWorld().Shutdown();
}
