#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/object/NiExtraData.h"
#include "engine/core/object/NiTextArray.h"

// Extra data holding an array of texts (entries may be null).
class NiStringsExtraData : public NiExtraData {
    NiDeclareTypeRecord(NiStringsExtraData, NiExtraData);

public:
    // NiStringsExtraData
    //   An empty array, or copies of uiSize texts.
    NiStringsExtraData();
    NiStringsExtraData(std::uint32_t uiSize, const char* const* ppcValue);
    ~NiStringsExtraData() override;

    // CreateObject
    //   A new empty NiStringsExtraData for the loader registry.
    static NiObject* CreateObject();

    // NiObject's operations (NiObject.h); IsEqual compares the value, not the name.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetSize
    //   The number of texts.
    std::uint32_t GetSize() const { return m_kValues.GetSize(); }

    // GetValue
    //   The text at uiIndex; null for a null entry or an index not below the count.
    const char* GetValue(std::uint32_t uiIndex) const;

    // SetValue
    //   Stores a copy of pcValue at uiIndex; false when the index is not below the count.
    bool SetValue(std::uint32_t uiIndex, const char* pcValue);

    // SetArray
    //   Replaces the texts with copies of uiSize of them; 0 or null leaves no array.
    void SetArray(std::uint32_t uiSize, const char* const* ppcValue);

protected:
    // CopyMembers
    //   Copies the name and the texts.
    void CopyMembers(NiStringsExtraData* pkClone, NiCloneContext& kCloning);

private:
    NiTextArray m_kValues;
};
