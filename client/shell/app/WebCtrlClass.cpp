#include "client/shell/app/WebCtrlClass.h"

#include <cstring>
#include <string>

#include "engine/app/NiApplication.h"
#include "platform/webview/Ole.h"
#include "platform/webview/WebView.h"
#include "platform/win32/WinMessages.h"
#include "platform/win32/WinResources.h"
#include "platform/win32/WinWindow.h"

namespace {

// The container of one window's browser: it is the browser's site, holding the host window,
// the browser and the rectangle the browser fills. Counted like the browser; the last release
// closes the browser and lets it go.
class WebCtrlContainer {
public:
    explicit WebCtrlContainer(HWND host) : m_hHost(host) {}

    WebCtrlContainer(const WebCtrlContainer&) = delete;
    WebCtrlContainer& operator=(const WebCtrlContainer&) = delete;

    // AddRef, Release
    //   The count after the change; the container is gone once Release answers 0.
    ULONG AddRef() { return ++m_uiRefCount; }
    ULONG Release() {
        const ULONG count = --m_uiRefCount;
        if (count == 0) {
            delete this;
        }
        return count;
    }

    // Embed
    //   Creates the browser, makes this container its site and activates and shows it in the
    //   host's client rectangle; false (no browser kept) when it cannot be created.
    bool Embed() {
        CLSID clsid{};
        CLSIDFromString(u"Shell.Explorer", &clsid);
        void* object = nullptr;
        if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                    IID_IWebView, &object)) ||
            object == nullptr) {
            return false;
        }
        m_pkBrowser = static_cast<IWebView*>(object);
        m_pkBrowser->SetHostWindow(m_hHost);
        GetClientRect(m_hHost, &m_kObjectRect);
        m_pkBrowser->Activate(m_kObjectRect);
        return true;
    }

    // Browser
    //   The embedded browser (a new reference), or null when none was created.
    IWebView* Browser() {
        if (m_pkBrowser != nullptr) {
            m_pkBrowser->AddRef();
        }
        return m_pkBrowser;
    }

    // SetObjectRect
    //   Gives the browser the new rectangle as its position and clip.
    void SetObjectRect(const RECT& rect) {
        m_kObjectRect = rect;
        if (m_pkBrowser != nullptr) {
            m_pkBrowser->SetObjectRects(m_kObjectRect, m_kObjectRect);
        }
    }

    // Close
    //   Closes and deactivates the browser.
    void Close() {
        if (m_pkBrowser != nullptr) {
            m_pkBrowser->Close();
        }
    }

private:
    ~WebCtrlContainer() {
        if (m_pkBrowser != nullptr) {
            m_pkBrowser->Release();
        }
    }

    ULONG m_uiRefCount = 1;
    HWND m_hHost;
    IWebView* m_pkBrowser = nullptr;
    RECT m_kObjectRect{};
};

// The data of one web control window, kept in its "this" property.
struct WebCtrlWindow {
    HWND m_hWnd = nullptr;
    int m_iScrollWidth = 0;
    int m_iScrollHeight = 0;
    WebCtrlContainer* m_pkContainer = nullptr;
    IWebView* m_pkBrowser = nullptr;
};

WebCtrlWindow* FindWebCtrlWindow(HWND hWnd) {
    return static_cast<WebCtrlWindow*>(GetPropA(hWnd, kWebCtrlProperty));
}

LRESULT OnCreate(HWND hWnd, const CREATESTRUCTA* create) {
    // The window's property owns the data until WM_DESTROY frees it.
    auto* window = new WebCtrlWindow;
    window->m_hWnd = hWnd;
    window->m_iScrollWidth = GetSystemMetrics(SM_CXHSCROLL) + 2;
    window->m_iScrollHeight = GetSystemMetrics(SM_CYVSCROLL) + 2;
    SetPropA(hWnd, kWebCtrlProperty, window);
    window->m_pkContainer = new WebCtrlContainer(hWnd);
    // A browser that cannot be created leaves an empty window.
    if (window->m_pkContainer->Embed()) {
        window->m_pkBrowser = window->m_pkContainer->Browser();
    }
    WebCtrlPostForm(window->m_pkBrowser, create != nullptr ? create->lpszName : nullptr);
    return 0;
}

LRESULT OnDestroy(HWND hWnd, WebCtrlWindow* window) {
    if (window->m_pkBrowser != nullptr) {
        window->m_pkBrowser->Release();
        window->m_pkBrowser = nullptr;
    }
    window->m_pkContainer->Close();
    window->m_pkContainer->Release();
    RemovePropA(hWnd, kWebCtrlProperty);
    delete window;
    return 0;
}

} // namespace

bool RegisterWebCtrlClass() {
    CoInitialize(nullptr);
    WNDCLASSA existing{};
    if (GetClassInfoA(NiApplication::ms_hInstance, kWebCtrlClassName, &existing) != FALSE) {
        return true;
    }
    WNDCLASSA kClass{};
    kClass.style = kWebCtrlClassStyle;
    kClass.lpfnWndProc = WebCtrlProc;
    kClass.hInstance = NiApplication::ms_hInstance;
    kClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    kClass.lpszClassName = kWebCtrlClassName;
    return RegisterClassA(&kClass) != 0;
}

void UnregisterWebCtrlClass() {
    WNDCLASSA existing{};
    if (GetClassInfoA(NiApplication::ms_hInstance, kWebCtrlClassName, &existing) != FALSE) {
        UnregisterClassA(kWebCtrlClassName, NiApplication::ms_hInstance);
    }
    CoUninitialize();
}

LRESULT CALLBACK WebCtrlProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        return OnCreate(hWnd, reinterpret_cast<const CREATESTRUCTA*>(lParam));
    }
    WebCtrlWindow* window = FindWebCtrlWindow(hWnd);
    if (window == nullptr) {
        return DefWindowProcA(hWnd, message, wParam, lParam);
    }
    switch (message) {
    case WM_DESTROY:
        return OnDestroy(hWnd, window);
    case WM_SIZE:
        window->m_pkContainer->SetObjectRect(
            RECT{0, 0, LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam))});
        return 0;
    case WM_SETTEXT:
        // The text is opened; the title stays.
        WebCtrlPostForm(window->m_pkBrowser, reinterpret_cast<LPCSTR>(lParam));
        return 0;
    case WM_VSCROLL:
        return 0;
    case WM_WEBCTRL_SHOW:
        if (window->m_pkBrowser != nullptr) {
            RECT client{};
            GetClientRect(hWnd, &client);
            window->m_pkBrowser->Activate(client);
        }
        return 0;
    case WM_WEBCTRL_HIDE:
        if (window->m_pkBrowser != nullptr) {
            window->m_pkBrowser->Hide();
        }
        return 0;
    default:
        return DefWindowProcA(hWnd, message, wParam, lParam);
    }
}

void WebCtrlPostForm(IWebView* browser, LPCSTR address) {
    if (browser == nullptr || address == nullptr || address[0] == '\0' ||
        std::strlen(address) > kWebCtrlMaxAddress) {
        return;
    }
    std::string text(address);
    const std::size_t question = text.find('?');
    if (question == std::string::npos) {
        browser->Navigate(text.c_str(), nullptr, 0, kWebCtrlFormHeaders);
        return;
    }
    const std::string body = text.substr(question + 1);
    text.resize(question);
    if (text.empty()) {
        return;
    }
    browser->Navigate(text.c_str(), reinterpret_cast<const BYTE*>(body.data()),
                      static_cast<UINT>(body.size()), kWebCtrlFormHeaders);
}
