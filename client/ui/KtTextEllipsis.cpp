#include "client/ui/KtTextEllipsis.h"

#include <cstring>

#include "client/ui/KtWinText.h"
#include "platform/system/CodePage949.h"

namespace {

constexpr char kDots[] = "...";
constexpr std::uint32_t kDotsLength = sizeof(kDots) - 1;
constexpr char kColorKeyword[] = "color";

// CharLength
//   The bytes of the character at pcText (not at the terminator): 2 for a lead byte with a
//   byte after it, else 1.
std::uint32_t CharLength(const char* pcText) {
    return IsDBCSLeadByte(static_cast<BYTE>(pcText[0])) && pcText[1] != '\0' ? 2 : 1;
}

// IsLoneLead
//   Whether the character at pcText is a lead byte without a trail byte (one before the
//   terminator): shortened forms drop it, as whatever follows it would become its trail.
bool IsLoneLead(const char* pcText) {
    return IsDBCSLeadByte(static_cast<BYTE>(pcText[0])) && pcText[1] == '\0';
}

// IsLineBreak
//   Whether the byte is a carriage return or a line feed.
bool IsLineBreak(char cByte) {
    return cByte == '\r' || cByte == '\n';
}

// A colour group's text as kept: at most kMarkupFieldMax bytes, without blanks.
struct GroupText {
    char acText[kMarkupFieldMax + 1];
    std::uint32_t uiLength;
};

// ReadGroupText
//   Reads a group's text at pcText up to its "}" or the terminator into kField, keeping
//   whole characters that are not blanks or line breaks until one does not fit; the rest is
//   skipped. Where the reading stopped: at the "}" or at the terminator.
const char* ReadGroupText(const char* pcText, GroupText& kField) {
    kField.uiLength = 0;
    bool bFull = false;
    while (*pcText != '\0' && *pcText != '}') {
        const std::uint32_t uiChar = CharLength(pcText);
        const bool bDropped = *pcText == ' ' || IsLineBreak(*pcText) || IsLoneLead(pcText);
        if (!bDropped && !bFull) {
            if (kField.uiLength + uiChar <= kMarkupFieldMax) {
                std::memcpy(kField.acText + kField.uiLength, pcText, uiChar);
                kField.uiLength += uiChar;
            } else {
                bFull = true;
            }
        }
        pcText += uiChar;
    }
    kField.acText[kField.uiLength] = '\0';
    return pcText;
}

// What a text with colour groups is made of, in order.
enum TokenKind {
    TOKEN_END,   // the terminator
    TOKEN_CHAR,  // one visible character
    TOKEN_OPEN,  // a group's header; its name is the walker's
    TOKEN_CLOSE, // the end of a group
    TOKEN_MARK,  // a "}" outside a group after a group was read: markup nothing draws
};

struct Token {
    TokenKind eKind;
    const char* pcBytes;   // TOKEN_CHAR: the character
    std::uint32_t uiBytes; // TOKEN_CHAR: its bytes
};

// Walks a text token by token; a group's text is read whole at its header.
class MarkupWalker {
public:
    explicit MarkupWalker(const char* pcText)
        : m_pcText(pcText), m_pcEnd(pcText + std::strlen(pcText)), m_bInGroup(false),
          m_bGroupSeen(false), m_uiGroupPos(0) {}

    // Next
    //   The next token; TOKEN_END at the end (and after it).
    Token Next() {
        if (m_bInGroup) {
            if (m_uiGroupPos < m_kGroupText.uiLength) {
                const char* pcChar = m_kGroupText.acText + m_uiGroupPos;
                const std::uint32_t uiChar = CharLength(pcChar);
                m_uiGroupPos += uiChar;
                return {TOKEN_CHAR, pcChar, uiChar};
            }
            m_bInGroup = false;
            return {TOKEN_CLOSE, nullptr, 0};
        }
        while (IsLineBreak(*m_pcText) || IsLoneLead(m_pcText)) {
            m_pcText++;
        }
        if (*m_pcText == '\0') {
            return {TOKEN_END, nullptr, 0};
        }
        if (*m_pcText == '{' && OpenGroup()) {
            return {TOKEN_OPEN, nullptr, 0};
        }
        if (*m_pcText == '}' && m_bGroupSeen) {
            m_pcText++;
            return {TOKEN_MARK, nullptr, 0};
        }
        const char* pcChar = m_pcText;
        const std::uint32_t uiChar = CharLength(pcChar);
        m_pcText += uiChar;
        return {TOKEN_CHAR, pcChar, uiChar};
    }

    // GetName
    //   The colour name of the group opened last.
    const char* GetName() const { return m_kHeader.acName; }

private:
    // OpenGroup
    //   Reads the group at the "{" under the walker when the text rasteriser takes it for a
    //   colour header: the walker moves past the group's closing "}" (or to the terminator)
    //   and is inside the group. False, nothing moved, for an ordinary "{".
    bool OpenGroup() {
        if (!ParseColorHeader(m_pcText, m_pcEnd, m_kHeader)) {
            return false;
        }
        const char* pcText = ReadGroupText(m_pcText + m_kHeader.uiLength, m_kGroupText);
        if (*pcText == '}') {
            pcText++;
        }
        m_pcText = pcText;
        m_bInGroup = true;
        m_bGroupSeen = true;
        m_uiGroupPos = 0;
        return true;
    }

    const char* m_pcText;
    const char* m_pcEnd;
    bool m_bInGroup;
    bool m_bGroupSeen;
    KtColorHeader m_kHeader;
    GroupText m_kGroupText;
    std::uint32_t m_uiGroupPos;
};

// VisibleLength
//   The bytes of the visible characters of a text with colour groups.
std::uint32_t VisibleLength(const char* pcText) {
    MarkupWalker kWalker(pcText);
    std::uint32_t uiLength = 0;
    for (Token kToken = kWalker.Next(); kToken.eKind != TOKEN_END; kToken = kWalker.Next()) {
        if (kToken.eKind == TOKEN_CHAR) {
            uiLength += kToken.uiBytes;
        }
    }
    return uiLength;
}

// Appends bytes to a destination that always keeps room for "..." and the terminator.
class LimitedWriter {
public:
    LimitedWriter(char* pcDest, std::uint32_t uiDestSize)
        : m_pcDest(pcDest), m_uiEnd(uiDestSize - kDotsLength - 1), m_uiLength(0) {}

    // Fits
    //   Whether uiBytes more bytes leave room for uiReserve bytes after them.
    bool Fits(std::uint32_t uiBytes, std::uint32_t uiReserve) const {
        return m_uiLength + uiBytes + uiReserve <= m_uiEnd;
    }

    // Write
    //   Appends bytes the caller checked with Fits.
    void Write(const char* pcBytes, std::uint32_t uiBytes) {
        std::memcpy(m_pcDest + m_uiLength, pcBytes, uiBytes);
        m_uiLength += uiBytes;
    }

    // Finish
    //   Appends "..." when asked and the terminator.
    void Finish(bool bDots) {
        if (bDots) {
            std::memcpy(m_pcDest + m_uiLength, kDots, kDotsLength);
            m_uiLength += kDotsLength;
        }
        m_pcDest[m_uiLength] = '\0';
    }

private:
    char* m_pcDest;
    std::uint32_t m_uiEnd; // bytes usable before "..." and the terminator
    std::uint32_t m_uiLength;
};

} // namespace

void EllipsizeText(char* pcDest, std::uint32_t uiDestSize, const char* pcSource,
                   std::uint32_t uiLimit) {
    if (!pcDest || uiDestSize == 0) {
        return;
    }
    pcDest[0] = '\0';
    if (!pcSource) {
        return;
    }
    const std::uint32_t uiTotal = DbcsByteLength(pcSource);
    if (uiTotal < uiLimit && uiTotal < uiDestSize) {
        std::memcpy(pcDest, pcSource, uiTotal + 1);
        return;
    }
    if (uiDestSize < kDotsLength + 1) {
        return;
    }
    LimitedWriter kWriter(pcDest, uiDestSize);
    std::uint32_t uiKept = 0;
    while (pcSource[uiKept] != '\0') {
        const std::uint32_t uiChar = CharLength(pcSource + uiKept);
        if (uiKept + uiChar > uiLimit || !kWriter.Fits(uiChar, 0) ||
            IsLoneLead(pcSource + uiKept)) {
            break;
        }
        kWriter.Write(pcSource + uiKept, uiChar);
        uiKept += uiChar;
    }
    kWriter.Finish(true);
}

void MarkupEllipsize(char* pcDest, std::uint32_t uiDestSize, const char* pcSource,
                     std::uint32_t uiLimit) {
    if (!pcDest || uiDestSize == 0) {
        return;
    }
    pcDest[0] = '\0';
    if (!pcSource || uiDestSize < kDotsLength + 1) {
        return;
    }
    LimitedWriter kWriter(pcDest, uiDestSize);
    MarkupWalker kWalker(pcSource);
    bool bCut = false;
    bool bOpen = false;
    std::uint32_t uiVisible = 0;
    for (Token kToken = kWalker.Next(); kToken.eKind != TOKEN_END && !bCut;
         kToken = kWalker.Next()) {
        switch (kToken.eKind) {
        case TOKEN_OPEN: {
            // "{color," name "," and room for the "}" that closes it.
            const char* pcName = kWalker.GetName();
            const std::uint32_t uiName = static_cast<std::uint32_t>(std::strlen(pcName));
            const std::uint32_t uiHeader = 1 + (sizeof(kColorKeyword) - 1) + 1 + uiName + 1;
            if (!kWriter.Fits(uiHeader, 1)) {
                bCut = true;
                break;
            }
            kWriter.Write("{", 1);
            kWriter.Write(kColorKeyword, sizeof(kColorKeyword) - 1);
            kWriter.Write(",", 1);
            kWriter.Write(pcName, uiName);
            kWriter.Write(",", 1);
            bOpen = true;
            break;
        }
        case TOKEN_CLOSE:
            kWriter.Write("}", 1); // its room was kept with the header
            bOpen = false;
            break;
        case TOKEN_MARK:
            // Nothing draws it: dropped when there is no room.
            if (kWriter.Fits(1, 0)) {
                kWriter.Write("}", 1);
            }
            break;
        case TOKEN_CHAR:
            if (!kWriter.Fits(kToken.uiBytes, bOpen ? 1 : 0)) {
                bCut = true;
                break;
            }
            kWriter.Write(kToken.pcBytes, kToken.uiBytes);
            uiVisible += kToken.uiBytes;
            if (uiVisible > uiLimit) {
                bCut = true;
            }
            break;
        case TOKEN_END:
            break;
        }
    }
    if (bOpen) {
        kWriter.Write("}", 1);
    }
    kWriter.Finish(bCut || VisibleLength(pcSource) > uiLimit);
}

bool HasMarkupGroups(const char* pcText) {
    if (!pcText) {
        return false;
    }
    MarkupWalker kWalker(pcText);
    for (Token kToken = kWalker.Next(); kToken.eKind != TOKEN_END; kToken = kWalker.Next()) {
        if (kToken.eKind == TOKEN_OPEN) {
            return true;
        }
    }
    return false;
}

std::uint32_t StripMarkupGroups(char* pcDest, std::uint32_t uiDestSize, const char* pcSource) {
    if (!pcDest || uiDestSize == 0) {
        return 0;
    }
    pcDest[0] = '\0';
    if (!pcSource) {
        return 0;
    }
    MarkupWalker kWalker(pcSource);
    std::uint32_t uiLength = 0;
    for (Token kToken = kWalker.Next(); kToken.eKind != TOKEN_END; kToken = kWalker.Next()) {
        if (kToken.eKind != TOKEN_CHAR) {
            continue;
        }
        if (uiLength + kToken.uiBytes + 1 > uiDestSize) {
            break;
        }
        std::memcpy(pcDest + uiLength, kToken.pcBytes, kToken.uiBytes);
        uiLength += kToken.uiBytes;
    }
    pcDest[uiLength] = '\0';
    return uiLength;
}
