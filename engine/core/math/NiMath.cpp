/*
 * Arc cosine with clamped input, and expansion of 16-bit values into floats.
 */
#include "engine/core/math/NiMath.h"

#include <cmath>

float NiACos(float fValue) {
    if (fValue <= -1.0f) {
        return NI_PI;
    }
    if (fValue >= 1.0f) {
        return 0.0f;
    }
    return std::acos(fValue);
}

void NiDecompressShortsToFloats(const std::int16_t* psValues, std::uint32_t uiCount, float fOffset,
                                float fHalfRange, float* pfOut) {
    for (std::uint32_t i = 0; i < uiCount; ++i) {
        // The factor is about 1/32767: with offset 10 and half range 2, 32767 gives 12 and -32767
        // gives 8.
        pfOut[i] = fOffset + fHalfRange * (static_cast<float>(psValues[i]) * 3.051851e-5f);
    }
}
