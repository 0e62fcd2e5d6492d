#include "client/services/KtWinAccess.h"

namespace {

KtWinAccess* s_pkWinAccess = nullptr;

} // namespace

// SetWinAccess
//   Swaps in the new access; answers the one before (null when none was installed).
KtWinAccess* SetWinAccess(KtWinAccess* pkAccess) {
    KtWinAccess* pkPrevious = s_pkWinAccess;
    s_pkWinAccess = pkAccess;
    return pkPrevious;
}

// GetWinAccess
//   The installed access, or null.
KtWinAccess* GetWinAccess() {
    return s_pkWinAccess;
}
