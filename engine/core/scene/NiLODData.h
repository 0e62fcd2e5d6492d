#pragma once

#include "engine/core/object/NiObject.h"

class NiCamera;
class NiLODNode;

// How a level-of-detail node picks its level from the camera.
class NiLODData : public NiObject {
    NiDeclareTypeRecord(NiLODData, NiObject);

public:
    NiLODData() = default;

    // GetLODLevel
    //   The level to show for pkCamera; -1 for none.
    virtual int GetLODLevel(NiCamera* pkCamera, NiLODNode* pkNode) = 0;

    // UpdateWorldData
    //   Carries the model-space data to the world with the node's transform.
    virtual void UpdateWorldData(NiLODNode* pkNode) = 0;

    // Duplicate
    //   A new copy of this data (a node's clone never shares it).
    virtual NiLODData* Duplicate() = 0;

    // GetLODIndex
    //   The child index of a forced level.
    virtual int GetLODIndex(int iLevel) = 0;
};

using NiLODDataPtr = NiRefPtr<NiLODData>;
