#pragma once

// The services' one way onto the zone connection: the shell installs the send at start-up
// (KtNetManager::Send); the emote words, the stat point requests and the route walk's gate
// request send through it. Until it is installed a send writes one line naming what was not
// sent on the debugger output and answers false.

#include <cstdint>
#include <functional>

// ZoneSendHook
//   Sends one message of department and command with length bytes of body on the zone
//   connection.
using ZoneSendHook = std::function<void(std::uint16_t usDepartment, std::uint16_t usCommand,
                                        const void* pvBody, std::uint32_t uiLength)>;

// SetZoneSendHook
//   Installs the send and returns the one it replaces; an empty hook uninstalls it.
ZoneSendHook SetZoneSendHook(ZoneSendHook kHook);

// SendZoneMessage
//   Sends through the installed hook and returns true; false, nothing sent, without one.
bool SendZoneMessage(std::uint16_t usDepartment, std::uint16_t usCommand, const void* pvBody,
                     std::uint32_t uiLength);
