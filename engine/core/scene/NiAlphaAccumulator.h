#pragma once

#include "engine/core/scene/NiBackToFrontAccumulator.h"

// The accumulator the game installs in the renderer: opaque geometry is drawn at once, in
// culling order, while it is handed over; only alpha-blended geometry is deferred and drawn far
// to near when the accumulation ends. Geometry without a property state or an alpha property is
// neither drawn nor deferred.
class NiAlphaAccumulator : public NiBackToFrontAccumulator {
    NiDeclareTypeRecord(NiAlphaAccumulator, NiBackToFrontAccumulator);

public:
    // NiAlphaAccumulator
    //   Observes the no-sorter flag and sorts by bound centres.
    NiAlphaAccumulator();
    ~NiAlphaAccumulator() override;

    // CreateObject
    //   A new default accumulator for the loader registry ("NiAlphaAccumulator" and the old
    //   "NiClusterAccumulator").
    static NiObject* CreateObject();

    // MakeClone
    //   A new accumulator with empty fields and both flags of this one.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // GetDebugStrings
    //   NiBackToFrontAccumulator's lines, then the header and both flags.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // AddVisibleArray
    //   For each geometry in index order: deferred when its alpha property blends, the
    //   no-sorter flag does not let it through and its sorting-disabled bit is clear; drawn at
    //   once otherwise.
    void AddVisibleArray(NiVisibleArray& kArray) override;

    // SortObjects
    //   The base sort; with the nearest-point flag the key is the depth of the bounding
    //   sphere's nearest point (centre depth minus radius).
    void SortObjects() override;

    // GetObserveNoSorter / SetObserveNoSorter
    //   Whether blended geometry with the alpha property's no-sorter flag is drawn at once.
    bool GetObserveNoSorter() const { return m_bObserveNoSorter; }
    void SetObserveNoSorter(bool bObserve) { m_bObserveNoSorter = bObserve; }

    // GetSortByNearestPoint / SetSortByNearestPoint
    //   Whether the sort key is the bounding sphere's nearest point instead of its centre.
    bool GetSortByNearestPoint() const { return m_bSortByNearestPoint; }
    void SetSortByNearestPoint(bool bNearest) { m_bSortByNearestPoint = bNearest; }

protected:
    // CopyMembers
    //   The base copy step, then both flags.
    void CopyMembers(NiAlphaAccumulator* pkClone, NiCloneContext& kCloning);

    bool m_bObserveNoSorter;
    bool m_bSortByNearestPoint;
};

using NiAlphaAccumulatorPtr = NiRefPtr<NiAlphaAccumulator>;
