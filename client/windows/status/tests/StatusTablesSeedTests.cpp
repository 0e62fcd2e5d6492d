// The seeds of the status-table fuzz target, written into $STATUS_TABLES_FUZZ_SEEDS when it is
// set (fuzz/seeds/status_tables holds what this wrote). Each seed is the player's level, the
// rows of the six tables (a count byte, then u16 length and bytes per row), the player's states
// (a count byte, then u16 id, float seconds, u32 stack count) and the active charged effects (a
// count byte, then 14-byte records).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the bytes in the host's own order. Seed uses it for the row bytes and for the float
// seconds, which therefore land in the seed as the machine stores them, while the integers go
// through PutU16 and PutU32 and come out low byte first on any host.
void Put(Bytes& kOut, const void* pvData, std::size_t uiSize) {
    const auto* pucData = static_cast<const std::uint8_t*>(pvData);
    kOut.insert(kOut.end(), pucData, pucData + uiSize);
}

void PutU16(Bytes& kOut, std::uint16_t usValue) {
    kOut.push_back(static_cast<std::uint8_t>(usValue));
    kOut.push_back(static_cast<std::uint8_t>(usValue >> 8));
}

void PutU32(Bytes& kOut, std::uint32_t uiValue) {
    for (int i = 0; i < 4; i++) {
        kOut.push_back(static_cast<std::uint8_t>(uiValue >> (8 * i)));
    }
}

// Copies at most uiWidth characters and writes no terminating zero, so the row must be zero-filled
// beforehand: a shorter text then ends at the first zero left behind it, and one that fills the
// width has no end mark. The offset and width must lie inside the row, as the writes are not
// checked.
void PutText(Bytes& kRow, std::size_t uiOffset, const std::string& kText, std::size_t uiWidth) {
    for (std::size_t i = 0; i < kText.size() && i < uiWidth; i++) {
        kRow[uiOffset + i] = static_cast<std::uint8_t>(kText[i]);
    }
}

void PutU32At(Bytes& kRow, std::size_t uiOffset, std::uint32_t uiValue) {
    for (int i = 0; i < 4; i++) {
        kRow[uiOffset + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(uiValue >> (8 * i));
    }
}

// The rows: a view row (display name at 70, icon at 329, group at 506, category at 522, shown
// flag at 526), a state row (stack flag at 285), the charged rows and a tip row.
Bytes View(std::uint16_t usId, const std::string& kName, std::uint32_t uiCategory,
           std::uint8_t ucShown = 1) {
    Bytes kRow(600, 0);
    kRow[0] = static_cast<std::uint8_t>(usId);
    kRow[1] = static_cast<std::uint8_t>(usId >> 8);
    PutText(kRow, 2, "State" + std::to_string(usId), 32);
    PutText(kRow, 70, kName, 64);
    PutText(kRow, 329, "AbState01", 32);
    // Categories 0 to 3 get the group "BUFF", 4 and up "DEBUFF"; of the rows made below only
    // "Poison", category 4, takes the second.
    PutText(kRow, 506, uiCategory < 4 ? "BUFF" : "DEBUFF", 16);
    PutU32At(kRow, 522, uiCategory);
    kRow[526] = ucShown;
    return kRow;
}

Bytes State(std::uint16_t usId, std::uint8_t ucStacks) {
    Bytes kRow(300, 0);
    kRow[0] = static_cast<std::uint8_t>(usId);
    kRow[1] = static_cast<std::uint8_t>(usId >> 8);
    PutText(kRow, 2, "State" + std::to_string(usId), 32);
    kRow[285] = ucStacks;
    return kRow;
}

Bytes Effect(std::uint16_t usId, const std::string& kName) {
    Bytes kRow(44, 0);
    kRow[0] = static_cast<std::uint8_t>(usId);
    kRow[1] = static_cast<std::uint8_t>(usId >> 8);
    PutText(kRow, 2, kName, 32);
    return kRow;
}

Bytes Icon(std::uint16_t usId, const std::string& kName, const std::string& kDisplay) {
    Bytes kRow(102, 0);
    kRow[0] = static_cast<std::uint8_t>(usId);
    kRow[1] = static_cast<std::uint8_t>(usId >> 8);
    PutText(kRow, 2, kName, 32);
    PutU32At(kRow, 34, 3);
    PutText(kRow, 38, "AbState01", 32);
    PutText(kRow, 70, kDisplay, 32);
    return kRow;
}

Bytes Message(std::uint16_t usId, const std::string& kName) {
    Bytes kRow(34, 0);
    kRow[0] = static_cast<std::uint8_t>(usId);
    kRow[1] = static_cast<std::uint8_t>(usId >> 8);
    PutText(kRow, 2, kName, 32);
    return kRow;
}

Bytes Tip(std::uint32_t uiNumber, const std::string& kText, std::uint8_t ucMin,
          std::uint8_t ucMax) {
    Bytes kRow(290, 0);
    PutU32At(kRow, 0, uiNumber);
    PutText(kRow, 32, kText, 256);
    kRow[288] = ucMin;
    kRow[289] = ucMax;
    return kRow;
}

// The row is taken by value, so the caller's copy keeps its length. A size below the row's drops
// the tail and with it the later fields: a state row cut to 10 bytes ends inside the name that
// starts at 2 and has no stack flag at 285.
Bytes Cut(Bytes kRow, std::size_t uiSize) {
    kRow.resize(uiSize);
    return kRow;
}

// Year in bits 0 to 7, month in 8 to 12, day in 13 to 18, hour in 19 to 24, minute from 25 up. The
// parts are not masked, so one too large would spill into the next; a year of 255 is the largest
// that fits. PackDate(12, 12, 12, 12, 13) is 12 + 3072 + 98304 + 6291456 + 436207616 = 442600460.
constexpr std::uint32_t PackDate(std::uint32_t uiYear, std::uint32_t uiMonth, std::uint32_t uiDay,
                                 std::uint32_t uiHour, std::uint32_t uiMinute) {
    return uiYear | (uiMonth << 8) | (uiDay << 13) | (uiHour << 19) | (uiMinute << 25);
}

struct StateEntry {
    std::uint16_t usId;
    float fSeconds;
    std::uint32_t uiStacks;
};

// Seed writes the fields one by one rather than the struct's memory, so padding after usId does
// not get in: 4 + 2 + 4 + 4 gives the 14 bytes of a record.
struct Charged {
    std::uint32_t uiKey;
    std::uint16_t usId;
    std::uint32_t uiStart;
    std::uint32_t uiEnd;
};

// No table count is written, so kTables must hold six lists and an empty table must still be
// passed as {}; its zero count byte keeps the states and charged effects in their places. The
// counts are cut to a byte and the row lengths to 16 bits, so a list may hold at most 255 entries.
// "buffs-only.bin" comes to 1 + (1 + 8 * 602) + (1 + 8 * 302) + 4 + (1 + 8 * 10) + 1 = 7321 bytes.
Bytes Seed(std::uint8_t ucLevel, const std::vector<std::vector<Bytes>>& kTables,
           const std::vector<StateEntry>& kStates, const std::vector<Charged>& kCharged) {
    Bytes kOut;
    kOut.push_back(ucLevel);
    for (const std::vector<Bytes>& kRows : kTables) {
        kOut.push_back(static_cast<std::uint8_t>(kRows.size()));
        for (const Bytes& kRow : kRows) {
            PutU16(kOut, static_cast<std::uint16_t>(kRow.size()));
            Put(kOut, kRow.data(), kRow.size());
        }
    }
    kOut.push_back(static_cast<std::uint8_t>(kStates.size()));
    for (const StateEntry& kState : kStates) {
        PutU16(kOut, kState.usId);
        Put(kOut, &kState.fSeconds, sizeof(kState.fSeconds));
        PutU32(kOut, kState.uiStacks);
    }
    kOut.push_back(static_cast<std::uint8_t>(kCharged.size()));
    for (const Charged& kRecord : kCharged) {
        PutU32(kOut, kRecord.uiKey);
        PutU16(kOut, kRecord.usId);
        PutU32(kOut, kRecord.uiStart);
        PutU32(kOut, kRecord.uiEnd);
    }
    return kOut;
}

} // namespace

TEST(StatusTablesSeeds, WritesTheFuzzSeedsWhenAsked) {
    const char* pcFolder = std::getenv("STATUS_TABLES_FUZZ_SEEDS");
    // Without the folder the test is skipped, not failed, and builds no seed.
    if (pcFolder == nullptr) {
        GTEST_SKIP() << "STATUS_TABLES_FUZZ_SEEDS is not set";
    }
    std::vector<Bytes> kManyViews;
    std::vector<Bytes> kManyStates;
    std::vector<StateEntry> kManyEntries;
    for (std::uint16_t us = 1; us <= 8; us++) {
        // 1 + us % 3 spreads the eight rows over the categories 2, 3, 1, 2, 3, 1, 2, 3. The
        // matching state rows all have the stack flag set, and the held states last 30 to 240
        // seconds with stack counts 1 to 8.
        kManyViews.push_back(View(us, "B" + std::to_string(us), 1u + us % 3u));
        kManyStates.push_back(State(us, 1));
        kManyEntries.push_back({us, 30.0f * us, us});
    }
    std::vector<Bytes> kEffects;
    std::vector<Bytes> kIcons;
    std::vector<Bytes> kMessages;
    for (std::uint16_t us = 1; us <= 5; us++) {
        const std::string kName = "E" + std::to_string(us);
        kEffects.push_back(Effect(us, kName));
        kIcons.push_back(Icon(us, kName, "Icon " + std::to_string(us)));
        kMessages.push_back(Message(us, kName));
    }
    std::vector<Charged> kManyCharged;
    for (std::uint32_t ui = 0; ui < 12; ui++) {
        // The ids run 0 to 5 twice. Id 0 has no row in the effect, icon and message tables, whose
        // ids are 1 to 5, so records 0 and 6 find nothing by id. The end year grows from 20 to 31,
        // and record 0 ends at the very minute it starts.
        kManyCharged.push_back({ui, static_cast<std::uint16_t>(ui % 6), PackDate(20, 5, 5, 5, 5),
                                PackDate(20 + ui, 5, 5, 5, 5)});
    }
    const struct {
        const char* pcName;
        Bytes kBytes;
    } akSeeds[] = {
        {"full.bin",
         Seed(10,
              {{View(1, "Shield", 1), View(2, "Haste", 2), View(3, "Might", 0),
                View(4, "Poison", 4), View(5, "Hidden", 1, 0)},
               {State(1, 0), State(2, 1), State(4, 0)},
               {Effect(1, "MallPotion"), Effect(2, "StorageExtension")},
               {Icon(1, "MallPotion", "Mall Potion")},
               {Message(1, "MallPotion")},
               {Tip(1, "Tip one", 1, 99), Tip(2, "Tip two", 20, 30)}},
              {{1, 25.0f, 0}, {2, 90.0f, 3}, {3, -1.0f, 0}, {4, 700000.0f, 0}, {5, 10.0f, 0}},
              {{7, 1, PackDate(12, 12, 12, 12, 13), PackDate(40, 1, 1, 0, 0)},
               {8, 2, PackDate(12, 1, 1, 0, 0), PackDate(255, 0, 0, 0, 0)}})},
        {"buffs-only.bin", Seed(1, {kManyViews, kManyStates, {}, {}, {}, {}}, kManyEntries, {})},
        {"charged-only.bin", Seed(50, {{}, {}, kEffects, kIcons, kMessages, {}}, {}, kManyCharged)},
        {"short-rows.bin", Seed(5,
                                {{Cut(View(1, "x", 1), 100)},
                                 {Cut(State(1, 1), 10)},
                                 {Bytes{1}},
                                 {Bytes{1, 0, 'a', 'b'}},
                                 {Bytes{}},
                                 {Cut(Tip(1, "t", 1, 9), 200)}},
                                {{1, 5.0f, 2}}, {})},
    };
    for (const auto& kSeed : akSeeds) {
        // Binary mode keeps a 0x0A byte from being written as two bytes on Windows. The folder
        // must exist already, since fopen does not create it; the assertion then ends the test at
        // the first file that cannot be opened.
        std::FILE* pkFile = std::fopen((std::string(pcFolder) + "/" + kSeed.pcName).c_str(), "wb");
        ASSERT_NE(pkFile, nullptr) << kSeed.pcName;
        EXPECT_EQ(std::fwrite(kSeed.kBytes.data(), 1, kSeed.kBytes.size(), pkFile),
                  kSeed.kBytes.size());
        std::fclose(pkFile);
    }
}
