/*
 * Checks how a blend interpolator keeps weighted, prioritised child interpolators in an array of
 * slots and turns their settings into normalised weights. The tests drive it through a thin
 * concrete subclass: they add items, change or remove them, normalise, then read the fields back.
 * Adding, removing and changing items alter shared state, namely the two top priorities, the stale
 * flag and the single-item mode, so the order of calls matters. Weights have to be normalised
 * before a normalised weight or the heaviest item means anything. Slot 255 stands for "none", and
 * a time of -FLT_MAX for "not set".
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/NiBlendInterpolator.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/animation/tests/ConstantTestInterpolator.h"
#include "engine/core/object/NiDebugStrings.h"

namespace {

// The smallest concrete blend: it accepts every interpolator, mixes nothing, and opens the
// base's protected state to the tests.
class TestBlend : public NiBlendInterpolator {
    NiDeclareTypeRecord(TestBlend, NiBlendInterpolator);

public:
    TestBlend() = default;
    TestBlend(bool bManagerControlled, float fThreshold, std::uint8_t ucArraySize)
        : NiBlendInterpolator(bManagerControlled, fThreshold, ucArraySize) {}

    // The clone starts as a default blend, and CopyMembers then fills it. It is returned as a raw
    // pointer, so the caller has to take the reference.
    NiObject* MakeClone(NiCloneContext& kCloning) override {
        TestBlend* pkClone = new TestBlend;
        CopyMembers(pkClone, kCloning);
        return pkClone;
    }
    // Null is the only thing turned away here, so when a test sees a non-null interpolator
    // refused, the refusal comes from the base class.
    bool AcceptsInterpolator(NiInterpolator* pkInterpolator) override {
        return pkInterpolator != nullptr;
    }

    using NiBlendInterpolator::m_fTopEaseFactor;
    using NiBlendInterpolator::m_fTopWeightSum;
    using NiBlendInterpolator::NormalizeWeights;
};

// Restores the class-wide growth a test changes.
class GrowByScope {
public:
    // The initialiser reads the old growth before the body overwrites it; the other way round
    // there would be nothing to restore.
    explicit GrowByScope(std::uint8_t ucGrowBy) : m_ucSaved(NiBlendInterpolator::ms_ucArrayGrowBy) {
        NiBlendInterpolator::ms_ucArrayGrowBy = ucGrowBy;
    }
    // Running in the destructor, the restore also happens when a failed ASSERT returns early from
    // a test, so later tests still grow by the usual amount.
    ~GrowByScope() { NiBlendInterpolator::ms_ucArrayGrowBy = m_ucSaved; }
    // A copy would write the saved value back a second time, possibly over a newer setting.
    GrowByScope(const GrowByScope&) = delete;
    GrowByScope& operator=(const GrowByScope&) = delete;

private:
    std::uint8_t m_ucSaved;
};

using BlendInterpolatorTest = AnimationTest;

// The constant 1.0 is arbitrary: the tests compare which interpolator sits in which slot, not the
// value it yields.
NiInterpolatorPtr Item() {
    return ConstantTestInterpolator::Float(1.0f);
}

// One item to add: weight, priority, ease factor.
struct ItemSpec {
    float m_fWeight;
    std::int8_t m_cPriority;
    float m_fEaseFactor;
};

// A normalisation case: the items, the blend's settings and the expected normalised weights.
struct NormalizeCase {
    const char* m_pcLabel;
    std::vector<ItemSpec> m_kItems;
    float m_fThreshold;
    bool m_bOnlyHighest;
    // Indexed by slot. Its length also decides how many slots are checked, so it needs one entry
    // for each item.
    std::vector<float> m_kExpected;
};

// ---- construction and growth ----------------------------------------------------------------

TEST_F(BlendInterpolatorTest, ANewBlendHasNoInterpolatorAndTheLowestPriorities) {
    NiRefPtr<TestBlend> spDefault = new TestBlend;
    EXPECT_EQ(spDefault->GetArraySize(), 0u);
    EXPECT_EQ(spDefault->GetInterpCount(), 0u);
    // 255 is the "no slot" index. It can never clash with a real slot, because an array of at most
    // 255 slots ends at index 254.
    EXPECT_EQ(spDefault->GetSingleIdx(), 255u);
    EXPECT_EQ(spDefault->GetSingleInterpolator(), nullptr);
    EXPECT_EQ(spDefault->GetSingleTime(), -FLT_MAX);
    // -128 is the lowest value of a signed 8-bit priority, so it doubles as "no priority held".
    EXPECT_EQ(spDefault->GetHighPriority(), -128);
    EXPECT_EQ(spDefault->GetNextHighPriority(), -128);
    EXPECT_FALSE(spDefault->GetManagerControlled());
    EXPECT_FALSE(spDefault->GetOnlyUseHighestWeight());
    EXPECT_FALSE(spDefault->GetWeightsStale());
    EXPECT_EQ(spDefault->GetWeightThreshold(), 0.0f);
    EXPECT_EQ(spDefault->FindHeaviestItem(), 255u);

    NiRefPtr<TestBlend> spSized = new TestBlend(true, 0.25f, 3);
    EXPECT_EQ(spSized->GetArraySize(), 3u);
    EXPECT_TRUE(spSized->GetManagerControlled());
    EXPECT_EQ(spSized->GetWeightThreshold(), 0.25f);
    // Asking for three slots only makes room: the slots exist but hold nothing.
    for (std::uint8_t uc = 0; uc < 3; uc++) {
        EXPECT_EQ(spSized->GetInterpolator(uc), nullptr);
        EXPECT_EQ(spSized->GetTime(uc), -FLT_MAX);
    }
    // Past the array every field answers its default.
    EXPECT_EQ(spSized->GetInterpolator(3), nullptr);
    EXPECT_EQ(spSized->GetWeight(200), 0.0f);
    EXPECT_EQ(spSized->GetTime(255), -FLT_MAX);
}

TEST_F(BlendInterpolatorTest, AddingThreeItemsGrowsTheArrayTwoSlotsAtATime) {
    NiRefPtr<TestBlend> spBlend = new TestBlend;
    // The array size after each add: the first add grows 0 to 2, the second fills slot 1, and the
    // third finds no room and grows 2 to 4. The numbers depend on a class-wide growth of 2.
    const std::uint8_t aucSizes[] = {2, 2, 4};
    for (std::uint8_t uc = 0; uc < 3; uc++) {
        SCOPED_TRACE(uc);
        EXPECT_EQ(spBlend->AddBlendItem(Item(), 1.0f, 0, 1.0f), uc);
        EXPECT_EQ(spBlend->GetArraySize(), aucSizes[uc]);
    }
    EXPECT_EQ(spBlend->GetInterpCount(), 3u);
    EXPECT_EQ(spBlend->GetInterpolator(3), nullptr);
}

TEST_F(BlendInterpolatorTest, GrowthStopsAt255SlotsAndAtAGrowthOfZero) {
    // From 1 slot, growth by 2 reaches exactly 255 slots; the next growth fails.
    NiRefPtr<TestBlend> spOdd = new TestBlend(false, 0.0f, 1);
    NiInterpolatorPtr spItem = Item();
    // 1 + 127 x 2 = 255, so the last growth lands exactly on the limit. One interpolator fills all
    // the slots, as duplicates are allowed. ASSERT stops at the first wrong index instead of
    // reporting hundreds of them.
    for (int i = 0; i < 255; i++) {
        ASSERT_EQ(spOdd->AddBlendItem(spItem, 1.0f, 0, 1.0f), i);
    }
    EXPECT_EQ(spOdd->GetArraySize(), 255u);
    // Here 255 means failure, since the last item went into slot 254.
    EXPECT_EQ(spOdd->AddBlendItem(spItem, 1.0f, 0, 1.0f), 255u);
    // Growing again would need 257 slots, more than an 8-bit size can hold.
    EXPECT_FALSE(spOdd->GrowItems());
    EXPECT_EQ(spOdd->GetInterpCount(), 255u);
    // A removed slot is reused first.
    EXPECT_EQ(spOdd->RemoveBlendItem(100), spItem);
    // The array is full and cannot grow, so slot 100 is the only place this item can go.
    EXPECT_EQ(spOdd->AddBlendItem(spItem, 1.0f, 0, 1.0f), 100u);

    // From 0 slots the array stops at 254: a 255th item finds no slot.
    NiRefPtr<TestBlend> spEven = new TestBlend;
    // 127 x 2 = 254. Another step would need 256 slots, so growth fails as a whole rather than
    // adding the one slot that would still fit.
    for (int i = 0; i < 254; i++) {
        ASSERT_EQ(spEven->AddBlendItem(spItem, 1.0f, 0, 1.0f), i);
    }
    EXPECT_EQ(spEven->GetArraySize(), 254u);
    EXPECT_EQ(spEven->AddBlendItem(spItem, 1.0f, 0, 1.0f), 255u);
    EXPECT_EQ(spEven->GetArraySize(), 254u);

    // Declared only after the blends above have finished growing, as it changes the growth for the
    // whole class until the test ends.
    GrowByScope kNoGrowth(0);
    NiRefPtr<TestBlend> spFixed = new TestBlend(false, 0.0f, 1);
    EXPECT_EQ(spFixed->AddBlendItem(spItem, 1.0f, 0, 1.0f), 0u);
    // With a growth of zero the one slot is all there is, so the second add has to fail rather
    // than retry for ever.
    EXPECT_EQ(spFixed->AddBlendItem(spItem, 1.0f, 0, 1.0f), 255u);
    EXPECT_EQ(spFixed->GetArraySize(), 1u);
    EXPECT_EQ(spFixed->GetInterpCount(), 1u);
}

TEST_F(BlendInterpolatorTest, GrowingKeepsEveryFieldOfTheItemsAndTheirReferences) {
    NiRefPtr<TestBlend> spBlend = new TestBlend(true, 0.0f, 2);
    NiInterpolatorPtr spFirst = Item();
    NiInterpolatorPtr spSecond = Item();
    spBlend->AddBlendItem(spFirst, 0.5f, 3, 0.25f);
    spBlend->AddBlendItem(spSecond, 2.0f, -4, 0.75f);
    // With two items held the blend is not in single mode, so the time is stored in slot 1 and can
    // be checked after the growth.
    spBlend->SetTime(1.5f, 1);
    spBlend->NormalizeWeights();
    // By the rule in the normalisation cases this is about 0.973: 2 x 0.75 x 0.75 = 1.125 against
    // 0.5 x 0.25 x 0.25 = 0.03125. Being neither 0 nor 1, it cannot be mistaken for the default of
    // a fresh slot.
    const float fNorm = spBlend->GetNormalizedWeight(1);
    const std::uint32_t uiRefs = spFirst->GetRefCount();
    ASSERT_TRUE(spBlend->GrowItems());
    EXPECT_EQ(spBlend->GetArraySize(), 4u);
    // Moving the items to a larger array must leave the count as it was: a higher count would mean
    // a leaked reference, a lower one a reference dropped too early.
    EXPECT_EQ(spFirst->GetRefCount(), uiRefs);
    EXPECT_EQ(spBlend->GetInterpolator(0), spFirst);
    EXPECT_EQ(spBlend->GetInterpolator(1), spSecond);
    EXPECT_EQ(spBlend->GetWeight(1), 2.0f);
    EXPECT_EQ(spBlend->GetNormalizedWeight(1), fNorm);
    EXPECT_EQ(spBlend->GetPriority(1), -4);
    EXPECT_EQ(spBlend->GetEaseFactor(1), 0.75f);
    EXPECT_EQ(spBlend->GetTime(1), 1.5f);
    EXPECT_EQ(spBlend->GetInterpolator(2), nullptr);
    EXPECT_EQ(spBlend->GetTime(3), -FLT_MAX);
}

TEST_F(BlendInterpolatorTest, NullAndSelfHoldingItemsAreRefused) {
    NiRefPtr<TestBlend> spOuter = new TestBlend;
    NiRefPtr<TestBlend> spInner = new TestBlend;
    EXPECT_EQ(spOuter->AddBlendItem(nullptr, 1.0f, 0, 1.0f), 255u);
    // The subclass would accept this non-null pointer, so it is the base that spots a blend being
    // added to itself.
    EXPECT_EQ(spOuter->AddBlendItem(spOuter, 1.0f, 0, 1.0f), 255u);
    // The next check only makes sense once the outer blend really holds the inner one, hence
    // ASSERT.
    ASSERT_EQ(spOuter->AddBlendItem(spInner, 1.0f, 0, 1.0f), 0u);
    // The inner blend would reach itself through the outer one.
    EXPECT_EQ(spInner->AddBlendItem(spOuter, 1.0f, 0, 1.0f), 255u);
    EXPECT_EQ(spInner->GetInterpCount(), 0u);
    EXPECT_EQ(spOuter->GetInterpCount(), 1u);
    // Sharing one blend between two items is no loop.
    EXPECT_EQ(spOuter->AddBlendItem(spInner, 1.0f, 0, 1.0f), 1u);
    spOuter->RemoveBlendItem(0);
    spOuter->RemoveBlendItem(1);
}

// ---- priorities, single mode, removal -------------------------------------------------------

TEST_F(BlendInterpolatorTest, TheTwoHighestDistinctPrioritiesAreKept) {
    struct PriorityCase {
        std::vector<std::int8_t> m_kPriorities;
        std::int8_t m_cTop;
        std::int8_t m_cSecond;
    };
    // Each entry lists the priorities in the order added, then the expected top and second. In {3,
    // 5, 4} the 4 falls between the other two and takes second place from 3. In {2, 2, 2}
    // duplicates count once, so the second stays at -128. A lone -128 looks the same as no
    // priority at all.
    const PriorityCase akCases[] = {
        {{5, 3, 1}, 5, 3},    {{1, 3, 5}, 5, 3},    {{3, 5, 4}, 5, 4},
        {{2, 2, 2}, 2, -128}, {{-128}, -128, -128}, {{0, 7, 7, 0}, 7, 0},
    };
    for (const PriorityCase& kCase : akCases) {
        NiRefPtr<TestBlend> spBlend = new TestBlend;
        for (std::int8_t cPriority : kCase.m_kPriorities) {
            spBlend->AddBlendItem(Item(), 1.0f, cPriority, 1.0f);
        }
        EXPECT_EQ(spBlend->GetHighPriority(), kCase.m_cTop);
        EXPECT_EQ(spBlend->GetNextHighPriority(), kCase.m_cSecond);
    }
}

TEST_F(BlendInterpolatorTest, RemovingAPriorityInUseRecomputesBoth) {
    NiRefPtr<TestBlend> spBlend = new TestBlend;
    spBlend->AddBlendItem(Item(), 1.0f, 5, 1.0f);
    spBlend->AddBlendItem(Item(), 1.0f, 3, 1.0f);
    spBlend->AddBlendItem(Item(), 1.0f, 1, 1.0f);
    // Slot 0 holds the top priority 5. Without it the remaining 3 and 1 both move up one place.
    spBlend->RemoveBlendItem(0);
    EXPECT_EQ(spBlend->GetHighPriority(), 3);
    EXPECT_EQ(spBlend->GetNextHighPriority(), 1);
    // This takes away the second priority rather than the top one; with only 3 left, the second
    // falls back to -128.
    spBlend->RemoveBlendItem(2);
    EXPECT_EQ(spBlend->GetHighPriority(), 3);
    EXPECT_EQ(spBlend->GetNextHighPriority(), -128);
    spBlend->RemoveBlendItem(1);
    EXPECT_EQ(spBlend->GetHighPriority(), -128);
    EXPECT_EQ(spBlend->GetInterpCount(), 0u);
    EXPECT_EQ(spBlend->GetSingleIdx(), 255u);
    EXPECT_EQ(spBlend->GetSingleInterpolator(), nullptr);
}

TEST_F(BlendInterpolatorTest, OneItemIsTheSingleInterpolatorUntilASecondArrives) {
    NiRefPtr<TestBlend> spBlend = new TestBlend(true, 0.0f, 0);
    NiInterpolatorPtr spFirst = Item();
    EXPECT_EQ(spBlend->AddBlendItem(spFirst, 1.0f, 0, 1.0f), 0u);
    EXPECT_EQ(spBlend->GetSingleIdx(), 0u);
    EXPECT_EQ(spBlend->GetSingleInterpolator(), spFirst);
    EXPECT_EQ(spBlend->FindHeaviestItem(), 0u);
    // In single mode the time goes to the single time, and weight changes are ignored.
    spBlend->SetTime(2.0f, 0);
    EXPECT_EQ(spBlend->GetSingleTime(), 2.0f);
    EXPECT_EQ(spBlend->GetTime(0), -FLT_MAX);
    // Normalising clears the stale flag first, so if it were set at the end of this block, the
    // ignored setters would have to be the cause.
    spBlend->NormalizeWeights();
    ASSERT_FALSE(spBlend->GetWeightsStale());
    spBlend->SetWeight(0.25f, 0);
    spBlend->SetEaseFactor(0.5f, 0);
    EXPECT_EQ(spBlend->GetWeight(0), 1.0f);
    EXPECT_EQ(spBlend->GetEaseFactor(0), 1.0f);
    EXPECT_FALSE(spBlend->GetWeightsStale());

    // The second item ends single mode: the single index, interpolator and time all go back to
    // their "none" values, and times are kept by slot again.
    spBlend->AddBlendItem(Item(), 1.0f, 0, 1.0f);
    EXPECT_EQ(spBlend->GetSingleIdx(), 255u);
    EXPECT_EQ(spBlend->GetSingleInterpolator(), nullptr);
    EXPECT_EQ(spBlend->GetSingleTime(), -FLT_MAX);
    spBlend->SetTime(3.0f, 0);
    EXPECT_EQ(spBlend->GetTime(0), 3.0f);
}

TEST_F(BlendInterpolatorTest, RemovalLeavingOneMakesItSingleWithItsTime) {
    // With two slots the other slot becomes single; with more, the last holding slot.
    struct RemovalCase {
        std::uint8_t m_ucSlots;
        std::vector<std::uint8_t> m_kRemoved;
        std::uint8_t m_ucSingle;
    };
    // Slots in the array, slots removed in order, and the slot expected to become single. For {4,
    // {0, 1}, 2} three items fill slots 0 to 2, slot 3 stays empty, and after both removals only
    // slot 2 still holds an item.
    const RemovalCase akCases[] = {
        {2, {1}, 0}, {2, {0}, 1}, {4, {0, 1}, 2}, {4, {2, 1}, 0}, {3, {0, 2}, 1}};
    for (const RemovalCase& kCase : akCases) {
        NiRefPtr<TestBlend> spBlend = new TestBlend(true, 0.0f, kCase.m_ucSlots);
        // One item more than is removed, so exactly one is left.
        std::uint8_t ucCount = static_cast<std::uint8_t>(kCase.m_kRemoved.size() + 1);
        std::vector<NiInterpolatorPtr> kItems;
        for (std::uint8_t uc = 0; uc < ucCount; uc++) {
            kItems.push_back(Item());
            spBlend->AddBlendItem(kItems.back(), 1.0f, 0, 1.0f);
        }
        // Times are set in a second loop because the first item is alone when added: its time
        // would go to the single time, which the next add resets.
        for (std::uint8_t uc = 0; uc < ucCount; uc++) {
            spBlend->SetTime(10.0f + uc, uc);
        }
        for (std::uint8_t ucRemoved : kCase.m_kRemoved) {
            EXPECT_EQ(spBlend->RemoveBlendItem(ucRemoved), kItems[ucRemoved]);
        }
        EXPECT_EQ(spBlend->GetInterpCount(), 1u);
        EXPECT_EQ(spBlend->GetSingleIdx(), kCase.m_ucSingle);
        EXPECT_EQ(spBlend->GetSingleInterpolator(), kItems[kCase.m_ucSingle]);
        // Each slot has its own time, so 12.0 for slot 2 shows that single mode took over the time
        // of the surviving slot and not that of another.
        EXPECT_EQ(spBlend->GetSingleTime(), 10.0f + kCase.m_ucSingle);
    }
}

TEST_F(BlendInterpolatorTest, RemovingClearsTheSlotAndAFreeSlotRemovesNothing) {
    NiRefPtr<TestBlend> spBlend = new TestBlend;
    NiInterpolatorPtr spItem = Item();
    spBlend->AddBlendItem(spItem, 0.5f, 4, 0.5f);
    // A second item keeps the blend out of single mode, so the time set next lands in slot 0 and
    // its clearing can be seen.
    spBlend->AddBlendItem(Item(), 0.5f, 4, 0.5f);
    spBlend->SetTime(1.0f, 0);
    const std::uint32_t uiRefs = spItem->GetRefCount();
    NiInterpolatorPtr spRemoved = spBlend->RemoveBlendItem(0);
    EXPECT_EQ(spRemoved, spItem);
    // The reference the slot held has passed to the returned pointer, so the count stays equal
    // until that pointer is cleared below.
    EXPECT_EQ(spItem->GetRefCount(), uiRefs);
    spRemoved = nullptr;
    EXPECT_EQ(spItem->GetRefCount(), uiRefs - 1);
    EXPECT_EQ(spBlend->GetInterpolator(0), nullptr);
    EXPECT_EQ(spBlend->GetWeight(0), 0.0f);
    EXPECT_EQ(spBlend->GetNormalizedWeight(0), 0.0f);
    // A cleared slot has priority 0, not the -128 that marks "no priority" for the blend as a
    // whole. A free slot therefore has to be recognised by its null interpolator.
    EXPECT_EQ(spBlend->GetPriority(0), 0);
    EXPECT_EQ(spBlend->GetEaseFactor(0), 0.0f);
    EXPECT_EQ(spBlend->GetTime(0), -FLT_MAX);
    EXPECT_TRUE(spBlend->GetWeightsStale());

    // Slot 0 is already free and slot 9 lies past the two-slot array; both give null and leave the
    // item count alone.
    EXPECT_EQ(spBlend->RemoveBlendItem(0), nullptr);
    EXPECT_EQ(spBlend->RemoveBlendItem(9), nullptr);
    EXPECT_EQ(spBlend->GetInterpCount(), 1u);
}

// ---- weights --------------------------------------------------------------------------------

TEST_F(BlendInterpolatorTest, OnlyAChangedWeightOrEaseMarksTheWeightsStale) {
    NiRefPtr<TestBlend> spBlend = new TestBlend;
    spBlend->AddBlendItem(Item(), 1.0f, 0, 1.0f);
    spBlend->AddBlendItem(Item(), 1.0f, 0, 1.0f);
    spBlend->AddBlendItem(Item(), 1.0f, 0, 1.0f);
    EXPECT_TRUE(spBlend->GetWeightsStale());
    // -FLT_MAX marks the cached sum as not yet worked out; normalising replaces it with 1 + 1 + 1
    // = 3.
    EXPECT_EQ(spBlend->m_fTopWeightSum, -FLT_MAX);
    spBlend->NormalizeWeights();
    EXPECT_FALSE(spBlend->GetWeightsStale());
    EXPECT_EQ(spBlend->m_fTopWeightSum, 3.0f);

    // Writing the value already held, or writing to a slot past the array, must not throw away the
    // cached sums.
    spBlend->SetWeight(1.0f, 1);
    spBlend->SetEaseFactor(1.0f, 2);
    spBlend->SetWeight(1.0f, 77);
    EXPECT_FALSE(spBlend->GetWeightsStale());
    EXPECT_EQ(spBlend->m_fTopWeightSum, 3.0f);

    spBlend->SetWeight(3.0f, 1);
    EXPECT_TRUE(spBlend->GetWeightsStale());
    EXPECT_EQ(spBlend->m_fTopWeightSum, -FLT_MAX);
    EXPECT_EQ(spBlend->m_fTopEaseFactor, -FLT_MAX);
    spBlend->NormalizeWeights();
    // 3 / (1 + 3 + 1) = 0.6.
    EXPECT_FLOAT_EQ(spBlend->GetNormalizedWeight(1), 0.6f);
    spBlend->SetEaseFactor(0.5f, 2);
    EXPECT_TRUE(spBlend->GetWeightsStale());
}

TEST_F(BlendInterpolatorTest, OneCallSetsAnItemAsTheThreeSettersDo) {
    // Blends of one item (single mode) and of three, each set both ways; the slots include an
    // unchanged weight, the single slot and a slot past the array.
    struct StateCase {
        std::uint8_t m_ucSlot;
        float m_fWeight;
        float m_fEase;
        float m_fTime;
    };
    // Slot, weight, ease and time. The entry for slot 1 repeats the weight and ease the items were
    // added with, so in the blend of three only its time changes and the weights stay fresh.
    const StateCase akCases[] = {{0, 0.25f, 0.5f, 2.0f},
                                 {1, 1.0f, 1.0f, 3.0f},
                                 {2, 0.75f, 0.1f, -1.0f},
                                 {9, 0.5f, 0.5f, 4.0f}};
    // With one item, slot 0 is the single slot while slots 1 and 2 exist but are empty; with
    // three, each slot holds an item.
    for (std::uint8_t ucItems : {std::uint8_t{1}, std::uint8_t{3}}) {
        NiRefPtr<TestBlend> spOne = new TestBlend(true, 0.0f, 3);
        NiRefPtr<TestBlend> spThree = new TestBlend(true, 0.0f, 3);
        for (std::uint8_t uc = 0; uc < ucItems; uc++) {
            spOne->AddBlendItem(Item(), 1.0f, 0, 1.0f);
            spThree->AddBlendItem(Item(), 1.0f, 0, 1.0f);
        }
        for (const StateCase& kCase : akCases) {
            SCOPED_TRACE(static_cast<int>(kCase.m_ucSlot));
            // Both blends carry their state from case to case. Normalising first clears the flags,
            // as one left stale by an earlier case would hide a difference in this one.
            spOne->NormalizeWeights();
            spThree->NormalizeWeights();
            spOne->SetItemState(kCase.m_fWeight, kCase.m_fEase, kCase.m_fTime, kCase.m_ucSlot);
            spThree->SetWeight(kCase.m_fWeight, kCase.m_ucSlot);
            spThree->SetEaseFactor(kCase.m_fEase, kCase.m_ucSlot);
            spThree->SetTime(kCase.m_fTime, kCase.m_ucSlot);
            EXPECT_EQ(spOne->GetWeightsStale(), spThree->GetWeightsStale());
            EXPECT_EQ(spOne->GetSingleTime(), spThree->GetSingleTime());
            // Reading all three slots, not just the one set, also catches a write that lands in
            // the wrong slot.
            for (std::uint8_t uc = 0; uc < 3; uc++) {
                EXPECT_EQ(spOne->GetWeight(uc), spThree->GetWeight(uc));
                EXPECT_EQ(spOne->GetEaseFactor(uc), spThree->GetEaseFactor(uc));
                EXPECT_EQ(spOne->GetTime(uc), spThree->GetTime(uc));
            }
        }
    }
}

// The rule is seen only through its results. A sum of zero must give zeros: dividing by it would
// yield NaN, which EXPECT_NEAR also rejects.
TEST_F(BlendInterpolatorTest, NormalisationFollowsPriorityEaseThresholdAndHighestWeight) {
    const float fThird = 1.0f / 3.0f;
    // The expected values follow weight x ease x share, divided by the sum. The share is e, the
    // greatest ease among the top-priority items, for those items, 1 - e for the second priority
    // and 0 below. For {1, 2, 0.5}, {1, 2, 0.5}, {2, 1, 1}, e is 0.5, giving 0.25, 0.25 and 1, and
    // over 1.5 that is 1/6, 1/6 and 2/3. A threshold works on the normalised values: 3, 3, 1
    // become 3/7, 3/7 and 1/7, the last is below 0.3, and the rest rescale to 0.5 each.
    const NormalizeCase akCases[] = {
        {"the high share e = 1 goes to the high items",
         {{1, 2, 0.5f}, {1, 2, 1}, {1, 1, 1}},
         0,
         false,
         {fThird, 2 * fThird, 0}},
        {"an ease of 0.5 gives the next priority half",
         {{1, 2, 0.5f}, {1, 2, 0.5f}, {2, 1, 1}},
         0,
         false,
         {1.0f / 6.0f, 1.0f / 6.0f, 2.0f / 3.0f}},
        {"lower priorities than the next-high one never count",
         {{1, 5, 0.5f}, {1, 3, 1}, {1, 1, 1}},
         0,
         false,
         {fThird, 2 * fThird, 0}},
        {"equal priorities share by weight x ease",
         {{3, 0, 1}, {1, 0, 1}},
         0,
         false,
         {0.75f, 0.25f}},
        {"a threshold of 0.3 drops the lighter of two",
         {{3, 0, 1}, {1, 0, 1}},
         0.3f,
         false,
         {1, 0}},
        {"a threshold drops the lighter of three and rescales",
         {{3, 0, 1}, {3, 0, 1}, {1, 0, 1}},
         0.3f,
         false,
         {0.5f, 0.5f, 0}},
        {"a high item with ease exactly 1 takes everything",
         {{0.1f, 1, 1}, {5, 0, 1}},
         0,
         false,
         {1, 0}},
        {"ease exactly 1 wins whatever the threshold",
         {{0.1f, 1, 1}, {5, 0, 1}},
         0.9f,
         false,
         {1, 0}},
        {"ease exactly 1 of the second item", {{5, 0, 1}, {0.1f, 1, 1}}, 0, false, {0, 1}},
        {"a high item with ease 0.5 over two items",
         {{1, 1, 0.5f}, {1, 0, 1}},
         0,
         false,
         {1.0f / 3.0f, 2.0f / 3.0f}},
        {"all-zero weights give zero", {{0, 0, 1}, {0, 0, 1}}, 0, false, {0, 0}},
        {"all-zero ease factors give zero", {{1, 3, 0}, {1, 1, 0}}, 0.2f, true, {0, 0}},
        {"all-zero weights of three give zero",
         {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}},
         0,
         false,
         {0, 0, 0}},
        {"ties under the highest weight go to the first slot",
         {{1, 0, 1}, {1, 0, 1}, {1, 0, 1}},
         0,
         true,
         {1, 0, 0}},
        {"two tied items under the highest weight", {{1, 0, 1}, {1, 0, 1}}, 0, true, {1, 0}},
        {"the heavier second of two under the highest weight",
         {{1, 0, 1}, {2, 0, 1}},
         0,
         true,
         {0, 1}},
        {"the heaviest of three under the highest weight",
         {{1, 0, 1}, {3, 0, 1}, {2, 0, 1}},
         0,
         true,
         {0, 1, 0}},
    };
    for (const NormalizeCase& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        NiRefPtr<TestBlend> spBlend = new TestBlend(false, kCase.m_fThreshold, 0);
        spBlend->SetOnlyUseHighestWeight(kCase.m_bOnlyHighest);
        for (const ItemSpec& kItem : kCase.m_kItems) {
            spBlend->AddBlendItem(Item(), kItem.m_fWeight, kItem.m_cPriority, kItem.m_fEaseFactor);
        }
        spBlend->NormalizeWeights();
        for (std::uint8_t uc = 0; uc < kCase.m_kExpected.size(); uc++) {
            // The tolerance is for thirds and sixths, which floats cannot hold exactly. The index
            // is widened to int because an 8-bit value would be printed as a character.
            EXPECT_NEAR(spBlend->GetNormalizedWeight(uc), kCase.m_kExpected[uc], 1e-6f) << int{uc};
        }
    }
}

TEST_F(BlendInterpolatorTest, TwoItemsAreNormalisedFromTheirSlotsWhereverTheyAre) {
    // Four items go into slots 0 to 3 and the first two are removed, leaving weights 3 and 1 in
    // slots 2 and 3. A pair must be found by searching, not assumed to sit in slots 0 and 1.
    NiRefPtr<TestBlend> spBlend = new TestBlend(false, 0.0f, 6);
    spBlend->AddBlendItem(Item(), 1.0f, 0, 1.0f);
    spBlend->AddBlendItem(Item(), 1.0f, 0, 1.0f);
    spBlend->AddBlendItem(Item(), 3.0f, 0, 1.0f);
    spBlend->AddBlendItem(Item(), 1.0f, 0, 1.0f);
    spBlend->RemoveBlendItem(0);
    spBlend->RemoveBlendItem(1);
    spBlend->NormalizeWeights();
    EXPECT_EQ(spBlend->GetNormalizedWeight(2), 0.75f);
    EXPECT_EQ(spBlend->GetNormalizedWeight(3), 0.25f);
}

TEST_F(BlendInterpolatorTest, TheHeaviestItemIsTheFirstGreatestAboveZero) {
    NiRefPtr<TestBlend> spBlend = new TestBlend;
    spBlend->AddBlendItem(Item(), 1.0f, 0, 1.0f);
    spBlend->AddBlendItem(Item(), 2.0f, 0, 1.0f);
    spBlend->AddBlendItem(Item(), 2.0f, 0, 1.0f);
    // Read as the weights stand: nothing normalised yet.
    EXPECT_EQ(spBlend->FindHeaviestItem(), 255u);
    spBlend->NormalizeWeights();
    // Slots 1 and 2 tie at 2/5 = 0.4, and the lower index wins.
    EXPECT_EQ(spBlend->FindHeaviestItem(), 1u);
    // With all weights at zero nothing rises above zero, so no item counts as heaviest.
    spBlend->SetWeight(0.0f, 0);
    spBlend->SetWeight(0.0f, 1);
    spBlend->SetWeight(0.0f, 2);
    spBlend->NormalizeWeights();
    EXPECT_EQ(spBlend->FindHeaviestItem(), 255u);
}

// ---- forwarding and debug strings -----------------------------------------------------------

TEST_F(BlendInterpolatorTest, CollapseAndRangeEndsGoToTheSingleOrEveryItem) {
    NiRefPtr<TestBlend> spBlend = new TestBlend;
    NiRefPtr<ConstantTestInterpolator> spA = ConstantTestInterpolator::Float(1.0f);
    NiRefPtr<ConstantTestInterpolator> spB = ConstantTestInterpolator::Float(2.0f);
    spBlend->AddBlendItem(spA, 1.0f, 0, 1.0f);
    // Only spA is held, so the calls go through the single interpolator and must reach it once,
    // not once as the single and again as an item.
    spBlend->CollapseToPose();
    spBlend->AddRangeEndKeys(0.5f, 1.5f);
    EXPECT_EQ(spA->m_uiCollapses, 1u);
    EXPECT_EQ(spA->m_kRangeEnds, (std::vector<float>{0.5f, 1.5f}));
    spBlend->AddBlendItem(spB, 1.0f, 0, 1.0f);
    spBlend->CollapseToPose();
    spBlend->AddRangeEndKeys(2.0f, 3.0f);
    // spA has now seen both rounds and spB only the second, which is why spB records just the
    // range 2 to 3.
    EXPECT_EQ(spA->m_uiCollapses, 2u);
    EXPECT_EQ(spB->m_uiCollapses, 1u);
    EXPECT_EQ(spB->m_kRangeEnds, (std::vector<float>{2.0f, 3.0f}));

    // Starting from 1 shows that the blend really writes the zeros and does not just leave the
    // arguments untouched.
    float fBegin = 1.0f;
    float fEnd = 1.0f;
    spBlend->GetKeyTimeRange(fBegin, fEnd);
    EXPECT_EQ(fBegin, 0.0f);
    EXPECT_EQ(fEnd, 0.0f);
    EXPECT_FALSE(spBlend->ForcesUpdate());
}

TEST_F(BlendInterpolatorTest, DebugStringsListTheBlendFieldsInOrder) {
    NiRefPtr<TestBlend> spBlend = new TestBlend(true, 0.5f, 2);
    spBlend->SetOnlyUseHighestWeight(true);
    // One item in two slots puts the blend in single mode, which gives the count of 1 and single
    // index of 0 in the last two lines.
    spBlend->AddBlendItem(Item(), 1.0f, 0, 1.0f);
    NiDebugStringArray kStrings;
    spBlend->GetDebugStrings(kStrings);
    std::vector<std::string> kLines;
    for (std::uint32_t ui = 0; ui < kStrings.GetSize(); ui++) {
        kLines.emplace_back(kStrings.GetAt(ui));
    }
    // Only the end of the list is compared, so lines written ahead of these do not matter. The
    // growth of 2 is the class-wide setting, so a test that changes it has to put it back.
    const std::vector<std::string> kTail = {
        "--- NiInterpolator ---",         "--- NiBlendInterpolator ---", "m_ucArraySize = 2",
        "ms_ucArrayGrowBy = 2",           "ManagerControlled = true",    "m_fWeightThreshold = 0.5",
        "m_bOnlyUseHighestWeight = true", "m_ucInterpCount = 1",         "m_ucSingleIdx = 0"};
    // ASSERT is needed here: with fewer lines than expected, the subtraction below would step in
    // front of the vector's first element.
    ASSERT_GE(kLines.size(), kTail.size());
    EXPECT_EQ(
        std::vector<std::string>(kLines.end() - static_cast<long>(kTail.size()), kLines.end()),
        kTail);
}

} // namespace
