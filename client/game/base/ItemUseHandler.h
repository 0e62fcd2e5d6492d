#pragma once

// The item-use handler: the event-tree node that carries out the use of a bag item once a
// window has handed it the item's bag slot. One exists at a time, made on first use and
// forgotten when it is destroyed; it answers to its listener and its owner (the game
// framework). So far it keeps the slot it was handed; what a use sends comes with the game
// framework.

#include <cstdint>

#include "client/game/base/EventTreeNode.h"

class ItemUseHandler : public EventTreeNode {
public:
    // No bag slot handed over.
    static constexpr std::int32_t kNoSlot = -1;

    // Get
    //   The handler, made (in the event tree, under its root) on first use; null only when
    //   memory runs out.
    static ItemUseHandler* Get();

    // Exists
    //   Whether a handler has been made and is still alive.
    static bool Exists();

    ~ItemUseHandler() override;

    // SetSlotIndex / GetSlotIndex
    //   The bag slot whose item is to be used.
    void SetSlotIndex(std::uint32_t uiSlot) { m_iSlotIndex = static_cast<std::int32_t>(uiSlot); }
    std::int32_t GetSlotIndex() const { return m_iSlotIndex; }

    // SetOwner / GetOwner
    //   The node that owns the use (the game framework), not held.
    void SetOwner(KtEventNode* pkOwner) { m_pkOwner = pkOwner; }
    KtEventNode* GetOwner() const { return m_pkOwner; }

private:
    ItemUseHandler();

    std::int32_t m_iSlotIndex;
    KtEventNode* m_pkOwner;
};
