#pragma once

// The number input dialogs on "Game\MessageWin.nif": LotInputWin asks for a quantity (how many
// items to split off, sell, buy or put on sale) with a digits-only box, OK and Cancel and a
// prompt line, checks it against a maximum and posts it to the window that asked as a command
// (0 meaning cancelled). StackInputWin is a second dialog on the same layout that the game
// framework also makes and nothing opens: it only hides and answers 0.
//
// Both take the window name "CalculatorWin", which the calculator has too: the dialogs share
// its window-position entry.

#include <cstdint>

#include "client/ui/KtWinFrame.h"
#include "client/ui/KtWinInput.h"
#include "client/ui/KtWinText.h"
#include "engine/core/object/NiRefPtr.h"

class LotInputWin : public KtWinFrame {
    NiDeclareTypeRecord(LotInputWin, KtWinFrame);

public:
    using KtWinFrame::Create;

    // The controls' commands.
    static constexpr std::uint32_t kOkCommand = 0;
    static constexpr std::uint32_t kCancelCommand = 1;

    // The layout, the window name, the shared textures of the frame and the theme, the labels
    // and the first prompt line's text, the refusal text (formatted with the maximum) and the
    // longest number the box takes.
    static constexpr const char* kLayoutFile = "Game\\MessageWin.nif";
    static constexpr const char* kWindowName = "CalculatorWin";
    static constexpr std::uint32_t kTextureSlot = 4;
    static constexpr std::uint32_t kThemeSlot = 19;
    static constexpr std::uint32_t kOkText = 1331644831;
    static constexpr std::uint32_t kCancelText = 2292357089;
    static constexpr std::uint32_t kPromptText = 3942200635;
    static constexpr std::uint32_t kRefusalText = 2544277397;
    static constexpr std::uint32_t kMaxDigits = 10;

    // LotInputWin
    //   No box or lines; value, command, maximum and mode 0; no target.
    LotInputWin();
    ~LotInputWin() override;

    // OnCommand
    //   OK (0) confirms; Cancel (1) makes the value 0, hides the dialog and posts (command, 0)
    //   to the target, if any. Other commands change nothing.
    void OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) override;

    // OnEditKey
    //   Enter, Tab and Esc from the box alike: Confirm, then the box takes the focus again.
    void OnEditKey(KtWinMsgParam uiKey, KtWinMsgParam uiSource) override;

    // OnHide
    //   The box gives up the keyboard focus; then the frame's own (the window-close sound).
    void OnHide() override;

    // ---- Virtual operations added ----

    // Create
    //   Under pkParent: shared texture 4 and the layout are required; the frame from
    //   "Panel01" named "CalculatorWin"; "Theme" (shared texture 19); "LotInput" with the
    //   digits-only box of at most 10 characters 2 pixels right and 4 down inside it; OK
    //   ("BtnNor02") and Cancel ("BtnNor04") with their labels; two lines of font slot 0, line 0
    //   centred with the prompt text; centred on the screen. False when a required part fails.
    virtual bool Create(KtWin* pkParent);

    // ---- Non-virtual operations ----

    // Open
    //   Prompt line 0 gets pcPrompt (null: unchanged); the value becomes the maximum and the box
    //   shows it, selected, with the keyboard focus; the target, command and maximum are kept;
    //   the dialog is shown with its centre at the mouse.
    void Open(KtWin* pkTarget, std::uint32_t uiCommand, std::uint32_t uiMaximum,
              const char* pcPrompt);

    // Confirm
    //   The value is the box's number (0 for an empty box). Without a target nothing more. A
    //   value above 0 and not above the maximum hides the dialog and posts (command, value) to
    //   the target; otherwise the refusal text with the maximum goes to the system-message line
    //   and the dialog stays open. Ten digits are read in 64 bits, so a number beyond the u32
    //   range is refused, not wrapped.
    void Confirm();

    // SetValue
    //   The value and the box's text ("%u").
    void SetValue(std::uint32_t uiValue);

    // SetModeFlag / GetModeFlag
    //   The flag the opener stores for the inventory's drop code.
    void SetModeFlag(std::uint32_t uiFlag) { m_uiModeFlag = uiFlag; }
    std::uint32_t GetModeFlag() const { return m_uiModeFlag; }

    std::uint32_t GetValue() const { return m_uiValue; }
    std::uint32_t GetMaximum() const { return m_uiMaximum; }
    std::uint32_t GetCommand() const { return m_uiCommand; }
    KtWin* GetTarget() const { return m_spTarget; }
    KtWinInput* GetInput() const { return m_spInput; }
    KtWinText* GetPromptLine(std::uint32_t uiLine) const;

    // IsBusy / SetBusy
    //   Whether a request the dialog's answer started waits for the server (0 at the start).
    std::uint8_t IsBusy() const { return m_ucBusy; }
    void SetBusy(std::uint8_t ucBusy) { m_ucBusy = ucBusy; }

private:
    std::uint8_t m_ucBusy = 0;
    std::uint32_t m_uiValue;
    NiRefPtr<KtWin> m_spTarget;
    std::uint32_t m_uiCommand;
    std::uint32_t m_uiMaximum;
    std::uint32_t m_uiModeFlag;
    NiRefPtr<KtWinInput> m_spInput;
    NiRefPtr<KtWinText> m_aspPrompt[2];
};

class StackInputWin : public KtWinFrame {
    NiDeclareTypeRecord(StackInputWin, KtWinFrame);

public:
    using KtWinFrame::Create;

    // The box takes any characters, at most 16.
    static constexpr std::uint32_t kMaxCharacters = 16;

    StackInputWin();
    ~StackInputWin() override;

    // OnCommand
    //   OK (0) hides the dialog and posts (command, 0) to the target, if any; Cancel (1) hides
    //   it. The box is never read.
    void OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) override;

    // OnEditKey
    //   As OK.
    void OnEditKey(KtWinMsgParam uiKey, KtWinMsgParam uiSource) override;

    // Create
    //   As LotInputWin's, with a box of any characters.
    virtual bool Create(KtWin* pkParent);

    KtWinInput* GetInput() const { return m_spInput; }

private:
    // Answer
    //   Hides the dialog and posts (command, 0) to the target, if any.
    void Answer();

    NiRefPtr<KtWin> m_spTarget;
    std::uint32_t m_uiCommand;
    NiRefPtr<KtWinInput> m_spInput;
    NiRefPtr<KtWinText> m_aspPrompt[2];
};

// CreateLotInputWin / CreateStackInputWin
//   A registered dialog under pkParent, made by its Create; null (unregistered and released)
//   when that fails.
LotInputWin* CreateLotInputWin(KtWin* pkParent);
StackInputWin* CreateStackInputWin(KtWin* pkParent);
