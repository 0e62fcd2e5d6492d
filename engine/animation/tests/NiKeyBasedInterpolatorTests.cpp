/*
 * Exercises the interpolators that read one channel of float, point, quaternion, colour or bool
 * keys, or a constant pose when there is no key data. The helpers build key arrays through the key
 * library, hand them to a data object and give that to an interpolator, whose updates are then
 * compared with hand-worked values or with the library's own evaluation. Much of what is covered
 * is state: the last time answered, the remembered value and key position, and the data object
 * that several interpolators may share. Because an update changes that state, the order of updates
 * within a test matters. The later tests cover cloning, comparison, debug strings and saving to
 * and loading from streams.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/NiBoolData.h"
#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiBoolTimelineInterpolator.h"
#include "engine/animation/NiColorData.h"
#include "engine/animation/NiColorInterpolator.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiKeyLibrary.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/animation/NiPosData.h"
#include "engine/animation/NiQuaternionInterpolator.h"
#include "engine/animation/NiRotData.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/startup/tests/SceneFileWriter.h"
#include "tools/animdata/AnimationSamples.h"

namespace {

using K = NiKeyLibrary;

// Gives a borrowed pointer, so the NiRefPtr passed in has to outlive its use. The inner cast turns
// the smart pointer into the raw pointer NiDynamicCast works on. An object of another class gives
// null, which is why most callers assert on the result before using it.
template <class T>
T* As(const NiRefPtr<NiObject>& spObject) {
    return NiDynamicCast<T>(static_cast<NiObject*>(spObject));
}

// NewKeys
//   A key array of (content, type) made by the row; FillKey sets key i.
template <class TKey>
TKey* NewKeys(K::KeyContent eContent, K::KeyType eType, std::uint32_t uiNum,
              const std::function<void(TKey&, std::uint32_t)>& fnFill) {
    // The operations entry for (content, type) allocates the key class that really belongs to the
    // pair. TKey may be only its base: FloatData asks for Bezier keys but fills them in as
    // NiFloatKey.
    NiAnimKey* pkKeys = K::GetOperations(eContent, eType).NewArray(uiNum);
    const std::uint8_t ucSize = K::GetKeySize(eContent, eType);
    for (std::uint32_t ui = 0; ui < uiNum; ui++) {
        // Steps by the key size of the pair and not by sizeof(TKey). Writing pkKeys[ui] would land
        // in the wrong place as soon as the real key class is larger than TKey.
        fnFill(*static_cast<TKey*>(K::GetKeyAt(pkKeys, ui, ucSize)), ui);
    }
    // The caller owns the array from here on. In this code it is passed on to ReplaceKeys, SetKeys
    // or SetEulerAxes.
    return static_cast<TKey*>(pkKeys);
}

// FloatData
//   Float keys of eType at the given times and values (tangents and TCB parameters zero).
NiFloatDataPtr FloatData(K::KeyType eType, const std::vector<float>& kTimes,
                         const std::vector<float>& kValues) {
    NiFloatDataPtr spData = new NiFloatData;
    // The count comes from kTimes alone, so kValues must hold at least as many entries; a shorter
    // list would be read past its end.
    const auto uiNum = static_cast<std::uint32_t>(kTimes.size());
    NiFloatKey* pkKeys =
        NewKeys<NiFloatKey>(K::FLOATKEY, eType, uiNum, [&](NiFloatKey& kKey, std::uint32_t ui) {
            kKey.m_fTime = kTimes[ui];
            kKey.m_fValue = kValues[ui];
        });
    const K::Operations& kOps = K::GetOperations(K::FLOATKEY, eType);
    // The entry can be null, hence the test before the call. It has to run after the fill above,
    // as it works from the finished times and values, and before the data object takes the array.
    if (kOps.ComputeDerivedValues) {
        kOps.ComputeDerivedValues(pkKeys, uiNum, K::GetKeySize(K::FLOATKEY, eType));
    }
    spData->ReplaceKeys(pkKeys, uiNum, eType);
    return spData;
}

// BoolData
//   Step bool keys at the given times and values.
NiBoolDataPtr BoolData(const std::vector<float>& kTimes, const std::vector<bool>& kValues) {
    NiBoolDataPtr spData = new NiBoolData;
    const auto uiNum = static_cast<std::uint32_t>(kTimes.size());
    // As in FloatData, kTimes sets the count and kValues must be at least as long. Bool keys are
    // built as step keys here, so a value holds until the next key: keys at 0 and 1 with true and
    // false give true at 0.5.
    spData->ReplaceKeys(NewKeys<NiBoolKey>(K::BOOLKEY, K::STEPKEY, uiNum,
                                           [&](NiBoolKey& kKey, std::uint32_t ui) {
                                               kKey.m_fTime = kTimes[ui];
                                               kKey.m_bBool = kValues[ui];
                                           }),
                        uiNum, K::STEPKEY);
    return spData;
}

// RotData
//   Linear rotation keys at the given times, rotating about x by their time in radians.
NiRotDataPtr RotData(const std::vector<float>& kTimes) {
    NiRotDataPtr spData = new NiRotData;
    const auto uiNum = static_cast<std::uint32_t>(kTimes.size());
    spData->ReplaceKeys(NewKeys<NiRotKey>(K::ROTKEY, K::LINKEY, uiNum,
                                          [&](NiRotKey& kKey, std::uint32_t ui) {
                                              kKey.m_fTime = kTimes[ui];
                                              // A rotation by t about x is the quaternion
                                              // (cos(t/2), sin(t/2), 0, 0), with w first, hence
                                              // the factor 0.5. A key at time 1 holds about
                                              // (0.878, 0.479, 0, 0), and one at time 0 holds the
                                              // identity.
                                              kKey.m_kQuat = NiQuaternion(
                                                  std::cos(0.5f * kTimes[ui]),
                                                  std::sin(0.5f * kTimes[ui]), 0.0f, 0.0f);
                                          }),
                        uiNum, K::LINKEY);
    return spData;
}

// DebugLines
//   Every debug string of an object.
std::vector<std::string> DebugLines(NiObject* pkObject) {
    NiDebugStringArray kStrings;
    pkObject->GetDebugStrings(kStrings);
    std::vector<std::string> kLines;
    for (std::uint32_t ui = 0; ui < kStrings.GetSize(); ui++) {
        // Copies the text into a std::string, so the result stays valid after kStrings is
        // destroyed at the return.
        kLines.emplace_back(kStrings.GetAt(ui));
    }
    return kLines;
}

// Supports
//   The six support flags in the order of the six updates (transform, colour, point,
//   quaternion, float, bool).
std::vector<bool> Supports(const NiInterpolator& kInterp) {
    // The positions matter to callers: 0 transform, 1 colour, 2 point, 3 quaternion, 4 float, 5
    // bool. ClassCase::m_uiKind indexes this list, so a change of order here has to be made in
    // Updates and ClassCases too.
    return {kInterp.IsTransformValueSupported(), kInterp.IsColorValueSupported(),
            kInterp.IsPoint3ValueSupported(),    kInterp.IsQuaternionValueSupported(),
            kInterp.IsFloatValueSupported(),     kInterp.IsBoolValueSupported()};
}

// Updates
//   The results of the six updates at fTime, in the same order.
std::vector<bool> Updates(NiInterpolator& kInterp, float fTime) {
    // The values are thrown away and only success or failure is kept. The calls still act on the
    // interpolator: one that succeeds leaves fTime as its last time, and the clone test uses this
    // to give an object some state.
    NiQuatTransform kTransform;
    NiColorRGBA kColor;
    NiPoint3 kPoint;
    NiQuaternion kQuat;
    float fValue = 0.0f;
    bool bValue = false;
    // A braced list is evaluated from left to right, so the six updates run on the object in the
    // order written.
    return {kInterp.UpdateTransform(fTime, nullptr, kTransform),
            kInterp.UpdateColor(fTime, nullptr, kColor),
            kInterp.UpdatePoint3(fTime, nullptr, kPoint),
            kInterp.UpdateQuaternion(fTime, nullptr, kQuat),
            kInterp.UpdateFloat(fTime, nullptr, fValue),
            kInterp.UpdateBool(fTime, nullptr, bValue)};
}

using KeyBasedInterpolatorTest = AnimationTest;

// ---- the channel interface ------------------------------------------------------------------

struct ClassCase {
    // Serves both as the trace label and as the name the class's type record must report.
    const char* m_pcName;
    // Makes a new object at each call, so no evaluation state passes from one use of a row to
    // another.
    std::function<NiRefPtr<NiKeyBasedInterpolator>()> m_fnMakeDefault;
    K::KeyContent m_eContent;
    std::size_t m_uiKind; // index into Supports / Updates
};

// One row for each class, tying it to its key content and its slot in Supports and Updates. The
// two bool classes share slot 5 and BOOLKEY, as the timeline differs in how it evaluates and not
// in what it holds.
std::vector<ClassCase> ClassCases() {
    return {
        {"NiFloatInterpolator",
         [] { return NiRefPtr<NiKeyBasedInterpolator>(new NiFloatInterpolator); }, K::FLOATKEY, 4},
        {"NiPoint3Interpolator",
         [] { return NiRefPtr<NiKeyBasedInterpolator>(new NiPoint3Interpolator); }, K::POSKEY, 2},
        {"NiQuaternionInterpolator",
         [] { return NiRefPtr<NiKeyBasedInterpolator>(new NiQuaternionInterpolator); }, K::ROTKEY,
         3},
        {"NiColorInterpolator",
         [] { return NiRefPtr<NiKeyBasedInterpolator>(new NiColorInterpolator); }, K::COLORKEY, 1},
        {"NiBoolInterpolator",
         [] { return NiRefPtr<NiKeyBasedInterpolator>(new NiBoolInterpolator); }, K::BOOLKEY, 5},
        {"NiBoolTimelineInterpolator",
         [] { return NiRefPtr<NiKeyBasedInterpolator>(new NiBoolTimelineInterpolator); },
         K::BOOLKEY, 5},
    };
}

TEST_F(KeyBasedInterpolatorTest, DefaultObjectsHaveOneEmptyChannelAndAnswerNothing) {
    for (const ClassCase& kCase : ClassCases()) {
        SCOPED_TRACE(kCase.m_pcName);
        NiRefPtr<NiKeyBasedInterpolator> spInterp = kCase.m_fnMakeDefault();
        EXPECT_STREQ(spInterp->GetTypeRecord()->GetName(), kCase.m_pcName);
        // One flag out of six is set. For NiPoint3Interpolator, kind 2 gives {false, false, true,
        // false, false, false}.
        std::vector<bool> kExpected(6, false);
        kExpected[kCase.m_uiKind] = true;
        EXPECT_EQ(Supports(*spInterp), kExpected);
        // Supporting a kind and having a value are separate things: even the supported update
        // fails here, because there is neither key data nor a valid pose.
        EXPECT_EQ(Updates(*spInterp, 0.5f), std::vector<bool>(6, false));
        // -FLT_MAX stands for "not evaluated yet". The failed updates at 0.5 just above must not
        // have been recorded as the last time.
        EXPECT_EQ(spInterp->GetLastTime(), -FLT_MAX);
        EXPECT_EQ(spInterp->GetKeyChannelCount(), 1);
        // The channel argument is ignored by the single-channel classes.
        for (std::uint16_t usChannel : {std::uint16_t{0}, std::uint16_t{5}}) {
            EXPECT_EQ(spInterp->GetKeyContent(usChannel), kCase.m_eContent);
            EXPECT_EQ(spInterp->GetKeyCount(usChannel), 0u);
            EXPECT_EQ(spInterp->GetKeyType(usChannel), K::NULLKEY);
            EXPECT_EQ(spInterp->GetKeyArray(usChannel), nullptr);
            EXPECT_EQ(spInterp->GetKeyStride(usChannel), 0);
            // Having no key data is not enough to be posed; the pose must also hold a valid value,
            // and a default object has none.
            EXPECT_FALSE(spInterp->GetChannelPosed(usChannel));
        }
        // Both start at 1 so that the zeros below can only come from the call.
        float fBegin = 1.0f;
        float fEnd = 1.0f;
        spInterp->GetKeyTimeRange(fBegin, fEnd);
        EXPECT_EQ(fBegin, 0.0f);
        EXPECT_EQ(fEnd, 0.0f);
        // Nothing to collapse or extend without key data.
        spInterp->CollapseToPose();
        spInterp->AddRangeEndKeys(0.0f, 1.0f);
        EXPECT_EQ(spInterp->GetKeyArray(0), nullptr);
    }
}

TEST_F(KeyBasedInterpolatorTest, KeyDataChannelsReportTheDataTriple) {
    // Bezier keys give the stride something to prove, since it has to follow the key type and not
    // just the content.
    NiFloatDataPtr spData = FloatData(K::BEZKEY, {0.0f, 1.0f}, {1.0f, 3.0f});
    NiFloatInterpolatorPtr spInterp = new NiFloatInterpolator(spData);
    EXPECT_EQ(spInterp->GetKeyCount(0), 2u);
    EXPECT_EQ(spInterp->GetKeyType(0), K::BEZKEY);
    EXPECT_EQ(spInterp->GetKeyStride(0), K::GetKeySize(K::FLOATKEY, K::BEZKEY));
    std::uint32_t uiNum = 0;
    K::KeyType eType = K::NULLKEY;
    std::uint8_t ucSize = 0;
    // The same pointer is expected: the interpolator hands out the data's own array and not a
    // copy, so writing through it would change the data for everyone who shares it.
    EXPECT_EQ(spInterp->GetKeyArray(0), spData->GetKeys(uiNum, eType, ucSize));
    // The key index comes first and the channel second.
    EXPECT_EQ(spInterp->GetKeyAt(1, 0)->m_fTime, 1.0f);
    EXPECT_FALSE(spInterp->GetChannelPosed(0));

    // Key data without keys is not a pose either; a constant without data is.
    NiFloatInterpolatorPtr spEmpty = new NiFloatInterpolator(new NiFloatData);
    EXPECT_FALSE(spEmpty->GetChannelPosed(0));
    NiFloatInterpolatorPtr spConstant = new NiFloatInterpolator(2.5f);
    EXPECT_TRUE(spConstant->GetChannelPosed(0));
}

TEST_F(KeyBasedInterpolatorTest, BoolGetKeysGivesTheDataTripleOrNullAndZeros) {
    NiBoolInterpolatorPtr spInterp = new NiBoolInterpolator(BoolData({0.0f, 1.0f}, {true, false}));
    std::uint32_t uiNum = 0;
    K::KeyType eType = K::NULLKEY;
    std::uint8_t ucSize = 0;
    NiBoolKey* pkKeys = spInterp->GetKeys(uiNum, eType, ucSize);
    ASSERT_NE(pkKeys, nullptr);
    EXPECT_EQ(uiNum, 2u);
    EXPECT_EQ(eType, K::STEPKEY);
    EXPECT_EQ(ucSize, K::GetKeySize(K::BOOLKEY, K::STEPKEY));
    EXPECT_TRUE(pkKeys->m_bBool);

    NiBoolInterpolatorPtr spNone = new NiBoolInterpolator;
    // The three outputs get values other than the expected ones first, so the zeros and NULLKEY
    // afterwards show that the call writes them even when it returns null.
    uiNum = 7;
    eType = K::LINKEY;
    ucSize = 7;
    EXPECT_EQ(spNone->GetKeys(uiNum, eType, ucSize), nullptr);
    EXPECT_EQ(uiNum, 0u);
    EXPECT_EQ(eType, K::NULLKEY);
    EXPECT_EQ(ucSize, 0);
}

// ---- updates --------------------------------------------------------------------------------

TEST_F(KeyBasedInterpolatorTest, ConstantsAnswerAtEveryTimeWithTheRangeZero) {
    NiFloatInterpolatorPtr spFloat = new NiFloatInterpolator(2.5f);
    // A constant has no time range to clamp to, so times below zero and far beyond any usual key
    // answer alike.
    for (float fTime : {-3.0f, 0.0f, 0.5f, 1000.0f}) {
        float fValue = 0.0f;
        EXPECT_TRUE(spFloat->UpdateFloat(fTime, nullptr, fValue));
        EXPECT_EQ(fValue, 2.5f);
        // The last time moves along for a constant as well, not only when keys are evaluated.
        EXPECT_EQ(spFloat->GetLastTime(), fTime);
    }
    float fBegin = 1.0f;
    float fEnd = 1.0f;
    spFloat->GetKeyTimeRange(fBegin, fEnd);
    EXPECT_EQ(fBegin, 0.0f);
    EXPECT_EQ(fEnd, 0.0f);

    NiPoint3 kPoint;
    NiPoint3InterpolatorPtr spPoint = new NiPoint3Interpolator(NiPoint3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(spPoint->UpdatePoint3(4.0f, nullptr, kPoint));
    EXPECT_EQ(kPoint, NiPoint3(1.0f, 2.0f, 3.0f));
    NiColorRGBA kColor;
    NiColorInterpolatorPtr spColor = new NiColorInterpolator(NiColorRGBA(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_TRUE(spColor->UpdateColor(4.0f, nullptr, kColor));
    EXPECT_EQ(kColor, NiColorRGBA(0.1f, 0.2f, 0.3f, 0.4f));
    NiQuaternion kQuat;
    // The null data pointer makes the quaternion argument the pose; with key data, callers pass
    // INVALID_QUATERNION in its place.
    NiRefPtr<NiObject> spQuatObject =
        MakeSampleQuaternionInterpolator(nullptr, NiQuaternion(0.0f, 1.0f, 0.0f, 0.0f));
    auto* pkQuat = As<NiQuaternionInterpolator>(spQuatObject);
    ASSERT_NE(pkQuat, nullptr);
    EXPECT_TRUE(pkQuat->UpdateQuaternion(4.0f, nullptr, kQuat));
    EXPECT_EQ(kQuat, NiQuaternion(0.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(pkQuat->GetChannelPosed(0));
    for (std::uint8_t ucPose : {std::uint8_t{0}, std::uint8_t{1}}) {
        NiBoolInterpolatorPtr spBool = new NiBoolInterpolator(ucPose);
        // Starts as the opposite of the expected answer: for pose 0 it is true and must become
        // false. An update that returned true without writing would be noticed.
        bool bValue = ucPose == 0;
        EXPECT_TRUE(spBool->UpdateBool(4.0f, nullptr, bValue));
        EXPECT_EQ(bValue, ucPose == 1);
    }
}

TEST_F(KeyBasedInterpolatorTest, AnInvalidValueFailsAndLeavesTheOutputUntouched) {
    // A component other than the first at -FLT_MAX still counts as a value.
    NiPoint3InterpolatorPtr spPartly = new NiPoint3Interpolator(NiPoint3(1.0f, -FLT_MAX, -FLT_MAX));
    NiPoint3 kPoint(7.0f, 7.0f, 7.0f);
    EXPECT_TRUE(spPartly->UpdatePoint3(0.0f, nullptr, kPoint));

    NiPoint3InterpolatorPtr spInvalid = new NiPoint3Interpolator(NiInterpolator::INVALID_POINT3);
    // Reset because the update just before succeeded and overwrote the sevens.
    kPoint = NiPoint3(7.0f, 7.0f, 7.0f);
    EXPECT_FALSE(spInvalid->UpdatePoint3(0.0f, nullptr, kPoint));
    EXPECT_EQ(kPoint, NiPoint3(7.0f, 7.0f, 7.0f));
    // A failed update does not count as an evaluation, so the time stays at its starting value.
    EXPECT_EQ(spInvalid->GetLastTime(), -FLT_MAX);

    NiBoolInterpolatorPtr spBool = new NiBoolInterpolator(NiInterpolator::INVALID_BOOL);
    bool bValue = true;
    EXPECT_FALSE(spBool->UpdateBool(0.0f, nullptr, bValue));
    EXPECT_TRUE(bValue);
    // -FLT_MAX is the float's invalid marker, so passing it as the pose leaves the interpolator
    // without a value, the same as building it with no argument.
    NiFloatInterpolatorPtr spFloat = new NiFloatInterpolator(-FLT_MAX);
    float fValue = 9.0f;
    EXPECT_FALSE(spFloat->UpdateFloat(0.0f, nullptr, fValue));
    EXPECT_EQ(fValue, 9.0f);
}

TEST_F(KeyBasedInterpolatorTest, KeysEvaluateAndTheSameTimeAnswersTheRememberedValue) {
    NiFloatDataPtr spData = FloatData(K::LINKEY, {0.0f, 1.0f}, {1.0f, 3.0f});
    NiFloatInterpolatorPtr spInterp = new NiFloatInterpolator(spData);
    float fValue = 0.0f;
    ASSERT_TRUE(spInterp->UpdateFloat(0.5f, nullptr, fValue));
    // Halfway between the keys (0, 1) and (1, 3): 1 + 0.5 * 2 = 2.
    EXPECT_FLOAT_EQ(fValue, 2.0f);
    EXPECT_EQ(spInterp->GetLastTime(), 0.5f);

    // New keys under the same data: the same time still answers the remembered value, the
    // next time evaluates the new keys.
    spData->ReplaceKeys(NewKeys<NiFloatKey>(K::FLOATKEY, K::LINKEY, 2,
                                            [](NiFloatKey& kKey, std::uint32_t ui) {
                                                kKey.m_fTime = static_cast<float>(ui);
                                                kKey.m_fValue = ui ? 30.0f : 10.0f;
                                            }),
                        2, K::LINKEY);
    // Cleared so that the 2 below has to be written by the update and cannot be left over from the
    // first one.
    fValue = 0.0f;
    ASSERT_TRUE(spInterp->UpdateFloat(0.5f, nullptr, fValue));
    EXPECT_FLOAT_EQ(fValue, 2.0f);
    ASSERT_TRUE(spInterp->UpdateFloat(0.75f, nullptr, fValue));
    // The new keys are (0, 10) and (1, 30), so 0.75 gives 10 + 0.75 * 20 = 25. Values are
    // remembered for one time only, and a change of keys does not reset them.
    EXPECT_FLOAT_EQ(fValue, 25.0f);
    // Past the last key: the last key's value.
    ASSERT_TRUE(spInterp->UpdateFloat(5.0f, nullptr, fValue));
    EXPECT_FLOAT_EQ(fValue, 30.0f);
}

TEST_F(KeyBasedInterpolatorTest, EveryClassEvaluatesItsSampleKeysLikeTheKeyLibrary) {
    // Each sample against the key library's cached evaluation of the same keys with a key
    // index of its own, at times before, inside and after the keys, one of them twice.
    const float afTimes[] = {-1.0f, 0.0f, 0.3f, 0.75f, 1.0f, 1.0f, 3.0f};
    for (const KeyDataSample& kSample : KeyInterpolatorSamples()) {
        // The label alone decides which samples take part. A sample with key data whose label
        // lacks the word "keys" would be skipped without any message.
        if (kSample.m_kLabel.find("keys") == std::string::npos) {
            continue;
        }
        SCOPED_TRACE(kSample.m_kLabel);
        NiRefPtr<NiObject> spObject = kSample.m_fnMake();
        auto* pkInterp = As<NiKeyBasedInterpolator>(spObject);
        ASSERT_NE(pkInterp, nullptr);
        NiAnimKey* pkKeys = pkInterp->GetKeyArray(0);
        const std::uint32_t uiNum = pkInterp->GetKeyCount(0);
        const K::KeyType eType = pkInterp->GetKeyType(0);
        const std::uint8_t ucSize = pkInterp->GetKeyStride(0);
        ASSERT_NE(pkKeys, nullptr);
        // Declared outside the time loop, so the position found for one time serves as the start
        // for the next, and back at 0 for each new sample, whose key array is a different one.
        std::uint32_t uiLastIdx = 0;
        for (float fTime : afTimes) {
            // The content tells which of the typed updates this object supports; the others would
            // return false and stop the test.
            switch (pkInterp->GetKeyContent(0)) {
            case K::FLOATKEY: {
                float fValue = 0.0f;
                ASSERT_TRUE(pkInterp->UpdateFloat(fTime, nullptr, fValue));
                EXPECT_NEAR(fValue,
                            K::EvaluateFloat(fTime, pkKeys, eType, uiNum, uiLastIdx, ucSize),
                            1e-5f);
                break;
            }
            case K::POSKEY: {
                NiPoint3 kValue;
                ASSERT_TRUE(pkInterp->UpdatePoint3(fTime, nullptr, kValue));
                const NiPoint3 kExpected =
                    K::EvaluatePosition(fTime, pkKeys, eType, uiNum, uiLastIdx, ucSize);
                EXPECT_NEAR(kValue.x, kExpected.x, 1e-5f);
                EXPECT_NEAR(kValue.y, kExpected.y, 1e-5f);
                EXPECT_NEAR(kValue.z, kExpected.z, 1e-5f);
                break;
            }
            case K::ROTKEY: {
                NiQuaternion kValue;
                ASSERT_TRUE(pkInterp->UpdateQuaternion(fTime, nullptr, kValue));
                const NiQuaternion kExpected =
                    K::EvaluateRotation(fTime, pkKeys, eType, uiNum, uiLastIdx, ucSize);
                EXPECT_NEAR(kValue.w, kExpected.w, 1e-5f);
                EXPECT_NEAR(kValue.x, kExpected.x, 1e-5f);
                EXPECT_NEAR(kValue.y, kExpected.y, 1e-5f);
                EXPECT_NEAR(kValue.z, kExpected.z, 1e-5f);
                break;
            }
            case K::COLORKEY: {
                NiColorRGBA kValue;
                ASSERT_TRUE(pkInterp->UpdateColor(fTime, nullptr, kValue));
                const NiColorRGBA kExpected =
                    K::EvaluateColor(fTime, pkKeys, eType, uiNum, uiLastIdx, ucSize);
                EXPECT_NEAR(kValue.r, kExpected.r, 1e-5f);
                EXPECT_NEAR(kValue.a, kExpected.a, 1e-5f);
                break;
            }
            case K::BOOLKEY: {
                bool bValue = false;
                ASSERT_TRUE(pkInterp->UpdateBool(fTime, nullptr, bValue));
                EXPECT_EQ(bValue, K::EvaluateBool(fTime, pkKeys, eType, uiNum, uiLastIdx, ucSize));
                break;
            }
            default:
                // FAIL returns from the test at once, as do the ASSERT lines, so later samples are
                // not reached after it.
                FAIL() << "unexpected content";
            }
        }
    }
}

// ---- the bool timeline ----------------------------------------------------------------------

TEST_F(KeyBasedInterpolatorTest, TheTimelineReportsAPulseItSteppedOverOnce) {
    // One update in playback order, with the answer expected from the timeline and from a plain
    // bool interpolator over the same keys.
    struct Step {
        float m_fTime;
        bool m_bTimeline;
        bool m_bPlain;
    };
    // The steps of a case build on each other, since the timeline compares each time with the one
    // before; they cannot be reordered or run alone.
    struct Case {
        const char* m_pcLabel;
        std::vector<float> m_kTimes;
        std::vector<bool> m_kValues;
        std::vector<Step> m_kSteps;
    };
    // In the first row the sample is false at 0.05 and false again at 0.25, where the key at 0.2
    // holds. The true key at 0.1 lay between the two times, so the timeline answers true once and
    // is back to false at 0.3. In the first wrapping row, going from 0.7 back to 0.05 passes the
    // true key at 0.9 on the way to the end. In the last row, going from 0.5 back to 0.05 passes
    // only the false keys at 1.0 and 0.0.
    const Case akCases[] = {
        {"forward over a true pulse",
         {0.0f, 0.1f, 0.2f, 1.0f},
         {false, true, false, false},
         {{0.05f, false, false}, {0.25f, true, false}, {0.3f, false, false}}},
        {"forward over a false pulse",
         {0.0f, 0.1f, 0.2f, 1.0f},
         {true, false, true, true},
         {{0.05f, true, true}, {0.25f, false, true}, {0.3f, true, true}}},
        {"landing on the pulse is no step over",
         {0.0f, 0.1f, 0.2f, 1.0f},
         {false, true, false, false},
         {{0.05f, false, false}, {0.15f, true, true}, {0.3f, false, false}}},
        {"wrapping back to the start over a pulse",
         {0.0f, 0.5f, 0.9f, 0.95f, 1.0f},
         {false, false, true, false, false},
         {{0.25f, false, false}, {0.7f, false, false}, {0.05f, true, false}, {0.1f, false, false}}},
        {"wrapping back without a pulse",
         {0.0f, 0.1f, 0.2f, 1.0f},
         {false, true, false, false},
         {{0.05f, false, false},
          {0.25f, true, false},
          {0.5f, false, false},
          {0.05f, false, false}}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        NiBoolDataPtr spData = BoolData(kCase.m_kTimes, kCase.m_kValues);
        NiBoolTimelineInterpolatorPtr spTimeline = new NiBoolTimelineInterpolator(spData);
        // Both interpolators share spData but keep their own last time and remembered value, so
        // updating one does not disturb the other.
        NiBoolInterpolatorPtr spPlain = new NiBoolInterpolator(spData);
        for (const Step& kStep : kCase.m_kSteps) {
            SCOPED_TRACE(kStep.m_fTime);
            // Both outputs start as the opposite of what is expected, so an answer that was never
            // written cannot pass by chance.
            bool bTimeline = !kStep.m_bTimeline;
            bool bPlain = !kStep.m_bPlain;
            ASSERT_TRUE(spTimeline->UpdateBool(kStep.m_fTime, nullptr, bTimeline));
            ASSERT_TRUE(spPlain->UpdateBool(kStep.m_fTime, nullptr, bPlain));
            EXPECT_EQ(bTimeline, kStep.m_bTimeline);
            EXPECT_EQ(bPlain, kStep.m_bPlain);
            // Asked again at the same time: the remembered value.
            bTimeline = !kStep.m_bTimeline;
            // A repeated time must not look like a new step. Otherwise a pulse reported at 0.25
            // would already be gone when a second caller asks at 0.25.
            ASSERT_TRUE(spTimeline->UpdateBool(kStep.m_fTime, nullptr, bTimeline));
            EXPECT_EQ(bTimeline, kStep.m_bTimeline);
        }
    }
}

TEST_F(KeyBasedInterpolatorTest, TimelineClonesStartWithoutAPreviousEvaluation) {
    // Sampled true at 0.05, the original's previous value is 1, so a step to 0.25 over a
    // false key reports false; the clone starts with previous value 0 and reports the true
    // sample instead.
    NiBoolDataPtr spData = BoolData({0.0f, 0.1f, 0.2f, 1.0f}, {true, false, true, true});
    NiBoolTimelineInterpolatorPtr spTimeline = new NiBoolTimelineInterpolator(spData);
    bool bValue = false;
    ASSERT_TRUE(spTimeline->UpdateBool(0.05f, nullptr, bValue));
    EXPECT_TRUE(bValue);
    // The clone is taken after the first update on purpose, so that the original has a previous
    // value the clone could wrongly inherit.
    NiRefPtr<NiObject> spClone = spTimeline->Clone();
    auto* pkClone = As<NiBoolTimelineInterpolator>(spClone);
    ASSERT_NE(pkClone, nullptr);
    // Equal although only the original has been evaluated: the comparison covers the pose and the
    // key data and leaves the playback state out.
    EXPECT_TRUE(pkClone->IsEqual(spTimeline));
    // From 0.05 to 0.25 the false key at 0.1 is stepped over, while the sample at 0.25 is true
    // from the key at 0.2. Knowing the earlier true, the original reports the false in between.
    ASSERT_TRUE(spTimeline->UpdateBool(0.25f, nullptr, bValue));
    EXPECT_FALSE(bValue);
    ASSERT_TRUE(pkClone->UpdateBool(0.25f, nullptr, bValue));
    EXPECT_TRUE(bValue);
}

// ---- collapse -------------------------------------------------------------------------------

TEST_F(KeyBasedInterpolatorTest, FloatKeysCollapseOnlyWhenTheyCannotChange) {
    struct Case {
        const char* m_pcLabel;
        K::KeyType m_eType;
        std::vector<float> m_kValues;
        bool m_bCollapses;
    };
    // Equal linear or step keys cannot give anything but their shared value. Bezier and TCB curves
    // can leave that value between two equal keys because of their tangents, so they are kept even
    // though the tangents here are zero. With a single key there is no segment to curve, so these
    // types collapse as well.
    const Case akCases[] = {
        {"three equal linear keys", K::LINKEY, {2.0f, 2.0f, 2.0f}, true},
        {"three equal step keys", K::STEPKEY, {2.0f, 2.0f, 2.0f}, true},
        {"three equal Bezier keys", K::BEZKEY, {2.0f, 2.0f, 2.0f}, false},
        {"three equal TCB keys", K::TCBKEY, {2.0f, 2.0f, 2.0f}, false},
        {"linear keys that change", K::LINKEY, {2.0f, 2.0f, 2.5f}, false},
        {"one Bezier key", K::BEZKEY, {2.0f}, true},
        {"one TCB key", K::TCBKEY, {2.0f}, true},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        std::vector<float> kTimes;
        for (std::size_t ui = 0; ui < kCase.m_kValues.size(); ui++) {
            // Spaces the keys half a second apart, so three values get the times 0, 0.5 and 1, and
            // the update at 0.25 falls inside the first segment.
            kTimes.push_back(0.5f * static_cast<float>(ui));
        }
        NiFloatDataPtr spData = FloatData(kCase.m_eType, kTimes, kCase.m_kValues);
        NiFloatInterpolatorPtr spInterp = new NiFloatInterpolator(spData);
        spInterp->CollapseToPose();
        EXPECT_EQ(spInterp->GetKeyArray(0) == nullptr, kCase.m_bCollapses);
        EXPECT_EQ(spInterp->GetChannelPosed(0), kCase.m_bCollapses);
        // The data object itself is never changed.
        EXPECT_EQ(spData->GetRefCount(), kCase.m_bCollapses ? 1u : 2u);
        float fValue = 0.0f;
        ASSERT_TRUE(spInterp->UpdateFloat(0.25f, nullptr, fValue));
        // An exact comparison fits only the collapsed rows, where the pose is a copy of the key
        // value and nothing is interpolated.
        if (kCase.m_bCollapses) {
            EXPECT_EQ(fValue, 2.0f);
        }
    }
}

TEST_F(KeyBasedInterpolatorTest, KeyDataWithoutKeysCollapsesToAnInvalidPose) {
    NiFloatInterpolatorPtr spInterp = new NiFloatInterpolator(2.5f);
    spInterp->SetKeys(nullptr, 0, K::LINKEY); // no data yet: nothing happens
    // Still posed, so the call did not create an empty data object; one would have hidden the 2.5.
    EXPECT_TRUE(spInterp->GetChannelPosed(0));
    NiFloatInterpolatorPtr spEmpty = new NiFloatInterpolator(new NiFloatData);
    // With no first key to take a value from, the pose ends up invalid and updates go on failing.
    spEmpty->CollapseToPose();
    EXPECT_EQ(spEmpty->GetKeyArray(0), nullptr);
    EXPECT_FALSE(spEmpty->GetChannelPosed(0));
    for (float fTime : {0.0f, 1.0f, 2.0f}) {
        float fValue = 4.0f;
        EXPECT_FALSE(spEmpty->UpdateFloat(fTime, nullptr, fValue));
        EXPECT_EQ(fValue, 4.0f);
    }
    NiBoolInterpolatorPtr spBool = new NiBoolInterpolator(new NiBoolData);
    spBool->CollapseToPose();
    // Only the start of the line is compared, since what follows the label is an address.
    EXPECT_TRUE(std::string(DebugLines(spBool).back()).find("m_spBoolData = ") == 0);
    // The data line is the last one and the value line stands just before it. 2 is what a bool
    // pose prints when it holds neither false (0) nor true (1).
    EXPECT_EQ(DebugLines(spBool)[DebugLines(spBool).size() - 2], "m_bBoolValue = 2");
}

TEST_F(KeyBasedInterpolatorTest, EveryClassCollapsesEqualLinearOrStepKeys) {
    // Point, colour, rotation and bool keys holding one value: the value becomes the pose.
    NiPosDataPtr spPos = new NiPosData;
    spPos->ReplaceKeys(NewKeys<NiPosKey>(K::POSKEY, K::LINKEY, 3,
                                         [](NiPosKey& kKey, std::uint32_t ui) {
                                             kKey.m_fTime = static_cast<float>(ui);
                                             kKey.m_kPos = NiPoint3(1.0f, 2.0f, 3.0f);
                                         }),
                       3, K::LINKEY);
    // Built from key data alone, so the interpolator has no pose of its own, and the point read
    // after the collapse can only have come from the keys.
    NiPoint3InterpolatorPtr spPoint = new NiPoint3Interpolator(spPos);
    spPoint->CollapseToPose();
    NiPoint3 kPoint;
    EXPECT_EQ(spPoint->GetKeyArray(0), nullptr);
    // Time 9 lies far beyond the last key at 2, and the pose answers there as at any other time.
    ASSERT_TRUE(spPoint->UpdatePoint3(9.0f, nullptr, kPoint));
    EXPECT_EQ(kPoint, NiPoint3(1.0f, 2.0f, 3.0f));

    NiColorDataPtr spColorData = new NiColorData;
    spColorData->ReplaceKeys(NewKeys<NiColorKey>(K::COLORKEY, K::STEPKEY, 2,
                                                 [](NiColorKey& kKey, std::uint32_t ui) {
                                                     kKey.m_fTime = static_cast<float>(ui);
                                                     kKey.m_kColor =
                                                         NiColorRGBA(0.5f, 0.25f, 1.0f, 1.0f);
                                                 }),
                             2, K::STEPKEY);
    NiColorInterpolatorPtr spColor = new NiColorInterpolator(spColorData);
    spColor->CollapseToPose();
    EXPECT_EQ(spColor->GetKeyArray(0), nullptr);
    NiColorRGBA kColor;
    ASSERT_TRUE(spColor->UpdateColor(0.5f, nullptr, kColor));
    EXPECT_EQ(kColor, NiColorRGBA(0.5f, 0.25f, 1.0f, 1.0f));

    NiRotDataPtr spRot = new NiRotData;
    spRot->ReplaceKeys(NewKeys<NiRotKey>(K::ROTKEY, K::LINKEY, 2,
                                         [](NiRotKey& kKey, std::uint32_t ui) {
                                             kKey.m_fTime = static_cast<float>(ui);
                                             kKey.m_kQuat = NiQuaternion(0.0f, 0.0f, 1.0f, 0.0f);
                                         }),
                       2, K::LINKEY);
    // The pose starts invalid, so the successful update below shows that the collapse filled it
    // from the keys.
    NiRefPtr<NiObject> spQuatObject =
        MakeSampleQuaternionInterpolator(spRot, NiInterpolator::INVALID_QUATERNION);
    auto* pkQuat = As<NiQuaternionInterpolator>(spQuatObject);
    pkQuat->CollapseToPose();
    EXPECT_EQ(pkQuat->GetKeyArray(0), nullptr);
    NiQuaternion kQuat;
    ASSERT_TRUE(pkQuat->UpdateQuaternion(0.5f, nullptr, kQuat));
    EXPECT_EQ(kQuat, NiQuaternion(0.0f, 0.0f, 1.0f, 0.0f));

    NiBoolInterpolatorPtr spBool = new NiBoolInterpolator(BoolData({0.0f, 1.0f}, {true, true}));
    spBool->CollapseToPose();
    EXPECT_EQ(spBool->GetKeyArray(0), nullptr);
    // The true of the keys is stored as the number 1 in the pose.
    EXPECT_EQ(DebugLines(spBool)[DebugLines(spBool).size() - 2], "m_bBoolValue = 1");
    NiBoolInterpolatorPtr spChanging =
        new NiBoolInterpolator(BoolData({0.0f, 1.0f}, {true, false}));
    spChanging->CollapseToPose();
    // The values differ, so collapsing would lose the change at time 1; the keys have to stay.
    EXPECT_NE(spChanging->GetKeyArray(0), nullptr);
}

// EulerRotData
//   One Euler key whose axes hold linear keys at the given times (an empty list: no keys).
NiRotDataPtr EulerRotData(const std::vector<float>& kX, const std::vector<float>& kY,
                          const std::vector<float>& kZ) {
    // An axis without times becomes a null array, which goes with the count of 0 that the call
    // below takes from the same empty list.
    auto Axis = [](const std::vector<float>& kTimes) -> NiFloatKey* {
        if (kTimes.empty()) {
            return nullptr;
        }
        return NewKeys<NiFloatKey>(K::FLOATKEY, K::LINKEY,
                                   static_cast<std::uint32_t>(kTimes.size()),
                                   [&](NiFloatKey& kKey, std::uint32_t ui) {
                                       kKey.m_fTime = kTimes[ui];
                                       // The value is the same throughout because only the key
                                       // times are of interest. It also means the axes never
                                       // change, and even then the rotation must not collapse.
                                       kKey.m_fValue = 0.5f;
                                   });
    };
    // A rotation in Euler form is an array of exactly one key, which carries three separate float
    // tracks with their own counts and types. The count of 1 therefore says nothing about how much
    // the rotation moves.
    NiRotKey* pkEuler =
        static_cast<NiRotKey*>(K::GetOperations(K::ROTKEY, K::EULERKEY).NewArray(1));
    // The axes are attached while the key is still held here; after ReplaceKeys below it belongs
    // to the data object.
    K::SetEulerAxes(*static_cast<NiEulerRotKey*>(pkEuler), Axis(kX),
                    static_cast<std::uint32_t>(kX.size()), K::LINKEY, Axis(kY),
                    static_cast<std::uint32_t>(kY.size()), K::LINKEY, Axis(kZ),
                    static_cast<std::uint32_t>(kZ.size()), K::LINKEY);
    NiRotDataPtr spData = new NiRotData;
    spData->ReplaceKeys(pkEuler, 1, K::EULERKEY);
    return spData;
}

TEST_F(KeyBasedInterpolatorTest, EulerKeysNeverCollapseAndSpanTheirAxes) {
    struct Case {
        const char* m_pcLabel;
        std::vector<float> m_kX, m_kY, m_kZ;
        float m_fBegin, m_fEnd;
    };
    // The range runs from the earliest first key to the latest last key over the axes that have
    // keys. In the first row that is min(0.5, 0.25, 1) = 0.25 to max(1.5, 1, 3) = 3. In the second
    // row the empty y axis is left out and not counted as time 0, so the range begins at 0.75.
    // With no keys on any axis both ends are 0.
    const Case akCases[] = {
        {"three axes", {0.5f, 1.5f}, {0.25f, 1.0f}, {1.0f, 2.0f, 3.0f}, 0.25f, 3.0f},
        {"an axis without keys", {1.0f, 2.0f}, {}, {0.75f, 1.25f}, 0.75f, 2.0f},
        {"one key on one axis", {}, {4.0f}, {}, 4.0f, 4.0f},
        {"no axis has keys", {}, {}, {}, 0.0f, 0.0f},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        NiRefPtr<NiObject> spObject = MakeSampleQuaternionInterpolator(
            EulerRotData(kCase.m_kX, kCase.m_kY, kCase.m_kZ), NiInterpolator::INVALID_QUATERNION);
        auto* pkInterp = As<NiQuaternionInterpolator>(spObject);
        ASSERT_NE(pkInterp, nullptr);
        // No row expects -1, so an end that was not written shows up.
        float fBegin = -1.0f;
        float fEnd = -1.0f;
        pkInterp->GetKeyTimeRange(fBegin, fEnd);
        EXPECT_EQ(fBegin, kCase.m_fBegin);
        EXPECT_EQ(fEnd, kCase.m_fEnd);
        // One Euler key, but never a constant.
        pkInterp->CollapseToPose();
        // The one-key rule that collapses other key types would apply here if Euler keys were not
        // treated apart, and it would lose the motion held in the axes.
        EXPECT_NE(pkInterp->GetKeyArray(0), nullptr);
        EXPECT_EQ(pkInterp->GetKeyType(0), K::EULERKEY);
    }
    // Other rotation keys report their first and last key times.
    NiRefPtr<NiObject> spLinear = MakeSampleQuaternionInterpolator(
        RotData({0.5f, 1.0f, 2.5f}), NiInterpolator::INVALID_QUATERNION);
    float fBegin = 0.0f;
    float fEnd = 0.0f;
    As<NiQuaternionInterpolator>(spLinear)->GetKeyTimeRange(fBegin, fEnd);
    // A linear rotation takes its range from the key array itself: the keys at 0.5, 1 and 2.5 give
    // 0.5 to 2.5.
    EXPECT_EQ(fBegin, 0.5f);
    EXPECT_EQ(fEnd, 2.5f);
}

// ---- ranges ---------------------------------------------------------------------------------

TEST_F(KeyBasedInterpolatorTest, RangeEndKeysGoIntoTheSharedData) {
    NiRotDataPtr spRot = RotData({0.0f, 1.0f});
    NiRefPtr<NiObject> spObject =
        MakeSampleQuaternionInterpolator(spRot, NiInterpolator::INVALID_QUATERNION);
    auto* pkQuat = As<NiQuaternionInterpolator>(spObject);
    // Sampled before the insertion, because the key added at 0.25 has to reproduce what the curve
    // gave there.
    NiQuaternion kBefore;
    ASSERT_TRUE(pkQuat->UpdateQuaternion(0.25f, nullptr, kBefore));
    pkQuat->AddRangeEndKeys(0.25f, 0.75f);
    // The two original keys at 0 and 1 plus one new key at each end of the range, kept in time
    // order.
    ASSERT_EQ(pkQuat->GetKeyCount(0), 4u);
    EXPECT_EQ(pkQuat->GetKeyType(0), K::LINKEY);
    const float afTimes[] = {0.0f, 0.25f, 0.75f, 1.0f};
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        EXPECT_EQ(pkQuat->GetKeyAt(ui, 0)->m_fTime, afTimes[ui]);
    }
    std::uint32_t uiNum = 0;
    K::KeyType eType = K::NULLKEY;
    std::uint8_t ucSize = 0;
    // The data object and the interpolator still agree on the array, so the new keys went into the
    // data itself. Another interpolator sharing spRot would see them too.
    EXPECT_EQ(spRot->GetKeys(uiNum, eType, ucSize), pkQuat->GetKeyArray(0));
    const NiQuaternion kInserted = static_cast<NiRotKey*>(pkQuat->GetKeyAt(1, 0))->m_kQuat;
    // RotData turns about x only, so y and z are zero and comparing w and x is enough.
    EXPECT_NEAR(kInserted.w, kBefore.w, 1e-6f);
    EXPECT_NEAR(kInserted.x, kBefore.x, 1e-6f);

    // Position data without keys stays empty.
    NiPosDataPtr spEmpty = new NiPosData;
    NiPoint3InterpolatorPtr spPoint = new NiPoint3Interpolator(spEmpty);
    spPoint->AddRangeEndKeys(0.25f, 0.75f);
    EXPECT_EQ(spPoint->GetKeyCount(0), 0u);
    EXPECT_EQ(spPoint->GetKeyArray(0), nullptr);

    // Bool keys take step keys at both ends.
    NiBoolTimelineInterpolatorPtr spBool =
        new NiBoolTimelineInterpolator(BoolData({0.0f, 1.0f}, {true, false}));
    spBool->AddRangeEndKeys(0.5f, 1.0f);
    // Only 0.5 gets a new key. A key at 1 exists already and is not doubled, so 2 + 1 = 3.
    EXPECT_EQ(spBool->GetKeyCount(0), 3u);
}

TEST_F(KeyBasedInterpolatorTest, RangeCopiesHoldOnlyTheRangeInNewData) {
    NiFloatDataPtr spData =
        FloatData(K::LINKEY, {0.0f, 0.5f, 1.0f, 1.5f}, {1.0f, 2.0f, 3.0f, 4.0f});
    NiFloatInterpolatorPtr spInterp = new NiFloatInterpolator(spData);
    float fValue = 0.0f;
    // Moves the original past its first segments, so it has a last time and a key position the
    // copy could wrongly take over.
    ASSERT_TRUE(spInterp->UpdateFloat(1.25f, nullptr, fValue));
    NiRefPtr<NiInterpolator> spCopy = spInterp->CopyForTimeRange(0.5f, 1.0f);
    auto* pkCopy = NiDynamicCast<NiFloatInterpolator>(static_cast<NiInterpolator*>(spCopy));
    ASSERT_NE(pkCopy, nullptr);
    // Different arrays: the copy gets data of its own, unlike AddRangeEndKeys, which edits the
    // shared data, and unlike a clone, which shares it.
    EXPECT_NE(pkCopy->GetKeyArray(0), spInterp->GetKeyArray(0));
    ASSERT_EQ(pkCopy->GetKeyCount(0), 2u);
    // Times are moved so that the range starts at 0: the keys at 0.5 and 1 become 0 and 0.5 and
    // keep their values 2 and 3.
    EXPECT_EQ(pkCopy->GetKeyAt(0, 0)->m_fTime, 0.0f);
    EXPECT_EQ(pkCopy->GetKeyAt(1, 0)->m_fTime, 0.5f);
    EXPECT_EQ(spInterp->GetKeyCount(0), 4u);
    EXPECT_EQ(pkCopy->GetLastTime(), -FLT_MAX);
    // The key search starts again at key 0 (a stale index would still find the segment).
    ASSERT_TRUE(pkCopy->UpdateFloat(0.25f, nullptr, fValue));
    // Halfway through the copy's single segment from (0, 2) to (0.5, 3), which is time 0.75 in the
    // original: 2 + 0.5 * 1 = 2.5.
    EXPECT_FLOAT_EQ(fValue, 2.5f);

    // A constant copies as the constant; a timeline copies as a timeline.
    NiFloatInterpolatorPtr spConstant = new NiFloatInterpolator(2.5f);
    NiRefPtr<NiInterpolator> spConstantCopy = spConstant->CopyForTimeRange(0.0f, 1.0f);
    EXPECT_TRUE(spConstantCopy->IsEqual(spConstant));
    NiBoolTimelineInterpolatorPtr spTimeline =
        new NiBoolTimelineInterpolator(BoolData({0.0f, 1.0f, 2.0f}, {true, false, true}));
    NiRefPtr<NiInterpolator> spTimelineCopy = spTimeline->CopyForTimeRange(1.0f, 2.0f);
    ASSERT_NE(
        NiDynamicCast<NiBoolTimelineInterpolator>(static_cast<NiInterpolator*>(spTimelineCopy)),
        nullptr);
    // The range from 1 to 2 holds the last two of the three keys. The temporary NiRefPtr is needed
    // because As takes a pointer to NiObject; spTimelineCopy keeps the object alive.
    EXPECT_EQ(As<NiKeyBasedInterpolator>(NiRefPtr<NiObject>(spTimelineCopy))->GetKeyCount(0), 2u);
}

// ---- pose and keys set directly -------------------------------------------------------------

TEST_F(KeyBasedInterpolatorTest, SetPoseValueDropsTheKeyData) {
    NiFloatDataPtr spData = FloatData(K::LINKEY, {0.0f, 1.0f}, {1.0f, 3.0f});
    NiFloatInterpolatorPtr spFloat = new NiFloatInterpolator(spData);
    spFloat->SetPoseValue(7.0f);
    // The interpolator has let go of the data, leaving only the reference held by spData; the keys
    // themselves are untouched.
    EXPECT_EQ(spData->GetRefCount(), 1u);
    EXPECT_TRUE(spFloat->GetChannelPosed(0));
    float fValue = 0.0f;
    ASSERT_TRUE(spFloat->UpdateFloat(0.5f, nullptr, fValue));
    EXPECT_EQ(fValue, 7.0f);

    // Starts from empty data, which is not a pose, so the channel becomes posed only if
    // SetPoseValue also drops the data.
    NiPoint3InterpolatorPtr spPoint = new NiPoint3Interpolator(new NiPosData);
    spPoint->SetPoseValue(NiPoint3(1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(spPoint->GetChannelPosed(0));
    NiColorInterpolatorPtr spColor = new NiColorInterpolator(new NiColorData);
    spColor->SetPoseValue(NiColorRGBA(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(spColor->GetChannelPosed(0));
    NiBoolInterpolatorPtr spBool = new NiBoolInterpolator(new NiBoolData);
    // 0 is a real value meaning false, not the absence of one.
    spBool->SetPoseValue(0);
    EXPECT_TRUE(spBool->GetChannelPosed(0));
}

TEST_F(KeyBasedInterpolatorTest, SetKeysAndReplaceKeysFillOrEmptyTheData) {
    // Begins as a constant without data, so the first SetKeys has to create the data object before
    // it can store the keys.
    NiFloatInterpolatorPtr spInterp = new NiFloatInterpolator(2.5f);
    NiFloatKey* pkFirst =
        NewKeys<NiFloatKey>(K::FLOATKEY, K::LINKEY, 2, [](NiFloatKey& kKey, std::uint32_t ui) {
            kKey.m_fTime = static_cast<float>(ui);
            kKey.m_fValue = 4.0f * static_cast<float>(ui);
        });
    spInterp->SetKeys(pkFirst, 2, K::LINKEY);
    // The same pointer comes back: the array is taken over and not copied, so the caller must not
    // free it or hand it to a second owner.
    EXPECT_EQ(spInterp->GetKeyArray(0), pkFirst);
    EXPECT_EQ(spInterp->GetKeyCount(0), 2u);
    float fValue = 0.0f;
    ASSERT_TRUE(spInterp->UpdateFloat(0.5f, nullptr, fValue));
    // Halfway between 0 and 4. The keys answer now, although the pose was 2.5 before.
    EXPECT_FLOAT_EQ(fValue, 2.0f);

    // ReplaceKeys frees the first array (the sanitizer would report it otherwise).
    NiFloatKey* pkSecond =
        NewKeys<NiFloatKey>(K::FLOATKEY, K::STEPKEY, 1, [](NiFloatKey& kKey, std::uint32_t) {
            kKey.m_fTime = 0.0f;
            kKey.m_fValue = 9.0f;
        });
    spInterp->ReplaceKeys(pkSecond, 1, K::STEPKEY);
    EXPECT_EQ(spInterp->GetKeyArray(0), pkSecond);
    EXPECT_EQ(spInterp->GetKeyType(0), K::STEPKEY);

    // SetKeys with no keys empties the data without freeing: the caller keeps the array.
    spInterp->SetKeys(nullptr, 0, K::STEPKEY);
    EXPECT_EQ(spInterp->GetKeyArray(0), nullptr);
    EXPECT_EQ(spInterp->GetKeyCount(0), 0u);
    // This is allowed because SetKeys left pkSecond allocated. The data owns it again from here,
    // and the ReplaceKeys with null on the next line frees it; pkSecond must not be used after
    // that.
    spInterp->ReplaceKeys(pkSecond, 1, K::STEPKEY);
    spInterp->ReplaceKeys(nullptr, 0, K::STEPKEY);
    EXPECT_EQ(spInterp->GetKeyArray(0), nullptr);
    EXPECT_FALSE(spInterp->GetChannelPosed(0)); // empty data is still data

    NiPoint3InterpolatorPtr spPoint = new NiPoint3Interpolator;
    NiPosKey* pkPos =
        NewKeys<NiPosKey>(K::POSKEY, K::LINKEY, 2, [](NiPosKey& kKey, std::uint32_t ui) {
            kKey.m_fTime = static_cast<float>(ui);
            kKey.m_kPos = NiPoint3(static_cast<float>(ui), 0.0f, 0.0f);
        });
    // The same creation of missing data, here for an interpolator that had neither keys nor a
    // pose.
    spPoint->SetKeys(pkPos, 2, K::LINKEY);
    NiPoint3 kPoint;
    ASSERT_TRUE(spPoint->UpdatePoint3(0.5f, nullptr, kPoint));
    EXPECT_FLOAT_EQ(kPoint.x, 0.5f);
}

// ---- clones, comparison, debug strings ------------------------------------------------------

TEST_F(KeyBasedInterpolatorTest, ClonesCompareEqualAndShareTheKeyData) {
    for (const KeyDataSample& kSample : KeyInterpolatorSamples()) {
        SCOPED_TRACE(kSample.m_kLabel);
        NiRefPtr<NiObject> spObject = kSample.m_fnMake();
        auto* pkInterp = As<NiKeyBasedInterpolator>(spObject);
        ASSERT_NE(pkInterp, nullptr);
        // The results do not matter. The call gives the original a last time, without which a
        // clone starting at -FLT_MAX would prove nothing.
        Updates(*pkInterp, 0.75f);
        NiRefPtr<NiObject> spClone = pkInterp->Clone();
        auto* pkClone = As<NiKeyBasedInterpolator>(spClone);
        ASSERT_NE(pkClone, nullptr);
        EXPECT_NE(pkClone, pkInterp);
        EXPECT_EQ(pkClone->GetTypeRecord(), pkInterp->GetTypeRecord());
        EXPECT_TRUE(pkClone->IsEqual(pkInterp));
        EXPECT_TRUE(pkInterp->IsEqual(pkClone));
        // For a sample with keys this is one shared array, so editing the keys through the clone
        // changes the original too. For a constant both sides are null.
        EXPECT_EQ(pkClone->GetKeyArray(0), pkInterp->GetKeyArray(0));
        EXPECT_EQ(pkClone->GetLastTime(), -FLT_MAX);
        // The data's address is the same in both debug strings.
        EXPECT_EQ(DebugLines(pkClone).back(), DebugLines(pkInterp).back());
    }
}

TEST_F(KeyBasedInterpolatorTest, EqualityComparesPoseAndKeyDataByValue) {
    // spA and spB have separate data objects with the same contents, so they are equal only if the
    // comparison looks into the keys and not at the data's address.
    NiFloatInterpolatorPtr spA = new NiFloatInterpolator(FloatData(K::LINKEY, {0.0f}, {1.0f}));
    NiFloatInterpolatorPtr spB = new NiFloatInterpolator(FloatData(K::LINKEY, {0.0f}, {1.0f}));
    NiFloatInterpolatorPtr spC = new NiFloatInterpolator(FloatData(K::LINKEY, {0.0f}, {2.0f}));
    NiFloatInterpolatorPtr spNoData = new NiFloatInterpolator;
    NiFloatInterpolatorPtr spPose = new NiFloatInterpolator(1.0f);
    EXPECT_TRUE(spA->IsEqual(spB));
    EXPECT_FALSE(spA->IsEqual(spC));
    EXPECT_FALSE(spA->IsEqual(spNoData));
    // Asked from both sides, because either object may be the one without data and the comparison
    // must cope with both.
    EXPECT_FALSE(spNoData->IsEqual(spA));
    // Neither has key data, so the difference is in the pose alone: an invalid value against 1.
    EXPECT_FALSE(spNoData->IsEqual(spPose));
    // Null is a permitted argument and equals nothing.
    EXPECT_FALSE(spA->IsEqual(nullptr));
    // A bool and a timeline with the same fields are different classes.
    NiBoolInterpolatorPtr spBool = new NiBoolInterpolator;
    NiBoolTimelineInterpolatorPtr spTimeline = new NiBoolTimelineInterpolator;
    EXPECT_FALSE(spBool->IsEqual(spTimeline));
    EXPECT_FALSE(spTimeline->IsEqual(spBool));
    // A pose of false differs from having no pose, even though neither has key data.
    EXPECT_FALSE(NiBoolInterpolatorPtr(new NiBoolInterpolator(std::uint8_t{0}))->IsEqual(spBool));
}

TEST_F(KeyBasedInterpolatorTest, DebugStringsEndWithHeaderPoseAndDataAddress) {
    struct Case {
        const char* m_pcLabel;
        std::function<NiRefPtr<NiObject>()> m_fnMake;
        std::vector<std::string> m_kTail; // the last lines but the data address
        const char* m_pcDataLabel;
    };
    // The tails fix the exact number formats: plain values for floats, points and quaternions, and
    // three decimals for colours. The float row also includes the header of the shared base class,
    // which must come before the class's own header.
    const Case akCases[] = {
        {"float",
         [] { return NiRefPtr<NiObject>(new NiFloatInterpolator(2.5f)); },
         {"--- NiKeyBasedInterpolator ---", "--- NiFloatInterpolator ---", "m_fFloatValue = 2.5"},
         "m_spFloatData"},
        {"point",
         [] { return NiRefPtr<NiObject>(new NiPoint3Interpolator(NiPoint3(1.0f, -2.0f, 0.5f))); },
         {"--- NiPoint3Interpolator ---", "m_kPoint3Value = (1,-2,0.5)"},
         "m_spPoint3Data"},
        {"quaternion",
         [] {
             return MakeSampleQuaternionInterpolator(nullptr,
                                                     NiQuaternion(1.0f, 0.0f, 0.5f, -0.25f));
         },
         {"--- NiQuaternionInterpolator ---", "m_kQuaternionValue: (w=1,x=0,y=0.5,z=-0.25)"},
         "m_spQuaternionData"},
        {"colour",
         [] {
             return NiRefPtr<NiObject>(
                 new NiColorInterpolator(NiColorRGBA(0.25f, 0.5f, 1.0f, 0.0f)));
         },
         {"--- NiColorInterpolator ---", "m_kColorValue = (0.250,0.500,1.000,0.000)"},
         "m_spColorData"},
        {"bool without a value",
         [] { return NiRefPtr<NiObject>(new NiBoolInterpolator); },
         {"--- NiBoolInterpolator ---", "m_bBoolValue = 2"},
         "m_spBoolData"},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        NiRefPtr<NiObject> spObject = kCase.m_fnMake();
        const std::vector<std::string> kLines = DebugLines(spObject);
        // Makes room for the tail, the address line after it and at least one line before it, so
        // the iterator arithmetic below stays inside the vector. The float row with its tail of 3
        // needs at least 5 lines.
        ASSERT_GT(kLines.size(), kCase.m_kTail.size() + 1);
        // Takes the lines just before the last one: with a tail of 2 and 10 lines, these are the
        // lines at index 7 and 8, while index 9 holds the address.
        const std::vector<std::string> kTail(
            kLines.end() - static_cast<long>(kCase.m_kTail.size()) - 1, kLines.end() - 1);
        EXPECT_EQ(kTail, kCase.m_kTail);
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the line begins with the label. The address after it differs from run to run.
        EXPECT_EQ(kLines.back().rfind(std::string(kCase.m_pcDataLabel) + " = ", 0), 0u)
            << kLines.back();
        EXPECT_NE(std::find(kLines.begin(), kLines.end(), "--- NiInterpolator ---"), kLines.end());
    }
    NiBoolTimelineInterpolatorPtr spTimeline = new NiBoolTimelineInterpolator;
    const std::vector<std::string> kLines = DebugLines(spTimeline);
    ASSERT_GE(kLines.size(), 4u);
    // The timeline adds a header but no fields, so the last four lines are the bool header, the
    // value, the data address and the timeline header.
    EXPECT_EQ(kLines[kLines.size() - 4], "--- NiBoolInterpolator ---");
    EXPECT_EQ(kLines[kLines.size() - 3], "m_bBoolValue = 2");
    EXPECT_EQ(kLines.back(), "--- NiBoolTimelineInterpolator ---");
}

// ---- streams --------------------------------------------------------------------------------

TEST_F(KeyBasedInterpolatorTest, EverySampleRoundTripsWithItsDataToTheSameBytes) {
    for (const KeyDataSample& kSample : KeyInterpolatorSamples()) {
        SCOPED_TRACE(kSample.m_kLabel);
        NiRefPtr<NiObject> spObject = kSample.m_fnMake();
        const std::vector<std::uint8_t> kBytes = SaveToBytes(spObject);
        ASSERT_FALSE(kBytes.empty());
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, kBytes));
        EXPECT_EQ(kStream.GetFileVersion(), NiStreamVersion(20, 0, 0, 4));
        // One object even for samples with key data: the data is reached through its link and does
        // not count as an object of the stream's own list.
        ASSERT_EQ(kStream.GetObjectCount(), 1u);
        NiRefPtr<NiObject> spLoaded = kStream.GetObjectAt(0);
        ASSERT_NE(spLoaded, nullptr);
        EXPECT_EQ(spLoaded->GetTypeRecord(), spObject->GetTypeRecord());
        EXPECT_TRUE(spLoaded->IsEqual(spObject));
        EXPECT_TRUE(spObject->IsEqual(spLoaded));
        // Saving again and comparing bytes also covers what IsEqual might leave out.
        EXPECT_EQ(SaveToBytes(spLoaded), kBytes);
        // Key presence is compared on its own, so a data link lost in loading is seen directly.
        const bool bHasKeys = As<NiKeyBasedInterpolator>(spObject)->GetKeyArray(0) != nullptr;
        EXPECT_EQ(As<NiKeyBasedInterpolator>(spLoaded)->GetKeyArray(0) != nullptr, bHasKeys);
    }
}

TEST_F(KeyBasedInterpolatorTest, SharedKeyDataIsSavedOnceAndSharedAfterTheLoad) {
    NiFloatDataPtr spData = FloatData(K::LINKEY, {0.0f, 1.0f}, {1.0f, 3.0f});
    NiFloatInterpolatorPtr spFirst = new NiFloatInterpolator(spData);
    // Both interpolators hold the same data object, which makes the file contain two links to one
    // target.
    NiFloatInterpolatorPtr spSecond = new NiFloatInterpolator(spData);
    NiObjectStream kOut;
    kOut.InsertObject(spFirst);
    kOut.InsertObject(spSecond);
    std::unique_ptr<char[]> spBuffer;
    std::uint32_t uiSize = 0;
    ASSERT_TRUE(kOut.Save(spBuffer, uiSize));
    NiObjectStream kIn;
    ASSERT_TRUE(kIn.Load(spBuffer.get(), uiSize));
    ASSERT_EQ(kIn.GetObjectCount(), 2u);
    auto* pkFirst = NiDynamicCast<NiFloatInterpolator>(kIn.GetObjectAt(0));
    auto* pkSecond = NiDynamicCast<NiFloatInterpolator>(kIn.GetObjectAt(1));
    ASSERT_NE(pkFirst, nullptr);
    ASSERT_NE(pkSecond, nullptr);
    // Without this, two interpolators that had both lost their data would pass the next line by
    // comparing null with null.
    EXPECT_NE(pkFirst->GetKeyArray(0), nullptr);
    // Equal addresses mean that one loaded data object serves both; two copies with equal keys
    // would have separate arrays.
    EXPECT_EQ(pkFirst->GetKeyArray(0), pkSecond->GetKeyArray(0));
}

TEST_F(KeyBasedInterpolatorTest, AFileCutAtAnyByteFailsWithNothingLeaked) {
    for (const KeyDataSample& kSample : KeyInterpolatorSamples()) {
        SCOPED_TRACE(kSample.m_kLabel);
        // The bytes include the data object for samples with key data, so the cuts also fall among
        // the keys and not just in the interpolator's own fields.
        ExpectEveryCutFails(SaveToBytes(kSample.m_fnMake()));
    }
}

TEST_F(KeyBasedInterpolatorTest, OlderFilesCarryTheBlockGroupIndexAndLinkTheData) {
    // The same fields are written for each version and must load to the same result; whatever else
    // differs between versions is left to SceneFile.
    for (std::uint32_t uiVersion : {NiStreamVersion(10, 1, 0, 113), NiStreamVersion(10, 1, 0, 114),
                                    NiStreamVersion(20, 0, 0, 4)}) {
        SCOPED_TRACE(uiVersion);
        SceneFile kFile(uiVersion, {"NiFloatInterpolator", "NiFloatData"});
        // The fields of object 0: a pose of -FLT_MAX, meaning no value, and a link to object 1,
        // the NiFloatData. With the pose invalid, a successful update must come from the linked
        // keys.
        kFile.BeginObject(0).Bytes().Float(-FLT_MAX).U32(1);
        // The key count comes first and the key type second, followed by the keys as pairs of time
        // and value: (0, 1) and (1, 3).
        kFile.BeginObject(1).Bytes().U32(2).U32(K::LINKEY);
        kFile.Bytes().Float(0.0f).Float(1.0f).Float(1.0f).Float(3.0f);
        NiObjectStream kStream;
        ASSERT_TRUE(kFile.Load(kStream));
        auto* pkInterp = NiDynamicCast<NiFloatInterpolator>(kStream.GetObjectAt(0));
        ASSERT_NE(pkInterp, nullptr);
        EXPECT_EQ(pkInterp->GetKeyCount(0), 2u);
        float fValue = 0.0f;
        ASSERT_TRUE(pkInterp->UpdateFloat(0.5f, nullptr, fValue));
        // Halfway between 1 and 3, which also shows that times and values were read in the right
        // order.
        EXPECT_FLOAT_EQ(fValue, 2.0f);
    }
}

TEST_F(KeyBasedInterpolatorTest, ALinkToTheWrongDataClassFailsTheLoad) {
    SceneFile kFile(NiStreamVersion(20, 0, 0, 4), {"NiBoolInterpolator", "NiFloatData"});
    // A pose of true and a link to object 1, which is float data where a bool interpolator needs
    // bool data. The valid pose does not rescue the file: the load as a whole fails.
    kFile.BeginObject(0).Bytes().U8(1).U32(1);
    // An empty data object, for which a count of 0 is written with no key type after it. This
    // leaves the class of the link as the reason for the failure.
    kFile.BeginObject(1).Bytes().U32(0);
    NiObjectStream kStream;
    EXPECT_FALSE(kFile.Load(kStream));

    // A missing link leaves the pose.
    SceneFile kPose(NiStreamVersion(20, 0, 0, 4), {"NiBoolTimelineInterpolator"});
    // A pose of false with a null link. The timeline class is written with the same two fields as
    // the plain bool interpolator.
    kPose.BeginObject(0).Bytes().U8(0).U32(NULL_LINK);
    NiObjectStream kPoseStream;
    ASSERT_TRUE(kPose.Load(kPoseStream));
    auto* pkInterp = NiDynamicCast<NiBoolTimelineInterpolator>(kPoseStream.GetObjectAt(0));
    ASSERT_NE(pkInterp, nullptr);
    // Starts true, so the false at the end has to come from the loaded pose.
    bool bValue = true;
    ASSERT_TRUE(pkInterp->UpdateBool(0.0f, nullptr, bValue));
    EXPECT_FALSE(bValue);
}

} // namespace
