// Arbitrary bytes as a scene file with the collision library started: the load succeeds or
// fails with an error code; every bounding volume of the loaded collision data, in model space
// and in world space after an update, is then tested and intersected with every other one
// (both orders, a few velocities and steps) and against a few moving triangles, a degenerate
// one among them. A find that reports a contact must give a time that is a number whenever the
// volumes hold sensible values. Every object the load made is gone once the stream is.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/collision/NiBoundingVolume.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiUnionBV.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/scene/NiNode.h"
#include "engine/startup/NiCoreLibrary.h"

namespace {

// At most this many collision data objects are taken from a file, each with its model and its
// world volume.
constexpr std::uint32_t MAX_DATA = 10;
constexpr std::uint32_t MAX_VOLUMES = 2 * MAX_DATA;
// A pair whose volume counts (unions and their children) multiply to more than this is
// skipped: a union routine visits every child pair.
constexpr std::uint32_t MAX_PAIR_WORK = 4096;
// Values beyond this size are not sensible positions or lengths for a scene.
constexpr float SENSIBLE = 1.0e6f;

// The volumes gathered from one file.
struct Gathered {
    NiCollisionData* m_apkData[MAX_DATA] = {};
    std::uint32_t m_uiData = 0;
    NiBoundingVolume* m_apkVolumes[MAX_VOLUMES] = {};
    std::uint32_t m_auiWork[MAX_VOLUMES] = {};
    bool m_abSensible[MAX_VOLUMES] = {};
    std::uint32_t m_uiVolumes = 0;
};

// AddData
//   Keeps pkData once, while there is room.
void AddData(Gathered& kGathered, NiCollisionData* pkData) {
    if (!pkData || kGathered.m_uiData == MAX_DATA) {
        return;
    }
    for (std::uint32_t ui = 0; ui < kGathered.m_uiData; ui++) {
        if (kGathered.m_apkData[ui] == pkData) {
            return;
        }
    }
    kGathered.m_apkData[kGathered.m_uiData++] = pkData;
}

// GatherScene
//   The collision data of pkObject and its descendants.
void GatherScene(Gathered& kGathered, NiAVObject* pkObject) {
    AddData(kGathered, NiDynamicCast<NiCollisionData>(pkObject->GetCollisionObject()));
    NiNode* pkNode = NiDynamicCast<NiNode>(pkObject);
    for (std::uint32_t ui = 0; pkNode && ui < pkNode->GetChildCount(); ui++) {
        if (NiAVObject* pkChild = pkNode->GetAt(ui)) {
            GatherScene(kGathered, pkChild);
        }
    }
}

bool IsSensible(float f) {
    return std::isfinite(f) && std::fabs(f) <= SENSIBLE;
}

bool IsSensible(const NiPoint3& kPoint) {
    return IsSensible(kPoint.x) && IsSensible(kPoint.y) && IsSensible(kPoint.z);
}

// VolumeWork
//   The number of volumes in kVolume (itself, and for a union every child at any depth).
std::uint32_t VolumeWork(const NiBoundingVolume& kVolume) {
    std::uint32_t uiWork = 1;
    if (kVolume.GetType() == NiBoundingVolume::UNION_BV) {
        const NiUnionBV& kUnion = static_cast<const NiUnionBV&>(kVolume);
        for (std::uint32_t ui = 0; ui < kUnion.GetSize() && uiWork <= MAX_PAIR_WORK; ui++) {
            if (const NiBoundingVolume* pkChild = kUnion.GetBoundingVolume(ui)) {
                uiWork += VolumeWork(*pkChild);
            }
        }
    }
    return uiWork;
}

// IsSensibleVolume
//   Whether every value of kVolume (at any depth of a union) is a number of sensible size.
bool IsSensibleVolume(const NiBoundingVolume& kVolume) {
    switch (kVolume.GetType()) {
    case NiBoundingVolume::SPHERE_BV: {
        const NiSphereBV& kSphere = static_cast<const NiSphereBV&>(kVolume);
        return IsSensible(kSphere.GetCenter()) && IsSensible(kSphere.GetRadius());
    }
    case NiBoundingVolume::BOX_BV: {
        const NiBox& kBox = static_cast<const NiBoxBV&>(kVolume).GetBox();
        bool bSensible = IsSensible(kBox.m_kCenter);
        for (int i = 0; i < 3; i++) {
            bSensible &= IsSensible(kBox.m_akAxis[i]) && IsSensible(kBox.m_afExtent[i]);
        }
        return bSensible;
    }
    case NiBoundingVolume::CAPSULE_BV: {
        const NiCapsuleBV& kCapsule = static_cast<const NiCapsuleBV&>(kVolume);
        const NiCapsule& kShape = kCapsule.GetCapsule();
        return IsSensible(kCapsule.GetCenter()) && IsSensible(kCapsule.GetAxis()) &&
               IsSensible(kCapsule.GetExtent()) && IsSensible(kShape.m_fRadius) &&
               IsSensible(kShape.m_kSegment.m_kOrigin) &&
               IsSensible(kShape.m_kSegment.m_kDirection);
    }
    case NiBoundingVolume::HALFSPACE_BV: {
        const NiHalfSpaceBV& kHalfSpace = static_cast<const NiHalfSpaceBV&>(kVolume);
        return IsSensible(kHalfSpace.GetPlane().GetNormal()) &&
               IsSensible(kHalfSpace.GetPlane().GetConstant()) &&
               IsSensible(kHalfSpace.GetCenter());
    }
    case NiBoundingVolume::UNION_BV: {
        const NiUnionBV& kUnion = static_cast<const NiUnionBV&>(kVolume);
        for (std::uint32_t ui = 0; ui < kUnion.GetSize(); ui++) {
            const NiBoundingVolume* pkChild = kUnion.GetBoundingVolume(ui);
            if (pkChild && !IsSensibleVolume(*pkChild)) {
                return false;
            }
        }
        return true;
    }
    default:
        return true;
    }
}

void AddVolume(Gathered& kGathered, NiBoundingVolume* pkVolume) {
    if (!pkVolume) {
        return;
    }
    const std::uint32_t ui = kGathered.m_uiVolumes++;
    kGathered.m_apkVolumes[ui] = pkVolume;
    kGathered.m_auiWork[ui] = VolumeWork(*pkVolume);
    kGathered.m_abSensible[ui] = IsSensibleVolume(*pkVolume);
}

// Gather
//   Updates every scene the file holds (world volumes follow their scene objects) and takes
//   the collision data of the scenes and the loose ones, with their model and world volumes.
void Gather(Gathered& kGathered, NiObjectStream& kStream) {
    for (std::uint32_t ui = 0; ui < kStream.GetObjectCount(); ui++) {
        NiObject* pkObject = kStream.GetObjectAt(ui);
        if (NiAVObject* pkScene = NiDynamicCast<NiAVObject>(pkObject)) {
            pkScene->Update(0.0f, false);
            GatherScene(kGathered, pkScene);
        } else {
            AddData(kGathered, NiDynamicCast<NiCollisionData>(pkObject));
        }
    }
    for (std::uint32_t ui = 0; ui < kGathered.m_uiData; ui++) {
        AddVolume(kGathered, kGathered.m_apkData[ui]->GetModelVolume());
        AddVolume(kGathered, kGathered.m_apkData[ui]->GetWorldVolume());
    }
}

// The steps and velocities of the pairs: at rest, one side moving, both moving, fast.
struct Motion {
    float m_fDt;
    NiPoint3 m_kVelocityA;
    NiPoint3 m_kVelocityB;
};
const Motion MOTIONS[] = {
    {1.0f, NiPoint3(0, 0, 0), NiPoint3(0, 0, 0)},
    {1.0f, NiPoint3(2, 0, 0), NiPoint3(0, 0, 0)},
    {0.5f, NiPoint3(0, -1, 0.5f), NiPoint3(1, 1, 0)},
    {0.1f, NiPoint3(-40, 25, 10), NiPoint3(30, 0, -20)},
};

// The triangles: a small one, a large tilted one, a needle and a single point.
struct Triangle {
    NiPoint3 m_akPoint[3];
};
const Triangle TRIANGLES[] = {
    {{NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(0, 1, 0)}},
    {{NiPoint3(-50, -50, -2), NiPoint3(50, -50, 2), NiPoint3(0, 60, 0)}},
    {{NiPoint3(-1, 0, 0), NiPoint3(0, 0, 0), NiPoint3(2, 0, 0)}},
    {{NiPoint3(0.5f, 0.5f, 0.5f), NiPoint3(0.5f, 0.5f, 0.5f), NiPoint3(0.5f, 0.5f, 0.5f)}},
};

// CheckFind
//   Aborts when a find reported a contact at a time that is not a number.
void CheckFind(bool bFound, float fTime, bool bSensible) {
    if (bFound && bSensible && std::isnan(fTime)) {
        std::abort(); // a contact at no time
    }
}

// RunPairs
//   Tests and finds of every ordered pair of distinct volumes with every motion, both with
//   and without normals.
void RunPairs(const Gathered& kGathered) {
    for (std::uint32_t uiA = 0; uiA < kGathered.m_uiVolumes; uiA++) {
        for (std::uint32_t uiB = 0; uiB < kGathered.m_uiVolumes; uiB++) {
            if (uiA == uiB || kGathered.m_auiWork[uiA] * kGathered.m_auiWork[uiB] > MAX_PAIR_WORK) {
                continue;
            }
            NiBoundingVolume& kA = *kGathered.m_apkVolumes[uiA];
            NiBoundingVolume& kB = *kGathered.m_apkVolumes[uiB];
            const bool bSensible = kGathered.m_abSensible[uiA] && kGathered.m_abSensible[uiB];
            int iMotion = 0;
            for (const Motion& kMotion : MOTIONS) {
                NiBoundingVolume::TestIntersect(kMotion.m_fDt, kA, kMotion.m_kVelocityA, kB,
                                                kMotion.m_kVelocityB);
                float fTime = 0.0f;
                NiPoint3 kPoint;
                NiPoint3 kNormalA;
                NiPoint3 kNormalB;
                const bool bFound = NiBoundingVolume::FindIntersect(
                    kMotion.m_fDt, kA, kMotion.m_kVelocityA, kB, kMotion.m_kVelocityB, fTime,
                    kPoint, iMotion++ % 2 == 0, kNormalA, kNormalB);
                CheckFind(bFound, fTime, bSensible);
            }
        }
    }
}

// RunTriangles
//   Tests and finds of every volume against every triangle, still and moving.
void RunTriangles(const Gathered& kGathered) {
    for (std::uint32_t ui = 0; ui < kGathered.m_uiVolumes; ui++) {
        if (kGathered.m_auiWork[ui] > MAX_PAIR_WORK) {
            continue;
        }
        NiBoundingVolume& kVolume = *kGathered.m_apkVolumes[ui];
        int iMotion = 0;
        for (const Triangle& kTriangle : TRIANGLES) {
            for (const Motion& kMotion : MOTIONS) {
                const NiPoint3* pkP = kTriangle.m_akPoint;
                NiBoundingVolume::TestTriIntersect(kMotion.m_fDt, kVolume, kMotion.m_kVelocityA,
                                                   pkP[0], pkP[1], pkP[2], kMotion.m_kVelocityB);
                float fTime = 0.0f;
                NiPoint3 kPoint;
                NiPoint3 kNormalV;
                NiPoint3 kNormalTri;
                const bool bFound = NiBoundingVolume::FindTriIntersect(
                    kMotion.m_fDt, kVolume, kMotion.m_kVelocityA, pkP[0], pkP[1], pkP[2],
                    kMotion.m_kVelocityB, fTime, kPoint, iMotion++ % 2 == 0, kNormalV, kNormalTri);
                CheckFind(bFound, fTime, kGathered.m_abSensible[ui]);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    static const bool s_bStarted = [] {
        NiInit();
        NiCollisionLibrary::Init();
        return NiCollisionLibrary::IsInitialized();
    }();
    if (!s_bStarted) {
        std::abort(); // the collision classes must be known to the loader
    }
    if (uiSize > 0xFFFFFFFFu) {
        return 0;
    }

    const std::uint32_t uiLiveBefore = NiRefObject::GetLiveObjectCount();
    {
        NiObjectStream kStream;
        const bool bLoaded = kStream.Load(reinterpret_cast<const char*>(pucData),
                                          static_cast<std::uint32_t>(uiSize));
        if (!bLoaded && kStream.GetErrorCode() == 0) {
            std::abort(); // a failed load must say why
        }
        if (bLoaded) {
            Gathered kGathered;
            Gather(kGathered, kStream);
            RunPairs(kGathered);
            RunTriangles(kGathered);
        }
    }
    if (NiRefObject::GetLiveObjectCount() != uiLiveBefore) {
        std::abort(); // objects of the load outlived it
    }
    return 0;
}
