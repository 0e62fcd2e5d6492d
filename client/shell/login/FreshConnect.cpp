/*
 * Gives a reused connection a clean start, closing a flagged loss before the stored address is
 * dialled.
 */
#include "client/shell/login/FreshConnect.h"

#include "client/shell/KtNetConnection.h"

bool ConnectStoredAfresh(KtNetConnection* pkConnection) {
    if (pkConnection == nullptr) {
        return false;
    }
    if (pkConnection->IsDisconnected()) {
        pkConnection->Close();
    }
    return pkConnection->ConnectStored();
}
