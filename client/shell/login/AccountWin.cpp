#include "client/shell/login/AccountWin.h"

#include "client/services/ClientDirectories.h"
#include "client/services/DisplayText.h"
#include "client/services/IconTextures.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/login/AccountFrameWork.h"
#include "client/shell/login/PlaceAtRatio.h"
#include "client/ui/KtEditCtrl.h"
#include "client/ui/KtImageSet.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWindowManager.h"

namespace {

// The boxes sit this far right of and below their layout rectangles.
constexpr std::int32_t kBoxOffsetX = 2;
constexpr std::int32_t kBoxOffsetY = 4;
// Both boxes report Enter and Tab.
constexpr std::uint32_t kBoxKeyFlags = KtEditCtrl::KEY_ENTER | KtEditCtrl::KEY_TAB;
constexpr std::uint32_t kBoxFontSlot = 0;
// The alphanumeric input mode of the boxes.
constexpr std::uint32_t kAlphanumericMode = 2;
// The panel's place on the screen, as ratios of its size.
constexpr float kPanelRatioX = 0.836f;
constexpr float kPanelRatioY = 0.781f;
// The message box kind with one OK button, and the window message it posts back (a command).
constexpr std::int32_t kOneButtonBox = 1;
constexpr std::int32_t kCommandMessage = 5;

// One button of the panel: its three layout nodes and its command.
struct PanelButton {
    const char* pcNormal;
    const char* pcClick;
    const char* pcOver;
    std::uint32_t uiCommand;
};
constexpr PanelButton kButtons[] = {
    {"Login", "LoginClick", "LoginOver", AccountWin::kLoginCommand},
    {"Quit", "QuitClick", "QuitOver", AccountWin::kQuitCommand},
};

// AddButton
//   The button from its normal node with the click and over frames added, at the normal
//   node's position in pkPanel; false when the normal node gives no image or the button cannot
//   be made.
bool AddButton(KtWin* pkPanel, NiNode* pkLayout, NiTexture* pkTexture, const PanelButton& kButton) {
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    NiRefPtr<KtImageSet> spSet =
        KtImageSet::CreateFromLayout(pkLayout, kButton.pcNormal, iX, iY, pkTexture);
    if (spSet == nullptr) {
        return false;
    }
    spSet->AddFrameFromLayout(pkLayout, kButton.pcClick);
    spSet->AddFrameFromLayout(pkLayout, kButton.pcOver);
    return KtWinBut::CreateButton(iX, iY, spSet, pkPanel, kButton.uiCommand, nullptr, 0) != nullptr;
}

// AddBox
//   An input box on the node's rectangle (moved by the box offset), or null when the box
//   cannot be made; a missing node leaves the rectangle at 0, 0, 0 x 0.
KtWinInput* AddBox(KtWin* pkPanel, NiNode* pkLayout, const char* pcNode, DWORD dwStyle,
                   std::uint32_t uiMaxLength) {
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    std::int32_t iW = 0;
    std::int32_t iH = 0;
    KtLayout::GetNodeRect(pkLayout, pcNode, iX, iY, iW, iH);
    return KtWinInput::CreateInputWin(iX + kBoxOffsetX, iY + kBoxOffsetY,
                                      static_cast<std::uint32_t>(iW > 0 ? iW : 0),
                                      static_cast<std::uint32_t>(iH > 0 ? iH : 0), pkPanel, dwStyle,
                                      uiMaxLength, kBoxKeyFlags, false, kBoxFontSlot, true);
}

// TextOf
//   The box's text; empty for a missing box.
const char* TextOf(KtWinInput* pkBox) {
    const char* pcText = pkBox != nullptr ? pkBox->GetText() : nullptr;
    return pcText != nullptr ? pcText : "";
}

} // namespace

AccountWin::AccountWin()
    : m_pkOwner(nullptr), m_iFocus(FOCUS_NONE), m_iValidationResult(VALID),
      m_bAutoLoginDone(false) {}

AccountWin::~AccountWin() = default;

AccountWin* AccountWin::CreateAccountWin(AccountFrameWork* pkOwner) {
    return KtCreateWin<AccountWin>([&](AccountWin& kWin) { return kWin.Create(pkOwner); });
}

bool AccountWin::Create(AccountFrameWork* pkOwner) {
    m_pkOwner = pkOwner;
    CreateParts();
    // Placed and fixed also when the building stopped early.
    KtWinRange kRange;
    GetLocalRange(kRange);
    const std::int32_t iWidth = kRange.m_iXMax - kRange.m_iXMin + 1;
    const std::int32_t iHeight = kRange.m_iYMax - kRange.m_iYMin + 1;
    const KtScreenSize& kScreen = KtGetScreenSize();
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    PlaceAtRatioClamped(static_cast<std::int32_t>(kScreen.m_uiWidth),
                        static_cast<std::int32_t>(kScreen.m_uiHeight), iWidth, iHeight,
                        kPanelRatioX, kPanelRatioY, iX, iY);
    SetPosition(iX, iY);
    SetDraggable(false);
    return true;
}

bool AccountWin::CreateParts() {
    NiTexture* pkTexture = GetSlotTexture(kTextureSlot);
    if (pkTexture == nullptr) {
        return false;
    }
    NiNodePtr spLayout;
    if (!KtLayout::LoadNif(JoinPath(GetMenuDir(), kLayoutFile), spLayout,
                           KtWindowManager::GetInstance().GetTexturePalette())) {
        return false;
    }
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    NiRefPtr<KtImageSet> spPanel =
        KtImageSet::CreateFromLayout(spLayout, "InputPanel", iX, iY, pkTexture);
    if (spPanel == nullptr ||
        !KtWinFrame::Create(0, 0, spPanel, nullptr, m_pkOwner, "AccountWin", 0)) {
        return false;
    }
    for (const PanelButton& kButton : kButtons) {
        if (!AddButton(this, spLayout, pkTexture, kButton)) {
            return false;
        }
    }
    std::int32_t iW = 0;
    std::int32_t iH = 0;
    if (KtLayout::GetNodeRect(spLayout, "ID", iX, iY, iW, iH)) {
        m_spNameBox = AddBox(this, spLayout, "ID", KtWinInput::kStylePlain, kNameLength);
        if (m_spNameBox == nullptr) {
            return false;
        }
    }
    // A layout without "Password" puts the box at the offset from the panel's corner.
    m_spPasswordBox =
        AddBox(this, spLayout, "Password", KtWinInput::kStylePassword, kPasswordLength);
    if (m_spPasswordBox == nullptr) {
        return false;
    }
    if (m_spNameBox != nullptr) {
        m_spNameBox->SetFocus();
        m_spNameBox->SetImeNativeMode(kAlphanumericMode);
    }
    m_spPasswordBox->SetImeNativeMode(kAlphanumericMode);
    return true;
}

void AccountWin::FocusInvalidField() {
    if (m_iValidationResult == VALIDATION_NAME_EMPTY) {
        FocusName();
    } else if (m_iValidationResult == VALIDATION_PASSWORD_EMPTY) {
        FocusPassword();
    }
    m_iValidationResult = VALID;
}

bool AccountWin::Validate() {
    if (*TextOf(m_spNameBox) == '\0') {
        m_iValidationResult = VALIDATION_NAME_EMPTY;
        return false;
    }
    if (*TextOf(m_spPasswordBox) == '\0') {
        m_iValidationResult = VALIDATION_PASSWORD_EMPTY;
        return false;
    }
    m_iValidationResult = VALID;
    return true;
}

void AccountWin::ShowValidationError() {
    std::uint32_t uiText = 0;
    if (m_iValidationResult == VALIDATION_NAME_EMPTY) {
        uiText = kNameEmptyText;
    } else if (m_iValidationResult == VALIDATION_PASSWORD_EMPTY) {
        uiText = kPasswordEmptyText;
    } else {
        return;
    }
    // The text is shown as it stands: "%s" with no arguments keeps a '%' in it harmless.
    if (KtMsgBoxWin* pkBox = KtMsgBoxWin::ShowModal(kOneButtonBox, "%s", GetTextData(uiText))) {
        pkBox->SetTargetWindow(this, kCommandMessage, kFocusInvalidCommand, 0, 0, 0, 0);
    }
    DropFocus();
}

void AccountWin::Lock() {
    DropFocus();
    SetEnableButtons(false);
}

void AccountWin::Unlock() {
    FocusName();
    SetEnableButtons(true);
    if (m_spPasswordBox != nullptr) {
        m_spPasswordBox->SetText("");
    }
}

void AccountWin::OnShow() {
    KtWinFrame::OnShow();
    FocusName();
}

void AccountWin::OnHide() {
    KtWinFrame::OnHide();
    DropFocus();
}

void AccountWin::OnEditKey(KtWinMsgParam uiKey, KtWinMsgParam) {
    if (m_iFocus == FOCUS_NAME) {
        FocusPassword();
    } else if (m_iFocus == FOCUS_PASSWORD) {
        if (uiKey == KtEditCtrl::KEY_ENTER) {
            if (Validate()) {
                LoginWithTexts();
            } else {
                FocusName();
            }
        } else {
            FocusName();
        }
    }
}

void AccountWin::OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam) {
    switch (static_cast<std::int32_t>(uiCommandId)) {
    case kLoginCommand:
        if (Validate()) {
            LoginWithTexts();
        } else {
            ShowValidationError();
        }
        break;
    case kQuitCommand:
        if (m_pkOwner != nullptr) {
            m_pkOwner->Quit();
        }
        break;
    case kFocusInvalidCommand:
        FocusInvalidField();
        break;
    default:
        break;
    }
}

void AccountWin::Update(float fTime) {
    KtWinFrame::Update(fTime);
    if (m_spNameBox != nullptr) {
        m_spNameBox->SetImeNativeMode(kAlphanumericMode);
    }
    if (m_spPasswordBox != nullptr) {
        m_spPasswordBox->SetImeNativeMode(kAlphanumericMode);
        if (m_spPasswordBox->HasFocus() && m_spNameBox != nullptr) {
            FocusPassword();
        }
    }
    if (!m_bAutoLoginDone && KtSessionInfo::Get().IsLauncher()) {
        m_bAutoLoginDone = true;
        LoginWithTexts();
        SetShow(false);
    }
}

void AccountWin::LoginWithTexts() {
    if (m_pkOwner != nullptr) {
        m_pkOwner->Login(TextOf(m_spNameBox), TextOf(m_spPasswordBox));
    }
}

void AccountWin::FocusName() {
    if (m_spNameBox != nullptr) {
        m_iFocus = FOCUS_NAME;
        m_spNameBox->SetFocus();
    }
}

void AccountWin::FocusPassword() {
    if (m_spNameBox != nullptr) {
        m_iFocus = FOCUS_PASSWORD;
        if (m_spPasswordBox != nullptr) {
            m_spPasswordBox->SetFocus();
        }
    }
}

void AccountWin::DropFocus() {
    if (m_spNameBox != nullptr) {
        m_iFocus = FOCUS_NONE;
        m_spNameBox->KillFocus(true);
        if (m_spPasswordBox != nullptr) {
            m_spPasswordBox->KillFocus(true);
        }
    }
}
