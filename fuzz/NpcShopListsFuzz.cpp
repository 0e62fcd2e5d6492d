// Arbitrary bytes as the NPC menu message, then as fill steps of 4 bytes (a list byte and an
// entry, or for a skill list a position and a skill id): no list passes 200 entries, and an
// entry getter answers exactly below the count.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "client/services/NpcShopLists.h"
#include "platform/system/LittleEndian.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    NpcShopLists kLists;
    if (!kLists.Reset(data, size)) {
        if (size >= NpcShopLists::kHeaderSize) {
            std::abort();
        }
        return 0;
    }
    for (std::size_t uiAt = NpcShopLists::kHeaderSize; uiAt + 4 <= size; uiAt += 4) {
        const std::size_t uiList = data[uiAt] % 14u;
        const std::uint8_t* pucEntry = data + uiAt + 1;
        if (uiList < 3) {
            kLists.GetGoodsList(uiList)->AddEntry(pucEntry);
        } else if (uiList < 13) {
            kLists.GetSkillList(uiList - 3)
                ->PlaceSkillEntry(pucEntry[0], LittleEndian::LoadU16(pucEntry + 1));
        } else {
            kLists.GetFurtherList()->AddEntry(pucEntry);
        }
    }
    const auto Check = [](const NpcShopList* pkList) {
        const std::int32_t iCount = pkList->GetCount();
        if (iCount < 0 || iCount > 200 || pkList->GetEntry(iCount) != nullptr ||
            (iCount > 0 && pkList->GetEntry(iCount - 1) == nullptr)) {
            std::abort();
        }
    };
    for (std::size_t i = 0; i < NpcShopLists::kGoodsListCount; i++) {
        Check(kLists.GetGoodsList(i));
    }
    for (std::size_t i = 0; i < NpcShopLists::kSkillListCount; i++) {
        Check(kLists.GetSkillList(i));
    }
    Check(kLists.GetFurtherList());
    return 0;
}
