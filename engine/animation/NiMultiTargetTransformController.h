#pragma once

#include <cstdint>
#include <memory>

#include "engine/animation/NiBlendTransformInterpolator.h"
#include "engine/animation/NiInterpController.h"

class NiAVObject;

// Drives the local transforms of many scene objects (the bones of a character) from one
// controller on their subtree's root: slot i holds a blend transform interpolator, evaluated
// once per update, and the target it writes. The blends live by value in one contiguous array;
// each is given one permanent reference when made, so that the sequences pointing at them
// (without counting) can never make reference counting free one. Targets are not counted
// either: they belong to the scene. A target whose selective-update flag is clear (a bone the
// level-of-detail controller switched off) is skipped. Slots are filled by controller
// sequences; the file keeps only the targets, the sequences rebuild the blends' items.
class NiMultiTargetTransformController : public NiInterpController {
    NiDeclareTypeRecord(NiMultiTargetTransformController, NiInterpController);

public:
    // What AddTarget answers when no slot is free.
    static constexpr std::uint16_t INVALID_SLOT = 0xFFFF;

    // NiMultiTargetTransformController
    //   usNumInterps default blend transform interpolators (each with its permanent reference)
    //   and as many empty target slots; none for 0.
    explicit NiMultiTargetTransformController(std::uint16_t usNumInterps = 0);

    // ~NiMultiTargetTransformController
    //   Destroys the blends with their array and frees the target array; the targets stay.
    ~NiMultiTargetTransformController() override;

    // CreateObject
    //   A new controller of 0 slots for the loader registry.
    static NiObject* CreateObject();

    // MakeClone
    //   A controller of the same slot count with the time controller's members and every
    //   blend's members copied into the clone's blend of the same slot; its targets are empty
    //   until FinishClone.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // LoadBinary
    //   The interpolator controller's part, a u16 slot count (checked against the bytes left)
    //   and one target link per slot, resolved at once: the null link leaves the slot empty,
    //   a link to anything but a scene object fails the load.
    void LoadBinary(NiObjectStream& kStream) override;

    // SaveBinary
    //   The same layout; an empty slot, or a target the save does not hold, writes the null
    //   link. Nothing of the blends is written.
    void SaveBinary(NiObjectStream& kStream) override;

    // AfterLink
    //   Fails the load when a target is not kept by it (neither it nor an ancestor is a
    //   top-level object): the controller does not hold its targets.
    void AfterLink(NiObjectStream& kStream) override;

    // IsEqual
    //   The time controller's comparison, the same slot count, and per slot both targets empty
    //   or both equal. A comparison that leads back here through a target answers true.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   The interpolator controller's lines, the header, "m_usNumInterps", then one pointer
    //   line "TargetN" per filled slot N.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // FinishClone
    //   The time controller's step, every blend's, then each target of the clone becomes the
    //   clone of this controller's target of that slot when the run cloned it, and stays empty
    //   otherwise.
    void FinishClone(NiCloneContext& kCloning) override;

    // Update
    //   For each slot in order whose target is set and carries the selective-update flag: the
    //   blend's transform at fTime (unchanged: the blends take their items' times from the
    //   sequences), each valid component written as the transform controller writes it.
    //   There is no skip test and no active test.
    void Update(float fTime) override;

    // TargetIsRequiredType
    //   Whether pkTarget is a scene object (NiAVObject or derived); false for null.
    bool TargetIsRequiredType(NiObjectNET* pkTarget) const override;

    // GetInterpolatorCount
    //   The number of slots.
    std::uint16_t GetInterpolatorCount() const override;

    // GetInterpolatorName
    //   The name of slot usIndex's target; null for an empty slot or an index past the slots.
    const char* GetInterpolatorName(std::uint16_t usIndex) const override;

    // FindInterpolatorIndex
    //   The first slot whose target is named pcID (empty slots skipped); INVALID_INDEX for a
    //   null name or when no target has it.
    std::uint16_t FindInterpolatorIndex(const char* pcID) const override;

    // GetInterpolator
    //   The blend of slot usIndex; null past the slots.
    NiInterpolator* GetInterpolator(std::uint16_t usIndex = 0) const override;

    // SetInterpolator
    //   Nothing: every slot keeps its own blend.
    void SetInterpolator(NiInterpolator* pkInterpolator, std::uint16_t usIndex = 0) override;

    // ResetKeyTimeRange
    //   Unless manager-controlled: the key range becomes the union of the blends' key-time
    //   ranges, and 0 to 0 without slots. A manager-controlled controller keeps its range.
    void ResetKeyTimeRange() override;

    // GetControllerID
    //   Null: the controller is told apart by its targets.
    const char* GetControllerID() override;

    // MakePoseInterpolator
    //   A new NiTransformInterpolator whose pose is slot usIndex's target's current local
    //   transform, holding no reference; null for an empty slot or an index past the slots.
    NiInterpolator* MakePoseInterpolator(std::uint16_t usIndex = 0) override;

    // PoseFromTarget
    //   Nothing.
    void PoseFromTarget(NiInterpolator* pkInterpolator, std::uint16_t usIndex = 0) override;

    // MakeBlendInterpolator
    //   The blend of slot usIndex, made with the controller (the other arguments are not
    //   used); null past the slots.
    NiBlendInterpolator* MakeBlendInterpolator(std::uint16_t usIndex, bool bManagerControlled,
                                               bool bAccumulate, float fWeightThreshold,
                                               std::uint8_t ucArraySize) override;

    // EnsureTimeRange
    //   Every blend's AddRangeEndKeys(fStart, fEnd).
    void EnsureTimeRange(float fStart, float fEnd) override;

    // AcceptsInterpolator
    //   Whether pkInterpolator delivers transforms; false for null. The index is not used.
    bool AcceptsInterpolator(NiInterpolator* pkInterpolator,
                             std::uint16_t usIndex = 0) const override;

    // AddTarget
    //   Puts pkTarget into the first empty slot and returns the slot; INVALID_SLOT when every
    //   slot is taken (always, for 0 slots) and for a null target.
    std::uint16_t AddTarget(NiAVObject* pkTarget);

    // GetTargetAt
    //   The target of slot usIndex; null for an empty slot or an index past the slots.
    NiAVObject* GetTargetAt(std::uint16_t usIndex) const;

private:
    // AllocateSlots
    //   Replaces both arrays by usNumInterps new blends (each given its permanent reference)
    //   and as many empty targets.
    void AllocateSlots(std::uint16_t usNumInterps);

    // The blends go with the array, each still holding its permanent reference.
    std::unique_ptr<NiBlendTransformInterpolator[]> m_pkBlends;
    std::unique_ptr<NiAVObject*[]> m_ppkNodes;
    std::uint16_t m_usNumInterps;
    // Set while IsEqual compares the targets, so that a target leading back here ends.
    bool m_bComparing;
};

using NiMultiTargetTransformControllerPtr = NiRefPtr<NiMultiTargetTransformController>;
