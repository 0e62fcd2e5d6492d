#pragma once

#include <cstdint>

#include "engine/core/object/NiExtraData.h"

// Extra data holding one boolean.
class NiBooleanExtraData : public NiExtraData {
    NiDeclareTypeRecord(NiBooleanExtraData, NiExtraData);

public:
    // NiBooleanExtraData
    //   A value of false, or the given one.
    NiBooleanExtraData();
    explicit NiBooleanExtraData(bool bValue);
    ~NiBooleanExtraData() override;

    // CreateObject
    //   A new empty NiBooleanExtraData for the loader registry.
    static NiObject* CreateObject();

    // NiObject's operations (NiObject.h); IsEqual compares the value, not the name.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetValue / SetValue
    //   The value.
    bool GetValue() const { return m_bValue; }
    void SetValue(bool bValue) { m_bValue = bValue; }

protected:
    // CopyMembers
    //   Copies the name and the value.
    void CopyMembers(NiBooleanExtraData* pkClone, NiCloneContext& kCloning);

private:
    bool m_bValue;
};
