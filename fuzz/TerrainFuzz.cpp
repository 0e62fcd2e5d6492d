// Arbitrary bytes as a terrain's files in a temporary folder (descriptor, heights, offsets,
// ASE export, blend and vertex-colour images; see testkit/TerrainFileWriter.h): the load
// succeeds or fails without touching memory it does not own; a loaded terrain has its layers,
// shapes of at most 65,535 vertices, a ground answer on its grid and none past its far edge,
// and decal patches inside the grid or none.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine-ext/KtRdTerrain.h"
#include "engine-ext/TextTreeParser.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeDynamicData.h"
#include "engine/core/image/NiImageConverter.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "platform/system/LittleEndian.h"
#include "testkit/MessageBoxCapture.h"
#include "testkit/TempFolder.h"
#include "testkit/TerrainFileWriter.h"

namespace {

// Grids above this many samples are skipped: the loader allocates them, as it should, but the
// fuzzer's memory limit would count that as a fault.
constexpr std::uint64_t kMaxSamples = std::uint64_t(1) << 20;

struct GridSize {
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
};

// The grid size as the loader reads it: the first child of the last key node, every node
// examined.
bool ReadSize(TextTreeNode* pkNode, void* pvSize, int) {
    GridSize& kSize = *static_cast<GridSize*>(pvSize);
    if (pkNode->m_kChildren.empty() || !pkNode->m_kChildren.front()) {
        return true;
    }
    const auto Value = [pkNode]() {
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(
            std::strtoll(pkNode->m_kChildren.front()->m_kText.c_str(), nullptr, 10)));
    };
    if (pkNode->m_kText == "HEIGHTMAP_WIDTH") {
        kSize.m_uiWidth = Value();
    } else if (pkNode->m_kText == "HEIGHTMAP_HEIGHT") {
        kSize.m_uiHeight = Value();
    }
    return true;
}

bool Start() {
    NiInit();
    NiImageConverter::SetImageConverter(new NiFullImageConverter);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    static const bool s_bStarted = Start();
    static TempFolder s_kFolder;
    static MessageBoxCapture s_kBoxes;
    if (!s_bStarted || !s_kFolder.IsValid()) {
        std::abort();
    }
    std::size_t uiAt = 0;
    for (const char* pcName : kTerrainFuzzFileNames) {
        std::remove(s_kFolder.PathOf(pcName).c_str());
        if (uiSize - uiAt < 4) {
            continue;
        }
        const std::size_t uiLength =
            std::min<std::size_t>(LittleEndian::LoadU32(pucData + uiAt), uiSize - uiAt - 4);
        const std::string_view kBytes(reinterpret_cast<const char*>(pucData + uiAt + 4), uiLength);
        uiAt += 4 + uiLength;
        if (!s_kFolder.WriteFile(pcName, kBytes)) {
            std::abort();
        }
    }
    const std::string kDescriptor = s_kFolder.PathOf("map.ini");
    {
        TextTreeParser kParser;
        GridSize kSize;
        if (TextTreeNode* pkRoot = kParser.ParseFile(kDescriptor.c_str())) {
            WalkTextTree(pkRoot, &ReadSize, &kSize);
        }
        if (std::uint64_t(kSize.m_uiWidth) * kSize.m_uiHeight > kMaxSamples) {
            return 0;
        }
    }

    KtRdTerrain kTerrain;
    kTerrain.m_kPath.m_kBaseFolder = s_kFolder.Path() + "/";
    s_kBoxes.Clear();
    if (!kTerrain.Load(kDescriptor.c_str())) {
        if (kTerrain.m_spRootNode) {
            std::abort(); // a failed load builds nothing
        }
        return 0;
    }
    if (kTerrain.m_uiLayerCount != kTerrain.m_kLayers.size() || kTerrain.m_uiWidth < 2 ||
        kTerrain.m_uiHeight < 2 ||
        kTerrain.m_uiTileCount != kTerrain.m_uiTilesX * kTerrain.m_uiTilesY) {
        std::abort();
    }
    for (std::uint32_t i = 0; i < kTerrain.m_spRootNode->GetChildCount(); i++) {
        auto* pkShape = NiDynamicCast<NiTriShape>(kTerrain.m_spRootNode->GetAt(i));
        if (!pkShape || !pkShape->GetModelData() || pkShape->GetVertexCount() == 0) {
            std::abort();
        }
    }
    const float fFarX = float(kTerrain.m_uiLastColumn) * kTerrain.m_fQuadWidth;
    const float fFarY = float(kTerrain.m_uiLastRow) * kTerrain.m_fQuadHeight;
    NiPoint3 kPoint, kNormal;
    // Spacings whose products and reciprocals stay well inside the float range.
    const auto Sane = [](float f) { return f >= 1e-3f && f <= 1e6f; };
    const bool bSane = Sane(kTerrain.m_fQuadWidth) && Sane(kTerrain.m_fQuadHeight);
    if (bSane && (!kTerrain.GetGroundPoint(fFarX * 0.5f, fFarY * 0.5f, kPoint, &kNormal) ||
                  kTerrain.GetGroundPoint(fFarX * 2.0f + 1.0f, 0.0f, kPoint, &kNormal))) {
        std::abort();
    }
    static_cast<void>(kTerrain.GetGroundPoint(-0.5f, fFarY, kPoint, nullptr));
    NiRefPtr<NiTriShape> spPatch = new NiTriShape(
        new NiTriShapeDynamicData(3, new NiPoint3[3], nullptr, new NiColorRGBA[3], new NiPoint2[3],
                                  1, 0, 1, new std::uint16_t[3](), 0, 0));
    for (const float fSize : {1.0f, fFarX * 0.3f, fFarX * 3.0f}) {
        if (kTerrain.BuildDecalMesh(fFarX * 0.5f, fFarY * 0.5f, fSize, fSize, spPatch)) {
            const auto* pkData = static_cast<NiTriShapeDynamicData*>(spPatch->GetModelData());
            for (std::uint16_t k = 0; k < pkData->GetActiveVertexCount(); k++) {
                const NiPoint3& kV = pkData->GetVertices()[k];
                if (kV.x < 0.0f || kV.x > fFarX || kV.y < 0.0f || kV.y > fFarY) {
                    std::abort();
                }
            }
        }
    }
    return 0;
}
