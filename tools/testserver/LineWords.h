#pragma once

// The words of one line of the test server's text files (the accounts file and fault lines).

#include <string_view>
#include <vector>

// SplitWords
//   The blank-separated words of kLine (blanks are spaces and tabs), in order; none for an
//   empty or blank line. The views point into kLine.
std::vector<std::string_view> SplitWords(std::string_view kLine);
