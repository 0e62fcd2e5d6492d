#pragma once

#include <cstdint>

#include "engine/animation/NiBoolInterpolator.h"

// A bool interpolator that does not lose short pulses: when two updates sample the same value
// but the keys between them hold the opposite one, the update in between reports the opposite
// value once. Its stream form is NiBoolInterpolator's.
class NiBoolTimelineInterpolator : public NiBoolInterpolator {
    NiDeclareTypeRecord(NiBoolTimelineInterpolator, NiBoolInterpolator);

public:
    // NiBoolTimelineInterpolator
    //   Plays pkBoolData (referenced; null gives no key data) with an invalid pose; no
    //   previous evaluation (index and value 0).
    explicit NiBoolTimelineInterpolator(NiBoolData* pkBoolData = nullptr);

    ~NiBoolTimelineInterpolator() override;

    // CreateObject
    //   A new interpolator without key data for the loader registry.
    static NiObject* CreateObject();

    // UpdateBool
    //   The keys' value at fTime, except that when it equals the value sampled by the previous
    //   evaluation and a key the search stepped over (forward, or across the wrap to the first
    //   key) holds the opposite value, that opposite value. Without keys the pose; false
    //   (bValue untouched) when the value is invalid; the same time as the last success
    //   answers the remembered value.
    bool UpdateBool(float fTime, NiObjectNET* pkInterpTarget, bool& bValue) override;

    // MakeClone
    //   A new interpolator with the bool interpolator's members (key data shared); its previous
    //   index and value start at 0.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // GetDebugStrings
    //   NiBoolInterpolator's lines, then the header "--- NiBoolTimelineInterpolator ---".
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

protected:
    // The key index before the latest evaluation, and the key value that evaluation sampled.
    std::uint32_t m_uiPreviousIdx;
    std::uint8_t m_bPreviousValue;
};

using NiBoolTimelineInterpolatorPtr = NiRefPtr<NiBoolTimelineInterpolator>;
