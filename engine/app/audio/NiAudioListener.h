#pragma once

#include "engine/core/math/NiPoint3.h"
#include "engine/core/scene/NiAVObject.h"

// The ear of the 3D sound: a scene object whose world position and rotation, with a facing
// direction and an up vector in its own space, tell the sound library where the player hears
// from. The concrete listener holds the library's listener.
class NiAudioListener : public NiAVObject {
    NiDeclareTypeRecord(NiAudioListener, NiAVObject);

public:
    // NiAudioListener
    //   Facing (1, 0, 0), up (0, 1, 0), no handle, no velocity, at the origin unrotated.
    NiAudioListener();
    ~NiAudioListener() override;

    // CreateObject
    //   The audio system's listener (no new object); null without an audio system.
    static NiObject* CreateObject();

    // NiObject's operations: the scene object's, then facing and up. Registering a listener for
    // a save registers the audio system as well.
    void LoadBinary(NiObjectStream& kStream) override;
    bool RegisterForSave(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;

    // The scene object's update stays reachable beside the listener's own.
    using NiAVObject::Update;

    virtual void Reserved() = 0;
    virtual void SetDirection(const NiPoint3& kFacing) = 0;
    virtual NiPoint3 GetDirection();
    virtual void SetUp(const NiPoint3& kUp) = 0;
    virtual NiPoint3 GetUp();

    // Update
    //   Sends the placement to the library.
    virtual void Update() = 0;

    // GetPosition / GetVelocity / GetOrientation
    //   What the library holds.
    virtual void GetPosition(NiPoint3& kPosition) = 0;
    virtual void GetVelocity(NiPoint3& kVelocity) = 0;
    virtual void GetOrientation(NiPoint3& kFacing, NiPoint3& kUp) = 0;

    // Close
    //   Closes the library's listener.
    virtual void Close() = 0;

protected:
    NiPoint3 m_kFacing;
    NiPoint3 m_kUp;
    void* m_pvHandle;
    NiPoint3 m_kVelocity;
};
