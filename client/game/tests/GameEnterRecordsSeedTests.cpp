// The seeds of the entering-records fuzz target, written into $GAME_ENTER_RECORDS_FUZZ_SEEDS when
// it is set (fuzz/seeds/game_enter_records holds what this wrote). A seed is a row of records as
// the world manager's replies carry them: a kind byte (0 the bar layout 28/5, 1 the game options
// 28/11, 2 the game options 22/11, 3 the window layout 28/13, 4 the key map 28/15), a u16 length
// and the reply's body (a present byte, then the record). Without the variable each record of
// the right size is checked to be taken or not as its seed says.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "client/game/AccountBlocks.h"
#include "client/services/OptionBlocks.h"
#include "platform/system/LittleEndian.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

enum Kind : std::uint8_t { kBars, kOptions, kOptions22, kLayout, kKeys };

// The record sizes the replies carry, by kind.
constexpr std::size_t kRecordSizes[] = {kShortCutBarLayoutReceived, kGameOptionRecordSize,
                                        kGameOptionRecordSize, kWindowLayoutBlockSize,
                                        kKeyMapRecordSize};

const OptionStamp& StampOf(Kind eKind) {
    static constexpr OptionStamp kOtherStamp{1, {2, 3, 4}, 0};
    switch (eKind) {
    case kBars:
        return kShortCutBarLayoutStamp;
    case kOptions:
    case kOptions22:
        return kSystemOptionBlockStamp;
    case kLayout:
        return kWindowLayoutStamp;
    case kKeys:
        return kKeyMappingBlockStamp;
    }
    return kOtherStamp;
}

// One record of a seed: its kind, the reply's body, and whether the record is to be taken.
struct SeedRecord {
    Kind m_eKind;
    Bytes m_kBody;
    bool m_bTaken;
};

// Body
//   The reply's body: the present byte, then the record of its kind's size, its default header
//   (or another), every byte after it ucFill.
Bytes Body(Kind eKind, std::uint8_t ucPresent = 1, std::uint8_t ucFill = 0,
           bool bOwnHeader = true) {
    Bytes kBody(1 + kRecordSizes[eKind], ucFill);
    kBody[0] = ucPresent;
    const OptionStamp kOther{2000, {9, 9, 9}, 0};
    (bOwnHeader ? StampOf(eKind) : kOther).Write(kBody.data() + 1);
    return kBody;
}

Bytes BarsBody() {
    Bytes kBody = Body(kBars);
    std::uint8_t* pucRecord = kBody.data() + 1;
    pucRecord[kShortCutBarEntriesOffset] = 5;
    pucRecord[kShortCutBarShownOffset] = 4;
    for (std::size_t i = 0; i < kShortCutBarCount; i++) {
        pucRecord[kShortCutBarFirstOffset + kShortCutBarStride * i] = static_cast<std::uint8_t>(i);
        pucRecord[kShortCutBarFirstOffset + kShortCutBarStride * i + 1] =
            static_cast<std::uint8_t>(i % 4);
        pucRecord[kShortCutBarFirstOffset + kShortCutBarStride * i + 2] =
            static_cast<std::uint8_t>(i & 1);
    }
    return kBody;
}

// LayoutBody
//   A window layout of uiCount entries spread over the screen, the chat and system-message
//   windows sized (or both sizes 0).
Bytes LayoutBody(std::uint32_t uiCount, bool bSized = true, bool bNotANumber = false) {
    Bytes kBody = Body(kLayout);
    std::uint8_t* pucRecord = kBody.data() + 1;
    LittleEndian::StoreU32(pucRecord + kWindowLayoutCountOffset, uiCount);
    for (std::uint32_t i = 0; i < kWindowLayoutMaxEntries; i++) {
        std::uint8_t* pucEntry =
            pucRecord + kWindowLayoutEntryOffset + kWindowLayoutEntryStride * i;
        LittleEndian::StoreFloat(pucEntry, static_cast<float>(i) / kWindowLayoutMaxEntries);
        LittleEndian::StoreFloat(pucEntry + 4, bNotANumber && i % 3 == 0
                                                   ? std::numeric_limits<float>::quiet_NaN()
                                                   : 0.75f);
    }
    const std::uint32_t uiSize = bSized ? 300 : 0;
    LittleEndian::StoreU32(pucRecord + kChatSizeOffsetA, uiSize);
    LittleEndian::StoreU32(pucRecord + kSysMsgSizeOffsetA, uiSize);
    LittleEndian::StoreU32(pucRecord + kChatSizeOffsetB, uiSize / 2);
    LittleEndian::StoreU32(pucRecord + kSysMsgSizeOffsetB, uiSize / 2);
    return kBody;
}

// KeysBody
//   A key map whose 116 pairs are the index and three times it (or ucFill in every pair).
Bytes KeysBody(bool bPattern = true, std::uint8_t ucFill = 0) {
    Bytes kBody = Body(kKeys, 1, ucFill);
    std::uint8_t* pucRecord = kBody.data() + 1;
    if (bPattern) {
        LittleEndian::StoreU32(pucRecord + 6, 116);
        for (std::size_t i = 0; i < 116; i++) {
            pucRecord[10 + 2 * i] = static_cast<std::uint8_t>(i);
            pucRecord[11 + 2 * i] = static_cast<std::uint8_t>(i * 3);
        }
    }
    return kBody;
}

Bytes Resized(Bytes kBody, std::size_t uiSize) {
    kBody.resize(uiSize, 0);
    return kBody;
}

struct Seed {
    const char* m_pcName;
    std::vector<SeedRecord> m_kRecords;
    // Cut the last record's body to this many bytes of the input (its length says the whole);
    // 0 for none.
    std::size_t m_uiCutTo = 0;
};

std::vector<Seed> Seeds() {
    std::vector<Seed> kSeeds = {
        {"every-record",
         {{kBars, BarsBody(), true},
          {kOptions, Body(kOptions, 1, 1), true},
          {kLayout, LayoutBody(kWindowLayoutMaxEntries), true},
          {kKeys, KeysBody(), true}}},
        {"window-layout", {{kLayout, LayoutBody(12), true}}},
        {"window-layout-every-count", {{kLayout, LayoutBody(0xFFFFFFFFu, true, true), true}}},
        {"window-layout-unsized", {{kLayout, LayoutBody(kWindowLayoutMaxEntries, false), true}}},
        {"options-22-11-every-bit", {{kOptions22, Body(kOptions22, 1, 0xFF), true}}},
        {"options-then-default-layout",
         {{kOptions, Body(kOptions, 1, 1), true}, {kLayout, LayoutBody(5), true}}},
        {"key-map-every-bit", {{kKeys, KeysBody(false, 0xFF), true}}},
        {"bar-layout-every-bit", {{kBars, Body(kBars, 1, 0xFF), true}}},
        {"absent",
         {{kBars, Body(kBars, 0), false},
          {kOptions, Body(kOptions, 0), false},
          {kLayout, Body(kLayout, 0), false},
          {kKeys, Body(kKeys, 0), false}}},
        {"other-headers",
         {{kBars, Body(kBars, 1, 0, false), false},
          {kOptions, Body(kOptions, 1, 0, false), false},
          {kLayout, Body(kLayout, 1, 0, false), false},
          {kKeys, Body(kKeys, 1, 0, false), false}}},
        {"wrong-sizes",
         {{kBars, Resized(BarsBody(), 1 + kRecordSizes[kBars] - 1), false},
          {kOptions, Resized(Body(kOptions, 1, 1), 1 + kRecordSizes[kOptions] + 1), false},
          {kLayout, Resized(LayoutBody(3), 1 + kRecordSizes[kLayout] - 1), false},
          {kKeys, Resized(KeysBody(), 1 + kRecordSizes[kKeys] + 1), false}}},
        {"cut-record", {{kBars, BarsBody(), true}, {kLayout, LayoutBody(8), false}}, 100},
        {"empty", {}},
    };
    return kSeeds;
}

Bytes Input(const Seed& kSeed) {
    Bytes kInput;
    for (const SeedRecord& kRecord : kSeed.m_kRecords) {
        kInput.push_back(kRecord.m_eKind);
        kInput.push_back(static_cast<std::uint8_t>(kRecord.m_kBody.size()));
        kInput.push_back(static_cast<std::uint8_t>(kRecord.m_kBody.size() >> 8));
        kInput.insert(kInput.end(), kRecord.m_kBody.begin(), kRecord.m_kBody.end());
    }
    if (kSeed.m_uiCutTo != 0 && !kSeed.m_kRecords.empty()) {
        const std::size_t uiLast = kSeed.m_kRecords.back().m_kBody.size();
        kInput.resize(kInput.size() - uiLast + kSeed.m_uiCutTo);
    }
    return kInput;
}

// Accept
//   The record of a body of its reply's exact size with its present byte set, as the reply
//   hands it on; false for any other body, which the reply refuses or keeps out.
bool Accept(const SeedRecord& kRecord, std::size_t uiBody) {
    if (uiBody != 1 + kRecordSizes[kRecord.m_eKind] || kRecord.m_kBody[0] == 0) {
        return false;
    }
    const std::uint8_t* pucRecord = kRecord.m_kBody.data() + 1;
    const std::size_t uiSize = kRecordSizes[kRecord.m_eKind];
    switch (kRecord.m_eKind) {
    case kBars:
        return AcceptShortCutBarLayout(pucRecord, uiSize);
    case kOptions:
    case kOptions22:
        return AcceptGameOptions(pucRecord, uiSize);
    case kLayout:
        return AcceptWindowLayout(pucRecord, uiSize);
    case kKeys:
        return AcceptKeyMap(pucRecord, uiSize);
    }
    return false;
}

TEST(GameEnterRecordsSeedTest, EachRecordOfTheRightSizeIsTakenOrNotAsItsSeedSays) {
    for (const Seed& kSeed : Seeds()) {
        SCOPED_TRACE(kSeed.m_pcName);
        ResetAccountBlocks();
        for (std::size_t i = 0; i < kSeed.m_kRecords.size(); i++) {
            const SeedRecord& kRecord = kSeed.m_kRecords[i];
            const bool bCut = kSeed.m_uiCutTo != 0 && i + 1 == kSeed.m_kRecords.size();
            const std::size_t uiBody = bCut ? kSeed.m_uiCutTo : kRecord.m_kBody.size();
            EXPECT_EQ(Accept(kRecord, uiBody), kRecord.m_bTaken) << "record " << i;
        }
    }
    ResetAccountBlocks();
}

TEST(GameEnterRecordsSeedTest, WritesTheFuzzSeedsWhenAsked) {
    const char* pcFolder = std::getenv("GAME_ENTER_RECORDS_FUZZ_SEEDS");
    if (pcFolder == nullptr) {
        GTEST_SKIP() << "GAME_ENTER_RECORDS_FUZZ_SEEDS is not set";
    }
    for (const Seed& kSeed : Seeds()) {
        const Bytes kInput = Input(kSeed);
        const std::string kPath = std::string(pcFolder) + "/" + kSeed.m_pcName;
        std::FILE* pkFile = std::fopen(kPath.c_str(), "wb");
        ASSERT_NE(pkFile, nullptr) << kPath;
        if (!kInput.empty()) {
            EXPECT_EQ(std::fwrite(kInput.data(), 1, kInput.size(), pkFile), kInput.size());
        }
        std::fclose(pkFile);
    }
}

} // namespace
