#pragma once

// What the triangle-tree tests share: generated meshes as plain arrays, the tree's private
// parts for building trees of a chosen shape, walks over a tree, a callback that records every
// contact it hears of, and a pick sink that records every hit.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiOBBPickSink.h"
#include "engine/collision/NiOBBTree.h"
#include "engine/collision/tests/RandomShapes.h"
#include "engine/core/math/NiTransform.h"

// A triangle mesh: vertices and three indices per triangle.
struct TriangleMesh {
    std::vector<NiPoint3> m_kVertices;
    std::vector<std::uint16_t> m_kList;

    std::uint16_t TriangleCount() const { return static_cast<std::uint16_t>(m_kList.size() / 3); }
    std::uint16_t VertexCount() const { return static_cast<std::uint16_t>(m_kVertices.size()); }
    const NiPoint3& Corner(std::uint32_t uiTriangle, std::uint32_t uiCorner) const {
        return m_kVertices[m_kList[3 * uiTriangle + uiCorner]];
    }
};

// GridMesh
//   A height field of uiColumns x uiRows quads (two triangles each) of side fSpacing in the
//   x-y plane, raised by a gentle wave when bWavy.
inline TriangleMesh GridMesh(std::uint32_t uiColumns, std::uint32_t uiRows, float fSpacing,
                             bool bWavy) {
    TriangleMesh kMesh;
    for (std::uint32_t uiY = 0; uiY <= uiRows; uiY++) {
        for (std::uint32_t uiX = 0; uiX <= uiColumns; uiX++) {
            const float fX = static_cast<float>(uiX) * fSpacing;
            const float fY = static_cast<float>(uiY) * fSpacing;
            const float fZ = bWavy ? 0.3f * std::sin(fX * 0.7f) * std::cos(fY * 0.4f) : 0.0f;
            kMesh.m_kVertices.emplace_back(fX, fY, fZ);
        }
    }
    const auto kIndex = [uiColumns](std::uint32_t uiX, std::uint32_t uiY) {
        return static_cast<std::uint16_t>(uiY * (uiColumns + 1) + uiX);
    };
    for (std::uint32_t uiY = 0; uiY < uiRows; uiY++) {
        for (std::uint32_t uiX = 0; uiX < uiColumns; uiX++) {
            kMesh.m_kList.insert(kMesh.m_kList.end(),
                                 {kIndex(uiX, uiY), kIndex(uiX + 1, uiY), kIndex(uiX + 1, uiY + 1),
                                  kIndex(uiX, uiY), kIndex(uiX + 1, uiY + 1),
                                  kIndex(uiX, uiY + 1)});
        }
    }
    return kMesh;
}

// SoupMesh
//   uiCount independent triangles with corners within fSize of random points in a cube of
//   half-width fRange.
inline TriangleMesh SoupMesh(std::uint32_t uiSeed, std::uint32_t uiCount, float fRange,
                             float fSize) {
    RandomShapes kRandom(uiSeed);
    TriangleMesh kMesh;
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        const NiPoint3 kCenter = kRandom.Point(fRange);
        for (int k = 0; k < 3; k++) {
            kMesh.m_kList.push_back(static_cast<std::uint16_t>(kMesh.m_kVertices.size()));
            kMesh.m_kVertices.push_back(kCenter + kRandom.Point(fSize));
        }
    }
    return kMesh;
}

// RowMesh
//   uiCount unit right triangles side by side along x in the z = 0 plane, triangle i over
//   [i, i + 1]; each has vertices of its own.
inline TriangleMesh RowMesh(std::uint32_t uiCount) {
    TriangleMesh kMesh;
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        const float fX = static_cast<float>(ui);
        kMesh.m_kList.push_back(static_cast<std::uint16_t>(kMesh.m_kVertices.size()));
        kMesh.m_kVertices.emplace_back(fX, 0.0f, 0.0f);
        kMesh.m_kList.push_back(static_cast<std::uint16_t>(kMesh.m_kVertices.size()));
        kMesh.m_kVertices.emplace_back(fX + 1.0f, 0.0f, 0.0f);
        kMesh.m_kList.push_back(static_cast<std::uint16_t>(kMesh.m_kVertices.size()));
        kMesh.m_kVertices.emplace_back(fX, 1.0f, 0.0f);
    }
    return kMesh;
}

// A mesh with a tree over it: the model vertices are the mesh's, the world vertices a copy
// carried by a transform.
struct MeshTree {
    TriangleMesh m_kMesh;
    std::vector<NiPoint3> m_kWorld;
    std::unique_ptr<NiOBBTreeRoot> m_spRoot;

    // Place
    //   World vertices and the root's transform from kTransform.
    void Place(const NiTransform& kTransform) {
        for (std::size_t ui = 0; ui < m_kWorld.size(); ui++) {
            m_kWorld[ui] = kTransform.TimesPoint(m_kMesh.m_kVertices[ui]);
        }
        if (m_spRoot) {
            m_spRoot->SetWorldTransform(kTransform);
        }
    }

    // TriangleOf
    //   The mesh triangle whose world vertices kLeaf points at, or -1.
    int TriangleOf(NiOBBLeaf& kLeaf) const {
        NiPoint3** ppkCorner = kLeaf.GetWorldTriangle();
        for (std::uint32_t ui = 0; ui < m_kMesh.TriangleCount(); ui++) {
            bool bSame = true;
            for (std::uint32_t k = 0; k < 3; k++) {
                bSame = bSame && ppkCorner[k] == &m_kWorld[m_kMesh.m_kList[3 * ui + k]];
            }
            if (bSame) {
                return static_cast<int>(ui);
            }
        }
        return -1;
    }
};

// MakeMeshTree
//   The tree of kMesh with iThreshold, world vertices equal to the model vertices.
inline MeshTree MakeMeshTree(TriangleMesh kMesh, std::int32_t iThreshold = 1) {
    MeshTree kTree;
    kTree.m_kMesh = std::move(kMesh);
    kTree.m_kWorld = kTree.m_kMesh.m_kVertices;
    kTree.m_spRoot = NiOBBTreeRoot::Create(
        kTree.m_kMesh.TriangleCount(), kTree.m_kMesh.m_kList.data(), kTree.m_kMesh.VertexCount(),
        kTree.m_kMesh.m_kVertices.data(), kTree.m_kWorld.data(), iThreshold);
    return kTree;
}

// The tree's private parts, for trees of a shape the tests choose.
class NiOBBTreeTestAccess {
    // A root that owns nodes made one by one.
    class HandMadeRoot : public NiOBBTreeRoot {
    public:
        std::vector<std::unique_ptr<NiOBBNode>> m_kNodes;
    };

    // Keep
    //   Hands spNode to kRoot, which NewRoot made.
    static void Keep(NiOBBTreeRoot& kRoot, std::unique_ptr<NiOBBNode> spNode) {
        if (spNode) {
            static_cast<HandMadeRoot&>(kRoot).m_kNodes.push_back(std::move(spNode));
        }
    }

public:
    using SplitFunction = void (*)(const NiBox&, const NiPoint3*, std::int32_t, std::int32_t,
                                   const std::uint16_t*, std::uint16_t*, std::int32_t&,
                                   std::int32_t&);

    // BuildWithSplit
    //   The build with another partition.
    static std::unique_ptr<NiOBBTreeRoot> BuildWithSplit(TriangleMesh& kMesh,
                                                         std::vector<NiPoint3>& kWorld,
                                                         std::int32_t iThreshold,
                                                         SplitFunction pfnSplit) {
        return NiOBBTreeRoot::Build(kMesh.TriangleCount(), kMesh.m_kList.data(),
                                    kMesh.m_kVertices.data(), kWorld.data(), iThreshold, pfnSplit);
    }

    // NewRoot / SetTop / SetChildren / SetBox
    //   A root without nodes, and the pieces to hang nodes of one's own under it: the root
    //   keeps the nodes given to it (a built tree's nodes are in its block instead).
    static std::unique_ptr<NiOBBTreeRoot> NewRoot() {
        return std::unique_ptr<NiOBBTreeRoot>(new HandMadeRoot);
    }
    static void SetTop(NiOBBTreeRoot& kRoot, std::unique_ptr<NiOBBNode> spTop) {
        kRoot.m_pkTop = spTop.get();
        Keep(kRoot, std::move(spTop));
    }
    static void SetChildren(NiOBBNode& kNode, std::unique_ptr<NiOBBNode> spChild0,
                            std::unique_ptr<NiOBBNode> spChild1) {
        kNode.m_apkChild[0] = spChild0.get();
        kNode.m_apkChild[1] = spChild1.get();
        Keep(*kNode.m_pkRoot, std::move(spChild0));
        Keep(*kNode.m_pkRoot, std::move(spChild1));
    }
    static void SetBox(NiOBBNode& kNode, const NiBox& kBox) {
        kNode.m_kModelBox = kBox;
        kNode.m_kWorldBox = kBox;
    }
};

// TreeNodes
//   Every node of the tree below (and including) pkTop, parents before children, child 0's
//   subtree before child 1's.
inline std::vector<NiOBBNode*> TreeNodes(NiOBBNode* pkTop) {
    std::vector<NiOBBNode*> kNodes;
    std::vector<NiOBBNode*> kPending = {pkTop};
    while (!kPending.empty()) {
        NiOBBNode* pkNode = kPending.back();
        kPending.pop_back();
        if (!pkNode) {
            continue;
        }
        kNodes.push_back(pkNode);
        kPending.push_back(pkNode->GetChild(1));
        kPending.push_back(pkNode->GetChild(0));
    }
    return kNodes;
}

// TreeLeaves
//   The leaves in descent order.
inline std::vector<NiOBBLeaf*> TreeLeaves(NiOBBNode* pkTop) {
    std::vector<NiOBBLeaf*> kLeaves;
    for (NiOBBNode* pkNode : TreeNodes(pkTop)) {
        if (pkNode->IsLeaf()) {
            kLeaves.push_back(static_cast<NiOBBLeaf*>(pkNode));
        }
    }
    return kLeaves;
}

// BoxHolds
//   Whether kPoint lies in kBox, allowing fSlack beyond each face.
inline bool BoxHolds(const NiBox& kBox, const NiPoint3& kPoint, float fSlack) {
    const NiPoint3 kDiff = kPoint - kBox.m_kCenter;
    for (int k = 0; k < 3; k++) {
        if (std::fabs(kDiff.Dot(kBox.m_akAxis[k])) > kBox.m_afExtent[k] + fSlack) {
            return false;
        }
    }
    return true;
}

// What the recording callback copies of a record.
struct HeardContact {
    NiAVObject* m_pkRegisteredA;
    NiAVObject* m_pkRegisteredB;
    NiAVObject* m_pkGeometryA;
    NiAVObject* m_pkGeometryB;
    float m_fTime;
    NiPoint3 m_kPoint;
    NiPoint3 m_kNormalA;
    NiPoint3 m_kNormalB;
    NiPoint3** m_ppkTriangleA;
    NiPoint3** m_ppkTriangleB;
    NiPoint3** m_ppkModelTriangleA;
    NiPoint3** m_ppkModelTriangleB;
    // Which callback heard it: the object the callback's collision data belongs to.
    NiAVObject* m_pkListener;
};

// The contacts the recording callbacks heard, and what they answer: the answers are taken in
// turn, and m_iAnswer once they run out.
struct ContactLog {
    std::vector<HeardContact> m_kHeard;
    std::vector<std::int32_t> m_kAnswers;
    std::int32_t m_iAnswer = 0;

    static ContactLog& Get() {
        static ContactLog s_kLog;
        return s_kLog;
    }
    void Reset() { *this = ContactLog(); }
};

// RecordingCallback
//   Copies the record (with the object whose collision data holds the callback as its
//   callback data) and answers the next answer of the log.
inline std::int32_t RecordingCallback(NiCollisionRecord& kRecord) {
    ContactLog& kLog = ContactLog::Get();
    NiAVObject* pkListener = nullptr;
    for (NiAVObject* pkObject : {kRecord.m_pkRegisteredA, kRecord.m_pkGeometryA}) {
        NiCollisionData* pkData =
            pkObject ? NiDynamicCast<NiCollisionData>(pkObject->GetCollisionObject()) : nullptr;
        if (pkData && pkData->GetCollideCallback() == &RecordingCallback && !pkListener) {
            pkListener = static_cast<NiAVObject*>(pkData->GetCollideCallbackData());
        }
    }
    kLog.m_kHeard.push_back({kRecord.m_pkRegisteredA, kRecord.m_pkRegisteredB,
                             kRecord.m_pkGeometryA, kRecord.m_pkGeometryB, kRecord.m_fTime,
                             kRecord.m_kPoint, kRecord.m_kNormalA, kRecord.m_kNormalB,
                             kRecord.m_ppkTriangleA, kRecord.m_ppkTriangleB,
                             kRecord.m_ppkModelTriangleA, kRecord.m_ppkModelTriangleB, pkListener});
    const std::size_t uiHeard = kLog.m_kHeard.size();
    return uiHeard <= kLog.m_kAnswers.size() ? kLog.m_kAnswers[uiHeard - 1] : kLog.m_iAnswer;
}

// Listen
//   Gives pkObject collision data (when it has none) whose callback is RecordingCallback, with
//   the object as callback data; the data.
inline NiCollisionData* Listen(NiAVObject* pkObject) {
    NiCollisionData* pkData = NiDynamicCast<NiCollisionData>(pkObject->GetCollisionObject());
    if (!pkData) {
        pkData = new NiCollisionData(pkObject);
    }
    pkData->SetCollideCallback(&RecordingCallback);
    pkData->SetCollideCallbackData(pkObject);
    return pkData;
}

// One hit a pick reported.
struct PickHit {
    NiAVObject* m_pkObject;
    NiPoint3 m_kPoint;
    float m_fT;
    bool m_bHasNormal;
    NiPoint3 m_kNormal;
};

// A pick sink that keeps every hit in the order reported.
class RecordingPickSink : public NiOBBPickSink {
public:
    RecordingPickSink(bool bFrontOnly, bool bWantNormals)
        : m_bFrontOnly(bFrontOnly), m_bWantNormals(bWantNormals) {}

    bool GetFrontOnly() const override { return m_bFrontOnly; }
    bool GetWantNormals() const override { return m_bWantNormals; }
    void AddHit(NiAVObject* pkObject, const NiPoint3& kPoint, float fT,
                const NiPoint3* pkNormal) override {
        m_kHits.push_back(
            {pkObject, kPoint, fT, pkNormal != nullptr, pkNormal ? *pkNormal : NiPoint3::ZERO});
    }

    bool m_bFrontOnly;
    bool m_bWantNormals;
    std::vector<PickHit> m_kHits;
};
