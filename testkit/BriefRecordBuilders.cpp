#include "testkit/BriefRecordBuilders.h"

#include <algorithm>

#include "platform/system/LittleEndian.h"

namespace {

// Every builder writes inside its own record: offset and width come from the layouts below.
void PutU16(BriefBytes& bytes, std::size_t offset, std::uint16_t value) {
    LittleEndian::Store(bytes.data(), bytes.size(), offset, value);
}

void PutU32(BriefBytes& bytes, std::size_t offset, std::uint32_t value) {
    LittleEndian::Store(bytes.data(), bytes.size(), offset, value);
}

// The text's first size bytes at offset, the rest of the field zero.
void PutText(BriefBytes& bytes, std::size_t offset, std::size_t size, std::string_view text) {
    std::fill_n(bytes.data() + offset, size, 0);
    std::copy_n(text.data(), std::min(size, text.size()), bytes.data() + offset);
}

// Bit (state mod 8) of the byte offset + state / 8 of a set of setSize bytes.
void PutStateBit(BriefBytes& bytes, std::size_t offset, std::size_t setSize, std::uint32_t state) {
    if (state / 8 < setSize) {
        bytes[offset + state / 8] |= static_cast<std::uint8_t>(1u << (state % 8));
    }
}

namespace player {
constexpr std::size_t kHandle = 0;
constexpr std::size_t kName = 2;
constexpr std::size_t kX = 18;
constexpr std::size_t kY = 22;
constexpr std::size_t kDirection = 26;
constexpr std::size_t kState = 27;
constexpr std::size_t kClass = 28;
constexpr std::size_t kAppearance = 29;
constexpr std::size_t kEquipLook = 33;
constexpr std::size_t kHouseTitleFlag = 41;
constexpr std::size_t kHouseTitle = 42;
constexpr std::size_t kRidingId = 76;
constexpr std::size_t kMetamorph = 78;
constexpr std::size_t kActionIndex = 80;
constexpr std::size_t kActionElapsed = 81;
constexpr std::size_t kTitleKind = 83;
constexpr std::size_t kTitleLevel = 84;
constexpr std::size_t kSpecialTitle = 85;
constexpr std::size_t kAbStates = 87;
constexpr std::size_t kGuildId = 149;
constexpr std::size_t kPlayerKind = 153;
constexpr std::size_t kAcademy = 154;
constexpr std::size_t kMiniPet = 155;
constexpr std::size_t kSpare = 156;
} // namespace player

namespace mob {
constexpr std::size_t kHandle = 0;
constexpr std::size_t kMode = 2;
constexpr std::size_t kMobId = 3;
constexpr std::size_t kX = 5;
constexpr std::size_t kY = 9;
constexpr std::size_t kDirection = 13;
constexpr std::size_t kTailKind = 14;
constexpr std::size_t kTail = 15;
constexpr std::size_t kTailSize = 62;
constexpr std::size_t kMapNameSize = 12;
} // namespace mob

namespace door {
constexpr std::size_t kHandle = 0;
constexpr std::size_t kMobId = 2;
constexpr std::size_t kX = 4;
constexpr std::size_t kY = 8;
constexpr std::size_t kDirection = 12;
constexpr std::size_t kMode = 13;
constexpr std::size_t kName = 14;
constexpr std::size_t kNameSize = 32;
constexpr std::size_t kScale = 46;
} // namespace door

} // namespace

PlayerBriefBuilder::PlayerBriefBuilder() : m_bytes(kSize, 0) {
    std::fill_n(m_bytes.data() + player::kEquipLook, 40, 0xFF);
    PutU16(m_bytes, player::kMetamorph, 0xFFFF);
    m_bytes[player::kActionIndex] = 0xFF;
}

PlayerBriefBuilder& PlayerBriefBuilder::Handle(std::uint16_t handle) {
    PutU16(m_bytes, player::kHandle, handle);
    return *this;
}

PlayerBriefBuilder& PlayerBriefBuilder::Name(std::string_view name) {
    PutText(m_bytes, player::kName, 16, name);
    return *this;
}

PlayerBriefBuilder& PlayerBriefBuilder::X(std::uint32_t x) {
    PutU32(m_bytes, player::kX, x);
    return *this;
}

PlayerBriefBuilder& PlayerBriefBuilder::Y(std::uint32_t y) {
    PutU32(m_bytes, player::kY, y);
    return *this;
}

PlayerBriefBuilder& PlayerBriefBuilder::Position(std::uint32_t x, std::uint32_t y) {
    return X(x).Y(y);
}

PlayerBriefBuilder& PlayerBriefBuilder::Direction(std::uint8_t direction) {
    m_bytes[player::kDirection] = direction;
    return *this;
}

PlayerBriefBuilder& PlayerBriefBuilder::State(std::uint8_t state) {
    m_bytes[player::kState] = state;
    return *this;
}

PlayerBriefBuilder& PlayerBriefBuilder::Class(std::uint8_t classId, bool alsoAppearanceBits) {
    m_bytes[player::kClass] = classId;
    if (alsoAppearanceBits) {
        std::uint8_t& byte0 = m_bytes[player::kAppearance];
        byte0 = static_cast<std::uint8_t>((byte0 & 0x83) | ((classId & 0x1F) << 2));
    }
    return *this;
}

PlayerBriefBuilder& PlayerBriefBuilder::Appearance(std::uint8_t byte0, std::uint8_t hair,
                                                   std::uint8_t hairColour, std::uint8_t face) {
    m_bytes[player::kAppearance] = byte0;
    m_bytes[player::kAppearance + 1] = hair;
    m_bytes[player::kAppearance + 2] = hairColour;
    m_bytes[player::kAppearance + 3] = face;
    return *this;
}

PlayerBriefBuilder& PlayerBriefBuilder::EquipId(std::size_t lookOffset, std::uint16_t itemId) {
    if (lookOffset < 40 && lookOffset % 2 == 0) {
        PutU16(m_bytes, player::kEquipLook + lookOffset, itemId);
    }
    return *this;
}

PlayerBriefBuilder& PlayerBriefBuilder::EquipLevels(std::uint8_t byte40, std::uint8_t byte41,
                                                    std::uint8_t byte42) {
    m_bytes[player::kEquipLook + 40] = byte40;
    m_bytes[player::kEquipLook + 41] = byte41;
    m_bytes[player::kEquipLook + 42] = byte42;
    return *this;
}

PlayerBriefBuilder& PlayerBriefBuilder::EquipLook(const std::uint8_t (&look)[43]) {
    std::copy_n(look, 43, m_bytes.data() + player::kEquipLook);
    return *this;
}

PlayerBriefBuilder& PlayerBriefBuilder::HouseModel(std::uint8_t modelId) {
    m_bytes[player::kAppearance] = modelId;
    return *this;
}

PlayerBriefBuilder& PlayerBriefBuilder::HouseTitle(std::uint8_t flag, std::string_view title) {
    m_bytes[player::kHouseTitleFlag] = flag;
    PutText(m_bytes, player::kHouseTitle, 30, title);
    return *this;
}

PlayerBriefBuilder& PlayerBriefBuilder::RidingId(std::uint16_t ridingId) {
    PutU16(m_bytes, player::kRidingId, ridingId);
    return *this;
}

PlayerBriefBuilder& PlayerBriefBuilder::MetamorphMobId(std::uint16_t mobId) {
    PutU16(m_bytes, player::kMetamorph, mobId);
    return *this;
}

PlayerBriefBuilder& PlayerBriefBuilder::Action(std::uint8_t index, std::uint16_t elapsedMs) {
    m_bytes[player::kActionIndex] = index;
    PutU16(m_bytes, player::kActionElapsed, elapsedMs);
    return *this;
}

PlayerBriefBuilder& PlayerBriefBuilder::Title(std::uint8_t kind, std::uint8_t level,
                                              std::uint16_t specialId) {
    m_bytes[player::kTitleKind] = kind;
    m_bytes[player::kTitleLevel] = level;
    PutU16(m_bytes, player::kSpecialTitle, specialId);
    return *this;
}

PlayerBriefBuilder& PlayerBriefBuilder::AbState(std::uint32_t state) {
    PutStateBit(m_bytes, player::kAbStates, 62, state);
    return *this;
}

PlayerBriefBuilder& PlayerBriefBuilder::GuildId(std::uint32_t guildId) {
    PutU32(m_bytes, player::kGuildId, guildId);
    return *this;
}

PlayerBriefBuilder& PlayerBriefBuilder::PlayerKind(std::uint8_t kind) {
    m_bytes[player::kPlayerKind] = kind;
    return *this;
}

PlayerBriefBuilder& PlayerBriefBuilder::Academy(std::uint8_t academy) {
    m_bytes[player::kAcademy] = academy;
    return *this;
}

PlayerBriefBuilder& PlayerBriefBuilder::MiniPet(std::uint8_t miniPet) {
    m_bytes[player::kMiniPet] = miniPet;
    return *this;
}

PlayerBriefBuilder& PlayerBriefBuilder::Spare(std::uint8_t spare) {
    m_bytes[player::kSpare] = spare;
    return *this;
}

MobBriefBuilder::MobBriefBuilder() : m_bytes(kSize, 0) {}

MobBriefBuilder& MobBriefBuilder::Handle(std::uint16_t handle) {
    PutU16(m_bytes, mob::kHandle, handle);
    return *this;
}

MobBriefBuilder& MobBriefBuilder::Mode(std::uint8_t mode) {
    m_bytes[mob::kMode] = mode;
    return *this;
}

MobBriefBuilder& MobBriefBuilder::MobId(std::uint16_t mobId) {
    PutU16(m_bytes, mob::kMobId, mobId);
    return *this;
}

MobBriefBuilder& MobBriefBuilder::X(std::uint32_t x) {
    PutU32(m_bytes, mob::kX, x);
    return *this;
}

MobBriefBuilder& MobBriefBuilder::Y(std::uint32_t y) {
    PutU32(m_bytes, mob::kY, y);
    return *this;
}

MobBriefBuilder& MobBriefBuilder::Position(std::uint32_t x, std::uint32_t y) {
    return X(x).Y(y);
}

MobBriefBuilder& MobBriefBuilder::Direction(std::uint8_t direction) {
    m_bytes[mob::kDirection] = direction;
    return *this;
}

MobBriefBuilder& MobBriefBuilder::TailKind(std::uint8_t kind) {
    m_bytes[mob::kTailKind] = kind;
    return *this;
}

MobBriefBuilder& MobBriefBuilder::MapName(std::string_view name) {
    PutText(m_bytes, mob::kTail, mob::kMapNameSize, name);
    return *this;
}

MobBriefBuilder& MobBriefBuilder::AbState(std::uint32_t state) {
    PutStateBit(m_bytes, mob::kTail, mob::kTailSize, state);
    return *this;
}

MobBriefBuilder& MobBriefBuilder::Tail(std::size_t index, std::uint8_t value) {
    if (index < mob::kTailSize) {
        m_bytes[mob::kTail + index] = value;
    }
    return *this;
}

DoorBriefBuilder::DoorBriefBuilder() : m_bytes(kSize, 0) {}

DoorBriefBuilder& DoorBriefBuilder::Handle(std::uint16_t handle) {
    PutU16(m_bytes, door::kHandle, handle);
    return *this;
}

DoorBriefBuilder& DoorBriefBuilder::MobId(std::uint16_t mobId) {
    PutU16(m_bytes, door::kMobId, mobId);
    return *this;
}

DoorBriefBuilder& DoorBriefBuilder::X(std::uint32_t x) {
    PutU32(m_bytes, door::kX, x);
    return *this;
}

DoorBriefBuilder& DoorBriefBuilder::Y(std::uint32_t y) {
    PutU32(m_bytes, door::kY, y);
    return *this;
}

DoorBriefBuilder& DoorBriefBuilder::Position(std::uint32_t x, std::uint32_t y) {
    return X(x).Y(y);
}

DoorBriefBuilder& DoorBriefBuilder::Direction(std::uint8_t direction) {
    m_bytes[door::kDirection] = direction;
    return *this;
}

DoorBriefBuilder& DoorBriefBuilder::Mode(std::uint8_t mode) {
    m_bytes[door::kMode] = mode;
    return *this;
}

DoorBriefBuilder& DoorBriefBuilder::Name(std::string_view name) {
    PutText(m_bytes, door::kName, door::kNameSize, name);
    return *this;
}

DoorBriefBuilder& DoorBriefBuilder::Scale(std::uint16_t thousandths) {
    PutU16(m_bytes, door::kScale, thousandths);
    return *this;
}

BriefBytes BriefList(const std::vector<BriefBytes>& records) {
    return BriefList(static_cast<std::uint8_t>(records.size()), records);
}

BriefBytes BriefList(std::uint8_t count, const std::vector<BriefBytes>& records) {
    BriefBytes body = {count};
    for (const BriefBytes& record : records) {
        body.insert(body.end(), record.begin(), record.end());
    }
    return body;
}
