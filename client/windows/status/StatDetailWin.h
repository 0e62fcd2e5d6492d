#pragma once

// The stat detail panel the character status window shows beside itself: what the player's
// distributed stat points give, ten bonus values under fixed coloured labels in 20 text lines,
// refreshed every shown frame from the player's stat-bonus record, with an OK button that
// hides it.

#include <cstdint>

#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinText.h"
#include "client/ui/KtWinTextPanel.h"
#include "engine/core/object/NiRefPtr.h"

class KtFont;
class NiTexture;

class StatDetailWin : public KtWinTextPanel {
    NiDeclareTypeRecord(StatDetailWin, KtWinTextPanel);

public:
    static constexpr std::uint32_t kLineCount = 20;
    static constexpr std::uint32_t kLineWidth = 256;
    static constexpr std::uint32_t kLineHeight = 16;
    static constexpr std::int32_t kLinePitch = 14;
    static constexpr std::int32_t kLineTop = 2;
    // The room the panel starts with around its margins.
    static constexpr std::uint32_t kStartTextWidth = 128;
    static constexpr std::uint32_t kStartTextHeight = 12;
    // The re-layout: a gap under each line with text, room beside the widest line, the
    // button's shift right of the centre.
    static constexpr std::int32_t kLineGap = 3;
    static constexpr std::uint32_t kExtraWidth = 90;
    static constexpr std::int32_t kButtonShift = 20;
    static constexpr std::uint32_t kOkCommand = 1;
    static constexpr std::uint32_t kOkText = 1331644831;
    static constexpr std::uint32_t kButtonTextureSlot = 4;
    static constexpr std::uint32_t kButtonAlign = 5;
    static constexpr const char* kLayoutFile = "Game\\MessageWin.nif";
    // The status window's skin and margins.
    static constexpr std::uint32_t kSharedTextureSlot = 1;
    static constexpr std::uint32_t kMargin = 7;
    static constexpr std::uint32_t kRecordSize = 10;

    // The stat-bonus record: b0-b3 plain, b4-b7 in tenths of a percent, b8 maximum HP, b9
    // maximum SP.
    struct StatBonusRecord {
        std::uint32_t auiValue[kRecordSize];
    };

    StatDetailWin();
    ~StatDetailWin() override;

    using KtWinTextPanel::Create;

    // Update
    //   ShowValues with the player's current stat-bonus record, every frame while shown.
    void Update(float fTime) override;

    // OnCommand
    //   Command 1 (OK) hides the panel (message 1 posted to itself).
    void OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) override;

    // SetLine
    //   Line below 20: the font of the font slot (when it has one), the colour (alpha 255) and
    //   the text; true. False, nothing changed, for line 20 or more.
    virtual bool SetLine(std::uint32_t uiLine, const char* pcText, std::uint8_t ucRed,
                         std::uint8_t ucGreen, std::uint8_t ucBlue, int iFontSlot);

    // SetLabels
    //   The fixed lines: the title, the blank lines, the value lines' colours and the five
    //   notes under them.
    virtual void SetLabels();

    // SetLineText
    //   The text of a line below 20; nothing for another line.
    virtual void SetLineText(std::uint32_t uiLine, const char* pcText);

    // Create
    //   The text panel on the texture with the margins, the 20 lines (font slot 0, 256 x 16)
    //   at (margin x, margin y + 2 + 14 x i) without mouse input, SetLabels, the size
    //   (2 x margin x + 128, 2 x margin y + 12), then the OK button from "Game\MessageWin.nif"
    //   with its centred label. False when the panel or the layout cannot be made.
    virtual bool Create(NiTexture* pkTexture, std::uint32_t uiMarginX, std::uint32_t uiMarginY);

    // ShowValues
    //   Lines 2-11 take "label : value" of the record, then Relayout.
    void ShowValues(const StatBonusRecord& kRecord);

    // Relayout
    //   Measures every line with line 0's font: width the widest, height the sum of (height +
    //   3) of the lines with text. The OK button goes to (width / 2 - its width / 2 + 20,
    //   height); when a line has text, the panel takes (width + 2 x margin x + 90, height +
    //   button height + 2 x margin y).
    void Relayout();

    // GetLine / GetOkButton
    //   Line uiLine (null past the last) and the OK button (null when not made).
    KtWinText* GetLine(std::uint32_t uiLine) const;
    KtWinBut* GetOkButton() const { return m_spOkButton; }

    // FormatInteger / FormatPercent
    //   "+%d" above 0, else "%d"; the value in tenths (unsigned) as "+%.1f%%" above 0, else
    //   "%.1f%%".
    static void FormatInteger(char* pcOut, std::size_t uiSize, std::int32_t iValue);
    static void FormatPercent(char* pcOut, std::size_t uiSize, std::uint32_t uiTenths);

    // CurrentRecord
    //   The player's stat-bonus record.
    static StatBonusRecord CurrentRecord();

    // CreateStatDetailWin
    //   A registered panel made by Create; null, nothing registered, on failure.
    static StatDetailWin* CreateStatDetailWin(NiTexture* pkTexture, std::uint32_t uiMarginX,
                                              std::uint32_t uiMarginY);

private:
    // CreateOkButton
    //   The OK button from the layout's button nodes with its label in the font; false when the
    //   layout or the button cannot be made.
    bool CreateOkButton(KtFont* pkFont);

    NiRefPtr<KtWinText> m_aspLines[kLineCount];
    NiRefPtr<KtWinBut> m_spOkButton;
    NiRefPtr<KtWinText> m_spOkLabel;
    std::uint32_t m_uiMarginX;
    std::uint32_t m_uiMarginY;
};
