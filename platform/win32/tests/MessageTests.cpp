/*
 * Drives the window layer's message queue and window procedures through the Win32 calls an
 * application makes, and compares the answers with the recorded log. Each test starts with one
 * main window and an empty log. Posted messages wait until PeekMessageA takes them and
 * DispatchMessageA hands them to RecordingProc, while SendMessageA and window creation reach that
 * procedure directly. A test that needs an application's reaction installs a handler, which runs
 * before DefWindowProcA. Queue, log and handler are shared state, so the order of posts, peeks and
 * clears inside a test is part of what it checks.
 */
#include "platform/win32/tests/Win32TestSupport.h"

#include <cstdlib>

namespace {

using namespace win32test;

class MessageTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        RegisterRecordingClass();
        m_main = CreateMain(640, 480);
        ASSERT_NE(m_main, nullptr);
        // Creating the window has already logged messages such as WM_NCCREATE and WM_CREATE. Tests
        // that count or index log entries rely on starting from zero.
        Log().clear();
    }

    HWND m_main = nullptr;
};

TEST_F(MessageTest, PostedMessagesComeOutInOrderAndReachTheProcedure) {
    ASSERT_TRUE(PostMessageA(m_main, WM_USER + 1, 10, 20));
    ASSERT_TRUE(PostMessageA(m_main, WM_USER + 2, 30, -40));
    MSG msg{};
    // PM_NOREMOVE leaves the message at the head of the queue, so the next peek must return
    // WM_USER + 1 again.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1u);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, m_main);
    EXPECT_EQ(msg.message, WM_USER + 1u);
    EXPECT_EQ(msg.wParam, 10u);
    EXPECT_EQ(msg.lParam, 20);
    // With no accelerator table nothing is translated, and WM_USER + 1 is no key message for
    // TranslateMessage. Both calls answer zero, so the message still has to be dispatched.
    EXPECT_EQ(TranslateAcceleratorA(m_main, nullptr, &msg), 0);
    EXPECT_FALSE(TranslateMessage(&msg));
    DispatchMessageA(&msg);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2u);
    EXPECT_EQ(msg.lParam, -40);
    DispatchMessageA(&msg);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));

    // Peeking does not call the procedure; only the two dispatches do, hence exactly two entries.
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[0].Message, WM_USER + 1u);
    EXPECT_EQ(Log()[1].Message, WM_USER + 2u);
    EXPECT_EQ(Log()[1].WParam, 30u);
}

TEST_F(MessageTest, QuitComesAfterThePostedMessagesWithItsCode) {
    // The quit is requested before WM_USER is posted, yet it must come out after it: WM_QUIT is
    // held back until no posted message is left.
    PostQuitMessage(3);
    PostMessageA(m_main, WM_USER, 0, 0);
    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER);
    // Looking at the quit without removing it must leave it pending; the removing peek then
    // consumes it, and the last peek finds nothing.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageTest, CloseThroughTheDefaultProcedureDestroysAndTheDestroyHookQuits) {
    // The application's procedure: WM_DESTROY posts the quit message, the rest is default.
    CurrentHandler() = [](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message == WM_DESTROY) {
            PostQuitMessage(0);
            result = 0;
            return true;
        }
        // WM_CLOSE goes on to DefWindowProcA, which destroys the window. The WM_DESTROY that
        // follows comes back to this handler and posts the quit that ends the loop below.
        return false;
    };
    const HWND child = CreateChild(m_main, 0, 0, 640, 480);
    ASSERT_NE(child, nullptr);
    Log().clear();
    ASSERT_TRUE(PostMessageA(m_main, WM_CLOSE, 0, 0));
    MSG msg{};
    int loops = 0;
    bool quit = false;
    // PeekMessageA returns at once on an empty queue, so without the limit of ten passes a quit
    // that never came would spin here forever.
    while (!quit && loops++ < 10) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit = true;
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    EXPECT_TRUE(quit);
    EXPECT_FALSE(IsWindow(m_main));
    EXPECT_FALSE(IsWindow(child));
    // WM_CLOSE, then WM_DESTROY to the window before its child, then the last messages.
    std::vector<std::pair<HWND, UINT>> order;
    // Keeps just the three kinds under test, so other messages sent during destruction cannot
    // upset the comparison.
    for (const Received& received : Log()) {
        if (received.Message == WM_CLOSE || received.Message == WM_DESTROY ||
            received.Message == WM_NCDESTROY) {
            order.emplace_back(received.Window, received.Message);
        }
    }
    const std::vector<std::pair<HWND, UINT>> expected = {{m_main, WM_CLOSE},
                                                         {m_main, WM_DESTROY},
                                                         {child, WM_DESTROY},
                                                         {child, WM_NCDESTROY},
                                                         {m_main, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    // Lookups by handle must forget destroyed windows too, the child that went down with its
    // parent included.
    UINT width = 0;
    UINT height = 0;
    EXPECT_FALSE(FindWindowClientSize(m_main, width, height));
    EXPECT_FALSE(FindWindowClientSize(child, width, height));
    POINT origin{};
    EXPECT_FALSE(FindWindowClientOrigin(m_main, origin));
    EXPECT_FALSE(FindWindowClientOrigin(child, origin));
}

// The display closing under the program, as the X server's end reaches it: the next pump ends
// the process with Xlib's report and status 1, a waiting message or not.
TEST_F(MessageTest, ALostDisplayEndsTheProcessInTheNextPumpWithTheXReport) {
    // The statement runs in a process of its own, so ending it leaves the test program alive. If
    // the peek returned, exit(0) would give status 0 and fail the check for 1.
    EXPECT_EXIT(
        {
            PostMessageA(m_main, WM_USER, 0, 0);
            LoseDisplayForTesting();
            MSG msg{};
            PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
            std::exit(0);
        },
        testing::ExitedWithCode(1),
        "X connection to .* broken \\(explicit kill or server shutdown\\)\\.");
}

TEST_F(MessageTest, FiltersSelectByWindowAndRange) {
    const HWND child = CreateChild(m_main, 0, 0, 10, 10);
    const HWND other = CreateMain(100, 100);
    PostMessageA(other, WM_USER + 5, 0, 0);
    PostMessageA(nullptr, WM_USER + 6, 0, 0);
    PostMessageA(child, WM_USER + 7, 0, 0);
    PostMessageA(m_main, WM_USER + 8, 0, 0);
    MSG msg{};
    // The queue holds +5 for other, +6 for no window, +7 for child and +8 for m_main. The filter
    // skips the first two and takes +7, the oldest match, leaving +5, +6 and +8.
    ASSERT_TRUE(PeekMessageA(&msg, m_main, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, child) << "a window's filter takes its children's messages";
    // The handle -1 selects messages posted to no window, so +6 is taken although +5 is older.
    ASSERT_TRUE(
        PeekMessageA(&msg, reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 6u);
    EXPECT_EQ(msg.hwnd, nullptr);
    // The range +9 to +20 matches neither +5 nor +8 and must leave both queued. The next peek uses
    // equal bounds, which are inclusive, and takes +8 ahead of the older +5.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_USER + 9, WM_USER + 20, PM_REMOVE));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 8, WM_USER + 8, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, m_main);
    // Zero for both bounds means no range filter, so the remaining +5 comes out.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, other);
    EXPECT_EQ(DispatchMessageA(&msg), 0);
}

TEST_F(MessageTest, DestroyedWindowsLoseTheirMessagesAndRefusePosts) {
    const HWND other = CreateMain(100, 100);
    // wParam numbers the posts: 1 must vanish with its window, 2 must survive, and 3 must be
    // refused because its window is gone.
    PostMessageA(other, WM_USER, 1, 0);
    PostMessageA(m_main, WM_USER, 2, 0);
    ASSERT_TRUE(DestroyWindow(other));
    EXPECT_FALSE(DestroyWindow(other));
    EXPECT_FALSE(PostMessageA(other, WM_USER, 3, 0));
    EXPECT_EQ(SendMessageA(other, WM_USER, 0, 0), 0);
    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 2u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageTest, SendCallsAtOnceAndTextGoesThroughTheDefaultProcedure) {
    // Doubles wParam for WM_USER; WM_SETTEXT and the text queries fall through to DefWindowProcA,
    // which keeps the window's text.
    CurrentHandler() = [](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
        if (message == WM_USER) {
            result = static_cast<LRESULT>(wParam * 2);
            return true;
        }
        return false;
    };
    // No message is pumped here: the handler's 21 * 2 = 42 comes straight back as the call's
    // result.
    EXPECT_EQ(SendMessageA(m_main, WM_USER, 21, 0), 42);
    ASSERT_TRUE(SetWindowTextA(m_main, "Select DX9 Display Device"));
    char text[64] = {};
    EXPECT_EQ(GetWindowTextA(m_main, text, sizeof(text)), 25);
    EXPECT_STREQ(text, "Select DX9 Display Device");
    EXPECT_EQ(GetWindowTextLengthA(m_main), 25);
    // Seven bytes hold six characters and the terminator, so the 25-character title is cut to
    // "Select" and the count returned is 6.
    char small[7] = {};
    EXPECT_EQ(GetWindowTextA(m_main, small, sizeof(small)), 6);
    EXPECT_STREQ(small, "Select");
    EXPECT_EQ(Messages(m_main, WM_SETTEXT).size(), 1u);
}

TEST_F(MessageTest, DefaultSetCursorShowsTheClassCursorOverTheClient) {
    // Starts with no cursor, so the arrow seen afterwards can only come from the WM_SETCURSOR
    // handling.
    SetCursor(nullptr);
    EXPECT_EQ(GetCursor(), nullptr);
    // The low word of lParam is the hit-test code, the high word the mouse message that caused it.
    // HTCLIENT selects the class cursor, the arrow set in RegisterRecordingClass.
    EXPECT_EQ(DefWindowProcA(m_main, WM_SETCURSOR, reinterpret_cast<WPARAM>(m_main),
                             MAKELPARAM(HTCLIENT, static_cast<WORD>(WM_MOUSEMOVE))),
              TRUE);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(DefWindowProcA(m_main, WM_SETCURSOR, 0, MAKELPARAM(2, 0)), FALSE);
}

TEST_F(MessageTest, WindowCreationSendsItsMessagesInOrder) {
    Log().clear();
    const HWND window = CreateMain(320, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_NE(window, nullptr);
    std::vector<UINT> order;
    // Activating the new window may also send messages to m_main, which shares the procedure, so
    // entries are filtered by window.
    for (const Received& received : Log()) {
        if (received.Window == window) {
            order.push_back(received.Message);
        }
    }
    // Stops the test before the indexing below could read past the end.
    ASSERT_GE(order.size(), 5u);
    EXPECT_EQ(order[0], WM_NCCREATE);
    EXPECT_EQ(order[1], WM_CREATE);
    EXPECT_EQ(order[2], WM_SIZE);
    EXPECT_EQ(order[3], WM_MOVE);
    const auto sizes = Messages(window, WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    // WM_SIZE reports the client area, 320 by 200 as asked for, not the larger outer size
    // CreateMain passes to CreateWindowExA.
    EXPECT_EQ(LOWORD(sizes[0].LParam), 320);
    EXPECT_EQ(HIWORD(sizes[0].LParam), 200);
    // WS_VISIBLE makes creation show and activate the window, so it ends up with both activation
    // and focus.
    EXPECT_EQ(Messages(window, WM_ACTIVATE).size(), 1u);
    EXPECT_EQ(GetActiveWindow(), window);
    EXPECT_EQ(GetFocus(), window);
}

TEST_F(MessageTest, CreateAnswersMinusOneAndTheWindowIsNotMade) {
    CurrentHandler() = [](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message == WM_CREATE) {
            // An answer of -1 to WM_CREATE cancels the creation, so CreateWindowExA returns null.
            result = -1;
            return true;
        }
        return false;
    };
    const HWND refused = CreateMain(10, 10);
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(CreateWindowExA(0, "No Such Class", nullptr, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr);
    EXPECT_EQ(CreateWindowExA(0, kClassName, nullptr, WS_CHILD, 0, 0, 1, 1, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr)
        << "a child needs a parent";
}

} // namespace
