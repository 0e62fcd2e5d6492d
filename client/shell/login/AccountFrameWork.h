#pragma once

// The login screen: its scene, its windows and the login-server exchange. The operations the
// login-screen windows call are declared here; the framework's own behaviour follows.

#include "client/ui/KtFrameWork.h"

class AccountFrameWork : public KtFrameWork {
    NiDeclareTypeRecord(AccountFrameWork, KtFrameWork);

public:
    // Login
    //   Keeps the account name (18 characters at most) in the account record, locks the login
    //   panel and connects the login connection to its stored address; when that fails, a box
    //   with the failure text, the panel unlocked and the program ends after confirmation. The
    //   password is not kept.
    void Login(const char* pcName, const char* pcPassword);

    // SendWorldChoice
    //   Sends the world list's checked world unless a choice is already pending or no world is
    //   checked (then nothing is sent); a sent choice is pending until its answer.
    void SendWorldChoice();

    // CancelWorldSelect
    //   The world list's Escape and exit window: with the launcher flag, closes both
    //   connections and ends the program; otherwise back to the login panel, logged out.
    void CancelWorldSelect();

    // Quit
    //   Asks the framework manager to end the program with code 0.
    void Quit();

    // RequestWorldList
    //   Sends the world-list request (3/27, no body) when the login connection exists.
    void RequestWorldList();
};
