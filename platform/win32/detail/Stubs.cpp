// First, simple bodies of the layer's calls; each moves to its own source as it is built.

#include "platform/win32/DialogTemplate.h"
#include "platform/win32/Win32Testing.h"
#include "platform/win32/Windows.h"

// Returns 0, which is no valid class atom, so a caller that tests the result sees the registration
// as failed.
ATOM RegisterClassA(const WNDCLASSA*) {
    return 0;
}
BOOL UnregisterClassA(LPCSTR, HINSTANCE) {
    return FALSE;
}
BOOL GetClassInfoA(HINSTANCE, LPCSTR, WNDCLASSA*) {
    return FALSE;
}
// Null is the Win32 failure result. It fits IsWindow below, which accepts no handle, so the two
// agree that no window exists.
HWND CreateWindowExA(DWORD, LPCSTR, LPCSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE,
                     LPVOID) {
    return nullptr;
}
HWND CreateWindowA(LPCSTR, LPCSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE, LPVOID) {
    return nullptr;
}
BOOL DestroyWindow(HWND) {
    return FALSE;
}
BOOL IsWindow(HWND) {
    return FALSE;
}
BOOL IsWindowVisible(HWND) {
    return FALSE;
}
BOOL IsIconic(HWND) {
    return FALSE;
}
BOOL IsZoomed(HWND) {
    return FALSE;
}
HWND GetParent(HWND) {
    return nullptr;
}
BOOL IsChild(HWND, HWND) {
    return FALSE;
}
// In Win32 the result tells whether the window was disabled before, not whether the call worked;
// FALSE reads as "was enabled".
BOOL EnableWindow(HWND, BOOL) {
    return FALSE;
}
// FALSE means the window was hidden before the call, so it is no error code.
BOOL ShowWindow(HWND, int) {
    return FALSE;
}
BOOL UpdateWindow(HWND) {
    return FALSE;
}
BOOL InvalidateRect(HWND, const RECT*, BOOL) {
    return FALSE;
}
LONG_PTR GetWindowLongA(HWND, int) {
    return 0;
}
LONG_PTR SetWindowLongA(HWND, int, LONG_PTR) {
    return 0;
}
LONG_PTR GetWindowLongPtrA(HWND, int) {
    return 0;
}
// Win32 returns the previous value here, so 0 may mean either a failure or a previous value of
// zero.
LONG_PTR SetWindowLongPtrA(HWND, int, LONG_PTR) {
    return 0;
}
ULONG_PTR GetClassLongA(HWND, int) {
    return 0;
}
ULONG_PTR SetClassLongA(HWND, int, LONG_PTR) {
    return 0;
}
BOOL GetWindowRect(HWND, LPRECT) {
    return FALSE;
}
// The rectangle is not written, so a caller must test the result before reading it.
BOOL GetClientRect(HWND, LPRECT) {
    return FALSE;
}
BOOL AdjustWindowRect(LPRECT, DWORD, BOOL) {
    return FALSE;
}
BOOL AdjustWindowRectEx(LPRECT, DWORD, BOOL, DWORD) {
    return FALSE;
}
BOOL MoveWindow(HWND, int, int, int, int, BOOL) {
    return FALSE;
}
BOOL SetWindowPos(HWND, HWND, int, int, int, int, UINT) {
    return FALSE;
}
BOOL SetWindowTextA(HWND, LPCSTR) {
    return FALSE;
}
// The buffer stays untouched, without even a terminating zero; only the returned length of 0 may
// be relied on.
int GetWindowTextA(HWND, LPSTR, int) {
    return 0;
}
int GetWindowTextLengthA(HWND) {
    return 0;
}
HWND SetFocus(HWND) {
    return nullptr;
}
HWND GetFocus() {
    return nullptr;
}
BOOL SetForegroundWindow(HWND) {
    return FALSE;
}
HWND GetForegroundWindow() {
    return nullptr;
}
HWND GetActiveWindow() {
    return nullptr;
}
int GetSystemMetrics(int) {
    return 0;
}
BOOL ScreenToClient(HWND, LPPOINT) {
    return FALSE;
}
BOOL ClientToScreen(HWND, LPPOINT) {
    return FALSE;
}
bool IsDisplayAvailable() {
    return false;
}

// FALSE means that no message is waiting, so a loop that drains the queue ends at once and the MSG
// is left as it was.
BOOL PeekMessageA(LPMSG, HWND, UINT, UINT, UINT) {
    return FALSE;
}
BOOL TranslateMessage(const MSG*) {
    return FALSE;
}
// Zero means the message was not an accelerator, so a usual message loop goes on to translate and
// dispatch it.
int TranslateAcceleratorA(HWND, HACCEL, LPMSG) {
    return 0;
}
LRESULT DispatchMessageA(const MSG*) {
    return 0;
}
LRESULT DefWindowProcA(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}
LRESULT CallWindowProcA(WNDPROC, HWND, UINT, WPARAM, LPARAM) {
    return 0;
}
BOOL PostMessageA(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}
BOOL PostThreadMessageA(DWORD, UINT, WPARAM, LPARAM) {
    return FALSE;
}
LRESULT SendMessageA(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}
// Posts nothing, so a loop that waits for WM_QUIT gets none from this call.
void PostQuitMessage(int) {}
LONG GetMessageTime() {
    return 0;
}
DWORD GetMessagePos() {
    return 0;
}
// The clock stands at 0: the difference of two readings is 0, and a loop that waits for ticks to
// pass does not end.
DWORD GetTickCount() {
    return 0;
}

// A clear high bit means the key is up, so every key reads as released.
SHORT GetAsyncKeyState(int) {
    return 0;
}
SHORT GetKeyState(int) {
    return 0;
}
BOOL GetKeyboardState(BYTE*) {
    return FALSE;
}
BOOL GetCursorPos(LPPOINT) {
    return FALSE;
}
BOOL SetCursorPos(int, int) {
    return FALSE;
}
HCURSOR SetCursor(HCURSOR) {
    return nullptr;
}
HCURSOR GetCursor() {
    return nullptr;
}
// The result is Win32's display count, where 0 or more means shown. A loop that hides the cursor
// until the count is negative would not end.
int ShowCursor(BOOL) {
    return 0;
}
HWND SetCapture(HWND) {
    return nullptr;
}
BOOL ReleaseCapture() {
    return FALSE;
}
HWND GetCapture() {
    return nullptr;
}

HMODULE GetModuleHandleA(LPCSTR) {
    return nullptr;
}
HCURSOR LoadCursorA(HINSTANCE, LPCSTR) {
    return nullptr;
}
HICON LoadIconA(HINSTANCE, LPCSTR) {
    return nullptr;
}
HGDIOBJ GetStockObject(int) {
    return nullptr;
}

// Win32 reports a dialog that could not be created as -1, which keeps it apart from results given
// to EndDialog such as IDOK (1).
INT_PTR DialogBoxIndirectParamA(HINSTANCE, LPCDLGTEMPLATEA, HWND, DLGPROC, LPARAM) {
    return -1;
}
BOOL EndDialog(HWND, INT_PTR) {
    return FALSE;
}
HWND GetDlgItem(HWND, int) {
    return nullptr;
}
int GetDlgCtrlID(HWND) {
    return 0;
}
LRESULT SendDlgItemMessageA(HWND, int, UINT, WPARAM, LPARAM) {
    return 0;
}
BOOL CheckDlgButton(HWND, int, UINT) {
    return FALSE;
}
// Zero equals BST_UNCHECKED, so each button reads as unchecked.
UINT IsDlgButtonChecked(HWND, int) {
    return 0;
}
BOOL SetDlgItemTextA(HWND, int, LPCSTR) {
    return FALSE;
}
UINT GetDlgItemTextA(HWND, int, LPSTR, int) {
    return 0;
}

// The template argument is left as the caller passed it, so it holds nothing parsed when the
// result is false.
bool ParseDialogTemplate(const BYTE*, std::size_t, DialogTemplate&) {
    return false;
}
std::string DialogTemplateClassName(const DialogTemplateName&) {
    return {};
}
std::string Utf16ToUtf8(const std::u16string&) {
    return {};
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX*) {
    return FALSE;
}

BOOL EnumDisplaySettingsA(LPCSTR, DWORD, DEVMODEA*) {
    return FALSE;
}
LONG ChangeDisplaySettingsA(DEVMODEA*, DWORD) {
    // A named code is needed because 0 is DISP_CHANGE_SUCCESSFUL here, unlike the BOOL calls where
    // 0 means failure.
    return DISP_CHANGE_FAILED;
}

std::string JoinCommandLine(int, const char* const*) {
    return {};
}
void SetProcessCommandLine(int, const char* const*) {}
LPSTR GetCommandLineA() {
    // The buffer is static because the caller gets a bare, writable pointer that must outlive the
    // call; it holds just the terminating zero.
    static char empty[1] = {0};
    return empty;
}

int MultiByteToWideChar(UINT, DWORD, LPCSTR, int, LPWSTR, int) {
    return 0;
}

// Drops the script it is given and returns a value-initialised one.
DialogScript SetDialogScript(DialogScript) {
    return {};
}
BOOL ClickDialogButton(HWND, int) {
    return FALSE;
}
BOOL ChooseDialogComboItem(HWND, int, int) {
    return FALSE;
}
void SetDisplayModesForTesting(const DisplayModeSpec&, const std::vector<DisplayModeSpec>&) {}
void SetKeyStateForTesting(int, bool) {}
void ResetWin32ForTesting() {}
