#include "testkit/DebugOutputCapture.h"
#include "testkit/MessageBoxCapture.h"

#include <gtest/gtest.h>

TEST(DebugOutputCapture, CollectsAndClears) {
    DebugOutputCapture capture;
    OutputDebugStringA("one ");
    OutputDebugStringA(nullptr);
    OutputDebugStringA("two\n");
    EXPECT_EQ(capture.Text(), "one two\n");
    capture.Clear();
    EXPECT_EQ(capture.Text(), "");
    OutputDebugStringA("three");
    EXPECT_EQ(capture.Text(), "three");
}

TEST(DebugOutputCapture, NestedCaptureHandsBackToTheOuterOne) {
    DebugOutputCapture outer;
    {
        DebugOutputCapture inner;
        OutputDebugStringA("inner");
        EXPECT_EQ(inner.Text(), "inner");
    }
    OutputDebugStringA("outer");
    EXPECT_EQ(outer.Text(), "outer");
}

TEST(MessageBoxCapture, RecordsCallsAndAnswers) {
    MessageBoxCapture capture(7);
    int owner = 0;
    EXPECT_EQ(MessageBoxA(&owner, "text", "caption", MB_ICONHAND), 7);
    EXPECT_EQ(MessageBoxA(nullptr, nullptr, nullptr, MB_OK), 7);
    ASSERT_EQ(capture.Calls().size(), 2u);
    EXPECT_EQ(capture.Calls()[0].Owner, &owner);
    EXPECT_EQ(capture.Calls()[0].Text, "text");
    EXPECT_EQ(capture.Calls()[0].Caption, "caption");
    EXPECT_EQ(capture.Calls()[0].Type, MB_ICONHAND);
    EXPECT_EQ(capture.Calls()[1].Text, "");
    EXPECT_EQ(capture.Calls()[1].Caption, "");
    capture.Clear();
    EXPECT_TRUE(capture.Calls().empty());
}

TEST(MessageBoxCapture, NestedCaptureHandsBackToTheOuterOne) {
    MessageBoxCapture outer(1);
    {
        MessageBoxCapture inner(2);
        EXPECT_EQ(MessageBoxA(nullptr, "a", "b", MB_OK), 2);
    }
    EXPECT_EQ(MessageBoxA(nullptr, "a", "b", MB_OK), 1);
    EXPECT_EQ(outer.Calls().size(), 1u);
}
