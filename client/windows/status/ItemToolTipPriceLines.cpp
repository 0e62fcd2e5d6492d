// The price lines of the item tooltip: the unit and total money rows, and the whole
// description of an NPC shop entry with its prices in points, guild points and gamble coins,
// each coloured by whether the player can pay.

#include <algorithm>
#include <cstdint>
#include <limits>

#include "client/characters/ClassMask.h"
#include "client/characters/LookRows.h"
#include "client/characters/PlayerData.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/BoundedReader.h"
#include "client/services/CheckedFormat.h"
#include "client/services/DataTable.h"
#include "client/services/DisplayText.h"
#include "client/services/TempFormat.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtUiHooks.h"
#include "client/ui/KtWinText.h"
#include "client/windows/status/ItemInfoFields.h"
#include "client/windows/status/ItemToolTipLines.h"
#include "client/windows/status/ItemViewRows.h"
#include "client/world/WorldGameHooks.h"
#include "platform/gdi/WinGdi.h"

namespace {

// The display texts of the price lines: the unit label in the store's wording and in the
// offer's (with the count), and the total label.
constexpr std::uint32_t kStoreUnitLabelText = 814326164u;
constexpr std::uint32_t kOfferUnitLabelText = 2560818430u;
constexpr std::uint32_t kTotalLabelText = 2662508792u;

// The display texts of the shop lines: the classes a skill book teaches, the point price, the
// guild point price, the gamble coin count label and the coins' unit (second table).
constexpr std::uint32_t kSkillClassesText = 2683698156u;
constexpr std::uint32_t kPointPriceText = 3572052522u;
constexpr std::uint32_t kGuildPriceText2 = 1330064687u;
constexpr std::uint32_t kCoinCountText2 = 2056820958u;
constexpr std::uint32_t kCoinUnitText2 = 3613277246u;

// The usable-class mask of an "ActiveSkill.brn" row.
constexpr std::uint32_t kActiveSkillClassMaskOffset = 263;

// The room of a formatted line and of a class list.
constexpr std::size_t kLineBufferSize = 512;
constexpr std::uint32_t kClassListSize = 256;

// Where a price row lies right of its label, and how far a line lies below the last.
constexpr std::int32_t kPriceRowGap = 7;
constexpr std::int32_t kLineGap = 2;

// RowTop
//   Where the price row of line iLine lies: two pixels above the line's text box. Worked in 64
//   bits, as the line height comes from the font's data, and held to the 32-bit range.
std::int32_t RowTop(std::int32_t iLine, std::int32_t iLineHeight, std::int32_t iMarginY) {
    const std::int64_t iTop =
        static_cast<std::int64_t>(iLine) * (static_cast<std::int64_t>(iLineHeight) + kLineGap) +
        iMarginY;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        iTop, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// LabelWidth
//   The width of a label in the lines' font; 0 without one.
std::int32_t LabelWidth(KtFont* pkFont, const char* pcText) {
    if (pkFont == nullptr) {
        return 0;
    }
    SelectObject(pkFont->GetDC(), pkFont->GetFont());
    SIZE kSize{0, 0};
    MeasureText(pkFont, pcText, kSize);
    return static_cast<std::int32_t>(kSize.cx);
}

// RowIndexName
//   The index name of an ItemInfo row into acName (terminated); false when the row is too
//   short for the field.
bool RowIndexName(const std::uint8_t* pucInfo, char (&acName)[ItemInfoField::IndexNameWidth + 1]) {
    BoundedReader kRow = DataTable::GetRecordReaderOf(pucInfo);
    return pucInfo != nullptr && kRow.Seek(ItemInfoField::IndexName) &&
           kRow.Text(acName, sizeof(acName), ItemInfoField::IndexNameWidth);
}

// Exceeds
//   Whether a signed balance is above an unsigned amount.
bool Exceeds(std::int64_t iBalance, std::uint64_t uiAmount) {
    return iBalance >= 0 && static_cast<std::uint64_t>(iBalance) > uiAmount;
}

// ColorFor
//   White when the player can pay, red otherwise.
const ToolTipColor& ColorFor(bool bAffordable) {
    return bAffordable ? kToolTipWhite : kToolTipRed;
}

} // namespace

void ItemToolTipLines::AddPriceLines(const std::uint8_t*, std::uint32_t uiCount,
                                     std::int64_t iPrice, std::int32_t* piLine,
                                     std::int32_t iMode) {
    if (piLine == nullptr || *piLine < 0 || *piLine >= kLineCount) {
        return;
    }
    std::int32_t& riLine = *piLine;
    bool bAffordable = true;
    if (iMode == kPriceModeShop) {
        bAffordable = g_kPlayerData.GetMoney() >= iPrice;
    } else {
        SetLineColor(riLine, kToolTipWhite);
    }
    const ToolTipColor& kColor = ColorFor(bAffordable);

    if (uiCount > 0) {
        char acLabel[kLineBufferSize];
        FormatDisplayText(
            acLabel, sizeof(acLabel),
            GetTextData(iMode == kPriceModeStore ? kStoreUnitLabelText : kOfferUnitLabelText),
            uiCount);
        const std::int32_t iLabelLine = riLine;
        if (WriteLine(riLine, acLabel, kColor)) {
            const std::int32_t iStart = GetMarginX() + LabelWidth(GetLineFont(), acLabel);
            SetPriceRowStart(iStart);
            ShowPrice(iStart + kPriceRowGap, RowTop(iLabelLine, GetLineHeight(), GetMarginY()),
                      iPrice, bAffordable);
        }
    }
    WriteLine(riLine, kToolTipSeparator);
    if (uiCount > 0) {
        const char* pcLabel = TempFormat("%s", GetTextData(kTotalLabelText));
        const std::int32_t iLabelLine = riLine;
        if (WriteLine(riLine, pcLabel, kColor)) {
            const std::int32_t iStart = GetMarginX() + LabelWidth(GetLineFont(), pcLabel);
            SetTotalRowStart(iStart);
            // The total is worked in 64 bits; a product past them wraps rather than overflows.
            const std::int64_t iTotal =
                static_cast<std::int64_t>(static_cast<std::uint64_t>(iPrice) * uiCount);
            ShowTotal(iStart + kPriceRowGap, RowTop(iLabelLine, GetLineHeight(), GetMarginY()),
                      iTotal, bAffordable);
        }
    }
}

void ItemToolTipLines::BuildShopLines(std::uint16_t usItemId, std::uint8_t ucUpgradeLevel,
                                      std::uint32_t uiCount, std::int32_t* piLine,
                                      std::int64_t iPrice) {
    if (piLine == nullptr || *piLine >= kLineCount) {
        return;
    }
    const std::uint8_t* pucInfo = GetItemInfo(usItemId);
    const std::uint8_t* pucView = GetItemViewInfo(usItemId);
    std::uint32_t uiPointPrice = 0;
    std::uint32_t uiGuildPrice = 0;
    std::uint32_t uiCoinPrice = 0;
    // A row too short for its prices counts as missing.
    if (pucInfo == nullptr || pucView == nullptr ||
        !RowU32(pucInfo, ItemInfoField::PointPrice, uiPointPrice) ||
        !RowU32(pucInfo, ItemInfoField::GuildPrice, uiGuildPrice) ||
        !RowU32(pucInfo, ItemInfoField::CoinPrice, uiCoinPrice)) {
        return;
    }
    std::int32_t iLine = 0;
    AddNameAndStatLines(pucInfo, pucView, ucUpgradeLevel, nullptr, &iLine);
    AddUsageLines(pucView, nullptr, &iLine, uiCount);

    char acLine[kLineBufferSize];

    // A skill book: the classes that may learn its skill.
    char acIndexName[ItemInfoField::IndexNameWidth + 1] = {};
    std::uint32_t uiSkillMask = 0;
    if (RowIndexName(pucInfo, acIndexName)) {
        const std::uint8_t* pucSkill = GetSkillWinHooks().FindActiveSkillByName(acIndexName);
        if (pucSkill != nullptr &&
            GetSkillWinHooks().FindActiveSkillViewByName(acIndexName) != nullptr &&
            RowU32(pucSkill, kActiveSkillClassMaskOffset, uiSkillMask)) {
            char acClasses[kClassListSize] = {};
            BuildClassRestrictionText(uiSkillMask, acClasses, sizeof(acClasses));
            FormatDisplayText(acLine, sizeof(acLine), GetTextData(kSkillClassesText), acClasses);
            const std::uint32_t uiClass = g_kPlayerData.GetClass();
            const bool bMayLearn = uiClass < 32 && ((uiSkillMask >> uiClass) & 1u) != 0;
            WriteLine(iLine, acLine, ColorFor(bMayLearn));
            WriteLine(iLine, kToolTipSeparator);
        }
    }

    // Points, unless the guild pays: the price for the whole count.
    if (uiPointPrice != 0 && uiGuildPrice == 0) {
        const std::uint64_t uiTotal = static_cast<std::uint64_t>(uiPointPrice) * uiCount;
        const std::uint32_t uiPoints = g_kPlayerData.GetCurrentEntry()->GetPoints();
        WriteLine(iLine,
                  TempFormat("%s: %d", GetTextData(kPointPriceText),
                             static_cast<std::int32_t>(static_cast<std::uint32_t>(uiTotal))),
                  ColorFor(uiTotal < uiPoints));
        WriteLine(iLine, kToolTipSeparator);
    }

    // Guild points, for one piece whatever the count; nothing without a guild.
    const GuildDataView* pkGuild = GetWorldGameHooks().GetMyGuildData();
    if (uiGuildPrice != 0 && pkGuild != nullptr) {
        const std::uint32_t uiGuildPoints = pkGuild->uiPoints;
        FormatDisplayText(acLine, sizeof(acLine), GetTextData2(kGuildPriceText2), uiGuildPrice);
        WriteLine(iLine, acLine, ColorFor(uiGuildPoints > uiGuildPrice));
        WriteLine(iLine, kToolTipSeparator);
    }

    // Gamble coins: the unit price, then the total.
    if (uiCoinPrice != 0) {
        const std::int64_t iCoins = g_kPlayerData.GetGambleCoins();
        char acCountLabel[kLineBufferSize];
        FormatDisplayText(acCountLabel, sizeof(acCountLabel), GetTextData2(kCoinCountText2),
                          uiCount);
        WriteLine(iLine,
                  TempFormat("%s %d %s", acCountLabel, static_cast<std::int32_t>(uiCoinPrice),
                             GetTextData2(kCoinUnitText2)),
                  ColorFor(Exceeds(iCoins, uiCoinPrice)));
        WriteLine(iLine, kToolTipSeparator);
        const std::uint64_t uiTotal = static_cast<std::uint64_t>(uiCoinPrice) * uiCount;
        WriteLine(iLine,
                  TempFormat("%s %d %s", GetTextData(kTotalLabelText),
                             static_cast<std::int32_t>(static_cast<std::uint32_t>(uiTotal)),
                             GetTextData2(kCoinUnitText2)),
                  ColorFor(Exceeds(iCoins, uiTotal)));
        WriteLine(iLine, kToolTipSeparator);
    }

    // Money, unless the guild pays or only coins are asked.
    if (uiGuildPrice == 0 && (iPrice > 0 || uiCoinPrice == 0)) {
        AddPriceLines(pucInfo, uiCount, iPrice, &iLine, kPriceModeShop);
    }
    *piLine = iLine;
    SetLineCount(iLine);
}
