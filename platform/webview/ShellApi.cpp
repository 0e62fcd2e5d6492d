#include "platform/webview/ShellApi.h"

#include <cstring>

#include "platform/webview/DesktopBrowser.h"

namespace {

// The handle value answered for success: any value above 32 means the file was opened.
constexpr INT_PTR kOpened = 42;

HINSTANCE ResultHandle(INT_PTR value) {
    return reinterpret_cast<HINSTANCE>(value);
}

} // namespace

HINSTANCE ShellExecuteA(HWND, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR, LPCSTR, INT) {
    if (lpOperation == nullptr || std::strcmp(lpOperation, "open") != 0 || lpFile == nullptr) {
        return ResultHandle(SE_ERR_NOASSOC);
    }
    return ResultHandle(OpenInDesktopBrowser(lpFile) ? kOpened : SE_ERR_ACCESSDENIED);
}
