/*
 * Runs modal dialogs without a person: a template is parsed, the dialog and its controls are
 * created as windows, and the call returns only when a result is known. Control passes from
 * WM_INITDIALOG to the installed script, then to the messages still queued, and last to a Cancel
 * command; each later stage is skipped once the dialog has ended. The dialog's model carries the
 * state between them: EndDialog only marks it, and the running call reads the mark and destroys
 * the window. The item functions find a control by its id and work by sending it messages.
 */
#include "platform/win32/WinDialogs.h"

#include <algorithm>

#include "platform/system/CodePage949.h"
#include "platform/win32/DialogTemplate.h"
#include "platform/win32/Win32Testing.h"
#include "platform/win32/WinMessages.h"
#include "platform/win32/WinWindow.h"
#include "platform/win32/detail/Controls.h"
#include "platform/win32/detail/DisplayModes.h"

using namespace win32detail;

namespace {

// How far a template is read at most; reading stops at the end of its last item.
constexpr std::size_t kTemplateLimit = 65536;

// Dialog units to pixels, with the base units of an 8-point face (6 x 13 pixels).
int UnitsToX(int units) {
    // Multiplying first keeps the fraction until the end: 7 units give 42 / 4 = 10 pixels, where
    // dividing first would give 6.
    return units * 6 / 4;
}
int UnitsToY(int units) {
    return units * 13 / 8;
}

// The one installed script, shared by all dialogs and empty until SetDialogScript fills it.
DialogScript& Script() {
    static DialogScript script;
    return script;
}

// A template text as a code page 949 window text (UTF-8 where it has no such form).
std::string WindowText(const std::u16string& text) {
    const std::string utf8 = Utf16ToUtf8(text);
    std::string cp949;
    if (Utf8ToCp949(utf8, cp949)) {
        return cp949;
    }
    return utf8;
}

} // namespace

INT_PTR DialogBoxIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA hDialogTemplate,
                                HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    if (hDialogTemplate == nullptr || lpDialogFunc == nullptr) {
        return -1;
    }
    DialogTemplate dialogTemplate;
    if (!ParseDialogTemplate(reinterpret_cast<const BYTE*>(hDialogTemplate), kTemplateLimit,
                             dialogTemplate)) {
        return -1;
    }
    // The dialog and control classes must be known before the first CreateWindowExA below.
    RegisterPredefinedClasses();

    DWORD exStyle = dialogTemplate.ExStyle;
    if ((dialogTemplate.Style & DS_MODALFRAME) != 0) {
        exStyle |= WS_EX_DLGMODALFRAME;
    }
    // A modal dialog is a top-level window even when its template asks for a child.
    const DWORD style = dialogTemplate.Style & ~WS_CHILD;
    // The template gives the size of the client area, so the frame is added around it: 200 units
    // across are 300 pixels of client width, and the window is wider by its borders.
    RECT rect{0, 0, UnitsToX(dialogTemplate.Cx), UnitsToY(dialogTemplate.Cy)};
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    int x = UnitsToX(dialogTemplate.X);
    int y = UnitsToY(dialogTemplate.Y);
    // Centring uses the full window size and ignores the template's position; otherwise the
    // position counts from the parent's client area, or from the screen when there is no parent.
    if ((dialogTemplate.Style & DS_CENTER) != 0) {
        int screenWidth = 0;
        int screenHeight = 0;
        ScreenSize(screenWidth, screenHeight);
        x = (screenWidth - width) / 2;
        y = (screenHeight - height) / 2;
    } else if (hWndParent != nullptr) {
        POINT origin{0, 0};
        ClientToScreen(hWndParent, &origin);
        x += origin.x;
        y += origin.y;
    }
    const std::string title = WindowText(dialogTemplate.Title);
    const HWND dialog = CreateWindowExA(exStyle, kDialogClassName, title.c_str(), style, x, y,
                                        width, height, hWndParent, nullptr, hInstance, nullptr);
    DialogModel* model = ModelOf<DialogModel>(dialog);
    if (model == nullptr) {
        DestroyWindow(dialog);
        return -1;
    }
    // Set before any control is created or WM_INITDIALOG is sent. EndDialog refuses a dialog that
    // is not running, so without the flag the procedure could not close the dialog while
    // initialising.
    model->Proc = lpDialogFunc;
    model->Running = true;

    HWND firstTabStop = nullptr;
    for (const DialogItemTemplate& item : dialogTemplate.Items) {
        std::string className = DialogTemplateClassName(item.ClassName);
        const std::string itemTitle =
            item.Title.IsOrdinal ? std::string() : WindowText(item.Title.Text);
        const DWORD itemStyle = item.Style | WS_CHILD;
        const HWND control = CreateWindowExA(
            item.ExStyle, className.c_str(), itemTitle.c_str(), itemStyle, UnitsToX(item.X),
            UnitsToY(item.Y), UnitsToX(item.Cx), UnitsToY(item.Cy), dialog,
            reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(item.Id)), hInstance,
            item.CreationData.empty() ? nullptr : const_cast<BYTE*>(item.CreationData.data()));
        // One control that cannot be made, for instance of an unregistered class, fails the whole
        // dialog unless the template has DS_NOFAILCREATE; then it is left out and the others are
        // still built.
        if (control == nullptr) {
            if ((dialogTemplate.Style & DS_NOFAILCREATE) != 0) {
                continue;
            }
            DestroyWindow(dialog);
            return -1;
        }
        // The first tab stop in template order is passed to WM_INITDIALOG as the control to get
        // the focus; it stays null when no item has the style.
        if (firstTabStop == nullptr && (itemStyle & WS_TABSTOP) != 0) {
            firstTabStop = control;
        }
    }

    SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTabStop), dwInitParam);
    // The model is looked up afresh each time, because a handler or the script may destroy the
    // window; a dialog that is gone counts as ended.
    const auto ended = [dialog]() {
        const DialogModel* current = ModelOf<DialogModel>(dialog);
        return current == nullptr || current->Ended;
    };
    if (!ended()) {
        // A copy is run, so a script that installs another one does not replace the function being
        // executed.
        const DialogScript script = Script();
        if (script) {
            script(dialog);
        }
    }
    // The modal loop: what was posted meanwhile is delivered while the dialog runs.
    MSG msg{};
    // An empty queue ends the loop instead of waiting, since the Cancel below settles a dialog
    // still open.
    while (!ended() && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE) {
        // The quit request belongs to the program's outer loop as well, so it is posted again
        // before this loop stops; the dialog is then cancelled if still open.
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    if (!ended()) {
        // Nobody is there to answer: the dialog is cancelled.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(IDCANCEL), BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
    }
    // IDCANCEL stands when the procedure ignored the Cancel command or the window has gone, as no
    // EndDialog value can be read then.
    INT_PTR result = IDCANCEL;
    if (const DialogModel* done = ModelOf<DialogModel>(dialog); done != nullptr && done->Ended) {
        result = done->Result;
    }
    // The result is already taken; from here on EndDialog answers FALSE, even when called while
    // the window is being destroyed.
    if (DialogModel* done = ModelOf<DialogModel>(dialog)) {
        done->Running = false;
    }
    DestroyWindow(dialog);
    return result;
}

// Closes nothing itself, so the procedure can go on using its window after the call. A second call
// before the dialog is torn down replaces the result of the first.
BOOL EndDialog(HWND hDlg, INT_PTR nResult) {
    DialogModel* dialog = ModelOf<DialogModel>(hDlg);
    if (dialog == nullptr || !dialog->Running) {
        return FALSE;
    }
    dialog->Ended = true;
    dialog->Result = nResult;
    return TRUE;
}

// Searches direct children only; where several share an id, the first in the child list is found.
HWND GetDlgItem(HWND hDlg, int nIDDlgItem) {
    const WindowRecord* dialog = FindWindowRecord(hDlg);
    if (dialog == nullptr) {
        return nullptr;
    }
    for (const HWND child : dialog->Children) {
        const WindowRecord* control = FindWindowRecord(child);
        if (control != nullptr && control->Id == static_cast<LONG_PTR>(nIDDlgItem)) {
            return child;
        }
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hWnd) {
    const WindowRecord* window = FindWindowRecord(hWnd);
    return window != nullptr ? static_cast<int>(window->Id) : 0;
}

LRESULT SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
    const HWND control = GetDlgItem(hDlg, nIDDlgItem);
    return control != nullptr ? SendMessageA(control, Msg, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
    const HWND button = GetDlgItem(hDlg, nIDButton);
    if (button == nullptr) {
        return FALSE;
    }
    SendMessageA(button, BM_SETCHECK, uCheck, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND hDlg, int nIDButton) {
    const HWND button = GetDlgItem(hDlg, nIDButton);
    return button != nullptr ? static_cast<UINT>(SendMessageA(button, BM_GETCHECK, 0, 0)) : 0;
}

BOOL SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString) {
    const HWND control = GetDlgItem(hDlg, nIDDlgItem);
    return control != nullptr ? SetWindowTextA(control, lpString) : FALSE;
}

UINT GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax) {
    const HWND control = GetDlgItem(hDlg, nIDDlgItem);
    if (control == nullptr) {
        // Leaves the caller an empty string, not old buffer contents, when the control does not
        // exist.
        if (lpString != nullptr && cchMax > 0) {
            lpString[0] = '\0';
        }
        return 0;
    }
    return static_cast<UINT>(GetWindowTextA(control, lpString, cchMax));
}

DialogScript SetDialogScript(DialogScript script) {
    DialogScript previous = std::move(Script());
    Script() = std::move(script);
    return previous;
}

BOOL ClickDialogButton(HWND dialog, int id) {
    const HWND button = GetDlgItem(dialog, id);
    // A control of another class with this id is refused, as it has no button model to act on
    // BM_CLICK.
    if (button == nullptr || ModelOf<ButtonModel>(button) == nullptr) {
        return FALSE;
    }
    SendMessageA(button, BM_CLICK, 0, 0);
    return TRUE;
}

BOOL ChooseDialogComboItem(HWND dialog, int id, int index) {
    const HWND combo = GetDlgItem(dialog, id);
    if (combo == nullptr || ModelOf<ComboBoxModel>(combo) == nullptr) {
        return FALSE;
    }
    // With 3 items, 0 to 2 are accepted. Checking first matters because CB_SETCURSEL with -1 would
    // clear the selection.
    if (index < 0 || index >= SendMessageA(combo, CB_GETCOUNT, 0, 0)) {
        return FALSE;
    }
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // CB_SETCURSEL does not notify the parent, so the dialog is told here. The low word is the id
    // and the high word the code: id 1001 gives 0x000103E9.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
    return TRUE;
}
