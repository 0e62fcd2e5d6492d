#pragma once

// What tests read back of the web views: every navigation in order, and the state of the view
// that a host window embeds.

#include <string>
#include <vector>

#include "platform/win32/WinTypes.h"

// One navigation as a view was asked for it.
struct WebNavigation {
    HWND Host = nullptr;
    std::string Address;
    std::string Body;        // the form body, empty for a plain open
    std::string ContentType; // the Content-Type header's value, empty when none was given
};

// The state of a live view.
struct WebViewState {
    RECT Rect{}; // the last position, in the host's client coordinates
    bool Shown = false;
};

// WebNavigationsForTesting
//   Every navigation since the last reset, oldest first.
const std::vector<WebNavigation>& WebNavigationsForTesting();

// FindWebViewForTesting
//   True with the state of the live (not closed) view hosted by the window; false when none.
bool FindWebViewForTesting(HWND host, WebViewState& state);

// LiveWebViewCountForTesting
//   The number of views created and not yet destroyed (released to the last reference).
int LiveWebViewCountForTesting();

// ResetWebViewForTesting
//   Forgets the navigations (the live views stay).
void ResetWebViewForTesting();
