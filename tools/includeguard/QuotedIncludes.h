#pragma once

// Finds the quoted includes of a C or C++ file: the #include "..." lines outside comments.

#include <string>
#include <string_view>
#include <vector>

// One #include "..." line: its 1-based line number and the quoted path.
struct QuotedInclude {
    std::size_t line = 0;
    std::string path;
};

// FindQuotedIncludes
//   The quoted includes of text in order; <...> includes, other directives and includes inside
//   // or /* */ comments are left out (string and character literals are skipped, so a "/*"
//   inside one opens no comment). Empty for text without any.
std::vector<QuotedInclude> FindQuotedIncludes(std::string_view text);
