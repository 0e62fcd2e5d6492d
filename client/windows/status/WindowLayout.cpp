/*
 * Turns layout nodes into windows. OpenLayoutFrame loads the file, makes the frame window and
 * points a KtLayout builder at it; AddHelpButton then works through that builder, while
 * AddThemeImage and AddNodeText take the layout and origin directly. Node positions belong to the
 * whole layout but child windows are placed inside the frame, so the frame node's position is the
 * origin to subtract.
 */
#include "client/windows/status/WindowLayout.h"

#include "client/services/ClientDirectories.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtImageSet.h"
#include "client/ui/KtWinFrame.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWinText.h"
#include "client/ui/KtWindowManager.h"

bool LoadMenuLayout(const char* pcFile, NiNodePtr& spLayout) {
    return KtLayout::LoadNif(JoinPath(GetMenuDir(), pcFile), spLayout,
                             KtWindowManager::GetInstance().GetTexturePalette());
}

bool CreateLayoutFrame(KtWinFrame& rkWin, NiNode* pkLayout, const char* pcFrameNode,
                       KtWin* pkParent, KtEventNode* pkTarget, const char* pcName,
                       KtLayout& rkBuilder) {
    std::int32_t iFrameX = 0;
    std::int32_t iFrameY = 0;
    NiRefPtr<KtImageSet> spFrame =
        KtImageSet::CreateFromLayout(pkLayout, pcFrameNode, iFrameX, iFrameY, nullptr);
    // The qualified call runs the base class's Create even when the window's class has one of its
    // own, so a derived Create can use this helper without calling itself again. The builder is
    // touched only after success.
    if (spFrame == nullptr ||
        !rkWin.KtWinFrame::Create(0, 0, spFrame, pkParent, pkTarget, pcName, 0)) {
        return false;
    }
    rkBuilder.SetParent(&rkWin);
    rkBuilder.SetOrigin(iFrameX, iFrameY);
    rkBuilder.SetScene(pkLayout);
    return true;
}

bool OpenLayoutFrame(KtWinFrame& rkWin, const char* pcFile, NiNodePtr& spLayout,
                     const char* pcFrameNode, KtWin* pkParent, KtEventNode* pkTarget,
                     const char* pcName, KtLayout& rkBuilder) {
    // The && keeps a frame from being built on a layout that did not load. If only the frame
    // fails, spLayout still holds the loaded layout.
    return LoadMenuLayout(pcFile, spLayout) &&
           CreateLayoutFrame(rkWin, spLayout, pcFrameNode, pkParent, pkTarget, pcName, rkBuilder);
}

KtWin* AddHelpButton(KtLayout& rkBuilder, std::uint32_t uiCommand) {
    NiNode* pkScene = rkBuilder.GetScene();
    if (pkScene == nullptr || pkScene->FindObjectByName("HelpLinkNor") == nullptr) {
        return nullptr;
    }
    return rkBuilder.AddCommandButton(uiCommand, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver",
                                      nullptr, false);
}

void SetPanelLine(KtWinText* pkLine, const char* pcText, std::uint8_t ucRed, std::uint8_t ucGreen,
                  std::uint8_t ucBlue, int iFontSlot) {
    if (pkLine == nullptr) {
        return;
    }
    // A slot without a font leaves the line in its present font; the colour and text are still
    // set.
    if (KtFont* pkFont = KtFont::FromSlotFont(GetFontSlot(iFontSlot))) {
        pkLine->SetFont(pkFont);
    }
    pkLine->SetColor(ucRed, ucGreen, ucBlue, 255);
    pkLine->SetText(pcText);
}

void AddThemeImage(KtWin* pkWin, NiNode* pkLayout, std::int32_t iOriginX, std::int32_t iOriginY) {
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    NiRefPtr<KtImageSet> spTheme = KtImageSet::CreateFromLayout(
        pkLayout, "Theme", iX, iY, GetSlotTexture(kWindowThemeTextureSlot));
    if (spTheme != nullptr) {
        // With the origin at (100, 50), a theme node at (112, 58) goes to (12, 8) in the window.
        KtWinImage::CreateImageWin(iX - iOriginX, iY - iOriginY, spTheme, pkWin, nullptr, 0);
    }
}

KtWinText* AddNodeText(NiNode* pkLayout, const char* pcNode, std::int32_t iOriginX,
                       std::int32_t iOriginY, int iFont, std::uint32_t uiAlign, const char* pcText,
                       KtWin* pkParent) {
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    std::int32_t iW = 0;
    std::int32_t iH = 0;
    if (!KtLayout::GetNodeRect(pkLayout, pcNode, iX, iY, iW, iH)) {
        return nullptr;
    }
    // Negative sizes become 0 before the cast; a width of -1 would otherwise turn into 4294967295.
    KtWinText* pkText = KtWinText::CreateText(
        iX - iOriginX, iY - iOriginY, static_cast<std::uint32_t>(iW > 0 ? iW : 0),
        static_cast<std::uint32_t>(iH > 0 ? iH : 0), KtFont::FromSlotFont(GetFontSlot(iFont)),
        pkParent, nullptr, 0);
    if (pkText == nullptr) {
        return nullptr;
    }
    pkText->SetAlign(uiAlign);
    pkText->SetText(pcText);
    pkText->SetEnable(false);
    return pkText;
}
