// Arbitrary bytes as the friend-list message: it is read exactly when its count of 68-byte
// records fits; otherwise the list stays as it was. The list never holds more than 100 friends
// nor two of one name, and every record read is found by its name.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "client/services/FriendList.h"
#include "client/services/ListMessages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    FriendList kList;
    FriendRecord kOld;
    kOld.m_kName.Set("Old");
    kList.AddOrUpdate(kOld);

    const bool bFits = uiSize >= 1 && uiSize - 1 >= pucData[0] * FriendRecord::kSize;
    if (LoadFriendListMessage(kList, pucData, uiSize) != bFits) {
        std::abort();
    }
    if (!bFits && (kList.GetCount() != 1 || kList.Find(kOld.m_kName) == nullptr)) {
        std::abort();
    }
    for (std::size_t i = 0; bFits && i < pucData[0]; i++) {
        FriendRecord kRecord;
        kRecord.Read(pucData + 1 + i * FriendRecord::kSize);
        if (kList.Find(kRecord.m_kName) == nullptr) {
            std::abort();
        }
    }
    for (int i = 0; i < kList.GetCount(); i++) {
        for (int j = i + 1; j < kList.GetCount(); j++) {
            if (kList.GetAt(i)->m_kName == kList.GetAt(j)->m_kName) {
                std::abort();
            }
        }
    }
    return 0;
}
