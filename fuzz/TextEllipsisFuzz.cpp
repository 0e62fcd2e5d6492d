// Arbitrary bytes through the text shortening of fitted labels: the first two bytes give the
// limit and the destination size, the rest is the text (in an exactly sized copy, so a read
// past its terminator is caught). Every result is terminated inside its destination (an
// exactly sized buffer), a plain shortening is a prefix of the text ending on a character
// boundary, and the byte length of a text never passes its terminator.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "client/ui/KtTextEllipsis.h"
#include "client/ui/KtWinText.h"
#include "platform/system/CodePage949.h"

namespace {

// CheckTerminated
//   Aborts unless the destination holds a terminator; its length otherwise.
std::size_t CheckTerminated(const char* pcDest, std::size_t uiSize) {
    const std::size_t uiLength = strnlen(pcDest, uiSize);
    if (uiLength >= uiSize) {
        std::abort();
    }
    return uiLength;
}

// IsBoundary
//   Whether uiOffset is where a character of pcText starts (or its end).
bool IsBoundary(const char* pcText, std::size_t uiOffset) {
    std::size_t ui = 0;
    while (ui < uiOffset && pcText[ui] != '\0') {
        ui += IsDBCSLeadByte(static_cast<BYTE>(pcText[ui])) && pcText[ui + 1] != '\0' ? 2 : 1;
    }
    return ui == uiOffset;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    if (uiSize < 2) {
        return 0;
    }
    const std::uint32_t uiLimit = pucData[0];
    const std::uint32_t uiDestSize = 1u + pucData[1] % kEllipsisBufferSize;
    const std::size_t uiTextSize = uiSize - 2;
    std::unique_ptr<char[]> spText(new char[uiTextSize + 1]);
    std::memcpy(spText.get(), pucData + 2, uiTextSize);
    spText[uiTextSize] = '\0';
    const char* pcText = spText.get();
    const std::size_t uiLength = std::strlen(pcText);

    if (DbcsByteLength(pcText) != uiLength) {
        std::abort();
    }

    for (const std::uint32_t uiSizeUsed : {uiDestSize, kEllipsisBufferSize}) {
        std::unique_ptr<char[]> spExact(new char[uiSizeUsed]);
        EllipsizeText(spExact.get(), uiSizeUsed, pcText, uiLimit);
        const std::size_t uiShort = CheckTerminated(spExact.get(), uiSizeUsed);
        // The text unchanged, or a prefix of it on a character boundary followed by "...".
        const char* pcShort = spExact.get();
        const bool bUnchanged = uiShort == uiLength && std::memcmp(pcShort, pcText, uiLength) == 0;
        const bool bNoRoom = uiShort == 0 && uiSizeUsed < 4; // no room for the dots
        if (!bUnchanged && !bNoRoom) {
            if (uiShort < 3 || std::memcmp(pcShort + uiShort - 3, "...", 3) != 0) {
                std::abort();
            }
            const std::size_t uiPrefix = uiShort - 3;
            if (uiPrefix > uiLength || std::memcmp(pcShort, pcText, uiPrefix) != 0 ||
                !IsBoundary(pcText, uiPrefix)) {
                std::abort();
            }
        }

        MarkupEllipsize(spExact.get(), uiSizeUsed, pcText, uiLimit);
        CheckTerminated(spExact.get(), uiSizeUsed);
    }

    HasMarkupGroups(pcText);
    std::unique_ptr<char[]> spDest(new char[uiDestSize]);
    StripMarkupGroups(spDest.get(), uiDestSize, pcText);
    if (CheckTerminated(spDest.get(), uiDestSize) > uiLength) {
        std::abort();
    }
    return 0;
}
