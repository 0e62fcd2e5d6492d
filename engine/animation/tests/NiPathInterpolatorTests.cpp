/*
 * Checks how a path interpolator turns a time into a percent and the percent into a point, and
 * optionally a rotation, on a keyed path. Small helpers build position and percent key data, and
 * Update evaluates an interpolator over a marker transform so that a test can see which parts were
 * written. Expected values come from hand arithmetic, from a dense polyline, or from calling the
 * path functions directly with the same keys. Constant-velocity tests set the flag and then call
 * UpdateArcLengths, because setting the flag builds no table. Later tests save and load
 * interpolators, write older file forms by hand, break links and cut files short.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiKeyLibrary.h"
#include "engine/animation/NiPathInterpolator.h"
#include "engine/animation/NiPathMath.h"
#include "engine/animation/NiPosData.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/startup/tests/SceneFileWriter.h"
#include "testkit/ByteBuilder.h"
#include "tools/animdata/AnimationSamples.h"

namespace {

using K = NiKeyLibrary;
using P = NiPathInterpolator;

// Scales the quarter-circle length (5 * PI for radius 10) and the bank reduction, where atan(1) *
// 4 / PI must come out as 1.
constexpr float PI = 3.14159265f;

// LinearPath
//   Linear position keys at the given times and points.
NiPosDataPtr LinearPath(const std::vector<float>& kTimes, const std::vector<NiPoint3>& kPoints) {
    // kTimes sets the number of keys and kPoints is indexed without a check, so it needs at least
    // as many entries.
    const auto uiNum = static_cast<std::uint32_t>(kTimes.size());
    NiAnimKey* pkKeys = K::GetOperations(K::POSKEY, K::LINKEY).NewArray(uiNum);
    // Keys are reached through their byte size, not by pointer arithmetic: pkKeys[ui] would step
    // by the size of the base NiAnimKey and land inside a larger NiPosKey.
    const std::uint8_t ucSize = K::GetKeySize(K::POSKEY, K::LINKEY);
    for (std::uint32_t ui = 0; ui < uiNum; ui++) {
        auto* pkKey = static_cast<NiPosKey*>(K::GetKeyAt(pkKeys, ui, ucSize));
        pkKey->m_fTime = kTimes[ui];
        pkKey->m_kPos = kPoints[ui];
    }
    NiPosDataPtr spData = new NiPosData;
    // The array came from the key library's NewArray for this content and type, and the helper
    // drops its pointer after handing it over. The type given here must match the one the array
    // was made with.
    spData->ReplaceKeys(static_cast<NiPosKey*>(pkKeys), uiNum, K::LINKEY);
    return spData;
}

// BezierPath
//   Bezier position keys at times 0, 1, 2 ... with the given points and in and out tangents.
NiPosDataPtr BezierPath(const std::vector<NiPoint3>& kPoints, const std::vector<NiPoint3>& kIn,
                        const std::vector<NiPoint3>& kOut) {
    // The points set the count. kIn and kOut need an entry for each point, also where a tangent
    // has no segment on its side, such as the first key's in tangent; callers pass ZERO there.
    const auto uiNum = static_cast<std::uint32_t>(kPoints.size());
    NiAnimKey* pkKeys = K::GetOperations(K::POSKEY, K::BEZKEY).NewArray(uiNum);
    const std::uint8_t ucSize = K::GetKeySize(K::POSKEY, K::BEZKEY);
    for (std::uint32_t ui = 0; ui < uiNum; ui++) {
        auto* pkKey = static_cast<NiBezPosKey*>(K::GetKeyAt(pkKeys, ui, ucSize));
        pkKey->m_fTime = static_cast<float>(ui);
        pkKey->m_kPos = kPoints[ui];
        pkKey->m_kInTan = kIn[ui];
        pkKey->m_kOutTan = kOut[ui];
    }
    // This gets the whole array, so it runs after the loop, when each key has its time, point and
    // tangents. Called earlier, it would derive its values from unfilled neighbours.
    K::GetOperations(K::POSKEY, K::BEZKEY).ComputeDerivedValues(pkKeys, uiNum, ucSize);
    NiPosDataPtr spData = new NiPosData;
    spData->ReplaceKeys(static_cast<NiPosKey*>(pkKeys), uiNum, K::BEZKEY);
    return spData;
}

// QuarterCircle
//   One Bezier segment from (r, 0, 0) to (0, r, 0) bending like a quarter circle of radius r.
NiPosDataPtr QuarterCircle(float fRadius) {
    // A cubic Bezier comes close to a quarter circle when its inner control points lie 0.5522847 *
    // r from the ends. The tangent of a cubic is three times that offset, so radius 10 gives 3 *
    // 0.5522847 * 10 = 16.57.
    const float fTan = 3.0f * 0.5522847f * fRadius;
    return BezierPath({NiPoint3(fRadius, 0, 0), NiPoint3(0, fRadius, 0)},
                      {NiPoint3::ZERO, NiPoint3(-fTan, 0, 0)},
                      {NiPoint3(0, fTan, 0), NiPoint3::ZERO});
}

// PercentData
//   Linear float keys at the given times and values.
NiFloatDataPtr PercentData(const std::vector<float>& kTimes, const std::vector<float>& kValues) {
    // As in LinearPath, the times set the count and kValues must be at least as long. Neither
    // order nor range is checked, so tests can pass percents such as -0.5 or 2.5.
    const auto uiNum = static_cast<std::uint32_t>(kTimes.size());
    NiAnimKey* pkKeys = K::GetOperations(K::FLOATKEY, K::LINKEY).NewArray(uiNum);
    const std::uint8_t ucSize = K::GetKeySize(K::FLOATKEY, K::LINKEY);
    for (std::uint32_t ui = 0; ui < uiNum; ui++) {
        auto* pkKey = static_cast<NiFloatKey*>(K::GetKeyAt(pkKeys, ui, ucSize));
        pkKey->m_fTime = kTimes[ui];
        pkKey->m_fValue = kValues[ui];
    }
    NiFloatDataPtr spData = new NiFloatData;
    spData->ReplaceKeys(static_cast<NiFloatKey*>(pkKeys), uiNum, K::LINKEY);
    return spData;
}

// ConstantPercent
//   One percent key holding fPercent at every time.
NiFloatDataPtr ConstantPercent(float fPercent) {
    // With the percent fixed, the time passed to Update no longer matters, and a test can aim at
    // one spot on the path directly.
    return PercentData({0.0f}, {fPercent});
}

// KeysOf
//   The path key array of a position data object.
NiPathMath::Keys KeysOf(NiPosData* pkData) {
    // The view holds a pointer to the key array, not a copy of the keys. Keep the data object
    // alive and its keys unreplaced while the view is in use.
    NiPathMath::Keys kKeys;
    kKeys.m_pkKeys = pkData->GetKeys(kKeys.m_uiNumKeys, kKeys.m_eType, kKeys.m_ucKeySize);
    return kKeys;
}

// PolylineLength
//   The length of segment uiFirst from u = 0 to fU, measured along 20,000 chords.
double PolylineLength(const NiPathMath::Keys& kKeys, std::uint32_t uiFirst, float fU) {
    // Summed in double because 20,000 short chords added to a growing float total would lose
    // digits. Chords cut corners, so the sum can fall slightly short of the true curve but,
    // rounding aside, does not exceed it.
    double dLength = 0.0;
    NiPoint3 kLast;
    NiPathMath::Position(kKeys, {uiFirst, 0.0f}, kLast);
    for (int i = 1; i <= 20000; i++) {
        NiPoint3 kPoint;
        // The steps cover 0 to fU, not the whole segment: with fU = 0.5, step 10,000 is u = 0.25.
        // Position's answer is not checked, so uiFirst must name an existing segment.
        NiPathMath::Position(kKeys, {uiFirst, fU * static_cast<float>(i) / 20000.0f}, kPoint);
        dLength += static_cast<double>((kPoint - kLast).Length());
        kLast = kPoint;
    }
    return dLength;
}

// Update
//   The interpolator's transform at fTime over a value whose scale is 7 and rotation is a
//   marker, and whether the update answered true.
bool Update(P& kInterp, float fTime, NiQuatTransform& kValue) {
    // The marker values are ones the tests do not expect as results. A translation still at (-9,
    // -9, -9), a rotation of four halves or a scale of 7 therefore means that the update left that
    // part alone.
    kValue = NiQuatTransform(NiPoint3(-9, -9, -9), NiQuaternion(0.5f, 0.5f, 0.5f, 0.5f), 7.0f);
    return kInterp.UpdateTransform(fTime, nullptr, kValue);
}

// RotationOf
//   The rotation matrix of a transform's rotation.
NiMatrix3 RotationOf(const NiQuatTransform& kValue) {
    // Comparing matrices avoids the sign ambiguity of quaternions, since q and -q are the same
    // rotation. It also lets a test read a column as the direction in which one object axis
    // points.
    NiMatrix3 kMatrix;
    kValue.GetRotate().ToRotation(kMatrix);
    return kMatrix;
}

// The tolerance is absolute and applies to each component by itself, so the distance between the
// points can be up to about 1.7 times larger.
void ExpectNear(const NiPoint3& kActual, const NiPoint3& kExpected, float fTolerance) {
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance);
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance);
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance);
}

// Compares by column, so a failure names the object axis that points the wrong way. The checks are
// EXPECTs, so the other columns are still reported.
void ExpectNear(const NiMatrix3& kActual, const NiMatrix3& kExpected, float fTolerance) {
    for (unsigned int uiCol = 0; uiCol < 3; uiCol++) {
        SCOPED_TRACE(uiCol);
        ExpectNear(kActual.GetCol(uiCol), kExpected.GetCol(uiCol), fTolerance);
    }
}

// Columns
//   The matrix of three columns.
NiMatrix3 Columns(const NiPoint3& kCol0, const NiPoint3& kCol1, const NiPoint3& kCol2) {
    // The vectors become columns, not rows: the first one is where the object's x axis ends up.
    NiMatrix3 kMatrix;
    kMatrix.FromColumns(kCol0, kCol1, kCol2);
    return kMatrix;
}

// Reloaded
//   pkInterp saved and loaded back as a path interpolator (links resolved), or null.
NiRefPtr<NiPathInterpolator> Reloaded(NiObject* pkInterp) {
    // The returned pointer takes its own reference before spLoaded lets go, so the loaded object
    // survives the return. Callers assert that the result is not null before using it.
    NiRefPtr<NiObject> spLoaded = RoundTrip(pkInterp);
    return NiDynamicCast<NiPathInterpolator>(static_cast<NiObject*>(spLoaded));
}

// The straight two-key path of the examples: (0, 0, 0) at key time 0 to (10, 0, 0) at 1.
NiPosDataPtr StraightPath() {
    // With percent keys (0, 0) and (1, 1), time t puts the object at x = 10 * t, which is where
    // the 5 at time 0.5 and the 2.5 at 0.25 come from.
    return LinearPath({0.0f, 1.0f}, {NiPoint3(0, 0, 0), NiPoint3(10, 0, 0)});
}

// Three keys whose segments are 2 and 8 long, at key times 0, 0.5 and 1.
NiPosDataPtr UnevenPath() {
    // Equal key-time steps over unequal lengths make the two lookups disagree: 0.5 is x = 2 by key
    // time but x = 5 by arc length. A test on an even path could not tell them apart.
    return LinearPath({0.0f, 0.5f, 1.0f},
                      {NiPoint3(0, 0, 0), NiPoint3(2, 0, 0), NiPoint3(10, 0, 0)});
}

using PathInterpolatorTest = AnimationTest;

// ---- defaults and channels ------------------------------------------------------------------

TEST_F(PathInterpolatorTest, ANewInterpolatorHasTheDefaultsAndTwoChannels) {
    NiPathInterpolatorPtr spEmpty = new NiPathInterpolator;
    EXPECT_EQ(spEmpty->GetFlags(), 3);
    EXPECT_EQ(spEmpty->GetPathLength(), -1.0f);
    // The out parameters start at values that would be wrong answers, here and below, so the
    // checks show that an interpolator without data still writes them.
    std::uint32_t uiCount = 9;
    EXPECT_EQ(spEmpty->GetSegmentLengths(uiCount), nullptr);
    EXPECT_EQ(uiCount, 0u);
    EXPECT_EQ(spEmpty->GetBankDirection(), 1);
    EXPECT_EQ(spEmpty->GetMaxBankAngle(), 0.0f);
    EXPECT_EQ(spEmpty->GetSmoothing(), 0.0f);
    EXPECT_EQ(spEmpty->GetFollowAxis(), 0);
    EXPECT_EQ(spEmpty->GetMaxCurvature(), 0.0f);
    EXPECT_TRUE(spEmpty->IsTransformValueSupported());
    EXPECT_FALSE(spEmpty->IsFloatValueSupported());
    EXPECT_EQ(spEmpty->GetKeyChannelCount(), 2);
    std::uint32_t uiNum = 5;
    K::KeyType eType = K::LINKEY;
    std::uint8_t ucSize = 5;
    EXPECT_EQ(spEmpty->GetPathKeys(uiNum, eType, ucSize), nullptr);
    EXPECT_EQ(uiNum, 0u);
    EXPECT_EQ(eType, K::NULLKEY);
    EXPECT_EQ(ucSize, 0);
    float fBegin = 1.0f;
    float fEnd = 1.0f;
    spEmpty->GetKeyTimeRange(fBegin, fEnd);
    EXPECT_EQ(fBegin, 0.0f);
    EXPECT_EQ(fEnd, 0.0f);
    NiQuatTransform kValue;
    // Without data the update answers false and must not touch the value, hence the checks for the
    // marker's scale and translation.
    EXPECT_FALSE(Update(*spEmpty, 0.5f, kValue));
    EXPECT_EQ(kValue.GetScale(), 7.0f);
    EXPECT_EQ(kValue.GetTranslate(), NiPoint3(-9, -9, -9));

    // The path keys span 0 to 1 and the percent keys 0.25 to 2, so the time range checked further
    // down shows which channel it was taken from.
    NiPosDataPtr spPath = UnevenPath();
    NiFloatDataPtr spPercent = PercentData({0.25f, 2.0f}, {0.0f, 1.0f});
    NiPathInterpolatorPtr spInterp = new NiPathInterpolator(spPath, spPercent);
    struct Channel {
        std::uint16_t m_usChannel;
        K::KeyContent m_eContent;
        std::uint32_t m_uiCount;
        K::KeyType m_eType;
        std::uint8_t m_ucStride;
        bool m_bArray;
    };
    // Channel 0 is the path and channel 1 the percent. 2 is the first number past the end and 7
    // one well beyond; both must answer with empty values.
    const Channel akChannels[] = {
        {0, K::POSKEY, 3, K::LINKEY, K::GetKeySize(K::POSKEY, K::LINKEY), true},
        {1, K::FLOATKEY, 2, K::LINKEY, K::GetKeySize(K::FLOATKEY, K::LINKEY), true},
        {2, NiKeyBasedInterpolator::NO_CHANNEL_CONTENT, 0, K::NULLKEY, 0, false},
        {7, NiKeyBasedInterpolator::NO_CHANNEL_CONTENT, 0, K::NULLKEY, 0, false},
    };
    for (const Channel& kChannel : akChannels) {
        SCOPED_TRACE(kChannel.m_usChannel);
        EXPECT_EQ(spInterp->GetKeyContent(kChannel.m_usChannel), kChannel.m_eContent);
        EXPECT_EQ(spInterp->GetKeyCount(kChannel.m_usChannel), kChannel.m_uiCount);
        EXPECT_EQ(spInterp->GetKeyType(kChannel.m_usChannel), kChannel.m_eType);
        EXPECT_EQ(spInterp->GetKeyStride(kChannel.m_usChannel), kChannel.m_ucStride);
        EXPECT_EQ(spInterp->GetKeyArray(kChannel.m_usChannel) != nullptr, kChannel.m_bArray);
        EXPECT_FALSE(spInterp->GetChannelPosed(kChannel.m_usChannel));
    }
    // The direct accessor must return the same array as channel 0, not merely equal keys.
    EXPECT_EQ(spInterp->GetPathKeys(uiNum, eType, ucSize), spInterp->GetKeyArray(0));
    EXPECT_EQ(uiNum, 3u);
    // The time range is the percent keys' alone.
    spInterp->GetKeyTimeRange(fBegin, fEnd);
    EXPECT_EQ(fBegin, 0.25f);
    EXPECT_EQ(fEnd, 2.0f);
    // Nothing collapses.
    spInterp->CollapseToPose();
    EXPECT_EQ(spInterp->GetPathData(), spPath);
    EXPECT_EQ(spInterp->GetPercentData(), spPercent);

    // The lines are copied into std::string because kStrings, and the text it holds, is gone when
    // the lambda returns.
    const std::vector<std::string> kLines = [&] {
        NiDebugStringArray kStrings;
        spInterp->GetDebugStrings(kStrings);
        std::vector<std::string> kResult;
        for (std::uint32_t ui = 0; ui < kStrings.GetSize(); ui++) {
            kResult.emplace_back(kStrings.GetAt(ui));
        }
        return kResult;
    }();
    // Must stop the test when it fails: with fewer than two lines, size() - 2 would wrap around to
    // a huge unsigned index.
    ASSERT_GE(kLines.size(), 2u);
    EXPECT_EQ(kLines[kLines.size() - 2], "--- NiKeyBasedInterpolator ---");
    EXPECT_EQ(kLines.back(), "--- NiPathInterpolator ---");
}

// ---- positions ------------------------------------------------------------------------------

TEST_F(PathInterpolatorTest, HalfwayOnAStraightPathIsFiveAndOnlyTheTranslationChanges) {
    // The percent runs from 0 to 1 over times 0 to 1, so time 0.5 gives percent 0.5 and x = 5.
    NiPathInterpolatorPtr spInterp =
        new NiPathInterpolator(StraightPath(), PercentData({0, 1}, {0, 1}));
    NiQuatTransform kValue;
    ASSERT_TRUE(Update(*spInterp, 0.5f, kValue));
    ExpectNear(kValue.GetTranslate(), NiPoint3(5, 0, 0), 1e-6f);
    EXPECT_EQ(kValue.GetRotate(), NiQuaternion(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(kValue.GetScale(), 7.0f);
    EXPECT_EQ(spInterp->GetLastTime(), 0.5f);
}

// By key time, percents outside the keys clamp to the ends. By arc length they wrap, and whole
// numbers need care: 1 stays at the end, -1 also gives the end, but 2 gives the start. For an
// inner value, 0.5 of length 10 is 5; the first segment uses 2 of it, the remaining 3 of 8 give u
// = 0.375, and x = 2 + 3 = 5.
TEST_F(PathInterpolatorTest, PercentsFindTheirPointsByKeyTimeOrByArcLength) {
    struct Case {
        const char* m_pcLabel;
        float m_fPercent;
        bool m_bConstantVelocity;
        NiPoint3 m_kExpected;
    };
    // Segments of length 2 (key times 0 to 0.5) and 8 (0.5 to 1): by key time 0.5 is the
    // middle key, by arc length it is 5 along.
    const Case akCases[] = {
        {"key time 0.5", 0.5f, false, NiPoint3(2, 0, 0)},
        {"key time 0.75", 0.75f, false, NiPoint3(6, 0, 0)},
        {"key time before the first", -3.0f, false, NiPoint3(0, 0, 0)},
        {"key time after the last", 1.25f, false, NiPoint3(10, 0, 0)},
        {"half the arc length", 0.5f, true, NiPoint3(5, 0, 0)},
        {"1.25 is 0.25", 1.25f, true, NiPoint3(2.5f, 0, 0)},
        {"-0.25 is 0.75", -0.25f, true, NiPoint3(7.5f, 0, 0)},
        {"exactly 1 is the last key", 1.0f, true, NiPoint3(10, 0, 0)},
        {"0 is the first key", 0.0f, true, NiPoint3(0, 0, 0)},
        {"-1 wraps to the last key", -1.0f, true, NiPoint3(10, 0, 0)},
        {"2 wraps to the first key", 2.0f, true, NiPoint3(0, 0, 0)},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        NiPathInterpolatorPtr spInterp =
            new NiPathInterpolator(UnevenPath(), ConstantPercent(kCase.m_fPercent));
        // The flag selects lookup by length and the table supplies the lengths, so the table is
        // made before Update is called.
        if (kCase.m_bConstantVelocity) {
            spInterp->SetFlags(spInterp->GetFlags() | P::CONSTANT_VELOCITY);
            spInterp->UpdateArcLengths();
        }
        NiQuatTransform kValue;
        ASSERT_TRUE(Update(*spInterp, 0.3f, kValue));
        ExpectNear(kValue.GetTranslate(), kCase.m_kExpected, 1e-4f);
    }
}

// Compares the table lookup with an independent measure: the segment and u that were found are
// turned back into a distance along the path and held against the percent of the polyline's total.
TEST_F(PathInterpolatorTest, HalfTheArcLengthOfACurvedPathIsFoundWithinTheTolerance) {
    // Two Bezier segments of different lengths: a quarter circle of radius 10, then a longer,
    // bent stretch.
    const float fTan = 3.0f * 0.5522847f * 10.0f;
    // The middle key has the same in and out tangent, so the path passes it without a corner. The
    // last point leaves the xy plane, which brings z into the measured length.
    NiPosDataPtr spPath = BezierPath({NiPoint3(10, 0, 0), NiPoint3(0, 10, 0), NiPoint3(-20, 25, 5)},
                                     {NiPoint3::ZERO, NiPoint3(-fTan, 0, 0), NiPoint3(-10, 0, 10)},
                                     {NiPoint3(0, fTan, 0), NiPoint3(-fTan, 0, 0), NiPoint3::ZERO});
    const NiPathMath::Keys kKeys = KeysOf(spPath);
    // Reference lengths, measured without the arc-length code under test. They are taken once,
    // since the three percents share one path.
    const double dFirst = PolylineLength(kKeys, 0, 1.0f);
    const double dTotal = dFirst + PolylineLength(kKeys, 1, 1.0f);

    for (float fPercent : {0.5f, 0.2f, 0.9f}) {
        SCOPED_TRACE(fPercent);
        NiPathInterpolatorPtr spInterp = new NiPathInterpolator(spPath, ConstantPercent(fPercent));
        spInterp->SetFlags(P::DEFAULT_FLAGS | P::CONSTANT_VELOCITY);
        spInterp->UpdateArcLengths();
        EXPECT_NEAR(spInterp->GetPathLength(), dTotal, 1e-3 * dTotal);

        std::uint32_t uiCount = 0;
        const float* pfLengths = spInterp->GetSegmentLengths(uiCount);
        ASSERT_EQ(uiCount, 3u);
        std::uint32_t uiCache = 0;
        // The braces hold the cumulative lengths, their count and the total. uiCache is both the
        // segment where the search starts and the place where it leaves the one it found.
        const NiPathMath::Segment kSegment = NiPathMath::FindSegmentByLength(
            kKeys, fPercent, {pfLengths, uiCount, spInterp->GetPathLength()}, uiCache);
        // Three keys make two segments, so 0 and 1 are the valid answers. It also guards the
        // polyline call below, which reads the key after the segment's first.
        ASSERT_LE(kSegment.m_uiFirst, 1u);
        // m_fU is local to its segment, so a point in segment 1 has the whole of segment 0 behind
        // it.
        const double dAlong = (kSegment.m_uiFirst == 1 ? dFirst : 0.0) +
                              PolylineLength(kKeys, kSegment.m_uiFirst, kSegment.m_fU);
        EXPECT_NEAR(dAlong, fPercent * dTotal, 2e-3);
        EXPECT_EQ(uiCache, kSegment.m_uiFirst);

        NiQuatTransform kValue;
        // The interpolator must arrive at the point that the direct lookup found, which ties
        // Update to the same table and search.
        ASSERT_TRUE(Update(*spInterp, 0.0f, kValue));
        NiPoint3 kExpected;
        ASSERT_TRUE(NiPathMath::Position(kKeys, kSegment, kExpected));
        ExpectNear(kValue.GetTranslate(), kExpected, 1e-5f);
    }
}

// ---- the arc-length table -------------------------------------------------------------------

TEST_F(PathInterpolatorTest, TheArcLengthTableMeasuresStraightLinesAndAQuarterCircle) {
    // The segments measure 5 (a 3-4-5 triangle) and 12 (straight up z), so the cumulative table
    // reads 0, 5, 17. Entry i is the length up to key i, which gives one entry per key, not per
    // segment.
    NiPosDataPtr spLine =
        LinearPath({0, 1, 2}, {NiPoint3(0, 0, 0), NiPoint3(3, 4, 0), NiPoint3(3, 4, 12)});
    NiPathInterpolatorPtr spLineInterp = new NiPathInterpolator(spLine, ConstantPercent(0));
    spLineInterp->UpdateArcLengths();
    EXPECT_EQ(spLineInterp->GetFlags() & P::ARC_LENGTHS_STALE, 0);
    std::uint32_t uiCount = 0;
    const float* pfLine = spLineInterp->GetSegmentLengths(uiCount);
    ASSERT_NE(pfLine, nullptr);
    ASSERT_EQ(uiCount, 3u);
    EXPECT_EQ(pfLine[0], 0.0f);
    EXPECT_NEAR(pfLine[1], 5.0f, 1e-5f);
    EXPECT_NEAR(pfLine[2], 17.0f, 1e-5f);
    // The path length is the table's last entry itself, so exact equality is right here.
    EXPECT_EQ(spLineInterp->GetPathLength(), pfLine[2]);
    // A part of a straight segment is that part of its length.
    EXPECT_NEAR(NiPathMath::SegmentLength(KeysOf(spLine), 1, 0.25f), 3.0f, 1e-5f);

    NiPosDataPtr spArc = QuarterCircle(10.0f);
    NiPathInterpolatorPtr spArcInterp = new NiPathInterpolator(spArc, ConstantPercent(0));
    spArcInterp->UpdateArcLengths();
    const float* pfArc = spArcInterp->GetSegmentLengths(uiCount);
    ASSERT_NE(pfArc, nullptr);
    ASSERT_EQ(uiCount, 2u);
    // Two checks with different meanings: the polyline measures this very Bezier curve, while 5 *
    // PI = 15.708 is the true quarter circle it only approximates, which is why the second
    // tolerance is wider.
    EXPECT_NEAR(pfArc[1], PolylineLength(KeysOf(spArc), 0, 1.0f), 1e-3);
    EXPECT_NEAR(pfArc[1], 5.0f * PI, 5e-3f);
    EXPECT_NEAR(NiPathMath::SegmentLength(KeysOf(spArc), 0, 0.5f),
                PolylineLength(KeysOf(spArc), 0, 0.5f), 1e-3);

    // Once made, the table stays, even when marked stale again.
    spArcInterp->SetFlags(spArcInterp->GetFlags() | P::ARC_LENGTHS_STALE);
    // The array must be the same one as before, while the stale bit is cleared all the same. The
    // bit alone therefore does not bring new lengths after a path has changed.
    spArcInterp->UpdateArcLengths();
    EXPECT_EQ(spArcInterp->GetSegmentLengths(uiCount), pfArc);
    EXPECT_EQ(spArcInterp->GetFlags() & P::ARC_LENGTHS_STALE, 0);
}

// Both inputs are needed: at least two path keys to form a segment and at least one percent key.
// The rows take away one or the other, and the update must then fail without writing.
TEST_F(PathInterpolatorTest, FewerThanTwoPathKeysGiveNoUpdateAndNoTable) {
    struct Case {
        const char* m_pcLabel;
        NiPosDataPtr m_spPath;
        NiFloatDataPtr m_spPercent;
    };
    const Case akCases[] = {
        {"one path key", LinearPath({0}, {NiPoint3(1, 2, 3)}), ConstantPercent(0.5f)},
        {"path data without keys", new NiPosData, ConstantPercent(0.5f)},
        {"no path data", nullptr, ConstantPercent(0.5f)},
        {"no percent data", StraightPath(), nullptr},
        {"percent data without keys", StraightPath(), new NiFloatData},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        for (bool bConstantVelocity : {false, true}) {
            NiPathInterpolatorPtr spInterp =
                new NiPathInterpolator(kCase.m_spPath, kCase.m_spPercent);
            // The rotation options are on as well, so a missing path or percent must stop the
            // update before a frame is computed or the rotation is written.
            spInterp->SetFlags(P::DEFAULT_FLAGS | P::FOLLOW | P::BANK | P::CURVE_FRAME |
                               (bConstantVelocity ? P::CONSTANT_VELOCITY : 0));
            spInterp->UpdateArcLengths();
            NiQuatTransform kValue;
            EXPECT_FALSE(Update(*spInterp, 0.5f, kValue));
            EXPECT_EQ(kValue, NiQuatTransform(NiPoint3(-9, -9, -9),
                                              NiQuaternion(0.5f, 0.5f, 0.5f, 0.5f), 7.0f));
            // The same time again: still nothing was remembered.
            EXPECT_FALSE(Update(*spInterp, 0.5f, kValue));
            // The rows that lack percents have a usable two-key path and do get a table, so these
            // checks apply to the rows with a short or absent path. There the stale bit is cleared
            // although nothing could be measured.
            if (spInterp->GetKeyCount(0) < 2) {
                std::uint32_t uiCount = 0;
                EXPECT_EQ(spInterp->GetSegmentLengths(uiCount), nullptr);
                EXPECT_EQ(spInterp->GetPathLength(), -1.0f);
                EXPECT_EQ(spInterp->GetFlags() & P::ARC_LENGTHS_STALE, 0);
            }
            // A loaded copy computes no table either.
            NiRefPtr<NiPathInterpolator> spLoaded = Reloaded(spInterp);
            ASSERT_NE(spLoaded, nullptr);
            // The path pointer is tested first, so the row without path data skips the table check
            // after loading.
            if (spLoaded->GetPathData() && spLoaded->GetKeyCount(0) < 2) {
                std::uint32_t uiCount = 0;
                EXPECT_EQ(spLoaded->GetSegmentLengths(uiCount), nullptr);
            }
            EXPECT_FALSE(Update(*spLoaded, 0.5f, kValue));
        }
    }
    // The path arithmetic answers the first segment and the identity.
    NiPosDataPtr spOne = LinearPath({0}, {NiPoint3(1, 2, 3)});
    // With one key there is no segment 4 to start from, so the search must fall back to segment 0.
    std::uint32_t uiCache = 4;
    const NiPathMath::Segment kSegment =
        NiPathMath::FindSegmentByTime(KeysOf(spOne), 0.5f, uiCache);
    EXPECT_EQ(kSegment.m_uiFirst, 0u);
    EXPECT_EQ(NiPathMath::FollowMatrix(KeysOf(spOne), kSegment, {}), NiMatrix3::IDENTITY);
    NiPoint3 kPoint(8, 8, 8);
    // A failed Position leaves its output alone, which is why the point starts at (8, 8, 8).
    EXPECT_FALSE(NiPathMath::Position(KeysOf(spOne), kSegment, kPoint));
    EXPECT_EQ(kPoint, NiPoint3(8, 8, 8));
    // Likewise the total keeps its -1 when no table can be made, the same value that GetPathLength
    // reports for a missing table.
    float fTotal = -1.0f;
    EXPECT_EQ(NiPathMath::ComputeArcLengths(KeysOf(spOne), fTotal), nullptr);
    EXPECT_EQ(fTotal, -1.0f);
}

// Five keys make segments 0 to 3, and segment 3 is the last that has a key after it. An index of 4
// would read past the array, so both searches must stay at 3 or below even for unordered times,
// infinities and NaN.
TEST_F(PathInterpolatorTest, KeysOutOfOrderAndOddPercentsStayInsideTheKeyArray) {
    // Key times 0, 2, 1, 3, 4: no search may leave the four segments.
    NiPosDataPtr spPath = LinearPath({0.0f, 2.0f, 1.0f, 3.0f, 4.0f},
                                     {NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(1, 1, 0),
                                      NiPoint3(0, 1, 0), NiPoint3(0, 0, 1)});
    const NiPathMath::Keys kKeys = KeysOf(spPath);
    const float afPercents[] = {-1.0f,
                                0.0f,
                                0.25f,
                                0.5f,
                                0.75f,
                                1.0f,
                                1.5f,
                                2.0f,
                                2.5f,
                                3.0f,
                                9.0f,
                                std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity()};
    float fTotal = -1.0f;
    std::unique_ptr<float[]> spLengths = NiPathMath::ComputeArcLengths(kKeys, fTotal);
    ASSERT_NE(spLengths, nullptr);
    for (float fPercent : afPercents) {
        SCOPED_TRACE(fPercent);
        // 0, 2 and 3 are valid starting segments. 4 is the last key, which starts no segment, and
        // 100 lies outside the array, as a cache could after the path lost keys.
        for (std::uint32_t uiStart : {0u, 2u, 3u, 4u, 100u}) {
            std::uint32_t uiCache = uiStart;
            const NiPathMath::Segment kByTime =
                NiPathMath::FindSegmentByTime(kKeys, fPercent, uiCache);
            EXPECT_LE(kByTime.m_uiFirst, 3u);
            // Comparisons with NaN are false, so a NaN percent can give no u that passes a range
            // check. Its segment index must be valid nevertheless.
            if (!std::isnan(fPercent)) {
                EXPECT_GE(kByTime.m_fU, 0.0f);
                EXPECT_LE(kByTime.m_fU, 1.0f);
            }
            // The search by time has overwritten the cache, so it is reset to give the second
            // search the same start.
            uiCache = uiStart;
            const NiPathMath::Segment kByLength = NiPathMath::FindSegmentByLength(
                kKeys, fPercent, {spLengths.get(), 5, fTotal}, uiCache);
            EXPECT_LE(kByLength.m_uiFirst, 3u);
        }
    }
    // The search takes a key at the percent or a pair around it, starting from the cache.
    std::uint32_t uiCache = 0;
    // From segment 0 the times 0 and 2 enclose 1, so the search stops there with u = 0.5 and does
    // not go on to key 2, whose time is exactly 1.
    NiPathMath::Segment kSegment = NiPathMath::FindSegmentByTime(kKeys, 1.0f, uiCache);
    EXPECT_EQ(kSegment.m_uiFirst, 0u); // 0 < 1 < 2
    EXPECT_EQ(uiCache, 0u);
    uiCache = 2;
    kSegment = NiPathMath::FindSegmentByTime(kKeys, 1.0f, uiCache);
    EXPECT_EQ(kSegment.m_uiFirst, 2u); // the key at 1
    EXPECT_EQ(kSegment.m_fU, 0.0f);
    uiCache = 3;
    // Segment 3 spans 3 to 4 and does not hold 1.5. The search wraps to segment 0, spanning 0 to
    // 2, where u = 1.5 / 2 = 0.75.
    kSegment = NiPathMath::FindSegmentByTime(kKeys, 1.5f, uiCache);
    EXPECT_EQ(kSegment.m_uiFirst, 0u); // wrapped to 0 after the last segment
    EXPECT_FLOAT_EQ(kSegment.m_fU, 0.75f);

    // The interpolator answers from inside the array at any time, with every option on, also
    // when its table was made for fewer keys than its path now has.
    NiPathInterpolatorPtr spInterp =
        new NiPathInterpolator(spPath, PercentData({0, 1, 2}, {-0.5f, 2.5f, 0.25f}));
    // Sets bits 0 to 6 together. The percent keys above run from -0.5 to 2.5, so the wrapping at
    // both ends is exercised as well.
    spInterp->SetFlags(0x7F);
    spInterp->SetSmoothing(0.3f);
    spInterp->SetMaxBankAngle(1.0f);
    spInterp->SetFollowAxis(2);
    spInterp->UpdateArcLengths();
    NiRefPtr<NiPosData> spShort = LinearPath({0, 1}, {NiPoint3(0, 0, 0), NiPoint3(1, 0, 0)});
    NiPathInterpolatorPtr spStale = new NiPathInterpolator(spShort, ConstantPercent(0.6f));
    spStale->SetFlags(P::DEFAULT_FLAGS | P::CONSTANT_VELOCITY);
    // The table must be made while the path has two keys. The swap to four keys below then leaves
    // a table of two entries beside a longer path.
    spStale->UpdateArcLengths();
    spShort->ReplaceKeys(static_cast<NiPosKey*>(K::GetOperations(K::POSKEY, K::LINKEY).NewArray(4)),
                         4, K::LINKEY);
    // The times reach before and past the percent keys. The checks cover only that an answer is
    // given, not where it lies.
    for (float fTime : {-1.0f, 0.0f, 0.3f, 0.7f, 1.0f, 1.5f, 2.0f, 5.0f}) {
        NiQuatTransform kValue;
        EXPECT_TRUE(Update(*spInterp, fTime, kValue));
        EXPECT_TRUE(Update(*spStale, fTime, kValue));
    }
}

// ---- the follow matrix ----------------------------------------------------------------------

TEST_F(PathInterpolatorTest, FollowingAStraightPathTurnsTheChosenAxisAlongIt) {
    // Each expected matrix lists where the object's x, y and z axes point. With the path along +x,
    // the column of the chosen axis is +x, or -x when flipped, and the other two keep the matrix a
    // proper rotation. For axis 1 the columns are -y, x, z, and (-y) cross x = z. Flipping negates
    // two columns at once, so the handedness stays and a quaternion can still hold the result.
    struct Case {
        const char* m_pcLabel;
        std::int16_t m_sAxis;
        bool m_bFlip;
        NiMatrix3 m_kExpected;
    };
    const NiPoint3 kX(1, 0, 0);
    const NiPoint3 kY(0, 1, 0);
    const NiPoint3 kZ(0, 0, 1);
    const Case akCases[] = {
        {"x", 0, false, Columns(kX, kY, kZ)},
        // Follow axis 1: the object's y axis points along +x.
        {"y", 1, false, Columns(-kY, kX, kZ)},
        {"z", 2, false, Columns(-kZ, kY, kX)},
        {"x flipped", 0, true, Columns(-kX, -kY, kZ)},
        {"y flipped", 1, true, Columns(kY, -kX, kZ)},
        {"an axis past z counts as x", 3, false, Columns(kX, kY, kZ)},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        NiPathInterpolatorPtr spInterp =
            new NiPathInterpolator(StraightPath(), PercentData({0, 1}, {0, 1}));
        spInterp->SetFlags(P::DEFAULT_FLAGS | P::FOLLOW | (kCase.m_bFlip ? P::FLIP : 0));
        spInterp->SetFollowAxis(kCase.m_sAxis);
        NiQuatTransform kValue;
        ASSERT_TRUE(Update(*spInterp, 0.5f, kValue));
        ExpectNear(RotationOf(kValue), kCase.m_kExpected, 1e-5f);
        ExpectNear(kValue.GetTranslate(), NiPoint3(5, 0, 0), 1e-5f);
        EXPECT_EQ(kValue.GetScale(), 7.0f);
        if (kCase.m_sAxis == 1 && !kCase.m_bFlip) {
            ExpectNear(RotationOf(kValue).GetCol(1), kX, 1e-5f);
        }
    }
}

// Bank tilts the follow frame about the path tangent. The angle is the maximum times the
// direction, reduced where the curvature is below the known peak. The first part has a peak of 0
// and so gets the full angle; the second needs a loaded interpolator, because the peak is filled
// in on loading.
TEST_F(PathInterpolatorTest, AFullBankTurnsAboutTheTangentByTheBankAngleTimesItsDirection) {
    // A straight path has curvature 0, which is not below a maximum curvature of 0.
    for (std::int32_t iDirection : {1, -1}) {
        SCOPED_TRACE(iDirection);
        NiPathInterpolatorPtr spInterp =
            new NiPathInterpolator(StraightPath(), PercentData({0, 1}, {0, 1}));
        spInterp->SetFlags(P::DEFAULT_FLAGS | P::FOLLOW | P::BANK);
        spInterp->SetMaxBankAngle(0.5f);
        spInterp->SetBankDirection(iDirection);
        NiQuatTransform kValue;
        ASSERT_TRUE(Update(*spInterp, 0.25f, kValue));
        // The engine's rotation by a about x: rows (1, 0, 0), (0, c, s), (0, -s, c).
        const float fA = 0.5f * static_cast<float>(iDirection);
        // Changing the direction changes the sign of the sines and leaves the cosines: for 0.5
        // they are 0.479 and 0.878, for -0.5 they are -0.479 and 0.878.
        const NiMatrix3 kExpected(1, 0, 0, 0, std::cos(fA), std::sin(fA), 0, -std::sin(fA),
                                  std::cos(fA));
        ExpectNear(RotationOf(kValue), kExpected, 1e-5f);
    }

    // On a curved, loaded path the bank is full where the curvature peaks and reduced to
    // atan(k / peak) * 4 / pi of it elsewhere.
    NiPathInterpolatorPtr spCurved =
        new NiPathInterpolator(QuarterCircle(10.0f), ConstantPercent(0));
    spCurved->SetFlags(P::DEFAULT_FLAGS | P::FOLLOW | P::BANK);
    spCurved->SetMaxBankAngle(0.8f);
    spCurved->SetBankDirection(-1);
    // The round trip is needed for the curvature, not for the file: a newly built interpolator
    // reports a maximum of 0, which would switch the reduction off.
    NiRefPtr<NiPathInterpolator> spLoaded = Reloaded(spCurved);
    ASSERT_NE(spLoaded, nullptr);
    const NiPathMath::Keys kKeys = KeysOf(spLoaded->GetPathData());
    const float fPeak = spLoaded->GetMaxCurvature();
    ASSERT_GT(fPeak, 0.0f);
    EXPECT_EQ(fPeak, NiPathMath::PeakCurvature(kKeys));
    float fPeakU = 0.0f;
    float fLowU = 0.0f;
    float fLowK = FLT_MAX;
    // Samples u = 0, 0.05 up to 1 for the points of highest and lowest curvature. The match with
    // fPeak is exact, so the step and the way u is formed matter; if no sample gave the same
    // float, fPeakU would stay at 0.
    for (int i = 0; i <= 20; i++) {
        const float fU = static_cast<float>(i) * 0.05f;
        NiPoint3 kT, kN, kB;
        float fK = 0.0f;
        K::CoordinateFrame(fU, kKeys.KeyAt(0), kKeys.KeyAt(1), kKeys.m_eType, kT, kN, kB, fK);
        if (fK == fPeak) {
            fPeakU = fU;
        }
        if (fK < fLowK) {
            fLowK = fK;
            fLowU = fU;
        }
    }
    for (float fU : {fPeakU, fLowU}) {
        SCOPED_TRACE(fU);
        NiPoint3 kT, kN, kB;
        float fK = 0.0f;
        K::CoordinateFrame(fU, kKeys.KeyAt(0), kKeys.KeyAt(1), kKeys.m_eType, kT, kN, kB, fK);
        // The full angle is the maximum 0.8 times the direction -1.
        float fAngle = -0.8f;
        if (fK < fPeak) {
            // At k = peak the factor is atan(1) * 4 / PI = 1, so it joins the full bank without a
            // jump. At half the peak, atan(0.5) = 0.4636 gives a factor of 0.59 and an angle of
            // about -0.47.
            fAngle = std::atan(fK / fPeak) * fAngle * 4.0f / PI;
        }
        // Despite its name, this vector is level: it is perpendicular to z and to the tangent. For
        // a tangent along +x it is +y, and the third column becomes +z, which gives the unbanked
        // identity. A tangent along z would leave the cross product without a direction.
        const NiPoint3 kUp = NiPoint3::NormalizedCross(NiPoint3::UNIT_Z, kT);
        NiMatrix3 kBank;
        kBank.MakeRotation(fAngle, kT);
        // The bank goes on the left because its axis kT is given in the path's space, not in the
        // object's.
        const NiMatrix3 kExpected = kBank * Columns(kT, kUp, NiPoint3::Cross(kT, kUp));
        // The option braces hold, in order, the flags, smoothing, follow axis, maximum bank angle,
        // maximum curvature and bank direction. The order matters, since several neighbours are
        // plain numbers.
        const NiMatrix3 kActual = NiPathMath::FollowMatrix(
            kKeys, {0, fU},
            {static_cast<std::uint16_t>(P::FOLLOW | P::BANK), 0.0f, 0, 0.8f, fPeak, -1});
        ExpectNear(kActual, kExpected, 1e-5f);
        if (fU == fPeakU) {
            // The full bank: the same as with no curvature limit at all.
            ExpectNear(kActual,
                       NiPathMath::FollowMatrix(kKeys, {0, fU},
                                                {static_cast<std::uint16_t>(P::FOLLOW | P::BANK),
                                                 0.0f, 0, 0.8f, 0.0f, -1}),
                       1e-6f);
        }
    }
    // The interpolator delivers the same matrix (key times 0 and 1: the percent is u).
    NiPathInterpolatorPtr spAtPeak =
        new NiPathInterpolator(spLoaded->GetPathData(), ConstantPercent(fPeakU));
    spAtPeak->SetFlags(P::DEFAULT_FLAGS | P::FOLLOW | P::BANK);
    spAtPeak->SetMaxBankAngle(0.8f);
    spAtPeak->SetBankDirection(-1);
    // Loaded again so that the maximum curvature is set. The path and percent then put the lookup
    // at fPeakU, where the bank is full.
    NiRefPtr<NiPathInterpolator> spAtPeakLoaded = Reloaded(spAtPeak);
    NiQuatTransform kValue;
    ASSERT_TRUE(Update(*spAtPeakLoaded, 0.0f, kValue));
    ExpectNear(RotationOf(kValue),
               NiPathMath::FollowMatrix(
                   kKeys, {0, fPeakU},
                   {static_cast<std::uint16_t>(P::FOLLOW | P::BANK), 0.0f, 0, 0.8f, fPeak, -1}),
               1e-5f);
}

// Normals of neighbouring segments can differ at their shared key, so within the smoothing
// distance of it the frame mixes two of them. The tangent is not mixed and stays the curve's own
// at u. On a closed path the mixing also runs between the last and the first segment.
TEST_F(PathInterpolatorTest, TheCurveFrameBlendsNormalsNearSegmentEnds) {
    // Three Bezier segments bending in different planes, key times 0, 1, 2, 3.
    NiPosDataPtr spPath = BezierPath(
        {NiPoint3(0, 0, 0), NiPoint3(10, 0, 0), NiPoint3(10, 10, 0), NiPoint3(10, 10, 10)},
        {NiPoint3::ZERO, NiPoint3(5, -5, 0), NiPoint3(0, 10, 5), NiPoint3(0, 5, 10)},
        {NiPoint3(5, 5, 0), NiPoint3(5, 5, 2), NiPoint3(-3, 0, 10), NiPoint3::ZERO});
    const NiPathMath::Keys kKeys = KeysOf(spPath);
    // The binormal is dropped because the expected matrix takes its third column from the tangent
    // and the possibly blended normal.
    auto Frame = [&](std::uint32_t uiFirst, float fU, NiPoint3& kT, NiPoint3& kN, float& fK) {
        NiPoint3 kB;
        K::CoordinateFrame(fU, kKeys.KeyAt(uiFirst), kKeys.KeyAt(uiFirst + 1), kKeys.m_eType, kT,
                           kN, kB, fK);
    };
    struct Case {
        const char* m_pcLabel;
        std::uint32_t m_uiFirst;
        float m_fU;
        bool m_bOpen;
        int m_iBlendWith; // -1: none; else the other segment
        bool m_bNearEnd;
    };
    const float fS = 0.2f;
    // Three segments, smoothing 0.2: 0.9 lies in the end zone, 0.1 in the start zone and 0.5 in
    // neither. On the open path the outermost zones have no neighbour and keep the curve's own
    // normal; on the closed one, segments 2 and 0 serve each other.
    const Case akCases[] = {
        {"middle of a segment", 1, 0.5f, true, -1, false},
        {"near the end: the next segment", 0, 0.9f, true, 1, true},
        {"near the start: the previous segment", 1, 0.1f, true, 0, false},
        {"open: nothing after the last key", 2, 0.9f, true, -1, true},
        {"open: nothing before the first key", 0, 0.1f, true, -1, false},
        {"closed: the last key leads to segment 0", 2, 0.9f, false, 0, true},
        {"closed: the first key follows the last segment", 0, 0.1f, false, 2, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        NiPoint3 kT, kN;
        float fK = 0.0f;
        Frame(kCase.m_uiFirst, kCase.m_fU, kT, kN, fK);
        if (kCase.m_iBlendWith >= 0) {
            const auto uiOther = static_cast<std::uint32_t>(kCase.m_iBlendWith);
            NiPoint3 kT0, kN0, kT1, kN1;
            float fK0 = 0.0f;
            float fK1 = 0.0f;
            if (kCase.m_bNearEnd) {
                // For u = 0.9 the weight is (0.1 + 0.2) / 0.4 = 0.75, so three quarters come from
                // this segment at 0.8 and one quarter from the next at 0.2. It falls from 1 at u =
                // 0.8 to 0.5 at the key.
                const float fW = ((1.0f - kCase.m_fU) + fS) / (2.0f * fS);
                Frame(kCase.m_uiFirst, 1.0f - fS, kT0, kN0, fK0);
                Frame(uiOther, fS, kT1, kN1, fK1);
                kN = kN0 * fW + kN1 * (1.0f - fW);
            } else {
                // The mirror image: for u = 0.1 the weight of the previous segment is 0.1 / 0.4 =
                // 0.25. At u = 0 it is 0.5, which matches the other segment's blend at u = 1, so
                // the normal does not jump at the key.
                const float fW = (fS - kCase.m_fU) / (2.0f * fS);
                Frame(kCase.m_uiFirst, fS, kT0, kN0, fK0);
                Frame(uiOther, 1.0f - fS, kT1, kN1, fK1);
                kN = kN0 * (1.0f - fW) + kN1 * fW;
            }
            // A weighted sum of two unit vectors is shorter than 1 unless they agree, and the
            // frame needs unit columns.
            kN.Normalize();
        }
        // Both side columns are negated together, so the frame stays right-handed: T cross -N
        // equals -(T cross N).
        const NiMatrix3 kExpected = Columns(kT, -kN, -NiPoint3::Cross(kT, kN));
        const auto usFlags = static_cast<std::uint16_t>(P::FOLLOW | P::CURVE_FRAME |
                                                        (kCase.m_bOpen ? P::OPEN_PATH : 0));
        ExpectNear(NiPathMath::FollowMatrix(kKeys, {kCase.m_uiFirst, kCase.m_fU},
                                            {usFlags, fS, 0, 0.0f, 0.0f, 1}),
                   kExpected, 1e-5f);
    }
    // Without smoothing the frame is the curve's own at u.
    NiPoint3 kT, kN;
    float fK = 0.0f;
    // 0.95 would lie in an end zone with smoothing on. Smoothing 0 therefore has to mean no zone
    // at all, and it must not reach the weights, where it would divide by zero.
    Frame(0, 0.95f, kT, kN, fK);
    ExpectNear(NiPathMath::FollowMatrix(
                   kKeys, {0, 0.95f},
                   {static_cast<std::uint16_t>(P::CURVE_FRAME), 0.0f, 0, 0.0f, 0.0f, 1}),
               Columns(kT, -kN, -NiPoint3::Cross(kT, kN)), 1e-6f);
}

// ---- the time cache, ranges and clones ------------------------------------------------------

TEST_F(PathInterpolatorTest, TheSameTimeAnswersTheRememberedValues) {
    // Asking again for the last time returns stored results without evaluating the keys. The test
    // changes the data between two equal times to show this, so a caller that edits keys gets
    // fresh values only at a different time.
    NiPathInterpolatorPtr spInterp =
        new NiPathInterpolator(StraightPath(), PercentData({0, 1}, {0, 1}));
    NiQuatTransform kValue;
    // Before any update the last time is -FLT_MAX: asking for it invalidates the value.
    EXPECT_FALSE(Update(*spInterp, -FLT_MAX, kValue));
    EXPECT_TRUE(kValue.IsFullyInvalid());

    spInterp->SetFlags(P::DEFAULT_FLAGS | P::FOLLOW);
    spInterp->SetFollowAxis(1);
    ASSERT_TRUE(Update(*spInterp, 0.25f, kValue));
    // Kept from a true evaluation at 0.25 with follow axis 1. Had the later call evaluated again,
    // axis 0 would give another rotation.
    const NiQuatTransform kFirst = kValue;
    // The data changes, the time does not: the remembered position and rotation come back.
    spInterp->SetFollowAxis(0);
    // Takes the percent keys away, so a fresh evaluation could not succeed. A true answer after
    // this must come from what was remembered.
    spInterp->GetPercentData()->ReplaceKeys(nullptr, 0, K::LINKEY);
    ASSERT_TRUE(Update(*spInterp, 0.25f, kValue));
    EXPECT_EQ(kValue, kFirst);
    // Without follow the rotation is left alone.
    spInterp->SetFlags(P::DEFAULT_FLAGS);
    ASSERT_TRUE(Update(*spInterp, 0.25f, kValue));
    EXPECT_EQ(kValue.GetRotate(), NiQuaternion(0.5f, 0.5f, 0.5f, 0.5f));
    ExpectNear(kValue.GetTranslate(), NiPoint3(2.5f, 0, 0), 1e-6f);
    // A new time without percent keys fails and leaves the value alone.
    EXPECT_FALSE(Update(*spInterp, 0.5f, kValue));
    EXPECT_EQ(kValue.GetTranslate(), NiPoint3(-9, -9, -9));
}

// The percent keys are (0, 0), (1, 0.5), (2, 1). End keys at 0.5 and 1.5 add percents 0.25 and
// 0.75, which makes five keys. The copy takes the three from 0.5 to 1.5 and moves them to 0 to 1,
// while the path, whose key times are not animation times, is shared unchanged.
TEST_F(PathInterpolatorTest, RangeEndKeysAndRangeCopiesTouchOnlyThePercentKeys) {
    NiPosDataPtr spPath = UnevenPath();
    NiPathInterpolatorPtr spInterp =
        new NiPathInterpolator(spPath, PercentData({0, 1, 2}, {0, 0.5f, 1}));
    spInterp->SetFlags(P::DEFAULT_FLAGS | P::CONSTANT_VELOCITY | P::FOLLOW);
    spInterp->UpdateArcLengths();
    spInterp->AddRangeEndKeys(0.5f, 1.5f);
    EXPECT_EQ(spInterp->GetKeyCount(1), 5u);
    EXPECT_EQ(spInterp->GetKeyCount(0), 3u);

    NiRefPtr<NiInterpolator> spCopy = spInterp->CopyForTimeRange(0.5f, 1.5f);
    auto* pkCopy = NiDynamicCast<NiPathInterpolator>(static_cast<NiInterpolator*>(spCopy));
    ASSERT_NE(pkCopy, nullptr);
    EXPECT_EQ(pkCopy->GetPathData(), spPath);
    EXPECT_NE(pkCopy->GetPercentData(), spInterp->GetPercentData());
    EXPECT_EQ(pkCopy->GetKeyCount(1), 3u);
    float fBegin = 0.0f;
    float fEnd = 0.0f;
    pkCopy->GetKeyTimeRange(fBegin, fEnd);
    EXPECT_EQ(fBegin, 0.0f);
    EXPECT_EQ(fEnd, 1.0f);
    EXPECT_EQ(spInterp->GetKeyCount(1), 5u);
    EXPECT_EQ(pkCopy->GetFlags(), spInterp->GetFlags());
    EXPECT_EQ(pkCopy->GetPathLength(), spInterp->GetPathLength());
    // Percent 0.25 at the copy's start, 0.75 at its end.
    NiQuatTransform kValue;
    // By arc length, percent 0.25 of 10 is 2.5, while key-time lookup would give x = 1 on this
    // path. The check therefore also shows that the copy has the flag and a usable table.
    ASSERT_TRUE(Update(*pkCopy, 0.0f, kValue));
    ExpectNear(kValue.GetTranslate(), NiPoint3(2.5f, 0, 0), 1e-4f);
    ASSERT_TRUE(Update(*pkCopy, 1.0f, kValue));
    ExpectNear(kValue.GetTranslate(), NiPoint3(7.5f, 0, 0), 1e-4f);

    // Percent data without keys stays empty; no percent data, nothing happens.
    NiPathInterpolatorPtr spEmpty = new NiPathInterpolator(spPath, new NiFloatData);
    spEmpty->AddRangeEndKeys(0.0f, 1.0f);
    EXPECT_EQ(spEmpty->GetKeyCount(1), 0u);
    NiPathInterpolatorPtr spNone = new NiPathInterpolator(spPath, nullptr);
    spNone->AddRangeEndKeys(0.0f, 1.0f);
    NiRefPtr<NiInterpolator> spNoneCopy = spNone->CopyForTimeRange(0.0f, 1.0f);
    ASSERT_NE(spNoneCopy, nullptr);
    EXPECT_EQ(NiDynamicCast<NiPathInterpolator>(static_cast<NiInterpolator*>(spNoneCopy))
                  ->GetPercentData(),
              nullptr);
}

// The key data is shared by pointer but the length table is not, so each interpolator frees its
// own. The remembered time is not taken over, which makes a clone evaluate its keys on the first
// update.
TEST_F(PathInterpolatorTest, ClonesAreEqualShareTheKeyDataAndCopyTheTable) {
    NiPosDataPtr spPath = QuarterCircle(4.0f);
    NiFloatDataPtr spPercent = PercentData({0, 1}, {0, 1});
    NiPathInterpolatorPtr spInterp = new NiPathInterpolator(spPath, spPercent);
    spInterp->SetFlags(P::OPEN_PATH | P::CONSTANT_VELOCITY | P::FOLLOW | P::BANK | P::FLIP);
    spInterp->SetBankDirection(-1);
    spInterp->SetMaxBankAngle(0.3f);
    spInterp->SetSmoothing(0.1f);
    spInterp->SetFollowAxis(2);
    // The list of flags above replaced the defaults and left the stale bit out, so it is put back
    // before the table is asked for.
    spInterp->SetFlags(spInterp->GetFlags() | P::ARC_LENGTHS_STALE);
    spInterp->UpdateArcLengths();
    NiQuatTransform kValue;
    // Gives the source a remembered time of 0.5, so that the clone's -FLT_MAX below means
    // something.
    ASSERT_TRUE(Update(*spInterp, 0.5f, kValue));

    NiRefPtr<NiObject> spCloneObject = spInterp->Clone();
    auto* pkClone = NiDynamicCast<NiPathInterpolator>(static_cast<NiObject*>(spCloneObject));
    ASSERT_NE(pkClone, nullptr);
    EXPECT_TRUE(pkClone->IsEqual(spInterp));
    EXPECT_TRUE(spInterp->IsEqual(pkClone));
    EXPECT_EQ(pkClone->GetPathData(), spPath);
    EXPECT_EQ(pkClone->GetPercentData(), spPercent);
    std::uint32_t uiSource = 0;
    std::uint32_t uiCopy = 0;
    const float* pfSource = spInterp->GetSegmentLengths(uiSource);
    const float* pfCopy = pkClone->GetSegmentLengths(uiCopy);
    ASSERT_NE(pfCopy, nullptr);
    EXPECT_NE(pfCopy, pfSource);
    // Asserted before the entries are compared, since entry 1 exists only if both tables have the
    // same two entries.
    ASSERT_EQ(uiCopy, uiSource);
    EXPECT_EQ(pfCopy[1], pfSource[1]);
    // A clone starts without a remembered time and answers the same transform.
    EXPECT_EQ(pkClone->GetLastTime(), -FLT_MAX);
    NiQuatTransform kCloneValue;
    ASSERT_TRUE(Update(*pkClone, 0.5f, kCloneValue));
    EXPECT_EQ(kCloneValue.GetTranslate(), kValue.GetTranslate());

    // A stale clone of a source without a table makes its own with constant velocity.
    NiPathInterpolatorPtr spUnmeasured = new NiPathInterpolator(spPath, spPercent);
    spUnmeasured->SetFlags(P::DEFAULT_FLAGS | P::CONSTANT_VELOCITY);
    NiRefPtr<NiObject> spMeasured = spUnmeasured->Clone();
    auto* pkMeasured = NiDynamicCast<NiPathInterpolator>(static_cast<NiObject*>(spMeasured));
    ASSERT_NE(pkMeasured, nullptr);
    EXPECT_NE(pkMeasured->GetSegmentLengths(uiCopy), nullptr);
    EXPECT_EQ(pkMeasured->GetFlags() & P::ARC_LENGTHS_STALE, 0);
    // Equal to the last bit, because the same path went through the same calculation.
    EXPECT_EQ(pkMeasured->GetPathLength(), pfSource[1]);
    EXPECT_EQ(spUnmeasured->GetSegmentLengths(uiCopy), nullptr);
    // The clone has its table and a cleared stale bit, the source has neither, so cloning does not
    // promise equality in this case.
    EXPECT_FALSE(pkMeasured->IsEqual(spUnmeasured));
}

TEST_F(PathInterpolatorTest, EqualityComparesEverySettingButTheMaximumCurvature) {
    // Builds new key data on each call. Equal results therefore have to be compared by content,
    // and a row that empties the keys of one interpolator does not touch spBase.
    auto Make = [] {
        NiPathInterpolatorPtr spInterp =
            new NiPathInterpolator(UnevenPath(), PercentData({0, 1}, {0, 1}));
        spInterp->SetFlags(P::DEFAULT_FLAGS | P::FOLLOW);
        spInterp->SetBankDirection(-1);
        spInterp->SetMaxBankAngle(0.25f);
        spInterp->SetSmoothing(0.125f);
        spInterp->SetFollowAxis(1);
        return spInterp;
    };
    struct Case {
        const char* m_pcLabel;
        std::function<void(P&)> m_fnChange;
    };
    const Case akCases[] = {
        {"flags", [](P& kInterp) { kInterp.SetFlags(kInterp.GetFlags() | P::FLIP); }},
        {"bank direction", [](P& kInterp) { kInterp.SetBankDirection(1); }},
        {"bank angle", [](P& kInterp) { kInterp.SetMaxBankAngle(0.5f); }},
        {"smoothing", [](P& kInterp) { kInterp.SetSmoothing(0.0f); }},
        {"follow axis", [](P& kInterp) { kInterp.SetFollowAxis(2); }},
        {"table", [](P& kInterp) { kInterp.UpdateArcLengths(); }},
        {"path data",
         [](P& kInterp) { kInterp.GetPathData()->ReplaceKeys(nullptr, 0, K::LINKEY); }},
        {"percent data",
         [](P& kInterp) { kInterp.GetPercentData()->ReplaceKeys(nullptr, 0, K::LINKEY); }},
    };
    NiPathInterpolatorPtr spBase = Make();
    // Compares two separately built interpolators, which share no data object.
    EXPECT_TRUE(spBase->IsEqual(Make()));
    EXPECT_FALSE(spBase->IsEqual(nullptr));
    // An object of another class must answer false, not be read as an interpolator.
    EXPECT_FALSE(spBase->IsEqual(NiPosDataPtr(new NiPosData)));
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        NiPathInterpolatorPtr spOther = Make();
        kCase.m_fnChange(*spOther);
        // Checked from both sides, so a difference is noticed whichever object does the comparing.
        EXPECT_FALSE(spBase->IsEqual(spOther));
        EXPECT_FALSE(spOther->IsEqual(spBase));
    }
    // Bits above 6 are not compared; without data both sides must lack it.
    NiPathInterpolatorPtr spHigh = Make();
    spHigh->SetFlags(spHigh->GetFlags() | 0x8000);
    EXPECT_TRUE(spBase->IsEqual(spHigh));
    NiPathInterpolatorPtr spNoData = new NiPathInterpolator;
    EXPECT_TRUE(spNoData->IsEqual(NiPathInterpolatorPtr(new NiPathInterpolator)));
    EXPECT_FALSE(
        spNoData->IsEqual(NiPathInterpolatorPtr(new NiPathInterpolator(UnevenPath(), nullptr))));
}

// ---- files ----------------------------------------------------------------------------------

TEST_F(PathInterpolatorTest, ItRoundTripsAt20004WithItsFieldsInOrder) {
    // Covers two things: a loaded copy equals its source and saves to the same bytes, and the
    // fields lie in the expected order. The path length and the maximum curvature are not among
    // those fields and are worked out again on loading.
    NiPathInterpolatorPtr spInterp =
        new NiPathInterpolator(QuarterCircle(3.0f), PercentData({0, 2}, {0, 1}));
    spInterp->SetFlags(P::DEFAULT_FLAGS | P::CURVE_FRAME | P::BANK | P::CONSTANT_VELOCITY |
                       P::FOLLOW);
    spInterp->SetBankDirection(-1);
    spInterp->SetMaxBankAngle(0.75f);
    spInterp->SetSmoothing(0.25f);
    spInterp->SetFollowAxis(2);
    spInterp->UpdateArcLengths();

    const std::vector<std::uint8_t> kBytes = SaveToBytes(spInterp);
    ASSERT_FALSE(kBytes.empty());
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
    EXPECT_EQ(kStream.GetFileVersion(), NiStreamVersion(20, 0, 0, 4));
    auto* pkLoaded = NiDynamicCast<NiPathInterpolator>(kStream.GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->IsEqual(spInterp));
    EXPECT_TRUE(pkLoaded->GetPathData()->IsEqual(spInterp->GetPathData()));
    EXPECT_TRUE(pkLoaded->GetPercentData()->IsEqual(spInterp->GetPercentData()));
    EXPECT_EQ(pkLoaded->GetPathLength(), spInterp->GetPathLength());
    EXPECT_EQ(pkLoaded->GetFlags(), spInterp->GetFlags());
    EXPECT_GT(pkLoaded->GetMaxCurvature(), 0.0f);
    // Saving the loaded copy must reproduce the file exactly, so nothing that is written gets
    // changed by loading.
    EXPECT_EQ(SaveToBytes(pkLoaded), kBytes);
    NiQuatTransform kSaved;
    NiQuatTransform kLoaded;
    // Time 1 lies halfway between the percent keys at 0 and 2, so this is percent 0.5, found
    // through each object's own table.
    ASSERT_TRUE(Update(*spInterp, 1.0f, kSaved));
    ASSERT_TRUE(Update(*pkLoaded, 1.0f, kLoaded));
    EXPECT_EQ(kLoaded.GetTranslate(), kSaved.GetTranslate());

    // The object's fields: flags, bank direction, bank angle, smoothing, follow axis and the
    // two links (the path data is object 1, the percent data object 2).
    NiPathInterpolatorPtr spPlain = new NiPathInterpolator(StraightPath(), ConstantPercent(0.5f));
    spPlain->SetFlags(0x0062);
    spPlain->SetBankDirection(-1);
    spPlain->SetMaxBankAngle(1.5f);
    spPlain->SetSmoothing(0.5f);
    spPlain->SetFollowAxis(1);
    ByteBuilder kFields;
    // 2 + 4 + 4 + 4 + 2 + 4 + 4 = 24 bytes. The distinct values make a swapped or resized field
    // show up.
    kFields.U16(0x0062).I32(-1).Float(1.5f).Float(0.5f).U16(1).U32(1).U32(2);
    const std::vector<std::uint8_t> kPlainBytes = SaveToBytes(spPlain);
    const std::vector<std::uint8_t> kExpected(kFields.Data(), kFields.Data() + kFields.Size());
    // Searches the whole file for the run of bytes, so the test does not depend on how long the
    // header before the object is.
    EXPECT_NE(
        std::search(kPlainBytes.begin(), kPlainBytes.end(), kExpected.begin(), kExpected.end()),
        kPlainBytes.end());
}

// PathFile
//   A path interpolator (object 0) of uiVersion with the given flags, bank direction -1,
//   bank angle 0.5, smoothing 0.25 and follow axis 1, linked to uiPath and uiPercent: object 1
//   is a two-key linear path (0, 0, 0) to (10, 0, 0) at key times 0 and 1 (or, with
//   pcPathClass another class, an empty float data), object 2 a percent key (0, 0.5).
SceneFile PathFile(std::uint32_t uiVersion, std::uint16_t usFlags, std::uint32_t uiPath = 1,
                   std::uint32_t uiPercent = 2, const char* pcPathClass = "NiPosData") {
    // The class list fixes the object numbers that the links use: 0 is the interpolator, 1 the
    // path, 2 the percent data.
    SceneFile kFile(uiVersion, {"NiPathInterpolator", pcPathClass, "NiFloatData"});
    kFile.BeginObject(0).Bytes().U16(usFlags).I32(-1).Float(0.5f).Float(0.25f).U16(1);
    kFile.Bytes().U32(uiPath).U32(uiPercent);
    kFile.BeginObject(1);
    // Compared as a std::string because == on two char pointers would compare addresses, not text.
    if (std::string(pcPathClass) == "NiPosData") {
        kFile.Bytes().U32(2).U32(K::LINKEY);
        // Two keys of four floats, time first: (0; 0, 0, 0) and (1; 10, 0, 0).
        kFile.Bytes().Float(0).Float(0).Float(0).Float(0).Float(1).Float(10).Float(0).Float(0);
    } else {
        // Float data without keys is a bare count of 0; no key type follows it.
        kFile.Bytes().U32(0);
    }
    kFile.BeginObject(2).Bytes().U32(1).U32(K::LINKEY).Float(0).Float(0.5f);
    return kFile;
}

// Loading ignores the saved state of bit 0: it comes out set even when the file has it clear. It
// ends up clear where 0x0010 makes the loader build the table, so 0x0020 becomes 0x0021 and 0x0031
// becomes 0x0030.
TEST_F(PathInterpolatorTest, FilesOfEachFormLoadTheFieldsAndMarkTheTableStale) {
    struct Case {
        std::uint32_t m_uiVersion;
        std::uint16_t m_usFlags;
        std::uint16_t m_usLoadedFlags;
        bool m_bTable;
    };
    // Files before 10.1.0.114 carry NiObject's block-group id in front of the fields.
    const Case akCases[] = {
        {NiStreamVersion(10, 1, 0, 104), 0x0020, 0x0021, false},
        {NiStreamVersion(10, 1, 0, 113), 0x0030, 0x0030, true},
        {NiStreamVersion(10, 1, 0, 114), 0x0002, 0x0003, false},
        {NiStreamVersion(20, 0, 0, 4), 0x0031, 0x0030, true},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_uiVersion);
        SceneFile kFile = PathFile(kCase.m_uiVersion, kCase.m_usFlags);
        NiObjectStream kStream;
        ASSERT_TRUE(kFile.Load(kStream)) << kStream.GetErrorText();
        auto* pkInterp = NiDynamicCast<NiPathInterpolator>(kStream.GetObjectAt(0));
        ASSERT_NE(pkInterp, nullptr);
        EXPECT_EQ(pkInterp->GetFlags(), kCase.m_usLoadedFlags);
        EXPECT_EQ(pkInterp->GetBankDirection(), -1);
        EXPECT_EQ(pkInterp->GetMaxBankAngle(), 0.5f);
        EXPECT_EQ(pkInterp->GetSmoothing(), 0.25f);
        EXPECT_EQ(pkInterp->GetFollowAxis(), 1);
        EXPECT_EQ(pkInterp->GetKeyCount(0), 2u);
        EXPECT_EQ(pkInterp->GetKeyCount(1), 1u);
        // A straight path has no curvature.
        EXPECT_EQ(pkInterp->GetMaxCurvature(), 0.0f);
        std::uint32_t uiCount = 0;
        EXPECT_EQ(pkInterp->GetSegmentLengths(uiCount) != nullptr, kCase.m_bTable);
        // -1 is the length of an interpolator without a table. With one, the single straight
        // segment measures exactly 10.
        EXPECT_EQ(pkInterp->GetPathLength(), kCase.m_bTable ? 10.0f : -1.0f);
        NiQuatTransform kValue;
        // The percent key holds 0.5, and on a path of one even segment both lookups give x = 5, so
        // one expectation serves rows with and without a table.
        ASSERT_TRUE(Update(*pkInterp, 0.0f, kValue));
        ExpectNear(kValue.GetTranslate(), NiPoint3(5, 0, 0), 1e-5f);
    }
}

// A link may be null or lead to data of the right class. The other rows, a wrong class, an index
// past objects 0 to 2 and the interpolator itself, must make the whole load fail.
TEST_F(PathInterpolatorTest, ADataLinkToAnythingElseFailsTheLoad) {
    struct Case {
        const char* m_pcLabel;
        std::uint32_t m_uiPath;
        std::uint32_t m_uiPercent;
        const char* m_pcPathClass;
        bool m_bLoads;
    };
    const Case akCases[] = {
        {"null links", NULL_LINK, NULL_LINK, "NiPosData", true},
        {"the path link to float data", 1, 2, "NiFloatData", false},
        {"the percent link to position data", 1, 1, "NiPosData", false},
        {"a link past the objects", 3, 2, "NiPosData", false},
        {"a link to itself", 0, 2, "NiPosData", false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        // Counted before the inner block opens. The stream and its objects are destroyed at the
        // block's end, so the same count afterwards means that a load, failed or not, left no
        // object behind.
        const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
        {
            // Flag 0x0010 asks for a table on loading, so the row with null links also shows that
            // a table request without path data is harmless.
            SceneFile kFile = PathFile(NiStreamVersion(20, 0, 0, 4), 0x0010, kCase.m_uiPath,
                                       kCase.m_uiPercent, kCase.m_pcPathClass);
            NiObjectStream kStream;
            EXPECT_EQ(kFile.Load(kStream), kCase.m_bLoads);
            if (kCase.m_bLoads) {
                auto* pkInterp = NiDynamicCast<NiPathInterpolator>(kStream.GetObjectAt(0));
                ASSERT_NE(pkInterp, nullptr);
                EXPECT_EQ(pkInterp->GetPathData(), nullptr);
                EXPECT_EQ(pkInterp->GetPercentData(), nullptr);
                NiQuatTransform kValue;
                EXPECT_FALSE(Update(*pkInterp, 0.0f, kValue));
            }
        }
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);
    }
}

TEST_F(PathInterpolatorTest, ACutFileFailsCleanly) {
    for (const KeyDataSample& kSample : PathInterpolatorSamples()) {
        SCOPED_TRACE(kSample.m_kLabel);
        ExpectEveryCutFails(SaveToBytes(kSample.m_fnMake()));
    }
    SceneFile kOld = PathFile(NiStreamVersion(10, 1, 0, 104), 0x0030);
    // kBuilt refers to the builder that Finish returns, so kOld is kept as a named object while
    // the bytes are copied out.
    const ByteBuilder& kBuilt = kOld.Finish();
    ExpectEveryCutFails(std::vector<std::uint8_t>(kBuilt.Data(), kBuilt.Data() + kBuilt.Size()));
}

TEST_F(PathInterpolatorTest, EverySampleRoundTripsAndUpdatesAcrossItsRange) {
    for (const KeyDataSample& kSample : PathInterpolatorSamples()) {
        SCOPED_TRACE(kSample.m_kLabel);
        NiRefPtr<NiObject> spSample = kSample.m_fnMake();
        NiRefPtr<NiPathInterpolator> spLoaded = Reloaded(spSample);
        ASSERT_NE(spLoaded, nullptr);
        EXPECT_TRUE(spLoaded->IsEqual(spSample));
        auto* pkSample = NiDynamicCast<NiPathInterpolator>(static_cast<NiObject*>(spSample));
        // Includes a negative time and one well beyond 1, so loaded and original objects are
        // compared at the ends as well as inside.
        for (float fTime : {-1.0f, 0.0f, 0.4f, 1.0f, 3.0f}) {
            NiQuatTransform kSampleValue;
            NiQuatTransform kLoadedValue;
            const bool bSample = Update(*pkSample, fTime, kSampleValue);
            // The sample's own answer is the yardstick. A sample need not be able to update, but
            // its loaded copy must then decline in the same way.
            EXPECT_EQ(Update(*spLoaded, fTime, kLoadedValue), bSample);
            if (bSample) {
                // Compared only after a successful update, and exactly: loading must restore the
                // keys and settings without rounding.
                EXPECT_EQ(kLoadedValue.GetTranslate(), kSampleValue.GetTranslate());
            }
        }
    }
}

} // namespace
