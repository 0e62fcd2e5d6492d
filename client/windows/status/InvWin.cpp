// Placeholder until the slot button lands in full.
#include "client/windows/status/InvWin.h"

#include "client/ui/KtWinFactory.h"

InvWin::InvWin()
    : m_uiSlotIndex(kNoSlot), m_uiStorageType(kBagStorage), m_ucActive(0), m_ucGreyed(0) {}
InvWin::~InvWin() = default;
void InvWin::Update(float fTime) {
    KtWinIconSlot::Update(fTime);
}
bool InvWin::OnDrop(KtDragObject*, std::int32_t, std::int32_t) {
    return false;
}
void InvWin::ShowToolTip() {}
void InvWin::OnClick() {}
void InvWin::OnRightClick() {}
bool InvWin::Create(std::int32_t iX, std::int32_t iY, std::uint32_t uiSlot, KtWin* pkParent) {
    m_uiSlotIndex = uiSlot;
    return KtWinIconSlot::Create(iX, iY, pkParent);
}
void InvWin::SetGreyed(bool bOn) {
    m_ucGreyed = bOn ? 1 : 0;
}
InvWin* CreateInvWin(std::int32_t iX, std::int32_t iY, std::uint32_t uiSlot, KtWin* pkParent) {
    return KtCreateWin<InvWin>([&](InvWin& kWin) { return kWin.Create(iX, iY, uiSlot, pkParent); });
}
