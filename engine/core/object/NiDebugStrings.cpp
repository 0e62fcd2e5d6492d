/*
 * Builds the single lines of an object's debug description, each in its own new[] buffer. Every
 * formatter asks NewLine for the label's length plus a fixed room, then prints through
 * BoundedSprintf with that same size, so a value too wide for the room loses its end. The room has
 * to cover the fixed characters, the value and the NUL, and must change whenever the format does.
 * The caller owns each line until NiFreeDebugStrings deletes it.
 */
#include "engine/core/object/NiDebugStrings.h"

#include <cstring>

#include "engine/core/object/NiBoundedString.h"

namespace {

// The label of a line; a null label prints as empty.
const char* Label(const char* pcLabel) {
    // Both strlen in NewLine and the %s formats need a real string, so each use of a label goes
    // through here.
    return pcLabel ? pcLabel : "";
}

// A new buffer of the label's length plus the room the caller's format needs.
char* NewLine(const char* pcLabel, std::size_t uiRoom, std::size_t& uiSize) {
    uiSize = std::strlen(Label(pcLabel)) + uiRoom;
    return new char[uiSize];
}

} // namespace

char* NiMakeHeaderString(const char* pcClassName) {
    std::size_t uiSize = 0;
    // Nine is "--- " and " ---", four characters each, plus the NUL.
    char* pcLine = NewLine(pcClassName, 9, uiSize);
    BoundedSprintf(pcLine, uiSize, "--- %s ---", Label(pcClassName));
    return pcLine;
}

char* NiMakeLineString(const char* pcText) {
    std::size_t uiSize = 0;
    char* pcLine = NewLine(pcText, 1, uiSize);
    BoundedSprintf(pcLine, uiSize, "%s", Label(pcText));
    return pcLine;
}

char* NiMakeBoolString(const char* pcLabel, bool bValue) {
    std::size_t uiSize = 0;
    // Sized for the longer case: " = false" is 8 characters, plus the NUL.
    char* pcLine = NewLine(pcLabel, 9, uiSize);
    BoundedSprintf(pcLine, uiSize, bValue ? "%s = true" : "%s = false", Label(pcLabel));
    return pcLine;
}

char* NiMakeUCharString(const char* pcLabel, std::uint8_t ucValue) {
    std::size_t uiSize = 0;
    char* pcLine = NewLine(pcLabel, 7, uiSize);
    BoundedSprintf(pcLine, uiSize, "%s = %u", Label(pcLabel), static_cast<unsigned>(ucValue));
    return pcLine;
}

char* NiMakeShortString(const char* pcLabel, std::int16_t sValue) {
    std::size_t uiSize = 0;
    // The widest value, " = -32768", takes 9 characters, plus the NUL.
    char* pcLine = NewLine(pcLabel, 10, uiSize);
    BoundedSprintf(pcLine, uiSize, "%s = %hd", Label(pcLabel), sValue);
    return pcLine;
}

char* NiMakeUShortString(const char* pcLabel, std::uint16_t usValue) {
    std::size_t uiSize = 0;
    char* pcLine = NewLine(pcLabel, 9, uiSize);
    BoundedSprintf(pcLine, uiSize, "%s = %hu", Label(pcLabel), usValue);
    return pcLine;
}

char* NiMakeIntString(const char* pcLabel, std::int32_t iValue) {
    std::size_t uiSize = 0;
    // " = -2147483648" is 14 characters, plus the NUL.
    char* pcLine = NewLine(pcLabel, 15, uiSize);
    BoundedSprintf(pcLine, uiSize, "%s = %d", Label(pcLabel), iValue);
    return pcLine;
}

char* NiMakeUIntString(const char* pcLabel, std::uint32_t uiValue) {
    std::size_t uiSize = 0;
    char* pcLine = NewLine(pcLabel, 14, uiSize);
    BoundedSprintf(pcLine, uiSize, "%s = %u", Label(pcLabel), uiValue);
    return pcLine;
}

char* NiMakeFloatString(const char* pcLabel, float fValue) {
    std::size_t uiSize = 0;
    // %g prints at most six significant digits, so a long value such as "-1.17549e-38" takes 12
    // characters; with " = " and the NUL that is 16 of the 20.
    char* pcLine = NewLine(pcLabel, 20, uiSize);
    BoundedSprintf(pcLine, uiSize, "%s = %g", Label(pcLabel), static_cast<double>(fValue));
    return pcLine;
}

char* NiMakePointerString(const char* pcLabel, const void* pvAddress) {
    // Room for " = 0x" and sixteen hex digits: a 64-bit address is never cut.
    std::size_t uiSize = 0;
    char* pcLine = NewLine(pcLabel, 22, uiSize);
    BoundedSprintf(pcLine, uiSize, "%s = %p", Label(pcLabel), pvAddress);
    return pcLine;
}

char* NiMakeTextString(const char* pcLabel, const char* pcText) {
    std::size_t uiSize = 0;
    if (!pcText) {
        char* pcLine = NewLine(pcLabel, 8, uiSize);
        BoundedSprintf(pcLine, uiSize, "%s = NULL", Label(pcLabel));
        return pcLine;
    }
    // Four is " = " plus the NUL; the text's own length is added, so it is never cut.
    char* pcLine = NewLine(pcLabel, std::strlen(pcText) + 4, uiSize);
    BoundedSprintf(pcLine, uiSize, "%s = %s", Label(pcLabel), pcText);
    return pcLine;
}

char* NiMakePoint3String(const char* pcLabel, float fX, float fY, float fZ) {
    std::size_t uiSize = 0;
    // Punctuation and the NUL take 8 of the 28, leaving 20 characters for three values. Three like
    // "-1.000" need 18 and fit; three like "-100.000" need 24, so the end of the line is cut.
    char* pcLine = NewLine(pcLabel, 28, uiSize);
    BoundedSprintf(pcLine, uiSize, "%s = (%5.3f,%5.3f,%5.3f)", Label(pcLabel),
                   static_cast<double>(fX), static_cast<double>(fY), static_cast<double>(fZ));
    return pcLine;
}

char* NiMakePoint4String(const char* pcLabel, float fX, float fY, float fZ, float fW) {
    std::size_t uiSize = 0;
    // Here 9 go to punctuation and the NUL, leaving 27 for four values; four like "-1.000" need
    // 24.
    char* pcLine = NewLine(pcLabel, 36, uiSize);
    BoundedSprintf(pcLine, uiSize, "%s = (%5.3f,%5.3f,%5.3f,%5.3f)", Label(pcLabel),
                   static_cast<double>(fX), static_cast<double>(fY), static_cast<double>(fZ),
                   static_cast<double>(fW));
    return pcLine;
}

void NiFreeDebugStrings(NiPtrArray<char*>& kStrings) {
    for (std::uint32_t ui = 0; ui < kStrings.GetSize(); ui++) {
        // delete[] matches the new[] in NewLine, so an array passed here may hold only texts made
        // that way; a null entry does no harm.
        delete[] kStrings.GetAt(ui);
    }
    // Emptying the array keeps a second call, such as the one in NiDebugStringArray's destructor,
    // from freeing the same texts again.
    kStrings.RemoveAll();
}
