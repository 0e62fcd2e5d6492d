/*
 * Turns message bodies into changes to the caller's lists. Each reader loads the result or count
 * at its fixed offset and checks that the stated records fit before it touches the list. Records
 * are then read one at a time into a local object and handed to the list, and nothing is kept here
 * between calls.
 */
#include "client/services/ListMessages.h"

#include "client/services/FixedList.h"
#include "client/services/FriendList.h"
#include "client/services/NameList18.h"
#include "platform/system/LittleEndian.h"

namespace {

// Whether uiCount records of uiRecordSize fit after uiHeader bytes of a uiLength message.
bool Holds(std::size_t uiLength, std::size_t uiHeader, std::size_t uiCount,
           std::size_t uiRecordSize) {
    // The first test guards the unsigned subtraction, which would wrap to a huge value for a
    // message shorter than its header. Bytes left over after the last record are accepted.
    return uiLength >= uiHeader && uiLength - uiHeader >= uiCount * uiRecordSize;
}

} // namespace

bool LoadFriendListMessage(FriendList& kList, const void* pvMessage, std::size_t uiLength) {
    std::uint8_t ucCount = 0;
    if (!LittleEndian::Load(pvMessage, uiLength, 0, ucCount) ||
        !Holds(uiLength, 1, ucCount, FriendRecord::kSize)) {
        return false;
    }
    const auto* pucRecords = static_cast<const std::uint8_t*>(pvMessage) + 1;
    for (std::size_t i = 0; i < ucCount; i++) {
        FriendRecord kRecord;
        kRecord.Read(pucRecords + i * FriendRecord::kSize);
        // The list is not cleared first, so friends that the message does not name stay in it.
        kList.AddOrUpdate(kRecord);
    }
    return true;
}

bool LoadBlockListMessage(NameList18& kList, const void* pvMessage, std::size_t uiLength) {
    std::uint16_t usCount = 0;
    if (!LittleEndian::Load(pvMessage, uiLength, 0, usCount) ||
        !Holds(uiLength, 2, usCount, NameList18Entry::kSize)) {
        return false;
    }
    // Clearing waits until the length is known to be good. A count of 0 passes that check and
    // leaves the list empty.
    kList.Clear();
    const auto* pucEntries = static_cast<const std::uint8_t*>(pvMessage) + 2;
    for (std::size_t i = 0; i < usCount; i++) {
        NameList18Entry kEntry;
        kEntry.Read(pucEntries + i * NameList18Entry::kSize);
        kList.AddOrUpdate(kEntry);
    }
    return true;
}

bool ApplyBlockAnswer(NameList18& kList, const void* pvMessage, std::size_t uiLength,
                      std::uint16_t& usResult) {
    std::uint16_t usValue = 0;
    if (!LittleEndian::Load(pvMessage, uiLength, 0, usValue)) {
        return false;
    }
    if (usValue == kBlockAnswerAdded) {
        if (!Holds(uiLength, 2, 1, NameList18Entry::kSize)) {
            return false;
        }
        NameList18Entry kEntry;
        kEntry.Read(static_cast<const std::uint8_t*>(pvMessage) + 2);
        kList.AddOrUpdate(kEntry);
    }
    // Written only once nothing can fail any more, so a false return leaves the caller's value
    // alone.
    usResult = usValue;
    return true;
}

ChargedItemListResult LoadChargedItemMessage(FixedList& kList, const void* pvMessage,
                                             std::size_t uiLength, std::uint16_t& usResult) {
    std::uint16_t usValue = 0;
    if (!LittleEndian::Load(pvMessage, uiLength, 0, usValue)) {
        return ChargedItemListResult::Short;
    }
    // A refusal needs only its two result bytes; the flags and count may be absent.
    if (usValue != kChargedItemListSuccess) {
        usResult = usValue;
        return ChargedItemListResult::Refused;
    }
    std::uint16_t usCount = 0;
    // Three entries, for example, need 5 + 3 x 16 = 53 bytes.
    if (!LittleEndian::Load(pvMessage, uiLength, 3, usCount) ||
        !Holds(uiLength, 5, usCount, FixedListEntry::kSize)) {
        return ChargedItemListResult::Short;
    }
    usResult = usValue;
    // This return comes before the flag is read, so a message without entries leaves the list as
    // it was even when bit 0 is set.
    if (usCount == 0) {
        return ChargedItemListResult::TurnBack;
    }
    const auto* pucMessage = static_cast<const std::uint8_t*>(pvMessage);
    if ((pucMessage[2] & 0x1) != 0) {
        kList.Clear();
    }
    for (std::size_t i = 0; i < usCount; i++) {
        FixedListEntry kEntry;
        kEntry.Read(pucMessage + 5 + i * FixedListEntry::kSize);
        kList.Add(kEntry);
    }
    return ChargedItemListResult::Loaded;
}
