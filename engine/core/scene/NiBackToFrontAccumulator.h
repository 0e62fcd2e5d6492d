#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/object/NiPointerList.h"
#include "engine/core/render/NiAccumulator.h"

class NiGeometry;

// The accumulator that defers everything it is given and draws it when the accumulation ends,
// farthest first: the depth of an object is its world bound centre along the camera's viewing
// direction. The sort works on two arrays beside each other, the objects and their depths,
// which only ever grow, so a steady frame sorts without allocating.
class NiBackToFrontAccumulator : public NiAccumulator {
    NiDeclareTypeRecord(NiBackToFrontAccumulator, NiAccumulator);

public:
    // NiBackToFrontAccumulator / ~NiBackToFrontAccumulator
    //   An accumulator with an empty list and no sort arrays; going, it frees the arrays.
    NiBackToFrontAccumulator();
    ~NiBackToFrontAccumulator() override;

    // MakeClone
    //   A new accumulator with empty fields; only the NiObject part is copied.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // GetDebugStrings
    //   NiAccumulator's lines, then the header and the sort counts.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // EndAccumulation
    //   Without a renderer nothing happens (the list and the camera stay). Otherwise sorts the
    //   deferred geometry, draws it from the largest depth down to the smallest (a null entry
    //   stops the drawing there), empties the list and ends the accumulation.
    void EndAccumulation() override;

    // AddVisibleArray
    //   Appends every geometry of kArray, in index order, to the list; draws nothing.
    void AddVisibleArray(NiVisibleArray& kArray) override;

    // SortObjects
    //   Fills the object and depth arrays from the list, head first, and sorts them by
    //   ascending depth; the arrays grow to exactly the list's size when they are too small.
    virtual void SortObjects();

    // GetItemCount / GetArrayCapacity / GetListCount
    //   The entries of the last sort, the length of the sort arrays and the deferred objects.
    std::int32_t GetItemCount() const { return m_iNumItems; }
    std::int32_t GetArrayCapacity() const { return m_iMaxItems; }
    std::uint32_t GetListCount() const { return m_kItems.GetSize(); }

    // GetSortedItem / GetSortedDepth
    //   Entry iIndex of the last sort; null and 0 past the item count.
    NiGeometry* GetSortedItem(std::int32_t iIndex) const;
    float GetSortedDepth(std::int32_t iIndex) const;

protected:
    // CopyMembers
    //   NiObject's copy step; the fields start empty.
    void CopyMembers(NiBackToFrontAccumulator* pkClone, NiCloneContext& kCloning);

    // PrepareSortArrays
    //   Sets the item count to the list's size and grows the arrays to it when needed;
    //   returns the count.
    std::int32_t PrepareSortArrays();

    // SortByDepth
    //   Sorts entries iLow to iHigh (inclusive) by ascending depth with a median-of-three
    //   quicksort whose order among equal depths is the draw order of equal depths.
    void SortByDepth(std::int32_t iLow, std::int32_t iHigh);

    // The deferred geometry in arrival order (not counted).
    NiPoolPointerList<NiGeometry*> m_kItems;
    std::int32_t m_iNumItems;
    std::int32_t m_iMaxItems;
    std::unique_ptr<NiGeometry*[]> m_ppkItems;
    std::unique_ptr<float[]> m_pfDepths;
    std::int32_t m_iCurrItem;
};

using NiBackToFrontAccumulatorPtr = NiRefPtr<NiBackToFrontAccumulator>;
