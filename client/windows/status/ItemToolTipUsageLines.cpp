// The item tooltip's usage lines: what the item is for and how long it lasts - a recipe's
// mastery requirement, the description cut to the tooltip's width, the places an item stores,
// house and mount rentals, remaining times and expiry dates, the trade restriction, the time
// left of the skill the item uses and the value of a class-24 item.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "client/characters/Item.h"
#include "client/characters/ItemInfoPredicates.h"
#include "client/characters/LookRows.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/CheckedFormat.h"
#include "client/services/DataTable.h"
#include "client/services/DisplayText.h"
#include "client/services/TempFormat.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtTextFit.h"
#include "client/ui/KtUiHooks.h"
#include "client/windows/status/ItemInfoFields.h"
#include "client/windows/status/ItemToolTipLines.h"
#include "client/windows/status/ItemToolTipUsage.h"
#include "client/windows/status/PackedDate.h"
#include "client/windows/status/StatusWinHooks.h"
#include "platform/system/LittleEndian.h"

namespace {

// ---- Display texts ----

constexpr std::uint32_t kRecipeMasteryText = 2507960317;    // the mastery a recipe needs
constexpr std::uint32_t kStoredPlaceCountText = 2695139208; // the number of stored places
constexpr std::uint32_t kStoredPlaceText = 859575661;       // one place: its number and name
constexpr std::uint32_t kEmptyPlaceText = 2615928281;       // the name of an empty place
constexpr std::uint32_t kRentalText = 3252212530;           // the start of a rental line
constexpr std::uint32_t kDaysText = 2545874153;
constexpr std::uint32_t kHoursText = 2802053878;
constexpr std::uint32_t kMinutesText = 4110939700;
constexpr std::uint32_t kTimeLeftText = 658784400;    // the start of a remaining-time line
constexpr std::uint32_t kExpiredText = 2779031791;    // a class-29 item whose time has run out
constexpr std::uint32_t kExpiryDateText = 2060112345; // the date an item expires
constexpr std::uint32_t kCooldownText = 1011823660;
constexpr std::uint32_t kValueText = 1009732150;
constexpr std::uint32_t kCooldownHoursText = 2629037560;
constexpr std::uint32_t kCooldownMinutesText = 2628561145;
constexpr std::uint32_t kCooldownSecondsText = 1398770841;

// The trade restrictions, in the second text table: the "bound" texts for flags 5, 7 and 8 of
// the item's BelongTypeInfo row, the "trade" texts for flags 5 and 8 only; the plain text with
// flag 4 set (followed by the limit text), the "only" text with flag 4 clear.
constexpr std::uint32_t kRestrictionBoundText = 4132388671;
constexpr std::uint32_t kRestrictionBoundOnlyText = 2325915898;
constexpr std::uint32_t kRestrictionTradeText = 4131404349;
constexpr std::uint32_t kRestrictionTradeOnlyText = 2241898731;
constexpr std::uint32_t kRestrictionLimitedText = 3758371902; // the item's limit value is set
constexpr std::uint32_t kRestrictionOpenText = 778274957;

// ---- Row fields (offsets inside the rows) ----

constexpr std::uint32_t kViewIndexName = 2;
constexpr std::uint32_t kViewIndexNameWidth = 32;
constexpr std::uint32_t kViewDescription = 278; // runs up to the sound names at 536
constexpr std::uint32_t kViewDescriptionWidth = 258;
constexpr std::uint32_t kProduceKind = 390;
constexpr std::uint32_t kProduceMastery = 402;
constexpr std::uint32_t kMiniHouseRentalHours = 82;
constexpr std::uint32_t kRidingRentalHours = 130;
constexpr std::uint32_t kFurnitureText = 66;
constexpr std::uint32_t kFurnitureTextWidth = 32;
constexpr std::uint32_t kFurnitureKind = 98;
constexpr std::uint32_t kMapInfoName = 14;
constexpr std::uint32_t kMapInfoNameWidth = 40;
constexpr std::uint32_t kActiveSkillId = 0;
constexpr std::uint32_t kBelongFlag4 = 4;
constexpr std::uint32_t kBelongFlag5 = 5;
constexpr std::uint32_t kBelongFlag7 = 7;
constexpr std::uint32_t kBelongFlag8 = 8;

// ---- Item classes and their record fields (record offsets count the id's two bytes) ----

constexpr std::uint32_t kFurnitureClass = 9;
constexpr std::uint32_t kRecipeClass = 11;
constexpr std::uint32_t kPlaceStoreClass = 13;
constexpr std::uint32_t kHouseClass = 18;
constexpr std::uint32_t kMountClass = 23;
constexpr std::uint32_t kValueClass = 24;
constexpr std::uint32_t kDatedClass = 29;

constexpr std::size_t kPlaceCount = 2; // u8
constexpr std::size_t kFirstPlace = 3; // entries of 10 bytes, a u16 map id first
constexpr std::size_t kPlaceSize = 10;
constexpr std::uint32_t kMostPlaces = 10;
constexpr std::uint16_t kEmptyPlace = 0xFFFF;
constexpr std::size_t kDatedClassDate = 10;  // packed date
constexpr std::size_t kFurnitureDate = 5;    // packed date
constexpr std::size_t kFurnitureAmount = 30; // signed 64-bit
constexpr std::size_t kValueClassValue = 2;  // u32

// The width a description line may take, in pixels.
constexpr std::int32_t kDescriptionWidth = 200;

// The furniture row text of a minigame table, which shows the stake as a price row.
constexpr const char kMinigameText[] = "MINIGAME";

// The room of a line built here.
constexpr std::size_t kLineSize = kTempFormatBufferSize;

// ---- Reading rows and records ----

// RowField
//   The field at uiOffset of a table row; false for null or a row too short for it.
template <LittleEndian::Field T>
bool RowField(const std::uint8_t* pucRow, std::uint32_t uiOffset, T& tValue) {
    return pucRow != nullptr &&
           LittleEndian::Load(pucRow, DataTable::GetRecordDataSizeOf(pucRow), uiOffset, tValue);
}

// RowText
//   The shared row text reader into an array.
template <std::size_t N>
bool RowText(const std::uint8_t* pucRow, std::uint32_t uiOffset, std::uint32_t uiWidth,
             char (&acOut)[N]) {
    return ::RowText(pucRow, uiOffset, uiWidth, acOut, N);
}

// RecordField
//   The field at record offset uiOffset of the item's 104-byte record; false when it does not
//   lie inside the record's class data.
template <LittleEndian::Field T>
bool RecordField(const Item& kItem, std::size_t uiOffset, T& tValue) {
    return uiOffset >= ItemRecord::kDataOffset &&
           LittleEndian::Load(kItem.GetRecord().m_aucData, ItemRecord::kDataSize,
                              uiOffset - ItemRecord::kDataOffset, tValue);
}

// ReadExpiryDate
//   The packed date of the item's attribute block (the expiry of the classes that have one);
//   false for a class without one.
bool ReadExpiryDate(const Item& kItem, std::uint32_t& uiDate) {
    const std::uint8_t* pucBlock = kItem.GetAttrBlock();
    if (pucBlock == nullptr) {
        return false;
    }
    const std::uint8_t* pucData = kItem.GetRecord().m_aucData;
    return LittleEndian::Load(pucData, ItemRecord::kDataSize,
                              static_cast<std::size_t>(pucBlock - pucData), uiDate);
}

// IsDatePresent
//   Whether a packed date carries a date: its year byte is not 255 and it is not 0.
bool IsDatePresent(std::uint32_t uiDate) {
    return (uiDate & 0xFFu) != kPackedDateNone && uiDate != 0;
}

// ---- Building the texts ----

// Append
//   Adds pcWords to the end of acLine, cut to the buffer.
template <std::size_t N>
void Append(char (&acLine)[N], const char* pcWords) {
    const std::size_t uiUsed = std::strlen(acLine);
    const std::size_t uiWords = std::min(std::strlen(pcWords), N - 1 - uiUsed);
    std::memcpy(acLine + uiUsed, pcWords, uiWords);
    acLine[uiUsed + uiWords] = '\0';
}

// AppendCount
//   Adds display text uiTextId formatted with iValue when iValue is above 0; answers whether it
//   did.
template <std::size_t N>
bool AppendCount(char (&acLine)[N], std::uint32_t uiTextId, std::int32_t iValue) {
    if (iValue <= 0) {
        return false;
    }
    char acWords[kLineSize];
    FormatDisplayText(acWords, sizeof(acWords), GetTextData(uiTextId), iValue);
    Append(acLine, acWords);
    return true;
}

// FormatRental
//   The rental line of uiHours: the rental text, then the days and the hours when not 0.
void FormatRental(char (&acLine)[kLineSize], std::uint32_t uiHours) {
    acLine[0] = '\0';
    Append(acLine, GetTextData(kRentalText));
    AppendCount(acLine, kDaysText, static_cast<std::int32_t>(uiHours / 24));
    AppendCount(acLine, kHoursText, static_cast<std::int32_t>(uiHours % 24));
}

// FormatTimeLeft
//   The remaining-time line of a packed date against the server's date and time (both local
//   calendar times): the remaining-time text, then the days, hours and minutes left that are
//   above 0. With bTellExpired, a date with nothing left gets the expired text instead.
void FormatTimeLeft(char (&acLine)[kLineSize], std::uint32_t uiDate, bool bTellExpired) {
    const std::int64_t iSeconds =
        static_cast<std::int64_t>(PackedDateToTime(uiDate)) -
        static_cast<std::int64_t>(GetStatusWinHooks().GetServerDateTime());
    const std::int64_t iDays = iSeconds / 86400;
    const std::int64_t iHours = (iSeconds / 3600) % 24;
    const std::int64_t iMinutes = (iSeconds - 86400 * iDays - 3600 * iHours) / 60;
    acLine[0] = '\0';
    Append(acLine, GetTextData(kTimeLeftText));
    if (bTellExpired && iDays <= 0 && iHours <= 0 && iMinutes <= 0) {
        Append(acLine, GetTextData(kExpiredText));
        return;
    }
    // A packed date lies within 2000 to 2255, so the days fit an int.
    AppendCount(acLine, kDaysText, static_cast<std::int32_t>(iDays));
    AppendCount(acLine, kHoursText, static_cast<std::int32_t>(iHours));
    AppendCount(acLine, kMinutesText, static_cast<std::int32_t>(iMinutes));
}

// FormatExpiryDate
//   The expiry date line of a packed date.
void FormatExpiryDate(char (&acLine)[kLineSize], std::uint32_t uiDate) {
    char acDate[18];
    FormatPackedDate(uiDate, acDate, sizeof(acDate));
    FormatDisplayText(acLine, kLineSize, GetTextData(kExpiryDateText),
                      static_cast<const char*>(acDate));
}

// SumMastery
//   The points of the player's production entries whose Produce row has the production kind.
std::uint64_t SumMastery(std::uint32_t uiKind) {
    // The production list is the travel windows'.
    KtSkillWinHooks& kSkills = GetSkillWinHooks();
    const std::uint32_t uiCount = kSkills.GetProductionCount();
    std::uint64_t uiMastery = 0;
    for (std::uint32_t i = 0; i < uiCount; i++) {
        std::uint16_t usProduceId = 0;
        std::uint32_t uiPoints = 0;
        std::uint32_t uiEntryKind = 0;
        if (kSkills.GetProductionEntry(i, usProduceId, uiPoints) &&
            RowField(FindProduceById(usProduceId), kProduceKind, uiEntryKind) &&
            uiEntryKind == uiKind) {
            uiMastery += uiPoints;
        }
    }
    return uiMastery;
}

// CooldownMilliseconds
//   Seconds left (never below 0) as whole milliseconds, held at the end of the int range.
std::int32_t CooldownMilliseconds(float fSeconds) {
    const double dMilliseconds = static_cast<double>(fSeconds) * 1000.0;
    return dMilliseconds < 2147483647.0 ? static_cast<std::int32_t>(dMilliseconds) : 2147483647;
}

// ---- The sections ----

// AddRecipeLine
//   A recipe (class 11, using "UseSkill", named "Recipe_..."): the mastery its Produce row
//   needs, red while the player's mastery of that production kind falls short.
void AddRecipeLine(ItemToolTipLines& kLines, const std::uint8_t* pucInfo, std::int32_t& n) {
    std::uint32_t uiClass = 0;
    char acIndexName[ItemInfoField::IndexNameWidth + 1];
    char acUseSkill[ItemInfoField::UseSkillWidth + 1];
    if (!RowField(pucInfo, ItemInfoField::ItemClass, uiClass) || uiClass != kRecipeClass ||
        !RowText(pucInfo, ItemInfoField::UseSkill, ItemInfoField::UseSkillWidth, acUseSkill) ||
        std::strcmp(acUseSkill, "UseSkill") != 0 ||
        !RowText(pucInfo, ItemInfoField::IndexName, ItemInfoField::IndexNameWidth, acIndexName) ||
        std::strncmp(acIndexName, "Recipe_", 7) != 0) {
        return;
    }
    const std::uint8_t* pucProduce = FindProduceByName(acIndexName);
    std::uint32_t uiKind = 0;
    std::uint32_t uiRequired = 0;
    if (!RowField(pucProduce, kProduceKind, uiKind) ||
        !RowField(pucProduce, kProduceMastery, uiRequired)) {
        return;
    }
    char acLine[kLineSize];
    FormatDisplayText(acLine, sizeof(acLine), GetTextData(kRecipeMasteryText), uiRequired);
    kLines.WriteLine(n, acLine, uiRequired > SumMastery(uiKind) ? kToolTipRed : kToolTipWhite);
}

// AddDescriptionLines
//   The view row's description (none for "-..."), cut into lines of 200 pixels at line 0's
//   font; nothing without that font, which measures them.
void AddDescriptionLines(ItemToolTipLines& kLines, const std::uint8_t* pucView, std::int32_t& n) {
    char acDescription[kViewDescriptionWidth + 1];
    KtFont* pkFont = kLines.GetLineFont();
    if (pkFont == nullptr ||
        !RowText(pucView, kViewDescription, kViewDescriptionWidth, acDescription) ||
        acDescription[0] == '-') {
        return;
    }
    const char* pcRest = acDescription;
    while (*pcRest != '\0' && n < ItemToolTipLines::kLineCount) {
        char acCut[kViewDescriptionWidth + 2];
        const std::uint32_t uiCount =
            FitTextToWidth(acCut, sizeof(acCut), pcRest, pkFont->GetDC(), kDescriptionWidth);
        if (uiCount == 0) {
            return;
        }
        // The line ends at the cut; a cut at a blank leaves the blank to the next line.
        acCut[uiCount] = '\0';
        kLines.WriteLine(n, acCut);
        pcRest += uiCount;
    }
}

// AddPlaceLines
//   A place-storing item (class 13): the number of places, then each of the first ten by its
//   number and its map's name (the empty-place text for an empty one). A place whose map has
//   no name is left out.
void AddPlaceLines(ItemToolTipLines& kLines, const Item& kItem, std::int32_t& n) {
    std::uint8_t ucPlaces = 0;
    if (kItem.GetItemClass() != kPlaceStoreClass || !RecordField(kItem, kPlaceCount, ucPlaces) ||
        ucPlaces == 0) {
        return;
    }
    char acLine[kLineSize];
    FormatDisplayText(acLine, sizeof(acLine), GetTextData(kStoredPlaceCountText),
                      static_cast<std::int32_t>(ucPlaces));
    kLines.WriteLine(n, acLine);
    const std::uint32_t uiShown = std::min<std::uint32_t>(ucPlaces, kMostPlaces);
    for (std::uint32_t i = 0; i < uiShown; i++) {
        std::uint16_t usMapId = kEmptyPlace;
        if (!RecordField(kItem, kFirstPlace + kPlaceSize * i, usMapId)) {
            return;
        }
        const std::int32_t iNumber = static_cast<std::int32_t>(i + 1);
        char acMapName[kMapInfoNameWidth + 1];
        if (usMapId == kEmptyPlace) {
            FormatDisplayText(acLine, sizeof(acLine), GetTextData(kStoredPlaceText), iNumber,
                              GetTextData(kEmptyPlaceText));
        } else if (RowText(GetMapInfoRecord(usMapId), kMapInfoName, kMapInfoNameWidth, acMapName)) {
            FormatDisplayText(acLine, sizeof(acLine), GetTextData(kStoredPlaceText), iNumber,
                              static_cast<const char*>(acMapName));
        } else {
            continue;
        }
        kLines.WriteLine(n, acLine);
    }
}

// AddRentalLine
//   The rental line of a row's rental hours at uiOffset, when the row has them and they are
//   above 0.
void AddRentalLine(ItemToolTipLines& kLines, const std::uint8_t* pucRow, std::uint32_t uiOffset,
                   std::int32_t& n) {
    std::uint16_t usHours = 0;
    if (!RowField(pucRow, uiOffset, usHours) || usHours == 0) {
        return;
    }
    char acLine[kLineSize];
    FormatRental(acLine, usHours);
    kLines.WriteLine(n, acLine);
}

// AddTimeLeftAndDateLines
//   The remaining-time line of a packed date, then its date line.
void AddTimeLeftAndDateLines(ItemToolTipLines& kLines, std::uint32_t uiDate, std::int32_t& n) {
    char acLine[kLineSize];
    FormatTimeLeft(acLine, uiDate, false);
    kLines.WriteLine(n, acLine);
    FormatExpiryDate(acLine, uiDate);
    kLines.WriteLine(n, acLine);
}

// AddFurnitureLines
//   Furniture (class 9) by its MiniHouseFurniture row: a minigame table (kind 0, "MINIGAME")
//   shows its stake as price row 1 on an empty line; a kind-1 one with a date shows the time
//   left and the date.
void AddFurnitureLines(ItemToolTipLines& kLines, const char* pcViewName, const Item& kItem,
                       std::int32_t& n) {
    const std::uint8_t* pucFurniture = FindMiniHouseFurnitureByName(pcViewName);
    std::uint32_t uiKind = 0;
    char acText[kFurnitureTextWidth + 1];
    if (!RowField(pucFurniture, kFurnitureKind, uiKind) ||
        !RowText(pucFurniture, kFurnitureText, kFurnitureTextWidth, acText)) {
        return;
    }
    std::int64_t iAmount = 0;
    std::uint32_t uiDate = 0;
    if (uiKind == 0 && std::strcmp(acText, kMinigameText) == 0) {
        if (kLines.WriteLine(n, "") && RecordField(kItem, kFurnitureAmount, iAmount)) {
            kLines.SetPriceRowStart(kLines.GetMarginX());
            kLines.ShowPrice(kLines.GetMarginX() + 7,
                             (n - 1) * (kLines.GetLineHeight() + 2) + kLines.GetMarginY(), iAmount,
                             true);
        }
    } else if (uiKind == 1 && RecordField(kItem, kFurnitureDate, uiDate) && IsDatePresent(uiDate)) {
        AddTimeLeftAndDateLines(kLines, uiDate, n);
    }
}

// AddClassTimeLines
//   The rental of a house (class 18) or a mount (class 23) by the view row's index name, the
//   red remaining time of a class-29 item, or the stake or date of furniture.
void AddClassTimeLines(ItemToolTipLines& kLines, const std::uint8_t* pucView, const Item& kItem,
                       std::int32_t& n) {
    char acViewName[kViewIndexNameWidth + 1];
    const bool bViewName = RowText(pucView, kViewIndexName, kViewIndexNameWidth, acViewName);
    std::uint32_t uiDate = 0;
    switch (kItem.GetItemClass()) {
    case kHouseClass:
        if (bViewName) {
            AddRentalLine(kLines, FindMiniHouseByName(acViewName), kMiniHouseRentalHours, n);
        }
        break;
    case kMountClass:
        if (bViewName) {
            AddRentalLine(kLines, FindRidingInfoByName(acViewName), kRidingRentalHours, n);
        }
        break;
    case kDatedClass:
        if (RecordField(kItem, kDatedClassDate, uiDate) && IsDatePresent(uiDate)) {
            char acLine[kLineSize];
            FormatTimeLeft(acLine, uiDate, true);
            kLines.WriteLine(n, acLine, kToolTipRed);
        }
        break;
    case kFurnitureClass:
        if (bViewName) {
            AddFurnitureLines(kLines, acViewName, kItem, n);
        }
        break;
    default:
        break;
    }
}

// AddRestrictionLine
//   The trade restriction of the ItemInfo row's BelongTypeInfo row, red: with flags 5, 7 and
//   8 or with flags 5 and 8, each with the limit text when flag 4 is set. The line after it is
//   white again, so the red never passes to the next section.
void AddRestrictionLine(ItemToolTipLines& kLines, const std::uint8_t* pucInfo, const Item& kItem,
                        std::int32_t& n) {
    kLines.SetLineColor(n, kToolTipRed);
    std::uint32_t uiBelongType = 0;
    const std::uint8_t* pucBelong = RowField(pucInfo, ItemInfoField::BelongType, uiBelongType)
                                        ? FindBelongTypeInfo(uiBelongType)
                                        : nullptr;
    std::uint8_t ucFlag4 = 0;
    std::uint8_t ucFlag5 = 0;
    std::uint8_t ucFlag7 = 0;
    std::uint8_t ucFlag8 = 0;
    if (RowField(pucBelong, kBelongFlag4, ucFlag4) && RowField(pucBelong, kBelongFlag5, ucFlag5) &&
        RowField(pucBelong, kBelongFlag7, ucFlag7) && RowField(pucBelong, kBelongFlag8, ucFlag8)) {
        const char* pcLimit = GetTextData2(kItem.GetLimitValue() != 0 ? kRestrictionLimitedText
                                                                      : kRestrictionOpenText);
        if (ucFlag5 != 0 && ucFlag7 != 0 && ucFlag8 != 0) {
            kLines.WriteLine(
                n, ucFlag4 != 0
                       ? TempFormat("%s (%s)", GetTextData2(kRestrictionBoundText), pcLimit)
                       : GetTextData2(kRestrictionBoundOnlyText));
        } else if (ucFlag5 != 0 && ucFlag8 != 0) {
            kLines.WriteLine(
                n, ucFlag4 != 0
                       ? TempFormat("%s (%s)", GetTextData2(kRestrictionTradeText), pcLimit)
                       : GetTextData2(kRestrictionTradeOnlyText));
        }
    }
    kLines.SetLineColor(n, kToolTipWhite);
}

// AddCooldownLine
//   The time left on the cooldown of the skill the ItemInfo row names, while there is any.
void AddCooldownLine(ItemToolTipLines& kLines, const std::uint8_t* pucInfo, std::int32_t& n) {
    char acUseSkill[ItemInfoField::UseSkillWidth + 1];
    std::uint16_t usSkillId = 0;
    if (!RowText(pucInfo, ItemInfoField::UseSkill, ItemInfoField::UseSkillWidth, acUseSkill) ||
        acUseSkill[0] == '-' ||
        !RowField(GetSkillWinHooks().FindActiveSkillByName(acUseSkill), kActiveSkillId,
                  usSkillId)) {
        return;
    }
    const std::int32_t iMilliseconds =
        CooldownMilliseconds(GetSkillWinHooks().GetSkillCooldownRemaining(usSkillId));
    if (iMilliseconds != 0) {
        kLines.WriteLine(
            n, TempFormat("%s: %s", GetTextData(kCooldownText), FormatCooldown(iMilliseconds)));
    }
}

} // namespace

const char* FormatCooldown(std::int32_t iMilliseconds) {
    static char s_acText[kLineSize];
    const std::int32_t iSeconds = iMilliseconds / 1000;
    const std::int32_t iHours = iSeconds / 3600;
    const std::int32_t iMinutes = iSeconds / 60 - 60 * iHours;
    const double dSeconds = iMilliseconds * 0.001 - 60.0 * iMinutes - 3600.0 * iHours;
    if (iHours != 0) {
        FormatDisplayText(s_acText, sizeof(s_acText), GetTextData(kCooldownHoursText), iHours);
    } else if (iMinutes != 0) {
        FormatDisplayText(s_acText, sizeof(s_acText), GetTextData(kCooldownMinutesText), " ",
                          iMinutes);
    } else if (dSeconds != 0.0) {
        std::snprintf(s_acText, sizeof(s_acText), "%d%s", static_cast<int>(dSeconds),
                      GetTextData(kCooldownSecondsText));
    } else {
        s_acText[0] = '\0';
    }
    return s_acText;
}

void ItemToolTipLines::AddUsageLines(const std::uint8_t* pucView, Item* pkItem,
                                     std::int32_t* piLine, std::uint32_t /*uiCount*/) {
    if (piLine == nullptr || *piLine >= kLineCount) {
        return;
    }
    std::int32_t& n = *piLine;
    const std::uint8_t* pucInfo = pkItem != nullptr ? pkItem->GetInfo() : nullptr;

    AddRecipeLine(*this, pucInfo, n);
    AddSeparatorRule(n);
    AddDescriptionLines(*this, pucView, n);
    AddSeparatorRule(n);
    if (pkItem != nullptr) {
        AddPlaceLines(*this, *pkItem, n);
        AddClassTimeLines(*this, pucView, *pkItem, n);
        // The expiry of an item whose attribute block carries a date.
        std::uint32_t uiExpiry = 0;
        if (ReadExpiryDate(*pkItem, uiExpiry) && IsDatePresent(uiExpiry)) {
            AddTimeLeftAndDateLines(*this, uiExpiry, n);
        }
    }
    AddSeparatorRule(n);
    if (pkItem != nullptr && pucInfo != nullptr) {
        AddRestrictionLine(*this, pucInfo, *pkItem, n);
        AddCooldownLine(*this, pucInfo, n);
    }
    // The value a class-24 item carries.
    std::uint32_t uiValue = 0;
    if (pkItem != nullptr && pkItem->GetItemClass() == kValueClass &&
        RecordField(*pkItem, kValueClassValue, uiValue)) {
        WriteLine(n, TempFormat("%s %d", GetTextData(kValueText), static_cast<int>(uiValue)));
    }
    AddSeparatorRule(n);
}
