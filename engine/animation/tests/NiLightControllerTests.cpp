/*
 * Checks the controllers that animate an object's visibility, a light's colour and a light's
 * dimmer. Tests put a controller on an object of a small headless scene, update the scene at
 * chosen times and read the object back. Scripted key data shows what is applied at each time,
 * while a constant interpolator that records the times it is given shows when a controller asks at
 * all. Parameterised suites put the same questions to all three controllers, and to older file
 * layouts built by hand. The rest covers poses, equality, cloning, and saving and loading.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/animation/NiBlendBoolInterpolator.h"
#include "engine/animation/NiBlendFloatInterpolator.h"
#include "engine/animation/NiBlendPoint3Interpolator.h"
#include "engine/animation/NiBoolData.h"
#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiLightColorController.h"
#include "engine/animation/NiLightDimmerController.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/animation/NiPosData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/animation/NiVisController.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/animation/tests/ConstantTestInterpolator.h"
#include "engine/animation/tests/LegacyControllerTestSupport.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/scene/NiAmbientLight.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiPointLight.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/startup/tests/SceneFileWriter.h"
#include "tools/animdata/AnimationSamples.h"

namespace {

using K = NiKeyLibrary;

// Both colours are telling results. The scene's Fill light starts white, and a colour controller
// sets the colour it does not animate to black, so black means the controller ran and white that
// nothing wrote there.
const NiColor BLACK(0.0f, 0.0f, 0.0f);
const NiColor WHITE(1.0f, 1.0f, 1.0f);

// Runs the animation library with the constant interpolator loadable.
class LightControllerTest : public AnimationTest {
protected:
    // The base class starts the library before the extra class is registered, and the stop below
    // goes the other way round, so the registration lives only while the library is up.
    void StartTestLibraries() override {
        AnimationTest::StartTestLibraries();
        NiLoaderRegistry::RegisterLoader(ConstantTestInterpolator::CLASS_NAME,
                                         ConstantTestInterpolator::CreateObject);
    }
    void StopTestLibraries() override {
        NiLoaderRegistry::UnregisterLoader(ConstantTestInterpolator::CLASS_NAME);
        AnimationTest::StopTestLibraries();
    }
};

// A headless scene: Room holds the node Lamp, the ambient light Fill and the point light Bulb.
// The ambient light's world update counts no change, so only its controllers raise its
// counter.
struct LightScene {
    // The attach order fixes the child positions: Lamp is 0, Fill is 1 and Bulb is 2. The clone
    // test reads the children by these positions, so a new child belongs at the end.
    LightScene() {
        spRoot->SetName("Room");
        spLamp->SetName("Lamp");
        spFill->SetName("Fill");
        spBulb->SetName("Bulb");
        spRoot->AttachChild(spLamp);
        spRoot->AttachChild(spFill);
        spRoot->AttachChild(spBulb);
    }
    // The member initialisers run before the constructor body, so the objects exist by the time
    // they are named and attached.
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiNode> spLamp = new NiNode;
    NiRefPtr<NiAmbientLight> spFill = new NiAmbientLight;
    NiRefPtr<NiPointLight> spBulb = new NiPointLight;
};

// Drive
//   pkController driving pkTarget, its key range from its interpolator (0 to 2 without
//   keys).
template <class T>
T* Drive(T* pkController, NiObjectNET* pkTarget) {
    // Callers pass a fresh controller and often drop the result, so it is the target that keeps
    // the controller alive. The returned pointer is good only as long as the controller stays on a
    // living target.
    pkController->SetTarget(pkTarget);
    pkController->ResetKeyTimeRange();
    // An end time of 0 is taken to mean that the interpolator has no keys. Without a wider range,
    // each update time would be clamped to the same value. Keys that end at 0 would get the range
    // up to 2 as well.
    if (pkController->GetHiKeyTime() == 0.0f) {
        pkController->SetHiKeyTime(2.0f);
    }
    return pkController;
}

void ExpectNear(const NiColor& kActual, const NiColor& kExpected) {
    EXPECT_NEAR(kActual.r, kExpected.r, 1e-5f);
    EXPECT_NEAR(kActual.g, kExpected.g, 1e-5f);
    EXPECT_NEAR(kActual.b, kExpected.b, 1e-5f);
}

// LastLine
//   The last debug string of pkObject.
std::string LastLine(NiObject* pkObject) {
    // An object without strings gives an empty result, since there is no last index to read. The
    // text is copied into a string because the array ends with this function.
    NiDebugStringArray kStrings;
    pkObject->GetDebugStrings(kStrings);
    return kStrings.GetSize() ? std::string(kStrings.GetAt(kStrings.GetSize() - 1)) : "";
}

// ---- visibility ----

TEST_F(LightControllerTest, VisibilityHidesAndShowsItsObjectAtScriptedTimes) {
    LightScene kScene;
    // The lamp starts hidden, so the first case, which expects it shown at time 0, passes only if
    // the controller really writes the flag.
    kScene.spLamp->SetAppCulled(true);
    NiVisController* pkController = Drive(new NiVisController(new NiBoolInterpolator(
                                              MakeStepBoolData({0, 1, 2}, {true, false, true}))),
                                          kScene.spLamp);
    EXPECT_EQ(pkController->GetHiKeyTime(), 2.0f);

    // Step keys hold their value until the next key: 0.5 still has the true of key 0, and 1.5 the
    // false of key 1. Time 3 lies past the range and keeps the value of the key at 2. A true value
    // means shown, which is culled false.
    const struct {
        float fTime;
        bool bCulled;
    } akCases[] = {{0.0f, false}, {0.5f, false}, {1.0f, true},
                   {1.5f, true},  {2.0f, false}, {3.0f, false}};
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.fTime);
        kScene.spRoot->Update(kCase.fTime);
        EXPECT_EQ(kScene.spLamp->GetAppCulled(), kCase.bCulled);
        // The variable starts with the wrong answer, so a call that leaves it untouched fails the
        // check.
        bool bShown = kCase.bCulled;
        pkController->GetTargetBoolValue(bShown);
        EXPECT_EQ(bShown, !kCase.bCulled);
        // Only the controller's own target is hidden, not the node above it.
        EXPECT_FALSE(kScene.spRoot->GetAppCulled());
    }
}

// ---- light colour ----

struct ColorCase {
    // The label also names the test instance, so it has to be unique in its suite and made of
    // characters that a test name allows.
    const char* pcLabel;
    std::uint16_t usFlags;
    const char* pcID;
    // These are the colours expected after one update. The one that is not flagged is black, and
    // the specular colour is compared with the diffuse one.
    NiColor kAmbient;
    NiColor kDiffuse;
};

// GoogleTest finds this overload by the argument's type and prints the label for a failing case
// instead of the bytes of the struct.
void PrintTo(const ColorCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class LightColorFlagsTest : public LightControllerTest,
                            public ::testing::WithParamInterface<ColorCase> {};

// The value (0.5, 2.0, -1.0) is clamped to (0.5, 1.0, 0.0); the specular colour follows the
// diffuse one. Bit 0 alone picks the colour.
TEST_P(LightColorFlagsTest, WritesTheClampedValueIntoTheFlaggedColours) {
    const ColorCase& kCase = GetParam();
    LightScene kScene;
    NiRefPtr<ConstantTestInterpolator> spInterp =
        ConstantTestInterpolator::Point(NiPoint3(0.5f, 2.0f, -1.0f));
    NiLightColorController* pkController =
        Drive(new NiLightColorController(spInterp), kScene.spFill);
    pkController->SetLightColorFlags(kCase.usFlags);
    EXPECT_STREQ(pkController->GetControllerID(), kCase.pcID);

    // Read after the setup and right before the update, so that only the update's own changes are
    // counted.
    const std::uint32_t uiRevision = kScene.spFill->GetRevision();
    kScene.spRoot->Update(1.0f);
    ExpectNear(kScene.spFill->GetAmbientColor(), kCase.kAmbient);
    ExpectNear(kScene.spFill->GetDiffuseColor(), kCase.kDiffuse);
    ExpectNear(kScene.spFill->GetSpecularColor(), kCase.kDiffuse);
    // The count of three matches one write each to the ambient, diffuse and specular colours. The
    // colour that is not flagged is written too: it goes from white to black.
    EXPECT_EQ(kScene.spFill->GetRevision(), uiRevision + 3);
    EXPECT_EQ(pkController->GetLightColorFlags(), kCase.usFlags) << "the other bits pass through";

    NiPoint3 kRead;
    pkController->GetTargetPoint3Value(kRead);
    // The value is read back from the light, not from the interpolator, so it is the clamped (0.5,
    // 1, 0). The three numbers are exact in a float, which allows the comparison without a
    // tolerance.
    const NiColor& kAnimated = (kCase.usFlags & 1) ? kCase.kAmbient : kCase.kDiffuse;
    EXPECT_EQ(kRead, NiPoint3(kAnimated.r, kAnimated.g, kAnimated.b));
}

// Words 2 and 3 differ from 0 and 1 only in bit 1 and give the same colours. 0xFFFE sets every bit
// but bit 0 and still means diffuse, so a test for a nonzero word would fail here.
INSTANTIATE_TEST_SUITE_P(
    Flags, LightColorFlagsTest,
    ::testing::Values(ColorCase{"Diffuse0", 0, "Diffuse", BLACK, NiColor(0.5f, 1.0f, 0.0f)},
                      ColorCase{"Ambient1", 1, "Ambient", NiColor(0.5f, 1.0f, 0.0f), BLACK},
                      ColorCase{"Diffuse2", 2, "Diffuse", BLACK, NiColor(0.5f, 1.0f, 0.0f)},
                      ColorCase{"Ambient3", 3, "Ambient", NiColor(0.5f, 1.0f, 0.0f), BLACK},
                      ColorCase{"DiffuseHighBits", 0xFFFE, "Diffuse", BLACK,
                                NiColor(0.5f, 1.0f, 0.0f)}),
    [](const ::testing::TestParamInfo<ColorCase>& kInfo) { return kInfo.param.pcLabel; });

TEST_F(LightControllerTest, LightColourAndDimmerFollowTheirKeysAtScriptedTimes) {
    LightScene kScene;
    // Diffuse keys from (0.5, 2, -1) to (0, 0, 1) over 0 to 2; dimmer keys 1 to 4.
    Drive(new NiLightColorController(new NiPoint3Interpolator(MakeLinearPosData(
              {0, 2}, {NiPoint3(0.5f, 2.0f, -1.0f), NiPoint3(0.0f, 0.0f, 1.0f)}))),
          kScene.spBulb);
    Drive(new NiLightDimmerController(new NiFloatInterpolator(MakeLinearFloatData({0, 2}, {1, 4}))),
          kScene.spFill);

    // At 0.5 a quarter of the way is done: red is 0.5 - 0.125 = 0.375, green 2 - 0.5 = 1.5 clamped
    // to 1, blue -1 + 0.5 = -0.5 clamped to 0, and the dimmer 1 + 0.75 = 1.75. The clamp comes
    // after the interpolation: clamping the keys first would give green 0.75 here.
    const struct {
        float fTime;
        NiColor kDiffuse;
        float fDimmer;
        std::uint32_t uiChanges;
    } akCases[] = {{0.0f, NiColor(0.5f, 1.0f, 0.0f), 1.0f, 1},
                   {0.5f, NiColor(0.375f, 1.0f, 0.0f), 1.75f, 1},
                   {1.0f, NiColor(0.25f, 1.0f, 0.0f), 2.5f, 1},
                   {1.5f, NiColor(0.125f, 0.5f, 0.5f), 3.25f, 1},
                   {2.0f, NiColor(0.0f, 0.0f, 1.0f), 4.0f, 1},
                   // Past the range the clamped time repeats: the update is skipped.
                   {3.0f, NiColor(0.0f, 0.0f, 1.0f), 4.0f, 0}};
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.fTime);
        // The counter is read anew for each case. The dimmer is the only controller on this light
        // and makes one change per applied update, so a difference of 0 at time 3 proves the skip.
        const std::uint32_t uiFill = kScene.spFill->GetRevision();
        kScene.spRoot->Update(kCase.fTime);
        ExpectNear(kScene.spBulb->GetDiffuseColor(), kCase.kDiffuse);
        ExpectNear(kScene.spBulb->GetSpecularColor(), kCase.kDiffuse);
        ExpectNear(kScene.spBulb->GetAmbientColor(), BLACK);
        // The dimmer is not clamped: 2.5 and 4 apply as they are.
        EXPECT_NEAR(kScene.spFill->GetDimmer(), kCase.fDimmer, 1e-5f);
        EXPECT_EQ(kScene.spFill->GetRevision(), uiFill + kCase.uiChanges);
        // Each light carries one controller, and neither touches what the other animates: the bulb
        // keeps its dimmer and the fill light its white diffuse colour.
        EXPECT_EQ(kScene.spBulb->GetDimmer(), 1.0f);
        ExpectNear(kScene.spFill->GetDiffuseColor(), WHITE);
    }
}

// ---- what the three controllers share ----

// One of the three controllers over an interpolator on its natural target in a LightScene,
// with what it applies read back.
struct KindCase {
    const char* pcLabel;
    // The cases hold functions, not objects, because GoogleTest builds the parameters before a
    // fixture has started the library. Each test then makes its own controller and interpolator,
    // and can aim one case at two different scenes.
    std::function<NiSingleInterpController*(NiInterpolator*)> m_fnMake;
    std::function<NiObjectNET*(LightScene&)> m_fnTarget;
    std::function<ConstantTestInterpolator*()> m_fnInterpolator;
    // Whether the target carries the value the interpolator gives.
    std::function<bool(LightScene&)> m_fnApplied;
    // The class name expected between the dashes of the controller's last debug string. The two
    // type records below are compared for identity, so a derived interpolator class would not
    // pass.
    const char* pcHeader;
    const NiTypeRecord* pkPose;
    const NiTypeRecord* pkBlend;
};

void PrintTo(const KindCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class LightKindTest : public LightControllerTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(LightKindTest, AManagerControlledControllerPassesMinusFltMaxEvenWhenInactive) {
    const KindCase& kCase = GetParam();
    LightScene kScene;
    NiRefPtr<ConstantTestInterpolator> spInterp = kCase.m_fnInterpolator();
    NiSingleInterpController* pkController =
        Drive(kCase.m_fnMake(spInterp), kCase.m_fnTarget(kScene));
    pkController->SetManagerControlled(true);
    pkController->SetActive(false);
    // The scene is updated twice at the same time on purpose. A controller that runs on its own
    // skips a repeated time, but under a manager both calls must reach the interpolator, each with
    // -FLT_MAX in place of the scene time.
    kScene.spRoot->Update(1.0f);
    kScene.spRoot->Update(1.0f);
    EXPECT_TRUE(kCase.m_fnApplied(kScene));
    EXPECT_EQ(spInterp->m_kTimes, (std::vector<float>{-FLT_MAX, -FLT_MAX}));

    // Free again and inactive: skipped, unless the interpolator forces its update.
    pkController->SetManagerControlled(false);
    // The count stays at the 2 entries from above, so the interpolator was not even asked.
    pkController->Update(1.5f);
    EXPECT_EQ(spInterp->m_kTimes.size(), 2u);
    // With the flag set the interpolator is asked although the controller is still inactive, and
    // the count rises to 3.
    spInterp->m_bForces = true;
    pkController->Update(1.5f);
    EXPECT_EQ(spInterp->m_kTimes.size(), 3u);
}

TEST_P(LightKindTest, AFailedUpdateOrAnUnsuitedTargetChangesNothing) {
    const KindCase& kCase = GetParam();
    LightScene kScene;
    NiRefPtr<ConstantTestInterpolator> spInterp = kCase.m_fnInterpolator();
    spInterp->m_bFails = true;
    // Held here: the controller moves off the scene and finally to no target at all.
    NiRefPtr<NiSingleInterpController> spController =
        Drive(kCase.m_fnMake(spInterp), kCase.m_fnTarget(kScene));
    NiSingleInterpController* pkController = spController;
    // The failing interpolator is asked once, as the count of 1 shows, and the target keeps its
    // old value. Without the count, a controller that never asked would pass as well.
    kScene.spRoot->Update(1.0f);
    EXPECT_FALSE(kCase.m_fnApplied(kScene));
    EXPECT_EQ(spInterp->m_kTimes.size(), 1u);

    // On a property none of them suits its target.
    NiRefPtr<NiAlphaProperty> spProperty = new NiAlphaProperty;
    // The interpolator works again from here on, so only the unsuited target can keep the value
    // from being applied.
    spInterp->m_bFails = false;
    pkController->SetTarget(spProperty);
    EXPECT_FALSE(pkController->TargetSuitsInterpolation(spProperty));
    EXPECT_FALSE(pkController->TargetSuitsInterpolation(nullptr));
    // The answer depends on the argument and not on the current target, which is the property at
    // this point.
    EXPECT_TRUE(pkController->TargetSuitsInterpolation(kCase.m_fnTarget(kScene)));
    // The controller is updated directly, since an update of the scene no longer reaches it. The
    // interpolator is still asked, giving the second entry, but its value goes nowhere.
    pkController->Update(1.5f);
    EXPECT_EQ(spInterp->m_kTimes.size(), 2u);
    EXPECT_FALSE(kCase.m_fnApplied(kScene));
    // Without a target the pose is the kind's default.
    pkController->SetTarget(nullptr);
    // With no target there is no value to read, yet a pose interpolator of the right kind must
    // come back and not null.
    NiInterpolatorPtr spPose = pkController->MakePoseInterpolator();
    ASSERT_NE(spPose, nullptr);
    EXPECT_EQ(spPose->GetTypeRecord(), kCase.pkPose);
}

TEST_P(LightKindTest, PosesBlendsAndDebugStringsAreOfItsKind) {
    const KindCase& kCase = GetParam();
    LightScene kScene;
    NiSingleInterpController* pkController =
        Drive(kCase.m_fnMake(kCase.m_fnInterpolator()), kCase.m_fnTarget(kScene));
    kScene.spRoot->Update(1.0f);
    ASSERT_TRUE(kCase.m_fnApplied(kScene));

    // The pose holds the applied value: a second controller over it applies the same.
    NiInterpolatorPtr spPose = pkController->MakePoseInterpolator(7);
    ASSERT_NE(spPose, nullptr);
    EXPECT_EQ(spPose->GetTypeRecord(), kCase.pkPose);
    EXPECT_TRUE(pkController->AcceptsInterpolator(spPose));
    // A fresh scene still has its start values, so the check below passes only if the pose itself
    // carries the value over. The pose has no keys and gets the range 0 to 2 from Drive, which
    // contains the update time.
    LightScene kOther;
    Drive(kCase.m_fnMake(spPose), kCase.m_fnTarget(kOther));
    kOther.spRoot->Update(1.0f);
    EXPECT_TRUE(kCase.m_fnApplied(kOther));

    NiRefPtr<NiBlendInterpolator> spBlend =
        pkController->MakeBlendInterpolator(3, true, true, 0.25f, 4);
    ASSERT_NE(spBlend, nullptr);
    EXPECT_EQ(spBlend->GetTypeRecord(), kCase.pkBlend);
    EXPECT_TRUE(spBlend->GetManagerControlled());
    EXPECT_EQ(spBlend->GetWeightThreshold(), 0.25f);
    EXPECT_EQ(spBlend->GetArraySize(), 4);
    // A transform interpolator fits none of the three kinds, so this one object serves as the
    // wrong type for every case. Null is refused too.
    NiRefPtr<NiInterpolator> spOther = new NiTransformInterpolator;
    EXPECT_FALSE(pkController->AcceptsInterpolator(spOther));
    EXPECT_FALSE(pkController->AcceptsInterpolator(nullptr));

    // The controller's own header closes the list. The header of the shared base class comes at no
    // fixed place, so the loop below searches all strings for it.
    EXPECT_EQ(LastLine(pkController), std::string("--- ") + kCase.pcHeader + " ---");
    NiDebugStringArray kStrings;
    pkController->GetDebugStrings(kStrings);
    bool bInterpolator = false;
    for (std::uint32_t ui = 0; ui < kStrings.GetSize(); ui++) {
        bInterpolator |= std::string(kStrings.GetAt(ui)) == "--- NiSingleInterpController ---";
    }
    EXPECT_TRUE(bInterpolator);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LightKindTest,
    ::testing::Values(
        KindCase{"Visibility",
                 [](NiInterpolator* pkI) -> NiSingleInterpController* {
                     // The interpolator gives false, which hides the lamp. A new lamp is shown, so
                     // the check cannot pass by the start state.
                     return new NiVisController(pkI);
                 },
                 [](LightScene& kS) -> NiObjectNET* { return kS.spLamp; },
                 [] { return ConstantTestInterpolator::Bool(false); },
                 [](LightScene& kS) { return kS.spLamp->GetAppCulled(); }, "NiVisController",
                 NiBoolInterpolator::GetStaticTypeRecord(),
                 NiBlendBoolInterpolator::GetStaticTypeRecord()},
        KindCase{"Dimmer",
                 [](NiInterpolator* pkI) -> NiSingleInterpController* {
                     // The value -2.5 differs from the bulb's starting dimmer of 1 and shows that
                     // negative values pass unclamped. It is exact in a float, so the check can
                     // use plain equality.
                     return new NiLightDimmerController(pkI);
                 },
                 [](LightScene& kS) -> NiObjectNET* { return kS.spBulb; },
                 [] { return ConstantTestInterpolator::Float(-2.5f); },
                 [](LightScene& kS) { return kS.spBulb->GetDimmer() == -2.5f; },
                 "NiLightDimmerController", NiFloatInterpolator::GetStaticTypeRecord(),
                 NiBlendFloatInterpolator::GetStaticTypeRecord()},
        KindCase{"Color",
                 [](NiInterpolator* pkI) -> NiSingleInterpController* {
                     // No flags are set, so a new controller has to animate the diffuse colour.
                     // The value lies between 0 and 1 and passes the clamp unchanged, and the
                     // black ambient colour shows the second write.
                     return new NiLightColorController(pkI);
                 },
                 [](LightScene& kS) -> NiObjectNET* { return kS.spBulb; },
                 [] { return ConstantTestInterpolator::Point(NiPoint3(0.25f, 0.5f, 0.75f)); },
                 [](LightScene& kS) {
                     return kS.spBulb->GetDiffuseColor() == NiColor(0.25f, 0.5f, 0.75f) &&
                            kS.spBulb->GetAmbientColor() == BLACK;
                 },
                 "NiLightColorController", NiPoint3Interpolator::GetStaticTypeRecord(),
                 NiBlendPoint3Interpolator::GetStaticTypeRecord()}),
    [](const ::testing::TestParamInfo<KindCase>& kInfo) { return kInfo.param.pcLabel; });

TEST_F(LightControllerTest, ColourPosesReadTheFlaggedColour) {
    NiRefPtr<NiPointLight> spLight = new NiPointLight;
    // All six numbers differ, so a pose read from the wrong colour or with swapped channels is
    // noticed.
    spLight->SetAmbientColor(NiColor(0.1f, 0.2f, 0.3f));
    spLight->SetDiffuseColor(NiColor(0.4f, 0.5f, 0.6f));
    NiRefPtr<NiLightColorController> spController = new NiLightColorController;
    spController->SetTarget(spLight);
    for (bool bAmbient : {true, false}) {
        spController->SetAmbient(bAmbient);
        // The pose starts with a value that neither colour has, so a PoseFromTarget that did
        // nothing would fail.
        NiRefPtr<NiPoint3Interpolator> spPose = new NiPoint3Interpolator(NiPoint3(9, 9, 9));
        spController->PoseFromTarget(spPose);
        NiPoint3 kValue;
        ASSERT_TRUE(spPose->UpdatePoint3(0.0f, nullptr, kValue));
        EXPECT_EQ(kValue, bAmbient ? NiPoint3(0.1f, 0.2f, 0.3f) : NiPoint3(0.4f, 0.5f, 0.6f));
    }
    // SetAmbient keeps the other bits.
    spController->SetLightColorFlags(0x0006);
    // Word 6 has bits 1 and 2 set. Setting ambient adds bit 0 and gives 7, and clearing it gives 6
    // again.
    spController->SetAmbient(true);
    EXPECT_EQ(spController->GetLightColorFlags(), 0x0007);
    spController->SetAmbient(false);
    EXPECT_EQ(spController->GetLightColorFlags(), 0x0006);
}

TEST_F(LightControllerTest, ColourEqualityComparesBitZeroOnly) {
    const struct {
        std::uint16_t usFirst;
        std::uint16_t usSecond;
        bool bEqual;
    } akCases[] = {{0, 0, true}, {0, 2, true}, {1, 3, true}, {0, 1, false}, {2, 3, false}};
    for (const auto& kCase : akCases) {
        // The trace number joins both words: 103 stands for the pair 1 and 3, and 203 for 2 and 3.
        SCOPED_TRACE(kCase.usFirst * 100 + kCase.usSecond);
        // Both controllers get interpolators of the same value, so the flags are the only thing
        // that can make them unequal.
        NiRefPtr<NiLightColorController> spFirst =
            new NiLightColorController(new NiPoint3Interpolator(NiPoint3(1, 0, 0)));
        NiRefPtr<NiLightColorController> spSecond =
            new NiLightColorController(new NiPoint3Interpolator(NiPoint3(1, 0, 0)));
        spFirst->SetLightColorFlags(kCase.usFirst);
        spSecond->SetLightColorFlags(kCase.usSecond);
        EXPECT_EQ(spFirst->IsEqual(spSecond), kCase.bEqual);
        EXPECT_EQ(spSecond->IsEqual(spFirst), kCase.bEqual);
    }
    NiRefPtr<NiLightColorController> spColor = new NiLightColorController;
    NiRefPtr<NiLightDimmerController> spDimmer = new NiLightDimmerController;
    EXPECT_FALSE(spColor->IsEqual(spDimmer));
    EXPECT_FALSE(spDimmer->IsEqual(spColor) && spColor->IsEqual(spDimmer));
}

TEST_F(LightControllerTest, AClonedSceneAnimatesItsOwnLightsAndKeepsTheFlagsWord) {
    LightScene kScene;
    NiLightColorController* pkColor =
        Drive(new NiLightColorController(ConstantTestInterpolator::Point(NiPoint3(0.5f, 0, 0))),
              kScene.spFill);
    // Bit 1 has no effect on the colour, so its presence in the clone shows that the whole word is
    // copied and not just the ambient choice.
    pkColor->SetLightColorFlags(0x0003);
    Drive(new NiLightDimmerController(ConstantTestInterpolator::Float(0.25f)), kScene.spBulb);
    Drive(new NiVisController(ConstantTestInterpolator::Bool(false)), kScene.spLamp);

    NiRefPtr<NiNode> spClone = NiDynamicCast<NiNode>(kScene.spRoot->Clone());
    ASSERT_NE(spClone, nullptr);
    NiAVObject* pkLamp = spClone->GetAt(0);
    NiLight* pkFill = NiDynamicCast<NiLight>(spClone->GetAt(1));
    NiLight* pkBulb = NiDynamicCast<NiLight>(spClone->GetAt(2));
    ASSERT_TRUE(pkLamp && pkFill && pkBulb);
    NiLightColorController* pkCloneColor =
        NiDynamicCast<NiLightColorController>(pkFill->GetControllers());
    ASSERT_NE(pkCloneColor, nullptr);
    EXPECT_EQ(pkCloneColor->GetTarget(), pkFill);
    EXPECT_EQ(pkCloneColor->GetLightColorFlags(), 0x0003);
    // The clone needs an interpolator of its own, equal in content but a different object. Sharing
    // one would tie the two scenes together.
    EXPECT_NE(pkCloneColor->GetInterpolator(), pkColor->GetInterpolator());
    EXPECT_TRUE(pkCloneColor->IsEqual(pkColor));
    ASSERT_NE(NiDynamicCast<NiVisController>(pkLamp->GetControllers()), nullptr);
    ASSERT_NE(NiDynamicCast<NiLightDimmerController>(pkBulb->GetControllers()), nullptr);

    // Only the clone is updated. The original must keep its start values, so a cloned controller
    // that still pointed at an original light would be caught by the last three checks.
    spClone->Update(1.0f);
    EXPECT_EQ(pkFill->GetAmbientColor(), NiColor(0.5f, 0, 0));
    EXPECT_EQ(pkBulb->GetDimmer(), 0.25f);
    EXPECT_TRUE(pkLamp->GetAppCulled());
    EXPECT_EQ(kScene.spFill->GetAmbientColor(), WHITE);
    EXPECT_EQ(kScene.spBulb->GetDimmer(), 1.0f);
    EXPECT_FALSE(kScene.spLamp->GetAppCulled());
}

// ---- files ----

TEST_F(LightControllerTest, ASceneRoundTripsAtTheWriteVersion) {
    LightScene kScene;
    NiLightColorController* pkColor =
        Drive(new NiLightColorController(new NiPoint3Interpolator(MakeLinearPosData(
                  {0, 2}, {NiPoint3(0.5f, 2.0f, -1.0f), NiPoint3(0.0f, 0.0f, 1.0f)}))),
              kScene.spFill);
    // Word 0x0103 picks ambient through bit 0, and the extra bits 1 and 8 show that the file keeps
    // the full word.
    pkColor->SetLightColorFlags(0x0103);
    NiLightDimmerController* pkDimmer = Drive(
        new NiLightDimmerController(new NiBlendFloatInterpolator(true, 0.0f, 2)), kScene.spBulb);
    pkDimmer->SetManagerControlled(true);
    Drive(new NiVisController(new NiBoolInterpolator(MakeStepBoolData({0, 1}, {false, true}))),
          kScene.spLamp);

    const std::vector<std::uint8_t> kBytes = SaveToBytes(kScene.spRoot);
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
    NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    ASSERT_NE(pkRoot, nullptr);
    // The comparison and the second save come before any update, because an update writes colours
    // and visibility into the loaded scene. Equal bytes also catch a field that IsEqual does not
    // look at.
    EXPECT_TRUE(pkRoot->IsEqual(kScene.spRoot));
    EXPECT_EQ(SaveToBytes(pkRoot), kBytes);

    NiLight* pkFill = NiDynamicCast<NiLight>(pkRoot->FindObjectByName("Fill"));
    NiLight* pkBulb = NiDynamicCast<NiLight>(pkRoot->FindObjectByName("Bulb"));
    NiAVObject* pkLamp = pkRoot->FindObjectByName("Lamp");
    ASSERT_TRUE(pkFill && pkBulb && pkLamp);
    NiLightColorController* pkLoaded =
        NiDynamicCast<NiLightColorController>(pkFill->GetControllers());
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_EQ(pkLoaded->GetLightColorFlags(), 0x0103);
    EXPECT_EQ(pkLoaded->GetTarget(), pkFill);
    NiLightDimmerController* pkLoadedDimmer =
        NiDynamicCast<NiLightDimmerController>(pkBulb->GetControllers());
    ASSERT_NE(pkLoadedDimmer, nullptr);
    EXPECT_TRUE(pkLoadedDimmer->GetManagerControlled());

    pkRoot->Update(1.0f);
    // Time 1 is halfway between the keys: red 0.25, green 1, blue 0. The visibility key at 1 is
    // true, so the lamp is shown.
    ExpectNear(pkFill->GetAmbientColor(), NiColor(0.25f, 1.0f, 0.0f));
    EXPECT_FALSE(pkLamp->GetAppCulled());
    // Time may run backwards: 0.5 falls under the key at 0, whose value is false, and the lamp is
    // hidden.
    pkRoot->Update(0.5f);
    EXPECT_TRUE(pkLamp->GetAppCulled());
    ExpectEveryCutFails(kBytes);
}

// An older file: the room node (object 0) holding the lamp node (1) and the ambient light
// Fill (2), one controller (3) on the object the case names, and its key data (4) where the
// case writes some.
struct OldFileCase {
    const char* pcLabel;
    std::uint32_t uiVersion;
    const char* pcController;
    // The target is an object number, 1 for the lamp or 2 for the light. The test handles just
    // these two.
    std::uint32_t uiTarget;
    std::uint16_t usWord;
    // The controller's fields after the time controller's, and the key data when the file has
    // an object 4 (null: none).
    std::function<void(ByteBuilder&)> m_fnOwnFields;
    // When this is null, the file has no object 4 and the function below is not called, so it may
    // be null too.
    const char* pcData;
    std::function<void(ByteBuilder&)> m_fnData;
    // Checks the loaded controller and its scene, updated at time 1.
    std::function<void(NiSingleInterpController*, NiNode*, NiLight*)> m_fnCheck;
};

void PrintTo(const OldFileCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class LightOldFileTest : public LightControllerTest,
                         public ::testing::WithParamInterface<OldFileCase> {};

TEST_P(LightOldFileTest, LoadsItsFlagsAndKeyDataAsTheVersionLaysThemOut) {
    const OldFileCase& kCase = GetParam();
    // The position in this list is the object's number, which the links below rely on. Key data is
    // appended last and so becomes object 4.
    std::vector<std::string> kClasses = {"NiNode", "NiNode", "NiAmbientLight", kCase.pcController};
    if (kCase.pcData) {
        kClasses.emplace_back(kCase.pcData);
    }
    SceneFile kFile(kCase.uiVersion, kClasses);
    kFile.BeginObjectNET(0, "Room").AVObject({}).Node({1, 2});
    // The connection is written in both directions: the target links to controller 3 here, and the
    // controller's fields name the target. The other object gets a null link.
    kFile.BeginObjectNET(1, "Lamp", kCase.uiTarget == 1 ? 3 : NULL_LINK).AVObject({}).Node({});
    kFile.BeginObjectNET(2, "Fill", kCase.uiTarget == 2 ? 3 : NULL_LINK).AVObject({});
    // The light is stored white, so a black colour after the update can only come from the
    // controller.
    kFile.DynamicEffect().Bytes().Float(1.0f);
    kFile.Point(NiPoint3(1, 1, 1)).Point(NiPoint3(1, 1, 1)).Point(NiPoint3(1, 1, 1));
    kFile.BeginObject(3);
    // The key range 0 to 2 is stored in the file, so the update at time 1 falls in its middle. The
    // case's own fields must come directly after these, as the bytes are written in the order of
    // the calls.
    WriteTimeControllerFields(kFile, NULL_LINK, kCase.usWord, 0.0f, 2.0f, kCase.uiTarget);
    kCase.m_fnOwnFields(kFile.Bytes());
    if (kCase.pcData) {
        kCase.m_fnData(kFile.BeginObject(4).Bytes());
    }
    const ByteBuilder& kBuilt = kFile.Finish();
    const std::vector<std::uint8_t> kBytes(kBuilt.Data(), kBuilt.Data() + kBuilt.Size());

    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
    NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    ASSERT_NE(pkRoot, nullptr);
    // The light is looked up even when the lamp is the target, because the check function receives
    // it in every case.
    NiLight* pkFill = NiDynamicCast<NiLight>(pkRoot->FindObjectByName("Fill"));
    NiAVObject* pkTarget = kCase.uiTarget == 1 ? pkRoot->FindObjectByName("Lamp") : pkFill;
    ASSERT_TRUE(pkFill && pkTarget);
    NiSingleInterpController* pkController =
        NiDynamicCast<NiSingleInterpController>(pkTarget->GetControllers());
    ASSERT_NE(pkController, nullptr);
    EXPECT_EQ(pkController->GetTarget(), pkTarget);
    // This has to hold for each flags word of the cases, including 0x0FC8 with its many high bits.
    EXPECT_FALSE(pkController->GetManagerControlled());
    pkRoot->Update(1.0f);
    kCase.m_fnCheck(pkController, pkRoot, pkFill);
    ExpectEveryCutFails(kBytes);
}

// WritePosKeys
//   Old position data: linear keys from (0.5, 2, -1) at 0 to (0, 0, 1) at 2.
void WritePosKeys(ByteBuilder& kB) {
    // The data is the key count and the key type, then for each key its time followed by three
    // floats.
    kB.U32(2).U32(K::LINKEY);
    kB.Float(0).Float(0.5f).Float(2.0f).Float(-1.0f).Float(2).Float(0).Float(0).Float(1);
}

// ExpectColors
//   The light's ambient and diffuse (and specular) colours after the update at time 1.
std::function<void(NiSingleInterpController*, NiNode*, NiLight*)>
ExpectColors(std::uint16_t usFlags, const NiColor& kAmbient, const NiColor& kDiffuse) {
    // The captures are copies, including the two colours passed by reference, because the returned
    // function runs long after this call has ended.
    return [=](NiSingleInterpController* pkController, NiNode*, NiLight* pkLight) {
        NiLightColorController* pkColor = NiDynamicCast<NiLightColorController>(pkController);
        ASSERT_NE(pkColor, nullptr);
        EXPECT_EQ(pkColor->GetLightColorFlags(), usFlags);
        EXPECT_NE(NiDynamicCast<NiPoint3Interpolator>(pkColor->GetInterpolator()), nullptr);
        ExpectNear(pkLight->GetAmbientColor(), kAmbient);
        ExpectNear(pkLight->GetDiffuseColor(), kDiffuse);
        ExpectNear(pkLight->GetSpecularColor(), kDiffuse);
    };
}

// The middle of the WritePosKeys keys at time 1: red 0.25, green 1 and blue 0, which the clamp
// leaves as they are.
const NiColor HALFWAY(0.25f, 1.0f, 0.0f);

INSTANTIATE_TEST_SUITE_P(
    Forms, LightOldFileTest,
    ::testing::Values(
        // Flags word 40: bits 3 (active) and 5; bits 5 to 10 give 1, the ambient colour. Before
        // 10.0.1.1 the time controller moves the bits above 3 and the stored word is restored.
        OldFileCase{"Color10010Word40IsAmbient", NiStreamVersion(10, 0, 1, 0),
                    "NiLightColorController", 2, 40, [](ByteBuilder& kB) { kB.U32(4); },
                    "NiPosData", WritePosKeys, ExpectColors(1, HALFWAY, BLACK)},
        OldFileCase{"Color10011Word40IsAmbient", NiStreamVersion(10, 0, 1, 1),
                    "NiLightColorController", 2, 40, [](ByteBuilder& kB) { kB.U32(4); },
                    "NiPosData", WritePosKeys, ExpectColors(1, HALFWAY, BLACK)},
        OldFileCase{"Color10011WordHighBits", NiStreamVersion(10, 0, 1, 1),
                    "NiLightColorController", 2, 0x0FC8, [](ByteBuilder& kB) { kB.U32(4); },
                    "NiPosData", WritePosKeys, ExpectColors(0x003E, BLACK, HALFWAY)},
        OldFileCase{"Color10011Word8IsDiffuse", NiStreamVersion(10, 0, 1, 1),
                    "NiLightColorController", 2, 0x0008, [](ByteBuilder& kB) { kB.U32(4); },
                    "NiPosData", WritePosKeys, ExpectColors(0, BLACK, HALFWAY)},
        // From 10.0.1.2 the flags have their own field and the word's bits do not count.
        OldFileCase{"Color10012OwnField", NiStreamVersion(10, 0, 1, 2), "NiLightColorController", 2,
                    40, [](ByteBuilder& kB) { kB.U16(0).U32(4); }, "NiPosData", WritePosKeys,
                    ExpectColors(0, BLACK, HALFWAY)},
        OldFileCase{"Color101103KeyData", NiStreamVersion(10, 1, 0, 103), "NiLightColorController",
                    2, 0x0008, [](ByteBuilder& kB) { kB.U16(5).U32(4); }, "NiPosData", WritePosKeys,
                    ExpectColors(5, HALFWAY, BLACK)},
        OldFileCase{"Color101106Interpolator", NiStreamVersion(10, 1, 0, 106),
                    "NiLightColorController", 2, 0x0008,
                    [](ByteBuilder& kB) { kB.U8(0).U32(4).U16(1); }, "NiPoint3Interpolator",
                    [](ByteBuilder& kB) { kB.Float(0.5f).Float(0.5f).Float(0.5f).U32(NULL_LINK); },
                    ExpectColors(1, NiColor(0.5f, 0.5f, 0.5f), BLACK)},
        // Changing visibility keys stay keys; constant ones collapse to a pose.
        OldFileCase{"Vis101103Keys", NiStreamVersion(10, 1, 0, 103), "NiVisController", 1, 0x0008,
                    [](ByteBuilder& kB) { kB.U32(4); }, "NiVisData",
                    [](ByteBuilder& kB) { kB.U32(2).Float(0).U8(1).Float(1).U8(0); },
                    [](NiSingleInterpController* pkController, NiNode* pkRoot, NiLight*) {
                        // The keys are true at 0 and false at 1. The update at time 1 has
                        // therefore hidden the lamp, and going back to 0.5 shows it again, which a
                        // single posed value could not do.
                        NiBoolInterpolator* pkInterp =
                            NiDynamicCast<NiBoolInterpolator>(pkController->GetInterpolator());
                        ASSERT_NE(pkInterp, nullptr);
                        EXPECT_EQ(pkInterp->GetKeyCount(0), 2u);
                        EXPECT_TRUE(pkRoot->FindObjectByName("Lamp")->GetAppCulled());
                        pkRoot->Update(0.5f);
                        EXPECT_FALSE(pkRoot->FindObjectByName("Lamp")->GetAppCulled());
                    }},
        OldFileCase{"Vis101103ConstantKeys", NiStreamVersion(10, 1, 0, 103), "NiVisController", 1,
                    0x0008, [](ByteBuilder& kB) { kB.U32(4); }, "NiVisData",
                    [](ByteBuilder& kB) { kB.U32(2).Float(0).U8(0).Float(1).U8(0); },
                    [](NiSingleInterpController* pkController, NiNode* pkRoot, NiLight*) {
                        // Both keys are false, so no keys are left and the channel holds the value
                        // as a pose. The lamp is hidden all the same.
                        NiBoolInterpolator* pkInterp =
                            NiDynamicCast<NiBoolInterpolator>(pkController->GetInterpolator());
                        ASSERT_NE(pkInterp, nullptr);
                        EXPECT_EQ(pkInterp->GetKeyCount(0), 0u);
                        EXPECT_TRUE(pkInterp->GetChannelPosed(0));
                        EXPECT_TRUE(pkRoot->FindObjectByName("Lamp")->GetAppCulled());
                    }},
        // The dimmer controller of older files links no key data.
        OldFileCase{"Dimmer101103NoKeyData", NiStreamVersion(10, 1, 0, 103),
                    "NiLightDimmerController", 2, 0x0008, [](ByteBuilder&) {}, nullptr, nullptr,
                    [](NiSingleInterpController* pkController, NiNode*, NiLight* pkLight) {
                        // The controller loads without an interpolator, and the update at time 1
                        // must cope with that and leave the dimmer at the 1.0 written in the file.
                        EXPECT_NE(NiDynamicCast<NiLightDimmerController>(pkController), nullptr);
                        EXPECT_EQ(pkController->GetInterpolator(), nullptr);
                        EXPECT_EQ(pkLight->GetDimmer(), 1.0f);
                    }}),
    [](const ::testing::TestParamInfo<OldFileCase>& kInfo) { return kInfo.param.pcLabel; });

TEST_F(LightControllerTest, KeyDataOfAnotherKindFailsTheLoad) {
    SceneFile kFile(NiStreamVersion(10, 1, 0, 103), {"NiLightColorController", "NiFloatData"});
    kFile.BeginObject(0);
    WriteTimeControllerFields(kFile, NULL_LINK, 0x0008, 0.0f, 1.0f, NULL_LINK);
    // The flags field is followed by the link to object 1. The controller has no target, so two
    // objects are enough for the file.
    kFile.Bytes().U16(0).U32(1);
    // The float data is complete in itself, with one linear key of value 1 at time 0. What is
    // wrong is its kind: the colour controller needs position data, and the load has to fail
    // instead of dropping the link.
    kFile.BeginObject(1).Bytes().U32(1).U32(K::LINKEY).Float(0).Float(1);
    NiObjectStream kStream;
    EXPECT_FALSE(kFile.Load(kStream));
}

} // namespace
