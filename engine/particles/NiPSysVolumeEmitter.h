#pragma once

#include "engine/core/math/NiTransform.h"
#include "engine/particles/NiPSysEmitter.h"

class NiAVObject;

// An emitter that places its particles inside a volume carried by a scene object, the
// "Emitter Object" (a plain pointer: the scene graph holds it). Each new particle's point is
// drawn in the object's space and carried into the system's space by inverse(system's world
// transform) x object's world transform, which also turns the velocity (the scale moves the
// point, never the speed). Without an object the volume sits at the system's origin.
class NiPSysVolumeEmitter : public NiPSysEmitter {
    NiDeclareTypeRecord(NiPSysVolumeEmitter, NiPSysEmitter);

public:
    ~NiPSysVolumeEmitter() override;

    // ComputeInitialPositionAndVelocity
    //   The object's frame as seen from the system (the identity without an object or a
    //   system), then the shape's ComputeVolumeInitialPositionAndVelocity.
    void ComputeInitialPositionAndVelocity(NiPoint3* pkPosition, NiParticleInfo* pkInfo) override;

    // ComputeVolumeInitialPositionAndVelocity
    //   Draws a point of the shape, writes kEmitterToSystem's image of it as the position and
    //   turns the velocity by kEmitterToSystem's rotation.
    virtual void ComputeVolumeInitialPositionAndVelocity(const NiTransform& kEmitterToSystem,
                                                         NiPoint3* pkPosition,
                                                         NiParticleInfo* pkInfo) = 0;

    // GetEmitterObj / SetEmitterObj
    //   The scene object that carries the volume (not counted), or null.
    NiAVObject* GetEmitterObj() const { return m_pkEmitterObj; }
    void SetEmitterObj(NiAVObject* pkEmitterObj) { m_pkEmitterObj = pkEmitterObj; }

    // NiObject's operations (NiObject.h). The record adds the object's link, which resolves to
    // a scene object or to none for any other object; an object that the load does not keep
    // is dropped after linking, as it goes with the load. Saving writes the link only (the
    // object is not registered for saving). Equality asks for an object on both or neither,
    // without comparing the objects. The clone points at the object's clone when the run
    // cloned it, else at the same object.
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void AfterLink(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;
    void FinishClone(NiCloneContext& kCloning) override;

protected:
    // NiPSysVolumeEmitter
    //   The emitter's defaults, no object.
    NiPSysVolumeEmitter();

    // CopyMembers
    //   The emitter's part, then the object pointer.
    void CopyMembers(NiPSysVolumeEmitter* pkClone, NiCloneContext& kCloning);

    // PlaceParticle
    //   The shapes' common end: position = kEmitterToSystem's image of kPoint, velocity
    //   turned by its rotation.
    static void PlaceParticle(const NiTransform& kEmitterToSystem, const NiPoint3& kPoint,
                              NiPoint3* pkPosition, NiParticleInfo* pkInfo);

    NiAVObject* m_pkEmitterObj;
};
