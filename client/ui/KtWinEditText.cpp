/*
 * Keeps a text window in step with an edit control and forwards its keys upward. A change arrives
 * as a message carrying the control's address, which is checked before the text is taken; keys are
 * posted on to the parent unchanged. Both classes share these handlers and differ in the text node
 * that their Create installs.
 */
#include "client/ui/KtWinEditText.h"

#include "client/ui/KtCaretTextNode.h"
#include "client/ui/KtEditCtrl.h"
#include "client/ui/KtMaskedTextNode.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWindowManager.h"

namespace {

// The mirror's text rectangle: its whole area.
KtWinRect MirrorRect(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    // The corners are inclusive, hence the minus one: a 100 x 20 window gives (0, 0, 99, 19).
    return {0, 0, static_cast<std::int32_t>(uiWidth) - 1, static_cast<std::int32_t>(uiHeight) - 1};
}

} // namespace

void KtWinEditText::OnEditChanged(KtWinMsgParam, KtWinMsgParam b) {
    // The report waited in the ring: its control may have gone away, or report elsewhere now.
    KtEditCtrl* pkCtrl = reinterpret_cast<KtEditCtrl*>(b);
    // The order matters: the liveness test must pass before GetOwner may touch the pointer, which
    // can refer to a deleted control.
    if (KtEditCtrl::IsLiveControl(pkCtrl) && pkCtrl->GetOwner() == this) {
        SetText(pkCtrl->GetText());
    }
}

void KtWinEditText::OnEditKey(KtWinMsgParam uiKey, KtWinMsgParam uiSource) {
    if (KtWin* pkParent = GetParentWin()) {
        KtWindowManager::GetInstance().PostWinMsg(pkParent, KtWin::MSG_EDIT_KEY, uiKey, uiSource);
    }
}

bool KtWinEditText::Create(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                           std::uint32_t uiHeight, KtFont* pkFont, KtWin* pkParent,
                           const char* pcName, std::int32_t iId) {
    if (!KtWinText::Create(iX, iY, uiWidth, uiHeight, nullptr, pkParent, pcName, iId)) {
        return false;
    }
    // Without a font creation still succeeds, but the node KtWinText made stays in place.
    if (pkFont) {
        ReplaceTextNode(new KtCaretTextNode(pkFont));
        // Set after the replacement, so that the rectangle goes to the new node.
        SetTextRect(MirrorRect(uiWidth, uiHeight));
    }
    return true;
}

KtWinEditText* KtWinEditText::CreateEditText(std::int32_t iX, std::int32_t iY,
                                             std::uint32_t uiWidth, std::uint32_t uiHeight,
                                             KtFont* pkFont, KtWin* pkParent, const char* pcName,
                                             std::uint32_t uiId) {
    return KtCreateWin<KtWinEditText>([&](KtWinEditText& kWin) {
        return kWin.Create(iX, iY, uiWidth, uiHeight, pkFont, pkParent, pcName,
                           static_cast<std::int32_t>(uiId));
    });
}

void KtWinEditText::SetKeepEndVisible(bool bKeep) {
    // The cast fails when there is no caret node, for example after creation without a font, and
    // the request is then dropped.
    if (KtCaretTextNode* pkNode = dynamic_cast<KtCaretTextNode*>(GetTextNode())) {
        pkNode->SetCaretFlag(bKeep);
    }
}

bool KtWinEditBox::Create(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                          std::uint32_t uiHeight, KtFont* pkFont, KtWin* pkParent,
                          const char* pcName, std::int32_t iId) {
    // Calls KtWinText's version directly, because KtWinEditText's would first build a caret node
    // that is replaced at once.
    if (!KtWinText::Create(iX, iY, uiWidth, uiHeight, nullptr, pkParent, pcName, iId)) {
        return false;
    }
    if (pkFont) {
        ReplaceTextNode(new KtMaskedTextNode(pkFont));
        SetTextRect(MirrorRect(uiWidth, uiHeight));
    }
    return true;
}

KtWinEditBox* KtWinEditBox::CreateEditBox(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                                          std::uint32_t uiHeight, KtFont* pkFont, KtWin* pkParent,
                                          const char* pcName, std::uint32_t uiId) {
    return KtCreateWin<KtWinEditBox>([&](KtWinEditBox& kWin) {
        return kWin.Create(iX, iY, uiWidth, uiHeight, pkFont, pkParent, pcName,
                           static_cast<std::int32_t>(uiId));
    });
}
