// The world's scene skeleton: its tree and render properties after the build, what a clear
// empties, the release and the tokenizer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/world/World.h"
#include "engine-ext/KtRdTerrain.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiFogProperty.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "engine/core/texture/NiZBufferProperty.h"
#include "engine/startup/NiCoreLibrary.h"

namespace {

// Runs each test on a world that has just been shut down and rebuilt, and shuts it down again
// afterwards, so nothing a test attaches, clears or releases reaches the next one. The world is
// one shared instance, so the isolation has to come from this cycle and not from a new object. The
// tests compare the pointers its getters return with the slots, parents and properties found in
// the tree itself. The token test at the end stands outside the fixture because it needs neither
// engine nor world.
class WorldLayerTest : public testing::Test {
protected:
    void SetUp() override {
        // Remembers whether this fixture is the one starting the engine, so that TearDown leaves
        // an engine that was already running alone.
        m_bStartedEngine = !NiIsCoreLibraryStarted();
        if (m_bStartedEngine) {
            NiCoreLibraryStartup();
        }
        // The world is the program's one: start from nothing, as the application does.
        World::GetInstance().Shutdown();
        // Has to follow the engine start, because the layers are engine objects.
        World::GetInstance().BuildLayers();
    }

    void TearDown() override {
        // The world goes before the engine library does: its nodes and properties are engine
        // objects and must be released while the library still runs.
        World::GetInstance().Shutdown();
        if (m_bStartedEngine) {
            NiCoreLibraryShutdown();
        }
    }

    static World& TheWorld() { return World::GetInstance(); }

    bool m_bStartedEngine = false;
};

TEST_F(WorldLayerTest, TheSkeletonHangsInItsBuildOrder) {
    World& kWorld = TheWorld();
    NiNode* pkRoot = kWorld.GetSceneRoot();
    // Asserted before the slots are read, since the next four lines index slots 0 to 3.
    ASSERT_EQ(pkRoot->GetChildCount(), 4u);
    EXPECT_EQ(pkRoot->GetAt(0), kWorld.GetMainGroup());
    EXPECT_EQ(pkRoot->GetAt(1), kWorld.GetCharLayer2());
    EXPECT_EQ(pkRoot->GetAt(2), kWorld.GetRootSpare(0));
    EXPECT_EQ(pkRoot->GetAt(3), kWorld.GetRootSpare(1));

    // Parent, node and its child slot, in the order the build attaches them.
    struct Link {
        NiNode* pkParent;
        NiAVObject* pkChild;
        std::uint32_t uiSlot;
    };
    // Every link is checked by slot as well as by parent, so two siblings attached in swapped
    // order fail even though both have the right parent.
    const std::vector<Link> kLinks = {
        {kWorld.GetMainGroup(), kWorld.GetObjectGroup(), 0},
        {kWorld.GetMainGroup(), kWorld.GetCharGroup(), 1},
        {kWorld.GetMainGroup(), kWorld.GetDecalLayer(), 2},
        {kWorld.GetMainGroup(), kWorld.GetGroundItemLayer(), 3},
        {kWorld.GetMainGroup(), kWorld.GetWaterLayer(), 4},
        {kWorld.GetMainGroup(), kWorld.GetEffectRoot(), 5},
        {kWorld.GetObjectGroup(), kWorld.GetTerrainLayer(), 0},
        {kWorld.GetObjectGroup(), kWorld.GetFadingNode(), 1},
        {kWorld.GetTerrainLayer(), kWorld.GetTerrainSortNode(), 0},
        {kWorld.GetFadingNode(), kWorld.GetGroundObjectLayer(), 0},
        {kWorld.GetFadingNode(), kWorld.GetAnimatedGridNode(), 1},
        {kWorld.GetFadingNode(), kWorld.GetStaticGridNode(), 2},
        {kWorld.GetCharGroup(), kWorld.GetCharLayer(), 0},
        {kWorld.GetCharGroup(), kWorld.GetCharGroupSpare(), 1},
        {kWorld.GetCharGroup(), kWorld.GetMiniHouseLayer(), 2},
        {kWorld.GetEffectRoot(), kWorld.GetEffectChild(), 0},
    };
    for (const Link& kLink : kLinks) {
        // Guards the slot access below. It is a lower bound: slot 5 under the main group needs at
        // least six children there.
        ASSERT_LT(kLink.uiSlot, kLink.pkParent->GetChildCount());
        EXPECT_EQ(kLink.pkParent->GetAt(kLink.uiSlot), kLink.pkChild);
    }
    EXPECT_STREQ(kWorld.GetFadingNode()->GetName(), "[PN]");
    EXPECT_EQ(kWorld.GetFadingNode()->GetSortingMode(), NiSortAdjustNode::SORTING_ON);
    EXPECT_EQ(kWorld.GetTerrainSortNode()->GetSortingMode(), NiSortAdjustNode::SORTING_OFF);

    // The sky and the pick-only layers stand apart from the drawn tree.
    for (NiNode* pkApart :
         {kWorld.GetSkyLayer(), kWorld.GetCollisionLayer(), kWorld.GetCollisionLayer2(),
          kWorld.GetPickSpare(0), kWorld.GetPickSpare(1)}) {
        // Without a parent, an update or a draw that starts at the scene root does not reach these
        // nodes.
        EXPECT_EQ(pkApart->GetParent(), nullptr);
    }
    // A fresh build leaves each light group slot unused, with key 0 and no group.
    for (std::uint32_t ui = 0; ui < World::kLightGroupCount; ui++) {
        EXPECT_EQ(kWorld.GetLightGroup(ui).m_uiKey, 0u);
        EXPECT_EQ(kWorld.GetLightGroup(ui).m_spGroup, nullptr);
    }
    ASSERT_NE(kWorld.GetTerrain(), nullptr);
    EXPECT_NE(kWorld.GetTexturePalette(), nullptr);
}

TEST_F(WorldLayerTest, TheLayersCarryTheirRenderStates) {
    World& kWorld = TheWorld();
    auto* pkAlpha =
        static_cast<NiAlphaProperty*>(kWorld.GetDecalLayer()->GetProperty(NiProperty::ALPHA));
    // A property that is not attached to the node itself comes back as null, so each lookup in
    // this test is asserted before it is read.
    ASSERT_NE(pkAlpha, nullptr);
    EXPECT_TRUE(pkAlpha->GetAlphaBlending());
    // Source factor zero and destination factor source colour multiply the ground by the decal: a
    // decal value of 0.5 over a ground value of 0.8 gives 0.4, and white leaves the ground
    // unchanged.
    EXPECT_EQ(pkAlpha->GetSrcBlendMode(), NiAlphaProperty::ALPHA_ZERO);
    EXPECT_EQ(pkAlpha->GetDestBlendMode(), NiAlphaProperty::ALPHA_SRCCOLOR);
    EXPECT_TRUE(pkAlpha->GetAlphaTesting());
    // With this mode and reference, a pixel of alpha 8 is dropped and one of alpha 9 is drawn.
    EXPECT_EQ(pkAlpha->GetTestMode(), NiAlphaProperty::TEST_GREATER);
    EXPECT_EQ(pkAlpha->GetTestRef(), 8u);
    auto* pkDecalColors = static_cast<NiVertexColorProperty*>(
        kWorld.GetDecalLayer()->GetProperty(NiProperty::VERTEX_COLOR));
    ASSERT_NE(pkDecalColors, nullptr);
    EXPECT_EQ(pkDecalColors->GetSourceMode(), NiVertexColorProperty::SOURCE_EMISSIVE);
    EXPECT_EQ(pkDecalColors->GetLightingMode(), NiVertexColorProperty::LIGHTING_E_A_D);
    auto* pkDecalFog =
        static_cast<NiFogProperty*>(kWorld.GetDecalLayer()->GetProperty(NiProperty::FOG));
    ASSERT_NE(pkDecalFog, nullptr);
    // The fog property is present but switched off. It has to be there, because a layer without
    // its own would inherit the root's fog, which is on.
    EXPECT_FALSE(pkDecalFog->GetFog());

    NiNode* pkRoot = kWorld.GetSceneRoot();
    auto* pkRootColors =
        static_cast<NiVertexColorProperty*>(pkRoot->GetProperty(NiProperty::VERTEX_COLOR));
    ASSERT_NE(pkRootColors, nullptr);
    // Vertex colours stand in for the material's ambient and diffuse colours here, while on the
    // decal layer they feed the emissive colour.
    EXPECT_EQ(pkRootColors->GetSourceMode(), NiVertexColorProperty::SOURCE_AMB_DIFF);
    auto* pkMaterial = static_cast<NiMaterialProperty*>(pkRoot->GetProperty(NiProperty::MATERIAL));
    ASSERT_NE(pkMaterial, nullptr);
    EXPECT_EQ(pkMaterial->GetAmbientColor(), NiColor(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(pkMaterial->GetDiffuseColor(), NiColor(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(pkMaterial->GetEmittance(), NiColor(0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(pkMaterial->GetAlpha(), 1.0f);
    auto* pkFog = static_cast<NiFogProperty*>(pkRoot->GetProperty(NiProperty::FOG));
    // The same object, not an equal one: a change made through the world's fog property is a
    // change to what the root hands down.
    ASSERT_EQ(pkFog, kWorld.GetFogProperty());
    EXPECT_TRUE(pkFog->GetFog());
    EXPECT_EQ(pkFog->GetFogFunction(), NiFogProperty::FOG_Z_LINEAR);
    EXPECT_FLOAT_EQ(pkFog->GetDepth(), 0.6f);
    EXPECT_EQ(pkFog->GetFogColor(), NiColor(1.0f, 1.0f, 1.0f));

    auto* pkSkyDepth =
        static_cast<NiZBufferProperty*>(kWorld.GetSkyLayer()->GetProperty(NiProperty::ZBUFFER));
    ASSERT_NE(pkSkyDepth, nullptr);
    // With neither test nor write, the sky is not hidden by depth already in the buffer and leaves
    // none behind to hide what is drawn after it.
    EXPECT_FALSE(pkSkyDepth->GetZBufferTest());
    EXPECT_FALSE(pkSkyDepth->GetZBufferWrite());
}

TEST_F(WorldLayerTest, AClearEmptiesEveryLayerAndTheEffectChildOnlyWhenAsked) {
    World& kWorld = TheWorld();
    const std::vector<NiNode*> kEmptied = {
        kWorld.GetCharLayer(),        kWorld.GetGroundItemLayer(),   kWorld.GetMiniHouseLayer(),
        kWorld.GetDecalLayer(),       kWorld.GetGroundObjectLayer(), kWorld.GetTerrainSortNode(),
        kWorld.GetAnimatedGridNode(), kWorld.GetStaticGridNode(),    kWorld.GetSkyLayer(),
        kWorld.GetWaterLayer(),       kWorld.GetPickSpare(0),        kWorld.GetPickSpare(1),
        kWorld.GetCollisionLayer2(),  kWorld.GetCollisionLayer()};
    for (NiNode* pkLayer : kEmptied) {
        // True asks for the first free slot. The layer then holds the one reference to the new
        // node.
        pkLayer->AttachChild(new NiNode, true);
    }
    // Kept out of the list above because its fate depends on the flag given to the clear.
    kWorld.GetEffectChild()->AttachChild(new NiNode, true);
    // The test's own reference keeps the object alive through the clear, so that its parent can
    // still be read afterwards.
    NiRefPtr<NiNode> spSkyObject = new NiNode;
    kWorld.SetSkyObject(spSkyObject);
    ASSERT_EQ(spSkyObject->GetParent(), kWorld.GetEffectRoot());
    // Kept as an address to compare with after the clear; the object is not read through it.
    const KtRdTerrain* pkTerrain = kWorld.GetTerrain();
    // Holding a reference keeps this address from being reused, so equality after the clear means
    // the same node and not a new one in its place.
    NiRefPtr<NiNode> spMainGroup = kWorld.GetMainGroup();

    kWorld.ClearLayers(false);
    for (NiNode* pkLayer : kEmptied) {
        // Counts filled slots. A detached child may leave an empty slot behind, which the plain
        // child count would still include.
        EXPECT_EQ(pkLayer->GetEffectiveChildCount(), 0u);
    }
    // False spares the effect child's content; the second clear, with true, removes it.
    EXPECT_EQ(kWorld.GetEffectChild()->GetEffectiveChildCount(), 1u);
    EXPECT_EQ(kWorld.GetSkyObject(), nullptr);
    EXPECT_EQ(spSkyObject->GetParent(), nullptr);
    EXPECT_NE(kWorld.GetTerrain(), pkTerrain);
    // The skeleton itself stays: a clear only empties it.
    EXPECT_EQ(kWorld.GetMainGroup(), spMainGroup);
    EXPECT_EQ(kWorld.GetEffectChild()->GetParent(), kWorld.GetEffectRoot());

    kWorld.ClearLayers(true);
    EXPECT_EQ(kWorld.GetEffectChild()->GetEffectiveChildCount(), 0u);
}

TEST_F(WorldLayerTest, AReleaseLetsGoOfTheSkeletonAndTheNextUseBuildsItAgain) {
    World& kWorld = TheWorld();
    // The reference keeps the old root alive, so the new root cannot get the same address and the
    // inequality below is meaningful.
    NiRefPtr<NiNode> spRoot = kWorld.GetSceneRoot();
    kWorld.ReleaseLayers();
    EXPECT_FALSE(kWorld.AreLayersBuilt());
    EXPECT_EQ(kWorld.GetTerrain(), nullptr);
    EXPECT_EQ(kWorld.GetTexturePalette(), nullptr);
    // Asking for a layer is what triggers the rebuild, so the checks for the released state have
    // to come before this line.
    NiNode* pkAgain = kWorld.GetCharLayer();
    EXPECT_TRUE(kWorld.AreLayersBuilt());
    EXPECT_NE(kWorld.GetSceneRoot(), spRoot);
    EXPECT_EQ(pkAgain->GetParent(), kWorld.GetCharGroup());
}

TEST_F(WorldLayerTest, TheHouseRootHangsUnderTheSceneRootItIsGiven) {
    World& kWorld = TheWorld();
    // A null root is answered with 2 and a usable one with 1.
    EXPECT_EQ(kWorld.InitMiniHouse(nullptr), 2u);
    ASSERT_EQ(kWorld.InitMiniHouse(kWorld.GetSceneRoot()), 1u);
    ASSERT_NE(kWorld.GetMiniHouseRoot(), nullptr);
    EXPECT_EQ(kWorld.GetMiniHouseRoot()->GetParent(), kWorld.GetSceneRoot());
    EXPECT_EQ(kWorld.GetMiniHouseMode(), 0u);
    EXPECT_EQ(kWorld.ReleaseMiniHouse(), 1u);
    EXPECT_EQ(kWorld.GetMiniHouseRoot(), nullptr);
    // Back to the skeleton's own four children, so the release also took the house root out of the
    // scene root.
    EXPECT_EQ(kWorld.GetSceneRoot()->GetEffectiveChildCount(), 4u);
}

// The first call passes the text and later calls pass null to continue, as with strtok. Unlike
// strtok, it returns empty tokens: "a,,b" gives three tokens and "a," gives two.
TEST(NextTokenTest, SplitsOneCopyAndEndsWithNull) {
    struct Case {
        const char* pcText;
        std::vector<std::string> kTokens;
    };
    const std::vector<Case> kCases = {
        {"a,bc,d", {"a", "bc", "d"}},
        {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"a,", {"a", ""}},
        {"abc", {"abc"}},
    };
    for (const Case& kCase : kCases) {
        std::string kText = kCase.pcText;
        const char* pcToken = NextToken(kText.c_str(), ',');
        // The tokenizer works on its own copy: the caller's text may change meanwhile.
        kText.assign(kText.size(), '#');
        for (const std::string& kExpected : kCase.kTokens) {
            // Has to stop the test on null, because comparing a null character pointer with a
            // string is undefined.
            ASSERT_NE(pcToken, nullptr) << kCase.pcText;
            EXPECT_EQ(pcToken, kExpected) << kCase.pcText;
            pcToken = NextToken(nullptr, ',');
        }
        EXPECT_EQ(pcToken, nullptr) << kCase.pcText;
        // The end is stable: a further call after the first null gives null again.
        EXPECT_EQ(NextToken(nullptr, ','), nullptr) << kCase.pcText;
    }
    // There is no separator in this text, so the length limit is what ends the token: 1,023
    // characters, which with the terminating zero make 1,024.
    const std::string kLong(3000, 'x');
    EXPECT_EQ(std::string(NextToken(kLong.c_str(), ',')).size(), 1023u);
}

} // namespace
