/*
 * Turns a small grid description into terrain files on disk and gives each test a terrain ready to
 * load them. A test fills a Grid, adds layers, writes the blend images they name, and passes the
 * path returned by Write to the terrain's Load; the shapes can be listed once that has succeeded.
 * The image converter is shared by the whole suite, while the folder, the message box capture and
 * the terrain are new for each test.
 */
#pragma once

// What the terrain's and the ground decal's tests share: a grid description written through
// the terrain file writer into a temporary folder, the image converter for the blend images,
// and the shapes under a loaded terrain's root.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine-ext/KtRdTerrain.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/image/NiImageConverter.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "testkit/ImageFileWriter.h"
#include "testkit/MessageBoxCapture.h"
#include "testkit/TempFolder.h"
#include "testkit/TerrainFileWriter.h"

namespace terrain_test {

struct LayerText {
    float fStartX = 0, fStartY = 0, fWidth = 0, fHeight = 0;
    std::string kBlend = "blend0.tga";
};

// uiW and uiH count vertices, while uiQw and uiQh count the quads of one tile. The default 3 by 3
// vertices with 2 by 2 quads therefore make a single tile.
struct Grid {
    std::uint32_t uiW = 3, uiH = 3, uiQw = 2, uiQh = 2;
    std::string kVersion = "0.01";
    std::string kHeightFile = "map.HTD";
    std::string kVertexColors;
    float fQuad = 1.0f;
    std::vector<LayerText> kLayers;
};

// The count is passed apart from the values and is not checked against them here. The format
// serves any file of counted floats, not just heights.
inline std::string CountedFloats(std::uint32_t uiCount, const std::vector<float>& kValues) {
    return WriteTerrainHeights(uiCount, kValues);
}

// The writer's description of kGrid.
inline TerrainDescriptorText DescriptorOf(const Grid& kGrid) {
    TerrainDescriptorText kText;
    kText.version = kGrid.kVersion;
    kText.heightFile = kGrid.kHeightFile;
    kText.vertexColorFile = kGrid.kVertexColors;
    kText.width = kGrid.uiW;
    kText.height = kGrid.uiH;
    kText.quadsWide = kGrid.uiQw;
    kText.quadsHigh = kGrid.uiQh;
    kText.quadWidth = kText.quadHeight = kGrid.fQuad;
    for (const LayerText& kLayer : kGrid.kLayers) {
        TerrainLayerText kLayerText;
        kLayerText.blendFile = kLayer.kBlend;
        kLayerText.startX = kLayer.fStartX;
        kLayerText.startY = kLayer.fStartY;
        kLayerText.width = kLayer.fWidth;
        kLayerText.height = kLayer.fHeight;
        kText.layers.push_back(kLayerText);
    }
    return kText;
}

class TerrainFixture : public testing::Test {
protected:
    static void SetUpTestSuite() {
        NiInit();
        // The previous converter is held by a reference so that it outlives its replacement and
        // can be put back after the suite.
        ms_spPrevious = NiImageConverter::GetInstance();
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
    }
    static void TearDownTestSuite() {
        NiImageConverter::SetImageConverter(ms_spPrevious);
        // The static reference is dropped before the library shuts down; otherwise it would be
        // released only at program exit.
        ms_spPrevious = nullptr;
        NiShutdown();
    }
    void SetUp() override {
        ASSERT_TRUE(m_kFolder.IsValid());
        // The descriptor names its files without a folder, so the base folder, with its closing
        // slash, leads them into the temporary one.
        m_kTerrain.m_kPath.m_kBaseFolder = m_kFolder.Path() + "/";
    }

    // A square 24-bit blend image of one value everywhere.
    void WriteBlend(const std::string& kName, std::uint16_t usSide, std::uint8_t ucValue) {
        // A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(m_kFolder.WriteFile(kName, WriteTerrainFlatBlendImage(usSide, ucValue)));
    }

    static std::string Descriptor(const Grid& kGrid) {
        return WriteTerrainDescriptor(DescriptorOf(kGrid));
    }

    // Writes the descriptor and heights of kHeights, or 0 everywhere.
    std::string Write(const Grid& kGrid, std::vector<float> kHeights = {}) {
        // The product is widened first so that it is not computed in 32 bits.
        if (kHeights.empty()) {
            kHeights.assign(std::size_t(kGrid.uiW) * kGrid.uiH, 0.0f);
        }
        // A fatal assertion cannot be used in a function that returns a value, so a failed write
        // is recorded and the path is still returned.
        EXPECT_TRUE(m_kFolder.WriteFile(
            kGrid.kHeightFile,
            CountedFloats(static_cast<std::uint32_t>(kHeights.size()), kHeights)));
        EXPECT_TRUE(m_kFolder.WriteFile("map.ini", Descriptor(kGrid)));
        return m_kFolder.PathOf("map.ini");
    }

    static LayerText FullLayer(const Grid& kGrid, const char* pcBlend = "blend0.tga") {
        LayerText kLayer;
        // The extent is given in vertices, not quads: 9 for a grid of eight quads.
        kLayer.fWidth = float(kGrid.uiW);
        kLayer.fHeight = float(kGrid.uiH);
        kLayer.kBlend = pcBlend;
        return kLayer;
    }

    // Needs a loaded terrain, since it goes through the root node. The cast relies on every child
    // of the root being a triangle shape, and the pointers returned hold no references.
    std::vector<NiTriShape*> Shapes() const {
        std::vector<NiTriShape*> kShapes;
        for (std::uint32_t i = 0; i < m_kTerrain.m_spRootNode->GetChildCount(); i++) {
            kShapes.push_back(static_cast<NiTriShape*>(m_kTerrain.m_spRootNode->GetAt(i)));
        }
        return kShapes;
    }

    static inline NiRefPtr<NiImageConverter> ms_spPrevious;
    // Members are destroyed in reverse order, so the terrain goes first, while the capture and the
    // folder still exist.
    TempFolder m_kFolder;
    MessageBoxCapture m_kBoxes;
    KtRdTerrain m_kTerrain;
};

} // namespace terrain_test
