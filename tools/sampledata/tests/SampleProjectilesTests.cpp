// The sample effect models read back through the engine's scene reader: the spark with its
// one-second controller that lifts it, and the arrow with its visible shaft and the trail node
// (plane, dummies a few units apart, the settings key); the whole writer writes both.

#include "tools/sampledata/SampleProjectiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/animation/NiTransformController.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"

namespace {

// Writes the two effect models to a temporary folder and loads them with the engine's object
// stream, without any client tables or directories. Read turns a model's path into its root node,
// and each fixture test then looks up objects by name under that root and checks what an effect
// needs: motion over time for the spark, geometry and trail settings for the arrow. The root's
// smart pointer owns the tree, so the raw pointers found in it are good only while the root is
// held. A separate test runs the full sample data writer and looks for both files.
class SampleProjectilesTest : public testing::Test {
protected:
    static void SetUpTestSuite() { NiInit(); }

    void SetUp() override {
        ASSERT_TRUE(m_folder.IsValid());
        std::string error;
        ASSERT_TRUE(WriteSampleProjectiles(m_folder.Path(), error)) << error;
    }

    // Read
    //   The one top object of the written file, as a node; null when it does not read.
    NiNodePtr Read(const char* pcFile) {
        std::string kRelative(pcFile);
        std::replace(kRelative.begin(), kRelative.end(), '\\', '/');
        NiObjectStream kStream;
        // The order matters: the object count means something only once the load has succeeded.
        if (!kStream.Load(m_folder.PathOf(kRelative).c_str()) || kStream.GetObjectCount() != 1) {
            return nullptr;
        }
        // The returned smart pointer takes its reference before kStream is destroyed, so the model
        // outlives the stream. A top object that isn't a node also gives null.
        return NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    }

    TempFolder m_folder;
};

TEST_F(SampleProjectilesTest, TheSparkPlaysForOneSecond) {
    NiNodePtr spRoot = Read(kSampleMineSucFile);
    ASSERT_NE(spRoot, nullptr);
    EXPECT_NE(NiDynamicCast<NiTriShape>(spRoot->FindObjectByName("MineSucMesh")), nullptr);
    NiAVObject* pkSpark = spRoot->FindObjectByName("MineSucSpark");
    ASSERT_NE(pkSpark, nullptr);
    // GetControllers gives the head of the object's controller list, so the transform controller
    // has to come first.
    auto* pkController = NiDynamicCast<NiTransformController>(pkSpark->GetControllers());
    ASSERT_NE(pkController, nullptr);
    EXPECT_FLOAT_EQ(pkController->GetLoKeyTime(), 0.0f);
    EXPECT_FLOAT_EQ(pkController->GetHiKeyTime(), kSampleMineSucSeconds);
    EXPECT_EQ(pkController->GetCycleType(), NiTimeController::CLAMP);
    // The first frame is halfway through the second and expects half the rise, which holds for
    // straight-line motion. The other lies past the last key, where clamping keeps the spark at
    // full height; a looping controller would have started again.
    const struct {
        float fTime, fHeight;
    } kFrames[] = {{0.5f, 0.5f * kSampleMineSucRise}, {2.0f, kSampleMineSucRise}};
    for (const auto& kFrame : kFrames) {
        // Updating the root runs the controllers below it, and only then does the spark's
        // translation show the height for that time.
        spRoot->Update(kFrame.fTime);
        EXPECT_NEAR(pkSpark->GetTranslate().z, kFrame.fHeight, 1e-3f) << kFrame.fTime;
    }
}

TEST_F(SampleProjectilesTest, TheArrowCarriesItsTrailNode) {
    NiNodePtr spRoot = Read(kSampleArrowFile);
    ASSERT_NE(spRoot, nullptr);
    auto* pkShaft = NiDynamicCast<NiTriShape>(spRoot->FindObjectByName("ArrowShaft"));
    ASSERT_NE(pkShaft, nullptr);
    EXPECT_FALSE(pkShaft->GetAppCulled());
    EXPECT_GT(pkShaft->GetModelData()->GetVertexCount(), 0);

    auto* pkTrail = NiDynamicCast<NiNode>(spRoot->FindObjectByName(kSampleArrowTrailNode));
    ASSERT_NE(pkTrail, nullptr);
    ASSERT_GT(pkTrail->GetChildCount(), 0u);
    // The plane must be the trail node's first child, not just somewhere below it.
    auto* pkPlane = NiDynamicCast<NiTriShape>(pkTrail->GetAt(0));
    ASSERT_NE(pkPlane, nullptr) << "the trail's first geometry";
    EXPECT_STREQ(pkPlane->GetName(), "AfterImgPlane");
    EXPECT_NE(pkPlane->GetProperty(NiProperty::ALPHA), nullptr);

    // World positions are worked out during an update, so the distance between the dummies can't
    // be measured before this.
    spRoot->Update(0.0f);
    NiAVObject* pkDummy0 = pkTrail->FindObjectByName("AftImgDummy0");
    NiAVObject* pkDummy1 = pkTrail->FindObjectByName("AftImgDummy1");
    ASSERT_NE(pkDummy0, nullptr);
    ASSERT_NE(pkDummy1, nullptr);
    EXPECT_NEAR((pkDummy0->GetWorldTranslate() - pkDummy1->GetWorldTranslate()).Length(),
                kSampleArrowDummyGap, 1e-4f);

    NiTextKeyExtraData* pkKeys = nullptr;
    // Stops at the first text key block. Extra data of other types casts to null, so the search
    // goes on past it.
    for (std::uint32_t i = 0; i < pkTrail->GetExtraDataSize() && !pkKeys; i++) {
        pkKeys = NiDynamicCast<NiTextKeyExtraData>(pkTrail->GetExtraDataAt(i));
    }
    ASSERT_NE(pkKeys, nullptr);
    std::uint32_t uiKeys = 0;
    // GetKeys returns the key array and writes its length into uiKeys. The count is checked before
    // the first key is read.
    const NiTextKey* pkFirst = pkKeys->GetKeys(uiKeys);
    ASSERT_EQ(uiKeys, 1u);
    EXPECT_FLOAT_EQ(pkFirst->GetTime(), 0.0f);
    // The settings are compared as exact text, so another spacing or "8" in place of "8.0" fails.
    EXPECT_STREQ(pkFirst->GetText(), "Type 0 Width 8.0");
}

TEST(SampleProjectilesDataTest, TheSampleDataHoldsBothModels) {
    TempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    std::string error;
    ASSERT_TRUE(WriteSampleData(folder.Path(), 5, error)) << error;
    // The paths are spelled out here, so the files must sit at these exact places whatever the
    // constants used above say.
    EXPECT_TRUE(std::filesystem::exists(folder.PathOf("ResEffect/MineSuc.nif")));
    EXPECT_TRUE(std::filesystem::exists(folder.PathOf("ResEffect/Arrow.nif")));
}

} // namespace
