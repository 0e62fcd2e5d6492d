/*
 * Keeps a slot array of weighted, prioritised interpolators and turns their weights into
 * normalised ones that say how much each contributes. Adding, removing or changing an item only
 * marks the weights stale; NormalizeWeights does the work later, and does nothing while the mark
 * is clear. Only the two highest priorities present take part, the top one's ease factor deciding
 * the split between them. A blend with exactly one item also names it directly, with its own time.
 * Loading, saving and cloning carry the slots over, except that a manager-controlled blend passes
 * on only its flags, array size and threshold.
 */
#include "engine/animation/NiBlendInterpolator.h"

#include <utility>

#include "engine/animation/NiInterpolatorReach.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// Where the old order stores the counts as bytes and the priorities as s8.
constexpr std::uint32_t BYTE_COUNTS_VERSION = NiStreamVersion(10, 1, 0, 110);
// From this version the single interpolator's link and time are stored in the old order.
constexpr std::uint32_t SINGLE_LINK_VERSION = NiStreamVersion(10, 1, 0, 108);
// From this version the current layout is used.
constexpr std::uint32_t CURRENT_LAYOUT_VERSION = NiStreamVersion(10, 1, 0, 112);

// The fewest bytes an item takes: link, weight, normalised weight, priority (s8 or s32) and
// ease factor.
constexpr std::uint32_t ITEM_BYTES = 4 + 4 + 4 + 1 + 4;
// An item takes 20 bytes here against 17 with the byte priority; the loaders use these sizes to
// check the stream before they allocate.
constexpr std::uint32_t OLD_ITEM_BYTES = 4 + 4 + 4 + 4 + 4;

// LoadPriority
//   A priority: an s8, or before 10.1.0.110 an s32 whose low byte is kept, except that the
//   lowest s32 stands for -128.
std::int8_t LoadPriority(NiObjectStream& kStream) {
    if (kStream.GetFileVersion() >= BYTE_COUNTS_VERSION) {
        std::int8_t cPriority = 0;
        kStream.LoadBinary(cPriority);
        return cPriority;
    }
    std::int32_t iPriority = 0;
    kStream.LoadBinary(iPriority);
    // The low byte of INT32_MIN is 0, so without this case the lowest priority would load as 0 and
    // rank above all negative ones.
    if (iPriority == INT32_MIN) {
        return NiBlendInterpolator::LOWEST_PRIORITY;
    }
    // Going through the unsigned byte keeps the bit pattern: -1 stays -1, and 300 (0x12C) becomes
    // 44 (0x2C).
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(iPriority & 0xFF));
}

// LoadCount
//   A count or slot of the old order: a u16 whose low byte is kept, a u8 from 10.1.0.110.
std::uint8_t LoadCount(NiObjectStream& kStream) {
    if (kStream.GetFileVersion() >= BYTE_COUNTS_VERSION) {
        std::uint8_t ucValue = 0;
        kStream.LoadBinary(ucValue);
        return ucValue;
    }
    std::uint16_t usValue = 0;
    kStream.LoadBinary(usValue);
    return static_cast<std::uint8_t>(usValue & 0xFF);
}

} // namespace

// Shared by all blends. At 0 a blend never grows and can only fill the slots it already has.
std::uint8_t NiBlendInterpolator::ms_ucArrayGrowBy = 2;

// A null source is what marks a slot as free, so this also hands the slot back to AddBlendItem.
// Assigning null drops the slot's reference to the interpolator.
void NiBlendInterpolator::BlendItem::ClearValues() {
    m_spSource = nullptr;
    m_fWeight = 0.0f;
    m_fNormWeight = 0.0f;
    m_cItemPriority = 0;
    m_fEaseFactor = 0.0f;
    m_fItemTime = -FLT_MAX;
}

NiBlendInterpolator::NiBlendInterpolator() : NiBlendInterpolator(false, 0.0f, 0) {}

// The sums, the top ease factor and the single time start at -FLT_MAX, which stands for "not set".
// The array size starts at 0 and gets its real value from AllocateItems, together with the slots.
NiBlendInterpolator::NiBlendInterpolator(bool bManagerControlled, float fWeightThreshold,
                                         std::uint8_t ucArraySize)
    : m_ucFlags(bManagerControlled ? MANAGER_CONTROLLED_MASK : 0), m_ucArraySize(0),
      m_ucInterpCount(0), m_ucSingleIdx(INVALID_INDEX), m_cTopPriority(LOWEST_PRIORITY),
      m_cSecondPriority(LOWEST_PRIORITY), m_pkOnlyInterpolator(nullptr),
      m_fWeightThreshold(fWeightThreshold), m_fOnlyTime(-FLT_MAX), m_fTopWeightSum(-FLT_MAX),
      m_fSecondWeightSum(-FLT_MAX), m_fTopEaseFactor(-FLT_MAX) {
    AllocateItems(ucArraySize);
}

NiBlendInterpolator::~NiBlendInterpolator() = default;

// Replaces the whole array, so items held before are released and their indices mean nothing
// afterwards. It leaves the counts, priorities and single interpolator alone; a caller that had
// items must bring those up to date itself.
void NiBlendInterpolator::AllocateItems(std::uint8_t ucSize) {
    m_pkItems.reset(ucSize != 0 ? new BlendItem[ucSize] : nullptr);
    m_ucArraySize = ucSize;
}

std::uint8_t NiBlendInterpolator::AddBlendItem(NiInterpolator* pkInterpolator, float fWeight,
                                               std::int8_t cPriority, float fEaseFactor) {
    // A null interpolator would leave the slot free while counting it; a blend holding this
    // one would evaluate itself without end.
    if (!pkInterpolator || NiInterpolatorReaches(pkInterpolator, this)) {
        return INVALID_INDEX;
    }
    // Takes the first free slot. Items are never moved, so an index stays valid for its item until
    // that item is removed, and a hole left by a removal is filled before the array grows.
    std::uint8_t ucIndex = 0;
    while (ucIndex < m_ucArraySize && m_pkItems[ucIndex].m_spSource) {
        ucIndex++;
    }
    // No slot is free, or there are none at all. After growing, ucIndex equals the old size and so
    // names the first new slot. Nothing has been changed yet if growing fails.
    if (ucIndex == m_ucArraySize) {
        if (!GrowItems()) {
            return INVALID_INDEX;
        }
    }

    BlendItem& kItem = m_pkItems[ucIndex];
    kItem.m_spSource = pkInterpolator;
    kItem.m_fWeight = fWeight;
    kItem.m_cItemPriority = cPriority;
    kItem.m_fEaseFactor = fEaseFactor;
    InsertPriority(cPriority);

    m_ucInterpCount++;
    if (m_ucInterpCount == 1) {
        m_ucSingleIdx = ucIndex;
        m_pkOnlyInterpolator = pkInterpolator;
    } else {
        // From the second item on there is no single interpolator, and times are kept per slot
        // instead of in m_fOnlyTime.
        m_ucSingleIdx = INVALID_INDEX;
        m_pkOnlyInterpolator = nullptr;
        m_fOnlyTime = -FLT_MAX;
    }
    MarkWeightsStale();
    return ucIndex;
}

// Returns the removed interpolator, or null with nothing changed for an index outside the array or
// a free slot. The other items keep their indices.
NiInterpolatorPtr NiBlendInterpolator::RemoveBlendItem(std::uint8_t ucIndex) {
    if (ucIndex >= m_ucArraySize || !m_pkItems[ucIndex].m_spSource) {
        return nullptr;
    }
    BlendItem& kItem = m_pkItems[ucIndex];
    // Holds a reference across ClearValues, which drops the slot's own; otherwise the interpolator
    // could be destroyed before it is returned. The priority is copied for the same reason, as
    // clearing sets it to 0.
    NiInterpolatorPtr spRemoved = kItem.m_spSource;
    const std::int8_t cPriority = kItem.m_cItemPriority;
    kItem.ClearValues();

    // Only the two highest priorities are remembered, so losing an item at either means a rescan
    // to find what comes next: with 5, 3 and 1, removing the 5 leaves 3 and 1. An item of lower
    // priority changes neither value.
    if (cPriority == m_cTopPriority || cPriority == m_cSecondPriority) {
        m_cTopPriority = LOWEST_PRIORITY;
        m_cSecondPriority = LOWEST_PRIORITY;
        for (std::uint8_t uc = 0; uc < m_ucArraySize; uc++) {
            if (m_pkItems[uc].m_spSource) {
                InsertPriority(m_pkItems[uc].m_cItemPriority);
            }
        }
    }

    m_ucInterpCount--;
    if (m_ucInterpCount == 1) {
        m_ucSingleIdx = INVALID_INDEX;
        // With two slots the survivor must be in the other one, so no search is needed.
        if (m_ucArraySize == 2) {
            m_ucSingleIdx = ucIndex == 0 ? 1 : 0;
        } else {
            for (std::uint8_t uc = 0; uc < m_ucArraySize; uc++) {
                if (m_pkItems[uc].m_spSource) {
                    m_ucSingleIdx = uc;
                }
            }
        }
        if (m_ucSingleIdx < m_ucArraySize) {
            m_pkOnlyInterpolator = m_pkItems[m_ucSingleIdx].m_spSource;
            // SetTime writes to m_fOnlyTime while there is one item, so the survivor's slot time
            // is carried over to start from.
            m_fOnlyTime = m_pkItems[m_ucSingleIdx].m_fItemTime;
        }
    } else if (m_ucInterpCount == 0) {
        m_ucSingleIdx = INVALID_INDEX;
        m_pkOnlyInterpolator = nullptr;
        m_fOnlyTime = -FLT_MAX;
    }
    MarkWeightsStale();
    return spRemoved;
}

// Adds ms_ucArrayGrowBy slots at the end and keeps the existing items at their indices. On false
// the old array is untouched.
bool NiBlendInterpolator::GrowItems() {
    if (ms_ucArrayGrowBy == 0) {
        return false;
    }
    // Added in 32 bits so that the limit test sees the true size: 254 + 2 is 256 here, but would
    // wrap to 0 in a byte.
    const std::uint32_t uiNewSize = std::uint32_t{m_ucArraySize} + ms_ucArrayGrowBy;
    if (uiNewSize > MAX_ARRAY_SIZE) {
        return false;
    }
    std::unique_ptr<BlendItem[]> spNewItems(new BlendItem[uiNewSize]);
    for (std::uint8_t uc = 0; uc < m_ucArraySize; uc++) {
        spNewItems[uc] = m_pkItems[uc];
    }
    m_pkItems = std::move(spNewItems);
    m_ucArraySize = static_cast<std::uint8_t>(uiNewSize);
    return true;
}

// Keeps the two highest distinct priorities seen so far. Inserting 3, 7 and 5 gives 3 / -128, then
// 7 / 3, then 7 / 5. A repeat of either value changes nothing. Since both start at the lowest, the
// rescans reset them before they insert again.
void NiBlendInterpolator::InsertPriority(std::int8_t cPriority) {
    if (cPriority <= m_cSecondPriority) {
        return;
    }
    if (cPriority > m_cTopPriority) {
        m_cSecondPriority = m_cTopPriority;
        m_cTopPriority = cPriority;
    } else if (cPriority != m_cTopPriority) {
        m_cSecondPriority = cPriority;
    }
}

// Both marks are needed: the flag makes NormalizeWeights run again, and -FLT_MAX in
// m_fTopWeightSum makes ComputeNormalizedWeights add up new sums instead of using the old ones.
void NiBlendInterpolator::MarkWeightsStale() {
    m_fTopWeightSum = -FLT_MAX;
    m_fSecondWeightSum = -FLT_MAX;
    m_fTopEaseFactor = -FLT_MAX;
    m_ucFlags |= WEIGHTS_STALE_MASK;
}

// Reads the normalised weights as they stand, without refreshing stale ones. The first of equal
// items wins, and INVALID_INDEX comes back when no weight is above 0. A single item is returned
// without a look at its weight.
std::uint8_t NiBlendInterpolator::FindHeaviestItem() const {
    if (m_ucInterpCount == 1) {
        return m_ucSingleIdx;
    }
    std::uint8_t ucHeaviest = INVALID_INDEX;
    float fHeaviest = 0.0f;
    for (std::uint8_t uc = 0; uc < m_ucArraySize; uc++) {
        if (m_pkItems[uc].m_fNormWeight > fHeaviest) {
            fHeaviest = m_pkItems[uc].m_fNormWeight;
            ucHeaviest = uc;
        }
    }
    return ucHeaviest;
}

void NiBlendInterpolator::SetWeight(float fWeight, std::uint8_t ucIndex) {
    // The only item's weight is not stored, since NormalizeWeights gives it 1 whatever it is. An
    // index outside the array is ignored.
    if ((m_ucInterpCount == 1 && ucIndex == m_ucSingleIdx) || ucIndex >= m_ucArraySize) {
        return;
    }
    // Setting the same value again leaves the weights fresh, so a caller may set them before each
    // update without forcing a new normalisation.
    if (m_pkItems[ucIndex].m_fWeight != fWeight) {
        m_pkItems[ucIndex].m_fWeight = fWeight;
        MarkWeightsStale();
    }
}

void NiBlendInterpolator::SetEaseFactor(float fEaseFactor, std::uint8_t ucIndex) {
    if ((m_ucInterpCount == 1 && ucIndex == m_ucSingleIdx) || ucIndex >= m_ucArraySize) {
        return;
    }
    if (m_pkItems[ucIndex].m_fEaseFactor != fEaseFactor) {
        m_pkItems[ucIndex].m_fEaseFactor = fEaseFactor;
        MarkWeightsStale();
    }
}

// Times play no part in the weights, so nothing is marked stale. While there is one item its time
// goes to m_fOnlyTime and not to the slot.
void NiBlendInterpolator::SetTime(float fTime, std::uint8_t ucIndex) {
    if (m_ucInterpCount == 1 && ucIndex == m_ucSingleIdx) {
        m_fOnlyTime = fTime;
    } else if (ucIndex < m_ucArraySize) {
        m_pkItems[ucIndex].m_fItemTime = fTime;
    }
}

void NiBlendInterpolator::SetItemState(float fWeight, float fEaseFactor, float fTime,
                                       std::uint8_t ucIndex) {
    SetWeight(fWeight, ucIndex);
    SetEaseFactor(fEaseFactor, ucIndex);
    SetTime(fTime, ucIndex);
}

// This getter and those below accept any index: outside the array they give null, 0 or, for the
// time, -FLT_MAX.
NiInterpolator* NiBlendInterpolator::GetInterpolator(std::uint8_t ucIndex) const {
    return ucIndex < m_ucArraySize ? static_cast<NiInterpolator*>(m_pkItems[ucIndex].m_spSource)
                                   : nullptr;
}

float NiBlendInterpolator::GetWeight(std::uint8_t ucIndex) const {
    return ucIndex < m_ucArraySize ? m_pkItems[ucIndex].m_fWeight : 0.0f;
}

// The value from the last normalisation or load; after a change it is out of date until
// NormalizeWeights has run.
float NiBlendInterpolator::GetNormalizedWeight(std::uint8_t ucIndex) const {
    return ucIndex < m_ucArraySize ? m_pkItems[ucIndex].m_fNormWeight : 0.0f;
}

std::int8_t NiBlendInterpolator::GetPriority(std::uint8_t ucIndex) const {
    return ucIndex < m_ucArraySize ? m_pkItems[ucIndex].m_cItemPriority : std::int8_t{0};
}

float NiBlendInterpolator::GetEaseFactor(std::uint8_t ucIndex) const {
    return ucIndex < m_ucArraySize ? m_pkItems[ucIndex].m_fEaseFactor : 0.0f;
}

float NiBlendInterpolator::GetTime(std::uint8_t ucIndex) const {
    return ucIndex < m_ucArraySize ? m_pkItems[ucIndex].m_fItemTime : -FLT_MAX;
}

// Leaves the items and their weights alone. The flag decides whether saving and cloning include
// the items.
void NiBlendInterpolator::SetManagerControlled(bool bManagerControlled) {
    if (bManagerControlled) {
        m_ucFlags |= MANAGER_CONTROLLED_MASK;
    } else {
        m_ucFlags &= static_cast<std::uint8_t>(~MANAGER_CONTROLLED_MASK);
    }
}

// The early return matters because a real change makes all normalised weights stale, even though
// no item has changed.
void NiBlendInterpolator::SetOnlyUseHighestWeight(bool bOnlyUseHighestWeight) {
    if (bOnlyUseHighestWeight == GetOnlyUseHighestWeight()) {
        return;
    }
    if (bOnlyUseHighestWeight) {
        m_ucFlags |= ONLY_USE_HIGHEST_WEIGHT_MASK;
    } else {
        m_ucFlags &= static_cast<std::uint8_t>(~ONLY_USE_HIGHEST_WEIGHT_MASK);
    }
    MarkWeightsStale();
}

void NiBlendInterpolator::SetWeightThreshold(float fWeightThreshold) {
    if (fWeightThreshold != m_fWeightThreshold) {
        m_fWeightThreshold = fWeightThreshold;
        MarkWeightsStale();
    }
}

// Brings the normalised weights up to date, and must run before they are used if anything has
// changed. One and two items have short paths of their own; other counts take the general one.
void NiBlendInterpolator::NormalizeWeights() {
    if (!GetWeightsStale()) {
        return;
    }
    m_ucFlags &= static_cast<std::uint8_t>(~WEIGHTS_STALE_MASK);
    if (m_ucInterpCount == 1) {
        if (m_ucSingleIdx < m_ucArraySize) {
            m_pkItems[m_ucSingleIdx].m_fNormWeight = 1.0f;
        }
        return;
    }
    if (m_ucInterpCount == 2) {
        NormalizeTwoWeights();
        return;
    }
    ComputeNormalizedWeights();
}

// Works in up to four passes: sum the products of weight and ease factor per priority, share out
// the result, drop items below the threshold, and keep only the heaviest. The order counts, as the
// later passes work on the shares left by the earlier ones.
void NiBlendInterpolator::ComputeNormalizedWeights() {
    // The sums are rebuilt only after MarkWeightsStale has reset them.
    if (m_fTopWeightSum == -FLT_MAX) {
        m_fTopWeightSum = 0.0f;
        m_fSecondWeightSum = 0.0f;
        m_fTopEaseFactor = 0.0f;
        for (std::uint8_t uc = 0; uc < m_ucArraySize; uc++) {
            const BlendItem& kItem = m_pkItems[uc];
            if (!kItem.m_spSource) {
                continue;
            }
            const float fProduct = kItem.m_fWeight * kItem.m_fEaseFactor;
            if (kItem.m_cItemPriority == m_cTopPriority) {
                m_fTopWeightSum += fProduct;
                // The largest ease factor among the top items speaks for the whole priority in the
                // split below.
                if (kItem.m_fEaseFactor > m_fTopEaseFactor) {
                    m_fTopEaseFactor = kItem.m_fEaseFactor;
                }
            } else if (kItem.m_cItemPriority == m_cSecondPriority) {
                m_fSecondWeightSum += fProduct;
            }
        }
    }

    // The high priority takes the share e of the result, the next one the rest.
    const float fEase = m_fTopEaseFactor;
    const float fOneMinusEase = 1.0f - fEase;
    // A top item with weight 1 and ease 0.5 over a second one with weight 1 and ease 1 gives sums
    // of 0.5 and 1. The total is 0.5 * 0.5 + 0.5 * 1 = 0.75, so the shares are 0.25 / 0.75 = 1/3
    // and 0.5 / 0.75 = 2/3.
    const float fTotal = m_fTopWeightSum * fEase + fOneMinusEase * m_fSecondWeightSum;
    // With a total of 0 the reciprocal is 0 too, so all items end at weight 0 instead of dividing
    // by zero.
    const float fRecip = fTotal > 0.0f ? 1.0f / fTotal : 0.0f;
    for (std::uint8_t uc = 0; uc < m_ucArraySize; uc++) {
        BlendItem& kItem = m_pkItems[uc];
        if (!kItem.m_spSource) {
            continue;
        }
        if (kItem.m_cItemPriority == m_cTopPriority) {
            kItem.m_fNormWeight = kItem.m_fEaseFactor * kItem.m_fWeight * fEase * fRecip;
        } else if (kItem.m_cItemPriority == m_cSecondPriority) {
            kItem.m_fNormWeight = kItem.m_fEaseFactor * kItem.m_fWeight * fRecip * fOneMinusEase;
        } else {
            // Items below the second priority get nothing, even when the top ease factor leaves
            // room.
            kItem.m_fNormWeight = 0.0f;
        }
    }

    // Small shares are dropped and the rest scaled back to a sum of 1. Shares of 0.1, 0.3 and 0.6
    // with threshold 0.2 become 0, 1/3 and 2/3. If all are dropped the scale is 0 and they stay at
    // 0.
    if (m_fWeightThreshold > 0.0f) {
        float fSum = 0.0f;
        for (std::uint8_t uc = 0; uc < m_ucArraySize; uc++) {
            BlendItem& kItem = m_pkItems[uc];
            if (!kItem.m_spSource) {
                continue;
            }
            if (kItem.m_fNormWeight != 0.0f && kItem.m_fNormWeight < m_fWeightThreshold) {
                kItem.m_fNormWeight = 0.0f;
            }
            fSum += kItem.m_fNormWeight;
        }
        if (fSum != 1.0f) {
            const float fScale = fSum > 0.0f ? 1.0f / fSum : 0.0f;
            for (std::uint8_t uc = 0; uc < m_ucArraySize; uc++) {
                if (m_pkItems[uc].m_fNormWeight != 0.0f) {
                    m_pkItems[uc].m_fNormWeight *= fScale;
                }
            }
        }
    }

    if (GetOnlyUseHighestWeight()) {
        // From -1 so that a slot always wins, and the first of equal slots.
        float fHeaviest = -1.0f;
        std::uint8_t ucHeaviest = 0;
        for (std::uint8_t uc = 0; uc < m_ucArraySize; uc++) {
            if (m_pkItems[uc].m_fNormWeight > fHeaviest) {
                fHeaviest = m_pkItems[uc].m_fNormWeight;
                ucHeaviest = uc;
            }
            // Cleared in the same pass, after the weight has been compared, so that only the
            // winner has to be set below.
            m_pkItems[uc].m_fNormWeight = 0.0f;
        }
        if (m_ucArraySize != 0) {
            m_pkItems[ucHeaviest].m_fNormWeight = 1.0f;
        }
    }
}

// Gives two items the same kind of split as ComputeNormalizedWeights, but straight from the pair,
// without touching the cached sums.
void NiBlendInterpolator::NormalizeTwoWeights() {
    BlendItem* pkA = nullptr;
    BlendItem* pkB = nullptr;
    // The two items may be in any slots, as the array can have holes; the search stops at the
    // second. A is the one in the lower slot.
    for (std::uint8_t uc = 0; uc < m_ucArraySize && !pkB; uc++) {
        if (m_pkItems[uc].m_spSource) {
            (pkA ? pkB : pkA) = &m_pkItems[uc];
        }
    }
    if (!pkB) {
        return;
    }
    BlendItem& kA = *pkA;
    BlendItem& kB = *pkB;
    const float fProductA = kA.m_fWeight * kA.m_fEaseFactor;
    const float fProductB = kB.m_fWeight * kB.m_fEaseFactor;
    // Neither item has any weight, so both get 0, and the highest-weight and threshold steps are
    // skipped.
    if (fProductA == 0.0f && fProductB == 0.0f) {
        kA.m_fNormWeight = 0.0f;
        kB.m_fNormWeight = 0.0f;
        return;
    }

    // The higher item takes the share of its ease factor; at exactly 1 it takes everything.
    auto fnHigherLower = [](BlendItem& kHigh, float fHigh, BlendItem& kLow, float fLow) {
        // True tells the caller to stop: the weights are already 1 and 0, and the steps after the
        // split are not applied.
        if (kHigh.m_fEaseFactor == 1.0f) {
            kHigh.m_fNormWeight = 1.0f;
            kLow.m_fNormWeight = 0.0f;
            return true;
        }
        // The numbers match the general path: high with weight 1 and ease 0.5, low with weight 1
        // and ease 1, give a total of 0.5 * 1 + 0.5 * 0.5 = 0.75 and shares of 1/3 and 2/3.
        const float fOneMinusEase = 1.0f - kHigh.m_fEaseFactor;
        const float fTotal = fOneMinusEase * fLow + fHigh * kHigh.m_fEaseFactor;
        const float fRecip = fTotal != 0.0f ? 1.0f / fTotal : 0.0f;
        kHigh.m_fNormWeight = fRecip * kHigh.m_fEaseFactor * fHigh;
        kLow.m_fNormWeight = fRecip * fOneMinusEase * fLow;
        return false;
    };
    if (kA.m_cItemPriority > kB.m_cItemPriority) {
        if (fnHigherLower(kA, fProductA, kB, fProductB)) {
            return;
        }
    } else if (kB.m_cItemPriority > kA.m_cItemPriority) {
        if (fnHigherLower(kB, fProductB, kA, fProductA)) {
            return;
        }
    } else {
        // At equal priority the ease factor counts only through the products: 1 and 3 give 0.25
        // and 0.75.
        const float fTotal = fProductA + fProductB;
        const float fRecip = fTotal != 0.0f ? 1.0f / fTotal : 0.0f;
        kA.m_fNormWeight = fProductA * fRecip;
        kB.m_fNormWeight = fProductB * fRecip;
    }

    if (GetOnlyUseHighestWeight()) {
        // On a tie A wins, the item in the lower slot, as the first of equal slots does in the
        // general path.
        const bool bBHeavier = kA.m_fNormWeight < kB.m_fNormWeight;
        kA.m_fNormWeight = bBHeavier ? 0.0f : 1.0f;
        kB.m_fNormWeight = bBHeavier ? 1.0f : 0.0f;
    } else if (m_fWeightThreshold > 0.0f) {
        // Whichever item stays takes the whole weight, so no rescaling is needed: 0.1 and 0.9 with
        // threshold 0.2 become 0 and 1. The result for A is remembered because B must be tested
        // before A's share is passed to it.
        const bool bDropA = kA.m_fNormWeight < m_fWeightThreshold;
        if (bDropA) {
            kA.m_fNormWeight = 0.0f;
        }
        if (kB.m_fNormWeight < m_fWeightThreshold) {
            kB.m_fNormWeight = 0.0f;
            kA.m_fNormWeight = 1.0f;
        } else if (bDropA) {
            kB.m_fNormWeight = 1.0f;
        }
    }
}

void NiBlendInterpolator::CollapseToPose() {
    if (m_ucInterpCount == 1) {
        if (m_pkOnlyInterpolator) {
            m_pkOnlyInterpolator->CollapseToPose();
        }
        return;
    }
    for (std::uint8_t uc = 0; uc < m_ucArraySize; uc++) {
        if (m_pkItems[uc].m_spSource) {
            m_pkItems[uc].m_spSource->CollapseToPose();
        }
    }
}

void NiBlendInterpolator::AddRangeEndKeys(float fBegin, float fEnd) {
    if (m_ucInterpCount == 1) {
        if (m_pkOnlyInterpolator) {
            m_pkOnlyInterpolator->AddRangeEndKeys(fBegin, fEnd);
        }
        return;
    }
    for (std::uint8_t uc = 0; uc < m_ucArraySize; uc++) {
        if (m_pkItems[uc].m_spSource) {
            m_pkItems[uc].m_spSource->AddRangeEndKeys(fBegin, fEnd);
        }
    }
}

// Reads the fields in the order SaveBinary writes them. The item's time is not in the file.
void NiBlendInterpolator::LoadItem(NiObjectStream& kStream, BlendItem& kItem) {
    // Every object of the file exists before any is read, so links resolve at once.
    kItem.m_spSource = kStream.ReadLinkedObjectAs<NiInterpolator>();
    kStream.LoadBinary(kItem.m_fWeight);
    kStream.LoadBinary(kItem.m_fNormWeight);
    kItem.m_cItemPriority = LoadPriority(kStream);
    kStream.LoadBinary(kItem.m_fEaseFactor);
}

void NiBlendInterpolator::LoadCurrentLayout(NiObjectStream& kStream) {
    kStream.LoadBinary(m_ucFlags);
    // The stored normalised weights count as current, so NormalizeWeights leaves them alone until
    // something changes.
    m_ucFlags &= static_cast<std::uint8_t>(~WEIGHTS_STALE_MASK);
    std::uint8_t ucArraySize = 0;
    kStream.LoadBinary(ucArraySize);
    kStream.LoadBinary(m_fWeightThreshold);
    if (GetManagerControlled()) {
        // Sequences fill the slots again; a manager-controlled blend stores none.
        AllocateItems(ucArraySize);
        return;
    }
    // The count, index and priorities are worked out again by RecomputeFromItems, but must be read
    // to keep the stream in step. The time and the sums are kept as read, though the time lasts
    // only if one item is found.
    kStream.LoadBinary(m_ucInterpCount);
    kStream.LoadBinary(m_ucSingleIdx);
    kStream.LoadBinary(m_cTopPriority);
    kStream.LoadBinary(m_cSecondPriority);
    kStream.LoadBinary(m_fOnlyTime);
    kStream.LoadBinary(m_fTopWeightSum);
    kStream.LoadBinary(m_fSecondWeightSum);
    kStream.LoadBinary(m_fTopEaseFactor);
    // Checked before allocating: three items, for example, need at least 51 bytes. On failure the
    // blend keeps the slots it had.
    if (!kStream.CanRead(ucArraySize, ITEM_BYTES)) {
        return;
    }
    AllocateItems(ucArraySize);
    for (std::uint8_t uc = 0; uc < m_ucArraySize && !kStream.HasReadFailed(); uc++) {
        LoadItem(kStream, m_pkItems[uc]);
    }
    // The stored single interpolator is read past: it is taken from the items afterwards.
    kStream.ReadLinkedObjectAs<NiInterpolator>();
}

// Here the items come before the flags, so they are read for manager-controlled blends too. The
// weight sums are not part of this layout.
void NiBlendInterpolator::LoadOldLayout(NiObjectStream& kStream) {
    const std::uint32_t uiVersion = kStream.GetFileVersion();
    std::uint8_t ucArraySize = LoadCount(kStream);
    if (uiVersion < BYTE_COUNTS_VERSION) {
        // This u16 is read only to reach the items behind it.
        std::uint16_t usIgnored = 0;
        kStream.LoadBinary(usIgnored);
    }
    if (!kStream.CanRead(ucArraySize,
                         uiVersion < BYTE_COUNTS_VERSION ? OLD_ITEM_BYTES : ITEM_BYTES)) {
        return;
    }
    AllocateItems(ucArraySize);
    for (std::uint8_t uc = 0; uc < m_ucArraySize && !kStream.HasReadFailed(); uc++) {
        LoadItem(kStream, m_pkItems[uc]);
    }

    std::uint8_t ucManagerControlled = 0;
    kStream.LoadBinary(ucManagerControlled);
    kStream.LoadBinary(m_fWeightThreshold);
    std::uint8_t ucOnlyUseHighestWeight = 0;
    kStream.LoadBinary(ucOnlyUseHighestWeight);
    // The two stored bytes become flag bits, any value but 0 counting as set. The stale mark stays
    // clear, as in the current layout.
    m_ucFlags =
        static_cast<std::uint8_t>((ucManagerControlled ? MANAGER_CONTROLLED_MASK : 0) |
                                  (ucOnlyUseHighestWeight ? ONLY_USE_HIGHEST_WEIGHT_MASK : 0));
    m_ucInterpCount = LoadCount(kStream);
    m_ucSingleIdx = LoadCount(kStream);
    if (uiVersion >= SINGLE_LINK_VERSION) {
        // Read past: the single interpolator is taken from the items afterwards.
        kStream.ReadLinkedObjectAs<NiInterpolator>();
        kStream.LoadBinary(m_fOnlyTime);
    }
    m_cTopPriority = LoadPriority(kStream);
    m_cSecondPriority = LoadPriority(kStream);
}

void NiBlendInterpolator::LoadBinary(NiObjectStream& kStream) {
    NiInterpolator::LoadBinary(kStream);
    if (kStream.GetFileVersion() >= CURRENT_LAYOUT_VERSION) {
        LoadCurrentLayout(kStream);
    } else {
        LoadOldLayout(kStream);
    }
    // An item that is or holds this blend would make it evaluate itself (and keep itself
    // alive); blends read earlier already hold their items, so the last member of any loop
    // is the one that finds it.
    for (std::uint8_t uc = 0; uc < m_ucArraySize; uc++) {
        if (m_pkItems[uc].m_spSource && NiInterpolatorReaches(m_pkItems[uc].m_spSource, this)) {
            m_pkItems[uc].m_spSource = nullptr;
        }
    }
    // Must follow the loop above, so that the count, priorities and single interpolator leave out
    // the items it dropped.
    RecomputeFromItems();
}

// Derives the state from the filled slots, so stored values that disagree with them have no
// effect. It does not mark the weights stale, so loaded normalised weights stay in use.
void NiBlendInterpolator::RecomputeFromItems() {
    m_ucInterpCount = 0;
    m_ucSingleIdx = INVALID_INDEX;
    m_pkOnlyInterpolator = nullptr;
    m_cTopPriority = LOWEST_PRIORITY;
    m_cSecondPriority = LOWEST_PRIORITY;
    std::uint8_t ucLast = INVALID_INDEX;
    for (std::uint8_t uc = 0; uc < m_ucArraySize; uc++) {
        if (m_pkItems[uc].m_spSource) {
            m_ucInterpCount++;
            ucLast = uc;
            InsertPriority(m_pkItems[uc].m_cItemPriority);
        }
    }
    // ucLast is the single item only when the count is 1. Its loaded time is kept then; otherwise
    // there is no single time and it is reset.
    if (m_ucInterpCount == 1) {
        m_ucSingleIdx = ucLast;
        m_pkOnlyInterpolator = m_pkItems[ucLast].m_spSource;
    } else {
        m_fOnlyTime = -FLT_MAX;
    }
}

bool NiBlendInterpolator::RegisterForSave(NiObjectStream& kStream) {
    if (!NiInterpolator::RegisterForSave(kStream)) {
        return false;
    }
    // Matches SaveBinary, which writes no links for a manager-controlled blend. The single
    // interpolator is one of the items and needs no registration of its own.
    if (!GetManagerControlled()) {
        for (std::uint8_t uc = 0; uc < m_ucArraySize; uc++) {
            if (m_pkItems[uc].m_spSource) {
                m_pkItems[uc].m_spSource->RegisterForSave(kStream);
            }
        }
    }
    return true;
}

// Writes the current layout, and the order must stay in step with LoadCurrentLayout.
void NiBlendInterpolator::SaveBinary(NiObjectStream& kStream) {
    NiInterpolator::SaveBinary(kStream);
    // Without the stale mark, which every read clears: a blend saved again after a load writes
    // the same bytes.
    kStream.SaveBinary(static_cast<std::uint8_t>(m_ucFlags & ~WEIGHTS_STALE_MASK));
    kStream.SaveBinary(m_ucArraySize);
    kStream.SaveBinary(m_fWeightThreshold);
    // The load stops at the same point, having made the slots but left them free.
    if (GetManagerControlled()) {
        return;
    }
    kStream.SaveBinary(m_ucInterpCount);
    kStream.SaveBinary(m_ucSingleIdx);
    kStream.SaveBinary(m_cTopPriority);
    kStream.SaveBinary(m_cSecondPriority);
    kStream.SaveBinary(m_fOnlyTime);
    kStream.SaveBinary(m_fTopWeightSum);
    kStream.SaveBinary(m_fSecondWeightSum);
    kStream.SaveBinary(m_fTopEaseFactor);
    for (std::uint8_t uc = 0; uc < m_ucArraySize; uc++) {
        const BlendItem& kItem = m_pkItems[uc];
        kStream.SaveLinkID(kItem.m_spSource);
        kStream.SaveBinary(kItem.m_fWeight);
        kStream.SaveBinary(kItem.m_fNormWeight);
        kStream.SaveBinary(kItem.m_cItemPriority);
        kStream.SaveBinary(kItem.m_fEaseFactor);
    }
    kStream.SaveLinkID(m_pkOnlyInterpolator);
}

bool NiBlendInterpolator::IsEqual(NiObject* pkObject) {
    if (!NiInterpolator::IsEqual(pkObject)) {
        return false;
    }
    NiBlendInterpolator* pkOther = NiDynamicCast<NiBlendInterpolator>(pkObject);
    // The sizes must match before the loop below uses one index for both arrays.
    if (!pkOther || m_ucArraySize != pkOther->m_ucArraySize) {
        return false;
    }
    // Interpolators are compared by content, so a blend can equal its copy; a null one equals only
    // another null.
    auto fnSameInterpolator = [](NiInterpolator* pkMine, NiInterpolator* pkTheirs) {
        if (!pkMine || !pkTheirs) {
            return pkMine == pkTheirs;
        }
        return pkMine->IsEqual(pkTheirs);
    };
    // Free slots are compared as well. Item times are left out, which are not saved, and so are
    // the cached sums.
    for (std::uint8_t uc = 0; uc < m_ucArraySize; uc++) {
        const BlendItem& kMine = m_pkItems[uc];
        const BlendItem& kTheirs = pkOther->m_pkItems[uc];
        if (!fnSameInterpolator(kMine.m_spSource, kTheirs.m_spSource) ||
            kMine.m_fWeight != kTheirs.m_fWeight || kMine.m_fNormWeight != kTheirs.m_fNormWeight ||
            kMine.m_cItemPriority != kTheirs.m_cItemPriority ||
            kMine.m_fEaseFactor != kTheirs.m_fEaseFactor) {
            return false;
        }
    }
    // The stale mark is left out: every read clears it, and a blend waiting for its next
    // update is no different from its saved copy.
    const std::uint8_t ucCompared = static_cast<std::uint8_t>(~WEIGHTS_STALE_MASK);
    return (m_ucFlags & ucCompared) == (pkOther->m_ucFlags & ucCompared) &&
           m_fWeightThreshold == pkOther->m_fWeightThreshold &&
           m_ucInterpCount == pkOther->m_ucInterpCount && m_ucSingleIdx == pkOther->m_ucSingleIdx &&
           fnSameInterpolator(m_pkOnlyInterpolator, pkOther->m_pkOnlyInterpolator) &&
           m_fOnlyTime == pkOther->m_fOnlyTime && m_cTopPriority == pkOther->m_cTopPriority &&
           m_cSecondPriority == pkOther->m_cSecondPriority;
}

void NiBlendInterpolator::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiInterpolator::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiBlendInterpolator"));
    kStrings.Add(NiMakeUCharString("m_ucArraySize", m_ucArraySize));
    kStrings.Add(NiMakeUCharString("ms_ucArrayGrowBy", ms_ucArrayGrowBy));
    kStrings.Add(NiMakeBoolString("ManagerControlled", GetManagerControlled()));
    kStrings.Add(NiMakeFloatString("m_fWeightThreshold", m_fWeightThreshold));
    kStrings.Add(NiMakeBoolString("m_bOnlyUseHighestWeight", GetOnlyUseHighestWeight()));
    kStrings.Add(NiMakeUCharString("m_ucInterpCount", m_ucInterpCount));
    kStrings.Add(NiMakeUCharString("m_ucSingleIdx", m_ucSingleIdx));
}

// Copies all but the single interpolator, which FinishClone sets once the clones are known. The
// cached sums are not copied either: the stale mark comes along with the flags, and the normalised
// weights with the items.
void NiBlendInterpolator::CopyMembers(NiBlendInterpolator* pkClone, NiCloneContext& kCloning) {
    NiInterpolator::CopyMembers(pkClone, kCloning);
    pkClone->m_ucFlags = m_ucFlags;
    pkClone->AllocateItems(m_ucArraySize);
    pkClone->m_fWeightThreshold = m_fWeightThreshold;
    // The clone of a manager-controlled blend gets as many slots, all free, to be filled by its
    // own manager.
    if (GetManagerControlled()) {
        return;
    }
    for (std::uint8_t uc = 0; uc < m_ucArraySize; uc++) {
        const BlendItem& kItem = m_pkItems[uc];
        BlendItem& kCloneItem = pkClone->m_pkItems[uc];
        if (kItem.m_spSource) {
            // Held before the cast, so that a clone of another class goes again.
            NiObjectPtr spCloned = kItem.m_spSource->GetClone(kCloning);
            kCloneItem.m_spSource = NiDynamicCast<NiInterpolator>(spCloned);
        }
        kCloneItem.m_fWeight = kItem.m_fWeight;
        kCloneItem.m_fNormWeight = kItem.m_fNormWeight;
        kCloneItem.m_cItemPriority = kItem.m_cItemPriority;
        kCloneItem.m_fEaseFactor = kItem.m_fEaseFactor;
        kCloneItem.m_fItemTime = kItem.m_fItemTime;
    }
    pkClone->m_ucInterpCount = m_ucInterpCount;
    pkClone->m_ucSingleIdx = m_ucSingleIdx;
    pkClone->m_fOnlyTime = m_fOnlyTime;
    pkClone->m_cTopPriority = m_cTopPriority;
    pkClone->m_cSecondPriority = m_cSecondPriority;
}

// Runs on the source blend, not on the clone, and finds the clone through the clone map. Each item
// finishes its own clone first.
void NiBlendInterpolator::FinishClone(NiCloneContext& kCloning) {
    NiInterpolator::FinishClone(kCloning);
    for (std::uint8_t uc = 0; uc < m_ucArraySize; uc++) {
        if (m_pkItems[uc].m_spSource) {
            m_pkItems[uc].m_spSource->FinishClone(kCloning);
        }
    }
    NiObject* pkClonedSelf = nullptr;
    if (!kCloning.m_kCloneMap.GetAt(this, pkClonedSelf)) {
        return;
    }
    NiBlendInterpolator* pkClone = NiDynamicCast<NiBlendInterpolator>(pkClonedSelf);
    // A clone without its one interpolator (a manager-controlled one has free slots) names
    // none, so that it never points at an interpolator it does not hold.
    if (!pkClone || pkClone->m_ucInterpCount != 1) {
        return;
    }
    NiObject* pkClonedOnly = nullptr;
    NiInterpolator* pkOnly = m_pkOnlyInterpolator;
    // Moves the link from the source's interpolator to its clone: if this blend names X and the
    // map gives X' for it, the clone names X'.
    if (m_pkOnlyInterpolator && kCloning.m_kCloneMap.GetAt(m_pkOnlyInterpolator, pkClonedOnly)) {
        pkOnly = NiDynamicCast<NiInterpolator>(pkClonedOnly);
    }
    pkClone->m_pkOnlyInterpolator = pkOnly;
}
