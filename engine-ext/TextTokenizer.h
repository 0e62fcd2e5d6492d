#pragma once

// Holds a whole text file in memory and cuts it into tokens: words of letters, digits, '_',
// '.', '-' and '\', and one-character tokens for each member of a set of special characters.
// Everything else separates tokens; "//" line comments and "/*" block comments are skipped.
// Bytes of 128 and above are never word characters. The file's text ends at its first zero
// byte. One tokenizer serves one parse on the caller's stack.

#include <cstdint>
#include <set>

class TextTokenizer {
public:
    // The size of a token buffer: a token holds at most 255 characters and its zero byte.
    static constexpr std::uint32_t kTokenSize = 256;

    // TextTokenizer
    //   No text: every token read is the end.
    TextTokenizer();

    // ~TextTokenizer
    //   Frees the text.
    virtual ~TextTokenizer();

    TextTokenizer(const TextTokenizer&) = delete;
    TextTokenizer& operator=(const TextTokenizer&) = delete;

    // LoadFile
    //   Reads the file in text mode (CR LF as LF) into a new text and starts at its beginning;
    //   false, with no text, when it cannot be read (an unopenable file shows the message box
    //   "FileOpenError" with the path first).
    bool LoadFile(const char* pcPath);

    // SetSpecialChars
    //   Makes the uiCount characters at pcChars the special set (none for null); true.
    bool SetSpecialChars(const char* pcChars, std::uint32_t uiCount);

    // NextToken
    //   Reads the next token into the kTokenSize bytes at pcOut, zero-terminated, and moves past
    //   it; false with an empty token at the end of the text. A longer word is cut at 255
    //   characters and its rest consumed.
    bool NextToken(char* pcOut);

    // PeekTokenEquals
    //   The string comparison of pcText with the next token (empty at the end), 0 when they are
    //   equal; the position does not move.
    int PeekTokenEquals(const char* pcText);

    // NextRawChar
    //   The character at the position in cChar, and moves past it; false at the end of the text.
    bool NextRawChar(char& cChar);

    // IsSpecial
    //   True when cChar is in the special set.
    bool IsSpecial(char cChar) const { return m_abSpecial[static_cast<unsigned char>(cChar)]; }

    std::uint32_t m_uiLength; // characters read from the file
    std::uint32_t m_uiPos;    // the next character to examine
    char* m_pcText;           // m_uiLength characters and a zero byte; null before a load
    std::set<char> m_kSpecials;

private:
    // The special set by byte value, for the token loop.
    bool m_abSpecial[256];
};
