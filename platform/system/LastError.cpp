/*
 * Keeps the code in a thread-local, so threads cannot overwrite each other's.
 */
#include "platform/system/LastError.h"

namespace {

thread_local DWORD t_lastError = ERROR_SUCCESS;

} // namespace

DWORD GetLastError() {
    return t_lastError;
}

void SetLastError(DWORD dwErrCode) {
    t_lastError = dwErrCode;
}
