#include "engine/particles/NiParticleRandom.h"

#include "platform/system/CRandom.h"

// Defined here rather than in the header: the library is built without fused multiply-adds, so
// the signed draw is rounded after the product and again after the shift wherever it is used.

int NiRandom() {
    return msvcrt::rand();
}

float NiUnitRandom() {
    return static_cast<float>(msvcrt::rand()) * NI_UNIT_RANDOM_FACTOR;
}

float NiSignedRandom() {
    return static_cast<float>(msvcrt::rand()) * NI_SIGNED_RANDOM_FACTOR - 1.0f;
}
