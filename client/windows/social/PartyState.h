#pragma once

// The process-wide party state value kept with the party data: not 0 while the player's party
// asks to be told of the player's arrival in a map. The party record and the messages that set
// the value come with the party windows.

#include <cstdint>

// GetPartyStateValue / SetPartyStateValue
//   The value; 0 at the start.
std::uint32_t GetPartyStateValue();
void SetPartyStateValue(std::uint32_t uiValue);
