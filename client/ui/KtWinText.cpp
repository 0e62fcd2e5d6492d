/*
 * Gives a window a text node and forwards text, font, colour, alignment and rectangle calls to it,
 * each guarded for a window that has none. The window's own size drives the node: a size change
 * goes to KtWin first, then the local rectangle is copied into the node. A label turns this round,
 * measuring its text and resizing the window to match. The free functions measure strings and
 * spread one long text over several windows, moving by whole two-byte characters where bytes are
 * counted or cut.
 */
#include "client/ui/KtWinText.h"

#include <cstdarg>
#include <cstdio>

#include "client/ui/KtTextFit.h"
#include "client/ui/KtWinFactory.h"
#include "platform/system/CodePage949.h"

namespace {

// IsLead
//   Whether the byte leads a two-byte character.
bool IsLead(char cByte) {
    return IsDBCSLeadByte(static_cast<BYTE>(cByte)) != FALSE;
}

// DropPartedLead
//   Ends pcText (uiLength bytes) before a lead byte that is its last byte: the trail byte the
//   lead belonged to was cut off.
void DropPartedLead(char* pcText, std::uint32_t uiLength) {
    // Walks from the start because a trail byte can have a value in the lead range, so the last
    // byte alone does not tell which it is. With the bytes B0 A1 B0 and uiLength 3, the first two
    // are passed as a pair, the third is a lead with nothing after it, and the text ends after two
    // bytes.
    std::uint32_t ui = 0;
    while (ui < uiLength) {
        if (IsLead(pcText[ui])) {
            if (ui + 1 >= uiLength) {
                pcText[ui] = '\0';
                return;
            }
            ui += 2;
        } else {
            ui++;
        }
    }
}

// ByteToUnit
//   A colour byte as a component from 0 to 1.
float ByteToUnit(std::uint8_t ucValue) {
    return static_cast<float>(ucValue) / 255.0f;
}

} // namespace

KtWinText::KtWinText() = default;

KtWinText::~KtWinText() = default;

// Must run after the size is stored and the node exists; both setters and Create keep that order.
void KtWinText::ApplyLocalRect() {
    if (!m_spTextNode) {
        return;
    }
    KtWinRect kRect;
    GetLocalRect(kRect);
    m_spTextNode->SetRectValues(kRect.m_iLeft, kRect.m_iTop, kRect.m_iRight, kRect.m_iBottom);
}

void KtWinText::SetWidth(std::uint32_t uiWidth) {
    KtWin::SetWidth(uiWidth);
    ApplyLocalRect();
}

void KtWinText::SetHeight(std::uint32_t uiHeight) {
    KtWin::SetHeight(uiHeight);
    ApplyLocalRect();
}

void KtWinText::SetAlpha(float fAlpha) {
    if (!m_spTextNode) {
        return;
    }
    // Written as a negated test so that a NaN, which fails every comparison, also becomes 0.
    if (!(fAlpha >= 0.0f)) {
        fAlpha = 0.0f;
    } else if (fAlpha > 1.0f) {
        fAlpha = 1.0f;
    }
    m_spTextNode->SetAlpha(fAlpha);
}

float KtWinText::GetAlpha() {
    return m_spTextNode ? m_spTextNode->GetAlpha() : 0.0f;
}

void KtWinText::SetFont(KtFont* pkFont) {
    if (m_spTextNode) {
        m_spTextNode->SetFont(pkFont);
    }
}

KtFont* KtWinText::GetFont() const {
    return m_spTextNode ? m_spTextNode->GetFont() : nullptr;
}

void KtWinText::SetTextRect(const KtWinRect& kRect) {
    if (m_spTextNode) {
        m_spTextNode->SetRectValues(kRect.m_iLeft, kRect.m_iTop, kRect.m_iRight, kRect.m_iBottom);
    }
}

void KtWinText::SetColor(std::uint8_t ucRed, std::uint8_t ucGreen, std::uint8_t ucBlue,
                         std::uint8_t ucAlpha) {
    SetColorF(NiColorRGBA(ByteToUnit(ucRed), ByteToUnit(ucGreen), ByteToUnit(ucBlue),
                          ByteToUnit(ucAlpha)));
}

// Components are passed on as given; the clamp to 0..1 is in SetAlpha, which this does not go
// through.
void KtWinText::SetColorF(const NiColorRGBA& kColor) {
    if (!m_spTextNode) {
        return;
    }
    m_spTextNode->SetColor(kColor.r, kColor.g, kColor.b);
    m_spTextNode->SetAlpha(kColor.a);
}

void KtWinText::SetText(const char* pcText) {
    if (m_spTextNode) {
        m_spTextNode->SetText(pcText);
    }
}

void KtWinText::SetTextF(const char* pcFormat, ...) {
    if (!m_spTextNode || !pcFormat) {
        return;
    }
    char acText[kFormatBufferSize];
    va_list kArgs;
    va_start(kArgs, pcFormat);
    // vsnprintf returns the length the full text would have had, without the terminator. So 255
    // fits exactly, while 256 or more means the buffer holds only the first 255 bytes.
    const int iLength = std::vsnprintf(acText, sizeof(acText), pcFormat, kArgs);
    va_end(kArgs);
    if (iLength < 0) {
        // After a formatting error the buffer's content can't be relied on, so the text becomes
        // empty.
        acText[0] = '\0';
    } else if (static_cast<std::uint32_t>(iLength) >= kFormatBufferSize) {
        // The cut may have parted the last character's lead byte from its trail byte.
        DropPartedLead(acText, kFormatBufferSize - 1);
    }
    SetText(acText);
}

const char* KtWinText::GetText() const {
    if (!m_spTextNode || m_spTextNode->GetTextBuffer().IsEmpty()) {
        return nullptr;
    }
    return m_spTextNode->GetText();
}

// The two nibbles are chosen independently and then joined: flags 5 (centre and middle) give 0x22,
// flags 10 (right and bottom) give 0x33, and 0 gives 0x11. With flags 3 centre is tested first,
// giving 0x12.
std::uint32_t KtWinText::AlignFormat(std::uint32_t uiFlags) {
    std::uint32_t uiHorizontal = 1;
    if (uiFlags & ALIGN_CENTRE) {
        uiHorizontal = 2;
    } else if (uiFlags & ALIGN_RIGHT) {
        uiHorizontal = 3;
    }
    std::uint32_t uiVertical = 0x10;
    if (uiFlags & ALIGN_MIDDLE) {
        uiVertical = 0x20;
    } else if (uiFlags & ALIGN_BOTTOM) {
        uiVertical = 0x30;
    }
    return uiVertical | uiHorizontal;
}

void KtWinText::SetAlign(std::uint32_t uiFlags) {
    if (!m_spTextNode) {
        return;
    }
    m_spTextNode->SetAlignFlags(static_cast<std::int32_t>(uiFlags));
    m_spTextNode->SetFormat(AlignFormat(uiFlags));
}

bool KtWinText::GetTextSize(SIZE& kSize) const {
    kSize.cx = 0;
    kSize.cy = 0;
    KtFont* pkFont = GetFont();
    if (!pkFont) {
        return false;
    }
    // KtWinText's GetFont returns a font only when there is a node, so the node needs no test of
    // its own here.
    MeasureText(pkFont, m_spTextNode->GetText(), kSize);
    return true;
}

bool KtWinText::Create(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                       std::uint32_t uiHeight, KtFont* pkFont, KtWin* pkParent, const char* pcName,
                       std::int32_t iId) {
    if (!KtWin::Create(iX, iY, uiWidth, uiHeight, pkParent, pcName, iId)) {
        return false;
    }
    if (!pkFont) {
        return true;
    }
    // A second Create replaces the node of the first.
    if (m_spTextNode) {
        // Detached while the member still points to it; after the assignment below the old node
        // could no longer be reached through the member.
        DetachChild(m_spTextNode);
    }
    m_spTextNode = new KtTextNode(pkFont);
    ApplyLocalRect();
    AttachChild(m_spTextNode);
    UpdateProperties();
    return true;
}

// Unlike Create, this leaves the new node's rectangle alone, so the deriving window sets it itself
// or through a later size change.
void KtWinText::ReplaceTextNode(KtTextNode* pkNode) {
    if (!pkNode) {
        return;
    }
    if (m_spTextNode) {
        DetachChild(m_spTextNode);
    }
    m_spTextNode = pkNode;
    AttachChild(m_spTextNode);
    UpdateProperties();
}

KtWinText* KtWinText::CreateText(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                                 std::uint32_t uiHeight, KtFont* pkFont, KtWin* pkParent,
                                 const char* pcName, std::int32_t iId) {
    return KtCreateWin<KtWinText>([&](KtWinText& kWin) {
        return kWin.Create(iX, iY, uiWidth, uiHeight, pkFont, pkParent, pcName, iId);
    });
}

void KtWinLabel::SetTextFit(const char* pcText) {
    KtTextNode* pkNode = GetTextNode();
    if (!pkNode) {
        return;
    }
    pkNode->SetText(pcText);
    KtFont* pkFont = GetFont();
    if (!pcText || pcText[0] == '\0' || !pkFont) {
        SetWidth(0);
        SetHeight(0);
        return;
    }
    SIZE kSize{0, 0};
    // GDI measures with the font currently selected into the device context.
    SelectObject(pkFont->GetDC(), pkFont->GetFont());
    pkFont->GetTextExtent(pcText, DbcsByteLength(pcText), kSize);
    // A negative extent would turn into a huge unsigned size, so it counts as 0.
    const std::uint32_t uiWidth = kSize.cx > 0 ? static_cast<std::uint32_t>(kSize.cx) : 0;
    const std::uint32_t uiHeight = kSize.cy > 0 ? static_cast<std::uint32_t>(kSize.cy) : 0;
    SetWidth(uiWidth);
    SetHeight(uiHeight);
    // Comes last because SetWidth and SetHeight each reset the node's rectangle to the local one.
    pkNode->SetRectValues(0, 0, static_cast<std::int32_t>(uiWidth),
                          static_cast<std::int32_t>(uiHeight));
}

// The label stays 0 x 0 until SetTextFit measures a text.
bool KtWinLabel::Create(std::int32_t iX, std::int32_t iY, KtFont* pkFont, KtWin* pkParent) {
    return KtWinText::Create(iX, iY, 0, 0, pkFont, pkParent, nullptr, 0);
}

KtWinLabel* KtWinLabel::CreateLabel(std::int32_t iX, std::int32_t iY, KtFont* pkFont,
                                    KtWin* pkParent) {
    return KtCreateWin<KtWinLabel>(
        [&](KtWinLabel& kWin) { return kWin.Create(iX, iY, pkFont, pkParent); });
}

bool MeasureText(KtFont* pkFont, const char* pcText, SIZE& kSize) {
    kSize.cx = 0;
    kSize.cy = 0;
    if (!pkFont) {
        return false;
    }
    if (!pcText || pcText[0] == '\0') {
        return true;
    }
    return pkFont->GetTextExtent(pcText, DbcsByteLength(pcText), kSize);
}

std::uint32_t FlowTextIntoWindows(KtWin* const* ppkLines, std::uint32_t uiCount,
                                  const char* pcText) {
    if (!pcText || !ppkLines || uiCount == 0) {
        return 0;
    }
    KtWinText* pkFirst = NiDynamicCast<KtWinText>(ppkLines[0]);
    KtFont* pkFont = pkFirst ? pkFirst->GetFont() : nullptr;
    if (!pkFont) {
        return 0;
    }
    const std::int32_t iWidth = static_cast<std::int32_t>(pkFirst->GetWidth());
    std::uint32_t uiLines = 0;
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        KtWinText* pkLine = NiDynamicCast<KtWinText>(ppkLines[ui]);
        if (!pkLine) {
            break;
        }
        char acLine[KtWinText::kFormatBufferSize];
        const std::uint32_t uiFit =
            FitTextToWidth(acLine, sizeof(acLine), pcText, pkFont->GetDC(), iWidth);
        // A fit of 0 ends the flow, and a fit of 256 or more would leave no room in acLine for the
        // terminator.
        if (uiFit == 0 || uiFit >= sizeof(acLine)) {
            break;
        }
        // The last window takes the remainder straight from pcText, so the buffer size does not
        // limit it. With three windows fitting 10 bytes each and 35 bytes of text, they get 10, 10
        // and 15, and the result is 3.
        if (ui + 1 == uiCount && uiFit < DbcsByteLength(pcText)) {
            pkLine->SetText(pcText);
            return uiLines + 1;
        }
        acLine[uiFit] = '\0';
        pkLine->SetText(acLine);
        pcText += uiFit;
        uiLines++;
    }
    return uiLines;
}

std::uint32_t DbcsByteLength(const char* pcText) {
    if (!pcText) {
        return 0;
    }
    std::uint32_t uiLength = 0;
    while (pcText[uiLength] != '\0') {
        // A lead byte before the terminator is a character of its own.
        if (IsLead(pcText[uiLength]) && pcText[uiLength + 1] != '\0') {
            // Both bytes are known to be non-zero here, so the step of two can't jump over the
            // terminator.
            uiLength += 2;
        } else {
            uiLength++;
        }
    }
    return uiLength;
}
