/*
 * Checks a Win32 windowing layer without a display: the tests create windows, call the Win32
 * functions and compare their return values, rectangles and visibility with what Windows promises.
 * The fixture registers a class whose window procedure, RecordingProc, feeds a shared message log,
 * and Messages picks one window's messages of one kind out of it. A test that counts messages
 * clears the log first, since creating and showing windows may send the same messages. Frame sizes
 * come from GetSystemMetrics, so the expectations follow the layer's metrics and hold no fixed
 * pixel numbers for them.
 */
#include <string>

#include "platform/win32/tests/Win32TestSupport.h"

namespace {

using namespace win32test;

class WindowTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        // CreateMain and CreateChild need the class to exist, so it is registered once the base
        // set-up is done and before any test body runs.
        RegisterRecordingClass();
    }
};

// One style combination and the window rectangle it must give. Expected holds edges, not
// thicknesses: with a border of 1, a bordered popup around (0, 0, 100, 50) is (-1, -1, 101, 51).
struct FrameCase {
    DWORD Style;
    DWORD ExStyle;
    BOOL Menu;
    RECT Expected; // the adjusted (0, 0, 100, 50)
};

TEST_F(WindowTest, AdjustWindowRectAgreesWithTheSystemMetrics) {
    const int border = GetSystemMetrics(SM_CXBORDER);
    const int edge = GetSystemMetrics(SM_CXEDGE);
    const int dialogFrame = GetSystemMetrics(SM_CXDLGFRAME);
    const int sizeFrame = GetSystemMetrics(SM_CXFRAME);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    const int menu = GetSystemMetrics(SM_CYMENU);
    // Other tests in this group take SM_CXDLGFRAME as the distance from a captioned window's edge
    // to its client area, so this sum is checked before the rectangles are.
    EXPECT_EQ(dialogFrame, edge + border) << "the leave-full-screen sizing relies on it";
    EXPECT_EQ(GetSystemMetrics(SM_CYBORDER), border);
    EXPECT_EQ(GetSystemMetrics(SM_CYEDGE), edge);
    EXPECT_EQ(GetSystemMetrics(SM_CYDLGFRAME), dialogFrame);

    // Caption and menu push only the top edge up, while the frame widens all four sides. With a
    // dialog frame of 3, a caption of 19 and a menu of 19, the menu case gives (-3, -41, 103, 53).
    const FrameCase cases[] = {
        {WS_POPUP, 0, FALSE, {0, 0, 100, 50}},
        {WS_CHILD, 0, FALSE, {0, 0, 100, 50}},
        {WS_POPUP | WS_BORDER, 0, FALSE, {-border, -border, 100 + border, 50 + border}},
        {WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
         0,
         FALSE,
         {-dialogFrame, -dialogFrame - caption, 100 + dialogFrame, 50 + dialogFrame}},
        {WS_OVERLAPPEDWINDOW,
         0,
         FALSE,
         {-sizeFrame, -sizeFrame - caption, 100 + sizeFrame, 50 + sizeFrame}},
        {WS_CAPTION,
         0,
         TRUE,
         {-dialogFrame, -dialogFrame - caption - menu, 100 + dialogFrame, 50 + dialogFrame}},
        {WS_POPUP, WS_EX_CLIENTEDGE, FALSE, {-edge, -edge, 100 + edge, 50 + edge}},
    };
    for (const FrameCase& frame : cases) {
        RECT rect{0, 0, 100, 50};
        // The function takes the menu flag before the extended style, which is not the order of
        // the struct's fields. It adjusts the rectangle in place, so every case starts from a new
        // one.
        ASSERT_TRUE(AdjustWindowRectEx(&rect, frame.Style, frame.Menu, frame.ExStyle));
        EXPECT_EQ(rect.left, frame.Expected.left) << std::hex << frame.Style;
        EXPECT_EQ(rect.top, frame.Expected.top) << std::hex << frame.Style;
        EXPECT_EQ(rect.right, frame.Expected.right) << std::hex << frame.Style;
        EXPECT_EQ(rect.bottom, frame.Expected.bottom) << std::hex << frame.Style;
    }
    EXPECT_FALSE(AdjustWindowRect(nullptr, WS_CAPTION, FALSE));
}

TEST_F(WindowTest, WindowAndClientRectanglesFollowTheFrame) {
    const DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    // The size given to CreateMain is the client's. The window comes out larger by the frame,
    // which AdjustWindowRect computes independently below.
    const HWND main = CreateMain(1024, 768, style);
    ASSERT_NE(main, nullptr);
    RECT client{};
    ASSERT_TRUE(GetClientRect(main, &client));
    EXPECT_EQ(client.right, 1024);
    EXPECT_EQ(client.bottom, 768);
    RECT window{};
    ASSERT_TRUE(GetWindowRect(main, &window));
    RECT adjusted{0, 0, 1024, 768};
    AdjustWindowRect(&adjusted, style, FALSE);
    EXPECT_EQ(window.right - window.left, adjusted.right - adjusted.left);
    EXPECT_EQ(window.bottom - window.top, adjusted.bottom - adjusted.top);
    UINT width = 0;
    UINT height = 0;
    ASSERT_TRUE(FindWindowClientSize(main, width, height));
    EXPECT_EQ(width, 1024u);
    EXPECT_EQ(height, 768u);
    EXPECT_EQ(FindWindowSurface(main), nullptr) << "headless windows have no SDL window";

    // The client's screen origin lies inside the frame.
    POINT point{0, 0};
    ASSERT_TRUE(ClientToScreen(main, &point));
    // The client origin equals the bare frame thickness only because the window's own corner is at
    // screen (0, 0).
    EXPECT_EQ(point.x, GetSystemMetrics(SM_CXDLGFRAME));
    EXPECT_EQ(point.y, GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION));
    // The same point is converted back in place, so the round trip has to end at the (0, 0) it
    // began with.
    ASSERT_TRUE(ScreenToClient(main, &point));
    EXPECT_EQ(point.x, 0);
    EXPECT_EQ(point.y, 0);
    EXPECT_FALSE(GetClientRect(nullptr, &client));
    EXPECT_FALSE(ScreenToClient(main, nullptr));
}

TEST_F(WindowTest, ChildWindowsLieInTheParentsClientArea) {
    const HWND main = CreateMain(800, 600);
    const HWND child = CreateChild(main, 10, 20, 300, 200);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetParent(child), main);
    EXPECT_TRUE(IsChild(main, child));
    EXPECT_FALSE(IsChild(child, main));
    RECT rect{};
    ASSERT_TRUE(GetWindowRect(child, &rect));
    POINT origin{0, 0};
    ClientToScreen(main, &origin);
    // A child's position counts from the parent's client origin, not from its window corner. The
    // far edges follow from the size: 10 + 300 = 310 and 20 + 200 = 220.
    EXPECT_EQ(rect.left, origin.x + 10);
    EXPECT_EQ(rect.top, origin.y + 20);
    EXPECT_EQ(rect.right, origin.x + 310);
    EXPECT_EQ(rect.bottom, origin.y + 220);
    // The point lies (15, 25) inside the parent's client area; less the child's corner at (10, 20)
    // that leaves (5, 5), as this child has no frame of its own.
    POINT point{origin.x + 15, origin.y + 25};
    ScreenToClient(child, &point);
    EXPECT_EQ(point.x, 5);
    EXPECT_EQ(point.y, 5);

    Log().clear();
    ASSERT_TRUE(MoveWindow(child, 0, 0, 640, 480, FALSE));
    const auto sizes = Messages(child, WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    // WM_SIZE packs the client width into the low word of its LPARAM and the height into the high
    // word.
    EXPECT_EQ(LOWORD(sizes[0].LParam), 640);
    EXPECT_EQ(HIWORD(sizes[0].LParam), 480);
    ASSERT_TRUE(MoveWindow(child, 0, 0, 640, 480, FALSE));
    // The log is not cleared between the two moves, so a count that stays at 1 shows that the
    // second, identical move sent nothing.
    EXPECT_EQ(Messages(child, WM_SIZE).size(), 1u) << "no WM_SIZE without a change";
    UINT width = 0;
    UINT height = 0;
    ASSERT_TRUE(FindWindowClientSize(child, width, height));
    EXPECT_EQ(width, 640u);
    EXPECT_EQ(height, 480u);
    // IsWindowVisible answers for the whole chain of parents, so a child of a hidden window is not
    // visible whatever its own style says.
    EXPECT_FALSE(IsWindowVisible(child)) << "its parent is hidden";
}

TEST_F(WindowTest, WindowLongsReadAndReplace) {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    const HWND main = CreateMain(100, 100, WS_CAPTION | WS_SYSMENU);
    EXPECT_EQ(reinterpret_cast<HINSTANCE>(GetWindowLongA(main, GWL_HINSTANCE)), instance);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(main, GWL_STYLE)), WS_CAPTION | WS_SYSMENU);
    // Leaving full screen and entering it again, as the game does.
    const auto saved = static_cast<DWORD>(GetWindowLongA(main, GWL_STYLE));
    // WS_CAPTION | WS_SYSMENU is 0xC80000, so the mask clears the whole saved style and 0x80 is
    // all that remains.
    const DWORD fullScreen = (saved & ~0xC80000u) | 0x80u;
    // SetWindowLongA answers the value it replaces. The saved style is put back further down by
    // the same call.
    EXPECT_EQ(static_cast<DWORD>(SetWindowLongA(main, GWL_STYLE, fullScreen)), saved);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(main, GWL_STYLE)), fullScreen);
    RECT client{};
    GetClientRect(main, &client);
    RECT window{};
    GetWindowRect(main, &window);
    // The style change alone has to recompute the client area: without a frame it is as wide as
    // the window.
    EXPECT_EQ(client.right, window.right - window.left) << "no frame without a caption";
    SetWindowLongA(main, GWL_STYLE, static_cast<LONG_PTR>(saved));

    // The user data of a new window is 0, so the first replacement answers 0 as the previous
    // value.
    EXPECT_EQ(SetWindowLongA(main, GWL_USERDATA, 77), 0);
    EXPECT_EQ(GetWindowLongA(main, GWL_USERDATA), 77);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongA(main, GWL_WNDPROC)), &RecordingProc);
    EXPECT_EQ(GetWindowLongA(nullptr, GWL_STYLE), 0);

    // For a WS_CHILD window the menu argument carries the control's id, which is why 1002 can be
    // read back through both GWL_ID and GetDlgCtrlID.
    const HWND child =
        CreateWindowExA(0, kClassName, nullptr, WS_CHILD, 0, 0, 5, 5, main,
                        reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(1002)), instance, nullptr);
    EXPECT_EQ(GetWindowLongA(child, GWL_ID), 1002);
    EXPECT_EQ(GetDlgCtrlID(child), 1002);
    EXPECT_EQ(reinterpret_cast<HWND>(GetWindowLongA(child, GWL_HWNDPARENT)), main);

    int icon = 0;
    const ULONG_PTR before = GetClassLongA(main, GCL_HICON);
    EXPECT_EQ(before, reinterpret_cast<ULONG_PTR>(LoadIconA(nullptr, IDI_APPLICATION)));
    // Written through main and read through child: class longs belong to the class, so changing
    // one through any window changes it for the other windows of that class.
    EXPECT_EQ(SetClassLongA(main, GCL_HICON, reinterpret_cast<LONG_PTR>(&icon)), before);
    EXPECT_EQ(GetClassLongA(child, GCL_HICON), reinterpret_cast<ULONG_PTR>(&icon))
        << "the class is shared";
}

TEST_F(WindowTest, PropertiesAreKeptPerWindowByName) {
    const HWND main = CreateMain(100, 100, WS_POPUP);
    int first = 0;
    int second = 0;
    EXPECT_EQ(GetPropA(main, "this"), nullptr);
    EXPECT_TRUE(SetPropA(main, "this", &first));
    EXPECT_EQ(GetPropA(main, "THIS"), &first) << "names compare case-blind";
    // A name that differs only in case replaces the entry and does not add a second one, so the
    // single RemovePropA below leaves nothing behind.
    EXPECT_TRUE(SetPropA(main, "This", &second));
    EXPECT_EQ(GetPropA(main, "this"), &second);
    EXPECT_EQ(RemovePropA(main, "this"), &second);
    EXPECT_EQ(GetPropA(main, "this"), nullptr);
    EXPECT_EQ(RemovePropA(main, "this"), nullptr);
    EXPECT_FALSE(SetPropA(nullptr, "this", &first));
    EXPECT_FALSE(SetPropA(main, nullptr, &first));
    EXPECT_EQ(GetPropA(main, nullptr), nullptr);
    EXPECT_TRUE(SetPropA(main, "kept", &first));
    // The handle is stale after this call; the lookup that follows must find nothing, although the
    // property was never removed by hand.
    EXPECT_TRUE(DestroyWindow(main));
    EXPECT_EQ(GetPropA(main, "kept"), nullptr);
}

// The state expected after one show command on a new, hidden window. A minimised window still
// counts as visible, so Visible and Minimized can both be true.
struct ShowCase {
    const char* Name;
    int Command;
    bool Visible;
    bool Minimized;
    bool Maximized;
    bool Active;
};

TEST_F(WindowTest, EveryShowCommandSetsVisibilityStateAndActivation) {
    const ShowCase cases[] = {
        {"SW_HIDE", SW_HIDE, false, false, false, false},
        {"SW_SHOWNORMAL", SW_SHOWNORMAL, true, false, false, true},
        {"SW_SHOWMINIMIZED", SW_SHOWMINIMIZED, true, true, false, true},
        {"SW_SHOWMAXIMIZED", SW_SHOWMAXIMIZED, true, false, true, true},
        {"SW_SHOWNOACTIVATE", SW_SHOWNOACTIVATE, true, false, false, false},
        {"SW_SHOW", SW_SHOW, true, false, false, true},
        {"SW_MINIMIZE", SW_MINIMIZE, true, true, false, false},
        {"SW_SHOWMINNOACTIVE", SW_SHOWMINNOACTIVE, true, true, false, false},
        {"SW_SHOWNA", SW_SHOWNA, true, false, false, false},
        {"SW_RESTORE", SW_RESTORE, true, false, false, true},
        {"SW_SHOWDEFAULT", SW_SHOWDEFAULT, true, false, false, true},
        {"SW_FORCEMINIMIZE", SW_FORCEMINIMIZE, true, true, false, false},
    };
    for (const ShowCase& show : cases) {
        // Every case starts from a reset layer, so the active window of one case cannot affect the
        // next. The class is registered again before CreateMain needs it.
        ResetWin32ForTesting();
        RegisterRecordingClass();
        const HWND main = CreateMain(400, 300);
        ASSERT_NE(main, nullptr);
        // ShowWindow answers whether the window was visible before the call, not whether the call
        // worked, so FALSE is right for the first command whichever it is.
        EXPECT_FALSE(ShowWindow(main, show.Command)) << show.Name << ": it was hidden";
        EXPECT_EQ(IsWindowVisible(main) != FALSE, show.Visible) << show.Name;
        EXPECT_EQ(IsIconic(main) != FALSE, show.Minimized) << show.Name;
        EXPECT_EQ(IsZoomed(main) != FALSE, show.Maximized) << show.Name;
        // Activation is what tells some commands apart: SW_SHOWMINIMIZED and SW_MINIMIZE leave the
        // same visibility and state, but only the first leaves the window active.
        EXPECT_EQ(GetActiveWindow() == main, show.Active) << show.Name;
        if (show.Visible) {
            EXPECT_TRUE(ShowWindow(main, SW_SHOWNA)) << show.Name << ": now it is visible";
        }
    }
}

TEST_F(WindowTest, MaximiseMinimiseAndRestoreReportTheirSizes) {
    // Fixes the screen at 1280 by 1024, so the size of the maximised client area is known.
    SetDisplayModesForTesting({1280, 1024, 32, 60}, {});
    const DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    const HWND main = CreateMain(800, 600, style);
    ShowWindow(main, SW_SHOW);
    Log().clear();
    ShowWindow(main, SW_MAXIMIZE);
    RECT client{};
    GetClientRect(main, &client);
    EXPECT_EQ(client.right, 1280);
    // Only the caption is taken off a maximised window, not the frame: with a caption of 19 the
    // client height is 1024 - 19 = 1005.
    EXPECT_EQ(client.bottom, 1024 - GetSystemMetrics(SM_CYCAPTION));
    ShowWindow(main, SW_MINIMIZE);
    GetClientRect(main, &client);
    EXPECT_EQ(client.right, 0);
    // A single restore leads from the minimised state straight to the 800 by 600 client area the
    // window had before it was maximised.
    ShowWindow(main, SW_RESTORE);
    GetClientRect(main, &client);
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
    const auto sizes = Messages(main, WM_SIZE);
    // The log was cleared after the first SW_SHOW, so it holds one WM_SIZE for each of the three
    // state changes, in order.
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_EQ(sizes[0].WParam, SIZE_MAXIMIZED);
    EXPECT_EQ(sizes[1].WParam, SIZE_MINIMIZED);
    EXPECT_EQ(sizes[2].WParam, SIZE_RESTORED);
    EXPECT_EQ(LOWORD(sizes[2].LParam), 800);
    EXPECT_EQ(HIWORD(sizes[2].LParam), 600);
}

TEST_F(WindowTest, AMinimisedWindowHasAnEmptyWindowRectangle) {
    const HWND main = CreateMain(640, 480, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    ShowWindow(main, SW_SHOW);
    RECT normal{};
    ASSERT_TRUE(GetWindowRect(main, &normal));
    // Makes sure the normal rectangle is not empty itself, or the checks for an empty one would
    // prove nothing.
    ASSERT_GT(normal.right, normal.left);
    const HWND child = CreateChild(main, 10, 20, 30, 40);
    for (const int command : {SW_MINIMIZE, SW_SHOWMINIMIZED}) {
        ShowWindow(main, command);
        RECT minimised{};
        ASSERT_TRUE(GetWindowRect(main, &minimised));
        EXPECT_EQ(minimised.left, normal.left) << command;
        EXPECT_EQ(minimised.top, normal.top) << command;
        // The rectangle shrinks to no width and no height at the old top left corner; the position
        // stays.
        EXPECT_EQ(minimised.right, minimised.left) << command << ": nothing of it shows";
        EXPECT_EQ(minimised.bottom, minimised.top) << command;
        // Restoring inside the loop gives the second command the same starting state and checks
        // that the full rectangle was kept meanwhile.
        ShowWindow(main, SW_RESTORE);
        RECT restored{};
        ASSERT_TRUE(GetWindowRect(main, &restored));
        EXPECT_EQ(restored.left, normal.left);
        EXPECT_EQ(restored.top, normal.top);
        EXPECT_EQ(restored.right, normal.right);
        EXPECT_EQ(restored.bottom, normal.bottom);
    }
    RECT childRect{};
    ASSERT_TRUE(GetWindowRect(child, &childRect));
    EXPECT_EQ(childRect.right - childRect.left, 30) << "a child keeps its own rectangle";
}

TEST_F(WindowTest, SetWindowPosMovesSizesShowsAndHides) {
    const HWND main = CreateMain(200, 100, WS_POPUP);
    Log().clear();
    // SWP_NOSIZE makes the call ignore the two zero sizes, so the width stays 200 and the right
    // edge becomes 50 + 200 = 250. WM_MOVE is sent, but no WM_SIZE.
    ASSERT_TRUE(SetWindowPos(main, nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    RECT rect{};
    GetWindowRect(main, &rect);
    EXPECT_EQ(rect.left, 50);
    EXPECT_EQ(rect.top, 60);
    EXPECT_EQ(rect.right, 250);
    EXPECT_EQ(Messages(main, WM_MOVE).size(), 1u);
    EXPECT_TRUE(Messages(main, WM_SIZE).empty());
    // Here SWP_NOMOVE makes the zero position ignored: left stays 50 and right becomes 50 + 1024 =
    // 1074. Showing the window also activates it, as SWP_NOACTIVATE is not given.
    ASSERT_TRUE(SetWindowPos(main, nullptr, 0, 0, 1024, 768, SWP_NOMOVE | SWP_SHOWWINDOW));
    GetWindowRect(main, &rect);
    EXPECT_EQ(rect.left, 50);
    EXPECT_EQ(rect.right, 1074);
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_EQ(GetActiveWindow(), main);
    ASSERT_TRUE(SetWindowPos(main, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW));
    EXPECT_FALSE(IsWindowVisible(main));
    EXPECT_FALSE(SetWindowPos(nullptr, nullptr, 0, 0, 0, 0, 0));
}

// The client origin recorded for the Direct3D layer is ClientToScreen's (0, 0), through
// creation, moves of the window and of its parent, and frame changes.
TEST_F(WindowTest, TheRecordedClientOriginFollowsTheWindow) {
    // Compares the recorded origin with a newly computed one. A failed ASSERT inside the lambda
    // leaves only the lambda, so the test goes on with its next step.
    const auto expectRecorded = [](HWND hWnd, const char* when) {
        POINT screen{0, 0};
        ASSERT_TRUE(ClientToScreen(hWnd, &screen)) << when;
        // Starts at a value other than (0, 0), so a call that succeeds without writing the point
        // cannot pass for a window at the screen's corner.
        POINT recorded{-1, -1};
        ASSERT_TRUE(FindWindowClientOrigin(hWnd, recorded)) << when;
        EXPECT_EQ(recorded.x, screen.x) << when;
        EXPECT_EQ(recorded.y, screen.y) << when;
    };
    const HWND main = CreateMain(200, 100);
    const HWND child = CreateChild(main, 10, 20, 50, 40);
    ASSERT_NE(child, nullptr);
    expectRecorded(main, "created");
    expectRecorded(child, "child created");

    ASSERT_TRUE(SetWindowPos(main, nullptr, 100, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    expectRecorded(main, "moved");
    // Only the parent was moved, yet the child's recorded origin has to change with it.
    expectRecorded(child, "parent moved");
    POINT origin{};
    ASSERT_TRUE(FindWindowClientOrigin(main, origin));
    EXPECT_EQ(origin.x, 100 + GetSystemMetrics(SM_CXDLGFRAME));
    ASSERT_TRUE(FindWindowClientOrigin(child, origin));
    // The parent's 100 and the child's 10 add up to 110, and the parent's frame comes on top.
    EXPECT_EQ(origin.x, 110 + GetSystemMetrics(SM_CXDLGFRAME));

    // Screen coordinates are signed, so a window partly off the left or top edge must keep its
    // negative origin.
    ASSERT_TRUE(MoveWindow(main, -30, -10, 300, 200, FALSE));
    expectRecorded(main, "moved off the screen and resized");
    ASSERT_TRUE(FindWindowClientOrigin(main, origin));
    EXPECT_LT(origin.x, 0);
    ASSERT_TRUE(MoveWindow(child, 5, 6, 50, 40, FALSE));
    expectRecorded(child, "child moved");

    SetWindowLongA(main, GWL_STYLE, static_cast<LONG_PTR>(WS_POPUP));
    expectRecorded(main, "frame dropped");
    expectRecorded(child, "parent's frame dropped");
    ASSERT_TRUE(FindWindowClientOrigin(main, origin));
    // Without a frame the client area starts at the window's corner, which is the (-30, -10) given
    // to MoveWindow above.
    EXPECT_EQ(origin.x, -30);
    EXPECT_EQ(origin.y, -10);

    ASSERT_TRUE(DestroyWindow(main));
    EXPECT_FALSE(FindWindowClientOrigin(main, origin));
    // Destroying the parent destroys the child too, so neither may leave a recorded origin behind.
    EXPECT_FALSE(FindWindowClientOrigin(child, origin));
}

TEST_F(WindowTest, FocusAndActivationMoveBetweenWindows) {
    const HWND first = CreateMain(100, 100, WS_POPUP | WS_VISIBLE);
    const HWND child = CreateChild(first, 0, 0, 10, 10);
    const HWND second = CreateMain(100, 100, WS_POPUP | WS_VISIBLE);
    // Both windows are created visible, and the one created last holds the activation.
    EXPECT_EQ(GetActiveWindow(), second);
    Log().clear();
    // SetFocus answers the window that had the focus before. Focusing a child activates its
    // top-level window, so second is deactivated and first activated, with one WM_ACTIVATE each.
    EXPECT_EQ(SetFocus(child), second);
    EXPECT_EQ(GetFocus(), child);
    EXPECT_EQ(GetActiveWindow(), first);
    const auto secondActivations = Messages(second, WM_ACTIVATE);
    ASSERT_EQ(secondActivations.size(), 1u);
    EXPECT_EQ(LOWORD(secondActivations[0].WParam), WA_INACTIVE);
    const auto firstActivations = Messages(first, WM_ACTIVATE);
    ASSERT_EQ(firstActivations.size(), 1u);
    EXPECT_EQ(LOWORD(firstActivations[0].WParam), WA_ACTIVE);
    EXPECT_EQ(Messages(child, WM_SETFOCUS).size(), 1u);
    EXPECT_TRUE(SetForegroundWindow(second));
    EXPECT_EQ(GetForegroundWindow(), second);
    EXPECT_EQ(GetFocus(), second);
    // The log still runs from before SetFocus, so this is the only time the child lost the focus.
    EXPECT_EQ(Messages(child, WM_KILLFOCUS).size(), 1u);
    DestroyWindow(second);
    // Destroying the active window, which has no owner, does not hand the activation to first,
    // although first is still visible.
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(SetFocus(second), nullptr);
}

TEST_F(WindowTest, ClassesRegisterOnceAndUnregisterWhenUnused) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &RecordingProc;
    windowClass.lpszClassName = "VODURORU APPLICATION";
    // RegisterClassA answers 0 on failure; here the name differs only in case from the class the
    // fixture registered. A class without a name is refused as well.
    EXPECT_EQ(RegisterClassA(&windowClass), 0) << "names compare without case";
    windowClass.lpszClassName = nullptr;
    EXPECT_EQ(RegisterClassA(&windowClass), 0);
    WNDCLASSA info{};
    ASSERT_TRUE(GetClassInfoA(nullptr, "voduroru application", &info));
    EXPECT_EQ(info.lpfnWndProc, &RecordingProc);
    EXPECT_EQ(info.style, CS_HREDRAW | CS_VREDRAW);
    const HWND main = CreateMain(10, 10);
    // The class stays registered when this fails, so the same call succeeds once the last window
    // is gone.
    EXPECT_FALSE(UnregisterClassA(kClassName, nullptr)) << "a window of it still exists";
    DestroyWindow(main);
    EXPECT_TRUE(UnregisterClassA(kClassName, nullptr));
    EXPECT_FALSE(GetClassInfoA(nullptr, kClassName, &info));
    EXPECT_FALSE(UnregisterClassA("BUTTON", nullptr));
}

TEST_F(WindowTest, ResourcesAnswerStableHandles) {
    EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), LoadCursorA(nullptr, IDC_IBEAM));
    // Without an instance only the predefined cursors are found, so an ordinary id gives null. The
    // icon loaded below with the program's own instance does get a handle, distinct from the
    // predefined icon's.
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(5)), nullptr);
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    EXPECT_NE(instance, nullptr);
    EXPECT_EQ(GetModuleHandleA("other.dll"), nullptr);
    EXPECT_NE(LoadIconA(instance, MAKEINTRESOURCEA(5)), nullptr);
    EXPECT_NE(LoadIconA(instance, MAKEINTRESOURCEA(5)), LoadIconA(nullptr, IDI_APPLICATION));
    EXPECT_NE(GetStockObject(WHITE_BRUSH), nullptr);
    EXPECT_EQ(GetStockObject(99), nullptr);
}

} // namespace

namespace {

using namespace win32test;

TEST_F(WindowTest, DestroyingAnOwnerTakesItsOwnedWindowsAlong) {
    const HWND main = CreateMain(100, 100);
    // A WS_POPUP window takes the window passed as its parent for its owner. GetParent still
    // answers it, but IsChild does not count the popup as a child.
    const HWND owned = CreateWindowExA(0, kClassName, "owned", WS_POPUP, 0, 0, 10, 10, main,
                                       nullptr, nullptr, nullptr);
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(GetParent(owned), main) << "the owner";
    EXPECT_FALSE(IsChild(main, owned));
    Log().clear();
    ASSERT_TRUE(DestroyWindow(main));
    EXPECT_FALSE(IsWindow(owned));
    ASSERT_FALSE(Log().empty());
    // The log was cleared right before the destruction, so its first entry shows which window was
    // torn down first.
    EXPECT_EQ(Log().front().Window, owned) << "owned windows go first";
}

TEST_F(WindowTest, AnActiveOwnedWindowThatGoesGivesTheActivationBackToAShownEnabledOwner) {
    struct OwnerCase {
        const char* Name;
        bool Shown;
        bool Enabled;
        bool TakesIt;
    };
    // Each refused case breaks exactly one of the two conditions, so a failure tells which one the
    // layer missed.
    const OwnerCase cases[] = {
        {"shown and enabled", true, true, true},
        {"hidden", false, true, false},
        {"disabled", true, false, false},
    };
    for (const OwnerCase& owner : cases) {
        SCOPED_TRACE(owner.Name);
        const HWND main = CreateMain(100, 100, WS_POPUP);
        if (owner.Shown) {
            ShowWindow(main, SW_SHOW);
        }
        if (!owner.Enabled) {
            EnableWindow(main, FALSE);
        }
        const HWND popup = CreateWindowExA(0, kClassName, "popup", WS_POPUP | WS_VISIBLE, 0, 0, 10,
                                           10, main, nullptr, nullptr, nullptr);
        ASSERT_NE(popup, nullptr);
        ShowWindow(popup, SW_SHOW);
        // The popup must hold both activation and focus before it is destroyed, or there would be
        // nothing to give back.
        ASSERT_EQ(GetActiveWindow(), popup);
        ASSERT_EQ(GetFocus(), popup);
        Log().clear();
        ASSERT_TRUE(DestroyWindow(popup));
        EXPECT_EQ(GetActiveWindow(), owner.TakesIt ? main : nullptr);
        EXPECT_EQ(GetFocus(), owner.TakesIt ? main : nullptr);
        const auto activations = Messages(main, WM_ACTIVATE);
        // An owner that cannot take the activation must not even be told of it, so no WM_ACTIVATE
        // is allowed in those cases.
        ASSERT_EQ(activations.size(), owner.TakesIt ? 1u : 0u);
        if (owner.TakesIt) {
            EXPECT_EQ(LOWORD(activations[0].WParam), WA_ACTIVE);
            EXPECT_EQ(Messages(main, WM_SETFOCUS).size(), 1u);
        }
        // Removes the owner, so that a shown one is not still active when the next case begins.
        DestroyWindow(main);
    }
}

TEST_F(WindowTest, UpdateWindowPaintsOnlyAVisibleWindow) {
    const HWND main = CreateMain(100, 100);
    Log().clear();
    // The call succeeds even when there is nothing to paint; of the calls here only the null
    // handle makes it fail.
    EXPECT_TRUE(UpdateWindow(main));
    EXPECT_TRUE(Messages(main, WM_PAINT).empty());
    ShowWindow(main, SW_SHOWNORMAL);
    EXPECT_TRUE(UpdateWindow(main));
    // The log also covers the ShowWindow call, so showing and updating together paint exactly
    // once.
    EXPECT_EQ(Messages(main, WM_PAINT).size(), 1u);
    EXPECT_FALSE(UpdateWindow(nullptr));
}

TEST_F(WindowTest, MessageBoxesGoToStandardErrorHeadless) {
    // Capturing must start before the call, as the text is written while MessageBoxA runs; without
    // a display it returns 0 and waits for no one.
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "Text Data2 Initialize Fail!", "Application Initialize Error!",
                          MB_ICONHAND),
              0);
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("Text Data2 Initialize Fail!"), std::string::npos);
    EXPECT_FALSE(IsDisplayAvailable());
}

} // namespace
