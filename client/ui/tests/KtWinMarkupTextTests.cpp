#include "client/ui/KtWinMarkupText.h"

#include <gtest/gtest.h>

#include <string>

#include "client/ui/KtTextEllipsis.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/tests/TextWindowTestSupport.h"

namespace {

using testwindows::Calls;
using testwindows::CallsNamed;
using textwin::kGa;

class KtWinMarkupTextTest : public textwin::TextWinTest {
protected:
    // Markup
    //   A registered fitted label at (10, 20), 100 x 16 unless given, that TearDown destroys.
    KtWinMarkupText* Markup(std::uint32_t uiByteLimit, bool bFitToWidth, KtWin* pkToolTip,
                            KtWin* pkParent = nullptr, KtFont* pkFont = nullptr,
                            std::uint32_t uiWidth = 100) {
        KtFont* pkUsed = pkFont ? pkFont : static_cast<KtFont*>(m_spFont);
        KtWinMarkupText* pkWin = KtCreateWin<KtWinMarkupText>([&](KtWinMarkupText& kWin) {
            return kWin.Create(10, 20, uiWidth, 16, pkUsed, pkParent, "label", 3, uiByteLimit,
                               bFitToWidth, pkToolTip, 0);
        });
        if (!pkParent) {
            m_kTopWindows.push_back(pkWin);
        }
        return pkWin;
    }

    static std::string Shown(const KtWinMarkupText* pkWin) {
        const char* pcText = pkWin->GetTextNode()->GetText();
        return pcText ? pcText : "";
    }
};

TEST_F(KtWinMarkupTextTest, CreateStoresTheSettingsAndFittingEnables) {
    KtWin* pkToolTip = Top(0, 0, 50, 20);
    KtWinMarkupText* pkWin = Markup(8, true, pkToolTip);
    ASSERT_NE(pkWin, nullptr);
    EXPECT_EQ(pkWin->GetByteLimit(), 8u);
    EXPECT_TRUE(pkWin->IsFitToWidth());
    EXPECT_EQ(pkWin->GetToolTipSource(), pkToolTip);
    EXPECT_EQ(pkWin->GetMargin(), 0u);
    EXPECT_FALSE(pkWin->IsPressed());
    EXPECT_TRUE(pkWin->IsEnable());
    ASSERT_NE(pkWin->GetTextNode(), nullptr);
    EXPECT_EQ(pkWin->GetTextNode()->GetParent(), pkWin);
    EXPECT_EQ(pkWin->GetText(), nullptr);
}

TEST_F(KtWinMarkupTextTest, ATextTooWideShowsTheLongestFittingPrefixWithDotsAndATooltip) {
    testwindows::RecordingWin* pkToolTip = Top(0, 0, 50, 20);
    KtWinMarkupText* pkWin = Markup(0, true, pkToolTip);
    const std::string kFull = "ABCDEFGHIJKLMNOP"; // 128 pixels
    pkWin->SetText(kFull.c_str());
    // Twelve letters take 96 pixels; the dots are not measured.
    EXPECT_EQ(Shown(pkWin), "ABCDEFGHIJKL...");
    EXPECT_EQ(pkWin->GetText(), kFull);
    EXPECT_TRUE(pkWin->IsEnable());
    EXPECT_EQ(pkWin->GetToolTipWin(), pkToolTip);
    ASSERT_NE(pkWin->GetToolTipText(), nullptr);
    EXPECT_EQ(std::string(pkWin->GetToolTipText()), kFull);

    // The mouse resting on it makes it the hovered window, whose tooltip shows the full text.
    Mouse(15, 25);
    bool bHit = false;
    pkWin->ProcessMouse(bHit);
    EXPECT_TRUE(bHit);
    EXPECT_EQ(g_pkHoveredWin, pkWin);
    pkWin->ShowToolTip();
    EXPECT_EQ(pkToolTip->m_kToolTipString, kFull);
    EXPECT_EQ(g_pkFrameToolTip, pkToolTip);

    // A text that fits takes the tooltip away and disables the label.
    pkWin->SetText("ABC");
    EXPECT_EQ(Shown(pkWin), "ABC");
    EXPECT_EQ(pkWin->GetToolTipWin(), nullptr);
    EXPECT_FALSE(pkWin->IsEnable());
    g_pkHoveredWin = nullptr;
    pkWin->ProcessMouse(bHit);
    EXPECT_FALSE(bHit);
    EXPECT_EQ(g_pkHoveredWin, nullptr);
}

TEST_F(KtWinMarkupTextTest, TheMarginNarrowsTheRoom) {
    KtWinMarkupText* pkWin = KtCreateWin<KtWinMarkupText>([&](KtWinMarkupText& kWin) {
        return kWin.Create(0, 0, 100, 16, m_spFont, nullptr, nullptr, 0, 0, true, nullptr, 40);
    });
    m_kTopWindows.push_back(pkWin);
    pkWin->SetText("ABCDEFGHIJKLMNOP");
    EXPECT_EQ(Shown(pkWin), "ABCDEFG...");      // 56 of the 60 pixels
    EXPECT_EQ(pkWin->GetToolTipWin(), nullptr); // no tooltip source
    EXPECT_TRUE(pkWin->IsEnable());
}

TEST_F(KtWinMarkupTextTest, AColouredTextIsMeasuredWithoutItsMarkupAndStaysColoured) {
    KtWinMarkupText* pkWin = Markup(0, true, nullptr);
    pkWin->SetText("{color,red,ABCDEFGHIJKLMNOP}");
    // Twelve letters fit; the shortening keeps one character more, inside the group.
    EXPECT_EQ(Shown(pkWin), "{color,red,ABCDEFGHIJKLM}...");
    EXPECT_EQ(std::string(pkWin->GetText()), "{color,red,ABCDEFGHIJKLMNOP}");
    // Its markup takes no room: a coloured text of 12 letters fits.
    pkWin->SetText("{color,blue,ABCDEFGHIJKL}");
    EXPECT_EQ(Shown(pkWin), "{color,blue,ABCDEFGHIJKL}");
    EXPECT_FALSE(pkWin->IsEnable());
}

TEST_F(KtWinMarkupTextTest, AByteLimitCutsWholeCharactersPastIt) {
    struct Case {
        std::string kText;
        std::string kShown;
        bool bCut;
    };
    const Case akCases[] = {
        {"abcdefgh", "abcdefgh", false},
        {"abcdefghi", "abcdefgh...", true},
        {"abc", "abc", false},
        {std::string("abcdefg") + kGa, "abcdefg...", true},                // straddles the limit
        {std::string("abcdef") + kGa, std::string("abcdef") + kGa, false}, // ends on it
        {std::string("abcdef") + kGa + "x", std::string("abcdef") + kGa + "...", true},
    };
    KtWin* pkToolTip = Top(0, 0, 50, 20);
    KtWinMarkupText* pkWin = Markup(8, false, pkToolTip);
    for (const Case& kCase : akCases) {
        pkWin->SetText(kCase.kText.c_str());
        EXPECT_EQ(Shown(pkWin), kCase.kShown) << kCase.kText;
        EXPECT_EQ(std::string(pkWin->GetText()), kCase.kText);
        EXPECT_EQ(pkWin->IsEnable(), kCase.bCut) << kCase.kText;
        EXPECT_EQ(pkWin->GetToolTipWin(), kCase.bCut ? pkToolTip : nullptr) << kCase.kText;
    }
}

TEST_F(KtWinMarkupTextTest, WithNeitherLimitNorFittingTheTextPassesThrough) {
    KtWinMarkupText* pkWin = Markup(0, false, nullptr);
    const std::string kLong(300, 'x');
    pkWin->SetText(kLong.c_str());
    EXPECT_EQ(Shown(pkWin), kLong);
    EXPECT_EQ(std::string(pkWin->GetText()), kLong);
    EXPECT_TRUE(pkWin->IsEnable());
    pkWin->SetText(nullptr); // nothing happens
    EXPECT_EQ(std::string(pkWin->GetText()), kLong);
}

TEST_F(KtWinMarkupTextTest, WithoutAFontOnlyTheFullTextIsKept) {
    KtWinMarkupText* pkWin = KtCreateWin<KtWinMarkupText>([&](KtWinMarkupText& kWin) {
        return kWin.Create(0, 0, 100, 16, nullptr, nullptr, nullptr, 0, 4, true, nullptr, 0);
    });
    m_kTopWindows.push_back(pkWin);
    EXPECT_EQ(pkWin->GetTextNode(), nullptr);
    pkWin->SetText("abcdefgh");
    EXPECT_EQ(std::string(pkWin->GetText()), "abcdefgh");
}

TEST_F(KtWinMarkupTextTest, APressAnywhereThenAReleaseOverTheLabelRaisesTheClickEvent) {
    testwindows::RecordingWin* pkParent = Top(0, 0, 300, 100);
    testwindows::RecordingWin* pkListener = Top(0, 0, 1, 1);
    KtWinMarkupText* pkWin = Markup(0, false, nullptr, pkParent);
    pkWin->SetListener(pkListener);
    bool bHit = true;
    Calls().clear();

    Mouse(200, 80, {KT_MOUSE_LEFT_PRESSED}); // outside the label
    pkWin->ProcessMouse(bHit);
    EXPECT_FALSE(bHit);
    EXPECT_TRUE(pkWin->IsPressed());
    EXPECT_TRUE(Calls().empty());

    Mouse(15, 25, {KT_MOUSE_LEFT_RELEASED}); // over it
    pkWin->ProcessMouse(bHit);
    EXPECT_TRUE(bHit);
    EXPECT_FALSE(pkWin->IsPressed());
    const std::vector<testwindows::Call> kEvents = CallsNamed("OnEvent");
    ASSERT_EQ(kEvents.size(), 2u); // the listener's and the parent's
    for (const testwindows::Call& kCall : kEvents) {
        EXPECT_EQ(kCall.m_a, KtWin::EVENT_LEFT_RELEASED);
        EXPECT_EQ(kCall.m_b, reinterpret_cast<std::uintptr_t>(&g_kMousePos));
    }
    EXPECT_EQ(kEvents[0].m_pkWin, pkListener);
    EXPECT_EQ(kEvents[1].m_pkWin, pkParent);
    // Nothing consumed, nothing posted.
    EXPECT_EQ(g_akMouseButton[KT_MOUSE_LEFT_RELEASED].m_iCount, 1);
    Deliver();
    EXPECT_TRUE(CallsNamed("OnChildMouse").empty());

    // A release without a press, and one outside after a press, raise nothing.
    Calls().clear();
    pkWin->ProcessMouse(bHit);
    Mouse(15, 25, {KT_MOUSE_LEFT_PRESSED});
    pkWin->ProcessMouse(bHit);
    Mouse(200, 80, {KT_MOUSE_LEFT_RELEASED});
    pkWin->ProcessMouse(bHit);
    EXPECT_TRUE(CallsNamed("OnEvent").empty());
    EXPECT_TRUE(pkWin->IsPressed());
}

TEST_F(KtWinMarkupTextTest, ALabelWithoutAParentWindowRaisesNoClick) {
    testwindows::RecordingWin* pkListener = Top(0, 0, 1, 1);
    KtWinMarkupText* pkWin = Markup(0, false, nullptr);
    pkWin->SetListener(pkListener);
    bool bHit = false;
    Mouse(15, 25, {KT_MOUSE_LEFT_PRESSED});
    pkWin->ProcessMouse(bHit);
    Mouse(15, 25, {KT_MOUSE_LEFT_RELEASED});
    pkWin->ProcessMouse(bHit);
    EXPECT_TRUE(CallsNamed("OnEvent").empty());
    EXPECT_FALSE(pkWin->IsPressed());
}

TEST_F(KtWinMarkupTextTest, ALabelThatCannotTakeInputIgnoresTheMouse) {
    KtWinMarkupText* pkWin = Markup(0, false, nullptr);
    pkWin->SetEnable(false);
    bool bHit = true;
    Mouse(15, 25, {KT_MOUSE_LEFT_PRESSED});
    pkWin->ProcessMouse(bHit);
    EXPECT_FALSE(bHit);
    EXPECT_FALSE(pkWin->IsPressed());
    EXPECT_EQ(g_pkHoveredWin, nullptr);
}

} // namespace
