#pragma once

// The fitted text label: a text window for texts that may be longer than their room (names
// in lists, item and guild names, titles). It keeps the full text and shows a shortened form
// ending in "..." when the text does not fit its width (less a margin) or a fixed byte count;
// a shortened label is enabled and shows the full text in its tooltip window, a label whose
// text fits is disabled. Colour groups stay coloured while shortening. A press (anywhere)
// followed by a release over the label raises the left-released event on its event interface.
// With neither a byte limit nor fitting to width it passes its text through unchanged.

#include <cstdint>
#include <string>

#include "client/ui/KtWinText.h"

class KtWinMarkupText : public KtWinText {
public:
    using KtWinText::Create;

    // KtWinMarkupText
    //   A text window with no byte limit, no fitting, not pressed, no tooltip source, an empty
    //   full text and margin 0.
    KtWinMarkupText();
    ~KtWinMarkupText() override;

    // SetText
    //   Nothing for null. Keeps the text as the full text; with a text node, shows it
    //   unchanged when neither a byte limit nor fitting is set, else shows FitText's shortened
    //   form when it cut, or the full text (after an empty one) when it fits.
    void SetText(const char* pcText) override;

    // GetText
    //   The full text, never the shortened one; null when it is empty.
    const char* GetText() const override;

    // ProcessMouse
    //   When the label can take input: rbHit = whether the pointer is over it; a left press
    //   anywhere marks it pressed; a left release over it after a press raises the
    //   left-released event (code 3) when it has a parent window; over it, enabled and a hover
    //   target, it becomes the frame's hovered window when none was chosen. Nothing is
    //   consumed and no message is posted.
    void ProcessMouse(bool& rbHit) override;

    // FitText
    //   Whether pcText must be shortened, writing the shortened form into pcBuffer
    //   (kEllipsisBufferSize bytes) when it must. The room is the byte limit when set, else
    //   the bytes that fit the width less the margin (of the text without its colour groups'
    //   markup, or of the text followed by pcSuffix when it has none), plus uiExtra. When the
    //   room is below 1 or holds the whole text: the tooltip window is cleared, the label
    //   disabled, false. Otherwise the text is shortened to the room (MarkupEllipsize for a
    //   text with colour groups, EllipsizeText otherwise), the tooltip source (when set)
    //   becomes the tooltip window with the full text, the label is enabled, true.
    bool FitText(const char* pcText, const char* pcSuffix, std::uint32_t uiExtra, char* pcBuffer);

    // Create
    //   KtWinText's Create (a text node when there is a font), then stores the byte limit,
    //   fitting to width, the tooltip source and the margin; fitting enables the window.
    //   False when KtWin's Create fails.
    bool Create(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth, std::uint32_t uiHeight,
                KtFont* pkFont, KtWin* pkParent, const char* pcName, std::int32_t iId,
                std::uint32_t uiByteLimit, bool bFitToWidth, KtWin* pkToolTipSource,
                std::uint32_t uiMargin);

    // CreateMarkupText
    //   The factory: a registered label made by Create with the same arguments (KtCreateWin);
    //   null, nothing registered, when Create fails.
    static KtWinMarkupText* CreateMarkupText(std::int32_t iX, std::int32_t iY,
                                             std::uint32_t uiWidth, std::uint32_t uiHeight,
                                             KtFont* pkFont, KtWin* pkParent, const char* pcName,
                                             std::int32_t iId, std::uint32_t uiByteLimit,
                                             bool bFitToWidth, KtWin* pkToolTipSource,
                                             std::uint32_t uiMargin);

    std::uint32_t GetByteLimit() const { return m_uiByteLimit; }
    bool IsFitToWidth() const { return m_ucFitToWidth != 0; }
    bool IsPressed() const { return m_ucPressed != 0; }
    KtWin* GetToolTipSource() const { return m_pkToolTipSource; }
    std::uint32_t GetMargin() const { return m_uiMargin; }

private:
    // RoomOf
    //   The bytes of pcText that fit the width less the margin, and its length as measured
    //   (the text without markup when it has colour groups). 0 room without a font.
    std::uint32_t RoomOf(const char* pcText, const char* pcSuffix, bool bMarkup,
                         std::uint32_t& ruiTotal);

    std::uint32_t m_uiByteLimit;
    std::uint8_t m_ucFitToWidth;
    std::uint8_t m_ucPressed;
    KtWin* m_pkToolTipSource;
    std::string m_kFullText;
    std::uint32_t m_uiMargin;
};
