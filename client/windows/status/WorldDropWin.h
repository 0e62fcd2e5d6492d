#pragma once

// The world drop target: an invisible window as large as the screen under every other window
// (the framework shows it with KtWindowManager::ShowWindowAtBack: the background layer, drawn
// first and offered input and drops after all others). A drag
// that ends over the game world lands on it: an item from the bag, the equipment or a house
// furniture storage is dropped on the ground at the player's position through a
// GroundDropRequest, other drags end without effect. A left click on it while an item waits for
// its target cancels the targeting.

#include <cstddef>
#include <cstdint>

#include "client/game/base/EventTreeNode.h"
#include "client/ui/KtWin.h"

class Item;
class KtFrameWork;

class WorldDropWin : public KtWin {
public:
    using KtWin::Create;

    // The framework message that cancels the item targeting, and the cursor mode it cancels.
    static constexpr std::uint32_t kCancelTargetMessage = 252;
    static constexpr std::uint32_t kTargetingCursorMode = 1;
    // The interface sound of a quick-slot icon dropped on the world.
    static constexpr std::uint32_t kQuickSlotDropSound = 3;

    WorldDropWin();

    // ProcessMouse
    //   A left press over the window while the cursor mode is 1 posts framework message 252;
    //   the window never counts as hit and takes no mouse event.
    void ProcessMouse(bool& rbHit) override;

    // OnDrop
    //   Without a payload, with a non-zero flags word or from a source kind other than 0, 1
    //   and 14 to 17: not consumed (a quick-slot icon also plays interface sound 3, an academy
    //   reward is handed back). Otherwise a GroundDropRequest of the slot key, the count and
    //   the player's position, listening to the owner, joins the event tree; consumed. Not
    //   consumed without a player character.
    bool OnDrop(KtDragObject* pkDrag, std::int32_t iX, std::int32_t iY) override;

    // Create
    //   KtWin's Create at (0, 0) with the size, no parent, no name; keeps the owner.
    virtual bool Create(std::uint32_t uiWidth, std::uint32_t uiHeight, KtFrameWork* pkOwner);

    KtFrameWork* GetOwner() const { return m_pkOwner; }

private:
    KtFrameWork* m_pkOwner;
};

// CreateWorldDropWin
//   A registered window that accepts drops, made by Create; null (unregistered and released)
//   when Create fails.
WorldDropWin* CreateWorldDropWin(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                 KtFrameWork* pkOwner);

// The request that drops one item on the ground (12/7, answered by 12/8). Made per drop and
// owned by the event tree, which starts it on the next pass and ends it once it is finished.
class GroundDropRequest : public EventTreeNode {
public:
    // The body: u16 slot key, u32 count, u32 x, u32 y, packed.
    static constexpr std::size_t kBodySize = 14;
    // The answer's result that tells the quest manager the item's new count.
    static constexpr std::uint16_t kQuestCountResult = 0x0301;

    // GroundDropRequest
    //   The body of the drop, under the event tree's root.
    GroundDropRequest(std::uint16_t usKey, std::uint32_t uiCount, std::uint32_t uiX,
                      std::uint32_t uiY);

    // OnStart
    //   With the key's item present (bag below 144, equipment below 29, the furniture storages
    //   3, 13, 14 and 16) and known to the item table: 12/7 with the body through the
    //   framework's send. Otherwise, or when the send is refused, the request finishes.
    void OnStart() override;

    // OnNetMessage
    //   Takes 12/8: when the key's item is there and the result (the first u16) is 0x0301,
    //   the quest manager gets the bag's count of its id. The request finishes. A body shorter
    //   than 2 bytes is not taken.
    bool OnNetMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand, std::uint32_t uiLength,
                      const std::uint8_t* pucBody) override;

    // OnEvent
    //   A message-box answer (event 26) of 1 finishes the request.
    void OnEvent(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) override;

    const std::uint8_t* GetBody() const { return m_aucBody; }
    std::uint16_t GetKey() const;

    // FindItem
    //   The item of a slot key: bag slots below 144, equipment slots below 29 and the four
    //   furniture storages; null for other storages, indices outside and empty slots.
    static Item* FindItem(std::uint16_t usKey);

private:
    std::uint8_t m_aucBody[kBodySize];
};
