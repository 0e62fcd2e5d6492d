/*
 * Builds a display mode's record and picks from its refresh rates by a linear search.
 */
#include "engine/renderer/dx9/NiDX9ModeInfo.h"

#include "engine/renderer/dx9/NiDX9FormatTables.h"

namespace {

// Distance
//   How far apart two refresh rates are.
std::uint32_t Distance(std::uint32_t uiA, std::uint32_t uiB) {
    // Subtracts the smaller from the larger, since an unsigned difference would otherwise wrap.
    return uiA > uiB ? uiA - uiB : uiB - uiA;
}

} // namespace

NiDX9ModeInfo::NiDX9ModeInfo(std::uint32_t uiWidth, std::uint32_t uiHeight, D3DFORMAT eFormat,
                             std::uint32_t uiRefreshRate)
    : m_uiWidth(uiWidth), m_uiHeight(uiHeight), m_uiBPP(0), m_eFormat(eFormat) {
    const std::int32_t iBPP = NiDX9FormatBitsPerPixel(eFormat);
    m_uiBPP = iBPP > 0 ? static_cast<std::uint32_t>(iBPP) : 0;
    m_kRefreshRates.AddTail(uiRefreshRate);
}

std::uint32_t NiDX9ModeInfo::FindClosestRefreshRate(std::uint32_t uiRefreshRate) const {
    if (uiRefreshRate == 0 || m_kRefreshRates.IsEmpty()) {
        return 0;
    }
    NiPointerList<std::uint32_t>::Position kPos = m_kRefreshRates.GetHeadPos();
    // The emptiness check above makes this first read valid.
    std::uint32_t uiBest = m_kRefreshRates.GetNext(kPos);
    while (kPos) {
        const std::uint32_t uiRate = m_kRefreshRates.GetNext(kPos);
        // Strictly less, so the earlier rate wins a tie: with 50 and 70 listed, 60 gives 50.
        if (Distance(uiRate, uiRefreshRate) < Distance(uiBest, uiRefreshRate)) {
            uiBest = uiRate;
        }
    }
    return uiBest;
}
