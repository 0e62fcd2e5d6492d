/*
 * Builds the dialog from one layout, then serves two tasks with the same input box: confirming a
 * deletion and sending a new name. SetMode picks the prompt and which of the two OK buttons is up,
 * and records the choice in m_uiMode. A button press arrives in OnCommand, whose handler reads the
 * typed text, compares it with the selected character in PlayerData and calls the owner to send
 * the request. OnShow empties the prompt, so SetMode has to run after the show hook for its text
 * to be seen. CloseButtons resets m_uiMode, so handlers that depend on the mode read it first.
 */
#include "client/shell/login/CharNameInputWin.h"

#include <cstring>

#include "client/characters/CharListEntry.h"
#include "client/characters/PlayerData.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DisplayText.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/shell/login/CharNameRules.h"
#include "client/shell/login/CharSelectFrameWork.h"
#include "client/shell/login/CharSelectMenuWin.h"
#include "client/shell/login/LoginTextIds.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtImageSet.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWindowManager.h"
#include "platform/win32/WinWindow.h"

namespace {

// The font slot of every text, the margin of the text lines, the input box's offset inside
// its node, its key flags (Enter and Tab reported) and the box kind of the answers (one
// button).
constexpr int kFontSlot = 0;
constexpr std::int32_t kLineMargin = 8;
constexpr std::int32_t kInputOffsetX = 2;
constexpr std::int32_t kInputOffsetY = 4;
constexpr std::uint32_t kInputKeyFlags = 3;
constexpr std::int32_t kOneButtonBox = 1;

// Where the dialog sits on the screen, as fractions of its size.
constexpr float kPlaceRatioX = 0.55f;
constexpr float kPlaceRatioY = 0.6f;

// A name as the lists keep it, and the slot of no character.
constexpr std::size_t kNameSize = 16;
constexpr std::uint8_t kNoSlot = 255;
constexpr std::int32_t kListSize = 5;

// The window message that hides a window.
constexpr std::uint32_t kHideMessage = 1;

// MakeButton
//   A push button (command) on the three frames with texture, at its node's position less the
//   origin, labelled with display text uiText (font slot 0, centred, disabled); null when a
//   frame or the button fails.
KtWinBut* MakeButton(KtWin* pkParent, NiNode* pkLayout, const char* pcNormal, const char* pcClick,
                     const char* pcOver, NiTexture* pkTexture, std::int32_t iOriginX,
                     std::int32_t iOriginY, std::uint32_t uiCommand, std::uint32_t uiText) {
    // Only the normal frame's node gives the button its place; the click and over frames just join
    // the same image set. With the panel at x 100 and the node at x 120, the button lands at x 20
    // inside the dialog.
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    NiRefPtr<KtImageSet> spSet =
        KtImageSet::CreateFromLayout(pkLayout, pcNormal, iX, iY, pkTexture);
    // All three frames are settled before the button is made, so a missing one returns with no
    // window created.
    if (spSet == nullptr || !spSet->AddFrameFromLayout(pkLayout, pcClick) ||
        !spSet->AddFrameFromLayout(pkLayout, pcOver)) {
        return nullptr;
    }
    KtWinBut* pkButton = KtWinBut::CreateButton(iX - iOriginX, iY - iOriginY, spSet, pkParent,
                                                uiCommand, nullptr, 0);
    if (pkButton == nullptr) {
        return nullptr;
    }
    // The label is a child covering the whole button, which is what centres the caption. Failing
    // to make it is tolerated: the button is still returned, without a caption.
    if (KtWinText* pkLabel = KtWinText::CreateText(
            0, 0, pkButton->GetWidth(), pkButton->GetHeight(),
            KtFont::FromSlotFont(GetFontSlot(kFontSlot)), pkButton, nullptr, 0)) {
        pkLabel->SetAlign(KtWinText::ALIGN_CENTRE | KtWinText::ALIGN_MIDDLE);
        pkLabel->SetText(GetTextData(uiText));
        pkLabel->SetEnable(false);
    }
    return pkButton;
}

// NameOf
//   The 16 name bytes of a text: its first 16 characters, zero-padded.
void NameOf(const char* pcText, std::uint8_t (&aucName)[kNameSize]) {
    // OnRenameOk compares all 16 bytes with memcmp, so the tail must be zero: "Anna" becomes four
    // letters and twelve zeros. A name of 16 characters fills the array and leaves no terminator,
    // so the result is not a C string.
    std::memset(aucName, 0, sizeof(aucName));
    // pcText must not be null; OnRenameOk gets here only after CheckNewCharacterName has sorted
    // out null and empty text.
    for (std::size_t i = 0; i < kNameSize && pcText[i] != '\0'; i++) {
        aucName[i] = static_cast<std::uint8_t>(pcText[i]);
    }
}

// FindSlotByTypedName
//   The slot of the first list entry (index 0 to 4) whose name equals the text exactly, the
//   scan ending at the first entry without a name; 255 when none does.
std::uint8_t FindSlotByTypedName(const char* pcTyped) {
    PlayerData& kPlayer = PlayerData::Get();
    for (std::int32_t i = 0; i < kListSize; i++) {
        const CharListEntry* pkEntry = kPlayer.GetCharEntry(i);
        if (pkEntry == nullptr) {
            break;
        }
        char acName[kNameSize + 1];
        pkEntry->GetName(acName);
        // Stopping at an unnamed entry also means that empty typed text matches nothing: the scan
        // ends before an empty name could be compared.
        if (acName[0] == '\0') {
            break;
        }
        // The comparison is by byte and case counts, so "anna" does not find "Anna".
        if (std::strcmp(acName, pcTyped) == 0) {
            return pkEntry->GetSlot();
        }
    }
    return kNoSlot;
}

} // namespace

CharNameInputWin::CharNameInputWin() : m_pkOwner(nullptr), m_uiMode(kModeClosed) {}

CharNameInputWin::~CharNameInputWin() = default;

CharNameInputWin* CharNameInputWin::CreateNameInputWin(CharSelectFrameWork* pkOwner) {
    return KtCreateWin<CharNameInputWin>(
        [&](CharNameInputWin& kWin) { return kWin.Create(pkOwner); });
}

bool CharNameInputWin::Create(CharSelectFrameWork* pkOwner) {
    // Set before the parts are made, because CreateParts passes the owner on to
    // KtWinFrame::Create.
    m_pkOwner = pkOwner;
    if (!CreateParts()) {
        // The parts made so far are registered windows of their own.
        m_spInput = nullptr;
        m_spDeleteOk = nullptr;
        m_spRenameOk = nullptr;
        m_aspLine[0] = nullptr;
        m_aspLine[1] = nullptr;
        // Runs after the member references are dropped, so the dialog no longer holds on to the
        // children being destroyed.
        DestroyChildWindows();
        return false;
    }
    return true;
}

bool CharNameInputWin::CreateParts() {
    NiRefPtr<NiTexture> spTexture = GetSlotTexture(kFrameTextureSlot);
    if (spTexture == nullptr) {
        return false;
    }
    NiNodePtr spLayout;
    if (!KtLayout::LoadNif(JoinPath(GetMenuDir(), kLayoutFile), spLayout,
                           KtWindowManager::GetInstance().GetTexturePalette())) {
        return false;
    }

    // The panel's position in the layout becomes the origin that is subtracted from the other
    // nodes, turning layout coordinates into positions inside the dialog.
    std::int32_t iOriginX = 0;
    std::int32_t iOriginY = 0;
    NiRefPtr<KtImageSet> spPanel =
        KtImageSet::CreateFromLayout(spLayout, "Panel01", iOriginX, iOriginY, spTexture);
    // The frame has to exist before any other part, since the parts below are created with this
    // window as their parent.
    if (spPanel == nullptr ||
        !KtWinFrame::Create(0, 0, spPanel, nullptr, m_pkOwner, "CalculatorWin", 0)) {
        return false;
    }

    std::int32_t iX = 0;
    std::int32_t iY = 0;
    NiRefPtr<KtImageSet> spTheme =
        KtImageSet::CreateFromLayout(spLayout, "Theme", iX, iY, GetSlotTexture(kThemeTextureSlot));
    // The backdrop is optional: without its node or texture slot the dialog is built all the same,
    // unlike the buttons, whose absence fails Create.
    if (spTheme != nullptr) {
        if (KtWinImage* pkTheme = KtWinImage::CreateImageWin(iX - iOriginX, iY - iOriginY, spTheme,
                                                             this, nullptr, 0)) {
            pkTheme->SetEnable(false);
        }
    }

    // The input box over its field's image; a layout without the field has no input box.
    NiRefPtr<KtImageSet> spField =
        KtImageSet::CreateFromLayout(spLayout, "LotInput", iX, iY, spTexture);
    if (spField != nullptr) {
        iX -= iOriginX;
        iY -= iOriginY;
        KtWinImage::CreateImageWin(iX, iY, spField, this, nullptr, 0);
        std::int32_t iNodeX = 0;
        std::int32_t iNodeY = 0;
        std::int32_t iW = 0;
        std::int32_t iH = 0;
        // Only the width and height are used from this call; iX and iY already hold the field's
        // place relative to the panel. A field at (20, 30) puts the input box at (22, 34). When no
        // box is made, m_spInput stays null, which is why its users test it.
        if (KtLayout::GetNodeRect(spLayout, "LotInput", iNodeX, iNodeY, iW, iH)) {
            m_spInput = KtWinInput::CreateInputWin(
                iX + kInputOffsetX, iY + kInputOffsetY, static_cast<std::uint32_t>(iW),
                static_cast<std::uint32_t>(iH), this, WS_CHILD | WS_VISIBLE,
                static_cast<std::uint32_t>(kMaxLength), kInputKeyFlags, false, kFontSlot, true);
        }
    }

    // Both OK buttons use the same "02" nodes and so lie on the same spot. SetMode closes both
    // before it shows one, which keeps them from overlapping.
    m_spRenameOk = MakeButton(this, spLayout, "BtnNor02", "BtnClick02", "BtnOver02", spTexture,
                              iOriginX, iOriginY, kRenameOkCommand, LoginText::kOkCaption);
    m_spDeleteOk = MakeButton(this, spLayout, "BtnNor02", "BtnClick02", "BtnOver02", spTexture,
                              iOriginX, iOriginY, kDeleteOkCommand, LoginText::kDeleteCaption);
    // Cancel is created inside the condition, and only once both OK buttons exist. No member keeps
    // it, because no mode hides or disables it separately.
    if (m_spRenameOk == nullptr || m_spDeleteOk == nullptr ||
        MakeButton(this, spLayout, "BtnNor04", "BtnClick04", "BtnOver04", spTexture, iOriginX,
                   iOriginY, kCancelCommand, kCancelText) == nullptr) {
        return false;
    }

    KtFont* pkFont = KtFont::FromSlotFont(GetFontSlot(kFontSlot));
    // A missing font or a size of 0 or less gives height 0 instead of a negative value that would
    // turn huge when cast to unsigned. With size 12 the two lines start at y 8 and y 21.
    const std::int32_t iFontHeight =
        pkFont != nullptr && pkFont->GetNominalSize() > 0 ? pkFont->GetNominalSize() : 0;
    const std::uint32_t uiWidth = GetWidth();
    // The width is unsigned, so the test stops the subtraction from wrapping on a narrow panel:
    // 300 gives 284, while 16 or less gives 0.
    const std::uint32_t uiLineWidth =
        uiWidth > 2 * static_cast<std::uint32_t>(kLineMargin) ? uiWidth - 2 * kLineMargin : 0;
    for (std::uint32_t ui = 0; ui < 2; ui++) {
        m_aspLine[ui] = KtWinText::CreateText(
            kLineMargin, kLineMargin + static_cast<std::int32_t>(ui) * (iFontHeight + 1),
            uiLineWidth, static_cast<std::uint32_t>(iFontHeight), pkFont, this, nullptr, 0);
        if (m_aspLine[ui] != nullptr) {
            m_aspLine[ui]->SetEnable(false);
        }
    }
    // Only the first line gets alignment and a prompt; the second is created without text.
    if (m_aspLine[0] != nullptr) {
        m_aspLine[0]->SetAlign(KtWinText::ALIGN_CENTRE | KtWinText::ALIGN_MIDDLE);
        m_aspLine[0]->SetText(GetTextData(kRenamePromptText));
    }

    const KtScreenSize& kScreen = KtGetScreenSize();
    // Replaces the (0, 0) that the frame was created at.
    PlaceByRatio(kScreen.m_uiWidth, kScreen.m_uiHeight, kPlaceRatioX, kPlaceRatioY);
    return true;
}

KtWinText* CharNameInputWin::GetLine(std::uint32_t uiIndex) const {
    return uiIndex < 2 ? static_cast<KtWinText*>(m_aspLine[uiIndex]) : nullptr;
}

void CharNameInputWin::OnShow() {
    if (m_aspLine[0] != nullptr) {
        m_aspLine[0]->SetText("");
    }
    KtWinFrame::OnShow();
}

void CharNameInputWin::OnHide() {
    if (m_spInput != nullptr) {
        m_spInput->KillFocus(true);
    }
    KtWin::OnHide();
}

void CharNameInputWin::OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam /*uiParam*/) {
    switch (uiCommandId) {
    case kRenameOkCommand:
        OnRenameOk();
        break;
    case kCancelCommand:
        OnCancel();
        break;
    case kDeleteOkCommand:
        OnDeleteOk();
        break;
    default:
        break;
    }
}

void CharNameInputWin::CloseButtons() {
    for (KtWinBut* pkButton :
         {static_cast<KtWinBut*>(m_spDeleteOk), static_cast<KtWinBut*>(m_spRenameOk)}) {
        if (pkButton != nullptr) {
            pkButton->SetShow(false);
            pkButton->SetEnable(false);
        }
    }
    // Callers that still need the old mode must use it before this call.
    m_uiMode = kModeClosed;
}

void CharNameInputWin::SetMode(std::uint32_t uiMode, bool /*bShow*/) {
    // Closing first means a switch from delete to rename cannot leave the delete button up, and an
    // unknown mode simply ends closed.
    CloseButtons();
    KtWinBut* pkShown = nullptr;
    if (uiMode == kModeDelete) {
        if (m_aspLine[0] != nullptr) {
            m_aspLine[0]->SetText(GetTextData2(kDeletePromptText2));
        }
        pkShown = m_spDeleteOk;
    } else if (uiMode == kModeRename || uiMode == kModeForcedRename) {
        if (m_aspLine[0] != nullptr) {
            m_aspLine[0]->SetText(GetTextData(kRenamePromptText));
        }
        pkShown = m_spRenameOk;
    } else {
        return;
    }
    if (pkShown != nullptr) {
        pkShown->SetShow(true);
        pkShown->SetEnable(true);
    }
    // Stored last, because CloseButtons above has just set the mode to 0.
    m_uiMode = uiMode;
}

void CharNameInputWin::PutName(const char* pcText) {
    if (m_spInput != nullptr) {
        m_spInput->SetTextCaretEnd(pcText != nullptr ? pcText : "");
        m_spInput->SetFocus();
    }
}

void CharNameInputWin::OnDeleteOk() {
    if (m_spInput == nullptr || m_pkOwner == nullptr) {
        return;
    }
    const char* pcTyped = m_spInput->GetText();
    const std::uint8_t ucTyped = FindSlotByTypedName(pcTyped != nullptr ? pcTyped : "");
    const CharListEntry* pkSelected = PlayerData::Get().GetSelectedChar();
    // No match never deletes, whatever slot number a selected entry carries.
    if (ucTyped == kNoSlot || pkSelected == nullptr || pkSelected->GetSlot() != ucTyped) {
        KtMsgBoxWin::ShowModal(kOneButtonBox, GetTextData2(kWrongNameText2));
        m_spInput->SetTextCaretEnd("");
        m_spInput->SetFocus();
        return;
    }
    // SendDelete takes no argument, so the slot is handed to the owner beforehand.
    m_pkOwner->SetPendingDeleteSlot(ucTyped);
    m_pkOwner->SendDelete();
}

void CharNameInputWin::OnRenameOk() {
    if (m_spInput == nullptr) {
        return;
    }
    const char* pcTyped = m_spInput->GetText();
    // Each rejected name returns with the dialog still open and its mode unchanged, so the text
    // can be corrected; empty text does so without a message box.
    switch (CheckNewCharacterName(pcTyped)) {
    case CharNameCheck::Empty:
        return;
    case CharNameCheck::TooShort:
        KtMsgBoxWin::ShowModal(kOneButtonBox, GetTextData(LoginText::kNameTooShort));
        return;
    case CharNameCheck::Refused:
        KtMsgBoxWin::ShowModal(kOneButtonBox, GetTextData(LoginText::kNameRefused));
        return;
    case CharNameCheck::Accepted:
        break;
    }
    std::uint8_t aucName[kNameSize];
    NameOf(pcTyped, aucName);
    const CharListEntry* pkSelected = PlayerData::Get().GetSelectedChar();
    if (pkSelected == nullptr) {
        return;
    }
    KtWindowManager& kManager = KtWindowManager::GetInstance();
    // Both sides are raw 16-byte names, so this relies on the zero padding from NameOf. An
    // unchanged name is not sent to the owner.
    if (std::memcmp(aucName, pkSelected->GetNameBytes(), kNameSize) == 0) {
        KtMsgBoxWin::ShowModal(kOneButtonBox, GetTextData2(kSameNameText2));
        kManager.HideWindow(this);
        return;
    }
    if (m_pkOwner != nullptr) {
        // The mode alone separates the two requests, which carry the same slot and name bytes. In
        // any other mode nothing is sent, yet the dialog still closes below.
        if (m_uiMode == kModeRename) {
            m_pkOwner->SendRename(pkSelected->GetSlot(), aucName);
        } else if (m_uiMode == kModeForcedRename) {
            m_pkOwner->SendForcedRename(pkSelected->GetSlot(), aucName);
        }
    }
    // Must follow the sends above, which choose by m_uiMode. The dialog closes right away without
    // looking at a result.
    CloseButtons();
    kManager.HideWindow(this);
}

void CharNameInputWin::OnCancel() {
    PostWinMsg(this, kHideMessage, 0, 0);
    // Looked up by class, so that an owner already gone is never touched.
    const bool bOwnerRegistered =
        m_pkOwner != nullptr && KtFrameWorkManager::GetInstance().FindFrameWork(
                                    CharSelectFrameWork::GetStaticTypeRecord()) == m_pkOwner;
    // With the owner gone, the dialog only closes itself; the pending slot and the menu are
    // reached through the owner and stay untouched.
    if (!bOwnerRegistered) {
        CloseButtons();
        KtWindowManager::GetInstance().HideWindow(this);
        return;
    }
    CharSelectMenuWin* pkMenu = m_pkOwner->GetMenuWin();
    // Only a cancelled deletion withdraws the pending slot, with -1, and enables the menu's
    // buttons again. The test needs the button still shown and the mode still set, so it comes
    // before CloseButtons.
    if (m_spDeleteOk != nullptr && m_spDeleteOk->IsShow() && m_uiMode == kModeDelete) {
        m_pkOwner->SetPendingDeleteSlot(-1);
        if (pkMenu != nullptr) {
            pkMenu->SetEnableButtons(true);
        }
    }
    // Applies to every mode, so cancelling a rename also lets a deletion be started again.
    if (pkMenu != nullptr) {
        pkMenu->EnableStartDelete(true);
    }
    CloseButtons();
}
