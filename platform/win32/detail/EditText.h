#pragma once

// The text of an edit control: code page 949 bytes with an anchor and a caret (the selection
// lies between them), the byte limit, the typed lead byte that waits for its trail byte and the
// one-step undo. Positions are byte offsets on character boundaries: a double-byte character,
// and in a multi-line box the CR LF line break, is one step. The text never passes the limit
// and never ends in a lone lead byte.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/WinEdit.h"
#include "platform/win32/WinTypes.h"

namespace win32detail {

class EditText {
public:
    // The caret moves of the navigation keys.
    enum class Move { Left, Right, Home, End, Up, Down };

    // SetStyle
    //   Takes the window's ES_ styles (multi-line steps and lines, digits only).
    void SetStyle(DWORD style) { m_style = style; }

    // Text / Caret / SelectionStart / SelectionEnd / Limit
    //   The bytes; the caret; the selection's ends (start <= end); the limit in bytes.
    const std::string& Text() const { return m_text; }
    std::size_t Caret() const { return m_caret; }
    std::size_t SelectionStart() const { return m_anchor < m_caret ? m_anchor : m_caret; }
    std::size_t SelectionEnd() const { return m_anchor < m_caret ? m_caret : m_anchor; }
    DWORD Limit() const { return m_limit; }

    // SetText
    //   Replaces the text (null: empty) with as much of it as fits the limit in whole
    //   characters; caret and anchor at 0, undo forgotten.
    void SetText(const char* text);

    // SetLimit
    //   The new limit (0: the largest); a longer text is cut to it, and an undo text that no
    //   longer fits is forgotten.
    void SetLimit(DWORD limit);

    // Select
    //   EM_SETSEL: anchor start and caret end, clamped and moved back to a character start;
    //   end < 0 is the text's end, start < 0 leaves the caret and removes the selection.
    void Select(long start, long end);

    // SelectAll
    //   Anchor at 0, caret at the end.
    void SelectAll();

    // MoveCaret
    //   The key's move (Ctrl: by words, or to the text's ends for Home and End; Up and Down only
    //   in a multi-line box); extend keeps the anchor. Without extend a selection collapses
    //   to its side for Left and Right.
    void MoveCaret(Move move, bool extend, bool byWord);

    // TypeByte
    //   One byte of a WM_CHAR: a printable character (digits only for ES_NUMBER) replaces the
    //   selection when the result fits the limit; a lead byte waits for the next byte, and
    //   with a trail byte the pair goes in whole or not at all (otherwise the lead is dropped
    //   and the byte taken alone). CR and LF insert CR LF and Tab a tab in a multi-line box;
    //   other control bytes, 0x80 and 0xFF do nothing. True when the text changed.
    bool TypeByte(BYTE value);

    // ForgetPendingLead
    //   Drops a lead byte still waiting for its trail byte.
    void ForgetPendingLead() { m_lead = -1; }

    // Backspace / DeleteForward
    //   Removes the selection, else the character before (after) the caret; true when the text
    //   changed.
    bool Backspace();
    bool DeleteForward();

    // SelectedText
    //   The bytes of the selection.
    std::string SelectedText() const;

    // DeleteSelection
    //   Removes the selection as one change (cut); true when there was one.
    bool DeleteSelection();

    // Paste
    //   The text in place of the selection: single-line takes it up to its first CR or LF,
    //   ES_NUMBER only when it is all digits, a trailing lone lead byte is dropped and what
    //   does not fit the limit is cut on a character boundary. False (nothing changed) when
    //   nothing of it goes in.
    bool Paste(std::string_view text);

    // Undo / CanUndo
    //   Swaps text and selection with those before the last change; false when there is none.
    bool Undo();
    bool CanUndo() const { return m_canUndo; }

private:
    enum class Run { None, Typing, Deleting };

    struct State {
        std::string Text;
        std::size_t Anchor = 0;
        std::size_t Caret = 0;
    };

    bool MultiLine() const;
    std::size_t Step(std::size_t at) const;
    std::size_t Next(std::size_t at) const;
    std::size_t Prev(std::size_t at) const;
    std::size_t Snap(std::size_t at) const;
    std::vector<std::size_t> StartsBefore(std::size_t at) const;
    bool IsSpaceAt(std::size_t at) const;
    bool IsBreakAt(std::size_t at) const;
    void LineOf(std::size_t at, std::size_t& start, std::size_t& end) const;
    std::size_t WordLeft(std::size_t at) const;
    std::size_t WordRight(std::size_t at) const;
    std::size_t VerticalTarget(bool up) const;
    std::string Fit(std::string_view text, std::size_t room) const;
    bool Insert(std::string_view piece);
    void Replace(std::size_t start, std::size_t end, std::string_view piece, Run run);

    std::string m_text;
    std::size_t m_anchor = 0;
    std::size_t m_caret = 0;
    DWORD m_limit = kEditDefaultLimit;
    DWORD m_style = 0;
    int m_lead = -1;
    Run m_run = Run::None;
    State m_undo;
    bool m_canUndo = false;
};

} // namespace win32detail
