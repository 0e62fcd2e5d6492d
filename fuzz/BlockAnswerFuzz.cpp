// Arbitrary bytes as the answer to a block request: a result that is cut short, or a success
// whose entry is, changes nothing; a success adds its name, any other result adds nothing.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "client/services/ListMessages.h"
#include "client/services/NameList18.h"
#include "platform/system/LittleEndian.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    NameList18 kList;
    std::uint16_t usResult = 0xFFFF;
    const bool bSuccess = uiSize >= 2 && LittleEndian::LoadU16(pucData) == kBlockAnswerAdded;
    const bool bFits = uiSize >= 2 && (!bSuccess || uiSize >= 2 + NameList18Entry::kSize);
    if (ApplyBlockAnswer(kList, pucData, uiSize, usResult) != bFits) {
        std::abort();
    }
    if (!bFits && (usResult != 0xFFFF || kList.GetCount() != 0)) {
        std::abort();
    }
    if (bFits &&
        (usResult != LittleEndian::LoadU16(pucData) || kList.GetCount() != (bSuccess ? 1 : 0))) {
        std::abort();
    }
    return 0;
}
