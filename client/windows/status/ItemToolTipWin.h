#pragma once

// The item tooltip: the one window that describes the item under the pointer on any item slot
// of the game. A framed text panel of 50 fixed text lines (the line store the description
// builders fill, ItemToolTipLines) with two price rows of money icons below them. A hovered
// slot refills it through one of the entry points below and then runs the window library's
// ShowToolTip, which shows it, sizes it to its text (FitToText), places it beside the slot and
// raises it; the window manager hides it again after the frame is drawn. Every refill starts
// from empty white lines and hidden price rows, so the window holds nothing between frames.
// An entry point writes the lines into a staging copy and gives each text window its text and
// colour when it ends, and only where they differ: refilling the same description every frame
// lays out no text again.
//
// One instance is shared by the program: the first window CreateItemToolTipWin makes is
// recorded and the window library reaches it through the item window hooks.

#include <cstddef>
#include <cstdint>
#include <string>

#include "client/ui/KtWinTextPanel.h"
#include "client/windows/status/ItemToolTipLines.h"

class Item;
class KtWinImage;
class KtWinLabel;
class KtWinText;
class NiTexture;

class ItemToolTipWin : public KtWinTextPanel, public ItemToolTipLines {
    NiDeclareTypeRecord(ItemToolTipWin, KtWinTextPanel);

public:
    // The frame the shared instance is made with: shared slot texture 1 and 7-pixel borders.
    static constexpr std::uint32_t kSharedTextureSlot = 1;
    static constexpr std::uint32_t kSharedBorder = 7;

    // The font slots of the lines and of the price amounts.
    static constexpr int kLineFontSlot = 0;
    static constexpr int kAmountFontSlot = 2;

    // The line height before Create measured the font, a line's width, and the text room
    // the panel starts with.
    static constexpr std::int32_t kStartLineHeight = 14;
    static constexpr std::uint32_t kLineWidth = 256;
    static constexpr std::uint32_t kStartTextWidth = 142;

    // The money icons' layout under the menu folder and its nodes, in unit order.
    static constexpr const char kMoneyLayoutFile[] = "Game\\Money.nif";
    enum MoneyUnit : std::int32_t {
        MONEY_GEM,
        MONEY_GOLD,
        MONEY_SILVER,
        MONEY_COPPER,
        MONEY_UNIT_COUNT
    };
    static constexpr const char* kMoneyNodes[MONEY_UNIT_COUNT] = {"MyGemBtn", "MyGoldBtn",
                                                                  "MySilverBtn", "MyCopperBtn"};

    // The display text of SetNamedValue's label.
    static constexpr std::uint32_t kNamedValueText = 2611910376u;

    // The item class whose price is for one piece whatever its count.
    static constexpr std::uint32_t kSinglePriceClass = 23;

    // ItemToolTipWin
    //   A panel without lines or price rows: row starts 0, line height 14.
    ItemToolTipWin();

    // ~ItemToolTipWin
    //   Forgets the shared instance when it is this window; the child windows belong to the
    //   scene graph.
    ~ItemToolTipWin() override;

    // ---- Creation ----

    // The panel's creations stay reachable beside the one here.
    using KtWinTextPanel::Create;

    // Create
    //   The panel on the frame texture with the borders; the 50 lines (font slot 0, line i at
    //   x = border width, y = (line height + 2) * i + border height + 2, 256 x line height + 4,
    //   disabled); the panel size (2 x border width + 142, line height + 2 x border height),
    //   hidden; the 8 money icons from "Game\Money.nif" (gem, gold, silver, copper, twice) and
    //   the 8 amount texts (font slot 2), price rows hidden. False when the panel cannot be made
    //   (no texture, one too small for the borders), font slot 0 is missing, the layout yields
    //   no root or lacks one of the four nodes.
    virtual bool Create(NiTexture* pkTexture, std::uint32_t uiBorderWidth,
                        std::uint32_t uiBorderHeight);

    // CreateItemToolTipWin
    //   A registered window made by Create, recorded as the shared instance when none is; the
    //   shared instance itself when one is recorded already. Null, nothing registered, when
    //   Create fails.
    static ItemToolTipWin* CreateItemToolTipWin(NiTexture* pkTexture, std::uint32_t uiBorderWidth,
                                                std::uint32_t uiBorderHeight);

    // DestroyInstance
    //   The window manager destroys the shared instance; nothing when there is none.
    static void DestroyInstance();

    // GetInstance
    //   The shared instance; null before CreateItemToolTipWin and after it is destroyed.
    static ItemToolTipWin* GetInstance() { return ms_pkInstance; }

    // ---- Refills (each hides the price rows and empties the 50 lines first) ----

    // SetItem
    //   The description of the item (BuildLines with its id, upgrade level and count); null
    //   leaves the window empty.
    void SetItem(Item* pkItem);

    // SetItemWithPrice
    //   The description with the price lines (price mode 1) for the item's count (1 for item
    //   class 23); nothing more without the item or its ItemInfo row. The last argument is
    //   not used.
    void SetItemWithPrice(Item* pkItem, std::int64_t iPrice, std::int32_t iUnused);

    // SetItemForStore
    //   The description with the price lines (price mode 0) for the given count; nothing more
    //   without the item or its ItemInfo row. The last argument is not used.
    void SetItemForStore(Item* pkItem, std::int64_t iPrice, std::uint32_t uiCount,
                         std::int32_t iUnused);

    // SetItemWithSellPrice
    //   SetItemWithPrice at the ItemInfo row's sell price; nothing more for a null item. The
    //   last argument is not used.
    void SetItemWithSellPrice(Item* pkItem, std::int32_t iUnused);

    // SetShopItem
    //   BuildShopLines for the item id (u16 at byte 1 of the shop entry), upgrade level 0,
    //   the row's stack size and buy price; nothing more for a null entry, one shorter than 3
    //   bytes, or an id without an ItemInfo row.
    void SetShopItem(const std::uint8_t* pucEntry, std::size_t uiEntrySize);

    // SetExp / SetMoney / SetNamedValue
    //   Line 0 = "Exp:<amount>"; price row 1 at the borders for the amount (the price row
    //   start keeps its last value); line 0 = "<display text 2611910376>:<value>".
    void SetExp(std::int64_t iAmount);
    void SetMoney(std::int64_t iAmount);
    void SetNamedValue(std::int32_t iValue);

    // ---- Line building ----

    // BuildLines
    //   From *piLine (nothing at 50 or more): the name and statistic, weapon title, usage and
    //   set lines of the id's ItemInfo and ItemViewInfo rows (nothing, count unchanged, when
    //   either is missing), then a trailing separator line is cleared; the count is stored.
    void BuildLines(std::uint16_t usItemId, std::uint8_t ucUpgradeLevel, std::uint32_t uiCount,
                    std::int32_t* piLine, Item* pkItem);

    // BuildLinesWithPrice
    //   The same four builders (no trim), then the price lines for the price
    //   (uiPriceHigh:uiPriceLow) in mode 1 when bOffer is set, else mode 0; the count is
    //   stored.
    void BuildLinesWithPrice(std::uint16_t usItemId, std::uint8_t ucUpgradeLevel,
                             std::uint32_t uiCount, std::int32_t* piLine, std::uint32_t uiPriceLow,
                             std::uint32_t uiPriceHigh, Item* pkItem, bool bOffer);

    // ---- Price rows ----

    // HidePrice
    //   Hides the 8 icons and the 8 amount texts.
    void HidePrice();

    // ShowPrice / ShowTotal
    //   Price row 1 / 2 at (x, y): for gem, gold, silver and copper (amount / 100000000,
    //   / 1000000 mod 100, / 1000 mod 1000, mod 1000) that are not 0, the unit's amount at
    //   (x, y + 3) and its icon after it; an amount of 0 shows "0" with the copper icon. White,
    //   red when not affordable.
    void ShowPrice(std::int32_t iX, std::int32_t iY, std::int64_t iAmount,
                   bool bAffordable) override;
    void ShowTotal(std::int32_t iX, std::int32_t iY, std::int64_t iAmount,
                   bool bAffordable) override;

    // GetPriceRowWidth / GetTotalRowWidth
    //   The sum over the row's shown icons of amount text width + icon width + 2.
    std::int32_t GetPriceRowWidth() const;
    std::int32_t GetTotalRowWidth() const;

    // ---- Sizing ----

    // FitToText
    //   The panel takes the size of the non-empty lines (widest line; text height + 2 each)
    //   and the shown price rows (row 1 adds icon height + 2 and both widen to their start +
    //   width), plus the borders and 14 pixels of width. Nothing without line 0's font, and a
    //   window with nothing to show keeps its size.
    void FitToText();

    // UpdateToolTipLayout
    //   The library's tooltip fitting: FitToText.
    void UpdateToolTipLayout() override;

    // ---- The line store ----

    // SetLineText / SetLineColor / GetLineText
    //   During an entry point the staged line; otherwise the text window itself.
    void SetLineText(std::int32_t iLine, const char* pcText) override;
    void SetLineColor(std::int32_t iLine, const ToolTipColor& kColor) override;
    const char* GetLineText(std::int32_t iLine) const override;
    KtFont* GetLineFont() const override;
    std::int32_t GetLineHeight() const override { return m_iLineHeight; }
    std::int32_t GetMarginX() const override;
    std::int32_t GetMarginY() const override;
    void SetPriceRowStart(std::int32_t iStart) override { m_iPriceRowStart = iStart; }
    void SetTotalRowStart(std::int32_t iStart) override { m_iTotalRowStart = iStart; }

    // ---- What the window shows ----

    // GetLine
    //   Text line iLine; null outside 0..49 or before Create.
    KtWinText* GetLine(std::int32_t iLine) const;

    // GetPriceIcon / GetPriceAmount
    //   The icon and the amount text of a unit of price row 1 or 2; null for another row or
    //   unit, or before Create.
    KtWinImage* GetPriceIcon(std::int32_t iRow, std::int32_t iUnit) const;
    KtWinLabel* GetPriceAmount(std::int32_t iRow, std::int32_t iUnit) const;

    // GetPriceRowStart / GetTotalRowStart / GetIconWidth / GetIconHeight
    std::int32_t GetPriceRowStart() const { return m_iPriceRowStart; }
    std::int32_t GetTotalRowStart() const { return m_iTotalRowStart; }
    std::int32_t GetIconWidth() const { return m_iIconWidth; }
    std::int32_t GetIconHeight() const { return m_iIconHeight; }

private:
    // A line as an entry point writes it.
    struct StagedLine {
        std::string m_kText;
        ToolTipColor m_kColor;
    };

    // Refill
    //   An entry point's span: the outermost one gives the text windows the staged lines when
    //   it ends.
    class Refill;

    // ShowRow
    //   ShowPrice's steps on one row's icons and amounts.
    void ShowRow(KtWinImage* const* ppkIcons, KtWinLabel* const* ppkAmounts, std::int32_t iX,
                 std::int32_t iY, std::int64_t iAmount, bool bAffordable);

    // RowWidth / IsRowShown
    //   The width of a row's shown units; whether any of its icons is shown.
    std::int32_t RowWidth(KtWinImage* const* ppkIcons, KtWinLabel* const* ppkAmounts) const;
    static bool IsRowShown(KtWinImage* const* ppkIcons);

    // StartRefill
    //   What every entry point does first: HidePrice and the 50 lines empty and white.
    void StartRefill();

    std::int32_t m_iPriceRowStart;
    std::int32_t m_iTotalRowStart;
    KtWinText* m_apkLines[kLineCount];
    KtWinImage* m_apkPriceIcons[MONEY_UNIT_COUNT];
    KtWinImage* m_apkTotalIcons[MONEY_UNIT_COUNT];
    std::int32_t m_iIconWidth;
    std::int32_t m_iIconHeight;
    KtWinLabel* m_apkPriceAmounts[MONEY_UNIT_COUNT];
    KtWinLabel* m_apkTotalAmounts[MONEY_UNIT_COUNT];
    std::int32_t m_iLineHeight;
    StagedLine m_akStaged[kLineCount];
    std::int32_t m_iRefillDepth;

    static ItemToolTipWin* ms_pkInstance;
};
