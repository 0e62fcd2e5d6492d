#pragma once

// The readers of the server messages that fill the friend, block and charged-item lists; the
// network handlers call them, then let the windows redraw. Each checks the message's length
// against its header and count x record size before it reads: a short message changes nothing
// and answers failure.
//   friend list:        u8 count, count 68-byte friend records
//   block list:         u16 count, count 18-byte entries
//   block answer:       u16 result, one 18-byte entry
//   charged-item list:  u16 result, u8 flags (bit 0: clear first), u16 count at byte 3,
//                       count 16-byte entries from byte 5

#include <cstddef>
#include <cstdint>

class FixedList;
class FriendList;
class NameList18;

// The results that succeed.
inline constexpr std::uint16_t kBlockAnswerAdded = 0x1C00;
inline constexpr std::uint16_t kChargedItemListSuccess = 0x1041;

// LoadFriendListMessage
//   FriendList::AddOrUpdate for every record of the message; true. A short message: false.
bool LoadFriendListMessage(FriendList& kList, const void* pvMessage, std::size_t uiLength);

// LoadBlockListMessage
//   Empties the list and adds every entry of the message; true. A short message: false, the
//   list as it was.
bool LoadBlockListMessage(NameList18& kList, const void* pvMessage, std::size_t uiLength);

// ApplyBlockAnswer
//   Reads the result into usResult; on kBlockAnswerAdded adds the entry. True; false, nothing
//   changed, when the result (or, on success, the entry) is cut short.
bool ApplyBlockAnswer(NameList18& kList, const void* pvMessage, std::size_t uiLength,
                      std::uint16_t& usResult);

// What a charged-item list message did.
enum class ChargedItemListResult {
    Short,    // cut short: nothing changed
    Refused,  // a result other than success: nothing changed
    TurnBack, // success with no entries: the window goes back one page
    Loaded,   // the entries were added (after clearing, with flag bit 0)
};

// LoadChargedItemMessage
//   Reads the result into usResult (when present) and applies the message as above.
ChargedItemListResult LoadChargedItemMessage(FixedList& kList, const void* pvMessage,
                                             std::size_t uiLength, std::uint16_t& usResult);
