#include "engine/app/NiCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Arguments
//   The arguments from slot 1 on.
std::vector<std::string> Arguments(const NiCommandLine& kLine) {
    std::vector<std::string> kArgs;
    for (std::uint32_t i = 1; i < kLine.GetArgCount(); i++) {
        kArgs.emplace_back(kLine.GetArg(i));
    }
    return kArgs;
}

} // namespace

TEST(NiCommandLine, SplitsAsTheProgramEntryExpects) {
    struct Case {
        const char* m_pcText;
        std::vector<std::string> m_kArgs;
    };
    const Case akCases[] = {
        {"-full", {"-full"}},
        {"a b\tc", {"a", "b", "c"}},
        // Two words quoted together stay one argument, without the quotes.
        {"\"two words\" -full", {"two words", "-full"}},
        // A leading blank gives an empty first argument.
        {" -full -nvperf", {"", "-full", "-nvperf"}},
        // Line breaks are blanks; runs of blanks and tabs separate once.
        {"-full\r\n-refrast\n\n  \t-swvertex", {"-full", "-refrast", "-swvertex"}},
        // A quote inside an unquoted argument is an ordinary character; no escapes.
        {"ab\"cd -x", {"ab\"cd", "-x"}},
        {"\"open to the end", {"open to the end"}},
        {"\"\" x", {"", "x"}},
        {"trailing   ", {"trailing"}},
    };
    for (const Case& kCase : akCases) {
        NiCommandLine kLine(kCase.m_pcText);
        EXPECT_EQ(Arguments(kLine), kCase.m_kArgs) << kCase.m_pcText;
        ASSERT_NE(kLine.GetArg(0), nullptr);
        EXPECT_EQ(kLine.GetArg(kLine.GetArgCount()), nullptr);
    }
}

TEST(NiCommandLine, EmptyOrNullTextHasNoArguments) {
    for (const char* pcText : {static_cast<const char*>(nullptr), ""}) {
        NiCommandLine kLine(pcText);
        EXPECT_EQ(kLine.GetArgCount(), 1u);
        EXPECT_EQ(kLine.GetArg(0), nullptr);
        bool bFound = true;
        EXPECT_EQ(kLine.FindSwitch("full", bFound), 0u);
        EXPECT_FALSE(bFound);
        EXPECT_STREQ(kLine.GetLastError(), "option not found");
    }
}

TEST(NiCommandLine, SwitchesMatchExactlyAndOncePerArgument) {
    NiCommandLine kLine("-Full full -full -fullscreen -full");
    bool bFound = false;
    // Capital F, no dash and a longer word never match.
    EXPECT_EQ(kLine.FindSwitch("full", bFound), 3u);
    EXPECT_TRUE(bFound);
    // Given twice: the second search finds the second one, the third finds none.
    EXPECT_EQ(kLine.HasSwitch("full"), 5u);
    EXPECT_EQ(kLine.FindSwitch("full", bFound), 0u);
    EXPECT_FALSE(bFound);
    EXPECT_STREQ(kLine.GetLastError(), "option not found");
    EXPECT_EQ(kLine.HasSwitch("Full"), 1u);
    EXPECT_EQ(kLine.HasSwitch(nullptr), 0u);
}

TEST(NiCommandLine, QuotedWordsThenSwitchFindsItAtIndexTwo) {
    NiCommandLine kLine("\"C:\\Program Files\" -full");
    EXPECT_EQ(kLine.GetArgCount(), 3u);
    EXPECT_STREQ(kLine.GetArg(1), "C:\\Program Files");
    EXPECT_EQ(kLine.HasSwitch("full"), 2u);
}

TEST(NiCommandLine, LeadingBlankShiftsButSearchStillFinds) {
    NiCommandLine kLine(" -refrast -full");
    EXPECT_STREQ(kLine.GetArg(1), "");
    EXPECT_EQ(kLine.HasSwitch("full"), 3u);
    EXPECT_EQ(kLine.HasSwitch("refrast"), 2u);
}
