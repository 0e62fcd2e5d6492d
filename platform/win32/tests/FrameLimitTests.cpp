/*
 * Checks that the layer posts WM_CLOSE to the main window once a set number of frames has been
 * presented. A test sets ZORVIK_FRAMES, resets the layer, registers the class and creates its
 * windows, then lets FramesUntilClose present frames and drain the queue until the close turns up.
 * The variable belongs to the whole process, so the fixture puts back the value it found.
 */
#include <cstdlib>
#include <string>

#include "platform/system/FramePresented.h"
#include "platform/win32/tests/Win32TestSupport.h"

namespace {

using namespace win32test;

class FrameLimitTest : public LayerTest {
protected:
    void SetUp() override {
        // Read before any test changes the variable, and copied into a string because a later
        // setenv may invalidate the pointer from getenv.
        const char* saved = std::getenv("ZORVIK_FRAMES");
        m_hadValue = saved != nullptr;
        m_saved = saved != nullptr ? saved : "";
        LayerTest::SetUp();
    }
    void TearDown() override {
        if (m_hadValue) {
            setenv("ZORVIK_FRAMES", m_saved.c_str(), 1);
        } else {
            unsetenv("ZORVIK_FRAMES");
        }
        LayerTest::TearDown();
    }

    // Presents frames until the main window gets WM_CLOSE; the count, or -1 after limit.
    int FramesUntilClose(HWND main, int limit) {
        // Frames count from 1, so the result is the number presented, including the one that
        // brought the close.
        for (int frame = 1; frame <= limit; ++frame) {
            NoteFramePresented();
            MSG msg{};
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_CLOSE && msg.hwnd == main) {
                    return frame;
                }
            }
        }
        return -1;
    }

    bool m_hadValue = false;
    std::string m_saved;
};

TEST_F(FrameLimitTest, ZorvikFramesClosesTheMainWindowAfterThatManyFrames) {
    setenv("ZORVIK_FRAMES", "3", 1);
    ResetWin32ForTesting();
    RegisterRecordingClass();
    const HWND main = CreateMain(100, 100);
    const HWND second = CreateMain(50, 50);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(FramesUntilClose(main, 10), 3);
    EXPECT_EQ(FramesUntilClose(main, 10), -1) << "only once";
    EXPECT_TRUE(IsWindow(main)) << "the message was only posted";
}

TEST_F(FrameLimitTest, HeadlessWithoutTheVariableAHundredFramesAndBadValuesCountAsUnset) {
    for (const char* value : {static_cast<const char*>(nullptr), "abc", "0", "-5", "7x"}) {
        if (value == nullptr) {
            unsetenv("ZORVIK_FRAMES");
        } else {
            setenv("ZORVIK_FRAMES", value, 1);
        }
        ResetWin32ForTesting();
        RegisterRecordingClass();
        const HWND main = CreateMain(100, 100);
        // The limit of 150 lies above the expected 100, so a close that never comes gives -1 and
        // not a number that could pass.
        EXPECT_EQ(FramesUntilClose(main, 150), 100) << (value != nullptr ? value : "unset");
    }
}

TEST_F(FrameLimitTest, FramesBeforeAnyWindowAreNotCounted) {
    setenv("ZORVIK_FRAMES", "2", 1);
    ResetWin32ForTesting();
    SetFramePresentedHook(nullptr);
    NoteFramePresented();
    NoteFramePresented();
    RegisterRecordingClass();
    const HWND main = CreateMain(100, 100);
    // Had the two earlier frames counted, the loop could not answer 2.
    EXPECT_EQ(FramesUntilClose(main, 10), 2);
}

} // namespace
