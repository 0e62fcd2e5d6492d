#include "client/ui/KtColorMarkup.h"

#include <cstring>

namespace {

struct NamedColor {
    const char* pcName;
    KtSpanColor kColor;
};

constexpr NamedColor kColors[] = {
    {"red", {1.0f, 0.0f, 0.0f, 1.0f}},
    {"blue", {0.0f, 0.0f, 1.0f, 1.0f}},
    {"yellow", {1.0f, 1.0f, 0.0f, 1.0f}},
    {"lightblue", {13.0f / 255.0f, 194.0f / 255.0f, 254.0f / 255.0f, 1.0f}},
};
constexpr int kColorCount = static_cast<int>(sizeof(kColors) / sizeof(kColors[0]));

// ReadField
//   Reads the field at pcText up to its comma, blanks left out, into acField; the byte after
//   the comma, or null when no comma comes within kColorFieldMax bytes before pcEnd or a
//   terminator.
const char* ReadField(const char* pcText, const char* pcEnd, char* acField) {
    std::uint32_t uiKept = 0;
    for (std::uint32_t uiRead = 0; uiRead <= kColorFieldMax && pcText < pcEnd && *pcText != '\0';
         uiRead++, pcText++) {
        if (*pcText == ',') {
            acField[uiKept] = '\0';
            return pcText + 1;
        }
        if (uiRead == kColorFieldMax) {
            break;
        }
        if (*pcText != ' ') {
            acField[uiKept++] = *pcText;
        }
    }
    return nullptr;
}

} // namespace

int FindSpanColor(const char* pcName) {
    for (int i = 0; i < kColorCount; i++) {
        if (std::strcmp(kColors[i].pcName, pcName) == 0) {
            return i;
        }
    }
    return -1;
}

KtSpanColor GetSpanColor(int iColor) {
    return iColor >= 0 && iColor < kColorCount ? kColors[iColor].kColor : kColors[0].kColor;
}

bool ParseColorHeader(const char* pcText, const char* pcEnd, KtColorHeader& kHeader) {
    if (pcText == nullptr || pcText >= pcEnd || *pcText != '{') {
        return false;
    }
    const char* pc = pcText + 1;
    if (pc < pcEnd && *pc == '{') {
        return false;
    }
    char acKeyword[kColorFieldMax + 1];
    pc = ReadField(pc, pcEnd, acKeyword);
    if (pc == nullptr || std::strcmp(acKeyword, "color") != 0) {
        return false;
    }
    pc = ReadField(pc, pcEnd, kHeader.acName);
    if (pc == nullptr) {
        return false;
    }
    kHeader.iColor = FindSpanColor(kHeader.acName);
    if (kHeader.iColor < 0) {
        return false;
    }
    kHeader.uiLength = static_cast<std::uint32_t>(pc - pcText);
    return true;
}
