// The first lines of every item description: the name in the colour of its grade, what the
// player needs to use the item, then its statistics from the item's options, its grade row and
// its ItemInfo row with the upgrade and weapon title bonuses, and the lines of the costumes and
// collection cards.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>

#include "client/characters/ClassMask.h"
#include "client/characters/Item.h"
#include "client/characters/ItemClasses.h"
#include "client/characters/LookRows.h"
#include "client/characters/PlayerData.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/BoundedReader.h"
#include "client/services/CheckedFormat.h"
#include "client/services/DataTable.h"
#include "client/services/DataTableHolders.h"
#include "client/services/DisplayText.h"
#include "client/services/LevelTables.h"
#include "client/services/TempFormat.h"
#include "client/windows/status/ItemInfoFields.h"
#include "client/windows/status/ItemToolTipLines.h"

namespace {

// ---- The statistic fields of an "ItemInfo.brn" row (u32 each) ----
constexpr std::uint32_t kItemInfoAttackMin = 127;    // with kItemInfoAttackMax, upgrade kind 1
// The maximum alone decides whether the attack line appears; with 0 here the line is left out
// whatever the minimum holds.
constexpr std::uint32_t kItemInfoAttackMax = 131;    //
constexpr std::uint32_t kItemInfoDefense = 135;      // upgrade kind 0
constexpr std::uint32_t kItemInfoMagicMin = 139;     // with kItemInfoMagicMax, upgrade kind 3
// As with attack, a maximum of 0 suppresses the whole magic line.
constexpr std::uint32_t kItemInfoMagicMax = 143;     //
constexpr std::uint32_t kItemInfoMagicDefense = 147; // upgrade kind 4
// A field of 1055 stands for 5.5 percent, and the line shows 5 because the division by 10 drops
// the tenths.
constexpr std::uint32_t kItemInfoRateA = 151;        // the rates: 1000 + tenths of a percent
constexpr std::uint32_t kItemInfoRateB = 155;        //
constexpr std::uint32_t kItemInfoRateC = 159;        //
constexpr std::uint32_t kItemInfoRateD = 163;        //
constexpr std::uint32_t kItemInfoTitleValue = 167;   // shown times 0.1, with the title bonus
constexpr std::uint32_t kItemInfoValueA = 241;       // shown as it is
constexpr std::uint32_t kItemInfoValueB = 245;       //
constexpr std::uint32_t kItemInfoUpgradeValue = 249; // shown in tenths, upgrade kind 2
constexpr std::uint32_t kToRowEnd = 0xFFFFFFFF;      // a text without a field width

// ---- "UpgradeInfo.brn": the kind (u32, 0..4) and a u16 bonus per upgrade level 0..12 ----
// The kind's u32 spans the level-0 bonus, which no upgrade reads: level 0 has no bonus.
constexpr std::uint32_t kUpgradeKindOffset = 34;
// The bonus of level n lies at 36 + 2 * n, so level 1 is read at 38, the first byte after the
// kind, and level 12 at 60.
constexpr std::uint32_t kUpgradeBonusOffset = 36;
constexpr std::uint32_t kUpgradeLevels = 13;
// 36 + 26 = 62 bytes, which just covers the level 12 bonus at 60 and 61. A shorter row is treated
// as no upgrade row.
constexpr std::uint32_t kUpgradeRowSize = kUpgradeBonusOffset + 2 * kUpgradeLevels;

// The upgrade kinds, each the index of the bonus it gives.
constexpr std::uint32_t kUpgradeKinds = 5;
// These numbers must equal the kind values stored in the rows, because the kind read from a row is
// used directly as the index into ausBonus.
constexpr std::uint32_t kBonusDefense = 0;
constexpr std::uint32_t kBonusAttack = 1;
constexpr std::uint32_t kBonusUpgradeValue = 2;
constexpr std::uint32_t kBonusMagic = 3;
constexpr std::uint32_t kBonusMagicDefense = 4;

// ---- "GradeItemOption.brn" (u16 fields) ----
constexpr std::uint32_t kGradeStatOffset = 32; // statistics 0..4
constexpr std::uint32_t kGradeTenthsA = 42;
constexpr std::uint32_t kGradeTenthsB = 44;
constexpr std::uint32_t kGradeTenthsC = 46;
constexpr std::uint32_t kGradeTenthsD = 50;
constexpr std::uint32_t kGradeRateA = 52;
constexpr std::uint32_t kGradePlainA = 54;
constexpr std::uint32_t kGradeRateB = 56;
constexpr std::uint32_t kGradePlainB = 58;
constexpr std::uint32_t kGradeMaxHP = 60;
constexpr std::uint32_t kGradeMaxSP = 62;
// The last field starts at 62 and is two bytes wide, so one check for 64 bytes covers every grade
// field read below.
constexpr std::uint32_t kGradeRowSize = 64;

// ---- "WeaponTitleData.brn": three (u16 kind, u32 value) pairs; kind 1 is the title bonus ----
constexpr std::uint32_t kTitlePairOffsets[] = {44, 51, 58};
// The last pair has its kind at 58 and its value at 60 to 63, so a row that holds 64 bytes holds
// all three pairs.
constexpr std::uint32_t kTitleRowSize = 64;
constexpr std::uint16_t kTitleBonusKind = 1;
// A kill record with this monster id is passed over before any title lookup.
constexpr std::uint16_t kNoTitleMonster = 0xFFFF;

// ---- The collection cards ----
constexpr std::uint32_t kCardIdOffset = 0;     // "CollectCard.brn": u16 card id
constexpr std::uint32_t kCardGradeOffset = 34; // u32 grade 0..3
// The u32 grade at 34 ends at 38, so this size covers both card fields.
constexpr std::uint32_t kCardRowSize = 38;
constexpr std::uint32_t kCardViewValueOffset = 386; // "CollectCardView.brn": u8
constexpr std::uint32_t kCardViewRowSize = 387;
constexpr std::uint32_t kGroupDescIdOffset = 0;   // "CollectCardGroupDesc.brn": u32 group id
constexpr std::uint32_t kGroupDescTextOffset = 4; // its text, to the row's end at most

// The statistics 0..4 of the options, the added values and the grade row.
constexpr std::uint32_t kStatCount = 5;

// The item classes with lines of their own.
constexpr std::uint32_t kChargedClass = 4;
constexpr std::uint32_t kWeaponClass = 5;
constexpr std::uint32_t kCostumeClass = 26;
constexpr std::uint32_t kCardGroupClass = 30;
constexpr std::uint32_t kCardClass = 31;

// ---- Display texts ----
constexpr std::uint32_t kClassLineText = 3691041614;
constexpr std::uint32_t kRequiredLevelText = 3610786355;
constexpr std::uint32_t kLevelValue2Text = 1177827387;
constexpr std::uint32_t kTwoHandText = 1262713234;
constexpr std::uint32_t kOneHandText = 1178824585;
constexpr std::uint32_t kStatLabelTexts[kStatCount] = {4076600388, 3991665728, 3823959114,
                                                       3975281734, 3824548928};
constexpr std::uint32_t kAttackBonusText = 490884182;
constexpr std::uint32_t kAttackText = 507661398;
constexpr std::uint32_t kDefenseBonusText = 239422536;
constexpr std::uint32_t kDefenseText = 256199752;
constexpr std::uint32_t kMagicBonusText = 776368532;
constexpr std::uint32_t kMagicText = 776368788;
constexpr std::uint32_t kMagicDefenseBonusText = 2127092452;
constexpr std::uint32_t kMagicDefenseText = 2127157988;
constexpr std::uint32_t kRateAText = 813935514;
constexpr std::uint32_t kRateCText = 562473868;
constexpr std::uint32_t kRateBText = 1921490904;
constexpr std::uint32_t kRateDText = 3268950312;
constexpr std::uint32_t kValueAText = 3556330579;
constexpr std::uint32_t kGradeRateAText = 557287063;
constexpr std::uint32_t kValueBText = 1127756364;
constexpr std::uint32_t kGradeRateBText = 1719304602;
constexpr std::uint32_t kUpgradeValueBonusText = 457388420;
constexpr std::uint32_t kUpgradeValueText = 457388421;
constexpr std::uint32_t kTitleValueBonusText = 776284802;
constexpr std::uint32_t kTitleValueText = 776284803;
constexpr std::uint32_t kAttackDelayText = 1061496633;
// Ties a grade row field to the display text that formats it, so that one loop can write all of
// these lines.
struct GradeTenths {
    std::uint32_t m_uiOffset;
    std::uint32_t m_uiText;
};
// The array order is the order of the lines in the tooltip.
constexpr GradeTenths kGradeTenths[] = {{kGradeTenthsA, 1755571175},
                                        {kGradeTenthsB, 1927597265},
                                        {kGradeTenthsC, 1923259344},
                                        {kGradeTenthsD, 1669163758}};
// The second text table's.
constexpr std::uint32_t kMagicDefenseOnlyBonusText = 2127223524;
constexpr std::uint32_t kGradePlainAText = 3740752468;
constexpr std::uint32_t kGradePlainBText = 1362705738;
constexpr std::uint32_t kCostumeAmountText = 3658735670;
constexpr std::uint32_t kCardGroupText = 440694381;
// The position in this array is the card grade, so reordering the ids would change which word a
// grade gets.
constexpr std::uint32_t kCardGradeWords[] = {4282605676, 4282601068, 4282601324, 4282601580};
constexpr std::uint32_t kCardLineText = 412709466;
constexpr std::uint32_t kCardSerialText = 1939918011;
constexpr std::uint32_t kCardValueText = 205927018;

// The room of a formatted line, as a TempFormat buffer has.
constexpr std::size_t kLineSize = kTempFormatBufferSize;
// The room the class-restriction text gets.
constexpr std::uint32_t kClassListSize = 256;

// The name colours by grade 0..5; every other grade is white.
constexpr ToolTipColor kGradeColors[] = {
    {255, 255, 255, 255}, {0, 255, 0, 255},    {13, 194, 254, 255},
    {255, 128, 0, 255},   {253, 32, 239, 255}, {13, 194, 254, 255},
};

// ---- Reading rows within their length ----

// Held
//   The row when it holds uiSize bytes; a shorter row counts as missing (null).
const std::uint8_t* Held(const std::uint8_t* pucRow, std::uint32_t uiSize) {
    // Turning a short row into null lets callers make one null test instead of checking each field
    // they read.
    return DataTable::GetRecordDataSizeOf(pucRow) >= uiSize ? pucRow : nullptr;
}

// FindCollectCardGroupDesc
//   The first "CollectCardGroupDesc.brn" row whose u32 at offset 0 is the group id and which
//   reaches its text; null without the table or such a row.
const std::uint8_t* FindCollectCardGroupDesc(std::uint32_t uiGroupId) {
    const CollectCardGroupDescHolder* pkHolder = CollectCardGroupDescHolder::Instance();
    if (pkHolder == nullptr) {
        return nullptr;
    }
    const DataTable& kTable = pkHolder->GetTable();
    for (std::uint32_t i = 0; i < kTable.GetRecordCount(); i++) {
        // The size asked for is 5 bytes: the four of the id and at least one of text. A row with
        // an id and nothing after it is skipped, even if its id matches.
        const std::uint8_t* pucRow = Held(kTable.GetRecord(i), kGroupDescTextOffset + 1);
        // When several rows share the id, the first in table order wins.
        if (pucRow != nullptr && RowU32Or(pucRow, kGroupDescIdOffset, 0) == uiGroupId) {
            return pucRow;
        }
    }
    return nullptr;
}

// ---- Reading the item's record within its 104 bytes ----

// RecordReader
//   A reader from the block (a pointer into the item's record) to the record's end; empty
//   for null or a block outside the record.
BoundedReader RecordReader(const Item& kItem, const std::uint8_t* pucBlock) {
    // std::less orders any two pointers, whereas the built-in comparison gives no dependable
    // result for pointers into different objects. That matters here because the block may lie
    // outside the record.
    const std::uint8_t* pucBegin = kItem.GetRecord().m_aucData;
    const std::uint8_t* pucEnd = pucBegin + ItemRecord::kDataSize;
    if (pucBlock == nullptr || std::less<>()(pucBlock, pucBegin) ||
        !std::less<>()(pucBlock, pucEnd)) {
        return BoundedReader(nullptr, 0);
    }
    // The length is what is left of the record, not the block's own size. A block that starts at
    // byte 100 of the 104 gets 4 bytes, room for a count byte and one option entry.
    return BoundedReader(pucBlock, static_cast<std::size_t>(pucEnd - pucBlock));
}

// ReadOptions
//   The item's option values into aiOption: a count byte whose bit 0 is set and whose bits
//   1-7 count 3-byte entries (an index, a signed u16 value); an index of 5 or more is skipped,
//   and the entries end where the record ends.
void ReadOptions(const Item& kItem, std::int32_t (&aiOption)[kStatCount]) {
    BoundedReader kReader = RecordReader(kItem, kItem.GetOptionBlock());
    std::uint8_t ucCount = 0;
    // A count byte of 7 has bit 0 set and gives 7 >> 1 = 3 entries. A 6 has bit 0 clear and a 1
    // has no entries, so both leave the options as the caller set them.
    if (!kReader.U8(ucCount) || (ucCount & 0xFE) == 0 || (ucCount & 1) == 0) {
        return;
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(ucCount >> 1); i++) {
        std::uint8_t ucIndex = 0;
        std::uint16_t usValue = 0;
        // An entry cut off by the end of the record stops the loop, but the entries stored before
        // it stay in effect.
        if (!kReader.U8(ucIndex) || !kReader.U16(usValue)) {
            return;
        }
        // The index comes from item data, so this test keeps the write inside the array. The
        // entry's value has been consumed by now, so skipping it leaves the reader at the next
        // entry.
        if (ucIndex < kStatCount) {
            // The value is assigned, not added: if an index occurs twice, the later entry replaces
            // the earlier. The cast restores the sign, so 0xFFFE becomes -2.
            aiOption[ucIndex] = static_cast<std::int16_t>(usValue);
        }
    }
}

// ReadAddedStats
//   The five u16 added values of a charged (class 4) item into ausAdded.
void ReadAddedStats(const Item& kItem, std::uint16_t (&ausAdded)[kStatCount]) {
    BoundedReader kReader = RecordReader(kItem, kItem.GetAttrBlock2());
    // The values go to a local array first, so a block that ends early leaves ausAdded untouched
    // instead of half filled.
    std::uint16_t ausRead[kStatCount] = {};
    for (std::uint16_t& usValue : ausRead) {
        if (!kReader.U16(usValue)) {
            return;
        }
    }
    std::copy(std::begin(ausRead), std::end(ausRead), ausAdded);
}

// WeaponTitleBonus
//   The largest kind-1 value of the weapon-title rows the weapon's three kill records reach;
//   0 without one.
std::uint32_t WeaponTitleBonus(const Item& kItem) {
    std::uint32_t uiBonus = 0;
    const std::uint8_t* pucRecord = kItem.GetRecord().m_aucData;
    for (std::uint32_t i = 0; i < Weapon::kTitleCount; i++) {
        const std::uint32_t uiOffset = Weapon::kFirstTitleOffset + i * Weapon::kTitleSize;
        // Each pass starts with a new reader at the record's start, so neither the position nor a
        // failed read of one kill record carries over to the next.
        BoundedReader kReader(pucRecord, ItemRecord::kDataSize);
        std::uint16_t usMonster = 0;
        std::uint32_t uiKills = 0;
        // The title offsets count from an origin that lies kDataOffset before the data bytes, so
        // that amount is taken off before seeking in m_aucData.
        if (!kReader.Seek(uiOffset - ItemRecord::kDataOffset) || !kReader.U16(usMonster) ||
            !kReader.U32(uiKills) || usMonster == kNoTitleMonster) {
            continue;
        }
        std::int32_t iLevel = 0;
        // Only the counter bits of the stored number take part in the lookup; the mask strips the
        // rest, which would otherwise inflate the kill count. Of the results only the row is used
        // here, not the level.
        const std::uint8_t* pucTitle = Held(
            GetWeaponTitleTable().FindByValue(usMonster, uiKills & Weapon::kCounterMask, iLevel),
            kTitleRowSize);
        if (pucTitle == nullptr) {
            continue;
        }
        for (const std::uint32_t uiPair : kTitlePairOffsets) {
            // The value follows its two-byte kind directly, hence the + 2 below. Pairs of another
            // kind don't affect the bonus.
            if (RowU16Or(pucTitle, uiPair, 0) == kTitleBonusKind) {
                // Bonuses don't add up: kind-1 values of 5, 12 and 8 over the three records give
                // 12.
                uiBonus = std::max(uiBonus, RowU32Or(pucTitle, uiPair + 2, 0));
            }
        }
    }
    return uiBonus;
}

// ---- Writing lines ----

// WriteText
//   A display text used as a format with the arguments, through the checked formatter, as
//   line n in the colour.
template <class... Args>
void WriteText(ItemToolTipLines& kLines, std::int32_t& riLine, const ToolTipColor& kColor,
               const char* pcFormat, Args... args) {
    char acLine[kLineSize];
    // The text comes from a table, so its placeholders have to fit the arguments the caller
    // passes, in number, type and order. A change to an argument list below needs a matching text.
    FormatDisplayText(acLine, sizeof(acLine), pcFormat, args...);
    kLines.WriteLine(riLine, acLine, kColor);
}

// Scaled
//   A value times a single-precision factor, handed on as double.
double Scaled(std::uint32_t uiValue, float fFactor) {
    // The product is computed in float and only then widened, so the digits shown are those of
    // single precision. For example, 25 with 0.1f gives 2.5.
    return static_cast<double>(static_cast<float>(uiValue) * fFactor);
}

} // namespace

// Writes the lines from top to bottom, with piLine as the running position shared with the caller.
// pucInfo is required. pkItem may be null, for instance to describe a bare table row; then
// options, added values, the title bonus and the costume and card lines are left out. The view row
// is not used. Nothing is written when the position has already reached kLineCount.
void ItemToolTipLines::AddNameAndStatLines(const std::uint8_t* pucInfo,
                                           const std::uint8_t* /*pucView*/,
                                           std::uint8_t ucUpgradeLevel, Item* pkItem,
                                           std::int32_t* piLine) {
    if (pucInfo == nullptr || piLine == nullptr || *piLine >= kLineCount) {
        return;
    }
    // n is a reference to the caller's counter, so the position after the last line is handed back
    // without a final assignment.
    std::int32_t& n = *piLine;

    // The upgrade bonus of the level's kind; a level beyond the row's ends the builder.
    std::uint16_t ausBonus[kUpgradeKinds] = {};
    if (ucUpgradeLevel != 0) {
        const UpgradeInfoHolder* pkUpgrades = UpgradeInfoHolder::Instance();
        const std::uint8_t* pucUpgrade =
            pkUpgrades != nullptr
                ? Held(pkUpgrades->FindById(RowU16Or(pucInfo, ItemInfoField::UpgradeId, 0)),
                       kUpgradeRowSize)
                : nullptr;
        if (pucUpgrade != nullptr) {
            // Level 12 is the last with a bonus. From 13 on the method returns before the name is
            // written, but only if an upgrade row was found; without one the lines are written
            // with no bonus.
            if (ucUpgradeLevel >= kUpgradeLevels) {
                return;
            }
            const std::uint32_t uiKind = RowU32Or(pucUpgrade, kUpgradeKindOffset, 0);
            // At most one slot of ausBonus is filled, so an upgrade raises a single statistic and
            // the others see 0. A kind of 5 or more gives no bonus and never indexes the array.
            if (uiKind < kUpgradeKinds) {
                ausBonus[uiKind] =
                    RowU16Or(pucUpgrade, kUpgradeBonusOffset + 2 * ucUpgradeLevel, 0);
            }
        }
    }

    const std::uint32_t uiItemClass = RowU32Or(pucInfo, ItemInfoField::ItemClass, 0);
    const std::uint8_t ucPlayerClass = g_kPlayerData.GetClass();

    // ---- The name and the requirements ----
    char acName[ItemInfoField::NameWidth + 1];
    RowText(pucInfo, ItemInfoField::Name, ItemInfoField::NameWidth, acName, sizeof(acName));
    const std::uint32_t uiGrade = RowU32Or(pucInfo, ItemInfoField::Grade, 0);
    // The range test comes first because the grade is read from the table and would otherwise
    // index past the six colours.
    ToolTipColor kNameColor =
        uiGrade < std::size(kGradeColors) ? kGradeColors[uiGrade] : kToolTipWhite;
    char acSetName[ItemInfoField::SetNameWidth + 1];
    // This runs after the grade colour is chosen, so belonging to a set overrides the grade. A
    // name that starts with '-' marks an item without a set.
    if (RowText(pucInfo, ItemInfoField::SetName, ItemInfoField::SetNameWidth, acSetName,
                sizeof(acSetName)) &&
        acSetName[0] != '-') {
        kNameColor = kToolTipSetBlue;
    }
    // An upgraded item shows its level after the name, such as Name[+7]; at level 0 the plain name
    // is used.
    WriteLine(n, ucUpgradeLevel != 0 ? TempFormat("%s[+%d]", acName, ucUpgradeLevel) : acName,
              kNameColor);
    WriteLine(n, kToolTipSeparator, kToolTipWhite);

    // The class line is written only when this field is 0; any other value leaves the restriction
    // out entirely.
    if (RowU32Or(pucInfo, ItemInfoField::ClassFree, 0) == 0) {
        const std::uint32_t uiMask = RowU32Or(pucInfo, ItemInfoField::ClassMask, 0);
        char acClasses[kClassListSize];
        BuildClassRestrictionText(uiMask, acClasses, sizeof(acClasses));
        // The class number is a bit position in the mask: class 3 is allowed when bit 3 (0x08) is
        // set. The test against 32 must come first, since shifting a 32-bit value by 32 or more is
        // undefined.
        const bool bAllowed = ucPlayerClass < 32 && ((uiMask >> ucPlayerClass) & 1u) != 0;
        WriteText(*this, n, bAllowed ? kToolTipWhite : kToolTipRed, GetTextData(kClassLineText),
                  static_cast<const char*>(acClasses));
    }
    const std::uint32_t uiRequiredLevel = RowU32Or(pucInfo, ItemInfoField::RequiredLevel, 0);
    if (uiRequiredLevel != 0) {
        WriteText(*this, n,
                  uiRequiredLevel > g_kPlayerData.GetLevel() ? kToolTipRed : kToolTipWhite,
                  GetTextData(kRequiredLevelText), uiRequiredLevel);
    }
    const std::uint32_t uiLevelValue2 = RowU32Or(pucInfo, ItemInfoField::LevelValue2, 0);
    if (uiLevelValue2 != 0) {
        WriteText(*this, n, kToolTipWhite, GetTextData(kLevelValue2Text), uiLevelValue2);
    }
    if (uiItemClass == kWeaponClass) {
        WriteLine(n,
                  GetTextData(RowU8Or(pucInfo, ItemInfoField::HandFlag, 0) != 0 ? kTwoHandText
                                                                                : kOneHandText),
                  kToolTipWhite);
    }
    AddSeparatorRule(n);

    // ---- The statistics ----
    std::int32_t aiOption[kStatCount] = {};
    // Both arrays start at zero, and the readers return without writing when a block is absent or
    // malformed. Zero therefore means "nothing to add" in the loop below.
    std::uint16_t ausAdded[kStatCount] = {};
    if (pkItem != nullptr) {
        ReadOptions(*pkItem, aiOption);
        // The second attribute block is read as added values for charged items only; for other
        // classes ausAdded stays zero.
        if (uiItemClass == kChargedClass) {
            ReadAddedStats(*pkItem, ausAdded);
        }
    }
    char acIndexName[ItemInfoField::IndexNameWidth + 1];
    // The index name is the key for two lookups: the grade row just below and the collection card
    // near the end.
    RowText(pucInfo, ItemInfoField::IndexName, ItemInfoField::IndexNameWidth, acIndexName,
            sizeof(acIndexName));
    // Null covers both no row and a short row, so each use of the grade row below has to test for
    // it.
    const std::uint8_t* pucGrade = Held(FindGradeItemOption(acIndexName), kGradeRowSize);

    for (std::uint32_t k = 0; k < kStatCount; k++) {
        const char* pcLabel = GetTextData(kStatLabelTexts[k]);
        const std::int32_t iOption = aiOption[k];
        const std::int32_t iAdded = ausAdded[k];
        // Only the added value turns a line yellow; an option alone leaves it white.
        const ToolTipColor& kAddedColor = iAdded > 0 ? kToolTipYellow : kToolTipWhite;
        // Charged items show the grade's base apart from what was gained on top, while the other
        // classes get one combined number after this branch.
        if (uiItemClass == kChargedClass) {
            if (pucGrade != nullptr) {
                const std::int32_t iBase = RowU16Or(pucGrade, kGradeStatOffset + 2 * k, 0);
                // With a base of 10 and no option or added value the line ends in +10. With option
                // 2 and added value 3 it takes the next branch and ends in +10 (+5), in yellow.
                if (iBase > 0 && iOption <= 0 && iAdded == 0) {
                    WriteLine(n, TempFormat("%s +%d", pcLabel, iBase), kToolTipWhite);
                } else if (iBase > 0) {
                    WriteLine(n, TempFormat("%s +%d (+%d)", pcLabel, iBase, iAdded + iOption),
                              kAddedColor);
                } else if (iOption > 0 || iAdded > 0) {
                    // Reached when the grade row has no base for this statistic, so only the
                    // gained part is shown.
                    WriteLine(n, TempFormat("%s (+%d)", pcLabel, iAdded + iOption), kAddedColor);
                }
            } else if (iOption > 0) {
                WriteLine(n, TempFormat("%s (+%d)", pcLabel, iOption), kAddedColor);
            }
            continue;
        }
        std::int32_t iValue = iOption;
        if (pucGrade != nullptr) {
            // The larger of option and grade value counts, not their sum: option 4 with grade 7
            // shows +7. With a grade row present a negative option is lifted to at least 0, and 0
            // writes no line.
            iValue =
                std::max<std::int32_t>(iValue, RowU16Or(pucGrade, kGradeStatOffset + 2 * k, 0));
        }
        if (iValue != 0) {
            // The %+d prints the sign itself, so without a grade row an option of -3 appears as
            // -3.
            WriteLine(n, TempFormat("%s %+d", pcLabel, iValue), kToolTipWhite);
        }
    }

    if (pucGrade != nullptr) {
        for (const GradeTenths& kTenths : kGradeTenths) {
            const std::uint32_t uiValue = RowU16Or(pucGrade, kTenths.m_uiOffset, 0);
            if (uiValue > 0) {
                // The field is in tenths and the division drops the remainder, so 125 is shown as
                // 12.
                WriteText(*this, n, kToolTipWhite, GetTextData(kTenths.m_uiText), uiValue / 10);
            }
        }
        char acLine[kLineSize];
        const std::uint32_t uiMaxHP = RowU16Or(pucGrade, kGradeMaxHP, 0);
        if (uiMaxHP > 0) {
            // The label is fixed here and not taken from a text table. The cast to int matches the
            // %i placeholder.
            std::snprintf(acLine, sizeof(acLine), "MaxHP : +%i", static_cast<int>(uiMaxHP));
            WriteLine(n, acLine, kToolTipWhite);
        }
        const std::uint32_t uiMaxSP = RowU16Or(pucGrade, kGradeMaxSP, 0);
        if (uiMaxSP > 0) {
            std::snprintf(acLine, sizeof(acLine), "MaxSP : +%i", static_cast<int>(uiMaxSP));
            WriteLine(n, acLine, kToolTipWhite);
        }
    }

    // The ItemInfo row's own values, with the upgrade and title bonuses.
    const std::uint32_t uiAttackMax = RowU32Or(pucInfo, kItemInfoAttackMax, 0);
    if (uiAttackMax != 0) {
        const std::uint32_t uiAttackMin = RowU32Or(pucInfo, kItemInfoAttackMin, 0);
        // The bonus is passed as an argument of its own and not added to the range: 10 to 15 with
        // a bonus of 4 hands the text 10, 15 and 4.
        const std::uint16_t usBonus = ausBonus[kBonusAttack];
        if (usBonus != 0) {
            WriteText(*this, n, kToolTipYellow, GetTextData(kAttackBonusText), uiAttackMin,
                      uiAttackMax, usBonus);
        } else {
            WriteText(*this, n, kToolTipWhite, GetTextData(kAttackText), uiAttackMin, uiAttackMax);
        }
    }
    const std::uint32_t uiDefense = RowU32Or(pucInfo, kItemInfoDefense, 0);
    // The defense bonus is shown only beside a base value; with a base of 0 the line is left out,
    // bonus or not.
    if (uiDefense != 0) {
        const std::uint16_t usBonus = ausBonus[kBonusDefense];
        if (usBonus != 0) {
            WriteText(*this, n, kToolTipYellow, GetTextData(kDefenseBonusText), uiDefense, usBonus);
        } else {
            WriteText(*this, n, kToolTipWhite, GetTextData(kDefenseText), uiDefense);
        }
    }
    const std::uint32_t uiMagicMax = RowU32Or(pucInfo, kItemInfoMagicMax, 0);
    if (uiMagicMax != 0) {
        const std::uint32_t uiMagicMin = RowU32Or(pucInfo, kItemInfoMagicMin, 0);
        const std::uint16_t usBonus = ausBonus[kBonusMagic];
        if (usBonus != 0) {
            WriteText(*this, n, kToolTipYellow, GetTextData(kMagicBonusText), uiMagicMin,
                      uiMagicMax, usBonus);
        } else {
            WriteText(*this, n, kToolTipWhite, GetTextData(kMagicText), uiMagicMin, uiMagicMax);
        }
    }
    const std::uint32_t uiMagicDefense = RowU32Or(pucInfo, kItemInfoMagicDefense, 0);
    // Read outside the test of the base value because, unlike the other bonuses, this one gets a
    // line even when the item has no magic defense of its own.
    const std::uint16_t usMagicDefenseBonus = ausBonus[kBonusMagicDefense];
    if (uiMagicDefense != 0 && usMagicDefenseBonus != 0) {
        WriteText(*this, n, kToolTipYellow, GetTextData(kMagicDefenseBonusText), uiMagicDefense,
                  usMagicDefenseBonus);
    } else if (uiMagicDefense != 0) {
        WriteText(*this, n, kToolTipWhite, GetTextData(kMagicDefenseText), uiMagicDefense);
    } else if (usMagicDefenseBonus != 0) {
        // This text takes the bonus alone and lives in the second table, hence GetTextData2; the
        // id would not be looked up in the right table with GetTextData.
        WriteText(*this, n, kToolTipYellow, GetTextData2(kMagicDefenseOnlyBonusText),
                  usMagicDefenseBonus);
    }
    const struct {
        std::uint32_t m_uiOffset;
        std::uint32_t m_uiText;
    } akRates[] = {{kItemInfoRateA, kRateAText},
                   {kItemInfoRateC, kRateCText},
                   {kItemInfoRateB, kRateBText},
                   {kItemInfoRateD, kRateDText}};
    for (const auto& kRate : akRates) {
        const std::uint32_t uiRate = RowU32Or(pucInfo, kRate.m_uiOffset, 0);
        // 1000 is the neutral point. The test also protects the unsigned subtraction, which would
        // wrap to a huge number for anything smaller.
        if (uiRate > 1000) {
            WriteText(*this, n, kToolTipWhite, GetTextData(kRate.m_uiText), (uiRate - 1000) / 10);
        }
    }
    // The grade row's rates and values, each after the ItemInfo value it belongs with.
    const auto GradeRate = [pucGrade](std::uint32_t uiOffset) {
        // The subtraction is done signed, so a field of 0 gives -100 and fails the callers' test
        // for a positive rate. Unsigned arithmetic would turn it into a large rate. A null row
        // gives 0, which writes no line either.
        return pucGrade != nullptr
                   ? (static_cast<std::int32_t>(RowU16Or(pucGrade, uiOffset, 0)) - 1000) / 10
                   : 0;
    };
    const auto GradeValue = [pucGrade](std::uint32_t uiOffset) {
        return pucGrade != nullptr ? static_cast<std::uint32_t>(RowU16Or(pucGrade, uiOffset, 0))
                                   : 0u;
    };
    const std::uint32_t uiValueA = RowU32Or(pucInfo, kItemInfoValueA, 0);
    if (uiValueA != 0) {
        WriteText(*this, n, kToolTipWhite, GetTextData(kValueAText), uiValueA);
    }
    // The test follows the division: 1250 gives 25 and is shown, while 1009 gives 0 and is not.
    if (const std::int32_t iRate = GradeRate(kGradeRateA); iRate > 0) {
        WriteText(*this, n, kToolTipWhite, GetTextData(kGradeRateAText), iRate);
    }
    if (const std::uint32_t uiPlain = GradeValue(kGradePlainA); uiPlain > 0) {
        WriteText(*this, n, kToolTipWhite, GetTextData2(kGradePlainAText), uiPlain);
    }
    const std::uint32_t uiValueB = RowU32Or(pucInfo, kItemInfoValueB, 0);
    if (uiValueB != 0) {
        WriteText(*this, n, kToolTipWhite, GetTextData(kValueBText), uiValueB);
    }
    if (const std::int32_t iRate = GradeRate(kGradeRateB); iRate > 0) {
        WriteText(*this, n, kToolTipWhite, GetTextData(kGradeRateBText), iRate);
    }
    if (const std::uint32_t uiPlain = GradeValue(kGradePlainB); uiPlain > 0) {
        WriteText(*this, n, kToolTipWhite, GetTextData2(kGradePlainBText), uiPlain);
    }
    const std::uint32_t uiUpgradeValue = RowU32Or(pucInfo, kItemInfoUpgradeValue, 0);
    if (uiUpgradeValue != 0) {
        const std::int32_t iBonus = ausBonus[kBonusUpgradeValue];
        if (iBonus != 0) {
            // Base and bonus are both stored in tenths and cut to whole numbers separately: 35 and
            // 20 are shown as 3 and 2.
            WriteText(*this, n, kToolTipYellow, GetTextData(kUpgradeValueBonusText),
                      uiUpgradeValue / 10, iBonus / 10);
        } else {
            WriteText(*this, n, kToolTipWhite, GetTextData(kUpgradeValueText), uiUpgradeValue / 10);
        }
    }
    const std::uint32_t uiTitleValue = RowU32Or(pucInfo, kItemInfoTitleValue, 0);
    if (uiTitleValue != 0) {
        // The table row and the item object must both be of the weapon class before the record is
        // read at the kill record offsets, because other classes may use those bytes differently.
        const std::uint32_t uiTitle = uiItemClass == kWeaponClass && pkItem != nullptr &&
                                              pkItem->GetItemClass() == kWeaponClass
                                          ? WeaponTitleBonus(*pkItem)
                                          : 0;
        if (uiTitle != 0) {
            // These keep their fraction, unlike the upgrade value: 25 with a bonus of 12 is handed
            // on as about 2.5 and 1.2. The text needs floating-point placeholders for them.
            WriteText(*this, n, kToolTipYellow, GetTextData(kTitleValueBonusText),
                      Scaled(uiTitleValue, 0.1f), Scaled(uiTitle, 0.1f));
        } else {
            WriteText(*this, n, kToolTipWhite, GetTextData(kTitleValueText),
                      Scaled(uiTitleValue, 0.1f));
        }
    }
    if (uiItemClass == kWeaponClass) {
        // The field is in thousandths, so 1500 is shown as 1.5. The line is written for every
        // weapon, even with a delay of 0.
        WriteText(*this, n, kToolTipWhite, GetTextData(kAttackDelayText),
                  Scaled(RowU32Or(pucInfo, ItemInfoField::AttackDelay, 0), 0.001f));
    }

    // ---- The lines of the costumes and the collection cards (items only) ----
    if (pkItem != nullptr && pkItem->GetItemClass() == uiItemClass) {
        if (uiItemClass == kCostumeClass) {
            // static_cast checks nothing at run time. It rests on the enclosing test that the
            // object's own class equals the row's, which is class 26 here.
            const auto* pkCostume = static_cast<const Class26Item*>(pkItem);
            WriteText(*this, n, kToolTipYellow, GetTextData2(kCostumeAmountText),
                      pkCostume->GetValue32(), pkCostume->GetChargedValue());
        } else if (uiItemClass == kCardGroupClass) {
            // The group id is the item's own 16-bit value, not a field of its ItemInfo row.
            // Without a matching row the group line is left out.
            const std::uint8_t* pucGroup = FindCollectCardGroupDesc(pkItem->GetValue16B());
            if (pucGroup != nullptr) {
                char acGroup[kLineSize];
                RowText(pucGroup, kGroupDescTextOffset, kToRowEnd, acGroup, sizeof(acGroup));
                WriteText(*this, n, kToolTipWhite, GetTextData2(kCardGroupText),
                          static_cast<const char*>(acGroup));
            }
        } else if (uiItemClass == kCardClass) {
            // The four grade words are read first, as every card line does.
            const char* apcGradeWords[std::size(kCardGradeWords)];
            for (std::size_t i = 0; i < std::size(kCardGradeWords); i++) {
                apcGradeWords[i] = GetTextData2(kCardGradeWords[i]);
            }
            const std::uint32_t uiSerial = pkItem->GetValue32();
            // The serial packs three decimal parts. For 3051234, uiA is the last four digits,
            // 1234; uiB is what stands above the millions, 3; and uiC is the two digits between,
            // (51234 - 1234) / 10000 = 5.
            const std::uint32_t uiA = uiSerial % 10000;
            const std::uint32_t uiB = uiSerial / 1000000;
            const std::uint32_t uiC = (uiSerial % 1000000 - uiA) / 10000;
            // 64 is the character code just before 'A', so 1 gives 'A', 3 gives 'C' and 26 gives
            // 'Z'.
            const char cLetter = static_cast<char>(64 + uiB);
            // The lookups form a chain: the index name finds the card row, and the card's u16 id
            // finds the view row. A missing or short card row therefore leaves the view null as
            // well.
            const std::uint8_t* pucCard = Held(FindCollectCard(acIndexName), kCardRowSize);
            const std::uint8_t* pucView =
                pucCard != nullptr ? Held(FindCollectCardView(RowU16Or(pucCard, kCardIdOffset, 0)),
                                          kCardViewRowSize)
                                   : nullptr;
            const std::uint32_t uiCardGrade =
                pucCard != nullptr ? RowU32Or(pucCard, kCardGradeOffset, 0) : 0;
            // A non-null view implies a card row, so testing the view is enough for both. The
            // grade test keeps a table value of 4 or more from indexing past the words.
            if (pucView != nullptr && uiCardGrade < std::size(kCardGradeWords)) {
                char acSerial[kLineSize];
                // Formatting takes two steps: the serial text is built first and then inserted
                // into the card line as a single string.
                FormatDisplayText(acSerial, sizeof(acSerial), GetTextData2(kCardSerialText),
                                  RowU8Or(pucView, kCardViewValueOffset, 0),
                                  apcGradeWords[uiCardGrade], cLetter, uiC, uiA);
                WriteText(*this, n, kToolTipWhite, GetTextData2(kCardLineText),
                          static_cast<const char*>(acSerial));
            }
            // Depends only on the item, so it is written even when the card or view row is missing
            // and the serial line was left out.
            WriteText(*this, n, kToolTipWhite, GetTextData2(kCardValueText), pkItem->GetValue8());
        }
    }
    // Closes the block for every item class, so whatever the caller adds next starts below a rule.
    // Only the early returns at the top skip it.
    AddSeparatorRule(n);
}
