/*
 * Builds a keypad dialog from a layout and keeps an unsigned amount in step with a digits input
 * box. A key press arrives in OnCommand, which hands it to a small method for that key. The digit,
 * "00" and plus methods take the number from the box with ReadValue, work it in 64 bits and pass
 * it to StoreClamped, which limits it, stores it and writes it back through ShowValue. Confirm
 * posts the stored amount to the result window. The maximum, the result window and its command
 * have to be set by the opener, since the constructor leaves them at 0 or null.
 */
#include "client/windows/status/CalculatorWin.h"

#include <cstdio>
#include <limits>

#include "client/services/ClientDirectories.h"
#include "client/services/DisplayText.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/services/KtSlotFont.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtImageSet.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWindowManager.h"
#include "platform/win32/WinEdit.h"
#include "platform/win32/WinWindow.h"

namespace {

// Every label is centred both ways; the keys' labels are black.
constexpr std::uint32_t kLabelAlign = KtWinText::ALIGN_CENTRE | KtWinText::ALIGN_MIDDLE;

// The input box sits 4 pixels inside its node and 1 below its top: a visible single line that
// takes digits only. It reports no edit key, keeps its text at a commit and takes the focus
// when clicked.
constexpr std::int32_t kInputInsetX = 4;
constexpr std::int32_t kInputInsetY = 1;
constexpr DWORD kInputStyle = WS_CHILD | WS_VISIBLE | ES_NUMBER;
constexpr std::uint32_t kInputKeyFlags = 0;

// A caption line is one font height and 2 pixels tall.
constexpr std::int32_t kCaptionExtra = 2;

// The keys besides the digits: their node, command and label.
struct Key {
    const char* m_pcNode;
    std::uint32_t m_uiCommand;
    const char* m_pcLabel;
};
constexpr Key kKeys[] = {
    {"CalNum000", CalculatorWin::kZerosCommand, "00"},
    {"CalMax", CalculatorWin::kMaxCommand, "M"},
    {"CalClear", CalculatorWin::kClearCommand, "C"},
};

// FontOf
//   The font of the slot, or null.
KtFont* FontOf(int iSlot) {
    return KtFont::FromSlotFont(GetFontSlot(iSlot));
}

// NodeSize
//   A node's width or height less the inset, never below 0.
std::uint32_t NodeSize(std::int32_t iSize, std::int32_t iInset) {
    // The comparison comes before the cast because a negative difference would become a huge
    // unsigned size. A size of 100 with an inset of 8 gives 92; a size of 3 with the same inset
    // gives 0.
    return iSize > iInset ? static_cast<std::uint32_t>(iSize - iInset) : 0;
}

// AddButton
//   On pkDialog, a push button (command uiCommand) at the normal node's place less the frame
//   origin, with the click and over nodes as its further looks when given (a missing one is
//   left out). Null when the normal node or the button fails.
KtWinBut* AddButton(KtWin* pkDialog, NiNode* pkLayout, const char* pcNormal, const char* pcClick,
                    const char* pcOver, NiTexture* pkTexture, std::int32_t iFrameX,
                    std::int32_t iFrameY, std::uint32_t uiCommand) {
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    NiRefPtr<KtImageSet> spSet =
        KtImageSet::CreateFromLayout(pkLayout, pcNormal, iX, iY, pkTexture);
    if (spSet == nullptr) {
        return nullptr;
    }
    if (pcClick != nullptr) {
        spSet->AddFrameFromLayout(pkLayout, pcClick);
    }
    if (pcOver != nullptr) {
        spSet->AddFrameFromLayout(pkLayout, pcOver);
    }
    // Nodes and frame share the layout's coordinates, while a child is placed relative to its
    // parent, so the frame origin is taken off: a node at (130, 90) in a frame at (100, 50) lands
    // at (30, 40).
    return KtWinBut::CreateButton(iX - iFrameX, iY - iFrameY, spSet, pkDialog, uiCommand, nullptr,
                                  0);
}

// AddLabel
//   Over the button, a disabled text of its size in the font, centred both ways, showing the
//   text; black for the keys. Nothing without a button.
void AddLabel(KtWinBut* pkButton, KtFont* pkFont, const char* pcText, bool bBlack) {
    // Accepting null lets callers pass the result of AddButton straight in, so a button missing
    // from the layout loses its label too and the rest of the dialog is still built.
    if (pkButton == nullptr) {
        return;
    }
    KtWinText* pkLabel = KtWinText::CreateText(0, 0, pkButton->GetWidth(), pkButton->GetHeight(),
                                               pkFont, pkButton, nullptr, 0);
    if (pkLabel == nullptr) {
        return;
    }
    pkLabel->SetAlign(kLabelAlign);
    pkLabel->SetText(pcText);
    if (bBlack) {
        pkLabel->SetColor(0, 0, 0, 255);
    }
    // The label covers the whole button, so it is disabled to leave the clicks to the button
    // beneath it.
    pkLabel->SetEnable(false);
}

} // namespace

// With a maximum of 0, StoreClamped turns whatever it is given into 0, so the digit, "00" and plus
// keys have no effect until SetMaximum has been called.
CalculatorWin::CalculatorWin() : m_uiValue(0), m_uiResultCommand(0), m_uiMaximum(0) {}

CalculatorWin::~CalculatorWin() = default;

CalculatorWin* CreateCalculatorWin(KtWin* pkParent) {
    return KtCreateWin<CalculatorWin>([&](CalculatorWin& kWin) { return kWin.Create(pkParent); });
}

bool CalculatorWin::Create(KtWin* pkParent) {
    if (!CreateParts(pkParent)) {
        // The parts made so far are registered windows of their own.
        m_spInput = nullptr;
        // The member references are dropped before the child windows are destroyed, so that a
        // failed dialog does not hold on to windows that are gone.
        m_aspCaption[0] = nullptr;
        m_aspCaption[1] = nullptr;
        DestroyChildWindows();
        return false;
    }
    return true;
}

bool CalculatorWin::CreateParts(KtWin* pkParent) {
    NiTexture* pkTexture = GetSlotTexture(kTextureSlot);
    NiNodePtr spLayout;
    if (pkTexture == nullptr ||
        !KtLayout::LoadNif(JoinPath(GetMenuDir(), kLayoutFile), spLayout,
                           KtWindowManager::GetInstance().GetTexturePalette())) {
        return false;
    }
    std::int32_t iFrameX = 0;
    std::int32_t iFrameY = 0;
    NiRefPtr<KtImageSet> spFrame =
        KtImageSet::CreateFromLayout(spLayout, "Frame", iFrameX, iFrameY, pkTexture);
    // The frame is required because the parts below become its children and are placed relative to
    // its origin. It is made at (0, 0) and moved to its real place at the very end.
    if (spFrame == nullptr ||
        !KtWinFrame::Create(0, 0, spFrame, pkParent, nullptr, "CalculatorWin", 0)) {
        return false;
    }

    std::int32_t iX = 0;
    std::int32_t iY = 0;
    for (const char* pcPanel : {"Panel01", "Panel02"}) {
        NiRefPtr<KtImageSet> spPanel =
            KtImageSet::CreateFromLayout(spLayout, pcPanel, iX, iY, pkTexture);
        if (spPanel != nullptr) {
            KtWinImage::CreateImageWin(iX - iFrameX, iY - iFrameY, spPanel, this, nullptr, 0);
        }
    }

    KtFont* pkFont = FontOf(kFontSlot);
    AddLabel(AddButton(this, spLayout, "OkNor", "OkClick", "OkOver", pkTexture, iFrameX, iFrameY,
                       kOkCommand),
             pkFont, GetTextData(kOkText), false);
    AddLabel(AddButton(this, spLayout, "CancelNor", "CancelClick", "CancelOver", pkTexture, iFrameX,
                       iFrameY, kCancelCommand),
             pkFont, GetTextData(kCancelText), false);

    KtFont* pkDigitFont = FontOf(kDigitFontSlot);
    // The digit fixes all three parts of a key: digit 7 uses node "CalNum07", shows "7" and posts
    // command 9, which OnCommand turns back into 7.
    for (std::uint32_t uiDigit = 0; uiDigit < 10; uiDigit++) {
        char acNode[16];
        char acLabel[4];
        std::snprintf(acNode, sizeof(acNode), "CalNum%02u", uiDigit);
        std::snprintf(acLabel, sizeof(acLabel), "%u", uiDigit);
        AddLabel(AddButton(this, spLayout, acNode, nullptr, nullptr, pkTexture, iFrameX, iFrameY,
                           kFirstDigitCommand + uiDigit),
                 pkDigitFont, acLabel, true);
    }
    for (const Key& kKey : kKeys) {
        AddLabel(AddButton(this, spLayout, kKey.m_pcNode, nullptr, nullptr, pkTexture, iFrameX,
                           iFrameY, kKey.m_uiCommand),
                 pkFont, kKey.m_pcLabel, true);
    }

    std::int32_t iW = 0;
    std::int32_t iH = 0;
    if (!KtLayout::GetNodeRect(spLayout, "CalTex", iX, iY, iW, iH)) {
        return false;
    }
    KtSlotFont* pkSlotFont = GetFontSlot(kFontSlot);
    const std::int32_t iFontHeight = pkSlotFont != nullptr && pkSlotFont->GetNominalSize() > 0
                                         ? pkSlotFont->GetNominalSize()
                                         : 0;
    // The two captions are stacked by this height. A nominal font size of 12 gives lines of 14
    // pixels, the second starting 14 below the first; without a usable font the height falls back
    // to 2 instead of failing.
    const std::uint32_t uiLineHeight = static_cast<std::uint32_t>(iFontHeight + kCaptionExtra);
    for (std::uint32_t uiLine = 0; uiLine < 2; uiLine++) {
        m_aspCaption[uiLine] = KtWinText::CreateText(
            iX - iFrameX, iY - iFrameY + static_cast<std::int32_t>(uiLine * uiLineHeight),
            NodeSize(iW, 0), uiLineHeight, pkFont, this, nullptr, 0);
        if (m_aspCaption[uiLine] == nullptr) {
            return false;
        }
        m_aspCaption[uiLine]->SetText("");
        m_aspCaption[uiLine]->SetEnable(false);
    }
    m_aspCaption[0]->SetAlign(KtWinText::ALIGN_CENTRE);

    if (!KtLayout::GetNodeRect(spLayout, "CalNumInput", iX, iY, iW, iH)) {
        return false;
    }
    // The side inset is taken off twice, for left and right, but the top inset once: a node of 100
    // x 20 holds a box of 92 x 19.
    m_spInput =
        KtWinInput::CreateInputWin(iX - iFrameX + kInputInsetX, iY - iFrameY + kInputInsetY,
                                   NodeSize(iW, 2 * kInputInsetX), NodeSize(iH, kInputInsetY), this,
                                   kInputStyle, kMaxDigits, kInputKeyFlags, false, kFontSlot, true);
    if (m_spInput == nullptr) {
        return false;
    }

    // Plus and minus get no text label. The results are not checked, so a layout without these
    // nodes still gives a working dialog.
    AddButton(this, spLayout, "PlusNor", "PlusClick", "PlusOver", pkTexture, iFrameX, iFrameY,
              kPlusCommand);
    AddButton(this, spLayout, "MinusNor", "MinusClick", "MinusOver", pkTexture, iFrameX, iFrameY,
              kMinusCommand);

    const KtScreenSize& kScreen = KtGetScreenSize();
    PlaceByRatio(kScreen.m_uiWidth, kScreen.m_uiHeight, 0.5f, 0.5f);
    return true;
}

void CalculatorWin::OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam /*uiParam*/) {
    // The digits form one run of commands and are handled before the switch, where the remaining
    // keys have a case of their own.
    if (uiCommandId >= kFirstDigitCommand && uiCommandId < kFirstDigitCommand + 10) {
        AppendDigit(static_cast<std::uint32_t>(uiCommandId - kFirstDigitCommand));
        return;
    }
    switch (uiCommandId) {
    case kOkCommand:
        Confirm();
        break;
    case kCancelCommand:
        // Cancel leaves the stored amount as it is and posts nothing to the result window.
        KtWin::PostWinMsg(this, MSG_HIDE, 0, 0);
        break;
    case kZerosCommand:
        AppendZeros();
        break;
    case kMaxCommand:
        SetMax();
        break;
    case kClearCommand:
        Clear();
        break;
    case kPlusCommand:
        Increment();
        break;
    case kMinusCommand:
        Decrement();
        break;
    default:
        break;
    }
}

void CalculatorWin::Confirm() {
    KtWin::PostWinMsg(this, MSG_HIDE, 0, 0);
    if (m_spResultWin != nullptr) {
        KtWin::PostCommand(m_spResultWin, m_uiResultCommand, m_uiValue);
    }
}

void CalculatorWin::ShowValue() {
    if (m_spInput == nullptr) {
        return;
    }
    // The largest 32-bit amount has ten digits, so the text and its terminator fit.
    char acText[16];
    std::snprintf(acText, sizeof(acText), "%u", m_uiValue);
    m_spInput->SetText(acText);
}

void CalculatorWin::AppendDigit(std::uint32_t uiDigit) {
    // ReadValue returns at most 4294967295, so the product and digit stay far inside 64 bits. With
    // "12" in the box, digit 5 and a maximum of 100, the result 125 is stored and shown as 100.
    StoreClamped(ReadValue() * 10 + uiDigit);
}

void CalculatorWin::AppendZeros() {
    StoreClamped(ReadValue() * 100);
}

void CalculatorWin::Increment() {
    // The sum is formed in 64 bits, so adding 1 to 4294967295 gives 4294967296, which StoreClamped
    // then cuts down, instead of wrapping to 0.
    StoreClamped(ReadValue() + 1);
}

void CalculatorWin::SetMax() {
    m_uiValue = m_uiMaximum;
    ShowValue();
}

void CalculatorWin::Decrement() {
    // Zero is tested first because subtracting 1 from an unsigned 0 would wrap to the largest
    // value.
    const std::uint64_t uiValue = ReadValue();
    // ReadValue stays within the u32 range.
    m_uiValue = static_cast<std::uint32_t>(uiValue != 0 ? uiValue - 1 : 0);
    ShowValue();
}

void CalculatorWin::Clear() {
    m_uiValue = 0;
    ShowValue();
}

void CalculatorWin::SetCaption(std::uint32_t uiLine, const char* pcText) {
    if (KtWinText* pkLine = GetCaptionLine(uiLine)) {
        pkLine->SetText(pcText);
    }
}

KtWinText* CalculatorWin::GetCaptionLine(std::uint32_t uiLine) const {
    return uiLine < 2 ? static_cast<KtWinText*>(m_aspCaption[uiLine]) : nullptr;
}

std::uint64_t CalculatorWin::ReadValue() const {
    const char* pcText = m_spInput != nullptr ? m_spInput->GetText() : nullptr;
    constexpr std::uint64_t kLargest = std::numeric_limits<std::uint32_t>::max();
    std::uint64_t uiValue = 0;
    // Reading stops at the first character that is not a digit, so "12a" gives 12. A missing box
    // or null text skips the loop and gives 0.
    for (const char* pc = pcText; pc != nullptr && *pc >= '0' && *pc <= '9'; pc++) {
        uiValue = uiValue * 10 + static_cast<std::uint64_t>(*pc - '0');
        // Testing after each digit keeps the next multiplication small however long the text is.
        // "9999999999" reaches 999999999 after nine digits, passes the limit with the tenth and
        // returns 4294967295.
        if (uiValue > kLargest) {
            return kLargest;
        }
    }
    return uiValue;
}

void CalculatorWin::StoreClamped(std::uint64_t uiValue) {
    // The limit is applied before the cast, so the cast cannot lose high bits. ShowValue then
    // rewrites the box, which also drops leading zeros such as those of "007".
    m_uiValue = static_cast<std::uint32_t>(uiValue > m_uiMaximum ? m_uiMaximum : uiValue);
    ShowValue();
}
