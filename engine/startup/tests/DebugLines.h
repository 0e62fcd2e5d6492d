#pragma once

// The debug strings of objects as texts, for the tests to compare.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObject.h"
#include "engine/core/object/NiPtrArray.h"

// DebugTexts
//   The texts of a debug-string array; a null text reads "(null)".
inline std::vector<std::string> DebugTexts(const NiPtrArray<char*>& kStrings) {
    std::vector<std::string> kTexts;
    for (std::uint32_t ui = 0; ui < kStrings.GetSize(); ui++) {
        kTexts.push_back(kStrings.GetAt(ui) ? kStrings.GetAt(ui) : "(null)");
    }
    return kTexts;
}

// DebugLines
//   Every debug line of pkObject, in order.
inline std::vector<std::string> DebugLines(NiObject* pkObject) {
    NiDebugStringArray kStrings;
    pkObject->GetDebugStrings(kStrings);
    return DebugTexts(kStrings);
}

// DebugLinesAfter
//   The debug lines of pkObject that follow the header line of pcClass; empty when there is
//   none.
inline std::vector<std::string> DebugLinesAfter(NiObject* pkObject, const char* pcClass) {
    const std::vector<std::string> kLines = DebugLines(pkObject);
    const std::string kHeader = std::string("--- ") + pcClass + " ---";
    for (std::size_t ui = 0; ui < kLines.size(); ui++) {
        if (kLines[ui] == kHeader) {
            return std::vector<std::string>(kLines.begin() + static_cast<std::ptrdiff_t>(ui) + 1,
                                            kLines.end());
        }
    }
    return {};
}
