#pragma once

// A line store for the tests of the tooltip's builders: the 50 lines as (text, colour) pairs,
// the price rows as the calls that drew them, a fixed line height and margins, and the font a
// test gives it (null: none).

#include <string>
#include <vector>

#include "client/windows/status/ItemToolTipLines.h"

namespace tooltiptest {

struct PriceCall {
    std::int32_t m_iRow; // 1 or 2
    std::int32_t m_iX;
    std::int32_t m_iY;
    std::int64_t m_iAmount;
    bool m_bAffordable;
};

class RecordingLines : public ItemToolTipLines {
public:
    struct Line {
        std::string m_kText;
        ToolTipColor m_kColor = kToolTipWhite;
    };

    RecordingLines() : m_akLines(kLineCount) {}

    void SetLineText(std::int32_t iLine, const char* pcText) override {
        if (iLine >= 0 && iLine < kLineCount) {
            m_akLines[static_cast<std::size_t>(iLine)].m_kText = pcText != nullptr ? pcText : "";
        }
    }
    void SetLineColor(std::int32_t iLine, const ToolTipColor& kColor) override {
        if (iLine >= 0 && iLine < kLineCount) {
            m_akLines[static_cast<std::size_t>(iLine)].m_kColor = kColor;
        }
    }
    const char* GetLineText(std::int32_t iLine) const override {
        return iLine >= 0 && iLine < kLineCount
                   ? m_akLines[static_cast<std::size_t>(iLine)].m_kText.c_str()
                   : "";
    }
    KtFont* GetLineFont() const override { return m_pkFont; }
    std::int32_t GetLineHeight() const override { return m_iLineHeight; }
    std::int32_t GetMarginX() const override { return m_iMarginX; }
    std::int32_t GetMarginY() const override { return m_iMarginY; }
    void ShowPrice(std::int32_t iX, std::int32_t iY, std::int64_t iAmount,
                   bool bAffordable) override {
        m_kPrices.push_back({1, iX, iY, iAmount, bAffordable});
    }
    void ShowTotal(std::int32_t iX, std::int32_t iY, std::int64_t iAmount,
                   bool bAffordable) override {
        m_kPrices.push_back({2, iX, iY, iAmount, bAffordable});
    }
    void SetPriceRowStart(std::int32_t iStart) override { m_iPriceRowStart = iStart; }
    void SetTotalRowStart(std::int32_t iStart) override { m_iTotalRowStart = iStart; }

    // The first n lines, for comparison with a golden list.
    std::vector<Line> Written(std::int32_t n) const {
        return {m_akLines.begin(), m_akLines.begin() + n};
    }

    std::vector<Line> m_akLines;
    std::vector<PriceCall> m_kPrices;
    KtFont* m_pkFont = nullptr;
    std::int32_t m_iLineHeight = 12;
    std::int32_t m_iMarginX = 7;
    std::int32_t m_iMarginY = 7;
    std::int32_t m_iPriceRowStart = 0;
    std::int32_t m_iTotalRowStart = 0;
};

inline bool operator==(const RecordingLines::Line& kA, const RecordingLines::Line& kB) {
    return kA.m_kText == kB.m_kText && kA.m_kColor == kB.m_kColor;
}

} // namespace tooltiptest
