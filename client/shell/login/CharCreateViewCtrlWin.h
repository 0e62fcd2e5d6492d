#pragma once

// The two turn buttons of character creation, built from "\CharCreate\CreatCharTurnButton.nif"
// and drawn with shared texture 5: a press on either starts the preview character turning
// (TurnL to the left, TurnR to the right) or stops it when it turns.

#include <cstdint>

#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinFrame.h"
#include "engine/core/object/NiRefPtr.h"

class CharCreateFrameWork;

class CharCreateViewCtrlWin : public KtWinFrame {
    NiDeclareTypeRecord(CharCreateViewCtrlWin, KtWinFrame);

public:
    using KtWinFrame::Create;

    // The layout under the menu folder and the shared texture the buttons are drawn with.
    static constexpr const char* kLayoutFile = "\\CharCreate\\CreatCharTurnButton.nif";
    static constexpr std::uint32_t kTextureSlot = 5;

    // The buttons' commands.
    static constexpr std::uint32_t kTurnLeftCommand = 2;
    static constexpr std::uint32_t kTurnRightCommand = 3;

    // CharCreateViewCtrlWin
    //   A window without owner or buttons.
    CharCreateViewCtrlWin();

    // ~CharCreateViewCtrlWin
    //   Releases the references to its buttons.
    ~CharCreateViewCtrlWin() override;

    // CreateViewCtrlWin
    //   The factory: a registered window made by Create for the owner; null when Create fails
    //   (nothing is left registered).
    static CharCreateViewCtrlWin* CreateViewCtrlWin(CharCreateFrameWork* pkOwner);

    // ---- Overrides ----

    // OnChildMouse
    //   Left button down (action 1) on TurnL or TurnR: the owner's turn direction becomes that
    //   button's (left for TurnL), its turning flag flips, then its StartTurn when the flag is
    //   now set, else StopTurn. Other actions, children or no owner: nothing.
    void OnChildMouse(std::uint32_t uiAction, KtWin* pkChild) override;

    // ---- Virtual operations added ----

    // Create
    //   Builds the window for the owner: an empty frame with the TurnL and TurnR buttons at
    //   their nodes' positions, centred at 40 % of the screen width and 44 % of its height, not
    //   draggable. False without shared texture 5, the layout or a button node (the parts made
    //   so far are destroyed).
    virtual bool Create(CharCreateFrameWork* pkOwner);

    // ---- Non-virtual operations ----

    // GetOwner / GetTurnLeftButton / GetTurnRightButton
    //   The owner and the buttons; null before Create.
    CharCreateFrameWork* GetOwner() const { return m_pkOwner; }
    KtWinBut* GetTurnLeftButton() const { return m_spTurnLeft; }
    KtWinBut* GetTurnRightButton() const { return m_spTurnRight; }

private:
    // CreateParts
    //   The steps of Create; false at the first missing part.
    bool CreateParts();

    CharCreateFrameWork* m_pkOwner;
    NiRefPtr<KtWinBut> m_spTurnLeft;
    NiRefPtr<KtWinBut> m_spTurnRight;
};
