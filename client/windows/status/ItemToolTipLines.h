#pragma once

// The item tooltip's line store and its description builders. The tooltip window keeps 50
// text lines, line 0 at the top; a builder receives the running line count n, writes line n
// and increments n. Every refill first sets all 50 lines empty and white. A line holding
// exactly one space is a section separator; the separator rule at the end of a section writes
// one more one-space line when n > 0 and line n - 1 holds exactly one space (an empty line is
// never a separator). No builder writes at line 50 or beyond: a builder entered with n of 50
// or more does nothing, and a line that would fall beyond the 50th is dropped.
//
// The builders work on this class only; ItemToolTipWin keeps the lines in its text windows and
// draws the price rows, and the tests record the lines of a store of their own.

#include <cstdint>

class Item;
class KtFont;

// A line's colour as four bytes.
struct ToolTipColor {
    std::uint8_t m_ucRed;
    std::uint8_t m_ucGreen;
    std::uint8_t m_ucBlue;
    std::uint8_t m_ucAlpha;
};

inline bool operator==(const ToolTipColor& kA, const ToolTipColor& kB) {
    return kA.m_ucRed == kB.m_ucRed && kA.m_ucGreen == kB.m_ucGreen && kA.m_ucBlue == kB.m_ucBlue &&
           kA.m_ucAlpha == kB.m_ucAlpha;
}

// The colours the builders use.
inline constexpr ToolTipColor kToolTipWhite = {255, 255, 255, 255};
inline constexpr ToolTipColor kToolTipRed = {255, 0, 0, 255};
inline constexpr ToolTipColor kToolTipYellow = {255, 255, 0, 255};
inline constexpr ToolTipColor kToolTipLightBlue = {144, 200, 255, 255};
inline constexpr ToolTipColor kToolTipSetBlue = {120, 120, 255, 255};

// The text of a separator line.
inline constexpr const char kToolTipSeparator[] = " ";

class ItemToolTipLines {
public:
    static constexpr std::int32_t kLineCount = 50;

    // The price modes of AddPriceLines: the unit label's wording (0 or 1), and 2 for the NPC
    // shops, which also colour the money lines by what the player can pay.
    static constexpr std::int32_t kPriceModeStore = 0;
    static constexpr std::int32_t kPriceModeOffer = 1;
    static constexpr std::int32_t kPriceModeShop = 2;

    virtual ~ItemToolTipLines() = default;

    // ---- The store, kept by the window ----

    // SetLineText / SetLineColor
    //   The text (copied; null is taken as "") and the colour of line iLine; nothing for a line
    //   outside 0..49.
    virtual void SetLineText(std::int32_t iLine, const char* pcText) = 0;
    virtual void SetLineColor(std::int32_t iLine, const ToolTipColor& kColor) = 0;

    // GetLineText
    //   The text of line iLine; "" for a line outside 0..49.
    virtual const char* GetLineText(std::int32_t iLine) const = 0;

    // GetLineFont
    //   Line 0's font, which measures the lines and the price labels; null without one.
    virtual KtFont* GetLineFont() const = 0;

    // GetLineHeight / GetMarginX / GetMarginY
    //   The height of the lines' font, and the frame's border width and height (the inner
    //   margins of the lines and the price rows).
    virtual std::int32_t GetLineHeight() const = 0;
    virtual std::int32_t GetMarginX() const = 0;
    virtual std::int32_t GetMarginY() const = 0;

    // ShowPrice / ShowTotal
    //   Draw price row 1 or 2: the amount split into its units (gem, gold, silver, copper) at
    //   (x, y), red when not affordable.
    virtual void ShowPrice(std::int32_t iX, std::int32_t iY, std::int64_t iAmount,
                           bool bAffordable) = 0;
    virtual void ShowTotal(std::int32_t iX, std::int32_t iY, std::int64_t iAmount,
                           bool bAffordable) = 0;

    // SetPriceRowStart / SetTotalRowStart
    //   The x offset at which price row 1 or 2 begins.
    virtual void SetPriceRowStart(std::int32_t iStart) = 0;
    virtual void SetTotalRowStart(std::int32_t iStart) = 0;

    // ---- The conventions every builder follows ----

    // ResetLines
    //   All 50 lines empty and white.
    void ResetLines();

    // WriteLine
    //   Line n becomes the text (and the colour, when given) and n increments; a line that
    //   would fall at 50 or beyond is dropped (n unchanged) and the answer is false.
    bool WriteLine(std::int32_t& riLine, const char* pcText);
    bool WriteLine(std::int32_t& riLine, const char* pcText, const ToolTipColor& kColor);

    // IsSeparatorLine
    //   Whether line iLine holds exactly one space.
    bool IsSeparatorLine(std::int32_t iLine) const;

    // AddSeparatorRule
    //   The separator rule: one more one-space line when n > 0 and line n - 1 is a separator.
    void AddSeparatorRule(std::int32_t& riLine);

    // SetLineCount / GetLineCount
    //   The final line count a build stores (0 until the first build).
    void SetLineCount(std::int32_t iCount) { m_iLineCount = iCount; }
    std::int32_t GetLineCount() const { return m_iLineCount; }

    // ---- The builders ----

    // AddNameAndStatLines
    //   The name and requirement lines, then the statistic lines, of the item's ItemInfo and
    //   ItemViewInfo rows (never null) at the upgrade level; pkItem is null for shop entries.
    void AddNameAndStatLines(const std::uint8_t* pucInfo, const std::uint8_t* pucView,
                             std::uint8_t ucUpgradeLevel, Item* pkItem, std::int32_t* piLine);

    // AddWeaponTitleLines
    //   The kill title lines of a weapon and its record text; nothing for another item or null.
    void AddWeaponTitleLines(Item* pkItem, std::int32_t* piLine);

    // AddUsageLines
    //   What the item is for and how long it lasts (the ItemViewInfo row, the item or null);
    //   the count is not used.
    void AddUsageLines(const std::uint8_t* pucView, Item* pkItem, std::int32_t* piLine,
                       std::uint32_t uiCount);

    // AddSetLines
    //   The item's set: its name, its pieces (the worn ones yellow) and its effects.
    void AddSetLines(const std::uint8_t* pucInfo, std::int32_t* piLine);

    // AddPriceLines
    //   The unit price line with price row 1, a blank line and the total line with price row 2
    //   (price x count in 64 bits); the ItemInfo row is not read.
    void AddPriceLines(const std::uint8_t* pucInfo, std::uint32_t uiCount, std::int64_t iPrice,
                       std::int32_t* piLine, std::int32_t iMode);

    // BuildShopLines
    //   The whole description of an NPC shop entry of the item id (no item instance), with its
    //   prices in every currency; the final count is stored.
    void BuildShopLines(std::uint16_t usItemId, std::uint8_t ucUpgradeLevel, std::uint32_t uiCount,
                        std::int32_t* piLine, std::int64_t iPrice);

private:
    std::int32_t m_iLineCount = 0;
};
