/*
 * Checks the access object through which services read and change windows without knowing their
 * classes. The first test goes through the global access pointer; the others call a local object
 * directly. Text calls act on text windows only, and null windows are tolerated throughout.
 */
#include "client/ui/KtUiWinAccess.h"

#include <gtest/gtest.h>

#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWinText.h"
#include "client/ui/tests/TextWindowTestSupport.h"

namespace {

class KtUiWinAccessTest : public textwin::TextWinTest {
protected:
    void SetUp() override {
        textwin::TextWinTest::SetUp();
        // Setting the access returns the one it replaces; it is kept so that TearDown can restore
        // it, and each test starts with none set.
        m_pkPrevious = SetWinAccess(nullptr);
    }
    void TearDown() override {
        SetWinAccess(m_pkPrevious);
        textwin::TextWinTest::TearDown();
    }

    KtWinAccess* m_pkPrevious = nullptr;
};

TEST_F(KtUiWinAccessTest, TheUiHasOneAccessForTheServices) {
    SetWinAccess(&KtUiWinAccess::Instance());
    KtWinAccess* pkAccess = GetWinAccess();
    ASSERT_NE(pkAccess, nullptr);
    EXPECT_NE(dynamic_cast<KtUiWinAccess*>(pkAccess), nullptr);
    EXPECT_EQ(&KtUiWinAccess::Instance(), pkAccess) << "the same one instance";
}

TEST_F(KtUiWinAccessTest, ReadsAndMovesAnyWindow) {
    KtUiWinAccess kAccess;
    KtWin* pkWin = testwindows::MakeWin(5, 6, 70, 30, nullptr, "Panel01");
    m_kTopWindows.push_back(pkWin);
    EXPECT_STREQ(kAccess.GetNodeName(pkWin), "Panel01");
    EXPECT_EQ(kAccess.GetX(pkWin), 5);
    EXPECT_EQ(kAccess.GetY(pkWin), 6);
    EXPECT_EQ(kAccess.GetWidth(pkWin), 70);
    EXPECT_EQ(kAccess.GetHeight(pkWin), 30);
    // The negative x is taken as given, not clamped to the parent or the screen.
    kAccess.SetPosition(pkWin, -4, 12);
    EXPECT_EQ(pkWin->GetX(), -4);
    EXPECT_EQ(pkWin->GetY(), 12);
    kAccess.SetEnabled(pkWin, false);
    EXPECT_FALSE(pkWin->IsEnable());
    kAccess.SetEnabled(pkWin, true);
    EXPECT_TRUE(pkWin->IsEnable());
    // A null window reads as nothing and is left alone.
    EXPECT_EQ(kAccess.GetNodeName(nullptr), nullptr);
    EXPECT_EQ(kAccess.GetWidth(nullptr), 0);
    kAccess.SetPosition(nullptr, 1, 1);
    kAccess.SetText(nullptr, "x");
}

TEST_F(KtUiWinAccessTest, DressesTextWindowsAndLeavesOtherWindowsAlone) {
    KtUiWinAccess kAccess;
    KtWinText* pkText = KtCreateWin<KtWinText>(
        [&](KtWinText& kWin) { return kWin.Create(0, 0, 100, 16, m_spFont, nullptr, nullptr, 0); });
    m_kTopWindows.push_back(pkText);
    kAccess.SetTextAlign(pkText, 5);
    // The alignment value is translated, not stored as passed: 5 becomes format 0x22 on the text
    // node.
    EXPECT_EQ(pkText->GetTextNode()->GetFormat(), 0x22u);
    kAccess.SetTextColour(pkText, NiColorRGBA(0.0f, 1.0f, 0.0f, 0.5f));
    // The starting values are the opposite of the expected ones, so a getter that wrote nothing
    // would fail the checks.
    float fRed = 1.0f;
    float fGreen = 0.0f;
    float fBlue = 1.0f;
    pkText->GetTextNode()->GetColor(fRed, fGreen, fBlue);
    EXPECT_EQ(fRed, 0.0f);
    EXPECT_EQ(fGreen, 1.0f);
    // The colour is split: its red, green and blue go to the text node, its alpha to the window.
    EXPECT_EQ(pkText->GetAlpha(), 0.5f);
    kAccess.SetText(pkText, "Title");
    EXPECT_STREQ(pkText->GetText(), "Title");
    // Null text clears the window's text, so reading it gives null and not an empty string.
    kAccess.SetText(pkText, nullptr);
    EXPECT_EQ(pkText->GetText(), nullptr);

    // A plain window is no text window: nothing changes, not even its material.
    KtWin* pkPlain = testwindows::MakeWin(0, 0, 10, 10);
    m_kTopWindows.push_back(pkPlain);
    kAccess.SetTextAlign(pkPlain, 5);
    kAccess.SetTextColour(pkPlain, NiColorRGBA(0.0f, 1.0f, 0.0f, 0.5f));
    kAccess.SetText(pkPlain, "Title");
    // A colour call that reached this window could have given it a material, and a text call a
    // child node; both must still be absent.
    EXPECT_EQ(pkPlain->GetMaterial(), nullptr);
    EXPECT_EQ(pkPlain->GetChildCount(), 0u);
}

} // namespace
