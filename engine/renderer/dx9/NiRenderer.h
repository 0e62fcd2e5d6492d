#pragma once

#include "engine/core/object/NiObject.h"

class NiDynamicEffect;
class NiMaterialProperty;

// The renderer interface that the scene graph calls into. Only the operations through which
// scene objects let the renderer drop the data it keeps for them are declared here; the Direct3D
// 9 renderer implements them.
class NiRenderer : public NiObject {
    NiDeclareTypeRecord(NiRenderer, NiObject);

public:
    // PurgeMaterial
    //   Frees what the renderer keeps for a material property; nothing for one it keeps
    //   nothing for.
    virtual void PurgeMaterial(NiMaterialProperty* pkMaterial) = 0;

    // PurgeEffect
    //   Frees what the renderer keeps for a light or texture effect; nothing for one it keeps
    //   nothing for.
    virtual void PurgeEffect(NiDynamicEffect* pkEffect) = 0;
};
