/*
 * Builds the shop's bottom right panel and passes its button clicks on to the framework. Create
 * runs CreateParts, which makes the frame, the guidance text, the strip and the three buttons in
 * turn, and clears up when one of them fails. For the buy command OnCommand also disables the
 * button and notes the time; Update enables it again once the hold is over. The two share
 * m_bBuyPending and m_uiBuyPressTime for this.
 */
#include "client/shell/login/CHairShopOkCancelWin.h"

#include "client/services/DisplayText.h"
#include "client/services/Fonts.h"
#include "client/shell/login/CHairShopFrameWork.h"
#include "client/shell/login/LoginPanelBuilder.h"
#include "client/shell/login/LoginTextIds.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtTextNode.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWinImage.h"
#include "platform/system/PerformanceCounter.h"

namespace {

// The guidance text: made with font slot 0, shown with slot 3, its line gap; the captions'
// font slot. Texts sit 2 (guidance) and 3 (captions) pixels below their window's top.
constexpr int kGuideMadeFontSlot = 0;
constexpr int kGuideShownFontSlot = 3;
constexpr std::int32_t kGuideLineGap = 6;
constexpr int kCaptionFontSlot = 3;
constexpr std::int32_t kGuideTop = 2;
constexpr std::int32_t kCaptionTop = 3;

// One button of the panel: its three frames, command and caption text.
struct PanelButton {
    const char* pcNormal;
    const char* pcClick;
    const char* pcOver;
    std::uint32_t uiCommand;
    std::uint32_t uiCaptionText;
};

// The frame names do not tell a button's use: the "CreatChar" frames carry the restore command and
// the "Start" frames the leave command. Go by the command.
constexpr PanelButton kButtons[] = {
    {"PrePageNor", "PrePageClick", "PrePageOver", CHairShopOkCancelWin::kBuyCommand,
     CHairShopOkCancelWin::kBuyCaptionText},
    {"CreatCharNor", "CreatCharClick", "CreatCharOver", CHairShopOkCancelWin::kRestoreCommand,
     CHairShopOkCancelWin::kRestoreCaptionText},
    {"StartNor", "StartClick", "StartOver", CHairShopOkCancelWin::kLeaveCommand,
     LoginText::kExitCaption},
};

} // namespace

CHairShopOkCancelWin::CHairShopOkCancelWin()
    : m_pkOwner(nullptr), m_uiBuyPressTime(0), m_bBuyPending(false) {}

CHairShopOkCancelWin::~CHairShopOkCancelWin() = default;

CHairShopOkCancelWin* CHairShopOkCancelWin::CreateOkCancelWin(CHairShopFrameWork* pkOwner) {
    return KtCreateWin<CHairShopOkCancelWin>(
        [&](CHairShopOkCancelWin& kWin) { return kWin.Create(pkOwner); });
}

// The owner is stored first because CreateParts hands it to the frame. On failure the members are
// cleared before DestroyChildWindows, so that none still refers to a destroyed part.
bool CHairShopOkCancelWin::Create(CHairShopFrameWork* pkOwner) {
    m_pkOwner = pkOwner;
    if (!CreateParts()) {
        // The parts made so far are registered windows of their own.
        m_spGuideText = nullptr;
        m_spStrip = nullptr;
        m_spBuyCaption = nullptr;
        m_spLeaveCaption = nullptr;
        m_spBuyButton = nullptr;
        m_spRestoreButton = nullptr;
        m_spLeaveButton = nullptr;
        DestroyChildWindows();
        return false;
    }
    return true;
}

bool CHairShopOkCancelWin::CreateParts() {
    LoginPanelBuilder kBuilder(*this);
    if (!kBuilder.CreateFrame(kLayoutFile, "Frame", 0, 0, m_pkOwner, "CHairShopOkCancelWin")) {
        return false;
    }

    // The guidance text over its panel image.
    m_spGuideText = kBuilder.CreateTextOver("TextPanel", kGuideTop, kGuideMadeFontSlot);
    if (m_spGuideText == nullptr) {
        return false;
    }
    if (KtTextNode* pkNode = m_spGuideText->GetTextNode()) {
        pkNode->SetLayoutOption(kGuideLineGap);
    }
    // When slot 3 yields no font, the text keeps the one it was made with, from slot 0.
    if (KtFont* pkFont = KtFont::FromSlotFont(GetFontSlot(kGuideShownFontSlot))) {
        m_spGuideText->SetFont(pkFont);
    }
    m_spGuideText->SetText(GetTextData(kGuideText));

    // The strip along the bottom that reaches the screen's left edge.
    KtWinImage* pkStrip = kBuilder.CreateImage("Plane01");
    if (pkStrip == nullptr) {
        return false;
    }
    m_spStrip = pkStrip;
    pkStrip->SetEnable(false);
    const KtScreenSize& kScreen = KtGetScreenSize();
    // The position counts from the panel, which ends up at the screen's right edge. With a panel
    // 300 wide on a screen of 1024, x is 300 - 1024 = -724; the panel itself stands at 724, so the
    // strip starts at screen x 0. The casts keep the negative result signed.
    pkStrip->SetPosition(
        static_cast<std::int32_t>(GetWidth()) - static_cast<std::int32_t>(kScreen.m_uiWidth),
        static_cast<std::int32_t>(GetHeight()) - static_cast<std::int32_t>(pkStrip->GetHeight()));

    // The three captioned buttons.
    for (const PanelButton& kButton : kButtons) {
        KtWinBut* pkButton = nullptr;
        KtWinText* pkCaption = nullptr;
        if (!kBuilder.CreateCaptionedButton(
                {kButton.pcNormal, kButton.pcClick, kButton.pcOver}, kButton.uiCommand, kCaptionTop,
                KtFont::FromSlotFont(GetFontSlot(kCaptionFontSlot)), nullptr,
                GetTextData(kButton.uiCaptionText), pkButton, pkCaption)) {
            return false;
        }
        switch (kButton.uiCommand) {
        case kBuyCommand:
            m_spBuyButton = pkButton;
            m_spBuyCaption = pkCaption;
            break;
        case kRestoreCommand:
            m_spRestoreButton = pkButton;
            break;
        // Takes the leave button. A further entry in kButtons needs a case of its own, or it would
        // replace the leave references here.
        default:
            m_spLeaveButton = pkButton;
            m_spLeaveCaption = pkCaption;
            break;
        }
    }

    // The bottom right corner.
    kBuilder.PlaceAtBottom(static_cast<std::int32_t>(kScreen.m_uiWidth) -
                           static_cast<std::int32_t>(GetWidth()));
    return true;
}

// Ends the hold that OnCommand began, by time alone and without regard to any reply. A press at
// 0xFFFFFF00 checked at 0x00000100 gives 0x200, so 512 ms, although the clock wrapped in between.
void CHairShopOkCancelWin::Update(float fTime) {
    KtWinFrame::Update(fTime);
    // Wrapping arithmetic: the millisecond clock wraps at 32 bits.
    if (m_bBuyPending && timeGetTime() - m_uiBuyPressTime > kBuyHoldMs) {
        m_bBuyPending = false;
        m_uiBuyPressTime = 0;
        if (m_spBuyButton != nullptr) {
            m_spBuyButton->SetEnable(true);
        }
    }
}

void CHairShopOkCancelWin::OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam /*uiParam*/) {
    if (m_pkOwner == nullptr) {
        return;
    }
    switch (uiCommandId) {
    case kBuyCommand:
        // Drops a second buy command that arrives during the hold, whatever the state of the
        // button.
        if (m_bBuyPending) {
            return;
        }
        m_pkOwner->Buy();
        if (m_spBuyButton != nullptr) {
            m_spBuyButton->SetEnable(false);
        }
        // Taken after Buy returns, so the hold counts from there. It also starts when Buy only
        // showed a box and asked for no confirmation.
        m_uiBuyPressTime = timeGetTime();
        m_bBuyPending = true;
        break;
    case kLeaveCommand:
        m_pkOwner->LeaveShop();
        break;
    case kRestoreCommand:
        m_pkOwner->RestoreEntryLook();
        break;
    default:
        break;
    }
}
