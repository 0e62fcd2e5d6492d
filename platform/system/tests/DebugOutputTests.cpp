/*
 * Checks where OutputDebugStringA sends its text: to stderr while the switch is on, or to a sink
 * function when one is set. Both settings are shared by the whole process, so the fixture saves
 * them before a test and restores them afterwards. Tests capture stderr around the calls to see
 * what did and did not arrive there.
 */
#include "platform/system/DebugOutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts the sink and the switch back as the test found them.
class DebugOutputTest : public testing::Test {
protected:
    void SetUp() override {
        // Setting a sink returns the one before it, so this saves the old sink and starts the test
        // without one in a single call.
        m_previous = SetDebugOutputSink(nullptr);
        m_enabled = IsDebugOutputEnabled();
    }
    void TearDown() override {
        SetDebugOutputSink(m_previous);
        SetDebugOutputEnabled(m_enabled);
    }

private:
    DebugOutputSink m_previous;
    bool m_enabled = true;
};

} // namespace

TEST_F(DebugOutputTest, GoesToStderrOnlyWhileEnabled) {
    SetDebugOutputEnabled(true);
    EXPECT_TRUE(IsDebugOutputEnabled());
    testing::internal::CaptureStderr();
    OutputDebugStringA("visible\n");
    OutputDebugStringA(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "visible\n");

    SetDebugOutputEnabled(false);
    EXPECT_FALSE(IsDebugOutputEnabled());
    testing::internal::CaptureStderr();
    OutputDebugStringA("hidden\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(DebugOutputTest, SinkTakesTheTextInsteadOfStderr) {
    std::vector<std::string> texts;
    SetDebugOutputEnabled(true);
    SetDebugOutputSink([&](const char* text) { texts.push_back(text); });
    testing::internal::CaptureStderr();
    OutputDebugStringA("a");
    OutputDebugStringA(nullptr);
    OutputDebugStringA("");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Null is dropped, but an empty string is still passed on to the sink.
    EXPECT_EQ(texts, (std::vector<std::string>{"a", ""}));

    // The switch is about stderr only.
    SetDebugOutputEnabled(false);
    OutputDebugStringA("b");
    EXPECT_EQ(texts.size(), 3u);
}

TEST_F(DebugOutputTest, SetReturnsThePreviousSinkAndEmptyRestoresStderr) {
    std::string first;
    std::string second;
    // The fixture cleared the sink, so there is no previous one to return here.
    EXPECT_FALSE(SetDebugOutputSink([&](const char* text) { first += text; }));
    DebugOutputSink previous = SetDebugOutputSink([&](const char* text) { second += text; });
    ASSERT_TRUE(previous);
    // The replaced sink is returned as a working function that the caller can keep or put back.
    previous("direct");
    EXPECT_EQ(first, "direct");

    OutputDebugStringA("x");
    EXPECT_EQ(second, "x");

    SetDebugOutputEnabled(true);
    EXPECT_TRUE(SetDebugOutputSink(nullptr));
    testing::internal::CaptureStderr();
    OutputDebugStringA("back");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "back");
    EXPECT_EQ(second, "x");
}

TEST_F(DebugOutputTest, SinkMayWriteDebugOutputItself) {
    std::string seen;
    // The sink calls back into the output function: "a" makes the size 1, and two nested "+" calls
    // bring it to 3, where it stops. A non-recursive lock held while calling the sink would hang
    // here.
    SetDebugOutputSink([&](const char* text) {
        seen += text;
        if (seen.size() < 3) {
            OutputDebugStringA("+");
        }
    });
    OutputDebugStringA("a");
    EXPECT_EQ(seen, "a++");
}
