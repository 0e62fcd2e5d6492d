#pragma once

// The system edit control: the window class "Edit" (GetClassInfoA gives its stock procedure, so
// a program can register a class of its own that calls it) with its styles and messages. The
// control keeps a code page 949 text with a caret and a selection; nothing of it is drawn. A
// double-byte character (lead byte 0x81 to 0xFE, then its trail byte) is one caret step and is
// never split; so is the CR LF line break of a multi-line box. The text never passes the limit
// (in bytes) and never ends in a lone lead byte.
//
// Keys, as the stock procedure takes them (Shift and Ctrl are read from the key state):
//   WM_KEYDOWN    Left, Right (Ctrl: by words), Home, End (multi-line: of the line; Ctrl: of
//                 the text), Up and Down (multi-line only), each extending the selection with
//                 Shift; Delete removes the selection or the character after the caret.
//   WM_CHAR       A character replaces the selection at the caret; a lead byte waits for its
//                 trail byte, and the pair goes in whole or (past the limit) not at all.
//                 Backspace (0x08) removes the selection or the character before the caret.
//                 Ctrl+A (0x01) selects everything; Ctrl+C (0x03), Ctrl+X (0x18), Ctrl+V
//                 (0x16) and Ctrl+Z (0x1A) send WM_COPY, WM_CUT, WM_PASTE and WM_UNDO to the
//                 control itself. Enter (0x0D, 0x0A) inserts CR LF in a multi-line box, Tab
//                 (0x09) a tab there; other control characters are not inserted. (ES_WANTRETURN
//                 keeps Enter from a dialog's default button; no dialog here takes keys from a
//                 control, so every multi-line box takes Enter.)
//   WM_SYSKEYDOWN Alt+Backspace sends WM_UNDO.
//   WM_KEYUP      nothing.
//   WM_SETCURSOR  the default procedure: the class cursor (the I-beam for "Edit").
// Messages:
//   WM_SETTEXT / WM_GETTEXT / WM_GETTEXTLENGTH  the text; a text set is cut at the limit on a
//                 character boundary, the caret goes to its start and undo is forgotten.
//   WM_SETFONT / WM_GETFONT  the font handle (kept, never used for drawing).
//   WM_CUT / WM_COPY  the selection to the clipboard's text (nothing for ES_PASSWORD, nor for
//                 a selection longer than the clipboard's text may be, kClipboardTextLimit).
//   WM_PASTE      the clipboard's text in place of the selection: a single-line box takes it
//                 up to its first line break, an ES_NUMBER box only when it is all digits, and
//                 what passes the limit is cut on a character boundary.
//   WM_UNDO / EM_UNDO  swaps the text with the one before the last change (typing one
//                 character after another is one change); a second undo redoes.

#include "platform/win32/WinTypes.h"

// The class name of the system edit control.
constexpr const char* WC_EDITA = "Edit";

// Edit styles.
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_WANTRETURN = 0x1000;
constexpr DWORD ES_NUMBER = 0x2000;

// Edit messages.
//   EM_GETSEL      the selection start and end (start <= end) into the DWORDs wParam and
//                  lParam point at (when not null); answers start | end << 16, or -1 when
//                  either passes 0xFFFF.
//   EM_SETSEL      selects from wParam (the anchor) to lParam (the caret), each clamped to the
//                  text and moved back to the start of the character it falls in; an end of -1
//                  is the text's end, a start of -1 removes the selection at the caret.
//   EM_CANUNDO     TRUE when there is a change to undo.
//   EM_UNDO        as WM_UNDO; TRUE when something was undone.
//   EM_LIMITTEXT   the limit in bytes (0: the largest, 0x7FFFFFFE); a text longer than a new
//                  limit is cut to it on a character boundary. The limit starts at 30000.
//   EM_GETLIMITTEXT  the limit.
constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_LIMITTEXT = 0x00C5;
constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
constexpr UINT EM_CANUNDO = 0x00C6;
constexpr UINT EM_UNDO = 0x00C7;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;

// The limit a new edit control starts with, and the largest.
constexpr DWORD kEditDefaultLimit = 30000;
constexpr DWORD kEditLargestLimit = 0x7FFFFFFE;
