#pragma once

// The fixture of the window layer's tests: a clean layer for each test, a window class
// whose procedure records every message it gets, and the SDL key and text events the tests
// feed the layer.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/system/WindowClientOrigin.h"
#include "platform/system/WindowClientSize.h"
#include "platform/system/WindowSurface.h"
#include "platform/win32/Win32Testing.h"
#include "platform/win32/Windows.h"

namespace win32test {

struct Received {
    HWND Window;
    UINT Message;
    WPARAM WParam;
    LPARAM LParam;
};

// The messages the recording procedure got, in order.
std::vector<Received>& Log();

// Called first by the recording procedure; a true answer skips DefWindowProcA and answers the
// value stored through the last argument.
using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;
Handler& CurrentHandler();

// The recording procedure: logs, asks the handler, else DefWindowProcA.
LRESULT CALLBACK RecordingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// The messages of one kind the window got.
std::vector<Received> Messages(HWND window, UINT message);

constexpr const char* kClassName = "Voduroru Application";

class LayerTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Registers the recording class (CS_HREDRAW | CS_VREDRAW, arrow cursor).
    void RegisterRecordingClass();
    // A top-level window of the recording class with that client size and style, at (0, 0).
    HWND CreateMain(int clientWidth, int clientHeight,
                    DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    // A child of the recording class covering (x, y, width, height) of the parent's client.
    HWND CreateChild(HWND parent, int x, int y, int width, int height,
                     DWORD style = WS_CHILD | WS_VISIBLE);
};

} // namespace win32test

namespace win32test {

// Writes classic dialog templates byte by byte, as an application builds one in memory.
class TemplateBuilder {
public:
    // The header: style, extended style 0, item count, position and size, no menu, the
    // default class, the title, and with DS_SETFONT the point size and face.
    TemplateBuilder& Header(DWORD style, WORD items, SHORT x, SHORT y, SHORT cx, SHORT cy,
                            const char* title, WORD pointSize = 0, const char* face = nullptr);
    // One item on a 4-byte boundary: style | WS_CHILD | WS_VISIBLE, extended style 0, x, y,
    // cx, cy, id, the class by name, the title, a zero creation-data word.
    TemplateBuilder& Item(DWORD style, SHORT x, SHORT y, SHORT cx, SHORT cy, WORD id,
                          const char* className, const char* title);
    // Raw words, for malformed templates.
    TemplateBuilder& Word(WORD value);
    TemplateBuilder& Align();

    std::vector<BYTE> Bytes() const { return m_bytes; }

private:
    void Text(const char* text);
    std::vector<BYTE> m_bytes;
};

// The device-selection dialog's template: 11 items (three combo boxes with their labels, the
// Z-buffer check box, the multisample box and label, CANCEL and OK).
std::vector<BYTE> DeviceDialogTemplate();

constexpr int kModeBox = 1001;
constexpr int kAdapterBox = 1000;
constexpr int kResolutionBox = 1002;
constexpr int kDepthBox = 1003;
constexpr int kMultisampleBox = 1004;

// KeyEvent
//   An SDL key event of the scancode: down or up, optionally a repeat.
inline SDL_Event KeyEvent(SDL_Scancode scancode, bool down, bool repeat = false) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    return event;
}

// TextEvent
//   An SDL text-input event carrying the UTF-8 text (cut to the event's buffer).
inline SDL_Event TextEvent(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
    return event;
}

} // namespace win32test
