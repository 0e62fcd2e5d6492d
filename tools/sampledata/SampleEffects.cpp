#include "tools/sampledata/SampleEffects.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "testkit/ImageFileWriter.h"
#include "tools/charmodels/CharModelWriter.h"

namespace {

// BlindAlpha
//   The blind texture's alpha at a distance from its centre: 255 inside the clear middle,
//   falling smoothly to the edges' value.
std::uint8_t BlindAlpha(float fRadius) {
    const float fRun = std::clamp((fRadius - kSampleBlindClearRadius) /
                                      (kSampleBlindEdgeRadius - kSampleBlindClearRadius),
                                  0.0f, 1.0f);
    const float fFall = fRun * fRun * (3.0f - 2.0f * fRun);
    const float fEdge = static_cast<float>(kSampleBlindEdgeAlpha);
    return static_cast<std::uint8_t>(std::lround(255.0f - fFall * (255.0f - fEdge)));
}

} // namespace

std::string SampleBlindEffectTexture() {
    return RadialArgb32Dds(kSampleBlindEffectSide, [](float fRadius) {
        return std::array<std::uint8_t, 4>{0, 0, 0, BlindAlpha(fRadius)};
    });
}

bool WriteSampleEffects(const std::string& folder, std::string& error) {
    return WriteClientFile(folder, kSampleBlindEffectFile, SampleBlindEffectTexture(), error);
}
