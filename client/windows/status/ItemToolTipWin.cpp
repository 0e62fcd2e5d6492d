/*
 * Fills and sizes a tooltip panel built from a fixed set of text lines and two rows of money icons
 * with amounts, one for a price and one for a total. The methods that take an item, a shop entry
 * or an amount open a Refill, clear the panel through StartRefill and then build new lines. Text
 * and colours written meanwhile wait in a staging array and reach the text windows when the
 * outermost Refill ends, while the money rows change at once. FitToText measures the windows
 * themselves, so it has to run after the refill. One shared instance is made by
 * CreateItemToolTipWin and dropped by DestroyInstance.
 */
#include "client/windows/status/ItemToolTipWin.h"

#include <algorithm>
#include <cinttypes>

#include "client/characters/Item.h"
#include "client/characters/LookRows.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DisplayText.h"
#include "client/services/Fonts.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/services/TempFormat.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtImageSet.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWinText.h"
#include "client/ui/KtWindowManager.h"
#include "client/windows/status/ItemInfoFields.h"
#include "client/windows/status/ItemViewRows.h"
#include "platform/gdi/WinGdi.h"

namespace {

// The gaps of the layout: between lines, above a line's text box, between an amount and its
// icon and after the icon, the amount below the row's top, and the width added to the text.
constexpr std::int32_t kLineGap = 2;
constexpr std::int32_t kLineTop = 2;
constexpr std::int32_t kLineBoxExtra = 4;
constexpr std::int32_t kIconGap = 1;
constexpr std::int32_t kAmountDrop = 3;
constexpr std::int32_t kFitExtraWidth = 14;

// The tallest line height taken from a font.
constexpr std::int32_t kMaxLineHeight = 1 << 16;

// The money units of an amount: gem, gold, silver and copper.
constexpr std::int64_t kGemValue = 100000000;
constexpr std::int64_t kGoldValue = 1000000;
// The "Per" constants are the remainders' divisors: 100 gold of 1000000 make one gem of 100000000,
// so the gold shown stays below 100 in size, and silver and copper stay below 1000.
constexpr std::int64_t kGoldPerGem = 100;
constexpr std::int64_t kSilverValue = 1000;
constexpr std::int64_t kSilverPerGold = 1000;
constexpr std::int64_t kCopperPerSilver = 1000;

// Price
//   The 64-bit price of its two halves.
std::int64_t Price(std::uint32_t uiLow, std::uint32_t uiHigh) {
    // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined.
    // High 1 and low 5 give 4294967301; a negative price split by the callers comes back with its
    // sign.
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(uiHigh) << 32) | uiLow);
}

// TextWidth
//   The width of a text in the font, the font selected into its context first.
std::int32_t TextWidth(KtFont* pkFont, const char* pcText, std::int32_t& riHeight) {
    // Cleared first, so an empty text or a missing font reports no height either, and a caller
    // adding heights up gains nothing from it.
    riHeight = 0;
    if (pkFont == nullptr || pcText == nullptr || pcText[0] == '\0') {
        return 0;
    }
    SelectObject(pkFont->GetDC(), pkFont->GetFont());
    SIZE kSize{0, 0};
    pkFont->GetTextExtent(pcText, DbcsByteLength(pcText), kSize);
    riHeight = static_cast<std::int32_t>(kSize.cy);
    return static_cast<std::int32_t>(kSize.cx);
}

} // namespace

// The registered list holds the instance; this pointer only finds it.
ItemToolTipWin* ItemToolTipWin::ms_pkInstance = nullptr;

// The window pointers start as null, and the line and money row methods test for that, so they do
// nothing harmful on a window whose Create has not run or stopped halfway.
ItemToolTipWin::ItemToolTipWin()
    : m_iPriceRowStart(0), m_iTotalRowStart(0), m_apkLines{}, m_apkPriceIcons{}, m_apkTotalIcons{},
      m_iIconWidth(0), m_iIconHeight(0), m_apkPriceAmounts{}, m_apkTotalAmounts{},
      m_iLineHeight(kStartLineHeight), m_akStaged{}, m_iRefillDepth(0) {}

ItemToolTipWin::~ItemToolTipWin() {
    // Covers destruction by a path other than DestroyInstance. The comparison keeps a window that
    // was never published, such as one whose Create failed, from clearing the pointer to another.
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}

// Builds the panel, its lines, then the icons and amounts of both money rows. A failure returns at
// once and leaves the child windows made so far in place; the caller has to destroy them, as
// CreateItemToolTipWin does.
bool ItemToolTipWin::Create(NiTexture* pkTexture, std::uint32_t uiBorderWidth,
                            std::uint32_t uiBorderHeight) {
    // The panel takes its borders height first.
    if (!KtWinTextPanel::Create(pkTexture, uiBorderHeight, uiBorderWidth, 0, 0, nullptr, nullptr)) {
        return false;
    }
    KtSlotFont* pkSlotFont = GetFontSlot(kLineFontSlot);
    KtFont* pkFont = KtFont::FromSlotFont(pkSlotFont);
    if (pkFont == nullptr) {
        return false;
    }
    // The height comes from the font's data; held so that the 50 lines' places stay in range.
    m_iLineHeight = std::clamp(pkSlotFont->GetNominalSize(), 0, kMaxLineHeight);

    const std::int32_t iBorderWidth = static_cast<std::int32_t>(uiBorderWidth);
    const std::int32_t iBorderHeight = static_cast<std::int32_t>(uiBorderHeight);
    for (std::int32_t i = 0; i < kLineCount; i++) {
        m_apkLines[i] = KtWinText::CreateText(
            iBorderWidth, (m_iLineHeight + kLineGap) * i + iBorderHeight + kLineTop, kLineWidth,
            static_cast<std::uint32_t>(m_iLineHeight + kLineBoxExtra), pkFont, this, nullptr, 0);
        if (m_apkLines[i] == nullptr) {
            return false;
        }
        m_apkLines[i]->SetEnable(false);
    }
    // A provisional size of one line's height; FitToText replaces it once there is text or a money
    // row to measure.
    Resize(2 * uiBorderWidth + kStartTextWidth,
           static_cast<std::uint32_t>(m_iLineHeight) + 2 * uiBorderHeight);
    SetShow(false);

    // The lines already exist here, so this is one of the failures that leave children behind.
    if (pkTexture == nullptr) {
        return false;
    }
    NiNodePtr spLayout;
    if (!KtLayout::LoadNif(JoinPath(GetMenuDir(), kMoneyLayoutFile), spLayout,
                           KtWindowManager::GetInstance().GetTexturePalette()) ||
        spLayout == nullptr) {
        return false;
    }
    for (KtWinImage** ppkRow : {m_apkPriceIcons, m_apkTotalIcons}) {
        for (std::int32_t iUnit = 0; iUnit < MONEY_UNIT_COUNT; iUnit++) {
            // The layout's positions are read because the call returns them, but they go unused:
            // icons are created at (0, 0) and ShowRow places them for each amount.
            std::int32_t iX = 0;
            std::int32_t iY = 0;
            NiRefPtr<KtImageSet> spSet =
                KtImageSet::CreateFromLayout(spLayout, kMoneyNodes[iUnit], iX, iY, nullptr);
            ppkRow[iUnit] = spSet != nullptr
                                ? KtWinImage::CreateImageWin(0, 0, spSet, this, nullptr, 0)
                                : nullptr;
            if (ppkRow[iUnit] == nullptr) {
                return false;
            }
        }
    }
    // The gem icon's size stands for every unit's icon, both when ShowRow advances along a row and
    // when RowWidth adds it up. Icons of differing widths would need a size per unit.
    m_iIconWidth = static_cast<std::int32_t>(m_apkPriceIcons[MONEY_GEM]->GetWidth());
    m_iIconHeight = static_cast<std::int32_t>(m_apkPriceIcons[MONEY_GEM]->GetHeight());

    KtFont* pkAmountFont = KtFont::FromSlotFont(GetFontSlot(kAmountFontSlot));
    for (KtWinLabel** ppkRow : {m_apkPriceAmounts, m_apkTotalAmounts}) {
        for (std::int32_t iUnit = 0; iUnit < MONEY_UNIT_COUNT; iUnit++) {
            ppkRow[iUnit] = KtWinLabel::CreateLabel(0, 0, pkAmountFont, this);
            if (ppkRow[iUnit] == nullptr) {
                return false;
            }
        }
    }
    // The rows start hidden, because ShowRow only ever shows units and RowWidth counts those whose
    // icon is shown.
    HidePrice();
    return true;
}

ItemToolTipWin* ItemToolTipWin::CreateItemToolTipWin(NiTexture* pkTexture,
                                                     std::uint32_t uiBorderWidth,
                                                     std::uint32_t uiBorderHeight) {
    // A second call returns the existing window and ignores its arguments; a new texture or border
    // takes effect only after DestroyInstance.
    if (ms_pkInstance != nullptr) {
        return ms_pkInstance;
    }
    ItemToolTipWin* pkWin = KtCreateWin<ItemToolTipWin>([&](ItemToolTipWin& kWin) {
        if (kWin.Create(pkTexture, uiBorderWidth, uiBorderHeight)) {
            return true;
        }
        // The lines, icons and amounts made so far are registered windows of their own.
        kWin.DestroyChildWindows();
        return false;
    });
    // The pointer is published only on success, so a failed attempt leaves it null and a later
    // call tries again.
    if (pkWin != nullptr) {
        ms_pkInstance = pkWin;
    }
    return pkWin;
}

void ItemToolTipWin::DestroyInstance() {
    ItemToolTipWin* pkInstance = ms_pkInstance;
    if (pkInstance == nullptr) {
        return;
    }
    // Cleared before the window is destroyed, so code that looks for the instance during the
    // teardown finds none. The destructor's comparison then fails and changes nothing.
    ms_pkInstance = nullptr;
    KtWindowManager::GetInstance().DestroyWindow(pkInstance);
}

// ---- Refills ----

class ItemToolTipWin::Refill {
public:
    // Raising the depth switches SetLineText, SetLineColor and GetLineText from the windows to the
    // staged lines. It therefore has to be constructed before StartRefill or any line write of the
    // refill.
    explicit Refill(ItemToolTipWin& rkWin) : m_rkWin(rkWin) { m_rkWin.m_iRefillDepth++; }

    // Only the outermost refill writes to the windows. SetItemWithSellPrice opens one and calls
    // SetItemWithPrice, which opens another: the depth goes 1, 2, 1, and nothing is written until
    // it reaches 0. As this is a destructor, early returns write the staged lines too.
    ~Refill() {
        if (--m_rkWin.m_iRefillDepth != 0) {
            return;
        }
        // The text windows keep a text or colour equal to the staged one as it is.
        for (std::int32_t i = 0; i < kLineCount; i++) {
            if (KtWinText* pkLine = m_rkWin.m_apkLines[i]) {
                const StagedLine& kLine = m_rkWin.m_akStaged[i];
                pkLine->SetText(kLine.m_kText.c_str());
                pkLine->SetColor(kLine.m_kColor.m_ucRed, kLine.m_kColor.m_ucGreen,
                                 kLine.m_kColor.m_ucBlue, kLine.m_kColor.m_ucAlpha);
            }
        }
    }

    Refill(const Refill&) = delete;
    Refill& operator=(const Refill&) = delete;

private:
    ItemToolTipWin& m_rkWin;
};

// HidePrice acts on the windows at once, whereas line changes are staged if a Refill is already
// open, which is why callers create one first.
void ItemToolTipWin::StartRefill() {
    HidePrice();
    ResetLines();
}

// A null item still goes through StartRefill, so the old item's money rows are hidden rather than
// left on the panel.
void ItemToolTipWin::SetItem(Item* pkItem) {
    const Refill kRefill(*this);
    StartRefill();
    if (pkItem == nullptr) {
        return;
    }
    std::int32_t iLine = 0;
    BuildLines(pkItem->GetItemId(), pkItem->GetUpgradeLevel(), pkItem->GetCount(), &iLine, pkItem);
}

void ItemToolTipWin::SetItemWithPrice(Item* pkItem, std::int64_t iPrice, std::int32_t) {
    const Refill kRefill(*this);
    StartRefill();
    if (pkItem == nullptr) {
        return;
    }
    std::uint32_t uiClass = 0;
    if (!RowU32(GetItemInfo(pkItem->GetItemId()), ItemInfoField::ItemClass, uiClass)) {
        return;
    }
    // Items of the single-price class are priced as one piece whatever their stack: a stack of 20
    // passes 1 here, and any other class passes 20.
    const std::uint32_t uiCount = uiClass == kSinglePriceClass ? 1 : pkItem->GetCount();
    // The price goes on as two 32-bit halves, which Price joins again in BuildLinesWithPrice. The
    // unsigned copy keeps the bits of a negative price unchanged through the split.
    const std::uint64_t uiPrice = static_cast<std::uint64_t>(iPrice);
    std::int32_t iLine = 0;
    BuildLinesWithPrice(pkItem->GetItemId(), pkItem->GetUpgradeLevel(), uiCount, &iLine,
                        static_cast<std::uint32_t>(uiPrice),
                        static_cast<std::uint32_t>(uiPrice >> 32), pkItem, true);
}

// Unlike SetItemWithPrice, the count comes from the caller and not from the item's own stack, and
// the price lines are built in store mode.
void ItemToolTipWin::SetItemForStore(Item* pkItem, std::int64_t iPrice, std::uint32_t uiCount,
                                     std::int32_t) {
    const Refill kRefill(*this);
    StartRefill();
    if (pkItem == nullptr || GetItemInfo(pkItem->GetItemId()) == nullptr) {
        return;
    }
    const std::uint64_t uiPrice = static_cast<std::uint64_t>(iPrice);
    std::int32_t iLine = 0;
    BuildLinesWithPrice(pkItem->GetItemId(), pkItem->GetUpgradeLevel(), uiCount, &iLine,
                        static_cast<std::uint32_t>(uiPrice),
                        static_cast<std::uint32_t>(uiPrice >> 32), pkItem, false);
}

void ItemToolTipWin::SetItemWithSellPrice(Item* pkItem, std::int32_t) {
    const Refill kRefill(*this);
    StartRefill();
    if (pkItem == nullptr) {
        return;
    }
    std::uint32_t uiSellPrice = 0;
    // The inner call repeats StartRefill under its own Refill. If the sell price can't be read, it
    // is skipped and no item lines are built.
    if (RowU32(GetItemInfo(pkItem->GetItemId()), ItemInfoField::SellPrice, uiSellPrice)) {
        SetItemWithPrice(pkItem, uiSellPrice, 0);
    }
}

void ItemToolTipWin::SetShopItem(const std::uint8_t* pucEntry, std::size_t uiEntrySize) {
    const Refill kRefill(*this);
    StartRefill();
    // Three bytes are the least that holds the id, which sits in bytes 1 and 2; byte 0 is not
    // read.
    if (pucEntry == nullptr || uiEntrySize < 3) {
        return;
    }
    // The id is stored low byte first: bytes 0x34 and 0x12 give 0x1234.
    const std::uint16_t usItemId =
        static_cast<std::uint16_t>(pucEntry[1] | static_cast<std::uint16_t>(pucEntry[2] << 8));
    const std::uint8_t* pucInfo = GetItemInfo(usItemId);
    std::uint32_t uiStackSize = 0;
    std::uint32_t uiBuyPrice = 0;
    if (!RowU32(pucInfo, ItemInfoField::StackSize, uiStackSize) ||
        !RowU32(pucInfo, ItemInfoField::BuyPrice, uiBuyPrice)) {
        return;
    }
    std::int32_t iLine = 0;
    // A shop entry is described without an Item object, so the upgrade level is 0 and the count is
    // the stack size from the item's table row.
    BuildShopLines(usItemId, 0, uiStackSize, &iLine, uiBuyPrice);
}

void ItemToolTipWin::SetExp(std::int64_t iAmount) {
    const Refill kRefill(*this);
    StartRefill();
    SetLineText(0, TempFormat("Exp:%" PRId64, iAmount));
}

void ItemToolTipWin::SetMoney(std::int64_t iAmount) {
    const Refill kRefill(*this);
    StartRefill();
    // The amount uses the price row alone, placed at the panel's top left inside the border and
    // drawn white. No line text is written, so FitToText takes the panel's height from the icons.
    ShowPrice(GetMarginX(), GetMarginY(), iAmount, true);
}

void ItemToolTipWin::SetNamedValue(std::int32_t iValue) {
    const Refill kRefill(*this);
    StartRefill();
    SetLineText(0, TempFormat("%s:%d", GetTextData(kNamedValueText), iValue));
}

// ---- Line building ----

void ItemToolTipWin::BuildLines(std::uint16_t usItemId, std::uint8_t ucUpgradeLevel,
                                std::uint32_t uiCount, std::int32_t* piLine, Item* pkItem) {
    if (piLine == nullptr || *piLine >= kLineCount) {
        return;
    }
    const std::uint8_t* pucInfo = GetItemInfo(usItemId);
    const std::uint8_t* pucView = GetItemViewInfo(usItemId);
    if (pucInfo == nullptr || pucView == nullptr) {
        return;
    }
    // A local index is passed from step to step, each adding its lines after those before it. The
    // caller's *piLine changes only once all are done, to the first free line; on a missing table
    // row it keeps its value.
    std::int32_t iLine = 0;
    AddNameAndStatLines(pucInfo, pucView, ucUpgradeLevel, pkItem, &iLine);
    AddWeaponTitleLines(pkItem, &iLine);
    AddUsageLines(pucView, pkItem, &iLine, uiCount);
    AddSetLines(pucInfo, &iLine);
    // A description ending in a separator shows no empty gap below it.
    if (iLine > 0 && IsSeparatorLine(iLine - 1)) {
        SetLineText(iLine - 1, "");
        iLine--;
    }
    *piLine = iLine;
    SetLineCount(iLine);
}

void ItemToolTipWin::BuildLinesWithPrice(std::uint16_t usItemId, std::uint8_t ucUpgradeLevel,
                                         std::uint32_t uiCount, std::int32_t* piLine,
                                         std::uint32_t uiPriceLow, std::uint32_t uiPriceHigh,
                                         Item* pkItem, bool bOffer) {
    if (piLine == nullptr || *piLine >= kLineCount) {
        return;
    }
    const std::uint8_t* pucInfo = GetItemInfo(usItemId);
    const std::uint8_t* pucView = GetItemViewInfo(usItemId);
    if (pucInfo == nullptr || pucView == nullptr) {
        return;
    }
    // Lines are added from the caller's *piLine on. A separator ending the description is kept
    // here, unlike in BuildLines, because the price lines follow it.
    std::int32_t iLine = *piLine;
    AddNameAndStatLines(pucInfo, pucView, ucUpgradeLevel, pkItem, &iLine);
    AddWeaponTitleLines(pkItem, &iLine);
    AddUsageLines(pucView, pkItem, &iLine, uiCount);
    AddSetLines(pucInfo, &iLine);
    AddPriceLines(pucInfo, uiCount, Price(uiPriceLow, uiPriceHigh), &iLine,
                  bOffer ? kPriceModeOffer : kPriceModeStore);
    *piLine = iLine;
    SetLineCount(iLine);
}

// ---- Price rows ----

void ItemToolTipWin::HidePrice() {
    for (std::int32_t iUnit = 0; iUnit < MONEY_UNIT_COUNT; iUnit++) {
        for (KtWin* pkWin : {static_cast<KtWin*>(m_apkPriceIcons[iUnit]),
                             static_cast<KtWin*>(m_apkTotalIcons[iUnit]),
                             static_cast<KtWin*>(m_apkPriceAmounts[iUnit]),
                             static_cast<KtWin*>(m_apkTotalAmounts[iUnit])}) {
            if (pkWin != nullptr) {
                pkWin->SetShow(false);
            }
        }
    }
}

void ItemToolTipWin::ShowPrice(std::int32_t iX, std::int32_t iY, std::int64_t iAmount,
                               bool bAffordable) {
    ShowRow(m_apkPriceIcons, m_apkPriceAmounts, iX, iY, iAmount, bAffordable);
}

void ItemToolTipWin::ShowTotal(std::int32_t iX, std::int32_t iY, std::int64_t iAmount,
                               bool bAffordable) {
    ShowRow(m_apkTotalIcons, m_apkTotalAmounts, iX, iY, iAmount, bAffordable);
}

// Splits an amount into units and lays out the non-zero ones from left to right. It never hides a
// unit, so HidePrice has to run before a row is reused, or units of the earlier amount would stay
// visible.
void ItemToolTipWin::ShowRow(KtWinImage* const* ppkIcons, KtWinLabel* const* ppkAmounts,
                             std::int32_t iX, std::int32_t iY, std::int64_t iAmount,
                             bool bAffordable) {
    for (std::int32_t iUnit = 0; iUnit < MONEY_UNIT_COUNT; iUnit++) {
        if (ppkIcons[iUnit] == nullptr || ppkAmounts[iUnit] == nullptr) {
            // Before Create there is no row to draw.
            return;
        }
        const ToolTipColor& kColor = bAffordable ? kToolTipWhite : kToolTipRed;
        ppkAmounts[iUnit]->SetColor(kColor.m_ucRed, kColor.m_ucGreen, kColor.m_ucBlue,
                                    kColor.m_ucAlpha);
    }
    // The order has to match the unit indices, since one index picks the value, label and icon.
    // 123456789 gives 1 gem, 23 gold, 456 silver and 789 copper. Division truncates toward zero,
    // so each non-zero unit of a negative amount carries the minus: -1500 gives -1 silver and -500
    // copper.
    const std::int64_t aiUnits[MONEY_UNIT_COUNT] = {
        iAmount / kGemValue,
        iAmount / kGoldValue % kGoldPerGem,
        iAmount / kSilverValue % kSilverPerGold,
        iAmount % kCopperPerSilver,
    };
    // Place
    //   One unit's amount text at (x, y + 3) with its icon after it; x moves past both.
    auto Place = [&](std::int32_t iUnit, const char* pcText) {
        KtWinLabel* pkAmount = ppkAmounts[iUnit];
        pkAmount->SetTextFit(pcText);
        pkAmount->SetPosition(iX, iY + kAmountDrop);
        pkAmount->SetShow(true);
        // Read after SetTextFit, so that it is the width for the new text; the icon's place and
        // the next unit's start both depend on it.
        const std::int32_t iTextWidth = static_cast<std::int32_t>(pkAmount->GetWidth());
        ppkIcons[iUnit]->SetPosition(iX + iTextWidth + kIconGap, iY);
        ppkIcons[iUnit]->SetShow(true);
        // With x 10, a text 20 wide and an icon 16 wide, the icon goes to 31 and the next unit
        // starts at 48.
        iX += iTextWidth + kIconGap + m_iIconWidth + kIconGap;
    };
    for (std::int32_t iUnit = 0; iUnit < MONEY_UNIT_COUNT; iUnit++) {
        if (aiUnits[iUnit] != 0) {
            Place(iUnit, TempFormat("%" PRId64, aiUnits[iUnit]));
        }
    }
    // Zero has no non-zero unit, so the loop above shows nothing; a copper amount of 0 keeps the
    // row from being empty.
    if (iAmount == 0) {
        Place(MONEY_COPPER, TempFormat("%d", 0));
    }
}

// Adds up the same steps by which ShowRow advances, so the two have to change together. A text 20
// wide with an icon 16 wide counts 38, including the gap after the icon. Hidden units count
// nothing, and a row with none shown is 0 wide.
std::int32_t ItemToolTipWin::RowWidth(KtWinImage* const* ppkIcons,
                                      KtWinLabel* const* ppkAmounts) const {
    std::int32_t iWidth = 0;
    for (std::int32_t iUnit = 0; iUnit < MONEY_UNIT_COUNT; iUnit++) {
        if (ppkIcons[iUnit] != nullptr && ppkIcons[iUnit]->IsShow() &&
            ppkAmounts[iUnit] != nullptr) {
            iWidth += static_cast<std::int32_t>(ppkAmounts[iUnit]->GetWidth()) + m_iIconWidth +
                      2 * kIconGap;
        }
    }
    return iWidth;
}

bool ItemToolTipWin::IsRowShown(KtWinImage* const* ppkIcons) {
    for (std::int32_t iUnit = 0; iUnit < MONEY_UNIT_COUNT; iUnit++) {
        if (ppkIcons[iUnit] != nullptr && ppkIcons[iUnit]->IsShow()) {
            return true;
        }
    }
    return false;
}

std::int32_t ItemToolTipWin::GetPriceRowWidth() const {
    return RowWidth(m_apkPriceIcons, m_apkPriceAmounts);
}

std::int32_t ItemToolTipWin::GetTotalRowWidth() const {
    return RowWidth(m_apkTotalIcons, m_apkTotalAmounts);
}

// ---- Sizing ----

void ItemToolTipWin::FitToText() {
    KtFont* pkFont = GetLineFont();
    if (pkFont == nullptr) {
        return;
    }
    std::int32_t iWidth = 0;
    std::int32_t iHeight = 0;
    for (KtWinText* pkLine : m_apkLines) {
        const char* pcText = pkLine != nullptr ? pkLine->GetText() : nullptr;
        if (pcText == nullptr || pcText[0] == '\0') {
            continue;
        }
        std::int32_t iTextHeight = 0;
        iWidth = std::max(iWidth, TextWidth(pkFont, pcText, iTextHeight));
        iHeight += iTextHeight + kLineGap;
    }
    if (IsRowShown(m_apkPriceIcons)) {
        iHeight += m_iIconHeight + kLineGap;
        // The row's start is its offset from the text's left edge, so a row starting at 60 and 76
        // wide needs 136.
        iWidth = std::max(iWidth, m_iPriceRowStart + GetPriceRowWidth());
    }
    if (IsRowShown(m_apkTotalIcons)) {
        iWidth = std::max(iWidth, m_iTotalRowStart + GetTotalRowWidth());
    }
    // With nothing to measure the panel keeps its last size instead of shrinking to its borders.
    if (iWidth == 0) {
        return;
    }
    // A widest line of 100 with a margin of 8 gives 100 + 16 + 14 = 130. The result is held at 0
    // or more before the unsigned cast, where a negative value would turn into a huge size.
    const std::int64_t iPanelWidth =
        static_cast<std::int64_t>(iWidth) + 2 * GetMarginX() + kFitExtraWidth;
    const std::int64_t iPanelHeight = static_cast<std::int64_t>(iHeight) + 2 * GetMarginY();
    Resize(static_cast<std::uint32_t>(std::max<std::int64_t>(iPanelWidth, 0)),
           static_cast<std::uint32_t>(std::max<std::int64_t>(iPanelHeight, 0)));
}

void ItemToolTipWin::UpdateToolTipLayout() {
    FitToText();
}

// ---- The line store ----

void ItemToolTipWin::SetLineText(std::int32_t iLine, const char* pcText) {
    // GetLine doubles as the range check for the staged array: an index outside the lines, or a
    // line without a window, drops the write.
    KtWinText* pkLine = GetLine(iLine);
    if (pkLine == nullptr) {
        return;
    }
    if (m_iRefillDepth > 0) {
        // Staging replaces the text without touching the window, so a line that is cleared and
        // refilled in one refill reaches its window once, with the final text. A null text counts
        // as empty.
        m_akStaged[iLine].m_kText.assign(pcText != nullptr ? pcText : "");
    } else {
        pkLine->SetText(pcText != nullptr ? pcText : "");
    }
}

void ItemToolTipWin::SetLineColor(std::int32_t iLine, const ToolTipColor& kColor) {
    KtWinText* pkLine = GetLine(iLine);
    if (pkLine == nullptr) {
        return;
    }
    if (m_iRefillDepth > 0) {
        m_akStaged[iLine].m_kColor = kColor;
    } else {
        pkLine->SetColor(kColor.m_ucRed, kColor.m_ucGreen, kColor.m_ucBlue, kColor.m_ucAlpha);
    }
}

const char* ItemToolTipWin::GetLineText(std::int32_t iLine) const {
    // During a refill the staged text is returned, so building code reads what it has just written
    // and not what the window still shows. The pointer is valid only until that staged line is
    // changed.
    if (m_iRefillDepth > 0 && GetLine(iLine) != nullptr) {
        return m_akStaged[iLine].m_kText.c_str();
    }
    const KtWinText* pkLine = GetLine(iLine);
    const char* pcText = pkLine != nullptr ? pkLine->GetText() : nullptr;
    return pcText != nullptr ? pcText : "";
}

KtFont* ItemToolTipWin::GetLineFont() const {
    return m_apkLines[0] != nullptr ? m_apkLines[0]->GetFont() : nullptr;
}

std::int32_t ItemToolTipWin::GetMarginX() const {
    // The border is converted to signed here, so that layout sums with signed positions stay
    // signed.
    return static_cast<std::int32_t>(GetBorderWidth());
}

std::int32_t ItemToolTipWin::GetMarginY() const {
    return static_cast<std::int32_t>(GetBorderHeight());
}

KtWinText* ItemToolTipWin::GetLine(std::int32_t iLine) const {
    return iLine >= 0 && iLine < kLineCount ? m_apkLines[iLine] : nullptr;
}

KtWinImage* ItemToolTipWin::GetPriceIcon(std::int32_t iRow, std::int32_t iUnit) const {
    if (iUnit < 0 || iUnit >= MONEY_UNIT_COUNT) {
        return nullptr;
    }
    // Rows are numbered from 1: 1 is the price and 2 the total. Any other row gives null, as does
    // a unit out of range, and GetPriceAmount numbers them the same way.
    return iRow == 1 ? m_apkPriceIcons[iUnit] : iRow == 2 ? m_apkTotalIcons[iUnit] : nullptr;
}

KtWinLabel* ItemToolTipWin::GetPriceAmount(std::int32_t iRow, std::int32_t iUnit) const {
    if (iUnit < 0 || iUnit >= MONEY_UNIT_COUNT) {
        return nullptr;
    }
    return iRow == 1 ? m_apkPriceAmounts[iUnit] : iRow == 2 ? m_apkTotalAmounts[iUnit] : nullptr;
}
