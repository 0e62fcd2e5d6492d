#pragma once

#include "engine/core/object/NiObjectNET.h"

// The named root object of keyframe files older than 4.1.0.3: its extra data carries the
// clip's text keys and the names of the animated objects, its controller chain the clip's
// controllers, one per name. NiSequence::LoadFromStream rebuilds a sequence from it.
class NiSequenceStreamHelper : public NiObjectNET {
    NiDeclareTypeRecord(NiSequenceStreamHelper, NiObjectNET);

public:
    NiSequenceStreamHelper();
    ~NiSequenceStreamHelper() override;

    // CreateObject
    //   A new empty helper for the loader registry.
    static NiObject* CreateObject();
};

using NiSequenceStreamHelperPtr = NiRefPtr<NiSequenceStreamHelper>;
