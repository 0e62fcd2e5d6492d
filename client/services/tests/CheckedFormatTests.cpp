/*
 * Checks that a display text is formatted only when its conversions agree with the number and
 * kinds of the arguments. On a mismatch the call returns false and copies the text out as it
 * stands, conversions included. In both cases the output is cut to its size and ends in a zero.
 * The first test gathers its calls through Format into a table, the second calls the formatter
 * directly with tight buffers, and the last writes fuzz seeds on request.
 */
#include "client/services/CheckedFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// One call's outcome: what it was, what it wrote and whether it formatted.
struct Case {
    const char* pcWhat;
    std::string kResult;
    bool bFormatted;
};

// The arguments keep the types they have at the call, so a row can pair a conversion with an
// argument of the wrong kind.
template <class... Args>
Case Format(const char* pcWhat, const char* pcText, Args... args) {
    char acOut[64];
    // Filled with '#', so output that was never written cannot pass for an empty result.
    std::memset(acOut, '#', sizeof(acOut));
    const bool bFormatted = FormatDisplayText(acOut, sizeof(acOut), pcText, args...);
    // The text is copied into the Case's string here, before the local buffer goes away.
    return {pcWhat, acOut, bFormatted};
}

TEST(CheckedFormatTest, FormatsOnlyWhenConversionsMatchTheArguments) {
    const std::int64_t llBig = 5000000000LL;
    struct Row {
        Case kCase;
        bool bFormatted;
        const char* pcExpected;
    };
    // The calls run while this table is built; the loop below only compares. In the third row 2.25
    // is exact in binary, so %05.1f rounds the tie to the even digit and gives 002.2.
    const Row akRows[] = {
        {Format("integer and text", "%s reached level %d.", "Mira", 61), true,
         "Mira reached level 61."},
        {Format("unsigned and hex", "%u/%X/%o/%c", 4294967295u, 255, 8, 'A'), true,
         "4294967295/FF/10/A"},
        {Format("width, flags, precision", "[%-5d|%05.1f|%.2s]", 7, 2.25, "abc"), true,
         "[7    |002.2|ab]"},
        {Format("64-bit arguments, any length written", "%I64d %lld %ld", llBig, llBig, 3), true,
         "5000000000 5000000000 3"},
        {Format("percent signs", "100%% of %d%%", 5), true, "100% of 5%"},
        {Format("no conversion, no argument", "plain text"), true, "plain text"},
        {Format("null text argument", "[%s]", static_cast<const char*>(nullptr)), true, "[]"},
        {Format("a missing argument", "%s has %d gold", "Mira"), false, "%s has %d gold"},
        {Format("an extra argument", "%d gold", 5, 6), false, "%d gold"},
        {Format("a text where a number goes", "%d gold", "five"), false, "%d gold"},
        {Format("a number where a text goes", "%s gold", 5), false, "%s gold"},
        {Format("a real where an integer goes", "%d", 1.5), false, "%d"},
        {Format("%n is never written", "%d%n", 5, 6), false, "%d%n"},
        {Format("a star width", "%*d", 5, 6), false, "%*d"},
        {Format("a huge width", "%99999d", 5), false, "%99999d"},
        {Format("a wide character", "%S", "x"), false, "%S"},
        {Format("a cut conversion", "gold %", 5), false, "gold %"},
    };
    for (const Row& kRow : akRows) {
        SCOPED_TRACE(kRow.kCase.pcWhat);
        EXPECT_EQ(kRow.kCase.bFormatted, kRow.bFormatted);
        EXPECT_EQ(kRow.kCase.kResult, kRow.pcExpected);
    }
}

TEST(CheckedFormatTest, OutputIsBoundedAndTerminated) {
    char acOut[8];
    // Eight bytes hold seven characters and the zero. A cut result still counts as formatted.
    EXPECT_TRUE(FormatDisplayText(acOut, sizeof(acOut), "%s and more", "a long name"));
    EXPECT_STREQ(acOut, "a long ");
    EXPECT_FALSE(FormatDisplayText(acOut, sizeof(acOut), "%s %s unmatched", "x"));
    EXPECT_STREQ(acOut, "%s %s u");
    char acOne[1] = {'#'};
    // A single byte has room for the terminator alone, and the call still succeeds.
    EXPECT_TRUE(FormatDisplayText(acOne, sizeof(acOne), "%d", 12345));
    EXPECT_EQ(acOne[0], '\0');
    // With size 0 there is no room even for the terminator, so the call reports false.
    EXPECT_FALSE(FormatDisplayText(acOne, 0, "%d", 1));
    // A null text also fails, but it empties the output, replacing the text left by the call
    // before.
    EXPECT_FALSE(FormatDisplayText(acOut, sizeof(acOut), nullptr, 1));
    EXPECT_STREQ(acOut, "");

    // A text argument longer than any piece is taken whole before the cut.
    const std::string kLong(3000, 'x');
    char acBig[4096];
    EXPECT_TRUE(FormatDisplayText(acBig, sizeof(acBig), "<%s>", kLong.c_str()));
    EXPECT_EQ(std::string(acBig), "<" + kLong + ">");
}

} // namespace

// The seeds of the checked-format fuzz target, written into $CHECKED_FORMAT_FUZZ_SEEDS when it
// is set (fuzz/seeds/checked_format holds what this wrote): output size, argument count, the
// argument kinds, then the text.
TEST(CheckedFormatSeeds, WritesTheFuzzSeedsWhenAsked) {
    const char* pcFolder = std::getenv("CHECKED_FORMAT_FUZZ_SEEDS");
    if (pcFolder == nullptr) {
        GTEST_SKIP() << "CHECKED_FORMAT_FUZZ_SEEDS is not set";
    }
    // The lengths passed to std::string are needed because some headers contain zero bytes, which
    // would otherwise end the literal early. A header is 2 bytes plus one per argument, so the
    // count byte and the length must change together.
    const struct {
        const char* pcName;
        std::string kBytes;
    } akSeeds[] = {
        {"level.txt", std::string("\x40\x02\x03\x00", 4) + "%s reached level %d."},
        {"percent.txt", std::string("\x20\x01\x00", 3) + "100%% of %5.2d%%"},
        {"mismatch.txt", std::string("\x30\x01\x02", 3) + "%s and %d"},
        {"lengths.txt", std::string("\x50\x03\x01\x02\x04", 5) + "%I64d %.3f %p %n"},
        {"cut.txt", std::string("\x05\x01\x03", 3) + "%-40s|"},
    };
    for (const auto& kSeed : akSeeds) {
        std::FILE* pkFile = std::fopen((std::string(pcFolder) + "/" + kSeed.pcName).c_str(), "wb");
        ASSERT_NE(pkFile, nullptr) << kSeed.pcName;
        EXPECT_EQ(std::fwrite(kSeed.kBytes.data(), 1, kSeed.kBytes.size(), pkFile),
                  kSeed.kBytes.size());
        std::fclose(pkFile);
    }
}
