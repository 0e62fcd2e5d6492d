#pragma once

#include <cstdint>

#include "engine/animation/NiKeyLibrary.h"
#include "engine/animation/NiKeyTriple.h"
#include "engine/core/object/NiObject.h"

// The keys behind texture scrolling: four float arrays, index 0 to 3 for U offset, V offset,
// U tiling and V tiling, and the four values the UV controllers applied last (shared by every
// controller that references the data; neither saved nor compared).
class NiUVData : public NiObject {
    NiDeclareTypeRecord(NiUVData, NiObject);

public:
    static constexpr std::uint32_t NUM_ARRAYS = 4;

    // NiUVData
    //   No keys; applied values 0, 0, 1, 1.
    NiUVData();
    ~NiUVData() override;

    // CreateObject
    //   A new empty NiUVData for the loader registry.
    static NiObject* CreateObject();

    // GetKeys
    //   The array uiIndex (null without keys) with its count, key type and key size; null and
    //   zeros for an index above 3.
    NiFloatKey* GetKeys(std::uint32_t uiIndex, std::uint32_t& uiNumKeys,
                        NiKeyLibrary::KeyType& eType, std::uint8_t& ucKeySize) const;

    // ReplaceKeys
    //   Frees the keys of array uiIndex and takes pkKeys, which the data owns from then on. A
    //   null array or a count of 0 empties the array; an index above 3 changes nothing and
    //   takes nothing.
    void ReplaceKeys(std::uint32_t uiIndex, NiFloatKey* pkKeys, std::uint32_t uiNumKeys,
                     NiKeyLibrary::KeyType eType);

    // GetAppliedValue / SetAppliedValue
    //   The value of channel uiIndex that a controller applied last; 0 (and no change) for an
    //   index above 3.
    float GetAppliedValue(std::uint32_t uiIndex) const;
    void SetAppliedValue(std::uint32_t uiIndex, float fValue);

    // LoadBinary / SaveBinary
    //   NiObject's part, then per array, in index order, the key count and, with keys, the key
    //   type and the keys. Derived values are computed after loading. A key type whose row
    //   cannot load fails the load; a key type of 0 reads no keys.
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;

    // IsEqual
    //   Same class and, per array, equal counts, key types, key sizes and keys.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   NiObject's lines, the header and the counts in the order U offset, U tiling, V offset,
    //   V tiling.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

private:
    NiKeyTriple m_akKeys[NUM_ARRAYS] = {
        NiKeyTriple(NiKeyLibrary::FLOATKEY), NiKeyTriple(NiKeyLibrary::FLOATKEY),
        NiKeyTriple(NiKeyLibrary::FLOATKEY), NiKeyTriple(NiKeyLibrary::FLOATKEY)};
    float m_afAppliedValues[NUM_ARRAYS] = {0.0f, 0.0f, 1.0f, 1.0f};
};

using NiUVDataPtr = NiRefPtr<NiUVData>;
