#pragma once

#include <memory>

#include "engine/core/object/NiExtraData.h"

// Extra data holding one text.
class NiStringExtraData : public NiExtraData {
    NiDeclareTypeRecord(NiStringExtraData, NiExtraData);

public:
    // NiStringExtraData
    //   A null text, or a copy of pcString.
    NiStringExtraData();
    explicit NiStringExtraData(const char* pcString);
    ~NiStringExtraData() override;

    // CreateObject
    //   A new empty NiStringExtraData for the loader registry.
    static NiObject* CreateObject();

    // NiObject's operations (NiObject.h); IsEqual compares the value, not the name.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetValue
    //   The text, or null.
    const char* GetValue() const { return m_pString.get(); }

    // SetValue
    //   Stores a copy of pcString; null clears it.
    void SetValue(const char* pcString);

protected:
    // CopyMembers
    //   Copies the name and the text.
    void CopyMembers(NiStringExtraData* pkClone, NiCloneContext& kCloning);

private:
    std::unique_ptr<char[]> m_pString;
};
