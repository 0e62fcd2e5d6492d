/*
 * Applies the line rules through the virtual accessors, leaving storage to the subclass, while the
 * caller's counter carries the position between writes.
 */
#include "client/windows/status/ItemToolTipLines.h"

#include <cstring>

void ItemToolTipLines::ResetLines() {
    for (std::int32_t i = 0; i < kLineCount; i++) {
        SetLineText(i, "");
        SetLineColor(i, kToolTipWhite);
    }
}

bool ItemToolTipLines::WriteLine(std::int32_t& riLine, const char* pcText) {
    if (riLine < 0 || riLine >= kLineCount) {
        return false;
    }
    // Leaves the colour untouched, so one set beforehand, as the coloured overload does, survives.
    SetLineText(riLine, pcText);
    riLine++;
    return true;
}

bool ItemToolTipLines::WriteLine(std::int32_t& riLine, const char* pcText,
                                 const ToolTipColor& kColor) {
    if (riLine < 0 || riLine >= kLineCount) {
        return false;
    }
    SetLineColor(riLine, kColor);
    return WriteLine(riLine, pcText);
}

bool ItemToolTipLines::IsSeparatorLine(std::int32_t iLine) const {
    return std::strcmp(GetLineText(iLine), kToolTipSeparator) == 0;
}

void ItemToolTipLines::AddSeparatorRule(std::int32_t& riLine) {
    if (riLine > 0 && IsSeparatorLine(riLine - 1)) {
        WriteLine(riLine, kToolTipSeparator);
    }
}
