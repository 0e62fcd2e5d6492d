#pragma once

#include <cstdint>

#include "engine/animation/NiKeyLibrary.h"
#include "engine/animation/NiKeyTriple.h"
#include "engine/core/object/NiObject.h"

// The float keys of one animated value, shared by every interpolator that references it. Cloning a
// scene shares the data (NiObject's MakeClone answers the object itself).
class NiFloatData : public NiObject {
    NiDeclareTypeRecord(NiFloatData, NiObject);

public:
    // NiFloatData
    //   No keys.
    NiFloatData();
    ~NiFloatData() override;

    // CreateObject
    //   A new NiFloatData without keys for the loader registry.
    static NiObject* CreateObject();

    // GetKeys
    //   The key array (null without keys) with its count, key type and key size.
    NiFloatKey* GetKeys(std::uint32_t& uiNumKeys, NiKeyLibrary::KeyType& eType,
                        std::uint8_t& ucKeySize) const;

    // ReplaceKeys
    //   Frees the current keys and takes pkKeys (made by the key library), which the data owns
    //   from then on. A null array or a count of 0, or a key type of 0, empties the data (a
    //   non-null array is then not taken).
    void ReplaceKeys(NiFloatKey* pkKeys, std::uint32_t uiNumKeys, NiKeyLibrary::KeyType eType);

    // SetKeys
    //   Takes pkKeys like ReplaceKeys but leaves the current array alone: it hands arrays from
    //   one owner to another, whose caller has taken the old array or knows there is none.
    void SetKeys(NiFloatKey* pkKeys, std::uint32_t uiNumKeys, NiKeyLibrary::KeyType eType);

    // AddRangeEndKeys
    //   Inserts interpolated keys at fBegin and fEnd where there are none; key type and key size
    //   stay. Without keys nothing changes.
    void AddRangeEndKeys(float fBegin, float fEnd);

    // CopyForTimeRange
    //   A deep copy holding only the keys from fBegin to fEnd, shifted so that fBegin becomes 0;
    //   this object is unchanged. Null when the copy cannot be made.
    NiRefPtr<NiFloatData> CopyForTimeRange(float fBegin, float fEnd);

    // LoadBinary / SaveBinary
    //   NiObject's part, the key count and, with keys, the key type and the keys. Derived
    //   values are computed after loading. A key type whose row cannot load fails the load; a
    //   key type of 0 reads no keys.
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;

    // IsEqual
    //   Same class, equal counts, key types and key sizes, and pairwise equal keys.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   NiObject's lines, the header and the key count.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

private:
    NiKeyTriple m_kKeys;
};

using NiFloatDataPtr = NiRefPtr<NiFloatData>;
