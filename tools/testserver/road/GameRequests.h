#pragma once

// The requests the client sends while the player is in the world, each with the body length its
// layout gives: a fixed length, or a text behind its length byte (at most a limit), or the
// records a count names. The test server checks every such request as it reads it, so that an
// end-to-end test sees a layout broken on the wire; a request outside the table is not the
// game's and is left to the other handlers.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "tools/testserver/road/ServerReply.h"

// Which connection a request arrived on.
enum class RequestConnection : std::uint8_t { Zone, WorldManager };

// How a request's body length is made up.
enum class RequestLength : std::uint8_t {
    Fixed,       // exactly uiSize bytes
    FixedOrNone, // uiSize bytes or none
    Text,        // uiSize bytes, a length byte n (at most uiLimit), n bytes
    Roar,        // a kind byte, n (at most uiLimit) and n bytes of text with its NUL
    StoreOpen,   // the 31-byte header, 12 bytes per record of the count in byte 30 (bits 1-7)
    Report,      // 288 bytes, a u16 L (at most uiLimit), L bytes
};

struct GameRequestRule {
    std::uint8_t ucDepartment;
    std::uint16_t usCommand;
    RequestConnection eConnection;
    RequestLength eLength;
    std::uint32_t uiSize;
    std::uint32_t uiLimit;
};

// FindGameRequestRule
//   The rule of the request on the connection; none when the table does not hold it.
std::optional<GameRequestRule> FindGameRequestRule(RequestConnection eConnection,
                                                   std::uint8_t ucDepartment,
                                                   std::uint16_t usCommand);

// CheckGameRequest
//   NotHandled for a request outside the table; BadLength ("d/c: expected E bytes, got A",
//   the expected length as the rule reads it from the body) when the body breaks its rule;
//   Handled with nothing to send otherwise.
RoadResult CheckGameRequest(RequestConnection eConnection, std::uint8_t ucDepartment,
                            std::uint16_t usCommand, std::span<const std::uint8_t> body);
