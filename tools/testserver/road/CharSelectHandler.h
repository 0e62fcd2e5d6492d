#pragma once

// The world manager's side of character select: select (4/1), delete (5/7), rename (5/15) and
// forced rename (45/9), each checked against its fixed body length before a field is read.

#include <cstdint>
#include <span>

#include "tools/testserver/road/CharSelectState.h"
#include "tools/testserver/road/RoadAccount.h"
#include "tools/testserver/road/ServerReply.h"

// HandleCharSelect
//   For the four requests: BadLength for a body of another length; else Handled with the reply:
//   - 4/1: no character in the slot gives 4/2 321, a character with a select refusal 4/2 with
//     it; else the slot becomes the account's selected slot and 4/3 names the zone server;
//   - 5/7: no character gives 5/10 199, a character with a delete refusal 5/10 with it; else
//     the character is removed (a selected one unselected) and 5/12 names the slot;
//   - 5/15: 5/16 result 208 with the name taken, or 209 for no character, an invalid name or
//     a name another character has;
//   - 45/9: a character with a forced-rename result gets 45/12 with it and nothing changes;
//     else 45/12 8384 with the name taken and both rename flags cleared; 8401 when there is no
//     character or no rename is due; 8391 for an invalid or taken name.
//   NotHandled for every other message.
RoadResult HandleCharSelect(CharSelectState& state, RoadAccount& account, std::uint8_t department,
                            std::uint16_t command, std::span<const std::uint8_t> body);

// IsNameTaken
//   True when a character of the account other than except, or of another account (the
//   state's check), has the name.
bool IsNameTaken(const CharSelectState& state, const RoadAccount& account, const CharName& name,
                 const RoadCharacter* except);
