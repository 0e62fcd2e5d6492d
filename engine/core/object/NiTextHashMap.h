#pragma once

#include <cstring>

#include "engine/core/object/NiHashMap.h"

// A hash map keyed by NUL-terminated texts, compared byte by byte. With copy-keys the map keeps
// its own heap copy of every key; without it the map keeps the caller's pointer, which must then
// outlive the item (class-name literals, for instance). A null key is allowed: it hashes to
// chain 0 and equals only another null key.
template <class TVAL>
class NiTextHashMap : public NiHashMap<const char*, TVAL> {
public:
    using Item = typename NiHashMap<const char*, TVAL>::Item;

    // NiTextHashMap
    //   Makes an empty map of uiBucketCount chains (0 is taken as 1) that copies its keys when
    //   bCopyKeys is set.
    explicit NiTextHashMap(std::uint32_t uiBucketCount = 37, bool bCopyKeys = true);

    // ~NiTextHashMap
    //   Removes every item, freeing the key copies.
    ~NiTextHashMap() override;

    // IsCopyingKeys
    //   Returns true when the map keeps its own copies of the keys.
    bool IsCopyingKeys() const { return m_bCopyKeys; }

    // HashText
    //   Returns the 32-bit hash of pcKey: h = h * 33 + c over its bytes taken as signed, so bytes
    //   above 0x7F subtract; 0 for a null or empty text.
    static std::uint32_t HashText(const char* pcKey);

protected:
    // KeyToHashIndex
    //   Returns HashText(pcKey) modulo the bucket count.
    std::uint32_t KeyToHashIndex(const char* pcKey) const override;

    // IsKeysEqual
    //   Returns true when both texts have the same bytes, or both keys are null.
    bool IsKeysEqual(const char* pcKey1, const char* pcKey2) const override;

    // SetValue
    //   Stores the value and the key (a fresh copy with copy-keys; the previous copy is freed
    //   only after the new one is made, so the key may be the item's own).
    void SetValue(Item* pkItem, const char* pcKey, const TVAL& kValue) override;

    // DeleteItem
    //   Frees the item's key copy, then destroys the item and returns it to the pool.
    void DeleteItem(Item* pkItem) override;

private:
    // CopyText
    //   Returns a heap copy of pcText for the map to own, or null for a null text.
    static char* CopyText(const char* pcText);

    // FreeText
    //   Frees a copy made by CopyText; null is ignored.
    static void FreeText(const char* pcText);

    bool m_bCopyKeys;
};

template <class TVAL>
NiTextHashMap<TVAL>::NiTextHashMap(std::uint32_t uiBucketCount, bool bCopyKeys)
    : NiHashMap<const char*, TVAL>(uiBucketCount), m_bCopyKeys(bCopyKeys) {}

template <class TVAL>
NiTextHashMap<TVAL>::~NiTextHashMap() {
    // The base destructor would no longer reach DeleteItem here, and the key copies would leak.
    this->RemoveAll();
}

template <class TVAL>
std::uint32_t NiTextHashMap<TVAL>::HashText(const char* pcKey) {
    std::uint32_t uiHash = 0;
    if (pcKey) {
        for (const char* pc = pcKey; *pc; pc++) {
            const auto iChar = static_cast<std::int32_t>(static_cast<signed char>(*pc));
            uiHash = uiHash * 33 + static_cast<std::uint32_t>(iChar);
        }
    }
    return uiHash;
}

template <class TVAL>
std::uint32_t NiTextHashMap<TVAL>::KeyToHashIndex(const char* pcKey) const {
    return HashText(pcKey) % this->GetBucketCount();
}

template <class TVAL>
bool NiTextHashMap<TVAL>::IsKeysEqual(const char* pcKey1, const char* pcKey2) const {
    if (!pcKey1 || !pcKey2) {
        return pcKey1 == pcKey2;
    }
    return std::strcmp(pcKey1, pcKey2) == 0;
}

template <class TVAL>
void NiTextHashMap<TVAL>::SetValue(Item* pkItem, const char* pcKey, const TVAL& kValue) {
    if (m_bCopyKeys) {
        const char* pcOld = pkItem->m_kKey;
        pkItem->m_kKey = CopyText(pcKey);
        FreeText(pcOld);
    } else {
        pkItem->m_kKey = pcKey;
    }
    pkItem->m_kValue = kValue;
}

template <class TVAL>
void NiTextHashMap<TVAL>::DeleteItem(Item* pkItem) {
    if (m_bCopyKeys) {
        FreeText(pkItem->m_kKey);
        pkItem->m_kKey = nullptr;
    }
    NiHashMap<const char*, TVAL>::DeleteItem(pkItem);
}

template <class TVAL>
char* NiTextHashMap<TVAL>::CopyText(const char* pcText) {
    if (!pcText) {
        return nullptr;
    }
    // Owned by the item that stores it; FreeText gives it back.
    const std::size_t uiLength = std::strlen(pcText);
    char* pcCopy = new char[uiLength + 1];
    std::memcpy(pcCopy, pcText, uiLength + 1);
    return pcCopy;
}

template <class TVAL>
void NiTextHashMap<TVAL>::FreeText(const char* pcText) {
    delete[] pcText;
}
