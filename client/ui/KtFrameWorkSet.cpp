/*
 * Keeps two tables indexed by slot number, one of installed creators and one of pointers to the id
 * globals, and checks each slot against COUNT before touching either. A creator has to be
 * installed before CreateFrameWorkInSlot can make anything. Nothing here stores an id after the
 * initial 0; callers write it through the pointer from FrameWorkIdOfSlot.
 */
#include "client/ui/KtFrameWorkSet.h"

#include <utility>

std::uint32_t g_uiAccountFrameWorkId = 0;
std::uint32_t g_uiLoginWorldNetFrameWorkId = 0;
std::uint32_t g_uiZoneLoginNetFrameWorkId = 0;
std::uint32_t g_uiCharSelectFrameWorkId = 0;
std::uint32_t g_uiCharCreateFrameWorkId = 0;
std::uint32_t g_uiLoadingFrameWorkId = 0;
std::uint32_t g_uiGameFrameWorkId = 0;
std::uint32_t g_uiLinkFrameWorkId = 0;
std::uint32_t g_uiHairShopFrameWorkId = 0;

namespace {

constexpr auto kSlotCount = static_cast<std::uint32_t>(KtFrameWorkSlot::COUNT);

// A function-local static is constructed on first use, so a creator can be installed even during
// another file's static initialisation.
FrameWorkCreator* Creators() {
    static FrameWorkCreator s_akCreators[kSlotCount];
    return s_akCreators;
}

} // namespace

FrameWorkCreator SetFrameWorkCreator(KtFrameWorkSlot eSlot, FrameWorkCreator kCreator) {
    const auto uiSlot = static_cast<std::uint32_t>(eSlot);
    if (uiSlot >= kSlotCount) {
        return FrameWorkCreator();
    }
    return std::exchange(Creators()[uiSlot], std::move(kCreator));
}

KtFrameWork* CreateFrameWorkInSlot(KtFrameWorkSlot eSlot) {
    const auto uiSlot = static_cast<std::uint32_t>(eSlot);
    if (uiSlot >= kSlotCount || !Creators()[uiSlot]) {
        return nullptr;
    }
    return Creators()[uiSlot]();
}

std::uint32_t* FrameWorkIdOfSlot(KtFrameWorkSlot eSlot) {
    // The order must match KtFrameWorkSlot: GAME is 6 and picks the seventh entry,
    // g_uiGameFrameWorkId.
    static std::uint32_t* const s_apuiIds[kSlotCount] = {
        &g_uiAccountFrameWorkId,    &g_uiLoginWorldNetFrameWorkId, &g_uiZoneLoginNetFrameWorkId,
        &g_uiCharSelectFrameWorkId, &g_uiCharCreateFrameWorkId,    &g_uiLoadingFrameWorkId,
        &g_uiGameFrameWorkId,       &g_uiLinkFrameWorkId,          &g_uiHairShopFrameWorkId,
    };
    const auto uiSlot = static_cast<std::uint32_t>(eSlot);
    return uiSlot < kSlotCount ? s_apuiIds[uiSlot] : nullptr;
}
