/*
 * Checks the controllers that drive a particle system over time: the emitter controller, which
 * turns a birth rate and an on/off value into emission calls, the update controller, which steps
 * the system, and the controller that requests a reset when its time wraps. Most tests build an
 * EmitterScene whose emitter records each call's time and particle ages, run it to given times and
 * compare the counts with numbers worked out by hand. The number due between two times is the
 * difference of the truncated products of time and rate, so fractions carry over from one update
 * to the next. The last emission time links the updates, with -FLT_MAX meaning that there is none
 * yet. Further tests cover the interpolator slots, old file forms, clones and the order of the
 * controller chain.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/NiBlendBoolInterpolator.h"
#include "engine/animation/NiBlendFloatInterpolator.h"
#include "engine/core/geometry/tests/GeometryTestSupport.h"
#include "engine/core/scene/NiNode.h"
#include "engine/particles/NiPSysBoxEmitter.h"
#include "engine/particles/NiPSysEmitterCtlr.h"
#include "engine/particles/NiPSysEmitterCtlrData.h"
#include "engine/particles/NiPSysEmitterFloatCtlrs.h"
#include "engine/particles/NiPSysGravityModifier.h"
#include "engine/particles/NiPSysModifierActiveCtlr.h"
#include "engine/particles/NiPSysResetOnLoopCtlr.h"
#include "engine/particles/NiPSysUpdateCtlr.h"
#include "engine/particles/tests/PSysControllerTestSupport.h"
#include "engine/startup/tests/SceneFileWriter.h"

namespace {

using EmitterCtlrTest = ParticleControllerTest;

constexpr std::uint32_t V10_1_0_103 = NiStreamVersion(10, 1, 0, 103);

// ---- constant emitter-active value ----

TEST_F(EmitterCtlrTest, AConstantRateEmitsTheParticlesBornSinceTheLastUpdateWithTheirAges) {
    // At rate 10, particle j is born at j / 10. Up to 0.25 trunc(2.5) = 2 are due, born at 0.1 and
    // 0.2, hence the ages 0.15 and 0.05. From 0.25 to 0.5 there are trunc(5) - trunc(2.5) = 3,
    // born at 0.3, 0.4 and 0.5.
    EmitterScene kScene(Constant(10.0f), Switch(true), 100, 0, true);
    kScene.Run(0.25f);
    ASSERT_EQ(kScene.Calls().size(), 1u);
    // The first update of a new system emits its history at exactly 0.
    EXPECT_EQ(kScene.Calls()[0].m_fTime, 0.0f);
    ExpectAges(kScene.Calls()[0], {0.15f, 0.05f}, "T = 0.25");

    kScene.Run(0.5f);
    ASSERT_EQ(kScene.Calls().size(), 2u);
    EXPECT_EQ(kScene.Calls()[1].m_fTime, 0.5f);
    ExpectAges(kScene.Calls()[1], {0.2f, 0.1f, 0.0f}, "T = 0.5");
    EXPECT_EQ(kScene.m_spController->GetLastEmissionTime(), 0.5f);

    // Each made and made live by the update controller's step, last updated at its birth.
    NiPSysData* pkData = kScene.m_spSystem->GetPSysData();
    // A particle's last update is the emission time minus its age: 0 - 0.15 for the first one, and
    // 0.5 - 0.2 = 0.3 for the third, which is the oldest of the second call.
    EXPECT_EQ(pkData->GetActiveVertexCount(), 5u);
    EXPECT_NEAR(pkData->GetParticleInfo()[0].m_fLastUpdate, -0.15f, 1e-6f);
    EXPECT_NEAR(pkData->GetParticleInfo()[2].m_fLastUpdate, 0.3f, 1e-6f);
}

TEST_F(EmitterCtlrTest, AWrappedControllerTimeRestartsTheIntervalAtZero) {
    // Up to 0.9 trunc(3.6) = 3 particles are due, born at 0.25, 0.5 and 0.75. After the wrap
    // counting starts again at 0, so the stretch from 0.9 to the loop end adds nothing.
    EmitterScene kScene(Constant(4.0f), Switch(true));
    SetKeyRange(kScene.m_spController, 0.0f, 1.0f, NiTimeController::LOOP);
    kScene.Run(0.9f);
    kScene.Run(1.2f); // L = 0.9, T = 0.2: trunc(0.8) = 0, the call made all the same
    kScene.Run(1.5f); // T = 0.5: trunc(2) - trunc(0.8)
    // The middle update counts as a call with an empty age list, which differs from making no call
    // at all.
    EXPECT_EQ(kScene.m_spEmitter->Counts(), (std::vector<std::size_t>{3, 0, 2}));
    ExpectAges(kScene.Calls()[0], {0.65f, 0.4f, 0.15f}, "T = 0.9");
    ExpectAges(kScene.Calls()[2], {0.25f, 0.0f}, "T = 0.5");
    // The emission time is the scene's running time, not the looped controller time of 0.5.
    EXPECT_NEAR(kScene.Calls()[2].m_fTime, 1.5f, 1e-6f);
}

TEST_F(EmitterCtlrTest, AConstantFalseEmitsNothingAndKeepsTheLastEmissionTime) {
    // Kept in a variable so that the value can be changed while the controller goes on using the
    // same interpolator.
    NiRefPtr<NiBoolInterpolator> spActive = Switch(true);
    EmitterScene kScene(Constant(2.0f), spActive);
    kScene.Run(1.0f);
    EXPECT_EQ(kScene.m_spController->GetLastEmissionTime(), 1.0f);

    spActive->SetPoseValue(0);
    kScene.Run(2.0f);
    kScene.Run(2.5f);
    EXPECT_EQ(kScene.Calls().size(), 1u);
    EXPECT_EQ(kScene.m_spController->GetLastEmissionTime(), 1.0f);

    // Switched on again, the interval runs from the last emission on.
    spActive->SetPoseValue(1);
    // Counts from the last emission at 1, not from the last update at 2.5: trunc(3 x 2) - trunc(1
    // x 2) = 4, including the particles due while the emitter was off.
    kScene.Run(3.0f);
    EXPECT_EQ(kScene.m_spEmitter->Counts(), (std::vector<std::size_t>{2, 4}));

    EmitterScene kOff(Constant(2.0f), Switch(false));
    kOff.Run(1.0f);
    EXPECT_TRUE(kOff.Calls().empty());
    // Without a single emission the marker stays, so the time of the first switching on would
    // still count as the first one.
    EXPECT_EQ(kOff.m_spController->GetLastEmissionTime(), -FLT_MAX);
}

TEST_F(EmitterCtlrTest, KeyedBirthRatesTakeTheRateAtTheMiddleOfEachInterval) {
    // Rate 2 at 0 rising to 6 at 1, then 6. The first update, at 0, has nothing to emit.
    EmitterScene kScene(FloatKeys({{0.0f, 2.0f}, {1.0f, 6.0f}, {3.0f, 6.0f}}), Switch(true));
    // Makes no call, and so adds no entry to the counts, but records 0 as the start of the next
    // interval.
    kScene.Run(0.0f);
    kScene.Run(1.0f); // the rate at 0.5 is 4: trunc(4) particles
    kScene.Run(2.0f); // the rate at 1.5 is 6: trunc(12) - trunc(6)
    EXPECT_EQ(kScene.m_spEmitter->Counts(), (std::vector<std::size_t>{4, 6}));
    ExpectAges(kScene.Calls()[0], {0.75f, 0.5f, 0.25f, 0.0f}, "0 to 1");

    // Wrapped (L = 2.5, T = 0.5 over the keys 0 to 3): 2.5 to 3 at the rate at 2.75, then 0 to
    // 0.5 at the rate at 0.25 (3).
    EmitterScene kLooped(FloatKeys({{0.0f, 2.0f}, {1.0f, 6.0f}, {3.0f, 6.0f}}), Switch(true));
    SetKeyRange(kLooped.m_spController, 0.0f, 3.0f, NiTimeController::LOOP);
    kLooped.Run(0.0f);
    kLooped.Run(2.5f); // the rate at 1.25 is 6: trunc(15)
    kLooped.Run(3.5f);
    // The wrapped update alone makes two calls, one for the rest of the old loop and one for the
    // beginning of the new one, each with its own rate.
    ASSERT_EQ(kLooped.Calls().size(), 3u);
    // trunc(3 x 6) - trunc(2.5 x 6) = 3, and trunc(0.5 x 3) = 1.
    EXPECT_EQ(kLooped.m_spEmitter->Counts(), (std::vector<std::size_t>{15, 3, 1}));
    // The two parts of the wrapped update get different times: the end of the loop lies 0.5 after
    // the update at 2.5, and the rest ends at the update's own time.
    EXPECT_NEAR(kLooped.Calls()[1].m_fTime, 3.0f, 1e-6f);
    EXPECT_NEAR(kLooped.Calls()[2].m_fTime, 3.5f, 1e-6f);
}

// ---- keyed emitter-active value ----

TEST_F(EmitterCtlrTest, TheRunFromAnOnKeyEmitsToTheNextOffKeyAtItsMiddleRate) {
    // On at 0, off at 1, on at 2; the rate is 2 at 0 rising to 6 at 1 (4 at 0.5).
    EmitterScene kScene(FloatKeys({{0.0f, 2.0f}, {1.0f, 6.0f}}),
                        BoolKeys({{0.0f, true}, {1.0f, false}, {2.0f, true}}));
    kScene.Run(0.5f); // the first keyed update only records where it stands
    EXPECT_TRUE(kScene.Calls().empty());
    EXPECT_EQ(kScene.m_spController->GetLastEmissionTime(), 0.5f);
    EXPECT_TRUE(kScene.m_spController->GetLastActive());

    kScene.Run(2.5f);
    // The run from key 0 gives the particles of 0.5 to 1; the run from key 2 ends at that key
    // (the last) and gives none.
    ASSERT_EQ(kScene.Calls().size(), 1u);
    // The rate is taken at the middle of the whole run from key 0 to key 1, at 0.5, and not at the
    // middle of the part still due: trunc(1 x 4) - trunc(0.5 x 4) = 2, born at 0.75 and 1. A rate
    // taken at 0.75 would be 5 and give three. The ages are measured from the end of the run at 1.
    ExpectAges(kScene.Calls()[0], {0.25f, 0.0f}, "run from key 0");
    EXPECT_EQ(kScene.Calls()[0].m_fTime, 2.5f);
    EXPECT_EQ(kScene.m_spController->GetLastEmissionTime(), 2.5f);
    EXPECT_TRUE(kScene.m_spController->GetLastActive());
}

TEST_F(EmitterCtlrTest, NothingIsEmittedPastTheLastOnKey) {
    EmitterScene kScene(Constant(2.0f), BoolKeys({{0.0f, true}, {10.0f, true}}));
    // Only records the start, as the first update with a keyed on/off value does, so the 18
    // particles due up to here are not emitted.
    kScene.Run(9.0f);
    kScene.Run(11.0f); // only 9 to 10
    kScene.Run(12.0f);
    // One entry for three updates: the first records, the second gives trunc(20) - trunc(18) = 2,
    // and the third lies wholly past the last key and makes no call.
    EXPECT_EQ(kScene.m_spEmitter->Counts(), (std::vector<std::size_t>{2}));
    ExpectAges(kScene.Calls()[0], {0.5f, 0.0f}, "9 to 10");
}

TEST_F(EmitterCtlrTest, TheRunWalkEndsForAnyOrderOfKeys) {
    // Guards the end of the walk over the runs. Keys out of order can give a run that ends before
    // it starts; a walk that went on from such an end would find the same run again and never
    // return, so a failure here may be a hang and not a failed expectation.
    struct Case {
        const char* m_pcLabel;
        std::vector<std::pair<float, bool>> m_kKeys;
        bool m_bLooped;
    };
    const Case akCases[] = {
        {"backwards", {{2.0f, true}, {1.0f, false}, {0.0f, true}}, false},
        {"shuffled", {{5.0f, false}, {1.0f, true}, {3.0f, false}, {0.0f, true}}, false},
        {"one time", {{1.0f, true}, {1.0f, false}, {1.0f, true}, {1.0f, false}}, false},
        // From 2.75 (off) to 3.5 the run starts at 3 and ends at the off key at 1, where the
        // value is off again: the same run would start over and over.
        {"a run ending before its start",
         {{0.0f, false}, {3.0f, true}, {1.0f, false}, {9.0f, false}},
         false},
        {"shuffled, wrapped", {{2.5f, true}, {0.5f, false}, {2.0f, false}, {0.0f, true}}, true},
        {"sorted, wrapped", {{0.0f, true}, {1.0f, false}, {2.0f, true}, {2.5f, false}}, true},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<NiBoolInterpolator> spActive = new NiBoolInterpolator;
        {
            // The keys as the case lists them, not sorted.
            const std::uint32_t uiCount = static_cast<std::uint32_t>(kCase.m_kKeys.size());
            const NiKeyLibrary::Operations& kOps =
                NiKeyLibrary::GetOperations(NiKeyLibrary::BOOLKEY, NiKeyLibrary::STEPKEY);
            // The array is made by the key library for the step type, so its elements have that
            // type's size; the loop below steps by the same size through GetKeyAt and does not
            // index the base pointer.
            NiAnimKey* pkKeys = kOps.NewArray(uiCount);
            for (std::uint32_t ui = 0; ui < uiCount; ui++) {
                NiBoolKey& kKey = *static_cast<NiBoolKey*>(NiKeyLibrary::GetKeyAt(
                    pkKeys, ui,
                    NiKeyLibrary::GetKeySize(NiKeyLibrary::BOOLKEY, NiKeyLibrary::STEPKEY)));
                kKey.m_fTime = kCase.m_kKeys[ui].first;
                kKey.m_bBool = kCase.m_kKeys[ui].second;
            }
            NiRefPtr<NiBoolData> spData = new NiBoolData;
            // Hands the filled array to the data; it is not deleted here.
            spData->ReplaceKeys(static_cast<NiBoolKey*>(pkKeys), uiCount, NiKeyLibrary::STEPKEY);
            spActive = new NiBoolInterpolator(spData);
        }
        EmitterScene kScene(Constant(10.0f), spActive);
        if (kCase.m_bLooped) {
            SetKeyRange(kScene.m_spController, 0.0f, 3.0f, NiTimeController::LOOP);
        }
        // Five updates, of which the first only records; hence the factor 4 in the bound below. In
        // the wrapped cases the times become 0.5, 2.75, 0.5, 1 and 1, so a step across the loop
        // end is included.
        for (const float fTime : {0.5f, 2.75f, 3.5f, 4.0f, 7.0f}) {
            kScene.Run(fTime);
        }
        // Each run starts past the end of the one before, so no update makes more calls than
        // there are keys.
        EXPECT_LE(kScene.Calls().size(), 4u * kCase.m_kKeys.size()) << kCase.m_pcLabel;
    }
}

TEST_F(EmitterCtlrTest, AWrappedRunAddsOneLoopLengthToTheEmitTime) {
    // On from 0 to 2 of a loop of 3; at L = 2.5 (off) the walk wraps to the run from key 0.
    EmitterScene kScene(Constant(2.0f), BoolKeys({{0.0f, true}, {2.0f, false}, {3.0f, false}}));
    SetKeyRange(kScene.m_spController, 0.0f, 3.0f, NiTimeController::LOOP);
    // The first keyed update records 2.5 and the off state and emits nothing.
    kScene.Run(2.5f);
    kScene.Run(4.0f); // T = 1: the run from key 0 up to T, last at the first key
    ASSERT_EQ(kScene.Calls().size(), 1u);
    // At rate 2, trunc(1 x 2) = 2 particles are due, born at 0.5 and 1.
    ExpectAges(kScene.Calls()[0], {0.5f, 0.0f}, "0 to 1");
    // S + T - Lp + (hi - lo) = 2.5 + 1 - 2.5 + 3.
    EXPECT_EQ(kScene.Calls()[0].m_fTime, 4.0f);
}

// ---- counts, history and time base ----

TEST_F(EmitterCtlrTest, CountsAre32BitAndClampedToTheFreeSlots) {
    // The capacity and the live count together set the room: 100 slots with 95 live leave five,
    // although ten particles are due at rate 10.
    struct Case {
        const char* m_pcLabel;
        std::uint16_t m_usCapacity;
        std::uint16_t m_usLive;
        float m_fRate;
        std::size_t m_uiCount;
    };
    const Case akCases[] = {
        // 70000 due: 16 bits would keep 4464 of them.
        {"more than 65535 due", 65535, 0, 70000.0f, 65535},
        {"room for five", 100, 95, 10.0f, 5},
        {"full", 100, 100, 10.0f, 0},
        {"room for all", 100, 50, 10.0f, 10},
    };
    for (const Case& kCase : akCases) {
        EmitterScene kScene(Constant(kCase.m_fRate), Switch(true), kCase.m_usCapacity,
                            kCase.m_usLive);
        kScene.Run(1.0f);
        // Holds for full data too: the emitter is called with no ages instead of being left out.
        ASSERT_EQ(kScene.Calls().size(), 1u) << kCase.m_pcLabel;
        const std::vector<float>& kAges = kScene.Calls()[0].m_kAges;
        ASSERT_EQ(kAges.size(), kCase.m_uiCount) << kCase.m_pcLabel;
        if (!kAges.empty()) {
            // The oldest first: particle j born at j / rate.
            EXPECT_NEAR(kAges.front(), 1.0f - 1.0f / kCase.m_fRate, 1e-5f) << kCase.m_pcLabel;
            // When the room runs out, the youngest are left out. With ten due and room for five
            // the ages are 0.9, 0.8, 0.7, 0.6 and 0.5, so the last one is 1 - 5 / 10.
            EXPECT_NEAR(kAges.back(), 1.0f - static_cast<float>(kAges.size()) / kCase.m_fRate,
                        1e-5f)
                << kCase.m_pcLabel;
        }
    }
}

TEST_F(EmitterCtlrTest, TheAgeListIsReusedAndGrowsByDoubling) {
    // The capacity is expected to stay when fewer ages are needed and to double only when they do
    // not fit: 3 ages take a list of 4, 5 ages make it 8, and 8 ages still fit exactly.
    struct Step {
        float m_fTime;
        std::size_t m_uiCount;
        std::uint32_t m_uiCapacity;
    };
    const Step akSteps[] = {{0.3f, 3, 4}, {0.5f, 2, 4}, {1.0f, 5, 8}, {1.1f, 1, 8}, {1.9f, 8, 8}};
    EmitterScene kScene(Constant(10.0f), Switch(true));
    // No list is allocated before the first emission.
    EXPECT_EQ(kScene.m_spController->GetAgeCapacity(), 0u);
    for (const Step& kStep : akSteps) {
        kScene.Run(kStep.m_fTime);
        ASSERT_FALSE(kScene.Calls().empty());
        EXPECT_EQ(kScene.Calls().back().m_kAges.size(), kStep.m_uiCount) << kStep.m_fTime;
        EXPECT_EQ(kScene.m_spController->GetAgeCapacity(), kStep.m_uiCapacity) << kStep.m_fTime;
    }
}

TEST_F(EmitterCtlrTest, AfterStopAndStartTheHistoryIsEmittedAtTheSystemTime) {
    EmitterScene kScene(Constant(10.0f), Switch(true), 100, 0, true);
    kScene.Run(1.0f);
    kScene.Run(2.0f);
    // Two ordinary updates of ten each come first, so that the data holds particles and both the
    // controller and the system have a past to be forgotten or kept.
    ASSERT_EQ(kScene.m_spEmitter->Counts(), (std::vector<std::size_t>{10, 10}));
    EXPECT_EQ(kScene.Calls()[1].m_fTime, 2.0f);

    kScene.m_spController->Stop();
    // Stopping clears the last emission time, which is what makes the restart emit the whole
    // history.
    EXPECT_EQ(kScene.m_spController->GetLastEmissionTime(), -FLT_MAX);
    EXPECT_FALSE(kScene.m_spController->GetActive());
    // The update still moves the system on to 2.5, the time at which the history is emitted after
    // the restart.
    kScene.Run(2.5f); // stopped: nothing
    EXPECT_EQ(kScene.Calls().size(), 2u);

    kScene.m_spController->Start(2.5f);
    NiPSysData* pkData = kScene.m_spSystem->GetPSysData();
    // The particles from before the stop stay live, so only the slots from here on belong to the
    // new emission.
    const std::uint16_t usFirstNew = pkData->GetActiveVertexCount();
    kScene.Run(3.0f);
    // The whole history from 0 to 3 again, at the system's time 2.5, not near FLT_MAX.
    ASSERT_EQ(kScene.Calls().size(), 3u);
    EXPECT_EQ(kScene.Calls()[2].m_kAges.size(), 30u);
    EXPECT_EQ(kScene.Calls()[2].m_fTime, 2.5f);
    ASSERT_EQ(pkData->GetActiveVertexCount(), usFirstNew + 30u);
    for (std::uint16_t us = usFirstNew; us < usFirstNew + 30; us++) {
        const float fLastUpdate = pkData->GetParticleInfo()[us].m_fLastUpdate;
        // The 30 ages run from 2.9 down to 0, so the birth times lie between 2.5 - 2.9 = -0.4 and
        // 2.5. An emission time still at the -FLT_MAX marker would put them far outside.
        EXPECT_TRUE(fLastUpdate <= 2.5f && fLastUpdate >= -0.5f) << us << ": " << fLastUpdate;
    }
}

TEST_F(EmitterCtlrTest, ATimeBeforeThePreviousOneErasesTheHistory) {
    EmitterScene kScene(Constant(10.0f), Switch(true));
    // Updates the controller directly, without the rest of the scene, to give it a time that runs
    // backwards.
    kScene.m_spController->Update(2.0f);
    kScene.m_spController->Update(1.0f);
    // The controller time went from 2 to 1: the whole history up to 1 again.
    EXPECT_EQ(kScene.m_spEmitter->Counts(), (std::vector<std::size_t>{20, 10}));
    EXPECT_EQ(kScene.m_spController->GetLastEmissionTime(), 1.0f);
}

TEST_F(EmitterCtlrTest, TheSequenceSwitchReprimesTheHistoryWithoutEmitting) {
    // Both blends are manager-controlled, so their items run at the times set on them and not at
    // the time of the scene.
    NiRefPtr<NiBlendFloatInterpolator> spBirthRate = new NiBlendFloatInterpolator(true, 0.0f, 2);
    NiRefPtr<NiFloatInterpolator> spFirst = Constant(10.0f);
    NiRefPtr<NiFloatInterpolator> spSecond = Constant(5.0f);
    // The returned index identifies the item in SetTime and RemoveBlendItem, so it has to be kept,
    // and renewed when the item is replaced.
    std::uint8_t ucBirthRate = spBirthRate->AddBlendItem(spFirst, 1.0f, 0, 1.0f);
    NiRefPtr<NiBlendBoolInterpolator> spActive = new NiBlendBoolInterpolator(true, 0.0f, 2);
    const std::uint8_t ucActive = spActive->AddBlendItem(Switch(true), 1.0f, 0, 1.0f);
    EmitterScene kScene(spBirthRate, spActive);
    // The controller is marked in the same way as its blends, as it would be under a sequence.
    kScene.m_spController->SetManagerControlled(true);
    // The sequence gives its items times of its own: 10 ahead of the scene.
    auto Step = [&](float fTime) {
        // The lambda captures the index by reference, so after the switch below it sets the time
        // of the new item without being changed itself.
        spBirthRate->SetTime(fTime + 10.0f, ucBirthRate);
        spActive->SetTime(fTime + 10.0f, ucActive);
        kScene.Run(fTime);
    };
    Step(1.0f); // a new source: primed at 11
    EXPECT_TRUE(kScene.Calls().empty());
    EXPECT_EQ(kScene.m_spController->GetLastEmissionTime(), 11.0f);
    EXPECT_TRUE(kScene.m_spController->GetLastActive());
    // At rate 10, trunc(120) - trunc(110) = 10. The count follows the item's time of 11 to 12, not
    // the scene's 1 to 2.
    Step(2.0f); // 11 to 12 at 10
    EXPECT_EQ(kScene.m_spEmitter->Counts(), (std::vector<std::size_t>{10}));

    spBirthRate->RemoveBlendItem(ucBirthRate);
    ucBirthRate = spBirthRate->AddBlendItem(spSecond, 1.0f, 0, 1.0f);
    // Without the fresh start, 12 to 13 would be counted at the new rate and add trunc(65) -
    // trunc(60) = 5 particles. Instead 13 is recorded as the beginning of the next interval.
    Step(3.0f); // the switch emits nothing
    EXPECT_EQ(kScene.m_spEmitter->Counts(), (std::vector<std::size_t>{10}));
    EXPECT_EQ(kScene.m_spController->GetLastEmissionTime(), 13.0f);
    // The new source now emits normally: trunc(70) - trunc(65) = 5.
    Step(4.0f); // 13 to 14 at 5
    EXPECT_EQ(kScene.m_spEmitter->Counts(), (std::vector<std::size_t>{10, 5}));
}

TEST_F(EmitterCtlrTest, TheHeaviestItemOfABlendDrivesTheEmission) {
    NiRefPtr<NiBlendFloatInterpolator> spBirthRate = new NiBlendFloatInterpolator(false, 0.0f, 2);
    spBirthRate->AddBlendItem(Constant(4.0f), 1.0f, 0, 1.0f);
    // With weights 1 and 3 the mixed rate would be (4 x 1 + 10 x 3) / 4 = 8.5 and give eight
    // particles, so the count of ten tells the two ways apart.
    spBirthRate->AddBlendItem(Constant(10.0f), 3.0f, 0, 1.0f);
    EmitterScene kScene(spBirthRate, Switch(true));
    kScene.Run(1.0f);
    // The rate of the heavier item, not the mixed 8.5.
    EXPECT_EQ(kScene.m_spEmitter->Counts(), (std::vector<std::size_t>{10}));

    // No item above weight 0: no rate to take.
    NiRefPtr<NiBlendFloatInterpolator> spEmpty = new NiBlendFloatInterpolator(false, 0.0f, 2);
    EmitterScene kNone(spEmpty, Switch(true));
    kNone.Run(1.0f);
    EXPECT_TRUE(kNone.Calls().empty());
}

TEST_F(EmitterCtlrTest, AnEmitterActiveBlendAloneLeavesTheScaledTime) {
    NiRefPtr<NiBlendBoolInterpolator> spActive = new NiBlendBoolInterpolator(true, 0.0f, 2);
    const std::uint8_t ucActive = spActive->AddBlendItem(Switch(true), 1.0f, 0, 1.0f);
    // Far from the scene's times on purpose: if the time of this item were used, the last emission
    // time would be 50 and not 2. Only a birth-rate blend changes the time base.
    spActive->SetTime(50.0f, ucActive);
    EmitterScene kScene(Constant(10.0f), spActive);
    kScene.Run(1.0f);
    kScene.Run(2.0f);
    EXPECT_EQ(kScene.m_spEmitter->Counts(), (std::vector<std::size_t>{10, 10}));
    EXPECT_EQ(kScene.Calls()[1].m_fTime, 2.0f);
    EXPECT_EQ(kScene.m_spController->GetLastEmissionTime(), 2.0f);
}

TEST_F(EmitterCtlrTest, WithoutEverythingItNeedsTheControllerEmitsNothing) {
    // Each case breaks one thing in a scene that would otherwise emit ten particles per update.
    struct Case {
        const char* m_pcLabel;
        // Runs on a complete scene before its first update, and may hold expectations of its own
        // about how the controller sees the broken state.
        std::function<void(EmitterScene&)> m_fnBreak;
        bool m_bRecordsTime = false; // the step got as far as taking the time
    };
    const Case akCases[] = {
        {"a node as target",
         [](EmitterScene& kScene) {
             kScene.m_spNode = new NiNode;
             // The modifier is looked up by name in the target, so a node, which has no modifiers,
             // clears the one found before.
             kScene.m_spController->SetTarget(kScene.m_spNode);
             EXPECT_EQ(kScene.m_spController->GetModifier(), nullptr);
         }},
        {"a modifier that is no emitter",
         [](EmitterScene& kScene) {
             NiRefPtr<NiPSysGravityModifier> spGravity = new NiPSysGravityModifier;
             spGravity->SetName("gravity");
             kScene.m_spSystem->AddModifier(spGravity);
             kScene.m_spController->SetModifierName("gravity");
             // The target is set again so that the lookup runs with the new name; the modifier is
             // then found, but it is not an emitter, and the controller refuses to interpolate.
             kScene.m_spController->SetTarget(kScene.m_spSystem);
             EXPECT_EQ(kScene.m_spController->GetModifier(), spGravity);
             EXPECT_FALSE(kScene.m_spController->TargetSuitsInterpolation(kScene.m_spSystem));
         }},
        {"no emitter-active interpolator",
         [](EmitterScene& kScene) {
             kScene.m_spController->SetInterpolator(nullptr,
                                                    NiPSysEmitterCtlr::EMITTER_ACTIVE_INDEX);
         }},
        {"a birth rate that delivers no float",
         [](EmitterScene& kScene) {
             kScene.m_spController->SetInterpolator(Switch(true),
                                                    NiPSysEmitterCtlr::BIRTH_RATE_INDEX);
         }},
        {"an emitter-active value without keys or pose",
         [](EmitterScene& kScene) {
             kScene.m_spController->SetInterpolator(new NiBoolInterpolator,
                                                    NiPSysEmitterCtlr::EMITTER_ACTIVE_INDEX);
         }},
        {"a birth rate without keys or pose",
         [](EmitterScene& kScene) {
             kScene.m_spController->SetInterpolator(new NiFloatInterpolator,
                                                    NiPSysEmitterCtlr::BIRTH_RATE_INDEX);
         },
         true},
        {"a skipped update", [](EmitterScene& kScene) { kScene.m_spController->SetActive(false); }},
    };
    for (const Case& kCase : akCases) {
        EmitterScene kScene(Constant(10.0f), Switch(true));
        kCase.m_fnBreak(kScene);
        // Two updates, so that a controller that merely records its first time and emits at the
        // second would be noticed as well.
        kScene.m_spController->Update(1.0f);
        kScene.m_spController->Update(2.0f);
        EXPECT_TRUE(kScene.Calls().empty()) << kCase.m_pcLabel;
        // Where a rate has no value, the time has already been taken when the step gives up, so it
        // reads 2. In the other cases the marker is untouched.
        EXPECT_EQ(kScene.m_spController->GetLastEmissionTime(),
                  kCase.m_bRecordsTime ? 2.0f : -FLT_MAX)
            << kCase.m_pcLabel;
    }
}

// ---- interpolator slots ----

TEST_F(EmitterCtlrTest, TheTwoSlotsAreNamedBirthRateAndEmitterActive) {
    NiRefPtr<NiPSysEmitterCtlr> spController = new NiPSysEmitterCtlr;
    EXPECT_EQ(spController->GetInterpolatorCount(), 2u);
    EXPECT_STREQ(spController->GetInterpolatorName(0), "BirthRate");
    EXPECT_STREQ(spController->GetInterpolatorName(1), "EmitterActive");
    // One past the last slot: the index is checked, and the answer is null.
    EXPECT_EQ(spController->GetInterpolatorName(2), nullptr);
    struct Find {
        const char* m_pcID;
        std::uint16_t m_usIndex;
    };
    // The comparison is by exact spelling, and an empty or null name is no match. The value 0xFFFF
    // stands for "not found".
    for (const Find& kFind : {Find{"BirthRate", 0}, Find{"EmitterActive", 1},
                              Find{"birthrate", 0xFFFF}, Find{"", 0xFFFF}, Find{nullptr, 0xFFFF}}) {
        EXPECT_EQ(spController->FindInterpolatorIndex(kFind.m_pcID), kFind.m_usIndex)
            << (kFind.m_pcID ? kFind.m_pcID : "null");
    }

    NiRefPtr<NiFloatInterpolator> spRate = Constant(3.0f);
    NiRefPtr<NiBoolInterpolator> spOn = Switch(true);
    spController->SetInterpolator(spRate, 0);
    spController->SetInterpolator(spOn, 1);
    // An index past the slots is ignored; the checks after it make sure that neither valid slot
    // was overwritten.
    spController->SetInterpolator(Constant(9.0f), 2);
    EXPECT_EQ(spController->GetInterpolator(0), spRate);
    EXPECT_EQ(spController->GetInterpolator(1), spOn);
    EXPECT_EQ(spController->GetInterpolator(2), nullptr);

    NiInterpolatorPtr spPoseRate = spController->MakePoseInterpolator(0);
    NiInterpolatorPtr spPoseOn = spController->MakePoseInterpolator(1);
    ASSERT_NE(NiDynamicCast<NiFloatInterpolator>(spPoseRate), nullptr);
    ASSERT_NE(NiDynamicCast<NiBoolInterpolator>(spPoseOn), nullptr);
    // Starting values that differ from the pose, so the zero and the false below must come from
    // the interpolators.
    float fRate = 1.0f;
    bool bOn = true;
    EXPECT_TRUE(spPoseRate->UpdateFloat(0.0f, nullptr, fRate));
    EXPECT_TRUE(spPoseOn->UpdateBool(0.0f, nullptr, bOn));
    EXPECT_EQ(fRate, 0.0f);
    EXPECT_FALSE(bOn);
    EXPECT_EQ(spController->MakePoseInterpolator(2), nullptr);
    // Posing leaves an interpolator as it is.
    spController->PoseFromTarget(spRate, 0);
    EXPECT_TRUE(spRate->UpdateFloat(0.5f, nullptr, fRate));
    EXPECT_EQ(fRate, 3.0f);

    // Made with settings that differ between the two calls, so that a dropped or swapped argument
    // for manager control, threshold or array size shows in the getters.
    NiRefPtr<NiBlendInterpolator> spBlendRate =
        spController->MakeBlendInterpolator(0, true, false, 0.25f, 3);
    NiRefPtr<NiBlendInterpolator> spBlendOn =
        spController->MakeBlendInterpolator(1, false, false, 0.5f, 2);
    ASSERT_NE(NiDynamicCast<NiBlendFloatInterpolator>(spBlendRate), nullptr);
    ASSERT_NE(NiDynamicCast<NiBlendBoolInterpolator>(spBlendOn), nullptr);
    EXPECT_TRUE(spBlendRate->GetManagerControlled());
    EXPECT_EQ(spBlendRate->GetWeightThreshold(), 0.25f);
    EXPECT_EQ(spBlendRate->GetArraySize(), 3u);
    EXPECT_FALSE(spBlendOn->GetManagerControlled());
    EXPECT_EQ(spController->MakeBlendInterpolator(2, false, false, 0.0f, 2), nullptr);

    struct Accept {
        const char* m_pcLabel;
        NiInterpolatorPtr m_spInterpolator;
        std::uint16_t m_usIndex;
        bool m_bAccepted;
    };
    // Each slot takes its own value type, directly or as a blend of that type. The wrong type, an
    // index past the slots and null are refused.
    const Accept akAccepts[] = {
        {"float in 0", Constant(1.0f), 0, true},
        {"float blend in 0", new NiBlendFloatInterpolator(false, 0.0f, 2), 0, true},
        {"bool in 0", Switch(true), 0, false},
        {"bool in 1", Switch(true), 1, true},
        {"bool blend in 1", new NiBlendBoolInterpolator(false, 0.0f, 2), 1, true},
        {"float in 1", Constant(1.0f), 1, false},
        {"float in 2", Constant(1.0f), 2, false},
        {"null in 0", nullptr, 0, false},
    };
    for (const Accept& kAccept : akAccepts) {
        EXPECT_EQ(spController->AcceptsInterpolator(kAccept.m_spInterpolator, kAccept.m_usIndex),
                  kAccept.m_bAccepted)
            << kAccept.m_pcLabel;
    }
}

TEST_F(EmitterCtlrTest, TheKeyTimeRangeTakesInBothInterpolators) {
    struct Case {
        const char* m_pcLabel;
        // First and last key time of the birth rate; the next field holds the same for the
        // emitter-active value.
        std::pair<float, float> m_kRate;
        std::pair<float, float> m_kActive;
        bool m_bManager;
        float m_fLo;
        float m_fHi;
    };
    const Case akCases[] = {
        {"active starts earlier", {1.0f, 3.0f}, {0.0f, 2.0f}, false, 0.0f, 3.0f},
        {"active ends later", {1.0f, 3.0f}, {2.0f, 5.0f}, false, 1.0f, 5.0f},
        {"active inside", {0.0f, 5.0f}, {1.0f, 2.0f}, false, 0.0f, 5.0f},
        {"manager-controlled keeps its range", {1.0f, 3.0f}, {0.0f, 2.0f}, true, -7.0f, 7.0f},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<NiPSysEmitterCtlr> spController = new NiPSysEmitterCtlr;
        spController->SetInterpolator(
            FloatKeys({{kCase.m_kRate.first, 1.0f}, {kCase.m_kRate.second, 2.0f}}), 0);
        spController->SetInterpolator(
            BoolKeys({{kCase.m_kActive.first, true}, {kCase.m_kActive.second, false}}), 1);
        // A range that neither interpolator has, so an unchanged range can be told from a computed
        // one. The manager-controlled case expects exactly these values back.
        SetKeyRange(spController, -7.0f, 7.0f);
        spController->SetManagerControlled(kCase.m_bManager);
        // Takes the smaller start and the larger end: rate keys 1 to 3 with active keys 2 to 5
        // give 1 to 5, which neither interpolator covers alone.
        spController->ResetKeyTimeRange();
        EXPECT_EQ(spController->GetLoKeyTime(), kCase.m_fLo) << kCase.m_pcLabel;
        EXPECT_EQ(spController->GetHiKeyTime(), kCase.m_fHi) << kCase.m_pcLabel;
    }

    // The range ends reach both interpolators.
    NiRefPtr<NiPSysEmitterCtlr> spController = new NiPSysEmitterCtlr;
    NiRefPtr<NiFloatInterpolator> spRate = FloatKeys({{1.0f, 1.0f}, {2.0f, 2.0f}});
    NiRefPtr<NiBoolInterpolator> spActive = BoolKeys({{1.0f, true}, {2.0f, false}});
    spController->SetInterpolator(spRate, 0);
    spController->SetInterpolator(spActive, 1);
    // The keys cover 1 to 2 and the range asks for 0 to 3, so each interpolator gets one more key
    // at either end, making four.
    spController->EnsureTimeRange(0.0f, 3.0f);
    EXPECT_EQ(spRate->GetKeyCount(0), 4u);
    EXPECT_EQ(spActive->GetKeyCount(0), 4u);
}

// ---- records, clones and old files ----

// EmitterCtlrFile
//   A file of uiVersion: the emitter controller (0) named "emitter" with frequency 1 and key
//   range [0, 2], linking object uiData (from 10.1.0.104 as its emitter-active interpolator,
//   after a null birth-rate link), and the key data (1) of 3 linear birth-rate keys (0, 5),
//   (1, 10), (2, 5) and 2 emitter-active keys (0, on), (2, off), step keys without a type word
//   before 10.1.0.104. Both are top-level objects.
std::vector<std::uint8_t> EmitterCtlrFile(std::uint32_t uiVersion, std::uint32_t uiData = 1,
                                          const char* pcDataClass = "NiPSysEmitterCtlrData") {
    const std::uint32_t uiInterpolatorForm = NiStreamVersion(10, 1, 0, 104);
    SceneFile kFile(uiVersion, {"NiPSysEmitterCtlr", pcDataClass});
    kFile.BeginObject(0);
    // The base part of the record, with floats for frequency 1, phase 0 and the key range 0 to 2.
    // The expected bytes of the saved controller further down start with the same values.
    kFile.Bytes().U32(NULL_LINK).U16(0x000C).Float(1.0f).Float(0.0f).Float(0.0f).Float(2.0f);
    kFile.Bytes().U32(NULL_LINK);
    if (uiVersion >= uiInterpolatorForm) {
        if (uiVersion <= NiStreamVersion(10, 1, 0, 108)) {
            kFile.Bytes().U8(0); // not manager-controlled
        }
        kFile.Bytes().U32(NULL_LINK);
    }
    kFile.Bytes().SizedText("emitter").U32(uiData);
    kFile.BeginObject(1);
    kFile.Bytes().U32(3).U32(NiKeyLibrary::LINKEY);
    kFile.Bytes().Float(0.0f).Float(5.0f).Float(1.0f).Float(10.0f).Float(2.0f).Float(5.0f);
    // A plain float data object ends after its one list of keys, so the second list is written
    // only for the emitter's own class. The first list has the same form in both.
    if (std::string(pcDataClass) == "NiPSysEmitterCtlrData") {
        kFile.Bytes().U32(2);
        // Old files leave the key type out, and a reader has to take the keys as step keys by
        // itself.
        if (uiVersion >= uiInterpolatorForm) {
            kFile.Bytes().U32(NiKeyLibrary::STEPKEY);
        }
        // Each key is a time and one byte for the value, with no further fields because step keys
        // have no tangents.
        kFile.Bytes().Float(0.0f).U8(1).Float(2.0f).U8(0);
    }
    const ByteBuilder& kBytes = kFile.Finish({0, 1});
    return std::vector<std::uint8_t>(kBytes.Data(), kBytes.Data() + kBytes.Size());
}

// Searches the raw file for a class name, which is enough to tell whether an object of that class
// was written.
bool Contains(const std::vector<std::uint8_t>& kBytes, const std::string& kText) {
    return std::search(kBytes.begin(), kBytes.end(), kText.begin(), kText.end()) != kBytes.end();
}

TEST_F(EmitterCtlrTest, AnOldFileMovesTheKeyDataIntoAFloatAndABoolInterpolator) {
    // Without further arguments the controller links object 1, so loading it converts the key data
    // into interpolators.
    const std::vector<std::uint8_t> kOld = EmitterCtlrFile(V10_1_0_103);
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kOld)) << kStream.GetErrorText();
    NiRefPtr<NiPSysEmitterCtlr> spController =
        NiDynamicCast<NiPSysEmitterCtlr>(kStream.GetObjectAt(0));
    ASSERT_NE(spController, nullptr);

    NiInterpolator* pkRate = spController->GetInterpolator(0);
    ASSERT_NE(pkRate, nullptr);
    // Compares the exact type, since a cast alone would also let a derived class pass.
    EXPECT_EQ(pkRate->GetTypeRecord(), NiFloatInterpolator::GetStaticTypeRecord());
    NiFloatInterpolator* pkFloat = NiDynamicCast<NiFloatInterpolator>(pkRate);
    EXPECT_EQ(pkFloat->GetKeyCount(0), 3u);
    EXPECT_EQ(pkFloat->GetKeyType(0), NiKeyLibrary::LINKEY);
    float fRate = 0.0f;
    EXPECT_TRUE(pkFloat->UpdateFloat(0.5f, nullptr, fRate));
    // Halfway between the keys (0, 5) and (1, 10), which shows that the keys were moved together
    // with their linear type.
    EXPECT_EQ(fRate, 7.5f);

    NiInterpolator* pkActive = spController->GetInterpolator(1);
    ASSERT_NE(pkActive, nullptr);
    EXPECT_EQ(pkActive->GetTypeRecord(), NiBoolInterpolator::GetStaticTypeRecord());
    NiBoolInterpolator* pkBool = NiDynamicCast<NiBoolInterpolator>(pkActive);
    EXPECT_EQ(pkBool->GetKeyCount(0), 2u);
    EXPECT_EQ(pkBool->GetKeyType(0), NiKeyLibrary::STEPKEY);
    bool bOn = false;
    EXPECT_TRUE(pkBool->UpdateBool(1.0f, nullptr, bOn));
    // At 1 the step key from 0 still holds; the off key comes only at 2.
    EXPECT_TRUE(bOn);

    // The data gave its arrays away.
    NiPSysEmitterCtlrData* pkData = NiDynamicCast<NiPSysEmitterCtlrData>(kStream.GetObjectAt(1));
    ASSERT_NE(pkData, nullptr);
    // Start values that no correct answer gives, so the zero count below must have been written by
    // the call even though it returns null.
    std::uint32_t uiCount = 9;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::LINKEY;
    std::uint8_t ucSize = 9;
    EXPECT_EQ(pkData->GetBirthRateKeys(uiCount, eType, ucSize), nullptr);
    EXPECT_EQ(uiCount, 0u);
    EXPECT_EQ(pkData->GetEmitterActiveKeys(uiCount, eType, ucSize), nullptr);
    EXPECT_EQ(uiCount, 0u);

    // The fields the old record lacks keep their defaults.
    EXPECT_STREQ(spController->GetModifierName(), "emitter");
    EXPECT_FALSE(spController->GetManagerControlled());
    EXPECT_EQ(spController->GetModifier(), nullptr);
    EXPECT_EQ(spController->GetLastEmissionTime(), -FLT_MAX);
    EXPECT_EQ(spController->GetLoKeyTime(), 0.0f);
    EXPECT_EQ(spController->GetHiKeyTime(), 2.0f);

    // Written back in the 20.0.0.4 form: the two interpolator links, no data link.
    SingleObjectStream kWriter;
    // Has to run before the save, because it numbers the objects that the record links: the
    // birth-rate interpolator is expected as 1 and the emitter-active one as 3.
    ASSERT_TRUE(spController->RegisterForSave(kWriter));
    ByteBuilder kNew;
    kNew.U32(NULL_LINK).U16(0x000C).Float(1.0f).Float(0.0f).Float(0.0f).Float(2.0f);
    kNew.U32(NULL_LINK).U32(1).SizedText("emitter").U32(3);
    EXPECT_EQ(kWriter.Save(spController), BytesOf(kNew));
    const std::vector<std::uint8_t> kFile = SaveToBytes(spController);
    // The controller no longer links the key data, so a full save must not bring it along; the
    // keys travel inside the interpolators' own data.
    EXPECT_FALSE(Contains(kFile, "NiPSysEmitterCtlrData"));
    EXPECT_TRUE(Contains(kFile, "NiBoolInterpolator"));
    NiRefPtr<NiObject> spAgain = RoundTrip(spController);
    ASSERT_NE(spAgain, nullptr);
    EXPECT_TRUE(spAgain->IsEqual(spController));

    // Every cut of the old file fails.
    for (std::size_t uiSize = 0; uiSize < kOld.size(); uiSize++) {
        NiObjectStream kCutStream;
        const std::vector<std::uint8_t> kCut(kOld.begin(),
                                             kOld.begin() + static_cast<std::ptrdiff_t>(uiSize));
        EXPECT_FALSE(LoadFromBytes(kCutStream, kCut)) << "cut at " << uiSize;
    }
}

TEST_F(EmitterCtlrTest, AnOldFileWithoutUsableKeyDataLeavesNoInterpolators) {
    struct Case {
        const char* m_pcLabel;
        std::uint32_t m_uiData;
        const char* m_pcClass;
    };
    // A missing link and a link to an object of another class are both tolerated: the file loads,
    // and the controller merely ends up with two empty slots.
    const Case akCases[] = {
        {"no data", NULL_LINK, "NiPSysEmitterCtlrData"},
        {"float data", 1, "NiFloatData"},
    };
    for (const Case& kCase : akCases) {
        NiObjectStream kStream;
        ASSERT_TRUE(
            LoadFromBytes(kStream, EmitterCtlrFile(V10_1_0_103, kCase.m_uiData, kCase.m_pcClass)))
            << kCase.m_pcLabel << ": " << kStream.GetErrorText();
        NiPSysEmitterCtlr* pkController = NiDynamicCast<NiPSysEmitterCtlr>(kStream.GetObjectAt(0));
        ASSERT_NE(pkController, nullptr) << kCase.m_pcLabel;
        EXPECT_EQ(pkController->GetInterpolator(0), nullptr) << kCase.m_pcLabel;
        EXPECT_EQ(pkController->GetInterpolator(1), nullptr) << kCase.m_pcLabel;
    }
}

TEST_F(EmitterCtlrTest, TheKeyDataRecordReadsTheActiveKeyTypeFrom10104On) {
    for (const std::uint32_t uiVersion :
         {V10_1_0_103, NiStreamVersion(10, 1, 0, 104), NiObjectStream::WRITE_VERSION}) {
        // The controller gets a null link so that it leaves the keys alone. With a link in the
        // oldest version it would move them into interpolators, and the data would have nothing
        // left to check.
        const std::vector<std::uint8_t> kFile = EmitterCtlrFile(uiVersion, NULL_LINK);
        // The data alone: cut the controller out by loading the whole file.
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, kFile)) << uiVersion << ": " << kStream.GetErrorText();
        NiPSysEmitterCtlrData* pkData =
            NiDynamicCast<NiPSysEmitterCtlrData>(kStream.GetObjectAt(1));
        ASSERT_NE(pkData, nullptr) << uiVersion;
        std::uint32_t uiCount = 0;
        NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
        std::uint8_t ucSize = 0;
        ASSERT_NE(pkData->GetBirthRateKeys(uiCount, eType, ucSize), nullptr) << uiVersion;
        EXPECT_EQ(uiCount, 3u);
        EXPECT_EQ(eType, NiKeyLibrary::LINKEY);
        // Reuses the same variables, so the count of 2 and the step type must replace the 3 and
        // the linear type of the call before.
        NiBoolKey* pkActive = pkData->GetEmitterActiveKeys(uiCount, eType, ucSize);
        ASSERT_NE(pkActive, nullptr) << uiVersion;
        EXPECT_EQ(uiCount, 2u);
        // Also expected for the oldest version, whose file does not name the type at all.
        EXPECT_EQ(eType, NiKeyLibrary::STEPKEY);
        EXPECT_TRUE(pkActive->m_bBool);

        // Saved in the newest form, with the key type of the active keys.
        ByteBuilder kNew;
        kNew.U32(3).U32(NiKeyLibrary::LINKEY);
        kNew.Float(0.0f).Float(5.0f).Float(1.0f).Float(10.0f).Float(2.0f).Float(5.0f);
        kNew.U32(2).U32(NiKeyLibrary::STEPKEY).Float(0.0f).U8(1).Float(2.0f).U8(0);
        SingleObjectStream kWriter;
        EXPECT_EQ(kWriter.Save(pkData), BytesOf(kNew)) << uiVersion;
        NiRefPtr<NiObject> spAgain = RoundTrip(pkData);
        ASSERT_NE(spAgain, nullptr);
        EXPECT_TRUE(spAgain->IsEqual(pkData)) << uiVersion;
        EXPECT_TRUE(ContainsInOrder(
            DebugLines(pkData), {"--- NiPSysEmitterCtlrData ---", "Num Birth Rate Keys = 3",
                                 "Birth Rate Key Type = LINKEY", "Num Emitter Active Keys = 2"}));
    }

    // Different keys make different data.
    NiRefPtr<NiPSysEmitterCtlrData> spEmpty = new NiPSysEmitterCtlrData;
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, EmitterCtlrFile(NiObjectStream::WRITE_VERSION, NULL_LINK)));
    EXPECT_FALSE(spEmpty->IsEqual(kStream.GetObjectAt(1)));
    NiRefPtr<NiPSysEmitterCtlrData> spOtherEmpty = new NiPSysEmitterCtlrData;
    EXPECT_TRUE(spEmpty->IsEqual(spOtherEmpty));
    EXPECT_TRUE(ContainsInOrder(DebugLines(spEmpty), {"Birth Rate Key Type = Unknown"}));
}

TEST_F(EmitterCtlrTest, TheControllerRecordAddsTheEmitterActiveLink) {
    EmitterScene kScene(FloatKeys({{0.0f, 1.0f}, {2.0f, 3.0f}}), BoolKeys({{0.0f, true}}));
    // A frequency other than the default, so that a lost value would show when the loaded
    // controller is compared with its source.
    kScene.m_spController->SetFrequency(2.0f);
    // A box emitter in place of the recording one, which no loader knows.
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(8, 0);
    NiRefPtr<NiPSysBoxEmitter> spBox = new NiPSysBoxEmitter;
    spBox->SetName("emitter");
    spBox->SetSpeed(3.0f);
    spSystem->AddModifier(spBox);
    // Both controllers move over from the scene's own system, and both have to, as only the new
    // system is saved.
    kScene.m_spUpdate->SetTarget(spSystem);
    kScene.m_spController->SetTarget(spSystem);
    // Setting the target looks the name up again and must now find the box emitter; otherwise the
    // save below would test a controller without a modifier.
    ASSERT_EQ(kScene.m_spController->GetModifier(), spBox);
    const std::vector<std::uint8_t> kFile = SaveToBytes(spSystem);
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kFile)) << kStream.GetErrorText();
    NiParticleSystem* pkSystem = NiDynamicCast<NiParticleSystem>(kStream.GetObjectAt(0));
    ASSERT_NE(pkSystem, nullptr);
    NiPSysEmitterCtlr* pkController = NiDynamicCast<NiPSysEmitterCtlr>(pkSystem->GetControllers());
    ASSERT_NE(pkController, nullptr);
    // Bound to the loaded emitter, with both interpolators, and last in front of the update
    // controller as saved.
    EXPECT_EQ(pkController->GetModifier(), pkSystem->GetModifierByName("emitter"));
    EXPECT_NE(pkController->GetModifier(), nullptr);
    EXPECT_TRUE(pkController->IsEqual(kScene.m_spController));
    EXPECT_NE(NiDynamicCast<NiPSysUpdateCtlr>(pkController->GetNext()), nullptr);
    // Byte equality after loading also checks the chain order and the links, which the comparison
    // of the two controllers alone does not cover.
    EXPECT_EQ(SaveToBytes(pkSystem), kFile);

    // Equality looks at the emitter-active interpolator.
    kScene.m_spController->SetInterpolator(Switch(false), 1);
    EXPECT_FALSE(pkController->IsEqual(kScene.m_spController));
    kScene.m_spController->SetInterpolator(nullptr, 1);
    EXPECT_FALSE(pkController->IsEqual(kScene.m_spController));
    EXPECT_TRUE(ContainsInOrder(DebugLines(pkController),
                                {"--- NiPSysModifierCtlr ---", "Modifier Name = emitter",
                                 "--- NiPSysEmitterCtlr ---", "--- NiBoolInterpolator ---"}));
}

TEST_F(EmitterCtlrTest, AClonedControllerHasItsOwnEmitterActiveCopyAndNoHistory) {
    EmitterScene kScene(Constant(10.0f), Switch(true));
    // An active controller behind it shares the emitter-active interpolator, whose clone the
    // run therefore makes first.
    NiRefPtr<NiPSysModifierActiveCtlr> spShare = new NiPSysModifierActiveCtlr;
    spShare->SetModifierName("emitter");
    spShare->SetInterpolator(kScene.m_spController->GetInterpolator(1));
    spShare->SetTarget(kScene.m_spSystem);
    // Setting the target of the sharing controller put it in front. Taking the emitter controller
    // out and prepending it makes it the head again, so that the clone's first controller is the
    // one under test and the sharing one comes next.
    kScene.m_spSystem->RemoveController(kScene.m_spController);
    kScene.m_spSystem->PrependController(kScene.m_spController);
    // Gives the source an emission time and an age list, so that the checks below can tell fresh
    // state from copied state.
    kScene.Run(1.0f);
    ASSERT_EQ(kScene.m_spController->GetLastEmissionTime(), 1.0f);

    NiRefPtr<NiParticleSystem> spClone =
        NiDynamicCast<NiParticleSystem>(kScene.m_spSystem->Clone());
    ASSERT_NE(spClone, nullptr);
    NiPSysEmitterCtlr* pkClone = NiDynamicCast<NiPSysEmitterCtlr>(spClone->GetControllers());
    ASSERT_NE(pkClone, nullptr);
    NiPSysModifierActiveCtlr* pkShareClone =
        NiDynamicCast<NiPSysModifierActiveCtlr>(pkClone->GetNext());
    ASSERT_NE(pkShareClone, nullptr);
    EXPECT_NE(pkShareClone->GetInterpolator(), nullptr);
    EXPECT_NE(pkClone->GetInterpolator(1), nullptr);
    EXPECT_NE(pkClone->GetInterpolator(1), kScene.m_spController->GetInterpolator(1));
    // Although the sources share one interpolator, each clone ends up with its own, so changing
    // the one does not switch the other.
    EXPECT_NE(pkClone->GetInterpolator(1), pkShareClone->GetInterpolator());
    // The clone has to find its modifier in the cloned system; keeping the source's pointer would
    // make it emit into the wrong one.
    EXPECT_EQ(pkClone->GetModifier(), spClone->GetModifierByName("emitter"));
    EXPECT_NE(pkClone->GetModifier(), kScene.m_spEmitter);
    EXPECT_EQ(pkClone->GetLastEmissionTime(), -FLT_MAX);
    EXPECT_EQ(pkClone->GetAgeCapacity(), 0u);
    // Equal although the source has an emission time of 1 and the clone has none, so the
    // comparison leaves the emission history out.
    EXPECT_TRUE(pkClone->IsEqual(kScene.m_spController));
}

// ---- update and reset-on-loop controllers ----

TEST_F(EmitterCtlrTest, TheUpdateControllerRunsTheSystemAtItsUnboundedScaledTime) {
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(4, 0);
    // Filled by a modifier through a raw pointer, so the log has to outlive the updates of the
    // system that holds the modifier.
    std::vector<ModifierCall> kLog;
    spSystem->AddModifier(new RecordingModifier("log", 0, &kLog));
    NiRefPtr<NiPSysUpdateCtlr> spUpdate = new NiPSysUpdateCtlr;
    EXPECT_EQ(spUpdate->GetLoKeyTime(), 0.0f);
    EXPECT_EQ(spUpdate->GetHiKeyTime(), 0.0f);
    spUpdate->SetFrequency(2.0f);
    spUpdate->SetPhase(1.0f);
    // Set to LOOP on purpose: the controller is expected to go back to CLAMP and still not limit
    // its time, so its empty key range of 0 to 0 does no harm.
    spUpdate->SetCycleType(NiTimeController::LOOP);
    spUpdate->SetTarget(spSystem);
    spUpdate->Update(3.0f); // 2 x 3 + 1, neither looped nor clamped to [0, 0]
    spUpdate->Update(3.0f); // the same time: skipped
    spUpdate->Update(4.0f);
    // Three updates but two entries. The second repeats the first one's time and is skipped; the
    // third gives 2 x 4 + 1 = 9.
    ASSERT_EQ(kLog.size(), 2u);
    EXPECT_EQ(kLog[0].m_fTime, 7.0f);
    EXPECT_EQ(kLog[1].m_fTime, 9.0f);
    EXPECT_EQ(spUpdate->GetCycleType(), NiTimeController::CLAMP);
    EXPECT_EQ(spUpdate->GetLoKeyTime(), 0.0f);
    EXPECT_EQ(spUpdate->GetHiKeyTime(), 0.0f);

    spUpdate->SetActive(false);
    spUpdate->Update(5.0f);
    EXPECT_EQ(kLog.size(), 2u);

    // Without a particle system as target it runs nothing.
    NiRefPtr<NiNode> spNode = new NiNode;
    EXPECT_FALSE(spUpdate->TargetIsRequiredType(spNode));
    EXPECT_TRUE(spUpdate->TargetIsRequiredType(spSystem));
    spUpdate->SetActive(true);
    spUpdate->SetTarget(spNode);
    // Uses a time not seen before, so the missing log entry is due to the target and not to the
    // check for a repeated time.
    spUpdate->Update(6.0f);
    EXPECT_EQ(kLog.size(), 2u);
    EXPECT_EQ(DebugLines(spUpdate).back(), "--- NiPSysUpdateCtlr ---");
}

TEST_F(EmitterCtlrTest, TheUpdateControllerMovesItselfToTheEndOfTheChain) {
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(4, 0);
    NiRefPtr<NiTimeController> aspOthers[] = {new NiPSysEmitterSpeedCtlr, new NiPSysResetOnLoopCtlr,
                                              new NiPSysModifierActiveCtlr};
    for (NiTimeController* pkOther : aspOthers) {
        pkOther->SetTarget(spSystem);
    }
    // Each was put in front: active, reset-on-loop, speed.
    std::vector<NiTimeController*> kBefore;
    // Remembers the order before the update controller joins, to show that its move to the end
    // leaves the others in place.
    for (NiTimeController* pk = spSystem->GetControllers(); pk; pk = pk->GetNext()) {
        kBefore.push_back(pk);
    }
    ASSERT_EQ(kBefore.size(), 3u);

    NiRefPtr<NiPSysUpdateCtlr> spUpdate = new NiPSysUpdateCtlr;
    spUpdate->SetTarget(spSystem);
    std::vector<NiTimeController*> kAfter;
    for (NiTimeController* pk = spSystem->GetControllers(); pk; pk = pk->GetNext()) {
        kAfter.push_back(pk);
    }
    ASSERT_EQ(kAfter.size(), 4u);
    // The update controller must run last so that the other controllers have set their values and
    // emitted their particles before the system is stepped.
    EXPECT_EQ(std::vector<NiTimeController*>(kAfter.begin(), kAfter.begin() + 3), kBefore);
    EXPECT_EQ(kAfter[3], spUpdate);
    EXPECT_EQ(spUpdate->GetTarget(), spSystem);

    // A controller added later goes in front; the update controller stays last. Set again
    // while standing in front of others, it goes to the end once more.
    NiRefPtr<NiPSysEmitterSpeedCtlr> spLater = new NiPSysEmitterSpeedCtlr;
    spLater->SetTarget(spSystem);
    EXPECT_EQ(spSystem->GetControllers(), spLater);
    // Puts the update controller at the head by hand, where SetTarget would not leave it. The
    // target is then the same system as before, so the move to the end must not depend on a change
    // of target.
    spSystem->RemoveController(spUpdate);
    spSystem->PrependController(spUpdate);
    spUpdate->SetTarget(spSystem);
    NiTimeController* pkLast = spSystem->GetControllers();
    while (pkLast->GetNext()) {
        pkLast = pkLast->GetNext();
    }
    EXPECT_EQ(pkLast, spUpdate);
    // Three original controllers, the update controller and the later one: the moves neither lost
    // an entry nor linked one twice.
    EXPECT_EQ(spSystem->GetControllers()->GetChainLength(), 5u);
}

TEST_F(EmitterCtlrTest, TheResetOnLoopControllerRequestsAResetWhenItsTimeWraps) {
    struct Case {
        const char* m_pcLabel;
        // Scene times of the two updates. With the range 0 to 2 looped, 1.5 then 2.3 gives 1.5
        // then 0.3, a step backwards that counts as a wrap, while 2.3 then 2.6 gives 0.3 then 0.6.
        float m_fFirst;
        float m_fSecond;
        float m_fScaled; // after the second update
        bool m_bReset;
    };
    const Case akCases[] = {
        {"1.5 then 0.3", 1.5f, 2.3f, 0.3f, true},
        {"0.3 then 0.6", 2.3f, 2.6f, 0.6f, false},
        {"one update", 1.5f, 1.5f, 1.5f, false},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<NiParticleSystem> spSystem = MakeSystem(4, 2);
        std::vector<ModifierCall> kLog;
        spSystem->AddModifier(new RecordingModifier("log", 0, &kLog));
        NiRefPtr<NiPSysResetOnLoopCtlr> spReset = new NiPSysResetOnLoopCtlr;
        // Starts as CLAMP to show that the controller switches itself to LOOP. Clamped, 2.3 would
        // become 2 and never fall below the 1.5 before it.
        SetKeyRange(spReset, 0.0f, 2.0f, NiTimeController::CLAMP);
        spReset->SetTarget(spSystem);
        spReset->Update(kCase.m_fFirst);
        spReset->Update(kCase.m_fSecond);
        EXPECT_EQ(spReset->GetCycleType(), NiTimeController::LOOP) << kCase.m_pcLabel;
        EXPECT_NEAR(spReset->GetLastScaledTime(), kCase.m_fScaled, 1e-5f) << kCase.m_pcLabel;

        // The controller only asks for a reset; it is carried out at the start of the system's
        // next update, so the log and the live count can be checked only after this call.
        spSystem->UpdateSystem(5.0f);
        const bool bReset = !kLog.empty() && kLog[0].m_kCall == "Reset";
        EXPECT_EQ(bReset, kCase.m_bReset) << kCase.m_pcLabel;
        // A reset drops the two particles that the system was made with; without one they stay.
        EXPECT_EQ(spSystem->GetPSysData()->GetActiveVertexCount(), kCase.m_bReset ? 0u : 2u)
            << kCase.m_pcLabel;
    }

    // Not its target's kind: nothing to reset.
    NiRefPtr<NiPSysResetOnLoopCtlr> spReset = new NiPSysResetOnLoopCtlr;
    NiRefPtr<NiNode> spNode = new NiNode;
    EXPECT_FALSE(spReset->TargetIsRequiredType(spNode));
    spReset->SetTarget(spNode);
    spReset->Update(1.0f);
    EXPECT_EQ(spReset->GetCycleType(), NiTimeController::LOOP);

    // A clone (of one without a target) starts without a time seen: its first update only
    // records, even below the source's time.
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(4, 2);
    NiRefPtr<NiPSysResetOnLoopCtlr> spLoose = new NiPSysResetOnLoopCtlr;
    SetKeyRange(spLoose, 0.0f, 2.0f, NiTimeController::LOOP);
    // Updated without a target, so the only effect is that 1.5 is remembered as the last scaled
    // time.
    spLoose->Update(1.5f);
    NiRefPtr<NiPSysResetOnLoopCtlr> spClone =
        NiDynamicCast<NiPSysResetOnLoopCtlr>(spLoose->Clone());
    ASSERT_NE(spClone, nullptr);
    EXPECT_TRUE(spClone->IsEqual(spLoose));
    spClone->SetTarget(spSystem);
    // The looped time is 0.3, below the 1.5 that the source has seen. Had the clone taken that
    // over, this would look like a wrap and the two live particles would be gone after the
    // system's update.
    spClone->Update(2.3f);
    spSystem->UpdateSystem(5.0f);
    EXPECT_EQ(spSystem->GetPSysData()->GetActiveVertexCount(), 2u);
    EXPECT_EQ(DebugLines(spClone).back(), "--- NiPSysResetOnLoopCtlr ---");
}

} // namespace
