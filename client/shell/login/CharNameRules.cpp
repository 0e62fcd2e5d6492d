#include "client/shell/login/CharNameRules.h"

#include <cstring>

#include "client/services/WordFilters.h"

namespace {

// The Korean standard code's common syllables: lead x 94 + trail - 16705 counts them from 0.
constexpr std::int32_t kHangulBase = 16705;
constexpr std::int32_t kHangulRowLength = 94;
constexpr std::int32_t kHangulCount = 2350;

// The punctuation a name never holds.
constexpr char kRefusedPunctuation[] = "'\\/:*?<>|~!@%&;.,()+-#$[]\"` ";

// IsNameCharacter
//   True for an ASCII letter, digit or '_'.
bool IsNameCharacter(unsigned char ucByte) {
    return (ucByte >= 'a' && ucByte <= 'z') || (ucByte >= 'A' && ucByte <= 'Z') ||
           (ucByte >= '0' && ucByte <= '9') || ucByte == '_';
}

// HasForeignDoubleByte
//   True when a double-byte character of the text (a byte with the top bit set and the byte
//   after it) is not a common syllable, or a lead byte ends the text.
bool HasForeignDoubleByte(const unsigned char* pucText, std::size_t uiLength) {
    for (std::size_t i = 0; i < uiLength; i++) {
        if (pucText[i] < 0x80) {
            continue;
        }
        if (i + 1 >= uiLength || !IsCommonHangulSyllable(pucText[i], pucText[i + 1])) {
            return true;
        }
        i++;
    }
    return false;
}

// HasRefusedCharacter
//   True when a byte of the text is refused punctuation or not a name character.
bool HasRefusedCharacter(const unsigned char* pucText, std::size_t uiLength) {
    for (std::size_t i = 0; i < uiLength; i++) {
        const unsigned char ucByte = pucText[i];
        if (std::memchr(kRefusedPunctuation, ucByte, sizeof(kRefusedPunctuation) - 1) != nullptr ||
            !IsNameCharacter(ucByte)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool IsCommonHangulSyllable(std::uint8_t ucLead, std::uint8_t ucTrail) {
    const std::int32_t iIndex = ucLead * kHangulRowLength + ucTrail - kHangulBase;
    return iIndex >= 0 && iIndex < kHangulCount;
}

CharNameCheck CheckNewCharacterName(const char* pcText) {
    if (pcText == nullptr || pcText[0] == '\0') {
        return CharNameCheck::Empty;
    }
    const std::size_t uiLength = std::strlen(pcText);
    if (uiLength < kCharNameMinLength) {
        return CharNameCheck::TooShort;
    }
    const auto* pucText = reinterpret_cast<const unsigned char*>(pcText);
    if (HasForeignDoubleByte(pucText, uiLength) || HasRefusedCharacter(pucText, uiLength) ||
        IsBadName(pcText)) {
        return CharNameCheck::Refused;
    }
    return CharNameCheck::Accepted;
}
