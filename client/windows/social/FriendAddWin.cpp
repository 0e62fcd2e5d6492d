/*
 * Builds a small dialog from a layout file: frame, optional backdrop, prompt, two labelled buttons
 * and a name input. Create stores the event target and runs CreateParts, which stops at the first
 * required part that fails; Create then tears down whatever children exist. The input box is kept
 * in a member because OnShow needs it later to give it the focus.
 */
#include "client/windows/social/FriendAddWin.h"

#include "client/services/ClientDirectories.h"
#include "client/services/DisplayText.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/ui/KtEditCtrl.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtImageSet.h"
#include "client/ui/KtInputDlgWin.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWinText.h"
#include "client/ui/KtWindowManager.h"
#include "engine/core/texture/NiProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"

namespace {

// The backdrop sits 2 pixels right of and below its node.
constexpr std::int32_t kThemeOffset = 2;

// PanelTexture
//   The base texture of the "Panel01" node's texturing property, or null.
NiTexture* PanelTexture(NiNode* pkLayout) {
    // A missing node, a node without a texturing property and a property without a base texture
    // all end in null.
    NiAVObject* pkPanel = pkLayout->FindObjectByName("Panel01");
    NiTexturingProperty* pkTexturing =
        pkPanel != nullptr
            ? NiDynamicCast<NiTexturingProperty>(pkPanel->GetProperty(NiProperty::TEXTURING))
            : nullptr;
    return pkTexturing != nullptr ? pkTexturing->GetBaseTexture() : nullptr;
}

} // namespace

FriendAddWin::FriendAddWin() : m_pkOwner(nullptr) {}

FriendAddWin::~FriendAddWin() = default;

bool FriendAddWin::Create(KtEventNode* pkTarget) {
    // Stored before CreateParts, which hands it to the frame as its event target; it stays set
    // even when creation fails.
    m_pkOwner = pkTarget;
    if (!CreateParts()) {
        // The parts made so far are registered windows of their own.
        m_spInput = nullptr;
        // The own reference to the input box is dropped first, so this window no longer holds it
        // when the children are destroyed.
        DestroyChildWindows();
        return false;
    }
    return true;
}

bool FriendAddWin::CreateParts() {
    NiNodePtr spLayout;
    if (!KtLayout::LoadNif(JoinPath(GetMenuDir(), KtInputDlgWin::kLayoutFile), spLayout,
                           KtWindowManager::GetInstance().GetTexturePalette())) {
        return false;
    }
    // Taken once: the frame and both buttons show it.
    NiRefPtr<NiTexture> spPanelTexture = PanelTexture(spLayout);

    std::int32_t iX = 0;
    std::int32_t iY = 0;
    // The position written to iX and iY is not used for the frame, which starts at 0, 0 and is
    // moved by PlaceByRatio at the end; the next lookup reuses both variables.
    NiRefPtr<KtImageSet> spPanel =
        KtImageSet::CreateFromLayout(spLayout, "Panel01", iX, iY, spPanelTexture);
    if (spPanel == nullptr ||
        !KtWinFrame::Create(0, 0, spPanel, nullptr, m_pkOwner, "FriendAddWin", 0)) {
        return false;
    }

    NiRefPtr<KtImageSet> spTheme = KtImageSet::CreateFromLayout(
        spLayout, "Theme", iX, iY, GetSlotTexture(KtInputDlgWin::kThemeTextureSlot));
    // Neither a missing image set nor a failed image window stops the creation. A node at 10, 20
    // puts the backdrop at 12, 22.
    if (spTheme != nullptr) {
        if (KtWinImage* pkTheme = KtWinImage::CreateImageWin(iX + kThemeOffset, iY + kThemeOffset,
                                                             spTheme, this, nullptr, 0)) {
            pkTheme->SetEnable(false);
        }
    }

    std::int32_t iW = 0;
    std::int32_t iH = 0;
    if (!KtLayout::GetNodeRect(spLayout, "TextBox", iX, iY, iW, iH)) {
        return false;
    }
    KtWinText* pkPrompt = KtWinText::CreateText(
        iX, iY, static_cast<std::uint32_t>(iW), static_cast<std::uint32_t>(iH),
        KtFont::FromSlotFont(GetFontSlot(KtInputDlgWin::kFontSlot)), this, nullptr, 0);
    if (pkPrompt == nullptr) {
        return false;
    }
    pkPrompt->SetAlign(KtWinText::ALIGN_CENTRE);
    pkPrompt->SetColorF(NiColorRGBA(1.0f, 1.0f, 0.0f, 1.0f));
    pkPrompt->SetText(GetTextData(kPromptText));
    pkPrompt->SetEnable(false);

    if (!KtInputDlgWin::AddLabelledButton(this, spLayout, "BtnNor02", "BtnClick02", "BtnOver02",
                                          spPanelTexture, KtInputDlgWin::kConfirm, kConfirmText) ||
        !KtInputDlgWin::AddLabelledButton(this, spLayout, "BtnNor03", "BtnClick03", "BtnOver03",
                                          spPanelTexture, KtInputDlgWin::kCancel,
                                          KtInputDlgWin::kCancelText)) {
        return false;
    }

    // The placer's key flags stay: Enter is reported, Escape is not.
    m_spInput = KtInputDlgWin::AddNameInput(this, spLayout);
    // A missing input box and one without an edit control fail alike; in the second case m_spInput
    // is already set, which is why Create clears it.
    KtEditCtrl* pkEdit = m_spInput != nullptr ? m_spInput->GetEditCtrl() : nullptr;
    if (pkEdit == nullptr) {
        return false;
    }
    pkEdit->SetClearAfterCommit(false);

    const KtScreenSize& kScreen = KtGetScreenSize();
    // Needs the frame to exist, since centring depends on the window's own size.
    PlaceByRatio(kScreen.m_uiWidth, kScreen.m_uiHeight, 0.5f, 0.5f);
    return true;
}

void FriendAddWin::OnShow() {
    // The box is null until Create has succeeded, and showing then changes no focus.
    if (m_spInput != nullptr) {
        m_spInput->SetFocus();
    }
}
