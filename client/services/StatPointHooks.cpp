#include "client/services/StatPointHooks.h"

#include <utility>

#include "platform/system/DebugOutput.h"

namespace {

StatPointSendHook& Send() {
    static StatPointSendHook s_kHook;
    return s_kHook;
}

StatPointPlayer*& Player() {
    static StatPointPlayer* s_pkPlayer = nullptr;
    return s_pkPlayer;
}

} // namespace

StatPointSendHook SetStatPointSendHook(StatPointSendHook kHook) {
    return std::exchange(Send(), std::move(kHook));
}

bool SendStatPointMessage(std::uint16_t usDepartment, std::uint16_t usCommand, const void* pvBody,
                          std::uint32_t uiLength) {
    if (!Send()) {
        OutputDebugStringA("StatPointRequester: no send hook is installed; the request is not "
                           "sent.\n");
        return false;
    }
    Send()(usDepartment, usCommand, pvBody, uiLength);
    return true;
}

StatPointPlayer* SetStatPointPlayer(StatPointPlayer* pkPlayer) {
    return std::exchange(Player(), pkPlayer);
}

StatPointPlayer* GetStatPointPlayer() {
    return Player();
}
