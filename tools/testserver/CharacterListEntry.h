#pragma once

// The 121-byte character-list entry of the world manager's login answer, written from a test
// character: name at 4 (16 bytes), level at 20, slot at 22, map name at 23 (12 bytes),
// appearance at 40, a zero look block at 44 (43 bytes), the two rename flags at 115 and 116;
// every other byte is zero.

#include <cstdint>
#include <span>

#include "tools/testserver/TestAccounts.h"

constexpr std::uint32_t CHARACTER_LIST_ENTRY_SIZE = 121;

// WriteCharacterListEntry
//   Fills the CHARACTER_LIST_ENTRY_SIZE bytes of kEntry from the character; false, with
//   nothing written, when kEntry is shorter.
bool WriteCharacterListEntry(const TestCharacter& kCharacter, std::span<std::uint8_t> kEntry);
