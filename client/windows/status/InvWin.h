#pragma once

// The inventory window's slot button: one per bag slot and one per shown equipment slot. It
// mirrors one slot of the player's inventory (the item's icon and count), greys itself while the
// item is taken by another window, posts its clicks to the inventory window with its slot index,
// shows the item tooltip on hover and decides what a drop on it means. Bag buttons that do not
// belong to the shown page are inactive: hidden and refusing drops.

#include <cstdint>

#include "client/ui/KtWinIconSlot.h"

class InvWin : public KtWinIconSlot {
    NiDeclareTypeRecord(InvWin, KtWin);

public:
    using KtWinIconSlot::Create;

    // The storage types a button mirrors.
    static constexpr std::uint32_t kBagStorage = 9;
    static constexpr std::uint32_t kEquipStorage = 8;
    static constexpr std::uint32_t kNoSlot = 0xFFFFFFFF;

    // The emissive level of a greyed button.
    static constexpr float kGreyLevel = 0.4f;

    // InvWin
    //   Slot index -1, storage type 9, inactive, not greyed.
    InvWin();
    ~InvWin() override;

    // ---- Overrides ----

    // Update
    //   Shows the item of its inventory slot when it changed; inactive: hidden and refusing
    //   drops; active: shown and taking drops (hidden again without an item), then the slot
    //   button's update.
    void Update(float fTime) override;

    // OnDrop
    //   Refused when greyed, inactive, or without a drag object or payload; a non-zero flags
    //   word only in inventory mode 1; source kinds 0, 1, 2, 3, 5, 6, 7, 13 and 19 only; then
    //   the parent inventory window's bag or equipment drop. True when consumed.
    bool OnDrop(KtDragObject* pkDrag, std::int32_t iX, std::int32_t iY) override;

    // ShowToolTip
    //   Refreshes the button; with an item, not greyed, a parent and a tooltip window: the item
    //   tooltip (with the sell price outside modes 0 and 2), shown and placed.
    void ShowToolTip() override;

    // OnClick / OnRightClick (the left and right commands)
    //   Unless greyed: (left or right command id, slot index) to the parent window.
    void OnClick() override;
    void OnRightClick() override;

    // Create
    //   The 32 x 32 slot with its count label at (x, y) under the parent, the slot index kept,
    //   the count label shown and the button added to the cooldown-slot list.
    virtual bool Create(std::int32_t iX, std::int32_t iY, std::uint32_t uiSlot, KtWin* pkParent);

    // SetGreyed
    //   Greys the button (emissive 0.4) or restores it (1.0); the vertex-colour and material
    //   properties are added once.
    void SetGreyed(bool bOn);

    std::uint32_t GetSlotIndex() const { return m_uiSlotIndex; }
    std::uint32_t GetStorageType() const { return m_uiStorageType; }
    void SetStorageType(std::uint32_t uiType) { m_uiStorageType = uiType; }
    bool IsActive() const { return m_ucActive != 0; }
    void SetActive(bool bOn) { m_ucActive = bOn ? 1 : 0; }
    bool IsGreyed() const { return m_ucGreyed != 0; }

private:
    std::uint32_t m_uiSlotIndex;
    std::uint32_t m_uiStorageType;
    std::uint8_t m_ucActive;
    std::uint8_t m_ucGreyed;
};

// CreateInvWin
//   A registered button made by Create; null (unregistered and released) when Create fails.
InvWin* CreateInvWin(std::int32_t iX, std::int32_t iY, std::uint32_t uiSlot, KtWin* pkParent);
