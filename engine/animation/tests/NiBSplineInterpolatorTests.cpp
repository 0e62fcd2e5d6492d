/*
 * Runs common checks over eight interpolators that sample a curve in shared B-spline data, or
 * answer from a stored pose where the curve cannot be evaluated. A table of makers, pose setters
 * and samplers hides the differences in type: a test takes a row, builds the object, sets its pose
 * and time range, then samples at a time that is mapped to a parameter from 0 to 1. Clones share
 * the data but get a copy of the basis. A second table pairs each class's bytes in a scene file
 * with the same state built in code, so that loading, saving and sampling check one another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/NiBSplineColorInterpolator.h"
#include "engine/animation/NiBSplineCompColorInterpolator.h"
#include "engine/animation/NiBSplineCompFloatInterpolator.h"
#include "engine/animation/NiBSplineCompPoint3Interpolator.h"
#include "engine/animation/NiBSplineCompTransformInterpolator.h"
#include "engine/animation/NiBSplineFloatInterpolator.h"
#include "engine/animation/NiBSplinePoint3Interpolator.h"
#include "engine/animation/NiBSplineTransformInterpolator.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/startup/tests/SceneFileWriter.h"

namespace {

using BSplineInterpolatorTest = AnimationTest;

// The debug text prints this value as 65535, so it lies inside the 32-bit handle range. 0xFFFFFFFF
// is a different handle that is simply too large, and has a test row of its own.
constexpr std::uint32_t NO_HANDLE = NiBSplineInterpolator::INVALID_HANDLE;

// The poses the class table sets: every class delivers a value that no control point of the
// sample data gives.
const NiQuatTransform POSE_TRANSFORM(NiPoint3(1.0f, 2.0f, 3.0f),
                                     NiQuaternion(1.0f, 0.0f, 0.0f, 0.0f), 2.0f);
constexpr float POSE_FLOAT = 7.0f;
const NiPoint3 POSE_POINT(1.0f, 2.0f, 3.0f);
const NiColorRGBA POSE_COLOR(0.1f, 0.2f, 0.3f, 0.4f);

// Flatten
//   A delivered value as its floats (a transform as translation, rotation w x y z, scale).
std::vector<float> Flatten(const NiQuatTransform& kValue) {
    // Other tables index into this order: 0 to 2 are the translation, 3 to 6 the rotation and 7
    // the scale. A change here has to be carried into kTranslationOnly and the expected transform
    // values.
    return {kValue.GetTranslate().x, kValue.GetTranslate().y, kValue.GetTranslate().z,
            kValue.GetRotate().w,    kValue.GetRotate().x,    kValue.GetRotate().y,
            kValue.GetRotate().z,    kValue.GetScale()};
}
std::vector<float> Flatten(const NiPoint3& kValue) {
    return {kValue.x, kValue.y, kValue.z};
}
std::vector<float> Flatten(const NiColorRGBA& kValue) {
    return {kValue.r, kValue.g, kValue.b, kValue.a};
}

// One class of the family: how to make it with one handle (for a transform on the translation
// channel only), set its pose and decoding, and sample it.
struct ClassCase {
    // Must equal the name in the object's type record, which a test compares. StreamCases also
    // looks rows up by it.
    const char* m_pcName;
    // Decides the value size in the allocated-size check: 2 bytes for a compact value, 4 for a
    // float.
    bool m_bCompressed;
    // Values per point, one entry per channel in channel order. The length doubles as the channel
    // count, and a length of 3 is how the tests tell a transform from the single-channel classes.
    std::vector<std::uint32_t> m_kDimensions;
    // Returns a newly allocated object that nothing holds yet, so a caller should put it straight
    // into a smart pointer. Data and basis may be null.
    std::function<NiBSplineInterpolator*(NiBSplineData*, std::uint32_t, NiBSplineBasisData*)>
        m_fnMake;
    // Sets the table's pose and, for compressed classes, the offset 4 and the half range 1.
    std::function<void(NiBSplineInterpolator*)> m_fnSetPose;
    // Returns the update's own result and replaces the vector's content with the delivered floats,
    // so its size tells the number of floats in the value.
    std::function<bool(NiBSplineInterpolator*, float, std::vector<float>&)> m_fnUpdate;
    // The pose as floats in Flatten's order. It has to agree with what m_fnSetPose sets, since the
    // tests expect these numbers wherever the curve is not used.
    std::vector<float> m_kPose;
    // Which of the value's floats come from the handle's channel.
    std::vector<bool> m_kFromChannel;
};

// The cast is unchecked, so the object has to be a T or derive from it; a table row must pair its
// lambdas with the class it makes. The compressed rows depend on their class deriving from the
// plain one to reach its pose setter.
template <class T>
T* As(NiBSplineInterpolator* pkInterp) {
    return static_cast<T*>(pkInterp);
}

// The value is flattened even when the update returns false, so a caller can look at what a failed
// update left behind.
template <class T>
bool UpdateTransformInto(NiBSplineInterpolator* pkInterp, float fTime, std::vector<float>& kOut) {
    NiQuatTransform kValue;
    const bool bResult = As<T>(pkInterp)->UpdateTransform(fTime, nullptr, kValue);
    kOut = Flatten(kValue);
    return bResult;
}

// Rows come in pairs, plain then compressed, for transform, float, point and color. The float,
// point and color samplers call the update through the plain class for both rows of a pair, so
// that call has to reach the compressed class's own decoding. Row 0 also serves as the fallback of
// the lookup in StreamCases.
std::vector<ClassCase> ClassCases() {
    // The makers give a handle to the translation alone, so five of the eight floats come from the
    // pose even while the curve evaluates.
    const std::vector<bool> kTranslationOnly = {true,  true,  true,  false,
                                                false, false, false, false};
    auto fnTransformPose = [](NiBSplineInterpolator* pkInterp) {
        As<NiBSplineTransformInterpolator>(pkInterp)->SetPoseValue(POSE_TRANSFORM);
    };
    auto fnFloatUpdate = [](NiBSplineInterpolator* pkInterp, float fTime,
                            std::vector<float>& kOut) {
        // Starts at -1, which is neither the pose value 7 nor the curve value 5, so an output that
        // was not written stands out.
        float fValue = -1.0f;
        const bool bResult =
            As<NiBSplineFloatInterpolator>(pkInterp)->UpdateFloat(fTime, nullptr, fValue);
        kOut = {fValue};
        return bResult;
    };
    auto fnPointUpdate = [](NiBSplineInterpolator* pkInterp, float fTime,
                            std::vector<float>& kOut) {
        NiPoint3 kValue;
        const bool bResult =
            As<NiBSplinePoint3Interpolator>(pkInterp)->UpdatePoint3(fTime, nullptr, kValue);
        kOut = Flatten(kValue);
        return bResult;
    };
    auto fnColorUpdate = [](NiBSplineInterpolator* pkInterp, float fTime,
                            std::vector<float>& kOut) {
        NiColorRGBA kValue;
        const bool bResult =
            As<NiBSplineColorInterpolator>(pkInterp)->UpdateColor(fTime, nullptr, kValue);
        kOut = Flatten(kValue);
        return bResult;
    };
    return {
        {"NiBSplineTransformInterpolator",
         false,
         {3, 4, 1},
         [](NiBSplineData* pkData, std::uint32_t uiHandle, NiBSplineBasisData* pkBasis) {
             // The three handles are passed in channel order: translation, rotation, scale.
             return new NiBSplineTransformInterpolator(pkData, uiHandle, NO_HANDLE, NO_HANDLE,
                                                       pkBasis);
         },
         fnTransformPose,
         UpdateTransformInto<NiBSplineTransformInterpolator>,
         Flatten(POSE_TRANSFORM),
         kTranslationOnly},
        {"NiBSplineCompTransformInterpolator",
         true,
         {3, 4, 1},
         [](NiBSplineData* pkData, std::uint32_t uiHandle, NiBSplineBasisData* pkBasis) {
             return new NiBSplineCompTransformInterpolator(pkData, uiHandle, NO_HANDLE, NO_HANDLE,
                                                           pkBasis);
         },
         [fnTransformPose](NiBSplineInterpolator* pkInterp) {
             // The pose goes in through the plain setter, then the decoding for the one channel
             // that has a handle. A compact 32767 becomes 4 + 1 * 32767 / 32767 = 5, the same
             // number the plain classes find in the float array.
             fnTransformPose(pkInterp);
             As<NiBSplineCompTransformInterpolator>(pkInterp)->SetOffsetAndHalfRange(
                 4.0f, 1.0f, NiBSplineTransformInterpolator::POSITION);
         },
         UpdateTransformInto<NiBSplineCompTransformInterpolator>,
         Flatten(POSE_TRANSFORM),
         kTranslationOnly},
        {"NiBSplineFloatInterpolator",
         false,
         {1},
         [](NiBSplineData* pkData, std::uint32_t uiHandle, NiBSplineBasisData* pkBasis) {
             return new NiBSplineFloatInterpolator(pkData, uiHandle, pkBasis);
         },
         [](NiBSplineInterpolator* pkInterp) {
             As<NiBSplineFloatInterpolator>(pkInterp)->SetPoseValue(POSE_FLOAT);
         },
         fnFloatUpdate,
         {POSE_FLOAT},
         {true}},
        {"NiBSplineCompFloatInterpolator",
         true,
         {1},
         [](NiBSplineData* pkData, std::uint32_t uiHandle, NiBSplineBasisData* pkBasis) {
             return new NiBSplineCompFloatInterpolator(pkData, uiHandle, pkBasis);
         },
         [](NiBSplineInterpolator* pkInterp) {
             As<NiBSplineFloatInterpolator>(pkInterp)->SetPoseValue(POSE_FLOAT);
             As<NiBSplineCompFloatInterpolator>(pkInterp)->SetOffsetAndHalfRange(4.0f, 1.0f);
         },
         fnFloatUpdate,
         {POSE_FLOAT},
         {true}},
        {"NiBSplinePoint3Interpolator",
         false,
         {3},
         [](NiBSplineData* pkData, std::uint32_t uiHandle, NiBSplineBasisData* pkBasis) {
             return new NiBSplinePoint3Interpolator(pkData, uiHandle, pkBasis);
         },
         [](NiBSplineInterpolator* pkInterp) {
             As<NiBSplinePoint3Interpolator>(pkInterp)->SetPoseValue(POSE_POINT);
         },
         fnPointUpdate,
         Flatten(POSE_POINT),
         {true, true, true}},
        {"NiBSplineCompPoint3Interpolator",
         true,
         {3},
         [](NiBSplineData* pkData, std::uint32_t uiHandle, NiBSplineBasisData* pkBasis) {
             return new NiBSplineCompPoint3Interpolator(pkData, uiHandle, pkBasis);
         },
         [](NiBSplineInterpolator* pkInterp) {
             As<NiBSplinePoint3Interpolator>(pkInterp)->SetPoseValue(POSE_POINT);
             As<NiBSplineCompPoint3Interpolator>(pkInterp)->SetOffsetAndHalfRange(4.0f, 1.0f);
         },
         fnPointUpdate,
         Flatten(POSE_POINT),
         {true, true, true}},
        {"NiBSplineColorInterpolator",
         false,
         {4},
         [](NiBSplineData* pkData, std::uint32_t uiHandle, NiBSplineBasisData* pkBasis) {
             return new NiBSplineColorInterpolator(pkData, uiHandle, pkBasis);
         },
         [](NiBSplineInterpolator* pkInterp) {
             As<NiBSplineColorInterpolator>(pkInterp)->SetPoseValue(POSE_COLOR);
         },
         fnColorUpdate,
         Flatten(POSE_COLOR),
         {true, true, true, true}},
        {"NiBSplineCompColorInterpolator",
         true,
         {4},
         [](NiBSplineData* pkData, std::uint32_t uiHandle, NiBSplineBasisData* pkBasis) {
             return new NiBSplineCompColorInterpolator(pkData, uiHandle, pkBasis);
         },
         [](NiBSplineInterpolator* pkInterp) {
             As<NiBSplineColorInterpolator>(pkInterp)->SetPoseValue(POSE_COLOR);
             As<NiBSplineCompColorInterpolator>(pkInterp)->SetOffsetAndHalfRange(4.0f, 1.0f);
         },
         fnColorUpdate,
         Flatten(POSE_COLOR),
         {true, true, true, true}},
    };
}

// ConstantData
//   uiCount float values of 5 and uiCount compact values of 32767 (5 with the table's offset 4
//   and half range 1): every channel that evaluates delivers 5.
NiBSplineDataPtr ConstantData(std::uint32_t uiCount) {
    // Basis weights sum to 1, so a curve whose points are all 5 is 5 at each parameter. The tests
    // can therefore expect 5 for a channel of whatever dimension and handle, as long as it fits in
    // uiCount values, without working out weights.
    NiBSplineDataPtr spData = new NiBSplineData;
    const std::vector<float> kFloats(uiCount, 5.0f);
    const std::vector<std::int16_t> kPacked(uiCount, 32767);
    spData->SetControlPoints(kFloats.data(), uiCount);
    spData->SetCompactControlPoints(kPacked.data(), uiCount);
    return spData;
}

// ---- the examples ---------------------------------------------------------------------------

TEST_F(BSplineInterpolatorTest, PlainAndCompressedFloatCurvesGiveTheirEndPointsAndClamp) {
    NiBSplineDataPtr spData = new NiBSplineData;
    const float afPoints[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // Decoded with the offset 1 and half range 2 set below, these points are 1, 1, 1 and 3: the
    // plain curve doubled and raised by 1.
    const std::int16_t asPacked[4] = {0, 0, 0, 32767};
    spData->SetControlPoints(afPoints, 4);
    spData->SetCompactControlPoints(asPacked, 4);
    NiBSplineBasisDataPtr spBasis = new NiBSplineBasisData(4);

    NiBSplineFloatInterpolatorPtr spPlain = new NiBSplineFloatInterpolator(spData, 0, spBasis);
    spPlain->SetTimeRange(2.0f, 4.0f);
    NiBSplineCompFloatInterpolatorPtr spComp =
        new NiBSplineCompFloatInterpolator(spData, 0, spBasis);
    spComp->SetTimeRange(2.0f, 4.0f);
    spComp->SetOffsetAndHalfRange(1.0f, 2.0f);

    struct Case {
        float m_fTime;
        float m_fPlain;
        float m_fComp;
    };
    // A time becomes the parameter (t - 2) / (4 - 2), so t = 3 gives 0.5. There the plain curve is
    // 0.125 * 1 and the compressed one 1 + 2 * 0.125 = 1.25. At t = 4 the last point alone counts,
    // giving 1 and 1 + 2 = 3.
    const Case akCases[] = {
        {4.0f, 1.0f, 3.0f},
        {2.0f, 0.0f, 1.0f},
        // The middle of one segment weighs the last point 1/8.
        {3.0f, 0.125f, 1.25f},
        // Outside the range the parameter is clamped to the ends.
        {5.0f, 1.0f, 3.0f},
        {-100.0f, 0.0f, 1.0f},
    };
    for (const Case& kCase : akCases) {
        float fValue = -1.0f;
        EXPECT_TRUE(spPlain->UpdateFloat(kCase.m_fTime, nullptr, fValue));
        EXPECT_FLOAT_EQ(fValue, kCase.m_fPlain) << "t = " << kCase.m_fTime;
        EXPECT_TRUE(spComp->UpdateFloat(kCase.m_fTime, nullptr, fValue));
        EXPECT_NEAR(fValue, kCase.m_fComp, 1e-5f) << "t = " << kCase.m_fTime;
    }

    // A start equal to the end gives the parameter 0: the first control point.
    spPlain->SetTimeRange(2.0f, 2.0f);
    // The mapping (t - start) / (end - start) would divide by zero here, so an empty range needs
    // its own answer. Time 10 lies past the end and in an ordinary range would clamp to the last
    // point, 1; the 0 shows that the first point is taken instead.
    float fValue = -1.0f;
    EXPECT_TRUE(spPlain->UpdateFloat(10.0f, nullptr, fValue));
    EXPECT_EQ(fValue, 0.0f);
    EXPECT_TRUE(spPlain->UpdateFloat(2.0f, nullptr, fValue));
    EXPECT_EQ(fValue, 0.0f);
}

TEST_F(BSplineInterpolatorTest, AnUnchangedTimeAnswersTheRememberedValue) {
    NiBSplineDataPtr spData = new NiBSplineData;
    const float afPoints[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    spData->SetControlPoints(afPoints, 4);
    NiBSplineBasisDataPtr spBasis = new NiBSplineBasisData(4);
    NiBSplineFloatInterpolatorPtr spInterp = new NiBSplineFloatInterpolator(spData, 0, spBasis);
    spInterp->SetTimeRange(2.0f, 4.0f);
    // An interpolator that has not delivered a value yet reports -FLT_MAX as its last time.
    EXPECT_EQ(spInterp->GetLastTime(), -FLT_MAX);

    float fValue = -1.0f;
    ASSERT_TRUE(spInterp->UpdateFloat(3.0f, nullptr, fValue));
    EXPECT_FLOAT_EQ(fValue, 0.125f);
    EXPECT_EQ(spInterp->GetLastTime(), 3.0f);
    // The shared control points change; the same time still answers the remembered value.
    const float afOnes[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    spData->SetControlPoints(afOnes, 4);
    ASSERT_TRUE(spInterp->UpdateFloat(3.0f, nullptr, fValue));
    EXPECT_FLOAT_EQ(fValue, 0.125f);
    // A different time reads the changed points, and four ones give 1 at whatever parameter. Code
    // that replaces shared control points therefore cannot count on seeing them in an interpolator
    // that is asked again for its last time.
    ASSERT_TRUE(spInterp->UpdateFloat(3.5f, nullptr, fValue));
    EXPECT_FLOAT_EQ(fValue, 1.0f);
    EXPECT_EQ(spInterp->GetLastTime(), 3.5f);
}

TEST_F(BSplineInterpolatorTest, ARotationHandleAloneGivesAUnitQuaternionAndThePoseRest) {
    // Four unit rotation points (w, x, y, z): two at w, two at z. Between them the curve is
    // shorter than 1 (0.71 in the middle) and comes out of the update normalised.
    const float afRotation[16] = {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1};
    // The compact array repeats the float one with 32767 in place of 1. Decoded with offset 0 and
    // half range 1 it gives the same four points, so both classes can share one list of expected
    // rotations.
    std::int16_t asRotation[16];
    for (int i = 0; i < 16; i++) {
        asRotation[i] = afRotation[i] != 0.0f ? std::int16_t{32767} : std::int16_t{0};
    }
    NiBSplineDataPtr spData = new NiBSplineData;
    spData->SetControlPoints(afRotation, 16);
    spData->SetCompactControlPoints(asRotation, 16);
    NiBSplineBasisDataPtr spBasis = new NiBSplineBasisData(4);
    // The pose holds a valid translation and scale but an invalid rotation, so a valid rotation in
    // the result can only have come from the curve.
    const NiQuatTransform kPose(NiPoint3(1.0f, 2.0f, 3.0f), NiInterpolator::INVALID_QUATERNION,
                                2.0f);

    NiBSplineTransformInterpolatorPtr spPlain =
        new NiBSplineTransformInterpolator(spData, NO_HANDLE, 0, NO_HANDLE, spBasis);
    NiBSplineCompTransformInterpolatorPtr spComp =
        new NiBSplineCompTransformInterpolator(spData, NO_HANDLE, 0, NO_HANDLE, spBasis);
    spComp->SetOffsetAndHalfRange(0.0f, 1.0f, NiBSplineTransformInterpolator::ROTATION);
    // Both smart pointers are cast to the plain class so that the braced list has a single element
    // type; the body then runs unchanged for the plain and the compressed object.
    for (NiBSplineTransformInterpolator* pkInterp :
         {static_cast<NiBSplineTransformInterpolator*>(spPlain),
          static_cast<NiBSplineTransformInterpolator*>(spComp)}) {
        SCOPED_TRACE(pkInterp->GetTypeRecord()->GetName());
        pkInterp->SetTimeRange(2.0f, 4.0f);
        pkInterp->SetPoseValue(kPose);
        // Translation and scale have no handle and a valid value in the pose, and they report as
        // posed. The rotation has a handle and no valid pose value, and reports false.
        EXPECT_TRUE(pkInterp->GetChannelPosed(NiBSplineTransformInterpolator::POSITION));
        EXPECT_FALSE(pkInterp->GetChannelPosed(NiBSplineTransformInterpolator::ROTATION));
        EXPECT_TRUE(pkInterp->GetChannelPosed(NiBSplineTransformInterpolator::SCALE));

        // In the middle w and z are both 1/8 + 3/8 = 0.5, a quaternion of length 0.707. Dividing
        // by that length gives 0.707 for each, the square root of one half.
        const float fHalf = std::sqrt(0.5f);
        struct Case {
            float m_fTime;
            NiQuaternion m_kExpected;
        };
        const Case akCases[] = {{2.0f, NiQuaternion(1, 0, 0, 0)},
                                {3.0f, NiQuaternion(fHalf, 0, 0, fHalf)},
                                {4.0f, NiQuaternion(0, 0, 0, 1)}};
        for (const Case& kCase : akCases) {
            NiQuatTransform kValue;
            ASSERT_TRUE(pkInterp->UpdateTransform(kCase.m_fTime, nullptr, kValue));
            const NiQuaternion& kQ = kValue.GetRotate();
            const float fLength = std::sqrt(kQ.w * kQ.w + kQ.x * kQ.x + kQ.y * kQ.y + kQ.z * kQ.z);
            EXPECT_NEAR(fLength, 1.0f, 2e-3f) << "t = " << kCase.m_fTime;
            EXPECT_NEAR(kQ.w, kCase.m_kExpected.w, 2e-3f) << "t = " << kCase.m_fTime;
            EXPECT_NEAR(kQ.x, 0.0f, 1e-6f);
            EXPECT_NEAR(kQ.y, 0.0f, 1e-6f);
            EXPECT_NEAR(kQ.z, kCase.m_kExpected.z, 2e-3f) << "t = " << kCase.m_fTime;
            EXPECT_EQ(kValue.GetTranslate(), NiPoint3(1.0f, 2.0f, 3.0f));
            EXPECT_EQ(kValue.GetScale(), 2.0f);
        }
    }
}

TEST_F(BSplineInterpolatorTest, AFullyInvalidTransformFailsAndIsNotRemembered) {
    NiBSplineTransformInterpolatorPtr spInterp =
        new NiBSplineTransformInterpolator(nullptr, NO_HANDLE, NO_HANDLE, NO_HANDLE, nullptr);
    // Starts out valid, so the check after the call shows that a failed update overwrites the
    // output with an invalid transform and does not leave the old one in place.
    NiQuatTransform kValue(NiPoint3(1, 1, 1), NiQuaternion(1, 0, 0, 0), 1.0f);
    EXPECT_FALSE(spInterp->UpdateTransform(1.0f, nullptr, kValue));
    EXPECT_TRUE(kValue.IsFullyInvalid());
    EXPECT_EQ(spInterp->GetLastTime(), -FLT_MAX);
    for (std::uint16_t usChannel = 0; usChannel < 3; usChannel++) {
        EXPECT_FALSE(spInterp->GetChannelPosed(usChannel)) << usChannel;
    }

    // A valid scale alone is enough.
    NiQuatTransform kPose;
    // A default transform has no valid part, so after this call the scale is the single component
    // the interpolator can deliver.
    kPose.SetScale(3.0f);
    spInterp->SetPoseValue(kPose);
    // The time is the same as in the failed call. Had that failure been remembered, the
    // interpolator could have answered from it and missed the new pose; the last time of -FLT_MAX
    // checked above shows that it was not.
    EXPECT_TRUE(spInterp->UpdateTransform(1.0f, nullptr, kValue));
    EXPECT_EQ(kValue, kPose);
    EXPECT_EQ(spInterp->GetLastTime(), 1.0f);
    EXPECT_TRUE(spInterp->GetChannelPosed(NiBSplineTransformInterpolator::SCALE));
    EXPECT_FALSE(spInterp->GetChannelPosed(NiBSplineTransformInterpolator::POSITION));
}

// ---- channels the data cannot evaluate --------------------------------------------------

TEST_F(BSplineInterpolatorTest, ChannelsTheDataCannotEvaluateAnswerFromThePose) {
    struct Case {
        const char* m_pcLabel;
        bool m_bData;
        bool m_bBasis;
        std::int32_t m_iPointCount;
        // The handle from the dimension of the class's channel (-1: past the end by one).
        std::function<std::uint32_t(std::uint32_t)> m_fnHandle;
        bool m_bEvaluates;
    };
    // Static storage lets the lambdas in the table name it without a capture.
    static constexpr std::uint32_t uiArray = 16;
    // With 16 values, four points fit from handle 4 for dimension 3, from 0 for dimension 4 and
    // from 12 for dimension 1; one handle higher is refused. Seventeen points exceed the array
    // even at dimension 1, and a cubic needs at least four. 0xFFFFFFFF plus a channel's length
    // would come out small in 32 bits, so it tests that the sum does not wrap.
    const Case akCases[] = {
        {"ends at the array's end", true, true, 4,
         [](std::uint32_t uiDim) { return uiArray - 4 * uiDim; }, true},
        {"one value past the end", true, true, 4,
         [](std::uint32_t uiDim) { return uiArray - 4 * uiDim + 1; }, false},
        {"a handle far past the end", true, true, 4, [](std::uint32_t) { return 0x7FFFFFFFu; },
         false},
        {"a handle that wraps in 32 bits", true, true, 4, [](std::uint32_t) { return 0xFFFFFFFFu; },
         false},
        {"no handle", true, true, 4, [](std::uint32_t) { return NO_HANDLE; }, false},
        {"a basis of 3 points", true, true, 3, [](std::uint32_t) { return 0u; }, false},
        {"a negative basis count", true, true, -4, [](std::uint32_t) { return 0u; }, false},
        {"more points than the array holds", true, true, 17, [](std::uint32_t) { return 0u; },
         false},
        {"no data", false, true, 4, [](std::uint32_t) { return 0u; }, false},
        {"no basis data", true, false, 4, [](std::uint32_t) { return 0u; }, false},
    };
    for (const ClassCase& kClass : ClassCases()) {
        for (const Case& kCase : akCases) {
            SCOPED_TRACE(testing::Message() << kClass.m_pcName << ": " << kCase.m_pcLabel);
            // Data, basis and interpolator are new for each combination, so nothing remembered
            // from one row can answer for the next.
            NiBSplineDataPtr spData = kCase.m_bData ? ConstantData(uiArray) : nullptr;
            NiBSplineBasisDataPtr spBasis =
                kCase.m_bBasis ? new NiBSplineBasisData(kCase.m_iPointCount) : nullptr;
            NiBSplineInterpolatorPtr spInterp =
                kClass.m_fnMake(spData, kCase.m_fnHandle(kClass.m_kDimensions[0]), spBasis);
            kClass.m_fnSetPose(spInterp);
            spInterp->SetTimeRange(2.0f, 4.0f);
            // The first and last times lie outside [2, 4] and clamp to the ends. The update has to
            // return true at all five times even in the refused rows, since a valid pose is there
            // to fall back on.
            for (float fTime : {-10.0f, 2.0f, 3.0f, 4.0f, 100.0f}) {
                std::vector<float> kValue;
                EXPECT_TRUE(kClass.m_fnUpdate(spInterp, fTime, kValue)) << "t = " << fTime;
                ASSERT_EQ(kValue.size(), kClass.m_kPose.size());
                for (std::size_t ui = 0; ui < kValue.size(); ui++) {
                    // Both conditions are needed: in a transform row the rotation and scale floats
                    // stay at the pose even when the translation curve evaluates.
                    const bool bCurve = kCase.m_bEvaluates && kClass.m_kFromChannel[ui];
                    EXPECT_NEAR(kValue[ui], bCurve ? 5.0f : kClass.m_kPose[ui], 1e-5f)
                        << "t = " << fTime << ", value " << ui;
                }
            }
        }
    }
}

TEST_F(BSplineInterpolatorTest, EachTransformChannelIsCheckedAgainstTheArrayOnItsOwn) {
    NiBSplineDataPtr spData = ConstantData(16);
    NiBSplineBasisDataPtr spBasis = new NiBSplineBasisData(4);
    // The translation from 5 passes the array (5 + 4 * 3 = 17), the rotation has no handle, the
    // scale from 12 ends at its end.
    NiBSplineTransformInterpolatorPtr spInterp =
        new NiBSplineTransformInterpolator(spData, 5, NO_HANDLE, 12, spBasis);
    spInterp->SetPoseValue(POSE_TRANSFORM);
    spInterp->SetTimeRange(0.0f, 1.0f);
    NiQuatTransform kValue;
    ASSERT_TRUE(spInterp->UpdateTransform(0.5f, nullptr, kValue));
    EXPECT_EQ(kValue.GetTranslate(), POSE_TRANSFORM.GetTranslate());
    EXPECT_EQ(kValue.GetRotate(), POSE_TRANSFORM.GetRotate());
    EXPECT_FLOAT_EQ(kValue.GetScale(), 5.0f);
    // The count follows from the handle and the basis, not from the array. The translation still
    // reports 4 points although its last values lie outside the data and its curve was not used,
    // so this number does not tell whether a channel evaluates.
    EXPECT_EQ(spInterp->GetControlPointCount(NiBSplineTransformInterpolator::POSITION), 4u);
    EXPECT_EQ(spInterp->GetControlPointCount(NiBSplineTransformInterpolator::ROTATION), 0u);
}

// ---- the channel interface and the refused operations -----------------------------------

TEST_F(BSplineInterpolatorTest, ChannelQueriesFollowTheClassTable) {
    NiBSplineDataPtr spData = ConstantData(64);
    NiBSplineBasisDataPtr spBasis = new NiBSplineBasisData(6);
    for (const ClassCase& kClass : ClassCases()) {
        SCOPED_TRACE(kClass.m_pcName);
        NiBSplineInterpolatorPtr spInterp = kClass.m_fnMake(spData, 2, spBasis);
        EXPECT_STREQ(spInterp->GetTypeRecord()->GetName(), kClass.m_pcName);
        EXPECT_EQ(spInterp->IsCompressed(), kClass.m_bCompressed);
        const std::uint16_t usChannels = static_cast<std::uint16_t>(kClass.m_kDimensions.size());
        ASSERT_EQ(spInterp->GetChannelCount(), usChannels);
        for (std::uint16_t usChannel = 0; usChannel < usChannels; usChannel++) {
            SCOPED_TRACE(usChannel);
            spInterp->SetChannelHandle(10u * usChannel + 2u, usChannel);
            EXPECT_EQ(spInterp->GetChannelHandle(usChannel), 10u * usChannel + 2u);
            EXPECT_EQ(spInterp->GetDimension(usChannel), kClass.m_kDimensions[usChannel]);
            EXPECT_EQ(spInterp->GetDegree(usChannel), 3u);
            EXPECT_EQ(spInterp->GetControlPointCount(usChannel), 6u);
            // The size is in bytes: dimension * points * bytes per value. A translation over 6
            // points takes 3 * 6 * 4 = 72 bytes as floats and 3 * 6 * 2 = 36 as compact values.
            EXPECT_EQ(spInterp->GetAllocatedSize(usChannel),
                      kClass.m_kDimensions[usChannel] * 6u * (kClass.m_bCompressed ? 2u : 4u));
            EXPECT_FALSE(spInterp->GetChannelPosed(usChannel));
            // Taking the handle away brings count and size to 0. It also leaves each real channel
            // at NO_HANDLE, which the check after the out-of-range calls depends on.
            spInterp->SetChannelHandle(NO_HANDLE, usChannel);
            EXPECT_EQ(spInterp->GetControlPointCount(usChannel), 0u);
            EXPECT_EQ(spInterp->GetAllocatedSize(usChannel), 0u);
        }
        // Channels past the last do not exist; setting their handle changes nothing.
        for (std::uint16_t usChannel : {usChannels, std::uint16_t{7}, std::uint16_t{0xFFFF}}) {
            spInterp->SetChannelHandle(3, usChannel);
            EXPECT_EQ(spInterp->GetChannelHandle(usChannel), NO_HANDLE);
            EXPECT_EQ(spInterp->GetDimension(usChannel), 0u);
            EXPECT_EQ(spInterp->GetDegree(usChannel), 0u);
            EXPECT_EQ(spInterp->GetControlPointCount(usChannel), 0u);
            EXPECT_EQ(spInterp->GetAllocatedSize(usChannel), 0u);
            EXPECT_FALSE(spInterp->GetChannelPosed(usChannel));
        }
        // The real channels held NO_HANDLE before the out-of-range calls, so a 3 found here would
        // mean that such a call had written to an existing channel.
        for (std::uint16_t usChannel = 0; usChannel < usChannels; usChannel++) {
            EXPECT_EQ(spInterp->GetChannelHandle(usChannel), NO_HANDLE);
        }
        // Without basis data no channel has control points.
        NiBSplineInterpolatorPtr spNoBasis = kClass.m_fnMake(spData, 2, nullptr);
        EXPECT_EQ(spNoBasis->GetControlPointCount(0), 0u);

        // Exactly the delivered kind is supported.
        const bool bTransform = kClass.m_kDimensions.size() == 3;
        // The first channel of a transform has dimension 3 as well, so transforms are ruled out
        // before the dimension decides between float (1), point (3) and color (4).
        const bool bFloat = !bTransform && kClass.m_kDimensions[0] == 1;
        const bool bPoint = !bTransform && kClass.m_kDimensions[0] == 3;
        const bool bColor = !bTransform && kClass.m_kDimensions[0] == 4;
        EXPECT_EQ(spInterp->IsTransformValueSupported(), bTransform);
        EXPECT_EQ(spInterp->IsFloatValueSupported(), bFloat);
        EXPECT_EQ(spInterp->IsPoint3ValueSupported(), bPoint);
        EXPECT_EQ(spInterp->IsColorValueSupported(), bColor);
        EXPECT_FALSE(spInterp->IsQuaternionValueSupported());
        EXPECT_FALSE(spInterp->IsBoolValueSupported());
    }
}

TEST_F(BSplineInterpolatorTest, CurvesRefuseCollapseTrimsAndRangeEndKeys) {
    NiBSplineDataPtr spData = ConstantData(16);
    NiBSplineBasisDataPtr spBasis = new NiBSplineBasisData(4);
    for (const ClassCase& kClass : ClassCases()) {
        SCOPED_TRACE(kClass.m_pcName);
        NiBSplineInterpolatorPtr spInterp = kClass.m_fnMake(spData, 0, spBasis);
        kClass.m_fnSetPose(spInterp);
        float fBegin = -1.0f;
        float fEnd = -1.0f;
        // Before a range is set the query answers 0 to 0, although the stored start and end are
        // FLT_MAX and -FLT_MAX, as the debug string test shows.
        spInterp->GetKeyTimeRange(fBegin, fEnd);
        EXPECT_EQ(fBegin, 0.0f);
        EXPECT_EQ(fEnd, 0.0f);
        spInterp->SetTimeRange(1.0f, 3.0f);
        spInterp->GetKeyTimeRange(fBegin, fEnd);
        EXPECT_EQ(fBegin, 1.0f);
        EXPECT_EQ(fEnd, 3.0f);

        // A curve is not cut down to part of its range: the answer is null even for [1.5, 2.5],
        // which lies well inside [1, 3]. Callers have to be ready for that.
        EXPECT_EQ(spInterp->CopyForTimeRange(1.5f, 2.5f), nullptr);
        // The clone preserves the state from before the two refused calls. Afterwards times, pose
        // and handle must be unchanged, and the curve must still deliver 5 and not the pose. The
        // first float belongs to the handle's channel in each row, so kValue[0] works for the
        // whole table.
        NiRefPtr<NiObject> spBefore = spInterp->Clone();
        spInterp->CollapseToPose();
        spInterp->AddRangeEndKeys(0.0f, 5.0f);
        EXPECT_TRUE(spInterp->IsEqual(spBefore));
        EXPECT_EQ(spInterp->GetChannelHandle(0), 0u);
        std::vector<float> kValue;
        EXPECT_TRUE(kClass.m_fnUpdate(spInterp, 2.0f, kValue));
        EXPECT_NEAR(kValue[0], 5.0f, 1e-5f);
    }
}

// ---- clones and equality ---------------------------------------------------------------------

TEST_F(BSplineInterpolatorTest, ClonesAreEqualShareTheDataAndCopyTheBasisOncePerRun) {
    NiBSplineDataPtr spData = ConstantData(16);
    NiBSplineBasisDataPtr spBasis = new NiBSplineBasisData(4);
    for (const ClassCase& kClass : ClassCases()) {
        SCOPED_TRACE(kClass.m_pcName);
        NiBSplineInterpolatorPtr spInterp = kClass.m_fnMake(spData, 0, spBasis);
        kClass.m_fnSetPose(spInterp);
        spInterp->SetTimeRange(1.0f, 3.0f);
        NiBSplineInterpolatorPtr spClone = NiDynamicCast<NiBSplineInterpolator>(spInterp->Clone());
        ASSERT_NE(spClone, nullptr);
        EXPECT_EQ(spClone->GetTypeRecord(), spInterp->GetTypeRecord());
        EXPECT_TRUE(spClone->IsEqual(spInterp));
        EXPECT_TRUE(spInterp->IsEqual(spClone));
        // The data is the same object, compared by pointer, while the basis is a different object
        // with equal content. A basis remembers its last parameter, so original and clone can be
        // sampled at different times without disturbing each other's basis.
        EXPECT_EQ(spClone->GetData(), spData);
        ASSERT_NE(spClone->GetBasisData(), nullptr);
        EXPECT_NE(spClone->GetBasisData(), spBasis);
        EXPECT_TRUE(spClone->GetBasisData()->IsEqual(spBasis));
        EXPECT_EQ(spClone->GetLastTime(), -FLT_MAX);
        std::vector<float> kOriginal;
        std::vector<float> kCloned;
        kClass.m_fnUpdate(spInterp, 2.0f, kOriginal);
        kClass.m_fnUpdate(spClone, 2.0f, kCloned);
        EXPECT_EQ(kOriginal, kCloned);

        // Two interpolators of one basis cloned in one run share one copy of it.
        NiBSplineInterpolatorPtr spSibling = kClass.m_fnMake(spData, 1, spBasis);
        // Passing one context to both calls joins them into a single run: the first clone copies
        // the basis, and the second picks up that copy and makes no other. The sharing among the
        // originals is thus kept among the clones.
        NiCloneContext kCloning;
        NiBSplineInterpolatorPtr spFirst =
            NiDynamicCast<NiBSplineInterpolator>(spInterp->CloneWithContext(kCloning));
        NiBSplineInterpolatorPtr spSecond =
            NiDynamicCast<NiBSplineInterpolator>(spSibling->CloneWithContext(kCloning));
        ASSERT_NE(spFirst, nullptr);
        ASSERT_NE(spSecond, nullptr);
        EXPECT_EQ(spFirst->GetBasisData(), spSecond->GetBasisData());
        EXPECT_NE(spFirst->GetBasisData(), spBasis);

        // Without data and basis a clone has neither.
        NiBSplineInterpolatorPtr spBare = kClass.m_fnMake(nullptr, NO_HANDLE, nullptr);
        NiBSplineInterpolatorPtr spBareClone =
            NiDynamicCast<NiBSplineInterpolator>(spBare->Clone());
        ASSERT_NE(spBareClone, nullptr);
        EXPECT_EQ(spBareClone->GetData(), nullptr);
        EXPECT_EQ(spBareClone->GetBasisData(), nullptr);
        EXPECT_TRUE(spBareClone->IsEqual(spBare));
    }
}

TEST_F(BSplineInterpolatorTest, EqualityComparesTimesDataBasisPoseHandlesAndDecoding) {
    NiBSplineDataPtr spData = ConstantData(16);
    NiBSplineBasisDataPtr spBasis = new NiBSplineBasisData(4);
    // Builds equal objects over the same data and basis. Offsets 0, 1, 2 and half ranges 0.5, 1.5,
    // 2.5 differ from channel to channel, so a change to one channel cannot be hidden by another
    // with the same numbers.
    auto fnMake = [&]() {
        NiBSplineCompTransformInterpolatorPtr spInterp =
            new NiBSplineCompTransformInterpolator(spData, 0, 1, 2, spBasis);
        spInterp->SetTimeRange(1.0f, 3.0f);
        spInterp->SetPoseValue(POSE_TRANSFORM);
        for (std::uint16_t usChannel = 0; usChannel < 3; usChannel++) {
            spInterp->SetOffsetAndHalfRange(static_cast<float>(usChannel),
                                            static_cast<float>(usChannel) + 0.5f, usChannel);
        }
        return spInterp;
    };
    struct Case {
        const char* m_pcLabel;
        std::function<void(NiBSplineCompTransformInterpolator*)> m_fnChange;
        bool m_bEqual;
    };
    // Past the first, each row alters one thing and repeats the rest. The offset row passes
    // channel 1's half range 1.5 again, the half range row passes channel 2's offset 2 again, and
    // the handle row moves channel 2 from 2 to 3.
    const Case akCases[] = {
        {"unchanged", [](NiBSplineCompTransformInterpolator*) {}, true},
        {"the start time",
         [](NiBSplineCompTransformInterpolator* pkInterp) { pkInterp->SetTimeRange(0.0f, 3.0f); },
         false},
        {"the end time",
         [](NiBSplineCompTransformInterpolator* pkInterp) { pkInterp->SetTimeRange(1.0f, 4.0f); },
         false},
        {"a handle",
         [](NiBSplineCompTransformInterpolator* pkInterp) { pkInterp->SetChannelHandle(3, 2); },
         false},
        {"the pose",
         [](NiBSplineCompTransformInterpolator* pkInterp) {
             // Marking the scale invalid is enough to make two poses unequal, so validity takes
             // part in the comparison.
             NiQuatTransform kPose = POSE_TRANSFORM;
             kPose.SetScaleValid(false);
             pkInterp->SetPoseValue(kPose);
         },
         false},
        {"an offset",
         [](NiBSplineCompTransformInterpolator* pkInterp) {
             pkInterp->SetOffsetAndHalfRange(9.0f, 1.5f, 1);
         },
         false},
        {"a half range",
         [](NiBSplineCompTransformInterpolator* pkInterp) {
             pkInterp->SetOffsetAndHalfRange(2.0f, 9.0f, 2);
         },
         false},
    };
    for (const Case& kCase : akCases) {
        NiBSplineCompTransformInterpolatorPtr spA = fnMake();
        NiBSplineCompTransformInterpolatorPtr spB = fnMake();
        kCase.m_fnChange(spB);
        // Equality is asked in both directions because each call runs on a different object and
        // has to reach the same answer.
        EXPECT_EQ(spA->IsEqual(spB), kCase.m_bEqual) << kCase.m_pcLabel;
        EXPECT_EQ(spB->IsEqual(spA), kCase.m_bEqual) << kCase.m_pcLabel;
    }

    // Data and basis: both absent, both present and equal, or unequal.
    NiBSplineCompTransformInterpolatorPtr spA = fnMake();
    EXPECT_FALSE(spA->IsEqual(nullptr));
    // This data is another object with the same counts, and the basis below is another object with
    // 4 points. Equality with spA therefore cannot rest on shared pointers.
    NiBSplineDataPtr spOtherData = ConstantData(16);
    NiBSplineCompTransformInterpolatorPtr spCopy =
        new NiBSplineCompTransformInterpolator(spOtherData, 0, 1, 2, new NiBSplineBasisData(4));
    spCopy->SetTimeRange(1.0f, 3.0f);
    spCopy->SetPoseValue(POSE_TRANSFORM);
    for (std::uint16_t usChannel = 0; usChannel < 3; usChannel++) {
        spCopy->SetOffsetAndHalfRange(static_cast<float>(usChannel),
                                      static_cast<float>(usChannel) + 0.5f, usChannel);
    }
    EXPECT_TRUE(spA->IsEqual(spCopy));
    // Each of these four differs from spA in one respect: 15 values in place of 16, no data, no
    // basis, or 5 points in place of 4. The loop below gives them spA's time range, pose and
    // decoding, which leaves that one difference to decide the result.
    NiBSplineCompTransformInterpolatorPtr spFewer = new NiBSplineCompTransformInterpolator(
        ConstantData(15), 0, 1, 2, new NiBSplineBasisData(4));
    NiBSplineCompTransformInterpolatorPtr spNoData =
        new NiBSplineCompTransformInterpolator(nullptr, 0, 1, 2, new NiBSplineBasisData(4));
    NiBSplineCompTransformInterpolatorPtr spNoBasis =
        new NiBSplineCompTransformInterpolator(ConstantData(16), 0, 1, 2, nullptr);
    NiBSplineCompTransformInterpolatorPtr spOtherBasis = new NiBSplineCompTransformInterpolator(
        ConstantData(16), 0, 1, 2, new NiBSplineBasisData(5));
    for (NiBSplineCompTransformInterpolator* pkOther :
         {static_cast<NiBSplineCompTransformInterpolator*>(spFewer),
          static_cast<NiBSplineCompTransformInterpolator*>(spNoData),
          static_cast<NiBSplineCompTransformInterpolator*>(spNoBasis),
          static_cast<NiBSplineCompTransformInterpolator*>(spOtherBasis)}) {
        pkOther->SetTimeRange(1.0f, 3.0f);
        pkOther->SetPoseValue(POSE_TRANSFORM);
        for (std::uint16_t usChannel = 0; usChannel < 3; usChannel++) {
            pkOther->SetOffsetAndHalfRange(static_cast<float>(usChannel),
                                           static_cast<float>(usChannel) + 0.5f, usChannel);
        }
        EXPECT_FALSE(spA->IsEqual(pkOther));
        EXPECT_FALSE(pkOther->IsEqual(spA));
    }
    NiBSplineCompTransformInterpolatorPtr spNeither =
        new NiBSplineCompTransformInterpolator(nullptr, 0, 1, 2, nullptr);
    NiBSplineCompTransformInterpolatorPtr spNeitherToo =
        new NiBSplineCompTransformInterpolator(nullptr, 0, 1, 2, nullptr);
    EXPECT_TRUE(spNeither->IsEqual(spNeitherToo));

    // A plain and a compressed float of the same fields differ by class.
    NiBSplineFloatInterpolatorPtr spPlain = new NiBSplineFloatInterpolator(spData, 0, spBasis);
    NiBSplineCompFloatInterpolatorPtr spComp =
        new NiBSplineCompFloatInterpolator(spData, 0, spBasis);
    EXPECT_FALSE(spPlain->IsEqual(spComp));
    EXPECT_FALSE(spComp->IsEqual(spPlain));
    // Single-channel poses compare exactly.
    NiBSplineFloatInterpolatorPtr spPlainToo = new NiBSplineFloatInterpolator(spData, 0, spBasis);
    spPlain->SetPoseValue(1.0f);
    // 1 + FLT_EPSILON is the next float above 1, so a comparison with a tolerance would most
    // likely take the two poses for equal.
    spPlainToo->SetPoseValue(1.0f + FLT_EPSILON);
    EXPECT_FALSE(spPlain->IsEqual(spPlainToo));
    NiBSplineColorInterpolatorPtr spColor = new NiBSplineColorInterpolator(spData, 0, spBasis);
    NiBSplineColorInterpolatorPtr spColorToo = new NiBSplineColorInterpolator(spData, 0, spBasis);
    EXPECT_TRUE(spColor->IsEqual(spColorToo));
    // Two unset color poses compared equal just above, while opaque black differs from an unset
    // one. The unset state is thus not the same as this color.
    spColorToo->SetPoseValue(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(spColor->IsEqual(spColorToo));
}

// ---- stream forms ------------------------------------------------------------------------------

// One class's fields after the base's in a fixture, and the same state built in code.
struct StreamCase {
    // Used as the type name in the fixture file and as the expected type record name of the loaded
    // object.
    const char* m_pcName;
    // Writes what comes after the base's times and links: the pose, then the handles, then offset
    // and half range for a compressed class. The order is the file layout, so it cannot be
    // rearranged.
    std::function<void(ByteBuilder&)> m_fnWriteFields;
    // Has to set the same pose, handles and decoding that m_fnWriteFields writes, because the two
    // states are compared both with IsEqual and by saved bytes. The time range is left to the
    // caller.
    std::function<NiBSplineInterpolator*(NiBSplineData*, NiBSplineBasisData*)> m_fnMake;
    // The value at t = 3 of the fixture's curve (the middle of [1, 5]).
    std::vector<float> m_kAtThree;
    // Comes from the ClassCase with the same name, so both tables sample in the same way.
    std::function<bool(NiBSplineInterpolator*, float, std::vector<float>&)> m_fnUpdate;
};

// The rows follow the order of ClassCases. The link test picks row 2, the plain float, by
// position, so a row inserted ahead of it would change what that test loads.
std::vector<StreamCase> StreamCases() {
    std::vector<ClassCase> kClasses = ClassCases();
    // Works on its own copy of the class table. A name without a match gets the plain transform's
    // sampler, which casts without a check, so the names passed below have to match ClassCases
    // exactly.
    auto fnUpdate = [kClasses](const char* pcName) {
        for (const ClassCase& kClass : kClasses) {
            if (std::string(kClass.m_pcName) == pcName) {
                return kClass.m_fnUpdate;
            }
        }
        return kClasses[0].m_fnUpdate;
    };
    // The fixture's control points: float value i is i, compact value i is 1000 i; a curve of
    // 4 points from handle h at t = 0.5 gives the mean of points 1 and 2 weighed (1, 3, 3, 1)/8.
    auto fnPlainAt = [](std::uint32_t uiHandle, std::uint32_t uiDim, std::uint32_t k) {
        // The weights are symmetric and sum to 1, so the result is uiHandle + 1.5 * uiDim + k.
        // Handle 3 with dimension 1 reads 3, 4, 5, 6 and gives 4.5; handle 12 gives 13.5.
        const float afB[4] = {0.125f, 0.375f, 0.375f, 0.125f};
        float fSum = 0.0f;
        for (std::uint32_t i = 0; i < 4; i++) {
            fSum += afB[i] * static_cast<float>(uiHandle + i * uiDim + k);
        }
        return fSum;
    };
    auto fnCompAt = [fnPlainAt](std::uint32_t uiHandle, std::uint32_t uiDim, std::uint32_t k,
                                float fOffset, float fHalfRange) {
        // Since the weights sum to 1, the offset can be added once after weighing and need not be
        // applied to each point. Handle 3 with offset 0.5 and half range 1.5 gives 0.5 + 1.5 *
        // 4500 / 32767, about 0.706.
        return fOffset + fHalfRange * 1000.0f * fnPlainAt(uiHandle, uiDim, k) / 32767.0f;
    };
    // The translation (handle 0) and the scale (handle 12) evaluate; the rotation (4, 5, 6, 7)
    // has no handle and is delivered as loaded.
    const std::vector<float> kTransformAt = {
        fnPlainAt(0, 3, 0), fnPlainAt(0, 3, 1), fnPlainAt(0, 3, 2), 4.0f, 5.0f, 6.0f, 7.0f,
        fnPlainAt(12, 1, 0)};
    // The translation decodes with the pair 1 and 2, the scale with 5 and 6: the first x is 1 + 2
    // * 4500 / 32767, about 1.275, and the scale 5 + 6 * 13500 / 32767, about 7.472. The
    // rotation's pair, 3 and 4, leaves no trace here because that channel has no handle.
    const std::vector<float> kCompTransformAt = {fnCompAt(0, 3, 0, 1.0f, 2.0f),
                                                 fnCompAt(0, 3, 1, 1.0f, 2.0f),
                                                 fnCompAt(0, 3, 2, 1.0f, 2.0f),
                                                 4.0f,
                                                 5.0f,
                                                 6.0f,
                                                 7.0f,
                                                 fnCompAt(12, 1, 0, 5.0f, 6.0f)};
    auto fnTransformFields = [](ByteBuilder& kBytes) {
        // The floats 1 to 8 are the translation (1, 2, 3), the rotation (4, 5, 6, 7) as w, x, y, z
        // and the scale 8. The three handles follow in channel order.
        for (int i = 1; i <= 8; i++) {
            kBytes.Float(static_cast<float>(i));
        }
        kBytes.U32(0).U32(NO_HANDLE).U32(12);
    };
    auto fnTransformPose = [](NiBSplineTransformInterpolator* pkInterp) {
        // The rotation is far from unit length, yet the expected values hold 4, 5, 6 and 7
        // unchanged: a rotation that comes from the pose is delivered without being normalised.
        pkInterp->SetPoseValue(NiQuatTransform(NiPoint3(1, 2, 3), NiQuaternion(4, 5, 6, 7), 8.0f));
    };
    return {
        {"NiBSplineTransformInterpolator", fnTransformFields,
         [fnTransformPose](NiBSplineData* pkData, NiBSplineBasisData* pkBasis) {
             NiBSplineTransformInterpolator* pkInterp =
                 new NiBSplineTransformInterpolator(pkData, 0, NO_HANDLE, 12, pkBasis);
             fnTransformPose(pkInterp);
             return pkInterp;
         },
         kTransformAt, fnUpdate("NiBSplineTransformInterpolator")},
        {"NiBSplineCompTransformInterpolator",
         [fnTransformFields](ByteBuilder& kBytes) {
             fnTransformFields(kBytes);
             // Offset and half range are stored as pairs in channel order: 1, 2 for the
             // translation, 3, 4 for the rotation and 5, 6 for the scale. The maker below sets the
             // same pairs through channel indices 0, 1 and 2.
             kBytes.Float(1).Float(2).Float(3).Float(4).Float(5).Float(6);
         },
         [fnTransformPose](NiBSplineData* pkData, NiBSplineBasisData* pkBasis) {
             NiBSplineCompTransformInterpolator* pkInterp =
                 new NiBSplineCompTransformInterpolator(pkData, 0, NO_HANDLE, 12, pkBasis);
             fnTransformPose(pkInterp);
             pkInterp->SetOffsetAndHalfRange(1, 2, 0);
             pkInterp->SetOffsetAndHalfRange(3, 4, 1);
             pkInterp->SetOffsetAndHalfRange(5, 6, 2);
             return pkInterp;
         },
         kCompTransformAt, fnUpdate("NiBSplineCompTransformInterpolator")},
        {"NiBSplineFloatInterpolator",
         [](ByteBuilder& kBytes) { kBytes.Float(-2.5f).U32(3); },
         [](NiBSplineData* pkData, NiBSplineBasisData* pkBasis) {
             NiBSplineFloatInterpolator* pkInterp =
                 new NiBSplineFloatInterpolator(pkData, 3, pkBasis);
             // The pose differs from the curve's 4.5 at t = 3, so the link test can tell from -2.5
             // that the pose was delivered.
             pkInterp->SetPoseValue(-2.5f);
             return pkInterp;
         },
         {fnPlainAt(3, 1, 0)},
         fnUpdate("NiBSplineFloatInterpolator")},
        {"NiBSplineCompFloatInterpolator",
         [](ByteBuilder& kBytes) { kBytes.Float(-2.5f).U32(3).Float(0.5f).Float(1.5f); },
         [](NiBSplineData* pkData, NiBSplineBasisData* pkBasis) {
             NiBSplineCompFloatInterpolator* pkInterp =
                 new NiBSplineCompFloatInterpolator(pkData, 3, pkBasis);
             pkInterp->SetPoseValue(-2.5f);
             pkInterp->SetOffsetAndHalfRange(0.5f, 1.5f);
             return pkInterp;
         },
         {fnCompAt(3, 1, 0, 0.5f, 1.5f)},
         fnUpdate("NiBSplineCompFloatInterpolator")},
        {"NiBSplinePoint3Interpolator",
         [](ByteBuilder& kBytes) { kBytes.Float(1).Float(2).Float(3).U32(1); },
         [](NiBSplineData* pkData, NiBSplineBasisData* pkBasis) {
             NiBSplinePoint3Interpolator* pkInterp =
                 new NiBSplinePoint3Interpolator(pkData, 1, pkBasis);
             // The pose (1, 2, 3) must not appear in the sample. The x values of the four points
             // are 1, 4, 7 and 10, which weigh to 5.5, so the curve gives (5.5, 6.5, 7.5).
             pkInterp->SetPoseValue(NiPoint3(1, 2, 3));
             return pkInterp;
         },
         {fnPlainAt(1, 3, 0), fnPlainAt(1, 3, 1), fnPlainAt(1, 3, 2)},
         fnUpdate("NiBSplinePoint3Interpolator")},
        {"NiBSplineCompPoint3Interpolator",
         [](ByteBuilder& kBytes) { kBytes.Float(1).Float(2).Float(3).U32(1).Float(-1).Float(3); },
         [](NiBSplineData* pkData, NiBSplineBasisData* pkBasis) {
             NiBSplineCompPoint3Interpolator* pkInterp =
                 new NiBSplineCompPoint3Interpolator(pkData, 1, pkBasis);
             pkInterp->SetPoseValue(NiPoint3(1, 2, 3));
             // A negative offset checks that the sign survives: the first component is -1 + 3 *
             // 5500 / 32767, about -0.496.
             pkInterp->SetOffsetAndHalfRange(-1.0f, 3.0f);
             return pkInterp;
         },
         {fnCompAt(1, 3, 0, -1, 3), fnCompAt(1, 3, 1, -1, 3), fnCompAt(1, 3, 2, -1, 3)},
         fnUpdate("NiBSplineCompPoint3Interpolator")},
        {"NiBSplineColorInterpolator",
         [](ByteBuilder& kBytes) { kBytes.Float(0.25f).Float(0.5f).Float(0.75f).Float(1).U32(2); },
         [](NiBSplineData* pkData, NiBSplineBasisData* pkBasis) {
             NiBSplineColorInterpolator* pkInterp =
                 new NiBSplineColorInterpolator(pkData, 2, pkBasis);
             // The points start at 2, 6, 10 and 14, so red comes to 8 and the other components to
             // 9, 10 and 11. These lie well outside the usual 0 to 1 of a color, and the test
             // expects them back without clamping.
             pkInterp->SetPoseValue(NiColorRGBA(0.25f, 0.5f, 0.75f, 1.0f));
             return pkInterp;
         },
         {fnPlainAt(2, 4, 0), fnPlainAt(2, 4, 1), fnPlainAt(2, 4, 2), fnPlainAt(2, 4, 3)},
         fnUpdate("NiBSplineColorInterpolator")},
        {"NiBSplineCompColorInterpolator",
         [](ByteBuilder& kBytes) {
             // With offset 0 and half range 1 the decoding is a plain division by 32767; red
             // becomes 8000 / 32767, about 0.244.
             kBytes.Float(0.25f).Float(0.5f).Float(0.75f).Float(1).U32(2).Float(0).Float(1);
         },
         [](NiBSplineData* pkData, NiBSplineBasisData* pkBasis) {
             NiBSplineCompColorInterpolator* pkInterp =
                 new NiBSplineCompColorInterpolator(pkData, 2, pkBasis);
             pkInterp->SetPoseValue(NiColorRGBA(0.25f, 0.5f, 0.75f, 1.0f));
             pkInterp->SetOffsetAndHalfRange(0.0f, 1.0f);
             return pkInterp;
         },
         {fnCompAt(2, 4, 0, 0, 1), fnCompAt(2, 4, 1, 0, 1), fnCompAt(2, 4, 2, 0, 1),
          fnCompAt(2, 4, 3, 0, 1)},
         fnUpdate("NiBSplineCompColorInterpolator")},
    };
}

// FixtureData
//   The fixture's control points in code: 24 floats 0 .. 23 and 24 compact values 0 .. 23000.
NiBSplineDataPtr FixtureData() {
    // Has to stay in step with the loops in WriteFixture: a test compares the bytes saved from
    // this object with those of the hand-built file. The largest compact value, 23000, fits the
    // signed 16-bit range.
    NiBSplineDataPtr spData = new NiBSplineData;
    float afFloats[24];
    std::int16_t asPacked[24];
    for (int i = 0; i < 24; i++) {
        afFloats[i] = static_cast<float>(i);
        asPacked[i] = static_cast<std::int16_t>(1000 * i);
    }
    spData->SetControlPoints(afFloats, 24);
    spData->SetCompactControlPoints(asPacked, 24);
    return spData;
}

// WriteFixture
//   The interpolator (object 0) over [1, 5] with the fixture data (object 1) and a basis of 4
//   points (object 2); the class's own fields by its case.
void WriteFixture(SceneFile& kFile, const StreamCase& kCase, std::uint32_t uiDataLink = 1,
                  std::uint32_t uiBasisLink = 2) {
    // The base's fields come first: start time, end time, then the links to data and basis. A link
    // is an object index, so the caller's SceneFile must list its types in the order interpolator,
    // data, basis data. The link parameters exist so that a test can point them elsewhere.
    ByteBuilder& kBytes = kFile.BeginObject(0).Bytes();
    kBytes.Float(1.0f).Float(5.0f).U32(uiDataLink).U32(uiBasisLink);
    kCase.m_fnWriteFields(kBytes);
    // After BeginObject(1) the kFile.Bytes() calls go on filling that same object: the float
    // count, the floats, the compact count and the compact values.
    kFile.BeginObject(1).Bytes().U32(24);
    for (int i = 0; i < 24; i++) {
        kFile.Bytes().Float(static_cast<float>(i));
    }
    kFile.Bytes().U32(24);
    for (int i = 0; i < 24; i++) {
        // The values stay at or below 23000, so the unsigned form has the same bits as the signed
        // value that is read back.
        kFile.Bytes().U16(static_cast<std::uint16_t>(1000 * i));
    }
    // The stored form of the basis data is its point count alone.
    kFile.BeginObject(2).Bytes().U32(4);
}

std::vector<std::uint8_t> Built(const ByteBuilder& kBuilt) {
    // Copies the bytes into a vector, so the result does not depend on the builder staying alive
    // or unchanged.
    return std::vector<std::uint8_t>(kBuilt.Data(), kBuilt.Data() + kBuilt.Size());
}

// AfterHeaderLine
//   A scene file without its first line (the version text, which the test writer abbreviates).
std::vector<std::uint8_t> AfterHeaderLine(const std::vector<std::uint8_t>& kFile) {
    // The newline goes together with the line, hence itEnd + 1. Bytes without a newline give an
    // empty vector, as stepping past end() would not be allowed.
    auto itEnd = std::find(kFile.begin(), kFile.end(), std::uint8_t{'\n'});
    return std::vector<std::uint8_t>(itEnd == kFile.end() ? itEnd : itEnd + 1, kFile.end());
}

TEST_F(BSplineInterpolatorTest, EveryClassReadsItsLayoutAndRoundTripsAt20_0_0_4) {
    for (const StreamCase& kCase : StreamCases()) {
        SCOPED_TRACE(kCase.m_pcName);
        // The type names stand in the order of object indices 0, 1 and 2, which WriteFixture fills
        // and links to.
        SceneFile kFile(NiStreamVersion(20, 0, 0, 4),
                        {kCase.m_pcName, "NiBSplineData", "NiBSplineBasisData"});
        WriteFixture(kFile, kCase);
        const std::vector<std::uint8_t> kFixture = Built(kFile.Finish());
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, kFixture)) << kStream.GetErrorText();
        NiBSplineInterpolatorPtr spLoaded =
            NiDynamicCast<NiBSplineInterpolator>(kStream.GetObjectAt(0));
        ASSERT_NE(spLoaded, nullptr);
        EXPECT_STREQ(spLoaded->GetTypeRecord()->GetName(), kCase.m_pcName);
        float fBegin = 0.0f;
        float fEnd = 0.0f;
        spLoaded->GetKeyTimeRange(fBegin, fEnd);
        EXPECT_EQ(fBegin, 1.0f);
        EXPECT_EQ(fEnd, 5.0f);
        ASSERT_NE(spLoaded->GetData(), nullptr);
        ASSERT_NE(spLoaded->GetBasisData(), nullptr);
        EXPECT_EQ(spLoaded->GetBasisData()->GetBasis().GetNumControlPoints(), 4);

        // The same state built in code is equal.
        NiBSplineDataPtr spData = FixtureData();
        NiBSplineBasisDataPtr spBasis = new NiBSplineBasisData(4);
        NiBSplineInterpolatorPtr spExpected = kCase.m_fnMake(spData, spBasis);
        spExpected->SetTimeRange(1.0f, 5.0f);
        // For the data this compares counts, not values. The control points themselves are pinned
        // down by the byte comparison and by the sample taken below.
        EXPECT_TRUE(spExpected->IsEqual(spLoaded));

        // Saved and loaded again: equal, the same bytes once more, and the fixture's bytes
        // after its header line.
        const std::vector<std::uint8_t> kSaved = SaveToBytes(spLoaded);
        ASSERT_FALSE(kSaved.empty());
        NiRefPtr<NiObject> spAgain = RoundTrip(spLoaded);
        ASSERT_NE(spAgain, nullptr);
        EXPECT_TRUE(spAgain->IsEqual(spExpected));
        EXPECT_EQ(SaveToBytes(spAgain), kSaved);
        EXPECT_EQ(SaveToBytes(spExpected), kSaved);
        EXPECT_EQ(AfterHeaderLine(kSaved), AfterHeaderLine(kFixture));

        // What the loaded curve delivers in the middle of its range.
        std::vector<float> kValue;
        // Time 3 in [1, 5] gives the parameter (3 - 1) / 4 = 0.5, for which m_kAtThree was worked
        // out. The result depends on the loaded points, handles, time range and decoding together,
        // so an error in reading one of them tends to show here.
        ASSERT_TRUE(kCase.m_fnUpdate(spLoaded, 3.0f, kValue));
        ASSERT_EQ(kValue.size(), kCase.m_kAtThree.size());
        for (std::size_t ui = 0; ui < kValue.size(); ui++) {
            EXPECT_NEAR(kValue[ui], kCase.m_kAtThree[ui], 1e-4f) << "value " << ui;
        }

        // Both forms are put through the check because the hand-built file and the saved one can
        // differ in their first line.
        ExpectEveryCutFails(kFixture);
        ExpectEveryCutFails(kSaved);
    }
}

TEST_F(BSplineInterpolatorTest, OldTransformPosesCarryValidityBytes) {
    for (const char* pcName :
         {"NiBSplineTransformInterpolator", "NiBSplineCompTransformInterpolator"}) {
        SCOPED_TRACE(pcName);
        SceneFile kFile(NiStreamVersion(10, 1, 0, 109),
                        {pcName, "NiBSplineData", "NiBSplineBasisData"});
        ByteBuilder& kBytes = kFile.BeginObject(0).Bytes();
        kBytes.Float(0.0f).Float(1.0f).U32(1).U32(2);
        for (int i = 1; i <= 8; i++) {
            kBytes.Float(static_cast<float>(i));
        }
        // The rotation is marked invalid although its four floats are in the file. The reader
        // still has to consume them and these three bytes, or the handles that follow would be
        // read from the wrong place.
        kBytes.U8(1).U8(0).U8(1);
        // Without handles the channels depend on the pose alone, so the posed queries below
        // reflect the validity bytes directly.
        kBytes.U32(NO_HANDLE).U32(NO_HANDLE).U32(NO_HANDLE);
        const bool bComp = std::string(pcName).find("Comp") != std::string::npos;
        if (bComp) {
            // The compressed class's six decoding floats come after the handles in this version
            // too, again as one pair per channel.
            kBytes.Float(1).Float(2).Float(3).Float(4).Float(5).Float(6);
        }
        // The two zeros are the float count and the compact count; with no handles in use the data
        // can be empty.
        kFile.BeginObject(1).Bytes().U32(0).U32(0);
        kFile.BeginObject(2).Bytes().U32(4);
        const std::vector<std::uint8_t> kOld = Built(kFile.Finish());
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, kOld)) << kStream.GetErrorText();
        NiBSplineTransformInterpolator* pkInterp =
            NiDynamicCast<NiBSplineTransformInterpolator>(kStream.GetObjectAt(0));
        ASSERT_NE(pkInterp, nullptr);
        const NiQuatTransform& kPose = pkInterp->GetPoseValue();
        EXPECT_EQ(kPose.GetTranslate(), NiPoint3(1, 2, 3));
        EXPECT_FALSE(kPose.IsRotateValid());
        EXPECT_EQ(kPose.GetScale(), 8.0f);
        EXPECT_TRUE(pkInterp->GetChannelPosed(NiBSplineTransformInterpolator::POSITION));
        EXPECT_FALSE(pkInterp->GetChannelPosed(NiBSplineTransformInterpolator::ROTATION));
        if (bComp) {
            NiBSplineCompTransformInterpolator* pkComp =
                NiDynamicCast<NiBSplineCompTransformInterpolator>(pkInterp);
            ASSERT_NE(pkComp, nullptr);
            // Channel 2 is the scale and owns the third pair, 5 and 6. Reading it back right shows
            // that the validity bytes and handles ahead of it were consumed in full.
            EXPECT_EQ(pkComp->GetOffset(2), 5.0f);
            EXPECT_EQ(pkComp->GetHalfRange(2), 6.0f);
        }
        ExpectEveryCutFails(kOld);
    }
}

TEST_F(BSplineInterpolatorTest, LinksToTheWrongClassFailTheLoad) {
    // The row is copied out because the vector returned by StreamCases is a temporary that is gone
    // at the end of this statement.
    const StreamCase kCase = StreamCases()[2]; // the plain float
    struct Case {
        const char* m_pcLabel;
        std::uint32_t m_uiDataLink;
        std::uint32_t m_uiBasisLink;
        bool m_bLoads;
    };
    // Object 0 is the interpolator, 1 the data and 2 the basis data. A data link of 2 finds an
    // object of the wrong class, 0 finds the interpolator itself, and 3 is one past the last
    // index. All of these have to fail the load, while null links are accepted and leave the
    // interpolator without data and basis.
    const Case akCases[] = {
        {"both right", 1, 2, true},
        {"both null", NULL_LINK, NULL_LINK, true},
        {"the data link names the basis", 2, 2, false},
        {"the basis link names the data", 1, 1, false},
        {"a link to itself", 0, 2, false},
        {"a link past the objects", 1, 3, false},
    };
    for (const Case& kLinks : akCases) {
        SCOPED_TRACE(kLinks.m_pcLabel);
        SceneFile kFile(NiStreamVersion(20, 0, 0, 4),
                        {kCase.m_pcName, "NiBSplineData", "NiBSplineBasisData"});
        WriteFixture(kFile, kCase, kLinks.m_uiDataLink, kLinks.m_uiBasisLink);
        // Taken before the stream exists and compared after its block has closed, so objects that
        // were created and then dropped by a failing link count as well.
        const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
        {
            NiObjectStream kStream;
            EXPECT_EQ(kFile.Load(kStream), kLinks.m_bLoads);
            if (kLinks.m_bLoads) {
                NiBSplineFloatInterpolator* pkInterp =
                    NiDynamicCast<NiBSplineFloatInterpolator>(kStream.GetObjectAt(0));
                ASSERT_NE(pkInterp, nullptr);
                float fValue = 0.0f;
                EXPECT_TRUE(pkInterp->UpdateFloat(3.0f, nullptr, fValue));
                if (kLinks.m_uiDataLink == NULL_LINK) {
                    // Without data the pose is delivered.
                    EXPECT_EQ(fValue, -2.5f);
                }
            }
        }
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);
    }
}

TEST_F(BSplineInterpolatorTest, EmptyObjectsRoundTripWithoutDataOrBasis) {
    for (const ClassCase& kClass : ClassCases()) {
        SCOPED_TRACE(kClass.m_pcName);
        // No pose and no time range are set either, so the unset markers for both also have to
        // survive saving and loading.
        NiBSplineInterpolatorPtr spEmpty = kClass.m_fnMake(nullptr, NO_HANDLE, nullptr);
        const std::vector<std::uint8_t> kBytes = SaveToBytes(spEmpty);
        ASSERT_FALSE(kBytes.empty());
        NiRefPtr<NiObject> spLoaded = RoundTrip(spEmpty);
        ASSERT_NE(spLoaded, nullptr);
        EXPECT_TRUE(spLoaded->IsEqual(spEmpty));
        EXPECT_EQ(SaveToBytes(spLoaded), kBytes);
        ExpectEveryCutFails(kBytes);
    }
}

// ---- debug strings ---------------------------------------------------------------------------

std::vector<std::string> DebugLines(NiObject* pkObject) {
    // The lines are copied into std::string so that they compare by content and can be used after
    // kStrings is gone.
    NiDebugStringArray kStrings;
    pkObject->GetDebugStrings(kStrings);
    std::vector<std::string> kLines;
    for (std::uint32_t ui = 0; ui < kStrings.GetSize(); ui++) {
        kLines.emplace_back(kStrings.GetAt(ui));
    }
    return kLines;
}

// Tail
//   The lines from the first one equal to kFirst to the end; empty when none is.
std::vector<std::string> Tail(const std::vector<std::string>& kLines, const std::string& kFirst) {
    auto itFirst = std::find(kLines.begin(), kLines.end(), kFirst);
    return std::vector<std::string>(itFirst, kLines.end());
}

TEST_F(BSplineInterpolatorTest, DebugStringsListTheBaseTheDataAndEachClassField) {
    NiBSplineDataPtr spData = ConstantData(16);
    NiBSplineBasisDataPtr spBasis = new NiBSplineBasisData(4);

    // The handles 0, 4 and NO_HANDLE are chosen to differ, so the text below shows which line
    // belongs to which channel; the missing one prints as 65535.
    NiBSplineCompTransformInterpolatorPtr spTransform =
        new NiBSplineCompTransformInterpolator(spData, 0, 4, NO_HANDLE, spBasis);
    spTransform->SetTimeRange(1.5f, 3.0f);
    std::vector<std::string> kExpected = {"--- NiBSplineInterpolator ---",
                                          "m_fStartTime = 1.5",
                                          "m_fEndTime = 3",
                                          "--- NiBSplineData ---",
                                          "m_uiControlPointCount = 16",
                                          "m_uiCompactControlPointCount = 16",
                                          "--- NiBSplineBasisData ---",
                                          "--- NiBSplineTransformInterpolator ---",
                                          "--- NiQuatTransform ---"};
    // The data's own lines follow NiObject's, which the data object starts with.
    const std::vector<std::string> kLines = DebugLines(spTransform);
    auto itLine = kLines.begin();
    // Each search starts at the previous hit, so the lines have to occur in this order, with other
    // lines allowed in between. Neighbouring expected lines differ, so one line of output cannot
    // serve for two of them.
    for (const std::string& kLine : kExpected) {
        itLine = std::find(itLine, kLines.end(), kLine);
        ASSERT_NE(itLine, kLines.end()) << kLine;
    }
    // The nine lines are the class header, the pose's header with three lines of its own, the
    // three handles and the header of the compressed class.
    ASSERT_EQ(Tail(kLines, "--- NiBSplineTransformInterpolator ---").size(), 9u);
    const std::vector<std::string> kFirst = {"--- NiBSplineInterpolator ---", "m_fStartTime = 1.5",
                                             "m_fEndTime = 3"};
    const std::vector<std::string> kStart = Tail(kLines, kFirst[0]);
    // Taking begin() + 3 needs at least three lines in kStart; the loop above has already asserted
    // that the header and both times are present.
    EXPECT_EQ(std::vector<std::string>(kStart.begin(), kStart.begin() + 3), kFirst);
    const std::vector<std::string> kHandles = {"m_kTransCPHandle = 0", "m_kRotCPHandle = 4",
                                               "m_kScaleCPHandle = 65535",
                                               "--- NiBSplineCompTransformInterpolator ---"};
    // The compressed class contributes a header and no fields, so its header ends the text and its
    // offsets and half ranges do not appear.
    EXPECT_EQ(std::vector<std::string>(kLines.end() - 4, kLines.end()), kHandles);
    // The interpolator base's header comes first.
    const std::vector<std::string> kAll = DebugLines(spTransform);
    EXPECT_NE(std::find(kAll.begin(), kAll.end(), "--- NiInterpolator ---"), kAll.end());

    // With neither data nor basis their sections drop out, and the class's header follows the
    // times at once. An unset range prints as FLT_MAX to -FLT_MAX, with the start above the end,
    // unlike the 0 to 0 that GetKeyTimeRange gives.
    NiBSplineFloatInterpolatorPtr spFloat = new NiBSplineFloatInterpolator(nullptr, 7, nullptr);
    spFloat->SetPoseValue(0.25f);
    EXPECT_EQ(
        Tail(DebugLines(spFloat), "--- NiBSplineInterpolator ---"),
        (std::vector<std::string>{"--- NiBSplineInterpolator ---", "m_fStartTime = 3.40282e+38",
                                  "m_fEndTime = -3.40282e+38", "--- NiBSplineFloatInterpolator ---",
                                  "m_fFloatValue = 0.25", "m_kFloatCPHandle = 7"}));

    // The point and color classes list a handle but no pose value, while the float class lists
    // both, and an unset float pose prints as -FLT_MAX. The compressed variants add just their
    // header. The smart pointer in each row keeps its new object alive while the table exists.
    const struct {
        NiBSplineInterpolatorPtr m_spInterp;
        std::vector<std::string> m_kTail;
    } akSingle[] = {
        {new NiBSplinePoint3Interpolator(nullptr, 1, nullptr),
         {"--- NiBSplinePoint3Interpolator ---", "m_kPoint3CPHandle = 1"}},
        {new NiBSplineCompPoint3Interpolator(nullptr, 2, nullptr),
         {"--- NiBSplinePoint3Interpolator ---", "m_kPoint3CPHandle = 2",
          "--- NiBSplineCompPoint3Interpolator ---"}},
        {new NiBSplineColorInterpolator(nullptr, 3, nullptr),
         {"--- NiBSplineColorInterpolator ---", "m_kColorACPHandle = 3"}},
        {new NiBSplineCompColorInterpolator(nullptr, 4, nullptr),
         {"--- NiBSplineColorInterpolator ---", "m_kColorACPHandle = 4",
          "--- NiBSplineCompColorInterpolator ---"}},
        {new NiBSplineCompFloatInterpolator(nullptr, 5, nullptr),
         {"--- NiBSplineFloatInterpolator ---", "m_fFloatValue = -3.40282e+38",
          "m_kFloatCPHandle = 5", "--- NiBSplineCompFloatInterpolator ---"}},
    };
    for (const auto& kSingle : akSingle) {
        EXPECT_EQ(Tail(DebugLines(kSingle.m_spInterp), kSingle.m_kTail[0]), kSingle.m_kTail);
    }
}

} // namespace
