#pragma once

// The guild tournament reward storage as the server sent it: the money, a third value of the
// server's and 36 item slots. One global store (GetGuildStorageStore).

#include <cstddef>
#include <cstdint>

class CountedItem;

class GuildStorageStore {
public:
    // The slots of the store, and the location kind of a guild storage record's slot key.
    static constexpr std::size_t kSlotCount = 36;
    static constexpr std::uint16_t kLocationKind = 4;
    // The message head: money halves at 2 and 6, the third value at 10, the count at 18.
    static constexpr std::size_t kHeaderSize = 19;

    // GuildStorageStore
    //   No money, third value 0, every slot empty.
    GuildStorageStore();

    // ~GuildStorageStore
    //   Releases every item.
    ~GuildStorageStore();

    GuildStorageStore(const GuildStorageStore&) = delete;
    GuildStorageStore& operator=(const GuildStorageStore&) = delete;

    // Load
    //   Takes the guild storage message of uiLength bytes: the third value (u32 at 10), the
    //   money (u32 at 2 low, u32 at 6 high), the u8 record count at 18 and the packed item
    //   records from 19, of which those of location kind 4 with an index below 36 are stored;
    //   every earlier item is released first. True; false for a message shorter than its
    //   head or a cut record, the store unchanged.
    bool Load(const std::uint8_t* pucMessage, std::size_t uiLength);

    // GetMoney / SetMoney
    //   The storage money.
    std::uint64_t GetMoney() const { return m_ullMoney; }
    void SetMoney(std::uint64_t ullMoney) { m_ullMoney = ullMoney; }

    // GetThirdValue
    //   The server's third value of the last message; 0 before any.
    std::uint32_t GetThirdValue() const { return m_uiThirdValue; }

    // GetAt
    //   The item of the slot; null when empty or for an index of 36 or more.
    CountedItem* GetAt(std::size_t uiIndex) const;

    // SetAt
    //   Puts the item (null empties) into the slot with reference counting; the same item
    //   again changes nothing; ignored for 36 or more.
    void SetAt(CountedItem* pkItem, std::size_t uiIndex);

    // Remove
    //   Releases the slot's item; ignored for 36 or more.
    void Remove(std::size_t uiIndex);

    // Clear
    //   Releases every item; the money stays.
    void Clear();

private:
    std::uint64_t m_ullMoney;
    std::uint32_t m_uiThirdValue;
    CountedItem* m_apkItems[kSlotCount];
};

// GetGuildStorageStore
//   The guild tournament reward storage.
GuildStorageStore& GetGuildStorageStore();
