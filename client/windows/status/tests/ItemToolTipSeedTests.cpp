// The seeds of the item-tooltip fuzz target, written into $ITEM_TOOLTIP_FUZZ_SEEDS when it is
// set (fuzz/seeds/item_tooltip holds what this wrote). Each seed is the rows of seven tables
// ("ItemInfo.brn", "ItemViewInfo.brn", "UpgradeInfo.brn", "GradeItemOption.brn",
// "SetItem.brn", "SetItemView.brn", "SetItemEffect.brn": a count byte, then u16 length and
// bytes per row), the weapon titles (a count byte, then 64-byte rows), the 104-byte item
// record, an i64 price, a u32 count, the player's i64 money, a shop entry (a length byte and its
// bytes), an i64 experience amount, an i64 money amount and an i32 value.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/windows/status/ItemInfoFields.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void PutLE(Bytes& kOut, std::uint64_t ulValue, int iBytes) {
    for (int i = 0; i < iBytes; i++) {
        kOut.push_back(static_cast<std::uint8_t>(ulValue >> (8 * i)));
    }
}

void PutAt(Bytes& kRow, std::size_t uiOffset, std::uint64_t ulValue, int iBytes) {
    for (int i = 0; i < iBytes; i++) {
        kRow[uiOffset + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(ulValue >> (8 * i));
    }
}

void PutText(Bytes& kRow, std::size_t uiOffset, const std::string& kText) {
    for (std::size_t i = 0; i < kText.size(); i++) {
        kRow[uiOffset + i] = static_cast<std::uint8_t>(kText[i]);
    }
}

// An "ItemInfo.brn" row: id, index and display names, class, stack, prices, upgrade row, grade
// and the set's index name ("-" for none); the use skill is "-".
Bytes Info(std::uint16_t usId, const std::string& kName, std::uint32_t uiClass,
           std::uint16_t usUpgrade, std::uint32_t uiGrade, const std::string& kSet) {
    Bytes kRow(ItemInfoField::SetName + ItemInfoField::SetNameWidth, 0);
    PutAt(kRow, ItemInfoField::Id, usId, 2);
    PutText(kRow, ItemInfoField::IndexName, kName);
    PutText(kRow, ItemInfoField::Name, kName);
    PutAt(kRow, ItemInfoField::ItemClass, uiClass, 4);
    PutAt(kRow, ItemInfoField::StackSize, 5, 4);
    PutAt(kRow, ItemInfoField::RequiredLevel, 12, 4);
    PutAt(kRow, ItemInfoField::BuyPrice, 1002003, 4);
    PutAt(kRow, ItemInfoField::SellPrice, 250, 4);
    PutAt(kRow, ItemInfoField::UpgradeId, usUpgrade, 2);
    PutAt(kRow, ItemInfoField::Grade, uiGrade, 4);
    PutText(kRow, ItemInfoField::UseSkill, "-");
    PutText(kRow, ItemInfoField::SetName, kSet);
    return kRow;
}

// An "ItemViewInfo.brn" row of the id: index name, no description.
Bytes View(std::uint16_t usId) {
    Bytes kRow(300, 0);
    PutAt(kRow, 0, usId, 2);
    PutText(kRow, 2, "View");
    kRow[278] = '-';
    return kRow;
}

// An "UpgradeInfo.brn" row: id, kind at 34, a bonus per level from 36.
Bytes Upgrade(std::uint16_t usId, std::uint32_t uiKind) {
    Bytes kRow(36 + 2 * 13, 0);
    PutAt(kRow, 0, usId, 2);
    PutAt(kRow, 34, uiKind, 4);
    for (std::size_t i = 1; i < 13; i++) {
        PutAt(kRow, 36 + 2 * i, 10 * i, 2);
    }
    return kRow;
}

// A "GradeItemOption.brn" row for the index name: every u16 field from 32 set.
Bytes Grade(const std::string& kName) {
    Bytes kRow(64, 0);
    PutText(kRow, 0, kName);
    for (std::size_t i = 32; i < 64; i += 2) {
        PutAt(kRow, i, i, 2);
    }
    return kRow;
}

// The set rows: a piece of the set with the pieces an effect needs, the set's display name, and
// the effect's description.
Bytes SetPiece(const std::string& kSet, std::uint8_t ucPieces, const std::string& kEffect) {
    Bytes kRow(65, 0);
    PutText(kRow, 0, kSet);
    kRow[32] = ucPieces;
    PutText(kRow, 33, kEffect);
    return kRow;
}

Bytes Named(const std::string& kName, const std::string& kText) {
    Bytes kRow(32 + kText.size() + 1, 0);
    PutText(kRow, 0, kName);
    PutText(kRow, 32, kText);
    return kRow;
}

// A weapon-title row: monster id, level, title, kill threshold, three (kind, value) pairs.
Bytes Title(std::uint16_t usMonster, std::uint8_t ucLevel, std::uint32_t uiKills) {
    Bytes kRow(64, 0);
    PutAt(kRow, 0, usMonster, 2);
    kRow[2] = ucLevel;
    PutText(kRow, 3, "Slayer");
    PutAt(kRow, 35, uiKills, 4);
    PutAt(kRow, 44, 1, 2);
    PutAt(kRow, 46, 30, 4);
    return kRow;
}

Bytes Cut(Bytes kRow, std::size_t uiSize) {
    kRow.resize(uiSize);
    return kRow;
}

struct Refills {
    std::int64_t iPrice = 0;
    std::uint32_t uiCount = 0;
    std::int64_t iPlayerMoney = 0;
    Bytes kShopEntry;
    std::int64_t iExp = 0;
    std::int64_t iMoney = 0;
    std::int32_t iValue = 0;
};

Bytes Seed(const std::vector<std::vector<Bytes>>& kTables, const std::vector<Bytes>& kTitles,
           const Bytes& kRecord, const Refills& kRefills) {
    Bytes kOut;
    for (const std::vector<Bytes>& kRows : kTables) {
        kOut.push_back(static_cast<std::uint8_t>(kRows.size()));
        for (const Bytes& kRow : kRows) {
            PutLE(kOut, kRow.size(), 2);
            kOut.insert(kOut.end(), kRow.begin(), kRow.end());
        }
    }
    kOut.push_back(static_cast<std::uint8_t>(kTitles.size()));
    for (const Bytes& kRow : kTitles) {
        kOut.insert(kOut.end(), kRow.begin(), kRow.end());
    }
    Bytes kFullRecord = kRecord;
    kFullRecord.resize(104, 0);
    kOut.insert(kOut.end(), kFullRecord.begin(), kFullRecord.end());
    PutLE(kOut, static_cast<std::uint64_t>(kRefills.iPrice), 8);
    PutLE(kOut, kRefills.uiCount, 4);
    PutLE(kOut, static_cast<std::uint64_t>(kRefills.iPlayerMoney), 8);
    kOut.push_back(static_cast<std::uint8_t>(kRefills.kShopEntry.size()));
    kOut.insert(kOut.end(), kRefills.kShopEntry.begin(), kRefills.kShopEntry.end());
    PutLE(kOut, static_cast<std::uint64_t>(kRefills.iExp), 8);
    PutLE(kOut, static_cast<std::uint64_t>(kRefills.iMoney), 8);
    PutLE(kOut, static_cast<std::uint32_t>(kRefills.iValue), 4);
    return kOut;
}

// An item record: the id, then the class data's first bytes.
Bytes Record(std::uint16_t usId, const Bytes& kData) {
    Bytes kRecord(104, 0);
    PutAt(kRecord, 0, usId, 2);
    for (std::size_t i = 0; i < kData.size(); i++) {
        kRecord[2 + i] = kData[i];
    }
    return kRecord;
}

} // namespace

TEST(ItemToolTipSeeds, WritesTheFuzzSeedsWhenAsked) {
    const char* pcFolder = std::getenv("ITEM_TOOLTIP_FUZZ_SEEDS");
    if (pcFolder == nullptr) {
        GTEST_SKIP() << "ITEM_TOOLTIP_FUZZ_SEEDS is not set";
    }
    const std::vector<Bytes> kSetPieces = {SetPiece("Guard", 2, "GuardTwo"),
                                           SetPiece("Guard", 3, "GuardThree"),
                                           SetPiece("Guard", 5, "GuardFive")};
    const std::vector<Bytes> kSetViews = {Named("Guard", "Guardian's Set")};
    const std::vector<Bytes> kSetEffects = {Named("GuardTwo", "Defense +10"),
                                            Named("GuardThree", "Max HP +100"),
                                            Named("GuardFive", "All +5")};
    Refills kShop;
    kShop.iPrice = 1234567;
    kShop.uiCount = 3;
    kShop.iPlayerMoney = 1000;
    kShop.kShopEntry = {0, 1, 0, 9};
    kShop.iExp = 98765;
    kShop.iMoney = 102003004005;
    kShop.iValue = -42;
    Refills kRich = kShop;
    kRich.iPlayerMoney = 999999999999;
    kRich.iPrice = 0;
    kRich.kShopEntry = {0, 2, 0};
    const struct {
        const char* pcName;
        Bytes kBytes;
    } akSeeds[] = {
        {"potion.bin", Seed({{Info(1, "Potion", 0, 0, 0, "-")}, {View(1)}, {}, {}, {}, {}, {}}, {},
                            Record(1, {4}), kShop)},
        {"set-armour.bin",
         Seed({{Info(2, "GuardMail", 3, 7, 2, "Guard"), Info(3, "GuardHelm", 3, 7, 1, "Guard")},
               {View(2), View(3)},
               {Upgrade(7, 0), Upgrade(8, 2)},
               {Grade("GuardMail")},
               kSetPieces,
               kSetViews,
               kSetEffects},
              {}, Record(2, {6, 0, 0, 0, 1, 2, 3, 4}), kRich)},
        {"weapon.bin", Seed({{Info(5, "Blade", 5, 8, 4, "-")},
                             {View(5)},
                             {Upgrade(8, 1)},
                             {Grade("Blade")},
                             {},
                             {},
                             {}},
                            {Title(100, 0, 10), Title(100, 1, 100), Title(100, 2, 1000)},
                            Record(5, {9, 100, 0, 200, 0, 0, 0, 1, 1, 1, 1}), kShop)},
        {"no-view.bin", Seed({{Info(9, "Lost", 0, 0, 0, "-")}, {}, {}, {}, {}, {}, {}}, {},
                             Record(9, {1}), kRich)},
        {"short-rows.bin", Seed({{Cut(Info(4, "Short", 0, 0, 0, "-"), 120),
                                  Cut(Info(6, "Tiny", 3, 7, 1, "Guard"), 3)},
                                 {Cut(View(4), 10), View(6)},
                                 {Cut(Upgrade(7, 4), 40)},
                                 {Cut(Grade("Tiny"), 40)},
                                 {Cut(SetPiece("Guard", 2, "GuardTwo"), 33)},
                                 {Cut(Named("Guard", "x"), 32)},
                                 {Bytes{}}},
                                {Title(1, 9, 0)}, Record(6, {}), Refills{})},
    };
    for (const auto& kSeed : akSeeds) {
        std::FILE* pkFile = std::fopen((std::string(pcFolder) + "/" + kSeed.pcName).c_str(), "wb");
        ASSERT_NE(pkFile, nullptr) << kSeed.pcName;
        EXPECT_EQ(std::fwrite(kSeed.kBytes.data(), 1, kSeed.kBytes.size(), pkFile),
                  kSeed.kBytes.size());
        std::fclose(pkFile);
    }
}
