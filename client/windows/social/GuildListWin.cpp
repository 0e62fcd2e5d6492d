/*
 * Sends the body-less guild list request; the previous-page command forwards to the free function
 * and passes its result back unchanged.
 */
#include "client/windows/social/GuildListWin.h"

#include "client/shell/KtNetManager.h"

bool GuildListWin::RequestPrevPage() {
    return RequestGuildList();
}

bool RequestGuildList() {
    return KtNetManager::GetInstance().SendWorld(GuildListWin::kRequestGuildListDepartment,
                                                 GuildListWin::kRequestGuildListCommand, nullptr,
                                                 0);
}
