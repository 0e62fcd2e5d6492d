/*
 * Builds the object for an item class number and holds the larger operations of the weapon and
 * costume subclasses. The number indexes a table made at compile time, whose entry constructs the
 * matching subclass; the new item then gets its first reference and, for a costume, its charged
 * value. Title kills are counted later, directly in the weapon's record, against thresholds read
 * from table rows through a bounds-checked reader.
 */
#include "client/characters/ItemClasses.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <utility>

#include "client/characters/ItemInfoPredicates.h"
#include "client/characters/ItemNameIndex.h"
#include "client/services/BoundedReader.h"
#include "client/services/DataTable.h"
#include "client/services/LevelTables.h"

namespace {

// The subclass of each class: the three with operations of their own, ClassItem for the rest.
template <std::uint32_t Class>
struct SubclassOf {
    using Type = ClassItem<Class>;
};
// The specialization keeps casts by class number valid: without it class 5 would be built as a
// plain ClassItem<5>, which is not a Weapon.
template <>
struct SubclassOf<Item::kWeaponClass> {
    using Type = Weapon;
};
template <>
struct SubclassOf<Item::kCostumeClass> {
    using Type = Class26Item;
};
template <>
struct SubclassOf<29> {
    using Type = Class29Item;
};

using ItemMaker = Item* (*)(const ItemRecord&);

template <std::uint32_t Class>
Item* MakeItem(const ItemRecord& kRecord) {
    // The nothrow form turns exhausted memory into null, which CreateItemOfClass tests before it
    // touches the item.
    return new (std::nothrow) typename SubclassOf<Class>::Type(kRecord);
}

// The sequence runs upward from 0, so a maker's position in the array is its class number.
template <std::uint32_t... Classes>
constexpr auto MakersOf(std::integer_sequence<std::uint32_t, Classes...>) {
    return std::array<ItemMaker, sizeof...(Classes)>{&MakeItem<Classes>...};
}

// The makers of classes 0 to 31, by class.
constexpr auto kMakers = MakersOf(std::make_integer_sequence<std::uint32_t, Item::kClassCount>());

// ReadU32
//   The u32 at the offset of a table row; false for a row too short for it.
bool ReadU32(const std::uint8_t* pucRow, std::size_t uiOffset, std::uint32_t& uiValue) {
    BoundedReader kRow = DataTable::GetRecordReaderOf(pucRow);
    return kRow.Seek(uiOffset) && kRow.U32(uiValue);
}

} // namespace

Item* CreateItemOfClass(std::uint32_t uiClass, const ItemRecord& kRecord) {
    Item* pkItem = uiClass < kMakers.size() ? kMakers[uiClass](kRecord) : nullptr;
    if (pkItem == nullptr) {
        return nullptr;
    }
    // Construction leaves the item without a reference; this one belongs to the caller.
    pkItem->IncRefCount();
    if (uiClass == Item::kCostumeClass) {
        static_cast<Class26Item*>(pkItem)->LoadChargedValue();
    }
    return pkItem;
}

void Weapon::AddTitleKill(std::uint16_t usKey) {
    const LevelDataTable& kTitles = GetWeaponTitleTable();
    for (std::uint32_t i = 0; i < kTitleCount; i++) {
        std::uint8_t* pucEntry = At(kFirstTitleOffset + i * kTitleSize);
        // The loop goes on after a match, so entries sharing a key each gain the kill.
        if (LittleEndian::LoadU16(pucEntry) != usKey) {
            continue;
        }
        const std::uint32_t uiValue = LittleEndian::LoadU32(pucEntry + 2);
        const std::uint32_t uiCounter = uiValue & kCounterMask;
        std::int32_t iLevel = -1;
        const std::uint8_t* pucLevel = kTitles.FindByValue(usKey, uiCounter, iLevel);
        std::uint32_t uiMaximum = 0;
        // A counter of all 28 bits must stop here, as adding 1 would carry into the flags.
        if (pucLevel == nullptr ||
            !ReadU32(pucLevel, LevelDataTable::kThresholdOffset, uiMaximum) ||
            uiCounter >= uiMaximum || uiCounter == kCounterMask) {
            continue;
        }
        // For example, 0x30000005 has counter 5 and becomes 0x30000006, its flags kept.
        LittleEndian::StoreU32(pucEntry + 2, (uiValue & ~kCounterMask) | (uiCounter + 1));
    }
}

void Class26Item::LoadChargedValue() {
    // The index name runs to its terminator, to the end of its field or to the row's end.
    const std::uint8_t* pucInfo = GetInfo();
    // Checked before the subtraction below, which is unsigned and would wrap for a shorter row.
    const std::uint32_t uiSize = DataTable::GetRecordDataSizeOf(pucInfo);
    if (uiSize <= kItemNameOffset) {
        return;
    }
    // The extra zeroed byte terminates a name that fills its whole field.
    char acName[kItemNameSize + 1] = {};
    const std::size_t uiField = std::min<std::size_t>(kItemNameSize, uiSize - kItemNameOffset);
    const void* pvEnd = std::memchr(pucInfo + kItemNameOffset, 0, uiField);
    const std::size_t uiLength =
        pvEnd != nullptr ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(pvEnd) -
                                                    (pucInfo + kItemNameOffset))
                         : uiField;
    std::memcpy(acName, pucInfo + kItemNameOffset, uiLength);

    const std::uint8_t* pucRow = FindChargedEffectByName(acName);
    std::uint32_t uiKind = 0;
    if (pucRow == nullptr || !ReadU32(pucRow, kChargedKindOffset, uiKind) ||
        uiKind != kCostumeValueKind) {
        return;
    }
    BoundedReader kRow = DataTable::GetRecordReaderOf(pucRow);
    std::uint16_t usValue = 0;
    if (kRow.Seek(kChargedValueOffset) && kRow.U16(usValue)) {
        m_uiChargedValue = usValue;
    }
}
