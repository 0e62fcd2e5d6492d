#pragma once

#include <cstdint>
#include <memory>

#include "engine/animation/NiInterpolator.h"
#include "engine/animation/NiQuatTransform.h"
#include "engine/core/math/NiMatrix3.h"

class NiAVObject;

// Turns an object so that one of its axes points at another scene object, the look-at target:
// it delivers a transform whose rotation faces the target (local to the animated object's
// parent), with a roll about the facing axis, a translation and a scale each taken from an
// optional sub-interpolator. In animation files it is stored unbound, with the target's name;
// ResolveObjectReferences binds it to a scene. The target is not reference-counted.
class NiLookAtInterpolator : public NiInterpolator {
    NiDeclareTypeRecord(NiLookAtInterpolator, NiInterpolator);

public:
    // The bits of m_usFlags: bit 0 flip, bits 1-2 the facing axis.
    static constexpr std::uint16_t FLIP_MASK = 0x0001;
    static constexpr std::uint16_t AXIS_MASK = 0x0006;
    static constexpr std::uint16_t AXIS_POS = 1;

    // The facing axes.
    enum Axis : std::uint16_t { X = 0, Y = 1, Z = 2 };

    // The roles of the sub-interpolators, in stream order.
    enum SubInterpolator : std::uint32_t { TRANSLATE = 0, ROLL = 1, SCALE = 2, NUM_INTERPS = 3 };

    // Below this squared distance the target counts as at the object's own position.
    static constexpr float MIN_SQR_DISTANCE = 0.001f;

    // NiLookAtInterpolator
    //   Faces pkLookAt (null: unbound) along usAxis, flipped with bFlip; no name, a fully
    //   invalid transform and no sub-interpolators.
    explicit NiLookAtInterpolator(NiAVObject* pkLookAt = nullptr, std::uint16_t usAxis = X,
                                  bool bFlip = false);
    ~NiLookAtInterpolator() override;

    // CreateObject
    //   An unbound interpolator facing along x, not flipped, for the loader registry.
    static NiObject* CreateObject();

    // UpdateTransform
    //   Always evaluates: the facing rotation of pkInterpTarget (an NiAVObject; anything else
    //   counts as an object at the origin without a parent) toward the target at fTime, rolled
    //   and with the translation and scale of the sub-interpolators. False (kValue's components
    //   invalid) while unbound; false (kValue untouched) when a sub-interpolator fails; the
    //   stored transform is then fully invalid.
    bool UpdateTransform(float fTime, NiObjectNET* pkInterpTarget,
                         NiQuatTransform& kValue) override;

    // IsTransformValueSupported / ForcesUpdate
    //   True: transforms only, and the update reads other objects, so it is never skipped.
    bool IsTransformValueSupported() const override;
    bool ForcesUpdate() const override;

    // ResolveObjectReferences
    //   Unbound: binds the palette's object of the stored name; false when there is none (or no
    //   palette). Already bound: true.
    bool ResolveObjectReferences(NiAVObjectPalette* pkPalette) override;

    // ReleaseObjectReferences
    //   Bound to a named object: keeps a copy of its name, unbinds and answers true; bound to
    //   an unnamed one: drops the stored name and answers false (it stays bound). Unbound: the
    //   stored name stays, true when there is one.
    bool ReleaseObjectReferences() override;

    // CollapseToPose / AddRangeEndKeys
    //   Forwarded to each present sub-interpolator.
    void CollapseToPose() override;
    void AddRangeEndKeys(float fBegin, float fEnd) override;

    // GetKeyTimeRange
    //   The earliest begin and latest end over the sub-interpolators whose range is not empty
    //   (begin != end); 0 and 0 when none has one.
    void GetKeyTimeRange(float& fBeginKeyTime, float& fEndKeyTime) const override;

    // CopyForTimeRange
    //   The base copy (a released clone), each present sub-interpolator replaced by the range
    //   copy of this one's; the copy of an unbound interpolator keeps its name. Null when no
    //   clone can be made.
    NiInterpolator* CopyForTimeRange(float fBegin, float fEnd) override;

    // MakeClone
    //   A new interpolator with the flags, the same target, no name, the transform and a deep
    //   copy of each sub-interpolator.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // FinishClone
    //   The clone faces the target's clone when the target was cloned in the same run.
    void FinishClone(NiCloneContext& kCloning) override;

    // LoadBinary
    //   NiObject's part, the flags, the target link (resolved at once), the name, the
    //   transform and the three sub-interpolator links (a link to another class fails the
    //   load; one that leads back to this interpolator is dropped).
    void LoadBinary(NiObjectStream& kStream) override;

    // ResolveLinks
    //   Drops a sub-interpolator that leads back to this interpolator (through look-at
    //   sub-interpolators and blend items), which would evaluate itself and keep itself alive.
    void ResolveLinks(NiObjectStream& kStream) override;

    // AfterLink
    //   Drops a target that nothing of the load keeps (it would be gone once the load ends),
    //   keeping its name for a later bind when the file gave none.
    void AfterLink(NiObjectStream& kStream) override;

    // SaveBinary
    //   The fields LoadBinary reads.
    void SaveBinary(NiObjectStream& kStream) override;

    // RegisterForSave
    //   This object, then each present sub-interpolator (not the target); false when this
    //   object already was registered.
    bool RegisterForSave(NiObjectStream& kStream) override;

    // IsEqual
    //   Same class, equal flags, targets both absent or equal, equal transforms and each
    //   sub-interpolator pair both absent or equal. The name is not compared.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   NiInterpolator's lines, the header, the target's address, the transform's lines and
    //   each present sub-interpolator's lines.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetFlip / SetFlip, GetAxis / SetAxis, GetFlags / SetFlags
    //   The flag bits; the setters change only their own bits (SetFlags the whole word).
    bool GetFlip() const { return (m_usFlags & FLIP_MASK) != 0; }
    void SetFlip(bool bFlip);
    std::uint16_t GetAxis() const {
        return static_cast<std::uint16_t>((m_usFlags & AXIS_MASK) >> AXIS_POS);
    }
    void SetAxis(std::uint16_t usAxis);
    std::uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(std::uint16_t usFlags) { m_usFlags = usFlags; }

    // GetLookAt / SetLookAt
    //   The target (not counted); null while unbound.
    NiAVObject* GetLookAt() const { return m_pkLookAt; }
    void SetLookAt(NiAVObject* pkLookAt) { m_pkLookAt = pkLookAt; }

    // GetLookAtName / SetLookAtName
    //   The stored name of the target, or null; the setter keeps a copy (null clears).
    const char* GetLookAtName() const { return m_kTargetName.get(); }
    void SetLookAtName(const char* pcName);

    // GetPoseTransform
    //   The last delivered transform.
    const NiQuatTransform& GetPoseTransform() const { return m_kPoseTransform; }

    // GetTranslateInterpolator / GetRollInterpolator / GetScaleInterpolator
    //   The sub-interpolators, or null.
    NiInterpolator* GetTranslateInterpolator() const { return m_aspInterps[TRANSLATE]; }
    NiInterpolator* GetRollInterpolator() const { return m_aspInterps[ROLL]; }
    NiInterpolator* GetScaleInterpolator() const { return m_aspInterps[SCALE]; }

    // SetTranslateInterpolator / SetRollInterpolator / SetScaleInterpolator
    //   Replace the sub-interpolator of that role (the old one released); null clears.
    void SetTranslateInterpolator(NiInterpolator* pkInterp) { m_aspInterps[TRANSLATE] = pkInterp; }
    void SetRollInterpolator(NiInterpolator* pkInterp) { m_aspInterps[ROLL] = pkInterp; }
    void SetScaleInterpolator(NiInterpolator* pkInterp) { m_aspInterps[SCALE] = pkInterp; }

    // ComputeLookAtRotation
    //   The rotation, local to pkParent (null: none), that turns the flagged axis of an object
    //   at local position kPosition toward the world point kLookAt; the identity when the
    //   point is at the object's own position. The up vector switches from z to y for a
    //   direction close to +z, and, with bSwitchBelow, close to -z as well. Axis 3 faces as z.
    static NiMatrix3 ComputeLookAtRotation(const NiAVObject* pkParent, const NiPoint3& kPosition,
                                           const NiPoint3& kLookAt, std::uint16_t usFlags,
                                           bool bSwitchBelow);

protected:
    // CopyMembers
    //   NiInterpolator's part, the flags, the target, no name, the transform and the deep
    //   copies of the sub-interpolators.
    void CopyMembers(NiLookAtInterpolator* pkClone, NiCloneContext& kCloning);

    // InvalidatePose
    //   Marks the three components of the stored transform invalid.
    void InvalidatePose();

    std::uint16_t m_usFlags;
    NiAVObject* m_pkLookAt;
    std::unique_ptr<char[]> m_kTargetName;
    NiQuatTransform m_kPoseTransform;
    NiInterpolatorPtr m_aspInterps[NUM_INTERPS];
    bool m_bComparing = false; // an IsEqual of this object is running (targets may lead back)
};

using NiLookAtInterpolatorPtr = NiRefPtr<NiLookAtInterpolator>;
