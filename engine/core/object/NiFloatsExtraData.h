#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/object/NiExtraData.h"

// Extra data holding an array of floats, whose elements the animation controllers drive.
class NiFloatsExtraData : public NiExtraData {
    NiDeclareTypeRecord(NiFloatsExtraData, NiExtraData);

public:
    // NiFloatsExtraData
    //   An empty array, or a copy of uiSize elements.
    NiFloatsExtraData();
    NiFloatsExtraData(std::uint32_t uiSize, const float* pfValue);
    ~NiFloatsExtraData() override;

    // CreateObject
    //   A new empty NiFloatsExtraData for the loader registry.
    static NiObject* CreateObject();

    // NiObject's operations (NiObject.h); IsEqual compares the value, not the name.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetSize / GetArray
    //   The element count and the elements; null for an empty array.
    std::uint32_t GetSize() const { return m_uiSize; }
    const float* GetArray() const { return m_pfValue.get(); }

    // SetArray
    //   Replaces the elements with a copy of uiSize of them; 0 or null leaves no array.
    void SetArray(std::uint32_t uiSize, const float* pfValue);

    // SetValue
    //   Stores fValue at uiIndex; false when the index is not below the count.
    bool SetValue(std::uint32_t uiIndex, float fValue);

    // GetValue
    //   The element at uiIndex; 0.0 when the index is not below the count.
    float GetValue(std::uint32_t uiIndex) const;

protected:
    // CopyMembers
    //   Copies the name and the elements.
    void CopyMembers(NiFloatsExtraData* pkClone, NiCloneContext& kCloning);

private:
    std::uint32_t m_uiSize;
    std::unique_ptr<float[]> m_pfValue;
};
