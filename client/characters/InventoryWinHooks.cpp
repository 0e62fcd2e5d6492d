/*
 * Holds one replaceable hook object and a fallback whose methods do nothing or answer false, so
 * callers always get a usable reference.
 */
#include "client/characters/InventoryWinHooks.h"

#include <utility>

namespace {

InventoryWinHooks* s_pkInstalled = nullptr;

} // namespace

void InventoryWinHooks::SetSlotGrey(std::uint16_t, bool) {}

void InventoryWinHooks::SetInventoryMode(std::uint32_t) {}

void InventoryWinHooks::ClearItemCursor() {}

bool InventoryWinHooks::HasInventoryWin() {
    return false;
}

bool InventoryWinHooks::IsInventoryWinShown() {
    return false;
}

void InventoryWinHooks::HideInventoryWin() {}

InventoryWinHooks* SetInventoryWinHooks(InventoryWinHooks* pkHooks) {
    // The pointer is borrowed: whoever installs hooks must swap them out before destroying them.
    return std::exchange(s_pkInstalled, pkHooks);
}

InventoryWinHooks& GetInventoryWinHooks() {
    static InventoryWinHooks s_kDefaults;
    return s_pkInstalled != nullptr ? *s_pkInstalled : s_kDefaults;
}
