#pragma once

// The guild list window's page commands. The previous page asks the server for the guild
// list again; the request has no body, so the start row the page would begin at is not sent.

#include <cstdint>

#include "client/ui/KtWinFrame.h"

class GuildListWin : public KtWinFrame {
    NiDeclareTypeRecord(GuildListWin, KtWinFrame);

public:
    // The request for the guild list: department and command on the world-manager connection,
    // with an empty body.
    static constexpr std::uint16_t kRequestGuildListDepartment = 29;
    static constexpr std::uint16_t kRequestGuildListCommand = 3;

    // RequestPrevPage
    //   Asks for the guild list again (RequestGuildList); whether it was sent.
    bool RequestPrevPage();
};

// RequestGuildList
//   Sends the guild list request on the world-manager connection; whether it was sent (false
//   without the connection).
bool RequestGuildList();
