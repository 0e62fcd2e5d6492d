/*
 * Checks a camera shake whose offset jumps between plus and minus its amplitude, following the
 * sign of a sine, while the amplitude decays. Table rows take the long way in: LoadEffectRows
 * writes and loads a file, FindEffectViewInfo picks a row and Start scales it. The timing tests
 * call StartWithValues directly and then step Update with absolute times. Since Update depends on
 * the state left by the call before it, the steps of a test cannot be reordered.
 */
#include "client/services/CamOscillator.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "client/services/DataTableHolders.h"
#include "client/services/tests/DataFolder.h"

namespace {

constexpr std::uint32_t kEffectViewInfoVersion = 117;

// Amplitude 300 stands for 3.0, period 20 for 0.2 s and decay 150 for 1.5; extra is taken over
// unscaled.
struct EffectRow {
    std::uint16_t id;
    std::uint32_t amplitude; // hundredths
    std::uint32_t period;    // hundredths
    std::uint32_t decay;     // hundredths
    std::uint32_t extra;
};

// Writes "EffectViewInfo.brn" with the rows, then any raw rows, and loads it.
void LoadEffectRows(const DataFolder& data, std::initializer_list<EffectRow> rows,
                    std::initializer_list<std::string> rawRows = {}) {
    TableWriter writer(kEffectViewInfoVersion);
    for (const EffectRow& row : rows) {
        TableRecord record;
        record.U16(row.id).U32(row.amplitude).U32(row.period).U32(row.decay).U32(row.extra);
        // Zeros fill the row after its five fields: 2 + 4 x 4 + 8 = 26 bytes.
        record.Zeros(8);
        writer.AddRecord(record);
    }
    for (const std::string& raw : rawRows) {
        writer.AddRecordBytes(raw.data(), raw.size());
    }
    // A failed ASSERT returns from this helper only; the calling test carries on with its next
    // line.
    ASSERT_TRUE(data.Write("EffectViewInfo.brn", writer));
    ASSERT_TRUE(EffectViewInfoHolder::Load(data.PathOf("EffectViewInfo.brn").c_str()));
}

// Every field of an oscillator, to compare whole states.
void ExpectSameState(const CamOscillator& kA, const CamOscillator& kB) {
    // The comparison is exact, with no tolerance, because the callers expect a state that was not
    // touched at all.
    EXPECT_EQ(kA.m_fLastTime, kB.m_fLastTime);
    EXPECT_EQ(kA.m_fSwitchTime, kB.m_fSwitchTime);
    EXPECT_EQ(kA.m_fPeriod, kB.m_fPeriod);
    EXPECT_EQ(kA.m_fAmplitude, kB.m_fAmplitude);
    EXPECT_EQ(kA.m_fTargetAmplitude, kB.m_fTargetAmplitude);
    EXPECT_EQ(kA.m_fOffset, kB.m_fOffset);
    EXPECT_EQ(kA.m_fPhaseOrigin, kB.m_fPhaseOrigin);
    EXPECT_EQ(kA.m_fPhaseOffset, kB.m_fPhaseOffset);
    EXPECT_EQ(kA.m_fDecayRate, kB.m_fDecayRate);
    EXPECT_EQ(kA.m_uiExtra, kB.m_uiExtra);
}

} // namespace

TEST(CamOscillatorTest, StartsIdleWithItsInitialWave) {
    CamOscillator kOsc;
    EXPECT_FALSE(kOsc.IsActive());
    EXPECT_EQ(kOsc.m_fLastTime, FLT_MAX);
    // 0.025 is a quarter of the initial period of 0.1. The first start adds that quarter to its
    // start time.
    EXPECT_FLOAT_EQ(kOsc.m_fSwitchTime, 0.025f);
    EXPECT_FLOAT_EQ(kOsc.m_fPeriod, 0.1f);
    EXPECT_FLOAT_EQ(kOsc.m_fDecayRate, 0.5f);
    EXPECT_EQ(kOsc.m_fAmplitude, 0.0f);
    EXPECT_EQ(kOsc.m_fOffset, 0.0f);
    EXPECT_EQ(kOsc.m_uiExtra, 0u);
}

TEST(CamOscillatorTest, RowOfAmplitude300Period20Decay150StartsItsShake) {
    DataFolder kData;
    ASSERT_TRUE(kData.IsValid());
    // Row 0 has another id and row 2 repeats id 12 with other values, so only a search that stops
    // at the first match returns record 1.
    LoadEffectRows(kData, {{11, 1, 1, 1, 1}, {12, 300, 20, 150, 7}, {12, 900, 90, 90, 9}});
    const std::uint8_t* pucRow = FindEffectViewInfo(12);
    ASSERT_NE(pucRow, nullptr);
    EXPECT_EQ(pucRow, EffectViewInfoHolder::Instance()->GetTable().GetRecord(1)); // the first 12

    CamOscillator kOsc;
    kOsc.Start(pucRow, 2.0f);
    EXPECT_TRUE(kOsc.IsActive());
    EXPECT_FLOAT_EQ(kOsc.m_fAmplitude, 3.0f);
    EXPECT_FLOAT_EQ(kOsc.m_fPeriod, 0.2f);
    EXPECT_FLOAT_EQ(kOsc.m_fDecayRate, 1.5f);
    EXPECT_EQ(kOsc.m_fTargetAmplitude, 0.0f);
    EXPECT_EQ(kOsc.m_uiExtra, 7u);
    EXPECT_EQ(kOsc.m_fLastTime, 2.0f);
    EXPECT_EQ(kOsc.m_fPhaseOrigin, 2.0f);
    // The first switch comes a quarter of the period before this start (0.1) later.
    EXPECT_FLOAT_EQ(kOsc.m_fSwitchTime, 2.025f);
}

TEST(CamOscillatorTest, FindEffectViewInfoSkipsShortRowsAndAnswersNullWithoutAMatch) {
    EXPECT_EQ(FindEffectViewInfo(5), nullptr); // no table
    DataFolder kData;
    ASSERT_TRUE(kData.IsValid());
    // A one-byte row holds no id; its byte must not be taken for one.
    LoadEffectRows(kData, {{5, 100, 10, 10, 0}}, {std::string("\x06", 1)});
    EXPECT_NE(FindEffectViewInfo(5), nullptr);
    EXPECT_EQ(FindEffectViewInfo(6), nullptr);
    EXPECT_EQ(FindEffectViewInfo(0), nullptr);
}

TEST(CamOscillatorTest, NullOrShortRowLeavesTheOscillatorAsItWas) {
    DataFolder kData;
    ASSERT_TRUE(kData.IsValid());
    // Id 8 with amplitude and period but no decay or extra.
    const std::string kShort("\x08\x00\x2C\x01\x00\x00\x14\x00\x00\x00", 10);
    LoadEffectRows(kData, {}, {kShort});
    // The lookup needs no more than the id, so it finds this 10-byte row. Refusing it is left to
    // Start.
    const std::uint8_t* pucShort = FindEffectViewInfo(8);
    ASSERT_NE(pucShort, nullptr);

    CamOscillator kOsc;
    // The arguments are amplitude, period, decay rate, extra and start time. Starting from a
    // running shake makes even a partial overwrite visible.
    kOsc.StartWithValues(2.0f, 0.3f, 0.5f, 4, 1.0f);
    const CamOscillator kBefore = kOsc;
    kOsc.Start(nullptr, 5.0f);
    ExpectSameState(kOsc, kBefore);
    kOsc.Start(pucShort, 5.0f);
    ExpectSameState(kOsc, kBefore);
}

TEST(CamOscillatorTest, UpdateAtTheStartTimeGivesPlusAmplitudeUnchanged) {
    CamOscillator kOsc;
    kOsc.StartWithValues(3.0f, 0.2f, 1.5f, 0, 4.0f);
    kOsc.Update(4.0f);
    EXPECT_EQ(kOsc.m_fOffset, 3.0f); // the sine of 0 is not below 0
    // No time has passed since the start, so there is nothing to decay.
    EXPECT_EQ(kOsc.m_fAmplitude, 3.0f);
    EXPECT_TRUE(kOsc.IsActive());
}

TEST(CamOscillatorTest, WaveSwitchesItsPhaseAndDecaysOnlyUpToTheSwitch) {
    CamOscillator kOsc;
    kOsc.StartWithValues(3.0f, 0.2f, 1.5f, 0, 0.0f);
    ASSERT_FLOAT_EQ(kOsc.m_fSwitchTime, 0.025f);

    // Before the first switch: phase 0.05 of a turn, positive; a full step of decay.
    kOsc.Update(0.01f);
    EXPECT_FLOAT_EQ(kOsc.m_fOffset, 3.0f);
    // 3 x (1 - 1.5 x 0.01) = 2.955. The offset above is still 3.0 because it takes the amplitude
    // from before this step's decay.
    EXPECT_NEAR(kOsc.m_fAmplitude, 2.955f, 1e-5f);

    // Across the switch at 0.025: the overshoot 0.125 moves the phase origin, the decay covers
    // 0.015 s only, and the next switch lies half a period plus the overshoot later.
    kOsc.Update(0.15f);
    EXPECT_NEAR(kOsc.m_fPhaseOrigin, 0.125f, 1e-6f);
    // 0.025 + 0.1 + 0.125 = 0.25.
    EXPECT_NEAR(kOsc.m_fSwitchTime, 0.25f, 1e-6f);
    EXPECT_NEAR(kOsc.m_fOffset, 2.955f, 1e-5f);
    // 2.955 x (1 - 1.5 x 0.015) = 2.8885125; the time from the switch at 0.025 to 0.15 adds no
    // decay.
    EXPECT_NEAR(kOsc.m_fAmplitude, 2.8885125f, 1e-5f);

    // Across the switch at 0.25: phase (0.27 - 0.145) / 0.2 = 0.625 of a turn, negative.
    kOsc.Update(0.27f);
    // The overshoot is 0.27 - 0.25 = 0.02, which moves the origin from 0.125 to 0.145 and puts the
    // next switch at 0.25 + 0.1 + 0.02 = 0.37.
    EXPECT_NEAR(kOsc.m_fPhaseOrigin, 0.145f, 1e-6f);
    EXPECT_NEAR(kOsc.m_fSwitchTime, 0.37f, 1e-6f);
    EXPECT_NEAR(kOsc.m_fOffset, -2.8885125f, 1e-5f);
    EXPECT_NEAR(kOsc.m_fAmplitude, 2.8885125f * (1.0f - 1.5f * 0.1f), 1e-5f);
}

TEST(CamOscillatorTest, PhaseOffsetIsAddedAndKeptAcrossAStart) {
    CamOscillator kOsc;
    kOsc.m_fPhaseOffset = 0.15f; // three quarters of a 0.2 s turn: the negative half
    // If the start cleared the phase offset, the update at time 0 would see the sine of 0 and give
    // +1.
    kOsc.StartWithValues(1.0f, 0.2f, 0.0f, 0, 0.0f);
    EXPECT_EQ(kOsc.m_fPhaseOffset, 0.15f);
    kOsc.Update(0.0f);
    EXPECT_EQ(kOsc.m_fOffset, -1.0f);
}

TEST(CamOscillatorTest, StopsBelowOneHundredthAndNeverWithoutDecay) {
    CamOscillator kFading;
    kFading.StartWithValues(0.02f, 0.2f, 150.0f, 3, 0.0f);
    kFading.Update(0.005f); // 0.02 less 75 % of it
    // 0.02 x (1 - 150 x 0.005) = 0.005, which is below 0.01, so the shake ends and its offset
    // returns to 0. The extra survives this kind of stop, unlike a Reset.
    EXPECT_FALSE(kFading.IsActive());
    EXPECT_EQ(kFading.m_fOffset, 0.0f);
    EXPECT_EQ(kFading.m_uiExtra, 3u);

    CamOscillator kSteady;
    kSteady.StartWithValues(0.5f, 0.2f, 0.0f, 0, 0.0f);
    // 2000 steps of 0.016 s cover 32 s, or 160 periods.
    for (int i = 1; i <= 2000; i++) {
        kSteady.Update(static_cast<float>(i) * 0.016f);
    }
    EXPECT_TRUE(kSteady.IsActive());
    // A decay rate of 0 multiplies the amplitude by exactly 1, so even after all these steps it
    // can be compared without a tolerance.
    EXPECT_EQ(kSteady.m_fAmplitude, 0.5f);
    EXPECT_EQ(std::abs(kSteady.m_fOffset), 0.5f);
}

TEST(CamOscillatorTest, UpdateWhileIdleChangesNothing) {
    CamOscillator kOsc;
    kOsc.m_fOffset = 1.25f; // an owner's leftover must stay as it is
    // An amplitude above 0 does not make the oscillator active; it takes a start to do that.
    kOsc.m_fAmplitude = 2.0f;
    const CamOscillator kBefore = kOsc;
    kOsc.Update(10.0f);
    ExpectSameState(kOsc, kBefore);
}

TEST(CamOscillatorTest, ResetThroughTheBaseStopsAndClearsTheExtra) {
    CamOscillator kOsc;
    kOsc.StartWithValues(3.0f, 0.2f, 1.5f, 9, 1.0f);
    kOsc.Update(1.05f);
    // The call goes through an Oscillator reference and must still have the full effect of a
    // CamOscillator reset, the extra included.
    Oscillator& kBase = kOsc;
    kBase.Reset();
    EXPECT_FALSE(kOsc.IsActive());
    EXPECT_EQ(kOsc.m_fAmplitude, 0.0f);
    EXPECT_EQ(kOsc.m_fTargetAmplitude, 0.0f);
    EXPECT_EQ(kOsc.m_fOffset, 0.0f);
    EXPECT_EQ(kOsc.m_uiExtra, 0u);
    EXPECT_FLOAT_EQ(kOsc.m_fPeriod, 0.2f); // the period stays for the next start
}

TEST(CamOscillatorTest, RestartTakesTheSwitchFromTheRunningPeriod) {
    CamOscillator kOsc;
    kOsc.StartWithValues(3.0f, 0.2f, 1.5f, 0, 0.0f);
    kOsc.Update(0.1f);
    // The switch time must be worked out before the new period is stored; with 0.4 it would come
    // out as 1.1.
    kOsc.StartWithValues(1.0f, 0.4f, 1.0f, 0, 1.0f);
    EXPECT_FLOAT_EQ(kOsc.m_fSwitchTime, 1.05f); // 1 + 0.2 x 0.25
    EXPECT_FLOAT_EQ(kOsc.m_fPeriod, 0.4f);
    EXPECT_EQ(kOsc.m_fAmplitude, 1.0f);
}

TEST(CamOscillatorTest, GetCamOscNameNamesTheNinePresets) {
    const char* const kNames[] = {"FMyCamOsc", "FEneCamOsc", "FParCamOsc", "FAllCamOsc", "MyCamOsc",
                                  "EneCamOsc", "ParCamOsc",  "AllCamOsc",  "DmgOsc"};
    std::string kName;
    for (std::int32_t i = 0; i < 9; i++) {
        // The old text makes a call that leaves the name untouched fail.
        kName = "stale";
        GetCamOscName(i, kName);
        EXPECT_EQ(kName, kNames[i]) << i;
    }
    // Numbers on either side of 0 to 8 must empty the name, not merely leave it alone.
    for (std::int32_t iKind : {9, -1, 1000}) {
        kName = "stale";
        GetCamOscName(iKind, kName);
        EXPECT_TRUE(kName.empty()) << iKind;
    }
}
