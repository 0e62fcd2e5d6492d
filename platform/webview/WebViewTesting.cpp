/*
 * Reads and clears the one record that the views write to through Record(), so the results cover
 * the whole program and not a single view.
 */
#include "platform/webview/WebViewTesting.h"

#include "platform/webview/detail/LinuxWebView.h"

using webviewdetail::LinuxWebView;
using webviewdetail::Record;

const std::vector<WebNavigation>& WebNavigationsForTesting() {
    return Record().Navigations;
}

bool FindWebViewForTesting(HWND host, WebViewState& state) {
    for (const LinuxWebView* view : Record().Live) {
        // A closed view stays in Live until its last Release, so it has to be skipped here.
        if (!view->IsClosed() && view->Host() == host) {
            state = view->State();
            return true;
        }
    }
    return false;
}

int LiveWebViewCountForTesting() {
    return static_cast<int>(Record().Live.size());
}

void ResetWebViewForTesting() {
    Record().Navigations.clear();
}
