#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/NiBlendAccumTransformInterpolator.h"
#include "engine/animation/NiBlendTransformInterpolator.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/animation/tests/ConstantTestInterpolator.h"
#include "engine/animation/tests/ControllerTestClasses.h"
#include "engine/core/math/NiMatrix3.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/startup/tests/SceneFileWriter.h"

namespace {

using K = NiKeyLibrary;

// Stands for an absent scale in the transforms below: a controller given this scale is expected to
// leave the node's own scale alone.
constexpr float INVALID = -FLT_MAX;
constexpr float PI = 3.14159265f;

// Runs the animation library with the constant interpolator and the test controllers loadable.
class TransformControllerTest : public AnimationTest {
protected:
    // The base class starts the library first, and the test classes are registered on top of it.
    // StopTestLibraries goes through the same steps in reverse.
    void StartTestLibraries() override {
        AnimationTest::StartTestLibraries();
        RegisterTestControllers();
        // The loader registry is keyed by class name, so the name registered here must be the one
        // passed to UnregisterLoader at the end.
        NiLoaderRegistry::RegisterLoader(ConstantTestInterpolator::CLASS_NAME,
                                         ConstantTestInterpolator::CreateObject);
    }
    void StopTestLibraries() override {
        // Removed before the base class stops the library, so that no unregistering runs after the
        // layer beneath it has gone down.
        NiLoaderRegistry::UnregisterLoader(ConstantTestInterpolator::CLASS_NAME);
        UnregisterTestControllers();
        AnimationTest::StopTestLibraries();
    }
};

// RotationZ
//   The rotation matrix of fAngle about z, made from its quaternion as the controller makes it.
NiMatrix3 RotationZ(float fAngle) {
    // A quaternion holds half the angle, w first: for 90 degrees it is (cos 45, 0, 0, sin 45) =
    // (0.7071, 0, 0, 0.7071). ToRotation writes its result into the matrix passed in.
    NiMatrix3 kRotate;
    NiQuaternion(std::cos(fAngle / 2), 0.0f, 0.0f, std::sin(fAngle / 2)).ToRotation(kRotate);
    return kRotate;
}

// The key library's rotation blend is an approximation of the exact slerp to within 1e-3.
void ExpectNear(const NiMatrix3& kActual, const NiMatrix3& kExpected, float fTolerance = 1e-5f) {
    // EXPECT_NEAR does not stop the test, so one call can report several wrong entries, each with
    // its row and column. The default tolerance suits rotations that were converted but not
    // blended; callers checking keyed rotations pass 1e-3.
    for (unsigned int uiRow = 0; uiRow < 3; uiRow++) {
        for (unsigned int uiCol = 0; uiCol < 3; uiCol++) {
            EXPECT_NEAR(kActual.GetEntry(uiRow, uiCol), kExpected.GetEntry(uiRow, uiCol),
                        fTolerance)
                << "entry " << uiRow << "," << uiCol;
        }
    }
}

// The tolerance holds for each coordinate by itself, not for the distance between the points.
void ExpectNear(const NiPoint3& kActual, const NiPoint3& kExpected, float fTolerance = 1e-5f) {
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance);
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance);
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance);
}

// Keys
//   A new array of linear keys of eContent with the derived values a load computes, each
//   filled by fnFill with its index.
template <class TKey, class TFill>
TKey* Keys(K::KeyContent eContent, std::uint32_t uiNum, TFill fnFill) {
    // The operations and the key size are looked up for the same content and type. They must
    // match, because the array is made by one and walked in steps of the other.
    const K::Operations& kOps = K::GetOperations(eContent, K::LINKEY);
    const std::uint8_t ucSize = K::GetKeySize(eContent, K::LINKEY);
    // The new array belongs to whoever receives the return value; ArmData passes it straight on to
    // the data object.
    NiAnimKey* pkKeys = kOps.NewArray(uiNum);
    for (std::uint32_t ui = 0; ui < uiNum; ui++) {
        fnFill(*static_cast<TKey*>(K::GetKeyAt(pkKeys, ui, ucSize)), ui);
    }
    // The function pointer may be null for a kind of key that has nothing to derive. It runs after
    // the loop because it works on the whole filled array.
    if (kOps.ComputeDerivedValues) {
        kOps.ComputeDerivedValues(pkKeys, uiNum, ucSize);
    }
    return static_cast<TKey*>(pkKeys);
}

// ArmData
//   Linear keys over 0 to 2: translation (0, 0, 0) to (4, 2, 0), rotation from none to 90
//   degrees about z, scale 1 to -3.
NiTransformData* ArmData() {
    // Returned as a raw pointer with no reference taken, so the caller has to hand it to an owner
    // at once, as the tests do by passing it to the interpolator's constructor.
    NiTransformData* pkData = new NiTransformData;
    const NiPoint3 akPos[] = {NiPoint3(0, 0, 0), NiPoint3(4, 2, 0)};
    pkData->ReplacePosKeys(Keys<NiPosKey>(K::POSKEY, 2,
                                          [&](NiPosKey& kKey, std::uint32_t ui) {
                                              // Index 0 gives time 0 and index 1 gives time 2, so
                                              // the halfway time 1 yields translation (2, 1, 0).
                                              kKey.m_fTime = 2.0f * static_cast<float>(ui);
                                              kKey.m_kPos = akPos[ui];
                                          }),
                           2, K::LINKEY);
    pkData->ReplaceRotKeys(Keys<NiRotKey>(K::ROTKEY, 2,
                                          [](NiRotKey& kKey, std::uint32_t ui) {
                                              kKey.m_fTime = 2.0f * static_cast<float>(ui);
                                              // The second key is 90 degrees about z as a
                                              // half-angle quaternion, so the rotation at time t
                                              // is t times 45 degrees.
                                              kKey.m_kQuat =
                                                  ui == 0 ? NiQuaternion::IDENTITY
                                                          : NiQuaternion(std::sqrt(0.5f), 0.0f,
                                                                         0.0f, std::sqrt(0.5f));
                                          }),
                           2, K::LINKEY);
    pkData->ReplaceScaleKeys(Keys<NiFloatKey>(K::FLOATKEY, 2,
                                              [](NiFloatKey& kKey, std::uint32_t ui) {
                                                  kKey.m_fTime = 2.0f * static_cast<float>(ui);
                                                  // The value at time t is 1 - 2t: it passes through 0
                                                  // at 0.5 and reaches -1 at time 1, which brings the
                                                  // change of sign into the tested range.
                                                  kKey.m_fValue = ui == 0 ? 1.0f : -3.0f;
                                              }),
                             2, K::LINKEY);
    return pkData;
}

// A headless scene: Root holds Arm (animated, holding Hand one unit along x) and Still.
struct ArmScene {
    // The default member initialisers have already created the four nodes when this body runs. The
    // names matter to the round-trip test, which finds nodes by them.
    ArmScene() {
        spRoot->SetName("Root");
        spArm->SetName("Arm");
        spHand->SetName("Hand");
        spStill->SetName("Still");
        // With this offset the hand's world position shows the arm's rotation and scale, which the
        // arm's own world position would not.
        spHand->SetTranslate(1.0f, 0.0f, 0.0f);
        // The arm is attached first and so becomes child 0 of the root; the clone test finds it by
        // that index.
        spRoot->AttachChild(spArm);
        spRoot->AttachChild(spStill);
        spArm->AttachChild(spHand);
    }
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiNode> spArm = new NiNode;
    NiRefPtr<NiNode> spHand = new NiNode;
    NiRefPtr<NiNode> spStill = new NiNode;
};

// NodeController
//   A transform controller over pkInterpolator driving pkNode, its key range from the
//   interpolator.
NiTransformController* NodeController(NiNode* pkNode, NiInterpolator* pkInterpolator) {
    // Callers keep just the raw pointer that comes back, so the node must stay alive for as long
    // as they use the controller.
    NiTransformController* pkController = new NiTransformController(pkInterpolator);
    pkController->SetTarget(pkNode);
    // Takes the range from the interpolator's keys, 0 to 2 for ArmData. An interpolator without
    // keys has no range to offer, which is why tests with a constant one that depend on the time
    // set the low and high key times by hand afterwards.
    pkController->ResetKeyTimeRange();
    return pkController;
}

// The arm's expected local transform at one scene time. The angle is in radians about z, and the
// scale is the value after its sign is dropped.
struct ScriptedCase {
    float fTime;
    NiPoint3 kTranslate;
    float fAngle;
    float fScale;
};

// Updating the root carries the time down to the arm's controller, which evaluates the
// interpolator and writes the arm's local transform. World transforms are then built from the new
// local ones, so the hand has moved by the end of the same call.
TEST_F(TransformControllerTest, ASceneUpdateAppliesTheKeysAtScriptedTimes) {
    ArmScene kScene;
    NiTransformController* pkController =
        NodeController(kScene.spArm, new NiTransformInterpolator(ArmData()));
    // The three key arrays of ArmData each run from 0 to 2, and that span became the controller's
    // range.
    EXPECT_EQ(pkController->GetLoKeyTime(), 0.0f);
    EXPECT_EQ(pkController->GetHiKeyTime(), 2.0f);

    // The scale runs 1 to -3 and applies as its size; past the end the keys clamp.
    const ScriptedCase akCases[] = {
        {0.5f, NiPoint3(1.0f, 0.5f, 0.0f), PI / 8, 0.0f},
        {1.0f, NiPoint3(2.0f, 1.0f, 0.0f), PI / 4, 1.0f},
        {1.5f, NiPoint3(3.0f, 1.5f, 0.0f), 3 * PI / 8, 2.0f},
        {2.0f, NiPoint3(4.0f, 2.0f, 0.0f), PI / 2, 3.0f},
        {5.0f, NiPoint3(4.0f, 2.0f, 0.0f), PI / 2, 3.0f},
    };
    // At 1.5 the keys are three quarters through: translation 0.75 * (4, 2, 0) = (3, 1.5, 0),
    // angle 67.5 degrees = 3 * PI / 8, and scale 1 - 4 * 0.75 = -2, which reaches the node as 2.
    for (const ScriptedCase& kCase : akCases) {
        SCOPED_TRACE(kCase.fTime);
        kScene.spRoot->Update(kCase.fTime);
        ExpectNear(kScene.spArm->GetTranslate(), kCase.kTranslate);
        // The blended rotation is allowed an error of 1e-3. The hand is allowed 5e-3, because the
        // arm's rotation error is multiplied there by a scale of up to 3.
        ExpectNear(kScene.spArm->GetRotate(), RotationZ(kCase.fAngle), 1e-3f);
        EXPECT_NEAR(kScene.spArm->GetScale(), kCase.fScale, 1e-5f);
        // The hand follows: one unit along the arm's rotated, scaled x axis.
        ExpectNear(kScene.spHand->GetWorldTranslate(),
                   kCase.kTranslate +
                       RotationZ(kCase.fAngle).TimesPoint(NiPoint3(1, 0, 0)) * kCase.fScale,
                   5e-3f);
        // No controller drives this node, so the update has to leave its local translation
        // untouched.
        EXPECT_EQ(kScene.spStill->GetTranslate(), NiPoint3(0, 0, 0));
    }
}

// One interpolator answer and the node state it should leave behind. kValue is what the
// interpolator delivers and bFails makes its update report failure; the last three fields are the
// expected translation, angle about z and scale.
struct PartialCase {
    const char* pcLabel;
    NiQuatTransform kValue;
    bool bFails;
    NiPoint3 kTranslate;
    float fAngle;
    float fScale;
};

// GoogleTest finds this overload through the type's namespace and prints the label in its messages
// instead of the raw bytes of the struct.
void PrintTo(const PartialCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

// Joins the library start and stop of the fixture with the parameter access that TEST_P needs.
class TransformPartsTest : public TransformControllerTest,
                           public ::testing::WithParamInterface<PartialCase> {};

// 90 degrees about z: cos 45 and sin 45 are both the square root of one half.
const NiQuaternion QUARTER_Z(std::sqrt(0.5f), 0.0f, 0.0f, std::sqrt(0.5f));
const NiQuaternion NO_ROTATION = NiInterpolator::INVALID_QUATERNION;
const NiPoint3 NO_TRANSLATION = NiInterpolator::INVALID_POINT3;

// The node starts at (7, 8, 9), turned by 30 degrees about z, scale 4.
TEST_P(TransformPartsTest, AppliesOnlyTheValidComponents) {
    const PartialCase& kCase = GetParam();
    NiRefPtr<NiNode> spNode = new NiNode;
    // The starting translation, angle and scale differ from the values that the cases apply, so a
    // component that was kept cannot be taken for one that was written.
    spNode->SetTranslate(7.0f, 8.0f, 9.0f);
    spNode->SetRotate(RotationZ(PI / 6));
    spNode->SetScale(4.0f);
    // The test holds its own reference, so the recorded times can be read after the controller has
    // used the interpolator.
    NiRefPtr<ConstantTestInterpolator> spInterp = ConstantTestInterpolator::Transform(kCase.kValue);
    spInterp->m_bFails = kCase.bFails;
    NiTransformController* pkController = NodeController(spNode, spInterp);
    // The constant interpolator brings no keys, so the range is set by hand; 0.5 lies inside it
    // and reaches the interpolator unchanged.
    pkController->SetLoKeyTime(0.0f);
    pkController->SetHiKeyTime(1.0f);
    pkController->Update(0.5f);
    // Exactly one request is expected, in the failing case too. That shows the node kept its
    // values because the interpolator reported failure, not because the update was skipped.
    EXPECT_EQ(spInterp->m_kTimes, std::vector<float>{0.5f});
    ExpectNear(spNode->GetTranslate(), kCase.kTranslate);
    ExpectNear(spNode->GetRotate(), RotationZ(kCase.fAngle));
    // Compared exactly: the scale is passed on with at most its sign changed, so no rounding comes
    // in.
    EXPECT_EQ(spNode->GetScale(), kCase.fScale);
}

// The label doubles as the last part of the test name, so each one must be unique within the suite
// and made of letters and digits. The failing case uses the value of the first case, so the two
// differ just in the failure flag.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransformPartsTest,
    ::testing::Values(
        PartialCase{"Whole", NiQuatTransform(NiPoint3(1, 2, 3), QUARTER_Z, 2.0f), false,
                    NiPoint3(1, 2, 3), PI / 2, 2.0f},
        PartialCase{"RotationOnly", NiQuatTransform(NO_TRANSLATION, QUARTER_Z, INVALID), false,
                    NiPoint3(7, 8, 9), PI / 2, 4.0f},
        PartialCase{"TranslationOnly", NiQuatTransform(NiPoint3(-1, 0, 0), NO_ROTATION, INVALID),
                    false, NiPoint3(-1, 0, 0), PI / 6, 4.0f},
        PartialCase{"NegativeScaleAsItsSize", NiQuatTransform(NO_TRANSLATION, NO_ROTATION, -2.5f),
                    false, NiPoint3(7, 8, 9), PI / 6, 2.5f},
        PartialCase{"NothingValid", NiQuatTransform(), false, NiPoint3(7, 8, 9), PI / 6, 4.0f},
        PartialCase{"AFailedUpdateChangesNothing",
                    NiQuatTransform(NiPoint3(1, 2, 3), QUARTER_Z, 2.0f), true, NiPoint3(7, 8, 9),
                    PI / 6, 4.0f}),
    [](const ::testing::TestParamInfo<PartialCase>& kInfo) { return kInfo.param.pcLabel; });

// Selective update flags depend on the kinds of controllers found in the scene. No Update is
// called here, so the empty transform given to the interpolator plays no part.
TEST_F(TransformControllerTest, ItsTargetGetsTheSelectiveTransformUpdate) {
    ArmScene kScene;
    NodeController(kScene.spArm, ConstantTestInterpolator::Transform({}));
    // A controller that does not move its object gives no transform update.
    NiTimeController* pkOther = new TestFloatController;
    pkOther->SetTarget(kScene.spStill);

    // A bare controller with neither target nor interpolator is enough here: the answer comes from
    // its class.
    NiRefPtr<NiTransformController> spProbe = new NiTransformController;
    EXPECT_TRUE(spProbe->IsTransformController());
    EXPECT_FALSE(pkOther->IsTransformController());

    // Both flags start at the opposite of what is expected, so the checks also prove that the call
    // wrote them.
    bool bSelective = false;
    bool bRigid = true;
    kScene.spRoot->SetSelectiveUpdateFlags(bSelective, false, bRigid);
    EXPECT_TRUE(bSelective);
    EXPECT_TRUE(kScene.spArm->GetSelectiveUpdate());
    EXPECT_TRUE(kScene.spArm->GetSelectiveUpdateTransforms());
    // The hand has no controller of its own; it needs the transform update because its parent
    // moves.
    EXPECT_TRUE(kScene.spHand->GetSelectiveUpdateTransforms()) << "below a moving node";
    // A controller of another kind makes the node selective, yet leaves its transform flag off.
    EXPECT_TRUE(kScene.spStill->GetSelectiveUpdate());
    EXPECT_FALSE(kScene.spStill->GetSelectiveUpdateTransforms());
    EXPECT_FALSE(bRigid) << "an animated transform below makes the root's subtree non-rigid";
}

// A manager-controlled controller ignores the time it is given and hands -FLT_MAX to its
// interpolator instead.
TEST_F(TransformControllerTest, AManagerControlledControllerUpdatesAtMinusFltMaxEveryTime) {
    NiRefPtr<NiNode> spNode = new NiNode;
    NiRefPtr<ConstantTestInterpolator> spInterp =
        ConstantTestInterpolator::Transform(NiQuatTransform(NiPoint3(1, 2, 3), QUARTER_Z, 1.0f));
    NiTransformController* pkController = NodeController(spNode, spInterp);
    pkController->SetManagerControlled(true);
    // Inactive as well, to show that manager control also overrides the active flag.
    pkController->SetActive(false);
    for (int i = 0; i < 2; i++) {
        // Clearing the translation in each pass makes the second update prove itself: a skip for
        // an unchanged time would leave it at zero.
        spNode->SetTranslate(0.0f, 0.0f, 0.0f);
        pkController->Update(1.0f);
        EXPECT_EQ(spNode->GetTranslate(), NiPoint3(1, 2, 3)) << "update " << i;
    }
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(spInterp->m_kTimes, (std::vector<float>{-FLT_MAX, -FLT_MAX}));
    EXPECT_EQ(pkController->GetLastScaledTime(), -FLT_MAX);
}

// Follows one controller through four updates: evaluated, skipped, forced at the same time, and
// forced while inactive.
TEST_F(TransformControllerTest, AnInterpolatorThatForcesItsUpdateOverridesTheSkipTest) {
    NiRefPtr<NiNode> spNode = new NiNode;
    NiRefPtr<ConstantTestInterpolator> spInterp =
        ConstantTestInterpolator::Transform(NiQuatTransform(NO_TRANSLATION, NO_ROTATION, 5.0f));
    NiTransformController* pkController = NodeController(spNode, spInterp);
    pkController->SetLoKeyTime(0.0f);
    pkController->SetHiKeyTime(10.0f);
    pkController->Update(2.0f);
    // The scale is put back by hand, so a value of 5 later on can come only from a new evaluation.
    spNode->SetScale(1.0f);
    pkController->Update(2.0f);
    EXPECT_EQ(spNode->GetScale(), 1.0f) << "the same time is skipped";

    // From here on the interpolator demands an evaluation even though the time has not changed
    // since the last update.
    spInterp->m_bForces = true;
    pkController->Update(2.0f);
    EXPECT_EQ(spNode->GetScale(), 5.0f);
    spNode->SetScale(1.0f);
    pkController->SetActive(false);
    pkController->Update(3.0f);
    EXPECT_EQ(spNode->GetScale(), 5.0f) << "even inactive";
    // Three requests for four updates, since the second was skipped. The last one asked for 2
    // although 3 was passed in: an inactive controller does not advance its scaled time, and the
    // forced evaluation uses the time it already had.
    EXPECT_EQ(spInterp->m_kTimes, (std::vector<float>{2.0f, 2.0f, 2.0f}));
}

// Two ways to have nothing to do: no interpolator, and a target that has no transform to write to.
TEST_F(TransformControllerTest, WithoutInterpolatorOrSceneTargetNothingHappens) {
    NiRefPtr<NiNode> spNode = new NiNode;
    spNode->SetScale(3.0f);
    NiTransformController* pkController = NodeController(spNode, nullptr);
    pkController->Update(1.0f);
    EXPECT_EQ(spNode->GetScale(), 3.0f);

    NiRefPtr<NiAlphaProperty> spProperty = new NiAlphaProperty;
    NiRefPtr<ConstantTestInterpolator> spInterp = ConstantTestInterpolator::Transform({});
    NiTransformController* pkOnProperty = new NiTransformController(spInterp);
    pkOnProperty->SetTarget(spProperty);
    EXPECT_FALSE(pkOnProperty->TargetIsRequiredType(spProperty));
    // The check looks at the object passed in, not at the controller's own target, so a node suits
    // while the property stays attached.
    EXPECT_TRUE(pkOnProperty->TargetSuitsInterpolation(spNode));
    EXPECT_FALSE(pkOnProperty->TargetSuitsInterpolation(nullptr));
    // Manager control rules out the time and activity tests as the reason why nothing happens;
    // what remains is the unsuitable target.
    pkOnProperty->SetManagerControlled(true);
    pkOnProperty->Update(1.0f);
    // Without a target that carries a transform there is no pose to make, and the result is null.
    EXPECT_EQ(pkOnProperty->MakePoseInterpolator(), nullptr);
}

// bAccumulate decides which class is expected in pkType. bManagerControlled must reach the blend
// interpolator but has no say in its class.
struct TransformBlendCase {
    const char* pcLabel;
    bool bAccumulate;
    bool bManagerControlled;
    const NiTypeRecord* pkType;
};

void PrintTo(const TransformBlendCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class TransformBlendTest : public TransformControllerTest,
                           public ::testing::WithParamInterface<TransformBlendCase> {};

// The index does not influence the result, so 0 and 5 must both give a new blend interpolator of
// the same kind.
TEST_P(TransformBlendTest, MakesTheBlendOfItsAccumulationMode) {
    const TransformBlendCase& kCase = GetParam();
    NiRefPtr<NiTransformController> spController = new NiTransformController;
    for (std::uint16_t usIndex : {std::uint16_t{0}, std::uint16_t{5}}) {
        NiRefPtr<NiBlendInterpolator> spBlend = spController->MakeBlendInterpolator(
            usIndex, kCase.bManagerControlled, kCase.bAccumulate, 0.25f, 4);
        ASSERT_NE(spBlend, nullptr);
        // Type records are compared exactly; a dynamic cast would also let a derived class
        // through.
        EXPECT_EQ(spBlend->GetTypeRecord(), kCase.pkType);
        EXPECT_EQ(spBlend->GetManagerControlled(), kCase.bManagerControlled);
        EXPECT_EQ(spBlend->GetWeightThreshold(), 0.25f);
        EXPECT_EQ(spBlend->GetArraySize(), 4);
        // The controller must accept the blend that it made itself.
        EXPECT_TRUE(spController->AcceptsInterpolator(spBlend));
    }
}

// The four combinations of the two flags. Rows that differ just in manager control name the same
// type.
INSTANTIATE_TEST_SUITE_P(
    Modes, TransformBlendTest,
    ::testing::Values(TransformBlendCase{"Plain", false, false,
                                         NiBlendTransformInterpolator::GetStaticTypeRecord()},
                      TransformBlendCase{"PlainManaged", false, true,
                                         NiBlendTransformInterpolator::GetStaticTypeRecord()},
                      TransformBlendCase{"Accumulating", true, false,
                                         NiBlendAccumTransformInterpolator::GetStaticTypeRecord()},
                      TransformBlendCase{"AccumulatingManaged", true, true,
                                         NiBlendAccumTransformInterpolator::GetStaticTypeRecord()}),
    [](const ::testing::TestParamInfo<TransformBlendCase>& kInfo) { return kInfo.param.pcLabel; });

// Acceptance goes by the kind of value an interpolator delivers, so one that holds a float is
// refused, and so is null.
TEST_F(TransformControllerTest, AcceptsTransformInterpolatorsOnly) {
    NiRefPtr<NiTransformController> spController = new NiTransformController;
    NiRefPtr<NiInterpolator> spTransform = new NiTransformInterpolator;
    NiRefPtr<NiInterpolator> spFloat = new NiFloatInterpolator(1.0f);
    EXPECT_TRUE(spController->AcceptsInterpolator(spTransform));
    EXPECT_FALSE(spController->AcceptsInterpolator(spFloat, 0));
    EXPECT_FALSE(spController->AcceptsInterpolator(nullptr));
}

// Covers both ways to take a pose from the target: making a new interpolator, and overwriting an
// existing one.
TEST_F(TransformControllerTest, PosesComeFromTheTargetsLocalTransform) {
    NiRefPtr<NiNode> spNode = new NiNode;
    spNode->SetTranslate(1.0f, 2.0f, 3.0f);
    spNode->SetRotate(RotationZ(PI / 2));
    spNode->SetScale(2.0f);
    // There is no interpolator on the controller, so the pose can come only from the node.
    NiTransformController* pkController = NodeController(spNode, nullptr);

    NiInterpolatorPtr spPose = pkController->MakePoseInterpolator(3);
    NiTransformInterpolator* pkPose = NiDynamicCast<NiTransformInterpolator>(spPose);
    ASSERT_NE(pkPose, nullptr);
    // The pose interpolator holds a fixed transform and no key data, so it gives the same answer
    // whatever time is asked.
    EXPECT_EQ(pkPose->GetTransformData(), nullptr);
    NiQuatTransform kValue;
    ASSERT_TRUE(pkPose->UpdateTransform(0.0f, nullptr, kValue));
    EXPECT_EQ(kValue.GetTranslate(), NiPoint3(1, 2, 3));
    EXPECT_EQ(kValue.GetScale(), 2.0f);
    NiMatrix3 kRotate;
    // Compared as matrices, because a quaternion and its negative describe the same rotation.
    kValue.GetRotate().ToRotation(kRotate);
    ExpectNear(kRotate, RotationZ(PI / 2));

    // A keyed interpolator loses its keys to the pose; the index is not used.
    NiRefPtr<NiTransformInterpolator> spKeyed = new NiTransformInterpolator(ArmData());
    pkController->PoseFromTarget(spKeyed, 9);
    // ArmData had keys in the three channels, and the node's transform is valid in each component,
    // so each channel must have gone from keyed to posed.
    for (std::uint16_t usChannel = 0; usChannel < 3; usChannel++) {
        EXPECT_EQ(spKeyed->GetKeyCount(usChannel), 0u) << usChannel;
        EXPECT_TRUE(spKeyed->GetChannelPosed(usChannel)) << usChannel;
    }
    // At time 1 the old keys would have given (2, 1, 0); the node's (1, 2, 3) shows that they are
    // no longer consulted.
    ASSERT_TRUE(spKeyed->UpdateTransform(1.0f, nullptr, kValue));
    EXPECT_EQ(kValue.GetTranslate(), NiPoint3(1, 2, 3));
    EXPECT_EQ(kValue.GetScale(), 2.0f);

    // Any other interpolator is left alone.
    NiRefPtr<NiFloatInterpolator> spFloat = new NiFloatInterpolator(4.0f);
    pkController->PoseFromTarget(spFloat);
    float fValue = 0.0f;
    EXPECT_TRUE(spFloat->UpdateFloat(0.0f, nullptr, fValue));
    EXPECT_EQ(fValue, 4.0f);
    // A null interpolator is accepted and leaves nothing to do.
    pkController->PoseFromTarget(nullptr);
}

// The controller's own header comes last, after the lines of its interpolator.
TEST_F(TransformControllerTest, DebugStringsEndWithTheClassHeader) {
    NiRefPtr<NiTransformController> spController =
        new NiTransformController(new NiTransformInterpolator);
    NiPtrArray<char*> kStrings;
    spController->GetDebugStrings(kStrings);
    ASSERT_GT(kStrings.GetSize(), 0u);
    EXPECT_STREQ(kStrings.GetAt(kStrings.GetSize() - 1), "--- NiTransformController ---");
    bool bInterpolator = false;
    for (std::uint32_t ui = 0; ui < kStrings.GetSize(); ui++) {
        // Turned into std::string so that the text is compared and not the pointers.
        bInterpolator |= std::string(kStrings.GetAt(ui)) == "--- NiTransformInterpolator ---";
    }
    EXPECT_TRUE(bInterpolator);
    // The strings were allocated for the caller, who has to release them.
    NiFreeDebugStrings(kStrings);
}

// A clone has to be a closed scene: its controller aims at the cloned arm and owns a separate
// interpolator.
TEST_F(TransformControllerTest, AClonedSceneAnimatesItsOwnNodes) {
    ArmScene kScene;
    NiTransformController* pkController =
        NodeController(kScene.spArm, new NiTransformInterpolator(ArmData()));
    NiRefPtr<NiNode> spClone = NiDynamicCast<NiNode>(kScene.spRoot->Clone());
    ASSERT_NE(spClone, nullptr);
    // Clones are unnamed by default: the arm is the first child.
    NiAVObject* pkCloneArm = spClone->GetAt(0);
    ASSERT_NE(pkCloneArm, nullptr);
    NiTransformController* pkCloneController =
        NiDynamicCast<NiTransformController>(pkCloneArm->GetControllers());
    ASSERT_NE(pkCloneController, nullptr);
    // The target must have been redirected to the copy; a link left on the source arm would make
    // the clone animate the wrong scene.
    EXPECT_EQ(pkCloneController->GetTarget(), pkCloneArm);
    // Separate objects with equal contents: the pointers differ while IsEqual holds.
    EXPECT_NE(pkCloneController->GetInterpolator(), pkController->GetInterpolator());
    EXPECT_TRUE(pkCloneController->IsEqual(pkController));

    spClone->Update(1.0f);
    ExpectNear(pkCloneArm->GetTranslate(), NiPoint3(2, 1, 0));
    // Just the clone was updated, so the source arm is still at the origin.
    EXPECT_EQ(kScene.spArm->GetTranslate(), NiPoint3(0, 0, 0));
}

// Saves a scene with one keyed and one manager-controlled controller, loads it, and saves the
// result again.
TEST_F(TransformControllerTest, ASceneRoundTripsAtTheWriteVersion) {
    ArmScene kScene;
    NiTransformController* pkController =
        NodeController(kScene.spArm, new NiTransformInterpolator(ArmData()));
    // With LOOP over the range 0 to 2, the update at time 1 below still lands inside the range and
    // gives the midpoint of the keys.
    pkController->SetCycleType(NiTimeController::LOOP);
    NiTransformController* pkManaged =
        NodeController(kScene.spStill, new NiBlendTransformInterpolator(true, 0.0f, 2));
    pkManaged->SetManagerControlled(true);

    const std::vector<std::uint8_t> kBytes = SaveToBytes(kScene.spRoot);
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
    NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    ASSERT_NE(pkRoot, nullptr);
    EXPECT_TRUE(pkRoot->IsEqual(kScene.spRoot));
    NiAVObject* pkArm = pkRoot->FindObjectByName("Arm");
    ASSERT_NE(pkArm, nullptr);
    NiTransformController* pkLoaded = NiDynamicCast<NiTransformController>(pkArm->GetControllers());
    ASSERT_NE(pkLoaded, nullptr);
    // The link back to the node must lead to the loaded arm.
    EXPECT_EQ(pkLoaded->GetTarget(), pkArm);
    EXPECT_TRUE(pkLoaded->IsEqual(pkController));
    EXPECT_FALSE(pkLoaded->GetManagerControlled());
    NiTransformController* pkLoadedManaged =
        NiDynamicCast<NiTransformController>(pkRoot->FindObjectByName("Still")->GetControllers());
    ASSERT_NE(pkLoadedManaged, nullptr);
    EXPECT_TRUE(pkLoadedManaged->GetManagerControlled());
    EXPECT_NE(NiDynamicCast<NiBlendTransformInterpolator>(pkLoadedManaged->GetInterpolator()),
              nullptr);

    // This second save has to come before the update below, which changes the arm's local
    // transform and with it the bytes.
    EXPECT_EQ(SaveToBytes(pkRoot), kBytes);
    pkRoot->Update(1.0f);
    ExpectNear(pkArm->GetTranslate(), NiPoint3(2, 1, 0));
    ExpectEveryCutFails(kBytes);
}

// ---- files before 10.1.0.104 ----

// OldArmFile
//   A 10.1.0.103 file: node Arm driven by a transform controller (keys 0 to 1) that links
//   keyframe data of constant position keys (1, 2, 3), no rotation keys and scale keys 1 to 2,
//   or (with bConstantScale) constant scale keys 2.
std::vector<std::uint8_t> OldArmFile(const char* pcDataClass, bool bConstantScale) {
    // The order of the class names fixes the object numbers used as links: 0 is the node, 1 the
    // controller and 2 the key data.
    SceneFile kFile(NiStreamVersion(10, 1, 0, 103),
                    {"NiNode", "NiTransformController", pcDataClass});
    kFile.BeginObjectNET(0, "Arm", 1).AVObject({}).Node({});
    kFile.BeginObject(1).Bytes().U32(NULL_LINK).U16(0x000C).Float(1).Float(0).Float(0).Float(1);
    // Two links by object number: back to node 0, the controller's target, and on to the key data
    // in object 2.
    kFile.Bytes().U32(0).U32(2);
    ByteBuilder& kData = kFile.BeginObject(2).Bytes();
    // An array without keys is just its count of 0, with no key type after it.
    kData.U32(0);
    kData.U32(2).U32(K::LINKEY);
    // Each position key is a time followed by three coordinates: time 0 with (1, 2, 3), then time
    // 1 with the same point.
    kData.Float(0).Float(1).Float(2).Float(3).Float(1).Float(1).Float(2).Float(3);
    // Each scale key is a time and a value. The second is always 2; the first is 1 or 2, and that
    // alone decides whether the scale is constant.
    kData.U32(2).U32(K::LINKEY).Float(0).Float(bConstantScale ? 2.0f : 1.0f).Float(1).Float(2);
    const ByteBuilder& kBuilt = kFile.Finish();
    // Copied out, because the builder lives inside kFile and goes away with it on return.
    return std::vector<std::uint8_t>(kBuilt.Data(), kBuilt.Data() + kBuilt.Size());
}

// Runs each data class with and without a changing scale. The loader must put a transform
// interpolator between the controller and the data and reduce constant channels to a pose.
TEST_F(TransformControllerTest, OldKeyframeDataBecomesACollapsedTransformInterpolator) {
    for (const char* pcClass : {"NiKeyframeData", "NiTransformData"}) {
        for (bool bConstantScale : {false, true}) {
            SCOPED_TRACE(std::string(pcClass) + (bConstantScale ? " constant" : " keyed"));
            const std::vector<std::uint8_t> kBytes = OldArmFile(pcClass, bConstantScale);
            NiObjectStream kStream;
            ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
            NiNode* pkArm = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
            ASSERT_NE(pkArm, nullptr);
            NiTransformController* pkController =
                NiDynamicCast<NiTransformController>(pkArm->GetControllers());
            ASSERT_NE(pkController, nullptr);
            EXPECT_EQ(pkController->GetTarget(), pkArm);
            NiTransformInterpolator* pkInterp =
                NiDynamicCast<NiTransformInterpolator>(pkController->GetInterpolator());
            ASSERT_NE(pkInterp, nullptr);
            // The two equal position keys have been collapsed into the pose, while the absent
            // rotation keys leave the rotation invalid.
            EXPECT_TRUE(pkInterp->GetChannelPosed(NiTransformInterpolator::TRANSLATE_CHANNEL));
            EXPECT_EQ(pkInterp->GetPoseValue().GetTranslate(), NiPoint3(1, 2, 3));
            EXPECT_FALSE(pkInterp->GetPoseValue().IsRotateValid());
            // Scale keys 1 and 2 differ and stay as two keys; keys 2 and 2 collapse and leave
            // none.
            EXPECT_EQ(pkInterp->GetKeyCount(NiTransformInterpolator::SCALE_CHANNEL),
                      bConstantScale ? 0u : 2u);
            // Data left without keys is dropped.
            EXPECT_EQ(pkInterp->GetTransformData() == nullptr, bConstantScale);

            // At time 1 the scale is 2 either way, from the last key or from the pose. The invalid
            // rotation is not applied, so the node keeps its identity.
            pkArm->Update(1.0f);
            EXPECT_EQ(pkArm->GetTranslate(), NiPoint3(1, 2, 3));
            EXPECT_EQ(pkArm->GetScale(), 2.0f);
            EXPECT_EQ(pkArm->GetRotate(), NiMatrix3::IDENTITY);
            ExpectEveryCutFails(kBytes);
        }
    }
}

// The float data holds one linear key, value 1 at time 0. The load must fail because the
// controller's data link leads to float data where transform keys are expected.
TEST_F(TransformControllerTest, OldKeyDataOfAnotherKindFailsTheLoad) {
    SceneFile kFile(NiStreamVersion(10, 1, 0, 103), {"NiTransformController", "NiFloatData"});
    kFile.BeginObject(0).Bytes().U32(NULL_LINK).U16(0x000C).Float(1).Float(0).Float(0).Float(1);
    // The target link is null, and the data link points to object 1, the float data.
    kFile.Bytes().U32(NULL_LINK).U32(1);
    kFile.BeginObject(1).Bytes().U32(1).U32(K::LINKEY).Float(0).Float(1);
    NiObjectStream kStream;
    EXPECT_FALSE(kFile.Load(kStream));
}

} // namespace
