#pragma once

// The quest sign of a non-player character: the node above the head that holds the sign model
// of the NPC's quest state, and that state as the quest manager answered it. Refresh asks the
// quest manager again and puts the matching sign under the node.

#include <cstdint>

#include "engine/core/scene/NiNode.h"

struct NpcQuestSign {
    static constexpr std::uint32_t kStateSize = 16;

    // NpcQuestSign
    //   A new empty sign node, the state zero.
    NpcQuestSign();

    // Refresh
    //   The quest manager brings its state up to date and answers the quest-state record of
    //   the NPC's mob id (query kind 6); every child of the sign node goes and the model
    //   cache's sign of the record's kind is attached (none for a kind without a sign).
    void Refresh(std::uint16_t usMobId);

    // GetSignKind
    //   The record's third u32.
    std::uint32_t GetSignKind() const;

    NiNodePtr m_spSignNode;
    // The quest-state record; its third u32 is the sign kind.
    std::uint8_t m_aucState[kStateSize] = {};
};
