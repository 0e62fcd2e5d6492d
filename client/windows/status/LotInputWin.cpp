/*
 * Builds and runs two small input dialogs that share one menu layout: one asks for a number within
 * a maximum, the other for a text. CreateDialog builds either one through BuildDialog and cleans
 * up after a failure. In the number dialog, Open must set the target, command and maximum before
 * an answer means anything; OK or the edit key then leads to Confirm, which posts the number to
 * the target or reports a refusal. The text dialog accepts whatever the box holds and posts its
 * command without a check.
 */
#include "client/windows/status/LotInputWin.h"

#include <cstdio>
#include <limits>

#include "client/services/CheckedFormat.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DisplayText.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtImageSet.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtUiHooks.h"
#include "client/ui/KtUiInput.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWindowManager.h"
#include "platform/win32/WinEdit.h"
#include "platform/win32/WinWindow.h"

namespace {

// The box sits 2 pixels right of and 4 below its node, the node's size; it reports no edit key
// of its own choosing, keeps its text at a commit and takes the focus when clicked.
constexpr std::int32_t kInputOffsetX = 2;
constexpr std::int32_t kInputOffsetY = 4;
// ES_NUMBER stops letters only as they are typed; pasted text can still hold them, which is why
// ReadNumber stops at the first character that is not a digit.
constexpr DWORD kDigitsStyle = WS_CHILD | WS_VISIBLE | ES_NUMBER;
constexpr DWORD kTextStyle = WS_CHILD | WS_VISIBLE;
constexpr std::uint32_t kInputKeyFlags = 0;
constexpr int kFontSlot = 0;

// The prompt lines: 8 pixels in, one font height and a pixel apart; line 0 centred.
constexpr std::int32_t kLineInset = 8;
constexpr std::uint32_t kPromptAlign = 5;
constexpr std::uint32_t kLabelAlign = KtWinText::ALIGN_CENTRE | KtWinText::ALIGN_MIDDLE;

// References to the dialog's own pointers, so BuildDialog can fill the members of two separate
// classes. What it stored before a failure stays in them until CreateDialog clears it.
struct Parts {
    NiRefPtr<KtWinInput>& rspInput;
    NiRefPtr<KtWinText> (&raspPrompt)[2];
};

// AddButton
//   A push button of the command at the normal node (less the frame origin) with its click and
//   over looks, and the label over it; nothing when the normal node is missing.
void AddButton(KtWin* pkDialog, NiNode* pkLayout, const char* pcNormal, const char* pcClick,
               const char* pcOver, NiTexture* pkTexture, std::int32_t iFrameX, std::int32_t iFrameY,
               std::uint32_t uiCommand, const char* pcLabel) {
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    NiRefPtr<KtImageSet> spSet =
        KtImageSet::CreateFromLayout(pkLayout, pcNormal, iX, iY, pkTexture);
    if (spSet == nullptr) {
        return;
    }
    spSet->AddFrameFromLayout(pkLayout, pcClick);
    spSet->AddFrameFromLayout(pkLayout, pcOver);
    // Layout nodes and the frame share one coordinate space, while a child is placed relative to
    // its dialog. A node at x 130 in a frame at x 100 gives a button at x 30.
    KtWinBut* pkButton =
        KtWinBut::CreateButton(iX - iFrameX, iY - iFrameY, spSet, pkDialog, uiCommand, nullptr, 0);
    if (pkButton == nullptr) {
        return;
    }
    KtWinText* pkLabel =
        KtWinText::CreateText(0, 0, pkButton->GetWidth(), pkButton->GetHeight(),
                              KtFont::FromSlotFont(GetFontSlot(kFontSlot)), pkButton, nullptr, 0);
    if (pkLabel != nullptr) {
        pkLabel->SetAlign(kLabelAlign);
        pkLabel->SetText(pcLabel);
        pkLabel->SetEnable(false);
    }
}

// BuildDialog
//   The steps both dialogs share, with the box of the style and length; false when a
//   required part fails (the children made so far are the caller's to destroy).
bool BuildDialog(KtWinFrame& kDialog, KtWin* pkParent, DWORD dwStyle, std::uint32_t uiMaxLength,
                 const Parts& kParts) {
    NiTexture* pkTexture = GetSlotTexture(LotInputWin::kTextureSlot);
    NiNodePtr spLayout;
    if (pkTexture == nullptr ||
        !KtLayout::LoadNif(JoinPath(GetMenuDir(), LotInputWin::kLayoutFile), spLayout,
                           KtWindowManager::GetInstance().GetTexturePalette())) {
        return false;
    }
    std::int32_t iFrameX = 0;
    std::int32_t iFrameY = 0;
    NiRefPtr<KtImageSet> spFrame =
        KtImageSet::CreateFromLayout(spLayout, "Panel01", iFrameX, iFrameY, pkTexture);
    // The qualified call runs KtWinFrame's own Create even if a derived class overrides it. It
    // comes before the other windows because they are made as children of this dialog.
    if (spFrame == nullptr || !kDialog.KtWinFrame::Create(0, 0, spFrame, pkParent, &kDialog,
                                                          LotInputWin::kWindowName, 0)) {
        return false;
    }

    std::int32_t iX = 0;
    std::int32_t iY = 0;
    NiRefPtr<KtImageSet> spTheme = KtImageSet::CreateFromLayout(
        spLayout, "Theme", iX, iY, GetSlotTexture(LotInputWin::kThemeSlot));
    // The theme picture is optional: without it the dialog is still built, unlike the field image
    // and the box below.
    if (spTheme != nullptr) {
        KtWinImage::CreateImageWin(iX - iFrameX, iY - iFrameY, spTheme, &kDialog, nullptr, 0);
    }

    // The box's place is read before the field's image is cut from the node.
    std::int32_t iW = 0;
    std::int32_t iH = 0;
    if (!KtLayout::GetNodeRect(spLayout, "LotInput", iX, iY, iW, iH)) {
        return false;
    }
    std::int32_t iFieldX = 0;
    std::int32_t iFieldY = 0;
    NiRefPtr<KtImageSet> spField =
        KtImageSet::CreateFromLayout(spLayout, "LotInput", iFieldX, iFieldY, pkTexture);
    if (spField == nullptr ||
        KtWinImage::CreateImageWin(iFieldX - iFrameX, iFieldY - iFrameY, spField, &kDialog, nullptr,
                                   0) == nullptr) {
        return false;
    }
    // With the frame at (100, 50) and the node at (120, 80), the box lands at (22, 34). A negative
    // node size becomes 0, since the cast to unsigned would turn it into a huge one.
    kParts.rspInput = KtWinInput::CreateInputWin(
        iX - iFrameX + kInputOffsetX, iY - iFrameY + kInputOffsetY,
        iW > 0 ? static_cast<std::uint32_t>(iW) : 0, iH > 0 ? static_cast<std::uint32_t>(iH) : 0,
        &kDialog, dwStyle, uiMaxLength, kInputKeyFlags, false, kFontSlot, true);
    if (kParts.rspInput == nullptr) {
        return false;
    }

    // AddButton reports nothing back, so a layout without one of the button nodes gives a dialog
    // without that button and not a failure.
    AddButton(&kDialog, spLayout, "BtnNor02", "BtnClick02", "BtnOver02", pkTexture, iFrameX,
              iFrameY, LotInputWin::kOkCommand, GetTextData(LotInputWin::kOkText));
    AddButton(&kDialog, spLayout, "BtnNor04", "BtnClick04", "BtnOver04", pkTexture, iFrameX,
              iFrameY, LotInputWin::kCancelCommand, GetTextData(LotInputWin::kCancelText));

    KtFont* pkFont = KtFont::FromSlotFont(GetFontSlot(kFontSlot));
    const std::int32_t iFontHeight = pkFont != nullptr ? pkFont->GetLineHeight() : 0;
    // The width is unsigned, so it is compared before the insets are taken off: 200 gives 184,
    // while 16 or less gives 0 instead of wrapping round.
    const std::uint32_t uiWidth = kDialog.GetWidth() > static_cast<std::uint32_t>(2 * kLineInset)
                                      ? kDialog.GetWidth() - 2 * kLineInset
                                      : 0;
    for (std::int32_t i = 0; i < 2; i++) {
        // With a font height of 12 the lines start at y 8 and 21. Without a font the height counts
        // as 0 and they start at 8 and 9.
        kParts.raspPrompt[i] =
            KtWinText::CreateText(kLineInset, kLineInset + i * (iFontHeight + 1), uiWidth,
                                  static_cast<std::uint32_t>(iFontHeight > 0 ? iFontHeight : 0),
                                  pkFont, &kDialog, nullptr, 0);
        if (kParts.raspPrompt[i] == nullptr) {
            return false;
        }
        kParts.raspPrompt[i]->SetText("");
        kParts.raspPrompt[i]->SetEnable(false);
    }
    kParts.raspPrompt[0]->SetAlign(kPromptAlign);
    kParts.raspPrompt[0]->SetText(GetTextData(LotInputWin::kPromptText));

    // This is only the starting place of the number dialog, as Open moves it to the pointer each
    // time.
    const KtScreenSize& kScreen = KtGetScreenSize();
    kDialog.PlaceByRatio(kScreen.m_uiWidth, kScreen.m_uiHeight, 0.5f, 0.5f);
    return true;
}

// ReadNumber
//   The number the text starts with, in 64 bits; 0 for a null or empty text. Digits past the
//   u32 range stop the reading at a value above it.
std::uint64_t ReadNumber(const char* pcText) {
    // The sum is made in 64 bits, giving 4294967296; in 32 bits the + 1 would wrap to 0 and each
    // number would count as too large.
    constexpr std::uint64_t kBeyond = std::uint64_t{std::numeric_limits<std::uint32_t>::max()} + 1;
    std::uint64_t uiValue = 0;
    for (const char* pc = pcText; pc != nullptr && *pc >= '0' && *pc <= '9'; pc++) {
        uiValue = uiValue * 10 + static_cast<std::uint64_t>(*pc - '0');
        // Tested after each digit, so the value is below 2^32 before the next multiplication and
        // cannot overflow 64 bits. "12a5" gives 12, and a text that starts with a blank gives 0.
        if (uiValue >= kBeyond) {
            return kBeyond;
        }
    }
    return uiValue;
}

// CreateDialog
//   BuildDialog on the dialog's own parts; when it fails the parts are dropped and the
//   children made so far (registered windows of their own) destroyed.
template <class Dialog>
bool CreateDialog(Dialog& kDialog, KtWin* pkParent, DWORD dwStyle, std::uint32_t uiMaxLength,
                  NiRefPtr<KtWinInput>& rspInput, NiRefPtr<KtWinText> (&raspPrompt)[2]) {
    if (BuildDialog(kDialog, pkParent, dwStyle, uiMaxLength, {rspInput, raspPrompt})) {
        return true;
    }
    // The dialog's references go first, so its members do not keep pointing to windows that the
    // next call destroys.
    rspInput = nullptr;
    raspPrompt[0] = nullptr;
    raspPrompt[1] = nullptr;
    kDialog.DestroyChildWindows();
    return false;
}

} // namespace

LotInputWin::LotInputWin() : m_uiValue(0), m_uiCommand(0), m_uiMaximum(0), m_uiModeFlag(0) {}

LotInputWin::~LotInputWin() = default;

LotInputWin* CreateLotInputWin(KtWin* pkParent) {
    return KtCreateWin<LotInputWin>([&](LotInputWin& kWin) { return kWin.Create(pkParent); });
}

bool LotInputWin::Create(KtWin* pkParent) {
    return CreateDialog(*this, pkParent, kDigitsStyle, kMaxDigits, m_spInput, m_aspPrompt);
}

void LotInputWin::OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam /*uiParam*/) {
    switch (uiCommandId) {
    case kOkCommand:
        Confirm();
        break;
    case kCancelCommand:
        // The target also hears of a cancel, as its command with value 0. Confirm refuses 0, so a
        // target can tell a cancel from an entered number by the value alone.
        m_uiValue = 0;
        KtWin::PostWinMsg(this, MSG_HIDE, 0, 0);
        if (m_spTarget != nullptr) {
            KtWin::PostCommand(m_spTarget, m_uiCommand, 0);
        }
        break;
    default:
        break;
    }
}

void LotInputWin::OnEditKey(KtWinMsgParam /*uiKey*/, KtWinMsgParam /*uiSource*/) {
    Confirm();
    // The box gets the focus back whatever Confirm decided, so after a refusal the user can go on
    // typing. Giving up the focus is left to OnHide.
    if (m_spInput != nullptr) {
        m_spInput->SetFocus();
    }
}

void LotInputWin::OnHide() {
    if (m_spInput != nullptr) {
        m_spInput->KillFocus(true);
    }
    KtWinFrame::OnHide();
}

void LotInputWin::Open(KtWin* pkTarget, std::uint32_t uiCommand, std::uint32_t uiMaximum,
                       const char* pcPrompt) {
    // A null prompt leaves the text of the previous opening in place, so callers that need a
    // different one must pass it.
    if (pcPrompt != nullptr && m_aspPrompt[0] != nullptr) {
        m_aspPrompt[0]->SetText(pcPrompt);
    }
    // The maximum is the suggested answer. It is written before SelectAll so that the selection
    // covers it and the first digit typed replaces it.
    SetValue(uiMaximum);
    if (m_spInput != nullptr) {
        m_spInput->SetFocus();
        m_spInput->SelectAll();
    }
    // Each opening replaces the previous target, command and maximum, so an earlier caller that
    // was not answered yet gets no answer.
    m_spTarget = pkTarget;
    m_uiCommand = uiCommand;
    m_uiMaximum = uiMaximum;
    KtWindowManager::GetInstance().ShowWindow(this);
    // Centres the dialog on the pointer. The halves are made signed before the subtraction: a
    // width of 200 with the pointer at x 50 gives -50.
    SetPosition(g_kMousePos.x - static_cast<std::int32_t>(GetWidth() / 2),
                g_kMousePos.y - static_cast<std::int32_t>(GetHeight() / 2));
}

void LotInputWin::Confirm() {
    const std::uint64_t uiTyped = ReadNumber(m_spInput != nullptr ? m_spInput->GetText() : nullptr);
    // The value is stored even when the number is refused below, and one above the 32-bit range is
    // stored as 4294967295.
    m_uiValue = uiTyped <= std::numeric_limits<std::uint32_t>::max()
                    ? static_cast<std::uint32_t>(uiTyped)
                    : std::numeric_limits<std::uint32_t>::max();
    // Without a target the dialog neither hides nor reports a refusal; only the stored value
    // changes.
    if (m_spTarget == nullptr) {
        return;
    }
    // Compares the 64-bit number, not the cut one: with a maximum of 4294967295, a typed
    // 4294967296 would pass after the cut. With a maximum of 20, 1 to 20 pass, while 0, an empty
    // box and 21 are refused. A maximum of 0 lets nothing pass.
    if (uiTyped > 0 && uiTyped <= m_uiMaximum) {
        KtWin::PostWinMsg(this, MSG_HIDE, 0, 0);
        KtWin::PostCommand(m_spTarget, m_uiCommand, m_uiValue);
        return;
    }
    // A refusal posts no hide and no command: the dialog stays open for another try and the
    // message names the maximum.
    char acText[256];
    FormatDisplayText(acText, sizeof(acText), GetTextData(kRefusalText), m_uiMaximum);
    GetGameHooks().AddSystemMessage(acText);
}

void LotInputWin::SetValue(std::uint32_t uiValue) {
    m_uiValue = uiValue;
    if (m_spInput != nullptr) {
        // The longest value, 4294967295, needs 10 digits and the terminator, so 16 bytes are
        // enough.
        char acText[16];
        std::snprintf(acText, sizeof(acText), "%u", uiValue);
        m_spInput->SetText(acText);
    }
}

KtWinText* LotInputWin::GetPromptLine(std::uint32_t uiLine) const {
    return uiLine < 2 ? static_cast<KtWinText*>(m_aspPrompt[uiLine]) : nullptr;
}

StackInputWin::StackInputWin() : m_uiCommand(0) {}

StackInputWin::~StackInputWin() = default;

StackInputWin* CreateStackInputWin(KtWin* pkParent) {
    return KtCreateWin<StackInputWin>([&](StackInputWin& kWin) { return kWin.Create(pkParent); });
}

bool StackInputWin::Create(KtWin* pkParent) {
    // The style lacks ES_NUMBER, so letters can be typed as well as digits.
    return CreateDialog(*this, pkParent, kTextStyle, kMaxCharacters, m_spInput, m_aspPrompt);
}

void StackInputWin::OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam /*uiParam*/) {
    if (uiCommandId == LotInputWin::kOkCommand) {
        Answer();
    } else if (uiCommandId == LotInputWin::kCancelCommand) {
        // A cancel here only hides the dialog; unlike in the number dialog, the target is told
        // nothing.
        KtWin::PostWinMsg(this, MSG_HIDE, 0, 0);
    }
}

void StackInputWin::OnEditKey(KtWinMsgParam /*uiKey*/, KtWinMsgParam /*uiSource*/) {
    Answer();
}

void StackInputWin::Answer() {
    // Hides without looking at the text, so an empty box is accepted too. The command carries 0
    // and not the text, which stays in the box.
    KtWin::PostWinMsg(this, MSG_HIDE, 0, 0);
    if (m_spTarget != nullptr) {
        KtWin::PostCommand(m_spTarget, m_uiCommand, 0);
    }
}
