/*
 * Checks the server's quick-slot body and keeps it, still packed, in a fixed array. A rejected
 * body leaves the earlier one in place, because the checks run before the first write.
 */
#include "client/windows/travel/ShortCutData.h"

#include <algorithm>

#include "platform/system/LittleEndian.h"

ShortCutData& ShortCutData::Get() {
    static ShortCutData s_kData;
    return s_kData;
}

void ShortCutData::Clear() {
    m_aucServerBody.fill(0);
    m_uiPackedLength = 0;
    // The purge count is not reset.
    m_bHasServerData = false;
}

bool ShortCutData::LoadFromServer(const std::uint8_t* pucBody, std::size_t uiLength) {
    constexpr std::size_t kLengthFieldSize = 4;
    if (pucBody == nullptr || uiLength != kServerBodySize) {
        return false;
    }
    const std::uint32_t uiPacked = LittleEndian::LoadU32(pucBody);
    // A packed length of 1,020 passes and 1,021 fails.
    if (uiPacked > kServerBodySize - kLengthFieldSize) {
        return false;
    }
    std::copy(pucBody, pucBody + kServerBodySize, m_aucServerBody.begin());
    m_uiPackedLength = uiPacked;
    m_bHasServerData = true;
    return true;
}
