#pragma once

#include "engine/core/object/NiObject.h"

class NiCamera;
class NiVisibleArray;

// The sorter the renderer may hold: scene drawing hands it the geometry culled for a camera,
// and it draws that geometry, at once or deferred, by the time the accumulation ends.
class NiAccumulator : public NiObject {
    NiDeclareTypeRecord(NiAccumulator, NiObject);

public:
    NiAccumulator() = default;

    // GetDebugStrings
    //   NiObject's lines, then the header and the camera of the accumulation in progress.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // BeginAccumulation
    //   Starts gathering for pkCamera.
    virtual void BeginAccumulation(NiCamera* pkCamera) { m_pkCamera = pkCamera; }

    // EndAccumulation
    //   Ends the gathering; subclasses draw what they deferred before calling this.
    virtual void EndAccumulation() { m_pkCamera = nullptr; }

    // AddVisibleArray
    //   Takes the geometry culled for the current camera.
    virtual void AddVisibleArray(NiVisibleArray& kArray) = 0;

    // GetCamera
    //   The camera of the accumulation in progress, or null.
    NiCamera* GetCamera() const { return m_pkCamera; }

protected:
    // The camera of the accumulation in progress (not counted); null outside one.
    NiCamera* m_pkCamera = nullptr;
};

using NiAccumulatorPtr = NiRefPtr<NiAccumulator>;
