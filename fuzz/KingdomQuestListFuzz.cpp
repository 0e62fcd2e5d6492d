// Arbitrary bytes as the kingdom quest list message: AddAll answers true exactly when the count
// and its 105-byte records fit; otherwise the list stays as it was. The list never holds more
// than 300 entries nor two of one quest id.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>

#include "client/services/KingdomQuestList.h"
#include "platform/system/LittleEndian.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    static const std::unique_ptr<KingdomQuestList> s_pkList = std::make_unique<KingdomQuestList>();
    s_pkList->Clear();
    std::uint8_t aucOld[KingdomQuestEntry::kRecordSize] = {7};
    s_pkList->AddOrUpdate(aucOld);

    const bool bFits = uiSize >= 2 && uiSize - 2 >= LittleEndian::LoadU16(pucData) *
                                                        KingdomQuestEntry::kRecordSize;
    if (s_pkList->AddAll(pucData, uiSize) != bFits) {
        std::abort();
    }
    if (!bFits && (s_pkList->GetCount() != 1 || s_pkList->GetAt(0)->GetQuestId() != 7)) {
        std::abort();
    }
    std::set<std::uint32_t> kIds;
    for (int i = 0; i < s_pkList->GetCount(); i++) {
        if (!kIds.insert(s_pkList->GetAt(i)->GetQuestId()).second) {
            std::abort();
        }
    }
    if (s_pkList->GetCount() > KingdomQuestList::kCapacity) {
        std::abort();
    }
    return 0;
}
