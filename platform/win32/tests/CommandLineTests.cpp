/*
 * Checks how an argument array becomes one command-line string and how MultiByteToWideChar turns
 * code page 949 and UTF-8 bytes into UTF-16. The joined text is process-wide state:
 * SetProcessCommandLine stores it and GetCommandLineA reads it back. The conversion tests cover
 * sizing, explicit lengths and the inputs that must yield 0.
 */
#include "platform/win32/CommandLine.h"
#include "platform/win32/WideText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct JoinCase {
    std::vector<const char*> Arguments;
    const char* Expected;
};

TEST(CommandLine, JoinsArgumentsAndQuotesBlanksTabsAndEmptyOnes) {
    const JoinCase cases[] = {
        {{}, ""},
        {{"zorvik"}, "zorvik"},
        {{"zorvik", "-full"}, "zorvik -full"},
        {{"/opt/Zorvik Online/zorvik", "-full"}, "\"/opt/Zorvik Online/zorvik\" -full"},
        {{"zorvik", "two words", "-full"}, "zorvik \"two words\" -full"},
        {{"zorvik", "tab\there"}, "zorvik \"tab\there\""},
        {{"zorvik", "", "-p"}, "zorvik \"\" -p"},
        {{"zorvik", "say\"so"}, "zorvik say\"so"},
        {{"zorvik", nullptr}, "zorvik \"\""},
    };
    for (const JoinCase& join : cases) {
        EXPECT_EQ(JoinCommandLine(static_cast<int>(join.Arguments.size()), join.Arguments.data()),
                  join.Expected);
    }
    // A null array gives an empty string even when the count claims three arguments.
    EXPECT_EQ(JoinCommandLine(3, nullptr), "");
}

TEST(CommandLine, TheProcessCommandLineIsWhatMainHandedIn) {
    const char* arguments[] = {"zorvik", "-vqm_server", "10.0.0.1", "say hi"};
    SetProcessCommandLine(4, arguments);
    EXPECT_STREQ(GetCommandLineA(), "zorvik -vqm_server 10.0.0.1 \"say hi\"");
    // Clears the process-wide text again, so nothing from this test stays behind.
    SetProcessCommandLine(0, nullptr);
    EXPECT_STREQ(GetCommandLineA(), "");
}

TEST(WideText, ConvertsCodePage949AndUtf8) {
    const char hangul[] = "\xB0\xA1 OK"; // U+AC00, blank, O, K
    // A null buffer of size 0 only asks for the size: four characters and the terminator make 5,
    // though the source has six bytes.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, hangul, -1, nullptr, 0), 5);
    WCHAR wide[8] = {};
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, hangul, -1, wide, 8), 5);
    EXPECT_EQ(wide[0], u'\xAC00');
    EXPECT_EQ(wide[1], u' ');
    EXPECT_EQ(wide[3], u'K');
    EXPECT_EQ(wide[4], u'\0');
    EXPECT_EQ(MultiByteToWideChar(949, 0, "Arial", 5, wide, 8), 5) << "no terminator";
    // Three bytes become one unit, and length -1 adds the terminator.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xEA\xB0\x80", -1, wide, 8), 2);
    EXPECT_EQ(wide[0], u'\xAC00');
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xF0\x9F\x98\x80", 4, wide, 8), 2)
        << "a surrogate pair";
    // "Select" needs 7 units with its terminator, so 3 are refused instead of being filled with a
    // cut text.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "Select", -1, wide, 3), 0) << "buffer too small";
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, nullptr, -1, wide, 8), 0);
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "x", -1, wide, 8), 0) << "unknown code page";
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xC3", 1, wide, 8), 0) << "cut sequence";
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\xB0", 1, wide, 8), 0) << "lone lead byte";
}

} // namespace
