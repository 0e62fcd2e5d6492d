#pragma once

#include "engine/core/scene/NiLight.h"

// A light that reaches every surface evenly, from no place and no direction: its world data
// changes nothing the renderer uses, so its revision stays.
class NiAmbientLight : public NiLight {
    NiDeclareTypeRecord(NiAmbientLight, NiLight);

public:
    NiAmbientLight() = default;
    ~NiAmbientLight() override = default;

    // CreateObject
    //   A new default ambient light for the loader registry; null when memory runs out.
    static NiObject* CreateObject();

    // NiObject's operations (NiObject.h); the stream fields are the light's.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetEffectType
    //   AMBIENT_LIGHT (0).
    int GetEffectType() const override { return AMBIENT_LIGHT; }
};

using NiAmbientLightPtr = NiRefPtr<NiAmbientLight>;
