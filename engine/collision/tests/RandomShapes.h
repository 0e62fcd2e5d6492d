#pragma once

#include <cstdint>
#include <random>

#include "engine/collision/NiBox.h"
#include "engine/core/math/NiPoint3.h"

// Random numbers, points, directions and oriented boxes from one seed, for the tests that
// compare routines over random placements.
class RandomShapes {
public:
    explicit RandomShapes(std::uint32_t uiSeed) : m_kEngine(uiSeed) {}

    float Uniform(float fLow, float fHigh) {
        return std::uniform_real_distribution<float>(fLow, fHigh)(m_kEngine);
    }
    int UniformInt(int iLow, int iHigh) {
        return std::uniform_int_distribution<int>(iLow, iHigh)(m_kEngine);
    }
    // A point in the cube of half-width fRange around the origin.
    NiPoint3 Point(float fRange) {
        return NiPoint3(Uniform(-fRange, fRange), Uniform(-fRange, fRange),
                        Uniform(-fRange, fRange));
    }
    // A unit direction.
    NiPoint3 Direction() {
        NiPoint3 kDirection = Point(1.0f);
        while (kDirection.Normalize() < 0.01f) {
            kDirection = Point(1.0f);
        }
        return kDirection;
    }
    // A box centred within fCenterRange of the origin, with a random right-handed frame and
    // extents in [fLeast, fMost].
    NiBox Box(float fCenterRange, float fLeast, float fMost) {
        NiBox kBox;
        kBox.m_kCenter = Point(fCenterRange);
        const NiPoint3 kAxis0 = Direction();
        NiPoint3 kAxis1 = NiPoint3::Cross(kAxis0, Direction());
        while (kAxis1.Normalize() < 0.01f) {
            kAxis1 = NiPoint3::Cross(kAxis0, Direction());
        }
        kBox.m_akAxis[0] = kAxis0;
        kBox.m_akAxis[1] = kAxis1;
        kBox.m_akAxis[2] = NiPoint3::Cross(kAxis0, kAxis1);
        for (float& fExtent : kBox.m_afExtent) {
            fExtent = Uniform(fLeast, fMost);
        }
        return kBox;
    }

private:
    std::mt19937 m_kEngine;
};
