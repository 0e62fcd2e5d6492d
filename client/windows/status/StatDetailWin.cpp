/*
 * Shows the player's bonus values as "label : value" lines and fits the panel around them. Create
 * makes the lines, gives them their fixed texts and colours, and adds the OK button. From then on
 * Update, while the panel is shown, reads a fresh record, ShowValues formats it into the lines and
 * Relayout measures the result, places the button and resizes the panel. The two tables at the top
 * tie the parts together: one sets how a line looks, the other which record entry it displays.
 */
#include "client/windows/status/StatDetailWin.h"
#include "client/windows/status/WindowLayout.h"

#include <cstdio>
#include <cstring>

#include "client/characters/PlayerData.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DisplayText.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtImageSet.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWindowManager.h"

namespace {

constexpr std::size_t kTextSize = 256;
constexpr std::size_t kValueSize = 32;

struct LabelLine {
    std::uint32_t uiLine;
    std::uint32_t uiText; // 0: the literal below
    const char* pcLiteral;
    std::uint8_t ucRed;
    std::uint8_t ucGreen;
    std::uint8_t ucBlue;
    int iFontSlot;
};

constexpr LabelLine kLabels[] = {
    {0, 894386555, nullptr, 255, 255, 255, 1},
    {1, 0, " ", 255, 255, 255, 0},
    {2, 0, "", 251, 225, 49, 0},
    {3, 0, "", 149, 251, 192, 0},
    {4, 0, "", 154, 251, 49, 0},
    {5, 0, "", 154, 251, 49, 0},
    {6, 0, "", 101, 163, 255, 0},
    {7, 0, "", 191, 135, 225, 0},
    {8, 0, "", 191, 135, 225, 0},
    {9, 0, "", 49, 251, 192, 0},
    {10, 0, "", 49, 251, 192, 0},
    {11, 0, "", 191, 135, 225, 0},
    {12, 0, " ", 255, 255, 255, 0},
    {13, 2345987066, nullptr, 251, 225, 49, 0},
    {14, 2346052602, nullptr, 154, 251, 49, 0},
    {15, 2346118138, nullptr, 49, 251, 192, 0},
    {16, 2346183674, nullptr, 101, 163, 255, 0},
    {17, 2346249210, nullptr, 191, 135, 225, 0},
};

// The value lines: the record entry, whether it is in tenths of a percent, and the label's
// display text (0: the fixed name below, "MaxHP : %s" and "MaxSP : %s" as the whole line).
struct ValueLine {
    std::uint32_t uiLine;
    std::uint32_t uiEntry;
    bool bPercent;
    std::uint32_t uiLabel;
    const char* pcPattern;
};

constexpr ValueLine kValues[] = {
    {2, 0, false, 373311634, nullptr}, {3, 1, false, 373378187, nullptr},
    {4, 4, true, 3505998927, nullptr}, {5, 5, true, 960245821, nullptr},
    {6, 2, false, 658274169, nullptr}, {7, 3, false, 792103571, nullptr},
    {8, 6, true, 764386418, nullptr},  {9, 7, true, 641679252, nullptr},
    {10, 8, false, 0, "MaxHP"},        {11, 9, false, 0, "MaxSP"},
};

} // namespace

StatDetailWin::StatDetailWin() : m_uiMarginX(0), m_uiMarginY(0) {}

StatDetailWin::~StatDetailWin() = default;

void StatDetailWin::Update(float fTime) {
    // The base update runs even while the panel is hidden; only the formatting and measuring of
    // the values is skipped.
    KtWinTextPanel::Update(fTime);
    if (IsShow()) {
        ShowValues(CurrentRecord());
    }
}

void StatDetailWin::OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam /*uiParam*/) {
    if (uiCommandId == kOkCommand) {
        KtWin::PostWinMsg(this, MSG_HIDE, 0, 0);
    }
}

bool StatDetailWin::SetLine(std::uint32_t uiLine, const char* pcText, std::uint8_t ucRed,
                            std::uint8_t ucGreen, std::uint8_t ucBlue, int iFontSlot) {
    if (uiLine >= kLineCount) {
        return false;
    }
    SetPanelLine(m_aspLines[uiLine], pcText, ucRed, ucGreen, ucBlue, iFontSlot);
    return true;
}

void StatDetailWin::SetLabels() {
    for (const LabelLine& kLabel : kLabels) {
        // A text id of 0 selects the literal, so a display text with id 0 could not be used in
        // this table.
        const char* pcText = kLabel.uiText != 0 ? GetTextData(kLabel.uiText) : kLabel.pcLiteral;
        SetLine(kLabel.uiLine, pcText, kLabel.ucRed, kLabel.ucGreen, kLabel.ucBlue,
                kLabel.iFontSlot);
    }
}

// Changes the text alone, so the colour and font that SetLabels gave the line survive each
// refresh.
void StatDetailWin::SetLineText(std::uint32_t uiLine, const char* pcText) {
    if (uiLine < kLineCount && m_aspLines[uiLine] != nullptr) {
        m_aspLines[uiLine]->SetText(pcText);
    }
}

bool StatDetailWin::Create(NiTexture* pkTexture, std::uint32_t uiMarginX, std::uint32_t uiMarginY) {
    // The base takes the vertical margin before the horizontal one, the reverse of this method's
    // own order.
    if (!KtWinTextPanel::Create(pkTexture, uiMarginY, uiMarginX, 0, 0, nullptr, nullptr)) {
        return false;
    }
    // Kept because Relayout needs the margins again each time it computes the panel size.
    m_uiMarginX = uiMarginX;
    m_uiMarginY = uiMarginY;
    KtFont* pkFont = KtFont::FromSlotFont(GetFontSlot(0));
    for (std::uint32_t ui = 0; ui < kLineCount; ui++) {
        m_aspLines[ui] = KtWinText::CreateText(static_cast<std::int32_t>(uiMarginX),
                                               static_cast<std::int32_t>(uiMarginY) + kLineTop +
                                                   kLinePitch * static_cast<std::int32_t>(ui),
                                               kLineWidth, kLineHeight, pkFont, this, nullptr, 0);
        if (m_aspLines[ui] != nullptr) {
            m_aspLines[ui]->SetEnable(false);
        }
    }
    // Has to follow the loop above, since the labels are written into the lines made there.
    SetLabels();
    // Only a starting size, 142 x 26 with margins of 7; the first ShowValues replaces it through
    // Relayout.
    Resize(2 * uiMarginX + kStartTextWidth, 2 * uiMarginY + kStartTextHeight);

    if (CreateOkButton(pkFont)) {
        return true;
    }
    // The lines made so far go with the failed panel.
    for (NiRefPtr<KtWinText>& rspLine : m_aspLines) {
        rspLine = nullptr;
    }
    // The panel's own references are dropped before DestroyChildWindows, so no member still points
    // to a child that has been destroyed.
    m_spOkButton = nullptr;
    m_spOkLabel = nullptr;
    DestroyChildWindows();
    return false;
}

bool StatDetailWin::CreateOkButton(KtFont* pkFont) {
    NiNodePtr spLayout;
    if (!KtLayout::LoadNif(JoinPath(GetMenuDir(), kLayoutFile), spLayout,
                           KtWindowManager::GetInstance().GetTexturePalette())) {
        return false;
    }
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    // The normal image is required, and the set made from it receives the pressed and hover images
    // below. The results of those two additions are not checked, so they cannot make Create fail.
    // The position returned in iX and iY is not used.
    NiRefPtr<KtImageSet> spSet = KtImageSet::CreateFromLayout(spLayout, "BtnNor01", iX, iY,
                                                              GetSlotTexture(kButtonTextureSlot));
    if (spSet == nullptr) {
        return false;
    }
    spSet->AddFrameFromLayout(spLayout, "BtnClick01");
    spSet->AddFrameFromLayout(spLayout, "BtnOver01");
    // The button is placed by Relayout.
    m_spOkButton = KtWinBut::CreateButton(0, 0, spSet, this, kOkCommand, nullptr, 0);
    if (m_spOkButton == nullptr) {
        return false;
    }
    // The label spans the button's width and is one font line high, or 0 high without a font.
    const std::int32_t iFontHeight = pkFont != nullptr ? pkFont->GetLineHeight() : 0;
    m_spOkLabel =
        KtWinText::CreateText(0, 0, m_spOkButton->GetWidth(),
                              static_cast<std::uint32_t>(iFontHeight > 0 ? iFontHeight : 0), pkFont,
                              m_spOkButton, nullptr, 0);
    // A missing label is tolerated: the button then works without a caption, and Create still
    // succeeds.
    if (m_spOkLabel != nullptr) {
        m_spOkLabel->SetAlign(kButtonAlign);
        m_spOkLabel->SetText(GetTextData(kOkText));
        // With its mouse input off, the label does not take the clicks meant for the button
        // beneath it.
        m_spOkLabel->SetEnable(false);
    }
    return true;
}

void StatDetailWin::ShowValues(const StatBonusRecord& kRecord) {
    char acValue[kValueSize];
    char acText[kTextSize];
    for (const ValueLine& kValue : kValues) {
        // Entries are stored unsigned. Plain ones are reinterpreted as signed, so 0xFFFFFFFB is
        // shown as -5, while percentages stay unsigned and cannot be negative.
        const std::uint32_t uiRaw = kRecord.auiValue[kValue.uiEntry];
        if (kValue.bPercent) {
            FormatPercent(acValue, sizeof(acValue), uiRaw);
        } else {
            FormatInteger(acValue, sizeof(acValue), static_cast<std::int32_t>(uiRaw));
        }
        // A fixed name, where the table has one, wins over the display text id; a display text
        // that is not found becomes an empty label instead of a null passed to snprintf.
        const char* pcLabel =
            kValue.pcPattern != nullptr ? kValue.pcPattern : GetTextData(kValue.uiLabel);
        std::snprintf(acText, sizeof(acText), "%s : %s", pcLabel != nullptr ? pcLabel : "",
                      acValue);
        SetLineText(kValue.uiLine, acText);
    }
    Relayout();
}

// Example with margins of 7, a 40 x 20 button and two text lines measuring 100 x 14 and 60 x 14:
// the width is 100 and the height 2 x (14 + 3) = 34. The button goes to (50 - 20 + 20, 34) = (50,
// 34), and the panel becomes 100 + 14 + 90 = 204 wide and 34 + 20 + 14 = 68 high.
void StatDetailWin::Relayout() {
    KtWinText* pkFirst = m_aspLines[0];
    KtFont* pkFont = pkFirst != nullptr ? pkFirst->GetFont() : nullptr;
    std::int32_t iWidth = 0;
    std::int32_t iHeight = 0;
    bool bAnyText = false;
    for (const NiRefPtr<KtWinText>& rspLine : m_aspLines) {
        const char* pcText = rspLine != nullptr ? rspLine->GetText() : nullptr;
        if (pcText == nullptr || pcText[0] == '\0') {
            continue;
        }
        bAnyText = true;
        // Without a font the extent stays 0 x 0, and a line with text adds only the gap.
        SIZE kSize = {0, 0};
        if (pkFont != nullptr) {
            pkFont->GetTextExtent(pcText, static_cast<std::uint32_t>(std::strlen(pcText)), kSize);
        }
        if (kSize.cx > iWidth) {
            iWidth = kSize.cx;
        }
        iHeight += kSize.cy + kLineGap;
    }
    const std::int32_t iButtonWidth =
        m_spOkButton != nullptr ? static_cast<std::int32_t>(m_spOkButton->GetWidth()) : 0;
    const std::int32_t iButtonHeight =
        m_spOkButton != nullptr ? static_cast<std::int32_t>(m_spOkButton->GetHeight()) : 0;
    if (m_spOkButton != nullptr) {
        m_spOkButton->SetPosition(iWidth / 2 - iButtonWidth / 2 + kButtonShift, iHeight);
    }
    // When no line has text the panel keeps its present size, though the button has already been
    // moved.
    if (bAnyText) {
        Resize(static_cast<std::uint32_t>(iWidth) + 2 * m_uiMarginX + kExtraWidth,
               static_cast<std::uint32_t>(iHeight + iButtonHeight) + 2 * m_uiMarginY);
    }
}

KtWinText* StatDetailWin::GetLine(std::uint32_t uiLine) const {
    return uiLine < kLineCount ? static_cast<KtWinText*>(m_aspLines[uiLine]) : nullptr;
}

void StatDetailWin::FormatInteger(char* pcOut, std::size_t uiSize, std::int32_t iValue) {
    // The sign is added only above 0, as %d prints the minus itself: 5 gives "+5", 0 gives "0" and
    // -3 gives "-3".
    std::snprintf(pcOut, uiSize, iValue > 0 ? "+%d" : "%d", iValue);
}

void StatDetailWin::FormatPercent(char* pcOut, std::size_t uiSize, std::uint32_t uiTenths) {
    // 125 tenths become 12.5 and print as "+12.5%"; 0 prints as "0.0%" without a sign.
    const double dValue = static_cast<double>(uiTenths) * 0.1;
    std::snprintf(pcOut, uiSize, dValue > 0.0 ? "+%.1f%%" : "%.1f%%", dValue);
}

// Returns a copy taken entry by entry, so the values being formatted do not depend on the player
// data afterwards.
StatDetailWin::StatBonusRecord StatDetailWin::CurrentRecord() {
    StatBonusRecord kRecord = {};
    const PlayerData& kPlayer = PlayerData::Get();
    for (std::uint32_t ui = 0; ui < kRecordSize; ui++) {
        kRecord.auiValue[ui] = kPlayer.GetExtraStat(ui);
    }
    return kRecord;
}

StatDetailWin* StatDetailWin::CreateStatDetailWin(NiTexture* pkTexture, std::uint32_t uiMarginX,
                                                  std::uint32_t uiMarginY) {
    return KtCreateWin<StatDetailWin>(
        [&](StatDetailWin& kWin) { return kWin.Create(pkTexture, uiMarginX, uiMarginY); });
}
