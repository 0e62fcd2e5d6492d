/*
 * Answers the questions that suit any key layout by going through the virtual channel accessors:
 * it addresses one key by stride, merges the channels' time ranges and adds a debug header.
 */
#include "engine/animation/NiKeyBasedInterpolator.h"

#include <algorithm>
#include <cfloat>

#include "engine/core/object/NiDebugStrings.h"

NiKeyBasedInterpolator::NiKeyBasedInterpolator() = default;

NiKeyBasedInterpolator::~NiKeyBasedInterpolator() = default;

NiAnimKey* NiKeyBasedInterpolator::GetKeyAt(std::uint32_t uiIndex, std::uint16_t usChannel) const {
    NiAnimKey* pkKeys = GetKeyArray(usChannel);
    if (!pkKeys) {
        return nullptr;
    }
    return NiKeyLibrary::GetKeyAt(pkKeys, uiIndex, GetKeyStride(usChannel));
}

void NiKeyBasedInterpolator::GetKeyTimeRange(float& fBeginKeyTime, float& fEndKeyTime) const {
    // The range starts inverted so that the first channel with keys replaces both ends.
    fBeginKeyTime = FLT_MAX;
    fEndKeyTime = -FLT_MAX;
    const std::uint16_t usChannels = GetKeyChannelCount();
    for (std::uint16_t usChannel = 0; usChannel < usChannels; ++usChannel) {
        const std::uint32_t uiCount = GetKeyCount(usChannel);
        NiAnimKey* pkFirst = GetKeyArray(usChannel);
        if (!pkFirst || uiCount == 0) {
            continue;
        }
        // Only the two end keys are read, so a channel's keys must be in ascending time order.
        // Channels spanning 0 to 2 and 1 to 5 give 0 and 5.
        const NiAnimKey* pkLast = GetKeyAt(uiCount - 1, usChannel);
        fBeginKeyTime = std::min(fBeginKeyTime, pkFirst->m_fTime);
        fEndKeyTime = std::max(fEndKeyTime, pkLast->m_fTime);
    }
    if (fBeginKeyTime == FLT_MAX && fEndKeyTime == -FLT_MAX) {
        fBeginKeyTime = 0.0f;
        fEndKeyTime = 0.0f;
    }
}

void NiKeyBasedInterpolator::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiInterpolator::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiKeyBasedInterpolator"));
}
