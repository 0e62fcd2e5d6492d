#pragma once

#include <cstdint>

#include "engine/animation/NiKeyLibrary.h"

class NiObjectStream;

// One key array as the key data objects hold it: the count, the array (made by the key
// library, owned and freed with the triple), the key type and the key size of the array's
// content and type. An empty triple is all zero; the content is fixed at construction.
class NiKeyTriple {
public:
    // NiKeyTriple
    //   An empty triple of eContent keys.
    explicit NiKeyTriple(NiKeyLibrary::KeyContent eContent) : m_eContent(eContent) {}
    ~NiKeyTriple() { Free(); }
    NiKeyTriple(const NiKeyTriple&) = delete;
    NiKeyTriple& operator=(const NiKeyTriple&) = delete;

    NiKeyLibrary::KeyContent GetContent() const { return m_eContent; }

    // GetKeys
    //   The array (null when empty) with its count, key type and key size.
    NiAnimKey* GetKeys(std::uint32_t& uiNumKeys, NiKeyLibrary::KeyType& eType,
                       std::uint8_t& ucKeySize) const {
        uiNumKeys = m_uiNumKeys;
        eType = m_eType;
        ucKeySize = m_ucKeySize;
        return m_pkKeys;
    }

    NiAnimKey* GetArray() const { return m_pkKeys; }
    std::uint32_t GetNumKeys() const { return m_uiNumKeys; }
    NiKeyLibrary::KeyType GetType() const { return m_eType; }
    std::uint8_t GetKeySize() const { return m_ucKeySize; }

    // HasKeys
    //   Whether the triple holds an array of at least one key.
    bool HasKeys() const { return m_pkKeys != nullptr && m_uiNumKeys > 0; }

    // Free
    //   Frees the array through the row of its content and type and empties the triple; Euler
    //   rotation keys give up their axis arrays first. An array of a row without a delete
    //   operation is left to its maker.
    void Free();

    // Set
    //   Takes the array without freeing the current one; a null array or a count of 0 leaves
    //   the triple empty. The key size is the library's for (content, eType).
    void Set(NiAnimKey* pkKeys, std::uint32_t uiNumKeys, NiKeyLibrary::KeyType eType);

    // Replace
    //   Free, then Set.
    void Replace(NiAnimKey* pkKeys, std::uint32_t uiNumKeys, NiKeyLibrary::KeyType eType);

    // Load
    //   Reads the count and, when it is above 0, the key type (bReadType; else eDefaultType)
    //   and the keys, runs the row's derived values (bDerived) and replaces the triple. A key
    //   type of 0 reads no keys and leaves the triple empty; a type whose row cannot load, or a
    //   row that could not read its keys, marks the stream failed (the triple is then empty).
    void Load(NiObjectStream& kStream, bool bReadType, NiKeyLibrary::KeyType eDefaultType,
              bool bDerived);

    // Save
    //   Writes the count and, when it is above 0, the key type and the keys.
    void Save(NiObjectStream& kStream) const;

    // IsEqual
    //   Equal counts, key types and key sizes, and every key pair equal under the row's
    //   comparison; false when keys exist and the row has none.
    bool IsEqual(const NiKeyTriple& kOther) const;

    // AddRangeEndKeys
    //   Makes the array hold keys at fBegin and fEnd through the key library; the key type and
    //   key size stay. An empty triple, or one whose row cannot insert, is left alone.
    void AddRangeEndKeys(float fBegin, float fEnd);

    // CopyInRange
    //   A new array of copies of the keys from fBegin to fEnd, their times shifted so that
    //   fBegin becomes 0, and its count; null and 0 for an empty triple or no key in range.
    NiAnimKey* CopyInRange(float fBegin, float fEnd, std::uint32_t& uiNewNumKeys) const;

private:
    NiKeyLibrary::KeyContent m_eContent;
    std::uint32_t m_uiNumKeys = 0;
    NiAnimKey* m_pkKeys = nullptr;
    NiKeyLibrary::KeyType m_eType = NiKeyLibrary::NULLKEY;
    std::uint8_t m_ucKeySize = 0;
};
