// The seeds of the status-answer fuzz target, written into $STATUS_ANSWERS_FUZZ_SEEDS when it is
// set (fuzz/seeds/status_answers holds what this wrote). Each seed is the message picked (0:
// 4/223, 1: a stat point answer with the next byte picking 95, 97, 101 or 103, 2: 24/2 with a
// title list) and its body.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void PutU16(Bytes& kOut, std::uint16_t usValue) {
    kOut.push_back(static_cast<std::uint8_t>(usValue));
    kOut.push_back(static_cast<std::uint8_t>(usValue >> 8));
}

void PutU32(Bytes& kOut, std::uint32_t uiValue) {
    for (int i = 0; i < 4; i++) {
        kOut.push_back(static_cast<std::uint8_t>(uiValue >> (8 * i)));
    }
}

struct Entry {
    std::uint8_t m_ucStep;
    std::uint8_t m_ucKind;
    std::uint32_t m_uiValue;
};

// Passive
//   4/223: skill id, HP step x 10, the count given, then the entries (cut to uiBytes of them
//   when uiBytes is not 0).
Bytes Passive(std::uint16_t usSkill, std::uint16_t usStep, std::uint16_t usCount,
              std::initializer_list<Entry> kEntries, std::size_t uiBytes = 0) {
    Bytes kSeed{0};
    PutU16(kSeed, usSkill);
    PutU16(kSeed, usStep);
    PutU16(kSeed, usCount);
    Bytes kBody;
    for (const Entry& kEntry : kEntries) {
        kBody.push_back(kEntry.m_ucStep);
        kBody.push_back(kEntry.m_ucKind);
        PutU32(kBody, kEntry.m_uiValue);
    }
    if (uiBytes != 0 && uiBytes < kBody.size()) {
        kBody.resize(uiBytes);
    }
    kSeed.insert(kSeed.end(), kBody.begin(), kBody.end());
    return kSeed;
}

// Title
//   24/2: title id, level byte, value, result, then the title list (u16 count, id and level
//   byte pairs) and the row the detail column shows.
Bytes Title(std::uint8_t ucId, std::uint8_t ucLevel, std::uint16_t usResult,
            std::initializer_list<std::pair<std::uint8_t, std::uint8_t>> kTitles,
            std::uint16_t usRow) {
    Bytes kSeed{2, ucId, ucLevel};
    PutU16(kSeed, 0);
    PutU16(kSeed, usResult);
    PutU16(kSeed, static_cast<std::uint16_t>(kTitles.size()));
    for (const auto& [ucTitle, ucLevelState] : kTitles) {
        kSeed.push_back(ucTitle);
        kSeed.push_back(ucLevelState);
    }
    PutU16(kSeed, usRow);
    return kSeed;
}

TEST(StatusAnswersSeeds, WritesTheFuzzSeedsWhenAsked) {
    const struct {
        const char* m_pcName;
        Bytes m_kSeed;
    } akSeeds[] = {
        {"passive-fury.bin",
         Passive(1, 100, 4, {{0, 28, 50}, {0, 29, 60}, {2, 30, 70}, {2, 31, 80}})},
        {"passive-endure.bin", Passive(2, 109, 2, {{1, 32, 9}, {1, 33, 10}})},
        {"passive-short.bin", Passive(3, 100, 3, {{0, 35, 99}, {1, 35, 98}}, 9)},
        {"passive-no-header.bin", Bytes{0, 1, 0, 100}},
        {"stat-raised.bin", Bytes{1, 0, 0}},
        {"stat-refused.bin", Bytes{1, 1, 0x21, 0}},
        {"stat-lowered-bad-stat.bin", Bytes{1, 2, 9}},
        {"stat-lower-refused-short.bin", Bytes{1, 3, 5}},
        {"title-set.bin", Title(3, 0xC2, 0x0A01, {{1, 0x80}, {3, 0xC2}, {5, 0x41}}, 1)},
        {"title-gather.bin", Title(10, 1, 0x0A01, {{10, 0xC1}, {0, 0}}, 0)},
    };
    const char* pcFolder = std::getenv("STATUS_ANSWERS_FUZZ_SEEDS");
    for (const auto& kSeed : akSeeds) {
        ASSERT_GE(kSeed.m_kSeed.size(), 3u) << kSeed.m_pcName;
        if (pcFolder == nullptr) {
            continue;
        }
        const std::string kPath = std::string(pcFolder) + "/" + kSeed.m_pcName;
        std::FILE* pkFile = std::fopen(kPath.c_str(), "wb");
        ASSERT_NE(pkFile, nullptr) << kPath;
        EXPECT_EQ(std::fwrite(kSeed.m_kSeed.data(), 1, kSeed.m_kSeed.size(), pkFile),
                  kSeed.m_kSeed.size());
        std::fclose(pkFile);
    }
}

} // namespace
