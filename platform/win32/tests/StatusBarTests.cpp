/*
 * Exercises the common-controls status bar: registering its class, placing it in the parent, and
 * its parts and texts. InitCommonControlsEx has to come before CreateBar, since the class does not
 * exist until then. After that the tests talk to the bar through SendMessageA, as an application
 * does, and compare its rectangles with the client area of the 1000 by 700 main window.
 */
#include "platform/win32/tests/Win32TestSupport.h"

namespace {

using namespace win32test;

class StatusBarTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        RegisterRecordingClass();
        m_main = CreateMain(1000, 700);
        ASSERT_NE(m_main, nullptr);
    }

    HWND CreateBar() {
        // Position and size are all zero because the bar works out its own place from the parent's
        // client area.
        return CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, m_main,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
    }

    HWND m_main = nullptr;
};

TEST_F(StatusBarTest, ClassExistsOnlyAfterInitCommonControls) {
    // Also relies on the fixture's reset: a class registered by an earlier test would make this
    // creation succeed.
    EXPECT_EQ(CreateBar(), nullptr);
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    // The first member is the structure's size, which the call checks; 4 does not match, so it is
    // refused.
    INITCOMMONCONTROLSEX wrongSize{4, ICC_BAR_CLASSES};
    EXPECT_FALSE(InitCommonControlsEx(&wrongSize));
    EXPECT_FALSE(InitCommonControlsEx(nullptr));
    ASSERT_TRUE(InitCommonControlsEx(&init));
    EXPECT_NE(CreateBar(), nullptr);
}

TEST_F(StatusBarTest, LiesAlongTheBottomAndFollowsTheParentOnWmSize) {
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    InitCommonControlsEx(&init);
    const HWND bar = CreateBar();
    ASSERT_NE(bar, nullptr);
    RECT barRect{};
    GetWindowRect(bar, &barRect);
    EXPECT_EQ(barRect.bottom - barRect.top, kStatusBarHeight);
    POINT origin{0, 0};
    ClientToScreen(m_main, &origin);
    EXPECT_EQ(barRect.left, origin.x);
    EXPECT_EQ(barRect.top, origin.y + 700 - kStatusBarHeight);
    EXPECT_EQ(barRect.right - barRect.left, 1000);

    // The application grows its window by the bar's height and forwards WM_SIZE to the bar.
    RECT mainRect{};
    GetWindowRect(m_main, &mainRect);
    // The outer size grows by 24 and by the bar's height, so the client becomes 1024 wide and one
    // bar taller. The top left corner stays put, which keeps origin valid for the last check: the
    // bar now starts at 700, the old client bottom.
    MoveWindow(m_main, mainRect.left, mainRect.top, mainRect.right - mainRect.left + 24,
               mainRect.bottom - mainRect.top + kStatusBarHeight, TRUE);
    SendMessageA(bar, WM_SIZE, SIZE_RESTORED, MAKELPARAM(1024, 720));
    RECT client{};
    GetClientRect(bar, &client);
    EXPECT_EQ(client.right, 1024);
    EXPECT_EQ(client.bottom, kStatusBarHeight);
    GetWindowRect(bar, &barRect);
    EXPECT_EQ(barRect.top, origin.y + 700);
}

TEST_F(StatusBarTest, ThreePanesAtAThousandPixelsAndTheirTexts) {
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    InitCommonControlsEx(&init);
    const HWND bar = CreateBar();
    EXPECT_EQ(SendMessageA(bar, SB_GETPARTS, 0, 0), 1) << "one part to begin with";
    RECT client{};
    GetClientRect(m_main, &client);
    int ends[3];
    for (int i = 0; i < 3; ++i) {
        // Multiplies before dividing: 1 * 1000 / 3 = 333 and 2 * 1000 / 3 = 666. The last part
        // ends at the full width, so rounding leaves no gap at the right.
        ends[i] = i < 2 ? (i + 1) * client.right / 3 : client.right;
    }
    ASSERT_EQ(SendMessageA(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(ends)), TRUE);
    int read[4] = {0, 0, 0, 0};
    // There is room for four edges but only three exist; the return value is the number of parts.
    EXPECT_EQ(SendMessageA(bar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(read)), 3);
    EXPECT_EQ(read[0], 333);
    EXPECT_EQ(read[1], 666);
    EXPECT_EQ(read[2], 1000);
    RECT part{};
    // Part 1 starts where part 0 ends, giving 333 to 666.
    ASSERT_TRUE(SendMessageA(bar, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&part)));
    EXPECT_EQ(part.left, 333);
    EXPECT_EQ(part.right, 666);

    EXPECT_TRUE(SendMessageA(bar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("fps: 60.0")));
    // The low byte picks the part and the bits above it set how it is drawn. SB_GETTEXTLENGTHA
    // below returns those bits in the high word, with the length 5 in the low word.
    EXPECT_TRUE(SendMessageA(bar, SB_SETTEXTA, 2 | 0x0100, reinterpret_cast<LPARAM>("third")));
    // Three parts have the indexes 0 to 2, so 3 is refused.
    EXPECT_FALSE(SendMessageA(bar, SB_SETTEXTA, 3, reinterpret_cast<LPARAM>("none")));
    char text[32] = {};
    const LRESULT first = SendMessageA(bar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(LOWORD(first), 9);
    EXPECT_STREQ(text, "fps: 60.0");
    const LRESULT third = SendMessageA(bar, SB_GETTEXTLENGTHA, 2, 0);
    EXPECT_EQ(LOWORD(third), 5);
    EXPECT_EQ(HIWORD(third), 0x0100);
    EXPECT_EQ(SendMessageA(bar, WM_PAINT, 0, 0), 0);

    // Fewer parts drop the texts of the others; bad counts are refused.
    EXPECT_TRUE(SendMessageA(bar, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(ends)));
    EXPECT_EQ(LOWORD(SendMessageA(bar, SB_GETTEXTLENGTHA, 2, 0)), 0);
    // None, one more than the limit of 256, and a count without an array of edges are each
    // refused.
    EXPECT_FALSE(SendMessageA(bar, SB_SETPARTS, 0, reinterpret_cast<LPARAM>(ends)));
    EXPECT_FALSE(SendMessageA(bar, SB_SETPARTS, 257, reinterpret_cast<LPARAM>(ends)));
    EXPECT_FALSE(SendMessageA(bar, SB_SETPARTS, 2, 0));
}

} // namespace
