/*
 * Builds a window panel in steps from one loaded layout. CreateFrame must succeed first: it loads
 * the layout and records the position of the frame's node as the origin. The image and button
 * methods then look up their nodes in that same layout and subtract the origin, which turns layout
 * positions into positions inside the panel. CreateTextOver goes through CreateImage, and
 * PlaceAtBottom reads the panel's finished height.
 */
#include "client/shell/login/LoginPanelBuilder.h"

#include "client/services/ClientDirectories.h"
#include "client/services/Fonts.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtImageSet.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtTextNode.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinFrame.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWinText.h"
#include "client/ui/KtWindowManager.h"

LoginPanelBuilder::LoginPanelBuilder(KtWinFrame& kPanel)
    : m_kPanel(kPanel), m_iOriginX(0), m_iOriginY(0) {}

bool LoginPanelBuilder::CreateFrame(const char* pcLayoutFile, const char* pcFrameNode,
                                    std::int32_t iX, std::int32_t iY, KtEventNode* pkTarget,
                                    const char* pcName) {
    if (!KtLayout::LoadNif(JoinPath(GetMenuDir(), pcLayoutFile), m_spLayout,
                           KtWindowManager::GetInstance().GetTexturePalette())) {
        return false;
    }
    // The origin members are passed as the position outputs, so this call is what sets the offset
    // later parts subtract.
    NiRefPtr<KtImageSet> spFrame =
        KtImageSet::CreateFromLayout(m_spLayout, pcFrameNode, m_iOriginX, m_iOriginY, nullptr);
    // The qualified name calls KtWinFrame's own Create, even if the panel's class declares another
    // Create.
    return spFrame != nullptr &&
           m_kPanel.KtWinFrame::Create(iX, iY, spFrame, nullptr, pkTarget, pcName, 0);
}

KtWinImage* LoginPanelBuilder::CreateImage(const char* pcNode) {
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    NiRefPtr<KtImageSet> spSet = KtImageSet::CreateFromLayout(m_spLayout, pcNode, iX, iY, nullptr);
    if (spSet == nullptr) {
        return nullptr;
    }
    // With the frame node at (300, 600) and this node at (340, 620), the image lands at (40, 20)
    // in the panel.
    return KtWinImage::CreateImageWin(iX - m_iOriginX, iY - m_iOriginY, spSet, &m_kPanel, nullptr,
                                      0);
}

KtWinText* LoginPanelBuilder::CreateTextOver(const char* pcNode, std::int32_t iTop, int iFontSlot) {
    KtWinImage* pkImage = CreateImage(pcNode);
    if (pkImage == nullptr) {
        return nullptr;
    }
    // The text is a child of the image and keeps the image's full height, so a positive iTop moves
    // its lower edge down too: height 20 with iTop 3 spans 3 to 23.
    KtWinText* pkText =
        KtWinText::CreateText(0, iTop, pkImage->GetWidth(), pkImage->GetHeight(),
                              KtFont::FromSlotFont(GetFontSlot(iFontSlot)), pkImage, nullptr, 0);
    if (pkText != nullptr) {
        pkText->SetAlign(0);
        pkText->SetEnable(false);
    }
    return pkText;
}

bool LoginPanelBuilder::CreateCaptionedButton(const CaptionedButtonNodes& kNodes,
                                              std::uint32_t uiCommand, std::int32_t iCaptionTop,
                                              KtFont* pkMadeFont, KtFont* pkShownFont,
                                              const char* pcText, KtWinBut*& pkButton,
                                              KtWinText*& pkCaption) {
    // Both outputs are cleared first, so a false return never leaves a caller's old pointer in
    // them.
    pkButton = nullptr;
    pkCaption = nullptr;
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    NiRefPtr<KtImageSet> spSet =
        KtImageSet::CreateFromLayout(m_spLayout, kNodes.pcNormal, iX, iY, nullptr);
    if (spSet == nullptr) {
        return false;
    }
    // The normal frame comes first, then click, then over. Only a missing normal node ends the
    // call with false.
    spSet->AddFrameFromLayout(m_spLayout, kNodes.pcClick);
    spSet->AddFrameFromLayout(m_spLayout, kNodes.pcOver);
    pkButton = KtWinBut::CreateButton(iX - m_iOriginX, iY - m_iOriginY, spSet, &m_kPanel, uiCommand,
                                      nullptr, 0);
    if (pkButton == nullptr) {
        return false;
    }
    pkCaption = KtWinText::CreateText(0, iCaptionTop, pkButton->GetWidth(), pkButton->GetHeight(),
                                      pkMadeFont, pkButton, nullptr, 0);
    if (pkCaption == nullptr) {
        return false;
    }
    if (pkShownFont != nullptr) {
        pkCaption->SetFont(pkShownFont);
    }
    pkCaption->SetAlign(KtWinText::ALIGN_CENTRE | KtWinText::ALIGN_MIDDLE);
    pkCaption->SetText(pcText);
    pkCaption->SetEnable(false);
    // A caption without a text node stays without an outline, and the call still succeeds.
    if (KtTextNode* pkNode = pkCaption->GetTextNode()) {
        pkNode->SetOutline(1);
    }
    return true;
}

void LoginPanelBuilder::PlaceAtBottom(std::int32_t iLeft) {
    const KtScreenSize& kScreen = KtGetScreenSize();
    // Both heights are made signed before the subtraction, so a panel taller than the screen gets
    // a negative y instead of a huge one: 768 - 200 gives 568, 600 - 700 gives -100.
    m_kPanel.SetPosition(iLeft, static_cast<std::int32_t>(kScreen.m_uiHeight) -
                                    static_cast<std::int32_t>(m_kPanel.GetHeight()));
    m_kPanel.SetDraggable(false);
}
