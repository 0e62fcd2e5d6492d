#pragma once

#include "engine/core/math/NiPoint3.h"
#include "engine/core/scene/NiLight.h"

// A light from infinitely far away along its model x axis: every world-data update takes the
// world direction from the first column of the world rotation and counts a revision.
class NiDirectionalLight : public NiLight {
    NiDeclareTypeRecord(NiDirectionalLight, NiLight);

public:
    // NiDirectionalLight
    //   A light shining along (1, 0, 0).
    NiDirectionalLight();
    ~NiDirectionalLight() override;

    // CreateObject
    //   A new default directional light for the loader registry; null when memory runs out.
    static NiObject* CreateObject();

    // NiObject's operations (NiObject.h); the stream fields are the light's. A clone also
    // takes the derived world direction.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // UpdateWorldData
    //   The scene object's world-data update; then the world direction is the first column of
    //   the world rotation and the revision grows by one.
    void UpdateWorldData() override;

    // GetEffectType
    //   DIR_LIGHT (1).
    int GetEffectType() const override { return DIR_LIGHT; }

    // GetWorldDirection
    //   The direction the light shines in, as the last world-data update left it.
    const NiPoint3& GetWorldDirection() const { return m_kWorldDir; }

protected:
    // CopyMembers
    //   The light's copy step, then the world direction.
    void CopyMembers(NiDirectionalLight* pkClone, NiCloneContext& kCloning);

private:
    NiPoint3 m_kWorldDir;
};

using NiDirectionalLightPtr = NiRefPtr<NiDirectionalLight>;
