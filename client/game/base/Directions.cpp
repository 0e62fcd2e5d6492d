#include "client/game/base/Directions.h"

#include <numbers>

#include "engine/core/math/NiMatrix3.h"

NiPoint3 GetDirectionFromByte(std::uint8_t ucDirection) {
    const float fAngle =
        static_cast<float>(ucDirection) * 2.0f * std::numbers::pi_v<float> / 180.0f;
    // The engine's rotation about z, applied to the facing of direction 0.
    NiMatrix3 kRotation;
    kRotation.MakeZRotation(fAngle);
    return kRotation.TimesPoint(NiPoint3(0.0f, 1.0f, 0.0f));
}
