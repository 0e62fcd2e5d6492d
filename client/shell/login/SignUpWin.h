#pragma once

// The Register button of hosted mode: a frame with one button, built from
// "\Account\QuillnestButton.nif" on shared texture 26, that opens the service's sign-up page
// with the desktop's handler for web addresses. The page address is record (1, 0) of the
// address file (QuillnestAddress.h). The login screen makes it in hosted mode, shows it with
// the login panel and hides it while the world list is shown.

#include <cstddef>
#include <cstdint>

#include "client/shell/login/QuillnestAddress.h"
#include "client/ui/KtWinFrame.h"

class AccountFrameWork;

class SignUpWin : public KtWinFrame {
    NiDeclareTypeRecord(SignUpWin, KtWinFrame);

public:
    using KtWinFrame::Create;

    // The command id of the Register button.
    static constexpr std::int32_t kRegisterCommand = 0;
    // The layout file, the shared texture and the place on the screen, as ratios.
    static constexpr const char* kLayoutFile = "\\Account\\QuillnestButton.nif";
    static constexpr std::uint32_t kTextureSlot = 26;
    static constexpr float kRatioX = 0.8f;
    static constexpr float kRatioY = 0.7f;
    // What the button asks of the shell: the verb and the show command (SW_SHOW).
    static constexpr const char* kOpenVerb = "open";
    static constexpr int kOpenShowCommand = 5;

    // SignUpWin
    //   No owner, an empty address.
    SignUpWin();

    // ~SignUpWin
    //   Nothing of its own.
    ~SignUpWin() override;

    // CreateSignUpWin
    //   The factory: makes, registers and creates the window for pkOwner; null (nothing left
    //   registered) when Create fails.
    static SignUpWin* CreateSignUpWin(AccountFrameWork* pkOwner);

    // Create
    //   The frame "Frame" (texture 26) with the owner as event target, named "SignUpWin", the
    //   Register button ("RegisterNor", "RegisterClick", "RegisterOver") at its node's place,
    //   the window placed at the ratios 0.8, 0.7, then the address read. False without the
    //   layout or a usable frame node.
    virtual bool Create(AccountFrameWork* pkOwner);

    // OnCommand
    //   Command 0 (Register): the address opened with ShellExecuteA ("open", show command 5);
    //   an empty address is handed on as it is. Other commands do nothing.
    void OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) override;

    // ReadPageAddress
    //   The address of record (1, 0) of the address file; without the file, group 1 or the
    //   record the address stays as it was.
    void ReadPageAddress();

    // GetPageAddress / GetOwner
    //   The sign-up page address; the owner given to Create.
    const char* GetPageAddress() const { return m_acPageAddress; }
    AccountFrameWork* GetOwner() const { return m_pkOwner; }

private:
    AccountFrameWork* m_pkOwner;
    char m_acPageAddress[kQuillnestAddressSize];
};
