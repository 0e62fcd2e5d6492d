/*
 * Keeps one scene node showing the sign for an NPC's quest state. Refresh must fill the record
 * before it calls GetSignKind, which reads the kind straight from those bytes.
 */
#include "client/characters/NpcQuestSign.h"

#include "client/characters/CharQuestHooks.h"
#include "client/characters/ModelPartCache.h"
#include "platform/system/LittleEndian.h"

static_assert(NpcQuestSign::kStateSize == CharQuestHooks::kStateSize,
              "the sign keeps the quest manager's record whole");

NpcQuestSign::NpcQuestSign() : m_spSignNode(new NiNode) {}

void NpcQuestSign::Refresh(std::uint16_t usMobId) {
    CharQuestHooks& kQuests = GetCharQuestHooks();
    kQuests.RefreshQuests();
    kQuests.GetNpcQuestState(usMobId, m_aucState);
    NiNodePtr spSign = ModelPartCache::GetInstance().GetQuestSign(GetSignKind());
    if (m_spSignNode == nullptr) {
        return;
    }
    // Runs from the last child down, so i - 1 stays a valid index even if a detach shortens the
    // list.
    for (std::uint32_t i = m_spSignNode->GetChildCount(); i > 0; i--) {
        m_spSignNode->DetachChildAt(i - 1);
    }
    if (spSign != nullptr) {
        m_spSignNode->AttachChild(spSign, true);
    }
}

std::uint32_t NpcQuestSign::GetSignKind() const {
    return LittleEndian::LoadU32(m_aucState + 8);
}
