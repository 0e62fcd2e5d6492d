#pragma once

// The world manager's replies on the character-select road: the 121-byte character-list entry
// and the list message that carries it, and the answers to select, delete and both renames.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tools/testserver/road/RoadAccount.h"
#include "tools/testserver/road/ServerReply.h"

inline constexpr std::size_t kCharListEntrySize = 121;
inline constexpr std::size_t kZoneAddressFieldSize = 16;

using CharListEntry = std::array<std::uint8_t, kCharListEntrySize>;

// Where the fields of a character-list entry lie.
namespace CharListEntryLayout {
inline constexpr std::size_t kCharNo = 0;      // u32
inline constexpr std::size_t kName = 4;        // 16 bytes
inline constexpr std::size_t kLevel = 20;      // u16
inline constexpr std::size_t kSlot = 22;       // u8
inline constexpr std::size_t kMap = 23;        // 12 bytes
inline constexpr std::size_t kAppearance = 40; // 4 bytes
inline constexpr std::size_t kLookBlock = 44;  // 43 bytes
inline constexpr std::size_t kRenameRequired = 115;
inline constexpr std::size_t kRenameSecond = 116;
} // namespace CharListEntryLayout

// BuildCharListEntry
//   The character's list entry; the bytes nobody reads (35-39, 87-114, 117-120) are zero.
CharListEntry BuildCharListEntry(const RoadCharacter& character);

// BuildCharacterList
//   3/20: the account's character handle, the count (at most five) and their entries in the
//   account's order.
ServerReply BuildCharacterList(const RoadAccount& account);

// BuildSelectRefused
//   4/2 with the error code.
ServerReply BuildSelectRefused(std::uint16_t code);

// BuildSelectAccepted
//   4/3: the zone server's address text in 16 zero-padded bytes (its first 15 characters, so a
//   terminator always follows) and the port.
ServerReply BuildSelectAccepted(std::string_view address, std::uint16_t port);

// BuildDeleteRefused
//   5/10 with the error code.
ServerReply BuildDeleteRefused(std::uint16_t code);

// BuildDeleteDone
//   5/12 with the deleted slot.
ServerReply BuildDeleteDone(std::uint8_t slot);

// BuildRenameResult
//   5/16: slot, new name, result (208 done, 209 refused).
ServerReply BuildRenameResult(std::uint8_t slot, const CharName& name, std::uint16_t result);

// BuildForcedRenameResult
//   45/12: result, slot, new name.
ServerReply BuildForcedRenameResult(std::uint16_t result, std::uint8_t slot, const CharName& name);
