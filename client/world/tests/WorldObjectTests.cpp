// The world object: its start-up in seven steps and the failure that stops it, the frame's
// draw of the sky and the scene, both resets and the shut-down.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "client/world/World.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/render/tests/TestRenderer.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleMiscMarkers.h"

namespace {

World& TheWorld() {
    return World::GetInstance();
}

// A renderer inside one open frame that keeps the far distance of every camera it is given.
class FrustumRenderer : public TestRenderer {
public:
    FrustumRenderer() : TestRenderer(OWN_DEFAULT_GROUP) { BeginTestFrame(); }
    void SetCameraData(const NiPoint3&, const NiPoint3&, const NiPoint3&, const NiPoint3&,
                       const NiFrustum& kFrustum, const NiViewportRect&) override {
        m_kFars.push_back(kFrustum.m_fFar);
    }
    using TestRenderer::SetCameraData;
    std::vector<float> m_kFars;
};

// A triangle standing in front of the camera's default place, facing it.
NiRefPtr<NiTriShape> Triangle() {
    NiPoint3* pkVertex =
        new NiPoint3[3]{NiPoint3(100.0f, -10.0f, -10.0f), NiPoint3(100.0f, 10.0f, -10.0f),
                        NiPoint3(100.0f, 0.0f, 10.0f)};
    std::uint16_t* pusList = new std::uint16_t[3]{0, 1, 2};
    return new NiTriShape(
        new NiTriShapeData(3, pkVertex, nullptr, nullptr, nullptr, 0, 0, 1, pusList));
}

class WorldObjectTest : public testing::Test {
protected:
    void SetUp() override {
        m_bStartedEngine = !NiIsCoreLibraryStarted();
        if (m_bStartedEngine) {
            NiCoreLibraryStartup();
        }
        ASSERT_TRUE(m_kFolder.IsValid());
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        std::string kError;
        ASSERT_TRUE(WriteSampleMiscMarkers(m_kFolder.Path(), kError)) << kError;
        // The world is the program's one: start from nothing, as the application does.
        TheWorld().Shutdown();
    }

    void TearDown() override {
        TheWorld().Shutdown();
        if (m_bStartedEngine) {
            NiCoreLibraryShutdown();
        }
    }

    TempFolder m_kFolder;
    bool m_bStartedEngine = false;
};

TEST_F(WorldObjectTest, TheBuildMakesLayersCameraPickerMarkersBlockObjectAndHouseRoot) {
    World& kWorld = TheWorld();
    ASSERT_TRUE(kWorld.Build(1024.0f, 768.0f));
    EXPECT_TRUE(kWorld.IsBuilt());
    EXPECT_STREQ(kWorld.GetCurrentMapName().GetText().c_str(), "nonMap");
    ASSERT_NE(kWorld.GetMainCamera(), nullptr);
    EXPECT_EQ(kWorld.GetMainCamera()->GetParent(), kWorld.GetShakeNode());
    EXPECT_NE(kWorld.GetPicker(), nullptr);
    EXPECT_NE(kWorld.GetBlockBitmap(), nullptr);
    EXPECT_NE(kWorld.GetAmbientLight(), nullptr);
    EXPECT_EQ(kWorld.GetCameraLocked(), 0u);
    EXPECT_EQ(kWorld.GetMiniHouseEntryByte(), 0u);

    // Under the scene root: the four skeleton nodes, the three markers, the house root.
    NiNode* pkRoot = kWorld.GetSceneRoot();
    ASSERT_EQ(pkRoot->GetChildCount(), 8u);
    EXPECT_EQ(pkRoot->GetAt(4), kWorld.GetMoveTargetMarker());
    EXPECT_EQ(pkRoot->GetAt(5), kWorld.GetTargetRing());
    EXPECT_EQ(pkRoot->GetAt(6), kWorld.GetSkillAreaMark()->GetNode());
    EXPECT_EQ(pkRoot->GetAt(7), kWorld.GetMiniHouseRoot());
    EXPECT_EQ(kWorld.GetSkyLayer()->GetParent(), nullptr);
}

TEST_F(WorldObjectTest, AMissingMarkerStopsTheBuild) {
    std::filesystem::remove(m_kFolder.Path() + "/ResSystem/Misc/CharSelectMark.nif");
    EXPECT_FALSE(TheWorld().Build(1024.0f, 768.0f));
    EXPECT_FALSE(TheWorld().IsBuilt());
}

TEST_F(WorldObjectTest, RenderDrawsTheSkyWithItsFrustumThenTheScene) {
    World& kWorld = TheWorld();
    ASSERT_TRUE(kWorld.Build(1024.0f, 768.0f));
    // Without a renderer nothing is drawn and nothing fails.
    kWorld.Render();

    FrustumRenderer kRenderer;
    NiRefPtr<NiTriShape> spSky = Triangle();
    NiRefPtr<NiTriShape> spGround = Triangle();
    kWorld.GetSkyLayer()->AttachChild(spSky, true);
    kWorld.GetWaterLayer()->AttachChild(spGround, true);
    kWorld.GetSkyLayer()->Update(0.0f);
    kWorld.GetSceneRoot()->Update(0.0f);
    kWorld.GetSceneRoot()->UpdateProperties();
    kWorld.GetSkyLayer()->UpdateProperties();
    kWorld.GetMainCamera()->Update(0.0f);

    kWorld.Render();
    ASSERT_EQ(kRenderer.m_kFars.size(), 2u);
    EXPECT_FLOAT_EQ(kRenderer.m_kFars[0], World::kSkyFar);
    EXPECT_FLOAT_EQ(kRenderer.m_kFars[1], World::kInitialSceneFar);
    EXPECT_EQ(kRenderer.CallsOf("RenderShape"),
              (std::vector<const void*>{static_cast<NiTriShape*>(spSky),
                                        static_cast<NiTriShape*>(spGround)}));
    // The camera keeps the scene frustum for the picks and the head-up layer after it.
    EXPECT_FLOAT_EQ(kWorld.GetMainCamera()->GetViewFrustum().m_fFar, World::kInitialSceneFar);
    kWorld.GetSkyLayer()->DetachChild(spSky);
    kWorld.GetWaterLayer()->DetachChild(spGround);
}

TEST_F(WorldObjectTest, TheResetsReplacePickerAndPaletteAndTheLoadResetEmptiesTheLayers) {
    World& kWorld = TheWorld();
    ASSERT_TRUE(kWorld.Build(1024.0f, 768.0f));
    // The old picker aims at a layer; the new one (which may reuse its memory) aims nowhere.
    ASSERT_NE(kWorld.GetPicker(), nullptr);
    kWorld.GetPicker()->m_spTarget = kWorld.GetWaterLayer();
    NiRefPtr<NiTexturePalette> spPalette = kWorld.GetTexturePalette();
    kWorld.GetWaterLayer()->AttachChild(new NiNode, true);

    kWorld.ResetForSelect();
    ASSERT_NE(kWorld.GetPicker(), nullptr);
    EXPECT_EQ(kWorld.GetPicker()->m_spTarget, nullptr);
    EXPECT_NE(kWorld.GetTexturePalette(), spPalette);
    EXPECT_EQ(kWorld.GetWaterLayer()->GetEffectiveChildCount(), 1u);

    kWorld.ResetForLoad();
    EXPECT_EQ(kWorld.GetWaterLayer()->GetEffectiveChildCount(), 0u);
    // The markers stay under the scene root through both.
    EXPECT_EQ(kWorld.GetTargetRing()->GetParent(), kWorld.GetSceneRoot());
}

TEST_F(WorldObjectTest, AFrameWithoutAPlayerRunsAndShutdownLetsGoOfEverything) {
    World& kWorld = TheWorld();
    ASSERT_TRUE(kWorld.Build(1024.0f, 768.0f));
    kWorld.SetSkillAreaMarkVisible(0);
    kWorld.Update(0.0f);
    kWorld.Update(0.016f);
    EXPECT_TRUE(kWorld.GetSkillAreaMark()->GetNode()->GetAppCulled());
    EXPECT_TRUE(kWorld.GetTargetRing()->GetAppCulled());

    NiRefPtr<NiNode> spRoot = kWorld.GetSceneRoot();
    kWorld.Shutdown();
    EXPECT_FALSE(kWorld.IsBuilt());
    EXPECT_EQ(kWorld.GetMainCamera(), nullptr);
    EXPECT_EQ(kWorld.GetPicker(), nullptr);
    EXPECT_EQ(kWorld.GetBlockBitmap(), nullptr);
    EXPECT_EQ(kWorld.GetSkillAreaMark(), nullptr);
    EXPECT_EQ(kWorld.GetMiniHouseRoot(), nullptr);
    EXPECT_FALSE(kWorld.AreLayersBuilt());
    EXPECT_EQ(spRoot->GetRefCount(), 1u);
    // The world starts again after a shut-down.
    ASSERT_TRUE(kWorld.Build(800.0f, 600.0f));
    EXPECT_NE(kWorld.GetSceneRoot(), spRoot);
}

} // namespace
