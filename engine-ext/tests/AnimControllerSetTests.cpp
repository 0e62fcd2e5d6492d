/*
 * Checks how a controller set gathers the controllers of a scene graph, prepares them and starts
 * them together. Each test builds a small scene, lets Collect walk it from the root and then reads
 * the list, the joint time range and the state of the controllers. The controllers are stand-alone
 * ranges without any animation, so the key times alone decide the expected begin and end.
 */
#include "engine-ext/AnimControllerSet.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/object/NiTimeController.h"
#include "engine/core/scene/NiDirectionalLight.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/startup/tests/CoreLibraryTest.h"

namespace {

// A controller over a key range that does nothing when updated.
class RangeController : public NiTimeController {
    NiDeclareTypeRecord(RangeController, NiTimeController);

public:
    RangeController(NiObjectNET* pkTarget, float fLo, float fHi) {
        SetLoKeyTime(fLo);
        SetHiKeyTime(fHi);
        SetTarget(pkTarget);
    }
    void Update(float) override {}
    bool TargetIsRequiredType(NiObjectNET*) const override { return true; }
};

using AnimControllerSetTest = CoreLibraryTest;

TEST_F(AnimControllerSetTest, CollectsObjectsPropertiesChildrenAndEffectsInOrder) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiNode> spChild = new NiNode;
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    NiRefPtr<NiDirectionalLight> spLight = new NiDirectionalLight;
    spRoot->AttachChild(spChild);
    spChild->AttachPropertyRef(spMaterial);
    spRoot->AttachEffect(spLight);

    NiRefPtr<RangeController> spOnRoot = new RangeController(spRoot, 0.5f, 1.0f);
    NiRefPtr<RangeController> spOnMaterial = new RangeController(spMaterial, 0.25f, 3.0f);
    NiRefPtr<RangeController> spOnChild = new RangeController(spChild, 1.0f, 2.0f);
    NiRefPtr<RangeController> spOnLight = new RangeController(spLight, 2.0f, 2.5f);
    // One controller is given another type first, so the APP_INIT check below fails for it unless
    // Collect sets the type.
    spOnRoot->SetAnimType(NiTimeController::APP_TIME);

    AnimControllerSet kSet;
    kSet.Collect(spRoot);
    EXPECT_EQ(kSet.GetRoot(), spRoot);
    // The root's own controller comes first, then the child's, then that of the child's material,
    // and the root's light last.
    const std::vector<NiTimeController*> kExpected = {spOnRoot, spOnChild, spOnMaterial, spOnLight};
    EXPECT_EQ(kSet.GetControllers(), kExpected);
    // The range is the smallest low key and the largest high key: of 0.5, 0.25, 1 and 2 the 0.25,
    // and of 1, 3, 2 and 2.5 the 3.
    EXPECT_FLOAT_EQ(kSet.GetBeginTime(), 0.25f);
    EXPECT_FLOAT_EQ(kSet.GetEndTime(), 3.0f);
    for (NiTimeController* pkController : kExpected) {
        EXPECT_EQ(pkController->GetAnimType(), NiTimeController::APP_INIT);
        EXPECT_FALSE(pkController->GetActive());
    }

    // StartAll starts each at the time; collecting again does not duplicate.
    kSet.StartAll(7.0f);
    for (NiTimeController* pkController : kExpected) {
        EXPECT_TRUE(pkController->GetActive());
        EXPECT_FLOAT_EQ(pkController->GetStartTime(), 7.0f);
    }
    kSet.Collect(spRoot);
    EXPECT_EQ(kSet.GetControllers().size(), 4u);
    // Collecting also stops what StartAll had started, so a set must be started again after it.
    EXPECT_FALSE(spOnMaterial->GetActive());
}

TEST_F(AnimControllerSetTest, ASceneWithoutControllersLeavesTheSetEmpty) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->AttachChild(new NiNode);
    AnimControllerSet kSet;
    // A new set begins at 0, while an empty collection leaves kNoBeginTime; the two states differ.
    EXPECT_EQ(kSet.GetBeginTime(), 0.0f);
    kSet.Collect(spRoot);
    EXPECT_TRUE(kSet.GetControllers().empty());
    EXPECT_EQ(kSet.GetBeginTime(), AnimControllerSet::kNoBeginTime);
    EXPECT_EQ(kSet.GetEndTime(), 0.0f);
    kSet.StartAll(1.0f);
    kSet.Collect(nullptr);
    EXPECT_EQ(kSet.GetRoot(), nullptr);
    EXPECT_TRUE(kSet.GetControllers().empty());
}

} // namespace
