#pragma once

// Keeps the scene time where shaders can read it: the controller hangs a float extra data
// named "RUD_UpdateTime" on the geometry it drives and writes the application time into it on
// every update, so that a shader constant mapped to that extra data sees the time. Controllers
// on the same geometry share the one extra data. The controller itself is never written to a
// scene file; the shader that needs it makes it again.

#include "engine/core/object/NiFloatExtraData.h"
#include "engine/renderer/shader/NiD3DController.h"

class NiD3DTimeSyncController : public NiD3DController {
    NiDeclareTypeRecord(NiD3DTimeSyncController, NiD3DController);

public:
    // The name of the extra data the controller drives.
    static constexpr const char* UPDATE_TIME_NAME = "RUD_UpdateTime";

    // NiD3DTimeSyncController / ~NiD3DTimeSyncController
    //   No extra data, a key range of 0 to 0 and no scaled-time test: updates work on the
    //   application time as it comes. Going, it releases the extra data (which stays on the
    //   geometry).
    NiD3DTimeSyncController();
    ~NiD3DTimeSyncController() override;

    // MakeClone
    //   A new time-sync controller with the time controller's members copied; it holds no
    //   extra data until it gets a target.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // LoadBinary / ResolveLinks / SaveBinary
    //   Nothing: the controller is never in a scene file.
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;

    // RegisterForSave
    //   Registers only the rest of the chain, when there is one; true.
    bool RegisterForSave(NiObjectStream& kStream) override;

    // GetDebugStrings
    //   Only the header line with the class name.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // Update
    //   Writes fTime into the extra data; nothing without a target or extra data, or when
    //   the update gate says to skip (inactive, or the same time again unforced).
    void Update(float fTime) override;

    // SetTarget
    //   Moves the controller to pkTarget's chain, then (for a target) holds its float extra
    //   data "RUD_UpdateTime": the one there, or a new one of value 0 that takes the place of
    //   an extra data of that name of another class.
    void SetTarget(NiObjectNET* pkTarget) override;

    // IsStreamable
    //   False: the chain is written without this controller.
    bool IsStreamable() const override;

    // TargetIsRequiredType
    //   True when pkTarget is an NiGeometry or derives from it.
    bool TargetIsRequiredType(NiObjectNET* pkTarget) const override;

    // GetExtraData
    //   The driven extra data, or null before a target was set.
    NiFloatExtraData* GetExtraData() const { return m_spExtraData; }

private:
    NiRefPtr<NiFloatExtraData> m_spExtraData;
};

using NiD3DTimeSyncControllerPtr = NiRefPtr<NiD3DTimeSyncController>;
