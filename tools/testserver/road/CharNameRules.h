#pragma once

// The names the server accepts for a new or renamed character: the rules the client checks
// before it sends one, checked again because the request comes from the network.

#include "tools/testserver/road/RoadAccount.h"

// IsValidCharName
//   True when the field holds 4 to 16 bytes of ASCII letters, digits and underscores followed
//   only by zero bytes; false for anything else (a shorter name, a byte of 0x80 or more, a
//   space or sign, bytes after the terminator).
bool IsValidCharName(const CharName& name);
