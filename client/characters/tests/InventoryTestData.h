#pragma once

// What the inventory's and the repair window's tests share: the item tables of a small test
// game written by the table writer into a folder of the test's own and loaded ("ItemInfo.brn"
// with the fields the equipment rules compare, "ItemViewInfo.brn", "MiniHouse.brn" and
// "ChargedEffect.brn"), items made from records of those ids, and the charged-effect value of
// the bag's extensions, replaced for the test. Everything is put back when the scope ends.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "client/characters/Item.h"
#include "client/services/ChargedEffectHooks.h"
#include "client/services/DataTableHolders.h"
#include "engine/core/object/NiRefPtr.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

namespace inventory_test {

// One item row: id, index name, class, maximum stack, the rule byte at 114 and the weapon type
// at 223.
struct ItemRow {
    std::uint16_t m_usId;
    const char* m_pcName;
    std::uint32_t m_uiClass;
    std::uint32_t m_uiMaxStack;
    std::uint8_t m_ucRuleByte;
    std::uint32_t m_uiWeaponType;
};

// The item ids of the test game.
inline constexpr std::uint16_t kPotion = 1;       // class 0, stacks to 10
inline constexpr std::uint16_t kRing = 2;         // class 9, does not stack
inline constexpr std::uint16_t kStatReset = 3;    // "FreeStatusReloadOne", stacks to 99
inline constexpr std::uint16_t kSkillReset = 4;   // "SkillReloadbundleOne", stacks to 99
inline constexpr std::uint16_t kLicense = 5;      // "LicenseClear"
inline constexpr std::uint16_t kVaultKey = 6;     // "MVaultKey"
inline constexpr std::uint16_t kSword = 10;       // class 5, type 2, rule byte 0
inline constexpr std::uint16_t kBow = 11;         // class 5, type 3, rule byte 1
inline constexpr std::uint16_t kOddWeapon = 12;   // class 5, type 16
inline constexpr std::uint16_t kClaw = 13;        // class 5, type 13, rule byte 2
inline constexpr std::uint16_t kShield = 20;      // class 7, rule byte 0
inline constexpr std::uint16_t kSwordSuit = 30;   // class 26, type 2, rule byte 0, value 100
inline constexpr std::uint16_t kBowSuit = 31;     // class 26, type 3, rule byte 1, value 3
inline constexpr std::uint16_t kPlainSuit = 32;   // class 26 without a value row
inline constexpr std::uint16_t kKit20 = 40;       // a repair kit restoring 20
inline constexpr std::uint16_t kKit30 = 41;       // a repair kit restoring 30
inline constexpr std::uint16_t kHouseA = 50;      // a house item: view "HouseA", sound "SFX_HouseA"
inline constexpr std::uint16_t kHouseLong = 51;   // a house item whose sound text fills its row
inline constexpr std::uint16_t kHouseNoView = 52; // a house item without a view row

inline constexpr ItemRow kItemRows[] = {
    {kPotion, "Potion", 0, 10, 0, 0},
    {kRing, "Ring", 9, 1, 0, 0},
    {kStatReset, "FreeStatusReloadOne", 0, 99, 0, 0},
    {kSkillReset, "SkillReloadbundleOne", 0, 99, 0, 0},
    {kLicense, "LicenseClear", 17, 1, 0, 0},
    {kVaultKey, "MVaultKey", 17, 1, 0, 0},
    {kSword, "Sword", 5, 1, 0, 2},
    {kBow, "Bow", 5, 1, 1, 3},
    {kOddWeapon, "OddWeapon", 5, 1, 0, 16},
    {kClaw, "Claw", 5, 1, 2, 13},
    {kShield, "Shield", 7, 1, 0, 0},
    {kSwordSuit, "SwordSuit", 26, 1, 0, 2},
    {kBowSuit, "BowSuit", 26, 1, 1, 3},
    {kPlainSuit, "PlainSuit", 26, 1, 0, 2},
    {kKit20, "RepairKit20", 0, 99, 0, 0},
    {kKit30, "RepairKit30", 0, 99, 0, 0},
    {kHouseA, "HouseItemA", 17, 1, 0, 0},
    {kHouseLong, "HouseItemLong", 17, 1, 0, 0},
    {kHouseNoView, "HouseItemBare", 17, 1, 0, 0},
};

// The sizes of the rows' fields as the tables lay them out.
inline constexpr std::size_t kItemRowSize = 240;
inline constexpr std::size_t kMiniHouseTextSize = 60;
// The house item whose MiniHouse row's first byte the view lookup answers.
inline constexpr std::uint8_t kHouseAViewByte = 7;

// The charged-effect kind-2 value GetChargedEffectValue answers while a scope lives.
inline std::int32_t& BagExtensions() {
    static std::int32_t s_iValue = 0;
    return s_iValue;
}

inline std::int32_t BagExtensionValue(std::uint32_t uiKind) {
    return uiKind == 2 ? BagExtensions() : 0;
}

class InventoryTestData {
public:
    InventoryTestData() {
        EXPECT_TRUE(m_kFolder.IsValid());
        m_bLoaded =
            WriteItemInfo() && WriteItemViewInfo() && WriteMiniHouse() && WriteChargedEffect();
        EXPECT_TRUE(m_bLoaded);
        BagExtensions() = 0;
        m_pfnPrevious = SetChargedEffectValueHook(BagExtensionValue);
    }

    ~InventoryTestData() {
        SetChargedEffectValueHook(m_pfnPrevious);
        BagExtensions() = 0;
        ChargedEffectHolder::ReleaseInstance();
        MiniHouseHolder::ReleaseInstance();
        ItemViewInfoHolder::ReleaseInstance();
        ItemInfoHolder::ReleaseInstance();
    }

    InventoryTestData(const InventoryTestData&) = delete;
    InventoryTestData& operator=(const InventoryTestData&) = delete;

    bool IsLoaded() const { return m_bLoaded; }

    // SetBagExtensions
    //   k, the summed kind-2 value the bag's unlocked slots follow.
    static void SetBagExtensions(std::int32_t iValue) { BagExtensions() = iValue; }

    // Make
    //   A new item of the id whose record's class data starts with the bytes given (the rest
    //   zero), held by the returned pointer alone.
    static NiRefPtr<Item> Make(std::uint16_t usId, std::initializer_list<std::uint8_t> kData = {}) {
        ItemRecord kRecord;
        kRecord.m_usItemId = usId;
        std::size_t i = 0;
        for (const std::uint8_t ucByte : kData) {
            kRecord.m_aucData[i++] = ucByte;
        }
        NiRefPtr<Item> spItem = Item::CreateFromRecord(kRecord);
        EXPECT_NE(spItem, nullptr) << usId;
        if (spItem != nullptr) {
            spItem->DecRefCount(); // the factory's reference; the pointer keeps its own
        }
        return spItem;
    }

    // Key
    //   The location key of a storage type's slot.
    static std::uint16_t Key(std::uint8_t ucType, std::uint16_t usIndex) {
        return static_cast<std::uint16_t>(ucType << 10 | usIndex);
    }

private:
    bool WriteItemInfo() {
        TableWriter kWriter(ItemInfoHolder::kVersion);
        kWriter.AddColumn("Id", TableColumnType::U16, 2);
        kWriter.AddColumn("InxName", TableColumnType::Text, 20);
        kWriter.AddColumn("Reserved1", TableColumnType::Text, 76);
        kWriter.AddColumn("Kind", TableColumnType::U32, 4);
        kWriter.AddColumn("Class", TableColumnType::U32, 4);
        kWriter.AddColumn("MaxStack", TableColumnType::U32, 4);
        kWriter.AddColumn("EquipPos", TableColumnType::U32, 4);
        kWriter.AddColumn("Rule", TableColumnType::U8, 1);
        kWriter.AddColumn("Reserved2", TableColumnType::Text, 108);
        kWriter.AddColumn("WeaponType", TableColumnType::U32, 4);
        kWriter.AddColumn("Reserved3", TableColumnType::Text, 13);
        for (const ItemRow& kRow : kItemRows) {
            TableRecord kRecord;
            kRecord.U16(kRow.m_usId).Text(kRow.m_pcName, 20).Zeros(76).U32(0);
            kRecord.U32(kRow.m_uiClass).U32(kRow.m_uiMaxStack).U32(0).U8(kRow.m_ucRuleByte);
            kRecord.Zeros(108).U32(kRow.m_uiWeaponType).Zeros(13);
            kWriter.AddRecord(kRecord);
        }
        return Load<ItemInfoHolder>(kWriter, "ItemInfo.brn");
    }

    bool WriteItemViewInfo() {
        TableWriter kWriter(ItemViewInfoHolder::kVersion);
        kWriter.AddColumn("Id", TableColumnType::U16, 2);
        kWriter.AddColumn("InxName", TableColumnType::Text, 32);
        for (const auto& [usId, pcName] :
             {std::pair{kHouseA, "HouseA"}, std::pair{kHouseLong, "HouseLong"},
              std::pair{kSwordSuit, "SwordSuit"}}) {
            TableRecord kRecord;
            kRecord.U16(usId).Text(pcName, 32);
            kWriter.AddRecord(kRecord);
        }
        return Load<ItemViewInfoHolder>(kWriter, "ItemViewInfo.brn");
    }

    bool WriteMiniHouse() {
        TableWriter kWriter(MiniHouseHolder::kVersion);
        kWriter.AddColumn("ViewByte", TableColumnType::U8, 1);
        kWriter.AddColumn("Pad", TableColumnType::U8, 1);
        kWriter.AddColumn("ItemName", TableColumnType::Text, 32);
        kWriter.AddColumn("Sound", TableColumnType::Text, kMiniHouseTextSize);
        TableRecord kShort;
        kShort.U8(kHouseAViewByte).U8(0).Text("HouseA", 32).Text("SFX_HouseA", kMiniHouseTextSize);
        kWriter.AddRecord(kShort);
        // The long row's text runs to the end of its row without a terminator.
        TableRecord kLong;
        kLong.U8(9).U8(0).Text("HouseLong", 32);
        const std::string kText(kMiniHouseTextSize, 'L');
        kLong.Bytes(kText.data(), kText.size());
        kWriter.AddRecord(kLong);
        return Load<MiniHouseHolder>(kWriter, "MiniHouse.brn");
    }

    bool WriteChargedEffect() {
        TableWriter kWriter(ChargedEffectHolder::kVersion);
        kWriter.AddColumn("Id", TableColumnType::U16, 2);
        kWriter.AddColumn("Name", TableColumnType::Text, 34);
        kWriter.AddColumn("Kind", TableColumnType::U32, 4);
        kWriter.AddColumn("Value", TableColumnType::U16, 2);
        const struct {
            const char* m_pcName;
            std::uint32_t m_uiKind;
            std::uint16_t m_usValue;
        } akRows[] = {
            {"SwordSuit", 28, 100},  {"BowSuit", 28, 3}, {"RepairKit20", 27, 20},
            {"RepairKit30", 27, 30}, {"Potion", 5, 44},
        };
        std::uint16_t usId = 1;
        for (const auto& kRow : akRows) {
            TableRecord kRecord;
            kRecord.U16(usId++).Text(kRow.m_pcName, 34).U32(kRow.m_uiKind).U16(kRow.m_usValue);
            kWriter.AddRecord(kRecord);
        }
        return Load<ChargedEffectHolder>(kWriter, "ChargedEffect.brn");
    }

    template <class Holder>
    bool Load(const TableWriter& kWriter, const char* pcFile) {
        const std::string kPath = m_kFolder.PathOf(pcFile);
        return kWriter.Write(kPath) && Holder::Load(kPath.c_str());
    }

    TempFolder m_kFolder;
    bool m_bLoaded = false;
    ChargedEffectValueHook m_pfnPrevious = nullptr;
};

} // namespace inventory_test
