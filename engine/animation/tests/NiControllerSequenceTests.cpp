/*
 * Drives NiControllerSequence directly, with no manager in between, and checks its clock,
 * activation, easing, text keys, time sync and transitions. Where playback is involved, a
 * ThreeBoneModel supplies three blend interpolators and MakeSequence binds one item to each;
 * Activate then claims blend entries, Update advances the clock and writes weights and times into
 * them, and deactivation or a finished fade releases them. Results are read from both ends, the
 * sequence's own getters and the blend entry found through EntryOf. Order matters: entry indices
 * exist after activation and are lost when the sequence goes inactive, and several durations take
 * effect at the first Update rather than at the call. Tables of cases feed the parameterised
 * tests, with -FLT_MAX standing for "not set" or "not found".
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <vector>

#include "engine/animation/NiBlendTransformInterpolator.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiTextKeyMatcher.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/animation/tests/SequenceTestSupport.h"

namespace {

// The slot value an item holds while it owns no entry in its blend, both before activation and
// after deactivation.
constexpr std::uint8_t NO_ENTRY = NiControllerSequence::INVALID_BLEND_SLOT;

using SequenceTest = AnimationTest;

// ---------------------------------------------------------------------------------------------
// Local scaled time

struct ScaledTimeCase {
    // Becomes the test's name suffix through the lambda at the instantiation, so it has to be
    // unique within the table and made of letters and digits.
    const char* pcName;
    // In these cases 0 wraps the time around the clip and 2 clamps it to the ends.
    std::uint32_t uiCycle;
    float fBegin;
    float fEnd;
    float fFrequency;
    // The time before scaling. It is multiplied by the frequency first and then brought into the
    // clip, so 2.5 at frequency 2 is 5 before wrapping.
    float fLocalTime;
    float fExpected;
};

// Each case struct gets a fixture of its own, because GetParam returns a single type per fixture
// and an instantiation binds its table to one suite.
class ScaledTimeTest : public SequenceTest, public testing::WithParamInterface<ScaledTimeCase> {};

// A fresh sequence is used for each case, so no earlier time is stored and the result depends on
// the given time, frequency and range alone.
TEST_P(ScaledTimeTest, WrapsOrClampsTheFirstTimeIntoTheClip) {
    const ScaledTimeCase& kCase = GetParam();
    NiRefPtr<NiControllerSequence> spSequence = new NiControllerSequence("Clip", 0, 0);
    spSequence->SetCycleType(kCase.uiCycle);
    spSequence->SetBeginKeyTime(kCase.fBegin);
    spSequence->SetEndKeyTime(kCase.fEnd);
    spSequence->SetFrequency(kCase.fFrequency);
    EXPECT_FLOAT_EQ(spSequence->ComputeLocalScaledTime(kCase.fLocalTime, false), kCase.fExpected);
    // Without the store flag nothing is remembered.
    EXPECT_EQ(spSequence->GetLastTime(), -FLT_MAX);
    EXPECT_EQ(spSequence->GetUnwrappedTime(), -FLT_MAX);
}

// The range 1 to 4 loops every 3 s: 5.5 becomes 2.5, and -0.5 comes up by one loop to 2.5. The end
// itself is kept (4 stays 4), while one loop later the same phase reads as the begin (7 gives 1).
// When begin equals end the loop length is 0, and any phase must give that one time without a
// division by zero. Clamping also follows scaling: 4 at frequency 0.5 is 2, which lies inside the
// range.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScaledTimeTest,
    testing::Values(ScaledTimeCase{"BeginEqualsEndLoop", 0, 2.0f, 2.0f, 1.0f, 7.5f, 2.0f},
                    ScaledTimeCase{"BeginEqualsEndClamp", 2, 2.0f, 2.0f, 1.0f, -3.0f, 2.0f},
                    ScaledTimeCase{"LoopExactlyAtTheEnd", 0, 1.0f, 4.0f, 1.0f, 4.0f, 4.0f},
                    ScaledTimeCase{"LoopWraps", 0, 1.0f, 4.0f, 1.0f, 5.5f, 2.5f},
                    ScaledTimeCase{"LoopOneLoopLaterIsTheBegin", 0, 1.0f, 4.0f, 1.0f, 7.0f, 1.0f},
                    ScaledTimeCase{"LoopBelowTheBeginWraps", 0, 1.0f, 4.0f, 1.0f, -0.5f, 2.5f},
                    ScaledTimeCase{"LoopWithFrequency", 0, 0.0f, 4.0f, 2.0f, 2.5f, 1.0f},
                    ScaledTimeCase{"ClampAboveTheEnd", 2, 1.0f, 4.0f, 1.0f, 9.0f, 4.0f},
                    ScaledTimeCase{"ClampBelowTheBegin", 2, 1.0f, 4.0f, 1.0f, 0.5f, 1.0f},
                    ScaledTimeCase{"ClampInside", 2, 1.0f, 4.0f, 0.5f, 4.0f, 2.0f}),
    [](const testing::TestParamInfo<ScaledTimeCase>& kInfo) { return kInfo.param.pcName; });

// With stored times the result is the last scaled time plus the elapsed time multiplied by the
// current frequency. A new frequency therefore affects what comes after it and not the time
// already played.
TEST_F(SequenceTest, StoredTimesAdvanceByDeltasSoAFrequencyChangeDoesNotJump) {
    NiRefPtr<NiControllerSequence> spSequence = new NiControllerSequence("Clip", 0, 0);
    spSequence->SetBeginKeyTime(0.0f);
    // An end far beyond the tested times keeps wrapping out of the results.
    spSequence->SetEndKeyTime(100.0f);
    EXPECT_FLOAT_EQ(spSequence->ComputeLocalScaledTime(10.0f, true), 10.0f);
    EXPECT_FLOAT_EQ(spSequence->GetLastTime(), 10.0f);
    EXPECT_FLOAT_EQ(spSequence->GetUnwrappedTime(), 10.0f);
    EXPECT_FLOAT_EQ(spSequence->GetLastScaledTime(), 10.0f);
    spSequence->SetFrequency(2.0f);
    // From 10, one more second at twice the rate: 12, not 2 x 11.
    EXPECT_FLOAT_EQ(spSequence->ComputeLocalScaledTime(11.0f, true), 12.0f);
    // A query without storing builds on the stored state, 12 + 0.5 x 2 = 13, and leaves that state
    // alone, so the last time below is still 11.
    EXPECT_FLOAT_EQ(spSequence->ComputeLocalScaledTime(11.5f, false), 13.0f);
    EXPECT_FLOAT_EQ(spSequence->GetLastTime(), 11.0f);
}

TEST_F(SequenceTest, AConstructedSequenceHasEmptySlotsTagsNamingNothingAndItsOwnPalette) {
    NiRefPtr<NiControllerSequence> spSequence = new NiControllerSequence("Walk", 4, 2);
    EXPECT_STREQ(spSequence->GetName(), "Walk");
    EXPECT_EQ(spSequence->GetSlotCount(), 4u);
    EXPECT_EQ(spSequence->GetSlotGrowth(), 2u);
    ASSERT_NE(spSequence->GetStringPalette(), nullptr);
    // The palette made by the constructor is sized from the slot count, 320 per slot, here 1280.
    EXPECT_EQ(spSequence->GetStringPalette()->GetCapacity(), 4u * 320u);
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        const NiControllerSequence::NameTag* pkTag = spSequence->GetNameTag(ui);
        ASSERT_NE(pkTag, nullptr);
        // The tags share the sequence's palette and hold offsets into it; NO_STRING is the offset
        // that names nothing, and GetObjectName turns it into null.
        EXPECT_EQ(pkTag->m_spTagPalette, spSequence->GetStringPalette());
        EXPECT_EQ(pkTag->m_uiObjectName, NiControllerSequence::NO_STRING);
        EXPECT_EQ(pkTag->m_uiInterpolatorID, NiControllerSequence::NO_STRING);
        EXPECT_EQ(pkTag->GetObjectName(), nullptr);
        EXPECT_EQ(spSequence->GetItem(ui)->m_spSource, nullptr);
        EXPECT_EQ(spSequence->GetItem(ui)->m_ucBlendSlot, NO_ENTRY);
    }
    // Four slots give the indices 0 to 3; an index at the count yields null from both getters.
    EXPECT_EQ(spSequence->GetItem(4), nullptr);
    EXPECT_EQ(spSequence->GetNameTag(4), nullptr);
    EXPECT_EQ(spSequence->GetState(), NiControllerSequence::INACTIVE);
    EXPECT_FLOAT_EQ(spSequence->GetWeight(), 1.0f);
    // Begin lies above end, an inverted range that marks the key times as not yet set. Tests that
    // use the clock set both before asking for a time.
    EXPECT_EQ(spSequence->GetBeginKeyTime(), FLT_MAX);
    EXPECT_EQ(spSequence->GetEndKeyTime(), -FLT_MAX);

    NiRefPtr<NiStringPalette> spShared = new NiStringPalette(8);
    // A palette passed in is used in place of one of its own, and the tags point to it as well.
    // The name may be null.
    NiRefPtr<NiControllerSequence> spSharing = new NiControllerSequence(nullptr, 1, 0, spShared);
    EXPECT_EQ(spSharing->GetName(), nullptr);
    EXPECT_EQ(spSharing->GetStringPalette(), spShared);
    EXPECT_EQ(spSharing->GetNameTag(0)->m_spTagPalette, spShared);
}

// ---------------------------------------------------------------------------------------------
// Activation and deactivation

TEST_F(SequenceTest, ActivationAddsAnEntryPerBoundItemAndImmediateDeactivationRemovesIt) {
    // The expected counts of 2 while active and 1 afterwards show that the default model keeps one
    // entry of its own in each blend.
    ThreeBoneModel kModel;
    TestSequencePtr spSequence = kModel.MakeSequence("Walk", 0.0f, 2.0f);
    // 0x1F05 is 7941, too large for the signed byte that a blend entry takes as its priority, so
    // narrowing it to 5 is visible below.
    ASSERT_TRUE(spSequence->Activate(0x1F05, true, 0.75f, 0.0f, nullptr, false));
    EXPECT_EQ(spSequence->GetState(), NiControllerSequence::ANIMATING);
    EXPECT_FLOAT_EQ(spSequence->GetWeight(), 0.75f);
    for (int i = 0; i < 3; i++) {
        const std::uint8_t ucEntry = EntryOf(*spSequence, static_cast<std::uint32_t>(i));
        ASSERT_NE(ucEntry, NO_ENTRY);
        EXPECT_EQ(kModel.apkBlends[i]->GetInterpCount(), 2u);
        // The low byte of the priority, weight 0 and ease factor 1 until the first update.
        EXPECT_EQ(kModel.apkBlends[i]->GetPriority(ucEntry), 5);
        EXPECT_FLOAT_EQ(kModel.apkBlends[i]->GetWeight(ucEntry), 0.0f);
        EXPECT_FLOAT_EQ(kModel.apkBlends[i]->GetEaseFactor(ucEntry), 1.0f);
    }
    // Activating a sequence that is already active is refused without side effects: the weight
    // stays 0.75 instead of becoming 1, and no second entry is added.
    EXPECT_FALSE(spSequence->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    EXPECT_FLOAT_EQ(spSequence->GetWeight(), 0.75f);
    EXPECT_EQ(kModel.apkBlends[0]->GetInterpCount(), 2u);

    // Activation adds the entries with weight 0, so the sequence contributes nothing until an
    // update writes its weight into them.
    spSequence->Update(1.0f, true);
    EXPECT_FLOAT_EQ(kModel.apkBlends[1]->GetWeight(EntryOf(*spSequence, 1)), 0.75f);

    // An ease-out time of 0 removes the entries during the call itself; no further update is
    // needed.
    ASSERT_TRUE(spSequence->Deactivate(0.0f, false));
    EXPECT_EQ(spSequence->GetState(), NiControllerSequence::INACTIVE);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(EntryOf(*spSequence, static_cast<std::uint32_t>(i)), NO_ENTRY);
        EXPECT_EQ(kModel.apkBlends[i]->GetInterpCount(), 1u);
    }
    // An inactive sequence has nothing to release, so the call returns false whatever the ease
    // time or the flag.
    EXPECT_FALSE(spSequence->Deactivate(0.0f, false));
    EXPECT_FALSE(spSequence->Deactivate(1.0f, true));
}

// What a time-sync refusal is made of: the keys of the sequence activated and of its partner,
// and whether the partner is itself synced back to the sequence.
struct RefusalCase {
    const char* pcName;
    std::vector<TextKeySpec> kMine;
    std::vector<TextKeySpec> kPartner;
    // The expected answer of the key comparison in both directions and of the activation that
    // relies on it.
    bool bAccepted;
};

class TimeSyncActivationTest : public SequenceTest,
                               public testing::WithParamInterface<RefusalCase> {};

// Builds key data from the short table form. An empty list gives key data with a count of 0, which
// differs from a sequence that has no key data at all. The local array is destroyed on return, so
// the result outlives the storage it was filled from.
NiRefPtr<NiTextKeyExtraData> KeysFrom(const std::vector<TextKeySpec>& kKeys) {
    std::vector<NiTextKey> kArray;
    for (const TextKeySpec& kKey : kKeys) {
        kArray.emplace_back(kKey.fTime, kKey.pcText);
    }
    NiRefPtr<NiTextKeyExtraData> spData = new NiTextKeyExtraData;
    spData->SetKeys(kArray.data(), static_cast<std::uint32_t>(kArray.size()));
    return spData;
}

// The clips last 4 s and 8 s on purpose: length and key times have no say in whether two sequences
// can be synced, only the morph key texts do.
TEST_P(TimeSyncActivationTest, NeedsTheSameMorphKeysOnBothSides) {
    const RefusalCase& kCase = GetParam();
    ThreeBoneModel kModel;
    TestSequencePtr spMine = kModel.MakeSequence("Mine", 0.0f, 4.0f);
    TestSequencePtr spPartner = kModel.MakeSequence("Partner", 0.0f, 8.0f);
    spMine->SetTextKeys(KeysFrom(kCase.kMine));
    spPartner->SetTextKeys(KeysFrom(kCase.kPartner));
    // The comparison has to be symmetric, so it is asked from both sides before the activation
    // uses it.
    EXPECT_EQ(spMine->CheckMorphKeysMatch(spPartner), kCase.bAccepted);
    EXPECT_EQ(spPartner->CheckMorphKeysMatch(spMine), kCase.bAccepted);
    // The partner is never activated here, so an inactive partner is enough for a sync to be
    // accepted.
    EXPECT_EQ(spMine->Activate(0, true, 1.0f, 0.0f, spPartner, false), kCase.bAccepted);
    if (kCase.bAccepted) {
        EXPECT_EQ(spMine->GetTimeSyncSequence(), spPartner);
        EXPECT_EQ(spMine->GetState(), NiControllerSequence::ANIMATING);
    } else {
        // A refusal leaves the sequence as it was: inactive, without a partner and without an
        // entry in the blend.
        EXPECT_EQ(spMine->GetState(), NiControllerSequence::INACTIVE);
        EXPECT_EQ(spMine->GetTimeSyncSequence(), nullptr);
        EXPECT_EQ(EntryOf(*spMine, 0), NO_ENTRY);
        EXPECT_EQ(kModel.apkBlends[0]->GetInterpCount(), 1u);
    }
}

// Keys that do not begin with "morph:" are ignored, so the extra "start" in the first case does no
// harm, and neither do the different order and times. The text after the prefix is compared with
// case, so "morph:r" and "morph:R" differ. Two sequences without morph keys do not match even if
// their other keys are equal, because there is nothing to align them by; "Morph:l" on both sides
// falls under the same rule.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeSyncActivationTest,
    testing::Values(
        RefusalCase{"SameMorphKeysInAnotherOrder",
                    {{0.0f, "morph:l"}, {1.0f, "start"}, {2.0f, "morph:r"}},
                    {{1.0f, "morph:r"}, {5.0f, "morph:l"}},
                    true},
        RefusalCase{"PartnerLacksOneKey",
                    {{0.0f, "morph:l"}, {2.0f, "morph:r"}},
                    {{0.0f, "morph:l"}},
                    false},
        RefusalCase{"OneKeyTextDiffers",
                    {{0.0f, "morph:l"}, {2.0f, "morph:r"}},
                    {{0.0f, "morph:l"}, {2.0f, "morph:R"}},
                    false},
        RefusalCase{"NoMorphKeysEither", {{0.0f, "start"}}, {{0.0f, "start"}}, false},
        RefusalCase{"PartnerWithoutKeys", {{0.0f, "morph:l"}}, {}, false},
        RefusalCase{"MorphPrefixIsCaseSensitive", {{0.0f, "Morph:l"}}, {{0.0f, "Morph:l"}}, false}),
    [](const testing::TestParamInfo<RefusalCase>& kInfo) { return kInfo.param.pcName; });

TEST_F(SequenceTest, TimeSyncChainsThatLeadBackAreRefused) {
    ThreeBoneModel kModel;
    // All three sequences share the same morph keys, so a refusal below can come only from the
    // chain and not from a key mismatch.
    const std::initializer_list<TextKeySpec> kKeys = {{0.0f, "morph:a"}, {1.0f, "morph:b"}};
    TestSequencePtr spA = kModel.MakeSequence("A", 0.0f, 2.0f, kKeys);
    TestSequencePtr spB = kModel.MakeSequence("B", 0.0f, 2.0f, kKeys);
    TestSequencePtr spC = kModel.MakeSequence("C", 0.0f, 2.0f, kKeys);

    // A follows B; then B following A would close the chain A, B, A.
    ASSERT_TRUE(spA->Activate(0, true, 1.0f, 0.0f, spB, false));
    EXPECT_FALSE(spB->Activate(0, true, 1.0f, 0.0f, spA, false));
    EXPECT_EQ(spB->GetState(), NiControllerSequence::INACTIVE);

    // C follows A (and so B); B following C would lead back through A.
    ASSERT_TRUE(spC->Activate(0, true, 1.0f, 0.0f, spA, false));
    EXPECT_FALSE(spB->Activate(0, true, 1.0f, 0.0f, spC, false));
    // A sequence cannot follow itself.
    EXPECT_FALSE(spB->Activate(0, true, 1.0f, 0.0f, spB, false));
    // The refusals left nothing behind on B: without a partner it activates normally, even though
    // A still follows it.
    EXPECT_TRUE(spB->Activate(0, true, 1.0f, 0.0f, nullptr, false));
}

TEST_F(SequenceTest, AnItemWithoutABlendEntryIsSkippedByTheUpdateAndTheDeactivation) {
    // A blend that refuses every entry and records what it is asked to remove.
    class RefusingBlend : public NiBlendTransformInterpolator {
    public:
        RefusingBlend() : NiBlendTransformInterpolator(true, 0.0f, 2) {}
        // Refuses whatever is offered, which stands for a blend with no room left. The item then
        // keeps NO_ENTRY as its slot.
        std::uint8_t AddBlendItem(NiInterpolator*, float, std::int8_t, float) override {
            return INVALID_INDEX;
        }
        // Records the index before passing the call on, so the test can tell whether removal was
        // requested at all, even with an invalid index.
        NiInterpolatorPtr RemoveBlendItem(std::uint8_t ucIndex) override {
            m_kRemoved.push_back(ucIndex);
            return NiBlendTransformInterpolator::RemoveBlendItem(ucIndex);
        }
        std::vector<std::uint8_t> m_kRemoved;
    };

    ThreeBoneModel kModel;
    NiRefPtr<RefusingBlend> spRefusing = new RefusingBlend;
    TestSequencePtr spSequence = kModel.MakeSequence("Walk", 0.0f, 2.0f);
    // Rebinds item 1 to the refusing blend before activation, when no entry is held yet. Items 0
    // and 2 keep the model's blends and serve as the control group.
    spSequence->BindItem(1, ConstantTestInterpolator::Transform(NiQuatTransform()),
                         kModel.apkControllers[1], spRefusing);
    // One refused entry does not fail the activation; the other items still play.
    ASSERT_TRUE(spSequence->Activate(0, true, 0.5f, 0.0f, nullptr, false));
    EXPECT_EQ(EntryOf(*spSequence, 1), NO_ENTRY);
    spSequence->Update(0.25f, true);
    EXPECT_FLOAT_EQ(kModel.apkBlends[0]->GetWeight(EntryOf(*spSequence, 0)), 0.5f);
    // The first update defines the start of the clock, so update time 0.25 is clip time 0.
    EXPECT_FLOAT_EQ(kModel.apkBlends[2]->GetTime(EntryOf(*spSequence, 2)), 0.0f);
    EXPECT_EQ(spRefusing->GetInterpCount(), 0u);
    ASSERT_TRUE(spSequence->Deactivate(0.0f, false));
    // Deactivation must skip the item entirely instead of passing NO_ENTRY to the blend as if it
    // were an index.
    EXPECT_TRUE(spRefusing->m_kRemoved.empty());
    EXPECT_EQ(kModel.apkBlends[0]->GetInterpCount(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Easing and the clock

struct EaseFrame {
    float fTime;
    NiControllerSequence::AnimState eState;
    float fEase; // -1: the sequence has no entries any more
};

// A list of updates in time order. The frames share one sequence, so each expectation depends on
// the updates before it.
struct EaseCase {
    const char* pcName;
    bool bEaseOut;
    std::vector<EaseFrame> kFrames;
};

class EaseTest : public SequenceTest, public testing::WithParamInterface<EaseCase> {};

// Both directions last 2 s. The ease is anchored at the first update after the call, so a pause
// between the call and that update does not shorten the fade.
TEST_P(EaseTest, TheEaseRunsItsFullDurationFromTheFirstUpdate) {
    const EaseCase& kCase = GetParam();
    ThreeBoneModel kModel;
    TestSequencePtr spSequence = kModel.MakeSequence("Walk", 0.0f, 10.0f);
    if (kCase.bEaseOut) {
        ASSERT_TRUE(spSequence->Activate(0, true, 1.0f, 0.0f, nullptr, false));
        spSequence->Update(1.0f, true);
        // With an ease time above 0 the sequence keeps its entries and goes on updating until the
        // fade has finished.
        ASSERT_TRUE(spSequence->Deactivate(2.0f, false));
        EXPECT_EQ(spSequence->GetState(), NiControllerSequence::EASINGOUT);
    } else {
        ASSERT_TRUE(spSequence->Activate(0, true, 1.0f, 2.0f, nullptr, false));
        EXPECT_EQ(spSequence->GetState(), NiControllerSequence::EASINGIN);
    }
    // The stored duration becomes the end time at the first update.
    EXPECT_EQ(spSequence->GetEaseStart(), -FLT_MAX);
    EXPECT_FLOAT_EQ(spSequence->GetEaseEnd(), 2.0f);
    for (const EaseFrame& kFrame : kCase.kFrames) {
        // Read before the update, since the update that finishes an ease-out clears the item's
        // slot. The saved index is still needed afterwards to check that the blend's entry is
        // empty.
        const std::uint8_t ucEntry = EntryOf(*spSequence, 0);
        spSequence->Update(kFrame.fTime, true);
        EXPECT_EQ(spSequence->GetState(), kFrame.eState) << "t = " << kFrame.fTime;
        if (kFrame.fEase < 0.0f) {
            EXPECT_EQ(EntryOf(*spSequence, 0), NO_ENTRY);
            EXPECT_EQ(kModel.apkBlends[0]->GetInterpolator(ucEntry), nullptr);
        } else {
            EXPECT_FLOAT_EQ(kModel.apkBlends[0]->GetEaseFactor(ucEntry), kFrame.fEase)
                << "t = " << kFrame.fTime;
        }
    }
}

// The ease-in is anchored at 4 and ends at 6, so at 5.5 the factor is 1.5 / 2 = 0.75. The ease-out
// was requested after the update at 1 but is anchored at 3 and ends at 5: at 4.5 it is 0.5 / 2 =
// 0.25, and reaching the end time exactly already makes the sequence inactive.
INSTANTIATE_TEST_SUITE_P(Cases, EaseTest,
                         testing::Values(EaseCase{"EaseIn",
                                                  false,
                                                  {{4.0f, NiControllerSequence::EASINGIN, 0.0f},
                                                   {5.0f, NiControllerSequence::EASINGIN, 0.5f},
                                                   {5.5f, NiControllerSequence::EASINGIN, 0.75f},
                                                   {6.0f, NiControllerSequence::ANIMATING, 1.0f},
                                                   {9.0f, NiControllerSequence::ANIMATING, 1.0f}}},
                                         EaseCase{"EaseOut",
                                                  true,
                                                  {{3.0f, NiControllerSequence::EASINGOUT, 1.0f},
                                                   {4.5f, NiControllerSequence::EASINGOUT, 0.25f},
                                                   {5.0f, NiControllerSequence::INACTIVE, -1.0f}}}),
                         [](const testing::TestParamInfo<EaseCase>& kInfo) {
                             return kInfo.param.pcName;
                         });

struct RestartCase {
    const char* pcName;
    float fFrequency;
    bool bStartOver;
    float fExpected; // the clip time at the first update after activating again at t = 5
};

class RestartTest : public SequenceTest, public testing::WithParamInterface<RestartCase> {};

// The clock starts at update time 10, so by 12 the clip has played 2 s times the frequency.
// Reactivating without starting over counts the inactive gap too: at 15 the clip is at (15 - 10) x
// frequency, which is 5 or 10. Starting over makes 15 the new zero.
TEST_P(RestartTest, WithoutStartOverTheClockContinuesAsIfItHadKeptRunning) {
    const RestartCase& kCase = GetParam();
    ThreeBoneModel kModel;
    // The long clip keeps the times clear of the end, where wrapping would hide a wrong offset.
    TestSequencePtr spSequence = kModel.MakeSequence("Walk", 0.0f, 100.0f);
    spSequence->SetFrequency(kCase.fFrequency);
    ASSERT_TRUE(spSequence->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    for (float fTime : {10.0f, 11.0f, 12.0f}) {
        spSequence->Update(fTime, true);
    }
    EXPECT_FLOAT_EQ(spSequence->GetLastScaledTime(), 2.0f * kCase.fFrequency);
    ASSERT_TRUE(spSequence->Deactivate(0.0f, false));

    ASSERT_TRUE(spSequence->Activate(0, kCase.bStartOver, 1.0f, 0.0f, nullptr, false));
    spSequence->Update(15.0f, true);
    EXPECT_FLOAT_EQ(spSequence->GetLastScaledTime(), kCase.fExpected);
    // The time handed to the blend has to agree with the sequence's own clock.
    EXPECT_FLOAT_EQ(kModel.apkBlends[2]->GetTime(EntryOf(*spSequence, 2)), kCase.fExpected);
    spSequence->Update(16.0f, true);
    // One second more moves the clip by the frequency, so the clock runs on normally after either
    // kind of restart.
    EXPECT_FLOAT_EQ(spSequence->GetLastScaledTime(), kCase.fExpected + kCase.fFrequency);
}

INSTANTIATE_TEST_SUITE_P(Cases, RestartTest,
                         testing::Values(RestartCase{"Continues", 1.0f, false, 5.0f},
                                         RestartCase{"ContinuesAtTwiceTheRate", 2.0f, false, 10.0f},
                                         RestartCase{"StartsOver", 1.0f, true, 0.0f},
                                         RestartCase{"StartsOverAtTwiceTheRate", 2.0f, true, 0.0f}),
                         [](const testing::TestParamInfo<RestartCase>& kInfo) {
                             return kInfo.param.pcName;
                         });

TEST_F(SequenceTest, AClipThatReachedItsEndStartsFromTheBeginAfterDeactivation) {
    ThreeBoneModel kModel;
    TestSequencePtr spSequence = kModel.MakeSequence("Jump", 0.0f, 2.0f);
    // Clamping lets the clip come to rest at its end: 3 s of play gives 2. A looping clip would
    // have wrapped to 1.
    spSequence->SetCycleType(2);
    ASSERT_TRUE(spSequence->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    spSequence->Update(0.0f, true);
    spSequence->Update(3.0f, true);
    EXPECT_FLOAT_EQ(spSequence->GetLastScaledTime(), 2.0f);
    ASSERT_TRUE(spSequence->Deactivate(0.0f, false));
    // Both times return to the values of a fresh sequence, so there is no old position to continue
    // from. A clip stopped midway keeps its times, which is what the restart cases without
    // starting over rely on.
    EXPECT_EQ(spSequence->GetLastScaledTime(), -FLT_MAX);
    EXPECT_EQ(spSequence->GetLastTime(), -FLT_MAX);
}

// ---------------------------------------------------------------------------------------------
// Text keys

TEST_F(SequenceTest, TextKeyTimesComeFromTheFirstMatchingKey) {
    // The lookup compares whole texts with case and gives the earliest match, so "hit" is 2 and
    // not 4. The key with null text at 3 must be passed over without being compared, and a null
    // search text does not match it either.
    ThreeBoneModel kModel;
    TestSequencePtr spSequence = kModel.MakeSequence(
        "Walk", 0.0f, 10.0f, {{1.0f, "start"}, {2.0f, "hit"}, {3.0f, nullptr}, {4.0f, "hit"}});
    struct Case {
        const char* pcText;
        float fExpected;
    };
    for (const Case& kCase : {Case{"start", 1.0f}, Case{"hit", 2.0f}, Case{"Hit", -FLT_MAX},
                              Case{"", -FLT_MAX}, Case{nullptr, -FLT_MAX}}) {
        EXPECT_EQ(spSequence->GetTextKeyTime(kCase.pcText), kCase.fExpected)
            << (kCase.pcText ? kCase.pcText : "(null)");
    }
    // The matcher does the comparing and remembers the text it accepted, so the caller can learn
    // which key was found.
    NiTextKeyMatcherPtr spMatcher = new NiTextKeyMatcher("hit");
    EXPECT_FLOAT_EQ(spSequence->GetTextKeyTimeByMatch(spMatcher), 2.0f);
    EXPECT_STREQ(spMatcher->GetLastMatch(), "hit");
    EXPECT_EQ(spSequence->GetTextKeyTimeByMatch(nullptr), -FLT_MAX);

    // A sequence made without keys answers "not found" to both kinds of query.
    TestSequencePtr spBare = kModel.MakeSequence("Bare", 0.0f, 10.0f);
    EXPECT_EQ(spBare->GetTextKeyTime("start"), -FLT_MAX);
    EXPECT_EQ(spBare->GetTimeOfNextTextKey("start", 0.0f), -FLT_MAX);
}

struct NextKeyCase {
    const char* pcName;
    std::uint32_t uiCycle;
    float fFrequency;
    const char* pcText;
    // An update time, like the expected result; neither is a time within the clip.
    float fTime;
    float fExpected;
};

class NextTextKeyTest : public SequenceTest, public testing::WithParamInterface<NextKeyCase> {};

// The answer converts a key's clip time into the update time at which it is reached, counting from
// the given time and taking loops and frequency into account.
TEST_P(NextTextKeyTest, GivesTheUpdateTimeAtWhichTheKeyIsNextReached) {
    const NextKeyCase& kCase = GetParam();
    ThreeBoneModel kModel;
    // A clip of 10 s started at update time 100.
    TestSequencePtr spSequence =
        kModel.MakeSequence("Walk", 0.0f, 10.0f, {{2.0f, "step"}, {6.0f, "step"}, {8.0f, "hit"}});
    spSequence->SetCycleType(kCase.uiCycle);
    spSequence->SetFrequency(kCase.fFrequency);
    ASSERT_TRUE(spSequence->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    // The conversion needs a running clock. This first update ties clip time 0 to update time 100,
    // so a key at k seconds is first reached at 100 + k / frequency.
    spSequence->Update(100.0f, true);
    EXPECT_FLOAT_EQ(spSequence->GetTimeOfNextTextKey(kCase.pcText, kCase.fTime), kCase.fExpected);
}

// At 109 the clip is at 9 s, past "hit" at 8, so the next one is a 10 s loop later at 118. At 117
// it is at 7 s of the second loop with both steps behind it, so the step at 2 s of the third loop
// gives 122. At twice the rate the key at 8 s comes after 4 s. A clamped clip never reaches a
// passed key again and reports the update time of its begin, 100. A key that is exactly due counts
// as next, not as passed.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextTextKeyTest,
    testing::Values(NextKeyCase{"Ahead", 0, 1.0f, "hit", 101.0f, 108.0f},
                    NextKeyCase{"SecondOfTwo", 0, 1.0f, "step", 103.0f, 106.0f},
                    NextKeyCase{"ExactlyNow", 0, 1.0f, "step", 106.0f, 106.0f},
                    NextKeyCase{"PassedInALoopIsOneLoopLater", 0, 1.0f, "hit", 109.0f, 118.0f},
                    NextKeyCase{"PassedInTheSecondLoop", 0, 1.0f, "step", 117.0f, 122.0f},
                    NextKeyCase{"TwiceTheRate", 0, 2.0f, "hit", 101.0f, 104.0f},
                    NextKeyCase{"PassedInAClampedClipGivesTheBegin", 2, 1.0f, "hit", 109.0f,
                                100.0f},
                    NextKeyCase{"Missing", 0, 1.0f, "jump", 101.0f, -FLT_MAX},
                    NextKeyCase{"NullText", 0, 1.0f, nullptr, 101.0f, -FLT_MAX}),
    [](const testing::TestParamInfo<NextKeyCase>& kInfo) { return kInfo.param.pcName; });

// ---------------------------------------------------------------------------------------------
// Morph times

struct MorphTimeCase {
    const char* pcName;
    std::vector<TextKeySpec> kOther; // a clip from 0 to 10
    std::vector<TextKeySpec> kMine;  // a clip from 0 to 4
    float fOtherLocalTime;
    float fExpected;
};

class MorphTimeTest : public SequenceTest, public testing::WithParamInterface<MorphTimeCase> {};

// The result is found by phase: how far the other clip is between its two surrounding morph keys,
// applied to the interval between the keys of the same text here. Neither sequence is activated,
// so the mapping needs just keys and ranges.
TEST_P(MorphTimeTest, MapsThePhaseBetweenTheSurroundingMorphKeys) {
    const MorphTimeCase& kCase = GetParam();
    ThreeBoneModel kModel;
    TestSequencePtr spOther = kModel.MakeSequence("Other", 0.0f, 10.0f);
    TestSequencePtr spMine = kModel.MakeSequence("Mine", 0.0f, 4.0f);
    spOther->SetTextKeys(KeysFrom(kCase.kOther));
    spMine->SetTextKeys(KeysFrom(kCase.kMine));
    // A tolerance is used because the phase comes from a division that may not be exact, such as
    // 5.5 / 6.
    EXPECT_NEAR(spMine->FindMatchingMorphTime(spOther, kCase.fOtherLocalTime), kCase.fExpected,
                1e-5f);
}

// The "hit" at 3 must not split the interval from 0 to 5. If it did, 2.5 would be 5/6 of the way
// to it rather than half of the way to the right step.
const std::vector<TextKeySpec> OTHER_KEYS = {{0.0f, "morph:l"}, {3.0f, "hit"}, {5.0f, "morph:r"}};
const std::vector<TextKeySpec> MY_KEYS = {{0.0f, "morph:l"}, {2.0f, "morph:r"}};

INSTANTIATE_TEST_SUITE_P(
    Cases, MorphTimeTest,
    testing::Values(
        MorphTimeCase{"BetweenTwoKeys", OTHER_KEYS, MY_KEYS, 2.5f, 1.0f},
        MorphTimeCase{"AtAKey", OTHER_KEYS, MY_KEYS, 5.0f, 2.0f},
        // Past the last key: towards the first one, one loop of each clip later.
        MorphTimeCase{"AfterTheLastKeyWraps", OTHER_KEYS, MY_KEYS, 7.5f, 3.0f},
        // The other's time wraps first: 12.5 is 2.5 into its loop.
        MorphTimeCase{"TheOthersTimeLoops", OTHER_KEYS, MY_KEYS, 12.5f, 1.0f},
        // Before the first key: from the last one, one loop earlier.
        MorphTimeCase{"BeforeTheFirstKey",
                      {{1.0f, "morph:l"}, {5.0f, "morph:r"}},
                      {{0.0f, "morph:l"}, {2.0f, "morph:r"}},
                      0.5f,
                      2.0f + (5.5f / 6.0f) * 2.0f},
        // One morph key: the interval is a whole loop on both sides.
        MorphTimeCase{"OneKeyAfterIt", {{5.0f, "morph:l"}}, {{1.0f, "morph:l"}}, 7.5f, 2.0f},
        MorphTimeCase{"OneKeyBeforeIt", {{5.0f, "morph:l"}}, {{1.0f, "morph:l"}}, 2.5f, 0.0f},
        // A result past this clip's end comes back by one loop.
        MorphTimeCase{"PastTheEndWrapsBack",
                      {{0.0f, "morph:l"}, {5.0f, "morph:r"}},
                      {{3.5f, "morph:l"}, {1.0f, "morph:r"}},
                      2.5f,
                      0.25f}),
    [](const testing::TestParamInfo<MorphTimeCase>& kInfo) { return kInfo.param.pcName; });

// ---------------------------------------------------------------------------------------------
// Transitions

TEST_F(SequenceTest, ABlendOfDurationZeroFadesTheDestinationInWithinOneUpdate) {
    // The text key "go" selects the destination's frame, so the hold time of 4 comes from the key
    // and not from an argument.
    ThreeBoneModel kModel;
    TestSequencePtr spSource = kModel.MakeSequence("Idle", 0.0f, 10.0f);
    TestSequencePtr spDest = kModel.MakeSequence("Run", 0.0f, 10.0f, {{4.0f, "go"}});
    ASSERT_TRUE(spSource->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    spSource->Update(1.0f, true);
    spSource->Update(2.0f, true);

    ASSERT_TRUE(
        spSource->BeginBlendTransitionAtTextKey(spDest, 0.0f, "go", 3, 1.0f, 1.0f, nullptr));
    EXPECT_EQ(spSource->GetState(), NiControllerSequence::TRANSSOURCE);
    EXPECT_EQ(spDest->GetState(), NiControllerSequence::TRANSDEST);
    EXPECT_FLOAT_EQ(spDest->GetHoldTime(), 4.0f);
    // The source freezes at the clip time of its last update: started at 1 and updated at 2, it
    // holds 1 s.
    EXPECT_FLOAT_EQ(spSource->GetHoldTime(), 1.0f);
    // A duration of 0 is raised to the minimum, which leaves a non-empty interval to fade over. As
    // with easing, the end field holds the duration until the first update.
    EXPECT_FLOAT_EQ(spDest->GetEaseEnd(), NiControllerSequence::MIN_TRANSITION_DURATION);

    // Updating at the same time again anchors the fade at 2. Without this step the update at 2.1
    // would start the fade instead of finishing it.
    spSource->Update(2.0f, true);
    spDest->Update(2.0f, true);
    // The end was computed by adding a small duration to 2, so subtracting the start again loses
    // some digits and needs a tolerance.
    EXPECT_NEAR(spDest->GetEaseEnd() - spDest->GetEaseStart(),
                NiControllerSequence::MIN_TRANSITION_DURATION, 1e-6f);
    spSource->Update(2.1f, true);
    spDest->Update(2.1f, true);
    EXPECT_EQ(spSource->GetState(), NiControllerSequence::INACTIVE);
    EXPECT_EQ(spDest->GetState(), NiControllerSequence::ANIMATING);
    // The destination's clock took over the held frame.
    EXPECT_FLOAT_EQ(spDest->GetOffset(), 4.0f - 2.1f);
    spDest->Update(3.1f, true);
    // The offset is added to the update time, so 3.1 + 1.9 = 5: the clip goes on from the held
    // frame 4 with no jump.
    EXPECT_FLOAT_EQ(spDest->GetLastScaledTime(), 5.0f);
}

TEST_F(SequenceTest, ABlendTransitionHoldsBothFramesWhileTheWeightsCrossFrameByFrame) {
    // The model is made without entries of its own in the blends, so that the destination can end
    // up as the single one.
    ThreeBoneModel kModel(false);
    TestSequencePtr spSource = kModel.MakeSequence("Idle", 0.0f, 10.0f);
    TestSequencePtr spDest = kModel.MakeSequence("Run", 0.0f, 10.0f, {{6.0f, "go"}});
    ASSERT_TRUE(spSource->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    spSource->Update(10.0f, true);
    spSource->Update(13.0f, true);
    ASSERT_EQ(spSource->GetLastScaledTime(), 3.0f);

    // The source weight of 0.5 scales the fade-out rather than setting where it ends: halfway
    // through, the source is at 0.5 x 0.5 = 0.25 while the destination is at 1 x 0.5.
    ASSERT_TRUE(spSource->BeginBlendTransition(spDest, 1.0f, 6.0f, 2, 0.5f, 1.0f, nullptr));
    struct Frame {
        float fTime;
        float fSourceWeight;
        float fDestWeight;
        float fDestTime;
    };
    // Beginning the transition already gave the destination its entries, so both indices can be
    // read before the first update. They stay valid through the loop because neither sequence
    // finishes in it.
    const std::uint8_t ucSource = EntryOf(*spSource, 0);
    const std::uint8_t ucDest = EntryOf(*spDest, 0);
    for (const Frame& kFrame : {Frame{13.0f, 0.5f, 0.0f, 6.0f}, Frame{13.25f, 0.375f, 0.25f, 6.0f},
                                Frame{13.5f, 0.25f, 0.5f, 6.0f}}) {
        // Each sequence is updated separately, so both must be given the same time for their
        // weights to stay complementary.
        spSource->Update(kFrame.fTime, true);
        spDest->Update(kFrame.fTime, true);
        NiBlendInterpolator* pkBlend = kModel.apkBlends[0];
        EXPECT_FLOAT_EQ(pkBlend->GetWeight(ucSource), kFrame.fSourceWeight) << kFrame.fTime;
        EXPECT_FLOAT_EQ(pkBlend->GetWeight(ucDest), kFrame.fDestWeight) << kFrame.fTime;
        EXPECT_FLOAT_EQ(pkBlend->GetTime(ucSource), 3.0f) << kFrame.fTime;
        EXPECT_FLOAT_EQ(pkBlend->GetTime(ucDest), kFrame.fDestTime) << kFrame.fTime;
        EXPECT_EQ(pkBlend->GetPriority(ucDest), 2);
    }
    // The fade was anchored at 13 and lasts 1 s, so 14 is its exact end, and reaching the end is
    // enough to complete it.
    spSource->Update(14.0f, true);
    spDest->Update(14.0f, true);
    EXPECT_EQ(spSource->GetState(), NiControllerSequence::INACTIVE);
    EXPECT_EQ(spDest->GetState(), NiControllerSequence::ANIMATING);
    // Alone in the blends, the destination's time is each blend's single time.
    EXPECT_FLOAT_EQ(kModel.apkBlends[1]->GetSingleTime(), 6.0f);
    // The destination's clock starts running when the fade completes, at 14, so half a second
    // later it is at 6 + 0.5.
    spDest->Update(14.5f, true);
    EXPECT_FLOAT_EQ(kModel.apkBlends[1]->GetSingleTime(), 6.5f);
}

TEST_F(SequenceTest, ABlendIntoAnActiveDestinationIsRefused) {
    ThreeBoneModel kModel;
    TestSequencePtr spSource = kModel.MakeSequence("Idle", 0.0f, 10.0f);
    TestSequencePtr spDest = kModel.MakeSequence("Run", 0.0f, 10.0f);
    ASSERT_TRUE(spSource->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    ASSERT_TRUE(spDest->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    // The destination must be inactive when a blend begins, since the transition activates it
    // itself. A refusal leaves it animating as before.
    EXPECT_FALSE(spSource->BeginBlendTransition(spDest, 1.0f, 0.0f, 0, 1.0f, 1.0f, nullptr));
    EXPECT_FALSE(spSource->BeginBlendTransition(nullptr, 1.0f, 0.0f, 0, 1.0f, 1.0f, nullptr));
    EXPECT_EQ(spDest->GetState(), NiControllerSequence::ANIMATING);
}

TEST_F(SequenceTest, AMorphAlignsTheDestinationAndFollowsItsClockFrameByFrame) {
    ThreeBoneModel kModel;
    // Walk: 4 s, steps at 0 and 2. Run: 2 s, steps at 0 and 1.
    TestSequencePtr spWalk =
        kModel.MakeSequence("Walk", 0.0f, 4.0f, {{0.0f, "morph:l"}, {2.0f, "morph:r"}});
    TestSequencePtr spRun =
        kModel.MakeSequence("Run", 0.0f, 2.0f, {{0.0f, "morph:l"}, {1.0f, "morph:r"}});
    ASSERT_TRUE(spWalk->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    spWalk->Update(10.0f, true);
    spWalk->Update(11.0f, true); // Walk at 1 s: halfway from the left step to the right.

    // Both clips carry the same two morph keys, which the morph needs. The walk becomes the one
    // that follows: its time sync partner is set to the run, so during the fade the run's clock
    // decides the walk's frame.
    ASSERT_TRUE(spWalk->BeginMorphTransition(spRun, 1.0f, 1, 1.0f, 1.0f));
    EXPECT_EQ(spWalk->GetState(), NiControllerSequence::MORPHSOURCE);
    EXPECT_EQ(spWalk->GetTimeSyncSequence(), spRun);
    EXPECT_EQ(spRun->GetState(), NiControllerSequence::TRANSDEST);
    // The run's offset is still unset here. It is worked out at the first update, when the walk's
    // position is known, which is why the first frame shows the run at 0.5 and not at 0.
    EXPECT_EQ(spRun->GetOffset(), -FLT_MAX);

    struct Frame {
        float fTime;
        float fWalkTime;
        float fRunTime;
        float fWalkWeight;
        float fRunWeight;
    };
    const std::uint8_t ucWalk = EntryOf(*spWalk, 0);
    const std::uint8_t ucRun = EntryOf(*spRun, 0);
    // At 11 the walk is at 1 s, matched by the run at 0.5 s; the run then drives the walk at
    // twice its own rate through the steps.
    for (const Frame& kFrame :
         {Frame{11.0f, 1.0f, 0.5f, 1.0f, 0.0f}, Frame{11.25f, 1.5f, 0.75f, 0.75f, 0.25f},
          Frame{11.5f, 2.0f, 1.0f, 0.5f, 0.5f}, Frame{11.75f, 2.5f, 1.25f, 0.25f, 0.75f}}) {
        // At 11.25 the run is at 0.75, three quarters of the way between its steps at 0 and 1, and
        // the walk is put three quarters of the way between 0 and 2, at 1.5. At 11.75 the run is a
        // quarter past its second step, and the walk is at 2 + 0.25 x 2 = 2.5.
        spWalk->Update(kFrame.fTime, true);
        spRun->Update(kFrame.fTime, true);
        NiBlendInterpolator* pkBlend = kModel.apkBlends[0];
        EXPECT_NEAR(pkBlend->GetTime(ucWalk), kFrame.fWalkTime, 1e-4f) << kFrame.fTime;
        EXPECT_NEAR(pkBlend->GetTime(ucRun), kFrame.fRunTime, 1e-4f) << kFrame.fTime;
        EXPECT_NEAR(pkBlend->GetWeight(ucWalk), kFrame.fWalkWeight, 1e-5f) << kFrame.fTime;
        EXPECT_NEAR(pkBlend->GetWeight(ucRun), kFrame.fRunWeight, 1e-5f) << kFrame.fTime;
    }
    // The walk leaves MORPHSOURCE once the updates have begun and fades out as an ordinary
    // transition source, still synced to the run.
    EXPECT_EQ(spWalk->GetState(), NiControllerSequence::TRANSSOURCE);
    // The fade began at 11 and lasts 1 s. On completion the walk also drops its partner, so that
    // it no longer takes part in any sync chain.
    spWalk->Update(12.0f, true);
    spRun->Update(12.0f, true);
    EXPECT_EQ(spWalk->GetState(), NiControllerSequence::INACTIVE);
    EXPECT_EQ(spWalk->GetTimeSyncSequence(), nullptr);
    EXPECT_EQ(spRun->GetState(), NiControllerSequence::ANIMATING);
    // The run kept its own rate throughout: 0.5 at the start plus 1 s. The end of the morph does
    // not shift its clock.
    EXPECT_NEAR(spRun->GetLastScaledTime(), 1.5f, 1e-4f);
}

TEST_F(SequenceTest, AMorphBetweenClipsWhoseMorphKeysDifferIsRefused) {
    ThreeBoneModel kModel;
    TestSequencePtr spWalk =
        kModel.MakeSequence("Walk", 0.0f, 4.0f, {{0.0f, "morph:l"}, {2.0f, "morph:r"}});
    TestSequencePtr spJump = kModel.MakeSequence("Jump", 0.0f, 2.0f, {{0.0f, "morph:l"}});
    // The walk is active, so the refusal below comes from the missing "morph:r" key and not from
    // the source's state.
    ASSERT_TRUE(spWalk->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    EXPECT_FALSE(spWalk->BeginMorphTransition(spJump, 1.0f, 0, 1.0f, 1.0f));
    // The check comes before the destination takes any entry, so a refused morph leaves the jump
    // clip inactive and its slots empty.
    EXPECT_EQ(spJump->GetState(), NiControllerSequence::INACTIVE);
    EXPECT_EQ(EntryOf(*spJump, 0), NO_ENTRY);
    EXPECT_FALSE(spWalk->BeginMorphTransition(nullptr, 1.0f, 0, 1.0f, 1.0f));
}

} // namespace
