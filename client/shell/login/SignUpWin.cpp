/*
 * Puts a single button in a small frame and hands a stored web address to the desktop when it is
 * pressed. Create builds the frame, adds the button with this window as its target and reads the
 * address; OnCommand passes on that stored copy, so a later change to the address file has no
 * effect until ReadPageAddress runs again.
 */
#include "client/shell/login/SignUpWin.h"

#include "client/services/ClientDirectories.h"
#include "client/services/IconTextures.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/shell/login/AccountFrameWork.h"
#include "client/ui/KtImageSet.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWindowManager.h"
#include "platform/webview/ShellApi.h"

SignUpWin::SignUpWin() : m_pkOwner(nullptr), m_acPageAddress{} {}

SignUpWin::~SignUpWin() = default;

SignUpWin* SignUpWin::CreateSignUpWin(AccountFrameWork* pkOwner) {
    return KtCreateWin<SignUpWin>([&](SignUpWin& kWin) { return kWin.Create(pkOwner); });
}

bool SignUpWin::Create(AccountFrameWork* pkOwner) {
    m_pkOwner = pkOwner;
    NiNodePtr spLayout;
    if (!KtLayout::LoadNif(JoinPath(GetMenuDir(), kLayoutFile), spLayout,
                           KtWindowManager::GetInstance().GetTexturePalette())) {
        return false;
    }
    NiTexture* pkTexture = GetSlotTexture(kTextureSlot);
    std::int32_t iFrameX = 0;
    std::int32_t iFrameY = 0;
    NiRefPtr<KtImageSet> spFrame =
        KtImageSet::CreateFromLayout(spLayout, "Frame", iFrameX, iFrameY, pkTexture);
    // The frame gets pkOwner as its event target, while the button below gets this window, which
    // is how its press reaches OnCommand here.
    if (spFrame == nullptr ||
        !KtWinFrame::Create(0, 0, spFrame, nullptr, pkOwner, "SignUpWin", 0)) {
        return false;
    }
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    NiRefPtr<KtImageSet> spRegister =
        KtImageSet::CreateFromLayout(spLayout, "RegisterNor", iX, iY, pkTexture);
    // Without the "RegisterNor" node the window is still created, only with no button.
    if (spRegister != nullptr) {
        spRegister->AddFrameFromLayout(spLayout, "RegisterClick");
        spRegister->AddFrameFromLayout(spLayout, "RegisterOver");
        // Layout positions are absolute: a button node at (410, 305) in a frame at (400, 300) is
        // placed at (10, 5).
        KtWinBut::CreateButton(iX - iFrameX, iY - iFrameY, spRegister, this, kRegisterCommand,
                               nullptr, 0);
    }
    const KtScreenSize& kScreen = KtGetScreenSize();
    PlaceByRatio(kScreen.m_uiWidth, kScreen.m_uiHeight, kRatioX, kRatioY);
    // Does not affect the result of Create; when nothing can be read, the address stays empty from
    // the constructor.
    ReadPageAddress();
    return true;
}

void SignUpWin::OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam) {
    if (static_cast<std::int32_t>(uiCommandId) != kRegisterCommand) {
        return;
    }
    ShellExecuteA(nullptr, kOpenVerb, m_acPageAddress, nullptr, nullptr, kOpenShowCommand);
}

void SignUpWin::ReadPageAddress() {
    ReadQuillnestAddress(kSignUpPageIndex, m_acPageAddress, sizeof(m_acPageAddress));
}
