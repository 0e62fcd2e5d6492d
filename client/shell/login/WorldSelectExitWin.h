#pragma once

// The small window with one Exit button that leaves the world list, built from
// "\Account\Exit.nif" on shared texture 16. The world list makes it and shows and hides it with
// itself; its owner is the login-screen framework.

#include <cstdint>

#include "client/ui/KtWinFrame.h"

class AccountFrameWork;

class WorldSelectExitWin : public KtWinFrame {
    NiDeclareTypeRecord(WorldSelectExitWin, KtWinFrame);

public:
    using KtWinFrame::Create;

    // The command id of the Exit button.
    static constexpr std::int32_t kExitCommand = 0;

    // The layout file and the shared texture of the window.
    static constexpr const char* kLayoutFile = "\\Account\\Exit.nif";
    static constexpr std::uint32_t kTextureSlot = 16;

    // WorldSelectExitWin
    //   No owner.
    WorldSelectExitWin();

    // ~WorldSelectExitWin
    //   Nothing of its own.
    ~WorldSelectExitWin() override;

    // CreateExitWin
    //   The factory: makes, registers and creates the window for pkOwner; null when Create
    //   fails.
    static WorldSelectExitWin* CreateExitWin(AccountFrameWork* pkOwner);

    // Create
    //   The frame "Frame" and the Exit button ("ExitNor", "ExitClick", "ExitOver") on texture
    //   16, placed at the ratios 0.95, 0.06. False without texture 16, the layout or a usable
    //   frame node.
    virtual bool Create(AccountFrameWork* pkOwner);

    // OnCommand
    //   Command 0 (Exit): the owner's CancelWorldSelect.
    void OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) override;

    // GetOwner
    //   The owner given to Create.
    AccountFrameWork* GetOwner() const { return m_pkOwner; }

private:
    AccountFrameWork* m_pkOwner;
};
