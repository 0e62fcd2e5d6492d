#pragma once
// The height-field ground of a map: a grid of height samples read from ".HTD" (with its "G"
// offsets) or ".ASE", covered by blended texture layers. Loading cuts the grid into tiles and
// makes one "KtTerrain" shape per tile and layer holding only the quads where the layer shows;
// the ground height under a point is answered on exactly those triangles.
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine-ext/ResourcePath.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiNode.h"

class NiTriShape;

// One blended texture layer of the terrain, from a "Layer" key of the descriptor.
class CKtTerrainLayer {
public:
    // CountTexelsAbove
    //   The blend texels whose weight exceeds fThreshold in the range given in blend-texture
    //   units (0 to 1 across the map), columns and rows wrapping round the map; 0 without a
    //   blend map.
    std::uint32_t CountTexelsAbove(float fLeft, float fTop, float fRight, float fBottom,
                                   float fThreshold) const;

    std::string m_kDiffuseFileName;
    std::string m_kBlendFileName;
    float m_fTexelStepX = 0.0f; // samples covered by one blend texel in x
    float m_fTexelStepY = 0.0f;
    float m_fStartX = 0.0f; // first sample column covered
    float m_fStartY = 0.0f;
    float m_fWidth = 0.0f; // sample columns covered
    float m_fHeight = 0.0f;
    NiRefPtr<NiSourceTexture> m_spDiffuseTexture;
    float m_fUVScaleDiffuse = 1.0f;            // samples per colour-texture repeat
    float m_fUVScaleBlend = 1.0f;              // blend coordinate at the layer's far edge
    std::unique_ptr<float[]> m_pfBlendWeights; // 0 to 255, row-major; null without a blend map
    NiRefPtr<NiSourceTexture> m_spBlendTexture;
    std::uint32_t m_uiBlendWidth = 0;
    std::uint32_t m_uiBlendHeight = 0;
};

// One tile of the sample grid with the layers that touch it.
class CKtTerrainTile;

class KtRdTerrain {
public:
    // One tile's part of one layer: its rectangle of samples (bounds included) and its shape.
    struct CKtBlockObject {
        CKtTerrainLayer* m_pkLayer = nullptr;
        NiTriShape* m_pkGeometry = nullptr; // held by the root node
        std::uint32_t m_uiX0 = 0;
        std::uint32_t m_uiY0 = 0;
        std::uint32_t m_uiX1 = 0;
        std::uint32_t m_uiY1 = 0;
    };

    // Largest number of samples a tile may have: its shapes index them with 16 bits.
    static constexpr std::uint64_t kMaxTileSamples = 65536;

    // KtRdTerrain
    //   An empty terrain; quads show where a texel exceeds the weight 1.0.
    KtRdTerrain();
    ~KtRdTerrain();
    KtRdTerrain(const KtRdTerrain&) = delete;
    KtRdTerrain& operator=(const KtRdTerrain&) = delete;

    // Load
    //   LoadData, then a new root node with its alpha blending, the tiles and their shapes.
    bool Load(const char* pcDescriptorPath);

    // LoadData
    //   Reads the descriptor, the heights with their offsets and the layers, and hides the
    //   layer texels that later layers cover. False when the descriptor is missing, not a
    //   "HeightMap" of version "0.01", describes an unusable grid, or its heights are missing.
    bool LoadData(const char* pcDescriptorPath);

    // LoadHeightOffsets
    //   The W x H offsets of pcPath (a count that must be W x H, then the floats); zeros and
    //   false when the file is missing or of another size.
    bool LoadHeightOffsets(const char* pcPath);

    // HideCoveredTexels / HideCoveredLayerTexels
    //   Zeroes the blend texels of each layer (or of layer uiLayer) that a later layer paints
    //   fully opaque.
    void HideCoveredTexels();
    void HideCoveredLayerTexels(std::uint32_t uiLayer);

    // IsAreaCovered
    //   Whether layer uiLayer's weights reach fThreshold all over the sample area (x0, y0) to
    //   (x1, y1), widened by one texel; an area outside the layer is not covered.
    bool IsAreaCovered(std::uint32_t uiLayer, float fX0, float fY0, float fX1, float fY1,
                       float fThreshold) const;

    // BuildTiles / BuildTileLayers / BuildBlockGeometry
    //   The tile array with each tile's layers; the block objects with their shapes; the
    //   shape of one block (false when none of its quads shows, or when it would hold more
    //   than 65,535 vertices or triangles: a shape counts both in 16 bits, so a block of
    //   more than 32,767 visible quads makes no shape).
    void BuildTiles();
    void BuildTileLayers();
    bool BuildBlockGeometry(CKtBlockObject& kBlock);

    // GetHeight
    //   The height of the drawn triangle under (x, y) and, when pkNormal is given, its upward
    //   normal (not normalised); false, writing nothing, off the grid or before Load.
    bool GetHeight(float fX, float fY, float& fHeight, NiPoint3* pkNormal) const;

    // GetGroundPoint
    //   GetHeight, giving the point (x, y, height).
    bool GetGroundPoint(float fX, float fY, NiPoint3& kPoint, NiPoint3* pkNormal) const;

    // BuildDecalMesh
    //   Fills pkMesh with the grid patch under the rectangle of fWidth x fDepth around (x, y),
    //   clipped to the last full cell, split along the mesh's diagonals, its texture
    //   coordinates 0.5, 0.5 at the centre and 0 and 1 at the rectangle's edges. False before
    //   Load, without tri-shape data, for a rectangle off the grid, or for a patch over 65,535
    //   vertices or triangles (the shape's counts are 16 bits).
    bool BuildDecalMesh(float fX, float fY, float fWidth, float fDepth, NiTriShape* pkMesh);

    ResourcePath m_kPath;
    NiRefPtr<NiNode> m_spRootNode;
    std::string m_kHeightFileName;
    float m_fQuadWidth = 0.0f;
    float m_fQuadHeight = 0.0f;
    std::string m_kFileKind;
    std::string m_kFileVersion;
    std::string m_kVertexColorFileName;
    NiRefPtr<NiPixelData> m_spVertexColorImage;
    std::unique_ptr<float[]> m_pfHeightOffsets;
    std::unique_ptr<float[]> m_pfBaseHeights;
    std::unique_ptr<float[]> m_pfHeights;
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
    std::uint32_t m_uiLastColumn = 0;
    std::uint32_t m_uiLastRow = 0;
    std::uint32_t m_uiTilesX = 0;
    std::uint32_t m_uiTilesY = 0;
    std::uint32_t m_uiTileCount = 0;
    std::uint32_t m_uiTileVertsX = 0;
    std::uint32_t m_uiTileVertsY = 0;
    std::uint32_t m_uiQuadsWide = 0;
    std::uint32_t m_uiQuadsHigh = 0;
    float m_fHeightScale = 1.0f;
    float m_fHeightOffset = 0.0f;
    std::unique_ptr<CKtTerrainTile[]> m_pkTiles;
    std::vector<CKtTerrainLayer> m_kLayers;
    std::uint32_t m_uiLayerCount = 0;
    float m_fVisibleWeight = 1.0f;
    struct VertexDims {
        std::uint32_t m_uiColumns = 0;
        std::uint32_t m_uiRows = 0;
        std::uint32_t m_uiCount = 0;
    } m_kVertexDims;

private:
    // Applies one descriptor node (the text tree walk's callback).
    static bool ApplyKey(class TextTreeNode* pkNode, void* pvTerrain, int iDepth);
    bool LoadHtdHeights(const std::string& kPath);
    bool LoadAseHeights(const std::string& kPath);
    std::string Resolve(const std::string& kRelative);
};

class CKtTerrainTile {
public:
    std::uint32_t m_uiStartX = 0;
    std::uint32_t m_uiStartY = 0;
    std::uint32_t m_uiVertsX = 0;
    std::uint32_t m_uiVertsY = 0;
    std::uint32_t m_uiQuadsX = 0;
    std::uint32_t m_uiQuadsY = 0;
    std::set<std::uint32_t> m_kLayerIndices;
    std::map<std::uint32_t, boost::shared_ptr<KtRdTerrain::CKtBlockObject>> m_kBlocks;
};

// LoadFirstLayerBlendMap
//   A texture of pcPath's size filled with fFill, and as many weights of fFill; the image's
//   content is not used. A "LayerImageNotFound" box and null (no weights) when it cannot be
//   read. uiWidth and uiHeight receive the size.
NiRefPtr<NiSourceTexture> LoadFirstLayerBlendMap(const char* pcPath,
                                                 std::unique_ptr<float[]>& pfWeights, float fFill,
                                                 std::uint32_t& uiWidth, std::uint32_t& uiHeight);

// LoadLayerBlendMap
//   From a 24-bit image: the weights from byte 0 of each texel and the texture from byte 1,
//   image row 0 becoming the last row. Null (no weights) when the image cannot be read or is
//   not 24-bit.
NiRefPtr<NiSourceTexture> LoadLayerBlendMap(const char* pcPath, std::unique_ptr<float[]>& pfWeights,
                                            std::uint32_t& uiWidth, std::uint32_t& uiHeight);
