/*
 * Checks the transform interpolator through its whole life: construction, channel queries,
 * evaluation, pose setting, collapsing, range copies, cloning, comparison and the file form.
 * Helpers at the top turn short lists of time and value pairs into key arrays inside a
 * NiTransformData, and most tests start from LinearData, whose motion is easy to work out by hand.
 * Two rules run through the tests: a channel answers from its keys if it has some and otherwise
 * from the pose, and an update stores what it evaluated back in the pose. Many tests are tables of
 * cases, each run on its own data because some calls change the data they are given.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/startup/tests/SceneFileWriter.h"
#include "tools/animdata/AnimationSamples.h"

namespace {

using K = NiKeyLibrary;

// Marks a component as invalid. The cases below show that a translation counts as invalid when its
// x holds this value, and a rotation when its x does; the remaining floats may hold ordinary
// numbers.
constexpr float INVALID = -FLT_MAX;
// Cosine and sine of 45 degrees, the half angle of a quarter turn. Quaternions here are written w
// first.
const float HALF_SQRT2 = std::sqrt(0.5f);
const NiQuaternion ID = NiQuaternion::IDENTITY;
const NiQuaternion ROT_Z90(HALF_SQRT2, 0.0f, 0.0f, HALF_SQRT2);
const NiQuaternion ROT_X90(HALF_SQRT2, HALF_SQRT2, 0.0f, 0.0f);
constexpr float PI = 3.14159265f;

// MakeKeys
//   An array of uiNum keys of (content, type) made by the row, each filled by fnFill with its
//   index, with the derived values a load would compute.
template <class TKey>
TKey* MakeKeys(K::KeyContent eContent, K::KeyType eType, std::uint32_t uiNum,
               const std::function<void(TKey&, std::uint32_t)>& fnFill) {
    // The operations and the key size must be looked up for the same content and type: keys of
    // different types may differ in size, so GetKeyAt has to step by this size and not by that of
    // TKey.
    const K::Operations& kOps = K::GetOperations(eContent, eType);
    const std::uint8_t ucSize = K::GetKeySize(eContent, eType);
    NiAnimKey* pkKeys = kOps.NewArray(uiNum);
    for (std::uint32_t ui = 0; ui < uiNum; ui++) {
        // The callbacks see each key as TKey and set its time and value. What a Bezier or TCB key
        // holds beyond that stays as NewArray left it until the derived values are computed.
        fnFill(*static_cast<TKey*>(K::GetKeyAt(pkKeys, ui, ucSize)), ui);
    }
    // May be null for types with nothing to derive. It needs the complete array, so it cannot run
    // inside the loop.
    if (kOps.ComputeDerivedValues) {
        kOps.ComputeDerivedValues(pkKeys, uiNum, ucSize);
    }
    return static_cast<TKey*>(pkKeys);
}

using PosList = std::vector<std::pair<float, NiPoint3>>;
using RotList = std::vector<std::pair<float, NiQuaternion>>;
using FloatList = std::vector<std::pair<float, float>>;

// Replaces the whole position array with keys given as pairs of time and value. The same count and
// type must go to MakeKeys and to ReplacePosKeys, since the data learns the layout of the array
// from them.
void SetPos(NiTransformData* pkData, K::KeyType eType, const PosList& kKeys) {
    const auto uiNum = static_cast<std::uint32_t>(kKeys.size());
    pkData->ReplacePosKeys(MakeKeys<NiPosKey>(K::POSKEY, eType, uiNum,
                                              [&](NiPosKey& kKey, std::uint32_t ui) {
                                                  kKey.m_fTime = kKeys[ui].first;
                                                  kKey.m_kPos = kKeys[ui].second;
                                              }),
                           uiNum, eType);
}

// For quaternion keys only. Euler rotations keep separate keys for each axis and are built by
// SetEuler.
void SetRot(NiTransformData* pkData, K::KeyType eType, const RotList& kKeys) {
    const auto uiNum = static_cast<std::uint32_t>(kKeys.size());
    pkData->ReplaceRotKeys(MakeKeys<NiRotKey>(K::ROTKEY, eType, uiNum,
                                              [&](NiRotKey& kKey, std::uint32_t ui) {
                                                  kKey.m_fTime = kKeys[ui].first;
                                                  kKey.m_kQuat = kKeys[ui].second;
                                              }),
                           uiNum, eType);
}

// Split from SetScale because the axes of an Euler key are float key arrays too. The caller
// receives the bare array and must pass it on to an owner.
NiFloatKey* FloatKeys(K::KeyType eType, const FloatList& kKeys) {
    return MakeKeys<NiFloatKey>(K::FLOATKEY, eType, static_cast<std::uint32_t>(kKeys.size()),
                                [&](NiFloatKey& kKey, std::uint32_t ui) {
                                    kKey.m_fTime = kKeys[ui].first;
                                    kKey.m_fValue = kKeys[ui].second;
                                });
}

void SetScale(NiTransformData* pkData, K::KeyType eType, const FloatList& kKeys) {
    pkData->ReplaceScaleKeys(FloatKeys(eType, kKeys), static_cast<std::uint32_t>(kKeys.size()),
                             eType);
}

// SetEuler
//   One Euler rotation key whose axes hold linear float keys at the given times (an empty list
//   leaves that axis without keys).
void SetEuler(NiTransformData* pkData, const FloatList& kX, const FloatList& kY,
              const FloatList& kZ) {
    // An Euler rotation is a single key however many keys its axes hold, so the count is 1 and the
    // times sit inside the axes.
    NiAnimKey* pkKeys = K::GetOperations(K::ROTKEY, K::EULERKEY).NewArray(1);
    auto& kEuler = *static_cast<NiEulerRotKey*>(pkKeys);
    // For an axis without keys the pointer is null; the count of 0 and NULLKEY passed below have
    // to agree with it.
    auto fnAxis = [](const FloatList& kList) {
        return kList.empty() ? nullptr : FloatKeys(K::LINKEY, kList);
    };
    K::SetEulerAxes(kEuler, fnAxis(kX), static_cast<std::uint32_t>(kX.size()),
                    kX.empty() ? K::NULLKEY : K::LINKEY, fnAxis(kY),
                    static_cast<std::uint32_t>(kY.size()), kY.empty() ? K::NULLKEY : K::LINKEY,
                    fnAxis(kZ), static_cast<std::uint32_t>(kZ.size()),
                    kZ.empty() ? K::NULLKEY : K::LINKEY);
    pkData->ReplaceRotKeys(static_cast<NiRotKey*>(pkKeys), 1, K::EULERKEY);
}

// LinearData
//   Translation (0,0,0) -> (2,4,6), rotation identity -> 90 degrees about z and scale 1 -> 3,
//   all linear from time 0 to time 1.
NiTransformDataPtr LinearData() {
    // Held in a smart pointer from the start, so a caller can use it as a temporary. Each call
    // builds new data, which lets a test change its keys without disturbing another. At time 0.5
    // the result is (1, 2, 3), 45 degrees and scale 2.
    NiTransformDataPtr spData = new NiTransformData;
    SetPos(spData, K::LINKEY, {{0.0f, NiPoint3(0, 0, 0)}, {1.0f, NiPoint3(2, 4, 6)}});
    SetRot(spData, K::LINKEY, {{0.0f, ID}, {1.0f, ROT_Z90}});
    SetScale(spData, K::LINKEY, {{0.0f, 1.0f}, {1.0f, 3.0f}});
    return spData;
}

void ExpectNearTransform(const NiQuatTransform& kActual, const NiQuatTransform& kExpected) {
    // Validity has to agree before numbers are compared. These ASSERTs leave this helper only; the
    // calling test goes on.
    ASSERT_EQ(kActual.IsTranslateValid(), kExpected.IsTranslateValid());
    ASSERT_EQ(kActual.IsRotateValid(), kExpected.IsRotateValid());
    ASSERT_EQ(kActual.IsScaleValid(), kExpected.IsScaleValid());
    // The floats of an invalid component are not compared, so they may differ.
    if (kExpected.IsTranslateValid()) {
        EXPECT_NEAR(kActual.GetTranslate().x, kExpected.GetTranslate().x, 1e-5f);
        EXPECT_NEAR(kActual.GetTranslate().y, kExpected.GetTranslate().y, 1e-5f);
        EXPECT_NEAR(kActual.GetTranslate().z, kExpected.GetTranslate().z, 1e-5f);
    }
    // The engine's slerp is an approximation good to a few ten-thousandths.
    if (kExpected.IsRotateValid()) {
        // Compared float by float, so a quaternion and its negative count as different here
        // although they rotate alike.
        EXPECT_NEAR(kActual.GetRotate().w, kExpected.GetRotate().w, 1e-3f);
        EXPECT_NEAR(kActual.GetRotate().x, kExpected.GetRotate().x, 1e-3f);
        EXPECT_NEAR(kActual.GetRotate().y, kExpected.GetRotate().y, 1e-3f);
        EXPECT_NEAR(kActual.GetRotate().z, kExpected.GetRotate().z, 1e-3f);
    }
    if (kExpected.IsScaleValid()) {
        EXPECT_NEAR(kActual.GetScale(), kExpected.GetScale(), 1e-5f);
    }
}

// The default transform is invalid throughout, so the result carries a translation and nothing
// else.
NiQuatTransform Translation(const NiPoint3& kT) {
    NiQuatTransform kTransform;
    kTransform.SetTranslate(kT);
    return kTransform;
}

// The lines are copied into std::string, so the result does not depend on kStrings, which goes
// away on return.
std::vector<std::string> DebugLines(NiObject* pkObject) {
    NiDebugStringArray kStrings;
    pkObject->GetDebugStrings(kStrings);
    std::vector<std::string> kLines;
    for (std::uint32_t ui = 0; ui < kStrings.GetSize(); ui++) {
        kLines.emplace_back(kStrings.GetAt(ui));
    }
    return kLines;
}

using TransformInterpolatorTest = AnimationTest;

// ---- construction and the channel interface -------------------------------------------------

TEST_F(TransformInterpolatorTest, ConstructorsStartFromDataOrFromAPose) {
    // An interpolator built from data starts with an invalid pose: the keys are not evaluated
    // until the first update.
    NiTransformDataPtr spData = LinearData();
    NiTransformInterpolatorPtr spKeyed = new NiTransformInterpolator(spData);
    EXPECT_EQ(spKeyed->GetTransformData(), spData);
    EXPECT_TRUE(spKeyed->GetPoseValue().IsFullyInvalid());
    EXPECT_EQ(spKeyed->GetPoseValue(), NiQuatTransform());
    // -FLT_MAX is the time before any successful update.
    EXPECT_EQ(spKeyed->GetLastTime(), -FLT_MAX);

    const NiQuatTransform kPose(NiPoint3(1, 2, 3), ROT_Z90, 2.0f);
    NiTransformInterpolatorPtr spPosed = new NiTransformInterpolator(kPose);
    EXPECT_EQ(spPosed->GetTransformData(), nullptr);
    EXPECT_EQ(spPosed->GetPoseValue(), kPose);

    // The class must be reachable by name once the library has started. An object made this way
    // has neither data nor pose, as a loader would fill them in.
    NiLoaderRegistry::CreateFunction pfnCreate =
        NiLoaderRegistry::GetLoader("NiTransformInterpolator");
    ASSERT_NE(pfnCreate, nullptr);
    NiRefPtr<NiObject> spLoaded = pfnCreate();
    auto* pkLoaded = NiDynamicCast<NiTransformInterpolator>(spLoaded);
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_EQ(pkLoaded->GetTransformData(), nullptr);
    EXPECT_TRUE(pkLoaded->GetPoseValue().IsFullyInvalid());
}

TEST_F(TransformInterpolatorTest, ChannelsExposeThePositionRotationAndScaleArrays) {
    // The arrays differ in length and key type and the scale has none, so an answer taken from the
    // wrong channel would show.
    NiTransformDataPtr spData = new NiTransformData;
    SetPos(spData, K::TCBKEY,
           {{0.0f, NiPoint3(0, 0, 0)}, {1.0f, NiPoint3(1, 0, 0)}, {2.0f, NiPoint3(1, 1, 0)}});
    SetRot(spData, K::BEZKEY, {{0.0f, ID}, {1.0f, ROT_Z90}});
    NiTransformInterpolatorPtr spInterp = new NiTransformInterpolator(spData);

    std::uint32_t uiNum = 0;
    K::KeyType eType = K::NULLKEY;
    std::uint8_t ucSize = 0;
    // The three calls share their out parameters and overwrite them; only the returned pointers
    // are kept for the table.
    NiAnimKey* apkArrays[3] = {spData->GetPosKeys(uiNum, eType, ucSize),
                               spData->GetRotKeys(uiNum, eType, ucSize),
                               spData->GetScaleKeys(uiNum, eType, ucSize)};
    // The expected answers for one channel number: count, type, content, array and stride.
    struct Case {
        std::uint16_t m_usChannel;
        std::uint32_t m_uiCount;
        K::KeyType m_eType;
        K::KeyContent m_eContent;
        NiAnimKey* m_pkArray;
        std::uint8_t m_ucStride;
    };
    // Rows 3 and 5 lie past the last channel, whose number is 2. Such a channel answers like an
    // empty one, but it has no content either.
    const Case akCases[] = {
        {0, 3, K::TCBKEY, K::POSKEY, apkArrays[0], K::GetKeySize(K::POSKEY, K::TCBKEY)},
        {1, 2, K::BEZKEY, K::ROTKEY, apkArrays[1], K::GetKeySize(K::ROTKEY, K::BEZKEY)},
        {2, 0, K::NULLKEY, K::FLOATKEY, nullptr, 0},
        {3, 0, K::NULLKEY, NiKeyBasedInterpolator::NO_CHANNEL_CONTENT, nullptr, 0},
        {5, 0, K::NULLKEY, NiKeyBasedInterpolator::NO_CHANNEL_CONTENT, nullptr, 0},
    };
    EXPECT_EQ(spInterp->GetKeyChannelCount(), 3u);
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_usChannel);
        EXPECT_EQ(spInterp->GetKeyCount(kCase.m_usChannel), kCase.m_uiCount);
        EXPECT_EQ(spInterp->GetKeyType(kCase.m_usChannel), kCase.m_eType);
        EXPECT_EQ(spInterp->GetKeyContent(kCase.m_usChannel), kCase.m_eContent);
        EXPECT_EQ(spInterp->GetKeyArray(kCase.m_usChannel), kCase.m_pkArray);
        EXPECT_EQ(spInterp->GetKeyStride(kCase.m_usChannel), kCase.m_ucStride);
        // A keyed channel never answers from its pose; the scale has neither keys nor a pose.
        EXPECT_FALSE(spInterp->GetChannelPosed(kCase.m_usChannel));
    }
    // The key index comes first and the channel second: this is the third key of the position
    // channel.
    EXPECT_EQ(spInterp->GetKeyAt(2, 0), K::GetKeyAt(apkArrays[0], 2, akCases[0].m_ucStride));

    // Without data every channel is empty; the content stays.
    NiTransformInterpolatorPtr spEmpty = new NiTransformInterpolator;
    // Runs past the three real channels up to 5. The content of channels 0 to 2 is known even
    // without data, so it is taken from the first three rows above.
    for (std::uint16_t us = 0; us < 6; us++) {
        SCOPED_TRACE(us);
        EXPECT_EQ(spEmpty->GetKeyCount(us), 0u);
        EXPECT_EQ(spEmpty->GetKeyType(us), K::NULLKEY);
        EXPECT_EQ(spEmpty->GetKeyArray(us), nullptr);
        EXPECT_EQ(spEmpty->GetKeyStride(us), 0u);
        EXPECT_EQ(spEmpty->GetKeyContent(us),
                  us < 3 ? akCases[us].m_eContent : NiKeyBasedInterpolator::NO_CHANNEL_CONTENT);
        EXPECT_FALSE(spEmpty->GetChannelPosed(us));
    }
}

// The typed getters pass on the data's own arrays. With no data they have to clear their out
// parameters.
TEST_F(TransformInterpolatorTest, TranslateAndScaleKeysComeFromTheData) {
    NiTransformDataPtr spData = LinearData();
    NiTransformInterpolatorPtr spInterp = new NiTransformInterpolator(spData);
    std::uint32_t uiNum = 0;
    K::KeyType eType = K::NULLKEY;
    std::uint8_t ucSize = 0;
    std::uint32_t uiDataNum = 0;
    K::KeyType eDataType = K::NULLKEY;
    std::uint8_t ucDataSize = 0;

    NiPosKey* pkPos = spInterp->GetTranslateKeys(uiNum, eType, ucSize);
    // The same pointer comes back, not a copy, so writing through it would change the data.
    EXPECT_EQ(pkPos, spData->GetPosKeys(uiDataNum, eDataType, ucDataSize));
    EXPECT_EQ(uiNum, 2u);
    EXPECT_EQ(eType, K::LINKEY);
    EXPECT_EQ(ucSize, ucDataSize);
    NiFloatKey* pkScale = spInterp->GetScaleKeys(uiNum, eType, ucSize);
    EXPECT_EQ(pkScale, spData->GetScaleKeys(uiDataNum, eDataType, ucDataSize));
    EXPECT_EQ(uiNum, 2u);
    EXPECT_EQ(pkScale[1].m_fValue, 3.0f);

    NiTransformInterpolatorPtr spPosed = new NiTransformInterpolator(NiQuatTransform());
    // Filled with wrong values beforehand, so that zero and NULLKEY can only have been written by
    // the call.
    uiNum = 9;
    eType = K::TCBKEY;
    ucSize = 9;
    EXPECT_EQ(spPosed->GetTranslateKeys(uiNum, eType, ucSize), nullptr);
    EXPECT_EQ(uiNum, 0u);
    EXPECT_EQ(eType, K::NULLKEY);
    EXPECT_EQ(ucSize, 0u);
    // Filled again, because the previous call has just cleared them.
    uiNum = 9;
    eType = K::TCBKEY;
    ucSize = 9;
    EXPECT_EQ(spPosed->GetScaleKeys(uiNum, eType, ucSize), nullptr);
    EXPECT_EQ(uiNum, 0u);
    EXPECT_EQ(eType, K::NULLKEY);
    EXPECT_EQ(ucSize, 0u);
}

// The interpolator offers one kind of value. Requests for the other five must be refused even
// though its pose is fully valid.
TEST_F(TransformInterpolatorTest, OnlyTheTransformKindIsDelivered) {
    NiTransformInterpolatorPtr spInterp =
        new NiTransformInterpolator(NiQuatTransform(NiPoint3(1, 2, 3), ID, 1.0f));
    EXPECT_TRUE(spInterp->IsTransformValueSupported());
    EXPECT_FALSE(spInterp->IsBoolValueSupported());
    EXPECT_FALSE(spInterp->IsFloatValueSupported());
    EXPECT_FALSE(spInterp->IsQuaternionValueSupported());
    EXPECT_FALSE(spInterp->IsPoint3ValueSupported());
    EXPECT_FALSE(spInterp->IsColorValueSupported());
    NiColorRGBA kColor;
    NiPoint3 kPoint;
    NiQuaternion kQuat;
    float fValue = 0.0f;
    bool bValue = false;
    EXPECT_FALSE(spInterp->UpdateColor(0.0f, nullptr, kColor));
    EXPECT_FALSE(spInterp->UpdatePoint3(0.0f, nullptr, kPoint));
    EXPECT_FALSE(spInterp->UpdateQuaternion(0.0f, nullptr, kQuat));
    EXPECT_FALSE(spInterp->UpdateFloat(0.0f, nullptr, fValue));
    EXPECT_FALSE(spInterp->UpdateBool(0.0f, nullptr, bValue));
    // The refused requests left no trace: the time still reads as never updated.
    EXPECT_EQ(spInterp->GetLastTime(), -FLT_MAX);
}

// ---- updates ---------------------------------------------------------------------------------

TEST_F(TransformInterpolatorTest, UpdatesEvaluateEveryKeyedChannel) {
    // At time 0.5 the rotation is 45 degrees, so its quaternion uses PI / 8; at 0.25 it is 22.5
    // degrees and uses PI / 16.
    const float fCos = std::cos(PI / 8.0f);
    const float fSin = std::sin(PI / 8.0f);
    struct Case {
        float m_fTime;
        NiQuatTransform m_kExpected;
    };
    // At 0.25 the keys are a quarter through: translation 0.25 * (2, 4, 6) = (0.5, 1, 1.5) and
    // scale 1 + 0.25 * 2 = 1.5.
    const Case akCases[] = {
        {0.0f, NiQuatTransform(NiPoint3(0, 0, 0), ID, 1.0f)},
        {0.25f,
         NiQuatTransform(NiPoint3(0.5f, 1, 1.5f),
                         NiQuaternion(std::cos(PI / 16.0f), 0, 0, std::sin(PI / 16.0f)), 1.5f)},
        {0.5f, NiQuatTransform(NiPoint3(1, 2, 3), NiQuaternion(fCos, 0, 0, fSin), 2.0f)},
        {1.0f, NiQuatTransform(NiPoint3(2, 4, 6), ROT_Z90, 3.0f)},
        // Past the last key its value holds.
        {2.0f, NiQuatTransform(NiPoint3(2, 4, 6), ROT_Z90, 3.0f)},
    };
    // One interpolator serves the whole table, so each update starts from the state that the
    // previous one left.
    NiTransformInterpolatorPtr spInterp = new NiTransformInterpolator(LinearData());
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_fTime);
        NiQuatTransform kValue;
        ASSERT_TRUE(spInterp->UpdateTransform(kCase.m_fTime, nullptr, kValue));
        ExpectNearTransform(kValue, kCase.m_kExpected);
        // The evaluated transform is also the new pose, which is what a repeated request for the
        // same time can return.
        EXPECT_EQ(kValue, spInterp->GetPoseValue());
        EXPECT_EQ(spInterp->GetLastTime(), kCase.m_fTime);
    }
}

TEST_F(TransformInterpolatorTest, AChannelWithoutKeysDeliversItsPoseComponent) {
    // Rotation keys only, beside a pose translation: the scale stays invalid.
    NiTransformDataPtr spData = new NiTransformData;
    // Only the rotation gets keys. The pose below adds a translation, so one channel is keyed, one
    // posed, and the scale is neither.
    SetRot(spData, K::LINKEY, {{0.0f, ID}, {1.0f, ROT_X90}});
    NiTransformInterpolatorPtr spInterp = new NiTransformInterpolator(spData);
    // Only the translation is valid in this pose, so the rotation keys stay in place.
    spInterp->SetPoseValue(Translation(NiPoint3(1, 2, 3)));
    EXPECT_TRUE(spInterp->GetChannelPosed(0));
    EXPECT_FALSE(spInterp->GetChannelPosed(1));
    EXPECT_FALSE(spInterp->GetChannelPosed(2));
    // The last time steps back from 1 to 0.25, so evaluation has to work in both directions.
    for (float fTime : {0.0f, 0.5f, 1.0f, 0.25f}) {
        SCOPED_TRACE(fTime);
        // The output starts with valid numbers in each component. The scale must come back
        // invalid, which proves that absent components are written too.
        NiQuatTransform kValue(NiPoint3(9, 9, 9), ID, 9.0f);
        EXPECT_TRUE(spInterp->UpdateTransform(fTime, nullptr, kValue));
        // The rotation at time t is t quarter turns, so the half angle is PI * t / 4: at 0.5 that
        // is PI / 8, or 22.5 degrees.
        const NiQuaternion kKeyed =
            NiQuaternion(std::cos(PI * fTime / 4.0f), std::sin(PI * fTime / 4.0f), 0, 0);
        ExpectNearTransform(kValue, NiQuatTransform(NiPoint3(1, 2, 3), kKeyed, INVALID));
    }
}

TEST_F(TransformInterpolatorTest, NothingToDeliverFailsButStillWritesTheInvalidPose) {
    // Three ways to have nothing: no data, data without keys, and a pose in which no component is
    // valid.
    std::vector<NiTransformInterpolatorPtr> kInterps = {
        new NiTransformInterpolator, new NiTransformInterpolator(new NiTransformData),
        new NiTransformInterpolator(NiQuatTransform())};
    for (const NiTransformInterpolatorPtr& spInterp : kInterps) {
        // Time 0 is asked twice, and -FLT_MAX equals the initial last time. Neither may be
        // mistaken for a repeated request that already has an answer.
        for (float fTime : {0.0f, 0.0f, 1.0f, -FLT_MAX}) {
            NiQuatTransform kValue(NiPoint3(1, 2, 3), ID, 2.0f);
            EXPECT_FALSE(spInterp->UpdateTransform(fTime, nullptr, kValue));
            // The output is overwritten even on failure, so a caller has to check the return value
            // and cannot count on its old transform.
            EXPECT_EQ(kValue, NiQuatTransform());
            // A failed update does not record its time.
            EXPECT_EQ(spInterp->GetLastTime(), -FLT_MAX);
        }
    }
}

TEST_F(TransformInterpolatorTest, ARepeatedTimeAnswersTheLastTransformWithoutEvaluating) {
    NiTransformDataPtr spData = LinearData();
    NiTransformInterpolatorPtr spInterp = new NiTransformInterpolator(spData);
    NiQuatTransform kFirst;
    // Evaluates and stores the transform for time 0.5, which the next request should return
    // unchanged.
    ASSERT_TRUE(spInterp->UpdateTransform(0.5f, nullptr, kFirst));

    // New keys are not looked at while the time stays.
    SetPos(spData, K::LINKEY, {{0.0f, NiPoint3(10, 10, 10)}, {1.0f, NiPoint3(20, 20, 20)}});
    NiQuatTransform kAgain;
    ASSERT_TRUE(spInterp->UpdateTransform(0.5f, nullptr, kAgain));
    // The keys were exchanged under the interpolator, yet the old answer is returned. After a
    // change of keys a new time is needed before they take effect.
    EXPECT_EQ(kAgain, kFirst);

    NiQuatTransform kLater;
    // The next float above 0.5 is enough to count as a new time, so the comparison has no
    // tolerance. Halfway between 10 and 20 the new keys give 15.
    ASSERT_TRUE(spInterp->UpdateTransform(std::nextafter(0.5f, 1.0f), nullptr, kLater));
    EXPECT_NEAR(kLater.GetTranslate().x, 15.0f, 1e-4f);
    EXPECT_EQ(spInterp->GetLastTime(), std::nextafter(0.5f, 1.0f));
}

// ---- setting the pose -----------------------------------------------------------------------

TEST_F(TransformInterpolatorTest, SetPoseValueDropsTheKeysOfEachValidComponent) {
    // A pose to set on fully keyed data, and for each channel whether its keys should survive.
    struct Case {
        const char* m_pcLabel;
        NiQuatTransform m_kPose;
        bool m_abKeysLeft[3]; // translation, rotation, scale
    };
    // Differs from the value that the translation keys end on, (2, 4, 6), so the final check can
    // tell pose and keys apart.
    const NiPoint3 kT(7, 8, 9);
    const Case akCases[] = {
        {"scale only",
         NiQuatTransform(NiPoint3(INVALID, 0, 0), NiQuaternion(0, INVALID, 0, 0), 4),
         {true, true, false}},
        {"rotation only",
         NiQuatTransform(NiPoint3(INVALID, 0, 0), ROT_X90, INVALID),
         {true, false, true}},
        {"translation only", Translation(kT), {false, true, true}},
        {"everything", NiQuatTransform(kT, ROT_X90, 4), {false, false, false}},
        {"nothing", NiQuatTransform(), {true, true, true}},
    };
    // A valid component of the new pose removes the keys of its channel; an invalid one leaves
    // them.
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        // Built anew for each case, because SetPoseValue removes keys from the data object itself.
        NiTransformDataPtr spData = LinearData();
        NiTransformInterpolatorPtr spInterp = new NiTransformInterpolator(spData);
        spInterp->SetPoseValue(kCase.m_kPose);
        // The data stays referenced, even with all three arrays empty.
        EXPECT_EQ(spInterp->GetTransformData(), spData);
        for (std::uint16_t us = 0; us < 3; us++) {
            SCOPED_TRACE(us);
            EXPECT_EQ(spInterp->GetKeyCount(us), kCase.m_abKeysLeft[us] ? 2u : 0u);
            EXPECT_EQ(spInterp->GetKeyType(us), kCase.m_abKeysLeft[us] ? K::LINKEY : K::NULLKEY);
            // LinearData gave each channel keys, so a channel is posed exactly when its keys were
            // removed.
            EXPECT_EQ(spInterp->GetChannelPosed(us), !kCase.m_abKeysLeft[us]);
        }
        // A keyed channel follows its keys, a posed one answers the pose.
        NiQuatTransform kValue;
        ASSERT_TRUE(spInterp->UpdateTransform(1.0f, nullptr, kValue));
        // Time 1 is where the linear keys end, so a keyed channel gives (2, 4, 6), a quarter turn
        // about z or scale 3.
        const NiQuatTransform kKeyEnd(NiPoint3(2, 4, 6), ROT_Z90, 3);
        ExpectNearTransform(kValue,
                            NiQuatTransform(kCase.m_abKeysLeft[0] ? kKeyEnd.GetTranslate() : kT,
                                            kCase.m_abKeysLeft[1] ? ROT_Z90 : ROT_X90,
                                            kCase.m_abKeysLeft[2] ? 3.0f : 4.0f));
    }
}

TEST_F(TransformInterpolatorTest, SetPoseValueKeepsInvalidComponentsOfThePose) {
    NiTransformInterpolatorPtr spInterp =
        new NiTransformInterpolator(NiQuatTransform(NiPoint3(1, 2, 3), ID, 2.0f));
    // Only the scale is valid, so the translation and rotation already in the pose must survive.
    NiQuatTransform kScaleOnly;
    kScaleOnly.SetScale(5.0f);
    spInterp->SetPoseValue(kScaleOnly);
    EXPECT_EQ(spInterp->GetPoseValue(), NiQuatTransform(NiPoint3(1, 2, 3), ID, 5.0f));
    // Setting a pose does not create key data where there was none.
    EXPECT_EQ(spInterp->GetTransformData(), nullptr);
    for (std::uint16_t us = 0; us < 3; us++) {
        EXPECT_TRUE(spInterp->GetChannelPosed(us)) << us;
    }
    // A channel number past the last is never posed, not even with a fully valid pose.
    EXPECT_FALSE(spInterp->GetChannelPosed(5));
}

// ---- collapsing -----------------------------------------------------------------------------

TEST_F(TransformInterpolatorTest, CollapseTurnsConstantChannelsIntoPoseComponents) {
    // Both points are captured by reference in the lambdas below, so they have to live as long as
    // the table.
    const NiPoint3 kP(1, 2, 3);
    const NiPoint3 kQ(4, 5, 6);
    // m_fnFill builds the keys, m_abKeysLeft tells which channels keep them, and m_kPose is the
    // exact pose afterwards.
    struct Case {
        const char* m_pcLabel;
        std::function<void(NiTransformData*)> m_fnFill;
        bool m_abKeysLeft[3]; // translation, rotation, scale
        NiQuatTransform m_kPose;
    };
    // The rows spell out when a channel is constant: it holds a single key that is not an Euler
    // key, or linear or step keys of equal value. Keys removed this way leave their value in the
    // pose.
    const Case akCases[] = {
        {"equal linear translations, differing rotations, no scale",
         [&](NiTransformData* pkData) {
             SetPos(pkData, K::LINKEY, {{0.0f, kP}, {1.0f, kP}});
             SetRot(pkData, K::LINKEY, {{0.0f, ID}, {1.0f, ROT_Z90}});
         },
         {false, true, false},
         Translation(kP)},
        {"one key in each channel",
         [&](NiTransformData* pkData) {
             // One key has nothing to blend with, so it collapses whatever its type, here TCB and
             // Bezier.
             SetPos(pkData, K::TCBKEY, {{0.5f, kQ}});
             SetRot(pkData, K::BEZKEY, {{0.5f, ROT_X90}});
             SetScale(pkData, K::TCBKEY, {{0.5f, 2.5f}});
         },
         {false, false, false},
         NiQuatTransform(kQ, ROT_X90, 2.5f)},
        {"equal step keys collapse",
         [&](NiTransformData* pkData) {
             SetPos(pkData, K::STEPKEY, {{0.0f, kQ}, {1.0f, kQ}, {2.0f, kQ}});
             SetRot(pkData, K::STEPKEY, {{0.0f, ROT_X90}, {1.0f, ROT_X90}});
             SetScale(pkData, K::STEPKEY, {{0.0f, 2.0f}, {1.0f, 2.0f}});
         },
         {false, false, false},
         NiQuatTransform(kQ, ROT_X90, 2.0f)},
        {"equal Bezier and TCB keys stay",
         [&](NiTransformData* pkData) {
             // Equal values do not prove a Bezier segment constant, since its tangents can bend it
             // between the keys. Such keys stay, and so do TCB keys.
             SetPos(pkData, K::BEZKEY, {{0.0f, kQ}, {1.0f, kQ}});
             SetRot(pkData, K::TCBKEY, {{0.0f, ROT_X90}, {1.0f, ROT_X90}});
             SetScale(pkData, K::BEZKEY, {{0.0f, 2.0f}, {1.0f, 2.0f}});
         },
         {true, true, true},
         NiQuatTransform()},
        {"keys differing in one component stay",
         [&](NiTransformData* pkData) {
             // The points differ in z alone, by 0.5, so a comparison that stopped after x or y
             // would wrongly collapse them.
             SetPos(pkData, K::LINKEY, {{0.0f, kQ}, {1.0f, NiPoint3(4, 5, 6.5f)}});
             SetRot(
                 pkData, K::LINKEY,
                 {{0.0f, NiQuaternion(0.6f, 0.8f, 0, 0)}, {1.0f, NiQuaternion(0.6f, 0, 0.8f, 0)}});
             // The first two keys are equal and the third is not, so the whole array has to be
             // compared.
             SetScale(pkData, K::LINKEY, {{0.0f, 2.0f}, {1.0f, 2.0f}, {2.0f, 2.5f}});
         },
         {true, true, true},
         NiQuatTransform()},
        {"a single Euler key stays",
         [&](NiTransformData* pkData) {
             // An Euler key counts as one key but carries its motion in its axes, so the rule for
             // single keys does not apply. The scale beside it still collapses to 2.
             SetEuler(pkData, {{0.0f, 1.0f}}, {}, {});
             SetScale(pkData, K::LINKEY, {{0.0f, 2.0f}, {1.0f, 2.0f}});
         },
         {false, true, false},
         NiQuatTransform(NiPoint3(INVALID, INVALID, INVALID),
                         NiQuaternion(INVALID, INVALID, INVALID, INVALID), 2.0f)},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        NiTransformDataPtr spData = new NiTransformData;
        kCase.m_fnFill(spData);
        NiTransformInterpolatorPtr spInterp = new NiTransformInterpolator(spData);
        spInterp->CollapseToPose();
        // The data is released only when none of its arrays has keys left; a single keyed channel
        // keeps it.
        const bool bAnyLeft =
            kCase.m_abKeysLeft[0] || kCase.m_abKeysLeft[1] || kCase.m_abKeysLeft[2];
        EXPECT_EQ(spInterp->GetTransformData(),
                  bAnyLeft ? static_cast<NiTransformData*>(spData) : nullptr);
        for (std::uint16_t us = 0; us < 3; us++) {
            SCOPED_TRACE(us);
            // Only the presence of keys is compared, so the table need not repeat their number.
            EXPECT_EQ(spInterp->GetKeyCount(us) > 0, kCase.m_abKeysLeft[us]);
        }
        EXPECT_EQ(spInterp->GetPoseValue(), kCase.m_kPose);
        if (!bAnyLeft) {
            // The interpolator answers the collapsed transform at every time.
            for (float fTime : {-1.0f, 0.0f, 0.75f, 5.0f}) {
                // The times include -1 and 5, outside the range of the former keys. The pose has
                // to answer there as well.
                NiQuatTransform kValue;
                EXPECT_TRUE(spInterp->UpdateTransform(fTime, nullptr, kValue));
                EXPECT_EQ(kValue, kCase.m_kPose);
            }
        }
    }
}

TEST_F(TransformInterpolatorTest, CollapseKeepsValidPoseComponentsOfKeyedAndEmptyChannels) {
    // After an update the pose holds the evaluated rotation; the channels that keep their keys
    // carry it over, an empty channel carries its pose component.
    NiTransformDataPtr spData = new NiTransformData;
    SetRot(spData, K::LINKEY, {{0.0f, ID}, {1.0f, ROT_Z90}});
    NiTransformInterpolatorPtr spInterp = new NiTransformInterpolator(spData);
    NiQuatTransform kScale;
    kScale.SetScale(3.0f);
    // The scale has no keys, so this value lives in the pose alone.
    spInterp->SetPoseValue(kScale);
    NiQuatTransform kValue;
    // At time 1 the update writes the evaluated quarter turn into the pose, beside the scale of 3.
    ASSERT_TRUE(spInterp->UpdateTransform(1.0f, nullptr, kValue));
    // The rotation keys differ and stay. The collapse must still keep the pose's rotation and
    // scale and not reset them.
    spInterp->CollapseToPose();
    EXPECT_EQ(spInterp->GetTransformData(), spData);
    EXPECT_EQ(spInterp->GetKeyCount(1), 2u);
    const NiQuatTransform& kPose = spInterp->GetPoseValue();
    EXPECT_FALSE(kPose.IsTranslateValid());
    // With data present the pose is rebuilt, and an invalid translation ends up with INVALID in
    // all three floats. Compare the case without data below, where the odd floats survive.
    EXPECT_EQ(kPose.GetTranslate(), NiPoint3(INVALID, INVALID, INVALID));
    EXPECT_EQ(kPose.GetRotate(), kValue.GetRotate());
    EXPECT_EQ(kPose.GetScale(), 3.0f);

    // Data without keys is dropped; the pose stays as it was.
    NiTransformInterpolatorPtr spEmpty = new NiTransformInterpolator(new NiTransformData);
    // There are no keys and no valid pose, so the data goes and the interpolator has nothing left
    // to deliver.
    spEmpty->CollapseToPose();
    EXPECT_EQ(spEmpty->GetTransformData(), nullptr);
    EXPECT_TRUE(spEmpty->GetPoseValue().IsFullyInvalid());
    EXPECT_FALSE(spEmpty->UpdateTransform(0.0f, nullptr, kValue));

    // Without data nothing changes, not even the untested floats of an invalid component.
    const NiQuatTransform kOdd(NiPoint3(INVALID, 2, 3), ID, 1.0f);
    NiTransformInterpolatorPtr spPosed = new NiTransformInterpolator(kOdd);
    // The y and z of the invalid translation are still 2 and 3 after this call, because a collapse
    // without data does not touch the pose.
    spPosed->CollapseToPose();
    EXPECT_EQ(spPosed->GetPoseValue(), kOdd);
}

// ---- time ranges and range copies ------------------------------------------------------------

TEST_F(TransformInterpolatorTest, TheTimeRangeSpansEveryArrayAndEveryEulerAxis) {
    // A key layout with the begin and end that should be reported for it.
    struct Case {
        const char* m_pcLabel;
        std::function<void(NiTransformData*)> m_fnFill;
        float m_fBegin;
        float m_fEnd;
    };
    // The range runs from the earliest to the latest key of the arrays taken together. In the
    // second row that is min(0.5, 0.25, 1) = 0.25 to max(2, 1, 3) = 3. Without keys it is 0 to 0.
    const Case akCases[] = {
        {"no keys", [](NiTransformData*) {}, 0.0f, 0.0f},
        {"three arrays",
         [](NiTransformData* pkData) {
             SetPos(pkData, K::LINKEY, {{0.5f, NiPoint3()}, {2.0f, NiPoint3()}});
             SetRot(pkData, K::LINKEY, {{0.25f, ID}, {1.0f, ID}});
             SetScale(pkData, K::TCBKEY, {{1.0f, 1.0f}, {1.5f, 1.0f}, {3.0f, 1.0f}});
         },
         0.25f, 3.0f},
        {"scale only",
         [](NiTransformData* pkData) {
             // A single key gives a range of no length, and a negative time is reported as it is.
             SetScale(pkData, K::LINKEY, {{-1.0f, 1}});
         },
         -1.0f, -1.0f},
        {"Euler axes, one without keys",
         [](NiTransformData* pkData) {
             // The x axis covers 0.25 to 0.5, z covers 0.1 to 4 and the positions 0.5 to 1. The
             // empty y axis must not pull the begin to 0, so the result is 0.1 to 4.
             SetEuler(pkData, {{0.25f, 0}, {0.5f, 1}}, {}, {{0.1f, 0}, {4.0f, 1}});
             SetPos(pkData, K::LINKEY, {{0.5f, NiPoint3()}, {1.0f, NiPoint3()}});
         },
         0.1f, 4.0f},
        {"an Euler key without any axis",
         [](NiTransformData* pkData) { SetEuler(pkData, {}, {}, {}); }, 0.0f, 0.0f},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        NiTransformDataPtr spData = new NiTransformData;
        kCase.m_fnFill(spData);
        NiTransformInterpolatorPtr spInterp = new NiTransformInterpolator(spData);
        // Started at values that no row expects, so a call that left them alone would fail.
        float fBegin = 7.0f;
        float fEnd = 8.0f;
        spInterp->GetKeyTimeRange(fBegin, fEnd);
        EXPECT_EQ(fBegin, kCase.m_fBegin);
        EXPECT_EQ(fEnd, kCase.m_fEnd);
    }
    // Without data the range is written as 0 to 0, the same as for data without keys.
    NiTransformInterpolatorPtr spPosed = new NiTransformInterpolator(NiQuatTransform());
    float fBegin = 7.0f;
    float fEnd = 8.0f;
    spPosed->GetKeyTimeRange(fBegin, fEnd);
    EXPECT_EQ(fBegin, 0.0f);
    EXPECT_EQ(fEnd, 0.0f);
}

TEST_F(TransformInterpolatorTest, RangeEndKeysGoIntoEveryArrayWithKeys) {
    NiTransformDataPtr spData = LinearData();
    // Leaves the scale without keys, to show that an empty array is not given any.
    spData->ReplaceScaleKeys(nullptr, 0, K::NULLKEY);
    NiTransformInterpolatorPtr spInterp = new NiTransformInterpolator(spData);
    // Both times fall between the keys at 0 and 1, so each array with keys grows from two to four.
    spInterp->AddRangeEndKeys(0.25f, 0.75f);
    EXPECT_EQ(spInterp->GetKeyCount(0), 4u);
    EXPECT_EQ(spInterp->GetKeyCount(1), 4u);
    EXPECT_EQ(spInterp->GetKeyCount(2), 0u);
    EXPECT_EQ(spInterp->GetKeyType(1), K::LINKEY);
    // The new keys are sorted in between the old ones. At 0.25 the position key must be a quarter
    // of (2, 4, 6), so the motion itself does not change.
    const float afTimes[] = {0.0f, 0.25f, 0.75f, 1.0f};
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        EXPECT_EQ(spInterp->GetKeyAt(ui, 0)->m_fTime, afTimes[ui]);
        EXPECT_EQ(spInterp->GetKeyAt(ui, 1)->m_fTime, afTimes[ui]);
    }
    // The inserted keys lie on the animation.
    EXPECT_EQ(static_cast<NiPosKey*>(spInterp->GetKeyAt(1, 0))->m_kPos, NiPoint3(0.5f, 1, 1.5f));

    NiTransformInterpolatorPtr spPosed = new NiTransformInterpolator(NiQuatTransform());
    // An interpolator without data must not acquire any from this call.
    spPosed->AddRangeEndKeys(0.25f, 0.75f);
    EXPECT_EQ(spPosed->GetTransformData(), nullptr);
}

TEST_F(TransformInterpolatorTest, ARangeCopyOwnsTheKeysOfTheRangeAndStartsItsCachesAtZero) {
    NiTransformDataPtr spData = new NiTransformData;
    // Each x equals its time, and each scale is its time plus 1, so a value tells which source
    // time it came from.
    SetPos(spData, K::LINKEY,
           {{0.0f, NiPoint3(0, 0, 0)},
            {1.0f, NiPoint3(1, 0, 0)},
            {2.0f, NiPoint3(2, 0, 0)},
            {3.0f, NiPoint3(3, 0, 0)},
            {4.0f, NiPoint3(4, 0, 0)}});
    SetScale(spData, K::LINKEY, {{0.0f, 1}, {1.0f, 2}, {2.0f, 3}, {3.0f, 4}, {4.0f, 5}});
    NiTransformInterpolatorPtr spInterp = new NiTransformInterpolator(spData);
    // Moves the key caches to the last segment, past the copy's two keys.
    NiQuatTransform kValue;
    ASSERT_TRUE(spInterp->UpdateTransform(3.5f, nullptr, kValue));

    // The range 1 to 2 takes in the keys at exactly those times, two from each array. In the copy
    // they are moved to start at 0.
    NiInterpolator* pkCopy = spInterp->CopyForTimeRange(1.0f, 2.0f);
    ASSERT_NE(pkCopy, nullptr);
    // The copy arrives with no reference taken; the smart pointer below takes the first one and
    // with it the ownership.
    EXPECT_EQ(pkCopy->GetRefCount(), 0u);
    NiInterpolatorPtr spCopy = pkCopy;
    auto* pkTransform = NiDynamicCast<NiTransformInterpolator>(spCopy);
    ASSERT_NE(pkTransform, nullptr);
    ASSERT_NE(pkTransform->GetTransformData(), nullptr);
    // The copy needs its own data, since its keys are fewer and at other times. The source still
    // has its five.
    EXPECT_NE(pkTransform->GetTransformData(), spData);
    EXPECT_EQ(pkTransform->GetKeyCount(0), 2u);
    EXPECT_EQ(pkTransform->GetKeyCount(2), 2u);
    EXPECT_EQ(spInterp->GetKeyCount(0), 5u);
    float fBegin = 0.0f;
    float fEnd = 0.0f;
    pkTransform->GetKeyTimeRange(fBegin, fEnd);
    EXPECT_EQ(fBegin, 0.0f);
    EXPECT_EQ(fEnd, 1.0f);
    // The source had been updated, but the copy must count as never updated.
    EXPECT_EQ(pkTransform->GetLastTime(), -FLT_MAX);
    // Time 0.5 in the copy is 1.5 in the source, which gives x = 1.5 and scale 2.5. A key cache
    // carried over from 3.5 would point past the copy's two keys.
    ASSERT_TRUE(pkTransform->UpdateTransform(0.5f, nullptr, kValue));
    EXPECT_EQ(kValue.GetTranslate(), NiPoint3(1.5f, 0, 0));
    EXPECT_EQ(kValue.GetScale(), 2.5f);
    EXPECT_FALSE(kValue.IsRotateValid());

    // Without data the copy is a plain clone.
    const NiQuatTransform kPose(NiPoint3(1, 2, 3), ID, 2.0f);
    NiTransformInterpolatorPtr spPosed = new NiTransformInterpolator(kPose);
    NiInterpolatorPtr spPosedCopy = spPosed->CopyForTimeRange(0.0f, 1.0f);
    ASSERT_NE(spPosedCopy, nullptr);
    // Another object with equal contents, so changing the pose of one leaves the other alone.
    EXPECT_NE(spPosedCopy, spPosed);
    EXPECT_TRUE(spPosedCopy->IsEqual(spPosed));
}

// ---- clones, equality and debug strings ----------------------------------------------------

TEST_F(TransformInterpolatorTest, ClonesAreEqualAndShareTheData) {
    // Each sample goes through the same steps, so nothing below may assume which channels have
    // keys.
    for (const KeyDataSample& kSample : TransformInterpolatorSamples()) {
        SCOPED_TRACE(kSample.m_kLabel);
        NiRefPtr<NiObject> spObject = kSample.m_fnMake();
        auto* pkInterp = NiDynamicCast<NiTransformInterpolator>(spObject);
        ASSERT_NE(pkInterp, nullptr);
        NiQuatTransform kValue;
        // Updating first gives the source a changed pose and a recorded time, which makes the
        // check of the clone's time meaningful. Whether it succeeds depends on the sample, so the
        // result is not checked here.
        pkInterp->UpdateTransform(0.3f, nullptr, kValue);
        NiRefPtr<NiObject> spCloneObject = pkInterp->Clone();
        auto* pkClone = NiDynamicCast<NiTransformInterpolator>(spCloneObject);
        ASSERT_NE(pkClone, nullptr);
        EXPECT_NE(pkClone, pkInterp);
        EXPECT_TRUE(pkClone->IsEqual(pkInterp));
        EXPECT_TRUE(pkInterp->IsEqual(pkClone));
        // The clone refers to the same data object, so a change to its keys through one is seen by
        // the other.
        EXPECT_EQ(pkClone->GetTransformData(), pkInterp->GetTransformData());
        EXPECT_EQ(pkClone->GetPoseValue(), pkInterp->GetPoseValue());
        // The pose is copied but the last time is not, so the clone evaluates its keys on the
        // first update.
        EXPECT_EQ(pkClone->GetLastTime(), -FLT_MAX);
        // The clone evaluates to what the source delivers.
        NiQuatTransform kCloneValue;
        // The update should succeed exactly when the source ended up with at least one valid
        // component.
        EXPECT_EQ(pkClone->UpdateTransform(0.3f, nullptr, kCloneValue),
                  !pkInterp->GetPoseValue().IsFullyInvalid());
        EXPECT_EQ(kCloneValue, kValue);
    }
}

TEST_F(TransformInterpolatorTest, EqualityComparesThePoseAndTheDataContents) {
    const NiQuatTransform kPose(NiPoint3(1, 2, 3), ID, 2.0f);
    // Setting the translation also drops the position keys, so what is compared is a pose
    // translation beside rotation and scale keys.
    NiTransformInterpolatorPtr spA = new NiTransformInterpolator(LinearData());
    spA->SetPoseValue(Translation(NiPoint3(1, 2, 3)));
    struct Case {
        const char* m_pcLabel;
        NiRefPtr<NiObject> m_spOther;
        bool m_bEqual;
    };
    // LinearData builds separate data here, so equality has to look at the keys and not at the
    // data pointer.
    NiTransformInterpolatorPtr spSameContents = new NiTransformInterpolator(LinearData());
    spSameContents->SetPoseValue(Translation(NiPoint3(1, 2, 3)));
    NiTransformInterpolatorPtr spOtherPose = new NiTransformInterpolator(LinearData());
    // Differs from spA in the z of the pose alone; the remaining keys are the same.
    spOtherPose->SetPoseValue(Translation(NiPoint3(1, 2, 4)));
    NiTransformDataPtr spOtherKeys = LinearData();
    // Only the last scale key differs, 3.5 in place of 3.
    SetScale(spOtherKeys, K::LINKEY, {{0.0f, 1.0f}, {1.0f, 3.5f}});
    NiTransformInterpolatorPtr spOtherData = new NiTransformInterpolator(spOtherKeys);
    spOtherData->SetPoseValue(Translation(NiPoint3(1, 2, 3)));
    // Has the same pose as spA but no data, so an interpolator with data must not equal one
    // without.
    NiTransformInterpolatorPtr spNoData = new NiTransformInterpolator(spA->GetPoseValue());
    const Case akCases[] = {
        {"the same contents in other objects", spSameContents, true},
        {"another pose", spOtherPose, false},
        {"other keys", spOtherData, false},
        {"one without data", spNoData, false},
        {"another class", new NiFloatData, false},
        {"null", nullptr, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        EXPECT_EQ(spA->IsEqual(kCase.m_spOther), kCase.m_bEqual);
    }
    // With no data on either side the pose decides.
    NiTransformInterpolatorPtr spB = new NiTransformInterpolator(kPose);
    NiTransformInterpolatorPtr spC = new NiTransformInterpolator(kPose);
    EXPECT_TRUE(spB->IsEqual(spC));
    // spNoData has a valid translation only, while kPose also has a rotation and a scale.
    EXPECT_FALSE(spB->IsEqual(spNoData));
}

TEST_F(TransformInterpolatorTest, DebugStringsListThePoseAndThenTheData) {
    NiTransformInterpolatorPtr spInterp = new NiTransformInterpolator(LinearData());
    // Only the translation is set, so the rotation and scale lines show the invalid value. It also
    // removes the position keys, which is why the data reports 0 of them.
    spInterp->SetPoseValue(Translation(NiPoint3(1, 2.5f, -3)));
    const std::vector<std::string> kLines = DebugLines(spInterp);
    // -3.40282e+38 is -FLT_MAX with six significant digits. The last entry is already the first
    // line of the data.
    const std::vector<std::string> kExpected = {
        "--- NiInterpolator ---",
        "--- NiKeyBasedInterpolator ---",
        "--- NiTransformInterpolator ---",
        "--- NiQuatTransform ---",
        "m_kTranslate = (1,2.5,-3)",
        "m_kRotate: (w=-3.40282e+38,x=-3.40282e+38,y=-3.40282e+38,z=-3.40282e+38)",
        "m_fScale = -3.40282e+38",
        "--- NiObject ---",
    };
    ASSERT_EQ(kLines.front(), "--- NiObject ---");
    auto itFrom = std::find(kLines.begin(), kLines.end(), "--- NiInterpolator ---");
    // Guards the iterator arithmetic below. Had the header not been found, the distance would be 0
    // and the test would stop here.
    ASSERT_GE(kLines.end() - itFrom, static_cast<long>(kExpected.size()));
    EXPECT_EQ(std::vector<std::string>(itFrom, itFrom + static_cast<long>(kExpected.size())),
              kExpected);
    // The data's own lines follow, NiObject's first.
    const std::vector<std::string> kDataTail = {
        "m_uiRefCount = 1",   "--- NiTransformData ---", "m_uiNumRotKeys = 2",
        "m_uiNumPosKeys = 0", "m_uiNumScaleKeys = 2",
    };
    // 8 expected lines plus 5 at the end plus one in between make 14. That one line is counted,
    // but its text is not checked.
    ASSERT_EQ(kLines.end() - itFrom, static_cast<long>(kExpected.size() + kDataTail.size() + 1));
    EXPECT_EQ(
        std::vector<std::string>(kLines.end() - static_cast<long>(kDataTail.size()), kLines.end()),
        kDataTail);

    NiTransformInterpolatorPtr spPosed = new NiTransformInterpolator(NiQuatTransform());
    const std::vector<std::string> kPosedLines = DebugLines(spPosed);
    ASSERT_FALSE(kPosedLines.empty());
    // Without data the list ends with the last line of the pose.
    EXPECT_EQ(kPosedLines.back(), "m_fScale = -3.40282e+38");
}

// ---- the stream form ------------------------------------------------------------------------

TEST_F(TransformInterpolatorTest, EverySampleRoundTripsEqualAndToTheSameBytes) {
    // Saves each sample, loads it, and then compares both the object and the bytes of a second
    // save.
    for (const KeyDataSample& kSample : TransformInterpolatorSamples()) {
        SCOPED_TRACE(kSample.m_kLabel);
        NiRefPtr<NiObject> spObject = kSample.m_fnMake();
        auto* pkInterp = NiDynamicCast<NiTransformInterpolator>(spObject);
        ASSERT_NE(pkInterp, nullptr);
        const std::vector<std::uint8_t> kBytes = SaveToBytes(pkInterp);
        ASSERT_FALSE(kBytes.empty());
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
        auto* pkLoaded = NiDynamicCast<NiTransformInterpolator>(kStream.GetObjectAt(0));
        ASSERT_NE(pkLoaded, nullptr);
        EXPECT_TRUE(pkLoaded->IsEqual(pkInterp));
        // Checked apart from IsEqual, to state plainly that the data link is neither lost nor
        // invented by the round trip.
        EXPECT_EQ(pkLoaded->GetTransformData() != nullptr, pkInterp->GetTransformData() != nullptr);
        // Saving again to identical bytes shows that loading has not altered anything that gets
        // written.
        EXPECT_EQ(SaveToBytes(pkLoaded), kBytes);
    }
}

TEST_F(TransformInterpolatorTest, TheFileHoldsTheEightPoseFloatsAndTheDataLink) {
    // The rotation is invalid through its x, while its other floats are 4, 6 and 7. They must be
    // written and read back as they are.
    const NiQuatTransform kPose(NiPoint3(1, 2, 3), NiQuaternion(4, INVALID, 6, 7), 8);
    NiTransformInterpolatorPtr spPosed = new NiTransformInterpolator(kPose);
    const std::vector<std::uint8_t> kBytes = SaveToBytes(spPosed);
    ByteBuilder kTail;
    // The order in the file is the translation x, y, z, the rotation w, x, y, z and last the
    // scale.
    kTail.Float(1).Float(2).Float(3).Float(4).Float(INVALID).Float(6).Float(7).Float(8);
    // The link is null because there is no data; the two integers after it end the file.
    kTail.U32(NULL_LINK).U32(1).U32(0);
    // Makes sure that the subtraction below cannot go past the beginning of the bytes. Only the
    // end is compared, so the test does not pin the header.
    ASSERT_GE(kBytes.size(), kTail.Size());
    EXPECT_EQ(
        std::vector<std::uint8_t>(kBytes.end() - static_cast<long>(kTail.Size()), kBytes.end()),
        std::vector<std::uint8_t>(kTail.Data(), kTail.Data() + kTail.Size()));
    NiRefPtr<NiObject> spLoaded = RoundTrip(spPosed);
    auto* pkLoaded = NiDynamicCast<NiTransformInterpolator>(spLoaded);
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_EQ(pkLoaded->GetPoseValue(), kPose);
    EXPECT_EQ(pkLoaded->GetTransformData(), nullptr);
}

// OldFile
//   An interpolator (object 0) of uiVersion with the pose floats (1, 2, 3), (4, 5, 6, 7), 8,
//   the validity bytes given, and a link to object 1: transform data whose position array
//   holds two linear keys (0, (0, 0, 0)) and (1, (2, 4, 6)).
SceneFile OldFile(std::uint32_t uiVersion, const std::vector<std::uint8_t>& kValid,
                  std::uint32_t uiLink = 1, const char* pcDataClass = "NiTransformData") {
    SceneFile kFile(uiVersion, {"NiTransformInterpolator", pcDataClass});
    ByteBuilder& kBytes = kFile.BeginObject(0).Bytes();
    // Writes 1 to 8 in a row, so each float of the pose can be told by its value.
    for (int i = 1; i <= 8; i++) {
        kBytes.Float(static_cast<float>(i));
    }
    // One byte each for translation, rotation and scale; versions without these bytes pass an
    // empty list.
    for (std::uint8_t ucValid : kValid) {
        kBytes.U8(ucValid);
    }
    // Normally 1, the data that follows. The link test passes other numbers here to lead it
    // elsewhere.
    kBytes.U32(uiLink);
    // kBytes stays in use for the second object: both objects are written one after the other
    // through the same builder.
    kFile.BeginObject(1);
    if (std::string(pcDataClass) == "NiTransformData") {
        // The rotation array comes first, then position, then scale. An empty one is written as a
        // count of 0 without a key type.
        kBytes.U32(0);                // rotation keys
        kBytes.U32(2).U32(K::LINKEY); // position keys
        // A key is its time followed by the point: time 0 at (0, 0, 0), then time 1 at (2, 4, 6).
        kBytes.Float(0).Float(0).Float(0).Float(0);
        kBytes.Float(1).Float(2).Float(4).Float(6);
        kBytes.U32(0); // scale keys
    } else {
        kBytes.U32(0); // an empty float data
    }
    return kFile;
}

TEST_F(TransformInterpolatorTest, OldFilesCarryValidityBytesAfterThePose) {
    // The validity bytes that go into a file of the given version, and the pose that should be
    // loaded from it.
    struct Case {
        std::uint32_t m_uiVersion;
        std::vector<std::uint8_t> m_kValid;
        NiQuatTransform m_kPose;
    };
    const NiPoint3 kT(1, 2, 3);
    const NiQuaternion kQ(4, 5, 6, 7);
    const Case akCases[] = {
        // Four rotation floats are read, yet the rotation is invalid.
        {NiStreamVersion(10, 1, 0, 109),
         {1, 0, 1},
         NiQuatTransform(kT, NiQuaternion(4, INVALID, 6, 7), 8)},
        {NiStreamVersion(10, 1, 0, 104),
         {0, 1, 0},
         NiQuatTransform(NiPoint3(INVALID, 2, 3), kQ, INVALID)},
        {NiStreamVersion(10, 1, 0, 110), {}, NiQuatTransform(kT, kQ, 8)},
        {NiStreamVersion(10, 1, 0, 113), {}, NiQuatTransform(kT, kQ, 8)},
        {NiStreamVersion(10, 1, 0, 114), {}, NiQuatTransform(kT, kQ, 8)},
        {NiStreamVersion(20, 0, 0, 4), {}, NiQuatTransform(kT, kQ, 8)},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_uiVersion);
        SceneFile kFile = OldFile(kCase.m_uiVersion, kCase.m_kValid);
        NiObjectStream kStream;
        ASSERT_TRUE(kFile.Load(kStream)) << kStream.GetErrorText();
        auto* pkInterp = NiDynamicCast<NiTransformInterpolator>(kStream.GetObjectAt(0));
        ASSERT_NE(pkInterp, nullptr);
        // Compared with the full set of floats, including those of components marked invalid.
        EXPECT_EQ(pkInterp->GetPoseValue(), kCase.m_kPose);
        ASSERT_NE(pkInterp->GetTransformData(), nullptr);
        EXPECT_EQ(pkInterp->GetKeyCount(0), 2u);
        // The keyed translation replaces the pose's; the other components stay as read.
        NiQuatTransform kValue;
        ASSERT_TRUE(pkInterp->UpdateTransform(0.5f, nullptr, kValue));
        NiQuatTransform kExpected = kCase.m_kPose;
        kExpected.SetTranslate(NiPoint3(1, 2, 3));
        EXPECT_EQ(kValue, kExpected);
    }
}

TEST_F(TransformInterpolatorTest, ADataLinkToAnythingElseFailsTheLoad) {
    struct Case {
        const char* m_pcLabel;
        std::uint32_t m_uiLink;
        const char* m_pcDataClass;
        bool m_bLoads;
    };
    // The file holds objects 0 and 1. Link 2 is thus past the end, and link 0 leads back to the
    // interpolator. The null link is allowed and just means no data.
    const Case akCases[] = {
        {"the null link", NULL_LINK, "NiTransformData", true},
        {"another data class", 1, "NiFloatData", false},
        {"past the object table", 2, "NiTransformData", false},
        {"itself", 0, "NiTransformData", false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        // Taken before the inner block, whose end destroys the stream along with whatever it
        // loaded. An equal count afterwards proves that a refused load leaves no object behind.
        const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
        {
            SceneFile kFile =
                OldFile(NiStreamVersion(20, 0, 0, 4), {}, kCase.m_uiLink, kCase.m_pcDataClass);
            NiObjectStream kStream;
            EXPECT_EQ(kFile.Load(kStream), kCase.m_bLoads);
            if (kCase.m_bLoads) {
                auto* pkInterp = NiDynamicCast<NiTransformInterpolator>(kStream.GetObjectAt(0));
                ASSERT_NE(pkInterp, nullptr);
                // Object 1 is still in the file, but nothing links to it, so the interpolator
                // stays without data.
                EXPECT_EQ(pkInterp->GetTransformData(), nullptr);
            }
        }
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);
    }
}

TEST_F(TransformInterpolatorTest, ACutFileFailsCleanly) {
    for (const KeyDataSample& kSample : TransformInterpolatorSamples()) {
        SCOPED_TRACE(kSample.m_kLabel);
        // Each sample is saved in the current form, and the helper then tries the shortened
        // versions of those bytes.
        ExpectEveryCutFails(SaveToBytes(kSample.m_fnMake()));
    }
    // The older form has validity bytes between the pose and the link, which a newly saved file
    // lacks, so it is cut separately.
    SceneFile kOld = OldFile(NiStreamVersion(10, 1, 0, 109), {1, 0, 1});
    // The builder belongs to kOld, which must stay alive until its bytes have been copied.
    const ByteBuilder& kBuilt = kOld.Finish();
    ExpectEveryCutFails(std::vector<std::uint8_t>(kBuilt.Data(), kBuilt.Data() + kBuilt.Size()));
}

} // namespace
