/*
 * Serves the few COM calls needed to get a web view: CLSIDFromString turns the class name into an
 * id, and CoCreateInstance turns that id into a view. The apartment is a mere count, which
 * creation does not consult.
 */
#include "platform/webview/Ole.h"

#include <cstring>

#include "platform/webview/detail/LinuxWebView.h"

namespace {

// How many successful CoInitialize calls are not yet matched by CoUninitialize.
int& ApartmentCount() {
    static int count = 0;
    return count;
}

// The class name of the web view, as the wide text CLSIDFromString compares.
constexpr WCHAR kWebViewProgId[] = u"Shell.Explorer";

} // namespace

HRESULT CoInitialize(LPVOID) {
    return ApartmentCount()++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
    if (ApartmentCount() > 0) {
        --ApartmentCount();
    }
}

HRESULT CLSIDFromString(LPCOLESTR lpsz, CLSID* pclsid) {
    if (lpsz == nullptr || pclsid == nullptr) {
        return E_INVALIDARG;
    }
    std::size_t i = 0;
    // The match is case-sensitive and must end in both texts: "Shell.Explorer2" stops at index 14,
    // where only the known name has ended, and is refused.
    while (kWebViewProgId[i] != 0 && lpsz[i] == kWebViewProgId[i]) {
        ++i;
    }
    if (kWebViewProgId[i] == 0 && lpsz[i] == 0) {
        *pclsid = CLSID_WebView;
        return S_OK;
    }
    *pclsid = CLSID{};
    return CO_E_CLASSSTRING;
}

HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid,
                         LPVOID* ppv) {
    if (ppv == nullptr) {
        return E_POINTER;
    }
    *ppv = nullptr;
    if (!(rclsid == CLSID_WebView) ||
        (dwClsContext & (CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER)) == 0) {
        return REGDB_E_CLASSNOTREG;
    }
    if (pUnkOuter != nullptr) {
        return CLASS_E_NOAGGREGATION;
    }
    IWebView* view = new webviewdetail::LinuxWebView();
    const HRESULT result = view->QueryInterface(riid, ppv);
    // Gives up the creating reference; the caller keeps the one from QueryInterface, and if that
    // failed the view goes away here.
    view->Release();
    return result;
}
