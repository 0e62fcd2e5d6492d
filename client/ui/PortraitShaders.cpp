/*
 * Keeps one flag that creation sets and release clears; repeating either changes nothing.
 */
#include "client/ui/PortraitShaders.h"

namespace {

bool s_bShaders = false;

} // namespace

void CreatePortraitMaskShaders() {
    s_bShaders = true;
}

void ReleasePortraitMaskShaders() {
    s_bShaders = false;
}

bool HavePortraitMaskShaders() {
    return s_bShaders;
}
