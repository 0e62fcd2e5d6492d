/*
 * Makes a fixed-size slot button and fills it from an action id: the factory registers the slot
 * and creates it empty, and each later SetAction call replaces icon, visibility and enabled state
 * together.
 */
#include "client/ui/KtWinActionSlot.h"

#include "client/services/IconTextures.h"
#include "client/ui/KtUiHooks.h"
#include "client/ui/KtWinFactory.h"

KtWinActionSlot::KtWinActionSlot() {
    CreateSlotQuad(kSize, kSize);
}

bool KtWinActionSlot::Create(std::int32_t iX, std::int32_t iY, KtWin* pkParent) {
    return CreateEmpty(iX, iY, kSize, kSize, pkParent, 0, 0);
}

void KtWinActionSlot::SetAction(std::uint32_t uiActionId) {
    KtActionViewInfo kInfo;
    // kInfo is read only after a successful lookup; the other branch also clears the icon, so no
    // earlier action's picture stays in the slot.
    if (GetGameHooks().GetActionViewInfo(uiActionId, kInfo)) {
        SetIcon(LoadIconTexture(kInfo.m_acIconName), kInfo.m_usIconIndex, kSize, kSize);
        // The whole slot shows: its node as well as its icon.
        KtWin::SetShow(true);
        SetShow(true);
        SetEnable(true);
    } else {
        SetIcon(nullptr, -1, kSize, kSize);
        KtWin::SetShow(false);
        SetShow(false);
        SetEnable(false);
    }
}

KtWinActionSlot* KtWinActionSlot::CreateActionSlot(std::int32_t iX, std::int32_t iY,
                                                   KtWin* pkParent) {
    return KtCreateWin<KtWinActionSlot>(
        [&](KtWinActionSlot& kSlot) { return kSlot.Create(iX, iY, pkParent); });
}
