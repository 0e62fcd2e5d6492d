#pragma once

// The zone login's main-character message (department 4, command 73): the one record of the
// player's own character that the zone server sends after the item list. Its layout is the
// project's own, the least that carries what the client reads of it; the client's reader and
// the test server share it. Little-endian, exactly kSize bytes:
//   0   u16 the character's handle
//   2   u32 HP              6   u32 SP
//   10  u32 zone value 1    14  u32 zone value 2    18  u32 zone value 3
//   22  u32 x               26  u32 y

#include <cstddef>
#include <cstdint>

namespace MainCharZoneData {
inline constexpr std::uint16_t kDepartment = 4;
inline constexpr std::uint16_t kCommand = 73;
inline constexpr std::size_t kHandle = 0;
inline constexpr std::size_t kHP = 2;
inline constexpr std::size_t kSP = 6;
inline constexpr std::size_t kZoneValue1 = 10;
inline constexpr std::size_t kZoneValue2 = 14;
inline constexpr std::size_t kZoneValue3 = 18;
inline constexpr std::size_t kX = 22;
inline constexpr std::size_t kY = 26;
inline constexpr std::size_t kSize = 30;
} // namespace MainCharZoneData
