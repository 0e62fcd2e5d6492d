#pragma once

#include <cfloat>
#include <cstdint>

#include "engine/core/object/NiObject.h"

class NiObjectNET;

// The abstract base of everything that changes an object over time. A controller drives one
// target, which owns it through its controller chain; the base keeps the play state, maps the
// application's time to the controller's own (frequency, phase, cycle type, direction and key
// range) and decides when an update can be skipped. Subclasses implement Update, which calls
// ShouldSkipUpdate first, and say which targets they accept.
class NiTimeController : public NiObject {
    NiDeclareTypeRecord(NiTimeController, NiObject);

public:
    enum AnimType : std::uint16_t { APP_TIME = 0, APP_INIT = 1 };
    enum CycleType : std::uint16_t { LOOP = 0, REVERSE = 1, CLAMP = 2 };

    // Bits of the flags word.
    static constexpr std::uint16_t ANIMTYPE_MASK = 0x0001;
    static constexpr std::uint16_t CYCLETYPE_MASK = 0x0006;
    static constexpr std::uint16_t CYCLETYPE_POS = 1;
    static constexpr std::uint16_t ACTIVE_MASK = 0x0008;
    static constexpr std::uint16_t DIRECTION_MASK = 0x0010;
    static constexpr std::uint16_t SUBCLASS_MASK = 0x0020;

    // NiTimeController / ~NiTimeController
    //   Active, CLAMP, APP_TIME, frequency 1, no key range, not started and without a target;
    //   going, it releases the rest of the chain but not the target.
    NiTimeController();
    ~NiTimeController() override;

    // NiObject's operations, each handling its base class's part first (NiObject.h).
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterForSave(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;
    void FinishClone(NiCloneContext& kCloning) override;

    // AfterLink
    //   Drops a target whose controller chain does not hold this controller. The target is held
    //   without a reference, and only the object whose chain holds a controller clears its
    //   target when it goes: a damaged file could otherwise leave this controller, kept by
    //   another chain, pointing at an object the load freed.
    void AfterLink(NiObjectStream& kStream) override;

    // Start
    //   Makes the controller active and restarts its running time; an APP_INIT controller's
    //   time begins at fTime.
    virtual void Start(float fTime);

    // Stop
    //   Makes the controller inactive and resets its running time.
    virtual void Stop();

    // Update
    //   Drives the target for application time fTime.
    virtual void Update(float fTime) = 0;

    // SetTarget
    //   Makes pkTarget the driven object, moving this controller from the old target's chain to
    //   the front of the new one's (unless it is already there); null detaches it.
    virtual void SetTarget(NiObjectNET* pkTarget);

    // IsTransformController / IsVertexController
    //   Whether the controller moves its target, or rewrites its vertices; false here.
    virtual bool IsTransformController() const;
    virtual bool IsVertexController() const;

    // ComputeScaledTime
    //   The controller's own time for application time fTime, inside the key range when it is
    //   set; advances the running time.
    virtual float ComputeScaledTime(float fTime);

    // OnPreDisplay
    //   Called before the target is drawn; nothing here.
    virtual void OnPreDisplay();

    // IsStreamable
    //   Whether the controller is written with its chain; true here.
    virtual bool IsStreamable() const;

    // TargetIsRequiredType
    //   Whether pkTarget is an object this controller can drive.
    virtual bool TargetIsRequiredType(NiObjectNET* pkTarget) const = 0;

    // ShouldSkipUpdate
    //   True when an update at fTime would change nothing: inactive, the same time again, or
    //   (with the scaled-time test) the same scaled time; a forced update is never skipped.
    bool ShouldSkipUpdate(float fTime);

    // StartAnimations
    //   Starts every controller of pkObject and of the objects animated with it, at fTime; a
    //   null object starts nothing.
    static void StartAnimations(NiObjectNET* pkObject, float fTime);

    // GetChainLength
    //   The number of controllers from this one along the next links, this one included.
    std::uint32_t GetChainLength() const;

    // GetTarget
    //   The driven object, or null; the controller holds no reference to it.
    NiObjectNET* GetTarget() const { return m_pTarget; }

    // GetNext / SetNext
    //   The next controller of the target's chain (held by reference), or null.
    NiTimeController* GetNext() const { return m_spNext; }
    void SetNext(NiTimeController* pkNext) { m_spNext = pkNext; }

    // GetFlags / SetFlags
    //   The flags word, whole: anim type, cycle type, active, play backwards, subclass bit.
    std::uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(std::uint16_t usFlags) { m_usFlags = usFlags; }

    // GetAnimType / SetAnimType
    //   Whether time runs from the application clock or from the controller's start.
    AnimType GetAnimType() const { return static_cast<AnimType>(m_usFlags & ANIMTYPE_MASK); }
    void SetAnimType(AnimType eType);

    // GetCycleType / SetCycleType
    //   How the scaled time is wrapped into the key range; the unused value 3 reads as CLAMP.
    CycleType GetCycleType() const;
    void SetCycleType(CycleType eType);

    // GetActive / SetActive
    //   Whether the controller runs; an inactive one skips every update.
    bool GetActive() const { return (m_usFlags & ACTIVE_MASK) != 0; }
    void SetActive(bool bActive);

    // GetPlayBackwards / SetPlayBackwards
    //   Whether the scaled time is mirrored inside the key range.
    bool GetPlayBackwards() const { return (m_usFlags & DIRECTION_MASK) != 0; }
    void SetPlayBackwards(bool bBackwards);

    // GetFrequency / SetFrequency, GetPhase / SetPhase
    //   The speed of the controller's time (1 when made) and the offset added to it (0).
    float GetFrequency() const { return m_fFrequency; }
    void SetFrequency(float fFrequency) { m_fFrequency = fFrequency; }
    float GetPhase() const { return m_fPhase; }
    void SetPhase(float fPhase) { m_fPhase = fPhase; }

    // GetLoKeyTime / SetLoKeyTime, GetHiKeyTime / SetHiKeyTime
    //   The key range; FLT_MAX as the low and -FLT_MAX as the high key time mean none.
    float GetLoKeyTime() const { return m_fLoKeyTime; }
    void SetLoKeyTime(float fTime) { m_fLoKeyTime = fTime; }
    float GetHiKeyTime() const { return m_fHiKeyTime; }
    void SetHiKeyTime(float fTime) { m_fHiKeyTime = fTime; }

    // GetStartTime / GetLastTime / GetLastScaledTime
    //   When the controller started, and its last update's time and scaled time; -FLT_MAX
    //   while not started or not updated since the last start or stop.
    float GetStartTime() const { return m_fStartTime; }
    float GetLastTime() const { return m_fLastTime; }
    float GetLastScaledTime() const { return m_fLastScaledTime; }

    // GetCompareScaledTime / SetCompareScaledTime
    //   Whether ShouldSkipUpdate also compares scaled times (true when made).
    bool GetCompareScaledTime() const { return m_bCompareScaledTime; }
    void SetCompareScaledTime(bool bCompare) { m_bCompareScaledTime = bCompare; }

    // GetForceUpdate / SetForceUpdate
    //   A forced update is not skipped, once; ShouldSkipUpdate clears the flag.
    bool GetForceUpdate() const { return m_bForceUpdate; }
    void SetForceUpdate(bool bForce) { m_bForceUpdate = bForce; }

protected:
    // CopyMembers
    //   Copies the play state and times; the clone drives the target's clone when the target
    //   was cloned in this run (else nothing), and the rest of the chain is cloned behind it.
    void CopyMembers(NiTimeController* pkClone, NiCloneContext& kCloning);

    std::uint16_t m_usFlags;
    float m_fFrequency;
    float m_fPhase;
    float m_fLoKeyTime;
    float m_fHiKeyTime;
    float m_fStartTime;
    float m_fLastTime;
    float m_fAccumulatedTime;
    float m_fLastScaledTime;
    bool m_bCompareScaledTime;
    NiObjectNET* m_pTarget;
    NiRefPtr<NiTimeController> m_spNext;
    bool m_bForceUpdate;

    // The target forgets itself here when it goes before its controllers.
    friend class NiObjectNET;
};

using NiTimeControllerPtr = NiRefPtr<NiTimeController>;
