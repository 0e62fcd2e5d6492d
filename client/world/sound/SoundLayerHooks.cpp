/*
 * Keeps one replaceable hook in a function-local static, built on first use, and answers area
 * queries through it.
 */
#include "client/world/sound/SoundLayerHooks.h"

#include <utility>

namespace {

MiniMapAreaHook& AreaHook() {
    static MiniMapAreaHook s_hook;
    return s_hook;
}

} // namespace

MiniMapAreaHook SetMiniMapAreaHook(MiniMapAreaHook hook) {
    return std::exchange(AreaHook(), std::move(hook));
}

std::int32_t GetMiniMapAreaIndex() {
    const MiniMapAreaHook& kHook = AreaHook();
    return kHook ? kHook() : 0;
}
