/*
 * Tests system services that keep process-wide state: the high-resolution clock, the replaceable
 * message box function, a case-blind string compare and the processor record. The clock tests swap
 * in a counter they move by hand, so elapsed time is exact and no test has to wait. Fixtures put
 * the real counter and the default message box back afterwards, because a replacement would
 * otherwise leak into later tests.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <unistd.h>

#include "engine/core/object/NiSystem.h"
#include "platform/system/PerformanceCounter.h"
#include "testkit/MessageBoxCapture.h"

namespace {

// A counter that only moves when the test moves it.
std::int64_t g_iCounter = 0;

std::int64_t TestCounter() {
    return g_iCounter;
}

class NiClockTest : public testing::Test {
protected:
    // The restart has to follow the new source: the clock takes its starting count and its
    // frequency on the first reading after a restart and keeps both.
    void Drive(std::int64_t iFrequency, std::int64_t iStart) {
        g_iCounter = iStart;
        ASSERT_TRUE(SetPerformanceCounterSource(&TestCounter, iFrequency));
        NiRestartHighResSeconds();
    }

    void TearDown() override {
        SetPerformanceCounterSource(nullptr, 0);
        // Drops the start and frequency taken from the test counter, which would make no sense
        // against the real one.
        NiRestartHighResSeconds();
    }
};

} // namespace

TEST_F(NiClockTest, CountsSecondsFromTheFirstCall) {
    Drive(1000, 123456);
    EXPECT_EQ(NiHighResSeconds(), 0.0f);
    // At 1000 ticks a second, 1500 ticks past the start are 1.5 seconds; the start value 123456
    // must cancel out.
    g_iCounter += 1500;
    EXPECT_FLOAT_EQ(NiHighResSeconds(), 1.5f);
    EXPECT_DOUBLE_EQ(NiHighResSecondsDouble(), 1.5);
    g_iCounter += 250;
    EXPECT_DOUBLE_EQ(NiHighResSecondsDouble(), 1.75);
}

TEST_F(NiClockTest, TheFrequencyIsReadOnTheFirstCallOnly) {
    Drive(1000, 0);
    EXPECT_EQ(NiHighResSecondsDouble(), 0.0);
    ASSERT_TRUE(SetPerformanceCounterSource(&TestCounter, 10));
    // With the frequency of 1000 kept from the first call this is 0.5 seconds; the new frequency
    // of 10 would give 50.
    g_iCounter = 500;
    EXPECT_DOUBLE_EQ(NiHighResSecondsDouble(), 0.5);
}

TEST_F(NiClockTest, FrameTimesAfterADayKeepTheirPrecision) {
    const std::int64_t iFrequency = 1000000000;
    Drive(iFrequency, 777);
    // Called for its effect alone: it fixes the start at 777.
    NiHighResSecondsDouble();
    const std::int64_t iDay = 86400 * iFrequency;
    const std::int64_t iFrame = iFrequency / 60;
    g_iCounter = 777 + iDay;
    const double dBefore = NiHighResSecondsDouble();
    g_iCounter += iFrame;
    const double dAfter = NiHighResSecondsDouble();
    // A float near 86400 moves in steps of about 0.008 seconds, half a frame, while a double's
    // steps are about 1.5e-11. The frame is cut to 16666666 whole ticks, which is 0.67 ns short
    // and within the tolerance.
    EXPECT_NEAR(dAfter - dBefore, 1.0 / 60.0, 1e-9);
    g_iCounter += 1;
    EXPECT_GT(NiHighResSecondsDouble(), dAfter) << "one tick still shows";
}

TEST_F(NiClockTest, TheRealClockStartsAtZeroAndNeverGoesBack) {
    NiRestartHighResSeconds();
    EXPECT_EQ(NiHighResSecondsDouble(), 0.0);
    double dLast = 0.0;
    for (int i = 0; i < 100; i++) {
        const double dNow = NiHighResSecondsDouble();
        EXPECT_GE(dNow, dLast);
        dLast = dNow;
    }
}

namespace {

struct BoxCall {
    std::string kText;
    std::string kCaption;
    void* pvExtra = nullptr;
    int iCalls = 0;
};

BoxCall g_kBoxCall;

// Returns a value other than 0, so the caller's result can be told from the 0 that the default
// function gives.
std::uint32_t RecordingBox(const char* pcText, const char* pcCaption, void* pvExtra) {
    g_kBoxCall.kText = pcText;
    g_kBoxCall.kCaption = pcCaption;
    g_kBoxCall.pvExtra = pvExtra;
    g_kBoxCall.iCalls++;
    return 6;
}

class NiMessageBoxTest : public testing::Test {
protected:
    void TearDown() override { NiSetMessageBoxFunction(&NiDefaultMessageBox); }
};

} // namespace

TEST_F(NiMessageBoxTest, TheDefaultShowsATopMostOkBoxWithoutOwnerAndAnswersZero) {
    EXPECT_EQ(NiGetMessageBoxFunction(), &NiDefaultMessageBox);
    MessageBoxCapture kCapture(1);
    EXPECT_EQ(NiMessageBox("Cannot find file", "Error"), 0u) << "whatever the box answered";
    ASSERT_EQ(kCapture.Calls().size(), 1u);
    EXPECT_EQ(kCapture.Calls()[0].Owner, nullptr);
    EXPECT_EQ(kCapture.Calls()[0].Text, "Cannot find file");
    EXPECT_EQ(kCapture.Calls()[0].Caption, "Error");
    EXPECT_EQ(kCapture.Calls()[0].Type, MB_OK | MB_TOPMOST);
}

TEST_F(NiMessageBoxTest, AReplacedFunctionGetsTheCallAndGivesTheAnswer) {
    // The record is global, so calls from an earlier run must be wiped before they are counted.
    g_kBoxCall = BoxCall();
    int iExtra = 0;
    // The setter hands back the function it replaces.
    EXPECT_EQ(NiSetMessageBoxFunction(&RecordingBox), &NiDefaultMessageBox);
    MessageBoxCapture kCapture;
    EXPECT_EQ(NiMessageBox("text", "caption", &iExtra), 6u);
    EXPECT_EQ(g_kBoxCall.iCalls, 1);
    EXPECT_EQ(g_kBoxCall.kText, "text");
    EXPECT_EQ(g_kBoxCall.kCaption, "caption");
    EXPECT_EQ(g_kBoxCall.pvExtra, &iExtra);
    EXPECT_TRUE(kCapture.Calls().empty());
}

TEST_F(NiMessageBoxTest, WithoutAFunctionNothingIsShown) {
    NiSetMessageBoxFunction(nullptr);
    EXPECT_EQ(NiGetMessageBoxFunction(), nullptr);
    MessageBoxCapture kCapture(1);
    EXPECT_EQ(NiMessageBox("text", "caption"), 0u);
    EXPECT_TRUE(kCapture.Calls().empty());
}

namespace {

// Reduces a comparison result to -1, 0 or 1, since the tests rely on its sign and not on its size.
int Sign(int i) {
    return (i > 0) - (i < 0);
}

} // namespace

TEST(NiStricmp, ComparesAsLowerCase) {
    struct Case {
        const char* pcA;
        const char* pcB;
        int iSign;
    };
    const Case akCases[] = {
        {"NiNode", "ninode", 0},
        {"abc", "ABD", -1},
        {"ABD", "abc", 1},
        {"abc", "ab", 1},
        {"", "", 0},
        {"", "a", -1},
        // Lowered, not raised: '[' (0x5B) sorts before 'a' but after 'A'.
        {"[", "A", -1},
        {"_", "a", -1},
        // Bytes past ASCII stay as they are and count as unsigned.
        {"\xC0", "a", 1},
        {"\xC0", "\xE0", -1},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::string(kCase.pcA) + " / " + kCase.pcB);
        EXPECT_EQ(Sign(NiStricmp(kCase.pcA, kCase.pcB)), kCase.iSign);
    }
}

TEST(NiStricmp, NullIsTheRuntimesErrorValue) {
    EXPECT_EQ(NiStricmp(nullptr, "a"), INT_MAX);
    EXPECT_EQ(NiStricmp("a", nullptr), INT_MAX);
    // Two nulls do not compare as equal; they give the error value as well.
    EXPECT_EQ(NiStricmp(nullptr, nullptr), INT_MAX);
}

TEST(NiProcessorRecord, HoldsTheSystemsProcessorCountWhileItExists) {
    // Starts from a known state whether or not a record exists, which needs deletion without a
    // record to be harmless.
    NiDeleteProcessorRecord();
    EXPECT_EQ(NiGetProcessorCount(), 0u);
    NiCreateProcessorRecord();
    const long lOnline = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf returns -1 on failure, and the count then falls back to 1.
    EXPECT_EQ(NiGetProcessorCount(), static_cast<std::uint32_t>(lOnline > 0 ? lOnline : 1));
    NiCreateProcessorRecord();
    EXPECT_GE(NiGetProcessorCount(), 1u);
    // One delete is enough after two creates, so creation is not counted.
    NiDeleteProcessorRecord();
    EXPECT_EQ(NiGetProcessorCount(), 0u);
    NiDeleteProcessorRecord();
}
