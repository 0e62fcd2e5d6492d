// The terrain: descriptors accepted and refused, heights with their offsets, layers hiding
// what later layers cover, the shapes of tiles and layers, and the ground height query.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine-ext/AseHeightReader.h"
#include "engine-ext/KtRdTerrain.h"
#include "engine-ext/tests/AseTestTexts.h"
#include "engine-ext/tests/TerrainTestFixture.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"

namespace {

using namespace terrain_test;

// gtest builds a new fixture object for each TEST_F, so state held in that object does not pass
// from one test to the next. Tests that loop over cases make a local KtRdTerrain instead, so that
// one case's load cannot affect the next.
class KtRdTerrainTest : public TerrainFixture {};

TEST_F(KtRdTerrainTest, DescriptorsRefused) {
    struct Case {
        const char* pcName;
        Grid kGrid;
    };
    // A case starts from the default grid, 3 x 3 samples in tiles of 2 x 2 quads, and changes only
    // what its name says, so a refusal can be put down to that change. The first seven are filled
    // by index; the last two are appended, which is why they go through back().
    std::vector<Case> kCases(7);
    kCases[0] = {"trailing zero in the version", {}};
    // As a number 0.010 equals 0.01, the version that loads, so the refusal shows that the version
    // is compared as text.
    kCases[0].kGrid.kVersion = "0.010";
    kCases[1] = {"width below 2", {}};
    kCases[1].kGrid.uiW = 1;
    kCases[2] = {"QuadsWide 0", {}};
    kCases[2].kGrid.uiQw = 0;
    kCases[3] = {"QuadsHigh 0", {}};
    kCases[3].kGrid.uiQh = 0;
    kCases[4] = {"no sample spacing", {}};
    kCases[4].kGrid.fQuad = 0.0f;
    kCases[5] = {"tile over 65,536 samples", {}};
    // A tile of 256 x 256 quads has 257 x 257 = 66,049 samples, just over the limit. The grid is
    // made 300 wide and high so that such a tile fits in it and the tile size is the only thing
    // wrong.
    kCases[5].kGrid.uiW = 300;
    kCases[5].kGrid.uiH = 300;
    kCases[5].kGrid.uiQw = 256;
    kCases[5].kGrid.uiQh = 256;
    kCases[6] = {"other extension", {}};
    kCases[6].kGrid.kHeightFile = "map.htd";
    kCases.push_back({"height below 2", {}});
    kCases.back().kGrid.uiH = 1;
    kCases.push_back({"negative sample spacing", {}});
    kCases.back().kGrid.fQuad = -1.0f;
    for (const Case& kCase : kCases) {
        KtRdTerrain kTerrain;
        // A local terrain has to be given the folder of the test files itself; the files named in
        // the descriptor are looked up there.
        kTerrain.m_kPath.m_kBaseFolder = m_kFolder.Path() + "/";
        EXPECT_FALSE(kTerrain.Load(Write(kCase.kGrid).c_str())) << kCase.pcName;
    }
    EXPECT_FALSE(m_kTerrain.Load(m_kFolder.PathOf("missing.ini").c_str()));
    // Neither a refused descriptor nor a missing one shows a message box: the return value is the
    // only sign of failure. A missing height file differs, see MissingHtdShowsItsPath.
    EXPECT_TRUE(m_kBoxes.Calls().empty());
}

TEST_F(KtRdTerrainTest, HtdCountMustBeTheGridSize) {
    Grid kGrid;
    // Ten heights for nine samples: a surplus is refused, not cut off, and without a message box.
    // Heights from an ASE file are treated more loosely, see the two AseHeights tests.
    const std::string kPath = Write(kGrid, std::vector<float>(10, 1.0f)); // W x H + 1
    EXPECT_FALSE(m_kTerrain.LoadData(kPath.c_str()));
    EXPECT_TRUE(m_kBoxes.Calls().empty());
}

TEST_F(KtRdTerrainTest, MissingHtdShowsItsPath) {
    Grid kGrid;
    // Only the descriptor is written here, without the helper Write, so that opening map.HTD
    // fails.
    ASSERT_TRUE(m_kFolder.WriteFile("map.ini", Descriptor(kGrid)));
    EXPECT_FALSE(m_kTerrain.LoadData(m_kFolder.PathOf("map.ini").c_str()));
    ASSERT_EQ(m_kBoxes.Calls().size(), 1u);
    EXPECT_EQ(m_kBoxes.Calls()[0].Caption, "FileOpenError");
    EXPECT_EQ(m_kBoxes.Calls()[0].Text, m_kFolder.Path() + "/map.HTD");
}

TEST_F(KtRdTerrainTest, TileCounts) {
    struct Case {
        std::uint32_t uiW, uiH, uiQw, uiQh, uiTilesX, uiTilesY;
    };
    // Only whole tiles count. In the second case 5 samples make 4 quads across; at 3 quads per
    // tile that is 1 tile, and the last quad column belongs to none. In the third, 8 / 4 = 2 and 4
    // / 2 = 2 give four tiles.
    const Case kCases[] = {{3, 3, 2, 2, 1, 1}, {5, 3, 3, 2, 1, 1}, {9, 5, 4, 2, 2, 2}};
    for (const Case& kCase : kCases) {
        Grid kGrid;
        kGrid.uiW = kCase.uiW;
        kGrid.uiH = kCase.uiH;
        kGrid.uiQw = kCase.uiQw;
        kGrid.uiQh = kCase.uiQh;
        KtRdTerrain kTerrain;
        kTerrain.m_kPath.m_kBaseFolder = m_kFolder.Path() + "/";
        ASSERT_TRUE(kTerrain.Load(Write(kGrid).c_str()));
        EXPECT_EQ(kTerrain.m_uiTilesX, kCase.uiTilesX);
        EXPECT_EQ(kTerrain.m_uiTilesY, kCase.uiTilesY);
        EXPECT_EQ(kTerrain.m_uiTileCount, kCase.uiTilesX * kCase.uiTilesY);
        EXPECT_EQ(kTerrain.m_uiLastColumn, kCase.uiW - 1);
        // Tiles are stored row by row, so tile (1, 1) has index 1 * 2 + 1 = 3.
        if (kCase.uiW == 9) {
            // Tile (1, 1) starts at column 4 and row 2.
            EXPECT_EQ(kTerrain.m_pkTiles[3].m_uiStartX, 4u);
            EXPECT_EQ(kTerrain.m_pkTiles[3].m_uiStartY, 2u);
        }
    }
}

// The offsets are read from map.HTDG, next to map.HTD. They are kept whole in m_pfHeightOffsets,
// but added to m_pfHeights only at samples that a shape uses, while m_pfBaseHeights keeps the
// heights as read. This needs Load rather than LoadData, because the shapes decide which samples
// are used.
TEST_F(KtRdTerrainTest, OffsetsFromTheGFileOnlyOnUsedSamples) {
    Grid kGrid;
    kGrid.uiW = 5;
    kGrid.uiQw = 2;
    kGrid.kLayers = {FullLayer(kGrid)};
    kGrid.kLayers[0].fWidth = 3; // columns 0 to 2 only
    WriteBlend("blend0.tga", 4, 255);
    ASSERT_TRUE(m_kFolder.WriteFile("map.HTDG", CountedFloats(15, std::vector<float>(15, 2.0f))));
    ASSERT_TRUE(m_kTerrain.Load(Write(kGrid, std::vector<float>(15, 1.0f)).c_str()));
    // Index 7 is row 1, column 2 of the 5-wide grid, the last column the layer covers.
    EXPECT_FLOAT_EQ(m_kTerrain.m_pfHeightOffsets[7], 2.0f);
    EXPECT_FLOAT_EQ(m_kTerrain.m_pfHeights[0], 3.0f); // column 0: in the shape
    EXPECT_FLOAT_EQ(m_kTerrain.m_pfHeights[4], 1.0f); // column 4: no shape uses it
    EXPECT_FLOAT_EQ(m_kTerrain.m_pfBaseHeights[0], 1.0f);
}

TEST_F(KtRdTerrainTest, LaterOpaqueLayerHidesTheFirst) {
    struct Case {
        const char* pcName;
        int iLayers;
        float fExpected;
    };
    // The first image holds only 0, yet with one layer its weights are expected to be 255: the
    // bottom layer counts as fully opaque until something covers it. A second layer of 255 over
    // the whole grid then brings all 64 weights down to 0.
    const Case kCases[] = {{"one layer hides nothing", 1, 255.0f},
                           {"a second layer of 255 zeroes the first", 2, 0.0f}};
    for (const Case& kCase : kCases) {
        Grid kGrid;
        kGrid.uiW = kGrid.uiH = 9;
        for (int i = 0; i < kCase.iLayers; i++) {
            kGrid.kLayers.push_back(FullLayer(kGrid, i == 0 ? "blend0.tga" : "blend1.tga"));
        }
        WriteBlend("blend0.tga", 8, 0);
        WriteBlend("blend1.tga", 8, 255);
        KtRdTerrain kTerrain;
        kTerrain.m_kPath.m_kBaseFolder = m_kFolder.Path() + "/";
        // LoadData is enough here: the hiding is worked out on the weights while the data is read,
        // before any shapes are built.
        ASSERT_TRUE(kTerrain.LoadData(Write(kGrid).c_str())) << kCase.pcName;
        const CKtTerrainLayer& kFirst = kTerrain.m_kLayers[0];
        // The loop below reads 64 weights, so the map must be known to be 8 wide first.
        ASSERT_EQ(kFirst.m_uiBlendWidth, 8u);
        for (std::uint32_t t = 0; t < 64; t++) {
            ASSERT_EQ(kFirst.m_pfBlendWeights[t], kCase.fExpected) << kCase.pcName << " " << t;
        }
    }
}

TEST_F(KtRdTerrainTest, LaterLayerWeightsFlipRows) {
    Grid kGrid;
    kGrid.kLayers = {FullLayer(kGrid), FullLayer(kGrid, "blend1.tga")};
    kGrid.kLayers[0].fStartX = 100; // out of the second layer's way
    WriteBlend("blend0.tga", 2, 0);
    // The image is one texel wide and two high, with a different grey in each row. Equal colour
    // bytes make the result independent of which channel is taken as the weight, so only the row
    // order is tested.
    TgaWriteOptions kOptions;
    kOptions.width = 1;
    kOptions.height = 2;
    kOptions.pixels = {10, 10, 10, 20, 20, 20}; // top row first
    ASSERT_TRUE(m_kFolder.WriteFile("blend1.tga", WriteTga(kOptions)));
    ASSERT_TRUE(m_kTerrain.LoadData(Write(kGrid).c_str()));
    const CKtTerrainLayer& kSecond = m_kTerrain.m_kLayers[1];
    ASSERT_EQ(kSecond.m_uiBlendHeight, 2u);
    // Weight row 0 is the bottom row of the image, so the 20 stored last comes first.
    EXPECT_EQ(kSecond.m_pfBlendWeights[0], 20.0f);
    EXPECT_EQ(kSecond.m_pfBlendWeights[1], 10.0f);
}

TEST_F(KtRdTerrainTest, UnreadableBlendImagesMakeNoShapes) {
    Grid kGrid;
    kGrid.kLayers = {FullLayer(kGrid, "none.tga"), FullLayer(kGrid, "none2.tga")};
    ASSERT_TRUE(m_kTerrain.Load(Write(kGrid).c_str()));
    EXPECT_EQ(m_kTerrain.m_spRootNode->GetChildCount(), 0u);
    // Two images are missing but only one box appears, and Load still succeeds: a layer without
    // its image is left out and does not stop the terrain from loading.
    ASSERT_EQ(m_kBoxes.Calls().size(), 1u);
    EXPECT_EQ(m_kBoxes.Calls()[0].Caption, "LayerImageNotFound");
}

TEST_F(KtRdTerrainTest, TwoByTwoTileMesh) {
    Grid kGrid;
    kGrid.kLayers = {FullLayer(kGrid)};
    WriteBlend("blend0.tga", 4, 0);
    ASSERT_TRUE(m_kTerrain.Load(Write(kGrid).c_str()));
    std::vector<NiTriShape*> kShapes = Shapes();
    ASSERT_EQ(kShapes.size(), 1u);
    NiTriShape* pkShape = kShapes[0];
    EXPECT_STREQ(pkShape->GetName(), "KtTerrain");
    NiTriShapeData* pkData = static_cast<NiTriShapeData*>(pkShape->GetModelData());
    // The 3 x 3 samples are shared between quads, giving 9 vertices; the 4 quads give 2 triangles
    // each.
    EXPECT_EQ(pkData->GetVertexCount(), 9u);
    ASSERT_EQ(pkData->GetTriangleCount(), 8u);
    const std::uint16_t* pus = pkData->GetTriList();
    const NiPoint3* pk = pkData->GetVertices();
    // Turns entry n of the triangle list into a position, so the checks do not depend on the order
    // in which vertices are stored. A quad takes six entries: quad (0, 0) has 0 to 5 and quad (1,
    // 0) has 6 to 11. Corners 0 to 3 are (0, 0), (1, 0), (0, 1) and (1, 1) within the quad, and
    // the diagonal changes direction from one quad to its neighbour.
    const auto At = [&](int n) { return std::make_pair(pk[pus[n]].x, pk[pus[n]].y); };
    // Quad (0, 0): triangles (0, 1, 2) and (2, 1, 3), along (1, 0) to (0, 1).
    EXPECT_EQ(At(1), std::make_pair(1.0f, 0.0f));
    EXPECT_EQ(At(2), std::make_pair(0.0f, 1.0f));
    // Quad (1, 0): (0, 1, 3) and (0, 3, 2), along (1, 0) to (2, 1).
    EXPECT_EQ(At(6), std::make_pair(1.0f, 0.0f));
    EXPECT_EQ(At(8), std::make_pair(2.0f, 1.0f));
}

TEST_F(KtRdTerrainTest, WeightsAtMostOneMakeNoShape) {
    Grid kGrid;
    kGrid.kLayers = {FullLayer(kGrid, "blend0.tga"), FullLayer(kGrid, "blend1.tga")};
    // Start column 100 lies outside the 3-wide grid, so the first layer makes no shape and only
    // the second is tested.
    kGrid.kLayers[0].fStartX = 100;
    WriteBlend("blend0.tga", 4, 0);
    WriteBlend("blend1.tga", 4, 1);
    ASSERT_TRUE(m_kTerrain.Load(Write(kGrid).c_str()));
    EXPECT_EQ(m_kTerrain.m_spRootNode->GetChildCount(), 0u);
    // The block is still made for layer 1, since the layer overlaps the tile, but it holds no
    // geometry. A weight must be above 1 to count as visible; exactly 1 is not enough. Code that
    // walks m_kBlocks must therefore expect a null m_pkGeometry.
    ASSERT_EQ(m_kTerrain.m_pkTiles[0].m_kBlocks.count(1), 1u);
    EXPECT_EQ(m_kTerrain.m_pkTiles[0].m_kBlocks.at(1)->m_pkGeometry, nullptr);
}

TEST_F(KtRdTerrainTest, LayerFromRowFortyStartsAtTileRowOne) {
    Grid kGrid;
    kGrid.uiW = 3;
    // 97 rows make 96 quads, or 3 tiles of 32. The grid is one tile wide, so the tile index equals
    // the tile row. The layer starts at row 40, and 40 / 32 = 1, so tile 0 must not list it while
    // tile 1 must.
    kGrid.uiH = 97;
    kGrid.uiQh = 32;
    kGrid.kLayers = {FullLayer(kGrid)};
    kGrid.kLayers[0].fStartY = 40;
    kGrid.kLayers[0].fHeight = 20;
    WriteBlend("blend0.tga", 4, 0);
    ASSERT_TRUE(m_kTerrain.Load(Write(kGrid).c_str()));
    ASSERT_EQ(m_kTerrain.m_uiTilesY, 3u);
    EXPECT_TRUE(m_kTerrain.m_pkTiles[0].m_kLayerIndices.empty());
    EXPECT_EQ(m_kTerrain.m_pkTiles[1].m_kLayerIndices.count(0), 1u);
}

TEST_F(KtRdTerrainTest, HeightQuery) {
    Grid kGrid;
    kGrid.fQuad = 2.0f;
    kGrid.kLayers = {FullLayer(kGrid)};
    WriteBlend("blend0.tga", 4, 0);
    ASSERT_TRUE(m_kTerrain.Load(Write(kGrid, std::vector<float>(9, 5.0f)).c_str()));
    struct Case {
        float fX, fY;
        bool bHit;
    };
    // With a spacing of 2 the grid runs from 0 to 4. The far edge is outside: 4 / 2 = 2 is past
    // the last quad, 1. On the near side -1.5 / 2 = -0.75 still falls in quad column 0, as when
    // cutting toward zero, and -2 / 2 = -1 is the first miss.
    const Case kCases[] = {{0.5f, 0.5f, true},  {3.9f, 3.9f, true},  {1.0f, 3.0f, true},
                           {-1.5f, 1.0f, true}, {4.0f, 1.0f, false}, {1.0f, 4.0f, false},
                           {-2.0f, 1.0f, false}};
    for (const Case& kCase : kCases) {
        NiPoint3 kPoint, kNormal;
        ASSERT_EQ(m_kTerrain.GetGroundPoint(kCase.fX, kCase.fY, kPoint, &kNormal), kCase.bHit)
            << kCase.fX << " " << kCase.fY;
        if (kCase.bHit) {
            EXPECT_FLOAT_EQ(kPoint.z, 5.0f);
            // The normal is not of unit length: it is the cross product of the quad's edges, (2,
            // 0, 0) x (0, 2, 0) = (0, 0, 4). A caller that needs a unit normal has to normalise
            // it.
            EXPECT_EQ(kNormal, NiPoint3(0.0f, 0.0f, 4.0f));
        }
    }
    // Corner 3 of quad (0, 0) raised to 3: (0.75, 0.75) of the quad is in the upper triangle.
    m_kTerrain.m_pfHeights = std::make_unique<float[]>(9);
    m_kTerrain.m_pfHeights[4] = 3.0f;
    float fHeight = 0.0f;
    ASSERT_TRUE(m_kTerrain.GetHeight(1.5f, 1.5f, fHeight, nullptr));
    // In the upper triangle the height rises from 0 on the diagonal to 3 at the corner: 3 * (0.75
    // + 0.75 - 1) = 1.5. The lower triangle is flat and would give 0. The null pointer shows that
    // the normal may be left out.
    EXPECT_FLOAT_EQ(fHeight, 1.5f);
}

TEST_F(KtRdTerrainTest, AseHeightsCopyAtMostTheGrid) {
    Grid kGrid;
    kGrid.uiW = kGrid.uiH = 2;
    kGrid.uiQw = kGrid.uiQh = 1;
    kGrid.kHeightFile = "map.ASE";
    ASSERT_TRUE(m_kFolder.WriteFile("map.ini", Descriptor(kGrid)));
    ASSERT_TRUE(m_kFolder.WriteFile("map.ASE", ase_test::kGrid3x3));
    ASSERT_TRUE(m_kTerrain.LoadData(m_kFolder.PathOf("map.ini").c_str()));
    AseHeightReader kReader;
    ASSERT_TRUE(kReader.Load(m_kFolder.PathOf("map.ASE").c_str()));
    // The file has 9 heights and the grid 4 samples. The first 4 are copied in the reader's own
    // order with no regard to rows: grid sample 2, at row 1, gets the reader's height 2.
    for (std::size_t i = 0; i < 4; i++) {
        EXPECT_EQ(m_kTerrain.m_pfBaseHeights[i], kReader.m_pfHeights[i]) << i;
    }
}

TEST_F(KtRdTerrainTest, KeysWithoutValueAndEarlyLayerKeysIgnored) {
    Grid kGrid;
    ASSERT_TRUE(m_kFolder.WriteFile("map.HTD", CountedFloats(9, std::vector<float>(9, 0.0f))));
    // The Width line comes before any layer has begun, so it has no layer to apply to and must not
    // create one. The QuadsWide line at the end has no value and must not overwrite the 2 read
    // earlier.
    ASSERT_TRUE(
        m_kFolder.WriteFile("map.ini", "#Width : 7\n" + Descriptor(kGrid) + "#QuadsWide\n"));
    ASSERT_TRUE(m_kTerrain.LoadData(m_kFolder.PathOf("map.ini").c_str()));
    EXPECT_EQ(m_kTerrain.m_uiQuadsWide, 2u);
    EXPECT_TRUE(m_kTerrain.m_kLayers.empty());
}

TEST_F(KtRdTerrainTest, VersionAsTheVeryLastWordLoads) {
    Grid kGrid;
    Write(kGrid);
    // This replaces the descriptor that Write made but keeps its height file. No newline follows
    // the version, so the word is ended by the end of the file and must still be read in full.
    ASSERT_TRUE(m_kFolder.WriteFile("map.ini", Descriptor(kGrid) + "#FILE_VER : 0.01"));
    EXPECT_TRUE(m_kTerrain.LoadData(m_kFolder.PathOf("map.ini").c_str()));
}

TEST_F(KtRdTerrainTest, AseHeightsShorterThanTheGridLeaveZeros) {
    Grid kGrid;
    kGrid.uiW = kGrid.uiH = 4;
    kGrid.uiQw = kGrid.uiQh = 3;
    kGrid.kHeightFile = "map.ASE";
    ASSERT_TRUE(m_kFolder.WriteFile("map.ini", Descriptor(kGrid)));
    ASSERT_TRUE(m_kFolder.WriteFile("map.ASE", ase_test::kGrid3x3));
    ASSERT_TRUE(m_kTerrain.LoadData(m_kFolder.PathOf("map.ini").c_str()));
    AseHeightReader kReader;
    ASSERT_TRUE(kReader.Load(m_kFolder.PathOf("map.ASE").c_str()));
    ASSERT_EQ(kReader.m_uiCount, 9u);
    // 9 heights for 16 samples: the first 9 are copied and the other 7 stay 0. Too few heights are
    // no error here, unlike an HTD file with the wrong count.
    for (std::size_t i = 0; i < 16; i++) {
        EXPECT_EQ(m_kTerrain.m_pfBaseHeights[i], i < 9 ? kReader.m_pfHeights[i] : 0.0f) << i;
    }
}

TEST_F(KtRdTerrainTest, BlendImageNotOf24BitsMakesNoShapes) {
    Grid kGrid;
    kGrid.kLayers = {FullLayer(kGrid), FullLayer(kGrid, "blend1.tga")};
    kGrid.kLayers[0].fStartX = 100; // no shape of its own
    WriteBlend("blend0.tga", 2, 0);
    TgaWriteOptions kOptions;
    kOptions.width = kOptions.height = 2;
    kOptions.depth = 32;
    kOptions.descriptor = 0x28;
    // 2 x 2 texels of 4 bytes each, all 255.
    kOptions.pixels.assign(16, 255);
    ASSERT_TRUE(m_kFolder.WriteFile("blend1.tga", WriteTga(kOptions)));
    ASSERT_TRUE(m_kTerrain.Load(Write(kGrid).c_str()));
    // The image can be opened but is not taken as a blend map, so the weights stay null. Unlike a
    // missing image, this shows no message box, and Load still returns true.
    EXPECT_EQ(m_kTerrain.m_kLayers[1].m_pfBlendWeights, nullptr);
    EXPECT_EQ(m_kTerrain.m_spRootNode->GetChildCount(), 0u);
    EXPECT_TRUE(m_kBoxes.Calls().empty());
}

// The vertex-colour image: column c and image row H - 1 - r colour sample (c, r); an image of
// another size than the grid is not used.
TEST_F(KtRdTerrainTest, VertexColoursFromTheFlippedImageRow) {
    struct Case {
        const char* pcName;
        std::uint16_t usSide;
        bool bColoured;
    };
    const Case kCases[] = {{"W x H texels", 3, true}, {"another size", 4, false}};
    for (const Case& kCase : kCases) {
        Grid kGrid;
        kGrid.kVertexColors = "colors.tga";
        kGrid.kLayers = {FullLayer(kGrid)};
        WriteBlend("blend0.tga", 4, 0);
        TgaWriteOptions kOptions;
        kOptions.width = kOptions.height = kCase.usSide;
        for (std::uint32_t y = 0; y < kCase.usSide; y++) {
            for (std::uint32_t x = 0; x < kCase.usSide; x++) {
                // Stored blue, green, red.
                kOptions.pixels.push_back(200);
                kOptions.pixels.push_back(static_cast<std::uint8_t>(100 + y));
                // Red depends on both column and row, green on the row alone and blue on neither,
                // so a swapped channel, a swapped axis or an unflipped row would change the
                // result. The largest value, 10 * 3 + 50 * 3 = 180, fits in a byte.
                kOptions.pixels.push_back(static_cast<std::uint8_t>(10 * x + 50 * y));
            }
        }
        ASSERT_TRUE(m_kFolder.WriteFile("colors.tga", WriteTga(kOptions)));
        KtRdTerrain kTerrain;
        kTerrain.m_kPath.m_kBaseFolder = m_kFolder.Path() + "/";
        ASSERT_TRUE(kTerrain.Load(Write(kGrid).c_str())) << kCase.pcName;
        ASSERT_EQ(kTerrain.m_spRootNode->GetChildCount(), 1u);
        auto* pkData = static_cast<NiTriShapeData*>(
            static_cast<NiTriShape*>(kTerrain.m_spRootNode->GetAt(0))->GetModelData());
        ASSERT_EQ(pkData->GetVertexCount(), 9u);
        for (std::uint16_t k = 0; k < 9; k++) {
            const NiPoint3& kP = pkData->GetVertices()[k];
            const int c = static_cast<int>(kP.x);
            // With a spacing of 1 a vertex position is its sample. Vertex (1, 0) reads image row
            // 2, so red is 10 + 100 = 110, green 102 and blue 200, each divided by 255. When the
            // image has the wrong size the vertices are plain white.
            const int y = 2 - static_cast<int>(kP.y);
            const NiColorRGBA kExpected =
                kCase.bColoured ? NiColorRGBA(float(10 * c + 50 * y) / 255.0f,
                                              float(100 + y) / 255.0f, 200.0f / 255.0f, 1.0f)
                                : NiColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
            EXPECT_EQ(pkData->GetColors()[k], kExpected) << kCase.pcName << " " << k;
        }
    }
}

// Set 0 repeats the colour texture every "UVScaleDiffuse" samples, set 1 spans the layer's
// blend texture; both shader maps read set 1; the root blends without sorting.
TEST_F(KtRdTerrainTest, TextureSetsShaderMapsAndRootAlpha) {
    Grid kGrid;
    kGrid.uiW = kGrid.uiH = 5;
    kGrid.uiQw = kGrid.uiQh = 4;
    LayerText kLayer = FullLayer(kGrid);
    kLayer.fStartX = kLayer.fStartY = 1.0f;
    // Four samples span three intervals, hence 1 / 3 rather than 1 / 4.
    kLayer.fWidth = kLayer.fHeight = 4.0f; // s = 1 / 3
    kGrid.kLayers = {kLayer};
    WriteBlend("blend0.tga", 4, 0);
    ASSERT_TRUE(m_kTerrain.Load(Write(kGrid).c_str()));

    auto* pkAlpha =
        static_cast<NiAlphaProperty*>(m_kTerrain.m_spRootNode->GetProperty(NiProperty::ALPHA));
    ASSERT_NE(pkAlpha, nullptr);
    EXPECT_EQ(pkAlpha->GetFlags(), 0x20ED);

    std::vector<NiTriShape*> kShapes = Shapes();
    ASSERT_EQ(kShapes.size(), 1u);
    const NiTriShapeData* pkData = static_cast<NiTriShapeData*>(kShapes[0]->GetModelData());
    ASSERT_EQ(pkData->GetTextureSets(), 2u);
    ASSERT_EQ(pkData->GetVertexCount(), 16u); // columns and rows 1 to 4
    for (std::uint16_t k = 0; k < pkData->GetVertexCount(); k++) {
        const float c = pkData->GetVertices()[k].x;
        const float r = pkData->GetVertices()[k].y;
        // Set 0 counts from the edge of the grid, not of the layer: the layer's first column, 1,
        // gets 1 / 4. Set 1 counts from the layer's own edge, so column 1 gets 0 and column 4 gets
        // 1.
        EXPECT_FLOAT_EQ(pkData->GetTextureSet(0)[k].x, c / 4.0f);
        EXPECT_FLOAT_EQ(pkData->GetTextureSet(0)[k].y, r / 4.0f);
        EXPECT_FLOAT_EQ(pkData->GetTextureSet(1)[k].x, (c - 1.0f) / 3.0f);
        EXPECT_FLOAT_EQ(pkData->GetTextureSet(1)[k].y, (r - 1.0f) / 3.0f);
    }

    auto* pkTexturing =
        static_cast<NiTexturingProperty*>(kShapes[0]->GetProperty(NiProperty::TEXTURING));
    ASSERT_NE(pkTexturing, nullptr);
    ASSERT_EQ(pkTexturing->GetShaderMapCount(), 2u);
    const NiTexture* apkTextures[2] = {m_kTerrain.m_kLayers[0].m_spDiffuseTexture,
                                       m_kTerrain.m_kLayers[0].m_spBlendTexture};
    // Without this check a null blend texture would match a null shader map texture in the loop
    // below.
    EXPECT_NE(apkTextures[1], nullptr);
    for (std::uint32_t i = 0; i < 2; i++) {
        const NiTexturingProperty::ShaderMap* pkMap = pkTexturing->GetShaderMapAt(i);
        ASSERT_NE(pkMap, nullptr) << i;
        EXPECT_EQ(pkMap->GetTexture(), apkTextures[i]) << i;
        EXPECT_EQ(pkMap->GetTextureIndex(), 1u) << i;
        EXPECT_EQ(pkMap->GetClampMode(), NiTexturingProperty::WRAP_S_WRAP_T) << i;
        EXPECT_EQ(pkMap->GetFilterMode(), NiTexturingProperty::FILTER_BILERP) << i;
        EXPECT_EQ(pkMap->GetID(), i);
    }
    // The base map exists but carries no texture; the textures are reached through the shader maps
    // alone.
    ASSERT_NE(pkTexturing->GetBaseMap(), nullptr);
    EXPECT_EQ(pkTexturing->GetBaseMap()->GetTexture(), nullptr);
    EXPECT_EQ(pkTexturing->GetBaseMap()->GetFilterMode(),
              NiTexturingProperty::FILTER_BILERP_MIPNEAREST);
}

// Ranges in blend-texture units wrap round the map; one many times the map's size counts each
// texel as often as it passes it.
TEST(CKtTerrainLayerTest, CountTexelsAboveWrapsRoundTheMap) {
    CKtTerrainLayer kLayer;
    kLayer.m_uiBlendWidth = 2;
    kLayer.m_uiBlendHeight = 2;
    kLayer.m_pfBlendWeights = std::make_unique<float[]>(4);
    // Compared with a threshold of 1 only 255 and 2 count, since a weight equal to the threshold
    // is not above it. One full pass over the map therefore counts 2.
    const float afWeights[4] = {255.0f, 0.0f, 1.0f, 2.0f}; // row 0, then row 1
    std::copy(afWeights, afWeights + 4, kLayer.m_pfBlendWeights.get());
    // Brute force over every pass.
    const auto Expected = [&](float l, float t, float r, float b, float fThreshold) {
        std::uint64_t ul = 0;
        for (auto y = static_cast<std::int64_t>(2 * t); y < static_cast<std::int64_t>(2 * b); y++) {
            for (auto x = static_cast<std::int64_t>(2 * l); x < static_cast<std::int64_t>(2 * r);
                 x++) {
                // In C++ the remainder of a negative number is negative or 0, so 2 is added before
                // the second remainder: x = -3 gives -1, then 1.
                ul += afWeights[((y % 2 + 2) % 2) * 2 + (x % 2 + 2) % 2] > fThreshold;
            }
        }
        return ul;
    };
    struct Case {
        float l, t, r, b;
    };
    // The cases include ranges across the map's edge, negative starts, several passes, and empty
    // or reversed ranges, which count 0. For {0, 0, 1.5, 0.5} the columns are 0, 1 and 2 of row 0;
    // column 2 wraps to column 0, so the count is 2.
    const Case kCases[] = {{0, 0, 0.5f, 0.5f},    {0, 0, 1, 1},          {0, 0, 1.5f, 0.5f},
                           {-1.5f, -0.5f, 2, 2},  {0.5f, 0.5f, 0.5f, 1}, {3, 3, 9, 4},
                           {-7.25f, 0, 4.75f, 1}, {1, 1, 0, 0}};
    for (const Case& k : kCases) {
        EXPECT_EQ(kLayer.CountTexelsAbove(k.l, k.t, k.r, k.b, 1.0f),
                  Expected(k.l, k.t, k.r, k.b, 1.0f))
            << k.l << " " << k.t << " " << k.r << " " << k.b;
    }
    // A million passes over row 0 meet the 255 once each.
    EXPECT_EQ(kLayer.CountTexelsAbove(0.0f, 0.0f, 1e6f, 0.5f, 1.0f), 1000000u);
    // A count too large for 32 bits stops at the highest value instead of wrapping. The expected
    // value is written out because 1e30 does not fit the 64-bit integers of the brute-force count.
    EXPECT_EQ(kLayer.CountTexelsAbove(0.0f, 0.0f, 1e30f, 1e30f, 1.0f), 0xFFFFFFFFu);
}

// A shape counts its vertices and triangles in 16 bits: a block of more than 65,535 triangles
// (here a tile of 182 x 182 quads, 66,248 triangles) makes no shape, one just below it does.
TEST_F(KtRdTerrainTest, BlocksOverSixteenBitCountsMakeNoShape) {
    struct Case {
        std::uint32_t uiQuads;
        bool bShape;
    };
    // 181 x 181 x 2 = 65,522 triangles still fit. At 182 the vertices, 183 x 183 = 33,489, are
    // well within 16 bits, so it is the triangle count that rules the shape out. Load succeeds in
    // both cases, and the block remains with null geometry.
    const Case kCases[] = {{181, true}, {182, false}};
    WriteBlend("blend0.tga", 256, 0);
    for (const Case& kCase : kCases) {
        Grid kGrid;
        kGrid.uiW = kGrid.uiH = kCase.uiQuads + 1;
        kGrid.uiQw = kGrid.uiQh = kCase.uiQuads;
        kGrid.kLayers = {FullLayer(kGrid)};
        KtRdTerrain kTerrain;
        kTerrain.m_kPath.m_kBaseFolder = m_kFolder.Path() + "/";
        ASSERT_TRUE(kTerrain.Load(Write(kGrid).c_str())) << kCase.uiQuads;
        EXPECT_EQ(kTerrain.m_spRootNode->GetChildCount(), kCase.bShape ? 1u : 0u) << kCase.uiQuads;
        EXPECT_EQ(kTerrain.m_pkTiles[0].m_kBlocks.at(0)->m_pkGeometry != nullptr, kCase.bShape);
    }
}

} // namespace
