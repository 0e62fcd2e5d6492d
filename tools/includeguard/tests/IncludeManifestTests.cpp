/*
 * Runs ReadIncludeManifest on manifest text held in memory and checks both outcomes: the
 * GuardTarget list that a well-formed text yields, and the exact message that a malformed one
 * leaves in the error string. Each call gets its own empty list and string, so no result carries
 * over from one text to the next.
 */
#include "tools/includeguard/IncludeManifest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(IncludeManifest, ReadsEveryField) {
    // A field belongs to the nearest target line above it, so both sources go to base. The text
    // also mixes in a comment, one CRLF line, a blank line and a path with a space, which must
    // stay one value.
    const char* text = "# written by cmake\n"
                       "target base library\r\n"
                       "dir /repo/base\n"
                       "source /repo/base/Base.cpp\n"
                       "source /repo/base/With Space.cpp\n"
                       "\n"
                       "target base_tests test\n"
                       "tests base\n"
                       "link base\n"
                       "target tool program\n"
                       "link base_tests\n"
                       "link base\n";
    std::vector<GuardTarget> targets;
    std::string error;
    ASSERT_TRUE(ReadIncludeManifest(text, targets, error)) << error;
    // An assertion that ends the test, because the indexing below would read past the end of a
    // shorter list.
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_EQ(targets[0].name, "base");
    EXPECT_EQ(targets[0].kind, TargetKind::Library);
    EXPECT_EQ(targets[0].sourceDir, "/repo/base");
    EXPECT_EQ(targets[0].sources,
              (std::vector<std::string>{"/repo/base/Base.cpp", "/repo/base/With Space.cpp"}));
    EXPECT_TRUE(targets[0].links.empty());
    EXPECT_EQ(targets[1].kind, TargetKind::Test);
    EXPECT_EQ(targets[1].tested, "base");
    EXPECT_EQ(targets[1].links, std::vector<std::string>{"base"});
    EXPECT_EQ(targets[2].kind, TargetKind::Program);
    EXPECT_EQ(targets[2].tested, "");
    EXPECT_EQ(targets[2].links, (std::vector<std::string>{"base_tests", "base"}));
}

TEST(IncludeManifest, MistakesNameTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"source /a.cpp\n", "line 1: source before any target"},
        {"target a library\nflavour sweet\n", "line 2: unknown field flavour"},
        {"target a\n", "line 1: target a needs a kind (library, test or program)"},
        {"target a plugin\n", "line 1: target a needs a kind (library, test or program)"},
        {"target a library\n\nlink\n", "line 3: link needs a value"},
        {"target a library\ntarget a program\n", "line 2: target a appears twice"},
        {"target a library\nlink b\n", "target a links unknown target b"},
        {"target a_tests test\ntests a\n", "target a_tests tests unknown target a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<GuardTarget> targets;
        std::string error;
        EXPECT_FALSE(ReadIncludeManifest(c.text, targets, error));
        EXPECT_EQ(error, c.error);
    }
}
