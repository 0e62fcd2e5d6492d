/*
 * Checks two controllers that animate a texturing property: one writes a float into a single
 * component of a map's texture transform, the other turns a float into an index and puts that
 * texture on a map. The usual path is to build a PropertyScene, bind a controller to its texturing
 * property, call Update on the scene root or on the controller itself, and read the property back.
 * Binding must come before Update, because both controllers find their map through the current
 * target and a stored slot number. The last tests assemble files of several stream versions in
 * memory, load them, and check the keys, range and links that come out.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/animation/NiFlipController.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiTextureTransformController.h"
#include "engine/animation/tests/LegacyControllerTestSupport.h"
#include "engine/animation/tests/PropertyControllerTestSupport.h"

namespace {

using K = NiKeyLibrary;
using TT = NiTextureTransformController;
using Map = NiTexturingProperty::Map;

// WithRange
//   pkController with the key range 0 to 10 (without a range its time stays at -FLT_MAX).
template <class T>
T* WithRange(T* pkController) {
    // The update times used with this range, 1 to 3, lie inside 0 to 10, so the interpolator is
    // asked at those times and not at a clamped end.
    pkController->SetLoKeyTime(0.0f);
    pkController->SetHiKeyTime(10.0f);
    return pkController;
}

// ---- texture transform controller ----

struct IDCase {
    // Selects the array that uiSlot indexes: GetShaderMapAt when true, GetMap when false. It is
    // also the first number of the expected ID.
    bool bShader;
    std::uint32_t uiSlot;
    std::uint32_t uiMethod;
    // Null when the controller must give no ID at all for uiMethod.
    const char* pcID;
};

// GoogleTest finds PrintTo through the argument's namespace and uses it for failure output. The
// null check is needed because streaming a null char pointer is undefined.
void PrintTo(const IDCase& kCase, std::ostream* pkOut) {
    *pkOut << (kCase.pcID ? kCase.pcID : "null");
}

// Joins the shared property fixture with a case parameter, so the parameterized tests run with the
// same setup as the plain TEST_F ones.
class TextureTransformIDTest : public PropertyControllerTest,
                               public ::testing::WithParamInterface<IDCase> {};

// The map named by the case in the scene: a standard slot, or shader map 0 to 2.
TEST_P(TextureTransformIDTest, TheIDNamesTheArraySlotAndComponent) {
    const IDCase& kCase = GetParam();
    PropertyScene kScene;
    NiRefPtr<TT> spController = new TT;
    spController->SetMethod(kCase.uiMethod);
    Map* pkMap = kCase.bShader ? kScene.spTexturing->GetShaderMapAt(kCase.uiSlot)
                               : kScene.spTexturing->GetMap(kCase.uiSlot);
    // SetTargetMap accepts a null map and returns true, so without this stop a map missing from
    // the scene would show up only as a wrong slot further down.
    ASSERT_NE(pkMap, nullptr);
    ASSERT_TRUE(spController->SetTargetMap(pkMap, kScene.spTexturing));
    EXPECT_EQ(spController->GetUsesShaderMap(), kCase.bShader);
    EXPECT_EQ(spController->GetMapSlot(), kCase.uiSlot);
    const char* pcID = spController->GetControllerID();
    if (!kCase.pcID) {
        EXPECT_EQ(pcID, nullptr);
        return;
    }
    EXPECT_STREQ(pcID, kCase.pcID);
    // Compares the two pointers, not their text: the second call must hand out the string already
    // built instead of making a new one.
    EXPECT_EQ(spController->GetControllerID(), pcID) << "cached";
}

// An ID is the shader flag, the slot and the method name joined by dashes: shader map 2 with
// TT_SCALE_V gives "1-2-TT_SCALE_V", standard slot 1 with TT_ROTATE gives "0-1-TT_ROTATE". The
// last row passes method 5, for which no ID is expected.
INSTANTIATE_TEST_SUITE_P(
    Maps, TextureTransformIDTest,
    ::testing::Values(IDCase{true, 2, TT::TT_SCALE_V, "1-2-TT_SCALE_V"},
                      IDCase{false, 1, TT::TT_ROTATE, "0-1-TT_ROTATE"},
                      IDCase{false, 0, TT::TT_TRANSLATE_U, "0-0-TT_TRANSLATE_U"},
                      IDCase{false, 4, TT::TT_TRANSLATE_V, "0-4-TT_TRANSLATE_V"},
                      IDCase{true, 0, TT::TT_SCALE_U, "1-0-TT_SCALE_U"},
                      IDCase{true, 1, 5, nullptr}));

// The ID is read after each setter, so a string left in the cache would still name the old slot or
// method at the next check. No method is set at first, which also pins TT_TRANSLATE_U as the
// starting method.
TEST_F(PropertyControllerTest, TheCachedIDGoesWithSetTargetMapAndSetMethod) {
    PropertyScene kScene;
    NiRefPtr<TT> spController = new TT;
    ASSERT_TRUE(spController->SetTargetMap(kScene.spTexturing->GetDarkMap(), kScene.spTexturing));
    EXPECT_STREQ(spController->GetControllerID(), "0-1-TT_TRANSLATE_U");
    ASSERT_TRUE(
        spController->SetTargetMap(kScene.spTexturing->GetShaderMapAt(1), kScene.spTexturing));
    EXPECT_STREQ(spController->GetControllerID(), "1-1-TT_TRANSLATE_U");
    spController->SetMethod(TT::TT_ROTATE);
    EXPECT_STREQ(spController->GetControllerID(), "1-1-TT_ROTATE");
    // A null map drops the map and the ID but keeps the slot.
    EXPECT_TRUE(spController->SetTargetMap(nullptr));
    EXPECT_STREQ(spController->GetControllerID(), "1-1-TT_ROTATE");
    // The target is still the scene's property, so the kept shader flag and slot 1 are enough to
    // look the map up again after the null call.
    EXPECT_EQ(spController->GetTargetMap(), kScene.spTexturing->GetShaderMapAt(1));
}

// The last three fields describe the whole transform expected after one update, so a row shows the
// component that changed as well as those that had to stay.
struct ComponentCase {
    // Also the name of the generated test, so it must be unique within the suite and hold only
    // letters, digits and underscores.
    const char* pcLabel;
    std::uint32_t uiMethod;
    // When false the base map starts without a transform and the controller has to create one
    // before it can write.
    bool bHasTransform;
    NiPoint2 kTranslate;
    float fRotate;
    NiPoint2 kScale;
};

void PrintTo(const ComponentCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class TextureTransformComponentTest : public PropertyControllerTest,
                                      public ::testing::WithParamInterface<ComponentCase> {};

// The value 0.75 lands in one component of the base map's transform; a map without one first
// gets the identity transform. The existing transform: translation (0.1, 0.2), rotation 0.3,
// scale (2, 3).
TEST_P(TextureTransformComponentTest, TheValueReplacesOneComponent) {
    const ComponentCase& kCase = GetParam();
    PropertyScene kScene;
    Map* pkMap = kScene.spTexturing->GetBaseMap();
    if (kCase.bHasTransform) {
        // The centre and transform method differ from those of a created transform, (0.5, 0.5) and
        // 0. If the controller replaced an existing transform instead of editing it, the checks
        // below would show it.
        pkMap->SetTextureTransform(new NiTextureTransform(
            NiPoint2(0.1f, 0.2f), 0.3f, NiPoint2(2.0f, 3.0f), NiPoint2(0.25f, 0.75f), 1));
    }
    // Confirms the starting state, above all that the scene's base map brings no transform of its
    // own. Otherwise the rows for a created transform would test nothing.
    ASSERT_EQ(pkMap->GetTextureTransform() != nullptr, kCase.bHasTransform);
    TT* pkController = WithRange(new TT(ConstantTestInterpolator::Float(0.75f)));
    pkController->SetMethod(kCase.uiMethod);
    // Passing the property also makes it the controller's target, which is how the Update on the
    // scene root reaches the controller.
    ASSERT_TRUE(pkController->SetTargetMap(pkMap, kScene.spTexturing));

    kScene.spRoot->Update(1.0f);
    const NiTextureTransform* pkTransform = pkMap->GetTextureTransform();
    ASSERT_NE(pkTransform, nullptr);
    // Exact comparison works because the floats are stored as given and no arithmetic is done on
    // them.
    EXPECT_EQ(pkTransform->GetTranslate(), kCase.kTranslate);
    EXPECT_EQ(pkTransform->GetRotate(), kCase.fRotate);
    EXPECT_EQ(pkTransform->GetScale(), kCase.kScale);
    EXPECT_EQ(pkTransform->GetCenter(),
              kCase.bHasTransform ? NiPoint2(0.25f, 0.75f) : NiPoint2(0.5f, 0.5f));
    EXPECT_EQ(pkTransform->GetTransformMethod(), kCase.bHasTransform ? 1u : 0u);
    // Both an edited and a newly created transform must be marked, since a matrix built from the
    // earlier values would no longer match the components.
    EXPECT_TRUE(pkTransform->IsMatrixDirty());

    // No row can produce -1, so 0.75 proves that the call wrote its output and read the component
    // chosen by the current method.
    float fRead = -1.0f;
    pkController->GetTargetFloatValue(fRead);
    EXPECT_EQ(fRead, 0.75f);
}

// In TranslateU the translation (0.1, 0.2) becomes (0.75, 0.2) and the rest stays. In
// CreatedScaleV the identity scale (1, 1) becomes (1, 0.75) while translation and rotation remain
// zero.
INSTANTIATE_TEST_SUITE_P(
    Components, TextureTransformComponentTest,
    ::testing::Values(
        ComponentCase{"TranslateU", TT::TT_TRANSLATE_U, true, NiPoint2(0.75f, 0.2f), 0.3f,
                      NiPoint2(2, 3)},
        ComponentCase{"TranslateV", TT::TT_TRANSLATE_V, true, NiPoint2(0.1f, 0.75f), 0.3f,
                      NiPoint2(2, 3)},
        ComponentCase{"Rotate", TT::TT_ROTATE, true, NiPoint2(0.1f, 0.2f), 0.75f, NiPoint2(2, 3)},
        ComponentCase{"ScaleU", TT::TT_SCALE_U, true, NiPoint2(0.1f, 0.2f), 0.3f,
                      NiPoint2(0.75f, 3)},
        ComponentCase{"ScaleV", TT::TT_SCALE_V, true, NiPoint2(0.1f, 0.2f), 0.3f,
                      NiPoint2(2, 0.75f)},
        ComponentCase{"CreatedTranslateU", TT::TT_TRANSLATE_U, false, NiPoint2(0.75f, 0), 0,
                      NiPoint2(1, 1)},
        ComponentCase{"CreatedRotate", TT::TT_ROTATE, false, NiPoint2(0, 0), 0.75f, NiPoint2(1, 1)},
        ComponentCase{"CreatedScaleV", TT::TT_SCALE_V, false, NiPoint2(0, 0), 0,
                      NiPoint2(1, 0.75f)}),
    [](const ::testing::TestParamInfo<ComponentCase>& kInfo) { return kInfo.param.pcLabel; });

// The dark map's transform starts with rotation 0.3, so driving it with 0.3 must leave the flag
// clear, and driving it with 0.5 must set it.
TEST_F(PropertyControllerTest, ATextureTransformMarksItsMatrixOnlyWhenAValueChanges) {
    PropertyScene kScene;
    Map* pkMap = kScene.spTexturing->GetDarkMap();
    NiTextureTransform* pkTransform = pkMap->GetTextureTransform();
    // The flag has to be clear here, or the first check after Update could not tell an unchanged
    // value from a changed one.
    ASSERT_FALSE(pkTransform->IsMatrixDirty());
    NiRefPtr<ConstantTestInterpolator> spInterp = ConstantTestInterpolator::Float(0.3f);
    TT* pkController = WithRange(new TT(spInterp));
    pkController->SetMethod(TT::TT_ROTATE);
    ASSERT_TRUE(pkController->SetTargetMap(pkMap, kScene.spTexturing));
    kScene.spRoot->Update(1.0f);
    EXPECT_FALSE(pkTransform->IsMatrixDirty()) << "the same rotation";
    // The controller shares this interpolator, so changing the value in place is enough for the
    // next Update to see it.
    spInterp->m_fFloat = 0.5f;
    kScene.spRoot->Update(2.0f);
    EXPECT_TRUE(pkTransform->IsMatrixDirty());
    // Going from 0.5 to 0.3 is a change again, and nothing in between has rebuilt the matrix.
    // Returning to the original rotation does not clear the flag.
    spInterp->m_fFloat = 0.3f;
    kScene.spRoot->Update(3.0f);
    EXPECT_TRUE(pkTransform->IsMatrixDirty()) << "a set flag stays set";
    EXPECT_EQ(pkTransform->GetRotate(), 0.3f);
    EXPECT_EQ(pkMap->GetTextureTransform(), pkTransform) << "the map keeps its transform";
}

TEST_F(PropertyControllerTest, ATextureTransformFollowsAMapThePropertyReplaces) {
    // The property deletes a map it replaces: the controller must drive the map now at its
    // slot, never the one it found before.
    PropertyScene kScene;
    NiRefPtr<ConstantTestInterpolator> spInterp = ConstantTestInterpolator::Float(0.5f);
    TT* pkController = WithRange(new TT(spInterp));
    pkController->SetMethod(TT::TT_ROTATE);
    ASSERT_TRUE(pkController->SetTargetMap(kScene.spTexturing->GetDarkMap(), kScene.spTexturing));
    kScene.spRoot->Update(1.0f);
    ASSERT_EQ(kScene.spTexturing->GetDarkMap()->GetTextureTransform()->GetRotate(), 0.5f);

    // From here the map found by the first Update is deleted. A pointer kept across this call
    // would dangle, so the lookup must go through the slot again.
    kScene.spTexturing->SetDarkMap(new Map);
    spInterp->m_fFloat = 0.25f;
    kScene.spRoot->Update(2.0f);
    EXPECT_EQ(pkController->GetTargetMap(), kScene.spTexturing->GetDarkMap());
    float fValue = -1.0f;
    pkController->GetTargetFloatValue(fValue);
    EXPECT_EQ(fValue, 0.25f);
    const NiTextureTransform* pkTransform = kScene.spTexturing->GetDarkMap()->GetTextureTransform();
    ASSERT_NE(pkTransform, nullptr) << "the new map gets a transform";
    // The replacement map had no transform, so this value was written into one the controller
    // created during the update.
    EXPECT_EQ(pkTransform->GetRotate(), 0.25f);

    kScene.spTexturing->SetDarkMap(nullptr);
    // Slot 1 still exists but is empty now. The update has to get through without a map to write
    // to.
    kScene.spRoot->Update(3.0f);
    EXPECT_EQ(pkController->GetTargetMap(), nullptr);
    // Puts the marker back, since the 0.25 from the earlier read would hide whether the call wrote
    // anything.
    fValue = -1.0f;
    pkController->GetTargetFloatValue(fValue);
    EXPECT_EQ(fValue, -1.0f) << "without a map the value is left alone";
}

// The keys (0, 0) and (4, 2) make the rotation half the time within one cycle. Looping takes time
// 5 back to 1, giving 0.5, and 6.5 back to 2.5, giving 1.25.
TEST_F(PropertyControllerTest, TheTextureTransformFollowsItsKeysAtScriptedTimes) {
    PropertyScene kScene;
    // The glow map has no transform; its rotation runs 0 to 2 over 0 to 4, looping.
    TT* pkController = new TT(new NiFloatInterpolator(MakeLinearFloatData({0, 4}, {0, 2})));
    pkController->SetMethod(TT::TT_ROTATE);
    pkController->SetCycleType(NiTimeController::LOOP);
    ASSERT_TRUE(pkController->SetTargetMap(kScene.spTexturing->GetGlowMap(), kScene.spTexturing));
    // Takes the range 0 to 4 from the interpolator's keys. This controller did not go through
    // WithRange, so without the call its time would not advance.
    pkController->ResetKeyTimeRange();
    EXPECT_STREQ(pkController->GetControllerID(), "0-4-TT_ROTATE");
    const struct {
        float fTime;
        float fRotate;
    } akCases[] = {{0.0f, 0.0f}, {1.0f, 0.5f}, {3.0f, 1.5f}, {5.0f, 0.5f}, {6.5f, 1.25f}};
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.fTime);
        kScene.spRoot->Update(kCase.fTime);
        const NiTextureTransform* pkTransform =
            kScene.spTexturing->GetGlowMap()->GetTextureTransform();
        ASSERT_NE(pkTransform, nullptr);
        // Uses a tolerance because the value comes from wrapped time and linear interpolation,
        // which may round.
        EXPECT_NEAR(pkTransform->GetRotate(), kCase.fRotate, 1e-5f);
        EXPECT_EQ(pkTransform->GetScale(), NiPoint2(1, 1));
    }
    // The dark map's transform is not touched.
    EXPECT_EQ(kScene.spTexturing->GetDarkMap()->GetTextureTransform()->GetRotate(), 0.3f);
}

// The first fields are the input of one SetTargetMap call, the rest is what must hold afterwards.
// Rows with bResult false expect the shader flag and slot 1 from the first binding unchanged.
struct SetMapCase {
    const char* pcLabel;
    // Which map is given: 0 null, 1 the dark map, 2 shader map 2, 3 a map of no property.
    int iMap;
    bool bOwnTarget; // the controller targets the scene's texturing property first
    // The property passed to SetTargetMap: 0 none, 1 the scene's, 2 another scene's.
    int iProperty;
    bool bResult;
    bool bShader;
    std::uint32_t uiSlot;
    // Whether the scene's texturing property is the target after the call. False says only that it
    // is not, whichever target there is instead.
    bool bTargetAfter;
};

void PrintTo(const SetMapCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class TextureTransformSetMapTest : public PropertyControllerTest,
                                   public ::testing::WithParamInterface<SetMapCase> {};

// The controller starts on shader map 1 (set through a first SetTargetMap on a property of
// its own), so that every case shows which of slot and flag change.
TEST_P(TextureTransformSetMapTest, SetTargetMapFindsTheSlot) {
    const SetMapCase& kCase = GetParam();
    PropertyScene kScene;
    PropertyScene kOther;
    NiRefPtr<TT> spController = new TT;
    // Sets the shader flag and slot 1 as a starting point that differs from a new controller's
    // flag, so a failed call that reset it would be noticed.
    ASSERT_TRUE(
        spController->SetTargetMap(kOther.spTexturing->GetShaderMapAt(1), kOther.spTexturing));
    // Drops the other scene's property as target but keeps flag and slot, which the ID read next
    // confirms.
    spController->SetTarget(kCase.bOwnTarget ? static_cast<NiObjectNET*>(kScene.spTexturing)
                                             : nullptr);
    // Reading the ID here also fills the cache, so the later read would expose an old string after
    // a successful change of slot.
    const char* pcBefore = spController->GetControllerID();
    EXPECT_STREQ(pcBefore, "1-1-TT_TRANSLATE_U");

    // A map that neither scene's property holds, so the search through both arrays has to fail.
    Map kLoose;
    Map* apkMaps[] = {nullptr, kScene.spTexturing->GetDarkMap(),
                      kScene.spTexturing->GetShaderMapAt(2), &kLoose};
    Map* pkMap = apkMaps[kCase.iMap];
    NiTexturingProperty* apkProperties[] = {nullptr, kScene.spTexturing, kOther.spTexturing};
    EXPECT_EQ(spController->SetTargetMap(pkMap, apkProperties[kCase.iProperty]), kCase.bResult);
    EXPECT_EQ(spController->GetUsesShaderMap(), kCase.bShader);
    EXPECT_EQ(spController->GetMapSlot(), kCase.uiSlot);
    EXPECT_EQ(spController->GetTarget() == kScene.spTexturing, kCase.bTargetAfter);
    const std::string kID = spController->GetControllerID();
    EXPECT_EQ(kID, std::to_string(kCase.bShader ? 1 : 0) + "-" + std::to_string(kCase.uiSlot) +
                       "-TT_TRANSLATE_U");
    // Skipped for a null map, where success means that the slot was kept and not that a given map
    // was found.
    if (kCase.bResult && pkMap) {
        EXPECT_EQ(spController->GetTargetMap(), pkMap);
    }
    // Detaches the controller while the scenes and their properties still exist.
    spController->SetTarget(nullptr);
}

// OwnTargetWinsOverTheProperty passes the other scene's property, yet the dark map is found,
// because the search uses the target already set. MapOfAnotherProperty has no target, so the
// passed property is searched, does not hold the map, and the call returns false with shader map 1
// still selected.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextureTransformSetMapTest,
    ::testing::Values(SetMapCase{"NullMap", 0, true, 0, true, true, 1, true},
                      SetMapCase{"StandardMap", 1, true, 0, true, false, 1, true},
                      SetMapCase{"ShaderMap", 2, true, 0, true, true, 2, true},
                      SetMapCase{"PropertyBecomesTheTarget", 2, false, 1, true, true, 2, true},
                      SetMapCase{"OwnTargetWinsOverTheProperty", 1, true, 2, true, false, 1, true},
                      SetMapCase{"MapOfAnotherProperty", 1, false, 2, false, true, 1, false},
                      SetMapCase{"NoTargetNoProperty", 1, false, 0, false, true, 1, false},
                      SetMapCase{"MapOfNoArray", 3, true, 0, false, true, 1, true}),
    [](const ::testing::TestParamInfo<SetMapCase>& kInfo) { return kInfo.param.pcLabel; });

// The slot number outlives a change of target, so it may point past the arrays of the new one.
// Such a lookup must give null and leave both the old and the new property untouched, and it must
// recover once the target fits again.
TEST_F(PropertyControllerTest, ASlotPastTheMapsOrAnotherTargetFindsNoMap) {
    PropertyScene kScene;
    NiRefPtr<ConstantTestInterpolator> spInterp = ConstantTestInterpolator::Float(0.75f);
    TT* pkController = WithRange(new TT(spInterp));
    ASSERT_TRUE(pkController->SetTargetMap(kScene.spTexturing->GetGlowMap(), kScene.spTexturing));
    EXPECT_EQ(pkController->GetMapSlot(), NiTexturingProperty::GLOW_INDEX);

    // A property holding only a base map has no slot 4: the cache goes with the old target.
    NiRefPtr<NiTexturingProperty> spSmall = new NiTexturingProperty;
    spSmall->SetBaseMap(new Map(nullptr, 0));
    pkController->SetTarget(spSmall);
    EXPECT_EQ(pkController->GetTargetMap(), nullptr);
    // Updates the controller directly, because spSmall is not attached to the scene and an Update
    // on the root would not reach it.
    pkController->Update(1.0f);
    EXPECT_EQ(spSmall->GetBaseMap()->GetTextureTransform(), nullptr);
    // A glow map still cached from the old target would have been given a transform by this
    // update.
    EXPECT_EQ(kScene.spTexturing->GetGlowMap()->GetTextureTransform(), nullptr);
    float fRead = -1.0f;
    pkController->GetTargetFloatValue(fRead);
    EXPECT_EQ(fRead, -1.0f) << "no map: the output is left alone";

    // A shader slot past the shader maps, and a property without any, find nothing either.
    pkController->SetTarget(kScene.spTexturing);
    ASSERT_TRUE(
        pkController->SetTargetMap(kScene.spTexturing->GetShaderMapAt(2), kScene.spTexturing));
    // Shader slot 2 now meets a property with no shader maps at all, a different case from the
    // shorter array tried next.
    pkController->SetTarget(spSmall);
    EXPECT_TRUE(pkController->GetUsesShaderMap());
    EXPECT_EQ(pkController->GetTargetMap(), nullptr);
    NiRefPtr<NiTexturingProperty> spTwoShaders = new NiTexturingProperty;
    // Filling index 1 makes the shader maps end there, so slot 2 lies just past the last one.
    spTwoShaders->SetShaderMap(1, new NiTexturingProperty::ShaderMap);
    pkController->SetTarget(spTwoShaders);
    EXPECT_EQ(pkController->GetTargetMap(), nullptr);
    pkController->Update(2.0f);
    EXPECT_EQ(spTwoShaders->GetShaderMapAt(1)->GetTextureTransform(), nullptr);

    // Back on a target with the slot, the map is found and animated.
    pkController->SetTarget(kScene.spTexturing);
    EXPECT_EQ(pkController->GetTargetMap(), kScene.spTexturing->GetShaderMapAt(2));
    pkController->Update(3.0f);
    ASSERT_NE(kScene.spTexturing->GetShaderMapAt(2)->GetTextureTransform(), nullptr);
    // One entry for each of the three direct updates: the interpolator is sampled even when there
    // is no map to receive the value.
    EXPECT_EQ(spInterp->m_kTimes.size(), 3u);
    pkController->SetTarget(nullptr);
}

TEST_F(PropertyControllerTest, TextureTransformPosesAndCopiesCarryItsFields) {
    PropertyScene kScene;
    NiRefPtr<TT> spController = new TT;
    spController->SetMethod(TT::TT_SCALE_U);
    ASSERT_TRUE(spController->SetTargetMap(kScene.spTexturing->GetDarkMap(), kScene.spTexturing));
    // The pose captures the value the target holds now. The dark map's horizontal scale is 2, so
    // that is what the interpolator must return.
    NiInterpolatorPtr spPose = spController->MakePoseInterpolator();
    float fValue = 0.0f;
    ASSERT_TRUE(spPose->UpdateFloat(0.0f, nullptr, fValue));
    EXPECT_EQ(fValue, 2.0f);
    // A map without a transform reads 0.
    ASSERT_TRUE(spController->SetTargetMap(kScene.spTexturing->GetBaseMap()));
    // The 9 must be overwritten with 0. This differs from having no map at all, where the output
    // keeps its old content.
    fValue = 9.0f;
    spController->GetTargetFloatValue(fValue);
    EXPECT_EQ(fValue, 0.0f);

    // Copies carry the three fields but no target (the target was not cloned); each field
    // alone makes a difference.
    spController->SetTarget(nullptr);
    // Changes one field per pass on a fresh copy: the method, then the shader flag, then the slot.
    for (int iField = 0; iField < 3; iField++) {
        NiRefPtr<TT> spCopy = NiDynamicCast<TT>(spController->Clone());
        ASSERT_NE(spCopy, nullptr);
        EXPECT_TRUE(spCopy->IsEqual(spController));
        EXPECT_EQ(spCopy->GetTargetMap(), nullptr);
        EXPECT_STREQ(spCopy->GetControllerID(), "0-0-TT_SCALE_U");
        if (iField == 0) {
            spCopy->SetMethod(TT::TT_SCALE_V);
        } else if (iField == 1) {
            // Shader map 0 has the same slot number as the base map, so only the shader flag
            // differs from the original.
            ASSERT_TRUE(
                spCopy->SetTargetMap(kScene.spTexturing->GetShaderMapAt(0), kScene.spTexturing));
        } else {
            // The dark map is a standard map like the base map, so only the slot differs, 1
            // instead of 0.
            ASSERT_TRUE(spCopy->SetTargetMap(kScene.spTexturing->GetDarkMap(), kScene.spTexturing));
        }
        // SetTargetMap gave the copy a target, which the original lacks. Removing it makes sure
        // that the inequality comes from the field under test.
        spCopy->SetTarget(nullptr);
        EXPECT_FALSE(spCopy->IsEqual(spController)) << "field " << iField;
    }
}

// ---- flip controller ----

// FlipOnBase
//   A flip controller over the scene's four flip textures, onto uiTargetMap of the scene's
//   texturing property, driven by the constant value fValue.
NiFlipController* FlipOnBase(PropertyScene& kScene, float fValue,
                             std::uint32_t uiTargetMap = NiTexturingProperty::BASE_INDEX) {
    // The constant value stands for the texture index before truncation, so the update time has no
    // influence on the choice as long as the controller runs.
    NiFlipController* pkFlip =
        WithRange(new NiFlipController(ConstantTestInterpolator::Float(fValue)));
    for (std::uint32_t ui = 0; ui < kScene.kFlips.size(); ui++) {
        pkFlip->SetTexture(kScene.kFlips[ui], ui);
    }
    pkFlip->SetTargetMap(uiTargetMap);
    // Attaches the controller to the property, so that an Update on the scene root reaches it.
    pkFlip->SetTarget(kScene.spTexturing);
    return pkFlip;
}

struct FlipValueCase {
    const char* pcLabel;
    float fValue;
    // The index expected after truncation and limiting to the four textures, so between 0 and 3.
    std::uint32_t uiIndex;
};

void PrintTo(const FlipValueCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class FlipValueTest : public PropertyControllerTest,
                      public ::testing::WithParamInterface<FlipValueCase> {};

// The value is cut toward zero and held within the texture list before it is used as an index. The
// base map starts with spBase, so even index 0 is a visible change.
TEST_P(FlipValueTest, TheTruncatedValuePicksTheTexture) {
    const FlipValueCase& kCase = GetParam();
    PropertyScene kScene;
    NiFlipController* pkFlip = FlipOnBase(kScene, kCase.fValue);
    kScene.spRoot->Update(1.0f);
    EXPECT_EQ(pkFlip->GetIndex(), kCase.uiIndex);
    EXPECT_EQ(kScene.spTexturing->GetBaseTexture(), kScene.kFlips[kCase.uiIndex]);
    float fRead = -1.0f;
    pkFlip->GetTargetFloatValue(fRead);
    // Reading back gives the index in use and not the raw value: the 7.9 case reads 3.
    EXPECT_EQ(fRead, static_cast<float>(kCase.uiIndex));
}

// Truncation takes 2.99 to 2 and -0.5 to 0, and limiting takes 7.9 to 3. The huge, infinite and
// NaN rows matter because converting a float outside the integer's range is undefined in C++, so
// the limits have to be applied before the cast.
INSTANTIATE_TEST_SUITE_P(
    Values, FlipValueTest,
    ::testing::Values(FlipValueCase{"PastTheEnd", 7.9f, 3},
                      FlipValueCase{"JustBelowThree", 2.99f, 2}, FlipValueCase{"Zero", 0.0f, 0},
                      FlipValueCase{"One", 1.0f, 1}, FlipValueCase{"Four", 4.0f, 3},
                      FlipValueCase{"NegativeFraction", -0.5f, 0},
                      FlipValueCase{"Negative", -3.0f, 0}, FlipValueCase{"Huge", 1e30f, 3},
                      FlipValueCase{"HugeNegative", -FLT_MAX, 0},
                      FlipValueCase{"Infinite", std::numeric_limits<float>::infinity(), 3},
                      FlipValueCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), 0}),
    [](const ::testing::TestParamInfo<FlipValueCase>& kInfo) { return kInfo.param.pcLabel; });

// One target number covers both arrays: small numbers are standard slots, and numbers from 1024 on
// are shader maps.
struct FlipMapCase {
    const char* pcLabel;
    std::uint32_t uiTargetMap;
    const char* pcID;
    // What receives texture 2: -1 nothing, 0 to 6 a standard slot, 1024 on shader maps.
    int iReceiver;
};

void PrintTo(const FlipMapCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class FlipMapTest : public PropertyControllerTest,
                    public ::testing::WithParamInterface<FlipMapCase> {};

// The scene's property has base, dark and glow maps and shader maps 0 to 2.
TEST_P(FlipMapTest, TheTargetMapReceivesTheTextureWhenThePropertyHasIt) {
    const FlipMapCase& kCase = GetParam();
    PropertyScene kScene;
    // The value 2.5 truncates to index 2, so kFlips[2] is the texture to look for on the receiving
    // map.
    NiFlipController* pkFlip = FlipOnBase(kScene, 2.5f, kCase.uiTargetMap);
    EXPECT_STREQ(pkFlip->GetControllerID(), kCase.pcID);
    kScene.spRoot->Update(1.0f);
    EXPECT_EQ(pkFlip->GetIndex(), 2u);
    const NiTexturingProperty& kProperty = *kScene.spTexturing;
    // Goes through all the slots to show that no other map changed. Had the controller made a map
    // with the texture in an empty slot, it would turn up here and fail against the expected null.
    for (std::uint32_t ui = 0; ui < kProperty.GetMaps().GetSize(); ui++) {
        if (const Map* pkMap = kProperty.GetMap(ui)) {
            // The receiver must hold kFlips[2]. Otherwise the base map keeps spBase and the other
            // maps keep having no texture.
            const NiTexture* pkExpected =
                static_cast<int>(ui) == kCase.iReceiver
                    ? static_cast<NiTexture*>(kScene.kFlips[2])
                    : (ui == 0 ? static_cast<NiTexture*>(kScene.spBase) : nullptr);
            EXPECT_EQ(pkMap->GetTexture(), pkExpected) << "slot " << ui;
        }
    }
    for (std::uint32_t ui = 0; ui < kProperty.GetShaderMapCount(); ui++) {
        // The offset is added to the loop index, so target 1026 matches shader map 2.
        const bool bReceives = kCase.iReceiver == static_cast<int>(1024 + ui);
        EXPECT_EQ(kProperty.GetShaderMapAt(ui)->GetTexture(),
                  bReceives ? static_cast<NiTexture*>(kScene.kFlips[2]) : nullptr)
            << "shader map " << ui;
    }
}

// The rows sit on both sides of each limit: 1023 is just below the shader maps, and 1027 is one
// past the last of the three. The largest number has the ID "-1", so the ID prints the target as a
// signed integer.
INSTANTIATE_TEST_SUITE_P(Maps, FlipMapTest,
                         ::testing::Values(FlipMapCase{"Base", 0, "0", 0},
                                           FlipMapCase{"Dark", 1, "1", 1},
                                           FlipMapCase{"EmptySlot", 3, "3", -1},
                                           FlipMapCase{"PastTheSlots", 20, "20", -1},
                                           FlipMapCase{"BelowTheShaderMaps", 1023, "1023", -1},
                                           FlipMapCase{"ShaderMap0", 1024, "1024", 1024},
                                           FlipMapCase{"ShaderMap2", 1026, "1026", 1026},
                                           FlipMapCase{"PastTheShaderMaps", 1027, "1027", -1},
                                           FlipMapCase{"Largest", 0xFFFFFFFF, "-1", -1}),
                         [](const ::testing::TestParamInfo<FlipMapCase>& kInfo) {
                             return kInfo.param.pcLabel;
                         });

TEST_F(PropertyControllerTest, AFlipControllerWithoutTexturesOrShaderMapsAppliesNothing) {
    PropertyScene kScene;
    NiRefPtr<ConstantTestInterpolator> spInterp = ConstantTestInterpolator::Float(1.0f);
    NiFlipController* pkEmpty = WithRange(new NiFlipController(spInterp));
    pkEmpty->SetTarget(kScene.spTexturing);
    EXPECT_EQ(pkEmpty->GetTextureCount(), 0u);
    kScene.spRoot->Update(1.0f);
    // The interpolator was asked once although there is no texture to choose from.
    EXPECT_EQ(spInterp->m_kTimes.size(), 1u);
    EXPECT_EQ(pkEmpty->GetIndex(), 0u);
    EXPECT_EQ(kScene.spTexturing->GetBaseTexture(), kScene.spBase);

    // A property without shader maps: the shader-map target finds nothing.
    NiRefPtr<NiTexturingProperty> spPlain = new NiTexturingProperty;
    spPlain->SetBaseMap(new Map(kScene.spBase, 0));
    NiFlipController* pkFlip = FlipOnBase(kScene, 1.0f, 1024);
    pkFlip->SetTarget(spPlain);
    // spPlain is outside the scene, so the controller is updated directly.
    pkFlip->Update(1.0f);
    // The index follows the value even when no map can take the texture.
    EXPECT_EQ(pkFlip->GetIndex(), 1u);
    EXPECT_EQ(spPlain->GetBaseTexture(), kScene.spBase);
    pkFlip->SetTarget(nullptr);
}

TEST_F(PropertyControllerTest, TheFlipTextureListGrowsAndIsSharedByCopies) {
    PropertyScene kScene;
    NiRefPtr<NiFlipController> spFlip = new NiFlipController;
    EXPECT_EQ(spFlip->GetTextureCount(), 0u);
    // Setting index 3 in an empty list grows it to four entries and leaves 0 to 2 null.
    spFlip->SetTexture(kScene.kFlips[3], 3);
    EXPECT_EQ(spFlip->GetTextureCount(), 4u);
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        EXPECT_EQ(spFlip->GetTextureAt(ui), nullptr) << ui;
    }
    EXPECT_EQ(spFlip->GetTextureAt(3), kScene.kFlips[3]);
    // Reading one past the end gives null instead of failing.
    EXPECT_EQ(spFlip->GetTextureAt(4), nullptr);
    spFlip->SetTexture(kScene.kFlips[1], 1);
    // Adding one to this index wraps to 0 in 32 bits, so it cannot be turned into a new size. The
    // call must leave the list at four entries.
    spFlip->SetTexture(kScene.kFlips[0], 0xFFFFFFFF);
    EXPECT_EQ(spFlip->GetTextureCount(), 4u);
    // Taken after the list is filled, so it already includes the references held by the scene and
    // by spFlip.
    const std::uint32_t uiRefs = kScene.kFlips[3]->GetRefCount();

    spFlip->SetTargetMap(1026);
    EXPECT_STREQ(spFlip->GetControllerID(), "1026");
    // The ID was read just before, so this change checks that a cached "1026" is dropped.
    spFlip->SetTargetMap(5);
    EXPECT_STREQ(spFlip->GetControllerID(), "5");

    NiRefPtr<NiFlipController> spClone = NiDynamicCast<NiFlipController>(spFlip->Clone());
    ASSERT_NE(spClone, nullptr);
    EXPECT_EQ(spClone->GetTargetMap(), 5u);
    ASSERT_EQ(spClone->GetTextureCount(), 4u);
    EXPECT_EQ(spClone->GetTextureAt(1), kScene.kFlips[1]);
    EXPECT_EQ(spClone->GetTextureAt(3), kScene.kFlips[3]);
    EXPECT_EQ(kScene.kFlips[3]->GetRefCount(), uiRefs + 1) << "shared, one more reference";
    EXPECT_TRUE(spClone->IsEqual(spFlip));
    // Textures are not compared, the target map is.
    spClone->SetTexture(nullptr, 3);
    EXPECT_TRUE(spClone->IsEqual(spFlip));
    spClone->SetTargetMap(6);
    EXPECT_FALSE(spClone->IsEqual(spFlip));
    // The clone already gave up its reference when its entry 3 was set to null. Destroying it must
    // not release the texture a second time, nor touch the list in spFlip.
    spClone = nullptr;
    EXPECT_EQ(kScene.kFlips[3]->GetRefCount(), uiRefs);
}

// ---- flip controllers of older files ----

// OldFlipFile
//   A flip controller (CLAMP, key range 0 to 0) of the version onto map 1026 with the given
//   texture links: before 10.1.0.104 after the start time and interval, from it after the
//   interpolator link (null) and, up to 10.1.0.108, the manager-controlled byte ucManaged.
std::vector<std::uint8_t> FlipFile(std::uint32_t uiVersion, float fStart, float fDelta,
                                   std::uint32_t uiTextures, std::uint8_t ucManaged = 0) {
    SceneFile kFile(uiVersion, {"NiFlipController"});
    kFile.BeginObject(0);
    WriteTimeControllerFields(kFile, NULL_LINK, 0x000C, 0.0f, 0.0f, NULL_LINK);
    // Decides the layout of all that follows: old files carry the start time and interval, newer
    // ones an interpolator link. fStart and fDelta are therefore ignored for newer versions.
    const bool bOld = uiVersion < NiStreamVersion(10, 1, 0, 104);
    if (!bOld) {
        if (uiVersion <= NiStreamVersion(10, 1, 0, 108)) {
            kFile.Bytes().U8(ucManaged);
        }
        kFile.Bytes().U32(NULL_LINK);
    }
    kFile.Bytes().U32(1026);
    if (bOld) {
        kFile.Bytes().Float(fStart).Float(fDelta);
    }
    // Null links suffice, since the number of textures is what shapes the keys. Tests that need
    // real textures set them after loading.
    kFile.Links(std::vector<std::uint32_t>(uiTextures, NULL_LINK));
    const ByteBuilder& kBuilt = kFile.Finish();
    // Copies the bytes out, because kBuilt refers to data obtained from the local kFile, which
    // ends with this function.
    return std::vector<std::uint8_t>(kBuilt.Data(), kBuilt.Data() + kBuilt.Size());
}

struct OldFlipCase {
    const char* pcLabel;
    float fStart;
    float fDelta;
    std::uint32_t uiTextures;
    // The keys (time, value); none when the keys collapsed or there were none.
    std::vector<std::pair<float, float>> kKeys;
    // True when the channel holds one constant value in place of keys.
    bool bPosed;
    // The key range expected on the controller after loading, which may be kept even when the keys
    // are gone.
    float fLo;
    float fHi;
};

void PrintTo(const OldFlipCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class OldFlipTest : public PropertyControllerTest,
                    public ::testing::WithParamInterface<OldFlipCase> {};

TEST_P(OldFlipTest, TheStartTimeAndIntervalBecomeStepKeys) {
    const OldFlipCase& kCase = GetParam();
    const std::vector<std::uint8_t> kBytes =
        FlipFile(NiStreamVersion(10, 1, 0, 103), kCase.fStart, kCase.fDelta, kCase.uiTextures);
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
    NiFlipController* pkFlip = NiDynamicCast<NiFlipController>(kStream.GetObjectAt(0));
    ASSERT_NE(pkFlip, nullptr);
    // Even at this old version the target number is read as it was written, here shader map 2.
    EXPECT_EQ(pkFlip->GetTargetMap(), 1026u);
    EXPECT_EQ(pkFlip->GetTextureCount(), kCase.uiTextures);
    EXPECT_EQ(pkFlip->GetLoKeyTime(), kCase.fLo);
    EXPECT_EQ(pkFlip->GetHiKeyTime(), kCase.fHi);
    NiFloatInterpolator* pkInterp = NiDynamicCast<NiFloatInterpolator>(pkFlip->GetInterpolator());
    ASSERT_NE(pkInterp, nullptr);
    EXPECT_EQ(pkInterp->GetChannelPosed(0), kCase.bPosed);
    // Must stop on a mismatch, because the loop below indexes the loaded keys by the size of the
    // expected list.
    ASSERT_EQ(pkInterp->GetKeyCount(0), kCase.kKeys.size());
    if (!kCase.kKeys.empty()) {
        EXPECT_EQ(pkInterp->GetKeyType(0), K::STEPKEY);
        const NiAnimKey* pkKeys = pkInterp->GetKeyArray(0);
        for (std::uint32_t ui = 0; ui < kCase.kKeys.size(); ui++) {
            // The array is typed by the base key, so an element is reached through the stride and
            // then cast to the float key it is.
            const auto* pkKey =
                static_cast<const NiFloatKey*>(K::GetKeyAt(pkKeys, ui, pkInterp->GetKeyStride(0)));
            EXPECT_EQ(pkKey->m_fTime, kCase.kKeys[ui].first) << "key " << ui;
            EXPECT_EQ(pkKey->m_fValue, kCase.kKeys[ui].second) << "key " << ui;
        }
    }
    ExpectEveryCutFails(kBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OldFlipTest,
    ::testing::Values(OldFlipCase{"ThreeTextures",
                                  1.0f,
                                  0.5f,
                                  3,
                                  {{1, 0}, {1.5f, 1}, {2, 2}, {2.5f, 2}},
                                  false,
                                  1.0f,
                                  2.5f},
                      OldFlipCase{"OneTextureCollapses", 2.0f, 0.25f, 1, {}, true, 2.0f, 2.25f},
                      OldFlipCase{"NoTextures", 1.0f, 0.5f, 0, {}, false, 0.0f, 0.0f}),
    [](const ::testing::TestParamInfo<OldFlipCase>& kInfo) { return kInfo.param.pcLabel; });

TEST_F(PropertyControllerTest, AnOldFlipBookPlaysOneTextureAnInterval) {
    const std::vector<std::uint8_t> kBytes =
        FlipFile(NiStreamVersion(10, 1, 0, 103), 1.0f, 0.5f, 3);
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
    NiFlipController* pkFlip = NiDynamicCast<NiFlipController>(kStream.GetObjectAt(0));
    ASSERT_NE(pkFlip, nullptr);
    PropertyScene kScene;
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        // The file holds only null links, so the list has three empty entries. They are filled
        // here without changing the count the keys were made for.
        pkFlip->SetTexture(kScene.kFlips[ui], ui);
    }
    pkFlip->SetTarget(kScene.spTexturing);
    // The key range clamps the time to 1 to 2.5.
    const struct {
        // Step keys hold a value until the next key: 1.7 lies between 1.5 and 2 and picks texture
        // 1. Time 0.5 is clamped to 1 and picks 0, and 3 is clamped to 2.5 and picks 2.
        float fTime;
        std::uint32_t uiIndex;
    } akCases[] = {{0.5f, 0}, {1.2f, 0}, {1.7f, 1}, {2.1f, 2}, {2.4f, 2}, {3.0f, 2}};
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.fTime);
        kScene.spRoot->Update(kCase.fTime);
        EXPECT_EQ(pkFlip->GetIndex(), kCase.uiIndex);
        // The file's target number 1026 means shader map 2.
        EXPECT_EQ(kScene.spTexturing->GetShaderMapAt(2)->GetTexture(),
                  kScene.kFlips[kCase.uiIndex]);
    }
    // Takes the controller off its target while the scene still exists. kScene is declared after
    // kStream and is destroyed before it.
    pkFlip->SetTarget(nullptr);
}

TEST_F(PropertyControllerTest, FlipFilesFrom10_1_0_104LinkTheirInterpolator) {
    // The three versions cover a file with the managed byte at 0, one with it at 1, and one whose
    // layout no longer has it.
    for (const auto& kCase : {std::pair{NiStreamVersion(10, 1, 0, 104), std::uint8_t{0}},
                              std::pair{NiStreamVersion(10, 1, 0, 106), std::uint8_t{1}},
                              std::pair{NiStreamVersion(20, 0, 0, 4), std::uint8_t{0}}}) {
        SCOPED_TRACE(kCase.first);
        const std::vector<std::uint8_t> kBytes = FlipFile(kCase.first, 0, 0, 2, kCase.second);
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
        NiFlipController* pkFlip = NiDynamicCast<NiFlipController>(kStream.GetObjectAt(0));
        ASSERT_NE(pkFlip, nullptr);
        // A null interpolator link stays null. No interpolator is made up here, unlike for files
        // that carry a start time and interval.
        EXPECT_EQ(pkFlip->GetInterpolator(), nullptr);
        EXPECT_EQ(pkFlip->GetTextureCount(), 2u);
        EXPECT_EQ(pkFlip->GetTargetMap(), 1026u);
        EXPECT_EQ(pkFlip->GetManagerControlled(), kCase.second != 0);
        EXPECT_EQ(pkFlip->GetHiKeyTime(), 0.0f);
        ExpectEveryCutFails(kBytes);
    }
}

TEST_F(PropertyControllerTest, AFlipTextureCountPastTheFileFailsTheLoad) {
    // The file is built with one texture, and its count is then overwritten in place. The rest of
    // the bytes stay valid, so the false count alone must make the load fail.
    std::vector<std::uint8_t> kBytes = FlipFile(NiStreamVersion(10, 1, 0, 103), 1.0f, 0.5f, 1);
    // The count sits before the one link id and the top-level list (count and one id).
    const std::size_t uiCount = kBytes.size() - 4 - 8 - 4;
    // At 4 bytes a link, 0x40000000 entries need a size that wraps to 0 in 32 bits, and 0xFFFFFFFF
    // also overflows. The plain 6 needs 24 bytes where only 12 follow: the one link and the 8
    // bytes of the top-level list.
    for (std::uint32_t uiHuge : {0xFFFFFFFFu, 0x40000000u, 6u}) {
        SCOPED_TRACE(uiHuge);
        // Writes the count low byte first, in the byte order the stream uses.
        kBytes[uiCount] = static_cast<std::uint8_t>(uiHuge);
        kBytes[uiCount + 1] = static_cast<std::uint8_t>(uiHuge >> 8);
        kBytes[uiCount + 2] = static_cast<std::uint8_t>(uiHuge >> 16);
        kBytes[uiCount + 3] = static_cast<std::uint8_t>(uiHuge >> 24);
        NiObjectStream kStream;
        EXPECT_FALSE(LoadFromBytes(kStream, kBytes));
    }
}

} // namespace
