#pragma once

#include <cstdint>

#include "engine/animation/NiExtraDataController.h"

class NiColorExtraData;

// Animates the colour (r, g, b, a) of a named colour extra data of its target from an
// interpolator of colours. Files older than 10.1.0.104 link colour key data instead, which
// becomes a colour interpolator collapsed to a pose where the keys do not change. Without the
// extra data (or when the extra data of that name holds no colour) it applies nothing.
class NiColorExtraDataController : public NiExtraDataController {
    NiDeclareTypeRecord(NiColorExtraDataController, NiExtraDataController);

public:
    // NiColorExtraDataController
    //   Animates the extra data named pcExtraDataName (copied; null or empty for none) with
    //   pkInterpolator (referenced; null for none).
    explicit NiColorExtraDataController(const char* pcExtraDataName = nullptr,
                                        NiInterpolator* pkInterpolator = nullptr);

    ~NiColorExtraDataController() override;

    // CreateObject
    //   A new controller without name or interpolator for the loader registry.
    static NiObject* CreateObject();

    // MakeClone
    //   A new colour extra-data controller with the extra-data controller's members copied.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // LoadBinary / ResolveLinks
    //   The extra-data controller's part; files older than 10.1.0.104 then link the colour key
    //   data, which linking turns into a collapsed colour interpolator (a link to anything
    //   else fails the load).
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;

    // GetDebugStrings
    //   The extra-data controller's lines, then the header.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // Update
    //   When the update is due and there is an interpolator: its colour at the scaled time
    //   (asked with (0, 0, 0, 0) to start from) becomes the extra data's colour. A failed
    //   update, or no colour extra data found, changes nothing.
    void Update(float fTime) override;

    // MakePoseInterpolator
    //   A new NiColorInterpolator holding the extra data's colour, holding no reference; null
    //   without colour extra data. The index is not used.
    NiInterpolator* MakePoseInterpolator(std::uint16_t usIndex = 0) override;

    // PoseFromTarget
    //   Sets the extra data's colour as the pose of pkInterpolator when it is an
    //   NiColorInterpolator; anything else, or no colour extra data, changes nothing.
    void PoseFromTarget(NiInterpolator* pkInterpolator, std::uint16_t usIndex = 0) override;

    // MakeBlendInterpolator
    //   A new NiBlendColorInterpolator with (manager controlled, threshold, size), holding no
    //   reference; the index and the accumulate flag are not used.
    NiBlendInterpolator* MakeBlendInterpolator(std::uint16_t usIndex, bool bManagerControlled,
                                               bool bAccumulate, float fWeightThreshold,
                                               std::uint8_t ucArraySize) override;

    // AcceptsInterpolator
    //   Whether pkInterpolator delivers colours; false for null.
    bool AcceptsInterpolator(NiInterpolator* pkInterpolator,
                             std::uint16_t usIndex = 0) const override;

private:
    // ColorData
    //   The found extra data as colour extra data, or null.
    NiColorExtraData* ColorData() const;
};

using NiColorExtraDataControllerPtr = NiRefPtr<NiColorExtraDataController>;
