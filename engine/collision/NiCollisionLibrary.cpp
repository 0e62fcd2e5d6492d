#include "engine/collision/NiCollisionLibrary.h"

#include "engine/collision/NiBoundingVolume.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiUnionBV.h"
#include "engine/core/object/NiLoaderRegistry.h"

namespace {

bool g_bCollisionStarted = false;

} // namespace

void NiCollisionLibrary::Init() {
    if (g_bCollisionStarted) {
        return;
    }
    g_bCollisionStarted = true;

    NiLoaderRegistry::RegisterLoader("NiCollisionData", NiCollisionData::CreateObject);

    NiBoundingVolume::SetCreateFunction(NiBoundingVolume::SPHERE_BV, NiSphereBV::CreateFromStream);
    NiBoundingVolume::SetCreateFunction(NiBoundingVolume::BOX_BV, NiBoxBV::CreateFromStream);
    NiBoundingVolume::SetCreateFunction(NiBoundingVolume::CAPSULE_BV,
                                        NiCapsuleBV::CreateFromStream);
    NiBoundingVolume::SetCreateFunction(NiBoundingVolume::OBSOLETE_BV,
                                        NiSphereBV::CreateFromOldStream);
    NiBoundingVolume::SetCreateFunction(NiBoundingVolume::UNION_BV, NiUnionBV::CreateFromStream);
    NiBoundingVolume::SetCreateFunction(NiBoundingVolume::HALFSPACE_BV,
                                        NiHalfSpaceBV::CreateFromStream);
}

void NiCollisionLibrary::Shutdown() {
    if (!g_bCollisionStarted) {
        return;
    }
    g_bCollisionStarted = false;

    NiLoaderRegistry::UnregisterLoader("NiCollisionData");
    for (std::int32_t i = 0; i < NiBoundingVolume::MAX_BV_TYPES; i++) {
        NiBoundingVolume::SetCreateFunction(i, nullptr);
    }
}

bool NiCollisionLibrary::IsInitialized() {
    return g_bCollisionStarted;
}
