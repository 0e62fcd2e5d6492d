#pragma once

#include <cstdint>
#include <memory>

#include "engine/animation/NiInterpolator.h"
#include "engine/particles/NiPSysModifierCtlr.h"

class NiPSysEmitter;

// Decides how many particles its emitter (NiPSysEmitter or derived) makes at each update and
// how old each one is. Two interpolators drive it: the birth rate ("BirthRate", slot 0, the
// single-interpolator slot; particles per unit of time) and whether the emitter is on
// ("EmitterActive", slot 1). The controller remembers the controller time up to which it has
// emitted; each update emits the particles born since then, every one with its own age, so
// that emission does not depend on the frame rate. Under a controller sequence the
// interpolators are blends and the heaviest item of each drives the emission. In files before
// 10.1.0.104 the record links a NiPSysEmitterCtlrData, whose keys linking moves into a new
// float and a new bool interpolator.
class NiPSysEmitterCtlr : public NiPSysModifierCtlr {
    NiDeclareTypeRecord(NiPSysEmitterCtlr, NiPSysModifierCtlr);

public:
    // The slots of the two interpolators.
    static constexpr std::uint16_t BIRTH_RATE_INDEX = 0;
    static constexpr std::uint16_t EMITTER_ACTIVE_INDEX = 1;

    // NiPSysEmitterCtlr
    //   No interpolators, name or binding; no emission yet.
    NiPSysEmitterCtlr();
    ~NiPSysEmitterCtlr() override;

    // CreateObject
    //   A new controller for the loader registry.
    static NiObject* CreateObject();

    // Update
    //   The emission step at fTime: the particles due since the last emission time, passed to
    //   the emitter's EmitParticles interval by interval. Nothing without a particle system as
    //   target, a bound emitter, both interpolators and a float and a bool interpolator to
    //   take the values from; a skipped update emits nothing (no forced updates here).
    void Update(float fTime) override;

    // Stop
    //   Forgets the emission history, then the time controller's Stop.
    void Stop() override;

    // The two interpolator slots; other indices have none (null, nothing, INVALID_INDEX).
    std::uint16_t GetInterpolatorCount() const override;
    const char* GetInterpolatorName(std::uint16_t usIndex) const override;
    std::uint16_t FindInterpolatorIndex(const char* pcID) const override;
    NiInterpolator* GetInterpolator(std::uint16_t usIndex = 0) const override;
    void SetInterpolator(NiInterpolator* pkInterpolator, std::uint16_t usIndex = 0) override;

    // MakePoseInterpolator
    //   Slot 0: a NiFloatInterpolator of constant 0; slot 1: a NiBoolInterpolator of constant
    //   false; else null. Holds no reference.
    NiInterpolator* MakePoseInterpolator(std::uint16_t usIndex = 0) override;

    // PoseFromTarget
    //   Nothing: the emitter holds no value to pose.
    void PoseFromTarget(NiInterpolator* pkInterpolator, std::uint16_t usIndex = 0) override;

    // MakeBlendInterpolator
    //   Slot 0: a NiBlendFloatInterpolator, slot 1: a NiBlendBoolInterpolator, with (manager
    //   controlled, threshold, size); else null. Holds no reference.
    NiBlendInterpolator* MakeBlendInterpolator(std::uint16_t usIndex, bool bManagerControlled,
                                               bool bAccumulate, float fWeightThreshold,
                                               std::uint8_t ucArraySize) override;

    // AcceptsInterpolator
    //   Slot 0: a NiFloatInterpolator or NiBlendFloatInterpolator (or derived); slot 1: a
    //   NiBoolInterpolator or NiBlendBoolInterpolator; else false.
    bool AcceptsInterpolator(NiInterpolator* pkInterpolator,
                             std::uint16_t usIndex = 0) const override;

    // ResetKeyTimeRange
    //   Unless manager-controlled: the birth rate's key-time range, widened to take in the
    //   emitter-active interpolator's.
    void ResetKeyTimeRange() override;

    // EnsureTimeRange
    //   Both interpolators' AddRangeEndKeys.
    void EnsureTimeRange(float fStart, float fEnd) override;

    // GetLastEmissionTime / GetLastActive
    //   The controller time up to which particles have been emitted (-FLT_MAX for none), and
    //   the emitter-active value there.
    float GetLastEmissionTime() const { return m_fLastEmissionTime; }
    bool GetLastActive() const { return m_bLastActive; }

    // GetAgeCapacity
    //   The room of the reused age list.
    std::uint32_t GetAgeCapacity() const { return m_uiAgeCapacity; }

    // NiObject's operations, each handling its base class's part first (NiObject.h). The
    // record adds the emitter-active interpolator's link (from 10.1.0.104; a link to anything
    // else counts as none) or, before, the link of the NiPSysEmitterCtlrData. The clone gets
    // its own copy of the emitter-active interpolator and no emission history.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterForSave(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;
    void FinishClone(NiCloneContext& kCloning) override;

protected:
    // AcceptsModifier
    //   Whether pkModifier is an emitter.
    bool AcceptsModifier(const NiPSysModifier* pkModifier) const override;

private:
    // The values an update works from, found once per update.
    struct EmissionSources;

    // EmitConstantActive
    //   The emission of an update whose emitter-active value is a constant true.
    void EmitConstantActive(const EmissionSources& kSources, float fTime, float fSystemTime);

    // EmitKeyedActive
    //   The emission of an update whose emitter-active value comes from keys: the runs of
    //   true keys between the last emission time and fTime.
    void EmitKeyedActive(const EmissionSources& kSources, float fTime, float fSystemTime);

    // EmitInterval
    //   The particles born at fStart + j / fRate (j = 1, 2, ...) after fLast and at or before
    //   the smaller of fCurrent and fEnd, each aged to that bound, handed to the emitter at
    //   fEmitTime; nothing unless fRate > 0, fStart < fEnd, fCurrent > fStart and
    //   fLast < fEnd. The count is clamped to the system's free slots.
    void EmitInterval(NiPSysEmitter* pkEmitter, float fEmitTime, float fCurrent, float fLast,
                      float fStart, float fEnd, float fRate);

    // AppendAge
    //   Adds fAge to the age list, doubling its room when full; false when no room can be had.
    bool AppendAge(float fAge);

    NiInterpolatorPtr m_spEmitterActive;
    // Compared only, never used: the birth-rate source of the previous update.
    const NiInterpolator* m_pkLastBirthRateSource;
    float m_fLastEmissionTime;
    bool m_bLastActive;
    std::unique_ptr<float[]> m_pfAges;
    std::uint32_t m_uiAgeCapacity;
    std::uint32_t m_uiAgeCount;
};

using NiPSysEmitterCtlrPtr = NiRefPtr<NiPSysEmitterCtlr>;
