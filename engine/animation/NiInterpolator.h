#pragma once

#include <cfloat>
#include <cstdint>

#include "engine/animation/NiQuatTransform.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/math/NiQuaternion.h"
#include "engine/core/object/NiObject.h"

class NiAVObjectPalette;
class NiObjectNET;

// The abstract base of every interpolator: it turns an animation time into one value of a
// transform, colour, point, quaternion, float or bool for a controller. A subclass overrides
// the update of each kind it delivers and answers true from the matching support flag; asked
// for any other kind an interpolator answers false. A successful update records its time, so
// that a request for exactly the same time can answer the remembered value (the time cache).
// There is no loader for this class: only its subclasses appear in files.
class NiInterpolator : public NiObject {
    NiDeclareTypeRecord(NiInterpolator, NiObject);

public:
    // The values that mean "no value" throughout the animation classes: every float -FLT_MAX,
    // and the byte 2 for a bool.
    static constexpr float INVALID_FLOAT = NiQuatTransform::INVALID_FLOAT;
    static constexpr NiPoint3 INVALID_POINT3{INVALID_FLOAT, INVALID_FLOAT, INVALID_FLOAT};
    static constexpr NiColorRGBA INVALID_COLORA{INVALID_FLOAT, INVALID_FLOAT, INVALID_FLOAT,
                                                INVALID_FLOAT};
    static constexpr NiQuaternion INVALID_QUATERNION{INVALID_FLOAT, INVALID_FLOAT, INVALID_FLOAT,
                                                     INVALID_FLOAT};
    static constexpr std::uint8_t INVALID_BOOL = 2;

    ~NiInterpolator() override;

    // GetDebugStrings
    //   NiObject's lines, then the header "--- NiInterpolator ---".
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // UpdateTransform / UpdateColor / UpdatePoint3 / UpdateQuaternion / UpdateFloat /
    // UpdateBool
    //   Write the value at fTime (pkInterpTarget is the animated object, which most
    //   interpolators ignore) and answer true when it was written and is valid; on false the
    //   value must not be used. Here every update answers false and writes nothing.
    virtual bool UpdateTransform(float fTime, NiObjectNET* pkInterpTarget, NiQuatTransform& kValue);
    virtual bool UpdateColor(float fTime, NiObjectNET* pkInterpTarget, NiColorRGBA& kValue);
    virtual bool UpdatePoint3(float fTime, NiObjectNET* pkInterpTarget, NiPoint3& kValue);
    virtual bool UpdateQuaternion(float fTime, NiObjectNET* pkInterpTarget, NiQuaternion& kValue);
    virtual bool UpdateFloat(float fTime, NiObjectNET* pkInterpTarget, float& fValue);
    virtual bool UpdateBool(float fTime, NiObjectNET* pkInterpTarget, bool& bValue);

    // IsBoolValueSupported / IsFloatValueSupported / IsQuaternionValueSupported /
    // IsPoint3ValueSupported / IsColorValueSupported / IsTransformValueSupported
    //   Whether the interpolator delivers that kind of value; false here.
    virtual bool IsBoolValueSupported() const;
    virtual bool IsFloatValueSupported() const;
    virtual bool IsQuaternionValueSupported() const;
    virtual bool IsPoint3ValueSupported() const;
    virtual bool IsColorValueSupported() const;
    virtual bool IsTransformValueSupported() const;

    // CollapseToPose
    //   Replaces animation that does not change by a constant pose; nothing here.
    virtual void CollapseToPose();

    // GetKeyTimeRange
    //   The first and last key times of the animation; 0 and 0 here.
    virtual void GetKeyTimeRange(float& fBeginKeyTime, float& fEndKeyTime) const;

    // AddRangeEndKeys
    //   Adds keys at fBegin and fEnd where the animation has none; nothing here.
    virtual void AddRangeEndKeys(float fBegin, float fEnd);

    // CopyForTimeRange
    //   A new interpolator playing the same animation restricted to [fBegin, fEnd], holding no
    //   reference (put it into a NiRefPtr). Here a full clone whose object references are then
    //   released; null when the clone is not an interpolator.
    virtual NiInterpolator* CopyForTimeRange(float fBegin, float fEnd);

    // ResolveObjectReferences
    //   Binds names the interpolator holds to the objects of pkPalette; false asks the caller
    //   to skip this interpolator. True here.
    virtual bool ResolveObjectReferences(NiAVObjectPalette* pkPalette);

    // ReleaseObjectReferences
    //   Turns object pointers back into names, so that a copy can be bound to another scene;
    //   true here.
    virtual bool ReleaseObjectReferences();

    // ForcesUpdate
    //   Whether a controller must update even when it would skip the update; false here.
    virtual bool ForcesUpdate() const;

    // GetLastTime
    //   The time of the last successful update; -FLT_MAX before the first.
    float GetLastTime() const { return m_fLastTime; }

protected:
    // NiInterpolator
    //   No update yet: the last time is -FLT_MAX.
    NiInterpolator();

    // TimeHasChanged
    //   False when fTime is exactly the time of the last successful update, so that the
    //   remembered value can be answered.
    bool TimeHasChanged(float fTime) const { return fTime != m_fLastTime; }

    // CopyMembers
    //   NiObject's part only: a clone starts without a last time.
    void CopyMembers(NiInterpolator* pkClone, NiCloneContext& kCloning);

    float m_fLastTime;
};

using NiInterpolatorPtr = NiRefPtr<NiInterpolator>;
