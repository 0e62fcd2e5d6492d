#pragma once

#include <cstdint>

#include "engine/animation/NiKeyLibrary.h"
#include "engine/animation/NiKeyTriple.h"
#include "engine/core/object/NiObject.h"

// The keys behind an animated node transform: rotation, position and uniform scale (float)
// arrays, shared by every interpolator that references them. Cloning a scene shares the data
// (NiObject's MakeClone answers the object itself).
class NiTransformData : public NiObject {
    NiDeclareTypeRecord(NiTransformData, NiObject);

public:
    // NiTransformData
    //   No keys in any of the three arrays.
    NiTransformData();
    ~NiTransformData() override;

    // CreateObject
    //   A new NiTransformData without keys for the loader registry (also under the old name
    //   "NiKeyframeData").
    static NiObject* CreateObject();

    // GetRotKeys / GetPosKeys / GetScaleKeys
    //   The array of a channel (null without keys) with its count, key type and key size.
    //   Inline: every transform evaluation asks for all three.
    NiRotKey* GetRotKeys(std::uint32_t& uiNumKeys, NiKeyLibrary::KeyType& eType,
                         std::uint8_t& ucKeySize) const {
        return static_cast<NiRotKey*>(m_kRotKeys.GetKeys(uiNumKeys, eType, ucKeySize));
    }
    NiPosKey* GetPosKeys(std::uint32_t& uiNumKeys, NiKeyLibrary::KeyType& eType,
                         std::uint8_t& ucKeySize) const {
        return static_cast<NiPosKey*>(m_kPosKeys.GetKeys(uiNumKeys, eType, ucKeySize));
    }
    NiFloatKey* GetScaleKeys(std::uint32_t& uiNumKeys, NiKeyLibrary::KeyType& eType,
                             std::uint8_t& ucKeySize) const {
        return static_cast<NiFloatKey*>(m_kScaleKeys.GetKeys(uiNumKeys, eType, ucKeySize));
    }

    // ReplaceRotKeys / ReplacePosKeys / ReplaceScaleKeys
    //   Frees the channel's current keys (Euler rotation keys with their axis arrays) and takes
    //   pkKeys, which the data owns from then on. A null array or a count of 0 empties the
    //   channel.
    void ReplaceRotKeys(NiRotKey* pkKeys, std::uint32_t uiNumKeys, NiKeyLibrary::KeyType eType);
    void ReplacePosKeys(NiPosKey* pkKeys, std::uint32_t uiNumKeys, NiKeyLibrary::KeyType eType);
    void ReplaceScaleKeys(NiFloatKey* pkKeys, std::uint32_t uiNumKeys, NiKeyLibrary::KeyType eType);

    // SetPosKeys / SetScaleKeys
    //   Take pkKeys like the Replace forms but leave the current array alone: they hand arrays
    //   from one owner to another, whose caller has taken the old array or knows there is none.
    void SetPosKeys(NiPosKey* pkKeys, std::uint32_t uiNumKeys, NiKeyLibrary::KeyType eType);
    void SetScaleKeys(NiFloatKey* pkKeys, std::uint32_t uiNumKeys, NiKeyLibrary::KeyType eType);

    // AddRangeEndKeys
    //   Inserts interpolated keys at fBegin and fEnd into the rotation, position and scale
    //   arrays, in that order, where there are none; arrays without keys stay empty.
    void AddRangeEndKeys(float fBegin, float fEnd);

    // CopyForTimeRange
    //   A deep copy holding only the keys from fBegin to fEnd of every channel, shifted so that
    //   fBegin becomes 0; this object is unchanged. Null when the copy cannot be made.
    NiRefPtr<NiTransformData> CopyForTimeRange(float fBegin, float fEnd);

    // LoadBinary / SaveBinary
    //   NiObject's part, then per channel (rotation, position, scale) the key count and, with
    //   keys, the key type and the keys. Derived values are computed after loading. A key type
    //   whose row cannot load fails the load; a key type of 0 reads no keys.
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;

    // IsEqual
    //   Same class and, per channel, equal counts, key types, key sizes and keys.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   NiObject's lines, the header and the three key counts.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

private:
    NiKeyTriple m_kRotKeys;
    NiKeyTriple m_kPosKeys;
    NiKeyTriple m_kScaleKeys;
};

using NiTransformDataPtr = NiRefPtr<NiTransformData>;
