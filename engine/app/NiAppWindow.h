#pragma once

// The application's windows: the main window, the render child window the device draws into
// and the optional status bar. Both windows belong to the class "Voduroru Application", so the
// application's window procedure serves them. The window system destroys them when the
// application quits; this object only creates them.

#include <cstdint>

#include "engine/app/NiWin32.h"

class NiAppWindow {
public:
    // The class name of both windows, and the caption of an application that gives none.
    static constexpr const char* WINDOW_CLASS_NAME = "Voduroru Application";

    // NiAppWindow
    //   A window object with that caption (the class name when null or empty), render size,
    //   status pane count (0: no status bar) and windowed style.
    NiAppWindow(const char* pcWindowCaption, std::uint32_t uiWidth, std::uint32_t uiHeight,
                std::uint32_t uiNumStatusPanes, std::uint32_t uiWindowStyle);

    // ~NiAppWindow
    //   Removes a status bar still shown on a living main window and forgets both windows.
    virtual ~NiAppWindow();

    NiAppWindow(const NiAppWindow&) = delete;
    NiAppWindow& operator=(const NiAppWindow&) = delete;

    // Create
    //   Creates the main window (WS_POPUP when full screen, else the stored style), the status
    //   bar when panes were asked for, and the render child window; shows and updates the main
    //   window. The main window, or null when it could not be made.
    virtual HWND Create(int iShowCommand, HWND hParent);

    // ShowStatusBar
    //   Creates the status bar below the render area and grows the main window by its height;
    //   never in full screen (the pane count becomes 0 there).
    void ShowStatusBar();

    // HideStatusBar
    //   Destroys a shown status bar and shrinks the main window by its height.
    void HideStatusBar();

    // SetStatusText
    //   Shows the text in pane uiPane of a shown status bar; nothing past the pane count.
    void SetStatusText(std::uint32_t uiPane, const char* pcText);

    HWND GetWindowReference() const { return m_hWnd; }
    HWND GetRenderWindowReference() const { return m_hRenderWnd; }
    HWND GetStatusWindowReference() const { return m_phStatusWnd ? *m_phStatusWnd : nullptr; }
    const char* GetWindowCaption() const { return m_pcWindowCaption; }
    std::uint32_t GetWidth() const { return m_uiWidth; }
    std::uint32_t GetHeight() const { return m_uiHeight; }
    std::uint32_t GetParentWidth() const { return m_uiParentWidth; }
    std::uint32_t GetParentHeight() const { return m_uiParentHeight; }
    std::uint32_t GetNumStatusPanes() const { return m_uiNumStatusPanes; }
    bool GetStatusPanesVisible() const { return m_bStatusPanesVisible; }
    std::uint32_t GetWindowStyle() const { return m_uiWindowStyle; }

    void SetWidth(std::uint32_t uiWidth) { m_uiWidth = uiWidth; }
    void SetHeight(std::uint32_t uiHeight) { m_uiHeight = uiHeight; }
    void SetParentWidth(std::uint32_t uiWidth) { m_uiParentWidth = uiWidth; }
    void SetParentHeight(std::uint32_t uiHeight) { m_uiParentHeight = uiHeight; }

private:
    HWND m_hWnd = nullptr;
    HWND m_hRenderWnd = nullptr;
    // Allocated when the bar is first created.
    HWND* m_phStatusWnd = nullptr;
    char* m_pcWindowCaption = nullptr;
    std::uint32_t m_uiWidth;
    std::uint32_t m_uiParentWidth;
    std::uint32_t m_uiHeight;
    std::uint32_t m_uiParentHeight;
    std::uint32_t m_uiNumStatusPanes;
    bool m_bStatusPanesVisible = false;
    std::uint32_t m_uiWindowStyle;
};
