/*
 * Makes a group window that needs a parent and relays the commands it receives to that parent,
 * values unchanged.
 */
#include "client/ui/KtWinGroup.h"

#include "client/ui/KtWinFactory.h"

KtWinGroup* KtWinGroup::CreateGroup(std::int32_t iX, std::int32_t iY, KtWin* pkParent) {
    return KtCreateWin<KtWinGroup>([&](KtWinGroup& kWin) { return kWin.Create(iX, iY, pkParent); });
}

bool KtWinGroup::Create(std::int32_t iX, std::int32_t iY, KtWin* pkParent) {
    // A group without a parent would have nobody to pass commands to, so creation fails first.
    if (!pkParent) {
        return false;
    }
    return KtWin::Create(iX, iY, 1, 1, pkParent, nullptr, 0);
}

void KtWinGroup::OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) {
    if (KtWin* pkParent = GetParentWin()) {
        pkParent->OnCommand(uiCommandId, uiParam);
    }
}
