/*
 * Answers collision queries for unions by breaking them down into queries on their children, which
 * go back through NiBoundingVolume's static calls. There is a test and a find for each of three
 * pairings: a union with another volume, two unions, and a union with a triangle. Velocities and
 * the step length reach the children unchanged, and the outputs are passed by reference straight
 * to the child's find. The only state written here is the hit child of the unions involved.
 */
#include "engine/collision/NiUnionIntersect.h"

#include "engine/collision/NiBoundingVolume.h"
#include "engine/collision/NiUnionBV.h"

// Each routine asks the children in index order and stops at the first that answers true,
// whose index becomes the union's hit child; an empty slot is passed over. A find's outputs are
// those of that first hit, not of the earliest contact over all children.

bool UnionTestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                        NiBoundingVolume& kB, const NiPoint3& kVelocityB) {
    // The cast is unchecked, so the caller must pass a union as kA; kB may be any volume and its
    // hit child is not set here.
    NiUnionBV& kUnion = static_cast<NiUnionBV&>(kA);
    for (std::uint32_t ui = 0; ui < kUnion.GetSize(); ui++) {
        NiBoundingVolume* pkChild = kUnion.GetBoundingVolume(ui);
        if (pkChild && NiBoundingVolume::TestIntersect(fDt, *pkChild, kVelocityA, kB, kVelocityB)) {
            // The index counts empty slots too: with slot 0 empty and a hit on the volume in slot
            // 1, the hit child is 1.
            kUnion.SetHitChild(ui);
            return true;
        }
    }
    // Reached for an empty union as well. The hit child keeps its value from an earlier query, so
    // it should be read only after a true answer.
    return false;
}

bool UnionFindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                        NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                        NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                        NiPoint3& kNormalB) {
    NiUnionBV& kUnion = static_cast<NiUnionBV&>(kA);
    for (std::uint32_t ui = 0; ui < kUnion.GetSize(); ui++) {
        NiBoundingVolume* pkChild = kUnion.GetBoundingVolume(ui);
        // If child 0 touches at 0.8 and child 1 at 0.2, fTime is 0.8, because child 1 is not
        // asked. A caller that needs the earliest contact has to query the children itself.
        if (pkChild &&
            NiBoundingVolume::FindIntersect(fDt, *pkChild, kVelocityA, kB, kVelocityB, fTime,
                                            kPoint, bCalcNormals, kNormalA, kNormalB)) {
            kUnion.SetHitChild(ui);
            return true;
        }
    }
    return false;
}

bool UnionUnionTestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                             NiBoundingVolume& kB, const NiPoint3& kVelocityB) {
    // Both arguments must be unions here, as neither cast is checked.
    NiUnionBV& kUnionA = static_cast<NiUnionBV&>(kA);
    NiUnionBV& kUnionB = static_cast<NiUnionBV&>(kB);
    for (std::uint32_t ui = 0; ui < kUnionA.GetSize(); ui++) {
        NiBoundingVolume* pkChildA = kUnionA.GetBoundingVolume(ui);
        // Skipping an empty slot of A here avoids a pass over B's children that could find
        // nothing.
        if (!pkChildA) {
            continue;
        }
        // B's children run fastest, so the lowest index in A decides first. If the pairs (0, 2)
        // and (1, 0) both touch, the hit children become 0 and 2. Without a hit, 3 children
        // against 4 take 12 tests.
        for (std::uint32_t uj = 0; uj < kUnionB.GetSize(); uj++) {
            NiBoundingVolume* pkChildB = kUnionB.GetBoundingVolume(uj);
            if (pkChildB && NiBoundingVolume::TestIntersect(fDt, *pkChildA, kVelocityA, *pkChildB,
                                                            kVelocityB)) {
                // Both unions record their side of the same pair, so the two indices belong
                // together until either union is queried again.
                kUnionA.SetHitChild(ui);
                kUnionB.SetHitChild(uj);
                return true;
            }
        }
    }
    return false;
}

bool UnionUnionFindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                             NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                             NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                             NiPoint3& kNormalB) {
    NiUnionBV& kUnionA = static_cast<NiUnionBV&>(kA);
    NiUnionBV& kUnionB = static_cast<NiUnionBV&>(kB);
    for (std::uint32_t ui = 0; ui < kUnionA.GetSize(); ui++) {
        NiBoundingVolume* pkChildA = kUnionA.GetBoundingVolume(ui);
        if (!pkChildA) {
            continue;
        }
        for (std::uint32_t uj = 0; uj < kUnionB.GetSize(); uj++) {
            NiBoundingVolume* pkChildB = kUnionB.GetBoundingVolume(uj);
            // The null check has to stay first, since the call dereferences pkChildB. The child of
            // A goes in first, which keeps velocities and normals matched to their sides without
            // swapping.
            if (pkChildB &&
                NiBoundingVolume::FindIntersect(fDt, *pkChildA, kVelocityA, *pkChildB, kVelocityB,
                                                fTime, kPoint, bCalcNormals, kNormalA, kNormalB)) {
                kUnionA.SetHitChild(ui);
                kUnionB.SetHitChild(uj);
                return true;
            }
        }
    }
    return false;
}

bool UnionTriTestIntersect(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV,
                           const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                           const NiPoint3& kVelocityTri) {
    // The volume must be a union. The triangle is given by its corners and velocity and has no hit
    // record, so only the union's index is stored.
    NiUnionBV& kUnion = static_cast<NiUnionBV&>(kV);
    for (std::uint32_t ui = 0; ui < kUnion.GetSize(); ui++) {
        NiBoundingVolume* pkChild = kUnion.GetBoundingVolume(ui);
        if (pkChild && NiBoundingVolume::TestTriIntersect(fDt, *pkChild, kVelocityV, kP0, kP1, kP2,
                                                          kVelocityTri)) {
            kUnion.SetHitChild(ui);
            return true;
        }
    }
    return false;
}

bool UnionTriFindIntersect(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV,
                           const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                           const NiPoint3& kVelocityTri, float& fTime, NiPoint3& kPoint,
                           bool bCalcNormals, NiPoint3& kNormalV, NiPoint3& kNormalTri) {
    NiUnionBV& kUnion = static_cast<NiUnionBV&>(kV);
    for (std::uint32_t ui = 0; ui < kUnion.GetSize(); ui++) {
        NiBoundingVolume* pkChild = kUnion.GetBoundingVolume(ui);
        // kNormalV is filled in for the child that was hit, as the union has no surface of its
        // own, and kNormalTri for the triangle.
        if (pkChild && NiBoundingVolume::FindTriIntersect(fDt, *pkChild, kVelocityV, kP0, kP1, kP2,
                                                          kVelocityTri, fTime, kPoint, bCalcNormals,
                                                          kNormalV, kNormalTri)) {
            kUnion.SetHitChild(ui);
            return true;
        }
    }
    return false;
}
