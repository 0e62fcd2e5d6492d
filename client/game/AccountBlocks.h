#pragma once

// The five client settings the world manager keeps per account, each a program-wide record
// that holds its defaults from program start, is replaced by a valid record the world manager
// sends when a character is picked, is changed while the player plays and goes back up when the
// player leaves the world:
//
//   record                  size  sent  header (u16, u8, u8, u8, spare)  held by
//   quick-slot bar layout     24    24  5, 3, 24, 0                      GetShortCutBarLayout
//   window layout            226   392  2007, 1, 24, 0                   GetWindowLayoutBlock
//   game options              52    64  2006, 11, 24, 0                  GetSystemOptionBlock
//   key map                  242   308  2008, 3, 17, 0                   GetKeyMappingBlock
//   quick-slot blob         1024  1024  none                             ShortCutData
//
// A received record replaces the global one only when its first five bytes equal the default
// header; otherwise the defaults stay. The game options and the key map are the option
// settings' blocks (client/services/OptionSettings.h), the quick-slot blob is the quick-slot
// data (client/windows/travel/ShortCutData.h); this file holds the two layout records, the
// shown-bar count and the accept rule of all four stamped records.

#include <cstddef>
#include <cstdint>
#include <span>

#include "client/services/OptionBlocks.h"

// The quick-slot bar layout record: the header, u8 bar entries that follow, u8 extra bars
// shown (0-4), then per bar i (0-4) at 8 + 3i its size value, page shown and orientation.
inline constexpr std::size_t kGameOptionBlockSize = 24;
inline constexpr std::size_t kShortCutBarLayoutSize = kGameOptionBlockSize;
inline constexpr std::size_t kShortCutBarEntriesOffset = 6;
inline constexpr std::size_t kShortCutBarShownOffset = 7;
inline constexpr std::size_t kShortCutBarFirstOffset = 8;
inline constexpr std::size_t kShortCutBarStride = 3;
inline constexpr std::uint32_t kShortCutBarCount = 5;
// The bytes of the bar layout the world manager sends (the last one means nothing).
inline constexpr std::size_t kShortCutBarLayoutReceived = 23;

// The window layout record: the header, u32 n window entries (at most 24), then per entry i at
// 10 + 8i the f32 x and y positions as fractions of the screen size; at 202, 206, 210 and 214
// the u32 first size of the tabbed chat window and of the system-message window, then their
// second sizes; 8 bytes the game does not use.
inline constexpr std::size_t kWindowLayoutBlockSize = 226;
inline constexpr std::size_t kWindowLayoutCountOffset = 6;
inline constexpr std::size_t kWindowLayoutEntryOffset = 10;
inline constexpr std::size_t kWindowLayoutEntryStride = 8;
inline constexpr std::uint32_t kWindowLayoutMaxEntries = 24;
inline constexpr std::size_t kChatSizeOffsetA = 202;
inline constexpr std::size_t kSysMsgSizeOffsetA = 206;
inline constexpr std::size_t kChatSizeOffsetB = 210;
inline constexpr std::size_t kSysMsgSizeOffsetB = 214;

// The game option and key map records' sizes, and the quick-slot blob's.
inline constexpr std::size_t kGameOptionRecordSize = SystemOptionBlock::kSize;
inline constexpr std::size_t kKeyMapRecordSize = KeyMappingBlock::kSize;
inline constexpr std::size_t kShortCutBlobSize = 1024;

// The sizes of the uploads: each record followed by zero bytes up to these.
inline constexpr std::uint32_t kShortCutBarLayoutSendSize = 24;
inline constexpr std::uint32_t kWindowLayoutSendSize = 392;
inline constexpr std::uint32_t kGameOptionSendSize = 64;
inline constexpr std::uint32_t kKeyMapSendSize = 308;

// The default headers of the two layout records; the game options' and the key map's are
// kSystemOptionBlockStamp and kKeyMappingBlockStamp.
inline constexpr OptionStamp kShortCutBarLayoutStamp{5, {3, 24, 0}, 0};
inline constexpr OptionStamp kWindowLayoutStamp{2007, {1, 24, 0}, 0};

// GetGameOptionBlock / GetShortCutBarLayout
//   The quick-slot bar layout record, 24 bytes (the world manager's game option reply carries
//   it, hence the first name).
std::span<std::uint8_t> GetGameOptionBlock();
inline std::span<std::uint8_t> GetShortCutBarLayout() {
    return GetGameOptionBlock();
}

// GetWindowLayoutBlock
//   The window layout record, 226 bytes.
std::span<std::uint8_t> GetWindowLayoutBlock();

// GetShownBarCount / SetShownBarCount
//   The number of extra quick-slot bars shown (0-4), process-wide; 0 at the start. The bar
//   layout's upload writes it back into the record's byte 7.
std::uint32_t GetShownBarCount();
void SetShownBarCount(std::uint32_t uiCount);

// AcceptShortCutBarLayout
//   A bar layout as the world manager sends it (23 bytes or more): its first 24 bytes (those
//   there are) replace the record when its first five equal the default header; true then.
//   False, the record kept, for fewer bytes or another header.
bool AcceptShortCutBarLayout(const std::uint8_t* pucData, std::size_t uiSize);

// AcceptWindowLayout / AcceptGameOptions / AcceptKeyMap
//   A record of 226, 52 or 242 bytes or more (the rest not read) replaces the global one when
//   its first five bytes equal the default header; true then. False, the record kept, for
//   fewer bytes or another header.
bool AcceptWindowLayout(const std::uint8_t* pucData, std::size_t uiSize);
bool AcceptGameOptions(const std::uint8_t* pucData, std::size_t uiSize);
bool AcceptKeyMap(const std::uint8_t* pucData, std::size_t uiSize);

// IsWindowLayoutReceived
//   Whether a stored window layout was accepted since the start (or the last reset).
bool IsWindowLayoutReceived();

// ResetAccountBlocks
//   Puts the four stamped records back to their defaults (the two layout records their header,
//   then zero bytes) and the shown-bar count to 0. The quick-slot data has its own Clear.
void ResetAccountBlocks();
