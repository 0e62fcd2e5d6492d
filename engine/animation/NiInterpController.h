#pragma once

#include <cstdint>

#include "engine/core/object/NiTimeController.h"

class NiBlendInterpolator;
class NiInterpolator;

// The abstract base of every controller that takes its values from interpolators. Controller
// sequences find a controller's interpolators through it by ID, replace them by blend
// interpolators and take the timing over: a manager-controlled controller (flag bit 0x20)
// passes -FLT_MAX as time to its interpolators, which are then blends reading their items' own
// times. The class has no fields; its stream part is the manager-controlled byte of files
// 10.1.0.104 to 10.1.0.108.
class NiInterpController : public NiTimeController {
    NiDeclareTypeRecord(NiInterpController, NiTimeController);

public:
    // The flags-word bit that marks the controller as driven by a controller sequence.
    static constexpr std::uint16_t MANAGER_CONTROLLED_MASK = SUBCLASS_MASK;
    // What FindInterpolatorIndex answers when no interpolator has the ID asked for.
    static constexpr std::uint16_t INVALID_INDEX = 0xFFFF;

    ~NiInterpController() override;

    // LoadBinary
    //   The time controller's part; in files 10.1.0.104 to 10.1.0.108 a u8 follows whose
    //   non-zero value sets the manager-controlled flag and zero clears it. Older files leave
    //   it clear, newer ones carry it in the flags word. Nothing of its own is written.
    void LoadBinary(NiObjectStream& kStream) override;

    // GetDebugStrings
    //   The time controller's lines, then "IsManagerControlled".
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetInterpolatorCount
    //   The number of interpolator slots.
    virtual std::uint16_t GetInterpolatorCount() const = 0;

    // GetInterpolatorName
    //   The interpolator ID of slot usIndex, or null.
    virtual const char* GetInterpolatorName(std::uint16_t usIndex) const = 0;

    // FindInterpolatorIndex
    //   The slot whose interpolator ID is pcID; INVALID_INDEX when none has it.
    virtual std::uint16_t FindInterpolatorIndex(const char* pcID) const = 0;

    // GetInterpolator
    //   The interpolator of slot usIndex, or null.
    virtual NiInterpolator* GetInterpolator(std::uint16_t usIndex = 0) const = 0;

    // SetInterpolator
    //   Makes pkInterpolator (reference counted; null clears) the interpolator of slot usIndex.
    virtual void SetInterpolator(NiInterpolator* pkInterpolator, std::uint16_t usIndex = 0) = 0;

    // ResetKeyTimeRange
    //   Recomputes the key-time range from the interpolators; here, unless manager-controlled,
    //   both key times become 0. A manager-controlled controller keeps its range.
    virtual void ResetKeyTimeRange();

    // GetControllerID
    //   The text that tells this controller apart from others of its class on one target; null
    //   here. Not const: a subclass may build its ID on first use and keep it.
    virtual const char* GetControllerID();

    // MakePoseInterpolator
    //   A new constant interpolator holding the target's current value for slot usIndex,
    //   holding no reference (put it into a NiRefPtr); null when none can be made.
    virtual NiInterpolator* MakePoseInterpolator(std::uint16_t usIndex = 0) = 0;

    // PoseFromTarget
    //   Writes the target's current value into the constant interpolator pkInterpolator.
    virtual void PoseFromTarget(NiInterpolator* pkInterpolator, std::uint16_t usIndex = 0) = 0;

    // MakeBlendInterpolator
    //   A new blend interpolator of the kind slot usIndex needs, built with (manager
    //   controlled, weight threshold, array size), holding no reference; null when the slot
    //   has none.
    virtual NiBlendInterpolator* MakeBlendInterpolator(std::uint16_t usIndex,
                                                       bool bManagerControlled, bool bAccumulate,
                                                       float fWeightThreshold,
                                                       std::uint8_t ucArraySize) = 0;

    // EnsureTimeRange
    //   Makes every interpolator carry keys at fStart and fEnd.
    virtual void EnsureTimeRange(float fStart, float fEnd) = 0;

    // AcceptsInterpolator
    //   Whether pkInterpolator delivers the kind of value slot usIndex needs.
    virtual bool AcceptsInterpolator(NiInterpolator* pkInterpolator,
                                     std::uint16_t usIndex = 0) const = 0;

    // GetManagerControlled / SetManagerControlled
    //   Whether a controller sequence owns the timing (flag bit 0x20).
    bool GetManagerControlled() const { return (m_usFlags & MANAGER_CONTROLLED_MASK) != 0; }
    void SetManagerControlled(bool bManagerControlled);

protected:
    // NiInterpController
    //   The time controller's defaults with the manager-controlled flag clear.
    NiInterpController();
};

using NiInterpControllerPtr = NiRefPtr<NiInterpController>;
