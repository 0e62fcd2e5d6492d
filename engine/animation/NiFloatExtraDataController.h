#pragma once

#include <cstdint>

#include "engine/animation/NiExtraDataController.h"

class NiFloatExtraData;

// Animates the value of a named float extra data of its target from an interpolator of float
// values, for example to feed a shader parameter. Files older than 10.1.0.104 link float key
// data instead, which becomes a float interpolator collapsed to a pose where the keys do not
// change. Without the extra data (or when the extra data of that name holds no float) it
// applies nothing.
class NiFloatExtraDataController : public NiExtraDataController {
    NiDeclareTypeRecord(NiFloatExtraDataController, NiExtraDataController);

public:
    // NiFloatExtraDataController
    //   Animates the extra data named pcExtraDataName (copied; null or empty for none) with
    //   pkInterpolator (referenced; null for none).
    explicit NiFloatExtraDataController(const char* pcExtraDataName = nullptr,
                                        NiInterpolator* pkInterpolator = nullptr);

    ~NiFloatExtraDataController() override;

    // CreateObject
    //   A new controller without name or interpolator for the loader registry.
    static NiObject* CreateObject();

    // MakeClone
    //   A new float extra-data controller with the extra-data controller's members copied.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // LoadBinary / ResolveLinks
    //   The extra-data controller's part; files older than 10.1.0.104 then link the float key
    //   data, which linking turns into a collapsed float interpolator (a link to anything else
    //   fails the load).
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;

    // GetDebugStrings
    //   The extra-data controller's lines, then the header.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // Update
    //   When the update is due and there is an interpolator: its float at the scaled time
    //   becomes the extra data's value. A failed update, or no float extra data found,
    //   changes nothing.
    void Update(float fTime) override;

    // MakePoseInterpolator
    //   A new NiFloatInterpolator holding the extra data's value, holding no reference; null
    //   without float extra data. The index is not used.
    NiInterpolator* MakePoseInterpolator(std::uint16_t usIndex = 0) override;

    // PoseFromTarget
    //   Sets the extra data's value as the pose of pkInterpolator when it is an
    //   NiFloatInterpolator; anything else, or no float extra data, changes nothing.
    void PoseFromTarget(NiInterpolator* pkInterpolator, std::uint16_t usIndex = 0) override;

    // MakeBlendInterpolator
    //   A new NiBlendFloatInterpolator with (manager controlled, threshold, size), holding no
    //   reference; the index and the accumulate flag are not used.
    NiBlendInterpolator* MakeBlendInterpolator(std::uint16_t usIndex, bool bManagerControlled,
                                               bool bAccumulate, float fWeightThreshold,
                                               std::uint8_t ucArraySize) override;

    // AcceptsInterpolator
    //   Whether pkInterpolator delivers float values; false for null.
    bool AcceptsInterpolator(NiInterpolator* pkInterpolator,
                             std::uint16_t usIndex = 0) const override;

private:
    // FloatData
    //   The found extra data as float extra data, or null.
    NiFloatExtraData* FloatData() const;
};

using NiFloatExtraDataControllerPtr = NiRefPtr<NiFloatExtraDataController>;
