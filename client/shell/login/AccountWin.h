#pragma once

// The login panel of the login screen: an account-name box, a password box and the buttons
// Login and Quit, built from "\Account\LoginInputPanel.nif" on shared texture 3. Its owner is
// the login-screen framework, whose Login and Quit it calls directly. The panel checks that both
// boxes are filled before a login goes out, shows a box naming the empty field, and locks its
// controls while a login request is under way.

#include <cstdint>

#include "client/ui/KtWinFrame.h"
#include "client/ui/KtWinInput.h"
#include "engine/core/object/NiRefPtr.h"

class AccountFrameWork;

class AccountWin : public KtWinFrame {
    NiDeclareTypeRecord(AccountWin, KtWinFrame);

public:
    using KtWinFrame::Create;

    // The box holding the keyboard focus as the panel last gave it.
    enum Focus : std::int32_t { FOCUS_NONE = 0, FOCUS_NAME = 1, FOCUS_PASSWORD = 2 };

    // The result of the last Validate.
    enum Validation : std::int32_t {
        VALID = 0,
        VALIDATION_NAME_EMPTY = 1,
        VALIDATION_PASSWORD_EMPTY = 2
    };

    // The command ids of the panel: its two buttons, and the one its message box posts back.
    static constexpr std::int32_t kLoginCommand = 0;
    static constexpr std::int32_t kQuitCommand = 1;
    static constexpr std::int32_t kFocusInvalidCommand = 2;

    // The longest account name and password the boxes take.
    static constexpr std::uint32_t kNameLength = 18;
    static constexpr std::uint32_t kPasswordLength = 16;

    // The display texts of the two validation boxes.
    static constexpr std::uint32_t kNameEmptyText = 2666651909;
    static constexpr std::uint32_t kPasswordEmptyText = 4046602072;

    // The layout file and the shared texture of the panel.
    static constexpr const char* kLayoutFile = "\\Account\\LoginInputPanel.nif";
    static constexpr std::uint32_t kTextureSlot = 3;

    // AccountWin
    //   No boxes, focus and validation result 0, auto-login not done.
    AccountWin();

    // ~AccountWin
    //   Releases the references to the boxes.
    ~AccountWin() override;

    // CreateAccountWin
    //   The factory: makes, registers and creates the panel for pkOwner; the panel, or null when
    //   no panel could be made (Create itself always reports success).
    static AccountWin* CreateAccountWin(AccountFrameWork* pkOwner);

    // ---- Virtual operations added here, in slot order ----

    // Create
    //   Builds the panel (texture 3, the layout, the frame "InputPanel", the Login and Quit
    //   buttons, the name box on "ID", the password box on "Password", the focus in the name
    //   box), stopping at the first part that fails; then places it at the ratios 0.836, 0.781
    //   clamped to the screen and makes it not draggable. True in every case: a panel whose
    //   building stopped early simply lacks the later controls.
    virtual bool Create(AccountFrameWork* pkOwner);

    // FocusInvalidField
    //   Gives the field the last Validate found empty the focus (when the name box exists),
    //   then clears the validation result.
    virtual void FocusInvalidField();

    // ---- Operations the framework calls ----

    // Validate
    //   True when both boxes hold text (result 0); false with result 1 for an empty account
    //   name (also when the panel has no name box), else 2 for an empty password.
    bool Validate();

    // ShowValidationError
    //   A one-button modal box naming the empty field (texts 2666651909 and 4046602072) whose OK
    //   posts command 2 back to the panel; then both boxes lose the focus. Nothing for result 0.
    void ShowValidationError();

    // Lock
    //   Takes the focus from both boxes and disables every button in the panel.
    void Lock();

    // Unlock
    //   The name box takes the focus, the panel's buttons are enabled, the password is emptied.
    void Unlock();

    // ---- KtWin overrides ----

    // OnShow / OnHide
    //   The base's hook, then the name box takes the focus / both boxes lose it.
    void OnShow() override;
    void OnHide() override;

    // OnEditKey
    //   Enter in the password box logs in when both boxes are filled (else the focus goes back
    //   to the name box); any other key moves the focus to the other box.
    void OnEditKey(KtWinMsgParam uiKey, KtWinMsgParam uiSource) override;

    // OnCommand
    //   0 Login (validated, else the box of the empty field), 1 Quit, 2 FocusInvalidField.
    void OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) override;

    // Update
    //   Keeps both boxes in the alphanumeric input mode and the focus where the player put it;
    //   with the launcher flag set, the first update logs in with the boxes' texts and hides
    //   the panel.
    void Update(float fTime) override;

    // ---- Readers ----

    // GetOwner / GetNameBox / GetPasswordBox
    //   The owner given to Create and the two boxes (null when not made).
    AccountFrameWork* GetOwner() const { return m_pkOwner; }
    KtWinInput* GetNameBox() const { return m_spNameBox; }
    KtWinInput* GetPasswordBox() const { return m_spPasswordBox; }

    // GetFocus / GetValidationResult / IsAutoLoginDone
    //   The box the panel gave the focus last, the last validation result, and whether the
    //   launcher auto-login has run.
    std::int32_t GetFocus() const { return m_iFocus; }
    std::int32_t GetValidationResult() const { return m_iValidationResult; }
    bool IsAutoLoginDone() const { return m_bAutoLoginDone; }

private:
    // CreateParts
    //   Steps 1 to 7 of Create; false at the first that fails.
    bool CreateParts();

    // LoginWithTexts
    //   The owner's Login with the two boxes' texts (empty for a missing box).
    void LoginWithTexts();

    // FocusName / FocusPassword / DropFocus
    //   Focus 1 and the name box focused; focus 2 and the password box focused; focus 0 and
    //   both boxes unfocused. Each does nothing without a name box.
    void FocusName();
    void FocusPassword();
    void DropFocus();

    AccountFrameWork* m_pkOwner;
    NiRefPtr<KtWinInput> m_spNameBox;
    NiRefPtr<KtWinInput> m_spPasswordBox;
    std::int32_t m_iFocus;
    std::int32_t m_iValidationResult;
    bool m_bAutoLoginDone;
};
