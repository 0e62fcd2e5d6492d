#pragma once

#include <memory>

#include "engine/animation/NiSingleInterpController.h"
#include "engine/core/object/NiExtraData.h"

// The abstract base of the controllers that animate a named extra-data object of their target:
// the name is the controller ID, and the extra data is looked up by it whenever the target
// changes and after loading. Without the extra data a subclass applies nothing.
class NiExtraDataController : public NiSingleInterpController {
    NiDeclareTypeRecord(NiExtraDataController, NiSingleInterpController);

public:
    ~NiExtraDataController() override;

    // LoadBinary / SaveBinary
    //   The single-interpolator part, then the name as a u32 length and its bytes (0: none).
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;

    // AfterLink
    //   Looks the extra data up on the target, when there is one.
    void AfterLink(NiObjectStream& kStream) override;

    // IsEqual
    //   The single-interpolator comparison, both extra data null or both equal, and both names
    //   null or equal texts.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   The single-interpolator lines, the header and "Extra Data Name".
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // FinishClone
    //   The single-interpolator step; then, when this controller and its clone both have
    //   targets, the clone animates the clone of this controller's extra data (none when that
    //   was not cloned in the run).
    void FinishClone(NiCloneContext& kCloning) override;

    // SetTarget
    //   Forgets the extra data, moves to pkTarget as the time controller does and, with a new
    //   target, looks the extra data up on it by name.
    void SetTarget(NiObjectNET* pkTarget) override;

    // GetControllerID
    //   The extra data's name, or null.
    const char* GetControllerID() override;

    // TargetSuitsInterpolation
    //   True when the name is set and pkTarget carries extra data of exactly that name; false
    //   for a null target.
    bool TargetSuitsInterpolation(NiObjectNET* pkTarget) const override;

    // GetExtraDataName
    //   The name of the animated extra data, or null.
    const char* GetExtraDataName() const { return m_pcExtraDataName.get(); }

    // GetExtraData
    //   The animated extra data as found on the target, or null.
    NiExtraData* GetExtraData() const { return m_spExtraData; }

protected:
    // NiExtraDataController
    //   Animates the extra data named pcExtraDataName (copied; null or empty for none) with
    //   pkInterpolator (referenced; null for none).
    explicit NiExtraDataController(const char* pcExtraDataName = nullptr,
                                   NiInterpolator* pkInterpolator = nullptr);

    // CopyMembers
    //   The single-interpolator copy and a copy of the name; the extra data comes in
    //   FinishClone.
    void CopyMembers(NiExtraDataController* pkClone, NiCloneContext& kCloning);

    // FindExtraData
    //   m_spExtraData becomes the target's extra data of the name (null without target, name
    //   or match).
    void FindExtraData();

    std::unique_ptr<char[]> m_pcExtraDataName;
    NiExtraDataPtr m_spExtraData;
};

using NiExtraDataControllerPtr = NiRefPtr<NiExtraDataController>;
