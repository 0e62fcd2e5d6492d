/*
 * Puts test data where the clipboard calls look for it, in the store or on the desktop's
 * clipboard, and empties the store between tests.
 */
#include "platform/win32/ClipboardTesting.h"

#include "platform/win32/Clipboard.h"
#include "platform/win32/detail/ClipboardStore.h"

using namespace win32detail;

bool SetClipboardDataForTesting(UINT format, std::string_view bytes) {
    if (format == CF_TEXT) {
        return SetDesktopClipboardText(bytes);
    }
    if (!IsRegisteredClipboardFormat(format)) {
        return false;
    }
    // Replaces the format's earlier block, so a handle fetched for that one is no longer valid.
    Clipboard().Data[format] = MakeClipboardBlock(bytes.data(), bytes.size());
    return true;
}

void ResetClipboardForTesting() {
    ClipboardStore& store = Clipboard();
    store.Open = false;
    store.Data.clear();
    store.FormatIds.clear();
}
