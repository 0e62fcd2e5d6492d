/*
 * Hands child windows' messages one level up, looking the parent up afresh for each message, and
 * builds relays through one shared creation path.
 */
#include "client/ui/KtWinRelay.h"

#include "client/ui/KtWinFactory.h"

void KtWinRelay::OnEditKey(KtWinMsgParam uiKey, KtWinMsgParam uiSource) {
    if (KtWin* pkParent = GetParentWin()) {
        PostWinMsg(pkParent, MSG_EDIT_KEY, uiKey, uiSource);
    }
}

void KtWinRelay::OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) {
    if (KtWin* pkParent = GetParentWin()) {
        PostCommand(pkParent, uiCommandId, uiParam);
    }
}

KtWinRelay* KtWinRelay::CreateRelay(KtWin* pkParent) {
    return CreateRelayAt(0, 0, 1, 1, pkParent);
}

KtWinRelay* KtWinRelay::CreateRelayAt(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                                      std::uint32_t uiHeight, KtWin* pkParent) {
    // The callback holds the arguments by reference, so it must run before this function returns;
    // its result tells KtCreateWin whether creation worked.
    return KtCreateWin<KtWinRelay>([&](KtWinRelay& kWin) {
        return kWin.Create(iX, iY, uiWidth, uiHeight, pkParent, nullptr, 0);
    });
}
