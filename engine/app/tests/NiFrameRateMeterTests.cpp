#include "engine/app/NiFrameRateMeter.h"

#include <gtest/gtest.h>

#include "engine/app/NiAppClock.h"

namespace {

double g_dNow = 0.0;

double ManualClock() {
    return g_dNow;
}

class NiFrameRateMeterTest : public testing::Test {
protected:
    void SetUp() override {
        g_dNow = 0.0;
        m_pfnOld = NiSetAppClock(ManualClock);
    }
    void TearDown() override { NiSetAppClock(m_pfnOld); }

    // Samples
    //   Takes uiCount samples, the clock moving dStep before each.
    static void Samples(NiFrameRateMeter& kMeter, std::uint32_t uiCount, double dStep) {
        for (std::uint32_t i = 0; i < uiCount; i++) {
            g_dNow += dStep;
            kMeter.TakeSample();
        }
    }

    NiAppClockFunction m_pfnOld = nullptr;
};

} // namespace

TEST_F(NiFrameRateMeterTest, CountsFramesOverTheLastTwentySamples) {
    NiFrameRateMeter kMeter(nullptr, nullptr, nullptr, 0, 0, 1.0f / 11.0f, 200);
    g_dNow = 5.0;
    kMeter.TakeSample();
    // The first sample only starts the meter.
    EXPECT_EQ(kMeter.GetSampleCount(), 0u);
    EXPECT_EQ(kMeter.GetTotalTime(), 0.0);

    Samples(kMeter, 19, 0.01);
    EXPECT_EQ(kMeter.GetFPS(), 0u);
    Samples(kMeter, 1, 0.01);
    EXPECT_EQ(kMeter.GetFPS(), 100u);
    Samples(kMeter, 40, 0.02);
    EXPECT_EQ(kMeter.GetFPS(), 50u);
    EXPECT_EQ(kMeter.GetSampleCount(), 60u);
    EXPECT_NEAR(kMeter.GetTotalTime(), 0.2 + 0.8, 1e-9);
    EXPECT_NEAR(kMeter.GetMinInterval(), 0.01, 1e-9);
    EXPECT_NEAR(kMeter.GetMaxInterval(), 0.02, 1e-9);
    // 1 / 0.01 and 1 / 0.02 land (to within rounding of the clock sums) near 100 and 50.
    EXPECT_EQ(kMeter.GetBucket(99) + kMeter.GetBucket(100), 20u);
    EXPECT_EQ(kMeter.GetBucket(49) + kMeter.GetBucket(50), 40u);
}

TEST_F(NiFrameRateMeterTest, FrozenClockKeepsTheRateAndFillsTheTopBucket) {
    NiFrameRateMeter kMeter(nullptr, nullptr, nullptr, 0, 0, 1.0f / 11.0f, 64);
    kMeter.TakeSample();
    Samples(kMeter, 25, 0.04);
    ASSERT_EQ(kMeter.GetFPS(), 25u);
    // The ring fills with the frozen time; once all twenty readings are equal the rate stays
    // where it was instead of turning into infinity.
    Samples(kMeter, 19, 0.0);
    const std::uint32_t uiFrozenFPS = kMeter.GetFPS();
    Samples(kMeter, 11, 0.0);
    EXPECT_EQ(kMeter.GetFPS(), uiFrozenFPS);
    EXPECT_EQ(kMeter.GetBucket(63), 30u);
    EXPECT_EQ(kMeter.GetMinInterval(), 0.0);
    // A very short interval is clamped into the top bucket as well.
    Samples(kMeter, 1, 1e-9);
    EXPECT_EQ(kMeter.GetBucket(63), 31u);
    EXPECT_EQ(kMeter.GetBucket(64), 0u);
}

TEST_F(NiFrameRateMeterTest, DigitsBlankLeadingZerosOnly) {
    NiFrameRateMeter kMeter(nullptr, nullptr, nullptr, 0, 0, 1.0f / 11.0f, 0);
    kMeter.TakeSample();
    struct Case {
        double m_dStep;
        std::uint32_t m_auiCells[3];
    };
    // 19 / (19 x step) + 0.5, truncated.
    const Case akCases[] = {
        {0.01, {1, 0, 0}},
        {1.0 / 105.0, {1, 0, 5}},
        {1.0 / 7.0, {10, 10, 7}},
        {1.0 / 40.0, {10, 4, 0}},
    };
    for (const Case& kCase : akCases) {
        Samples(kMeter, 20, kCase.m_dStep);
        kMeter.UpdateDisplay(1024, 768);
        EXPECT_EQ(kMeter.GetDisplayedFPS(), kMeter.GetFPS());
        for (std::uint32_t i = 0; i < 3; i++) {
            EXPECT_EQ(kMeter.GetDigitCell(i), kCase.m_auiCells[i]) << kMeter.GetFPS() << " " << i;
        }
    }
}
