// Placeholder until the side pages land in full.
#include "client/windows/status/InventoryPages.h"

bool InvTabBut::OnDrop(KtDragObject*, std::int32_t, std::int32_t) {
    return false;
}
InvTabBut* CreateInvTabBut(std::int32_t, std::int32_t, KtImageSet*, KtWin*, std::uint32_t) {
    return nullptr;
}
ChargedItemSlotBut::ChargedItemSlotBut() : m_iShopId(-1) {}
void ChargedItemSlotBut::ShowToolTip() {}
void ChargedItemSlotBut::SetShopItem(std::int32_t iId) {
    m_iShopId = iId;
}
CompensationSlotBut::CompensationSlotBut()
    : m_iShopId(-1), m_uiSlotIndex(0), m_kDragHolder{nullptr, nullptr, 0, KT_DRAG_RECORD_ITEM} {}
void CompensationSlotBut::ShowToolTip() {}
void CompensationSlotBut::OnClick() {}
void CompensationSlotBut::OnRightClick() {}
void CompensationSlotBut::SetShopItem(std::int32_t iId) {
    m_iShopId = iId;
}
ChargedItemInvenWin::ChargedItemInvenWin() : m_uiPage(0) {}
ChargedItemInvenWin::~ChargedItemInvenWin() = default;
void ChargedItemInvenWin::OnCommand(KtWinMsgParam, KtWinMsgParam) {}
void ChargedItemInvenWin::OnEvent(std::uint32_t, void*, KtEventNode*) {}
bool ChargedItemInvenWin::Create() {
    return false;
}
void ChargedItemInvenWin::Refresh() {}
void ChargedItemInvenWin::TakeOut(std::uint32_t) {}
ChargedItemSlotBut* ChargedItemInvenWin::GetSlot(std::uint32_t) const {
    return nullptr;
}
CompensationInvWin::CompensationInvWin() : m_uiPage(0) {}
CompensationInvWin::~CompensationInvWin() = default;
void CompensationInvWin::OnCommand(KtWinMsgParam, KtWinMsgParam) {}
void CompensationInvWin::OnEvent(std::uint32_t, void*, KtEventNode*) {}
bool CompensationInvWin::Create() {
    return false;
}
void CompensationInvWin::Refresh() {}
void CompensationInvWin::TakeIntoBag(std::uint32_t) {}
void CompensationInvWin::BeginSlotDrag(std::uint32_t) {}
CompensationSlotBut* CompensationInvWin::GetSlot(std::uint32_t) const {
    return nullptr;
}
ChargedItemInvenWin* CreateChargedItemInvenWin() {
    return nullptr;
}
CompensationInvWin* CreateCompensationInvWin() {
    return nullptr;
}
