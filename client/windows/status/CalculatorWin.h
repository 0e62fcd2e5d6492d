#pragma once

// The calculator: a keypad dialog for an unsigned amount up to a maximum, with the digit keys,
// "00", "M" (the maximum), "C" (clear), plus and minus, a digits-only input box, two caption
// lines and OK and cancel, built from "Game\Calculator.nif". The opener sets the maximum, the
// result window and command and the captions before it shows the dialog; OK hides the dialog
// and posts (result command, amount) to the result window.
//
// Every key but "M" reads the amount from the input box first, so what was typed counts.
// Typed values, "00" and the plus key are worked in 64 bits and then held to the maximum, so no
// product of a key wraps below it.

#include <cstdint>

#include "client/ui/KtWinFrame.h"
#include "client/ui/KtWinInput.h"
#include "client/ui/KtWinText.h"
#include "engine/core/object/NiRefPtr.h"

class CalculatorWin : public KtWinFrame {
    NiDeclareTypeRecord(CalculatorWin, KtWinFrame);

public:
    using KtWinFrame::Create;

    // The commands of the controls: OK, cancel, the digits 0 to 9 (2 to 11), "00", "M", "C",
    // plus and minus.
    static constexpr std::uint32_t kOkCommand = 0;
    static constexpr std::uint32_t kCancelCommand = 1;
    static constexpr std::uint32_t kFirstDigitCommand = 2;
    static constexpr std::uint32_t kZerosCommand = 12;
    static constexpr std::uint32_t kMaxCommand = 13;
    static constexpr std::uint32_t kClearCommand = 14;
    static constexpr std::uint32_t kPlusCommand = 15;
    static constexpr std::uint32_t kMinusCommand = 16;

    // The layout under the menu folder, the shared texture its parts show, the labels' display
    // texts and the longest amount the input box takes.
    static constexpr const char* kLayoutFile = "Game\\Calculator.nif";
    static constexpr std::uint32_t kTextureSlot = 4;
    static constexpr std::uint32_t kOkText = 1331644831;
    static constexpr std::uint32_t kCancelText = 2292357089;
    static constexpr std::uint32_t kMaxDigits = 10;

    // The font slots of the digit labels and of every other text.
    static constexpr int kDigitFontSlot = 2;
    static constexpr int kFontSlot = 0;

    // CalculatorWin
    //   A frame without input box or caption lines; amount, maximum and result command 0, no
    //   result window.
    CalculatorWin();

    // ~CalculatorWin
    //   Releases the input box, the caption lines and the result window.
    ~CalculatorWin() override;

    // OnCommand
    //   The controls' commands as listed above; other commands change nothing.
    void OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) override;

    // ---- Virtual operations added ----

    // Create
    //   Builds the dialog under pkParent: shared texture 4, the layout and the frame from
    //   "Frame" named "CalculatorWin" are required; the panels "Panel01" and "Panel02"; the OK
    //   and cancel buttons with their labels; the digit keys "CalNum00" to "CalNum09", "00"
    //   ("CalNum000"), "M" ("CalMax") and "C" ("CalClear") with black labels; the two empty
    //   caption lines on "CalTex" (required); the digits-only input box of at most 10
    //   characters on "CalNumInput" (required); the plus and minus buttons; then the dialog is
    //   centred on the screen. A missing key or button is left out. False at the first
    //   required part that fails (the children made so far are destroyed).
    virtual bool Create(KtWin* pkParent);

    // ---- Non-virtual operations ----

    // Confirm
    //   Posts the hide message to itself and, with a result window, (result command, amount)
    //   as a command to it.
    void Confirm();

    // ShowValue
    //   Writes the amount into the input box as "%u".
    void ShowValue();

    // AppendDigit / AppendZeros / Increment
    //   The amount read from the input box times 10 plus uiDigit, times 100, plus 1, held to
    //   the maximum; then shown.
    void AppendDigit(std::uint32_t uiDigit);
    void AppendZeros();
    void Increment();

    // SetMax
    //   The amount becomes the maximum (the input box is not read) and is shown.
    void SetMax();

    // Decrement
    //   The amount read from the input box less 1, unless it is 0 (not held to the maximum);
    //   then shown.
    void Decrement();

    // Clear
    //   The amount becomes 0 and is shown.
    void Clear();

    // SetMaximum / SetResultWin / SetResultCommand / SetCaption
    //   What the opener fills before it shows the dialog: the upper limit, the window that
    //   receives the amount (null: none), the command posted to it, and the text of caption
    //   line 0 or 1 (another index, or a dialog without lines, changes nothing).
    void SetMaximum(std::uint32_t uiMaximum) { m_uiMaximum = uiMaximum; }
    void SetResultWin(KtWin* pkWin) { m_spResultWin = pkWin; }
    void SetResultCommand(std::uint32_t uiCommand) { m_uiResultCommand = uiCommand; }
    void SetCaption(std::uint32_t uiLine, const char* pcText);

    // GetValue / GetMaximum / GetResultWin / GetResultCommand
    std::uint32_t GetValue() const { return m_uiValue; }
    std::uint32_t GetMaximum() const { return m_uiMaximum; }
    KtWin* GetResultWin() const { return m_spResultWin; }
    std::uint32_t GetResultCommand() const { return m_uiResultCommand; }

    // GetInput / GetCaptionLine
    //   The input box, and caption line 0 or 1; null before Create or for another index.
    KtWinInput* GetInput() const { return m_spInput; }
    KtWinText* GetCaptionLine(std::uint32_t uiLine) const;

private:
    // CreateParts
    //   The steps of Create; false at the first required part that fails.
    bool CreateParts(KtWin* pkParent);

    // ReadValue
    //   The number the input box's text starts with, up to the largest u32; 0 for an empty
    //   text or none.
    std::uint64_t ReadValue() const;

    // StoreClamped
    //   The amount becomes uiValue held to the maximum, and is shown.
    void StoreClamped(std::uint64_t uiValue);

    std::uint32_t m_uiValue;
    NiRefPtr<KtWin> m_spResultWin;
    std::uint32_t m_uiResultCommand;
    std::uint32_t m_uiMaximum;
    NiRefPtr<KtWinText> m_aspCaption[2];
    NiRefPtr<KtWinInput> m_spInput;
};

// CreateCalculatorWin
//   A registered dialog made by Create under pkParent, not shown; null, nothing registered,
//   when Create fails.
CalculatorWin* CreateCalculatorWin(KtWin* pkParent);
