// The direction byte of the game's messages.

#include "client/game/base/Directions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(GameLookupDirection, ADirectionByteTurnsTheForwardFacingByTwiceItsValueInDegrees) {
    struct Case {
        std::uint8_t ucByte;
        float fX;
        float fY;
    };
    // The engine's z rotation takes (0, 1, 0) toward +x for a positive angle; 179 turns it by
    // 358 degrees, 2 degrees short of a whole turn.
    const float fSin2 = std::sin(2.0f * 3.14159265f / 180.0f);
    const float fCos2 = std::cos(2.0f * 3.14159265f / 180.0f);
    const Case akCases[] = {{0, 0.0f, 1.0f},    {45, 1.0f, 0.0f},     {90, 0.0f, -1.0f},
                            {135, -1.0f, 0.0f}, {179, -fSin2, fCos2}, {180, 0.0f, 1.0f}};
    for (const Case& kCase : akCases) {
        const NiPoint3 kFacing = GetDirectionFromByte(kCase.ucByte);
        EXPECT_NEAR(kFacing.x, kCase.fX, 1e-5f) << int(kCase.ucByte);
        EXPECT_NEAR(kFacing.y, kCase.fY, 1e-5f) << int(kCase.ucByte);
        EXPECT_FLOAT_EQ(kFacing.z, 0.0f);
    }
}

} // namespace
