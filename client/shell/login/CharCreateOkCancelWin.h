#pragma once

// The panel of character creation along the bottom of the screen: a guidance text and the OK,
// Cancel and Reset buttons, built from "\CharCreate\CreatPanel.nif". Its commands go to the
// creation framework that owns it; the framework sets its stage as creation goes on.

#include <cstdint>

#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinFrame.h"
#include "client/ui/KtWinText.h"
#include "engine/core/object/NiRefPtr.h"

class CharCreateFrameWork;

class CharCreateOkCancelWin : public KtWinFrame {
    NiDeclareTypeRecord(CharCreateOkCancelWin, KtWinFrame);

public:
    using KtWinFrame::Create;

    // The layout under the menu folder.
    static constexpr const char* kLayoutFile = "\\CharCreate\\CreatPanel.nif";

    // The buttons' commands.
    static constexpr std::uint32_t kOkCommand = 0;
    static constexpr std::uint32_t kCancelCommand = 1;
    static constexpr std::uint32_t kResetCommand = 2;

    // The Reset caption (OK and Cancel show LoginText::kOkCaption and kExitCaption) and the
    // guidance texts of the stages (stage 1's by class index, the last of them from the second
    // text table).
    static constexpr std::uint32_t kResetCaptionText = 3541183542;
    static constexpr std::uint32_t kStage0Text = 640784257;
    static constexpr std::uint32_t kStage2Text = 1839847407;
    static constexpr std::uint32_t kClassTexts[5] = {2357562783, 763656607, 731476885, 792083090,
                                                     860129682};

    // CharCreateOkCancelWin
    //   A panel without owner or parts, class index 0.
    CharCreateOkCancelWin();

    // ~CharCreateOkCancelWin
    //   Releases the references to its parts.
    ~CharCreateOkCancelWin() override;

    // CreateOkCancelWin
    //   The factory: a registered panel made by Create for the owner; null when Create fails
    //   (nothing is left registered).
    static CharCreateOkCancelWin* CreateOkCancelWin(CharCreateFrameWork* pkOwner);

    // ---- Overrides ----

    // OnCommand
    //   0 the owner's OnOk, 1 OnCancel, 2 OnReset; other ids (or no owner) nothing.
    void OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) override;

    // ---- Virtual operations added ----

    // Create
    //   Builds the panel from the layout for the owner: the frame from "Plane01" (the origin
    //   of the other nodes), the guidance text over "TextPanel", the captioned OK, Cancel and
    //   Reset buttons, placed at the bottom of the screen (x 50 on a width of 1024, 10 on 800,
    //   else at the right edge), not draggable, itself not enabled, stage 0. False without the
    //   layout or one of its nodes (the parts made so far are destroyed).
    virtual bool Create(CharCreateFrameWork* pkOwner);

    // ---- Non-virtual operations ----

    // SetStage
    //   0: the first guidance text, only Cancel shown (OK hidden and disabled, Reset hidden);
    //   1: the class index's guidance text (another index keeps the text shown), OK shown and
    //   enabled, Reset shown; 2: the naming guidance text, OK and Reset as in 1. Other stages
    //   change nothing.
    void SetStage(std::uint32_t uiStage);

    // SetClassIndex / GetClassIndex
    //   The class index of the picked card that stage 1's guidance text follows.
    void SetClassIndex(std::int32_t iClassIndex) { m_iClassIndex = iClassIndex; }
    std::int32_t GetClassIndex() const { return m_iClassIndex; }

    // GetOwner / GetGuideText / GetOkButton / GetCancelButton / GetResetButton / GetOkCaption
    //   The owner and the parts; null before Create.
    CharCreateFrameWork* GetOwner() const { return m_pkOwner; }
    KtWinText* GetGuideText() const { return m_spGuideText; }
    KtWinBut* GetOkButton() const { return m_spOkButton; }
    KtWinBut* GetCancelButton() const { return m_spCancelButton; }
    KtWinBut* GetResetButton() const { return m_spResetButton; }
    KtWinText* GetOkCaption() const { return m_spOkCaption; }

private:
    // CreateParts
    //   The steps of Create; false at the first missing part.
    bool CreateParts();

    CharCreateFrameWork* m_pkOwner;
    NiRefPtr<KtWinText> m_spGuideText;
    NiRefPtr<KtWinText> m_spOkCaption;
    NiRefPtr<KtWinText> m_spCancelCaption;
    NiRefPtr<KtWinText> m_spResetCaption;
    NiRefPtr<KtWinBut> m_spOkButton;
    NiRefPtr<KtWinBut> m_spCancelButton;
    NiRefPtr<KtWinBut> m_spResetButton;
    std::int32_t m_iClassIndex;
};
