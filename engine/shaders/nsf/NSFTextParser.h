#pragma once

// The parse of one text shader file at a time: the scanner over the file's bytes and the
// grammar over the scanner's tokens, with the error routine through which every failure of the
// parse is counted. The state is process-wide; parses must not overlap.

#include <cstddef>

class NSFTextParser {
public:
    // Parse
    //   Scans and parses uiSize bytes at pcInput (a file's whole content), running the
    //   compiler's actions from a fresh compile state, and returns the number of errors found;
    //   0 means the file parsed. After a syntax error the rest of the
    //   input is read and discarded without further messages; an unterminated block comment or
    //   a token the scanner's buffer cannot grow for counts as one error, and the parse ends
    //   there.
    static int Parse(const char* pcInput, std::size_t uiSize);

    // ReportParseError
    //   Counts one error of the file being parsed and writes "* ERROR: Invalid identifier '%s'
    //   at line %d (%s)\n" to standard output with the current token's text, the current line
    //   and the message.
    static void ReportParseError(const char* pcMessage);

    // GetErrorCount
    //   The errors counted so far in the file being parsed.
    static int GetErrorCount();
};
