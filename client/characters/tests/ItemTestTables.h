#pragma once

// The item tables of the item tests, written by the table writer into a temporary folder and
// loaded into their holders: "ItemInfo.brn" rows with the fields the item code reads,
// "ItemViewInfo.brn", "ChargedEffect.brn" and the weapon titles. The fixture releases every
// table it loaded.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "testkit/TempFolder.h"

namespace itemtest {

// One "ItemInfo.brn" row: id at 0, index name at 2 (20 bytes), kind byte at 98, class at 102,
// maximum stack at 106, equip position at 110, split byte at 114, weapon type at 223 (231
// bytes in all).
struct ItemRow {
    std::uint16_t m_usId;
    std::string m_kName;
    std::uint32_t m_uiClass;
    std::uint32_t m_uiMaxStack = 1;
    std::uint8_t m_ucKind = 0;
    std::uint32_t m_uiPosition = 0;
    std::uint8_t m_ucSplit = 0;
    std::uint32_t m_uiWeaponType = 0;
};

// One "ChargedEffect.brn" row: id at 0, name at 2, kind at 36, value (u16) at 40.
struct ChargedRow {
    std::uint16_t m_usId;
    std::string m_kName;
    std::uint32_t m_uiKind;
    std::uint16_t m_usValue;
};

// One weapon-title level: monster id, level, threshold.
struct TitleRow {
    std::uint16_t m_usId;
    std::uint8_t m_ucLevel;
    std::uint32_t m_uiThreshold;
};

// The id of the standard row of a class: 100 + the class (classes 0 to 32; 32 has no subclass).
constexpr std::uint16_t IdOfClass(std::uint32_t uiClass) {
    return static_cast<std::uint16_t>(100 + uiClass);
}

// An id with no row in any table.
constexpr std::uint16_t kUnknownId = 99;

// The rows of classes 0 to 32, id IdOfClass, name "Class<n>", maximum stack 10 + the class,
// kind byte the class.
std::vector<ItemRow> StandardRows();

class ItemTablesTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // LoadItemRows
    //   Writes and loads "ItemInfo.brn" with the rows (the standard rows unless replaced).
    void LoadItemRows(const std::vector<ItemRow>& kRows);

    // LoadViewRows
    //   Writes and loads "ItemViewInfo.brn" with one row per id.
    void LoadViewRows(const std::vector<std::uint16_t>& kIds);

    // LoadChargedRows
    //   Writes and loads "ChargedEffect.brn".
    void LoadChargedRows(const std::vector<ChargedRow>& kRows);

    // LoadTitleRows
    //   Writes and loads the weapon-title table.
    void LoadTitleRows(const std::vector<TitleRow>& kRows);

    TempFolder m_kFolder;
};

} // namespace itemtest
