#include "client/characters/ClassMask.h"

#include <cstring>

#include "client/characters/CharClass.h"
#include "client/services/DisplayText.h"

namespace {

constexpr std::uint8_t kFirstClassId = 1;
constexpr std::uint8_t kLastClassId = 25;
constexpr std::uint8_t kMaskBits = 32;

// The class lines in the order the restriction text names them: Fighter, Archer, Cleric, Mage,
// Joker; each line's fourth class is its first id + 3.
constexpr std::uint8_t kLineOrder[] = {1, 11, 6, 16, 21};
constexpr std::uint8_t kFourthOfLine = 3;

bool HasClass(std::uint32_t uiMask, std::uint32_t uiClassId) {
    return uiClassId < kMaskBits && (uiMask >> uiClassId & 1u) != 0;
}

// Append
//   Appends the piece to the text (uiCapacity bytes, terminator included); false, the text
//   unchanged, when it would not fit.
bool Append(char* pcText, std::uint32_t uiCapacity, const char* pcPiece) {
    const std::size_t uiLength = std::strlen(pcText);
    const std::size_t uiPiece = std::strlen(pcPiece);
    if (uiLength + uiPiece + 1 > uiCapacity) {
        return false;
    }
    std::memcpy(pcText + uiLength, pcPiece, uiPiece + 1);
    return true;
}

// JoinWithTail
//   The text becomes the joined names of the mask's classes, a blank and the tail text, as far
//   as they fit.
void JoinWithTail(std::uint32_t uiMask, char* pcText, std::uint32_t uiCapacity) {
    pcText[0] = '\0';
    if (JoinClassNames(uiMask, pcText, uiCapacity) && Append(pcText, uiCapacity, " ")) {
        Append(pcText, uiCapacity, GetTextData(kClassListTailTextId));
    }
}

} // namespace

std::uint8_t ClassStyleGroup(std::uint8_t ucClassId) {
    switch (ucClassId) {
    case 1:
    case 3:
    case 5:
    case 6:
    case 8:
    case 9:
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
        return 1;
    case 11:
    case 13:
    case 15:
        return 2;
    case 16:
    case 18:
    case 20:
        return 3;
    default:
        return 0;
    }
}

bool MaskHasBaseClass(std::uint32_t uiMask, std::uint8_t ucBase) {
    // Bit 32 does not exist in the mask; the ids 1 to 31 are all it can name.
    for (std::uint8_t ucClass = kFirstClassId; ucClass < kMaskBits; ucClass++) {
        if (HasClass(uiMask, ucClass) && GetBaseClassId(ucClass) == ucBase) {
            return true;
        }
    }
    return false;
}

std::uint8_t FirstClassInMask(std::uint32_t uiMask, std::uint8_t ucFrom) {
    for (std::uint32_t uiClass = ucFrom; uiClass <= kLastClassId; uiClass++) {
        if (HasClass(uiMask, uiClass)) {
            return static_cast<std::uint8_t>(uiClass);
        }
    }
    return 0;
}

bool JoinClassNames(std::uint32_t uiMask, char* pcText, std::uint32_t uiCapacity) {
    if (pcText == nullptr || uiCapacity == 0) {
        return false;
    }
    bool bFirst = true;
    for (std::uint8_t ucClass = kFirstClassId; ucClass <= kLastClassId; ucClass++) {
        if (!HasClass(uiMask, ucClass)) {
            continue;
        }
        if ((!bFirst && !Append(pcText, uiCapacity, ", ")) ||
            !Append(pcText, uiCapacity, GetClassName(ucClass))) {
            return false;
        }
        bFirst = false;
    }
    return true;
}

void BuildClassRestrictionText(std::uint32_t uiMask, char* pcText, std::uint32_t uiCapacity) {
    if (pcText == nullptr || uiCapacity == 0) {
        return;
    }
    pcText[0] = '\0';
    bool bAll = true;
    bool bAny = false;
    for (const std::uint8_t ucBase : kLineOrder) {
        const bool bAllowed = MaskHasBaseClass(uiMask, ucBase);
        bAll = bAll && bAllowed;
        bAny = bAny || bAllowed;
    }
    if (bAll) {
        Append(pcText, uiCapacity, GetTextData(kAllClassesTextId));
        return;
    }
    for (const std::uint8_t ucBase : kLineOrder) {
        if (!MaskHasBaseClass(uiMask, ucBase)) {
            continue;
        }
        const std::uint8_t ucFirst = FirstClassInMask(uiMask, ucBase);
        if (ucFirst == ucBase + kFourthOfLine && uiMask > (1u << ucFirst)) {
            JoinWithTail(uiMask, pcText, uiCapacity);
            return;
        }
        if (!Append(pcText, uiCapacity, GetClassName(ucFirst)) ||
            !Append(pcText, uiCapacity, " ")) {
            return;
        }
    }
    if (bAny) {
        Append(pcText, uiCapacity, GetTextData(kClassListTailTextId));
    }
}
