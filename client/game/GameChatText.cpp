// The chat input's text operations and prefix tests, and the last whisper partner.

#include "client/game/GameChatText.h"

#include <cstring>

#include "client/services/DisplayText.h"
#include "platform/system/CodePage949.h"

// Splits chat input into words and tests its start for the command prefixes, working on raw code
// page 949 bytes. WordLength measures a word for GetFirstWordSpan and HasTwoWords, while CopyWord
// walks the bytes itself because it must also respect the target's size. The one-letter prefix
// tests share MatchPair; the reply test adds a three-byte form and the notice test compares by
// itself. The functions keep no state between calls; the whisper partner defined here is written
// by the whisper line operations.
Name16 g_kLastWhisperPartner;

namespace {

constexpr char kBlank = ' ';

bool IsLead(char c) {
    return IsDBCSLeadByte(static_cast<BYTE>(c)) != 0;
}

// WordLength
//   The bytes of the word at the text, up to its first blank or its end, a lead byte with its
//   trail byte (a lead byte before the end stands alone).
std::size_t WordLength(const char* pcText) {
    std::size_t uiLength = 0;
    while (pcText[uiLength] != '\0' && pcText[uiLength] != kBlank) {
        // The terminator test keeps a lead byte at the very end from stepping over the end of the
        // text, which would send the loop into memory behind it.
        uiLength += (IsLead(pcText[uiLength]) && pcText[uiLength + 1] != '\0') ? 2u : 1u;
    }
    return uiLength;
}

// MatchPair
//   The text begins with the letter, or its other-case twin, and a blank: length 2.
bool MatchPair(const char* pcText, char cLower, char cUpper, std::uint32_t& ruiLength) {
    // The second byte is read only after the first matched a letter, so an empty text is never
    // read past its terminator. On failure the length stays untouched.
    if (pcText == nullptr || (pcText[0] != cLower && pcText[0] != cUpper) || pcText[1] != kBlank) {
        return false;
    }
    ruiLength = 2;
    return true;
}

char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool IsSlashLine(const char* pcText, std::uint32_t& ruiSkip) {
    if (pcText == nullptr || pcText[0] != '/' || IsLead(pcText[0])) {
        return false;
    }
    ruiSkip = 1;
    return true;
}

void CopyWord(const char* pcSource, char* pcTarget, std::size_t uiTargetSize,
              std::uint32_t& ruiCount) {
    ruiCount = 0;
    if (pcTarget == nullptr || uiTargetSize == 0) {
        return;
    }
    // The copy loop writes no terminator; this fill supplies it, together with the byte the loop
    // leaves free.
    std::memset(pcTarget, 0, uiTargetSize);
    if (pcSource == nullptr) {
        return;
    }
    std::size_t uiCount = 0;
    while (pcSource[uiCount] != '\0' && pcSource[uiCount] != kBlank) {
        const std::size_t uiChar =
            (IsLead(pcSource[uiCount]) && pcSource[uiCount + 1] != '\0') ? 2u : 1u;
        // With a target of 4 and two letters followed by a two-byte character, 2 + 2 exceeds 3, so
        // the copy ends at 2 bytes instead of splitting the character.
        if (uiCount + uiChar > uiTargetSize - 1) {
            break;
        }
        std::memcpy(pcTarget + uiCount, pcSource + uiCount, uiChar);
        uiCount += uiChar;
    }
    ruiCount = static_cast<std::uint32_t>(uiCount);
}

bool IsAllBlanks(const char* pcText) {
    if (pcText == nullptr || pcText[0] == '\0') {
        return false;
    }
    for (; *pcText != '\0'; ++pcText) {
        if (*pcText != kBlank) {
            return false;
        }
    }
    return true;
}

bool GetFirstWordSpan(std::uint32_t& ruiSpan, const char* pcText) {
    if (pcText == nullptr || pcText[0] == '\0') {
        return false;
    }
    SkipBlanks(pcText);
    // "bob hi" gives 3 + 1 = 4, the offset of "hi". A lone "bob" also gives 4, one past its
    // terminator, so call HasTwoWords before using the span as an offset.
    ruiSpan = static_cast<std::uint32_t>(WordLength(pcText) + 1);
    return true;
}

bool HasTwoWords(const char* pcText) {
    if (pcText == nullptr) {
        return false;
    }
    SkipBlanks(pcText);
    const std::size_t uiWord = WordLength(pcText);
    if (uiWord == 0) {
        return false;
    }
    const char* pcRest = pcText + uiWord;
    SkipBlanks(pcRest);
    return *pcRest != '\0';
}

bool MatchTextKeyword(std::uint32_t uiTextId, const char* pcWord, std::uint32_t& ruiLength) {
    const char* pcKeyword = GetTextData(uiTextId);
    const std::size_t uiLength = pcKeyword != nullptr ? std::strlen(pcKeyword) : 0;
    // Stored before the tests, so a failed match also overwrites the caller's length, unlike the
    // prefix tests below.
    ruiLength = static_cast<std::uint32_t>(uiLength);
    if (pcWord == nullptr || uiLength == 0) {
        return false;
    }
    for (std::size_t i = 0; i < uiLength; i++) {
        // The word's end differs from every keyword byte, so a shorter word stops here.
        if (FoldAscii(pcWord[i]) != FoldAscii(pcKeyword[i])) {
            return false;
        }
    }
    return true;
}

bool MatchWhisperPrefix(const char* pcText, std::uint32_t& ruiLength) {
    return MatchPair(pcText, 'w', 'W', ruiLength);
}

bool MatchPartyPrefix(const char* pcText, std::uint32_t& ruiLength) {
    return MatchPair(pcText, 'p', 'P', ruiLength);
}

bool MatchGuildPrefix(const char* pcText, std::uint32_t& ruiLength) {
    return MatchPair(pcText, 'g', 'G', ruiLength);
}

bool MatchAcademyPrefix(const char* pcText, std::uint32_t& ruiLength) {
    return MatchPair(pcText, 'a', 'A', ruiLength);
}

bool MatchReplyPrefix(const char* pcText, std::uint32_t& ruiLength) {
    if (MatchPair(pcText, 'r', 'R', ruiLength)) {
        return true;
    }
    static constexpr char kHangulReply[] = "\xA4\xA1 ";
    if (pcText == nullptr || std::strncmp(pcText, kHangulReply, 3) != 0) {
        return false;
    }
    ruiLength = 3;
    return true;
}

bool MatchShoutPrefix(const char* pcText, std::uint32_t& ruiLength) {
    return MatchPair(pcText, 's', 'S', ruiLength);
}

bool MatchNoticePrefix(const char* pcText, std::uint32_t& ruiLength) {
    if (pcText == nullptr || (pcText[0] != 'n' && pcText[0] != 'N') || pcText[1] != '\0') {
        return false;
    }
    // The 2 counts the terminator, so text + 2 lies behind the end and must not be read as a
    // message.
    ruiLength = 2;
    return true;
}

std::uint32_t GetGatheringKind(std::uint32_t uiKind) {
    switch (uiKind) {
    case 9:
    case 21:
        return 0;
    case 10:
        return 2;
    default:
        return 1;
    }
}
