#pragma once

#include "engine/core/object/NiExtraData.h"

// The empty marker extra data that the toon registration hangs on the objects it treats.
class QKTR_ISShader_v2 : public NiExtraData {
    NiDeclareTypeRecord(QKTR_ISShader_v2, NiExtraData);

public:
    QKTR_ISShader_v2();
    ~QKTR_ISShader_v2() override;

    // CreateObject
    //   A new marker for the loader registry.
    static NiObject* CreateObject();

    // MakeClone / IsEqual
    //   A clone carries the name; IsEqual answers true for any other object.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    bool IsEqual(NiObject* pkObject) override;
};
