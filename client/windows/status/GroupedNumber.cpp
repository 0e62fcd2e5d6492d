#include "client/windows/status/GroupedNumber.h"

#include <cstdio>
#include <string>

namespace {

// Magnitude
//   |value| without overflow for the smallest value.
std::uint64_t Magnitude(std::int64_t llValue) {
    return llValue < 0 ? static_cast<std::uint64_t>(-(llValue + 1)) + 1u
                       : static_cast<std::uint64_t>(llValue);
}

// Grouped
//   The digits of the magnitude with a comma before each group of three from the right, at
//   most iMaxCommas of them (-1: no limit).
std::string Grouped(std::uint64_t ulValue, int iMaxCommas) {
    std::string kDigits = std::to_string(ulValue);
    int iCommas = 0;
    for (std::size_t uiAt = kDigits.size(); uiAt > 3; uiAt -= 3) {
        if (iMaxCommas >= 0 && iCommas == iMaxCommas) {
            break;
        }
        kDigits.insert(uiAt - 3, ",");
        iCommas++;
    }
    return kDigits;
}

void Write(const std::string& kText, char* pcOut, std::size_t uiSize) {
    if (pcOut == nullptr || uiSize == 0) {
        return;
    }
    std::snprintf(pcOut, uiSize, "%s", kText.c_str());
}

} // namespace

void FormatGroupedNumber(std::int64_t llValue, char* pcOut, std::size_t uiSize) {
    constexpr int kMaxCommas = 3;
    Write((llValue < 0 ? "-" : "") + Grouped(Magnitude(llValue), kMaxCommas), pcOut, uiSize);
}

void FormatMillions(std::int64_t llHundredths, char* pcOut, std::size_t uiSize) {
    const std::uint64_t ulMagnitude = Magnitude(llHundredths);
    char acFraction[8];
    std::snprintf(acFraction, sizeof(acFraction), ".%02u",
                  static_cast<unsigned>(ulMagnitude % 100u));
    Write((llHundredths < 0 ? "-" : "") + Grouped(ulMagnitude / 100u, -1) + acFraction + "M", pcOut,
          uiSize);
}
