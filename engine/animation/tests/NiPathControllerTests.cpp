/*
 * Checks that a path controller moves and turns a scene node along a keyed curve, and that it
 * survives cloning, comparison, saving and loading. Small builders make position and percent data,
 * and one PathSettings value is applied to both a controller and an interpolator, so the
 * interpolator's result can serve as the expected transform. Percent data turns the update time
 * into a fraction, which picks the place on the path by key time or, with constant velocity, by
 * arc length from a table. Loading is tested both on bytes the library has just saved and on
 * streams built field by field. Nodes start from an unusual transform so that an update that
 * should do nothing can be told from one that wrote something.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiPathController.h"
#include "engine/animation/NiPathInterpolator.h"
#include "engine/animation/NiPosData.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/animation/tests/LegacyControllerTestSupport.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiNode.h"
#include "testkit/ByteBuilder.h"

namespace {

using K = NiKeyLibrary;
using C = NiPathController;

using PathControllerTest = AnimationTest;

// LinearPath / QuarterCircle / PercentData / ConstantPercent
//   Data objects over the test keys.
NiPosDataPtr LinearPath(const std::vector<float>& kTimes, const std::vector<NiPoint3>& kPoints) {
    NiPosDataPtr spData = new NiPosData;
    // The key count comes from kTimes alone, so kPoints must hold as many entries.
    spData->ReplaceKeys(MakeLinearPosKeys(kTimes, kPoints),
                        static_cast<std::uint32_t>(kTimes.size()), K::LINKEY);
    return spData;
}
NiPosDataPtr QuarterCircle(float fRadius) {
    NiPosDataPtr spData = new NiPosData;
    // The count of 2 must match what MakeQuarterCircleKeys builds; the clone test relies on it
    // when it expects a table of two entries.
    spData->ReplaceKeys(MakeQuarterCircleKeys(fRadius), 2, K::BEZKEY);
    return spData;
}
NiFloatDataPtr PercentData(const std::vector<float>& kTimes, const std::vector<float>& kValues) {
    NiFloatDataPtr spData = new NiFloatData;
    spData->ReplaceKeys(MakeLinearFloatKeys(kTimes, kValues),
                        static_cast<std::uint32_t>(kTimes.size()), K::LINKEY);
    return spData;
}
NiFloatDataPtr ConstantPercent(float fPercent) {
    // With a single key the value is the same at every time, so a test can fix the place on the
    // path and update at whatever time it likes.
    return PercentData({0.0f}, {fPercent});
}

// KeyCount
//   The number of path keys of pkData; 0 without data.
std::uint32_t KeyCount(NiPosData* pkData) {
    std::uint32_t uiNum = 0;
    K::KeyType eType = K::NULLKEY;
    std::uint8_t ucSize = 0;
    // The counters start at 0, so null data gives the same answer as data whose key list is empty.
    // Callers can then test for "at least two keys" without a separate null check.
    if (pkData) {
        pkData->GetKeys(uiNum, eType, ucSize);
    }
    return uiNum;
}

// The straight path (0, 0, 0) to (10, 0, 0) at key times 0 and 1, and one whose segments are
// 2 and 8 long at key times 0, 0.5 and 1.
NiPosDataPtr StraightPath() {
    return LinearPath({0.0f, 1.0f}, {NiPoint3(0, 0, 0), NiPoint3(10, 0, 0)});
}
NiPosDataPtr UnevenPath() {
    // The key time is half way at x = 2 but the length is half way at x = 5, so the two ways of
    // reading a percent give visibly different places.
    return LinearPath({0.0f, 0.5f, 1.0f},
                      {NiPoint3(0, 0, 0), NiPoint3(2, 0, 0), NiPoint3(10, 0, 0)});
}

// Settings of a path object, applied alike to a controller and an interpolator.
struct PathSettings {
    // The tests fill this struct by position, as in {flags, axis, bank angle, bank direction,
    // smoothing}, so reordering the members would silently change their cases. Trailing members
    // left out keep these defaults, which are the values a new controller is expected to have.
    std::uint16_t m_usFlags = C::DEFAULT_PATH_FLAGS;
    std::int16_t m_sAxis = 0;
    float m_fBankAngle = 0.0f;
    std::int32_t m_iBankDir = 1;
    float m_fSmoothing = 0.0f;
};

// Controller
//   A path controller over the data with the settings, its key range 0 to 10 and its table
//   made when constant velocity is on, driving pkTarget (null: none).
NiPathControllerPtr Controller(NiPosData* pkPath, NiFloatData* pkPercent,
                               const PathSettings& kSettings, NiObjectNET* pkTarget) {
    NiPathControllerPtr spController = new NiPathController;
    spController->SetPathData(pkPath);
    spController->SetPercentData(pkPercent);
    spController->SetPathFlags(kSettings.m_usFlags);
    spController->SetFollowAxis(kSettings.m_sAxis);
    spController->SetMaxBankAngle(kSettings.m_fBankAngle);
    spController->SetBankDirection(kSettings.m_iBankDir);
    spController->SetSmoothing(kSettings.m_fSmoothing);
    spController->SetLoKeyTime(0.0f);
    spController->SetHiKeyTime(10.0f);
    // Comes after the path, flags and smoothing are set, because the table depends on the path and
    // on whether constant velocity is on. Moved up, it would work from settings that are about to
    // change.
    spController->UpdateArcLengths();
    // With a node as target, the controller joins that node's controller list. The clone and load
    // tests depend on this: they copy or save the node and then fetch the controller through
    // GetControllers().
    spController->SetTarget(pkTarget);
    return spController;
}

// Interpolator
//   A path interpolator over the same data and settings, table made likewise.
NiPathInterpolatorPtr Interpolator(NiPosData* pkPath, NiFloatData* pkPercent,
                                   const PathSettings& kSettings) {
    NiPathInterpolatorPtr spInterp = new NiPathInterpolator(pkPath, pkPercent);
    spInterp->SetFlags(kSettings.m_usFlags);
    spInterp->SetFollowAxis(kSettings.m_sAxis);
    spInterp->SetMaxBankAngle(kSettings.m_fBankAngle);
    spInterp->SetBankDirection(kSettings.m_iBankDir);
    spInterp->SetSmoothing(kSettings.m_fSmoothing);
    // As in Controller, the table is made only once the flags and settings are in place.
    spInterp->UpdateArcLengths();
    return spInterp;
}

// MarkedNode
//   A node at (-9, -9, -9) turned by 0.3 about z, so that an unchanged transform shows.
NiRefPtr<NiNode> MarkedNode() {
    NiRefPtr<NiNode> spNode = new NiNode;
    spNode->SetTranslate(NiPoint3(-9, -9, -9));
    NiMatrix3 kTurn;
    // The angle must stay equal to the one in MarkRotation, since tests compare the two rotations
    // exactly.
    kTurn.MakeZRotation(0.3f);
    spNode->SetRotate(kTurn);
    return spNode;
}

NiMatrix3 MarkRotation() {
    // Built by the same steps as the rotation in MarkedNode, so an untouched node matches it bit
    // for bit and EXPECT_EQ can be used instead of a tolerance.
    NiMatrix3 kTurn;
    kTurn.MakeZRotation(0.3f);
    return kTurn;
}

// Compares each component by itself, so the tolerance bounds the error per axis and not the
// distance between the points. A failure on one axis does not stop the checks on the others.
void ExpectNear(const NiPoint3& kActual, const NiPoint3& kExpected, float fTolerance) {
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance);
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance);
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance);
}

void ExpectNear(const NiMatrix3& kActual, const NiMatrix3& kExpected, float fTolerance) {
    // Goes column by column because a column is the direction of one object axis; the trace then
    // names the axis that is wrong.
    for (unsigned int uiCol = 0; uiCol < 3; uiCol++) {
        SCOPED_TRACE(uiCol);
        ExpectNear(kActual.GetCol(uiCol), kExpected.GetCol(uiCol), fTolerance);
    }
}

NiMatrix3 Columns(const NiPoint3& kCol0, const NiPoint3& kCol1, const NiPoint3& kCol2) {
    NiMatrix3 kMatrix;
    kMatrix.FromColumns(kCol0, kCol1, kCol2);
    return kMatrix;
}

// Pins the state before any data is set. The path length of -1 marks "no table", which later tests
// use to tell a missing table from a path of length 0.
TEST_F(PathControllerTest, ANewControllerHasTheDefaults) {
    NiPathControllerPtr spController = new NiPathController;
    EXPECT_EQ(spController->GetPathFlags(), 3);
    EXPECT_EQ(spController->GetLastPathIndex(), 0u);
    EXPECT_EQ(spController->GetLastPercentIndex(), 0u);
    EXPECT_EQ(spController->GetPathData(), nullptr);
    EXPECT_EQ(spController->GetPercentData(), nullptr);
    // Starts at a value other than 0 so that the check below proves the call wrote the count even
    // though it returned no table.
    std::uint32_t uiCount = 7;
    EXPECT_EQ(spController->GetSegmentLengths(uiCount), nullptr);
    EXPECT_EQ(uiCount, 0u);
    EXPECT_EQ(spController->GetPathLength(), -1.0f);
    EXPECT_EQ(spController->GetMaxBankAngle(), 0.0f);
    EXPECT_EQ(spController->GetSmoothing(), 0.0f);
    EXPECT_EQ(spController->GetFollowAxis(), 0);
    EXPECT_EQ(spController->GetMaxCurvature(), 0.0f);
    EXPECT_EQ(spController->GetBankDirection(), 1);
    NiRefPtr<NiNode> spNode = new NiNode;
    EXPECT_TRUE(spController->TargetIsRequiredType(spNode));
    EXPECT_FALSE(spController->TargetIsRequiredType(nullptr));
}

// Runs each case through a controller and through an interpolator with the same data and settings,
// then compares the two results. Most rows also give a position worked out by hand, so an error
// shared by both classes would still show there. The remaining rows only demand that the two
// agree.
TEST_F(PathControllerTest, ItMovesAndTurnsItsTargetAsThePathInterpolatorDoesOnTheSameKeys) {
    struct Case {
        const char* m_pcLabel;
        std::function<NiPosDataPtr()> m_fnPath;
        float m_fPercent; // NAN: percent keys (0, 0) to (1, 1), updated at 0.5
        PathSettings m_kSettings;
        bool m_bCheckPosition;
        NiPoint3 m_kPosition;
    };
    const std::uint16_t D = C::DEFAULT_PATH_FLAGS;
    const std::uint16_t CV = C::CONSTANT_VELOCITY;
    const std::uint16_t F = C::FOLLOW;
    const float RAMP = NAN;
    // On the uneven path, of length 2 + 8 = 10, percent 0.5 read by key time lands on the middle
    // key, x = 2. Read by length it is 5 units along: 2 for the first segment and 3 of the 8 in
    // the second, so x = 5. With constant velocity a percent outside 0 to 1 wraps, 1.25 to 0.25 (x
    // = 2.5) and -0.25 to 0.75 (x = 7.5), but exactly 1 stays at the end and does not wrap to the
    // start. By key time, 1.25 stops at the last key.
    const Case akCases[] = {
        {"halfway on a straight path", StraightPath, RAMP, {}, true, NiPoint3(5, 0, 0)},
        {"by key time 0.5", UnevenPath, 0.5f, {}, true, NiPoint3(2, 0, 0)},
        {"half the arc length", UnevenPath, 0.5f, {D | CV}, true, NiPoint3(5, 0, 0)},
        {"1.25 is 0.25 of the length", UnevenPath, 1.25f, {D | CV}, true, NiPoint3(2.5f, 0, 0)},
        {"-0.25 is 0.75 of the length", UnevenPath, -0.25f, {D | CV}, true, NiPoint3(7.5f, 0, 0)},
        {"1 is the last key", UnevenPath, 1.0f, {D | CV}, true, NiPoint3(10, 0, 0)},
        {"1.25 by key time clamps to the end", UnevenPath, 1.25f, {}, true, NiPoint3(10, 0, 0)},
        {"follow axis 1", StraightPath, RAMP, {D | F, 1}, true, NiPoint3(5, 0, 0)},
        {"full bank",
         StraightPath,
         0.25f,
         {D | F | C::BANK, 0, 0.5f, -1},
         true,
         NiPoint3(2.5f, 0, 0)},
        {"a curved path with every option",
         [] { return QuarterCircle(10.0f); },
         0.3f,
         {D | CV | F | C::BANK | C::CURVE_FRAME | C::FLIP, 2, 0.8f, -1, 0.25f},
         false,
         {}},
        {"keys out of order",
         [] {
             // The time 2 stands before the time 1, so a key search that assumes rising times
             // meets a step back. No position is stated here; the controller has to agree with the
             // interpolator and keep its index in range.
             return LinearPath({0, 2, 1, 3, 4},
                               {NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(1, 1, 0),
                                NiPoint3(0, 1, 0), NiPoint3(0, 0, 1)});
         },
         1.5f,
         {D | F},
         false,
         {}},
        {"keys out of order by length",
         [] {
             // The same disordered keys, this time reached through the arc length table. The
             // points are 1, 1, 1 and the square root of 2 apart.
             return LinearPath({0, 2, 1, 3, 4},
                               {NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(1, 1, 0),
                                NiPoint3(0, 1, 0), NiPoint3(0, 0, 1)});
         },
         0.6f,
         {D | F | CV},
         false,
         {}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        NiPosDataPtr spPath = kCase.m_fnPath();
        // NAN compares unequal to everything, itself included, so the marker has to be found with
        // isnan and not with ==. The ramp gives percent 0.5 at the update time 0.5, which is x = 5
        // on the straight path.
        NiFloatDataPtr spPercent = std::isnan(kCase.m_fPercent) ? PercentData({0, 1}, {0, 1})
                                                                : ConstantPercent(kCase.m_fPercent);
        NiRefPtr<NiNode> spNode = MarkedNode();
        NiPathControllerPtr spController = Controller(spPath, spPercent, kCase.m_kSettings, spNode);
        NiPathInterpolatorPtr spInterp = Interpolator(spPath, spPercent, kCase.m_kSettings);
        // Loaded, the interpolator takes its maximum curvature, as the controller did.
        NiRefPtr<NiObject> spLoadedObject = RoundTrip(spInterp);
        // A plain pointer into the loaded object; spLoadedObject holds the reference and has to
        // outlive its use.
        auto* pkInterp = NiDynamicCast<NiPathInterpolator>(static_cast<NiObject*>(spLoadedObject));
        ASSERT_NE(pkInterp, nullptr);
        EXPECT_EQ(spController->GetMaxCurvature(), pkInterp->GetMaxCurvature());

        spController->Update(0.5f);
        // The translation starts at the node's own marked position, but the rotation starts as
        // identity, not as the node's mark. That is why rotations are compared with this value
        // only when following is on.
        NiQuatTransform kValue(NiPoint3(-9, -9, -9), NiQuaternion::IDENTITY, 1.0f);
        ASSERT_TRUE(pkInterp->UpdateTransform(0.5f, nullptr, kValue));
        ExpectNear(spNode->GetTranslate(), kValue.GetTranslate(), 1e-5f);
        if (kCase.m_bCheckPosition) {
            ExpectNear(spNode->GetTranslate(), kCase.m_kPosition, 1e-4f);
        }
        // Without FOLLOW the controller must leave the rotation alone, so the node has to keep its
        // mark exactly; with it, the interpolator's quaternion is turned into a matrix for the
        // comparison.
        if (kCase.m_kSettings.m_usFlags & F) {
            NiMatrix3 kExpected;
            kValue.GetRotate().ToRotation(kExpected);
            ExpectNear(spNode->GetRotate(), kExpected, 1e-5f);
        } else {
            EXPECT_EQ(spNode->GetRotate(), MarkRotation());
        }
        // The index names the first key of the current segment, so with n keys it can be at most n
        // - 2. The subtraction is unsigned and relies on every case above having at least two
        // keys.
        EXPECT_LE(spController->GetLastPathIndex(), KeyCount(spPath) - 2);
    }
}

// States the expected matrices outright, so the orientation is checked without leaning on the
// interpolator.
TEST_F(PathControllerTest, FollowAxisOneAndAFullBankGiveTheirMatrices) {
    const NiPoint3 kX(1, 0, 0);
    const NiPoint3 kY(0, 1, 0);
    const NiPoint3 kZ(0, 0, 1);
    NiRefPtr<NiNode> spNode = MarkedNode();
    // With axis 1 following +x, column 1 is +x. Column 0 then has to be -y for the columns to stay
    // right-handed, since -y cross x gives z.
    NiPathControllerPtr spAxis = Controller(StraightPath(), ConstantPercent(0.5f),
                                            {C::DEFAULT_PATH_FLAGS | C::FOLLOW, 1}, spNode);
    spAxis->Update(0.0f);
    // The object's y axis points along the path.
    ExpectNear(spNode->GetRotate(), Columns(-kY, kX, kZ), 1e-6f);

    // A straight path has curvature 0, not below its maximum of 0: the bank is whole.
    for (std::int32_t iDirection : {1, -1}) {
        SCOPED_TRACE(iDirection);
        NiRefPtr<NiNode> spBanked = MarkedNode();
        NiPathControllerPtr spBank = Controller(
            StraightPath(), ConstantPercent(0.5f),
            {C::DEFAULT_PATH_FLAGS | C::FOLLOW | C::BANK, 0, 0.5f, iDirection}, spBanked);
        spBank->Update(0.0f);
        // The direction only sets the sign: a bank angle of 0.5 gives a roll of +0.5 or -0.5 about
        // the path, which here runs along the x axis, so the first row and column stay those of
        // the identity.
        const float fA = 0.5f * static_cast<float>(iDirection);
        const NiMatrix3 kExpected(1, 0, 0, 0, std::cos(fA), std::sin(fA), 0, -std::sin(fA),
                                  std::cos(fA));
        ExpectNear(spBanked->GetRotate(), kExpected, 1e-6f);
    }
}

// Each row lacks something needed to place the target, and each is run with and without constant
// velocity. Follow, bank and curve frame are switched on as well, so a rotation written despite
// the missing data would be noticed.
TEST_F(PathControllerTest, FewerThanTwoPathKeysOrNoPercentKeysGiveNoUpdateAndNoTable) {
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
            NiRefPtr<NiNode> spNode = MarkedNode();
            const std::uint16_t usFlags = C::DEFAULT_PATH_FLAGS | C::FOLLOW | C::BANK |
                                          C::CURVE_FRAME |
                                          (bConstantVelocity ? C::CONSTANT_VELOCITY : 0);
            NiPathControllerPtr spController =
                Controller(kCase.m_spPath, kCase.m_spPercent, {usFlags}, spNode);
            spController->Update(0.5f);
            EXPECT_EQ(spNode->GetTranslate(), NiPoint3(-9, -9, -9));
            EXPECT_EQ(spNode->GetRotate(), MarkRotation());
            // The data test comes before the time controller's: its time did not move.
            EXPECT_EQ(spController->GetLastTime(), -FLT_MAX);
            std::uint32_t uiCount = 0;
            const bool bPath = KeyCount(kCase.m_spPath) >= 2;
            // The two rows that lack only percent data still have a usable path, so nothing is
            // claimed about their table here.
            if (!bPath) {
                EXPECT_EQ(spController->GetSegmentLengths(uiCount), nullptr);
                EXPECT_EQ(spController->GetPathLength(), -1.0f);
            }
            // Loaded, it links without a table too, and still does nothing.
            spNode->SetTranslate(NiPoint3(-9, -9, -9));
            // Saving the node carries the controller and its data with it, and spLoaded keeps the
            // whole loaded graph alive while the raw pointers below are used.
            NiRefPtr<NiObject> spLoaded = RoundTrip(spNode);
            auto* pkNode = NiDynamicCast<NiNode>(static_cast<NiObject*>(spLoaded));
            ASSERT_NE(pkNode, nullptr);
            auto* pkLoaded = NiDynamicCast<NiPathController>(pkNode->GetControllers());
            ASSERT_NE(pkLoaded, nullptr);
            if (!bPath) {
                EXPECT_EQ(pkLoaded->GetSegmentLengths(uiCount), nullptr);
            }
            pkLoaded->Update(0.5f);
            EXPECT_EQ(pkNode->GetTranslate(), NiPoint3(-9, -9, -9));
        }
    }
}

// Covers the ways an update can be skipped: no target, an inactive controller, and a time equal to
// the last one.
TEST_F(PathControllerTest, WithoutATargetOrWhenSkippedNothingMoves) {
    NiPathControllerPtr spAlone = Controller(StraightPath(), ConstantPercent(0.5f), {}, nullptr);
    spAlone->Update(0.5f);
    EXPECT_EQ(spAlone->GetLastTime(), -FLT_MAX);

    NiRefPtr<NiNode> spNode = MarkedNode();
    NiPathControllerPtr spController =
        Controller(StraightPath(), PercentData({0, 1}, {0, 1}), {}, spNode);
    spController->SetActive(false);
    spController->Update(0.5f);
    EXPECT_EQ(spNode->GetTranslate(), NiPoint3(-9, -9, -9));
    spController->SetActive(true);
    // Uses the same time as the inactive update on purpose. Had that update recorded 0.5 as the
    // last time, this one would be skipped and the node would stay at its mark.
    spController->Update(0.5f);
    ExpectNear(spNode->GetTranslate(), NiPoint3(5, 0, 0), 1e-6f);
    // The same time again is skipped: a transform written since stays.
    spNode->SetTranslate(NiPoint3(1, 1, 1));
    spController->Update(0.5f);
    EXPECT_EQ(spNode->GetTranslate(), NiPoint3(1, 1, 1));
    spController->Update(0.75f);
    ExpectNear(spNode->GetTranslate(), NiPoint3(7.5f, 0, 0), 1e-6f);
}

// Checks both ways a clone gets its table: copied from a source that has one, or made afresh when
// the source is stale.
TEST_F(PathControllerTest, ClonesAreEqualAndCopyOrMakeTheTable) {
    NiRefPtr<NiNode> spNode = MarkedNode();
    NiPathControllerPtr spController = Controller(
        QuarterCircle(4.0f), PercentData({0, 2}, {0, 1}),
        {C::DEFAULT_PATH_FLAGS | C::CONSTANT_VELOCITY | C::FOLLOW | C::FLIP, 2, 0.5f, -1, 0.1f},
        spNode);
    std::uint32_t uiCount = 0;
    const float* pfTable = spController->GetSegmentLengths(uiCount);
    ASSERT_NE(pfTable, nullptr);
    ASSERT_EQ(uiCount, 2u);

    NiRefPtr<NiObject> spCloned = spNode->Clone();
    auto* pkNodeClone = NiDynamicCast<NiNode>(static_cast<NiObject*>(spCloned));
    ASSERT_NE(pkNodeClone, nullptr);
    auto* pkClone = NiDynamicCast<NiPathController>(pkNodeClone->GetControllers());
    ASSERT_NE(pkClone, nullptr);
    EXPECT_EQ(pkClone->GetTarget(), pkNodeClone);
    EXPECT_TRUE(pkClone->IsEqual(spController));
    std::uint32_t uiCloneCount = 0;
    const float* pfCloneTable = pkClone->GetSegmentLengths(uiCloneCount);
    ASSERT_NE(pfCloneTable, nullptr);
    // The entries are equal but the arrays must be different ones, so that each controller has a
    // table of its own.
    EXPECT_NE(pfCloneTable, pfTable);
    EXPECT_EQ(uiCloneCount, 2u);
    EXPECT_EQ(pfCloneTable[1], pfTable[1]);
    EXPECT_EQ(pkClone->GetMaxCurvature(), spController->GetMaxCurvature());
    // The percent keys run from 0 to 1 over the times 0 to 2, so time 1 lies half way. Both sides
    // do the same arithmetic on equal data, so the results are compared exactly.
    spController->Update(1.0f);
    pkClone->Update(1.0f);
    EXPECT_EQ(pkNodeClone->GetTranslate(), spNode->GetTranslate());
    EXPECT_EQ(pkNodeClone->GetRotate(), spNode->GetRotate());

    // A stale source with constant velocity and no table: the clone makes its own.
    NiPathControllerPtr spStale = new NiPathController;
    // UpdateArcLengths is not called here, so the default stale flag stays set and no table
    // exists. The last check below shows that cloning leaves the source in that state.
    spStale->SetPathData(StraightPath());
    spStale->SetPathFlags(C::DEFAULT_PATH_FLAGS | C::CONSTANT_VELOCITY);
    NiRefPtr<NiObject> spStaleClone = spStale->Clone();
    auto* pkStaleClone = NiDynamicCast<NiPathController>(static_cast<NiObject*>(spStaleClone));
    ASSERT_NE(pkStaleClone, nullptr);
    EXPECT_NE(pkStaleClone->GetSegmentLengths(uiCount), nullptr);
    EXPECT_EQ(pkStaleClone->GetPathLength(), 10.0f);
    EXPECT_EQ(pkStaleClone->GetPathFlags() & C::ARC_LENGTHS_STALE, 0);
    EXPECT_EQ(spStale->GetSegmentLengths(uiCount), nullptr);
}

TEST_F(PathControllerTest, EqualityComparesEverySettingButTheMaximumCurvature) {
    using Change = std::function<void(C&)>;
    // Each entry changes one thing on one of two equal controllers. A setting added to the class
    // and to its comparison needs an entry here to be covered.
    const std::pair<const char*, Change> akChanges[] = {
        {"flags", [](C& kC) { kC.SetPathFlags(kC.GetPathFlags() | C::FLIP); }},
        {"bank direction", [](C& kC) { kC.SetBankDirection(-1); }},
        {"bank angle", [](C& kC) { kC.SetMaxBankAngle(0.25f); }},
        {"smoothing", [](C& kC) { kC.SetSmoothing(0.5f); }},
        {"follow axis", [](C& kC) { kC.SetFollowAxis(2); }},
        {"table", [](C& kC) { kC.UpdateArcLengths(); }},
        {"path", [](C& kC) { kC.SetPathData(UnevenPath()); }},
        {"no percent", [](C& kC) { kC.SetPercentData(nullptr); }},
        {"time controller", [](C& kC) { kC.SetPhase(1.0f); }},
    };
    // Every call makes new data objects, so two results share no pointers and can only be equal if
    // the comparison looks into the data.
    auto fnMake = [] {
        NiPathControllerPtr spController = new NiPathController;
        spController->SetPathData(StraightPath());
        spController->SetPercentData(ConstantPercent(0.5f));
        return spController;
    };
    for (const auto& kChange : akChanges) {
        SCOPED_TRACE(kChange.first);
        NiPathControllerPtr spA = fnMake();
        NiPathControllerPtr spB = fnMake();
        EXPECT_TRUE(spA->IsEqual(spB));
        kChange.second(*spB);
        // Tested in both directions, because a comparison that checks something on one side only,
        // such as percent data that is null there, could pass one way and fail the other.
        EXPECT_FALSE(spA->IsEqual(spB));
        EXPECT_FALSE(spB->IsEqual(spA));
    }
    // Bits above 6 and the curvature are not compared.
    NiPathControllerPtr spA = fnMake();
    NiPathControllerPtr spB = fnMake();
    // Sets the top bit on one side only, while both sides get an equal quarter circle; the
    // controllers must still be equal.
    spB->SetPathFlags(spB->GetPathFlags() | 0x8000);
    spB->SetPathData(QuarterCircle(1.0f));
    spA->SetPathData(QuarterCircle(1.0f));
    ASSERT_GT(spB->GetMaxCurvature(), 0.0f);
    EXPECT_TRUE(spA->IsEqual(spB));

    NiDebugStringArray kStrings;
    spA->GetDebugStrings(kStrings);
    // Guards the next line, where GetSize() - 1 would wrap round on an empty list.
    ASSERT_GT(kStrings.GetSize(), 0u);
    EXPECT_STREQ(kStrings.GetAt(kStrings.GetSize() - 1), "--- NiPathController ---");
}

// First saves and reloads a curve with many options on, then looks for the exact bytes of a simple
// controller. The first part alone would miss a field order that is wrong in the same way when
// writing and reading.
TEST_F(PathControllerTest, ItRoundTripsAt20004WithItsFieldsInOrder) {
    NiRefPtr<NiNode> spNode = MarkedNode();
    NiPathControllerPtr spController = Controller(
        QuarterCircle(3.0f), PercentData({0, 2}, {0, 1}),
        {C::DEFAULT_PATH_FLAGS | C::CURVE_FRAME | C::BANK | C::CONSTANT_VELOCITY | C::FOLLOW, 2,
         0.75f, -1, 0.25f},
        spNode);
    const std::vector<std::uint8_t> kBytes = SaveToBytes(spNode);
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
    EXPECT_EQ(kStream.GetFileVersion(), NiStreamVersion(20, 0, 0, 4));
    auto* pkNode = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    ASSERT_NE(pkNode, nullptr);
    auto* pkLoaded = NiDynamicCast<NiPathController>(pkNode->GetControllers());
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->IsEqual(spController));
    EXPECT_EQ(pkLoaded->GetPathFlags(), spController->GetPathFlags());
    EXPECT_EQ(pkLoaded->GetPathLength(), spController->GetPathLength());
    EXPECT_GT(pkLoaded->GetMaxCurvature(), 0.0f);
    // Saving the loaded node again must give the same bytes, so nothing is lost or altered by one
    // trip through the stream.
    EXPECT_EQ(SaveToBytes(pkNode), kBytes);
    spController->Update(1.0f);
    pkLoaded->Update(1.0f);
    EXPECT_EQ(pkNode->GetTranslate(), spNode->GetTranslate());
    EXPECT_EQ(pkNode->GetRotate(), spNode->GetRotate());

    // The fields after the time controller's: flags, bank direction, bank angle, smoothing,
    // follow axis, then the links (the controller is object 0, its path 1, its percents 2).
    NiPathControllerPtr spPlain =
        Controller(StraightPath(), ConstantPercent(0.5f), {0x0062, 1, 1.5f, -1, 0.5f}, nullptr);
    ByteBuilder kFields;
    // The bank direction, -1, follows the flags here, whereas PathSettings puts the follow axis
    // second. The bank angle and smoothing have different values, so swapping them would change
    // the bytes.
    kFields.U16(0x0062).I32(-1).Float(1.5f).Float(0.5f).U16(1).U32(1).U32(2);
    const std::vector<std::uint8_t> kPlain = SaveToBytes(spPlain);
    const std::vector<std::uint8_t> kExpected(kFields.Data(), kFields.Data() + kFields.Size());
    // Searches instead of comparing at a fixed offset, because the stream header and the time
    // controller's own fields come first.
    EXPECT_NE(std::search(kPlain.begin(), kPlain.end(), kExpected.begin(), kExpected.end()),
              kPlain.end());
}

// PathFile
//   A node "Mover" (object 0) driven by a path controller (object 1; active, CLAMP, key range
//   0 to 1) with path flags usPathFlags, bank direction -1, bank angle 0.5, smoothing 0.25 and
//   follow axis 1, linked to uiPath and uiPercent: object 2 is the straight two-key path,
//   object 3 the percent key (0, 0.5). Before 10.0.1.2 the flags go into the time
//   controller's word at bit 5.
SceneFile PathFile(std::uint32_t uiVersion, std::uint16_t usPathFlags, std::uint32_t uiPath = 2,
                   std::uint32_t uiPercent = 3, const char* pcPathClass = "NiPosData") {
    SceneFile kFile(uiVersion, {"NiNode", "NiPathController", pcPathClass, "NiFloatData"});
    kFile.BeginObjectNET(0, "Mover", 1).AVObject({}).Node({});
    kFile.BeginObject(1);
    std::uint16_t usWord = 0x000C;
    const bool bOwnField = uiVersion >= NiStreamVersion(10, 0, 1, 2);
    if (!bOwnField) {
        // For example, path flags 0x0030 shift to 0x0600 and join 0x000C to make 0x060C. The cast
        // is needed because the shift is done in int; the flags used by the tests fit in the bits
        // above bit 5.
        usWord = static_cast<std::uint16_t>(usWord | (usPathFlags << 5));
    }
    // The key range is 0 to 1 and the final 0 is the target link, to object 0, the node that owns
    // the controller.
    WriteTimeControllerFields(kFile, NULL_LINK, usWord, 0.0f, 1.0f, 0);
    if (bOwnField) {
        kFile.Bytes().U16(usPathFlags);
    }
    kFile.Bytes().I32(-1).Float(0.5f).Float(0.25f).U16(1).U32(uiPath).U32(uiPercent);
    kFile.BeginObject(2);
    if (std::string(pcPathClass) == "NiPosData") {
        kFile.Bytes().U32(2).U32(K::LINKEY);
        // Two keys, each a time followed by its point: time 0 at the origin, then time 1 at (10,
        // 0, 0).
        kFile.Bytes().Float(0).Float(0).Float(0).Float(0).Float(1).Float(10).Float(0).Float(0);
    } else {
        // An empty key list for a path class other than NiPosData. The object itself is well
        // formed, so a load that fails does so over the class of the link.
        kFile.Bytes().U32(0);
    }
    kFile.BeginObject(3).Bytes().U32(1).U32(K::LINKEY).Float(0).Float(0.5f);
    return kFile;
}

TEST_F(PathControllerTest, FilesOfEachFormLoadThePathFlagsAndMarkTheTableStale) {
    // The controllers as the files hold them, before the library converts the old ones.
    const WithoutLegacyConversion kAsStored;
    struct Case {
        std::uint32_t m_uiVersion;
        std::uint16_t m_usFlags;
        std::uint16_t m_usLoadedFlags;
        bool m_bTable;
    };
    const Case akCases[] = {
        {NiStreamVersion(4, 2, 2, 0), 0x0030, 0x0030, true},
        {NiStreamVersion(10, 0, 1, 0), 0x0022, 0x0023, false},
        {NiStreamVersion(10, 0, 1, 1), 0x0070, 0x0070, true},
        {NiStreamVersion(10, 0, 1, 2), 0x0020, 0x0021, false},
        {NiStreamVersion(10, 1, 0, 104), 0x0031, 0x0030, true},
        {NiStreamVersion(20, 0, 0, 4), 0x0002, 0x0003, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_uiVersion);
        SceneFile kFile = PathFile(kCase.m_uiVersion, kCase.m_usFlags);
        NiObjectStream kStream;
        ASSERT_TRUE(kFile.Load(kStream)) << kStream.GetErrorText();
        auto* pkNode = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
        ASSERT_NE(pkNode, nullptr);
        auto* pkController = NiDynamicCast<NiPathController>(pkNode->GetControllers());
        ASSERT_NE(pkController, nullptr);
        EXPECT_EQ(pkController->GetTarget(), pkNode);
        EXPECT_EQ(pkController->GetPathFlags(), kCase.m_usLoadedFlags);
        // The time controller keeps its own bits only.
        EXPECT_EQ(pkController->GetFlags(), 0x000C);
        EXPECT_EQ(pkController->GetBankDirection(), -1);
        EXPECT_EQ(pkController->GetMaxBankAngle(), 0.5f);
        EXPECT_EQ(pkController->GetSmoothing(), 0.25f);
        EXPECT_EQ(pkController->GetFollowAxis(), 1);
        std::uint32_t uiCount = 0;
        EXPECT_EQ(pkController->GetSegmentLengths(uiCount) != nullptr, kCase.m_bTable);
        // 10 is the length of the straight path, and -1 stands for no table.
        EXPECT_EQ(pkController->GetPathLength(), kCase.m_bTable ? 10.0f : -1.0f);
        pkController->Update(0.25f);
        // The only percent key is 0.5, and on this evenly timed path half the key time and half
        // the length are both x = 5. One expected value therefore serves rows with and without a
        // table.
        ExpectNear(pkNode->GetTranslate(), NiPoint3(5, 0, 0), 1e-5f);
        if (kCase.m_usLoadedFlags & C::FOLLOW) {
            // Follow axis 1 on a path along +x.
            ExpectNear(pkNode->GetRotate().GetCol(1),
                       NiPoint3((kCase.m_usLoadedFlags & C::FLIP) ? -1.0f : 1.0f, 0, 0), 1e-6f);
        }
    }
}

TEST_F(PathControllerTest, ADataLinkToAnotherClassOrACutFileFailsCleanly) {
    struct Case {
        const char* m_pcLabel;
        std::uint32_t m_uiPath;
        std::uint32_t m_uiPercent;
        const char* m_pcPathClass;
        bool m_bLoads;
    };
    // Objects 0 to 3 exist, so 4 is the first link out of range. The null row must load even
    // though its flags, 0x0010, ask for a table and there is no path to measure.
    const Case akCases[] = {
        {"null links", NULL_LINK, NULL_LINK, "NiPosData", true},
        {"the path link to float data", 2, 3, "NiFloatData", false},
        {"the percent link to position data", 2, 2, "NiPosData", false},
        {"a link past the objects", 4, 3, "NiPosData", false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        // Counted outside the inner block, so the scene file and the stream with all its objects
        // are gone before the second count. A failed load that kept a reference would leave the
        // number higher.
        const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
        {
            SceneFile kFile = PathFile(NiStreamVersion(20, 0, 0, 4), 0x0010, kCase.m_uiPath,
                                       kCase.m_uiPercent, kCase.m_pcPathClass);
            NiObjectStream kStream;
            EXPECT_EQ(kFile.Load(kStream), kCase.m_bLoads);
        }
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);
    }
    // One version from each side of the change in where the flags are stored, so cuts fall in both
    // layouts.
    for (std::uint32_t uiVersion : {NiStreamVersion(10, 0, 1, 0), NiStreamVersion(20, 0, 0, 4)}) {
        SCOPED_TRACE(uiVersion);
        SceneFile kFile = PathFile(uiVersion, 0x0030);
        const ByteBuilder& kBuilt = kFile.Finish();
        // The bytes are copied into a vector, which is the form the helper takes.
        ExpectEveryCutFails(
            std::vector<std::uint8_t>(kBuilt.Data(), kBuilt.Data() + kBuilt.Size()));
    }
}

} // namespace
