/*
 * Wraps the compiler's atomic built-ins in sequentially consistent order; the fetch comes after
 * the change, so of several threads decrementing, one alone sees 0.
 */
#include "platform/system/Interlocked.h"

LONG InterlockedIncrement(volatile LONG* pAddend) {
    return __atomic_add_fetch(pAddend, 1, __ATOMIC_SEQ_CST);
}

LONG InterlockedDecrement(volatile LONG* pAddend) {
    return __atomic_sub_fetch(pAddend, 1, __ATOMIC_SEQ_CST);
}

std::uint32_t InterlockedIncrement(volatile std::uint32_t* pAddend) {
    return __atomic_add_fetch(pAddend, 1u, __ATOMIC_SEQ_CST);
}

std::uint32_t InterlockedDecrement(volatile std::uint32_t* pAddend) {
    return __atomic_sub_fetch(pAddend, 1u, __ATOMIC_SEQ_CST);
}
