#pragma once

// What the services read from and do to a window of the UI: its node name, its position and
// size in whole pixels, moving it, taking its mouse input away, and the three settings of a
// text window. The window classes live in the UI above the services; the UI implements this
// interface over KtWin and KtWinText and installs it at start-up (tests install their own).
// Until one is installed, everything that needs it answers its failure result.

#include <cstdint>

#include "engine/core/math/NiColor.h"

class KtWin;

class KtWinAccess {
public:
    virtual ~KtWinAccess() = default;

    // GetNodeName
    //   The window's node name; null or empty for a window without one.
    virtual const char* GetNodeName(const KtWin* pkWin) const = 0;

    // GetX / GetY
    //   The window's left and top position in whole pixels.
    virtual std::int32_t GetX(const KtWin* pkWin) const = 0;
    virtual std::int32_t GetY(const KtWin* pkWin) const = 0;

    // GetWidth / GetHeight
    //   The window's width and height in pixels.
    virtual std::int32_t GetWidth(const KtWin* pkWin) const = 0;
    virtual std::int32_t GetHeight(const KtWin* pkWin) const = 0;

    // SetPosition
    //   Moves the window to the pixel position (iX, iY) (KtWin::SetPosition).
    virtual void SetPosition(KtWin* pkWin, std::int32_t iX, std::int32_t iY) = 0;

    // SetEnabled
    //   Whether the window takes mouse input (KtWin::SetEnabled).
    virtual void SetEnabled(KtWin* pkWin, bool bEnabled) = 0;

    // SetTextAlign
    //   The alignment flags of a text window (KtWinText::SetAlign): 1 centre, 2 right,
    //   4 middle, 8 bottom.
    virtual void SetTextAlign(KtWin* pkText, std::uint32_t uiFlags) = 0;

    // SetTextColour
    //   The text colour of a text window, components 0 to 1 (KtWinText::SetColorF).
    virtual void SetTextColour(KtWin* pkText, const NiColorRGBA& kColour) = 0;

    // SetText
    //   The text of a text window (KtWinText::SetText); null reads as empty.
    virtual void SetText(KtWin* pkText, const char* pcText) = 0;
};

// SetWinAccess
//   Installs the window access and returns the one it replaces; null uninstalls it. The
//   access is not owned.
KtWinAccess* SetWinAccess(KtWinAccess* pkAccess);

// GetWinAccess
//   The installed window access, or null before the UI installed one.
KtWinAccess* GetWinAccess();
