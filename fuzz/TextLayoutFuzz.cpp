// Arbitrary bytes as a UI text (code page 949, colour markup), laid out, measured, caret-placed,
// broken into lines, fitted with the box test font and shortened with dots. Byte 0 holds the
// switches (bit 0 wrap, bit 1 markup, bit 2 line breaks skip markup, bits 3 to 7 the caret's
// byte count), byte 1 the width (also the shortening limit); the rest is the text, copied into
// exactly sized buffers so that a read past it is caught. Line breaks and fits must move
// forward and end on character boundaries.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/ui/KtFont.h"
#include "client/ui/KtTextEllipsis.h"
#include "client/ui/KtTextFit.h"
#include "client/ui/KtTextLayer.h"
#include "client/ui/KtTextNode.h"
#include "platform/gdi/WinGdi.h"
#include "platform/system/CodePage949.h"
#include "testkit/BoxFontWriter.h"
#include "testkit/TempFolder.h"

namespace {

// The box font, added once, and a KtFont on it with a text node that its atlas resets rebuild.
struct FuzzFont {
    FuzzFont() {
        const std::string kPath = kFolder.PathOf("box.ttf");
        if (!WriteDefaultBoxFont(kFolder, "box.ttf") || AddFontResourceA(kPath.c_str()) != 1) {
            std::abort();
        }
        spFont = new KtFont;
        if (!spFont->Init(kDefaultBoxFamily, -kDefaultBoxPixelSize, 0, FW_NORMAL, 0, HANGUL_CHARSET,
                          0, 0, 0, 0, 128, 2)) {
            std::abort();
        }
        spNode = new KtTextNode(spFont);
        spNode->SetText("abc");
    }
    TempFolder kFolder;
    NiRefPtr<KtFont> spFont;
    NiRefPtr<KtTextNode> spNode;
};

// OnBoundary
//   Whether uiAt is a character boundary of the text of uiLength bytes (or its end).
bool OnBoundary(const char* pcText, std::size_t uiLength, std::size_t uiAt) {
    std::size_t ui = 0;
    while (ui < uiAt) {
        ui += IsDBCSLeadByte(static_cast<BYTE>(pcText[ui])) && ui + 1 < uiLength ? 2 : 1;
    }
    return ui == uiAt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    static FuzzFont s_kFont;
    if (uiSize < 2) {
        return 0;
    }
    KtFont& kFont = *s_kFont.spFont;
    const bool bWrap = (pucData[0] & 1) != 0;
    const bool bMarkup = (pucData[0] & 2) != 0;
    const bool bSkipMarkup = (pucData[0] & 4) != 0;
    const std::uint32_t uiCaret = pucData[0] >> 3;
    const std::int32_t iWidth = pucData[1];
    const std::size_t uiBytes = uiSize - 2;

    // Exactly the bytes, without a terminator, for the calls that take a length.
    std::unique_ptr<char[]> spExact(new char[uiBytes == 0 ? 1 : uiBytes]);
    std::memcpy(spExact.get(), pucData + 2, uiBytes);
    std::int32_t iMeasuredWidth = 0;
    std::int32_t iMeasuredHeight = 0;
    const std::int32_t aiRect[4] = {0, 0, iWidth, 300};
    kFont.MeasureText(spExact.get(), static_cast<std::uint32_t>(uiBytes), iMeasuredWidth,
                      iMeasuredHeight, 1, bWrap, bMarkup, aiRect);

    // The text up to its first zero byte, terminated, for the others.
    const std::size_t uiLength = strnlen(spExact.get(), uiBytes);
    std::unique_ptr<char[]> spText(new char[uiLength + 1]);
    std::memcpy(spText.get(), pucData + 2, uiLength);
    spText[uiLength] = '\0';
    const char* pcText = spText.get();

    std::vector<KtTextPageQuad> kQuads(2);
    kFont.LayoutText(kQuads.data(), 2, aiRect, pcText, 1, 1, 1, 1, bWrap, bMarkup, 0, 0,
                     0x10u | (pucData[0] & 0x33u), 0);
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    kFont.MeasureCaret(pcText, uiCaret, iX, iY, 0, bWrap, bMarkup, aiRect,
                       (pucData[0] & 0x20) != 0 ? 0x13u : 0x11u);
    kFont.WordFits(pcText, iWidth - 8);
    s_kFont.spNode->SetMarkup(bMarkup);
    s_kFont.spNode->SetText(pcText);

    // Line breaks move forward, stay inside the text and never split a character.
    const char* pcLine = pcText;
    while (*pcLine != '\0') {
        const char* pcNext = kFont.FindLineBreak(pcLine, iWidth, bSkipMarkup);
        if (pcNext == nullptr) {
            break;
        }
        if (pcNext <= pcLine || pcNext > pcText + uiLength ||
            !OnBoundary(pcLine, uiLength - static_cast<std::size_t>(pcLine - pcText),
                        static_cast<std::size_t>(pcNext - pcLine))) {
            std::abort();
        }
        pcLine = pcNext;
    }

    // Fitted lines likewise, with the device context's font and with the glyph widths.
    char acLine[64];
    const char* pcFit = pcText;
    while (*pcFit != '\0') {
        const std::size_t uiLeft = uiLength - static_cast<std::size_t>(pcFit - pcText);
        const std::uint32_t uiCount =
            FitTextToWidth(acLine, sizeof(acLine), pcFit, kFont.GetDC(), iWidth);
        const std::uint32_t uiGlyphCount = kFont.CountFittingBytes(pcFit, iWidth);
        if (uiCount == 0 || uiCount > uiLeft || !OnBoundary(pcFit, uiLeft, uiCount) ||
            uiGlyphCount == 0 || uiGlyphCount > uiLeft ||
            !OnBoundary(pcFit, uiLeft, uiGlyphCount) ||
            strnlen(acLine, sizeof(acLine)) >= sizeof(acLine)) {
            std::abort();
        }
        pcFit += uiCount;
    }

    // Both shortenings stay inside their buffer and leave it terminated.
    char acShort[kEllipsisBufferSize];
    EllipsizeText(acShort, sizeof(acShort), pcText, static_cast<std::uint32_t>(iWidth));
    if (strnlen(acShort, sizeof(acShort)) >= sizeof(acShort)) {
        std::abort();
    }
    MarkupEllipsize(acShort, sizeof(acShort), pcText, static_cast<std::uint32_t>(iWidth));
    if (strnlen(acShort, sizeof(acShort)) >= sizeof(acShort)) {
        std::abort();
    }
    return 0;
}
