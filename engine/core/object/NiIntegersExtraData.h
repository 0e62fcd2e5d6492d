#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/object/NiExtraData.h"

// Extra data holding an array of 32-bit integers.
class NiIntegersExtraData : public NiExtraData {
    NiDeclareTypeRecord(NiIntegersExtraData, NiExtraData);

public:
    // NiIntegersExtraData
    //   An empty array, or a copy of uiSize elements.
    NiIntegersExtraData();
    NiIntegersExtraData(std::uint32_t uiSize, const std::int32_t* piValue);
    ~NiIntegersExtraData() override;

    // CreateObject
    //   A new empty NiIntegersExtraData for the loader registry.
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
    const std::int32_t* GetArray() const { return m_piValue.get(); }

    // SetArray
    //   Replaces the elements with a copy of uiSize of them; 0 or null leaves no array.
    void SetArray(std::uint32_t uiSize, const std::int32_t* piValue);

protected:
    // CopyMembers
    //   Copies the name and the elements.
    void CopyMembers(NiIntegersExtraData* pkClone, NiCloneContext& kCloning);

private:
    std::uint32_t m_uiSize;
    std::unique_ptr<std::int32_t[]> m_piValue;
};
