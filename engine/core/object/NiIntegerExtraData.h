#pragma once

#include <cstdint>

#include "engine/core/object/NiExtraData.h"

// Extra data holding one 32-bit integer.
class NiIntegerExtraData : public NiExtraData {
    NiDeclareTypeRecord(NiIntegerExtraData, NiExtraData);

public:
    // NiIntegerExtraData
    //   A value of 0, or the given one.
    NiIntegerExtraData();
    explicit NiIntegerExtraData(std::int32_t iValue);
    ~NiIntegerExtraData() override;

    // CreateObject
    //   A new empty NiIntegerExtraData for the loader registry.
    static NiObject* CreateObject();

    // NiObject's operations (NiObject.h); IsEqual compares the value, not the name.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetValue / SetValue
    //   The value.
    std::int32_t GetValue() const { return m_iValue; }
    void SetValue(std::int32_t iValue) { m_iValue = iValue; }

protected:
    // CopyMembers
    //   Copies the name and the value.
    void CopyMembers(NiIntegerExtraData* pkClone, NiCloneContext& kCloning);

private:
    std::int32_t m_iValue;
};
