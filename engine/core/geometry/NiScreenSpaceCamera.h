#pragma once

#include "engine/core/geometry/NiScreenPolygon.h"
#include "engine/core/object/NiRefPtrArray.h"
#include "engine/core/scene/NiCamera.h"

class NiScreenTexture;

// An older orthographic camera that holds lists of screen items (screen polygons and screen
// textures), kept so that scene files holding one still load, compare, clone and save. It
// streams exactly NiCamera's fields: the item lists are not stored, and nothing of the system
// fills them.
class NiScreenSpaceCamera : public NiCamera {
    NiDeclareTypeRecord(NiScreenSpaceCamera, NiCamera);

public:
    // NiScreenSpaceCamera
    //   NiCamera's defaults with an orthographic frustum, its world data and bound brought up
    //   to date; both item lists empty (room for 5, growing by 5).
    NiScreenSpaceCamera();

    // ~NiScreenSpaceCamera
    //   Releases every item of both lists, then the camera goes.
    ~NiScreenSpaceCamera() override;

    // CreateObject
    //   A new camera for the loader registry.
    static NiObject* CreateObject();

    // MakeClone
    //   A new camera with NiCamera's members copied and lists of the same sizes and steps,
    //   holding clones of this camera's items (empty slots stay empty).
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // FinishClone
    //   NiCamera's finishing step, then each item's.
    void FinishClone(NiCloneContext& kCloning) override;

    // GetDebugStrings
    //   The camera's lines, then the class header.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetScreenPolygons / GetScreenTextures
    //   The item lists.
    NiRefPtrArray<NiScreenPolygon>& GetScreenPolygons() { return m_kScreenPolygons; }
    NiRefPtrArray<NiScreenTexture>& GetScreenTextures() { return m_kScreenTextures; }

private:
    NiRefPtrArray<NiScreenPolygon> m_kScreenPolygons;
    NiRefPtrArray<NiScreenTexture> m_kScreenTextures;
};

using NiScreenSpaceCameraPtr = NiRefPtr<NiScreenSpaceCamera>;
