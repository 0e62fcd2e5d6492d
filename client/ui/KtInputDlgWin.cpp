/*
 * Builds a one-line text question from a layout and reports the answer to its listener. Create
 * runs CreateParts and, when a part is missing, takes down whatever was already made. Button
 * commands and the field's reported keys arrive through OnCommand and OnEditKey, and both end in
 * Answer, which raises the event and then posts the message the close mode asks for. The two
 * static helpers take the dialog as a parameter and touch no member, so another dialog on the same
 * layout can build its button and field with them.
 */
#include "client/ui/KtInputDlgWin.h"

#include "client/services/ClientDirectories.h"
#include "client/services/DisplayText.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/ui/KtEditCtrl.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtImageSet.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWindowManager.h"
#include "platform/win32/WinWindow.h"

namespace {

// The prompt is centred across its line in opaque yellow; the labels are centred both ways.
constexpr std::uint32_t kPromptAlign = KtWinText::ALIGN_CENTRE;
constexpr std::uint32_t kLabelAlign = KtWinText::ALIGN_CENTRE | KtWinText::ALIGN_MIDDLE;
const NiColorRGBA kPromptColour(1.0f, 1.0f, 0.0f, 1.0f);

// The field's edit style: a plain single line.
constexpr std::int32_t kPlainStyle = static_cast<std::int32_t>(WS_CHILD | WS_VISIBLE);

} // namespace

KtInputDlgWin::KtInputDlgWin() : m_iCloseMode(kCloseHide) {}

KtInputDlgWin::~KtInputDlgWin() = default;

KtInputDlgWin* KtInputDlgWin::CreateInputDlg() {
    return KtCreateWin<KtInputDlgWin>([](KtInputDlgWin& kWin) { return kWin.Create(); });
}

bool KtInputDlgWin::Create() {
    if (!CreateParts()) {
        // The parts made so far are registered windows of their own.
        m_spInput = nullptr;
        // Both references are dropped before the children are destroyed, so after a failed Create
        // the getters return null and SetPrompt does nothing.
        m_spPrompt = nullptr;
        DestroyChildWindows();
        return false;
    }
    return true;
}

bool KtInputDlgWin::CreateParts() {
    NiNodePtr spLayout;
    if (!KtLayout::LoadNif(JoinPath(GetMenuDir(), kLayoutFile), spLayout,
                           KtWindowManager::GetInstance().GetTexturePalette())) {
        return false;
    }

    std::int32_t iX = 0;
    std::int32_t iY = 0;
    NiRefPtr<KtImageSet> spPanel =
        KtImageSet::CreateFromLayout(spLayout, "Panel01", iX, iY, nullptr);
    // The frame has to exist before the other parts, because each of them is created with this
    // dialog as its parent. The position found for the panel is not used: the frame starts at 0, 0
    // and the caller places it.
    if (spPanel == nullptr || !KtWinFrame::Create(0, 0, spPanel, nullptr, nullptr, "InputBox", 0)) {
        return false;
    }

    // The backdrop is the one part the dialog does without.
    NiRefPtr<KtImageSet> spTheme =
        KtImageSet::CreateFromLayout(spLayout, "Theme", iX, iY, GetSlotTexture(kThemeTextureSlot));
    if (spTheme != nullptr) {
        if (KtWinImage* pkTheme = KtWinImage::CreateImageWin(iX, iY, spTheme, this, nullptr, 0)) {
            pkTheme->SetEnable(false);
        }
    }

    std::int32_t iW = 0;
    std::int32_t iH = 0;
    // The position variables are shared by all lookups here, so they must be read before the next
    // lookup overwrites them.
    if (!KtLayout::GetNodeRect(spLayout, "TextBox", iX, iY, iW, iH)) {
        return false;
    }
    m_spPrompt = KtWinText::CreateText(
        iX, iY, static_cast<std::uint32_t>(iW), static_cast<std::uint32_t>(iH),
        KtFont::FromSlotFont(GetFontSlot(kFontSlot)), this, nullptr, 0);
    if (m_spPrompt == nullptr) {
        return false;
    }
    m_spPrompt->SetAlign(kPromptAlign);
    m_spPrompt->SetColorF(kPromptColour);
    m_spPrompt->SetEnable(false);

    if (!AddLabelledButton(this, spLayout, "BtnNor02", "BtnClick02", "BtnOver02", nullptr, kConfirm,
                           kConfirmText) ||
        !AddLabelledButton(this, spLayout, "BtnNor03", "BtnClick03", "BtnOver03", nullptr, kCancel,
                           kCancelText)) {
        return false;
    }

    m_spInput = AddNameInput(this, spLayout);
    if (m_spInput == nullptr) {
        return false;
    }
    KtEditCtrl* pkEdit = m_spInput->GetEditCtrl();
    if (pkEdit == nullptr) {
        return false;
    }
    // AddNameInput leaves the field with its general settings; these two calls change them for
    // this dialog. The flags are a sum of the key values OnEditKey handles: 1 for Enter plus 4 for
    // Escape gives 5.
    pkEdit->SetKeyFlags(kKeyFlags);
    pkEdit->SetClearAfterCommit(false);
    return true;
}

bool KtInputDlgWin::AddLabelledButton(KtWin* pkDialog, NiNode* pkLayout, const char* pcNormal,
                                      const char* pcClick, const char* pcOver, NiTexture* pkTexture,
                                      std::uint32_t uiCommandId, std::uint32_t uiTextId) {
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    NiRefPtr<KtImageSet> spSet =
        KtImageSet::CreateFromLayout(pkLayout, pcNormal, iX, iY, pkTexture);
    // The frames are added in the order normal, click, over, which makes the normal picture frame
    // 0; its full size is read below for the label.
    if (spSet == nullptr || !spSet->AddFrameFromLayout(pkLayout, pcClick) ||
        !spSet->AddFrameFromLayout(pkLayout, pcOver)) {
        return false;
    }
    const KtImageFrameInfo* pkNormal = spSet->GetFrameInfo(0);
    KtWinBut* pkButton = KtWinBut::CreateButton(iX, iY, spSet, pkDialog, uiCommandId, nullptr, 0);
    if (pkButton == nullptr || pkNormal == nullptr) {
        return false;
    }
    // The label belongs to the dialog and not to the button, so it takes dialog coordinates. For a
    // button at 40, 100 with a normal frame of 80 by 24, the label lies at 40, 101 and is 80 by
    // 24.
    KtWinText* pkLabel =
        KtWinText::CreateText(iX, iY + 1, pkNormal->m_uiFullWidth, pkNormal->m_uiFullHeight,
                              KtFont::FromSlotFont(GetFontSlot(kFontSlot)), pkDialog, nullptr, 0);
    if (pkLabel == nullptr) {
        return false;
    }
    pkLabel->SetAlign(kLabelAlign);
    pkLabel->SetText(GetTextData(uiTextId));
    pkLabel->SetEnable(false);
    return true;
}

KtWinInput* KtInputDlgWin::AddNameInput(KtWin* pkDialog, NiNode* pkLayout) {
    KtLayout kLayout;
    kLayout.SetParent(pkDialog);
    kLayout.SetScene(pkLayout);
    // The cast gives null both when the placer made nothing and when it returned another kind of
    // window, so the caller needs one check only.
    KtWinInput* pkInput = dynamic_cast<KtWinInput*>(
        kLayout.AddInputOnImage("InputBox", kMaxLength, kPlainStyle, false, 1));
    if (pkInput != nullptr) {
        pkInput->SetText("");
    }
    return pkInput;
}

void KtInputDlgWin::OnShow() {
    KtWinFrame::OnShow();
    // Emptying the field at each show matters in the hide mode, where the same dialog comes back
    // and would otherwise still hold the last answer.
    if (m_spInput != nullptr) {
        m_spInput->ClearText();
        m_spInput->SetFocus();
    }
}

// These are key values, not command ids: 1 confirms here, while command 1 in OnCommand cancels.
void KtInputDlgWin::OnEditKey(KtWinMsgParam uiKey, KtWinMsgParam /*uiSource*/) {
    switch (uiKey) {
    case 1:
        Confirm();
        break;
    case 4:
        Cancel();
        break;
    default:
        break;
    }
}

void KtInputDlgWin::OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam /*uiParam*/) {
    switch (uiCommandId) {
    case kConfirm:
        Confirm();
        break;
    case kCancel:
        Cancel();
        break;
    default:
        break;
    }
}

void KtInputDlgWin::SetPrompt(const char* pcText) {
    if (m_spPrompt != nullptr) {
        m_spPrompt->SetText(pcText);
    }
}

void KtInputDlgWin::Confirm() {
    Answer(kConfirm);
}

void KtInputDlgWin::Cancel() {
    Answer(kCancel);
}

void KtInputDlgWin::Answer(std::uint32_t uiAnswer) {
    const char* pcText = m_spInput != nullptr ? m_spInput->GetText() : nullptr;
    // The text pointer is borrowed from the input box and the record lives on the stack, so a
    // listener that needs the text after the event has to copy it. Without an input box the text
    // is an empty string, never null.
    KtInputDlgAnswer kAnswer = {uiAnswer, pcText != nullptr ? pcText : ""};
    RaiseEvent(kAnswerEvent, &kAnswer, KtEventNode::kDown);
    // The mode is read after the event, so a listener can still change it while handling the
    // answer, for example to keep the dialog open after a name it rejects.
    if (m_iCloseMode == kCloseHide) {
        KtWin::PostWinMsg(this, MSG_HIDE, 0, 0);
    } else if (m_iCloseMode == kCloseDestroy) {
        KtWin::PostWinMsg(this, MSG_DESTROY, 0, 0);
    }
}
