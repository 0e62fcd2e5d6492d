/*
 * Answers questions about single table rows and finds rows by scanning the loaded tables in order.
 * The weapon predicates go through TypeIn, which reads two fields with ReadWeaponFields and
 * compares them with a list of types; FindWeaponAniFamily runs seven of them in turn. The name
 * lookups share TextIs, three of them through FirstRowNamed. Rows are returned as pointers into
 * the tables, without a copy.
 */
#include "client/characters/ItemInfoPredicates.h"

#include <cstring>
#include <string_view>

#include "client/services/BoundedReader.h"
#include "client/services/DataTableHolders.h"

namespace {

// The weapon fields of a row: false for null or a row too short for them.
struct WeaponFields {
    bool m_bSplit = false; // byte 114 is not 0
    std::uint32_t m_uiType = 0;
};

bool ReadWeaponFields(const std::uint8_t* pucRow, WeaponFields& kFields) {
    BoundedReader kRow = DataTable::GetRecordReaderOf(pucRow);
    std::uint8_t ucSplit = 0;
    // The type's four bytes start at 223, so a row needs at least 227 bytes to pass. The split
    // flag is set only after both reads have succeeded.
    if (!kRow.Seek(kItemWeaponSplitOffset) || !kRow.U8(ucSplit) ||
        !kRow.Seek(kItemWeaponTypeOffset) || !kRow.U32(kFields.m_uiType)) {
        return false;
    }
    kFields.m_bSplit = ucSplit != 0;
    return true;
}

// TypeIn
//   Whether the row has its weapon fields, the split byte the test asks for (any, zero or not
//   zero) and one of the types.
enum class Split { Any, Zero, NotZero };

bool TypeIn(const std::uint8_t* pucRow, Split eSplit, std::initializer_list<std::uint32_t> kTypes) {
    WeaponFields kFields;
    // An unreadable row fails before the split test, so Split::Any still demands that both fields
    // exist.
    if (!ReadWeaponFields(pucRow, kFields) || (eSplit == Split::Zero && kFields.m_bSplit) ||
        (eSplit == Split::NotZero && !kFields.m_bSplit)) {
        return false;
    }
    for (const std::uint32_t uiType : kTypes) {
        if (kFields.m_uiType == uiType) {
            return true;
        }
    }
    return false;
}

// TextIs
//   Whether the row's text at the offset, up to its terminator (or the row's end), is the text.
bool TextIs(const std::uint8_t* pucRow, std::size_t uiOffset, std::string_view kWanted) {
    const std::size_t uiSize = DataTable::GetRecordDataSizeOf(pucRow);
    // Must come before the subtraction below, which is unsigned and would wrap for a row ending
    // before the offset.
    if (uiSize <= uiOffset) {
        return false;
    }
    const char* pcText = reinterpret_cast<const char*>(pucRow + uiOffset);
    const void* pvEnd = std::memchr(pcText, '\0', uiSize - uiOffset);
    const std::size_t uiLength =
        pvEnd != nullptr ? static_cast<std::size_t>(static_cast<const char*>(pvEnd) - pcText)
                         : uiSize - uiOffset;
    // Lengths count too, so "Sword" does not match "Sword2". An empty wanted text matches a row
    // whose text starts with the terminator.
    return std::string_view(pcText, uiLength) == kWanted;
}

// FirstRowNamed
//   The first row of the holder whose text at the offset is the name.
template <typename Holder>
const std::uint8_t* FirstRowNamed(std::size_t uiOffset, const char* pcName) {
    const std::string_view kName(pcName);
    // Capturing by reference is enough because the scan finishes before this function returns.
    return FirstRowWhere<Holder>(
        [&](const std::uint8_t* pucRow) { return TextIs(pucRow, uiOffset, kName); });
}

constexpr std::size_t kSetItemViewNameOffset = 0;
constexpr std::size_t kSetItemEffectNameOffset = 0;
constexpr std::size_t kSetItemSetNameOffset = 33;
constexpr std::size_t kChargedEffectNameOffset = 2;

} // namespace

bool IsWeaponAniFamily10(const std::uint8_t* pucItemInfo) {
    return TypeIn(pucItemInfo, Split::Zero, {1, 4, 5, 6, 7, 8, 9, 13});
}

bool IsWeaponAniFamily20(const std::uint8_t* pucItemInfo) {
    return TypeIn(pucItemInfo, Split::NotZero, {1, 5, 6, 7, 8, 9, 13, 17});
}

bool IsWeaponAniFamily30(const std::uint8_t* pucItemInfo) {
    // The split byte's value does not matter here, but the row must still be long enough to hold
    // it and the type.
    return TypeIn(pucItemInfo, Split::Any, {2});
}

bool IsWeaponAniFamily40(const std::uint8_t* pucItemInfo) {
    return TypeIn(pucItemInfo, Split::Any, {10});
}

bool IsWeaponAniFamily60(const std::uint8_t* pucItemInfo) {
    return TypeIn(pucItemInfo, Split::Any, {3, 11});
}

bool IsWeaponAniFamily70(const std::uint8_t* pucItemInfo) {
    return TypeIn(pucItemInfo, Split::NotZero, {4});
}

bool IsWeaponAniFamily80(const std::uint8_t* pucItemInfo) {
    return TypeIn(pucItemInfo, Split::NotZero, {16});
}

bool IsWeaponAniFamily90(const std::uint8_t* pucItemInfo) {
    return TypeIn(pucItemInfo, Split::Any, {18});
}

std::uint32_t FindWeaponAniFamily(const std::uint8_t* pucItemInfo) {
    struct Family {
        bool (*m_pfnTest)(const std::uint8_t*);
        std::uint32_t m_uiFamily;
    };
    // No two of these tests accept the same pair of split byte and type, so the order matters only
    // once a change makes them overlap. Type 4 gives 10 with a split byte of 0 and 70 otherwise;
    // type 16 with a split byte of 0 gives 0.
    static constexpr Family kOrder[] = {
        {&IsWeaponAniFamily10, 10}, {&IsWeaponAniFamily20, 20}, {&IsWeaponAniFamily40, 40},
        {&IsWeaponAniFamily60, 60}, {&IsWeaponAniFamily70, 70}, {&IsWeaponAniFamily80, 80},
        {&IsWeaponAniFamily90, 90},
    };
    for (const Family& kFamily : kOrder) {
        if (kFamily.m_pfnTest(pucItemInfo)) {
            return kFamily.m_uiFamily;
        }
    }
    return 0;
}

const std::uint8_t* FindSetItemViewByName(const char* pcName) {
    // An empty name is refused because TextIs would match it with the first row that has no name.
    if (pcName == nullptr || pcName[0] == '\0') {
        return nullptr;
    }
    return FirstRowNamed<SetItemViewHolder>(kSetItemViewNameOffset, pcName);
}

const std::uint8_t* FindSetItemEffectByName(const char* pcName) {
    if (pcName == nullptr || pcName[0] == '\0') {
        return nullptr;
    }
    return FirstRowNamed<SetItemEffectHolder>(kSetItemEffectNameOffset, pcName);
}

void FindSetItemRows(const char* pcName, std::vector<const std::uint8_t*>& kRows) {
    if (pcName == nullptr) {
        return;
    }
    const std::string_view kName(pcName);
    FirstRowWhere<SetItemHolder>([&](const std::uint8_t* pucRow) {
        if (TextIs(pucRow, kSetItemSetNameOffset, kName)) {
            kRows.push_back(pucRow);
        }
        // Reporting no match even after a hit keeps the scan going to the last row; the result of
        // FirstRowWhere is therefore of no use here.
        return false;
    });
}

const std::uint8_t* FindBelongTypeInfo(std::uint32_t uiId) {
    return FirstRowWhere<BelongTypeInfoHolder>([uiId](const std::uint8_t* pucRow) {
        BoundedReader kRow = DataTable::GetRecordReaderOf(pucRow);
        std::uint32_t uiRowId = 0;
        // The reader starts at the row's first byte, so no Seek is needed; a row under four bytes
        // fails the read and is passed over.
        return kRow.U32(uiRowId) && uiRowId == uiId;
    });
}

const std::uint8_t* FindChargedEffectByName(const char* pcName) {
    if (pcName == nullptr) {
        return nullptr;
    }
    return FirstRowNamed<ChargedEffectHolder>(kChargedEffectNameOffset, pcName);
}
