// KtFont's text walks: laying texts out into page quads, measuring them, caret positions,
// line breaks and word fits. Every walk stops at its end or a terminator, joins a lead byte
// with its trail byte only inside the text, and gives up as soon as a glyph cannot be had or
// the atlas was reset under it (the page quads of every text are then new).

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "client/ui/KtColorMarkup.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtTextLayer.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "platform/system/CodePage949.h"

namespace {

// The character starts FindLineBreak keeps for its search back (more than 25 bytes hold).
constexpr std::uint32_t kStartRing = 32;

// Growth steps of a page quad's polygon table (polygons, vertices, triangles).
constexpr int kQuadPolygonGrowth = 32;

// TextEnd
//   The terminator of pcText or pcText + uiLength, whichever comes first.
const char* TextEnd(const char* pcText, std::size_t uiLength) {
    const char* pc = pcText;
    while (static_cast<std::size_t>(pc - pcText) < uiLength && *pc != '\0') {
        pc++;
    }
    return pc;
}

// CharAt
//   The bytes and code of the character at pc (not at pcEnd): a lead byte joins the next byte
//   only when that byte lies before pcEnd and is not the terminator.
std::uint32_t CharAt(const char* pc, const char* pcEnd, std::uint32_t& uiCode) {
    const auto ucLead = static_cast<std::uint8_t>(pc[0]);
    if (IsDBCSLeadByte(ucLead) && pc + 1 < pcEnd && pc[1] != '\0') {
        uiCode = (static_cast<std::uint32_t>(static_cast<std::uint8_t>(pc[1])) << 8) | ucLead;
        return 2;
    }
    uiCode = ucLead;
    return 1;
}

// What one walk follows.
struct WalkRules {
    const char* pcEnd;     // the walk stops here (or at a terminator)
    const char* pcWordEnd; // word fits look this far
    bool bWrap;
    bool bMarkup;
    std::int32_t iWidth;     // the wrap width
    bool bSpanOpen;          // a colour span is open at the start (continued from a layout)
    std::int32_t iPageLimit; // glyphs must lie below this page; negative: any page
    bool bLimitLines;        // more than kMaxLayoutLines lines fail
};

// WordFitsIn
//   KtFont::WordFits with the word bounded by pcEnd.
bool WordFitsIn(KtFont& kFont, const char* pc, const char* pcEnd, std::int32_t iWidth) {
    if (iWidth < 0) {
        return true;
    }
    if (pc < pcEnd && *pc == ' ') {
        pc++;
    }
    std::int64_t iSum = 0;
    while (pc < pcEnd && *pc != '\0' && *pc != ' ' && *pc != '\n') {
        if (*pc == '\r') {
            pc++;
            continue;
        }
        std::uint32_t uiCode = 0;
        const std::uint32_t uiBytes = CharAt(pc, pcEnd, uiCode);
        const KtGlyph* pkGlyph = kFont.GetGlyph(uiCode);
        if (pkGlyph == nullptr) {
            return false; // a glyph that cannot be had does not fit
        }
        iSum += pkGlyph->ucWidth;
        if (iSum > iWidth) {
            return false;
        }
        pc += uiBytes;
    }
    return true;
}

// WalkText
//   The first-pass rules over [pc, kRules.pcEnd): blanks, line ends, markup and glyphs, the
//   lines ended where the rules end them. kSink hears Glyph(glyph, x in the line) (a non-zero
//   answer stops the walk with it), EndLine(width) for each ended line, LastLine(width) once
//   at the end, Header(header) and Close() for markup. A LayoutResult.
template <class Sink>
int WalkText(KtFont& kFont, const char* pc, const WalkRules& kRules, Sink& kSink) {
    const std::uint32_t uiResets = kFont.GetResetCount();
    const std::int32_t iBlank = kFont.GetBlankWidth();
    const std::int32_t iW = kRules.iWidth;
    std::int32_t iLine = 0;
    int iLines = 1;
    bool bSpan = kRules.bSpanOpen;
    // EndLine: ends the line; false when that makes too many lines.
    auto EndLine = [&]() {
        kSink.EndLine(iLine);
        iLine = 0;
        iLines++;
        return !(kRules.bLimitLines && iLines > KtFont::kMaxLayoutLines);
    };
    while (pc < kRules.pcEnd && *pc != '\0') {
        const char c = *pc;
        if (c == ' ') {
            iLine += iBlank;
            pc++;
            if (kRules.bWrap) {
                if (iLine > iW && !EndLine()) {
                    return KtFont::LAYOUT_BAD_RECT;
                }
                // A line holding nothing is not ended again for the word after it.
                if (iLine > 0) {
                    const bool bFits = WordFitsIn(kFont, pc - 1, kRules.pcWordEnd, iW - iLine);
                    if (kFont.GetResetCount() != uiResets) {
                        return KtFont::LAYOUT_NO_GLYPH;
                    }
                    if (!bFits && !EndLine()) {
                        return KtFont::LAYOUT_BAD_RECT;
                    }
                }
            }
            continue;
        }
        if (c == '\r') {
            pc++;
            continue;
        }
        if (c == '\n') {
            pc++;
            if (!EndLine()) {
                return KtFont::LAYOUT_BAD_RECT;
            }
            continue;
        }
        if (kRules.bMarkup) {
            KtColorHeader kHeader;
            if (c == '{' && ParseColorHeader(pc, kRules.pcEnd, kHeader)) {
                bSpan = true;
                kSink.Header(kHeader);
                pc += kHeader.uiLength;
                continue;
            }
            if (c == '}' && bSpan) {
                kSink.Close();
                pc++;
                continue;
            }
        }
        std::uint32_t uiCode = 0;
        const std::uint32_t uiBytes = CharAt(pc, kRules.pcEnd, uiCode);
        const KtGlyph* pkGlyph = kFont.GetGlyph(uiCode);
        if (pkGlyph == nullptr || kFont.GetResetCount() != uiResets) {
            return KtFont::LAYOUT_NO_GLYPH;
        }
        if (kRules.iPageLimit >= 0 && pkGlyph->ucPage >= kRules.iPageLimit) {
            return KtFont::LAYOUT_PAGE_BEYOND;
        }
        // A glyph wider than the whole line stays on a line of its own, never after an empty
        // one.
        if (kRules.bWrap && iLine > 0 && iLine + pkGlyph->ucWidth > iW && !EndLine()) {
            return KtFont::LAYOUT_BAD_RECT;
        }
        const int iResult = kSink.Glyph(*pkGlyph, iLine);
        if (iResult != KtFont::LAYOUT_DONE) {
            return iResult;
        }
        iLine += pkGlyph->ucWidth;
        pc += uiBytes;
    }
    kSink.LastLine(iLine);
    return KtFont::LAYOUT_DONE;
}

// Collects the size of a walk: the widest line, the last line and the line count.
struct MeasureSink {
    std::int32_t iWidest = 0;
    std::int32_t iLast = 0;
    std::int32_t iLines = 0;
    int Glyph(const KtGlyph&, std::int32_t) { return KtFont::LAYOUT_DONE; }
    void EndLine(std::int32_t iWidth) {
        iWidest = std::max(iWidest, iWidth);
        iLines++;
    }
    void LastLine(std::int32_t iWidth) {
        iWidest = std::max(iWidest, iWidth);
        iLast = iWidth;
        iLines++;
    }
    void Header(const KtColorHeader&) {}
    void Close() {}
};

// Collects the widths of the lines of the first layout pass.
struct LineWidthSink {
    std::vector<std::int32_t> kWidths;
    int Glyph(const KtGlyph&, std::int32_t) { return KtFont::LAYOUT_DONE; }
    void EndLine(std::int32_t iWidth) { kWidths.push_back(iWidth); }
    void LastLine(std::int32_t iWidth) { kWidths.push_back(iWidth); }
    void Header(const KtColorHeader&) {}
    void Close() {}
};

// HorizontalOffset
//   Where a line of iLine pixels starts in iWidth pixels for the format word.
std::int32_t HorizontalOffset(std::uint32_t uiFormat, std::int32_t iWidth, std::int32_t iLine) {
    switch (uiFormat & 0x0F) {
    case 2:
        return (iWidth - iLine) / 2;
    case 3:
        return iWidth - iLine;
    default:
        return 0;
    }
}

// SpanOpensBefore
//   Whether the text reaches a "}" before any "{" (characters walked whole).
bool CloseComesFirst(const char* pc, const char* pcEnd) {
    while (pc < pcEnd && *pc != '\0') {
        if (*pc == '{') {
            return false;
        }
        if (*pc == '}') {
            return true;
        }
        std::uint32_t uiCode = 0;
        pc += CharAt(pc, pcEnd, uiCode);
    }
    return false;
}

} // namespace

// The second layout pass: one polygon per glyph on the quad of its page.
struct KtFont::QuadSink {
    KtFont* pkFont;
    KtTextPageQuad* pkPageQuads;
    std::int32_t iPageQuadCount;
    const std::int32_t* piRect;
    const std::vector<std::int32_t>* pkWidths;
    std::uint32_t uiFormat;
    std::int32_t iLineStep;
    std::int32_t iOffsetX;
    std::int32_t iOffsetY;
    bool bMainPass; // both offsets 0: markup colours and the pending header apply
    NiColorRGBA kGiven;
    NiColorRGBA kColor;
    std::size_t uiLine = 0;
    std::int32_t iY = 0;

    std::int32_t LineX() const {
        const std::int32_t iWidth = piRect[2] - piRect[0];
        const std::int32_t iLineWidth = uiLine < pkWidths->size() ? (*pkWidths)[uiLine] : 0;
        return piRect[0] + HorizontalOffset(uiFormat, iWidth, iLineWidth);
    }
    int Glyph(const KtGlyph& kGlyph, std::int32_t iLineX) {
        if (pkPageQuads == nullptr || kGlyph.ucPage >= iPageQuadCount) {
            return LAYOUT_PAGE_BEYOND;
        }
        KtTextPageQuad& kSlot = pkPageQuads[kGlyph.ucPage];
        if (kSlot.spQuad == nullptr) {
            kSlot.spQuad = pkFont->CreatePageQuad(kGlyph.ucPage, piRect);
            if (kSlot.spQuad == nullptr) {
                return LAYOUT_NO_GLYPH;
            }
        }
        auto* pkData = static_cast<NiScreenElementsData*>(kSlot.spQuad->GetModelData());
        const int iPolygon = pkData != nullptr ? pkData->Insert(4) : -1;
        if (iPolygon < 0) {
            return LAYOUT_BAD_RECT; // more glyphs than one page quad holds
        }
        const float fX = static_cast<float>(LineX() + iLineX + iOffsetX);
        const float fY = static_cast<float>(iY + iOffsetY);
        pkData->SetRectangle(iPolygon, fX, fY, kGlyph.ucWidth, kGlyph.ucHeight);
        pkData->SetTextures(iPolygon, 0, NiPoint2(kGlyph.fLeftU, kGlyph.fTopV),
                            NiPoint2(kGlyph.fLeftU, kGlyph.fBottomV),
                            NiPoint2(kGlyph.fRightU, kGlyph.fBottomV),
                            NiPoint2(kGlyph.fRightU, kGlyph.fTopV));
        pkData->SetColors(iPolygon, kColor);
        kSlot.bUsed = true;
        return LAYOUT_DONE;
    }
    void EndLine(std::int32_t) {
        uiLine++;
        iY += iLineStep;
    }
    void LastLine(std::int32_t) {}
    void Header(const KtColorHeader& kHeader) {
        if (!bMainPass) {
            return;
        }
        pkFont->StorePendingColor(kHeader.acName);
        const KtSpanColor kSpan = GetSpanColor(kHeader.iColor);
        kColor = NiColorRGBA(kSpan.fRed, kSpan.fGreen, kSpan.fBlue, kSpan.fAlpha);
    }
    void Close() {
        kColor = kGiven;
        if (bMainPass) {
            pkFont->m_acPendingColor[0] = '\0';
        }
    }
};

void KtFont::StorePendingColor(const char* pcName) {
    std::snprintf(m_acPendingColor, sizeof(m_acPendingColor), "{color,%s,", pcName);
}

KtUiQuadPtr KtFont::CreatePageQuad(std::uint32_t uiPage, const std::int32_t* piRect) {
    NiSourceTexture* pkPage = m_kAtlas.GetPage(uiPage);
    if (pkPage == nullptr) {
        return nullptr;
    }
    NiRefPtr<NiScreenElementsData> spData =
        new NiScreenElementsData(false, true, 1, 1, kQuadPolygonGrowth, 4, 4 * kQuadPolygonGrowth,
                                 2, 2 * kQuadPolygonGrowth);
    KtUiQuadPtr spQuad = new KtUiQuad(spData);
    spQuad->SetClipRect(piRect);
    spQuad->AttachPropertyRef(GetSharedVertexColor());
    spQuad->AttachPropertyRef(GetSharedAlpha());
    auto* pkTexturing =
        static_cast<NiTexturingProperty*>(spQuad->GetProperty(NiProperty::TEXTURING));
    if (pkTexturing == nullptr) {
        pkTexturing = new NiTexturingProperty;
        spQuad->AttachPropertyRef(pkTexturing);
    }
    pkTexturing->SetBaseTexture(pkPage);
    pkTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    return spQuad;
}

int KtFont::LayoutText(KtTextPageQuad* pkPageQuads, std::int32_t iPageQuadCount,
                       const std::int32_t* piRect, const char* pcText, float fRed, float fGreen,
                       float fBlue, float fAlpha, bool bWrap, bool bMarkup, std::int32_t iOffsetX,
                       std::int32_t iOffsetY, std::uint32_t uiFormat, std::int32_t iLineGap) {
    if (pcText == nullptr) {
        return LAYOUT_DONE;
    }
    if (piRect == nullptr) {
        return LAYOUT_BAD_RECT;
    }
    const std::int32_t iWidth = piRect[2] - piRect[0];
    if (iWidth < m_iBlankWidth) {
        return LAYOUT_BAD_RECT;
    }
    if (pkPageQuads == nullptr || iPageQuadCount < 0) {
        iPageQuadCount = 0;
    }
    const char* pcEnd = pcText + std::strlen(pcText);
    const bool bMainPass = iOffsetX == 0 && iOffsetY == 0;

    // A text that closes the span the last layout left open continues it.
    KtColorHeader kPending{};
    const bool bContinue =
        bMarkup && m_acPendingColor[0] != '\0' && CloseComesFirst(pcText, pcEnd) &&
        ParseColorHeader(m_acPendingColor, m_acPendingColor + std::strlen(m_acPendingColor),
                         kPending);
    if (bMainPass) {
        m_acPendingColor[0] = '\0';
    }

    const WalkRules kRules{pcEnd, pcEnd, bWrap, bMarkup, iWidth, bContinue, iPageQuadCount, true};
    LineWidthSink kLines;
    kLines.kWidths.reserve(8);
    const int iFirst = WalkText(*this, pcText, kRules, kLines);
    if (iFirst != LAYOUT_DONE) {
        return iFirst;
    }

    const std::int32_t iStep = m_iLineHeight + iLineGap;
    const auto iLines = static_cast<std::int32_t>(kLines.kWidths.size());
    std::uint32_t uiVertical = uiFormat & 0xF0;
    if (uiVertical == 0) {
        uiVertical = 0x20;
    }
    std::int32_t iTop = 0;
    switch (uiVertical) {
    case 0x10:
        iTop = piRect[1];
        break;
    case 0x20:
        iTop = ((piRect[3] - iStep * iLines) - piRect[1]) / 2 + piRect[1];
        break;
    case 0x30:
        iTop = piRect[3] - iStep * iLines;
        break;
    default:
        return LAYOUT_BAD_RECT;
    }

    const NiColorRGBA kGiven(fRed, fGreen, fBlue, fAlpha);
    QuadSink kQuads{this,  pkPageQuads, iPageQuadCount, piRect,    &kLines.kWidths, uiFormat,
                    iStep, iOffsetX,    iOffsetY,       bMainPass, kGiven,          kGiven};
    kQuads.iY = iTop;
    if (bContinue) {
        kQuads.Header(kPending);
    }
    return WalkText(*this, pcText, kRules, kQuads);
}

bool KtFont::MeasureText(const char* pcText, std::uint32_t uiLength, std::int32_t& iWidth,
                         std::int32_t& iHeight, std::int32_t iLineGap, bool bWrap, bool bMarkup,
                         const std::int32_t* piRect) {
    iWidth = 0;
    iHeight = 0;
    if (pcText == nullptr || uiLength == 0 || pcText[0] == '\0') {
        return true;
    }
    if (bWrap && piRect == nullptr) {
        return false;
    }
    const char* pcEnd = TextEnd(pcText, uiLength);
    const WalkRules kRules{pcEnd, pcEnd, bWrap, bMarkup, bWrap ? piRect[2] - piRect[0] : 0,
                           false, -1,    false};
    MeasureSink kSize;
    if (WalkText(*this, pcText, kRules, kSize) != LAYOUT_DONE) {
        return false;
    }
    iWidth = kSize.iWidest;
    iHeight = (m_iLineHeight + iLineGap) * kSize.iLines;
    return true;
}

bool KtFont::MeasureCaret(const char* pcText, std::uint32_t uiBytes, std::int32_t& iX,
                          std::int32_t& iY, std::int32_t iLineGap, bool bWrap, bool bMarkup,
                          const std::int32_t* piRect, std::uint32_t uiFormat) {
    iX = 0;
    iY = 0;
    if (pcText == nullptr) {
        return true;
    }
    const std::size_t uiTotal = std::strlen(pcText);
    const std::size_t uiBefore = std::min<std::size_t>(uiBytes, uiTotal);
    if ((uiFormat & 0x0F) == 3) {
        if (piRect == nullptr) {
            return false;
        }
        std::int32_t iAfter = 0;
        std::int32_t iHeight = 0;
        if (!MeasureText(pcText + uiBefore, static_cast<std::uint32_t>(uiTotal - uiBefore), iAfter,
                         iHeight, 0, false, false, nullptr)) {
            return false;
        }
        iX = (piRect[2] - piRect[0]) - iAfter;
        return true;
    }
    if (bWrap && piRect == nullptr) {
        return false;
    }
    const WalkRules kRules{pcText + uiBefore,
                           pcText + uiTotal,
                           bWrap,
                           bMarkup,
                           bWrap ? piRect[2] - piRect[0] : 0,
                           false,
                           -1,
                           false};
    MeasureSink kSize;
    if (WalkText(*this, pcText, kRules, kSize) != LAYOUT_DONE) {
        return false;
    }
    iX = kSize.iLast;
    iY = (m_iLineHeight + iLineGap) * (kSize.iLines - 1);
    return true;
}

bool KtFont::WordFits(const char* pcText, std::int32_t iWidth) {
    if (pcText == nullptr) {
        return true;
    }
    return WordFitsIn(*this, pcText, pcText + std::strlen(pcText), iWidth);
}

const char* KtFont::FindLineBreak(const char* pcText, std::int32_t iWidth, bool bSkipMarkup) {
    if (pcText == nullptr || pcText[0] == '\0') {
        return nullptr;
    }
    const char* pcEnd = pcText + std::strlen(pcText);
    const std::uint32_t uiResets = m_uiResetCount;
    std::uint32_t uiFirstCode = 0;
    const char* pcSecond = pcText + CharAt(pcText, pcEnd, uiFirstCode);
    std::int64_t iRunning = 0;
    // The starts of the last characters walked, for the search back from an overflow.
    const char* apcStarts[kStartRing];
    std::uint32_t uiStarts = 0;
    const char* pc = pcText;
    while (pc < pcEnd) {
        const char c = *pc;
        if (bSkipMarkup && c == '{') {
            // Everything up to and including the second comma takes no width.
            const char* pcComma = std::strchr(pc + 1, ',');
            pcComma = pcComma != nullptr ? std::strchr(pcComma + 1, ',') : nullptr;
            if (pcComma != nullptr) {
                pc = pcComma + 1;
                continue;
            }
        }
        if (c == ' ') {
            apcStarts[uiStarts % kStartRing] = pc;
            uiStarts++;
            iRunning += m_iBlankWidth;
            const std::int64_t iRest = iWidth - iRunning;
            const bool bFits = iRunning <= iWidth &&
                               WordFitsIn(*this, pc, pcEnd, static_cast<std::int32_t>(iRest));
            if (m_uiResetCount != uiResets) {
                return nullptr;
            }
            if (!bFits) {
                return pc + 1;
            }
            pc++;
            continue;
        }
        if (c == '\n') {
            return pc + 1;
        }
        if (c == '\r') {
            apcStarts[uiStarts % kStartRing] = pc;
            uiStarts++;
            pc++;
            continue;
        }
        std::uint32_t uiCode = 0;
        const std::uint32_t uiBytes = CharAt(pc, pcEnd, uiCode);
        const KtGlyph* pkGlyph = GetGlyph(uiCode);
        if (pkGlyph == nullptr || m_uiResetCount != uiResets ||
            pkGlyph->ucPage >= m_kAtlas.GetPageLimit()) {
            return nullptr;
        }
        if (iRunning + pkGlyph->ucWidth > iWidth) {
            // Back from the byte after it, at most 25 bytes, to a blank that starts a character
            // (a trail byte may look like one), never the first.
            const char* pcAfter = pc + uiBytes;
            if (*pcAfter == ' ') {
                return pcAfter;
            }
            const char* pcLimit =
                pcAfter - pcText > kLineBreakSteps ? pcAfter - kLineBreakSteps : pcText;
            const char* pcReached = pcAfter;
            for (std::uint32_t ui = 0; ui < uiStarts && ui < kStartRing; ui++) {
                const char* pcStart = apcStarts[(uiStarts - 1 - ui) % kStartRing];
                if (pcStart < pcLimit || pcStart <= pcText) {
                    break;
                }
                if (*pcStart == ' ') {
                    return pcStart;
                }
                pcReached = pcStart;
            }
            // The steps ended inside the line: the character they ended in or after. A first
            // word wider than the line breaks where it overflows, never before its second
            // character.
            if (pcLimit > pcText) {
                return std::max(pcReached, pcSecond);
            }
            return std::max(pc, pcSecond);
        }
        apcStarts[uiStarts % kStartRing] = pc;
        uiStarts++;
        iRunning += pkGlyph->ucWidth;
        pc += uiBytes;
    }
    return pcEnd;
}
