#pragma once

// The player's storage as the server sent it: the money and 144 item slots. The network
// handlers write it, the storage window reads it; one global store (GetStorageStore).

#include <cstddef>
#include <cstdint>

class CountedItem;

class StorageStore {
public:
    // The slots of the store, and the location kind of a storage record's slot key.
    static constexpr std::size_t kSlotCount = 144;
    static constexpr std::uint16_t kLocationKind = 6;
    // The message head: money low and high halves, then the record count.
    static constexpr std::size_t kHeaderSize = 9;

    // StorageStore
    //   No money, every slot empty.
    StorageStore();

    // ~StorageStore
    //   Releases every item.
    ~StorageStore();

    StorageStore(const StorageStore&) = delete;
    StorageStore& operator=(const StorageStore&) = delete;

    // Load
    //   Takes the storage message of uiLength bytes: money (u32 at 0 low, u32 at 4 high), the
    //   u8 record count at 8 and the packed item records from 9. The records of location kind 6
    //   with an index below 144 are stored at their index, the others released; every earlier
    //   item is released first. True; false for a message shorter than its head or a cut
    //   record, the store unchanged.
    bool Load(const std::uint8_t* pucMessage, std::size_t uiLength);

    // GetMoney / SetMoney
    //   The storage money.
    std::uint64_t GetMoney() const { return m_ullMoney; }
    void SetMoney(std::uint64_t ullMoney) { m_ullMoney = ullMoney; }

    // GetAt
    //   The item of the slot; null when empty or for an index of 144 or more.
    CountedItem* GetAt(std::size_t uiIndex) const;

    // SetAt
    //   Puts the item (null empties) into the slot, adding its reference and releasing the
    //   item before; the same item again changes nothing; ignored for 144 or more.
    void SetAt(CountedItem* pkItem, std::size_t uiIndex);

    // Clear
    //   Releases every item; the money stays.
    void Clear();

    // GetUsableSlotCount
    //   The slots the storage extensions open: (extensions x 9 + 18) x 4, at most 144, where
    //   the extensions are the charged-effect value of kind 3 (negative counts as none).
    static std::size_t GetUsableSlotCount();

    // FindSlotFor
    //   Where the item would go among the usable slots: the first holding an item of the same
    //   id whose count is below its maximum stack, else the first empty one; -1 when none is
    //   left or for a null item.
    int FindSlotFor(const CountedItem* pkItem) const;

private:
    std::uint64_t m_ullMoney;
    CountedItem* m_apkItems[kSlotCount];
};

// GetStorageStore
//   The player's storage.
StorageStore& GetStorageStore();
