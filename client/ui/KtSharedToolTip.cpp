/*
 * Stores one raw window pointer, which the setter overwrites without destroying anything.
 */
#include "client/ui/KtSharedToolTip.h"

namespace {

KtWin* g_pkMultiLineTextWin = nullptr;

} // namespace

KtWin* GetMultiLineTextWin() {
    return g_pkMultiLineTextWin;
}

void SetMultiLineTextWin(KtWin* pkWin) {
    g_pkMultiLineTextWin = pkWin;
}
