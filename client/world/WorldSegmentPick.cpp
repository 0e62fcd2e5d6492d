// The segment pick the camera is pulled in with: the ground objects and the characters that
// block the view, the collision layers and the terrain's height grid, walked cell by cell.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/LookRows.h"
#include "client/world/World.h"
#include "engine-ext/KtRdTerrain.h"
#include "engine-ext/RayPicker.h"

namespace {

// The view-row field that makes a character block the camera.
constexpr std::uint32_t kViewBlocksCameraOffset = 176;

// The terrain walk: cells tested on each side of the start cell, hits kept, the least
// determinant of a front-facing triangle, and the largest ray parameter that counts.
constexpr std::int64_t kWalkReach = 8;
constexpr std::size_t kMostTerrainHits = 10;
constexpr float kLeastDeterminant = 1e-7f;
constexpr float kFarthestT = 1e8f;

// One candidate of the segment pick.
struct SegmentHit {
    bool m_bHit = false;
    float m_fDistance = 0.0f;
    NiPoint3 m_kPoint;
    NiPoint3 m_kNormal;
};

// One stored hit of the terrain walk.
struct TerrainHit {
    float m_fT = 0.0f;
    NiPoint3 m_akVertex[3];
};

// The first result of the picker's last cast as a candidate.
SegmentHit FirstResult(const RayPicker& kPicker, bool bHit) {
    SegmentHit kHit;
    const PickResult* pkResult = bHit ? kPicker.GetResult(0) : nullptr;
    if (pkResult != nullptr) {
        kHit.m_bHit = true;
        kHit.m_fDistance = pkResult->m_fDistance;
        kHit.m_kPoint = pkResult->m_kIntersection;
        kHit.m_kNormal = pkResult->m_kNormal;
    }
    return kHit;
}

// PickNearestHit
//   Nearest-hit cast of the triangles under pkTarget: only the nearest hit is kept.
SegmentHit PickNearestHit(RayPicker& kPicker, NiAVObject* pkTarget, const NiPoint3& kOrigin,
                          const NiPoint3& kDirection) {
    kPicker.m_spTarget = pkTarget;
    kPicker.m_ePickType = 1;
    kPicker.m_eSortType = 0;
    kPicker.m_eIntersectType = 1;
    return FirstResult(kPicker, kPicker.Pick(kOrigin, kDirection, false));
}

// PickSortedFirst
//   Sorted cast into pkTarget (RayPicker::PickSorted): the nearest of all hits.
SegmentHit PickSortedFirst(RayPicker& kPicker, NiAVObject* pkTarget, const NiPoint3& kOrigin,
                           const NiPoint3& kDirection) {
    kPicker.m_spTarget = pkTarget;
    return FirstResult(kPicker, kPicker.PickSorted(kOrigin, kDirection));
}

// Whether a character's view row asks the camera to stop in front of it.
bool BlocksCamera(const Char& kChar) {
    std::uint16_t usValue = 0;
    return RowU16(kChar.GetMobViewRow(), kViewBlocksCameraOffset, usValue) && usValue != 0;
}

// The one-sided Moller-Trumbore test of the ray against (v0, v1, v2): t into fT when the ray
// meets the triangle's front (counter-clockwise seen against the ray) at t >= 0.
bool RayHitsTriangle(const NiPoint3& kOrigin, const NiPoint3& kDirection, const NiPoint3& kV0,
                     const NiPoint3& kV1, const NiPoint3& kV2, float& fT) {
    const NiPoint3 kEdge1 = kV1 - kV0;
    const NiPoint3 kEdge2 = kV2 - kV0;
    const NiPoint3 kP = NiPoint3::Cross(kDirection, kEdge2);
    const float fDeterminant = kEdge1.Dot(kP);
    if (fDeterminant < kLeastDeterminant) {
        return false;
    }
    const NiPoint3 kS = kOrigin - kV0;
    const float fU = kS.Dot(kP);
    if (fU < 0.0f || fU > fDeterminant) {
        return false;
    }
    const NiPoint3 kQ = NiPoint3::Cross(kS, kEdge1);
    const float fV = kDirection.Dot(kQ);
    if (fV < 0.0f || fU + fV > fDeterminant) {
        return false;
    }
    const float fHitT = kEdge2.Dot(kQ) / fDeterminant;
    if (fHitT < 0.0f) {
        return false;
    }
    fT = fHitT;
    return true;
}

} // namespace

bool World::PickSegment(const NiPoint3& kStart, const NiPoint3& kEnd, NiPoint3& kPoint,
                        NiPoint3& kNormal, float* pfDistance) {
    if (!m_pkPicker) {
        return false;
    }
    RayPicker& kPicker = *m_pkPicker;
    NiPoint3 kDirection = kEnd - kStart;
    kDirection.Normalize();
    const std::uint8_t ucNormalsBefore = kPicker.m_bReturnNormal;
    kPicker.m_bReturnNormal = 1;

    SegmentHit akCandidates[3];
    // 1: the ground objects, then every character that blocks the view.
    akCandidates[0] = PickSortedFirst(kPicker, GetGroundObjectLayer(), kStart, kDirection);
    for (const std::unique_ptr<Char>& spChar : CharManager::GetInstance().GetChars()) {
        if (spChar == nullptr || spChar->GetRootNode() == nullptr || !BlocksCamera(*spChar)) {
            continue;
        }
        const SegmentHit kHit = PickSortedFirst(kPicker, spChar->GetRootNode(), kStart, kDirection);
        if (kHit.m_bHit) {
            akCandidates[0] = kHit;
        }
    }
    // 2: the collision layer, or the terrain when it is met first.
    akCandidates[1] = PickNearestHit(kPicker, GetCollisionLayer(), kStart, kDirection);
    SegmentHit kTerrain;
    if (PickTerrainSegment(kStart, kEnd, kTerrain.m_kPoint, kTerrain.m_kNormal,
                           kTerrain.m_fDistance) &&
        (!akCandidates[1].m_bHit || kTerrain.m_fDistance < akCandidates[1].m_fDistance)) {
        kTerrain.m_bHit = true;
        akCandidates[1] = kTerrain;
    }
    // 3: the second collision layer.
    akCandidates[2] = PickNearestHit(kPicker, GetCollisionLayer2(), kStart, kDirection);

    kPicker.ClearResults();
    kPicker.m_bReturnNormal = ucNormalsBefore;

    const SegmentHit* pkBest = nullptr;
    for (const SegmentHit& kCandidate : akCandidates) {
        if (kCandidate.m_bHit &&
            (pkBest == nullptr || kCandidate.m_fDistance < pkBest->m_fDistance)) {
            pkBest = &kCandidate;
        }
    }
    if (pkBest == nullptr) {
        return false;
    }
    kPoint = pkBest->m_kPoint;
    kNormal = pkBest->m_kNormal;
    if (pfDistance != nullptr) {
        *pfDistance = pkBest->m_fDistance;
    }
    return true;
}

bool World::PickTerrainSegment(const NiPoint3& kStart, const NiPoint3& kEnd, NiPoint3& kPoint,
                               NiPoint3& kNormal, float& fT) {
    const KtRdTerrain* pkTerrain = GetTerrain();
    if (pkTerrain == nullptr || !pkTerrain->m_pfHeights || pkTerrain->m_uiWidth < 2 ||
        pkTerrain->m_uiHeight < 2 || !(pkTerrain->m_fQuadWidth > 0.0f) ||
        !(pkTerrain->m_fQuadHeight > 0.0f)) {
        return false;
    }
    const KtRdTerrain& kTerrain = *pkTerrain;
    NiPoint3 kDirection = kEnd - kStart;
    kDirection.Normalize();

    // The square of cells around the start cell, clipped to the grid. A start far outside
    // (or not a number) leaves an empty square.
    const std::int64_t iCellsX = std::int64_t(kTerrain.m_uiWidth) - 1;
    const std::int64_t iCellsY = std::int64_t(kTerrain.m_uiHeight) - 1;
    const auto StartCell = [](float fCoordinate, float fCellWidth, std::int64_t iCells) {
        const float fCell = std::trunc(fCoordinate / fCellWidth);
        // Clamped before the conversion: beyond the grid by more than the reach is all the
        // same, and a float out of the integer range must not be converted.
        if (!(fCell > -float(2 * kWalkReach))) {
            return -2 * kWalkReach;
        }
        if (!(fCell < float(iCells + 2 * kWalkReach))) {
            return iCells + 2 * kWalkReach;
        }
        return static_cast<std::int64_t>(fCell);
    };
    const std::int64_t iStartX = StartCell(kStart.x, kTerrain.m_fQuadWidth, iCellsX);
    const std::int64_t iStartY = StartCell(kStart.y, kTerrain.m_fQuadHeight, iCellsY);
    const std::int64_t iX0 = std::max<std::int64_t>(iStartX - kWalkReach, 0);
    const std::int64_t iX1 = std::min<std::int64_t>(iStartX + kWalkReach, iCellsX);
    const std::int64_t iY0 = std::max<std::int64_t>(iStartY - kWalkReach, 0);
    const std::int64_t iY1 = std::min<std::int64_t>(iStartY + kWalkReach, iCellsY);

    const auto Corner = [&kTerrain](std::int64_t i, std::int64_t j) {
        const float fStored =
            kTerrain.m_pfHeights[static_cast<std::size_t>(j) * kTerrain.m_uiWidth +
                                 static_cast<std::size_t>(i)];
        return NiPoint3(float(i) * kTerrain.m_fQuadWidth, float(j) * kTerrain.m_fQuadHeight,
                        fStored * kTerrain.m_fHeightScale - kTerrain.m_fHeightOffset);
    };

    // The walk's own hit buffer.
    std::array<TerrainHit, kMostTerrainHits> akHits;
    std::size_t uiHits = 0;
    const auto Test = [&](const NiPoint3& kV0, const NiPoint3& kV1, const NiPoint3& kV2) {
        float fHitT = 0.0f;
        if (uiHits < kMostTerrainHits &&
            RayHitsTriangle(kStart, kDirection, kV0, kV1, kV2, fHitT)) {
            akHits[uiHits].m_fT = fHitT;
            akHits[uiHits].m_akVertex[0] = kV0;
            akHits[uiHits].m_akVertex[1] = kV1;
            akHits[uiHits].m_akVertex[2] = kV2;
            uiHits++;
        }
    };
    for (std::int64_t j = iY0; j < iY1; j++) {
        for (std::int64_t i = iX0; i < iX1; i++) {
            const NiPoint3 k00 = Corner(i, j);
            const NiPoint3 k10 = Corner(i + 1, j);
            const NiPoint3 k01 = Corner(i, j + 1);
            const NiPoint3 k11 = Corner(i + 1, j + 1);
            if ((i + j) % 2 == 0) {
                Test(k00, k10, k01);
                Test(k10, k11, k01);
            } else {
                Test(k10, k11, k00);
                Test(k11, k01, k00);
            }
        }
    }

    const TerrainHit* pkBest = nullptr;
    float fBestT = kFarthestT;
    for (std::size_t ui = 0; ui < uiHits; ui++) {
        if (akHits[ui].m_fT <= fBestT && akHits[ui].m_fT < kFarthestT) {
            fBestT = akHits[ui].m_fT;
            pkBest = &akHits[ui];
        }
    }
    if (pkBest == nullptr) {
        return false;
    }
    kPoint = kStart + kDirection * pkBest->m_fT;
    kNormal = NiPoint3::Cross(pkBest->m_akVertex[1] - pkBest->m_akVertex[0],
                              pkBest->m_akVertex[2] - pkBest->m_akVertex[0]);
    fT = pkBest->m_fT;
    return true;
}
