/*
 * Holds the shared test machinery: a window procedure that records what it receives, the fixture
 * that resets the layer around each test, and a builder for dialog templates in memory.
 * RecordingProc writes to the vector behind Log and consults the function behind CurrentHandler,
 * and tests reach both through the same references. The fixture resets both, so nothing carries
 * over from one test to the next. The template builder is independent of the windows and only
 * appends bytes.
 */
#include "platform/win32/tests/Win32TestSupport.h"

namespace win32test {

std::vector<Received>& Log() {
    static std::vector<Received> log;
    return log;
}

Handler& CurrentHandler() {
    static Handler handler;
    return handler;
}

LRESULT CALLBACK RecordingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Logged before the handler runs, so handled messages are recorded too. If handling one
    // message sends another, the outer one still comes first in the log.
    Log().push_back({hWnd, message, wParam, lParam});
    // Calling an empty std::function would throw, so the test for a handler must come first.
    if (CurrentHandler()) {
        LRESULT result = 0;
        if (CurrentHandler()(hWnd, message, wParam, lParam, result)) {
            return result;
        }
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

std::vector<Received> Messages(HWND window, UINT message) {
    std::vector<Received> found;
    for (const Received& received : Log()) {
        if (received.Window == window && received.Message == message) {
            found.push_back(received);
        }
    }
    // Returns copies, which stay valid when the log grows or is cleared later.
    return found;
}

void LayerTest::SetUp() {
    ResetWin32ForTesting();
    // Cleared after the reset, so anything the reset itself causes to be logged is dropped as
    // well.
    Log().clear();
    CurrentHandler() = nullptr;
}

void LayerTest::TearDown() {
    // Dropped before the reset, so that tearing windows down cannot call into a handler of the
    // finished test.
    CurrentHandler() = nullptr;
    ResetWin32ForTesting();
    Log().clear();
}

void LayerTest::RegisterRecordingClass() {
    WNDCLASSA windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = &RecordingProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetStockObject(WHITE_BRUSH);
    windowClass.lpszClassName = kClassName;
    // A failed ASSERT returns from this helper only, not from the SetUp that called it; the
    // fixtures' check of m_main then stops the test. A class name can be registered once per
    // reset.
    ASSERT_NE(RegisterClassA(&windowClass), 0);
}

HWND LayerTest::CreateMain(int clientWidth, int clientHeight, DWORD style) {
    // AdjustWindowRect pushes left and top below zero to make room for frame and caption, so the
    // outer size is right - left and bottom - top, not right and bottom alone.
    RECT rect{0, 0, clientWidth, clientHeight};
    AdjustWindowRect(&rect, style, FALSE);
    return CreateWindowExA(0, kClassName, "ZorvikOnline", style, 0, 0, rect.right - rect.left,
                           rect.bottom - rect.top, nullptr, nullptr, GetModuleHandleA(nullptr),
                           nullptr);
}

HWND LayerTest::CreateChild(HWND parent, int x, int y, int width, int height, DWORD style) {
    return CreateWindowExA(0, kClassName, nullptr, style, x, y, width, height, parent, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

} // namespace win32test

namespace win32test {

void TemplateBuilder::Text(const char* text) {
    for (const char* c = text; c != nullptr && *c != '\0'; ++c) {
        // The cast through unsigned char prevents sign extension: byte 0xE9 becomes 0x00E9, not
        // 0xFFE9. Null text writes just the terminator, as "" does.
        Word(static_cast<WORD>(static_cast<unsigned char>(*c)));
    }
    Word(0);
}

TemplateBuilder& TemplateBuilder::Word(WORD value) {
    // Low byte first, as the template format wants: 0x1234 is stored as 34 12.
    m_bytes.push_back(static_cast<BYTE>(value & 0xFF));
    m_bytes.push_back(static_cast<BYTE>(value >> 8));
    return *this;
}

TemplateBuilder& TemplateBuilder::Align() {
    // Counts from the start of the template: at 30 bytes two zeros are added, at 32 none.
    while (m_bytes.size() % 4 != 0) {
        m_bytes.push_back(0);
    }
    return *this;
}

TemplateBuilder& TemplateBuilder::Header(DWORD style, WORD items, SHORT x, SHORT y, SHORT cx,
                                         SHORT cy, const char* title, WORD pointSize,
                                         const char* face) {
    // Two words, low one first, make up the little-endian 32-bit style.
    Word(static_cast<WORD>(style & 0xFFFF)).Word(static_cast<WORD>(style >> 16));
    Word(0).Word(0);
    // Written as given and not compared with the Item calls that follow; the caller has to keep
    // the two in step.
    Word(items);
    Word(static_cast<WORD>(x)).Word(static_cast<WORD>(y));
    Word(static_cast<WORD>(cx)).Word(static_cast<WORD>(cy));
    Word(0); // no menu
    Word(0); // the default class
    Text(title);
    // A reader expects the font words only when this style bit is set; writing them without it
    // would shift every item after the header.
    if ((style & DS_SETFONT) != 0) {
        Word(pointSize);
        Text(face);
    }
    return *this;
}

TemplateBuilder& TemplateBuilder::Item(DWORD style, SHORT x, SHORT y, SHORT cx, SHORT cy, WORD id,
                                       const char* className, const char* title) {
    // Each item must start on a 4-byte boundary, and the strings before it can end between two.
    Align();
    const DWORD full = style | WS_CHILD | WS_VISIBLE;
    Word(static_cast<WORD>(full & 0xFFFF)).Word(static_cast<WORD>(full >> 16));
    Word(0).Word(0);
    Word(static_cast<WORD>(x)).Word(static_cast<WORD>(y));
    Word(static_cast<WORD>(cx)).Word(static_cast<WORD>(cy));
    Word(id);
    Text(className);
    Text(title);
    Word(0);
    return *this;
}

std::vector<BYTE> DeviceDialogTemplate() {
    const DWORD combo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    TemplateBuilder builder;
    // The count of 11 must match the items below: four combo boxes, four labels, the check box and
    // two buttons. The labels share the id 0xFFFF. A combo box's height of 45 includes its
    // dropped-down list.
    builder
        .Header(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT |
                    DS_CENTER | DS_3DLOOK | DS_SETFOREGROUND | DS_NOIDLEMSG,
                11, 0, 0, 200, 140, "Select Desired DirectX9 Device", 8, "Arial")
        .Item(combo, 55, 5, 133, 45, kModeBox, "COMBOBOX", "")
        .Item(0, 5, 5, 41, 13, 0xFFFF, "STATIC", "Mode:")
        .Item(combo, 55, 27, 133, 45, kAdapterBox, "COMBOBOX", "")
        .Item(0, 5, 27, 41, 13, 0xFFFF, "STATIC", "Adapter:")
        .Item(combo, 55, 49, 133, 45, kResolutionBox, "COMBOBOX", "")
        .Item(0, 5, 49, 41, 13, 0xFFFF, "STATIC", "Resolution:")
        .Item(BS_AUTOCHECKBOX | WS_TABSTOP, 40, 66, 120, 14, kDepthBox, "BUTTON",
              "Use 24/32-bit ZBuffer if available")
        .Item(combo, 55, 88, 133, 45, kMultisampleBox, "COMBOBOX", "")
        .Item(0, 5, 88, 41, 13, 0xFFFF, "STATIC", "MultiSample:")
        .Item(BS_PUSHBUTTON | WS_TABSTOP, 123, 110, 51, 14, IDCANCEL, "BUTTON", "CANCEL")
        .Item(BS_PUSHBUTTON | WS_TABSTOP, 40, 110, 51, 14, IDOK, "BUTTON", "OK");
    std::vector<BYTE> bytes = builder.Bytes();
    // The template is shorter than 900 bytes, so this only appends zeros; a longer one would be
    // cut off here.
    bytes.resize(900, 0); // the application's zero-filled buffer
    return bytes;
}

} // namespace win32test
