/*
 * Checks that NiTextKeyMatcher accepts a key text only when it equals the wanted text exactly, and
 * that it remembers the accepted one. A table of cases feeds one parameterised test, and a
 * separate test covers the matcher's own copy of the wanted text.
 */
#include <gtest/gtest.h>

#include "engine/animation/NiTextKeyMatcher.h"

namespace {

struct MatchCase {
    const char* pcName;
    const char* pcWanted;
    const char* pcKeyText;
    bool bMatches;
};

class TextKeyMatcherCase : public testing::TestWithParam<MatchCase> {};

TEST_P(TextKeyMatcherCase, MatchesExactCaseSensitiveTextOnly) {
    const MatchCase& kCase = GetParam();
    NiTextKeyMatcherPtr spMatcher = new NiTextKeyMatcher(kCase.pcWanted);
    EXPECT_EQ(spMatcher->Matches(kCase.pcKeyText), kCase.bMatches);
    // Compares pointers, not letters: a match must hand back the very pointer given to Matches,
    // and a failed one leaves null in a new matcher.
    EXPECT_EQ(spMatcher->GetLastMatch(), kCase.bMatches ? kCase.pcKeyText : nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextKeyMatcherCase,
                         testing::Values(MatchCase{"Equal", "start", "start", true},
                                         MatchCase{"OtherCase", "start", "Start", false},
                                         MatchCase{"Prefix", "start", "star", false},
                                         MatchCase{"Longer", "start", "start2", false},
                                         MatchCase{"NullKeyText", "start", nullptr, false},
                                         MatchCase{"NullWanted", nullptr, "start", false},
                                         MatchCase{"EmptyBoth", "", "", true}),
                         [](const testing::TestParamInfo<MatchCase>& kInfo) {
                             // This becomes part of the test's name, so each case needs a unique
                             // one without spaces.
                             return kInfo.param.pcName;
                         });

TEST(TextKeyMatcher, KeepsItsOwnCopyOfTheWantedText) {
    char acText[] = "hit";
    NiTextKeyMatcherPtr spMatcher = new NiTextKeyMatcher(acText);
    // The caller's buffer now reads "bit". A matcher that had kept the pointer would accept "bit"
    // and refuse "hit".
    acText[0] = 'b';
    EXPECT_STREQ(spMatcher->GetMatchText(), "hit");
    EXPECT_TRUE(spMatcher->Matches("hit"));
    EXPECT_FALSE(spMatcher->Matches(acText));
}

} // namespace
