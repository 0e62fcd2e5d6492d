#pragma once

// The base of the renderer's own time controllers. It only opens the key range wide
// (-FLT_MAX to FLT_MAX); the update and the target check are each kind's own.

#include "engine/core/object/NiTimeController.h"

class NiD3DController : public NiTimeController {
    NiDeclareTypeRecord(NiD3DController, NiTimeController);

public:
    // NiD3DController / ~NiD3DController
    //   A time controller whose key range runs from -FLT_MAX to FLT_MAX.
    NiD3DController();
    ~NiD3DController() override;
};

using NiD3DControllerPtr = NiRefPtr<NiD3DController>;
