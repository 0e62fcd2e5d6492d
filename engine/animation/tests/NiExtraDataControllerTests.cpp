/*
 * Tests the controllers that animate a node's extra data: a single float, one element of a float
 * array, three neighbouring elements, and a colour. PanelScene supplies the named extra data,
 * Drive attaches a controller to a node, and an update of the tree evaluates the interpolator and
 * writes its value, which the tests read back through the scene's own references. Behaviour common
 * to the four kinds runs through KindCase, index limits through IndexCase and older file layouts
 * through OldFileCase. The constant interpolator records the times it is asked for, which
 * separates an update that evaluated without writing from one that never evaluated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/animation/NiBlendColorInterpolator.h"
#include "engine/animation/NiBlendFloatInterpolator.h"
#include "engine/animation/NiBlendPoint3Interpolator.h"
#include "engine/animation/NiColorData.h"
#include "engine/animation/NiColorExtraDataController.h"
#include "engine/animation/NiColorInterpolator.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatExtraDataController.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiFloatsExtraDataController.h"
#include "engine/animation/NiFloatsExtraDataPoint3Controller.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/animation/NiPosData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/animation/tests/ConstantTestInterpolator.h"
#include "engine/animation/tests/LegacyControllerTestSupport.h"
#include "engine/core/object/NiColorExtraData.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiFloatExtraData.h"
#include "engine/core/object/NiFloatsExtraData.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/scene/NiNode.h"
#include "engine/startup/tests/SceneFileWriter.h"
#include "tools/animdata/AnimationSamples.h"

namespace {

using K = NiKeyLibrary;

// The elements the float array of the panel starts with.
const std::vector<float> START_ELEMENTS = {0, 1, 2, 3, 4, 5, 6};

// Runs the animation library with the constant interpolator loadable.
class ExtraDataControllerTest : public AnimationTest {
protected:
    void StartTestLibraries() override {
        AnimationTest::StartTestLibraries();
        NiLoaderRegistry::RegisterLoader(ConstantTestInterpolator::CLASS_NAME,
                                         ConstantTestInterpolator::CreateObject);
    }
    void StopTestLibraries() override {
        // Unregistering comes before the base stops its libraries, the reverse of the start order.
        NiLoaderRegistry::UnregisterLoader(ConstantTestInterpolator::CLASS_NAME);
        AnimationTest::StopTestLibraries();
    }
};

// A headless scene: Screen holds Panel, which carries the float extra data Glow (0.5), the
// float array Blend (0 to 6) and the colour Tint (white), and Bare, which carries none.
struct PanelScene {
    // The member initialisers further down have already created the objects when this body runs,
    // so it only names and links them.
    PanelScene() {
        spRoot->SetName("Screen");
        spPanel->SetName("Panel");
        spBare->SetName("Bare");
        spRoot->AttachChild(spPanel);
        spRoot->AttachChild(spBare);
        // The panel and this struct both refer to the same extra data object, so a value written
        // by a controller on the panel shows up through the member.
        spPanel->AddExtraData("Glow", spGlow);
        spPanel->AddExtraData("Blend", spBlend);
        spPanel->AddExtraData("Tint", spTint);
    }
    std::vector<float> Elements() const {
        // Returns a copy, so a later update does not change a result already taken.
        return std::vector<float>(spBlend->GetArray(), spBlend->GetArray() + spBlend->GetSize());
    }
    NiColorRGBA Tint() const {
        NiColorRGBA kColor;
        spTint->GetValue(kColor.r, kColor.g, kColor.b, kColor.a);
        return kColor;
    }
    // Whether every extra data holds what it started with.
    bool Untouched() const {
        // Exact comparison works because these values are stored as given and never computed.
        return spGlow->GetValue() == 0.5f && Elements() == START_ELEMENTS &&
               Tint() == NiColorRGBA(1, 1, 1, 1);
    }
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiNode> spPanel = new NiNode;
    NiRefPtr<NiNode> spBare = new NiNode;
    NiRefPtr<NiFloatExtraData> spGlow = new NiFloatExtraData(0.5f);
    // The count 7 has to match the length of START_ELEMENTS, since that many floats are read from
    // the pointer.
    NiRefPtr<NiFloatsExtraData> spBlend = new NiFloatsExtraData(7, START_ELEMENTS.data());
    NiRefPtr<NiColorExtraData> spTint = new NiColorExtraData(1.0f, 1.0f, 1.0f, 1.0f);
};

// Drive
//   pkController driving pkTarget with the key range 0 to 2.
template <class T>
T* Drive(T* pkController, NiObjectNET* pkTarget) {
    // Once targeted, the controller is kept alive by the node, which is why many callers pass a
    // fresh object and ignore the result. A test that moves a controller between nodes has to hold
    // its own reference.
    pkController->SetTarget(pkTarget);
    pkController->SetLoKeyTime(0.0f);
    pkController->SetHiKeyTime(2.0f);
    return pkController;
}

void ExpectNear(const std::vector<float>& kActual, const std::vector<float>& kExpected) {
    // This check must be fatal: it leaves the helper before the loop could index past the end of
    // the shorter vector. It ends only the helper, not the calling test.
    ASSERT_EQ(kActual.size(), kExpected.size());
    for (std::size_t ui = 0; ui < kActual.size(); ui++) {
        EXPECT_NEAR(kActual[ui], kExpected[ui], 1e-5f) << "element " << ui;
    }
}

void ExpectNear(const NiColorRGBA& kActual, const NiColorRGBA& kExpected) {
    EXPECT_NEAR(kActual.r, kExpected.r, 1e-5f);
    EXPECT_NEAR(kActual.g, kExpected.g, 1e-5f);
    EXPECT_NEAR(kActual.b, kExpected.b, 1e-5f);
    EXPECT_NEAR(kActual.a, kExpected.a, 1e-5f);
}

// Lines
//   The debug strings of pkObject as texts.
std::vector<std::string> Lines(NiObject* pkObject) {
    NiDebugStringArray kStrings;
    pkObject->GetDebugStrings(kStrings);
    std::vector<std::string> kLines;
    for (std::uint32_t ui = 0; ui < kStrings.GetSize(); ui++) {
        // Copies the text into a std::string, so the result outlives the local string array.
        kLines.emplace_back(kStrings.GetAt(ui));
    }
    return kLines;
}

TEST_F(ExtraDataControllerTest, EachControllerWritesItsExtraDataAtScriptedTimes) {
    PanelScene kScene;
    // All four controllers sit on the same panel, and two of them write into the same array. Their
    // elements do not overlap, so the order in which they run does not matter.
    Drive(new NiFloatExtraDataController(
              "Glow", new NiFloatInterpolator(MakeLinearFloatData({0, 2}, {0, 4}))),
          kScene.spPanel);
    Drive(new NiFloatsExtraDataController(
              "Blend", 2, new NiFloatInterpolator(MakeLinearFloatData({0, 2}, {10, 20}))),
          kScene.spPanel);
    Drive(
        new NiFloatsExtraDataPoint3Controller("Blend", 4,
                                              new NiPoint3Interpolator(MakeLinearPosData(
                                                  {0, 2}, {NiPoint3(1, 2, 3), NiPoint3(3, 4, 5)}))),
        kScene.spPanel);
    Drive(new NiColorExtraDataController(
              "Tint", new NiColorInterpolator(MakeLinearColorData(
                          {0, 2}, {NiColorRGBA(0, 0, 0, 0), NiColorRGBA(1, 0.5f, 0.25f, 1)}))),
          kScene.spPanel);

    // Elements 0, 1 and 3 are nobody's; 2 is the floats controller's, 4 to 6 the point's.
    const struct {
        // Expected state after an update at fTime. At 0.5, a quarter of the way through the keys,
        // the glow is 0 + 0.25 * 4 = 1, element 2 is 10 + 0.25 * 10 = 12.5, and the point is (1,
        // 2, 3) plus 0.25 * 2 in each component, or (1.5, 2.5, 3.5).
        float fTime;
        float fGlow;
        std::vector<float> kElements;
        NiColorRGBA kTint;
    } akCases[] = {
        {0.0f, 0.0f, {0, 1, 10, 3, 1, 2, 3}, NiColorRGBA(0, 0, 0, 0)},
        {0.5f,
         1.0f,
         {0, 1, 12.5f, 3, 1.5f, 2.5f, 3.5f},
         NiColorRGBA(0.25f, 0.125f, 0.0625f, 0.25f)},
        {1.0f, 2.0f, {0, 1, 15, 3, 2, 3, 4}, NiColorRGBA(0.5f, 0.25f, 0.125f, 0.5f)},
        {2.0f, 4.0f, {0, 1, 20, 3, 3, 4, 5}, NiColorRGBA(1, 0.5f, 0.25f, 1)},
        {3.0f, 4.0f, {0, 1, 20, 3, 3, 4, 5}, NiColorRGBA(1, 0.5f, 0.25f, 1)},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.fTime);
        // One scene runs through the cases in order, each update overwriting the last. Time 3 lies
        // past the high key time of 2, so it repeats the values of time 2.
        kScene.spRoot->Update(kCase.fTime);
        EXPECT_NEAR(kScene.spGlow->GetValue(), kCase.fGlow, 1e-5f);
        ExpectNear(kScene.Elements(), kCase.kElements);
        ExpectNear(kScene.Tint(), kCase.kTint);
    }
}

// ---- controller IDs ----

TEST_F(ExtraDataControllerTest, TheControllerIDIsTheNameAndForFloatArraysTheIndexToo) {
    const struct {
        const char* pcLabel;
        NiRefPtr<NiExtraDataController> spController;
        // Null where the controller has no name to build on: a null name and an empty one both
        // give no ID, whatever the index.
        const char* pcID;
    } akCases[] = {
        {"Float", new NiFloatExtraDataController("Glow"), "Glow"},
        {"Color", new NiColorExtraDataController("Tint"), "Tint"},
        {"Floats", new NiFloatsExtraDataController("Blend", 2), "Blend[2]"},
        {"Point3", new NiFloatsExtraDataPoint3Controller("Blend", 4), "Blend[4]"},
        {"FloatsDefaultIndex", new NiFloatsExtraDataController("Blend"), "Blend[-1]"},
        {"FloatsLowestIndex",
         new NiFloatsExtraDataController("B", std::numeric_limits<std::int32_t>::min()),
         "B[-2147483648]"},
        {"Point3EmptyName", new NiFloatsExtraDataPoint3Controller("", 1), nullptr},
        {"FloatsNoName", new NiFloatsExtraDataController(nullptr, 3), nullptr},
        {"FloatNoName", new NiFloatExtraDataController, nullptr},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcLabel);
        // EXPECT_STREQ accepts two null pointers as equal but tells null from an empty string, so
        // an empty ID would fail the last three cases.
        EXPECT_STREQ(kCase.spController->GetControllerID(), kCase.pcID);
    }
}

TEST_F(ExtraDataControllerTest, AFloatArrayControllerKeepsTheIDItBuiltFirst) {
    NiRefPtr<NiFloatsExtraDataController> spFloats = new NiFloatsExtraDataController("Blend", 2);
    NiRefPtr<NiFloatsExtraDataPoint3Controller> spPoint =
        new NiFloatsExtraDataPoint3Controller("Blend", 2);
    for (NiExtraDataController* pkController : {static_cast<NiExtraDataController*>(spFloats),
                                                static_cast<NiExtraDataController*>(spPoint)}) {
        const char* pcFirst = pkController->GetControllerID();
        EXPECT_STREQ(pcFirst, "Blend[2]");
        // Compares the addresses, not the texts: the second call must hand back the very same
        // string.
        EXPECT_EQ(pkController->GetControllerID(), pcFirst) << "built once";
    }
    // The ID was built by the calls above, so changing the index now leaves it at "Blend[2]". The
    // new index is still stored, as the clone below shows.
    spFloats->SetFloatsExtraDataIndex(5);
    spPoint->SetFloatsExtraDataIndex(5);
    EXPECT_STREQ(spFloats->GetControllerID(), "Blend[2]");
    EXPECT_STREQ(spPoint->GetControllerID(), "Blend[2]");
    // A clone builds its own from the index it copied.
    NiRefPtr<NiExtraDataController> spClone =
        NiDynamicCast<NiExtraDataController>(spFloats->Clone());
    // The cast gives null for a failed clone or a foreign class, and the next line would
    // dereference it.
    ASSERT_NE(spClone, nullptr);
    EXPECT_STREQ(spClone->GetControllerID(), "Blend[5]");
}

// ---- the indices of the float-array controllers ----

struct IndexCase {
    // Also becomes the suffix of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* pcLabel;
    bool bPoint;
    std::int32_t iIndex;
    // The array after an update with 9 (floats) or (7, 8, 9) (point).
    std::vector<float> kAfter;
    // The pose read from the array before that update (floats: x only).
    NiPoint3 kPose;
};

// GoogleTest finds this overload through the argument's namespace and prints the label instead of
// the raw bytes of the struct.
void PrintTo(const IndexCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class FloatsIndexTest : public ExtraDataControllerTest,
                        public ::testing::WithParamInterface<IndexCase> {};

TEST_P(FloatsIndexTest, ReadsAndWritesOnlyElementsInsideTheArray) {
    const IndexCase& kCase = GetParam();
    PanelScene kScene;
    NiExtraDataController* pkController = nullptr;
    if (kCase.bPoint) {
        pkController =
            Drive(new NiFloatsExtraDataPoint3Controller(
                      "Blend", kCase.iIndex, ConstantTestInterpolator::Point(NiPoint3(7, 8, 9))),
                  kScene.spPanel);
    } else {
        pkController = Drive(new NiFloatsExtraDataController("Blend", kCase.iIndex,
                                                             ConstantTestInterpolator::Float(9.0f)),
                             kScene.spPanel);
    }
    // The extra data is found by name even when the index is out of range; the index matters only
    // when elements are read or written.
    ASSERT_EQ(pkController->GetExtraData(), kScene.spBlend);

    // Taken before the update, so the pose holds the starting elements. For the point at index 5
    // that is 5 and 6, then 0 for the component beyond the array.
    NiInterpolatorPtr spPose = pkController->MakePoseInterpolator();
    ASSERT_NE(spPose, nullptr);
    if (kCase.bPoint) {
        // Starting from -1 shows that the expected zeros are really written and not just left
        // over.
        NiPoint3 kValue(-1, -1, -1);
        ASSERT_TRUE(spPose->UpdatePoint3(0.0f, nullptr, kValue));
        EXPECT_EQ(kValue, kCase.kPose);
        // The second way to pose refills an existing interpolator. Its old -1 must become 0 where
        // an element is missing, not stay as it was.
        NiRefPtr<NiPoint3Interpolator> spOld = new NiPoint3Interpolator(NiPoint3(-1, -1, -1));
        pkController->PoseFromTarget(spOld);
        ASSERT_TRUE(spOld->UpdatePoint3(0.0f, nullptr, kValue));
        EXPECT_EQ(kValue, kCase.kPose);
    } else {
        float fValue = -1.0f;
        ASSERT_TRUE(spPose->UpdateFloat(0.0f, nullptr, fValue));
        EXPECT_EQ(fValue, kCase.kPose.x);
        // Same check for the single float: with index -1 or 7 the old pose of -1 has to be
        // replaced by 0.
        NiRefPtr<NiFloatInterpolator> spOld = new NiFloatInterpolator(-1.0f);
        pkController->PoseFromTarget(spOld);
        ASSERT_TRUE(spOld->UpdateFloat(0.0f, nullptr, fValue));
        EXPECT_EQ(fValue, kCase.kPose.x);
    }

    // For the floats kind at index 2 this would touch one element; here the whole array is
    // compared, so a write to a wrong element is caught as well as a missing one.
    kScene.spRoot->Update(1.0f);
    EXPECT_EQ(kScene.Elements(), kCase.kAfter);
}

// The largest index is a case of its own because index + 1 and index + 2, which the point's later
// components need, would overflow a signed 32-bit integer.
constexpr std::int32_t TOP = std::numeric_limits<std::int32_t>::max();

// The array has seven elements, so 6 is the last valid index. A point at 5 writes 7 and 8 into
// elements 5 and 6 and drops the 9. A point at -1 must write nothing, although its second and
// third components would land on elements 0 and 1 if they were tested one by one.
INSTANTIATE_TEST_SUITE_P(
    Indices, FloatsIndexTest,
    ::testing::Values(
        IndexCase{"FloatsFirst", false, 0, {9, 1, 2, 3, 4, 5, 6}, NiPoint3(0, 0, 0)},
        IndexCase{"FloatsLast", false, 6, {0, 1, 2, 3, 4, 5, 9}, NiPoint3(6, 0, 0)},
        IndexCase{"FloatsDefaultMinusOne", false, -1, START_ELEMENTS, NiPoint3(0, 0, 0)},
        IndexCase{"FloatsAtTheCount", false, 7, START_ELEMENTS, NiPoint3(0, 0, 0)},
        IndexCase{"FloatsTop", false, TOP, START_ELEMENTS, NiPoint3(0, 0, 0)},
        IndexCase{"PointFourWritesFourToSix", true, 4, {0, 1, 2, 3, 7, 8, 9}, NiPoint3(4, 5, 6)},
        IndexCase{"PointFiveHalfOutside", true, 5, {0, 1, 2, 3, 4, 7, 8}, NiPoint3(5, 6, 0)},
        IndexCase{"PointSixOneInside", true, 6, {0, 1, 2, 3, 4, 5, 7}, NiPoint3(6, 0, 0)},
        // A negative index must not wrap onto the first elements.
        IndexCase{"PointMinusOne", true, -1, START_ELEMENTS, NiPoint3(0, 0, 0)},
        IndexCase{"PointMinusTwo", true, -2, START_ELEMENTS, NiPoint3(0, 0, 0)},
        IndexCase{"PointAtTheCount", true, 7, START_ELEMENTS, NiPoint3(0, 0, 0)},
        IndexCase{"PointTop", true, TOP, START_ELEMENTS, NiPoint3(0, 0, 0)}),
    [](const ::testing::TestParamInfo<IndexCase>& kInfo) { return kInfo.param.pcLabel; });

// ---- what the four controllers share ----

struct KindCase {
    const char* pcLabel;
    // Returns a new object that nobody holds yet; the caller passes it to Drive or puts it in a
    // reference at once.
    std::function<NiExtraDataController*(const char*, NiInterpolator*)> m_fnMake;
    // The name of the panel's extra data it animates, and one of another class.
    const char* pcName;
    // Names extra data that does exist on the panel, so the lookup succeeds and just the class is
    // unsuitable.
    const char* pcWrongName;
    // Makes a new interpolator per call, so the times recorded in one test start out empty.
    std::function<ConstantTestInterpolator*()> m_fnInterpolator;
    // Whether the panel's extra data carries the interpolator's value.
    std::function<bool(const PanelScene&)> m_fnApplied;
    const char* pcHeader;
    // True for the float array kinds, whose debug strings add an index line after the header and
    // so push the header to second from last.
    bool bIndexLine;
    // The exact classes expected from MakePoseInterpolator and MakeBlendInterpolator.
    const NiTypeRecord* pkPose;
    const NiTypeRecord* pkBlend;
};

void PrintTo(const KindCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class ExtraDataKindTest : public ExtraDataControllerTest,
                          public ::testing::WithParamInterface<KindCase> {};

TEST_P(ExtraDataKindTest, AManagerControlledControllerPassesMinusFltMaxEvenWhenInactive) {
    const KindCase& kCase = GetParam();
    PanelScene kScene;
    // Held here as well as by the controller, so that the recorded times can be read after the
    // updates.
    NiRefPtr<ConstantTestInterpolator> spInterp = kCase.m_fnInterpolator();
    NiExtraDataController* pkController =
        Drive(kCase.m_fnMake(kCase.pcName, spInterp), kScene.spPanel);
    // A managed controller ignores its own active flag and the scene time, so deactivating it next
    // must not stop it.
    pkController->SetManagerControlled(true);
    pkController->SetActive(false);
    // Both updates use the same time on purpose: a managed controller may not skip the second one
    // as unchanged, which the two recorded entries prove.
    kScene.spRoot->Update(1.0f);
    kScene.spRoot->Update(1.0f);
    EXPECT_TRUE(kCase.m_fnApplied(kScene));
    // The interpolator sees -FLT_MAX in place of the scene time 1.
    EXPECT_EQ(spInterp->m_kTimes, (std::vector<float>{-FLT_MAX, -FLT_MAX}));
}

TEST_P(ExtraDataKindTest, WithoutItsExtraDataItKeepsAskingAndAppliesNothing) {
    const KindCase& kCase = GetParam();
    PanelScene kScene;
    NiRefPtr<ConstantTestInterpolator> spInterp = kCase.m_fnInterpolator();
    // Held here: the controller moves between the nodes.
    NiRefPtr<NiExtraDataController> spController =
        Drive(kCase.m_fnMake(kCase.pcName, spInterp), kScene.spBare);
    EXPECT_EQ(spController->GetExtraData(), nullptr);
    EXPECT_FALSE(spController->TargetSuitsInterpolation(kScene.spBare));
    kScene.spRoot->Update(1.0f);
    // The interpolator was asked once although there was nothing to write to.
    EXPECT_EQ(spInterp->m_kTimes.size(), 1u);
    EXPECT_TRUE(kScene.Untouched());
    // A pose is read from the extra data, so without it there is none to make.
    EXPECT_EQ(spController->MakePoseInterpolator(), nullptr);

    // Changing the target repeats the lookup by name, this time on a node that carries the extra
    // data.
    spController->SetTarget(kScene.spPanel);
    ASSERT_NE(spController->GetExtraData(), nullptr);
    EXPECT_TRUE(spController->TargetSuitsInterpolation(kScene.spPanel));
    kScene.spRoot->Update(1.5f);
    EXPECT_TRUE(kCase.m_fnApplied(kScene));

    // Away again: the values it wrote stay, and nothing more is written.
    spController->SetTarget(kScene.spBare);
    EXPECT_EQ(spController->GetExtraData(), nullptr);
    kScene.spRoot->Update(1.75f);
    // One request for each of the updates at 1, 1.5 and 1.75, with or without extra data to write.
    EXPECT_EQ(spInterp->m_kTimes.size(), 3u);
    EXPECT_TRUE(kCase.m_fnApplied(kScene));
}

TEST_P(ExtraDataKindTest, ExtraDataOfAnotherClassUnderItsNameIsLeftAlone) {
    const KindCase& kCase = GetParam();
    PanelScene kScene;
    NiRefPtr<ConstantTestInterpolator> spInterp = kCase.m_fnInterpolator();
    NiExtraDataController* pkController =
        Drive(kCase.m_fnMake(kCase.pcWrongName, spInterp), kScene.spPanel);
    // Suitability is judged by the name alone, so a target whose extra data has the wrong class
    // still passes. The writing and posing steps therefore have to check the class themselves, as
    // the rest of this test shows.
    EXPECT_TRUE(pkController->TargetSuitsInterpolation(kScene.spPanel));
    EXPECT_NE(pkController->GetExtraData(), nullptr);
    kScene.spRoot->Update(1.0f);
    // As with absent extra data, the interpolator is evaluated and its value dropped.
    EXPECT_EQ(spInterp->m_kTimes.size(), 1u);
    EXPECT_TRUE(kScene.Untouched());
    EXPECT_EQ(pkController->MakePoseInterpolator(), nullptr);
}

TEST_P(ExtraDataKindTest, PosesBlendsAndDebugStringsAreOfItsKind) {
    const KindCase& kCase = GetParam();
    PanelScene kScene;
    NiExtraDataController* pkController =
        Drive(kCase.m_fnMake(kCase.pcName, kCase.m_fnInterpolator()), kScene.spPanel);
    kScene.spRoot->Update(1.0f);
    ASSERT_TRUE(kCase.m_fnApplied(kScene));

    // The pose holds the applied value: a controller over it on a fresh panel applies it.
    NiInterpolatorPtr spPose = pkController->MakePoseInterpolator(9);
    ASSERT_NE(spPose, nullptr);
    // Compares type records, so a class derived from the expected one would fail too.
    EXPECT_EQ(spPose->GetTypeRecord(), kCase.pkPose);
    EXPECT_TRUE(pkController->AcceptsInterpolator(spPose));
    PanelScene kOther;
    // The pose is used as the interpolator of a second controller on an untouched panel. That
    // tests its value through the same m_fnApplied check, without needing to know which value type
    // the kind uses.
    Drive(kCase.m_fnMake(kCase.pcName, spPose), kOther.spPanel);
    kOther.spRoot->Update(1.0f);
    EXPECT_TRUE(kCase.m_fnApplied(kOther));
    // Another kind of interpolator is not posed.
    NiRefPtr<NiTransformInterpolator> spOther = new NiTransformInterpolator;
    // Nothing is checked after these two calls: an unsuitable or null interpolator simply has to
    // be ignored without a crash.
    pkController->PoseFromTarget(spOther);
    pkController->PoseFromTarget(nullptr);
    EXPECT_FALSE(pkController->AcceptsInterpolator(spOther));
    EXPECT_FALSE(pkController->AcceptsInterpolator(nullptr));

    NiRefPtr<NiBlendInterpolator> spBlend =
        pkController->MakeBlendInterpolator(2, true, true, 0.125f, 3);
    ASSERT_NE(spBlend, nullptr);
    EXPECT_EQ(spBlend->GetTypeRecord(), kCase.pkBlend);
    EXPECT_TRUE(spBlend->GetManagerControlled());
    // 0.125 is exact in binary, so the threshold can be compared without a tolerance.
    EXPECT_EQ(spBlend->GetWeightThreshold(), 0.125f);
    EXPECT_EQ(spBlend->GetArraySize(), 3);

    const std::vector<std::string> kLines = Lines(pkController);
    // Has to be fatal, since kLines.size() - 2 below is unsigned and would wrap on a list shorter
    // than two.
    ASSERT_GE(kLines.size(), 3u);
    const std::string kHeader = std::string("--- ") + kCase.pcHeader + " ---";
    if (kCase.bIndexLine) {
        EXPECT_EQ(kLines[kLines.size() - 2], kHeader);
        // Searching backwards from position 0 can only match at the very start, so this is a
        // starts-with test. The index value after the equals sign is left open.
        EXPECT_EQ(kLines.back().rfind("m_iFloatsExtraDataIndex = ", 0), 0u) << kLines.back();
    } else {
        EXPECT_EQ(kLines.back(), kHeader);
    }
    // The name line may stand anywhere in the list, so it is searched for and not read from a
    // fixed place.
    EXPECT_NE(
        std::find(kLines.begin(), kLines.end(), std::string("Extra Data Name = ") + kCase.pcName),
        kLines.end());
}

TEST_P(ExtraDataKindTest, AClonedPanelIsAnimatedThroughItsOwnExtraData) {
    const KindCase& kCase = GetParam();
    PanelScene kScene;
    NiExtraDataController* pkController =
        Drive(kCase.m_fnMake(kCase.pcName, kCase.m_fnInterpolator()), kScene.spPanel);
    // Cloning the node brings its controller and extra data along, so the copies have to be linked
    // with one another.
    NiRefPtr<NiNode> spClone = NiDynamicCast<NiNode>(kScene.spPanel->Clone());
    ASSERT_NE(spClone, nullptr);
    NiExtraDataController* pkCloned =
        NiDynamicCast<NiExtraDataController>(spClone->GetControllers());
    ASSERT_NE(pkCloned, nullptr);
    EXPECT_EQ(pkCloned->GetTypeRecord(), pkController->GetTypeRecord());
    // The cloned controller must point at the clone's extra data. Had it kept the original's, the
    // update below would write into kScene.
    EXPECT_EQ(pkCloned->GetExtraData(), spClone->GetExtraData(kCase.pcName));
    EXPECT_NE(pkCloned->GetExtraData(), pkController->GetExtraData());
    // Equality goes by content, so it holds although the two controllers drive different objects.
    EXPECT_TRUE(pkCloned->IsEqual(pkController));
    EXPECT_STREQ(pkCloned->GetControllerID(), pkController->GetControllerID());

    spClone->Update(1.0f);
    // The original panel has not been updated at all, so a change here could only come from the
    // clone's controller.
    EXPECT_TRUE(kScene.Untouched());
    // Move the clone's extra data into a panel scene to read it the same way.
    PanelScene kReader;
    // Replaces the reader's references only; its own panel keeps the extra data it was built with.
    // That is enough, because m_fnApplied reads through these members.
    kReader.spGlow = NiDynamicCast<NiFloatExtraData>(spClone->GetExtraData("Glow"));
    kReader.spBlend = NiDynamicCast<NiFloatsExtraData>(spClone->GetExtraData("Blend"));
    kReader.spTint = NiDynamicCast<NiColorExtraData>(spClone->GetExtraData("Tint"));
    // m_fnApplied dereferences these pointers, so a failed cast has to end the test first.
    ASSERT_TRUE(kReader.spGlow && kReader.spBlend && kReader.spTint);
    EXPECT_TRUE(kCase.m_fnApplied(kReader));
}

// Each wrong name picks extra data of a class the kind cannot write, for example the colour for
// the float controller and the single float for the array one. The labels serve as test names.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ExtraDataKindTest,
    ::testing::Values(
        KindCase{"Float",
                 [](const char* pcName, NiInterpolator* pkI) -> NiExtraDataController* {
                     return new NiFloatExtraDataController(pcName, pkI);
                 },
                 "Glow", "Tint", [] { return ConstantTestInterpolator::Float(-3.5f); },
                 [](const PanelScene& kS) { return kS.spGlow->GetValue() == -3.5f; },
                 "NiFloatExtraDataController", false, NiFloatInterpolator::GetStaticTypeRecord(),
                 NiBlendFloatInterpolator::GetStaticTypeRecord()},
        KindCase{"Floats",
                 [](const char* pcName, NiInterpolator* pkI) -> NiExtraDataController* {
                     // The index is fixed at 2, so the value 9 replaces the third element.
                     return new NiFloatsExtraDataController(pcName, 2, pkI);
                 },
                 "Blend", "Glow", [] { return ConstantTestInterpolator::Float(9.0f); },
                 [](const PanelScene& kS) {
                     // Comparing the whole array also proves that the neighbouring elements were
                     // left alone.
                     return kS.Elements() == std::vector<float>{0, 1, 9, 3, 4, 5, 6};
                 },
                 "NiFloatsExtraDataController", true, NiFloatInterpolator::GetStaticTypeRecord(),
                 NiBlendFloatInterpolator::GetStaticTypeRecord()},
        KindCase{"Point3",
                 [](const char* pcName, NiInterpolator* pkI) -> NiExtraDataController* {
                     // Index 4 puts the three components into elements 4, 5 and 6, the last three.
                     return new NiFloatsExtraDataPoint3Controller(pcName, 4, pkI);
                 },
                 "Blend", "Tint", [] { return ConstantTestInterpolator::Point(NiPoint3(7, 8, 9)); },
                 [](const PanelScene& kS) {
                     return kS.Elements() == std::vector<float>{0, 1, 2, 3, 7, 8, 9};
                 },
                 "NiFloatsExtraDataPoint3Controller", true,
                 NiPoint3Interpolator::GetStaticTypeRecord(),
                 NiBlendPoint3Interpolator::GetStaticTypeRecord()},
        KindCase{
            "Color",
            [](const char* pcName, NiInterpolator* pkI) -> NiExtraDataController* {
                return new NiColorExtraDataController(pcName, pkI);
            },
            "Tint", "Blend",
            [] { return ConstantTestInterpolator::Color(NiColorRGBA(0.1f, 0.2f, 0.3f, 0.4f)); },
            [](const PanelScene& kS) { return kS.Tint() == NiColorRGBA(0.1f, 0.2f, 0.3f, 0.4f); },
            "NiColorExtraDataController", false, NiColorInterpolator::GetStaticTypeRecord(),
            NiBlendColorInterpolator::GetStaticTypeRecord()}),
    [](const ::testing::TestParamInfo<KindCase>& kInfo) { return kInfo.param.pcLabel; });

TEST_F(ExtraDataControllerTest, FloatArrayControllersDifferByIndex) {
    const struct {
        std::int32_t iFirst;
        std::int32_t iSecond;
        bool bEqual;
    } akCases[] = {{2, 2, true}, {-1, -1, true}, {2, 3, false}, {-1, 0, false}};
    for (const auto& kCase : akCases) {
        // Gives the pair as one number for the failure message: 2 and 3 become 203, -1 and 0
        // become -100.
        SCOPED_TRACE(kCase.iFirst * 100 + kCase.iSecond);
        NiRefPtr<NiFloatsExtraDataController> spA =
            new NiFloatsExtraDataController("Blend", kCase.iFirst);
        NiRefPtr<NiFloatsExtraDataController> spB =
            new NiFloatsExtraDataController("Blend", kCase.iSecond);
        EXPECT_EQ(spA->IsEqual(spB), kCase.bEqual);
        NiRefPtr<NiFloatsExtraDataPoint3Controller> spC =
            new NiFloatsExtraDataPoint3Controller("Blend", kCase.iFirst);
        NiRefPtr<NiFloatsExtraDataPoint3Controller> spD =
            new NiFloatsExtraDataPoint3Controller("Blend", kCase.iSecond);
        EXPECT_EQ(spC->IsEqual(spD), kCase.bEqual);
        // The name and index are the same, so the class alone makes these two unequal.
        EXPECT_FALSE(spA->IsEqual(spC));
    }
    NiRefPtr<NiFloatsExtraDataController> spNamed = new NiFloatsExtraDataController("Blend", 2);
    NiRefPtr<NiFloatsExtraDataController> spOther = new NiFloatsExtraDataController("Mix", 2);
    // The reverse case: same class and index, different name.
    EXPECT_FALSE(spNamed->IsEqual(spOther));
}

// ---- files ----

TEST_F(ExtraDataControllerTest, APanelRoundTripsAtTheWriteVersion) {
    PanelScene kScene;
    Drive(new NiFloatExtraDataController(
              "Glow", new NiFloatInterpolator(MakeLinearFloatData({0, 2}, {0, 4}))),
          kScene.spPanel);
    // The blend interpolator has no items, so this controller has no value to give. It covers
    // saving a managed controller and must leave element 2 at its start value after the load.
    Drive(new NiFloatsExtraDataController("Blend", 2, new NiBlendFloatInterpolator(true, 0.0f, 2)),
          kScene.spPanel)
        ->SetManagerControlled(true);
    Drive(new NiFloatsExtraDataPoint3Controller("Blend", 4,
                                                new NiPoint3Interpolator(NiPoint3(7, 8, 9))),
          kScene.spPanel);
    Drive(new NiColorExtraDataController("Tint", new NiColorInterpolator(NiColorRGBA(0, 1, 0, 1))),
          kScene.spPanel);

    const std::vector<std::uint8_t> kBytes = SaveToBytes(kScene.spRoot);
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
    NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    ASSERT_NE(pkRoot, nullptr);
    EXPECT_TRUE(pkRoot->IsEqual(kScene.spRoot));
    // Saving the loaded tree again must give identical bytes, which would show a lost or reordered
    // field that IsEqual does not look at.
    EXPECT_EQ(SaveToBytes(pkRoot), kBytes);

    NiAVObject* pkPanel = pkRoot->FindObjectByName("Panel");
    ASSERT_NE(pkPanel, nullptr);
    std::vector<std::string> kIDs;
    // Walks the list from the head, so the order in which the IDs are gathered is the list's own
    // order.
    for (NiTimeController* pkWalk = pkPanel->GetControllers(); pkWalk; pkWalk = pkWalk->GetNext()) {
        NiExtraDataController* pkController = NiDynamicCast<NiExtraDataController>(pkWalk);
        ASSERT_NE(pkController, nullptr);
        EXPECT_EQ(pkController->GetExtraData(),
                  pkPanel->GetExtraData(pkController->GetExtraDataName()))
            << "found after linking";
        // The comparison above would also pass with null on both sides, so null is ruled out
        // separately.
        EXPECT_NE(pkController->GetExtraData(), nullptr);
        kIDs.emplace_back(pkController->GetControllerID());
    }
    // A newly attached controller goes to the front of the list: "Glow" was attached first and
    // comes last, and the load keeps that order.
    EXPECT_EQ(kIDs, (std::vector<std::string>{"Tint", "Blend[4]", "Blend[2]", "Glow"}));

    pkRoot->Update(1.0f);
    NiFloatsExtraData* pkBlend = NiDynamicCast<NiFloatsExtraData>(pkPanel->GetExtraData("Blend"));
    NiFloatExtraData* pkGlow = NiDynamicCast<NiFloatExtraData>(pkPanel->GetExtraData("Glow"));
    ASSERT_TRUE(pkBlend && pkGlow);
    EXPECT_EQ(std::vector<float>(pkBlend->GetArray(), pkBlend->GetArray() + pkBlend->GetSize()),
              (std::vector<float>{0, 1, 2, 3, 7, 8, 9}))
        << "the managed blend without items applies nothing";
    // Time 1 is halfway between the keys 0 and 4, which gives 2.
    EXPECT_NEAR(pkGlow->GetValue(), 2.0f, 1e-5f);
    ExpectEveryCutFails(kBytes);
}

// An older file: the panel node (object 0) carrying Glow (2), Blend (3) and Tint (4), one
// controller (1) on it, and an object 5 (key data or interpolator) where the case writes one.
struct OldFileCase {
    const char* pcLabel;
    // Decides the layout that m_fnOwnFields must follow. At V103 the fields start with the name,
    // and a key data link comes last where there is one; at V106 a byte for manager control and
    // the interpolator link stand before the name.
    std::uint32_t uiVersion;
    const char* pcController;
    // The controller's fields after the time controller's.
    std::function<void(ByteBuilder&)> m_fnOwnFields;
    // Null when the case writes no sixth object; m_fnObject is then null too and must not be
    // called.
    const char* pcObject;
    std::function<void(ByteBuilder&)> m_fnObject;
    // Checks the loaded controller and the panel's extra data, updated at time 1.
    std::function<void(NiExtraDataController*, const PanelScene&)> m_fnCheck;
};

void PrintTo(const OldFileCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class ExtraDataOldFileTest : public ExtraDataControllerTest,
                             public ::testing::WithParamInterface<OldFileCase> {};

TEST_P(ExtraDataOldFileTest, LoadsTheFieldsAndKeyDataAsTheVersionLaysThemOut) {
    const OldFileCase& kCase = GetParam();
    // A class's place in this list is its object number, and the links written below (1 for the
    // controller, 2 to 4 for the extra data, 5 for the last object) rely on that order.
    std::vector<std::string> kClasses = {"NiNode", kCase.pcController, "NiFloatExtraData",
                                         "NiFloatsExtraData", "NiColorExtraData"};
    if (kCase.pcObject) {
        kClasses.emplace_back(kCase.pcObject);
    }
    SceneFile kFile(kCase.uiVersion, kClasses);
    // The panel links controller 1 and extra data 2, 3 and 4, and has no children.
    kFile.BeginObjectNET(0, "Panel", 1, {2, 3, 4}).AVObject({}).Node({});
    kFile.BeginObject(1);
    // The final 0 links the controller back to the panel as its target, which the test later
    // confirms through GetTarget.
    WriteTimeControllerFields(kFile, NULL_LINK, 0x0008, 0.0f, 2.0f, 0);
    // The fields are read in sequence, so the controller's own must follow directly after those of
    // the time controller.
    kCase.m_fnOwnFields(kFile.Bytes());
    kFile.BeginObject(2).Bytes().SizedText("Glow").Float(0.5f);
    // The 7 is the element count and has to agree with the number of floats the loop writes.
    kFile.BeginObject(3).Bytes().SizedText("Blend").U32(7);
    for (float f : START_ELEMENTS) {
        kFile.Bytes().Float(f);
    }
    kFile.BeginObject(4).Bytes().SizedText("Tint").Float(1).Float(1).Float(1).Float(1);
    if (kCase.pcObject) {
        kCase.m_fnObject(kFile.BeginObject(5).Bytes());
    }
    const ByteBuilder& kBuilt = kFile.Finish();
    const std::vector<std::uint8_t> kBytes(kBuilt.Data(), kBuilt.Data() + kBuilt.Size());

    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
    NiNode* pkPanel = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    ASSERT_NE(pkPanel, nullptr);
    NiExtraDataController* pkController =
        NiDynamicCast<NiExtraDataController>(pkPanel->GetControllers());
    ASSERT_NE(pkController, nullptr);
    EXPECT_EQ(pkController->GetTarget(), pkPanel);
    // Checked before the first update, so the load itself must have looked up the extra data by
    // name.
    EXPECT_NE(pkController->GetExtraData(), nullptr);
    pkPanel->Update(1.0f);
    PanelScene kReader;
    kReader.spGlow = NiDynamicCast<NiFloatExtraData>(pkPanel->GetExtraData("Glow"));
    kReader.spBlend = NiDynamicCast<NiFloatsExtraData>(pkPanel->GetExtraData("Blend"));
    kReader.spTint = NiDynamicCast<NiColorExtraData>(pkPanel->GetExtraData("Tint"));
    ASSERT_TRUE(kReader.spGlow && kReader.spBlend && kReader.spTint);
    // A failed ASSERT inside the case's check leaves only that lambda; the test goes on with the
    // next line.
    kCase.m_fnCheck(pkController, kReader);
    ExpectEveryCutFails(kBytes);
}

constexpr std::uint32_t V103 = NiStreamVersion(10, 1, 0, 103);
constexpr std::uint32_t V106 = NiStreamVersion(10, 1, 0, 106);

INSTANTIATE_TEST_SUITE_P(
    Forms, ExtraDataOldFileTest,
    ::testing::Values(
        OldFileCase{
            "Float101103KeyData", V103, "NiFloatExtraDataController",
            [](ByteBuilder& kB) { kB.SizedText("Glow").U32(5); }, "NiFloatData",
            [](ByteBuilder& kB) { kB.U32(2).U32(K::LINKEY).Float(0).Float(0).Float(2).Float(4); },
            [](NiExtraDataController* pkController, const PanelScene& kS) {
                // The file holds bare key data and no interpolator; the load has to build one
                // around it.
                NiFloatInterpolator* pkInterp =
                    NiDynamicCast<NiFloatInterpolator>(pkController->GetInterpolator());
                ASSERT_NE(pkInterp, nullptr);
                EXPECT_EQ(pkInterp->GetKeyCount(0), 2u);
                // The keys run from 0 at time 0 to 4 at time 2, so time 1 gives 2.
                EXPECT_NEAR(kS.spGlow->GetValue(), 2.0f, 1e-5f);
            }},
        // Constant keys collapse to a pose.
        OldFileCase{
            "Floats101103KeyData", V103, "NiFloatsExtraDataController",
            [](ByteBuilder& kB) { kB.SizedText("Blend").I32(2).U32(5); }, "NiFloatData",
            [](ByteBuilder& kB) { kB.U32(2).U32(K::LINKEY).Float(0).Float(7).Float(2).Float(7); },
            [](NiExtraDataController* pkController, const PanelScene& kS) {
                // Both keys hold 7, so they carry no motion: the key count drops to 0, the channel
                // is marked as posed, and the update still writes 7 into element 2.
                NiFloatInterpolator* pkInterp =
                    NiDynamicCast<NiFloatInterpolator>(pkController->GetInterpolator());
                ASSERT_NE(pkInterp, nullptr);
                EXPECT_EQ(pkInterp->GetKeyCount(0), 0u);
                EXPECT_TRUE(pkInterp->GetChannelPosed(0));
                EXPECT_STREQ(pkController->GetControllerID(), "Blend[2]");
                EXPECT_EQ(kS.Elements(), (std::vector<float>{0, 1, 7, 3, 4, 5, 6}));
            }},
        // From 10.1.0.104 the interpolator is linked and no key data follows.
        OldFileCase{"Floats101106NoKeyDataLink", V106, "NiFloatsExtraDataController",
                    [](ByteBuilder& kB) { kB.U8(0).U32(5).SizedText("Blend").I32(3); },
                    "NiFloatInterpolator", [](ByteBuilder& kB) { kB.Float(8).U32(NULL_LINK); },
                    [](NiExtraDataController* pkController, const PanelScene& kS) {
                        EXPECT_NE(
                            NiDynamicCast<NiFloatInterpolator>(pkController->GetInterpolator()),
                            nullptr);
                        // The interpolator has a pose of 8 and a null data link, so the pose goes
                        // into element 3.
                        EXPECT_EQ(kS.Elements(), (std::vector<float>{0, 1, 2, 8, 4, 5, 6}));
                    }},
        // The point controller of older files links no key data.
        OldFileCase{"Point3101103NoKeyData", V103, "NiFloatsExtraDataPoint3Controller",
                    [](ByteBuilder& kB) { kB.SizedText("Blend").I32(4); }, nullptr, nullptr,
                    [](NiExtraDataController* pkController, const PanelScene& kS) {
                        // The name and index were loaded, but with no interpolator the update has
                        // nothing to write.
                        EXPECT_EQ(pkController->GetInterpolator(), nullptr);
                        EXPECT_STREQ(pkController->GetControllerID(), "Blend[4]");
                        EXPECT_TRUE(kS.Untouched());
                    }},
        OldFileCase{"Point3101106Interpolator", V106, "NiFloatsExtraDataPoint3Controller",
                    [](ByteBuilder& kB) { kB.U8(1).U32(5).SizedText("Blend").I32(4); },
                    "NiPoint3Interpolator",
                    [](ByteBuilder& kB) { kB.Float(7).Float(8).Float(9).U32(NULL_LINK); },
                    [](NiExtraDataController* pkController, const PanelScene& kS) {
                        // The leading byte 1 in the controller's fields switches manager control
                        // on.
                        EXPECT_TRUE(pkController->GetManagerControlled());
                        // The constant pose is applied although a managed controller does not pass
                        // on the scene time.
                        EXPECT_EQ(kS.Elements(), (std::vector<float>{0, 1, 2, 3, 7, 8, 9}));
                    }},
        OldFileCase{"Color101103KeyData", V103, "NiColorExtraDataController",
                    [](ByteBuilder& kB) { kB.SizedText("Tint").U32(5); }, "NiColorData",
                    [](ByteBuilder& kB) {
                        // One key: its time 0 followed by red, green, blue and alpha. A single key
                        // is constant too, so it collapses to a pose.
                        kB.U32(1).U32(K::LINKEY).Float(0).Float(0.5f).Float(0.25f).Float(1).Float(
                            0);
                    },
                    [](NiExtraDataController* pkController, const PanelScene& kS) {
                        NiColorInterpolator* pkInterp =
                            NiDynamicCast<NiColorInterpolator>(pkController->GetInterpolator());
                        ASSERT_NE(pkInterp, nullptr);
                        EXPECT_TRUE(pkInterp->GetChannelPosed(0));
                        EXPECT_EQ(kS.Tint(), NiColorRGBA(0.5f, 0.25f, 1, 0));
                    }}),
    [](const ::testing::TestParamInfo<OldFileCase>& kInfo) { return kInfo.param.pcLabel; });

TEST_F(ExtraDataControllerTest, KeyDataOfAnotherKindFailsTheLoad) {
    // The colour controller links object 1, which is float key data and not the colour data it
    // needs.
    SceneFile kFile(V103, {"NiColorExtraDataController", "NiFloatData"});
    kFile.BeginObject(0);
    // The target link is null because this file has no panel; the controller itself is the first
    // object.
    WriteTimeControllerFields(kFile, NULL_LINK, 0x0008, 0.0f, 1.0f, NULL_LINK);
    kFile.Bytes().SizedText("Tint").U32(1);
    // The data is well formed on its own, one linear key with value 1 at time 0, so its class is
    // what makes the load fail.
    kFile.BeginObject(1).Bytes().U32(1).U32(K::LINKEY).Float(0).Float(1);
    NiObjectStream kStream;
    EXPECT_FALSE(kFile.Load(kStream));
}

} // namespace
