#pragma once

// The scanner of text shader files (.NSF): keywords, numbers, names, paths, quoted texts and
// comments, one token per call, over a file's bytes held in memory. Its state (input position,
// line counter, current token text) is process-wide and belongs to one file at a time.
//
// At each position the longest text that forms a token is taken; where several token rules
// match the same longest text the earlier rule wins, in this order: blanks and tabs, N_INT,
// N_FLOAT, N_HEX, N_VERSION, a line comment, a block comment, punctuation, keywords (and TRUE,
// FALSE), a line feed, a carriage return, N_STRING, PATH, N_QUOTE, and any other character,
// which is written to standard output and skipped. Input ends at the end of the bytes or at
// the first byte 0xFF.

#include <cstddef>

#include "engine/shaders/nsf/NSFGrammar.h"

class NSFScanner {
public:
    // The size the token buffer starts at; it doubles when a token needs more.
    static constexpr std::size_t BUFFER_SIZE = 16384;
    // The least size of a quoted text's buffer, so that following texts can be appended to it.
    static constexpr std::size_t QUOTE_BUFFER_SIZE = 6145;

    // One accepted spelling of a keyword token (compared without regard to case).
    struct Keyword {
        const char* m_pcSpelling;
        int m_iToken;
    };

    // Start
    //   Makes a fresh token buffer of BUFFER_SIZE bytes. False, with "out of dynamic memory in
    //   yy_create_buffer()" on standard error, when it cannot be had; the next file's scan then
    //   tries again.
    static bool Start();

    // Release
    //   Frees the token buffer and forgets the input.
    static void Release();

    // BeginFile
    //   Starts scanning uiSize bytes at pcInput (kept by the caller until the file's scan ends)
    //   with the line counter at 1.
    static void BeginFile(const char* pcInput, std::size_t uiSize);

    // Scan
    //   The next token's kind, with its value in kValue (a heap copy for PATH, N_STRING and
    //   N_QUOTE, released with FreeText); 0 at the end of input, and from then on.
    static int Scan(NSFSTYPE& kValue);

    // GetTokenText
    //   The text of the token last matched; empty at the end of input.
    static const char* GetTokenText();

    // GetLineNumber
    //   The current line, counted from 1.
    static int GetLineNumber();

    // HasFailed
    //   True when the file's input ended at an unterminated block comment or at a token the
    //   buffer could not grow for; the failure's text has been written.
    static bool HasFailed();

    // GetBufferSize
    //   The token buffer's size in bytes; 0 before Start.
    static std::size_t GetBufferSize();

    // SetBufferLimit
    //   The largest size the token buffer may be made or grown to (no limit but the memory's
    //   by default): tests lower it to see the failures of a full memory.
    static void SetBufferLimit(std::size_t uiLimit);

    // FreeText
    //   Releases a text value of Scan; null is ignored.
    static void FreeText(char* pcText);

    // GetKeywords
    //   The keyword spellings (TRUE and FALSE not counted) in token order; uiCount is set to
    //   their number.
    static const Keyword* GetKeywords(std::size_t& uiCount);
};

// nsflex
//   The parser's call for the next token: Scan into the parser's token value.
int nsflex();
