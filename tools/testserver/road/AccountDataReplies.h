#pragma once

// The six account-data replies the world manager sends after a zone login: the quick slots,
// four settings blocks and the prison state. A block reply is a present byte and the block at
// its full size; an absent block is sent as present 0 and zeros, so the layout never changes.

#include <cstdint>

#include "tools/testserver/road/RoadAccount.h"
#include "tools/testserver/road/ServerReply.h"

// BuildQuickSlotData
//   28/3: present byte, then the 1,024-byte quick-slot blob.
ServerReply BuildQuickSlotData(const AccountDataBlocks& blocks);

// BuildGameOptionBlock
//   28/5: present byte, then the 23-byte game option block.
ServerReply BuildGameOptionBlock(const AccountDataBlocks& blocks);

// BuildSystemOptionBlock
//   28/11: present byte, then the 52-byte system option block.
ServerReply BuildSystemOptionBlock(const AccountDataBlocks& blocks);

// BuildWindowLayoutBlock
//   28/13: present byte, then the 226-byte window layout block.
ServerReply BuildWindowLayoutBlock(const AccountDataBlocks& blocks);

// BuildKeyMappingBlock
//   28/15: present byte, then the 242-byte key-mapping block.
ServerReply BuildKeyMappingBlock(const AccountDataBlocks& blocks);

// BuildPrisonState
//   31/7: code 3504 and the minutes when minutes is not 0, else code 0 and 0.
ServerReply BuildPrisonState(std::uint16_t prisonMinutes);
