#pragma once

#include "engine/app/audio/NiAudioListener.h"
#include "platform/sound/Mss.h"

class NiMilesProvider;

// The listener on the sound library: opened on a provider, it sends its world position, its
// turned facing and up vectors and its velocity, every z negated for the library's frame.
class NiMilesListener : public NiAudioListener {
    NiDeclareTypeRecord(NiMilesListener, NiAudioListener);

public:
    NiMilesListener();

    // ~NiMilesListener
    //   Closes the library's listener when there is one.
    ~NiMilesListener() override;

    void Reserved() override;
    void SetDirection(const NiPoint3& kFacing) override;
    void SetUp(const NiPoint3& kUp) override;

    // Update
    //   With a handle: position, orientation and velocity (in meters per millisecond) to the
    //   library; nothing without.
    void Update() override;

    // GetPosition / GetVelocity
    //   The library's values back in the engine's frame; zero without a handle.
    void GetPosition(NiPoint3& kPosition) override;
    void GetVelocity(NiPoint3& kVelocity) override;

    // GetOrientation
    //   The library's facing and up in the engine's frame; untouched without a handle.
    void GetOrientation(NiPoint3& kFacing, NiPoint3& kUp) override;

    // Close
    //   Closes the library's listener; the handle becomes null.
    void Close() override;

    // Open
    //   Opens the listener on the provider (opening the provider first when needed); stays
    //   closed without a record or when the provider cannot open.
    virtual void Open(NiMilesProvider* pkProvider);

    // GetStoredVelocity
    //   The velocity Update sends.
    virtual void GetStoredVelocity(NiPoint3& kVelocity);

    // GetHandle
    //   The library's listener, null when closed.
    H3DPOBJECT GetHandle() const { return static_cast<H3DPOBJECT>(m_pvHandle); }
};
