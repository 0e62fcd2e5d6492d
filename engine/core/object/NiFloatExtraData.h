#pragma once

#include <cstdint>

#include "engine/core/object/NiExtraData.h"

// Extra data holding one float.
class NiFloatExtraData : public NiExtraData {
    NiDeclareTypeRecord(NiFloatExtraData, NiExtraData);

public:
    // NiFloatExtraData
    //   A value of 0, or the given one.
    NiFloatExtraData();
    explicit NiFloatExtraData(float fValue);
    ~NiFloatExtraData() override;

    // CreateObject
    //   A new empty NiFloatExtraData for the loader registry.
    static NiObject* CreateObject();

    // NiObject's operations (NiObject.h); IsEqual compares the value, not the name.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetValue / SetValue
    //   The value.
    float GetValue() const { return m_fValue; }
    void SetValue(float fValue) { m_fValue = fValue; }

protected:
    // CopyMembers
    //   Copies the name and the value.
    void CopyMembers(NiFloatExtraData* pkClone, NiCloneContext& kCloning);

private:
    float m_fValue;
};
