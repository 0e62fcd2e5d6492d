/*
 * Steps a wrapping 32-bit state per thread and returns bits 16 to 30; seed 1 first gives 41.
 */
#include "platform/system/CRandom.h"

#include <cstdint>

namespace msvcrt {

namespace {

thread_local std::uint32_t t_state = 1;

} // namespace

void srand(unsigned int seed) {
    t_state = seed;
}

int rand() {
    t_state = t_state * 214013u + 2531011u;
    return static_cast<int>((t_state >> 16) & 0x7FFFu);
}

} // namespace msvcrt
