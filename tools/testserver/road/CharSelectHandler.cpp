/*
 * Answers select, delete, rename and forced rename by changing the account in place and returning
 * the one reply for each request. HandleCharSelect recognises the message, checks the body length,
 * and only then passes the slot and name to a helper. Each helper looks the slot up, tests its
 * refusals first and writes to the account last, so a refused request leaves it unchanged. Both
 * renames share the name test in IsNameTaken, which the state's callback can widen beyond this
 * account.
 */
#include "tools/testserver/road/CharSelectHandler.h"

#include <algorithm>

#include "tools/testserver/road/CharNameRules.h"
#include "tools/testserver/road/CharSelectReplies.h"
#include "tools/testserver/road/RoadCodes.h"

namespace {

constexpr std::size_t kSlotRequestSize = 1;
// The slot byte followed by the name field, hence the offset of 1 that HandleCharSelect gives
// ReadName.
constexpr std::size_t kRenameRequestSize = 1 + kCharNameSize;

// Checks no bounds itself: the caller must already have matched the body against
// kRenameRequestSize. The whole field is copied, including what follows a terminator, because
// IsValidCharName judges those bytes too.
CharName ReadName(std::span<const std::uint8_t> body, std::size_t offset) {
    CharName name{};
    std::copy_n(body.begin() + static_cast<std::ptrdiff_t>(offset), name.size(), name.begin());
    return name;
}

RoadResult Select(CharSelectState& state, RoadAccount& account, std::uint8_t slot) {
    const RoadCharacter* character = FindCharacter(account, slot);
    if (character == nullptr) {
        return HandledWith({BuildSelectRefused(RoadCode::kSelectNoCharacter)});
    }
    // A nonzero value is itself the code sent to the client. Testing it before selectedSlot is
    // written keeps an earlier selection when this one is refused.
    if (character->selectRefusal != 0) {
        return HandledWith({BuildSelectRefused(character->selectRefusal)});
    }
    account.selectedSlot = slot;
    return HandledWith({BuildSelectAccepted(state.zoneAddress, state.zonePort)});
}

RoadResult Delete(RoadAccount& account, std::uint8_t slot) {
    const RoadCharacter* character = FindCharacter(account, slot);
    if (character == nullptr) {
        return HandledWith({BuildDeleteRefused(RoadCode::kDeleteNoCharacter)});
    }
    if (character->deleteRefusal != 0) {
        return HandledWith({BuildDeleteRefused(character->deleteRefusal)});
    }
    // Erasing invalidates the character pointer, so nothing below may use it and the reply is
    // built from the slot number alone. The remaining characters keep their own slot numbers.
    std::erase_if(account.characters,
                  [slot](const RoadCharacter& other) { return other.slot == slot; });
    if (account.selectedSlot == slot) {
        account.selectedSlot = -1;
    }
    return HandledWith({BuildDeleteDone(slot)});
}

RoadResult Rename(const CharSelectState& state, RoadAccount& account, std::uint8_t slot,
                  const CharName& name) {
    RoadCharacter* character = FindCharacter(account, slot);
    // The three failures share one code, so the client cannot tell them apart. Passing the
    // character as the exception means its own present name does not count as taken within the
    // account.
    if (character == nullptr || !IsValidCharName(name) ||
        IsNameTaken(state, account, name, character)) {
        return HandledWith({BuildRenameResult(slot, name, RoadCode::kRenameRefused)});
    }
    character->name = name;
    return HandledWith({BuildRenameResult(slot, name, RoadCode::kRenameDone)});
}

RoadResult ForcedRename(const CharSelectState& state, RoadAccount& account, std::uint8_t slot,
                        const CharName& name) {
    RoadCharacter* character = FindCharacter(account, slot);
    // A preset result wins over every later test: it is sent even when no rename is due or the
    // name is bad, and the flags stay as they are.
    if (character != nullptr && character->forcedRenameResult != 0) {
        return HandledWith({BuildForcedRenameResult(character->forcedRenameResult, slot, name)});
    }
    if (character == nullptr || character->renameRequired == 0) {
        return HandledWith({BuildForcedRenameResult(RoadCode::kForcedRenameNotDue, slot, name)});
    }
    if (!IsValidCharName(name) || IsNameTaken(state, account, name, character)) {
        return HandledWith({BuildForcedRenameResult(RoadCode::kForcedRenameBadName, slot, name)});
    }
    character->name = name;
    // With this flag at 0 a repeated request is answered with kForcedRenameNotDue, unless a preset
    // result applies.
    character->renameRequired = 0;
    character->renameSecond = 0;
    return HandledWith({BuildForcedRenameResult(RoadCode::kForcedRenameDone, slot, name)});
}

} // namespace

bool IsNameTaken(const CharSelectState& state, const RoadAccount& account, const CharName& name,
                 const RoadCharacter* except) {
    // The callback runs only when the account itself has no match. An empty std::function throws
    // when called, so it is tested first and then counts as no match elsewhere.
    return IsNameInAccount(account, name, except) ||
           (state.isNameTaken != nullptr && state.isNameTaken(name));
}

RoadResult HandleCharSelect(CharSelectState& state, RoadAccount& account, std::uint8_t department,
                            std::uint16_t command, std::span<const std::uint8_t> body) {
    const bool slotRequest = RoadMsg::Is(RoadMsg::kSelect, department, command) ||
                             RoadMsg::Is(RoadMsg::kDelete, department, command);
    const bool renameRequest = RoadMsg::Is(RoadMsg::kRename, department, command) ||
                               RoadMsg::Is(RoadMsg::kForcedRename, department, command);
    // Must come before the dispatch below, which reads body[0] unchecked: an empty select body is
    // refused here. Other messages skip both length tests and reach the default result at the end.
    if (slotRequest && body.size() != kSlotRequestSize) {
        return RefuseLength(department, command, kSlotRequestSize, body.size());
    }
    if (renameRequest && body.size() != kRenameRequestSize) {
        return RefuseLength(department, command, kRenameRequestSize, body.size());
    }
    if (RoadMsg::Is(RoadMsg::kSelect, department, command)) {
        return Select(state, account, body[0]);
    }
    if (RoadMsg::Is(RoadMsg::kDelete, department, command)) {
        return Delete(account, body[0]);
    }
    if (RoadMsg::Is(RoadMsg::kRename, department, command)) {
        return Rename(state, account, body[0], ReadName(body, 1));
    }
    if (RoadMsg::Is(RoadMsg::kForcedRename, department, command)) {
        return ForcedRename(state, account, body[0], ReadName(body, 1));
    }
    return RoadResult{};
}
