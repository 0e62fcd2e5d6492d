// The line store's conventions: the reset, the 50-line cap and the separator rule.

#include <gtest/gtest.h>

#include "client/windows/status/tests/ToolTipLinesTestSupport.h"

using tooltiptest::RecordingLines;

TEST(ItemToolTipLines, ResetLeavesFiftyEmptyWhiteLines) {
    RecordingLines kLines;
    kLines.SetLineText(3, "x");
    kLines.SetLineColor(3, kToolTipRed);
    kLines.SetLineColor(49, kToolTipYellow);
    kLines.ResetLines();
    for (const RecordingLines::Line& kLine : kLines.m_akLines) {
        EXPECT_EQ(kLine.m_kText, "");
        EXPECT_TRUE(kLine.m_kColor == kToolTipWhite);
    }
}

TEST(ItemToolTipLines, NoLineIsWrittenAtFiftyOrBeyond) {
    RecordingLines kLines;
    // WriteLine moves the index on itself: "a" goes to 48, "b" to 49, and the index then stands at
    // 50. The third write is refused and must leave the index there, so a caller can go on calling
    // without running past the store.
    std::int32_t iLine = 48;
    EXPECT_TRUE(kLines.WriteLine(iLine, "a", kToolTipRed));
    EXPECT_TRUE(kLines.WriteLine(iLine, "b"));
    EXPECT_EQ(iLine, 50);
    EXPECT_FALSE(kLines.WriteLine(iLine, "c", kToolTipYellow));
    EXPECT_EQ(iLine, 50);
    EXPECT_STREQ(kLines.GetLineText(48), "a");
    EXPECT_TRUE(kLines.m_akLines[48].m_kColor == kToolTipRed);
    EXPECT_STREQ(kLines.GetLineText(49), "b");
    EXPECT_STREQ(kLines.GetLineText(50), "");
    // The lower bound is held as well: a negative index is refused, not used.
    std::int32_t iNegative = -1;
    EXPECT_FALSE(kLines.WriteLine(iNegative, "d"));
}

TEST(ItemToolTipLines, TheSeparatorRuleFollowsOnlyAOneSpaceLine) {
    const struct {
        const char* pcCase;
        const char* pcPrevious; // null: no line before
        std::int32_t iExpected;
    } kCases[] = {
        {"no line yet", nullptr, 0},    {"after a separator", " ", 2},
        {"after an empty line", "", 1}, {"after two spaces", "  ", 1},
        {"after a text", "Sword", 1},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcCase);
        RecordingLines kLines;
        std::int32_t iLine = 0;
        if (kCase.pcPrevious != nullptr) {
            kLines.WriteLine(iLine, kCase.pcPrevious);
        }
        kLines.AddSeparatorRule(iLine);
        // The previous line, if there is one, takes index 0 and moves iLine to 1. Only the
        // one-space line lets the rule add its own line at 1, which makes the expected index 2.
        EXPECT_EQ(iLine, kCase.iExpected);
        if (kCase.iExpected == 2) {
            EXPECT_TRUE(kLines.IsSeparatorLine(1));
        }
    }
    // At the cap the rule writes nothing.
    RecordingLines kFull;
    // The one-space line lands on 49, so the rule's condition is met and only the cap can stop it.
    std::int32_t iLine = 49;
    kFull.WriteLine(iLine, " ");
    kFull.AddSeparatorRule(iLine);
    EXPECT_EQ(iLine, 50);
}
