// Placeholder until the clicks land in full.
#include "client/windows/status/InventoryWin.h"

void InventoryWin::OnEvent(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) {
    KtWinFrame::OnEvent(uiCode, pvData, pkSender);
}
void InventoryWin::OnBagLeftClick(std::uint32_t) {}
void InventoryWin::ActivateSlot(std::uint32_t, bool) {}
void InventoryWin::OnEquipLeftClick(std::uint32_t) {}
void InventoryWin::UnequipToBag(std::uint32_t) {}
void InventoryWin::UnequipToBagUnlessRepairing(std::uint32_t) {}
void InventoryWin::UseBagItem(std::uint32_t) {}
void InventoryWin::BeginBagDrag(std::uint32_t, std::uint32_t, bool, bool) {}
void InventoryWin::AskSplitCount(std::uint32_t, std::uint32_t) {}
void InventoryWin::SellBagItem(std::uint32_t) {}
void InventoryWin::StoreBagItem(std::uint32_t) {}
void InventoryWin::StoreBagItemAcademy(std::uint32_t) {}
void InventoryWin::ChooseRepairItem(std::uint16_t) {}
bool HandleInventoryFrameWorkMessage(std::uint32_t, std::uint32_t, std::uint32_t) {
    return false;
}
