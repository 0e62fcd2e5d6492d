// Writes the seeds of the character-message fuzz target:
//   character_messages_seed_writer <folder>
// Each seed is the reader byte (0 the title message, 1 the main-character message, 2 the
// ground-item list, 3 and 4 the scenario watches 27/5 and 27/7) and a body: titles of three
// pairs (one in use, one of id 10), of 451 and 452 pairs, one whose length does not hold its
// count; a main-character message of its size and one a byte short; a ground-item list of two
// records (one large) and one a byte short; scenario watches of a 32-byte name and of a name a
// byte short.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "client/shell/GroundItemMessages.h"
#include "client/shell/MainCharZoneData.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void PutU16(Bytes& body, std::size_t at, std::uint16_t value) {
    body[at] = static_cast<std::uint8_t>(value & 0xFF);
    body[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void PutU32(Bytes& body, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; i++) {
        body[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Titles
//   A title message of selected id, kind and count, with uiPairs pairs (ids from 1, flags owned
//   at level 2, the first in use).
Bytes Titles(std::uint16_t selected, std::uint8_t kind, std::uint16_t count, std::size_t pairs) {
    Bytes body(5 + 2 * pairs, 0);
    PutU16(body, 0, selected);
    body[2] = kind;
    PutU16(body, 3, count);
    for (std::size_t i = 0; i < pairs; i++) {
        body[5 + 2 * i] = static_cast<std::uint8_t>(i % 250 + 1);
        body[6 + 2 * i] = i == 0 ? 0xC2 : 0x82;
    }
    return body;
}

Bytes MainCharData(std::size_t size) {
    namespace L = MainCharZoneData;
    Bytes body(L::kSize, 0);
    PutU16(body, L::kHandle, 4660);
    PutU32(body, L::kHP, 950);
    PutU32(body, L::kSP, 420);
    PutU32(body, L::kZoneValue1, 1);
    PutU32(body, L::kZoneValue2, 2);
    PutU32(body, L::kZoneValue3, 3);
    PutU32(body, L::kX, 3550);
    PutU32(body, L::kY, 3634);
    body.resize(size, 0);
    return body;
}

// AreaName
//   A scenario area name field of the size ("Garden" then zeros).
Bytes AreaName(std::size_t size) {
    Bytes body(size, 0);
    const char name[] = "Garden";
    for (std::size_t i = 0; i + 1 < sizeof(name) && i < size; i++) {
        body[i] = static_cast<std::uint8_t>(name[i]);
    }
    return body;
}

// GroundItems
//   A ground-item list of two records, the second a large item, cut or padded to size bytes.
Bytes GroundItems(std::size_t size) {
    namespace R = GroundItemRecord;
    Bytes body(GroundItemList::kHeaderSize + 2 * R::kSize, 0);
    body[0] = 2;
    for (std::size_t i = 0; i < 2; i++) {
        const std::size_t at = GroundItemList::kHeaderSize + i * R::kSize;
        PutU16(body, at + R::kHandle, static_cast<std::uint16_t>(301 + i));
        PutU16(body, at + R::kItemId, static_cast<std::uint16_t>(101 + i));
        PutU32(body, at + R::kX, 3550);
        PutU32(body, at + R::kY, static_cast<std::uint32_t>(3634 + 20 * i));
        body[at + R::kFlags] = i == 1 ? R::kLargeFlag : 0;
    }
    body.resize(size, 0);
    return body;
}

bool WriteSeed(const std::string& path, std::uint8_t reader, const Bytes& body) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "character_messages_seed_writer: cannot write %s\n", path.c_str());
        return false;
    }
    const bool written = std::fputc(reader, file) == reader &&
                         std::fwrite(body.data(), 1, body.size(), file) == body.size();
    return std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: character_messages_seed_writer <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    Bytes tool = Titles(5001, 10, 3, 3);
    tool[7] = 10;
    tool[8] = 0xC1;
    const struct {
        const char* name;
        std::uint8_t reader;
        Bytes body;
    } seeds[] = {
        {"titles_three.seed", 0, tool},
        {"titles_451.seed", 0, Titles(0xFFFF, 0, 451, 451)},
        {"titles_452.seed", 0, Titles(0xFFFF, 0, 452, 452)},
        {"titles_short.seed", 0, Titles(0xFFFF, 0, 4, 3)},
        {"main_char.seed", 1, MainCharData(MainCharZoneData::kSize)},
        {"main_char_short.seed", 1, MainCharData(MainCharZoneData::kSize - 1)},
        {"ground_items.seed", 2, GroundItems(1 + 2 * GroundItemRecord::kSize)},
        {"ground_items_short.seed", 2, GroundItems(2 * GroundItemRecord::kSize)},
        {"watch_entering.seed", 3, AreaName(32)},
        {"watch_leaving.seed", 4, AreaName(32)},
        {"watch_short.seed", 3, AreaName(31)},
    };
    for (const auto& seed : seeds) {
        if (!WriteSeed(folder + "/" + seed.name, seed.reader, seed.body)) {
            return 1;
        }
    }
    return 0;
}
