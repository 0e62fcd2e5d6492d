// The weapon title lines of the item tooltip: one line per monster kind the weapon remembers,
// with the title reached and the progress to the next one, then the weapon's record text.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "client/characters/Item.h"
#include "client/characters/ItemClasses.h"
#include "client/characters/LookRows.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/BoundedReader.h"
#include "client/services/CheckedFormat.h"
#include "client/services/DataTable.h"
#include "client/services/DisplayText.h"
#include "client/services/LevelTables.h"
#include "client/services/TempFormat.h"
#include "client/windows/status/ItemInfoFields.h"
#include "client/windows/status/ItemToolTipLines.h"
#include "client/windows/status/ItemToolTipTexts.h"
#include "platform/system/LittleEndian.h"

namespace {

// The display texts: the record-text line, the progress of a title at its top level, and the
// title line of a level with a rate, without and with a prefix.
constexpr std::uint32_t kRecordTextFormat = 2331962870u;
constexpr std::uint32_t kTopLevelText = 2795761136u;
constexpr std::uint32_t kRateTitleFormat = 725765197u;
constexpr std::uint32_t kRatePrefixTitleFormat = 742542413u;

// A kill record without a monster.
constexpr std::uint16_t kNoMonster = 0xFFFF;

// The weapon's record text: from record offset 29 to its terminator or the record's end.
constexpr std::size_t kRecordTextOffset = 29;
constexpr std::size_t kRecordTextSize = ItemRecord::kSize - kRecordTextOffset;

// "MobInfo.brn": the monster's name.
constexpr std::uint32_t kMobNameOffset = 34;
constexpr std::uint32_t kMobNameWidth = 32;

// "WeaponTitleData.brn": the title texts, the rate switch and the rate (1000 + tenths of a
// percent); the threshold is the level table's own field.
constexpr std::uint32_t kTitlePrefixOffset = 3;
constexpr std::uint32_t kTitleWordOffset = 19;
constexpr std::uint32_t kTitleTextWidth = 16;
constexpr std::uint32_t kTitleRateFlagOffset = 39;
constexpr std::uint32_t kTitleRateOffset = 41;

// The highest level of the table; a title there shows the top-level text.
constexpr std::int32_t kTopLevel = static_cast<std::int32_t>(LevelDataTable::kLevelCount) - 1;

// RecordAt
//   The byte of an item record at a record offset (2 to 103): the offsets count the id.
const std::uint8_t* RecordAt(const ItemRecord& kRecord, std::size_t uiOffset) {
    return kRecord.m_aucData + (uiOffset - ItemRecord::kDataOffset);
}

// The fields of a weapon-title level that a title line shows.
struct TitleLevel {
    char m_acPrefix[kTitleTextWidth + 1] = {};
    char m_acWord[kTitleTextWidth + 1] = {};
    std::uint32_t m_uiThreshold = 0;
    std::uint16_t m_usRateFlag = 0;
    std::uint16_t m_usRate = 0;
};

// ReadTitleLevel
//   The fields of a level record; false for null or a record too short for them.
bool ReadTitleLevel(const std::uint8_t* pucLevel, TitleLevel& rkLevel) {
    BoundedReader kRow = DataTable::GetRecordReaderOf(pucLevel);
    return kRow.Seek(kTitlePrefixOffset) &&
           kRow.Text(rkLevel.m_acPrefix, sizeof(rkLevel.m_acPrefix), kTitleTextWidth) &&
           kRow.Seek(kTitleWordOffset) &&
           kRow.Text(rkLevel.m_acWord, sizeof(rkLevel.m_acWord), kTitleTextWidth) &&
           kRow.Seek(LevelDataTable::kThresholdOffset) && kRow.U32(rkLevel.m_uiThreshold) &&
           kRow.Seek(kTitleRateFlagOffset) && kRow.U16(rkLevel.m_usRateFlag) &&
           kRow.Seek(kTitleRateOffset) && kRow.U16(rkLevel.m_usRate);
}

// ReadThreshold
//   The threshold of a level record; false for null or a record too short for it.
bool ReadThreshold(const std::uint8_t* pucLevel, std::uint32_t& ruiThreshold) {
    BoundedReader kRow = DataTable::GetRecordReaderOf(pucLevel);
    return kRow.Seek(LevelDataTable::kThresholdOffset) && kRow.U32(ruiThreshold);
}

} // namespace

std::uint64_t WeaponTitleProgress(std::uint32_t uiKills, std::uint32_t uiThreshold,
                                  bool bHasPrevious, std::uint32_t uiPrevious) {
    // Unsigned as the table's fields are, with the product taken in 64 bits: a count of 28
    // bits times 100 does not fit 32.
    if (!bHasPrevious) {
        const std::uint64_t ulScaled = static_cast<std::uint64_t>(uiKills) * 100u;
        return uiThreshold != 0 ? ulScaled / uiThreshold : ulScaled;
    }
    if (uiKills < uiPrevious) {
        return 0;
    }
    const std::uint32_t uiSpan = uiThreshold == uiPrevious ? uiThreshold : uiThreshold - uiPrevious;
    if (uiSpan == 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(uiKills - uiPrevious) * 100u / uiSpan;
}

const char* FormatWeaponTitle(std::uint16_t usMobId, std::uint32_t uiKills,
                              std::uint16_t usItemId) {
    const LevelDataTable& kTitles = GetWeaponTitleTable();
    char acMob[kMobNameWidth + 1];
    std::int32_t iLevel = -1;
    TitleLevel kLevel;
    if (!RowWholeText(GetMobInfo(usMobId), kMobNameOffset, kMobNameWidth, acMob, sizeof(acMob)) ||
        !ReadTitleLevel(kTitles.FindByValue(usMobId, uiKills, iLevel), kLevel)) {
        return "";
    }
    std::uint32_t uiPrevious = 0;
    const bool bHasPrevious = ReadThreshold(kTitles.GetPreviousRecord(usMobId, iLevel), uiPrevious);
    const std::uint64_t ulProgress =
        WeaponTitleProgress(uiKills, kLevel.m_uiThreshold, bHasPrevious, uiPrevious);

    char acWeapon[ItemInfoField::TitleWordWidth + 1];
    if (!RowWholeText(GetItemInfo(usItemId), ItemInfoField::TitleWord,
                      ItemInfoField::TitleWordWidth, acWeapon, sizeof(acWeapon))) {
        return "";
    }

    char acProgress[kTempFormatBufferSize];
    if (iLevel >= kTopLevel || kTitles.GetLastLevel(usMobId) <= iLevel) {
        std::snprintf(acProgress, sizeof(acProgress), "%s", GetTextData(kTopLevelText));
    } else {
        // Below the top level the count is under this level's threshold, so this stays below
        // 100; the bound only keeps "%d" honest for a table whose thresholds do not rise.
        const auto iPercent = static_cast<int>(std::min<std::uint64_t>(ulProgress, 0x7FFFFFFF));
        std::snprintf(acProgress, sizeof(acProgress), "%d%%", iPercent);
    }

    if (kLevel.m_usRateFlag != 0) {
        const int iRate = (static_cast<int>(kLevel.m_usRate) - 1000) / 10;
        char acTitle[kTempFormatBufferSize];
        if (kLevel.m_acPrefix[0] == '\0') {
            FormatDisplayText(acTitle, sizeof(acTitle), GetTextData(kRateTitleFormat), acMob,
                              kLevel.m_acWord, acWeapon, acProgress, iRate);
        } else {
            FormatDisplayText(acTitle, sizeof(acTitle), GetTextData(kRatePrefixTitleFormat),
                              kLevel.m_acPrefix, acMob, kLevel.m_acWord, acWeapon, acProgress,
                              iRate);
        }
        return TempFormat("%s", acTitle);
    }
    if (kLevel.m_acPrefix[0] == '\0') {
        return TempFormat("%s %s %s: %s", acMob, kLevel.m_acWord, acWeapon, acProgress);
    }
    return TempFormat("%s %s %s %s: %s", kLevel.m_acPrefix, acMob, kLevel.m_acWord, acWeapon,
                      acProgress);
}

void ItemToolTipLines::AddWeaponTitleLines(Item* pkItem, std::int32_t* piLine) {
    if (piLine == nullptr || *piLine >= kLineCount || pkItem == nullptr ||
        pkItem->GetItemClass() != Item::kWeaponClass) {
        return;
    }
    std::int32_t& riLine = *piLine;
    const ItemRecord& kRecord = pkItem->GetRecord();
    bool bWroteTitle = false;
    for (std::uint32_t i = 0; i < Weapon::kTitleCount; i++) {
        const std::uint8_t* pucKill =
            RecordAt(kRecord, Weapon::kFirstTitleOffset + i * Weapon::kTitleSize);
        const std::uint16_t usMobId = LittleEndian::LoadU16(pucKill);
        if (usMobId == kNoMonster) {
            continue;
        }
        const std::uint32_t uiKills = LittleEndian::LoadU32(pucKill + 2) & Weapon::kCounterMask;
        WriteLine(riLine, FormatWeaponTitle(usMobId, uiKills, pkItem->GetItemId()));
        bWroteTitle = true;
    }
    if (!bWroteTitle) {
        return;
    }
    AddSeparatorRule(riLine);
    char acRecordText[kRecordTextSize + 1] = {};
    const char* pcRecordText = reinterpret_cast<const char*>(RecordAt(kRecord, kRecordTextOffset));
    std::memcpy(acRecordText, pcRecordText, strnlen(pcRecordText, kRecordTextSize));
    char acLine[kTempFormatBufferSize];
    FormatDisplayText(acLine, sizeof(acLine), GetTextData(kRecordTextFormat), acRecordText);
    WriteLine(riLine, acLine);
}
