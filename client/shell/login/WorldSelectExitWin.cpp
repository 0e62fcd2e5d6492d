/*
 * Shows a one-button frame that lets the player leave the world selection. Create builds the frame
 * and button from a layout and a shared texture and keeps the owner; the button reports to this
 * window, and OnCommand turns its command into a call on that owner. The window itself neither
 * hides nor changes any state when pressed.
 */
#include "client/shell/login/WorldSelectExitWin.h"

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

namespace {

// The window's place on the screen, as ratios.
constexpr float kRatioX = 0.95f;
constexpr float kRatioY = 0.06f;

} // namespace

WorldSelectExitWin::WorldSelectExitWin() : m_pkOwner(nullptr) {}

WorldSelectExitWin::~WorldSelectExitWin() = default;

WorldSelectExitWin* WorldSelectExitWin::CreateExitWin(AccountFrameWork* pkOwner) {
    return KtCreateWin<WorldSelectExitWin>(
        [&](WorldSelectExitWin& kWin) { return kWin.Create(pkOwner); });
}

bool WorldSelectExitWin::Create(AccountFrameWork* pkOwner) {
    m_pkOwner = pkOwner;
    NiTexture* pkTexture = GetSlotTexture(kTextureSlot);
    // Tested before the layout is loaded, so that a missing texture ends Create with no frame or
    // button built.
    if (pkTexture == nullptr) {
        return false;
    }
    NiNodePtr spLayout;
    if (!KtLayout::LoadNif(JoinPath(GetMenuDir(), kLayoutFile), spLayout,
                           KtWindowManager::GetInstance().GetTexturePalette())) {
        return false;
    }
    std::int32_t iFrameX = 0;
    std::int32_t iFrameY = 0;
    NiRefPtr<KtImageSet> spFrame =
        KtImageSet::CreateFromLayout(spLayout, "Frame", iFrameX, iFrameY, pkTexture);
    // KtWinFrame::Create has to succeed before the button is made, because the button takes this
    // window as its parent.
    if (spFrame == nullptr ||
        !KtWinFrame::Create(0, 0, spFrame, nullptr, pkOwner, "WorldSelectExitWin", 0)) {
        return false;
    }
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    NiRefPtr<KtImageSet> spExit =
        KtImageSet::CreateFromLayout(spLayout, "ExitNor", iX, iY, pkTexture);
    // A missing "ExitNor" node is not a failure: the frame appears without its button. The click
    // and over images are added after the normal one, in that order.
    if (spExit != nullptr) {
        spExit->AddFrameFromLayout(spLayout, "ExitClick");
        spExit->AddFrameFromLayout(spLayout, "ExitOver");
        // Subtracting the frame's corner makes the position relative to this window, so the button
        // keeps its place when PlaceByRatio moves the frame.
        KtWinBut::CreateButton(iX - iFrameX, iY - iFrameY, spExit, this, kExitCommand, nullptr, 0);
    }
    const KtScreenSize& kScreen = KtGetScreenSize();
    PlaceByRatio(kScreen.m_uiWidth, kScreen.m_uiHeight, kRatioX, kRatioY);
    return true;
}

void WorldSelectExitWin::OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam) {
    // The owner is null until Create runs, or when Create was given none; the command is then
    // ignored.
    if (static_cast<std::int32_t>(uiCommandId) == kExitCommand && m_pkOwner != nullptr) {
        m_pkOwner->CancelWorldSelect();
    }
}
