#include "client/shell/login/CharCreateOkCancelWin.h"

#include "client/services/DisplayText.h"
#include "client/services/Fonts.h"
#include "client/shell/login/CharCreateFrameWork.h"
#include "client/shell/login/LoginPanelBuilder.h"
#include "client/shell/login/LoginTextIds.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtTextNode.h"
#include "client/ui/KtWinFactory.h"

namespace {

// The font slots of the texts as made and as shown, and the guidance text's line gap.
constexpr int kMadeFontSlot = 0;
constexpr int kShownFontSlot = 3;
constexpr std::int32_t kGuideLineGap = 6;

// The guidance text sits 2 pixels, a caption 3 pixels below the top of its parent.
constexpr std::int32_t kGuideTop = 2;
constexpr std::int32_t kCaptionTop = 3;

// Where the frame is made before it is placed.
constexpr std::int32_t kMadeX = 816;
constexpr std::int32_t kMadeY = 31;

// The panel's left edge on the two screen widths that do not put it at the right edge.
constexpr std::uint32_t kNarrowWidth = 800;
constexpr std::int32_t kNarrowLeft = 10;
constexpr std::uint32_t kMiddleWidth = 1024;
constexpr std::int32_t kMiddleLeft = 50;

// The stages.
constexpr std::uint32_t kStageStart = 0;
constexpr std::uint32_t kStageCard = 1;
constexpr std::uint32_t kStageName = 2;

// One button of the panel: its three frames, command, click sound and caption text.
struct PanelButton {
    const char* pcNormal;
    const char* pcClick;
    const char* pcOver;
    std::uint32_t uiCommand;
    bool bClickSound;
    std::uint32_t uiCaptionText;
};

constexpr PanelButton kButtons[] = {
    {"OkNor", "OkClick", "OkOver", CharCreateOkCancelWin::kOkCommand, false, LoginText::kOkCaption},
    {"CancelNor", "CancelClick", "CancelOver", CharCreateOkCancelWin::kCancelCommand, true,
     LoginText::kExitCaption},
    {"ResetNor", "ResetClick", "ResetOver", CharCreateOkCancelWin::kResetCommand, false,
     CharCreateOkCancelWin::kResetCaptionText},
};

// ShowFont
//   Gives the text window the shown font slot's font when there is one.
void ShowFont(KtWinText* pkText) {
    if (KtFont* pkFont = KtFont::FromSlotFont(GetFontSlot(kShownFontSlot))) {
        pkText->SetFont(pkFont);
    }
}

// ShowWin
//   Shows or hides the window (null: nothing).
void ShowWin(KtWin* pkWin, bool bShow) {
    if (pkWin != nullptr) {
        pkWin->SetShow(bShow);
    }
}

} // namespace

CharCreateOkCancelWin::CharCreateOkCancelWin() : m_pkOwner(nullptr), m_iClassIndex(0) {}

CharCreateOkCancelWin::~CharCreateOkCancelWin() = default;

CharCreateOkCancelWin* CharCreateOkCancelWin::CreateOkCancelWin(CharCreateFrameWork* pkOwner) {
    return KtCreateWin<CharCreateOkCancelWin>(
        [&](CharCreateOkCancelWin& kWin) { return kWin.Create(pkOwner); });
}

bool CharCreateOkCancelWin::Create(CharCreateFrameWork* pkOwner) {
    m_pkOwner = pkOwner;
    if (!CreateParts()) {
        // The parts made so far are registered windows of their own.
        m_spGuideText = nullptr;
        m_spOkCaption = nullptr;
        m_spCancelCaption = nullptr;
        m_spResetCaption = nullptr;
        m_spOkButton = nullptr;
        m_spCancelButton = nullptr;
        m_spResetButton = nullptr;
        DestroyChildWindows();
        return false;
    }
    return true;
}

bool CharCreateOkCancelWin::CreateParts() {
    LoginPanelBuilder kBuilder(*this);
    if (!kBuilder.CreateFrame(kLayoutFile, "Plane01", kMadeX, kMadeY, m_pkOwner,
                              "CharCreateOkCancelWin")) {
        return false;
    }

    // The guidance text over its panel image.
    m_spGuideText = kBuilder.CreateTextOver("TextPanel", kGuideTop, kMadeFontSlot);
    if (m_spGuideText == nullptr) {
        return false;
    }
    if (KtTextNode* pkNode = m_spGuideText->GetTextNode()) {
        // The guidance runs over several lines of the panel.
        pkNode->SetWrap(true);
        pkNode->SetLayoutOption(kGuideLineGap);
    }
    ShowFont(m_spGuideText);

    // The three captioned buttons.
    for (const PanelButton& kButton : kButtons) {
        KtWinBut* pkButton = nullptr;
        KtWinText* pkCaption = nullptr;
        if (!kBuilder.CreateCaptionedButton(
                {kButton.pcNormal, kButton.pcClick, kButton.pcOver}, kButton.uiCommand, kCaptionTop,
                KtFont::FromSlotFont(GetFontSlot(kMadeFontSlot)),
                KtFont::FromSlotFont(GetFontSlot(kShownFontSlot)),
                GetTextData(kButton.uiCaptionText), pkButton, pkCaption)) {
            return false;
        }
        pkButton->SetClickSound(kButton.bClickSound);
        switch (kButton.uiCommand) {
        case kOkCommand:
            m_spOkButton = pkButton;
            m_spOkCaption = pkCaption;
            break;
        case kCancelCommand:
            m_spCancelButton = pkButton;
            m_spCancelCaption = pkCaption;
            break;
        default:
            m_spResetButton = pkButton;
            m_spResetCaption = pkCaption;
            break;
        }
    }

    const KtScreenSize& kScreen = KtGetScreenSize();
    std::int32_t iLeft =
        static_cast<std::int32_t>(kScreen.m_uiWidth) - static_cast<std::int32_t>(GetWidth());
    if (kScreen.m_uiWidth == kMiddleWidth) {
        iLeft = kMiddleLeft;
    } else if (kScreen.m_uiWidth == kNarrowWidth) {
        iLeft = kNarrowLeft;
    }
    kBuilder.PlaceAtBottom(iLeft);
    SetEnable(false);
    SetStage(kStageStart);
    return true;
}

void CharCreateOkCancelWin::OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam /*uiParam*/) {
    if (m_pkOwner == nullptr) {
        return;
    }
    switch (uiCommandId) {
    case kOkCommand:
        m_pkOwner->OnOk();
        break;
    case kCancelCommand:
        m_pkOwner->OnCancel();
        break;
    case kResetCommand:
        m_pkOwner->OnReset();
        break;
    default:
        break;
    }
}

void CharCreateOkCancelWin::SetStage(std::uint32_t uiStage) {
    if (uiStage > kStageName) {
        return;
    }
    if (m_spGuideText != nullptr) {
        if (uiStage == kStageStart) {
            m_spGuideText->SetText(GetTextData(kStage0Text));
        } else if (uiStage == kStageName) {
            m_spGuideText->SetText(GetTextData(kStage2Text));
        } else if (m_iClassIndex >= 0 && m_iClassIndex < 4) {
            m_spGuideText->SetText(GetTextData(kClassTexts[m_iClassIndex]));
        } else if (m_iClassIndex == 4) {
            // The last class's guidance lives in the second text table.
            m_spGuideText->SetText(GetTextData2(kClassTexts[m_iClassIndex]));
        }
    }
    const bool bChoosing = uiStage == kStageCard || uiStage == kStageName;
    ShowWin(m_spOkCaption, bChoosing);
    ShowWin(m_spOkButton, bChoosing);
    if (m_spOkButton != nullptr) {
        m_spOkButton->SetEnable(bChoosing);
    }
    ShowWin(m_spResetButton, bChoosing);
    ShowWin(m_spCancelButton, true);
}
