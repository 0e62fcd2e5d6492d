#pragma once

#include <cstdint>

#include "engine/animation/NiInterpController.h"
#include "engine/animation/NiInterpolator.h"
#include "engine/core/object/NiObjectStream.h"

// The abstract base of the controllers driven by exactly one interpolator: every slot index
// names that one, and it has no interpolator ID. It holds the update pattern the concrete
// controllers share (UpdateIsDue) and the conversion of the key data that files older than
// 10.1.0.104 linked in place of the interpolator (LoadKeyDataLink, ResolveKeyDataLink).
// Subclasses say which targets suit their interpolation.
class NiSingleInterpController : public NiInterpController {
    NiDeclareTypeRecord(NiSingleInterpController, NiInterpController);

public:
    ~NiSingleInterpController() override;

    // LoadBinary / SaveBinary
    //   The interpolator controller's part, then from 10.1.0.104 the interpolator's link id,
    //   resolved at once (-1: none; a link to anything but an interpolator fails the load).
    //   Saving writes the newest form.
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;

    // RegisterForSave
    //   The time controller's registration, then the interpolator's; false when this
    //   controller was registered already.
    bool RegisterForSave(NiObjectStream& kStream) override;

    // IsEqual
    //   The time controller's comparison, and both interpolators null or both equal.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   The interpolator controller's lines, the header, then the interpolator's own lines.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // FinishClone
    //   The time controller's step (which passes it along the chain), then the interpolator's.
    void FinishClone(NiCloneContext& kCloning) override;

    // TargetIsRequiredType
    //   TargetSuitsInterpolation of pkTarget.
    bool TargetIsRequiredType(NiObjectNET* pkTarget) const override;

    // GetInterpolatorCount
    //   1.
    std::uint16_t GetInterpolatorCount() const override;

    // GetInterpolatorName
    //   Null for any index: the one interpolator has no ID.
    const char* GetInterpolatorName(std::uint16_t usIndex) const override;

    // FindInterpolatorIndex
    //   0 for any ID, null included.
    std::uint16_t FindInterpolatorIndex(const char* pcID) const override;

    // GetInterpolator
    //   The interpolator, whatever the index; null without one.
    NiInterpolator* GetInterpolator(std::uint16_t usIndex = 0) const override;

    // SetInterpolator
    //   Holds pkInterpolator instead of the current one (null clears), whatever the index.
    void SetInterpolator(NiInterpolator* pkInterpolator, std::uint16_t usIndex = 0) override;

    // ResetKeyTimeRange
    //   Unless manager-controlled: both key times 0, then the interpolator's key-time range
    //   when there is one.
    void ResetKeyTimeRange() override;

    // EnsureTimeRange
    //   The interpolator's AddRangeEndKeys; nothing without one.
    void EnsureTimeRange(float fStart, float fEnd) override;

    // TargetSuitsInterpolation
    //   Whether pkTarget is an object whose animated value this controller can read and write.
    virtual bool TargetSuitsInterpolation(NiObjectNET* pkTarget) const = 0;

protected:
    // The first file version that links an interpolator instead of key data.
    static constexpr std::uint32_t INTERPOLATOR_LINK_VERSION = NiStreamVersion(10, 1, 0, 104);

    // NiSingleInterpController
    //   Drives with pkInterpolator (referenced; null for none), not manager-controlled.
    explicit NiSingleInterpController(NiInterpolator* pkInterpolator = nullptr);

    // CopyMembers
    //   The time controller's copy and a clone of the interpolator for the cloning run.
    void CopyMembers(NiSingleInterpController* pkClone, NiCloneContext& kCloning);

    // UpdateIsDue
    //   The gate of every update: true when the update goes on, with GetLastScaledTime the time
    //   to hand the interpolator. A manager-controlled controller always goes on, at -FLT_MAX
    //   (its blend interpolator reads its items' own times). Otherwise the time controller's
    //   skip test decides, overruled when the interpolator forces its update.
    bool UpdateIsDue(float fTime);

    // LoadKeyDataLink
    //   In files older than 10.1.0.104: reads the link id of the key data that the controller
    //   held in place of an interpolator. Call it after the single-interpolator part.
    void LoadKeyDataLink(NiObjectStream& kStream);

    // ResolveKeyDataLink
    //   In files older than 10.1.0.104: takes that link and makes a new key-based interpolator
    //   over the linked data (float, position, bool, colour or transform data) the controller's
    //   interpolator, collapsed to a pose where the keys do not change. A null link leaves
    //   none; data of another class, or data whose interpolator this controller does not
    //   accept, fails the load.
    void ResolveKeyDataLink(NiObjectStream& kStream);

    NiInterpolatorPtr m_spSource;
};

using NiSingleInterpControllerPtr = NiRefPtr<NiSingleInterpController>;
