/*
 * Holds one process-wide send hook and passes messages to it unchanged, or writes a debugger line
 * while it is empty.
 */
#include "client/services/ZoneSend.h"

#include <cstdio>
#include <utility>

#include "platform/system/DebugOutput.h"

namespace {

ZoneSendHook& Send() {
    // Built on first use, so other static initialisers may already install a hook.
    static ZoneSendHook s_kHook;
    return s_kHook;
}

} // namespace

ZoneSendHook SetZoneSendHook(ZoneSendHook kHook) {
    return std::exchange(Send(), std::move(kHook));
}

bool SendZoneMessage(std::uint16_t usDepartment, std::uint16_t usCommand, const void* pvBody,
                     std::uint32_t uiLength) {
    if (!Send()) {
        char acLine[128];
        std::snprintf(acLine, sizeof(acLine),
                      "ZoneSend: no send hook is installed; message %u/%u is not sent.\n",
                      static_cast<unsigned>(usDepartment), static_cast<unsigned>(usCommand));
        OutputDebugStringA(acLine);
        return false;
    }
    Send()(usDepartment, usCommand, pvBody, uiLength);
    // The hook returns nothing, so true means handed over, not delivered.
    return true;
}
