/*
 * Turns an account's stored blocks and prison minutes into reply bodies. The five block builders
 * differ only in message id and member and share BuildBlock; the prison state is written directly
 * as two 16-bit values.
 */
#include "tools/testserver/road/AccountDataReplies.h"

#include "tools/testserver/road/BodyWriter.h"
#include "tools/testserver/road/RoadCodes.h"

namespace {

// N comes from the type of the member, so the builders name no size, and a changed array length
// changes the reply. The 226-byte window layout gives 227 bytes, present or absent.
template <std::size_t N>
ServerReply BuildBlock(RoadMsg::Id id, const std::optional<std::array<std::uint8_t, N>>& block) {
    BodyWriter body;
    if (block.has_value()) {
        body.U8(1).Bytes(*block);
    } else {
        body.U8(0).Zeros(N);
    }
    return MakeReply(id, body.Take());
}

} // namespace

ServerReply BuildQuickSlotData(const AccountDataBlocks& blocks) {
    return BuildBlock(RoadMsg::kQuickSlotData, blocks.quickSlots);
}

ServerReply BuildGameOptionBlock(const AccountDataBlocks& blocks) {
    return BuildBlock(RoadMsg::kGameOptionBlock, blocks.gameOptions);
}

ServerReply BuildSystemOptionBlock(const AccountDataBlocks& blocks) {
    return BuildBlock(RoadMsg::kSystemOptionBlock, blocks.systemOptions);
}

ServerReply BuildWindowLayoutBlock(const AccountDataBlocks& blocks) {
    return BuildBlock(RoadMsg::kWindowLayoutBlock, blocks.windowLayout);
}

ServerReply BuildKeyMappingBlock(const AccountDataBlocks& blocks) {
    return BuildBlock(RoadMsg::kKeyMappingBlock, blocks.keyMapping);
}

ServerReply BuildPrisonState(std::uint16_t prisonMinutes) {
    const std::uint16_t code = prisonMinutes != 0 ? RoadCode::kInPrison : RoadCode::kNotInPrison;
    return MakeReply(RoadMsg::kPrisonState, BodyWriter().U16(code).U16(prisonMinutes).Take());
}
