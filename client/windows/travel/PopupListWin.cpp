/*
 * Keeps the entry windows in a vector of references and stacks them in one column inside the
 * borders. A caller creates the list, adds entries such as those from CreateTextLabel, and then
 * calls LayoutItems, since neither adding nor clearing changes the size. A chosen entry comes back
 * through OnCommand, which hands its id to the listener.
 */
#include "client/windows/travel/PopupListWin.h"

#include <algorithm>

#include "client/services/Fonts.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWinText.h"
#include "client/ui/KtWindowManager.h"

namespace {

// The font slot text labels are drawn and measured with.
constexpr int kLabelFontSlot = 0;

} // namespace

void PopupListWin::SetListener(KtEventNode* pkListener) {
    KtEventNode::SetListener(pkListener);
}

void PopupListWin::ClearItems() {
    std::vector<NiRefPtr<KtWin>> kItems;
    // The entries move to a local vector first, so m_kItems is already empty while the windows go
    // down, and the local references keep each window alive for the parent test after
    // DestroyWindow.
    kItems.swap(m_kItems);
    for (const NiRefPtr<KtWin>& spItem : kItems) {
        KtWindowManager::GetInstance().DestroyWindow(spItem);
        if (spItem->GetParent() == this) {
            DetachChild(spItem);
        }
    }
}

bool PopupListWin::AddItem(KtWin* pkEntry) {
    if (pkEntry == nullptr || m_kItems.size() >= kMaxItems ||
        std::find(m_kItems.begin(), m_kItems.end(), pkEntry) != m_kItems.end()) {
        return false;
    }
    m_kItems.emplace_back(pkEntry);
    // An entry that is already a child of this list is not attached a second time.
    if (pkEntry->GetParent() != this) {
        AddChildWin(pkEntry);
    }
    return true;
}

void PopupListWin::LayoutItems() {
    std::uint32_t uiWidest = 0;
    std::int32_t iY = static_cast<std::int32_t>(m_uiBorderHeight);
    // With borders of 4 and 6 and entries of 50 x 12 and 70 x 14, the entries land at y 6 and 18,
    // iY ends at 32, and the list becomes 78 x 38.
    for (const NiRefPtr<KtWin>& spItem : m_kItems) {
        spItem->SetPosition(static_cast<std::int32_t>(m_uiBorderWidth), iY);
        iY += static_cast<std::int32_t>(spItem->GetHeight());
        uiWidest = std::max(uiWidest, spItem->GetWidth());
    }
    SetWidth(uiWidest + 2 * m_uiBorderWidth);
    SetHeight(static_cast<std::uint32_t>(iY) + m_uiBorderHeight);
}

void PopupListWin::OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam) {
    KtEventNode* pkListener = GetListener();
    if (pkListener == nullptr) {
        return;
    }
    std::uint32_t uiCommand = static_cast<std::uint32_t>(uiCommandId);
    // The listener gets the address of a local variable, so it must read the id during Notify and
    // not keep the pointer.
    pkListener->Notify(kEventCommand, &uiCommand, this);
}

bool PopupListWin::Create(NiTexture* pkSkin, std::uint32_t uiBorderWidth,
                          std::uint32_t uiBorderHeight, KtWin* pkParent) {
    m_spSkin = pkSkin;
    m_uiBorderWidth = uiBorderWidth;
    m_uiBorderHeight = uiBorderHeight;
    return KtWin::Create(0, 0, 2 * uiBorderWidth, 2 * uiBorderHeight, pkParent, nullptr, 0);
}

KtWin* PopupListWin::GetItem(std::uint32_t uiIndex) const {
    return uiIndex < m_kItems.size() ? static_cast<KtWin*>(m_kItems[uiIndex]) : nullptr;
}

PopupListWin* CreatePopupListWin(NiTexture* pkSkin, std::uint32_t uiBorderWidth,
                                 std::uint32_t uiBorderHeight, KtWin* pkParent) {
    return KtCreateWin<PopupListWin>([&](PopupListWin& kWin) {
        return kWin.Create(pkSkin, uiBorderWidth, uiBorderHeight, pkParent);
    });
}

KtWinBut* CreateTextLabel(const char* pcText) {
    KtWinBut* pkButton = KtWinBut::CreateButtonNoImage(0, 0, 0, 0, nullptr, 0, nullptr, 0);
    if (pkButton == nullptr) {
        return nullptr;
    }
    KtFont* pkFont = KtFont::FromSlotFont(GetFontSlot(kLabelFontSlot));
    KtWinLabel* pkLabel = KtWinLabel::CreateLabel(0, 0, pkFont, pkButton);
    if (pkLabel == nullptr) {
        KtWindowManager::GetInstance().DestroyWindow(pkButton);
        return nullptr;
    }
    // The label only shows the text: the clicks belong to the button under it.
    pkLabel->SetEnable(false);
    // The text goes in before the sizes are read, because the button copies the size the label
    // takes from it.
    pkLabel->SetTextFit(pcText);
    pkButton->SetWidth(pkLabel->GetWidth());
    pkButton->SetHeight(pkLabel->GetHeight());
    return pkButton;
}
