#pragma once

// Two of the client settings the world manager keeps per account, each a program-wide block of
// fixed size that begins with its six-byte version stamp from program start: the quick-slot bar
// layout (24 bytes, stamp 5, 3, 24, 0), whose first 23 bytes the world manager's game option
// reply carries, and the window layout (226 bytes, stamp 2007, 1, 24, 0). The game framework
// applies them when the player enters the world.

#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr std::size_t kGameOptionBlockSize = 24;
inline constexpr std::size_t kWindowLayoutBlockSize = 226;

// GetGameOptionBlock
//   The quick-slot bar layout block, 24 bytes.
std::span<std::uint8_t> GetGameOptionBlock();

// GetWindowLayoutBlock
//   The window layout block, 226 bytes.
std::span<std::uint8_t> GetWindowLayoutBlock();

// ResetAccountBlocks
//   Puts both blocks back to their start: the stamp, then zero bytes.
void ResetAccountBlocks();
