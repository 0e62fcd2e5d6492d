#pragma once

// The display texts that more than one screen of the login road shows, each id kept once here:
// the boxes of a lost connection, of a login elsewhere, of full slots and of an unreachable
// server, the name checks' answers, and the captions the panels share.

#include <cstdint>

#include "client/ui/MessageWin.h"

namespace LoginText {

// A login elsewhere ended the session; the connection was lost for another reason.
inline constexpr std::uint32_t kDuplicateLogin = 374499920;
inline constexpr std::uint32_t kConnectionLost = 3474329675;

// Every character slot is in use.
inline constexpr std::uint32_t kAllSlotsUsed = 2173753031;

// The server cannot be reached now (a failed request, no zone server to go to).
inline constexpr std::uint32_t kServerUnreachable = 2155575422;

// A name too short, a name refused by the rules or the bad-name list.
inline constexpr std::uint32_t kNameTooShort = 4207150896;
inline constexpr std::uint32_t kNameRefused = 849182339;

// The captions: OK (the message windows' own), Exit (creation's Cancel, the hair shop's Leave)
// and Delete.
inline constexpr std::uint32_t kOkCaption = MessageWin::kConfirmTextId;
inline constexpr std::uint32_t kExitCaption = 1169396396;
inline constexpr std::uint32_t kDeleteCaption = 3773253151;

} // namespace LoginText
