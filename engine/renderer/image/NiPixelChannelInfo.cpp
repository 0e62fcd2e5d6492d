/*
 * Turns a pixel format's component masks and shifts into the four slots the row converters pack
 * and unpack through. FromFormat chooses which component feeds each slot, and FillSlot works out
 * that slot's numbers.
 */
#include "engine/renderer/image/NiPixelChannelInfo.h"

#include <bit>

#include "engine/core/image/NiPixelFormat.h"

namespace {

// One slot from the channel of that component type.
void FillSlot(const NiPixelFormat& kFormat, std::uint32_t eComponent, std::uint32_t& uiMask,
              std::uint8_t& ucShift, std::uint8_t& ucLoss) {
    uiMask = kFormat.GetMask(eComponent);
    const std::uint8_t ucShiftFound = kFormat.GetShift(eComponent);
    // A mask moved past the low 32 bits, or a shift that no u32 could take, is no channel.
    if (uiMask == 0 || ucShiftFound >= 32) {
        uiMask = 0;
        ucShift = 0;
        ucLoss = 8;
        return;
    }
    // The loss comes from the mask's bit count: mask 0xF800 has 5 bits, so with shift 11 the loss
    // is 3, and 255 packs as 31 << 11 = 0xF800. Wider channels stop at 0, as a negative loss could
    // not be a shift.
    const int iBits = std::popcount(uiMask);
    ucShift = ucShiftFound;
    ucLoss = static_cast<std::uint8_t>(iBits >= 8 ? 0 : 8 - iBits);
}

} // namespace

NiPixelChannelInfo NiPixelChannelInfo::FromFormat(const NiPixelFormat& kFormat) {
    std::uint32_t aeSlots[4] = {NiPixelFormat::COMP_RED, NiPixelFormat::COMP_GREEN,
                                NiPixelFormat::COMP_BLUE, NiPixelFormat::COMP_ALPHA};
    // Bump formats swap the component types before any slot is filled, so the calls below serve
    // both kinds.
    if (kFormat.GetFormat() == NiPixelFormat::FORMAT_BUMP ||
        kFormat.GetFormat() == NiPixelFormat::FORMAT_BUMPLUMA) {
        aeSlots[0] = NiPixelFormat::COMP_OFFSET_U;
        aeSlots[1] = NiPixelFormat::COMP_OFFSET_V;
        aeSlots[2] = NiPixelFormat::COMP_EMPTY;
        aeSlots[3] = NiPixelFormat::COMP_LUMA;
    }
    NiPixelChannelInfo kInfo{};
    FillSlot(kFormat, aeSlots[0], kInfo.m_uiRedMask, kInfo.m_ucRedShift, kInfo.m_ucRedLoss);
    FillSlot(kFormat, aeSlots[1], kInfo.m_uiGreenMask, kInfo.m_ucGreenShift, kInfo.m_ucGreenLoss);
    FillSlot(kFormat, aeSlots[2], kInfo.m_uiBlueMask, kInfo.m_ucBlueShift, kInfo.m_ucBlueLoss);
    FillSlot(kFormat, aeSlots[3], kInfo.m_uiAlphaMask, kInfo.m_ucAlphaShift, kInfo.m_ucAlphaLoss);
    return kInfo;
}
