#pragma once

// The shared multi-line tooltip text window: a text panel with a nine-piece background that
// text windows name as their tooltip window. One instance is shared by the program: the screen
// that starts play (or the hair-shop screen, whichever runs first) makes it and records it
// through SetMultiLineTextWin (client/ui KtSharedToolTip), and the screen that made it destroys
// it again when it is left.

#include <cstdint>

#include "client/ui/KtWinText.h"
#include "client/ui/KtWinTextPanel.h"
#include "engine/core/object/NiRefPtr.h"

class NiTexture;

class MultiLineTextWin : public KtWinTextPanel {
    NiDeclareTypeRecord(MultiLineTextWin, KtWinTextPanel);

public:
    // The shared texture slot and the corner size the shared instance is made with.
    static constexpr std::uint32_t kSharedTextureSlot = 1;
    static constexpr std::uint32_t kSharedCorner = 7;
    // The room the panel starts with around its border: 128 x 12 pixels.
    static constexpr std::uint32_t kStartTextWidth = 128;
    static constexpr std::uint32_t kStartTextHeight = 12;
    // The rows: 20 text windows of 256 x 16 in font slot 0 on a 14-pixel pitch, the first
    // 2 pixels below the top border.
    static constexpr std::uint32_t kLineCount = 20;
    static constexpr std::uint32_t kLineWidth = 256;
    static constexpr std::uint32_t kLineHeight = 16;
    static constexpr std::int32_t kLinePitch = 14;
    static constexpr std::int32_t kLineTop = 2;

    // ~MultiLineTextWin
    //   Forgets the shared instance when it is this window.
    ~MultiLineTextWin() override;

    // The panel's creations stay reachable beside the one here.
    using KtWinTextPanel::Create;

    // Create
    //   The text panel at (0, 0) with the background texture and corner size (false when the
    //   texture is missing or not larger than twice the corners), the 20 rows (mouse input
    //   off), then the panel size (2 x corner width + 128, 2 x corner height + 12).
    bool Create(NiTexture* pkTexture, std::uint32_t uiCornerWidth, std::uint32_t uiCornerHeight);

    // SetLine
    //   False, nothing changed, for row 20 or more; otherwise the row takes the font slot's
    //   font (when the slot has one), the colour (alpha 255) and the text; true.
    bool SetLine(std::uint32_t uiLine, const char* pcText, std::uint8_t ucRed, std::uint8_t ucGreen,
                 std::uint8_t ucBlue, int iFontSlot);

    // ClearLines
    //   Empties all 20 rows.
    void ClearLines();

    // GetLine
    //   Row uiLine, or null past the last row (or when it could not be made).
    KtWinText* GetLine(std::uint32_t uiLine) const;

    // CreateMultiLineTextWin
    //   A registered window made by Create, not shown; null, nothing registered, on failure.
    static MultiLineTextWin* CreateMultiLineTextWin(NiTexture* pkTexture,
                                                    std::uint32_t uiCornerWidth,
                                                    std::uint32_t uiCornerHeight);

    // CreateSharedInstance
    //   When no shared window is recorded: makes one with shared texture 1 and corners of 7,
    //   records it, puts it in the shown list, then hides it and turns its mouse input off.
    //   The new window; null when one was recorded already (the caller did not make it) or it
    //   cannot be made.
    static MultiLineTextWin* CreateSharedInstance();

    // DestroySharedInstance
    //   Destroys a window made by CreateSharedInstance and forgets the shared record when it
    //   is that window; nothing for null.
    static void DestroySharedInstance(MultiLineTextWin* pkWin);

private:
    NiRefPtr<KtWinText> m_aspLines[kLineCount];
};
