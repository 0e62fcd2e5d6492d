/*
 * Hooks the bounding-volume code up at start-up and unhooks it at shutdown. Init registers the
 * collision data's loader, then hands NiBoundingVolume its stream readers, pair routines, triangle
 * routines and factory hooks; Shutdown puts null in the same places. The pair tables are indexed
 * by the types of two volumes, the triangle tables by one. A single flag ties the two methods
 * together, so that a repeated Init or a Shutdown without an Init changes nothing, and Init can
 * run again after Shutdown.
 */
#include "engine/collision/NiCollisionLibrary.h"

#include "engine/collision/NiBoundingVolume.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiBoxIntersect.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCapsuleIntersect.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiSphereIntersect.h"
#include "engine/collision/NiUnionBV.h"
#include "engine/collision/NiUnionIntersect.h"
#include "engine/core/object/NiLoaderRegistry.h"

namespace {

bool g_bCollisionStarted = false;

// FillTestTable
//   The pair tests by (type A, type B); every pair of the run-time kinds has one in one order.
void FillTestTable() {
    using V = NiBoundingVolume;
    // Five kinds make 15 entries: 5 of a kind with itself and 10 mixed pairs. A mixed pair is
    // entered in the one order its routine takes its operands in, so (BOX_BV, SPHERE_BV) is set
    // here and (SPHERE_BV, BOX_BV) is not. Exchanging the two types in a line would file the
    // routine under volumes of the wrong kinds.
    V::SetTestFunction(V::SPHERE_BV, V::SPHERE_BV, SphereSphereTestIntersect);
    V::SetTestFunction(V::BOX_BV, V::SPHERE_BV, BoxSphereTestIntersect);
    V::SetTestFunction(V::BOX_BV, V::BOX_BV, BoxBoxTestIntersect);
    V::SetTestFunction(V::BOX_BV, V::CAPSULE_BV, BoxCapsuleTestIntersect);
    V::SetTestFunction(V::CAPSULE_BV, V::SPHERE_BV, CapsuleSphereTestIntersect);
    V::SetTestFunction(V::CAPSULE_BV, V::CAPSULE_BV, CapsuleCapsuleTestIntersect);
    // One routine serves a union against each kind that is not itself a union; two unions have
    // their own.
    V::SetTestFunction(V::UNION_BV, V::SPHERE_BV, UnionTestIntersect);
    V::SetTestFunction(V::UNION_BV, V::BOX_BV, UnionTestIntersect);
    V::SetTestFunction(V::UNION_BV, V::CAPSULE_BV, UnionTestIntersect);
    V::SetTestFunction(V::UNION_BV, V::UNION_BV, UnionUnionTestIntersect);
    V::SetTestFunction(V::UNION_BV, V::HALFSPACE_BV, UnionTestIntersect);
    V::SetTestFunction(V::HALFSPACE_BV, V::SPHERE_BV, HalfSpaceSphereTestIntersect);
    V::SetTestFunction(V::HALFSPACE_BV, V::BOX_BV, HalfSpaceBoxTestIntersect);
    V::SetTestFunction(V::HALFSPACE_BV, V::CAPSULE_BV, HalfSpaceCapsuleTestIntersect);
    V::SetTestFunction(V::HALFSPACE_BV, V::HALFSPACE_BV, HalfSpaceHalfSpaceTestIntersect);
}

// FillFindTable
//   The pair finds, in the test table's places; a union also finds against type 3.
void FillFindTable() {
    using V = NiBoundingVolume;
    // A find goes under the same pair of types, in the same order, as the test for that pair, so a
    // change of order in one table has to be made in the other as well.
    V::SetFindFunction(V::SPHERE_BV, V::SPHERE_BV, SphereSphereFindIntersect);
    V::SetFindFunction(V::BOX_BV, V::SPHERE_BV, BoxSphereFindIntersect);
    V::SetFindFunction(V::BOX_BV, V::BOX_BV, BoxBoxFindIntersect);
    V::SetFindFunction(V::BOX_BV, V::CAPSULE_BV, BoxCapsuleFindIntersect);
    V::SetFindFunction(V::CAPSULE_BV, V::SPHERE_BV, CapsuleSphereFindIntersect);
    V::SetFindFunction(V::CAPSULE_BV, V::CAPSULE_BV, CapsuleCapsuleFindIntersect);
    V::SetFindFunction(V::UNION_BV, V::SPHERE_BV, UnionFindIntersect);
    V::SetFindFunction(V::UNION_BV, V::BOX_BV, UnionFindIntersect);
    V::SetFindFunction(V::UNION_BV, V::CAPSULE_BV, UnionFindIntersect);
    V::SetFindFunction(V::UNION_BV, V::OBSOLETE_BV, UnionFindIntersect);
    V::SetFindFunction(V::UNION_BV, V::UNION_BV, UnionUnionFindIntersect);
    V::SetFindFunction(V::UNION_BV, V::HALFSPACE_BV, UnionFindIntersect);
    V::SetFindFunction(V::HALFSPACE_BV, V::SPHERE_BV, HalfSpaceSphereFindIntersect);
    V::SetFindFunction(V::HALFSPACE_BV, V::BOX_BV, HalfSpaceBoxFindIntersect);
    V::SetFindFunction(V::HALFSPACE_BV, V::CAPSULE_BV, HalfSpaceCapsuleFindIntersect);
    V::SetFindFunction(V::HALFSPACE_BV, V::HALFSPACE_BV, HalfSpaceHalfSpaceFindIntersect);
}

// FillTriTestTable
//   The triangle tests by the volume's type.
void FillTriTestTable() {
    using V = NiBoundingVolume;
    // A triangle has no volume type, so one index is enough and the volume is the first operand in
    // each routine.
    V::SetTriTestFunction(V::SPHERE_BV, SphereTriTestIntersect);
    V::SetTriTestFunction(V::BOX_BV, BoxTriTestIntersect);
    V::SetTriTestFunction(V::CAPSULE_BV, CapsuleTriTestIntersect);
    V::SetTriTestFunction(V::UNION_BV, UnionTriTestIntersect);
    V::SetTriTestFunction(V::HALFSPACE_BV, HalfSpaceTriTestIntersect);
}

// FillTriFindTable
//   The triangle finds by the volume's type.
void FillTriFindTable() {
    using V = NiBoundingVolume;
    V::SetTriFindFunction(V::SPHERE_BV, SphereTriFindIntersect);
    V::SetTriFindFunction(V::BOX_BV, BoxTriFindIntersect);
    V::SetTriFindFunction(V::CAPSULE_BV, CapsuleTriFindIntersect);
    V::SetTriFindFunction(V::UNION_BV, UnionTriFindIntersect);
    V::SetTriFindFunction(V::HALFSPACE_BV, HalfSpaceTriFindIntersect);
}

} // namespace

void NiCollisionLibrary::Init() {
    // A second call returns here before it touches a table or the loader registry.
    if (g_bCollisionStarted) {
        return;
    }
    g_bCollisionStarted = true;

    // The name is the key that Shutdown unregisters by; the two strings must stay equal.
    NiLoaderRegistry::RegisterLoader("NiCollisionData", NiCollisionData::CreateObject);

    // A further volume kind needs a reader here, an entry in both triangle tables and a pair entry
    // with each existing kind and with itself: a sixth kind beside the five tested now would add
    // six entries to each pair table.
    NiBoundingVolume::SetCreateFunction(NiBoundingVolume::SPHERE_BV, NiSphereBV::CreateFromStream);
    NiBoundingVolume::SetCreateFunction(NiBoundingVolume::BOX_BV, NiBoxBV::CreateFromStream);
    NiBoundingVolume::SetCreateFunction(NiBoundingVolume::CAPSULE_BV,
                                        NiCapsuleBV::CreateFromStream);
    // This type number has a reader of its own in NiSphereBV, apart from the one for SPHERE_BV, so
    // the two must not be exchanged.
    NiBoundingVolume::SetCreateFunction(NiBoundingVolume::OBSOLETE_BV,
                                        NiSphereBV::CreateFromOldStream);
    NiBoundingVolume::SetCreateFunction(NiBoundingVolume::UNION_BV, NiUnionBV::CreateFromStream);
    NiBoundingVolume::SetCreateFunction(NiBoundingVolume::HALFSPACE_BV,
                                        NiHalfSpaceBV::CreateFromStream);

    FillTestTable();
    FillFindTable();
    FillTriTestTable();
    FillTriFindTable();

    NiBoundingVolume::SetConvertToSphereHook(NiBoundingVolume::DefaultConvertToSphere);
    NiBoundingVolume::SetCreateSphereHook(NiBoundingVolume::DefaultCreateSphere);
    NiBoundingVolume::SetCreateBoxFromPointsHook(NiBoundingVolume::DefaultCreateBoxFromPoints);

    // This is the builder that NiBuildCollisionProxies reaches through
    // NiCreateBoundingVolumeFromPoints; it is CreateBoxFromPoints itself, not the default given to
    // the hook above.
    NiSetBoundingVolumeFromPoints(NiBoundingVolume::CreateBoxFromPoints);
}

void NiCollisionLibrary::Shutdown() {
    if (!g_bCollisionStarted) {
        return;
    }
    g_bCollisionStarted = false;

    NiLoaderRegistry::UnregisterLoader("NiCollisionData");
    // The loop runs over the whole range of type numbers, including those Init leaves unset, so a
    // new kind needs no change here.
    for (std::int32_t i = 0; i < NiBoundingVolume::MAX_BV_TYPES; i++) {
        NiBoundingVolume::SetCreateFunction(i, nullptr);
    }
    // Clearing the full square covers a pair whichever order it was entered in. The triangle
    // tables have one index and are cleared in the outer loop.
    for (std::int32_t i = 0; i < NiBoundingVolume::MAX_BV_TYPES; i++) {
        for (std::int32_t j = 0; j < NiBoundingVolume::MAX_BV_TYPES; j++) {
            NiBoundingVolume::SetTestFunction(i, j, nullptr);
            NiBoundingVolume::SetFindFunction(i, j, nullptr);
        }
        NiBoundingVolume::SetTriTestFunction(i, nullptr);
        NiBoundingVolume::SetTriFindFunction(i, nullptr);
    }
    NiBoundingVolume::SetConvertToSphereHook(nullptr);
    NiBoundingVolume::SetCreateSphereHook(nullptr);
    NiBoundingVolume::SetCreateBoxFromPointsHook(nullptr);

    NiSetBoundingVolumeFromPoints(nullptr);
}

bool NiCollisionLibrary::IsInitialized() {
    // Already true while Init is still filling the tables, since the flag is set before the work
    // begins.
    return g_bCollisionStarted;
}
