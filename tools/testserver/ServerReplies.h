#pragma once

// The payloads (opcode and body) of the messages the login server and the world manager send,
// built from the accounts model. Shared by the server and the fuzz-seed writer.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "tools/testserver/TestAccounts.h"

using ServerPayload = std::vector<std::uint8_t>;

// Writes one 121-byte character-list entry; the server's default is WriteRoadListEntry.
using CharacterEntryWriter = std::function<bool(const TestCharacter&, std::span<std::uint8_t>)>;

constexpr std::uint32_t SESSION_BLOCK_SIZE = 64;
constexpr std::uint16_t DUPLICATE_LOGIN_CODE = 1667;

// MakeOpcode
//   department << 10 | (command & 0x3FF).
constexpr std::uint16_t MakeOpcode(std::uint8_t ucDepartment, std::uint16_t usCommand) {
    return static_cast<std::uint16_t>(ucDepartment << 10 | (usCommand & 0x3FF));
}

// MakePayload
//   The opcode of department/command followed by the body.
ServerPayload MakePayload(std::uint8_t ucDepartment, std::uint16_t usCommand,
                          std::span<const std::uint8_t> kBody = {});

// MakeSeed
//   2/7 with the u16 seed.
ServerPayload MakeSeed(std::uint16_t usSeed);

// MakeServerTime
//   2/14 with hour, minute and second.
ServerPayload MakeServerTime(std::uint8_t ucHour, std::uint8_t ucMinute, std::uint8_t ucSecond);

// MakeCode
//   department/command with a u16 code as its whole body (3/9, 3/21, 3/23 ...).
ServerPayload MakeCode(std::uint8_t ucDepartment, std::uint16_t usCommand, std::uint16_t usCode);

// MakeWorldList
//   3/10 or 3/28 (usCommand) with the count and the 18-byte entries (number, 16-byte name,
//   status); at most 255 worlds.
ServerPayload MakeWorldList(std::uint16_t usCommand, const std::vector<TestWorld>& kWorlds);

// MakeWorldChoiceAnswer
//   3/12: status, the 16-byte address text, the u16 port and the session block.
ServerPayload MakeWorldChoiceAnswer(std::uint8_t ucStatus, std::string_view kAddress,
                                    std::uint16_t usPort,
                                    const std::array<std::uint8_t, SESSION_BLOCK_SIZE>& aucBlock);

// MakeWorldLoginAccepted
//   3/20: the u16 handle, the count and one 121-byte entry per character (at most 5); an
//   entry the writer refuses is left zero.
ServerPayload MakeWorldLoginAccepted(std::uint16_t usHandle,
                                     const std::vector<TestCharacter>& kCharacters,
                                     const CharacterEntryWriter& kWriter);
