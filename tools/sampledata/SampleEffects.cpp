#include "tools/sampledata/SampleEffects.h"

#include <algorithm>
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
    const std::uint32_t uiSide = kSampleBlindEffectSide;
    DdsWriteOptions options;
    options.flags = 0x100F;
    options.width = uiSide;
    options.height = uiSide;
    options.pitch = uiSide * 4;
    options.pixelFormatFlags = 0x41;
    options.bitCount = 32;
    options.masks[0] = 0x00FF0000;
    options.masks[1] = 0x0000FF00;
    options.masks[2] = 0x000000FF;
    options.masks[3] = 0xFF000000;
    const float fHalf = static_cast<float>(uiSide) * 0.5f;
    for (std::uint32_t y = 0; y < uiSide; y++) {
        for (std::uint32_t x = 0; x < uiSide; x++) {
            const float fX = (static_cast<float>(x) + 0.5f - fHalf) / fHalf;
            const float fY = (static_cast<float>(y) + 0.5f - fHalf) / fHalf;
            options.data.insert(options.data.end(),
                                {0, 0, 0, BlindAlpha(std::sqrt(fX * fX + fY * fY))});
        }
    }
    return WriteDds(options);
}

bool WriteSampleEffects(const std::string& folder, std::string& error) {
    return WriteClientFile(folder, kSampleBlindEffectFile, SampleBlindEffectTexture(), error);
}
