#pragma once

// The body scrambling of table files. The key walks the body from its last byte to its first
// and never depends on the data, so one routine both scrambles and unscrambles. Every table
// file ever written depends on these values: the client and the table writer share them, and
// they never change.

#include <cstdint>

// The low bits of the position that are added into the key.
inline constexpr std::uint32_t kTableScrambleLowBitMask = 0x0F;
// Added to those low bits.
inline constexpr std::uint8_t kTableScrambleAdd = 0x3B;
// Multiplies the low byte of the position.
inline constexpr std::uint8_t kTableScrambleMultiply = 0xA7;
// Mixed into every key.
inline constexpr std::uint8_t kTableScrambleXor = 0x5C;

// TableScrambleFirstKey
//   The key of the last byte of a body of length bytes: the low byte of the length.
constexpr std::uint8_t TableScrambleFirstKey(std::uint32_t length) {
    return static_cast<std::uint8_t>(length & 0xFFu);
}

// TableScrambleNextKey
//   The key that follows key once the byte at position has been transformed.
constexpr std::uint8_t TableScrambleNextKey(std::uint32_t position, std::uint8_t key) {
    const auto added =
        static_cast<std::uint8_t>((position & kTableScrambleLowBitMask) + kTableScrambleAdd);
    const auto multiplied = static_cast<std::uint8_t>((position & 0xFFu) * kTableScrambleMultiply);
    return static_cast<std::uint8_t>(added ^ multiplied ^ key ^ kTableScrambleXor);
}
