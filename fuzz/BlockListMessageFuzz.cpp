// Arbitrary bytes as the block-list message: it replaces the list exactly when its count of
// 18-byte entries fits; otherwise the list stays as it was. At most 100 names, none twice, and
// the first 100 distinct names of the message are all there.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "client/services/ListMessages.h"
#include "client/services/NameList18.h"
#include "platform/system/LittleEndian.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    NameList18 kList;
    NameList18Entry kOld;
    kOld.m_kName.Set("Old");
    kList.AddOrUpdate(kOld);

    const std::size_t uiCount = uiSize >= 2 ? LittleEndian::LoadU16(pucData) : 0;
    const bool bFits = uiSize >= 2 && uiSize - 2 >= uiCount * NameList18Entry::kSize;
    if (LoadBlockListMessage(kList, pucData, uiSize) != bFits) {
        std::abort();
    }
    if (!bFits) {
        if (kList.GetCount() != 1 || kList.Find(kOld.m_kName) == nullptr) {
            std::abort();
        }
        return 0;
    }
    std::vector<Name16> akDistinct;
    for (std::size_t i = 0; i < uiCount; i++) {
        Name16 kName;
        kName.Read(pucData + 2 + i * NameList18Entry::kSize);
        bool bSeen = false;
        for (const Name16& kOther : akDistinct) {
            bSeen = bSeen || kOther == kName;
        }
        if (!bSeen && akDistinct.size() < NameList18::kCapacity) {
            akDistinct.push_back(kName);
        }
    }
    if (kList.GetCount() != static_cast<int>(akDistinct.size())) {
        std::abort();
    }
    for (const Name16& kName : akDistinct) {
        if (kList.Find(kName) == nullptr) {
            std::abort();
        }
    }
    return 0;
}
