#pragma once

// The world manager's account-data replies after a zone login, the duplicate-login notice and
// the private-store slot count: each body checked against its layout before a field is read,
// then applied to the account-data state, the settings blocks, the quick-slot data, the session
// record or the store setting.
//
//   3/23  u16 code                          1667: the duplicate-login flag is set
//   28/3  u8 present, 1,024 quick-slot bytes
//   28/5  u8 present, 23 game option bytes
//   28/11 and 22/11  u8 present, 52 system option bytes
//   28/13 u8 present, 226 window layout bytes
//   28/15 u8 present, 242 key-mapping bytes
//   31/7  u16 code, u16 minutes             3504: in prison for the minutes
//   36/16 u8 count                          20 or less: the store's slot count
//   28/7, 28/9  any body, no effect

#include <cstdint>

class KtNetConnection;

// The bodies' sizes.
inline constexpr std::uint32_t kQuickSlotBlobSize = 1024;
inline constexpr std::uint32_t kGameOptionReplySize = 23;
inline constexpr std::uint32_t kSystemOptionReplySize = 52;
inline constexpr std::uint32_t kWindowLayoutReplySize = 226;
inline constexpr std::uint32_t kKeyMappingReplySize = 242;
// The duplicate-login code and the in-prison code.
inline constexpr std::uint16_t kDuplicateLoginCode = 1667;
inline constexpr std::uint16_t kInPrisonCode = 3504;
// Below this level an empty quick-slot reply asks for the default quick slots.
inline constexpr std::uint16_t kDefaultQuickSlotLevel = 6;

// HandleAccountDataReply
//   One of the messages above: true with the body checked and applied (a refused body: the
//   reason logged, the connection failed, nothing applied; true as well). False for any other
//   message, which is left untouched.
bool HandleAccountDataReply(KtNetConnection* pkConnection, std::uint32_t uiDepartment,
                            std::uint32_t uiCommand, std::uint32_t uiLength,
                            const std::uint8_t* pucBody);

// OnDuplicateLoginNotice
//   Code 1667 sets the session record's duplicate-login flag; other codes nothing.
void OnDuplicateLoginNotice(std::uint16_t usCode);

// OnQuickSlotData
//   The quick-slot reply (present byte, 1,024 bytes): arrival set, the quick-slot data
//   emptied; without data the default quick slots for a character below level 6; with data
//   the blob loaded (the unlearned skills' shortcuts purged), the present flag its success.
void OnQuickSlotData(const std::uint8_t* pucBody);

// OnGameOptionBlock / OnSystemOptionBlock / OnWindowLayoutBlock / OnKeyMappingBlock
//   A settings reply (present byte, the block): arrival set; the client's copy replaced and
//   the accepted flag set when data is present and its stamp equals the copy's, else the copy
//   kept and the accepted flag cleared (the system options' flag then stays as it is). The
//   game options also set the mirror from the block's byte 7.
void OnGameOptionBlock(const std::uint8_t* pucBody);
void OnSystemOptionBlock(const std::uint8_t* pucBody);
void OnWindowLayoutBlock(const std::uint8_t* pucBody);
void OnKeyMappingBlock(const std::uint8_t* pucBody);

// OnPrisonNotice
//   Arrival set; in prison for code 3504 with the minutes, else out with 0 minutes.
void OnPrisonNotice(std::uint16_t usCode, std::uint16_t usMinutes);

// OnStoreSlotCount
//   A count of 20 or less becomes the private store's slot count; a larger one is ignored.
void OnStoreSlotCount(std::uint8_t ucCount);
