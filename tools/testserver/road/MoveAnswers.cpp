/*
 * Turns a movement request into at most one reply and keeps no state between calls. Walk and run
 * share one path that differs only in the speed sent, while a stop gets its own position back.
 * Each command is matched together with its body size, so a wrong length ends in no answer.
 */
#include "tools/testserver/road/MoveAnswers.h"

#include <utility>
#include <vector>

#include "platform/system/LittleEndian.h"

namespace {

constexpr std::uint8_t kActDepartment = 8;
constexpr std::uint16_t kStopCommand = 18;
constexpr std::uint16_t kWalkCommand = 23;
constexpr std::uint16_t kRunCommand = 25;
constexpr MessageId kPlacePlayer{kActDepartment, 27};
constexpr MessageId kMoveTo{kActDepartment, 105};
// Where the destination lies in a move request.
constexpr std::size_t kDestinationOffset = 8;

// MoveTo
//   8/105 of the handle to (x, y) at the speed, facing along the move (flags 0).
ServerReply MoveTo(std::uint16_t usHandle, std::uint32_t uiX, std::uint32_t uiY,
                   std::uint16_t usSpeed) {
    // Bytes 2 to 9 and the flags in byte 20 keep the zero fill.
    std::vector<std::uint8_t> kBody(kMoveAnswerSize, 0);
    LittleEndian::StoreU16(kBody.data(), usHandle);
    LittleEndian::StoreU32(kBody.data() + 10, uiX);
    LittleEndian::StoreU32(kBody.data() + 14, uiY);
    LittleEndian::StoreU16(kBody.data() + 18, usSpeed);
    return MakeReply(kMoveTo, std::move(kBody));
}

} // namespace

std::optional<ServerReply> AnswerMoveRequest(std::uint16_t usHandle, std::uint8_t ucDepartment,
                                             std::uint16_t usCommand,
                                             std::span<const std::uint8_t> kBody) {
    if (ucDepartment != kActDepartment) {
        return std::nullopt;
    }
    if ((usCommand == kWalkCommand || usCommand == kRunCommand) &&
        kBody.size() == kMoveRequestSize) {
        // Only the destination is read, x at 8 and y at 12; the start in the first eight bytes is
        // ignored. The size test above covers both loads.
        return MoveTo(usHandle, LittleEndian::LoadU32(kBody.data() + kDestinationOffset),
                      LittleEndian::LoadU32(kBody.data() + kDestinationOffset + 4),
                      usCommand == kRunCommand ? kServerRunSpeed : kServerWalkSpeed);
    }
    if (usCommand == kStopCommand && kBody.size() == kStopRequestSize) {
        // Request and answer share the x, y layout, so the bytes go back unparsed.
        return MakeReply(kPlacePlayer, std::vector<std::uint8_t>(kBody.begin(), kBody.end()));
    }
    return std::nullopt;
}
