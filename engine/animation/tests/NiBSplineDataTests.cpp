/*
 * Exercises a data object that keeps a float array and a 16-bit compact array of cubic B-spline
 * control points, and the channels laid over them. A channel is a start index (its handle), a
 * point count taken from the basis data and a number of values per point. Evaluation weighs
 * neighbouring points with the basis weights and writes one float per component, which the tests
 * compare with sums worked out here. Range checks, saving and loading, hand-built files with
 * impossible counts, count-based equality and debug text follow. One basis object can serve
 * several channels and remembers the last parameter it was evaluated for.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/animation/NiBSplineBasisData.h"
#include "engine/animation/NiBSplineData.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/startup/tests/SceneFileWriter.h"

namespace {

using BSplineDataTest = AnimationTest;

// SharedData
//   Two channels in one float array: a 3-value channel of 5 points at handle 0 and a 1-value
//   channel of 5 points at handle 15; and the same layout as compact values.
NiBSplineDataPtr SharedData() {
    // Point i is (i, 10i, -i * i), so the last one is (4, 40, -16), which the end-point check
    // relies on. These 15 values must go in before the scales; that is what puts the scale channel
    // at handle 15.
    NiBSplineDataPtr spData = new NiBSplineData;
    std::vector<float> kValues;
    for (int i = 0; i < 5; i++) {
        kValues.push_back(static_cast<float>(i));
        kValues.push_back(static_cast<float>(10 * i));
        kValues.push_back(static_cast<float>(-i * i));
    }
    for (float fScale : {1.0f, 2.0f, 4.0f, 2.0f, 1.0f}) {
        kValues.push_back(fScale);
    }
    spData->SetControlPoints(kValues.data(), static_cast<std::uint32_t>(kValues.size()));
    std::vector<std::int16_t> kPacked;
    // The compact values run from -9000 to 10000, inside the signed 16-bit range. There are 20 of
    // them, like the floats, so one set of range expectations fits both arrays.
    for (int i = 0; i < 20; i++) {
        kPacked.push_back(static_cast<std::int16_t>(1000 * i - 9000));
    }
    spData->SetCompactControlPoints(kPacked.data(), static_cast<std::uint32_t>(kPacked.size()));
    return spData;
}

TEST_F(BSplineDataTest, ChannelsSharingOneArrayWeighTheirOwnPoints) {
    NiBSplineDataPtr spData = SharedData();
    NiBSplineBasisDataPtr spBasis = new NiBSplineBasisData(5);
    const float* pfPoints = spData->GetControlPoints();
    for (float fTime : {0.0f, 0.2f, 0.5f, 0.75f, 1.0f}) {
        float afPosition[3] = {};
        float fScale = 0.0f;
        ASSERT_TRUE(spData->EvaluateCubic(fTime, afPosition, 3, spBasis, 0));
        ASSERT_TRUE(spData->EvaluateCubic(fTime, &fScale, 1, spBasis, 15));
        // Both channels ran on one evaluation of the basis.
        EXPECT_EQ(spBasis->GetBasis().GetLastParameter(), fTime);

        // A separate basis supplies the expected weights. Compute reports the first and last
        // weighted point in iMin and iMax, and GetValue counts from iMin, hence i - iMin for the
        // weight but plain i for the point.
        NiBSplineBasis kBasis;
        kBasis.SetNumControlPoints(5);
        std::int32_t iMin = 0;
        std::int32_t iMax = 0;
        ASSERT_TRUE(kBasis.Compute(fTime, iMin, iMax));
        for (std::uint32_t k = 0; k < 3; k++) {
            float fExpected = 0.0f;
            for (std::int32_t i = iMin; i <= iMax; i++) {
                // Component k of point i lies at i * 3 + k: for i = 2 and k = 1 that is index 7,
                // which holds 20.
                fExpected += kBasis.GetValue(static_cast<std::uint32_t>(i - iMin)) *
                             pfPoints[static_cast<std::uint32_t>(i) * 3 + k];
            }
            EXPECT_FLOAT_EQ(afPosition[k], fExpected) << "t = " << fTime << ", k = " << k;
        }
        float fExpectedScale = 0.0f;
        for (std::int32_t i = iMin; i <= iMax; i++) {
            fExpectedScale += kBasis.GetValue(static_cast<std::uint32_t>(i - iMin)) *
                              pfPoints[15 + static_cast<std::uint32_t>(i)];
        }
        EXPECT_FLOAT_EQ(fScale, fExpectedScale) << "t = " << fTime;
    }
    // The curve passes through its end points.
    float afEnd[3] = {};
    ASSERT_TRUE(spData->EvaluateCubic(1.0f, afEnd, 3, spBasis, 0));
    EXPECT_FLOAT_EQ(afEnd[0], 4.0f);
    EXPECT_FLOAT_EQ(afEnd[1], 40.0f);
    EXPECT_FLOAT_EQ(afEnd[2], -16.0f);
}

TEST_F(BSplineDataTest, CompactValuesDecodeWithTheOffsetAndHalfRange) {
    struct Case {
        std::int16_t m_sValue;
        float m_fOffset;
        float m_fHalfRange;
        float m_fDecoded;
    };
    // A row decodes as offset + half range * value / 32767: {32767, 2, 3} gives 2 + 3 = 5, and
    // {-16384, 10, 4} gives about 7.99994. Because the divisor is 32767, the value -32768 lands
    // slightly below -1, at about -1.00003. The tolerance of 2e-4 covers both.
    const Case akCases[] = {
        {32767, 2.0f, 3.0f, 5.0f},   {-32767, 2.0f, 3.0f, -1.0f}, {0, 2.0f, 3.0f, 2.0f},
        {16384, 0.0f, 1.0f, 0.5f},   {-32768, 0.0f, 1.0f, -1.0f}, {32767, 1.0f, 2.0f, 3.0f},
        {-16384, 10.0f, 4.0f, 8.0f},
    };
    NiBSplineBasisDataPtr spBasis = new NiBSplineBasisData(4);
    for (const Case& kCase : akCases) {
        // At t = 0 the curve is its first point, at t = 1 its last.
        const std::int16_t asFirst[4] = {kCase.m_sValue, 0, 0, 0};
        const std::int16_t asLast[4] = {0, 0, 0, kCase.m_sValue};
        for (const std::int16_t* psValues : {asFirst, asLast}) {
            NiBSplineDataPtr spData = new NiBSplineData;
            spData->SetCompactControlPoints(psValues, 4);
            float fValue = -99.0f;
            // The comparison is of addresses, not contents, and picks the end of the curve where
            // the case's value sits. The other three points decode to the offset but carry no
            // weight at that end.
            ASSERT_TRUE(spData->EvaluateCompactCubic(psValues == asFirst ? 0.0f : 1.0f, &fValue, 1,
                                                     spBasis, 0, kCase.m_fOffset,
                                                     kCase.m_fHalfRange));
            EXPECT_NEAR(fValue, kCase.m_fDecoded, 2e-4f)
                << kCase.m_sValue << " with " << kCase.m_fOffset << ", " << kCase.m_fHalfRange;
        }
    }
}

TEST_F(BSplineDataTest, CompactChannelsOfManyValuesDecodeEveryComponent) {
    // 20 values per point: more than one block of decoded components.
    const std::int32_t iDimension = 20;
    std::vector<std::int16_t> kPacked;
    // Four points of 20 values after 3 leading entries need 83 in all, so the last read, at 3 + 3
    // * 20 + 19 = 82, hits the last element. The largest value, 82 * 397 - 16000 = 16554, still
    // fits 16 bits.
    for (int i = 0; i < 4 * iDimension + 3; i++) {
        kPacked.push_back(static_cast<std::int16_t>(i * 397 - 16000));
    }
    NiBSplineDataPtr spData = new NiBSplineData;
    spData->SetCompactControlPoints(kPacked.data(), static_cast<std::uint32_t>(kPacked.size()));
    NiBSplineBasisDataPtr spBasis = new NiBSplineBasisData(4);
    float afValues[iDimension] = {};
    ASSERT_TRUE(spData->EvaluateCompactCubic(0.5f, afValues, iDimension, spBasis, 3, 1.5f, 2.0f));
    // Four points make a single cubic segment, whose weights at t = 0.5 are 1/8, 3/8, 3/8 and 1/8.
    const float afB[4] = {0.125f, 0.375f, 0.375f, 0.125f};
    for (std::int32_t k = 0; k < iDimension; k++) {
        float fExpected = 0.0f;
        for (std::int32_t i = 0; i < 4; i++) {
            const float fRaw =
                static_cast<float>(kPacked[static_cast<std::size_t>(3 + i * iDimension + k)]);
            fExpected += afB[i] * (1.5f + 2.0f * fRaw / 32767.0f);
        }
        EXPECT_NEAR(afValues[k], fExpected, 1e-4f) << k;
    }
}

TEST_F(BSplineDataTest, ChannelsPastTheirArrayOrBasesBelowFourPointsEvaluateNothing) {
    NiBSplineDataPtr spData = SharedData(); // 20 float values, 20 compact values
    struct Case {
        const char* m_pcLabel;
        std::uint32_t m_uiHandle;
        std::int32_t m_iPointCount;
        std::int32_t m_iDimension;
        bool m_bFits;
    };
    // A channel fits when handle + n * d is at most 20: 5 + 5 * 3 = 20 passes and 6 + 5 * 3 = 21
    // does not. In 32-bit arithmetic 0xFFFFFFFF + 4 becomes 3 and 0x40000000 * 4 becomes 0, and
    // both would look in range, so the check must not wrap.
    const Case akCases[] = {
        {"ends at the array's end", 5, 5, 3, true},
        {"one value past the end", 6, 5, 3, false},
        {"a handle past the end", 20, 4, 1, false},
        {"no handle", 0xFFFF, 4, 1, false},
        {"wraps in 32 bits", 0xFFFFFFFF, 4, 1, false},
        {"n times d wraps in 32 bits", 0, 0x40000000, 4, false},
        {"n below 4", 0, 3, 1, false},
        {"negative n", 0, -4, 1, false},
        {"no dimension", 0, 4, 0, false},
        {"negative dimension", 0, 4, -3, false},
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(
            spData->IsChannelInRange(kCase.m_uiHandle, kCase.m_iPointCount, kCase.m_iDimension),
            kCase.m_bFits)
            << kCase.m_pcLabel;
        EXPECT_EQ(spData->IsCompactChannelInRange(kCase.m_uiHandle, kCase.m_iPointCount,
                                                  kCase.m_iDimension),
                  kCase.m_bFits)
            << kCase.m_pcLabel;
        // afValues has room for three components, so the rows with dimension 4, 0 or -3 stop after
        // the range queries.
        if (kCase.m_iDimension < 1 || kCase.m_iDimension > 3) {
            continue;
        }
        NiBSplineBasisDataPtr spBasis = new NiBSplineBasisData(kCase.m_iPointCount);
        float afValues[3] = {-7.0f, -7.0f, -7.0f};
        EXPECT_EQ(
            spData->EvaluateCubic(0.5f, afValues, kCase.m_iDimension, spBasis, kCase.m_uiHandle),
            kCase.m_bFits)
            << kCase.m_pcLabel;
        EXPECT_EQ(spData->EvaluateCompactCubic(1.0f, afValues, kCase.m_iDimension, spBasis,
                                               kCase.m_uiHandle, 0.0f, 1.0f),
                  kCase.m_bFits)
            << kCase.m_pcLabel;
        // Both evaluations are given the same afValues, so a -7 still in place shows that neither
        // refused call wrote the first component.
        if (!kCase.m_bFits) {
            EXPECT_EQ(afValues[0], -7.0f) << kCase.m_pcLabel;
        }
    }

    // No basis, or data without values, evaluates nothing.
    float fValue = -7.0f;
    EXPECT_FALSE(spData->EvaluateCubic(0.5f, &fValue, 1, nullptr, 0));
    NiBSplineDataPtr spEmpty = new NiBSplineData;
    NiBSplineBasisDataPtr spBasis = new NiBSplineBasisData(4);
    EXPECT_FALSE(spEmpty->EvaluateCubic(0.5f, &fValue, 1, spBasis, 0));
    EXPECT_FALSE(spEmpty->EvaluateCompactCubic(0.5f, &fValue, 1, spBasis, 0, 0.0f, 1.0f));
    EXPECT_EQ(fValue, -7.0f);
}

TEST_F(BSplineDataTest, RoundTripKeepsEveryValueAndClonesShareTheData) {
    NiBSplineDataPtr spData = SharedData();
    const std::vector<std::uint8_t> kBytes = SaveToBytes(spData);
    ASSERT_FALSE(kBytes.empty());
    NiRefPtr<NiObject> spLoaded = RoundTrip(spData);
    NiBSplineData* pkLoaded = NiDynamicCast<NiBSplineData>(spLoaded);
    ASSERT_NE(pkLoaded, nullptr);
    ASSERT_EQ(pkLoaded->GetControlPointCount(), 20u);
    ASSERT_EQ(pkLoaded->GetCompactControlPointCount(), 20u);
    // The arrays are compared as raw bytes because IsEqual looks at the counts and not at the
    // values, as the equality test below shows.
    EXPECT_EQ(
        std::memcmp(pkLoaded->GetControlPoints(), spData->GetControlPoints(), 20 * sizeof(float)),
        0);
    EXPECT_EQ(std::memcmp(pkLoaded->GetCompactControlPoints(), spData->GetCompactControlPoints(),
                          20 * sizeof(std::int16_t)),
              0);
    EXPECT_TRUE(spData->IsEqual(pkLoaded));
    EXPECT_EQ(SaveToBytes(pkLoaded), kBytes);

    // Clone hands back the very same object, so a change to the points through one pointer is seen
    // by each holder of a clone.
    NiRefPtr<NiObject> spClone = spData->Clone();
    EXPECT_EQ(spClone, static_cast<NiObject*>(spData));

    ExpectEveryCutFails(kBytes);
    NiBSplineDataPtr spFloatsOnly = new NiBSplineData;
    const float afValues[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    spFloatsOnly->SetControlPoints(afValues, 4);
    ExpectEveryCutFails(SaveToBytes(spFloatsOnly));
    NiBSplineDataPtr spEmpty = new NiBSplineData;
    ExpectEveryCutFails(SaveToBytes(spEmpty));
    NiRefPtr<NiObject> spEmptyLoaded = RoundTrip(spEmpty);
    NiBSplineData* pkEmpty = NiDynamicCast<NiBSplineData>(spEmptyLoaded);
    ASSERT_NE(pkEmpty, nullptr);
    EXPECT_EQ(pkEmpty->GetControlPoints(), nullptr);
    EXPECT_EQ(pkEmpty->GetCompactControlPoints(), nullptr);
}

TEST_F(BSplineDataTest, CountsTheFileCannotHoldAreRefusedBeforeAllocating) {
    // The stored form is a 32-bit float count, the floats, a 32-bit compact count and the compact
    // values. The count fields go into the file as they are; the written fields say how many
    // values really follow. 0x40000000 floats of 4 bytes and 0x80000000 compact values of 2 bytes
    // both come to 2^32 bytes, which is 0 in 32 bits. With a count of 4 and 3 floats written, the
    // fourth float would be taken from the bytes of the compact count.
    struct Case {
        const char* m_pcLabel;
        std::uint32_t m_uiFloatCount;
        std::uint32_t m_uiFloatsWritten;
        std::uint32_t m_uiCompactCount;
        std::uint32_t m_uiCompactWritten;
        bool m_bLoads;
    };
    const Case akCases[] = {
        {"both exact", 3, 3, 2, 2, true},
        {"float count 2^32 - 1", 0xFFFFFFFF, 3, 0, 0, false},
        {"float bytes wrap in 32 bits", 0x40000000, 3, 0, 0, false},
        {"float count one past", 4, 3, 0, 0, false},
        {"compact count 2^32 - 1", 0, 0, 0xFFFFFFFF, 2, false},
        {"compact bytes wrap in 32 bits", 0, 0, 0x80000000, 2, false},
    };
    for (const Case& kCase : akCases) {
        SceneFile kFile(NiStreamVersion(20, 0, 0, 4), {"NiBSplineData"});
        ByteBuilder& kBytes = kFile.BeginObject(0).Bytes();
        kBytes.U32(kCase.m_uiFloatCount);
        for (std::uint32_t ui = 0; ui < kCase.m_uiFloatsWritten; ui++) {
            kBytes.Float(static_cast<float>(ui) + 0.5f);
        }
        kBytes.U32(kCase.m_uiCompactCount);
        for (std::uint32_t ui = 0; ui < kCase.m_uiCompactWritten; ui++) {
            // The patterns 0xFFFF and 0xFFFE read back as the signed values -1 and -2.
            kBytes.U16(static_cast<std::uint16_t>(0xFFFF - ui));
        }
        const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
        {
            // The stream has its own block so that it is destroyed, and lets go of its objects,
            // before the live count is compared. A refused load must leave that count where it
            // was.
            NiObjectStream kStream;
            EXPECT_EQ(kFile.Load(kStream), kCase.m_bLoads) << kCase.m_pcLabel;
            if (kCase.m_bLoads) {
                NiBSplineData* pkData = NiDynamicCast<NiBSplineData>(kStream.GetObjectAt(0));
                ASSERT_NE(pkData, nullptr);
                EXPECT_EQ(pkData->GetControlPointCount(), 3u);
                EXPECT_EQ(pkData->GetControlPoints()[2], 2.5f);
                EXPECT_EQ(pkData->GetCompactControlPointCount(), 2u);
                EXPECT_EQ(pkData->GetCompactControlPoints()[0], -1);
                EXPECT_EQ(pkData->GetCompactControlPoints()[1], -2);
            }
        }
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive) << kCase.m_pcLabel;
    }
}

TEST_F(BSplineDataTest, EqualityComparesCountsAndDebugStringsNameThem) {
    NiBSplineDataPtr spData = SharedData();
    NiBSplineDataPtr spSameCounts = new NiBSplineData;
    const std::vector<float> kFloats(20, 9.0f);
    const std::vector<std::int16_t> kPacked(20, 7);
    spSameCounts->SetControlPoints(kFloats.data(), 20);
    spSameCounts->SetCompactControlPoints(kPacked.data(), 20);
    // The stored values differ throughout; matching counts of 20 and 20 are enough for equality.
    EXPECT_TRUE(spData->IsEqual(spSameCounts));
    spSameCounts->SetCompactControlPoints(kPacked.data(), 19);
    EXPECT_FALSE(spData->IsEqual(spSameCounts));
    // A null pointer leaves a count of 0 even though 20 is passed, which is why the debug text
    // below ends in 0.
    spSameCounts->SetCompactControlPoints(nullptr, 20);
    EXPECT_EQ(spSameCounts->GetCompactControlPointCount(), 0u);
    EXPECT_FALSE(spData->IsEqual(nullptr));
    NiBSplineBasisDataPtr spBasis = new NiBSplineBasisData(20);
    EXPECT_FALSE(spData->IsEqual(spBasis));

    NiDebugStringArray kStrings;
    spSameCounts->GetDebugStrings(kStrings);
    std::vector<std::string> kLines;
    for (std::uint32_t ui = 0; ui < kStrings.GetSize(); ui++) {
        kLines.emplace_back(kStrings.GetAt(ui));
    }
    // The size is asserted first because end() - 3 needs at least three elements. Comparing the
    // tail alone leaves out the lines written ahead of the class's own.
    ASSERT_GE(kLines.size(), 3u);
    const std::vector<std::string> kTail(kLines.end() - 3, kLines.end());
    const std::vector<std::string> kExpected = {
        "--- NiBSplineData ---", "m_uiControlPointCount = 20", "m_uiCompactControlPointCount = 0"};
    EXPECT_EQ(kTail, kExpected);
}

} // namespace
