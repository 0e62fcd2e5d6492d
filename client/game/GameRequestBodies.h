#pragma once

// The pieces of request bodies that the game's senders share: a coordinate as the requests
// carry it, a position, and a text behind its length byte.

#include <cstdint>
#include <cstring>

#include "platform/system/LittleEndian.h"

#include "engine/core/math/NiPoint3.h"

namespace game_request {

// PositionWord
//   A coordinate as the requests carry it: truncated toward zero to a 32-bit integer. A value
//   beyond that range stops at its end and one that is not a number is 0, never undefined.
inline std::uint32_t PositionWord(float fValue) {
    if (!(fValue == fValue)) {
        return 0;
    }
    if (fValue >= 2147483648.0f) {
        return 0x7FFFFFFFu;
    }
    if (fValue < -2147483648.0f) {
        return 0x80000000u;
    }
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(fValue));
}

// StorePosition
//   x then y of the position, each a PositionWord, at pucOut (8 bytes).
inline void StorePosition(std::uint8_t* pucOut, const NiPoint3& kPosition) {
    LittleEndian::StoreU32(pucOut, PositionWord(kPosition.x));
    LittleEndian::StoreU32(pucOut + 4, PositionWord(kPosition.y));
}

// WriteText
//   u8 n and the text's first n bytes at pucOut, n its whole length cut to uiMax (at most 255);
//   the bytes written, 0 (nothing written) for a null or empty text.
inline std::uint32_t WriteText(std::uint8_t* pucOut, const char* pcText, std::uint32_t uiMax) {
    if (pcText == nullptr || pcText[0] == '\0') {
        return 0;
    }
    const auto uiLength = static_cast<std::uint32_t>(strnlen(pcText, uiMax));
    pucOut[0] = static_cast<std::uint8_t>(uiLength);
    std::memcpy(pucOut + 1, pcText, uiLength);
    return 1 + uiLength;
}

} // namespace game_request
