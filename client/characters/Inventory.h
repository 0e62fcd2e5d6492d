#pragma once

// Every item the player owns, by storage. A location key (u16) names a storage type in bits
// 10-15 and a slot index in bits 0-9; the bag key of slot i is 0x2400 | i. The storages:
//   type 9 the bag (144 slots, six pages of 24; only the unlocked ones are offered for new
//   items), type 8 the equipment (29, indexed by the item's equip position: 12 the weapon, 10
//   the left hand, 13 and 11 the costumes worn over them), type 12 in two parts (indexes 0-10
//   the low part, slot 0 holding the player's house item; 11-154 the high part), types 3, 13,
//   14 and 16 the house storages (98 each), type 2 the charged (item-mall) items (144), type 15
//   (42).
// Each slot holds one reference to its item or nothing; storing an item releases the slot's
// previous item and adds a reference to the new one, storing null empties the slot, and an
// index at or above a storage's size stores nothing. The item messages fill it (the zone
// login's and the house's item lists through LoadItemList, the placed items through SetItem
// and SetHouseItem); the windows, the house, the skills and the model assembly read it.

#include <cstddef>
#include <cstdint>

#include "client/characters/Item.h"
#include "client/characters/ItemClasses.h"
#include "engine/core/image/NiTexture.h"

class Inventory {
public:
    static constexpr std::uint32_t kBagSlots = 144;
    static constexpr std::uint32_t kEquipSlots = 29;
    static constexpr std::uint32_t kStore12HighSlots = 144;
    static constexpr std::uint32_t kStore12LowSlots = 11;
    static constexpr std::uint32_t kHouseSlots = 98;
    static constexpr std::uint32_t kChargedSlots = 144;
    static constexpr std::uint32_t kStore15Slots = 42;

    // The storage types of a location key.
    static constexpr std::uint8_t kTypeCharged = 2;
    static constexpr std::uint8_t kTypeHouse3 = 3;
    static constexpr std::uint8_t kTypeEquip = 8;
    static constexpr std::uint8_t kTypeBag = 9;
    static constexpr std::uint8_t kTypeStore12 = 12;
    static constexpr std::uint8_t kTypeHouse13 = 13;
    static constexpr std::uint8_t kTypeHouse14 = 14;
    static constexpr std::uint8_t kTypeStore15 = 15;
    static constexpr std::uint8_t kTypeHouse16 = 16;

    // The equipment slots the rules read: the weapon, the left hand and the costumes worn over
    // them.
    static constexpr std::uint32_t kWeaponSlot = 12;
    static constexpr std::uint32_t kLeftHandSlot = 10;
    static constexpr std::uint32_t kWeaponCostumeSlot = 13;
    static constexpr std::uint32_t kLeftHandCostumeSlot = 11;

    // The "ItemInfo.brn" row fields the equipment rules compare: a byte at 114 and the weapon
    // type (u32) at 223. A weapon of type 16 meets no requirement.
    static constexpr std::uint32_t kRuleByteOffset = 114;
    static constexpr std::uint32_t kWeaponTypeOffset = 223;
    static constexpr std::uint32_t kNoRequirementWeaponType = 16;

    // The bag's unlocked slots: (3 k + 6) x 8, k the summed value of the player's active
    // charged effects of kind 2; at most the whole bag.
    static constexpr std::uint32_t kBagExtensionKind = 2;

    // An item list: u8 item count, u8 storage type, u8 flags (bit 0: clear the storage
    // first), then the located items.
    static constexpr std::size_t kListHeaderSize = 3;

    // The storage-12 sound name's buffer ("SFX_LearnSkill" before a name is found).
    static constexpr std::size_t kSoundNameSize = 40;

    Inventory();
    ~Inventory();
    Inventory(const Inventory&) = delete;
    Inventory& operator=(const Inventory&) = delete;

    // GetPickUpPending / SetPickUpPending
    //   The pick-up pending byte: the pick-up request sets it, its answers and every item list
    //   clear it.
    std::uint8_t GetPickUpPending() const { return m_ucPickUpPending; }
    void SetPickUpPending(std::uint8_t ucPending) { m_ucPickUpPending = ucPending; }

    // ---- Lookup ----

    // GetBagItem / GetEquippedItem / GetStore12LowItem / GetStore12HighItem
    //   The item in that slot (bag 0-143, equipment 0-28, storage 12's low part 0-10 and high
    //   part 0-143); null for an empty slot or an index outside.
    Item* GetBagItem(std::uint32_t uiIndex) const;
    Item* GetEquippedItem(std::uint32_t uiIndex) const;
    Item* GetStore12LowItem(std::uint32_t uiIndex) const;
    Item* GetStore12HighItem(std::uint32_t uiIndex) const;

    // GetItem
    //   The item at a storage type's slot index (type 12: indexes 0-10 the low part, 11-154
    //   the high part); null for an empty slot, an index past the storage or another type.
    Item* GetItem(std::uint8_t ucType, std::uint32_t uiIndex) const;

    // GetPremiumActionItem
    //   The item of storage 15 (the premium actions) at the index; null for an empty slot and
    //   for an index of 42 or more.
    Item* GetPremiumActionItem(std::uint32_t uiIndex) const;

    // FindItemById
    //   Null for 65535; else the first equipment slot's item (0-28) with that id, else the
    //   first bag slot's (0-143); null when none.
    Item* FindItemById(std::uint16_t usItemId) const;

    // GetItemByKind
    //   The item of a MiniHouse item page (kinds 3, 13, 14 and 16) at the index; null for any
    //   other kind, an empty slot or an index past the page.
    Item* GetItemByKind(std::uint8_t ucKind, std::uint32_t uiIndex) const;

    // GetSlotIcon / SetSlotIcon / GetIconChangeCount
    //   The icon kept for bag slot 0-143 (null outside). Setting one holds a reference to it
    //   and releases the one before (nothing for the same icon) and counts one change, also
    //   when the icon stays; an index outside changes and counts nothing.
    NiTexture* GetSlotIcon(std::uint32_t uiIndex) const;
    void SetSlotIcon(NiTexture* pkIcon, std::uint32_t uiIndex);
    std::uint32_t GetIconChangeCount() const { return m_uiIconChangeCount; }

    // ClearSlotIcons
    //   Releases the icons kept for the bag slots.
    void ClearSlotIcons();

    // CountItemsById
    //   Over the 144 bag slots: the counts of the stacking items (GetMaxStack not 1) with that
    //   id, and 1 for each other item with that id.
    std::uint32_t CountItemsById(std::uint16_t usItemId) const;

    // CountBagItems
    //   The number of occupied bag slots (all 144).
    std::uint32_t CountBagItems() const;

    // CountStackedById
    //   The counts of the items with that id whose GetMaxStack is above 1, over the equipment
    //   slots, then the bag slots.
    std::uint32_t CountStackedById(std::uint16_t usItemId) const;

    // CountStatResetItems / CountSkillResetItems
    //   The counts of the bag items whose index name is "FreeStatusReloadOne" /
    //   "SkillReloadbundleOne".
    std::uint32_t CountStatResetItems() const;
    std::uint32_t CountSkillResetItems() const;

    // GetUnlockedBagSlots
    //   (3 k + 6) x 8 = 48 + 24 k, k the summed value of the active charged effects of kind 2
    //   (GetChargedEffectValue); at most 144.
    std::uint32_t GetUnlockedBagSlots() const;

    // FindStackSlot
    //   The lowest unlocked bag slot holding an item with the item's id whose GetMaxStack
    //   exceeds its GetCount; else the lowest empty unlocked bag slot; else -1 (also for null).
    int FindStackSlot(const Item* pkItem) const;

    // HasRoomFor
    //   Walks all 144 bag slots in order: true at the first empty slot or slot holding the id
    //   with a count below its maximum stack; false when none.
    bool HasRoomFor(std::uint16_t usItemId) const;

    // IsBagFull
    //   True when every unlocked bag slot is occupied (also when none is unlocked).
    bool IsBagFull() const;

    // CountFreeBagSlots
    //   The number of empty unlocked bag slots.
    std::uint32_t CountFreeBagSlots() const;

    // FindLicenseClearItem / FindMVaultItem
    //   The first bag slot whose item's index name is "LicenseClear" / begins with "MVault":
    //   writes its bag key, true; false (the key unchanged) when none.
    bool FindLicenseClearItem(std::uint16_t& rusKey) const;
    bool FindMVaultItem(std::uint16_t& rusKey) const;

    // FindHouseItemByKey
    //   The first item of storages 3, 13, 14 and 16 (in that order, slots in order) whose u16
    //   at record offset 3 is the key; null when none.
    Item* FindHouseItemByKey(std::uint16_t usKey) const;

    // GetEquippedWeapon
    //   The class-5 item of equipment slot 12, else the class-5 item of slot 10; null when
    //   neither holds one.
    Weapon* GetEquippedWeapon() const;

    // GetEquippedClass26
    //   The class-26 item of equipment slot 13, else the class-26 item of slot 11; null when
    //   neither holds one.
    Class26Item* GetEquippedClass26() const;

    // GetStore12FirstViewByte
    //   For the item in storage-12 slot 0 (present, id not 65535, with an "ItemViewInfo.brn"
    //   row): the first byte of the "MiniHouse.brn" row whose name is the view row's name; 0
    //   when any step fails.
    std::uint8_t GetStore12FirstViewByte() const;

    // GetStore12FirstSoundName
    //   The same lookup; copies that row's text at offset 34 (cut to 39 bytes, and to the
    //   row's end) into a 40-byte static buffer and returns the buffer. The buffer starts as
    //   "SFX_LearnSkill" and keeps the last copied text when a lookup fails.
    const char* GetStore12FirstSoundName() const;

    // ---- Equipment rules (pucRow: the "ItemInfo.brn" row of the item to equip) ----

    // IsRuledEquipClass
    //   Whether the row's class is 5, 26 or 7; false for null.
    static bool IsRuledEquipClass(const std::uint8_t* pucRow);

    // CanEquip
    //   Class 5: CanEquipWeapon; class 7: CanEquipClass7; class 26: CanEquipClass26; other
    //   classes (and null) true.
    bool CanEquip(const std::uint8_t* pucRow) const;

    // CanEquipWeapon
    //   True when no class-26 item is equipped; else true only when its row has the same
    //   weapon type and the same byte at 114 as the row.
    bool CanEquipWeapon(const std::uint8_t* pucRow) const;

    // CanEquipClass26
    //   For the items of equipment slots 10 and 12 that exist: a class-5 item must have the
    //   row's weapon type, and every such item the row's byte at 114; true when all pass.
    bool CanEquipClass26(const std::uint8_t* pucRow) const;

    // CanEquipClass7
    //   True when no class-26 item is equipped; else true when its byte at 114 is the row's.
    bool CanEquipClass7(const std::uint8_t* pucRow) const;

    // IsWeaponTypeEquipped
    //   Whether the equipped weapon meets a skill's requirement kind, by the weapon's row r
    //   (none: every kind that needs r is false; a weapon type 16: every kind is false). Kind
    //   0: byte 114 of r is 0; 1: it is 1; 2 and 6: true; 3: byte 114 is 0 or 1, or the type
    //   is 2, 3, 5, 10, 11, 13, 17 or 18; 4: type 13; 5: type 5; 7: the item of equipment
    //   slot 10 has class 7; 8: type 2; 9: type 10; 10: type 3; 11: type 11; 12: type 18; 13:
    //   type 17; kinds above 13: false. A field the row is too short for meets nothing.
    bool IsWeaponTypeEquipped(std::uint32_t uiKind) const;

    // UseClass26Charge
    //   The equipped class-26 item's value (GetValue32) lowered by 1, not below 0; nothing
    //   without one.
    void UseClass26Charge();

    // ---- Storing ----

    // SetItem
    //   By storage type: 2 SetChargedItem; 8 the equipment; 9 the bag; 12 an index below 11 the
    //   low part, else the high part at index - 11; 15 SetStore15Item; other types nothing.
    void SetItem(std::uint8_t ucType, Item* pkItem, std::uint32_t uiIndex);

    // SetEquipItem / SetBagItem
    //   Stores the item (null empties the slot) into the equipment / the bag.
    void SetEquipItem(Item* pkItem, std::uint32_t uiIndex);
    void SetBagItem(Item* pkItem, std::uint32_t uiIndex);

    // SetChargedItem / SetStore15Item
    //   Stores the item into the charged items / storage 15 and, when it was stored, adds 1 to
    //   that storage's count.
    void SetChargedItem(Item* pkItem, std::uint32_t uiIndex);
    void SetStore15Item(Item* pkItem, std::uint32_t uiIndex);

    // SetHouseItem
    //   Stores the item into house storage 3, 13, 14 or 16 when the index is below 98; true
    //   when stored and the item is not null. Another type stores nothing (false).
    bool SetHouseItem(std::uint8_t ucType, std::uint32_t uiIndex, Item* pkItem);

    // GetChargedCount / GetStore15Count
    //   The stores through SetChargedItem / SetStore15Item since the storage was last cleared.
    std::int32_t GetChargedCount() const { return m_iChargedCount; }
    std::int32_t GetStore15Count() const { return m_iStore15Count; }

    // ---- Loading ----

    // LoadItemList
    //   An item list of uiLength bytes, measured whole first: a list whose header or any item
    //   does not fit is refused (0, nothing changed). Then, when flags bit 0 is set and the
    //   header's type is 2, 3, 8, 9, 12 (both parts), 13, 14, 15 or 16, that storage is
    //   cleared; each located item is read (Item::CreateFromPacketC) and goes to the storage
    //   its own key names: 2, 8, 9 and 15 at the key's index (the counts unchanged), 12 as
    //   SetItem does, 3 only into an empty slot below 98, 13, 14 and 16 below 98; an item no
    //   storage takes is destroyed. Returns 3 + the bytes the items took.
    std::size_t LoadItemList(const std::uint8_t* pucBody, std::size_t uiLength);

    // ReceiveItems
    //   The zone login's item list: LoadItemList of a body the list uses up exactly; false,
    //   nothing changed, for a body that is short, long or refused.
    bool ReceiveItems(const std::uint8_t* pucBody, std::size_t uiLength);

    // ---- Clearing (each releases every item of its storage and empties the slots) ----

    // ClearBag / ClearEquip / ClearStore12 (both parts) / ClearHouse3 / ClearHouse13 /
    // ClearHouse14 / ClearHouse16
    void ClearBag();
    void ClearEquip();
    void ClearStore12();
    void ClearHouse3();
    void ClearHouse13();
    void ClearHouse14();
    void ClearHouse16();

    // ClearCharged / ClearStore15
    //   Also zero the storage's count.
    void ClearCharged();
    void ClearStore15();

    // ClearHouseItems
    //   The four house storages (house editing has ended).
    void ClearHouseItems();

    // ClearAll
    //   The bag, the equipment, the charged items, storage 12, storages 3, 13, 14 and storage
    //   15; storage 16 keeps its items.
    void ClearAll();

    // Clear
    //   ClearAll (the return to the login screens).
    void Clear() { ClearAll(); }

    // GetMapChangeFlag / SetMapChangeFlag / ClearMapChangeFlag
    //   The inventory record's flag byte that a same-server map change clears.
    std::uint8_t GetMapChangeFlag() const { return m_ucMapChangeFlag; }
    void SetMapChangeFlag(std::uint8_t ucFlag) { m_ucMapChangeFlag = ucFlag; }
    void ClearMapChangeFlag() { m_ucMapChangeFlag = 0; }

private:
    // MeasureItemList
    //   The bytes the item list takes (3 + its items' consumed counts); 0 when its header or
    //   an item does not fit uiLength.
    static std::size_t MeasureItemList(const std::uint8_t* pucBody, std::size_t uiLength);

    // ClearStorageOfList
    //   The clear of a list's storage type; nothing for a type a list does not clear.
    void ClearStorageOfList(std::uint8_t ucType);

    // SetStore12Item
    //   Stores into storage 12: an index below 11 the low part, else the high part at index -
    //   11; whether it was stored.
    bool SetStore12Item(Item* pkItem, std::uint32_t uiIndex);

    // StoreLocated
    //   Puts a read item at its location key's storage and slot; false when none takes it.
    bool StoreLocated(Item* pkItem, std::uint16_t usLocation);

    // SumBagCounts
    //   The counts of the bag items whose index name is pcName.
    std::uint32_t SumBagCounts(const char* pcName) const;

    // FindStore12FirstMiniHouseRow
    //   The "MiniHouse.brn" row of storage 12's slot-0 item (see GetStore12FirstViewByte);
    //   null when a step fails.
    const std::uint8_t* FindStore12FirstMiniHouseRow() const;

    std::uint8_t m_ucPickUpPending = 0;
    CountedItem* m_apkBag[kBagSlots];
    CountedItem* m_apkEquip[kEquipSlots];
    CountedItem* m_apkStore12High[kStore12HighSlots];
    CountedItem* m_apkStore12Low[kStore12LowSlots];
    CountedItem* m_apkHouse3[kHouseSlots];
    CountedItem* m_apkHouse13[kHouseSlots];
    CountedItem* m_apkHouse14[kHouseSlots];
    CountedItem* m_apkHouse16[kHouseSlots];
    CountedItem* m_apkCharged[kChargedSlots];
    std::int32_t m_iChargedCount;
    CountedItem* m_apkStore15[kStore15Slots];
    std::int32_t m_iStore15Count;
    std::uint8_t m_ucMapChangeFlag;
    NiRefPtr<NiTexture> m_aspSlotIcons[kBagSlots];
    std::uint32_t m_uiIconChangeCount = 0;
};

// The player's inventory, from program start to exit.
extern Inventory g_kInventory;
