#pragma once

// What tests use to drive the window layer without a person: the dialog script that answers a
// modal dialog through its controls, the reset between tests, the display-mode list, the key
// state and the input method's compositions and committed text.

#include <functional>
#include <vector>

#include "platform/win32/WinTypes.h"

// Called once the dialog is initialised (after WM_INITDIALOG), with the dialog window; it
// selects items and presses buttons (ChooseDialogComboItem, ClickDialogButton, or its own
// WM_COMMAND). A dialog the script leaves open is answered as Cancel.
using DialogScript = std::function<void(HWND dialog)>;

// SetDialogScript
//   Installs the script for the dialogs that follow and answers the one it replaces; an empty
//   script makes every dialog answer Cancel.
DialogScript SetDialogScript(DialogScript script);

// ClickDialogButton
//   BM_CLICK on the dialog's button: an automatic check box or radio button changes state,
//   then the dialog gets WM_COMMAND (id, BN_CLICKED); FALSE when the button does not exist.
BOOL ClickDialogButton(HWND dialog, int id);

// ChooseDialogComboItem
//   Selects item index of the dialog's combo box (CB_SETCURSEL) and sends the dialog
//   WM_COMMAND (id, CBN_SELCHANGE), as a user's choice does; FALSE (nothing changed) when the
//   box does not exist or the index is not an item.
BOOL ChooseDialogComboItem(HWND dialog, int id, int index);

// One display mode of the test list.
struct DisplayModeSpec {
    DWORD Width;
    DWORD Height;
    DWORD BitsPerPixel;
    DWORD Frequency;
};

// SetDisplayModesForTesting
//   Replaces the mode list and the desktop mode (which also becomes the mode in use); an empty
//   list keeps the desktop as the only mode.
void SetDisplayModesForTesting(const DisplayModeSpec& desktop,
                               const std::vector<DisplayModeSpec>& modes);

// SetKeyStateForTesting
//   Sets a key down or up as an SDL key event would (a press flips its toggle), without
//   queueing a message; codes outside 0 to 255 are ignored.
void SetKeyStateForTesting(int vKey, bool down);

// InjectImeComposition
//   Feeds the layer an SDL text-editing event with the UTF-8 composition text (null or empty:
//   the composition emptied), as the desktop's input method sends while composing; text beyond
//   the event's buffer is cut at a character boundary. True when it posted a message.
bool InjectImeComposition(const char* utf8);

// InjectImeCommit
//   Feeds the layer an SDL text-input event with the committed UTF-8 text (cut like
//   InjectImeComposition's). True when it posted or queued something.
bool InjectImeCommit(const char* utf8);

// LoseDisplayForTesting
//   The display goes, as when the X server closes under the program: the next message pump
//   (PeekMessageA) ends the process there as Xlib's handler for a broken connection does, with
//   "X connection to DISPLAY broken (explicit kill or server shutdown)." on stderr and exit
//   status 1; the exit handlers and static destructors run with the application alive. For
//   death tests.
void LoseDisplayForTesting();

// ResetWin32ForTesting
//   Destroys every window without messages, empties the queue and the quit request, forgets
//   the registered classes, the common controls, the focus, capture and key state, the cursor
//   and the command line, the input method's composition, puts back the built-in display modes,
//   removes the dialog script, gives a lost display back, and reads ZORVIK_FRAMES again for the
//   frame count that closes the main window.
void ResetWin32ForTesting();
