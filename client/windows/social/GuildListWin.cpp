#include "client/windows/social/GuildListWin.h"

#include "client/shell/KtNetManager.h"

bool GuildListWin::RequestPrevPage() {
    return KtNetManager::GetInstance().SendWorld(kRequestGuildListDepartment,
                                                 kRequestGuildListCommand, nullptr, 0);
}
