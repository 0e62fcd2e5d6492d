/*
 * Checks two ways of turning a scene object towards another: an interpolator that hands back a
 * transform and a controller that writes a rotation into its object. One table of hand-computed
 * matrices drives both; later cases cover sub-interpolators, key ranges, binding by name, clones,
 * equality and debug strings. The first fixture builds a four-node scene, and the second derives
 * from it and adds the loader that saved test interpolators need, so the file cases can go from
 * objects to bytes and back. World data has to be updated before an evaluation, and a controller
 * that a case attaches to a node is detached again before the case ends or takes its next row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/NiBlendTransformInterpolator.h"
#include "engine/animation/NiDefaultAVObjectPalette.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiLookAtController.h"
#include "engine/animation/NiLookAtInterpolator.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/animation/tests/ConstantTestInterpolator.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiNode.h"
#include "engine/startup/tests/SceneFileWriter.h"
#include "testkit/ByteBuilder.h"
#include "tools/animdata/AnimationSamples.h"

namespace {

using L = NiLookAtInterpolator;

// Compares within 1e-5 per component, because the values have been through a normalisation and
// mostly through a quaternion and back, so exact equality would fail on rounding.
void ExpectNear(const NiPoint3& kActual, const NiPoint3& kExpected) {
    EXPECT_NEAR(kActual.x, kExpected.x, 1e-5f);
    EXPECT_NEAR(kActual.y, kExpected.y, 1e-5f);
    EXPECT_NEAR(kActual.z, kExpected.z, 1e-5f);
}

// ExpectColumns
//   The matrix has the three columns given.
void ExpectColumns(const NiMatrix3& kMatrix, const NiPoint3& kCol0, const NiPoint3& kCol1,
                   const NiPoint3& kCol2) {
    const NiPoint3 akCols[3] = {kCol0, kCol1, kCol2};
    for (unsigned int ui = 0; ui < 3; ui++) {
        // The checks in ExpectNear have the same line numbers for all three columns; the trace
        // tells which column failed.
        SCOPED_TRACE(ui);
        ExpectNear(kMatrix.GetCol(ui), akCols[ui]);
    }
}

// Goes from the quaternion to a matrix so that results can be compared column by column. It also
// removes the sign question: q and -q are different quaternions but give the same matrix.
NiMatrix3 RotationOf(const NiQuatTransform& kValue) {
    NiMatrix3 kMatrix;
    kValue.GetRotate().ToRotation(kMatrix);
    return kMatrix;
}

// A headless scene: "Root" holding "Body" (the parent of the animated "Head") and "Target".
// Body stays at the identity unless a case moves it.
class LookAtTest : public AnimationTest {
protected:
    // The base fixture goes first. Only the root is kept by a smart pointer; the other three nodes
    // are kept alive by the parents they are attached to, so the raw pointers are good for as long
    // as the tree is.
    void SetUp() override {
        AnimationTest::SetUp();
        m_spRoot = new NiNode;
        m_spRoot->SetName("Root");
        m_pkBody = AddChild(m_spRoot, "Body");
        m_pkHead = AddChild(m_pkBody, "Head");
        m_pkTarget = AddChild(m_spRoot, "Target");
    }
    void TearDown() override {
        // Lets go of the tree before the base fixture is torn down. The raw node pointers must not
        // be used after this.
        m_spRoot = nullptr;
        AnimationTest::TearDown();
    }

    // Gives back a raw pointer without ownership: once attached, the child belongs to pkParent.
    // The name is set because the palette and the loaded scenes are searched by name.
    static NiNode* AddChild(NiNode* pkParent, const char* pcName) {
        NiNode* pkChild = new NiNode;
        pkChild->SetName(pcName);
        pkParent->AttachChild(pkChild);
        return pkChild;
    }

    // Place
    //   The target at kTarget, the head at kHead, then the world data updated.
    void Place(const NiPoint3& kTarget, const NiPoint3& kHead = NiPoint3::ZERO) {
        // Both translations are local, but the facing is worked out from world positions, so the
        // update has to come after them; without it an evaluation would see the previous places.
        // The update also runs controllers attached below the root.
        m_pkTarget->SetTranslate(kTarget);
        m_pkHead->SetTranslate(kHead);
        m_spRoot->Update(0.0f);
    }

    // Update
    //   The interpolator's transform for the head over a marker value; whether it succeeded.
    bool Update(L& kInterp, NiQuatTransform& kValue, float fTime = 1.0f) {
        // The marker has all three components valid and matches none of the expected results, so a
        // component that the interpolator should have set or made invalid, but left alone, shows
        // up in the checks.
        kValue = NiQuatTransform(NiPoint3(-9, -9, -9), NiQuaternion(0.5f, 0.5f, 0.5f, 0.5f), 7.0f);
        return kInterp.UpdateTransform(fTime, m_pkHead, kValue);
    }

    // The fixture's one owning reference to the scene; the three pointers below borrow from it.
    NiRefPtr<NiNode> m_spRoot;
    NiNode* m_pkBody = nullptr;
    NiNode* m_pkHead = nullptr;
    NiNode* m_pkTarget = nullptr;
};

// ---- facing ---------------------------------------------------------------------------------

struct FacingCase {
    const char* m_pcLabel;
    // Also the direction times its length, since the head stays at the origin in both tests that
    // use the table.
    NiPoint3 m_kTarget;
    // A plain number rather than a checked axis, so that a row can pass 3, which lies past the
    // named axes.
    std::uint16_t m_usAxis;
    bool m_bFlip;
    // The first row by the formula above: D = (0, 1, 0), up = (0, 0, 1), s = 0, so U = (0, 0, 1)
    // and V = U x D = (-1, 0, 0). Axis 0 takes (D, U, -V), which gives (0, 1, 0), (0, 0, 1), (1,
    // 0, 0). With flip clear D turns to (0, -1, 0), V to (1, 0, 0), and so the first and last
    // columns change sign while U stays.
    NiPoint3 m_akCols[3]; // the interpolator's rotation
    // Kept apart from m_akCols because the two classes choose the up vector differently; the rows
    // agree except for straight down.
    NiPoint3 m_akControllerCols[3];
};

// The columns by hand from D (the unit direction, negated without flip), U = normalize(up -
// s D) and V = U x D: axis 0 (D, U, -V), axis 1 (V, D, -U), axis 2 (V, U, D).
const FacingCase FACING_CASES[] = {
    {"flip set: x along +y",
     {0, 10, 0},
     L::X,
     true,
     {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
     {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}},
    {"flip clear: x along -y",
     {0, 10, 0},
     L::X,
     false,
     {{0, -1, 0}, {0, 0, 1}, {-1, 0, 0}},
     {{0, -1, 0}, {0, 0, 1}, {-1, 0, 0}}},
    {"axis y",
     {0, 10, 0},
     L::Y,
     true,
     {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
     {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}},
    {"axis z",
     {0, 10, 0},
     L::Z,
     true,
     {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
     {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}},
    {"axis 3 faces as z",
     {0, 10, 0},
     3,
     true,
     {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
     {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}},
    // Straight up: up = y for both.
    {"straight up",
     {0, 0, 10},
     L::X,
     true,
     {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
     {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}},
    // Straight down: the interpolator switches to y; the controller keeps z, whose part
    // across D is nothing.
    {"straight down",
     {0, 0, -10},
     L::X,
     true,
     {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
     {{0, 0, -1}, {0, 0, 0}, {0, 0, 0}}},
    // |D|^2 = 0.0001 < 0.001: the identity.
    {"own position",
     {0.01f, 0, 0},
     L::X,
     true,
     {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
     {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
};

// Runs each row on a new interpolator, so that no stored transform or time of an earlier row can
// help a later one to pass.
TEST_F(LookAtTest, TheInterpolatorFacesTheTargetByTheFlaggedAxis) {
    for (const FacingCase& kCase : FACING_CASES) {
        SCOPED_TRACE(kCase.m_pcLabel);
        Place(kCase.m_kTarget);
        NiLookAtInterpolatorPtr spInterp = new L(m_pkTarget, kCase.m_usAxis, kCase.m_bFlip);
        NiQuatTransform kValue;
        ASSERT_TRUE(Update(*spInterp, kValue));
        // The quaternion is turned into a matrix here, which is why this table can hold columns
        // for both classes.
        ExpectColumns(RotationOf(kValue), kCase.m_akCols[0], kCase.m_akCols[1], kCase.m_akCols[2]);
        // No translation or scale interpolator: those components are absent.
        EXPECT_FALSE(kValue.IsTranslateValid());
        // The marker's scale of 7 was valid, so this shows that the interpolator wrote the
        // component as absent and did not merely skip it.
        EXPECT_FALSE(kValue.IsScaleValid());
        // A successful update records its time; 1 is the default time of the fixture's Update.
        EXPECT_EQ(spInterp->GetLastTime(), 1.0f);
    }
}

// The same rows, with the result read from the head itself, since the controller returns no
// transform.
TEST_F(LookAtTest, TheControllerWritesTheFacingRotationIntoItsObject) {
    for (const FacingCase& kCase : FACING_CASES) {
        SCOPED_TRACE(kCase.m_pcLabel);
        Place(kCase.m_kTarget);
        NiLookAtControllerPtr spController = new NiLookAtController;
        spController->SetAxis(kCase.m_usAxis);
        spController->SetFlip(kCase.m_bFlip);
        spController->SetLookAt(m_pkTarget);
        spController->SetTarget(m_pkHead);
        // Identity times 3 is in none of the rows, so even the identity expected for the head's
        // own position must have been written by the controller. It is set just before the update,
        // after the scene has been placed.
        m_pkHead->SetRotate(NiMatrix3::IDENTITY.ScaledBy(3.0f));
        spController->Update(1.0f);
        ExpectColumns(m_pkHead->GetRotate(), kCase.m_akControllerCols[0],
                      kCase.m_akControllerCols[1], kCase.m_akControllerCols[2]);
        // Takes the controller off the head. Left on, it would be run by the scene update in the
        // next row's Place and write into the same rotation as that row's own controller.
        spController->SetTarget(nullptr);
    }
}

TEST_F(LookAtTest, TheRotationIsLocalToTheParentAndTheParentPlacesTheObject) {
    // Body turned a quarter about z (x to y), scaled 2, at (5, 0, 0): the head at local
    // (1, 0, 0) is at (5, 2, 0) in the world, so a target at (5, 12, 0) lies along +y.
    NiMatrix3 kQuarter;
    // The columns are the images of the axes: x goes to y, y to -x, and z stays.
    kQuarter.FromColumns(NiPoint3(0, 1, 0), NiPoint3(-1, 0, 0), NiPoint3(0, 0, 1));
    m_pkBody->SetRotate(kQuarter);
    m_pkBody->SetScale(2.0f);
    m_pkBody->SetTranslate(5, 0, 0);
    Place(NiPoint3(5, 12, 0), NiPoint3(1, 0, 0));

    // The world rotation (0,1,0), (0,0,1), (1,0,0) brought back through the transposed turn.
    NiLookAtInterpolatorPtr spInterp = new L(m_pkTarget, L::X, true);
    NiQuatTransform kValue;
    ASSERT_TRUE(Update(*spInterp, kValue));
    // Multiplying by the transposed matrix takes the dot product with each column of the turn: (0,
    // 1, 0) gives (1, 0, 0), (0, 0, 1) stays, and (1, 0, 0) gives (0, -1, 0). The parent's scale
    // of 2 matters for where the head is but must not show up in the rotation.
    ExpectColumns(RotationOf(kValue), {1, 0, 0}, {0, 0, 1}, {0, -1, 0});

    NiLookAtControllerPtr spController = new NiLookAtController;
    // The axis is left alone: a new controller has flags 0, which means the x axis, the same as
    // the interpolator above.
    spController->SetFlip(true);
    spController->SetLookAt(m_pkTarget);
    spController->SetTarget(m_pkHead);
    spController->Update(0.0f);
    ExpectColumns(m_pkHead->GetRotate(), {1, 0, 0}, {0, 0, 1}, {0, -1, 0});
    // The controller writes the local rotation, and the world rotation follows with the next scene
    // update. Body's turn times the local columns then gives the facing in world space again,
    // pointing at the target along +y.
    m_spRoot->Update(0.0f);
    ExpectColumns(m_pkHead->GetWorldRotate(), {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
    spController->SetTarget(nullptr);
}

// The roll is multiplied on the right of the facing matrix M, so it turns about the object's own z
// before the facing is applied. For the first case the new first column is c M0 + s M1 = c (0, 1,
// 0) + s (0, 0, 1) = (0, c, s), the second is -s M0 + c M1 = (0, -s, c), and the third stays M2 =
// (1, 0, 0).
TEST_F(LookAtTest, ARollOfHalfTurnsTheResultByMinusHalfAboutZ) {
    const float fC = std::cos(0.5f);
    const float fS = std::sin(0.5f);
    struct Case {
        const char* m_pcLabel;
        // The second case puts the target on the head, where the facing falls back to the
        // identity. The expected columns are then the bare z rotation, which shows that the roll
        // is still applied.
        NiPoint3 m_kTarget;
        NiPoint3 m_akCols[3];
    };
    // M times the engine's z rotation by -0.5, whose columns are (c, s, 0), (-s, c, 0), (0, 0, 1).
    const Case akCases[] = {
        {"facing +y", {0, 10, 0}, {{0, fC, fS}, {0, -fS, fC}, {1, 0, 0}}},
        {"own position", {0, 0, 0}, {{fC, fS, 0}, {-fS, fC, 0}, {0, 0, 1}}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        Place(kCase.m_kTarget);
        NiLookAtInterpolatorPtr spInterp = new L(m_pkTarget, L::X, true);
        // The value is an angle in radians, as the sine and cosine above are taken of the same
        // 0.5.
        spInterp->SetRollInterpolator(ConstantTestInterpolator::Float(0.5f));
        NiQuatTransform kValue;
        ASSERT_TRUE(Update(*spInterp, kValue));
        ExpectColumns(RotationOf(kValue), kCase.m_akCols[0], kCase.m_akCols[1], kCase.m_akCols[2]);
    }
}

TEST_F(LookAtTest, TranslationAndScaleComeFromTheirInterpolators) {
    // The translation interpolator places the head at (0, 5, 0): the target at (0, -5, 0)
    // lies along -y, so with flip the x axis points along -y.
    Place(NiPoint3(0, -5, 0), NiPoint3(0, -20, 0));
    NiLookAtInterpolatorPtr spInterp = new L(m_pkTarget, L::X, true);
    // Held in a pointer of its own so that the times it was asked for can be read afterwards.
    NiRefPtr<ConstantTestInterpolator> spTranslate = ConstantTestInterpolator::Point({0, 5, 0});
    spInterp->SetTranslateInterpolator(spTranslate);
    spInterp->SetScaleInterpolator(ConstantTestInterpolator::Float(2.0f));
    NiQuatTransform kValue;
    // A time other than the default, to see that it is passed on to the sub-interpolator
    // unchanged.
    ASSERT_TRUE(Update(*spInterp, kValue, 0.25f));
    EXPECT_EQ(kValue.GetTranslate(), NiPoint3(0, 5, 0));
    EXPECT_EQ(kValue.GetScale(), 2.0f);
    // The node itself stands at (0, -20, 0), from where the target would lie along +y. The minus
    // sign therefore proves that the direction starts at the interpolated translation and not at
    // the node's place.
    ExpectNear(RotationOf(kValue).GetCol(0), NiPoint3(0, -1, 0));
    EXPECT_EQ(spTranslate->m_kTimes, std::vector<float>{0.25f});
    // The result is stored in the interpolator as well as returned; the failure case below depends
    // on this stored copy.
    EXPECT_EQ(spInterp->GetPoseTransform(), kValue);
    // It always evaluates, the same time included.
    ASSERT_TRUE(Update(*spInterp, kValue, 0.25f));
    EXPECT_EQ(spTranslate->m_kTimes.size(), 2u);
}

// Covers the two ways an update can fail, which differ in what happens to the output: a failing
// sub-interpolator leaves it alone, a missing target overwrites it with an invalid transform.
TEST_F(LookAtTest, AFailingSubInterpolatorOrNoTargetFailsTheUpdate) {
    Place(NiPoint3(0, 10, 0));
    for (std::uint32_t ui = 0; ui < L::NUM_INTERPS; ui++) {
        SCOPED_TRACE(ui);
        NiLookAtInterpolatorPtr spInterp = new L(m_pkTarget, L::X, true);
        spInterp->SetTranslateInterpolator(ConstantTestInterpolator::Point({0, 0, 0}));
        spInterp->SetRollInterpolator(ConstantTestInterpolator::Float(0.0f));
        spInterp->SetScaleInterpolator(ConstantTestInterpolator::Float(1.0f));
        NiQuatTransform kValue;
        // One good update first, so that the stored transform is valid and the last time is 1
        // before the failure; otherwise the checks on both would prove nothing.
        ASSERT_TRUE(Update(*spInterp, kValue));
        // Indexed by ui, so the list needs an entry for each of the NUM_INTERPS sub-interpolators.
        NiInterpolator* apkSubs[] = {spInterp->GetTranslateInterpolator(),
                                     spInterp->GetRollInterpolator(),
                                     spInterp->GetScaleInterpolator()};
        // The downcast holds because all three were set to ConstantTestInterpolator objects a few
        // lines above.
        static_cast<ConstantTestInterpolator*>(apkSubs[ui])->m_bFails = true;
        // out stays untouched; the stored transform becomes fully invalid.
        const NiQuatTransform kMarker(NiPoint3(1, 2, 3), NiQuaternion(1, 0, 0, 0), 4.0f);
        kValue = kMarker;
        // Called directly and not through the fixture's Update, which would replace kMarker with
        // its own marker value.
        EXPECT_FALSE(spInterp->UpdateTransform(2.0f, m_pkHead, kValue));
        EXPECT_EQ(kValue, kMarker);
        EXPECT_TRUE(spInterp->GetPoseTransform().IsFullyInvalid());
        // The failed call asked for time 2, yet the last time is still that of the good update.
        EXPECT_EQ(spInterp->GetLastTime(), 1.0f);
    }

    NiLookAtInterpolatorPtr spUnbound = new L;
    NiQuatTransform kValue;
    EXPECT_FALSE(Update(*spUnbound, kValue));
    // Unlike in the loop above, the output does change here: the fixture's valid marker has become
    // fully invalid although the update reports failure.
    EXPECT_TRUE(kValue.IsFullyInvalid());
    EXPECT_TRUE(spUnbound->GetPoseTransform().IsFullyInvalid());
}

TEST_F(LookAtTest, TheControllerDoesNothingInactiveOrWithoutTargets) {
    Place(NiPoint3(0, 10, 0));
    // Exact equality with this value means the controller wrote nothing, as a facing rotation has
    // columns of length 1 and not 3.
    const NiMatrix3 kMarker = NiMatrix3::IDENTITY.ScaledBy(3.0f);
    NiLookAtControllerPtr spController = new NiLookAtController;
    spController->SetFlip(true);
    // The object to turn is given while the look-at target is still missing, so the first update
    // tests that half of the condition alone.
    spController->SetTarget(m_pkHead);
    m_pkHead->SetRotate(kMarker);
    spController->Update(0.0f); // no look-at target
    EXPECT_EQ(m_pkHead->GetRotate(), kMarker);
    spController->SetLookAt(m_pkTarget);
    spController->SetActive(false);
    spController->Update(0.0f);
    EXPECT_EQ(m_pkHead->GetRotate(), kMarker);
    spController->SetActive(true);
    spController->Update(0.0f);
    ExpectColumns(m_pkHead->GetRotate(), {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
    // Driving through the scene's own update works the same.
    m_pkHead->SetRotate(kMarker);
    // No direct call to the controller: attaching it with SetTarget is enough for the scene's
    // update to reach it through the head.
    m_spRoot->Update(2.0f);
    ExpectColumns(m_pkHead->GetRotate(), {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
    EXPECT_TRUE(spController->TargetIsRequiredType(m_pkHead));
    spController->SetTarget(nullptr);
    // Detached and still active; the call only has to return without touching an object.
    spController->Update(0.0f);
}

// ---- defaults, flags and ranges -------------------------------------------------------------

TEST_F(LookAtTest, ANewInterpolatorPacksItsFlagsAndSupportsOnlyTransforms) {
    // Flip is bit 0 and the axis starts at bit 1: z is 2, so 2 << 1 with the flip bit gives
    // 0x0005. Below, y without flip gives 1 << 1 = 0x0002, which also shows that each setter
    // clears its old bits.
    NiLookAtInterpolatorPtr spInterp = new L(m_pkTarget, L::Z, true);
    EXPECT_EQ(spInterp->GetFlags(), 0x0005);
    EXPECT_EQ(spInterp->GetAxis(), L::Z);
    EXPECT_TRUE(spInterp->GetFlip());
    EXPECT_EQ(spInterp->GetLookAt(), m_pkTarget);
    // Passing a target to the constructor does not record its name; that happens on release.
    EXPECT_EQ(spInterp->GetLookAtName(), nullptr);
    EXPECT_TRUE(spInterp->GetPoseTransform().IsFullyInvalid());
    EXPECT_TRUE(spInterp->IsTransformValueSupported());
    EXPECT_FALSE(spInterp->IsFloatValueSupported());
    EXPECT_FALSE(spInterp->IsPoint3ValueSupported());
    EXPECT_FALSE(spInterp->IsQuaternionValueSupported());
    // The result depends on where the objects are and not on the time alone, so an unchanged time
    // is no reason to skip an evaluation.
    EXPECT_TRUE(spInterp->ForcesUpdate());
    spInterp->SetAxis(L::Y);
    spInterp->SetFlip(false);
    EXPECT_EQ(spInterp->GetFlags(), 0x0002);

    // The factory takes no arguments, so this shows the plain state: no target, x axis, no flip.
    NiRefPtr<NiObject> spMade = L::CreateObject();
    auto* pkMade = NiDynamicCast<L>(static_cast<NiObject*>(spMade));
    ASSERT_NE(pkMade, nullptr);
    EXPECT_EQ(pkMade->GetFlags(), 0);
    EXPECT_EQ(pkMade->GetLookAt(), nullptr);

    NiLookAtControllerPtr spController = new NiLookAtController;
    // The controller has two separate flag words. The look-at setters below change this one, and
    // the base controller's word stays 0x000C throughout.
    EXPECT_EQ(spController->GetLookAtFlags(), 0);
    EXPECT_EQ(spController->GetFlags(), 0x000C);
    spController->SetAxis(2);
    spController->SetFlip(true);
    EXPECT_EQ(spController->GetLookAtFlags(), 0x0005);
    EXPECT_EQ(spController->GetFlags(), 0x000C);
}

// FloatKeys
//   A float interpolator over linear keys at the given times.
NiRefPtr<NiFloatInterpolator> FloatKeys(const std::vector<float>& kTimes) {
    // The values are just the key numbers 0, 1, 2 and so on; the cases that use this helper look
    // at the key times or need some roll to copy and save.
    std::vector<float> kValues;
    for (std::size_t ui = 0; ui < kTimes.size(); ui++) {
        kValues.push_back(static_cast<float>(ui));
    }
    const auto uiNum = static_cast<std::uint32_t>(kTimes.size());
    NiFloatKey* pkKeys = MakeLinearFloatKeys(kTimes, kValues);
    NiFloatDataPtr spData = new NiFloatData;
    spData->ReplaceKeys(pkKeys, uiNum, NiKeyLibrary::LINKEY);
    return new NiFloatInterpolator(spData);
}

TEST_F(LookAtTest, TheKeyRangeSpansTheSubInterpolatorsWithRanges) {
    NiLookAtInterpolatorPtr spInterp = new L(m_pkTarget);
    // Started at -1 so that the expected 0 must have been written: with no sub-interpolators the
    // range is 0 to 0 and not left unset.
    float fBegin = -1.0f;
    float fEnd = -1.0f;
    spInterp->GetKeyTimeRange(fBegin, fEnd);
    EXPECT_EQ(fBegin, 0.0f);
    EXPECT_EQ(fEnd, 0.0f);

    // A single key (range 3 to 3) does not count.
    spInterp->SetTranslateInterpolator(ConstantTestInterpolator::Point({0, 0, 0}));
    // Neither the constant translation nor a roll with one key adds to the range, so the result
    // stays 0 to 0 and does not become 3 to 3.
    spInterp->SetRollInterpolator(FloatKeys({3.0f}));
    spInterp->GetKeyTimeRange(fBegin, fEnd);
    EXPECT_EQ(fBegin, 0.0f);
    EXPECT_EQ(fEnd, 0.0f);
    spInterp->SetRollInterpolator(FloatKeys({1.0f, 2.0f}));
    spInterp->SetScaleInterpolator(FloatKeys({0.5f, 1.5f}));
    // The roll covers 1 to 2 and the scale 0.5 to 1.5. The result takes the smaller begin and the
    // larger end, 0.5 to 2, which is neither of the two ranges.
    spInterp->GetKeyTimeRange(fBegin, fEnd);
    EXPECT_EQ(fBegin, 0.5f);
    EXPECT_EQ(fEnd, 2.0f);
}

// The roll is left unset on purpose, so both calls also have to get past an empty slot.
TEST_F(LookAtTest, CollapseAndRangeEndKeysReachEverySubInterpolator) {
    NiLookAtInterpolatorPtr spInterp = new L(m_pkTarget);
    NiRefPtr<ConstantTestInterpolator> spTranslate = ConstantTestInterpolator::Point({0, 0, 0});
    NiRefPtr<ConstantTestInterpolator> spScale = ConstantTestInterpolator::Float(1.0f);
    spInterp->SetTranslateInterpolator(spTranslate);
    spInterp->SetScaleInterpolator(spScale);
    spInterp->CollapseToPose();
    spInterp->AddRangeEndKeys(0.25f, 0.75f);
    for (ConstantTestInterpolator* pkSub : {static_cast<ConstantTestInterpolator*>(spTranslate),
                                            static_cast<ConstantTestInterpolator*>(spScale)}) {
        // The test interpolators count what reaches them: one collapse each, and both range ends
        // in the order given.
        EXPECT_EQ(pkSub->m_uiCollapses, 1u);
        EXPECT_EQ(pkSub->m_kRangeEnds, (std::vector<float>{0.25f, 0.75f}));
    }
}

// ---- binding --------------------------------------------------------------------------------

TEST_F(LookAtTest, APaletteBindsTheNamedTargetAndReleasingKeepsItsName) {
    NiDefaultAVObjectPalettePtr spPalette = new NiDefaultAVObjectPalette(m_spRoot);
    NiLookAtInterpolatorPtr spInterp = new L;
    spInterp->SetLookAtName("Missing");
    // An unknown name fails and leaves the target null. The name can be replaced and the same
    // interpolator tried again, as below.
    EXPECT_FALSE(spInterp->ResolveObjectReferences(spPalette));
    EXPECT_EQ(spInterp->GetLookAt(), nullptr);
    // A palette is needed while the interpolator is unbound; once it is bound, the same null
    // argument succeeds.
    EXPECT_FALSE(spInterp->ResolveObjectReferences(nullptr));

    spInterp->SetLookAtName("Target");
    ASSERT_TRUE(spInterp->ResolveObjectReferences(spPalette));
    EXPECT_EQ(spInterp->GetLookAt(), m_pkTarget);
    // Bound already: the palette is not asked again.
    EXPECT_TRUE(spInterp->ResolveObjectReferences(nullptr));

    Place(NiPoint3(0, 10, 0));
    NiQuatTransform kValue;
    EXPECT_TRUE(Update(*spInterp, kValue));

    // Releasing keeps a copy of the bound object's name, even after a rename.
    spInterp->SetLookAtName(nullptr);
    // The stored name was cleared just before and the node renamed after the bind, so the name
    // found after the release can only have been read from the node at that moment.
    m_pkTarget->SetName("Aim");
    EXPECT_TRUE(spInterp->ReleaseObjectReferences());
    EXPECT_EQ(spInterp->GetLookAt(), nullptr);
    EXPECT_STREQ(spInterp->GetLookAtName(), "Aim");
    // Unbound: the name stays for a later bind.
    EXPECT_TRUE(spInterp->ReleaseObjectReferences());
    EXPECT_STREQ(spInterp->GetLookAtName(), "Aim");
    // The palette was built before the rename and still finds the node under its new name.
    EXPECT_TRUE(spInterp->ResolveObjectReferences(spPalette));
    EXPECT_EQ(spInterp->GetLookAt(), m_pkTarget);

    // An unnamed target cannot be released: the name goes and the object stays bound.
    NiRefPtr<NiNode> spNameless = new NiNode;
    // The interpolator does not hold a reference to its target, so spNameless has to stay alive
    // for as long as the interpolator points at it.
    NiLookAtInterpolatorPtr spNamelessInterp = new L(spNameless);
    spNamelessInterp->SetLookAtName("Old");
    EXPECT_FALSE(spNamelessInterp->ReleaseObjectReferences());
    // The old name is given up even though the release fails, so it cannot later bind the
    // interpolator to some other object.
    EXPECT_EQ(spNamelessInterp->GetLookAtName(), nullptr);
    EXPECT_EQ(spNamelessInterp->GetLookAt(), spNameless);
    NiLookAtInterpolatorPtr spEmpty = new L;
    // With neither a target nor a name there is nothing to bind by later, so the release fails;
    // with a name alone it succeeded above.
    EXPECT_FALSE(spEmpty->ReleaseObjectReferences());
}

// ---- clones ---------------------------------------------------------------------------------

TEST_F(LookAtTest, ClonesAreEqualShareTheTargetAndCopyTheSubInterpolators) {
    Place(NiPoint3(0, 10, 0));
    NiLookAtInterpolatorPtr spInterp = new L(m_pkTarget, L::Y, true);
    spInterp->SetLookAtName("Target");
    spInterp->SetTranslateInterpolator(ConstantTestInterpolator::Point({1, 2, 3}));
    spInterp->SetRollInterpolator(FloatKeys({0.0f, 1.0f}));
    NiQuatTransform kValue;
    // Gives the source a real stored transform, so that comparing it with the clone's is more than
    // comparing two invalid ones.
    ASSERT_TRUE(Update(*spInterp, kValue));

    NiRefPtr<NiObject> spCloneObject = spInterp->Clone();
    auto* pkClone = NiDynamicCast<L>(static_cast<NiObject*>(spCloneObject));
    ASSERT_NE(pkClone, nullptr);
    EXPECT_TRUE(pkClone->IsEqual(spInterp));
    // Cloned by itself, the interpolator has no clone of the target to turn to and keeps the
    // original one.
    EXPECT_EQ(pkClone->GetLookAt(), m_pkTarget);
    // The name is not carried over, and the clone still counts as equal, because equality does not
    // look at the name.
    EXPECT_EQ(pkClone->GetLookAtName(), nullptr);
    EXPECT_EQ(pkClone->GetPoseTransform(), spInterp->GetPoseTransform());
    EXPECT_NE(pkClone->GetTranslateInterpolator(), spInterp->GetTranslateInterpolator());
    EXPECT_NE(pkClone->GetRollInterpolator(), spInterp->GetRollInterpolator());
    EXPECT_EQ(pkClone->GetScaleInterpolator(), nullptr);
    // The deep-copied float interpolator still shares its key data.
    EXPECT_EQ(static_cast<NiFloatInterpolator*>(pkClone->GetRollInterpolator())->GetKeyArray(0),
              static_cast<NiFloatInterpolator*>(spInterp->GetRollInterpolator())->GetKeyArray(0));

    // Cloned in one run with the scene, the clone faces the target's clone.
    NiCloneContext kCloning;
    // Both calls share one context, whose map leads from each original to its clone. That map is
    // how the interpolator's clone can find the cloned target; with a context of its own it would
    // keep the original.
    NiRefPtr<NiObject> spRootClone = m_spRoot->CloneWithContext(kCloning);
    NiRefPtr<NiObject> spRunClone = spInterp->CloneWithContext(kCloning);
    auto* pkRunClone = NiDynamicCast<L>(static_cast<NiObject*>(spRunClone));
    ASSERT_NE(pkRunClone, nullptr);
    NiObject* pkTargetClone = nullptr;
    ASSERT_TRUE(kCloning.m_kCloneMap.GetAt(m_pkTarget, pkTargetClone));
    EXPECT_EQ(pkRunClone->GetLookAt(), pkTargetClone);
}

TEST_F(LookAtTest, EqualityComparesFlagsTargetsTransformsAndSubInterpolators) {
    NiRefPtr<NiNode> spOther = new NiNode;
    spOther->SetName("Other");
    // Builds equal interpolators, each with its own roll object, so a match means the rolls were
    // compared by content and not by address.
    auto Make = [&](NiAVObject* pkTarget) {
        NiLookAtInterpolatorPtr spInterp = new L(pkTarget, L::X, true);
        spInterp->SetRollInterpolator(ConstantTestInterpolator::Float(0.5f));
        return spInterp;
    };
    NiLookAtInterpolatorPtr spBase = Make(m_pkTarget);
    // The temporary returned by Make lives until the end of the full expression, so the pointer
    // passed to IsEqual is good for the whole call.
    EXPECT_TRUE(spBase->IsEqual(Make(m_pkTarget)));
    // The name is not compared.
    NiLookAtInterpolatorPtr spNamed = Make(m_pkTarget);
    spNamed->SetLookAtName("Target");
    EXPECT_TRUE(spBase->IsEqual(spNamed));

    NiLookAtInterpolatorPtr spFlags = Make(m_pkTarget);
    spFlags->SetFlip(false);
    NiLookAtInterpolatorPtr spTarget = Make(spOther);
    NiLookAtInterpolatorPtr spUnbound = Make(nullptr);
    NiLookAtInterpolatorPtr spRoll = Make(m_pkTarget);
    spRoll->SetRollInterpolator(ConstantTestInterpolator::Float(0.25f));
    NiLookAtInterpolatorPtr spNoRoll = Make(m_pkTarget);
    spNoRoll->SetRollInterpolator(nullptr);
    // Has the same settings as spBase and differs by having been updated, which leaves a stored
    // transform.
    NiLookAtInterpolatorPtr spPosed = Make(m_pkTarget);
    Place(NiPoint3(0, 10, 0));
    NiQuatTransform kValue;
    ASSERT_TRUE(Update(*spPosed, kValue));
    for (L* pkDifferent :
         {static_cast<L*>(spFlags), static_cast<L*>(spTarget), static_cast<L*>(spUnbound),
          static_cast<L*>(spRoll), static_cast<L*>(spNoRoll), static_cast<L*>(spPosed)}) {
        EXPECT_FALSE(spBase->IsEqual(pkDifferent));
        // Compared from the other side too, since a check such as a null target or a missing roll
        // could be made on one operand only.
        EXPECT_FALSE(pkDifferent->IsEqual(spBase));
    }
    EXPECT_TRUE(spUnbound->IsEqual(Make(nullptr)));
    // Another class is never equal, whatever it holds.
    EXPECT_FALSE(spBase->IsEqual(NiRefPtr<NiLookAtController>(new NiLookAtController)));
}

TEST_F(LookAtTest, ARangeCopyHoldsRangeCopiesAndIsReleased) {
    NiLookAtInterpolatorPtr spInterp = new L(m_pkTarget, L::X, true);
    spInterp->SetRollInterpolator(FloatKeys({0.0f, 1.0f, 2.0f, 3.0f}));
    // The copy comes back released, so it depends on no scene and can be bound by name through a
    // palette later.
    NiInterpolatorPtr spCopyObject = spInterp->CopyForTimeRange(1.0f, 2.0f);
    auto* pkCopy = NiDynamicCast<L>(static_cast<NiInterpolator*>(spCopyObject));
    ASSERT_NE(pkCopy, nullptr);
    // Released: unbound, with the target's name.
    EXPECT_EQ(pkCopy->GetLookAt(), nullptr);
    EXPECT_STREQ(pkCopy->GetLookAtName(), "Target");
    // The roll is the range copy: keys from 1 to 2 shifted to start at 0.
    float fBegin = 0.0f;
    float fEnd = 0.0f;
    pkCopy->GetKeyTimeRange(fBegin, fEnd);
    EXPECT_EQ(fBegin, 0.0f);
    EXPECT_EQ(fEnd, 1.0f);
    EXPECT_NE(pkCopy->GetRollInterpolator(), spInterp->GetRollInterpolator());
    // The source keeps its full range of 0 to 3: the cut and the shift were made on the copied
    // roll alone.
    spInterp->GetKeyTimeRange(fBegin, fEnd);
    EXPECT_EQ(fEnd, 3.0f);

    // An unbound interpolator's copy keeps its name.
    NiLookAtInterpolatorPtr spUnbound = new L;
    spUnbound->SetLookAtName("Target");
    NiInterpolatorPtr spUnboundCopy = spUnbound->CopyForTimeRange(0.0f, 1.0f);
    auto* pkUnboundCopy = NiDynamicCast<L>(static_cast<NiInterpolator*>(spUnboundCopy));
    ASSERT_NE(pkUnboundCopy, nullptr);
    // There was no target to take a name from, so the stored name itself has to be copied, unlike
    // in Clone, where it is dropped.
    EXPECT_STREQ(pkUnboundCopy->GetLookAtName(), "Target");
}

TEST_F(LookAtTest, ControllerClonesKeepTheTargetOrTakeItsCloneAndIgnoreFlagsInEquality) {
    NiLookAtControllerPtr spController = new NiLookAtController;
    spController->SetFlip(true);
    spController->SetAxis(1);
    spController->SetLookAt(m_pkTarget);
    spController->SetTarget(m_pkHead);

    NiRefPtr<NiObject> spCloneObject = spController->Clone();
    auto* pkClone = NiDynamicCast<NiLookAtController>(static_cast<NiObject*>(spCloneObject));
    ASSERT_NE(pkClone, nullptr);
    EXPECT_EQ(pkClone->GetLookAt(), m_pkTarget);
    // Flip in bit 0 plus axis 1 from bit 1 gives 1 + 2 = 0x0003, here copied by the clone.
    EXPECT_EQ(pkClone->GetLookAtFlags(), 0x0003);

    // The scene cloned (names kept): the head's controller clone looks at the target's clone.
    NiCloneContext kCloning;
    kCloning.m_uiCloneNaming = 1;
    NiRefPtr<NiObject> spRootClone = m_spRoot->CloneWithContext(kCloning);
    NiObject* pkHeadClone = nullptr;
    NiObject* pkTargetClone = nullptr;
    ASSERT_TRUE(kCloning.m_kCloneMap.GetAt(m_pkHead, pkHeadClone));
    ASSERT_TRUE(kCloning.m_kCloneMap.GetAt(m_pkTarget, pkTargetClone));
    // The cast to NiNode holds because the head was made as one. The controller that SetTarget
    // attached is the one on the head, so its clone heads the list on the cloned node.
    auto* pkSceneController =
        NiDynamicCast<NiLookAtController>(static_cast<NiNode*>(pkHeadClone)->GetControllers());
    ASSERT_NE(pkSceneController, nullptr);
    EXPECT_EQ(pkSceneController->GetLookAt(), pkTargetClone);
    EXPECT_TRUE(m_spRoot->IsEqual(spRootClone));

    // Equality: the flags do not count, the targets do.
    NiLookAtControllerPtr spOther = new NiLookAtController;
    spOther->SetLookAt(m_pkTarget);
    // This controller sits on another node and has look-at flags 0 against 0x0003, and it is equal
    // all the same.
    spOther->SetTarget(m_pkBody);
    EXPECT_TRUE(spController->IsEqual(spOther));
    spOther->SetLookAt(m_pkBody);
    EXPECT_FALSE(spController->IsEqual(spOther));
    spOther->SetLookAt(nullptr);
    EXPECT_FALSE(spController->IsEqual(spOther));
    // Null against a target is tried from both sides, so neither order may follow the null
    // pointer.
    EXPECT_FALSE(spOther->IsEqual(spController));

    // A controller that looks at its own object compares without running in circles.
    spOther->SetLookAt(m_pkBody);
    // The comparison of Body leads to its controller, and that controller's target is Body again.
    // Nothing but coming to an end with the right answer is asked for here and with the clone
    // below.
    EXPECT_TRUE(m_pkBody->IsEqual(m_pkBody));
    NiCloneContext kBodyCloning;
    kBodyCloning.m_uiCloneNaming = 1;
    NiRefPtr<NiObject> spBodyClone = m_pkBody->CloneWithContext(kBodyCloning);
    EXPECT_TRUE(m_pkBody->IsEqual(spBodyClone));
    spOther->SetTarget(nullptr);
    spController->SetTarget(nullptr);
}

// ---- debug strings --------------------------------------------------------------------------

TEST_F(LookAtTest, DebugStringsNameTheClassesTheTargetAndTheSubInterpolators) {
    NiLookAtInterpolatorPtr spInterp = new L(m_pkTarget);
    spInterp->SetScaleInterpolator(ConstantTestInterpolator::Float(1.0f));
    NiPtrArray<char*> kStrings;
    spInterp->GetDebugStrings(kStrings);
    std::vector<std::string> kLines;
    for (std::uint32_t ui = 0; ui < kStrings.GetSize(); ui++) {
        kLines.emplace_back(kStrings.GetAt(ui));
        // The strings belong to the caller and are arrays, hence delete[]; the text has been
        // copied into kLines first.
        delete[] kStrings.GetAt(ui);
    }
    // Gives the index of the first line containing the text, or kLines.size() if there is none. A
    // header must therefore be checked against the size before its index is used.
    auto Find = [&](const std::string& kText) {
        return std::find_if(kLines.begin(), kLines.end(),
                            [&](const std::string& kLine) {
                                return kLine.find(kText) != std::string::npos;
                            }) -
               kLines.begin();
    };
    const auto iHeader = Find("--- NiLookAtInterpolator ---");
    ASSERT_LT(iHeader, static_cast<long>(kLines.size()));
    // The base class writes its lines before the derived one. If the base header were missing,
    // Find would give the size, which is not below iHeader, so the check would fail.
    EXPECT_LT(Find("--- NiInterpolator ---"), iHeader);
    // rfind with position 0 can match only at the start, so this asks whether the line begins with
    // the text.
    EXPECT_EQ(kLines[static_cast<std::size_t>(iHeader + 1)].rfind("m_pkLookAt = ", 0), 0u);
    // The scale interpolator's own lines follow the transform's.
    EXPECT_GT(Find("ConstantTestInterpolator"), iHeader);

    NiLookAtControllerPtr spController = new NiLookAtController;
    NiPtrArray<char*> kControllerStrings;
    spController->GetDebugStrings(kControllerStrings);
    // Also keeps the size - 1 below from wrapping round on an empty list.
    ASSERT_GT(kControllerStrings.GetSize(), 1u);
    EXPECT_STREQ(kControllerStrings.GetAt(kControllerStrings.GetSize() - 1),
                 "--- NiLookAtController ---");
    bool bBase = false;
    for (std::uint32_t ui = 0; ui < kControllerStrings.GetSize(); ui++) {
        bBase |= std::string(kControllerStrings.GetAt(ui)) == "--- NiTimeController ---";
        // Freed in this last loop, after the check of the final line above has read its string.
        delete[] kControllerStrings.GetAt(ui);
    }
    EXPECT_TRUE(bBase);
}

// ---- files ----------------------------------------------------------------------------------

class LookAtFileTest : public LookAtTest {
protected:
    // Loading makes objects by the class name stored in the file. The test interpolator belongs to
    // no library, so without this loader a file holding one could be saved but not read back.
    void StartTestLibraries() override {
        LookAtTest::StartTestLibraries();
        NiLoaderRegistry::RegisterLoader(ConstantTestInterpolator::CLASS_NAME,
                                         ConstantTestInterpolator::CreateObject);
    }
    void StopTestLibraries() override {
        // Undone in the reverse order of the start: the test's own loader first, then the
        // libraries.
        NiLoaderRegistry::UnregisterLoader(ConstantTestInterpolator::CLASS_NAME);
        LookAtTest::StopTestLibraries();
    }
};

TEST_F(LookAtFileTest, TheInterpolatorRoundTripsAt20004UnboundAndBound) {
    // Unbound, as animation files hold it.
    NiLookAtInterpolatorPtr spInterp = new L(nullptr, L::Z, true);
    spInterp->SetLookAtName("Target");
    spInterp->SetTranslateInterpolator(ConstantTestInterpolator::Point({1, 2, 3}));
    spInterp->SetRollInterpolator(FloatKeys({0.0f, 1.0f}));
    spInterp->SetScaleInterpolator(ConstantTestInterpolator::Float(2.0f));
    const std::vector<std::uint8_t> kBytes = SaveToBytes(spInterp);
    ASSERT_FALSE(kBytes.empty());
    {
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
        EXPECT_EQ(kStream.GetFileVersion(), NiStreamVersion(20, 0, 0, 4));
        auto* pkLoaded = NiDynamicCast<L>(kStream.GetObjectAt(0));
        ASSERT_NE(pkLoaded, nullptr);
        EXPECT_TRUE(pkLoaded->IsEqual(spInterp));
        EXPECT_STREQ(pkLoaded->GetLookAtName(), "Target");
        // Loading restores the name but does not look anything up; binding is a separate step.
        EXPECT_EQ(pkLoaded->GetLookAt(), nullptr);
        // Saving the loaded object must give the same bytes, which also catches differences that
        // IsEqual passes over, such as the name.
        EXPECT_EQ(SaveToBytes(pkLoaded), kBytes);
    }

    // The fields in order: flags, target link, name, transform, the three links.
    NiLookAtInterpolatorPtr spPlain = new L(nullptr, L::Y, false);
    spPlain->SetLookAtName("Aim");
    ByteBuilder kFields;
    kFields.U16(0x0002).U32(NULL_LINK).SizedText("Aim");
    // Three floats of translation, four of rotation and one of scale. At this version there are no
    // validity bytes, so -FLT_MAX in a component is what marks it as absent.
    for (int i = 0; i < 8; i++) {
        kFields.Float(-FLT_MAX);
    }
    kFields.U32(NULL_LINK).U32(NULL_LINK).U32(NULL_LINK);
    const std::vector<std::uint8_t> kPlain = SaveToBytes(spPlain);
    const std::vector<std::uint8_t> kExpected(kFields.Data(), kFields.Data() + kFields.Size());
    // Makes sure there are enough bytes for the step back from the end below. The 8 are the two
    // 32-bit words of the top-level list.
    ASSERT_GE(kPlain.size(), kExpected.size() + 8);
    // The fields end the object; the top-level list (count 1, link 0) follows.
    EXPECT_TRUE(std::equal(kExpected.begin(), kExpected.end(),
                           kPlain.end() - static_cast<long>(kExpected.size()) - 8));

    // Bound, saved with its scene: the link finds the target again.
    Place(NiPoint3(0, 10, 0));
    NiLookAtInterpolatorPtr spBound = new L(m_pkTarget, L::X, true);
    NiObjectStream kOut;
    // The order sets the indices used after loading: the scene is object 0 and the interpolator
    // object 1.
    kOut.InsertObject(m_spRoot);
    kOut.InsertObject(spBound);
    std::unique_ptr<char[]> spBuffer;
    std::uint32_t uiSize = 0;
    ASSERT_TRUE(kOut.Save(spBuffer, uiSize));
    NiObjectStream kIn;
    ASSERT_TRUE(kIn.Load(spBuffer.get(), uiSize)) << kIn.GetErrorText();
    auto* pkRoot = NiDynamicCast<NiNode>(kIn.GetObjectAt(0));
    auto* pkBound = NiDynamicCast<L>(kIn.GetObjectAt(1));
    ASSERT_NE(pkRoot, nullptr);
    ASSERT_NE(pkBound, nullptr);
    // The link leads to the target in the loaded scene, a different object from the fixture's
    // m_pkTarget.
    EXPECT_EQ(pkBound->GetLookAt(), pkRoot->FindObjectByName("Target"));
    EXPECT_TRUE(pkBound->IsEqual(spBound));
}

// Saves nothing but the root; the controller gets into the file because it is attached to the
// head.
TEST_F(LookAtFileTest, TheControllerRoundTripsWithItsScene) {
    NiLookAtControllerPtr spController = new NiLookAtController;
    spController->SetFlip(true);
    spController->SetAxis(2);
    spController->SetLookAt(m_pkTarget);
    spController->SetTarget(m_pkHead);
    const std::vector<std::uint8_t> kBytes = SaveToBytes(m_spRoot);
    ASSERT_FALSE(kBytes.empty());
    {
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
        auto* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
        ASSERT_NE(pkRoot, nullptr);
        EXPECT_TRUE(pkRoot->IsEqual(m_spRoot));
        auto* pkHead = NiDynamicCast<NiNode>(pkRoot->FindObjectByName("Head"));
        ASSERT_NE(pkHead, nullptr);
        auto* pkLoaded = NiDynamicCast<NiLookAtController>(pkHead->GetControllers());
        ASSERT_NE(pkLoaded, nullptr);
        EXPECT_EQ(pkLoaded->GetLookAtFlags(), 0x0005);
        // Without this the comparison that follows would also pass if both sides were null.
        ASSERT_NE(pkLoaded->GetLookAt(), nullptr);
        EXPECT_EQ(pkLoaded->GetLookAt(), pkRoot->FindObjectByName("Target"));
        // The link back to the controlled object is restored too, so the loaded scene can be
        // updated straight away.
        EXPECT_EQ(pkLoaded->GetTarget(), pkHead);
        EXPECT_EQ(SaveToBytes(pkRoot), kBytes);
    }
    spController->SetTarget(nullptr);
}

// ControllerFile
//   Node "Head" (object 0) with a look-at controller (object 1) looking at its child node
//   "Aim" (object 2, uiLookAt), in uiVersion: the controller word usWord and, from 10.0.1.2, the
//   flags field usFlags.
SceneFile ControllerFile(std::uint32_t uiVersion, std::uint16_t usWord, std::uint16_t usFlags,
                         std::uint32_t uiLookAt = 2, const char* pcAimClass = "NiNode") {
    // Class i in the list is the class of object i, so pcAimClass decides what the look-at link
    // finds at object 2.
    SceneFile kFile(uiVersion, {"NiNode", "NiLookAtController", pcAimClass});
    kFile.BeginObjectNET(0, "Head", 1).AVObject({}).Node({2});
    ByteBuilder& kBytes = kFile.BeginObject(1).Bytes();
    // The part shared by time controllers: a null link, the controller word, four floats and a
    // link back to object 0, the head.
    kBytes.U32(NULL_LINK).U16(usWord).Float(1).Float(0).Float(0).Float(1).U32(0);
    if (uiVersion == NiStreamVersion(10, 0, 1, 1)) {
        kBytes.U8(0);
    }
    // For older versions usFlags is not written at all; the look-at flags then have to come out of
    // usWord.
    if (uiVersion >= NiStreamVersion(10, 0, 1, 2)) {
        kBytes.U16(usFlags);
    }
    kBytes.U32(uiLookAt);
    // Made into a string to compare the text, as comparing two char pointers would compare
    // addresses.
    if (std::string(pcAimClass) == "NiNode") {
        kFile.BeginObjectNET(2, "Aim").AVObject({}).Node({});
    } else {
        // The one other class the cases pass is NiFloatData, for which a single zero word is
        // written as the body.
        kFile.BeginObject(2).Bytes().U32(0);
    }
    return kFile;
}

TEST_F(LookAtFileTest, OldControllersTakeTheirFlagsFromTheControllerWord) {
    // The controllers as the files hold them, before the library converts the old ones.
    const WithoutLegacyConversion kAsStored;
    struct Case {
        const char* m_pcLabel;
        std::uint32_t m_uiVersion;
        // 0x0088 works like the first case: bits 5 and up give 0x0088 >> 5 = 4, which is axis z
        // without flip, and bits 0 to 4 leave 0x0008.
        std::uint16_t m_usWord;
        // Set to 0x7777 in the first case as a decoy: at that version the field is not in the
        // file, so the value must not turn up.
        std::uint16_t m_usFlags;
        std::uint16_t m_usLookAtFlags;
        std::uint16_t m_usControllerFlags;
    };
    const Case akCases[] = {
        // (0x0068 & 0x1FE0) >> 5 = 3: flip and axis y; the controller keeps bits 0 to 4.
        {"10.0.1.1 word", NiStreamVersion(10, 0, 1, 1), 0x0068, 0x7777, 3, 0x0008},
        {"10.0.1.1 axis z", NiStreamVersion(10, 0, 1, 1), 0x0088, 0, 4, 0x0008},
        // Before 10.0.1.1 too the flags are the word's bits 5 to 12 as the file stored them,
        // although the base moves its bits 4 and up by one place.
        {"10.0.1.0 word", NiStreamVersion(10, 0, 1, 0), 0x0068, 0, 3, 0x0008},
        {"10.0.1.0 flip only", NiStreamVersion(10, 0, 1, 0), 0x0038, 0, 1, 0x0008},
        // From 10.0.1.2 the field holds them and the word keeps its own bits.
        {"10.0.1.2 field", NiStreamVersion(10, 0, 1, 2), 0x0008, 0x0005, 5, 0x0008},
        {"10.1.0.106 field", NiStreamVersion(10, 1, 0, 106), 0x000C, 0x0002, 2, 0x000C},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        SceneFile kFile = ControllerFile(kCase.m_uiVersion, kCase.m_usWord, kCase.m_usFlags);
        NiObjectStream kStream;
        ASSERT_TRUE(kFile.Load(kStream)) << kStream.GetErrorText();
        auto* pkHead = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
        ASSERT_NE(pkHead, nullptr);
        auto* pkController = NiDynamicCast<NiLookAtController>(pkHead->GetControllers());
        ASSERT_NE(pkController, nullptr);
        EXPECT_EQ(pkController->GetLookAtFlags(), kCase.m_usLookAtFlags);
        EXPECT_EQ(pkController->GetFlags(), kCase.m_usControllerFlags);
        ASSERT_NE(pkController->GetLookAt(), nullptr);
        // The look-at link is the last field, so finding the right node also shows that the fields
        // before it were read with the right sizes.
        EXPECT_STREQ(pkController->GetLookAt()->GetName(), "Aim");
    }
}

TEST_F(LookAtFileTest, AControllerLinkToAnythingButASceneObjectFailsTheLoad) {
    struct Case {
        const char* m_pcLabel;
        // The file has objects 0 to 2, so 3 is the first index out of range. A null link is no
        // error: the controller simply has no target.
        std::uint32_t m_uiLookAt;
        const char* m_pcAimClass;
        bool m_bLoads;
    };
    const Case akCases[] = {
        {"null link", NULL_LINK, "NiNode", true},
        {"float data", 2, "NiFloatData", false},
        {"past the objects", 3, "NiNode", false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        SceneFile kFile = ControllerFile(NiStreamVersion(20, 0, 0, 4), 0x0008, 1, kCase.m_uiLookAt,
                                         kCase.m_pcAimClass);
        NiObjectStream kStream;
        EXPECT_EQ(kFile.Load(kStream), kCase.m_bLoads);
    }
}

// InterpolatorFile
//   A look-at interpolator (object 0) of uiVersion looking at node "Aim" (object 1) by the
//   name "Aim" (both top-level objects), with a transform whose translation is (1, 2, 3), rotation
//   the identity and scale 2 (validity bytes 1, 0, 1 before 10.1.0.110), and uiSub as its roll
//   interpolator.
SceneFile InterpolatorFile(std::uint32_t uiVersion, std::uint32_t uiSub,
                           const char* pcSubClass = "NiFloatInterpolator") {
    SceneFile kFile(uiVersion, {"NiLookAtInterpolator", "NiNode", pcSubClass});
    ByteBuilder& kBytes = kFile.BeginObject(0).Bytes();
    // 0x0003 is flip with axis y. The target is given twice, as a link to object 1 and by name.
    kBytes.U16(0x0003).U32(1).SizedText("Aim");
    kBytes.Float(1).Float(2).Float(3).Float(1).Float(0).Float(0).Float(0).Float(2);
    // The middle byte is 0, so in these versions the rotation counts as invalid although an
    // identity is stored for it. Later versions have no bytes and take the stored identity as
    // valid.
    if (uiVersion < NiStreamVersion(10, 1, 0, 110)) {
        kBytes.U8(1).U8(0).U8(1);
    }
    // The links are in the order translation, roll, scale, so uiSub in the middle becomes the
    // roll.
    kBytes.U32(NULL_LINK).U32(uiSub).U32(NULL_LINK);
    kFile.BeginObjectNET(1, "Aim").AVObject({}).Node({});
    kFile.BeginObject(2);
    if (std::string(pcSubClass) == "NiFloatInterpolator") {
        // A pose of 0.5 (validity byte before 10.1.0.110) and no data.
        kBytes.Float(0.5f);
        kFile.Bytes().U32(NULL_LINK);
    } else {
        kBytes.U32(0);
    }
    return kFile;
}

TEST_F(LookAtFileTest, ATargetThatNothingOfTheLoadKeepsIsDropped) {
    // The controller and the interpolator hold their targets without a reference, so a target
    // that is neither a top-level object nor below one would be gone once the load ends.
    struct Case {
        const char* m_pcLabel;
        bool m_bAimIsChild;
        // The indices listed as the file's top-level objects. The stream keeps these alive, and
        // they in turn keep their children.
        std::vector<std::uint32_t> m_kTop;
        bool m_bKept;
    };
    const Case akCases[] = {
        {"child of the head", true, {0}, true},
        {"loose", false, {0}, false},
        {"top-level", false, {0, 2}, true},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        SceneFile kFile(NiStreamVersion(20, 0, 0, 4), {"NiNode", "NiLookAtController", "NiNode"});
        kFile.BeginObjectNET(0, "Head", 1)
            .AVObject({})
            .Node(kCase.m_bAimIsChild ? std::vector<std::uint32_t>{2}
                                      : std::vector<std::uint32_t>{});
        // The same fields as ControllerFile writes for this version, laid out here by hand because
        // that helper makes Aim a child in every case.
        kFile.BeginObject(1).Bytes().U32(NULL_LINK).U16(0x0008).Float(1).Float(0).Float(0);
        kFile.Bytes().Float(1).U32(0).U16(0).U32(2);
        kFile.BeginObjectNET(2, "Aim").AVObject({}).Node({});
        NiObjectStream kStream;
        ASSERT_TRUE(kFile.Load(kStream, kCase.m_kTop)) << kStream.GetErrorText();
        auto* pkHead = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
        ASSERT_NE(pkHead, nullptr);
        auto* pkController = NiDynamicCast<NiLookAtController>(pkHead->GetControllers());
        ASSERT_NE(pkController, nullptr);
        // Where the target is not kept the pointer has to be null and not left at a destroyed
        // object.
        EXPECT_EQ(pkController->GetLookAt() != nullptr, kCase.m_bKept);
        // Updating without a target leaves the head as it was.
        pkHead->Update(0.5f);
    }
    for (const bool bKept : {true, false}) {
        SCOPED_TRACE(bKept);
        SceneFile kFile = InterpolatorFile(NiStreamVersion(20, 0, 0, 4), 2);
        NiObjectStream kStream;
        // Object 1 is Aim. Listed as top-level it outlives the load; otherwise nothing holds it,
        // and the interpolator comes back unbound.
        ASSERT_TRUE(kFile.Load(kStream, bKept ? std::vector<std::uint32_t>{0, 1}
                                              : std::vector<std::uint32_t>{0}))
            << kStream.GetErrorText();
        auto* pkInterp = NiDynamicCast<L>(kStream.GetObjectAt(0));
        ASSERT_NE(pkInterp, nullptr);
        EXPECT_EQ(pkInterp->GetLookAt() != nullptr, bKept);
        // The name still serves a later bind.
        EXPECT_STREQ(pkInterp->GetLookAtName(), "Aim");
    }
}

TEST_F(LookAtFileTest, OlderInterpolatorFilesCarryGroupIdsAndValidityBytes) {
    for (std::uint32_t uiVersion : {NiStreamVersion(10, 1, 0, 106), NiStreamVersion(10, 1, 0, 113),
                                    NiStreamVersion(20, 0, 0, 4)}) {
        SCOPED_TRACE(uiVersion);
        SceneFile kFile = InterpolatorFile(uiVersion, 2);
        NiObjectStream kStream;
        // Aim is listed as top-level so that the target is still there to compare with after the
        // load.
        ASSERT_TRUE(kFile.Load(kStream, {0, 1})) << kStream.GetErrorText();
        auto* pkInterp = NiDynamicCast<L>(kStream.GetObjectAt(0));
        ASSERT_NE(pkInterp, nullptr);
        EXPECT_EQ(pkInterp->GetFlags(), 0x0003);
        EXPECT_EQ(pkInterp->GetLookAt(), kStream.GetObjectAt(1));
        EXPECT_STREQ(pkInterp->GetLookAtName(), "Aim");
        const NiQuatTransform& kPose = pkInterp->GetPoseTransform();
        EXPECT_EQ(kPose.GetTranslate(), NiPoint3(1, 2, 3));
        EXPECT_EQ(kPose.GetScale(), 2.0f);
        EXPECT_EQ(kPose.IsRotateValid(), uiVersion >= NiStreamVersion(10, 1, 0, 110));
        ASSERT_NE(pkInterp->GetRollInterpolator(), nullptr);
        EXPECT_EQ(pkInterp->GetTranslateInterpolator(), nullptr);
    }
}

TEST_F(LookAtFileTest, BadSubInterpolatorLinksFailOrAreDropped) {
    struct Case {
        const char* m_pcLabel;
        // Index 1 is an object that exists but is a node, and 3 lies past the last object; both
        // fail the load. Only a link to the interpolator itself is dropped quietly.
        std::uint32_t m_uiSub;
        const char* m_pcSubClass;
        bool m_bLoads;
        bool m_bRoll;
    };
    const Case akCases[] = {
        {"null link", NULL_LINK, "NiFloatInterpolator", true, false},
        {"float data", 2, "NiFloatData", false, false},
        {"a scene node", 1, "NiFloatInterpolator", false, false},
        {"past the objects", 3, "NiFloatInterpolator", false, false},
        // Itself as its own roll: it would evaluate itself, so the link is dropped.
        {"itself", 0, "NiFloatInterpolator", true, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        // Taken before the inner block and compared after it, when the stream and its objects are
        // gone. Two objects holding each other, or one holding itself, would never reach a count
        // of zero and would show up here, as would objects left over from a failed load.
        const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
        {
            SceneFile kFile =
                InterpolatorFile(NiStreamVersion(20, 0, 0, 4), kCase.m_uiSub, kCase.m_pcSubClass);
            NiObjectStream kStream;
            EXPECT_EQ(kFile.Load(kStream, {0, 1}), kCase.m_bLoads);
            if (kCase.m_bLoads) {
                auto* pkInterp = NiDynamicCast<L>(kStream.GetObjectAt(0));
                ASSERT_NE(pkInterp, nullptr);
                EXPECT_EQ(pkInterp->GetRollInterpolator() != nullptr, kCase.m_bRoll);
            }
        }
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);
    }
}

TEST_F(LookAtFileTest, ALoopThroughAnotherLookAtIsBroken) {
    NiLookAtInterpolatorPtr spFirst = new L;
    NiLookAtInterpolatorPtr spSecond = new L;
    // The two now hold each other: the first through its scale, the second through its roll. The
    // file is saved in this state.
    spFirst->SetScaleInterpolator(spSecond);
    spSecond->SetRollInterpolator(spFirst);
    const std::vector<std::uint8_t> kBytes = SaveToBytes(spFirst);
    // Break the loop in memory before the objects go.
    spSecond->SetRollInterpolator(nullptr);
    // Breaking the loop above freed neither object, since both are still held by their pointers
    // here, so the count is a fair start.
    const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
    {
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
        auto* pkFirst = NiDynamicCast<L>(kStream.GetObjectAt(0));
        ASSERT_NE(pkFirst, nullptr);
        // The second, read last, lets go of the link that closes the loop.
        auto* pkSecond = NiDynamicCast<L>(pkFirst->GetScaleInterpolator());
        ASSERT_NE(pkSecond, nullptr);
        EXPECT_EQ(pkSecond->GetRollInterpolator(), nullptr);
    }
    // Had the loaded pair kept its loop, both would have outlived the stream and the count would
    // be higher by two.
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);
}

TEST_F(LookAtFileTest, ALoopThroughABlendIsBrokenByTheBlendReadLast) {
    NiLookAtInterpolatorPtr spLookAt = new L;
    NiRefPtr<NiBlendTransformInterpolator> spBlend = new NiBlendTransformInterpolator;
    spBlend->AddBlendItem(spLookAt, 1.0f, 0, 1.0f);
    // Closes the loop: the blend already holds the look-at as its item, and now the look-at holds
    // the blend as its scale.
    spLookAt->SetScaleInterpolator(spBlend);
    const std::vector<std::uint8_t> kBytes = SaveToBytes(spLookAt);
    spLookAt->SetScaleInterpolator(nullptr);
    const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
    {
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
        auto* pkLookAt = NiDynamicCast<L>(kStream.GetObjectAt(0));
        ASSERT_NE(pkLookAt, nullptr);
        auto* pkBlend =
            NiDynamicCast<NiBlendTransformInterpolator>(pkLookAt->GetScaleInterpolator());
        ASSERT_NE(pkBlend, nullptr);
        // The look-at is object 0 and keeps its link; the blend, read after it, gives up the item
        // that leads back.
        EXPECT_EQ(pkBlend->GetInterpCount(), 0u);
    }
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);
    // A load that fails after both are read never links: nothing may hold itself then either.
    ExpectEveryCutFails(kBytes);
}

TEST_F(LookAtFileTest, ALoopThroughALookAtReadLaterIsBrokenWhenLinking) {
    // The blend is read first and the look-at closes the loop through its link.
    NiRefPtr<NiBlendTransformInterpolator> spBlend = new NiBlendTransformInterpolator;
    NiLookAtInterpolatorPtr spLookAt = new L;
    spBlend->AddBlendItem(spLookAt, 1.0f, 0, 1.0f);
    spLookAt->SetScaleInterpolator(spBlend);
    // Saved from the blend this time, so the blend comes first in the file and the look-at after
    // it, the reverse of the case before.
    const std::vector<std::uint8_t> kBytes = SaveToBytes(spBlend);
    spLookAt->SetScaleInterpolator(nullptr);
    const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
    {
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
        auto* pkBlend = NiDynamicCast<NiBlendTransformInterpolator>(kStream.GetObjectAt(0));
        ASSERT_NE(pkBlend, nullptr);
        auto* pkLookAt = NiDynamicCast<L>(pkBlend->GetInterpolator(0));
        ASSERT_NE(pkLookAt, nullptr);
        // Here the blend keeps its item and the look-at gives up its scale: which side lets go
        // depends on the order in the file.
        EXPECT_EQ(pkLookAt->GetScaleInterpolator(), nullptr);
    }
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);
    ExpectEveryCutFails(kBytes);
}

TEST_F(LookAtFileTest, CutFilesFailCleanly) {
    NiLookAtInterpolatorPtr spInterp = new L(nullptr, L::Z, true);
    spInterp->SetLookAtName("Target");
    spInterp->SetRollInterpolator(FloatKeys({0.0f, 1.0f}));
    {
        SCOPED_TRACE("interpolator");
        // The roll brings a second and a third object with it, so the cuts also fall inside the
        // objects that the interpolator links to.
        ExpectEveryCutFails(SaveToBytes(spInterp));
    }

    NiLookAtControllerPtr spController = new NiLookAtController;
    spController->SetLookAt(m_pkTarget);
    spController->SetTarget(m_pkHead);
    {
        SCOPED_TRACE("scene");
        // Saved while the controller is attached, so its fields are among the bytes being cut.
        ExpectEveryCutFails(SaveToBytes(m_spRoot));
    }
    spController->SetTarget(nullptr);

    // The two versions on either side of the change in layout: the first has the extra byte and no
    // flags field, the second the flags field and no extra byte.
    for (std::uint32_t uiVersion : {NiStreamVersion(10, 0, 1, 1), NiStreamVersion(10, 0, 1, 2)}) {
        SCOPED_TRACE(uiVersion);
        SceneFile kFile = ControllerFile(uiVersion, 0x0068, 1);
        const ByteBuilder& kBuilt = kFile.Finish();
        ExpectEveryCutFails(
            std::vector<std::uint8_t>(kBuilt.Data(), kBuilt.Data() + kBuilt.Size()));
    }
    SceneFile kOld = InterpolatorFile(NiStreamVersion(10, 1, 0, 106), 2);
    // The reference points into kOld, which therefore has to stay alive until the bytes are copied
    // into the vector below.
    const ByteBuilder& kBuilt = kOld.Finish({0, 1});
    ExpectEveryCutFails(std::vector<std::uint8_t>(kBuilt.Data(), kBuilt.Data() + kBuilt.Size()));
}

TEST_F(LookAtFileTest, EverySampleRoundTripsAndUpdates) {
    for (const KeyDataSample& kSample : LookAtSamples()) {
        SCOPED_TRACE(kSample.m_kLabel);
        // Each sample is made new by its own function, so the rows share no object unless the
        // function itself does.
        NiRefPtr<NiObject> spSample = kSample.m_fnMake();
        const std::vector<std::uint8_t> kBytes = SaveToBytes(spSample);
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
        ASSERT_EQ(kStream.GetObjectCount(), 1u);
        EXPECT_TRUE(kStream.GetObjectAt(0)->IsEqual(spSample));
        // Equal bytes after a second save show that nothing is lost or reordered on the way
        // through the loader.
        EXPECT_EQ(SaveToBytes(kStream.GetObjectAt(0)), kBytes);
        auto* pkNode = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
        // A sample may also be a bare interpolator, which has no scene to update. For nodes the
        // updates only have to run through; their results are not compared here.
        if (pkNode) {
            for (float fTime : {0.0f, 0.5f, 1.0f}) {
                pkNode->Update(fTime);
            }
        }
    }
}

} // namespace
