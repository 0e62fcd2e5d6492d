/*
 * Searches a pair of scene objects for contacts within one time step, by volumes, by triangles, or
 * by one side's triangles against the other's volume. The two volume handlers let ChooseVolumes
 * pick what to compare and return the answer directly. The two triangle handlers write each
 * contact into the caller's record, report it at once and let ReportResult decide whether the loop
 * goes on. FindTrianglesAgainstVolume brings the world data up to date itself; FindTrianglePairs
 * makes no such call and takes the world triangles as they stand.
 */
#include "engine/collision/NiCollisionPairHandlers.h"

#include "engine/collision/NiBoundingVolume.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiTriTriIntersector.h"
#include "engine/core/math/NiBound.h"
#include "engine/core/scene/NiAVObject.h"

namespace {

// DataOf
//   The collision data of pkObject, or null.
NiCollisionData* DataOf(NiAVObject* pkObject) {
    // The handlers treat a null result as no contact, whatever the reason for it.
    return pkObject ? NiDynamicCast<NiCollisionData>(pkObject->GetCollisionObject()) : nullptr;
}

// The volumes of a pair for the volume handlers: both world volumes, or one world volume and
// the other side's temporary sphere; both null when neither side has a model volume (the
// world bounds are compared then) or when a volume cannot be had.
struct VolumePair {
    // Both pointers are borrowed and nothing here deletes them. One may be the library's kept
    // sphere, so the pair must be used before the next conversion to a sphere.
    NiBoundingVolume* m_pkA = nullptr;
    NiBoundingVolume* m_pkB = nullptr;
    // Tells two kinds of null pair apart: true means compare the world bounds, false with a null
    // volume means there is nothing to compare.
    bool m_bBounds = false;
};

// ChooseVolumes
//   The volumes of pkA and pkB (both with collision data).
VolumePair ChooseVolumes(NiAVObject* pkA, NiCollisionData* pkDataA, NiAVObject* pkB,
                         NiCollisionData* pkDataB) {
    VolumePair kPair;
    // The model volume decides, not the world volume. A side with a model volume may still yield a
    // null world volume, which the callers check for.
    const bool bModelA = pkDataA->GetModelVolume() != nullptr;
    const bool bModelB = pkDataB->GetModelVolume() != nullptr;
    // Converting both sides would leave A and B pointing at the same sphere, holding B's bound,
    // and the pair would be compared with itself.
    if (!bModelA && !bModelB) {
        kPair.m_bBounds = true;
        return kPair;
    }
    // The temporary sphere is the library's one kept sphere: at most one side takes it.
    kPair.m_pkA = bModelA ? pkDataA->GetWorldVolume()
                          : NiBoundingVolume::ConvertToSphere(pkA->GetWorldBound());
    kPair.m_pkB = bModelB ? pkDataB->GetWorldVolume()
                          : NiBoundingVolume::ConvertToSphere(pkB->GetWorldBound());
    return kPair;
}

// ReportResult
//   What a triangle loop does with a report's answer: -1 to go on, else the handler's result
//   (1 for 1, 0 for 2).
std::int32_t ReportResult(std::int32_t iReport) {
    // The answers 1 and 2 both end the loop, but 2 becomes 0 so that the caller ends this pair and
    // not the whole traversal. Any other answer, such as 0 or 3, gives -1, which lies outside the
    // handlers' own results 0 and 1.
    if (iReport == 1) {
        return 1;
    }
    return iReport == 2 ? 0 : -1;
}

} // namespace

bool TestVolumePair(float fDt, NiAVObject* pkA, NiAVObject* pkB) {
    NiCollisionData* pkDataA = DataOf(pkA);
    NiCollisionData* pkDataB = DataOf(pkB);
    if (!pkDataA || !pkDataB) {
        return false;
    }
    const VolumePair kPair = ChooseVolumes(pkA, pkDataA, pkB, pkDataB);
    // This has to come before the null check: a bounds pair has two null volumes as well, and
    // would otherwise count as no contact.
    if (kPair.m_bBounds) {
        return NiBound::TestMovingIntersect(fDt, pkA->GetWorldBound(), pkDataA->GetWorldVelocity(),
                                            pkB->GetWorldBound(), pkDataB->GetWorldVelocity());
    }
    if (!kPair.m_pkA || !kPair.m_pkB) {
        return false;
    }
    return NiBoundingVolume::TestIntersect(fDt, *kPair.m_pkA, pkDataA->GetWorldVelocity(),
                                           *kPair.m_pkB, pkDataB->GetWorldVelocity());
}

bool FindVolumePair(float fDt, NiAVObject* pkA, NiAVObject* pkB, float& fTime, NiPoint3& kPoint,
                    bool bCalcNormals, NiPoint3& kNormalA, NiPoint3& kNormalB) {
    NiCollisionData* pkDataA = DataOf(pkA);
    NiCollisionData* pkDataB = DataOf(pkB);
    if (!pkDataA || !pkDataB) {
        return false;
    }
    const VolumePair kPair = ChooseVolumes(pkA, pkDataA, pkB, pkDataB);
    // As in TestVolumePair, the flag is looked at before the null check.
    if (kPair.m_bBounds) {
        // The bound find gives one normal, from B towards A: B's outward normal at the
        // contact; A's is its opposite, as the volume finds give them.
        NiPoint3 kNormal;
        if (!NiBound::FindMovingIntersect(fDt, pkA->GetWorldBound(), pkDataA->GetWorldVelocity(),
                                          pkB->GetWorldBound(), pkDataB->GetWorldVelocity(), fTime,
                                          kPoint, bCalcNormals, kNormal)) {
            return false;
        }
        // Without bCalcNormals the caller's normals are left untouched. With it, for B lying along
        // +x from A, the find gives (-1, 0, 0): B gets that and A gets (1, 0, 0).
        if (bCalcNormals) {
            kNormalA = -kNormal;
            kNormalB = kNormal;
        }
        return true;
    }
    if (!kPair.m_pkA || !kPair.m_pkB) {
        return false;
    }
    return NiBoundingVolume::FindIntersect(fDt, *kPair.m_pkA, pkDataA->GetWorldVelocity(),
                                           *kPair.m_pkB, pkDataB->GetWorldVelocity(), fTime, kPoint,
                                           bCalcNormals, kNormalA, kNormalB);
}

std::int32_t FindTrianglePairs(float fDt, NiAVObject* pkA, NiAVObject* pkB, bool bCalcNormals,
                               NiCollisionRecord& kRecord, bool& bContact) {
    NiCollisionData* pkDataA = DataOf(pkA);
    NiCollisionData* pkDataB = DataOf(pkB);
    if (!pkDataA || !pkDataB) {
        return 0;
    }
    // The modes and the triangle counts are read once, so a callback that changes them does not
    // affect the loops already running.
    const NiCollisionData::PropagationMode eModeA = pkDataA->GetPropagationMode();
    const NiCollisionData::PropagationMode eModeB = pkDataB->GetPropagationMode();
    NiPoint3* apkWorldA[3] = {nullptr, nullptr, nullptr};
    NiPoint3* apkWorldB[3] = {nullptr, nullptr, nullptr};
    NiPoint3* apkModelA[3] = {nullptr, nullptr, nullptr};
    NiPoint3* apkModelB[3] = {nullptr, nullptr, nullptr};
    const std::uint16_t usTrianglesA = pkDataA->GetTriangleCount();
    const std::uint16_t usTrianglesB = pkDataB->GetTriangleCount();
    // The work grows with the product of the counts: 200 triangles against 300 make up to 60,000
    // intersection searches. Contacts are reported in index order, not by time, so one at 0.8 may
    // be reported before one at 0.2.
    for (std::uint16_t usA = 0; usA < usTrianglesA; usA++) {
        // Checking A's triangle out here saves a whole pass over B when it is unusable.
        if (!pkDataA->GetWorldTriangle(usA, apkWorldA[0], apkWorldA[1], apkWorldA[2])) {
            continue;
        }
        for (std::uint16_t usB = 0; usB < usTrianglesB; usB++) {
            if (!pkDataB->GetWorldTriangle(usB, apkWorldB[0], apkWorldB[1], apkWorldB[2])) {
                continue;
            }
            NiTriTriIntersector kIntersector(
                apkWorldA[0], apkWorldA[1], apkWorldA[2], &pkDataA->GetWorldVelocity(),
                apkWorldB[0], apkWorldB[1], apkWorldB[2], &pkDataB->GetWorldVelocity());
            // Time, point and normals go straight into the record, where a later contact
            // overwrites them. The registered and geometry objects are not set here; they stay as
            // the caller filled them.
            if (!kIntersector.Find(fDt, kRecord.m_fTime, kRecord.m_kPoint, bCalcNormals,
                                   kRecord.m_kNormalA, kRecord.m_kNormalB)) {
                continue;
            }
            // Only the report needs the model triangles, so they are fetched after a hit and not
            // for each pair tried.
            pkDataA->GetModelTriangle(usA, apkModelA[0], apkModelA[1], apkModelA[2]);
            pkDataB->GetModelTriangle(usB, apkModelB[0], apkModelB[1], apkModelB[2]);
            kRecord.m_ppkTriangleA = apkWorldA;
            kRecord.m_ppkTriangleB = apkWorldB;
            kRecord.m_ppkModelTriangleA = apkModelA;
            kRecord.m_ppkModelTriangleB = apkModelB;
            // Set before the report, so it holds even when the answer ends the search. It is never
            // cleared here: the caller must start it at false.
            bContact = true;
            const std::int32_t iReport = pkDataA->ReportCollision(kRecord, eModeA, eModeB);
            // The pointers lead into this frame: the record does not keep them.
            kRecord.m_ppkTriangleA = kRecord.m_ppkTriangleB = nullptr;
            kRecord.m_ppkModelTriangleA = kRecord.m_ppkModelTriangleB = nullptr;
            const std::int32_t iResult = ReportResult(iReport);
            if (iResult >= 0) {
                return iResult;
            }
        }
    }
    // Zero does not mean that nothing touched; bContact tells that.
    return 0;
}

std::int32_t FindTrianglesAgainstVolume(float fDt, NiAVObject* pkA, NiAVObject* pkB,
                                        bool bCalcNormals, NiCollisionRecord& kRecord,
                                        bool& bContact) {
    NiCollisionData* pkDataA = DataOf(pkA);
    NiCollisionData* pkDataB = DataOf(pkB);
    if (!pkDataA || !pkDataB) {
        return 0;
    }
    const NiCollisionData::CollisionMode eModeA = pkDataA->GetCollisionMode();
    // A is asked first, so it supplies the triangles even when B could too. When A is in another
    // mode, B is taken without a look at its mode; the caller must pass only pairs in which one
    // side is meant to be tested by triangles.
    const bool bTrianglesOnA =
        eModeA == NiCollisionData::USE_OBB || eModeA == NiCollisionData::USE_TRI;
    NiCollisionData* pkTriangles = bTrianglesOnA ? pkDataA : pkDataB;
    NiCollisionData* pkVolume = bTrianglesOnA ? pkDataB : pkDataA;
    NiAVObject* pkVolumeObject = bTrianglesOnA ? pkB : pkA;
    NiBoundingVolume* pkModelVolume = pkVolume->GetModelVolume();
    NiBoundingVolume* pkWorldVolume = pkVolume->GetWorldVolume();
    // Unlike the volume handlers, this one does not fall back to a sphere of the world bound.
    if (!pkModelVolume || !pkWorldVolume) {
        return 0;
    }

    // These updates come before the loop because it reads the world triangles and the world
    // volume; after an object has moved, old data would place the contact where the object used to
    // be.
    pkTriangles->CreateWorldVertices();
    pkTriangles->UpdateWorldVertices();
    pkWorldVolume->UpdateWorldData(*pkModelVolume, pkVolumeObject->GetWorldTransform());

    // The record's fields of each side, by which side holds the triangles.
    NiPoint3& kTriangleNormal = bTrianglesOnA ? kRecord.m_kNormalA : kRecord.m_kNormalB;
    NiPoint3& kVolumeNormal = bTrianglesOnA ? kRecord.m_kNormalB : kRecord.m_kNormalA;
    // References to the record's pointer fields, not copies: assigning through them in the loop
    // sets and clears the record itself. With the triangles on B they name m_ppkTriangleB and
    // m_ppkModelTriangleB, and the triangle normal is m_kNormalB.
    NiPoint3**& ppkWorldTriangle = bTrianglesOnA ? kRecord.m_ppkTriangleA : kRecord.m_ppkTriangleB;
    NiPoint3**& ppkModelTriangle =
        bTrianglesOnA ? kRecord.m_ppkModelTriangleA : kRecord.m_ppkModelTriangleB;

    const NiCollisionData::PropagationMode eTriangleMode = pkTriangles->GetPropagationMode();
    const NiCollisionData::PropagationMode eVolumeMode = pkVolume->GetPropagationMode();
    NiPoint3* apkWorld[3] = {nullptr, nullptr, nullptr};
    NiPoint3* apkModel[3] = {nullptr, nullptr, nullptr};
    const std::uint16_t usTriangles = pkTriangles->GetTriangleCount();
    for (std::uint16_t us = 0; us < usTriangles; us++) {
        if (!pkTriangles->GetWorldTriangle(us, apkWorld[0], apkWorld[1], apkWorld[2])) {
            continue;
        }
        // The volume comes first in the arguments and so does its normal, whichever side it is on;
        // the references chosen above put each normal in the right field.
        if (!NiBoundingVolume::FindTriIntersect(
                fDt, *pkWorldVolume, pkVolume->GetWorldVelocity(), *apkWorld[0], *apkWorld[1],
                *apkWorld[2], pkTriangles->GetWorldVelocity(), kRecord.m_fTime, kRecord.m_kPoint,
                bCalcNormals, kVolumeNormal, kTriangleNormal)) {
            continue;
        }
        pkTriangles->GetModelTriangle(us, apkModel[0], apkModel[1], apkModel[2]);
        // The volume side's triangle fields are not written, so they stay null if the caller's
        // record came with them null.
        ppkWorldTriangle = apkWorld;
        ppkModelTriangle = apkModel;
        bContact = true;
        const std::int32_t iReport =
            pkTriangles->ReportCollision(kRecord, eTriangleMode, eVolumeMode);
        // The pointers lead into this frame: the record does not keep them.
        ppkWorldTriangle = nullptr;
        ppkModelTriangle = nullptr;
        const std::int32_t iResult = ReportResult(iReport);
        if (iResult >= 0) {
            return iResult;
        }
    }
    return 0;
}
