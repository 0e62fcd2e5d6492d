#include "client/ui/KtEscapeHook.h"

namespace {

KtClearPendingEscapeFn s_pfnClearPendingEscape = nullptr;

} // namespace

KtClearPendingEscapeFn SetClearPendingEscapeHook(KtClearPendingEscapeFn pfnClear) {
    const KtClearPendingEscapeFn pfnPrevious = s_pfnClearPendingEscape;
    s_pfnClearPendingEscape = pfnClear;
    return pfnPrevious;
}

void ClearPendingEscape() {
    if (s_pfnClearPendingEscape != nullptr) {
        s_pfnClearPendingEscape();
    }
}
