#pragma once

#include <cfloat>
#include <cstdint>

#include "engine/animation/NiBlendInterpolator.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

// The body the float, point and colour blends share: their value is the weighted mean of the
// items that deliver one, their weight rescaled over the items that fail. It keeps the value of
// the last update (the invalid value before the first and after a failure) and whether it is
// one, evaluates a single interpolator directly, and streams, clones, compares and shows the
// cached value after the base's fields.
//
// Derived is the class itself: it declares its own type record (with NiBlendInterpolator as
// the parent, so the type tree is as if it derived from that directly) and answers its kind's
// update and support calls, the update through UpdateValue. Traits names the kind:
//   ValueType                       the value
//   kValueName                      the cached value's label in the debug lines
//   kUpdate, kSupported             the NiInterpolator update and support calls of the kind
//   Invalid(), Zero()               the invalid value and the empty sum
//   Add(kSum, kItem, fWeight)       adds one item's weighted value to the sum
//   Finish(kSum, fDelivered)        the mean from the sum and the weight that delivered
//   Load(kStream, kValue), Save(kStream, kValue), DebugString(kValue)
template <class Derived, class Traits>
class NiBlendValueInterpolator : public NiBlendInterpolator {
public:
    using ValueType = typename Traits::ValueType;

    // CreateObject
    //   A new empty blend for the stream loader, holding no reference.
    static NiObject* CreateObject() { return new Derived; }

    // MakeClone
    //   A copy with the base's member copy and the cached value; holds no reference.
    NiObject* MakeClone(NiCloneContext& kCloning) override {
        Derived* pkClone = new Derived;
        CopyMembers(pkClone, kCloning);
        pkClone->m_kValue = m_kValue;
        pkClone->m_bHasValue = m_bHasValue;
        return pkClone;
    }

    // AcceptsInterpolator
    //   Whether pkInterpolator delivers this kind's values; false for null.
    bool AcceptsInterpolator(NiInterpolator* pkInterpolator) override {
        return pkInterpolator && (pkInterpolator->*Traits::kSupported)();
    }

    // LoadBinary / SaveBinary
    //   The base's fields, then the cached value (a loaded one is a value unless invalid).
    void LoadBinary(NiObjectStream& kStream) override {
        NiBlendInterpolator::LoadBinary(kStream);
        Traits::Load(kStream, m_kValue);
        m_bHasValue = m_kValue != Traits::Invalid();
    }
    void SaveBinary(NiObjectStream& kStream) override {
        NiBlendInterpolator::SaveBinary(kStream);
        Traits::Save(kStream, m_kValue);
    }

    // IsEqual
    //   The base's comparison and the same cached value.
    bool IsEqual(NiObject* pkObject) override {
        if (!NiBlendInterpolator::IsEqual(pkObject)) {
            return false;
        }
        Derived* pkOther = NiDynamicCast<Derived>(pkObject);
        return pkOther && m_kValue == pkOther->m_kValue;
    }

    // GetDebugStrings
    //   The base's lines, then the class's header and the cached value.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override {
        NiBlendInterpolator::GetDebugStrings(kStrings);
        kStrings.Add(NiMakeHeaderString(Derived::GetStaticTypeRecord()->GetName()));
        kStrings.Add(Traits::DebugString(m_kValue));
    }

protected:
    // NiBlendValueInterpolator
    //   No slots, threshold 0, not manager-controlled, no value yet: the state a load starts
    //   from.
    NiBlendValueInterpolator() : m_kValue(Traits::Invalid()), m_bHasValue(false) {}

    // NiBlendValueInterpolator
    //   ucArraySize free slots (none for 0) with the manager flag and threshold given.
    NiBlendValueInterpolator(bool bManagerControlled, float fWeightThreshold,
                             std::uint8_t ucArraySize)
        : NiBlendInterpolator(bManagerControlled, fWeightThreshold, ucArraySize),
          m_kValue(Traits::Invalid()), m_bHasValue(false) {}

    ~NiBlendValueInterpolator() override = default;

    // UpdateValue
    //   The kind's update: with one interpolator that interpolator's value at its time; with
    //   none false; otherwise the normalised mix of the items. The last time takes fTime
    //   whatever the result.
    bool UpdateValue(float fTime, NiObjectNET* pkInterpTarget, ValueType& kValue) {
        bool bResult = false;
        if (m_ucInterpCount == 1) {
            bResult = CacheOnlyValue(fTime, pkInterpTarget, kValue);
        } else if (m_ucInterpCount > 1) {
            NormalizeWeights();
            bResult = BlendValues(fTime, pkInterpTarget, kValue);
        }
        m_fLastTime = fTime;
        return bResult;
    }

    // CacheOnlyValue
    //   The single interpolator's value at its time (the single time in manager-controlled
    //   mode, else fTime); false for the invalid time (kValue and the cache untouched) or a
    //   failed update (both invalid).
    bool CacheOnlyValue(float fTime, NiObjectNET* pkInterpTarget, ValueType& kValue) {
        const float fOnlyTime = GetOnlyUpdateTime(fTime);
        if (fOnlyTime == -FLT_MAX) {
            return false;
        }
        if (m_pkOnlyInterpolator &&
            (m_pkOnlyInterpolator->*Traits::kUpdate)(fOnlyTime, pkInterpTarget, m_kValue)) {
            m_bHasValue = true;
            kValue = m_kValue;
            return true;
        }
        m_kValue = Traits::Invalid();
        m_bHasValue = false;
        kValue = Traits::Invalid();
        return false;
    }

    // BlendValues
    //   The mix of the items with a normalised weight above 0 that deliver a value; false
    //   (and the invalid value) when none does.
    bool BlendValues(float fTime, NiObjectNET* pkInterpTarget, ValueType& kValue) {
        m_bHasValue = SumWeightedItems(fTime, pkInterpTarget, Traits::kUpdate, Traits::Zero(),
                                       Traits::Add, Traits::Finish, m_kValue);
        if (!m_bHasValue) {
            m_kValue = Traits::Invalid();
        }
        kValue = m_kValue;
        return m_bHasValue;
    }

    ValueType m_kValue;
    bool m_bHasValue;
};
