// Arbitrary bytes as the holy-promise list message: the load answers 1 exactly when the header
// and its count of 22-byte entries fit; otherwise it answers 0 and the list stays as it was. The
// lower list never holds more than 20 entries, and the upper entry is the message's first 22
// bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "client/services/HolyPromiseList.h"
#include "platform/system/LittleEndian.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    HolyPromiseList kList;
    HolyPromiseEntry kOld;
    kOld.m_kName.Set("Old");
    kList.AddOrUpdateLower(kOld);
    const HolyPromiseEntry kUpperBefore = kList.GetUpper();

    const bool bFits = uiSize >= HolyPromiseList::kMessageHeaderSize &&
                       uiSize - HolyPromiseList::kMessageHeaderSize >=
                           LittleEndian::LoadU16(pucData + 23) * HolyPromiseEntry::kSize;
    const int iResult = kList.Load(pucData, uiSize);
    if (iResult != (bFits ? 1 : 0) || kList.GetCount() > HolyPromiseList::kLowerCapacity) {
        std::abort();
    }
    std::uint8_t aucUpper[HolyPromiseEntry::kSize];
    kList.GetUpper().Write(aucUpper);
    if (bFits && std::memcmp(aucUpper, pucData, sizeof(aucUpper)) != 0) {
        std::abort();
    }
    if (!bFits && (kList.GetCount() != 1 || !(kList.GetUpper().m_kName == kUpperBefore.m_kName) ||
                   !(kList.GetLowerAt(0)->m_kName == kOld.m_kName))) {
        std::abort();
    }
    return 0;
}
