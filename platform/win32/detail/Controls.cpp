/*
 * Registers the predefined window classes and runs the behaviour of buttons, combo boxes, statics
 * and dialog windows. A control's state is a model object owned by its window record: the class
 * procedure attaches it on WM_NCCREATE and looks it up again by handle for every later message.
 * Messages that find no model, or that a control does not handle itself, go to DefWindowProcA.
 * Controls report upwards and dialogs close through WM_COMMAND, sent synchronously, so a handler
 * can run, and change windows, before the sending procedure returns.
 */
#include "platform/win32/detail/Controls.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/win32/CommCtrl.h"
#include "platform/win32/WinDialogs.h"
#include "platform/win32/WinEdit.h"
#include "platform/win32/WinMessages.h"
#include "platform/win32/WinResources.h"
#include "platform/win32/WinWindow.h"
#include "platform/win32/detail/EditControl.h"

namespace win32detail {

namespace {

// Gives the window a model of the wanted type. One that already has that type is kept with its
// state, while a missing or different one is replaced, which invalidates pointers to the old
// model. Returns null only for an unknown window.
template <typename Model>
Model* Attach(HWND hWnd) {
    WindowRecord* window = FindWindowRecord(hWnd);
    if (window == nullptr) {
        return nullptr;
    }
    if (dynamic_cast<Model*>(window->Model.get()) == nullptr) {
        window->Model = std::make_unique<Model>();
    }
    return static_cast<Model*>(window->Model.get());
}

void RegisterPredefined(const char* name, WNDPROC proc, UINT style, bool predefined,
                        LPCSTR cursor = IDC_ARROW) {
    WNDCLASSA info{};
    info.style = style;
    info.lpfnWndProc = proc;
    info.hCursor = LoadCursorA(nullptr, cursor);
    info.lpszClassName = name;
    RegisterClassA(&info);
    // WNDCLASSA has no field for the predefined mark, so it is set on the class record once
    // registration has created it.
    if (ClassRecord* record = FindClassRecord(name)) {
        record->Predefined = predefined;
    }
}

// Compares without regard to ASCII case, so "ap" is a prefix of "Apple". A text shorter than the
// prefix never matches.
bool IsAsciiPrefix(const std::string& text, const char* prefix) {
    const std::size_t length = std::strlen(prefix);
    if (text.size() < length) {
        return false;
    }
    return LowerAscii(text.substr(0, length).c_str()) == LowerAscii(prefix);
}

// The capacity includes the closing zero: a text of 5 bytes with capacity 4 copies 3 bytes, adds
// the zero and returns 3. With no buffer or capacity 0 nothing is written.
LRESULT CopyText(const std::string& text, WPARAM capacity, LPARAM buffer) {
    char* out = reinterpret_cast<char*>(buffer);
    if (out == nullptr || capacity == 0) {
        return 0;
    }
    const std::size_t count = std::min<std::size_t>(text.size(), capacity - 1);
    std::memcpy(out, text.data(), count);
    out[count] = '\0';
    return static_cast<LRESULT>(count);
}

} // namespace

// Can be called repeatedly. The dialog class is registered last, so finding it means that the
// whole set has been gone through; keep it last when adding a class. The flag makes a call that
// arrives during registration return at once instead of starting over.
void RegisterPredefinedClasses() {
    static bool registering = false;
    if (registering || FindClassRecord(kDialogClassName) != nullptr) {
        return;
    }
    registering = true;
    RegisterPredefined("BUTTON", &ButtonProc, CS_DBLCLKS, true);
    RegisterPredefined("COMBOBOX", &ComboBoxProc, CS_DBLCLKS, true);
    RegisterPredefined("STATIC", &StaticProc, 0, true);
    RegisterPredefined(WC_EDITA, &EditProc, CS_DBLCLKS, true, IDC_IBEAM);
    RegisterPredefined(kDialogClassName, &DialogWindowProc, 0, true);
    registering = false;
}

void RegisterStatusBarClass() {
    if (FindClassRecord(STATUSCLASSNAMEA) == nullptr) {
        RegisterPredefined(STATUSCLASSNAMEA, &StatusBarProc, 0, false);
    }
}

// The old value is stored before the new one is read, so a caller can swap in one call, but
// newValue must not point at value itself.
bool DialogLong(WindowRecord& window, int index, const LONG_PTR* newValue, LONG_PTR& value) {
    DialogModel* dialog = dynamic_cast<DialogModel*>(window.Model.get());
    if (dialog == nullptr) {
        return false;
    }
    switch (index) {
    case DWL_MSGRESULT:
        value = dialog->MsgResult;
        if (newValue != nullptr) {
            dialog->MsgResult = *newValue;
        }
        return true;
    case DWL_DLGPROC:
        value = reinterpret_cast<LONG_PTR>(dialog->Proc);
        if (newValue != nullptr) {
            dialog->Proc = reinterpret_cast<DLGPROC>(*newValue);
        }
        return true;
    case DWL_USER:
        value = dialog->User;
        if (newValue != nullptr) {
            dialog->User = *newValue;
        }
        return true;
    default:
        return false;
    }
}

LRESULT ButtonProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        Attach<ButtonModel>(hWnd);
        return DefWindowProcA(hWnd, message, wParam, lParam);
    }
    // Both are looked up for each message, because the model exists only from WM_NCCREATE on and
    // lives no longer than its record.
    ButtonModel* button = ModelOf<ButtonModel>(hWnd);
    WindowRecord* window = FindWindowRecord(hWnd);
    if (button == nullptr || window == nullptr) {
        return DefWindowProcA(hWnd, message, wParam, lParam);
    }
    const DWORD type = window->Style & BS_TYPEMASK;
    switch (message) {
    case BM_GETCHECK:
        return static_cast<LRESULT>(button->Check);
    case BM_SETCHECK:
        // Push buttons and group boxes have no check state, so the request is ignored for them.
        // For other types only the low two bits are kept.
        if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON && type != BS_GROUPBOX) {
            button->Check = static_cast<UINT>(wParam) & 0x3u;
        }
        return 0;
    case BM_GETSTATE:
        // The check state fills the low two bits and BST_PUSHED is the bit above them, so a
        // checked button that is held down gives 1 | 4 = 5.
        return static_cast<LRESULT>(button->Check | (button->Pushed ? BST_PUSHED : 0u));
    case BM_SETSTATE:
        button->Pushed = wParam != 0;
        return 0;
    case BM_SETSTYLE:
        // Only the type bits change; the rest, such as WS_DISABLED, stays. Later messages see the
        // new type because it is read from the style each time.
        window->Style = (window->Style & ~BS_TYPEMASK) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
        return 0;
    case BM_CLICK: {
        if ((window->Style & WS_DISABLED) != 0) {
            return 0;
        }
        if (type == BS_AUTOCHECKBOX) {
            button->Check = button->Check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        } else if (type == BS_AUTO3STATE) {
            // Cycles unchecked, checked, indeterminate and back: 0, 1, 2, 0.
            button->Check = (button->Check + 1) % 3;
        } else if (type == BS_AUTORADIOBUTTON) {
            // Clears the other auto radio buttons under the same parent, so that one at most
            // remains checked after a click. Without a parent record only this button changes.
            if (WindowRecord* parent = FindWindowRecord(window->Parent)) {
                for (const HWND sibling : parent->Children) {
                    const WindowRecord* other = FindWindowRecord(sibling);
                    ButtonModel* model = ModelOf<ButtonModel>(sibling);
                    if (other != nullptr && model != nullptr && sibling != hWnd &&
                        (other->Style & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
                        model->Check = BST_UNCHECKED;
                    }
                }
            }
            button->Check = BST_CHECKED;
        }
        // The check state is already updated here, so a handler that asks for it gets the new
        // value. The handler may also destroy this button, so neither the record nor the model may
        // be used after the send.
        const HWND parent = window->Parent;
        const WORD id = static_cast<WORD>(window->Id);
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(hWnd));
        return 0;
    }
    default:
        return DefWindowProcA(hWnd, message, wParam, lParam);
    }
}

LRESULT ComboBoxProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        Attach<ComboBoxModel>(hWnd);
        return DefWindowProcA(hWnd, message, wParam, lParam);
    }
    ComboBoxModel* combo = ModelOf<ComboBoxModel>(hWnd);
    const WindowRecord* window = FindWindowRecord(hWnd);
    if (combo == nullptr || window == nullptr) {
        return DefWindowProcA(hWnd, message, wParam, lParam);
    }
    auto& items = combo->Items;
    const auto count = static_cast<LRESULT>(items.size());
    // The signed cast turns a wParam of -1 into index -1, which several messages use for "none" or
    // "at the end".
    const auto index = static_cast<LRESULT>(static_cast<LONG_PTR>(wParam));
    const bool validIndex = index >= 0 && index < count;
    // Holds a string only for the messages that pass one; CB_SETITEMDATA and CB_GETLBTEXT use the
    // same lParam as a number or an output buffer.
    const char* text = reinterpret_cast<const char*>(lParam);
    // The first item at or after start + 1 (wrapping) that matches.
    const auto find = [&](bool exact) -> LRESULT {
        if (text == nullptr || items.empty()) {
            return CB_ERR;
        }
        // With 4 items and index 2 the order is 3, 0, 1, 2, so the given item is tried last. An
        // index outside the list, such as -1, starts at item 0.
        const LRESULT start = index >= 0 && index < count ? index + 1 : 0;
        for (LRESULT i = 0; i < count; ++i) {
            const LRESULT at = (start + i) % count;
            const std::string& candidate = items[static_cast<std::size_t>(at)].Text;
            if (exact ? LowerAscii(candidate.c_str()) == LowerAscii(text)
                      : IsAsciiPrefix(candidate, text)) {
                return at;
            }
        }
        return CB_ERR;
    };
    switch (message) {
    case CB_ADDSTRING: {
        if (text == nullptr) {
            return CB_ERR;
        }
        std::size_t at = items.size();
        if ((window->Style & CBS_SORT) != 0) {
            const std::string key = LowerAscii(text);
            at = 0;
            // Steps past equal keys too, so duplicates keep the order in which they were added.
            while (at < items.size() && LowerAscii(items[at].Text.c_str()) <= key) {
                ++at;
            }
            // The selection is an index and must follow its item: with "a", "c" and 1 selected,
            // adding "b" at 1 moves the selection to 2. No selection, -1, is below every position
            // and stays. An unsorted add goes at the end and shifts nothing.
            if (combo->Selection >= static_cast<int>(at)) {
                ++combo->Selection;
            }
        }
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), {text, 0});
        return static_cast<LRESULT>(at);
    }
    case CB_INSERTSTRING: {
        // An index equal to the count is allowed and appends, as -1 does. CBS_SORT is not
        // consulted here.
        if (text == nullptr || index > count || index < -1) {
            return CB_ERR;
        }
        const LRESULT at = index == -1 ? count : index;
        items.insert(items.begin() + at, {text, 0});
        if (combo->Selection >= at) {
            ++combo->Selection;
        }
        return at;
    }
    case CB_DELETESTRING:
        if (!validIndex) {
            return CB_ERR;
        }
        items.erase(items.begin() + index);
        // Deleting the selected item clears the selection, and deleting an earlier one moves it
        // down: 3 becomes 2 when item 1 goes.
        if (combo->Selection == index) {
            combo->Selection = -1;
        } else if (combo->Selection > index) {
            --combo->Selection;
        }
        // The count was taken before the erase, so this is the number of items left.
        return count - 1;
    case CB_GETCOUNT:
        return count;
    case CB_GETCURSEL:
        return combo->Selection;
    case CB_SETCURSEL:
        // Passing -1 to clear the selection also ends here, so CB_ERR is the normal answer to that
        // request.
        if (!validIndex) {
            combo->Selection = -1;
            return CB_ERR;
        }
        combo->Selection = static_cast<int>(index);
        return index;
    case CB_GETITEMDATA:
        return validIndex ? items[static_cast<std::size_t>(index)].Data : CB_ERR;
    case CB_SETITEMDATA:
        if (!validIndex) {
            return CB_ERR;
        }
        items[static_cast<std::size_t>(index)].Data = lParam;
        return TRUE;
    case CB_GETLBTEXT: {
        if (!validIndex || lParam == 0) {
            return CB_ERR;
        }
        const std::string& itemText = items[static_cast<std::size_t>(index)].Text;
        char* out = reinterpret_cast<char*>(lParam);
        // The message carries no buffer size: the caller must provide CB_GETLBTEXTLEN plus one
        // bytes for the text and its zero.
        std::memcpy(out, itemText.c_str(), itemText.size() + 1);
        return static_cast<LRESULT>(itemText.size());
    }
    case CB_GETLBTEXTLEN:
        return validIndex ? static_cast<LRESULT>(items[static_cast<std::size_t>(index)].Text.size())
                          : CB_ERR;
    case CB_RESETCONTENT:
        items.clear();
        combo->Selection = -1;
        return CB_OKAY;
    case CB_FINDSTRING:
        return find(false);
    case CB_FINDSTRINGEXACT:
        return find(true);
    case CB_SELECTSTRING: {
        const LRESULT found = find(false);
        // A failed search leaves the current selection as it was.
        if (found != CB_ERR) {
            combo->Selection = static_cast<int>(found);
        }
        return found;
    }
    case CB_SHOWDROPDOWN:
        return TRUE;
    case WM_GETTEXT:
        // The selected item's text stands in for the window text; without a selection the default
        // handling answers.
        if (combo->Selection >= 0) {
            return CopyText(items[static_cast<std::size_t>(combo->Selection)].Text, wParam, lParam);
        }
        return DefWindowProcA(hWnd, message, wParam, lParam);
    case WM_GETTEXTLENGTH:
        if (combo->Selection >= 0) {
            return static_cast<LRESULT>(
                items[static_cast<std::size_t>(combo->Selection)].Text.size());
        }
        return DefWindowProcA(hWnd, message, wParam, lParam);
    default:
        return DefWindowProcA(hWnd, message, wParam, lParam);
    }
}

LRESULT StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

LRESULT DialogWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        Attach<DialogModel>(hWnd);
        return DefWindowProcA(hWnd, message, wParam, lParam);
    }
    DialogModel* dialog = ModelOf<DialogModel>(hWnd);
    // Proc is null until it is set on the model, so earlier messages take the default path below.
    if (dialog != nullptr && dialog->Proc != nullptr) {
        const INT_PTR handled = dialog->Proc(hWnd, message, wParam, lParam);
        if (handled != FALSE) {
            // For this message the dialog procedure's own return value is the answer; for others
            // it only says "handled" and the result comes from MsgResult.
            if (message == WM_INITDIALOG) {
                return handled;
            }
            // Looked up again because the dialog procedure may have destroyed the window, and the
            // model with it.
            dialog = ModelOf<DialogModel>(hWnd);
            return dialog != nullptr ? dialog->MsgResult : 0;
        }
    }
    // Reached only when the dialog procedure did not handle WM_CLOSE. The command is sent to this
    // same window, so that procedure receives it as IDCANCEL and decides whether to end the
    // dialog; nothing is destroyed here.
    if (message == WM_CLOSE) {
        // A dialog closes as Cancel.
        SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(IDCANCEL), BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(hWnd, IDCANCEL)));
        return 0;
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

} // namespace win32detail
