// Arbitrary bytes as the kingdom quest state update: a message whose count of 7-byte records
// does not fit answers 0 and changes nothing; one that fits answers 1 exactly when every id is
// listed, and each listed entry then carries the state and number of its last record.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "client/services/KingdomQuestList.h"
#include "platform/system/LittleEndian.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    static const std::unique_ptr<KingdomQuestList> s_pkList = std::make_unique<KingdomQuestList>();
    s_pkList->Clear();
    // Quest ids 0 to 3, state 9, number 9.
    for (std::uint8_t i = 0; i < 4; i++) {
        std::uint8_t aucRecord[KingdomQuestEntry::kRecordSize] = {i, 0, 0, 0, 9, 9};
        s_pkList->AddOrUpdate(aucRecord);
    }
    const std::size_t uiCount = uiSize >= 2 ? LittleEndian::LoadU16(pucData) : 0;
    const bool bFits = uiSize >= 2 && uiSize - 2 >= uiCount * KingdomQuestList::kStateRecordSize;
    const int iResult = s_pkList->UpdateStates(pucData, uiSize);

    int aiState[4] = {9, 9, 9, 9};
    int aiNumber[4] = {9, 9, 9, 9};
    bool bAllFound = true;
    for (std::size_t i = 0; bFits && i < uiCount; i++) {
        const std::uint8_t* pucRecord = pucData + 2 + i * KingdomQuestList::kStateRecordSize;
        const std::uint32_t uiId = LittleEndian::LoadU32(pucRecord);
        if (uiId >= 4) {
            bAllFound = false;
            continue;
        }
        aiState[uiId] = pucRecord[4];
        aiNumber[uiId] = LittleEndian::LoadU16(pucRecord + 5);
    }
    if (iResult != (bFits && bAllFound ? 1 : 0) || s_pkList->GetCount() != 4) {
        std::abort();
    }
    for (int i = 0; i < 4; i++) {
        if (s_pkList->GetAt(i)->GetState() != aiState[i] ||
            s_pkList->GetAt(i)->GetNumber() != aiNumber[i]) {
            std::abort();
        }
    }
    return 0;
}
