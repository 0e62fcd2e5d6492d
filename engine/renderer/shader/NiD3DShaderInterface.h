#pragma once

// The Direct3D 9 shader as the renderer sees it: a core shader that knows about device
// resets. The renderer keeps a list of them and tells each before and after it resets the
// device, so that a shader holding objects of Direct3D's default pool lets them go and makes
// them again.

#include "engine/core/geometry/NiShader.h"
#include "engine/core/object/NiTypeRecord.h"

class NiD3DShaderInterface : public NiShader {
    NiDeclareTypeRecord(NiD3DShaderInterface, NiShader);

public:
    NiD3DShaderInterface();
    ~NiD3DShaderInterface() override;

    // OnDeviceLost
    //   Before the device is reset: nothing here.
    virtual void OnDeviceLost();

    // OnDeviceReset
    //   After the device was reset: nothing here.
    virtual void OnDeviceReset();
};

using NiD3DShaderInterfacePtr = NiRefPtr<NiD3DShaderInterface>;
