#include "engine/animation/NiInterpolatorReach.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/animation/NiBlendInterpolator.h"
#include "engine/animation/NiLookAtInterpolator.h"

bool NiInterpolatorReaches(NiInterpolator* pkFrom, const NiInterpolator* pkTarget) {
    // An interpolator holding no others (the usual item of a blend) reaches only itself; the
    // walk below, with its lists taken from the heap, is for holders.
    if (!NiDynamicCast<NiBlendInterpolator>(pkFrom) &&
        !NiDynamicCast<NiLookAtInterpolator>(pkFrom)) {
        return pkFrom == pkTarget;
    }
    // Depth first, each holder visited once, so that a web of shared holders costs its size
    // and not its paths.
    std::vector<NiInterpolator*> kPending{pkFrom};
    std::vector<const NiInterpolator*> kVisited;
    while (!kPending.empty()) {
        NiInterpolator* pkWalk = kPending.back();
        kPending.pop_back();
        if (pkWalk == pkTarget) {
            return true;
        }
        if (std::find(kVisited.begin(), kVisited.end(), pkWalk) != kVisited.end()) {
            continue;
        }
        kVisited.push_back(pkWalk);
        if (auto* pkLookAt = NiDynamicCast<NiLookAtInterpolator>(pkWalk)) {
            for (NiInterpolator* pkSub :
                 {pkLookAt->GetTranslateInterpolator(), pkLookAt->GetRollInterpolator(),
                  pkLookAt->GetScaleInterpolator()}) {
                if (pkSub) {
                    kPending.push_back(pkSub);
                }
            }
        } else if (auto* pkBlend = NiDynamicCast<NiBlendInterpolator>(pkWalk)) {
            for (std::uint8_t uc = 0; uc < pkBlend->GetArraySize(); uc++) {
                if (NiInterpolator* pkItem = pkBlend->GetInterpolator(uc)) {
                    kPending.push_back(pkItem);
                }
            }
        }
    }
    return false;
}
