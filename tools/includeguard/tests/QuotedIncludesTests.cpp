/*
 * Feeds short source texts to FindQuotedIncludes and compares the line and path of each hit, in
 * order, with an expected list. Find turns the hits into pairs, which compare with a plain
 * equality, and an empty expected list means nothing may be reported.
 */
#include "tools/includeguard/QuotedIncludes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Found = std::vector<std::pair<std::size_t, std::string>>;

Found Find(const char* text) {
    Found found;
    for (const QuotedInclude& include : FindQuotedIncludes(text)) {
        found.emplace_back(include.line, include.path);
    }
    return found;
}

} // namespace

TEST(QuotedIncludes, FindsIncludesOutsideComments) {
    struct Case {
        const char* name;
        const char* text;
        Found expected;
    };
    const Case cases[] = {
        {"plain, spaced and trailing comment",
         "#include \"a/A.h\"\n  #  include   \"B.h\" // why\n\t#include\"c.h\"\n",
         {{1, "a/A.h"}, {2, "B.h"}, {3, "c.h"}}},
        {"CRLF lines and no final newline",
         "#include \"a.h\"\r\n\r\n#include \"b.h\"",
         {{1, "a.h"}, {3, "b.h"}}},
        {"angle includes and other directives",
         "#include <a.h>\n#include_next \"b.h\"\n#define X \"c.h\"\n#pragma once\n#include \"\"\n",
         {}},
        {"line comments", "// #include \"a.h\"\nint x; // #include \"b.h\"\n", {}},
        {"block comment over lines",
         "/* start\n#include \"a.h\"\n */ #include \"b.h\"\n/**/#include \"c.h\"\n",
         {{3, "b.h"}, {4, "c.h"}}},
        {"comment openers inside literals",
         "const char* s = \"/* \\\" //\";\nchar c = '\"';\n#include \"a.h\"\n",
         {{3, "a.h"}}},
        {"include text inside a string", "const char* s =\n    \"#include \\\"a.h\\\"\";\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Find(c.text), c.expected);
    }
}
