/*
 * Builds the time-stamp probe and the server clock, and checks the probe when it comes back. The
 * probe carries a computed pattern around two stamp fields, so any changed byte outside them can
 * be found without storing what was sent. HandleTimeStampProbe sees it on two legs: the zone leg
 * forwards it to the world manager's route, and the other leg ends the trip. The building and
 * checking sides must agree on IsStampByte and ProbePatternByte.
 */
#include "tools/testserver/road/GameStateMessages.h"

#include <string>

#include "platform/system/LittleEndian.h"
#include "tools/testserver/road/BodyWriter.h"
#include "tools/testserver/road/RoadCodes.h"

namespace {

bool IsStampByte(std::size_t index) {
    return (index >= kFirstStampOffset && index < kFirstStampOffset + 4) ||
           (index >= kSecondStampOffset && index < kSecondStampOffset + 4);
}

} // namespace

std::uint8_t ProbePatternByte(std::size_t index) {
    // Depends on the position alone: index 0 gives 7, index 1 gives 36, and index 9 gives 268,
    // which wraps to 12. The factor is odd, so values repeat only after 256 positions.
    return static_cast<std::uint8_t>((index * 29 + 7) & 0xFF);
}

ServerReply BuildTimeStampProbe() {
    std::vector<std::uint8_t> body(kTimeStampProbeSize, 0);
    for (std::size_t i = 0; i < body.size(); i++) {
        // The stamps start at 0 so that the handler can tell a stamp that was filled in from one
        // that was not.
        body[i] = IsStampByte(i) ? 0 : ProbePatternByte(i);
    }
    return MakeReply(RoadMsg::kTimeStampProbe, std::move(body));
}

ServerReply BuildServerClock(const ServerClockFields& clock) {
    BodyWriter body;
    // The order of this list is the order on the wire. The signed fields are sent as their 32-bit
    // patterns, and the offset after them takes a single byte.
    for (std::int32_t field :
         {clock.second, clock.minute, clock.hour, clock.dayOfMonth, clock.month, clock.year,
          clock.weekday, clock.dayOfYear, clock.daylightSaving}) {
        body.U32(static_cast<std::uint32_t>(field));
    }
    body.U8(static_cast<std::uint8_t>(clock.gmtOffset));
    return MakeReply(RoadMsg::kServerClock, body.Take());
}

std::vector<ServerReply> BuildGameStateMessages() {
    std::vector<ServerReply> replies = {BuildTimeStampProbe(), BuildServerClock(kGameServerClock)};
    for (ServerReply& reply : replies) {
        // The builders leave the route and the hold time alone; both are set here for each message
        // alike.
        reply.route = ReplyRoute::AccountZone;
        reply.holdMs = kGameStateHoldMs;
    }
    return replies;
}

RoadResult HandleTimeStampProbe(ProbeLeg leg, std::uint8_t department, std::uint16_t command,
                                std::span<const std::uint8_t> body) {
    if (!RoadMsg::Is(RoadMsg::kTimeStampProbe, department, command)) {
        return RoadResult{};
    }
    if (body.size() != kTimeStampProbeSize) {
        return RefuseLength(department, command, kTimeStampProbeSize, body.size());
    }
    // The length was matched above, so each index is valid and both stamps can be loaded below.
    // Stamp bytes are skipped because they are expected to change; the refusal names the first
    // other byte that did.
    for (std::size_t i = 0; i < body.size(); i++) {
        if (!IsStampByte(i) && body[i] != ProbePatternByte(i)) {
            return RefuseField(department, command, "byte " + std::to_string(i) + " changed");
        }
    }
    const std::uint32_t first = LittleEndian::LoadU32(body.data() + kFirstStampOffset);
    const std::uint32_t second = LittleEndian::LoadU32(body.data() + kSecondStampOffset);
    if (first == 0) {
        return RefuseField(department, command, "the first stamp is 0");
    }
    // On the zone leg only the first stamp may be set. The body is copied into the forwarded
    // message with its second stamp still 0, so that stamp has to be filled in before the other
    // leg accepts the probe.
    if (leg == ProbeLeg::Zone) {
        if (second != 0) {
            return RefuseField(department, command, "the second stamp is set on the zone");
        }
        ServerReply forward = MakeReply(RoadMsg::kTimeStampProbe, {body.begin(), body.end()});
        forward.route = ReplyRoute::AccountWorldManager;
        return HandledWith({std::move(forward)});
    }
    if (second == 0) {
        return RefuseField(department, command, "the second stamp is 0");
    }
    return HandledWith({});
}
