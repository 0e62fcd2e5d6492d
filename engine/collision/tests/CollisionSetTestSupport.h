#pragma once

// What the collision-set and pair-handler tests share: named scene objects with collision data
// made in code, a spy in place of the sphere-sphere find that logs every volume pair the
// traversal tests (and answers from a set of touching pairs), and a fixture that resets both.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/tests/CollisionTestSupport.h"
#include "engine/collision/tests/TriangleTreeTestSupport.h"
#include "engine/core/geometry/tests/GeometryTestSupport.h"
#include "engine/core/scene/NiNode.h"

// The volume pairs the spy heard of, by the names of their objects ("a:b"), and the pairs it
// answers as touching ("*" for all).
struct PairLog {
    // Held until the reset, so that no object of an earlier scene goes while watched.
    std::vector<NiRefPtr<NiAVObject>> m_kWatched;
    std::vector<std::string> m_kTested;
    std::set<std::string> m_kTouching;

    static PairLog& Get() {
        static PairLog s_kLog;
        return s_kLog;
    }
    void Reset() { *this = PairLog(); }
};

// NameOfVolume
//   The name of the watched object whose world volume is pkVolume, or "?".
inline std::string NameOfVolume(const NiBoundingVolume* pkVolume) {
    for (NiAVObject* pkObject : PairLog::Get().m_kWatched) {
        auto* pkData = NiDynamicCast<NiCollisionData>(pkObject->GetCollisionObject());
        if (pkData && pkData->GetWorldVolume() == pkVolume) {
            return pkObject->GetName() ? pkObject->GetName() : "";
        }
    }
    return "?";
}

// SpySphereFind
//   Logs the pair and answers from the touching set: time 0 at the first sphere's centre,
//   normals along x.
inline bool SpySphereFind(float /*fDt*/, NiBoundingVolume& kA, const NiPoint3& /*kVelocityA*/,
                          NiBoundingVolume& kB, const NiPoint3& /*kVelocityB*/, float& fTime,
                          NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                          NiPoint3& kNormalB) {
    PairLog& kLog = PairLog::Get();
    const std::string kPair = NameOfVolume(&kA) + ":" + NameOfVolume(&kB);
    kLog.m_kTested.push_back(kPair);
    if (!kLog.m_kTouching.count(kPair) && !kLog.m_kTouching.count("*")) {
        return false;
    }
    fTime = 0.0f;
    kPoint = static_cast<NiSphereBV&>(kA).GetCenter();
    if (bCalcNormals) {
        kNormalA = NiPoint3::UNIT_X;
        kNormalB = -NiPoint3::UNIT_X;
    }
    return true;
}

// One side of a record as a callback saw it, with copies of its triangle's positions (the
// record's pointers last only as long as the report).
struct HeardSide {
    NiAVObject* m_pkRegistered = nullptr;
    NiAVObject* m_pkGeometry = nullptr;
    NiPoint3 m_kNormal;
    bool m_bWorldTriangle = false;
    bool m_bModelTriangle = false;
    NiPoint3 m_akWorld[3];
    NiPoint3 m_akModel[3];
};

// One call of the recording callback: whose collision data held it, and the record.
struct HeardRecord {
    NiAVObject* m_pkListener = nullptr;
    float m_fTime = 0.0f;
    NiPoint3 m_kPoint;
    HeardSide m_kA;
    HeardSide m_kB;
};

// The calls the set's recording callback heard and what it answers: the answers in turn, then
// m_iAnswer.
struct SetContactLog {
    std::vector<HeardRecord> m_kHeard;
    std::vector<std::int32_t> m_kAnswers;
    std::int32_t m_iAnswer = 0;

    static SetContactLog& Get() {
        static SetContactLog s_kLog;
        return s_kLog;
    }
    void Reset() { *this = SetContactLog(); }
};

// CopySide
//   A side of a record into kSide.
inline void CopySide(NiAVObject* pkRegistered, NiAVObject* pkGeometry, const NiPoint3& kNormal,
                     NiPoint3** ppkWorld, NiPoint3** ppkModel, HeardSide& kSide) {
    kSide.m_pkRegistered = pkRegistered;
    kSide.m_pkGeometry = pkGeometry;
    kSide.m_kNormal = kNormal;
    kSide.m_bWorldTriangle = ppkWorld != nullptr;
    kSide.m_bModelTriangle = ppkModel != nullptr;
    for (int k = 0; k < 3; k++) {
        kSide.m_akWorld[k] = ppkWorld ? *ppkWorld[k] : NiPoint3::ZERO;
        kSide.m_akModel[k] = ppkModel ? *ppkModel[k] : NiPoint3::ZERO;
    }
}

// SetRecordingCallback
//   Copies the record, with the listener found as the callback data of geometry object A's
//   collision data when it holds this callback, else of registered object A's; answers the
//   log's next answer.
inline std::int32_t SetRecordingCallback(NiCollisionRecord& kRecord) {
    SetContactLog& kLog = SetContactLog::Get();
    HeardRecord kHeard;
    for (NiAVObject* pkObject : {kRecord.m_pkGeometryA, kRecord.m_pkRegisteredA}) {
        auto* pkData =
            pkObject ? NiDynamicCast<NiCollisionData>(pkObject->GetCollisionObject()) : nullptr;
        if (pkData && pkData->GetCollideCallback() == &SetRecordingCallback &&
            !kHeard.m_pkListener) {
            kHeard.m_pkListener = static_cast<NiAVObject*>(pkData->GetCollideCallbackData());
        }
    }
    kHeard.m_fTime = kRecord.m_fTime;
    kHeard.m_kPoint = kRecord.m_kPoint;
    CopySide(kRecord.m_pkRegisteredA, kRecord.m_pkGeometryA, kRecord.m_kNormalA,
             kRecord.m_ppkTriangleA, kRecord.m_ppkModelTriangleA, kHeard.m_kA);
    CopySide(kRecord.m_pkRegisteredB, kRecord.m_pkGeometryB, kRecord.m_kNormalB,
             kRecord.m_ppkTriangleB, kRecord.m_ppkModelTriangleB, kHeard.m_kB);
    kLog.m_kHeard.push_back(kHeard);
    const std::size_t uiHeard = kLog.m_kHeard.size();
    return uiHeard <= kLog.m_kAnswers.size() ? kLog.m_kAnswers[uiHeard - 1] : kLog.m_iAnswer;
}

// ListenToSet
//   Gives pkObject's collision data (made when it has none) the recording callback with the
//   object as its data.
inline NiCollisionData* ListenToSet(NiAVObject* pkObject) {
    auto* pkData = NiDynamicCast<NiCollisionData>(pkObject->GetCollisionObject());
    if (!pkData) {
        pkData = new NiCollisionData(pkObject);
    }
    pkData->SetCollideCallback(&SetRecordingCallback);
    pkData->SetCollideCallbackData(pkObject);
    return pkData;
}

// Runs the libraries, empties the logs and lets the spy stand in for the sphere-sphere find
// when a test asks for it (SpyOnSphereFinds).
class CollisionSetTest : public CollisionTest {
protected:
    void SetUp() override {
        CollisionTest::SetUp();
        SetContactLog::Get().Reset();
        PairLog::Get().Reset();
    }
    void TearDown() override {
        PairLog::Get().Reset();
        SetContactLog::Get().Reset();
        CollisionTest::TearDown();
    }

    static void SpyOnSphereFinds() {
        NiBoundingVolume::SetFindFunction(NiBoundingVolume::SPHERE_BV, NiBoundingVolume::SPHERE_BV,
                                          &SpySphereFind);
    }
};

// Named
//   pkObject with the name, returned for chaining.
template <class T>
T* Named(T* pkObject, const char* pcName) {
    pkObject->SetName(pcName);
    return pkObject;
}

// GiveData
//   pkObject's collision data (made when it has none) with the modes and, when pkVolume is not
//   null, that model volume; watched by the pair spy.
inline NiCollisionData* GiveData(NiAVObject* pkObject, NiCollisionData::CollisionMode eMode,
                                 NiCollisionData::PropagationMode ePropagation,
                                 NiBoundingVolume* pkVolume = nullptr) {
    auto* pkData = NiDynamicCast<NiCollisionData>(pkObject->GetCollisionObject());
    if (!pkData) {
        pkData = new NiCollisionData(pkObject);
    }
    pkData->SetCollisionMode(eMode);
    pkData->SetPropagationMode(ePropagation);
    if (pkVolume) {
        pkData->SetModelVolume(pkVolume);
    }
    PairLog::Get().m_kWatched.push_back(pkObject);
    return pkData;
}

// VolumeLeaf
//   A named leaf (world bound radius 1 about its origin) tested by a unit model sphere, USE_ABV
//   with ePropagation.
inline NiRefPtr<NiAVObject>
VolumeLeaf(const char* pcName,
           NiCollisionData::PropagationMode ePropagation = NiCollisionData::PROPAGATE_NEVER) {
    NiRefPtr<NiAVObject> spLeaf = Named(new TestLeaf, pcName);
    GiveData(spLeaf, NiCollisionData::USE_ABV, ePropagation, new NiSphereBV(1.0f));
    return spLeaf;
}

// Attach
//   pkParent with the children attached in order, returned for chaining.
inline NiNode* Attach(NiNode* pkParent, std::initializer_list<NiAVObject*> kChildren) {
    for (NiAVObject* pkChild : kChildren) {
        pkParent->AttachChild(pkChild);
    }
    return pkParent;
}

// ShapeOfMesh
//   A named triangle shape over kMesh.
inline NiRefPtr<NiAVObject> ShapeOfMesh(const TriangleMesh& kMesh, const char* pcName) {
    MeshArrays kArrays;
    kArrays.m_kVertices = kMesh.m_kVertices;
    NiAVObject* pkShape = new NiTriShape(MakeShapeData(kArrays, kMesh.m_kList));
    return Named(pkShape, pcName);
}

// FlatSquare / UprightSquare
//   Two triangles over [-1, 1]^2 in the z = 0 plane (normal +z by their winding), and the same
//   square stood up in the x = 0 plane over y, z in [-1, 1]; the two cross along the y axis.
inline TriangleMesh FlatSquare() {
    TriangleMesh kMesh;
    kMesh.m_kVertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    kMesh.m_kList = {0, 1, 2, 0, 2, 3};
    return kMesh;
}
inline TriangleMesh UprightSquare() {
    TriangleMesh kMesh;
    kMesh.m_kVertices = {{0, -1, -1}, {0, 1, -1}, {0, 1, 1}, {0, -1, 1}};
    kMesh.m_kList = {0, 1, 2, 0, 2, 3};
    return kMesh;
}

// Joined
//   The strings joined with spaces, for readable comparisons of logs.
inline std::string Joined(const std::vector<std::string>& kParts) {
    std::string kText;
    for (const std::string& kPart : kParts) {
        kText += (kText.empty() ? "" : " ") + kPart;
    }
    return kText;
}
