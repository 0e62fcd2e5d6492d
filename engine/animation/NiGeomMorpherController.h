#pragma once

#include <cstdint>
#include <memory>

#include "engine/animation/NiInterpController.h"
#include "engine/animation/NiInterpolator.h"
#include "engine/animation/NiMorphData.h"
#include "engine/core/math/NiPoint3.h"

// Deforms a geometry by blending the morph targets of its NiMorphData, each target weighted by
// a float interpolator of its own; sequences bind those interpolators by the targets' names.
// An update only notes that the vertices are due: the blend itself runs in OnPreDisplay, when
// the geometry is about to be drawn, so geometry that is not drawn costs nothing. Older files
// keep the morph flags in the controller word and the interpolators in the morph data.
class NiGeomMorpherController : public NiInterpController {
    NiDeclareTypeRecord(NiGeomMorpherController, NiInterpController);

public:
    // Bit 0 of the morph flags: recompute the geometry's normals after morphing.
    static constexpr std::uint16_t UPDATE_NORMALS_MASK = 0x0001;
    // Targets whose weight lies closer to zero than this are skipped.
    static constexpr float WEIGHT_EPSILON = 0.001f;

    // NiGeomMorpherController
    //   No flags, no morph data, no interpolators, nothing due, not forced each frame.
    NiGeomMorpherController();
    ~NiGeomMorpherController() override;

    // CreateObject
    //   A new default controller for the loader registry.
    static NiObject* CreateObject();

    // Update
    //   Without morph data nothing. Manager-controlled: the vertices become due and the scaled
    //   time -FLT_MAX. Otherwise they become due when the skip test lets the update through
    //   (storing the scaled time) or when the controller is forced each frame.
    void Update(float fTime) override;

    // OnPreDisplay
    //   With the vertices due: blends them at the scaled time (UpdateVertices), marks the
    //   geometry data's vertices changed and, with the normals flag and normals present,
    //   recomputes the normals; then nothing is due. A target without geometry data does no
    //   vertex work.
    void OnPreDisplay() override;

    // SetTarget
    //   A geometry becomes the target (the time controller's SetTarget), then the morph bound
    //   is updated when there is morph data; anything else, or null, leaves no target.
    void SetTarget(NiObjectNET* pkTarget) override;

    // TargetIsRequiredType
    //   True for a geometry (NiGeometry or derived) only.
    bool TargetIsRequiredType(NiObjectNET* pkTarget) const override;

    // IsVertexController
    //   True: the controller rewrites its target's vertices.
    bool IsVertexController() const override;

    // GetInterpolatorCount
    //   The morph data's target count (at most 0xFFFF); 0 without data.
    std::uint16_t GetInterpolatorCount() const override;

    // GetInterpolatorName
    //   Target usIndex's name; null at or past the target count (or for an unnamed target).
    const char* GetInterpolatorName(std::uint16_t usIndex) const override;

    // FindInterpolatorIndex
    //   The first target, in order, whose name is exactly pcID; INVALID_INDEX for a null ID or
    //   when no target has that name.
    std::uint16_t FindInterpolatorIndex(const char* pcID) const override;

    // GetInterpolator / SetInterpolator
    //   Read or replace (reference counted) the interpolator of target usIndex; null, or
    //   nothing, at or past the target count.
    NiInterpolator* GetInterpolator(std::uint16_t usIndex = 0) const override;
    void SetInterpolator(NiInterpolator* pkInterpolator, std::uint16_t usIndex = 0) override;

    // ResetKeyTimeRange
    //   Unless manager-controlled: the key range becomes the span of every present
    //   interpolator's key range, (FLT_MAX, -FLT_MAX) without any.
    void ResetKeyTimeRange() override;

    // MakePoseInterpolator
    //   A new float interpolator holding target usIndex's current weight (0 at or past the
    //   target count), holding no reference.
    NiInterpolator* MakePoseInterpolator(std::uint16_t usIndex = 0) override;

    // PoseFromTarget
    //   Makes that weight the pose of pkInterpolator when it is an NiFloatInterpolator;
    //   anything else is left alone.
    void PoseFromTarget(NiInterpolator* pkInterpolator, std::uint16_t usIndex = 0) override;

    // MakeBlendInterpolator
    //   A new NiBlendFloatInterpolator of (manager controlled, threshold, size), holding no
    //   reference; the index and the accumulate flag are not used.
    NiBlendInterpolator* MakeBlendInterpolator(std::uint16_t usIndex, bool bManagerControlled,
                                               bool bAccumulate, float fWeightThreshold,
                                               std::uint8_t ucArraySize) override;

    // EnsureTimeRange
    //   Every present interpolator gets keys at fStart and fEnd.
    void EnsureTimeRange(float fStart, float fEnd) override;

    // AcceptsInterpolator
    //   Whether pkInterpolator delivers floats; false for null.
    bool AcceptsInterpolator(NiInterpolator* pkInterpolator,
                             std::uint16_t usIndex = 0) const override;

    // GetTargetVertices
    //   The vertex array of the target geometry's data; null without a geometry target, data
    //   or vertices.
    virtual NiPoint3* GetTargetVertices() const;

    // UpdateMorphBound
    //   The target geometry data's bound becomes the bound of target 0's vertices merged, in
    //   order, with the bound of each further target's; the zero bound without targets.
    //   Nothing without a geometry target with data.
    virtual void UpdateMorphBound();

    // SetMorphData
    //   Holds pkData (null for none) and gives every target an empty interpolator slot,
    //   releasing the interpolators held; without data or targets there are no slots. With
    //   bUpdateBound, UpdateMorphBound follows.
    void SetMorphData(NiMorphData* pkData, bool bUpdateBound = true);

    // GetMorphData
    //   The morph data, or null.
    NiMorphData* GetMorphData() const { return m_spMorphData; }

    // GetMorphFlags / SetMorphFlags
    //   The morph flags word (UPDATE_NORMALS_MASK: recompute the normals).
    std::uint16_t GetMorphFlags() const { return m_usFlags; }
    void SetMorphFlags(std::uint16_t usFlags) { m_usFlags = usFlags; }

    // GetForceEachFrame / SetForceEachFrame
    //   Whether the vertices become due on every update, even one the skip test would skip.
    bool GetForceEachFrame() const { return m_bForceEachFrame; }
    void SetForceEachFrame(bool bForce) { m_bForceEachFrame = bForce; }

    // IsDirty
    //   Whether an update made the vertices due since the last blend.
    bool IsDirty() const { return m_bDirty; }

    // MakeClone
    //   A new controller with the time controller's members, both flags, the same morph data
    //   (shared; the bound updated when the clone drives a target) and a clone of each
    //   interpolator.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // FinishClone
    //   The time controller's, then each present interpolator's.
    void FinishClone(NiCloneContext& kCloning) override;

    // LoadBinary
    //   The interpolator controller's part; the morph flags (from 10.0.1.2; older files keep
    //   them in bits 5 to 10 of the stored controller word); the morph data link; the
    //   force-each-frame byte (from 4.0.0.2); the interpolator link list (from 10.1.0.104, its
    //   count checked against the bytes left).
    void LoadBinary(NiObjectStream& kStream) override;

    // ResolveLinks
    //   The time controller's links, the morph data (SetMorphData, the bound updated when there
    //   is a target), then the interpolators: the morph targets' own in files older than
    //   10.1.0.104, else the link list in order, whose links past the target count are taken
    //   and dropped. Files older than 4.1.0.13 with morph data then ensure the key range on
    //   every interpolator. A link to an object of the wrong class fails the load.
    void ResolveLinks(NiObjectStream& kStream) override;

    // RegisterForSave
    //   The time controller's registration, the morph data's and each interpolator's; false
    //   when this controller was registered already.
    bool RegisterForSave(NiObjectStream& kStream) override;

    // SaveBinary
    //   The newest form: the time controller's part, the morph flags, the morph data link, the
    //   force-each-frame byte, the interpolator count and one link per interpolator.
    void SaveBinary(NiObjectStream& kStream) override;

    // IsEqual
    //   The time controller's comparison, both without morph data or with equal data, and for
    //   every target both interpolators null or both present and equal.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   The interpolator controller's lines only.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

protected:
    // UpdateVertices
    //   Sets the target weights at fTime (target 0 of relative targets weighs 1; a target
    //   whose interpolator is missing or fails keeps its weight), then makes every vertex of
    //   the geometry the weighted sum of the targets, skipping weights within WEIGHT_EPSILON of
    //   zero. Only the vertices both the geometry and the targets have are summed; the
    //   geometry's others become (0, 0, 0).
    void UpdateVertices(float fTime);

    // GetTargetCount
    //   The number of targets with an interpolator slot: the morph data's target count, and
    //   never more than the slots made when the data was taken.
    std::uint32_t GetTargetCount() const;

    // CopyMembers
    //   See MakeClone.
    void CopyMembers(NiGeomMorpherController* pkClone, NiCloneContext& kCloning);

    // The morph flags; it hides the time controller's flags word of the same name, which the
    // base classes' accessors (GetFlags, GetActive ...) keep reaching.
    std::uint16_t m_usFlags;
    NiMorphDataPtr m_spMorphData;
    std::unique_ptr<NiInterpolatorPtr[]> m_pkInterpolators;
    // The number of slots m_pkInterpolators holds.
    std::uint32_t m_uiInterpolatorSlots;
    bool m_bDirty;
    bool m_bForceEachFrame;
};

using NiGeomMorpherControllerPtr = NiRefPtr<NiGeomMorpherController>;
