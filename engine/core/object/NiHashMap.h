#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>

#include "engine/core/object/NiItemPool.h"

// A chained hash map whose hashing, key comparison and item handling are virtual, so that the
// text-keyed map (NiTextHashMap.h) and maps with owning values can change them. Items come from
// the process-wide item pool. This base hashes pointer and integer keys: the key modulo the
// bucket count, keys equal when identical.
//
// A subclass that overrides ClearValue or DeleteItem must call RemoveAll in its own destructor:
// by the time this destructor runs, the overrides are gone.
template <class TKEY, class TVAL>
class NiHashMap {
public:
    struct Item {
        Item* m_pkNext;
        TKEY m_kKey;
        TVAL m_kValue;
    };
    static_assert(sizeof(Item) <= NiItemPool::RECORD_SIZE, "a map item must fit a pool record");
    static_assert(alignof(Item) <= NiItemPool::RECORD_ALIGN);

    // A position walks the items; null means there is none.
    using Position = const Item*;

    // NiHashMap
    //   Makes an empty map of uiBucketCount chains; 0 buckets is taken as 1.
    explicit NiHashMap(std::uint32_t uiBucketCount = 37);

    // ~NiHashMap
    //   Removes every item and frees the bucket table.
    virtual ~NiHashMap();

    NiHashMap(const NiHashMap&) = delete;
    NiHashMap& operator=(const NiHashMap&) = delete;

    // GetCount
    //   Returns the number of items.
    std::uint32_t GetCount() const { return m_uiCount; }

    // IsEmpty
    //   Returns true when the map holds no item.
    bool IsEmpty() const { return m_uiCount == 0; }

    // GetBucketCount
    //   Returns the number of chains.
    std::uint32_t GetBucketCount() const { return m_uiBucketCount; }

    // GetAt
    //   Returns true and the key's value in kValue, or false (kValue untouched) when the key is
    //   absent.
    bool GetAt(TKEY kKey, TVAL& kValue) const;

    // SetAt
    //   Stores kValue under kKey, replacing the value of a key already present (the count is then
    //   unchanged) or adding a new item at the head of its chain.
    void SetAt(TKEY kKey, const TVAL& kValue);

    // RemoveAt
    //   Removes kKey's item and returns true, or returns false when the key is absent.
    bool RemoveAt(TKEY kKey);

    // RemoveAll
    //   Removes every item; the bucket table stays.
    void RemoveAll();

    // GetFirstPos
    //   Returns the first item of the first non-empty chain, or null for an empty map.
    Position GetFirstPos() const;

    // GetNext
    //   Gives kPos's key and value, then moves kPos to the next item of its chain or the head of
    //   the next non-empty chain, or to null after the last item. A null kPos is left alone.
    void GetNext(Position& kPos, TKEY& kKey, TVAL& kValue) const;

protected:
    // KeyToHashIndex
    //   Returns the chain for kKey, below the bucket count.
    virtual std::uint32_t KeyToHashIndex(TKEY kKey) const;

    // IsKeysEqual
    //   Returns true when the two keys name the same item.
    virtual bool IsKeysEqual(TKEY kKey1, TKEY kKey2) const;

    // SetValue
    //   Stores kKey and kValue in pkItem.
    virtual void SetValue(Item* pkItem, TKEY kKey, const TVAL& kValue);

    // ClearValue
    //   Lets go of what pkItem's value owns; nothing for plain values.
    virtual void ClearValue(Item* pkItem);

    // NewItem
    //   Returns an empty item taken from the item pool.
    virtual Item* NewItem();

    // DeleteItem
    //   Destroys pkItem's value (releasing a smart pointer) and returns the item to the pool.
    virtual void DeleteItem(Item* pkItem);

private:
    std::uint32_t m_uiBucketCount;
    std::unique_ptr<Item*[]> m_ppkBuckets;
    std::uint32_t m_uiCount;
};

template <class TKEY, class TVAL>
NiHashMap<TKEY, TVAL>::NiHashMap(std::uint32_t uiBucketCount)
    : m_uiBucketCount(uiBucketCount ? uiBucketCount : 1),
      m_ppkBuckets(std::make_unique<Item*[]>(m_uiBucketCount)), m_uiCount(0) {}

template <class TKEY, class TVAL>
NiHashMap<TKEY, TVAL>::~NiHashMap() {
    RemoveAll();
}

template <class TKEY, class TVAL>
bool NiHashMap<TKEY, TVAL>::GetAt(TKEY kKey, TVAL& kValue) const {
    for (const Item* pkItem = m_ppkBuckets[KeyToHashIndex(kKey)]; pkItem;
         pkItem = pkItem->m_pkNext) {
        if (IsKeysEqual(pkItem->m_kKey, kKey)) {
            kValue = pkItem->m_kValue;
            return true;
        }
    }
    return false;
}

template <class TKEY, class TVAL>
void NiHashMap<TKEY, TVAL>::SetAt(TKEY kKey, const TVAL& kValue) {
    const std::uint32_t uiIndex = KeyToHashIndex(kKey);
    for (Item* pkItem = m_ppkBuckets[uiIndex]; pkItem; pkItem = pkItem->m_pkNext) {
        if (IsKeysEqual(pkItem->m_kKey, kKey)) {
            ClearValue(pkItem);
            SetValue(pkItem, kKey, kValue);
            return;
        }
    }
    Item* pkItem = NewItem();
    if (!pkItem) {
        return;
    }
    SetValue(pkItem, kKey, kValue);
    pkItem->m_pkNext = m_ppkBuckets[uiIndex];
    m_ppkBuckets[uiIndex] = pkItem;
    m_uiCount++;
}

template <class TKEY, class TVAL>
bool NiHashMap<TKEY, TVAL>::RemoveAt(TKEY kKey) {
    Item** ppkLink = &m_ppkBuckets[KeyToHashIndex(kKey)];
    for (Item* pkItem = *ppkLink; pkItem; ppkLink = &pkItem->m_pkNext, pkItem = *ppkLink) {
        if (IsKeysEqual(pkItem->m_kKey, kKey)) {
            *ppkLink = pkItem->m_pkNext;
            ClearValue(pkItem);
            DeleteItem(pkItem);
            m_uiCount--;
            return true;
        }
    }
    return false;
}

template <class TKEY, class TVAL>
void NiHashMap<TKEY, TVAL>::RemoveAll() {
    for (std::uint32_t ui = 0; ui < m_uiBucketCount; ui++) {
        while (Item* pkItem = m_ppkBuckets[ui]) {
            m_ppkBuckets[ui] = pkItem->m_pkNext;
            ClearValue(pkItem);
            DeleteItem(pkItem);
        }
    }
    m_uiCount = 0;
}

template <class TKEY, class TVAL>
typename NiHashMap<TKEY, TVAL>::Position NiHashMap<TKEY, TVAL>::GetFirstPos() const {
    for (std::uint32_t ui = 0; ui < m_uiBucketCount; ui++) {
        if (m_ppkBuckets[ui]) {
            return m_ppkBuckets[ui];
        }
    }
    return nullptr;
}

template <class TKEY, class TVAL>
void NiHashMap<TKEY, TVAL>::GetNext(Position& kPos, TKEY& kKey, TVAL& kValue) const {
    if (!kPos) {
        return;
    }
    kKey = kPos->m_kKey;
    kValue = kPos->m_kValue;
    if (kPos->m_pkNext) {
        kPos = kPos->m_pkNext;
        return;
    }
    for (std::uint32_t ui = KeyToHashIndex(kPos->m_kKey) + 1; ui < m_uiBucketCount; ui++) {
        if (m_ppkBuckets[ui]) {
            kPos = m_ppkBuckets[ui];
            return;
        }
    }
    kPos = nullptr;
}

template <class TKEY, class TVAL>
std::uint32_t NiHashMap<TKEY, TVAL>::KeyToHashIndex(TKEY kKey) const {
    if constexpr (std::is_pointer_v<TKEY>) {
        return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(kKey) % m_uiBucketCount);
    } else if constexpr (std::is_enum_v<TKEY>) {
        using Unsigned = std::make_unsigned_t<std::underlying_type_t<TKEY>>;
        return static_cast<std::uint32_t>(static_cast<Unsigned>(kKey) % m_uiBucketCount);
    } else {
        // A negative key hashes as its unsigned value of the same width.
        using Unsigned = std::make_unsigned_t<TKEY>;
        return static_cast<std::uint32_t>(static_cast<Unsigned>(kKey) % m_uiBucketCount);
    }
}

template <class TKEY, class TVAL>
bool NiHashMap<TKEY, TVAL>::IsKeysEqual(TKEY kKey1, TKEY kKey2) const {
    return kKey1 == kKey2;
}

template <class TKEY, class TVAL>
void NiHashMap<TKEY, TVAL>::SetValue(Item* pkItem, TKEY kKey, const TVAL& kValue) {
    pkItem->m_kKey = kKey;
    pkItem->m_kValue = kValue;
}

template <class TKEY, class TVAL>
void NiHashMap<TKEY, TVAL>::ClearValue(Item* /*pkItem*/) {}

template <class TKEY, class TVAL>
typename NiHashMap<TKEY, TVAL>::Item* NiHashMap<TKEY, TVAL>::NewItem() {
    return ::new (NiItemPool::TakeRecord()) Item{};
}

template <class TKEY, class TVAL>
void NiHashMap<TKEY, TVAL>::DeleteItem(Item* pkItem) {
    pkItem->~Item();
    NiItemPool::ReturnRecord(pkItem);
}
