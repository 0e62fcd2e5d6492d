/*
 * Builds a button and its caption in one call, reading everything about the button's look and
 * place from layout nodes. The normal node supplies the image set and the position, and the click
 * and over nodes add their frames to that set. The caption is made last as a child of the button,
 * because it takes its size from it.
 */
#include "client/shell/login/CaptionedButton.h"

#include "client/ui/KtImageSet.h"
#include "client/ui/KtTextNode.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinText.h"

bool CreateCaptionedButton(NiNode* pkLayout, const CaptionedButtonNodes& kNodes,
                           std::int32_t iOriginX, std::int32_t iOriginY, KtWin* pkParent,
                           std::uint32_t uiCommand, std::int32_t iCaptionTop, KtFont* pkMadeFont,
                           KtFont* pkShownFont, const char* pcText, KtWinBut*& pkButton,
                           KtWinText*& pkCaption) {
    // Both outputs are cleared before the first step that can fail, so a null tells the caller
    // which window was not made. After a failed caption pkButton is still set.
    pkButton = nullptr;
    pkCaption = nullptr;
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    NiRefPtr<KtImageSet> spSet =
        KtImageSet::CreateFromLayout(pkLayout, kNodes.pcNormal, iX, iY, nullptr);
    if (spSet == nullptr) {
        return false;
    }
    spSet->AddFrameFromLayout(pkLayout, kNodes.pcClick);
    spSet->AddFrameFromLayout(pkLayout, kNodes.pcOver);
    pkButton = KtWinBut::CreateButton(iX - iOriginX, iY - iOriginY, spSet, pkParent, uiCommand,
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
    if (KtTextNode* pkNode = pkCaption->GetTextNode()) {
        pkNode->SetOutline(1);
    }
    return true;
}
