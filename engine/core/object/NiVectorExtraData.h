#pragma once

#include "engine/core/object/NiExtraData.h"

// Extra data holding a four-component vector.
class NiVectorExtraData : public NiExtraData {
    NiDeclareTypeRecord(NiVectorExtraData, NiExtraData);

public:
    // NiVectorExtraData
    //   The zero vector, or the given one.
    NiVectorExtraData();
    NiVectorExtraData(float fX, float fY, float fZ, float fW);
    ~NiVectorExtraData() override;

    // CreateObject
    //   A new empty NiVectorExtraData for the loader registry.
    static NiObject* CreateObject();

    // NiObject's operations (NiObject.h); IsEqual compares the value, not the name.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetValue
    //   The four components.
    void GetValue(float& fX, float& fY, float& fZ, float& fW) const;

    // SetValue
    //   Stores the four components.
    void SetValue(float fX, float fY, float fZ, float fW);

protected:
    // CopyMembers
    //   Copies the name and the vector.
    void CopyMembers(NiVectorExtraData* pkClone, NiCloneContext& kCloning);

private:
    float m_afVector[4];
};
