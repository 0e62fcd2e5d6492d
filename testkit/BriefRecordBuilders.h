#pragma once

// Builds the brief records the server announces characters with, byte by byte at their wire
// offsets (little-endian), for tests, benchmarks and seed writers:
//   PlayerBriefBuilder().Handle(7).Name("Aria").Position(1200, 3400).Class(1).Bytes();
//   BriefList({player1.Bytes(), player2.Bytes()});
// The builders know the layouts on their own, apart from the client's readers, so that a test
// compares two descriptions of the same bytes. Nothing is checked: a builder makes
// contradictory records on purpose when asked (class bits that disagree, a wrong count).

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

using BriefBytes = std::vector<std::uint8_t>;

// One other player: 157 bytes. Starts all zero but for the metamorphosis mob id (65535, none),
// the action index (255, none) and the equipment look (every item id 0xFFFF, levels 0).
class PlayerBriefBuilder {
public:
    static constexpr std::size_t kSize = 157;

    PlayerBriefBuilder();

    // Handle (0), Name (2: the text's first 16 bytes, zero-padded), X (18), Y (22),
    // Direction (26), State (27).
    PlayerBriefBuilder& Handle(std::uint16_t handle);
    PlayerBriefBuilder& Name(std::string_view name);
    PlayerBriefBuilder& X(std::uint32_t x);
    PlayerBriefBuilder& Y(std::uint32_t y);
    PlayerBriefBuilder& Position(std::uint32_t x, std::uint32_t y);
    PlayerBriefBuilder& Direction(std::uint8_t direction);
    PlayerBriefBuilder& State(std::uint8_t state);

    // Class
    //   Byte 28, and unless told not to the class bits 2-6 of the appearance byte 0 (29).
    PlayerBriefBuilder& Class(std::uint8_t classId, bool alsoAppearanceBits = true);

    // Appearance
    //   The four appearance bytes at 29, as given (class bits included).
    PlayerBriefBuilder& Appearance(std::uint8_t byte0, std::uint8_t hair, std::uint8_t hairColour,
                                   std::uint8_t face);

    // EquipId / EquipLevels / EquipLook
    //   The equipment look at 33: the u16 item id at an even look offset below 40, the three
    //   level bytes (look bytes 40-42), or all 43 bytes.
    PlayerBriefBuilder& EquipId(std::size_t lookOffset, std::uint16_t itemId);
    PlayerBriefBuilder& EquipLevels(std::uint8_t byte40, std::uint8_t byte41, std::uint8_t byte42);
    PlayerBriefBuilder& EquipLook(const std::uint8_t (&look)[43]);

    // HouseModel / HouseTitle
    //   The house states' fields over the look: the model id at 29; the title flag at 41 and
    //   the title's first 30 bytes, zero-padded, at 42.
    PlayerBriefBuilder& HouseModel(std::uint8_t modelId);
    PlayerBriefBuilder& HouseTitle(std::uint8_t flag, std::string_view title);

    // RidingId (76), MetamorphMobId (78), Action (80 the index, 81 the elapsed milliseconds),
    // Title (83 kind, 84 level, 85 the special title id).
    PlayerBriefBuilder& RidingId(std::uint16_t ridingId);
    PlayerBriefBuilder& MetamorphMobId(std::uint16_t mobId);
    PlayerBriefBuilder& Action(std::uint8_t index, std::uint16_t elapsedMs);
    PlayerBriefBuilder& Title(std::uint8_t kind, std::uint8_t level, std::uint16_t specialId = 0);

    // AbState
    //   Sets bit (state mod 8) of byte 87 + state / 8; states beyond the set's 496 bits are
    //   ignored.
    PlayerBriefBuilder& AbState(std::uint32_t state);

    // GuildId (149), PlayerKind (153), Academy (154), MiniPet (155), Spare (156).
    PlayerBriefBuilder& GuildId(std::uint32_t guildId);
    PlayerBriefBuilder& PlayerKind(std::uint8_t kind);
    PlayerBriefBuilder& Academy(std::uint8_t academy);
    PlayerBriefBuilder& MiniPet(std::uint8_t miniPet);
    PlayerBriefBuilder& Spare(std::uint8_t spare);

    // Bytes
    //   The record's 157 bytes.
    const BriefBytes& Bytes() const { return m_bytes; }

private:
    BriefBytes m_bytes;
};

// One monster or NPC: 77 bytes, all zero at the start (tail kind 0, no states).
class MobBriefBuilder {
public:
    static constexpr std::size_t kSize = 77;

    MobBriefBuilder();

    // Handle (0), Mode (2), MobId (3), X (5), Y (9), Direction (13), TailKind (14).
    MobBriefBuilder& Handle(std::uint16_t handle);
    MobBriefBuilder& Mode(std::uint8_t mode);
    MobBriefBuilder& MobId(std::uint16_t mobId);
    MobBriefBuilder& X(std::uint32_t x);
    MobBriefBuilder& Y(std::uint32_t y);
    MobBriefBuilder& Position(std::uint32_t x, std::uint32_t y);
    MobBriefBuilder& Direction(std::uint8_t direction);
    MobBriefBuilder& TailKind(std::uint8_t kind);

    // MapName
    //   The text's first 12 bytes, zero-padded, at 15-26 (the tail of kind 1; the kind byte is
    //   left as it is).
    MobBriefBuilder& MapName(std::string_view name);

    // AbState
    //   Sets bit (state mod 8) of byte 15 + state / 8 (the tail of kind 0); states beyond the
    //   tail's 496 bits are ignored.
    MobBriefBuilder& AbState(std::uint32_t state);

    // Tail
    //   The tail's byte at index (0-61), for a tail of any kind.
    MobBriefBuilder& Tail(std::size_t index, std::uint8_t value);

    const BriefBytes& Bytes() const { return m_bytes; }

private:
    BriefBytes m_bytes;
};

// One door: 48 bytes, all zero at the start.
class DoorBriefBuilder {
public:
    static constexpr std::size_t kSize = 48;

    DoorBriefBuilder();

    // Handle (0), MobId (2), X (4), Y (8), Direction (12), Mode (13), Name (14: the text's
    // first 32 bytes, zero-padded), Scale (46, thousandths).
    DoorBriefBuilder& Handle(std::uint16_t handle);
    DoorBriefBuilder& MobId(std::uint16_t mobId);
    DoorBriefBuilder& X(std::uint32_t x);
    DoorBriefBuilder& Y(std::uint32_t y);
    DoorBriefBuilder& Position(std::uint32_t x, std::uint32_t y);
    DoorBriefBuilder& Direction(std::uint8_t direction);
    DoorBriefBuilder& Mode(std::uint8_t mode);
    DoorBriefBuilder& Name(std::string_view name);
    DoorBriefBuilder& Scale(std::uint16_t thousandths);

    const BriefBytes& Bytes() const { return m_bytes; }

private:
    BriefBytes m_bytes;
};

// BriefList
//   A list message body: the number of records as a u8 (its low byte), then the records one
//   after another.
BriefBytes BriefList(const std::vector<BriefBytes>& records);

// BriefList (count)
//   The same with the count byte given, so that it may disagree with the records.
BriefBytes BriefList(std::uint8_t count, const std::vector<BriefBytes>& records);
