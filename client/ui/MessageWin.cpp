/*
 * Builds a notice window in two steps and closes it through its own button. Create makes the text
 * node, then the backdrop and the button as child windows from the layout; SetText later measures
 * the text and fits panel, button and backdrop around it. Create has to come first, since SetText
 * does nothing without the text node. The button's command arrives in OnCommand, which reports the
 * answer upwards and then posts the window's own destruction.
 */
#include "client/ui/MessageWin.h"

#include <algorithm>

#include "client/services/ClientDirectories.h"
#include "client/services/DisplayText.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtImageSet.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWinText.h"
#include "client/ui/KtWindowManager.h"

namespace {

// The text node's line gap, in pixels.
constexpr std::int32_t kTextLineGap = 3;

// The panel's room around the text before the first SetText.
constexpr std::uint32_t kStartTextWidth = 128;
constexpr std::uint32_t kStartTextHeight = 12;

// The room between the text and the button, and below the button.
constexpr std::int32_t kButtonGap = 3;

// SlotFont
//   The font of a font slot, or null.
KtFont* SlotFont(int iSlot) {
    return KtFont::FromSlotFont(GetFontSlot(iSlot));
}

} // namespace

// Clears the raw pointers once the children are destroyed, so that neither SetText nor a getter
// can reach a dead window. The text node is kept.
void MessageWin::DropChildren() {
    DestroyChildWindows();
    m_pkBackdrop = nullptr;
    m_pkConfirmButton = nullptr;
}

MessageWin::MessageWin() : m_pkConfirmButton(nullptr), m_pkBackdrop(nullptr) {}

MessageWin::~MessageWin() = default;

void MessageWin::OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam) {
    if (uiCommandId != kConfirmCommand) {
        return;
    }
    // The datum is a local: a receiver has to read it during the call and must not keep the
    // pointer. The destroy message is posted only after the event has been raised.
    std::int32_t iAnswer = 0;
    RaiseEvent(kEventAnswer, &iAnswer, kUp);
    PostWinMsg(this, MSG_DESTROY, 0, 0);
}

bool MessageWin::Create(NiTexture* pkTexture, std::uint32_t uiBorderHeight,
                        std::uint32_t uiBorderWidth, KtEventNode* pkTarget) {
    if (!KtWinTextPanel::Create(pkTexture, uiBorderHeight, uiBorderWidth, 0, 0, nullptr,
                                pkTarget)) {
        return false;
    }
    // A border of 10 both ways gives 148 by 32 until SetText fits the panel to its text.
    Resize(2 * uiBorderWidth + kStartTextWidth, 2 * uiBorderHeight + kStartTextHeight);

    KtFont* pkFont = SlotFont(0);
    m_spTextNode = new KtTextNode(pkFont);
    // The one caller passes the same border both ways; the node sits at (height, width).
    m_spTextNode->SetTranslate(
        NiPoint3(static_cast<float>(uiBorderHeight), static_cast<float>(uiBorderWidth), 0.0f));
    m_spTextNode->SetMarkup(true);
    m_spTextNode->SetLayoutOption(kTextLineGap);

    NiNodePtr spLayout;
    if (!KtLayout::LoadNif(JoinPath(GetMenuDir(), kLayoutFile), spLayout,
                           KtWindowManager::GetInstance().GetTexturePalette())) {
        // No DropChildren is needed here, as no child window has been made yet.
        return false;
    }

    std::int32_t iX = 0;
    std::int32_t iY = 0;
    NiRefPtr<KtImageSet> spTheme =
        KtImageSet::CreateFromLayout(spLayout, "Theme", iX, iY, GetSlotTexture(kThemeTextureSlot));
    // A missing "Theme" is tolerated: creation goes on and m_pkBackdrop stays null, which SetText
    // checks.
    if (spTheme) {
        m_pkBackdrop = KtWinImage::CreateImageWin(iX, iY, spTheme, this, nullptr, 0);
        if (m_pkBackdrop) {
            m_pkBackdrop->SetEnable(false);
            m_pkBackdrop->AttachChild(m_spTextNode);
            m_pkBackdrop->UpdateProperties();
        }
    }

    // The button is the window's only way to close: a layout without it fails the creation,
    // and the backdrop made so far goes with it.
    iX = 0;
    iY = 0;
    NiRefPtr<KtImageSet> spButton =
        KtImageSet::CreateFromLayout(spLayout, "BtnNor01", iX, iY, nullptr);
    if (!spButton) {
        DropChildren();
        return false;
    }
    // Neither result is checked, so a missing click or over node does not end the creation here,
    // unlike a missing "BtnNor01".
    spButton->AddFrameFromLayout(spLayout, "BtnClick01");
    spButton->AddFrameFromLayout(spLayout, "BtnOver01");
    m_pkConfirmButton = KtWinBut::CreateButton(iX, iY, spButton, this, kConfirmCommand, nullptr, 0);
    if (!m_pkConfirmButton) {
        DropChildren();
        return false;
    }
    const std::uint32_t uiButtonWidth = m_pkConfirmButton->GetWidth();
    const std::uint32_t uiButtonHeight = m_pkConfirmButton->GetHeight();
    // The caption is a child of the button and covers its whole face, so centring within the
    // caption centres on the button. Failing to make it does not fail the window.
    KtWinText* pkCaption = KtWinText::CreateText(0, 0, uiButtonWidth, uiButtonHeight, pkFont,
                                                 m_pkConfirmButton, nullptr, 0);
    if (pkCaption) {
        pkCaption->SetAlign(KtWinText::ALIGN_CENTRE | KtWinText::ALIGN_MIDDLE);
        pkCaption->SetText(GetTextData(kConfirmTextId));
        pkCaption->SetEnable(false);
    }

    UpdateProperties();
    return true;
}

void MessageWin::SetText(const char* pcText) {
    if (!m_spTextNode) {
        return;
    }
    m_spTextNode->SetText(pcText);
    const std::int32_t iTextWidth = m_spTextNode->GetTextWidth();
    const std::int32_t iTextHeight = m_spTextNode->GetTextHeight();
    const std::int32_t iBorderWidth = static_cast<std::int32_t>(GetBorderWidth());
    const std::int32_t iBorderHeight = static_cast<std::int32_t>(GetBorderHeight());

    // Without a button both sizes stay 0, and the sums below still hold.
    std::int32_t iButtonWidth = 0;
    std::int32_t iButtonHeight = 0;
    if (m_pkConfirmButton) {
        iButtonWidth = static_cast<std::int32_t>(m_pkConfirmButton->GetWidth());
        iButtonHeight = static_cast<std::int32_t>(m_pkConfirmButton->GetHeight());
    }
    // With borders of 10, a text 12 high and a button 20 high, the button goes to y = 12 + 20 + 3
    // = 35 and the panel is 12 + 20 + 20 + 6 = 58 high.
    const std::int32_t iButtonY = iTextHeight + 2 * iBorderHeight + kButtonGap;
    const std::int32_t iPanelHeight =
        iTextHeight + iButtonHeight + 2 * iBorderHeight + 2 * kButtonGap;
    std::int32_t iButtonX = 0;
    std::int32_t iPanelWidth = 0;
    // With borders of 10 and a button 60 wide, a text of 30 (50 with borders) puts the button at x
    // = 10 in a panel of 80; a text of 100 puts it at 50 - 30 + 10 = 30 in a panel of 120.
    if (iTextWidth + 2 * iBorderWidth < iButtonWidth) {
        iButtonX = iBorderWidth;
        iPanelWidth = iButtonWidth + 2 * iBorderWidth;
    } else {
        iButtonX = iTextWidth / 2 - iButtonWidth / 2 + iBorderWidth;
        iPanelWidth = iTextWidth + 2 * iBorderWidth;
    }
    if (m_pkConfirmButton) {
        m_pkConfirmButton->SetPosition(iButtonX, iButtonY);
    }
    Resize(static_cast<std::uint32_t>(std::max(iPanelWidth, 0)),
           static_cast<std::uint32_t>(std::max(iPanelHeight, 0)));

    // Has to follow the Resize, because the drawn size is taken from the new panel size. The
    // 64-bit difference can go below 0 for a tiny panel and is then held at 0 instead of wrapping
    // to a huge unsigned size.
    if (m_pkBackdrop) {
        const std::int64_t iDrawWidth =
            static_cast<std::int64_t>(GetPanelWidth()) - iBorderWidth / 2 - 1;
        const std::int64_t iDrawHeight =
            static_cast<std::int64_t>(GetPanelHeight()) - iBorderHeight / 2 - 1;
        m_pkBackdrop->SetDrawWidth(
            static_cast<std::uint32_t>(std::max<std::int64_t>(iDrawWidth, 0)));
        m_pkBackdrop->SetDrawHeight(
            static_cast<std::uint32_t>(std::max<std::int64_t>(iDrawHeight, 0)));
    }
}

void MessageWin::SetLineGap(std::int32_t iPixels) {
    // Nothing is laid out again here: panel, button and backdrop keep their sizes until the next
    // SetText.
    if (m_spTextNode) {
        m_spTextNode->SetLayoutOption(iPixels);
    }
}

MessageWin* MessageWin::CreateMessageWin(NiTexture* pkTexture, std::uint32_t uiBorderHeight,
                                         std::uint32_t uiBorderWidth, KtEventNode* pkTarget) {
    return KtCreateWin<MessageWin>([&](MessageWin& kWin) {
        return kWin.Create(pkTexture, uiBorderHeight, uiBorderWidth, pkTarget);
    });
}
