#pragma once

// The name input dialog of character select: a prompt, an input box and OK and Cancel
// buttons on "Game\MessageWin.nif". It confirms a deletion by the character's typed name
// (mode 1), renames a character (mode 2) and forces the rename of a character the server
// flagged (mode 3). Its requests go to the character-select framework that owns it.

#include <cstdint>

#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinFrame.h"
#include "client/ui/KtWinInput.h"
#include "client/ui/KtWinText.h"
#include "engine/core/object/NiRefPtr.h"

class CharSelectFrameWork;

class CharNameInputWin : public KtWinFrame {
    NiDeclareTypeRecord(CharNameInputWin, KtWinFrame);

public:
    using KtWinFrame::Create;

    // The modes.
    static constexpr std::uint32_t kModeClosed = 0;
    static constexpr std::uint32_t kModeDelete = 1;
    static constexpr std::uint32_t kModeRename = 2;
    static constexpr std::uint32_t kModeForcedRename = 3;

    // The commands.
    static constexpr std::uint32_t kRenameOkCommand = 0;
    static constexpr std::uint32_t kCancelCommand = 1;
    static constexpr std::uint32_t kDeleteOkCommand = 2;

    // The layout under the menu folder, the frame's and the backdrop's texture slots, the
    // longest name typed.
    static constexpr const char* kLayoutFile = "Game\\MessageWin.nif";
    static constexpr std::uint32_t kFrameTextureSlot = 4;
    static constexpr std::uint32_t kThemeTextureSlot = 19;
    static constexpr std::int32_t kMaxLength = 16;

    // The texts: the rename prompt and the cancel label (display texts), the delete prompt,
    // the wrong name of a deletion and the unchanged name (second text table). The OK and
    // delete labels and the too-short and refused names are the login road's (LoginText).
    static constexpr std::uint32_t kRenamePromptText = 3806502329;
    static constexpr std::uint32_t kCancelText = 2292357089;
    static constexpr std::uint32_t kDeletePromptText2 = 3786459949;
    static constexpr std::uint32_t kWrongNameText2 = 1018741961;
    static constexpr std::uint32_t kSameNameText2 = 2756118236;

    // CharNameInputWin
    //   A frame without owner or parts, mode 0.
    CharNameInputWin();

    // ~CharNameInputWin
    //   Releases the references to its parts.
    ~CharNameInputWin() override;

    // CreateNameInputWin
    //   The factory: a registered, hidden dialog made by Create for the owner; null when
    //   Create fails (nothing is left registered).
    static CharNameInputWin* CreateNameInputWin(CharSelectFrameWork* pkOwner);

    // ---- Overrides ----

    // OnShow
    //   The prompt line becomes empty, then the frame's show hook.
    void OnShow() override;

    // OnHide
    //   The input box gives up the keyboard focus (showing its text again), then the window's
    //   hide hook.
    void OnHide() override;

    // OnCommand
    //   0 rename OK, 1 Cancel, 2 delete OK; other ids nothing.
    void OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) override;

    // ---- Virtual operations added, in slot order ----

    // Create
    //   Builds the dialog for the owner: the frame from "Panel01" on shared texture 4 named
    //   "CalculatorWin", the disabled "Theme" backdrop on shared texture 19, the input box on
    //   "LotInput" when the layout has it, the rename and delete OK buttons on the "02" nodes
    //   and Cancel on the "04" nodes with their labels, the two text lines, placed at 0.55 and
    //   0.6 of the screen; hidden. False without texture 4, the layout, the frame node or a
    //   button node (the parts made so far are destroyed).
    virtual bool Create(CharSelectFrameWork* pkOwner);

    // ---- Non-virtual operations ----

    // SetMode
    //   Hides and disables both OK buttons; mode 1 shows the delete prompt and the delete OK
    //   button, modes 2 and 3 the rename prompt and the rename OK button; the mode becomes
    //   uiMode, 0 for any other value. bShow is always true at the callers and unused.
    void SetMode(std::uint32_t uiMode, bool bShow);

    // PutName
    //   The input box shows the text with the caret at its end and takes the keyboard focus;
    //   nothing without an input box.
    void PutName(const char* pcText);

    // GetMode
    //   The current mode (0 closed, 1 delete, 2 rename, 3 forced rename).
    std::uint32_t GetMode() const { return m_uiMode; }

    // GetOwner / GetInput / GetDeleteOkButton / GetRenameOkButton / GetLine
    //   The owner and the parts; null before Create (GetLine: null for an index above 1).
    CharSelectFrameWork* GetOwner() const { return m_pkOwner; }
    KtWinInput* GetInput() const { return m_spInput; }
    KtWinBut* GetDeleteOkButton() const { return m_spDeleteOk; }
    KtWinBut* GetRenameOkButton() const { return m_spRenameOk; }
    KtWinText* GetLine(std::uint32_t uiIndex) const;

private:
    // CreateParts
    //   The steps of Create; false at the first missing part.
    bool CreateParts();

    // OnDeleteOk / OnRenameOk / OnCancel
    //   The three commands.
    void OnDeleteOk();
    void OnRenameOk();
    void OnCancel();

    // CloseButtons
    //   Both OK buttons hidden and disabled, mode 0.
    void CloseButtons();

    CharSelectFrameWork* m_pkOwner;
    NiRefPtr<KtWinInput> m_spInput;
    NiRefPtr<KtWinBut> m_spDeleteOk;
    NiRefPtr<KtWinBut> m_spRenameOk;
    NiRefPtr<KtWinText> m_aspLine[2];
    std::uint32_t m_uiMode;
};
