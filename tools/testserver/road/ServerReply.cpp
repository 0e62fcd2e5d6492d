/*
 * Turns replies into wire bytes and builds the results that handlers return. The Refuse functions
 * leave replies empty and HandledWith leaves reason empty, so the outcome tells which member to
 * read.
 */
#include "tools/testserver/road/ServerReply.h"

#include <algorithm>
#include <utility>

#include "platform/system/LittleEndian.h"

std::uint16_t ReplyOpcode(const ServerReply& reply) {
    // The mask keeps a large command out of the department bits, and the cast drops department
    // bits above the low six. 4/125 gives 4096 + 125 = 4221, or 0x107D, which ReplyPayload stores
    // as 7D 10.
    return static_cast<std::uint16_t>((reply.department << 10) | (reply.command & 0x3FF));
}

std::vector<std::uint8_t> ReplyPayload(const ServerReply& reply) {
    std::vector<std::uint8_t> payload(2 + reply.body.size());
    LittleEndian::StoreU16(payload.data(), ReplyOpcode(reply));
    std::copy(reply.body.begin(), reply.body.end(), payload.begin() + 2);
    return payload;
}

ServerReply MakeReply(MessageId id, std::vector<std::uint8_t> body) {
    // The other members take their defaults: no close, back to the sender, no hold. A caller that
    // needs different values sets them afterwards.
    return ServerReply{id.department, id.command, std::move(body)};
}

RoadResult HandledWith(std::vector<ServerReply> replies) {
    RoadResult result;
    result.outcome = RoadOutcome::Handled;
    result.replies = std::move(replies);
    return result;
}

RoadResult RefuseLength(std::uint8_t department, std::uint16_t command, std::size_t expected,
                        std::size_t actual) {
    RoadResult result;
    result.outcome = RoadOutcome::BadLength;
    result.reason = std::to_string(department) + "/" + std::to_string(command) + ": expected " +
                    std::to_string(expected) + " bytes, got " + std::to_string(actual);
    return result;
}

RoadResult RefuseField(std::uint8_t department, std::uint16_t command, const std::string& why) {
    RoadResult result;
    result.outcome = RoadOutcome::Refused;
    result.reason = std::to_string(department) + "/" + std::to_string(command) + ": " + why;
    return result;
}
