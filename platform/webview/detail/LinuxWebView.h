#pragma once

// The Linux web view: it keeps its host, place and shown state, and records every navigation
// in the shared navigation record; a plain open also goes to the open service.

#include <atomic>
#include <vector>

#include "platform/webview/WebView.h"
#include "platform/webview/WebViewTesting.h"

namespace webviewdetail {

class LinuxWebView final : public IWebView {
public:
    LinuxWebView();

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT SetHostWindow(HWND host) override;
    HRESULT Activate(const RECT& rect) override;
    HRESULT Hide() override;
    HRESULT SetObjectRects(const RECT& position, const RECT& clip) override;
    HRESULT Navigate(LPCSTR address, const BYTE* body, UINT length, LPCSTR headers) override;
    HRESULT Close() override;

    // Host, State, IsClosed
    //   What the testing calls read.
    HWND Host() const { return m_hHost; }
    const WebViewState& State() const { return m_kState; }
    bool IsClosed() const { return m_bClosed; }

private:
    ~LinuxWebView() override;

    ULONG m_uiRefCount = 1;
    HWND m_hHost = nullptr;
    WebViewState m_kState;
    bool m_bClosed = false;
};

// The navigations and the live views (one record for the program).
struct WebViewRecord {
    std::vector<WebNavigation> Navigations;
    std::vector<const LinuxWebView*> Live;
};

WebViewRecord& Record();

// HeaderValue
//   The value of the named header line (name compared ASCII case-blind, spaces after the colon
//   skipped, up to CR or LF); empty when the headers are null or lack it.
std::string HeaderValue(LPCSTR headers, const char* name);

} // namespace webviewdetail
