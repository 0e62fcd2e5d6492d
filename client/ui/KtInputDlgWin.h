#pragma once

// The name-input dialog: the generic one-line text question. A prompt, an input box for at
// most 16 characters and a confirm and a cancel button, laid out from
// "Game\AddFriendList.nif". The answer goes back as event 27, raised downwards on the dialog's
// event interface with a KtInputDlgAnswer (0 confirm, 1 cancel, and the typed text); then the
// dialog hides itself (close mode 1, the default), destroys itself (close mode 2) or stays
// open (any other mode). Enter confirms, Escape cancels; Tab reports nothing.
//
//     KtInputDlgWin* pkDialog = KtInputDlgWin::CreateInputDlg();
//     if (pkDialog) {
//         pkDialog->SetPrompt(GetTextData(362567049));
//         pkDialog->SetListener(this);
//         pkDialog->PlaceByRatio(kScreen.m_uiWidth, kScreen.m_uiHeight, 0.5f, 0.5f);
//         KtWindowManager::GetInstance().ShowWindow(pkDialog);
//     }

#include <cstdint>

#include "client/ui/KtWinFrame.h"
#include "client/ui/KtWinInput.h"
#include "client/ui/KtWinText.h"
#include "client/ui/MessageWin.h"
#include "engine/core/object/NiRefPtr.h"

class NiNode;
class NiTexture;

// The datum of event 27: the answer (0 confirm, 1 cancel) and the input box's text at the
// answer (valid while the event is raised).
struct KtInputDlgAnswer {
    std::uint32_t m_uiAnswer;
    const char* m_pcText;
};

class KtInputDlgWin : public KtWinFrame {
    NiDeclareTypeRecord(KtInputDlgWin, KtWinFrame);

public:
    using KtWinFrame::Create;

    // The event every answer raises.
    static constexpr std::uint32_t kAnswerEvent = 27;

    // The answers.
    static constexpr std::uint32_t kConfirm = 0;
    static constexpr std::uint32_t kCancel = 1;

    // The close modes: hide or destroy after an answer.
    static constexpr std::int32_t kCloseHide = 1;
    static constexpr std::int32_t kCloseDestroy = 2;

    // The layout under the menu folder, the backdrop's texture slot, the font slot of the
    // prompt and the labels, and the longest text the field takes.
    static constexpr const char* kLayoutFile = "Game\\AddFriendList.nif";
    static constexpr std::uint32_t kThemeTextureSlot = 19;
    static constexpr int kFontSlot = 0;
    static constexpr std::int32_t kMaxLength = 16;

    // The edit keys the dialog's field reports: Enter and Escape, not Tab.
    static constexpr std::uint32_t kKeyFlags = 5;

    // The display texts of the confirm and the cancel label.
    static constexpr std::uint32_t kConfirmText = MessageWin::kConfirmTextId;
    static constexpr std::uint32_t kCancelText = 2292357089;

    // KtInputDlgWin
    //   A frame without prompt or input box, close mode 1.
    KtInputDlgWin();

    // ~KtInputDlgWin
    //   Releases the references to the prompt and the input box.
    ~KtInputDlgWin() override;

    // CreateInputDlg
    //   The factory: a registered, hidden dialog made by Create; null when Create fails
    //   (nothing is left registered).
    static KtInputDlgWin* CreateInputDlg();

    // ---- Virtual operations added, in slot order ----

    // Create
    //   Builds the dialog from the layout: the frame from "Panel01" named "InputBox", the
    //   disabled "Theme" backdrop (skipped when missing), the centred yellow prompt on
    //   "TextBox", the confirm ("02" nodes, command 0) and cancel ("03" nodes, command 1)
    //   buttons with their labels, and the input box on "InputBox" (16 characters, plain
    //   style, empty, Enter and Escape reported, not cleared after commit). False without
    //   the layout, "Panel01", "TextBox", a button node or the input box (which needs
    //   "InputBox" and font slot 0); the children made so far are then destroyed.
    virtual bool Create();

    // ---- Overrides ----

    // OnShow
    //   The frame's show hook (the window-open sound), then the field is emptied (text and
    //   committed text) and takes the keyboard focus.
    void OnShow() override;

    // OnEditKey
    //   Enter (1) confirms, Escape (4) cancels; other keys nothing.
    void OnEditKey(KtWinMsgParam uiKey, KtWinMsgParam uiSource) override;

    // OnCommand
    //   Command 0 confirms, command 1 cancels; others nothing.
    void OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) override;

    // ---- Non-virtual operations ----

    // SetPrompt
    //   The prompt shows the text; nothing before Create.
    void SetPrompt(const char* pcText);

    // Confirm / Cancel
    //   Raises event 27 downwards with answer 0 (1) and the field's current text, then posts
    //   window message 1 to itself in close mode 1, 2 in close mode 2.
    void Confirm();
    void Cancel();

    // SetCloseMode / GetCloseMode
    //   What an answer does to the dialog: 1 hide, 2 destroy, other values nothing.
    void SetCloseMode(std::int32_t iMode) { m_iCloseMode = iMode; }
    std::int32_t GetCloseMode() const { return m_iCloseMode; }

    // GetInput / GetPrompt
    //   The input box and the prompt; null before Create.
    KtWinInput* GetInput() const { return m_spInput; }
    KtWinText* GetPrompt() const { return m_spPrompt; }

    // ---- Building blocks the dialogs on this layout share ----

    // AddLabelledButton
    //   On pkDialog: a push button (command id) of the normal, click and over nodes on
    //   pkTexture (null: the normal node's own texture), and over it a disabled text window of
    //   the dialog at (button x, button y + 1) of the normal frame's size, font slot 0,
    //   centred both ways, showing display text uiTextId. False when a node, the button or
    //   the label fails.
    static bool AddLabelledButton(KtWin* pkDialog, NiNode* pkLayout, const char* pcNormal,
                                  const char* pcClick, const char* pcOver, NiTexture* pkTexture,
                                  std::uint32_t uiCommandId, std::uint32_t uiTextId);

    // AddNameInput
    //   On pkDialog, through the layout placer: the input box on the node "InputBox" with at
    //   most 16 characters and the plain single-line style (key flags 1, cleared after
    //   commit, font slot 0, click to focus), its text set to "". Null when the node or the
    //   box fails.
    static KtWinInput* AddNameInput(KtWin* pkDialog, NiNode* pkLayout);

private:
    // CreateParts
    //   The steps of Create; false at the first missing part.
    bool CreateParts();

    // Answer
    //   Event 27 with the answer and the text, then the close mode's message.
    void Answer(std::uint32_t uiAnswer);

    NiRefPtr<KtWinInput> m_spInput;
    NiRefPtr<KtWinText> m_spPrompt;
    std::int32_t m_iCloseMode;
};
