#pragma once

#include <cstdint>

#include "engine/core/math/NiPoint3.h"

// What a particle system keeps of each particle slot beside the geometry arrays: how it moves,
// how old it is and when it dies, the time its position is current for, and its generation
// (0 for emitted particles, one more for each spawning). The extra value is stored, copied,
// compared and written, and nothing reads it.
struct NiParticleInfo {
    // Units per unit of time, in the system's space.
    NiPoint3 m_kVelocity;
    float m_fAge = 0.0f;
    float m_fLifeSpan = 0.0f;
    float m_fLastUpdate = 0.0f;
    std::uint16_t m_usGeneration = 0;
    std::uint16_t m_usExtra = 0;

    // operator== / operator!=
    //   Exact comparison of every field.
    bool operator==(const NiParticleInfo& kInfo) const {
        return m_kVelocity == kInfo.m_kVelocity && m_fAge == kInfo.m_fAge &&
               m_fLifeSpan == kInfo.m_fLifeSpan && m_fLastUpdate == kInfo.m_fLastUpdate &&
               m_usGeneration == kInfo.m_usGeneration && m_usExtra == kInfo.m_usExtra;
    }
    bool operator!=(const NiParticleInfo& kInfo) const { return !(*this == kInfo); }
};
