#pragma once

#include <cstdint>

#include "engine/core/object/NiTimeController.h"

class NiAVObject;

// The older form of look-at animation: a time controller that writes the rotation facing its
// look-at target straight into its scene object's local rotation on every update. The flag bits
// are the look-at interpolator's (bit 0 flip, bits 1-2 the facing axis); the target is not
// reference-counted.
class NiLookAtController : public NiTimeController {
    NiDeclareTypeRecord(NiLookAtController, NiTimeController);

public:
    // NiLookAtController
    //   No look-at target, facing along x, not flipped.
    NiLookAtController();
    ~NiLookAtController() override;

    // CreateObject
    //   A new controller for the loader registry.
    static NiObject* CreateObject();

    // Update
    //   Turns the scene object toward the look-at target (the identity when the target is at
    //   the object's own position); nothing without a target, without a scene object or while
    //   inactive. A direction close to -z keeps the z up vector.
    void Update(float fTime) override;

    // TargetIsRequiredType
    //   True for scene objects: their local rotation is written.
    bool TargetIsRequiredType(NiObjectNET* pkTarget) const override;

    // MakeClone
    //   A new controller with the time controller's members, the flags and the same look-at
    //   target.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // FinishClone
    //   The time controller's part; the clone looks at the target's clone when the target was
    //   cloned in the same run.
    void FinishClone(NiCloneContext& kCloning) override;

    // LoadBinary
    //   The time controller's part, the flags (older than 10.0.1.2: bits 5 to 12 of the
    //   controller's flags word) and the look-at target's link id (queued).
    void LoadBinary(NiObjectStream& kStream) override;

    // ResolveLinks
    //   The time controller's links, then the look-at target (a link to anything but a scene
    //   object fails the load).
    void ResolveLinks(NiObjectStream& kStream) override;

    // AfterLink
    //   Drops a target that nothing of the load keeps: it would be gone once the load ends.
    void AfterLink(NiObjectStream& kStream) override;

    // SaveBinary
    //   The time controller's part, the flags and the look-at target's link id.
    void SaveBinary(NiObjectStream& kStream) override;

    // RegisterForSave
    //   The time controller's registration, then the look-at target's; false when this object
    //   already was registered.
    bool RegisterForSave(NiObjectStream& kStream) override;

    // IsEqual
    //   The time controller's test, then look-at targets both absent or equal; the flags are
    //   not compared.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   The time controller's lines and the header.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetFlip / SetFlip, GetAxis / SetAxis, GetLookAtFlags / SetLookAtFlags
    //   The look-at flag bits; the setters change only their own bits (SetLookAtFlags the
    //   whole word).
    bool GetFlip() const;
    void SetFlip(bool bFlip);
    std::uint16_t GetAxis() const;
    void SetAxis(std::uint16_t usAxis);
    std::uint16_t GetLookAtFlags() const { return m_usLookAtFlags; }
    void SetLookAtFlags(std::uint16_t usFlags) { m_usLookAtFlags = usFlags; }

    // GetLookAt / SetLookAt
    //   The look-at target (not counted), or null.
    NiAVObject* GetLookAt() const { return m_pkLookAt; }
    void SetLookAt(NiAVObject* pkLookAt) { m_pkLookAt = pkLookAt; }

protected:
    // The look-at flags (named apart from the time controller's own flags word).
    std::uint16_t m_usLookAtFlags;
    NiAVObject* m_pkLookAt;
    bool m_bComparing = false; // an IsEqual of this object is running (targets may lead back)
};

using NiLookAtControllerPtr = NiRefPtr<NiLookAtController>;
