#include "client/services/ColorFromBytes.h"

namespace {

// 1/255 in single precision; the colour is scaled by it rather than divided.
constexpr float kByteToUnit = 0.003921569f;

} // namespace

// ColorFromBytes
//   255 gives exactly 1, 0 gives 0.
NiColorRGBA& ColorFromBytes(NiColorRGBA& kColor, std::uint8_t ucRed, std::uint8_t ucGreen,
                            std::uint8_t ucBlue, std::uint8_t ucAlpha) {
    kColor.r = static_cast<float>(ucRed) * kByteToUnit;
    kColor.g = static_cast<float>(ucGreen) * kByteToUnit;
    kColor.b = static_cast<float>(ucBlue) * kByteToUnit;
    kColor.a = static_cast<float>(ucAlpha) * kByteToUnit;
    return kColor;
}
