#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/animation/NiKeyLibrary.h"

// KeyArray
//   A key array of one row with its count, freed through the row's DeleteArray.
class KeyArray {
public:
    KeyArray(NiKeyLibrary::KeyContent eContent, NiKeyLibrary::KeyType eType,
             std::uint32_t uiNumKeys = 0)
        : m_eContent(eContent), m_eType(eType) {
        if (uiNumKeys > 0) {
            m_pkKeys = Ops().NewArray(uiNumKeys);
            m_uiNumKeys = m_pkKeys ? uiNumKeys : 0;
        }
    }
    KeyArray(KeyArray&& kOther) noexcept
        : m_eContent(kOther.m_eContent), m_eType(kOther.m_eType),
          m_pkKeys(std::exchange(kOther.m_pkKeys, nullptr)),
          m_uiNumKeys(std::exchange(kOther.m_uiNumKeys, 0)) {}
    KeyArray(const KeyArray&) = delete;
    KeyArray& operator=(const KeyArray&) = delete;
    KeyArray& operator=(KeyArray&&) = delete;
    ~KeyArray() {
        if (m_pkKeys) {
            Ops().DeleteArray(m_pkKeys);
        }
    }

    const NiKeyLibrary::Operations& Ops() const {
        return NiKeyLibrary::GetOperations(m_eContent, m_eType);
    }
    std::uint8_t KeySize() const { return NiKeyLibrary::GetKeySize(m_eContent, m_eType); }

    template <class K>
    K& At(std::uint32_t uiIndex) {
        return *static_cast<K*>(NiKeyLibrary::GetKeyAt(m_pkKeys, uiIndex, KeySize()));
    }

    // The row's InsertKey on the array.
    bool Insert(float fTime) { return Ops().InsertKey(fTime, m_pkKeys, m_uiNumKeys); }

    // The row's ComputeDerivedValues over the array.
    void Compute() { Ops().ComputeDerivedValues(m_pkKeys, m_uiNumKeys, KeySize()); }

    // Hands the array over (for an Euler axis); the holder no longer frees it.
    NiFloatKey* ReleaseFloat() {
        m_uiNumKeys = 0;
        return static_cast<NiFloatKey*>(std::exchange(m_pkKeys, nullptr));
    }

    NiKeyLibrary::KeyContent m_eContent;
    NiKeyLibrary::KeyType m_eType;
    NiAnimKey* m_pkKeys = nullptr;
    std::uint32_t m_uiNumKeys = 0;
};

// FloatArray
//   Float keys of a row from (time, value) pairs.
inline KeyArray FloatArray(NiKeyLibrary::KeyType eType,
                           std::initializer_list<std::pair<float, float>> kKeys) {
    KeyArray kArray(NiKeyLibrary::FLOATKEY, eType, static_cast<std::uint32_t>(kKeys.size()));
    std::uint32_t i = 0;
    for (const auto& kKey : kKeys) {
        auto& kFloat = kArray.At<NiFloatKey>(i++);
        kFloat.m_fTime = kKey.first;
        kFloat.m_fValue = kKey.second;
    }
    return kArray;
}

// Times
//   The key times of an array, in order.
inline std::vector<float> Times(KeyArray& kArray) {
    std::vector<float> kTimes;
    for (std::uint32_t i = 0; i < kArray.m_uiNumKeys; ++i) {
        kTimes.push_back(kArray.At<NiAnimKey>(i).m_fTime);
    }
    return kTimes;
}
