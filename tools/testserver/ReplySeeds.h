#pragma once

// The fuzz seeds of the test server: every reply it can send, one file each, holding the
// payload (opcode and body) as it goes on the wire, named "<listener>-<department>-<command>"
// with a suffix where one reply has several forms ("login-3-12-accepted.bin").

#include <string>
#include <vector>

#include "tools/testserver/ServerReplies.h"
#include "tools/testserver/TestAccounts.h"

struct ReplySeed {
    std::string kName; // the file name without ".bin"
    ServerPayload kPayload;
};

// CollectReplySeeds
//   The replies of the login server, the world manager and the zones' department 2, made from
//   the accounts (the character list from the account with the most characters), then every
//   reply of the login road past the world login under the road's sample names.
std::vector<ReplySeed> CollectReplySeeds(const TestAccounts& kAccounts,
                                         const CharacterEntryWriter& kWriter);

// WriteReplySeeds
//   Writes each seed as kFolder/<name>.bin into the existing folder; false with a reason when
//   a file cannot be written.
bool WriteReplySeeds(const std::vector<ReplySeed>& kSeeds, const std::string& kFolder,
                     std::string& kError);
