// Placeholder until the drops land in full.
#include "client/windows/status/InventoryWin.h"

bool InventoryWin::DropOnBagSlot(const DragPayload&, std::uint32_t) {
    return false;
}
bool InventoryWin::DropOnEquipSlot(const DragPayload&, std::uint32_t) {
    return false;
}
