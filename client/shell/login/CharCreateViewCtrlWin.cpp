/*
 * Builds a frame with two buttons and turns presses on them into calls on the owner. The factory
 * runs Create on a new window, which stores the owner before CreateParts, since the frame is made
 * with it. CreateParts fills the two button references, and OnChildMouse later compares the
 * pressed child with them. Whether a turn is running is asked of the owner, so this window holds
 * no copy of that state.
 */
#include "client/shell/login/CharCreateViewCtrlWin.h"

#include "client/services/ClientDirectories.h"
#include "client/services/IconTextures.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/shell/login/CharCreateFrameWork.h"
#include "client/ui/KtImageSet.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWindowManager.h"

namespace {

// Where the frame is made before it is placed, and the fractions of the screen its centre is
// placed at.
constexpr std::int32_t kMadeX = 393;
constexpr std::int32_t kMadeY = 654;
constexpr float kCentreX = 0.4f;
constexpr float kCentreY = 0.44f;

} // namespace

CharCreateViewCtrlWin::CharCreateViewCtrlWin() : m_pkOwner(nullptr) {}

CharCreateViewCtrlWin::~CharCreateViewCtrlWin() = default;

CharCreateViewCtrlWin* CharCreateViewCtrlWin::CreateViewCtrlWin(CharCreateFrameWork* pkOwner) {
    return KtCreateWin<CharCreateViewCtrlWin>(
        [&](CharCreateViewCtrlWin& kWin) { return kWin.Create(pkOwner); });
}

bool CharCreateViewCtrlWin::Create(CharCreateFrameWork* pkOwner) {
    m_pkOwner = pkOwner;
    if (!CreateParts()) {
        // If TurnR fails, TurnL already exists as a child, so the references go first and the
        // getters return null afterwards.
        m_spTurnLeft = nullptr;
        m_spTurnRight = nullptr;
        DestroyChildWindows();
        return false;
    }
    return true;
}

bool CharCreateViewCtrlWin::CreateParts() {
    NiTexture* pkTexture = GetSlotTexture(kTextureSlot);
    if (pkTexture == nullptr) {
        return false;
    }
    NiNodePtr spLayout;
    if (!KtLayout::LoadNif(JoinPath(GetMenuDir(), kLayoutFile), spLayout,
                           KtWindowManager::GetInstance().GetTexturePalette())) {
        return false;
    }
    if (!CreateEmpty(kMadeX, kMadeY, nullptr, m_pkOwner, "CharCreateViewCtrlWin", 0)) {
        return false;
    }

    const struct {
        const char* pcNormal;
        const char* pcClick;
        std::uint32_t uiCommand;
        // A reference to the member, so assigning through the const entry still fills m_spTurnLeft
        // or m_spTurnRight.
        NiRefPtr<KtWinBut>& rspButton;
    } akButtons[] = {{"TurnL", "TurnLClick", kTurnLeftCommand, m_spTurnLeft},
                     {"TurnR", "TurnRClick", kTurnRightCommand, m_spTurnRight}};
    for (const auto& kButton : akButtons) {
        std::int32_t iX = 0;
        std::int32_t iY = 0;
        NiRefPtr<KtImageSet> spSet =
            KtImageSet::CreateFromLayout(spLayout, kButton.pcNormal, iX, iY, pkTexture);
        if (spSet == nullptr) {
            return false;
        }
        spSet->AddFrameFromLayout(spLayout, kButton.pcClick);
        kButton.rspButton =
            KtWinBut::CreateButton(iX, iY, spSet, this, kButton.uiCommand, nullptr, 0);
        if (kButton.rspButton == nullptr) {
            return false;
        }
    }

    const KtScreenSize& kScreen = KtGetScreenSize();
    // Replaces the position the frame was made at: on a 1000 by 800 screen the centre goes to 400,
    // 352.
    PlaceByRatio(kScreen.m_uiWidth, kScreen.m_uiHeight, kCentreX, kCentreY);
    SetDraggable(false);
    return true;
}

void CharCreateViewCtrlWin::OnChildMouse(std::uint32_t uiAction, KtWin* pkChild) {
    if (m_pkOwner == nullptr || uiAction != CHILD_LEFT_PRESSED || pkChild == nullptr) {
        return;
    }
    // This relies on pkChild being non-null: after a failed Create the owner is still set and both
    // references are null, so a null child would match TurnL.
    const bool bLeft = pkChild == m_spTurnLeft;
    if (!bLeft && pkChild != m_spTurnRight) {
        return;
    }
    // The direction first, so that a turn started by this press already turns its way.
    m_pkOwner->SetTurnLeft(bLeft);
    // Either button stops a running turn: pressing TurnR during a left turn sets the direction to
    // right and stops, and a second press starts turning right.
    m_pkOwner->SetTurning(!m_pkOwner->IsTurning());
    if (m_pkOwner->IsTurning()) {
        m_pkOwner->StartTurn();
    } else {
        m_pkOwner->StopTurn();
    }
}
