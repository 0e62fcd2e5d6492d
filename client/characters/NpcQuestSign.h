#pragma once

// The quest sign of a non-player character: the node above the head that holds the sign model
// of the NPC's quest state, and that state as the quest manager answered it. The sign is
// chosen with the quest windows; until then the node stays empty.

#include <cstdint>

#include "engine/core/scene/NiNode.h"

struct NpcQuestSign {
    static constexpr std::uint32_t kStateSize = 16;

    // NpcQuestSign
    //   A new empty sign node, the state zero.
    NpcQuestSign();

    NiNodePtr m_spSignNode;
    // The quest-state record; its third u32 is the sign kind.
    std::uint8_t m_aucState[kStateSize] = {};
};
