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

    // FindActiveSkillByName / FindActiveSkillViewByName
    //   The skill tables' lookups by name.
    const std::uint8_t* FindActiveSkillByName(const char* pcName) override;
    const std::uint8_t* FindActiveSkillViewByName(const char* pcName) override;

    // GetSkillCooldownRemaining
    //   SkillList::GetSkillCooldownRemaining of the program's skill list.
    float GetSkillCooldownRemaining(std::uint16_t usSkillId) override;

    // GetProductionCount / GetProductionEntry
    //   The program's production list.
    std::uint32_t GetProductionCount() override;
    bool GetProductionEntry(std::uint32_t uiIndex, std::uint16_t& rusProduceId,
                            std::uint32_t& ruiPoints) override;

    // CreateInformText / ShowInformText
    //   A new InformTextNode in the font; InformTextNode::Show on one (nothing for another
    //   node).
    KtTextNode* CreateInformText(KtFont* pkFont) override;
    void ShowInformText(KtTextNode* pkText, float fSeconds) override;

    // RemoveCooldown
    //   SkillList::RemoveCooldown of the program's skill list.
    bool RemoveCooldown(std::uint32_t uiId) override;
};
