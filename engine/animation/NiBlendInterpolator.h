#pragma once

#include <cfloat>
#include <cstdint>
#include <memory>

#include "engine/animation/NiInterpolator.h"

// The abstract base of the interpolators that mix several interpolators of one value kind. Each
// item is an interpolator with a priority, a weight and an ease factor; the weights are
// normalised by priority (the highest priority takes the share of its greatest ease factor, the
// next priority the rest, lower ones nothing) and the subclass mixes the items' values. With
// one item the blend evaluates that item directly. Items live in slots that grow two at a time
// up to 255; removed slots are reused first. A subclass per value kind does the mixing.
class NiBlendInterpolator : public NiInterpolator {
    NiDeclareTypeRecord(NiBlendInterpolator, NiInterpolator);

public:
    // The slot index that names no slot: the answer of a failed add and the single slot while
    // there is not exactly one interpolator.
    static constexpr std::uint8_t INVALID_INDEX = 255;

    // The most slots an array can have.
    static constexpr std::uint8_t MAX_ARRAY_SIZE = 255;

    // The priority below every other: the high and next-high priorities without items.
    static constexpr std::int8_t LOWEST_PRIORITY = -128;

    // The bits of the flags byte: ManagerControlled (the items carry their own times),
    // OnlyUseHighestWeight (only the heaviest item counts) and WeightsStale (the normalised
    // weights wait for the next blended update).
    static constexpr std::uint8_t MANAGER_CONTROLLED_MASK = 0x01;
    static constexpr std::uint8_t ONLY_USE_HIGHEST_WEIGHT_MASK = 0x02;
    static constexpr std::uint8_t WEIGHTS_STALE_MASK = 0x04;

    // The number of slots added when the array is full; 0 forbids growth.
    static std::uint8_t ms_ucArrayGrowBy;

    // One slot: a free slot has no interpolator.
    struct BlendItem {
        // ClearValues
        //   Frees the slot: no interpolator, weights, priority and ease factor 0, no time.
        void ClearValues();

        NiInterpolatorPtr m_spSource;
        float m_fWeight = 0.0f;
        float m_fNormWeight = 0.0f;
        std::int8_t m_cItemPriority = 0;
        float m_fEaseFactor = 0.0f;
        float m_fItemTime = -FLT_MAX;
    };

    ~NiBlendInterpolator() override;

    // AddBlendItem
    //   Puts pkInterpolator into the first free slot (growing the array when every slot is
    //   taken) with the weight, priority and ease factor given, and marks the weights stale.
    //   The slot index; INVALID_INDEX when the array is full and cannot grow, for a null
    //   interpolator, and for one that is or holds this blend (which would evaluate itself).
    virtual std::uint8_t AddBlendItem(NiInterpolator* pkInterpolator, float fWeight,
                                      std::int8_t cPriority, float fEaseFactor);

    // RemoveBlendItem
    //   Frees slot ucIndex, recomputing the priorities and the single slot, and marks the
    //   weights stale. The removed interpolator; null (and nothing changed) for a slot that is
    //   free or past the array.
    virtual NiInterpolatorPtr RemoveBlendItem(std::uint8_t ucIndex);

    // AcceptsInterpolator
    //   Whether pkInterpolator delivers this blend's value kind; false for null.
    virtual bool AcceptsInterpolator(NiInterpolator* pkInterpolator) = 0;

    // GrowItems
    //   Adds ms_ucArrayGrowBy slots of free items, keeping the items there are; false when the
    //   growth is 0 or the array would pass 255 slots.
    virtual bool GrowItems();

    // FindHeaviestItem
    //   With one interpolator its slot; otherwise the first slot with the greatest normalised
    //   weight above 0, or INVALID_INDEX when none is above 0. The normalised weights are read
    //   as they stand: update or normalise first.
    std::uint8_t FindHeaviestItem() const;

    // NormalizeWeights
    //   Recomputes every normalised weight when the weights are stale (and clears the mark);
    //   nothing otherwise. Public for the controllers that pick the heaviest item themselves
    //   (the particle emitter controller).
    void NormalizeWeights();

    // SetWeight / SetEaseFactor
    //   A new weight or ease factor for slot ucIndex; a changed value marks the weights stale.
    //   Nothing for the single slot while there is one interpolator, or for a slot past the
    //   array.
    void SetWeight(float fWeight, std::uint8_t ucIndex);
    void SetEaseFactor(float fEaseFactor, std::uint8_t ucIndex);

    // SetTime
    //   The time slot ucIndex is evaluated at in manager-controlled mode: the single time while
    //   there is one interpolator and ucIndex is its slot, else the item's time. Nothing for a
    //   slot past the array.
    void SetTime(float fTime, std::uint8_t ucIndex);

    // SetItemState
    //   SetWeight, SetEaseFactor and SetTime of slot ucIndex in one call, as a sequence sets
    //   every one of its slots each frame.
    void SetItemState(float fWeight, float fEaseFactor, float fTime, std::uint8_t ucIndex);

    // PrefetchItem
    //   Asks for the memory of slot ucIndex ahead of its use; nothing for a slot past the array.
    void PrefetchItem(std::uint8_t ucIndex) const {
        if (ucIndex < m_ucArraySize) {
            __builtin_prefetch(&m_pkItems[ucIndex]);
        }
    }

    // GetInterpolator / GetWeight / GetNormalizedWeight / GetPriority / GetEaseFactor /
    // GetTime
    //   The fields of slot ucIndex; null, 0, 0, 0, 0 and -FLT_MAX past the array.
    NiInterpolator* GetInterpolator(std::uint8_t ucIndex) const;
    float GetWeight(std::uint8_t ucIndex) const;
    float GetNormalizedWeight(std::uint8_t ucIndex) const;
    std::int8_t GetPriority(std::uint8_t ucIndex) const;
    float GetEaseFactor(std::uint8_t ucIndex) const;
    float GetTime(std::uint8_t ucIndex) const;

    // GetArraySize / GetInterpCount / GetSingleIdx / GetSingleInterpolator / GetSingleTime
    //   The number of slots, of slots holding an interpolator, the single slot (INVALID_INDEX
    //   unless there is one interpolator), its interpolator (else null) and its time.
    std::uint8_t GetArraySize() const { return m_ucArraySize; }
    std::uint8_t GetInterpCount() const { return m_ucInterpCount; }
    std::uint8_t GetSingleIdx() const { return m_ucSingleIdx; }
    NiInterpolator* GetSingleInterpolator() const { return m_pkOnlyInterpolator; }
    float GetSingleTime() const { return m_fOnlyTime; }

    // GetHighPriority / GetNextHighPriority
    //   The highest priority among the items, and the next lower one that occurs; -128 for
    //   none.
    std::int8_t GetHighPriority() const { return m_cTopPriority; }
    std::int8_t GetNextHighPriority() const { return m_cSecondPriority; }

    // GetManagerControlled / SetManagerControlled
    //   Whether the items carry their own times (set by sequences through SetTime) instead of
    //   taking the update's time.
    bool GetManagerControlled() const { return (m_ucFlags & MANAGER_CONTROLLED_MASK) != 0; }
    void SetManagerControlled(bool bManagerControlled);

    // GetOnlyUseHighestWeight / SetOnlyUseHighestWeight
    //   Whether only the heaviest item counts (weight 1, every other 0); a change marks the
    //   weights stale.
    bool GetOnlyUseHighestWeight() const { return (m_ucFlags & ONLY_USE_HIGHEST_WEIGHT_MASK) != 0; }
    void SetOnlyUseHighestWeight(bool bOnlyUseHighestWeight);

    // GetWeightThreshold / SetWeightThreshold
    //   Normalised weights below the threshold are dropped; 0 or less disables the test. A
    //   change marks the weights stale.
    float GetWeightThreshold() const { return m_fWeightThreshold; }
    void SetWeightThreshold(float fWeightThreshold);

    // GetWeightsStale
    //   Whether the normalised weights wait for the next blended update.
    bool GetWeightsStale() const { return (m_ucFlags & WEIGHTS_STALE_MASK) != 0; }

    // CollapseToPose
    //   Collapses the single interpolator while there is one, else every item's interpolator.
    void CollapseToPose() override;

    // AddRangeEndKeys
    //   Forwarded as CollapseToPose is: to the single interpolator, else to every item's.
    void AddRangeEndKeys(float fBegin, float fEnd) override;

    // LoadBinary
    //   Reads either stream layout (from 10.1.0.112, or the older order), then rebuilds the
    //   interpolator count, the single slot and interpolator and both priorities from the items
    //   read, so that nothing stored can name a slot past the array. An item that is or holds
    //   this blend is dropped.
    void LoadBinary(NiObjectStream& kStream) override;

    // RegisterForSave
    //   NiObject's registration and, unless manager-controlled, every item's interpolator; false
    //   when this object was registered already.
    bool RegisterForSave(NiObjectStream& kStream) override;

    // SaveBinary
    //   Writes the flags (without the stale mark), the array size and the threshold; unless
    //   manager-controlled also the
    //   counts, priorities, times, cached sums, every item and the single interpolator's link.
    void SaveBinary(NiObjectStream& kStream) override;

    // IsEqual
    //   The same class, array size, items (interpolators equal or both null, weights, normalised
    //   weights, priorities and ease factors; not the times), flags (but the stale mark),
    //   threshold, interpolator
    //   count, single slot, single interpolator (equal or both null), single time and
    //   priorities.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   NiInterpolator's lines, the header, then the array size, the growth, the manager flag,
    //   the threshold, the highest-weight flag, the interpolator count and the single slot.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // FinishClone
    //   NiObject's, then every item interpolator's; the clone's single interpolator becomes the
    //   clone of this one's when the run made one, else the same object.
    void FinishClone(NiCloneContext& kCloning) override;

protected:
    // NiBlendInterpolator
    //   No slots, threshold 0, not manager-controlled: the state a load starts from.
    NiBlendInterpolator();

    // NiBlendInterpolator
    //   ucArraySize free slots (none for 0) with the manager flag and threshold given.
    NiBlendInterpolator(bool bManagerControlled, float fWeightThreshold, std::uint8_t ucArraySize);

    // CopyMembers
    //   NiInterpolator's part, the flags, a new array of free slots of the same size and the
    //   threshold; unless manager-controlled every item with a clone of its interpolator, the
    //   count, the single slot, the single time and the priorities. The cached sums start stale.
    void CopyMembers(NiBlendInterpolator* pkClone, NiCloneContext& kCloning);

    // NormalizeTwoWeights
    //   The closed rule for exactly two interpolators.
    void NormalizeTwoWeights();

    // ComputeNormalizedWeights
    //   The general rule for three or more interpolators, with the cached sums.
    void ComputeNormalizedWeights();

    // InsertPriority
    //   Takes cPriority into the high and next-high priorities: a greater one than the high
    //   priority pushes it down, one between them becomes the next-high one.
    void InsertPriority(std::int8_t cPriority);

    // MarkWeightsStale
    //   The cached sums become -FLT_MAX and the weights are marked stale.
    void MarkWeightsStale();

    // GetOnlyUpdateTime / GetItemUpdateTime
    //   The time the single interpolator or an item is evaluated at: its own time in
    //   manager-controlled mode, else fTime.
    float GetOnlyUpdateTime(float fTime) const {
        return GetManagerControlled() ? m_fOnlyTime : fTime;
    }
    float GetItemUpdateTime(const BlendItem& kItem, float fTime) const {
        return GetManagerControlled() ? kItem.m_fItemTime : fTime;
    }

    // SumWeightedItems
    //   The weighted mean of the float, point, colour and bool blends: every item with a
    //   source and a positive normalised weight is evaluated at its time through pfnUpdate,
    //   and fnAdd(kSum, value, weight) adds it; an item without a value gives its share to the
    //   others. fnFinish(kSum, fDeliveredWeight) then makes kMean. False when no item
    //   delivered, leaving kMean untouched.
    template <class T, class Sum, class Add, class Finish>
    bool SumWeightedItems(float fTime, NiObjectNET* pkInterpTarget,
                          bool (NiInterpolator::*pfnUpdate)(float, NiObjectNET*, T&), Sum kSum,
                          Add fnAdd, Finish fnFinish, T& kMean) const {
        float fRemaining = 1.0f;
        bool bDelivered = false;
        for (std::uint8_t uc = 0; uc < m_ucArraySize; uc++) {
            const BlendItem& kItem = m_pkItems[uc];
            if (!kItem.m_spSource || kItem.m_fNormWeight <= 0.0f) {
                continue;
            }
            const float fItemTime = GetItemUpdateTime(kItem, fTime);
            T kItemValue{};
            if (fItemTime == -FLT_MAX ||
                !(kItem.m_spSource->*pfnUpdate)(fItemTime, pkInterpTarget, kItemValue)) {
                fRemaining -= kItem.m_fNormWeight;
                continue;
            }
            fnAdd(kSum, kItemValue, kItem.m_fNormWeight);
            bDelivered = true;
        }
        if (!bDelivered) {
            return false;
        }
        kMean = fnFinish(kSum, fRemaining);
        return true;
    }

    // RecomputeFromItems
    //   The interpolator count, the single slot, interpolator and time, and both priorities
    //   rebuilt from the items, as after a load.
    void RecomputeFromItems();

    std::uint8_t m_ucFlags;
    std::uint8_t m_ucArraySize;
    std::uint8_t m_ucInterpCount;
    std::uint8_t m_ucSingleIdx;
    std::int8_t m_cTopPriority;
    std::int8_t m_cSecondPriority;
    std::unique_ptr<BlendItem[]> m_pkItems;
    NiInterpolator* m_pkOnlyInterpolator;
    float m_fWeightThreshold;
    float m_fOnlyTime;
    float m_fTopWeightSum;
    float m_fSecondWeightSum;
    float m_fTopEaseFactor;

private:
    // LoadItem
    //   One item of either layout: link, weight, normalised weight, priority (an s32 before
    //   10.1.0.110) and ease factor.
    void LoadItem(NiObjectStream& kStream, BlendItem& kItem);

    // LoadCurrentLayout / LoadOldLayout
    //   The fields of files from 10.1.0.112, and of older files.
    void LoadCurrentLayout(NiObjectStream& kStream);
    void LoadOldLayout(NiObjectStream& kStream);

    // AllocateItems
    //   A new array of ucSize free slots (none for 0), replacing the one there is.
    void AllocateItems(std::uint8_t ucSize);
};

using NiBlendInterpolatorPtr = NiRefPtr<NiBlendInterpolator>;
