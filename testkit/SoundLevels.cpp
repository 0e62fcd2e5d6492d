/*
 * Measures the level of one channel over a range of frames.
 */
#include "testkit/SoundLevels.h"

#include <cmath>

double StereoRms(const std::vector<std::int16_t>& kFrames, std::size_t uiChannel,
                 std::size_t uiFrom, std::size_t uiTo) {
    double dSum = 0.0;
    for (std::size_t i = uiFrom; i < uiTo; ++i) {
        // Samples alternate between channels: frame 3 of channel 1 is element 7.
        const double dValue = kFrames[i * 2 + uiChannel];
        dSum += dValue * dValue;
    }
    return uiTo > uiFrom ? std::sqrt(dSum / static_cast<double>(uiTo - uiFrom)) : 0.0;
}
