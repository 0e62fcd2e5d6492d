/*
 * Both visitors append what they find to the array passed through pvArgument and return CONTINUE,
 * so a match does not end the walk.
 */
#include "client/characters/SkinningCollectors.h"

#include <cstring>

#include "engine-ext/RouteQuery.h"
#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/scene/NiNode.h"

// Neither cast is checked: the walk must be started with NiGeometry's type record and a
// NiPtrArray<NiGeometry*>, as Collect does.
std::int32_t SkinningGeometryCollector::Visit(NiAVObject* pkObject, void* pvArgument) {
    static_cast<NiPtrArray<NiGeometry*>*>(pvArgument)->Add(static_cast<NiGeometry*>(pkObject));
    return CONTINUE;
}

void SkinningGeometryCollector::Collect(NiAVObject* pkObject,
                                        NiPtrArray<NiGeometry*>& kGeometries) {
    if (NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(pkObject)) {
        kGeometries.Add(pkGeometry);
        return;
    }
    SkinningGeometryCollector kCollector;
    kCollector.m_iDepth = -1;
    kCollector.Traverse(NiDynamicCast<NiNode>(pkObject), NiGeometry::GetStaticTypeRecord(),
                        &kGeometries);
}

std::int32_t SkinningTagCollector::Visit(NiAVObject* pkObject, void* pvArgument) {
    auto* pkTags = static_cast<NiPtrArray<NiAVObject*>*>(pvArgument);
    const char* pcName = pkObject->GetName();
    if (pcName && std::strcmp(pcName, kNoOutlineNodeName) == 0) {
        pkTags->Add(pkObject);
    }
    // Independent of the name test above, so a node can add both itself and its matches, and one
    // object can be listed twice. The NiNode cast relies on a walk started with NiNode's type
    // record.
    if (pcName && pkObject->GetExtraData(kPlainByNameExtraData)) {
        RouteQuery kQuery;
        kQuery.Find(static_cast<NiNode*>(pkObject), pcName);
        for (std::uint32_t ui = 0; ui < kQuery.m_uiResultCount; ui++) {
            pkTags->Add(kQuery.GetPoint(ui));
        }
    }
    return CONTINUE;
}
