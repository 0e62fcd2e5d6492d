#pragma once

// The web view a host window embeds: it is placed in the host's client area, shown and hidden
// with it, and navigated to an address with an optional form body. No page engine runs here:
// the Linux view records each navigation (host, address, body, content type) and shows nothing,
// so its host stays an empty window over the page area; a navigation without a body is handed
// to the desktop's browser (platform/webview/DesktopBrowser.h). Main thread only.

#include "platform/system/ComBase.h"
#include "platform/win32/WinTypes.h"

inline constexpr IID IID_IWebView = {
    0x0C7E94B1, 0x2F58, 0x4A63, {0x8D, 0x17, 0xB2, 0x4E, 0x90, 0x3A, 0x6C, 0x5F}};

class IWebView : public IUnknown {
public:
    // SetHostWindow
    //   Makes the window the view's host (its site); S_OK.
    virtual HRESULT SetHostWindow(HWND host) = 0;

    // Activate
    //   Places the view in the host's rectangle (client coordinates) and shows it; S_OK,
    //   E_FAIL once the view is closed.
    virtual HRESULT Activate(const RECT& rect) = 0;

    // Hide
    //   Hides the view; S_OK, E_FAIL once closed.
    virtual HRESULT Hide() = 0;

    // SetObjectRects
    //   Moves the view to the position, drawn inside the clip rectangle; S_OK, E_FAIL once
    //   closed.
    virtual HRESULT SetObjectRects(const RECT& position, const RECT& clip) = 0;

    // Navigate
    //   Opens the address: with a form body (length bytes, no terminator) as a POST carrying
    //   the headers (header lines "Name: value", CR LF between them), else as a plain open.
    //   S_OK; E_INVALIDARG for a null or empty address or a body pointer missing for a length;
    //   E_FAIL once closed.
    virtual HRESULT Navigate(LPCSTR address, const BYTE* body, UINT length, LPCSTR headers) = 0;

    // Close
    //   Deactivates the view and leaves the host; later calls fail. S_OK.
    virtual HRESULT Close() = 0;

protected:
    IWebView() = default;
    ~IWebView() override = default;
};
