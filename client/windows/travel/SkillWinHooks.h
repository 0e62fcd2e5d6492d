#pragma once

// What the skill windows give the window library (KtSkillWinHooks): the skill list's
// empowerment levels and cooldowns, the skill view rows, the popup list and its text labels.

#include <cstdint>

#include "client/ui/KtUiHooks.h"

class SkillWinHooks : public KtSkillWinHooks {
public:
    // Instance
    //   The program's one SkillWinHooks, which the client's start-up wiring installs.
    static SkillWinHooks& Instance();

    // GetEmpowerLevels
    //   SkillList::GetEmpowerLevels of the program's skill list.
    std::uint32_t GetEmpowerLevels(std::uint16_t usSkillId) override;

    // GetActiveSkillViewInfo
    //   The fields of the skill's "ActiveSkillView.brn" row; false without one.
    bool GetActiveSkillViewInfo(std::uint16_t usSkillId, KtActiveSkillViewInfo& rkInfo) override;

    // CreatePopupListWin
    //   A new popup list window (CreatePopupListWin); null when it cannot be made.
    KtPopupList* CreatePopupListWin(NiTexture* pkSkin, std::uint32_t uiBorderWidth,
                                    std::uint32_t uiBorderHeight, KtWin* pkParent) override;

    // CreateTextLabel
    //   A new text label button (CreateTextLabel); null when it cannot be made.
    KtWinBut* CreateTextLabel(const char* pcText) override;

    // CreateInformText / ShowInformText
    //   A new InformTextNode in the font; InformTextNode::Show on one (nothing for another
    //   node).
    KtTextNode* CreateInformText(KtFont* pkFont) override;
    void ShowInformText(KtTextNode* pkText, float fSeconds) override;

    // RemoveCooldown
    //   SkillList::RemoveCooldown of the program's skill list.
    bool RemoveCooldown(std::uint32_t uiId) override;
};
