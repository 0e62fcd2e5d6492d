#pragma once

// Display texts by their 32-bit id, from "TextData.brn" (GetTextData) and "TextData2.brn"
// (GetTextData2), and the texts that explain the result codes of the servers' replies. A text
// row may name a voice and an interface sound; every lookup of that row plays them. The texts
// live in the tables' files and stay valid until the tables are released at exit.

#include <cstdint>
#include <functional>
#include <span>

// What a lookup asks of the sound layer above the services, which installs both hooks at
// start-up. Until a hook is installed, its call does nothing but write one line naming it on
// the debugger output.

// TextSoundHook
//   Plays the sound of a row's voice or interface sound name.
using TextSoundHook = std::function<void(const char* name)>;

// SetTextVoiceHook
//   Installs the voice player and returns the one it replaces; an empty hook uninstalls it.
TextSoundHook SetTextVoiceHook(TextSoundHook hook);

// SetInterfaceSoundHook
//   Installs the interface sound player and returns the one it replaces; an empty hook
//   uninstalls it.
TextSoundHook SetInterfaceSoundHook(TextSoundHook hook);

// The text of the generic failure, which answers every server code without a text of its own.
inline constexpr std::uint32_t kGenericFailureTextId = 0xB4D3F216;

// The notice that the display cannot do the anti-aliasing asked for.
inline constexpr std::uint32_t kAntiAliasUnavailableTextId = 357008732;

// Which table and text answer a server code; table 0 when a fixed text or the generic
// failure answers it.
struct ServerErrorTextId {
    std::uint8_t table; // 1 "TextData.brn", 2 "TextData2.brn", 0 none
    std::uint32_t id;
};

// GetTextData
//   The text of id in "TextData.brn", playing the row's voice and interface sound through the
//   hooks unless they are exactly "None"; the empty text, playing nothing, for an absent id or
//   table.
const char* GetTextData(std::uint32_t id);

// GetTextData2
//   GetTextData over "TextData2.brn".
const char* GetTextData2(std::uint32_t id);

// GetServerErrorText
//   The text for a server result code: a text of either table, "DB error" for 67 and 70, the
//   empty text for 1822, 3273, 5313 to 5315 and 7009, else the generic failure text, ": " and
//   the code in decimal (in a TempFormat buffer).
const char* GetServerErrorText(std::int32_t code);

// FindServerErrorTextId
//   The table and text id that answer code; table 0 when no table text does.
ServerErrorTextId FindServerErrorTextId(std::int32_t code);

// GetServerErrorCodes
//   The codes answered from table 1 or 2, ascending; empty for another table.
std::span<const std::int32_t> GetServerErrorCodes(std::uint8_t table);
