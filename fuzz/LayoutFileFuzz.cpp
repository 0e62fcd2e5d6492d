// Arbitrary bytes as a layout scene file, loaded as one node (KtLayout::LoadNif) and as a whole
// file (KtLayout::LoadNifAll): a file that loads is asked for the pixel rectangle of every
// named object (and of a name it lacks), and the mesh of every triangle shape is turned into
// screen quads twice, the second time moved. Every quad must index inside its data, and every
// object the loads made is gone once their scenes are.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "client/services/KtLayout.h"
#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/geometry/NiScreenElementsData.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/scene/NiNode.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/TempFolder.h"

namespace {

// At most this many objects of a scene are asked about.
constexpr std::size_t MAX_OBJECTS = 64;

// Gather
//   The objects at and under pkObject, depth first, up to MAX_OBJECTS.
void Gather(NiAVObject* pkObject, std::vector<NiAVObject*>& kObjects) {
    if (pkObject == nullptr || kObjects.size() == MAX_OBJECTS) {
        return;
    }
    kObjects.push_back(pkObject);
    if (NiNode* pkNode = NiDynamicCast<NiNode>(pkObject)) {
        for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
            Gather(pkNode->GetAt(ui), kObjects);
        }
    }
}

// CheckQuads
//   Aborts when a polygon of the quads lies outside their arrays.
void CheckQuads(const NiScreenElementsData& kQuads) {
    for (std::uint16_t us = 0; us < kQuads.GetNumPolygons(); us++) {
        const NiScreenElementsData::Polygon* pkPolygon = kQuads.GetPolygon(us);
        if (pkPolygon == nullptr || pkPolygon->m_usNumVertices != 4 ||
            pkPolygon->m_usVOffset + 4u > kQuads.GetMaxVQuantity()) {
            std::abort(); // a quad that is not four vertices of the data
        }
    }
}

// Exercise
//   The rectangles and quads of a loaded scene.
void Exercise(NiNode* pkScene) {
    std::vector<NiAVObject*> kObjects;
    Gather(pkScene, kObjects);
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    std::int32_t iW = 0;
    std::int32_t iH = 0;
    KtLayout::GetSceneNodeRect(pkScene, "\x01missing", iX, iY, iW, iH);
    for (NiAVObject* pkObject : kObjects) {
        if (pkObject->GetName() != nullptr) {
            KtLayout::GetSceneNodeRect(pkScene, pkObject->GetName(), iX, iY, iW, iH);
        }
        NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(pkObject);
        NiTriShapeData* pkMesh =
            pkGeometry ? NiDynamicCast<NiTriShapeData>(pkGeometry->GetModelData()) : nullptr;
        for (const float fMove : {0.0f, 3.5f}) {
            NiRefPtr<NiScreenElementsData> spQuads =
                KtLayout::MeshToScreenElements(pkMesh, iX, iY, iW, iH, fMove, -fMove);
            if (spQuads) {
                CheckQuads(*spQuads);
            }
        }
    }
    NiGeometry* pkFirst = nullptr;
    NiCamera* pkCamera = nullptr;
    KtLayout::FindFirstGeometry(pkScene, pkFirst);
    KtLayout::FindFirstCamera(pkScene, pkCamera);
    KtLayout::SwitchLights(pkScene, false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    static const bool s_bStarted = [] {
        NiCoreLibraryStartup();
        return NiIsCoreLibraryStarted();
    }();
    static TempFolder s_kFolder;
    if (!s_bStarted || !s_kFolder.IsValid()) {
        std::abort(); // the loader and a folder for the file are needed
    }
    if (!s_kFolder.WriteFile("layout.nif",
                             std::string_view(reinterpret_cast<const char*>(pucData), uiSize))) {
        std::abort();
    }
    const std::string kPath = s_kFolder.PathOf("layout.nif");

    const std::uint32_t uiLiveBefore = NiRefObject::GetLiveObjectCount();
    {
        NiNodePtr spNode;
        if (KtLayout::LoadNif(kPath.c_str(), spNode, nullptr)) {
            Exercise(spNode);
        }
        NiNodePtr spAll = KtLayout::LoadNifAll(kPath.c_str(), nullptr);
        if (spAll) {
            Exercise(spAll);
        }
    }
    if (NiRefObject::GetLiveObjectCount() != uiLiveBefore) {
        std::abort(); // objects of the loads outlived their scenes
    }
    return 0;
}
