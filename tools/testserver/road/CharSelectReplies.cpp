/*
 * Turns account data, slots and codes into the byte layouts of the character-select replies. Each
 * builder fills a body in wire order and hands it to MakeReply with its message id. The character
 * list is built from fixed-size entries, which are laid out by offset rather than appended.
 */
#include "tools/testserver/road/CharSelectReplies.h"

#include <algorithm>

#include "platform/system/LittleEndian.h"
#include "tools/testserver/road/BodyWriter.h"
#include "tools/testserver/road/RoadCodes.h"

CharListEntry BuildCharListEntry(const RoadCharacter& character) {
    namespace L = CharListEntryLayout;
    // Zeroed first because the fields leave gaps, which are sent as part of the entry. Each array
    // copied below must fit before the next offset: the map's 12 bytes at 23 end at 34.
    CharListEntry entry{};
    LittleEndian::StoreU32(entry.data() + L::kCharNo, character.charNo);
    std::copy(character.name.begin(), character.name.end(), entry.begin() + L::kName);
    LittleEndian::StoreU16(entry.data() + L::kLevel, character.level);
    entry[L::kSlot] = character.slot;
    std::copy(character.map.begin(), character.map.end(), entry.begin() + L::kMap);
    std::copy(character.appearance.begin(), character.appearance.end(),
              entry.begin() + L::kAppearance);
    std::copy(character.lookBlock.begin(), character.lookBlock.end(),
              entry.begin() + L::kLookBlock);
    entry[L::kRenameRequired] = character.renameRequired;
    entry[L::kRenameSecond] = character.renameSecond;
    return entry;
}

ServerReply BuildCharacterList(const RoadAccount& account) {
    // One capped count drives both the count byte and the loop, so the two always agree. An
    // account with more than kMaxCharacters characters has only its first ones listed.
    const std::size_t count = std::min(account.characters.size(), kMaxCharacters);
    BodyWriter body;
    body.U16(account.characterHandle).U8(static_cast<std::uint8_t>(count));
    for (std::size_t i = 0; i < count; i++) {
        body.Bytes(BuildCharListEntry(account.characters[i]));
    }
    return MakeReply(RoadMsg::kCharacterList, body.Take());
}

ServerReply BuildSelectRefused(std::uint16_t code) {
    return MakeReply(RoadMsg::kSelectRefused, BodyWriter().U16(code).Take());
}

ServerReply BuildSelectAccepted(std::string_view address, std::uint16_t port) {
    std::array<std::uint8_t, kZoneAddressFieldSize> field{};
    const std::size_t length = std::min(address.size(), kZoneAddressFieldSize - 1);
    std::copy_n(address.begin(), length, field.begin());
    return MakeReply(RoadMsg::kSelectAccepted, BodyWriter().Bytes(field).U16(port).Take());
}

ServerReply BuildDeleteRefused(std::uint16_t code) {
    return MakeReply(RoadMsg::kDeleteRefused, BodyWriter().U16(code).Take());
}

ServerReply BuildDeleteDone(std::uint8_t slot) {
    return MakeReply(RoadMsg::kDeleteDone, BodyWriter().U8(slot).Take());
}

ServerReply BuildRenameResult(std::uint8_t slot, const CharName& name, std::uint16_t result) {
    return MakeReply(RoadMsg::kRenameResult, BodyWriter().U8(slot).Bytes(name).U16(result).Take());
}

// The result comes first here but last in BuildRenameResult, so the two bodies cannot share one
// writer sequence.
ServerReply BuildForcedRenameResult(std::uint16_t result, std::uint8_t slot, const CharName& name) {
    return MakeReply(RoadMsg::kForcedRenameResult,
                     BodyWriter().U16(result).U8(slot).Bytes(name).Take());
}
