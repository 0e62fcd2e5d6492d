#pragma once

#include "engine/core/object/NiExtraData.h"

// An obsolete kind of extra data that old files still carry: it is read, dropped, and taken off
// its owner once the load has linked everything. It is never written.
class NiVertWeightsExtraData : public NiExtraData {
    NiDeclareTypeRecord(NiVertWeightsExtraData, NiExtraData);

public:
    // NiVertWeightsExtraData
    //   An unnamed, empty object.
    NiVertWeightsExtraData();
    ~NiVertWeightsExtraData() override;

    // CreateObject
    //   A new empty NiVertWeightsExtraData for the loader registry.
    static NiObject* CreateObject();

    // NiObject's operations (NiObject.h); it compares as NiExtraData does, by name.
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;
};
