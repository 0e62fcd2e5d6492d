/*
 * Answers the window library's skill questions by passing each call to the client's own skill
 * list, production list, table lookups or window factories. Instance hands out one shared object,
 * and the overrides keep nothing between calls, so what they return depends on the lists and
 * tables at that moment. Only the production entry and the inform text line need more than a plain
 * forward: one copies fields out, the other checks the node's type first.
 */
#include "client/windows/travel/SkillWinHooks.h"

#include "client/windows/travel/ActiveSkillViewInfo.h"
#include "client/windows/travel/InformTextNode.h"
#include "client/windows/travel/PopupListWin.h"
#include "client/windows/travel/ProductionList.h"
#include "client/windows/travel/SkillList.h"
#include "client/windows/travel/SkillTables.h"

namespace {

// Built on the first call rather than at program start, so it does not depend on the order in
// which other statics are set up.
SkillWinHooks& ProgramHooks() {
    static SkillWinHooks s_kHooks;
    return s_kHooks;
}

} // namespace

std::uint32_t SkillWinHooks::GetEmpowerLevels(std::uint16_t usSkillId) {
    return SkillList::GetInstance().GetEmpowerLevels(usSkillId);
}

bool SkillWinHooks::GetActiveSkillViewInfo(std::uint16_t usSkillId, KtActiveSkillViewInfo& rkInfo) {
    // The leading :: is needed here and in the similar forwards below: without it the name finds
    // this member, which would call itself without end.
    return ::GetActiveSkillViewInfo(usSkillId, rkInfo);
}

KtPopupList* SkillWinHooks::CreatePopupListWin(NiTexture* pkSkin, std::uint32_t uiBorderWidth,
                                               std::uint32_t uiBorderHeight, KtWin* pkParent) {
    return ::CreatePopupListWin(pkSkin, uiBorderWidth, uiBorderHeight, pkParent);
}

KtWinBut* SkillWinHooks::CreateTextLabel(const char* pcText) {
    return ::CreateTextLabel(pcText);
}

const std::uint8_t* SkillWinHooks::FindActiveSkillByName(const char* pcName) {
    return ::FindActiveSkillByName(pcName);
}

const std::uint8_t* SkillWinHooks::FindActiveSkillViewByName(const char* pcName) {
    return ::FindActiveSkillViewByName(pcName);
}

float SkillWinHooks::GetSkillCooldownRemaining(std::uint16_t usSkillId) {
    return SkillList::GetInstance().GetSkillCooldownRemaining(usSkillId);
}

std::uint32_t SkillWinHooks::GetProductionCount() {
    return ProductionList::GetInstance().GetCount();
}

bool SkillWinHooks::GetProductionEntry(std::uint32_t uiIndex, std::uint16_t& rusProduceId,
                                       std::uint32_t& ruiPoints) {
    const ProductionEntry* pkEntry = ProductionList::GetInstance().GetEntry(uiIndex);
    // With no entry at the index both outputs keep the caller's values.
    if (pkEntry == nullptr) {
        return false;
    }
    rusProduceId = pkEntry->m_usProduceId;
    ruiPoints = pkEntry->m_uiPoints;
    return true;
}

KtTextNode* SkillWinHooks::CreateInformText(KtFont* pkFont) {
    return new InformTextNode(pkFont);
}

void SkillWinHooks::ShowInformText(KtTextNode* pkText, float fSeconds) {
    if (InformTextNode* pkLine = NiDynamicCast<InformTextNode>(pkText)) {
        pkLine->Show(fSeconds);
    }
}

bool SkillWinHooks::RemoveCooldown(std::uint32_t uiId) {
    return SkillList::GetInstance().RemoveCooldown(uiId);
}

SkillWinHooks& SkillWinHooks::Instance() {
    return ProgramHooks();
}
