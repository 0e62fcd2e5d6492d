#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/object/NiExtraData.h"

// Extra data holding a block of bytes.
class NiBinaryExtraData : public NiExtraData {
    NiDeclareTypeRecord(NiBinaryExtraData, NiExtraData);

public:
    // NiBinaryExtraData
    //   An empty block, or uiSize bytes of a block that the object takes over.
    NiBinaryExtraData();
    NiBinaryExtraData(std::uint32_t uiSize, std::unique_ptr<char[]> pcData);
    ~NiBinaryExtraData() override;

    // CreateObject
    //   A new empty NiBinaryExtraData for the loader registry.
    static NiObject* CreateObject();

    // NiObject's operations (NiObject.h); IsEqual compares the value, not the name.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetSize / GetData
    //   The byte count and the block; null for an empty block.
    std::uint32_t GetSize() const { return m_uiSize; }
    const char* GetData() const { return m_pcBinaryData.get(); }

    // SetValue
    //   Replaces the block with uiSize bytes of pcData, which the object takes over; a size of
    //   0 or a null block leaves it empty.
    void SetValue(std::uint32_t uiSize, std::unique_ptr<char[]> pcData);

protected:
    // CopyMembers
    //   Copies the name and the bytes.
    void CopyMembers(NiBinaryExtraData* pkClone, NiCloneContext& kCloning);

private:
    std::unique_ptr<char[]> m_pcBinaryData;
    std::uint32_t m_uiSize;
};
