/*
 * Answers a character creation request by checking it step by step and adding the character only
 * after the last check. The first failed check decides the refusal code, so the order matters when
 * several would fail. A preset refusal on the account is used up before the request's content is
 * looked at.
 */
#include "tools/testserver/road/CharCreateHandler.h"

#include <algorithm>

#include "tools/testserver/road/CharCreateReplies.h"
#include "tools/testserver/road/CharNameRules.h"
#include "tools/testserver/road/CharSelectHandler.h"
#include "tools/testserver/road/RoadCodes.h"

namespace {

// 1 + 16 + 4 = 21 bytes, with the appearance starting at 1 + 16 = 17.
constexpr std::size_t kCreateRequestSize = 1 + kCharNameSize + 4;
constexpr std::size_t kNameOffset = 1;
constexpr std::size_t kAppearanceOffset = 17;

// Without an allocator the number is one above the account's highest: 3 and 7 give 8, and no
// characters give 1. Other accounts are not looked at.
std::uint32_t NextCharNo(const CharSelectState& state, const RoadAccount& account) {
    if (state.allocateCharNo != nullptr) {
        return state.allocateCharNo();
    }
    std::uint32_t highest = 0;
    for (const RoadCharacter& character : account.characters) {
        highest = std::max(highest, character.charNo);
    }
    return highest + 1;
}

} // namespace

// For byte 0x19 the low two bits are 1 and the next five are 6, so it passes. Bit 7 and the later
// bytes are not tested.
bool IsCreatableAppearance(const RoadAppearance& appearance) {
    const std::uint8_t field = appearance[0] & 0x03;
    const std::uint8_t classId = (appearance[0] >> 2) & 0x1F;
    return field == 1 &&
           (classId == 1 || classId == 6 || classId == 11 || classId == 16 || classId == 21);
}

RoadResult HandleCharCreate(CharSelectState& state, RoadAccount& account, std::uint8_t department,
                            std::uint16_t command, std::span<const std::uint8_t> body) {
    if (!RoadMsg::Is(RoadMsg::kCreate, department, command)) {
        return RoadResult{};
    }
    if (body.size() != kCreateRequestSize) {
        return RefuseLength(department, command, kCreateRequestSize, body.size());
    }
    // Comes before the slot and name checks, so even a request that would succeed uses up one
    // code; a body of the wrong size does not.
    if (!account.createRefusals.empty()) {
        const std::uint16_t code = account.createRefusals.front();
        account.createRefusals.erase(account.createRefusals.begin());
        return HandledWith({BuildCreateRefused(code)});
    }
    RoadCharacter character;
    character.slot = body[0];
    std::copy_n(body.begin() + kNameOffset, kCharNameSize, character.name.begin());
    std::copy_n(body.begin() + kAppearanceOffset, character.appearance.size(),
                character.appearance.begin());

    if (character.slot >= kMaxCharacters || FindCharacter(account, character.slot) != nullptr ||
        account.characters.size() >= kMaxCharacters) {
        return HandledWith({BuildCreateRefused(RoadCode::kCreateNoSlot)});
    }
    if (!IsValidCharName(character.name)) {
        return HandledWith({BuildCreateRefused(RoadCode::kCreateNameInvalid)});
    }
    if (IsNameTaken(state, account, character.name, nullptr)) {
        return HandledWith({BuildCreateRefused(RoadCode::kCreateNameTaken)});
    }
    if (!IsCreatableAppearance(character.appearance)) {
        return HandledWith({BuildCreateRefused(RoadCode::kCreateBadAppearance)});
    }
    character.charNo = NextCharNo(state, account);
    character.level = 1;
    // Without arrival points the map keeps its default.
    if (!account.arrivalPoints.empty()) {
        character.map = account.arrivalPoints.front().map;
    }
    account.characters.push_back(character);
    return HandledWith({BuildCreateDone(character)});
}
