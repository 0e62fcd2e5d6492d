#pragma once

// The account the road's tests start from, and small readers of reply bodies.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "tools/testserver/road/RoadAccount.h"
#include "tools/testserver/road/ServerReply.h"

// MakeTestAccount
//   Handle 42; "Alpha_1" in slot 0 (level 12, map "Rou"), "Bravo22" in slot 3 (level 3, map
//   "Elder", rename due); arrival points on "Rou" (3550, 3634) and "Elder" (100, 200).
RoadAccount MakeTestAccount();

// NameBytes
//   The 16-byte name field of text as a byte vector.
std::vector<std::uint8_t> NameBytes(std::string_view text);

// U16At, U32At
//   The little-endian field at offset of bytes (the caller checks the size).
std::uint16_t U16At(std::span<const std::uint8_t> bytes, std::size_t offset);
std::uint32_t U32At(std::span<const std::uint8_t> bytes, std::size_t offset);

// Concat
//   The parts one after the other.
std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> parts);
