#pragma once

#include <cfloat>
#include <cstdint>
#include <memory>

#include "engine/animation/NiBlendInterpolator.h"
#include "engine/animation/NiQuatTransform.h"
#include "engine/core/math/NiMatrix3.h"

// The transform blend of a character's accumulation root: instead of mixing the items' absolute
// transforms, which would snap the root back every time a looping clip wraps, it adds each
// frame's change of the items' transforms to a running value (root motion). With one item it
// adds one whole cycle of that item per wrap and outputs the running value composed with the
// item's current sample; with more it mixes the items' changes of the last update. Crossing
// between the two modes bakes the single item's sample into the running value and re-anchors,
// so that the output does not jump.
class NiBlendAccumTransformInterpolator : public NiBlendInterpolator {
    NiDeclareTypeRecord(NiBlendAccumTransformInterpolator, NiBlendInterpolator);

public:
    // The accumulation state of one item slot.
    struct AccumItem {
        // ClearValues
        //   No time yet (-FLT_MAX), sample and change fully invalid, base frame the identity.
        void ClearValues();

        // The time of m_kPrevSample; not stored in files.
        float m_fLastTime = -FLT_MAX;
        // The item's transform at m_fLastTime.
        NiQuatTransform m_kPrevSample;
        // Blended mode: the item's change over the last update in the accumulated frame.
        // Single mode: the change over one whole cycle (end relative to begin).
        NiQuatTransform m_kStepChange;
        // Rotates the item's translation changes into the accumulated frame.
        NiMatrix3 m_kBaseFrame = NiMatrix3::IDENTITY;
    };

    // NiBlendAccumTransformInterpolator
    //   Empty, for streaming: no slots, no records, the accumulated value fully invalid.
    NiBlendAccumTransformInterpolator();

    // NiBlendAccumTransformInterpolator
    //   As the base with these settings and ucArraySize free slots, each with a cleared record
    //   (the constructor the transform controller's MakeBlendInterpolator uses to accumulate).
    NiBlendAccumTransformInterpolator(bool bManagerControlled, float fWeightThreshold,
                                      std::uint8_t ucArraySize);
    ~NiBlendAccumTransformInterpolator() override;

    // CreateObject
    //   A new empty NiBlendAccumTransformInterpolator for the loader registry.
    static NiObject* CreateObject();

    // MakeClone
    //   The base's member copy, every record copied whole and the accumulated value.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // LoadBinary / SaveBinary
    //   The base layout, then per slot the record's previous sample, step change (transform
    //   layout) and base frame (nine floats), then the accumulated value. Loaded records have no
    //   time yet.
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;

    // IsEqual
    //   The base comparison and an equal accumulated value (all eight floats).
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   The base's lines, the header, then the accumulated value's lines.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // UpdateTransform
    //   One item: its accumulated single-mode value; none: false; more: the normalised mix of
    //   the items' changes added to the accumulated value. False when no component results (the
    //   output must then not be used). The last time takes fTime whatever the result.
    bool UpdateTransform(float fTime, NiObjectNET* pkInterpTarget,
                         NiQuatTransform& kValue) override;

    // IsTransformValueSupported
    //   True.
    bool IsTransformValueSupported() const override;

    // AddBlendItem
    //   The base's add with a cleared record for the new slot; the first item re-anchors the
    //   accumulation, the second bakes the first item's sample into the accumulated value and
    //   clears its record. 255 when the array is full and cannot grow.
    std::uint8_t AddBlendItem(NiInterpolator* pkInterpolator, float fWeight, std::int8_t cPriority,
                              float fEaseFactor) override;

    // RemoveBlendItem
    //   The base's removal; removing the only item bakes its sample into the accumulated value,
    //   and leaving one item re-anchors on that item's next update. The removed interpolator.
    NiInterpolatorPtr RemoveBlendItem(std::uint8_t ucIndex) override;

    // AcceptsInterpolator
    //   Whether pkInterpolator delivers transforms; false for null.
    bool AcceptsInterpolator(NiInterpolator* pkInterpolator) override;

    // GetAccumulatedTransform
    //   The accumulated value, composed with the single item's last sample while there is
    //   exactly one item; false (kTransform untouched) while the value is fully invalid.
    virtual bool GetAccumulatedTransform(NiQuatTransform& kTransform) const;

    // GetAccumItem
    //   The record of slot ucIndex; null past the array.
    const AccumItem* GetAccumItem(std::uint8_t ucIndex) const;

    // GetAccumValue
    //   The accumulated value as it stands.
    const NiQuatTransform& GetAccumValue() const { return m_kAccumValue; }

    // GetRestart
    //   Whether the next update re-anchors the accumulation.
    bool GetRestart() const { return m_bRestart; }

    // GrowItems
    //   The base's growth; on success the records grow to the new size, the old ones kept in
    //   the first slots and the new ones cleared. False when the base cannot grow.
    bool GrowItems() override;

private:
    // CacheOnlyValue
    //   The single-mode update at the single item's time: the accumulated value composed with
    //   the item's sample. False for the time -FLT_MAX or while the value is fully invalid.
    bool CacheOnlyValue(float fTime, NiObjectNET* pkInterpTarget, NiQuatTransform& kValue);

    // AccumulateSingle
    //   Samples the single item at fTime; a wrap (a time before the last one) adds the item's
    //   whole-cycle change to the accumulated value first. Nothing for an unchanged time.
    void AccumulateSingle(float fTime, NiObjectNET* pkInterpTarget);

    // AccumulateItem
    //   Blended mode: the change of slot ucIndex's item from its last sample to fTime, its
    //   translation turned into the accumulated frame; a wrap joins the change to the end of the
    //   cycle with the change from its start. The identity change for an unchanged time.
    void AccumulateItem(std::uint8_t ucIndex, float fTime, NiObjectNET* pkInterpTarget);

    // BlendValues
    //   Mixes the items' changes (their absolute samples while the value is fully invalid) by
    //   normalised weight and adds the mix to the accumulated value; false, the value as it was,
    //   when no item delivers a component, and false when the value ends fully invalid.
    bool BlendValues(float fTime, NiQuatTransform& kValue);

    // BaseFrameFor
    //   The rotation matrix of q1 q2*, q1 the accumulated rotation and q2 the sample's rotation
    //   (each the identity when invalid).
    NiMatrix3 BaseFrameFor(const NiQuatTransform& kSample) const;

    // MakeRecords
    //   ucSize cleared records; null for 0.
    static std::unique_ptr<AccumItem[]> MakeRecords(std::uint8_t ucSize);

    NiQuatTransform m_kAccumValue;
    std::unique_ptr<AccumItem[]> m_pkAccumItems;
    bool m_bRestart;
};

using NiBlendAccumTransformInterpolatorPtr = NiRefPtr<NiBlendAccumTransformInterpolator>;
