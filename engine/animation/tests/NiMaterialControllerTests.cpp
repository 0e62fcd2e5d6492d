/*
 * Checks how the controllers for material colour, alpha, texture transform and texture flip turn
 * an interpolator's value into a change on a shape's property. A table of attach and read
 * functions puts the four kinds through the same cases, and later cases cover colour selection,
 * keyed values, poses, saving and loading, and files built byte by byte for older stream versions.
 * Control usually runs from a scene or controller update to a test interpolator that records the
 * times it is asked for, and from there to the property being read back. Each test builds its own
 * scene, so no state passes between tests, but the steps within one test depend on their order.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "engine/animation/NiAlphaController.h"
#include "engine/animation/NiBlendFloatInterpolator.h"
#include "engine/animation/NiBlendPoint3Interpolator.h"
#include "engine/animation/NiFlipController.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiMaterialColorController.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/animation/NiPosData.h"
#include "engine/animation/NiTextureTransformController.h"
#include "engine/animation/tests/LegacyControllerTestSupport.h"
#include "engine/animation/tests/PropertyControllerTestSupport.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiHeapText.h"

namespace {

using K = NiKeyLibrary;
using MC = NiMaterialColorController;

// ---- every controller of the four classes ----

// The animated quantity of a shape's properties as one float, so that one table covers the four
// classes: the material's ambient red, the material's alpha, the rotation of the dark map's
// transform (-1 without one), or the number in the base texture's name "flipN.dds" (-1 for any
// other texture).
float ReadAmbientRed(NiAVObject* pkShape) {
    // The shape must carry a material property, because the result of the cast is used directly.
    return NiDynamicCast<NiMaterialProperty>(pkShape->GetProperty(NiProperty::MATERIAL))
        ->GetAmbientColor()
        .r;
}
float ReadAlpha(NiAVObject* pkShape) {
    return NiDynamicCast<NiMaterialProperty>(pkShape->GetProperty(NiProperty::MATERIAL))
        ->GetAlpha();
}
float ReadDarkRotation(NiAVObject* pkShape) {
    const NiTextureTransform* pkTransform =
        NiDynamicCast<NiTexturingProperty>(pkShape->GetProperty(NiProperty::TEXTURING))
            ->GetDarkMap()
            ->GetTextureTransform();
    // The -1 keeps a missing transform apart from a real rotation; the table expects 0.3 before an
    // update, so the scene's dark map starts out with a transform.
    return pkTransform ? pkTransform->GetRotate() : -1.0f;
}
float ReadFlipTexture(NiAVObject* pkShape) {
    const NiSourceTexture* pkTexture = NiDynamicCast<NiSourceTexture>(
        NiDynamicCast<NiTexturingProperty>(pkShape->GetProperty(NiProperty::TEXTURING))
            ->GetBaseTexture());
    // The name stays null both for an empty base map and for a texture that has no file name, so
    // the two end at -1 together with foreign names.
    const char* pcName = pkTexture ? pkTexture->GetFileName() : nullptr;
    if (!pcName || std::strncmp(pcName, "flip", 4) != 0) {
        return -1.0f;
    }
    // Only the one character after "flip" is read: "flip2.dds" gives '2' - '0' = 2. A set of more
    // than ten flip textures would need real number parsing here.
    return static_cast<float>(pcName[4] - '0');
}

// WithRange
//   pkController with the key range 0 to 10 (without a range its time stays at -FLT_MAX).
NiSingleInterpController* WithRange(NiSingleInterpController* pkController) {
    pkController->SetLoKeyTime(0.0f);
    pkController->SetHiKeyTime(10.0f);
    return pkController;
}

// Attach*
//   A new controller of the kind over pkInterpolator on the scene's property it animates, with
//   the key range 0 to 10.
NiSingleInterpController* AttachMaterialColor(PropertyScene& kScene, NiInterpolator* pkInterp) {
    // The controller is returned as a raw pointer. What keeps it alive after this function is its
    // attachment to the property, so the scene has to outlive the use of the pointer.
    NiSingleInterpController* pkController = new NiMaterialColorController(pkInterp);
    pkController->SetTarget(kScene.spMaterial);
    return WithRange(pkController);
}
NiSingleInterpController* AttachAlpha(PropertyScene& kScene, NiInterpolator* pkInterp) {
    NiSingleInterpController* pkController = new NiAlphaController(pkInterp);
    pkController->SetTarget(kScene.spMaterial);
    return WithRange(pkController);
}
NiSingleInterpController* AttachTextureTransform(PropertyScene& kScene, NiInterpolator* pkInterp) {
    NiTextureTransformController* pkController = new NiTextureTransformController(pkInterp);
    pkController->SetMethod(NiTextureTransformController::TT_ROTATE);
    // This kind is attached through a map and the property that owns it, not through SetTarget,
    // since the controller must know which map of the property it drives. The dark map together
    // with TT_ROTATE is what yields the ID "0-1-TT_ROTATE" in the table.
    pkController->SetTargetMap(kScene.spTexturing->GetDarkMap(), kScene.spTexturing);
    return WithRange(pkController);
}
NiSingleInterpController* AttachFlip(PropertyScene& kScene, NiInterpolator* pkInterp) {
    NiFlipController* pkController = new NiFlipController(pkInterp);
    for (std::uint32_t ui = 0; ui < kScene.kFlips.size(); ui++) {
        // Each texture goes into the slot of its own index, so the interpolator's float 2 selects
        // slot 2 and ReadFlipTexture can answer 2.
        pkController->SetTexture(kScene.kFlips[ui], ui);
    }
    pkController->SetTarget(kScene.spTexturing);
    return WithRange(pkController);
}

// One row describes how to attach a kind, how to read what it animates and what its class must
// report. To cover a further controller class, add a row with its own attach and read functions;
// the tests themselves hold no code that names a kind.
struct ControllerKind {
    const char* pcLabel;
    NiSingleInterpController* (*pfnAttach)(PropertyScene&, NiInterpolator*);
    float (*pfnRead)(NiAVObject*);
    // What pfnRead gives before an update, and after the constant interpolator's value
    // (point (0.25, 0.5, 0.75), float 2) was applied.
    float fBefore;
    // It must differ from fBefore, or the tests could not tell an applied value from an untouched
    // property.
    float fApplied;
    const char* pcHeader;
    // Null where the class has no controller ID, as in the alpha row.
    const char* pcID;
    // True if the blend interpolator the class makes is the point one, false if it is the float
    // one.
    bool bPointBlend;
    // What the blend interpolator made by the class reports for using only the highest weight. It
    // is true for the flip row alone, where the value picks a texture.
    bool bHighestWeight;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label in failure
// messages, where it would otherwise dump the bytes of the struct.
void PrintTo(const ControllerKind& kKind, std::ostream* pkOut) {
    *pkOut << kKind.pcLabel;
}

// Material colour goes from 0.5 to 0.25, the x of the test point; the other three take the float
// 2. Alpha therefore ends at 2.0, which also shows that it is not clamped to 1. Flip starts at -1
// because the scene's base texture is not one of the "flipN" set.
const ControllerKind CONTROLLER_KINDS[] = {
    {"MaterialColor", AttachMaterialColor, ReadAmbientRed, 0.5f, 0.25f,
     "--- NiMaterialColorController ---", "AMB", true, false},
    {"Alpha", AttachAlpha, ReadAlpha, 1.0f, 2.0f, "--- NiAlphaController ---", nullptr, false,
     false},
    {"TextureTransform", AttachTextureTransform, ReadDarkRotation, 0.3f, 2.0f,
     "--- NiTextureTransformController ---", "0-1-TT_ROTATE", false, false},
    {"Flip", AttachFlip, ReadFlipTexture, -1.0f, 2.0f, "--- NiFlipController ---", "0", false,
     true},
};

// The constant interpolator every kind reads its value from.
ConstantTestInterpolator* KindValue() {
    // A single object carries both a float and a point, so the same interpolator suits controllers
    // of either value type. It is returned without a reference, so the caller has to put it in a
    // NiRefPtr or hand it to a controller at once.
    ConstantTestInterpolator* pkInterp = ConstantTestInterpolator::Float(2.0f);
    pkInterp->m_kPoint = NiPoint3(0.25f, 0.5f, 0.75f);
    return pkInterp;
}

class ControllerKindTest : public PropertyControllerTest,
                           public ::testing::WithParamInterface<ControllerKind> {};

TEST_P(ControllerKindTest, AManagerControlledControllerAppliesAtMinusFltMaxEveryTime) {
    const ControllerKind& kKind = GetParam();
    PropertyScene kScene;
    NiRefPtr<ConstantTestInterpolator> spInterp = KindValue();
    NiSingleInterpController* pkController = kKind.pfnAttach(kScene, spInterp);
    pkController->SetManagerControlled(true);
    // Making the controller inactive as well shows that manager control takes precedence: the
    // updates below still reach the property.
    pkController->SetActive(false);
    EXPECT_EQ(kKind.pfnRead(kScene.spShape), kKind.fBefore);
    // The scene time is 1.0 in both rounds and never reaches the interpolator. The second round
    // shows that the test for an unchanged time does not hold a managed controller back, although
    // its scaled time is -FLT_MAX both times.
    for (int i = 0; i < 2; i++) {
        kScene.spRoot->Update(1.0f);
        EXPECT_EQ(kKind.pfnRead(kScene.spShape), kKind.fApplied) << "update " << i;
    }
    // The extra parentheses are needed because the preprocessor would otherwise split the macro's
    // arguments at the comma inside the braces.
    EXPECT_EQ(spInterp->m_kTimes, (std::vector<float>{-FLT_MAX, -FLT_MAX}));
    EXPECT_EQ(pkController->GetLastScaledTime(), -FLT_MAX);
}

TEST_P(ControllerKindTest, AnInterpolatorThatForcesItsUpdateOverridesTheSkipTest) {
    const ControllerKind& kKind = GetParam();
    PropertyScene kScene;
    NiRefPtr<ConstantTestInterpolator> spInterp = KindValue();
    NiSingleInterpController* pkController = kKind.pfnAttach(kScene, spInterp);
    // The controller is updated directly, not through the scene, so that the recorded times come
    // from these calls alone.
    pkController->Update(2.0f);
    pkController->Update(2.0f);
    EXPECT_EQ(spInterp->m_kTimes, std::vector<float>{2.0f}) << "the same time is skipped";

    // From here on the interpolator asks to be updated regardless. The call at the repeated time
    // 2.0 is recorded, and so is the one made while inactive; the latter is recorded as 2.0 and
    // not 3.0, because an inactive controller does not advance its scaled time.
    spInterp->m_bForces = true;
    pkController->Update(2.0f);
    pkController->SetActive(false);
    pkController->Update(3.0f);
    EXPECT_EQ(spInterp->m_kTimes, (std::vector<float>{2.0f, 2.0f, 2.0f})) << "even inactive";
    EXPECT_EQ(kKind.pfnRead(kScene.spShape), kKind.fApplied);
}

TEST_P(ControllerKindTest, AFailedUpdateOrNoInterpolatorChangesNothing) {
    const ControllerKind& kKind = GetParam();
    PropertyScene kScene;
    NiRefPtr<ConstantTestInterpolator> spInterp = KindValue();
    spInterp->m_bFails = true;
    NiSingleInterpController* pkController = kKind.pfnAttach(kScene, spInterp);
    kScene.spRoot->Update(1.0f);
    // One recorded time proves that the interpolator was asked and refused. Without this check the
    // unchanged property below could just as well mean that no update took place.
    EXPECT_EQ(spInterp->m_kTimes.size(), 1u);
    EXPECT_EQ(kKind.pfnRead(kScene.spShape), kKind.fBefore);
    // The second half runs the same update with no interpolator at all, which must pass quietly
    // and leave the property as it was.
    pkController->SetInterpolator(nullptr);
    kScene.spRoot->Update(2.0f);
    EXPECT_EQ(kKind.pfnRead(kScene.spShape), kKind.fBefore);
}

TEST_P(ControllerKindTest, OnlyItsPropertyKindSuitsAndAnyOtherTargetIsLeftAlone) {
    const ControllerKind& kKind = GetParam();
    PropertyScene kScene;
    NiRefPtr<ConstantTestInterpolator> spInterp = KindValue();
    NiSingleInterpController* pkController = kKind.pfnAttach(kScene, spInterp);
    NiObjectNET* pkOwn = pkController->GetTarget();
    // Picks whichever of the two properties the controller is not attached to, so one test body
    // serves both the material and the texturing kinds. The cast gives the two branches of the
    // conditional a common type.
    NiObjectNET* pkOther = pkOwn == kScene.spMaterial
                               ? static_cast<NiObjectNET*>(kScene.spTexturing)
                               : kScene.spMaterial;
    EXPECT_TRUE(pkController->TargetSuitsInterpolation(pkOwn));
    EXPECT_TRUE(pkController->TargetIsRequiredType(pkOwn));
    EXPECT_FALSE(pkController->TargetSuitsInterpolation(pkOther));
    EXPECT_FALSE(pkController->TargetSuitsInterpolation(kScene.spShape));
    EXPECT_FALSE(pkController->TargetSuitsInterpolation(nullptr));

    // On the node the update reads the interpolator and writes nothing.
    pkController->SetTarget(kScene.spShape);
    kScene.spRoot->Update(1.0f);
    // The count shows that the controller moved with its target and still ran once; only the write
    // was left out.
    EXPECT_EQ(spInterp->m_kTimes.size(), 1u);
    EXPECT_EQ(kKind.pfnRead(kScene.spShape), kKind.fBefore);
}

TEST_P(ControllerKindTest, ItsIDBlendAndDebugStringsAreItsClasss) {
    const ControllerKind& kKind = GetParam();
    PropertyScene kScene;
    NiSingleInterpController* pkController = kKind.pfnAttach(kScene, KindValue());
    // pcID can be null, so the comparison has to cope with null pointers as well as with text.
    EXPECT_TRUE(NiIsTextEqual(pkController->GetControllerID(), kKind.pcID));
    EXPECT_EQ(pkController->GetInterpolatorCount(), 1u);

    // Both values are tried because the flag must be passed on to the blend interpolator, not
    // fixed by the class.
    for (bool bManaged : {false, true}) {
        NiRefPtr<NiBlendInterpolator> spBlend =
            pkController->MakeBlendInterpolator(0, bManaged, true, 0.25f, 3);
        ASSERT_NE(spBlend, nullptr);
        EXPECT_EQ(NiDynamicCast<NiBlendPoint3Interpolator>(spBlend) != nullptr, kKind.bPointBlend);
        EXPECT_EQ(NiDynamicCast<NiBlendFloatInterpolator>(spBlend) != nullptr, !kKind.bPointBlend);
        EXPECT_EQ(spBlend->GetManagerControlled(), bManaged);
        EXPECT_EQ(spBlend->GetWeightThreshold(), 0.25f);
        EXPECT_EQ(spBlend->GetArraySize(), 3);
        EXPECT_EQ(spBlend->GetOnlyUseHighestWeight(), kKind.bHighestWeight);
        // The controller must accept what it makes itself; otherwise the blend interpolator could
        // not take the place of its current one.
        EXPECT_TRUE(pkController->AcceptsInterpolator(spBlend));
    }

    NiPtrArray<char*> kStrings;
    pkController->GetDebugStrings(kStrings);
    ASSERT_GT(kStrings.GetSize(), 0u);
    // The header of the controller's own class comes last in the array, after the sections of its
    // base classes. The loop below then looks for the base header at any position.
    EXPECT_STREQ(kStrings.GetAt(kStrings.GetSize() - 1), kKind.pcHeader);
    bool bSingle = false;
    for (std::uint32_t ui = 0; ui < kStrings.GetSize(); ui++) {
        bSingle |= std::string(kStrings.GetAt(ui)) == "--- NiSingleInterpController ---";
    }
    EXPECT_TRUE(bSingle);
    // The strings belong to the caller once GetDebugStrings has filled the array, so they are
    // released here.
    NiFreeDebugStrings(kStrings);
}

TEST_P(ControllerKindTest, AClonedSceneAnimatesItsOwnProperty) {
    const ControllerKind& kKind = GetParam();
    PropertyScene kScene;
    NiSingleInterpController* pkController = kKind.pfnAttach(kScene, KindValue());
    NiRefPtr<NiNode> spClone = NiDynamicCast<NiNode>(kScene.spRoot->Clone());
    ASSERT_NE(spClone, nullptr);
    NiAVObject* pkCloneShape = spClone->GetAt(0);
    ASSERT_NE(pkCloneShape, nullptr);
    // The property type is taken from the original's target, which spares the table a further
    // column.
    NiProperty* pkCloneProperty = pkCloneShape->GetProperty(
        pkController->GetTarget() == kScene.spMaterial ? NiProperty::MATERIAL
                                                       : NiProperty::TEXTURING);
    ASSERT_NE(pkCloneProperty, nullptr);
    // GetControllers gives the head of the property's controller list; the scene has just the one
    // controller attached above, so its copy is the head.
    NiSingleInterpController* pkCloneController =
        NiDynamicCast<NiSingleInterpController>(pkCloneProperty->GetControllers());
    ASSERT_NE(pkCloneController, nullptr);
    EXPECT_EQ(pkCloneController->GetTypeRecord(), pkController->GetTypeRecord());
    EXPECT_EQ(pkCloneController->GetTarget(), pkCloneProperty);
    // The interpolator has to be a copy, while IsEqual in the next line still finds the two
    // controllers equal by content.
    EXPECT_NE(pkCloneController->GetInterpolator(), pkController->GetInterpolator());
    EXPECT_TRUE(pkCloneController->IsEqual(pkController));
    EXPECT_TRUE(NiIsTextEqual(pkCloneController->GetControllerID(), kKind.pcID));

    // Only the clone is updated. If the two scenes shared the property or the controller, the
    // original would change too, and the last check would fail.
    spClone->Update(1.0f);
    EXPECT_EQ(kKind.pfnRead(pkCloneShape), kKind.fApplied);
    EXPECT_EQ(kKind.pfnRead(kScene.spShape), kKind.fBefore);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ControllerKindTest, ::testing::ValuesIn(CONTROLLER_KINDS),
                         [](const ::testing::TestParamInfo<ControllerKind>& kInfo) {
                             // The label becomes part of the test name, so GoogleTest requires it
                             // to be unique within the table and made of letters, digits and
                             // underscores.
                             return kInfo.param.pcLabel;
                         });

// ---- material colour ----

struct SelectorCase {
    // Selectors 0 to 3 each name a colour. Higher ones are valid input too, but they have no ID
    // and change no colour.
    std::uint16_t usSelector;
    const char* pcID;
    // The colours after the update, in the order ambient, diffuse, specular, emissive.
    NiColor akColors[4];
};

void PrintTo(const SelectorCase& kCase, std::ostream* pkOut) {
    *pkOut << "selector " << kCase.usSelector;
}

class MaterialSelectorTest : public PropertyControllerTest,
                             public ::testing::WithParamInterface<SelectorCase> {};

// GREY is the ambient and diffuse colour the scene's material starts with, BLACK its specular and
// emissive one; an unselected colour must still have these values after an update.
const NiColor GREY(0.5f, 0.5f, 0.5f);
const NiColor BLACK(0.0f, 0.0f, 0.0f);
// What (1.5, -0.2, 0.5) becomes when each component is limited to 0 to 1.
const NiColor CLAMPED(1.0f, 0.0f, 0.5f);

// The value (1.5, -0.2, 0.5) lands clamped in the selected colour only.
TEST_P(MaterialSelectorTest, TheSelectedColourTakesTheClampedValue) {
    const SelectorCase& kCase = GetParam();
    PropertyScene kScene;
    NiRefPtr<NiMaterialColorController> spController =
        new NiMaterialColorController(ConstantTestInterpolator::Point(NiPoint3(1.5f, -0.2f, 0.5f)));
    spController->SetTargetColor(kCase.usSelector);
    spController->SetTarget(kScene.spMaterial);
    WithRange(spController);
    EXPECT_EQ(spController->GetTargetColor(), kCase.usSelector);
    EXPECT_TRUE(NiIsTextEqual(spController->GetControllerID(), kCase.pcID));
    // Taken after the controller is attached and just before the update, so that the difference
    // counts the update's writes and nothing from the setup.
    const std::uint32_t uiRevision = kScene.spMaterial->GetRevisionID();

    kScene.spRoot->Update(0.5f);
    const NiMaterialProperty& kMaterial = *kScene.spMaterial;
    EXPECT_EQ(kMaterial.GetAmbientColor(), kCase.akColors[0]);
    EXPECT_EQ(kMaterial.GetDiffuseColor(), kCase.akColors[1]);
    EXPECT_EQ(kMaterial.GetSpecularColor(), kCase.akColors[2]);
    EXPECT_EQ(kMaterial.GetEmittance(), kCase.akColors[3]);
    // A selector of 4 or more must leave the revision alone as well, so the material is not
    // reported as changed when nothing was written.
    const bool bWrites = kCase.usSelector < 4;
    EXPECT_EQ(kMaterial.GetRevisionID(), uiRevision + (bWrites ? 1u : 0u));

    // The nines make an untouched output visible. With a material as target, a selector without a
    // colour sets the point to zero, whereas a controller without a target leaves the output as it
    // is, which PosesHoldTheMaterialsCurrentValues checks.
    NiPoint3 kRead(9.0f, 9.0f, 9.0f);
    spController->GetTargetPoint3Value(kRead);
    EXPECT_EQ(kRead, bWrites ? NiPoint3(1.0f, 0.0f, 0.5f) : NiPoint3(0.0f, 0.0f, 0.0f));
}

INSTANTIATE_TEST_SUITE_P(
    Selectors, MaterialSelectorTest,
    ::testing::Values(SelectorCase{MC::AMB, "AMB", {CLAMPED, GREY, BLACK, BLACK}},
                      SelectorCase{MC::DIFF, "DIFF", {GREY, CLAMPED, BLACK, BLACK}},
                      SelectorCase{MC::SPEC, "SPEC", {GREY, GREY, CLAMPED, BLACK}},
                      SelectorCase{MC::SELF_ILLUM, "SELF_ILLUM", {GREY, GREY, BLACK, CLAMPED}},
                      SelectorCase{4, nullptr, {GREY, GREY, BLACK, BLACK}},
                      SelectorCase{5, nullptr, {GREY, GREY, BLACK, BLACK}},
                      SelectorCase{7, nullptr, {GREY, GREY, BLACK, BLACK}}));

// Compares with a tolerance, since interpolated components can differ from the written decimals by
// rounding.
void ExpectNear(const NiColor& kActual, const NiColor& kExpected) {
    EXPECT_NEAR(kActual.r, kExpected.r, 1e-5f);
    EXPECT_NEAR(kActual.g, kExpected.g, 1e-5f);
    EXPECT_NEAR(kActual.b, kExpected.b, 1e-5f);
}

TEST_F(PropertyControllerTest, MaterialColourAndAlphaFollowTheirKeysAtScriptedTimes) {
    PropertyScene kScene;
    // Specular runs (0, 0, 0) to (2, -1, 0.5) over 0 to 2; alpha 1 to -0.5, unclamped.
    NiMaterialColorController* pkColor = new NiMaterialColorController(new NiPoint3Interpolator(
        MakeLinearPosData({0, 2}, {NiPoint3(0, 0, 0), NiPoint3(2.0f, -1.0f, 0.5f)})));
    pkColor->SetTargetColor(MC::SPEC);
    pkColor->SetTarget(kScene.spMaterial);
    // Takes the key range from the interpolator's own keys, here 0 to 2, so WithRange and its
    // fixed end of 10 are not used.
    pkColor->ResetKeyTimeRange();
    NiAlphaController* pkAlpha =
        new NiAlphaController(new NiFloatInterpolator(MakeLinearFloatData({0, 2}, {1.0f, -0.5f})));
    pkAlpha->SetTarget(kScene.spMaterial);
    pkAlpha->ResetKeyTimeRange();
    EXPECT_EQ(pkAlpha->GetHiKeyTime(), 2.0f);

    // Past the key range the scaled time stays at 2 and the updates are skipped.
    const struct {
        // The rows run in order on one scene, and the last depends on the one before it: at 4.0
        // the time is held at 2.0, which has just been applied, so neither controller writes.
        // Without the row for 2.0 the last one would count two changes.
        float fTime;
        NiColor kSpecular;
        float fAlpha;
        std::uint32_t uiChanges;
    } akCases[] = {
        {0.5f, NiColor(0.5f, 0.0f, 0.125f), 0.625f, 2},
        {1.0f, NiColor(1.0f, 0.0f, 0.25f), 0.25f, 2},
        {1.5f, NiColor(1.0f, 0.0f, 0.375f), -0.125f, 2},
        {2.0f, NiColor(1.0f, 0.0f, 0.5f), -0.5f, 2},
        {4.0f, NiColor(1.0f, 0.0f, 0.5f), -0.5f, 0},
    };
    // At 1.5 the keys are three quarters through: specular is (1.5, -0.75, 0.375) and is stored as
    // (1, 0, 0.375), while alpha is 1 - 0.75 * 1.5 = -0.125 and is stored as it is.
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.fTime);
        const std::uint32_t uiRevision = kScene.spMaterial->GetRevisionID();
        kScene.spRoot->Update(kCase.fTime);
        ExpectNear(kScene.spMaterial->GetSpecularColor(), kCase.kSpecular);
        EXPECT_NEAR(kScene.spMaterial->GetAlpha(), kCase.fAlpha, 1e-5f);
        EXPECT_EQ(kScene.spMaterial->GetAmbientColor(), GREY);
        EXPECT_EQ(kScene.spMaterial->GetRevisionID(), uiRevision + kCase.uiChanges)
            << "one per controller";
    }
}

TEST_F(PropertyControllerTest, TheMaterialFlagsPassTheirUpperBitsThroughAndCompareBitsZeroToTwo) {
    NiRefPtr<NiMaterialColorController> spController = new NiMaterialColorController;
    EXPECT_EQ(spController->GetMaterialFlags(), 0u);
    // The low three bits of 0x00F2 are 2, the specular selector. The bits above them mean nothing
    // to the selector but have to be kept.
    spController->SetMaterialFlags(0x00F2);
    EXPECT_EQ(spController->GetTargetColor(), MC::SPEC);
    EXPECT_STREQ(spController->GetControllerID(), "SPEC");
    // The argument is 3 with bit 3 set as well. That bit is dropped, and the low bits of 0x00F2
    // are replaced by 3, which gives 0x00F3.
    spController->SetTargetColor(MC::SELF_ILLUM | 0x0008);
    EXPECT_EQ(spController->GetMaterialFlags(), 0x00F3) << "only bits 0-2 change";

    NiRefPtr<NiMaterialColorController> spOther = new NiMaterialColorController;
    // The words 0x0003 and 0x00F3 differ in their upper bits only, so IsEqual must call the
    // controllers equal. It follows that equality cannot prove the upper bits survived a copy,
    // which is why the clone and the loaded object are compared by the whole word.
    spOther->SetMaterialFlags(0x0003);
    EXPECT_TRUE(spController->IsEqual(spOther));
    spOther->SetTargetColor(MC::DIFF);
    EXPECT_FALSE(spController->IsEqual(spOther));

    // The clone copies the whole word, and a round trip keeps it.
    NiRefPtr<NiMaterialColorController> spClone =
        NiDynamicCast<NiMaterialColorController>(spController->Clone());
    ASSERT_NE(spClone, nullptr);
    EXPECT_EQ(spClone->GetMaterialFlags(), 0x00F3);
    const std::vector<std::uint8_t> kBytes = SaveToBytes(spController);
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
    NiMaterialColorController* pkLoaded =
        NiDynamicCast<NiMaterialColorController>(kStream.GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_EQ(pkLoaded->GetMaterialFlags(), 0x00F3);
}

TEST_F(PropertyControllerTest, PosesHoldTheMaterialsCurrentValues) {
    PropertyScene kScene;
    // None of the three components equals another or the starting grey, so a pose that read
    // another colour or mixed up the components would show.
    kScene.spMaterial->SetDiffuseColor(NiColor(0.1f, 0.2f, 0.3f));
    kScene.spMaterial->SetAlpha(0.4f);
    NiRefPtr<NiMaterialColorController> spColor = new NiMaterialColorController;
    spColor->SetTargetColor(MC::DIFF);
    spColor->SetTarget(kScene.spMaterial);
    NiRefPtr<NiAlphaController> spAlpha = new NiAlphaController;
    spAlpha->SetTarget(kScene.spMaterial);

    // The pose is an interpolator without keys that holds the value the target has at this moment.
    // The time passed to it below therefore has no influence on the result.
    NiInterpolatorPtr spPoint = spColor->MakePoseInterpolator();
    NiPoint3 kPoint;
    ASSERT_NE(NiDynamicCast<NiPoint3Interpolator>(spPoint), nullptr);
    ASSERT_TRUE(spPoint->UpdatePoint3(0.0f, nullptr, kPoint));
    EXPECT_EQ(kPoint, NiPoint3(0.1f, 0.2f, 0.3f));
    NiInterpolatorPtr spFloat = spAlpha->MakePoseInterpolator();
    float fValue = 0.0f;
    ASSERT_NE(NiDynamicCast<NiFloatInterpolator>(spFloat), nullptr);
    ASSERT_TRUE(spFloat->UpdateFloat(0.0f, nullptr, fValue));
    EXPECT_EQ(fValue, 0.4f);

    // PoseFromTarget refreshes an existing pose.
    kScene.spMaterial->SetAlpha(0.7f);
    // Writes the new alpha into the same interpolator object made above, so those who already hold
    // it see 0.7.
    spAlpha->PoseFromTarget(spFloat);
    ASSERT_TRUE(spFloat->UpdateFloat(0.0f, nullptr, fValue));
    EXPECT_EQ(fValue, 0.7f);

    // Without a material target the reads leave their output alone.
    NiRefPtr<NiAlphaController> spLoose = new NiAlphaController;
    // The 3 is a marker: the output must come back unchanged, so callers have to set it to
    // something sensible beforehand.
    fValue = 3.0f;
    spLoose->GetTargetFloatValue(fValue);
    EXPECT_EQ(fValue, 3.0f);
    NiRefPtr<NiMaterialColorController> spLooseColor = new NiMaterialColorController;
    kPoint = NiPoint3(3, 3, 3);
    spLooseColor->GetTargetPoint3Value(kPoint);
    EXPECT_EQ(kPoint, NiPoint3(3, 3, 3));
}

// ---- a scene with every controller, saved and loaded ----

TEST_F(PropertyControllerTest, ASceneWithEveryControllerRoundTripsAtTheWriteVersion) {
    PropertyScene kScene;
    NiMaterialColorController* pkColor = new NiMaterialColorController(new NiPoint3Interpolator(
        MakeLinearPosData({0, 2}, {NiPoint3(0, 0, 0), NiPoint3(1.0f, 0.5f, 0.25f)})));
    // Selector 1, diffuse, with upper bits set that have to survive the file.
    pkColor->SetMaterialFlags(0x00F1);
    pkColor->SetTarget(kScene.spMaterial);
    NiAlphaController* pkAlpha =
        new NiAlphaController(new NiFloatInterpolator(MakeLinearFloatData({0, 2}, {1, 0})));
    pkAlpha->SetTarget(kScene.spMaterial);
    pkAlpha->SetCycleType(NiTimeController::LOOP);
    NiTextureTransformController* pkTransform = new NiTextureTransformController(
        new NiFloatInterpolator(MakeLinearFloatData({0, 2}, {1, 3})));
    pkTransform->SetMethod(NiTextureTransformController::TT_SCALE_V);
    ASSERT_TRUE(
        pkTransform->SetTargetMap(kScene.spTexturing->GetShaderMapAt(2), kScene.spTexturing));
    NiFlipController* pkFlip =
        new NiFlipController(new NiFloatInterpolator(MakeLinearFloatData({0, 2}, {0, 4})));
    pkFlip->SetTargetMap(NiTexturingProperty::GLOW_INDEX);
    // The four textures fill slots 0 to 3, and the null set at 5 stretches the array to six
    // entries. Slot 4 is thus an untouched gap, and both empty slots must come back as null with
    // the count still 6.
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        pkFlip->SetTexture(kScene.kFlips[ui], ui);
    }
    pkFlip->SetTexture(nullptr, 5);
    pkFlip->SetTarget(kScene.spTexturing);
    // A manager-controlled one keeps its flag at this version.
    NiFlipController* pkManaged = new NiFlipController(new NiBlendFloatInterpolator(true, 0, 2));
    pkManaged->SetManagerControlled(true);
    // A newly attached controller goes to the front of the property's list. This one is attached
    // last, so the loaded list is walked as managed flip, flip, transform; changing the order of
    // attachment here means changing the walk below.
    pkManaged->SetTarget(kScene.spTexturing);
    // The managed controller is left out, since its time comes from its manager and not from a key
    // range.
    for (NiTimeController* pkController :
         {static_cast<NiTimeController*>(pkColor), static_cast<NiTimeController*>(pkAlpha),
          static_cast<NiTimeController*>(pkTransform), static_cast<NiTimeController*>(pkFlip)}) {
        NiDynamicCast<NiInterpController>(pkController)->ResetKeyTimeRange();
    }

    const std::vector<std::uint8_t> kBytes = SaveToBytes(kScene.spRoot);
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
    NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    ASSERT_NE(pkRoot, nullptr);
    EXPECT_TRUE(pkRoot->IsEqual(kScene.spRoot));
    // Saving the loaded scene must give identical bytes. This is stricter than IsEqual, which
    // ignores, for example, the upper bits of the material flags.
    EXPECT_EQ(SaveToBytes(pkRoot), kBytes);

    NiAVObject* pkShape = pkRoot->FindObjectByName("Shape");
    ASSERT_NE(pkShape, nullptr);
    auto* pkMaterial =
        NiDynamicCast<NiMaterialProperty>(pkShape->GetProperty(NiProperty::MATERIAL));
    auto* pkTexturing =
        NiDynamicCast<NiTexturingProperty>(pkShape->GetProperty(NiProperty::TEXTURING));
    ASSERT_NE(pkMaterial, nullptr);
    ASSERT_NE(pkTexturing, nullptr);
    // Alpha was attached after the colour controller, so it heads the material's list and the
    // colour controller follows it.
    ASSERT_NE(NiDynamicCast<NiAlphaController>(pkMaterial->GetControllers()), nullptr);
    auto* pkLoadedColor =
        NiDynamicCast<NiMaterialColorController>(pkMaterial->GetControllers()->GetNext());
    ASSERT_NE(pkLoadedColor, nullptr);
    EXPECT_EQ(pkLoadedColor->GetMaterialFlags(), 0x00F1);
    EXPECT_EQ(pkLoadedColor->GetTarget(), pkMaterial);
    auto* pkLoadedManaged = NiDynamicCast<NiFlipController>(pkTexturing->GetControllers());
    ASSERT_NE(pkLoadedManaged, nullptr);
    EXPECT_TRUE(pkLoadedManaged->GetManagerControlled());
    auto* pkLoadedFlip = NiDynamicCast<NiFlipController>(pkLoadedManaged->GetNext());
    ASSERT_NE(pkLoadedFlip, nullptr);
    EXPECT_EQ(pkLoadedFlip->GetTargetMap(), NiTexturingProperty::GLOW_INDEX);
    ASSERT_EQ(pkLoadedFlip->GetTextureCount(), 6u);
    EXPECT_EQ(pkLoadedFlip->GetTextureAt(4), nullptr);
    EXPECT_EQ(pkLoadedFlip->GetTextureAt(5), nullptr);
    auto* pkLoadedTransform = NiDynamicCast<NiTextureTransformController>(pkLoadedFlip->GetNext());
    ASSERT_NE(pkLoadedTransform, nullptr);
    EXPECT_STREQ(pkLoadedTransform->GetControllerID(), "1-2-TT_SCALE_V");

    // Both scenes animate alike.
    kScene.spRoot->Update(1.5f);
    pkRoot->Update(1.5f);
    EXPECT_EQ(pkMaterial->GetDiffuseColor(), kScene.spMaterial->GetDiffuseColor());
    // Time 1.5 lies at 0.75 of the range 0 to 2. Diffuse is 0.75 * (1, 0.5, 0.25), alpha 1 - 0.75
    // = 0.25, the V scale 1 + 0.75 * 2 = 2.5, and the flip value 0.75 * 4 = 3, hence "flip3.dds".
    // These numbers are exact in binary, so they can be compared without a tolerance.
    EXPECT_EQ(pkMaterial->GetDiffuseColor(), NiColor(0.75f, 0.375f, 0.1875f));
    EXPECT_EQ(pkMaterial->GetAlpha(), 0.25f);
    ASSERT_NE(pkTexturing->GetShaderMapAt(2)->GetTextureTransform(), nullptr);
    EXPECT_EQ(pkTexturing->GetShaderMapAt(2)->GetTextureTransform()->GetScale(),
              NiPoint2(1.0f, 2.5f));
    auto* pkGlow = NiDynamicCast<NiSourceTexture>(pkTexturing->GetGlowMap()->GetTexture());
    ASSERT_NE(pkGlow, nullptr);
    EXPECT_STREQ(pkGlow->GetFileName(), "flip3.dds");
    // The glow map must point to the very texture object in the controller's slot 3, not to an
    // equal copy.
    EXPECT_EQ(pkLoadedFlip->GetTextureAt(3), pkGlow);
    ExpectEveryCutFails(kBytes);
}

// ---- files before 10.1.0.104 ----

// A file of 10.1.0.103: a controller without target whose own fields are written by
// pfnFields, linking key data (object 1) of the class and bytes given.
struct KeyDataFileCase {
    // The label names the test and must stay unique and free of spaces and punctuation other than
    // underscores.
    const char* pcLabel;
    const char* pcController;
    // Writes only what the controller class adds between the shared time controller fields and the
    // link to the key data; NoFields serves a class that adds nothing.
    void (*pfnFields)(ByteBuilder&);
    const char* pcDataClass;
    void (*pfnData)(ByteBuilder&);
    // False where the data class does not fit the controller's value type. Such a row has no
    // pfnCheck, because the test ends once the load has failed.
    bool bLoads;
    // True if keys that all have the same value are to be replaced by a constant, leaving no keys
    // and a posed channel.
    bool bCollapsed;
    // Checks the loaded controller driving the scene at time 0.5.
    void (*pfnCheck)(NiSingleInterpController*, PropertyScene&);
};

void PrintTo(const KeyDataFileCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

void NoFields(ByteBuilder&) {}
void DiffuseFlags(ByteBuilder& kBytes) {
    kBytes.U16(MC::DIFF);
}
void ShaderTwoScaleV(ByteBuilder& kBytes) {
    // The result is expected as the ID "1-2-TT_SCALE_V": the first byte, written as 2, shows up as
    // 1, and the number after it is the index of the shader map.
    kBytes.U8(2).U32(2).U32(NiTextureTransformController::TT_SCALE_V);
}
void PosKeyed(ByteBuilder& kBytes) {
    // Writes the key count and the key type, then time, x, y and z for each key. The point runs
    // from (0, 0, 0) at 0 to (1, 0.5, 0.25) at 1, so time 0.5 gives (0.5, 0.25, 0.125).
    kBytes.U32(2).U32(K::LINKEY).Float(0).Float(0).Float(0).Float(0);
    kBytes.Float(1).Float(1).Float(0.5f).Float(0.25f);
}
void PosConstant(ByteBuilder& kBytes) {
    // Both keys hold the same point, which is the condition for the loader to reduce them to a
    // constant.
    kBytes.U32(2).U32(K::LINKEY).Float(0).Float(0.2f).Float(0.4f).Float(0.6f);
    kBytes.Float(1).Float(0.2f).Float(0.4f).Float(0.6f);
}
void FloatKeyed(ByteBuilder& kBytes) {
    // Each key is a time and a value. The value runs from 1 to 3, so time 0.5 gives 2.
    kBytes.U32(2).U32(K::LINKEY).Float(0).Float(1).Float(1).Float(3);
}
void FloatConstant(ByteBuilder& kBytes) {
    kBytes.U32(2).U32(K::LINKEY).Float(0).Float(0.3f).Float(1).Float(0.3f);
}

// Loaded controllers come without a target, so this sets one first and then updates the controller
// directly at the time the expected values are worked out for.
void Attach(NiSingleInterpController* pkController, NiObjectNET* pkTarget) {
    pkController->SetTarget(pkTarget);
    pkController->Update(0.5f);
}

// Keyed and constant data are tried for each controller class. The two failing rows cross the
// types: float data for the point-valued controller and position data for a float-valued one.
const KeyDataFileCase KEY_DATA_FILES[] = {
    {"MaterialKeyed", "NiMaterialColorController", DiffuseFlags, "NiPosData", PosKeyed, true, false,
     [](NiSingleInterpController* pkController, PropertyScene& kScene) {
         EXPECT_STREQ(pkController->GetControllerID(), "DIFF");
         Attach(pkController, kScene.spMaterial);
         EXPECT_EQ(kScene.spMaterial->GetDiffuseColor(), NiColor(0.5f, 0.25f, 0.125f));
     }},
    {"MaterialConstant", "NiMaterialColorController", DiffuseFlags, "NiPosData", PosConstant, true,
     true,
     [](NiSingleInterpController* pkController, PropertyScene& kScene) {
         Attach(pkController, kScene.spMaterial);
         EXPECT_EQ(kScene.spMaterial->GetDiffuseColor(), NiColor(0.2f, 0.4f, 0.6f));
     }},
    {"MaterialOfFloatDataFails", "NiMaterialColorController", DiffuseFlags, "NiFloatData",
     FloatKeyed, false, false, nullptr},
    {"AlphaKeyed", "NiAlphaController", NoFields, "NiFloatData", FloatKeyed, true, false,
     [](NiSingleInterpController* pkController, PropertyScene& kScene) {
         Attach(pkController, kScene.spMaterial);
         EXPECT_EQ(kScene.spMaterial->GetAlpha(), 2.0f);
     }},
    {"AlphaConstant", "NiAlphaController", NoFields, "NiFloatData", FloatConstant, true, true,
     [](NiSingleInterpController* pkController, PropertyScene& kScene) {
         Attach(pkController, kScene.spMaterial);
         EXPECT_EQ(kScene.spMaterial->GetAlpha(), 0.3f);
     }},
    {"AlphaOfPositionDataFails", "NiAlphaController", NoFields, "NiPosData", PosKeyed, false, false,
     nullptr},
    {"TextureTransformKeyed", "NiTextureTransformController", ShaderTwoScaleV, "NiFloatData",
     FloatKeyed, true, false,
     [](NiSingleInterpController* pkController, PropertyScene& kScene) {
         EXPECT_STREQ(pkController->GetControllerID(), "1-2-TT_SCALE_V");
         // Passing the texturing property is enough here, since the choice of map and method has
         // already come from the file.
         Attach(pkController, kScene.spTexturing);
         const NiTextureTransform* pkTransform =
             kScene.spTexturing->GetShaderMapAt(2)->GetTextureTransform();
         ASSERT_NE(pkTransform, nullptr);
         // Only the V scale takes the interpolated 2; U stays at 1.
         EXPECT_EQ(pkTransform->GetScale(), NiPoint2(1.0f, 2.0f));
     }},
    {"TextureTransformConstant", "NiTextureTransformController", ShaderTwoScaleV, "NiFloatData",
     FloatConstant, true, true,
     [](NiSingleInterpController* pkController, PropertyScene& kScene) {
         Attach(pkController, kScene.spTexturing);
         EXPECT_EQ(kScene.spTexturing->GetShaderMapAt(2)->GetTextureTransform()->GetScale(),
                   NiPoint2(1.0f, 0.3f));
     }},
};

class KeyDataFileTest : public PropertyControllerTest,
                        public ::testing::WithParamInterface<KeyDataFileCase> {};

TEST_P(KeyDataFileTest, TheLinkedKeyDataBecomesACollapsedInterpolator) {
    const KeyDataFileCase& kCase = GetParam();
    // The version is the last one for which the controller links key data directly. The type names
    // fix the object order: the controller is object 0 and its data object 1.
    SceneFile kFile(NiStreamVersion(10, 1, 0, 103), {kCase.pcController, kCase.pcDataClass});
    kFile.BeginObject(0);
    // The format has no field markers, so the writes must follow the order the loader reads in:
    // shared fields, the class's own fields, the link, then the data object.
    WriteTimeControllerFields(kFile, NULL_LINK, 0x000C, 0.0f, 1.0f, NULL_LINK);
    kCase.pfnFields(kFile.Bytes());
    // The link is the index of the data object in the file.
    kFile.Bytes().U32(1);
    kFile.BeginObject(1);
    kCase.pfnData(kFile.Bytes());
    const ByteBuilder& kBuilt = kFile.Finish();
    const std::vector<std::uint8_t> kBytes(kBuilt.Data(), kBuilt.Data() + kBuilt.Size());

    NiObjectStream kStream;
    ASSERT_EQ(LoadFromBytes(kStream, kBytes), kCase.bLoads) << kStream.GetErrorText();
    if (!kCase.bLoads) {
        return;
    }
    NiSingleInterpController* pkController =
        NiDynamicCast<NiSingleInterpController>(kStream.GetObjectAt(0));
    ASSERT_NE(pkController, nullptr);
    EXPECT_STREQ(pkController->GetTypeRecord()->GetName(), kCase.pcController);
    NiInterpolator* pkInterp = pkController->GetInterpolator();
    ASSERT_NE(pkInterp, nullptr);
    EXPECT_TRUE(pkController->AcceptsInterpolator(pkInterp));
    // Material colour is the one class in the table driven by a point; the others must get a float
    // interpolator. A new point-driven row would need this test extended.
    const bool bPoint = std::strcmp(kCase.pcController, "NiMaterialColorController") == 0;
    EXPECT_EQ(NiDynamicCast<NiPoint3Interpolator>(pkInterp) != nullptr, bPoint);
    EXPECT_EQ(NiDynamicCast<NiFloatInterpolator>(pkInterp) != nullptr, !bPoint);
    NiKeyBasedInterpolator* pkKeyed = NiDynamicCast<NiKeyBasedInterpolator>(pkInterp);
    ASSERT_NE(pkKeyed, nullptr);
    // Two keys were written, so they are either both kept or both dropped in favour of the pose.
    EXPECT_EQ(pkKeyed->GetKeyCount(0), kCase.bCollapsed ? 0u : 2u);
    EXPECT_EQ(pkKeyed->GetChannelPosed(0), kCase.bCollapsed);
    PropertyScene kScene;
    kCase.pfnCheck(pkController, kScene);
    ExpectEveryCutFails(kBytes);
}

INSTANTIATE_TEST_SUITE_P(Files, KeyDataFileTest, ::testing::ValuesIn(KEY_DATA_FILES),
                         [](const ::testing::TestParamInfo<KeyDataFileCase>& kInfo) {
                             return kInfo.param.pcLabel;
                         });

// Files before 10.0.1.2 keep the material flags in bits 5-12 of the controller's flags word.
struct OldFlagsCase {
    const char* pcLabel;
    std::uint32_t uiVersion;
    // The whole controller word as stored. Its low five bits stay controller flags, and in the
    // older versions the eight bits above them are the material flags.
    std::uint16_t usWord;
    // An int, so that -1 can stand beside the full range of the 16-bit field.
    int iField; // the flags field of files from 10.0.1.2, -1 for none
    std::uint16_t usMaterialFlags;
    const char* pcID;
    std::uint16_t usControllerFlags;
};

void PrintTo(const OldFlagsCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class MaterialOldFlagsTest : public PropertyControllerTest,
                             public ::testing::WithParamInterface<OldFlagsCase> {};

TEST_P(MaterialOldFlagsTest, TheSelectorComesFromTheStoredControllerWord) {
    const OldFlagsCase& kCase = GetParam();
    SceneFile kFile(kCase.uiVersion, {"NiMaterialColorController", "NiPosData"});
    kFile.BeginObject(0);
    WriteTimeControllerFields(kFile, NULL_LINK, kCase.usWord, 0.0f, 1.0f, NULL_LINK);
    if (kCase.iField >= 0) {
        kFile.Bytes().U16(static_cast<std::uint16_t>(kCase.iField));
    }
    kFile.Bytes().U32(1);
    kFile.BeginObject(1);
    PosKeyed(kFile.Bytes());
    const ByteBuilder& kBuilt = kFile.Finish();
    const std::vector<std::uint8_t> kBytes(kBuilt.Data(), kBuilt.Data() + kBuilt.Size());

    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
    NiMaterialColorController* pkController =
        NiDynamicCast<NiMaterialColorController>(kStream.GetObjectAt(0));
    ASSERT_NE(pkController, nullptr);
    EXPECT_EQ(pkController->GetMaterialFlags(), kCase.usMaterialFlags);
    EXPECT_TRUE(NiIsTextEqual(pkController->GetControllerID(), kCase.pcID));
    // The mask limits the check to the bits that never belonged to the material flags.
    EXPECT_EQ(pkController->GetFlags() & 0x001F, kCase.usControllerFlags);
    EXPECT_NE(NiDynamicCast<NiPoint3Interpolator>(pkController->GetInterpolator()), nullptr);

    PropertyScene kScene;
    pkController->SetTarget(kScene.spMaterial);
    pkController->Update(0.5f);
    // Only the specular selector brings the midpoint of the keys, (0.5, 0.25, 0.125), into the
    // specular colour. The emissive selector writes elsewhere and 0x00FF selects no colour, so
    // specular keeps its black.
    const NiColor kExpected =
        kCase.usMaterialFlags == MC::SPEC ? NiColor(0.5f, 0.25f, 0.125f) : BLACK;
    EXPECT_EQ(kScene.spMaterial->GetSpecularColor(), kExpected);
    ExpectEveryCutFails(kBytes);
}

// Shifting the word right by five gives the expected flags: 0x0048 becomes 2 (specular), 0x0068
// becomes 3 (emissive) and 0x1FE8 becomes 0xFF, whose low three bits, 7, have no ID. In each of
// them the low five bits leave 0x0008 for the controller. The labels write versions with
// underscores because test names may not contain dots.
INSTANTIATE_TEST_SUITE_P(
    Versions, MaterialOldFlagsTest,
    ::testing::Values(OldFlagsCase{"Specular10_0_1_0", NiStreamVersion(10, 0, 1, 0), 0x0048, -1,
                                   MC::SPEC, "SPEC", 0x0008},
                      OldFlagsCase{"Specular10_0_1_1", NiStreamVersion(10, 0, 1, 1), 0x0048, -1,
                                   MC::SPEC, "SPEC", 0x0008},
                      OldFlagsCase{"Emissive10_0_1_1", NiStreamVersion(10, 0, 1, 1), 0x0068, -1,
                                   MC::SELF_ILLUM, "SELF_ILLUM", 0x0008},
                      OldFlagsCase{"AllBits10_0_1_0", NiStreamVersion(10, 0, 1, 0), 0x1FE8, -1,
                                   0x00FF, nullptr, 0x0008},
                      OldFlagsCase{"Field10_0_1_2", NiStreamVersion(10, 0, 1, 2), 0x0048, MC::SPEC,
                                   MC::SPEC, "SPEC", 0x0008}),
    [](const ::testing::TestParamInfo<OldFlagsCase>& kInfo) { return kInfo.param.pcLabel; });

} // namespace
