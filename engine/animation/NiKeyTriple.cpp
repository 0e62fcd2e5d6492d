/*
 * Holds one key array and leaves the work that depends on the kind of key to the operation row the
 * key library gives for the triple's content and type. Array, count, type and key size change
 * together, so an empty triple is zero in all four. Load builds the new array in locals and hands
 * it over through Replace, which frees the old one first. Range copies and range end keys go
 * through the library's own range functions.
 */
#include "engine/animation/NiKeyTriple.h"

#include "engine/core/object/NiObjectStream.h"

void NiKeyTriple::Free() {
    if (m_pkKeys) {
        if (m_eContent == NiKeyLibrary::ROTKEY && m_eType == NiKeyLibrary::EULERKEY &&
            m_ucKeySize != 0) {
            for (std::uint32_t ui = 0; ui < m_uiNumKeys; ui++) {
                // The axis arrays are reached through the keys, so they have to go before
                // DeleteArray takes the keys away.
                NiKeyLibrary::ClearEulerAxes(*static_cast<NiEulerRotKey*>(
                    NiKeyLibrary::GetKeyAt(m_pkKeys, ui, m_ucKeySize)));
            }
        }
        // Looked up while m_eType still names the old type; after the reset below it would give
        // the null type's row.
        const NiKeyLibrary::ArrayFunction DeleteArray =
            NiKeyLibrary::GetOperations(m_eContent, m_eType).DeleteArray;
        if (DeleteArray) {
            DeleteArray(m_pkKeys);
        }
    }
    m_pkKeys = nullptr;
    m_uiNumKeys = 0;
    m_eType = NiKeyLibrary::NULLKEY;
    m_ucKeySize = 0;
}

void NiKeyTriple::Set(NiAnimKey* pkKeys, std::uint32_t uiNumKeys, NiKeyLibrary::KeyType eType) {
    // Either half missing means empty: an array passed with a count of 0 is not stored and stays
    // with the caller.
    if (!pkKeys || uiNumKeys == 0) {
        m_pkKeys = nullptr;
        m_uiNumKeys = 0;
        m_eType = NiKeyLibrary::NULLKEY;
        m_ucKeySize = 0;
        return;
    }
    m_pkKeys = pkKeys;
    m_uiNumKeys = uiNumKeys;
    m_eType = eType;
    m_ucKeySize = NiKeyLibrary::GetKeySize(m_eContent, eType);
}

void NiKeyTriple::Replace(NiAnimKey* pkKeys, std::uint32_t uiNumKeys, NiKeyLibrary::KeyType eType) {
    // Free needs the old type and key size, so it runs before Set overwrites them. pkKeys must not
    // be the array already held, which is gone by the time Set stores it.
    Free();
    Set(pkKeys, uiNumKeys, eType);
}

void NiKeyTriple::Load(NiObjectStream& kStream, bool bReadType, NiKeyLibrary::KeyType eDefaultType,
                       bool bDerived) {
    std::uint32_t uiNumKeys = 0;
    kStream.LoadBinary(uiNumKeys);
    NiAnimKey* pkKeys = nullptr;
    NiKeyLibrary::KeyType eType = eDefaultType;
    if (uiNumKeys > 0 && !kStream.HasReadFailed()) {
        if (bReadType) {
            std::uint32_t uiType = 0;
            kStream.LoadBinary(uiType);
            eType = static_cast<NiKeyLibrary::KeyType>(uiType);
        }
        // A null key type stands for no keys: none are read and the triple stays empty.
        if (!kStream.HasReadFailed() && eType != NiKeyLibrary::NULLKEY) {
            const NiKeyLibrary::Operations& kOps = NiKeyLibrary::GetOperations(m_eContent, eType);
            // A type above the table or an unregistered pair has no load operation.
            pkKeys = kOps.LoadKeys ? kOps.LoadKeys(kStream, uiNumKeys) : nullptr;
            if (!pkKeys) {
                kStream.SetReadFailed();
            } else if (bDerived && kOps.ComputeDerivedValues && !kStream.HasReadFailed()) {
                // Skipped once the stream has failed, so nothing is derived from keys that were
                // only partly read.
                kOps.ComputeDerivedValues(pkKeys, uiNumKeys,
                                          NiKeyLibrary::GetKeySize(m_eContent, eType));
            }
        }
    }
    // Every path ends here, so the old keys are gone even after a failed read. A count of 5 with a
    // null array still ends as an empty triple, because Set checks both.
    Replace(pkKeys, uiNumKeys, eType);
}

void NiKeyTriple::Save(NiObjectStream& kStream) const {
    kStream.SaveBinary(m_uiNumKeys);
    if (m_uiNumKeys == 0) {
        return;
    }
    // The type is always written, so the output suits a Load with bReadType set.
    kStream.SaveBinary(static_cast<std::uint32_t>(m_eType));
    const NiKeyLibrary::SaveFunction SaveKeys =
        NiKeyLibrary::GetOperations(m_eContent, m_eType).SaveKeys;
    if (SaveKeys) {
        SaveKeys(kStream, m_pkKeys, m_uiNumKeys);
    }
}

bool NiKeyTriple::IsEqual(const NiKeyTriple& kOther) const {
    if (m_uiNumKeys != kOther.m_uiNumKeys || m_eType != kOther.m_eType ||
        m_ucKeySize != kOther.m_ucKeySize) {
        return false;
    }
    if (m_uiNumKeys == 0) {
        return true;
    }
    const NiKeyLibrary::EqualFunction IsKeyEqual =
        NiKeyLibrary::GetOperations(m_eContent, m_eType).IsKeyEqual;
    if (!IsKeyEqual || !m_pkKeys || !kOther.m_pkKeys) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < m_uiNumKeys; ui++) {
        if (!IsKeyEqual(*NiKeyLibrary::GetKeyAt(m_pkKeys, ui, m_ucKeySize),
                        *NiKeyLibrary::GetKeyAt(kOther.m_pkKeys, ui, m_ucKeySize))) {
            return false;
        }
    }
    return true;
}

void NiKeyTriple::AddRangeEndKeys(float fBegin, float fEnd) {
    // An empty array has the null key type, whose row cannot insert.
    if (!HasKeys()) {
        return;
    }
    // Euler keys pass without an insert operation here, as the library handles them axis by axis
    // before it looks at InsertKey.
    if (m_eType != NiKeyLibrary::EULERKEY &&
        !NiKeyLibrary::GetOperations(m_eContent, m_eType).InsertKey) {
        return;
    }
    // Array and count go in by reference, so an insertion updates the triple in place.
    NiKeyLibrary::AddRangeEndKeys(m_eContent, m_eType, m_pkKeys, m_uiNumKeys, fBegin, fEnd);
}

NiAnimKey* NiKeyTriple::CopyInRange(float fBegin, float fEnd, std::uint32_t& uiNewNumKeys) const {
    NiAnimKey* pkNewKeys = nullptr;
    uiNewNumKeys = 0;
    if (HasKeys()) {
        // Keys at 1, 2 and 3 with a range of 2 to 3 come back as two keys at 0 and 1. The new
        // array is the caller's to free.
        NiKeyLibrary::CopyKeysInRange(m_eContent, m_eType, m_pkKeys, m_uiNumKeys, fBegin, fEnd,
                                      pkNewKeys, uiNewNumKeys);
    }
    return pkNewKeys;
}
