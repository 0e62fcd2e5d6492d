/*
 * Builds a small frame with two buttons and turns their presses into calls on the framework that
 * owns it. The factory runs Create, which needs the shared texture and the layout before it makes
 * the frame, and the frame before it makes the buttons. Each button carries its own command id,
 * which OnCommand maps to a change of the owner's turning flag and direction. The window keeps no
 * turning state of its own.
 */
#include "client/shell/login/HairShopViewCtrlWin.h"

#include "client/services/ClientDirectories.h"
#include "client/services/IconTextures.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/shell/login/CHairShopFrameWork.h"
#include "client/ui/KtImageSet.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWindowManager.h"

namespace {

// Where the window's centre stands, as fractions of the screen.
constexpr float kRatioX = 0.33f;
constexpr float kRatioY = 0.44f;

// MakeTurnButton
//   A button drawn with the texture from the normal and the click node at the normal node's
//   position under the parent; null when either node gives no picture.
KtWinBut* MakeTurnButton(NiNode* pkLayout, NiTexture* pkTexture, const char* pcNormal,
                         const char* pcClick, std::uint32_t uiCommand, KtWin* pkParent) {
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    NiRefPtr<KtImageSet> spSet =
        KtImageSet::CreateFromLayout(pkLayout, pcNormal, iX, iY, pkTexture);
    // Only the normal node sets iX and iY; the click picture is added as a second frame and shows
    // at the same place.
    if (spSet == nullptr || !spSet->AddFrameFromLayout(pkLayout, pcClick)) {
        return nullptr;
    }
    return KtWinBut::CreateButton(iX, iY, spSet, pkParent, uiCommand, nullptr, 0);
}

} // namespace

HairShopViewCtrlWin::HairShopViewCtrlWin() : m_pkOwner(nullptr) {}

HairShopViewCtrlWin::~HairShopViewCtrlWin() = default;

HairShopViewCtrlWin* HairShopViewCtrlWin::CreateViewCtrlWin(CHairShopFrameWork* pkOwner) {
    return KtCreateWin<HairShopViewCtrlWin>(
        [&](HairShopViewCtrlWin& kWin) { return kWin.Create(pkOwner); });
}

bool HairShopViewCtrlWin::Create(CHairShopFrameWork* pkOwner) {
    m_pkOwner = pkOwner;
    NiTexture* pkTexture = GetSlotTexture(kButtonTexture);
    if (pkTexture == nullptr) {
        return false;
    }
    NiNodePtr spLayout;
    if (!KtLayout::LoadNif(JoinPath(GetMenuDir(), kLayoutFile), spLayout,
                           KtWindowManager::GetInstance().GetTexturePalette())) {
        return false;
    }
    // Texture and layout are checked first, so a failure up to here leaves no button to destroy.
    if (!CreateEmpty(0, 0, nullptr, m_pkOwner, "HairShopViewCtrlWin", 0)) {
        return false;
    }
    m_spTurnLeft =
        MakeTurnButton(spLayout, pkTexture, "TurnL", "TurnLClick", kTurnLeftCommand, this);
    m_spTurnRight =
        MakeTurnButton(spLayout, pkTexture, "TurnR", "TurnRClick", kTurnRightCommand, this);
    if (m_spTurnLeft == nullptr || m_spTurnRight == nullptr) {
        // The button made is a registered window of its own.
        m_spTurnLeft = nullptr;
        m_spTurnRight = nullptr;
        DestroyChildWindows();
        return false;
    }
    const KtScreenSize& kScreen = KtGetScreenSize();
    // On a 1024 x 768 screen the centre comes to about x 338, y 338.
    PlaceByRatio(kScreen.m_uiWidth, kScreen.m_uiHeight, kRatioX, kRatioY);
    SetDraggable(false);
    return true;
}

void HairShopViewCtrlWin::OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam /*uiParam*/) {
    if (m_pkOwner == nullptr) {
        return;
    }
    switch (uiCommandId) {
    case kTurnLeftCommand:
        // Both buttons flip the same flag, so a press of either one during a turn stops it instead
        // of reversing it; the direction is still stored.
        m_pkOwner->SetTurning(!m_pkOwner->IsTurning());
        m_pkOwner->SetTurnLeft(true);
        break;
    case kTurnRightCommand:
        m_pkOwner->SetTurning(!m_pkOwner->IsTurning());
        m_pkOwner->SetTurnLeft(false);
        break;
    default:
        break;
    }
}
