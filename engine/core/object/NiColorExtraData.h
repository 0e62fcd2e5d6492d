#pragma once

#include "engine/core/object/NiExtraData.h"

// Extra data holding a colour with alpha; the animation controllers drive it.
class NiColorExtraData : public NiExtraData {
    NiDeclareTypeRecord(NiColorExtraData, NiExtraData);

public:
    // NiColorExtraData
    //   Opaque black (0, 0, 0, 1), or the given colour.
    NiColorExtraData();
    NiColorExtraData(float fRed, float fGreen, float fBlue, float fAlpha);
    ~NiColorExtraData() override;

    // CreateObject
    //   A new empty NiColorExtraData for the loader registry.
    static NiObject* CreateObject();

    // NiObject's operations (NiObject.h); IsEqual compares the value, not the name.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetValue
    //   The red, green, blue and alpha components.
    void GetValue(float& fRed, float& fGreen, float& fBlue, float& fAlpha) const;

    // SetValue
    //   Stores the four components.
    void SetValue(float fRed, float fGreen, float fBlue, float fAlpha);

protected:
    // CopyMembers
    //   Copies the name and the colour.
    void CopyMembers(NiColorExtraData* pkClone, NiCloneContext& kCloning);

private:
    // Red, green, blue, alpha.
    float m_afColor[4];
};
