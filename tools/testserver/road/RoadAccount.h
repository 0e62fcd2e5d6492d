#pragma once

// The account and character data that the login road's handlers read and change: one plain
// record per account, as the test server's accounts file describes it. Created, deleted and
// renamed characters change the record for the run only. Texts that go on the wire are kept in
// their wire form (fixed, zero-padded byte fields) so that nothing is re-encoded.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/shell/MainCharZoneData.h"

inline constexpr std::size_t kCharNameSize = 16;
inline constexpr std::size_t kMapNameSize = 12;
inline constexpr std::size_t kLookBlockSize = 43;
inline constexpr std::size_t kMaxCharacters = 5;
inline constexpr std::size_t kCouponTierCount = 6;

using CharName = std::array<std::uint8_t, kCharNameSize>; // zero-padded, maybe unterminated
using MapName = std::array<std::uint8_t, kMapNameSize>;   // zero-padded
using RoadAppearance = std::array<std::uint8_t, 4>;       // class and gender, hair, colour, face
using LookBlock = std::array<std::uint8_t, kLookBlockSize>;

// One item a character owns, as the zone login's item list (4/71) sends it: a located item,
// its location key (storage type in bits 10-15, slot index in bits 0-9), its id and the class
// data the client reads by the id's class, sent as it stands with its length.
struct RoadItem {
    std::uint16_t key = 0;
    std::uint16_t itemId = 0xFFFF;
    std::vector<std::uint8_t> data; // at most 255 bytes
};

struct RoadCharacter {
    std::uint32_t charNo = 0; // unique on the server
    std::uint8_t slot = 0;    // 0 to 4
    CharName name{};
    std::uint16_t level = 1;
    MapName map{};
    RoadAppearance appearance{0x85, 0, 0, 0};
    LookBlock lookBlock = DefaultLookBlock(); // twenty u16 parts, a u16, a u8
    std::uint8_t renameRequired = 0;          // 1: only the forced rename lets it play
    std::uint8_t renameSecond = 0;            // cleared with renameRequired
    std::uint16_t selectRefusal = 0;          // not 0: 4/1 for it is refused with this code
    std::uint16_t deleteRefusal = 0;          // not 0: 5/7 for it is refused with this code
    std::uint16_t forcedRenameResult = 0;     // not 0: 45/9 for it gets this result, no change
    std::vector<RoadItem> items;              // at most 255, in the list's order

    // DefaultLookBlock
    //   Every one of the twenty parts 0xFFFF (none), the trailing u16 and u8 zero.
    static LookBlock DefaultLookBlock();
};

// Where a character on a map arrives at zone login.
struct ArrivalPoint {
    MapName map{};
    std::uint32_t x = 0;
    std::uint32_t y = 0;
};

// One tier of the hair shop's price table.
struct CouponTier {
    std::uint16_t itemId = 0xFFFF; // 0xFFFF: no coupon for the tier
    std::uint16_t count = 0;
};

// The settings blocks the world manager keeps for the account; an empty one is sent as absent.
struct AccountDataBlocks {
    std::optional<std::array<std::uint8_t, 1024>> quickSlots;
    std::optional<std::array<std::uint8_t, 23>> gameOptions;
    std::optional<std::array<std::uint8_t, 52>> systemOptions;
    std::optional<std::array<std::uint8_t, 226>> windowLayout;
    std::optional<std::array<std::uint8_t, 242>> keyMapping;
};

struct RoadAccount {
    std::string name;                        // the account name of the world login
    std::uint16_t characterHandle = 1;       // sent in 3/20, expected back in the zone login
    std::vector<RoadCharacter> characters;   // at most five, slots distinct
    int selectedSlot = -1;                   // set by 4/1; -1 none
    std::vector<ArrivalPoint> arrivalPoints; // the first is also the map of new characters
    std::array<CouponTier, kCouponTierCount> coupons{};
    AccountDataBlocks dataBlocks;
    std::uint16_t prisonMinutes = 0; // not 0: the account is in prison for so many minutes
    // The codes that answer the next hair-shop purchases in turn (each used once), changing
    // nothing.
    std::vector<std::uint16_t> purchaseRefusals;
    // The codes with which the next create requests (5/1) are refused, the first next; each
    // refusal takes its code off.
    std::vector<std::uint16_t> createRefusals;
    // The length of the zone login's main-character message (4/73): its layout's, or another.
    std::size_t mainCharDataSize = MainCharZoneData::kSize;
};

// MakeCharName
//   The 16-byte name field of text: its first 16 bytes, zero-padded.
CharName MakeCharName(std::string_view text);

// MakeMapName
//   The 12-byte map field of text: its first 12 bytes, zero-padded.
MapName MakeMapName(std::string_view text);

// FindCharacter
//   The account's character in slot; null when none.
RoadCharacter* FindCharacter(RoadAccount& account, std::uint8_t slot);
const RoadCharacter* FindCharacter(const RoadAccount& account, std::uint8_t slot);

// FindSelectedCharacter
//   The character of the account's selected slot; null when none is selected or it is gone.
const RoadCharacter* FindSelectedCharacter(const RoadAccount& account);
RoadCharacter* FindSelectedCharacter(RoadAccount& account);

// FindArrivalPoint
//   The first arrival point on map; null when none names it.
const ArrivalPoint* FindArrivalPoint(const RoadAccount& account, const MapName& map);

// IsNameInAccount
//   True when a character of the account other than except (null: none) has all 16 name bytes
//   equal to name.
bool IsNameInAccount(const RoadAccount& account, const CharName& name,
                     const RoadCharacter* except = nullptr);
