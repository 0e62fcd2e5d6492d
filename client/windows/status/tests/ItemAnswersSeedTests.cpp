// The seeds of the item-answer fuzz target, written into $ITEM_ANSWERS_FUZZ_SEEDS when it is set
// (fuzz/seeds/item_answers holds what this wrote). Each seed is the answer picked (0: 12/35,
// 1: 12/8, 2: 12/54, 3: 12/55), a u16 slot key, a u32 count (the take-out's charged id), a u16
// body length, the body and the frame's time byte.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The bytes go out low first, so 0x1041 becomes 41 10. PutU32 keeps the same order.
void PutU16(Bytes& kOut, std::uint16_t usValue) {
    kOut.push_back(static_cast<std::uint8_t>(usValue));
    kOut.push_back(static_cast<std::uint8_t>(usValue >> 8));
}

void PutU32(Bytes& kOut, std::uint32_t uiValue) {
    for (int i = 0; i < 4; i++) {
        kOut.push_back(static_cast<std::uint8_t>(uiValue >> (8 * i)));
    }
}

// The parts around the body take 1 + 2 + 4 + 2 + 1 = 10 bytes, which is the least size the test
// accepts. For "takeout-taken.bin" that gives 00, 00 00, 4D 00 00 00, 06 00, the six body bytes
// and 01: 16 in all.
Bytes Seed(std::uint8_t ucPick, std::uint16_t usKey, std::uint32_t uiCount, const Bytes& kBody,
           std::uint8_t ucTime) {
    Bytes kSeed{ucPick};
    PutU16(kSeed, usKey);
    PutU32(kSeed, uiCount);
    // The length wraps above 65535 while every body byte is still appended, so a body must stay
    // below 64 KiB for the two to agree.
    PutU16(kSeed, static_cast<std::uint16_t>(kBody.size()));
    kSeed.insert(kSeed.end(), kBody.begin(), kBody.end());
    kSeed.push_back(ucTime);
    return kSeed;
}

// All the u32 values come before the u16 values, whatever the caller wants; a body of another
// shape is given as raw Bytes, as "amount-short.bin" does.
Bytes Body(std::initializer_list<std::uint32_t> kU32s, std::initializer_list<std::uint16_t> kU16s) {
    Bytes kBody;
    for (std::uint32_t uiValue : kU32s) {
        PutU32(kBody, uiValue);
    }
    for (std::uint16_t usValue : kU16s) {
        PutU16(kBody, usValue);
    }
    return kBody;
}

TEST(ItemAnswersSeeds, WriteTheFuzzTargetsSeeds) {
    const struct {
        const char* m_pcName;
        Bytes m_kSeed;
    } akSeeds[] = {
        {"takeout-taken.bin", Seed(0, 0, 77, Body({77}, {0x1041}), 1)},
        {"takeout-bag-full.bin", Seed(0, 0, 77, Body({77}, {0x1045}), 1)},
        {"takeout-short.bin", Seed(0, 0, 77, Body({77}, {}), 1)},
        {"drop-bag-quest.bin", Seed(1, 0x2400, 3, Body({}, {0x0301}), 2)},
        {"drop-equip-other.bin", Seed(1, 0x2000 | 13, 1, Body({}, {0x0302}), 2)},
        {"drop-empty-slot.bin", Seed(1, 0x2400 | 5, 1, Body({}, {0x0301}), 2)},
        {"repair-done.bin", Seed(2, 0, 0, Body({40}, {0x2000 | 13, 6784}), 3)},
        {"repair-refused.bin", Seed(2, 0, 0, Body({40}, {0x2400 | 144, 6786}), 3)},
        {"amount-low.bin", Seed(3, 0, 0, Body({1}, {}), 9)},
        {"amount-short.bin", Seed(3, 0, 0, Bytes{1, 0}, 9)},
    };
    const char* pcFolder = std::getenv("ITEM_ANSWERS_FUZZ_SEEDS");
    for (const auto& kSeed : akSeeds) {
        // This stands before the folder check so that the sizes are tested in ordinary runs too,
        // where nothing is written.
        ASSERT_GE(kSeed.m_kSeed.size(), 10u) << kSeed.m_pcName;
        if (pcFolder == nullptr) {
            continue;
        }
        const std::string kPath = std::string(pcFolder) + "/" + kSeed.m_pcName;
        std::FILE* pkFile = std::fopen(kPath.c_str(), "wb");
        // The folder must already exist, since fopen creates the file but no directory.
        ASSERT_NE(pkFile, nullptr) << kPath;
        // A short write is only an EXPECT failure, so the file is still closed below.
        EXPECT_EQ(std::fwrite(kSeed.m_kSeed.data(), 1, kSeed.m_kSeed.size(), pkFile),
                  kSeed.m_kSeed.size());
        std::fclose(pkFile);
    }
}

} // namespace
