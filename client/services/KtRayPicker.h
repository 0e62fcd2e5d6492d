#pragma once

// The game's form of the studio ray picker: the picker with the modes the game sets before each
// cast and accessors that read one result by index, answering null, false or -1.0 for an index
// past the results or an empty slot. The world and the start-up frameworks own one each.

#include <cstdint>
#include <memory>

#include "engine-ext/RayPicker.h"

class KtRayPicker : public RayPicker {
public:
    // InitAllHits
    //   A new picker with the engine's defaults except pick type 0, sort switch 0 and
    //   intersection test 0: every hit kept, by bounding volumes.
    static std::unique_ptr<KtRayPicker> InitAllHits();

    // Destroy
    //   Runs the picker's destructor (results cleared, target released) and leaves pkPicker
    //   null; nothing for a null one.
    static void Destroy(std::unique_ptr<KtRayPicker>& pkPicker);

    // PickTriangles
    //   Sets pick type 0, sort switch 0 and the triangle test, then picks without appending;
    //   true when something was hit.
    bool PickTriangles(const NiPoint3& kOrigin, const NiPoint3& kDirection);

    // PickSorted
    //   PickTriangles with the collision-volume test.
    bool PickSorted(const NiPoint3& kOrigin, const NiPoint3& kDirection);

    // PickNearest
    //   Sets pick type 1 (the nearest hit only), sort switch 0 and the triangle test, then
    //   picks without appending; true when something was hit, the one result the nearest.
    bool PickNearest(const NiPoint3& kOrigin, const NiPoint3& kDirection);

    // GetResult
    //   The object hit by result uiIndex; null when uiIndex is not below the result count or
    //   the slot is empty.
    NiAVObject* GetResult(std::uint32_t uiIndex) const;

    // GetHitPoint
    //   Copies the intersection point of result uiIndex into kPoint; false, kPoint untouched,
    //   under the conditions of GetResult.
    bool GetHitPoint(NiPoint3& kPoint, std::uint32_t uiIndex) const;

    // GetHitNormal
    //   Copies the surface normal of result uiIndex into kNormal; false, kNormal untouched,
    //   under the same conditions.
    bool GetHitNormal(NiPoint3& kNormal, std::uint32_t uiIndex) const;

    // GetHitDistance
    //   The distance of result uiIndex; -1.0 under the same conditions.
    float GetHitDistance(std::uint32_t uiIndex) const;

private:
    // FindResult
    //   The record of result uiIndex; null when uiIndex is not below the result count or the
    //   slot is empty.
    const PickResult* FindResult(std::uint32_t uiIndex) const;

    // PickWith
    //   All hits, sorted, with the intersection test given, then a fresh pick.
    bool PickWith(std::int32_t iIntersectType, const NiPoint3& kOrigin, const NiPoint3& kDirection);
};
