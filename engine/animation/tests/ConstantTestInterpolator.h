/*
 * Feeds fixed answers to code that consumes interpolators and keeps a log of how that code called
 * it. The six update methods all go through Answer, which logs the time, then either fails or
 * copies the stored constant out. The constants and the failure switch are cloned, streamed and
 * compared together, so a new member of that group has to be added to MakeClone, LoadBinary,
 * SaveBinary and IsEqual. The logs, the forced-update flag and the key range stay with the one
 * instance.
 */
#pragma once

// A test-only interpolator that answers one constant value of every kind, for the blend tests:
// it can be told to fail, records the times it was asked for, and streams its values so that
// blends holding it round-trip through scene files (register it with RegisterLoader first).

#include <cstdint>
#include <vector>

#include "engine/animation/NiInterpolator.h"
#include "engine/core/object/NiObjectStream.h"

class ConstantTestInterpolator : public NiInterpolator {
    NiDeclareTypeRecord(ConstantTestInterpolator, NiInterpolator);

public:
    static constexpr const char* CLASS_NAME = "ConstantTestInterpolator";

    static NiObject* CreateObject() { return new ConstantTestInterpolator; }

    ConstantTestInterpolator() = default;

    // Float / Point / Quaternion / Color / Bool / Transform
    //   Interpolators of one constant (the other kinds keep their defaults).
    static ConstantTestInterpolator* Float(float fValue) {
        // Each factory returns a new object as a raw pointer and sets one member only. The other
        // kinds still answer successfully, so a Float(2) asked for a bool gives false as its value
        // and true as its result.
        ConstantTestInterpolator* pkInterp = new ConstantTestInterpolator;
        pkInterp->m_fFloat = fValue;
        return pkInterp;
    }
    static ConstantTestInterpolator* Point(const NiPoint3& kValue) {
        ConstantTestInterpolator* pkInterp = new ConstantTestInterpolator;
        pkInterp->m_kPoint = kValue;
        return pkInterp;
    }
    static ConstantTestInterpolator* Quaternion(const NiQuaternion& kValue) {
        ConstantTestInterpolator* pkInterp = new ConstantTestInterpolator;
        pkInterp->m_kQuaternion = kValue;
        return pkInterp;
    }
    static ConstantTestInterpolator* Color(const NiColorRGBA& kValue) {
        ConstantTestInterpolator* pkInterp = new ConstantTestInterpolator;
        pkInterp->m_kColor = kValue;
        return pkInterp;
    }
    static ConstantTestInterpolator* Bool(bool bValue) {
        ConstantTestInterpolator* pkInterp = new ConstantTestInterpolator;
        pkInterp->m_bBool = bValue;
        return pkInterp;
    }
    static ConstantTestInterpolator* Transform(const NiQuatTransform& kValue) {
        ConstantTestInterpolator* pkInterp = new ConstantTestInterpolator;
        pkInterp->m_kTransform = kValue;
        return pkInterp;
    }

    // The failure switch goes along, so a clone of a failing interpolator fails too. m_bForces,
    // the key range and the logs are not copied: the clone starts with no forced update, a range
    // of 0 to 0 and empty logs.
    NiObject* MakeClone(NiCloneContext& kCloning) override {
        ConstantTestInterpolator* pkClone = new ConstantTestInterpolator;
        CopyMembers(pkClone, kCloning);
        pkClone->m_fFloat = m_fFloat;
        pkClone->m_kPoint = m_kPoint;
        pkClone->m_kQuaternion = m_kQuaternion;
        pkClone->m_kColor = m_kColor;
        pkClone->m_bBool = m_bBool;
        pkClone->m_kTransform = m_kTransform;
        pkClone->m_bFails = m_bFails;
        return pkClone;
    }

    // The reads must keep the order and types of SaveBinary, since the values follow one another
    // without tags; swapping two of them would shift everything read afterwards.
    void LoadBinary(NiObjectStream& kStream) override {
        NiInterpolator::LoadBinary(kStream);
        kStream.LoadBinary(m_fFloat);
        m_kPoint.LoadBinary(kStream);
        m_kQuaternion.LoadBinary(kStream);
        m_kColor.LoadBinary(kStream);
        kStream.LoadBool(m_bBool);
        m_kTransform.LoadBinary(kStream);
        kStream.LoadBool(m_bFails);
    }

    void SaveBinary(NiObjectStream& kStream) override {
        NiInterpolator::SaveBinary(kStream);
        kStream.SaveBinary(m_fFloat);
        m_kPoint.SaveBinary(kStream);
        m_kQuaternion.SaveBinary(kStream);
        m_kColor.SaveBinary(kStream);
        kStream.SaveBool(m_bBool);
        m_kTransform.SaveBinary(kStream);
        kStream.SaveBool(m_bFails);
    }

    // Floats are compared exactly, without a tolerance. The members left out are those that are
    // not streamed, so an object that has been updated can still equal a freshly loaded one.
    bool IsEqual(NiObject* pkObject) override {
        if (!NiInterpolator::IsEqual(pkObject)) {
            return false;
        }
        auto* pkOther = NiDynamicCast<ConstantTestInterpolator>(pkObject);
        return pkOther && m_fFloat == pkOther->m_fFloat && m_kPoint == pkOther->m_kPoint &&
               m_kQuaternion == pkOther->m_kQuaternion && m_kColor == pkOther->m_kColor &&
               m_bBool == pkOther->m_bBool && m_kTransform == pkOther->m_kTransform &&
               m_bFails == pkOther->m_bFails;
    }

    // Every kind is reported as supported, so a check for any value kind accepts this class,
    // whichever factory made the object.
    bool IsBoolValueSupported() const override { return true; }
    bool IsFloatValueSupported() const override { return true; }
    bool IsQuaternionValueSupported() const override { return true; }
    bool IsPoint3ValueSupported() const override { return true; }
    bool IsColorValueSupported() const override { return true; }
    bool IsTransformValueSupported() const override { return true; }

    bool UpdateTransform(float fTime, NiObjectNET*, NiQuatTransform& kValue) override {
        return Answer(fTime, m_kTransform, kValue);
    }
    bool UpdateColor(float fTime, NiObjectNET*, NiColorRGBA& kValue) override {
        return Answer(fTime, m_kColor, kValue);
    }
    bool UpdatePoint3(float fTime, NiObjectNET*, NiPoint3& kValue) override {
        return Answer(fTime, m_kPoint, kValue);
    }
    bool UpdateQuaternion(float fTime, NiObjectNET*, NiQuaternion& kValue) override {
        return Answer(fTime, m_kQuaternion, kValue);
    }
    bool UpdateFloat(float fTime, NiObjectNET*, float& fValue) override {
        return Answer(fTime, m_fFloat, fValue);
    }
    bool UpdateBool(float fTime, NiObjectNET*, bool& bValue) override {
        return Answer(fTime, m_bBool, bValue);
    }

    // Only counts the call; the constants stay as they are, so answers before and after a collapse
    // are the same.
    void CollapseToPose() override { m_uiCollapses++; }
    bool ForcesUpdate() const override { return m_bForces; }
    void GetKeyTimeRange(float& fBegin, float& fEnd) const override {
        fBegin = m_fBeginKey;
        fEnd = m_fEndKey;
    }
    // Each call appends two entries, begin then end: calls with (0, 1) and (2, 3) leave 0, 1, 2,
    // 3, so call n starts at entry 2n, counted from zero.
    void AddRangeEndKeys(float fBegin, float fEnd) override {
        m_kRangeEnds.push_back(fBegin);
        m_kRangeEnds.push_back(fEnd);
    }

    float m_fFloat = 0.0f;
    NiPoint3 m_kPoint;
    NiQuaternion m_kQuaternion = NiQuaternion::IDENTITY;
    NiColorRGBA m_kColor;
    bool m_bBool = false;
    NiQuatTransform m_kTransform;
    // While true, each update returns false whatever its kind, and the caller's value is left
    // untouched.
    bool m_bFails = false;
    // Not streamed: whether controllers must update anyway, and the key-time range answered.
    bool m_bForces = false;
    // These are answered as they stand, with no check that begin comes before end.
    float m_fBeginKey = 0.0f;
    float m_fEndKey = 0.0f;

    // Every time an update asked for, whether it failed or not.
    std::vector<float> m_kTimes;
    std::uint32_t m_uiCollapses = 0;
    std::vector<float> m_kRangeEnds;

private:
    // T is deduced from both the constant and the output, so the two must have the same type and a
    // mismatched pair does not compile.
    template <class T>
    bool Answer(float fTime, const T& kMine, T& kValue) {
        // Logged before the failure test so that failed requests are counted too.
        m_kTimes.push_back(fTime);
        if (m_bFails) {
            return false;
        }
        // Reached on success only: after a failure both kValue and m_fLastTime keep their earlier
        // contents.
        kValue = kMine;
        m_fLastTime = fTime;
        return true;
    }
};
