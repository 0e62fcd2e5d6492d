/*
 * Builds a text panel with a stack of child text rows and looks after the one instance that is
 * recorded through SetMultiLineTextWin. CreateSharedInstance makes, records and hides that window,
 * SetLine and ClearLines change its rows, and DestroySharedInstance ends it. A row that could not
 * be made stays null without failing Create, so code that walks the rows has to check each
 * pointer.
 */
#include "client/windows/status/MultiLineTextWin.h"
#include "client/windows/status/WindowLayout.h"

#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtSharedToolTip.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWindowManager.h"

// Compares before clearing, because a window made directly by CreateMultiLineTextWin may die while
// another one is the recorded instance.
MultiLineTextWin::~MultiLineTextWin() {
    if (GetMultiLineTextWin() == this) {
        SetMultiLineTextWin(nullptr);
    }
}

bool MultiLineTextWin::Create(NiTexture* pkTexture, std::uint32_t uiCornerWidth,
                              std::uint32_t uiCornerHeight) {
    // The base takes the corner height before the width, the reverse of this method's own
    // parameter order.
    if (!KtWinTextPanel::Create(pkTexture, uiCornerHeight, uiCornerWidth, 0, 0, nullptr, nullptr)) {
        return false;
    }
    KtFont* pkFont = KtFont::FromSlotFont(GetFontSlot(0));
    for (std::uint32_t ui = 0; ui < kLineCount; ui++) {
        // With corners of 7, row 0 sits at y = 7 + 2 + 0 = 9, row 1 at 23 and row 19 at 275. The
        // starting panel size is then 142 x 26, so the later rows lie below it until the panel is
        // resized.
        m_aspLines[ui] =
            KtWinText::CreateText(static_cast<std::int32_t>(uiCornerWidth),
                                  static_cast<std::int32_t>(uiCornerHeight) +
                                      kLinePitch * static_cast<std::int32_t>(ui) + kLineTop,
                                  kLineWidth, kLineHeight, pkFont, this, nullptr, 0);
        if (m_aspLines[ui] != nullptr) {
            m_aspLines[ui]->SetEnable(false);
        }
    }
    Resize(2 * uiCornerWidth + kStartTextWidth, 2 * uiCornerHeight + kStartTextHeight);
    return true;
}

bool MultiLineTextWin::SetLine(std::uint32_t uiLine, const char* pcText, std::uint8_t ucRed,
                               std::uint8_t ucGreen, std::uint8_t ucBlue, int iFontSlot) {
    if (uiLine >= kLineCount) {
        return false;
    }
    SetPanelLine(m_aspLines[uiLine], pcText, ucRed, ucGreen, ucBlue, iFontSlot);
    return true;
}

void MultiLineTextWin::ClearLines() {
    for (NiRefPtr<KtWinText>& rspLine : m_aspLines) {
        if (rspLine != nullptr) {
            rspLine->SetText("");
        }
    }
}

KtWinText* MultiLineTextWin::GetLine(std::uint32_t uiLine) const {
    return uiLine < kLineCount ? static_cast<KtWinText*>(m_aspLines[uiLine]) : nullptr;
}

MultiLineTextWin* MultiLineTextWin::CreateMultiLineTextWin(NiTexture* pkTexture,
                                                           std::uint32_t uiCornerWidth,
                                                           std::uint32_t uiCornerHeight) {
    return KtCreateWin<MultiLineTextWin>([&](MultiLineTextWin& kWin) {
        return kWin.Create(pkTexture, uiCornerWidth, uiCornerHeight);
    });
}

MultiLineTextWin* MultiLineTextWin::CreateSharedInstance() {
    // Null here tells the caller that it does not own the shared window, so only the screen that
    // really made it goes on to destroy it.
    if (GetMultiLineTextWin() != nullptr) {
        return nullptr;
    }
    MultiLineTextWin* pkWin =
        CreateMultiLineTextWin(GetSlotTexture(kSharedTextureSlot), kSharedCorner, kSharedCorner);
    if (pkWin == nullptr) {
        return nullptr;
    }
    SetMultiLineTextWin(pkWin);
    // It stays in the shown list, invisible, until a tooltip shows it.
    KtWindowManager::GetInstance().ShowWindow(pkWin);
    // Hidden only after ShowWindow, since that call is what enters the window in the shown list;
    // hiding first would leave it visible.
    pkWin->SetShow(false);
    pkWin->SetEnable(false);
    return pkWin;
}

void MultiLineTextWin::DestroySharedInstance(MultiLineTextWin* pkWin) {
    if (pkWin == nullptr) {
        return;
    }
    // The record is cleared before the window is destroyed, so nobody can fetch the shared
    // instance while it is being taken down.
    if (GetMultiLineTextWin() == pkWin) {
        SetMultiLineTextWin(nullptr);
    }
    KtWindowManager::GetInstance().DestroyWindow(pkWin);
}
