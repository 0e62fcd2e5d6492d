/*
 * Checks who answers a MessageBoxA call. An installed hook comes first, then the display, and when
 * neither gives an answer the text and caption go to stderr and the result is 0. Hook and display
 * are process-wide settings whose setters return the previous value, which the tests use to put
 * things back. Output on stderr is captured only around the calls that are expected to reach the
 * default.
 */
#include "platform/system/MessageBox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs each test without a hook and puts the earlier hook back afterwards, so a test may install
// hooks and leave them in place.
class MessageBoxTest : public testing::Test {
protected:
    void SetUp() override { m_previous = SetMessageBoxHook(nullptr); }
    void TearDown() override { SetMessageBoxHook(m_previous); }

private:
    MessageBoxHook m_previous;
};

} // namespace

TEST_F(MessageBoxTest, ConstantsKeepThePlatformValues) {
    EXPECT_EQ(MB_OK, 0u);
    EXPECT_EQ(MB_ICONHAND, 16u);
    EXPECT_EQ(MB_TOPMOST, 0x00040000u);
}

TEST_F(MessageBoxTest, DefaultWritesTextAndCaptionAndAnswersZero) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(
        MessageBoxA(nullptr, "Cannot find file", "Application Initialize Error!", MB_ICONHAND), 0);
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("Cannot find file"), std::string::npos);
    EXPECT_NE(written.find("Application Initialize Error!"), std::string::npos);
}

TEST_F(MessageBoxTest, DefaultToleratesNullTexts) {
    // Null texts must not stop the other text from being written, so the two half-empty calls are
    // checked by what they leave on stderr.
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, nullptr, nullptr, MB_OK), 0);
    EXPECT_EQ(MessageBoxA(nullptr, "only text", nullptr, MB_OK), 0);
    EXPECT_EQ(MessageBoxA(nullptr, nullptr, "only caption", MB_OK), 0);
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("only text"), std::string::npos);
    EXPECT_NE(written.find("only caption"), std::string::npos);
}

TEST_F(MessageBoxTest, HookReceivesEveryArgumentAndItsAnswerIsReturned) {
    int window = 0;
    HWND seenOwner = nullptr;
    std::string seenText;
    std::string seenCaption;
    // Starts at a value that differs from the type passed below, so a hook that never ran would
    // show.
    UINT seenType = 99;
    // The setter returns the previous hook, which is empty here because SetUp has removed it. The
    // lambda holds references to locals and must not be called once this test has ended.
    EXPECT_FALSE(SetMessageBoxHook([&](HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
        seenOwner = owner;
        seenText = text;
        seenCaption = caption;
        seenType = type;
        return 6;
    }));
    EXPECT_EQ(MessageBoxA(&window, "t", "c", MB_ICONHAND), 6);
    EXPECT_EQ(seenOwner, &window);
    EXPECT_EQ(seenText, "t");
    EXPECT_EQ(seenCaption, "c");
    EXPECT_EQ(seenType, MB_ICONHAND);
}

TEST_F(MessageBoxTest, SetReturnsThePreviousHookAndEmptyRestoresTheDefault) {
    SetMessageBoxHook([](HWND, LPCSTR, LPCSTR, UINT) { return 1; });
    MessageBoxHook previous = SetMessageBoxHook([](HWND, LPCSTR, LPCSTR, UINT) { return 2; });
    ASSERT_TRUE(previous);
    // The returned hook is still callable by itself, although MessageBoxA now goes to the second
    // one.
    EXPECT_EQ(previous(nullptr, "", "", MB_OK), 1);
    EXPECT_EQ(MessageBoxA(nullptr, "", "", MB_OK), 2);

    EXPECT_TRUE(SetMessageBoxHook(nullptr));
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "default again", "", MB_OK), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("default again"), std::string::npos);
}

namespace {

// Gives a different answer for each kind of box, which shows that the type reaches the display.
// The mask is needed because the type also carries icon and placement flags.
int ShowOnScreen(HWND, LPCSTR, LPCSTR, UINT type) {
    return (type & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
}

// A display that answers 0 counts as one that could not show the box, and the call then falls
// through to stderr.
int CannotShow(HWND, LPCSTR, LPCSTR, UINT) {
    return 0;
}

} // namespace

TEST_F(MessageBoxTest, TheDisplayAnswersWhenNoHookIsSetAndTheDefaultFollowsItsFailure) {
    const MessageBoxDisplay previous = SetMessageBoxDisplay(&ShowOnScreen);
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_OK), IDOK);
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_YESNO), IDNO);
    SetMessageBoxHook([](HWND, LPCSTR, LPCSTR, UINT) { return 42; });
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_OK), 42) << "the hook comes first";
    // With the hook gone the display is in charge again, so the failing one set next is really
    // asked.
    SetMessageBoxHook(nullptr);
    EXPECT_EQ(SetMessageBoxDisplay(&CannotShow), &ShowOnScreen);
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "shown on stderr", "caption", MB_OK), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("shown on stderr"), std::string::npos);
    // The fixture restores only the hook, so the display has to be put back here.
    SetMessageBoxDisplay(previous);
}
