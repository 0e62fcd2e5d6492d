#include "client/characters/ActionEventListener.h"

namespace {

// HexDigit
//   The value of a lower-case hexadecimal digit; -1 for any other character.
std::int32_t HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

} // namespace

std::int32_t ActionEventListener::GetKeyCheck(std::uint16_t usKey) {
    const auto iHi = static_cast<std::int32_t>(static_cast<std::int8_t>(usKey >> 8));
    const auto iLo = static_cast<std::int32_t>(static_cast<std::int8_t>(usKey & 0xFF));
    // The sum of the signed bytes may be negative; mod 16 still gives 0 to 15.
    return ((iHi >> 4) + (iLo >> 4) + iHi + iLo) & 0xF;
}

void ActionEventListener::OnTextKey(const char* pcText) {
    if (pcText == nullptr || m_pusKey == nullptr || pcText[0] != '!' || pcText[1] == '\0') {
        return;
    }
    const std::int32_t iDigit = HexDigit(pcText[1]);
    if (iDigit < 0 || iDigit != GetKeyCheck(*m_pusKey)) {
        return;
    }
    const char cKind = pcText[2];
    if (cKind != 'E' && cKind != 'S') {
        return;
    }
    const std::int32_t iIndex = pcText[3] - '0';
    if (cKind == 'E' && iIndex >= 0 && iIndex <= 2) {
        StartRecordEffect(static_cast<std::uint32_t>(iIndex), m_pusKey);
    } else if (cKind == 'S' && iIndex >= 0 && iIndex <= 1) {
        PlayRecordSound(static_cast<std::uint32_t>(iIndex), m_pusKey);
    }
}
