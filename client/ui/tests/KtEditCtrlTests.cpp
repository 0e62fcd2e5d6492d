// The edit box: its window class and hidden window, the key filter of HandleMessage, the
// messages to the owner and their order against the edit window's insertion, commits, the
// width check, focus and destruction, with keys driven through the window layer's queue.

#include "client/ui/KtEditCtrl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/ui/tests/EditCtrlTestSupport.h"

namespace {

using edittest::EditCtrlTest;
using edittest::MainLog;
using testwindows::Calls;

// This is a virtual key code. The same number sent with WM_CHAR is a character, the one
// Ctrl+Backspace produces, and the filter table tests the two separately.
constexpr int kVkF16 = 0x7F;

// The owner's edit messages: (name, a, b) in order.
struct OwnerCall {
    // For both messages m_b is the address of the control. m_a is 0 for OnEditChanged and the flag
    // value of the key (1, 2 or 4) for OnEditKey. The defaulted comparison lets whole lists be
    // compared in one check.
    std::string m_kWhat;
    std::uintptr_t m_a;
    std::uintptr_t m_b;
    bool operator==(const OwnerCall&) const = default;
};

// The call log is shared by the recording windows, so it is narrowed to this owner and to the two
// edit messages. The order of arrival is kept.
std::vector<OwnerCall> OwnerCalls(const KtWin* pkOwner) {
    std::vector<OwnerCall> kCalls;
    for (const testwindows::Call& kCall : Calls()) {
        if (kCall.m_pkWin == pkOwner &&
            (kCall.m_kWhat == "OnEditChanged" || kCall.m_kWhat == "OnEditKey")) {
            kCalls.push_back({kCall.m_kWhat, kCall.m_a, kCall.m_b});
        }
    }
    return kCalls;
}

std::uintptr_t Src(const KtEditCtrl* pkCtrl) {
    return reinterpret_cast<std::uintptr_t>(pkCtrl);
}

TEST_F(EditCtrlTest, TheClassIsTheStockEditUnderItsOwnProcedureWithoutCursor) {
    ASSERT_TRUE(KtEditCtrl::RegisterEditClass());
    WNDCLASSA kClass{};
    ASSERT_TRUE(GetClassInfoA(nullptr, "KtEditWin", &kClass));
    EXPECT_EQ(kClass.lpfnWndProc, &KtEditCtrl::EditWndProc);
    EXPECT_EQ(kClass.hCursor, nullptr);
    EXPECT_EQ(kClass.hbrBackground, nullptr);
    // Registering again must succeed as well, so a caller need not know whether the class is
    // already there.
    EXPECT_TRUE(KtEditCtrl::RegisterEditClass());
    EXPECT_EQ(KtEditCtrlMap::GetInstance().GetBucketCount(), 37u);
}

TEST_F(EditCtrlTest, TheWindowLiesFarAboveItsRectangle) {
    struct Case {
        const char* pcName;
        bool bRect;
        RECT kRect;
        RECT kExpected;
    };
    // The window is placed 2780 pixels above the rectangle asked for, with its x values and size
    // unchanged: top 20 becomes -2760 and bottom 50 becomes -2730. Without a rectangle it is 1600
    // x 60 at the same height.
    const Case akCases[] = {
        {"no rectangle", false, {}, {0, -2780, 1600, -2720}},
        {"rectangle", true, {10, 20, 110, 50}, {10, -2760, 110, -2730}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        // The arguments of Make are the extra window style, the key flags, the maximum length, the
        // clear-after-commit flag and the rectangle.
        KtEditCtrl* pkCtrl = Make(0, 0, 16, false, kCase.bRect ? &kCase.kRect : nullptr);
        ASSERT_NE(pkCtrl, nullptr);
        HWND hWnd = pkCtrl->GetWindow();
        RECT kRect{};
        ASSERT_TRUE(GetWindowRect(hWnd, &kRect));
        EXPECT_EQ(kRect.left, kCase.kExpected.left);
        EXPECT_EQ(kRect.top, kCase.kExpected.top);
        EXPECT_EQ(kRect.right, kCase.kExpected.right);
        EXPECT_EQ(kRect.bottom, kCase.kExpected.bottom);
        EXPECT_EQ(GetParent(hWnd), m_hMain);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hWnd, GWL_EXSTYLE)) & WS_EX_TRANSPARENT,
                  WS_EX_TRANSPARENT);
        EXPECT_EQ(SendMessageA(hWnd, EM_GETLIMITTEXT, 0, 0), 16);
        // The map leads from the window handle back to its control, so the entry has to exist as
        // soon as creation has succeeded.
        KtEditCtrl* pkFound = nullptr;
        EXPECT_TRUE(KtEditCtrlMap::GetInstance().GetAt(hWnd, pkFound));
        EXPECT_EQ(pkFound, pkCtrl);
    }
}

TEST_F(EditCtrlTest, CreationFailsWithoutAParentWindow) {
    EXPECT_EQ(KtEditCtrl::CreateEditCtrl(GetModuleHandleA(nullptr), nullptr, WS_CHILD, 0, 16, false,
                                         nullptr, nullptr),
              nullptr);
}

TEST_F(EditCtrlTest, DestructionTakesTheWindowAwayWithItsMapEntry) {
    // The control is held here by a single smart pointer, so that setting it to null below
    // destroys it at once.
    KtEditCtrlPtr spCtrl = KtEditCtrl::CreateEditCtrl(GetModuleHandleA(nullptr), m_hMain, WS_CHILD,
                                                      0, 16, false, nullptr, nullptr);
    ASSERT_TRUE(spCtrl);
    HWND hWnd = spCtrl->GetWindow();
    // The count is compared with its earlier value, not with zero, so other controls that are
    // still in the map do not matter.
    const std::uint32_t uiCount = KtEditCtrlMap::GetInstance().GetCount();
    spCtrl = nullptr;
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(KtEditCtrlMap::GetInstance().GetCount(), uiCount - 1);
    KtEditCtrl* pkFound = nullptr;
    EXPECT_FALSE(KtEditCtrlMap::GetInstance().GetAt(hWnd, pkFound));
}

// HandleMessage answers true when a message is swallowed, meaning that it is not passed on to the
// stock edit procedure. It is called directly here, so the table judges the filter alone and no
// text changes.
TEST_F(EditCtrlTest, TheFilterSwallowsAndReportsByMessage) {
    enum Posted { NONE, CHANGED, KEY1, KEY2, KEY4 };
    struct Case {
        const char* pcName;
        UINT uiMsg;
        WPARAM wParam;
        bool bShift;
        std::uint32_t uiFlags;
        bool bBlockPaste;
        bool bSwallowed;
        Posted ePosted;
    };
    // All three keys are reported (1 | 2 | 4 = 7). Using this set on key-down rows shows that
    // reports are tied to the key coming up, not to its going down.
    const std::uint32_t uiAll =
        KtEditCtrl::KEY_ENTER | KtEditCtrl::KEY_TAB | KtEditCtrl::KEY_ESCAPE;
    // Tab and Escape are swallowed on key up when reported, whereas Enter is reported and still
    // passed on; its line break is stopped at WM_CHAR instead. Shift with a caret key is
    // swallowed, since the stock control would start a selection. Ordinary keys, Backspace, Delete
    // and Enter tell the owner of a change when they go down.
    const Case akCases[] = {
        {"Tab down", WM_KEYDOWN, VK_TAB, false, uiAll, false, false, NONE},
        {"Escape down", WM_KEYDOWN, VK_ESCAPE, false, uiAll, false, false, NONE},
        {"Left down", WM_KEYDOWN, VK_LEFT, false, 0, false, false, NONE},
        {"Shift Left down", WM_KEYDOWN, VK_LEFT, true, 0, false, true, NONE},
        {"Shift Right down", WM_KEYDOWN, VK_RIGHT, true, 0, false, true, NONE},
        {"Shift Up down", WM_KEYDOWN, VK_UP, true, 0, false, true, NONE},
        {"Shift Down down", WM_KEYDOWN, VK_DOWN, true, 0, false, true, NONE},
        {"Shift Home down", WM_KEYDOWN, VK_HOME, true, 0, false, true, NONE},
        {"Shift End down", WM_KEYDOWN, VK_END, true, 0, false, true, NONE},
        {"F16 down", WM_KEYDOWN, kVkF16, false, 0, false, true, NONE},
        {"letter down", WM_KEYDOWN, 'A', false, 0, false, false, CHANGED},
        {"Shift letter down", WM_KEYDOWN, 'A', true, 0, false, false, CHANGED},
        {"Backspace down", WM_KEYDOWN, VK_BACK, false, 0, false, false, CHANGED},
        {"Delete down", WM_KEYDOWN, VK_DELETE, false, 0, false, false, CHANGED},
        {"Enter down", WM_KEYDOWN, VK_RETURN, false, uiAll, false, false, CHANGED},
        {"Tab up reported", WM_KEYUP, VK_TAB, false, KtEditCtrl::KEY_TAB, false, true, KEY2},
        {"Tab up not reported", WM_KEYUP, VK_TAB, false, 0, false, false, NONE},
        {"Escape up reported", WM_KEYUP, VK_ESCAPE, false, KtEditCtrl::KEY_ESCAPE, false, true,
         KEY4},
        {"Escape up not reported", WM_KEYUP, VK_ESCAPE, false, 0, false, false, NONE},
        {"Enter up reported", WM_KEYUP, VK_RETURN, false, KtEditCtrl::KEY_ENTER, false, false,
         KEY1},
        {"Enter up not reported", WM_KEYUP, VK_RETURN, false, 0, false, false, NONE},
        {"Print Screen up", WM_KEYUP, VK_SNAPSHOT, false, 0, false, true, NONE},
        {"letter up", WM_KEYUP, 'A', false, uiAll, false, false, NONE},
        {"Tab character", WM_CHAR, '\t', false, 0, false, true, NONE},
        {"CR with the Enter flag", WM_CHAR, '\r', false, KtEditCtrl::KEY_ENTER, false, true, NONE},
        {"CR without it", WM_CHAR, '\r', false, 0, false, false, NONE},
        {"Ctrl+Backspace character", WM_CHAR, 0x7F, false, 0, false, true, NONE},
        {"letter character", WM_CHAR, 'a', false, uiAll, false, false, NONE},
        {"set cursor", WM_SETCURSOR, 0, false, 0, false, true, NONE},
        {"Alt", WM_SYSKEYDOWN, VK_MENU, false, 0, false, true, NONE},
        {"F10", WM_SYSKEYDOWN, VK_F10, false, 0, false, true, NONE},
        {"Alt+Backspace", WM_SYSKEYDOWN, VK_BACK, false, 0, false, false, NONE},
        {"paste blocked", WM_PASTE, 0, false, 0, true, true, NONE},
        {"paste", WM_PASTE, 0, false, 0, false, false, NONE},
        {"composition", WM_IME_COMPOSITION, 0, false, 0, false, false, NONE},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        // The log carries over between cases, so it is emptied before each one.
        Calls().clear();
        testwindows::RecordingWin* pkOwner = Top(0, 0, 10, 10);
        KtEditCtrl* pkCtrl = Make(0, kCase.uiFlags, 32);
        ASSERT_NE(pkCtrl, nullptr);
        pkCtrl->SetOwner(pkOwner);
        pkCtrl->SetBlockPaste(kCase.bBlockPaste);
        // Shift is held only for the one call and let go before delivery, so it cannot reach the
        // next case.
        SetKeyStateForTesting(VK_SHIFT, kCase.bShift);
        EXPECT_EQ(pkCtrl->HandleMessage(kCase.uiMsg, kCase.wParam, 0), kCase.bSwallowed);
        SetKeyStateForTesting(VK_SHIFT, false);
        // Owner messages are queued, not sent directly. Without this step the owner would have
        // received nothing to compare.
        Deliver();
        std::vector<OwnerCall> kExpected;
        switch (kCase.ePosted) {
        case CHANGED:
            kExpected.push_back({"OnEditChanged", 0, Src(pkCtrl)});
            break;
        case KEY1:
            kExpected.push_back({"OnEditKey", 1, Src(pkCtrl)});
            break;
        case KEY2:
            kExpected.push_back({"OnEditKey", 2, Src(pkCtrl)});
            break;
        case KEY4:
            kExpected.push_back({"OnEditKey", 4, Src(pkCtrl)});
            break;
        case NONE:
            break;
        }
        // The full list is compared, so a surplus or repeated message fails the case just like a
        // missing one.
        EXPECT_EQ(OwnerCalls(pkOwner), kExpected);
    }
}

TEST_F(EditCtrlTest, KeysThroughTheLayerReachTheStockProcedureOnlyWhenPassedOn) {
    struct Case {
        const char* pcName;
        int iKey;
        bool bShift;
        std::uint32_t uiFlags;
        DWORD dwSelStart;
        DWORD dwSelEnd;
        const char* pcText;
    };
    // The caret starts behind "abc" at 3. Plain Left reaches the stock procedure and gives 2; with
    // Shift the key is swallowed, so the selection stays at 3, 3 and nothing is marked.
    const Case akCases[] = {
        {"Left moves the caret", VK_LEFT, false, 0, 2, 2, "abc"},
        {"Shift+Left moves and selects nothing", VK_LEFT, true, 0, 3, 3, "abc"},
        {"Shift+Home selects nothing", VK_HOME, true, 0, 3, 3, "abc"},
        {"Home moves the caret", VK_HOME, false, 0, 0, 0, "abc"},
        {"Backspace deletes", VK_BACK, false, 0, 2, 2, "ab"},
        {"Escape without its flag reaches the stock procedure", VK_ESCAPE, false, 0, 3, 3, "abc"},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        Calls().clear();
        testwindows::RecordingWin* pkOwner = Top(0, 0, 10, 10);
        KtEditCtrl* pkCtrl = Make(0, kCase.uiFlags, 32);
        ASSERT_NE(pkCtrl, nullptr);
        pkCtrl->SetOwner(pkOwner);
        HWND hWnd = pkCtrl->GetWindow();
        SetWindowTextA(hWnd, "abc");
        // An empty selection at 3 puts the caret at the end, so that a move to the left or a
        // deletion has something to act on.
        SendMessageA(hWnd, EM_SETSEL, 3, 3);
        SetKeyStateForTesting(VK_SHIFT, kCase.bShift);
        Press(hWnd, kCase.iKey);
        SetKeyStateForTesting(VK_SHIFT, false);
        DWORD dwStart = 0;
        DWORD dwEnd = 0;
        SendMessageA(hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart),
                     reinterpret_cast<LPARAM>(&dwEnd));
        EXPECT_EQ(dwStart, kCase.dwSelStart);
        EXPECT_EQ(dwEnd, kCase.dwSelEnd);
        // With nothing selected, start and end are equal, and the control's own caret position
        // must agree with them.
        EXPECT_EQ(pkCtrl->GetCaretPos(), kCase.dwSelStart);
        EXPECT_EQ(WindowText(hWnd), kCase.pcText);
        Deliver();
        // No case sets a key flag, so even Escape, which goes through to the stock procedure, must
        // not be reported. Change messages are allowed here.
        for (const OwnerCall& kCall : OwnerCalls(pkOwner)) {
            EXPECT_NE(kCall.m_kWhat, "OnEditKey");
        }
    }
}

TEST_F(EditCtrlTest, EditChangedIsPostedBeforeTheKeyGoesInAndDeliveredAfter) {
    // The owner reads the control's text when the message arrives.
    class ReadingOwner : public KtWin {
    public:
        void OnEditChanged(KtWinMsgParam, KtWinMsgParam b) override {
            // The text is read while the message is handled, so the list records what an owner
            // really sees at that moment and not what was there when the message was posted.
            m_kRead.push_back(reinterpret_cast<KtEditCtrl*>(b)->GetText());
        }
        std::vector<std::string> m_kRead;
    };
    ReadingOwner* pkOwner = KtCreateWin<ReadingOwner>(
        [](ReadingOwner& kWin) { return kWin.Create(0, 0, 10, 10, nullptr, nullptr, 0); });
    m_kTopWindows.push_back(pkOwner);
    KtEditCtrl* pkCtrl = Make(0, 0, 32);
    ASSERT_NE(pkCtrl, nullptr);
    pkCtrl->SetOwner(pkOwner);
    HWND hWnd = pkCtrl->GetWindow();
    ASSERT_EQ(Waiting(), 0u);
    // Key down alone posts the change message while the window is still empty. The letter comes
    // only with the WM_CHAR that follows, so an owner called at once would read the old text.
    KeyDown(hWnd, 'B');
    EXPECT_EQ(Waiting(), 1u);
    EXPECT_EQ(WindowText(hWnd), "");
    PostMessageA(hWnd, WM_CHAR, 'b', 1);
    Pump();
    KeyUp(hWnd, 'B');
    EXPECT_EQ(WindowText(hWnd), "b");
    // The letter is in the window, but the owner has not been called yet. Delivery then brings
    // exactly one call, which reads "b".
    EXPECT_TRUE(pkOwner->m_kRead.empty());
    Deliver();
    EXPECT_EQ(pkOwner->m_kRead, (std::vector<std::string>{"b"}));
}

TEST_F(EditCtrlTest, ReportedKeysCommitAndClearAsFlagged) {
    struct Case {
        const char* pcName;
        int iKey;
        std::uint32_t uiFlags;
        bool bClear;
        const char* pcText;
        const char* pcCommitted;
        std::uintptr_t uiKey;
        bool bCommittedFlag;
    };
    // A uiKey of 0 means that no report is expected. All three keys commit the text when flagged,
    // but only Enter sets the committed flag, and Escape leaves the text in place even with
    // clearing on. In the last case Enter has no flag, so nothing is committed or cleared.
    const Case akCases[] = {
        {"Enter", VK_RETURN, KtEditCtrl::KEY_ENTER, false, "hi", "hi", 1, true},
        {"Enter clears", VK_RETURN, KtEditCtrl::KEY_ENTER, true, "", "hi", 1, true},
        {"Tab", VK_TAB, KtEditCtrl::KEY_TAB, false, "hi", "hi", 2, false},
        {"Tab clears", VK_TAB, KtEditCtrl::KEY_TAB, true, "", "hi", 2, false},
        {"Escape never clears", VK_ESCAPE, KtEditCtrl::KEY_ESCAPE, true, "hi", "hi", 4, false},
        {"Enter not reported", VK_RETURN, KtEditCtrl::KEY_TAB, true, "hi", "", 0, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        Calls().clear();
        testwindows::RecordingWin* pkOwner = Top(0, 0, 10, 10);
        KtEditCtrl* pkCtrl = Make(0, kCase.uiFlags, 32, kCase.bClear);
        ASSERT_NE(pkCtrl, nullptr);
        pkCtrl->SetOwner(pkOwner);
        HWND hWnd = pkCtrl->GetWindow();
        Type(hWnd, "hi");
        Press(hWnd, kCase.iKey);
        // Clearing happens while the key is handled, before the owner's message is delivered. An
        // owner that reacts to OnEditKey must therefore read the committed text, because the
        // window may already be empty.
        EXPECT_EQ(WindowText(hWnd), kCase.pcText);
        EXPECT_STREQ(pkCtrl->GetCommittedText(), kCase.pcCommitted);
        EXPECT_EQ(pkCtrl->IsCommitted(), kCase.bCommittedFlag);
        Deliver();
        std::vector<OwnerCall> kKeys;
        // Typing "hi" posts change messages too, so only the key reports are kept for the
        // comparison.
        for (const OwnerCall& kCall : OwnerCalls(pkOwner)) {
            if (kCall.m_kWhat == "OnEditKey") {
                kKeys.push_back(kCall);
            }
        }
        std::vector<OwnerCall> kExpected;
        if (kCase.uiKey != 0) {
            kExpected.push_back({"OnEditKey", kCase.uiKey, Src(pkCtrl)});
        }
        EXPECT_EQ(kKeys, kExpected);
    }
}

TEST_F(EditCtrlTest, AMultiLineBoxWithoutTheEnterFlagTakesTheLineBreak) {
    // Without KEY_ENTER the CR character is passed on, and ES_WANTRETURN lets the multi-line edit
    // control insert it as the pair CR, LF.
    KtEditCtrl* pkCtrl = Make(ES_MULTILINE | ES_WANTRETURN, 0, 32);
    ASSERT_NE(pkCtrl, nullptr);
    HWND hWnd = pkCtrl->GetWindow();
    Type(hWnd, "a");
    Press(hWnd, VK_RETURN);
    Type(hWnd, "b");
    EXPECT_EQ(WindowText(hWnd), "a\r\nb");
}

// A control whose text is given by the test, as a window might hand over a cut text.
class FixedTextCtrl : public KtEditCtrl {
public:
    // No window is needed, because CommitText takes its text from the virtual GetText, which this
    // class answers itself.
    FixedTextCtrl() : KtEditCtrl(nullptr) {}
    char* GetText() override { return m_pcText; }
    // The pointer is borrowed from the test's string, which has to live until CommitText has
    // returned. Null stands for a control that has no text.
    char* m_pcText = nullptr;
};

TEST_F(EditCtrlTest, CommitTextDropsATrailingLeadByte) {
    struct Case {
        const char* pcName;
        std::uint32_t uiMax;
        const char* pcText;
        const char* pcCommitted;
    };
    // A byte such as 0xB0 opens a two-byte character. In B0 A1 B3 the first two bytes form a pair
    // and B3 is left alone, so it is dropped. Looking at the last byte by itself is not enough: A1
    // must stay, because it completes the pair begun by B0.
    const Case akCases[] = {
        {"ASCII", 16, "abc", "abc"},
        {"trailing lead byte", 16, "ab\xB0", "ab"},
        {"whole syllable", 16, "a\xB0\xA1", "a\xB0\xA1"},
        {"syllable then lead byte", 16, "\xB0\xA1\xB3", "\xB0\xA1"},
        {"only a lead byte", 16, "\xB0", ""},
        {"no text", 16, nullptr, ""},
        {"maximum 0", 0, "abc", ""},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        NiRefPtr<FixedTextCtrl> spCtrl = new FixedTextCtrl;
        spCtrl->SetMaxLength(kCase.uiMax);
        // An old value is set first, so the cases that expect an empty result prove that the
        // commit overwrites it and does not simply return early.
        spCtrl->SetCommittedText("old");
        std::string kText = kCase.pcText ? kCase.pcText : "";
        spCtrl->m_pcText = kCase.pcText ? kText.data() : nullptr;
        spCtrl->CommitText();
        EXPECT_STREQ(spCtrl->GetCommittedText(), kCase.pcCommitted);
    }
}

TEST_F(EditCtrlTest, AMaximumOf512OrMoreCommitsWhole) {
    // The lengths lie on both sides of 512 and well above it, so a fixed size at that boundary
    // would show as a shortened text.
    for (std::uint32_t uiMax : {511u, 512u, 600u, 2000u}) {
        SCOPED_TRACE(uiMax);
        KtEditCtrl* pkCtrl = Make(0, KtEditCtrl::KEY_ENTER, uiMax);
        ASSERT_NE(pkCtrl, nullptr);
        std::string kText(uiMax, 'x');
        // The last two bytes become one two-byte character while the length stays uiMax. Losing
        // just one byte would leave a lone lead byte, which the commit drops, so a cut at the very
        // end cannot go unnoticed.
        kText.replace(uiMax - 2, 2, "\xB0\xA1");
        pkCtrl->SetText(kText.c_str());
        Press(pkCtrl->GetWindow(), VK_RETURN);
        EXPECT_EQ(std::string(pkCtrl->GetCommittedText()), kText);
    }
}

TEST_F(EditCtrlTest, TheMaximumGrowsTheBuffersAndSetsTheLimit) {
    KtEditCtrl* pkCtrl = Make(0, 0, 8);
    ASSERT_NE(pkCtrl, nullptr);
    HWND hWnd = pkCtrl->GetWindow();
    // Twelve letters are offered to a maximum of 8, and the last four are lost.
    pkCtrl->SetText("abcdefghijkl");
    EXPECT_STREQ(pkCtrl->GetText(), "abcdefgh");
    pkCtrl->SetMaxLength(12);
    EXPECT_EQ(pkCtrl->GetMaxLength(), 12u);
    EXPECT_EQ(SendMessageA(hWnd, EM_GETLIMITTEXT, 0, 0), 12);
    pkCtrl->SetText("abcdefghijkl");
    EXPECT_STREQ(pkCtrl->GetText(), "abcdefghijkl");
    // A smaller maximum lowers the window's limit to 4 and the text to "abcd", but GetMaxLength
    // stays at 12. That value only grows, so it must not be read as the limit now in force.
    pkCtrl->SetMaxLength(4);
    EXPECT_EQ(pkCtrl->GetMaxLength(), 12u);
    EXPECT_EQ(SendMessageA(hWnd, EM_GETLIMITTEXT, 0, 0), 4);
    EXPECT_STREQ(pkCtrl->GetText(), "abcd");
}

TEST_F(EditCtrlTest, AnUnregisteredOwnerGetsNothing) {
    testwindows::RecordingWin* pkOwner = testwindows::MakeWin(0, 0, 10, 10);
    KtEditCtrl* pkCtrl = Make(0, KtEditCtrl::KEY_ENTER, 32);
    ASSERT_NE(pkCtrl, nullptr);
    pkCtrl->SetOwner(pkOwner);
    // The control was given this owner and is not told that it has gone. It has to find out from
    // the window manager before posting, otherwise a message would go to a destroyed window.
    KtWindowManager::GetInstance().DestroyWindow(pkOwner);
    // The log is emptied after the destruction, so calls recorded on the way cannot be mistaken
    // for edit messages.
    Calls().clear();
    HWND hWnd = pkCtrl->GetWindow();
    Type(hWnd, "ab");
    Press(hWnd, VK_RETURN);
    pkCtrl->SetText("cd");
    // Nothing may even be queued: the owner is checked at posting time and not only at delivery.
    // The commit and the new text still take effect, as the last two checks show.
    EXPECT_EQ(Waiting(), 0u);
    Deliver();
    EXPECT_TRUE(Calls().empty());
    EXPECT_STREQ(pkCtrl->GetCommittedText(), "ab");
    EXPECT_EQ(WindowText(hWnd), "cd");
}

TEST_F(EditCtrlTest, PrintScreenGoesToTheParentAsItsKeyUp) {
    KtEditCtrl* pkCtrl = Make(0, 0, 32);
    ASSERT_NE(pkCtrl, nullptr);
    // Creating a child window can itself send messages to the parent, so the log is emptied only
    // once the control exists.
    MainLog().clear();
    Press(pkCtrl->GetWindow(), VK_SNAPSHOT);
    std::vector<WPARAM> kKeyUps;
    // Only key-up messages are collected, and there must be exactly one. The filter swallows the
    // key, so it cannot have come by way of the stock procedure.
    for (const edittest::MainMessage& kMsg : MainLog()) {
        if (kMsg.m_uiMessage == WM_KEYUP) {
            kKeyUps.push_back(kMsg.m_wParam);
        }
    }
    EXPECT_EQ(kKeyUps, (std::vector<WPARAM>{static_cast<WPARAM>(VK_SNAPSHOT)}));
}

TEST_F(EditCtrlTest, AltDropsTheFocusOnlyWithItsFlagAndWhileFocused) {
    struct Case {
        const char* pcName;
        bool bDrop;
        bool bFocused;
        bool bFocusedAfter;
    };
    // The first two rows differ only in the flag. The third checks that a control without the
    // focus leaves it with the window that has it.
    const Case akCases[] = {
        {"flag, focused", true, true, false},
        {"no flag, focused", false, true, true},
        {"flag, not focused", true, false, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        KtEditCtrl* pkCtrl = Make(0, 0, 32);
        ASSERT_NE(pkCtrl, nullptr);
        pkCtrl->SetDropFocusOnAlt(kCase.bDrop);
        HWND hWnd = pkCtrl->GetWindow();
        if (kCase.bFocused) {
            pkCtrl->SetFocus();
        } else {
            SetFocus(m_hMain);
        }
        // The value 0x20000001 is the usual lParam of an Alt press: bit 29 says that Alt is down,
        // and the low word is a repeat count of 1. The result 1 shows that the message was
        // swallowed, which happens with or without the flag.
        EXPECT_EQ(SendMessageA(hWnd, WM_SYSKEYDOWN, VK_MENU, 0x20000001), 1);
        EXPECT_EQ(GetFocus() == hWnd, kCase.bFocusedAfter);
        if (!kCase.bFocused) {
            EXPECT_EQ(GetFocus(), m_hMain);
        }
    }
}

TEST_F(EditCtrlTest, ABlockedPasteLeavesTheText) {
    ASSERT_TRUE(SetClipboardDataForTesting(CF_TEXT, "zz"));
    for (bool bBlock : {true, false}) {
        SCOPED_TRACE(bBlock);
        KtEditCtrl* pkCtrl = Make(0, 0, 32);
        ASSERT_NE(pkCtrl, nullptr);
        pkCtrl->SetBlockPaste(bBlock);
        HWND hWnd = pkCtrl->GetWindow();
        SetWindowTextA(hWnd, "a");
        SendMessageA(hWnd, EM_SETSEL, 1, 1);
        // The message is sent directly, so the block is tested whatever key or menu would cause
        // the paste. With the caret at 1, an allowed paste gives "a" + "zz" = "azz".
        SendMessageA(hWnd, WM_PASTE, 0, 0);
        EXPECT_EQ(WindowText(hWnd), bBlock ? "a" : "azz");
    }
}

TEST_F(EditCtrlTest, TheWidthCheckScrollsAndStopsOnSignedValues) {
    struct Case {
        const char* pcName;
        std::uint32_t uiMax;
        std::uint32_t uiPixels;
        const char* pcText;
        std::uint32_t uiPresses;
        bool bOverflowed;
        std::uint32_t uiOffset;
        std::uint32_t uiChanged;
    };
    // Twelve letters are 12 * 8 = 96 pixels, more than 40, so each press scrolls by one. The
    // offset stops at maximum - 85: with 87 that is 2, so four presses give offset 2 and two
    // change messages. With 50 it is -35, and only a signed comparison stops at once; unsigned,
    // the limit would wrap to a huge number. The text's own length sets no limit, so "ab" reaches
    // 4.
    const Case akCases[] = {
        // Letters are 8 pixels wide.
        {"fits", 200, 100, "abcde", 1, false, 0, 1},
        {"wider scrolls by one", 200, 40, "abcdefghijkl", 1, true, 1, 1},
        {"each press scrolls", 200, 40, "abcdefghijkl", 3, true, 3, 3},
        {"maximum below 85 stops at once", 50, 40, "abcdefghijkl", 2, true, 0, 0},
        {"stops at maximum - 85", 87, 8, "abc", 4, true, 2, 2},
        {"scrolls past the text's end", 200, 0, "ab", 4, true, 4, 4},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        Calls().clear();
        testwindows::RecordingWin* pkOwner = Top(0, 0, 10, 10);
        KtEditCtrl* pkCtrl = Make(0, 0, kCase.uiMax);
        ASSERT_NE(pkCtrl, nullptr);
        pkCtrl->SetOwner(pkOwner);
        // The check measures the text with this font, in which a letter is 8 pixels wide, so both
        // font and width limit are set before the first key.
        pkCtrl->SetFont(m_spFont);
        pkCtrl->SetWidthLimit(true, kCase.uiPixels);
        HWND hWnd = pkCtrl->GetWindow();
        SetWindowTextA(hWnd, kCase.pcText);
        for (std::uint32_t ui = 0; ui < kCase.uiPresses; ui++) {
            // Only the key-down message is sent, with no character after it, so the text stays the
            // same and each press measures the same string.
            SendMessageA(hWnd, WM_KEYDOWN, 'A', 1);
        }
        EXPECT_EQ(pkCtrl->IsOverflowed(), kCase.bOverflowed);
        EXPECT_EQ(pkCtrl->GetScrollOffset(), kCase.uiOffset);
        Deliver();
        // A press that can no longer scroll posts no change message either, so the count stops
        // together with the offset. Text that fits is reported without scrolling.
        EXPECT_EQ(OwnerCalls(pkOwner).size(), kCase.uiChanged);
    }
}

TEST_F(EditCtrlTest, EnterEndsTheOverflowAndTheScroll) {
    KtEditCtrl* pkCtrl = Make(0, KtEditCtrl::KEY_ENTER, 200);
    ASSERT_NE(pkCtrl, nullptr);
    pkCtrl->SetOwner(Top(0, 0, 10, 10));
    pkCtrl->SetFont(m_spFont);
    pkCtrl->SetWidthLimit(true, 16);
    HWND hWnd = pkCtrl->GetWindow();
    SetWindowTextA(hWnd, "abcdef");
    SendMessageA(hWnd, WM_KEYDOWN, 'A', 1);
    ASSERT_TRUE(pkCtrl->IsOverflowed());
    // The text is 6 * 8 = 48 pixels wide against a limit of 16, so the state is overflowed. The
    // Enter key-up commits, and the commit also resets the overflow and the offset, so the next
    // text starts unscrolled.
    SendMessageA(hWnd, WM_KEYUP, VK_RETURN, 0);
    EXPECT_FALSE(pkCtrl->IsOverflowed());
    EXPECT_EQ(pkCtrl->GetScrollOffset(), 0u);
    EXPECT_TRUE(pkCtrl->IsCommitted());
}

TEST_F(EditCtrlTest, ClearAllEmptiesTextAndCommittedText) {
    KtEditCtrl* pkCtrl = Make(0, KtEditCtrl::KEY_ESCAPE, 32);
    ASSERT_NE(pkCtrl, nullptr);
    pkCtrl->SetText("abc");
    // The commit copies the text, so both places hold "abc" and the test can tell whether ClearAll
    // empties one or both.
    pkCtrl->CommitText();
    ASSERT_STREQ(pkCtrl->GetCommittedText(), "abc");
    pkCtrl->ClearAll();
    EXPECT_STREQ(pkCtrl->GetText(), "");
    EXPECT_STREQ(pkCtrl->GetCommittedText(), "");
}

TEST_F(EditCtrlTest, TheFlagOperationsReadAndWriteTheirBits) {
    KtEditCtrl* pkCtrl = Make(0, KtEditCtrl::KEY_TAB, 32, true);
    ASSERT_NE(pkCtrl, nullptr);
    EXPECT_EQ(pkCtrl->GetKeyFlags(), 2u);
    EXPECT_TRUE(pkCtrl->GetClearAfterCommit());
    EXPECT_EQ(std::vector<bool>({pkCtrl->WantsEnter(), pkCtrl->WantsTab(), pkCtrl->WantsEscape()}),
              std::vector<bool>({false, true, false}));
    // The new value replaces the old set and is not added to it: 5 = 1 | 4 turns Enter and Escape
    // on and Tab off. The clear flag is held apart from these bits and is changed by its own call.
    pkCtrl->SetKeyFlags(5);
    pkCtrl->SetClearAfterCommit(false);
    EXPECT_EQ(std::vector<bool>({pkCtrl->WantsEnter(), pkCtrl->WantsTab(), pkCtrl->WantsEscape()}),
              std::vector<bool>({true, false, true}));
    EXPECT_FALSE(pkCtrl->GetClearAfterCommit());
}

TEST_F(EditCtrlTest, ASyllableOfTheInputMethodIsReportedToTheOwner) {
    // The owner reads the control's text when the message arrives.
    class ReadingOwner : public KtWin {
    public:
        void OnEditChanged(KtWinMsgParam, KtWinMsgParam b) override {
            m_kRead.push_back(reinterpret_cast<KtEditCtrl*>(b)->GetText());
        }
        std::vector<std::string> m_kRead;
    };
    ReadingOwner* pkOwner = KtCreateWin<ReadingOwner>(
        [](ReadingOwner& kWin) { return kWin.Create(0, 0, 10, 10, nullptr, nullptr, 0); });
    m_kTopWindows.push_back(pkOwner);
    KtEditCtrl* pkCtrl = Make(0, 0, 32);
    ASSERT_NE(pkCtrl, nullptr);
    pkCtrl->SetOwner(pkOwner);
    // Text from an input method goes to the window with the focus, so the control needs it before
    // anything is injected.
    pkCtrl->SetFocus();
    // The keys the input method takes come as no key of their own: the composition and its
    // commit still tell the owner that the text changed.
    InjectImeComposition("\xEA\xB0\x80");
    Pump();
    // The same syllable has two forms: it is injected as the three UTF-8 bytes EA B0 80 and
    // arrives in the ANSI window as the two bytes B0 A1, so it takes 2 bytes of the text there.
    InjectImeCommit("\xEA\xB0\x80");
    Pump();
    EXPECT_EQ(WindowText(pkCtrl->GetWindow()), "\xB0\xA1");
    Deliver();
    // How many messages arrive is left open, since composition and commit may both report. What
    // counts is that there was at least one and that the last one read the finished syllable.
    ASSERT_FALSE(pkOwner->m_kRead.empty());
    EXPECT_EQ(pkOwner->m_kRead.back(), "\xB0\xA1");
}

} // namespace
