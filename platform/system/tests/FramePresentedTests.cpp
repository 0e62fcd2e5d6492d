/*
 * Checks that noting a presented frame runs the installed hook once per note, does nothing with a
 * null hook, and that setting a hook returns the one it replaces.
 */
#include "platform/system/FramePresented.h"

#include <gtest/gtest.h>

namespace {

int g_calls = 0;

void CountCall() {
    ++g_calls;
}

} // namespace

TEST(FramePresented, CallsTheInstalledHookAndNothingWithout) {
    const FramePresentedHook previous = SetFramePresentedHook(nullptr);
    g_calls = 0;
    NoteFramePresented();
    EXPECT_EQ(g_calls, 0);
    EXPECT_EQ(SetFramePresentedHook(&CountCall), nullptr);
    NoteFramePresented();
    NoteFramePresented();
    EXPECT_EQ(g_calls, 2);
    EXPECT_EQ(SetFramePresentedHook(previous), &CountCall);
}
