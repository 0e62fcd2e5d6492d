// Arbitrary bytes as the charged-item list message: a cut-short message changes nothing; another
// result than success is refused; a success with count 0 turns back; a success whose entries fit
// loads them, never past 24.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "client/services/FixedList.h"
#include "client/services/ListMessages.h"
#include "platform/system/LittleEndian.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    FixedList kList;
    FixedListEntry kOld;
    kOld.m_uiKey = 7;
    kList.Add(kOld);
    std::uint16_t usResult = 0;

    ChargedItemListResult eExpected = ChargedItemListResult::Short;
    if (uiSize >= 2 && LittleEndian::LoadU16(pucData) != kChargedItemListSuccess) {
        eExpected = ChargedItemListResult::Refused;
    } else if (uiSize >= 5) {
        const std::size_t uiCount = LittleEndian::LoadU16(pucData + 3);
        if (uiSize - 5 >= uiCount * FixedListEntry::kSize) {
            eExpected =
                uiCount == 0 ? ChargedItemListResult::TurnBack : ChargedItemListResult::Loaded;
        }
    }
    if (LoadChargedItemMessage(kList, pucData, uiSize, usResult) != eExpected ||
        kList.GetCount() > FixedList::kCapacity) {
        std::abort();
    }
    if (eExpected != ChargedItemListResult::Loaded &&
        (kList.GetCount() != 1 || kList.GetAt(0)->m_uiKey != 7)) {
        std::abort();
    }
    return 0;
}
