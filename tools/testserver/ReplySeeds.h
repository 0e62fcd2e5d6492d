#pragma once

// The fuzz seeds of the test server: every reply it can send, one file each, holding the
// payload (opcode and body) as it goes on the wire, named "<listener>-<department>-<command>"
// with a suffix where one reply has several forms ("login-3-12-accepted.bin").

#include <string>

#include "tools/testserver/ServerReplies.h"
#include "tools/testserver/TestAccounts.h"

// WriteReplySeeds
//   Writes the seeds of the accounts' replies into the existing folder kFolder; false with a
//   reason when a file cannot be written. Returns the number written in uiWritten.
bool WriteReplySeeds(const TestAccounts& kAccounts, const CharacterEntryWriter& kWriter,
                     const std::string& kFolder, std::size_t& uiWritten, std::string& kError);
