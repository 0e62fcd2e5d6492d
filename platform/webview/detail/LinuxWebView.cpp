/*
 * Keeps a web view's host, rectangle and shown flag, and logs navigations in one program-wide
 * record. A view enters the record's Live list when constructed and leaves it when its last
 * reference is released; the list owns nothing. Close is separate from destruction: it sets a flag
 * that makes Activate, Hide, SetObjectRects and Navigate answer E_FAIL, while the object lives on
 * until Release. Navigate checks its input, then records, and only then hands an address without a
 * body to the desktop's browser.
 */
#include "platform/webview/detail/LinuxWebView.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/webview/DesktopBrowser.h"

namespace webviewdetail {

WebViewRecord& Record() {
    static WebViewRecord record;
    return record;
}

std::string HeaderValue(LPCSTR headers, const char* name) {
    if (headers == nullptr) {
        return {};
    }
    const std::size_t nameLength = std::strlen(name);
    const char* line = headers;
    while (*line != '\0') {
        // The scan stops at CR, LF or the terminator, so a last line without a line break also
        // gets a valid end.
        const char* end = line + std::strcspn(line, "\r\n");
        const std::size_t length = static_cast<std::size_t>(end - line);
        // The length test comes first so that line[nameLength] stays inside the line. For
        // "Content-Type" the colon must be at index 12, so "Content-Type-X: 1" does not match.
        bool match = length > nameLength && line[nameLength] == ':';
        for (std::size_t i = 0; match && i < nameLength; ++i) {
            match = std::tolower(static_cast<unsigned char>(line[i])) ==
                    std::tolower(static_cast<unsigned char>(name[i]));
        }
        if (match) {
            const char* value = line + nameLength + 1;
            while (value < end && (*value == ' ' || *value == '\t')) {
                ++value;
            }
            return std::string(value, end);
        }
        line = end;
        while (*line == '\r' || *line == '\n') {
            ++line;
        }
    }
    return {};
}

LinuxWebView::LinuxWebView() {
    Record().Live.push_back(this);
}

LinuxWebView::~LinuxWebView() {
    std::vector<const LinuxWebView*>& live = Record().Live;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

HRESULT LinuxWebView::QueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) {
        return E_POINTER;
    }
    if (riid == IID_IUnknown || riid == IID_IWebView) {
        *ppvObject = static_cast<IWebView*>(this);
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG LinuxWebView::AddRef() {
    return ++m_uiRefCount;
}

ULONG LinuxWebView::Release() {
    // The count goes into a local because the member is gone after delete this.
    const ULONG count = --m_uiRefCount;
    if (count == 0) {
        delete this;
    }
    return count;
}

HRESULT LinuxWebView::SetHostWindow(HWND host) {
    m_hHost = host;
    return S_OK;
}

HRESULT LinuxWebView::Activate(const RECT& rect) {
    if (m_bClosed) {
        return E_FAIL;
    }
    m_kState.Rect = rect;
    m_kState.Shown = true;
    return S_OK;
}

HRESULT LinuxWebView::Hide() {
    if (m_bClosed) {
        return E_FAIL;
    }
    m_kState.Shown = false;
    return S_OK;
}

HRESULT LinuxWebView::SetObjectRects(const RECT& position, const RECT&) {
    if (m_bClosed) {
        return E_FAIL;
    }
    m_kState.Rect = position;
    return S_OK;
}

HRESULT LinuxWebView::Navigate(LPCSTR address, const BYTE* body, UINT length, LPCSTR headers) {
    if (m_bClosed) {
        return E_FAIL;
    }
    if (address == nullptr || address[0] == '\0' || (body == nullptr && length != 0)) {
        return E_INVALIDARG;
    }
    WebNavigation navigation;
    navigation.Host = m_hHost;
    navigation.Address = address;
    // The length alone decides between form and plain open: a non-null body with length 0 counts
    // as no body.
    if (length != 0) {
        navigation.Body.assign(reinterpret_cast<const char*>(body), length);
    }
    navigation.ContentType = HeaderValue(headers, "Content-Type");
    // The entry is made before the open service is asked, and S_OK does not depend on the
    // service's answer.
    Record().Navigations.push_back(navigation);
    // A page opened without a form can be shown by the desktop's browser; a POST cannot be
    // handed over, so it stays recorded only.
    if (length == 0) {
        OpenInDesktopBrowser(address);
    }
    return S_OK;
}

HRESULT LinuxWebView::Close() {
    m_bClosed = true;
    m_kState.Shown = false;
    m_hHost = nullptr;
    return S_OK;
}

} // namespace webviewdetail
