#include "client/ui/KtTextFit.h"

#include <cstring>

#include "platform/system/CodePage949.h"

namespace {

// CharBytes
//   The bytes of the character at pcText (not the terminator): 2 for a lead byte followed by
//   a byte other than the terminator, else 1.
std::uint32_t CharBytes(const char* pcText) {
    return IsDBCSLeadByte(static_cast<BYTE>(pcText[0])) && pcText[1] != '\0' ? 2 : 1;
}

// The characters a cut may step back over, as a ring of start offsets (more than the back-off
// can remove).
constexpr std::uint32_t kStartRing = 32;

bool MeasureWithDC(void* pvContext, const char* pcChar, std::uint32_t uiBytes,
                   std::int32_t& iWidth) {
    SIZE kSize{};
    if (!GetTextExtentPoint32A(static_cast<HDC>(pvContext), pcChar, static_cast<int>(uiBytes),
                               &kSize)) {
        return false;
    }
    iWidth = kSize.cx;
    return true;
}

} // namespace

std::uint32_t FitCharacters(const char* pcSource, std::uint32_t uiLimit, std::int32_t iWidth,
                            KtCharWidthFn pfnWidth, void* pvContext, bool& bBlankCut) {
    bBlankCut = false;
    if (pcSource == nullptr || pfnWidth == nullptr) {
        return 0;
    }
    std::uint32_t auiStarts[kStartRing];
    std::uint32_t uiStarts = 0; // starts recorded (the ring keeps the last kStartRing)
    std::uint32_t uiCount = 0;
    std::int64_t iRunning = 0;
    while (pcSource[uiCount] != '\0') {
        const std::uint32_t uiBytes = CharBytes(pcSource + uiCount);
        std::int32_t iChar = 0;
        const bool bRoom = uiCount + uiBytes <= uiLimit;
        const bool bMeasured = bRoom && pfnWidth(pvContext, pcSource + uiCount, uiBytes, iChar);
        if (bMeasured && iRunning + iChar < iWidth) {
            auiStarts[uiStarts % kStartRing] = uiCount;
            uiStarts++;
            uiCount += uiBytes;
            iRunning += iChar;
            continue;
        }
        // The character at uiCount does not fit.
        if (uiCount == 0) {
            return bRoom ? uiBytes : 0; // at least one whole character
        }
        if (pcSource[uiCount] == ' ') {
            bBlankCut = true;
            return uiCount;
        }
        const std::uint32_t uiTaken = uiCount;
        std::uint32_t uiRemoved = 0;
        std::uint32_t uiRing = uiStarts < kStartRing ? uiStarts : kStartRing;
        while (uiRing > 0) {
            uiStarts--;
            uiRing--;
            const std::uint32_t uiStart = auiStarts[uiStarts % kStartRing];
            uiRemoved += uiCount - uiStart;
            uiCount = uiStart;
            if (pcSource[uiCount] == ' ' || uiRemoved >= kFitBackOffBytes) {
                break;
            }
        }
        // A cut back to the start keeps nothing: the line ends where the overflow began.
        return uiCount == 0 ||
                       (uiRing == 0 && pcSource[uiCount] != ' ' && uiRemoved < kFitBackOffBytes)
                   ? uiTaken
                   : uiCount;
    }
    return uiCount;
}

std::uint32_t FitTextToWidth(char* pcDest, std::uint32_t uiDestSize, const char* pcSource, HDC hDC,
                             std::int32_t iWidth) {
    if (pcDest == nullptr || uiDestSize == 0) {
        return 0;
    }
    pcDest[0] = '\0';
    if (uiDestSize < 2 || pcSource == nullptr || pcSource[0] == '\0') {
        return 0;
    }
    const std::size_t uiLength = std::strlen(pcSource);
    SIZE kSize{};
    if (uiLength < uiDestSize &&
        GetTextExtentPoint32A(hDC, pcSource, static_cast<int>(uiLength), &kSize) &&
        kSize.cx <= iWidth) {
        std::memcpy(pcDest, pcSource, uiLength + 1);
        return static_cast<std::uint32_t>(uiLength);
    }
    bool bBlankCut = false;
    const std::uint32_t uiCount =
        FitCharacters(pcSource, uiDestSize - 1, iWidth, &MeasureWithDC, hDC, bBlankCut);
    std::memcpy(pcDest, pcSource, uiCount);
    pcDest[uiCount] = '\0';
    if (bBlankCut && uiCount + 1 < uiDestSize) {
        pcDest[uiCount] = ' ';
        pcDest[uiCount + 1] = '\0';
    }
    return uiCount;
}

void SkipBlanks(const char*& pcText) {
    if (pcText == nullptr) {
        return;
    }
    while (*pcText == ' ' || *pcText == '\t') {
        pcText++;
    }
}
