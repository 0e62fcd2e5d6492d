#pragma once

// The window layer's state: the registered classes, the windows with their geometry and
// models, the focus and activation, and the frame metrics. Windows are used from the main
// thread; the table of handles is locked so that PostMessageA may check a window from any
// thread.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/win32/WinTypes.h"
#include "platform/win32/WinWindow.h"

struct SDL_Window;

namespace win32detail {

// A registered window class. The record's texts point into the strings kept here.
struct ClassRecord {
    std::string Name;
    std::string MenuName;
    WNDCLASSA Info{};
    ATOM Atom = 0;
    int WindowCount = 0;
    bool Predefined = false;
};

// The data a control class keeps beside its window (combo items, check state...).
class ControlModel {
public:
    virtual ~ControlModel() = default;
};

struct WindowRecord {
    HWND Handle = nullptr;
    ClassRecord* Class = nullptr;
    WNDPROC Proc = nullptr;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    HINSTANCE Instance = nullptr;
    HWND Parent = nullptr; // child windows
    HWND Owner = nullptr;  // top-level windows created with a parent
    LONG_PTR Id = 0;
    LONG_PTR UserData = 0;
    bool HasMenu = false;
    std::string Text;
    RECT Rect{};       // parent client coordinates for a child, screen coordinates otherwise
    RECT NormalRect{}; // the rectangle a restore goes back to
    bool Minimized = false;
    bool Maximized = false;
    int ReportedWidth = -1; // the client size of the last WM_SIZE
    int ReportedHeight = -1;
    SDL_Window* Sdl = nullptr; // top-level windows with a display
    std::uint32_t SdlId = 0;
    std::vector<HWND> Children; // in creation order; the last is on top
    std::unique_ptr<ControlModel> Model;
    std::map<std::string, HANDLE> Props; // SetPropA's list, by lower-case name
    bool Destroying = false;
    // The input context's modes (the window is its own context): native input until the
    // program asks for alphanumeric, so the desktop's input method decides what is composed.
    DWORD ImeConversion = 0x0001; // IME_CMODE_NATIVE
    DWORD ImeSentence = 0x0000;   // IME_SMODE_NONE
};

struct WindowTable {
    std::mutex Lock; // guards the map itself; records are touched on the main thread
    std::unordered_map<HWND, std::unique_ptr<WindowRecord>> Windows;
    std::vector<HWND> TopLevels;                                 // in creation order
    std::map<std::string, std::unique_ptr<ClassRecord>> Classes; // by lower-case name
    ATOM NextAtom = 0xC000;
    std::uintptr_t NextHandle = 0x10000;
    HWND Focus = nullptr;
    HWND Active = nullptr;
    HWND Capture = nullptr;
    bool CommonControls = false;
};

WindowTable& Table();

// FindWindowRecord
//   The record of a live window; null for null, unknown or already destroyed handles.
WindowRecord* FindWindowRecord(HWND hWnd);

// WindowExists
//   True while the handle names a window (locks the table; callable from any thread).
bool WindowExists(HWND hWnd);

// FindClassRecord
//   The class of that name (ASCII case-blind); null when none.
ClassRecord* FindClassRecord(LPCSTR name);

// LowerAscii
//   The text with ASCII capitals lowered.
std::string LowerAscii(const char* text);

// The frame around a client area: left, top, right and bottom thickness in pixels.
RECT FrameInsets(DWORD style, DWORD exStyle, bool menu);

// ClientSize
//   The client width and height of the window (0 x 0 while minimised).
void ClientSize(const WindowRecord& window, int& width, int& height);

// ClientOrigin
//   The screen position of the window's client area.
POINT ClientOrigin(const WindowRecord& window);

// RecordClientOrigins
//   Records the client origin of the window and of every window inside it (theirs move with
//   it) in the client-origin registry.
void RecordClientOrigins(const WindowRecord& window);

// TopLevelOf
//   The top-level ancestor of the window (itself for a top-level window).
WindowRecord* TopLevelOf(WindowRecord* window);

// Deliver
//   Calls the window's procedure with the message (looked up at the call); 0 when it is gone.
LRESULT Deliver(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// ReportGeometry
//   Sends WM_SIZE (and updates the client-size registry) when the client size differs from
//   the last one reported; kind is the WM_SIZE wParam. The client origins are recorded anew.
void ReportGeometry(HWND hWnd, WPARAM kind);

// Activate
//   Makes the top-level window of hWnd the active one (WM_ACTIVATE to the old and the new one)
//   and gives it the focus when the focus is outside it; null deactivates.
void Activate(HWND hWnd);

// DropFocusWithin
//   When the focus is hWnd or a window inside it, takes the focus away (none has it then) and
//   sends WM_KILLFOCUS to the window that had it.
void DropFocusWithin(HWND hWnd);

// DestroyAllWindows
//   Frees every window without messages and forgets the classes that are not predefined.
void DestroyAllWindows();

// RegisterPredefinedClasses
//   Registers BUTTON, COMBOBOX, STATIC, Edit and the dialog class (once).
void RegisterPredefinedClasses();

// RegisterStatusBarClass
//   Registers "msctls_statusbar32" (InitCommonControlsEx).
void RegisterStatusBarClass();

// The class name of dialog windows.
inline constexpr const char* kDialogClassName = "#32770";

} // namespace win32detail
