#pragma once

// The generic question box: up to six lines of text over the panel of "Game\MessageWin.nif",
// with one of six button sets, centred on the screen and shown modally or not. Its answer goes
// back as a framework message to the framework that asked (the frame's event target), or as a
// window message to a target window, and as event 26 on the event interface; then the box
// destroys itself by a posted window message 2. Escape answers by kind (1: answer 0; 2, 3, 5
// and 6: answer 1; 4: answer 2; others none); the box cannot be dragged.
//
//     KtMsgBoxWin* pkBox = KtMsgBoxWin::ShowModal(2, GetTextData(uiQuestion), pcName);
//     if (pkBox) pkBox->SetResultMessages(this, &kYes, &kNo);
//
// Each box answers once: a later click or Escape before its destroy is carried out is ignored.

#include <cstddef>
#include <cstdint>

#include "client/services/CheckedFormat.h"
#include "client/ui/KtFrameWorkMessage.h"
#include "client/ui/KtWinFrame.h"
#include "client/ui/KtWinText.h"
#include "engine/core/object/NiRefPtr.h"

class KtFrameWork;

// Set by every answer 0 of a message box; the account framework reads it. Nothing clears it.
extern bool MsgBoxAcknowledged;

class KtMsgBoxWin : public KtWinFrame {
    NiDeclareTypeRecord(KtMsgBoxWin, KtWinFrame);

public:
    using KtWinFrame::Create;

    // The number of text lines, the room of the formatted text and of one line.
    static constexpr std::uint32_t kLineCount = 6;
    static constexpr std::size_t kTextBufferSize = 512;
    static constexpr std::size_t kLineBufferSize = 256;

    // The event every answer raises; its datum (an i32) is 0 for answer 0, else 1.
    static constexpr std::uint32_t kAnswerEvent = 26;

    // The button texture's and the backdrop texture's slots, the font slot of the lines and
    // labels, and the layout file under the menu folder.
    static constexpr std::uint32_t kButtonTextureSlot = 4;
    static constexpr std::uint32_t kThemeTextureSlot = 19;
    static constexpr int kFontSlot = 0;
    static constexpr const char* kLayoutFile = "Game\\MessageWin.nif";

    // One button of a kind: its normal, click and hover nodes, command id and label text.
    struct ButtonSpec {
        const char* m_pcNormal;
        const char* m_pcClick;
        const char* m_pcOver;
        std::int32_t m_iCommandId;
        std::uint32_t m_uiTextId;
    };

    // KtMsgBoxWin
    //   A frame with no kind, no lines, zero answer records, no target window and zero window
    //   messages.
    KtMsgBoxWin();

    // ~KtMsgBoxWin
    //   Releases the line references.
    ~KtMsgBoxWin() override;

    // ShowModal
    //   A box of the kind (CreateMsgBox) holding the format with its arguments (through
    //   FormatDisplayText: a format whose conversions do not match the arguments is shown as
    //   it stands), shown as the modal window. Null when the box cannot be made.
    template <class... Args>
    static KtMsgBoxWin* ShowModal(std::int32_t iKind, const char* pcFormat, Args... args) {
        KtMsgBoxWin* pkBox = CreateMsgBox(iKind);
        if (pkBox != nullptr) {
            char acText[kTextBufferSize];
            FormatDisplayText(acText, sizeof(acText), pcFormat, args...);
            pkBox->ShowWithText(acText, true);
        }
        return pkBox;
    }

    // ShowModeless
    //   ShowModal's box shown as an ordinary window.
    template <class... Args>
    static KtMsgBoxWin* ShowModeless(std::int32_t iKind, const char* pcFormat, Args... args) {
        KtMsgBoxWin* pkBox = CreateMsgBox(iKind);
        if (pkBox != nullptr) {
            char acText[kTextBufferSize];
            FormatDisplayText(acText, sizeof(acText), pcFormat, args...);
            pkBox->ShowWithText(acText, false);
        }
        return pkBox;
    }

    // CreateMsgBox
    //   The factory: a registered, hidden box made by Create(kind); null when Create fails
    //   (nothing is left registered).
    static KtMsgBoxWin* CreateMsgBox(std::int32_t iKind);

    // GetButtonSpecs
    //   The buttons of a kind (1 to 6) and their number; null and 0 for any other kind.
    static const ButtonSpec* GetButtonSpecs(std::int32_t iKind, std::uint32_t& ruiCount);

    // ---- Virtual operations added, in slot order ----

    // Create
    //   Builds the box from "Game\MessageWin.nif": the frame from "Panel01" with the button
    //   texture (slot 4), the "Theme" backdrop with texture slot 19 when the node is there,
    //   six disabled text lines of font slot 0 and the kind's buttons with their labels; then
    //   centres it on the screen and clears the targets. False without the button texture,
    //   the layout, "Panel01", font slot 0 or any node of the kind's buttons (the children
    //   made so far are destroyed).
    virtual bool Create(std::int32_t iKind);

    // ---- Overrides ----

    // ProcessMouse
    //   The box's input step in place of the frame's dragging: while it can take input and
    //   Escape is down on the window manager's keyboard, clears the game's pending-Escape flag
    //   and answers by kind (1: answer 0; 2, 3, 5, 6: answer 1; 4: answer 2; others nothing).
    void ProcessMouse(bool& rbHit) override;

    // OnCommand
    //   Command 0, 1, 2: Answer0, Answer1, Answer2; others nothing.
    void OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) override;

    // ---- Non-virtual operations ----

    // SetTargetWindow
    //   The window (not owned) that answers 0 and 1 post window message 1 and 2 to when no
    //   target framework is set; a message 0 posts nothing.
    void SetTargetWindow(KtWin* pkWin, std::int32_t iMessage1, std::int32_t iA1, std::int32_t iB1,
                         std::int32_t iMessage2, std::int32_t iA2, std::int32_t iB2);

    // SetResultMessages
    //   The target framework (also the frame's event target) and answer records 1 and 2 (a
    //   null record leaves its answer record as it is).
    void SetResultMessages(KtFrameWork* pkFrameWork, const KtFrameWorkMessage* pkRecord1,
                           const KtFrameWorkMessage* pkRecord2);

    // SetResultMessages3
    //   SetResultMessages with answer record 3 as well.
    void SetResultMessages3(KtFrameWork* pkFrameWork, const KtFrameWorkMessage* pkRecord1,
                            const KtFrameWorkMessage* pkRecord2,
                            const KtFrameWorkMessage* pkRecord3);

    // SetText
    //   Empties the six lines, then fills them with the text, each with what fits the first
    //   line's width (FitTextToWidth, at most 255 bytes a line); text beyond the sixth line is
    //   dropped. One line used: it is centred (alignment 1); more: all six left-aligned (0).
    //   Nothing more for a null or empty text.
    void SetText(const char* pcText);

    // Answer0
    //   Posts answer record 1 to the target framework, or else window message 1 to the target
    //   window; raises event 26 upwards with datum 0, sets MsgBoxAcknowledged and posts its own
    //   destroy. Nothing after the box has answered.
    void Answer0();

    // Answer1
    //   Answer0 with answer record 2 and window message 2, event 26 downwards with datum 1;
    //   MsgBoxAcknowledged is not touched.
    void Answer1();

    // Answer2
    //   Posts answer record 3 to the target framework (when set), raises event 26 downwards
    //   with datum 1 and posts its own destroy.
    void Answer2();

    // GetKind / GetLine / GetTargetFrameWork / GetTargetWindow / HasAnswered
    //   The kind; text line i (null past the last); what the setters stored; whether the box
    //   answered.
    std::int32_t GetKind() const { return m_iKind; }
    KtWinText* GetLine(std::uint32_t uiLine) const;
    KtFrameWork* GetTargetFrameWork() const { return m_pkTargetFrameWork; }
    KtWin* GetTargetWindow() const { return m_pkTargetWin; }
    bool HasAnswered() const { return m_bAnswered; }

    // GetAnswerRecord
    //   Answer record i (0 to 2).
    const KtFrameWorkMessage& GetAnswerRecord(std::uint32_t uiIndex) const {
        return m_akAnswer[uiIndex < 3 ? uiIndex : 2];
    }

private:
    // A window message a target window receives for an answer.
    struct WindowMessage {
        std::int32_t m_iMessage;
        std::int32_t m_iA;
        std::int32_t m_iB;
    };

    // ShowWithText
    //   SetText, then the window manager shows the box modally or as an ordinary window.
    void ShowWithText(const char* pcText, bool bModal);

    // CreateParts
    //   Steps 1 to 6 of Create; false at the first missing part.
    bool CreateParts(std::int32_t iKind);

    // Answer
    //   The shared steps of the three answers: the record (or window message) posted, event
    //   26 raised with the datum in the direction, the flag for answer 0, the destroy.
    void Answer(std::uint32_t uiAnswer);

    std::int32_t m_iKind;
    NiRefPtr<KtWinText> m_aspLines[kLineCount];
    KtFrameWorkMessage m_akAnswer[3];
    KtWin* m_pkTargetWin;
    WindowMessage m_kWinMessage1;
    WindowMessage m_kWinMessage2;
    // The event target as the framework that asked; null when none is set.
    KtFrameWork* m_pkTargetFrameWork;
    bool m_bAnswered;
};
