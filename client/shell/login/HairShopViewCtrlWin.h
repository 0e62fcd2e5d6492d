#pragma once

// The hair shop's two turn buttons, built from "\CharCreate\CreatCharTurnButton.nif" and drawn
// with shared texture 5. A press starts or stops the preview's turn on the owner framework.

#include <cstdint>

#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinFrame.h"
#include "engine/core/object/NiRefPtr.h"

class CHairShopFrameWork;

class HairShopViewCtrlWin : public KtWinFrame {
    NiDeclareTypeRecord(HairShopViewCtrlWin, KtWinFrame);

public:
    using KtWinFrame::Create;

    // The layout under the menu folder and the shared texture the buttons are drawn with.
    static constexpr const char* kLayoutFile = "\\CharCreate\\CreatCharTurnButton.nif";
    static constexpr std::uint32_t kButtonTexture = 5;

    // The buttons' commands.
    static constexpr std::uint32_t kTurnLeftCommand = 0;
    static constexpr std::uint32_t kTurnRightCommand = 1;

    // HairShopViewCtrlWin
    //   A frame without owner or buttons.
    HairShopViewCtrlWin();

    // ~HairShopViewCtrlWin
    //   Releases the references to its buttons.
    ~HairShopViewCtrlWin() override;

    // CreateViewCtrlWin
    //   The factory: a registered window made by Create for the owner; null when Create fails
    //   (nothing is left registered).
    static HairShopViewCtrlWin* CreateViewCtrlWin(CHairShopFrameWork* pkOwner);

    // ---- Overrides ----

    // OnCommand
    //   0: the owner's turning flag flips and the turn goes left; 1: the flag flips and the
    //   turn goes right; other ids (or no owner) nothing.
    void OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) override;

    // ---- Virtual operations added ----

    // Create
    //   An empty frame with the TurnL ("TurnL", "TurnLClick") and TurnR ("TurnR",
    //   "TurnRClick") buttons drawn with texture 5 at their nodes' positions, centred at 33 %
    //   of the screen width and 44 % of its height, not draggable. False without texture 5,
    //   the layout or a button node (the parts made so far are destroyed).
    virtual bool Create(CHairShopFrameWork* pkOwner);

    // ---- Non-virtual operations ----

    // GetOwner / GetTurnLeftButton / GetTurnRightButton
    //   The owner and the buttons; null before Create.
    CHairShopFrameWork* GetOwner() const { return m_pkOwner; }
    KtWinBut* GetTurnLeftButton() const { return m_spTurnLeft; }
    KtWinBut* GetTurnRightButton() const { return m_spTurnRight; }

private:
    CHairShopFrameWork* m_pkOwner;
    NiRefPtr<KtWinBut> m_spTurnLeft;
    NiRefPtr<KtWinBut> m_spTurnRight;
};
