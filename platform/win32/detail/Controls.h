#pragma once

// The models of the predefined controls and of dialog windows, kept in their window records.

#include <string>
#include <vector>

#include "platform/win32/WinTypes.h"
#include "platform/win32/detail/WindowState.h"

namespace win32detail {

class ButtonModel : public ControlModel {
public:
    UINT Check = 0;
    bool Pushed = false;
};

class ComboBoxModel : public ControlModel {
public:
    struct Item {
        std::string Text;
        LPARAM Data = 0;
    };
    std::vector<Item> Items;
    int Selection = -1;
};

class StatusBarModel : public ControlModel {
public:
    struct Part {
        int Right = -1;
        std::string Text;
        WORD Type = 0;
    };
    std::vector<Part> Parts;
    bool Simple = false;
    std::string SimpleText;
};

class DialogModel : public ControlModel {
public:
    DLGPROC Proc = nullptr;
    LONG_PTR MsgResult = 0;
    LONG_PTR User = 0;
    bool Running = false;
    bool Ended = false;
    INT_PTR Result = 0;
};

// ModelOf
//   The window's model of that type; null for an unknown window or another kind.
template <typename Model>
Model* ModelOf(HWND hWnd) {
    WindowRecord* window = FindWindowRecord(hWnd);
    return window != nullptr ? dynamic_cast<Model*>(window->Model.get()) : nullptr;
}

// DialogLong
//   Reads (newValue null) or replaces a DWL_ value of a dialog window into value; false for a
//   window that is no dialog or an index that is no DWL_ value.
bool DialogLong(WindowRecord& window, int index, const LONG_PTR* newValue, LONG_PTR& value);

// The window procedures of the predefined classes.
LRESULT ButtonProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StatusBarProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DialogWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace win32detail
