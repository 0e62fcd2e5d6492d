#pragma once

// The system edit control's window side: its model beside the window record and the stock
// window procedure of the class "Edit" (WinEdit.h says what it does).

#include "platform/win32/WinTypes.h"
#include "platform/win32/detail/EditText.h"
#include "platform/win32/detail/WindowState.h"

namespace win32detail {

class EditModel : public ControlModel {
public:
    EditText Edit;
    WPARAM Font = 0;
};

// EditProc
//   The stock procedure of "Edit": keeps the text, caret, selection and undo of its model (made
//   on WM_NCCREATE), hands the rest to DefWindowProcA.
LRESULT EditProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace win32detail
