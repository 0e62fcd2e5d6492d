/*
 * Maps each of the six account-data requests to its reply builder and answers with that one reply.
 * ReplyFor does the choosing, and its nullopt is what marks a message as not handled here. The
 * account is only read, so a repeated request gets the same answer while the account stays the
 * same.
 */
#include "tools/testserver/road/AccountDataHandler.h"

#include "tools/testserver/road/AccountDataReplies.h"
#include "tools/testserver/road/RoadCodes.h"

namespace {

// The reply of an account-data request; nullopt for another message.
std::optional<ServerReply> ReplyFor(const RoadAccount& account, std::uint8_t department,
                                    std::uint16_t command) {
    const AccountDataBlocks& blocks = account.dataBlocks;
    if (RoadMsg::Is(RoadMsg::kQuickSlotRequest, department, command)) {
        return BuildQuickSlotData(blocks);
    }
    if (RoadMsg::Is(RoadMsg::kGameOptionRequest, department, command)) {
        return BuildGameOptionBlock(blocks);
    }
    if (RoadMsg::Is(RoadMsg::kWindowLayoutRequest, department, command)) {
        return BuildWindowLayoutBlock(blocks);
    }
    if (RoadMsg::Is(RoadMsg::kKeyMappingRequest, department, command)) {
        return BuildKeyMappingBlock(blocks);
    }
    if (RoadMsg::Is(RoadMsg::kSystemOptionRequest, department, command)) {
        return BuildSystemOptionBlock(blocks);
    }
    if (RoadMsg::Is(RoadMsg::kPrisonRequest, department, command)) {
        return BuildPrisonState(account.prisonMinutes);
    }
    return std::nullopt;
}

} // namespace

RoadResult HandleAccountDataRequest(const RoadAccount& account, std::uint8_t department,
                                    std::uint16_t command, std::span<const std::uint8_t> body) {
    // The reply is built before the body is checked because its presence tells whether the message
    // is one of the six. A known request with 3 body bytes is therefore refused for its length,
    // while an unknown one with the same body stays NotHandled.
    std::optional<ServerReply> reply = ReplyFor(account, department, command);
    if (!reply.has_value()) {
        return RoadResult{};
    }
    if (!body.empty()) {
        return RefuseLength(department, command, 0, body.size());
    }
    return HandledWith({std::move(*reply)});
}
