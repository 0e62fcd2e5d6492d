/*
 * Reads a text file into one zero-terminated buffer and steps a single position through it.
 * NextToken, PeekTokenEquals and NextRawChar share that position, so a caller can switch between
 * tokens and raw characters in mid-text. LoadFile and SetSpecialChars may come in either order,
 * since loading leaves the special set alone.
 */
#include "engine-ext/TextTokenizer.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "platform/system/MessageBox.h"
#include "platform/system/PlatformFile.h"

namespace {

constexpr std::uint32_t kMaxTokenLength = TextTokenizer::kTokenSize - 1;

// IsWordChar
//   Letters, digits, '_', '.', '-' and '\'. The tests are on the signed value, so no byte of
//   128 or above is a word character.
bool IsWordChar(char cChar) {
    const signed char c = static_cast<signed char>(cChar);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '-' || c == '\\';
}

} // namespace

TextTokenizer::TextTokenizer() : m_uiLength(0), m_uiPos(0), m_pcText(nullptr), m_abSpecial{} {}

TextTokenizer::~TextTokenizer() {
    delete[] m_pcText;
}

bool TextTokenizer::LoadFile(const char* pcPath) {
    // The state is cleared before anything can fail, so each early return leaves no text rather
    // than the previous file's.
    m_uiPos = 0;
    m_uiLength = 0;
    delete[] m_pcText;
    m_pcText = nullptr;

    std::unique_ptr<PlatformFile> spFile = PlatformFile::Open(pcPath, "rt");
    if (!spFile) {
        MessageBoxA(nullptr, pcPath, "FileOpenError", MB_OK);
        return false;
    }
    // The raw size bounds the characters a text-mode read delivers.
    if (!spFile->Seek(0, SEEK_END)) {
        return false;
    }
    const std::int64_t lSize = spFile->Tell();
    // The largest 32-bit value is refused as well, because uiSize + 1 would wrap to 0 for it.
    if (lSize < 0 || lSize >= std::numeric_limits<std::uint32_t>::max() ||
        !spFile->Seek(0, SEEK_SET)) {
        return false;
    }
    const std::uint32_t uiSize = static_cast<std::uint32_t>(lSize);
    char* pcText = new (std::nothrow) char[uiSize + 1];
    if (!pcText) {
        return false;
    }
    const std::size_t uiRead = uiSize > 0 ? spFile->Read(pcText, uiSize) : 0;
    // Terminated at the count read, not at the file size: the four bytes a, CR, LF, b arrive as
    // three characters.
    pcText[uiRead] = 0;
    m_pcText = pcText;
    m_uiLength = static_cast<std::uint32_t>(uiRead);
    return true;
}

bool TextTokenizer::SetSpecialChars(const char* pcChars, std::uint32_t uiCount) {
    m_kSpecials.clear();
    std::memset(m_abSpecial, 0, sizeof(m_abSpecial));
    for (std::uint32_t ui = 0; pcChars && ui < uiCount; ui++) {
        m_kSpecials.insert(pcChars[ui]);
        m_abSpecial[static_cast<unsigned char>(pcChars[ui])] = true;
    }
    return true;
}

bool TextTokenizer::NextToken(char* pcOut) {
    pcOut[0] = 0;
    if (!m_pcText) {
        return false;
    }
    const char* pcText = m_pcText;
    std::uint32_t uiPos = m_uiPos;
    std::uint32_t uiCount = 0;
    bool bWord = false;
    for (;;) {
        const char c = pcText[uiPos];
        // Word characters are tested before the special set, so a '-' placed in that set still
        // joins a word and is never a token of its own.
        if (IsWordChar(c)) {
            if (uiCount < kMaxTokenLength) {
                pcOut[uiCount++] = c;
            }
            bWord = true;
            uiPos++;
            continue;
        }
        // The character that ended the word is not consumed: "ab{" gives "ab" here and leaves '{'
        // for the next call.
        if (bWord) {
            // Also at the end of the text: the last word is a token of its own.
            pcOut[uiCount] = 0;
            m_uiPos = uiPos;
            return true;
        }
        if (c == 0) {
            m_uiPos = uiPos;
            return false;
        }
        // Tested before the comment marks, so with '/' in the special set no comment is
        // recognised.
        if (IsSpecial(c)) {
            pcOut[0] = c;
            pcOut[1] = 0;
            m_uiPos = uiPos + 1;
            return true;
        }
        if (c == '/' && pcText[uiPos + 1] == '/') {
            uiPos += 2;
            while (pcText[uiPos] != 0 && pcText[uiPos] != '\n') {
                uiPos++;
            }
            if (pcText[uiPos] == '\n') {
                uiPos++;
            }
        } else if (c == '/' && pcText[uiPos + 1] == '*') {
            // Each asterisk takes the character after it with it; the comment ends when that
            // character is a slash.
            uiPos += 2;
            // An unclosed comment runs to the terminator, and the outer loop then reports the end
            // of the text.
            while (pcText[uiPos] != 0) {
                const char cTaken = pcText[uiPos++];
                if (cTaken != '*' || pcText[uiPos] == 0) {
                    continue;
                }
                if (pcText[uiPos++] == '/') {
                    break;
                }
            }
        } else {
            uiPos++;
        }
    }
}

int TextTokenizer::PeekTokenEquals(const char* pcText) {
    char acToken[kTokenSize];
    const std::uint32_t uiPos = m_uiPos;
    NextToken(acToken);
    // NextToken changes no other member, so putting the position back undoes the read completely.
    m_uiPos = uiPos;
    return std::strcmp(pcText, acToken);
}

bool TextTokenizer::NextRawChar(char& cChar) {
    // The position never moves past the terminator, so further calls keep answering false. Blanks
    // and comment marks are delivered like any other character.
    if (!m_pcText || m_pcText[m_uiPos] == 0) {
        return false;
    }
    cChar = m_pcText[m_uiPos++];
    return true;
}
