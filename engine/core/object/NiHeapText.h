#pragma once

#include <cstring>
#include <memory>

// Heap copies of texts that objects own (names, string values), and the null-tolerant
// comparisons that go with them: a null text equals only another null text and sorts first.

// NiCopyText
//   Returns a new heap copy of pcText with its NUL; null for a null text.
inline std::unique_ptr<char[]> NiCopyText(const char* pcText) {
    if (!pcText) {
        return nullptr;
    }
    const std::size_t uiLength = std::strlen(pcText);
    std::unique_ptr<char[]> pcCopy(new char[uiLength + 1]);
    std::memcpy(pcCopy.get(), pcText, uiLength + 1);
    return pcCopy;
}

// NiCompareText
//   strcmp's order for two texts; a null text comes before every other and equals null.
inline int NiCompareText(const char* pcText1, const char* pcText2) {
    if (!pcText1 || !pcText2) {
        return (pcText1 ? 1 : 0) - (pcText2 ? 1 : 0);
    }
    return std::strcmp(pcText1, pcText2);
}

// NiIsTextEqual
//   True when both texts are null or both hold the same bytes; false for one null.
inline bool NiIsTextEqual(const char* pcText1, const char* pcText2) {
    return NiCompareText(pcText1, pcText2) == 0;
}
