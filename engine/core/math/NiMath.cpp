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
