/*
 * Holds one program-wide byte behind a getter and a checked setter; a refused count leaves the old
 * one.
 */
#include "client/windows/status/StoreSetting.h"

namespace {

std::uint8_t s_ucStoreSlotCount = 5;

} // namespace

std::uint8_t GetStoreSlotCount() {
    return s_ucStoreSlotCount;
}

bool SetStoreSlotCount(std::uint8_t ucCount) {
    if (ucCount > kMaxStoreSlotCount) {
        return false;
    }
    s_ucStoreSlotCount = ucCount;
    return true;
}
