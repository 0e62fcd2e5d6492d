// The mirror texts of edit boxes: their caret and masked text nodes over the whole window,
// the keep-the-end-visible switch, and the text following the edit control as keys go in,
// with the reported keys passed on to the parent.

#include "client/ui/KtWinEditText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ui/KtCaretTextNode.h"
#include "client/ui/KtMaskedTextNode.h"
#include "client/ui/tests/EditCtrlTestSupport.h"

namespace {

using edittest::EditCtrlTest;
using testwindows::Calls;

std::string TextOf(const KtWinText* pkWin) {
    const char* pcText = pkWin->GetText();
    return pcText ? pcText : "";
}

std::vector<std::int32_t> RectOf(const KtWinText* pkWin) {
    const std::int32_t* piRect = pkWin->GetTextNode()->GetRect();
    return {piRect[0], piRect[1], piRect[2], piRect[3]};
}

class KtWinEditTextTest : public EditCtrlTest {
protected:
    // Mirror
    //   A registered mirror (masked for bMasked) on the font, destroyed by TearDown.
    KtWinEditText* Mirror(bool bMasked, KtFont* pkFont, KtWin* pkParent = nullptr) {
        KtWinEditText* pkWin =
            bMasked ? KtWinEditBox::CreateEditBox(5, 6, 120, 20, pkFont, pkParent, "edit", 9)
                    : KtWinEditText::CreateEditText(5, 6, 120, 20, pkFont, pkParent, "edit", 9);
        if (pkWin != nullptr && pkParent == nullptr) {
            m_kTopWindows.push_back(pkWin);
        }
        return pkWin;
    }
};

TEST_F(KtWinEditTextTest, CreateGivesTheKindOfNodeOverTheWholeWindow) {
    for (bool bMasked : {false, true}) {
        SCOPED_TRACE(bMasked);
        KtWinEditText* pkWin = Mirror(bMasked, m_spFont);
        ASSERT_NE(pkWin, nullptr);
        EXPECT_TRUE(KtWindowManager::GetInstance().IsWindowAlive(pkWin));
        EXPECT_EQ(pkWin->GetX(), 5);
        EXPECT_EQ(pkWin->GetId(), 9);
        EXPECT_STREQ(pkWin->GetName(), "edit");
        KtTextNode* pkNode = pkWin->GetTextNode();
        ASSERT_NE(pkNode, nullptr);
        EXPECT_EQ(pkNode->GetParent(), pkWin);
        EXPECT_EQ(pkWin->GetFont(), m_spFont);
        EXPECT_EQ(dynamic_cast<KtMaskedTextNode*>(pkNode) != nullptr, bMasked);
        EXPECT_EQ(dynamic_cast<KtCaretTextNode*>(pkNode) != nullptr, !bMasked);
        EXPECT_EQ(RectOf(pkWin), (std::vector<std::int32_t>{0, 0, 119, 19}));
        EXPECT_EQ(pkWin->GetChildCount(), 1u);
    }
}

TEST_F(KtWinEditTextTest, WithoutAFontThereIsNoNode) {
    for (bool bMasked : {false, true}) {
        SCOPED_TRACE(bMasked);
        KtWinEditText* pkWin = Mirror(bMasked, nullptr);
        ASSERT_NE(pkWin, nullptr);
        EXPECT_EQ(pkWin->GetTextNode(), nullptr);
        pkWin->SetKeepEndVisible(false);
        pkWin->SetText("abc");
        EXPECT_EQ(pkWin->GetText(), nullptr);
    }
}

TEST_F(KtWinEditTextTest, KeepEndVisibleSwitchesTheCaretNode) {
    KtWinEditText* pkWin = Mirror(false, m_spFont);
    ASSERT_NE(pkWin, nullptr);
    auto* pkNode = dynamic_cast<KtCaretTextNode*>(pkWin->GetTextNode());
    ASSERT_NE(pkNode, nullptr);
    EXPECT_TRUE(pkNode->GetCaretFlag());
    pkWin->SetKeepEndVisible(false);
    EXPECT_FALSE(pkNode->GetCaretFlag());
    pkWin->SetKeepEndVisible(true);
    EXPECT_TRUE(pkNode->GetCaretFlag());
    // The masked node has no such switch; nothing changes there.
    KtWinEditText* pkBox = Mirror(true, m_spFont);
    ASSERT_NE(pkBox, nullptr);
    pkBox->SetKeepEndVisible(false);
    EXPECT_NE(dynamic_cast<KtMaskedTextNode*>(pkBox->GetTextNode()), nullptr);
}

TEST_F(KtWinEditTextTest, TheMirrorFollowsTheControl) {
    struct Step {
        const char* pcTyped;
        int iKey;
        const char* pcPlain;
        const char* pcDrawnMasked;
    };
    const Step akSteps[] = {
        {"ab", 0, "ab", "**"},          {"\xB0\xA1", 0, "ab\xB0\xA1", "****"},
        {nullptr, VK_BACK, "ab", "**"}, {nullptr, VK_HOME, "ab", "**"},
        {"c", 0, "cab", "***"},
    };
    for (bool bMasked : {false, true}) {
        SCOPED_TRACE(bMasked);
        KtWinEditText* pkMirror = Mirror(bMasked, m_spFont);
        ASSERT_NE(pkMirror, nullptr);
        KtEditCtrl* pkCtrl = Make(bMasked ? ES_PASSWORD : 0, 0, 32);
        ASSERT_NE(pkCtrl, nullptr);
        pkCtrl->SetOwner(pkMirror);
        HWND hWnd = pkCtrl->GetWindow();
        for (const Step& kStep : akSteps) {
            SCOPED_TRACE(kStep.pcPlain);
            if (kStep.pcTyped != nullptr) {
                Type(hWnd, kStep.pcTyped);
            } else {
                Press(hWnd, kStep.iKey);
            }
            Deliver();
            EXPECT_EQ(TextOf(pkMirror), kStep.pcPlain);
            if (bMasked) {
                auto* pkNode = static_cast<KtMaskedTextNode*>(pkMirror->GetTextNode());
                EXPECT_STREQ(pkNode->GetTextBuffer().Get(), kStep.pcDrawnMasked);
            }
        }
        // SetText of the control sets the mirror at once.
        pkCtrl->SetText("xyz");
        EXPECT_EQ(TextOf(pkMirror), "xyz");
        pkCtrl->ClearText();
        EXPECT_EQ(TextOf(pkMirror), "");
    }
}

TEST_F(KtWinEditTextTest, SetTextShowsWhatTheLimitLetIn) {
    struct Case {
        const char* pcSet;
        const char* pcKept;
    };
    // A limit of 4 bytes: a longer text is cut, a double-byte character never split.
    const Case akCases[] = {{"ab", "ab"}, {"abcdefgh", "abcd"}, {"abc\xB0\xA1", "abc"}};
    KtWinEditText* pkMirror = Mirror(false, m_spFont);
    ASSERT_NE(pkMirror, nullptr);
    KtEditCtrl* pkCtrl = Make(0, 0, 4);
    ASSERT_NE(pkCtrl, nullptr);
    pkCtrl->SetOwner(pkMirror);
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcSet);
        pkCtrl->SetText(kCase.pcSet);
        EXPECT_EQ(WindowText(pkCtrl->GetWindow()), kCase.pcKept);
        EXPECT_EQ(TextOf(pkMirror), kCase.pcKept);
    }
}

TEST_F(KtWinEditTextTest, AChangeOfAControlThatWentAwayIsIgnored) {
    KtWinEditText* pkMirror = Mirror(false, m_spFont);
    ASSERT_NE(pkMirror, nullptr);
    KtEditCtrl* pkCtrl = Make(0, 0, 32);
    ASSERT_NE(pkCtrl, nullptr);
    pkCtrl->SetOwner(pkMirror);
    Type(pkCtrl->GetWindow(), "ab");
    ASSERT_GT(Waiting(), 0u);
    // The control goes while its reports wait for the mirror, which outlives it.
    m_kControls.clear();
    Deliver();
    EXPECT_EQ(TextOf(pkMirror), "");
    // A new control reporting to the mirror is followed again.
    KtEditCtrl* pkNext = Make(0, 0, 32);
    ASSERT_NE(pkNext, nullptr);
    pkNext->SetOwner(pkMirror);
    Type(pkNext->GetWindow(), "c");
    Deliver();
    EXPECT_EQ(TextOf(pkMirror), "c");
}

TEST_F(KtWinEditTextTest, AReportedKeyIsPassedOnToTheParent) {
    testwindows::RecordingWin* pkParent = Top(0, 0, 300, 40);
    KtWinEditText* pkMirror = Mirror(false, m_spFont, pkParent);
    ASSERT_NE(pkMirror, nullptr);
    KtEditCtrl* pkCtrl = Make(0, KtEditCtrl::KEY_ENTER, 32, true);
    ASSERT_NE(pkCtrl, nullptr);
    pkCtrl->SetOwner(pkMirror);
    HWND hWnd = pkCtrl->GetWindow();
    Type(hWnd, "go");
    Press(hWnd, VK_RETURN);
    Calls().clear();
    Deliver();
    // The mirror took the text; its post reaches the parent with the next delivery.
    EXPECT_TRUE(testwindows::CallsNamed("OnEditKey").empty());
    Deliver();
    std::vector<testwindows::Call> kKeys = testwindows::CallsNamed("OnEditKey");
    ASSERT_EQ(kKeys.size(), 1u);
    EXPECT_EQ(kKeys[0].m_pkWin, pkParent);
    EXPECT_EQ(kKeys[0].m_a, 1u);
    EXPECT_EQ(kKeys[0].m_b, reinterpret_cast<std::uintptr_t>(pkCtrl));
    EXPECT_STREQ(pkCtrl->GetCommittedText(), "go");
    EXPECT_EQ(TextOf(pkMirror), "");
}

} // namespace
