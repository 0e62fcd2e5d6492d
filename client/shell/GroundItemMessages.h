#pragma once

// The zone's messages about the items on the ground, whose layouts the client's readers, the
// test server and the fuzz seeds share. Little-endian.
//
// Dropped-item record (the ground-item list 7/11 and the delayed drop), 15 bytes:
//   0 u16 handle   2 u16 item id   4 u32 x   8 u32 y   12 two bytes not read
//   14 u8 flags, bit 3 (value 8) a large item
// The ground-item list 7/11: a u8 count, then count records.

#include <cstddef>
#include <cstdint>

namespace GroundItemRecord {
inline constexpr std::size_t kHandle = 0;
inline constexpr std::size_t kItemId = 2;
inline constexpr std::size_t kX = 4;
inline constexpr std::size_t kY = 8;
inline constexpr std::size_t kFlags = 14;
inline constexpr std::size_t kSize = 15;
// The flag of a large item.
inline constexpr std::uint8_t kLargeFlag = 8;
} // namespace GroundItemRecord

namespace GroundItemList {
inline constexpr std::uint16_t kDepartment = 7;
inline constexpr std::uint16_t kCommand = 11;
// The count byte in front of the records.
inline constexpr std::size_t kHeaderSize = 1;
} // namespace GroundItemList

// The pick-up result (12/9): u16 item id, u32 amount, u16 result, u16 the ground item's handle.
namespace PickUpResult {
inline constexpr std::uint16_t kDepartment = 12;
inline constexpr std::uint16_t kCommand = 9;
inline constexpr std::size_t kResult = 6;
inline constexpr std::size_t kHandle = 8;
inline constexpr std::size_t kSize = 10;
// The result of an item that is gone from the ground.
inline constexpr std::uint16_t kGoneFromGround = 843;
} // namespace PickUpResult

// An object leaving the player's view (6/5): its u16 handle.
namespace ObjectLeave {
inline constexpr std::uint16_t kDepartment = 6;
inline constexpr std::uint16_t kCommand = 5;
inline constexpr std::size_t kSize = 2;
} // namespace ObjectLeave
