#include "engine/animation/NiKeyLibrary.h"

namespace {

using NK = NiKeyLibrary;

// InRange
//   Whether a key time lies in [fBegin, fEnd].
bool InRange(float fTime, float fBegin, float fEnd) {
    return fTime >= fBegin && fTime <= fEnd;
}

// CopyEulerKeysInRange
//   One new Euler key whose three axes are the range copies of the first Euler key's axes
//   (times shifted by fBegin); an axis left without keys gets the null type. Null and 0 for an
//   empty source array or a failed allocation.
void CopyEulerKeysInRange(NiAnimKey* pkKeys, std::uint32_t uiNumKeys, float fBegin, float fEnd,
                          NiAnimKey*& pkNewKeys, std::uint32_t& uiNewNumKeys) {
    if (!pkKeys || uiNumKeys == 0) {
        return;
    }
    const NK::Operations& kOps = NK::GetOperations(NK::ROTKEY, NK::EULERKEY);
    NiAnimKey* pkNew = kOps.NewArray(1);
    if (!pkNew) {
        return;
    }
    const NiEulerRotKey& kSource = *static_cast<const NiEulerRotKey*>(pkKeys);
    NiFloatKey* apkAxis[3] = {nullptr, nullptr, nullptr};
    std::uint32_t auiNum[3] = {0, 0, 0};
    NK::KeyType aeType[3] = {NK::NULLKEY, NK::NULLKEY, NK::NULLKEY};
    for (int i = 0; i < 3; ++i) {
        const auto eType = static_cast<NK::KeyType>(kSource.m_auiKeyType[i]);
        NiAnimKey* pkAxis = nullptr;
        NK::CopyKeysInRange(NK::FLOATKEY, eType, kSource.m_apkKeys[i], kSource.m_auiNumKeys[i],
                            fBegin, fEnd, pkAxis, auiNum[i]);
        apkAxis[i] = static_cast<NiFloatKey*>(pkAxis);
        aeType[i] = auiNum[i] > 0 ? eType : NK::NULLKEY;
    }
    NK::SetEulerAxes(*static_cast<NiEulerRotKey*>(pkNew), apkAxis[0], auiNum[0], aeType[0],
                     apkAxis[1], auiNum[1], aeType[1], apkAxis[2], auiNum[2], aeType[2]);
    pkNewKeys = pkNew;
    uiNewNumKeys = 1;
}

// AddEulerRangeEndKeys
//   The range end keys of every axis of the first Euler key that has keys, each with its float
//   row; the axis caches restart at 0 and the key sizes follow the axis types.
void AddEulerRangeEndKeys(NiAnimKey* pkKeys, std::uint32_t uiNumKeys, float fBegin, float fEnd) {
    if (!pkKeys || uiNumKeys == 0) {
        return;
    }
    NiEulerRotKey& kKey = *static_cast<NiEulerRotKey*>(pkKeys);
    for (int i = 0; i < 3; ++i) {
        if (kKey.m_auiNumKeys[i] == 0) {
            continue;
        }
        const auto eType = static_cast<NK::KeyType>(kKey.m_auiKeyType[i]);
        NiAnimKey* pkAxis = kKey.m_apkKeys[i];
        std::uint32_t uiNum = kKey.m_auiNumKeys[i];
        NK::AddRangeEndKeys(NK::FLOATKEY, eType, pkAxis, uiNum, fBegin, fEnd);
        kKey.m_apkKeys[i] = static_cast<NiFloatKey*>(pkAxis);
        kKey.m_auiNumKeys[i] = uiNum;
        kKey.m_auiLastIdx[i] = 0;
        kKey.m_aucKeySize[i] = NK::GetKeySize(NK::FLOATKEY, eType);
    }
}

} // namespace

void NiKeyLibrary::CopyKeysInRange(KeyContent eContent, KeyType eType, NiAnimKey* pkKeys,
                                   std::uint32_t uiNumKeys, float fBegin, float fEnd,
                                   NiAnimKey*& pkNewKeys, std::uint32_t& uiNewNumKeys) {
    pkNewKeys = nullptr;
    uiNewNumKeys = 0;
    if (eContent == ROTKEY && eType == EULERKEY) {
        CopyEulerKeysInRange(pkKeys, uiNumKeys, fBegin, fEnd, pkNewKeys, uiNewNumKeys);
        return;
    }
    const Operations& kOps = GetOperations(eContent, eType);
    const std::uint8_t ucKeySize = GetKeySize(eContent, eType);
    if (!pkKeys || uiNumKeys == 0 || !kOps.NewArray || !kOps.CopyKey || ucKeySize == 0) {
        return;
    }
    // The keys from begin on, up to the first key above end.
    std::uint32_t uiCount = 0;
    for (std::uint32_t i = 0; i < uiNumKeys; ++i) {
        const float fTime = GetKeyAt(pkKeys, i, ucKeySize)->m_fTime;
        if (fTime > fEnd) {
            break;
        }
        if (InRange(fTime, fBegin, fEnd)) {
            ++uiCount;
        }
    }
    if (uiCount == 0) {
        return;
    }
    NiAnimKey* pkNew = kOps.NewArray(uiCount);
    if (!pkNew) {
        return;
    }
    std::uint32_t uiNext = 0;
    for (std::uint32_t i = 0; i < uiNumKeys && uiNext < uiCount; ++i) {
        const NiAnimKey* pkKey = GetKeyAt(pkKeys, i, ucKeySize);
        if (pkKey->m_fTime > fEnd) {
            break;
        }
        if (!InRange(pkKey->m_fTime, fBegin, fEnd)) {
            continue;
        }
        NiAnimKey* pkCopy = GetKeyAt(pkNew, uiNext++, ucKeySize);
        kOps.CopyKey(pkCopy, pkKey);
        pkCopy->m_fTime -= fBegin;
    }
    pkNewKeys = pkNew;
    uiNewNumKeys = uiCount;
}

void NiKeyLibrary::AddRangeEndKeys(KeyContent eContent, KeyType eType, NiAnimKey*& pkKeys,
                                   std::uint32_t& uiNumKeys, float fBegin, float fEnd) {
    if (eContent == ROTKEY && eType == EULERKEY) {
        AddEulerRangeEndKeys(pkKeys, uiNumKeys, fBegin, fEnd);
        return;
    }
    const InsertFunction pfnInsert = GetOperations(eContent, eType).InsertKey;
    if (!pfnInsert) {
        return;
    }
    // A single key at begin already holds the whole range.
    if (uiNumKeys == 1 && pkKeys && pkKeys->m_fTime == fBegin) {
        return;
    }
    pfnInsert(fBegin, pkKeys, uiNumKeys);
    pfnInsert(fEnd, pkKeys, uiNumKeys);
}
