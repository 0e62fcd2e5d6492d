#pragma once

// The text input box of every dialog (chat lines, names, account and password fields,
// numbers): a window owning a hidden edit control that takes the keyboard, the input method
// and the clipboard, a mirror text window that draws the control's text (stars for
// passwords), and a 2-pixel caret quad the box blinks and places itself. One input box at a
// time holds the focus (GetFocusedInputBox); the edit keys the control reports (Enter, Tab,
// Escape) go on to the box's parent window as message 4.

#include <cstdint>

#include "client/ui/KtWin.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/object/NiRefPtr.h"
#include "platform/win32/WinTypes.h"

class KtEditCtrl;
class KtFont;
class KtWinEditText;
class NiScreenElements;

class KtWinInput : public KtWin {
public:
    using KtWin::Create;

    // The edit styles the callers pass (WS_CHILD | WS_VISIBLE plus a variant).
    static constexpr DWORD kStylePlain = 0x50000000;
    static constexpr DWORD kStylePassword = 0x50000020;
    static constexpr DWORD kStyleMultiLine = 0x50001004;

    // The command of the click-to-focus button.
    static constexpr std::int32_t kFocusCommand = 0;

    // KtWinInput
    //   An editable box without font, edit control, mirror text or caret; caret phase and last
    //   blink 0. The first box made reads the system's caret blink time.
    KtWinInput();

    // ~KtWinInput
    //   Stops being the focused input box; releases the font, the edit control, the mirror
    //   text and the caret.
    ~KtWinInput() override;

    KtWinInput(const KtWinInput&) = delete;
    KtWinInput& operator=(const KtWinInput&) = delete;

    // SetWidth / SetHeight
    //   Store the size and pass it to the mirror text window.
    void SetWidth(std::uint32_t uiWidth) override;
    void SetHeight(std::uint32_t uiHeight) override;

    // Update
    //   Blinks and places the caret (hidden while the box does not have the focus).
    void Update(float fTime) override;

    // OnHide
    //   KillFocus(true), then KtWin's OnHide.
    void OnHide() override;

    // OnEditKey
    //   Posts message 4 (key, this box) to the parent window, if any, then KillFocus(true).
    void OnEditKey(KtWinMsgParam uiKey, KtWinMsgParam uiSource) override;

    // OnCommand
    //   Command 0 (the click-to-focus button) on an editable box with click to focus:
    //   SetFocus. Other commands change nothing.
    void OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) override;

    // ---- Virtual operations added, in slot order ----

    // GetText
    //   The edit control's current text; null without a control.
    virtual const char* GetText();

    // GetCommittedText
    //   The text as it stood at the last Enter, Tab or Escape; null without a control.
    virtual const char* GetCommittedText();

    // SetText
    //   The edit control's text (the mirror follows); nothing without a control.
    virtual void SetText(const char* pcText);

    // SetTextCaretEnd
    //   SetText, then a key-down of VK_END to the edit window so the caret goes to the end.
    virtual void SetTextCaretEnd(const char* pcText);

    // ClearText
    //   Empties the edit control's text and committed text.
    virtual void ClearText();

    // SetTextColor
    //   The mirror text's colour and alpha.
    virtual void SetTextColor(const NiColorRGBA& kColor);

    // SetCaretColor
    //   The caret material's emissive colour (a revision counted).
    virtual void SetCaretColor(const NiColor& kColor);

    // SetFocus
    //   On an editable box: becomes the focused input box, the edit window takes the Win32
    //   focus, the caret is shown at the next Update, the mirror text is shown.
    virtual void SetFocus();

    // KillFocus
    //   On the focused input box: no box is focused any more, the mirror text is shown or
    //   hidden (bShowText), the Win32 focus goes back to the main window. Otherwise nothing.
    virtual void KillFocus(bool bShowText);

    // HasFocus
    //   This is the focused input box and a window of the process has the Win32 focus.
    virtual bool HasFocus() const;

    // Create
    //   Takes the font slot's font (false without one), KtWin's Create, the edit control
    //   (the main window its parent; for the multi-line style at the box's rectangle with the
    //   font), the mirror text (a masked one for the password style; wrapping without keeping
    //   the end in view for the multi-line style), the click-to-focus button when asked, and
    //   the caret. False when a step fails.
    virtual bool Create(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                        std::uint32_t uiHeight, KtWin* pkParent, DWORD dwStyle,
                        std::uint32_t uiMaxLength, std::uint32_t uiKeyFlags, bool bClearAfterCommit,
                        std::uint32_t uiFontSlot, bool bClickToFocus);

    // ---- Non-virtual operations ----

    // SetEditable
    //   Whether the box can take the focus; false also drops the focus (KillFocus(true)).
    void SetEditable(bool bEditable);

    // IsEditable
    //   Whether the box can take the focus.
    bool IsEditable() const { return m_bEditable; }

    // RestoreFocus
    //   On the editable, focused input box whose edit window lost the Win32 focus: gives it
    //   the focus again.
    void RestoreFocus();

    // GetImeMode
    //   1 when the edit window's input conversion mode is native, 2 otherwise; 0 without an
    //   edit window or input context.
    std::uint32_t GetImeMode() const;

    // SetImeNativeMode
    //   The edit window's conversion mode becomes native for uiMode 1, alphanumeric
    //   otherwise; the sentence mode is kept. Nothing without an edit window or context.
    void SetImeNativeMode(std::uint32_t uiMode);

    // SelectAll
    //   Selects the whole text of the edit window (EM_SETSEL 0, -1).
    void SelectAll();

    // GetEditCtrl / GetMirrorText / GetCaret / GetStyle / GetFont
    //   The parts of the box (null before Create) and its edit style.
    KtEditCtrl* GetEditCtrl() const;
    KtWinEditText* GetMirrorText() const;
    NiScreenElements* GetCaret() const;
    DWORD GetStyle() const { return m_dwStyle; }
    KtFont* GetFont() const;

    // IsClickToFocus
    //   Whether a click on the box gives it the focus.
    bool IsClickToFocus() const { return m_bClickToFocus; }

    // CreateInputWin
    //   The factory: a registered box made by Create; null, nothing registered, on failure.
    static KtWinInput* CreateInputWin(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                                      std::uint32_t uiHeight, KtWin* pkParent, DWORD dwStyle,
                                      std::uint32_t uiMaxLength, std::uint32_t uiKeyFlags,
                                      bool bClearAfterCommit, std::uint32_t uiFontSlot,
                                      bool bClickToFocus);

    // IsPasswordStyle / IsMultiLineStyle
    //   Whether an edit style asks for a password box (ES_PASSWORD: stars, the caret over
    //   them) or a multi-line one (ES_MULTILINE: the edit window at the box's rectangle, the
    //   mirror text wrapping); any other style makes a plain box.
    static bool IsPasswordStyle(DWORD dwStyle);
    static bool IsMultiLineStyle(DWORD dwStyle);

    // GetCaretBlinkMs
    //   The caret blink time read when the first box was made; 0 before.
    static std::uint32_t GetCaretBlinkMs();

private:
    // PlaceCaret
    //   Moves the caret behind the character at the edit control's caret index.
    void PlaceCaret();

    bool m_bEditable;
    DWORD m_dwStyle;
    NiRefPtr<KtFont> m_spFont;
    NiRefPtr<KtEditCtrl> m_spEditCtrl;
    NiRefPtr<KtWinEditText> m_spMirrorText;
    NiRefPtr<NiScreenElements> m_spCaret;
    bool m_bClickToFocus;
    std::uint32_t m_uiCaretPhase;
    std::uint32_t m_uiLastBlink;
};

using KtWinInputPtr = NiRefPtr<KtWinInput>;
