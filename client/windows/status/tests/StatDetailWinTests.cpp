// The stat detail panel on the sample interface data ("Game\MessageWin.nif" and the shared
// frame texture): the line places, the fixed labels, the value texts of the stat-bonus record,
// the re-layout's width rule and the OK button's place, Create's failures and the OK command.

#include "client/windows/status/StatDetailWin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "client/characters/PlayerData.h"
#include "client/services/DisplayText.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/services/KtLayoutFactory.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtTextNode.h"
#include "client/ui/KtUiLayoutFactory.h"
#include "client/ui/tests/ImageSetTestSupport.h"
#include "client/ui/tests/MsgBoxTestSupport.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "tools/uilayout/MessageWinLayout.h"

namespace {

constexpr std::uint32_t kMargin = StatDetailWin::kMargin;

// A null text reads as an empty string: std::string can't be built from a null pointer, and
// comparing std::string values compares the characters, not the addresses.
std::string Str(const char* pcText) {
    return pcText != nullptr ? pcText : "";
}

// Width
//   The measured width of a text in the font.
std::int32_t Width(KtFont* pkFont, const std::string& kText) {
    // GetTextExtent writes the size through its last parameter and takes the length explicitly, so
    // the terminator isn't measured. The height is dropped here; the re-layout test measures both
    // itself.
    SIZE kSize = {0, 0};
    pkFont->GetTextExtent(kText.c_str(), static_cast<std::uint32_t>(kText.size()), kSize);
    return kSize.cx;
}

class StatDetailWinTest : public wmtest::WindowManagerTest {
protected:
    // The base fixture comes first, then the data scope, because the font put into slot 1 belongs
    // to that scope. A failed IsReady ends the set-up, and gtest then skips the test body but
    // still runs TearDown.
    void SetUp() override {
        wmtest::WindowManagerTest::SetUp();
        m_kData.emplace();
        ASSERT_TRUE(m_kData->IsReady());
        // Line 0 uses font slot 1.
        GetFontState().aspFonts[1] = static_cast<KtSlotFont*>(m_kData->Font());
        // SetLayoutFactory hands back the factory it replaces; it is kept so that TearDown can put
        // it back.
        m_pkPreviousFactory = SetLayoutFactory(&m_kFactory);
        // PlayerData is one shared object, so a stat bonus set by one test would otherwise still
        // be there in the next. It is reset on both sides of a test.
        PlayerData::Get().Reset();
    }

    // Undoes SetUp from the windows downwards: the manager shuts down while the font, factory and
    // data its windows were made from still exist, the font slot is cleared before the scope
    // owning the font goes, and the base fixture ends last.
    void TearDown() override {
        Manager().Shutdown();
        PlayerData::Get().Reset();
        SetLayoutFactory(m_pkPreviousFactory);
        GetFontState().aspFonts[1] = nullptr;
        m_kData.reset();
        wmtest::WindowManagerTest::TearDown();
    }

    // A failed creation is recorded but null is still returned, so callers need their own
    // ASSERT_NE before using the window.
    StatDetailWin* Make() {
        StatDetailWin* pkWin = StatDetailWin::CreateStatDetailWin(
            GetSlotTexture(StatDetailWin::kSharedTextureSlot), kMargin, kMargin);
        EXPECT_NE(pkWin, nullptr);
        return pkWin;
    }

    // Optional so that the scope's lifetime follows SetUp and TearDown, inside that of the base
    // fixture, instead of the fixture object's construction and destruction.
    std::optional<MsgBoxDataScope> m_kData;
    KtUiLayoutFactory m_kFactory;
    KtLayoutFactory* m_pkPreviousFactory = nullptr;
};

} // namespace

TEST_F(StatDetailWinTest, TheTwentyLinesSitOnA14PixelPitchBelowTheMargins) {
    StatDetailWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    for (std::uint32_t ui = 0; ui < StatDetailWin::kLineCount; ui++) {
        KtWinText* pkLine = pkWin->GetLine(ui);
        ASSERT_NE(pkLine, nullptr) << ui;
        EXPECT_EQ(pkLine->GetX(), static_cast<std::int32_t>(kMargin)) << ui;
        EXPECT_EQ(pkLine->GetY(), static_cast<std::int32_t>(kMargin + 2 + 14 * ui)) << ui;
        EXPECT_EQ(pkLine->GetWidth(), 256u) << ui;
        EXPECT_EQ(pkLine->GetHeight(), 16u) << ui;
        EXPECT_FALSE(pkLine->IsEnable()) << ui;
    }
    // The last valid index is 19; one past it gives null rather than another line.
    EXPECT_EQ(pkWin->GetLine(20), nullptr);
    // Before any value is shown the panel has its start size.
    EXPECT_EQ(pkWin->GetWidth(), 2 * kMargin + 128);
    EXPECT_EQ(pkWin->GetHeight(), 2 * kMargin + 12);
    ASSERT_NE(pkWin->GetOkButton(), nullptr);
    EXPECT_EQ(pkWin->GetOkButton()->GetCommandId(), StatDetailWin::kOkCommand);
}

TEST_F(StatDetailWinTest, TheFixedLinesTakeTheirTextsAndColours) {
    StatDetailWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    const struct {
        std::uint32_t uiLine;
        std::string kText;
        int iRed, iGreen, iBlue;
    } akCases[] = {
        {0, Str(GetTextData(894386555)), 255, 255, 255},
        {1, " ", 255, 255, 255},
        {2, "", 251, 225, 49},
        {3, "", 149, 251, 192},
        {6, "", 101, 163, 255},
        {9, "", 49, 251, 192},
        {11, "", 191, 135, 225},
        {12, " ", 255, 255, 255},
        {13, Str(GetTextData(2345987066)), 251, 225, 49},
        {14, Str(GetTextData(2346052602)), 154, 251, 49},
        {15, Str(GetTextData(2346118138)), 49, 251, 192},
        {16, Str(GetTextData(2346183674)), 101, 163, 255},
        {17, Str(GetTextData(2346249210)), 191, 135, 225},
        {18, "", 255, 255, 255},
    };
    for (const auto& kCase : akCases) {
        KtWinText* pkLine = pkWin->GetLine(kCase.uiLine);
        ASSERT_NE(pkLine, nullptr);
        EXPECT_EQ(Str(pkLine->GetText()), kCase.kText) << kCase.uiLine;
        ASSERT_NE(pkLine->GetTextNode(), nullptr);
        float fRed = 0, fGreen = 0, fBlue = 0;
        pkLine->GetTextNode()->GetColor(fRed, fGreen, fBlue);
        if (kCase.uiLine < 18) {
            // The node stores colours as floats, so a byte such as 251 may come back as slightly
            // less than 251 after the multiplication. Rounding recovers it where truncation could
            // give 250.
            EXPECT_EQ(std::lround(fRed * 255), kCase.iRed) << kCase.uiLine;
            EXPECT_EQ(std::lround(fGreen * 255), kCase.iGreen) << kCase.uiLine;
            EXPECT_EQ(std::lround(fBlue * 255), kCase.iBlue) << kCase.uiLine;
        }
    }
}

TEST_F(StatDetailWinTest, SetLineIgnoresLinesPastTheLast) {
    StatDetailWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    EXPECT_TRUE(pkWin->SetLine(19, "last", 1, 2, 3, 0));
    EXPECT_EQ(Str(pkWin->GetLine(19)->GetText()), "last");
    EXPECT_FALSE(pkWin->SetLine(20, "past", 1, 2, 3, 0));
    pkWin->SetLineText(20, "past");
    pkWin->SetLineText(19, "again");
    EXPECT_EQ(Str(pkWin->GetLine(19)->GetText()), "again");
}

TEST(StatDetailWinFormat, ValuesShowAPlusOnlyAboveZero) {
    const struct {
        std::uint32_t uiValue;
        const char* pcInteger;
        const char* pcPercent;
    } akCases[] = {
        {0, "0", "0.0%"},
        {1, "+1", "+0.1%"},
        {15, "+15", "+1.5%"},
        {1000, "+1000", "+100.0%"},
        // Negative as an integer; the tenths are read unsigned.
        {0xFFFFFFFDu, "-3", "+429496729.3%"},
    };
    for (const auto& kCase : akCases) {
        char acOut[32];
        // Both formatters get the same 32 bits. 0xFFFFFFFD is -3 when cast to signed, but
        // 4294967293 tenths when unsigned, hence 429496729.3 with a plus. An ordinary 15 splits
        // into 1 and 5 for +1.5%.
        StatDetailWin::FormatInteger(acOut, sizeof(acOut),
                                     static_cast<std::int32_t>(kCase.uiValue));
        EXPECT_STREQ(acOut, kCase.pcInteger) << kCase.uiValue;
        StatDetailWin::FormatPercent(acOut, sizeof(acOut), kCase.uiValue);
        EXPECT_STREQ(acOut, kCase.pcPercent) << kCase.uiValue;
    }
}

TEST_F(StatDetailWinTest, TheValueLinesJoinLabelAndValue) {
    StatDetailWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    const auto Line = [](std::uint32_t uiText, const char* pcValue) {
        return Str(GetTextData(uiText)) + " : " + pcValue;
    };
    StatDetailWin::StatBonusRecord kZero = {};
    StatDetailWin::StatBonusRecord kSome = {{1, 2, 3, 4, 15, 0, 7, 8, 250, 0xFFFFFFFFu}};
    const struct {
        const StatDetailWin::StatBonusRecord* pkRecord;
        std::uint32_t uiLine;
        std::string kText;
    } akCases[] = {
        {&kZero, 2, Line(373311634, "0")},
        {&kZero, 4, Line(3505998927, "0.0%")},
        {&kZero, 10, "MaxHP : 0"},
        {&kZero, 11, "MaxSP : 0"},
        {&kSome, 2, Line(373311634, "+1")},
        {&kSome, 3, Line(373378187, "+2")},
        {&kSome, 4, Line(3505998927, "+1.5%")},
        {&kSome, 5, Line(960245821, "0.0%")},
        {&kSome, 6, Line(658274169, "+3")},
        {&kSome, 7, Line(792103571, "+4")},
        {&kSome, 8, Line(764386418, "+0.7%")},
        {&kSome, 9, Line(641679252, "+0.8%")},
        {&kSome, 10, "MaxHP : +250"},
        {&kSome, 11, "MaxSP : -1"},
    };
    for (const auto& kCase : akCases) {
        // The same window is used throughout, so the step from the zero record to the filled one
        // also shows that old values are replaced.
        pkWin->ShowValues(*kCase.pkRecord);
        EXPECT_EQ(Str(pkWin->GetLine(kCase.uiLine)->GetText()), kCase.kText) << kCase.uiLine;
    }
}

TEST_F(StatDetailWinTest, TheRelayoutFitsTheWidestLineAndPlacesTheButton) {
    StatDetailWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    KtWinBut* pkButton = pkWin->GetOkButton();
    ASSERT_NE(pkButton, nullptr);
    KtFont* pkFont = pkWin->GetLine(0)->GetFont();
    ASSERT_NE(pkFont, nullptr);
    // Signed, because the button's place is found by subtraction and an unsigned difference would
    // wrap below zero.
    const std::int32_t iButtonWidth = static_cast<std::int32_t>(pkButton->GetWidth());

    std::uint32_t uiLastWidth = 0;
    // The MaxHP text grows from "0" to "+5" to "+123456789", so the panel may widen or stay as it
    // is but must not shrink.
    for (std::uint32_t uiMaxHP : {0u, 5u, 123456789u}) {
        StatDetailWin::StatBonusRecord kRecord = {};
        kRecord.auiValue[8] = uiMaxHP;
        pkWin->ShowValues(kRecord);
        std::int32_t iWidest = 0;
        std::int32_t iHeight = 0;
        for (std::uint32_t ui = 0; ui < StatDetailWin::kLineCount; ui++) {
            const std::string kText = Str(pkWin->GetLine(ui)->GetText());
            // Empty lines add neither width nor height. A line holding one space is not empty and
            // still takes its height.
            if (kText.empty()) {
                continue;
            }
            SIZE kSize = {0, 0};
            pkFont->GetTextExtent(kText.c_str(), static_cast<std::uint32_t>(kText.size()), kSize);
            iWidest = std::max(iWidest, static_cast<std::int32_t>(kSize.cx));
            iHeight += kSize.cy + 3;
        }
        // With a widest line of 100 and a button 40 wide, the panel is 190 plus both margins wide
        // and the button's x is 50 - 20 + 20 = 50. The halves are integer divisions, so a widest
        // line of 101 gives the same x.
        EXPECT_EQ(pkWin->GetWidth(), static_cast<std::uint32_t>(iWidest) + 2 * kMargin + 90)
            << uiMaxHP;
        EXPECT_EQ(pkWin->GetHeight(),
                  static_cast<std::uint32_t>(iHeight) + pkButton->GetHeight() + 2 * kMargin);
        EXPECT_EQ(pkButton->GetX(), iWidest / 2 - iButtonWidth / 2 + 20) << uiMaxHP;
        EXPECT_EQ(pkButton->GetY(), iHeight) << uiMaxHP;
        EXPECT_GE(pkWin->GetWidth(), uiLastWidth);
        uiLastWidth = pkWin->GetWidth();
    }
    // A line longer than every label and value decides the width alone.
    const std::string kLong(60, 'W');
    pkWin->SetLineText(19, kLong.c_str());
    // New text set through SetLineText is followed by an explicit re-layout. The loop above makes
    // no such call, so ShowValues has to bring the size up to date itself.
    pkWin->Relayout();
    EXPECT_GT(pkWin->GetWidth(), uiLastWidth);
    EXPECT_EQ(pkWin->GetWidth(),
              static_cast<std::uint32_t>(Width(pkFont, kLong)) + 2 * kMargin + 90);
}

TEST_F(StatDetailWinTest, UpdateShowsThePlayersRecordWhileShown) {
    StatDetailWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    // Stat index 18 + i is entry i of the record.
    const std::uint8_t aucPair[5] = {18 + 4, 15, 0, 0, 0};
    PlayerData::Get().SetStatBonus(aucPair);
    pkWin->SetShow(true);
    pkWin->Update(0.0f);
    EXPECT_EQ(Str(pkWin->GetLine(4)->GetText()), Str(GetTextData(3505998927)) + " : +1.5%");
}

TEST_F(StatDetailWinTest, CreateFailsWithoutThePanelOrTheLayout) {
    const struct {
        const char* pcCase;
        bool bTexture;
        std::uint32_t uiMargin;
        bool bLayout;
    } akCases[] = {
        {"no texture", false, kMargin, true},
        {"margins too wide for the texture", true, 4096, true},
        {"no layout", true, kMargin, false},
    };
    for (const auto& kCase : akCases) {
        if (!kCase.bLayout) {
            // The file stays deleted for the rest of the test, so this case must remain last; a
            // later one would fail for lack of the layout whatever it meant to check.
            ASSERT_EQ(std::remove(m_kData->Folder().PathOf("ResMenu/Game/MessageWin.nif").c_str()),
                      0);
        }
        // Comparing the count before and after shows that a failed creation leaves no half-built
        // window registered.
        const std::size_t uiBefore = Manager().GetRegisteredWindows().size();
        NiTexture* pkTexture =
            kCase.bTexture ? GetSlotTexture(StatDetailWin::kSharedTextureSlot) : nullptr;
        EXPECT_EQ(StatDetailWin::CreateStatDetailWin(pkTexture, kCase.uiMargin, kCase.uiMargin),
                  nullptr)
            << kCase.pcCase;
        EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiBefore) << kCase.pcCase;
    }
}

TEST_F(StatDetailWinTest, TheOkCommandHidesThePanel) {
    StatDetailWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    const struct {
        std::uint32_t uiCommand;
        bool bShown;
    } akCases[] = {{0, true}, {2, true}, {StatDetailWin::kOkCommand, false}};
    for (const auto& kCase : akCases) {
        // Shown again on each pass, so a case doesn't depend on whether the one before it hid the
        // panel.
        Manager().ShowWindow(pkWin);
        pkWin->OnCommand(kCase.uiCommand, 0);
        // Delivers what the command posted before visibility is read, so a hide that goes through
        // the queue has taken effect.
        Manager().DispatchPostedMessages();
        EXPECT_EQ(pkWin->IsShow(), kCase.bShown) << kCase.uiCommand;
    }
}
