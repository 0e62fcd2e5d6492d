/*
 * Builds the fixed byte fields for names and maps, and looks up an account's records by linear
 * search. Lookups compare whole padded arrays, so a key must be padded the same way to match. The
 * pointers handed back point into the account's own vectors, so adding or removing elements there
 * can invalidate them.
 */
#include "tools/testserver/road/RoadAccount.h"

#include <algorithm>

namespace {

template <std::size_t N>
std::array<std::uint8_t, N> MakeField(std::string_view text) {
    std::array<std::uint8_t, N> field{};
    const std::size_t length = std::min(text.size(), N);
    for (std::size_t i = 0; i < length; i++) {
        field[i] = static_cast<std::uint8_t>(text[i]);
    }
    return field;
}

} // namespace

LookBlock RoadCharacter::DefaultLookBlock() {
    LookBlock block{};
    std::fill(block.begin(), block.begin() + 40, std::uint8_t{0xFF});
    return block;
}

CharName MakeCharName(std::string_view text) {
    return MakeField<kCharNameSize>(text);
}

MapName MakeMapName(std::string_view text) {
    return MakeField<kMapNameSize>(text);
}

RoadCharacter* FindCharacter(RoadAccount& account, std::uint8_t slot) {
    for (RoadCharacter& character : account.characters) {
        if (character.slot == slot) {
            return &character;
        }
    }
    return nullptr;
}

const RoadCharacter* FindCharacter(const RoadAccount& account, std::uint8_t slot) {
    // The cast only lets both overloads share one search loop: the called overload changes
    // nothing, and the result becomes const again on return.
    return FindCharacter(const_cast<RoadAccount&>(account), slot);
}

RoadCharacter* FindSelectedCharacter(RoadAccount& account) {
    // Checked before the narrowing cast, which would turn -1 into slot 255 and 256 into slot 0.
    if (account.selectedSlot < 0 || account.selectedSlot > 255) {
        return nullptr;
    }
    return FindCharacter(account, static_cast<std::uint8_t>(account.selectedSlot));
}

const RoadCharacter* FindSelectedCharacter(const RoadAccount& account) {
    return FindSelectedCharacter(const_cast<RoadAccount&>(account));
}

const ArrivalPoint* FindArrivalPoint(const RoadAccount& account, const MapName& map) {
    for (const ArrivalPoint& point : account.arrivalPoints) {
        if (point.map == map) {
            return &point;
        }
    }
    return nullptr;
}

bool IsNameInAccount(const RoadAccount& account, const CharName& name,
                     const RoadCharacter* except) {
    return std::any_of(account.characters.begin(), account.characters.end(),
                       [&](const RoadCharacter& character) {
                           // Identity is by address, so except must point into account.characters;
                           // a copy would count as a clash with its own original.
                           return &character != except && character.name == name;
                       });
}
