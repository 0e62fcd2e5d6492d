/*
 * Creates the main window, a render child inside it and an optional status bar, and keeps the main
 * window's height in step with the bar. Create makes the main window first because the other two
 * take it as their parent. Full-screen mode, menu and instance handle are read from
 * NiApplication's statics, so those have to be set before Create. The status bar methods share the
 * pane count and the visible flag, and return early when either rules the bar out.
 */
#include "engine/app/NiAppWindow.h"

#include <cstring>

#include "engine/app/NiApplication.h"

namespace {

// IsFullscreen
//   Whether the process-wide application runs full screen.
bool IsFullscreen() {
    return NiApplication::ms_pkApplication != nullptr &&
           NiApplication::ms_pkApplication->GetFullscreen();
}

// WindowHeight
//   The height of a window's rectangle.
LONG WindowHeight(HWND hWnd) {
    RECT kRect{};
    GetWindowRect(hWnd, &kRect);
    return kRect.bottom - kRect.top;
}

// ResizeMainWindow
//   Keeps the main window's place and width and changes its height by iDelta, repainted.
void ResizeMainWindow(HWND hWnd, LONG iDelta) {
    RECT kRect{};
    GetWindowRect(hWnd, &kRect);
    MoveWindow(hWnd, kRect.left, kRect.top, kRect.right - kRect.left,
               kRect.bottom - kRect.top + iDelta, TRUE);
}

} // namespace

NiAppWindow::NiAppWindow(const char* pcWindowCaption, std::uint32_t uiWidth, std::uint32_t uiHeight,
                         std::uint32_t uiNumStatusPanes, std::uint32_t uiWindowStyle)
    : m_uiWidth(uiWidth), m_uiParentWidth(uiWidth), m_uiHeight(uiHeight),
      m_uiParentHeight(uiHeight), m_uiNumStatusPanes(uiNumStatusPanes),
      m_uiWindowStyle(uiWindowStyle) {
    const char* pcCaption = pcWindowCaption != nullptr && pcWindowCaption[0] != '\0'
                                ? pcWindowCaption
                                : WINDOW_CLASS_NAME;
    // The length includes the terminator ("Demo" takes 5 bytes), and the copy means the caller's
    // string need not outlive the constructor.
    const std::size_t uiLength = std::strlen(pcCaption) + 1;
    m_pcWindowCaption = new char[uiLength];
    std::memcpy(m_pcWindowCaption, pcCaption, uiLength);
}

NiAppWindow::~NiAppWindow() {
    // The window system may already have destroyed the main window and, with it, its child bar;
    // IsWindow keeps HideStatusBar off a dead handle.
    if (m_hWnd != nullptr && IsWindow(m_hWnd)) {
        HideStatusBar();
    }
    // Frees only the heap cell holding the handle, not a window.
    delete m_phStatusWnd;
    m_phStatusWnd = nullptr;
    delete[] m_pcWindowCaption;
    m_pcWindowCaption = nullptr;
    m_hWnd = nullptr;
    m_hRenderWnd = nullptr;
}

HWND NiAppWindow::Create(int iShowCommand, HWND hParent) {
    const std::uint32_t uiMenuID = NiApplication::ms_pkApplication != nullptr
                                       ? NiApplication::ms_pkApplication->GetMenuID()
                                       : 0;
    // The stored size is the client area. AdjustWindowRect grows the rectangle outward, so left
    // and top can turn negative and the outer size must be taken as differences: -3 to 803 gives a
    // width of 806.
    RECT kRect = {0, 0, static_cast<LONG>(m_uiWidth), static_cast<LONG>(m_uiHeight)};
    AdjustWindowRect(&kRect, m_uiWindowStyle, uiMenuID != 0 ? TRUE : FALSE);

    DWORD uiMainStyle;
    DWORD uiChildStyle;
    if (IsFullscreen()) {
        uiMainStyle = WS_POPUP;
        uiChildStyle = WS_CHILD;
    } else {
        uiMainStyle = m_uiWindowStyle;
        uiChildStyle = WS_CHILD | WS_VISIBLE;
    }

    m_hWnd = CreateWindowExA(0, WINDOW_CLASS_NAME, m_pcWindowCaption, uiMainStyle, 0, 0,
                             kRect.right - kRect.left, kRect.bottom - kRect.top, hParent, nullptr,
                             NiApplication::ms_hInstance, nullptr);

    // Comes before the render child so that the main window has already grown by the bar's height.
    if (m_uiNumStatusPanes != 0) {
        ShowStatusBar();
    }

    m_hRenderWnd = CreateWindowExA(0, WINDOW_CLASS_NAME, nullptr, uiChildStyle, 0, 0,
                                   static_cast<int>(m_uiWidth), static_cast<int>(m_uiHeight),
                                   m_hWnd, nullptr, NiApplication::ms_hInstance, nullptr);

    ShowWindow(m_hWnd, iShowCommand);
    UpdateWindow(m_hWnd);
    return m_hWnd;
}

void NiAppWindow::ShowStatusBar() {
    if (IsFullscreen()) {
        // Zeroing the count also turns later HideStatusBar and SetStatusText calls into no-ops.
        m_uiNumStatusPanes = 0;
    }
    if (m_uiNumStatusPanes == 0 || m_bStatusPanesVisible) {
        return;
    }
    // The status bar's window class comes from the common controls library, which has to register
    // it before the creation below.
    INITCOMMONCONTROLSEX kControls{};
    kControls.dwSize = sizeof(kControls);
    kControls.dwICC = ICC_BAR_CLASSES;
    InitCommonControlsEx(&kControls);

    if (m_phStatusWnd == nullptr) {
        m_phStatusWnd = new HWND(nullptr);
    }
    *m_phStatusWnd = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                                     m_hWnd, nullptr, NiApplication::ms_hInstance, nullptr);
    // The bar is created with zero size and fits itself to its parent, so its height can only be
    // measured once it exists.
    ResizeMainWindow(m_hWnd, WindowHeight(*m_phStatusWnd));
    m_bStatusPanesVisible = true;
}

void NiAppWindow::HideStatusBar() {
    if (m_uiNumStatusPanes == 0 || !m_bStatusPanesVisible || m_phStatusWnd == nullptr) {
        return;
    }
    // Measured before DestroyWindow, since a destroyed window has no rectangle to read.
    const LONG iBarHeight = WindowHeight(*m_phStatusWnd);
    DestroyWindow(*m_phStatusWnd);
    *m_phStatusWnd = nullptr;
    ResizeMainWindow(m_hWnd, -iBarHeight);
    m_bStatusPanesVisible = false;
}

void NiAppWindow::SetStatusText(std::uint32_t uiPane, const char* pcText) {
    // Panes count from 0: with 3 panes, 0 to 2 are accepted and 3 is ignored.
    if (uiPane >= m_uiNumStatusPanes || !m_bStatusPanesVisible || m_phStatusWnd == nullptr) {
        return;
    }
    SendMessageA(*m_phStatusWnd, SB_SETTEXTA, static_cast<WPARAM>(uiPane),
                 reinterpret_cast<LPARAM>(pcText));
    SendMessageA(*m_phStatusWnd, WM_PAINT, 0, 0);
}
