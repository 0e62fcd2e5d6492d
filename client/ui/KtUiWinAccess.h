#pragma once

// The window access the services use (client/services/KtWinAccess.h), over the UI's windows:
// node names, geometry, moving and enabling any window, and the alignment, colour and text of
// text windows. A window that is not a text window (by its type record) is left alone by the
// three text settings; a null window reads as nothing and is left alone.

#include <cstdint>

#include "client/services/KtWinAccess.h"

class KtUiWinAccess : public KtWinAccess {
public:
    // Instance
    //   The program's one KtUiWinAccess, which the client's start-up wiring installs.
    static KtUiWinAccess& Instance();

    // GetNodeName
    //   The window's name; null for a null window.
    const char* GetNodeName(const KtWin* pkWin) const override;

    // GetX / GetY / GetWidth / GetHeight
    //   KtWin's GetX, GetY, GetWidth and GetHeight; 0 for a null window.
    std::int32_t GetX(const KtWin* pkWin) const override;
    std::int32_t GetY(const KtWin* pkWin) const override;
    std::int32_t GetWidth(const KtWin* pkWin) const override;
    std::int32_t GetHeight(const KtWin* pkWin) const override;

    // SetPosition
    //   KtWin::SetPosition.
    void SetPosition(KtWin* pkWin, std::int32_t iX, std::int32_t iY) override;

    // SetEnabled
    //   KtWin::SetEnable.
    void SetEnabled(KtWin* pkWin, bool bEnabled) override;

    // SetTextAlign
    //   KtWinText::SetAlign with the flags.
    void SetTextAlign(KtWin* pkText, std::uint32_t uiFlags) override;

    // SetTextColour
    //   KtWinText::SetColorF with the colour.
    void SetTextColour(KtWin* pkText, const NiColorRGBA& kColour) override;

    // SetText
    //   KtWinText::SetText; null reads as empty.
    void SetText(KtWin* pkText, const char* pcText) override;
};
