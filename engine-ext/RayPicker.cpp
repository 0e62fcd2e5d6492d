#include "engine-ext/RayPicker.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>

#include "engine-ext/LineCapsuleIntersect.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiOBBPickSink.h"
#include "engine/collision/NiOBBTree.h"
#include "engine/collision/NiRayIntersect.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/core/geometry/NiTriBasedGeom.h"
#include "engine/core/geometry/NiTriBasedGeomData.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/geometry/NiTriStripsData.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiSwitchNode.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/MessageBox.h"

namespace {

// Set once the "geometry without vertices" box has been shown: a scene with such a geometry is
// picked every frame, so later ones only go to the debugger output.
std::atomic<bool> g_bNoVerticesShown{false};

// ReportNoVertices
//   Shows the box the first time in a run, traces it afterwards.
void ReportNoVertices() {
    if (!g_bNoVerticesShown.exchange(true)) {
        MessageBoxA(nullptr, "111", "aaa", MB_OK);
    } else {
        OutputDebugStringA("aaa: 111\n");
    }
}

// The box test's parallel tolerance and its open interval.
constexpr float kParallel = 1e-7f;

// SphereHit
//   The sphere volume test: the origin inside hits at 0; a sphere behind the ray or off the
//   line misses; otherwise the distance to the surface along the line to the centre.
bool SphereHit(const NiPoint3& kOrigin, const NiPoint3& kDirection, const NiSphereBV& kSphere,
               float& fT) {
    const NiPoint3 kToCentre = kSphere.GetCenter() - kOrigin;
    const float fRadius = kSphere.GetRadius();
    const float fDistance = kToCentre.Length();
    if (fDistance <= fRadius) {
        fT = 0.0f;
        return true;
    }
    const float fAlong = kToCentre.Dot(kDirection);
    if (fAlong < 0.0f) {
        return false;
    }
    const float fSqrLength = kDirection.SqrLength();
    if (fSqrLength <= 0.0f) {
        return false;
    }
    const float fSqrOff = NiPoint3::Cross(kToCentre, kDirection).SqrLength() / fSqrLength;
    if (fSqrOff > fRadius * fRadius) {
        return false;
    }
    fT = fDistance - fRadius;
    return true;
}

// BoxHit
//   The slab test against the box with each half-extent grown by fMargin; the normal is the
//   axis of the slab that gave t, turned against the direction.
bool BoxHit(const NiPoint3& kOrigin, const NiPoint3& kDirection, const NiBox& kBox, float fMargin,
            float& fT, NiPoint3& kNormal) {
    float fStart = -FLT_MAX;
    float fEnd = FLT_MAX;
    std::int32_t iStartAxis = -1;
    std::int32_t iEndAxis = -1;
    const NiPoint3 kToCentre = kBox.m_kCenter - kOrigin;
    for (std::int32_t i = 0; i < 3; i++) {
        const NiPoint3& kAxis = kBox.m_akAxis[i];
        const float fExtent = kBox.m_afExtent[i] + fMargin;
        const float fAlong = kAxis.Dot(kDirection);
        const float fOffset = kAxis.Dot(kToCentre);
        if (std::fabs(fAlong) <= kParallel) {
            if (std::fabs(fOffset) > fExtent) {
                return false;
            }
            continue;
        }
        float fT0 = (fOffset - fExtent) / fAlong;
        float fT1 = (fOffset + fExtent) / fAlong;
        if (fT0 > fT1) {
            const float fSwap = fT0;
            fT0 = fT1;
            fT1 = fSwap;
        }
        if (fT0 > fStart) {
            fStart = fT0;
            iStartAxis = i;
        }
        if (fT1 < fEnd) {
            fEnd = fT1;
            iEndAxis = i;
        }
        if (fStart > fEnd || fEnd < 0.0f) {
            return false;
        }
    }
    const bool bStart = fStart > 0.0f;
    fT = bStart ? fStart : fEnd;
    const std::int32_t iAxis = bStart ? iStartAxis : iEndAxis;
    kNormal = iAxis < 0 ? NiPoint3(0.0f, 0.0f, 0.0f) : kBox.m_akAxis[iAxis];
    if (kNormal.Dot(kDirection) > 0.0f) {
        kNormal = -kNormal;
    }
    return true;
}

// CapsuleHit
//   The nearer crossing of the line with the capsule ahead of the origin.
bool CapsuleHit(const NiPoint3& kOrigin, const NiPoint3& kDirection, const NiCapsuleBV& kCapsule,
                float& fT) {
    const NiSegment& kSegment = kCapsule.GetCapsule().m_kSegment;
    const Capsule3d kLine({kOrigin.x, kOrigin.y, kOrigin.z},
                          {kDirection.x, kDirection.y, kDirection.z}, 0.0);
    const Capsule3d kVolume(
        {kSegment.m_kOrigin.x, kSegment.m_kOrigin.y, kSegment.m_kOrigin.z},
        {kSegment.m_kDirection.x, kSegment.m_kDirection.y, kSegment.m_kDirection.z},
        kCapsule.GetRadius());
    std::int32_t iCount = 0;
    Vector3d akPoints[2];
    double adT[2] = {0.0, 0.0};
    if (!IntersectLineCapsule(kLine, kVolume, iCount, akPoints, adT)) {
        return false;
    }
    double dNearest = adT[0];
    if (iCount > 1 && adT[1] < dNearest) {
        dNearest = adT[1];
    }
    fT = static_cast<float>(dNearest);
    return true;
}

// The most triangles the trees of one picker hold together; past it the least recently used
// trees go (some 370 bytes a triangle).
constexpr std::uint32_t kTreeTriangleBudget = 1u << 17;

// IndexArrayOf
//   The array a geometry data keeps its triangles' indices in, for telling whether they were
//   replaced; null for a kind of data that does not show it.
const void* IndexArrayOf(const NiTriBasedGeomData* pkData) {
    if (const NiTriShapeData* pkShape = NiDynamicCast<const NiTriShapeData>(pkData)) {
        return pkShape->GetTriList();
    }
    if (const NiTriStripsData* pkStrips = NiDynamicCast<const NiTriStripsData>(pkData)) {
        return pkStrips->GetStripLists();
    }
    return nullptr;
}

} // namespace

// The tree over the triangles of one geometry data whose indices lie within its vertices, in
// model space: built over a copy of the vertices (so a tree never points at freed ones), with
// each tree triangle's number in the data. It stays while the data, its arrays and counts are
// the same and the vertices still equal the copy; anything else builds it again.
struct RayPicker::TriangleTree {
    const NiTriBasedGeomData* m_pkData = nullptr;
    const NiPoint3* m_pkVertexArray = nullptr;
    const void* m_pvIndexArray = nullptr;
    std::uint16_t m_usVertices = 0;
    std::uint16_t m_usTriangles = 0;
    std::vector<NiPoint3> m_kVertices;
    std::vector<std::uint16_t> m_kList;
    std::vector<std::uint16_t> m_kTriangle;
    std::unique_ptr<NiOBBTreeRoot> m_spRoot;
    std::uint64_t m_uiLastUse = 0;

    // IsFor
    //   Whether the tree still stands for pkData.
    bool IsFor(const NiTriBasedGeomData* pkData) const {
        return pkData == m_pkData && pkData->GetVertices() == m_pkVertexArray &&
               IndexArrayOf(pkData) == m_pvIndexArray && pkData->GetVertexCount() == m_usVertices &&
               pkData->GetTriangleCount() == m_usTriangles &&
               (m_kVertices.empty() || std::memcmp(m_kVertices.data(), pkData->GetVertices(),
                                                   m_kVertices.size() * sizeof(NiPoint3)) == 0);
    }

    // Build
    //   Takes pkData's vertices and proper triangles (three distinct indices within the
    //   vertices; the others cannot be hit) and builds the tree over them.
    void Build(NiTriBasedGeomData* pkData) {
        m_pkData = pkData;
        m_pkVertexArray = pkData->GetVertices();
        m_pvIndexArray = IndexArrayOf(pkData);
        m_usVertices = pkData->GetVertexCount();
        m_usTriangles = pkData->GetTriangleCount();
        m_kVertices.assign(m_pkVertexArray, m_pkVertexArray + m_usVertices);
        m_kList.clear();
        m_kTriangle.clear();
        for (std::uint16_t us = 0; us < m_usTriangles; us++) {
            std::uint16_t aus[3] = {0, 0, 0};
            pkData->GetTriangleIndices(us, aus[0], aus[1], aus[2]);
            if (aus[0] >= m_usVertices || aus[1] >= m_usVertices || aus[2] >= m_usVertices ||
                aus[0] == aus[1] || aus[1] == aus[2] || aus[0] == aus[2]) {
                continue;
            }
            m_kList.insert(m_kList.end(), {aus[0], aus[1], aus[2]});
            m_kTriangle.push_back(us);
        }
        // The old tree is handed in, so that a geometry whose vertices change from pick to
        // pick has its tree built again in the same node block.
        m_spRoot = NiOBBTreeRoot::Create(static_cast<std::uint16_t>(m_kTriangle.size()),
                                         m_kList.data(), m_usVertices, m_kVertices.data(),
                                         m_kVertices.data(), 1, std::move(m_spRoot));
    }
};

struct RayPicker::TriangleHit {
    std::uint16_t m_usTreeTriangle;
    NiPoint3 m_kPoint;
    float m_fT;
    float m_fB1;
    float m_fB2;
};

// Takes the tree's hits as they come, with the picker's front-face switch; the normals are the
// picker's own to make.
class RayPicker::HitSink : public NiOBBPickSink {
public:
    HitSink(bool bFrontOnly, std::vector<TriangleHit>& kHits)
        : m_bFrontOnly(bFrontOnly), m_kHits(kHits) {}

    bool GetFrontOnly() const override { return m_bFrontOnly; }
    bool GetWantNormals() const override { return false; }
    void AddHit(NiAVObject* /*pkObject*/, const NiPoint3& /*kPoint*/, float /*fT*/,
                const NiPoint3* /*pkNormal*/) override {}
    void AddTriangleHit(NiAVObject* /*pkObject*/, const NiOBBLeaf& kLeaf, const NiPoint3& kPoint,
                        float fT, float fU, float fV, const NiPoint3* /*pkNormal*/) override {
        m_kHits.push_back({kLeaf.GetTriangle(), kPoint, fT, fU, fV});
    }

private:
    bool m_bFrontOnly;
    std::vector<TriangleHit>& m_kHits;
};

// PickResult::PickResult
//   Only the object is set; the colour is opaque black until a hit asks for another.
PickResult::PickResult(NiAVObject* pkObject)
    : m_spObject(pkObject), m_fDistance(0.0f), m_usTriangle(0), m_usVertex0(0), m_usVertex1(0),
      m_usVertex2(0), m_kColor(0.0f, 0.0f, 0.0f, 1.0f), m_iVolumeKind(-1) {}

// RayPicker::RayPicker
//   The defaults; results grow one slot at a time.
RayPicker::RayPicker()
    : m_fVolumeMargin(0.0f), m_ePickType(0), m_eSortType(0), m_eIntersectType(1),
      m_eCoordinateType(1), m_bFrontOnly(1), m_bObserveAppCull(0), m_kResults(0, 1),
      m_pkLastResult(nullptr), m_bReturnTexture(0), m_bReturnNormal(0), m_bUseVertexNormals(0),
      m_bReturnColor(0) {}

// RayPicker::~RayPicker
//   The results are the picker's own; the target is released by its reference.
RayPicker::~RayPicker() {
    ClearResults();
}

std::unique_ptr<RayPicker> RayPicker::InitAllHits() {
    std::unique_ptr<RayPicker> pkPicker = std::make_unique<RayPicker>();
    pkPicker->m_ePickType = 0;
    pkPicker->m_eSortType = 0;
    pkPicker->m_eIntersectType = 0;
    return pkPicker;
}

// RayPicker::Pick
//   The sort compares each slot with every later one and swaps on a strictly nearer record,
//   so equal distances keep their order of discovery.
bool RayPicker::Pick(const NiPoint3& kOrigin, const NiPoint3& kDirection, bool bAppend) {
    if (!bAppend) {
        ClearResults();
    }
    if (!PickObject(kOrigin, kDirection, m_spTarget) || GetResultCount() == 0) {
        return false;
    }
    const std::uint32_t uiSize = m_kResults.GetSize();
    if (m_eSortType != 0 || m_eIntersectType == 0 || GetResultCount() <= 1) {
        return true;
    }
    if (m_ePickType == 0) {
        for (std::uint32_t ui = 0; ui < uiSize; ui++) {
            for (std::uint32_t uj = ui + 1; uj < uiSize; uj++) {
                PickResult* pkFirst = m_kResults.GetAt(ui);
                PickResult* pkLater = m_kResults.GetAt(uj);
                if (pkFirst != nullptr && pkLater != nullptr &&
                    pkLater->m_fDistance < pkFirst->m_fDistance) {
                    m_kResults.SetAt(ui, pkLater);
                    m_kResults.SetAt(uj, pkFirst);
                }
            }
        }
        return true;
    }
    PickResult* pkNearest = nullptr;
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        PickResult* pkResult = m_kResults.GetAt(ui);
        if (pkResult != nullptr &&
            (pkNearest == nullptr || pkResult->m_fDistance < pkNearest->m_fDistance)) {
            pkNearest = pkResult;
        }
    }
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        PickResult* pkResult = m_kResults.GetAt(ui);
        if (pkResult != pkNearest) {
            RetireResult(pkResult);
        }
    }
    m_kResults.RemoveAll();
    m_kResults.Add(pkNearest);
    m_pkLastResult = pkNearest;
    return true;
}

bool RayPicker::PickSorted(const NiPoint3& kOrigin, const NiPoint3& kDirection) {
    m_ePickType = 0;
    m_eSortType = 0;
    m_eIntersectType = 2;
    return Pick(kOrigin, kDirection, false);
}

PickResult* RayPicker::GetResult(std::uint32_t uiIndex) const {
    if (uiIndex >= GetResultCount() || uiIndex >= m_kResults.GetSize()) {
        return nullptr;
    }
    return m_kResults.GetAt(uiIndex);
}

// RayPicker::ClearResults
//   Retires each record held, empty slots skipped.
void RayPicker::ClearResults() {
    for (std::uint32_t ui = 0; ui < m_kResults.GetSize(); ui++) {
        RetireResult(m_kResults.GetAt(ui));
    }
    m_kResults.RemoveAll();
    m_pkLastResult = nullptr;
}

// RayPicker::NewResult
//   A spare record when there is one, else a new one; either way only the object set.
PickResult* RayPicker::NewResult(NiAVObject* pkObject) {
    if (m_kSpareResults.empty()) {
        return new PickResult(pkObject);
    }
    PickResult* pkResult = m_kSpareResults.back().release();
    m_kSpareResults.pop_back();
    *pkResult = PickResult(pkObject);
    return pkResult;
}

// RayPicker::RetireResult
//   The record lets go of its objects and waits for the next pick among the spares, up to
//   kMostSpareResults of them; beyond that it is deleted.
void RayPicker::RetireResult(PickResult* pkResult) {
    if (pkResult == nullptr) {
        return;
    }
    if (m_kSpareResults.size() >= kMostSpareResults) {
        delete pkResult;
        return;
    }
    *pkResult = PickResult();
    m_kSpareResults.emplace_back(pkResult);
}

void RayPicker::AddResult(PickResult* pkResult) {
    m_kResults.AddFirstEmpty(pkResult);
    m_pkLastResult = pkResult;
}

bool RayPicker::PickObject(const NiPoint3& kOrigin, const NiPoint3& kDirection,
                           NiAVObject* pkObject) {
    if (pkObject == nullptr || (m_bObserveAppCull && pkObject->GetAppCulled())) {
        return false;
    }
    NiCollisionData* pkData = NiDynamicCast<NiCollisionData>(pkObject->GetCollisionObject());
    if (m_eIntersectType == 2 && pkData != nullptr) {
        const std::int32_t iVolume = VolumeTest(kOrigin, kDirection, pkObject, pkData);
        if (iVolume == 1) {
            return true;
        }
        if (iVolume == 2) {
            return false;
        }
    } else if (!IntersectRayBound(*pkObject, kOrigin, kDirection)) {
        return false;
    }
    if (NiNode* pkNode = NiDynamicCast<NiNode>(pkObject)) {
        return NodeStep(kOrigin, kDirection, pkNode);
    }
    if (NiTriBasedGeom* pkGeometry = NiDynamicCast<NiTriBasedGeom>(pkObject)) {
        return TriangleStep(kOrigin, kDirection, pkGeometry);
    }
    return false;
}

bool RayPicker::NodeStep(const NiPoint3& kOrigin, const NiPoint3& kDirection, NiNode* pkNode) {
    if (m_ePickType == 1 && m_eIntersectType == 0) {
        AddResult(NewResult(pkNode));
        return true;
    }
    if (NiSwitchNode* pkSwitch = NiDynamicCast<NiSwitchNode>(pkNode)) {
        const std::int32_t iIndex = pkSwitch->GetIndex();
        if (iIndex < 0 || static_cast<std::uint32_t>(iIndex) >= pkSwitch->GetChildCount()) {
            return false;
        }
        if (IsFirstHitUnsorted() && m_eIntersectType != 2 && GetResultCount() > 0) {
            return true;
        }
        return PickObject(kOrigin, kDirection, pkSwitch->GetAt(static_cast<std::uint32_t>(iIndex)));
    }
    bool bHit = false;
    for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
        if (IsFirstHitUnsorted() && GetResultCount() > 0) {
            return true;
        }
        if (PickObject(kOrigin, kDirection, pkNode->GetAt(ui))) {
            bHit = true;
        }
    }
    return bHit;
}

// RayPicker::TreeFor
//   A tree that no longer stands for its data is built again in place; a new one may send
//   the least recently used trees away to stay within the budget.
RayPicker::TriangleTree* RayPicker::TreeFor(NiTriBasedGeomData* pkData) {
    m_uiTreeUses++;
    TriangleTree* pkTree = nullptr;
    for (const std::unique_ptr<TriangleTree>& spTree : m_kTrees) {
        if (spTree->m_pkData == pkData) {
            pkTree = spTree.get();
            break;
        }
    }
    if (pkTree == nullptr) {
        std::uint32_t uiHeld = pkData->GetTriangleCount();
        for (const std::unique_ptr<TriangleTree>& spTree : m_kTrees) {
            uiHeld += spTree->m_usTriangles;
        }
        while (uiHeld > kTreeTriangleBudget && !m_kTrees.empty()) {
            const auto kOldest = std::min_element(m_kTrees.begin(), m_kTrees.end(),
                                                  [](const std::unique_ptr<TriangleTree>& spA,
                                                     const std::unique_ptr<TriangleTree>& spB) {
                                                      return spA->m_uiLastUse < spB->m_uiLastUse;
                                                  });
            uiHeld -= (*kOldest)->m_usTriangles;
            m_kTrees.erase(kOldest);
        }
        std::unique_ptr<TriangleTree> spTree(new (std::nothrow) TriangleTree);
        if (!spTree) {
            return nullptr;
        }
        pkTree = spTree.get();
        m_kTrees.push_back(std::move(spTree));
        pkTree->Build(pkData);
    } else if (!pkTree->IsFor(pkData)) {
        pkTree->Build(pkData);
    }
    pkTree->m_uiLastUse = m_uiTreeUses;
    return pkTree->m_spRoot ? pkTree : nullptr;
}

// RayPicker::TriangleStep
//   The ray goes into model space once; each hit goes back to world space when asked. A
//   triangle whose indices fall outside the vertices is skipped, and a geometry of scale 0
//   has no triangles to meet. The tree's descent finds the triangles the ray meets; they are
//   taken in index order, as a walk over every triangle would meet them.
bool RayPicker::TriangleStep(const NiPoint3& kOrigin, const NiPoint3& kDirection,
                             NiTriBasedGeom* pkGeometry) {
    if (m_eIntersectType == 2) {
        return false;
    }
    if (m_eIntersectType == 0) {
        AddResult(NewResult(pkGeometry));
        return true;
    }
    NiTriBasedGeomData* pkData = pkGeometry->GetTriBasedGeomData();
    const float fScale = pkGeometry->GetWorldScale();
    if (pkData == nullptr || fScale == 0.0f || pkData->GetTriangleCount() == 0) {
        return false;
    }
    if (pkData->GetVertices() == nullptr) {
        ReportNoVertices();
        return false;
    }
    const NiMatrix3& kRotate = pkGeometry->GetWorldRotate();
    const NiPoint3& kTranslate = pkGeometry->GetWorldTranslate();
    const NiPoint3 kModelOrigin =
        NiPoint3::TimesMatrix(kOrigin - kTranslate, kRotate) * (1.0f / fScale);
    const NiPoint3 kModelDirection = NiPoint3::TimesMatrix(kDirection, kRotate) * (1.0f / fScale);

    TriangleTree* pkTree = TreeFor(pkData);
    if (pkTree == nullptr) {
        return false;
    }
    m_kTriangleHits.clear();
    HitSink kSink(m_bFrontOnly != 0, m_kTriangleHits);
    bool bLastHit = false;
    pkTree->m_spRoot->Pick(kModelOrigin, kModelDirection, kSink, nullptr, bLastHit);
    std::sort(m_kTriangleHits.begin(), m_kTriangleHits.end(),
              [](const TriangleHit& kA, const TriangleHit& kB) {
                  return kA.m_usTreeTriangle < kB.m_usTreeTriangle;
              });

    const NiPoint3* pkVertices = pkData->GetVertices();
    const NiPoint3* pkNormals = pkData->GetNormals();
    const NiPoint2* pkTextures = pkData->GetTextures();
    const NiColorRGBA* pkColors = pkData->GetColors();
    bool bHit = false;
    for (const TriangleHit& kHit : m_kTriangleHits) {
        const std::uint16_t* pusCorner = &pkTree->m_kList[3u * kHit.m_usTreeTriangle];
        const std::uint16_t aus[3] = {pusCorner[0], pusCorner[1], pusCorner[2]};
        const NiPoint3& kP0 = pkVertices[aus[0]];
        const NiPoint3& kP1 = pkVertices[aus[1]];
        const NiPoint3& kP2 = pkVertices[aus[2]];
        const NiPoint3& kPoint = kHit.m_kPoint;
        const float fT = kHit.m_fT;
        const float fB1 = kHit.m_fB1;
        const float fB2 = kHit.m_fB2;
        const float fB0 = 1.0f - fB1 - fB2;
        PickResult* pkResult = NewResult(pkGeometry);
        pkResult->m_kIntersection =
            m_eCoordinateType == 1 ? kRotate.TimesPoint(kPoint) * fScale + kTranslate : kPoint;
        pkResult->m_fDistance = fT;
        pkResult->m_usTriangle = pkTree->m_kTriangle[kHit.m_usTreeTriangle];
        pkResult->m_usVertex0 = aus[0];
        pkResult->m_usVertex1 = aus[1];
        pkResult->m_usVertex2 = aus[2];
        if (m_bReturnTexture && pkTextures != nullptr) {
            const NiPoint2& kT0 = pkTextures[aus[0]];
            const NiPoint2& kT1 = pkTextures[aus[1]];
            const NiPoint2& kT2 = pkTextures[aus[2]];
            pkResult->m_kTexture = NiPoint2(fB0 * kT0.x + fB1 * kT1.x + fB2 * kT2.x,
                                            fB0 * kT0.y + fB1 * kT1.y + fB2 * kT2.y);
        }
        if (m_bReturnNormal) {
            NiPoint3 kNormal;
            if (m_bUseVertexNormals && pkNormals != nullptr) {
                kNormal =
                    pkNormals[aus[0]] * fB0 + pkNormals[aus[1]] * fB1 + pkNormals[aus[2]] * fB2;
            } else {
                kNormal = NiPoint3::Cross(kP1 - kP0, kP2 - kP0);
            }
            kNormal.Normalize();
            pkResult->m_kNormal = m_eCoordinateType == 1 ? kRotate.TimesPoint(kNormal) : kNormal;
        }
        if (m_bReturnColor && pkColors != nullptr) {
            const NiColorRGBA& kC0 = pkColors[aus[0]];
            const NiColorRGBA& kC1 = pkColors[aus[1]];
            const NiColorRGBA& kC2 = pkColors[aus[2]];
            pkResult->m_kColor = NiColorRGBA(
                fB0 * kC0.r + fB1 * kC1.r + fB2 * kC2.r, fB0 * kC0.g + fB1 * kC1.g + fB2 * kC2.g,
                fB0 * kC0.b + fB1 * kC1.b + fB2 * kC2.b, fB0 * kC0.a + fB1 * kC1.a + fB2 * kC2.a);
        } else {
            pkResult->m_kColor = NiColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
        }
        AddResult(pkResult);
        bHit = true;
        if (IsFirstHitUnsorted()) {
            return true;
        }
    }
    return bHit;
}

// RayPicker::VolumeTest
//   Only the propagate-never mode keeps a volume hit as a result; the other modes use the
//   test to decide whether the subtree is walked.
std::int32_t RayPicker::VolumeTest(const NiPoint3& kOrigin, const NiPoint3& kDirection,
                                   NiAVObject* pkObject, NiCollisionData* pkData) {
    bool bHit = false;
    float fT = 0.0f;
    NiPoint3 kNormal(0.0f, 0.0f, 0.0f);
    std::int32_t iKind = -1;
    const NiBoundingVolume* pkVolume = pkData->GetWorldVolume();
    if (pkData->GetCollisionMode() == NiCollisionData::USE_ABV && pkVolume != nullptr) {
        switch (pkVolume->GetType()) {
        case NiBoundingVolume::SPHERE_BV:
            bHit = SphereHit(kOrigin, kDirection, static_cast<const NiSphereBV&>(*pkVolume), fT);
            iKind = 0;
            break;
        case NiBoundingVolume::BOX_BV:
            bHit = BoxHit(kOrigin, kDirection, static_cast<const NiBoxBV&>(*pkVolume).GetBox(),
                          m_fVolumeMargin, fT, kNormal);
            iKind = 1;
            break;
        case NiBoundingVolume::CAPSULE_BV:
            bHit = CapsuleHit(kOrigin, kDirection, static_cast<const NiCapsuleBV&>(*pkVolume), fT);
            iKind = 2;
            break;
        default:
            break;
        }
    }
    switch (pkData->GetPropagationMode()) {
    case NiCollisionData::PROPAGATE_ON_SUCCESS:
        return bHit ? 0 : 2;
    case NiCollisionData::PROPAGATE_ON_FAILURE:
    case NiCollisionData::PROPAGATE_ALWAYS:
        return 0;
    case NiCollisionData::PROPAGATE_NEVER:
        if (!bHit) {
            return 2;
        }
        break;
    default:
        return 2;
    }
    PickResult* pkResult = NewResult(pkObject);
    pkResult->m_kIntersection = kOrigin + kDirection * fT;
    pkResult->m_fDistance = fT;
    pkResult->m_kNormal = kNormal;
    pkResult->m_iVolumeKind = iKind;
    AddResult(pkResult);
    return 1;
}
