#pragma once

#include <cstdint>

#include "engine/core/math/NiPoint3.h"

// A small fixed generator for the benchmarks' inputs, so every run builds the same data.
class BenchRandom {
public:
    explicit BenchRandom(std::uint32_t uiSeed = 0x2545f491u) : m_uiState(uiSeed) {}

    // Next
    //   A value in [0, 1).
    float Next() {
        m_uiState = m_uiState * 1664525u + 1013904223u;
        return static_cast<float>(m_uiState >> 8) * (1.0f / 16777216.0f);
    }

    // Range
    //   A value in [fLow, fHigh).
    float Range(float fLow, float fHigh) { return fLow + (fHigh - fLow) * Next(); }

    // Point
    //   A point with every coordinate in [-fRange, fRange).
    NiPoint3 Point(float fRange) {
        const float fX = Range(-fRange, fRange);
        const float fY = Range(-fRange, fRange);
        const float fZ = Range(-fRange, fRange);
        return NiPoint3(fX, fY, fZ);
    }

private:
    std::uint32_t m_uiState;
};
